/*
 * Exercises the regex wrapper over PCRE2: compiling, whole answers from Match, positions from
 * Find, limits, and use from several threads. Two shortcuts stand in front of PCRE2, a byte search
 * for plain text and a search for text that a match must contain. Their tests compile the same
 * expression twice, once in a form that turns the shortcut off, and compare the two answers. An
 * expression must be compiled before it is used; without one, Match and Find give an error, not a
 * no-match.
 */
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
    // A good expression is compiled first to show that a failed Compile drops it: afterwards "ok"
    // gives an error where the old expression would have matched.
    ASSERT_EQ(regex.Compile("ok"), 1);
    char error[256];
    EXPECT_EQ(regex.Compile("(unclosed", error, sizeof(error)), 0);
    // The missing parenthesis is noticed only at the end of the text, and "(unclosed" has 9
    // characters.
    EXPECT_NE(std::string(error).find("at offset 9"), std::string::npos) << error;
    EXPECT_EQ(regex.IsCompiled(), 0);
    int code = 0;
    EXPECT_EQ(regex.Match("ok", &code), TRV_REGEX_ERROR);
    EXPECT_EQ(regex.Compile(nullptr, error, sizeof(error)), 0);
}

TEST(Regex, MatchLimitStopsCatastrophicBacktracking)
{
    TRV_Regex regex;
    // The inner and the outer + can share out 40 letters in 2^39 ways, and the final '!' makes
    // each of them fail. The match limit ends this with an error, which a caller must not take for
    // a no-match.
    ASSERT_EQ(regex.Compile("^(a+)+$"), 1);
    std::string subject(40, 'a');
    subject += '!';
    int code = 0;
    EXPECT_EQ(regex.Match(subject.c_str(), &code), TRV_REGEX_ERROR);
    EXPECT_NE(code, 0);
    char message[256];
    // The call needs no object: the code that Match handed out is enough to get the text.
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
    // Each thread counts in its own element, so no lock is needed, and the counts are read only
    // after the joins.
    std::vector<int> mismatches(8, 0);
    for (int t = 0; t < 8; ++t) {
        // t is captured by value because the loop changes it while the thread runs; i decides the
        // expected answer, since the expression asks for an even last digit.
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

// The range is half open: End is the offset after the last byte matched.
struct Found {
    int Result;
    size_t Start;
    size_t End;
};

Found Search(const TRV_Regex& regex, const std::string& subject, size_t from, uint32_t options)
{
    // 999 lies outside the subjects of the table below, so a case that expects 999 checks that
    // Find left the positions alone when nothing matched.
    Found found{0, 999, 999};
    int errorCode = 0;
    found.Result = regex.Find(subject.data(), subject.size(), from, options, &found.Start, &found.End, &errorCode);
    return found;
}

}  // namespace

TEST(Regex, FindGivesPositionsPartialsAndAnchors)
{
    // Positions count from the start of the subject, not from the start offset. In the second case
    // the search begins at 6, inside the first number, where only "55-1234" is left, so the number
    // at 17 to 25 is found. A start offset past the end, 4 in "abc", is a no-match and not an
    // error.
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
    // The figure tells how far before a start offset the expression may look, here the three
    // characters of "abc"; a caller that searches block by block has to keep that much of the
    // previous block.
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
    // No expression is left after the failed Compile, so this is an error with a code of its own.
    // The end pointer may be null, here and below.
    EXPECT_EQ(regex.Find("x", 1, 0, 0, &start, nullptr, &code), TRV_REGEX_ERROR);
    EXPECT_NE(code, 0);

    // A pathological expression hits the match limit: an error, not a
    // no-match.
    ASSERT_EQ(regex.Compile("(a+)+$", 6, error, sizeof(error)), 1);
    // Limits set after Compile apply to the next Find. The 'b' at the end of the subject makes
    // every split of the letters fail, so the low limit is reached.
    regex.SetLimits(1000, 1000);
    std::string subject(40, 'a');
    subject += "b";
    EXPECT_EQ(regex.Find(subject.data(), subject.size(), 0, 0, &start, nullptr, &code), TRV_REGEX_ERROR);
    EXPECT_NE(code, 0);
}

// Plain text is found by the byte search: the same answers as PCRE2 gives
// for the same expression (case and all), partial matches at a block's end
// included. "a\\.b" is PCRE2's own form of the same text.
TEST(Regex, PlainTextAnswersAsTheExpressionWould)
{
    // The group in "(?:needle)" changes nothing in the meaning but is more than plain text, so
    // that object goes through PCRE2. As an example of a partial answer, "aab" on "xaaaa" starts
    // at 3: from 1 or 2 the third letter is an 'a' where a 'b' is needed, while from 3 the block
    // ends first.
    struct Case {
        const char* Literal;
        const char* Expression;  // the same text through PCRE2
        std::string Subject;
        size_t From;
        uint32_t Options;
    };
    const Case cases[] = {
        {"needle", "(?:needle)", "hay needle hay", 0, 0},
        {"needle", "(?:needle)", "hay Needle hay", 0, 0},
        {"needle", "(?:needle)", "NEEDLE", 0, 0},
        {"needle", "(?:needle)", "needle at start, needle later", 1, 0},
        {"needle", "(?:needle)", "cut off at the end: need", 0, TRV_REGEX_PARTIAL_END},
        {"needle", "(?:needle)", "cut off at the end: need", 0, 0},
        {"needle", "(?:needle)", "nee, then n", 0, TRV_REGEX_PARTIAL_END},
        {"needle", "(?:needle)", "no part of it here", 0, TRV_REGEX_PARTIAL_END},
        {"aab", "(?:aab)", "xaaab", 0, 0},
        {"aab", "(?:aab)", "xaaaa", 0, TRV_REGEX_PARTIAL_END},
        {"x", "(?:x)", "", 0, TRV_REGEX_PARTIAL_END},
        {"a b", "(?:a b)", "a  b a b", 0, 0},
        {"tab\there", "(?:tab\there)", "a tab\there", 0, 0},
        {"a\\.b", "a\\.b", "a.b axb", 0, 0},
        {"dots.are.special", "dots.are.special", "dotsXareYspecial", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Literal) + " on '" + c.Subject + "'");
        TRV_Regex plain;
        TRV_Regex pcre;
        ASSERT_EQ(plain.Compile(c.Literal), 1);
        ASSERT_EQ(pcre.Compile(c.Expression), 1);
        // The object must agree with the static check, also for the two cases whose text is not
        // plain.
        EXPECT_EQ(plain.IsLiteral(), TRV_Regex::IsLiteralPattern(c.Literal, strlen(c.Literal)));
        EXPECT_EQ(pcre.IsLiteral(), 0);
        Found a = Search(plain, c.Subject, c.From, c.Options);
        Found b = Search(pcre, c.Subject, c.From, c.Options);
        EXPECT_EQ(a.Result, b.Result);
        EXPECT_EQ(a.Start, b.Start);
        // Start is compared for every result, since both sides keep 999 on a no-match; End is
        // compared for complete matches only.
        if (a.Result == TRV_REGEX_MATCH) {
            EXPECT_EQ(a.End, b.End);
        }
    }
    // What makes an expression more than plain text.
    for (const char* special : {"a.b", "a*", "a+", "a?", "^a", "a$", "[a]", "a{2}", "(a)", "a|b", "a\\d", "a]", "}"})
        EXPECT_EQ(TRV_Regex::IsLiteralPattern(special, strlen(special)), 0) << special;
    for (const char* plain : {"a", "hello world", "a-b_c,d;e:f\"g'h", "#no comment", "caf\xC3\xA9"})
        EXPECT_EQ(TRV_Regex::IsLiteralPattern(plain, strlen(plain)), 1) << plain;
    // An empty expression does not count as plain text.
    EXPECT_EQ(TRV_Regex::IsLiteralPattern("", 0), 0);
    // Zero bytes are plain text too.
    TRV_Regex zero;
    // The length is passed because a C string would end at the zero byte and leave just "a".
    ASSERT_EQ(zero.Compile("a\0b", 3), 1);
    EXPECT_EQ(zero.IsLiteral(), 1);
    EXPECT_EQ(zero.Match("xa\0b", 4), TRV_REGEX_MATCH);
    EXPECT_EQ(zero.Match("xab", 3), TRV_REGEX_NO_MATCH);
}

// The plain text an expression's matches must hold is searched first; the
// answers are those of the same expression without that help ("(?:)" in
// front turns it off).
TEST(Regex, RequiredTextAnswersAsTheExpressionWould)
{
    // Required is text that every match must contain; an empty one only means that there is no
    // shortcut, while a wrong one would lose matches. In "ab*cde" the b may be missing, which
    // leaves "a" and "cde", and the longer one is taken. An escaped dot counts as a dot, and a ]
    // that comes first in a class belongs to the class. Alternatives give nothing.
    const struct {
        const char* Expression;
        const char* Required;
    } texts[] = {
        {"zqx[a-z]+zqx", "zqx"}, {"ab*cde", "cde"}, {"abc?", "ab"}, {"a{2,3}bc", "bc"}, {"\\.ab", ".ab"},
        {"\\.abc", ".abc"},        {"x\\.ab", "x.ab"}, {"[]abc]xy", "xy"}, {"[^]a]zz(q|r)", ""}, {"a|bcd", ""},
        {"(?i)abcd", ""},         {"ab\\d+cde", "ab"}, {"(ab)+cd[[:alpha:]]ef", "cd"}, {"^abc$", "abc"},
        {"a.bc", "bc"},           {"\\Qabc\\E", ""},
    };
    for (const auto& t : texts) {
        TRV_Regex regex;
        ASSERT_EQ(regex.Compile(t.Expression), 1) << t.Expression;
        EXPECT_EQ(regex.GetRequiredText(), t.Required) << t.Expression;
    }
    // The byte search tells case apart: a caseless expression goes to
    // PCRE2 whole.
    TRV_Regex caseless;
    caseless.SetCaseless(1);
    ASSERT_EQ(caseless.Compile("zqx[a-z]+zqx"), 1);
    EXPECT_TRUE(caseless.GetRequiredText().empty());
    EXPECT_EQ(caseless.Match("hay ZQXneedleZqx hay"), TRV_REGEX_MATCH);
    struct Case {
        const char* Expression;
        std::string Subject;
        size_t From;
        uint32_t Options;
    };
    // Finding the required text is not enough: from offset 5, "hay zqxneedlezqx hay" still holds
    // the "zqx" at 13, but no match. Nor does its absence rule out a partial match: "[a-z]+zqx" on
    // "hay haystack" has one from 4, because the letters run up to the end of the block.
    const Case cases[] = {
        {"zqx[a-z]+zqx", "hay zqx zqxneedlezqx hay", 0, 0},
        {"zqx[a-z]+zqx", "hay zqxneedlezqx hay", 5, 0},
        {"zqx[a-z]+zqx", "hay zqxneedlezqx hay", 5, TRV_REGEX_NOT_BOL},
        {"zqx[a-z]+zqx", "nothing here at all", 0, 0},
        {"zqx[a-z]+zqx", "nothing here at all", 0, TRV_REGEX_PARTIAL_END},
        {"zqx[a-z]+zqx", "cut at the end zq", 0, TRV_REGEX_PARTIAL_END},
        {"zqx[a-z]+zqx", "cut at the end zqxnee", 0, TRV_REGEX_PARTIAL_END},
        {"zqx[a-z]+zqx", "zq", 0, TRV_REGEX_PARTIAL_END},
        {"zqx[a-z]+zqx", "zqx zqxab", 0, TRV_REGEX_PARTIAL_END},
        {"[a-z]+zqx", "hay zqx", 0, 0},
        {"[a-z]+zqx", "hay haystack", 0, TRV_REGEX_PARTIAL_END},
        {"[a-z]+zqx", "hay haystack", 0, 0},
        {"(?<=a)bcd", "abcd xbcd", 0, 0},
        {"ab*cde", "abbbcde acde", 2, 0},
        {"end$", "the end", 0, 0},
        {"end$", "the end and more", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Expression) + " on '" + c.Subject + "' from " + std::to_string(c.From));
        TRV_Regex helped;
        TRV_Regex plain;
        ASSERT_EQ(helped.Compile(c.Expression), 1);
        // An empty group matches the empty string, so the meaning stays the same; the check below
        // confirms that no required text is left.
        ASSERT_EQ(plain.Compile((std::string("(?:)") + c.Expression).c_str()), 1);
        EXPECT_TRUE(plain.GetRequiredText().empty());
        Found a = Search(helped, c.Subject, c.From, c.Options);
        Found b = Search(plain, c.Subject, c.From, c.Options);
        EXPECT_EQ(a.Result, b.Result);
        // A partial match has to agree on its start as well, since that is where a caller would
        // resume with the next block.
        if (a.Result != TRV_REGEX_NO_MATCH) {
            EXPECT_EQ(a.Start, b.Start);
        }
        if (a.Result == TRV_REGEX_MATCH) {
            EXPECT_EQ(a.End, b.End);
        }
    }
}

// A long subject that backtracks a lot needs more than PCRE2's default JIT
// stack: each thread's own larger stack serves it.
TEST(Regex, DeepJitMatchesOnEveryThread)
{
    TRV_Regex regex;
    // The repeated group can leave a point to go back to for each of the 20000 letters, which is
    // what fills the stack.
    ASSERT_EQ(regex.Compile("^(?:a|b)*c"), 1);
    // The limits are raised so that the stack, and not a match limit, is what this subject puts to
    // the test.
    regex.SetLimits(100000000, 100000000);
    const std::string subject = std::string(20000, 'a') + "c";
    std::vector<std::thread> threads;
    std::vector<int> results(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] { results[t] = regex.Match(subject.data(), subject.size()); });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(results[t], TRV_REGEX_MATCH) << t;
}
