// TRV_DupFinder: a file search inside a duplicate report - it evaluates a
// search operation's rules on every file of the report's sets, from what the
// report stored (the file task of each file is rebuilt from its records, the
// disk is not touched), and adds the matches to a file search report.
//
// StartSearch runs the search on the finder's own thread; callers poll the
// status (10 "Idle", 11 "Search in Progress, Please Wait ...", then 1
// "Search Operation Completed" or 0 "Search Operation Failed"), the
// progress and, after the end, the process time and rate. A stop request
// and the search report's result limit end the search as completed with
// the results found so far. The report, the operation and the search
// report are borrowed and must outlive the run; the finder writes only into
// the search report, and nothing else may change the duplicate report
// meanwhile.
#pragma once

#include <atomic>
#include <cstdint>

#include "threads/TRV_ProgressObj.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ConfigObj;
class TRV_DupReport;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkPathHash;
class TRV_SearchOperation;
class TRV_SearchReport;
class TRV_UserList;

constexpr const char* TRV_DUP_FINDER_IDLE = "Idle";
constexpr const char* TRV_DUP_FINDER_RUNNING = "Search in Progress, Please Wait ...";
constexpr const char* TRV_DUP_FINDER_DONE = "Search Operation Completed";
constexpr const char* TRV_DUP_FINDER_FAILED = "Search Operation Failed";
constexpr const char* TRV_DUP_FINDER_NOT_STARTED = "Cannot Start Search Operation";

class TRV_DupFinder : public TRV_ProgressObj, public TRV_ThreadObj {
public:
    TRV_DupFinder(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    TRV_DupFinder(const TRV_DupFinder&) = delete;
    TRV_DupFinder& operator=(const TRV_DupFinder&) = delete;
    ~TRV_DupFinder() override;

    int Init() { return ClearAll(); }
    // Stops a running search; status 10 "Idle", every counter 0. 1.
    int ClearAll();
    // Stops a running search (status 10; the results found stay). 1.
    int StopAll();
    // Prepares the operation, adds the owner "Unknown" to the search
    // report and starts the search on a new thread. 0 without a message when
    // the preparation fails (status 10); 0 (reported, status 0, "Cannot
    // Start Search Operation") when the thread cannot start.
    int StartSearch(TRV_DupReport* report, TRV_SearchOperation* operation, TRV_SearchReport* searchReport);

    uint32_t ThreadFunc() override;
    void Destroy() override { TRV_ThreadObj::Destroy(); }

    // ---- TRV_ProgressObj
    // The searched report's totals (its header).
    uint32_t GetTotalFiles() override { return m_TotalFiles; }
    uint64_t GetTotalSpace() override { return m_TotalSpace; }
    uint32_t GetProgress() override { return m_Progress; }
    void SetProgress(uint32_t progress) override { m_Progress = progress; }
    uint32_t GetProcessStatus() override { return m_ProcessStatus; }
    const char* GetStatusString() override { return m_StatusString.load(); }

    uint32_t GetProcessedFiles() const { return m_ProcessedFiles; }
    uint64_t GetProcessTime() const { return m_ProcessTime; }
    double GetFilesPerSec() const { return m_FilesPerSec; }
    // The error that ended the last search (0, or 100120 and 100174 that
    // count as completed).
    uint32_t GetError() const { return m_Error; }

private:
    // The walk; 1 on success (a stop or the result limit included).
    int Search();

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    std::atomic<const char*> m_StatusString;
    std::atomic<uint32_t> m_ProcessStatus;
    uint32_t m_Error = 0;
    TRV_DupReport* m_Report = nullptr;
    TRV_HbkPathHash* m_PathHash = nullptr;
    TRV_UserList* m_UserList = nullptr;
    TRV_SearchOperation* m_Operation = nullptr;
    TRV_SearchReport* m_SearchReport = nullptr;
    std::atomic<uint32_t> m_Progress{0};
    std::atomic<uint32_t> m_ProcessedFiles{0};
    uint32_t m_TotalFiles = 0;
    uint64_t m_TotalSpace = 0;
    uint32_t m_SetFiles = 0;
    std::atomic<uint64_t> m_ProcessTime{0};
    std::atomic<double> m_FilesPerSec{0.0};
};
