// The fixture of the web interface's tests: a controller of this process
// with its web server on a loopback port, a small tree, a user "alice", and
// the requests a browser makes (GET, POST of form fields, the token of a
// page's form, a login).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "config/TRV_HbkUser.h"
#include "config/TRV_HbkUserList.h"
#include "hbkserver/ServerTestSupport.h"
#include "service/TRV_HarbrookCtrl.h"
#include "support/Eventually.h"
#include "support/HttpTestClient.h"
#include "support/LoopbackPort.h"
#include "web/TRV_HbkWebLoginGuard.h"
#include "web/TRV_HbkWebSessions.h"
#include "web/TRV_HbkWebSrv.h"

namespace web_test {

using namespace server_test;

inline constexpr const char* kScriptName = "<img src=x onerror=alert(1)>";

// A session of the test: its id and the cookie that goes with it.
struct WebSession {
    std::string Id;
    std::string Cookie;
};

class WebServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Places.WriteProductConfig();
        std::ofstream(m_Places.Dir() / "conf/web.conf") << "LoginFailures = 5\nLoginWindowSeconds = 60\n"
                                                           "LoginBackoffSeconds = 1\n";
        m_Tree = m_Places.Dir() / "tree";
        std::filesystem::create_directories(m_Tree + "/sub");
        for (const char* name : {"a.txt", "sub/b.dat"})
            std::ofstream(m_Tree + "/" + name) << "content of " << name;
        for (const auto& [name, value] : m_Places.Env)
            m_Set.emplace_back(new ScopedVariable(name.c_str(), value));
        TRV_HbkWebSessions::Instance().DropAll();
        TRV_HbkWebLoginGuard::Instance().Clear();
        // Both ports stay taken until the server has bound them: another
        // test picking a port meanwhile finds them in use (a busy machine
        // makes the controller's start slow).
        HeldLoopbackPort controlHold;
        HeldLoopbackPort webHold;
        m_ControlPort = controlHold.Port();
        m_Port = webHold.Port();
        ASSERT_NE(m_ControlPort, 0);
        ASSERT_NE(m_Port, 0);
        const std::string control = std::to_string(m_ControlPort);
        const std::string web = std::to_string(m_Port);
        std::vector<const char*> args = {"hbkserver", "-console", "-control_port", control.c_str(),
                                         "-web_server_port", web.c_str()};
        m_Ctrl = std::make_unique<TRV_HarbrookCtrl>();
        ASSERT_EQ(m_Ctrl->Init(static_cast<int>(args.size()), args.data()), 1);
        TRV_HbkConfigUser* user = m_Ctrl->GetUserConfig();
        user->SetEnableWebServer(1);
        TRV_HbkUser* added = nullptr;
        ASSERT_EQ(user->GetUserList()->AddUser("alice", "s3cret", 0xFFFFFFFF, &added), 1);
        ASSERT_EQ(m_Ctrl->DoStartServer(), 1);
        ASSERT_NE(m_Ctrl->GetWebServer(), nullptr);
        ASSERT_EQ(m_Ctrl->GetWebServer()->GetPort(), m_Port);
    }

    void TearDown() override
    {
        if (m_Ctrl)
            m_Ctrl->StopAll();
        m_Ctrl.reset();
        m_Set.clear();
    }

    // From a loopback source address of choice (null: 127.0.0.1).
    http_test::Reply Get(const std::string& target, const WebSession* session = nullptr, const char* source = nullptr)
    {
        std::vector<std::pair<std::string, std::string>> headers;
        if (session)
            headers.emplace_back("Cookie", session->Cookie);
        return http_test::Request(m_Port, "GET", target, headers, std::string(), 30000, source);
    }

    http_test::Reply Post(const std::string& target, std::vector<std::pair<std::string, std::string>> fields,
                          const WebSession* session = nullptr,
                          std::vector<std::pair<std::string, std::string>> headers = {}, const char* source = nullptr)
    {
        if (session)
            headers.emplace_back("Cookie", session->Cookie);
        return http_test::Request(m_Port, "POST", target, headers, http_test::FormEncode(fields), 30000, source);
    }

    // The token of the form a page of the session shows.
    std::string TokenOf(const std::string& page, const WebSession* session, const char* source = nullptr)
    {
        return http_test::FormToken(Get(page, session, source).Body);
    }

    // A device cookie ("hbk_device=...") sent along when given.
    http_test::Reply LoginReply(const std::string& name, const std::string& password, const char* source = nullptr,
                                const std::string& device = std::string())
    {
        const std::string token = TokenOf("/login", nullptr, source);
        std::vector<std::pair<std::string, std::string>> headers;
        if (!device.empty())
            headers.emplace_back("Cookie", device);
        return Post("/login", {{"token", token}, {"username", name}, {"password", password}}, nullptr, headers,
                    source);
    }

    // The device cookie a login's reply gives ("hbk_device=..."), "" when none.
    static std::string DeviceCookie(const http_test::Reply& reply)
    {
        for (const auto& [name, value] : reply.Headers)
            if (strcasecmp(name.c_str(), "Set-Cookie") == 0 && value.rfind("hbk_device=", 0) == 0)
                return value.substr(0, value.find(';'));
        return std::string();
    }

    WebSession Login(const std::string& name = "alice", const std::string& password = "s3cret")
    {
        const http_test::Reply reply = LoginReply(name, password);
        WebSession session;
        const std::string location = reply.Header("Location");
        if (location.rfind("status?sid=", 0) == 0)
            session.Id = location.substr(11);
        const std::string cookie = reply.Header("Set-Cookie");
        session.Cookie = cookie.substr(0, cookie.find(';'));
        return session;
    }

    uint32_t CommandCount()
    {
        std::lock_guard<std::mutex> guard(m_Ctrl->GetUserConfig()->GetLock());
        return m_Ctrl->GetUserConfig()->GetCommandList()->Count();
    }

    uint32_t AddCommand(const char* name, uint32_t type)
    {
        TRV_Command command(m_Ctrl->GetUserConfig());
        command.SetName(name);
        command.SetType(type);
        command.AddInputDir(m_Tree.c_str());
        std::lock_guard<std::mutex> guard(m_Ctrl->GetUserConfig()->GetLock());
        TRV_CommandInfo* info = nullptr;
        EXPECT_EQ(m_Ctrl->GetUserConfig()->GetCommandList()->AddCommand(&command, TRV_NO_ID, &info, 1), 1);
        return info ? info->GetId() : TRV_NO_ID;
    }

    ServerPlaces m_Places;
    std::vector<std::unique_ptr<ScopedVariable>> m_Set;
    std::string m_Tree;
    uint16_t m_ControlPort = 0;
    uint16_t m_Port = 0;
    std::unique_ptr<TRV_HarbrookCtrl> m_Ctrl;
};

// Polls the condition for at most the time given (test_support::Eventually).
inline bool WaitUntil(const std::function<bool()>& condition, int milliseconds = test_support::kEventuallyBoundMs)
{
    return test_support::Eventually(condition, milliseconds);
}

}  // namespace web_test
