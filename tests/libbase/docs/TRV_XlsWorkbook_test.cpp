/*
 * Checks what a workbook leaves on disk and when. Create starts a temporary file beside the
 * target, sheets and formats are added, and only a successful Close puts the workbook at its path.
 * Any refused sheet or write is remembered and makes Close fail, which leaves the target as it
 * was. Discard or destruction without Close also removes the temporary file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "docs/TRV_XlsWorkbook.h"
#include "support/ExportTestSupport.h"
#include "support/TempDir.h"

namespace {

// Counts the entries directly in the directory, so a leftover temporary file shows up without the
// tests having to know its name.
size_t FilesIn(const std::string& dir)
{
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        (void)entry;
        ++count;
    }
    return count;
}

}  // namespace

TEST(TRV_XlsWorkbook, WritesSheetsPropertiesAndReportFormats)
{
    TempDir dir;
    const std::string path = dir / "book.xlsx";
    TRV_XlsWorkbook book;
    uint32_t error = 0;
    ASSERT_TRUE(book.Create(path.c_str(), &error));
    ASSERT_TRUE(book.SetProperties("Title", "Subject", "Harbrook", "Disk Space Analysis", "Disk Space Analysis"));
    tagTRV_XLS_REPORT_FORMATS formats{};
    // Fills the formats, which start out empty, so it must come before the writes that use them.
    ASSERT_TRUE(book.AddReportFormats(&formats));
    TRV_XlsWorksheet* summary = book.AddWorksheet("Summary");
    TRV_XlsWorksheet* results = book.AddWorksheet("Results");
    ASSERT_NE(summary, nullptr);
    ASSERT_NE(results, nullptr);
    EXPECT_STREQ(results->GetName(), "Results");
    ASSERT_TRUE(summary->WriteString(0, 1, "title", formats.Title));
    ASSERT_TRUE(summary->WriteString(1, 1, "heading", formats.Heading));
    ASSERT_TRUE(summary->WriteString(2, 1, "column", formats.ColumnTitle));
    ASSERT_TRUE(results->WriteNumber(1, 1, 1234567, formats.Number));
    ASSERT_TRUE(results->WriteNumber(2, 1, 12.5, formats.DecimalLast));
    ASSERT_TRUE(results->WriteAbsTime(3, 1, 133500000000000000ull, formats.Date));
    // The workbook is written elsewhere until Close, so a reader never meets a half-written file
    // at this path.
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing reaches the target before Close";
    ASSERT_TRUE(book.Close(&error)) << error;
    EXPECT_EQ(book.GetFirstError(), 0u);
    // Only the workbook is left; the temporary file is gone after Close.
    EXPECT_EQ(FilesIn(dir.Path()), 1u);

    const XlsxBook read = ReadXlsx(path);
    ASSERT_TRUE(read.Read);
    EXPECT_EQ(read.SheetNames, (std::vector<std::string>{"Summary", "Results"}));
    EXPECT_EQ(read.Properties.at("title"), "Title");
    EXPECT_EQ(read.Properties.at("creator"), "Harbrook");
    EXPECT_EQ(read.Properties.at("category"), "Disk Space Analysis");
    // The pointer is asserted before it is used, since Cell gives null for a cell that is not in
    // the sheet.
    ASSERT_NE(read.Cell("Results", 1, 1), nullptr);
    EXPECT_EQ(read.Cell("Results", 1, 1)->NumberFormat, "#,##0");
    EXPECT_EQ(read.Cell("Results", 2, 1)->NumberFormat, "0.00");
    EXPECT_EQ(read.Cell("Results", 3, 1)->NumberFormat, "dd/mm/yyyy hh:mm AM/PM");
    // The reader reports type d only when the number format marks the value as a date, so this
    // also shows that the format reached the cell.
    EXPECT_EQ(read.Cell("Results", 3, 1)->Type, 'd');
    const std::string styles = ZipMember(path, "xl/styles.xml");
    EXPECT_NE(styles.find("FF404040"), std::string::npos);
    EXPECT_NE(styles.find("FF204060"), std::string::npos);
    EXPECT_NE(styles.find("FFE0E0E0"), std::string::npos);
}

TEST(TRV_XlsWorkbook, PropertiesWithControlCharactersOrBadUtf8StayReadableXml)
{
    // A title typed into a form: a control character or a byte that is no
    // UTF-8 would make the document properties no XML, and the workbook
    // one that spreadsheet programs refuse.
    TempDir dir;
    const std::string path = dir / "book.xlsx";
    TRV_XlsWorkbook book;
    ASSERT_TRUE(book.Create(path.c_str(), nullptr));
    // T and j are no hex digits, so these escapes end by themselves and the literals need no
    // split.
    ASSERT_TRUE(book.SetProperties("Bad\x01Title\xff", "Sub\x1bject", "Harbrook", "", ""));
    ASSERT_NE(book.AddWorksheet("Results"), nullptr);
    uint32_t error = 0;
    ASSERT_TRUE(book.Close(&error)) << error;
    const std::string core = ZipMember(path, "docProps/core.xml");
    ASSERT_NE(core.find("Title"), std::string::npos) << core;
    // Of the characters below 0x20, XML 1.0 allows only tab, line feed and carriage return. The
    // cast matters where char is signed: the bytes of U+FFFD would be negative there and fail the
    // comparison.
    for (const char c : core)
        EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n' || c == '\r' || c == '\t')
            << "control character " << static_cast<int>(c) << " in " << core;
    EXPECT_EQ(core.find('\xff'), std::string::npos) << core;
    // Both the control character and the bad byte become U+FFFD. Cell texts are treated
    // differently: they keep such bytes apart.
    EXPECT_NE(core.find("Bad\xEF\xBF\xBDTitle\xEF\xBF\xBD"), std::string::npos) << core;
}

TEST(TRV_XlsWorkbook, RefusedSheetNamesFailTheWorkbook)
{
    // One name for each rule: not empty, no slash, no brackets, at most 31 characters.
    const char* bad[] = {"", "Has/Slash", "[brackets]", "A name that is longer than thirty-one characters"};
    for (const char* name : bad) {
        // A new directory and workbook for each name, so that no refusal is owed to an earlier
        // one.
        TempDir dir;
        const std::string path = dir / "bad.xlsx";
        TRV_XlsWorkbook book;
        ASSERT_TRUE(book.Create(path.c_str(), nullptr));
        EXPECT_EQ(book.AddWorksheet(name), nullptr) << name;
        uint32_t error = 0;
        // The null from AddWorksheet is not the only sign: Close fails too, gives a nonzero error
        // and writes no file.
        EXPECT_FALSE(book.Close(&error)) << name;
        EXPECT_NE(error, 0u);
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(FilesIn(dir.Path()), 0u) << "the temporary file is removed";
    }
    TempDir dir;
    TRV_XlsWorkbook book;
    ASSERT_TRUE(book.Create((dir / "dup.xlsx").c_str(), nullptr));
    ASSERT_NE(book.AddWorksheet("Results"), nullptr);
    // A sheet name can be used once in a workbook; the second use gives null and sets the first
    // error.
    EXPECT_EQ(book.AddWorksheet("Results"), nullptr);
    EXPECT_NE(book.GetFirstError(), 0u);
    // Wrapped in a string so that the text is compared and not the pointer.
    EXPECT_NE(std::string(TRV_XlsWorkbook::GetErrorText(book.GetFirstError())), "");
}

TEST(TRV_XlsWorkbook, FailedWriteKeepsTheOldFile)
{
    TempDir dir;
    const std::string path = dir.WriteFile("keep.xlsx", "old workbook");
    TRV_XlsWorkbook book;
    ASSERT_TRUE(book.Create(path.c_str(), nullptr));
    TRV_XlsWorksheet* sheet = book.AddWorksheet("Results");
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->WriteString(0, 0, "fine", nullptr));
    // Rows count from 0, so TRV_XLS_MAX_ROWS is the first row outside the sheet.
    EXPECT_FALSE(sheet->WriteString(TRV_XLS_MAX_ROWS, 0, "beyond the last row", nullptr));
    // A write after a failed one still returns true. Success of a single write therefore says
    // nothing about the workbook; Close has to be checked.
    EXPECT_TRUE(sheet->WriteString(1, 0, "later writes still work", nullptr));
    EXPECT_FALSE(book.Close(nullptr));
    EXPECT_EQ(FilesIn(dir.Path()), 1u);
    // The old content is still there byte for byte, not merely a file of that name.
    EXPECT_EQ(RunTool({"cat", path}), "old workbook");
}

TEST(TRV_XlsWorkbook, CreateAndCloseFailures)
{
    TempDir dir;
    TRV_XlsWorkbook book;
    uint32_t error = 0;
    EXPECT_FALSE(book.Create((dir / "missing/book.xlsx").c_str(), &error));
    EXPECT_NE(error, 0u);
    EXPECT_FALSE(book.Create(nullptr, &error));
    // With no successful Create there is no workbook to add to or to close, and both calls report
    // it instead of crashing.
    EXPECT_EQ(book.AddWorksheet("Summary"), nullptr);
    EXPECT_FALSE(book.Close(&error));

    TRV_XlsWorkbook discarded;
    ASSERT_TRUE(discarded.Create((dir / "gone.xlsx").c_str(), nullptr));
    ASSERT_NE(discarded.AddWorksheet("Results"), nullptr);
    discarded.Discard();
    EXPECT_EQ(FilesIn(dir.Path()), 0u);
    {
        TRV_XlsWorkbook dropped;
        ASSERT_TRUE(dropped.Create((dir / "dropped.xlsx").c_str(), nullptr));
    }
    EXPECT_EQ(FilesIn(dir.Path()), 0u) << "a workbook destroyed unclosed leaves nothing";
}
