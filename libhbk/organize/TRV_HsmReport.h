// TRV_HsmReport: the report of an organizing preview (type 206) - one
// planned action per scanned file that an organizing command matched: the
// command's id, action type and value, the selection flag, the file's
// directory (an id of the report's path hash), name, size, attributes, the
// length of the input root it was found under and whether it was an input
// file itself. The preview scan (TRV_HsmPreviewScan) fills it, the report
// manager stores it, the user selects and unselects actions, and the
// preview execution (TRV_HsmPreviewProc) loads it again and carries out the
// selected actions; the exporters (export/TRV_HsmExporter) write it as
// HTML, text or CSV.
//
// Native report file: the state object "HsmState" (the header with
// "FileType" 206 and "Version" "1.0", then "ProcessFiles", "ProcessSpace",
// "SelectedFiles", "SelectedSpace", "ProcessStatus"), the path hash ("SOH"
// ... "EOH"), the action count and two strings per action: "%lu %lu %lu
// %lu %lu %d %lu %d %I64u %lu %s" (command id, entry type, selected, path
// id, scan-root length, direct scan, attributes, 0, size, action type,
// value - the rest of the line, so that a value may hold blanks) and the
// file name. A report file is outside input: counts and tokens are read
// with bounds, a count beyond what the file holds fails the read.
//
// Threads: AddAction runs under the preview scan's counter lock; Save and
// Load when nothing else uses the report.
#pragma once

#include <cstdint>
#include <string>

#include "containers/TRV_MemPool1.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_HbkReport.h"

class TRV_FileTask;
class TRV_HsmCommand;
class TRV_HsmPreviewScan;
class TRV_StringStor;

constexpr const char* TRV_HSM_REPORT_STATE = "HsmState";
constexpr const char* TRV_HSM_REPORT_VERSION = "1.0";
constexpr const char* TRV_HSM_REPORT_TITLE = "File Organizing Preview";

// One planned action (entry type 1), or a stop marker of the execution's
// queue (entry type 0).
struct tagTRV_HSM_PREVIEW_ACTION {
    uint32_t EntryType;
    uint32_t ActionType;
    char* ActionValue;
    uint32_t CommandId;
    int32_t Selected;
    uint32_t PathId;
    uint32_t ScanRootLength;
    uint32_t DirectScan;
    uint32_t Attributes;
    char* FileName;
    uint64_t FileSize;
    tagTRV_HSM_PREVIEW_ACTION* Next;
};

struct tagTRV_HSM_PREVIEW_LIST {
    tagTRV_HSM_PREVIEW_ACTION* Head;
    tagTRV_HSM_PREVIEW_ACTION* Tail;
    uint32_t Count;
};

class TRV_HsmReport : public TRV_HbkReport {
public:
    TRV_HsmReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    ~TRV_HsmReport() override;
    TRV_HsmReport(const TRV_HsmReport&) = delete;
    TRV_HsmReport& operator=(const TRV_HsmReport&) = delete;

    // ---- TRV_HbkReport
    int Save(const char* fileName, void* reporter, TRV_ProgressObj* progress, uint32_t* error) override;
    // full 0 reads only the state object.
    int Load(const char* fileName, int full, TRV_ProgressObj* progress, uint32_t* error) override;
    // Exports go through the organizing exporters: 1, nothing done.
    int Export(const char* fileName, uint32_t format, uint32_t exportMode, uint32_t* error) override;
    // The results, the action list, the pool and the path hash emptied;
    // the counters stay.
    int ClearAll() override;
    // The report type, named here alone.
    static constexpr uint32_t kType = TRV_REPORT_TYPE_ORGANIZING;
    uint32_t GetType() const override { return kType; }
    // Only the ticks come from the edited copy: every action (command,
    // action type and value, directory, name, size) must match its row.
    int ApplySelection(const TRV_HbkReport& edited) override;

    // Ticks or clears an action, the selected counters with it; 1 when the
    // action changed.
    int SetActionSelected(tagTRV_HSM_PREVIEW_ACTION* action, int selected);

    // A selected action for the file and the command that matched it. 0
    // when the pool cannot give the record or a text (reported).
    int AddAction(const TRV_FileTask* task, const TRV_HsmCommand* command);
    // Stamps the report from the finished scan (status, time, rate, date
    // and time, its operation's inputs), then UpdateResults ().
    int UpdateResults(TRV_HsmPreviewScan* scan);
    // "Date", "Time", "Total Files", "Total Space", "Selected Files",
    // "Selected Space", "Performance", "Process Time".
    int UpdateResults();
    int ResetAllCounters();
    int ResetPreviewCounters() { return 1; }

    // The source path of an action: its directory, "/" and its name.
    std::string GetSourcePath(const tagTRV_HSM_PREVIEW_ACTION* action) const;
    // The directory of an action (empty for an unknown id).
    std::string GetDirectory(const tagTRV_HSM_PREVIEW_ACTION* action) const;
    // A zeroed record from the pool, or null.
    tagTRV_HSM_PREVIEW_ACTION* AllocAction();

    tagTRV_HSM_PREVIEW_LIST* GetActionList() { return &m_ActionList; }
    const tagTRV_HSM_PREVIEW_LIST* GetActionList() const { return &m_ActionList; }
    TRV_MemPool1* GetMemPool() { return &m_MemPool; }
    TRV_HbkPathHash* GetPathHash() { return &m_PathHash; }
    uint32_t GetProcessFiles() const { return m_ProcessFiles; }
    void SetProcessFiles(uint32_t files) { m_ProcessFiles = files; }
    void AddProcessFile(uint64_t size) { ++m_ProcessFiles; m_ProcessSpace += size; }
    uint64_t GetProcessSpace() const { return m_ProcessSpace; }
    void SetProcessSpace(uint64_t space) { m_ProcessSpace = space; }
    uint32_t GetSelectedFiles() const { return m_SelectedFiles; }
    void AddSelectedFiles() { ++m_SelectedFiles; }
    void DelSelectedFiles() { --m_SelectedFiles; }
    uint64_t GetSelectedSpace() const { return m_SelectedSpace; }
    void AddSelectedSpace(uint64_t size) { m_SelectedSpace += size; }
    void DelSelectedSpace(uint64_t size) { m_SelectedSpace -= size; }
    // The scan's end status; the report header holds the same, under the
    // same key, so that a stored preview reads back with it whichever of the
    // two a reader finds.
    uint32_t GetProcessStatus() const { return m_ProcessStatus; }
    void SetProcessStatus(uint32_t status)
    {
        m_ProcessStatus = status;
        TRV_HbkReport::SetProcessStatus(status);
    }

private:
    int WriteFile(TRV_StringStor* store);
    int ReadFile(TRV_StringStor* store, int full, const char* fileName);
    int ReadActions(TRV_StringStor* store);
    char* CopyText(const char* text, const char* where);
    void AppendAction(tagTRV_HSM_PREVIEW_ACTION* action);

    uint32_t m_ProcessStatus;
    uint32_t m_ProcessFiles = 0;
    uint64_t m_ProcessSpace = 0;
    uint32_t m_SelectedFiles = 0;
    uint64_t m_SelectedSpace = 0;
    tagTRV_HSM_PREVIEW_LIST m_ActionList;
    TRV_MemPool1 m_MemPool;
    TRV_HbkPathHash m_PathHash;
};
