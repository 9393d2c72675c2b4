/*
 * Polls the server on a detached thread that shares one State with the GUI-side object. Poll
 * records a request under the lock and wakes Run, which copies the request, makes the network
 * calls unlocked and emits Polled with the result. The destructor clears Owner, sets Stop,
 * interrupts the transport and waits a short while. If the thread takes longer, its own shared_ptr
 * keeps State alive until it ends.
 */
#include "shell/TRV_ServerPoller.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_PasswordField.h"
#include "net/TRV_NetTransport.h"
#include "remote/TRV_HarbrookInterface.h"
#include "text/TRV_String.h"

namespace {

// Messages of the server log a poll reads at most.
constexpr uint32_t kLogMessages = 1000;
// Milliseconds the poller's end waits for its thread; a thread still in a
// connect then ends by itself within the connect's time-out.
constexpr int kStopWait = 500;

}  // namespace

TRV_ServerPollResult::~TRV_ServerPollResult() = default;

struct TRV_ServerPoller::State {
    explicit State(const TRV_NetSettings& settings) : Remote(settings) {}
    // Runs when the last holder lets go, which is the thread if it outlasts the poller.
    ~State() { TRV_WipeSecret(Password, sizeof(Password)); }

    // Guards Owner and the request flags and values. The login fields need no lock: they are
    // written before the thread starts and only read afterwards.
    std::mutex Lock;
    std::condition_variable Wake;
    // Null once the poller ended: no result is handed over after that.
    TRV_ServerPoller* Owner = nullptr;
    // Atomic because Run tests it between network calls without holding the lock.
    std::atomic<bool> Stop{false};
    // Requested covers the time until the thread picks the poll up, Polling the time from then to
    // its result. Run switches from one to the other in one hold of the lock, so IsPolling sees no
    // gap.
    bool Requested = false;
    bool Polling = false;
    bool Finished = false;
    int ReadConfig = 0;
    int ReadLog = 0;
    uint32_t LastMessageId = 0;
    // The thread's alone, but for Interrupt.
    TRV_HarbrookInterface Remote;
    bool Connected = false;
    char Host[260] = "";
    uint16_t Port = 0;
    char User[260] = "";
    char Password[260] = "";
};

TRV_ServerPoller::TRV_ServerPoller(QObject* parent, const TRV_NetSettings& settings, const char* host,
                                   uint16_t port, const char* user, const char* password)
    : QObject(parent), m_State(std::make_shared<State>(settings))
{
    // A queued signal can carry only a registered type; the static makes the registration happen
    // once.
    static const int registered = qRegisterMetaType<std::shared_ptr<TRV_ServerPollResult>>();
    (void)registered;
    m_State->Owner = this;
    m_State->Remote.SetReplyTimeout(kReplyTimeout);
    TRV_StrnCpy(m_State->Host, host ? host : "", sizeof(m_State->Host));
    m_State->Port = port;
    TRV_StrnCpy(m_State->User, user ? user : "", sizeof(m_State->User));
    TRV_StrnCpy(m_State->Password, password ? password : "", sizeof(m_State->Password));
    // Must stay the last step: the thread reads the login and Remote's settings without the lock.
    std::thread(Run, m_State).detach();
}

TRV_ServerPoller::~TRV_ServerPoller()
{
    // The order matters: with Owner cleared under the lock, no Polled can be emitted from a
    // half-destroyed object. wait_for gives the lock up while it waits, which lets the thread take
    // it and set Finished.
    std::unique_lock<std::mutex> lock(m_State->Lock);
    m_State->Owner = nullptr;
    m_State->Stop = true;
    m_State->Wake.notify_all();
    m_State->Remote.GetNetTransport()->Interrupt();
    m_State->Wake.wait_for(lock, std::chrono::milliseconds(kStopWait), [this] { return m_State->Finished; });
}

int TRV_ServerPoller::Poll(int readConfig, int readLog, uint32_t lastMessageId)
{
    std::lock_guard<std::mutex> guard(m_State->Lock);
    if (m_State->Requested || m_State->Polling)
        return 0;
    m_State->Requested = true;
    m_State->ReadConfig = readConfig;
    m_State->ReadLog = readLog;
    m_State->LastMessageId = lastMessageId;
    m_State->Wake.notify_all();
    return 1;
}

int TRV_ServerPoller::IsPolling() const
{
    std::lock_guard<std::mutex> guard(m_State->Lock);
    return m_State->Requested || m_State->Polling;
}

void TRV_ServerPoller::Run(std::shared_ptr<State> state)
{
    std::unique_lock<std::mutex> lock(state->Lock);
    while (true) {
        // The predicate also catches a request or stop made before the thread got here, whose
        // notification nobody heard.
        state->Wake.wait(lock, [&] { return state->Stop || state->Requested; });
        if (state->Stop)
            break;
        state->Requested = false;
        state->Polling = true;
        const int readConfig = state->ReadConfig;
        const int readLog = state->ReadLog;
        const uint32_t lastMessageId = state->LastMessageId;
        lock.unlock();

        auto result = std::make_shared<TRV_ServerPollResult>();
        TRV_HarbrookInterface& remote = state->Remote;
        // Login returning with a status other than 1 is a refusal; a failed Connect or Login
        // leaves Refused at 0, so the receiver can tell the two apart.
        if (!state->Connected && !state->Stop) {
            uint32_t error = 0, status = 0, userId = 0, permissions = 0;
            if (remote.Connect(state->Host, state->Port, kConnectTimeout, &error)) {
                if (remote.Login(state->User, state->Password, &status, &userId, &permissions)) {
                    state->Connected = status == 1;
                    result->Refused = status != 1;
                }
            }
            if (!state->Connected)
                remote.GetNetTransport()->Disconnect();
        }
        TRV_ConfigObj *server = nullptr, *commands = nullptr, *monitors = nullptr;
        if (state->Connected && !state->Stop) {
            result->Ok = remote.GetServerStatusEx(&server, &commands, &monitors);
            // The result takes over whatever objects the call set, also when it returned 0, so
            // none leaks.
            result->Server.reset(server);
            result->Commands.reset(commands);
            result->Monitors.reset(monitors);
        }
        if (result->Ok && readConfig && !state->Stop) {
            TRV_ConfigObj* config = nullptr;
            remote.TRV_HarbrookClient::GetProductConfig(&config);
            result->ProductConfig.reset(config);
        }
        if (result->Ok && readLog && !state->Stop) {
            TRV_ConfigObj* log = nullptr;
            remote.TRV_HarbrookClient::GetDebugLog(lastMessageId, kLogMessages, &result->LogSessionId, &log);
            result->DebugLog.reset(log);
        }
        // A failed call leaves the connection in an unknown state: the next
        // poll connects again.
        if (!result->Ok && state->Connected) {
            remote.GetNetTransport()->Disconnect();
            state->Connected = false;
        }

        // Held across the emit, so the destructor cannot clear Owner between the test and the
        // signal. A slot must be reached by a queued connection: run directly, it would block on
        // this lock as soon as it called Poll. Polling is already 0 by then, so the receiver may
        // ask for the next poll.
        lock.lock();
        state->Polling = false;
        if (state->Owner && !state->Stop)
            emit state->Owner->Polled(result);
    }
    state->Finished = true;
    state->Wake.notify_all();
}
