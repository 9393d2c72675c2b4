/*
 * Exports the sample report as CSV and reads it back with a strict parser, so that quoting is
 * judged by the fields that return and not by the raw text. The detailed form is written to a file
 * with three delimiters, the compact form to a list of lines. Both are cut down to the result rows
 * before fields are compared by position.
 */
#include "search/export/TRV_SearchExporterCsv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "libhbk/SearchTestSupport.h"
#include "libhbkl/ReportTestSupport.h"
#include "support/TempDir.h"

namespace {

// The rows after the column header ("Type" first).
std::vector<std::vector<std::string>> ResultRows(const std::vector<std::vector<std::string>>& rows)
{
    // Skips whatever comes before the column header. The header is recognised after the row has
    // been considered for output, so it is not collected itself. A blank line parses as one empty
    // field and is dropped too.
    std::vector<std::vector<std::string>> out;
    bool inResults = false;
    for (const auto& row : rows) {
        if (inResults && !row.empty() && !(row.size() == 1 && row[0].empty()))
            out.push_back(row);
        if (!row.empty() && row[0] == "Type")
            inResults = true;
    }
    return out;
}

}  // namespace

TEST(SearchExporterCsv, DetailedRowsReadBackFieldForField)
{
    TRV_HbkConfig product(23);
    TRV_ConfigObj params("Params", nullptr);
    TRV_HbkConfigUser user(&product, &params);
    TRV_SearchReport report(nullptr, nullptr, nullptr);
    FillSearchReport(&report);
    report.SetShowUsers(1);
    TempDir dir;
    for (char delimiter : {',', ';', '\t'}) {
        // The delimiter is a setting of the user configuration, which is why the export is given
        // one here.
        user.SetCsvReportsDelimiter(static_cast<uint32_t>(delimiter));
        const std::string path = dir / "r.csv";
        ASSERT_EQ(ExportSearch(&report, TRV_REPORT_FORMAT_CSV, TRV_SEARCH_MODE_DETAILED, path, &user), 1u);
        std::string text = ReadWhole(path);
        // Commas in the data must not be taken for separators, so they are parked as \x02 while
        // the delimiter becomes a comma by way of \x01. For example, "File;a,b" turns into
        // "File,a\x02b" and parses as two fields.
        if (delimiter != ',') {
            // The strict reader knows commas only.
            for (char& c : text) {
                if (c == delimiter)
                    c = '\x01';
            }
            for (size_t at = 0; (at = text.find(',', at)) != std::string::npos;)
                text.replace(at, 1, "\x02");
            for (char& c : text) {
                if (c == '\x01')
                    c = ',';
            }
        }
        bool ok = false;
        auto rows = ReadCsvStrict(text, &ok);
        ASSERT_TRUE(ok) << text;
        auto results = ResultRows(rows);
        ASSERT_EQ(results.size(), 8u) << text;
        // Puts the parked commas back, now that the fields are split and a comma can no longer
        // divide one.
        for (auto& row : results) {
            for (auto& field : row) {
                for (char& c : field) {
                    if (c == '\x02')
                        c = ',';
                }
            }
        }
        const std::vector<std::string>& second = results[1];
        ASSERT_EQ(second.size(), 10u);
        EXPECT_EQ(second[0], "File");
        EXPECT_EQ(second[1], "1007");
        // Bits 0x21 in words.
        EXPECT_EQ(second[2], "ARCHIVE READONLY");
        EXPECT_EQ(second[6], "alice");
        EXPECT_EQ(second[7], "Name Like *.txt");
        // A result without a match text shows "NA", so the column is never empty for it.
        EXPECT_EQ(second[8], "NA");
        EXPECT_EQ(second[9], "/srv/b/with blank/with blank, comma.csv");
        EXPECT_EQ(results[0][8], "...<match>, \"here\"...");  // no character replaced
        EXPECT_EQ(results[2][9], "/srv/c,comma/quote \"double\" 'single'.doc");
        // The line break belongs to the file name. It has to stay inside one quoted field and not
        // start a new row.
        EXPECT_EQ(results[3][9], "/srv/a/new\nline.txt");
        EXPECT_EQ(results[7][0], "Dir");
        EXPECT_EQ(results[0][3].substr(0, 5), "2024/");
    }
}

TEST(SearchExporterCsv, CompactRowsAndFormulaLikeNames)
{
    TRV_SearchReport report(nullptr, nullptr, nullptr);
    FillSearchReport(&report);
    uint32_t error = 0;
    // A ninth result whose name begins with an equals sign, filed under directory id 99, which the
    // path hash does not contain.
    report.GetFilePool()->AddResult(report.GetMemPool(), "=cmd|' /C calc'!A0", 0, 99, 0, 0, 1, nullptr, nullptr,
                                    nullptr, &error);
    uint32_t status = 0;
    const std::string text = ExportSearchLines(&report, TRV_REPORT_FORMAT_CSV, TRV_SEARCH_MODE_COMPACT, &status);
    ASSERT_EQ(status, 1u);
    bool ok = false;
    auto rows = ReadCsvStrict(text, &ok);
    ASSERT_TRUE(ok) << text;
    auto results = ResultRows(rows);
    ASSERT_EQ(results.size(), 9u);
    EXPECT_EQ(results[0].size(), 4u);
    // A directory the report does not know: the name alone, kept as text.
    EXPECT_EQ(results[8][3], "'=cmd|' /C calc'!A0") << results[8][3];
}
