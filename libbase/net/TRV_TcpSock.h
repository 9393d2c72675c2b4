// TRV_TcpSock: one plain TCP connection with the calls of a request/reply
// client: connect with a time-out, set an option, wait until data can be
// read, receive what has arrived, send a whole buffer. Each call returns 1,
// or 0 with the error number (errno, also for a time-out or an end
// of the connection: ETIMEDOUT, ECONNRESET). One thread uses a socket at a time; closing happens in
// the destructor.
#pragma once

#include <cstdint>

// Option codes of SetOption.
constexpr uint32_t TRV_TCP_OPTION_NODELAY = 3;  // send small writes at once (TCP_NODELAY)

class TRV_TcpSock {
public:
    TRV_TcpSock() = default;
    ~TRV_TcpSock();
    TRV_TcpSock(const TRV_TcpSock&) = delete;
    TRV_TcpSock& operator=(const TRV_TcpSock&) = delete;

    // Connects to a host name or address and port within the time (ms);
    // closes any connection held before.
    int Connect(const char* host, uint16_t port, uint32_t timeout, uint32_t* error);
    int SetOption(uint32_t code, int value, uint32_t* error);
    // 1 when data (or the end of the connection) can be read within the
    // time (ms); 0 with ETIMEDOUT, or the error number.
    int WaitReadable(uint32_t timeout, uint32_t* error);
    // Receives at most capacity bytes (at least one); the connection's end
    // fails with ECONNRESET.
    int Receive(void* buffer, uint32_t capacity, uint32_t* received, uint32_t* error);
    // Sends all length bytes.
    int Send(const void* buffer, uint32_t length, uint32_t* sent, uint32_t* error);
    void Close();
    int IsConnected() const { return m_Fd >= 0 ? 1 : 0; }

private:
    int m_Fd = -1;
};

// A new unconnected socket; null (reported "Cannot create TCP socket") when
// there is no memory. The argument is kept for the callers' form; any value
// gives a plain socket.
TRV_TcpSock* TRV_CreateTcpSock(int kind);
