// The main window's report entries: the reports browser over the connected
// server's reports, and the report database window over the server's report
// database (the ODBC data source of the server's user configuration, or the
// server's embedded database without one), connected from this computer for
// the window's run and closed after it.
#include "shell/TRV_ClientGui.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <QTreeWidget>

#include "common/TRV_GuiPrompt.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_PasswordField.h"
#include "reportdb/TRV_SqlDataSource.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportdb/TRV_SqlReportsDlg.h"
#include "reportdb/TRV_SqlUserSource.h"
#include "reportsbrowser/TRV_ClientReportsDlg.h"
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
    auto manager = std::make_unique<TRV_SqlManager>(m_ServerConfig.get(), user, m_Params);
    std::vector<char> error(4096, '\0');
    if (!manager->Connect(source.c_str(), user->GetOdbcUser(), password, error.data(),
                          static_cast<uint32_t>(error.size()))) {
        TRV_GuiPrompt::Message(
            this, QMessageBox::Critical, "Error",
            QString("Unable to connect to the specified ODBC data source:\n\n%1")
                .arg(QString::fromStdString(TRV_SqlWithoutPassword(error.data(), password))));
        return;
    }
    {
        TRV_SqlReportsDlg window(this, m_ServerConfig.get(), user, m_Params,
                                 m_ClientUserConfig ? m_ClientUserConfig->GetCustomRules() : nullptr, manager.get(), 0);
        if (window.FillDialog())
            window.exec();
    }
    // The manager's end closes the connection, after the window's.
    manager.reset();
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
