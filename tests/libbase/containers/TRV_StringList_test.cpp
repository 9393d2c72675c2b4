/*
 * Checks a list of text lines that copies what it is given, formats long lines without cutting
 * them, and saves itself to a file. The in-memory test follows the count and data length through
 * adding and clearing. The file tests work in a temporary directory and check the written bytes,
 * the file mode and what is left on disk after success and failure. Failed saves are also followed
 * through the error number and the captured report messages.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "containers/TRV_StringList.h"
#include "core/TRV_Errors.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

class TRV_StringListFiles : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test writes to paths built
    // from an empty directory name.
    void SetUp() override { ASSERT_FALSE(m_Temp.Path().empty()); }

    TempDir m_Temp;
};

}  // namespace

TEST(TRV_StringList, OwnsCopiesOfItsLines)
{
    TRV_StringList list;
    char text[] = "first";
    ASSERT_EQ(list.AddString(text), 1);
    // Changing the caller's buffer after the add shows whether the list kept a copy or the
    // pointer.
    text[0] = 'F';
    EXPECT_STREQ(list.GetHead()->m_Item, "first");
    EXPECT_EQ(list.AddString(nullptr), 0);
    ASSERT_EQ(list.AddString(""), 1);
    ASSERT_EQ(list.AddStringEx("%s has %d files", "/data", 12), 1);
    EXPECT_STREQ(list.GetTail()->m_Item, "/data has 12 files");
    EXPECT_EQ(list.Count(), 3u);
    // Each line counts its characters plus one: 5 + 1, 0 + 1 and 18 + 1, or 26 in all. The refused
    // null adds nothing.
    EXPECT_EQ(list.GetDataLength(), 6u + 1u + 19u);

    std::string longLine(20000, 'q');
    ASSERT_EQ(list.AddStringEx("<%s>", longLine.c_str()), 1);
    EXPECT_EQ(std::string(list.GetTail()->m_Item), "<" + longLine + ">");

    EXPECT_EQ(list.Clear(), 1);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.GetDataLength(), 0u);
    ASSERT_EQ(list.AddString("again"), 1);
}

TEST_F(TRV_StringListFiles, SaveWritesEveryLineAndReplacesAtomically)
{
    std::string path = m_Temp / "lines.txt";
    TRV_StringList list;
    list.AddString("alpha");
    list.AddString("");
    list.AddStringEx("%u", 3u);
    uint32_t error = 99;
    ASSERT_EQ(list.Save(path.c_str(), &error), 1);
    EXPECT_EQ(error, TRV_ERR_NONE);
    EXPECT_EQ(ReadWholeFile(path), "alpha\n\n3\n");
    // In the file a newline takes the place of the extra one counted for each line: 6 + 1 + 2 = 9
    // bytes.
    EXPECT_EQ(ReadWholeFile(path).size(), list.GetDataLength());

    // umask can only be read by setting it, so it is put back at once. With a mask of 022 a new
    // file should get mode 0644.
    mode_t mask = umask(0);
    umask(mask);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);

    // Replacing keeps the old file's mode and leaves no temporary file.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    TRV_StringList other;
    other.AddString("beta");
    ASSERT_EQ(other.Save(path.c_str(), &error), 1);
    EXPECT_EQ(ReadWholeFile(path), "beta\n");
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(m_Temp.Entries(), std::vector<std::string>{"lines.txt"});

    // An empty list still saves, and replaces the old contents with a file of zero bytes.
    TRV_StringList empty;
    ASSERT_EQ(empty.Save(path.c_str(), &error), 1);
    EXPECT_EQ(ReadWholeFile(path), "");
}

TEST_F(TRV_StringListFiles, FailedSavesReportAndLeaveNothingBehind)
{
    TRV_StringList list;
    list.AddString("line");
    uint32_t error = 0;
    {
        ReportCapture capture;
        std::string missing = m_Temp / "no/such/dir/file.txt";
        EXPECT_EQ(list.Save(missing.c_str(), &error), 0);
        EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
        ASSERT_EQ(capture.Messages().size(), 1u);
        EXPECT_EQ(capture.Messages()[0].Level, TRV_LEVEL_ERROR);
        EXPECT_EQ(capture.Messages()[0].Text,
                  "TRV_StringList::Save: Cannot create file - " + missing + " (ERR:100113)");
    }
    {
        // The target is a directory: the rename fails and the directory stays.
        ReportCapture capture;
        std::string sub = m_Temp / "sub";
        ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
        EXPECT_EQ(list.Save(sub.c_str(), &error), 0);
        EXPECT_NE(error, TRV_ERR_NONE);
        EXPECT_TRUE(capture.Contains("TRV_StringList::Save: Cannot replace file - " + sub));
        struct stat info {};
        ASSERT_EQ(stat(sub.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(m_Temp.Entries(), std::vector<std::string>{"sub"});
    }
    {
        ReportCapture capture;
        EXPECT_EQ(list.Save("", &error), 0);
        EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
        // A null path with no error pointer must still come back as 0 rather than crash.
        EXPECT_EQ(list.Save(nullptr, nullptr), 0);
    }
}
