#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "text/TRV_Regex.h"

TEST(Regex, CompilesOnceAndMatchesCaseSensitively)
{
    TRV_Regex regex;
    ASSERT_EQ(regex.IsObjectValid(), 1u);
    EXPECT_EQ(regex.IsCompiled(), 0);
    ASSERT_EQ(regex.Compile("^read(me)?\\.(txt|md)$"), 1);
    EXPECT_EQ(regex.Match("readme.txt"), TRV_REGEX_MATCH);
    EXPECT_EQ(regex.Match("read.md"), TRV_REGEX_MATCH);
    EXPECT_EQ(regex.Match("README.TXT"), TRV_REGEX_NO_MATCH);
    EXPECT_EQ(regex.Match("xreadme.txt"), TRV_REGEX_NO_MATCH);
    // More groups than the kept offset pairs is still a match.
    ASSERT_EQ(regex.Compile("(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)"), 1);
    EXPECT_EQ(regex.Match("abcdefghijkl"), TRV_REGEX_MATCH);
    // A subject with zero bytes is matched by its length.
    ASSERT_EQ(regex.Compile("b$"), 1);
    EXPECT_EQ(regex.Match("a\0b", 3), TRV_REGEX_MATCH);
}

TEST(Regex, InvalidExpressionGivesMessageAndNoExpression)
{
    TRV_Regex regex;
    ASSERT_EQ(regex.Compile("ok"), 1);
    char error[256];
    EXPECT_EQ(regex.Compile("(unclosed", error, sizeof(error)), 0);
    EXPECT_NE(std::string(error).find("at offset 9"), std::string::npos) << error;
    EXPECT_EQ(regex.IsCompiled(), 0);
    int code = 0;
    EXPECT_EQ(regex.Match("ok", &code), TRV_REGEX_ERROR);
    EXPECT_EQ(regex.Compile(nullptr, error, sizeof(error)), 0);
}

TEST(Regex, MatchLimitStopsCatastrophicBacktracking)
{
    TRV_Regex regex;
    ASSERT_EQ(regex.Compile("^(a+)+$"), 1);
    std::string subject(40, 'a');
    subject += '!';
    int code = 0;
    EXPECT_EQ(regex.Match(subject.c_str(), &code), TRV_REGEX_ERROR);
    EXPECT_NE(code, 0);
    char message[256];
    TRV_Regex::GetErrorMessage(code, message, sizeof(message));
    EXPECT_NE(std::string(message).find("limit"), std::string::npos) << message;
    // An ordinary subject is unaffected.
    EXPECT_EQ(regex.Match("aaaa"), TRV_REGEX_MATCH);
}

TEST(Regex, ManyThreadsShareOneExpression)
{
    TRV_Regex regex;
    ASSERT_EQ(regex.Compile("^file_[0-9]*[02468]\\.dat$"), 1);
    std::vector<std::thread> threads;
    std::vector<int> mismatches(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20000; ++i) {
                std::string name = "file_" + std::to_string(i) + ".dat";
                int expected = (i % 2 == 0) ? TRV_REGEX_MATCH : TRV_REGEX_NO_MATCH;
                if (regex.Match(name.c_str()) != expected)
                    ++mismatches[t];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(mismatches[t], 0) << t;
}

namespace {

struct Found {
    int Result;
    size_t Start;
    size_t End;
};

Found Search(const TRV_Regex& regex, const std::string& subject, size_t from, uint32_t options)
{
    Found found{0, 999, 999};
    int errorCode = 0;
    found.Result = regex.Find(subject.data(), subject.size(), from, options, &found.Start, &found.End, &errorCode);
    return found;
}

}  // namespace

TEST(Regex, FindGivesPositionsPartialsAndAnchors)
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
        TRV_Regex regex;
        ASSERT_EQ(regex.Compile(c.expression, strlen(c.expression)), 1);
        Found found = Search(regex, c.subject, c.from, c.options);
        EXPECT_EQ(found.Result, c.result);
        EXPECT_EQ(found.Start, c.start);
        EXPECT_EQ(found.End, c.end);
    }
    TRV_Regex lookbehind;
    ASSERT_EQ(lookbehind.Compile("(?<=abc)d", 9), 1);
    EXPECT_EQ(lookbehind.GetMaxLookbehind(), 3u);
}

TEST(Regex, FindErrorsAndLimits)
{
    TRV_Regex regex;
    char error[200];
    EXPECT_EQ(regex.Compile("a(b", 3, error, sizeof(error)), 0);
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
    std::string subject(40, 'a');
    subject += "b";
    EXPECT_EQ(regex.Find(subject.data(), subject.size(), 0, 0, &start, nullptr, &code), TRV_REGEX_ERROR);
    EXPECT_NE(code, 0);
}
