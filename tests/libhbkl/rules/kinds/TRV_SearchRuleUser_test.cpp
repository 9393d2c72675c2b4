#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>

#include "fs/TRV_Users.h"
#include "rules/kinds/TRV_SearchRuleUser.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "support/ReportCapture.h"
#include "support/RuleKindTestSupport.h"
#include "support/TempDir.h"
#include "text/TRV_String.h"

namespace {

std::unique_ptr<TRV_SearchRuleUser> MakeRuleUser(uint32_t type, uint32_t op, const char* value)
{
    const char* keyword = type == TRV_RULE_TYPE_USER    ? "USER"
                          : type == TRV_RULE_TYPE_GROUP ? "GROUP"
                          : type == TRV_RULE_TYPE_UDOM  ? "UDOM"
                                                        : "GDOM";
    auto rule = std::make_unique<TRV_SearchRuleUser>(type, keyword);
    rule->SetOperator(op);
    EXPECT_EQ(rule->SetValue(value), 1);
    return rule;
}

std::string Upper(const std::string& text)
{
    char buffer[260];
    TRV_StrCopyToUpper(text.c_str(), buffer, sizeof(buffer));
    return buffer;
}

}  // namespace

TEST(SearchRuleUser, OperatorsOnOwnerNames)
{
    struct Case {
        uint32_t Op;
        const char* Value;
        const char* Owner;
        bool Match;
    };
    const Case cases[] = {
        {TRV_RULE_OP_CS, "adm", "Administrator", true},
        {TRV_RULE_OP_CS, "adm", "sysadmin", true},
        {TRV_RULE_OP_CS, "adm", "guest", false},
        {TRV_RULE_OP_NC, "adm", "Administrator", false},
        {TRV_RULE_OP_NC, "adm", "guest", true},
        {TRV_RULE_OP_EQ, "Alice", "alice", true},
        {TRV_RULE_OP_EQ, "alice", "alice2", false},
        {TRV_RULE_OP_NE, "alice", "alice2", true},
        {TRV_RULE_OP_NE, "alice", "ALICE", false},
        {TRV_RULE_OP_BW, "sys", "sysadmin", true},
        {TRV_RULE_OP_BW, "admin", "sysadmin", false},
        {TRV_RULE_OP_NB, "sys", "sysadmin", false},
        {TRV_RULE_OP_NB, "sys", "root", true},
        {TRV_RULE_OP_EW, "admin", "sysadmin", true},
        {TRV_RULE_OP_EW, "sysadmin2", "sysadmin", false},
        {TRV_RULE_OP_NS, "admin", "sysadmin", false},
        {TRV_RULE_OP_NS, "admin", "root", true},
    };
    for (const Case& c : cases) {
        TRV_FileTask task;
        task.SetUserName(c.Owner);  // the scanner's owner name is used when it is there
        auto rule = MakeRuleUser(TRV_RULE_TYPE_USER, c.Op, c.Value);
        tagTRV_SEARCH_RESULT result{};
        ASSERT_EQ(Evaluate(*rule, &task, &result), 1);
        EXPECT_EQ(result.State, c.Match ? TRV_SEARCH_STATE_MATCH : TRV_SEARCH_STATE_NO_MATCH)
            << c.Op << " " << c.Value << " " << c.Owner;
        if (c.Match) {
            EXPECT_EQ(result.MatchData, Upper(c.Owner));
        }
    }
}

TEST(SearchRuleUser, UnknownOwnersCompareAsUnknown)
{
    TempDir dir;
    TRV_FileTask task;
    task.SetFullName((dir / "gone").c_str());
    for (uint32_t type : {TRV_RULE_TYPE_USER, TRV_RULE_TYPE_GROUP, TRV_RULE_TYPE_UDOM, TRV_RULE_TYPE_GDOM}) {
        tagTRV_SEARCH_RESULT result{};
        ASSERT_EQ(Evaluate(*MakeRuleUser(type, TRV_RULE_OP_EQ, "unknown"), &task, &result), 1);
        EXPECT_EQ(result.State, TRV_SEARCH_STATE_MATCH) << type;
        EXPECT_STREQ(result.MatchData, "UNKNOWN");
    }
    EXPECT_TRUE(Matches(*MakeRuleUser(TRV_RULE_TYPE_USER, TRV_RULE_OP_NC, "adm"), &task));
}

TEST(SearchRuleUser, OwnersGroupsAndDomainsOfRealFiles)
{
    TempDir dir;
    const std::string path = dir.WriteFile("mine.txt", "x");
    char user[260];
    char group[260];
    char host[260];
    ASSERT_EQ(TRV_GetUserNameFromId(static_cast<uint32_t>(geteuid()), user, sizeof(user)), 1);
    ASSERT_EQ(TRV_GetGroupNameFromId(static_cast<uint32_t>(getegid()), group, sizeof(group)), 1);
    ASSERT_EQ(TRV_GetHostName(host, sizeof(host)), 1);
    TRV_FileTask task;
    ASSERT_TRUE(LoadTask(&task, path));
    ASSERT_STREQ(task.GetUserName(), "");  // the rule looks the owner up itself

    EXPECT_TRUE(Matches(*MakeRuleUser(TRV_RULE_TYPE_USER, TRV_RULE_OP_EQ, user), &task));
    EXPECT_TRUE(Matches(*MakeRuleUser(TRV_RULE_TYPE_GROUP, TRV_RULE_OP_EQ, group), &task));
    EXPECT_FALSE(Matches(*MakeRuleUser(TRV_RULE_TYPE_GROUP, TRV_RULE_OP_NE, group), &task));
    // Local accounts carry the host name as their domain.
    EXPECT_TRUE(Matches(*MakeRuleUser(TRV_RULE_TYPE_UDOM, TRV_RULE_OP_EQ, host), &task));
    EXPECT_TRUE(Matches(*MakeRuleUser(TRV_RULE_TYPE_GDOM, TRV_RULE_OP_EQ, host), &task));

    if (geteuid() != 0)
        GTEST_SKIP() << "changing a file's owner needs root";
    // An id without an account is named by its number.
    ASSERT_EQ(chown(path.c_str(), 54321, 54322), 0);
    EXPECT_TRUE(Matches(*MakeRuleUser(TRV_RULE_TYPE_USER, TRV_RULE_OP_EQ, "54321"), &task));
    EXPECT_TRUE(Matches(*MakeRuleUser(TRV_RULE_TYPE_GROUP, TRV_RULE_OP_EQ, "54322"), &task));
}

TEST(SearchRuleUser, DescriptionsAndErrors)
{
    struct Case {
        uint32_t Type;
        uint32_t Op;
        const char* Value;
        const char* Text;
    };
    const Case cases[] = {
        {TRV_RULE_TYPE_USER, TRV_RULE_OP_CS, "adm", "User Name Contains: 'ADM'"},
        {TRV_RULE_TYPE_GROUP, TRV_RULE_OP_EQ, "staff", "Group Name Equals: 'STAFF'"},
        {TRV_RULE_TYPE_UDOM, TRV_RULE_OP_NE, "corp", "User Domain Not Equal: 'CORP'"},
        {TRV_RULE_TYPE_GDOM, TRV_RULE_OP_BW, "corp", "Group Domain Begins With: 'CORP'"},
        {TRV_RULE_TYPE_USER, TRV_RULE_OP_NS, "x", "User Name Not End With: 'X'"},
    };
    for (const Case& c : cases) {
        char text[TRV_SEARCH_TEXT_SIZE];
        ASSERT_EQ(MakeRuleUser(c.Type, c.Op, c.Value)->BuildDescription(text, sizeof(text)), 1);
        EXPECT_STREQ(text, c.Text);
    }

    ReportCapture capture;
    char text[TRV_SEARCH_TEXT_SIZE];
    auto empty = MakeRuleUser(TRV_RULE_TYPE_USER, TRV_RULE_OP_EQ, "");
    EXPECT_EQ(empty->GetValue(), nullptr);
    EXPECT_EQ(empty->BuildDescription(text, sizeof(text)), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleUser::BuildDescription: invalid rule value"));
    EXPECT_EQ(ExportLine(*empty), "");
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleUser::ExportXml: invalid rule value"));

    TRV_SearchRuleUser badType(TRV_RULE_TYPE_SIZE, "SIZE");
    badType.SetValue("x");
    EXPECT_EQ(badType.BuildDescription(text, sizeof(text)), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleUser::BuildDescription: Unsupported rule type - 7"));
    TRV_FileTask task;
    tagTRV_SEARCH_RESULT result{};
    EXPECT_EQ(Evaluate(badType, &task, &result), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleUser::DoProcess: Unsupported rule type - 7"));

    // An operator outside the text comparisons never matches.
    auto badOp = MakeRuleUser(TRV_RULE_TYPE_USER, TRV_RULE_OP_IN, "root");
    task.SetUserName("root");
    EXPECT_EQ(badOp->CheckValue("ROOT"), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleUser::CheckValue: Unsupported operator - 5"));
    EXPECT_FALSE(Matches(*badOp, &task));
}

TEST(SearchRuleUser, XmlFormsAndRoundTrips)
{
    struct Case {
        uint32_t Type;
        uint32_t Op;
        const char* Value;
        const char* Line;
    };
    const Case cases[] = {
        {TRV_RULE_TYPE_USER, TRV_RULE_OP_EQ, "root", "<user>ROOT</user>"},
        {TRV_RULE_TYPE_USER, TRV_RULE_OP_NE, "root", "<user op='NE'>ROOT</user>"},
        {TRV_RULE_TYPE_GROUP, TRV_RULE_OP_CS, "adm", "<group op='CS'>ADM</group>"},
        {TRV_RULE_TYPE_GROUP, TRV_RULE_OP_NC, "adm", "<group op='NC'>ADM</group>"},
        {TRV_RULE_TYPE_UDOM, TRV_RULE_OP_BW, "corp", "<udom op='BW'>CORP</udom>"},
        {TRV_RULE_TYPE_UDOM, TRV_RULE_OP_NB, "corp", "<udom op='NB'>CORP</udom>"},
        {TRV_RULE_TYPE_GDOM, TRV_RULE_OP_EW, ".lan", "<gdom op='EW'>.LAN</gdom>"},
        {TRV_RULE_TYPE_GDOM, TRV_RULE_OP_NS, ".lan", "<gdom op='NS'>.LAN</gdom>"},
        // Markup characters stay data.
        {TRV_RULE_TYPE_USER, TRV_RULE_OP_CS, "a<b>&'c", "<user op='CS'>A&lt;B&gt;&amp;&apos;C</user>"},
    };
    for (const Case& c : cases) {
        const std::string line = ExportLine(*MakeRuleUser(c.Type, c.Op, c.Value));
        EXPECT_EQ(line, c.Line);
        auto imported = MakeRuleUser(c.Type, TRV_RULE_OP_NS, "old");
        ASSERT_EQ(ImportXml(imported.get(), line), 1) << line;
        EXPECT_EQ(imported->GetOperator(), c.Op);
        EXPECT_EQ(imported->GetValue(), Upper(c.Value));
    }

    struct Bad {
        const char* Xml;
        const char* Message;
    };
    const Bad bad[] = {
        {"<user op='CS'></user>", "Rule USER: rule value is missing."},
        {"<user op='GT'>root</user>", "TRV_SearchRuleUser::Deserialize: Unsupported operator type - GT"},
        {"<user op='cs'>root</user>", "TRV_SearchRuleUser::Deserialize: Unsupported operator type - cs"},
        {"<user op='REGEX'>root</user>", "TRV_SearchRuleUser::Deserialize: Unsupported operator type - REGEX"},
    };
    for (const Bad& b : bad) {
        ReportCapture capture;
        auto rule = MakeRuleUser(TRV_RULE_TYPE_USER, 0, "old");
        EXPECT_EQ(ImportXml(rule.get(), b.Xml), 0) << b.Xml;
        EXPECT_TRUE(capture.Contains(b.Message)) << b.Xml;
    }
}

TEST(SearchRuleUser, ConfigurationObjectRoundTripFlagsAndFactory)
{
    TRV_ConfigObj object("Rule", nullptr);
    ASSERT_EQ(MakeRuleUser(TRV_RULE_TYPE_GROUP, TRV_RULE_OP_EQ, "wheel")->Serialize(&object), 1);
    EXPECT_STREQ(object.GetField("Name"), "GROUP");
    EXPECT_STREQ(object.GetField("RuleType"), "34");
    EXPECT_STREQ(object.GetField("Op"), "0");  // written also for EQ
    EXPECT_STREQ(object.GetField("Value"), "WHEEL");
    auto copy = MakeRuleUser(TRV_RULE_TYPE_USER, TRV_RULE_OP_NC, "x");
    ASSERT_EQ(copy->Deserialize(&object), 1);
    EXPECT_EQ(copy->GetRuleType(), TRV_RULE_TYPE_GROUP);
    EXPECT_EQ(copy->GetOperator(), TRV_RULE_OP_EQ);
    EXPECT_STREQ(copy->GetValue(), "WHEEL");

    // Without a value there is no "Value" field, and reading keeps the value.
    TRV_ConfigObj noValue("Rule", nullptr);
    ASSERT_EQ(MakeRuleUser(TRV_RULE_TYPE_USER, TRV_RULE_OP_CS, "")->Serialize(&noValue), 1);
    EXPECT_EQ(noValue.GetField("Value"), nullptr);
    ASSERT_EQ(copy->Deserialize(&noValue), 1);
    EXPECT_EQ(copy->GetOperator(), TRV_RULE_OP_CS);
    EXPECT_STREQ(copy->GetValue(), "WHEEL");

    struct Case {
        const char* Keyword;
        uint32_t Type;
    };
    const Case cases[] = {{"USER", 21}, {"GROUP", 34}, {"UDOM", 36}, {"GDOM", 37}};
    TRV_SearchRuleFactory factory(nullptr, 1);
    for (const Case& c : cases) {
        std::unique_ptr<TRV_SearchRule> rule(factory.CreateRule(c.Keyword));
        ASSERT_NE(rule, nullptr) << c.Keyword;
        EXPECT_NE(dynamic_cast<TRV_SearchRuleUser*>(rule.get()), nullptr);
        EXPECT_EQ(rule->GetRuleType(), c.Type);
        uint32_t flags = 0x1F;
        rule->GetFileInfoFlags(&flags);
        EXPECT_EQ(flags, 0x1Fu);
        std::unique_ptr<TRV_SearchRule> byType(factory.CreateRule(c.Type));
        ASSERT_NE(byType, nullptr);
        EXPECT_STREQ(byType->GetRuleName(), c.Keyword);
    }
}
