/*
 * Collects the stored reports of one type, host, input and label as a series over time and
 * supplies the title, footer and values to draw it. Rows are offered to ProcessReport first; Init
 * comes after that, because it takes the title and footer from the last row. Categories can then
 * be added, but their values are filled in from outside, and BuildValueList refuses a category
 * until that has happened. The chart owns its categories and classification reports, while the
 * rows belong to someone else and must outlive their use here.
 */
#include "reportstore/TRV_SqlHistoryChart.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/TRV_Reporter.h"
#include "reportdb/TRV_SqlManager.h"
#include "reports/TRV_HbkReportInfo.h"
#include "reportstore/TRV_HbkReportRegistry.h"
#include "text/TRV_Time.h"

TRV_SqlHistoryChart::TRV_SqlHistoryChart(uint32_t reportType, const char* hostName, const char* inputSignature,
                                         const char* inputDescription, const char* label)
    : m_ReportType(reportType)
{
    TRV_StrnCpy(m_HostName, hostName ? hostName : "", sizeof(m_HostName));
    TRV_StrnCpy(m_InputSignature, inputSignature ? inputSignature : "", sizeof(m_InputSignature));
    TRV_StrnCpy(m_InputDescription, inputDescription ? inputDescription : "", sizeof(m_InputDescription));
    TRV_StrnCpy(m_ReportLabel, label ? label : "", sizeof(m_ReportLabel));
    SetObjectValid(m_Reports.IsObjectValid() && m_Categories.IsObjectValid());
}

TRV_SqlHistoryChart::~TRV_SqlHistoryChart()
{
    ClearAll();
}

int TRV_SqlHistoryChart::ClearAll()
{
    // Only the pointers are dropped, as the rows are not the chart's to delete.
    m_Reports.Clear();
    const TRV_HbkReportHooks* hooks =
        m_ClsReports.Count() ? TRV_HbkFindReportHooks(TRV_REPORT_TYPE_CLASSIFICATION) : nullptr;
    // These reports came from the classification engine's load hook, so they go back through its
    // Free and not through delete.
    for (auto* node = m_ClsReports.GetHead(); node && hooks; node = node->m_Next)
        hooks->Free(node->m_Item);
    m_ClsReports.Clear();
    for (auto* node = m_Categories.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_Categories.Clear();
    return 1;
}

// A result of 0 also means that the row belongs to another chart, and only a failed add is
// reported, so a caller can offer a row to several charts in turn. Type, host, input signature and
// label must all match exactly. Rows keep the order in which they arrive, and that is the order of
// the chart's values.
int TRV_SqlHistoryChart::ProcessReport(TRV_SqlReportInfo* row)
{
    if (!row || row->GetReportType() != m_ReportType || strcmp(row->GetHostName(), m_HostName) != 0 ||
        strcmp(row->GetInputSignature(), m_InputSignature) != 0 || strcmp(row->GetLabel(), m_ReportLabel) != 0)
        return 0;
    if (!m_Reports.AddItemToTail(row, row->GetReportId())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlHistoryChart: cannot add report to the list");
        return 0;
    }
    return 1;
}

int TRV_SqlHistoryChart::Init(TRV_SqlManager* manager)
{
    // Without a row there is nothing to take the title and footer from, so an empty chart gives 0.
    auto* last = m_Reports.GetTail();
    if (!last)
        return 0;
    InitTitle(TRV_SQL_CHART_WHOLE_REPORT);
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    TRV_GetCurrentDate(&date);
    TRV_GetCurrentTime(&time);
    char dateText[TRV_MAX_NAME];
    char timeText[TRV_MAX_NAME];
    // Zero-padded to a fixed width, so 7 March 2026 at 09:05:00 reads "2026/03/07" and "09:05:00".
    // This is the time at which the chart was made, not that of a report.
    snprintf(dateText, sizeof(dateText), "%04u/%02u/%02u", date.Year, date.Month, date.Day);
    snprintf(timeText, sizeof(timeText), "%02u:%02u:%02u", time.Hour, time.Minute, time.Second);
    const TRV_SqlReportInfo* row = last->m_Item;
    snprintf(m_Footer, sizeof(m_Footer), "Date: %s | Time: %s | Host: %s | Dirs: %s | Label: %s", dateText, timeText,
             row->GetHostName(), row->GetInputDescription(), row->GetLabel());
    // Classification charts also keep the oldest report's classification
    // results, from which the browser offers the categories.
    if (m_ReportType == TRV_REPORT_TYPE_CLASSIFICATION)
        return LoadClsReport(manager, row);
    return 1;
}

// Asks the classification engine to load a single row and keeps the result in m_ClsReports. A
// missing manager, hook or report gives 0, which Init returns as its own result, so a
// classification chart is not ready without this report.
int TRV_SqlHistoryChart::LoadClsReport(TRV_SqlManager* manager, const TRV_SqlReportInfo* row)
{
    if (!manager)
        return 0;
    const TRV_HbkReportHooks* hooks = TRV_HbkNeedReportHook(
        TRV_REPORT_TYPE_CLASSIFICATION, &TRV_HbkReportHooks::LoadForAnalysis, "TRV_SqlHistoryChart::LoadClsReport");
    std::vector<void*> loaded;
    if (!hooks || !hooks->LoadForAnalysis(manager->GetConfig(), manager->GetUserConfig(), manager->GetParams(),
                                          manager, {row}, &loaded))
        return 0;
    // Holds the report with the engine's own Free as deleter, so a failed add below releases it
    // properly. After release() the list owns it and ClearAll frees it.
    std::unique_ptr<void, void (*)(void*)> report(loaded.front(), hooks->Free);
    auto* typed = static_cast<TRV_ClsReport*>(report.get());
    const char* plugin = hooks->GroupName ? hooks->GroupName(typed) : "";
    // The report is filed under its plug-in name when the engine gives one, and without a key
    // otherwise.
    const int added = *plugin ? m_ClsReports.AddItemToTail(typed, plugin) : m_ClsReports.AddItemToTail(typed);
    if (!added) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot add master CLS report");
        return 0;
    }
    report.release();
    return 1;
}

// A category named "Videos" gives "Videos - History Chart". Both whole-report ids, and an id that
// is not found, use the title of the last report instead, so this cannot fail.
int TRV_SqlHistoryChart::InitTitle(uint32_t categoryId)
{
    TRV_SqlChartCategory* category = nullptr;
    if (categoryId != TRV_SQL_CHART_WHOLE_REPORT && categoryId != TRV_SQL_CHART_WHOLE_REPORT_2 &&
        GetCategory(categoryId, &category)) {
        SetTitle((std::string(category->GetName()) + " - History Chart").c_str());
        return 1;
    }
    auto* last = m_Reports.GetTail();
    SetTitle((std::string(last ? last->m_Item->GetReportTitle() : "") + " - History Chart").c_str());
    return 1;
}

int TRV_SqlHistoryChart::GetCategory(const char* name, const char* pluginName, const char* groupName,
                                     const char* className, TRV_SqlChartCategory** category)
{
    // The stored texts are never null, as the constructor turns null into "". Treating a null
    // argument the same way lets a search with null find a category that was made with null.
    auto same = [](const char* a, const char* b) { return strcmp(a, b ? b : "") == 0; };
    for (auto* node = m_Categories.GetHead(); node; node = node->m_Next) {
        TRV_SqlChartCategory* c = node->m_Item;
        if (same(c->GetName(), name) && same(c->GetPluginName(), pluginName) &&
            same(c->GetGroupName(), groupName) && same(c->GetClassName(), className)) {
            *category = c;
            return 1;
        }
    }
    return 0;
}

int TRV_SqlHistoryChart::GetCategory(uint32_t categoryId, TRV_SqlChartCategory** category)
{
    return m_Categories.GetItem(categoryId, category) && *category ? 1 : 0;
}

// Finds or makes: asking twice for the same four texts returns the same category with any values
// already loaded. The chart keeps ownership, so the pointer handed back is valid only until
// ClearAll.
int TRV_SqlHistoryChart::AddCategory(const char* name, const char* pluginName, const char* groupName,
                                     const char* className, TRV_SqlChartCategory** category)
{
    if (GetCategory(name, pluginName, groupName, className, category))
        return 1;
    auto* made = new (std::nothrow) TRV_SqlChartCategory(name, pluginName, groupName, className);
    uint32_t id = 0;
    // The list assigns the id, so the category learns its own only after the add. That id is what
    // later calls pass to GetCategory, InitTitle and BuildValueList.
    if (!made || !m_Categories.AddItemToTail(made, &id)) {
        delete made;
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_SqlChartCategory");
        return 0;
    }
    made->SetCategoryId(id);
    *category = made;
    return 1;
}

// Fills the list with one number per report in chart order, file counts when fileCounts is not 0
// and bytes otherwise. Old values are dropped first, so a failure leaves the list empty and not
// with the numbers of an earlier choice.
int TRV_SqlHistoryChart::BuildValueList(uint32_t fileCounts, uint32_t categoryId, TRV_List<uint64_t>* values)
{
    values->Clear();
    if (categoryId != TRV_SQL_CHART_WHOLE_REPORT && categoryId != TRV_SQL_CHART_WHOLE_REPORT_2) {
        TRV_SqlChartCategory* category = nullptr;
        if (!GetCategory(categoryId, &category)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Invalid category id - %ld", static_cast<long>(static_cast<int32_t>(categoryId)));
            return 0;
        }
        // Loading needs the report database and is not done here; the caller has to have it done
        // before asking for the values.
        if (!category->IsLoaded()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "The selected category is not loaded");
            return 0;
        }
        TRV_List<uint64_t>* source = fileCounts ? category->GetFileValues() : category->GetSpaceValues();
        for (auto* node = source->GetHead(); node; node = node->m_Next)
            values->AddItemToTail(node->m_Item);
        return 1;
    }
    // Totals of whole reports are read from the rows themselves, so this case needs no loading. A
    // chart without reports gives an empty list and still 1.
    for (auto* node = m_Reports.GetHead(); node; node = node->m_Next)
        values->AddItemToTail(fileCounts ? static_cast<uint64_t>(node->m_Item->GetTotalFiles())
                                         : node->m_Item->GetTotalSpace());
    return 1;
}
