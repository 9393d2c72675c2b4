/*
 * Builds MIME e-mail messages in memory and delivers them over SMTP through libcurl. Connect
 * checks the settings with a trial connection, closes it and keeps only the settings, so being
 * connected means that a server accepted them, not that a socket is open. SendMessage needs that
 * state, turns the address lists into bare addresses, has BuildMessage assemble the text, and
 * uploads it on a fresh curl handle. SetupHandle gives both paths the same security, timeout and
 * login options, and Perform runs the transfer and maps its errors. Failures return 0 and set the
 * error number when the caller passed a place for it.
 */
#include "net/TRV_SmtpClient.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <mutex>

#include "text/TRV_Base64.h"
#include "containers/TRV_StringList.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "digest/TRV_SecureToken.h"
#include "fs/TRV_Path.h"
#include "net/private/TRV_Curl.h"
#include "fs/TRV_Users.h"
#include "text/TRV_MailHeader.h"
#include "text/TRV_String.h"
#include "threads/TRV_ProgressObj.h"

namespace {

// Encoded lines of at most 76 characters (RFC 2045).
constexpr size_t kBase64Line = 76;
// Bytes of text per encoded word of a subject (RFC 2047: at most 75
// characters per word).
constexpr size_t kEncodedWordBytes = 45;


// Wrapped output is for bodies and attachments. Encoded words in a header need the unwrapped form,
// because a line break inside one would cut it apart.
std::string Base64(const std::string& data, bool wrap)
{
    return wrap ? TRV_Base64EncodeLines(data, kBase64Line) : TRV_Base64Encode(data.data(), data.size());
}

bool IsAscii(const std::string& text)
{
    for (unsigned char c : text) {
        if (c >= 0x80)
            return false;
    }
    return true;
}

// RFC 2047 encoded words for a text that is not ASCII, each holding whole
// UTF-8 characters, folded onto continuation lines.
std::string EncodeHeaderWords(const std::string& text)
{
    // ASCII text goes out unchanged, so only other subjects pay for the encoding.
    if (IsAscii(text))
        return text;
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        // 45 bytes become 60 base64 characters; with the 10 of the prefix and the 2 of the suffix
        // a word has 72, within the limit of 75.
        size_t end = std::min(text.size(), start + kEncodedWordBytes);
        // Steps back while the cut would fall on a UTF-8 continuation byte. If a two-byte
        // character sits at offsets 44 and 45, end moves from 45 to 44 and the whole character
        // opens the next word.
        while (end < text.size() && end > start && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80)
            --end;
        // A run of continuation bytes only, which is not valid UTF-8, brings end back to start.
        // Taking the full 45 bytes then keeps the loop moving forward.
        if (end == start)
            end = std::min(text.size(), start + kEncodedWordBytes);
        // The space after the line break marks a continuation of the same header. Mail readers
        // drop the white space between neighbouring encoded words, so it does not show up in the
        // subject.
        if (!out.empty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + Base64(text.substr(start, end - start), false) + "?=";
        start = end;
    }
    return out;
}

// A file name for a header parameter: quoted when ASCII, else in the
// extended form (RFC 2231). Quotes, backslashes and control characters are
// dropped.
std::string FileNameParameter(const char* name, const char* parameter)
{
    std::string clean;
    for (const char* p = name; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        // A quote or backslash would end or alter the quoted form below, and a control character
        // could break the header line.
        if (c < 0x20 || c == 0x7f || c == '"' || c == '\\')
            continue;
        clean += *p;
    }
    if (IsAscii(clean))
        return std::string(parameter) + "=\"" + clean + "\"";
    // The part between the two apostrophes is the language, left empty. With the parameter
    // filename, the UTF-8 name "é.pdf" becomes filename*=UTF-8''%C3%A9.pdf.
    std::string encoded = std::string(parameter) + "*=UTF-8''";
    for (unsigned char c : clean) {
        if (isalnum(c) || c == '.' || c == '-' || c == '_') {
            encoded += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the terminator. The unsigned loop
            // variable keeps bytes from 0x80 up from being printed as negative numbers with more
            // digits.
            char hex[4];
            snprintf(hex, sizeof(hex), "%%%02X", c);
            encoded += hex;
        }
    }
    return encoded;
}

// An addr-spec as a mail server takes it: local part, '@', domain, with no
// blank, control character or special character that would break the
// envelope or a header.
bool IsValidAddress(const std::string& address)
{
    const size_t at = address.rfind('@');
    // Both sides of the last '@' must hold something: "a@b" passes, "@b" and "a@" do not.
    if (address.empty() || at == std::string::npos || at == 0 || at + 1 == address.size())
        return false;
    for (unsigned char c : address) {
        // The test for c <= 0x20 has to come first, since strchr would also find a zero byte, at
        // the terminator of its list. Bytes from 0x80 up are accepted.
        if (c <= 0x20 || c == 0x7f || strchr("<>()[]\\,;:\"", c))
            return false;
    }
    return true;
}

std::string Trim(const std::string& text)
{
    size_t begin = text.find_first_not_of(" \t");
    // Text of blanks only gives an empty string; ParseRecipients uses that to skip empty entries.
    if (begin == std::string::npos)
        return "";
    size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

// The address of one list entry: the part in angle brackets when there is
// one, else the whole entry.
std::string EntryAddress(const std::string& entry)
{
    const size_t open = entry.find('<');
    const size_t close = entry.rfind('>');
    if (open != std::string::npos && close != std::string::npos && close > open)
        return Trim(entry.substr(open + 1, close - open - 1));
    return Trim(entry);
}

// BuildMessage passes the attachment's format code here directly, but for the body it passes only
// 0 or 1.
const char* MimeTypeOf(uint32_t format)
{
    switch (format) {
    case 0:
        return "text/html; charset=UTF-8";
    case 1:
        return "text/plain; charset=UTF-8";
    case 2:
        return "text/csv; charset=UTF-8";
    case 5:
        return "application/xml";
    case 6:
        return "application/pdf";
    case 16:
        return "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    default:
        return "application/octet-stream";
    }
}

std::string RandomHex(size_t bytes)
{
    std::string random = TRV_RandomHex(bytes);
    if (!random.empty())
        return random;
    // No random source: the time still makes the text unlikely to repeat.
    std::vector<unsigned char> data(bytes);
    uint64_t now = static_cast<uint64_t>(time(nullptr)) ^ reinterpret_cast<uintptr_t>(&data);
    for (size_t i = 0; i < bytes; ++i)
        data[i] = static_cast<unsigned char>(now >> ((i % 8) * 8));
    std::string out;
    char hex[3];
    for (unsigned char c : data) {
        snprintf(hex, sizeof(hex), "%02x", c);
        out += hex;
    }
    return out;
}

std::string DateHeader()
{
    char text[64] = {};
    time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    // The %z at the end gives the offset from UTC, such as +0100, which lets the reader's program
    // convert the local time.
    strftime(text, sizeof(text), "%a, %d %b %Y %H:%M:%S %z", &local);
    return text;
}

// The body's lines with CRLF line ends.
std::string BodyText(const TRV_StringList* body)
{
    std::string text;
    if (!body)
        return text;
    // Each list item becomes one line, and a null item an empty one. A null list gives an empty
    // text.
    for (const auto* node = body->GetHead(); node; node = node->m_Next) {
        for (const char* p = node->m_Item ? node->m_Item : ""; *p; ++p) {
            // Adds a CR only before a bare LF, so "a\nb" becomes "a\r\nb" while an existing CRLF
            // stays as it is. The test for the start of the item must come first, or p[-1] would
            // read before the string.
            if (*p == '\n' && (p == node->m_Item || p[-1] != '\r'))
                text += '\r';
            text += *p;
        }
        text += "\r\n";
    }
    return text;
}


// Read state of one transfer. Data is borrowed, so the message must stay alive and unchanged until
// the transfer ends; Position counts the bytes already handed to curl.
struct Upload {
    const std::string* Data;
    size_t Position;
};

// curl calls this repeatedly for the next piece of the message. Once everything is handed over, n
// is 0, which curl takes as the end of the upload.
size_t ReadUpload(char* buffer, size_t size, size_t count, void* data)
{
    auto* upload = static_cast<Upload*>(data);
    const size_t room = size * count;
    const size_t left = upload->Data->size() - upload->Position;
    const size_t n = left < room ? left : room;
    memcpy(buffer, upload->Data->data() + upload->Position, n);
    upload->Position += n;
    return n;
}

// Returns 0 so that callers can set the error and fail in one statement. A null error pointer is
// allowed.
int SmtpFail(uint32_t* error, uint32_t code)
{
    if (error)
        *error = code;
    return 0;
}

// A host name or address that can stand in a URL as it is.
bool IsValidServer(const char* server)
{
    if (!server || !*server)
        return false;
    for (const char* p = server; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        // Colons and square brackets are let through for IPv6 addresses. Characters such as '/',
        // '@' and '?' are refused, because they would change how the URL built in Connect is split
        // up.
        if (!(isalnum(c) || c == '.' || c == '-' || c == '_' || c == ':' || c == '[' || c == ']'))
            return false;
    }
    return true;
}

}  // namespace

TRV_SmtpClient::TRV_SmtpClient()
{
    TRV_CurlInit();
    SetObjectValid(1);
}

TRV_SmtpClient::~TRV_SmtpClient()
{
    Disconnect();
}

// No socket is open between calls, so nothing is sent to the server; only the stored settings go.
// The timeout survives, and Connect sets the login and security flags anew before they are used
// again.
void TRV_SmtpClient::Disconnect()
{
    m_Connected = 0;
    m_Url.clear();
    m_Account.clear();
    // The password does not linger in freed memory.
    std::fill(m_Password.begin(), m_Password.end(), '\0');
    m_Password.clear();
}

// Applies the stored settings to a new handle, for the trial connection and for each message
// alike. The chain stops at the first option curl refuses and the result is then 0. The numeric
// options are passed as long because curl_easy_setopt is variadic and does not convert them.
int TRV_SmtpClient::SetupHandle(void* handle) const
{
    CURL* curl = static_cast<CURL*>(handle);
    const bool secure = m_SecureConnect != 0;
    // Mode 2 keeps CURLUSESSL_NONE, since its smtps URL already starts TLS with the first byte.
    // The other modes upgrade by STARTTLS: mode 0 tries it without a login and demands it with
    // one, mode 1 demands it in both cases.
    long useSsl = CURLUSESSL_NONE;
    if (secure && m_ConnectMode != TRV_SMTP_SSL)
        useSsl = m_ConnectMode == TRV_SMTP_TLS || m_Login ? CURLUSESSL_ALL : CURLUSESSL_TRY;
    int ok = TRV_Curl().curl_easy_setopt(curl, CURLOPT_URL, m_Url.c_str()) == CURLE_OK &&
             TRV_Curl().curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps") == CURLE_OK &&
             TRV_Curl().curl_easy_setopt(curl, CURLOPT_USE_SSL, useSsl) == CURLE_OK &&
             TRV_Curl().curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
             TRV_Curl().curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
             TRV_Curl().curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
             TRV_Curl().curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(m_Timeout)) == CURLE_OK &&
             TRV_Curl().curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK &&
             TRV_Curl().curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(m_Timeout)) == CURLE_OK;
    // The account is given to curl only when a login was asked for, even if Connect received a
    // name and password.
    if (ok && m_Login) {
        ok = TRV_Curl().curl_easy_setopt(curl, CURLOPT_USERNAME, m_Account.c_str()) == CURLE_OK &&
             TRV_Curl().curl_easy_setopt(curl, CURLOPT_PASSWORD, m_Password.c_str()) == CURLE_OK;
    }
    return ok;
}

int TRV_SmtpClient::Perform(void* handle, uint32_t* error, const char* what) const
{
    CURL* curl = static_cast<CURL*>(handle);
    // curl writes its detailed message into this local buffer, so the handle must let go of it
    // before the method returns; the callers still use the handle for cleanup.
    char text[CURL_ERROR_SIZE] = {};
    TRV_Curl().curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, text);
    CURLcode code = TRV_Curl().curl_easy_perform(curl);
    TRV_Curl().curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    // A failed transfer is logged with curl's detailed text when there is one, else with its
    // general text for the code.
    if (code == CURLE_OK)
        return 1;
    // The URL holds no account data and curl's texts never carry the
    // password.
    TRV_REPORT(TRV_LEVEL_WARNING, "TRV_SmtpClient::%s: %s - %s", what, text[0] ? text : TRV_Curl().curl_easy_strerror(code),
               m_Url.c_str());
    return SmtpFail(error, TRV_CurlError(code, TRV_ERR_MAIL_SERVER));
}

int TRV_SmtpClient::Connect(const char* server, uint16_t port, const char* account, const char* password,
                            int32_t login, int32_t secureConnect, uint32_t connectMode, uint32_t* error)
{
    // Old settings go first, so a failed attempt leaves the client disconnected and not on the
    // previous server.
    Disconnect();
    if (!IsValidServer(server) || connectMode > TRV_SMTP_SSL) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SmtpClient::Connect: invalid SMTP server - %s", server ? server : "");
        return SmtpFail(error, TRV_ERR_INVALID_PARAM);
    }
    // Mode 2 counts only while secure connection is on. With port 0, mode 2 gives smtps on 465
    // when it is on and plain smtp on 25 when it is off.
    const bool ssl = secureConnect && connectMode == TRV_SMTP_SSL;
    const uint16_t usedPort = port ? port : (ssl ? 465 : 25);
    char url[TRV_MAX_NAME];
    snprintf(url, sizeof(url), "%s://%s:%u", ssl ? "smtps" : "smtp", server, static_cast<unsigned>(usedPort));
    m_Url = url;
    m_Account = account ? account : "";
    m_Password = password ? password : "";
    m_Login = login ? 1 : 0;
    m_SecureConnect = secureConnect ? 1 : 0;
    m_ConnectMode = connectMode;
    if (m_Login && !m_SecureConnect)
        TRV_REPORT(TRV_LEVEL_WARNING,
                   "TRV_SmtpClient::Connect: secure connection is off, the login is sent unencrypted - %s",
                   m_Url.c_str());

    CURL* curl = TRV_Curl().curl_easy_init();
    if (!curl) {
        Disconnect();
        return SmtpFail(error, TRV_ERR_NO_MEMORY);
    }
    // A connection that stops after the greeting, the secure connection
    // and the login: the server has accepted the account.
    int ok = SetupHandle(curl) && TRV_Curl().curl_easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L) == CURLE_OK;
    // Perform sets the error number itself; the other branch covers an option that could not be
    // set, when no connection was tried.
    ok = ok ? Perform(curl, error, "Connect") : SmtpFail(error, TRV_ERR_INVALID);
    TRV_Curl().curl_easy_cleanup(curl);
    if (!ok) {
        Disconnect();
        return 0;
    }
    // Set only after the server has accepted the trial, as SendMessage relies on this flag alone.
    m_Connected = 1;
    return 1;
}

// Splits at ',' and ';' and collects the bare addresses in order, duplicates included. A null or
// empty list gives 0. After a 0 the output may still hold addresses parsed before the invalid one,
// so callers must go by the result.
int TRV_SmtpClient::ParseRecipients(const char* to, std::vector<std::string>* addresses)
{
    addresses->clear();
    std::string entry;
    // The loop has no end condition because the terminator must also close the last entry; the
    // break comes after that entry is handled. In "a@b; c@d" the second address is stored when p
    // reaches the terminator.
    for (const char* p = to ? to : "";; ++p) {
        if (*p && *p != ',' && *p != ';') {
            entry += *p;
            continue;
        }
        // Empty entries are skipped, so a trailing separator or two in a row do no harm.
        if (!Trim(entry).empty()) {
            // A line break or another control character anywhere in an
            // entry makes it invalid, the display name included.
            for (unsigned char c : entry) {
                if (c < 0x20 || c == 0x7f)
                    return 0;
            }
            std::string address = EntryAddress(entry);
            if (!IsValidAddress(address))
                return 0;
            addresses->push_back(address);
        }
        entry.clear();
        if (!*p)
            break;
    }
    return addresses->empty() ? 0 : 1;
}

// Checks everything and reads the attachment before it touches the output, so a failure leaves the
// message as it was. It is public and can be called without SendMessage, hence its own check of
// the recipients.
int TRV_SmtpClient::BuildMessage(const char* from, const std::vector<std::string>& recipients, const char* subject,
                                 const TRV_StringList* body, uint32_t format, const char* attachment,
                                 uint32_t attachmentFormat, const char* date, const char* boundary,
                                 std::string* message, uint32_t* error)
{
    std::vector<std::string> sender;
    if (!ParseRecipients(from, &sender) || sender.size() != 1 || recipients.empty())
        return SmtpFail(error, TRV_ERR_INVALID_PARAM);
    std::string to;
    for (const std::string& address : recipients) {
        if (!IsValidAddress(address))
            return SmtpFail(error, TRV_ERR_INVALID_PARAM);
        to += (to.empty() ? "" : ", ") + address;
    }
    std::string content;
    if (attachment && *attachment) {
        std::ifstream in(attachment, std::ios::binary);
        if (!in)
            return SmtpFail(error, TRV_ERR_NOT_FOUND);
        // The whole file is held in memory, and later its base64 form as well, which is about a
        // third larger.
        content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad())
            return SmtpFail(error, EIO);
    }
    char host[TRV_MAX_NAME] = {};
    // The host name ends up in the Message-ID header, so one with unfit characters is replaced as
    // well as a missing one.
    if (!TRV_GetHostName(host, sizeof(host)) || !IsValidServer(host))
        TRV_StrnCpy(host, "localhost", sizeof(host));

    std::string& m = *message;
    m = "Date: " + TRV_MailHeaderText(date) + "\r\n";
    m += "From: " + sender[0] + "\r\n";
    m += "To: " + to + "\r\n";
    m += "Subject: " + EncodeHeaderWords(TRV_MailHeaderText(subject)) + "\r\n";
    m += "Message-ID: <" + RandomHex(16) + "@" + host + ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    // Carries its own headers and the blank line after them. It can therefore finish the message's
    // headers when there is no attachment, or stand as the first part of a multipart message.
    const std::string bodyPart = std::string("Content-Type: ") +
                                 MimeTypeOf(format == TRV_SMTP_BODY_HTML ? 0 : 1) +
                                 "\r\nContent-Transfer-Encoding: base64\r\n\r\n" + Base64(BodyText(body), true);
    if (!attachment || !*attachment) {
        m += bodyPart;
        return 1;
    }
    // With the boundary X, "--X" opens each part and "--X--" closes the last one. The header below
    // names the bare X, quoted because a boundary may hold characters such as '=' that are not
    // allowed unquoted.
    const std::string separator = std::string("--") + TRV_MailHeaderText(boundary);
    const char* name = TRV_GetFileName(attachment);
    m += "Content-Type: multipart/mixed; boundary=\"" + TRV_MailHeaderText(boundary) + "\"\r\n\r\n";
    m += separator + "\r\n" + bodyPart;
    m += separator + "\r\n";
    m += std::string("Content-Type: ") + MimeTypeOf(attachmentFormat) + "; " + FileNameParameter(name, "name") +
         "\r\n";
    m += "Content-Transfer-Encoding: base64\r\n";
    m += "Content-Disposition: attachment; " + FileNameParameter(name, "filename") + "\r\n\r\n";
    m += Base64(content, true);
    m += separator + "--\r\n";
    return 1;
}

int TRV_SmtpClient::SendMessage(const char* from, const char* to, const char* subject, const TRV_StringList* body,
                                uint32_t format, uint32_t* error, TRV_ProgressObj* progress)
{
    // The attachment format 0 has no effect here, since BuildMessage returns before using it when
    // there is no attachment.
    return SendMessage(from, to, subject, body, format, nullptr, 0, error, progress);
}

int TRV_SmtpClient::SendMessage(const char* from, const char* to, const char* subject, const TRV_StringList* body,
                                uint32_t format, const char* attachment, uint32_t attachmentFormat,
                                uint32_t* error, TRV_ProgressObj* progress)
{
    if (!m_Connected) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SmtpClient::SendMessage: not connected to an SMTP server");
        return SmtpFail(error, TRV_ERR_INVALID);
    }
    std::vector<std::string> recipients;
    std::vector<std::string> sender;
    // The sender goes through the same parser as the recipients, so "Name <address>" works for it
    // too, but it must come to exactly one address.
    if (!ParseRecipients(to, &recipients) || !ParseRecipients(from, &sender) || sender.size() != 1) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SmtpClient::SendMessage: invalid e-mail address - %s",
                   TRV_MailHeaderText(recipients.empty() ? to : from).c_str());
        return SmtpFail(error, TRV_ERR_INVALID_PARAM);
    }
    std::string message;
    // Underscores are not in the standard base64 alphabet, so no encoded line can be mistaken for
    // a separator.
    const std::string boundary = "=_hbk_" + RandomHex(16);
    if (!BuildMessage(from, recipients, subject, body, format, attachment, attachmentFormat, DateHeader().c_str(),
                      boundary.c_str(), &message, error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SmtpClient::SendMessage: cannot read the attachment - %s",
                   attachment ? attachment : "");
        return 0;
    }
    CURL* curl = TRV_Curl().curl_easy_init();
    if (!curl)
        return SmtpFail(error, TRV_ERR_NO_MEMORY);
    struct curl_slist* rcpt = nullptr;
    int ok = 1;
    for (const std::string& address : recipients) {
        // On failure the append gives null and leaves the list as it was. Keeping rcpt until the
        // new head is known lets the cleanup below free what was built.
        struct curl_slist* next = TRV_Curl().curl_slist_append(rcpt, ("<" + address + ">").c_str());
        if (!next) {
            ok = 0;
            break;
        }
        rcpt = next;
    }
    const std::string mailFrom = "<" + sender[0] + ">";
    // curl keeps pointers to this struct and to the recipient list and does not copy them, so both
    // must outlive Perform.
    Upload upload{&message, 0};
    ok = ok && SetupHandle(curl) && TRV_Curl().curl_easy_setopt(curl, CURLOPT_MAIL_FROM, mailFrom.c_str()) == CURLE_OK &&
         TRV_Curl().curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt) == CURLE_OK &&
         TRV_Curl().curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload) == CURLE_OK &&
         TRV_Curl().curl_easy_setopt(curl, CURLOPT_READDATA, &upload) == CURLE_OK &&
         TRV_Curl().curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size())) == CURLE_OK &&
         TRV_Curl().curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L) == CURLE_OK;
    ok = ok ? Perform(curl, error, "SendMessage") : SmtpFail(error, TRV_ERR_NO_MEMORY);
    // Reached on success and failure alike. The list may be freed only now that the transfer is
    // over; freeing a null list is harmless.
    TRV_Curl().curl_slist_free_all(rcpt);
    TRV_Curl().curl_easy_cleanup(curl);
    // Progress is reported once, after the server has taken the message; a failed send leaves it
    // unchanged.
    if (ok && progress)
        progress->SetProgress(100);
    return ok;
}
