/*
 * Checks how file permissions are read as access-control entries: first the pure conversion of
 * permission bits to an access mask, then whole files read through TRV_GetFileAcl. Each file test
 * builds its own file in a fresh TempDir, sets its permissions and compares the returned entries
 * by position, so the order of the entries is part of what is checked. Named-user and named-group
 * entries are made by running the setfacl program, and that test is skipped where the program is
 * not found.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/TRV_Errors.h"
#include "fs/TRV_Acl.h"
#include "fs/TRV_Users.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

// Runs a program found on PATH with its arguments; true when it exits with 0.
bool RunProgram(std::vector<std::string> args)
{
    // The pointers refer into the strings of args, which is taken by value, so they stay writable
    // and valid until the spawn has returned.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, not -1, so anything but 0 means no child to
    // wait for.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    // A child ended by a signal has no exit code and counts as a failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool HaveSetfacl()
{
    return access("/usr/bin/setfacl", X_OK) == 0 || access("/bin/setfacl", X_OK) == 0;
}

// Expected names come from the same lookup library, so the tests hold whatever accounts the
// machine has.
std::string UserName(uint32_t uid)
{
    char name[260];
    TRV_GetUserNameFromId(uid, name, sizeof(name));
    return name;
}

std::string GroupName(uint32_t gid)
{
    char name[260];
    TRV_GetGroupNameFromId(gid, name, sizeof(name));
    return name;
}

constexpr uint32_t kRead = TRV_ACL_READ_ACCESS_MASK;
constexpr uint32_t kWrite = TRV_ACL_WRITE_ACCESS_MASK;
constexpr uint32_t kExec = TRV_ACL_EXECUTE_ACCESS_MASK;

}  // namespace

TEST(Acl, PermissionsToAccessMask)
{
    struct Case {
        uint32_t Permissions;
        uint32_t Mask;
    };
    // The last row is not the union of the three single ones: their bits together give 0x1301BF,
    // while 7 must give 0x1F01FF, which adds 0xC0040.
    const Case cases[] = {
        {0, 0},
        {TRV_ACL_PERM_READ, 0x1 | 0x8 | 0x80 | 0x20000 | 0x100000},
        {TRV_ACL_PERM_WRITE, 0x2 | 0x4 | 0x10 | 0x100 | 0x10000},
        {TRV_ACL_PERM_EXECUTE, 0x20},
        {TRV_ACL_PERM_READ | TRV_ACL_PERM_EXECUTE, kRead | kExec},
        {TRV_ACL_PERM_READ | TRV_ACL_PERM_WRITE, kRead | kWrite},
        {7, 0x1F01FF},  // read, write and execute: Full Control
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRV_AclPermissionsToAccessMask(c.Permissions), c.Mask) << c.Permissions;
}

TEST(Acl, ModeBitsGiveThreeEntries)
{
    TempDir dir;
    const std::string path = dir.WriteFile("plain", "x");
    // An explicit chmod makes the mode independent of the umask; 7, 5 and 1 differ, so swapped
    // entries would show.
    ASSERT_EQ(chmod(path.c_str(), 0751), 0);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);

    std::vector<tagTRV_ACL_ENTRY> entries;
    // Starting values that differ from the expected results prove that the call sets both outputs.
    int extended = -1;
    uint32_t error = 1;
    ASSERT_EQ(TRV_GetFileAcl(path.c_str(), &entries, &extended, &error), 1);
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(extended, 0);
    ASSERT_EQ(entries.size(), 3u);

    EXPECT_EQ(entries[0].Kind, TRV_ACL_ENTRY_USER_OBJ);
    EXPECT_EQ(entries[0].Id, st.st_uid);
    EXPECT_EQ(entries[0].Trustee, UserName(st.st_uid));
    EXPECT_EQ(entries[0].Permissions, 7u);
    EXPECT_EQ(entries[0].AccessMask, TRV_ACL_FULL_CONTROL_MASK);

    EXPECT_EQ(entries[1].Kind, TRV_ACL_ENTRY_GROUP_OBJ);
    EXPECT_EQ(entries[1].Trustee, GroupName(st.st_gid));
    EXPECT_EQ(entries[1].AccessMask, kRead | kExec);

    EXPECT_EQ(entries[2].Kind, TRV_ACL_ENTRY_OTHER);
    EXPECT_EQ(entries[2].Id, 0xFFFFFFFFu);
    EXPECT_EQ(entries[2].Trustee, "Everyone");
    EXPECT_EQ(entries[2].AccessMask, kExec);
    for (const tagTRV_ACL_ENTRY& e : entries)
        EXPECT_EQ(e.Allow, 1);
}

TEST(Acl, ExtendedEntriesAreLimitedByTheMask)
{
    if (!HaveSetfacl())
        GTEST_SKIP() << "setfacl is not installed";
    TempDir dir;
    const std::string path = dir.WriteFile("shared", "x");
    // Mode 0600 leaves the owning group with nothing, and the rw mask added next only limits, so
    // entries[1] drops from 7 to 6 while entries[3] stays at 0 plus its own read bit.
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    // uid 1 and gid 2 need no account: an unknown id is named by its number.
    ASSERT_TRUE(RunProgram({"setfacl", "-m", "u:1:rwx,g:2:r,m::rw", path}));

    std::vector<tagTRV_ACL_ENTRY> entries;
    int extended = 0;
    uint32_t error = 0;
    ASSERT_EQ(TRV_GetFileAcl(path.c_str(), &entries, &extended, &error), 1);
    EXPECT_EQ(extended, 1);
    ASSERT_EQ(entries.size(), 5u);  // the mask entry is not listed
    EXPECT_EQ(entries[0].Kind, TRV_ACL_ENTRY_USER_OBJ);
    EXPECT_EQ(entries[0].AccessMask, kRead | kWrite);  // the mask does not limit the owner
    EXPECT_EQ(entries[1].Kind, TRV_ACL_ENTRY_USER);
    EXPECT_EQ(entries[1].Id, 1u);
    EXPECT_EQ(entries[1].Trustee, UserName(1));
    // Permissions keeps the bits as granted; only AccessMask shows the limit.
    EXPECT_EQ(entries[1].Permissions, 7u);
    EXPECT_EQ(entries[1].AccessMask, kRead | kWrite);  // rwx limited to rw
    EXPECT_EQ(entries[2].Kind, TRV_ACL_ENTRY_GROUP_OBJ);
    EXPECT_EQ(entries[2].AccessMask, 0u);
    EXPECT_EQ(entries[3].Kind, TRV_ACL_ENTRY_GROUP);
    EXPECT_EQ(entries[3].Id, 2u);
    EXPECT_EQ(entries[3].Trustee, GroupName(2));
    EXPECT_EQ(entries[3].AccessMask, kRead);
    EXPECT_EQ(entries[4].Kind, TRV_ACL_ENTRY_OTHER);
}

TEST(Acl, MissingPathGivesTheError)
{
    TempDir dir;
    // Two entries are put in beforehand to show that a failed call empties the list.
    std::vector<tagTRV_ACL_ENTRY> entries(2);
    uint32_t error = 0;
    EXPECT_EQ(TRV_GetFileAcl((dir / "gone").c_str(), &entries, nullptr, &error), 0);
    EXPECT_EQ(error, TRV_TranslateOsError(ENOENT));
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(TRV_GetFileAcl(nullptr, &entries, nullptr, &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
}
