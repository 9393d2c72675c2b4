/*
 * Exports sample results as a plain list of full paths, to a file and to a string list, and checks
 * that no heading or summary is added.
 */
#include "search/export/TRV_SearchExporterList.h"

#include <gtest/gtest.h>

#include <string>

#include "libhbk/SearchTestSupport.h"
#include "support/TempDir.h"

TEST(SearchExporterList, OneFullPathPerResult)
{
    TRV_SearchReport report(nullptr, nullptr, nullptr);
    FillSearchReport(&report);
    ASSERT_EQ(report.DeleteResult(2), 1);
    TempDir dir;
    const std::string path = dir / "list.txt";
    ASSERT_EQ(ExportSearch(&report, TRV_REPORT_FORMAT_FILE_LIST, TRV_SEARCH_MODE_DETAILED, path), 1u);
    const std::string text = ReadWhole(path);
    // Searching backwards from position 0 is a prefix test. The line break inside the third name
    // is written as it is, so that path takes two lines.
    EXPECT_EQ(text.rfind("/srv/a/plain.txt\n/srv/b/with blank/with blank, comma.csv\n/srv/a/new\nline.txt\n", 0), 0u)
        << text;
    EXPECT_NE(text.find("/srv/b/with blank/NA\n"), std::string::npos);
    EXPECT_EQ(text.find("GENERATOR"), std::string::npos);

    TRV_SearchReport empty(nullptr, nullptr, nullptr);
    ASSERT_EQ(ExportSearch(&empty, TRV_REPORT_FORMAT_FILE_LIST, 1, path), 1u);
    // The path still held the previous list, so this also shows that an export replaces the old
    // content.
    EXPECT_EQ(ReadWhole(path), "");

    // Into a string list (an e-mail body).
    uint32_t status = 0;
    const std::string lines = ExportSearchLines(&report, TRV_REPORT_FORMAT_FILE_LIST, 1, &status);
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(lines.rfind("/srv/a/plain.txt\n", 0), 0u);
}
