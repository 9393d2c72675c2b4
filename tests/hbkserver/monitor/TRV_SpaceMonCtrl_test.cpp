/*
 * Drives the space monitor controller through its whole cycle, mostly on the test's own thread.
 * InitMonitors builds records from the configured monitors, UpdateMonitors puts due records on the
 * input queue, and ProcessMonitorUpdates takes measured records from the result queue and writes
 * status back to the monitors. Most tests play the worker themselves by filling in a record, and
 * pass times as offsets from a fixed instant, so schedules are checked without waiting. Only the
 * last two tests start the controller's threads; while these run, the monitors are read and
 * changed under the user configuration's lock.
 */
#include "monitor/TRV_SpaceMonCtrl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "fs/TRV_DiskVolumeList.h"
#include "monitor/TRV_SpaceMonInputWorker.h"
#include "monitors/TRV_SpaceMon.h"
#include "monitors/TRV_SpaceMonAction.h"
#include "monitors/TRV_SpaceMonList.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "support/Eventually.h"

namespace {

// The 64-bit type matters: 100 * kGiB, used for the totals, does not fit in 32 bits.
constexpr uint64_t kGiB = 1ULL << 30;
// Stands in for the clock, in seconds. Offsets such as kNow + 301 then hit a limit to the second.
constexpr uint64_t kNow = 1000000;

// A user configuration with thresholds 10% (error) and 20% (warning) and
// a controller on it without a server controller.
class SpaceMonCtrlTest : public ::testing::Test {
protected:
    SpaceMonCtrlTest() : m_Product(23), m_User(&m_Product, nullptr)
    {
        m_User.SetDataDirectory(m_Dir.Path().c_str());
        m_User.SetDiskSpaceError(10);
        m_User.SetDiskSpaceWarning(20);
    }

    // Adds a monitor on the path; its id.
    TRV_SpaceMon* AddMonitor(const std::string& path, uint32_t frequency = 10)
    {
        // Not deleted here. The returned pointer is the object the controller works on, so a
        // setter called after the add, such as SetEnabled(0), still takes effect in the next
        // InitMonitors.
        auto* monitor = new TRV_SpaceMon();
        monitor->SetName(("Monitor " + path).c_str());
        monitor->SetPath(path.c_str());
        monitor->SetFrequency(frequency);
        EXPECT_EQ(m_User.GetSpaceMonitors()->AddMonitor(monitor), 1);
        return monitor;
    }

    static TRV_SpaceMonAction* AddAction(TRV_SpaceMon* monitor, uint32_t type, uint32_t value, uint32_t units)
    {
        auto* action = new TRV_SpaceMonAction();
        action->SetCondType(type);
        action->SetCondValue(value);
        action->SetCondUnits(units);
        // Without e-mail or a command an action never fires, so e-mail is the default here; a test
        // that wants a silent action turns it off again.
        action->SetSendEmail(1);
        EXPECT_EQ(monitor->AddAction(action), 1);
        return action;
    }

    // Hands the controller a measured result for the record of the monitor.
    void Deliver(TRV_SpaceMonCtrl* ctrl, uint32_t index, uint32_t result, uint64_t total, uint64_t free,
                 int32_t readOnly = 0)
    {
        // A failed ASSERT in this helper leaves only the helper, not the calling test, which goes
        // on with its own checks.
        tagTRV_SPACE_MONITOR* record = ctrl->GetRecord(index);
        ASSERT_NE(record, nullptr);
        // CheckState carries the outcome (1 success, 0 failure) on the way back, in the same field
        // that otherwise says idle or queued. Processing moves it to LastResult.
        record->CheckState = result;
        record->TotalSpace = total;
        record->FreeSpace = free;
        // Failed checks come with a total of 0, which must not be divided by. 5 GiB of 100 GiB
        // gives 5.0.
        record->FreePercent = total ? static_cast<double>(free) / static_cast<double>(total) * 100.0 : 0;
        record->ReadOnly = readOnly;
        record->CheckTime = kNow;
        ASSERT_EQ(ctrl->GetResultQueue()->PushItem(record), 1);
        ASSERT_EQ(ctrl->ProcessMonitorUpdates(kNow), 1);
    }

    // Members are built in this order and destroyed in reverse. m_User holds the address of
    // m_Product and is given the path of m_Dir, so it has to come after both.
    TempDir m_Dir;
    TRV_HbkConfig m_Product;
    TRV_HbkConfigUser m_User;
};

}  // namespace

// The severity of a check: thresholds compared strictly, read-only volumes
// and failed checks.
TEST_F(SpaceMonCtrlTest, SeverityFollowsThresholdsReadOnlyAndFailures)
{
    struct Case {
        const char* Name;
        uint32_t Result;
        uint64_t Free;  // of 100 GiB
        int32_t ReadOnly;
        uint32_t RepStatus;
        const char* Text;
    };
    // With limits 10 and 20, 10 GiB of 100 is 10.0 %: not below 10, but below 20, hence Warning;
    // 20.0 % is below neither, hence Normal. The read-only row has 0 % free and would be Error if
    // the flag did not win over the thresholds. A failed check gives Offline without regard to the
    // figures.
    const Case cases[] = {
        {"below error", 1, 5 * kGiB, 0, 5, "Error"},
        {"exactly at error", 1, 10 * kGiB, 0, 4, "Warning"},
        {"below warning", 1, 15 * kGiB, 0, 4, "Warning"},
        {"exactly at warning", 1, 20 * kGiB, 0, 1, "Normal"},
        {"plenty", 1, 80 * kGiB, 0, 1, "Normal"},
        {"read-only and full", 1, 0, 1, 1, "Normal"},
        {"failed", 0, 0, 0, 7, "Offline"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Leaves one monitor per case, so that its record is at index 0. The previous case's
        // controller has already gone out of scope.
        m_User.GetSpaceMonitors()->ClearAll();
        TRV_SpaceMon* monitor = AddMonitor(m_Dir.Path());
        TRV_SpaceMonCtrl ctrl(&m_Product, &m_User, nullptr);
        ASSERT_EQ(ctrl.InitMonitors(), 1);
        ASSERT_EQ(ctrl.GetRecordCount(), 1u);
        Deliver(&ctrl, 0, c.Result, c.Result ? 100 * kGiB : 0, c.Free, c.ReadOnly);
        EXPECT_EQ(monitor->GetRepStatus(), c.RepStatus);
        EXPECT_STREQ(monitor->GetStatusString(), c.Text);
        EXPECT_EQ(monitor->GetStatus(), c.Result);
        // Back to idle, the record can be scheduled again; the outcome survives in LastResult.
        EXPECT_EQ(ctrl.GetRecord(0)->CheckState, TRV_SPACEMON_CHECK_IDLE);
        EXPECT_EQ(ctrl.GetRecord(0)->LastResult, c.Result);
    }
}

// Three failures in a row disable a monitor with AutoDisable; a success in
// between resets the count.
TEST_F(SpaceMonCtrlTest, AutoDisableAfterConsecutiveFailures)
{
    TRV_SpaceMon* monitor = AddMonitor(m_Dir.Path());
    monitor->SetAutoDisable(1);
    monitor->SetMaxErrorCount(3);
    TRV_SpaceMonCtrl ctrl(&m_Product, &m_User, nullptr);
    ASSERT_EQ(ctrl.InitMonitors(), 1);
    Deliver(&ctrl, 0, 0, 0, 0);
    Deliver(&ctrl, 0, 0, 0, 0);
    EXPECT_EQ(monitor->GetErrorCount(), 2u);
    Deliver(&ctrl, 0, 1, 100 * kGiB, 50 * kGiB);
    // This is the proof of the reset: the end state after the next three failures would look the
    // same if the count had stayed at 2.
    EXPECT_EQ(monitor->GetErrorCount(), 0u);
    for (int i = 0; i < 3; ++i)
        Deliver(&ctrl, 0, 0, 0, 0);
    EXPECT_EQ(monitor->IsEnabled(), 0);
    // Disabling also clears the count, so it reads 0 here and not 3.
    EXPECT_EQ(monitor->GetErrorCount(), 0u);
    EXPECT_EQ(ctrl.GetRecord(0)->Active, 0);
    // An inactive record is never scheduled again.
    EXPECT_EQ(ctrl.UpdateMonitors(kNow + 3600), 1);
    // The last check was at kNow with a frequency of 10, so an active record would have been due
    // long before kNow + 3600. Having nothing to queue is still a success for UpdateMonitors.
    EXPECT_EQ(ctrl.GetInputQueue()->Count(), 0u);
}

// Conditions in each unit; a value exactly at the limit matches neither
// type.
TEST_F(SpaceMonCtrlTest, ConditionsInEachUnitAreStrict)
{
    // The units are powers of two: 25 GiB is 25 * 1024 = 25600 MB. The last row pins this, since
    // in decimal megabytes the free space would be about 26843 and ABOVE 25600 would hold.
    struct Case {
        uint32_t Type;
        uint32_t Value;
        uint32_t Units;
        bool Holds;
    };
    // 25 GiB free of 100 GiB: 25 %, 25 GB, 25600 MB.
    const Case cases[] = {
        {TRV_SPACEMON_COND_BELOW, 30, TRV_SPACEMON_UNIT_PERCENT, true},
        {TRV_SPACEMON_COND_BELOW, 25, TRV_SPACEMON_UNIT_PERCENT, false},
        {TRV_SPACEMON_COND_ABOVE, 25, TRV_SPACEMON_UNIT_PERCENT, false},
        {TRV_SPACEMON_COND_ABOVE, 24, TRV_SPACEMON_UNIT_GB, true},
        {TRV_SPACEMON_COND_BELOW, 25, TRV_SPACEMON_UNIT_GB, false},
        {TRV_SPACEMON_COND_BELOW, 25601, TRV_SPACEMON_UNIT_MB, true},
        {TRV_SPACEMON_COND_ABOVE, 25600, TRV_SPACEMON_UNIT_MB, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Type) + "/" + std::to_string(c.Value) + "/" + std::to_string(c.Units));
        // The monitor is in no list and has no record: CheckMonitorActions works from the figures
        // stored in the monitor itself.
        TRV_SpaceMon monitor;
        monitor.SetTotalDiskSpace(100 * kGiB);
        monitor.SetFreeDiskSpace(25 * kGiB);
        monitor.SetFreeSpacePercent(25.0);
        TRV_SpaceMonAction* action = AddAction(&monitor, c.Type, c.Value, c.Units);
        TRV_SpaceMonCtrl ctrl(&m_Product, &m_User, nullptr);
        EXPECT_EQ(ctrl.CheckMonitorActions(&monitor) == action, c.Holds);
    }
}

// Only the first matching action counts; an earlier one that does not
// hold loses its trigger state, a later one keeps it; unknown units end
// the search.
TEST_F(SpaceMonCtrlTest, FirstMatchingActionWins)
{
    TRV_SpaceMon monitor;
    monitor.SetFreeSpacePercent(5.0);
    TRV_SpaceMonAction* miss = AddAction(&monitor, TRV_SPACEMON_COND_ABOVE, 50, TRV_SPACEMON_UNIT_PERCENT);
    // The trigger state is set by hand so that its clearing can be seen below; 5 % free is not
    // above 50.
    miss->SetTriggered(1);
    miss->SetTriggerCount(4);
    TRV_SpaceMonAction* first = AddAction(&monitor, TRV_SPACEMON_COND_BELOW, 10, TRV_SPACEMON_UNIT_PERCENT);
    TRV_SpaceMonAction* second = AddAction(&monitor, TRV_SPACEMON_COND_BELOW, 20, TRV_SPACEMON_UNIT_PERCENT);
    second->SetTriggered(1);
    second->SetTriggerCount(7);
    TRV_SpaceMonCtrl ctrl(&m_Product, &m_User, nullptr);
    // 5 % is below 10 and also below 20, so both remaining actions match and only their order
    // decides. The search never reaches the second, which is why its count stays 7.
    EXPECT_EQ(ctrl.CheckMonitorActions(&monitor), first);
    EXPECT_EQ(miss->IsTriggered(), 0);
    EXPECT_EQ(miss->GetTriggerCount(), 0u);
    EXPECT_EQ(second->GetTriggerCount(), 7u);

    // The bad unit sits in the first action of the list, so the search ends before the one that
    // still matches, and the result is null.
    miss->SetCondUnits(9);
    ReportCapture capture;
    EXPECT_EQ(ctrl.CheckMonitorActions(&monitor), nullptr);
    EXPECT_TRUE(capture.Contains("TRV_SpaceMonCtrl::CheckMonitorActions: invalid action condition units - 9"));
}

// An action fires when its condition starts to hold and, with a repeat,
// once per period while it keeps holding; without e-mail or command never.
TEST_F(SpaceMonCtrlTest, FiringAndRepeats)
{
    TRV_SpaceMon monitor;
    TRV_SpaceMonCtrl ctrl(&m_Product, &m_User, nullptr);
    TRV_SpaceMonAction* action = AddAction(&monitor, TRV_SPACEMON_COND_BELOW, 10, TRV_SPACEMON_UNIT_PERCENT);
    action->SetRepeatAction(1);
    action->SetRepeatTimeUnits(TRV_SPACEMON_REPEAT_MINUTES);
    action->SetRepeatTimeValue(5);
    // CheckActionRepeat does not test the condition; the monitor has no figures here. The caller
    // passes an action that already matches. Five minutes are 300 seconds, and more than that must
    // have passed: +300 is refused, +301 fires. The period then restarts from the firing, so +400
    // is only 99 seconds into the next one.
    EXPECT_EQ(ctrl.CheckActionRepeat(&monitor, action, kNow), 1);
    EXPECT_EQ(ctrl.CheckActionRepeat(&monitor, action, kNow + 200), 0);
    EXPECT_EQ(ctrl.CheckActionRepeat(&monitor, action, kNow + 300), 0);
    EXPECT_EQ(ctrl.CheckActionRepeat(&monitor, action, kNow + 301), 1);
    EXPECT_EQ(ctrl.CheckActionRepeat(&monitor, action, kNow + 400), 0);
    // The count goes up on each call while the condition holds, not only on the two that fired.
    EXPECT_EQ(action->GetTriggerCount(), 5u);

    action->SetRepeatAction(0);
    EXPECT_EQ(ctrl.CheckActionRepeat(&monitor, action, kNow + 100000), 0);

    TRV_SpaceMonAction* silent = AddAction(&monitor, TRV_SPACEMON_COND_BELOW, 10, TRV_SPACEMON_UNIT_PERCENT);
    silent->SetSendEmail(0);
    EXPECT_EQ(ctrl.CheckActionRepeat(&monitor, silent, kNow), 0);
    // Nothing is sent, yet the action is marked as triggered.
    EXPECT_EQ(silent->IsTriggered(), 1);
}

// A matching action sets the severity text and queues one output task;
// the queued copy carries no analysis task.
TEST_F(SpaceMonCtrlTest, MatchingActionOverridesSeverityAndQueuesOnce)
{
    TRV_SpaceMon* monitor = AddMonitor(m_Dir.Path());
    // 50 % free is Normal by the thresholds, so a status of 5 can only come from this action.
    TRV_SpaceMonAction* action = AddAction(monitor, TRV_SPACEMON_COND_BELOW, 100, TRV_SPACEMON_UNIT_PERCENT);
    action->SetRepStatus(5);
    action->SetRepStatusString("Disk nearly full");
    TRV_SpaceMonCtrl ctrl(&m_Product, &m_User, nullptr);
    ASSERT_EQ(ctrl.InitMonitors(), 1);
    Deliver(&ctrl, 0, 1, 100 * kGiB, 50 * kGiB);
    EXPECT_EQ(monitor->GetRepStatus(), 5u);
    EXPECT_STREQ(monitor->GetStatusString(), "Disk nearly full");
    EXPECT_EQ(ctrl.GetSubmittedCount(), 1u);
    // The condition still holds and no repeat is set, so the second result submits nothing new.
    Deliver(&ctrl, 0, 1, 100 * kGiB, 50 * kGiB);
    EXPECT_EQ(ctrl.GetSubmittedCount(), 1u);
    // No output worker is running, so the submitted task is still in the queue.
    ASSERT_EQ(ctrl.GetOutputQueue()->Count(), 1u);
}

// Scheduling: a new record is due at once, then after its interval; a
// failing check that was slow is retried after 60 seconds; a record the
// full input queue refuses stays idle and is offered again.
TEST_F(SpaceMonCtrlTest, SchedulingAndAFullQueue)
{
    AddMonitor(m_Dir.Path(), 10);
    TRV_SpaceMonCtrl ctrl(&m_Product, &m_User, nullptr);
    ASSERT_EQ(ctrl.InitMonitors(), 1);
    tagTRV_SPACE_MONITOR* record = ctrl.GetRecord(0);
    tagTRV_SPACE_MONITOR* taken = nullptr;

    ASSERT_EQ(ctrl.UpdateMonitors(kNow), 1);
    EXPECT_EQ(record->CheckState, TRV_SPACEMON_CHECK_QUEUED);
    ASSERT_EQ(ctrl.GetInputQueue()->PopItem(&taken, 0), 1);
    // Plays a finished check: without the return to idle the record would still count as queued.
    record->CheckState = TRV_SPACEMON_CHECK_IDLE;
    record->CheckTime = kNow;
    record->LastResult = 1;
    EXPECT_EQ(ctrl.UpdateMonitors(kNow + 9), 1);
    EXPECT_EQ(ctrl.GetInputQueue()->Count(), 0u);
    // The interval is inclusive: due at exactly 10 seconds, not at 9.
    EXPECT_EQ(ctrl.UpdateMonitors(kNow + 10), 1);
    EXPECT_EQ(ctrl.GetInputQueue()->PopItem(&taken, 0), 1);

    // CheckTime is left at kNow, so the retry delay below is measured from there too.
    record->CheckState = TRV_SPACEMON_CHECK_IDLE;
    record->LastResult = 0;
    record->CheckDuration = 1500.0;
    // By its frequency of 10 the record would be due by now; the slow failure holds it back until
    // +60.
    EXPECT_EQ(ctrl.UpdateMonitors(kNow + 59), 1);
    EXPECT_EQ(ctrl.GetInputQueue()->Count(), 0u);
    EXPECT_EQ(ctrl.UpdateMonitors(kNow + 60), 1);
    EXPECT_EQ(ctrl.GetInputQueue()->PopItem(&taken, 0), 1);

    record->CheckState = TRV_SPACEMON_CHECK_IDLE;
    tagTRV_SPACE_MONITOR filler{};
    // Pushing the same record until it is refused fills the queue whatever its capacity.
    while (ctrl.GetInputQueue()->PushItem(&filler)) {
    }
    ReportCapture capture;
    EXPECT_EQ(ctrl.UpdateMonitors(kNow + 1000), 0);
    EXPECT_TRUE(capture.Contains("TRV_SpaceMonCtrl::UpdateMonitors: input queue overflow"));
    EXPECT_EQ(record->CheckState, TRV_SPACEMON_CHECK_IDLE);
    while (ctrl.GetInputQueue()->PopItem(&taken, 0)) {
    }
    // The same instant as the refused attempt: the overflow did not put off the record's due time.
    EXPECT_EQ(ctrl.UpdateMonitors(kNow + 1000), 1);
    EXPECT_EQ(record->CheckState, TRV_SPACEMON_CHECK_QUEUED);
}

// The records hold only enabled monitors; a monitor with a periodic
// analysis gets its saved command, made once.
TEST_F(SpaceMonCtrlTest, RecordsAndAnalysisCommand)
{
    // The path need not exist for a record to be made; only measuring would find that out.
    AddMonitor("/nowhere/a");
    TRV_SpaceMon* off = AddMonitor("/nowhere/b");
    off->SetEnabled(0);
    TRV_SpaceMon* analysed = AddMonitor(m_Dir.Path());
    analysed->SetAnalyzeDiskSpace(1);
    TRV_SpaceMonCtrl ctrl(&m_Product, &m_User, nullptr);
    ReportCapture capture;
    ASSERT_EQ(ctrl.InitMonitors(), 1);
    // Skipping the disabled monitor shifts the indexes: record 1 belongs to the third monitor, so
    // a record is matched by MonitorId and not by list position.
    ASSERT_EQ(ctrl.GetRecordCount(), 2u);
    EXPECT_STREQ(ctrl.GetRecord(0)->Path, "/nowhere/a");
    EXPECT_EQ(ctrl.GetRecord(1)->MonitorId, analysed->GetMonitorId());
    const std::string name = std::string(analysed->GetName()) + " Analysis Command";
    EXPECT_STREQ(analysed->GetAnalyzeCommandName(), name.c_str());
    EXPECT_TRUE(m_User.GetCommandList()->IsCommandExists(name.c_str()));
    EXPECT_TRUE(capture.Contains("Analysis command created"));
    const uint32_t id = analysed->GetAnalyzeCommandId();
    const uint32_t commands = m_User.GetCommandList()->Count();
    // A second InitMonitors must find the saved command through the monitor and leave both its id
    // and the size of the command list alone.
    ASSERT_EQ(ctrl.InitMonitors(), 1);
    EXPECT_EQ(analysed->GetAnalyzeCommandId(), id);
    EXPECT_EQ(m_User.GetCommandList()->Count(), commands);
}

// The input worker measures a real directory and fails on a missing path
// with zero figures.
TEST_F(SpaceMonCtrlTest, InputWorkerMeasures)
{
    TRV_SpaceMonCtrl ctrl(&m_Product, &m_User, nullptr);
    // The worker is never started; MeasureRecord runs directly on the test's thread with records
    // that belong to no controller.
    TRV_SpaceMonInputWorker worker(&ctrl);
    tagTRV_SPACE_MONITOR good{};
    snprintf(good.Path, sizeof(good.Path), "%s", m_Dir.Path().c_str());
    good.CheckState = TRV_SPACEMON_CHECK_QUEUED;
    worker.MeasureRecord(&good);
    EXPECT_EQ(good.CheckState, 1u);
    EXPECT_GT(good.TotalSpace, 0u);
    EXPECT_LE(good.FreeSpace, good.TotalSpace);
    EXPECT_GT(good.CheckTime, 0u);

    tagTRV_SPACE_MONITOR bad{};
    snprintf(bad.Path, sizeof(bad.Path), "%s/missing/dir", m_Dir.Path().c_str());
    bad.CheckState = TRV_SPACEMON_CHECK_QUEUED;
    worker.MeasureRecord(&bad);
    EXPECT_EQ(bad.CheckState, 0u);
    EXPECT_EQ(bad.TotalSpace, 0u);
    // The record started out zeroed, so a zero total alone would prove little; the error code
    // shows that the measurement was tried and failed.
    EXPECT_NE(bad.ErrorCode, 0u);
}

// The controller thread measures the monitors on its worker and sets
// their status; a new monitor added meanwhile is picked up by the change
// stamp.
TEST_F(SpaceMonCtrlTest, RunningControllerChecksMonitors)
{
    TRV_SpaceMon* first = AddMonitor(m_Dir.Path());
    TRV_SpaceMonCtrl ctrl(&m_Product, &m_User, nullptr);
    ASSERT_EQ(ctrl.StartProcess(0, 1, 1), 1);
    // The lock is taken anew for each poll and released in between, because the controller needs
    // it to write the very update time this waits for. Zero means not yet checked.
    auto waitChecked = [&](TRV_SpaceMon* monitor) {
        return test_support::Eventually([&] {
            std::lock_guard<std::mutex> guard(m_User.GetLock());
            return monitor->GetUpdateTime() != 0;
        }, test_support::kEventuallyBoundMs, 50);
    };
    EXPECT_TRUE(waitChecked(first));
    TRV_SpaceMon* second = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_User.GetLock());
        second = AddMonitor("/");
        // Called under the same lock as the add. The test does not call InitMonitors, so the
        // second monitor is checked only if the running controller notices this change.
        m_User.GetSpaceMonitors()->UpdateMonitorsStatus();
    }
    EXPECT_TRUE(waitChecked(second));
    {
        std::lock_guard<std::mutex> guard(m_User.GetLock());
        EXPECT_EQ(first->GetStatus(), 1u);
        EXPECT_GT(first->GetTotalDiskSpace(), 0u);
    }
    EXPECT_EQ(ctrl.StopAll(), 1);
    EXPECT_EQ(ctrl.GetProcessStatus(), 10u);
}

// With no monitors the first start adds one per local disk; with one it
// adds none.
TEST_F(SpaceMonCtrlTest, DefaultMonitorsForLocalDisks)
{
    // The expected names come from the machine's own volumes, so the test also holds where there
    // are several local disks or none.
    TRV_DiskVolumeList volumes;
    ASSERT_EQ(volumes.Update(), 1);
    std::vector<std::string> expected;
    for (auto* node = volumes.GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetType() == TRV_VOLUME_LOCAL)
            expected.push_back(std::string("Disk ") + node->m_Item->GetPath() + " Monitor");
    }
    {
        TRV_SpaceMonCtrl ctrl(&m_Product, &m_User, nullptr);
        ASSERT_EQ(ctrl.StartProcess(1, 1, 1), 1);
        // A second start of a running controller is refused.
        EXPECT_EQ(ctrl.StartProcess(1, 1, 1), 0);
        ctrl.StopAll();
    }
    std::vector<std::string> names;
    for (auto* node = m_User.GetSpaceMonitors()->GetHead(); node; node = node->m_Next)
        names.emplace_back(node->m_Item->GetName());
    // Compares the order as well as the names: monitors are added in the order of the volume list.
    // The controller is stopped and gone by now, so the list is read without the lock.
    EXPECT_EQ(names, expected);

    m_User.GetSpaceMonitors()->ClearAll();
    AddMonitor(m_Dir.Path());
    TRV_SpaceMonCtrl again(&m_Product, &m_User, nullptr);
    ASSERT_EQ(again.StartProcess(1, 1, 1), 1);
    again.StopAll();
    EXPECT_EQ(m_User.GetSpaceMonitors()->Count(), 1u);
}
