/*
 * Checks path queries, creation, deletion, renaming and opening against real entries in a
 * temporary directory that is new for each fixture test. Most calls return 1 or 0 and write an
 * error code, and the tests check the two together. Environment variables and the switched-off
 * rename ways are state of the whole process, so guard objects put them back in their destructors,
 * even when an assertion leaves a test early. The FIFO test reaches beyond the path functions and
 * runs four loaders through one table.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/TRV_Errors.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "core/TRV_Types.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileSystem.h"
#include "support/ReportCapture.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlParser.h"
#include "support/TempDir.h"
#include "text/TRV_Time.h"

namespace {

class FileInfoTest : public ::testing::Test {
protected:
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a
    // failure the caller still gets a record to compare. The error starts at 12345, so a success
    // has to write 0 itself.
    tagTRV_FILE_INFO Info(const std::string& path, uint32_t flags = 0)
    {
        tagTRV_FILE_INFO info{};
        uint32_t error = 12345;
        EXPECT_EQ(TRV_GetFileInfo(path.c_str(), flags, &info, &error), 1) << path;
        EXPECT_EQ(error, 0u);
        return info;
    }

    TempDir m_Dir;
};

// Restores an environment variable after a test changes it.
class EnvVar {
public:
    // Copies the old value before changing the variable, since the pointer from getenv may not
    // outlive setenv. A null value unsets the variable.
    EnvVar(const char* name, const char* value) : m_Name(name)
    {
        const char* old = getenv(name);
        m_Had = old != nullptr;
        if (old)
            m_Old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar()
    {
        if (m_Had)
            setenv(m_Name.c_str(), m_Old.c_str(), 1);
        else
            unsetenv(m_Name.c_str());
    }

private:
    std::string m_Name;
    // Tells a variable that was unset from one that was set but empty, so the destructor knows
    // whether to set or to unset.
    bool m_Had = false;
    std::string m_Old;
};

}  // namespace

TEST_F(FileInfoTest, AttributesOfEachKindOfEntry)
{
    std::string regular = m_Dir.WriteFile("plain.txt", "hello");
    std::string hidden = m_Dir.WriteFile(".hidden", "x");
    std::string readOnly = m_Dir.WriteFile("ro.txt", "x");
    // An explicit chmod gives exactly 0444, whatever the umask was when the file was made.
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    std::string dir = m_Dir / "sub";
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    std::string hiddenDir = m_Dir / ".cache";
    ASSERT_EQ(mkdir(hiddenDir.c_str(), 0755), 0);
    std::string link = m_Dir / "link";
    ASSERT_EQ(symlink(regular.c_str(), link.c_str()), 0);
    std::string fifo = m_Dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::string sparse = m_Dir / "sparse";
    {
        // Growing the file to 64 MiB without writing leaves a hole, so it has a size but next to
        // no blocks. That is what the sparse row expects to be recognised.
        int fd = open(sparse.c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, 64 * 1024 * 1024), 0);
        close(fd);
    }

    // Attributes are compared as a whole value, so NORMAL is expected only where no other
    // attribute applies. Trailing slashes must not hide the leading dot of ".cache", while "." and
    // ".." as last component do not count as hidden names. The link is described as itself unless
    // the flag asks for its target.
    struct Case {
        std::string Path;
        uint32_t Flags;
        uint32_t Attributes;
    } cases[] = {
        {regular, 0, TRV_FILE_ATTRIBUTE_NORMAL},
        {hidden, 0, TRV_FILE_ATTRIBUTE_HIDDEN},
        {readOnly, 0, TRV_FILE_ATTRIBUTE_READONLY},
        {dir, 0, TRV_FILE_ATTRIBUTE_DIRECTORY},
        {dir + "/", 0, TRV_FILE_ATTRIBUTE_DIRECTORY},
        {hiddenDir, 0, TRV_FILE_ATTRIBUTE_DIRECTORY | TRV_FILE_ATTRIBUTE_HIDDEN},
        {hiddenDir + "//", 0, TRV_FILE_ATTRIBUTE_DIRECTORY | TRV_FILE_ATTRIBUTE_HIDDEN},
        {dir + "/..", 0, TRV_FILE_ATTRIBUTE_DIRECTORY},
        {dir + "/.", 0, TRV_FILE_ATTRIBUTE_DIRECTORY},
        {link, 0, TRV_FILE_ATTRIBUTE_REPARSE_POINT},
        {link, TRV_FILE_INFO_FOLLOW_LINKS, TRV_FILE_ATTRIBUTE_NORMAL},
        {fifo, 0, TRV_FILE_ATTRIBUTE_SYSTEM},
        {"/dev/null", 0, TRV_FILE_ATTRIBUTE_SYSTEM},
        {sparse, 0, TRV_FILE_ATTRIBUTE_SPARSE_FILE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Info(c.Path, c.Flags).Attributes, c.Attributes) << c.Path;
    }
}

TEST_F(FileInfoTest, SizesLinksOwnerAndIdentity)
{
    std::string path = m_Dir.WriteFile("data.bin", std::string(10000, 'a'));
    std::string second = m_Dir / "hardlink";
    // A second name for the same inode raises the link count to 2.
    ASSERT_EQ(link(path.c_str(), second.c_str()), 0);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);

    tagTRV_FILE_INFO info = Info(path);
    EXPECT_EQ(info.Size, 10000u);
    // st_blocks counts units of 512 bytes, whatever block size the file system uses.
    EXPECT_EQ(info.SizeOnDisk, static_cast<uint64_t>(st.st_blocks) * 512u);
    EXPECT_EQ(info.HardLinks, 2u);
    EXPECT_EQ(info.Uid, st.st_uid);
    EXPECT_EQ(info.Gid, st.st_gid);
    EXPECT_EQ(info.Inode, st.st_ino);
    EXPECT_EQ(info.Device, st.st_dev);
    EXPECT_TRUE(S_ISREG(info.Mode));
}

TEST_F(FileInfoTest, TimesAreAbsoluteTimes)
{
    std::string path = m_Dir.WriteFile("dated.txt", "x");
    // Modification 2001-09-09 01:46:40.5, access 1960-01-01 (before 1970).
    struct timespec times[2] = {{-315619200, 0}, {1000000000, 500000000}};
    // Entry 0 is the access time and entry 1 the modification time. The negative value is 3653
    // days of 86400 seconds before 1970, so the conversion has to handle signed seconds.
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

    tagTRV_FILE_INFO info = Info(path);
    EXPECT_EQ(info.FileDate.ModificationDate, TRV_UnixTimeToAbsTime(1000000000, 500000000));
    EXPECT_EQ(info.FileDate.LastAccessDate, TRV_UnixTimeToAbsTime(-315619200, 0));
    // Creation is the birth time where recorded (just now), else 0
    // (unknown); never the modification or change time.
    uint64_t now = TRV_GetAbsTime();
    // The lower bound lies far above the modification time of 1000000000 set here, so a creation
    // date filled from that time fails the check.
    bool birth = info.FileDate.CreationDate > TRV_UnixTimeToAbsTime(1700000000, 0) &&
                 info.FileDate.CreationDate <= now;
    EXPECT_TRUE(birth || info.FileDate.CreationDate == 0);
}

TEST_F(FileInfoTest, MissingPathFailsAndLeavesTheRecord)
{
    tagTRV_FILE_INFO info{};
    // A marker value: a failed call must not clear or partly fill the record.
    info.Size = 77;
    uint32_t error = 0;
    EXPECT_EQ(TRV_GetFileInfo((m_Dir / "missing").c_str(), 0, &info, &error), 0);
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    EXPECT_EQ(info.Size, 77u);
    EXPECT_EQ(TRV_GetFileInfo(nullptr, 0, &info, &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
}

TEST_F(FileInfoTest, ExistenceTests)
{
    std::string file = m_Dir.WriteFile("f", "x");
    std::string dangling = m_Dir / "dangling";
    // The target never exists. The table expects such a link to count as an existing path and as a
    // file, while a link to a directory counts as a directory.
    ASSERT_EQ(symlink((m_Dir / "nowhere").c_str(), dangling.c_str()), 0);
    std::string dirLink = m_Dir / "dirlink";
    ASSERT_EQ(symlink(m_Dir.Path().c_str(), dirLink.c_str()), 0);

    struct Case {
        std::string Path;
        int Path_, File, Dir;
    } cases[] = {
        {file, 1, 1, 0},
        {m_Dir.Path(), 1, 0, 1},
        {dangling, 1, 1, 0},
        {dirLink, 1, 0, 1},
        {m_Dir / "missing", 0, 0, 0},
        {"", 0, 0, 0},
    };
    // In each row with an existing path exactly one of file and directory is 1; for a missing or
    // empty path all three are 0.
    for (const Case& c : cases) {
        EXPECT_EQ(TRV_IsPathExists(c.Path.c_str()), c.Path_) << c.Path;
        EXPECT_EQ(TRV_IsFileExists(c.Path.c_str()), c.File) << c.Path;
        EXPECT_EQ(TRV_IsDirExists(c.Path.c_str()), c.Dir) << c.Path;
    }
}

// A directory is readable when it opens and lists; anything else gives the
// reason (the unreadable case runs as another user in the program's tests).
TEST_F(FileInfoTest, CheckDirReadableGivesTheReason)
{
    std::string file = m_Dir.WriteFile("f", "x");
    // A regular file gives the same code as a missing path, and an empty path counts as a bad
    // parameter.
    struct Case {
        std::string Path;
        int Result;
        uint32_t Error;
    } cases[] = {
        {m_Dir.Path(), 1, TRV_ERR_NONE},
        {m_Dir / "missing", 0, TRV_ERR_NOT_FOUND},
        {file, 0, TRV_ERR_NOT_FOUND},
        {"", 0, TRV_ERR_INVALID_PARAM},
    };
    for (const Case& c : cases) {
        uint32_t error = 12345;
        EXPECT_EQ(TRV_CheckDirReadable(c.Path.c_str(), &error), c.Result) << c.Path;
        EXPECT_EQ(error, c.Error) << c.Path;
    }
}

TEST_F(FileInfoTest, CreateDirectoryWithParentsAndModes)
{
    // The doubled slash is on purpose: the result must be reachable as a/b/c, with no empty level
    // in between.
    std::string deep = m_Dir / "a/b//c";
    uint32_t error = 1;
    ASSERT_EQ(TRV_CreateDirectory(deep.c_str(), &error), 1);
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(TRV_IsDirExists((m_Dir / "a/b/c").c_str()), 1);
    EXPECT_EQ(TRV_CreateDirectory(deep.c_str(), &error), 1);  // existing is fine

    std::string privateDir = m_Dir / "private/inner";
    // The private mode has to reach the parent made on the way as well as the last level, so both
    // are checked for 0700. The null error pointer shows that the code is optional.
    ASSERT_EQ(TRV_CreateDirectory(privateDir.c_str(), nullptr, TRV_DIR_MODE_PRIVATE), 1);
    struct stat st {};
    ASSERT_EQ(stat(privateDir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat((m_Dir / "private").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    std::string file = m_Dir.WriteFile("file", "x");
    // A regular file in the middle of the path makes the call fail; only a non-zero code is
    // required here.
    EXPECT_EQ(TRV_CreateDirectory((file + "/sub").c_str(), &error), 0);
    EXPECT_NE(error, 0u);
    // An existing directory counts as success, but an existing file of that name does not.
    EXPECT_EQ(TRV_CreateDirectory(file.c_str(), &error), 0);
    EXPECT_EQ(error, TRV_ERR_ALREADY_EXISTS);
    EXPECT_EQ(TRV_CreateDirectory("", &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
}

TEST_F(FileInfoTest, DeleteFileRemovesFilesNotDirectories)
{
    std::string file = m_Dir.WriteFile("f", "x");
    uint32_t error = 1;
    EXPECT_EQ(TRV_DeleteFile(file.c_str(), &error), 1);
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(TRV_IsPathExists(file.c_str()), 0);
    EXPECT_EQ(TRV_DeleteFile(file.c_str(), &error), 0);
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    // The fixture's own directory serves as the target: the call must fail and leave it in place.
    EXPECT_EQ(TRV_DeleteFile(m_Dir.Path().c_str(), &error), 0);
    EXPECT_EQ(TRV_IsDirExists(m_Dir.Path().c_str()), 1);
}

TEST_F(FileInfoTest, RemoveDirectoryRemovesOnlyEmptyDirectories)
{
    const std::string dir = m_Dir / "d";
    ASSERT_EQ(TRV_CreateDirectory(dir.c_str()), 1);
    std::string file = m_Dir.WriteFile("d/f", "x");
    uint32_t error = 0;
    // The file inside makes the directory non-empty, so the call must refuse and not delete the
    // content.
    EXPECT_EQ(TRV_RemoveDirectory(dir.c_str(), &error), 0);
    EXPECT_NE(error, 0u);
    EXPECT_EQ(TRV_RemoveDirectory(file.c_str(), &error), 0);
    EXPECT_EQ(TRV_IsFileExists(file.c_str()), 1);
    // With its only entry gone, the same directory can now be removed.
    ASSERT_EQ(TRV_DeleteFile(file.c_str()), 1);
    EXPECT_EQ(TRV_RemoveDirectory(dir.c_str(), &error), 1);
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(TRV_IsPathExists(dir.c_str()), 0);
    EXPECT_EQ(TRV_RemoveDirectory("", &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
}

TEST_F(FileInfoTest, RenameFileNeverReplacesAnEntry)
{
    std::string from = m_Dir.WriteFile("a", "first");
    std::string taken = m_Dir.WriteFile("b", "second");
    uint32_t error = 1;
    // Both contents are read back afterwards, since a refused rename must change neither side.
    EXPECT_EQ(TRV_RenameFile(from.c_str(), taken.c_str(), &error), 0);
    EXPECT_EQ(error, TRV_ERR_ALREADY_EXISTS);
    EXPECT_EQ(ReadWholeFile(from), "first");
    EXPECT_EQ(ReadWholeFile(taken), "second");

    std::string to = m_Dir / "c";
    EXPECT_EQ(TRV_RenameFile(from.c_str(), to.c_str(), &error), 1);
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(TRV_IsPathExists(from.c_str()), 0);
    EXPECT_EQ(ReadWholeFile(to), "first");

    // The source was renamed just above, so it is the missing one here; the target name is free.
    EXPECT_EQ(TRV_RenameFile(from.c_str(), (m_Dir / "d").c_str(), &error), 0);
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    EXPECT_EQ(TRV_RenameFile(nullptr, to.c_str(), &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
}

// Each way of the rename, as a file system without the ways before it
// leaves it (FUSE drivers take no rename flags, FAT has no hard links):
// never over a taken name, never a held file's name given to another.
TEST_F(FileInfoTest, RenameFallbackNeverReplacesNorRenamesAnotherFile)
{
    struct Way {
        const char* Name;
        // A mask of the ways to switch off. With 0 the first way is used, with one bit set the
        // hard link, and with both bits set the checked rename.
        uint32_t Off;
    };
    const Way ways[] = {{"no-replace rename", 0},
                        {"hard link", TRV_RENAME_WAY_NOREPLACE},
                        {"checked rename", TRV_RENAME_WAY_NOREPLACE | TRV_RENAME_WAY_LINK}};
    // The mask is shared by the whole process. A failed ASSERT returns from the test at once, so
    // the reset sits in a destructor and not after the loop.
    struct Restore {
        ~Restore() { TRV_SetRenameWaysOffForTest(0); }
    } restore;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.Name);
        TRV_SetRenameWaysOffForTest(way.Off);
        // Each way works in a directory named after its mask, such as w0, so files left by one
        // round cannot get in the way of the next.
        const std::string sub = std::string("w") + std::to_string(way.Off);
        ASSERT_EQ(mkdir((m_Dir / sub).c_str(), 0700), 0);
        const std::string from = m_Dir.WriteFile(sub + "/temp", "copy");
        const std::string taken = m_Dir.WriteFile(sub + "/taken", "kept");
        const int dir = open((m_Dir / sub).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(dir, 0);
        // The descriptor stays with the file's inode, not its name, so it still stands for the
        // original after "temp" is moved away.
        const int held = open(from.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        uint32_t error = 0;
        EXPECT_EQ(TRV_RenameHeldFileAt(held, dir, "temp", dir, "taken", &error), 0);
        EXPECT_EQ(error, TRV_ERR_ALREADY_EXISTS);
        // A failure must leave the name of the failing call behind; which one is checked further
        // down.
        EXPECT_STRNE(TRV_GetFailedRenameCall(), "");
        EXPECT_EQ(ReadWholeFile(from), "copy");
        EXPECT_EQ(ReadWholeFile(taken), "kept");
        // Another file put at the temporary's name is not the held one.
        ASSERT_EQ(rename(from.c_str(), (m_Dir / (sub + "/aside")).c_str()), 0);
        // The name "temp" now leads to a different inode than the held descriptor.
        m_Dir.WriteFile(sub + "/temp", "other");
        // This check is made for the checked rename only. It expects the exchanged file to be
        // noticed and the free name to stay free.
        if (way.Off == (TRV_RENAME_WAY_NOREPLACE | TRV_RENAME_WAY_LINK)) {
            EXPECT_EQ(TRV_RenameHeldFileAt(held, dir, "temp", dir, "free", &error), 0);
            EXPECT_EQ(error, TRV_ERR_FILE_CHANGED);
            EXPECT_EQ(TRV_IsPathExists((m_Dir / (sub + "/free")).c_str()), 0);
        }
        // Removes the other file and brings the held one back to "temp", so that the next rename
        // has to succeed.
        ASSERT_EQ(unlink(from.c_str()), 0);
        ASSERT_EQ(rename((m_Dir / (sub + "/aside")).c_str(), from.c_str()), 0);
        EXPECT_EQ(TRV_RenameHeldFileAt(held, dir, "temp", dir, "free", &error), 1);
        EXPECT_EQ(error, 0u);
        // A success has to clear the name left by the earlier failure.
        EXPECT_STREQ(TRV_GetFailedRenameCall(), "");
        EXPECT_EQ(TRV_IsPathExists(from.c_str()), 0);
        EXPECT_EQ(ReadWholeFile(m_Dir / (sub + "/free")), "copy");
        // A missing file names the call that failed.
        EXPECT_EQ(TRV_RenameFileAt(dir, "temp", dir, "again", &error), 0);
        EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
        // Each way is known by the first call that meets the missing name: renameat2 with nothing
        // switched off, linkat without the first way, fstatat without the first two.
        EXPECT_STREQ(TRV_GetFailedRenameCall(), way.Off == 0 ? "renameat2" : way.Off == TRV_RENAME_WAY_NOREPLACE
                                                                                    ? "linkat"
                                                                                    : "fstatat");
        close(held);
        close(dir);
    }
}

// A program's own data entries: made where missing, opened from their
// directory; a link (dangling or not), another kind of entry or another
// user's entry is refused with the reason, and nothing is made through it.
TEST_F(FileInfoTest, OwnEntriesFollowNoLinkAndRefuseOtherUsers)
{
    // The entries are opened by name relative to this descriptor, so it stays open until the table
    // is done.
    const int dir = open(m_Dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dir, 0);
    ASSERT_EQ(mkdir((m_Dir / "elsewhere").c_str(), 0700), 0);
    ASSERT_EQ(symlink((m_Dir / "elsewhere/made").c_str(), (m_Dir / "dangling").c_str()), 0);
    ASSERT_EQ(symlink((m_Dir / "elsewhere").c_str(), (m_Dir / "to-dir").c_str()), 0);
    ASSERT_EQ(mkfifo((m_Dir / "fifo").c_str(), 0600), 0);
    m_Dir.WriteFile("file", "x");
    ASSERT_EQ(mkdir((m_Dir / "theirs").c_str(), 0755), 0);
    // Only root can give the directory to another user. Otherwise it still belongs to the caller,
    // and its row expects it to open.
    const bool root = geteuid() == 0;
    if (root)
        ASSERT_EQ(chown((m_Dir / "theirs").c_str(), 65534, 65534), 0);
    struct Row {
        const char* Name;
        // 1 asks for a directory and 0 for a regular file; an existing entry of the other kind is
        // refused.
        int Directory;
        const char* Reason;  // nullptr: opened
    };
    const Row rows[] = {
        {"dangling", 0, "is a symbolic link, not followed"},
        {"to-dir", 1, "is a symbolic link, not followed"},
        {"fifo", 0, "is not a regular file"},
        {"file", 1, "is not a directory"},
        {"theirs", 1, root ? "belongs to another user" : nullptr},
        {"new-file", 0, nullptr},
        {"new-dir", 1, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        std::string reason;
        // Starts at -1, so that both a refusal and a success have to write it.
        int made = -1;
        const int fd = TRV_OpenOwnEntryAt(dir, row.Name, row.Directory, 1, 0700, &reason, &made);
        if (row.Reason) {
            EXPECT_LT(fd, 0);
            EXPECT_EQ(reason, row.Reason);
            EXPECT_EQ(made, 0);
        } else {
            EXPECT_GE(fd, 0) << reason;
            // Only the two "new-" names are missing beforehand, so an entry that was already there
            // must report 0 even though creating was allowed.
            EXPECT_EQ(made, strncmp(row.Name, "new-", 4) == 0 ? 1 : 0);
            if (fd >= 0)
                close(fd);
        }
    }
    // Creating through the dangling link would have made its target, so the target's absence is
    // checked as well as the refusal.
    EXPECT_FALSE(TRV_IsPathExists((m_Dir / "elsewhere/made").c_str()));
    close(dir);

    // Level by level: a link among the levels stops the walk, nothing is
    // made beyond it; a missing level without create is -1.
    std::string problem;
    EXPECT_EQ(TRV_CheckOwnDirectories(m_Dir.Path().c_str(), "to-dir/work", 1, 0700, &problem), 0);
    EXPECT_EQ(problem, m_Dir / "to-dir" + " is a symbolic link, not followed");
    EXPECT_FALSE(TRV_IsPathExists((m_Dir / "elsewhere/work").c_str()));
    // Nothing may be made without the create argument, so the -1 leaves a/b for the next call to
    // create.
    EXPECT_EQ(TRV_CheckOwnDirectories(m_Dir.Path().c_str(), "a/b", 0, 0700, &problem), -1);
    // The last argument names a file to be made inside the deepest directory.
    EXPECT_EQ(TRV_CheckOwnDirectories(m_Dir.Path().c_str(), "a/b", 1, 0700, &problem, "f.db"), 1);
    EXPECT_TRUE(TRV_IsRegularFile((m_Dir / "a/b/f.db").c_str()));
}

TEST_F(FileInfoTest, ProgramAndUserDirectories)
{
    char buffer[TRV_MAX_PATH];
    ASSERT_EQ(TRV_GetExeFileName(buffer, sizeof(buffer)), 1);
    EXPECT_NE(strstr(buffer, "test_libbase"), nullptr);
    // Two bytes cannot hold the path, and the call has to fail instead of returning a shortened
    // one.
    EXPECT_EQ(TRV_GetExeFileName(buffer, 2), 0);

    ASSERT_EQ(TRV_GetSystemDisk(buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "/");

    {
        // The trailing slash must be gone from the result, or the paths built on it would hold a
        // doubled one.
        EnvVar home("HOME", "/home/someone/");
        ASSERT_EQ(TRV_GetUserDir(buffer, sizeof(buffer)), 1);
        EXPECT_STREQ(buffer, "/home/someone");
        // With this variable unset, the configuration directory is derived from HOME.
        EnvVar xdg("XDG_CONFIG_HOME", nullptr);
        ASSERT_EQ(TRV_GetUserAppConfDir(buffer, sizeof(buffer)), 1);
        EXPECT_STREQ(buffer, "/home/someone/.config/Harbrook");
        // The guards for one variable are stacked. They are destroyed in reverse order, so each
        // puts back what it found and the last one restores the value from before the block.
        EnvVar relative("XDG_CONFIG_HOME", "relative/dir");  // not absolute: ignored
        ASSERT_EQ(TRV_GetUserAppConfDir(buffer, sizeof(buffer)), 1);
        EXPECT_STREQ(buffer, "/home/someone/.config/Harbrook");
        EnvVar set("XDG_CONFIG_HOME", "/srv/conf");
        ASSERT_EQ(TRV_GetUserAppConfDir(buffer, sizeof(buffer)), 1);
        EXPECT_STREQ(buffer, "/srv/conf/Harbrook");
    }
    {
        EnvVar home("HOME", nullptr);  // falls back to the password database
        EXPECT_EQ(TRV_GetUserDir(buffer, sizeof(buffer)), 1);
        EXPECT_EQ(buffer[0], '/');
    }
}

TEST_F(FileInfoTest, TempDirectoryAndUnpredictableNames)
{
    char buffer[TRV_MAX_PATH];
    {
        // The slash is added on purpose; the result is compared with the path without it.
        EnvVar tmp("TMPDIR", (m_Dir.Path() + "/").c_str());
        ASSERT_EQ(TRV_GetTempDir(buffer, sizeof(buffer)), 1);
        EXPECT_EQ(std::string(buffer), m_Dir.Path());

        char made[TRV_MAX_PATH];
        ASSERT_EQ(TRV_MakeTempDir("unit_", made, sizeof(made)), 1);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(std::string(made).rfind(m_Dir.Path() + "/unit_", 0), 0u);
        struct stat st {};
        ASSERT_EQ(stat(made, &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);

        char file1[TRV_MAX_PATH];
        char file2[TRV_MAX_PATH];
        // The same directory and prefix are used twice, and the names must still differ.
        ASSERT_EQ(TRV_MakeTempFile(made, "part_", file1, sizeof(file1)), 1);
        ASSERT_EQ(TRV_MakeTempFile(made, "part_", file2, sizeof(file2)), 1);
        EXPECT_STRNE(file1, file2);
        ASSERT_EQ(stat(file1, &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        // Without a directory the file goes to the temporary directory, still the fixture's own
        // here, and without a prefix its name starts with "harbrook_".
        ASSERT_EQ(TRV_MakeTempFile(nullptr, nullptr, file1, sizeof(file1)), 1);
        EXPECT_EQ(std::string(file1).rfind(m_Dir.Path() + "/harbrook_", 0), 0u);

        uint32_t error = 0;
        // Eight bytes are too few for the full path.
        EXPECT_EQ(TRV_MakeTempFile(made, "p_", file1, 8, &error), 0);
        EXPECT_EQ(error, TRV_ERR_PATH_TOO_LONG);
    }
    {
        std::string missing = m_Dir / "new/tmp";
        EnvVar tmp("TMPDIR", missing.c_str());
        // Two levels are missing. By default that is a failure; with the third argument set, both
        // are made.
        EXPECT_EQ(TRV_GetTempDir(buffer, sizeof(buffer)), 0);
        ASSERT_EQ(TRV_GetTempDir(buffer, sizeof(buffer), 1), 1);
        EXPECT_EQ(std::string(buffer), missing);
        EXPECT_EQ(TRV_IsDirExists(missing.c_str()), 1);
    }
    {
        EnvVar tmp("TMPDIR", nullptr);
        // With TMPDIR unset the answer is /tmp.
        ASSERT_EQ(TRV_GetTempDir(buffer, sizeof(buffer)), 1);
        EXPECT_STREQ(buffer, "/tmp");
    }
}

TEST_F(FileInfoTest, OpenRegularFileRefusesEveryOtherKind)
{
    const std::string file = m_Dir.WriteFile("plain.txt", "text");
    const std::string fifo = m_Dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = m_Dir / "link";
    ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
    struct Case {
        std::string Path;
        uint32_t Flags;
        uint32_t Error;  // 0: opens
    };
    // A link to a regular file opens unless the no-follow flag is given. A directory has a code of
    // its own, the translated EISDIR, while a FIFO and a device share the invalid-file code.
    const Case cases[] = {
        {file, 0, 0},
        {link, 0, 0},
        {link, TRV_OPEN_NO_FOLLOW, TRV_ERR_INVALID_FILE},
        {fifo, 0, TRV_ERR_INVALID_FILE},
        {"/dev/null", 0, TRV_ERR_INVALID_FILE},
        {m_Dir.Path(), 0, TRV_TranslateOsError(EISDIR)},
        {m_Dir / "missing", 0, TRV_ERR_NOT_FOUND},
        {"", 0, TRV_ERR_INVALID_PARAM},
    };
    for (const Case& c : cases) {
        uint32_t error = 12345;
        const int fd = TRV_OpenRegularFile(c.Path.c_str(), O_RDONLY, 0, c.Flags, &error);
        EXPECT_EQ(error, c.Error) << c.Path;
        EXPECT_EQ(fd >= 0, c.Error == 0) << c.Path;
        if (fd >= 0) {
            // A descriptor still in non-blocking mode would surprise callers that expect plain
            // blocking reads.
            EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << c.Path;  // blocking again
            close(fd);
        }
    }
}

TEST_F(FileInfoTest, LoadersRefuseAFifoWithoutWaitingForAWriter)
{
    // A writer waits on the FIFO: a loader that opened it would get its
    // (empty) content instead of a refusal. Opened for reading by the test
    // afterwards, the writer is released either way.
    const std::string fifo = m_Dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Wraps each loader so that it returns one error code, which lets a single loop judge them
    // all.
    const std::vector<std::pair<const char*, std::function<uint32_t()>>> loaders = {
        {"TRV_ConfigObj::Load",
         [&] {
             TRV_ConfigObj object;
             uint32_t error = 0;
             EXPECT_EQ(object.Load(fifo.c_str(), nullptr, &error), 0);
             return error;
         }},
        {"TRV_StringStor::Open",
         [&] {
             TRV_StringStor store;
             uint32_t error = 0;
             EXPECT_EQ(store.Open(fifo.c_str(), &error), 0);
             return error;
         }},
        {"TRV_File::Open",
         [&] {
             TRV_File file;
             uint32_t error = 0;
             EXPECT_EQ(file.Open(fifo.c_str(), TRV_FILE_FLAG_READ, &error), 0);
             return error;
         }},
        {"TRV_XmlParser::LoadXmlFile",
         [&] {
             TRV_XmlParser parser;
             TRV_XmlFile xml;
             // The XML parser is checked through its return value and its report, so the capture
             // has to exist before the call. The expected message is turned into the code the
             // other loaders return.
             ReportCapture capture;
             EXPECT_EQ(parser.LoadXmlFile(fifo.c_str(), &xml), 0);
             return capture.Contains("Cannot open XML file - " + fifo) ? TRV_ERR_INVALID_FILE : 0u;
         }},
    };
    for (const auto& [name, load] : loaders) {
        // Opening a FIFO for writing blocks until a reader appears, hence the separate thread.
        std::thread writer([&fifo] {
            const int fd = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd >= 0)
                close(fd);
        });
        EXPECT_EQ(load(), TRV_ERR_INVALID_FILE) << name;
        // Has to come before the join, or a writer that no loader released would block it for
        // good. O_NONBLOCK lets this open return even with no writer there. The descriptor is
        // closed only after the join, so a thread that starts late still finds a reader.
        const int release = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        writer.join();
        if (release >= 0)
            close(release);
    }
}

// Modes read as a listing writes them, special bits included.
TEST(FileModeText, ReadsAsAListingWritesIt)
{
    // A special bit takes the place of the execute letter, in lower case when execute is set too:
    // 04755 has owner execute and gives "rws", while 02644 has no group execute and gives "r-S".
    // The sticky bit does the same in the last place, with 01777 ending in "t" and 01000 in "T".
    const struct {
        uint32_t Mode;
        const char* Text;
    } cases[] = {
        {S_IFREG | 0644, "-rw-r--r--"}, {S_IFREG | 0600, "-rw-------"}, {S_IFDIR | 01777, "drwxrwxrwt"},
        {S_IFREG | 04755, "-rwsr-xr-x"}, {S_IFREG | 02644, "-rw-r-Sr--"}, {S_IFLNK | 0777, "lrwxrwxrwx"},
        {S_IFIFO | 0620, "prw--w----"}, {S_IFCHR | 0666, "crw-rw-rw-"}, {S_IFDIR | 01000, "d--------T"},
    };
    for (const auto& c : cases) {
        // The text is ten characters, one for the type and nine for the permissions, so 16 bytes
        // leave room for the terminator.
        char text[16] = {};
        TRV_FormatFileMode(c.Mode, text, sizeof(text));
        EXPECT_STREQ(text, c.Text) << std::oct << c.Mode;
    }
}
