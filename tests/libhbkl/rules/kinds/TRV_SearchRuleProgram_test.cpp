#include "rules/kinds/TRV_SearchRuleProgram.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "libbase/PeImage.h"
#include "libhbkl/rules/RuleTestSupport.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

using rules_test::MakeTask;

namespace {

const std::vector<std::pair<std::string, std::string>> kVersion = {
    {"CompanyName", "Contoso Software Ltd."},
    {"FileDescription", "Backup Agent"},
    {"FileVersion", "2.4.1"},
    {"ProductName", "Contoso Backup"},
    {"OriginalFilename", "agent.exe"},
};

class SearchRuleProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Program = m_Dir.WriteFile("agent.exe", pe_image::ImageText(kVersion));
        m_Library = m_Dir.WriteFile("Agent.DLL", pe_image::ImageText(kVersion, true));
        m_Installer = m_Dir.WriteFile("setup.msi", pe_image::ImageText(kVersion));
        m_Plain = m_Dir.WriteFile("bare.exe", pe_image::ImageText({}));
        // A Linux program named like a Windows one has no version texts.
        m_Elf = m_Dir.WriteFile("tool.exe", std::string("\x7f" "ELF\x02\x01\x01", 7) + std::string(120, '\0'));
        m_LongExt = m_Dir.WriteFile("agent.exes", pe_image::ImageText(kVersion));
    }

    static std::unique_ptr<TRV_SearchRuleProgram> Rule(uint32_t mode, uint32_t op, const char* value)
    {
        auto rule = std::make_unique<TRV_SearchRuleProgram>();
        rule->SetMode(mode);
        rule->SetOperator(op);
        rule->SetValue(value);
        return rule;
    }

    // The match data, "-" when the file does not match, "<failed>" on failure.
    static std::string Outcome(const TRV_SearchRule& rule, const std::string& path, uint32_t flags = 0x18)
    {
        auto task = MakeTask(path);
        auto outcome = rules_test::Evaluate(rule, task.get(), flags);
        if (!outcome.Returned)
            return "<failed>";
        return outcome.Result.State == TRV_SEARCH_STATE_MATCH ? outcome.Result.MatchData : "-";
    }

    TempDir m_Dir;
    std::string m_Program, m_Library, m_Installer, m_Plain, m_Elf, m_LongExt;
};

}  // namespace

TEST(SearchRuleProgram, NewRuleAndFactory)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    std::unique_ptr<TRV_SearchRule> made(factory.CreateRule("PROGRAM"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetRuleType(), TRV_RULE_TYPE_PROGRAM);
    std::unique_ptr<TRV_SearchRule> byType(factory.CreateRule(TRV_RULE_TYPE_PROGRAM));
    ASSERT_TRUE(byType);
    EXPECT_STREQ(byType->GetRuleName(), "PROGRAM");
    auto* rule = static_cast<TRV_SearchRuleProgram*>(made.get());
    EXPECT_EQ(rule->GetMode(), 0u);
    EXPECT_EQ(rule->GetOperator(), TRV_RULE_OP_EQ);
    EXPECT_EQ(rule->GetValue(), nullptr);
    uint32_t flags = 0;
    rule->GetFileInfoFlags(&flags);
    EXPECT_EQ(flags, 0u);
}

TEST(SearchRuleProgram, VersionFieldNames)
{
    const char* values[] = {"Comments",       "CompanyName",     "FileDescription", "FileVersion",
                            "InternalName",   "LegalCopyright",  "LegalTrademarks", "OriginalFilename",
                            "ProductName",    "ProductVersion",  "PrivateBuild",    "SpecialBuild"};
    const char* shown[] = {"Comments",        "Company Name",    "File Description",   "File Version",
                           "Internal Name",   "Legal Copyright", "Legal Trademarks",   "Original File Name",
                           "Product Name",    "Product Version", "Private Build",      "Special Build"};
    for (uint32_t mode = 0; mode < 12; ++mode) {
        EXPECT_STREQ(TRV_SearchRuleProgram::GetVersionValueName(mode), values[mode]);
        EXPECT_STREQ(TRV_SearchRuleProgram::GetVersionDisplayName(mode), shown[mode]);
    }
    EXPECT_STREQ(TRV_SearchRuleProgram::GetVersionValueName(12), "Invalid Mode");
    EXPECT_STREQ(TRV_SearchRuleProgram::GetVersionDisplayName(0xFFFFFFFFu), "Invalid Mode");
}

TEST(SearchRuleProgram, CheckValueIsCaseSensitive)
{
    struct Case {
        uint32_t Op;
        const char* Version;
        int Expected;
    };
    const Case cases[] = {
        {TRV_RULE_OP_EQ, "Contoso", 1},     {TRV_RULE_OP_EQ, "contoso", 0},    {TRV_RULE_OP_NE, "Contoso", 1},
        {TRV_RULE_OP_BW, "Contoso Ltd", 1}, {TRV_RULE_OP_NB, "The Contoso", 0}, {TRV_RULE_OP_CS, "A Contoso B", 1},
        {TRV_RULE_OP_NC, "A CONTOSO B", 0}, {TRV_RULE_OP_EW, "By Contoso", 1}, {TRV_RULE_OP_NS, "Contoso!", 0},
        {TRV_RULE_OP_EW, "oso", 0},
    };
    for (const Case& c : cases) {
        auto rule = std::make_unique<TRV_SearchRuleProgram>();
        rule->SetValue("Contoso");
        rule->SetOperator(c.Op);
        EXPECT_EQ(rule->CheckValue(c.Version), c.Expected) << c.Op << " " << c.Version;
    }
    auto rule = std::make_unique<TRV_SearchRuleProgram>();
    rule->SetValue("Contoso");
    rule->SetOperator(TRV_RULE_OP_GT);
    ReportCapture capture;
    EXPECT_EQ(rule->CheckValue("Contoso"), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleProgram: Unsupported operator - 2"));
}

TEST_F(SearchRuleProgramTest, MatchesByVersionText)
{
    struct Case {
        const char* Name;
        uint32_t Mode;
        uint32_t Op;
        const char* Value;
        std::string Program, Library, Installer, Plain, Elf, LongExt;
    };
    const Case cases[] = {
        {"company contains", 1, TRV_RULE_OP_CS, "Contoso", "Contoso Software Ltd.", "Contoso Software Ltd.", "-", "-",
         "-", "-"},
        {"letter case matters", 1, TRV_RULE_OP_CS, "contoso", "-", "-", "-", "-", "-", "-"},
        {"product equals", 8, TRV_RULE_OP_EQ, "Contoso Backup", "Contoso Backup", "Contoso Backup", "-", "-", "-", "-"},
        {"version begins with", 3, TRV_RULE_OP_BW, "2.4", "2.4.1", "2.4.1", "-", "-", "-", "-"},
        {"original name ends with", 7, TRV_RULE_OP_EW, ".exe", "agent.exe", "agent.exe", "-", "-", "-", "-"},
        // A negated operator matches programs whose value differs, never
        // files without the value.
        {"description not equal", 2, TRV_RULE_OP_NE, "Other", "Backup Agent", "Backup Agent", "-", "-", "-", "-"},
        {"company not contain", 1, TRV_RULE_OP_NC, "Contoso", "-", "-", "-", "-", "-", "-"},
        {"absent field", 10, TRV_RULE_OP_NE, "x", "-", "-", "-", "-", "-", "-"},
        {"invalid mode", 40, TRV_RULE_OP_NE, "x", "-", "-", "-", "-", "-", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto rule = Rule(c.Mode, c.Op, c.Value);
        EXPECT_EQ(Outcome(*rule, m_Program), c.Program);
        EXPECT_EQ(Outcome(*rule, m_Library), c.Library);
        EXPECT_EQ(Outcome(*rule, m_Installer), c.Installer);
        EXPECT_EQ(Outcome(*rule, m_Plain), c.Plain);
        EXPECT_EQ(Outcome(*rule, m_Elf), c.Elf);
        EXPECT_EQ(Outcome(*rule, m_LongExt), c.LongExt);
    }

    // Directories and missing files do not match either.
    auto rule = Rule(1, TRV_RULE_OP_NE, "x");
    auto dir = MakeTask(m_Dir / "folder.exe", TRV_FILE_TASK_DIR_ENTER);
    EXPECT_EQ(rules_test::Evaluate(*rule, dir.get()).Result.State, TRV_SEARCH_STATE_NO_MATCH);
    EXPECT_EQ(Outcome(*rule, m_Dir / "missing.exe"), "-");
}

TEST_F(SearchRuleProgramTest, MatchingRuleNameAndDescription)
{
    auto rule = Rule(1, TRV_RULE_OP_CS, "Contoso");
    auto task = MakeTask(m_Program);
    auto outcome = rules_test::Evaluate(*rule, task.get(), 0x08);
    ASSERT_EQ(outcome.Returned, 1);
    EXPECT_EQ(outcome.Result.State, TRV_SEARCH_STATE_MATCH);
    EXPECT_STREQ(outcome.Result.RuleName, "Program Company Name Contains Contoso");
    EXPECT_STREQ(outcome.Result.MatchData, "");

    char text[TRV_SEARCH_TEXT_SIZE];
    auto invalid = Rule(99, TRV_RULE_OP_NS, "x");
    ASSERT_EQ(invalid->BuildDescription(text, sizeof(text)), 1);
    EXPECT_STREQ(text, "Program Invalid Mode Not End With x");

    // A long value is shown shortened to 80 characters.
    auto longValue = Rule(8, TRV_RULE_OP_EQ, std::string(200, 'v').c_str());
    ASSERT_EQ(longValue->BuildDescription(text, sizeof(text)), 1);
    std::string shown = text;
    ASSERT_EQ(shown.rfind("Program Product Name Equals ", 0), 0u);
    EXPECT_EQ(shown.size() - strlen("Program Product Name Equals "), 80u);

    auto empty = Rule(8, TRV_RULE_OP_EQ, "");
    ReportCapture capture;
    EXPECT_EQ(empty->BuildDescription(text, sizeof(text)), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleProgram::BuildDescription: invalid rule value"));
}

TEST(SearchRuleProgram, XmlImportAndExport)
{
    struct Case {
        const char* Xml;
        uint32_t Mode;
        uint32_t Op;
        const char* Value;
        const char* Exported;
    };
    const Case cases[] = {
        {"<program mode='8'>Contoso Backup</program>", 8, TRV_RULE_OP_EQ, "Contoso Backup",
         "<program mode='8'>Contoso Backup</program>"},
        {"<program mode='1' op='CS'>Contoso</program>", 1, TRV_RULE_OP_CS, "Contoso",
         "<program mode='1' op='CS'>Contoso</program>"},
        {"<program op='NS'>a&lt;b</program>", 0, TRV_RULE_OP_NS, "a<b", "<program mode='0' op='NS'>a&lt;b</program>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Xml);
        rules_test::Xml xml(c.Xml);
        ASSERT_TRUE(xml.Parsed());
        TRV_SearchRuleProgram rule;
        ASSERT_EQ(rule.Deserialize(xml.Root()), 1);
        EXPECT_EQ(rule.GetMode(), c.Mode);
        EXPECT_EQ(rule.GetOperator(), c.Op);
        EXPECT_STREQ(rule.GetValue(), c.Value);
        std::string exported = rules_test::ExportLines(rule);
        EXPECT_EQ(exported, c.Exported);
        rules_test::Xml again(exported);
        TRV_SearchRuleProgram copy;
        ASSERT_EQ(copy.Deserialize(again.Root()), 1);
        EXPECT_EQ(copy.GetMode(), c.Mode);
        EXPECT_EQ(copy.GetOperator(), c.Op);
        EXPECT_STREQ(copy.GetValue(), c.Value);
    }
}

TEST(SearchRuleProgram, XmlErrors)
{
    struct Case {
        const char* Xml;
        const char* Message;
    };
    const Case cases[] = {
        {"<program mode='1'></program>", "Rule PROGRAM: rule value is missing."},
        {"<program mode='1' op='GT'>x</program>", "Unsupported operator type - GT"},
        {"<program mode='1' op='REGEX'>x</program>", "Unsupported operator type - REGEX"},
        {"<program mode='one'>x</program>", "Invalid number value of MODE - one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Xml);
        rules_test::Xml xml(c.Xml);
        ASSERT_TRUE(xml.Parsed());
        TRV_SearchRuleProgram rule;
        ReportCapture capture;
        EXPECT_EQ(rule.Deserialize(xml.Root()), 0);
        EXPECT_TRUE(capture.Contains(c.Message));
    }

    TRV_SearchRuleProgram rule;
    ReportCapture capture;
    EXPECT_EQ(rules_test::ExportLines(rule), "<failed>");
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleProgram::ExportXml: invalid rule value"));
}

TEST(SearchRuleProgram, ConfigurationObjectRoundTrip)
{
    struct Case {
        uint32_t Mode;
        uint32_t Op;
        const char* Value;
    };
    const Case cases[] = {{1, TRV_RULE_OP_EQ, "Contoso"}, {9, TRV_RULE_OP_NB, "1."}, {3, TRV_RULE_OP_CS, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        TRV_SearchRuleProgram rule;
        rule.SetMode(c.Mode);
        rule.SetOperator(c.Op);
        rule.SetValue(c.Value);
        TRV_ConfigObj object("0", nullptr);
        ASSERT_EQ(rule.Serialize(&object), 1);
        EXPECT_STREQ(object.GetField("Name"), "PROGRAM");
        EXPECT_STREQ(object.GetField("RuleType"), "35");
        // "Op" is written even for EQ; "Value" only when there is one.
        EXPECT_TRUE(object.IsFieldExists("Op"));
        EXPECT_EQ(object.IsFieldExists("Value") != 0, c.Value != nullptr);

        std::unique_ptr<TRV_ConfigObj> copy(object.Clone());
        TRV_SearchRuleProgram read;
        read.SetValue("stale");
        ASSERT_EQ(read.Deserialize(copy.get()), 1);
        EXPECT_EQ(read.GetMode(), c.Mode);
        EXPECT_EQ(read.GetOperator(), c.Op);
        if (c.Value) {
            EXPECT_STREQ(read.GetValue(), c.Value);
        } else {
            EXPECT_EQ(read.GetValue(), nullptr);
        }
    }
}
