// TRV_SecureTransfer: one worker's connection to the destination server of
// a secure copy or secure sync. The connection is always the remote
// interface's TLS channel with the server's certificate checked (against
// HARBROOK_TLS_CA_FILE or the pinned HARBROOK_TLS_FINGERPRINT, else the
// server certificate kept beside the user's configuration); the login
// proves the password without sending it; "EnableFileTransfers" then asks
// the server for its transfer grant, which it gives only to a user whose
// permission allows it and only for the directory trees it serves. The
// file operations go through the connection's transport.
//
// One thread uses an object at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/TRV_HbkEngineKit.h"
#include "net/TRV_NetSettings.h"

class TRV_ConfigObj;
class TRV_HarbrookInterface;
class TRV_HbkConfigUser;
class TRV_NetTransport;

// The delays of the secure engines' performance modes: full, medium and
// low speed.
constexpr TRV_HbkPerformanceMode TRV_SECURE_PERFORMANCE_MODES[] = {{0, 0}, {5, 1}, {50, 20}};

// The status text of a secure copy or sync while it runs.
constexpr const char* TRV_SECURE_STATUS_RUNNING = "Operation In Progress, Please Wait ...";

// What a connection needs to know of its destination.
struct tagTRV_SECURE_DEST {
    std::string Host;
    uint16_t Port = 8094;
    std::string User;
    std::string Password;
};

class TRV_SecureTransfer {
public:
    TRV_SecureTransfer();
    ~TRV_SecureTransfer();
    TRV_SecureTransfer(const TRV_SecureTransfer&) = delete;
    TRV_SecureTransfer& operator=(const TRV_SecureTransfer&) = delete;

    // Connects, logs in and enables file transfers. 1, or 0 with the error
    // (the transport's, 100169 the login call failed, 100157 the login was
    // refused, 100168 transfers disabled) and the messages reported under
    // the class name given ("TRV_SsyncManager").
    int Connect(const char* className, const tagTRV_SECURE_DEST& dest, TRV_HbkConfigUser* userConfig,
                uint32_t* error);
    void Disconnect();
    int IsConnected() const;
    TRV_NetTransport* GetTransport();

    // The TLS settings of a client of this system's servers: the CA file or
    // pinned fingerprint of the environment, else the server certificate
    // beside the user's configuration (a server of this user's on this
    // computer), else the one the installed service publishes in the product
    // configuration directory (/etc/harbrook/server.crt).
    static TRV_NetSettings ClientSettings(const TRV_HbkConfigUser* userConfig);

    // The rows every secure copy and sync run's results begin with: "Date",
    // "Time", "Total Files", "Total Space", "<done> Files", "<done> Space"
    // (done: "Copied", "Sync") and "Process Time" (ms). The results are
    // cleared first.
    static void AddRunResults(TRV_ConfigObj* results, const char* done, uint32_t totalFiles, uint64_t totalSpace,
                              uint32_t doneFiles, uint64_t doneSpace, uint64_t processTime);

    // Creates the remote directory and the parents it lacks. 1 when it
    // exists afterwards (*created 1 when this call made it), 0 with the
    // error.
    int CreateRemoteDirectory(const std::string& path, int* created, uint32_t* error);

private:
    std::unique_ptr<TRV_HarbrookInterface> m_Interface;
};
