/*
 * Checks a search that runs over one block of a larger text: where a match starts and ends, what a
 * block's end or a start offset does to it, and how errors differ from finding nothing. Positions
 * count from the start of the subject, not from the search offset.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TRV_RegexSearch.h"

namespace {

struct Found {
    int Result;
    size_t Start;
    size_t End;
};

Found Search(const TRV_RegexSearch& regex, const std::string& subject, size_t from, uint32_t options)
{
    // Neither 999 is a position in these subjects, so the table can show that a search without a
    // match leaves both outputs as they were.
    Found found{0, 999, 999};
    int errorCode = 0;
    found.Result = regex.Find(subject.data(), subject.size(), from, options, &found.Start, &found.End, &errorCode);
    return found;
}

}  // namespace

TEST(RegexSearch, PositionsPartialsAndAnchors)
{
    struct Case {
        const char* expression;
        std::string subject;
        size_t from;
        uint32_t options;
        int result;
        size_t start;
        size_t end;
    };
    // In the second case the search starts at 6, inside the first number; 55-1234 is too short to
    // match, so the next number at 17 to 25 is found. A partial match ends where the block ends,
    // here at 11.
    const Case cases[] = {
        {"[0-9]{3}-[0-9]{4}", "call 555-1234 now", 0, 0, TRV_REGEX_MATCH, 5, 13},
        {"[0-9]{3}-[0-9]{4}", "call 555-1234 or 555-9876", 6, 0, TRV_REGEX_MATCH, 17, 25},
        {"[0-9]{3}-[0-9]{4}", "no number", 0, 0, TRV_REGEX_NO_MATCH, 999, 999},
        // The end of the block cuts a number off.
        {"[0-9]{3}-[0-9]{4}", "call 555-12", 0, TRV_REGEX_PARTIAL_END, TRV_REGEX_PARTIAL, 5, 11},
        {"[0-9]{3}-[0-9]{4}", "call 555-12", 0, 0, TRV_REGEX_NO_MATCH, 999, 999},
        // A complete match wins over a partial one.
        {"abc|x", "ab x ab", 0, TRV_REGEX_PARTIAL_END, TRV_REGEX_MATCH, 3, 4},
        {"^head", "head of data", 0, 0, TRV_REGEX_MATCH, 0, 4},
        {"^head", "head of a later block", 0, TRV_REGEX_NOT_BOL, TRV_REGEX_NO_MATCH, 999, 999},
        // Bytes before the start offset still serve a lookbehind.
        {"(?<=x)y", "xy", 1, 0, TRV_REGEX_MATCH, 1, 2},
        {"Case", "case", 0, 0, TRV_REGEX_NO_MATCH, 999, 999},
        {"b", "abc", 4, 0, TRV_REGEX_NO_MATCH, 999, 999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expression) + " on " + c.subject);
        TRV_RegexSearch regex;
        ASSERT_EQ(regex.Compile(c.expression, strlen(c.expression)), 1);
        Found found = Search(regex, c.subject, c.from, c.options);
        EXPECT_EQ(found.Result, c.result);
        EXPECT_EQ(found.Start, c.start);
        EXPECT_EQ(found.End, c.end);
    }
    TRV_RegexSearch lookbehind;
    ASSERT_EQ(lookbehind.Compile("(?<=abc)d", 9), 1);
    // The expression looks back over abc, three characters, which a caller needs to keep in front
    // of a start offset.
    EXPECT_EQ(lookbehind.GetMaxLookbehind(), 3u);
}

TEST(RegexSearch, ErrorsAndLimits)
{
    TRV_RegexSearch regex;
    char error[200];
    EXPECT_EQ(regex.Compile("a(b", 3, error, sizeof(error)), 0);
    // Offset 3 is the end of the expression, where the missing parenthesis is noticed.
    EXPECT_NE(strstr(error, "at offset 3"), nullptr) << error;
    EXPECT_EQ(regex.IsCompiled(), 0);
    size_t start = 0;
    int code = 0;
    EXPECT_EQ(regex.Find("x", 1, 0, 0, &start, nullptr, &code), TRV_REGEX_ERROR);
    EXPECT_NE(code, 0);

    // A pathological expression hits the match limit: an error, not a
    // no-match.
    ASSERT_EQ(regex.Compile("(a+)+$", 6, error, sizeof(error)), 1);
    regex.SetLimits(1000, 1000);
    // The final b makes the end anchor fail, and 40 letters can be split into groups in 2^39 ways,
    // far beyond a limit of 1000.
    std::string subject(40, 'a');
    subject += "b";
    EXPECT_EQ(regex.Find(subject.data(), subject.size(), 0, 0, &start, nullptr, &code), TRV_REGEX_ERROR);
    EXPECT_NE(code, 0);
}
