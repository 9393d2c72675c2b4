// The main window's report entries: the reports browser over the connected
// server's reports, and the report database window over the server's report
// database (the ODBC data source of the server's user configuration, or the
// server's embedded database without one), connected from this computer
// while the window stands and closed after it; and the list of the result
// windows that stand beside the main window.
#include "shell/TRV_ClientGui.h"

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QTreeWidget>

#include "monitor/TRV_ClientMonitorDlg.h"
#include "common/TRV_GuiPrompt.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_PasswordField.h"
#include "reportdb/TRV_SqlDataSource.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportdb/TRV_SqlReportsDlg.h"
#include "reportdb/TRV_SqlUserSource.h"
#include "reportsbrowser/TRV_ClientReportsDlg.h"
#include "results/TRV_ResultWindowOpener.h"
#include "shell/TRV_ClientConfigCopy.h"
#include "shell/TRV_ClientUpdateLock.h"
#include "shell/TRV_CommandView.h"

void TRV_ClientGui::ViewDatabaseReports()
{
    if (!CheckConnected())
        return;
    TRV_ClientUpdateLock lock(this);
    TRV_HbkConfigUser* user = m_ServerUserConfig.get();
    // A data source the server names counts while switched on; without one
    // the server's embedded database is the one its runs and the utility
    // use.
    const std::string source = TRV_SqlDataSource::Get(user);
    if (!user || TRV_SqlDataSource::IsSwitchedOff(user) || source.empty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "In order to enable the reports database, open the 'Options' dialog\n"
                               "and specify a valid ODBC data source, user name and password.");
        return;
    }
    // This computer connects to the data source the server stores its
    // reports in. The server never sends its password: the server's copy
    // holds a marker in its place, and the data source's own login on this
    // computer (a DSN with its credentials, a password file) applies.
    const char* password = user->GetOdbcPassword();
    if (strcmp(password, TRV_PASSWORD_UNCHANGED_MARKER) == 0)
        password = "";
    // The window stands beside this one over copies of the configuration;
    // the manager's end closes the connection, after the window's.
    struct Kept : TRV_ClientConfigCopies {
        std::unique_ptr<TRV_SqlManager> Manager;
    };
    auto kept = std::make_shared<Kept>();
    if (!CopyConfigs(kept.get()))
        return;
    kept->Manager = std::make_unique<TRV_SqlManager>(&kept->Server->Config, kept->Server->User.get(), m_Params);
    std::vector<char> error(4096, '\0');
    if (!kept->Manager->Connect(source.c_str(), user->GetOdbcUser(), password, error.data(),
                                static_cast<uint32_t>(error.size()))) {
        TRV_GuiPrompt::Message(
            this, QMessageBox::Critical, "Error",
            QString("Unable to connect to the specified ODBC data source:\n\n%1")
                .arg(QString::fromStdString(TRV_SqlWithoutPassword(error.data(), password))));
        return;
    }
    auto window = std::make_unique<TRV_SqlReportsDlg>(this, &kept->Server->Config, kept->Server->User.get(), m_Params,
                                                      kept->Client->User->GetCustomRules(), kept->Manager.get(), 0);
    if (!window->FillDialog())
        return;
    TRV_ResultWindowOpener::ShowModeless(window.release(), ResultWindowOwner(kept));
}

TRV_ResultWindowOwner TRV_ClientGui::ResultWindowOwner(std::shared_ptr<void> keep)
{
    TRV_ResultWindowOwner owner;
    owner.Keep = std::move(keep);
    owner.Opened = [this](QWidget* window) {
        std::erase_if(m_ResultWindows, [](const QPointer<QWidget>& shown) { return shown.isNull(); });
        m_ResultWindows.emplace_back(window);
    };
    return owner;
}

int TRV_ClientGui::CopyConfigs(TRV_ClientConfigCopies* copies) const
{
    copies->Server = TRV_ClientConfigCopy::Make(m_ServerConfig.get(), m_ServerUserConfig.get(), m_Params);
    copies->Client = CopyClientConfig();
    return copies->Server && copies->Client ? 1 : 0;
}

std::shared_ptr<TRV_ClientConfigCopy> TRV_ClientGui::CopyClientConfig() const
{
    return TRV_ClientConfigCopy::Make(m_ClientConfig.get(), m_ClientUserConfig.get(), m_Params);
}

std::vector<QWidget*> TRV_ClientGui::GetResultWindows() const
{
    std::vector<QWidget*> open;
    for (const QPointer<QWidget>& window : m_ResultWindows) {
        if (window)
            open.push_back(window.data());
    }
    return open;
}

void TRV_ClientGui::CloseResultWindows()
{
    std::vector<QPointer<QWidget>> windows;
    windows.swap(m_ResultWindows);
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
}

void TRV_ClientGui::CloseMonitorWindows()
{
    std::vector<QPointer<QWidget>> monitors;
    for (const QPointer<QWidget>& window : m_ResultWindows) {
        if (qobject_cast<TRV_ClientMonitorDlg*>(window.data()))
            monitors.push_back(window);
    }
    for (const QPointer<QWidget>& window : monitors)
        delete window.data();
    std::erase_if(m_ResultWindows, [](const QPointer<QWidget>& shown) { return shown.isNull(); });
}

// ---- the reports browser over the connected server

int TRV_ClientGui::ShowReportsBrowser(const char* filter)
{
    if (!CheckConnected())
        return 0;
    // The browser uses the connection while it runs: the periodic poll
    // waits meanwhile.
    TRV_ClientUpdateLock lock(this);
    TRV_ClientReportsDlg browser(this, m_ServerConfig.get(), m_ServerUserConfig.get(), m_ClientUserConfig.get(),
                                 m_Params, m_ConfigName, m_ClientUserConfig->GetCustomRules(), m_Interface.get(),
                                 m_ServerHostName);
    if (!browser.FillDialog(filter))
        return 0;
    browser.exec();
    return 1;
}

void TRV_ClientGui::ViewAllReports()
{
    ShowReportsBrowser(nullptr);
}

void TRV_ClientGui::ViewCommandReports()
{
    if (!CheckConnected())
        return;
    QTreeWidgetItem* item = m_CommandView ? m_CommandView->currentItem() : nullptr;
    if (!item || !item->isSelected()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select a command to view its reports.");
        return;
    }
    ShowReportsBrowser(item->text(1).toUtf8().constData());
}
