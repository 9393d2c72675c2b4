// Test helper: a real SMTP server (python3-aiosmtpd) on 127.0.0.1 that
// writes every message it receives into a directory, one file each. It runs
// as a child process for the life of the object (at most 60 s).
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end && !m_Port) {
            std::ifstream in(m_Dir + "/port");
            int port = 0;
            if (in >> port)
                m_Port = static_cast<uint16_t>(port);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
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

    // The messages received so far (waits up to 10 s for count of them).
    std::vector<std::string> Mails(size_t count)
    {
        std::vector<std::string> mails;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            mails.clear();
            for (int n = 1;; ++n) {
                std::ifstream in(m_Dir + "/mail-" + std::to_string(n) + ".eml");
                if (!in)
                    break;
                std::stringstream text;
                text << in.rdbuf();
                mails.push_back(text.str());
            }
            if (mails.size() >= count)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < end);
        return mails;
    }

private:
    static constexpr const char* kScript = R"PY(
import os, socket, sys, time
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

probe = socket.socket()
probe.bind(("127.0.0.1", 0))
port = probe.getsockname()[1]
probe.close()
controller = Controller(Handler(), hostname="127.0.0.1", port=port)
controller.start()
with open(os.path.join(out, "port.tmp"), "w") as f:
    f.write(str(port))
os.rename(os.path.join(out, "port.tmp"), os.path.join(out, "port"))
time.sleep(60)
controller.stop()
)PY";

    std::string m_Dir;
    pid_t m_Pid = -1;
    uint16_t m_Port = 0;
};
