/*
 * Writes a pie chart into a workbook and checks the XML members of the saved file. The workbook
 * hands out both the sheet and the chart; the chart gets its series and style, is placed with
 * InsertChart and is written when the workbook is closed.
 */
#include <gtest/gtest.h>

#include "docs/TRV_XlsWorkbook.h"
#include "support/ExportTestSupport.h"
#include "support/TempDir.h"

TEST(TRV_XlsChart, PieSeriesAddressesTheSheetCells)
{
    TempDir dir;
    const std::string path = dir / "chart.xlsx";
    TRV_XlsWorkbook book;
    ASSERT_TRUE(book.Create(path.c_str(), nullptr));
    TRV_XlsWorksheet* sheet = book.AddWorksheet("Summary");
    for (uint32_t row = 3; row <= 5; ++row) {
        ASSERT_TRUE(sheet->WriteString(row, 1, ("cat" + std::to_string(row)).c_str(), nullptr));
        ASSERT_TRUE(sheet->WriteNumber(row, 3, row * 100.0, nullptr));
    }
    TRV_XlsChart* chart = book.AddPieChart();
    ASSERT_NE(chart, nullptr);
    chart->SetTitle("Disk Space Per Extension");
    ASSERT_TRUE(chart->AddSeries("Summary", 3, 5, 1, 3, "Disk Space Per Extension"));
    // The first row lies behind the last. The refusal also fails the workbook, which is why a
    // second one is needed for the checks of the output.
    EXPECT_FALSE(chart->AddSeries("Summary", 5, 3, 1, 3, "reversed"));
    chart->SetStyle(10);
    ASSERT_TRUE(sheet->InsertChart(8, 1, chart, 0, 0, 1.5, 1.4));
    EXPECT_FALSE(book.Close(nullptr)) << "the refused series fails the workbook";

    TRV_XlsWorkbook good;
    ASSERT_TRUE(good.Create(path.c_str(), nullptr));
    sheet = good.AddWorksheet("Summary");
    // Only one value cell is written: the series names a cell range and does not need the cells to
    // be filled.
    ASSERT_TRUE(sheet->WriteNumber(3, 3, 1, nullptr));
    chart = good.AddPieChart();
    chart->SetTitle("Disk Space Per Extension");
    ASSERT_TRUE(chart->AddSeries("Summary", 3, 5, 1, 3, "Disk Space Per Extension"));
    chart->SetStyle(10);
    ASSERT_TRUE(sheet->InsertChart(8, 1, chart, 0, 0, 1.5, 1.4));
    ASSERT_TRUE(good.Close(nullptr));
    const std::string xml = ZipMember(path, "xl/charts/chart1.xml");
    EXPECT_NE(xml.find("<c:pieChart>"), std::string::npos);
    // Rows and columns count from 0 in the calls but from 1 and A in the formulas: rows 3 to 5 of
    // column 1 become $B$4:$B$6, and column 3 becomes D.
    EXPECT_NE(xml.find("Summary!$B$4:$B$6"), std::string::npos) << xml;
    EXPECT_NE(xml.find("Summary!$D$4:$D$6"), std::string::npos);
    EXPECT_NE(xml.find("<c:style val=\"10\"/>"), std::string::npos);
    EXPECT_NE(xml.find("Disk Space Per Extension"), std::string::npos);
    // The drawing anchor counts from 0 itself, so row 8 stays 8.
    EXPECT_NE(ZipMember(path, "xl/drawings/drawing1.xml").find("<xdr:row>8</xdr:row>"), std::string::npos);
}
