// The main window's configuration handling: the client's own configuration
// loaded at start, the server's read into the copies on every connect,
// backup, restore and reset of the server configuration, the sync dialog,
// and the window's own settings (GUI options, layout, geometry).
#include "common/TRV_GuiReportPath.h"
#include "shell/TRV_ClientGui.h"

#include <QAction>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QToolBar>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "clsmodel/TRV_ClsModuleList.h"
#include "common/TRV_GuiPrompt.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "logs/TRV_HbkLog.h"
#include "remote/TRV_HarbrookInterface.h"
#include "results/TRV_ResultWindowOpener.h"
#include "rts/TRV_SecureTransfer.h"
#include "shell/TRV_ClientCfgSyncDlg.h"
#include "shell/TRV_ClientConfigCopy.h"
#include "shell/TRV_ClientInstance.h"
#include "shell/TRV_ClientUpdateLock.h"
#include "sidebar/TRV_ClientSideBar.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// An advanced option of the user configuration: its value as a number,
// 0 when missing.
int AdvancedOptionOf(TRV_HbkConfigUser* user, const char* name)
{
    // The text goes through atoi, so a value that doesn't start with a number also gives 0: "1"
    // reads as on, "yes" reads the same as a missing option.
    const char* value = user->GetAdvancedOptions()->GetField(name);
    return value ? atoi(value) : 0;
}

// The client's own options the options dialog shows: the window's, and the
// question before a command that changes files starts.
constexpr const char* kGuiOptions[] = {"Show Main Toolbar", "Save Last GUI Layout", "Minimize To System Tray",
                                       "Start Minimized", TRV_CLIENT_CONFIRM_CHANGES};

// The user's directory, else the system disk.
QString StartDirectory()
{
    return TRV_GuiDefaultDirectory();
}

// The copy's plug-in list becomes the client's.
int CopyPluginList(TRV_HbkConfigUser* from, TRV_HbkConfigUser* to, const char* serializeFailed,
                   const char* loadFailed, int report)
{
    // The list travels through a temporary configuration object in memory: one side serializes
    // into it, the other deserializes from it. The source list is read only, and the target is
    // touched only after serializing has succeeded.
    TRV_ConfigObj plugins("Plugins", nullptr);
    if (!from->GetModuleList()->Serialize(&plugins)) {
        if (report)
            TRV_REPORT(TRV_LEVEL_ERROR, "%s", serializeFailed);
        return 0;
    }
    if (!to->GetModuleList()->Deserialize(0, &plugins)) {
        if (report)
            TRV_REPORT(TRV_LEVEL_ERROR, "%s", loadFailed);
        return 0;
    }
    return 1;
}

}  // namespace

TRV_NetSettings TRV_ClientGui::GetNetSettings() const
{
    // Built from the client's user configuration on each call, so settings changed there are
    // picked up the next time a caller asks.
    return TRV_SecureTransfer::ClientSettings(m_ClientUserConfig.get());
}

// Returns 1 only when the start may go on. A 0 means either that a configuration could not be
// loaded or reset, or that ActivatePrevInstance ended this start; the failures have shown their
// own message by then. m_ConfigLoaded is set at the very end, so it stays untouched on every early
// return.
int TRV_ClientGui::LoadConfig()
{
    // The default name goes in first, and a non-empty "conf_name" parameter replaces it. The name
    // must be settled here because both the product configuration and the instance check below use
    // it.
    TRV_StrnCpy(m_ConfigName, "harbrook", sizeof(m_ConfigName));
    const char* name = m_Params ? m_Params->GetField("conf_name") : nullptr;
    if (name && *name)
        TRV_StrnCpy(m_ConfigName, name, sizeof(m_ConfigName));
    uint32_t error = 0;
    // The installation key first, as the utility and the server do: it
    // seals the product configuration they share.
    if (!m_ClientUserConfig->PrepareInstallationKey()) {
        TRV_ClientShowMessage(nullptr, 5, "Cannot load user configuration file.");
        return 0;
    }
    // A desktop with the client alone has no product file: the defaults
    // serve, as for the utility (a damaged file still stops the start).
    if (!m_ClientConfig->Init(m_ConfigName) || !m_ClientConfig->LoadConfigIfReadable(&error)) {
        TRV_ClientShowMessage(nullptr, 5, "Cannot load product configuration file.");
        return 0;
    }
    if (!m_ClientUserConfig->Init("_client")) {
        TRV_ClientShowMessage(nullptr, 5, "Cannot load user configuration file.");
        return 0;
    }
    // A missing file and a damaged one both fail here; the check for the file on disk tells them
    // apart, and only the damaged one brings up the warning.
    if (!m_ClientUserConfig->LoadConfig()) {
        // A first start has no file yet: the defaults, saved, without a word.
        const bool missing = !TRV_IsFileExists(m_ClientUserConfig->GetConfigFileName());
        if (!missing)
            TRV_GuiPrompt::Message(nullptr, QMessageBox::Warning, "Error",
                                   "User configuration is corrupted.\nResetting the current user profile to the "
                                   "default configuration.");
        // The steps run in this order and stop at the first failure, so the file is written only
        // once the object has been initialized again and holds the defaults.
        if (!m_ClientUserConfig->Init("_client") || !m_ClientUserConfig->InitDefConfig() ||
            !m_ClientUserConfig->SaveConfig()) {
            TRV_ClientShowMessage(nullptr, 5, "Unable to reset user configuration.");
            return 0;
        }
    }
    // Comes after the configuration is loaded but before the window's title and options are set,
    // so a start that ends here leaves the window unprepared.
    if (ActivatePrevInstance())
        return 0;
    setWindowTitle(TRV_CLIENT_TITLE);
    LoadGuiOptions();
    m_ConfigLoaded = 1;
    return 1;
}

int TRV_ClientGui::ActivatePrevInstance()
{
    // The result is turned round: when Start succeeds this gives 0 and LoadConfig continues; when
    // it fails this gives 1 and LoadConfig gives up.
    return m_Instance->Start(m_ConfigName) ? 0 : 1;
}

// Refreshes the two server copies in steps. A failure in a later step does not undo the earlier
// ones: if the user configuration can't be read, the product copy and the read-only state are
// already the new ones. The report argument decides only whether failures are logged, not the
// result.
int TRV_ClientGui::LoadServerConfig(int report)
{
    if (!m_Interface)
        return 0;
    if (!m_Interface->GetProductConfig(m_ServerConfig.get())) {
        if (report)
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get server product configuration");
        return 0;
    }
    // Needs the product configuration just read, since the read-only flag is taken from that copy.
    ApplyReadOnlyMode();
    if (!m_Interface->GetUserConfig(0, m_ServerUserConfig.get())) {
        if (report)
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get server user configuration");
        return 0;
    }
    // Runs after GetUserConfig because both write to the same object: the server's settings first,
    // then the client's own plug-in list on top.
    return CopyPluginList(m_ClientUserConfig.get(), m_ServerUserConfig.get(),
                          "Cannot serialize client GUI plug-in list", "Cannot load client GUI plug-in list", report);
}

void TRV_ClientGui::ApplyReadOnlyMode()
{
    // The actions are switched in both directions, so connecting to a writable server after a
    // read-only one enables them again. An action in this list that was disabled for another
    // reason is enabled here too.
    const bool readOnly = m_ServerConfig->GetReadOnlyMode() != 0;
    for (auto* node = m_ReadOnlyActions.GetHead(); node; node = node->m_Next)
        node->m_Item->setEnabled(!readOnly);
}

int TRV_ClientGui::LoadGuiOptions()
{
    m_MinimizeToTray = AdvancedOptionOf(m_ClientUserConfig.get(), "Minimize To System Tray") != 0;
    // A capacity of 0 keeps the present log, and so does an unchanged one. Any other value
    // replaces the log object, so a pointer to the old one must not be kept across this call.
    const uint32_t capacity = m_ClientUserConfig->GetMaxLogMessage();
    if (capacity > 0 && capacity != m_MessageLog->GetMaxMessages())
        m_MessageLog = std::make_unique<TRV_HbkLog>(m_ClientUserConfig.get(), capacity, 0);
    return 1;
}

int TRV_ClientGui::CopyGuiOptions(TRV_HbkConfigUser* from, TRV_HbkConfigUser* to)
{
    for (const char* name : kGuiOptions) {
        // An option the target doesn't have is skipped rather than created. One missing from the
        // source is still copied, as 0, which turns it off in the target.
        if (!to->GetAdvancedOptions()->IsFieldExists(name))
            continue;
        to->SetAdvancedOption(name, AdvancedOptionOf(from, name));
    }
    return 1;
}

int TRV_ClientGui::SaveGuiState()
{
    if (m_SideBar)
        m_SideBar->SaveConfig();
    // The current layout is stored only when the user asked for it; otherwise the layout id set
    // earlier stays. The geometry below is stored either way, and both go into the client's user
    // configuration object.
    if (AdvancedOptionOf(m_ClientUserConfig.get(), "Save Last GUI Layout"))
        m_ClientUserConfig->SetLayoutId(m_LayoutId);
    SaveWindowGeometry();
    return 1;
}

int TRV_ClientGui::SaveWindowGeometry()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // The screen is stored as its position in Qt's list, or 0 if it isn't found there. That
    // position can mean another monitor at the next start, which is why restoring checks it again.
    const long number = screens.indexOf(screen()) < 0 ? 0 : screens.indexOf(screen());
    char text[260];
    if (isMaximized()) {
        // No position or size is kept for a maximized window, just the screen: "Maximized 1" is
        // the second screen in the list.
        snprintf(text, sizeof(text), "Maximized %lu", static_cast<unsigned long>(number));
    } else {
        // geometry() leaves out the window frame, matching the setGeometry call that restores it.
        // The text is left, top, width, height, screen, for example "100 80 1200 700 0".
        const QRect area = geometry();
        snprintf(text, sizeof(text), "%d %d %d %d %lu", area.left(), area.top(), area.width(), area.height(),
                 static_cast<unsigned long>(number));
    }
    m_ClientUserConfig->SetGuiGeometry(text);
    return 1;
}

// Reads back the text written by SaveWindowGeometry. Returns 0 without having moved the window
// when the text is empty, incomplete or doesn't fit the screens, leaving the placement to the
// caller. The window isn't maximized here; the caller is told to do so through showMaximized.
int TRV_ClientGui::RestoreWindowGeometry(int* showMaximized)
{
    *showMaximized = 0;
    const char* text = m_ClientUserConfig->GetGuiGeometry();
    if (!text || !*text)
        return 0;
    char token[260];
    // One position is shared by all the token calls, each carrying on where the last stopped, so
    // the reads must keep the order in which the text was written.
    uint32_t position = 0;
    if (!TRV_GetToken1(text, &position, token, sizeof(token)))
        return 0;
    const QList<QScreen*> screens = QGuiApplication::screens();
    auto screenOf = [&](const char* number) {
        char* end = nullptr;
        const long index = number ? strtol(number, &end, 10) : -1;
        // A missing, non-numeric, negative or too large number falls back to the primary screen:
        // with two screens, "2" is out of range. The result can still be null when there is no
        // screen at all, so callers check it.
        return (number && end != number && index >= 0 && index < screens.size()) ? screens[index]
                                                                                : QGuiApplication::primaryScreen();
    };
    if (strcmp(token, "Maximized") == 0) {
        char number[260] = {};
        const int has = TRV_GetToken1(text, &position, number, sizeof(number));
        QScreen* chosen = screenOf(has ? number : nullptr);
        if (!chosen)
            return 0;
        // The window is moved onto the chosen screen first, so that maximizing it later happens
        // there. On a screen area starting at 1920 and 1920 wide, a window 1000 wide gets left
        // 1920 + 960 - 500 = 2380.
        const QRect area = chosen->availableGeometry();
        if (width() < area.width() && height() < area.height())
            move(area.left() + area.width() / 2 - width() / 2, area.top() + area.height() / 2 - height() / 2);
        else
            move(area.topLeft());
        *showMaximized = 1;
        return 1;
    }
    long values[4] = {};
    // The first token was already read to test for "Maximized", so here it serves as the left edge
    // and the loop reads the other three.
    values[0] = strtol(token, nullptr, 10);
    for (int i = 1; i < 4; ++i) {
        if (!TRV_GetToken1(text, &position, token, sizeof(token)))
            return 0;
        values[i] = strtol(token, nullptr, 10);
    }
    char number[260] = {};
    // The screen number may be absent; the four values are then checked against the primary
    // screen.
    const int has = TRV_GetToken1(text, &position, number, sizeof(number));
    QScreen* chosen = screenOf(has ? number : nullptr);
    if (!chosen || values[2] == 0 || values[3] == 0)
        return 0;
    const QRect area = chosen->availableGeometry();
    // Keeps the window from opening out of sight after a monitor is removed. With "2000 100 1200
    // 700 1" and a single 1920 by 1080 screen, index 1 falls back to the primary screen, 2000 lies
    // outside it, and the result is 0. The top-left corner and the size are tested, not the whole
    // rectangle.
    if (!area.contains(QPoint(static_cast<int>(values[0]), static_cast<int>(values[1]))) ||
        area.width() < values[2] || area.height() < values[3])
        return 0;
    setGeometry(static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
                static_cast<int>(values[3]));
    return 1;
}

// Takes the same out parameter as RestoreWindowGeometry but returns 1 in every case, even with no
// screen, when the window stays where it is.
int TRV_ClientGui::CenterWindow(int* showMaximized)
{
    *showMaximized = 0;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return 1;
    const QRect area = primary->availableGeometry();
    if (width() < area.width() && height() < area.height()) {
        move(area.left() + area.width() / 2 - width() / 2, area.top() + area.height() / 2 - height() / 2);
    } else {
        // Reached when either side fills or exceeds the screen: a 1280 by 800 window on a 1280 by
        // 720 area goes to the corner and is reported for maximizing.
        move(area.topLeft());
        *showMaximized = 1;
    }
    return 1;
}

void TRV_ClientGui::BackupConfiguration()
{
    // A lock: the poll must not drop the connection under the file dialog.
    TRV_ClientUpdateLock lock(this);
    if (!CheckConnected())
        return;
    char date[64] = {};
    TRV_GetDateStringEx("-", date, sizeof(date));
    const QString proposed =
        StartDirectory() + QString("/harbrook_configuration_%1.qly").arg(QString::fromUtf8(date));
    const QString chosen = TRV_GuiPrompt::Current()->GetSaveFileName(
        this, "Backup Harbrook Configuration", proposed, "Harbrook Configuration Files (*.qly)");
    // The interface is tested again because the dialog ran its own event loop since
    // CheckConnected, and the member may have changed in that time.
    if (chosen.isEmpty() || !m_Interface)
        return;
    char path[4096] = {};
    if (!TRV_NormalizePath(chosen.toUtf8().constData(), path, sizeof(path), 0))
        return;
    // Only success is announced here; a false result ends the method without a message box.
    if (m_Interface->BackupServerConfiguration(path))
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Harbrook Configuration Exported");
}

void TRV_ClientGui::OpenReportFile()
{
    // There is no connection check in this method, so a report file can be opened without a
    // server.
    TRV_ClientUpdateLock lock(this);
    const QString chosen =
        TRV_GuiPrompt::Current()->GetOpenFileName(this, "Open Report File", StartDirectory(), "Report Files (*.qrp)");
    if (chosen.isEmpty())
        return;
    // The window stands beside this one over a copy of the configuration.
    std::shared_ptr<TRV_ClientConfigCopy> copy = CopyClientConfig();
    if (!copy)
        return;
    // The window is given plain pointers into the copy, so the copy must live as long as the
    // window uses them. The shared pointer passed to ResultWindowOwner is the one handover of
    // ownership made here; the local one ends with this method.
    const TRV_ResultWindowOwner owner = ResultWindowOwner(copy);
    TRV_ResultWindowOpener::OpenReportFile(this, &copy->Config, copy->User.get(), nullptr, nullptr,
                                           chosen.toUtf8().constData(), 0, &owner);
}

void TRV_ClientGui::RestoreConfiguration()
{
    TRV_ClientUpdateLock lock(this);
    if (!CheckConnected())
        return;
    // Refused before the question and before any task is stopped.
    std::string refused;
    // Asks the server whether it accepts this change and gets the reason as text when it doesn't,
    // so the user sees why.
    if (!m_Interface->CheckServerTakesChanges("RestoreServerConfiguration", &refused)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error",
                               "Cannot restore the server configuration.\n\n" + QString::fromStdString(refused));
        return;
    }
    if (TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning",
                               "The current server configuration will be lost.\nAre you sure you want to continue?",
                               QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    const QString chosen =
        TRV_GuiPrompt::Current()->GetOpenFileName(this, "Restore Configuration", StartDirectory(), "(*.qly)");
    if (chosen.isEmpty() || !m_Interface)
        return;
    char path[4096] = {};
    if (!TRV_NormalizePath(chosen.toUtf8().constData(), path, sizeof(path), 0))
        return;
    // The chain stops at the first failure, and its order matters: tasks are stopped before the
    // configuration is replaced, and the server restarts only after a successful restore.
    if (!m_Interface->StopAllTasks() || !m_Interface->RestoreServerConfiguration(path) ||
        !m_Interface->RestartServer()) {
        // The interface reported the step that failed (into the message
        // console); the restore put the previous configuration back.
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error", "Cannot restore the server configuration.");
        return;
    }
    // Done only after the restart succeeded, so the list is filled against the new configuration.
    FillCommandList();
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Server configuration imported.");
}

void TRV_ClientGui::ResetConfiguration()
{
    TRV_ClientUpdateLock lock(this);
    if (!CheckConnected())
        return;
    // No is the default button, and any answer but Yes leaves everything as it is. The interface
    // is tested after the question, since the box also runs an event loop.
    if (TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "The current product configuration will be lost.\nAre you sure you would like to "
                               "continue?",
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes ||
        !m_Interface)
        return;
    std::string refused;
    // Here the server is asked after the user has agreed, but still before any task is stopped.
    if (!m_Interface->CheckServerTakesChanges("ResetUserConfig", &refused)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error",
                               "Cannot reset the server configuration.\n\n" + QString::fromStdString(refused));
        return;
    }
    // The same order as in RestoreConfiguration: a failure to stop the tasks means nothing is
    // reset, and a failed reset means no restart.
    if (!m_Interface->StopAllTasks() || !m_Interface->ResetUserConfig() || !m_Interface->RestartServer()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error", "Cannot reset the server configuration.");
        return;
    }
    FillCommandList();
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Harbrook product configuration reinitialized.");
}

void TRV_ClientGui::SyncServerConfiguration()
{
    TRV_ClientUpdateLock lock(this);
    if (!CheckConnected())
        return;
    // Read afresh so the dialog works on the server's present user configuration; the product copy
    // is the one from the last LoadServerConfig.
    if (!m_Interface->GetUserConfig(0, m_ServerUserConfig.get())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get server user configuration");
        return;
    }
    TRV_ClientCfgSyncDlg dialog(this, m_ServerConfig.get(), m_ServerUserConfig.get(), m_Params);
    // The network settings are handed over before InitItems, whose failure means the dialog is
    // never shown.
    dialog.SetNetSettings(GetNetSettings());
    if (!dialog.InitItems())
        return;
    // Blocks until the dialog is closed. The lock was declared before the dialog, so it is held
    // throughout and released only after the dialog is destroyed.
    dialog.exec();
}
