#include "reportstore/TRV_HbkReportDisplay.h"

#include "core/TRV_Reporter.h"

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

int TRV_HbkReportDisplay::ClearSelectedCategories()
{
    for (auto* node = m_Categories.GetHead(); node; node = node->m_Next)
        node->m_Item->GetSelectedCategories()->Clear();
    return 1;
}
