// TRV_ClsPanelHost: what a classification side panel asks of the result
// window that carries it - start its classifier on the window's own scope
// (every duplicate file, the files under a directory, a group or class),
// say whether there is anything to classify, and look up the owners of the
// report's files before a classification by owner. Implemented by the
// result windows; called on the GUI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QObject;
class TRV_CategoryClassifier;
class TRV_CategoryRows;
class TRV_HbkReportInfo;
class TRV_SearchRuleList;
class TRV_SearchRuleSet;

class TRV_ClsPanelHost {
public:
    virtual ~TRV_ClsPanelHost() = default;
    // Starts the window's classifier in the mode (filtered-only flag 0). 1
    // when its thread started.
    virtual int ClsStartClassifier(uint32_t mode) = 0;
    // 1 when the window's scope holds files to classify.
    virtual int ClsHasFiles() = 0;
    // The owners of the report's files; 1 when loaded.
    virtual int ClsLoadUserNames() = 0;
    // A classifier of the window's kind for a chart (no custom rules),
    // started in the mode over the window's scope with the filtered-only
    // flag; null when the window has no charts. The panel runs and frees it.
    virtual TRV_CategoryClassifier* ClsNewChartClassifier() { return nullptr; }
    virtual int ClsStartChartClassifier(TRV_CategoryClassifier*, uint32_t) { return 0; }
    // 1 when the window's report holds files to chart.
    virtual int ClsHasChartData() { return ClsHasFiles(); }
    // The category model of the window's kind (the columns it shows), a Qt
    // child of the given object; null: the panel's own (name, files, size,
    // share).
    virtual TRV_CategoryRows* ClsNewCategoryModel(QObject*) { return nullptr; }
    // A mode the window charts by itself (not through a classifier): 1
    // when its chart dialog was shown, 0 when it failed; -1 for a mode
    // the panel charts.
    virtual int ClsShowOwnChart(uint32_t) { return -1; }
    // The report whose date, time and host the charts carry.
    virtual const TRV_HbkReportInfo* ClsChartReport() { return nullptr; }
    // The window's report-saving commands that the panel's menu reaches;
    // the panel shows the entries the window offers.
    virtual int ClsHasBatchExport() { return 0; }
    virtual void ClsBatchExport() {}

    // The category filter. The window's filter list (null: the window
    // offers no category filter) and its custom rule set (the Custom Rules
    // categories; may be null).
    virtual TRV_SearchRuleList* ClsFilterList() { return nullptr; }
    virtual TRV_SearchRuleSet* ClsCustomRules() { return nullptr; }
    // 1 when the window's scope holds files a filter can keep to.
    virtual int ClsCanFilter() { return 0; }
    // Called before the filter list is emptied and refilled: a window whose
    // worker thread reads the list stops it here.
    virtual void ClsPrepareFilter() {}
    // Applies the prepared filter list to the main view: 1 when the window
    // set its filter-active flag, 0 when it did not (failed or cancelled:
    // nothing changed).
    virtual int ClsApplyFilter() { return 0; }
    // The filter was switched off (flag already 0): refresh the main view
    // unfiltered.
    virtual void ClsFilterRemoved() {}
    // A filter of the window's own for a mode whose categories are no rules
    // (owners, rule names): 1 built, 0 failed, -1 the mode is the rule
    // builder's.
    virtual int ClsBuildOwnFilter(uint32_t, const std::vector<std::string>&) { return -1; }
};
