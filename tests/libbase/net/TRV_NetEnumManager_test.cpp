/*
 * Drives TRV_NetEnumManager by hand, with no network search started. One test moves the status,
 * counters, status text and log and then clears them; the other fills the server list and looks
 * servers up by host name. Both finish with ClearAll, which the manager refuses while its status
 * is running, so the status has to be moved on first.
 */
#include <gtest/gtest.h>

#include "net/TRV_NetEnumManager.h"

namespace {

// The tests pass the result straight to AddServer and do not delete it; the manager's list holds
// the pointer from then on.
TRV_NetEnumServer* NewServer(const char* host)
{
    auto* server = new TRV_NetEnumServer();
    server->SetHostName(host);
    server->SetComment("NAS");
    return server;
}

}  // namespace

TEST(TRV_NetEnumManager, StateAndCounters)
{
    TRV_NetEnumManager manager(1, 5);
    ASSERT_TRUE(manager.IsObjectValid());
    EXPECT_EQ(manager.GetDiskSpaceError(), 1u);
    EXPECT_EQ(manager.GetDiskSpaceWarning(), 5u);
    EXPECT_EQ(manager.GetProcessStatus(), TRV_STATUS_IDLE);
    EXPECT_FALSE(manager.IsRunning());
    manager.SetProcessStatus(TRV_STATUS_RUNNING);
    EXPECT_TRUE(manager.IsRunning());
    EXPECT_FALSE(manager.ClearAll());  // not while running
    // Leaving the running state is what lets the ClearAll further down succeed.
    manager.SetProcessStatus(TRV_STATUS_CANCELED);
    manager.AddNetwork();
    manager.AddNetwork();
    EXPECT_EQ(manager.GetTotalNetworks(), 2u);
    manager.SetTotalShares(7);
    manager.SetProgress(50);
    manager.SetProcessMode(2);
    manager.SetErrorReportLevel(5);
    EXPECT_EQ(manager.GetErrorReportLevel(), 5u);
    ASSERT_TRUE(manager.SetStatusString("Searching Network Shares ..."));
    char status[64];
    ASSERT_TRUE(manager.GetStatusString(status, sizeof(status)));
    EXPECT_STREQ(status, "Searching Network Shares ...");
    manager.GetNetEnumLog()->AddMessage(3, "x", "y");

    ASSERT_TRUE(manager.ClearAll());
    EXPECT_EQ(manager.GetTotalNetworks(), 0u);
    EXPECT_EQ(manager.GetTotalShares(), 0u);
    EXPECT_EQ(manager.GetProgress(), 0u);
    EXPECT_EQ(manager.GetNetEnumLog()->Count(), 0u);
    manager.GetStatusString(status, sizeof(status));
    EXPECT_STREQ(status, "");
}

TEST(TRV_NetEnumManager, ServersAreFoundByExactHostName)
{
    TRV_NetEnumManager manager(1, 5);
    ASSERT_TRUE(manager.AddServer(NewServer("nas01")));
    ASSERT_TRUE(manager.AddServer(NewServer("Files")));
    EXPECT_FALSE(manager.AddServer(nullptr));
    // A stack object will do because the add is refused; an accepted one would leave the list with
    // a pointer to a dead object.
    TRV_NetEnumServer nameless;
    EXPECT_FALSE(manager.AddServer(&nameless));
    EXPECT_EQ(manager.GetServerCount(), 2u);
    TRV_NetEnumServer* server = nullptr;
    ASSERT_TRUE(manager.GetServer("Files", &server));
    EXPECT_STREQ(server->GetComment(), "NAS");
    EXPECT_FALSE(manager.GetServer("files", &server));
    server->SetSelected(1);
    EXPECT_EQ(server->IsSelected(), 1);
    ASSERT_TRUE(manager.ClearAll());
    EXPECT_EQ(manager.GetServerCount(), 0u);
}
