#include "standalone/TRV_ReportsGui.h"

#include <cstdlib>
#include <memory>

#include <QApplication>

#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "remote/TRV_HarbrookInterface.h"
#include "reports/TRV_HbkReportInfo.h"
#include "reportsbrowser/TRV_ClientReportOpener.h"
#include "reportsbrowser/TRV_ClientReportsDlg.h"

TRV_ReportsGui::TRV_ReportsGui(QApplication* application, TRV_ConfigObj* params)
    : TRV_StandaloneGui(application, params)
{
}

int TRV_ReportsGui::Run()
{
    if (!LoadConfiguration() || !ConnectServer())
        return 0;
    if (m_Params && m_Params->IsFieldExists("reports_mode"))
        return ShowReportsBrowser();
    const char* id = m_Params ? m_Params->GetField("vdr") : nullptr;
    char* end = nullptr;
    const unsigned long reportId = id && *id ? strtoul(id, &end, 10) : 0;
    if (id && *id && end && *end == '\0')
        return DoProcessViewReport(static_cast<uint32_t>(reportId));
    return 1;
}

int TRV_ReportsGui::ShowReportsBrowser()
{
    auto browser = std::make_unique<TRV_ClientReportsDlg>(
        nullptr, m_ServerConfig.get(), m_ServerUserConfig.get(), m_ClientUserConfig.get(), m_Params, m_ConfigName,
        m_ClientUserConfig->GetCustomRules(), m_Interface.get(), m_ServerName);
    PlaceOnScreen(browser.get());
    if (!browser->FillDialog(nullptr))
        return 0;
    m_Browser = browser.get();
    SetShownWindow(browser.get());
    browser->exec();
    SetShownWindow(nullptr);
    m_Browser = nullptr;
    return 1;
}

int TRV_ReportsGui::DoProcessViewReport(uint32_t reportId)
{
    TRV_HbkReportInfo info;
    if (!m_Interface->GetReportInfo(reportId, &info)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ReportsGui::DoProcessViewReport: cannot get report info - %lu",
                   static_cast<unsigned long>(reportId));
        return 0;
    }
    TRV_ClientReportOpener opener(nullptr, m_ServerConfig.get(), m_ServerUserConfig.get(), m_Params,
                                  m_Interface.get());
    // The window is the process's own: no parent, placed where the options
    // say, the parent of every message while it is shown.
    const int shown = opener.OpenReport(&info, nullptr, [this](QWidget* window) {
        PlaceOnScreen(window);
        SetShownWindow(window);
    });
    SetShownWindow(nullptr);
    return shown;
}
