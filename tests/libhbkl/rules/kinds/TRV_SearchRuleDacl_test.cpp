/*
 * Checks a rule that matches a file by the entries of its access list: their access mode,
 * permissions and, if one is set, the user. MakeRuleDacl builds an initialized rule, which tests
 * either question directly through MatchPermissions and MatchUser or run on real files whose
 * rights they set with chmod and setfacl. EQ matches when some entry fits and NE when none does,
 * but a list that cannot be read matches neither. The other tests take rules through descriptions,
 * XML and configuration objects and compare what comes back.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "common/TRV_HbkSecurityDescr.h"
#include "core/TRV_Errors.h"
#include "fs/TRV_Users.h"
#include "rules/kinds/TRV_SearchRuleDacl.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "support/ReportCapture.h"
#include "support/RuleKindTestSupport.h"
#include "support/TempDir.h"

// Declared outside the unnamed namespace, because inside it the name would mean a separate
// variable and not the one of the C library.
extern char** environ;

namespace {

// With a null user the rule applies to anyone. An empty string still switches the user mode on, a
// difference the description test relies on. Init runs last, when the settings are in place. The
// checks are EXPECTs, so the rule is returned even if one of them fails.
std::unique_ptr<TRV_SearchRuleDacl> MakeRuleDacl(uint32_t op, uint32_t accessMode, uint32_t matchMode,
                                             std::vector<uint32_t> permissions, const char* user = nullptr)
{
    auto rule = std::make_unique<TRV_SearchRuleDacl>();
    rule->SetOperator(op);
    rule->SetAccessMode(accessMode);
    rule->SetMatchMode(matchMode);
    for (uint32_t p : permissions)
        EXPECT_EQ(rule->AddPermission(p), 1);
    if (user) {
        rule->SetUserMode(1);
        rule->SetUserName(user);
    }
    EXPECT_EQ(rule->Init(nullptr, nullptr, nullptr, nullptr), 1);
    return rule;
}

bool SetFacl(const std::string& spec, const std::string& path)
{
    std::vector<std::string> args = {"setfacl", "-m", spec, path};
    // posix_spawnp takes a null-ended array of writable char pointers. They point into args, which
    // must therefore stay unchanged until the call returns.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Failure shows as a nonzero error number, not as -1. The program is looked up through PATH
    // and gets this process's environment.
    if (posix_spawnp(&pid, "setfacl", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    // The wait makes sure the new entries are in place before the caller evaluates a rule. A
    // setfacl that is killed by a signal counts as failed, like one with a nonzero exit code.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool HaveSetfacl()
{
    return access("/usr/bin/setfacl", X_OK) == 0 || access("/bin/setfacl", X_OK) == 0;
}

// Local accounts have the host name as their domain, so the user tests build their DOMAIN\name
// forms from this.
std::string HostName()
{
    char host[260];
    TRV_GetHostName(host, sizeof(host));
    return host;
}

constexpr uint32_t kAllow = TRV_DACL_ACCESS_ALLOW;
constexpr uint32_t kAny = TRV_DACL_MATCH_ANY;
constexpr uint32_t kAll = TRV_DACL_MATCH_ALL;

}  // namespace

TEST(SearchRuleDacl, MatchPermissionsAnyAndAll)
{
    struct Case {
        uint32_t MatchMode;
        std::vector<uint32_t> Permissions;
        uint32_t Mask;
        int Result;
    };
    // An empty permission list puts no condition on the mask and passes even for 0. Mask 0x2
    // covers one of read and write, enough for ANY but not for ALL, while 0x3 covers both. Full
    // control needs its whole mask even under ANY: 0x1301BF lacks three bits of 0x1F01FF and
    // fails. The generic read permission is not met by the full control mask.
    const Case cases[] = {
        {kAny, {}, 0, 1},
        {kAll, {}, 0, 1},
        {kAny, {TRV_DACL_READ_DATA, TRV_DACL_WRITE_DATA}, 0x2, 1},
        {kAll, {TRV_DACL_READ_DATA, TRV_DACL_WRITE_DATA}, 0x2, 0},
        {kAll, {TRV_DACL_READ_DATA, TRV_DACL_WRITE_DATA}, 0x3, 1},
        {kAny, {TRV_DACL_EXECUTE}, 0x3, 0},
        {kAny, {TRV_DACL_FULL_CONTROL}, 0x1301BF, 0},  // all but 0x40, 0x40000 and 0x80000
        {kAny, {TRV_DACL_FULL_CONTROL}, 0x1F01FF, 1},
        {kAll, {TRV_DACL_GENERIC_READ}, 0x1F01FF, 0},
    };
    for (const Case& c : cases) {
        auto rule = MakeRuleDacl(TRV_RULE_OP_EQ, kAllow, c.MatchMode, c.Permissions);
        EXPECT_EQ(rule->MatchPermissions(c.Mask), c.Result) << c.MatchMode << " " << c.Mask;
    }
}

TEST(SearchRuleDacl, MatchUserComparesNamesAndGivenDomains)
{
    const std::string host = HostName();
    struct Case {
        std::string RuleUser;
        std::string Account;
        int Result;
    };
    // Names compare as a whole and in any letter case. A domain counts when the rule gives one,
    // before a backslash or after an @, and the two forms compare equal: the rule "bob@corp"
    // accepts the account CORP\bob.
    const Case cases[] = {
        {"bob", "BOB", 1},
        {"bob", "bobby", 0},
        {"bob", "CORP\\bob", 1},  // without a domain in the rule, any domain's bob
        {"bob", "bob@corp.example", 1},
        {"CORP\\bob", "corp\\BOB", 1},
        {"CORP\\bob", "OTHER\\bob", 0},
        {"CORP\\bob", "bob", 0},  // a local account has the host as its domain
        {host + "\\bob", "bob", 1},
        {"bob@corp", "CORP\\bob", 1},
    };
    for (const Case& c : cases) {
        auto rule = MakeRuleDacl(TRV_RULE_OP_EQ, kAllow, kAny, {}, c.RuleUser.c_str());
        EXPECT_EQ(rule->MatchUser(c.Account.c_str()), c.Result) << c.RuleUser << " vs " << c.Account;
    }
}

TEST(SearchRuleDacl, ModeBitsOfRealFiles)
{
    TempDir dir;
    const std::string path = dir.WriteFile("data.bin", "x");
    // Mode 0640 gives the owner read and write, the group read and others nothing; nobody has
    // execute.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    TRV_FileTask task;
    ASSERT_TRUE(LoadTask(&task, path));

    struct Case {
        uint32_t Op;
        uint32_t AccessMode;
        uint32_t MatchMode;
        std::vector<uint32_t> Permissions;
        bool Match;
    };
    // An NE row gives the reverse of the EQ row with the same settings. Write also brings append
    // and delete, so the owner's entry meets read, write and delete under ALL. Append alone
    // satisfies ANY when execute is missing, but not ALL. Changing the owner is not among the
    // rights these mode bits give.
    const Case cases[] = {
        {TRV_RULE_OP_EQ, kAllow, kAny, {}, true},  // every file has allow entries
        {TRV_RULE_OP_NE, kAllow, kAny, {}, false},
        {TRV_RULE_OP_EQ, TRV_DACL_ACCESS_DENY, kAny, {}, false},  // POSIX lists hold no deny entries
        {TRV_RULE_OP_NE, TRV_DACL_ACCESS_DENY, kAny, {}, true},
        {TRV_RULE_OP_EQ, TRV_DACL_ACCESS_SET, kAny, {}, false},
        {TRV_RULE_OP_EQ, TRV_DACL_ACCESS_REVOKE, kAny, {}, false},
        {TRV_RULE_OP_EQ, TRV_DACL_ACCESS_SET_AUDIT_SUCCESS, kAny, {}, false},
        {TRV_RULE_OP_EQ, kAllow, kAny, {TRV_DACL_EXECUTE}, false},
        {TRV_RULE_OP_NE, kAllow, kAny, {TRV_DACL_EXECUTE}, true},
        {TRV_RULE_OP_EQ, kAllow, kAll, {TRV_DACL_READ_DATA, TRV_DACL_WRITE_DATA, TRV_DACL_DELETE}, true},
        {TRV_RULE_OP_EQ, kAllow, kAny, {TRV_DACL_EXECUTE, TRV_DACL_APPEND_DATA}, true},
        {TRV_RULE_OP_EQ, kAllow, kAll, {TRV_DACL_EXECUTE, TRV_DACL_APPEND_DATA}, false},
        {TRV_RULE_OP_EQ, kAllow, kAny, {TRV_DACL_FULL_CONTROL}, false},
        {TRV_RULE_OP_EQ, kAllow, kAny, {TRV_DACL_CHANGE_OWNER}, false},
    };
    for (const Case& c : cases) {
        auto rule = MakeRuleDacl(c.Op, c.AccessMode, c.MatchMode, c.Permissions);
        tagTRV_SEARCH_RESULT result{};
        ASSERT_EQ(Evaluate(*rule, &task, &result), 1);
        EXPECT_EQ(result.State, c.Match ? TRV_SEARCH_STATE_MATCH : TRV_SEARCH_STATE_NO_MATCH)
            << "op " << c.Op << " mode " << c.AccessMode;
        // Status is 0 for a row without a match too, which tells it apart from a list that could
        // not be read.
        EXPECT_EQ(result.Status, 0u);
    }

    // Read, write and execute together are full control.
    ASSERT_EQ(chmod(path.c_str(), 0700), 0);
    // The task was loaded while the mode was still 0640, so this matches only if the rule reads
    // the rights from the file at each evaluation.
    EXPECT_TRUE(Matches(*MakeRuleDacl(TRV_RULE_OP_EQ, kAllow, kAny, {TRV_DACL_FULL_CONTROL}), &task));
    // Others count as "Everyone".
    ASSERT_EQ(chmod(path.c_str(), 0604), 0);
    EXPECT_TRUE(Matches(*MakeRuleDacl(TRV_RULE_OP_EQ, kAllow, kAny, {TRV_DACL_READ_DATA}, "everyone"), &task));
    // The owner still has write, but in another entry. A permission counts only in an entry that
    // belongs to the rule's user.
    EXPECT_FALSE(Matches(*MakeRuleDacl(TRV_RULE_OP_EQ, kAllow, kAny, {TRV_DACL_WRITE_DATA}, "Everyone"), &task));
}

TEST(SearchRuleDacl, MatchTextsOnFilesAndDirectories)
{
    TempDir dir;
    const std::string path = dir.WriteFile("only-read", "x");
    ASSERT_EQ(chmod(path.c_str(), 0400), 0);
    TRV_FileTask task;
    ASSERT_TRUE(LoadTask(&task, path));
    auto rule = MakeRuleDacl(TRV_RULE_OP_EQ, kAllow, kAny, {TRV_DACL_READ_DATA});
    tagTRV_SEARCH_RESULT result{};
    ASSERT_EQ(Evaluate(*rule, &task, &result), 1);
    ASSERT_EQ(result.State, TRV_SEARCH_STATE_MATCH);
    // RuleName says what the rule asks for, MatchData what the found entry grants. The rule asks
    // for Read Data alone, while the read bit of mode 0400 brings the attribute, permission and
    // synchronize rights along.
    EXPECT_STREQ(result.RuleName, "Allow(Anyone): Read Data");
    EXPECT_STREQ(result.MatchData,
                 "Allow(Anyone): Read Data, Read Extended Attributes, Read Attributes, Read Permissions, "
                 "Synchronize");

    const std::string sub = dir / "sub";
    // Mode 0500 gives read and execute, which appear below as List Directory and Traverse
    // Directory, where a plain file has Read Data and Execute.
    ASSERT_EQ(mkdir(sub.c_str(), 0500), 0);
    TRV_FileTask dirTask(6);
    ASSERT_TRUE(LoadTask(&dirTask, sub));
    dirTask.SetTaskType(6);
    ASSERT_EQ(Evaluate(*MakeRuleDacl(TRV_RULE_OP_EQ, kAllow, kAll, {TRV_DACL_DIR_LIST, TRV_DACL_DIR_PARSE}),
                       &dirTask, &result),
              1);
    ASSERT_EQ(result.State, TRV_SEARCH_STATE_MATCH);
    EXPECT_STREQ(result.MatchData,
                 "Allow(Anyone): List Directory, Read Extended Attributes, Traverse Directory, Read "
                 "Attributes, Read Permissions, Synchronize");

    // NE finds no entry: the mask part is empty.
    ASSERT_EQ(Evaluate(*MakeRuleDacl(TRV_RULE_OP_NE, TRV_DACL_ACCESS_DENY, kAny, {}, "root"), &task, &result), 1);
    ASSERT_EQ(result.State, TRV_SEARCH_STATE_MATCH);
    // With no entry to describe, the text takes the access mode and the user from the rule itself.
    EXPECT_STREQ(result.MatchData, "Deny(root): No Permissions");
}

TEST(SearchRuleDacl, ExtendedAclEntriesAndTrustees)
{
    // The skip leaves the test here, before any file is made, on systems without the tool.
    if (!HaveSetfacl())
        GTEST_SKIP() << "setfacl is not installed";
    TempDir dir;
    const std::string path = dir.WriteFile("shared.txt", "x");
    // The chmod has to come before setfacl. On a file with extended entries the group bits of
    // chmod set the mask entry, so 0600 applied afterwards would take the rights of the named
    // users away.
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    char daemonName[260];
    // The account name behind id 1 depends on the system, so it is looked up and not written out.
    ASSERT_EQ(TRV_GetUserNameFromId(1, daemonName, sizeof(daemonName)), 1);
    // User 1 is given rwx and user 54321 r. The mask of r-x then leaves user 1 with read and
    // execute.
    ASSERT_TRUE(SetFacl("u:1:rwx,u:54321:r,m::rx", path));
    TRV_FileTask task;
    ASSERT_TRUE(LoadTask(&task, path));
    const std::string host = HostName();
    // The upper-case copy shows that account names match in any letter case. toupper is defined
    // for unsigned char values, so a negative char is converted first.
    const std::string upperName = [&] {
        std::string s = daemonName;
        for (char& ch : s)
            ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
        return s;
    }();

    struct Case {
        std::string User;
        std::vector<uint32_t> Permissions;
        bool Match;
    };
    // The rules below use ALL, so the second row needs read and execute in one entry. OTHERDOMAIN
    // fails because a local account belongs to the host. For "nosuchuser" the empty permission
    // list would accept any mask, so the false result comes from the user alone.
    const Case cases[] = {
        {upperName, {TRV_DACL_EXECUTE}, true},
        {daemonName, {TRV_DACL_READ_DATA, TRV_DACL_EXECUTE}, true},
        {daemonName, {TRV_DACL_WRITE_DATA}, false},  // the mask entry takes write away
        {host + "\\" + daemonName, {TRV_DACL_EXECUTE}, true},
        {std::string(daemonName) + "@" + host, {TRV_DACL_EXECUTE}, true},
        {std::string("OTHERDOMAIN\\") + daemonName, {TRV_DACL_EXECUTE}, false},
        {"54321", {TRV_DACL_READ_DATA}, true},  // an id without account, by number
        {"54321", {TRV_DACL_EXECUTE}, false},
        {"nosuchuser", {}, false},
    };
    for (const Case& c : cases) {
        auto rule = MakeRuleDacl(TRV_RULE_OP_EQ, kAllow, kAll, c.Permissions, c.User.c_str());
        EXPECT_EQ(Matches(*rule, &task), c.Match) << c.User;
    }
}

TEST(SearchRuleDacl, UnreadableListIsNoMatchWithTheError)
{
    TempDir dir;
    TRV_FileTask task;
    // The file is never created and the task gets nothing but its name, so reading the list fails
    // with ENOENT.
    task.SetFullName((dir / "gone").c_str());
    // NE is the telling case: it would match if a failed read counted as a list without entries.
    // Evaluate still returns 1 for both operators, with the translated error in Status.
    for (uint32_t op : {TRV_RULE_OP_EQ, TRV_RULE_OP_NE}) {
        tagTRV_SEARCH_RESULT result{};
        EXPECT_EQ(Evaluate(*MakeRuleDacl(op, kAllow, kAny, {}), &task, &result), 1);
        EXPECT_EQ(result.State, TRV_SEARCH_STATE_NO_MATCH);
        EXPECT_EQ(result.Status, TRV_TranslateOsError(ENOENT));
        EXPECT_STREQ(result.MatchData, "");
    }
}

TEST(SearchRuleDacl, Descriptions)
{
    struct Case {
        uint32_t AccessMode;
        std::vector<uint32_t> Permissions;
        const char* User;
        const char* Text;
    };
    // "Anyone" stands for a missing user and also, as in the last row, for a user mode that is on
    // with an empty name. An empty permission list reads "No Permissions", although such a rule
    // accepts any mask.
    const Case cases[] = {
        {TRV_DACL_ACCESS_DENY, {TRV_DACL_DELETE}, nullptr, "Deny(Anyone): Delete"},
        {kAllow, {TRV_DACL_READ_DATA, TRV_DACL_WRITE_DATA}, "bob", "Allow(bob): Read Data, Write Data"},
        {kAllow, {}, nullptr, "Allow(Anyone): No Permissions"},
        {TRV_DACL_ACCESS_SET_AUDIT_FAILURE, {TRV_DACL_EXECUTE}, "", "Audit Failure(Anyone): Execute"},
    };
    for (const Case& c : cases) {
        auto rule = MakeRuleDacl(TRV_RULE_OP_EQ, c.AccessMode, kAny, c.Permissions, c.User);
        char text[TRV_SEARCH_TEXT_SIZE];
        ASSERT_EQ(rule->BuildDescription(text, sizeof(text)), 1);
        EXPECT_STREQ(text, c.Text);
    }
}

TEST(SearchRuleDacl, XmlFormsAndRoundTrips)
{
    struct Case {
        uint32_t Op;
        uint32_t AccessMode;
        uint32_t MatchMode;
        std::vector<uint32_t> Permissions;
        const char* User;
        const char* Line;
    };
    // The user attribute is written only for rows that have a user. Attribute values stand in
    // single quotes, so the apostrophe in o'neil has to be escaped, while the backslash stays as
    // it is.
    const Case cases[] = {
        {TRV_RULE_OP_EQ, kAllow, kAny, {TRV_DACL_READ_DATA, TRV_DACL_WRITE_DATA}, nullptr,
         "<dacl op='EQ' access-mode='ALLOW' match-mode='ANY'>READ_DATA WRITE_DATA</dacl>"},
        {TRV_RULE_OP_NE, TRV_DACL_ACCESS_DENY, kAll, {TRV_DACL_DELETE}, "bob",
         "<dacl op='NE' access-mode='DENY' match-mode='ALL' user='bob'>DELETE</dacl>"},
        {TRV_RULE_OP_EQ, TRV_DACL_ACCESS_SET, kAny, {TRV_DACL_DIR_DELETE_CHILD}, "CORP\\o'neil",
         "<dacl op='EQ' access-mode='SET' match-mode='ANY' user='CORP\\o&apos;neil'>DIR_DELETE_CHILD</dacl>"},
        {TRV_RULE_OP_EQ, TRV_DACL_ACCESS_REVOKE, kAny, {TRV_DACL_FULL_CONTROL}, nullptr,
         "<dacl op='EQ' access-mode='REVOKE' match-mode='ANY'>FULL_CONTROL</dacl>"},
        {TRV_RULE_OP_EQ, TRV_DACL_ACCESS_SET_AUDIT_SUCCESS, kAny, {TRV_DACL_GENERIC_ALL}, nullptr,
         "<dacl op='EQ' access-mode='SET_AUDIT_SUCCESS' match-mode='ANY'>GENERIC_ALL</dacl>"},
    };
    for (const Case& c : cases) {
        const std::string line = ExportLine(*MakeRuleDacl(c.Op, c.AccessMode, c.MatchMode, c.Permissions, c.User));
        EXPECT_EQ(line, c.Line);
        // The target already holds EXECUTE, so an import that added to the list without clearing
        // it would show in the count and in the first item.
        auto imported = MakeRuleDacl(TRV_RULE_OP_NE, TRV_DACL_ACCESS_SET_AUDIT_FAILURE, kAll, {TRV_DACL_EXECUTE});
        ASSERT_EQ(ImportXml(imported.get(), line), 1) << line;
        EXPECT_EQ(imported->GetOperator(), c.Op);
        EXPECT_EQ(imported->GetAccessMode(), c.AccessMode);
        EXPECT_EQ(imported->GetMatchMode(), c.MatchMode);
        // XML without a user attribute has to give user mode 0 and an empty name.
        EXPECT_EQ(imported->GetUserMode(), c.User ? 1u : 0u);
        EXPECT_STREQ(imported->GetUserName(), c.User ? c.User : "");
        ASSERT_EQ(imported->GetPermissionList()->Count(), c.Permissions.size());
        // The list hands out unsigned long items. Rows need at least one permission, because
        // c.Permissions[0] is read below.
        unsigned long first = 0;
        imported->GetPermissionList()->GetHeadItem(&first);
        EXPECT_EQ(first, c.Permissions[0]);
    }

    // A trustee mode without a name writes no user; an unknown match mode writes INV.
    auto noName = MakeRuleDacl(TRV_RULE_OP_EQ, kAllow, 7, {TRV_DACL_EXECUTE});
    // Set directly and without SetUserName, so the mode is on while the name is empty. The 7 given
    // above is neither ANY nor ALL.
    noName->SetUserMode(1);
    EXPECT_EQ(ExportLine(*noName), "<dacl op='EQ' access-mode='ALLOW' match-mode='INV'>EXECUTE</dacl>");

    // Properties and permission names in any letter case.
    auto rule = MakeRuleDacl(TRV_RULE_OP_EQ, kAllow, kAny, {});
    // The rule starts as EQ, allow and ANY with no permissions, so all of these have to change for
    // the checks below to pass.
    ASSERT_EQ(ImportXml(rule.get(), "<dacl op='ne' access-mode='deny' match-mode='all'>read_attrs Delete</dacl>"), 1);
    EXPECT_EQ(rule->GetOperator(), TRV_RULE_OP_NE);
    EXPECT_EQ(rule->GetAccessMode(), TRV_DACL_ACCESS_DENY);
    EXPECT_EQ(rule->GetMatchMode(), kAll);
    EXPECT_EQ(rule->GetPermissionList()->Count(), 2u);
}

TEST(SearchRuleDacl, XmlImportErrors)
{
    struct Case {
        const char* Xml;
        const char* Message;
    };
    // A missing attribute is no error: the "grant" row has no op and fails at its access mode.
    // Values appear in upper case in the messages even when the XML has them in lower case. One
    // unknown permission name refuses the import, even after a valid DELETE.
    const Case cases[] = {
        {"<dacl op='EQ'></dacl>", "TRV_SearchRuleDacl::ImportXml: The DACL permissions list is empty"},
        {"<dacl op='GT'>DELETE</dacl>", "TRV_SearchRuleDacl::ImportXml: Unsupported rule operator - GT"},
        {"<dacl access-mode='grant'>DELETE</dacl>",
         "TRV_SearchRuleDacl::ImportXml: Unsupported DACL access mode - GRANT"},
        {"<dacl match-mode='some'>DELETE</dacl>",
         "TRV_SearchRuleDacl::ImportXml: Unsupported DACL permissions match mode - SOME"},
        {"<dacl>DELETE READ_ATTRIBUTES</dacl>", "TRV_SearchRuleDacl::ImportXml: Unsupported DACL permission - READ_ATTRIBUTES"},
    };
    for (const Case& c : cases) {
        ReportCapture capture;
        // The rule already has EXECUTE, so the error for an empty list is about the XML and not
        // about what the rule held before.
        auto rule = MakeRuleDacl(TRV_RULE_OP_EQ, kAllow, kAny, {TRV_DACL_EXECUTE});
        EXPECT_EQ(ImportXml(rule.get(), c.Xml), 0) << c.Xml;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Xml;
    }
}

TEST(SearchRuleDacl, ConfigurationObjectRoundTripFlagsAndFactory)
{
    // READ_DATA is given twice on purpose: duplicates and their order have to survive the round
    // trip.
    auto source = MakeRuleDacl(TRV_RULE_OP_NE, TRV_DACL_ACCESS_DENY, kAll,
                           {TRV_DACL_READ_DATA, TRV_DACL_DELETE, TRV_DACL_READ_DATA}, "bob");
    TRV_ConfigObj object("Rule", nullptr);
    ASSERT_EQ(source->Serialize(&object), 1);
    EXPECT_STREQ(object.GetField("Name"), "DACL");
    EXPECT_STREQ(object.GetField("RuleType"), "33");
    // Settings are stored by number: 7 for NE, 3 for deny and 1 for ALL. Changing the value of
    // such a constant would change the meaning of stored objects.
    EXPECT_STREQ(object.GetField("Operator"), "7");
    EXPECT_STREQ(object.GetField("AccessMode"), "3");
    EXPECT_STREQ(object.GetField("MatchMode"), "1");
    EXPECT_STREQ(object.GetField("UserMode"), "1");
    EXPECT_STREQ(object.GetField("UserName"), "bob");
    TRV_ConfigObj* permissions = object.GetConfigObj("Permissions");
    ASSERT_NE(permissions, nullptr);
    // The object holds one field for each list entry, under the name of the permission, so the
    // repeated READ_DATA makes a second field of the same name.
    ASSERT_EQ(permissions->GetFieldCount(), 3u);
    EXPECT_STREQ(permissions->GetField("READ_DATA"), "2");
    EXPECT_STREQ(permissions->GetField("DELETE"), "10");

    // Differs from the source in operator, access mode, match mode, user and permissions, so a
    // value that Deserialize skips shows up below.
    auto copy = MakeRuleDacl(TRV_RULE_OP_EQ, kAllow, kAny, {TRV_DACL_EXECUTE});
    ASSERT_EQ(copy->Deserialize(&object), 1);
    EXPECT_EQ(copy->GetOperator(), TRV_RULE_OP_NE);
    EXPECT_EQ(copy->GetAccessMode(), TRV_DACL_ACCESS_DENY);
    EXPECT_EQ(copy->GetMatchMode(), kAll);
    EXPECT_EQ(copy->GetUserMode(), 1u);
    EXPECT_STREQ(copy->GetUserName(), "bob");
    std::vector<unsigned long> codes;
    // Walks the nodes from the head, because a count alone would not show a changed order.
    for (auto* node = copy->GetPermissionList()->GetHead(); node; node = node->m_Next)
        codes.push_back(node->m_Item);
    EXPECT_EQ(codes, (std::vector<unsigned long>{TRV_DACL_READ_DATA, TRV_DACL_DELETE, TRV_DACL_READ_DATA}));

    // Without "Permissions" the list is empty.
    object.DeleteField("Permissions");
    // The copy holds three permissions at this point, so a count of 0 shows that Deserialize
    // clears the list first and takes the missing field as empty, not as an error.
    ASSERT_EQ(copy->Deserialize(&object), 1);
    EXPECT_EQ(copy->GetPermissionList()->Count(), 0u);

    // Starting with a bit set shows that the rule neither adds flags of its own nor clears those
    // of the caller.
    uint32_t flags = 0x04;
    copy->GetFileInfoFlags(&flags);
    EXPECT_EQ(flags, 0x04u);
    TRV_SearchRuleFactory factory(nullptr, 1);
    std::unique_ptr<TRV_SearchRule> rule(factory.CreateRule("DACL"));
    ASSERT_NE(rule, nullptr);
    // The cast checks the real class of the object, which the name and type number alone would not
    // prove.
    EXPECT_NE(dynamic_cast<TRV_SearchRuleDacl*>(rule.get()), nullptr);
    EXPECT_EQ(rule->GetRuleType(), 33u);
    // The type number has to lead to the same rule kind as the name "DACL" above.
    std::unique_ptr<TRV_SearchRule> byType(factory.CreateRule(33u));
    ASSERT_NE(byType, nullptr);
    EXPECT_STREQ(byType->GetRuleName(), "DACL");
}
