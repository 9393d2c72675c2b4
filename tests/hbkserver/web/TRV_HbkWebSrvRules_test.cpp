// The rule pages of the command editors and the file search editor, over
// HTTP on a loopback port: rules made only by a POST with the token, values
// and kinds the form does not offer refused, the session's own copy of the
// rules, the save through SaveOperation (empty rules dropped, the logic
// kept) read back through LoadOperation, and both refusing a command type
// they do not edit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "config/TRV_HbkConfigUser.h"
#include "hbkserver/web/WebServerFixture.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/kinds/TRV_SearchRuleExt.h"
#include "settings/TRV_Operation.h"
#include "web/TRV_HbkWebSrv.h"

using namespace web_test;

namespace {

class WebRulesTest : public WebServerTest {
protected:
    TRV_CommandInfo InfoOf(uint32_t id)
    {
        std::lock_guard<std::mutex> guard(m_Ctrl->GetUserConfig()->GetLock());
        TRV_CommandInfo* info = nullptr;
        EXPECT_EQ(m_Ctrl->GetUserConfig()->GetCommandList()->GetCommandInfo(id, &info), 1);
        return info ? *info : TRV_CommandInfo();
    }

    // The stored command's operation, as the editors read it.
    std::unique_ptr<TRV_Operation> Stored(uint32_t id)
    {
        const TRV_CommandInfo info = InfoOf(id);
        TRV_Operation* operation = nullptr;
        EXPECT_EQ(m_Ctrl->GetWebServer()->LoadOperation(&info, &operation), 1);
        return std::unique_ptr<TRV_Operation>(operation);
    }

    http_test::Reply PostForm(const std::string& address, std::vector<std::pair<std::string, std::string>> fields,
                              const WebSession& session)
    {
        fields.emplace_back("token", TokenOf("/status?sid=" + session.Id, &session));
        return Post(address, fields, &session);
    }
};

}  // namespace

TEST_F(WebRulesTest, RulesAreMadeByPostsKeptPerSessionAndStored)
{
    const WebSession session = Login();
    const uint32_t cid = AddCommand("Find Texts", 0);
    const std::string ids = "?sid=" + session.Id + "&cid=" + std::to_string(cid);

    std::string page = Get("/edit_command" + ids, &session).Body;
    EXPECT_NE(page.find("Edit File Search Command"), std::string::npos);
    EXPECT_NE(page.find("Press the 'Add Rule' button"), std::string::npos);
    EXPECT_EQ(page.find("edit_command_options?"), std::string::npos);

    // The add page shows a form; only its POST makes the rule.
    const std::string add = "/add_command_rule" + ids + "&pid=%2F0";
    page = Get(add, &session).Body;
    EXPECT_NE(page.find("Add File Matching Rule"), std::string::npos);
    EXPECT_NE(page.find("action='add_command_rule?sid="), std::string::npos);
    Get(add, &session);
    http_test::Reply reply = PostForm(add, {{"rule_type", "6"}, {"rule_operator", "0"}, {"rule_value", "txt"}},
                                      session);
    EXPECT_EQ(reply.Header("Location"), "edit_command_rules" + ids + "&rid=%2F0") << reply.Body;
    const std::string list = "/edit_command_rules" + ids + "&rid=%2F0";
    page = Get(list, &session).Body;
    EXPECT_NE(page.find("<tr class='qrp'>"), std::string::npos) << page;

    // Refused: a kind the form does not offer, a value that is no number,
    // a post without the token or from another origin.
    reply = PostForm(add, {{"rule_type", "25"}, {"rule_value", "rm -rf /"}}, session);
    EXPECT_NE(reply.Body.find("Unsupported rule type - 25"), std::string::npos);
    reply = PostForm(add, {{"rule_type", "7"}, {"rule_operator", "2"}, {"rule_value", "abc"}}, session);
    EXPECT_NE(reply.Body.find("Invalid number - abc"), std::string::npos);
    reply = Post(add, {{"rule_type", "6"}, {"rule_value", "doc"}}, &session);
    EXPECT_EQ(reply.Status, 403);
    reply = Post(add, {{"token", TokenOf(list, &session)}, {"rule_type", "6"}, {"rule_value", "doc"}}, &session,
                 {{"Origin", "http://127.0.0.1:1"}});
    EXPECT_EQ(reply.Status, 403);
    page = Get(list, &session).Body;
    EXPECT_NE(page.find("<tr class='qrp'>"), std::string::npos) << page;

    // A rule left empty is kept while editing and dropped when stored.
    reply = PostForm(add, {{"rule_type", "1"}, {"rule_operator", "10"}, {"rule_value", ""}}, session);
    EXPECT_NE(reply.Body.find("Enter a file search criteria."), std::string::npos);
    EXPECT_NE(Get(list, &session).Body.find("<tr class='lr'>"), std::string::npos);

    // Another session has its own copy: it has no rule form to edit yet.
    const WebSession other = Login();
    const std::string otherIds = "?sid=" + other.Id + "&cid=" + std::to_string(cid);
    EXPECT_NE(Get("/edit_command_rule" + otherIds + "&pid=%2F0&rid=%2F0%2F0", &other)
                  .Body.find("Cannot get temp operation for command - " + std::to_string(cid)),
              std::string::npos);

    // The delete link asks; the POST deletes. A rule id of markup is text.
    page = Get("/delete_command_rule" + ids + "&pid=%2F0&rid=%2F0%2F1", &session).Body;
    EXPECT_NE(page.find("Are you sure you would like to delete the rule?"), std::string::npos);
    page = Get("/edit_command_rules" + ids + "&rid=%22%3E%3Cscript%3E", &session).Body;
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("Invalid nested rules ID - &quot;&gt;&lt;script&gt;"), std::string::npos) << page;

    // The save stores the session's rules with the logic chosen.
    reply = PostForm(list, {{"rules_logic", "0"}}, session);
    EXPECT_EQ(reply.Header("Location"), "edit_command" + ids) << reply.Body;
    std::unique_ptr<TRV_Operation> stored = Stored(cid);
    ASSERT_TRUE(stored);
    const TRV_SearchRuleList* rules = stored->GetSearchRules();
    EXPECT_EQ(rules->GetRuleLogic(), TRV_RULE_LOGIC_OR);
    ASSERT_EQ(rules->GetRuleCount(), 1u);
    auto* ext = dynamic_cast<const TRV_SearchRuleExt*>(rules->GetRuleList()->GetHead()->m_Item);
    ASSERT_NE(ext, nullptr);
    EXPECT_STREQ(ext->GetExtension(0), "TXT");
    // The editor's own save reads the logic too and keeps the rules.
    reply = PostForm("/edit_command" + ids, {{"process_dirs", m_Tree}, {"rules_logic", "1"}}, session);
    EXPECT_EQ(reply.Header("Location"), "status?sid=" + session.Id) << reply.Body;
    stored = Stored(cid);
    EXPECT_EQ(stored->GetSearchRules()->GetRuleLogic(), TRV_RULE_LOGIC_AND);
    EXPECT_EQ(stored->GetSearchRules()->GetRuleCount(), 1u);

    // Command types without an editor are refused by both, and a page of
    // such a command answers.
    const uint32_t organize = AddCommand("Organize", 1);
    const TRV_CommandInfo info = InfoOf(organize);
    TRV_Operation* operation = nullptr;
    EXPECT_EQ(m_Ctrl->GetWebServer()->LoadOperation(&info, &operation), 0);
    EXPECT_EQ(operation, nullptr);
    EXPECT_EQ(m_Ctrl->GetWebServer()->SaveOperation(&info, stored.get()), 0);
    page = Get("/edit_command_rules?sid=" + session.Id + "&cid=" + std::to_string(organize), &session).Body;
    // The page says what went wrong, never where in the program.
    EXPECT_NE(page.find(">Cannot load command - " + std::to_string(organize)), std::string::npos) << page;
    EXPECT_EQ(page.find("TRV_HbkWebSrv"), std::string::npos);
}
