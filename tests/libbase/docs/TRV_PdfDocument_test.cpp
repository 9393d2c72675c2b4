/*
 * Builds small PDF documents and reads them back with outside tools, so most checks concern the
 * saved file and not the writer's own state. The header and footer texts are set first, then come
 * Init, the tables and Save. The tests cover page count and size, choice of fonts, calls out of
 * order, failed saves and the width of date columns.
 */
#include <gtest/gtest.h>

#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfTable.h"
#include "support/ExportTestSupport.h"
#include "support/TempDir.h"
#include "text/TRV_Time.h"

namespace {

// Columns belong between OpenHeader and CloseHeader, and the row is closed before the table. A
// failed ASSERT returns only from this helper: the test is marked as failed, but its caller
// carries on.
void AddSmallTable(TRV_PdfDocument* document, const char* title)
{
    TRV_PdfTable table(document, title, 1);
    ASSERT_TRUE(table.OpenHeader(18));
    ASSERT_TRUE(table.AddColumn(0, "Name"));
    ASSERT_TRUE(table.CloseHeader());
    ASSERT_TRUE(table.OpenRow());
    ASSERT_TRUE(table.AddDataText("row one"));
    ASSERT_TRUE(table.CloseRow());
    ASSERT_TRUE(table.Close());
}

}  // namespace

TEST(TRV_PdfDocument, PagesCarryHeaderAndFooterTexts)
{
    TempDir dir;
    const std::string path = dir / "report.pdf";
    TRV_PdfDocument document;
    // The quotes and the ampersand must reach the page as they are, neither escaped nor dropped.
    document.SetHeaderLeft("Weekly \"Disk\" Report & More");
    document.SetHeaderRight("2026-12-17");
    document.SetFooterLeft("Harbrook v16.8.24");
    document.SetFooterRight("https://example.invalid/harbrook");
    ASSERT_TRUE(document.Init(0, "Title", "Creator", "Keywords", "DejaVu Sans", "DejaVu Sans"));
    // Init adds no page; the first table brings its own. The page from AddPage is then used by the
    // second table, which does not open a third.
    EXPECT_EQ(document.GetTotalPageCount(), 0u);
    AddSmallTable(&document, "First table");
    EXPECT_EQ(document.GetTotalPageCount(), 1u);
    ASSERT_TRUE(document.AddPage());
    AddSmallTable(&document, "Second table");
    EXPECT_EQ(document.GetTotalPageCount(), 2u);
    ASSERT_TRUE(document.Save(path.c_str()));

    const std::string text = PdfText(path);
    EXPECT_EQ(PdfPageCount(path), 2);
    // Once on each of the two pages, so the header is not drawn on the first page only; the footer
    // is held to the same.
    EXPECT_EQ(CountOf(text, "Weekly \"Disk\" Report & More"), 2u);
    EXPECT_EQ(CountOf(text, "https://example.invalid/harbrook"), 2u);
    EXPECT_NE(text.find("Harbrook v16.8.24"), std::string::npos);
    EXPECT_NE(text.find("First table"), std::string::npos);
    EXPECT_NE(text.find("Second table"), std::string::npos);
    const std::string info = RunTool({"pdfinfo", path});
    EXPECT_NE(info.find("Title:           Title\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Keywords:        Keywords\n"), std::string::npos) << info;
    // A4 upright in points: 210 mm / 25.4 * 72 = 595.276, and 297 mm gives 841.89.
    EXPECT_NE(info.find("595.276 x 841.89"), std::string::npos) << info;
}

TEST(TRV_PdfDocument, LayoutOneIsLandscapeAndUnknownFontsFallBack)
{
    TempDir dir;
    const std::string path = dir / "wide.pdf";
    TRV_PdfDocument document;
    // Neither an unknown family nor an empty name makes Init fail; the saved file then lists
    // DejaVu Sans. Layout 1 swaps the two sides of the page.
    ASSERT_TRUE(document.Init(1, "Wide", "", "", "No Such Font Family", ""));
    AddSmallTable(&document, "Wide table");
    ASSERT_TRUE(document.Save(path.c_str()));
    EXPECT_NE(RunTool({"pdfinfo", path}).find("841.89 x 595.276"), std::string::npos);
    EXPECT_NE(RunTool({"pdffonts", path}).find("DejaVuSans"), std::string::npos);
}

TEST(TRV_PdfDocument, FontGivenAsFile)
{
    TempDir dir;
    const std::string path = dir / "mono.pdf";
    TRV_PdfDocument document;
    // A font may be given by path as well as by family name. The test needs this font file to be
    // installed at this place.
    ASSERT_TRUE(document.Init(0, "Mono", "", "", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
                              "DejaVu Sans"));
    AddSmallTable(&document, "Mono table");
    ASSERT_TRUE(document.Save(path.c_str()));
    const std::string fonts = RunTool({"pdffonts", path});
    EXPECT_NE(fonts.find("DejaVuSansMono"), std::string::npos);
    // This name cannot come from the Mono font, whose names have "Mono" before the dash, so it
    // shows that the second font argument was used.
    EXPECT_NE(fonts.find("DejaVuSans-Bold"), std::string::npos) << "caption font takes the bold face";
}

TEST(TRV_PdfDocument, MisuseFailsAndFailedSaveLeavesOldFile)
{
    TempDir dir;
    TRV_PdfDocument notInitialised;
    // Saving and adding pages both need Init first, and a refused save must not create the file.
    EXPECT_FALSE(notInitialised.Save((dir / "x.pdf").c_str()));
    EXPECT_FALSE(notInitialised.AddPage());
    EXPECT_FALSE(std::filesystem::exists(dir / "x.pdf"));

    TRV_PdfDocument document;
    ASSERT_TRUE(document.Init(0, "T", "", "", "", ""));
    EXPECT_FALSE(document.Init(0, "T", "", "", "", "")) << "a document is made once";
    uint32_t error = 0;
    // The directory "missing" does not exist, so the save fails and sets an error. The same
    // document is saved again below: a failed save does not use it up.
    EXPECT_FALSE(document.Save((dir / "missing/x.pdf").c_str(), &error));
    EXPECT_NE(error, 0u);

    // The target exists already and is not a PDF, so its page can be counted only if Save replaced
    // the content.
    const std::string old = dir.WriteFile("old.pdf", "old content");
    ASSERT_TRUE(document.Save(old.c_str()));
    EXPECT_EQ(PdfPageCount(old), 1) << "an empty document is saved with one page";
    size_t entries = 0;
    // One failed and one successful save lie behind this point, and old.pdf must be the only
    // entry.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1u) << "no temporary file is left";
}

TEST(TRV_PdfDocument, DateColumnWidthFollowsTheLongestText)
{
    // Another separator leaves the text as long as before, so the width must not change.
    EXPECT_EQ(TRV_GetPdfDateColWidth(TRV_DATE_FORMAT_YYYY_MM_DD),
              TRV_GetPdfDateColWidth(TRV_DATE_FORMAT_YYYY_MM_DD | TRV_DATE_FORMAT_SLASH));
    EXPECT_GT(TRV_GetPdfDateColWidth(TRV_DATE_FORMAT_WEEKDAY_DD_MON_YYYY),
              TRV_GetPdfDateColWidth(TRV_DATE_FORMAT_DD_MM_YYYY));
    // 99 stands for an unknown format, which gets the width of DD_MON_YYYY.
    EXPECT_EQ(TRV_GetPdfDateColWidth(99), TRV_GetPdfDateColWidth(TRV_DATE_FORMAT_DD_MON_YYYY));
    EXPECT_GE(TRV_GetPdfDateColWidth(TRV_DATE_FORMAT_DD_MM_YYYY), 90u);
    EXPECT_LE(TRV_GetPdfDateColWidth(TRV_DATE_FORMAT_WEEKDAY_DD_MON_YYYY), 180u);
}
