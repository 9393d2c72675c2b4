// Test helper: a Samba server (smbd from the Debian package) of its own for
// the network search tests: a private configuration and state in a
// temporary directory, listening only on 127.0.0.1 on a free port, with
// three guest shares: "public" (writable, with a little data), "docs"
// (read-only, comment "Documents") and the administrative "backup$".
// smbd leads a process group of its own (it signals its group when it
// stops). Samba's RPC server (samba-dcerpcd, which answers the share list)
// runs beside it for the server's whole life, in a process group of its own
// with its helpers (started on demand by smbd it sets up a session of its
// own and outlives smbd). It starts the worker that answers the share list
// only when first asked, and on a loaded machine that has taken longer than
// the client's 5 s: the server is ready once a share list came back.
// Started by a suite's SetUpTestSuite, stopped (both groups, and the
// directory removed) when the object goes. Host() gives
// "127.0.0.1:<port>" as the search takes it. Available() is false where
// smbd is not installed.
#pragma once

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "net/TRV_NetEnumManager.h"
#include "support/Eventually.h"
#include "support/LoopbackPort.h"
#include "support/SpawnProgram.h"
#include "support/TempDir.h"

class SmbdTestServer {
public:
    static constexpr const char* kSmbd = "/usr/sbin/smbd";
    static constexpr const char* kDcerpcd = "/usr/libexec/samba/samba-dcerpcd";

    SmbdTestServer()
    {
        if (access(kSmbd, X_OK) != 0 || access(kDcerpcd, X_OK) != 0 || m_Dir.Path().empty())
            return;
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
             << "disable spoolss = yes\nrpc start on demand helpers = no\n"
             << "log level = 0\nlog file = " << d << "/log.%m\n"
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
        // Ready once the port takes connections.
        const bool listening = test_support::Eventually([&] { return Connects(); }, 20000, 50);
        // The RPC server reads the domain identity smbd has stored by now;
        // ready once the share list's pipe is there (or it gave up).
        if (!listening || !StartRpcServer())
            return;
        bool gaveUp = false;
        const bool piped = test_support::Eventually(
                               [&] {
                                   gaveUp = waitpid(m_RpcPid, nullptr, WNOHANG) == m_RpcPid;
                                   struct stat info {};
                                   return gaveUp || (stat((m_Dir / "ncalrpc/np/srvsvc").c_str(), &info) == 0 &&
                                                     S_ISSOCK(info.st_mode));
                               },
                               20000, 50) &&
                           !gaveUp;
        if (gaveUp)
            m_RpcPid = 0;
        // A first share list starts the worker; an attempt the client gave
        // up on leaves it starting, and the next finds it (bounded: four).
        for (int attempt = 0; piped && attempt < 4 && !m_Ready; ++attempt)
            m_Ready = SharesAnswer();
    }
    ~SmbdTestServer()
    {
        Stop(&m_RpcPid, true);
        Stop(&m_Pid, false);
    }
    SmbdTestServer(const SmbdTestServer&) = delete;
    SmbdTestServer& operator=(const SmbdTestServer&) = delete;

    bool Available() const { return m_Ready; }
    std::string Host() const { return "127.0.0.1:" + std::to_string(m_Port); }
    uint16_t Port() const { return m_Port; }
    // The directory that holds the shares' folders (one file system).
    std::string Dir() const { return m_Dir.Path(); }

private:
    bool SharesAnswer() const
    {
        TRV_NetEnumManager manager(1, 5);
        if (!manager.EnumShares(Host().c_str()) || !manager.StartProcess(0, 1, "Searching Network Shares ..."))
            return false;
        test_support::Eventually([&] { return manager.GetProcessStatus() != TRV_STATUS_RUNNING; }, 30000);
        manager.StopAll();
        TRV_NetEnumServer* server = nullptr;
        return manager.GetServer(Host().c_str(), &server) && server && server->GetShareList()->GetHead();
    }
    bool StartRpcServer()
    {
        int out = -1;
        m_RpcPid = SpawnCapturing(kDcerpcd, {"--foreground", "--libexec-rpcds", "-s", m_Dir / "smb.conf"}, {}, {},
                                  &out, {}, true);
        if (out >= 0)
            close(out);
        if (m_RpcPid <= 0)
            m_RpcPid = 0;
        return m_RpcPid > 0;
    }
    // SIGTERM, then SIGKILL after 2 s; a group leader's whole group goes
    // (the RPC server's helpers do not always follow it).
    static void Stop(pid_t* pid, bool group)
    {
        if (*pid <= 0)
            return;
        kill(*pid, SIGTERM);
        const bool gone = test_support::Eventually([&] { return waitpid(*pid, nullptr, WNOHANG) == *pid; }, 2000, 20);
        if (!gone) {
            kill(*pid, SIGKILL);
            waitpid(*pid, nullptr, 0);
        }
        if (group)
            kill(-*pid, SIGKILL);
        *pid = 0;
    }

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
    pid_t m_RpcPid = 0;
    bool m_Ready = false;
};
