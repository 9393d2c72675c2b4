// Test helper: a Samba server (smbd from the Debian package) of its own for
// the network search tests: a private configuration and state in a
// temporary directory, listening only on 127.0.0.1 on a free port, with
// three guest shares: "public" (writable, with a little data), "docs"
// (read-only, comment "Documents") and the administrative "backup$".
// smbd leads a process group of its own (it signals its group when it
// stops). Samba's RPC server (samba-dcerpcd, which answers the share list)
// runs beside it for the server's whole life, in a process group of its own
// with its helpers (started on demand by smbd it sets up a session of its
// own and outlives smbd).
// The RPC server starts the worker that answers the share list
// (rpcd_classic) only when first asked, and by default starts another one
// for a client that comes while the first still counts one (a connection
// just closed is counted until the worker reports it gone), up to five, and
// ends a worker idle for 60 s. Each such start is a new program that on a
// loaded machine takes seconds, so a search could meet one at any time:
// here one worker serves every client and stays for the server's life. The
// server is ready once a share list came back (that worker is then up).
// Started by a suite's SetUpTestSuite, stopped (both groups, and the
// directory removed) when the object goes; the whole start has one bound
// (kStartBoundMs). Host() gives "127.0.0.1:<port>" as the search takes it.
// Installed() is false where smbd is not installed; Ready() tells whether
// the start succeeded, Why() why not (with the end of Samba's logs).
#pragma once

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "net/TRV_NetEnumManager.h"
#include "support/Eventually.h"
#include "support/LoopbackPort.h"
#include "support/SpawnProgram.h"
#include "support/TempDir.h"

class SmbdTestServer {
public:
    static constexpr const char* kSmbd = "/usr/sbin/smbd";
    static constexpr const char* kDcerpcd = "/usr/libexec/samba/samba-dcerpcd";
    // The bound of the whole start: smbd listening, the RPC server's pipe
    // and a first share list, on a loaded two-core machine.
    static constexpr int kStartBoundMs = 90000;

    static bool Installed() { return access(kSmbd, X_OK) == 0 && access(kDcerpcd, X_OK) == 0; }

    SmbdTestServer()
    {
        if (!Installed())
            return;
        if (m_Dir.Path().empty()) {
            m_Why = "cannot make a temporary directory";
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartBoundMs);
        const auto left = [&] {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                  std::chrono::steady_clock::now());
            return static_cast<int>(std::max<int64_t>(ms.count(), 0));
        };
        chmod(m_Dir.Path().c_str(), 0755);
        for (const char* sub : {"lock", "state", "cache", "private", "pid", "ncalrpc", "public", "docs", "backup"}) {
            std::filesystem::create_directories(m_Dir / sub);
            chmod((m_Dir / sub).c_str(), strcmp(sub, "public") == 0 ? 0777 : 0755);
        }
        m_Dir.WriteFile("public/readme.txt", std::string(4096, 'x'));
        // Another test's server may take the port picked between the pick
        // and smbd's bind: smbd then ends, and the next port is tried.
        for (int attempt = 0; attempt < 3 && !m_Listening && left() > 0; ++attempt)
            StartSmbd(left());
        if (!m_Listening) {
            m_Why = "smbd did not listen on 127.0.0.1:" + std::to_string(m_Port) + LogTail("log.smbd");
            return;
        }
        // The RPC server reads the domain identity smbd has stored by now;
        // ready once the share list's pipe is there (or it gave up).
        if (!StartRpcServer()) {
            m_Why = "cannot start " + std::string(kDcerpcd);
            return;
        }
        bool gaveUp = false;
        const bool piped = test_support::Eventually(
                               [&] {
                                   gaveUp = waitpid(m_RpcPid, nullptr, WNOHANG) == m_RpcPid;
                                   struct stat info {};
                                   return gaveUp || (stat((m_Dir / "ncalrpc/np/srvsvc").c_str(), &info) == 0 &&
                                                     S_ISSOCK(info.st_mode));
                               },
                               left(), 20) &&
                           !gaveUp;
        if (gaveUp)
            m_RpcPid = 0;
        if (!piped) {
            m_Why = std::string(gaveUp ? "samba-dcerpcd ended" : "samba-dcerpcd made no share list pipe") +
                    LogTail("log.samba-dcerpcd");
            return;
        }
        // A first share list starts the worker; an attempt the client gave
        // up on leaves it starting, and the next finds it.
        for (int attempt = 0; attempt < 3 && !m_Ready && left() > 0; ++attempt)
            m_Ready = SharesAnswer(left());
        if (!m_Ready)
            m_Why = "no share list from " + Host() + LogTail("log.rpcd_classic");
    }
    ~SmbdTestServer()
    {
        Stop(&m_RpcPid, true);
        Stop(&m_Pid, false);
    }
    SmbdTestServer(const SmbdTestServer&) = delete;
    SmbdTestServer& operator=(const SmbdTestServer&) = delete;

    // Stops smbd (SIGSTOP) while it lives, as a file server slow to answer:
    // connections are still taken by the system, answered once it goes.
    class Held {
    public:
        explicit Held(const SmbdTestServer* server) : m_Pid(server->m_Pid)
        {
            if (m_Pid > 0)
                kill(m_Pid, SIGSTOP);
        }
        ~Held()
        {
            if (m_Pid > 0)
                kill(m_Pid, SIGCONT);
        }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

    private:
        pid_t m_Pid;
    };

    bool Ready() const { return m_Ready; }
    const std::string& Why() const { return m_Why; }
    std::string Host() const { return "127.0.0.1:" + std::to_string(m_Port); }
    uint16_t Port() const { return m_Port; }
    // The directory that holds the shares' folders (one file system).
    std::string Dir() const { return m_Dir.Path(); }

private:
    void WriteConfig()
    {
        const std::string d = m_Dir.Path();
        std::ofstream conf(m_Dir / "smb.conf");
        conf << "[global]\n"
             << "server role = standalone server\nworkgroup = HBKTEST\nnetbios name = HBKTESTSMB\n"
             << "smb ports = " << m_Port << "\ninterfaces = 127.0.0.1\nbind interfaces only = yes\n"
             << "disable netbios = yes\nmap to guest = Bad User\nguest account = nobody\n"
             << "restrict anonymous = 0\nload printers = no\nprinting = bsd\nprintcap name = /dev/null\n"
             << "disable spoolss = yes\nrpc start on demand helpers = no\n"
             << "rpcd_classic:num_workers = 1\nrpcd_classic:idle_seconds = 86400\n"
             << "log level = 0\n"
             << "lock directory = " << d << "/lock\nstate directory = " << d << "/state\n"
             << "cache directory = " << d << "/cache\nprivate dir = " << d << "/private\n"
             << "pid directory = " << d << "/pid\nncalrpc dir = " << d << "/ncalrpc\n"
             << "passdb backend = tdbsam:" << d << "/private/passdb.tdb\n"
             << "[public]\npath = " << d << "/public\nguest ok = yes\nread only = no\ncomment = Public Data\n"
             << "[docs]\npath = " << d << "/docs\nguest ok = yes\nread only = yes\ncomment = Documents\n"
             << "[backup$]\npath = " << d << "/backup\nguest ok = yes\nread only = no\n";
    }
    // Starts smbd on a fresh port; listening once the port takes connections
    // while smbd still runs (one that could not bind has ended).
    void StartSmbd(int boundMs)
    {
        m_Port = FreeLoopbackPort();
        WriteConfig();
        int out = -1;
        m_Pid = SpawnCapturing(kSmbd, {"--foreground", "-l", m_Dir.Path(), "-s", m_Dir / "smb.conf"}, {}, {}, &out);
        if (out >= 0)
            close(out);
        if (m_Pid <= 0) {
            m_Pid = 0;
            return;
        }
        bool ended = false;
        test_support::Eventually(
            [&] {
                ended = waitpid(m_Pid, nullptr, WNOHANG) == m_Pid;
                return ended || Connects();
            },
            boundMs, 20);
        if (ended)
            m_Pid = 0;
        else
            m_Listening = Connects();
    }
    bool SharesAnswer(int boundMs) const
    {
        TRV_NetEnumManager manager(1, 5);
        if (!manager.EnumShares(Host().c_str()) || !manager.StartProcess(0, 1, "Searching Network Shares ..."))
            return false;
        test_support::Eventually([&] { return manager.GetProcessStatus() != TRV_STATUS_RUNNING; }, boundMs, 20);
        manager.StopAll();
        TRV_NetEnumServer* server = nullptr;
        return manager.GetServer(Host().c_str(), &server) && server && server->GetShareList()->GetHead();
    }
    bool StartRpcServer()
    {
        int out = -1;
        m_RpcPid = SpawnCapturing(kDcerpcd, {"--foreground", "--libexec-rpcds", "-l", m_Dir.Path(), "-s", m_Dir / "smb.conf"}, {}, {},
                                  &out, {}, true);
        if (out >= 0)
            close(out);
        if (m_RpcPid <= 0)
            m_RpcPid = 0;
        return m_RpcPid > 0;
    }
    // The last lines of one of Samba's logs in the directory, for a message.
    std::string LogTail(const std::string& name) const
    {
        std::ifstream in(m_Dir / name);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
            if (lines.size() > 8)
                lines.erase(lines.begin());
        }
        std::string text;
        for (const std::string& line : lines)
            text += "\n  " + line;
        return lines.empty() ? std::string() : "; " + name + ":" + text;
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
    bool m_Listening = false;
    bool m_Ready = false;
    std::string m_Why;
};
