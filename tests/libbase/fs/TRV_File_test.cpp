#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/TRV_Errors.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileAttributes.h"
#include "support/TempDir.h"

namespace {

class FileTest : public ::testing::Test {
protected:
    std::vector<std::string> ReadLines(const std::string& path, uint32_t capacity = 260)
    {
        std::vector<std::string> lines;
        TRV_File file;
        uint32_t error = 0;
        EXPECT_EQ(file.Open(path.c_str(), TRV_FILE_OPEN_READ, &error), 1);
        std::vector<char> buffer(capacity);
        while (file.ReadString(buffer.data(), capacity, &error))
            lines.push_back(buffer.data());
        EXPECT_EQ(error, 0u);
        return lines;
    }

    TempDir m_Dir;
};

}  // namespace

TEST_F(FileTest, WriteThenAppendThenReadLines)
{
    std::string path = m_Dir / "log.txt";
    uint32_t error = 1;
    {
        TRV_File file;
        ASSERT_EQ(file.Open(path.c_str(), TRV_FILE_CREATE_WRITE, &error), 1);
        EXPECT_EQ(error, 0u);
        EXPECT_EQ(file.GetOpenFlags(), TRV_FILE_CREATE_WRITE);
        EXPECT_EQ(file.WriteString("first line"), 1);
        EXPECT_EQ(file.WriteStringEx("%s %u", "second", 2u), 1);
    }
    {
        TRV_File file;
        ASSERT_EQ(file.Open(path.c_str(), TRV_FILE_OPEN_WRITE, &error), 1);
        uint64_t size = 0;
        ASSERT_EQ(file.GetFileSize(&size, &error), 1);
        ASSERT_EQ(file.Seek(size, &error), 1);
        EXPECT_EQ(file.WriteString(""), 1);
        EXPECT_EQ(file.WriteString(std::string(5000, 'z').c_str()), 1);
    }
    EXPECT_EQ(ReadWholeFile(path), "first line\nsecond 2\n\n" + std::string(5000, 'z') + "\n");
    EXPECT_EQ(ReadLines(path, 8192),
              (std::vector<std::string>{"first line", "second 2", "", std::string(5000, 'z')}));

    // Creating again replaces the content.
    TRV_File file;
    ASSERT_EQ(file.Open(path.c_str(), TRV_FILE_CREATE_WRITE, &error), 1);
    file.Close();
    EXPECT_EQ(ReadWholeFile(path), "");
}

TEST_F(FileTest, ReadStringAcceptsCrLfAndALastLineWithoutEnd)
{
    std::string path = m_Dir.WriteFile("crlf.txt", "one\r\ntwo\n\r\nthree\rx\r\nlast");
    EXPECT_EQ(ReadLines(path), (std::vector<std::string>{"one", "two", "", "three\rx", "last"}));
}

TEST_F(FileTest, LongLineIsCutAndTheRestSkipped)
{
    std::string path = m_Dir.WriteFile("long.txt", "abcdefghij\r\nxy\r\n12345\r\n");
    TRV_File file;
    uint32_t error = 0;
    ASSERT_EQ(file.Open(path.c_str(), TRV_FILE_OPEN_READ, &error), 1);
    char buffer[6];
    ASSERT_EQ(file.ReadString(buffer, sizeof(buffer), &error), 1);
    EXPECT_STREQ(buffer, "abcde");
    EXPECT_EQ(error, TRV_ERR_TRUNCATED);
    ASSERT_EQ(file.ReadString(buffer, sizeof(buffer), &error), 1);
    EXPECT_STREQ(buffer, "xy");
    EXPECT_EQ(error, 0u);
    // Exactly fits once the "\r" is dropped.
    ASSERT_EQ(file.ReadString(buffer, sizeof(buffer), &error), 1);
    EXPECT_STREQ(buffer, "12345");
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(file.IsEof(), 1);
    EXPECT_EQ(file.ReadString(buffer, sizeof(buffer), &error), 0);
    EXPECT_EQ(error, 0u);
}

TEST_F(FileTest, RawReadWriteSeekAndPositions)
{
    std::string path = m_Dir / "raw.bin";
    uint32_t error = 0;
    TRV_File file;
    ASSERT_EQ(file.Open(path.c_str(), TRV_FILE_CREATE_WRITE | TRV_FILE_FLAG_READ, &error), 1);
    uint32_t count = 0;
    ASSERT_EQ(file.Write("line1\nline2\nrest", 16, &count, &error), 1);
    EXPECT_EQ(count, 16u);
    EXPECT_EQ(file.GetCurrentPos(), 16u);
    EXPECT_EQ(file.IsEof(), 1);

    ASSERT_EQ(file.Seek(0, &error), 1);
    char line[32];
    ASSERT_EQ(file.ReadString(line, sizeof(line), &error), 1);
    EXPECT_STREQ(line, "line1");
    // The read-ahead of ReadString is not visible in the position.
    EXPECT_EQ(file.GetCurrentPos(), 6u);
    EXPECT_EQ(file.IsEof(), 0);
    char raw[8] = {};
    ASSERT_EQ(file.Read(raw, 5, &count, &error), 1);
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(std::string(raw, 5), "line2");
    // A write after reading lands at the logical position.
    ASSERT_EQ(file.Write("!", 1, &count, &error), 1);
    EXPECT_EQ(file.GetCurrentPos(), 12u);

    ASSERT_EQ(file.SetFileSize(8, &error), 1);
    uint64_t size = 0;
    ASSERT_EQ(file.GetFileSize(&size, &error), 1);
    EXPECT_EQ(size, 8u);
    ASSERT_EQ(file.Seek(0, &error), 1);
    ASSERT_EQ(file.Read(raw, sizeof(raw), &count, &error), 1);
    EXPECT_EQ(std::string(raw, count), "line1\nli");
    ASSERT_EQ(file.Read(raw, sizeof(raw), &count, &error), 1);
    EXPECT_EQ(count, 0u);  // end of file
    EXPECT_EQ(file.Flush(), 1);
}

TEST_F(FileTest, OpenFlagsMapToCreateAndOpenExisting)
{
    std::string path = m_Dir / "crash.txt";
    uint32_t error = 0;
    TRV_File file;
    EXPECT_EQ(file.Open(path.c_str(), TRV_FILE_OPEN_EXISTING, &error), 0);
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    EXPECT_EQ(file.Open(path.c_str(), TRV_FILE_OPEN_WRITE, &error), 0);
    EXPECT_EQ(file.Open(path.c_str(), TRV_FILE_OPEN_READ_ONLY, &error), 0);

    ASSERT_EQ(file.Open(path.c_str(), TRV_FILE_CREATE, &error), 1);
    EXPECT_EQ(file.WriteString("a"), 1);
    ASSERT_EQ(file.Open(path.c_str(), TRV_FILE_OPEN_EXISTING, &error), 1);  // keeps the content
    EXPECT_EQ(file.WriteString("b"), 1);  // written from the start
    file.Close();
    EXPECT_EQ(ReadWholeFile(path), "b\n");

    ASSERT_EQ(file.Open(path.c_str(), TRV_FILE_OPEN_READ_ONLY, &error), 1);
    EXPECT_EQ(file.WriteString("c"), 0);  // opened for reading only
    ASSERT_EQ(file.Open(path.c_str(), TRV_FILE_CREATE, &error), 1);
    file.Close();
    EXPECT_EQ(ReadWholeFile(path), "");

    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777 & ~0644u, 0u);  // never more than 0644

    EXPECT_EQ(file.Open(path.c_str(), 0x600, &error), 0);  // neither read nor write
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
    EXPECT_EQ(file.Open("", TRV_FILE_CREATE, &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
}

// An exclusive holder keeps a second exclusive holder out until it closes;
// plain opens are not held back.
TEST_F(FileTest, ExclusiveOpenHoldsTheFile)
{
    const std::string path = m_Dir.WriteFile("held.bin", "data");
    uint32_t error = 0;
    TRV_File holder;
    ASSERT_EQ(holder.Open(path.c_str(), TRV_FILE_OPEN_EXCLUSIVE, &error), 1);
    TRV_File other;
    EXPECT_EQ(other.Open(path.c_str(), TRV_FILE_OPEN_EXCLUSIVE, &error), 0);
    EXPECT_EQ(error, static_cast<uint32_t>(EWOULDBLOCK));
    EXPECT_FALSE(other.IsOpen());
    EXPECT_EQ(other.Open(path.c_str(), TRV_FILE_OPEN_READ, &error), 1);
    holder.Close();
    EXPECT_EQ(other.Open(path.c_str(), TRV_FILE_OPEN_EXCLUSIVE, &error), 1);
}

TEST_F(FileTest, SpecialFilesAreRefusedWithoutBlocking)
{
    std::string fifo = m_Dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    uint32_t error = 0;
    TRV_File file;
    EXPECT_EQ(file.Open(fifo.c_str(), TRV_FILE_OPEN_READ, &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_FILE);
    EXPECT_EQ(file.Open(fifo.c_str(), TRV_FILE_CREATE_WRITE, &error), 0);
    EXPECT_EQ(file.Open(m_Dir.Path().c_str(), TRV_FILE_OPEN_READ, &error), 0);
    EXPECT_EQ(file.IsOpen(), 0);
    EXPECT_EQ(file.WriteString("x"), 0);
    EXPECT_EQ(file.GetCurrentPos(), UINT64_MAX);
}

TEST_F(FileTest, PropertiesHardLinksAndUtf8Header)
{
    std::string path = m_Dir / ".report.csv";
    uint32_t error = 0;
    TRV_File file;
    ASSERT_EQ(file.Open(path.c_str(), TRV_FILE_CREATE_WRITE, &error), 1);
    ASSERT_EQ(file.AddHeaderUtf8(&error), 1);
    EXPECT_EQ(file.WriteString("a;b"), 1);
    ASSERT_EQ(link(path.c_str(), (m_Dir / "second").c_str()), 0);
    EXPECT_EQ(file.GetHardLinks(), 2u);

    uint32_t attributes = 0;
    uint32_t device = 0;
    uint64_t inode = 0;
    ASSERT_EQ(file.GetProperties(&attributes, &device, &inode), 1);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(attributes, TRV_FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(inode, st.st_ino);
    EXPECT_EQ(device, static_cast<uint32_t>(st.st_dev));
    file.Close();
    EXPECT_EQ(ReadWholeFile(path), "\xEF\xBB\xBF" "a;b\n");
}

// A name opened for writing that another user replaced by a link (a log in a
// shared folder) is refused, and what the link names is left as it was; a
// link is still followed for reading, and a descriptor's own /proc/self/fd/N
// is the file itself.
TEST_F(FileTest, AWriteByNameFollowsNoLink)
{
    const std::string victim = m_Dir / "victim";
    const std::string link = m_Dir / "log.txt";
    {
        TRV_File file;
        ASSERT_EQ(file.Open(victim.c_str(), TRV_FILE_CREATE_WRITE, nullptr), 1);
        ASSERT_EQ(file.WriteString("kept"), 1);
    }
    ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
    const uint32_t writes[] = {TRV_FILE_CREATE_WRITE, TRV_FILE_OPEN_WRITE, TRV_FILE_OPEN_EXISTING,
                               TRV_FILE_FLAG_OPEN_EXISTING | TRV_FILE_FLAG_CREATE | TRV_FILE_FLAG_WRITE};
    for (const uint32_t flags : writes) {
        TRV_File file;
        uint32_t error = 0;
        EXPECT_EQ(file.Open(link.c_str(), flags, &error), 0) << flags;
        EXPECT_NE(error, 0u) << flags;
    }
    EXPECT_EQ(ReadLines(link), std::vector<std::string>{"kept"});
    TRV_File held;
    ASSERT_EQ(held.Open(victim.c_str(), TRV_FILE_OPEN_READ, nullptr), 1);
    const int fd = open(victim.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
        TRV_File file;
        const std::string own = "/proc/self/fd/" + std::to_string(fd);
        EXPECT_EQ(file.Open(own.c_str(), TRV_FILE_OPEN_EXISTING, nullptr), 1);
    }
    close(fd);
}
