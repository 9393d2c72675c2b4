#include "size/export/TRV_SizeExportCategories.h"

#include <cstdio>
#include <new>

#include "containers/TRV_NameHashTable.h"
#include "core/TRV_Reporter.h"
#include "size/export/TRV_SizeExportEntry.h"
#include "size/export/TRV_SizeReporter.h"

TRV_SizeExportCategories::TRV_SizeExportCategories(TRV_SizeReporter* reporter)
    : m_Reporter(reporter), m_Caption()
{
}

int TRV_SizeExportCategories::HasCategories(const TRV_SizeReporter* reporter)
{
    TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* table = reporter ? reporter->GetCategories() : nullptr;
    return table && table->GetItemCount() > 0 ? 1 : 0;
}

int TRV_SizeExportCategories::Gather(uint32_t sortMode, const char* allocMessage, int all)
{
    m_All.clear();
    m_List.Clear();
    m_Caption[0] = '\0';
    TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* table = m_Reporter ? m_Reporter->GetCategories() : nullptr;
    uint32_t count = table ? table->GetItemCount() : 0;
    try {
        m_All.resize(count);
    } catch (const std::bad_alloc&) {
        if (allocMessage)
            TRV_REPORT(TRV_LEVEL_ERROR, "%s", allocMessage);
        return 0;
    }
    if (count && !table->FillItemArray(m_All.data(), count))
        return 0;
    if (count > 1 && sortMode != TRV_SIZE_CATS_NO_SORT)
        TRV_SortCategories(m_All.data(), count, sortMode);
    return m_Reporter->FillExpCats(m_All.data(), count, &m_List, m_Caption, sizeof(m_Caption), all);
}

std::string TRV_SizeExportCategories::FilesText(const tagTRV_CLS_CATEGORY* category)
{
    char text[64];
    uint32_t files = category ? category->Files : 0;
    snprintf(text, sizeof(text), "%ld File%s", static_cast<long>(files), files < 2 ? "" : "s");
    return text;
}

std::string TRV_SizeExportCategories::SpaceText(const tagTRV_CLS_CATEGORY* category)
{
    return TRV_SizeExportEntry::FormatSize(category ? category->Space : 0);
}

double TRV_SizeExportCategories::Percent(const tagTRV_CLS_CATEGORY* category) const
{
    return TRV_SizeExportEntry::Percent(category ? category->Space : 0, m_Reporter ? m_Reporter->GetCatSpace() : 0);
}

std::string TRV_SizeExportCategories::PercentText(const tagTRV_CLS_CATEGORY* category) const
{
    return TRV_SizeExportEntry::FormatPercent(Percent(category));
}
