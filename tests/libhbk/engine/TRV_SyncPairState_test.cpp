// The two-way pair state read back as written: every name byte but NUL
// (and '/' between a path's names) comes back, and a state file written
// before stays readable.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/TRV_SyncPairState.h"
#include "support/TempDir.h"

namespace {

struct StateName {
    const char* What;
    std::string Path;
};

const std::vector<StateName> kNames = {
    {"backslash", "docs\\new.txt"},
    {"backslash n", "x\\ny"},
    {"line feed", "x\ny"},
    {"carriage return", "x\ry"},
    {"CR at the end", "end\r"},
    {"percent", "100%.txt"},
    {"escape-like text", "a%0Ab%25c%zz%4"},
    {"spaces", " lead and trail "},
    {"control and high bytes", std::string("\x01\x7f\xff\xc3\xa9 tab\t", 10)},
    {"nested", "dir\\one/sub\ndir/f\\\\.txt"},
};

}  // namespace

TEST(SyncPairState, EveryNameComesBackAsWritten)
{
    TempDir tmp;
    const std::string file = tmp / "sync/pair.state";
    TRV_SyncPairState written;
    ASSERT_TRUE(written.Load(file));
    ASSERT_FALSE(written.HasState());
    uint64_t n = 0;
    for (const StateName& name : kNames) {
        written.RecordFile(0, name.Path, 100 + n, 132000000000000000ULL + n);
        written.Record(1, name.Path, 1);
        ++n;
    }
    uint32_t error = 0;
    ASSERT_TRUE(written.Save(&error)) << error;

    TRV_SyncPairState read;
    ASSERT_TRUE(read.Load(file));
    ASSERT_TRUE(read.HasState());
    n = 0;
    for (const StateName& name : kNames) {
        SCOPED_TRACE(name.What);
        uint64_t size = 0;
        uint64_t time = 0;
        ASSERT_TRUE(read.FindFile(0, name.Path, &size, &time));
        EXPECT_EQ(size, 100 + n);
        EXPECT_EQ(time, 132000000000000000ULL + n);
        EXPECT_TRUE(read.Contains(1, name.Path, 1));
        EXPECT_FALSE(read.Contains(1, name.Path, 0));
        ++n;
    }
    // A name that only looks like another's escaped form is not it.
    EXPECT_FALSE(read.Contains(0, "x\\\\ny", 0));
    EXPECT_FALSE(read.Contains(0, "docs\new.txt", 0));
}

TEST(SyncPairState, AStateWrittenBeforeStaysReadable)
{
    TempDir tmp;
    const std::string file = tmp / "old.state";
    {
        std::ofstream out(file, std::ios::binary);
        out << "0 D docs\n"
            << "0 F docs\\old.txt\n"
            << "0 T 5 131000000000000000 docs\\new%0A.txt\n"
            << "1 T 7 131000000000000001 100%25\n";
    }
    TRV_SyncPairState state;
    ASSERT_TRUE(state.Load(file));
    EXPECT_TRUE(state.Contains(0, "docs", 1));
    EXPECT_TRUE(state.Contains(0, "docs\\old.txt", 0));
    uint64_t size = 0;
    uint64_t time = 0;
    EXPECT_FALSE(state.FindFile(0, "docs\\old.txt", &size, &time));
    ASSERT_TRUE(state.FindFile(0, "docs\\new\n.txt", &size, &time));
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(time, 131000000000000000ULL);
    ASSERT_TRUE(state.FindFile(1, "100%", &size, &time));
    EXPECT_EQ(size, 7u);
}

// Each side's inode and change time come back as written; a state of the
// kind before them ("S") is read as before, with nothing of them known; a
// file found changed on a side by a run that did not complete is read as
// changed there (and only there), and the next completed run's state drops
// the mark; each side's file system identity comes back.
TEST(SyncPairState, WhatOnlyTheKernelSetsComesBackAndMarksReadAsChanged)
{
    TempDir tmp;
    const std::string file = tmp / "sync/pair.state";
    const std::vector<std::pair<std::string, std::string>> roots = {{"/a", "/b"}};
    TRV_SyncPairState written;
    ASSERT_TRUE(written.Load(file, roots));
    written.RecordFile(0, "k.txt", 9, 131000000000000005ULL, {131000000000000005ULL, 11, 131000000000000007ULL},
                       {131000000000000006ULL, 12, 131000000000000008ULL});
    written.RecordFile(0, "s.txt", 4, 131000000000000001ULL, 131000000000000001ULL, 131000000000000002ULL);
    written.RecordIdentity(0, 1, "7 2 131000000000000009");
    uint32_t error = 0;
    ASSERT_TRUE(written.Save(&error)) << error;

    TRV_SyncPairState read;
    ASSERT_TRUE(read.Load(file, roots));
    ASSERT_TRUE(read.HasState());
    uint64_t size = 0;
    uint64_t time = 0;
    int exact = 0;
    TRV_SyncPairState::SideSeen seen;
    ASSERT_TRUE(read.FindFileSide(0, "k.txt", 1, &size, &time, &exact, &seen));
    EXPECT_EQ(size, 9u);
    EXPECT_EQ(time, 131000000000000006ULL);
    EXPECT_EQ(seen.Inode, 12u);
    EXPECT_EQ(seen.Change, 131000000000000008ULL);
    ASSERT_TRUE(read.FindFileSide(0, "k.txt", 0, &size, &time, &exact, &seen));
    EXPECT_EQ(seen.Inode, 11u);
    EXPECT_EQ(seen.Change, 131000000000000007ULL);
    ASSERT_TRUE(read.FindFileSide(0, "s.txt", 1, &size, &time, &exact, &seen));
    EXPECT_EQ(time, 131000000000000002ULL);
    EXPECT_EQ(seen.Inode, 0u);
    EXPECT_EQ(seen.Change, 0u);
    std::string identity;
    ASSERT_TRUE(read.FindIdentity(0, 1, &identity));
    EXPECT_EQ(identity, "7 2 131000000000000009");
    EXPECT_FALSE(read.FindIdentity(0, 0, &identity));

    // A run that does not complete marks k.txt changed on the destination.
    read.MarkChanged(0, "k.txt", 1);
    ASSERT_TRUE(read.SaveMarks(&error)) << error;
    TRV_SyncPairState marked;
    ASSERT_TRUE(marked.Load(file, roots));
    EXPECT_FALSE(marked.FindFileSide(0, "k.txt", 1, &size, &time, &exact, &seen));
    EXPECT_TRUE(marked.FindFileSide(0, "k.txt", 0, &size, &time, &exact, &seen));
    EXPECT_TRUE(marked.FindFileSide(0, "s.txt", 1, &size, &time, &exact, &seen));
    ASSERT_TRUE(marked.FindIdentity(0, 1, &identity));

    // The next completed run's state holds no mark.
    marked.RecordFile(0, "k.txt", 9, 131000000000000005ULL, {131000000000000005ULL, 11, 131000000000000007ULL},
                      {131000000000000006ULL, 12, 131000000000000010ULL});
    ASSERT_TRUE(marked.Save(&error)) << error;
    TRV_SyncPairState next;
    ASSERT_TRUE(next.Load(file, roots));
    ASSERT_TRUE(next.FindFileSide(0, "k.txt", 1, &size, &time, &exact, &seen));
    EXPECT_EQ(seen.Change, 131000000000000010ULL);
}
