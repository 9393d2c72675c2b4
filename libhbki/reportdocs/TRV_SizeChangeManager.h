// TRV_SizeChangeManager: compares two disk space reports of the same inputs,
// an earlier ("first") and a later ("second") one, and fills a change report
// with what changed: the totals, directories whose space or file count
// changed, files whose size changed, and directories and files found in
// only one of them (the change report's flags choose which). Directory
// pairs are walked depth first from the roots, children matched by exact
// name (a hash of the other side's names for large directories); the
// changes keep the order of that walk. The report's change limit ends the
// comparison early, with success. The directories above the inputs (the
// path down to an analysed directory) are walked, never reported: their
// change is the inputs' own.
//
// Compare runs it on the manager's own thread (polled through the progress
// interface; StopAll stops it and the run ends canceled, status 17, with
// the changes found so far); DoCompare runs it on the caller's thread. The
// caller owns the three reports and must not change them while a
// comparison runs. The progress target, when given, gets SetProgress after
// each directory pair from the comparing thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <unordered_set>

#include "core/TRV_Types.h"
#include "threads/TRV_ProgressObj.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ConfigObj;
class TRV_Event;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SizeChangeReport;
class TRV_SizeReport;
class TRV_SizeTree;

// The comparison was stopped (the changes found so far stay).
constexpr uint32_t TRV_SIZE_CHANGE_STOPPED = 100120;
// A change could not be added to the report.
constexpr uint32_t TRV_SIZE_CHANGE_ADD_FAILED = 100137;

class TRV_SizeChangeManager : public TRV_ProgressObj, public TRV_ThreadObj {
public:
    TRV_SizeChangeManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                          TRV_ProgressObj* progressTarget);
    TRV_SizeChangeManager(const TRV_SizeChangeManager&) = delete;
    TRV_SizeChangeManager& operator=(const TRV_SizeChangeManager&) = delete;
    ~TRV_SizeChangeManager() override;

    // Starts the comparison on the manager's thread; 1 when it started, 0
    // while one runs or when the thread cannot start.
    int Compare(TRV_SizeReport* first, TRV_SizeReport* second, TRV_SizeChangeReport* changeReport);
    // The whole comparison on the caller's thread: 1 when it completed or
    // was stopped by the event (error then TRV_SIZE_CHANGE_STOPPED and the
    // change list partial), 0 with the error when a change cannot be added.
    int DoCompare(TRV_SizeReport* first, TRV_SizeReport* second, TRV_SizeChangeReport* changeReport,
                  TRV_Event* stopEvent, uint32_t* error);
    // Stops a running comparison (it ends canceled). 1.
    int StopAll();
    int ClearAll() { return 1; }

    uint32_t ThreadFunc() override;
    void Destroy() override { TRV_ThreadObj::Destroy(); }

    // ---- TRV_ProgressObj
    uint32_t GetProgress() override { return m_Progress; }
    void SetProgress(uint32_t progress) override { m_Progress = progress; }
    uint32_t GetProcessStatus() override { return m_ProcessStatus; }
    void SetProcessStatus(uint32_t status) override { m_ProcessStatus = status; }
    const char* GetStatusString() override { return m_StatusString; }
    void SetStatusString(const char* text) override;

    uint32_t GetCurrentDir() const { return m_CurrentDir; }
    void SetCurrentDir(uint32_t count) { m_CurrentDir = count; }
    uint32_t GetTotalDirs() const { return m_TotalDirs; }
    int IsCanceled() const { return m_Canceled; }
    void SetCanceled(int canceled) { m_Canceled = canceled; }
    uint64_t GetProcessTime() const { return m_ProcessTime; }
    void SetProcessTime(uint64_t time) { m_ProcessTime = time; }

protected:
    // The walk below one pair of directory nodes (first, second); 1 when it
    // completed or the change limit was reached, 0 with the error.
    int DoCompare(TRV_SizeTree* first, TRV_SizeTree* second, TRV_SizeChangeReport* changeReport,
                  TRV_Event* stopEvent, uint32_t* error);

private:
    void DirectoryDone();

    [[maybe_unused]] TRV_HbkConfig* m_Config;
    [[maybe_unused]] TRV_HbkConfigUser* m_UserConfig;
    [[maybe_unused]] TRV_ConfigObj* m_Params;
    TRV_ProgressObj* m_ProgressTarget;
    std::atomic<uint32_t> m_ProcessStatus;
    char m_StatusString[TRV_MAX_NAME] = {};
    std::atomic<int32_t> m_Canceled{0};
    std::atomic<uint32_t> m_Progress{0};
    uint32_t m_TotalDirs = 0;
    std::atomic<uint32_t> m_CurrentDir{0};
    uint64_t m_ProcessTime = 0;
    TRV_SizeChangeReport* m_ChangeReport = nullptr;
    TRV_SizeReport* m_FirstReport = nullptr;
    TRV_SizeReport* m_SecondReport = nullptr;
    // Nodes of the first tree above its inputs, during a report comparison.
    std::unordered_set<const TRV_SizeTree*> m_AboveInputs;
};
