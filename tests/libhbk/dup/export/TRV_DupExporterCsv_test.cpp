/*
 * Exports a small report of four duplicate sets as CSV and compares the parsed rows with exact
 * values. Most tests go through the fixture's Export, which runs the reporter, waits for its
 * result and parses the file with the delimiter it was written with. Rows are then located by the
 * text of their first field and checked by their distance from that row. The reporter, user and
 * report objects are shared within a test, so a setting made for one export stays in force for the
 * next.
 */
#include "dup/export/TRV_DupExporterCsv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "containers/TRV_StringList.h"
#include "libhbk/DupExportTestSupport.h"
#include "support/ReportCapture.h"
#include "text/TRV_Utf8.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

class DupExporterCsvTest : public ::testing::Test {
protected:
    Rows Export(uint32_t mode, const std::string& name, char delimiter = ',')
    {
        // The delimiter lives in the user settings, so it is set before the run and must match the
        // one given to the parser below.
        m_Setup.User.SetCsvReportsDelimiter(static_cast<unsigned char>(delimiter));
        const std::string path = m_Setup.Path(name);
        EXPECT_EQ(m_Setup.Run(2, mode, path), TRV_DUP_REPORTER_DONE);
        return ReadCsvRows(path, {.Delimiter = delimiter, .SkipEmptyRows = true});
    }

    // The row index of the first row whose first field is the text.
    static size_t Find(const Rows& rows, const std::string& first)
    {
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i].empty() && rows[i][0] == first)
                return i;
        }
        // A missing row gives rows.size(), which is no valid index, so callers compare the result
        // with the size before they rely on rows after it.
        return rows.size();
    }

    DupExportSetup m_Setup;
};

TEST_F(DupExporterCsvTest, EveryDelimiterKeepsHostileNamesInTheirFields)
{
    // Names that are not UTF-8 are written with the reversible escape.
    std::vector<std::string> paths = AllDupPaths(m_Setup.Report);
    // The expected paths get the same escape as the export, so that names with invalid bytes
    // compare equal.
    for (std::string& path : paths)
        path = TRV_Utf8EscapeBytes(path.c_str());
    for (char delimiter : {',', ';', '\t', ':'}) {
        SCOPED_TRACE(std::string("delimiter ") + delimiter);
        // Compact: the column line, then number, files, bytes, original.
        Rows rows = Export(1, "compact.csv", delimiter);
        ASSERT_GE(rows.size(), 4u);
        EXPECT_EQ(rows[0][0].rfind("GENERATOR: ", 0), 0u);
        EXPECT_EQ(rows[1], std::vector<std::string>{kDupTitle});
        EXPECT_EQ(rows[2], std::vector<std::string>{"Summary:"});
        // A value that a spreadsheet would run is kept as text.
        EXPECT_EQ(rows[Find(rows, "Command")], (std::vector<std::string>{"Command", std::string("'") + kDupCommand}));
        EXPECT_EQ(rows[Find(rows, "File Filter")], (std::vector<std::string>{"File Filter", "Off"}));
        size_t at = Find(rows, "Set");
        ASSERT_LT(at, rows.size());
        EXPECT_EQ(rows[at - 1], std::vector<std::string>{"4 Duplicate File Sets:"});
        EXPECT_EQ(rows[at], (std::vector<std::string>{"Set", "Files", "Space", "Original"}));
        // The column line and four set rows make five, so nothing may follow the last set.
        ASSERT_EQ(rows.size(), at + 5);
        // The sets hold 3, 2, 2 and 2 files, so their first files are paths 0, 3, 5 and 7 in the
        // flat list. Three files of 1000 bytes give the 3000 here.
        EXPECT_EQ(rows[at + 1], (std::vector<std::string>{"1", "3", "3000", paths[0]}));
        EXPECT_EQ(rows[at + 2], (std::vector<std::string>{"2", "2", "10", paths[3]}));
        // No original: the first file stands for the set (bytes kept as they are).
        EXPECT_EQ(rows[at + 3], (std::vector<std::string>{"3", "2", "154", paths[5]}));
        EXPECT_EQ(rows[at + 4], (std::vector<std::string>{"4", "2", "20", paths[7]}));

        // Detailed: a heading per set and the names of its columns, then
        // path and date per file.
        rows = Export(5, "detailed.csv", delimiter);
        at = Find(rows, "Set 1");
        ASSERT_LT(at, rows.size());
        EXPECT_EQ(rows[at - 1], std::vector<std::string>{"4 Duplicate File Sets:"});
        // The detailed heading shows the same 3000 bytes scaled: 3000 / 1024 = 2.93 KB.
        EXPECT_EQ(rows[at], (std::vector<std::string>{"Set 1", "3 Files", "2.93 KB"}));
        std::vector<std::string> written;
        for (size_t i = at; i < rows.size(); ++i) {
            // A set heading and its column line are skipped as a pair; the extra increment steps
            // over the second. File rows cannot be mistaken for headings because their paths start
            // with a slash.
            if (rows[i][0].rfind("Set ", 0) == 0) {
                ASSERT_LT(i + 1, rows.size());
                EXPECT_EQ(rows[i + 1], (std::vector<std::string>{"Name", "Modified"})) << i;
                ++i;
                continue;
            }
            ASSERT_EQ(rows[i].size(), 2u) << i;
            EXPECT_EQ(rows[i][1].size(), 19u) << rows[i][1];
            EXPECT_EQ(rows[i][1][4], '/') << rows[i][1];
            written.push_back(rows[i][0]);
        }
        // One comparison covers completeness, order and duplicates: the paths gathered from all
        // sets must equal the report's flat list.
        EXPECT_EQ(written, paths);
    }
}

TEST_F(DupExporterCsvTest, OwnersShowOnlyWithTheReportFlagAndNaForUnknownIds)
{
    m_Setup.Report.SetShowUsers(1);
    Rows rows = Export(5, "owners.csv");
    const size_t at = Find(rows, "Set 4");
    // Set 4 takes four rows: heading, columns and two files, the last at offset 3.
    ASSERT_LT(at + 3, rows.size());
    EXPECT_EQ(rows[at + 1], (std::vector<std::string>{"Name", "Modified", "Owner"}));
    EXPECT_EQ(rows[at + 2].size(), 3u);
    EXPECT_EQ(rows[at + 2][2], "NA");
    EXPECT_EQ(rows[Find(rows, "Set 1") + 2][2], "bob smith");
    // The date column keeps YYYY/MM/DD whatever the user's date format.
    m_Setup.User.SetReportsDateFormat(0);
    rows = Export(5, "owners2.csv");
    EXPECT_EQ(rows[Find(rows, "Set 1") + 2][1].substr(0, 5), "2024/");
}

TEST_F(DupExporterCsvTest, TopCaptionFilterAndSetLimit)
{
    m_Setup.Reporter.SetMaxSet(2);
    Rows rows = Export(1, "top.csv");
    size_t at = Find(rows, "Set");
    EXPECT_EQ(rows[at - 1], std::vector<std::string>{"Top 2 of 4 Duplicate File Sets:"});
    // The column line at the index found plus two sets end the file at offset 3.
    EXPECT_EQ(rows.size(), at + 3);

    // The filter: only marked sets, counted without "Top".
    m_Setup.Reporter.SetMaxSet(1000);
    m_Setup.Reporter.SetFilterActive(1);
    // The number of filtered sets and the flag on each set are stored apart, so the test sets both
    // to agree on one set.
    m_Setup.Reporter.SetFilteredSets(1);
    auto* third = m_Setup.Report.GetSetList()->GetHead()->m_Next->m_Next;
    third->m_Item->SetFiltered(1);
    rows = Export(1, "filter.csv");
    at = Find(rows, "Set");
    EXPECT_EQ(rows[at - 1], std::vector<std::string>{"1 Duplicate File Sets:"});
    ASSERT_EQ(rows.size(), at + 2);
    // Numbering follows the rows written: the third set of the report becomes number 1, and its
    // 154 bytes identify it.
    EXPECT_EQ(rows[at + 1][0], "1");
    EXPECT_EQ(rows[at + 1][2], "154");
    EXPECT_EQ(rows[Find(rows, "File Filter")][1], "On");
    EXPECT_EQ(m_Setup.Reporter.GetProgress(), 100u);
}

TEST_F(DupExporterCsvTest, CategoryBlockLeadsTheSetList)
{
    DupCategoryTable categories(14);
    categories.AttachTo(&m_Setup.Reporter);
    Rows rows = Export(5, "cats.csv");
    const size_t at = Find(rows, "Top 10 File Categories");
    ASSERT_LT(at + 12, rows.size());
    EXPECT_EQ(rows[at + 1], (std::vector<std::string>{"Category", "Files", "Size", "Size (%)"}));
    // The figures fit 14000 bytes of 105000: 14000 / 1024 = 13.67 KB and 14 / 105 = 13.33%. Ten of
    // the 14 categories are listed, from cat13 down to cat4.
    EXPECT_EQ(rows[at + 2], (std::vector<std::string>{"cat13", "13 Files", "13.67 KB", "13.33%"}));
    EXPECT_EQ(rows[at + 11][0], "cat4");
    EXPECT_EQ(rows[at + 12], std::vector<std::string>{"4 Duplicate File Sets:"});
}

TEST_F(DupExporterCsvTest, Utf8HeaderZipAndStringList)
{
    m_Setup.User.InitDefaultAdvancedOptions();
    ASSERT_EQ(m_Setup.User.SetAdvancedOption("Add UTF-8 Header to Text and CSV Reports", 1), 1);
    const std::string plain = m_Setup.Path("bom.csv");
    ASSERT_EQ(m_Setup.Run(2, 1, plain), TRV_DUP_REPORTER_DONE);
    EXPECT_EQ(ReadWholeFile(plain).substr(0, 3), "\xEF\xBB\xBF");

    // Compressed: one member named after the file, no byte-order mark.
    m_Setup.Reporter.SetCompress(1);
    const std::string zip = m_Setup.Path("dups.zip");
    ASSERT_EQ(m_Setup.Run(2, 1, zip), TRV_DUP_REPORTER_DONE);
    EXPECT_EQ(ZipMembers(zip), std::vector<std::string>{"dups"});
    const std::string text = ZipText(zip);
    // The header option is still on here, so text that starts directly with the generator line
    // shows that the zip member goes without the mark.
    EXPECT_EQ(text.rfind("GENERATOR: ", 0), 0u);
    EXPECT_NE(text.find("\n4 Duplicate File Sets:\n"), std::string::npos);

    // A string list gets the same lines.
    TRV_StringList list;
    TRV_DupExporterCsv writer(&m_Setup.Reporter);
    ASSERT_EQ(writer.DoExport(&m_Setup.Report, &list), 1);
    const std::vector<std::string> lines = ListLines(&list);
    ASSERT_GE(lines.size(), 3u);
    // The raw list keeps the blank line that the row parser skips, so the title is at index 2
    // instead of 1. Its inner quotes are doubled and the field is enclosed in quotes.
    EXPECT_EQ(lines[2], "\"Dups <b>bold</b> & \"\"quoted\"\" 'x'\"");
}

TEST_F(DupExporterCsvTest, OutputThatCannotBeCreatedLeavesNothing)
{
    const std::string path = m_Setup.Path("missing/dir/out.csv");
    ReportCapture capture;
    EXPECT_EQ(m_Setup.Run(2, 5, path), TRV_DUP_REPORTER_FAILED);
    EXPECT_TRUE(capture.Contains("TRV_DupExporterCsv::DoExportPlain: Cannot create report file - "));
    // An absent file also reads as empty text, so the directory listing below is what proves that
    // nothing was created.
    EXPECT_EQ(ReadWholeFile(path), "");
    EXPECT_TRUE(m_Setup.Dir.Entries().empty());
}

}  // namespace
