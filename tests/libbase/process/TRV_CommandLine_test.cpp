/*
 * Checks the splitting of a command line into words by quoting rules close to those of a shell,
 * but without any expansion, and the joining of words into such a line. The tests compare whole
 * word lists, the reason given for an unfinished line, and the round trip through both functions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "process/TRV_CommandLine.h"

using Words = std::vector<std::string>;

TEST(CommandLine, SplitsWithoutExpanding)
{
    struct Case {
        const char* line;
        Words words;
    };
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"file -b", {"file", "-b"}},
        {"  grep  -c\tfoo \n", {"grep", "-c", "foo"}},
        {"echo 'a b'  \"c d\"", {"echo", "a b", "c d"}},
        {"a\"b\"'c'd", {"abcd"}},
        {"x '' \"\"", {"x", "", ""}},
        {"'it''s'", {"its"}},
        {"\"say \\\"hi\\\" \\\\ \\$HOME \\n\"", {"say \"hi\" \\ $HOME \\n"}},
        {"a\\ b c\\'d", {"a b", "c'd"}},
        {"one\\\ntwo", {"onetwo"}},
        {"\"a\\\nb\"", {"ab"}},
        // Nothing a shell would do happens here.
        {"echo $HOME ~ *.txt $(id) `id` a;b c|d e&f >out", {"echo", "$HOME", "~", "*.txt", "$(id)", "`id`", "a;b",
                                                           "c|d", "e&f", ">out"}},
        {"'$(rm -rf /)'", {"$(rm -rf /)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The stale word shows that a split replaces what the list held; a refused line empties it
        // too.
        Words words{"stale"};
        EXPECT_EQ(TRV_SplitCommandLine(c.line, &words), 1);
        EXPECT_EQ(words, c.words);
    }
    Words words{"stale"};
    EXPECT_EQ(TRV_SplitCommandLine(nullptr, &words), 1);
    EXPECT_TRUE(words.empty());
}

TEST(CommandLine, RefusesUnfinishedQuotes)
{
    struct Case {
        const char* line;
        const char* reason;
    };
    // A quote is reported where it was opened: after "echo " that is offset 5, also when an
    // escaped quote follows. The lone backslash after "echo abc" is at offset 8.
    const Case cases[] = {
        {"echo 'abc", "unterminated single quote at offset 5"},
        {"echo \"abc", "unterminated double quote at offset 5"},
        {"echo \"a\\\"", "unterminated double quote at offset 5"},
        {"echo abc\\", "backslash at the end at offset 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Words words{"stale"};
        char reason[100];
        EXPECT_EQ(TRV_SplitCommandLine(c.line, &words, reason, sizeof(reason)), 0);
        EXPECT_STREQ(reason, c.reason);
        EXPECT_TRUE(words.empty());
    }
}

TEST(CommandLine, JoinReadsBackTheSameWords)
{
    const Words samples[] = {
        {"file", "-b", "/data/a.txt"},
        {"printf", "%s\\n", "it's", "a b", "", "$(id)", "x;y", "line\nbreak", "\"q\""},
    };
    for (const Words& words : samples) {
        std::string line = TRV_JoinCommandLine(words);
        Words back;
        ASSERT_EQ(TRV_SplitCommandLine(line.c_str(), &back), 1) << line;
        EXPECT_EQ(back, words) << line;
    }
    EXPECT_EQ(TRV_JoinCommandLine({"file", "-b", "/a/b.txt"}), "file -b /a/b.txt");
    // A single quote cannot stand inside single quotes, so the word is closed, an escaped quote
    // added and the rest opened again.
    EXPECT_EQ(TRV_JoinCommandLine({"echo", "it's"}), "echo 'it'\\''s'");
}
