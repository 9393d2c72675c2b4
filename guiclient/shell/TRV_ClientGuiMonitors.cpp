// The main window's disk space monitors entry: the monitors window over the
// connected server, after the server's configuration was read again (the
// monitors' editor and chart use it).
#include "shell/TRV_ClientGui.h"

#include "shell/TRV_ClientUpdateLock.h"
#include "spacemonitors/TRV_ClientMonitorsDlg.h"

void TRV_ClientGui::ManageSpaceMonitors()
{
    TRV_ClientUpdateLock lock(this);
    if (!CheckConnected() || !LoadServerConfig(1))
        return;
    TRV_ClientMonitorsDlg window(this, m_ServerConfig.get(), m_ServerUserConfig.get(), m_Interface.get());
    window.FillDialog();
    window.exec();
}
