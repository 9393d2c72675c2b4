// Test helper: a real SMTP server (python3-aiosmtpd) on 127.0.0.1 that
// writes every message it receives into a directory, one file each. It runs
// as a child process for the life of the object (it ends by itself when this
// process has gone). Its port is picked below the ephemeral range, as
// FreeLoopbackPort does, and another is tried when the bind fails.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/Eventually.h"

class SmtpCapture {
public:
    explicit SmtpCapture(const std::string& directory) : m_Dir(directory)
    {
        std::filesystem::create_directories(m_Dir);
        const std::string script = m_Dir + "/server.py";
        std::ofstream(script) << kScript;
        m_Pid = fork();
        if (m_Pid == 0) {
            execl("/usr/bin/python3", "python3", script.c_str(), m_Dir.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        test_support::Eventually([&] {
            std::ifstream in(m_Dir + "/port");
            int port = 0;
            if (in >> port)
                m_Port = static_cast<uint16_t>(port);
            if (m_Port == 0 && waitpid(m_Pid, nullptr, WNOHANG) == m_Pid)
                m_Pid = -1;  // it could not start (python3-aiosmtpd missing)
            return m_Port != 0 || m_Pid < 0;
        }, test_support::kEventuallyBoundMs, 20);
    }
    ~SmtpCapture()
    {
        if (m_Pid > 0) {
            kill(m_Pid, SIGTERM);
            waitpid(m_Pid, nullptr, 0);
        }
    }
    SmtpCapture(const SmtpCapture&) = delete;
    SmtpCapture& operator=(const SmtpCapture&) = delete;

    // 0 when the server did not come up (python3-aiosmtpd missing).
    uint16_t Port() const { return m_Port; }

    // The messages received so far (waits for count of them, within the
    // tests' common bound).
    std::vector<std::string> Mails(size_t count)
    {
        std::vector<std::string> mails;
        test_support::Eventually([&] {
            mails.clear();
            for (int n = 1;; ++n) {
                std::ifstream in(m_Dir + "/mail-" + std::to_string(n) + ".eml");
                if (!in)
                    break;
                std::stringstream text;
                text << in.rdbuf();
                mails.push_back(text.str());
            }
            return mails.size() >= count;
        }, test_support::kEventuallyBoundMs, 20);
        return mails;
    }

private:
    static constexpr const char* kScript = R"PY(
import os, random, sys, time
from aiosmtpd.controller import Controller

out = sys.argv[1]

class Handler:
    count = 0
    async def handle_DATA(self, server, session, envelope):
        Handler.count += 1
        path = os.path.join(out, "mail-%d.eml" % Handler.count)
        with open(path + ".tmp", "wb") as f:
            f.write(("X-Envelope-From: %s\r\nX-Envelope-To: %s\r\n" % (envelope.mail_from, ",".join(envelope.rcpt_tos))).encode())
            f.write(envelope.original_content or envelope.content)
        os.rename(path + ".tmp", path)
        return "250 Message accepted for delivery"

def ephemeral_low():
    try:
        with open("/proc/sys/net/ipv4/ip_local_port_range") as f:
            return max(int(f.read().split()[0]), 11000)
    except (OSError, ValueError):
        return 32768

parent = os.getppid()
controller = None
for attempt in range(50):
    port = random.randrange(10000, ephemeral_low())
    try:
        controller = Controller(Handler(), hostname="127.0.0.1", port=port)
        controller.start()
        break
    except Exception:
        controller = None
if controller is None:
    sys.exit(1)
with open(os.path.join(out, "port.tmp"), "w") as f:
    f.write(str(port))
os.rename(os.path.join(out, "port.tmp"), os.path.join(out, "port"))
while os.getppid() == parent:
    time.sleep(0.5)
controller.stop()
)PY";

    std::string m_Dir;
    pid_t m_Pid = -1;
    uint16_t m_Port = 0;
};
