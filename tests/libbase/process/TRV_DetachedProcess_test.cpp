// A detached program gets the handed line on its standard input and nothing
// of it on its command line; a program that does not exist is refused with
// its error.
#include "process/TRV_DetachedProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/TRV_Errors.h"
#include "support/Eventually.h"
#include "support/TempDir.h"

TEST(DetachedProcess, HandsTheLineOverOnStandardInput)
{
    TempDir dir;
    const std::string out = dir / "line.txt";
    const std::string done = dir / "done";
    uint32_t error = 0;
    // The line read is written out, then a second file says it is complete.
    ASSERT_EQ(TRV_StartDetachedProcess({"/bin/sh", "-c", "IFS= read -r line; printf '%s' \"$line\" > \"$1\"; : > \"$2\"",
                                        "sh", out, done},
                                       "pass word \\ with signs", &error),
              1)
        << error;
    ASSERT_TRUE(test_support::Eventually([&] { return std::filesystem::exists(done); }));
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "pass word \\ with signs");

    EXPECT_EQ(TRV_StartDetachedProcess({dir / "no-such-program"}, "x", &error), 0);
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    EXPECT_EQ(TRV_StartDetachedProcess({}, "x", &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
}
