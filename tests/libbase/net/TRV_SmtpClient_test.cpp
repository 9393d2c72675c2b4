#include "net/TRV_SmtpClient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "containers/TRV_StringList.h"
#include "core/TRV_Errors.h"
#include "support/ReportCapture.h"
#include "support/SmtpTestServer.h"
#include "support/TempDir.h"

namespace {

// The parts of a multipart message: each part's headers and decoded body.
struct Part {
    std::string Headers;
    std::string Body;
};

std::vector<Part> SplitParts(const std::string& data)
{
    std::vector<Part> parts;
    const std::string type = SmtpTestServer::Header(data, "Content-Type");
    const size_t at = type.find("boundary=\"");
    if (at == std::string::npos)
        return parts;
    const std::string boundary = "--" + type.substr(at + 10, type.find('"', at + 10) - at - 10);
    size_t start = data.find(boundary);
    while (start != std::string::npos) {
        start += boundary.size();
        if (data.compare(start, 2, "--") == 0)
            break;
        start += 2;
        size_t end = data.find(boundary, start);
        if (end == std::string::npos)
            break;
        std::string part = data.substr(start, end - start);
        size_t split = part.find("\r\n\r\n");
        parts.push_back({part.substr(0, split + 2), SmtpTestServer::Base64Decode(part.substr(split + 4))});
        start = end;
    }
    return parts;
}

std::string BodyOf(const std::string& data)
{
    return SmtpTestServer::Base64Decode(data.substr(data.find("\r\n\r\n") + 4));
}

bool AnyMessageHolds(const ReportCapture& capture, const std::string& text)
{
    return capture.Contains(text);
}

TEST(TRV_SmtpClient, SendsAPlainMessageWithSafeHeaders)
{
    SmtpTestServer server;
    ASSERT_NE(server.Port(), 0);
    TRV_SmtpClient client;
    uint32_t error = 0;
    ASSERT_EQ(client.Connect("127.0.0.1", server.Port(), "", "", 0, 0, 0, &error), 1) << error;
    EXPECT_EQ(client.IsConnected(), 1);
    TRV_StringList body;
    body.AddString("line 1");
    body.AddString("line 2\nstill line 2");
    ASSERT_EQ(client.SendMessage("Sender <sender@example.com>", "a@example.com; Bob <b@example.com>,",
                                 "Report\r\nBcc: evil@example.com", &body, TRV_SMTP_BODY_TEXT, &error),
              1)
        << error;
    std::vector<SmtpTestServer::Mail> mails = server.WaitForMails(1);
    ASSERT_EQ(mails.size(), 1u);
    const SmtpTestServer::Mail& mail = mails[0];
    EXPECT_EQ(mail.From, "sender@example.com");
    EXPECT_EQ(mail.To, (std::vector<std::string>{"a@example.com", "b@example.com"}));
    EXPECT_EQ(SmtpTestServer::Header(mail.Data, "Subject"), "Report Bcc: evil@example.com");
    EXPECT_EQ(SmtpTestServer::Header(mail.Data, "Bcc"), "");
    EXPECT_EQ(SmtpTestServer::Header(mail.Data, "To"), "a@example.com, b@example.com");
    EXPECT_EQ(SmtpTestServer::Header(mail.Data, "From"), "sender@example.com");
    EXPECT_EQ(SmtpTestServer::Header(mail.Data, "Content-Type"), "text/plain; charset=UTF-8");
    EXPECT_EQ(BodyOf(mail.Data), "line 1\r\nline 2\r\nstill line 2\r\n");
    EXPECT_EQ(mail.User, "");
}

TEST(TRV_SmtpClient, HtmlBodyAttachmentAndEncodedSubject)
{
    SmtpTestServer server;
    TempDir dir;
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    bytes += std::string(1000, '.');
    const std::string file = dir.WriteFile("disk \"report\".pdf", bytes);
    TRV_SmtpClient client;
    uint32_t error = 0;
    ASSERT_EQ(client.Connect("127.0.0.1", server.Port(), "", "", 0, 0, 0, &error), 1);
    TRV_StringList body;
    body.AddString("<html><body>Größe</body></html>");
    const std::string subject = "Größe – Bericht über alles, was auf der Platte liegt und noch viel mehr";
    ASSERT_EQ(client.SendMessage("me@example.com", "you@example.com", subject.c_str(), &body, TRV_SMTP_BODY_HTML,
                                 file.c_str(), 6, &error),
              1)
        << error;
    std::vector<SmtpTestServer::Mail> mails = server.WaitForMails(1);
    ASSERT_EQ(mails.size(), 1u);
    const std::string& data = mails[0].Data;
    // Every encoded word decodes back to the subject's bytes.
    const std::string header = SmtpTestServer::Header(data, "Subject");
    std::string decoded;
    for (size_t at = 0; (at = header.find("=?UTF-8?B?", at)) != std::string::npos;) {
        size_t end = header.find("?=", at + 10);
        decoded += SmtpTestServer::Base64Decode(header.substr(at + 10, end - at - 10));
        at = end + 2;
    }
    EXPECT_EQ(decoded, subject);
    for (size_t at = 0, end; (end = data.find("\r\n", at)) != std::string::npos; at = end + 2)
        EXPECT_LE(end - at, 998u);
    std::vector<Part> parts = SplitParts(data);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_NE(parts[0].Headers.find("Content-Type: text/html; charset=UTF-8"), std::string::npos);
    EXPECT_EQ(parts[0].Body, "<html><body>Größe</body></html>\r\n");
    EXPECT_NE(parts[1].Headers.find("Content-Type: application/pdf; name=\"disk report.pdf\""), std::string::npos);
    EXPECT_NE(parts[1].Headers.find("Content-Disposition: attachment; filename=\"disk report.pdf\""),
              std::string::npos);
    EXPECT_EQ(parts[1].Body, bytes);
}

TEST(TRV_SmtpClient, LoginAndPasswordNeverLogged)
{
    SmtpTestServer server("reporter", "s3cret-pass");
    struct Case {
        const char* Password;
        int32_t Secure;
        uint32_t Mode;
        int Connected;
        uint32_t Error;
        bool AuthSent;
    };
    const Case cases[] = {
        {"s3cret-pass", 0, 0, 1, 0, true},                      // the user switched security off
        {"wrong-s3cret", 0, 0, 0, TRV_ERR_LOGIN_REFUSED, true},
        // The server offers no STARTTLS: a login is never sent in clear.
        {"s3cret-pass", 1, TRV_SMTP_TLS_IF_AVAILABLE, 0, TRV_ERR_SECURE_CONNECT, false},
        {"s3cret-pass", 1, TRV_SMTP_TLS, 0, TRV_ERR_SECURE_CONNECT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Password) + " " + std::to_string(c.Secure) + " " + std::to_string(c.Mode));
        const size_t before = server.Commands().size();
        ReportCapture capture;
        TRV_SmtpClient client;
        uint32_t error = 0;
        EXPECT_EQ(client.Connect("127.0.0.1", server.Port(), "reporter", c.Password, 1, c.Secure, c.Mode, &error),
                  c.Connected);
        EXPECT_EQ(error, c.Error);
        EXPECT_EQ(client.IsConnected(), c.Connected);
        bool authSent = false;
        std::vector<std::string> commands = server.Commands();
        for (size_t i = before; i < commands.size(); ++i)
            authSent = authSent || commands[i].rfind("AUTH", 0) == 0;
        EXPECT_EQ(authSent, c.AuthSent);
        EXPECT_FALSE(AnyMessageHolds(capture, c.Password));
        if (c.Connected) {
            EXPECT_TRUE(capture.Contains("the login is sent unencrypted"));
            TRV_StringList body;
            body.AddString("hello");
            ASSERT_EQ(client.SendMessage("me@example.com", "you@example.com", "s", &body, 1, &error), 1);
            std::vector<SmtpTestServer::Mail> mails = server.WaitForMails(1);
            ASSERT_EQ(mails.size(), 1u);
            EXPECT_EQ(mails[0].User, "reporter");
        }
    }
    // Without a login, "TLS, if available" goes on in clear.
    TRV_SmtpClient client;
    uint32_t error = 0;
    EXPECT_EQ(client.Connect("127.0.0.1", server.Port(), "", "", 0, 1, TRV_SMTP_TLS_IF_AVAILABLE, &error), 1);
}

TEST(TRV_SmtpClient, RefusesBadInputBeforeSending)
{
    SmtpTestServer server;
    TRV_SmtpClient client;
    TRV_StringList body;
    body.AddString("x");
    uint32_t error = 0;
    ReportCapture capture;
    EXPECT_EQ(client.SendMessage("me@example.com", "you@example.com", "s", &body, 1, &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID);
    for (const char* server_ : {"", "host/path", "user@host", "a b"}) {
        EXPECT_EQ(client.Connect(server_, 25, "", "", 0, 0, 0, &error), 0) << server_;
        EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
    }
    ASSERT_EQ(client.Connect("127.0.0.1", server.Port(), "", "", 0, 0, 0, &error), 1);
    const struct {
        const char* From;
        const char* To;
    } bad[] = {
        {"me@example.com", ""},
        {"me@example.com", "not an address"},
        {"me@example.com", "a@example.com\r\nRCPT TO:<b@example.com>"},
        {"me@example.com", "a@example.com, @example.com"},
        {"me@example.com", "x@"},
        {"", "a@example.com"},
        {"me@example.com\r\nBcc: b@example.com", "a@example.com"},
        {"a@example.com, b@example.com", "c@example.com"},
    };
    for (const auto& b : bad) {
        error = 0;
        EXPECT_EQ(client.SendMessage(b.From, b.To, "s", &body, 1, &error), 0) << b.From << " / " << b.To;
        EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
    }
    EXPECT_EQ(client.SendMessage("me@example.com", "a@example.com", "s", &body, 1, "/nonexistent/file.pdf", 6,
                                 &error),
              0);
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    EXPECT_TRUE(server.Mails().empty());
}

TEST(TRV_SmtpClient, ServerGoneIsAnError)
{
    uint16_t port = 0;
    {
        SmtpTestServer server;
        port = server.Port();
    }
    TRV_SmtpClient client;
    uint32_t error = 0;
    EXPECT_EQ(client.Connect("127.0.0.1", port, "", "", 0, 0, 0, &error), 0);
    EXPECT_EQ(error, static_cast<uint32_t>(ECONNREFUSED));
}

}  // namespace
