#include "engine/TRV_HbkProcessManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "logs/TRV_ProcessLog.h"
#include "threads/TRV_Event.h"

namespace {

// The smallest engine: a run that loops until it is stopped or told to
// finish, with the pause event of the common run shape.
class TinyEngine : public TRV_HbkProcessManager {
public:
    TinyEngine() : TRV_HbkProcessManager(nullptr, nullptr, nullptr), m_Log(nullptr), m_Pause(1, 1), m_Finish(1, 0) {}
    ~TinyEngine() override { Unlock(__FILE__); }

    int ResetAll() override
    {
        ResetProcessState();
        m_Log.Clear();
        return 1;
    }
    int StartProcess() override
    {
        m_Pause.Set();
        return StartProcessThread("TinyEngine::StartProcess", "Tiny Operation");
    }
    int StopProcess(int cancel) override
    {
        SetStopInProgress(1);
        m_Pause.Set();
        Unlock(__FILE__);
        SetFinalStatus(cancel);
        LogStopOperation();
        SetStopInProgress(0);
        return 1;
    }
    int Pause() override
    {
        m_Pause.Reset();
        SetStatusString(TRV_HBK_STATUS_PAUSED);
        return 1;
    }
    int Continue() override
    {
        m_Pause.Set();
        return UpdateStatusString();
    }
    uint32_t GetProgress() override { return 0; }
    int IsProgressReported() override { return 0; }
    int UpdateStatusString() override
    {
        FormatStatusString("Running: %u", m_Loops.load());
        return 1;
    }
    uint32_t GetErrorFiles() override { return m_ErrorFiles; }
    uint32_t GetTotalFiles() override { return m_TotalFiles; }
    uint64_t GetTotalSpace() override { return m_TotalSpace; }
    uint32_t GetProcessFiles() override { return 0; }
    uint64_t GetProcessSpace() override { return 0; }
    uint64_t GetProcessTime() override { return 0; }
    TRV_ConfigObj* GetResults() override { return &m_Results; }
    TRV_ProcessLog* GetProcessLog() override { return &m_Log; }

    uint32_t ThreadFunc() override
    {
        for (;;) {
            m_Pause.Wait(TRV_INFINITE);
            if (GetStopEvent()->Wait(0) == TRV_WAIT_OBJECT) {
                SetStopped(1);
                break;
            }
            ++m_Loops;
            if (m_Finish.Wait(5) == TRV_WAIT_OBJECT)
                break;
        }
        SetThreadResult(1);
        return 1;
    }

    void Finish() { m_Finish.Set(); }
    void Abort(uint32_t code) { SetAborted(code); }

    uint32_t m_TotalFiles = 0;
    uint64_t m_TotalSpace = 0;
    uint32_t m_ErrorFiles = 0;
    std::atomic<uint32_t> m_Loops{0};
    TRV_ProcessLog m_Log;

private:
    TRV_ConfigObj m_Results;
    TRV_Event m_Pause;
    TRV_Event m_Finish;
};

}  // namespace

TEST(TRV_HbkProcessManager, ConstructionDefaults)
{
    TinyEngine engine;
    EXPECT_EQ(engine.GetProcessStatus(), 10u);
    EXPECT_EQ(engine.GetStatusString(), "Please Wait, Operation Is Pending ...");
    EXPECT_EQ(engine.GetAbortCode(), 0xFFFFFFFFu);
    EXPECT_EQ(engine.IsStopped(), 0);
    EXPECT_EQ(engine.IsAborted(), 0);
    EXPECT_EQ(engine.IsStopInProgress(), 0);
    EXPECT_EQ(engine.GetActionCtrl(), nullptr);
    EXPECT_EQ(engine.GetReport(), nullptr);
    uint32_t id = 7;
    EXPECT_EQ(engine.AddReport(nullptr, &id, nullptr), 0);
    EXPECT_EQ(engine.SaveState("/nonexistent"), 1);
    EXPECT_EQ(engine.LoadState("/nonexistent"), 1);
    EXPECT_EQ(engine.ClearState(), 1);
    EXPECT_EQ(engine.IsActionRequired(), 0);
    EXPECT_EQ(engine.ExecuteAction(), 1);
    EXPECT_EQ(engine.SetPerformanceMode(3), 1);
    EXPECT_EQ(engine.GetPerformanceMode(), 0xFFFFFFFFu);
    EXPECT_EQ(engine.GetSendErrorNotifications(), 0);
    EXPECT_EQ(engine.GetSendStatusNotifications(), 0);
}

TEST(TRV_HbkProcessManager, StartPauseContinueCancel)
{
    TinyEngine engine;
    ASSERT_EQ(engine.StartProcess(), 1);
    EXPECT_EQ(engine.GetProcessStatus(), 11u);
    EXPECT_EQ(engine.GetStatusString().rfind("Running: ", 0), 0u);

    ASSERT_EQ(engine.Pause(), 1);
    EXPECT_EQ(engine.GetProcessStatus(), 11u);  // pausing changes only the text
    EXPECT_EQ(engine.GetStatusString(), "Paused, Press 'Continue' To Resume ...");

    ASSERT_EQ(engine.Continue(), 1);
    EXPECT_EQ(engine.GetStatusString().rfind("Running: ", 0), 0u);

    ASSERT_EQ(engine.StopProcess(1), 1);
    EXPECT_EQ(engine.GetProcessStatus(), 17u);
    EXPECT_EQ(engine.GetStatusString(), "Operation Canceled");
    EXPECT_EQ(engine.IsStopped(), 1);
    EXPECT_EQ(engine.IsStopInProgress(), 0);
}

TEST(TRV_HbkProcessManager, CancelWhilePausedEndsTheRun)
{
    TinyEngine engine;
    ASSERT_EQ(engine.StartProcess(), 1);
    ASSERT_EQ(engine.Pause(), 1);
    ASSERT_EQ(engine.StopProcess(1), 1);  // would hang if the pause event stayed reset
    EXPECT_EQ(engine.Wait(0), TRV_WAIT_OBJECT);
    EXPECT_EQ(engine.GetProcessStatus(), 17u);
    EXPECT_EQ(engine.GetStatusString(), "Operation Canceled");
}

TEST(TRV_HbkProcessManager, FinalStatusOfARunThatEndedOnItsOwn)
{
    char description[TRV_MAX_NAME];
    TRV_GetErrorDescr(TRV_ERR_RECURSIVE_LINK, description, sizeof(description));
    struct Case {
        const char* Name;
        bool LogError;
        bool Abort;
        uint32_t Status;
        std::string Text;
    } cases[] = {
        {"clean", false, false, 1, "Operation Successfully Completed"},
        {"errors in the log", true, false, 22, "Operation Completed With Errors"},
        {"scanner failed", false, true, 24, std::string(description) + ", Operation Aborted"},
        {"aborted beats errors", true, true, 24, std::string(description) + ", Operation Aborted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TinyEngine engine;
        ASSERT_EQ(engine.StartProcess(), 1);
        engine.Finish();
        ASSERT_NE(engine.Wait(TRV_INFINITE), TRV_WAIT_TIMEOUT);
        EXPECT_EQ(engine.GetProcessStatus(), 1u);
        if (c.LogError)
            engine.m_Log.AddError(1, 5, "/data/x", "cannot read %s", "x");
        if (c.Abort)
            engine.Abort(TRV_ERR_RECURSIVE_LINK);
        ASSERT_EQ(engine.StopProcess(0), 1);
        EXPECT_EQ(engine.IsStopped(), 0);
        EXPECT_EQ(engine.GetProcessStatus(), c.Status);
        EXPECT_EQ(engine.GetStatusString(), c.Text);

        ASSERT_EQ(engine.ResetAll(), 1);
        EXPECT_EQ(engine.GetProcessStatus(), 10u);
        EXPECT_EQ(engine.GetStatusString(), "Please Wait, Operation Is Pending ...");
        EXPECT_EQ(engine.GetAbortCode(), 0xFFFFFFFFu);
        EXPECT_EQ(engine.IsAborted(), 0);
    }
}

// The summary's status: an engine's own text where it names the outcome
// (warnings included), else the common one, also for an engine with none.
TEST(TRV_HbkProcessManager, FinalStatusTextKeepsTheEnginesOwnOutcome)
{
    struct Case {
        uint32_t Status;
        const char* Engine;
        const char* Shown;
    } cases[] = {
        {1, "Synchronization Successfully Completed", "Synchronization Successfully Completed"},
        {1, "Synchronization Completed With Warnings", "Synchronization Completed With Warnings"},
        {1, "", "Operation Successfully Completed"},
        {1, "Sync In Progress, Please Wait ...", "Operation Successfully Completed"},
        {22, "Synchronization Completed With Warnings", "Operation Completed With Errors"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRV_HbkProcessManager::FinalStatusText(c.Status, c.Engine), c.Shown) << c.Engine;
}

TEST(TRV_HbkProcessManager, StatusRows)
{
    TinyEngine engine;
    engine.m_TotalFiles = 3;
    engine.m_TotalSpace = 1536;
    ASSERT_EQ(engine.GetStatusCount(), 2u);
    const char* names[] = {"Total Files", "Total Space"};
    const char* values[] = {"3", "1.50 KB"};
    for (uint32_t i = 0; i < 2; ++i) {
        char name[TRV_MAX_NAME] = {};
        char value[TRV_MAX_NAME] = {};
        ASSERT_EQ(engine.GetStatusInfo(i, name, value), 1);
        EXPECT_STREQ(name, names[i]);
        EXPECT_STREQ(value, "0");
        ASSERT_EQ(engine.GetStatusValue(i, value, sizeof(value)), 1);
        EXPECT_STREQ(value, values[i]);
        EXPECT_STREQ(engine.GetStatusIcon(i), "ask_16px.png");
    }
    char name[TRV_MAX_NAME] = {};
    char value[TRV_MAX_NAME] = {};
    EXPECT_EQ(engine.GetStatusInfo(2, name, value), 0);
    EXPECT_EQ(engine.GetStatusValue(2, value, sizeof(value)), 0);
    EXPECT_STREQ(engine.GetStatusIcon(2), "ask_16px.png");
}

TEST(TRV_HbkProcessManager, ProgressStringPlural)
{
    struct Case {
        uint32_t Files;
        uint64_t Space;
        const char* Text;
    } cases[] = {
        {0, 0, "Total: 0 Files, 0 Bytes"},
        {1, 1, "Total: 1 File, 1 Byte"},
        {2, 2048, "Total: 2 Files, 2.00 KB"},
    };
    for (const Case& c : cases) {
        TinyEngine engine;
        engine.m_TotalFiles = c.Files;
        engine.m_TotalSpace = c.Space;
        char text[TRV_MAX_NAME] = {};
        ASSERT_EQ(engine.BuildProgressString(text, sizeof(text)), 1);
        EXPECT_STREQ(text, c.Text);
    }
    // A short buffer is cut, never overrun.
    TinyEngine engine;
    engine.m_TotalFiles = 12;
    char small[10];
    ASSERT_EQ(engine.BuildProgressString(small, sizeof(small)), 1);
    EXPECT_STREQ(small, "Total: 12");
}

TEST(TRV_HbkProcessManager, UpdateCountersClearsTheRecordFirst)
{
    TinyEngine engine;
    engine.m_TotalFiles = 5;
    engine.m_TotalSpace = 500;
    engine.m_ErrorFiles = 2;
    tagTRV_HBK_COUNTERS counters;
    memset(&counters, 0xAB, sizeof(counters));
    ASSERT_EQ(engine.UpdateCounters(&counters), 1);
    tagTRV_HBK_COUNTERS expected;
    memset(&expected, 0, sizeof(expected));
    expected.TotalFiles = 5;
    expected.TotalSpace = 500;
    expected.ErrorFiles = 2;
    EXPECT_EQ(memcmp(&counters, &expected, sizeof(counters)), 0);
}
