// The main window's report database entry: the report database window over
// the user's report database (the data source the utility stores reports
// in), connected here for the window's run and closed after it.
#include "shell/TRV_ClientGui.h"

#include <memory>

#include "common/TRV_GuiPrompt.h"
#include "config/TRV_HbkConfigUser.h"
#include "reportdb/TRV_SqlDataSource.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportdb/TRV_SqlReportsDlg.h"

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
