// TRV_ResultWindowOpener: opens a native report file (".qrp") in the result
// window of its report type - reads the file's type, builds and loads the
// engine report, runs the window modally and frees both afterwards, or,
// for an owner, shows it modeless beside the owner's window. The
// client's "Open Report File" command and the report viewers call it; one
// row per report type that has a window. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class QDialog;
class QWidget;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkReport;
class TRV_SearchRuleSet;
struct tagTRV_STORED_REPORT_WINDOW;

// The owner of a modeless result window: the window keeps Keep (the files
// and objects it reads) until it is destroyed, and is handed to Opened once
// shown; it deletes itself when closed.
struct TRV_ResultWindowOwner {
    std::shared_ptr<void> Keep;
    std::function<void(QWidget*)> Opened;
};

class TRV_ResultWindowOpener {
public:
    // Shows the file's report; a file that cannot be read, a type without
    // a window or a report without results is said in a message box
    // (quiet: nothing is said, the caller decides). A type whose window
    // lives elsewhere opens the window registered for it
    // (TRV_StoredReportWindows). 1 when a window was shown. With an owner
    // the window stands modeless beside the parent (the registered windows
    // still run modally) and the call returns once it is shown.
    static int OpenReportFile(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                              TRV_ConfigObj* profile, TRV_SearchRuleSet* ruleSet, const char* path, int quiet = 0,
                              const TRV_ResultWindowOwner* owner = nullptr);
    // Runs the result window of the type modally over a loaded report (the
    // registered window of TRV_StoredReportWindows for a type without one
    // here); place, when given, positions the window before it runs. A
    // report without results is said in a message box (0). The report
    // stays the caller's.
    static int ShowReport(const tagTRV_STORED_REPORT_WINDOW& window, uint32_t reportType, TRV_HbkReport* report,
                          const std::function<void(QWidget*)>& place = {});
    // Shows the built window modeless: it keeps the owner's Keep until it
    // is destroyed (after its own destructor ran), deletes itself when it
    // closes or ends, and goes to the owner's Opened.
    static void ShowModeless(QDialog* window, const TRV_ResultWindowOwner& owner);
    // 1 when the report type has a window here or a registered one.
    static int HasWindow(uint32_t reportType);
};
