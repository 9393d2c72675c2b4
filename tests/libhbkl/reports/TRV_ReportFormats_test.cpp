#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "reports/TRV_ReportFormats.h"

namespace {

std::set<uint32_t> CodesWith(uint32_t flags)
{
    std::set<uint32_t> codes;
    for (const TRV_ReportFormat& format : TRV_ReportFormats()) {
        if ((format.Flags & flags) == flags)
            codes.insert(format.Code);
    }
    return codes;
}

}  // namespace

// One row per code, in code order; a row that names a file has an
// extension, and a code without a row answers none.
TEST(ReportFormats, OneRowPerCodeAndEveryFileFormatHasItsExtension)
{
    uint32_t previous = 0;
    bool first = true;
    for (const TRV_ReportFormat& format : TRV_ReportFormats()) {
        EXPECT_TRUE(first || format.Code > previous) << format.Code;
        first = false;
        previous = format.Code;
        EXPECT_EQ(TRV_FindReportFormat(format.Code), &format);
        if (format.Flags & (TRV_RF_FILE | TRV_RF_NAMED | TRV_RF_BATCH)) {
            EXPECT_STRNE(format.Extension, "") << format.Code;
        }
    }
    for (uint32_t code : {9u, 17u, 22u, 0xFFFFFFFFu}) {
        EXPECT_EQ(TRV_FindReportFormat(code), nullptr) << code;
        EXPECT_EQ(TRV_ReportFormatHas(code, 0), 0) << code;
        EXPECT_EQ(TRV_ReportFormatExtension(code, 0), nullptr) << code;
    }
}

// The sets the readers of the table rely on: the formats written line by
// line into an e-mail body or a compressed file, the one whose body is
// HTML, those with the UTF-8 mark, the documents every engine writes, the
// report worker's exports and their extensions.
TEST(ReportFormats, TheReadersSets)
{
    EXPECT_EQ(CodesWith(TRV_RF_LINES), (std::set<uint32_t>{0, 1, 2, 5}));
    EXPECT_EQ(CodesWith(TRV_RF_HTML), (std::set<uint32_t>{TRV_REPORT_FORMAT_HTML}));
    EXPECT_EQ(CodesWith(TRV_RF_UTF8_MARK), (std::set<uint32_t>{1, 2}));
    EXPECT_EQ(CodesWith(TRV_RF_DOCUMENT), (std::set<uint32_t>{0, 1, 2, 5, 6, 16}));
    EXPECT_EQ(CodesWith(TRV_RF_SETTING), (std::set<uint32_t>{0, 1, 2, 3, 4, 5, 6, 15, 16, 21}));
    EXPECT_EQ(CodesWith(TRV_RF_BATCH), (std::set<uint32_t>{0, 1, 2, 3, 5, 6, 16, 21}));
    EXPECT_EQ(CodesWith(TRV_RF_FILE), (std::set<uint32_t>{0, 1, 2, 3, 5, 6, 16}));
    EXPECT_STREQ(TRV_ReportFormatExtension(TRV_REPORT_FORMAT_JSON, TRV_RF_BATCH), "json");
    EXPECT_EQ(TRV_ReportFormatExtension(TRV_REPORT_FORMAT_JSON, TRV_RF_FILE), nullptr);
    EXPECT_STREQ(TRV_ReportFormatExtension(TRV_REPORT_FORMAT_HASH_TEST, TRV_RF_NAMED), "txt");
    EXPECT_EQ(TRV_ReportFormatExtension(TRV_REPORT_FORMAT_ODBC, TRV_RF_NAMED), nullptr);
    EXPECT_EQ(TRV_ReportFormatExtension(TRV_REPORT_FORMAT_REPORT_STORE, 0), nullptr);
}

// The sets the save dialogs ask: the formats stored in a database (no file
// name), those saved whole and never compressed, the laid-out documents
// (the consolidated report) and those of them read as pages.
TEST(ReportFormats, TheSaveDialogsSets)
{
    EXPECT_EQ(CodesWith(TRV_RF_DATABASE),
              (std::set<uint32_t>{TRV_REPORT_FORMAT_ODBC, TRV_REPORT_FORMAT_REPORT_STORE}));
    EXPECT_EQ(CodesWith(TRV_RF_WHOLE), (std::set<uint32_t>{TRV_REPORT_FORMAT_NATIVE, TRV_REPORT_FORMAT_ODBC}));
    EXPECT_EQ(CodesWith(TRV_RF_LAID_OUT),
              (std::set<uint32_t>{TRV_REPORT_FORMAT_HTML, TRV_REPORT_FORMAT_PDF, TRV_REPORT_FORMAT_XLSX}));
    EXPECT_EQ(CodesWith(TRV_RF_PAGES), (std::set<uint32_t>{TRV_REPORT_FORMAT_HTML, TRV_REPORT_FORMAT_PDF}));
    EXPECT_EQ(CodesWith(TRV_RF_LAID_OUT | TRV_RF_DOCUMENT), CodesWith(TRV_RF_LAID_OUT));
}
