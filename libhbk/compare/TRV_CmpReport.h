// TRV_CmpReport: the report of one directory compare (type 214) - the
// report header, the compare counters and the change list (TRV_CmpList).
// The compare manager owns one and fills it when the compare stops; the
// post-compare actions, the exporters (export/TRV_CmpReporter), the report
// manager and the viewers read it.
//
// Stored forms: the native report file (the state object "CmpState": the
// header with "FileType" 214 and "Version" "1.0", then "TotalDirs",
// "ProcessedDirs", "ProcessedFiles", "ProcessedSpace", "ChangedDirs",
// "ChangedFiles", "ChangedSpace", "TotalChanges", "ProcessStatus"; then the
// change list's strings), a configuration object (children "State" and
// "Changes") and the report database (the reports row, the state table and
// the "rp_<id>_changes" table of schema "CmpChanges"). Four of the state
// keys are also header keys; the report keeps one value for each, so both
// copies in a stored state always agree and either reads back the same.
//
// Threads: the workers add changes under the list's mutex while a compare
// runs; everything else happens on one thread at a time once it ended.
#pragma once

#include <cstdint>

#include "compare/TRV_CmpList.h"
#include "reports/TRV_HbkReport.h"

class TRV_CmpManager;
class TRV_ProgressObj;
class TRV_SqlManager;
class TRV_StringStor;

constexpr const char* TRV_CMP_REPORT_STATE = "CmpState";
constexpr const char* TRV_CMP_REPORT_VERSION = "1.0";
constexpr const char* TRV_CMP_REPORT_TITLE = "Compare Directories Report";

class TRV_CmpReport : public TRV_HbkReport {
public:
    TRV_CmpReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    ~TRV_CmpReport() override;
    TRV_CmpReport(const TRV_CmpReport&) = delete;
    TRV_CmpReport& operator=(const TRV_CmpReport&) = delete;

    // ---- TRV_HbkReport
    // The native report file; the progress receiver (may be null) follows
    // the change list.
    int Save(const char* fileName, void* progress, TRV_ProgressObj* unused, uint32_t* error) override;
    // loadChanges 0 reads the state and the counters only.
    int Load(const char* fileName, int loadChanges, TRV_ProgressObj* unused, uint32_t* error) override;
    // Exports go through the compare reporter: 1, nothing done.
    int Export(const char* fileName, uint32_t format, uint32_t exportMode, uint32_t* error) override;
    // The results, dates, totals, counters and the change list cleared;
    // TotalDirs, ProcessStatus and the titles kept. 1.
    int ClearAll() override;
    // The report type, named here alone.
    static constexpr uint32_t kType = TRV_REPORT_TYPE_COMPARE;
    uint32_t GetType() const override { return kType; }

    // ---- the report database
    int Save(TRV_SqlManager* sql, TRV_ProgressObj* progress);
    int Load(TRV_SqlManager* sql, TRV_ProgressObj* progress, uint32_t reportId);

    // ---- the configuration-object form
    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(const TRV_ConfigObj* object);
    int SetContent(const TRV_CmpReport* other);
    // A copy with the same configuration pointers; null (reported) on
    // failure.
    TRV_CmpReport* Clone() const;

    // Stamps the report from the stopped compare, then UpdateResults ().
    int UpdateResults(TRV_CmpManager* manager);
    // "Date", "Time", "Total Dirs", "Total Files", "Total Space",
    // "Processed Dirs", "Processed Files", "Processed Space", "Changed
    // Dirs", "Changed Files", "Changed Space", "Process Time",
    // "Performance".
    int UpdateResults();
    // Exports the report in the format into the file and waits for it.
    int SaveReport(uint32_t format, const char* fileName);

    TRV_CmpList* GetChangeList() { return &m_Changes; }
    const TRV_CmpList* GetChangeList() const { return &m_Changes; }
    uint32_t GetChangeCount() const { return m_Changes.GetChangeCount(); }

    uint32_t GetProcessedDirs() const { return m_ProcessedDirs; }
    void SetProcessedDirs(uint32_t value) { m_ProcessedDirs = value; }
    uint32_t GetChangedDirs() const { return m_ChangedDirs; }
    void SetChangedDirs(uint32_t value) { m_ChangedDirs = value; }
    uint32_t GetChangedFiles() const { return m_ChangedFiles; }
    void SetChangedFiles(uint32_t value) { m_ChangedFiles = value; }
    uint64_t GetChangedSpace() const { return m_ChangedSpace; }
    void SetChangedSpace(uint64_t value) { m_ChangedSpace = value; }
    uint32_t GetTotalChanges() const { return m_TotalChanges; }
    void SetTotalChanges(uint32_t value) { m_TotalChanges = value; }

    int SerializeReportState(TRV_ConfigObj* object) const;
    int DeserializeReportState(const TRV_ConfigObj* object);

private:
    int WriteFile(TRV_StringStor* store, TRV_ProgressObj* progress);
    int ReadFile(TRV_StringStor* store, int loadChanges, const char* fileName, uint32_t* error);
    int WriteTables(TRV_SqlManager* sql, uint32_t id, TRV_ProgressObj* progress);

    uint32_t m_ProcessedDirs = 0;
    uint32_t m_ChangedDirs = 0;
    uint32_t m_ChangedFiles = 0;
    uint64_t m_ChangedSpace = 0;
    uint32_t m_TotalChanges = 0;
    TRV_CmpList m_Changes;
};
