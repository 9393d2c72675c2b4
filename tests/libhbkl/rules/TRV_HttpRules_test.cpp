/*
 * Checks the web pages that list, show and edit search rules. The fixture supplies a plugin with a
 * small category tree, a root rule list and a server without a listener; tests add rules to the
 * root, pass in requests and examine the rule, the page text and the redirect. The selection pages
 * take a form token tied to the session, so posts go through a helper that adds one. Refused input
 * must leave the rule as it was.
 */
#include "rules/TRV_HttpRules.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "clsmodel/TRV_ClsModuleInfo.h"
#include "clsmodel/TRV_ClsModuleList.h"
#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/CategoryTestSupport.h"
#include "net/TRV_HttpServer.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/kinds/TRV_SearchRuleAttr.h"
#include "rules/kinds/TRV_SearchRuleClass.h"
#include "rules/kinds/TRV_SearchRuleExif.h"
#include "rules/kinds/TRV_SearchRuleName.h"
#include "rules/kinds/TRV_SearchRulePattern.h"
#include "rules/kinds/TRV_SearchRuleSize.h"

using cls_test::ClassXml;
using cls_test::GroupXml;

namespace {

using PostedFields = std::vector<std::pair<std::string, std::string>>;

// Holds both kinds of quotes and angle brackets, so it would break out of an attribute in either
// quoting style, or out of plain text, if a page left it unescaped.
const std::string kHostile = "'\"><script>alert(1)</script>";

// The web server the pages are written for: its frame, tokens and message
// boxes, with no listener.
class PageServer : public TRV_HttpServer {
public:
    PageServer() : TRV_HttpServer("test") {}
    int HandleRequest(TRV_HttpRequest*, TRV_HttpReply*) override { return 0; }
};

// One request to a selection page of the session "s1".
struct PageRequest {
    // Form fields go into the request and query fields into the URL parameters, as the pages read
    // them from different places. Data points at the members of this same object, so a PageRequest
    // must not be copied or moved; Post returns it on the heap for that reason.
    explicit PageRequest(uint32_t method, const PostedFields& fields = {}, const PostedFields& query = {})
    {
        Request.SetMethod(method);
        for (const auto& [name, value] : fields)
            Request.AddPostField(name, value);
        for (const auto& [name, value] : query)
            Params.AddField(name.c_str(), value.c_str(), 1);
        Data.Request = &Request;
        Data.Reply = &Reply;
        Data.UrlParams = &Params;
        snprintf(Data.SessionId, sizeof(Data.SessionId), "%s", "s1");
        Data.SessionValid = 1;
    }
    const std::string& Body() const { return Reply.Page.GetBody(); }

    TRV_HttpRequest Request;
    TRV_HttpReply Reply;
    TRV_ConfigObj Params{"UrlParams", nullptr};
    tagTRV_HTTP_WEB_DATA Data;
};

// Shared setup for the page tests. The members are destroyed in reverse order, so m_Rules,
// declared last, goes before the plugins and the server it was given pointers to.
class HttpRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order of the groups fixes the ids used in the category tests: Media is /0, Stills
        // /0/0, Pictures /0/0/0 and Office /1.
        m_Plugins.Register("P", ClassXml("Pictures", "<extension>JPG</extension>") +
                                    ClassXml("Texts", "<extension>TXT</extension>") +
                                    GroupXml("Media", {}, GroupXml("Stills", {"Pictures"})) +
                                    GroupXml("Office", {"Texts"}) + GroupXml("Unknown Files", {}));
        TRV_ClsModuleInfo automatic;
        // A second module, in mode 2, which the category page is expected to leave out of its
        // plugin choices.
        automatic.SetModuleName("Automatic");
        automatic.SetMode(2);
        m_Plugins.User()->GetModuleList()->AddModule(&automatic);
        m_Plugins.User()->GetExifTags()->AddField("Make", "271", 1);
        // The markup in this tag name shows whether the pages escape names that come from the tag
        // list.
        m_Plugins.User()->GetExifTags()->AddField("<b>Model</b>", "272", 1);
        m_Rules = std::make_unique<TRV_HttpRules>(m_Plugins.Product(), m_Plugins.User(), nullptr, &m_Server);
        // Rule ids in links are paths from the root: with 0 here the root is /0 and its first rule
        // /0/0.
        m_Root.SetRuleId(0);
    }

    // A rule of the kind appended to the root list.
    template <class Rule = TRV_SearchRule>
    Rule* Add(uint32_t type)
    {
        TRV_SearchRule* rule = nullptr;
        EXPECT_EQ(m_Root.AddRule(&m_Factory, type, &rule, TRV_RULE_APPEND, TRV_RULE_NEXT_ID), 1);
        // Gives null if the factory made a rule of another class than the one asked for.
        return dynamic_cast<Rule*>(rule);
    }

    // Asks the server for the token it would put into a form for this request's session.
    std::string TokenFor(tagTRV_HTTP_WEB_DATA* data)
    {
        char token[260] = {};
        m_Server.BuildPostToken(data, token, sizeof(token), "");
        return token;
    }

    // Posts the fields (with the session's token) to the selection page.
    template <class Member>
    std::unique_ptr<PageRequest> Post(Member member, TRV_SearchRule* rule, PostedFields fields)
    {
        // The token is made from a separate GET request. The two requests share only the session,
        // which is enough for the POST to be accepted.
        PageRequest probe(TRV_HTTP_GET);
        fields.emplace_back("token", TokenFor(&probe.Data));
        auto request = std::make_unique<PageRequest>(TRV_HTTP_POST, fields);
        // The page methods give 1 even when they refuse the input, because a page with a message
        // was still produced. Tests must therefore look at the body or the rule. The 7 returns in
        // links as cid=7.
        EXPECT_EQ((m_Rules.get()->*member)(&request->Data, rule, 7), 1);
        return request;
    }

    category_test::UserPlugins m_Plugins;
    PageServer m_Server;
    TRV_SearchRuleFactory m_Factory{nullptr, 1};
    TRV_SearchRuleList m_Root;
    std::unique_ptr<TRV_HttpRules> m_Rules;
};

// Joins the two form values with a bar, so one string comparison covers both and an empty second
// value stays visible.
std::string FormValues(const TRV_SearchRule* rule)
{
    std::string value, second;
    TRV_HttpRules::GetRuleValue(rule, &value, &second);
    return value + "|" + second;
}

}  // namespace

TEST_F(HttpRulesTest, RuleListRowsLinksAndEscaping)
{
    auto* name = Add<TRV_SearchRuleName>(TRV_RULE_TYPE_NAME);
    name->SetOperator(TRV_RULE_OP_REGEX);
    name->SetValue(kHostile.c_str());
    TRV_HttpPage one;
    // The last argument 1 asks for the heading too; the call with 0 further down must give the
    // rows without a table tag.
    ASSERT_EQ(m_Rules->ShowRuleList(&one, &m_Root, "a&b", 5, 1), 1);
    EXPECT_NE(one.GetBody().find("<tr class='qrp'><td><img src='resources/name_16px.png'>"), std::string::npos);
    EXPECT_NE(one.GetBody().find("Rule Description"), std::string::npos);
    // The value does appear in the page, but only in its escaped form, which the next check looks
    // for.
    EXPECT_EQ(one.GetBody().find("<script>"), std::string::npos) << one.GetBody();
    EXPECT_NE(one.GetBody().find("&lt;script&gt;"), std::string::npos);
    // Ids and the session are query values: encoded, then escaped.
    EXPECT_NE(one.GetBody().find("edit_command_rule?sid=a%26b&amp;cid=5&amp;pid=%2F0&amp;rid=%2F0%2F0"),
              std::string::npos)
        << one.GetBody();
    EXPECT_NE(one.GetBody().find("delete_command_rule?sid=a%26b&amp;cid=5&amp;pid=%2F0&amp;rid=%2F0%2F0"),
              std::string::npos);

    Add(TRV_RULE_TYPE_SIZE);
    Add(TRV_RULE_TYPE_DEPTH);
    TRV_HttpPage three;
    ASSERT_EQ(m_Rules->ShowRuleList(&three, &m_Root, "s", 5, 0), 1);
    // Captures the class and the icon of each row, so the check below covers their order as well.
    const std::regex rows("<tr class='(\\w+)'><td><img src='resources/([\\w.]+)'>");
    std::vector<std::string> seen;
    for (auto it = std::sregex_iterator(three.GetBody().begin(), three.GetBody().end(), rows);
         it != std::sregex_iterator(); ++it)
        seen.push_back((*it)[1].str() + " " + (*it)[2].str());
    // The class depends on the place: first, middle and last row get fr, nr and lr, while the
    // single row above had qrp.
    EXPECT_EQ(seen, (std::vector<std::string>{"fr name_16px.png", "nr size_16px.png", "lr ask_16px.png"}));
    EXPECT_EQ(three.GetBody().find("<table"), std::string::npos);
}

// Each kind of the form: the posted operator and fields read back into the
// rule, and shown again in the form's fields, escaped.
TEST_F(HttpRulesTest, FormFieldsReadBackIntoEachKind)
{
    struct Case {
        uint32_t Type;
        uint32_t Op;
        PostedFields Posted;
        std::string Expected;  // value|second as the form shows them
    };
    // The expected text shows what reading a field does to it: names and owners turn to upper
    // case, but a regular expression keeps its case; "  jpg   png " loses its extra blanks and
    // becomes "JPG PNG"; a hex pattern is written in capitals. The size limit 18446744073709551615
    // is the largest 64-bit number and must not wrap.
    const Case cases[] = {
        {TRV_RULE_TYPE_NAME, TRV_RULE_OP_BW, {{"rule_value", "report"}}, "REPORT|"},
        {TRV_RULE_TYPE_FULLNAME, TRV_RULE_OP_REGEX, {{"rule_value", kHostile}}, kHostile + "|"},
        {TRV_RULE_TYPE_EXTENSION, TRV_RULE_OP_EQ, {{"rule_value", "  jpg   png "}}, "JPG PNG|"},
        {TRV_RULE_TYPE_USER, TRV_RULE_OP_CS, {{"rule_value", "alice"}}, "ALICE|"},
        {TRV_RULE_TYPE_SIZE, TRV_RULE_OP_IN,
         {{"rule_value", "10"}, {"second_value", "18446744073709551615"}, {"rule_units", "2"}},
         "10|18446744073709551615"},
        {TRV_RULE_TYPE_MTIME, TRV_RULE_OP_GT, {{"rule_value", "30"}, {"rule_units", "1"}}, "30|0"},
        {TRV_RULE_TYPE_CDATE, TRV_RULE_OP_IN, {{"rule_value", "2024-01-01"}, {"second_value", "2024-06-30"}},
         "2024-01-01|2024-06-30"},
        {TRV_RULE_TYPE_TEXT, TRV_RULE_OP_CS, {{"rule_value", kHostile}}, kHostile + "|"},
        {TRV_RULE_TYPE_PATTERN, TRV_RULE_OP_EQ, {{"rule_value", "4d 5a 90"}, {"second_value", "128"}},
         "4D 5A 90|128"},
        {TRV_RULE_TYPE_EXIF, TRV_RULE_OP_EQ, {{"rule_value", "Canon"}}, "Canon|"},
        // Values of lists, attributes and categories come from their pages.
        {TRV_RULE_TYPE_ATTR, TRV_RULE_OP_NE, {{"rule_value", "HIDDEN"}}, "|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Type);
        TRV_SearchRule* rule = Add(c.Type);
        ASSERT_NE(rule, nullptr);
        ASSERT_TRUE(TRV_HttpRules::IsOperatorOffered(c.Type, c.Op));
        // The operator goes in before the value, and the check after SetRuleValue shows that
        // reading the fields does not disturb it.
        TRV_HttpRules::SetRuleOperator(rule, c.Op);
        PageRequest request(TRV_HTTP_POST, c.Posted);
        ASSERT_EQ(m_Rules->SetRuleValue(rule, &request.Request, 0), 1) << m_Rules->GetLastError();
        EXPECT_EQ(TRV_HttpRules::GetRuleOperator(rule), c.Op);
        EXPECT_EQ(FormValues(rule), c.Expected);
        TRV_HttpPage page;
        ASSERT_EQ(m_Rules->ShowRule(&page, rule), 1);
        EXPECT_EQ(page.GetBody().find("<script>"), std::string::npos);
        // The closing quote in the search text matters: without it, operator 1 would also match 10
        // and above.
        EXPECT_NE(page.GetBody().find("<option value='" + std::to_string(c.Op) + "' selected>"), std::string::npos);
        EXPECT_NE(page.GetBody().find("<option value='" + std::to_string(c.Type) + "' selected>"), std::string::npos);
    }
    // The per-rule field names of a form that edits several rules at once.
    auto* size = Add<TRV_SearchRuleSize>(TRV_RULE_TYPE_SIZE);
    const std::string id = std::to_string(size->GetRuleId());
    PageRequest request(TRV_HTTP_POST, {{"rule_value", "1"}, {"rule_value_" + id, "42"}});
    // With 1 as the last argument the field name carries the rule's id. Both fields are posted,
    // and 42 rather than 1 shows which one was read.
    ASSERT_EQ(m_Rules->SetRuleValue(size, &request.Request, 1), 1);
    EXPECT_EQ(size->GetSize1(), 42u);
}

// Values the form does not offer are refused with a message, and the rule
// keeps what it had.
TEST_F(HttpRulesTest, BadValuesAreRefusedAndChangeNothing)
{
    auto* size = Add<TRV_SearchRuleSize>(TRV_RULE_TYPE_SIZE);
    size->SetSize1(5);
    auto* date = Add(TRV_RULE_TYPE_MDATE);
    PageRequest set(TRV_HTTP_POST, {{"rule_value", "2023-05-01"}});
    ASSERT_EQ(m_Rules->SetRuleValue(date, &set.Request, 0), 1);
    auto* pattern = Add<TRV_SearchRulePattern>(TRV_RULE_TYPE_PATTERN);
    ASSERT_EQ(pattern->SetPattern("AA BB"), 1);
    struct Case {
        TRV_SearchRule* Rule;
        PostedFields Posted;
        const char* Message;
    };
    // Several cases pair a good field with a bad one, such as size 7 with units 9 or pattern 4D
    // with offset x. The good half must not be stored before the other is checked.
    // 18446744073709551616 is one past the 64-bit limit, and the 5000 digits are refused for their
    // length before they are read as a number.
    const Case cases[] = {
        {size, {{"rule_value", "12abc"}}, "Invalid number - 12abc"},
        {size, {{"rule_value", "-1"}}, "Invalid number - -1"},
        {size, {{"rule_value", "7"}, {"rule_units", "9"}}, "Invalid rule units - 9"},
        {size, {{"second_value", "18446744073709551616"}}, "Invalid number - 18446744073709551616"},
        {date, {{"rule_value", "2023-13-45x"}}, "Invalid date - enter the date as YYYY-MM-DD."},
        {pattern, {{"rule_value", "4D ZZ"}}, "Invalid HEX pattern - 4D ZZ"},
        {pattern, {{"rule_value", "4D"}, {"second_value", "x"}}, "Invalid number - x"},
        {size, {{"rule_value", std::string(5000, '1')}}, "The rule value is longer than 4095 characters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        // Taken before each post, so the comparison holds whatever value the rule started with.
        const std::string before = FormValues(c.Rule);
        PageRequest request(TRV_HTTP_POST, c.Posted);
        EXPECT_EQ(m_Rules->SetRuleValue(c.Rule, &request.Request, 0), 0);
        EXPECT_EQ(m_Rules->GetLastError(), c.Message);
        EXPECT_EQ(FormValues(c.Rule), before);
    }
    // The units are not part of FormValues, so the refused units 9 need a check of their own.
    EXPECT_EQ(size->GetUnits(), 0u);
    // Kinds and operators outside the form: a command rule runs programs.
    EXPECT_FALSE(TRV_HttpRules::IsRuleTypeOffered(TRV_RULE_TYPE_CMD));
    EXPECT_FALSE(TRV_HttpRules::IsRuleTypeOffered(99));
    EXPECT_TRUE(TRV_HttpRules::IsRuleTypeOffered(TRV_RULE_TYPE_LIST));
    EXPECT_FALSE(TRV_HttpRules::IsOperatorOffered(TRV_RULE_TYPE_SIZE, TRV_RULE_OP_REGEX));
    EXPECT_FALSE(TRV_HttpRules::IsOperatorOffered(TRV_RULE_TYPE_CMD, TRV_RULE_OP_EQ));
}

TEST_F(HttpRulesTest, RowsShownForOperatorsAndValues)
{
    auto* time = Add(TRV_RULE_TYPE_MTIME);
    // This operator needs no value, so the value and units rows are hidden by style but remain in
    // the page.
    TRV_HttpRules::SetRuleOperator(time, TRV_RULE_OP_TODAY);
    TRV_HttpPage today;
    m_Rules->ShowRuleValue(&today, time);
    EXPECT_NE(today.GetBody().find("<tr id='v1_row' style='display: none;'>"), std::string::npos);
    EXPECT_NE(today.GetBody().find("<tr id='units_row' style='display: none;'><td id='units_label'>Time Units:"),
              std::string::npos);
    EXPECT_NE(today.GetBody().find("<option value='0' selected>Days</option>"), std::string::npos);

    auto* size = Add(TRV_RULE_TYPE_SIZE);
    // A range needs two values: the first label turns into "From:" and the second row becomes
    // visible.
    TRV_HttpRules::SetRuleOperator(size, TRV_RULE_OP_IN);
    TRV_HttpPage range;
    m_Rules->ShowRuleValue(&range, size);
    EXPECT_NE(range.GetBody().find("<td id='v1_label'>From:</td>"), std::string::npos);
    EXPECT_NE(range.GetBody().find("<tr id='v2_row' style='display: table-row;'><td id='v2_label'>To:"),
              std::string::npos);

    auto* exif = Add<TRV_SearchRuleExif>(TRV_RULE_TYPE_EXIF);
    // This tag is not in the list filled by SetUp, so the page shows its hex number marked as
    // unknown.
    exif->SetTag(0xABCD);
    TRV_HttpPage unknown;
    m_Rules->ShowRuleExifTag(&unknown, exif);
    EXPECT_NE(unknown.GetBody().find("<tr id='exif_row' style='display: table-row;'>"), std::string::npos);
    EXPECT_NE(unknown.GetBody().find("value='ABCD (Unknown)'"), std::string::npos);
    // 272 is 110 in hex, the form shown in the field; its name comes from the tag list and is
    // escaped.
    exif->SetTag(272);
    TRV_HttpPage known;
    m_Rules->ShowRuleExifTag(&known, exif);
    EXPECT_NE(known.GetBody().find("value='110 (&lt;b&gt;Model&lt;/b&gt;)'"), std::string::npos);

    auto* attr = Add<TRV_SearchRuleAttr>(TRV_RULE_TYPE_ATTR);
    // The two bits give two names in one text, parted by a blank.
    attr->SetMask(1 | 2);
    EXPECT_EQ(FormValues(attr), "HIDDEN READONLY|");
    TRV_HttpPage select;
    m_Rules->ShowRuleValue(&select, attr);
    EXPECT_NE(select.GetBody().find("value='Select' style='display: inline;'"), std::string::npos);
}

// The operators a rule page offers read as the rule editors' words.
TEST_F(HttpRulesTest, OperatorNamesAreSpelledAsTheEditorsSpellThem)
{
    for (const uint32_t type : {TRV_RULE_TYPE_NAME, TRV_RULE_TYPE_EXTENSION}) {
        auto* rule = Add(type);
        TRV_HttpPage page;
        // Both kinds of rule are checked, so a differing operator name in either one would show.
        m_Rules->ShowRuleOperator(&page, rule, 1);
        EXPECT_NE(page.GetBody().find(">Not End With</option>"), std::string::npos) << page.GetBody();
        EXPECT_EQ(page.GetBody().find("Width"), std::string::npos) << page.GetBody();
    }
}

TEST_F(HttpRulesTest, CompleteRulesSaySomething)
{
    auto* name = Add<TRV_SearchRuleName>(TRV_RULE_TYPE_NAME);
    EXPECT_FALSE(TRV_HttpRules::IsRuleComplete(name));
    name->SetValue("x");
    EXPECT_TRUE(TRV_HttpRules::IsRuleComplete(name));
    auto* attr = Add<TRV_SearchRuleAttr>(TRV_RULE_TYPE_ATTR);
    EXPECT_FALSE(TRV_HttpRules::IsRuleComplete(attr));
    auto* nested = Add<TRV_SearchRuleList>(TRV_RULE_TYPE_LIST);
    EXPECT_FALSE(TRV_HttpRules::IsRuleComplete(nested));
    // A size rule is complete as created, unlike a name, attribute or nested list rule, which must
    // first be given content.
    EXPECT_TRUE(TRV_HttpRules::IsRuleComplete(Add(TRV_RULE_TYPE_SIZE)));
    // The root counts as complete because it holds rules, although the attribute rule and the
    // empty nested list in it are not complete themselves.
    EXPECT_TRUE(TRV_HttpRules::IsRuleComplete(&m_Root));
}

TEST_F(HttpRulesTest, AttributesPage)
{
    auto* attr = Add<TRV_SearchRuleAttr>(TRV_RULE_TYPE_ATTR);
    // Only the box of this bit may come up checked; Archive, 32, must not.
    attr->SetMask(4);
    PageRequest get(TRV_HTTP_GET);
    ASSERT_EQ(m_Rules->RuleSelectAttributes(&get.Data, attr, 7), 1);
    EXPECT_EQ(get.Reply.Page.GetTitle(), "Select File Attributes");
    EXPECT_NE(get.Body().find("action='rule_select_attributes?sid=s1&amp;cid=7&amp;rid=%2F0%2F0'"),
              std::string::npos);
    EXPECT_NE(get.Body().find("value='4' checked>System"), std::string::npos);
    EXPECT_NE(get.Body().find("value='32'>Archive"), std::string::npos);
    EXPECT_NE(get.Body().find("id='submit_button' value='Save'"), std::string::npos);

    auto none = Post(&TRV_HttpRules::RuleSelectAttributes, attr, {});
    EXPECT_NE(none->Body().find(TRV_MSG_RULE_NO_ATTRIBUTE), std::string::npos);
    // 2 is a known attribute and 8 is not. The whole post is refused, so the mask stays 4 rather
    // than becoming 2.
    auto unknown = Post(&TRV_HttpRules::RuleSelectAttributes, attr, {{"attr", "2"}, {"attr", "8"}});
    EXPECT_NE(unknown->Body().find("Unknown file attribute - 8"), std::string::npos);
    EXPECT_EQ(attr->GetMask(), 4u);

    auto chosen = Post(&TRV_HttpRules::RuleSelectAttributes, attr, {{"attr", "2"}, {"attr", "1"}});
    // The posted values are combined as bits, 2 | 1 = 3, and replace the old mask of 4.
    EXPECT_EQ(attr->GetMask(), 3u);
    // A redirect is a bare URL, so its parameters are encoded but joined by a plain "&", unlike
    // the escaped form action above.
    EXPECT_EQ(chosen->Reply.Page.GetRedirect(), "edit_command_rule?sid=s1&cid=7&pid=%2F0&rid=%2F0%2F0");

    // Without the form's token nothing changes.
    PageRequest forged(TRV_HTTP_POST, {{"attr", "32"}});
    // Posted directly instead of through Post, which would add the token. The call still gives 1,
    // as it answers with a 403 page.
    ASSERT_EQ(m_Rules->RuleSelectAttributes(&forged.Data, attr, 7), 1);
    EXPECT_EQ(attr->GetMask(), 3u);
    EXPECT_EQ(forged.Reply.StatusCode, 403u);

    auto* name = Add(TRV_RULE_TYPE_NAME);
    PageRequest wrong(TRV_HTTP_GET);
    // A name rule has no attributes to select, so the page must report the type instead of
    // treating the rule as an attribute rule.
    m_Rules->RuleSelectAttributes(&wrong.Data, name, 7);
    // The page says what is wrong, the log where in the program.
    EXPECT_NE(wrong.Body().find(">Invalid rule type - 1"), std::string::npos) << wrong.Body();
    EXPECT_EQ(wrong.Body().find("TRV_HttpRules"), std::string::npos) << wrong.Body();
}

TEST_F(HttpRulesTest, ExifTagPage)
{
    auto* exif = Add<TRV_SearchRuleExif>(TRV_RULE_TYPE_EXIF);
    PageRequest get(TRV_HTTP_GET);
    ASSERT_EQ(m_Rules->RuleSelectExifTag(&get.Data, exif, 7), 1);
    // The option carries the decimal tag and shows it in hex: 271 = 256 + 15, which is 10F.
    EXPECT_NE(get.Body().find("<option value='271'>Make (10F)</option>"), std::string::npos);
    EXPECT_NE(get.Body().find("&lt;b&gt;Model&lt;/b&gt; (110)"), std::string::npos);
    // The same tag as 271, but written in hex: the form sends decimal numbers, and other notations
    // are refused.
    auto bad = Post(&TRV_HttpRules::RuleSelectExifTag, exif, {{"exif_tag", "0x10F"}});
    EXPECT_NE(bad->Body().find("Invalid EXIF tag - 0x10F"), std::string::npos);
    auto chosen = Post(&TRV_HttpRules::RuleSelectExifTag, exif, {{"exif_tag", "271"}});
    EXPECT_EQ(exif->GetTag(), 271u);
    EXPECT_FALSE(chosen->Reply.Page.GetRedirect().empty());
}

TEST_F(HttpRulesTest, CategoryPageAndFeed)
{
    // The feed: the ids of one level, the unknown files left out.
    auto feed = [&](const PostedFields& query) {
        PageRequest request(TRV_HTTP_GET, {}, query);
        const int answered = m_Rules->PluginGetCategories(&request.Data);
        // The marker keeps "no answer" apart from an answer with an empty list, which the feed
        // gives for a class.
        return answered ? request.Reply.Data.GetData() : std::string("<none>");
    };
    const std::string top = feed({{"pid", "0"}, {"level", "1"}});
    EXPECT_EQ(top, "<categories pid='0' level='1'><category id='/0'>Media</category>"
                   "<category id='/1'>Office</category></categories>");
    // From level 2 on, cid names the chosen parent, and the answer lists its direct children.
    EXPECT_EQ(feed({{"pid", "0"}, {"level", "2"}, {"cid", "/0"}}),
              "<categories pid='0' level='2'><category id='/0/0'>Stills</category></categories>");
    EXPECT_EQ(feed({{"pid", "0"}, {"level", "3"}, {"cid", "/0/0"}}),
              "<categories pid='0' level='3'><category id='/0/0/0'>Pictures</category></categories>");
    // Pictures is a class with nothing below it: the answer is an empty list, not a failure.
    EXPECT_EQ(feed({{"pid", "0"}, {"level", "4"}, {"cid", "/0/0/0"}}), "<categories pid='0' level='4'></categories>");
    // Neither an unknown plugin number nor a missing level gets an answer.
    EXPECT_EQ(feed({{"pid", "9"}, {"level", "1"}}), "<none>");
    EXPECT_EQ(feed({{"pid", "0"}}), "<none>");

    auto* category = Add<TRV_SearchRuleClass>(TRV_RULE_TYPE_CATEGORY);
    PageRequest get(TRV_HTTP_GET);
    ASSERT_EQ(m_Rules->RuleSelectCategory(&get.Data, category, 7), 1);
    EXPECT_NE(get.Body().find("<option value='0'>P</option>"), std::string::npos);
    EXPECT_EQ(get.Body().find("Automatic"), std::string::npos);
    EXPECT_NE(get.Body().find("data-call='categoryChanged' data-arg='4'"), std::string::npos);

    auto none = Post(&TRV_HttpRules::RuleSelectCategory, category, {{"plugin", "0"}, {"category_1", ""}});
    EXPECT_NE(none->Body().find(TRV_MSG_RULE_NO_CATEGORY), std::string::npos);
    auto badPlugin = Post(&TRV_HttpRules::RuleSelectCategory, category, {{"plugin", "5"}, {"category_1", "/0"}});
    EXPECT_NE(badPlugin->Body().find("Invalid plugin ID - 5"), std::string::npos);
    auto badId = Post(&TRV_HttpRules::RuleSelectCategory, category, {{"plugin", "0"}, {"category_1", "/7"}});
    EXPECT_NE(badId->Body().find("Invalid category ID - /7"), std::string::npos);
    // After three refused posts the rule still names no module, so nothing was stored from the
    // valid parts, such as plugin 0.
    EXPECT_STREQ(category->GetModuleName(), "");

    // /1 is a group, so the group name is filled and the class name stays empty; the display name
    // is then the group's own.
    Post(&TRV_HttpRules::RuleSelectCategory, category, {{"plugin", "0"}, {"category_1", "/1"}});
    EXPECT_STREQ(category->GetModuleName(), "P");
    // Each step of a group path is preceded by the character 4. In C++ a hex escape runs on over
    // all hex digits that follow, so a group name starting with a digit or A to F would need a
    // split literal here.
    EXPECT_STREQ(category->GetGroupName(), "\x04Office");
    EXPECT_STREQ(category->GetClassName(), "");
    EXPECT_STREQ(category->GetDisplayName(), "Office");

    // Every level chosen on the way is posted and the deepest one decides: /0/0/0 is the class
    // Pictures, and the groups above it form the path Media, Stills.
    auto deepest = Post(&TRV_HttpRules::RuleSelectCategory, category,
                        {{"plugin", "0"}, {"category_1", "/0"}, {"category_2", "/0/0"}, {"category_3", "/0/0/0"}});
    EXPECT_STREQ(category->GetGroupName(), "\x04Media\x04Stills");
    EXPECT_STREQ(category->GetClassName(), "Pictures");
    EXPECT_STREQ(category->GetDisplayName(), "Pictures");
    EXPECT_EQ(deepest->Reply.Page.GetRedirect(), "edit_command_rule?sid=s1&cid=7&pid=%2F0&rid=%2F0%2F0");
    EXPECT_EQ(FormValues(category), "Pictures|");
}
