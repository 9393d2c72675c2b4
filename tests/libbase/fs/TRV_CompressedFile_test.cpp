/*
 * Runs a table of paths through TRV_IsCompressedFile, which must judge by the last component's
 * extension alone, ignoring case, and answer 0 for null.
 */
#include "fs/TRV_CompressedFile.h"

#include <gtest/gtest.h>

TEST(TRV_CompressedFile, JudgesByExtension)
{
    struct Case {
        const char* Path;
        int Expected;
    } cases[] = {
        {"/a/b.zip", 1}, {"/a/B.ZIP", 1},  {"x.tar.gz", 1}, {"x.7z", 1},   {"/a/b.txt", 0},
        {"/a/zip", 0},   {"/a.zip/b", 0},  {".gz", 0},      {"/a/b.", 0},  {nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRV_IsCompressedFile(c.Path), c.Expected) << (c.Path ? c.Path : "null");
}
