/*
 * Checks a message log for network searches: numbering, error count, text limits, saving to a file
 * and adding from several threads. Ids run from 1 and restart after ClearAll, which also resets
 * the error count.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "net/TRV_NetEnumLog.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

TEST(TRV_NetEnumLog, MessagesGetRunningIdsAndCountErrors)
{
    TRV_NetEnumLog log;
    ASSERT_TRUE(log.IsObjectValid());
    EXPECT_EQ(log.GetLastMessageId(), 0u);
    ASSERT_TRUE(log.AddMessage(3, "//nas", "Found %d shares", 4));
    ASSERT_TRUE(log.AddMessage(5, "//nas/private", "Access denied"));
    // A null resource and a null format are accepted, and the message still takes id 3.
    ASSERT_TRUE(log.AddMessage(4, nullptr, nullptr));
    EXPECT_EQ(log.Count(), 3u);
    EXPECT_EQ(log.GetLastMessageId(), 3u);
    // Only the level 5 message counts as an error; levels 3 and 4 do not.
    EXPECT_EQ(log.GetErrorCount(), 1u);
    tagTRV_NET_ENUM_MESSAGE* message = nullptr;
    // Items are fetched by numbers from 1, so 1 is the "//nas" message.
    ASSERT_TRUE(log.GetItem(1u, &message));
    EXPECT_STREQ(message->Resource, "//nas");
    EXPECT_STREQ(message->Message, "Found 4 shares");
    EXPECT_EQ(message->Level, 3u);
    EXPECT_GE(message->Date.Year, 2024);
    std::string longText(400, 'r');
    ASSERT_TRUE(log.AddMessage(2, longText.c_str(), "%s", longText.c_str()));
    ASSERT_TRUE(log.GetItem(4u, &message));
    // Text of 400 characters is cut to 259 in both fields, and the add still succeeds.
    EXPECT_EQ(std::string(message->Resource).size(), 259u);
    EXPECT_EQ(std::string(message->Message).size(), 259u);
    ASSERT_TRUE(log.ClearAll());
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(log.GetErrorCount(), 0u);
    ASSERT_TRUE(log.AddMessage(3, "x", "again"));
    EXPECT_EQ(log.GetLastMessageId(), 1u);
}

TEST(TRV_NetEnumLog, SaveWritesOneLinePerMessage)
{
    TempDir dir;
    TRV_NetEnumLog log;
    log.AddMessage(3, "//nas", "Found share");
    log.AddMessage(5, "//nas/x", "Access denied");
    std::string path = dir / "search.log";
    // Starting at 99 shows that a successful Save writes 0 itself.
    uint32_t error = 99;
    ASSERT_TRUE(log.Save(path.c_str(), &error));
    EXPECT_EQ(error, 0u);
    std::regex form("\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}  I  //nas: Found share\n"
                    "\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} ERR //nas/x: Access denied\n");
    std::string text = ReadWholeFile(path);
    // The whole text must match, so an extra line or a missing final newline fails.
    EXPECT_TRUE(std::regex_match(text, form)) << text;

    // The capture must exist before the failing Save, whose report it collects.
    ReportCapture capture;
    EXPECT_FALSE(log.Save((dir / "missing/dir/x.log").c_str(), &error));
    EXPECT_NE(error, 0u);
    EXPECT_TRUE(capture.Contains("TRV_NetEnumLog::Save: Cannot save network search log"));
}

TEST(TRV_NetEnumLog, WritersOnManyThreads)
{
    TRV_NetEnumLog log;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&log]() {
            for (int i = 0; i < 100; ++i)
                log.AddMessage(3, "r", "m %d", i);
        });
    for (auto& thread : threads)
        thread.join();
    // Four threads add 100 messages each; a lost update would leave the count or the last id below
    // 400. Both are read only after the joins.
    EXPECT_EQ(log.Count(), 400u);
    EXPECT_EQ(log.GetLastMessageId(), 400u);
}
