#include <gtest/gtest.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "fs/TRV_FileTask.h"
#include "rules/kinds/TRV_SearchRuleCmdEx.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "support/ReportCapture.h"
#include "support/RuleKindTestSupport.h"
#include "support/TempDir.h"
#include "xml/TRV_XmlExporter.h"

namespace {

tagTRV_HBK_CMDEX_COMMAND Command(const char* extensions, const char* commandLine, uint32_t timeout = 0)
{
    tagTRV_HBK_CMDEX_COMMAND command{};
    command.Timeout = timeout;
    strncpy(command.Extensions, extensions, sizeof(command.Extensions) - 1);
    strncpy(command.CommandLine, commandLine, sizeof(command.CommandLine) - 1);
    return command;
}

std::unique_ptr<TRV_SearchRuleCmdEx> MakeRuleCmdEx()
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    return std::unique_ptr<TRV_SearchRuleCmdEx>(static_cast<TRV_SearchRuleCmdEx*>(factory.CreateRule("CMDEX")));
}

std::vector<std::string> ExportLinesRuleCmdEx(const TRV_SearchRule& rule)
{
    TRV_XmlExporter exporter("16.8.24");
    EXPECT_EQ(rule.ExportXml(0, &exporter), 1);
    std::vector<std::string> lines;
    uint32_t index = 0;
    for (auto* node = exporter.GetStringList()->GetHead(); node; node = node->m_Next, ++index) {
        if (index >= 2)
            lines.push_back(node->m_Item);
    }
    return lines;
}

// Rule XML repeats elements (commands, patterns): parsed allowing that.
int ImportDoc(TRV_SearchRule* rule, const std::string& text)
{
    TRV_XmlFile file;
    TRV_XmlParser parser(1, 0);
    TRV_XmlElement* element = nullptr;
    if (!parser.LoadXmlText(text.c_str(), &file) || !file.GetHeadItem(&element))
        return -1;
    return rule->Deserialize(element);
}

bool HasEnded(pid_t pid, int milliseconds)
{
    int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0)
        return errno == ESRCH;
    pollfd pfd = {fd, POLLIN, 0};
    int ready = poll(&pfd, 1, milliseconds);
    close(fd);
    return ready == 1;
}

}  // namespace

TEST(SearchRuleCmdEx, CreatedByTheFactory)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    std::unique_ptr<TRV_SearchRule> rule(factory.CreateRule(26u));
    ASSERT_NE(rule, nullptr);
    EXPECT_STREQ(rule->GetRuleName(), "CMDEX");
    auto* cmdex = static_cast<TRV_SearchRuleCmdEx*>(rule.get());
    EXPECT_STREQ(cmdex->GetPatterns()->GetName(), "RootPatternSet");
    EXPECT_EQ(cmdex->GetContextBefore(), 10u);
    EXPECT_EQ(cmdex->GetContextAfter(), 10u);
    EXPECT_EQ(cmdex->GetMatchingRuleNameMode(), 0u);
    EXPECT_EQ(cmdex->GetCommandCount(), 0u);
    char description[TRV_SEARCH_TEXT_SIZE];
    ASSERT_EQ(rule->BuildDescription(description, sizeof(description)), 1);
    EXPECT_STREQ(description, "Meta Search Rule");
}

TEST(SearchRuleCmdEx, ChoosingTheCommand)
{
    struct Case {
        std::vector<std::pair<const char*, const char*>> commands;  // extensions, command line
        const char* extension;
        const char* chosen;  // command line, null for none
    };
    const Case cases[] = {
        // The later qualifying command wins.
        {{{"doc pdf", "first"}, {"*", "second"}}, "PDF", "second"},
        {{{"doc pdf", "first"}, {"*", "second"}}, "TXT", "second"},
        {{{"*", "first"}, {"DOC PDF", "second"}}, "DOC", "second"},
        {{{"*", "first"}, {"DOC PDF", "second"}}, "TXT", "first"},
        {{{"DOC", "first"}, {"PDF", "second"}}, "XLS", nullptr},
        // Without an extension only a list that is exactly "*" qualifies.
        {{{"DOC * PDF", "first"}, {" * ", "second"}, {"*", "third"}}, "", "second"},
        {{{"DOC * PDF", "first"}}, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.extension) + " / " + c.commands[0].first);
        auto rule = MakeRuleCmdEx();
        for (const auto& command : c.commands) {
            tagTRV_HBK_CMDEX_COMMAND record = Command(command.first, command.second);
            ASSERT_EQ(rule->AddCommand(&record), 1);
        }
        const tagTRV_HBK_CMDEX_COMMAND* chosen = rule->ChooseCommand(c.extension);
        if (c.chosen) {
            ASSERT_NE(chosen, nullptr);
            EXPECT_STREQ(chosen->CommandLine, c.chosen);
        } else {
            EXPECT_EQ(chosen, nullptr);
        }
    }
    struct Timeout {
        uint32_t seconds;
        uint64_t size;
        uint32_t milliseconds;
    };
    const Timeout timeouts[] = {
        {0, 0, 30000}, {0, 1048575, 30000}, {0, 1048576, 33000}, {0, 5 * 1048576, 45000}, {0, 5 * 1048576 + 7, 45000},
        {7, 100 * 1048576ull, 7000},
    };
    for (const Timeout& t : timeouts) {
        tagTRV_HBK_CMDEX_COMMAND record = Command("*", "x", t.seconds);
        EXPECT_EQ(TRV_SearchRuleCmdEx::GetTimeout(&record, t.size), t.milliseconds) << t.size;
    }
}

TEST(SearchRuleCmdEx, MatchesTheOutputWithItsPatterns)
{
    TempDir dir;
    auto rule = MakeRuleCmdEx();
    tagTRV_HBK_CMDEX_COMMAND text = Command("txt log", "cat");
    tagTRV_HBK_CMDEX_COMMAND upper = Command("up", "tr a-z A-Z");  // reads empty standard input
    ASSERT_EQ(rule->AddCommand(&text), 1);
    ASSERT_EQ(rule->AddCommand(&upper), 1);
    TRV_SearchPattern* invoice = nullptr;
    ASSERT_EQ(rule->GetPatterns()->AddPattern("invoice", 10, 1, &invoice), 1);
    invoice->SetName("Invoice");
    ASSERT_EQ(rule->AddPattern("$RGX [0-9]{3}-[0-9]{4}", 10, 0), 1);
    ASSERT_EQ(rule->Init(nullptr, nullptr, nullptr, nullptr), 1);

    const std::string big = std::string(40958, '.') + "INVOICE" + std::string(10, '.');
    struct Case {
        std::string name;
        std::string content;
        uint32_t state;
        const char* ruleName;
        const char* matchData;
    };
    const Case cases[] = {
        {"a.txt", "Your Invoice is here", 1, "Invoice", "Text At Position 5: 'Your Invoice is here'"},
        {"b.TXT", "call 555-1234 today", 1, "Contains: $RGX [0-9]{3}-[0-9]{4}",
         "Text At Position 5: 'call 555-1234 today'"},
        {"c.log", "nothing", 2, "", ""},
        {"d.doc", "invoice", 2, "", ""},      // no command for DOC
        {"noext", "invoice", 2, "", ""},      // no "*" command
        {"e.up", "invoice", 2, "", ""},       // the command's output is empty
        // Straddling the 40960-byte chunks of the output.
        {"f.txt", big, 1, "Invoice", "Text At Position 40958: '..........INVOICE..........'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRV_FileTask task;
        ASSERT_TRUE(LoadTask(&task, dir.WriteFile(c.name, c.content)));
        tagTRV_SEARCH_RESULT result;
        ASSERT_EQ(Evaluate(*rule, &task, &result), 1) << result.ErrorText;
        EXPECT_EQ(result.State, c.state);
        EXPECT_STREQ(result.RuleName, c.ruleName);
        EXPECT_STREQ(result.MatchData, c.matchData);
        EXPECT_EQ(result.Status, 10u);
    }
    // Logic "all" over both patterns.
    rule->GetPatterns()->SetLogic(1);
    TRV_FileTask task;
    ASSERT_TRUE(LoadTask(&task, dir.WriteFile("g.txt", "invoice 555-1234")));
    tagTRV_SEARCH_RESULT result;
    ASSERT_EQ(Evaluate(*rule, &task, &result), 1);
    EXPECT_EQ(result.State, 1u);
    EXPECT_STREQ(result.MatchData, "Multi-Pattern Match");
}

TEST(SearchRuleCmdEx, CommandsThatFail)
{
    TempDir dir;
    {
        // Hangs: killed at its time-out with what it started.
        auto rule = MakeRuleCmdEx();
        tagTRV_HBK_CMDEX_COMMAND record = Command("*", "sh -c 'echo $$ > \"$0.pid\"; exec sleep 60'", 1);
        ASSERT_EQ(rule->AddCommand(&record), 1);
        ASSERT_EQ(rule->AddPattern("x", 10, 0), 1);
        ASSERT_EQ(rule->Init(nullptr, nullptr, nullptr, nullptr), 1);
        TRV_FileTask task;
        const std::string path = dir.WriteFile("hang.bin", "x");
        ASSERT_TRUE(LoadTask(&task, path));
        tagTRV_SEARCH_RESULT result;
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Evaluate(*rule, &task, &result), 0);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Not before its time; ended by the time-out (the text), not by the
        // command's own end a minute later.
        EXPECT_GE(seconds, 0.9);
        EXPECT_EQ(result.Status, 100197u);
        EXPECT_STREQ(result.ErrorText, "Cannot Get Search Command Output (The process did not end in time)");
        pid_t child = static_cast<pid_t>(atoi(ReadWholeFile(path + ".pid").c_str()));
        ASSERT_GT(child, 0);
        EXPECT_TRUE(HasEnded(child, 5000));
    }
    {
        auto rule = MakeRuleCmdEx();
        tagTRV_HBK_CMDEX_COMMAND record = Command("*", "/nonexistent/tool --flag");
        ASSERT_EQ(rule->AddCommand(&record), 1);
        ASSERT_EQ(rule->AddPattern("x", 10, 0), 1);
        ASSERT_EQ(rule->Init(nullptr, nullptr, nullptr, nullptr), 1);
        TRV_FileTask task;
        ASSERT_TRUE(LoadTask(&task, dir.WriteFile("a.bin", "x")));
        tagTRV_SEARCH_RESULT result;
        EXPECT_EQ(Evaluate(*rule, &task, &result), 0);
        EXPECT_EQ(result.Status, 100113u);
        EXPECT_STREQ(result.ErrorText, "Cannot Execute Search Command (Path or file not found)");
    }
    {
        // An expression past its match limit fails the rule as a setting.
        ReportCapture capture;
        auto rule = MakeRuleCmdEx();
        tagTRV_HBK_CMDEX_COMMAND record = Command("*", "cat");
        ASSERT_EQ(rule->AddCommand(&record), 1);
        ASSERT_EQ(rule->AddPattern("$RGX (a+)+$", 10, 0), 1);
        ASSERT_EQ(rule->Init(nullptr, nullptr, nullptr, nullptr), 1);
        TRV_FileTask task;
        ASSERT_TRUE(LoadTask(&task, dir.WriteFile("aaa.bin", std::string(64, 'a') + "b")));
        tagTRV_SEARCH_RESULT result;
        EXPECT_EQ(Evaluate(*rule, &task, &result), 0);
        EXPECT_EQ(result.Status, 100138u);
        EXPECT_STREQ(result.ErrorText, "Cannot Get Search Command Output (Invalid setting, call or state)");
        EXPECT_TRUE(capture.Contains("TRV_SearchPattern::ProcessDataBufferRegEx: Cannot evaluate regular expression."));
    }
}

TEST(SearchRuleCmdEx, InitMessages)
{
    struct Case {
        std::vector<std::pair<const char*, const char*>> commands;
        const char* pattern;
        const char* message;
    };
    const Case cases[] = {
        {{}, "x", "TRV_SearchRuleCmdEx::Init: No user commands to execute"},
        {{{"*", "cat"}}, nullptr, "TRV_SearchRuleCmdEx::Init: No text patterns to search"},
        {{{"*", "cat"}, {"txt", ""}}, "x", "TRV_SearchRuleCmdEx::Init: One or more user commands are invalid"},
        {{{"*", "sh -c 'open"}}, "x", "TRV_SearchRuleCmdEx::Init: One or more user commands are invalid"},
        {{{"  ", "cat"}}, "x", "TRV_SearchRuleCmdEx::Init: One or more file extensions are invalid"},
        {{{"*", "cat"}}, "$XYZ", "TRV_SearchPatternSet::Init: Cannot init search pattern - 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ReportCapture capture;
        auto rule = MakeRuleCmdEx();
        for (const auto& command : c.commands) {
            tagTRV_HBK_CMDEX_COMMAND record = Command(command.first, command.second);
            ASSERT_EQ(rule->AddCommand(&record), 1);
        }
        if (c.pattern) {
            ASSERT_EQ(rule->AddPattern(c.pattern, 10, 0), 1);
        }
        EXPECT_EQ(rule->Init(nullptr, nullptr, nullptr, nullptr), 0);
        EXPECT_TRUE(capture.Contains(c.message));
    }
    // A nested set alone is enough to search with.
    auto rule = MakeRuleCmdEx();
    tagTRV_HBK_CMDEX_COMMAND record = Command("*", "cat");
    ASSERT_EQ(rule->AddCommand(&record), 1);
    ASSERT_EQ(rule->GetPatterns()->AddSet("Empty", nullptr), 1);
    EXPECT_EQ(rule->Init(nullptr, nullptr, nullptr, nullptr), 1);
}

TEST(SearchRuleCmdEx, CommandRecords)
{
    auto rule = MakeRuleCmdEx();
    tagTRV_HBK_CMDEX_COMMAND first = Command("doc pdf", "antiword");
    tagTRV_HBK_CMDEX_COMMAND second = Command("*", "strings", 12);
    uint32_t id = 99;
    ASSERT_EQ(rule->AddCommand(&first, &id), 1);
    EXPECT_EQ(id, 0u);
    ASSERT_EQ(rule->AddCommand(&second, &id), 1);
    EXPECT_EQ(id, 1u);
    tagTRV_HBK_CMDEX_COMMAND* stored = nullptr;
    ASSERT_EQ(rule->GetCommands()->GetItem(0u, &stored), 1);
    EXPECT_STREQ(stored->Extensions, "DOC PDF");
    EXPECT_EQ(stored->Id, 0u);
    EXPECT_EQ(rule->DeleteCommand(0), 1);
    EXPECT_EQ(rule->DeleteCommand(0), 0);
    EXPECT_EQ(rule->GetCommandCount(), 1u);
    ASSERT_EQ(rule->AddCommand(&first, &id), 1);
    EXPECT_EQ(id, 2u);
    EXPECT_EQ(rule->DeleteAllCommands(), 1);
    EXPECT_EQ(rule->GetCommandCount(), 0u);
    ASSERT_EQ(rule->AddPattern("x", 10, 0), 1);
    EXPECT_EQ(rule->ClearAll(), 1);
    EXPECT_EQ(rule->GetPatterns()->GetPatternCount(), 0u);
    ASSERT_EQ(rule->AddCommand(&first, &id), 1);
    EXPECT_EQ(id, 0u);
}

namespace {

std::unique_ptr<TRV_SearchRuleCmdEx> FilledRule()
{
    auto rule = MakeRuleCmdEx();
    rule->SetMatchingRuleNameMode(2);
    tagTRV_HBK_CMDEX_COMMAND first = Command("DOC PDF", "pdftotext - -", 45);
    tagTRV_HBK_CMDEX_COMMAND second = Command("*", "strings -n 'a b'");
    rule->AddCommand(&first);
    rule->AddCommand(&second);
    TRV_SearchPatternSet* nested = nullptr;
    rule->GetPatterns()->AddSet("Money", &nested);
    nested->SetLogic(1);
    nested->AddPattern("$CSV total,due", 10, 1);
    rule->AddPattern("secret", 11, 0);
    return rule;
}

void ExpectSameContent(const TRV_SearchRuleCmdEx& a, const TRV_SearchRuleCmdEx& b)
{
    EXPECT_EQ(a.GetMatchingRuleNameMode(), b.GetMatchingRuleNameMode());
    EXPECT_EQ(a.GetCommandCount(), b.GetCommandCount());
    EXPECT_EQ(ExportLinesRuleCmdEx(a), ExportLinesRuleCmdEx(b));
}

}  // namespace

TEST(SearchRuleCmdEx, XmlForm)
{
    auto rule = FilledRule();
    const std::vector<std::string> expected = {
        "<cmdex>",
        "  <mrnm>2</mrnm>",
        "  <commands>",
        "    <command extensions='DOC PDF' timeout='45'>pdftotext - -</command>",
        "    <command extensions='*' timeout='0'>strings -n &apos;a b&apos;</command>",
        "  </commands>",
        "  <set name='RootPatternSet' logic='0'>",
        "    <sets>",
        "      <set name='Money' logic='1'>",
        "        <sets>",
        "        </sets>",
        "        <patterns>",
        "          <pattern name='' operator='10' mode='1'>$CSV total,due</pattern>",
        "        </patterns>",
        "      </set>",
        "    </sets>",
        "    <patterns>",
        "      <pattern name='' operator='11' mode='0'>secret</pattern>",
        "    </patterns>",
        "  </set>",
        "</cmdex>",
    };
    const std::vector<std::string> lines = ExportLinesRuleCmdEx(*rule);
    EXPECT_EQ(lines, expected);
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    auto imported = MakeRuleCmdEx();
    ASSERT_EQ(ImportDoc(imported.get(), text), 1);
    ExpectSameContent(*rule, *imported);

    // Defaults of a command element.
    auto defaults = MakeRuleCmdEx();
    ASSERT_EQ(ImportDoc(defaults.get(), "<cmdex><commands><command>cat</command></commands><set name='R'/></cmdex>"), 1);
    tagTRV_HBK_CMDEX_COMMAND* command = nullptr;
    ASSERT_EQ(defaults->GetCommands()->GetHeadItem(&command), 1);
    EXPECT_STREQ(command->Extensions, "*");
    EXPECT_EQ(command->Timeout, 0u);
    EXPECT_EQ(defaults->GetMatchingRuleNameMode(), 0u);

    struct Bad {
        const char* xml;
        const char* message;
    };
    const Bad bad[] = {
        {"<cmdex><set name='R'/></cmdex>", "TRV_SearchRuleCmdEx::Deserialize: cannot get command list XML element"},
        {"<cmdex><commands/></cmdex>", "TRV_SearchRuleCmdEx::Deserialize: cannot get pattern list XML element"},
        {"<cmdex><commands/><set/></cmdex>", "TRV_SearchPatternSet::ImportXml: cannot get pattern set name"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.xml);
        ReportCapture capture;
        auto target = FilledRule();
        EXPECT_EQ(ImportDoc(target.get(), b.xml), 0);
        EXPECT_TRUE(capture.Contains(b.message));
    }
}

TEST(SearchRuleCmdEx, ConfigurationFormAndCopies)
{
    auto rule = FilledRule();
    TRV_ConfigObj object("Rule", nullptr);
    ASSERT_EQ(rule->Serialize(&object), 1);
    EXPECT_STREQ(object.GetField("MatchingRuleNameMode"), "2");
    TRV_ConfigObj* commands = object.GetConfigObj("Commands");
    ASSERT_NE(commands, nullptr);
    TRV_ConfigObj* first = commands->GetConfigObj("0");
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetField("ExtList"), "DOC PDF");
    EXPECT_STREQ(first->GetField("Command"), "pdftotext - -");
    EXPECT_STREQ(first->GetField("Timeout"), "45");
    ASSERT_NE(object.GetConfigObj("Patterns"), nullptr);
    EXPECT_STREQ(object.GetConfigObj("Patterns")->GetField("Name"), "RootPatternSet");

    auto read = MakeRuleCmdEx();
    tagTRV_HBK_CMDEX_COMMAND stale = Command("x", "stale");
    read->AddCommand(&stale);
    ASSERT_EQ(read->Deserialize(&object), 1);
    ExpectSameContent(*rule, *read);

    // The older form: one text field per command, named by its extensions.
    TRV_ConfigObj older("Rule", nullptr);
    older.AddField("Name", "CMDEX", 1);
    older.AddField("RuleType", 26u, 1);
    TRV_ConfigObj* list = older.AddConfigObj("Commands");
    list->AddField("doc pdf", "antiword", 1);
    list->AddField("*", "strings", 1);
    auto old = MakeRuleCmdEx();
    ASSERT_EQ(old->Deserialize(&older), 1);
    ASSERT_EQ(old->GetCommandCount(), 2u);
    tagTRV_HBK_CMDEX_COMMAND* command = nullptr;
    ASSERT_EQ(old->GetCommands()->GetItem(0u, &command), 1);
    EXPECT_STREQ(command->Extensions, "DOC PDF");
    EXPECT_STREQ(command->CommandLine, "antiword");
    EXPECT_EQ(command->Timeout, 0u);
    ASSERT_EQ(old->GetCommands()->GetItem(1u, &command), 1);
    EXPECT_STREQ(command->Extensions, "*");
    // An empty "Commands" object is no command at all.
    TRV_ConfigObj none("Rule", nullptr);
    none.AddConfigObj("Commands");
    ASSERT_EQ(old->Deserialize(&none), 1);
    EXPECT_EQ(old->GetCommandCount(), 0u);

    // Copies own their records and patterns.
    TRV_SearchRuleCmdEx copied(*rule);
    ASSERT_EQ(copied.IsObjectValid(), 1u);
    ExpectSameContent(*rule, copied);
    TRV_SearchRuleCmdEx assigned;
    assigned = *rule;
    ExpectSameContent(*rule, assigned);
    rule->DeleteAllCommands();
    rule->GetPatterns()->ClearAll();
    EXPECT_EQ(copied.GetCommandCount(), 2u);
    EXPECT_EQ(assigned.GetPatterns()->GetSetCount(), 1u);

    auto source = FilledRule();
    auto target = MakeRuleCmdEx();
    ASSERT_EQ(target->SetContent(source.get()), 1);
    ExpectSameContent(*source, *target);
    std::unique_ptr<TRV_SearchRuleCmdEx> clone(source->Clone());
    ASSERT_NE(clone, nullptr);
    ExpectSameContent(*source, *clone);
}
