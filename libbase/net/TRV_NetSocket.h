// One TCP connection of the remote interface, plain or inside TLS (1.2 or
// later): connect with a time-out, the TLS handshake with the client's check
// of the server (CA file with host name, or pinned certificate fingerprint),
// whole writes, and reads of one length-prefixed frame bounded in size and
// time. Owned by one transport or server agent; one thread reads and writes,
// another may only call Shutdown to wake it. Closing happens in the
// destructor.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "net/TRV_NetSettings.h"

class TRV_ReportThrottle;
struct ssl_ctx_st;
struct ssl_st;

// Outcomes of ReadFrame.
constexpr int TRV_NET_READ_OK = 1;
constexpr int TRV_NET_READ_CLOSED = 0;     // the peer closed between frames
constexpr int TRV_NET_READ_TIMEOUT = -1;   // nothing complete within the time
constexpr int TRV_NET_READ_TOO_LARGE = -2; // the length prefix exceeds the limit
constexpr int TRV_NET_READ_BROKEN = -3;    // closed inside a frame, or a read error

// Milliseconds a connection's handshake and greeting may take at least,
// whatever shorter connect time-out a caller gives.
constexpr uint32_t TRV_NET_HANDSHAKE_MIN_TIMEOUT = 5000;

class TRV_NetSocket {
public:
    ~TRV_NetSocket();
    TRV_NetSocket(const TRV_NetSocket&) = delete;
    TRV_NetSocket& operator=(const TRV_NetSocket&) = delete;

    // A TLS context for the server (key and certificate of the settings) or
    // for a client (its check of the server); null with an error report.
    static std::shared_ptr<ssl_ctx_st> MakeServerContext(const TRV_NetSettings& settings, uint32_t* error);
    static std::shared_ptr<ssl_ctx_st> MakeClientContext(const TRV_NetSettings& settings, uint32_t* error);

    // Connects to host:port within the time; with a context, completes the
    // TLS handshake and checks the server, within the time too but never
    // less than TRV_NET_HANDSHAKE_MIN_TIMEOUT from the connection (a time-out
    // meant for reaching the host does not fail a handshake that a busy
    // server answers in a few hundred milliseconds). Null with an error
    // number.
    static std::unique_ptr<TRV_NetSocket> Connect(const char* host, uint16_t port, uint32_t timeout,
                                                  std::shared_ptr<ssl_ctx_st> context,
                                                  const TRV_NetSettings& settings, uint32_t* error);
    // Wraps an accepted descriptor (owned from then on); with a context, the
    // handshake runs in Handshake.
    TRV_NetSocket(int fd, std::shared_ptr<ssl_ctx_st> context);
    // The server's side of the TLS handshake (nothing without TLS); 0 when it
    // fails or takes longer than the time. A failure is written with the
    // client's address, through the throttle of GetHandshakeReports: once an
    // address a minute, at most ten lines a minute, the rest summed up.
    int Handshake(uint32_t timeout);
    static TRV_ReportThrottle& GetHandshakeReports();

    int WriteAll(const void* data, size_t size);
    // Reads one frame's payload (without its prefix) into *payload.
    int ReadFrame(std::string* payload, uint32_t maxSize, uint32_t timeout);

    // Wakes a reader blocked on this socket (any thread).
    void Shutdown();
    // Called on the reading thread every 50 ms while a read waits for data;
    // a hook that answers 0 ends the read as broken. Empty: none.
    void SetWaitHook(std::function<int()> hook) { m_WaitHook = std::move(hook); }
    int GetFd() const { return m_Fd; }
    // 1 when the peer presented a certificate that verified.
    int IsPeerVerified() const;
    // "TLSv1.3" and the like, or "" without TLS.
    std::string GetProtocolVersion() const;

private:
    TRV_NetSocket() = default;
    // 1 data is ready, 0 time-out, -1 error.
    int WaitReadable(uint32_t timeout);
    // Reads exactly size bytes; 1, 0 clean end before the first byte,
    // -1 time-out, -3 broken.
    int ReadExact(void* data, size_t size, uint32_t timeout, int allowCleanEnd);

    int m_Fd = -1;
    std::shared_ptr<ssl_ctx_st> m_Context;
    ssl_st* m_Ssl = nullptr;
    std::function<int()> m_WaitHook;
};
