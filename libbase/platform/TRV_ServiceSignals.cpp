/*
 * Turns asynchronous signals into flags that a normal loop collects. OnSignal sets a flag and then
 * writes to the self-pipe; Wait sleeps on the pipe's read end, and Take empties the pipe and hands
 * out one flag. Since a request is a flag, two SIGHUPs before a Take give one restart.
 */
#include "platform/TRV_ServiceSignals.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace {

std::atomic<int> g_Stop{0};
std::atomic<int> g_Restart{0};
std::atomic<int> g_Pause{0};
std::atomic<int> g_Continue{0};
// Self-pipe: the handler writes a byte so that Wait wakes at once.
int g_Pipe[2] = {-1, -1};
bool g_Installed = false;

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGUSR2};

void OnSignal(int signal)
{
    // The handler may interrupt code that is about to read errno, and write can change it.
    const int saved = errno;
    switch (signal) {
    case SIGTERM:
    case SIGINT:
        g_Stop.store(1);
        break;
    case SIGHUP:
        g_Restart.store(1);
        break;
    case SIGUSR1:
        g_Pause.store(1);
        break;
    case SIGUSR2:
        g_Continue.store(1);
        break;
    default:
        break;
    }
    if (g_Pipe[1] >= 0) {
        const char byte = 1;
        ssize_t ignored = write(g_Pipe[1], &byte, 1);
        (void)ignored;
    }
    errno = saved;
}

void Drain()
{
    char buffer[64];
    while (g_Pipe[0] >= 0 && read(g_Pipe[0], buffer, sizeof(buffer)) > 0) {
    }
}

}  // namespace

int TRV_ServiceSignals::Install()
{
    if (g_Installed)
        return 1;
    // Non-blocking at both ends: a full pipe cannot stall the handler, and Drain ends when the
    // pipe is empty. A byte lost to a full pipe does no harm, as the pipe is readable already.
    if (pipe2(g_Pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_Pipe[0] = g_Pipe[1] = -1;
        return 0;
    }
    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals) {
        if (sigaction(signal, &action, nullptr) != 0)
            return 0;
    }
    g_Installed = true;
    return 1;
}

int TRV_ServiceSignals::Remove()
{
    if (!g_Installed)
        return 1;
    for (int signal : kSignals)
        ::signal(signal, SIG_DFL);
    g_Installed = false;
    return 1;
}

uint32_t TRV_ServiceSignals::Take()
{
    // Drained before the flags are read: a signal that lands in between leaves its byte, so a
    // later poll still wakes.
    Drain();
    if (g_Stop.exchange(0))
        return TRV_SERVICE_SIGNAL_STOP;
    if (g_Pause.exchange(0))
        return TRV_SERVICE_SIGNAL_PAUSE;
    if (g_Continue.exchange(0))
        return TRV_SERVICE_SIGNAL_CONTINUE;
    if (g_Restart.exchange(0))
        return TRV_SERVICE_SIGNAL_RESTART;
    return TRV_SERVICE_SIGNAL_NONE;
}

int TRV_ServiceSignals::IsPending()
{
    return g_Stop.load() || g_Pause.load() || g_Continue.load() || g_Restart.load() ? 1 : 0;
}

int TRV_ServiceSignals::Wait(uint32_t milliseconds)
{
    // Requests left over from an earlier Take have no byte in the pipe any more, so the flags are
    // looked at before sleeping.
    if (IsPending())
        return 1;
    if (g_Pipe[0] < 0)
        return 0;
    struct pollfd fd = {g_Pipe[0], POLLIN, 0};
    int ready;
    do {
        ready = poll(&fd, 1, static_cast<int>(milliseconds));
    } while (ready < 0 && errno == EINTR && !IsPending());
    return IsPending();
}
