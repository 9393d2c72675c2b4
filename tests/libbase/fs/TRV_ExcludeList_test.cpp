/*
 * Fills a TRV_ExcludeList and asks whether directories, file names and whole file paths are
 * excluded. A path entry covers itself and what lies below it, while a bare name or pattern is
 * matched against single components at any depth. An excluded directory takes its files along, so
 * a file path can be excluded through its directory or its own name.
 */
#include <gtest/gtest.h>

#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "fs/TRV_ExcludeList.h"

TEST(TRV_ExcludeList, PathsExcludeThemselvesAndWhatIsBelow)
{
    TRV_ExcludeList list;
    ASSERT_TRUE(list.AddExcludeDir("/data/tmp/"));
    ASSERT_TRUE(list.AddExcludeDir("/data/tmp"));
    ASSERT_TRUE(list.AddExcludeDir("/srv//cache/"));
    ASSERT_TRUE(list.AddExcludeDir("/data/a\\b"));  // a backslash is part of the name
    // The first two entries are the same path once the trailing slash is cut, so four additions
    // count as three.
    EXPECT_EQ(list.GetCount(), 3u);
    // An entry must match whole components: "/data/tmp2" merely begins like "/data/tmp" and stays
    // in.
    const struct {
        const char* Path;
        int Excluded;
    } cases[] = {
        {"/data/tmp", 1},     {"/data/tmp/a/b", 1}, {"/data/tmp2", 0},  {"/data", 0},
        {"/Data/tmp", 0},     {"/srv/cache", 1},    {"/srv/cache/x", 1}, {"/srv", 0},
        {"/data/a\\b", 1},   {"/data/a\\b/c", 1}, {"/data/a/b", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list.IsDirExcluded(c.Path), c.Excluded) << c.Path;
    EXPECT_TRUE(list.IsFilePathExcluded("/data/tmp/file.txt"));
    EXPECT_FALSE(list.IsFilePathExcluded("/data/file.txt"));
    EXPECT_FALSE(list.IsFileNameExcluded("tmp"));
}

TEST(TRV_ExcludeList, NamesAndWildcards)
{
    TRV_ExcludeList list;
    list.AddExcludeDir(".git");
    list.AddExcludeDir("*.bak");
    // The star stands for one component: "/home/ann/cache" matches, "/home/ann/b/cache" does not.
    list.AddExcludeDir("/home/*/cache");
    const struct {
        const char* Path;
        int Excluded;
    } cases[] = {
        {"/src/project/.git", 1}, {"/src/project/.git/objects", 1}, {"/src/.github", 0},
        {"/a/old.bak", 1},        {"/home/ann/cache", 1},           {"/home/ann/cache/x", 1},
        {"/home/ann/b/cache", 0}, {"/home/ann", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list.IsDirExcluded(c.Path), c.Excluded) << c.Path;
    EXPECT_TRUE(list.IsFileNameExcluded("notes.bak"));
    EXPECT_FALSE(list.IsFileNameExcluded("notes.txt"));
    EXPECT_FALSE(list.IsFileNameExcluded(""));
    EXPECT_TRUE(list.IsFilePathExcluded("/src/p/.git/HEAD"));
    EXPECT_TRUE(list.IsFilePathExcluded("/docs/a.bak"));
    EXPECT_FALSE(list.IsFilePathExcluded("/docs/a.txt"));
}

TEST(TRV_ExcludeList, FilledFromTheSettingsObject)
{
    TRV_ConfigObj excludes("ExcludeDirs", nullptr);
    // The path to exclude is the field's name; its value is left empty.
    excludes.AddField("/var/cache", "", 0);
    excludes.AddField("/proc", "", 0);
    TRV_ExcludeList list;
    list.AddExcludeDir("/old");
    // Replaces the entries added by hand, so "/old" is gone and the count is 2, not 3.
    ASSERT_TRUE(list.SetExcludeList(&excludes));
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_TRUE(list.IsDirExcluded("/proc/1"));
    EXPECT_FALSE(list.IsDirExcluded("/old"));
    EXPECT_FALSE(list.AddExcludeDir(""));
    EXPECT_FALSE(list.AddExcludeDir(nullptr));
    std::string tooLong = "/" + std::string(5000, 'x');
    EXPECT_FALSE(list.AddExcludeDir(tooLong.c_str()));
    EXPECT_TRUE(list.ClearAll());
    EXPECT_FALSE(list.IsDirExcluded("/proc"));
    // "/" excludes everything.
    list.AddExcludeDir("/");
    EXPECT_TRUE(list.IsDirExcluded("/anything"));
}
