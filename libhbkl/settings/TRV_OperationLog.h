// TRV_OperationLog: one log of an operation's settings - whether it is
// written, its directory and its options block (mode, format, history).
// The copy and file organizing settings own one per log (task, copy or
// process, error); plain values, copied field by field; one thread at a
// time.
//
// Stored form, under the owner's keys: the save flag (int), the directory
// (text) and the options block (a child object, TRV_LogOptions). Command
// XML: an element of the owner's name, written only when the log is saved:
//   <error-log mode='0' format='1' history='10'>/var/log/harbrook</error-log>
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "options/TRV_LogOptions.h"

class TRV_ConfigObj;
class TRV_XmlElement;
class TRV_XmlExporter;

// The keys of one log in a configuration object.
struct tagTRV_OPERATION_LOG_KEYS {
    const char* Save;       // "SaveTaskLog"
    const char* Directory;  // "TaskLogDirectory"
    const char* Block;      // "TaskLog"
};

class TRV_OperationLog : public TRV_Object {
public:
    // Not saved, no directory, the platform's log options.
    TRV_OperationLog();
    TRV_OperationLog(const TRV_OperationLog& other) = default;
    TRV_OperationLog& operator=(const TRV_OperationLog& other) = default;
    ~TRV_OperationLog() override;

    // Back to the construction values.
    void Reset();

    // Adds the save flag, the directory and the options block. 0 when a
    // part cannot be written.
    int Serialize(TRV_ConfigObj* object, const tagTRV_OPERATION_LOG_KEYS& keys) const;
    // Reads the keys and the block present (absent ones keep their
    // values); the directory is cut to 4095 bytes. 0 when the block cannot
    // be read (reported by the block).
    int Deserialize(const TRV_ConfigObj* object, const tagTRV_OPERATION_LOG_KEYS& keys);
    // Reads the element of that name (upper case): present, the log is
    // saved with the element's options and directory; absent, the log is
    // off with the construction values. 0 (reported) for a malformed
    // element, the log then unchanged.
    int ImportXml(const TRV_XmlElement* element, const char* name);
    // Writes the element of that name (lower case) at the level when the
    // log is saved; nothing otherwise.
    int ExportXml(TRV_XmlExporter* exporter, uint32_t level, const char* name) const;

    int32_t GetSave() const { return m_Save; }
    void SetSave(int32_t save) { m_Save = save; }
    const char* GetDirectory() const { return m_Directory; }
    // Copies at most 4095 bytes (null: the empty text); 0 when cut.
    int SetDirectory(const char* directory);
    TRV_LogOptions* GetOptions() { return &m_Options; }
    const TRV_LogOptions* GetOptions() const { return &m_Options; }

private:
    int32_t m_Save = 0;
    char m_Directory[TRV_MAX_PATH] = {};
    TRV_LogOptions m_Options;
};
