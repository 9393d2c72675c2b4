#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>

#include "text/TRV_PatternSearch.h"

namespace {

// The first offset by plain comparison; npos when none.
size_t NaiveFind(const std::string& data, const std::string& pattern, bool noCase)
{
    if (pattern.empty() || pattern.size() > data.size())
        return std::string::npos;
    for (size_t i = 0; i + pattern.size() <= data.size(); ++i) {
        size_t j = 0;
        for (; j < pattern.size(); ++j) {
            unsigned char a = static_cast<unsigned char>(data[i + j]);
            unsigned char b = static_cast<unsigned char>(pattern[j]);
            if (noCase && a < 128 && b < 128 && isalpha(a) && isalpha(b))
                a = static_cast<unsigned char>(tolower(a)), b = static_cast<unsigned char>(tolower(b));
            if (a != b)
                break;
        }
        if (j == pattern.size())
            return i;
    }
    return std::string::npos;
}

size_t Find(const std::string& data, const std::string& pattern, bool noCase)
{
    size_t position = 12345;
    int found = noCase ? TRV_FindPatternNC(data.data(), data.size(), pattern.data(), pattern.size(), &position)
                       : TRV_FindPattern(data.data(), data.size(), pattern.data(), pattern.size(), &position);
    return found ? position : std::string::npos;
}

}  // namespace

TEST(PatternSearch, CasesTable)
{
    const std::string zeros("ab\0cd\0\0ef", 9);
    struct Case {
        std::string data;
        std::string pattern;
        bool noCase;
        size_t expected;
    };
    const Case cases[] = {
        {"hello world", "world", false, 6},
        {"hello world", "World", false, std::string::npos},
        {"hello world", "WORLD", true, 6},
        {"hello World", "wOrLd", true, 6},
        {"abc", "abcd", false, std::string::npos},
        {"abc", "", false, std::string::npos},
        {"", "a", false, std::string::npos},
        {"x", "x", false, 0},
        {"xyz", "z", true, 2},
        {"xyZ", "z", true, 2},
        {zeros, std::string("\0\0e", 3), false, 5},
        {zeros, std::string("d\0", 2), false, 4},
        // '@' and '`' differ only in the bit that folds letters: not equal.
        {"a`b", "@b", true, std::string::npos},
        {"[x{x", "{X", true, 2},
        // Bytes above 127 are compared exactly.
        {"caf\xc3\xa9", "\xc3\x89", true, std::string::npos},
        // The first of several occurrences, past the first 16-byte block.
        {std::string(40, '-') + "needle" + "needle", "needle", false, 40},
        // A match that ends on the buffer's last byte.
        {std::string(31, '-') + "end", "end", false, 31},
        {std::string(33, '-') + "End", "END", true, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Find(c.data, c.pattern, c.noCase), c.expected);
    }
    size_t position = 7;
    EXPECT_EQ(TRV_FindPattern(nullptr, 3, "a", 1, &position), 0);
    EXPECT_EQ(position, 7u);
}

// Random data over a small alphabet against the plain search, every
// length around the 16-, 32- and 128-byte blocks of the fast paths.
TEST(PatternSearch, AgreesWithPlainSearch)
{
    std::mt19937 random(7);
    const char alphabet[] = {'a', 'A', 'b', 'B', '\0', '@', '`'};
    for (int round = 0; round < 3000; ++round) {
        std::string data(random() % 400, ' ');
        for (char& c : data)
            c = alphabet[random() % sizeof(alphabet)];
        std::string pattern(1 + random() % 5, ' ');
        for (char& c : pattern)
            c = alphabet[random() % sizeof(alphabet)];
        for (bool noCase : {false, true}) {
            ASSERT_EQ(Find(data, pattern, noCase), NaiveFind(data, pattern, noCase))
                << "round " << round << " noCase " << noCase;
        }
    }
}

// One match planted at every offset of a buffer of filler, behind a decoy
// with the pattern's first and last bytes: the first match is found in
// whichever block and position of the fast paths it falls.
TEST(PatternSearch, FindsAMatchAtEveryOffsetPastDecoys)
{
    const std::string pattern = "zqxNeedlezqx";
    for (bool noCase : {false, true}) {
        for (size_t at = 0; at + pattern.size() <= 330; ++at) {
            std::string data(330, '.');
            if (at >= 14)
                data.replace(at - 14, pattern.size(), "zqxNeedleZqX");
            std::string planted = pattern;
            if (noCase)
                planted[3] = 'n';
            data.replace(at, planted.size(), planted);
            const size_t expected = noCase && at >= 14 ? at - 14 : at;
            ASSERT_EQ(Find(data, pattern, noCase), expected) << "offset " << at << " noCase " << noCase;
            ASSERT_EQ(Find(data, pattern, noCase), NaiveFind(data, pattern, noCase));
        }
    }
}
