/*
 * Checks the lookups from ids, files and account strings to names against what getpwuid, getgrgid
 * and gethostname report in the same process. Expected values are worked out at run time, so the
 * tests do not depend on which accounts a machine has. Fixed high ids cover the fallback, where an
 * id without an account is named by its decimal number. The failure cases look at the result, the
 * error code and the text left in the caller's buffer together.
 */
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "core/TRV_Errors.h"
#include "fs/TRV_Users.h"
#include "support/TempDir.h"

namespace {

// An id without an entry becomes its decimal text, the same rule the lookups are held to. The name
// is copied into the returned string, since a later getpwuid call may overwrite the static record.
std::string ExpectedUser(uid_t uid)
{
    struct passwd* pw = getpwuid(uid);
    return pw ? pw->pw_name : std::to_string(uid);
}

std::string ExpectedGroup(gid_t gid)
{
    struct group* gr = getgrgid(gid);
    return gr ? gr->gr_name : std::to_string(gid);
}

std::string HostName()
{
    // Zero-filled and offered one byte short, so the text stays terminated even when gethostname
    // cuts a long name.
    char host[256] = {};
    gethostname(host, sizeof(host) - 1);
    return host;
}

}  // namespace

TEST(Users, OwnerAndGroupOfACreatedFile)
{
    TempDir dir;
    std::string path = dir.WriteFile("owned.txt", "x");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);

    char name[260];
    // Starts at 1 so that the check for 0 proves a successful call writes the error too.
    uint32_t error = 1;
    ASSERT_EQ(TRV_GetFileUser(path.c_str(), name, sizeof(name), &error), 1);
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(name, ExpectedUser(st.st_uid));
    ASSERT_EQ(TRV_GetFileGroup(path.c_str(), name, sizeof(name), &error), 1);
    EXPECT_EQ(name, ExpectedGroup(st.st_gid));

    char user[260];
    char domain[260];
    ASSERT_EQ(TRV_GetFileUserEx(path.c_str(), user, sizeof(user), domain, sizeof(domain), &error), 1);
    EXPECT_EQ(user, ExpectedUser(st.st_uid));
    EXPECT_EQ(domain, HostName());  // a local account's domain is the host
    ASSERT_EQ(TRV_GetFileGroupEx(path.c_str(), user, sizeof(user), domain, sizeof(domain), &error), 1);
    EXPECT_EQ(user, ExpectedGroup(st.st_gid));

    ASSERT_EQ(TRV_GetUserName(name, sizeof(name)), 1);
    EXPECT_EQ(name, ExpectedUser(geteuid()));
}

TEST(Users, OwnerOfAFileGivenToAnUnknownIdIsItsNumber)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "changing a file's owner needs root";
    const uid_t unknown = 3987654;
    // The expected number holds only while no account has this id.
    ASSERT_EQ(getpwuid(unknown), nullptr);
    TempDir dir;
    std::string path = dir.WriteFile("foreign.txt", "x");
    ASSERT_EQ(chown(path.c_str(), unknown, unknown), 0);
    char name[260];
    ASSERT_EQ(TRV_GetFileUser(path.c_str(), name, sizeof(name)), 1);
    EXPECT_STREQ(name, "3987654");
    ASSERT_EQ(TRV_GetFileGroup(path.c_str(), name, sizeof(name)), 1);
    EXPECT_STREQ(name, "3987654");
}

TEST(Users, IdsToNames)
{
    char name[260];
    ASSERT_EQ(TRV_GetUserNameFromId(getuid(), name, sizeof(name)), 1);
    EXPECT_EQ(name, ExpectedUser(getuid()));
    ASSERT_EQ(TRV_GetGroupNameFromId(getgid(), name, sizeof(name)), 1);
    EXPECT_EQ(name, ExpectedGroup(getgid()));
    ASSERT_EQ(TRV_GetUserNameFromId(3999999, name, sizeof(name)), 1);
    EXPECT_STREQ(name, "3999999");

    uint32_t error = 0;
    // Four bytes hold three digits and the terminator, so "3999999" is cut to "399"; the call
    // fails but leaves the cut text.
    EXPECT_EQ(TRV_GetUserNameFromId(3999999, name, 4, &error), 0);
    EXPECT_EQ(error, TRV_ERR_TRUNCATED);
    EXPECT_STREQ(name, "399");
}

TEST(Users, MissingPathFails)
{
    // Filled beforehand to show that a failed lookup empties the buffer instead of leaving old
    // text.
    char name[260] = "stale";
    uint32_t error = 0;
    EXPECT_EQ(TRV_GetFileUser("/nonexistent/hbk/file", name, sizeof(name), &error), 0);
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    EXPECT_STREQ(name, "");
}

TEST(Users, LookupsFromManyThreadsAgree)
{
    const std::string expected = ExpectedUser(getuid());
    std::vector<std::thread> threads;
    // Each thread writes its own int; a vector<bool> would pack the flags into shared storage.
    std::vector<int> ok(8, 0);
    for (size_t t = 0; t < ok.size(); ++t) {
        threads.emplace_back([&, t] {
            char name[260];
            int good = 1;
            for (int i = 0; i < 200; ++i) {
                // Odd rounds ask for the real user, even ones for ids 4000000 to 4000198, which
                // mixes found and fallback lookups between the threads.
                uint32_t id = (i % 2) ? static_cast<uint32_t>(getuid()) : 4000000u + static_cast<uint32_t>(i);
                if (!TRV_GetUserNameFromId(id, name, sizeof(name)))
                    good = 0;
                else if ((i % 2) && expected != name)
                    good = 0;
            }
            ok[t] = good;
        });
    }
    for (std::thread& t : threads)
        t.join();
    for (int v : ok)
        EXPECT_EQ(v, 1);
}

TEST(Users, AccountDomainTable)
{
    struct Case {
        const char* Account;
        const char* User;
        const char* Domain;  // null: the host name
    } cases[] = {
        {"CORP\\alice", "alice", "CORP"},
        {"bob@example.org", "bob", "example.org"},
        {"carol", "carol", nullptr},
    };
    for (const Case& c : cases) {
        char user[64];
        char domain[260];
        ASSERT_EQ(TRV_SplitAccountName(c.Account, user, sizeof(user), domain, sizeof(domain)), 1);
        EXPECT_STREQ(user, c.User);
        EXPECT_EQ(std::string(domain), c.Domain ? c.Domain : HostName());
    }
}
