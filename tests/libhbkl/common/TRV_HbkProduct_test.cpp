#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "common/TRV_HbkProduct.h"

TEST(HbkProduct, ServerTypesAndNames)
{
    EXPECT_EQ(TRV_HbkIsServer(22), 0);
    EXPECT_EQ(TRV_HbkIsServer(25), 1);
    EXPECT_EQ(TRV_HbkIsServer(26), 0);
    EXPECT_STREQ(TRV_HbkGetProductName(20), "Harbrook");
    EXPECT_STREQ(TRV_HbkGetProductSName(24), "harbrook");
    EXPECT_STREQ(TRV_HbkGetProductVName(23), "");
    EXPECT_STREQ(TRV_HbkGetProductName(19), "Invalid Product Type");
    EXPECT_STREQ(TRV_HbkGetProductSName(26), "Invalid Product Type");
    // The text-extraction service is a product of its own: its service and
    // configuration never take the product's names.
    EXPECT_STRNE(TRV_HbkGetProductName(25), TRV_HbkGetProductName(23));
    EXPECT_STRNE(TRV_HbkGetProductSName(25), TRV_HbkGetProductSName(23));
    EXPECT_STREQ(TRV_HbkGetProductSName(25), "textsvchost");
}

TEST(HbkProduct, FilesPerLevelTable)
{
    struct Case {
        uint64_t files;
        uint32_t perLevel;
    } cases[] = {{0, 1000000}, {4999, 1000000}, {5000, 500}, {9999, 500}, {10000, 200}, {49999, 200},
                 {50000, 100}, {100000, 50}, {499999, 50}, {500000, 20}, {999999, 20}, {1000000, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(TRV_GetFilesPerLevel(c.files), c.perLevel) << c.files;
    EXPECT_EQ(TRV_HbkGetMaxNameLength(7), 4096u);
}

namespace {

struct NameCase {
    const char* input;
    int result;
    const char* text;
};

void ExpectNames(int (*function)(const char*, char*, uint32_t), const NameCase* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const NameCase& c = cases[i];
        char buffer[64] = "garbage";
        EXPECT_EQ(function(c.input, buffer, sizeof(buffer)), c.result) << (c.input ? c.input : "(null)");
        EXPECT_STREQ(buffer, c.text) << (c.input ? c.input : "(null)");
    }
}

}  // namespace

TEST(HbkNames, DirNameOnlyTakesTheLastComponent)
{
    const NameCase cases[] = {
        {"/a/b/c", 1, "c"},
        {"/a/b/", 1, "b"},
        {"/mnt/usb//", 1, "usb"},  // a mount point's own name
        {"name", 1, "name"},
        {"/dir\\name", 1, "dir\\name"},  // '\' is a name character here
        {"/", 0, ""},
        {"///", 0, ""},
        {"", 0, ""},
        {nullptr, 0, ""},
    };
    ExpectNames(TRV_HbkGetDirNameOnly, cases, std::size(cases));
}

TEST(HbkNames, DirNameOnlyLooksAtTheFirst4096Characters)
{
    std::string path = "/" + std::string(5000, 'x');
    std::vector<char> buffer(6000);
    EXPECT_EQ(TRV_HbkGetDirNameOnly(path.c_str(), buffer.data(), static_cast<uint32_t>(buffer.size())), 1);
    EXPECT_EQ(strlen(buffer.data()), 4095u);
}

TEST(HbkNames, FileNameOnlyStopsAtTheFirstDotAfterTheFirstCharacter)
{
    const NameCase cases[] = {
        {"a.tar.gz", 1, "a"},
        {"report.txt", 1, "report"},
        {"readme", 1, "readme"},
        {".profile", 1, ".profile"},
        {".a.b", 1, ".a"},
        {"", 1, ""},
        {nullptr, 0, ""},
    };
    ExpectNames(TRV_HbkGetFileNameOnly, cases, std::size(cases));
}

TEST(HbkNames, ExtractNameTakesTheFileNameUpToItsFirstDot)
{
    const NameCase cases[] = {
        {"/d/a.tar.gz", 1, "a"},
        {"/d/readme", 1, "readme"},
        {"/d/.profile", 1, ""},
        {"plain.name", 1, "plain"},
        {"/d/", 1, ""},
        {nullptr, 0, ""},
    };
    ExpectNames(TRV_HbkExtractName, cases, std::size(cases));
}

TEST(HbkNames, NamesLongerThanTheBufferAreCut)
{
    char buffer[4];
    EXPECT_EQ(TRV_HbkGetDirNameOnly("/a/abcdef", buffer, sizeof(buffer)), 0);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(TRV_HbkGetFileNameOnly("abcdef.txt", buffer, sizeof(buffer)), 0);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(TRV_HbkExtractName("/d/abcdef.txt", buffer, sizeof(buffer)), 0);
    EXPECT_STREQ(buffer, "abc");
}

TEST(HbkNames, TopDirNameIsTheDiskAndTheFirstLevels)
{
    // /proc is a mount point everywhere; /a, /x are directories of "/".
    struct Case {
        const char* path;
        uint32_t levels;
        int result;
        const char* text;
    } cases[] = {
        {"/a/b/c/f", 2, 1, "/a/b"},
        {"/a/b/c/f", 1, 1, "/a"},
        {"/a/b/c/f", 9, 1, "/a/b/c/f"},
        {"/a//b/", 2, 1, "/a/b"},
        {"/a/b/c/f", 0, 1, "/"},  // the disk "/" alone
        {"/proc/a/b/c", 1, 1, "/proc/a"},
        {"/proc/a/b/c", 0, 1, "/proc"},
        {"//host/share/x/y", 1, 1, "//host/share/x"},
        {"/", 2, 1, "/"},           // a disk root gives itself
        {"/proc/", 2, 1, "/proc/"},
        {"relative/path", 1, 0, ""},
        {"", 1, 0, ""},
        {nullptr, 1, 0, ""},
    };
    for (const Case& c : cases) {
        char buffer[64] = "garbage";
        EXPECT_EQ(TRV_HbkGetTopDirName(c.path, c.levels, buffer, sizeof(buffer)), c.result)
            << (c.path ? c.path : "(null)") << " " << c.levels;
        EXPECT_STREQ(buffer, c.text) << (c.path ? c.path : "(null)") << " " << c.levels;
    }
}

TEST(HbkNames, TopDirNameThatDoesNotFitFailsEmpty)
{
    char buffer[5] = "xxxx";
    EXPECT_EQ(TRV_HbkGetTopDirName("/abc/def/f", 2, buffer, sizeof(buffer)), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(TRV_HbkGetTopDirName("/abc/def/f", 1, buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "/abc");
}
