// TRV_HbkReportDisplay: the browsing state of one stored report while a
// client looks at it - the result filter the user set (a file-matching rule
// list, the stored rule filter settings and a classification mode), whether
// the filter is active and what it let through, the chart mode, and the
// category sets of the report's results per classification mode, whose
// records live in the display's memory pool. The report manager creates one
// display per report id on first use, owns it and deletes it with the
// report. One request uses a display at a time; it takes no lock.
//
// A category set is made once per filter mode and sort mode by a result
// classifier run in the caller's thread, its records in the display's pool,
// and cached: a later request of the same modes gets the same set, one with
// another sort mode gets a set of its own in that order. The typed requests
// (GetCategories of a duplicate or size report; the search report's comes
// with its classifier) all go through the classifier form: the duplicate
// and size engines register the classifier of their reports as a report
// hook (TRV_HbkReportHooks::Categories).
#pragma once

#include <cstdint>
#include <functional>

#include "config/TRV_HbkCategories.h"
#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_List.h"
#include "containers/TRV_MemPool1.h"
#include "core/TRV_Object.h"
#include "rules/TRV_SearchRuleList.h"

class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_CategoryClassifier;
class TRV_DupReport;
class TRV_SearchRuleSet;
class TRV_SizeReport;

// Runs the classifier over its report in the caller's thread in the mode
// (the report is the caller's); 1 or 0.
using TRV_CategoryRun = std::function<int(TRV_CategoryClassifier* classifier, uint32_t mode)>;

// Name of the rule filter settings object.
constexpr const char* TRV_REPORT_DISPLAY_RULE_FILTER = "RuleFilter";

class TRV_HbkReportDisplay : public TRV_Object {
public:
    // The pointers are kept, not owned; the rule set may be null (the report
    // manager passes none). Modes, flags and filter totals start at 0.
    TRV_HbkReportDisplay(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                         TRV_SearchRuleSet* ruleSet, uint32_t reportId);
    TRV_HbkReportDisplay(const TRV_HbkReportDisplay&) = delete;
    TRV_HbkReportDisplay& operator=(const TRV_HbkReportDisplay&) = delete;
    // Deletes every cached category set, then frees the pool.
    ~TRV_HbkReportDisplay() override;

    // Resets the memory pool for a new run of category sets; 0 (reported)
    // when the pool cannot be reset.
    int InitMemPool();
    // The category set of the filter mode in the sort mode: the cached one,
    // else one made by run with the classifier (its records from this
    // display's pool). 0 when the run fails (the classifier reports why) or
    // the set cannot be made (reported); nothing is cached then.
    // Any engine's category classifier (on TRV_CategoryClassifier): the
    // engine's code, which knows the class, makes the call, so that the
    // report store needs no engine header.
    template <class Classifier>
    int GetCategories(Classifier* classifier, const TRV_CategoryRun& run, uint32_t sortMode,
                      TRV_HbkCategories** categories)
    {
        if (!categories)
            return 0;
        if (FindCategories(sortMode, categories))
            return 1;
        if (!classifier || !run)
            return 0;
        classifier->SetCatAllocator(&m_MemPool);
        if (!classifier->Init() || !run(classifier, m_FilterMode))
            return 0;
        return AddCategories(sortMode, classifier->GetTotalSpace(), classifier->GetCatHash(), categories);
    }
    // The same for a duplicate report, with a duplicate classifier of the
    // display's configuration and profile (no rule set).
    int GetCategories(TRV_DupReport* report, uint32_t sortMode, TRV_HbkCategories** categories);
    // The same for a disk space report, with a size classifier of the
    // display's configuration, profile and rule set.
    int GetCategories(TRV_SizeReport* report, uint32_t sortMode, TRV_HbkCategories** categories);
    // Empties the selected categories of every cached set. 1.
    int ClearSelectedCategories();

    TRV_HbkConfig* GetConfig() const { return m_Config; }
    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }
    TRV_ConfigObj* GetProfile() const { return m_Profile; }
    TRV_SearchRuleSet* GetRuleSet() const { return m_RuleSet; }
    uint32_t GetReportId() const { return m_ReportId; }
    void SetReportId(uint32_t id) { m_ReportId = id; }
    uint32_t GetChartMode() const { return m_ChartMode; }
    void SetChartMode(uint32_t mode) { m_ChartMode = mode; }
    uint32_t GetFilterMode() const { return m_FilterMode; }
    void SetFilterMode(uint32_t mode) { m_FilterMode = mode; }
    int IsFilterActive() const { return m_FilterActive; }
    void SetFilterActive(int active) { m_FilterActive = active; }
    uint32_t GetFilteredResults() const { return m_FilteredResults; }
    void SetFilteredResults(uint32_t results) { m_FilteredResults = results; }
    uint64_t GetFilteredSpace() const { return m_FilteredSpace; }
    void SetFilteredSpace(uint64_t space) { m_FilteredSpace = space; }
    TRV_SearchRuleList* GetFileFilter() { return &m_FileFilter; }
    TRV_ConfigObj* GetRuleFilter() { return &m_RuleFilter; }
    // Category sets in the order they were made.
    TRV_List<TRV_HbkCategories*>* GetCategoryCache() { return &m_Categories; }
    TRV_MemPool* GetMemPool() { return &m_MemPool; }
    TRV_MemPool1* GetCategoryPool() { return &m_MemPool; }

private:
    // The cached set of the filter mode in the sort mode; 0 for none.
    int FindCategories(uint32_t sortMode, TRV_HbkCategories** categories);
    // Caches a new set of the filter mode in the sort mode made of a run's
    // categories; 0 (reported) when it cannot be made.
    int AddCategories(uint32_t sortMode, uint64_t totalSpace, TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* hash,
                      TRV_HbkCategories** categories);
    // The typed requests: through the report type's classifier hook.
    int GetCategories(uint32_t reportType, void* report, uint32_t sortMode, TRV_HbkCategories** categories);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_SearchRuleSet* m_RuleSet;
    uint32_t m_ReportId;
    uint32_t m_ChartMode = 0;
    uint32_t m_FilterMode = 0;
    int m_FilterActive = 0;
    uint32_t m_FilteredResults = 0;
    uint64_t m_FilteredSpace = 0;
    TRV_SearchRuleList m_FileFilter;
    TRV_ConfigObj m_RuleFilter;
    TRV_List<TRV_HbkCategories*> m_Categories;
    TRV_MemPool1 m_MemPool;
};
