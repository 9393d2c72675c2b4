/*
 * Checks how a summary value is split into rows: directory lists at each semicolon, other long
 * values at a blank, which is then dropped.
 */
#include "engine/TRV_ExportPdf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A PDF summary cell holds one line: long values become several rows, and
// every character of the value is in one of them.
TEST(ExportPdf, LongSummaryValuesTakeSeveralRows)
{
    const std::string rules = "File Extension Equals: GZ OR (Files With Size More Than 100000 Bytes AND File "
                              "Extension Equals: HTML)";
    // Too long for a row and without a blank to break at, so it must come out whole, with "tail"
    // in the next row.
    const std::string word(90, 'x');
    struct Case {
        const char* Name;
        std::string Value;
        std::vector<std::string> Rows;
    } cases[] = {
        {"Input Dirs", "/srv/a;/srv/b c;/srv/d", {"/srv/a", "/srv/b c", "/srv/d"}},
        {"Input Dirs", "/srv/only", {"/srv/only"}},
        {"Command", "  two  blanks kept  ", {"  two  blanks kept  "}},
        {"Search Rules",
         rules,
         {"File Extension Equals: GZ OR (Files With Size More Than 100000 Bytes", "AND File Extension Equals: HTML)"}},
        {"Results Signature", word + " tail", {word, "tail"}},
        {"Date", "", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        const std::vector<std::string> rows = TRV_ExportPdf::ValueRows(c.Name, c.Value.c_str());
        EXPECT_EQ(rows, c.Rows);
        // Only a row without any blank may exceed the limit. An empty value still gives one empty
        // row.
        for (const std::string& row : rows)
            EXPECT_TRUE(row.size() <= TRV_PDF_SUMMARY_LINE || row.find(' ') == std::string::npos) << row;
    }
}
