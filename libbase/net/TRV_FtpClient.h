// TRV_FtpClient: the FTP client of the platform layer (over libcurl), used to
// publish product packages and the update list. It speaks FTPS only
// (explicit TLS on the control and data connections, CURLUSESSL_ALL), with
// the server's certificate and name verified against the system's CA store
// or a CA file set here. The login is kept for the connection and never
// logged.
//
// A file is uploaded under a temporary name (".<name>.part") and renamed to
// its name only when complete, so that readers of the site never see half a
// file. Remote names are plain names (no '/', no ".."); directories are
// paths, absolute or relative to the login directory.
//
// One thread uses a client at a time; the progress record of PutFile may be
// read by others while it runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "core/TRV_Object.h"

class TRV_ConfigObj;
class TRV_Event;

// What a running upload has done; written by the uploading thread, read by
// any.
struct tagTRV_FTP_PROGRESS {
    std::atomic<uint64_t> Bytes{0};
    std::atomic<uint64_t> TotalBytes{0};
    std::atomic<uint32_t> Percent{0};
    // KB per second since the transfer began.
    std::atomic<double> Rate{0};
};

// The FTP reply code of a file that is not there.
constexpr uint32_t TRV_FTP_NO_SUCH_FILE = 550;

class TRV_FtpClient : public TRV_Object {
public:
    TRV_FtpClient();
    ~TRV_FtpClient() override;
    TRV_FtpClient(const TRV_FtpClient&) = delete;
    TRV_FtpClient& operator=(const TRV_FtpClient&) = delete;

    // Logs in at host ("name" or "name:port", port 21 by default); the
    // login directory becomes the current one. 0 with an error number.
    int Connect(const char* host, const char* user, const char* password, uint32_t* error);
    void Disconnect();
    int IsConnected() const { return m_Connected; }

    // Changes the current directory (which must exist).
    int SetRemoteDir(const char* directory, uint32_t* error);
    int GetCurrentDir(char* buffer, uint32_t capacity, uint32_t* error) const;

    // Uploads the local file as remoteName in the current directory,
    // replacing a file of that name. progress may be null.
    int PutFile(const char* localFile, const char* remoteName, tagTRV_FTP_PROGRESS* progress, uint32_t* error);
    // Uploads the object as a configuration file sealed with key (null:
    // the installation key), or downloads and reads one. A file that is not
    // there gives 550 (TRV_FTP_NO_SUCH_FILE).
    int PutConfig(const char* remoteName, const char* key, const TRV_ConfigObj* object, uint32_t* error);
    int GetConfig(const char* remoteName, const char* key, TRV_ConfigObj* object, uint32_t* error);

    // Milliseconds to wait for a connection and for each reply (10000).
    uint32_t GetReplyTimeout() const { return m_ReplyTimeout; }
    void SetReplyTimeout(uint32_t milliseconds) { m_ReplyTimeout = milliseconds; }
    // PEM file of the CA certificates that verify servers; empty: the
    // system's store.
    void SetCaFile(const char* path) { m_CaFile = path ? path : ""; }
    // An event (not owned) whose setting stops a running transfer.
    void SetStopEvent(TRV_Event* event) { m_StopEvent = event; }
    // Bytes per upload block (0: libcurl's default).
    void SetBlockSize(uint32_t bytes) { m_BlockSize = bytes; }
    // Active mode (the server connects back) instead of passive mode.
    void SetActiveMode(int active) { m_ActiveMode = active ? 1 : 0; }
    // The last reply code of the server and a one-line text of the last
    // step ("Uploading", "Renaming", the failure).
    uint32_t GetLastReplyCode() const { return m_LastReplyCode; }
    std::string GetStatusText() const;

private:
    // One request on the connection: the common options, the caller's own
    // (setup gets the curl handle), the transfer. 0 with an error number.
    int Perform(const std::string& url, const char* step, uint32_t* error, const std::function<bool(void*)>& setup);
    void SetStatusText(const std::string& text);
    std::string UrlOf(const std::string& directory, const char* name) const;

    void* m_Curl = nullptr;
    int m_Connected = 0;
    std::string m_Host;
    std::string m_User;
    std::string m_Password;
    std::string m_Directory;
    std::string m_CaFile;
    TRV_Event* m_StopEvent = nullptr;
    uint32_t m_ReplyTimeout = 10000;
    uint32_t m_BlockSize = 0;
    int m_ActiveMode = 0;
    uint32_t m_LastReplyCode = 0;
    mutable std::mutex m_StatusLock;
    std::string m_StatusText;
};
