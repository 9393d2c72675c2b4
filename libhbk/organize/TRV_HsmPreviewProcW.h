// TRV_HsmPreviewProcW: one worker of the organizing preview execution. Its
// thread takes selected actions from the execution's worker queue, has the
// execution resolve each (its command by id, its checked source path),
// performs it (TRV_HsmActionRunner, no verification, processed space told
// as it grows), logs a failure and the action-log line, and hands the
// action back (ReleaseAction). A stop marker (entry type 0) ends the
// thread. Owned, started and stopped by TRV_HsmPreviewProc.
#pragma once

#include <atomic>
#include <cstdint>

#include "organize/TRV_HsmActionRunner.h"
#include "threads/TRV_ThreadObj.h"

class TRV_HsmPreviewProc;
struct tagTRV_HSM_PREVIEW_ACTION;

class TRV_HsmPreviewProcW : public TRV_ThreadObj {
public:
    explicit TRV_HsmPreviewProcW(TRV_HsmPreviewProc* proc);
    ~TRV_HsmPreviewProcW() override;
    TRV_HsmPreviewProcW(const TRV_HsmPreviewProcW&) = delete;
    TRV_HsmPreviewProcW& operator=(const TRV_HsmPreviewProcW&) = delete;

    // 1, or 0 ("TRV_HsmPreviewProcW::Start: Already running", "Cannot start
    // HSM preview process thread").
    int Start(int32_t index);
    int Stop();
    uint32_t ThreadFunc() override;
    uint32_t GetStatus() const { return m_Status.load(); }

private:
    void Perform(tagTRV_HSM_PREVIEW_ACTION* action);

    TRV_HsmPreviewProc* m_Proc;
    TRV_HsmActionRunner m_Runner;
    int32_t m_Index = -1;
    uint32_t m_ActionCount = 0;
    std::atomic<uint32_t> m_Status{10};
};
