// The binary pattern search: HEX and text patterns, a match across the
// searcher's read blocks, the stop position included, and the refusals.
#include <gtest/gtest.h>

#include "support/Eventually.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "text/TRV_BinSearcher.h"

TEST(BinSearcher, FindsHexAndTextPatternsBetweenStartAndStop)
{
    TempDir dir;
    // The filler byte 0x11 occurs in none of the patterns, so a hit can come only from the two
    // planted texts.
    std::string data(3 << 20, '\x11');
    // Across the 1 MiB block boundary.
    data.replace((1 << 20) - 2, 5, "\xFF\xFE\xFD\xFC\xFB");
    data.replace(2 << 20, 6, "needle");
    const std::string path = dir.WriteFile("hay.bin", data);
    // Stop is the offset of the last byte that a match may use. "needle" fills 2097152 to 2097157,
    // so a stop of (2 << 20) + 5 finds it and one of (2 << 20) + 4 does not. Position is compared
    // only where Found is 1.
    struct Case {
        uint32_t Kind;
        const char* Pattern;
        uint64_t Start;
        uint64_t Stop;
        int Found;
        uint64_t Position;
    } cases[] = {
        {TRV_BIN_SEARCH_HEX, "ff FE fd fc", 0, data.size() - 1, 1, (1 << 20) - 2},
        {TRV_BIN_SEARCH_TEXT, "needle", 0, data.size() - 1, 1, 2 << 20},
        {TRV_BIN_SEARCH_TEXT, "needle", 0, (2 << 20) + 5, 1, 2 << 20},
        {TRV_BIN_SEARCH_TEXT, "needle", 0, (2 << 20) + 4, 0, 0},
        {TRV_BIN_SEARCH_TEXT, "needle", (2 << 20) + 1, data.size() - 1, 0, 0},
        {TRV_BIN_SEARCH_TEXT, "Needle", 0, data.size() - 1, 0, 0},
    };
    for (const Case& test : cases) {
        TRV_BinSearcher searcher;
        // The 1 returned here says that the search was accepted, not that the pattern was found:
        // the cases without a match expect it too.
        ASSERT_EQ(searcher.SearchPattern(path.c_str(), data.size(), test.Start, test.Stop, test.Kind, test.Pattern), 1);
        // The wait goes on while the status is 11; the result, position and progress are read only
        // after it has changed.
        ASSERT_TRUE(test_support::Eventually([&] { return searcher.GetProcessStatus() != 11; }));
        EXPECT_EQ(searcher.GetProcessStatus(), 1u);
        EXPECT_EQ(searcher.IsPatternFound(), test.Found) << test.Pattern << " " << test.Stop;
        if (test.Found) {
            EXPECT_EQ(searcher.GetPatternPosition(), test.Position) << test.Pattern;
        }
        // Progress ends at 100 with or without a match, and also when the range covers only a part
        // of the file.
        EXPECT_EQ(searcher.GetProgress(), 100u);
    }
}

TEST(BinSearcher, RefusesAnEmptyPatternOrRange)
{
    ReportCapture capture;
    TRV_BinSearcher searcher;
    EXPECT_EQ(searcher.SetHexPattern("   "), 0);
    EXPECT_EQ(searcher.SetHexPattern("41 0a"), 1);
    EXPECT_EQ(searcher.GetPatternLength(), 2u);
    EXPECT_EQ(searcher.GetPatternBytes()[1], 0x0A);
    // The first range ends before it starts. The second stops at 10, one past the last offset of a
    // 10-byte file. The third is the whole file, 0 to 9, with a pattern of blanks that holds no
    // digits.
    EXPECT_EQ(searcher.SearchPattern("/nonexistent", 10, 5, 2, TRV_BIN_SEARCH_TEXT, "x"), 0);
    EXPECT_EQ(searcher.SearchPattern("/nonexistent", 10, 0, 10, TRV_BIN_SEARCH_TEXT, "x"), 0);
    EXPECT_EQ(searcher.SearchPattern("/nonexistent", 10, 0, 9, TRV_BIN_SEARCH_HEX, " "), 0);
}
