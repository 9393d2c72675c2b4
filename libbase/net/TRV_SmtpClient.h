// TRV_SmtpClient: sends e-mail messages (reports, notifications) through an
// SMTP server, over libcurl. Connect checks the server and the account (the
// greeting, the secure connection and the login) and keeps the settings;
// each SendMessage then delivers one message on a connection of its own.
// Created on the stack by whoever sends; one thread at a time.
//
// Secure connection (the user's "EmailSecureConnect" flag and
// "EmailConnectMode"): off - plain SMTP; mode 0 "TLS, if available" -
// STARTTLS when the server offers it, but required as soon as a login is
// made, so that a password never travels in clear; mode 1 "TLS" - STARTTLS
// required; mode 2 "SSL" - TLS from the first byte (smtps). The server's
// certificate and host name are always verified. A login over a connection
// whose security was switched off is allowed (the user's explicit choice)
// and logged as a warning. The password is never logged.
//
// Messages are built here: header values lose CR, LF and NUL (a header
// cannot be extended through a subject or a name), a subject that is not
// ASCII is encoded (RFC 2047), addresses are checked before anything is sent,
// the body and an attachment travel base64-encoded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/TRV_Object.h"

class TRV_ProgressObj;
class TRV_StringList;

// Connect modes.
constexpr uint32_t TRV_SMTP_TLS_IF_AVAILABLE = 0;
constexpr uint32_t TRV_SMTP_TLS = 1;
constexpr uint32_t TRV_SMTP_SSL = 2;

// Body formats of SendMessage: report format codes; HTML (0) is sent as
// text/html, every other format as text/plain.
constexpr uint32_t TRV_SMTP_BODY_HTML = 0;
constexpr uint32_t TRV_SMTP_BODY_TEXT = 1;

class TRV_SmtpClient : public TRV_Object {
public:
    TRV_SmtpClient();
    ~TRV_SmtpClient() override;
    TRV_SmtpClient(const TRV_SmtpClient&) = delete;
    TRV_SmtpClient& operator=(const TRV_SmtpClient&) = delete;

    // Connects to the server (port 0: 25, or 465 for mode 2), secures the
    // connection as asked and, with login, logs in with the account. 1 when
    // the server accepted all of it; 0 with an error number otherwise.
    int Connect(const char* server, uint16_t port, const char* account, const char* password, int32_t login,
                int32_t secureConnect, uint32_t connectMode, uint32_t* error);
    // Forgets the server and the account.
    void Disconnect();
    int IsConnected() const { return m_Connected; }

    // Sends one message from the sender to the recipients (addresses
    // separated by ',' or ';', each optionally as "Name <address>"). 0 with
    // an error number when an address is invalid, the client is not
    // connected, or the server refused the message.
    int SendMessage(const char* from, const char* to, const char* subject, const TRV_StringList* body,
                    uint32_t format, uint32_t* error, TRV_ProgressObj* progress = nullptr);
    // The same with the file attached; its report format gives its type
    // (2 CSV, 5 XML, 6 PDF, 16 XLSX, 0 HTML, 1 text; anything else is sent as
    // binary data).
    int SendMessage(const char* from, const char* to, const char* subject, const TRV_StringList* body,
                    uint32_t format, const char* attachment, uint32_t attachmentFormat, uint32_t* error,
                    TRV_ProgressObj* progress = nullptr);

    // Seconds to wait for a connection and for a stalled transfer (60).
    uint32_t GetTimeout() const { return m_Timeout; }
    void SetTimeout(uint32_t seconds) { m_Timeout = seconds; }

    // The message text SendMessage would send (headers and body), for a
    // given date header and boundary; 0 with an error number for an invalid
    // address or an attachment that cannot be read.
    static int BuildMessage(const char* from, const std::vector<std::string>& recipients, const char* subject,
                            const TRV_StringList* body, uint32_t format, const char* attachment,
                            uint32_t attachmentFormat, const char* date, const char* boundary,
                            std::string* message, uint32_t* error);
    // The addresses of a recipient list; 0 when one is invalid or none is
    // given.
    static int ParseRecipients(const char* to, std::vector<std::string>* addresses);

private:
    int Perform(void* curl, uint32_t* error, const char* what) const;
    int SetupHandle(void* curl) const;

    int m_Connected = 0;
    std::string m_Url;
    std::string m_Account;
    std::string m_Password;
    int32_t m_Login = 0;
    int32_t m_SecureConnect = 0;
    uint32_t m_ConnectMode = TRV_SMTP_TLS_IF_AVAILABLE;
    uint32_t m_Timeout = 60;
};
