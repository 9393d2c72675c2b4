// The main window's options and tools commands: the server options dialog
// over the connected server's user configuration, the initial configuration
// of the client's own window options, and the server's disk health viewer.
#include <QToolBar>

#include <memory>

#include "common/TRV_GuiPrompt.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "filetools/TRV_SmartReportDlg.h"
#include "monitors/TRV_SmartReport.h"
#include "options/TRV_FirstStartDlg.h"
#include "options/TRV_HbkOptionsDlg.h"
#include "remote/TRV_HarbrookInterface.h"
#include "shell/TRV_ClientGui.h"
#include "shell/TRV_ClientUpdateLock.h"

namespace {

// Every page but the shortcuts and the users; the users with the "Manage
// Users" permission.
constexpr unsigned long kServerOptionsTabs = 0x7FD;
constexpr uint32_t kManageUsers = 0x40;
// The plain settings with the advanced options, the exclude directories,
// the global rules and the server's user list.
constexpr uint32_t kServerOptionsSections = TRV_CFG_PART_ADVANCED_OPTIONS | TRV_CFG_PART_EXCLUDE_DIRS |
                                            TRV_CFG_PART_RULES | TRV_CFG_PART_USERS;
// The window options the initial configuration offers.
constexpr const char* kInitialOptions[] = {"Show Main Toolbar", "Save Last GUI Layout", "Minimize To System Tray",
                                           "Start Minimized"};

// The ports the connected server runs on, over the saved ones in its user
// configuration: its command line may replace both, and the "Server" page
// shows what runs (saving it keeps those). A server that does not tell
// leaves the saved values.
void ShowRunningPorts(TRV_HarbrookInterface* link, TRV_HbkConfigUser* userConfig)
{
    TRV_ConfigObj* received = nullptr;
    if (!link->GetStatusObj(&received) || !received) {
        delete received;
        return;
    }
    std::unique_ptr<TRV_ConfigObj> status(received);
    uint32_t port = 0;
    if (status->GetField("Server::ControlPort", &port) && port > 0 && port <= 65535)
        userConfig->SetControlPort(static_cast<uint16_t>(port));
    if (!status->IsFieldExists("Server::WebServerPort") || !status->GetField("Server::WebServerPort", &port))
        return;
    userConfig->SetEnableWebServer(port > 0 ? 1 : 0);
    if (port > 0 && port <= 65535)
        userConfig->SetWebServerPort(static_cast<uint16_t>(port));
}

}  // namespace

void TRV_ClientGui::ServerOptions()
{
    TRV_ClientUpdateLock lock(this);
    if (!CheckConnected())
        return;
    if (!m_Interface->GetUserConfig(0, m_ServerUserConfig.get())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get server user configuration");
        return;
    }
    CopyGuiOptions(m_ClientUserConfig.get(), m_ServerUserConfig.get());
    ShowRunningPorts(m_Interface.get(), m_ServerUserConfig.get());
    const unsigned long tabs = kServerOptionsTabs | ((m_Permissions & kManageUsers) ? 0x800 : 0);
    TRV_HbkOptionsDlg dialog(this, m_ServerConfig.get(), m_ServerUserConfig.get(), m_Params, tabs, m_ClientUserId);
    dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.UpdateConfig();
    CopyGuiOptions(m_ServerUserConfig.get(), m_ClientUserConfig.get());
    if (!m_Interface->SetUserConfig(m_ServerUserConfig.get(), kServerOptionsSections))
        return;
    TRV_REPORT(TRV_LEVEL_INFO, "Product configuration saved.");
    if (m_ServerUserConfig->GetEnableWebServer())
        m_Interface->StartWebServer();
    else
        m_Interface->StopWebServer();
    LoadGuiOptions();
    // The server's copy again: accounts come back with their passwords
    // withheld, and the client's plug-in list over it.
    LoadServerConfig(1);
    m_ToolBar->setVisible(m_ClientUserConfig->GetAdvancedOption("Show Main Toolbar") != 0);
}

void TRV_ClientGui::InitialConfiguration()
{
    TRV_FirstStartDlg dialog(this, m_ClientConfig.get(), m_ClientUserConfig.get());
    for (const char* name : kInitialOptions)
        dialog.AddOption(name);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.UpdateConfig();
    m_ClientUserConfig->SetFirstStart(0);
    if (!m_ClientUserConfig->SaveConfig())
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot save user configuration");
    LoadGuiOptions();
    m_ToolBar->setVisible(m_ClientUserConfig->GetAdvancedOption("Show Main Toolbar") != 0);
}

void TRV_ClientGui::OpenDiskSmart()
{
    TRV_ClientUpdateLock lock(this);
    if (!CheckConnected())
        return;
    TRV_SmartReport report;
    if (!m_Interface->GetSmartReport(&report)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Error", "Cannot communicate with Harbrook Server.");
        return;
    }
    if (report.GetFailure()[0]) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Error",
                               QString("The server cannot read the health of its disks: %1.")
                                   .arg(QString::fromUtf8(report.GetFailure())));
        return;
    }
    if (report.GetDiskList()->Count() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "No disk SMART data to display.");
        return;
    }
    TRV_SmartReportDlg dialog(this, m_ServerUserConfig.get());
    if (dialog.UpdateDialog(&report))
        dialog.exec();
}
