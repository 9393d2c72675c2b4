// The main window's network members: the network analysis run from the
// client computer, the batch commands list, the network drive the server
// connects, the server's network share list, the network drives of this
// computer, and the quick command over network shares that the network
// windows start.
#include "shell/TRV_ClientGui.h"

#include <memory>
#include <string>

#include "configobj/TRV_PasswordField.h"
#include "core/TRV_Errors.h"
#include "common/TRV_GuiPrompt.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "net/TRV_NetEnumManager.h"
#include "net/TRV_NetShareList.h"
#include "netbatch/TRV_BatchCommandsDlg.h"
#include "netbatch/TRV_ClientNetworkDlg.h"
#include "netbatch/TRV_ClientSharesDlg.h"
#include "netdrives/TRV_NetDiskListDlg.h"
#include "network/TRV_ConnectNetworkDriveDlg.h"
#include "network/TRV_NetBrowse.h"
#include "network/TRV_NetEnumDlg.h"
#include "network/TRV_NetEnumModeDlg.h"
#include "network/TRV_NetReportFile.h"
#include "network/TRV_NetShareListDlg.h"
#include "remote/TRV_HarbrookInterface.h"
#include "shell/TRV_ClientUpdateLock.h"

namespace {

// The description of an error number the server answered.
std::string ErrorText(uint32_t error)
{
    char text[512];
    TRV_GetErrorDescr(error, text, sizeof(text));
    return text;
}

// The share control of the share list window: connects (code 0) or
// disconnects (code 1) a share of the server's list on the server at once.
// 1 when the server reports success; every failure is reported.
int HarbrookClnNetShareCtrl(TRV_NetShareInfo* share, unsigned long code, void* context)
{
    auto* server = static_cast<TRV_HarbrookInterface*>(context);
    if (!server) {
        TRV_REPORT(TRV_LEVEL_ERROR, "HarbrookClnNetShareCtrl: server control is not set");
        return 0;
    }
    uint32_t status = 0;
    uint32_t error = 0;
    int called = 0;
    if (code == 0)
        called = server->ConnectNetworkDrive(share->GetAssignDriveLetter() ? share->GetDriveLetter() : "",
                                             share->GetShareName(), share->GetUseCustomLogin() ? share->GetUserName() : "",
                                             share->GetUseCustomLogin() ? share->GetPassword() : "", &status, &error);
    else if (code == 1)
        called = server->DisconnectNetworkDrive(
            share->GetAssignDriveLetter() ? share->GetDriveLetter() : share->GetShareName(), 1, &status, &error);
    else {
        TRV_REPORT(TRV_LEVEL_ERROR, "HarbrookClnNetShareCtrl: invalid net share control code - %lu", code);
        return 0;
    }
    if (!called) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot communicate with the Harbrook server.");
        return 0;
    }
    if (status != 1) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   code == 0 ? "Cannot connect network share (%s ERR:%lu)." : "Cannot disconnect network share (%s ERR:%lu).",
                   ErrorText(error).c_str(), static_cast<unsigned long>(error));
        return 0;
    }
    return 1;
}

}  // namespace

int TRV_ClientGui::RunNetworkCommand(uint32_t type, const char*, TRV_List<unsigned long>* shares)
{
    // The quick starts of the command types take the shares as their input
    // directories.
    TRV_List<unsigned long> files;
    return RunQuickStart(type, shares, &files);
}

void TRV_ClientGui::AnalyzeNetwork()
{
    TRV_ClientUpdateLock lock(this);
    if (!CheckConnected() || !LoadServerConfig(1))
        return;
    TRV_HbkConfigUser* user = GetServerUserConfig();
    TRV_NetEnumManager manager(user ? user->GetDiskSpaceError() : 1, user ? user->GetDiskSpaceWarning() : 5);
    unsigned long mode = 0;
    unsigned long shareMode = 0;
    {
        TRV_NetEnumModeDlg dialog(this);
        dialog.FillDialog(0, 0);
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.GetData(&mode, &shareMode);
    }
    if (!manager.EnumNetwork()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkGui::AnalyzeNetwork: cannot enumerate network servers.");
        return;
    }
    if (!manager.StartProcess(static_cast<uint32_t>(shareMode), static_cast<uint32_t>(TRV_NetWorkerCount(4)),
                              "Searching Servers and NAS Storage Devices ...")) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkGui::AnalyzeNetwork: cannot init net enum manager.");
        return;
    }
    {
        TRV_NetEnumDlg search(this, &manager, 0, 1);
        if (!search.StartProcess()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkGui::AnalyzeNetwork: cannot init progress dialog.");
            return;
        }
        if (search.exec() != QDialog::Accepted)
            return;
    }
    manager.StopAll();
    manager.SelectAllServers(1);
    manager.SelectAllShares(1);
    if (mode == 1) {
        TRV_ClientNetworkDlg dialog(this, this, GetServerConfig(), GetServerUserConfig(), GetInterface(), &manager,
                                    shareMode);
        dialog.FillDialog();
        dialog.exec();
    } else {
        TRV_ClientSharesDlg dialog(this, this, GetServerConfig(), GetServerUserConfig(), GetInterface(), &manager);
        dialog.UpdateDialog();
        dialog.exec();
    }
    FillCommandList();
}

void TRV_ClientGui::ManageBatchCommands()
{
    TRV_ClientUpdateLock lock(this);
    if (!CheckConnected() || !LoadServerConfig(1))
        return;
    TRV_BatchCommandsDlg dialog(this, GetServerConfig(), GetServerUserConfig(), GetInterface());
    if (dialog.FillDialog())
        dialog.exec();
}

int TRV_ClientGui::ConnectNetworkDrive()
{
    TRV_ClientUpdateLock lock(this);
    if (!CheckConnected())
        return 0;
    TRV_ConfigObj* letters = nullptr;
    if (!GetInterface()->GetAvailableDiskLetters(&letters) || !letters) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get available disk letters");
        return 0;
    }
    std::unique_ptr<TRV_ConfigObj> owned(letters);
    TRV_ConnectNetworkDriveDlg dialog(this, GetServerConfig(), GetServerUserConfig());
    dialog.UpdateAvailableDiskLetters(letters);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    int assign = 0;
    int login = 0;
    char letter[64];
    char share[260];
    char userName[260];
    char password[260];
    dialog.GetData(&assign, letter, share, &login, userName, password);
    uint32_t status = 0;
    uint32_t error = 0;
    const int called = GetInterface() && GetInterface()->ConnectNetworkDrive(letter, share, userName, password,
                                                                               &status, &error);
    TRV_WipeSecret(password, sizeof(password));
    if (!called) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Cannot communicate with the Harbrook Server.");
        return 0;
    }
    if (status == 1) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Network Drive Successfully Connected");
        return 1;
    }
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                           QString::asprintf("Cannot connect to the specified network share.\n%s (ERR:%lu)",
                                             ErrorText(error).c_str(), static_cast<unsigned long>(error)));
    return 0;
}

void TRV_ClientGui::ManageNetworkShares()
{
    TRV_ClientUpdateLock lock(this);
    if (!CheckConnected())
        return;
    TRV_NetShareList shares;
    if (!GetInterface()->GetNetShareList(&shares)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientGui::ManageNetworkShares: Cannot get network shares");
        return;
    }
    TRV_ConfigObj* letters = nullptr;
    if (!GetInterface()->GetAvailableDiskLetters(&letters) || !letters) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientGui::ManageNetworkShares: Cannot get available disk letters");
        return;
    }
    std::unique_ptr<TRV_ConfigObj> owned(letters);
    TRV_NetShareListDlg dialog(this, GetServerConfig(), GetServerUserConfig(), &shares, letters,
                               &HarbrookClnNetShareCtrl, GetInterface());
    dialog.FillDialog();
    if (dialog.exec() == QDialog::Accepted && !GetInterface()->SetNetShareList(&shares))
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientGui::ManageNetworkShares: cannot update network shares");
}

void TRV_ClientGui::ManageNetworkDrives()
{
    // The drives of this computer, kept in the client's own configuration.
    TRV_ClientUpdateLock lock(this);
    TRV_HbkConfigUser* client = GetClientUserConfig();
    if (!client)
        return;
    {
        TRV_NetDiskListDlg dialog(this, GetClientConfig(), client, client->GetNetDisks());
        if (!dialog.FillDialog())
            return;
        dialog.exec();
    }
    if (!client->SaveConfig())
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientGui::ManageNetworkDrives: cannot save the client configuration");
}
