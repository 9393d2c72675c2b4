/*
 * Covers the rule that compares a file's extension with a list of extensions. A list is split and
 * upper-cased into a table, the table drives the matching, and its joined form is what
 * descriptions, XML and configuration objects carry. Matching works on path names alone, so no
 * files are created. The later tests tie the two readers together: what one refuses the other must
 * refuse, and a rule that is accepted must survive the trip through both forms unchanged.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/rules/RuleTestSupport.h"
#include "rules/kinds/TRV_SearchRuleExt.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "support/ReportCapture.h"

using namespace rules_test;

namespace {

// Parsing has to come last: SetExtData only hands over the raw text, and ParseExtensions builds
// the table that matching and GetExtension use. The rule is made directly, without the factory and
// without Init.
std::unique_ptr<TRV_SearchRuleExt> MakeRuleExt(uint32_t op, const char* list)
{
    auto rule = std::make_unique<TRV_SearchRuleExt>();
    rule->SetOperator(op);
    rule->SetExtData(list);
    rule->ParseExtensions();
    return rule;
}

}  // namespace

TEST(SearchRuleExt, OperatorsTable)
{
    // A positive operator needs one list entry to fit, while a negating one needs all entries to
    // miss. So NC with "x z" matches "jpeg", but NC with "x e" does not, because "jpeg" contains
    // an e. Case is ignored, and only the part after the last dot is compared: "tar" does not fit
    // a.tar.gz.
    struct Case {
        uint32_t op;
        const char* list;
        const char* path;
        bool match;
    } cases[] = {
        {TRV_RULE_OP_EQ, "jpg png", "/d/a.JPG", true},
        {TRV_RULE_OP_EQ, "jpg png", "/d/a.png", true},
        {TRV_RULE_OP_EQ, "jpg png", "/d/a.jpeg", false},
        {TRV_RULE_OP_EQ, "jpg png", "/d/a", false},
        {TRV_RULE_OP_NE, "jpg png", "/d/a.gif", true},
        {TRV_RULE_OP_NE, "jpg png", "/d/a.jpg", false},
        {TRV_RULE_OP_NE, "jpg png", "/d/noext", true},   // no extension under a negating operator
        {TRV_RULE_OP_EQ, "", "/d/noext", true},          // empty list: the files without extension
        {TRV_RULE_OP_EQ, "", "/d/a.txt", false},
        {TRV_RULE_OP_NE, "", "/d/a.txt", true},
        {TRV_RULE_OP_BW, "jp", "/d/a.jpeg", true},
        {TRV_RULE_OP_BW, "pe", "/d/a.jpeg", false},
        {TRV_RULE_OP_NB, "jp", "/d/a.png", true},
        {TRV_RULE_OP_NB, "jp", "/d/a.jpg", false},
        {TRV_RULE_OP_CS, "pe", "/d/a.jpeg", true},
        {TRV_RULE_OP_CS, "x", "/d/a.jpeg", false},
        {TRV_RULE_OP_NC, "x z", "/d/a.jpeg", true},
        {TRV_RULE_OP_NC, "x e", "/d/a.jpeg", false},
        {TRV_RULE_OP_EW, "gz", "/d/a.tar.GZ", true},
        {TRV_RULE_OP_EW, "tar", "/d/a.tar.gz", false},
        {TRV_RULE_OP_NS, "z", "/d/a.zip", true},
        {TRV_RULE_OP_NS, "p", "/d/a.zip", false},
        {TRV_RULE_OP_EQ, "profile", "/home/u/.profile", false},  // a leading dot is no extension
    };
    for (const Case& c : cases) {
        auto rule = MakeRuleExt(c.op, c.list);
        EXPECT_EQ(Matches(*rule, c.path), c.match)
            << TRV_SearchRule::GetOpDescriptorEx(c.op) << " '" << c.list << "' on " << c.path;
    }
}

TEST(SearchRuleExt, DirectoriesNeverMatch)
{
    for (uint32_t op : {TRV_RULE_OP_EQ, TRV_RULE_OP_NE}) {
        // Both lists are chosen so that a file without an extension would match: EQ with an empty
        // list, and NE with "jpg". The path has no extension, so it is the directory type that
        // keeps the rule from matching.
        auto rule = MakeRuleExt(op, op == TRV_RULE_OP_EQ ? "" : "jpg");
        auto dir = MakeTask("/d/photos", TRV_FILE_TASK_DIR_ENTER);
        Outcome outcome = Evaluate(*rule, dir.get());
        // A directory is an ordinary miss, not an error, so the evaluation still returns 1.
        EXPECT_EQ(outcome.Returned, 1);
        EXPECT_EQ(outcome.Result.State, TRV_SEARCH_STATE_NO_MATCH);
        EXPECT_STREQ(outcome.Result.MatchData, "");
    }
}

TEST(SearchRuleExt, LongListsMatchEveryExtension)
{
    // Forty extensions: every one of them takes part in matching.
    std::string list;
    // Separators vary on purpose: every third entry is followed by a tab and a blank, the others
    // by one blank. A run of separators must not produce empty entries, or the count of 40 would
    // be off.
    for (int i = 0; i < 40; ++i)
        list += "e" + std::to_string(i) + (i % 3 ? " " : "\t ");
    auto rule = MakeRuleExt(TRV_RULE_OP_EQ, list.c_str());
    EXPECT_EQ(rule->GetExtCount(), 40u);
    EXPECT_STREQ(rule->GetExtension(31), "E31");
    EXPECT_STREQ(rule->GetExtension(39), "E39");
    // Valid indexes run from 0 to 39, and the first one past the end gives null.
    EXPECT_EQ(rule->GetExtension(40), nullptr);
    for (int i = 0; i < 40; ++i)
        EXPECT_TRUE(Matches(*rule, "/d/f.e" + std::to_string(i))) << i;
    // "e4" is in the list and begins "e40", but EQ compares the whole extension, so the file is
    // not matched.
    EXPECT_FALSE(Matches(*rule, "/d/f.e40"));

    // The stored form keeps every entry, joined by single blanks.
    std::string stored = rule->GetExtData();
    // Twelve characters cover the first four entries, each two letters and a blank. The check of
    // the last seven shows that no blank trails the list.
    EXPECT_EQ(stored.substr(0, 12), "E0 E1 E2 E3 ");
    EXPECT_EQ(stored.substr(stored.size() - 7), "E38 E39");
    // Parsing again gives the same table.
    rule->ParseExtensions();
    // A second parse must replace the table, not add to it; appending would give 80 entries. The
    // stored text is already in normal form, so it does not change either.
    EXPECT_EQ(rule->GetExtCount(), 40u);
    EXPECT_EQ(rule->GetExtData(), stored);
}

TEST(SearchRuleExt, ResultTextsAndDescription)
{
    // Blanks at both ends and a tab between the entries must leave no trace in the description.
    auto rule = MakeRuleExt(TRV_RULE_OP_NE, "  jpg\tpng  ");
    char text[TRV_SEARCH_TEXT_SIZE];
    ASSERT_EQ(rule->BuildDescription(text, sizeof(text)), 1);
    EXPECT_STREQ(text, "File Extension Not Equal: JPG PNG");

    auto noExt = MakeTask("/d/Makefile");
    Outcome outcome = Evaluate(*rule, noExt.get());
    EXPECT_EQ(outcome.Result.State, TRV_SEARCH_STATE_MATCH);
    // With no extension to report, the match text is the fixed word NOEXT.
    EXPECT_STREQ(outcome.Result.MatchData, "NOEXT");
    EXPECT_STREQ(outcome.Result.RuleName, "File Extension Not Equal: JPG PNG");

    auto gif = MakeTask("/d/a.gif");
    outcome = Evaluate(*rule, gif.get());
    EXPECT_STREQ(outcome.Result.MatchData, "GIF");

    // An operator outside the eight is logged and never succeeds.
    ReportCapture capture;
    // LT is a known operator that makes no sense for extensions. The failure shows up when the
    // rule is evaluated, not when it is set up.
    auto lt = MakeRuleExt(TRV_RULE_OP_LT, "jpg");
    EXPECT_FALSE(Matches(*lt, "/d/a.jpg"));
    EXPECT_TRUE(capture.Contains("Unsupported operator"));
    // Equal strings are passed so that only the operator can cause the 0. The EQ rule below gets
    // the same strings and returns 1.
    EXPECT_EQ(lt->CheckValue("JPG", "JPG"), 0);
    auto eq = MakeRuleExt(TRV_RULE_OP_EQ, "jpg");
    EXPECT_EQ(eq->CheckValue("JPG", "JPG"), 1);
}

TEST(SearchRuleExt, XmlAndConfigurationRoundTrips)
{
    struct Case {
        const char* xml;
        const char* exported;
    } cases[] = {
        {"<extension>jpg png</extension>", "<extension>JPG PNG</extension>"},
        {"<extension op='EQ'> jpg\n png </extension>", "<extension>JPG PNG</extension>"},
        {"<extension op='NE'>tmp</extension>", "<extension op='NE'>TMP</extension>"},
        {"<extension op='BW'>do</extension>", "<extension op='BW'>DO</extension>"},
        {"<extension op='NB'>do</extension>", "<extension op='NB'>DO</extension>"},
        {"<extension op='EW'>x</extension>", "<extension op='EW'>X</extension>"},
        {"<extension op='NS'>x</extension>", "<extension op='NS'>X</extension>"},
        {"<extension op='CS'>p</extension>", "<extension op='CS'>P</extension>"},
        {"<extension op='NC'>p q</extension>", "<extension op='NC'>P Q</extension>"},
    };
    TRV_SearchRuleFactory factory(nullptr, 1);
    for (const Case& c : cases) {
        Xml xml(c.xml);
        ASSERT_TRUE(xml.Parsed()) << c.xml;
        // The factory is given the element name as written, in lower case, although the rule calls
        // itself EXTENSION.
        std::unique_ptr<TRV_SearchRule> rule(factory.CreateRule(xml.Root()->GetName()));
        ASSERT_EQ(rule->Deserialize(xml.Root()), 1) << c.xml;
        EXPECT_EQ(ExportLines(*rule), c.exported);

        // The exported line is read again and must export to itself, so one pass is enough to
        // reach the stable form.
        Xml again(ExportLines(*rule));
        TRV_SearchRuleExt copy;
        ASSERT_EQ(copy.Deserialize(again.Root()), 1);
        EXPECT_EQ(ExportLines(copy), c.exported);

        TRV_ConfigObj object("Rule", nullptr);
        ASSERT_EQ(rule->Serialize(&object), 1);
        TRV_SearchRuleExt read;
        ASSERT_EQ(read.Deserialize(&object), 1);
        EXPECT_EQ(ExportLines(read), c.exported);
    }
}

TEST(SearchRuleExt, ConfigurationObjectFieldsAndImportErrors)
{
    auto rule = MakeRuleExt(TRV_RULE_OP_EQ, "jpg");
    TRV_ConfigObj object("Rule", nullptr);
    ASSERT_EQ(rule->Serialize(&object), 1);
    EXPECT_STREQ(object.GetField("Name"), "EXTENSION");
    EXPECT_STREQ(object.GetField("RuleType"), "6");
    EXPECT_STREQ(object.GetField("ExtData"), "JPG");
    EXPECT_EQ(object.GetField("Op"), nullptr);  // EQ is not written

    auto empty = MakeRuleExt(TRV_RULE_OP_NC, "");
    TRV_ConfigObj emptyObject("Rule", nullptr);
    // Serialize takes an empty list without complaint and writes an empty field. It is the stored
    // reader that turns such a list down.
    ASSERT_EQ(empty->Serialize(&emptyObject), 1);
    EXPECT_STREQ(emptyObject.GetField("ExtData"), "");
    EXPECT_STREQ(emptyObject.GetField("Op"), "11");

    struct Case {
        const char* xml;
        const char* message;
    } cases[] = {
        {"<extension op='NE'></extension>", "Rule EXTENSION: rule value is missing."},
        {"<extension op='ne'>a</extension>", "Unsupported operator type - ne"},
        {"<extension op='REGEX'>a</extension>", "Unsupported operator type - REGEX"},
        {"<extension op='WILDCARD'>a</extension>", "Unsupported operator type - WILDCARD"},
    };
    for (const Case& c : cases) {
        ReportCapture capture;
        Xml xml(c.xml);
        TRV_SearchRuleExt ext;
        EXPECT_EQ(ext.Deserialize(xml.Root()), 0) << c.xml;
        EXPECT_TRUE(capture.Contains(c.message)) << c.message;
    }
}

// A list without an extension is written as an empty element, which the XML
// reader refuses: both readers refuse it, and the stored form takes only the
// operators the XML form takes.
TEST(SearchRuleExt, BothReadersRefuseWhatTheExportCannotCarry)
{
    // One text serves the XML and the stored cases, which holds both readers to the same message.
    const char* kMissing = "Rule EXTENSION: rule value is missing.";
    struct XmlCase {
        const char* xml;
    } xmlCases[] = {{"<extension> </extension>"}, {"<extension op='NE'>\t\n </extension>"}};
    for (const XmlCase& c : xmlCases) {
        ReportCapture capture;
        Xml xml(c.xml);
        // Blank content is well-formed XML, so the parse must succeed; the refusal has to come
        // from the rule.
        ASSERT_TRUE(xml.Parsed()) << c.xml;
        TRV_SearchRuleExt ext;
        EXPECT_EQ(ext.Deserialize(xml.Root()), 0) << c.xml;
        EXPECT_TRUE(capture.Contains(kMissing)) << c.xml;
    }

    struct StoredCase {
        const char* what;
        const char* extData;  // null: no field
        const char* op;       // null: no field
        const char* message;
    } storedCases[] = {
        {"empty list", "", nullptr, kMissing},
        {"blank list", " \t ", "7", kMissing},
        {"no list", nullptr, nullptr, kMissing},
        {"comparison operator", "JPG", "3", "Rule EXTENSION: unsupported operator - 3"},
        {"operator out of range", "JPG", "4294967295", "Rule EXTENSION: unsupported operator - 4294967295"},
    };
    for (const StoredCase& c : storedCases) {
        SCOPED_TRACE(c.what);
        // The object is filled by hand, because a rule would not write some of these combinations.
        // Name and RuleType are right, so only ExtData or Op can cause the refusal.
        TRV_ConfigObj object("Rule", nullptr);
        object.AddField("Name", "EXTENSION", 1);
        object.AddField("RuleType", "6", 1);
        if (c.extData)
            object.AddField("ExtData", c.extData, 1);
        if (c.op)
            object.AddField("Op", c.op, 1);
        ReportCapture capture;
        TRV_SearchRuleExt ext;
        EXPECT_EQ(ext.Deserialize(&object), 0);
        EXPECT_TRUE(capture.Contains(c.message));
    }
}

// Whatever the stored reader takes comes back the same through the XML form
// and the stored form again.
TEST(SearchRuleExt, StoredRulesRoundTripThroughXml)
{
    // These eight operators are the ones both forms accept. An operator added to the rule belongs
    // here as well.
    const uint32_t ops[] = {TRV_RULE_OP_EQ, TRV_RULE_OP_NE, TRV_RULE_OP_BW, TRV_RULE_OP_NB,
                            TRV_RULE_OP_EW, TRV_RULE_OP_NS, TRV_RULE_OP_CS, TRV_RULE_OP_NC};
    // The second list has an entry with a dot inside, which must stay one entry. The third has 33
    // entries, 26 letters and 7 digits.
    const char* lists[] = {"jpg", " tar.gz\tzip ", "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z 1 2 3 4 5 6 7"};
    for (uint32_t op : ops) {
        for (const char* list : lists) {
            SCOPED_TRACE(std::string(TRV_SearchRule::GetOpDescriptorEx(op)) + " '" + list + "'");
            TRV_ConfigObj object("Rule", nullptr);
            ASSERT_EQ(MakeRuleExt(op, list)->Serialize(&object), 1);
            // Clone gives the caller a new object to own. Reading from the copy leaves the first
            // object available for the comparison at the end.
            std::unique_ptr<TRV_ConfigObj> copy(object.Clone());
            TRV_SearchRuleExt stored;
            ASSERT_EQ(stored.Deserialize(copy.get()), 1);

            Xml xml(ExportLines(stored));
            ASSERT_TRUE(xml.Parsed()) << ExportLines(stored);
            TRV_SearchRuleExt imported;
            ASSERT_EQ(imported.Deserialize(xml.Root()), 1) << ExportLines(stored);
            EXPECT_EQ(imported.GetOperator(), op);
            EXPECT_EQ(imported.GetExtData(), stored.GetExtData());

            TRV_ConfigObj again("Rule", nullptr);
            ASSERT_EQ(imported.Serialize(&again), 1);
            // Compare returns 1 for equal objects. The last object is set against the very first
            // one, so a change at any step between them shows up.
            EXPECT_EQ(again.Compare(&object), 1);
        }
    }
}

// The XML export writes no list that its reader refuses.
TEST(SearchRuleExt, TheXmlExportWritesNoEmptyList)
{
    // A rule with an empty list is legal and can match files, as the operator table shows; only
    // its export fails. The helper reports that as "<failed>".
    for (const char* list : {"", " \t "}) {
        auto rule = MakeRuleExt(TRV_RULE_OP_NE, list);
        ReportCapture capture;
        EXPECT_EQ(ExportLines(*rule), "<failed>") << "'" << list << "'";
        EXPECT_TRUE(capture.Contains("TRV_SearchRuleExt::ExportXml: invalid rule value"));
    }
}
