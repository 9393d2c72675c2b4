#include "core/TRV_ReportThrottle.h"

#include <gtest/gtest.h>

#include <string>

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
