/*
 * Checks TRV_ServiceNotify against a local Unix datagram socket that plays the service manager.
 * NotifyListener binds the socket and points NOTIFY_SOCKET at it while it lives; a test then calls
 * Notify and reads the datagram back with Receive. The variable belongs to the whole process, so
 * each test leaves it unset.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/TRV_ServiceNotify.h"
#include "support/TempDir.h"

namespace {

// A datagram socket standing in for the service manager's; the name is a
// path or "@abstract".
class NotifyListener {
public:
    explicit NotifyListener(const std::string& name)
    {
        m_Fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        struct sockaddr_un address;
        memset(&address, 0, sizeof(address));
        address.sun_family = AF_UNIX;
        memcpy(address.sun_path, name.data(), name.size());
        // Linux marks an abstract name by a leading zero byte. The length below covers just the
        // name, because further zero bytes would count as part of it.
        if (name[0] == '@')
            address.sun_path[0] = '\0';
        socklen_t length = static_cast<socklen_t>(offsetof(struct sockaddr_un, sun_path) + name.size());
        m_Bound = bind(m_Fd, reinterpret_cast<struct sockaddr*>(&address), length) == 0;
        setenv("NOTIFY_SOCKET", name.c_str(), 1);
    }
    ~NotifyListener()
    {
        unsetenv("NOTIFY_SOCKET");
        close(m_Fd);
    }
    bool Bound() const { return m_Bound; }
    std::string Receive()
    {
        char buffer[512];
        // Does not block: an empty queue gives an empty string, so a lost message fails the
        // comparison and does not hang the test.
        ssize_t n = recv(m_Fd, buffer, sizeof(buffer), MSG_DONTWAIT);
        return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
    }

private:
    int m_Fd = -1;
    bool m_Bound = false;
};

TEST(ServiceNotify, SendsTheStateToAPathSocket)
{
    TempDir dir;
    NotifyListener listener(dir / "notify");
    ASSERT_TRUE(listener.Bound());
    uint32_t error = 1;
    EXPECT_EQ(TRV_ServiceNotify::IsEnabled(), 1);
    EXPECT_EQ(TRV_ServiceNotify::Notify("READY=1\nSTATUS=Running", &error), 1);
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(listener.Receive(), "READY=1\nSTATUS=Running");
}

TEST(ServiceNotify, SendsTheStateToAnAbstractSocket)
{
    // The process id keeps test programs that run at the same time from claiming one name.
    NotifyListener listener("@hbk-notify-test-" + std::to_string(getpid()));
    ASSERT_TRUE(listener.Bound());
    uint32_t error = 1;
    EXPECT_EQ(TRV_ServiceNotify::Notify("STOPPING=1", &error), 1);
    EXPECT_EQ(listener.Receive(), "STOPPING=1");
}

TEST(ServiceNotify, WithoutAManagerNothingIsSent)
{
    unsetenv("NOTIFY_SOCKET");
    // Starts at 1 to show that Notify sets it to 0: a missing manager is no error.
    uint32_t error = 1;
    EXPECT_EQ(TRV_ServiceNotify::IsEnabled(), 0);
    EXPECT_EQ(TRV_ServiceNotify::Notify("READY=1", &error), 0);
    EXPECT_EQ(error, 0u);
}

TEST(ServiceNotify, AnUnusableSocketNameOrAGoneManagerIsAnError)
{
    TempDir dir;
    struct {
        // The names are neither absolute nor abstract, longer than sun_path can hold, and a path
        // where no socket is bound.
        std::string Name;
    } cases[] = {{"relative/name"}, {"/" + std::string(200, 'x')}, {dir / "nobody-listens"}};
    for (const auto& c : cases) {
        setenv("NOTIFY_SOCKET", c.Name.c_str(), 1);
        uint32_t error = 0;
        EXPECT_EQ(TRV_ServiceNotify::Notify("READY=1", &error), 0) << c.Name;
        EXPECT_NE(error, 0u) << c.Name;
    }
    unsetenv("NOTIFY_SOCKET");
}

}  // namespace
