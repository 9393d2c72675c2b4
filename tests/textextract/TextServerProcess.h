// Test helper: the project's Java text-extraction server on a free loopback
// port, started once and stopped (killed and reaped) when the object goes.
#pragma once

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "../support/LoopbackPort.h"
#include "../support/SpawnProgram.h"

class TextServerProcess {
public:
    TextServerProcess()
    {
#ifdef HBK_TEXTSERVER_JAR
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
        char c;
        while (read(fd, &c, 1) == 1) {
            output += c;
            if (c == '\n') {
                m_Started = output.rfind("INFO Started", 0) == 0;
                break;
            }
        }
        m_Output = fd;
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
