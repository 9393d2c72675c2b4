// Test helper: an FTPS server on 127.0.0.1 (pyftpdlib with explicit TLS on
// the control and data connections, Debian's python3-pyftpdlib) serving one
// account from a local directory. Started as a child process on a port of
// its own (the system's pick, told on its output: ready once told, within
// the tests' common bound); it ends with the object, and by itself when this
// process has gone. Its
// data connections accept a TLS handshake that comes before the transfer
// command, as libcurl sends it.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/Eventually.h"
#include "support/SpawnProgram.h"

class FtpsTestServer {
public:
    FtpsTestServer(const std::string& root, const std::string& certificate, const std::string& key,
                   const std::string& user, const std::string& password)
    {
        static const char* const kScript = R"PY(
import logging, sys, threading, os, time
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import TLS_FTPHandler, TLS_DTPHandler
from pyftpdlib.servers import FTPServer
root, cert, key, user, password = sys.argv[1:6]
logging.basicConfig(level=logging.CRITICAL)
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm='elradfmwMT')
class DataHandler(TLS_DTPHandler):
    # libcurl starts the data connection's TLS handshake before it sends the
    # transfer command; pyftpdlib would drop a data connection that is read
    # before a transfer was asked for.
    def readable(self):
        if not self.receive and not self._initialized:
            return self._ssl_requested and not self._ssl_established
        return self.receive
class Handler(TLS_FTPHandler):
    pass
Handler.dtp_handler = DataHandler
Handler.auth_failed_timeout = 0.1
Handler.authorizer = authorizer
Handler.certfile = cert
Handler.keyfile = key
Handler.tls_control_required = True
Handler.tls_data_required = True
server = FTPServer(('127.0.0.1', 0), Handler)
print(server.socket.getsockname()[1], flush=True)
parent = os.getppid()
def orphaned():
    while os.getppid() == parent:
        time.sleep(0.5)
    os._exit(0)
threading.Thread(target=orphaned, daemon=True).start()
server.serve_forever(timeout=0.5)
)PY";
        m_Pid = SpawnCapturing("/usr/bin/python3", {"-c", kScript, root, certificate, key, user, password}, {}, {},
                               &m_Out);
        if (m_Pid <= 0)
            return;
        std::string line;
        pollfd fd{m_Out, POLLIN, 0};
        while (line.find('\n') == std::string::npos && poll(&fd, 1, test_support::kEventuallyBoundMs) > 0) {
            char buffer[256];
            const ssize_t count = read(m_Out, buffer, sizeof(buffer));
            if (count <= 0)
                break;
            line.append(buffer, static_cast<size_t>(count));
        }
        m_Port = atoi(line.c_str());
    }
    ~FtpsTestServer()
    {
        if (m_Pid > 0) {
            kill(m_Pid, SIGTERM);
            waitpid(m_Pid, nullptr, 0);
        }
        if (m_Out >= 0)
            close(m_Out);
    }
    FtpsTestServer(const FtpsTestServer&) = delete;
    FtpsTestServer& operator=(const FtpsTestServer&) = delete;

    int Port() const { return m_Port; }
    std::string Host() const { return "127.0.0.1:" + std::to_string(m_Port); }

private:
    pid_t m_Pid = -1;
    int m_Out = -1;
    int m_Port = 0;
};
