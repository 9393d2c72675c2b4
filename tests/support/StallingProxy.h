// Test helper: a TCP proxy on a loopback port in front of a server on
// another loopback port, whose replies can be made to stop half-way, as a
// half-open connection (a laptop suspended, a NAT that dropped its state)
// leaves them. Stall: from then on each connection passes half of the next
// piece the server sends (at least one byte) and holds the rest, and the
// connections made after it too; Resume closes the held connections and
// forwards again. One thread, polled every 20 ms; everything ends with the
// object.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "LoopbackPort.h"

class StallingProxy {
public:
    explicit StallingProxy(uint16_t target) : m_Target(target)
    {
        for (int attempt = 0; attempt < 20 && m_Listen < 0; ++attempt) {
            Port = FreeLoopbackPort();
            m_Listen = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address = Loopback(Port);
            if (bind(m_Listen, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
                listen(m_Listen, 16) != 0) {
                close(m_Listen);
                m_Listen = -1;
            }
        }
        m_Thread = std::thread([this] { Run(); });
    }
    ~StallingProxy()
    {
        m_Stop = true;
        m_Thread.join();
        for (Pair& pair : m_Pairs)
            pair.Close();
        if (m_Listen >= 0)
            close(m_Listen);
    }
    StallingProxy(const StallingProxy&) = delete;
    StallingProxy& operator=(const StallingProxy&) = delete;

    void Stall() { m_Stalled = true; }
    void Resume()
    {
        m_Resume = true;
        m_Stalled = false;
    }
    // Connections accepted so far; pieces the server sent that were passed
    // whole.
    int Connections() const { return m_Connections; }
    int Forwarded() const { return m_Forwarded; }
    // Milliseconds since the first reply was cut (0: none yet).
    int64_t HeldFor() const
    {
        const int64_t since = m_HeldSince;
        return since ? Now() - since : 0;
    }

    uint16_t Port = 0;

private:
    struct Pair {
        int Client = -1;
        int Server = -1;
        bool Held = false;
        void Close()
        {
            if (Client >= 0)
                close(Client);
            if (Server >= 0)
                close(Server);
            Client = Server = -1;
        }
    };

    static sockaddr_in Loopback(uint16_t port)
    {
        sockaddr_in address;
        memset(&address, 0, sizeof(address));
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        return address;
    }
    static int64_t Now()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    static bool SendAll(int fd, const char* data, size_t size)
    {
        while (size > 0) {
            const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            data += sent;
            size -= static_cast<size_t>(sent);
        }
        return true;
    }

    void Accept()
    {
        Pair pair;
        pair.Client = accept(m_Listen, nullptr, nullptr);
        if (pair.Client < 0)
            return;
        pair.Server = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(m_Target);
        if (connect(pair.Server, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            pair.Close();
            return;
        }
        ++m_Connections;
        m_Pairs.push_back(pair);
    }

    void Run()
    {
        char buffer[65536];
        while (!m_Stop) {
            if (m_Resume.exchange(false)) {
                for (Pair& pair : m_Pairs) {
                    if (pair.Held)
                        pair.Close();
                }
            }
            std::vector<pollfd> fds{{m_Listen, POLLIN, 0}};
            for (const Pair& pair : m_Pairs) {
                fds.push_back({pair.Client, static_cast<short>(pair.Client >= 0 ? POLLIN : 0), 0});
                fds.push_back({pair.Server, static_cast<short>(pair.Server >= 0 && !pair.Held ? POLLIN : 0), 0});
            }
            if (poll(fds.data(), fds.size(), 20) <= 0)
                continue;
            const size_t count = m_Pairs.size();
            for (size_t i = 0; i < count; ++i) {
                Pair& pair = m_Pairs[i];
                if (pair.Client >= 0 && fds[1 + 2 * i].revents) {
                    const ssize_t got = recv(pair.Client, buffer, sizeof(buffer), 0);
                    if (got <= 0 || !SendAll(pair.Server, buffer, static_cast<size_t>(got)))
                        pair.Close();
                }
                if (pair.Server >= 0 && !pair.Held && fds[2 + 2 * i].revents) {
                    const ssize_t got = recv(pair.Server, buffer, sizeof(buffer), 0);
                    size_t passed = got > 0 ? static_cast<size_t>(got) : 0;
                    if (got > 0 && m_Stalled) {
                        passed = (passed + 1) / 2;
                        pair.Held = true;
                        int64_t none = 0;
                        m_HeldSince.compare_exchange_strong(none, Now());
                    } else if (got > 0) {
                        ++m_Forwarded;
                    }
                    if (got <= 0 || !SendAll(pair.Client, buffer, passed))
                        pair.Close();
                }
            }
            if (fds[0].revents & POLLIN)
                Accept();
        }
    }

    uint16_t m_Target;
    int m_Listen = -1;
    std::vector<Pair> m_Pairs;
    std::thread m_Thread;
    std::atomic<bool> m_Stop{false};
    std::atomic<bool> m_Stalled{false};
    std::atomic<bool> m_Resume{false};
    std::atomic<int> m_Connections{0};
    std::atomic<int> m_Forwarded{0};
    std::atomic<int64_t> m_HeldSince{0};
};
