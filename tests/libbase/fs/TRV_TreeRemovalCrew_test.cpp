#include "fs/TRV_TreeRemovalCrew.h"

#include <gtest/gtest.h>

namespace {

using Times = TRV_TreeRemovalCrew::ThreadTimes;

// Whether a tree's first files bring the crew, and whether it is held to
// the caller's processor, from what the caller's thread did meanwhile
// (milliseconds: wall, ran, queued for a processor).
TEST(TreeRemovalCrewVerdict, GathersOnlyForWhatTheDiskMadeItWait)
{
    struct Row {
        const char* what;
        int64_t wall, ran, queued;
        int known;
        bool gather, pin;
    } rows[] = {
        {"only ran (a tmpfs, a quiet machine)", 10, 10, 0, 1, false, false},
        {"queued for a busy processor, never slept", 100, 10, 90, 1, false, false},
        {"queued a little, slept little", 40, 10, 15, 1, false, false},
        {"slept for the disk on a quiet processor", 100, 10, 2, 1, true, true},
        {"slept for the disk, the processor wanted by others too", 100, 10, 30, 1, true, false},
        {"no counts from the kernel: wall against processor time", 100, 10, 0, 0, true, false},
        {"no counts from the kernel, little wait", 15, 10, 0, 0, false, false},
    };
    for (const Row& row : rows) {
        Times start;
        start.Wall = 1000000000;
        start.Ran = 500000000;
        start.Queued = 700000000;
        start.Known = row.known;
        Times now = start;
        now.Wall += row.wall * 1000000;
        now.Ran += row.ran * 1000000;
        now.Queued += row.queued * 1000000;
        const TRV_TreeRemovalCrew::Verdict verdict = TRV_TreeRemovalCrew::Judge(start, now);
        EXPECT_EQ(verdict.Gather, row.gather) << row.what;
        EXPECT_EQ(verdict.Pin, row.pin) << row.what;
    }
}

// The calling thread's own times come from the kernel here and move on.
TEST(TreeRemovalCrewVerdict, TheThreadsTimesAreItsOwn)
{
    const Times before = TRV_TreeRemovalCrew::Now();
    volatile uint64_t sum = 0;
    for (uint64_t i = 0; i < 20000000; ++i)
        sum = sum + i;
    const Times after = TRV_TreeRemovalCrew::Now();
    EXPECT_GT(after.Wall, before.Wall);
    EXPECT_GT(after.Ran, before.Ran);
    EXPECT_EQ(after.Known, before.Known);
}

}  // namespace
