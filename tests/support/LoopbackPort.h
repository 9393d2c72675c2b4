// Test helper: a loopback TCP port nothing is bound to at the moment, for a
// server a test starts. It is taken below the system's ephemeral range: the
// kernel hands out ports of that range to every outgoing connection (and to
// bind with port 0), so under a parallel test run a port found free there
// could be the local end of another process's client socket by the time the
// test's server binds it ("Address already in use"). Below the range only
// another test's pick can meet it; picks are random over some twenty
// thousand ports, checked by binding, and claimed for a while across
// processes (ClaimLoopbackPort): a port picked by one test and not yet
// bound by its server is not handed to another test meanwhile. The
// Python tests, benchmarks and scripts pick the same way
// (loopback_port.py).
#pragma once

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <random>
#include <string>

// Claims port for this process for some minutes: 1 when no other pick
// claimed it within them (or the claims cannot be kept here: a test then
// picks as if alone). The claim is a file named after the port in a
// directory every test process shares; one older than the claim's life
// is taken over.
inline bool ClaimLoopbackPort(uint16_t port)
{
    constexpr time_t kClaimSeconds = 300;
    static const char* const kClaims = "/tmp/hbk-test-ports";
    if (mkdir(kClaims, 0777) == 0)
        chmod(kClaims, 01777);
    else if (errno != EEXIST)
        return true;
    const std::string path = std::string(kClaims) + "/" + std::to_string(port);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            return true;
        }
        if (errno != EEXIST)
            return true;
        struct stat claim {};
        if (lstat(path.c_str(), &claim) != 0)
            continue;  // given up meanwhile
        if (time(nullptr) - claim.st_mtime < kClaimSeconds)
            return false;
        unlink(path.c_str());
    }
    return false;
}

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
        const bool free =
            bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && ClaimLoopbackPort(port);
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
