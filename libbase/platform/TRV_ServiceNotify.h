// TRV_ServiceNotify: the readiness messages of a program started as a
// systemd service of Type=notify ("READY=1", "STOPPING=1", "STATUS=..."),
// sent as one datagram to the socket named in $NOTIFY_SOCKET (a path, or
// an abstract name written with a leading '@'). Nothing is sent without the
// variable, so a program started by hand behaves as before. Static members
// only; thread-safe (each call opens and closes its own socket).
#pragma once

#include <cstdint>

class TRV_ServiceNotify {
public:
    // 1 when the manager's socket is named in the environment.
    static int IsEnabled();
    // Sends the state lines ("READY=1", "STATUS=Running" ...). 1 when the
    // message was sent; 0 without $NOTIFY_SOCKET (error 0) or with the
    // error number when the socket name is not usable or the send failed.
    static int Notify(const char* state, uint32_t* error);
};
