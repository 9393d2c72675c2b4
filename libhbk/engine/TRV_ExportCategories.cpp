#include "engine/TRV_ExportCategories.h"

#include <cstdio>
#include <new>
#include <utility>

#include "core/TRV_Reporter.h"
#include "docs/TRV_XlsChart.h"
#include "docs/TRV_XlsWorksheet.h"
#include "text/TRV_String.h"

TRV_ExportCategories::TRV_ExportCategories(TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* table, uint64_t categorySpace,
                                           Chooser chooser)
    : m_Table(table), m_CategorySpace(categorySpace), m_Chooser(std::move(chooser)), m_Caption()
{
}

int TRV_ExportCategories::HasCategories(const TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* table)
{
    return table && table->GetItemCount() > 0 ? 1 : 0;
}

int TRV_ExportCategories::Gather(uint32_t sortMode, const char* allocMessage, int all)
{
    m_All.clear();
    m_List.Clear();
    m_Caption[0] = '\0';
    uint32_t count = m_Table ? m_Table->GetItemCount() : 0;
    try {
        m_All.resize(count);
    } catch (const std::bad_alloc&) {
        if (allocMessage)
            TRV_REPORT(TRV_LEVEL_ERROR, "%s", allocMessage);
        return 0;
    }
    if (count && !m_Table->FillItemArray(m_All.data(), count))
        return 0;
    if (count > 1 && sortMode != TRV_EXPORT_CATS_NO_SORT)
        TRV_SortCategories(m_All.data(), count, sortMode);
    if (!m_Chooser)
        return 0;
    return m_Chooser(m_All.data(), count, &m_List, m_Caption, sizeof(m_Caption), all);
}

std::string TRV_ExportCategories::FilesText(const tagTRV_CLS_CATEGORY* category)
{
    char text[64];
    uint32_t files = category ? category->Files : 0;
    snprintf(text, sizeof(text), "%ld File%s", static_cast<long>(files), files < 2 ? "" : "s");
    return text;
}

std::string TRV_ExportCategories::SpaceText(const tagTRV_CLS_CATEGORY* category)
{
    char text[TRV_MAX_NAME] = {};
    TRV_FormatSize(category ? category->Space : 0, text, sizeof(text));
    return text;
}

double TRV_ExportCategories::Percent(const tagTRV_CLS_CATEGORY* category) const
{
    const uint64_t space = category ? category->Space : 0;
    if (!space || !m_CategorySpace)
        return 0.0;
    return static_cast<double>(space) / static_cast<double>(m_CategorySpace) * 100.0;
}

std::string TRV_ExportCategories::PercentText(const tagTRV_CLS_CATEGORY* category) const
{
    char text[TRV_MAX_NAME] = {};
    TRV_FormatPercent(Percent(category), text, sizeof(text));
    return text;
}

int TRV_ExportCategories::Choose(tagTRV_CLS_CATEGORY** categories, uint32_t count,
                                 TRV_List<tagTRV_CLS_CATEGORY*>* list, char* title, uint32_t titleLength, int showAll,
                                 int filterActive)
{
    if (!list || (count && !categories))
        return 0;
    uint32_t taken = 0;
    if (showAll) {
        for (uint32_t i = 0; i < count; ++i)
            list->AddItemToTail(categories[i]);
        if (title && titleLength)
            snprintf(title, titleLength, "%ld File Categor%s", static_cast<long>(count), count == 1 ? "y" : "ies");
    } else if (filterActive) {
        for (uint32_t i = 0; i < count; ++i) {
            if (categories[i] && categories[i]->Selected) {
                list->AddItemToTail(categories[i]);
                ++taken;
            }
        }
        if (title && titleLength)
            snprintf(title, titleLength, "%ld Selected File Categor%s", static_cast<long>(taken),
                     taken == 1 ? "y" : "ies");
    } else {
        // One shown means one category (the first is shown whenever there
        // is one), so the plural reads the same by either number.
        taken = count < TRV_EXPORT_TOP_CATEGORIES ? count : TRV_EXPORT_TOP_CATEGORIES;
        for (uint32_t i = 0; i < taken; ++i)
            list->AddItemToTail(categories[i]);
        if (title && titleLength)
            snprintf(title, titleLength, "%s%ld File Categor%s", taken < count ? "Top " : "", static_cast<long>(taken),
                     taken == 1 ? "y" : "ies");
    }
    return 1;
}

int TRV_ExportCategories::WriteXls(TRV_XlsWorkbook* workbook, TRV_XlsWorksheet* worksheet, const char* sheetName,
                                   const tagTRV_XLS_REPORT_FORMATS& formats, uint32_t* row, const char* filesTitle,
                                   uint16_t seriesColumn)
{
    worksheet->WriteString(*row, 1, m_Caption, formats.Heading);
    *row += 2;
    const char* titles[] = {"Category", filesTitle, "Size", "Size (%)"};
    for (uint16_t i = 0; i < 4; ++i)
        worksheet->WriteString(*row, static_cast<uint16_t>(1 + i), titles[i], formats.ColumnTitle);
    ++*row;
    const uint32_t firstRow = *row;
    uint32_t listed = 0;
    for (auto* node = m_List.GetHead(); node; node = node->m_Next) {
        const tagTRV_CLS_CATEGORY* category = node->m_Item;
        const bool last = node->m_Next == nullptr;
        worksheet->WriteString(*row, 1, category->Name, last ? formats.TextLast : formats.Text);
        worksheet->WriteNumber(*row, 2, category->Files, last ? formats.NumberLast : formats.Number);
        worksheet->WriteNumber(*row, 3, static_cast<double>(category->Space),
                               last ? formats.NumberLast : formats.Number);
        worksheet->WriteNumber(*row, 4, Percent(category), last ? formats.DecimalLast : formats.Decimal);
        ++*row;
        ++listed;
    }
    const uint32_t lastRow = *row - 1;
    ++*row;
    if (listed > 1 && seriesColumn) {
        TRV_XlsChart* chart = workbook->AddPieChart();
        if (!chart)
            return 0;
        chart->SetTitle(m_Caption);
        if (!chart->AddSeries(sheetName, firstRow, lastRow, 1, seriesColumn, m_Caption))
            return 0;
        chart->SetStyle(10);
        if (!worksheet->InsertChart(lastRow + 3, 1, chart, 0, 0, 1.5, 1.4))
            return 0;
    }
    return 1;
}
