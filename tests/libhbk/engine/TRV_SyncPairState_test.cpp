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
