/*
 * Checks a yes-or-no match on a compiled expression: an object can be compiled again, a failed
 * compile leaves it without an expression, a runaway match ends as an error, and many threads may
 * match on one object at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "TRV_Regex.h"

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
    // Twelve groups and the whole match make 13 offset pairs.
    EXPECT_EQ(regex.Match("abcdefghijkl"), TRV_REGEX_MATCH);
    // A subject with zero bytes is matched by its length.
    ASSERT_EQ(regex.Compile("b$"), 1);
    // Taken as a zero-ended string the subject would be just a, and b$ would not match.
    EXPECT_EQ(regex.Match("a\0b", 3), TRV_REGEX_MATCH);
}

TEST(Regex, InvalidExpressionGivesMessageAndNoExpression)
{
    TRV_Regex regex;
    // A working expression comes first, so that the failed compile below is shown to drop it, not
    // keep it.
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
    // No limit is set here, so the one the object starts with has to stop the search.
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
    // Each thread counts in its own element and the vector is never resized while they run, so no
    // lock is needed; the counts are read after the joins.
    std::vector<int> mismatches(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20000; ++i) {
                std::string name = "file_" + std::to_string(i) + ".dat";
                // The expression wants an even last digit: file_12.dat matches, file_13.dat does
                // not.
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
