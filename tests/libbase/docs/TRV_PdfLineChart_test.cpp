#include "docs/TRV_PdfLineChart.h"

#include <gtest/gtest.h>

#include <cmath>

#include "docs/TRV_PdfDocument.h"
#include "support/ExportTestSupport.h"
#include "support/TempDir.h"

namespace {

struct LineChartFixture : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(Document.Init(0, "Line", "", "", "", "")); }
    TempDir Dir;
    std::string Path = Dir / "line.pdf";
    TRV_PdfDocument Document;
};

using TRV_PdfLineChartTest = LineChartFixture;

}  // namespace

// The title, the axis labels with their suffix over the given range, the
// point labels and the legend reach the page; a chart is drawn once.
TEST_F(TRV_PdfLineChartTest, AxisPointsAndLegend)
{
    TRV_PdfLineChart chart(&Document, "Created Disk Space During Last 3 Days", 100);
    chart.SetLegendWidth(140);
    chart.SetMinValue(0);
    chart.SetMaxValue(50);
    chart.SetYLabelsSuffix(" MB");
    ASSERT_TRUE(chart.AddLegendField("Total:", "70.00 MB"));
    ASSERT_TRUE(chart.AddLegendField("From:", "Mon & \"Tue\""));
    for (int day = 0; day < 4; ++day)
        ASSERT_TRUE(chart.AddValue(10.0 * day + 10, std::to_string(day).c_str()));
    EXPECT_FALSE(chart.AddValue(std::nan(""), "bad"));
    ASSERT_TRUE(chart.Close());
    EXPECT_FALSE(chart.Close());
    EXPECT_FALSE(chart.AddValue(1, "late"));
    ASSERT_TRUE(Document.Save(Path.c_str()));
    const std::string text = PdfText(Path);
    for (const char* expected : {"Created Disk Space During Last 3 Days", "0 MB", "50 MB", "Total:", "70.00 MB",
                                 "From:", "Mon & \"Tue\""})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

// A narrow value range keeps decimals on its axis; a chart without points
// still draws its frame.
TEST_F(TRV_PdfLineChartTest, NarrowRangeAndNoPoints)
{
    TRV_PdfLineChart narrow(&Document, "Narrow", 0);
    narrow.SetYLabelsSuffix(" Files");
    ASSERT_TRUE(narrow.AddValue(1, "a"));
    ASSERT_TRUE(narrow.AddValue(2, "b"));
    ASSERT_TRUE(narrow.Close());
    TRV_PdfLineChart empty(&Document, "Empty", 100);
    ASSERT_TRUE(empty.Close());
    ASSERT_TRUE(Document.Save(Path.c_str()));
    const std::string text = PdfText(Path);
    EXPECT_NE(text.find("1.20 Files"), std::string::npos);
    EXPECT_NE(text.find("Empty"), std::string::npos);
}
