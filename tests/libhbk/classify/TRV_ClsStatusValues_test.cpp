/*
 * Sets the counters of a classification run and reads them back in three forms: numbered status
 * lines, a one-line status text and a counters record. The error line is the exception, as it
 * counts the entries of the process log given to the constructor and reads 0 when there is none.
 * The last test adds to the read space from several threads with the lock enabled.
 */
#include "classify/TRV_ClsStatusValues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/TRV_HbkCounters.h"
#include "logs/TRV_ProcessLog.h"
#include "text/TRV_String.h"

namespace {

// The buffer starts with a known word, so a call that writes nothing is told apart from one that
// writes an empty or zero text.
std::string Value(const TRV_ClsStatusValues& values, uint32_t line)
{
    char buffer[260] = "unchanged";
    values.GetStatusValue(line, buffer, sizeof(buffer));
    return buffer;
}

// Expected sizes come from the library's own formatter, so the tests check which number reaches a
// line and not how sizes are spelled.
std::string Size(uint64_t bytes)
{
    char buffer[260];
    TRV_FormatSize(bytes, buffer, sizeof(buffer));
    return buffer;
}

}  // namespace

// The nine lines: their names, then their values after a run.
TEST(TRV_ClsStatusValues, StatusLines)
{
    TRV_ProcessLog log(nullptr);
    TRV_ClsStatusValues values(&log);
    struct Line {
        const char* Name;
        std::string Value;
    };
    values.SetTotalDirs(12);
    values.SetTotalFiles(340);
    values.SetTotalSpace(5u << 20);
    values.SetProcessTime(3723004);
    values.SetFilesPerSec(91.6);
    values.SetExcludedDirs(2);
    values.SetExcludedFiles(7);
    values.SetExcludedSpace(2048);
    // Deliberately differs from the two errors logged below, so that a mix-up of the two sources
    // would show.
    values.SetErrorFiles(5);
    ASSERT_EQ(log.AddError(0, 0, "a", "failed"), 1);
    ASSERT_EQ(log.AddError(0, 0, "b", "failed"), 1);
    const Line lines[] = {
        {"Total Dirs", "12"},
        {"Total Files", "340"},
        {"Total Space", Size(5u << 20)},
        {"Process Time", "1:02:03.004"},
        {"Performance", "92 Files/Sec"},
        {"Excluded Dirs", "2"},
        {"Excluded Files", "7"},
        {"Excluded Space", Size(2048)},
        // The log's error count, not the error files.
        {"Errors", "2"},
    };
    for (uint32_t line = 0; line < TRV_CLS_STATUS_LINES; ++line) {
        SCOPED_TRACE(line);
        char name[260];
        char value[260];
        ASSERT_EQ(TRV_ClsStatusValues::GetStatusInfo(line, name, value), 1);
        EXPECT_STREQ(name, lines[line].Name);
        // GetStatusInfo is static and knows no run, so it gives the starting text "0" even though
        // the counters are already set.
        EXPECT_STREQ(value, "0");
        EXPECT_EQ(Value(values, line), lines[line].Value);
    }
    // A line past the last answers 0 and leaves the buffer as it was.
    char name[260];
    char value[260] = "0";
    EXPECT_EQ(TRV_ClsStatusValues::GetStatusInfo(9, name, value), 0);
    EXPECT_EQ(values.GetStatusValue(9, value, sizeof(value)), 0);
    EXPECT_STREQ(value, "0");
    EXPECT_EQ(Value(values, 100), "unchanged");

    values.ResetAll();
    log.Clear();
    for (uint32_t line : {0u, 1u, 5u, 6u, 8u})
        EXPECT_EQ(Value(values, line), "0") << line;
    EXPECT_EQ(Value(values, 4), "0 Files/Sec");
}

// The status text and the counters record of a finished run.
TEST(TRV_ClsStatusValues, StatusTextAndCounters)
{
    TRV_ClsStatusValues values(nullptr);
    values.SetTotalFiles(3);
    values.SetTotalSpace(1536);
    values.SetErrorFiles(1);
    values.SetTotalClasses(4);
    values.SetUnknownFiles(2);
    values.SetExcludedFiles(9);
    values.EnableLock();
    values.AddProcessSpace(4096);
    char text[260];
    EXPECT_EQ(values.FormatStatusString(text, sizeof(text)), 1);
    EXPECT_EQ(std::string(text), "Total Files 3, Total Space " + Size(1536));

    tagTRV_HBK_COUNTERS counters;
    // Filled with ones so that a field UpdateCounters doesn't write differs from the zeroed record
    // below. The comparison covers all bytes, and the 9 excluded files must not turn up in it.
    memset(&counters, 0xFF, sizeof(counters));
    EXPECT_EQ(values.UpdateCounters(&counters), 1);
    tagTRV_HBK_COUNTERS expected {};
    expected.TotalFiles = 3;
    expected.TotalSpace = 1536;
    expected.ErrorFiles = 1;
    expected.TotalClasses = 4;
    expected.UnknownFiles = 2;
    EXPECT_EQ(memcmp(&counters, &expected, sizeof(counters)), 0);
    EXPECT_EQ(values.GetProcessFiles(), values.GetTotalFiles());
    // Both are 1536: the 4096 added above doesn't count here, but goes to the read space that the
    // next test checks.
    EXPECT_EQ(values.GetProcessSpace(), values.GetTotalSpace());
    EXPECT_EQ(Value(values, 8), "0");
}

// Additions of many workers at once are all kept.
TEST(TRV_ClsStatusValues, ConcurrentProcessSpace)
{
    TRV_ClsStatusValues values(nullptr);
    // Switched on before any worker starts, since the additions below run at the same time on one
    // shared object.
    values.EnableLock();
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        // The object is shared by reference, but w is copied because the loop changes it while the
        // threads run.
        workers.emplace_back([&values, w] {
            for (int i = 0; i < 2000; ++i)
                values.AddProcessSpace(static_cast<uint64_t>(w + 1));
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    // Worker w adds w + 1 two thousand times, so the sum is 2000 * 10 = 20000; a lost addition
    // would make it smaller.
    EXPECT_EQ(values.GetReadSpace(), 2000u * (1 + 2 + 3 + 4));
}
