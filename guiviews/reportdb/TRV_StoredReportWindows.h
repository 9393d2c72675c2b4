// The result windows of report types whose window lives outside this
// library (change monitor, search, integrity, compare; the duplicate files,
// disk space and classification windows are opened directly): the program
// or library that holds such a window registers it at start-up
// (Register); the report database window opens a loaded report through
// Open, which runs the registered window modally over it, or, for a type
// without one, the report's properties (TRV_ReportInfoDlg). The report
// stays the caller's. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>

class QWidget;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkReport;
class TRV_SearchRuleSet;

// What a result window of a stored report is built with.
struct tagTRV_STORED_REPORT_WINDOW {
    QWidget* Parent;
    TRV_HbkConfig* Config;
    TRV_HbkConfigUser* UserConfig;
    TRV_ConfigObj* Params;
    TRV_SearchRuleSet* RuleSet;
    int Detached;
};

class TRV_StoredReportWindows {
public:
    // Builds, fills and runs the window over the report (of the type
    // registered).
    using Opener = std::function<void(const tagTRV_STORED_REPORT_WINDOW& window, TRV_HbkReport* report)>;

    // Replaces the window of a report type; an empty opener removes it.
    static void Register(uint32_t reportType, Opener opener);
    static int IsRegistered(uint32_t reportType);
    // Runs the window of the report's type. 1 when a registered window ran,
    // 0 when the properties were shown in its place.
    static int Open(const tagTRV_STORED_REPORT_WINDOW& window, uint32_t reportType, TRV_HbkReport* report);
};
