#include "standalone/TRV_StandaloneGui.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QMetaObject>
#include <QScreen>
#include <QThread>
#include <QWidget>

#include "common/TRV_GuiPrompt.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Users.h"
#include "process/TRV_DetachedProcess.h"
#include "remote/TRV_HarbrookInterface.h"
#include "rts/TRV_SecureTransfer.h"
#include "text/TRV_String.h"

namespace {

// How long a password line handed over on standard input is waited for;
// the starter writes it before it lets the program go.
constexpr uint32_t kPasswordWait = 500;

}  // namespace

TRV_StandaloneGui::TRV_StandaloneGui(QApplication* application, TRV_ConfigObj* params)
    : m_Application(application),
      m_Params(params),
      m_ServerConfig(std::make_unique<TRV_HbkConfig>(23)),
      m_ServerUserConfig(std::make_unique<TRV_HbkConfigUser>(m_ServerConfig.get(), params)),
      m_ClientConfig(std::make_unique<TRV_HbkConfig>(23)),
      m_ClientUserConfig(std::make_unique<TRV_HbkConfigUser>(m_ClientConfig.get(), params))
{
    m_PreviousSink = TRV_SetReportSink([this](const tagTRV_REPORT_MESSAGE& message) {
        if (message.Level < 3) {
            TRV_WriteReportDefault(message);
            return;
        }
        if (QThread::currentThread() == qApp->thread()) {
            ShowMessage(message.Level, message.Text);
            return;
        }
        // A box is made on the GUI thread only.
        const uint32_t level = message.Level;
        const std::string text = message.Text ? message.Text : "";
        QMetaObject::invokeMethod(qApp, [this, level, text] { ShowMessage(level, text.c_str()); },
                                  Qt::QueuedConnection);
    });
    SetObjectValid(1);
}

TRV_StandaloneGui::~TRV_StandaloneGui()
{
    TRV_SetReportSink(m_PreviousSink);
    Disconnect();
    if (m_ConfigLoaded)
        m_ClientUserConfig->SaveConfig();
}

int TRV_StandaloneGui::ShowMessage(uint32_t level, const char* text)
{
    const QString message = QString::fromUtf8(text ? text : "");
    if (level == 3)
        TRV_GuiPrompt::Message(m_Shown, QMessageBox::Information, "Message", message);
    else if (level == 4)
        TRV_GuiPrompt::Message(m_Shown, QMessageBox::Warning, "Warning", message);
    else
        TRV_GuiPrompt::Message(m_Shown, QMessageBox::Critical, "Error", message);
    return 1;
}

int TRV_StandaloneGui::LoadConfiguration()
{
    const char* name = m_Params ? m_Params->GetField("conf_name") : nullptr;
    if (name && *name)
        TRV_StrnCpy(m_ConfigName, name, sizeof(m_ConfigName));
    uint32_t error = 0;
    // The installation key seals the product configuration the client
    // shares with the utility and the server; without a product file the
    // defaults serve (a client needs no server settings of its own).
    if (!m_ClientUserConfig->PrepareInstallationKey() || !m_ClientConfig->Init("harbrook") ||
        !m_ClientConfig->LoadConfigIfReadable(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot load product configuration file (ERR:%lu)", static_cast<unsigned long>(error));
        return 0;
    }
    if (!m_ClientUserConfig->Init("_client")) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot load user configuration file.");
        return 0;
    }
    if (!m_ClientUserConfig->LoadConfig()) {
        // A first start has no file yet: the defaults, saved, without a word.
        if (TRV_IsFileExists(m_ClientUserConfig->GetConfigFileName())) {
            TRV_REPORT(TRV_LEVEL_WARNING, "User configuration is corrupted.");
            TRV_REPORT(TRV_LEVEL_WARNING, "Resetting the current user profile to the default configuration.");
        }
        if (!m_ClientUserConfig->Init("_client") || !m_ClientUserConfig->InitDefConfig() ||
            !m_ClientUserConfig->SaveConfig()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot reset user configuration.");
            return 0;
        }
    }
    m_ConfigLoaded = 1;
    return 1;
}

int TRV_StandaloneGui::ConnectServer()
{
    char host[260] = "";
    const char* value = m_Params ? m_Params->GetField("host") : nullptr;
    TRV_StrnCpy(host, value && *value ? value : m_ClientUserConfig->GetConnectHost(), sizeof(host));
    uint16_t port = m_ClientUserConfig->GetConnectPort();
    value = m_Params ? m_Params->GetField("port") : nullptr;
    const unsigned long number = value ? strtoul(value, nullptr, 10) : 0;
    if (number != 0 && number <= 65535)
        port = static_cast<uint16_t>(number);
    char user[260] = "";
    value = m_Params ? m_Params->GetField("user") : nullptr;
    TRV_StrnCpy(user, value && *value ? value : m_ClientUserConfig->GetConnectUser(), sizeof(user));
    // The password never comes from the command line: a line on a pipe at
    // standard input (the reports browser's hand-over), else the saved one.
    char password[260] = "";
    m_PasswordFromInput = TRV_ReadStdinLine(password, sizeof(password), kPasswordWait);
    if (!m_PasswordFromInput)
        TRV_StrnCpy(password, m_ClientUserConfig->GetConnectPasswordFor(host, port), sizeof(password));
    const int connected = Connect(host, port, user, password, 1000);
    memset(password, 0, sizeof(password));
    return connected;
}

int TRV_StandaloneGui::Connect(const char* host, uint16_t port, const char* user, const char* password, uint32_t wait)
{
    if (m_Interface)
        Disconnect();
    char localHost[260] = "";
    TRV_GetHostName(localHost, sizeof(localHost));
    m_Interface = std::make_unique<TRV_HarbrookInterface>(TRV_SecureTransfer::ClientSettings(m_ClientUserConfig.get()));
    uint32_t error = 0;
    int ok = 1;
    if (!m_Interface->Connect(host, port, wait, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot connect to Harbrook server - %s:%ld", host, static_cast<long>(port));
        ok = 0;
    }
    uint32_t status = 0;
    if (ok && (!m_Interface->Login(user, password, &status, &m_ClientUserId, &m_Permissions) || status != 1)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "The specified user name and/or password are invalid.");
        ok = 0;
    }
    if (ok && !m_Interface->GetServerInfo(&m_ServerProductType, m_ServerVersion, m_ServerName)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get Harbrook server info.");
        ok = 0;
    }
    char serviceHost[260] = "";
    if (ok && !m_Interface->GetServiceInfo(serviceHost, m_ServiceUserName)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get Harbrook service info.");
        ok = 0;
    }
    if (ok)
        TRV_StrnCpy(m_ServerName, serviceHost, sizeof(m_ServerName));
    if (ok && !LoadServerConfiguration())
        ok = 0;
    if (!ok)
        Disconnect();
    return ok;
}

int TRV_StandaloneGui::Disconnect()
{
    m_Interface.reset();
    m_ClientUserId = 0xFFFFFFFFu;
    m_Permissions = 0;
    return 1;
}

int TRV_StandaloneGui::LoadServerConfiguration()
{
    if (!m_Interface->GetProductConfig(m_ServerConfig.get())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get server product configuration");
        return 0;
    }
    if (!m_Interface->GetUserConfig(0, m_ServerUserConfig.get())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get server user configuration");
        return 0;
    }
    // The result windows classify with the plug-ins installed here.
    TRV_ConfigObj plugins("Plugins", nullptr);
    if (!m_ClientUserConfig->GetModuleList()->Serialize(&plugins)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot serialize client GUI plug-in list");
        return 0;
    }
    if (!m_ServerUserConfig->GetModuleList()->Deserialize(1, &plugins)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot load client GUI plug-in list");
        return 0;
    }
    return 1;
}

int TRV_StandaloneGui::PlaceOnScreen(QWidget* window)
{
    window->setWindowIcon(QIcon(":/images/harbrook_16px.png"));
    const char* value = m_Params ? m_Params->GetField("screen") : nullptr;
    if (!value || !*value)
        return 1;
    char* end = nullptr;
    const long screen = strtol(value, &end, 10);
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (end == value || screen < 0 || screen >= screens.size())
        return 1;
    const QRect area = screens[static_cast<int>(screen)]->availableGeometry();
    const QSize size = window->size();
    if (size.width() < area.width() && size.height() < area.height())
        window->move(area.left() + area.width() / 2 - size.width() / 2,
                     area.top() + area.height() / 2 - size.height() / 2);
    else
        window->move(area.topLeft());
    return 1;
}
