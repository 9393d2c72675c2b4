// The client end of the remote interface's connection: connects (TLS by
// default, the server checked as the settings say), reads the server's
// greeting (login mode, times, login nonce), sends requests and waits for
// their replies, and runs the transport's file operations on the server's
// report files. Every request carries a new sequence number and a reply is
// taken only when it carries the same one, so a late reply to an earlier
// request that timed out is dropped, never read as the answer to the next.
// Owned by one client; one thread uses it at a time. Destroying it closes
// the connection.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/TRV_Object.h"
#include "net/TRV_NetSettings.h"

class TRV_ConfigObj;
class TRV_Event;
class TRV_NetMessage;
class TRV_NetSocket;
class TRV_NetWaitWatcher;
struct ssl_ctx_st;

// One entry of a listing of a directory in a tree granted for transfers.
struct tagTRV_NET_DIR_ENTRY {
    std::string Name;
    uint32_t Type = 0;  // 0 file, 1 directory, 2 symbolic link, 3 other
    uint64_t Size = 0;
    uint64_t ModificationTime = 0;  // 100 ns since 1601
};

// Progress of a file transfer: bytes done, bytes in all, the caller's data.
using TRV_NetProgressCallback = void (*)(uint64_t done, uint64_t total, void* data);

class TRV_NetTransport : public TRV_Object {
public:
    // With the process's transport settings (TRV_NetSettings::GetDefaults).
    TRV_NetTransport();
    explicit TRV_NetTransport(const TRV_NetSettings& settings);
    // A copy has the settings but no connection.
    TRV_NetTransport(const TRV_NetTransport& other);
    TRV_NetTransport& operator=(const TRV_NetTransport& other);
    ~TRV_NetTransport() override;

    int Connect(const char* host, uint16_t port, uint32_t timeout, uint32_t* error);
    int Connected() const;
    void Disconnect();
    // Wakes the thread waiting on this connection's reply (callable from any
    // thread): its call ends as on a broken connection. Nothing between
    // connections.
    void Interrupt();

    // The watcher of the waits for this connection's replies (null: none);
    // the greeting of a connect is waited for without it. While a reply is
    // awaited, a new request, a connect or a disconnect on the same
    // connection (from the watcher's own event handling) sends nothing:
    // requests and connects fail with EBUSY, a disconnect abandons the call
    // and takes effect when it returned.
    void SetWaitWatcher(TRV_NetWaitWatcher* watcher) { m_Watcher = watcher; }
    TRV_NetWaitWatcher* GetWaitWatcher() const { return m_Watcher; }
    // 1 while a call waits for its reply under the watcher.
    int IsWaiting() const { return m_Waiting ? 1 : 0; }

    // control: 0. Sends the message as a new request.
    int SendMessageA(uint32_t control, TRV_NetMessage* message, uint32_t* error);
    // Gives the message the name and body of the reply to the last request;
    // 0 on time-out, a broken connection or a malformed reply.
    int WaitForMessage(uint32_t timeout, TRV_NetMessage* message, uint32_t* error);

    // Copies a report file of the server (a path the server handed to this
    // connection) to a local file, through a temporary file renamed over the
    // destination when complete. block: bytes per data frame (16384);
    // option: 0 or 6 (kept for callers). Stop, progress and data may be null.
    int DownloadFile(const char* source, const char* destination, uint32_t block, uint32_t option,
                     uint32_t* error, TRV_Event* stopEvent, TRV_NetProgressCallback progress, void* data);
    // Sends a local file to a server path handed to this connection; the
    // server keeps it only when complete and valid.
    int UploadFile(const char* source, const char* destination, uint32_t block, uint32_t option,
                   uint32_t* error, TRV_Event* stopEvent, TRV_NetProgressCallback progress, void* data);
    // The same into a tree granted for transfers, where the file keeps the
    // source's modification time and permission bits, and an existing file
    // is dealt with by the overwrite mode: 0 replaced, 1 kept (error
    // 100128), 2 the new file under another name ("name_copy(N).ext"), 3
    // replaced only when older (else 100128).
    int UploadFileEx(const char* source, const char* destination, uint32_t block, uint32_t overwrite,
                     uint32_t* error, TRV_Event* stopEvent, TRV_NetProgressCallback progress, void* data);
    int CreateDirectoryA(const char* path, uint32_t* error);
    int DeleteDirectory(const char* path, uint32_t* error);
    // A whole tree of a granted directory; bytes: the sizes of its files.
    int DeleteDirectory(const char* path, uint64_t* bytes, uint32_t* error);
    int DeleteFileA(const char* path, uint32_t* error);
    // 1 exists, 0 not (or refused).
    int IsDirectoryExists(const char* path, uint32_t* error);
    // The entry names of a server directory as "Name" fields of a new object.
    int ParseDirectory(const char* path, TRV_ConfigObj** entries, uint32_t* error);
    // The entries of a directory in a granted tree with their kinds, sizes
    // and times. A name that is not a plain name ("", ".", "..", one with
    // "/" or "\") fails the whole listing (TRV_ERR_INVALID): nothing the
    // server names may lead a caller's path out of its tree.
    int ListDirectory(const char* path, std::vector<tagTRV_NET_DIR_ENTRY>* entries, uint32_t* error);

    uint32_t GetServerLoginMode() const { return m_LoginMode; }
    uint64_t GetServerStartTime() const { return m_ServerStartTime; }
    uint64_t GetServerConnectTime() const { return m_ServerConnectTime; }
    uint64_t GetClientStartTime() const { return m_ClientStartTime; }
    uint64_t GetClientConnectTime() const { return m_ClientConnectTime; }
    const std::string& GetServerVersion() const { return m_ServerVersion; }
    const std::string& GetLoginNonce() const { return m_Nonce; }
    // The number the server gave this connection in its greeting (random).
    uint32_t GetConnectionId() const { return m_ConnectionId; }
    // Why the server refused the last Connect, or closed the connection
    // before its login, as it said so ("" when it did not, or when it let
    // the client in).
    const std::string& GetRefusal() const { return m_Refusal; }
    // "TLSv1.3" and the like; "" without TLS or a connection.
    std::string GetProtocolVersion() const;
    const TRV_NetSettings& GetSettings() const { return m_Settings; }

private:
    // The reason a refusing reply gives (its "Message"), reported as an error.
    static void ReportRefusal(const TRV_NetMessage& reply);
    int SimpleFileOperation(const char* name, const char* path, TRV_NetMessage* reply, uint32_t* error);
    int SendFileOp(TRV_NetMessage* request, uint32_t* error);
    int WaitForFrame(uint32_t kind, uint32_t timeout, TRV_NetMessage* message, uint32_t* error);
    // One frame read, under the watcher when there is one.
    int ReadWatched(uint32_t kind, std::string* payload, uint32_t timeout);

    TRV_NetSettings m_Settings;
    TRV_NetWaitWatcher* m_Watcher = nullptr;
    bool m_Waiting = false;
    bool m_Abandoned = false;
    std::shared_ptr<ssl_ctx_st> m_Context;
    std::unique_ptr<TRV_NetSocket> m_Socket;
    // Held while m_Socket changes and by Interrupt (the owner's thread reads
    // m_Socket without it).
    std::mutex m_SocketLock;
    uint32_t m_Sequence = 0;
    uint32_t m_LoginMode = 0;
    uint32_t m_ConnectionId = 0;
    uint64_t m_ServerStartTime = 0;
    uint64_t m_ServerConnectTime = 0;
    uint64_t m_ClientStartTime = 0;
    uint64_t m_ClientConnectTime = 0;
    std::string m_ServerVersion;
    std::string m_Nonce;
    std::string m_Refusal;
};
