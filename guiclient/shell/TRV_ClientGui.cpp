#include "shell/TRV_ClientGui.h"

#include <cerrno>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QStackedWidget>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_HbkDirs.h"
#include "common/TRV_HbkProduct.h"
#include "common/TRV_ShellExecute.h"
#include "common/TRV_UserMessage.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_ErrorDescr.h"
#include "dialogs/TRV_HbkLogDlg.h"
#include "logs/TRV_HbkLog.h"
#include "net/TRV_NetTransport.h"
#include "remote/TRV_HarbrookInterface.h"
#include "shell/TRV_ClientAboutDlg.h"
#include "shell/TRV_ClientConnectDlg.h"
#include "shell/TRV_ClientInstance.h"
#include "shell/TRV_ClientLogView.h"
#include "shell/TRV_ClientUpdateLock.h"
#include "shell/TRV_CommandView.h"
#include "shell/TRV_ServerPoller.h"
#include "shell/TRV_ServerWait.h"
#include "sidebar/TRV_ClientSideBar.h"
#include "text/TRV_String.h"
#include "tika/TRV_TikaConfigDlg.h"
#include "update/TRV_HbkUpdate.h"
#include "update/TRV_HbkUpdateManager.h"

namespace {

// The interface's reply time-out for the scope: the connect's calls wait a
// few seconds, not the dialogs' full time-out.
class ReplyTimeoutScope {
public:
    ReplyTimeoutScope(TRV_HarbrookInterface* remote, uint32_t milliseconds)
        : m_Remote(remote), m_Saved(remote->GetReplyTimeout())
    {
        m_Remote->SetReplyTimeout(milliseconds);
    }
    ~ReplyTimeoutScope() { m_Remote->SetReplyTimeout(m_Saved); }
    ReplyTimeoutScope(const ReplyTimeoutScope&) = delete;
    ReplyTimeoutScope& operator=(const ReplyTimeoutScope&) = delete;

private:
    TRV_HarbrookInterface* m_Remote;
    uint32_t m_Saved;
};

}  // namespace

int TRV_ClientShowMessage(QWidget* parent, uint32_t level, const char* text)
{
    const QString message = QString::fromUtf8(text ? text : "");
    if (level == 3)
        TRV_GuiPrompt::Message(parent, QMessageBox::Information, "Message", message);
    else if (level == 4)
        TRV_GuiPrompt::Message(parent, QMessageBox::Warning, "Warning", message);
    else
        TRV_GuiPrompt::Message(parent, QMessageBox::Critical, "Error", message);
    return 1;
}

TRV_ClientGui::TRV_ClientGui(QWidget* parent, TRV_ConfigObj* params) : QMainWindow(parent), m_Params(params)
{
    m_ServerConfig = std::make_unique<TRV_HbkConfig>(23);
    m_ServerUserConfig = std::make_unique<TRV_HbkConfigUser>(m_ServerConfig.get(), params);
    m_ClientConfig = std::make_unique<TRV_HbkConfig>(23);
    m_ClientUserConfig = std::make_unique<TRV_HbkConfigUser>(m_ClientConfig.get(), params);
    m_MessageLog = std::make_unique<TRV_HbkLog>(m_ClientUserConfig.get(), 500, 0);
    m_Update = std::make_unique<TRV_HbkUpdate>();
    m_ServerWait = std::make_unique<TRV_ServerWait>(this);
    m_Instance = std::make_unique<TRV_ClientInstance>();
    connect(m_Instance.get(), &TRV_ClientInstance::RestoreRequested, this, [this] { RestoreWindow(); });
    setWindowIcon(QIcon(":/images/harbrook_16px.png"));
    // Every report of the process: a message box until the window is built,
    // the message log afterwards (and always for reports of other threads).
    m_PreviousSink = TRV_SetReportSink([this](const tagTRV_REPORT_MESSAGE& message) {
        if (message.Level < 3) {
            TRV_WriteReportDefault(message);
            return;
        }
        OnPlatformError(message.Level, message.Text);
    });
    m_SinkInstalled = 1;
    resize(880, 620);
    setMinimumSize(880, 620);
    SetObjectValid(1);
}

TRV_ClientGui::~TRV_ClientGui()
{
    // The result windows beside this one go first, while everything they
    // were opened from is still there.
    CloseResultWindows();
    if (m_TimerId != -1)
        killTimer(m_TimerId);
    m_TimerId = -1;
    m_UpdateManager.reset();
    m_Poller.reset();
    m_Interface.reset();
    m_ServerWait.reset();
    if (m_ConfigLoaded) {
        SaveGuiState();
        m_ClientUserConfig->SaveConfig();
    }
    if (m_SinkInstalled)
        TRV_SetReportSink(m_PreviousSink);
}

int TRV_ClientGui::OnPlatformError(uint32_t level, const char* text)
{
    const bool guiThread = QThread::currentThread() == qApp->thread();
    if (!m_LogErrors && guiThread) {
        // Shown verbatim, never used as a format.
        TRV_ClientShowMessage(isVisible() ? this : nullptr, level, text);
        return 1;
    }
    // The console shows the user's words; the text as reported stays in its
    // debug messages ("Show All").
    const QString reported = QString::fromUtf8(text ? text : "");
    const QString words = TRV_UserMessage(reported);
    if (words != reported)
        m_MessageLog->PushMessage(2, "%s", text);
    m_MessageLog->PushMessage(level, "%s", words.toUtf8().constData());
    return 1;
}

int TRV_ClientGui::CheckConnected()
{
    if (m_Interface && !m_ConnectionLost)
        return 1;
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                           "Harbrook Client is not connected.\nConnect to a server and try again.");
    return 0;
}

void TRV_ClientGui::ShowConnectFailure(const std::string& text)
{
    // Warnings in the message log (the console opens for errors only: the
    // box says it), each line a row of the log pane, the reason on its own.
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        m_MessageLog->PushMessage(4, "%s", text.substr(start, end - start).c_str());
        tagTRV_ERROR_DESCR record {};
        const uint32_t count = m_MessageLog->GetMessageCount();
        if (m_LogView && count && m_MessageLog->GetMessageByPos(count - 1, &record))
            m_LogView->AddMessage(&record, 0xFFFFFFFFu);
        start = end + 1;
    }
    TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message", QString::fromUtf8(text.c_str()));
}

int TRV_ClientGui::DoConnect(const char* host, uint16_t port, const char* user, const char* password, int report,
                             uint32_t wait)
{
    // The new connection is made and logged in beside the working one: a
    // server that cannot be reached or a refused login leaves the window as
    // it was.
    auto candidate = std::make_unique<TRV_HarbrookInterface>(GetNetSettings());
    uint32_t error = 0;
    // The connect's calls wait a few seconds; the dialogs' time-out is back
    // once the window is connected (a failed connect drops the object).
    const uint32_t replyTimeout = candidate->GetReplyTimeout();
    candidate->SetReplyTimeout(TRV_ServerPoller::kConnectTimeout);
    if (!candidate->Connect(host, port, wait, &error)) {
        if (!m_Interface)
            Disconnect();
        // Why, where the user looks: the log pane and a message box (an
        // untrusted certificate, nothing listening, a host name that does
        // not resolve, a busy server).
        if (report)
            ShowConnectFailure("Unable to connect to Harbrook server - " + std::string(host) + ":" +
                               std::to_string(port) + "\n" +
                               TRV_HarbrookInterface::ConnectFailureText(
                                   error, port, candidate->GetNetTransport()->GetRefusal()));
        return 0;
    }
    uint32_t status = 0, userId = 0, permissions = 0;
    // The user's login waits as the window's calls do: after half a second
    // the "Waiting for the server ..." box, with Cancel.
    TRV_NetTransport* transport = candidate->GetNetTransport();
    if (report)
        transport->SetWaitWatcher(m_ServerWait.get());
    const int answered = candidate->Login(user, password, &status, &userId, &permissions);
    transport->SetWaitWatcher(nullptr);
    if (!answered || status != 1) {
        if (!m_Interface)
            Disconnect();
        // A login the server did not judge (no answer in time, a closed
        // connection, a refused key derivation) is no wrong password.
        const int unanswered = candidate->IsLoginUnanswered();
        // A refused silent login holds the automatic reconnect (a typed
        // wrong password does not: the saved values may still be good).
        if (!report && !unanswered)
            m_LoginRefused = 1;
        // Said as the server or the client put it; a cancelled wait says
        // nothing.
        const std::string& message = candidate->GetLoginMessage();
        if (report && !(unanswered && message.empty()))
            TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message",
                                   message.empty() ? "The specified user name and/or password are invalid."
                                                   : message.c_str());
        return 0;
    }
    if (m_Interface)
        Disconnect();
    m_Interface = std::move(candidate);
    m_ClientUserId = userId;
    m_Permissions = permissions;
    if (!m_Interface->GetServerInfo(&m_ServerProductType, m_ServerVersion, m_ServerHostName) ||
        !m_Interface->GetServiceInfo(m_ServiceHostName, m_ServiceUserName)) {
        Disconnect();
        if (report)
            TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message", "Cannot get Harbrook service info.");
        return 0;
    }
    TRV_REPORT(TRV_LEVEL_INFO, "Connected to %s v%s - %s:%ld", TRV_HbkGetProductName(m_ServerProductType), m_ServerVersion, host,
               static_cast<long>(port));
    TRV_StrnCpy(m_ServerHostName, m_ServiceHostName, sizeof(m_ServerHostName));
    // The server's account: "root" here, "SYSTEM" where older servers say so.
    m_ServiceRunsAsSystem = strcmp(m_ServiceUserName, "SYSTEM") == 0 || strcmp(m_ServiceUserName, "root") == 0;
    if (!LoadServerConfig(report)) {
        Disconnect();
        return 0;
    }
    m_Interface->SetReplyTimeout(replyTimeout);
    // From here on a call the user waits for shows the busy state and can
    // be cancelled.
    m_Interface->GetNetTransport()->SetWaitWatcher(m_ServerWait.get());
    m_LoginRefused = 0;
    m_UserDisconnected = 0;
    m_Poller = std::make_unique<TRV_ServerPoller>(nullptr, GetNetSettings(), host, port, user, password);
    connect(m_Poller.get(), &TRV_ServerPoller::Polled, this, &TRV_ClientGui::ShowServerStatus,
            Qt::QueuedConnection);
    m_ServerLastMessageId = 0xFFFFFFFFu;
    snprintf(m_ConnectionTitle, sizeof(m_ConnectionTitle), "Harbrook Client - Connected To: %s@%s", user, host);
    ShowConnected(host);
    m_LastMessageId = 0xFFFFFFFFu;
    if (m_LogView)
        m_LogView->ResetLog();
    // The update check, where the server's configuration names an update
    // server.
    m_UpdateManager = std::make_unique<TRV_HbkUpdateManager>(m_ServerConfig.get(), m_ServerUserConfig.get());
    if (!m_UpdateManager->IsObjectValid() || !m_UpdateManager->IsUpdateServerSet() ||
        !m_UpdateManager->GetUpdateEx(m_Update.get()))
        m_UpdateManager.reset();
    m_Interface->ResetTasksStatistics();
    return 1;
}

void TRV_ClientGui::ShowConnected(const char* host)
{
    m_ConnectionLost = 0;
    SetServerViewsEnabled(true);
    if (m_StatusIcon)
        m_StatusIcon->setPixmap(QPixmap(":/images/ready_16px.png"));
    if (m_StatusText)
        m_StatusText->setText(QString("Connected To: %1").arg(QString::fromUtf8(host)));
    SetClientStatus(1, m_ConnectionTitle);
}

void TRV_ClientGui::ShowConnectionLost()
{
    if (m_ConnectionLost)
        return;
    m_ConnectionLost = 1;
    SetServerViewsEnabled(false);
    const QString text =
        QString("Connection lost at %1 \u2014 retrying").arg(QTime::currentTime().toString("HH:mm"));
    if (m_StatusIcon)
        m_StatusIcon->setPixmap(QPixmap(":/images/idle_16px.png"));
    if (m_StatusText)
        m_StatusText->setText(text);
    SetClientStatus(3, QString("Harbrook Client - %1").arg(text).toUtf8().constData());
    m_LastTasksStatus = 0xFFFFFFFFu;
}

int TRV_ClientGui::Reconnect()
{
    // Not under a call that waits (this runs from the poll's result, which
    // may arrive while the wait box keeps the windows painted).
    if (!m_Interface || m_Interface->GetNetTransport()->IsWaiting())
        return 0;
    char host[260], user[260], password[260];
    uint16_t port = 0;
    GetConnectDefaults(host, &port, user, password);
    uint32_t error = 0, status = 0, userId = 0, permissions = 0;
    ReplyTimeoutScope timeout(m_Interface.get(), TRV_ServerPoller::kConnectTimeout);
    // The reconnect's own calls wait without the busy state, as a connect.
    TRV_NetTransport* transport = m_Interface->GetNetTransport();
    TRV_NetWaitWatcher* watcher = transport->GetWaitWatcher();
    transport->SetWaitWatcher(nullptr);
    int live = *host && *password && m_Interface->Connect(host, port, 100, &error);
    if (live && (!m_Interface->Login(user, password, &status, &userId, &permissions) || status != 1)) {
        // Logins the server now refuses are not repeated every 5 seconds;
        // one it did not answer is no refusal.
        if (!m_Interface->IsLoginUnanswered())
            m_LoginRefused = 1;
        live = 0;
    }
    transport->SetWaitWatcher(watcher);
    memset(password, 0, sizeof(password));
    if (!live)
        return 0;
    m_ClientUserId = userId;
    m_Permissions = permissions;
    ShowConnected(host);
    // The next poll rebuilds the rows and the log from the server's state;
    // the configuration copies are read again only where no open window
    // works on them.
    m_LastCommandsStatusId = 0xFFFFFFFFu;
    m_LastTasksStatus = 0xFFFFFFFFu;
    m_LastMessageId = 0xFFFFFFFFu;
    if (m_LogView)
        m_LogView->ResetLog();
    if (m_BusyCounter == 0)
        LoadServerConfig(0);
    TRV_REPORT(TRV_LEVEL_INFO, "Reconnected to %s:%ld", host, static_cast<long>(port));
    return 1;
}

void TRV_ClientGui::SetServerViewsEnabled(bool enabled)
{
    if (m_CommandView)
        m_CommandView->setEnabled(enabled);
    if (m_SideBar)
        m_SideBar->setEnabled(enabled);
    if (m_LogView)
        m_LogView->setEnabled(enabled);
}

void TRV_ClientGui::GetConnectDefaults(char* host, uint16_t* port, char* user, char* password) const
{
    const char* value = m_Params ? m_Params->GetField("host") : nullptr;
    TRV_StrnCpy(host, value && *value ? value : m_ClientUserConfig->GetConnectHost(), 260);
    uint32_t number = 0;
    *port = m_ClientUserConfig->GetConnectPort();
    value = m_Params ? m_Params->GetField("port") : nullptr;
    if (value && (number = static_cast<uint32_t>(strtoul(value, nullptr, 10))) != 0 && number <= 65535)
        *port = static_cast<uint16_t>(number);
    value = m_Params ? m_Params->GetField("user") : nullptr;
    TRV_StrnCpy(user, value && *value ? value : m_ClientUserConfig->GetConnectUser(), 260);
    // The saved password goes only to the server it was saved for (a -host
    // or -port of another server finds none).
    value = m_Params ? m_Params->GetField("password") : nullptr;
    TRV_StrnCpy(password, value && *value ? value : m_ClientUserConfig->GetConnectPasswordFor(host, *port), 260);
}

void TRV_ClientGui::DefaultConnect()
{
    // A scheduled connect that finds a modal action running waits for the
    // next round (the action may be using the connection's state).
    if (m_BusyCounter > 0 || m_Interface || m_UserDisconnected)
        return;
    char host[260], user[260], password[260];
    uint16_t port = 0;
    GetConnectDefaults(host, &port, user, password);
    // No server to go to yet, or no password saved for it (a silent try
    // would only count a failed login against the account): the window
    // shows its disconnected state.
    if (!*host || !*password || !DoConnect(host, port, user, password, 0, 100))
        Disconnect();
    memset(password, 0, sizeof(password));
}

void TRV_ClientGui::StartConnect()
{
    // Nothing saved: a first start (the initial configuration not made)
    // whose connection is still the default one, without a password, and
    // no server named on the command line.
    const TRV_HbkConfigUser* saved = m_ClientUserConfig.get();
    bool named = false;
    for (const char* option : {"host", "port", "user", "password"}) {
        const char* value = m_Params ? m_Params->GetField(option) : nullptr;
        named = named || (value && *value);
    }
    const bool nothingSaved = saved->IsFirstStart() && !named && strcmp(saved->GetConnectHost(), "localhost") == 0 &&
                              saved->GetConnectPort() == 8094 &&
                              strcmp(saved->GetConnectUser(), TRV_HBK_DEFAULT_ACCOUNT_NAME) == 0 &&
                              !saved->GetConnectPassword()[0];
    const bool idle = m_BusyCounter == 0 && !m_Interface && !m_UserDisconnected && !isMinimized() && isVisible();
    if (named && idle) {
        // A server named on the command line without a password saved for
        // it (and none given): the connect dialog asks for it, filled in
        // with the server and the user named.
        char host[260], user[260], password[260];
        uint16_t port = 0;
        GetConnectDefaults(host, &port, user, password);
        const bool hasPassword = password[0] != '\0';
        memset(password, 0, sizeof(password));
        if (!hasPassword) {
            ConnectToServer();
            return;
        }
    }
    if (!nothingSaved || !idle) {
        DefaultConnect();
        return;
    }
    ConnectToServer();
}

void TRV_ClientGui::ConnectToServer()
{
    TRV_ClientUpdateLock lock(this);
    char host[260], user[260], password[260];
    uint16_t port = 0;
    GetConnectDefaults(host, &port, user, password);
    // A refused login or an unreachable server opens the dialog again with
    // what was typed (the password cleared), until it connects or the user
    // cancels.
    for (;;) {
        TRV_ClientConnectDlg dialog(this, host, port, user, password);
        memset(password, 0, sizeof(password));
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.GetData(host, &port, user, password);
        const char* missing = TRV_ClientConnectDlg::MissingEntry(host, user, password);
        if (missing) {
            TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message", missing);
            return;
        }
        // The user waits for the connect: a busy cursor until it is done.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const int connected = DoConnect(host, port, user, password, 1, 1000);
        QApplication::restoreOverrideCursor();
        if (connected) {
            m_ClientUserConfig->SetConnectHost(host);
            m_ClientUserConfig->SetConnectPort(port);
            m_ClientUserConfig->SetConnectUser(user);
            m_ClientUserConfig->SetConnectPassword(password);
            memset(password, 0, sizeof(password));
            return;
        }
        memset(password, 0, sizeof(password));
    }
}

void TRV_ClientGui::UserDisconnect()
{
    m_UserDisconnected = 1;
    Disconnect();
}

void TRV_ClientGui::Disconnect()
{
    // A call waiting on the connection still uses it: that call is
    // abandoned and the connection goes once it returned.
    if (m_Interface && m_Interface->GetNetTransport()->IsWaiting()) {
        m_ServerWait->Abandon();
        QTimer::singleShot(0, this, &TRV_ClientGui::Disconnect);
        return;
    }
    m_Poller.reset();
    // The live change monitors read through the connection: they go first.
    CloseMonitorWindows();
    m_Interface.reset();
    m_ConnectionLost = 0;
    SetServerViewsEnabled(true);
    if (m_UpdateManager) {
        m_UpdateManager->StopAll();
        m_UpdateManager.reset();
    }
    if (m_StatusIcon)
        m_StatusIcon->setPixmap(QPixmap(":/images/idle_16px.png"));
    if (m_StatusText)
        m_StatusText->setText("Not Connected");
    if (m_SideBar)
        m_SideBar->ResetViews();
    if (m_CommandView)
        m_CommandView->clear();
    if (m_UpdateButton)
        m_UpdateButton->hide();
    TRV_StrnCpy(m_ConnectionTitle, "Harbrook Client - Disconnected", sizeof(m_ConnectionTitle));
    SetClientStatus(3, m_ConnectionTitle);
    m_LastTasksStatus = 0xFFFFFFFFu;
    m_ServiceRunsAsSystem = 0;
    m_ServiceHostName[0] = m_ServiceUserName[0] = m_ServerHostName[0] = '\0';
    m_LastMessageId = 0xFFFFFFFFu;
    if (m_LogView)
        m_LogView->ResetLog();
    m_LastCommandsStatusId = 0xFFFFFFFFu;
    m_ClientUserId = 0xFFFFFFFFu;
    m_Permissions = 0;
}

int TRV_ClientGui::SetClientStatus(int status, const char* text)
{
    m_ClientStatus = status;
    TRV_StrnCpy(m_TrayText, text ? text : "", sizeof(m_TrayText));
    if (m_TrayIcon)
        UpdateTrayIcon();
    return 1;
}

int TRV_ClientGui::ShowStatusIcon(uint32_t statusCode, const char*)
{
    const char* icon = statusCode == 1 || statusCode == 3 ? ":/images/ready_16px.png"
                       : statusCode == 4                  ? ":/images/warning_16px.png"
                       : statusCode == 5                  ? ":/images/error_16px.png"
                                                          : ":/images/idle_16px.png";
    if (m_StatusIcon)
        m_StatusIcon->setPixmap(QPixmap(icon));
    return 1;
}

// ---- tray

void TRV_ClientGui::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (!m_MinimizeToTray || event->type() != QEvent::WindowStateChange)
        return;
    m_PreviousWindowState = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    // Without a tray the window only minimizes: hidden, it could not be found.
    if (!m_TrayIcon && isMinimized() && QSystemTrayIcon::isSystemTrayAvailable())
        InitSysTray();
}

int TRV_ClientGui::InitSysTray()
{
    if (m_TrayIcon)
        return 0;
    m_TrayIcon = new QSystemTrayIcon(this);
    connect(m_TrayIcon, &QSystemTrayIcon::activated, this, &TRV_ClientGui::TrayIconActivated);
    auto* menu = new QMenu(this);
    menu->addAction(QIcon(":/images/harbrook_16px.png"), "Show Harbrook Client", this,
                    &TRV_ClientGui::SysTrayShowWindow);
    menu->addSeparator();
    menu->addAction(QIcon(":/images/close_16px.png"), "Quit", this, &TRV_ClientGui::Exit);
    m_TrayIcon->setContextMenu(menu);
    UpdateTrayIcon();
    m_TrayIcon->show();
    QTimer::singleShot(50, this, [this] {
        if (m_TrayIcon)
            hide();
    });
    m_HiddenInTray = 1;
    return 1;
}

int TRV_ClientGui::UpdateTrayIcon()
{
    if (!m_TrayIcon)
        return 1;
    const char* icon = m_ClientStatus == 3   ? ":/images/tray_idle_16px.png"
                       : m_ClientStatus == 4 ? ":/images/tray_warning_16px.png"
                       : m_ClientStatus == 5 ? ":/images/tray_error_16px.png"
                                             : ":/images/harbrook_16px.png";
    m_TrayIcon->setIcon(QIcon(icon));
    m_TrayIcon->setToolTip(QString::fromUtf8(m_TrayText));
    return 1;
}

void TRV_ClientGui::TrayIconActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::DoubleClick)
        SysTrayShowWindow();
}

void TRV_ClientGui::SysTrayShowWindow()
{
    if (!m_TrayIcon)
        return;
    if (m_PreviousWindowState & Qt::WindowMaximized)
        showMaximized();
    else
        showNormal();
    activateWindow();
    QMenu* menu = m_TrayIcon->contextMenu();
    delete m_TrayIcon;
    m_TrayIcon = nullptr;
    delete menu;
    m_HiddenInTray = 0;
}

int TRV_ClientGui::RestoreWindow()
{
    if (m_TrayIcon) {
        SysTrayShowWindow();
    } else {
        if (isMinimized() && (m_PreviousWindowState & Qt::WindowMaximized))
            showMaximized();
        else if (isMinimized() || !isVisible())
            showNormal();
        raise();
        activateWindow();
    }
    return 1;
}

void TRV_ClientGui::Exit()
{
    close();
}

void TRV_ClientGui::closeEvent(QCloseEvent* event)
{
    // A call waiting for the server ends now, so the program can end; the
    // result windows beside this one close with it.
    m_ServerWait->Abandon();
    for (QWidget* window : GetResultWindows())
        window->close();
    // The tray icon goes with the window: the application ends with it.
    if (m_TrayIcon) {
        delete m_TrayIcon;
        m_TrayIcon = nullptr;
    }
    QMainWindow::closeEvent(event);
}

// ---- actions of this step

void TRV_ClientGui::ClearServerDebugLog()
{
    if (!CheckConnected())
        return;
    m_Interface->ClearDebugLog();
    m_LastMessageId = 0xFFFFFFFFu;
}

void TRV_ClientGui::ViewMessageConsole()
{
    m_ConsoleOpen = 1;
    TRV_HbkLogDlg dialog(this, "Message Console", m_MessageLog.get(), 5);
    dialog.resize(640, 280);
    dialog.exec();
    m_ConsoleOpen = 0;
}

void TRV_ClientGui::ManageTikaConfig()
{
    TRV_ClientUpdateLock lock(this);
    if (!CheckConnected())
        return;
    TRV_TikaConfigDlg dialog(this, m_Interface.get());
    if (!dialog.Init())
        return;
    dialog.exec();
    LoadServerConfig(1);
}

void TRV_ClientGui::AboutServer()
{
    TRV_ClientUpdateLock lock(this);
    if (!CheckConnected())
        return;
    TRV_ConfigObj* rows = nullptr;
    if (!m_Interface->GetVersionInfoObj(&rows) || !rows) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to get server version info");
        return;
    }
    std::unique_ptr<TRV_ConfigObj> properties(rows);
    TRV_ClientAboutDlg dialog(this, m_ServerProductType, m_ServerVersion, properties.get());
    properties.reset();
    dialog.exec();
}

int TRV_ClientGui::OpenAddress(const char* address)
{
    return TRV_ShellExecute(address);
}

int TRV_ClientGui::OpenHelp(const char* address, const char* key, const char* document)
{
    if (address && *address) {
        if (OpenAddress(address))
            return 1;
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Help",
                               QString("Cannot open %1 (the server configuration's %2): only web addresses "
                                       "(http, https) and existing files are opened, with the desktop's "
                                       "handler (xdg-open).")
                                   .arg(QString::fromUtf8(address), key));
        return 0;
    }
    char path[TRV_MAX_PATH];
    std::string places;
    if (!TRV_HbkFindDocument(document, path, sizeof(path), &places)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Help",
                               QString("The document %1 is not installed with this program (looked in %2). "
                                       "Install the documentation of the harbrook package, or set %3 in the "
                                       "server configuration to a web address.")
                                   .arg(document, QString::fromStdString(places), key));
        return 0;
    }
    if (TRV_ShellExecute(path))
        return 1;
    TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Help",
                           QString("No program opened %1: the desktop has no handler for it (xdg-open). "
                                   "Open it with a text viewer.")
                               .arg(QString::fromUtf8(path)));
    return 0;
}

void TRV_ClientGui::OnlineHelp()
{
    OpenHelp(m_ServerConfig->GetOnlineHelpUrl(), "OnlineHelpUrl", "desktop-client.md");
}

void TRV_ClientGui::ReleaseNotes()
{
    OpenHelp(m_ServerConfig->GetReleaseNotesUrl(), "ReleaseNotesUrl", "README.md");
}

void TRV_ClientGui::ProductWebPage()
{
    OpenHelp(m_ServerConfig->GetProductPageUrl(), "ProductPageUrl", "README.md");
}
