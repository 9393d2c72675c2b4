#include "engine/TRV_HbkCounters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"

namespace {

tagTRV_HBK_COUNTERS Filled()
{
    tagTRV_HBK_COUNTERS c{};
    c.TotalDirs = 91;
    c.TotalFiles = 1;
    c.TotalSpace = 0x100000002ull;
    c.ProcessedDirs = 92;
    c.ProcessedFiles = 3;
    c.ProcessedSpace = 4;
    c.ChangedDirs = 93;
    c.ChangedFiles = 94;
    c.ChangedSpace = 95;
    c.MatchingFiles = 5;
    c.MatchingSpace = 96;
    c.ErrorFiles = 6;
    c.SyncDirs = 97;
    c.SyncFiles = 7;
    c.SyncSpace = 8;
    c.DupSets = 9;
    c.DupFiles = 10;
    c.WastedSpace = 11;
    c.FreedSpace = 12;
    c.SelectedFiles = 13;
    c.SelectedSpace = 14;
    c.UnknownFiles = 15;
    c.TotalClasses = 16;
    c.ActionCount = 0xFFFFFFFFu;
    return c;
}

// Field by field: padding bytes of copies are not defined.
void ExpectSame(const tagTRV_HBK_COUNTERS& a, const tagTRV_HBK_COUNTERS& b)
{
    EXPECT_EQ(a.TotalDirs, b.TotalDirs);
    EXPECT_EQ(a.TotalFiles, b.TotalFiles);
    EXPECT_EQ(a.TotalSpace, b.TotalSpace);
    EXPECT_EQ(a.ProcessedDirs, b.ProcessedDirs);
    EXPECT_EQ(a.ProcessedFiles, b.ProcessedFiles);
    EXPECT_EQ(a.ProcessedSpace, b.ProcessedSpace);
    EXPECT_EQ(a.ChangedDirs, b.ChangedDirs);
    EXPECT_EQ(a.ChangedFiles, b.ChangedFiles);
    EXPECT_EQ(a.ChangedSpace, b.ChangedSpace);
    EXPECT_EQ(a.MatchingFiles, b.MatchingFiles);
    EXPECT_EQ(a.MatchingSpace, b.MatchingSpace);
    EXPECT_EQ(a.ErrorFiles, b.ErrorFiles);
    EXPECT_EQ(a.SyncDirs, b.SyncDirs);
    EXPECT_EQ(a.SyncFiles, b.SyncFiles);
    EXPECT_EQ(a.SyncSpace, b.SyncSpace);
    EXPECT_EQ(a.DupSets, b.DupSets);
    EXPECT_EQ(a.DupFiles, b.DupFiles);
    EXPECT_EQ(a.WastedSpace, b.WastedSpace);
    EXPECT_EQ(a.FreedSpace, b.FreedSpace);
    EXPECT_EQ(a.SelectedFiles, b.SelectedFiles);
    EXPECT_EQ(a.SelectedSpace, b.SelectedSpace);
    EXPECT_EQ(a.UnknownFiles, b.UnknownFiles);
    EXPECT_EQ(a.TotalClasses, b.TotalClasses);
    EXPECT_EQ(a.ActionCount, b.ActionCount);
}

}  // namespace

TEST(TRV_HbkCounters, SerializeWritesTheSeventeenKeysInOrder)
{
    TRV_ConfigObj object("Counters", nullptr);
    object.AddField("Stale", static_cast<uint32_t>(1), 0);
    tagTRV_HBK_COUNTERS counters = Filled();
    ASSERT_EQ(TRV_HbkSerializeCounters(&counters, &object), 1);
    std::vector<std::string> names;
    for (uint32_t i = 0; i < object.GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        ASSERT_EQ(object.GetFieldByIndex(i, &field), 1);
        names.push_back(field->GetName());
    }
    const std::vector<std::string> expected = {
        "TotalFiles",   "DupFiles",    "DupSets",    "SelectedFiles", "SyncFiles",     "TotalClasses",
        "ErrorFiles",   "MatchingFiles", "UnknownFiles", "ActionCount", "TotalSpace",  "WastedSpace",
        "FreedSpace",   "SelectedSpace", "SyncSpace",  "ProcessedFiles", "ProcessedSpace"};
    EXPECT_EQ(names, expected);
    uint64_t space = 0;
    ASSERT_EQ(object.GetField("TotalSpace", &space), 1);
    EXPECT_EQ(space, 0x100000002ull);
}

TEST(TRV_HbkCounters, RoundTripKeepsSerializedFieldsAndZeroesTheRest)
{
    tagTRV_HBK_COUNTERS counters = Filled();
    TRV_ConfigObj object("Counters", nullptr);
    ASSERT_EQ(TRV_HbkSerializeCounters(&counters, &object), 1);
    tagTRV_HBK_COUNTERS back = Filled();  // non-serialized fields must be cleared
    ASSERT_EQ(TRV_HbkDeserializeCounters(&back, &object), 1);
    tagTRV_HBK_COUNTERS expected = Filled();
    expected.TotalDirs = expected.ProcessedDirs = expected.ChangedDirs = expected.ChangedFiles = 0;
    expected.ChangedSpace = expected.MatchingSpace = 0;
    expected.SyncDirs = 0;
    ExpectSame(back, expected);
}

TEST(TRV_HbkCounters, MissingKeysReadAsZero)
{
    // One key present: every other field reads 0, the never-serialized
    // directory and change counters included.
    struct Case {
        const char* Key;
        uint32_t tagTRV_HBK_COUNTERS::*Member;
    } cases[] = {
        {"DupSets", &tagTRV_HBK_COUNTERS::DupSets},
        {"TotalFiles", &tagTRV_HBK_COUNTERS::TotalFiles},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        TRV_ConfigObj object("Counters", nullptr);
        object.AddField(c.Key, static_cast<uint32_t>(4), 0);
        tagTRV_HBK_COUNTERS counters = Filled();
        ASSERT_EQ(TRV_HbkDeserializeCounters(&counters, &object), 1);
        tagTRV_HBK_COUNTERS expected{};
        expected.*c.Member = 4;
        ExpectSame(counters, expected);
    }
}
