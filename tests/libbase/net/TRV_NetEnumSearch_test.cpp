// The network search against a Samba server of its own on 127.0.0.1.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "net/TRV_NetEnumManager.h"
#include "support/Eventually.h"
#include "support/SmbdTestServer.h"

namespace {

// Fixture for the searches that need a real share server. One smbd serves the whole suite, so a
// test must leave it running and unheld for the next one. Where smbd is not installed the tests
// are skipped, not failed.
class NetEnumSearch : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_Smbd = new SmbdTestServer(); }
    static void TearDownTestSuite()
    {
        delete s_Smbd;
        s_Smbd = nullptr;
    }
    void SetUp() override
    {
        // Checked before Ready, since a server that could not be started for lack of the program
        // would otherwise fail each test. A skip in SetUp keeps the test body from running.
        if (!SmbdTestServer::Installed())
            GTEST_SKIP() << "smbd is not installed";
        ASSERT_TRUE(s_Smbd->Ready()) << s_Smbd->Why();
    }
    // The bound covers a few of the search's own request time-outs.
    static bool Finished(TRV_NetEnumManager* manager)
    {
        // Any status other than running ends the wait, a canceled search included, so a test that
        // needs a completed one checks for that itself.
        return test_support::Eventually([&] { return manager->GetProcessStatus() != TRV_STATUS_RUNNING; }, 60000);
    }
    static SmbdTestServer* s_Smbd;
};

SmbdTestServer* NetEnumSearch::s_Smbd = nullptr;

// Looks for the exact share name and gives null when there is none. The share still belongs to the
// server's list, so the pointer is good only as long as the manager that holds the server.
const TRV_NetEnumShare* FindShare(TRV_NetEnumServer* server, const char* name)
{
    for (auto* node = server->GetShareList()->GetHead(); node; node = node->m_Next) {
        if (strcmp(node->m_Item->GetShareName(), name) == 0)
            return node->m_Item;
    }
    return nullptr;
}

// The search's messages, one a line, for a failure's text.
std::string LogText(TRV_NetEnumManager* manager)
{
    std::string text;
    for (auto* node = manager->GetNetEnumLog()->GetHead(); node; node = node->m_Next)
        text += std::string("\n  ") + node->m_Item->Resource + ": " + node->m_Item->Message;
    return text;
}

}  // namespace

TEST_F(NetEnumSearch, ListsTheSharesOfAHostByMode)
{
    // The modes choose by kind of share: 0 lists the ordinary ones, 1 those hidden by a trailing
    // dollar sign, 2 both. With mode 1, for example, backup$ is found while public and docs are
    // not.
    struct Case {
        uint32_t mode;
        bool publicShare, docs, backup;
    } cases[] = {{0, true, true, false}, {1, false, false, true}, {2, true, true, true}};
    for (const Case& c : cases) {
        TRV_NetEnumManager manager(1, 5);
        // EnumShares only queues the host; the search itself begins with StartProcess.
        ASSERT_TRUE(manager.EnumShares(s_Smbd->Host().c_str()));
        ASSERT_TRUE(manager.StartProcess(c.mode, 1, "Searching Network Shares ..."));
        ASSERT_TRUE(Finished(&manager)) << LogText(&manager);
        // The search is stopped before its results are read. Stopping one that has already ended
        // must not turn completed into canceled, which the next line checks.
        manager.StopAll();
        EXPECT_EQ(manager.GetProcessStatus(), TRV_STATUS_COMPLETED) << c.mode;
        EXPECT_EQ(manager.GetProgress(), 100u);
        TRV_NetEnumServer* server = nullptr;
        ASSERT_TRUE(manager.GetServer(s_Smbd->Host().c_str(), &server));
        EXPECT_EQ(FindShare(server, "public") != nullptr, c.publicShare) << c.mode << LogText(&manager);
        EXPECT_EQ(FindShare(server, "docs") != nullptr, c.docs) << c.mode;
        EXPECT_EQ(FindShare(server, "backup$") != nullptr, c.backup) << c.mode;
        // The IPC$ share is left out in each mode, even where hidden shares are asked for.
        EXPECT_EQ(FindShare(server, "IPC$"), nullptr);
    }
}

// A file server slow to answer (smbd held for 6 s, longer than the 5 s the
// search once gave each request) is waited for, not logged as unreachable.
TEST_F(NetEnumSearch, AServerSlowToAnswerIsWaitedFor)
{
    TRV_NetEnumManager manager(1, 5);
    ASSERT_TRUE(manager.EnumShares(s_Smbd->Host().c_str()));
    {
        // The server is held until the closing brace. The search starts inside this block, so its
        // first requests meet a server that does not answer for six seconds.
        SmbdTestServer::Held held(s_Smbd);
        ASSERT_TRUE(manager.StartProcess(0, 1, "Searching Network Shares ..."));
        std::this_thread::sleep_for(std::chrono::seconds(6));  // the server's slowness, not a wait
    }
    ASSERT_TRUE(Finished(&manager)) << LogText(&manager);
    manager.StopAll();
    // Finding the shares is not enough: a search that logged a time-out and then tried again would
    // also find them, but would leave an error here.
    EXPECT_EQ(manager.GetNetEnumLog()->GetErrorCount(), 0u) << LogText(&manager);
    TRV_NetEnumServer* server = nullptr;
    ASSERT_TRUE(manager.GetServer(s_Smbd->Host().c_str(), &server));
    EXPECT_NE(FindShare(server, "public"), nullptr);
    EXPECT_NE(FindShare(server, "docs"), nullptr);
}

TEST_F(NetEnumSearch, SharesCarryAccessSpaceAndComment)
{
    TRV_NetEnumManager manager(1, 5);
    ASSERT_TRUE(manager.EnumShares(s_Smbd->Host().c_str()));
    ASSERT_TRUE(manager.StartProcess(0, 2, "Searching Network Shares ..."));
    ASSERT_TRUE(Finished(&manager));
    manager.StopAll();
    TRV_NetEnumServer* server = nullptr;
    ASSERT_TRUE(manager.GetServer(s_Smbd->Host().c_str(), &server));
    const TRV_NetEnumShare* docs = FindShare(server, "docs");
    const TRV_NetEnumShare* pub = FindShare(server, "public");
    // Both pointers are checked before any use, and the log is printed when a share is missing.
    ASSERT_TRUE(docs && pub) << LogText(&manager);
    EXPECT_STREQ(docs->GetComment(), "Documents");
    EXPECT_EQ(std::string(pub->GetPath()), "//" + s_Smbd->Host() + "/public");
    EXPECT_TRUE(pub->IsAccessible());
    EXPECT_FALSE(pub->IsReadOnly());
    EXPECT_GT(pub->GetTotalDiskSpace(), 0u);
    EXPECT_TRUE(docs->IsAccessible());
    EXPECT_EQ(manager.GetTotalShares(), 2u);
    // The space is that of the file system under the shares, in bytes; the
    // read-only share says so; the server's sums count that one file system
    // once.
    struct statvfs local {};
    // The test asks the local file system directly, as the shares' directory is on this same
    // machine.
    ASSERT_EQ(statvfs(s_Smbd->Dir().c_str(), &local), 0);
    // Blocks are counted in units of f_frsize: 1000 blocks of 4096 bytes make 4096000. The cast
    // makes the product 64 bits wide on any platform.
    EXPECT_EQ(pub->GetTotalDiskSpace(), static_cast<uint64_t>(local.f_blocks) * local.f_frsize);
    EXPECT_EQ(docs->GetTotalDiskSpace(), pub->GetTotalDiskSpace());
    EXPECT_TRUE(docs->IsReadOnly());
    EXPECT_EQ(server->GetTotalDiskSpace(1), pub->GetTotalDiskSpace());
    EXPECT_EQ(server->GetTotalDiskSpace(0), pub->GetTotalDiskSpace());

    TRV_List<TRV_NetEnumShare*> all;
    manager.SelectAllShares(1);
    ASSERT_TRUE(manager.FillShareList(&all));
    EXPECT_EQ(all.Count(), 2u);
    // SelectAllShares(1) marked both shares before the list was filled, so the two counts agree.
    EXPECT_EQ(manager.GetSelectedShares(), 2u);
    char counters[260];
    ASSERT_TRUE(manager.BuildStatusStringEx(counters, sizeof(counters)));
    EXPECT_STREQ(counters, "Servers: 1, Shares: 2, Errors: 0");
    EXPECT_EQ(manager.GetRepStatus(), 1u);
}

TEST_F(NetEnumSearch, AHostThatDoesNotAnswerIsLoggedAndTheSearchStillEnds)
{
    TRV_NetEnumManager manager(1, 5);
    // Names that cannot be a host are refused when queued. They leave no entry, which is why the
    // server count below is 2 and not 4.
    EXPECT_FALSE(manager.EnumShares("bad host/name"));
    EXPECT_FALSE(manager.EnumShares(""));
    // A loopback port nothing listens on, held for the test: a port only
    // found free may meanwhile be another test's server (under a parallel
    // run, another share server's, which then answers for it).
    const HeldLoopbackPort down;
    // The port is part of the host name. The whole text is the server's key, and DeleteServer
    // below has to be given the same text.
    std::string silent = "127.0.0.1:" + std::to_string(down.Port());
    ASSERT_TRUE(manager.EnumShares(silent.c_str()));
    ASSERT_TRUE(manager.EnumShares(s_Smbd->Host().c_str()));
    ASSERT_TRUE(manager.StartProcess(0, 2, "Searching Network Shares ..."));
    ASSERT_TRUE(Finished(&manager));
    manager.StopAll();
    EXPECT_EQ(manager.GetProcessStatus(), TRV_STATUS_COMPLETED);
    EXPECT_GE(manager.GetNetEnumLog()->GetErrorCount(), 1u);
    // Compare the 1 in the test above, where nothing was logged: errors raise this status while
    // the process status still says completed.
    EXPECT_EQ(manager.GetRepStatus(), 4u);
    // The silent host keeps an entry of its own, with no shares in it.
    EXPECT_EQ(manager.GetServerCount(), 2u);
    ASSERT_TRUE(manager.SortServers(3));  // most shares first
    TRV_NetEnumServer* first = nullptr;
    // The silent host was queued first, so finding the answering one at the head shows that the
    // sort took effect.
    ASSERT_TRUE(manager.GetServerList()->GetHeadItem(&first));
    EXPECT_EQ(std::string(first->GetHostName()), s_Smbd->Host());
    ASSERT_TRUE(manager.DeleteServer(silent.c_str()));
    EXPECT_EQ(manager.GetServerCount(), 1u);
    ASSERT_TRUE(manager.ClearAll());
    EXPECT_EQ(manager.GetServerCount(), 0u);
}

TEST(NetEnumSearchNoHost, NothingQueuedCompletesAtOnceAndStopCancels)
{
    TRV_NetEnumManager manager(1, 5);
    ASSERT_TRUE(manager.StartProcess(0, 0, "Searching Network Shares ..."));
    // There is no wait here: with an empty queue the status is already completed when StartProcess
    // returns.
    EXPECT_EQ(manager.GetProcessStatus(), TRV_STATUS_COMPLETED);
    manager.StopAll();
    EXPECT_EQ(manager.GetProcessStatus(), TRV_STATUS_COMPLETED);
    // Modes run from 0 to 2, so 3 is refused.
    EXPECT_FALSE(manager.StartProcess(3, 1, "x"));
}

TEST_F(NetEnumSearch, AHostNamedByItsNameAnswersToo)
{
    TRV_NetEnumManager manager(1, 5);
    // The server is listed under the name as it was given, not under the address it resolves to,
    // so the lookup below uses this same text.
    const std::string byName = "localhost:" + std::to_string(s_Smbd->Port());
    ASSERT_TRUE(manager.EnumShares(byName.c_str()));
    ASSERT_TRUE(manager.StartProcess(0, 1, "Searching Network Shares ..."));
    ASSERT_TRUE(Finished(&manager));
    manager.StopAll();
    TRV_NetEnumServer* server = nullptr;
    ASSERT_TRUE(manager.GetServer(byName.c_str(), &server));
    EXPECT_NE(FindShare(server, "public"), nullptr);
}

TEST(NetEnumSearchNoHost, ServerSearchEndsWithoutABrowseList)
{
    TRV_NetEnumManager manager(1, 5);
    ASSERT_TRUE(manager.EnumServers());
    ASSERT_TRUE(manager.StartProcess(0, 1, "Searching Servers and NAS Storage Devices ..."));
    // What the search finds depends on the network the test runs in, so only its end is checked,
    // not the number of servers.
    ASSERT_TRUE(test_support::Eventually([&] { return manager.GetProcessStatus() != TRV_STATUS_RUNNING; }));
    manager.StopAll();
    EXPECT_EQ(manager.GetProcessStatus(), TRV_STATUS_COMPLETED);
}
