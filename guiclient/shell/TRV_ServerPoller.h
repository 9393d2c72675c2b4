// The main window's status poll on a connection and thread of its own: a
// poll the window asks for (one at a time) reads the server's status, its
// commands' and monitors' status, when asked the product configuration and
// the server log after a message id, and hands them to the window by the
// queued signal Polled. A server that stops answering holds this thread for
// the poll's reply time-out, never the window. The login is the one the
// window connected with, kept in memory for the session and wiped when the
// poller ends; a lost connection is made again at the next poll. Created,
// asked and destroyed on the GUI thread; destroying it wakes a waiting call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <QObject>

#include "net/TRV_NetSettings.h"

class TRV_ConfigObj;

// One poll's outcome; the objects are the receiver's to keep.
struct TRV_ServerPollResult {
    // 1 when the status was read; 0 when the server could not be reached,
    // refused the login or stopped answering (Refused: the login).
    int Ok = 0;
    int Refused = 0;
    std::unique_ptr<TRV_ConfigObj> Server;
    std::unique_ptr<TRV_ConfigObj> Commands;
    std::unique_ptr<TRV_ConfigObj> Monitors;
    // Read when the poll asked for it and the read worked; null otherwise.
    std::unique_ptr<TRV_ConfigObj> ProductConfig;
    std::unique_ptr<TRV_ConfigObj> DebugLog;
    uint32_t LogSessionId = 0;
    ~TRV_ServerPollResult();
};

class TRV_ServerPoller : public QObject {
    Q_OBJECT

public:
    // Milliseconds a poll waits for each reply, and a connect for the server.
    static constexpr uint32_t kReplyTimeout = 3000;
    static constexpr uint32_t kConnectTimeout = 3000;

    TRV_ServerPoller(QObject* parent, const TRV_NetSettings& settings, const char* host, uint16_t port,
                     const char* user, const char* password);
    ~TRV_ServerPoller() override;
    TRV_ServerPoller(const TRV_ServerPoller&) = delete;
    TRV_ServerPoller& operator=(const TRV_ServerPoller&) = delete;

    // Starts a poll unless one runs; the product configuration and the
    // server log after the message id too when asked. 1 when it started.
    int Poll(int readConfig, int readLog, uint32_t lastMessageId);
    // 1 while a poll runs.
    int IsPolling() const;

signals:
    void Polled(std::shared_ptr<TRV_ServerPollResult> result);

private:
    struct State;
    static void Run(std::shared_ptr<State> state);

    std::shared_ptr<State> m_State;
};
