// Support of the desktop client's tests: a handler for the next modal dialog
// (the slots run their dialogs with exec()), and a loopback server with an
// administrator, an operator made by the utility and saved commands.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cli/ProgramRunner.h"
#include "config/TRV_HbkConfigUser.h"
#include "config/TRV_HbkUserList.h"
#include "core/TRV_ErrorDescr.h"
#include "guiwidgets/GuiTest.h"
#include "hbkserver/ServerTestSupport.h"
#include "logs/TRV_HbkLog.h"
#include "remote/TRV_HarbrookInterface.h"
#include "shell/TRV_ClientGui.h"
#include "shell/TRV_CommandView.h"
#include "support/StallingProxy.h"

namespace client_test {

// Runs the handler on the first window the finder gives once it is shown
// (polled every 20 ms, up to 10 s).
template <class T>
void OnShown(std::function<T*()> find, std::function<void(T*)> handler)
{
    auto* timer = new QTimer;
    auto* waited = new int(0);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, find, handler] {
        T* dialog = find();
        if (!dialog || !dialog->isVisible()) {
            if (++*waited > 500) {
                timer->stop();
                timer->deleteLater();
                delete waited;
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        delete waited;
        handler(dialog);
    });
    timer->start(20);
}

// Runs the handler on the next modal dialog of the given type once it is
// shown.
template <class T>
void OnModal(std::function<void(T*)> handler)
{
    OnShown<T>([] { return dynamic_cast<T*>(QApplication::activeModalWidget()); }, handler);
}

// Runs the handler on the next window of the given type that stands on its
// own (a result window beside the main window) once it is shown.
template <class T>
void OnWindow(std::function<void(T*)> handler)
{
    OnShown<T>(
        [] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                T* window = dynamic_cast<T*>(widget);
                if (window && window->isVisible() && !window->isModal())
                    return window;
            }
            return static_cast<T*>(nullptr);
        },
        handler);
}

// A server on a free loopback port with its places; the client's places are
// the same (the client's configuration beside the console user's, where the
// server's certificate lies).
class ClientServer {
public:
    ClientServer()
    {
        Port = server_test::FreePort();
        Places.Env["XDG_RUNTIME_DIR"] = Places.Dir() / "runtime";
        std::filesystem::create_directories(Places.Dir() / "runtime");
        chmod((Places.Dir() / "runtime").c_str(), 0700);
        Places.WriteProductConfig();
        // The update check the client starts at every connect stays on
        // loopback (a closed port).
        Places.InPlaces([&] {
            TRV_HbkConfig config(23);
            uint32_t error = 0;
            ASSERT_TRUE(config.Init("harbrook") && config.LoadConfig(&error));
            config.SetUpdateServerName("127.0.0.1");
            config.SetUpdatePortNumber(server_test::FreePort());
            ASSERT_TRUE(config.SaveConfig(&error));
        });
        Places.EditUserConfig(false, [](TRV_HbkConfigUser* user) {
            TRV_HbkUser* added = nullptr;
            ASSERT_EQ(user->GetUserList()->AddUser("admin", "adm1n-pw", 0x3FFF, &added), 1);
        });
        for (const auto& [name, value] : Places.Env)
            m_Set.emplace_back(new server_test::ScopedVariable(name.c_str(), value));
    }
    // More options of the server's command line may follow the control port.
    bool Start(const std::vector<std::string>& more = {})
    {
        std::vector<std::string> args{"-console", "-control_port", std::to_string(Port)};
        args.insert(args.end(), more.begin(), more.end());
        Server = std::make_unique<server_test::ServerProcess>(args, Places.Env);
        return Server->WaitFor("Initialization Completed");
    }
    int Stop()
    {
        Server->Signal(SIGTERM);
        const int code = Server->Finish();
        Server.reset();
        return code;
    }
    // The main window logged in to this server as its administrator (its
    // connection saved first); null when it did not connect.
    std::unique_ptr<TRV_ClientGui> OpenWindow(TRV_ConfigObj* params)
    {
        SaveConnection("admin", "adm1n-pw");
        auto window = std::make_unique<TRV_ClientGui>(nullptr, params);
        if (window->LoadConfig() != 1 || window->InitGui() != 1 ||
            !WaitUntil([&] { return window->GetInterface() && window->GetPermissions() != 0; }))
            return nullptr;
        return window;
    }
    ProgramResult Harbrook(std::vector<std::string> args)
    {
        args.insert(args.end(), {"-port", std::to_string(Port), "-user", "admin"});
        ProgramRun run;
        run.Args = args;
        run.Env = Places.Env;
        run.Env["HARBROOK_SERVER_PASSWORD"] = "adm1n-pw";
        return RunProgram(HBK_CLI_PROGRAM, run);
    }
    // A saved disk space analysis command of the name over the test tree.
    bool ImportCommand(const std::string& name)
    {
        const std::string xml = Places.Dir().WriteFile(
            name + ".xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<analyze name='" + name +
                               "'>\n  <inputs mode='SAVED-LIST'>\n    <dir>" + Places.Dir().Path() +
                               "/home</dir>\n  </inputs>\n</analyze>\n");
        return Harbrook({"-server_import_command", "-xml", xml}).ExitCode == 0;
    }
    // The client's saved connection, in the client's own user configuration
    // (to the server's port unless another is given).
    void SaveConnection(const char* user, const char* password, const char* host = "127.0.0.1", uint16_t port = 0)
    {
        TRV_HbkConfig config(23);
        config.Init("harbrook");
        uint32_t error = 0;
        config.LoadConfig(&error);
        TRV_ConfigObj params("Params", nullptr);
        TRV_HbkConfigUser client(&config, &params);
        ASSERT_EQ(client.Init("_client"), 1);
        if (!client.LoadConfig())
            client.InitDefConfig();
        client.SetConnectHost(host);
        client.SetConnectPort(port ? port : Port);
        client.SetConnectUser(user);
        client.SetConnectPassword(password);
        ASSERT_EQ(client.SaveConfig(), 1);
    }

    server_test::ServerPlaces Places;
    uint16_t Port = 0;
    std::unique_ptr<server_test::ServerProcess> Server;

private:
    std::vector<std::unique_ptr<server_test::ScopedVariable>> m_Set;
};

// The main window over the saved connection, built and shown; null (with a
// test failure) unless it was built and its commands view came to hold the
// rows.
inline std::unique_ptr<TRV_ClientGui> ShowConnectedWindow(TRV_ConfigObj* params, int rows)
{
    auto window = std::make_unique<TRV_ClientGui>(nullptr, params);
    if (window->LoadConfig() != 1 || window->InitGui() != 1) {
        ADD_FAILURE() << "the main window was not built";
        return nullptr;
    }
    if (!WaitUntil([&] { return window->GetCommandView()->topLevelItemCount() == rows; })) {
        ADD_FAILURE() << "the commands view holds " << window->GetCommandView()->topLevelItemCount() << " rows";
        return nullptr;
    }
    return window;
}

// A server with the saved command "Home Space" reached through a loopback
// proxy that can stall its replies half-way, and the main window over it:
// the client's saved connection (the administrator) goes to the proxy.
// Message boxes are taken by a fake prompt.
struct StalledServer {
    // 1 once the window shows the command.
    bool Start();
    // The server's output, for a failed start.
    std::string Output() const { return Server.Server ? Server.Server->Output : std::string(); }

    ClientServer Server;
    std::unique_ptr<StallingProxy> Proxy;
    FakePrompt Prompt;
    TRV_ConfigObj Params{"Params", nullptr};
    std::unique_ptr<TRV_ClientGui> Window;
};

inline bool StalledServer::Start()
{
    if (!Server.Start() || !Server.ImportCommand("Home Space"))
        return false;
    Proxy = std::make_unique<StallingProxy>(Server.Port);
    Server.SaveConnection("admin", "adm1n-pw", "127.0.0.1", Proxy->Port);
    Window = ShowConnectedWindow(&Params, 1);
    return Window != nullptr;
}

// A server and the client's main window connected to it as the
// administrator, made once for a test suite: Start in SetUpTestSuite, the
// destructor in TearDownTestSuite.
class ConnectedClient {
public:
    ~ConnectedClient()
    {
        Window.reset();
        Params.reset();
        if (Server.Server)
            Server.Stop();
    }
    // 1 when the server runs and the window has connected.
    bool Start()
    {
        if (!Server.Start())
            return false;
        Server.SaveConnection("admin", "adm1n-pw");
        Params = std::make_unique<TRV_ConfigObj>("Params", nullptr);
        Window = std::make_unique<TRV_ClientGui>(nullptr, Params.get());
        return Window->LoadConfig() == 1 && Window->InitGui() == 1 &&
               WaitUntil([this] { return Window->GetInterface() != nullptr; });
    }
    std::string Root() { return Server.Places.Dir().Path(); }

    ClientServer Server;
    std::unique_ptr<TRV_ConfigObj> Params;
    std::unique_ptr<TRV_ClientGui> Window;
};

// The texts of a message log, oldest first, from the level on (3: what
// the message console shows unless "Show All" adds the debug messages).
inline std::vector<std::string> LogTexts(TRV_HbkLog* log, uint32_t level = 3)
{
    std::vector<std::string> texts;
    tagTRV_ERROR_DESCR record{};
    for (uint32_t i = 0; log && log->GetMessageByPos(i, &record); ++i) {
        if (record.Level >= level)
            texts.emplace_back(record.Message);
    }
    return texts;
}

// The server's debug log as the window's log view fetches it.
inline std::vector<std::string> ServerLogTexts(TRV_HarbrookInterface* server)
{
    TRV_HbkLog log(nullptr, 1000, 0);
    uint32_t session = 0;
    if (!server || !server->GetDebugLog(0xFFFFFFFFu, 1000, &session, &log))
        return {"(the server's log could not be read)"};
    return LogTexts(&log);
}

// The texts holding the part, for a failure message.
inline std::vector<std::string> Holding(const std::vector<std::string>& texts, const std::string& part)
{
    std::vector<std::string> found;
    for (const std::string& text : texts) {
        if (text.find(part) != std::string::npos)
            found.push_back(text);
    }
    return found;
}

}  // namespace client_test
