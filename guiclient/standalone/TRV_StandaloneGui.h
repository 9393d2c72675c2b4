// What the two stand-alone windows of the desktop client share (the report
// viewer and the monitors window, shown in place of the main window): the
// client's configuration pair ("harbrook" and "_client") loaded from the
// local files, the connection and login to the server (host, port and user
// from the start options, else the saved connection; the password from a
// line on standard input when the program was given one, else the saved
// one), the server's configuration pair fetched after login, the
// placement of a window on the screen the options name, and every message
// of the platform reporter shown as a box on the GUI thread.
//
// The start-up constructs one, calls Run once and destroys it; the client
// user configuration is saved at the end once it was loaded. GUI thread;
// messages reported on other threads are handed to it.
#pragma once

#include <cstdint>
#include <memory>

#include "core/TRV_Object.h"
#include "core/TRV_Reporter.h"

class QApplication;
class QWidget;
class TRV_ConfigObj;
class TRV_HarbrookInterface;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_StandaloneGui : public TRV_Object {
public:
    TRV_StandaloneGui(QApplication* application, TRV_ConfigObj* params);
    ~TRV_StandaloneGui() override;
    TRV_StandaloneGui(const TRV_StandaloneGui&) = delete;
    TRV_StandaloneGui& operator=(const TRV_StandaloneGui&) = delete;

    // 1 when the window was shown and closed (or the mode's work done).
    virtual int Run() = 0;

    int LoadConfiguration();
    int ConnectServer();
    int Connect(const char* host, uint16_t port, const char* user, const char* password, uint32_t wait);
    int Disconnect();
    int LoadServerConfiguration();
    // The window icon; with the option "screen" naming an existing screen
    // the window is centred on it (or put in its top-left corner when it
    // does not fit).
    int PlaceOnScreen(QWidget* window);
    // The reporter's message as a box of its level (3 "Message", 4
    // "Warning", else "Error"), text unchanged, over the shown window.
    int ShowMessage(uint32_t level, const char* text);

    TRV_HarbrookInterface* GetInterface() const { return m_Interface.get(); }
    TRV_HbkConfig* GetServerConfig() const { return m_ServerConfig.get(); }
    TRV_HbkConfigUser* GetServerUserConfig() const { return m_ServerUserConfig.get(); }
    TRV_HbkConfig* GetClientConfig() const { return m_ClientConfig.get(); }
    TRV_HbkConfigUser* GetClientUserConfig() const { return m_ClientUserConfig.get(); }
    TRV_ConfigObj* GetParams() const { return m_Params; }
    const char* GetConfigName() const { return m_ConfigName; }
    const char* GetServerName() const { return m_ServerName; }
    uint32_t GetClientUserId() const { return m_ClientUserId; }
    uint32_t GetPermissions() const { return m_Permissions; }
    QWidget* GetShownWindow() const { return m_Shown; }
    void SetShownWindow(QWidget* window) { m_Shown = window; }
    // The password the last ConnectServer used came from standard input.
    int IsPasswordFromInput() const { return m_PasswordFromInput; }

protected:
    QApplication* m_Application;
    TRV_ConfigObj* m_Params;
    std::unique_ptr<TRV_HbkConfig> m_ServerConfig;
    std::unique_ptr<TRV_HbkConfigUser> m_ServerUserConfig;
    std::unique_ptr<TRV_HbkConfig> m_ClientConfig;
    std::unique_ptr<TRV_HbkConfigUser> m_ClientUserConfig;
    std::unique_ptr<TRV_HarbrookInterface> m_Interface;
    char m_ConfigName[260] = "harbrook";
    char m_ServerName[260] = "";
    uint32_t m_ServerProductType = 0;
    char m_ServerVersion[260] = "";
    char m_ServiceUserName[260] = "";
    uint32_t m_ClientUserId = 0xFFFFFFFFu;
    uint32_t m_Permissions = 0;
    int m_ConfigLoaded = 0;
    int m_PasswordFromInput = 0;
    QWidget* m_Shown = nullptr;

private:
    TRV_ReportSink m_PreviousSink;
};
