// Opening one report that a server stores: the report object of its type is
// made and filled from the server (directly, or on a report loader's thread
// behind a progress window for large reports), the report's input
// directories are tested where the server's configuration asks for it, and
// the result window of the type runs over it. The reports browser (as the
// parent of the windows) and the stand-alone viewer (windows without a
// parent, placed on a chosen screen) share it. Borrows everything it is
// given; GUI thread only.
#pragma once

#include <cstdint>
#include <functional>

class QWidget;
class TRV_ConfigObj;
class TRV_HarbrookInterface;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkReport;
class TRV_HbkReportInfo;
class TRV_SearchRuleSet;

// Reports with at least this many files come down on the loader's thread.
constexpr uint32_t TRV_CLIENT_REPORT_LOADER_FILES = 100000;

class TRV_ClientReportOpener {
public:
    TRV_ClientReportOpener(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                           TRV_ConfigObj* params, TRV_HarbrookInterface* server);

    // Downloads the stored report into the report object; failures are
    // reported. 1 when loaded.
    int LoadReport(TRV_HbkReportInfo* info, TRV_HbkReport* report);
    // 1 when every input directory of the loaded report can be opened from
    // this computer (inputs that are files are not tested); else the
    // "Cannot open report." box, 0.
    int CheckReportInputs(uint32_t reportType, TRV_HbkReport* report);
    // The whole opening: object, load, input test (types that have one,
    // when the configuration asks), window. place (may be empty) positions
    // the window before it runs. 1 when a window ran.
    int OpenReport(TRV_HbkReportInfo* info, TRV_SearchRuleSet* ruleSet,
                   const std::function<void(QWidget*)>& place = {});

    // 1 for the report types whose inputs are tested before opening.
    static int IsInputTested(uint32_t reportType);
    // 1 when the opener has a row that reads the inputs of a report of the
    // type, whatever the type's report row says.
    static int HasInputsRow(uint32_t reportType);
    // How the last load ran: 1 on the loader with a progress window, 0
    // directly, -1 none yet.
    int GetLastLoadWithLoader() const { return m_LastLoadWithLoader; }
    void SetParent(QWidget* parent) { m_Parent = parent; }

private:
    QWidget* m_Parent;
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    TRV_HarbrookInterface* m_Server;
    int m_LastLoadWithLoader = -1;
};
