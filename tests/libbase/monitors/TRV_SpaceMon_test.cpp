/*
 * Tests a single space monitor with its settings, its last reading and the actions it owns.
 * MakeMonitor supplies a filled monitor, which the tests send through configuration objects or
 * SetContent and compare with the result. As with the actions, a flag of 1 on Serialize and
 * Deserialize includes run-time data and 0 leaves it out; the monitor applies the flag to its
 * actions too. The remaining tests cover error counting, refused input and the debug output.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "monitors/TRV_SpaceMon.h"
#include "support/ReportCapture.h"

namespace {

// Sets each of the 23 stored fields to something other than its default, so that a field forgotten
// in a copy or a round trip cannot pass unnoticed. A new field should get a value here as well.
std::unique_ptr<TRV_SpaceMon> MakeMonitor()
{
    auto monitor = std::make_unique<TRV_SpaceMon>();
    monitor->SetMonitorId(2);
    monitor->SetEnabled(0);
    monitor->SetName("Data disk");
    monitor->SetPath("/srv/data");
    monitor->SetFrequency(300);
    monitor->SetAutoDisable(1);
    monitor->SetMaxErrorCount(4);
    monitor->SetStatus(1);
    monitor->SetRepStatus(4);
    monitor->SetStatusString("Low on space");
    monitor->SetUpdateTime(1000);
    monitor->SetTotalDiskSpace(1ull << 40);
    monitor->SetFreeDiskSpace(1ull << 30);
    // 2^30 of 2^40 bytes is 1/1024, or 0.09765625 percent. The number is exact in binary, so it
    // can go to text and back without a rounding difference.
    monitor->SetFreeSpacePercent(0.09765625);
    monitor->SetErrorCount(3);
    monitor->SetReadOnly(1);
    monitor->SetAnalyzeDiskSpace(1);
    monitor->SetAnalyzeFrequency(12);
    monitor->SetAnalyzeDeltaThreshold(256);
    monitor->SetAnalyzeCommandId(44);
    monitor->SetAnalyzeCommandName("Analyze data");
    monitor->SetAnalyzeReportLabel("weekly");
    monitor->SetLastAnalyzeTime(2000);
    auto* action = new TRV_SpaceMonAction();
    action->SetCondValue(5);
    // One trigger marks the first action with run-time data, which the tests below look for or
    // expect to be gone.
    action->AddTrigger();
    monitor->AddAction(action);
    monitor->AddAction(new TRV_SpaceMonAction());
    return monitor;
}

}  // namespace

TEST(TRV_SpaceMon, DefaultsAndKeys)
{
    TRV_SpaceMon monitor;
    TRV_ConfigObj object;
    ASSERT_TRUE(monitor.Serialize(&object, 1));
    const struct {
        const char* Key;
        const char* Value;
    } keys[] = {
        {"MonitorId", "0"},          {"Enabled", "1"},           {"Name", ""},
        {"Path", ""},                {"Frequency", "60"},        {"AutoDisable", "0"},
        {"MaxErrorCount", "10"},     {"ReadOnly", "0"},          {"AnalyzeDiskSpace", "0"},
        {"AnalyzeFrequency", "24"},  {"AnalyzeDeltaThreshold", "1024"}, {"AnalyzeCommandId", "4294967295"},
        {"AnalyzeCommandName", ""},  {"AnalyzeReportLabel", ""}, {"LastAnalyzeTime", "0"},
        {"Status", "10"},            {"RepStatus", "0"},         {"StatusString", ""},
        {"UpdateTime", "0"},         {"TotalDiskSpace", "0"},    {"FreeDiskSpace", "0"},
        {"FreeSpacePercent", "0"},   {"ErrorCount", "0"},
    };
    for (const auto& k : keys) {
        ASSERT_NE(object.GetField(k.Key), nullptr) << k.Key;
        EXPECT_STREQ(object.GetField(k.Key), k.Value) << k.Key;
    }
    ASSERT_NE(object.GetConfigObj("Actions"), nullptr);
    // The Actions object counts as a field too, hence 23 keys plus one.
    EXPECT_EQ(object.GetFieldCount(), sizeof(keys) / sizeof(keys[0]) + 1);
}

TEST(TRV_SpaceMon, RoundTripWithRunTimeData)
{
    auto monitor = MakeMonitor();
    TRV_ConfigObj object;
    ASSERT_TRUE(monitor->Serialize(&object, 1));
    TRV_SpaceMon copy;
    ASSERT_TRUE(copy.Deserialize(&object, 1));
    TRV_ConfigObj again;
    ASSERT_TRUE(copy.Serialize(&again, 1));
    // Writing the copy out again and comparing the two objects covers all stored fields at once;
    // the checks after it help to narrow down a failure.
    EXPECT_TRUE(object.Compare(&again));
    EXPECT_EQ(copy.GetActionCount(), 2u);
    TRV_SpaceMonAction* action = nullptr;
    ASSERT_TRUE(copy.GetAction(0, &action));
    EXPECT_EQ(action->GetCondValue(), 5u);
    EXPECT_EQ(action->GetTriggerCount(), 1u);
    EXPECT_DOUBLE_EQ(copy.GetFreeSpacePercent(), 0.09765625);
}

TEST(TRV_SpaceMon, SettingsOnlyLeaveTheReadingAlone)
{
    auto monitor = MakeMonitor();
    TRV_ConfigObj object;
    ASSERT_TRUE(monitor->Serialize(&object, 0));
    // With 0 the reading is not written at all, so its absence can be told from a value of zero.
    EXPECT_EQ(object.GetField("Status"), nullptr);
    TRV_SpaceMon copy;
    // These stand for a reading the target already has; taking over settings must not reset them.
    copy.SetStatus(0);
    copy.SetErrorCount(9);
    ASSERT_TRUE(copy.Deserialize(&object, 0));
    EXPECT_STREQ(copy.GetPath(), "/srv/data");
    EXPECT_EQ(copy.GetStatus(), 0u);
    EXPECT_EQ(copy.GetErrorCount(), 9u);
    TRV_SpaceMonAction* action = nullptr;
    ASSERT_TRUE(copy.GetAction(0, &action));
    // The source action had one trigger. The 0 shows that the flag is passed on to the actions.
    EXPECT_EQ(action->GetTriggerCount(), 0u);
}

TEST(TRV_SpaceMon, ActionsAndErrors)
{
    TRV_SpaceMon monitor;
    monitor.SetErrorCount(4);
    monitor.SetMaxErrorCount(5);
    // 4 + 1 reaches the maximum of 5: the error is still counted and the limit itself does not
    // move.
    monitor.AddError();
    EXPECT_EQ(monitor.GetErrorCount(), 5u);
    EXPECT_EQ(monitor.GetMaxErrorCount(), 5u);

    EXPECT_FALSE(monitor.AddAction(nullptr));
    auto* a = new TRV_SpaceMonAction();
    auto* b = new TRV_SpaceMonAction();
    ASSERT_TRUE(monitor.AddAction(a));
    ASSERT_TRUE(monitor.AddAction(b));
    // Ids start at 0 in the order of adding, so the second action gets 1.
    EXPECT_EQ(b->GetActionId(), 1u);
    EXPECT_TRUE(monitor.DeleteAction(0));
    // The other action keeps its id 1, so nothing answers to 0 any more.
    EXPECT_FALSE(monitor.DeleteAction(0));
    EXPECT_EQ(monitor.GetActionCount(), 1u);
    EXPECT_TRUE(monitor.DeleteAllActions());
    EXPECT_EQ(monitor.GetActionCount(), 0u);
}

TEST(TRV_SpaceMon, SetContentCopiesEverything)
{
    auto monitor = MakeMonitor();
    TRV_SpaceMon copy;
    // Three actions against the source's two: if SetContent added to them or replaced them one by
    // one, some would be left over and the count would not be 2.
    copy.AddAction(new TRV_SpaceMonAction());
    copy.AddAction(new TRV_SpaceMonAction());
    copy.AddAction(new TRV_SpaceMonAction());
    ASSERT_TRUE(copy.SetContent(monitor.get()));
    EXPECT_EQ(copy.GetActionCount(), 2u);
    EXPECT_EQ(copy.GetMonitorId(), 2u);
    EXPECT_EQ(copy.GetFreeDiskSpace(), 1ull << 30);
    // The copy owns its own actions.
    monitor.reset();
    TRV_SpaceMonAction* action = nullptr;
    // The source and its actions are destroyed by now, so a copy that shared their pointers would
    // read freed memory here.
    ASSERT_TRUE(copy.GetAction(0, &action));
    EXPECT_EQ(action->GetCondValue(), 5u);
}

TEST(TRV_SpaceMon, TooLongPathIsRefused)
{
    ReportCapture capture;
    TRV_SpaceMon monitor;
    monitor.SetPath("/old");
    std::string path = "/" + std::string(5000, 'a');
    EXPECT_FALSE(monitor.SetPath(path.c_str()));
    // A refused path leaves the field empty. Neither the old path nor a cut one stays, either of
    // which would name a folder the caller did not ask for.
    EXPECT_STREQ(monitor.GetPath(), "");
    EXPECT_TRUE(capture.Contains("TRV_SpaceMon::SetPath: path too long, refused (ERR:100114)"));
}

TEST(TRV_SpaceMon, BadNumbersLeaveTheirFields)
{
    auto monitor = MakeMonitor();
    ReportCapture capture;
    TRV_ConfigObj object;
    // Holds just a name and one action with a bad id, so most settings are absent and their
    // absence must not fail the read.
    object.AddField("Name", "Changed", 0);
    object.AddConfigObj("Actions")->AddConfigObj("0")->AddField("ActionId", "x", 0);
    // "x" is not a number: the field is left; the action still reads.
    EXPECT_TRUE(monitor->Deserialize(&object, 0));
    EXPECT_STREQ(monitor->GetName(), "Changed");
    // The single action from the object takes the place of the two that MakeMonitor added.
    EXPECT_EQ(monitor->GetActionCount(), 1u);
}

TEST(TRV_SpaceMon, ShowReportsAtDebugLevel)
{
    ReportCapture capture;
    // The report level is shared by the whole program, so it is saved here and put back after
    // Show; otherwise later tests would run at debug level.
    uint32_t previous = TRV_GetReportLevel();
    TRV_SetReportLevel(TRV_LEVEL_DEBUG);
    TRV_SpaceMon monitor;
    monitor.SetName("Root");
    monitor.SetPath("/");
    monitor.Show();
    TRV_SetReportLevel(previous);
    // A monitor without a reading has the idle status 10, and its sizes appear as dashes instead
    // of zero bytes.
    EXPECT_TRUE(capture.Contains("TRV_SpaceMon::Show: 0 Root (/) - enabled 1, every 60 s, status 10, severity 0, "
                                 "total --, free --, 0 action(s), 0 error(s)"));
}
