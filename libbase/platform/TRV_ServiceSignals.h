// TRV_ServiceSignals: the signals through which a service manager controls
// a daemon, kept as requests that the daemon's own loop takes: SIGTERM and
// SIGINT ask it to stop, SIGHUP to restart, SIGUSR1 to pause and SIGUSR2 to
// continue. The handlers only count (async-signal-safe); Wait lets a thread
// sleep until a request arrives or the time runs out. Static members only,
// one set per process: Install from the main thread before other threads
// start; Take and Wait from any thread.
#pragma once

#include <cstdint>

// Request kinds.
constexpr uint32_t TRV_SERVICE_SIGNAL_NONE = 0;
constexpr uint32_t TRV_SERVICE_SIGNAL_STOP = 1;
constexpr uint32_t TRV_SERVICE_SIGNAL_RESTART = 2;
constexpr uint32_t TRV_SERVICE_SIGNAL_PAUSE = 3;
constexpr uint32_t TRV_SERVICE_SIGNAL_CONTINUE = 4;

class TRV_ServiceSignals {
public:
    // Installs the handlers (once). 1, or 0 when a handler cannot be set.
    static int Install();
    // Puts the default actions back. 1.
    static int Remove();
    // The oldest pending request in the order stop, pause, continue,
    // restart (stop wins over everything), which is then taken; NONE when
    // nothing is pending.
    static uint32_t Take();
    // 1 when a request is pending (not taken).
    static int IsPending();
    // Waits up to the time for a request; 1 when one is pending, 0 when the
    // time ran out.
    static int Wait(uint32_t milliseconds);
};
