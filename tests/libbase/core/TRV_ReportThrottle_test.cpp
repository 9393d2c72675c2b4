#include "core/TRV_ReportThrottle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ReportCapture.h"

// One line per key and minute, with the events of the key left unwritten
// before it; beyond the lines a minute, events are counted, and the next
// minute's first event brings the summary of what went unwritten.
TEST(TRV_ReportThrottle, WritesOneLineAKeyAMinuteAndSumsUpAFlood)
{
    TRV_ReportThrottle throttle(3);
    int64_t now = 0;
    throttle.SetClock([&now] { return now; });
    struct Step {
        int64_t At;
        const char* Key;
        bool Write;
        uint32_t Repeated;
        uint32_t SummaryEvents;
        uint32_t SummaryKeys;
    } const steps[] = {
        {0, "a", true, 0, 0, 0},
        {1000, "a", false, 0, 0, 0},
        {2000, "a", false, 0, 0, 0},
        {3000, "b", true, 0, 0, 0},
        {4000, "c", true, 0, 0, 0},
        // The lines of the minute are spent: a new key is counted.
        {5000, "d", false, 0, 0, 0},
        {6000, "d", false, 0, 0, 0},
        // The next minute: the summary (a twice, d twice), then a's line
        // with its two events unwritten.
        {60000, "a", true, 2, 4, 2},
        {61000, "d", true, 2, 0, 0},
        {62000, "d", false, 0, 0, 0},
        // Minutes later the summary of the last minute (d once); after a
        // minute with nothing unwritten, none.
        {180000, "e", true, 0, 1, 1},
        {240000, "e", true, 0, 0, 0},
    };
    for (const Step& step : steps) {
        now = step.At;
        const TRV_ReportThrottle::Note note = throttle.Take(step.Key);
        const std::string at = std::to_string(step.At) + " " + step.Key;
        EXPECT_EQ(note.Write, step.Write) << at;
        EXPECT_EQ(note.Repeated, step.Repeated) << at;
        EXPECT_EQ(note.SummaryEvents, step.SummaryEvents) << at;
        EXPECT_EQ(note.SummaryKeys, step.SummaryKeys) << at;
    }
}

// Report writes what Take says through the caller's reporter: the summary
// of the minute before first, then the event's line with its key's events
// left unwritten; 1 when the line was written.
TEST(TRV_ReportThrottle, ReportWritesTheSummaryThenTheLineWithItsRepeats)
{
    TRV_ReportThrottle throttle(1);
    int64_t now = 0;
    throttle.SetClock([&now] { return now; });
    ReportCapture capture;
    EXPECT_EQ(throttle.Report(TRV_REPORT, TRV_LEVEL_WARNING, "a", "Knocks", "Knock %d from %s", 1, "a"), 1);
    EXPECT_EQ(throttle.Report(TRV_REPORT, TRV_LEVEL_WARNING, "a", "Knocks", "Knock %d from %s", 2, "a"), 0);
    EXPECT_EQ(throttle.Report(TRV_REPORT, TRV_LEVEL_WARNING, "b", "Knocks", "Knock %d from %s", 3, "b"), 0);
    now = 60000;
    EXPECT_EQ(throttle.Report(TRV_REPORT, TRV_LEVEL_WARNING, "a", "Knocks", "Knock %d from %s", 4, "a"), 1);
    const std::vector<std::string> expected = {
        "Knock 1 from a",
        "Knocks: 2 more from 2 addresses in the last minute, not written one by one",
        "Knock 4 from a (and 1 more from this address since its last line)",
    };
    const auto messages = capture.Messages();
    ASSERT_EQ(messages.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(messages[i].Text, expected[i]);
        EXPECT_EQ(messages[i].Level, static_cast<uint32_t>(TRV_LEVEL_WARNING));
        // The caller's position, not the throttle's.
        EXPECT_NE(messages[i].File.find("TRV_ReportThrottle_test.cpp"), std::string::npos) << messages[i].File;
    }
}
