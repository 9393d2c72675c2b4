/*
 * Covers the list that holds the space monitors: lookup by name, path and id, the status text for
 * display, and the exchange with configuration objects. AddMonitor hands out the ids, and they
 * stay with their monitors through deletes, edits and a round trip. Adding or editing from an
 * object takes over settings, while the readings belong to the monitor in the list.
 */
#include <gtest/gtest.h>

#include "configobj/TRV_ConfigObj.h"
#include "monitors/TRV_SpaceMonList.h"
#include "support/ReportCapture.h"

namespace {

// The pointer is meant to be handed to AddMonitor at once; the tests do not delete it themselves.
TRV_SpaceMon* NewMonitor(const char* name, const char* path, int32_t enabled = 1)
{
    auto* monitor = new TRV_SpaceMon();
    monitor->SetName(name);
    monitor->SetPath(path);
    monitor->SetEnabled(enabled);
    return monitor;
}

}  // namespace

TEST(TRV_SpaceMonList, LookupsAndCounters)
{
    TRV_SpaceMonList list;
    ASSERT_TRUE(list.IsObjectValid());
    ASSERT_TRUE(list.AddMonitor(NewMonitor("Root", "/", 0)));
    ASSERT_TRUE(list.AddMonitor(NewMonitor("Data", "/srv/Data")));
    EXPECT_TRUE(list.IsPathMonitored("/"));
    EXPECT_TRUE(list.IsPathMonitored("/srv/Data"));
    // Paths and names are compared with case, so "/srv/data" is a different folder from
    // "/srv/Data".
    EXPECT_FALSE(list.IsPathMonitored("/srv/data"));
    EXPECT_TRUE(list.IsMonitorExists("Data"));
    EXPECT_FALSE(list.IsMonitorExists("data"));
    TRV_SpaceMon* monitor = nullptr;
    ASSERT_TRUE(list.GetMonitor(1, &monitor));
    EXPECT_STREQ(monitor->GetName(), "Data");
    EXPECT_EQ(monitor->GetMonitorId(), 1u);
    // Root was added with enabled 0, so Data alone counts as active.
    EXPECT_EQ(list.GetActiveMonitorCount(), 1u);

    EXPECT_EQ(list.GetMonitorsStatus(), 0u);
    list.UpdateMonitorsStatus();
    list.UpdateMonitorsStatus();
    // Each update adds one to the number, so two calls bring it from 0 to 2; SetMonitorsStatus
    // then replaces it outright.
    EXPECT_EQ(list.GetMonitorsStatus(), 2u);
    list.SetMonitorsStatus(10);
    EXPECT_EQ(list.GetMonitorsStatus(), 10u);

    // The Ready event works as the list's lock.
    EXPECT_EQ(list.GetReady()->Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
    // The wait before this one took the event, so a second wait with no time to spare must time
    // out. Set gives it back; without that the next waiter would block.
    EXPECT_EQ(list.GetReady()->Wait(0), TRV_WAIT_TIMEOUT);
    EXPECT_TRUE(list.GetReady()->Set());

    EXPECT_TRUE(list.DeleteMonitor(0));
    // Data keeps id 1 and does not move down to 0, so the repeated delete finds nothing.
    EXPECT_FALSE(list.DeleteMonitor(0));
    EXPECT_EQ(list.Count(), 1u);
}

TEST(TRV_SpaceMonList, StatusListShowsDashesWithoutAReading)
{
    TRV_SpaceMonList list;
    TRV_SpaceMon* ok = NewMonitor("Ok", "/a");
    ok->SetStatus(1);
    ok->SetTotalDiskSpace(2048);
    ok->SetFreeDiskSpace(1024);
    ok->SetFreeSpacePercent(50);
    TRV_SpaceMon* failed = NewMonitor("Failed", "/b");
    failed->SetStatus(0);
    // A total is present although status 0 marks the reading as failed: the dashes must come from
    // the status, not from a missing number.
    failed->SetTotalDiskSpace(2048);
    list.AddMonitor(ok);
    list.AddMonitor(failed);
    list.UpdateMonitorsStatus();
    TRV_ConfigObj status;
    ASSERT_TRUE(list.BuildStatusList(&status));
    EXPECT_STREQ(status.GetField("MonitorsStatus"), "1");
    const TRV_ConfigObj* first = status.GetConfigObj("0");
    const TRV_ConfigObj* second = status.GetConfigObj("1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // 2048 bytes divided by 1024 make 2.00 KB.
    EXPECT_STREQ(first->GetField("TotalDiskSpaceText"), "2.00 KB");
    EXPECT_STREQ(first->GetField("FreeDiskSpaceText"), "1.00 KB");
    EXPECT_STREQ(first->GetField("FreeSpacePercentText"), "50.00%");
    // Id, Total and Free repeat values under shorter keys, the sizes as plain byte numbers beside
    // the formatted texts.
    EXPECT_STREQ(first->GetField("Id"), first->GetField("MonitorId"));
    EXPECT_STREQ(first->GetField("Total"), "2048");
    EXPECT_STREQ(first->GetField("Free"), "1024");
    EXPECT_STREQ(second->GetField("TotalDiskSpaceText"), "--");
    EXPECT_STREQ(second->GetField("FreeDiskSpaceText"), "--");
    EXPECT_STREQ(second->GetField("FreeSpacePercentText"), "--");
    EXPECT_STREQ(second->GetField("Path"), "/b");
}

TEST(TRV_SpaceMonList, AddAndSetFromObjects)
{
    TRV_SpaceMonList list;
    TRV_SpaceMon model;
    model.SetName("Home");
    model.SetPath("/home");
    model.SetStatus(1);
    TRV_ConfigObj object;
    // Written with 1, so the object does hold Status 1 and the add has to ignore it.
    ASSERT_TRUE(model.Serialize(&object, 1));
    // Starts at a value the list would not give here, so the 0 below proves that the id was
    // written.
    uint32_t id = 99;
    ASSERT_TRUE(list.AddMonitor(&object, &id));
    EXPECT_EQ(id, 0u);
    TRV_SpaceMon* monitor = nullptr;
    ASSERT_TRUE(list.GetMonitor("Home", &monitor));
    // Added from settings only: the reading is not taken over.
    EXPECT_EQ(monitor->GetStatus(), TRV_STATUS_IDLE);

    monitor->SetStatus(1);
    monitor->SetFreeDiskSpace(77);
    TRV_SpaceMon edited;
    edited.SetName("Homes");
    edited.SetPath("/home2");
    // The id inside the edited object must lose against the one passed to SetMonitor: the monitor
    // stays 0 and does not become 40.
    edited.SetMonitorId(40);
    edited.AddAction(new TRV_SpaceMonAction());
    TRV_ConfigObj change;
    ASSERT_TRUE(edited.Serialize(&change, 0));
    ASSERT_TRUE(list.SetMonitor(0, &change));
    // Looked up anew by its changed name, which also shows that the rename reached the list.
    ASSERT_TRUE(list.GetMonitor("Homes", &monitor));
    EXPECT_EQ(monitor->GetMonitorId(), 0u);
    EXPECT_STREQ(monitor->GetPath(), "/home2");
    // The free space set before the edit survives, because SetMonitor changes the settings and
    // leaves the reading.
    EXPECT_EQ(monitor->GetFreeDiskSpace(), 77u);
    EXPECT_EQ(monitor->GetActionCount(), 1u);
    EXPECT_FALSE(list.SetMonitor(5, &change));
}

TEST(TRV_SpaceMonList, RoundTrip)
{
    TRV_SpaceMonList list;
    list.AddMonitor(NewMonitor("A", "/a"));
    list.AddMonitor(NewMonitor("B", "/b"));
    list.AddMonitor(NewMonitor("C", "/c"));
    // Removing B leaves the ids 0 and 2, a gap that the round trip has to keep.
    list.DeleteMonitor(1);
    TRV_ConfigObj object("SpaceMonitors", nullptr);
    ASSERT_TRUE(list.Serialize(&object, 1));
    TRV_SpaceMonList copy;
    // Deserialize replaces the contents: were Old kept, the count below would be 3.
    copy.AddMonitor(NewMonitor("Old", "/old"));
    ASSERT_TRUE(copy.Deserialize(&object, 1));
    ASSERT_EQ(copy.Count(), 2u);
    TRV_SpaceMon* monitor = nullptr;
    ASSERT_TRUE(copy.GetMonitor(2, &monitor));
    EXPECT_STREQ(monitor->GetPath(), "/c");
    TRV_SpaceMon* added = NewMonitor("D", "/d");
    ASSERT_TRUE(copy.AddMonitor(added));
    // The next id follows the highest one loaded: 2 + 1 = 3. Taking the count of 2 instead would
    // give D the id that C already has.
    EXPECT_EQ(added->GetMonitorId(), 3u);
    EXPECT_TRUE(copy.ClearAll());
    EXPECT_EQ(copy.Count(), 0u);
}
