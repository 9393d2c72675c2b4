// The per-operation error log: one item per failed file or step of a run.
// An engine makes one per run and hands it to its scanner and workers; the
// log owns its items. AddError may be called from many worker threads (the
// append runs under the log's mutex); readers (exports, serialisation, Show)
// walk the list without it once the workers have ended, and Clear is the
// owner's. A log is not copied by value: SetContents copies one.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "logs/TRV_ProcessOp.h"
#include "threads/TRV_Mutex.h"

class TRV_ConfigObj;
class TRV_File;
class TRV_HbkConfigUserBase;
class TRV_StringList;
class TRV_StringStor;

// Section code and versions of the string-store form.
constexpr uint32_t TRV_PROCESS_LOG_SECTION = 2000;
constexpr const char* TRV_PROCESS_LOG_VERSION = "1.0";
// Longest message AddError formats.
constexpr uint32_t TRV_PROCESS_LOG_MAX_MESSAGE = 4095;
// Export formats.
constexpr uint32_t TRV_PROCESS_LOG_EXPORT_HTML = 0;
constexpr uint32_t TRV_PROCESS_LOG_EXPORT_TEXT = 1;

class TRV_ProcessLog : public TRV_Object {
public:
    // The maximum item count is twice the user's error limit (2000 without
    // a user configuration). Valid once the mutex was made.
    explicit TRV_ProcessLog(TRV_HbkConfigUserBase* userConfig);
    ~TRV_ProcessLog() override;
    TRV_ProcessLog(const TRV_ProcessLog&) = delete;
    TRV_ProcessLog& operator=(const TRV_ProcessLog&) = delete;

    uint32_t GetMaxOperation() const { return m_MaxOperation; }
    void SetMaxOperation(uint32_t maxOperation) { m_MaxOperation = maxOperation; }
    uint32_t GetOperationCount() const { return m_List.Count(); }
    uint32_t GetErrorCount() const { return m_List.Count(); }
    TRV_List<TRV_ProcessOp*>* GetOperationList() { return &m_List; }
    const TRV_List<TRV_ProcessOp*>* GetOperationList() const { return &m_List; }

    // Adds one item with the formatted message (at most 4095 characters)
    // under the mutex; 1, or 0 when the item cannot be made. A null or
    // empty format adds nothing and gives 1. No maximum is applied here.
    int AddError(uint32_t type, uint32_t statusCode, const char* name, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    // Takes the item over; drops the oldest item first when the count has
    // reached the maximum. 1 (0 for a null item).
    int AddError(TRV_ProcessOp* item);
    // Deletes every item; 1.
    int Clear();

    // One line per item (ProcessOp Serialize or SerializeCsv) into an open
    // file, or into a new file at the path (written to a temporary file and
    // renamed over it). 0 with a report when writing fails.
    int SaveTextReport(TRV_File* file);
    int SaveCsvReport(TRV_File* file);
    int SaveTextReport(const char* path);
    int SaveCsvReport(const char* path);

    // Adds each item's text line to the list; 1.
    int Export(TRV_StringList* list) const;
    // Adds the log under a title: format 0 an HTML table (texts escaped),
    // format 1 tab-separated text, any other format nothing. 1, or 0 when a
    // line cannot be added.
    int ExportReport(const char* title, uint32_t format, TRV_StringList* list) const;
    // Prints every item to standard output; 1.
    int Show() const;

    // Configuration form: one child object per item, named by its position.
    int Serialize(TRV_ConfigObj* object) const;
    // Clears the log and reads every child object as an item; 0 at the
    // first child that fails (the items read before it stay).
    int Deserialize(const TRV_ConfigObj* object);
    // Copies another log through the configuration form.
    int SetContents(const TRV_ProcessLog* other);

    // String-store form: a header line, then two lines per item.
    int Serialize(TRV_StringStor* store) const;
    int Deserialize(TRV_StringStor* store);

    // Bytes FillBuffer needs: the sum of name + description lengths + 30.
    uint32_t CalcDataLength() const;
    // Writes every item's text line, each ending in "\n", into the buffer
    // (terminated); 0 with a report when the buffer is not longer than
    // CalcDataLength.
    int FillBuffer(char* buffer, uint32_t length) const;

private:
    int SaveReport(TRV_File* file, int csv, const char* caller);
    int SaveReport(const char* path, int csv, const char* caller);
    void DeleteItems();
    int AppendItem(TRV_ProcessOp* item);

    [[maybe_unused]] TRV_HbkConfigUserBase* m_UserConfig;
    TRV_List<TRV_ProcessOp*> m_List;
    uint32_t m_MaxOperation;
    TRV_Mutex m_Mutex;
};
