/*
 * Checks that generated report file names are told apart from others by their shape: a prefix from
 * Harbrook to Report with words between, a date, a six-digit time, an optional number and the
 * wanted extension. For accepted names the prefix found is then passed back as a filter.
 */
#include "reportstore/TRV_ReportFilePattern.h"

#include <gtest/gtest.h>

TEST(TRV_ReportFilePattern, OnlyGeneratedNamesMatch)
{
    // Rejected rows are mostly near misses: suffix 100 fails where 99 passes, the time or day
    // lacks a digit, the month is in numbers, Report or the words before it are missing, or the
    // name holds a directory or no extension.
    struct Case {
        const char* Name;
        const char* Extension;
        int Generated;
        const char* Prefix;
    } cases[] = {
        {"Harbrook Disk Space Analysis Report 17-DEC-2026 013045.csv", "csv", 1,
         "Harbrook Disk Space Analysis Report "},
        {"Harbrook Disk Space Analysis Report 17-Dec-2026 013045_2.csv", "csv", 1,
         "Harbrook Disk Space Analysis Report "},
        {"Harbrook Duplicate Files Report 01-JAN-2025 000000_99.html", "html", 1, "Harbrook Duplicate Files Report "},
        {"Harbrook Disk Space Analysis Report 17-DEC-2026 013045.csv", "txt", 0, ""},
        {"Harbrook Disk Space Analysis Report 17-DEC-2026 013045_100.csv", "csv", 0, ""},
        {"Harbrook Disk Space Analysis Report 17-DEC-2026 01304.csv", "csv", 0, ""},
        {"Harbrook Disk Space Analysis Report 7-DEC-2026 013045.csv", "csv", 0, ""},
        {"Harbrook Disk Space Analysis Report 17-12-2026 013045.csv", "csv", 0, ""},
        {"Harbrook Disk Space Analysis 17-DEC-2026 013045.csv", "csv", 0, ""},
        {"Report 17-DEC-2026 013045.csv", "csv", 0, ""},
        {"Harbrook Report 17-DEC-2026 013045.csv", "csv", 0, ""},
        {"notes.csv", "csv", 0, ""},
        {"Harbrook Disk Space Analysis Report 17-DEC-2026 013045", "", 0, ""},
        {"sub/Harbrook Disk Space Analysis Report 17-DEC-2026 013045.csv", "csv", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TRV_IsGeneratedReportFileName(c.Name, c.Extension), c.Generated) << c.Name;
        if (c.Generated) {
            EXPECT_EQ(TRV_GetGeneratedReportPrefix(c.Name), c.Prefix) << c.Name;
            EXPECT_EQ(TRV_IsGeneratedReportFileName(c.Name, c.Extension, c.Prefix), 1) << c.Name;
            // The same name must fail once a different prefix is asked for.
            EXPECT_EQ(TRV_IsGeneratedReportFileName(c.Name, c.Extension, "Harbrook Other Report "), 0) << c.Name;
        }
    }
    EXPECT_EQ(TRV_IsGeneratedReportFileName(nullptr, "csv"), 0);
}
