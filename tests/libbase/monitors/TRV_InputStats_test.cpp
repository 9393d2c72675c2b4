#include <gtest/gtest.h>

#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "digest/TRV_SigSha1.h"
#include "monitors/TRV_InputStats.h"

namespace {

struct Inputs {
    TRV_List<uint32_t> List;
    explicit Inputs(std::initializer_list<const char*> paths)
    {
        for (const char* p : paths)
            List.AddItemToTail(0u, p);
    }
};

std::string Sha1Of(const std::string& text)
{
    TRV_SigSha1 sha;
    sha.Update(text.data(), text.size());
    sha.Finish();
    char out[64];
    sha.BuildSigString(out, sizeof(out));
    return out;
}

}  // namespace

TEST(TRV_InputStats, CountsServersAndSharesOncePerTask)
{
    TRV_InputStats stats;
    Inputs first({"//files/public/a", "//files/public/b", "//files/home/x", "/srv/local"});
    ASSERT_TRUE(stats.Update(&first.List, 10, 1000));
    EXPECT_EQ(stats.GetTotalServers(), 1u);
    EXPECT_EQ(stats.GetTotalShares(), 2u);
    TRV_InputStatsTask* task = nullptr;
    ASSERT_TRUE(stats.GetTasks()->GetTailItem(&task));
    EXPECT_EQ(task->GetTaskId(), 0u);
    EXPECT_EQ(task->GetInputDirs(), 4u);
    EXPECT_EQ(task->GetInputServers(), 1u);
    EXPECT_EQ(task->GetInputShares(), 2u);
    EXPECT_EQ(task->GetNewServers(), 1u);
    EXPECT_EQ(task->GetNewShares(), 2u);
    EXPECT_EQ(task->GetTotalFiles(), 10u);
    EXPECT_STREQ(task->GetInputSignature(),
                 Sha1Of("//files/public/a\n//files/public/b\n//files/home/x\n/srv/local\n").c_str());

    Inputs second({"smb://files/public/c", "//backup/vol"});
    ASSERT_TRUE(stats.Update(&second.List, 5, 24));
    ASSERT_TRUE(stats.GetTasks()->GetTailItem(&task));
    EXPECT_EQ(task->GetTaskId(), 1u);
    EXPECT_EQ(task->GetNewServers(), 1u);
    EXPECT_EQ(task->GetNewShares(), 1u);
    EXPECT_EQ(stats.GetTotalServers(), 2u);
    EXPECT_EQ(stats.GetTotalShares(), 3u);
    EXPECT_EQ(stats.GetTotalTasks(), 2u);
    EXPECT_EQ(stats.GetTotalFiles(), 15u);
    EXPECT_EQ(stats.GetTotalSpace(), 1024u);
    EXPECT_NE(stats.GetFirstTaskTime(), 0u);
    EXPECT_GE(stats.GetLastTaskTime(), stats.GetFirstTaskTime());

    TRV_InputStatsServer* files = nullptr;
    ASSERT_TRUE(stats.GetServers()->GetItem("files", &files));
    EXPECT_EQ(files->GetTotalTasks(), 2u);
    EXPECT_EQ(files->GetTotalShares(), 2u);
    TRV_InputStatsShare* share = nullptr;
    ASSERT_TRUE(stats.GetShares()->GetItem("//files/public", &share));
    EXPECT_EQ(share->GetTotalTasks(), 2u);
    EXPECT_EQ(share->GetServerId(), files->GetServerId());

    EXPECT_FALSE(stats.Update(nullptr, 0, 0));
}

TEST(TRV_InputStats, NamesAreCutToTheirFields)
{
    TRV_InputStatsServer server;
    std::string longName(100, 'h');
    EXPECT_FALSE(server.SetServerName(longName.c_str()));
    EXPECT_EQ(std::string(server.GetServerName()), std::string(63, 'h'));
    TRV_InputStatsShare share;
    std::string longShare = "//" + std::string(300, 's');
    EXPECT_FALSE(share.SetShareName(longShare.c_str()));
    EXPECT_EQ(std::string(share.GetShareName()).size(), 259u);

    // A host longer than the field is still found again on the next task.
    TRV_InputStats stats;
    std::string path = "//" + longName + "/share/x";
    Inputs inputs({path.c_str()});
    ASSERT_TRUE(stats.Update(&inputs.List, 0, 0));
    ASSERT_TRUE(stats.Update(&inputs.List, 0, 0));
    EXPECT_EQ(stats.GetTotalServers(), 1u);
}

TEST(TRV_InputStats, RecordKeys)
{
    TRV_InputStatsTask task;
    TRV_InputStatsServer server;
    TRV_InputStatsShare share;
    TRV_ConfigObj t, s, h;
    ASSERT_TRUE(task.Serialize(&t));
    ASSERT_TRUE(server.Serialize(&s));
    ASSERT_TRUE(share.Serialize(&h));
    const struct {
        const TRV_ConfigObj* Object;
        const char* Key;
        const char* Value;
    } keys[] = {
        {&t, "TaskId", "0"},       {&t, "AbsTime", "0"},        {&t, "InputServers", "0"},
        {&t, "InputShares", "0"},  {&t, "InputDirs", "0"},      {&t, "InputSignature", ""},
        {&t, "NewServers", "0"},   {&t, "NewShares", "0"},      {&t, "TotalFiles", "0"},
        {&t, "TotalSpace", "0"},   {&s, "ServerId", "0"},       {&s, "ServerName", ""},
        {&s, "TotalShares", "0"},  {&s, "TotalTasks", "0"},     {&s, "FirstTaskTime", "0"},
        {&s, "LastTaskTime", "0"}, {&h, "ShareId", "0"},        {&h, "ShareName", ""},
        {&h, "ServerId", "0"},     {&h, "TotalTasks", "0"},     {&h, "FirstTaskTime", "0"},
        {&h, "LastTaskTime", "0"},
    };
    for (const auto& k : keys) {
        ASSERT_NE(k.Object->GetField(k.Key), nullptr) << k.Key;
        EXPECT_STREQ(k.Object->GetField(k.Key), k.Value) << k.Key;
    }
    EXPECT_EQ(t.GetFieldCount(), 10u);
    EXPECT_EQ(s.GetFieldCount(), 6u);
    EXPECT_EQ(h.GetFieldCount(), 6u);
}

TEST(TRV_InputStats, RoundTripKeepsRecordsAndIds)
{
    TRV_InputStats stats;
    Inputs a({"//one/s1/x", "//two/s2"});
    Inputs b({"//two/s3"});
    stats.Update(&a.List, 3, 30);
    stats.Update(&b.List, 4, 40);
    TRV_ConfigObj object("InputStats", nullptr);
    ASSERT_TRUE(stats.Serialize(&object));
    EXPECT_STREQ(object.GetField("TotalTasks"), "2");

    TRV_InputStats copy;
    ASSERT_TRUE(copy.Deserialize(&object));
    TRV_ConfigObj again("InputStats", nullptr);
    ASSERT_TRUE(copy.Serialize(&again));
    EXPECT_TRUE(object.Compare(&again));
    // New records continue after the stored ids, and known names are found.
    Inputs c({"//two/s3", "//three/s4"});
    ASSERT_TRUE(copy.Update(&c.List, 0, 0));
    EXPECT_EQ(copy.GetTotalServers(), 3u);
    TRV_InputStatsServer* three = nullptr;
    ASSERT_TRUE(copy.GetServers()->GetItem("three", &three));
    EXPECT_EQ(three->GetServerId(), 2u);
    TRV_InputStatsTask* task = nullptr;
    copy.GetTasks()->GetTailItem(&task);
    EXPECT_EQ(task->GetTaskId(), 2u);
    EXPECT_EQ(task->GetNewShares(), 1u);

    EXPECT_TRUE(copy.ClearAll());
    EXPECT_EQ(copy.GetTotalTasks(), 0u);
    EXPECT_EQ(copy.GetTotalShares(), 0u);
}

// A server's tasks never end: the latest task records are kept, the oldest
// dropped, and the totals still count every task.
TEST(TRV_InputStats, KeepsTheLatestTaskRecordsOnly)
{
    TRV_InputStats stats;
    Inputs inputs({"//files/public/a"});
    const uint32_t tasks = TRV_INPUT_STATS_MAX_TASKS + 5;
    for (uint32_t i = 0; i < tasks; ++i)
        ASSERT_TRUE(stats.Update(&inputs.List, 1, 10));
    EXPECT_EQ(stats.GetTasks()->Count(), TRV_INPUT_STATS_MAX_TASKS);
    TRV_InputStatsTask* task = nullptr;
    ASSERT_TRUE(stats.GetTasks()->GetHeadItem(&task));
    EXPECT_EQ(task->GetTaskId(), 5u);
    ASSERT_TRUE(stats.GetTasks()->GetTailItem(&task));
    EXPECT_EQ(task->GetTaskId(), tasks - 1);
    EXPECT_EQ(stats.GetTotalTasks(), tasks);
    EXPECT_EQ(stats.GetTotalFiles(), tasks);
    EXPECT_EQ(stats.GetTotalSpace(), uint64_t{10} * tasks);
    TRV_InputStatsServer* server = nullptr;
    ASSERT_TRUE(stats.GetServers()->GetItem("files", &server));
    EXPECT_EQ(server->GetTotalTasks(), tasks);
}
