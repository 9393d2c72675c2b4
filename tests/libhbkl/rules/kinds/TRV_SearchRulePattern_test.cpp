#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "fs/TRV_FileTask.h"
#include "rules/kinds/TRV_SearchRulePattern.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "support/ReportCapture.h"
#include "support/RuleKindTestSupport.h"
#include "support/TempDir.h"

namespace {

std::unique_ptr<TRV_SearchRulePattern> MakeRulePattern(const char* bytes, uint32_t op = 0, uint64_t pos = 0)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    std::unique_ptr<TRV_SearchRulePattern> rule(static_cast<TRV_SearchRulePattern*>(factory.CreateRule("PATTERN")));
    if (rule) {
        rule->SetPattern(bytes);
        rule->SetOperator(op);
        rule->SetPos(pos);
    }
    return rule;
}

}  // namespace

TEST(SearchRulePattern, CreatedByTheFactory)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    std::unique_ptr<TRV_SearchRule> rule(factory.CreateRule(12u));
    ASSERT_NE(rule, nullptr);
    EXPECT_STREQ(rule->GetRuleName(), "PATTERN");
    EXPECT_EQ(rule->GetRuleType(), 12u);
    auto* pattern = static_cast<TRV_SearchRulePattern*>(rule.get());
    EXPECT_EQ(pattern->GetLength(), 0u);
    EXPECT_EQ(pattern->GetPos(), 0u);
    EXPECT_EQ(pattern->GetOperator(), 0u);
    uint32_t flags = 0;
    rule->GetFileInfoFlags(&flags);
    EXPECT_EQ(flags, 0u);
}

TEST(SearchRulePattern, BytesAtAPosition)
{
    TempDir dir;
    struct Case {
        std::string content;
        const char* bytes;
        uint32_t op;
        uint64_t pos;
        uint32_t state;
        const char* matchData;
        int holds;
    };
    const Case cases[] = {
        {"MZ\x90\x00rest", "4D 5A", 0, 0, 1, "'4D 5A' HEX Pattern Found At Position: 0", 1},
        {"MZ", "4d 5a", 0, 0, 1, "'4D 5A' HEX Pattern Found At Position: 0", 1},
        {"M", "4D 5A", 0, 0, 2, "", 0},
        {"M", "4D 5A", 7, 0, 1, "'4D 5A' HEX Pattern Not Found", 0},
        {"MZ", "4D 5A", 7, 0, 2, "", 1},
        {"xxPK\x03\x04", "50 4B 03 04", 0, 2, 1, "'50 4B 03 04' HEX Pattern Found At Position: 2", 1},
        {"xxPK\x03\x04", "50 4B 03 04", 0, 1, 2, "", 0},
        // Ends exactly at the end of the file / one byte past it.
        {"abcd", "63 64", 0, 2, 1, "'63 64' HEX Pattern Found At Position: 2", 1},
        {"abcd", "63 64", 0, 3, 2, "", 0},
        {"abcd", "63 64", 7, 3, 1, "'63 64' HEX Pattern Not Found", 0},
        {"", "00", 7, 0, 1, "'00' HEX Pattern Not Found", 0},
        // A position whose end lies past 2^64: the file simply lacks the pattern.
        {"abcd", "63 64", 0, 18446744073709551615ull, 2, "", 0},
        {"abcd", "63 64", 7, 18446744073709551615ull, 1, "'63 64' HEX Pattern Not Found", 0},
        {"abcd", "63 64", 0, 18446744073709551614ull, 2, "", 0},
        {"abcd", "63 64", 7, 18446744073709551614ull, 1, "'63 64' HEX Pattern Not Found", 0},
        // Only EQ and NE ever match.
        {"MZ", "4D 5A", 10, 0, 2, "", 1},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        std::string path = dir.WriteFile("f" + std::to_string(index++) + ".bin", c.content);
        TRV_FileTask task;
        ASSERT_TRUE(LoadTask(&task, path));
        auto rule = MakeRulePattern(c.bytes, c.op, c.pos);
        tagTRV_SEARCH_RESULT result;
        EXPECT_EQ(Evaluate(*rule, &task, &result), 1);
        EXPECT_EQ(result.State, c.state);
        EXPECT_STREQ(result.MatchData, c.matchData);
        EXPECT_EQ(result.Status, 10u);
        EXPECT_EQ(rule->FindPattern(&task), c.holds);
    }
}

TEST(SearchRulePattern, DirectoriesAndUnreadableFiles)
{
    TempDir dir;
    auto rule = MakeRulePattern("4D 5A", 7);
    TRV_FileTask directory(TRV_FILE_TASK_DIR_ENTER);
    ASSERT_TRUE(LoadTask(&directory, dir.Path()));
    EXPECT_FALSE(Matches(*rule, &directory));

    // A file that cannot be read is an error for the rule, not a file
    // without the pattern: NE must not match it.
    std::string fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    TRV_FileTask pipeTask;
    ASSERT_TRUE(LoadTask(&pipeTask, fifo));
    pipeTask.SetSize(100);
    tagTRV_SEARCH_RESULT result;
    EXPECT_EQ(Evaluate(*rule, &pipeTask, &result), 0);
    EXPECT_EQ(result.State, 2u);
    EXPECT_EQ(result.Status, 100139u);
    EXPECT_STREQ(result.ErrorText, "Cannot Read File Data (Invalid file content)");

    TRV_FileTask gone;
    ASSERT_TRUE(LoadTask(&gone, dir.WriteFile("gone.bin", "MZ")));
    unlink((dir / "gone.bin").c_str());
    EXPECT_EQ(Evaluate(*rule, &gone, &result), 0);
    EXPECT_EQ(result.Status, 100113u);
    EXPECT_STREQ(result.ErrorText, "Cannot Read File Data (Path or file not found)");
    int found = 1;
    uint32_t error = 0;
    EXPECT_EQ(rule->FindPattern(&gone, &found, &error), 0);
    EXPECT_EQ(error, 100113u);
}

TEST(SearchRulePattern, PatternTexts)
{
    struct Case {
        const char* text;
        int result;
        const char* stored;
        const char* message;
    };
    const std::string tooMany = [] {
        std::string text;
        for (int i = 0; i < 261; ++i)
            text += "AA ";
        return text;
    }();
    const Case cases[] = {
        {"50 4b 03 04", 1, "50 4B 03 04", nullptr},
        {"  0 a\tFF\n", 1, "00 0A FF", nullptr},
        {"", 0, "01", nullptr},
        {"   ", 0, "01", nullptr},
        {"4D ZZ", 0, "01", "TRV_SearchRulePattern::SetPattern: invalid pattern byte - ZZ"},
        {"1FF", 0, "01", "TRV_SearchRulePattern::SetPattern: invalid pattern byte - 1FF"},
        {"-1", 0, "01", "TRV_SearchRulePattern::SetPattern: invalid pattern byte - -1"},
        {tooMany.c_str(), 0, "01", "TRV_SearchRulePattern::SetPattern: more than 260 pattern bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ReportCapture capture;
        auto rule = MakeRulePattern("01");
        EXPECT_EQ(rule->SetPattern(c.text), c.result);
        EXPECT_EQ(rule->GetPatternText(), c.stored);
        if (c.message) {
            EXPECT_TRUE(capture.Contains(c.message));
        }
    }
    std::string all;
    for (int i = 0; i < 260; ++i)
        all += "7f ";
    auto rule = MakeRulePattern(all.c_str());
    EXPECT_EQ(rule->GetLength(), 260u);
}

TEST(SearchRulePattern, DescriptionsAndForms)
{
    struct Case {
        const char* bytes;
        uint32_t op;
        uint64_t pos;
        const char* description;
        const char* xml;
    };
    const Case cases[] = {
        {"4D 5A", 0, 0, "Contain HEX Pattern: '4D 5A' At Position: 0", "<pattern>4D 5A</pattern>"},
        {"4D 5A", 7, 0, "Not Contain HEX Pattern: '4D 5A' At Position: 0", "<pattern op='NE'>4D 5A</pattern>"},
        {"ff", 0, 2, "Contain HEX Pattern: 'FF' At Position: 2", "<pattern pos='2'>FF</pattern>"},
        {"1 2 3", 7, 4294967296ull, "Not Contain HEX Pattern: '01 02 03' At Position: 4294967296",
         "<pattern op='NE' pos='4294967296'>01 02 03</pattern>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        auto rule = MakeRulePattern(c.bytes, c.op, c.pos);
        char description[TRV_SEARCH_TEXT_SIZE];
        ASSERT_EQ(rule->BuildDescription(description, sizeof(description)), 1);
        EXPECT_STREQ(description, c.description);
        EXPECT_EQ(ExportLine(*rule), c.xml);

        auto imported = MakeRulePattern("EE", 0, 99);
        ASSERT_EQ(ImportXml(imported.get(), c.xml), 1);
        EXPECT_EQ(imported->GetPatternText(), rule->GetPatternText());
        EXPECT_EQ(imported->GetOperator(), c.op);
        EXPECT_EQ(imported->GetPos(), c.pos);

        auto copy = MakeRulePattern("EE", 0, 99);
        ASSERT_EQ(CopyThroughConfig(*rule, copy.get()), 1);
        EXPECT_EQ(copy->GetPatternText(), rule->GetPatternText());
        EXPECT_EQ(copy->GetLength(), rule->GetLength());
        EXPECT_EQ(copy->GetOperator(), c.op);
        EXPECT_EQ(copy->GetPos(), c.pos);
    }
    // "Op" is stored only when it is not EQ.
    TRV_ConfigObj object("Rule", nullptr);
    ASSERT_EQ(MakeRulePattern("4D")->Serialize(&object), 1);
    EXPECT_EQ(object.IsFieldExists("Op"), 0);
    EXPECT_STREQ(object.GetField("Pattern"), "4D");
    EXPECT_STREQ(object.GetField("Length"), "1");
    EXPECT_STREQ(object.GetField("RuleType"), "12");
}

TEST(SearchRulePattern, ImportErrors)
{
    struct Case {
        const char* xml;
        const char* message;
    };
    const Case cases[] = {
        {"<pattern op='NE'></pattern>", "Rule PATTERN: rule value is missing."},
        {"<pattern op='CS'>4D</pattern>", "Unsupported operator type - CS"},
        {"<pattern op='ne'>4D</pattern>", "Unsupported operator type - ne"},
        {"<pattern>4D QQ</pattern>", "TRV_SearchRulePattern::SetPattern: invalid pattern byte - QQ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        ReportCapture capture;
        auto rule = MakeRulePattern("01");
        EXPECT_EQ(ImportXml(rule.get(), c.xml), 0);
        EXPECT_TRUE(capture.Contains(c.message));
    }
    for (const char* pattern : {static_cast<const char*>(""), static_cast<const char*>(nullptr)}) {
        ReportCapture capture;
        TRV_ConfigObj object("Rule", nullptr);
        object.AddField("Name", "PATTERN", 1);
        if (pattern)
            object.AddField("Pattern", pattern, 1);
        auto rule = MakeRulePattern("01");
        EXPECT_EQ(rule->Deserialize(&object), 0);
        EXPECT_TRUE(capture.Contains("Error loading pattern rule"));
    }
}
