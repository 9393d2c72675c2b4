// Test helper: a plain HTTP/1.1 client on a loopback port (one request per
// connection, "Connection: close"), enough to send GETs and form POSTs with
// chosen headers and cookies and to read the status, headers and body back.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace http_test {

struct Reply {
    int Status = 0;
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;

    std::string Header(const std::string& name) const
    {
        for (const auto& [key, value] : Headers)
            if (strcasecmp(key.c_str(), name.c_str()) == 0)
                return value;
        return std::string();
    }
};

inline std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields)
{
    std::string out;
    static const char kHex[] = "0123456789ABCDEF";
    for (const auto& [name, value] : fields) {
        if (!out.empty())
            out += '&';
        for (const std::string* part : {&name, &value}) {
            for (unsigned char c : *part) {
                if (isalnum(c) || c == '-' || c == '_' || c == '.')
                    out += static_cast<char>(c);
                else {
                    out += '%';
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                }
            }
            if (part == &name)
                out += '=';
        }
    }
    return out;
}

// A connection to the loopback port from the loopback source address
// given (null: the system's choice, 127.0.0.1; the whole of 127.0.0.0/8
// reaches the loopback interface); -1 when it cannot connect. A segment
// size or a receive buffer (not 0) is set before it connects.
inline int Connect(uint16_t port, const char* source = nullptr, int segment = 0, int receiveBuffer = 0)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    if ((segment && setsockopt(fd, IPPROTO_TCP, TCP_MAXSEG, &segment, sizeof(segment)) != 0) ||
        (receiveBuffer && setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer)) != 0)) {
        close(fd);
        return -1;
    }
    struct sockaddr_in local = {};
    local.sin_family = AF_INET;
    struct sockaddr_in remote = {};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(port);
    remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool bound = !source || (inet_pton(AF_INET, source, &local.sin_addr) == 1 &&
                                   bind(fd, reinterpret_cast<struct sockaddr*>(&local), sizeof(local)) == 0);
    if (!bound || connect(fd, reinterpret_cast<struct sockaddr*>(&remote), sizeof(remote)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Sends the whole text; false when the connection takes no more.
inline bool SendAll(int fd, const std::string& text)
{
    size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// A connection (as Connect) that has sent the text and stays open; -1 when
// it cannot connect or send.
inline int Open(uint16_t port, const std::string& text, const char* source = nullptr)
{
    const int fd = Connect(port, source);
    if (fd >= 0 && !SendAll(fd, text)) {
        close(fd);
        return -1;
    }
    return fd;
}

// A connection (as Open) that advertises a small segment size (88 bytes)
// and a small receive buffer, as a client that wants its replies to fill
// the server's send buffer with little data; -1 when it cannot connect.
inline int OpenSlowReader(uint16_t port, const std::string& text, const char* source)
{
    const int fd = Connect(port, source, 88, 4096);
    if (fd >= 0 && !SendAll(fd, text)) {
        close(fd);
        return -1;
    }
    return fd;
}

// What the peer sends on the connection until the text appears in it (an
// empty text: until the peer closes it), at most timeoutMs in all;
// *closed (when given) tells whether the peer closed the connection.
inline std::string ReadUntil(int fd, const std::string& text, int timeoutMs, bool* closed = nullptr)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string received;
    char buffer[8192];
    if (closed)
        *closed = false;
    while (text.empty() || received.find(text) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        struct pollfd waiting = {fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&waiting, 1, static_cast<int>(left.count())) <= 0)
            break;
        const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0) {
            if (closed)
                *closed = true;
            break;
        }
        received.append(buffer, static_cast<size_t>(n));
    }
    return received;
}

// All the peer sends until it closes the connection (at most timeoutMs).
inline std::string ReadToClose(int fd, int timeoutMs)
{
    return ReadUntil(fd, std::string(), timeoutMs);
}

// True when the peer closes the connection within the time (what it sent
// before is read and dropped).
inline bool ClosedWithin(int fd, int timeoutMs)
{
    bool closed = false;
    ReadUntil(fd, std::string(), timeoutMs, &closed);
    return closed;
}

// Sends the request and reads the whole reply (within timeoutMs: long enough
// for a sanitizer build on a loaded two-core machine). From the loopback
// source address given (null: the system's choice, 127.0.0.1); a "Host"
// among the headers takes the place of "127.0.0.1:port".
inline Reply Request(uint16_t port, const std::string& method, const std::string& target,
                     const std::vector<std::pair<std::string, std::string>>& headers = {},
                     const std::string& body = std::string(), int timeoutMs = 30000, const char* source = nullptr)
{
    Reply reply;
    bool hosted = false;
    for (const auto& header : headers)
        hosted = hosted || strcasecmp(header.first.c_str(), "Host") == 0;
    std::string request = method + " " + target + " HTTP/1.1\r\n";
    if (!hosted)
        request += "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
    request += "Connection: close\r\n";
    for (const auto& [name, value] : headers)
        request += name + ": " + value + "\r\n";
    if (method == "POST") {
        bool typed = false;
        for (const auto& header : headers)
            typed = typed || strcasecmp(header.first.c_str(), "Content-Type") == 0;
        if (!typed)
            request += "Content-Type: application/x-www-form-urlencoded\r\n";
        request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    }
    request += "\r\n" + body;
    const int fd = Connect(port, source);
    if (fd < 0)
        return reply;
    SendAll(fd, request);
    const std::string raw = ReadToClose(fd, timeoutMs);
    close(fd);
    const size_t end = raw.find("\r\n\r\n");
    if (end == std::string::npos)
        return reply;
    const std::string head = raw.substr(0, end);
    reply.Body = raw.substr(end + 4);
    size_t line = head.find("\r\n");
    const std::string status = head.substr(0, line);
    if (status.size() > 12)
        reply.Status = atoi(status.c_str() + 9);
    while (line != std::string::npos) {
        const size_t next = head.find("\r\n", line + 2);
        const std::string text = head.substr(line + 2, next == std::string::npos ? std::string::npos : next - line - 2);
        const size_t colon = text.find(':');
        if (colon != std::string::npos) {
            size_t start = colon + 1;
            while (start < text.size() && text[start] == ' ')
                ++start;
            reply.Headers.emplace_back(text.substr(0, colon), text.substr(start));
        }
        line = next;
    }
    // Chunked bodies (the server sends files and pages with a length, but
    // keep the reader honest).
    if (reply.Header("Transfer-Encoding") == "chunked") {
        std::string decoded;
        size_t at = 0;
        while (at < reply.Body.size()) {
            const size_t eol = reply.Body.find("\r\n", at);
            if (eol == std::string::npos)
                break;
            const size_t size = strtoul(reply.Body.substr(at, eol - at).c_str(), nullptr, 16);
            if (size == 0)
                break;
            decoded += reply.Body.substr(eol + 2, size);
            at = eol + 2 + size + 2;
        }
        reply.Body = decoded;
    }
    return reply;
}

// The value of the hidden "token" field of a page; "" when there is none.
inline std::string FormToken(const std::string& page)
{
    const std::string marker = "name='token' value='";
    const size_t at = page.find(marker);
    if (at == std::string::npos)
        return std::string();
    const size_t end = page.find('\'', at + marker.size());
    return page.substr(at + marker.size(), end - at - marker.size());
}

}  // namespace http_test
