/*
 * Exports the sample report as text and checks the header, summary, captions and result lines as
 * literal strings. The fixture prepares one report with owners shown, and the tests then alter it
 * step by step, so deletions, selections and settings carry over to later exports within the same
 * test. Most exports in a test write to the same path, which makes it necessary to read the file
 * again after each one. User settings take effect just in the calls that are given the user
 * object.
 */
#include "search/export/TRV_SearchExporterText.h"

#include <gtest/gtest.h>

#include <string>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "libhbk/SearchTestSupport.h"
#include "support/ExportTestSupport.h"
#include "support/TempDir.h"

namespace {

class SearchExporterTextTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, not in the order listed here. m_User
    // takes the addresses of m_Product and m_Params, so it has to stay declared after them.
    SearchExporterTextTest() : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params)
    {
        FillSearchReport(&m_Report);
        m_Report.SetShowUsers(1);
        m_Report.UpdateResults();
    }

    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
    TRV_SearchReport m_Report{nullptr, nullptr, nullptr};
    TempDir m_Dir;
};

}  // namespace

TEST_F(SearchExporterTextTest, CompactAndDetailedLayouts)
{
    const std::string path = m_Dir / "r.txt";
    ASSERT_EQ(ExportSearch(&m_Report, TRV_REPORT_FORMAT_TEXT, TRV_SEARCH_MODE_COMPACT, path), 1u);
    std::string text = ReadWhole(path);
    // A prefix test: the generator line has to be the very first text, with no byte-order mark, as
    // no user settings are passed.
    EXPECT_EQ(text.rfind("GENERATOR: ", 0), 0u);
    EXPECT_NE(text.find("\nFile Search Report\n\nSummary:\n\n"), std::string::npos);
    EXPECT_NE(text.find("\nResults          8\n"), std::string::npos);
    EXPECT_NE(text.find("\n8 - Search Results\n\n"), std::string::npos);
    EXPECT_NE(text.find("File  Size: 7 Bytes"), std::string::npos) << text;
    EXPECT_NE(text.find(" - /srv/a/plain.txt\n"), std::string::npos);
    // A line break in a name is spelled out: every result stays one line.
    EXPECT_NE(text.find(" - /srv/a/new\\nline.txt\n"), std::string::npos);
    EXPECT_NE(text.find("Dir   Size:"), std::string::npos);

    ASSERT_EQ(ExportSearch(&m_Report, TRV_REPORT_FORMAT_TEXT, TRV_SEARCH_MODE_DETAILED, path), 1u);
    text = ReadWhole(path);
    EXPECT_NE(text.find("Created: "), std::string::npos);
    EXPECT_NE(text.find("Owner: alice - /srv/b/with blank/with blank, comma.csv\n"), std::string::npos) << text;

    // A search that did not look owners up shows none, as the other formats.
    m_Report.SetShowUsers(0);
    ASSERT_EQ(ExportSearch(&m_Report, TRV_REPORT_FORMAT_TEXT, TRV_SEARCH_MODE_DETAILED, path), 1u);
    text = ReadWhole(path);
    // "Accessed: " shows that the detailed layout is still in use, so the missing owner comes from
    // the setting and not from the layout.
    EXPECT_NE(text.find("Accessed: "), std::string::npos) << text;
    EXPECT_EQ(text.find("Owner: "), std::string::npos) << text;
}

TEST_F(SearchExporterTextTest, LimitFilterDeletedAndEmptyReports)
{
    const std::string path = m_Dir / "r.txt";
    ASSERT_EQ(m_Report.DeleteResult(0), 1);
    ASSERT_EQ(ExportSearch(&m_Report, TRV_REPORT_FORMAT_TEXT, 1, path, nullptr,
                           [](TRV_SearchReporter* r) { r->SetMaxResult(3); }),
              1u);
    std::string text = ReadWhole(path);
    // The deleted result has left the total, 8 - 1 = 7, and the limit then cuts the rows to 3.
    EXPECT_NE(text.find("\n3 of 7 - Search Results\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("plain.txt"), std::string::npos);
    // Files and directories pad the type differently, but both have at least two blanks before
    // "Size: ", so this counts a row of either kind once.
    EXPECT_EQ(CountOf(text, "  Size: "), 3u);

    // With the filter on only the selected results are written, and the
    // maximum counts written rows.
    SelectResults(&m_Report, {0, 5, 6, 7});
    ASSERT_EQ(ExportSearch(&m_Report, TRV_REPORT_FORMAT_TEXT, 1, path, nullptr,
                           [](TRV_SearchReporter* r) {
                               r->SetFilterActive(1);
                               r->SetMaxResult(2);
                           }),
              1u);
    text = ReadWhole(path);
    // Four indexes are selected, but the total is 3 and the limit leaves 2 rows. The deleted
    // plain.txt must not come back through the filter.
    EXPECT_NE(text.find("\n2 of 3 - Search Results\n"), std::string::npos) << text;
    EXPECT_NE(text.find("bad"), std::string::npos);
    EXPECT_EQ(text.find("plain.txt"), std::string::npos);

    TRV_SearchReport empty(nullptr, nullptr, nullptr);
    // No results are added, so the summary has to be written without a results caption after it.
    empty.UpdateResults();
    ASSERT_EQ(ExportSearch(&empty, TRV_REPORT_FORMAT_TEXT, 1, path), 1u);
    text = ReadWhole(path);
    EXPECT_NE(text.find("Summary:"), std::string::npos);
    EXPECT_EQ(text.find("Search Results"), std::string::npos);
}

TEST_F(SearchExporterTextTest, Utf8HeaderZipAndStringList)
{
    // The option is stored in m_User and stays on for the rest of the test, the archive export
    // included.
    m_User.GetAdvancedOptions()->AddField("Add UTF-8 Header to Text and CSV Reports", "1", 0);
    const std::string path = m_Dir / "bom.txt";
    ASSERT_EQ(ExportSearch(&m_Report, TRV_REPORT_FORMAT_TEXT, 1, path, &m_User), 1u);
    // The hexadecimal escape ends at the G because G is no hexadecimal digit. If the header began
    // with a letter from A to F, the literal would have to be split in two.
    EXPECT_EQ(ReadWhole(path).rfind("\xEF\xBB\xBFGENERATOR: ", 0), 0u);

    const std::string zip = m_Dir / "R.txt.zip";
    ASSERT_EQ(ExportSearch(&m_Report, TRV_REPORT_FORMAT_TEXT, 1, zip, &m_User,
                           [](TRV_SearchReporter* r) { r->SetCompress(1); }),
              1u);
    // The member carries the archive's name without ".zip".
    const std::string member = ZipMember(zip, "R.txt");
    EXPECT_EQ(member.rfind("GENERATOR: ", 0), 0u);  // no byte-order mark in the archive

    uint32_t status = 0;
    const std::string lines = ExportSearchLines(&m_Report, TRV_REPORT_FORMAT_TEXT, 1, &status);
    EXPECT_EQ(status, 1u);
    EXPECT_NE(lines.find("8 - Search Results"), std::string::npos);
}
