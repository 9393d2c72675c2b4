// Test helper: a loopback TCP port nothing is bound to at the moment, for a
// server a test starts. It is taken below the system's ephemeral range: the
// kernel hands out ports of that range to every outgoing connection (and to
// bind with port 0), so under a parallel test run a port found free there
// could be the local end of another process's client socket by the time the
// test's server binds it ("Address already in use"). Below the range only
// another test's pick can meet it; picks are random over some twenty
// thousand ports, and checked by binding.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>

// A free port bound as FreeLoopbackPort finds it; with reuse set, the socket
// stays bound while held (see HeldLoopbackPort). 0 when none was found.
inline uint16_t BindFreeLoopbackPort(bool reuse, int* held)
{
    constexpr unsigned kLowest = 10000;
    static const unsigned kEphemeral = [] {
        unsigned low = 32768;
        std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
        if (!(range >> low) || low < kLowest + 1000)
            low = 32768;
        return low;
    }();
    static std::mutex lock;
    static std::mt19937 pick{std::random_device{}()};
    std::uniform_int_distribution<unsigned> ports(kLowest, kEphemeral - 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        uint16_t port = 0;
        {
            std::lock_guard<std::mutex> guard(lock);
            port = static_cast<uint16_t>(ports(pick));
        }
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return 0;
        const int one = 1;
        if (reuse)
            setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
        sockaddr_in address;
        memset(&address, 0, sizeof(address));
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        const bool free = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        if (free && held) {
            *held = fd;
            return port;
        }
        close(fd);
        if (free)
            return port;
    }
    return 0;
}

inline uint16_t FreeLoopbackPort()
{
    return BindFreeLoopbackPort(false, nullptr);
}

// A free port kept from other tests until released: a socket stays bound to
// it (not listening, address reuse set), so another test's pick finds it taken
// and a connection to it is refused, as to a server that is down; a server
// that sets address reuse binds and listens on it all the same. For a server
// started a while after its port is written into another's settings.
class HeldLoopbackPort {
public:
    HeldLoopbackPort() : m_Port(BindFreeLoopbackPort(true, &m_Fd)) {}
    ~HeldLoopbackPort() { Release(); }
    HeldLoopbackPort(const HeldLoopbackPort&) = delete;
    HeldLoopbackPort& operator=(const HeldLoopbackPort&) = delete;

    uint16_t Port() const { return m_Port; }
    void Release()
    {
        if (m_Fd >= 0)
            close(m_Fd);
        m_Fd = -1;
    }

private:
    int m_Fd = -1;
    uint16_t m_Port = 0;
};

// A socket listening on a loopback port the kernel picks, and that port in
// *port; -1 when it cannot listen. For a test's own fake peer that only
// clients of the same test reach (it closes on exec: a program the test
// starts does not hold it).
inline int ListenOnLoopback(int backlog, uint16_t* port)
{
    const int listening = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listening < 0)
        return -1;
    sockaddr_in address;
    memset(&address, 0, sizeof(address));
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(listening, backlog) != 0 ||
        getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(listening);
        return -1;
    }
    *port = ntohs(address.sin_port);
    return listening;
}
