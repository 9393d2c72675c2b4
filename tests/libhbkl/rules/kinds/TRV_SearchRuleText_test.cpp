/*
 * Checks the text rule from its creation and its XML and configuration forms through Init to
 * searches of real files on disk. A search takes one of two paths: it reads the file's bytes in
 * chunks, or it asks a Tika manager for a client and searches the pieces of text which that client
 * hands to a callback. The fixture joins a temporary directory, a scripted manager with its
 * client, and the settings that Init takes over. The settings have to be filled in before a rule
 * is prepared, and DoProcess then writes its outcome into a result record. Many cases place a hit
 * on the border of two reads or two pieces, where a search that treated them separately would go
 * wrong.
 */
#include "rules/kinds/TRV_SearchRuleText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "libhbkl/rules/RuleTestSupport.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "settings/TRV_SearchOperation.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "threads/TRV_Event.h"
#include "tika/TRV_TikaClient.h"
#include "tika/TRV_TikaClientManager.h"
#include "tika/TRV_TikaConfigHbk.h"

using rules_test::MakeTask;

namespace {

// A file is read this many bytes at a time: hits across its edges.
constexpr size_t kChunk = TRV_TEXT_READ_SIZE;

// Content of the given size made of 'x', with the pieces written at their
// offsets.
std::string Content(size_t size, const std::vector<std::pair<size_t, std::string>>& pieces)
{
    // The filler has no letter in common with values such as NEEDLE, so a hit can come from the
    // written pieces alone.
    std::string text(size, 'x');
    // An offset past the end makes std::string::replace throw, and a piece that runs over the end
    // makes the text longer than the given size. The pieces therefore have to fit: 196 plus the
    // four letters of "need" ends exactly at 200. They may come in any order.
    for (const auto& [offset, piece] : pieces)
        text.replace(offset, piece.size(), piece);
    return text;
}

// The rule is returned without Init. Tests that examine Init call it themselves, and one search
// relies on the expression not having been compiled; the fixture's Prepared is the way to get a
// rule ready to search.
std::unique_ptr<TRV_SearchRuleText> Rule(uint32_t op, const std::string& value)
{
    auto rule = std::make_unique<TRV_SearchRuleText>();
    rule->SetOperator(op);
    rule->SetText(value.c_str());
    return rule;
}

// A file task for a file on disk, with its size as the scanner reads it.
std::unique_ptr<TRV_FileTask> FileTask(const std::string& path, uint64_t size)
{
    auto task = MakeTask(path);
    // The size is taken from the caller and not compared with the disk. A test can thus give a
    // size to a file that does not exist and see whether the rule answers from the size alone.
    task->SetSize(size);
    return task;
}

// Returned tells whether the search worked and Record what it found. The two are separate: a
// search that finds nothing returns 1 with the no match state, while a failed one returns 0 with
// an error in Status and ErrorText.
struct Result {
    int Returned;
    tagTRV_SEARCH_RESULT Record;
    // Both parts are needed, so a failed search does not count as a match whatever state its
    // record holds.
    bool Matched() const { return Returned == 1 && Record.State == TRV_SEARCH_STATE_MATCH; }
};

Result Search(const TRV_SearchRule& rule, TRV_FileTask* task, uint32_t flags = 0x18, TRV_Event* abortEvent = nullptr)
{
    Result r{};
    // The record starts zeroed, idle and without a match, so fields that the rule leaves alone
    // have known values. The tests for hidden parse errors compare Status with this idle value
    // afterwards.
    r.Record.State = TRV_SEARCH_STATE_NO_MATCH;
    r.Record.Status = TRV_SEARCH_STATUS_IDLE;
    r.Returned = rule.DoProcess(task, abortEvent, flags, &r.Record);
    return r;
}

// ---- a search operation and an extraction service that tests control

// The search settings the rules are prepared with; tests change the excerpt
// lengths, the manager and the pool, then prepare rules with Apply's result.
struct TestOperation {
    // With 10 and 10 a hit of six letters inside filler gives an excerpt of 26 characters, which
    // is the shape of most expected texts below.
    uint32_t Prefix = 10;
    uint32_t Suffix = 10;
    TRV_TikaClientManager* Manager = nullptr;
    const char* Pool = nullptr;

    // The public fields reach the settings when this is called, so a change made later has no
    // effect until the next call. The returned pointer is the same for every call and points into
    // this object, and a prepared rule keeps it, so the object has to outlive the rule.
    TRV_SearchOperation* AsOperation()
    {
        m_Settings.SetSearchDataPrefix(Prefix);
        m_Settings.SetSearchDataSuffix(Suffix);
        m_Settings.SetTikaManager(Manager);
        // A null name is turned into an empty one here, which keeps a null pointer away from the
        // setter.
        m_Settings.SetTikaPoolName(Pool ? Pool : "");
        return &m_Settings;
    }

private:
    TRV_SearchOperation m_Settings{nullptr};
};

// A client that hands over the pieces it was given, then fails with Error
// when it is set.
class TestClient : public TRV_TikaClient {
public:
    // Stands in for the extraction service without any network traffic. The arguments are kept for
    // the test to compare, then the pieces go to the callback in order, on the caller's thread.
    int GetFileText(uint32_t variant, const char* path, const char* contentType, TRV_TikaTextCallback callback,
                    void* userData, TRV_Event* abortEvent, uint32_t* textLength, uint32_t* error) override
    {
        Variant = variant;
        Path = path;
        ContentType = contentType;
        HadAbortEvent = abortEvent != nullptr;
        // The offset handed over is the start of the piece in the whole text. Pieces of 20, 18 and
        // 19 bytes arrive with offsets 0, 20 and 38, and 57 is reported as the length.
        uint32_t offset = 0;
        for (const std::string& piece : Pieces) {
            // A zero from the callback ends the delivery at once, and the call then counts as
            // failed with the stop error.
            if (!callback(piece.c_str(), static_cast<uint32_t>(piece.size()), offset, userData)) {
                *error = TRV_ERR_STOPPED;
                return 0;
            }
            offset += static_cast<uint32_t>(piece.size());
        }
        // The error comes after the pieces, so the rule has already seen partial text when it
        // learns that the document failed. The text length is not written in that case.
        if (Error) {
            *error = Error;
            return 0;
        }
        *textLength = offset;
        return 1;
    }

    std::vector<std::string> Pieces;
    uint32_t Error = 0;
    uint32_t Variant = 0;
    std::string Path;
    std::string ContentType;
    bool HadAbortEvent = false;
};

// Lends its one client and keeps ownership of it. The configuration is a plain member, so a test
// can change the mode, the extensions or the error display between two searches.
class TestManager : public TRV_TikaClientManager {
public:
    TRV_TikaConfigHbk* GetTikaConfig() override { return &Config; }
    int GetClient(const char* extension, const char* poolName, TRV_Event* abortEvent, TRV_TikaClient** client,
                  uint32_t* error) override
    {
        // Counted before the error check, so a request that is turned down is included as well.
        ++Requests;
        Extension = extension;
        Pool = poolName;
        HadAbortEvent = abortEvent != nullptr;
        // No client is lent on this path and the output pointer stays untouched, so there is
        // nothing for the rule to give back.
        if (ClientError) {
            *error = ClientError;
            return 0;
        }
        *client = &Client;
        return 1;
    }
    int ReleaseClient(TRV_TikaClient* client, int success, uint32_t error) override
    {
        // Stores what the rule said about the outcome, and whether the pointer is the one that was
        // lent. The tests read from this list that a client went back once and with the right
        // error.
        Released.push_back({client == &Client, success, error});
        return 1;
    }

    struct Release {
        bool OwnClient;
        int Success;
        uint32_t Error;
    };
    TRV_TikaConfigHbk Config;
    TestClient Client;
    uint32_t ClientError = 0;
    int Requests = 0;
    std::string Extension;
    std::string Pool;
    bool HadAbortEvent = false;
    std::vector<Release> Released;
};

// The members outlive the rules and tasks that a test body creates, which matters because a
// prepared rule holds pointers to the settings and to the manager.
class SearchRuleTextTest : public ::testing::Test {
protected:
    // A rule prepared with the test operation.
    std::unique_ptr<TRV_SearchRuleText> Prepared(uint32_t op, const std::string& value)
    {
        auto rule = Rule(op, value);
        // EXPECT is used because the ASSERT macros of GoogleTest return without a value and so
        // cannot stand in a function that returns a rule. A failed Init is reported, but the test
        // goes on with that rule.
        EXPECT_EQ(rule->Init(nullptr, nullptr, nullptr, m_Operation.AsOperation()), 1);
        return rule;
    }

    std::string Write(const std::string& name, const std::string& content) { return m_Dir.WriteFile(name, content); }

    TempDir m_Dir;
    TestManager m_Manager;
    TestOperation m_Operation;
};

}  // namespace

// ---- the rule as a value

TEST(SearchRuleText, NewRuleAndFactory)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    // The factory hands over a raw pointer, and the unique_ptr takes ownership of it.
    std::unique_ptr<TRV_SearchRule> made(factory.CreateRule("TEXT"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetRuleType(), TRV_RULE_TYPE_TEXT);
    std::unique_ptr<TRV_SearchRule> byType(factory.CreateRule(TRV_RULE_TYPE_TEXT));
    ASSERT_TRUE(byType);
    auto* rule = static_cast<TRV_SearchRuleText*>(made.get());
    EXPECT_STREQ(rule->GetRuleName(), "TEXT");
    EXPECT_EQ(rule->GetText(), nullptr);
    EXPECT_EQ(rule->GetOperator(), TRV_RULE_OP_CS);
    // A new rule already has the excerpt lengths that Init sets when it is given no operation.
    EXPECT_EQ(rule->GetContextBefore(), 10u);
    EXPECT_EQ(rule->GetContextAfter(), 10u);
    // The variable starts at zero because the call may add bits to it; staying zero shows that the
    // rule asks for no file information.
    uint32_t flags = 0;
    rule->GetFileInfoFlags(&flags);
    EXPECT_EQ(flags, 0u);
}

TEST(SearchRuleText, Descriptions)
{
    struct Case {
        uint32_t Op;
        const char* Expected;
    };
    const Case cases[] = {{TRV_RULE_OP_CS, "Contains: abc"},
                          {TRV_RULE_OP_NC, "Not Contain: abc"},
                          {TRV_RULE_OP_REGEX, "RegEx: abc"},
                          {TRV_RULE_OP_REGEX_FILE, "RegEx File: abc"}};
    char text[TRV_SEARCH_TEXT_SIZE];
    for (const Case& c : cases) {
        auto rule = Rule(c.Op, "abc");
        ASSERT_EQ(rule->BuildDescription(text, sizeof(text)), 1);
        EXPECT_STREQ(text, c.Expected);
    }
    {
        // The operator for equality exists for rules but is refused by this kind. The message ends
        // in its number, which is 0.
        auto rule = Rule(TRV_RULE_OP_EQ, "abc");
        ReportCapture capture;
        EXPECT_EQ(rule->BuildDescription(text, sizeof(text)), 0);
        EXPECT_TRUE(capture.Contains("TRV_SearchRuleText::BuildDescription: invalid rule operator - 0"));
    }
    {
        // An empty value is refused like a missing one, so a rule can be described only once it
        // has text.
        auto rule = Rule(TRV_RULE_OP_CS, "");
        ReportCapture capture;
        EXPECT_EQ(rule->BuildDescription(text, sizeof(text)), 0);
        EXPECT_TRUE(capture.Contains("TRV_SearchRuleText::BuildDescription: invalid rule value"));
    }
}

TEST(SearchRuleText, XmlImportAndExport)
{
    struct Case {
        const char* Xml;
        uint32_t Op;
        const char* Value;
        const char* Exported;
    };
    // "Contains" is the default: a missing or empty op attribute reads as CS, and CS is left out
    // on export, so the first two inputs come out the same. The cases with &amp; and &lt; check
    // that the value is decoded on reading and encoded again on writing.
    const Case cases[] = {
        {"<text>needle</text>", TRV_RULE_OP_CS, "needle", "<text>needle</text>"},
        {"<text op='CS'>needle</text>", TRV_RULE_OP_CS, "needle", "<text>needle</text>"},
        {"<text op='NC'>a &amp; b</text>", TRV_RULE_OP_NC, "a & b", "<text op='NC'>a &amp; b</text>"},
        {"<text op='REGEX'>[0-9]+&lt;x</text>", TRV_RULE_OP_REGEX, "[0-9]+<x", "<text op='REGEX'>[0-9]+&lt;x</text>"},
        {"<text op='REGEX_FILE'>/etc/p.rgx</text>", TRV_RULE_OP_REGEX_FILE, "/etc/p.rgx",
         "<text op='REGEX_FILE'>/etc/p.rgx</text>"},
        {"<text op=''>x</text>", TRV_RULE_OP_CS, "x", "<text>x</text>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Xml);
        rules_test::Xml xml(c.Xml);
        ASSERT_TRUE(xml.Parsed());
        TRV_SearchRuleText rule;
        ASSERT_EQ(rule.Deserialize(xml.Root()), 1);
        EXPECT_EQ(rule.GetOperator(), c.Op);
        EXPECT_STREQ(rule.GetText(), c.Value);
        std::string exported = rules_test::ExportLines(rule);
        EXPECT_EQ(exported, c.Exported);
        // Reading the exported text again shows that nothing is lost by leaving out the default
        // operator.
        rules_test::Xml again(exported);
        TRV_SearchRuleText copy;
        ASSERT_EQ(copy.Deserialize(again.Root()), 1);
        EXPECT_EQ(copy.GetOperator(), c.Op);
        EXPECT_STREQ(copy.GetText(), c.Value);
    }
}

TEST(SearchRuleText, XmlErrors)
{
    struct Case {
        const char* Xml;
        const char* Message;
    };
    // Operator names have to match in letter case: REGEX is accepted above while regex is refused.
    // EQ and WILDCARD give the same message with their own name in it.
    const Case cases[] = {
        {"<text op='CS'></text>", "Rule 0: rule value is missing."},
        {"<text op='EQ'>x</text>", "TRV_SearchRuleText::Deserialize: Unsupported operator type - EQ"},
        {"<text op='WILDCARD'>x</text>", "TRV_SearchRuleText::Deserialize: Unsupported operator type - WILDCARD"},
        {"<text op='regex'>x</text>", "TRV_SearchRuleText::Deserialize: Unsupported operator type - regex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Xml);
        rules_test::Xml xml(c.Xml);
        ASSERT_TRUE(xml.Parsed());
        TRV_SearchRuleText rule;
        ReportCapture capture;
        EXPECT_EQ(rule.Deserialize(xml.Root()), 0);
        EXPECT_TRUE(capture.Contains(c.Message));
    }

    // The missing value names the rule's id in its list.
    TRV_SearchRuleFactory factory(nullptr, 1);
    TRV_SearchRuleList list;
    // Ids count from 0, so the third rule, the one without a value, is reported as Rule 2. One bad
    // rule makes the whole import fail.
    rules_test::Xml xml("<rules><text>a</text><text>b</text><text></text></rules>");
    ReportCapture capture;
    EXPECT_EQ(list.ImportXml(xml.Root(), &factory), 0);
    EXPECT_TRUE(capture.Contains("Rule 2: rule value is missing."));

    // A rule without a value cannot be exported, because the export builds the description and
    // that step refuses an empty value.
    TRV_SearchRuleText empty;
    ReportCapture exportCapture;
    EXPECT_EQ(rules_test::ExportLines(empty), "<failed>");
    EXPECT_TRUE(exportCapture.Contains("TRV_SearchRuleText::BuildDescription: invalid rule value"));
}

TEST(SearchRuleText, ConfigurationObjectRoundTrip)
{
    struct Case {
        uint32_t Op;
        const char* Value;
        bool OpWritten;
    };
    // The Op field is written only when the operator differs from CS, and Text only when there is
    // a value. Unlike the XML export, storing a rule without a value succeeds, and it comes back
    // with a null text.
    const Case cases[] = {{TRV_RULE_OP_CS, "needle", false},
                          {TRV_RULE_OP_NC, "needle", true},
                          {TRV_RULE_OP_REGEX, "a.c", true},
                          {TRV_RULE_OP_CS, nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Op);
        TRV_SearchRuleText rule;
        rule.SetOperator(c.Op);
        rule.SetText(c.Value);
        TRV_ConfigObj object("0", nullptr);
        ASSERT_EQ(rule.Serialize(&object), 1);
        EXPECT_STREQ(object.GetField("Name"), "TEXT");
        EXPECT_STREQ(object.GetField("RuleType"), "13");
        EXPECT_EQ(object.IsFieldExists("Op") != 0, c.OpWritten);
        EXPECT_EQ(object.IsFieldExists("Text") != 0, c.Value != nullptr);
        // The second rule reads from a clone, so the fields have to survive the copying of the
        // object too.
        std::unique_ptr<TRV_ConfigObj> copy(object.Clone());
        TRV_SearchRuleText read;
        ASSERT_EQ(read.Deserialize(copy.get()), 1);
        EXPECT_EQ(read.GetOperator(), c.Op);
        if (c.Value) {
            EXPECT_STREQ(read.GetText(), c.Value);
        } else {
            EXPECT_EQ(read.GetText(), nullptr);
        }
    }
}

// ---- preparation

TEST_F(SearchRuleTextTest, InitMessages)
{
    std::string emptyFile = Write("empty.rgx", "");
    // The expression opens a group and a character class and closes neither, so it cannot be
    // compiled.
    std::string badFile = Write("bad.rgx", "([a-");
    struct Case {
        const char* Name;
        uint32_t Op;
        std::string Value;
        std::vector<std::string> Messages;
    };
    // A bad expression file gives two messages, first the cause from the loader and then the
    // failure from Init. A missing file gives one, since Init reports it without the loader. The
    // texts are compared whole, down to the two blanks before the dash.
    const Case cases[] = {
        {"no value", TRV_RULE_OP_CS, "", {"TRV_SearchRuleText::Init: invalid rule value"}},
        {"bad expression", TRV_RULE_OP_REGEX, "([a-", {"TRV_SearchRuleText::Init: Invalid RegEx Data - ([a-"}},
        {"missing file", TRV_RULE_OP_REGEX_FILE, m_Dir / "none.rgx",
         {"TRV_SearchRuleText::Init: RegEx file does not exist - " + (m_Dir / "none.rgx")}},
        {"empty file", TRV_RULE_OP_REGEX_FILE, emptyFile,
         {"TRV_SearchRuleText::LoadRegExFile: The specified RegEx file is empty - " + emptyFile,
          "TRV_SearchRuleText::Init: Cannot load RegEx file  - " + emptyFile}},
        {"bad file", TRV_RULE_OP_REGEX_FILE, badFile,
         {"TRV_SearchRuleText::LoadRegExFile: The specified regular expression is invalid.",
          "TRV_SearchRuleText::Init: Cannot load RegEx file  - " + badFile}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto rule = Rule(c.Op, c.Value);
        ReportCapture capture;
        EXPECT_EQ(rule->Init(nullptr, nullptr, nullptr, nullptr), 0);
        // Stops the case when the number differs, because the loop below uses the expected count
        // as index into the captured messages.
        ASSERT_EQ(capture.Messages().size(), c.Messages.size());
        for (size_t i = 0; i < c.Messages.size(); ++i) {
            EXPECT_EQ(capture.Messages()[i].Text, c.Messages[i]);
            EXPECT_EQ(capture.Messages()[i].Level, TRV_LEVEL_ERROR);
        }
    }
}

TEST_F(SearchRuleTextTest, InitTakesTheOperationsSettings)
{
    m_Operation.Prefix = 3;
    m_Operation.Suffix = 7;
    m_Operation.Manager = &m_Manager;
    auto rule = Prepared(TRV_RULE_OP_CS, "abc");
    EXPECT_EQ(rule->GetContextBefore(), 3u);
    EXPECT_EQ(rule->GetContextAfter(), 7u);
    EXPECT_EQ(rule->GetTikaManager(), &m_Manager);
    // AsOperation returns the address of the same object each time, so this compares the pointer
    // that the rule kept with the one it was prepared with.
    EXPECT_EQ(rule->GetSearchOperation(), m_Operation.AsOperation());

    // Prepared again without an operation: the defaults and no manager.
    ASSERT_EQ(rule->Init(nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(rule->GetContextBefore(), 10u);
    EXPECT_EQ(rule->GetContextAfter(), 10u);
    EXPECT_EQ(rule->GetTikaManager(), nullptr);
}

// ---- searching files as they are

TEST_F(SearchRuleTextTest, PlainSearchOfFileBytes)
{
    struct Case {
        const char* Name;
        uint32_t Op;
        std::string Value;
        std::string Content;
        bool Match;
        std::string MatchData;
    };
    // With a chunk of 65536 bytes the hit at 65533 has NEE in the first read and DLE in the
    // second, yet its position counts from the start of the file. For "Not Contain" the same
    // border matters the other way round: missing a hit there would report a false match. Where
    // two hits exist, the lower offset is reported, whatever order the pieces were written in.
    // Control and zero bytes appear as dots in the excerpt, and those strings carry an explicit
    // length so that a zero byte does not end them.
    const Case cases[] = {
        {"found", TRV_RULE_OP_CS, "NEEDLE", Content(100, {{40, "NEEDLE"}}), true,
         "Text At Position: 40 (xxxxxxxxxxNEEDLExxxxxxxxxx)"},
        {"at the start", TRV_RULE_OP_CS, "NEEDLE", "NEEDLE and more", true, "Text At Position: 0 (NEEDLE and more)"},
        {"letter case", TRV_RULE_OP_CS, "needle", Content(100, {{40, "NEEDLE"}}), false, ""},
        {"across the chunk edge", TRV_RULE_OP_CS, "NEEDLE", Content(kChunk + 100, {{kChunk - 3, "NEEDLE"}}), true,
         "Text At Position: 65533 (xxxxxxxxxxNEEDLExxxxxxxxxx)"},
        {"in the second chunk", TRV_RULE_OP_CS, "NEEDLE", Content(2 * kChunk + 5, {{kChunk + 1000, "NEEDLE"}}), true,
         "Text At Position: 66536 (xxxxxxxxxxNEEDLExxxxxxxxxx)"},
        {"first of two", TRV_RULE_OP_CS, "NEEDLE", Content(3000, {{2000, "NEEDLE"}, {100, "NEEDLE"}}), true,
         "Text At Position: 100 (xxxxxxxxxxNEEDLExxxxxxxxxx)"},
        {"not contained", TRV_RULE_OP_NC, "NEEDLE", Content(kChunk + 100, {}), true, "Text Pattern Not Found"},
        {"contained across the edge", TRV_RULE_OP_NC, "NEEDLE", Content(kChunk + 100, {{kChunk - 1, "NEEDLE"}}),
         false, ""},
        {"control characters in the excerpt", TRV_RULE_OP_CS, "key", std::string("a\tb\nc\x7f" "key\x01z", 11),
         true, "Text At Position: 6 (a.b.c.key.z)"},
        {"zero bytes around", TRV_RULE_OP_CS, "key", std::string("\0\0key\0", 6), true,
         "Text At Position: 2 (..key.)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string path = Write("file.bin", c.Content);
        auto rule = Prepared(c.Op, c.Value);
        auto task = FileTask(path, c.Content.size());
        Result r = Search(*rule, task.get());
        ASSERT_EQ(r.Returned, 1);
        EXPECT_EQ(r.Matched(), c.Match);
        if (c.Match) {
            EXPECT_EQ(r.Record.MatchData, c.MatchData);
            // The record carries the rule's description as its name, for example "Contains:
            // NEEDLE".
            char description[TRV_SEARCH_TEXT_SIZE];
            rule->BuildDescription(description, sizeof(description));
            EXPECT_STREQ(r.Record.RuleName, description);
        }
    }
}

TEST_F(SearchRuleTextTest, ExpressionSearchOfFileBytes)
{
    struct Case {
        const char* Name;
        std::string Expression;
        std::string Content;
        bool Match;
        std::string MatchData;
    };
    // For "ID-[0-9]+" the first read ends after "ID-1", which already fits. A match taken there
    // would be too short and the excerpt would show four x after the semicolon; the expected nine
    // prove that the digits of the second read belong to it. The lookbehind case starts its match
    // at 65536 and needs the four bytes before it. The end and start of a chunk must not count for
    // '$' and '^', which stand for the ends of the file.
    const Case cases[] = {
        {"found", "ID-[0-9]+", Content(100, {{50, "ID-123;"}}), true,
         "RegEx Match At Position: 50 (xxxxxxxxxxID-123;xxxxxxxxx)"},
        {"across the chunk edge", "ID-[0-9]+", Content(kChunk + 100, {{kChunk - 4, "ID-123456;"}}), true,
         "RegEx Match At Position: 65532 (xxxxxxxxxxID-123456;xxxxxxxxx)"},
        {"lookbehind across the edge", "(?<=KEY=)[0-9]+", Content(kChunk + 100, {{kChunk - 4, "KEY=42;"}}), true,
         "RegEx Match At Position: 65536 (xxxxxxKEY=42;xxxxxxxxx)"},
        {"'$' at the chunk edge is no end", "abc$", Content(kChunk + 100, {{kChunk - 3, "abc"}}), false, ""},
        {"'$' at the end of the file", "abc$", Content(kChunk + 100, {{kChunk + 97, "abc"}}), true,
         "RegEx Match At Position: 65633 (xxxxxxxxxxabc)"},
        {"'^' only at the start of the file", "^xyz", Content(kChunk + 100, {{kChunk, "xyz"}}), false, ""},
        {"'^' at the start", "^xyz", "xyz and more", true, "RegEx Match At Position: 0 (xyz and more)"},
        {"not found", "ID-[0-9]+", Content(kChunk + 100, {{kChunk - 3, "ID-"}}), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string path = Write("file.bin", c.Content);
        auto rule = Prepared(TRV_RULE_OP_REGEX, c.Expression);
        auto task = FileTask(path, c.Content.size());
        Result r = Search(*rule, task.get());
        ASSERT_EQ(r.Returned, 1);
        EXPECT_EQ(r.Matched(), c.Match);
        if (c.Match) {
            EXPECT_EQ(r.Record.MatchData, c.MatchData);
        }
    }
}

// A plain text searched as "Contains", as an expression without special
// characters (found by the byte search) and as the same text through PCRE2
// gives the same answer at the same position: case, chunk edges and binary
// content included.
TEST_F(SearchRuleTextTest, PlainTextAndExpressionsAgree)
{
    struct Case {
        const char* Name;
        std::string Value;
        std::string Content;
    };
    // The literal is split after \x7f because a hex escape goes on as long as hex digits follow,
    // and E is one. The length of 16 keeps the zero bytes, and the word starts at offset 7.
    const std::string binary("\x7f" "ELF\0\0\x01needle\0\xff\xfe", 16);
    // The values go into the expressions unescaped, so they must not hold characters with a
    // special meaning. In the case with blanks the first "two" is followed by two blanks and does
    // not fit, so the hit lies 11 bytes further on, at 65536 + 7 + 11 = 65554.
    const Case cases[] = {
        {"found", "needle", Content(1000, {{300, "needle"}})},
        {"other case", "needle", Content(1000, {{300, "NEEDLE"}, {600, "Needle"}})},
        {"across the chunk edge", "needle", Content(kChunk + 100, {{kChunk - 2, "needle"}})},
        {"cut by the end", "needle", Content(200, {{196, "need"}})},
        {"binary content", "needle", binary},
        {"binary, not there", "needle!", binary},
        {"with blanks", "two words", Content(kChunk * 2, {{kChunk + 7, "two  words two words"}})},
        {"one byte", "q", Content(kChunk + 1, {{kChunk, "q"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string path = Write("file.bin", c.Content);
        auto task = FileTask(path, c.Content.size());
        auto plain = Prepared(TRV_RULE_OP_CS, c.Value);
        auto literal = Prepared(TRV_RULE_OP_REGEX, c.Value);
        // The group changes nothing about what is matched, but its special characters keep the
        // rule from taking the plain byte search.
        auto expression = Prepared(TRV_RULE_OP_REGEX, "(?:" + c.Value + ")");
        Result a = Search(*plain, task.get());
        Result b = Search(*literal, task.get());
        Result d = Search(*expression, task.get());
        ASSERT_EQ(a.Returned, 1);
        ASSERT_EQ(b.Returned, 1);
        ASSERT_EQ(d.Returned, 1);
        // std::string::find serves as the independent answer, both for whether there is a hit and
        // for where the first one is.
        const size_t at = c.Content.find(c.Value);
        EXPECT_EQ(a.Matched(), at != std::string::npos);
        EXPECT_EQ(b.Matched(), a.Matched());
        EXPECT_EQ(d.Matched(), a.Matched());
        if (!a.Matched())
            continue;
        // The blank and bracket at the end close the number, so a position of 30 would not pass
        // for 300.
        const std::string position = "At Position: " + std::to_string(at) + " (";
        EXPECT_NE(std::string(a.Record.MatchData).find("Text " + position), std::string::npos) << a.Record.MatchData;
        EXPECT_NE(std::string(b.Record.MatchData).find("RegEx Match " + position), std::string::npos)
            << b.Record.MatchData;
        // The two expression rules must agree on the whole text, excerpt included. The plain rule
        // differs in its first words, so it is compared by position only.
        EXPECT_STREQ(b.Record.MatchData, d.Record.MatchData);
    }
}

TEST_F(SearchRuleTextTest, ExpressionFromAFile)
{
    // "ID-12" has two digits where three are wanted, so the first hit is ID-345 at offset 14. The
    // excerpt starts ten bytes earlier, at offset 4, and shows the rejected number as well.
    std::string expression = Write("ids.rgx", "ID-[0-9]{3}");
    auto rule = Prepared(TRV_RULE_OP_REGEX_FILE, expression);
    std::string path = Write("file.txt", "see ID-12 and ID-345");
    auto task = FileTask(path, 20);
    Result r = Search(*rule, task.get());
    ASSERT_TRUE(r.Matched());
    EXPECT_STREQ(r.Record.MatchData, "RegEx Match At Position: 14 (ID-12 and ID-345)");
}

TEST_F(SearchRuleTextTest, ExcerptLengthsComeFromTheOperation)
{
    std::string content = Content(1000, {{500, "NEEDLE"}});
    std::string path = Write("file.bin", content);
    struct Case {
        uint32_t Prefix;
        uint32_t Suffix;
        std::string Context;
    };
    // The limit of 129 applies to the whole excerpt and cuts it from the end. With 200 before the
    // hit, the limit is used up by filler and the hit itself is not shown; with 100 before it, 100
    // + 6 leaves 23 characters for what follows.
    const Case cases[] = {
        {0, 0, "NEEDLE"},
        {2, 3, "xxNEEDLExxx"},
        // At most 129 characters: the excerpt buffer holds 130.
        {200, 200, std::string(129, 'x')},
        {100, 200, std::string(100, 'x') + "NEEDLE" + std::string(23, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Context);
        m_Operation.Prefix = c.Prefix;
        m_Operation.Suffix = c.Suffix;
        auto rule = Prepared(TRV_RULE_OP_CS, "NEEDLE");
        auto task = FileTask(path, content.size());
        Result r = Search(*rule, task.get());
        ASSERT_TRUE(r.Matched());
        EXPECT_EQ(r.Record.MatchData, "Text At Position: 500 (" + c.Context + ")");
    }
}

TEST_F(SearchRuleTextTest, NothingIsReadWhereNothingCanBeFound)
{
    // The files do not exist: reading them would fail the rule.
    std::string missing = m_Dir / "missing.bin";
    struct Case {
        const char* Name;
        uint32_t Op;
        uint64_t Size;
        bool Match;
    };
    // The value has six bytes, so a file of five cannot hold it, and the answer follows from the
    // size: "Contains" finds nothing and "Not Contain" matches. With a size of 100 the same kind
    // of missing file fails with "not found", as the failure test shows.
    const Case cases[] = {
        {"'Not Contain' on an empty file", TRV_RULE_OP_NC, 0, true},
        {"'Contains' on an empty file", TRV_RULE_OP_CS, 0, false},
        {"'Contains' on a file shorter than the value", TRV_RULE_OP_CS, 5, false},
        {"'Not Contain' on a file shorter than the value", TRV_RULE_OP_NC, 5, true},
        {"expression on an empty file", TRV_RULE_OP_REGEX, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto rule = Prepared(c.Op, "NEEDLE");
        auto task = FileTask(missing, c.Size);
        Result r = Search(*rule, task.get(), 0x10);
        ASSERT_EQ(r.Returned, 1);
        EXPECT_EQ(r.Matched(), c.Match);
    }
}

TEST_F(SearchRuleTextTest, DirectoriesNeverMatchNorFail)
{
    for (uint32_t op : {TRV_RULE_OP_CS, TRV_RULE_OP_NC, TRV_RULE_OP_REGEX}) {
        auto rule = Prepared(op, "x");
        auto task = MakeTask(m_Dir.Path(), TRV_FILE_TASK_DIR_ENTER);
        // The size is larger than the value, so the result cannot come from the shortcut for short
        // files. Even "Not Contain" gives no match for a directory.
        task->SetSize(4096);
        Result r = Search(*rule, task.get());
        EXPECT_EQ(r.Returned, 1);
        EXPECT_EQ(r.Record.State, TRV_SEARCH_STATE_NO_MATCH);
    }
}

TEST_F(SearchRuleTextTest, FailuresGiveTheErrorAndItsText)
{
    std::string bigPath = Write("big.bin", Content(2 * kChunk, {}));
    // The event is signalled from the start, as nothing sets it later, and it has to stay so
    // because two searches use it.
    TRV_Event stop(1, 1);
    struct Case {
        const char* Name;
        std::unique_ptr<TRV_SearchRuleText> Rule;
        std::unique_ptr<TRV_FileTask> Task;
        TRV_Event* Abort;
        uint32_t Status;
    };
    // A case owns its rule and task through unique_ptr and can only be moved. An initializer list
    // for the vector would need copies, so the cases are added one at a time.
    std::vector<Case> cases;
    cases.push_back({"missing file", Prepared(TRV_RULE_OP_CS, "NEEDLE"), FileTask(m_Dir / "none", 100), nullptr,
                     TRV_ERR_NOT_FOUND});
    cases.push_back({"stop requested", Prepared(TRV_RULE_OP_NC, "NEEDLE"), FileTask(bigPath, 2 * kChunk), &stop,
                     TRV_ERR_STOPPED});
    cases.push_back({"stopped expression search", Prepared(TRV_RULE_OP_REGEX, "N+E"), FileTask(bigPath, 2 * kChunk),
                     &stop, TRV_ERR_STOPPED});
    // An expression never compiled: the rule was not prepared.
    cases.push_back({"no compiled expression", Rule(TRV_RULE_OP_REGEX, "x"), FileTask(bigPath, 2 * kChunk), nullptr,
                     TRV_ERR_INVALID});
    // A pathological expression stops at the match limit.
    std::string ab = Write("ab.txt", std::string(40, 'a'));
    // There is no b in the 40 letters, and (a+)+ can divide them in 2 to the power of 39 ways, so
    // trying them out would not end in useful time. The limit turns this into an error rather than
    // into "no match".
    cases.push_back({"match limit", Prepared(TRV_RULE_OP_REGEX, "(a+)+b"), FileTask(ab, 40), nullptr,
                     TRV_ERR_INVALID});
    for (Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ReportCapture capture;
        Result r = Search(*c.Rule, c.Task.get(), 0x18, c.Abort);
        EXPECT_EQ(r.Returned, 0);
        // A search that was stopped or failed has not seen the whole file, so even the "Not
        // Contain" rule must not report a match.
        EXPECT_EQ(r.Record.State, TRV_SEARCH_STATE_NO_MATCH);
        EXPECT_EQ(r.Record.Status, c.Status);
        char text[TRV_SEARCH_TEXT_SIZE];
        TRV_GetErrorDescr(c.Status, text, sizeof(text));
        EXPECT_STREQ(r.Record.ErrorText, text);
    }
}

TEST_F(SearchRuleTextTest, OneRuleServesManyThreads)
{
    std::string hit = Write("hit.bin", Content(kChunk + 10, {{kChunk - 2, "NEEDLE"}}));
    std::string miss = Write("miss.bin", Content(kChunk + 10, {}));
    // The rule is prepared once and then shared by the threads without a lock, so a search must
    // not keep its state in the rule. The plus sign makes this a real expression, and the hit lies
    // across the chunk border, so text carried from one read to the next is involved too.
    auto rule = Prepared(TRV_RULE_OP_REGEX, "NEE+DLE");
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop changes it while the threads
        // run. Everything else is shared by reference and stays alive until the join.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 5; ++i) {
                // Neighbouring threads begin with different files, and each thread switches
                // between them, so a result that leaked from one search into another would show up
                // as a wrong answer.
                bool wantHit = (t + i) % 2 == 0;
                auto task = FileTask(wantHit ? hit : miss, kChunk + 10);
                Result r = Search(*rule, task.get());
                if (r.Returned != 1 || r.Matched() != wantHit)
                    ++wrong;
            }
        });
    }
    // The counter is read after the join, when no thread can still add to it.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

// ---- searching extracted text

TEST_F(SearchRuleTextTest, ExtractedTextIsSearchedAcrossPieces)
{
    m_Manager.Config.SetMode(1);
    // The value is divided between the second and third piece. It starts at 20 + 15 = 35, a
    // position in the extracted text and not in the file.
    m_Manager.Client.Pieces = {"The quick brown fox ", "jumps over the NEE", "DLE of the lazy dog"};
    m_Operation.Manager = &m_Manager;
    m_Operation.Pool = "Office";
    // The file's own bytes do not hold the value: only the extracted text does.
    std::string path = Write("report.pdf", Content(200, {}));
    auto rule = Prepared(TRV_RULE_OP_CS, "NEEDLE");
    auto task = FileTask(path, 200);
    Result r = Search(*rule, task.get());
    ASSERT_EQ(r.Returned, 1);
    ASSERT_TRUE(r.Matched());
    EXPECT_STREQ(r.Record.MatchData, "Text At Position: 35 ( over the NEEDLE of the la)");
    // The manager is asked with the extension in capitals and without the dot, although the file
    // is named report.pdf.
    EXPECT_EQ(m_Manager.Extension, "PDF");
    EXPECT_EQ(m_Manager.Pool, "Office");
    // Search passed no abort event here, yet the manager and the client both receive one, so the
    // rule supplies an event in its place.
    EXPECT_TRUE(m_Manager.HadAbortEvent);
    EXPECT_EQ(m_Manager.Client.Variant, 3u);
    EXPECT_EQ(m_Manager.Client.Path, path);
    EXPECT_EQ(m_Manager.Client.ContentType, "application/octet-stream");
    EXPECT_TRUE(m_Manager.Client.HadAbortEvent);
    // The one client that was lent goes back once, and as a success.
    ASSERT_EQ(m_Manager.Released.size(), 1u);
    EXPECT_TRUE(m_Manager.Released[0].OwnClient);
    EXPECT_EQ(m_Manager.Released[0].Success, 1);

    // An expression likewise; the pool defaults to "Default".
    m_Operation.Pool = nullptr;
    auto regex = Prepared(TRV_RULE_OP_REGEX, "NE+DLE of");
    Result rr = Search(*regex, task.get());
    ASSERT_TRUE(rr.Matched());
    EXPECT_STREQ(rr.Record.MatchData, "RegEx Match At Position: 35 ( over the NEEDLE of the lazy )");
    EXPECT_EQ(m_Manager.Pool, "Default");

    // "Not Contain" looks at the extracted text too.
    auto notContain = Prepared(TRV_RULE_OP_NC, "fox jumps");
    EXPECT_FALSE(Search(*notContain, task.get()).Matched());
    auto absent = Prepared(TRV_RULE_OP_NC, "cat");
    EXPECT_TRUE(Search(*absent, task.get()).Matched());
}

TEST_F(SearchRuleTextTest, WhenExtractionApplies)
{
    // The raw bytes hold the value and the extracted text does not, so the match result tells
    // which of the two was searched.
    std::string pdf = Write("a.pdf", "raw NEEDLE bytes");
    std::string txt = Write("a.txt", "raw NEEDLE bytes");
    m_Manager.Client.Pieces = {"extracted text"};
    struct Case {
        const char* Name;
        uint32_t Mode;
        std::string Path;
        bool WithManager;
        bool Asked;
        bool Match;  // the raw bytes hold the value, the extracted text does not
    };
    const Case cases[] = {
        {"enabled for a served type", 1, pdf, true, true, false},
        {"optional for a served type", 2, pdf, true, true, false},
        {"disabled", 0, pdf, true, false, true},
        {"type not served", 1, txt, true, false, true},
        {"no manager", 1, pdf, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        m_Manager.Config.SetMode(c.Mode);
        m_Manager.Requests = 0;
        m_Operation.Manager = c.WithManager ? &m_Manager : nullptr;
        auto rule = Prepared(TRV_RULE_OP_CS, "NEEDLE");
        auto task = FileTask(c.Path, 16);
        Result r = Search(*rule, task.get());
        ASSERT_EQ(r.Returned, 1);
        // The request count confirms the path directly: a disabled mode, an extension that is not
        // served or a missing manager must not lead to a request at all.
        EXPECT_EQ(m_Manager.Requests, c.Asked ? 1 : 0);
        EXPECT_EQ(r.Matched(), c.Match);
    }
}

TEST_F(SearchRuleTextTest, ExtractionServiceNotRunning)
{
    // Extraction is asked for but the manager cannot lend a client: enabled
    // extraction fails the file with the manager's error, optional
    // extraction reads the file as it is.
    std::string pdf = Write("a.pdf", "raw NEEDLE bytes");
    m_Manager.ClientError = TRV_ERR_INVALID;
    m_Operation.Manager = &m_Manager;

    m_Manager.Config.SetMode(1);
    auto rule = Prepared(TRV_RULE_OP_CS, "NEEDLE");
    auto task = FileTask(pdf, 16);
    Result r = Search(*rule, task.get());
    EXPECT_EQ(r.Returned, 0);
    EXPECT_EQ(r.Record.Status, TRV_ERR_INVALID);
    char text[TRV_SEARCH_TEXT_SIZE];
    TRV_GetErrorDescr(TRV_ERR_INVALID, text, sizeof(text));
    EXPECT_STREQ(r.Record.ErrorText, text);
    // Since no client was lent, none may be given back.
    EXPECT_TRUE(m_Manager.Released.empty());

    m_Manager.ClientError = TRV_ERR_EXTRACT_DISABLED;
    r = Search(*rule, task.get());
    EXPECT_EQ(r.Returned, 0);
    EXPECT_EQ(r.Record.Status, TRV_ERR_EXTRACT_DISABLED);

    // The rule is not prepared again, so the new mode has to be read from the configuration at the
    // time of the search. The manager still refuses, but in this mode the raw bytes are searched
    // and hold the value.
    m_Manager.Config.SetMode(2);
    r = Search(*rule, task.get());
    EXPECT_EQ(r.Returned, 1);
    EXPECT_TRUE(r.Matched());
}

TEST_F(SearchRuleTextTest, DocumentsTheServiceRefuses)
{
    std::string pdf = Write("damaged.pdf", "raw NEEDLE bytes");
    m_Operation.Manager = &m_Manager;
    m_Manager.Config.SetMode(1);
    struct Case {
        const char* Name;
        uint32_t Error;
        int ShowParseErrors;
        uint32_t Op;
        int Returned;
        uint32_t Status;
    };
    // With parse errors hidden, a refused document counts as searched without a match and the
    // status stays idle. The setting covers only this kind of refusal: a server error fails the
    // file although errors are hidden.
    const Case cases[] = {
        {"refused, errors hidden", TRV_ERR_UNPROCESSABLE, 0, TRV_RULE_OP_CS, 1, TRV_SEARCH_STATUS_IDLE},
        // No match even where "not found" would match.
        {"refused, errors hidden, not contain", TRV_ERR_UNPROCESSABLE, 0, TRV_RULE_OP_NC, 1, TRV_SEARCH_STATUS_IDLE},
        {"refused, errors shown", TRV_ERR_UNPROCESSABLE, 1, TRV_RULE_OP_CS, 0, TRV_ERR_UNPROCESSABLE},
        {"server error", TRV_ERR_SERVER_ERROR, 0, TRV_RULE_OP_NC, 0, TRV_ERR_SERVER_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        m_Manager.Released.clear();
        // This text reaches the rule before the error does and does not hold the value. A "Not
        // Contain" rule that judged by it would report a match for a document that was not fully
        // read.
        m_Manager.Client.Pieces = {"partial text"};
        m_Manager.Client.Error = c.Error;
        m_Manager.Config.SetShowParseErrors(c.ShowParseErrors);
        auto rule = Prepared(c.Op, "NEEDLE");
        auto task = FileTask(pdf, 16);
        Result r = Search(*rule, task.get());
        EXPECT_EQ(r.Returned, c.Returned);
        EXPECT_EQ(r.Record.State, TRV_SEARCH_STATE_NO_MATCH);
        EXPECT_EQ(r.Record.Status, c.Status);
        // The client goes back even when the document failed, together with the failure and its
        // error. Hiding the error from the result does not hide it from the manager.
        ASSERT_EQ(m_Manager.Released.size(), 1u);
        EXPECT_EQ(m_Manager.Released[0].Success, 0);
        EXPECT_EQ(m_Manager.Released[0].Error, c.Error);
    }
}

// A document whose text is compressed or encoded is either read through the
// extraction or counted as not searched, by why and by kind; a plain text
// file is searched by its bytes and never counted.
TEST_F(SearchRuleTextTest, EveryEncodedDocumentIsReadOrCounted)
{
    std::vector<std::string> files;
    // Nine files are written and eight of them are counted as documents; h.txt must appear neither
    // in the requests nor in the counts.
    for (const char* name : {"a.pdf", "b.docx", "c.odt", "d.pptx", "e.ods", "f.epub", "g.rtf", "h.txt", "i.xlsx"})
        files.push_back(Write(name, "raw bytes of the document"));
    m_Manager.Client.Pieces = {"extracted text"};
    const std::string all = "8 documents not searched for text (DOCX 1, EPUB 1, ODS 1, ODT 1, PDF 1, PPTX 1, RTF 1, "
                            "XLSX 1): ";
    const std::string notListed =
        "6 documents not searched for text (EPUB 1, ODS 1, ODT 1, PPTX 1, RTF 1, XLSX 1): their kinds are not among "
        "the text extraction's \"Process File Extensions\"";
    struct Case {
        const char* Name;
        bool WithManager;
        uint32_t Mode;
        const char* Extensions;
        uint32_t ClientError;
        uint32_t ReadError;
        int Requests;
        std::string Said;
    };
    // A shorter list leaves six of the eight kinds unread and sends two requests. When those two
    // fail as well, the message has two parts joined by a semicolon, one for each reason, with the
    // kinds in alphabetical order. Requests stays at 0 where there is no manager or extraction is
    // off.
    const Case cases[] = {
        {"the utility", false, 1, TRV_TIKA_DEFAULT_EXTENSIONS, 0, 0, 0,
         all + "the utility searches the bytes of files; run the search as a server task to read documents "
               "(docs/server.md, Text extraction)"},
        {"extraction off", true, 0, TRV_TIKA_DEFAULT_EXTENSIONS, 0, 0, 0, all + "text extraction is off"},
        // The default list holds every kind the text server reads.
        {"extraction on", true, 1, TRV_TIKA_DEFAULT_EXTENSIONS, 0, 0, 8, ""},
        {"extraction on, a shorter list", true, 1, "PDF DOCX", 0, 0, 2, notListed},
        {"optional, no service", true, 2, "PDF DOCX", TRV_ERR_NO_SERVICE, 0, 2,
         notListed + "; 2 documents not searched for text (DOCX 1, PDF 1): no text extraction service answered"},
        {"refused, parse errors hidden", true, 1, "PDF DOCX", 0, TRV_ERR_UNPROCESSABLE, 2,
         notListed + "; 2 documents not searched for text (DOCX 1, PDF 1): the text extraction service could not "
                     "read them"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        m_Manager.Config.SetMode(c.Mode);
        m_Manager.Config.SetFileExtensions(c.Extensions);
        m_Manager.Config.SetShowParseErrors(0);
        m_Manager.ClientError = c.ClientError;
        m_Manager.Client.Error = c.ReadError;
        m_Manager.Requests = 0;
        // The settings object gathers the counts, so each case takes a new one. With the fixture's
        // object the documents of earlier cases would be added to the later ones.
        TestOperation operation;
        operation.Manager = c.WithManager ? &m_Manager : nullptr;
        auto rule = Rule(TRV_RULE_OP_CS, "heron");
        ASSERT_EQ(rule->Init(nullptr, nullptr, nullptr, operation.AsOperation()), 1);
        for (const std::string& file : files) {
            // The size is the length of the text written above, 25 bytes, which is more than the
            // five letters of the value, so the rule cannot skip a file as too short.
            auto task = FileTask(file, 25);
            // Documents that could not be read do not fail the search here; the summary below is
            // where they are reported.
            EXPECT_EQ(Search(*rule, task.get()).Returned, 1) << file;
        }
        EXPECT_EQ(m_Manager.Requests, c.Requests);
        EXPECT_EQ(operation.AsOperation()->DescribeTextNotExtracted(), c.Said);
    }
}

// The error of an enabled extraction that no service answers names it.
TEST(SearchRuleText, NoServiceErrorSaysSo)
{
    char text[TRV_SEARCH_TEXT_SIZE];
    // Searches that fail put the text from this function into their record, so this wording is
    // what a result shows when extraction is required and no service answers.
    TRV_GetErrorDescr(TRV_ERR_NO_SERVICE, text, sizeof(text));
    EXPECT_STREQ(text, "No text extraction service answered");
}
