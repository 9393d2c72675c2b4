// How an engine keeps one series of log files: a new file per run or
// consolidated hourly, daily or monthly files, their format, and how many
// files are kept. Operations own one per log; plain values, copied field by
// field; not thread-safe.
//
// Stored form: in a configuration object (Serialize) a child object of the
// caller's name holding "Mode", "Format" and "History" (decimal numbers).
// In XML (ExportXml) an element of the caller's name whose attributes hold
// the fields and whose text is the caller's (a log's directory):
//   <task-log mode='2' format='1' history='10'>/var/log/harbrook</task-log>
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"

class TRV_ConfigObj;
class TRV_XmlElement;
class TRV_XmlExporter;

// Log modes.
constexpr uint32_t TRV_LOG_MODE_PER_RUN = 0;
constexpr uint32_t TRV_LOG_MODE_HOURLY = 1;
constexpr uint32_t TRV_LOG_MODE_DAILY = 2;
constexpr uint32_t TRV_LOG_MODE_MONTHLY = 3;

class TRV_LogOptions : public TRV_Object {
public:
    // Defaults: a new file per run, text format (1), 10 files kept.
    TRV_LogOptions();
    TRV_LogOptions(const TRV_LogOptions& other) = default;
    TRV_LogOptions& operator=(const TRV_LogOptions& other) = default;
    ~TRV_LogOptions() override;

    uint32_t GetMode() const { return m_Mode; }
    void SetMode(uint32_t value) { m_Mode = value; }
    // A report format code: 0 HTML, 1 text, 2 CSV, 5 XML, 6 PDF.
    uint32_t GetFormat() const { return m_Format; }
    void SetFormat(uint32_t value) { m_Format = value; }
    uint32_t GetHistory() const { return m_History; }
    void SetHistory(uint32_t value) { m_History = value; }

    // "html" 0, "csv" 2, "xml" 5, "pdf" 6, "txt" 1 and any other format.
    const char* GetFileExtension() const;

    // Replaces the parent's child of that name with a new child holding
    // every field. 0 for a null parent or name, or when a field cannot be
    // added.
    int Serialize(TRV_ConfigObj* parent, const char* name) const;
    // Reads the fields present in the parent's child of that name (absent
    // ones keep their values). 0 when there is no such child, or (reported)
    // when a number is malformed; the options are then unchanged.
    int Deserialize(const TRV_ConfigObj* parent, const char* name);
    // Makes this a copy of other through a configuration object.
    int SetContent(const TRV_LogOptions* other);

    // Writes the element of that name (a lower-case XML name) at the level,
    // with the text (escaped; null for none).
    int ExportXml(TRV_XmlExporter* exporter, uint32_t level, const char* name, const char* text = nullptr) const;
    // Reads the attributes MODE, FORMAT and HISTORY of the element (absent
    // ones keep their values); the element's text is the caller's. 0
    // (reported) for a malformed number; the options are then unchanged.
    int ImportXml(const TRV_XmlElement* element);

private:
    uint32_t m_Mode = TRV_LOG_MODE_PER_RUN;
    uint32_t m_Format = 1;
    uint32_t m_History = 10;
};
