// Helpers of the server program's tests: a private environment for the
// configuration files (product configuration, user configuration, state and
// key under one temporary directory), a free loopback port, the real
// program run in the background with its output captured, and a datagram
// socket standing in for systemd's notification socket.
#pragma once

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "support/LoopbackPort.h"
#include "support/SpawnProgram.h"
#include "support/TempDir.h"


namespace server_test {

// Sets an environment variable for the scope (restored afterwards).
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : m_Name(name)
    {
        const char* old = getenv(name);
        m_Had = old != nullptr;
        if (old)
            m_Old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        if (m_Had)
            setenv(m_Name.c_str(), m_Old.c_str(), 1);
        else
            unsetenv(m_Name.c_str());
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string m_Name;
    std::string m_Old;
    bool m_Had = false;
};

// The configuration places of one server under a temporary directory, as
// environment variables for the program and for this process.
class ServerPlaces {
public:
    ServerPlaces()
    {
        std::filesystem::create_directories(m_Dir / "conf");
        std::filesystem::create_directories(m_Dir / "home");
        Env = {{"XDG_CONFIG_HOME", m_Dir / "config"},
               {"HOME", m_Dir / "home"},
               {"HARBROOK_STATE_DIR", m_Dir / "state"},
               {"HARBROOK_CONF_DIR", m_Dir / "conf"},
               {"HARBROOK_KEY_FILE", m_Dir / "conf/key"},
               {"HARBROOK_BIND_ADDRESS", "127.0.0.1"}};
        // The installation key, there before anything is sealed with it.
        const std::string key = m_Dir.WriteFile("conf/key", "0123456789abcdef0123456789abcdef\n");
        chmod(key.c_str(), 0600);
    }
    const TempDir& Dir() const { return m_Dir; }

    // Runs the function with this process's places set to these.
    template <class F>
    void InPlaces(F function) const
    {
        std::vector<std::unique_ptr<ScopedVariable>> set;
        for (const auto& [name, value] : Env)
            set.emplace_back(new ScopedVariable(name.c_str(), value));
        function();
    }

    // The product configuration of a server installation.
    void WriteProductConfig(uint32_t productType = 23) const
    {
        InPlaces([&] {
            TRV_HbkConfig config(productType);
            uint32_t error = 0;
            if (!config.Init("harbrook") || !config.SaveConfig(&error))
                ADD_FAILURE() << "cannot write the product configuration: " << error;
        });
    }

    // The user configuration of the console user (or of the daemon), with
    // the changes the function makes.
    template <class F>
    void EditUserConfig(bool daemon, F change) const
    {
        InPlaces([&] {
            TRV_HbkConfig config(23);
            config.Init("harbrook");
            uint32_t error = 0;
            config.LoadConfig(&error);
            TRV_ConfigObj params("Params", nullptr);
            TRV_HbkConfigUser user(&config, &params);
            user.SetServiceAccount(daemon ? 1 : 0);
            ASSERT_EQ(user.Init(nullptr), 1);
            user.LoadConfig();
            change(&user);
            ASSERT_EQ(user.SaveConfig(), 1);
        });
    }

    // Where the console user's configuration lies (the daemon's is under
    // the state directory).
    std::string ConsoleConfigDir() const { return m_Dir / "config/Harbrook"; }
    std::string DaemonConfigDir() const { return m_Dir / "state/config"; }

    std::map<std::string, std::string> Env;

private:
    TempDir m_Dir;
};

// A TCP port on the loopback interface that nothing listens on right now.
inline uint16_t FreePort()
{
    return FreeLoopbackPort();
}

// 1 when something accepts connections on the loopback port.
inline bool Listening(uint16_t port)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in address;
    memset(&address, 0, sizeof(address));
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    bool ok = connect(fd, reinterpret_cast<struct sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return ok;
}

// The server program running in the background: standard output and error
// read together, standard input closed. Killed when the object goes.
class ServerProcess {
public:
    ServerProcess(const std::vector<std::string>& args, const std::map<std::string, std::string>& extraEnv,
                  const std::vector<std::string>& removeEnv = {"NOTIFY_SOCKET", "INVOCATION_ID"})
    {
        m_Pid = SpawnCapturing(HBK_SERVER_PROGRAM, args, extraEnv, removeEnv, &m_Out);
    }
    ~ServerProcess()
    {
        if (m_Pid > 0 && m_ExitCode < 0) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
        if (m_Out >= 0)
            close(m_Out);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool Started() const { return m_Pid > 0; }
    pid_t Pid() const { return m_Pid; }
    // Reads until the output holds the text (true) or the program's output
    // ends or the time runs out (false).
    bool WaitFor(const std::string& text, int seconds = 60)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (Output.find(text) == std::string::npos) {
            if (!ReadSome(deadline))
                return Output.find(text) != std::string::npos;
        }
        return true;
    }
    void Signal(int signal) { kill(m_Pid, signal); }
    // Reads the rest of the output and waits for the end: the exit code,
    // 128 + signal, or -1 when the time ran out (the program is killed).
    int Finish(int seconds = 60)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (ReadSome(deadline)) {
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
            m_ExitCode = -1;
            return -1;
        }
        int status = 0;
        waitpid(m_Pid, &status, 0);
        m_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return m_ExitCode;
    }

    std::string Output;

private:
    // One read; false at the end of the output or past the deadline.
    bool ReadSome(std::chrono::steady_clock::time_point deadline)
    {
        if (m_Out < 0)
            return false;
        for (;;) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            struct pollfd fd = {m_Out, POLLIN, 0};
            if (poll(&fd, 1, 100) <= 0)
                continue;
            char buffer[4096];
            ssize_t n = read(m_Out, buffer, sizeof(buffer));
            if (n <= 0)
                return false;
            Output.append(buffer, static_cast<size_t>(n));
            return true;
        }
    }

    pid_t m_Pid = -1;
    int m_Out = -1;
    int m_ExitCode = -1;
};

// A datagram socket in the test's directory standing in for systemd's
// notification socket.
class NotifySocket {
public:
    explicit NotifySocket(const std::string& path) : Path(path)
    {
        m_Fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        struct sockaddr_un address;
        memset(&address, 0, sizeof(address));
        address.sun_family = AF_UNIX;
        strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        bind(m_Fd, reinterpret_cast<struct sockaddr*>(&address), sizeof(address));
    }
    ~NotifySocket() { close(m_Fd); }
    NotifySocket(const NotifySocket&) = delete;
    NotifySocket& operator=(const NotifySocket&) = delete;

    // The next message, or "" when none came in the time.
    std::string Receive(int milliseconds)
    {
        struct pollfd fd = {m_Fd, POLLIN, 0};
        if (poll(&fd, 1, milliseconds) <= 0)
            return "";
        char buffer[1024];
        ssize_t n = recv(m_Fd, buffer, sizeof(buffer), 0);
        return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : "";
    }

    std::string Path;

private:
    int m_Fd = -1;
};

}  // namespace server_test
