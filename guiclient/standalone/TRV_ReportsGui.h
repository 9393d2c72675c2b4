// The stand-alone report viewer: with "reports_mode" the reports browser is
// the process's only window; with "vdr" and a report id the one stored
// report opens in the result window of its type (the detached view the
// browser starts in a second process, placed on the screen "screen"
// names). Configuration, connection and messages as every stand-alone
// window (TRV_StandaloneGui). GUI thread only.
#pragma once

#include "standalone/TRV_StandaloneGui.h"

class TRV_ClientReportsDlg;

class TRV_ReportsGui : public TRV_StandaloneGui {
public:
    TRV_ReportsGui(QApplication* application, TRV_ConfigObj* params);

    // Loads the configuration, connects, then shows the browser or the one
    // report; 0 when a step failed (its box was shown).
    int Run() override;
    int ShowReportsBrowser();
    // Opens one stored report; 0 when its record cannot be had or it
    // cannot be shown.
    int DoProcessViewReport(uint32_t reportId);

    // The browser while it is shown (tests drive it).
    TRV_ClientReportsDlg* GetBrowser() const { return m_Browser; }

private:
    TRV_ClientReportsDlg* m_Browser = nullptr;
};
