/*
 * Holds the steps that result windows share around a borrowed report: its properties, a clipboard
 * copy, the file question and the checks before a database store. The templates in the header call
 * AskReportFile or OpenReportStore first and start a job once these succeed. A refused store is
 * told to the user in here, so its caller just returns on 0; an empty path is a plain cancel and
 * gets no message.
 */
#include "dialogs/TRV_ReportWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QString>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiReportPath.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "dialogs/TRV_ReportInfoDlg.h"
#include "reportdb/TRV_SqlDataSource.h"
#include "reports/TRV_HbkReport.h"

TRV_ReportWindow::TRV_ReportWindow(QWidget* parent, Qt::WindowFlags flags, TRV_HbkConfig* config,
                                   TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile, TRV_HbkReport* report)
    : QDialog(parent, flags), m_Config(config), m_UserConfig(userConfig), m_Profile(profile), m_Report(report)
{
}

TRV_ReportWindow::~TRV_ReportWindow() = default;

int TRV_ReportWindow::IsReadOnly() const
{
    // Without a product configuration the answer is 0.
    return m_Config && m_Config->GetReadOnlyMode() ? 1 : 0;
}

int TRV_ReportWindow::ShowReportInfo(const char* title)
{
    if (!m_Report)
        return 0;
    TRV_ReportInfoDlg dialog(this, title, 1);
    // The result of FillDialog is not tested: the dialog opens with the rows that were added.
    dialog.FillDialog(m_Report->GetResults());
    dialog.exec();
    return 1;
}

int TRV_ReportWindow::PutOnClipboard(const std::string& text, const char* doneText)
{
    // Tested before the clipboard is touched, so an empty result leaves the user's earlier
    // clipboard content in place.
    if (text.empty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message", "No information to copy to the clipboard.");
        return 0;
    }
    QApplication::clipboard()->setText(QString::fromUtf8(text.c_str()));
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", doneText);
    return 1;
}

std::string TRV_ReportWindow::AskReportFile(const char* baseName, const char* caption, const char* extension,
                                            const char* filter)
{
    const QString chosen = TRV_GuiNormalizeChosenPath(TRV_GuiPrompt::Current()->GetSaveFileName(
        this, QString::fromUtf8(caption), TRV_GuiDefaultReportPath(baseName, extension), QString::fromUtf8(filter)));
    return chosen.toStdString();
}

// The order matters: the duplicate check queries through the connection that Connect has just
// opened, and on 1 that connection stays with the caller's manager for the store job.
int TRV_ReportWindow::OpenReportStore(TRV_SqlManager* sql)
{
    // A named data source counts while switched on; without one the
    // embedded database is used (a server's, for the server's copy).
    const std::string source = TRV_SqlDataSource::Get(m_UserConfig);
    if (!m_UserConfig || TRV_SqlDataSource::IsSwitchedOff(m_UserConfig) || source.empty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "In order to enable database export, open the 'Options' dialog\n"
                               "and specify a valid ODBC data source, user name and password.");
        return 0;
    }
    // Zeroed so that the message below ends properly even if Connect leaves no text.
    char error[4096] = {};
    if (!sql->Connect(source.c_str(), m_UserConfig->GetOdbcUser(), m_UserConfig->GetOdbcPassword(), error,
                      sizeof(error))) {
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error",
                               "Unable to connect to the specified ODBC data source:\n\n" + QString::fromUtf8(error));
        return 0;
    }
    // A report is known by its global id: another run that ended in the
    // same second on this host is another report. A report without one
    // (written before global ids) is known by its kind, time and host.
    uint32_t id = 0;
    const char* globalId = m_Report ? m_Report->GetGlobalId() : nullptr;
    // An empty global id counts as none and takes the second lookup. Without a report object there
    // is nothing to look up and the store goes on. The id found is not used, just the fact of a
    // match.
    if (m_Report && (globalId && *globalId ? sql->IsReportExists(globalId, &id)
                                           : sql->IsReportExists(m_Report->GetType(), m_Report->GetDate(),
                                                                 m_Report->GetTime(), m_Report->GetHostName(), &id))) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "This report is already in the database.");
        return 0;
    }
    return 1;
}

int TRV_ReportWindow::NoDataToSave(const char* text)
{
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", text);
    return 0;
}
