// TRV_ClsChangeManager: compares two file classification reports of the
// same kind of scan, an earlier ("first") and a later ("second") one, into a
// TRV_ClsChangeReport: the change of the total disk space and file count,
// then per top-level category group of the second report (in its order) the
// change of its disk space and file count against the first report's group
// of the same name (byte for byte; a group new in the second report changes
// from 0), then the groups of the first report the second lacks (changes to
// 0). Sub-groups and classes are not compared.
//
// Use: DoCompare on the caller's thread (the report loader's worker), or
// Compare to run it on the manager's own thread and poll GetProcessStatus
// (11 while running, then 1 or 0) before reading the change report. The
// caller owns the three reports and leaves them alone while it runs.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/TRV_Types.h"
#include "threads/TRV_ProgressObj.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ClsChangeReport;
class TRV_ClsReport;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_ClsChangeManager : public TRV_ProgressObj, public TRV_ThreadObj {
public:
    TRV_ClsChangeManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    TRV_ClsChangeManager(const TRV_ClsChangeManager&) = delete;
    TRV_ClsChangeManager& operator=(const TRV_ClsChangeManager&) = delete;
    ~TRV_ClsChangeManager() override;

    // Starts the comparison on the manager's thread; 1 when it started, 0
    // while one runs or when the thread cannot start.
    int Compare(TRV_ClsReport* first, TRV_ClsReport* second, TRV_ClsChangeReport* changeReport);
    // The comparison on the caller's thread. 1 (a change that cannot be
    // added is left out); 0 only for a missing report. The error number is
    // not set.
    int DoCompare(TRV_ClsReport* first, TRV_ClsReport* second, TRV_ClsChangeReport* changeReport, uint32_t* error);
    // Marks a running comparison canceled and stops the thread. 1.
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

    int IsCanceled() const { return m_Canceled; }
    void SetCanceled(int canceled) { m_Canceled = canceled; }
    uint64_t GetProcessTime() const { return m_ProcessTime; }
    void SetProcessTime(uint64_t time) { m_ProcessTime = time; }

private:
    [[maybe_unused]] TRV_HbkConfig* m_Config;
    [[maybe_unused]] TRV_HbkConfigUser* m_UserConfig;
    [[maybe_unused]] TRV_ConfigObj* m_Params;
    std::atomic<uint32_t> m_ProcessStatus;
    char m_StatusString[TRV_MAX_NAME] = {};
    std::atomic<int32_t> m_Canceled{0};
    std::atomic<uint32_t> m_Progress{0};
    uint64_t m_ProcessTime = 0;
    TRV_ClsChangeReport* m_ChangeReport = nullptr;
    TRV_ClsReport* m_FirstReport = nullptr;
    TRV_ClsReport* m_SecondReport = nullptr;
};
