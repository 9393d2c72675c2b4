#include "reportdocs/TRV_ChartData.h"
#include "reportdocs/TRV_ChartList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/TRV_CategoryClassifier.h"
#include "records/TRV_CatReport.h"
#include "support/CsvRows.h"
#include "text/TRV_DateTime.h"
#include "support/ExportTestSupport.h"
#include "support/PythonRunner.h"
#include "support/TempDir.h"

namespace {

std::vector<std::string> ChartNames(TRV_List<tagTRV_CHART_VALUE*>* list)
{
    std::vector<std::string> names;
    for (auto* node = list->GetHead(); node; node = node->m_Next)
        names.push_back(node->m_Item->Name);
    return names;
}

void FillChart(TRV_ChartData* chart, const std::vector<uint64_t>& values)
{
    for (size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(chart->AddValue(("v" + std::to_string(i)).c_str(), values[i], 0), 1);
}

}  // namespace

TEST(ChartData, DisplayListFoldsTheSmallOnesIntoOther)
{
    struct DisplayCase {
        std::vector<uint64_t> Values;
        uint32_t Count;
        std::vector<std::string> Names;
    };
    const DisplayCase cases[] = {
        {{60, 50, 40, 30, 20, 10}, 5, {"v0", "v1", "v2", "v3", "v4", "v5"}},
        {{70, 60, 50, 40, 30, 20, 10}, 5, {"v0", "v1", "v2", "v3", "v4", "Other (2)"}},
        {{70, 0, 60, 50, 40, 30, 0, 20, 10, 0}, 5, {"v0", "v2", "v3", "v4", "v5", "Other (2)"}},
        {{70, 60, 0, 0}, 1, {"v0", "v1"}},
        {{0, 0}, 1, {}},
    };
    for (const DisplayCase& c : cases) {
        TRV_ChartData chart;
        FillChart(&chart, c.Values);
        ASSERT_EQ(chart.CalcChartData(TRV_CHART_ALL_VALUES, 0), 1);
        ASSERT_EQ(chart.InitDisplayList(c.Count), 1);
        EXPECT_EQ(ChartNames(chart.GetDisplayList()), c.Names);
    }

    TRV_ChartData chart;
    FillChart(&chart, {70, 60, 50, 40, 30, 20, 10});
    ASSERT_EQ(chart.CalcChartData(TRV_CHART_ALL_VALUES, 0), 1);
    ASSERT_EQ(chart.InitDisplayList(5), 1);
    const tagTRV_CHART_VALUE* other = chart.GetDisplayList()->GetTail()->m_Item;
    EXPECT_EQ(other->Value, 30u);
    EXPECT_DOUBLE_EQ(other->Percent, 30.0 / 280.0 * 100.0);
    ASSERT_EQ(chart.InitDisplayList(), 1);
    EXPECT_EQ(chart.GetDisplayList()->Count(), 7u);
}

TEST(ChartData, CalcSortsFoldsAndKeepsTheTotal)
{
    TRV_ChartData chart;
    FillChart(&chart, {10, 40, 20, 30});
    ASSERT_EQ(chart.CalcChartData(2, 1), 1);
    EXPECT_EQ(ChartNames(chart.GetValueList()), (std::vector<std::string>{"v1", "v3", "Other"}));
    EXPECT_EQ(chart.GetTotal(), 100u);
    EXPECT_DOUBLE_EQ(chart.GetValueList()->GetTail()->m_Item->Percent, 30.0);
    // A second calculation gives the same shares.
    ASSERT_EQ(chart.CalcChartData(TRV_CHART_ALL_VALUES, 0), 1);
    EXPECT_DOUBLE_EQ(chart.GetValueList()->GetHead()->m_Item->Percent, 40.0);

    TRV_ChartData zero;
    FillChart(&zero, {0, 0});
    ASSERT_EQ(zero.CalcChartData(TRV_CHART_ALL_VALUES, 1), 1);
    EXPECT_EQ(zero.GetValueList()->GetHead()->m_Item->Percent, 0.0);

    TRV_ChartData longName;
    ASSERT_EQ(longName.AddValue(std::string(100, 'n').c_str(), 1, 0), 1);
    EXPECT_LE(std::string(longName.GetValueList()->GetHead()->m_Item->Name).size(), 64u);
}

TEST(ChartData, EveryFormatReadsBackWithAHostileName)
{
    const std::string hostile = "<b>&\"x\",y.txt";
    TRV_ChartData chart;
    chart.SetTitle("Disk Space Usage Per File Type & <Kind>");
    chart.SetName("Chart");
    ASSERT_EQ(chart.AddValue(hostile.c_str(), 3072, 0), 1);
    ASSERT_EQ(chart.AddValue("plain", 1024, 0), 1);
    ASSERT_EQ(chart.CalcChartData(TRV_CHART_ALL_VALUES, 1), 1);
    TempDir dir;
    for (uint32_t format : {0u, 1u, 2u, 5u, 6u, 16u, 21u})
        ASSERT_EQ(chart.SaveReport(nullptr, nullptr, (dir / ("c." + std::to_string(format) + (format == 16 ? ".xlsx" : ""))).c_str(), format), 1)
            << format;
    EXPECT_EQ(chart.SaveReport(nullptr, nullptr, (dir / "c.x").c_str(), 3), 0);

    EXPECT_EQ(RunTool({"xmllint", "--xpath", "string(/chart/category[1])", dir / "c.5"}), hostile + "\n");
    EXPECT_EQ(RunTool({"xmllint", "--xpath", "string(/chart/@title)", dir / "c.5"}),
              "Disk Space Usage Per File Type & <Kind>\n");
    EXPECT_EQ(RunTool({"xmllint", "--html", "--noout", dir / "c.0"}), "");
    EXPECT_NE(ReadWholeFile(dir / "c.0").find("&lt;b&gt;&amp;&quot;x&quot;,y.txt"), std::string::npos);
    bool ok = false;
    const CsvTable rows = ReadCsvRows(dir / "c.2", {}, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2], (std::vector<std::string>{hostile, " 3072", " 75.000000"}));
    const std::string json = RunPython("import json,sys\nd=json.load(open(sys.argv[1]))\n"
                                       "print(d['units'], d['data'][0]['name'], d['data'][0]['percent'])\n",
                                       {dir / "c.21"});
    EXPECT_EQ(json, "bytes " + hostile + " 75.000\n");
    EXPECT_NE(ReadWholeFile(dir / "c.1").find(hostile), std::string::npos);
    const XlsxBook book = ReadXlsx(dir / "c.16.xlsx");
    ASSERT_TRUE(book.Read);
    EXPECT_EQ(book.SheetNames, (std::vector<std::string>{"Chart Data"}));
    EXPECT_EQ(book.RowsWith("Chart Data", 1, hostile).size(), 1u);
    EXPECT_NE(PdfText(dir / "c.6").find("plain"), std::string::npos);
}

TEST(ChartList, ChartsFromCategoryReportsInTheModesOrder)
{
    TRV_CatReport categories;
    ASSERT_EQ(categories.Init(), 1);
    TRV_ChartList charts;
    ASSERT_EQ(charts.AddChart(TRV_CLS_MODE_EXTENSION, "n", "2024/03/05", "10:11:12", "host1", "Nightly", &categories,
                              "File Extension", 0, "Disk Space Usage"),
              1);
    EXPECT_EQ(charts.Count(), 0u);

    const std::vector<std::pair<std::string, std::pair<uint32_t, uint64_t>>> values = {
        {"2021", {5, 100}}, {"2019", {1, 300}}, {"2020", {2, 200}}};
    for (const auto& v : values) {
        tagTRV_CLS_CATEGORY* category = nullptr;
        ASSERT_EQ(categories.GetCategory(v.first.c_str(), &category), 1);
        category->Files = v.second.first;
        category->Space = v.second.second;
    }
    ASSERT_EQ(charts.AddChart(TRV_CLS_MODE_EXTENSION, "n", "2024/03/05", "10:11:12", "host1", "Nightly", &categories,
                              "File Extension", 0, "Disk Space Usage"),
              1);
    ASSERT_EQ(charts.AddChart(TRV_CLS_MODE_MYEAR, "n", "not a date", "10:11:12", "host1", "Nightly", &categories,
                              "Modification Year", 1, "Number Of Files"),
              1);
    ASSERT_EQ(charts.Count(), 2u);
    TRV_ChartData* bySpace = nullptr;
    TRV_ChartData* byYear = nullptr;
    ASSERT_EQ(charts.GetChart(0, &bySpace), 1);
    ASSERT_EQ(charts.GetChart(1, &byYear), 1);
    EXPECT_STREQ(bySpace->GetTitle(), "Disk Space Usage Per File Extension");
    EXPECT_EQ(ChartNames(bySpace->GetValueList()), (std::vector<std::string>{"2019", "2020", "2021"}));
    EXPECT_DOUBLE_EQ(bySpace->GetValueList()->GetHead()->m_Item->Percent, 50.0);
    EXPECT_EQ(ChartNames(byYear->GetValueList()), (std::vector<std::string>{"2019", "2020", "2021"}));
    EXPECT_EQ(byYear->GetValueList()->GetTail()->m_Item->Value, 5u);
    EXPECT_EQ(byYear->GetChartId(), 1u);
    EXPECT_NE(std::string(bySpace->GetFooter()).find("| Time: 10:11:12 | Host: host1"), std::string::npos);
    EXPECT_EQ(std::string(byYear->GetFooter()).rfind("Date: not a date |", 0), 0u);

    EXPECT_EQ(charts.DeleteChart(7), 0);
    EXPECT_EQ(charts.DeleteChart(0), 1);
    EXPECT_EQ(charts.Count(), 1u);
    tagTRV_DATE date{};
    EXPECT_EQ(TRV_ChartList::ExtractDate("2024/3/5", &date), 1);
    EXPECT_EQ(date.Year, 2024u);
    EXPECT_EQ(date.Day, 5u);
    EXPECT_EQ(TRV_ChartList::ExtractDate("2024/3", &date), 0);
}
