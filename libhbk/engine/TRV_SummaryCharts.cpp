#include "engine/TRV_SummaryCharts.h"

#include <new>

#include "core/TRV_Reporter.h"
#include "text/TRV_String.h"

namespace {

struct ChartDef {
    uint32_t Mode;
    const char* Title;
};
constexpr ChartDef kCharts[] = {{0, "File Extension"},    {1, "File Category"},      {17, "Top Directory"},
                                {4, "Creation Time"},     {5, "Modification Time"},  {6, "Last Access Time"},
                                {18, "Creation Year"},    {19, "Modification Year"}, {20, "Last Access Year"},
                                {16, "File Attribute"}};
constexpr ChartDef kOwnerChart = {3, "User Name"};

}  // namespace

int TRV_SummaryCharts::Init(TRV_List<tagTRV_SUMMARY_REPORT_CHART*>* charts, int withOwners, const char* className)
{
    Clear(charts);
    for (const ChartDef& chart : kCharts)
        Add(charts, chart.Mode, chart.Title, className);
    if (withOwners)
        Add(charts, kOwnerChart.Mode, kOwnerChart.Title, className);
    return 1;
}

int TRV_SummaryCharts::Add(TRV_List<tagTRV_SUMMARY_REPORT_CHART*>* charts, uint32_t mode, const char* title,
                           const char* className)
{
    auto* chart = new (std::nothrow) tagTRV_SUMMARY_REPORT_CHART{};
    if (chart) {
        chart->Mode = mode;
        TRV_StrnCpy(chart->Title, title, sizeof(chart->Title));
        if (charts->AddItemToTail(chart))
            return 1;
        delete chart;
    }
    TRV_REPORT(TRV_LEVEL_ERROR, "%s::AddChart: cannot alloc chart structure", className);
    return 0;
}

void TRV_SummaryCharts::Clear(TRV_List<tagTRV_SUMMARY_REPORT_CHART*>* charts)
{
    for (auto* node = charts->GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    charts->Clear();
}
