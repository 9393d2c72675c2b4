// Test helper: a small SMTP responder on 127.0.0.1 (a port of its own),
// speaking enough of the protocol to capture what a client sends: EHLO,
// AUTH PLAIN (one account), MAIL, RCPT, DATA, RSET, NOOP, QUIT. It serves
// connections one after the other on its own thread until it goes; each
// read waits at most a few seconds, so a test never hangs on it. STARTTLS
// is never offered.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Runs a scripted SMTP dialogue on a background thread and records what the client said, for a
// test thread to read. The constructor binds the socket and starts Serve, which accepts a client,
// hands it to Session and closes it before taking the next. Session pulls lines through ReadLine,
// answers each command and builds up one Mail, which is stored once its DATA ends. The recorded
// mails, commands and connection count are shared between the two threads under m_Lock, and
// m_Changed wakes a waiting test. The destructor stops the thread through a pipe that both Serve
// and ReadLine poll.
class SmtpTestServer {
public:
    struct Mail {
        std::string From;
        std::vector<std::string> To;
        std::string Data;  // the message as sent, dot-stuffing undone
        std::string User;  // the account that logged in, "" without a login
    };

    // account/password: the one login accepted (an empty account: AUTH is
    // not offered).
    explicit SmtpTestServer(std::string account = "", std::string password = "")
        : m_Account(std::move(account)), m_Password(std::move(password))
    {
        m_Listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        // No port was set in the address, so bind lets the kernel pick a free one and getsockname
        // reads back which. If a step fails, m_Port stays 0 and no thread starts.
        if (m_Listen < 0 || bind(m_Listen, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            listen(m_Listen, 4) != 0 || getsockname(m_Listen, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_Port = ntohs(address.sin_port);
        if (pipe(m_Wake) != 0)
            return;
        // Started in the constructor body, when the members declared after m_Thread, such as the
        // mutex, already exist.
        m_Thread = std::thread([this] { Serve(); });
    }
    ~SmtpTestServer()
    {
        if (m_Thread.joinable()) {
            (void)!write(m_Wake[1], "x", 1);
            // The thread still uses the descriptors, so it must have ended before they are closed
            // below.
            m_Thread.join();
        }
        for (int fd : {m_Listen, m_Wake[0], m_Wake[1]}) {
            if (fd >= 0)
                close(fd);
        }
    }
    // The thread holds this object's address and the object owns its descriptors, so neither may
    // be duplicated.
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    uint16_t Port() const { return m_Port; }

    // Waits (up to 10 s) until count messages were received; a copy of them.
    std::vector<Mail> WaitForMails(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        // The predicate is checked before waiting and after each wake-up, so mails that came
        // earlier count too. On a timeout the result holds fewer than count mails, so callers
        // check its size.
        m_Changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_Mails.size() >= count; });
        return m_Mails;
    }
    std::vector<Mail> Mails()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Mails;
    }
    int Connections()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Connections;
    }
    // Every command line received, in order (AUTH data included).
    std::vector<std::string> Commands()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Commands;
    }

private:
    void Serve()
    {
        for (;;) {
            pollfd fds[2] = {{m_Listen, POLLIN, 0}, {m_Wake[0], POLLIN, 0}};
            // The wake byte is never read, so it stays readable: one write first ends a ReadLine
            // in progress and then this loop.
            if (poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN))
                return;
            int client = accept(m_Listen, nullptr, nullptr);
            if (client < 0)
                continue;
            {
                std::lock_guard<std::mutex> lock(m_Lock);
                ++m_Connections;
            }
            Session(client);
            close(client);
        }
    }

    // Gives the next line without its CRLF. Bytes after it stay in buffer, so commands that arrive
    // together in one chunk come out one per call. False means a closed connection, an error, a
    // stop request or five seconds without new data, and ends the session.
    bool ReadLine(int fd, std::string* buffer, std::string* line)
    {
        for (;;) {
            size_t end = buffer->find("\r\n");
            if (end != std::string::npos) {
                *line = buffer->substr(0, end);
                buffer->erase(0, end + 2);
                return true;
            }
            pollfd fds[2] = {{fd, POLLIN, 0}, {m_Wake[0], POLLIN, 0}};
            if (poll(fds, 2, 5000) <= 0 || (fds[1].revents & POLLIN))
                return false;
            char chunk[4096];
            ssize_t n = recv(fd, chunk, sizeof(chunk), 0);
            if (n <= 0)
                return false;
            buffer->append(chunk, static_cast<size_t>(n));
        }
    }

    // MSG_NOSIGNAL keeps a client that has already gone from killing the test process with
    // SIGPIPE.
    static void Send(int fd, const std::string& text) { (void)!send(fd, text.data(), text.size(), MSG_NOSIGNAL); }

    static std::string Upper(std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        return text;
    }

    // Collects six bits per character and emits a byte whenever eight are there. For "TQ==", T
    // (19) and Q (16) give 12 bits, 1232; shifted right by 4 that is 77, "M". Padding and line
    // breaks are not in the alphabet and are skipped, and leftover bits are dropped.
    static std::string DecodeBase64(const std::string& text)
    {
        static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        uint32_t bits = 0;
        int count = 0;
        for (char c : text) {
            size_t value = alphabet.find(c);
            if (value == std::string::npos)
                continue;
            bits = (bits << 6) | static_cast<uint32_t>(value);
            count += 6;
            if (count >= 8) {
                count -= 8;
                out += static_cast<char>((bits >> count) & 0xFF);
            }
        }
        return out;
    }

    // "\0user\0password" of AUTH PLAIN.
    bool CheckPlain(const std::string& encoded, std::string* user)
    {
        std::string plain = DecodeBase64(encoded);
        size_t first = plain.find('\0');
        // Text before the first NUL is ignored. With "\0user\0password", first is 0 and second is
        // 5, so the user is the four characters from position 1.
        size_t second = first == std::string::npos ? first : plain.find('\0', first + 1);
        if (second == std::string::npos)
            return false;
        *user = plain.substr(first + 1, second - first - 1);
        return *user == m_Account && plain.substr(second + 1) == m_Password;
    }

    void Session(int fd)
    {
        std::string buffer;
        std::string line;
        Mail mail;
        Send(fd, "220 localhost ESMTP test responder\r\n");
        while (ReadLine(fd, &buffer, &line)) {
            {
                std::lock_guard<std::mutex> lock(m_Lock);
                m_Commands.push_back(line);
            }
            // Without a space, find gives npos and substr takes the whole line. Only this copy is
            // upper-cased; the recorded line keeps its case.
            const std::string command = Upper(line.substr(0, line.find(' ')));
            if (command == "EHLO") {
                Send(fd, m_Account.empty() ? "250-localhost\r\n250 8BITMIME\r\n"
                                           : "250-localhost\r\n250-AUTH PLAIN\r\n250 8BITMIME\r\n");
            } else if (command == "HELO" || command == "NOOP") {
                Send(fd, "250 OK\r\n");
            } else if (command == "AUTH") {
                // "AUTH PLAIN " is 11 characters long, so the credentials start at index 11. When
                // they are absent, the 334 reply below asks for them on a line of their own.
                std::string rest = line.size() > 10 ? line.substr(11) : "";
                if (Upper(line.substr(0, 10)) != "AUTH PLAIN" || m_Account.empty()) {
                    Send(fd, "504 unsupported\r\n");
                    continue;
                }
                if (rest.empty()) {
                    Send(fd, "334 \r\n");
                    if (!ReadLine(fd, &buffer, &rest))
                        return;
                }
                if (CheckPlain(rest, &mail.User))
                    Send(fd, "235 accepted\r\n");
                else
                    Send(fd, "535 authentication failed\r\n");
            } else if (command == "MAIL") {
                mail.From = Address(line);
                Send(fd, "250 OK\r\n");
            } else if (command == "RCPT") {
                mail.To.push_back(Address(line));
                Send(fd, "250 OK\r\n");
            } else if (command == "DATA") {
                Send(fd, "354 go ahead\r\n");
                std::string data;
                for (;;) {
                    if (!ReadLine(fd, &buffer, &line))
                        return;
                    if (line == ".")
                        break;
                    // A client doubles a leading dot so that no text line looks like the closing
                    // ".": "..x" is stored as ".x".
                    data += (line.rfind("..", 0) == 0 ? line.substr(1) : line) + "\r\n";
                }
                mail.Data = data;
                Send(fd, "250 queued\r\n");
                {
                    std::lock_guard<std::mutex> lock(m_Lock);
                    // The 250 reply has already gone out here, so a test whose client has returned
                    // uses WaitForMails rather than Mails.
                    m_Mails.push_back(mail);
                }
                m_Changed.notify_all();
                // Starts afresh, so that the next message on this connection does not inherit
                // these recipients.
                mail = Mail{};
            } else if (command == "RSET") {
                mail = Mail{};
                Send(fd, "250 OK\r\n");
            } else if (command == "QUIT") {
                Send(fd, "221 bye\r\n");
                return;
            } else {
                Send(fd, "502 not implemented\r\n");
            }
        }
    }

    // For "MAIL FROM:<bob@x>" the brackets are at 10 and 16, which gives the five characters
    // "bob@x". An empty "<>" gives "", as do missing brackets.
    static std::string Address(const std::string& line)
    {
        size_t open = line.find('<');
        size_t close = line.find('>', open == std::string::npos ? 0 : open);
        if (open == std::string::npos || close == std::string::npos)
            return "";
        return line.substr(open + 1, close - open - 1);
    }

    std::string m_Account;
    std::string m_Password;
    int m_Listen = -1;
    int m_Wake[2] = {-1, -1};
    uint16_t m_Port = 0;
    std::thread m_Thread;
    // Guards m_Mails, m_Commands and m_Connections; the account, password, port and descriptors
    // are set before the thread starts and need no lock.
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::vector<Mail> m_Mails;
    std::vector<std::string> m_Commands;
    int m_Connections = 0;

public:
    // Helpers for checking a captured message.
    static std::string Base64Decode(const std::string& text) { return DecodeBase64(text); }
    // The value of the first header of that name ("" when there is none),
    // continuation lines joined.
    static std::string Header(const std::string& data, const std::string& name)
    {
        // The header lines (up to the first empty line), continuations joined.
        std::vector<std::string> headers;
        size_t at = 0;
        for (;;) {
            size_t end = data.find("\r\n", at);
            // An empty line (end equals at) closes the header block, so body text is never
            // searched; it also means that line[0] below exists.
            if (end == std::string::npos || end == at)
                break;
            std::string line = data.substr(at, end - at);
            if ((line[0] == ' ' || line[0] == '\t') && !headers.empty())
                headers.back() += line.substr(1);
            else
                headers.push_back(line);
            at = end + 2;
        }
        const std::string prefix = name + ": ";
        for (const std::string& header : headers) {
            // Matches at the start of the line only and by exact case, so "To" does not find
            // "Reply-To: ".
            if (header.rfind(prefix, 0) == 0)
                return header.substr(prefix.size());
        }
        return "";
    }
};
