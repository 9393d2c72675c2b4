// TRV_DelReport: the report of one "File Delete" operation (type 217) - the
// report header (counters, times, status, inputs, signatures), the deleted
// directories, files and space, the delete method (wipe flag and mode), the
// volume note of a wipe (what overwriting in place could promise where it
// ran) and the operation's error log (TRV_ProcessLog, owned; the delete
// manager, its scanner and workers write into it). The delete manager owns
// one and fills it when the operation stops; the report manager and the
// loaders create one for a report file of type 217; exports go through
// export/TRV_DelReporter.
//
// Native report file: the state object "DelState" ("FileType" 217,
// "Version" "1.0", the header keys, "DeletedDirs", "DeletedFiles",
// "DeletedSpace", "DoWipe", "WipeMode", and "WipeNote" when a wipe left
// one), then the process log section.
//
// Threads: one at a time; the process log locks itself while a run adds
// errors.
#pragma once

#include <cstdint>
#include <string>

#include "logs/TRV_ProcessLog.h"
#include "reports/TRV_HbkReport.h"

class TRV_DelManager;
class TRV_StringStor;

constexpr const char* TRV_DEL_REPORT_STATE = "DelState";
constexpr const char* TRV_DEL_REPORT_VERSION = "1.0";
constexpr const char* TRV_DEL_REPORT_TITLE = "File Delete Report";
constexpr const char* TRV_DEL_REPORT_LABEL = "File Delete";

class TRV_DelReport : public TRV_HbkReport {
public:
    TRV_DelReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    ~TRV_DelReport() override;
    TRV_DelReport(const TRV_DelReport&) = delete;
    TRV_DelReport& operator=(const TRV_DelReport&) = delete;

    // ---- TRV_HbkReport
    int Save(const char* fileName, void* unused, TRV_ProgressObj* progress, uint32_t* error) override;
    int Load(const char* fileName, int flag, TRV_ProgressObj* progress, uint32_t* error) override;
    // Writes the report in the format through a delete reporter and waits
    // for it. 1 when it ended done.
    int Export(const char* fileName, uint32_t format, uint32_t mode, uint32_t* error) override;
    // Results, log, counters, wipe fields and times cleared. 1.
    int ClearAll() override;
    // The report type, named here alone.
    static constexpr uint32_t kType = TRV_REPORT_TYPE_DELETE;
    uint32_t GetType() const override { return kType; }

    // Takes the state of a stopped delete operation, then UpdateResults ().
    int UpdateResults(TRV_DelManager* manager);
    int ClearData() { return 1; }

    uint32_t GetDeletedDirs() const { return m_DeletedDirs; }
    uint32_t GetDeletedFiles() const { return m_DeletedFiles; }
    uint64_t GetDeletedSpace() const { return m_DeletedSpace; }
    int32_t GetDoWipe() const { return m_DoWipe; }
    uint32_t GetWipeMode() const { return m_WipeMode; }
    const std::string& GetWipeNote() const { return m_WipeNote; }
    // The mount points below the inputs the run left ("N: path, ..."; ""
    // for none).
    const std::string& GetMountPointsLeft() const { return m_MountPointsLeft; }
    TRV_ProcessLog* GetProcessLog() { return &m_ProcessLog; }
    const TRV_ProcessLog* GetProcessLog() const { return &m_ProcessLog; }
    // "Default", or the wipe mode's name when the files were wiped.
    const char* GetDeleteMethod() const;

    // Rebuilds the results list from the fields.
    int UpdateResults();

protected:
    int SerializeReportState(TRV_ConfigObj* object) const;
    int DeserializeReportState(const TRV_ConfigObj* object);

private:
    int ReadFile(TRV_StringStor* store, const char* fileName, uint32_t* error);

    uint32_t m_DeletedDirs = 0;
    uint32_t m_DeletedFiles = 0;
    uint64_t m_DeletedSpace = 0;
    int32_t m_DoWipe = 0;
    uint32_t m_WipeMode = 0;
    std::string m_WipeNote;
    std::string m_MountPointsLeft;
    TRV_ProcessLog m_ProcessLog;
};
