// Test helper: the project's Java text-extraction server on a free loopback
// port, started once and stopped (killed and reaped) when the object goes.
// Started once it wrote its start line (within kStartBoundMs, a virtual
// machine's start on a loaded machine); a server that could not have its
// port (another test's pick took it) ends, and another port is tried.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "../support/LoopbackPort.h"
#include "../support/SpawnProgram.h"

class TextServerProcess {
public:
    TextServerProcess()
    {
#ifdef HBK_TEXTSERVER_JAR
        for (int attempt = 0; attempt < 3 && !m_Started; ++attempt)
            Start();
#endif
    }
    ~TextServerProcess()
    {
        if (m_Pid > 0) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
        if (m_Output >= 0)
            close(m_Output);
    }
    TextServerProcess(const TextServerProcess&) = delete;
    TextServerProcess& operator=(const TextServerProcess&) = delete;

    bool IsStarted() const { return m_Started; }
    static bool IsBuilt()
    {
#ifdef HBK_TEXTSERVER_JAR
        return true;
#else
        return false;
#endif
    }
    uint16_t Port() const { return m_Port; }

    // A loopback port nobody listens on at the moment.
    static uint16_t FreePort() { return FreeLoopbackPort(); }

private:
    static constexpr int kStartBoundMs = 60000;

#ifdef HBK_TEXTSERVER_JAR
    void Start()
    {
        m_Port = FreePort();
        if (m_Port == 0)
            return;
        int fd = -1;
        m_Pid = SpawnCapturing("/usr/bin/java", {"-Xshare:auto", "-XX:TieredStopAtLevel=1", "-Xmx256m", "-jar",
                                                 HBK_TEXTSERVER_JAR, "-h", "127.0.0.1", "-port",
                                                 std::to_string(m_Port), "-threads", "4"},
                               {}, {}, &fd);
        if (m_Pid < 0)
            return;
        // The server writes its start line once it listens.
        std::string output;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartBoundMs);
        pollfd ready{fd, POLLIN, 0};
        char c;
        while (true) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0 || read(fd, &c, 1) != 1)
                break;
            output += c;
            if (c == '\n') {
                m_Started = output.rfind("INFO Started", 0) == 0;
                break;
            }
        }
        if (m_Started) {
            m_Output = fd;
            return;
        }
        close(fd);
        kill(m_Pid, SIGKILL);
        waitpid(m_Pid, nullptr, 0);
        m_Pid = -1;
    }
#endif

    pid_t m_Pid = -1;
    int m_Output = -1;
    uint16_t m_Port = 0;
    bool m_Started = false;
};

// The one server of the test program, started at first use.
inline TextServerProcess& SharedTextServer()
{
    static TextServerProcess server;
    return server;
}
