// The operating system's logon through PAM, against a service of the
// test's own (pam_userdb with accounts the test writes), and the group
// membership of accounts.
#include "platform/TRV_LogonUser.h"

#include <gtest/gtest.h>

#include <string>

#include "fs/TRV_Users.h"
#include "support/PamTestService.h"

TEST(LogonUser, PamJudgesNameAndPasswordOfItsService)
{
    PamTestService pam({{"ann", "ann-pam-pw"}, {"bob", "bob-pam-pw"}});
    if (!pam.Usable)
        GTEST_SKIP() << "pam_userdb or db_load is missing (libpam-modules, db-util)";
    TRV_LogonService service;
    service.Name = PamTestService::kName;
    service.ConfigDirectory = pam.ConfigDirectory();
    struct Case {
        const char* Name;
        const char* Password;
        int Accepted;
    } cases[] = {
        {"ann", "ann-pam-pw", 1}, {"bob", "bob-pam-pw", 1}, {"ann", "bob-pam-pw", 0},
        {"ann", "ann-pam-p", 0},  {"carl", "ann-pam-pw", 0}, {"ann", "", 0},
        {"", "ann-pam-pw", 0},    {nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name ? c.Name : "(null)") + "/" + (c.Password ? c.Password : "(null)"));
        std::string reason = "old";
        EXPECT_EQ(TRV_LogonUser(c.Name, c.Password, service, &reason), c.Accepted);
        EXPECT_EQ(reason.empty(), c.Accepted == 1) << reason;
    }
    // A service that the directory does not hold accepts nobody (PAM would
    // take its "other" service instead).
    service.Name = "no-such-service";
    std::string reason;
    EXPECT_EQ(TRV_LogonUser("ann", "ann-pam-pw", service, &reason), 0);
    EXPECT_EQ(reason, "The logon service is not installed - " + pam.ConfigDirectory() + "/no-such-service");
}

TEST(LogonUser, GroupMembershipComesFromTheNameService)
{
    char own[260] = {};
    ASSERT_EQ(TRV_GetUserName(own, sizeof(own)), 1);
    const std::string group = TRV_GetOwnGroupName();
    ASSERT_FALSE(group.empty());
    EXPECT_EQ(TRV_IsUserInGroup(own, group.c_str()), 1);
    EXPECT_EQ(TRV_IsUserInGroup(own, "no-such-group-hbk"), 0);
    EXPECT_EQ(TRV_IsUserInGroup("no-such-user-hbk", group.c_str()), 0);
    EXPECT_EQ(TRV_IsUserInGroup(own, ""), 0);
    EXPECT_EQ(TRV_IsUserInGroup(nullptr, group.c_str()), 0);
}
