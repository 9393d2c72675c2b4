/*
 * Checks a search rule that takes one part of a file's path as its subject and compares it with a
 * text value, a wildcard or a regular expression. The keyword picks the subject and the operator
 * picks the comparison. A rule gets its operator and value first, then Init checks the value and
 * compiles any expression, and only then is it evaluated against a task. Plain and wildcard
 * comparisons work on upper-cased text, while regular expressions see the original case. Further
 * tests cover result texts, descriptions and the two stored forms, XML and configuration object,
 * including what a failed or partial read leaves in place.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "libhbkl/rules/RuleTestSupport.h"
#include "rules/kinds/TRV_SearchRuleName.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

using namespace rules_test;

namespace {

// Returns null if the factory creates no rule for the keyword; otherwise the caller owns the rule,
// and keyword must stand for a name rule because the cast is unchecked. The operator goes in
// before the value, since the form of the value depends on it: with CS "keep" reads back as
// "KEEP", while with REGEX "^readme" stays as given. Init is left to the caller, so tests can also
// look at a rule that has not been initialised.
std::unique_ptr<TRV_SearchRuleName> MakeRuleName(const char* keyword, uint32_t op, const char* value)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    std::unique_ptr<TRV_SearchRuleName> rule(static_cast<TRV_SearchRuleName*>(factory.CreateRule(keyword)));
    if (rule) {
        rule->SetOperator(op);
        rule->SetValue(value);
    }
    return rule;
}

}  // namespace

TEST(SearchRuleName, SubjectsAndOperatorsTable)
{
    struct Case {
        const char* keyword;
        uint32_t op;
        const char* value;
        const char* path;
        bool match;
    } cases[] = {
        // NAME: the last component, ASCII case ignored
        {"NAME", TRV_RULE_OP_EQ, "readme.txt", "/d/README.TXT", true},
        {"NAME", TRV_RULE_OP_EQ, "readme", "/d/README.TXT", false},
        {"NAME", TRV_RULE_OP_NE, "readme", "/d/README.TXT", true},
        {"NAME", TRV_RULE_OP_NE, "README.txt", "/d/readme.TXT", false},
        {"NAME", TRV_RULE_OP_BW, "read", "/d/Readme.txt", true},
        {"NAME", TRV_RULE_OP_BW, "me", "/d/Readme.txt", false},
        {"NAME", TRV_RULE_OP_NB, "me", "/d/Readme.txt", true},
        {"NAME", TRV_RULE_OP_NB, "READ", "/d/readme.txt", false},
        {"NAME", TRV_RULE_OP_CS, "dme.t", "/d/readme.txt", true},
        {"NAME", TRV_RULE_OP_CS, "xyz", "/d/readme.txt", false},
        {"NAME", TRV_RULE_OP_NC, "xyz", "/d/readme.txt", true},
        {"NAME", TRV_RULE_OP_NC, "ME.T", "/d/readme.txt", false},
        {"NAME", TRV_RULE_OP_EW, ".TXT", "/d/readme.txt", true},
        {"NAME", TRV_RULE_OP_EW, ".doc", "/d/readme.txt", false},
        {"NAME", TRV_RULE_OP_NS, ".doc", "/d/readme.txt", true},
        {"NAME", TRV_RULE_OP_NS, "txt", "/d/readme.txt", false},
        {"NAME", TRV_RULE_OP_WILDCARD, "*.txt", "/d/ReadMe.TXT", true},
        {"NAME", TRV_RULE_OP_WILDCARD, "r?adme.*", "/d/readme.txt", true},
        {"NAME", TRV_RULE_OP_WILDCARD, "*.*", "/d/README", true},
        {"NAME", TRV_RULE_OP_WILDCARD, "*.doc", "/d/readme.txt", false},
        {"NAME", TRV_RULE_OP_EQ, "caf\xc3\xa9", "/d/CAF\xc3\xa9", true},
        // PATH: the directory that holds the file
        {"PATH", TRV_RULE_OP_EQ, "/data/reports", "/Data/Reports/a.txt", true},
        {"PATH", TRV_RULE_OP_BW, "/data/", "/data/reports/a.txt", true},
        {"PATH", TRV_RULE_OP_EQ, "/data", "/data/reports/a.txt", false},
        // FULLNAME
        {"FULLNAME", TRV_RULE_OP_EQ, "/data/reports/a.txt", "/DATA/reports/A.txt", true},
        {"FULLNAME", TRV_RULE_OP_CS, "REPORTS/A", "/data/reports/a.txt", true},
        {"FULLNAME", TRV_RULE_OP_WILDCARD, "/data/*/a.txt", "/data/x/y/a.txt", true},
        // DIRNAME: the last component of the directory
        {"DIRNAME", TRV_RULE_OP_EQ, "reports", "/data/Reports/a.txt", true},
        {"DIRNAME", TRV_RULE_OP_EQ, "data", "/data/Reports/a.txt", false},
        {"DIRNAME", TRV_RULE_OP_NE, "x", "/f.txt", true},  // a file in "/": empty subject
        // NAMEONLY: the name up to its first dot
        {"NAMEONLY", TRV_RULE_OP_EQ, "archive", "/d/archive.tar.gz", true},
        {"NAMEONLY", TRV_RULE_OP_EQ, "archive.tar", "/d/archive.tar.gz", false},
        {"NAMEONLY", TRV_RULE_OP_EQ, "profile", "/home/u/.profile", false},
        {"NAMEONLY", TRV_RULE_OP_NE, "x", "/home/u/.profile", true},
        {"NAMEONLY", TRV_RULE_OP_EQ, "readme", "/d/README", true},
        // TOPDIR: the disk and two directories below it
        {"TOPDIR", TRV_RULE_OP_EQ, "/hbk_a/b", "/hbk_a/b/c/d/f.txt", true},
        {"TOPDIR", TRV_RULE_OP_EQ, "/hbk_a/b", "/hbk_a/b/f.txt", true},
        {"TOPDIR", TRV_RULE_OP_EQ, "/hbk_a", "/hbk_a/f.txt", true},
        {"TOPDIR", TRV_RULE_OP_EQ, "/", "/f.txt", true},
        {"TOPDIR", TRV_RULE_OP_BW, "/HBK_A/", "/hbk_a/b/c/f.txt", true},
    };
    for (const Case& c : cases) {
        auto rule = MakeRuleName(c.keyword, c.op, c.value);
        ASSERT_TRUE(rule) << c.keyword;
        // Init accepts null for its four arguments here, so a name rule needs none of them for
        // these operators.
        ASSERT_EQ(rule->Init(nullptr, nullptr, nullptr, nullptr), 1);
        // The operator is printed by its descriptor, which lets a failing row be found in the
        // table without looking up a number.
        EXPECT_EQ(Matches(*rule, c.path), c.match)
            << c.keyword << " " << TRV_SearchRule::GetOpDescriptorEx(c.op) << " '" << c.value << "' on " << c.path;
    }
}

TEST(SearchRuleName, RegularExpressionsAreCaseSensitive)
{
    // Upper-casing the expression would change its meaning, since "\d" and "\D" are opposites in
    // regular expressions. That is why the case of both the value and the subject has to stay
    // untouched for this operator.
    auto rule = MakeRuleName("NAME", TRV_RULE_OP_REGEX, "^readme");
    EXPECT_STREQ(rule->GetValue(), "^readme");  // not upper-cased
    ASSERT_EQ(rule->Init(nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_FALSE(Matches(*rule, "/d/README.TXT"));
    EXPECT_TRUE(Matches(*rule, "/d/readme.txt"));

    // The "$" can match straight after "cache" because the subject is "/var/cache", without the
    // file name or a closing slash.
    auto path = MakeRuleName("PATH", TRV_RULE_OP_REGEX, "/(tmp|cache)$");
    ASSERT_EQ(path->Init(nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_TRUE(Matches(*path, "/var/cache/x.bin"));
    EXPECT_FALSE(Matches(*path, "/var/Cache/x.bin"));

    // Without Init no expression is compiled: nothing matches.
    auto uncompiled = MakeRuleName("NAME", TRV_RULE_OP_REGEX, ".*");
    EXPECT_FALSE(Matches(*uncompiled, "/d/a"));
}

TEST(SearchRuleName, RegexFileCompilesTheWholeFile)
{
    TempDir dir;
    // The file holds one expression and nothing else, not even a line end. The doubled backslash
    // is C++ escaping; the file itself contains "\.", a literal dot. At least one digit is
    // required, so "report_.txt" fails below.
    std::string file = dir.WriteFile("names.rgx", "^report_[0-9]+\\.(txt|csv)$");
    auto rule = MakeRuleName("NAME", TRV_RULE_OP_REGEX_FILE, file.c_str());
    EXPECT_EQ(std::string(rule->GetValue()), file);  // a path keeps its case
    ASSERT_EQ(rule->Init(nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_TRUE(Matches(*rule, "/d/report_12.csv"));
    EXPECT_FALSE(Matches(*rule, "/d/Report_12.csv"));
    EXPECT_FALSE(Matches(*rule, "/d/report_.txt"));
}

// Init has to refuse values that cannot be used, returning 0 and reporting why. Failures on an
// expression file that exists produce two messages: the cause from LoadRegExFile, then Init's own
// message with the path.
TEST(SearchRuleName, InitErrors)
{
    TempDir dir;
    std::string empty = dir.WriteFile("empty.rgx", "");
    std::string invalid = dir.WriteFile("invalid.rgx", "(open");
    std::string fifo = dir / "fifo.rgx";
    // A FIFO passes the check that the file exists but must be refused when it is opened. Nothing
    // writes to it here, so a plain blocking open for reading would hang the test instead of
    // failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string missing = dir / "missing.rgx";
    // The strings are owned because several are put together from temporary paths. Each message is
    // only searched for within the captured output, which lets the FIFO row stop after "(ERR:" and
    // leave the system's error number open.
    struct Case {
        uint32_t op;
        std::string value;
        std::vector<std::string> messages;
    } cases[] = {
        {TRV_RULE_OP_EQ, "", {"File name pattern is empty."}},
        {TRV_RULE_OP_REGEX, "(abc", {"TRV_SearchRuleName::Init: Invalid RegEx Data - (abc"}},
        {TRV_RULE_OP_REGEX_FILE, missing, {"TRV_SearchRuleName::Init: RegEx file does not exist - " + missing}},
        {TRV_RULE_OP_REGEX_FILE,
         empty,
         {"TRV_SearchRuleName::LoadRegExFile: The specified RegEx file is empty - " + empty,
          "TRV_SearchRuleName::Init: Cannot load RegEx file  - " + empty}},
        {TRV_RULE_OP_REGEX_FILE,
         invalid,
         {"TRV_SearchRuleName::LoadRegExFile: The specified regular expression is invalid.",
          "TRV_SearchRuleName::Init: Cannot load RegEx file  - " + invalid}},
        {TRV_RULE_OP_REGEX_FILE,
         fifo,
         {"TRV_SearchRuleName::LoadRegExFile: Cannot open RegEx file (ERR:",
          "TRV_SearchRuleName::Init: Cannot load RegEx file  - " + fifo}},
    };
    for (const Case& c : cases) {
        // A new capture for each row keeps the messages of one row from satisfying the next.
        ReportCapture capture;
        auto rule = MakeRuleName("NAME", c.op, c.value.c_str());
        EXPECT_EQ(rule->Init(nullptr, nullptr, nullptr, nullptr), 0) << c.value;
        for (const std::string& message : c.messages)
            EXPECT_TRUE(capture.Contains(message)) << message;
    }
}

TEST(SearchRuleName, EvaluationErrors)
{
    // A type the rule does not know is an error of the rule's setting.
    TRV_SearchRuleName bad(99, "NAME");
    // The value is set so that the unknown type is the only thing wrong with this rule.
    bad.SetValue("x");
    auto task = MakeTask("/d/x");
    Outcome outcome = Evaluate(bad, task.get());
    EXPECT_EQ(outcome.Returned, 0);
    EXPECT_EQ(outcome.Result.Status, TRV_ERR_INVALID);
    EXPECT_STREQ(outcome.Result.ErrorText, "Invalid rule type - 99");

    // An operator outside the name operators is logged and never holds.
    {
        ReportCapture capture;
        // Unlike the unknown type above, this operator is accepted by the setter and evaluation
        // merely treats it as a miss. The log line, which gives the operator as a number, is what
        // tells it from an ordinary one.
        auto rule = MakeRuleName("NAME", TRV_RULE_OP_LT, "x");
        EXPECT_FALSE(Matches(*rule, "/d/x"));
        EXPECT_TRUE(capture.Contains("TRV_SearchRuleName: Unsupported operator - 1"));
    }

    // A regular expression that backtracks without end is stopped by the
    // match limit and reported as a rule error, not as a no-match.
    auto rule = MakeRuleName("NAME", TRV_RULE_OP_REGEX, "^(a+)+$");
    ASSERT_EQ(rule->Init(nullptr, nullptr, nullptr, nullptr), 1);
    // The "!" makes the end anchor fail, so the matcher tries other ways of dividing the letters
    // between the two nested repeats. Forty letters can be split into groups in 2 to the power of
    // 39 ways, far too many to try, which makes the limit certain to be reached.
    auto evil = MakeTask("/d/" + std::string(40, 'a') + "!");
    outcome = Evaluate(*rule, evil.get());
    EXPECT_EQ(outcome.Returned, 0);
    // The state alone looks like an ordinary miss. A caller has to check the return value or the
    // status to learn that the subject was not fully examined.
    EXPECT_EQ(outcome.Result.State, TRV_SEARCH_STATE_NO_MATCH);
    EXPECT_EQ(outcome.Result.Status, TRV_ERR_INVALID);
    EXPECT_NE(std::string(outcome.Result.ErrorText).find("limit"), std::string::npos) << outcome.Result.ErrorText;
}

TEST(SearchRuleName, ResultTextsFollowTheSearchFlags)
{
    auto rule = MakeRuleName("NAME", TRV_RULE_OP_CS, "port");
    auto task = MakeTask("/d/Report.txt");
    // Each flag asks for one text. The description goes into RuleName and the subject, here the
    // file name, into MatchData; both are upper-cased, as the comparison sees them.
    Outcome both = Evaluate(*rule, task.get(), TRV_SEARCH_FLAG_RULE_NAME | TRV_SEARCH_FLAG_MATCH_DATA);
    EXPECT_EQ(both.Result.State, TRV_SEARCH_STATE_MATCH);
    EXPECT_STREQ(both.Result.RuleName, "File Name Contains: 'PORT'");
    EXPECT_STREQ(both.Result.MatchData, "REPORT.TXT");  // the subject as compared

    // Without flags the match itself is still found; only the texts stay empty.
    Outcome none = rules_test::Evaluate(*rule, task.get(), 0u);
    EXPECT_EQ(none.Result.State, TRV_SEARCH_STATE_MATCH);
    EXPECT_STREQ(none.Result.RuleName, "");
    EXPECT_STREQ(none.Result.MatchData, "");

    auto other = MakeTask("/d/other.txt");
    Outcome miss = Evaluate(*rule, other.get());
    // A miss is a successful evaluation: it returns 1, and only the state says that nothing
    // matched. A return of 0 is kept for errors.
    EXPECT_EQ(miss.Returned, 1);
    EXPECT_EQ(miss.Result.State, TRV_SEARCH_STATE_NO_MATCH);
    EXPECT_STREQ(miss.Result.RuleName, "");

    // Long subjects are shortened to 250 characters.
    auto full = MakeRuleName("FULLNAME", TRV_RULE_OP_BW, "/");
    // The full path has 307 characters: the first slash, 300 letters and the six of "/f.txt". That
    // is over the limit, so the text must be cut and must show "..." where characters are gone.
    // Evaluate gets no flags here and MatchData is still filled, so the helper's default asks for
    // it.
    auto deep = MakeTask("/" + std::string(300, 'x') + "/f.txt");
    Outcome shortened = Evaluate(*full, deep.get());
    EXPECT_EQ(shortened.Result.State, TRV_SEARCH_STATE_MATCH);
    EXPECT_LE(strlen(shortened.Result.MatchData), 250u);
    EXPECT_NE(std::string(shortened.Result.MatchData).find("..."), std::string::npos);
}

TEST(SearchRuleName, Descriptions)
{
    // The value appears in the form the rule compares, upper-cased except for REGEX. TOPDIR is the
    // odd one out: its value is written without quotes.
    struct Case {
        const char* keyword;
        uint32_t op;
        const char* value;
        const char* text;
    } cases[] = {
        {"NAME", TRV_RULE_OP_EQ, "a.txt", "File Name Equals: 'A.TXT'"},
        {"PATH", TRV_RULE_OP_BW, "/data", "File Path Begins With: '/DATA'"},
        {"FULLNAME", TRV_RULE_OP_REGEX, "^/x", "Full Name RegEx: '^/x'"},
        {"DIRNAME", TRV_RULE_OP_NC, "tmp", "Directory Name Not Contain: 'TMP'"},
        {"NAMEONLY", TRV_RULE_OP_WILDCARD, "a*", "Name Only Wildcard: 'A*'"},
        {"TOPDIR", TRV_RULE_OP_NE, "/srv/a", "Top Directory Not Equal: /SRV/A"},
    };
    for (const Case& c : cases) {
        auto rule = MakeRuleName(c.keyword, c.op, c.value);
        char text[TRV_SEARCH_TEXT_SIZE];
        ASSERT_EQ(rule->BuildDescription(text, sizeof(text)), 1);
        EXPECT_STREQ(text, c.text);
    }
    ReportCapture capture;
    char text[TRV_SEARCH_TEXT_SIZE];
    // A rule without a value can be built but not described; the call returns 0 and reports the
    // reason.
    auto empty = MakeRuleName("NAME", TRV_RULE_OP_EQ, nullptr);
    EXPECT_EQ(empty->BuildDescription(text, sizeof(text)), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleName::BuildDescription: invalid rule value"));
    TRV_SearchRuleName bad(99, "NAME");
    // The value has to be present here, or the missing value could be reported instead of the
    // unknown type.
    bad.SetValue("x");
    EXPECT_EQ(bad.BuildDescription(text, sizeof(text)), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleName::BuildDescription: Unsupported rule type - 99"));
}

TEST(SearchRuleName, XmlAndConfigurationRoundTrips)
{
    // Export writes a normal form: the element in lower case whatever the input used, the value in
    // the case the rule keeps, and no "op" attribute for EQ. In the escaped row the entities are
    // decoded before upper-casing and encoded again afterwards, which is why "&lt;" itself stays
    // in lower case while "name" becomes "NAME".
    struct Case {
        const char* xml;       // as imported
        const char* exported;  // as written back
    } cases[] = {
        {"<name>readme.txt</name>", "<name>README.TXT</name>"},
        {"<name op='EQ'>a</name>", "<name>A</name>"},
        {"<name op='NE'>a</name>", "<name op='NE'>A</name>"},
        {"<path op='CS'>/tmp</path>", "<path op='CS'>/TMP</path>"},
        {"<fullname op='NC'>/x</fullname>", "<fullname op='NC'>/X</fullname>"},
        {"<dirname op='BW'>rep</dirname>", "<dirname op='BW'>REP</dirname>"},
        {"<namEonly op='NB'>a</namEonly>", "<nameonly op='NB'>A</nameonly>"},
        {"<topdir op='EW'>b</topdir>", "<topdir op='EW'>B</topdir>"},
        {"<name op='NS'>.bak</name>", "<name op='NS'>.BAK</name>"},
        {"<name op='REGEX'>^a[0-9]+$</name>", "<name op='REGEX'>^a[0-9]+$</name>"},
        {"<name op='REGEX_FILE'>/etc/Names.rgx</name>", "<name op='REGEX_FILE'>/etc/Names.rgx</name>"},
        {"<name op='WILDCARD'>*.txt</name>", "<name op='WILDCARD'>*.TXT</name>"},
        // text and attributes are escaped, so a value cannot add elements
        {"<name op='CS'>a&lt;/name&gt;&lt;rules&gt;&apos;</name>",
         "<name op='CS'>A&lt;/NAME&gt;&lt;RULES&gt;&apos;</name>"},
    };
    TRV_SearchRuleFactory factory(nullptr, 1);
    for (const Case& c : cases) {
        Xml xml(c.xml);
        ASSERT_TRUE(xml.Parsed()) << c.xml;
        std::unique_ptr<TRV_SearchRule> rule(factory.CreateRule(xml.Root()->GetName()));
        ASSERT_TRUE(rule) << c.xml;
        ASSERT_EQ(rule->Deserialize(xml.Root()), 1) << c.xml;
        EXPECT_EQ(ExportLines(*rule), c.exported);

        // XML written back reads to the same rule.
        Xml again(ExportLines(*rule));
        std::unique_ptr<TRV_SearchRule> copy(factory.CreateRule(again.Root()->GetName()));
        ASSERT_EQ(copy->Deserialize(again.Root()), 1) << c.xml;
        EXPECT_EQ(ExportLines(*copy), c.exported);

        // The configuration-object form too.
        TRV_ConfigObj object("Rule", nullptr);
        ASSERT_EQ(rule->Serialize(&object), 1);
        EXPECT_STREQ(object.GetField("Name"), rule->GetRuleName());
        EXPECT_NE(object.GetField("Op"), nullptr);  // always written
        std::unique_ptr<TRV_SearchRule> read(factory.CreateRule(rule->GetRuleName()));
        ASSERT_EQ(read->Deserialize(&object), 1);
        // The type is compared as well as the exported text, since it is what selects the subject
        // during evaluation.
        EXPECT_EQ(read->GetRuleType(), rule->GetRuleType());
        EXPECT_EQ(ExportLines(*read), c.exported);
    }
}

TEST(SearchRuleName, XmlImportErrors)
{
    // An empty element and one without content count as the same mistake. Operator names must
    // match in case, and the date and ordering operators that other rules may use are refused for
    // names.
    struct Case {
        const char* xml;
        const char* message;
    } cases[] = {
        {"<name></name>", "Rule NAME: rule value is missing."},
        {"<name op='EQ'/>", "Rule NAME: rule value is missing."},
        {"<name op='eq'>a</name>", "TRV_SearchRuleName::Deserialize: Unsupported operator type - eq"},
        {"<name op='LT'>a</name>", "TRV_SearchRuleName::Deserialize: Unsupported operator type - LT"},
        {"<name op='TODAY'>a</name>", "TRV_SearchRuleName::Deserialize: Unsupported operator type - TODAY"},
    };
    TRV_SearchRuleFactory factory(nullptr, 1);
    for (const Case& c : cases) {
        ReportCapture capture;
        Xml xml(c.xml);
        ASSERT_TRUE(xml.Parsed()) << c.xml;
        std::unique_ptr<TRV_SearchRuleName> rule(static_cast<TRV_SearchRuleName*>(factory.CreateRule("NAME")));
        // The rule starts with settings that differ from every row, so a partial change would be
        // noticed. Deserialize therefore has to check both operator and value before it stores
        // either of them.
        rule->SetOperator(TRV_RULE_OP_CS);
        rule->SetValue("keep");
        EXPECT_EQ(rule->Deserialize(xml.Root()), 0) << c.xml;
        EXPECT_TRUE(capture.Contains(c.message)) << c.message;
        EXPECT_EQ(rule->GetOperator(), TRV_RULE_OP_CS);  // what was set before stays
        EXPECT_STREQ(rule->GetValue(), "KEEP");
    }
    ReportCapture capture;
    // The setter takes an empty value without an error; export is where it is refused, and
    // ExportLines then returns "<failed>" in place of XML.
    auto empty = MakeRuleName("NAME", TRV_RULE_OP_EQ, "");
    EXPECT_EQ(ExportLines(*empty), "<failed>");
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleName::ExportXml: invalid rule value"));
}

TEST(SearchRuleName, ConfigurationObjectFields)
{
    // The object stores type and operator as decimal numbers, not as names. Renumbering those
    // constants would change the meaning of configurations already saved, and these literal values
    // would catch it.
    auto rule = MakeRuleName("DIRNAME", TRV_RULE_OP_NE, "tmp");
    TRV_ConfigObj object("Rule", nullptr);
    ASSERT_EQ(rule->Serialize(&object), 1);
    EXPECT_STREQ(object.GetField("Name"), "DIRNAME");
    EXPECT_STREQ(object.GetField("RuleType"), "4");
    EXPECT_STREQ(object.GetField("Op"), "7");
    EXPECT_STREQ(object.GetField("Value"), "TMP");

    // Without a value "Value" is left out; reading keeps an absent field's value.
    auto empty = MakeRuleName("NAME", TRV_RULE_OP_EQ, nullptr);
    TRV_ConfigObj bare("Rule", nullptr);
    // Serialize succeeds without a value, whereas Init and the XML export refuse an empty one. A
    // half-finished rule can thus be saved, though not run.
    ASSERT_EQ(empty->Serialize(&bare), 1);
    EXPECT_EQ(bare.GetField("Value"), nullptr);
    // Reading replaces only what the object contains. The DIRNAME rule with NE takes over the name
    // and operator from the bare object and becomes NAME with EQ, but its old value "TMP" remains.
    // Code that reuses a rule object must reckon with such leftovers.
    EXPECT_EQ(rule->Deserialize(&bare), 1);
    EXPECT_STREQ(rule->GetValue(), "TMP");
    EXPECT_EQ(rule->GetOperator(), TRV_RULE_OP_EQ);
    EXPECT_STREQ(rule->GetRuleName(), "NAME");
}
