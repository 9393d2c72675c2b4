/*
 * Checks the path of a report message from the macro through formatting and the level filter to
 * the sink and then to the calling thread's tap, and the lookup of level tags and error texts. The
 * message tests install a ReportCapture and read back what arrived. The report level and the tap
 * stay in force after the call that sets them, so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "support/ReportCapture.h"

TEST(Reporter, DeliversFormattedTextWithLevelAndSourceName)
{
    ReportCapture capture;
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_Thing::Do: cannot open - %s (ERR:%u)", "a.qly", 100113u);
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0].Level, TRV_LEVEL_ERROR);
    EXPECT_EQ(capture.Messages()[0].Text, "TRV_Thing::Do: cannot open - a.qly (ERR:100113)");
    EXPECT_EQ(capture.Messages()[0].File, "TRV_Reporter_test.cpp");
}

TEST(Reporter, LongMessagesAreNotCut)
{
    ReportCapture capture;
    std::string name(3000, 'x');
    TRV_REPORT(TRV_LEVEL_WARNING, "%s", name.c_str());
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0].Text, name);
}

TEST(Reporter, DebugIsDroppedBelowTheReportLevel)
{
    ReportCapture capture;
    TRV_REPORT(TRV_LEVEL_DEBUG, "hidden");
    EXPECT_TRUE(capture.Messages().empty());
    TRV_SetReportLevel(TRV_LEVEL_DEBUG);
    TRV_REPORT(TRV_LEVEL_DEBUG, "shown");
    // Back to a level that drops debug messages, or later tests in this process would receive
    // them.
    TRV_SetReportLevel(TRV_LEVEL_INFO);
    ASSERT_EQ(capture.Messages().size(), 1u);
}

// A thread's tap sees that thread's messages after the sink, not another
// thread's, and not what it reports itself.
TEST(Reporter, AThreadsTapSeesOnlyItsOwnMessages)
{
    ReportCapture capture;
    std::vector<std::string> tapped;
    TRV_SetThreadReportTap([&](const tagTRV_REPORT_MESSAGE& message) {
        tapped.push_back(message.Text);
        // Reported while the tap is running: it reaches the sink, but handing it back to the tap
        // would call the tap again without end.
        TRV_REPORT(TRV_LEVEL_INFO, "from the tap");
    });
    TRV_REPORT(TRV_LEVEL_ERROR, "mine");
    // Joined at once, so the message has been delivered before the tap is removed and the results
    // are read.
    std::thread([] { TRV_REPORT(TRV_LEVEL_ERROR, "another thread's"); }).join();
    // An empty function removes the tap, whose lambda refers to the local vector and must not
    // outlive it.
    TRV_SetThreadReportTap(TRV_ReportSink());
    TRV_REPORT(TRV_LEVEL_ERROR, "after");
    EXPECT_EQ(tapped, std::vector<std::string>{"mine"});
    // The sink gets all four: the first message, the tap's own, the other thread's and the last
    // one.
    EXPECT_EQ(capture.Messages().size(), 4u);
}

TEST(Reporter, LevelTags)
{
    EXPECT_STREQ(TRV_GetReportLevelTag(2), " D ");
    EXPECT_STREQ(TRV_GetReportLevelTag(3), " I ");
    EXPECT_STREQ(TRV_GetReportLevelTag(4), " W ");
    EXPECT_STREQ(TRV_GetReportLevelTag(5), "ERR");
}

TEST(ErrorTable, DescribesProductAndSystemNumbers)
{
    char text[64];
    EXPECT_EQ(TRV_GetErrorDescr(TRV_ERR_NO_MEMORY, text, sizeof(text)), 1);
    EXPECT_STREQ(text, "Not enough memory");
    EXPECT_EQ(TRV_GetErrorDescr(2, text, sizeof(text)), 1);
    EXPECT_STREQ(text, "No such file or directory");
    // An unknown number returns 0 but still fills the buffer with a usable text.
    EXPECT_EQ(TRV_GetErrorDescr(199999, text, sizeof(text)), 0);
    EXPECT_STREQ(text, "Unknown error 199999");
    char tiny[4];
    // Four bytes hold three characters and the terminator, so the text is cut to fit.
    TRV_GetErrorDescr(TRV_ERR_NO_MEMORY, tiny, sizeof(tiny));
    EXPECT_STREQ(tiny, "Not");
}
