#include "standalone/TRV_MonitorsGui.h"

#include "spacemonitors/TRV_ClientMonitorsDlg.h"

TRV_MonitorsGui::TRV_MonitorsGui(QApplication* application, TRV_ConfigObj* params)
    : TRV_StandaloneGui(application, params)
{
}

int TRV_MonitorsGui::Run()
{
    if (!LoadConfiguration() || !ConnectServer())
        return 0;
    TRV_ClientMonitorsDlg window(nullptr, m_ServerConfig.get(), m_ServerUserConfig.get(), m_Interface.get());
    PlaceOnScreen(&window);
    if (!window.FillDialog())
        return 0;
    SetShownWindow(&window);
    window.exec();
    SetShownWindow(nullptr);
    return 1;
}
