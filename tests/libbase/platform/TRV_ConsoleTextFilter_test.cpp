/*
 * Checks with a table of inputs that the filter turns control bytes into question marks one for
 * one, while tab, newline, backspace and UTF-8 text pass.
 */
#include "platform/TRV_ConsoleTextFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ConsoleTextFilter, ShowsControlBytesAsQuestionMarks)
{
    struct Case {
        std::string In;
        std::string Out;
    };
    // The explicit length of 8 keeps the zero byte and the text after it in the string.
    const std::vector<Case> cases = {
        {"plain name.txt\n", "plain name.txt\n"},
        {"tab\tstays\n", "tab\tstays\n"},
        {"a\x1b]0;owned\x07z", "a?]0;owned?z"},
        {"over\rwrite", "over?write"},
        {"back\bspace\x7f", "back\bspace?"},  // the progress line's backspaces pass
        {std::string("nul\0byte", 8), "nul?byte"},
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},  // UTF-8 passes whole
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRV_ConsoleTextFilter::Filter(c.In.data(), c.In.size()), c.Out) << c.Out;
}
