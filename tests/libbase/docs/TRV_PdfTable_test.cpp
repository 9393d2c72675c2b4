/*
 * Checks tables by saving the document and searching its extracted text, and checks the call order
 * a table insists on. The order is OpenHeader, AddColumn, CloseHeader, then OpenRow, cells and
 * CloseRow for each row, and Close before the document is saved. A call out of that order fails
 * and leaves the table failed.
 */
#include <gtest/gtest.h>

#include <string>

#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfTable.h"
#include "support/ExportTestSupport.h"
#include "support/TempDir.h"

namespace {

// Each test gets a new fixture, and so its own directory and initialised document. Path is built
// from Dir, so Dir must stay declared before it.
struct PdfFixture : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(Document.Init(0, "Tables", "", "", "DejaVu Sans", "DejaVu Sans")); }
    // Uses EXPECT_TRUE because the ASSERT macros return without a value and do not compile in a
    // function that returns a string. After a failed save the text is still read, and the test
    // carries on.
    std::string SaveText()
    {
        EXPECT_TRUE(Document.Save(Path.c_str()));
        return PdfText(Path);
    }
    TempDir Dir;
    std::string Path = Dir / "table.pdf";
    TRV_PdfDocument Document;
};

using TRV_PdfTableTest = PdfFixture;

}  // namespace

TEST_F(TRV_PdfTableTest, CellsShowTextNumbersAndBars)
{
    TRV_PdfTable table(&Document, "Files of /data", 1);
    ASSERT_TRUE(table.OpenHeader(18));
    ASSERT_TRUE(table.AddColumn(32, "Type"));
    ASSERT_TRUE(table.AddColumn(0, "Name"));
    ASSERT_TRUE(table.AddColumn(60, "Files"));
    ASSERT_TRUE(table.AddColumn(80, "Size (%)"));
    ASSERT_TRUE(table.CloseHeader());
    // The names cover XML-like markup, multi-byte UTF-8 and a byte that is no UTF-8. The last one
    // must come out with U+FFFD (EF BF BD) in place of 0xFF. The literals are split where the next
    // letter is a hex digit and would be taken into the escape.
    const char* names[] = {"say \"hi\" & <go>.txt", "Gr\xC3\xB6\xC3\x9F" "e \xC3\xA9t\xC3\xA9.doc", "bad\xFF" "byte"};
    for (const char* name : names) {
        ASSERT_TRUE(table.OpenRow());
        ASSERT_TRUE(table.AddDataText("File"));
        ASSERT_TRUE(table.AddDataText(name));
        ASSERT_TRUE(table.AddDataString("%lu", 1234567ul));
        ASSERT_TRUE(table.AddDataProgress(68, 42.5));
        ASSERT_TRUE(table.CloseRow());
    }
    ASSERT_TRUE(table.Close());
    const std::string text = SaveText();
    EXPECT_NE(text.find("Files of /data"), std::string::npos);
    for (const char* title : {"Type", "Name", "Files", "Size (%)"})
        EXPECT_NE(text.find(title), std::string::npos) << title;
    EXPECT_NE(text.find("say \"hi\" & <go>.txt"), std::string::npos);
    EXPECT_NE(text.find("Gr\xC3\xB6\xC3\x9F" "e \xC3\xA9t\xC3\xA9.doc"), std::string::npos);
    EXPECT_NE(text.find("bad\xEF\xBF\xBD" "byte"), std::string::npos);
    // Three rows hold the same number and bar, so a count of exactly 3 means one print per row.
    // The number has no digit grouping, and 42.5 is printed with two decimals.
    EXPECT_EQ(CountOf(text, "1234567"), 3u);
    EXPECT_EQ(CountOf(text, "42.50 %"), 3u);
}

TEST_F(TRV_PdfTableTest, LongTextKeepsBothEnds)
{
    TRV_PdfTable table(&Document, "", 0);
    ASSERT_TRUE(table.OpenHeader(18));
    ASSERT_TRUE(table.AddColumn(120, "Path"));
    ASSERT_TRUE(table.AddColumn(0, "Rest"));
    ASSERT_TRUE(table.CloseHeader());
    std::string path = "/start";
    // The path grows to 6 + 40 * 7 + 8 = 294 characters, far too long for the column of 120.
    for (int i = 0; i < 40; ++i)
        path += "/middle";
    path += "/end.txt";
    ASSERT_TRUE(table.OpenRow());
    ASSERT_TRUE(table.AddDataText(path.c_str()));
    ASSERT_TRUE(table.CloseRow());
    ASSERT_TRUE(table.Close());
    const std::string text = SaveText();
    // E2 80 A6 is the ellipsis U+2026 that marks the cut. The searches start from it in both
    // directions, so the start of the path must stand before it and the end after it.
    const size_t cut = text.find("\xE2\x80\xA6");
    ASSERT_NE(cut, std::string::npos);
    EXPECT_NE(text.rfind("/start", cut), std::string::npos);
    EXPECT_NE(text.find("end.txt", cut), std::string::npos);
}

TEST_F(TRV_PdfTableTest, RowsFlowOntoNewPages)
{
    // With flag 1 the column title is repeated on every page; with 0 it appears once. Each pass
    // needs its own document, or the second count would include the pages of the first.
    for (uint32_t flags : {1u, 0u}) {
        TRV_PdfDocument document;
        ASSERT_TRUE(document.Init(0, "Flow", "", "", "", ""));
        TRV_PdfTable table(&document, "Long table", flags);
        ASSERT_TRUE(table.OpenHeader(18));
        ASSERT_TRUE(table.AddColumn(0, "ColumnTitle"));
        ASSERT_TRUE(table.CloseHeader());
        for (int i = 0; i < 150; ++i) {
            ASSERT_TRUE(table.OpenRow());
            ASSERT_TRUE(table.AddDataString("row %d", i));
            ASSERT_TRUE(table.CloseRow());
        }
        ASSERT_TRUE(table.Close());
        ASSERT_TRUE(document.Save(Path.c_str()));
        const std::string text = PdfText(Path);
        const int pages = PdfPageCount(Path);
        EXPECT_GE(pages, 3);
        EXPECT_EQ(static_cast<int>(document.GetTotalPageCount()), pages);
        EXPECT_EQ(CountOf(text, "ColumnTitle"), flags ? static_cast<size_t>(pages) : 1u);
        // The table title is not repeated, whichever flag is set.
        EXPECT_EQ(CountOf(text, "Long table"), 1u);
        EXPECT_NE(text.find("row 149"), std::string::npos);
    }
}

TEST_F(TRV_PdfTableTest, CallsOutOfOrderFail)
{
    {
        // Each case takes a new table because a failure sticks, and an earlier one would hide what
        // the next case tests.
        TRV_PdfTable table(&Document, "t", 1);
        EXPECT_FALSE(table.AddColumn(10, "x"));
        EXPECT_FALSE(table.OpenHeader(18)) << "a failed table stays failed";
    }
    {
        TRV_PdfTable table(&Document, "t", 1);
        ASSERT_TRUE(table.OpenHeader(18));
        EXPECT_FALSE(table.CloseHeader()) << "no columns";
    }
    {
        TRV_PdfTable table(&Document, "t", 1);
        ASSERT_TRUE(table.OpenHeader(18));
        ASSERT_TRUE(table.AddColumn(0, "one"));
        // The header is still open here; a row needs CloseHeader first.
        EXPECT_FALSE(table.OpenRow());
    }
    {
        TRV_PdfTable table(&Document, "t", 1);
        ASSERT_TRUE(table.OpenHeader(18));
        ASSERT_TRUE(table.AddColumn(0, "one"));
        ASSERT_TRUE(table.CloseHeader());
        ASSERT_TRUE(table.OpenRow());
        ASSERT_TRUE(table.AddDataText("a"));
        // The table has one column, so the second cell is one too many. CloseRow and Close then
        // fail as well, though the first cell was accepted.
        EXPECT_FALSE(table.AddDataText("b")) << "more cells than columns";
        EXPECT_FALSE(table.CloseRow());
        EXPECT_FALSE(table.Close());
    }
    TRV_PdfDocument notInitialised;
    // The constructor takes a document on which Init was never called; OpenHeader is the call that
    // reports it.
    TRV_PdfTable table(&notInitialised, "t", 1);
    EXPECT_FALSE(table.OpenHeader(18));
}
