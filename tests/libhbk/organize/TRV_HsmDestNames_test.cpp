/*
 * Compares exact path strings for a table of source descriptions, then uses real files in a
 * temporary directory for results that depend on existing names or modification times.
 */
#include "organize/TRV_HsmDestNames.h"

#include <gtest/gtest.h>

#include <string>

#include "libhbk/FileSyncTestSupport.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

// The source's tree is mirrored under the action directory from its input
// root's name; an input file lands directly; a destination that would be
// the source fails.
TEST(TRV_HsmDestNames, MirroredAndNumberedNames)
{
    struct Case {
        tagTRV_HSM_SOURCE Source;
        const char* ActionDir;
        const char* Expected;  // null: refused
    };
    const Case cases[] = {
        {{"/Data/Projects/a.txt", "/Data/Projects", "a.txt", "/Data", 0}, "/Archive/", "/Archive/Data/Projects/a.txt"},
        {{"/Data/a.txt", "/Data", "a.txt", "/Data", 0}, "/Archive", "/Archive/Data/a.txt"},
        {{"/Data/x/a.txt", "/Data/x", "a.txt", "/Data/x/a.txt", 1}, "/Archive", "/Archive/a.txt"},
        {{"/Archive/Data/a.txt", "/Archive/Data", "a.txt", "/Archive/Data", 0}, "/Archive", nullptr},
    };
    // Capturing starts before the loop, since the refused row reports while it is being built.
    ReportCapture capture;
    for (const Case& c : cases) {
        std::string destination;
        const int built = TRV_HsmDestNames::BuildDestFileName(c.Source, c.ActionDir, nullptr, &destination);
        EXPECT_EQ(built, c.Expected ? 1 : 0) << c.Source.FullName;
        if (c.Expected) {
            EXPECT_EQ(destination, c.Expected);
        }
    }
    EXPECT_TRUE(capture.Contains("TRV_HsmEngine::BuildDestFileName: source and destination file names are equal."));

    TempDir dir;
    dir.WriteFile("a.txt.gz", "");
    std::string numbered = dir / "a.txt.gz";
    // The name is changed in place, and the number goes before the last extension only.
    ASSERT_EQ(TRV_HsmDestNames::GenerateUniqueDestName(&numbered), 1);
    EXPECT_EQ(numbered, dir / "a.txt_copy(1).gz");
    EXPECT_EQ(TRV_HsmDestNames::FlatDestFileName((dir.Path() + "//").c_str(), "b", ".gz"), dir / "b.gz");
    WriteSyncFile(dir / "old", "o", 0);
    // 10000000 units of 100 ns make this file one second newer.
    WriteSyncFile(dir / "new", "n", 10000000);
    EXPECT_EQ(TRV_HsmDestNames::IsSourceNewer((dir / "new").c_str(), (dir / "old").c_str()), 1);
    EXPECT_EQ(TRV_HsmDestNames::IsSourceNewer((dir / "old").c_str(), (dir / "new").c_str()), 0);
    // A missing source counts as not newer.
    EXPECT_EQ(TRV_HsmDestNames::IsSourceNewer((dir / "none").c_str(), (dir / "new").c_str()), 0);
}
