// TRV_FimReport: the result of one integrity monitor run (report type 209):
// the summary of the run (mode, totals, rate, time), the command's inputs
// and, for a verification, the changes found, in detection order. The
// manager owns it and fills the summary when it stops; only the manager's
// comparing thread adds changes while a run goes on, the manager thread
// reads the changed-file count for the change limit (an atomic).
//
// Native report file: the state object "SigState" (the common header keys,
// "ProcessMode", "ChangedFiles", "ChangedSpace"), a line with the number of
// changes, then one line per change: type, the description between single
// quotes and the file name to the end of the line. The reader ends a
// description at the first quote followed by a blank, so descriptions that
// quote an owner name read back whole.
//
// Report database: a row of type 209 (files: the number of changes, space:
// the changed space), the state object "State" and the table
// "rp_<id>_changes" (schema "FimChanges": type, descr, fname), written in
// one unit with bound values; a description longer than its column is cut
// to it.
#pragma once

#include <atomic>
#include <cstdint>

#include "containers/TRV_List.h"
#include "integrity/TRV_FimChange.h"
#include "reports/TRV_HbkReport.h"

class TRV_FimManager;
class TRV_FimOperation;
class TRV_ProgressObj;
class TRV_SqlManager;
class TRV_StringStor;

// Format version of the state object.
constexpr const char* TRV_FIM_REPORT_VERSION = "1.0";
// Name of the state object in a report file and in the report database.
constexpr const char* TRV_FIM_REPORT_STATE = "SigState";
constexpr const char* TRV_FIM_REPORT_DB_STATE = "State";
// Error codes of a report file that cannot be written or read.
constexpr uint32_t TRV_FIM_REPORT_WRITE_ERROR = 100138;
constexpr uint32_t TRV_FIM_REPORT_READ_ERROR = 100139;
// Process modes.
constexpr uint32_t TRV_FIM_MODE_VERIFY = 0;
constexpr uint32_t TRV_FIM_MODE_UPDATE = 1;

class TRV_FimReport : public TRV_HbkReport {
public:
    TRV_FimReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    TRV_FimReport(const TRV_FimReport&) = delete;
    TRV_FimReport& operator=(const TRV_FimReport&) = delete;
    ~TRV_FimReport() override;

    int Save(const char* fileName, void* reporter, TRV_ProgressObj* progress, uint32_t* error) override;
    int Load(const char* fileName, int loadChanges, TRV_ProgressObj* progress, uint32_t* error) override;
    // Stores the report as a new database report (its id set); a report
    // without changes is refused. The reporter (may be null) gets the share
    // of rows written. 1, or 0 with nothing stored.
    int Save(TRV_SqlManager* manager, TRV_ProgressObj* reporter);
    // Loads the stored report of that id, which must be of type 209. 1 or 0.
    int Load(TRV_SqlManager* manager, TRV_ProgressObj* reporter, uint32_t reportId);
    // Exports go through the integrity reporter; nothing to do here. 1.
    int Export(const char* fileName, uint32_t format, uint32_t exportMode, uint32_t* error) override;
    int ClearAll() override;
    // The report type, named here alone.
    static constexpr uint32_t kType = TRV_REPORT_TYPE_INTEGRITY;
    uint32_t GetType() const override { return kType; }

    // Adds a change unless the operation's change limit is on and reached
    // (then ignored, result 1); counts it with the size. 0 only when the
    // change cannot be made.
    int AddChange(const TRV_FimOperation* operation, uint32_t type, const char* fileName, uint64_t size,
                  const char* description);
    // The summary of a finished run of the manager.
    int UpdateResults(TRV_FimManager* manager);
    // Rebuilds the results object from the summary.
    int UpdateResults();
    // Deletes every change.
    void ClearData();

    const TRV_List<TRV_FimChange*>* GetChangeList() const { return &m_Changes; }
    TRV_List<uint32_t>* GetInputs() { return &m_Inputs; }
    uint32_t GetProcessMode() const { return m_ProcessMode; }
    void SetProcessMode(uint32_t mode) { m_ProcessMode = mode; }
    uint32_t GetChangedFiles() const { return m_ChangedFiles.load(); }
    void SetChangedFiles(uint32_t files) { m_ChangedFiles.store(files); }
    uint64_t GetChangedSpace() const { return m_ChangedSpace; }
    void SetChangedSpace(uint64_t space) { m_ChangedSpace = space; }

protected:
    // Appends a change with the next id; the counters stay. 0 ("Cannot
    // create change object") when it cannot be made.
    int AddChange(uint32_t type, const char* description, const char* fileName);
    int SerializeReportState(TRV_ConfigObj* state) const;
    int DeserializeReportState(const TRV_ConfigObj* state);
    int SerializeChangeList(TRV_StringStor* store) const;
    int DeserializeChangeList(TRV_StringStor* store);

private:
    int ReadFile(TRV_StringStor* store, int loadChanges, const char* fileName, uint32_t* error);
    int WriteTables(TRV_SqlManager* manager, uint32_t id, TRV_ProgressObj* reporter);
    int ReadChangeTable(TRV_SqlManager* manager, uint32_t id, TRV_ProgressObj* reporter);

    TRV_List<uint32_t> m_Inputs;
    TRV_List<TRV_FimChange*> m_Changes;
    uint32_t m_ProcessMode;
    std::atomic<uint32_t> m_ChangedFiles;
    uint64_t m_ChangedSpace;
};
