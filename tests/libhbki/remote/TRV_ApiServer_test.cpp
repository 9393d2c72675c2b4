/*
 * Pins how a task id and status become the API's command state, and the codes a server object
 * returns while it has no connection: 305 for server operations, 302 for an unusable host or port,
 * 308 when connecting itself fails.
 */
#include "remote/TRV_ApiServer.h"

#include <gtest/gtest.h>

TEST(TRV_ApiServer, TheCommandStateFollowsTheTaskAndItsStatus)
{
    // Task id 0xFFFFFFFF gives 0 even with status 11, which gives 2 for task 3.
    struct Case {
        uint32_t TaskId;
        uint32_t Status;
        int32_t State;
    } cases[] = {
        {0xFFFFFFFF, 11, 0}, {3, 10, 1}, {3, 11, 2}, {3, 12, 3}, {3, 1, 4}, {3, 22, 4}, {3, 23, 4},
        {3, 17, 5},          {3, 0, 6},  {3, 24, 6}, {3, 2, -1}, {3, 13, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRV_ApiServer::GetCommandState(c.TaskId, c.Status), c.State) << c.TaskId << " " << c.Status;
}

TEST(TRV_ApiServer, WithoutAConnectionEveryServerOperationSaysSo)
{
    TRV_ApiServer server;
    tagTRV_API_COMMAND_INFO info;
    int32_t state = 0;
    EXPECT_EQ(server.ServerLogin("alice", "pw"), 305);
    EXPECT_EQ(server.GetCommandInfo("x", &info), 305);
    EXPECT_EQ(server.WaitCommand("x", 0, &state), 305);
    EXPECT_EQ(server.StopAll(), 305);
    EXPECT_EQ(server.Connect("", 1, 100), 302);
    EXPECT_EQ(server.Connect("127.0.0.1", 0, 100), 302);
    EXPECT_EQ(server.Connect("127.0.0.1", 1, 1000), 308);
    // The failed connects left the object unconnected.
    EXPECT_EQ(server.StopAll(), 305);
    EXPECT_STREQ(server.GetHostName(), "");
}
