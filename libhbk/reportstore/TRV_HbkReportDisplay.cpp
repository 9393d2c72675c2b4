/*
 * Keeps the category sets of one displayed report and finds them again by filter mode and sort
 * mode. A typed request is passed with its report type to a registered hook, whose engine code can
 * come back through the template GetCategories of the header. That template searches the cache
 * with FindCategories, runs the classifier on a miss and stores the result with AddCategories. The
 * list owns the sets, while their records lie in the shared memory pool, which must therefore
 * outlive them.
 */
#include "reportstore/TRV_HbkReportDisplay.h"

#include <memory>
#include <new>

#include "core/TRV_Reporter.h"
#include "reports/TRV_HbkReportInfo.h"
#include "reportstore/TRV_HbkReportRegistry.h"

TRV_HbkReportDisplay::TRV_HbkReportDisplay(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           TRV_ConfigObj* profile, TRV_SearchRuleSet* ruleSet, uint32_t reportId)
    : m_Config(config),
      m_UserConfig(userConfig),
      m_Profile(profile),
      m_RuleSet(ruleSet),
      m_ReportId(reportId),
      m_RuleFilter(TRV_REPORT_DISPLAY_RULE_FILTER, nullptr)
{
    // The display counts as valid only when its filter and list members were all built; the pool
    // is not part of the test.
    SetObjectValid(m_FileFilter.IsObjectValid() && m_RuleFilter.IsObjectValid() && m_Categories.IsObjectValid() ? 1
                                                                                                                : 0);
}

TRV_HbkReportDisplay::~TRV_HbkReportDisplay()
{
    // The list holds bare pointers, so the sets are deleted one by one before the list is cleared.
    // The pool goes last because the sets' records lie in it.
    for (auto* node = m_Categories.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_Categories.Clear();
    m_MemPool.ClearAll();
}

int TRV_HbkReportDisplay::InitMemPool()
{
    if (!m_MemPool.Reset()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportDisplay::InitMemPool: Cannot init memory pool");
        return 0;
    }
    return 1;
}

int TRV_HbkReportDisplay::FindCategories(uint32_t sortMode, TRV_HbkCategories** categories)
{
    for (auto* node = m_Categories.GetHead(); node; node = node->m_Next) {
        // Both modes must match. A set made for filter mode 3 and sort mode 0 is not found for
        // filter mode 3 and sort mode 1. On a miss *categories is left unchanged.
        if (node->m_Item->GetFilterMode() == m_FilterMode && node->m_Item->GetSortMode() == sortMode) {
            *categories = node->m_Item;
            return 1;
        }
    }
    return 0;
}

int TRV_HbkReportDisplay::AddCategories(uint32_t sortMode, uint64_t totalSpace,
                                        TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* hash, TRV_HbkCategories** categories)
{
    auto set = std::unique_ptr<TRV_HbkCategories>(new (std::nothrow)
                                                      TRV_HbkCategories(m_FilterMode, sortMode, totalSpace, hash));
    // The list takes the pointer while the unique_ptr still owns the set, so a failed insertion
    // deletes it. Ownership is given up only after the insertion succeeded.
    if (!set || !set->IsObjectValid() || !m_Categories.AddItemToTail(set.get())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportDisplay::GetCategories: Cannot create categories object");
        return 0;
    }
    *categories = set.release();
    return 1;
}

int TRV_HbkReportDisplay::GetCategories(TRV_DupReport* report, uint32_t sortMode, TRV_HbkCategories** categories)
{
    return GetCategories(TRV_REPORT_TYPE_DUPLICATES, report, sortMode, categories);
}

int TRV_HbkReportDisplay::GetCategories(TRV_SizeReport* report, uint32_t sortMode, TRV_HbkCategories** categories)
{
    return GetCategories(TRV_REPORT_TYPE_DISK_SPACE, report, sortMode, categories);
}

// The report travels as an untyped pointer, so reportType must name its real class; the two
// overloads above fix that pairing. Without a hook for the type the answer is 0.
int TRV_HbkReportDisplay::GetCategories(uint32_t reportType, void* report, uint32_t sortMode,
                                         TRV_HbkCategories** categories)
{
    const TRV_HbkReportHooks* hooks =
        TRV_HbkNeedReportHook(reportType, &TRV_HbkReportHooks::Categories, "TRV_HbkReportDisplay::GetCategories");
    return hooks ? hooks->Categories(this, report, sortMode, categories) : 0;
}

// Clears only the selections; the sets stay cached and pointers to them stay valid.
int TRV_HbkReportDisplay::ClearSelectedCategories()
{
    for (auto* node = m_Categories.GetHead(); node; node = node->m_Next)
        node->m_Item->GetSelectedCategories()->Clear();
    return 1;
}
