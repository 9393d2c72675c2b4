/*
 * Runs two operations of the update manager, a check and then a download, through one polling
 * cycle. GetUpdate starts the check and InstallUpdate the download; each starts the timer,
 * timerEvent shows progress while the manager is running, and StopProcess handles the end of
 * either, telling them apart by the process mode. m_TimerId is -1 whenever nothing is polled.
 * m_PackagePath stays empty until a download is requested, and the digest check, the hand-over and
 * the cancel all work on it.
 */
#include "productupdate/TRV_HbkUpdateDlg.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "common/TRV_HbkProduct.h"
#include "common/TRV_ShellExecute.h"
#include "config/TRV_HbkConfig.h"
#include "controls/TRV_ProgressBar.h"
#include "controls/TRV_ToolButton.h"
#include "digest/TRV_FileVerify.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_Users.h"
#include "opdialogs/TRV_OpDlgSupport.h"
#include "records/TRV_ExeVersion.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_String.h"
#include "update/TRV_HbkUpdate.h"
#include "update/TRV_HbkUpdateManager.h"

namespace {

constexpr const char* kRemoteComputer =
    "Cannot install product update on a remote computer.\nPlease, open the GUI application locally and try again.";

// The release notes open only from a verified web address.
bool IsHttpsUrl(const char* url)
{
    return url && strncmp(url, "https://", 8) == 0 && url[8] != '\0';
}

}  // namespace

TRV_HbkUpdateDlg::TRV_HbkUpdateDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                   const char* serverHost)
    : QDialog(parent, TRV_GUI_TITLE_ONLY), m_Config(config), m_UserConfig(userConfig),
      m_Manager(std::make_unique<TRV_HbkUpdateManager>(config, userConfig)),
      m_Update(std::make_unique<TRV_HbkUpdate>())
{
    // A null or empty host leaves m_ServerHost empty, which turns off the local computer test in
    // InstallUpdate.
    if (serverHost && *serverHost)
        TRV_StrnCpy(m_ServerHost, serverHost, sizeof(m_ServerHost));
    setModal(true);
    setWindowTitle("Update Harbrook");
    m_Layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    m_Layout->addWidget(m_Status);
    m_Progress = new TRV_ProgressBar(this);
    m_Progress->setFixedHeight(12);
    m_Progress->setRange(0, 100);
    m_Progress->setValue(0);
    m_Layout->addWidget(m_Progress);
    auto* row = new QHBoxLayout();
    m_UpdateButton = new TRV_ToolButton(this, "Update", 70);
    m_UpdateButton->SetSmallIcon(":/images/link_16px.png");
    m_UpdateButton->hide();
    m_NotesButton = new TRV_ToolButton(this, "Release Notes", 100);
    m_NotesButton->hide();
    m_CancelButton = new TRV_ToolButton(this, "Cancel", 60);
    row->addStretch();
    row->addWidget(m_UpdateButton);
    row->addWidget(m_NotesButton);
    row->addWidget(m_CancelButton);
    row->addStretch();
    m_Layout->addLayout(row);
    connect(m_UpdateButton, &QToolButton::clicked, this, &TRV_HbkUpdateDlg::InstallUpdate);
    connect(m_NotesButton, &QToolButton::clicked, this, &TRV_HbkUpdateDlg::ViewReleaseNotes);
    connect(m_CancelButton, &QToolButton::clicked, this, &TRV_HbkUpdateDlg::CancelUpdate);
    setFixedSize(420, 132);
    SetObjectValid(1);
}

TRV_HbkUpdateDlg::~TRV_HbkUpdateDlg()
{
    if (m_TimerId != -1)
        killTimer(m_TimerId);
    // The manager was handed a raw pointer to m_Update, and members are destroyed in reverse
    // order, the record before the manager. Stopping here, while both still exist, keeps running
    // work from using a destroyed record.
    m_Manager->StopAll();
}

int TRV_HbkUpdateDlg::GetUpdate()
{
    m_Status->SetStatusString(3, "Connecting to the Update Server ...");
    if (!m_Manager->GetUpdateEx(m_Update.get()))
        return 0;
    // The timer starts only once the manager has accepted the check, so a failed start leaves
    // m_TimerId at -1.
    m_TimerId = startTimer(200);
    return 1;
}

void TRV_HbkUpdateDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_TimerId) {
        QDialog::timerEvent(event);
        return;
    }
    if (m_Manager->GetProcessStatus() == TRV_STATUS_RUNNING) {
        m_Progress->setValue(static_cast<int>(m_Manager->GetProgress()));
        return;
    }
    // The timer has to end before StopProcess: that may open a modal question, whose event loop
    // would deliver further ticks and enter StopProcess again.
    killTimer(m_TimerId);
    m_TimerId = -1;
    StopProcess();
}

void TRV_HbkUpdateDlg::StopProcess()
{
    m_Manager->StopAll();
    if (m_Manager->GetProcessStatus() != TRV_STATUS_COMPLETED) {
        m_Progress->setValue(0);
        m_Status->SetStatusString(5, m_Manager->GetStatusString());
        return;
    }
    m_Progress->setValue(100);
    // A finished check ends here. The button now reads "Close" but still runs CancelUpdate, so the
    // dialog is rejected either way.
    if (m_Manager->GetProcessMode() != TRV_HBK_UPDATE_DOWNLOAD) {
        ShowAvailableUpdate();
        m_CancelButton->setText("Close");
        return;
    }
    // A missing file, a failed digest calculation and a differing digest all take this branch.
    if (!IsPackageVerified()) {
        TRV_DeleteFile(m_PackagePath);
        m_Progress->setValue(0);
        m_Status->SetStatusString(5, kDamagedPackage);
        return;
    }
    HandOverPackage();
}

bool TRV_HbkUpdateDlg::IsPackageVerified() const
{
    if (!*m_PackagePath || !TRV_IsFileExists(m_PackagePath))
        return false;
    char digest[TRV_MAX_NAME];
    uint32_t error = 0;
    // The digest buffer has no initial value, so it is compared only after the calculation
    // succeeded.
    return TRV_CalcFileSHA256(m_PackagePath, digest, sizeof(digest), &error) &&
           TRV_IsSameDigestText(digest, m_Update->GetSHA256());
}

void TRV_HbkUpdateDlg::HandOverPackage()
{
    // The package is installed by the system's package installer, never
    // run from here, and only when the user says so.
    char question[TRV_MAX_PATH + 160];
    snprintf(question, sizeof(question),
             "The update package was downloaded and verified:\n%s\n\nOpen it with the system's package installer "
             "now?",
             m_PackagePath);
    // Only a Yes followed by a successful open accepts the dialog. A No or a failed open keeps it
    // on screen with the path of the package.
    if (TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", question,
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes &&
        TRV_ShellExecute(m_PackagePath)) {
        accept();
        return;
    }
    char saved[TRV_MAX_PATH + 64];
    snprintf(saved, sizeof(saved), "Update Package Saved As %s", m_PackagePath);
    m_Status->SetStatusString(1, saved);
}

int TRV_HbkUpdateDlg::ShowAvailableUpdate()
{
    // The product type is compared first, since a version number of another product says nothing
    // about this one.
    if (m_Config->GetProductType() != m_Update->GetProductType()) {
        m_Status->SetStatusString(5, "Invalid Update Product Type");
        return 0;
    }
    // The version must be strictly newer: an equal one counts as up to date, and both buttons stay
    // hidden.
    if (m_Update->GetAbsVersion() > TRV_GetAbsVersion(TRV_HBK_PRODUCT_VERSION)) {
        const std::string text =
            std::string("Update To ") + m_Update->GetProductName() + " Version " + m_Update->GetVersion();
        m_Status->SetStatusString(4, text.c_str());
        m_UpdateButton->show();
        m_NotesButton->show();
        return 1;
    }
    m_Status->SetStatusString(1, "The installed product version is up to date");
    return 0;
}

void TRV_HbkUpdateDlg::InstallUpdate()
{
    char host[TRV_MAX_NAME] = "";
    // With a server host set, its name must equal the local host name exactly, case included. A
    // host name that cannot be read counts as remote.
    if (*m_ServerHost && (!TRV_GetHostName(host, sizeof(host)) || strcmp(host, m_ServerHost) != 0)) {
        TRV_Inform(this, kRemoteComputer);
        return;
    }
    m_Progress->setValue(0);
    // Clears the completed status that the check left in the manager before the next operation
    // starts.
    m_Manager->SetProcessStatus(TRV_STATUS_IDLE);
    char temp[TRV_MAX_NAME];
    if (!TRV_GetTempDir(temp, sizeof(temp), 1)) {
        m_Status->SetStatusString(5, "Cannot Access Temp Directory");
        return;
    }
    // A plain file name: the version text comes from the update server.
    char name[TRV_MAX_NAME];
    const std::string fileName =
        std::string(TRV_HbkGetProductSName(m_Update->GetProductType())) + "_update_v" + m_Update->GetVersion() + ".pkg";
    TRV_StrnCpy(name, fileName.c_str(), sizeof(name));
    // Applied to the name alone, before the directory is put in front, so that it works on the
    // server's text and not on the separators of the path.
    TRV_MakeSafeFileName(name);
    char path[TRV_MAX_PATH];
    snprintf(path, sizeof(path), "%s/%s", temp, name);
    // If normalizing fails, the joined path is used as it is, so m_PackagePath is filled before
    // the download starts.
    if (!TRV_NormalizePath(path, m_PackagePath, sizeof(m_PackagePath), 1))
        TRV_StrnCpy(m_PackagePath, path, sizeof(m_PackagePath));
    if (!m_Manager->DownloadUpdate(m_Update.get(), m_PackagePath)) {
        m_Status->SetStatusString(5, m_Manager->GetStatusString());
        return;
    }
    m_Status->SetStatusString(4, "Downloading Update Package ...");
    // Prevents a second download to the same path while this one runs. Cancel stays enabled.
    m_UpdateButton->setEnabled(false);
    m_NotesButton->setEnabled(false);
    m_TimerId = startTimer(500);
}

void TRV_HbkUpdateDlg::ViewReleaseNotes()
{
    if (IsHttpsUrl(m_Update->GetReleaseNotesUrl()))
        TRV_ShellExecute(m_Update->GetReleaseNotesUrl());
}

void TRV_HbkUpdateDlg::CancelUpdate()
{
    m_CancelButton->setEnabled(false);
    // The timer goes first, so no later tick can report the canceled operation through
    // StopProcess.
    if (m_TimerId != -1) {
        killTimer(m_TimerId);
        m_TimerId = -1;
    }
    m_Status->SetStatusString(4, "Canceling Update Operation ...");
    // Stopping comes before the deletion, as a running download could still be writing to the
    // file. During a mere check the path is empty and nothing is deleted.
    m_Manager->StopAll();
    if (*m_PackagePath && TRV_IsFileExists(m_PackagePath))
        TRV_DeleteFile(m_PackagePath);
    reject();
}
