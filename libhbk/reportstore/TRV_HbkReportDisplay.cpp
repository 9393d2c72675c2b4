#include "reportstore/TRV_HbkReportDisplay.h"

#include <memory>
#include <new>

#include "core/TRV_Reporter.h"
#include "dup/TRV_DupClassifier.h"
#include "engine/TRV_CategoryClassifier.h"
#include "size/TRV_SizeClassifier.h"

TRV_HbkReportDisplay::TRV_HbkReportDisplay(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           TRV_ConfigObj* profile, TRV_SearchRuleSet* ruleSet, uint32_t reportId)
    : m_Config(config),
      m_UserConfig(userConfig),
      m_Profile(profile),
      m_RuleSet(ruleSet),
      m_ReportId(reportId),
      m_RuleFilter(TRV_REPORT_DISPLAY_RULE_FILTER, nullptr)
{
    SetObjectValid(m_FileFilter.IsObjectValid() && m_RuleFilter.IsObjectValid() && m_Categories.IsObjectValid() ? 1
                                                                                                                : 0);
}

TRV_HbkReportDisplay::~TRV_HbkReportDisplay()
{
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

int TRV_HbkReportDisplay::GetCategories(TRV_CategoryClassifier* classifier, const TRV_CategoryRun& run,
                                         uint32_t sortMode, TRV_HbkCategories** categories)
{
    if (!categories)
        return 0;
    for (auto* node = m_Categories.GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetFilterMode() == m_FilterMode && node->m_Item->GetSortMode() == sortMode) {
            *categories = node->m_Item;
            return 1;
        }
    }
    if (!classifier || !run)
        return 0;
    classifier->SetCatAllocator(&m_MemPool);
    if (!classifier->Init() || !run(classifier, m_FilterMode))
        return 0;
    auto set = std::unique_ptr<TRV_HbkCategories>(new (std::nothrow) TRV_HbkCategories(
        m_FilterMode, sortMode, classifier->GetTotalSpace(), classifier->GetCatHash()));
    if (!set || !set->IsObjectValid() || !m_Categories.AddItemToTail(set.get())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportDisplay::GetCategories: Cannot create categories object");
        return 0;
    }
    *categories = set.release();
    return 1;
}

int TRV_HbkReportDisplay::GetCategories(TRV_DupReport* report, uint32_t sortMode, TRV_HbkCategories** categories)
{
    TRV_DupClassifier classifier(m_Config, m_UserConfig, m_Profile, nullptr);
    auto run = [this, report](TRV_CategoryClassifier* c, uint32_t mode) {
        return static_cast<TRV_DupClassifier*>(c)->DoClassify(report, mode, &m_MemPool);
    };
    return GetCategories(&classifier, run, sortMode, categories);
}

int TRV_HbkReportDisplay::GetCategories(TRV_SizeReport* report, uint32_t sortMode, TRV_HbkCategories** categories)
{
    TRV_SizeClassifier classifier(m_Config, m_UserConfig, m_Profile, m_RuleSet);
    auto run = [report](TRV_CategoryClassifier* c, uint32_t mode) {
        return static_cast<TRV_SizeClassifier*>(c)->DoClassify(report, mode, nullptr);
    };
    return GetCategories(&classifier, run, sortMode, categories);
}

int TRV_HbkReportDisplay::ClearSelectedCategories()
{
    for (auto* node = m_Categories.GetHead(); node; node = node->m_Next)
        node->m_Item->GetSelectedCategories()->Clear();
    return 1;
}
