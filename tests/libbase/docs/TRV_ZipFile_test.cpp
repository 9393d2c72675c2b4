/*
 * Writes archives and lets the unzip program judge them, so the checks do not rest on the reading
 * code of the same class. An archive goes from Create through its members to Close, and appears at
 * its path only then. Members come from strings, from whole files or from data deflated
 * beforehand. VerifyMember and VerifyArchive read a finished archive back by path and need no open
 * object.
 */
#include "docs/TRV_ZipFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "core/TRV_Errors.h"
#include "support/CommandOutput.h"
#include "support/TempDir.h"

TEST(TRV_ZipFile, WritesMembersThatUnzipReads)
{
    TempDir dir;
    std::string path = dir / "report.zip";
    TRV_ZipFile zip(TRV_ZIP_DEFAULT_LEVEL, 16, 0);
    ASSERT_EQ(zip.IsObjectValid(), 1u);
    uint32_t error = 0;
    ASSERT_EQ(zip.Create(path.c_str(), &error), 1) << error;
    ASSERT_EQ(zip.OpenFileInZip("Disk Report", &error), 1);
    std::string expected;
    for (int i = 0; i < 200; ++i) {
        std::string line = "line " + std::to_string(i) + " ünïcode";
        ASSERT_EQ(zip.WriteStringInZip(line.c_str(), &error), 1);
        // WriteStringInZip adds the line break itself; the strings passed to it have none.
        expected += line + "\n";
    }
    // Opening the next member closes the first.
    ASSERT_EQ(zip.OpenFileInZip("second/member.txt", &error), 1);
    ASSERT_EQ(zip.WriteStringInZip("x", &error), 1);
    ASSERT_EQ(zip.CloseFileInZip(&error), 1);
    // Nothing is at the path before Close.
    EXPECT_EQ(dir.Entries().size(), 1u);
    // The one entry is the temporary file, which has another name in the same directory.
    EXPECT_NE(dir.Entries()[0], "report.zip");
    ASSERT_EQ(zip.Close(&error), 1) << error;
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"report.zip"});
    EXPECT_EQ(CommandOutput("unzip -Z1 '" + path + "'"), "Disk Report\nsecond/member.txt\n");
    EXPECT_EQ(CommandOutput("unzip -p '" + path + "' 'Disk Report'"), expected);
    // Tests the CRC of each member. The output of unzip is dropped, so "ok" appears only when it
    // exits with 0.
    EXPECT_EQ(CommandOutput("unzip -tq '" + path + "' >/dev/null 2>&1 && echo ok"), "ok\n");
}

TEST(TRV_ZipFile, AnAbandonedArchiveLeavesTheOldFile)
{
    TempDir dir;
    std::string path = dir.WriteFile("old.zip", "old content");
    {
        // The member is still open and Close is never called when the scope ends. The destructor
        // must then remove the temporary file and leave the old archive alone.
        TRV_ZipFile zip(TRV_ZIP_DEFAULT_LEVEL, TRV_ZIP_DEFAULT_BUFFER, 0);
        uint32_t error = 0;
        ASSERT_EQ(zip.Create(path.c_str(), &error), 1);
        ASSERT_EQ(zip.OpenFileInZip("m", &error), 1);
        ASSERT_EQ(zip.WriteStringInZip("partial", &error), 1);
    }
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"old.zip"});
    EXPECT_EQ(CommandOutput("cat '" + path + "'"), "old content");
}

TEST(TRV_ZipFile, MisuseAndMissingDirectoriesFail)
{
    TempDir dir;
    TRV_ZipFile zip(TRV_ZIP_DEFAULT_LEVEL, TRV_ZIP_DEFAULT_BUFFER, 0);
    uint32_t error = 0;
    EXPECT_EQ(zip.Create((dir / "no/such/r.zip").c_str(), &error), 0);
    EXPECT_NE(error, 0u);
    // After the failed Create there is no archive, and every later call returns 0, Close included.
    EXPECT_EQ(zip.OpenFileInZip("m", &error), 0);
    EXPECT_EQ(zip.WriteStringInZip("x", &error), 0);
    EXPECT_EQ(zip.CloseFileInZip(&error), 0);
    EXPECT_EQ(zip.Close(&error), 0);
    ASSERT_EQ(zip.Create((dir / "r.zip").c_str(), &error), 1);
    // Unlike a failed workbook, the archive survives misuse: these two calls are refused, and
    // Close still succeeds below.
    EXPECT_EQ(zip.WriteStringInZip("x", &error), 0);  // no member open
    EXPECT_EQ(zip.OpenFileInZip("", &error), 0);
    // Close without a member gives an empty, valid archive.
    ASSERT_EQ(zip.Close(&error), 1);
    EXPECT_EQ(CommandOutput("unzip -Z1 '" + (dir / "r.zip") + "' 2>/dev/null"), "Empty zipfile.\n");
}

// A whole file as a member: unzip reads it back byte for byte with its
// permission bits; the member verifies with the CRC and size AddFile gave,
// and not with any other; a stop ends the member.
TEST(TRV_ZipFile, AddFileAndVerifyMember)
{
    TempDir dir;
    std::string data(700000, '\0');
    // A fixed pattern that varies from byte to byte and includes zero bytes, starting with
    // data[0]. For i = 1 it gives 7919 >> 3 = 989, cut to the byte 0xDD.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>((i * 7919) >> 3);
    const std::string source = dir.WriteFile("source.bin", data);
    // Set explicitly, since the mode of a new file depends on the umask. 0640 is what unzip must
    // list as -rw-r-----.
    chmod(source.c_str(), 0640);
    const std::string path = dir / "file.zip";
    TRV_ZipFile zip(TRV_ZIP_DEFAULT_LEVEL, TRV_ZIP_DEFAULT_BUFFER, 0);
    uint32_t error = 0;
    uint32_t crc = 0;
    uint64_t size = 0;
    uint64_t reported = 0;
    // The callback gets the bytes since the last call, not a running total, so their sum must
    // equal the file size. Its second argument is the pointer given to AddFile. Returning 1 goes
    // on and 0 stops.
    auto progress = [](uint64_t bytes, void* sum) {
        *static_cast<uint64_t*>(sum) += bytes;
        return 1;
    };
    ASSERT_EQ(zip.Create(path.c_str(), &error), 1);
    ASSERT_EQ(zip.AddFile(source.c_str(), "dir/source.bin", nullptr, progress, &reported, &crc, &size, &error), 1);
    ASSERT_EQ(zip.Close(&error), 1);
    EXPECT_EQ(size, data.size());
    EXPECT_EQ(reported, data.size());
    EXPECT_EQ(CommandOutput("unzip -p '" + path + "' dir/source.bin"), data);
    EXPECT_NE(CommandOutput("unzip -Z -l '" + path + "'").find("-rw-r-----"), std::string::npos);
    EXPECT_EQ(TRV_ZipFile::VerifyMember(path.c_str(), "dir/source.bin", size, crc, &error), 1);
    // The size is one less with the right CRC, then the CRC has one bit flipped with the right
    // size: either difference alone must fail the member.
    EXPECT_EQ(TRV_ZipFile::VerifyMember(path.c_str(), "dir/source.bin", size - 1, crc, &error), 0);
    EXPECT_EQ(error, TRV_ERR_VERIFY_DIFFERENT);
    EXPECT_EQ(TRV_ZipFile::VerifyMember(path.c_str(), "dir/source.bin", size, crc ^ 1, &error), 0);
    EXPECT_EQ(TRV_ZipFile::VerifyMember(path.c_str(), "other", size, crc, &error), 0);
    EXPECT_EQ(TRV_ZipFile::VerifyMember((dir / "missing.zip").c_str(), "x", 0, 0, &error), 0);

    TRV_ZipFile stopped(TRV_ZIP_DEFAULT_LEVEL, TRV_ZIP_DEFAULT_BUFFER, 0);
    ASSERT_EQ(stopped.Create((dir / "stopped.zip").c_str(), &error), 1);
    // Stops at the first report. AddFile then returns 0 with TRV_ERR_STOPPED, which lets a caller
    // tell a stop from a read or write error.
    auto refuse = [](uint64_t, void*) { return 0; };
    EXPECT_EQ(stopped.AddFile(source.c_str(), "m", nullptr, refuse, nullptr, &crc, &size, &error), 0);
    EXPECT_EQ(error, TRV_ERR_STOPPED);
    EXPECT_EQ(stopped.AddFile((dir / "none").c_str(), "m", nullptr, nullptr, nullptr, &crc, &size, &error), 0);
}

// Files deflated in memory (also at level 0, stored) go in as members that
// unzip reads back; the whole archive verifies member by member, and a
// damaged byte fails it.
TEST(TRV_ZipFile, DeflatedMembersAndArchiveCheck)
{
    TempDir dir;
    const std::string text = dir.WriteFile("text.txt", std::string(300000, 'z'));
    const std::string empty = dir.WriteFile("empty", "");
    const std::string path = dir / "deflated.zip";
    TRV_ZipFile zip(TRV_ZIP_DEFAULT_LEVEL, TRV_ZIP_DEFAULT_BUFFER, 0);
    uint32_t error = 0;
    ASSERT_EQ(zip.Create(path.c_str(), &error), 1);
    for (int32_t level : {6, 0}) {
        // An empty file goes through both levels as well, since it has no data to deflate or
        // store.
        for (const std::string& source : {text, empty}) {
            // Declared inside the loop so that each file starts with an empty result.
            tagTRV_ZIP_DEFLATED deflated;
            ASSERT_EQ(TRV_ZipFile::DeflateFile(source.c_str(), level, nullptr, nullptr, nullptr, &deflated, &error), 1);
            // The level and the bare file name form the member name, such as "6/text.txt", which
            // keeps the two passes apart in one archive.
            const std::string member = std::to_string(level) + "/" + source.substr(source.rfind('/') + 1);
            ASSERT_EQ(zip.AddDeflated(member.c_str(), deflated, &error), 1) << error;
            if (level && source == text) {
                // 300000 equal bytes shrink to almost nothing. Level 0 stores them at full length
                // and is left out of this check, as is the empty file.
                EXPECT_LT(deflated.Data.size(), 2000u);
            }
        }
    }
    uint64_t compressed = 0;
    // The CRC and size outputs may be null; only the compressed size is asked for here.
    ASSERT_EQ(zip.AddFileEx(text.c_str(), "streamed", nullptr, nullptr, nullptr, nullptr, nullptr, &compressed, &error), 1);
    EXPECT_LT(compressed, 2000u);
    ASSERT_EQ(zip.Close(&error), 1);
    EXPECT_EQ(CommandOutput("unzip -tq '" + path + "' >/dev/null && echo ok"), "ok\n");
    EXPECT_EQ(CommandOutput("unzip -p '" + path + "' 0/text.txt | wc -c"), "300000\n");
    std::string names;
    ASSERT_EQ(TRV_ZipFile::VerifyArchive(
                  path.c_str(), [&](const char* name, uint64_t, uint32_t) { names += std::string(name) + " "; }, &error),
              1);
    // The callback sees the members in the order they were added.
    EXPECT_EQ(names, "6/text.txt 6/empty 0/text.txt 0/empty streamed ");

    // One byte of the stored text changed: its CRC no longer matches.
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    std::string bytes(4096, '\0');
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    // The first 4096 bytes are enough: the deflated text before it takes less than 2000, so the
    // stored text begins within them. Reading started at 0, so the index is also the offset in the
    // file.
    const size_t at = std::string(bytes.data(), got).find("zzzzzzzz");
    ASSERT_NE(at, std::string::npos);
    // C requires a seek between reading and writing on the same stream. The offset of 4 lands
    // inside the run of z, so one data byte changes while all sizes stay right, and only the CRC
    // can show it.
    std::fseek(file, static_cast<long>(at) + 4, SEEK_SET);
    std::fputc('y', file);
    // Closing flushes the changed byte before VerifyArchive opens the file by its path.
    std::fclose(file);
    EXPECT_EQ(TRV_ZipFile::VerifyArchive(path.c_str(), nullptr, &error), 0);
    EXPECT_EQ(error, TRV_ERR_VERIFY_DIFFERENT);
}

// More than 65535 entries: the archive carries the ZIP64 end records, so
// that unzip sees every entry.
TEST(TRV_ZipFile, ManyEntriesUseZip64EndRecords)
{
    TempDir dir;
    const std::string path = dir / "many.zip";
    TRV_ZipFile zip(0, 0, 0);
    uint32_t error = 0;
    ASSERT_EQ(zip.Create(path.c_str(), &error), 1);
    // Left as constructed, it is a valid member without data, and the same one serves for all
    // names.
    tagTRV_ZIP_DEFLATED empty;
    // The plain end record counts entries in 16 bits, where 65537 would wrap to 1.
    for (int i = 0; i < 65537; ++i)
        ASSERT_EQ(zip.AddDeflated(std::to_string(i).c_str(), empty, &error), 1) << i;
    ASSERT_EQ(zip.Close(&error), 1);
    EXPECT_EQ(CommandOutput("unzip -tq '" + path + "' >/dev/null 2>&1 && echo ok"), "ok\n");
    EXPECT_EQ(CommandOutput("unzip -Z1 '" + path + "' | wc -l"), "65537\n");
}
