/*
 * Turns category reports into finished charts and keeps them linked under running ids. A chart is
 * filled, ordered and given its shares while a local smart pointer still owns it, and joins the
 * list as the last step, so a failure on the way frees it and leaves the list as it was. Adding,
 * deleting and clearing share the id counter, which only a successful add advances and only
 * ClearAll resets.
 */
#include "reportdocs/TRV_ChartList.h"

#include <cinttypes>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "common/TRV_HbkDateTime.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_CategoryClassifier.h"
#include "records/TRV_CatReport.h"
#include "reportstore/TRV_HbkNames.h"
#include "text/TRV_DateTime.h"
#include "text/TRV_String.h"

namespace {

// The longest footer a chart shows.
constexpr uint32_t kChartFooterLength = 104;

}  // namespace

TRV_ChartList::TRV_ChartList()
{
    SetObjectValid(1);
}

TRV_ChartList::~TRV_ChartList()
{
    // The list nodes hold bare pointers, so the charts have to be deleted here, before the base
    // class goes.
    ClearAll();
}

int TRV_ChartList::ExtractDate(const char* text, tagTRV_DATE* date)
{
    if (!date)
        return 0;
    *date = {};
    if (!text)
        return 0;
    // The parts are collected here first, so text that fails midway leaves the date zeroed:
    // "2024/3" stops at the missing second slash and returns 0. Text after the day is ignored, so
    // "2024/3/7 10:00" gives 2024, 3 and 7.
    uint16_t parts[3] = {};
    const char* at = text;
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        const unsigned long value = strtoul(at, &end, 10);
        if (end == at)
            return 0;
        parts[i] = static_cast<uint16_t>(value);
        if (i < 2) {
            if (*end != '/')
                return 0;
            at = end + 1;
        }
    }
    date->Year = parts[0];
    date->Month = parts[1];
    date->Day = parts[2];
    return 1;
}

int TRV_ChartList::AddChart(uint32_t mode, const char* name, const char* date, const char* time, const char* host,
                            const char* title, TRV_CatReport* categories, const char* modeText, uint32_t chartMode,
                            const char* heading)
{
    // A null report counts as one without categories, which is success rather than an error.
    if (!categories || categories->GetCatCount() == 0)
        return 1;
    std::unique_ptr<TRV_ChartData> chart(new (std::nothrow) TRV_ChartData());
    if (!chart) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ChartList::AddChart: Cannot create chart data object");
        return 0;
    }
    chart->SetName(name);
    chart->SetClsMode(mode);
    chart->SetChartMode(chartMode);
    chart->SetTitle(TRV_FormatString("%s Per %s", heading ? heading : "", modeText ? modeText : "").c_str());

    // The footer keeps the date text as passed unless it both parses and formats.
    std::string dateText = date ? date : "";
    tagTRV_DATE parsed{};
    char formatted[64] = {};
    if (ExtractDate(date, &parsed) && TRV_HbkFormatDateString(&parsed, 0, formatted, sizeof(formatted)))
        dateText = formatted;
    const std::string footer = TRV_FormatString("Date: %s | Time: %s | Host: %s | Title: %s", dateText.c_str(),
                                                time ? time : "", host ? host : "", title ? title : "");
    char shortFooter[TRV_MAX_NAME] = {};
    TRV_BuildShortName(footer.c_str(), kChartFooterLength, shortFooter, sizeof(shortFooter));
    chart->SetFooter(shortFooter);

    // The categories in the classifier's order where it keeps one (the
    // week-day modes), else in hash order.
    std::vector<tagTRV_CLS_CATEGORY*> items;
    if (categories->GetFillCatList() && categories->GetCatList()->Count()) {
        for (auto* node = categories->GetCatList()->GetHead(); node; node = node->m_Next)
            items.push_back(node->m_Item);
    } else {
        try {
            // The new slots start as null, and the loop below skips any that are still null after
            // the fill.
            items.resize(categories->GetCatCount());
        } catch (const std::bad_alloc&) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ChartList::AddChart: Cannot alloc category list");
            return 0;
        }
        categories->FillItemList(items.data(), static_cast<uint32_t>(items.size()));
    }
    for (const tagTRV_CLS_CATEGORY* category : items) {
        if (!category)
            continue;
        // The share is passed as 0 because CalcChartData sets it once the total is known.
        if (!chart->AddValue(category->Name, chartMode == 1 ? category->Files : category->Space, 0))
            return 0;
    }

    // Sorting by amount is the default and also holds for the CWDAY and AWDAY modes. MWDAY keeps
    // the order collected above. The other modes of chart type 1 are sorted by name here, and sort
    // must then be 0 or CalcChartData would reorder them by amount.
    int sort = 1;
    if (TRV_HbkGetClsModeChartType(mode) == 1) {
        if (mode == TRV_CLS_MODE_MWDAY) {
            sort = 0;
        } else if (mode != TRV_CLS_MODE_CWDAY && mode != TRV_CLS_MODE_AWDAY) {
            chart->GetValueList()->SortItemsByName();
            sort = 0;
        }
    }
    uint32_t id = 0;
    if (!chart->CalcChartData(TRV_CHART_ALL_VALUES, sort) || !AddChart(chart.get(), &id))
        return 0;
    // The list owns the chart from here; releasing earlier would leak it if the add failed.
    chart.release();
    return 1;
}

// Takes ownership only when it returns 1; after a 0 the caller still owns the chart. Ids of
// deleted charts are not reused: with 0, 1 and 2 added and 1 deleted, the next chart gets 3.
int TRV_ChartList::AddChart(TRV_ChartData* chart, uint32_t* id)
{
    if (!chart || !AddItemToTail(chart, m_NextChartId))
        return 0;
    chart->SetChartId(m_NextChartId);
    if (id)
        *id = m_NextChartId;
    ++m_NextChartId;
    return 1;
}

int TRV_ChartList::GetChart(uint32_t id, TRV_ChartData** chart) const
{
    return GetItem(id, chart);
}

int TRV_ChartList::DeleteChart(uint32_t id)
{
    TRV_ChartData* chart = nullptr;
    if (!GetItem(id, &chart)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ChartList::DeleteChart: Invalid chart ID - %ld", static_cast<long>(id));
        return 0;
    }
    // The pointer was fetched above because unlinking by id drops the node that holds it.
    DeleteItem(id);
    delete chart;
    return 1;
}

int TRV_ChartList::ClearAll()
{
    // Only the charts are deleted in this loop; the nodes must last until Clear, since the walk
    // still reads m_Next from them.
    for (auto* node = GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    Clear();
    m_NextChartId = 0;
    return 1;
}
