// The client's tests against a real server: a hbkserver on a free loopback
// port with an administrator, the client's saved connection to it and the
// main window up and connected, made for one test (ConnectedClient) or once
// for a test suite (ConnectedSuite).
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cli/ProgramRunner.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "config/TRV_HbkUserList.h"
#include "configobj/TRV_ConfigObj.h"
#include "remote/TRV_HarbrookInterface.h"
#include "rts/TRV_SecureTransfer.h"
#include "guiwidgets/GuiTest.h"
#include "hbkserver/ServerTestSupport.h"
#include "support/StallingProxy.h"
#include "shell/TRV_ClientGui.h"
#include "shell/TRV_CommandView.h"

namespace client_test {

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
    // The port is picked by this process and bound by the server's, so
    // another process may bind it in between: a first start that finds its
    // port in use tries a new one (twice at most). A later start keeps its
    // port, which the client's connection may name.
    bool Start(const std::vector<std::string>& more = {})
    {
        for (int attempt = 0;; ++attempt) {
            std::vector<std::string> args{"-console", "-control_port", std::to_string(Port)};
            args.insert(args.end(), more.begin(), more.end());
            Server = std::make_unique<server_test::ServerProcess>(args, Places.Env);
            if (Server->WaitFor("Initialization Completed")) {
                m_Started = true;
                return true;
            }
            if (m_Started || attempt == 2 || Server->Output.find("Address already in use") == std::string::npos)
                return false;
            Server->Finish();
            Port = server_test::FreePort();
        }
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
    bool m_Started = false;
};

// The configurations and connection the main window would hand over to a
// window of its own: the client's configuration, a connection to the server
// logged in as the administrator, and the server's product and user
// configurations read over it. A failed step is a test failure.
struct ServerConnection {
    explicit ServerConnection(const ClientServer* server)
        : User(&Config, &Params), Client(&ClientConfig, &Params), m_Port(server->Port)
    {
        EXPECT_EQ(Client.PrepareInstallationKey(), 1);
        EXPECT_EQ(Client.Init("_client"), 1);
        if (!Client.LoadConfig())
            Client.InitDefConfig();
        Server = Connect();
        EXPECT_EQ(Server->GetProductConfig(&Config), 1);
        EXPECT_EQ(Server->GetUserConfig(0, &User), 1);
    }
    // Another connection, logged in as the administrator.
    std::unique_ptr<TRV_HarbrookInterface> Connect()
    {
        auto remote = std::make_unique<TRV_HarbrookInterface>(TRV_SecureTransfer::ClientSettings(&Client));
        uint32_t error = 0, status = 0, id = 0, permissions = 0;
        EXPECT_EQ(remote->Connect("127.0.0.1", m_Port, 3000, &error), 1) << error;
        EXPECT_EQ(remote->Login("admin", "adm1n-pw", &status, &id, &permissions), 1);
        return remote;
    }

    TRV_ConfigObj Params{"Params", nullptr};
    TRV_HbkConfig Config{23};
    TRV_HbkConfigUser User;
    TRV_HbkConfig ClientConfig{23};
    TRV_HbkConfigUser Client;
    std::unique_ptr<TRV_HarbrookInterface> Server;

private:
    uint16_t m_Port;
};

// The main window over the client's saved connection (or the host and port
// in the parameters), built; it connects on its own.
inline std::unique_ptr<TRV_ClientGui> OpenWindow(TRV_ConfigObj* params)
{
    auto window = std::make_unique<TRV_ClientGui>(nullptr, params);
    EXPECT_EQ(window->LoadConfig(), 1);
    EXPECT_EQ(window->InitGui(), 1);
    return window;
}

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

// What a connected client starts with.
struct ClientSetup {
    // Saved disk space analysis commands the server holds before the window
    // comes up (their rows fill the commands view).
    std::vector<std::string> Commands{};
    // Accounts the utility adds (name, password) before the window comes up.
    std::vector<std::pair<std::string, std::string>> Users{};
    // The saved connection's account.
    std::string User = "admin";
    std::string Password = "adm1n-pw";
    // The saved connection goes through a loopback proxy that can stall the
    // server's replies half-way (Proxy->Stall()).
    bool StallingProxy = false;
};

// The stall tests' start: the saved command "Home Space", reached through
// the stalling proxy.
inline ClientSetup StallingSetup()
{
    ClientSetup setup;
    setup.Commands = {"Home Space"};
    setup.StallingProxy = true;
    return setup;
}

// A server and the client's main window connected to it over the saved
// connection, with message boxes and file prompts taken by a fake prompt.
// Everything ends with the object: the window first, then the server.
class ConnectedClient {
public:
    explicit ConnectedClient(ClientSetup setup = {}) : m_Setup(std::move(setup)) {}
    ~ConnectedClient()
    {
        Window.reset();
        Proxy.reset();
        if (Server.Server)
            Server.Stop();
    }
    // 1 when the server runs with the accounts and commands and the window
    // has connected (and shows the commands); a failed step is a test
    // failure that names it, with the server's output.
    bool Start()
    {
        if (!Server.Start()) {
            ADD_FAILURE() << "the server did not start: " << Output();
            return false;
        }
        for (const auto& [name, password] : m_Setup.Users) {
            const ProgramResult added =
                Server.Harbrook({"-server_add_user", "-user_name", name, "-user_password", password});
            if (added.ExitCode != 0) {
                ADD_FAILURE() << "the account " << name << " was not added: " << added.Output;
                return false;
            }
        }
        for (const std::string& name : m_Setup.Commands) {
            if (!Server.ImportCommand(name)) {
                ADD_FAILURE() << "the command " << name << " was not imported";
                return false;
            }
        }
        uint16_t port = Server.Port;
        if (m_Setup.StallingProxy) {
            Proxy = std::make_unique<StallingProxy>(Server.Port);
            port = Proxy->Port;
        }
        Server.SaveConnection(m_Setup.User.c_str(), m_Setup.Password.c_str(), "127.0.0.1", port);
        Window = ShowConnectedWindow(&Params, static_cast<int>(m_Setup.Commands.size()));
        if (!Window)
            return false;
        if (!WaitUntil([this] { return Window->GetInterface() != nullptr; })) {
            ADD_FAILURE() << "the window did not connect";
            return false;
        }
        return true;
    }
    // The window closes, then the server stops; the server's exit code.
    int Stop()
    {
        Window.reset();
        return Server.Stop();
    }
    // The server's output, for a failed start.
    std::string Output() const { return Server.Server ? Server.Server->Output : std::string(); }
    // The server's (and the client's) places.
    std::string Root() { return Server.Places.Dir().Path(); }

    ClientServer Server;
    std::unique_ptr<StallingProxy> Proxy;
    FakePrompt Prompt;
    TRV_ConfigObj Params{"Params", nullptr};
    std::unique_ptr<TRV_ClientGui> Window;

private:
    ClientSetup m_Setup;
};

// A test suite over one server (no window), started before its first test
// and stopped after its last. Suite is the deriving class.
template <class Suite>
class ServerSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_Server = new ClientServer;
        ASSERT_TRUE(s_Server->Start()) << (s_Server->Server ? s_Server->Server->Output : std::string());
    }
    static void TearDownTestSuite()
    {
        if (s_Server->Server)
            s_Server->Stop();
        delete s_Server;
        s_Server = nullptr;
    }

    inline static ClientServer* s_Server = nullptr;
};

// A test suite over one server and main window, made before its first test
// and ended after its last; for tests that leave the server as the next one
// expects it. Suite is the deriving class, so that each suite has its own.
template <class Suite>
class ConnectedSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartClient({}); }
    static void TearDownTestSuite()
    {
        s_Server = nullptr;
        s_Window = nullptr;
        s_Client.reset();
    }
    // For a suite's own SetUpTestSuite.
    static bool StartClient(ClientSetup setup)
    {
        s_Client = std::make_unique<ConnectedClient>(std::move(setup));
        if (!s_Client->Start())
            return false;
        s_Server = &s_Client->Server;
        s_Window = s_Client->Window.get();
        return true;
    }
    static std::string Root() { return s_Client->Root(); }

    inline static std::unique_ptr<ConnectedClient> s_Client;
    // The client's server and window, for short.
    inline static ClientServer* s_Server = nullptr;
    inline static TRV_ClientGui* s_Window = nullptr;
};

}  // namespace client_test
