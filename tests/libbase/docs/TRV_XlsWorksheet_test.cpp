/*
 * Writes cells, closes the workbook and reads it back with ReadXlsx, so that types, texts and
 * formats are checked as a reader finds them. Rows and columns count from 0 in both directions.
 * Writes outside the sheet are refused and fail the workbook, while an overlong text is shortened
 * and accepted.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "docs/TRV_XlsWorkbook.h"
#include "support/ExportTestSupport.h"
#include "support/TempDir.h"
#include "text/TRV_Time.h"

TEST(TRV_XlsWorksheet, CellsKeepTheirTypes)
{
    TempDir dir;
    const std::string path = dir / "cells.xlsx";
    TRV_XlsWorkbook book;
    ASSERT_TRUE(book.Create(path.c_str(), nullptr));
    TRV_XlsWorksheet* sheet = book.AddWorksheet("Cells");
    ASSERT_NE(sheet, nullptr);
    // The arguments are first column, last column and width, so the next call sets columns 1 to 3
    // together.
    ASSERT_TRUE(sheet->SetColumn(0, 0, 3));
    ASSERT_TRUE(sheet->SetColumn(1, 3, 20));
    // Row by row: markup characters, multi-byte UTF-8, a byte that is no UTF-8, a text like a
    // formula, and an empty text.
    const char* texts[] = {"say \"hi\" & <go>", "Gr\xC3\xB6\xC3\x9F" "e", "bad\xFF" "byte", "=1+1", ""};
    for (uint32_t i = 0; i < 5; ++i)
        ASSERT_TRUE(sheet->WriteString(i, 1, texts[i], nullptr));
    // The number does not fit in 32 bits and must read back with all its digits, without an
    // exponent.
    ASSERT_TRUE(sheet->WriteNumber(0, 2, 5000000000.0, nullptr));
    const uint64_t time = TRV_UnixTimeToAbsTime(1700000000, 0);
    TRV_XlsFormat* dateFormat = book.AddFormat();
    ASSERT_NE(dateFormat, nullptr);
    dateFormat->SetNumFormat("yyyy-mm-dd hh:mm:ss");
    ASSERT_TRUE(sheet->WriteAbsTime(0, 3, time, dateFormat));
    // A time of 0 stands for unknown and is written as the text NA, not as a date.
    ASSERT_TRUE(sheet->WriteAbsTime(1, 3, 0, dateFormat));
    ASSERT_TRUE(book.Close(nullptr));

    const XlsxBook read = ReadXlsx(path);
    ASSERT_TRUE(read.Read);
    EXPECT_EQ(read.Text("Cells", 0, 1), "say \"hi\" & <go>");
    EXPECT_EQ(read.Text("Cells", 1, 1), "Gr\xC3\xB6\xC3\x9F" "e");
    // A byte that is no UTF-8 is kept as U+F700 + byte, as in the other
    // reports that must be valid text (U+F7FF for 0xFF).
    EXPECT_EQ(read.Text("Cells", 2, 1), "bad\xEF\x9F\xBF" "byte");
    EXPECT_EQ(read.Cell("Cells", 3, 1)->Type, 's') << "a text that looks like a formula stays text";
    // An empty text without a format leaves no cell at all, so the lookup gives null.
    EXPECT_EQ(read.Cell("Cells", 4, 1), nullptr);
    EXPECT_EQ(read.Cell("Cells", 0, 2)->Type, 'n');
    EXPECT_EQ(read.Text("Cells", 0, 2), "5000000000");
    tagTRV_DATE date{};
    tagTRV_TIME clock{};
    // The expected text comes from the same time value through TRV_ConvertAbsTime, so the test
    // does not depend on the time zone that conversion uses.
    ASSERT_TRUE(TRV_ConvertAbsTime(time, &date, &clock));
    char expected[64];
    snprintf(expected, sizeof(expected), "%04u-%02u-%02u %02u:%02u:%02u", date.Year, date.Month, date.Day, clock.Hour,
             clock.Minute, clock.Second);
    EXPECT_EQ(read.Cell("Cells", 0, 3)->Type, 'd');
    EXPECT_EQ(read.Text("Cells", 0, 3), expected);
    ASSERT_NE(read.Cell("Cells", 1, 3), nullptr);
    EXPECT_EQ(read.Cell("Cells", 1, 3)->Type, 's') << "an unknown time is the text NA";
    EXPECT_EQ(read.Text("Cells", 1, 3), "NA");
    // D2 is row 1, column 3. The s attribute is the index of the cell style, which must be there
    // although the cell holds text.
    EXPECT_NE(ZipMember(path, "xl/worksheets/sheet1.xml").find("<c r=\"D2\" s="), std::string::npos)
        << "the unknown time keeps its cell format";
    // The tolerance of 1 allows for a stored width that differs a little from the one asked for.
    // Column 3 is the end of the range 1 to 3 and shows that the range includes its last column.
    EXPECT_NEAR(read.ColumnWidths.at("Cells").at(0), 3, 1);
    EXPECT_NEAR(read.ColumnWidths.at("Cells").at(3), 20, 1);
}

TEST(TRV_XlsWorksheet, OverlongTextIsCutWithAMarker)
{
    TempDir dir;
    const std::string path = dir / "long.xlsx";
    TRV_XlsWorkbook book;
    ASSERT_TRUE(book.Create(path.c_str(), nullptr));
    TRV_XlsWorksheet* sheet = book.AddWorksheet("Long");
    std::string text;
    // The text is 100 characters over the limit, and twice as long in bytes as in characters, so a
    // limit counted in bytes would cut it in the wrong place.
    for (uint32_t i = 0; i < TRV_XLS_MAX_STRING + 100; ++i)
        text += "\xC3\xA4";  // two bytes, one character
    ASSERT_TRUE(sheet->WriteString(0, 0, text.c_str(), nullptr));
    ASSERT_TRUE(book.Close(nullptr));
    const std::string cell = ReadXlsx(path).Text("Long", 0, 0);
    ASSERT_GE(cell.size(), 3u);
    EXPECT_EQ(cell.substr(cell.size() - 3), "\xE2\x80\xA6");
    // One character of the limit goes to the ellipsis: TRV_XLS_MAX_STRING - 1 letters of two bytes
    // each, then three bytes for the marker. The cell holds exactly the limit in characters.
    EXPECT_EQ(cell.size(), (TRV_XLS_MAX_STRING - 1) * 2 + 3);
}

TEST(TRV_XlsWorksheet, OutOfRangeWritesFail)
{
    TempDir dir;
    TRV_XlsWorkbook book;
    ASSERT_TRUE(book.Create((dir / "range.xlsx").c_str(), nullptr));
    TRV_XlsWorksheet* sheet = book.AddWorksheet("Range");
    EXPECT_FALSE(sheet->WriteNumber(TRV_XLS_MAX_ROWS, 0, 1, nullptr));
    // The column is passed as 16 bits. The cast keeps the value only while TRV_XLS_MAX_COLS fits;
    // beyond that it would wrap to a valid column.
    EXPECT_FALSE(sheet->WriteNumber(0, static_cast<uint16_t>(TRV_XLS_MAX_COLS), 1, nullptr));
    // A null chart is refused even at a valid cell.
    EXPECT_FALSE(sheet->InsertChart(0, 0, nullptr, 0, 0, 1, 1));
    EXPECT_FALSE(book.Close(nullptr));
}

// File names as cells: a line break stays a line break, and names that
// differ only in a byte that is no UTF-8, or in a control character, stay
// apart (each such byte as U+F700 + byte).
TEST(TRV_XlsWorksheet, OddNamesKeepWhatTheyAre)
{
    TempDir dir;
    const std::string path = dir / "names.xlsx";
    TRV_XlsWorkbook book;
    ASSERT_TRUE(book.Create(path.c_str(), nullptr));
    TRV_XlsWorksheet* sheet = book.AddWorksheet("Names");
    ASSERT_NE(sheet, nullptr);
    // Two of the names differ only in their last byte, E9 against E8. They become U+F7E9 (EF 9F
    // A9) and U+F7E8 (EF 9F A8), where a common replacement character would make them equal. The
    // control character 07 becomes U+F707 (EF 9C 87).
    const char* names[] = {"two\nlines", "caf\xE9", "caf\xE8", "bell\x07"};
    for (uint32_t i = 0; i < 4; ++i)
        ASSERT_TRUE(sheet->WriteString(i, 0, names[i], nullptr));
    ASSERT_TRUE(book.Close(nullptr));
    const XlsxBook read = ReadXlsx(path);
    ASSERT_TRUE(read.Read);
    EXPECT_EQ(read.Text("Names", 0, 0), "two\nlines");
    EXPECT_EQ(read.Text("Names", 1, 0), "caf\xEF\x9F\xA9");
    EXPECT_EQ(read.Text("Names", 2, 0), "caf\xEF\x9F\xA8");
    EXPECT_EQ(read.Text("Names", 3, 0), "bell\xEF\x9C\x87");
}
