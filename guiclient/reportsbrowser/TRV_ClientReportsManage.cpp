// The reports browser's commands that change or move the stored reports:
// labels, sending to another server, exports, archives and deletions.
#include "reportsbrowser/TRV_ClientReportsDlg.h"

#include <memory>

#include <QAction>
#include <QMessageBox>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiReportPath.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "dialogs/TRV_EntryDlg.h"
#include "remote/TRV_HarbrookInterface.h"
#include "rts/TRV_SecureTransfer.h"
#include "reportdocs/TRV_HbkReportLoader.h"
#include "reports/TRV_HbkReportIndex.h"
#include "reportsbrowser/TRV_ClientLoaderRun.h"
#include "reportsbrowser/TRV_ClientReportsView.h"
#include "shell/TRV_ClientConnectDlg.h"

namespace {

constexpr const char* kSelectReports = "Select one or more reports.";

QString Plural(const char* verb, uint32_t count)
{
    return QString("Are you sure you want to %1 %2 report%3?").arg(verb).arg(count).arg(count == 1 ? "" : "s");
}

}  // namespace

void TRV_ClientReportsDlg::SetReportLabel()
{
    if (!m_View->SelectedCurrent()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kSelectReports);
        return;
    }
    TRV_EntryDlg entry(this, "Set Report Label", 0);
    entry.AddEntry("New Report Label:", "", 130);
    entry.SetGeometry();
    if (entry.exec() != QDialog::Accepted)
        return;
    char label[260] = "";
    entry.GetData(0, label, sizeof(label));
    if (!*label)
        return;
    TRV_List<TRV_HbkReportInfo*> reports;
    if (GatherSelected("SetReportLabel", kSelectReports, nullptr, 0, &reports) <= 0)
        return;
    TRV_HbkReportLoader loader(m_Config, m_UserConfig, m_Params, m_Server);
    const TRV_ClientLoaderRun::Texts texts = {"SetReportLabel", "Setting Report Label ...", "Cannot start operation",
                                              "Cannot set report label (ERR:%lu)", 1};
    if (TRV_ClientLoaderRun::Run(this, &loader, texts, [&] { return loader.SetReportLabel(&reports, label); }) ==
        TRV_LOADER_RUN_DONE)
        RefreshView();
}

int TRV_ClientReportsDlg::ConnectTargetServer(TRV_HarbrookInterface** target)
{
    *target = nullptr;
    // Another server: the saved password is not offered to it.
    TRV_ClientConnectDlg connect(this, "", m_ClientUserConfig ? m_ClientUserConfig->GetConnectPort() : 0,
                                 m_ClientUserConfig ? m_ClientUserConfig->GetConnectUser() : "", "");
    if (connect.exec() != QDialog::Accepted)
        return 0;
    char host[260] = "";
    uint16_t port = 0;
    char user[260] = "";
    char password[260] = "";
    connect.GetData(host, &port, user, password);
    auto server = std::make_unique<TRV_HarbrookInterface>(TRV_SecureTransfer::ClientSettings(m_ClientUserConfig));
    uint32_t error = 0;
    if (!server->Connect(host, port, 1000, &error)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message",
                               QString("Cannot connect to Harbrook server - %1:%2").arg(QString::fromUtf8(host)).arg(port));
        return 0;
    }
    uint32_t status = 0;
    uint32_t userId = 0;
    uint32_t permissions = 0;
    const int logged = server->Login(user, password, &status, &userId, &permissions);
    memset(password, 0, sizeof(password));
    if (!logged || status != 1) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message",
                               "The specified user name and/or password are invalid.");
        return 0;
    }
    *target = server.release();
    return 1;
}

void TRV_ClientReportsDlg::SendReports()
{
    if (!m_View->SelectedCurrent()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kSelectReports);
        return;
    }
    TRV_HarbrookInterface* connected = nullptr;
    if (!ConnectTargetServer(&connected))
        return;
    std::unique_ptr<TRV_HarbrookInterface> target(connected);
    TRV_List<TRV_HbkReportInfo*> reports;
    if (GatherSelected("SendReports", kSelectReports, nullptr, 0, &reports) <= 0)
        return;
    TRV_HbkReportLoader loader(m_Config, m_UserConfig, m_Params, m_Server);
    // The failure line names the send, not an export, so that a reader of
    // the log finds the command that failed.
    const TRV_ClientLoaderRun::Texts texts = {"SendReports", "Please Wait, Sending Reports ...",
                                              "Cannot start operation", "Cannot send reports (ERR:%lu)", 1};
    TRV_ClientLoaderRun::Run(this, &loader, texts, [&] { return loader.SendReports(&reports, target.get()); });
    loader.StopAll();
}

void TRV_ClientReportsDlg::ExportReports(QAction* action)
{
    if (action)
        ExportReports(action->data().toUInt());
}

int TRV_ClientReportsDlg::ExportReports(uint32_t format)
{
    if (!m_View->SelectedCurrent()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select one or more reports to export.");
        return 0;
    }
    const QString directory = TRV_GuiNormalizeChosenPath(TRV_GuiPrompt::Current()->GetExistingDirectory(
        this, "Select a Directory To Export Reports To", TRV_GuiDefaultDirectory()));
    if (directory.isEmpty())
        return 0;
    TRV_List<TRV_HbkReportInfo*> reports;
    if (GatherSelected("ExportReports", nullptr, nullptr, 0, &reports) <= 0)
        return 0;
    const QByteArray path = directory.toUtf8();
    TRV_HbkReportLoader loader(m_Config, m_UserConfig, m_Params, m_Server);
    const TRV_ClientLoaderRun::Texts texts = {"ExportReports", "Exporting Reports ...",
                                              "Cannot start export operation", "Cannot export reports (ERR:%lu)", 1};
    return TRV_ClientLoaderRun::Run(this, &loader, texts, [&] {
               return loader.ExportReports(&reports, format, path.constData());
           }) == TRV_LOADER_RUN_DONE
               ? 1
               : 0;
}

// The "All" commands take the rows the user selected whenever there are
// any, so that a selection is never widened to the whole view; only a view
// without a selection is taken whole.
void TRV_ClientReportsDlg::ArchiveOldReports()
{
    const QString directory = TRV_GuiNormalizeChosenPath(TRV_GuiPrompt::Current()->GetExistingDirectory(
        this, "Select a Directory To Archive Reports To", TRV_GuiDefaultDirectory()));
    if (directory.isEmpty())
        return;
    TRV_List<TRV_HbkReportInfo*> reports;
    if (!GatherOldReports("ArchiveReports", &reports))
        return;
    DoArchiveReports(&reports, directory.toUtf8().constData());
}

void TRV_ClientReportsDlg::ArchiveAllReports()
{
    const QString directory = TRV_GuiNormalizeChosenPath(TRV_GuiPrompt::Current()->GetExistingDirectory(
        this, "Select a Directory To Archive Reports To", TRV_GuiDefaultDirectory()));
    if (directory.isEmpty())
        return;
    TRV_List<TRV_HbkReportInfo*> reports;
    if (!GatherRows("ArchiveReports", HasSelection(), &reports))
        return;
    DoArchiveReports(&reports, directory.toUtf8().constData());
}

void TRV_ClientReportsDlg::DeleteOldReports()
{
    TRV_List<TRV_HbkReportInfo*> reports;
    if (!GatherOldReports("DeleteReports", &reports))
        return;
    DoDeleteReports(&reports);
}

void TRV_ClientReportsDlg::DeleteAllReports()
{
    TRV_List<TRV_HbkReportInfo*> reports;
    if (!GatherRows("DeleteReports", HasSelection(), &reports))
        return;
    DoDeleteReports(&reports);
}

int TRV_ClientReportsDlg::DoArchiveReports(TRV_List<TRV_HbkReportInfo*>* reports, const char* directory)
{
    if (reports->Count() == 0)
        return 0;
    if (TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", Plural("archive", reports->Count()),
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return 0;
    TRV_HbkReportLoader loader(m_Config, m_UserConfig, m_Params, m_Server);
    const TRV_ClientLoaderRun::Texts texts = {"ArchiveReports", "Archiving Reports ...",
                                              "Cannot start archive operation", "Cannot archive reports (ERR:%lu)", 1};
    const int result =
        TRV_ClientLoaderRun::Run(this, &loader, texts, [&] { return loader.ArchiveReports(reports, directory); });
    if (result != TRV_LOADER_RUN_DONE)
        return 0;
    RefreshView();
    return 1;
}

int TRV_ClientReportsDlg::DoDeleteReports(TRV_List<TRV_HbkReportInfo*>* reports)
{
    if (reports->Count() == 0)
        return 0;
    if (TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", Plural("delete", reports->Count()),
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return 0;
    TRV_HbkReportLoader loader(m_Config, m_UserConfig, m_Params, m_Server);
    const TRV_ClientLoaderRun::Texts texts = {"DeleteReports", "Deleting Reports ...",
                                              "Cannot start delete operation", "Cannot delete reports (ERR:%lu)", 1};
    const int result = TRV_ClientLoaderRun::Run(this, &loader, texts, [&] { return loader.DeleteReports(reports); });
    if (result != TRV_LOADER_RUN_DONE)
        return 0;
    RefreshView();
    return 1;
}
