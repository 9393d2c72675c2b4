// Test helper: a Samba server (smbd from the Debian package) of its own for
// the network search tests: a private configuration and state in a
// temporary directory, listening only on 127.0.0.1 on a free port, with
// three guest shares: "public" (writable, with a little data), "docs"
// (read-only, comment "Documents") and the administrative "backup$".
// smbd leads a process group of its own (it signals its group when it
// stops). Started by a suite's SetUpTestSuite, stopped (and its directory removed)
// when the object goes. Host() gives "127.0.0.1:<port>" as the search takes
// it. Available() is false where smbd is not installed. While it runs, one
// SMB request may take 30 s in place of 5: smbd starts Samba's RPC helpers
// (the share list is one of their calls) when first asked, and on a loaded
// test machine that alone has taken over 5 s.
#pragma once

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "net/private/TRV_SmbClient.h"
#include "support/LoopbackPort.h"
#include "support/SpawnProgram.h"
#include "support/TempDir.h"

class SmbdTestServer {
public:
    static constexpr const char* kSmbd = "/usr/sbin/smbd";

    SmbdTestServer()
    {
        if (access(kSmbd, X_OK) != 0 || m_Dir.Path().empty())
            return;
        TRV_SmbSetTimeout(30000);
        chmod(m_Dir.Path().c_str(), 0755);
        for (const char* sub : {"lock", "state", "cache", "private", "pid", "ncalrpc", "public", "docs", "backup"}) {
            std::filesystem::create_directories(m_Dir / sub);
            chmod((m_Dir / sub).c_str(), strcmp(sub, "public") == 0 ? 0777 : 0755);
        }
        m_Dir.WriteFile("public/readme.txt", std::string(4096, 'x'));
        m_Port = FreeLoopbackPort();
        const std::string d = m_Dir.Path();
        std::ofstream conf(m_Dir / "smb.conf");
        conf << "[global]\n"
             << "server role = standalone server\nworkgroup = HBKTEST\nnetbios name = HBKTESTSMB\n"
             << "smb ports = " << m_Port << "\ninterfaces = 127.0.0.1\nbind interfaces only = yes\n"
             << "disable netbios = yes\nmap to guest = Bad User\nguest account = nobody\n"
             << "restrict anonymous = 0\nload printers = no\nprinting = bsd\nprintcap name = /dev/null\n"
             << "disable spoolss = yes\nlog level = 0\nlog file = " << d << "/log.%m\n"
             << "lock directory = " << d << "/lock\nstate directory = " << d << "/state\n"
             << "cache directory = " << d << "/cache\nprivate dir = " << d << "/private\n"
             << "pid directory = " << d << "/pid\nncalrpc dir = " << d << "/ncalrpc\n"
             << "passdb backend = tdbsam:" << d << "/private/passdb.tdb\n"
             << "[public]\npath = " << d << "/public\nguest ok = yes\nread only = no\ncomment = Public Data\n"
             << "[docs]\npath = " << d << "/docs\nguest ok = yes\nread only = yes\ncomment = Documents\n"
             << "[backup$]\npath = " << d << "/backup\nguest ok = yes\nread only = no\n";
        conf.close();
        int out = -1;
        m_Pid = SpawnCapturing(kSmbd,
                               {"--foreground", "--debug-stdout", "-s", m_Dir / "smb.conf"},
                               {}, {}, &out);
        if (out >= 0)
            close(out);
        if (m_Pid <= 0)
            return;
        // Ready once the port takes connections (bounded: 20 s).
        for (int i = 0; i < 400 && !m_Ready; ++i) {
            m_Ready = Connects();
            if (!m_Ready)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~SmbdTestServer()
    {
        TRV_SmbSetTimeout(0);  // back to the default
        if (m_Pid > 0) {
            kill(m_Pid, SIGTERM);
            for (int i = 0; i < 100; ++i) {
                if (waitpid(m_Pid, nullptr, WNOHANG) == m_Pid) {
                    m_Pid = 0;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            if (m_Pid > 0) {
                kill(m_Pid, SIGKILL);
                waitpid(m_Pid, nullptr, 0);
            }
        }
    }
    SmbdTestServer(const SmbdTestServer&) = delete;
    SmbdTestServer& operator=(const SmbdTestServer&) = delete;

    bool Available() const { return m_Ready; }
    std::string Host() const { return "127.0.0.1:" + std::to_string(m_Port); }
    uint16_t Port() const { return m_Port; }

private:
    bool Connects() const
    {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
            return false;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(m_Port);
        const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        close(fd);
        return ok;
    }

    TempDir m_Dir;
    uint16_t m_Port = 0;
    pid_t m_Pid = 0;
    bool m_Ready = false;
};
