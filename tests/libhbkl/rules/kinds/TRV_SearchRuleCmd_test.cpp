/*
 * Exercises a search rule that runs a command with the scanned file as its last argument and looks
 * for a text in what the command prints. Most tests get their rule from MakeRuleCmd, which creates
 * it through the factory, fills it in and normally calls Init before Evaluate or DoProcess uses
 * it. Results come back in a tagTRV_SEARCH_RESULT, where State 1 is a match and 2 is none, while a
 * return of 0 means the command could not be run to its end. The remaining tests cover messages,
 * XML and configuration objects.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "configobj/TRV_ConfigObj.h"
#include "fs/TRV_FileTask.h"
#include "rules/kinds/TRV_SearchRuleCmd.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "support/ReportCapture.h"
#include "support/RuleKindTestSupport.h"
#include "support/TempDir.h"
#include "threads/TRV_Event.h"

namespace {

// The factory ends with this call while the rule lives on in the returned pointer. Pass init as
// false when a test calls Init itself or needs a rule that Init would refuse. The Init check is an
// EXPECT, so a refused rule is reported but still returned.
std::unique_ptr<TRV_SearchRuleCmd> MakeRuleCmd(const char* command, const char* output, uint32_t op = 10,
                                            bool init = true)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    std::unique_ptr<TRV_SearchRuleCmd> rule(static_cast<TRV_SearchRuleCmd*>(factory.CreateRule("CMD")));
    if (rule) {
        rule->SetCommand(command);
        rule->SetOutputText(output);
        rule->SetOperator(op);
        if (init) {
            EXPECT_EQ(rule->Init(nullptr, nullptr, nullptr, nullptr), 1);
        }
    }
    return rule;
}

// 1 once the process has ended, waiting at most the time.
bool CommandHasEnded(pid_t pid, int milliseconds)
{
    // A pidfd turns readable when its process terminates, so poll can wait for the end with a time
    // limit. waitpid would work on the caller's own children only and would take their exit
    // status.
    int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    // ESRCH means there is no such process any more, so it has ended. Other failures count as not
    // ended, which makes the caller's check fail instead of passing by accident.
    if (fd < 0)
        return errno == ESRCH;
    pollfd pfd = {fd, POLLIN, 0};
    int ready = poll(&pfd, 1, milliseconds);
    close(fd);
    // poll returns 0 on timeout and -1 on error, and both read as not ended.
    return ready == 1;
}

}  // namespace

TEST(SearchRuleCmd, CreatedByTheFactory)
{
    // Type number 25 and the name "CMD" stand for the same rule kind. A new rule starts with
    // operator 10 (contains) and ten characters of context on both sides, and its command and text
    // are empty strings, not null.
    TRV_SearchRuleFactory factory(nullptr, 1);
    std::unique_ptr<TRV_SearchRule> rule(factory.CreateRule(25u));
    ASSERT_NE(rule, nullptr);
    EXPECT_STREQ(rule->GetRuleName(), "CMD");
    auto* cmd = static_cast<TRV_SearchRuleCmd*>(rule.get());
    EXPECT_EQ(cmd->GetOperator(), 10u);
    EXPECT_EQ(cmd->GetContextBefore(), 10u);
    EXPECT_EQ(cmd->GetContextAfter(), 10u);
    EXPECT_STREQ(cmd->GetCommand(), "");
    EXPECT_STREQ(cmd->GetOutputText(), "");
}

TEST(SearchRuleCmd, SearchesTheCommandOutput)
{
    TempDir dir;
    struct Case {
        std::string content;
        const char* command;
        const char* text;
        uint32_t op;
        // Bit 0x08 asks for RuleName and 0x10 for MatchData; rows with just one of them expect the
        // other string to stay empty.
        uint32_t flags;
        uint32_t state;
        const char* ruleName;
        std::string matchData;
    };
    // The needle takes bytes 40957 to 40962, so the boundary at 40960 falls after "nee" and "dle"
    // opens the next chunk. A search that looked at each chunk alone would miss it.
    const std::string big = std::string(40957, 'x') + "needle" + std::string(100, 'y');
    // In the second row the hit is at 16 and ten characters are kept on either side, so the
    // excerpt starts at offset 6 with "6789abcdef". The first row has six characters on each side
    // and shows them all. Tab, 0x7f and 0x01 appear as dots.
    const Case cases[] = {
        {"hello needle world", "cat", "needle", 10, 0x18, 1, "Contains: needle", "Text At Position 6: 'hello needle world'"},
        {"0123456789abcdefneedle0123456789abcdef", "cat", "needle", 10, 0x18, 1, "Contains: needle",
         "Text At Position 16: '6789abcdefneedle0123456789'"},
        {"a\tneedle\x7f\x01z", "cat", "needle", 10, 0x10, 1, "", "Text At Position 2: 'a.needle..z'"},
        {"hello world", "cat", "needle", 10, 0x18, 2, "", ""},
        {"hello world", "cat", "needle", 11, 0x18, 1, "Not Contain: needle", "Text Pattern Not Found"},
        {"hello needle", "cat", "needle", 11, 0x18, 2, "", ""},
        {"hello needle", "cat", "needle", 10, 0x08, 1, "Contains: needle", ""},
        // The command's words are its own; the file is the last argument.
        {"irrelevant", "printf '%s|' 'a b'", "a b|/", 10, 0x18, 1, "Contains: a b|/", ""},
        // Across the 40960-byte chunks of the output, at its absolute position.
        {big, "cat", "needle", 10, 0x10, 1, "", "Text At Position 40957: 'xxxxxxxxxxneedleyyyyyyyyyy'"},
        {big, "cat", "needle", 11, 0x18, 2, "", ""},
        // Only the first hit counts.
        {"needle needle", "cat", "needle", 10, 0x10, 1, "", "Text At Position 0: 'needle needle'"},
        // An operator other than 10 and 11 never matches.
        {"needle", "cat", "needle", 0, 0x18, 2, "", ""},
    };
    int index = 0;
    for (const Case& c : cases) {
        // The trace takes its text here, before index++ below, so a failure names the row by the
        // same number as its file.
        SCOPED_TRACE(index);
        TRV_FileTask task;
        ASSERT_TRUE(LoadTask(&task, dir.WriteFile("file" + std::to_string(index++) + ".txt", c.content)));
        auto rule = MakeRuleCmd(c.command, c.text, c.op);
        tagTRV_SEARCH_RESULT result;
        // A search without a hit is still a completed evaluation: it returns 1 with State 2, and
        // Status is 10 either way.
        ASSERT_EQ(Evaluate(*rule, &task, &result, c.flags), 1) << result.ErrorText;
        EXPECT_EQ(result.State, c.state);
        EXPECT_STREQ(result.RuleName, c.ruleName);
        // Picks out the printf row. printf repeats its format for each argument, so 'a b' and the
        // path give "a b|/...|"; the path varies with the temporary directory, which leaves a
        // fixed prefix to compare.
        if (c.command[0] == 'p') {
            EXPECT_EQ(std::string(result.MatchData).rfind("Text At Position 0: 'a b|/", 0), 0u) << result.MatchData;
        } else {
            EXPECT_EQ(result.MatchData, c.matchData);
        }
        EXPECT_EQ(result.Status, 10u);
    }
}

// No character of a file name can change the command: the name reaches the
// program as one argument, unexpanded.
TEST(SearchRuleCmd, FileNamesReachTheProgramAsOneArgument)
{
    TempDir dir;
    // Run, a substitution would create this file in the working directory.
    const std::string marker = "hbk_pwned_marker";
    // A marker left by an earlier run would make the check at the end fail.
    unlink(marker.c_str());
    const std::string names[] = {
        "quote\" and 'single'.txt",
        "semi;colon; rm -rf x.txt",
        "sub $(touch " + marker + ") `touch " + marker + "`.txt",
        "new\nline.txt",
        "star * and ? and ~.txt",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string path = dir.WriteFile(name, "content");
        TRV_FileTask task;
        ASSERT_TRUE(LoadTask(&task, path));
        // The brackets show that the argument arrived whole: a name split at a blank would make
        // printf repeat its format, giving "<...><...>" and no hit. Unquoted, they would be
        // redirections in a shell; here they must reach printf as plain characters.
        auto rule = MakeRuleCmd("printf <%s>", ("<" + path + ">").c_str());
        tagTRV_SEARCH_RESULT result;
        ASSERT_EQ(Evaluate(*rule, &task, &result), 1) << result.ErrorText;
        EXPECT_EQ(result.State, 1u);
    }
    EXPECT_NE(access(marker.c_str(), F_OK), 0);
}

TEST(SearchRuleCmd, CommandsThatFail)
{
    TempDir dir;
    TRV_FileTask task;
    ASSERT_TRUE(LoadTask(&task, dir.WriteFile("a.txt", "x")));
    tagTRV_SEARCH_RESULT result;
    {
        // Operator 11 matches when the text is absent, so it would match here if a command that
        // never ran counted as one with empty output. The rule has to return 0 and leave State at
        // 2 instead.
        auto rule = MakeRuleCmd("/nonexistent/program -x", "x", 11);
        EXPECT_EQ(Evaluate(*rule, &task, &result), 0);
        EXPECT_EQ(result.Status, 100113u);
        EXPECT_STREQ(result.ErrorText, "Cannot Execute Search Command (Path or file not found)");
        EXPECT_EQ(result.State, 2u);
    }
    {
        // A command that hangs is stopped by the abort event and killed
        // with its group. The file is a FIFO: the child writes its process
        // id there once it runs, and the test then signals the event.
        const std::string fifo = dir / "fifo";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        TRV_FileTask pipeTask;
        ASSERT_TRUE(LoadTask(&pipeTask, fifo));
        // The path is appended after the script, where sh -c takes it as $0. exec puts sleep in
        // place of the shell under the same process id, so the id written by echo remains the one
        // to check.
        auto rule = MakeRuleCmd("sh -c 'echo $$ > \"$0\"; exec sleep 60'", "never", 11);
        TRV_Event abort(1, 0);
        pid_t child = 0;
        std::thread watcher([&] {
            // Opening the FIFO blocks until the child opens its end for writing, so the watcher
            // needs no polling or delay.
            std::ifstream in(fifo);
            in >> child;
            abort.Set();
        });
        // Ended by the stop (the text), not by the command's own end a
        // minute later.
        result = NewResult();
        EXPECT_EQ(rule->DoProcess(&pipeTask, &abort, 0x18, &result), 0);
        // The watcher thread writes child, so the join has to come before it is read below.
        watcher.join();
        EXPECT_EQ(result.Status, 100120u);
        EXPECT_STREQ(result.ErrorText, "Cannot Get Search Command Output (Operation stopped)");
        ASSERT_GT(child, 0);
        // Five seconds is far below the 60 of the sleep, so an end within that time comes from the
        // kill.
        EXPECT_TRUE(CommandHasEnded(child, 5000));
    }
}

TEST(SearchRuleCmd, InitAndDescriptionMessages)
{
    struct Case {
        const char* command;
        const char* text;
        const char* initMessage;
        // Null where the description is not checked: those commands are not empty, and Init
        // refuses them when it splits them into words.
        const char* descriptionMessage;
    };
    // Messages quote the command as given. In "sh -c 'x" the open quote is the seventh character,
    // hence offset 6, and the three blanks of the last command sit between the dash and "(no
    // program)".
    const Case cases[] = {
        {"", "x", "TRV_SearchRuleCmd::Init: invalid command", "TRV_SearchRuleCmd::BuildDescription: invalid command"},
        {"cat", "", "TRV_SearchRuleCmd::Init: invalid command output",
         "TRV_SearchRuleCmd::BuildDescription: invalid command output"},
        {"sh -c 'x", "x", "TRV_SearchRuleCmd::Init: invalid command - sh -c 'x (unterminated single quote at offset 6)",
         nullptr},
        {"   ", "x", "TRV_SearchRuleCmd::Init: invalid command -     (no program)", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ReportCapture capture;
        auto rule = MakeRuleCmd(c.command, c.text, 10, false);
        EXPECT_EQ(rule->Init(nullptr, nullptr, nullptr, nullptr), 0);
        EXPECT_TRUE(capture.Contains(c.initMessage));
        char description[TRV_SEARCH_TEXT_SIZE];
        if (c.descriptionMessage) {
            EXPECT_EQ(rule->BuildDescription(description, sizeof(description)), 0);
            EXPECT_TRUE(capture.Contains(c.descriptionMessage));
        }
    }
    auto rule = MakeRuleCmd("file -b", "ASCII text");
    EXPECT_EQ(rule->GetOutputTextLength(), 10u);
    EXPECT_EQ(rule->GetCommandWords(), (std::vector<std::string>{"file", "-b"}));
    char description[TRV_SEARCH_TEXT_SIZE];
    ASSERT_EQ(rule->BuildDescription(description, sizeof(description)), 1);
    EXPECT_STREQ(description, "Contains: ASCII text");
    // The rule asks for no file information, so the caller's flags stay at 0.
    uint32_t flags = 0;
    rule->GetFileInfoFlags(&flags);
    EXPECT_EQ(flags, 0u);
}

TEST(SearchRuleCmd, XmlAndConfigurationForms)
{
    struct Case {
        const char* command;
        const char* text;
        uint32_t op;
        const char* xml;
    };
    // CS is operator 10 and NC is 11. Apostrophes are escaped in the attribute and in the element
    // value alike.
    const Case cases[] = {
        {"file -b", "PDF document", 10, "<cmd op='CS' output='PDF document'>file -b</cmd>"},
        {"grep -c 'a b'", "it's <0>", 11, "<cmd op='NC' output='it&apos;s &lt;0&gt;'>grep -c &apos;a b&apos;</cmd>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        auto rule = MakeRuleCmd(c.command, c.text, c.op, false);
        EXPECT_EQ(ExportLine(*rule), c.xml);
        // What the rule writes it reads back, output text included.
        auto imported = MakeRuleCmd("old", "old", 11, false);
        ASSERT_EQ(ImportXml(imported.get(), c.xml), 1);
        EXPECT_STREQ(imported->GetCommand(), c.command);
        EXPECT_STREQ(imported->GetOutputText(), c.text);
        EXPECT_EQ(imported->GetOperator(), c.op);
        // Init splits the command into words, so this also shows that the quotes around 'a b'
        // survived the import.
        EXPECT_EQ(imported->Init(nullptr, nullptr, nullptr, nullptr), 1);

        auto copy = MakeRuleCmd("old", "old", 11, false);
        ASSERT_EQ(CopyThroughConfig(*rule, copy.get()), 1);
        EXPECT_STREQ(copy->GetCommand(), c.command);
        EXPECT_STREQ(copy->GetOutputText(), c.text);
        EXPECT_EQ(copy->GetOperator(), c.op);
    }
    TRV_ConfigObj object("Rule", nullptr);
    ASSERT_EQ(MakeRuleCmd("cat", "x", 11, false)->Serialize(&object), 1);
    // The searched text is stored under "Pattern", and the operator and rule type are read back as
    // decimal strings.
    EXPECT_STREQ(object.GetField("Command"), "cat");
    EXPECT_STREQ(object.GetField("Pattern"), "x");
    EXPECT_STREQ(object.GetField("Op"), "11");
    EXPECT_STREQ(object.GetField("Name"), "CMD");
    EXPECT_STREQ(object.GetField("RuleType"), "25");

    struct Import {
        const char* xml;
        const char* output;
        uint32_t op;
    };
    // The rule starts with operator 11 and the text "old", so the 10 in rows with a missing or
    // empty op, and the empty text in the third row, are values the import sets and not leftovers.
    // With both attributes present, output wins over pattern.
    const Import imports[] = {
        // Rule XML of older exports holds the text under "pattern".
        {"<cmd op='CS' pattern='older'>cat</cmd>", "older", 10},
        {"<cmd output='new' pattern='older'>cat</cmd>", "new", 10},
        {"<cmd op=''>cat</cmd>", "", 10},
        {"<cmd op='NC' output='z'>cat</cmd>", "z", 11},
    };
    for (const Import& i : imports) {
        SCOPED_TRACE(i.xml);
        auto rule = MakeRuleCmd("old", "old", 11, false);
        ASSERT_EQ(ImportXml(rule.get(), i.xml), 1);
        EXPECT_STREQ(rule->GetOutputText(), i.output);
        EXPECT_EQ(rule->GetOperator(), i.op);
    }

    ReportCapture capture;
    auto rule = MakeRuleCmd("old", "old", 10, false);
    // The id becomes part of the message for the missing value, so it is set before the import.
    rule->SetRuleId(3);
    EXPECT_EQ(ImportXml(rule.get(), "<cmd op='CS' output='x'></cmd>"), 0);
    EXPECT_TRUE(capture.Contains("Rule 3: rule value is missing."));
    EXPECT_EQ(ImportXml(rule.get(), "<cmd op='EQ' output='x'>cat</cmd>"), 0);
    EXPECT_TRUE(capture.Contains("Unsupported operator type - EQ"));
    // An incomplete rule exports as an empty string and reports the reason. It is made without
    // Init, which would refuse it first.
    EXPECT_EQ(ExportLine(*MakeRuleCmd("", "x", 10, false)), "");
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleCmd::BuildDescription: invalid command"));
    EXPECT_EQ(ExportLine(*MakeRuleCmd("cat", "", 10, false)), "");
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleCmd::BuildDescription: invalid pattern"));
}
