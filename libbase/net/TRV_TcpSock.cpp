/*
 * Wraps one TCP socket with a time limit on connecting, a wait for incoming data, and blocking
 * reads and writes. Connect resolves the host and tries its addresses in turn, and the first that
 * answers becomes the descriptor the other methods share. They fail with ENOTCONN while there is
 * none. Errors are returned as 0 with an errno-style number.
 */
#include "net/TRV_TcpSock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"

namespace {

int FailTcp(uint32_t* error, int code)
{
    if (error)
        *error = static_cast<uint32_t>(code);
    return 0;
}

// Connects one address without blocking longer than the time.
int ConnectTcpAddress(const addrinfo* address, uint32_t timeout, int* fd)
{
    // Non-blocking, so that connect returns at once with EINPROGRESS and poll can limit the wait.
    // SOCK_CLOEXEC keeps the descriptor out of programs started by exec.
    int s = socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, address->ai_protocol);
    if (s < 0)
        return errno;
    int rc = connect(s, address->ai_addr, address->ai_addrlen);
    int code = 0;
    if (rc != 0 && errno == EINPROGRESS) {
        pollfd p{s, POLLOUT, 0};
        int ready;
        do {
            ready = poll(&p, 1, static_cast<int>(timeout));
        } while (ready < 0 && errno == EINTR);
        if (ready == 0) {
            code = ETIMEDOUT;
        } else if (ready < 0) {
            code = errno;
        } else {
            // poll also reports a refused connection as ready. SO_ERROR tells the outcome, with 0
            // for an established connection.
            socklen_t length = sizeof(code);
            if (getsockopt(s, SOL_SOCKET, SO_ERROR, &code, &length) != 0)
                code = errno;
        }
    } else if (rc != 0) {
        code = errno;
    }
    if (code != 0) {
        close(s);
        return code;
    }
    // Back to blocking mode, which Receive and Send rely on: they treat EAGAIN as a failure.
    int flags = fcntl(s, F_GETFL);
    fcntl(s, F_SETFL, flags & ~O_NONBLOCK);
    *fd = s;
    return 0;
}

}  // namespace

TRV_TcpSock::~TRV_TcpSock()
{
    Close();
}

void TRV_TcpSock::Close()
{
    if (m_Fd >= 0)
        close(m_Fd);
    // Marks the socket as closed, so a second Close, as from the destructor, does nothing.
    m_Fd = -1;
}

int TRV_TcpSock::Connect(const char* host, uint16_t port, uint32_t timeout, uint32_t* error)
{
    Close();
    if (!host || !*host)
        return FailTcp(error, EINVAL);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // Enough for the largest port, 65535, and the terminator.
    char service[8];
    snprintf(service, sizeof(service), "%u", static_cast<unsigned>(port));
    addrinfo* list = nullptr;
    int rc = getaddrinfo(host, service, &hints, &list);
    if (rc != 0)
        return FailTcp(error, static_cast<int>(TRV_TranslateResolverError(rc, errno)));
    int code = EHOSTUNREACH;
    // The timeout, in milliseconds, applies to each address: three silent ones at 5000 can take 15
    // seconds. If all fail, the error of the last one is reported.
    for (addrinfo* a = list; a; a = a->ai_next) {
        int fd = -1;
        code = ConnectTcpAddress(a, timeout, &fd);
        if (code == 0) {
            m_Fd = fd;
            break;
        }
    }
    freeaddrinfo(list);
    return m_Fd >= 0 ? 1 : FailTcp(error, code);
}

int TRV_TcpSock::SetOption(uint32_t code, int value, uint32_t* error)
{
    if (m_Fd < 0)
        return FailTcp(error, ENOTCONN);
    if (code != TRV_TCP_OPTION_NODELAY)
        return FailTcp(error, EINVAL);
    if (setsockopt(m_Fd, IPPROTO_TCP, TCP_NODELAY, &value, sizeof(value)) != 0)
        return FailTcp(error, errno);
    return 1;
}

int TRV_TcpSock::WaitReadable(uint32_t timeout, uint32_t* error)
{
    if (m_Fd < 0)
        return FailTcp(error, ENOTCONN);
    pollfd p{m_Fd, POLLIN, 0};
    int ready;
    do {
        ready = poll(&p, 1, static_cast<int>(timeout));
    } while (ready < 0 && errno == EINTR);
    if (ready < 0)
        return FailTcp(error, errno);
    // A result of 1 means that Receive will not block, not that data has arrived: poll also wakes
    // when the peer closes.
    if (ready == 0)
        return FailTcp(error, ETIMEDOUT);
    return 1;
}

int TRV_TcpSock::Receive(void* buffer, uint32_t capacity, uint32_t* received, uint32_t* error)
{
    if (received)
        *received = 0;
    if (m_Fd < 0)
        return FailTcp(error, ENOTCONN);
    // A read of zero bytes would return 0 and look like a closed connection.
    if (capacity == 0)
        return FailTcp(error, EINVAL);
    ssize_t n;
    do {
        n = recv(m_Fd, buffer, capacity, 0);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        return FailTcp(error, errno);
    // The peer's orderly close is reported as an error too, so success means at least one byte,
    // though maybe fewer than the capacity.
    if (n == 0)
        return FailTcp(error, ECONNRESET);
    if (received)
        *received = static_cast<uint32_t>(n);
    return 1;
}

// Sends the whole buffer or fails. After a failure the sent count stays 0, even if part of the
// data went out.
int TRV_TcpSock::Send(const void* buffer, uint32_t length, uint32_t* sent, uint32_t* error)
{
    if (sent)
        *sent = 0;
    if (m_Fd < 0)
        return FailTcp(error, ENOTCONN);
    const char* at = static_cast<const char*>(buffer);
    uint32_t done = 0;
    while (done < length) {
        // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error instead of a
        // SIGPIPE that could end the process.
        ssize_t n = send(m_Fd, at + done, length - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return FailTcp(error, n < 0 ? errno : ECONNRESET);
        done += static_cast<uint32_t>(n);
    }
    if (sent)
        *sent = done;
    return 1;
}

// The caller owns the returned object, which is not connected yet. The argument is ignored, and
// null means that memory ran out.
TRV_TcpSock* TRV_CreateTcpSock(int /*kind*/)
{
    TRV_TcpSock* sock = new (std::nothrow) TRV_TcpSock();
    if (!sock)
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TCP socket");
    return sock;
}
