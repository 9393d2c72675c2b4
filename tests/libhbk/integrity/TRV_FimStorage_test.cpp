/*
 * Writes baselines with TRV_FimStorage and reads them back, then gives it handwritten files in the
 * older form and in broken forms. A writer goes through Create, WriteItem and Commit, and without
 * Commit the earlier file stays as it was. A reader calls Open and then ReadItem, which returns 1
 * for an item, -1 at the end and 0 for a line it cannot parse. Each test has a directory of its
 * own, so leftover files can be found by listing it.
 */
#include "integrity/TRV_FimStorage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "digest/TRV_FileSig.h"
#include "text/TRV_DateTime.h"
#include "text/TRV_Time.h"

namespace {

class FimStorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep runs in parallel apart; a directory left under the
        // same name is removed first.
        m_Dir = std::filesystem::temp_directory_path() /
                ("hbk-fimstorage-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
        m_Path = (m_Dir / "0001.bin").string();
    }
    void TearDown() override { std::filesystem::remove_all(m_Dir); }

    // Reads in binary mode so that comparisons hold for every byte.
    static std::string ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void WriteAll(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }

    std::filesystem::path m_Dir;
    std::string m_Path;
};

// Builds an item with fixed times and a signature of the given length; length 0 stands for an
// empty file.
TRV_FimItem MakeFimItem(const char* path, const char* owner, uint64_t size, uint32_t signatureLength)
{
    TRV_FimItem item;
    item.Size = size;
    // Octal mode of a regular file with permissions 0644.
    item.Attributes = 0100644;
    item.CreationTime = 133000000000000000ull;
    item.ModificationTime = 133000000012345678ull;
    snprintf(item.Owner, sizeof(item.Owner), "%s", owner);
    // Gives neighbouring bytes different values, so swapped or lost bytes show up: 1, 38, 75 and
    // so on. At i = 7 the value 260 wraps to 4.
    for (uint32_t i = 0; i < signatureLength; ++i)
        item.Signature[i] = static_cast<uint8_t>(i * 37 + 1);
    item.SignatureLength = signatureLength;
    snprintf(item.Path, sizeof(item.Path), "%s", path);
    return item;
}

}  // namespace

TEST_F(FimStorageTest, ItemsRoundTripWithBlanksQuotesAndLineBreaksInNames)
{
    // The names hold blanks, a line break, a backslash and quotes, and one owner holds a quote,
    // all of which the line format uses itself. The signatures have the 32 bytes of SHA256.
    const TRV_FimItem items[] = {
        MakeFimItem("/data/plain.txt", "alice:staff", 10, 32),
        MakeFimItem("/data/with blanks/a b.txt", "NA", 1, 32),
        MakeFimItem("/data/new\nline\\and 'quote'", "o'brien:users", 3, 32),
        MakeFimItem("/data/empty", "1001:1001", 0, 0),
    };
    TRV_FimStorage writer;
    ASSERT_EQ(writer.Create(m_Path.c_str(), TRV_SIG_SHA256), 1);
    for (const TRV_FimItem& item : items)
        ASSERT_EQ(writer.WriteItem(item), 1);
    ASSERT_EQ(writer.Commit(), 1);

    struct stat st {};
    ASSERT_EQ(stat(m_Path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A signature of length 0 is written as the word NA.
    EXPECT_NE(ReadAll(m_Path).find(" NA /data/empty\n"), std::string::npos);

    TRV_FimStorage reader;
    ASSERT_EQ(reader.Open(m_Path.c_str(), TRV_SIG_SHA256), 1);
    EXPECT_EQ(reader.GetVersion(), TRV_FIM_DATA_VERSION);
    for (const TRV_FimItem& expected : items) {
        TRV_FimItem item;
        ASSERT_EQ(reader.ReadItem(&item), 1);
        EXPECT_EQ(std::string(item.Path), expected.Path);
        EXPECT_EQ(std::string(item.Owner), expected.Owner);
        EXPECT_EQ(item.Size, expected.Size);
        EXPECT_EQ(item.Attributes, expected.Attributes);
        EXPECT_EQ(item.CreationTime, expected.CreationTime);
        EXPECT_EQ(item.ModificationTime, expected.ModificationTime);
        ASSERT_EQ(item.SignatureLength, expected.SignatureLength);
        EXPECT_EQ(memcmp(item.Signature, expected.Signature, item.SignatureLength), 0);
    }
    TRV_FimItem last;
    // The end of the file gives -1, distinct from the 0 of a damaged line.
    EXPECT_EQ(reader.ReadItem(&last), -1);
    EXPECT_EQ(reader.GetItemCount(), 4u);
}

TEST_F(FimStorageTest, AbortedUpdateLeavesThePreviousBaselineByteIdentical)
{
    TRV_FimStorage first;
    ASSERT_EQ(first.Create(m_Path.c_str(), TRV_SIG_SHA256), 1);
    ASSERT_EQ(first.WriteItem(MakeFimItem("/data/a", "root:root", 5, 32)), 1);
    ASSERT_EQ(first.Commit(), 1);
    const std::string before = ReadAll(m_Path);

    {
        TRV_FimStorage second;
        // Another signature type and another path, so any byte of this update that reached the
        // file would show.
        ASSERT_EQ(second.Create(m_Path.c_str(), TRV_SIG_SHA1), 1);
        ASSERT_EQ(second.WriteItem(MakeFimItem("/data/b", "root:root", 7, 20)), 1);
        // Destroyed without Commit, as a stopped or failed update is.
    }
    EXPECT_EQ(ReadAll(m_Path), before);
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_Dir)) {
        (void)entry;
        ++entries;
    }
    // One entry means that the temporary file of the dropped update is gone as well.
    EXPECT_EQ(entries, 1u);
}

TEST_F(FimStorageTest, OtherSignatureTypeIsRefused)
{
    TRV_FimStorage writer;
    ASSERT_EQ(writer.Create(m_Path.c_str(), TRV_SIG_MD5), 1);
    // A baseline without items is valid: it opens, and the first read reports the end.
    ASSERT_EQ(writer.Commit(), 1);
    TRV_FimStorage reader;
    EXPECT_EQ(reader.Open(m_Path.c_str(), TRV_SIG_SHA256), 0);
    // The same reader is used again, so a refused Open must not keep it from opening the file
    // afterwards.
    EXPECT_EQ(reader.Open(m_Path.c_str(), TRV_SIG_MD5), 1);
    EXPECT_EQ(reader.GetSignatureType(), TRV_SIG_MD5);
    TRV_FimItem item;
    EXPECT_EQ(reader.ReadItem(&item), -1);
}

TEST_F(FimStorageTest, OlderFilesWithoutHeaderAndWithDatePairsStillRead)
{
    tagTRV_DATE date{2021, 3, 4, 0};
    tagTRV_TIME time{5, 6, 7, 0};
    const uint64_t created = TRV_MakeAbsTime(&date, &time);
    tagTRV_DATE date2{2022, 11, 12, 0};
    tagTRV_TIME time2{13, 14, 15, 0};
    const uint64_t modified = TRV_MakeAbsTime(&date2, &time2);
    // The first line gives each time as a date and a clock time, the second as a plain number. The
    // reader has to tell them apart line by line.
    WriteAll(m_Path, "12 32 2021/03/04 05:06:07 2022/11/12 13:14:15 'bob' 0A0B0C /old dir/a\\b.txt\n"
                     "0 32 100 200 'NA' NA /old/empty\n");
    TRV_FimStorage reader;
    ASSERT_EQ(reader.Open(m_Path.c_str(), TRV_SIG_SHA256), 1);
    EXPECT_EQ(reader.GetVersion(), 1u);
    TRV_FimItem item;
    ASSERT_EQ(reader.ReadItem(&item), 1);
    EXPECT_EQ(item.Size, 12u);
    EXPECT_EQ(item.CreationTime, created);
    EXPECT_EQ(item.ModificationTime, modified);
    EXPECT_EQ(std::string(item.Owner), "bob");
    // Six hexadecimal digits make three bytes. The length is taken from the line and not from the
    // signature type.
    ASSERT_EQ(item.SignatureLength, 3u);
    EXPECT_EQ(item.Signature[2], 0x0C);
    EXPECT_EQ(std::string(item.Path), "/old dir/a\\b.txt");  // no escapes in the older form
    ASSERT_EQ(reader.ReadItem(&item), 1);
    EXPECT_EQ(item.SignatureLength, 0u);
    EXPECT_EQ(item.ModificationTime, 200u);
    EXPECT_EQ(reader.ReadItem(&item), -1);
}

TEST_F(FimStorageTest, MalformedLinesNameTheirField)
{
    // Each line is correct up to the field its message names. In the fourth a number is missing,
    // so the quoted owner stands where the modification date belongs; the fifth has a month 13.
    struct Case {
        const char* Line;
        const char* Message;
    } cases[] = {
        {"x 1 2 3 'o' AA /p", "cannot get file size"},
        {"1 y 2 3 'o' AA /p", "Cannot get file attributes"},
        {"1 2", "Cannot get file creation date"},
        {"1 2 3 'o' AA /p", "Cannot get file modification date"},
        {"1 2 2021/13/01 00:00:00 2021/01/01 00:00:00 'o' AA /p", "Cannot get file creation date and time"},
        {"1 2 3 4 o AA /p", "Cannot get file user name"},
        {"1 2 3 4 'o' ZZ /p", "Cannot get file signature"},
        {"1 2 3 4 'o' AA", "Cannot get file path"},
        {"1 2 3 4 'o' AA /bad\\escape", "Cannot get file path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        TRV_FimItem item;
        std::string error;
        // The 2 is the format version, in which a backslash in the path starts an escape; that is
        // why the last line fails.
        EXPECT_EQ(TRV_FimStorage::ParseItem(c.Line, 2, &item, &error), 0);
        EXPECT_NE(error.find(c.Message), std::string::npos) << error;
    }
    WriteAll(m_Path, "#HBKFIM 2 0\n1 2 3 4 'o' AA /p\nbroken\n");
    TRV_FimStorage reader;
    ASSERT_EQ(reader.Open(m_Path.c_str(), TRV_SIG_SHA256), 1);
    TRV_FimItem item;
    EXPECT_EQ(reader.ReadItem(&item), 1);
    // The good line before it was still delivered; the damaged one gives 0 and not the -1 of a
    // normal end.
    EXPECT_EQ(reader.ReadItem(&item), 0);
    // A header with an unknown version is refused by Open, before any item is read.
    WriteAll(m_Path, "#HBKFIM 9 0\n");
    EXPECT_EQ(reader.Open(m_Path.c_str(), TRV_SIG_SHA256), 0);
}
