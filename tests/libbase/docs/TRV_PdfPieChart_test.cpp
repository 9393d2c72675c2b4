/*
 * Adds pie charts to a PDF document and checks the legend text read back from the saved file.
 * AddValue collects the values, and Close ends the chart, after which both calls are refused. The
 * document is saved only after the chart is closed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfPieChart.h"
#include "support/ExportTestSupport.h"
#include "support/TempDir.h"

namespace {

// Members are built in the order of declaration, so Dir must stay above Path, which is made from
// it. Each test gets a new fixture, and a failed Init in SetUp keeps the test body from running.
struct PieFixture : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(Document.Init(0, "Pie", "", "", "", "")); }
    TempDir Dir;
    std::string Path = Dir / "pie.pdf";
    TRV_PdfDocument Document;
};

using TRV_PdfPieChartTest = PieFixture;

}  // namespace

TEST_F(TRV_PdfPieChartTest, LegendShowsLabelsValuesAndShares)
{
    TRV_PdfPieChart chart(&Document, "Disk Space Usage Per Extension", TRV_PDF_CHART_SPACE, 0, 0);
    // 3 MB and 1 MB make 4 MB in all, hence the shares of 75 % and 25 % below.
    ASSERT_TRUE(chart.AddValue("Pictures & \"Images\"", 3.0 * 1024 * 1024, 0));
    ASSERT_TRUE(chart.AddValue("Musik f\xC3\xBCr alle", 1.0 * 1024 * 1024, 0));
    // Zero is accepted but not drawn, whereas negative values and NaN are refused at once and must
    // not disturb the shares.
    ASSERT_TRUE(chart.AddValue("Empty", 0, 0));
    EXPECT_FALSE(chart.AddValue("Negative", -1, 0));
    EXPECT_FALSE(chart.AddValue("NaN", std::nan(""), 0));
    ASSERT_TRUE(chart.Close());
    EXPECT_FALSE(chart.Close());
    EXPECT_FALSE(chart.AddValue("late", 1, 0));
    ASSERT_TRUE(Document.Save(Path.c_str()));
    const std::string text = PdfText(Path);
    for (const char* expected : {"Disk Space Usage Per Extension", "Pictures & \"Images\"", "3.00 MB", "75.00 %",
                                 "Musik f\xC3\xBCr alle", "1.00 MB", "25.00 %"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    EXPECT_EQ(text.find("Empty"), std::string::npos) << "a zero value gets no slice";
}

TEST_F(TRV_PdfPieChartTest, SmallestValuesFoldIntoOther)
{
    // With a limit of 4, the three largest values, 60, 50 and 40, keep their names, and the rest
    // fold into one slice: 30 + 20 + 10 = 60.
    TRV_PdfPieChart chart(&Document, "Files", TRV_PDF_CHART_FILES, 4, 75);
    for (int i = 1; i <= 6; ++i)
        ASSERT_TRUE(chart.AddValue(("Kind" + std::to_string(i)).c_str(), i * 10.0, 0));
    ASSERT_TRUE(chart.Close());
    ASSERT_TRUE(Document.Save(Path.c_str()));
    const std::string text = PdfText(Path);
    for (const char* kept : {"Kind6", "Kind5", "Kind4", "60 Files", "Other", "60 Files"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept;
    for (const char* folded : {"Kind1", "Kind2", "Kind3"})
        EXPECT_EQ(text.find(folded), std::string::npos) << folded;
}

TEST_F(TRV_PdfPieChartTest, NothingToDrawLeavesTheDocumentEmpty)
{
    TRV_PdfPieChart chart(&Document, "Nothing", TRV_PDF_CHART_SPACE, 0, 0);
    ASSERT_TRUE(chart.AddValue("zero", 0, 0));
    // Closing succeeds even with nothing to draw, but it must not add a page.
    ASSERT_TRUE(chart.Close());
    EXPECT_EQ(Document.GetTotalPageCount(), 0u);
}
