// The main window's report entries: the reports browser over the connected
// server's reports, and the report database window over the user's report
// database (the data source the utility stores reports in), connected here
// for the window's run and closed after it.
#include "shell/TRV_ClientGui.h"

#include <memory>

#include <QTreeWidget>

#include "common/TRV_GuiPrompt.h"
#include "config/TRV_HbkConfigUser.h"
#include "reportdb/TRV_SqlDataSource.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportdb/TRV_SqlReportsDlg.h"
#include "reportsbrowser/TRV_ClientReportsDlg.h"
#include "shell/TRV_ClientUpdateLock.h"
#include "shell/TRV_CommandView.h"

void TRV_ClientGui::ViewDatabaseReports()
{
    TRV_HbkConfigUser* user = m_ClientUserConfig.get();
    const char* configured = user ? user->GetOdbcDataSource() : nullptr;
    if (configured && *configured && !user->GetEnableOdbc()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "In order to view the report database, specify a valid ODBC data source,\n"
                               "user name and password in the options and enable it.");
        return;
    }
    const std::string dataSource = TRV_SqlDataSource::Get(user);
    auto manager = std::make_unique<TRV_SqlManager>(m_ClientConfig.get(), user, m_Params);
    char error[1024] = "";
    if (dataSource.empty() ||
        !manager->Connect(dataSource.c_str(), user ? user->GetOdbcUser() : "", user ? user->GetOdbcPassword() : "",
                          error, sizeof(error))) {
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error",
                               QString("Cannot connect to the report database: %1")
                                   .arg(QString::fromUtf8(*error ? error : "no report database is configured")));
        return;
    }
    {
        TRV_SqlReportsDlg window(this, m_ClientConfig.get(), user, m_Params, user ? user->GetCustomRules() : nullptr, manager.get(), 0);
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
