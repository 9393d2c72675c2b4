// Test helper: the text-extraction service host program on a free loopback
// control port, with its settings in a temporary directory, which is also
// its root directory and holds a copy of the project's JAR (JarPath). Its output is collected on a thread
// of its own, so that a test can wait for a line. Kill ends it at once
// (SIGKILL), as a crash would, and every stand-in for Java it ran; Start
// runs it again on the same port.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "TextServerProcess.h"
#include "configobj/TRV_Protect.h"
#include "support/Eventually.h"
#include "support/SpawnProgram.h"
#include "support/TempDir.h"
#include "tika/TRV_TikaConfig.h"

class ServiceHostProcess {
public:
    // fakeJava: run a stand-in for "java" that only waits for the host to
    // end (no extraction server) instead of the Java runtime.
    // withSettings: write its settings file first (else it starts as on a
    // machine where it never ran).
    explicit ServiceHostProcess(bool fakeJava = false, bool withSettings = true)
        : m_Port(TextServerProcess::FreePort())
    {
        std::filesystem::create_directories(m_Dir / "etc");
        std::filesystem::create_directories(m_Dir / "bin");
        TRV_TikaConfig config;
        config.SetConfigFileName((m_Dir / "etc/textsvchost.qly").c_str());
        config.SetRootDir(m_Dir.Path().c_str());
        std::error_code ec;
#ifdef HBK_TEXTSERVER_JAR
        std::filesystem::copy_file(HBK_TEXTSERVER_JAR, m_Dir / "bin/harbrook-textserver.jar", ec);
#endif
        uint32_t error = 0;
        if (withSettings)
            config.SaveConfig(&error);
        // The settings file is sealed with the key this process uses, which
        // an earlier case may have set to a key file of its own (a user
        // configuration's): the host is told the same key file, or it would
        // take its settings for damaged and fall back to its defaults.
        m_Env = {{"HARBROOK_CONF_DIR", m_Dir / "etc"}, {"XDG_CONFIG_HOME", m_Dir / "xdg"}};
        if (std::filesystem::exists(TRV_GetDckFile(), ec))
            m_Env[TRV_DCK_FILE_ENV] = TRV_GetDckFile();
        if (fakeJava) {
            std::filesystem::create_directories(m_Dir / "fakebin");
            // It notes its pid (Kill ends it and its process group) and
            // ends by itself once its script is gone with the directory,
            // whatever its parent is by then.
            const std::string script = m_Dir / "fakebin/java";
            std::string java = m_Dir.WriteFile("fakebin/java", "#!/bin/sh\necho $$ >>'" + FakeJavaPids() +
                                                                   "'\nwhile [ -e '" + script +
                                                                   "' ]; do sleep 0.2; done\n");
            std::filesystem::permissions(java, std::filesystem::perms::owner_all);
            const char* path = getenv("PATH");
            m_Env["PATH"] = (m_Dir / "fakebin") + ":" + (path ? path : "/usr/bin:/bin");
        }
    }
    ~ServiceHostProcess() { Kill(); }
    ServiceHostProcess(const ServiceHostProcess&) = delete;
    ServiceHostProcess& operator=(const ServiceHostProcess&) = delete;

    // Starts the program and waits until it serves; false when it did not.
    bool Start()
    {
#ifdef HBK_TEXTSVCHOST
        Kill();
        int fd = -1;
        m_Pid = SpawnCapturing(HBK_TEXTSVCHOST, {"--port", std::to_string(m_Port)}, m_Env, {}, &fd);
        if (m_Pid < 0)
            return false;
        m_Reader = std::thread([this, fd] {
            char buffer[4096];
            ssize_t got;
            while ((got = read(fd, buffer, sizeof(buffer))) > 0) {
                std::lock_guard<std::mutex> lock(m_Lock);
                m_Output.append(buffer, static_cast<size_t>(got));
                m_Changed.notify_all();
            }
            close(fd);
        });
        return WaitForOutput("textsvchost: listening on port");
#else
        return false;
#endif
    }
    void Kill()
    {
        if (m_Pid > 0) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
            m_Pid = -1;
        }
        if (m_Reader.joinable())
            m_Reader.join();
        KillFakeJavas();
    }
    // SIGTERM and the exit code (-1 when it did not end normally).
    int Stop()
    {
        int status = 0;
        if (m_Pid <= 0)
            return -1;
        kill(m_Pid, SIGTERM);
        waitpid(m_Pid, &status, 0);
        m_Pid = -1;
        if (m_Reader.joinable())
            m_Reader.join();
        KillFakeJavas();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool WaitForOutput(const std::string& text, int milliseconds = test_support::kEventuallyBoundMs, size_t from = 0)
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        return m_Changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                  [&] { return m_Output.find(text, from) != std::string::npos; });
    }
    std::string Output()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Output;
    }
    // The stand-in for "java", and the file of the pids it ran as.
    std::string FakeJava() const { return m_Dir / "fakebin/java"; }
    std::string FakeJavaPids() const { return m_Dir / "fakebin/pids"; }
    uint16_t Port() const { return m_Port; }
    std::string JarPath() const { return m_Dir / "bin/harbrook-textserver.jar"; }
    pid_t Pid() const { return m_Pid; }
    const TempDir& Dir() const { return m_Dir; }

private:
    // Every stand-in still running ends with its process group (the host
    // starts each in one of its own); a pid now of another program is left
    // alone.
    void KillFakeJavas()
    {
        std::ifstream pids(FakeJavaPids());
        for (pid_t pid = 0; pids >> pid;) {
            std::ifstream command("/proc/" + std::to_string(pid) + "/cmdline");
            const std::string line((std::istreambuf_iterator<char>(command)), std::istreambuf_iterator<char>());
            if (pid <= 1 || line.find(FakeJava()) == std::string::npos)
                continue;
            if (getpgid(pid) != pid || kill(-pid, SIGKILL) != 0)
                kill(pid, SIGKILL);
        }
    }

    TempDir m_Dir;
    uint16_t m_Port;
    std::map<std::string, std::string> m_Env;
    pid_t m_Pid = -1;
    std::thread m_Reader;
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::string m_Output;
};
