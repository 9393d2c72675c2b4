// One client connection of a command server, served on its own thread: the
// TLS handshake, the greeting (protocol version, login mode, the server's
// times and a random login nonce), then one reply per request in order, each
// carrying its request's sequence number. A frame that is too large, cut
// short or malformed is reported and ends this connection only. The
// connection also carries the transport's file operations, allowed only after
// a login, only on names the server handed to this connection and only inside
// the reports directory, or inside the directory trees granted to it for
// server-to-server transfers. Made and destroyed by its TRV_VirtualCmdServer; the
// login state and handed names are set by the server's handlers on this
// connection's thread and read from it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "net/TRV_NetSocket.h"
#include "threads/TRV_ThreadObj.h"

class TRV_NetMessage;
class TRV_VirtualCmdServer;

class TRV_NetServerAgent : public TRV_ThreadObj {
public:
    TRV_NetServerAgent(TRV_VirtualCmdServer* server, std::unique_ptr<TRV_NetSocket> socket, uint32_t id);
    ~TRV_NetServerAgent() override;

    uint32_t GetId() const { return m_Id; }
    uint64_t GetServerConnectTime() const { return m_ConnectTime; }
    // The client's address as text ("127.0.0.1", "::1"); set by the server
    // before the connection's thread starts.
    const std::string& GetPeerAddress() const { return m_PeerAddress; }
    void SetPeerAddress(const std::string& address) { m_PeerAddress = address; }
    // 1 when the connection runs over TLS.
    int IsEncrypted() const;
    // The random text announced to this connection in the greeting; a
    // login proof is bound to it.
    const std::string& GetLoginNonce() const { return m_Nonce; }

    // Set by the login handler once the server accepted a user.
    void SetLoggedIn(uint32_t loggedIn, uint32_t permissions);
    uint32_t IsLoggedIn() const;
    // 1 when a client logged in from this connection's address before.
    int IsFromProvenAddress() const;
    // 1 when the client proved itself by a certificate the server's client
    // CA signed (mutual TLS).
    int IsCertificateVerified() const { return m_Socket ? m_Socket->IsPeerVerified() : 0; }
    uint32_t GetPermissions() const;
    // A report path the server gave to this connection: the only paths its
    // file operations may touch. A name given for reading (a stored report)
    // is downloaded and tested only; one given for writing (a temporary
    // upload name) may also be uploaded to, created and deleted. A name
    // given both ways stays writable.
    void AddTransferName(const char* path, int writable);
    // 1 when the name was given, for writing when writable is 1.
    int IsTransferName(const char* path, int writable) const;
    // Takes back a name given before (and its upload receiver).
    void ForgetTransferName(const char* path);
    // Takes a whole upload to a handed name in place of the file of that
    // name: called with the path of the received temporary file (below the
    // reports directory) on this connection's thread; 1 when it took the
    // contents. The temporary file is removed afterwards and the named file
    // is never written by the transport; a refusal fails the upload.
    using UploadReceiver = std::function<int(const char* temporaryPath)>;
    // An upload to the (handed) name goes to the receiver; an empty one
    // ends that, leaving the name as it was handed. Only uploads reach it:
    // the name is not made writable otherwise.
    void SetUploadReceiver(const char* path, UploadReceiver receiver);
    // A directory tree (canonical path) whose files this connection may
    // list, send, receive and delete: granted by the server to a user whose
    // permission allows server-to-server transfers. Never anything outside
    // it, no link followed on the way.
    void AddTransferRoot(const char* root);
    uint32_t GetTransferRootCount() const;

    uint32_t ThreadFunc() override;
    // Wakes the thread out of a blocked read so that it ends (any thread).
    void StopConnection();
    int IsFinished() const { return m_Finished.load(); }
    // A connection the server refuses: its thread only tells the client why
    // (a greeting named "ERR" with the reason as "Message", after the TLS
    // handshake) and ends. Set before the thread starts.
    void SetRefusal(const std::string& reason) { m_Refusal = reason; }
    int IsRefusal() const { return m_Refusal.empty() ? 0 : 1; }
    // Closes a connection that has not logged in to make room for a newer
    // one (any thread); it no longer counts as waiting for its login. A
    // client that has its greeting is told why, in a frame like the
    // greeting of a refused connection; one still in its TLS handshake is
    // closed.
    void Drop();
    int IsDropped() const { return m_Dropped.load(); }
    // 1 while the connection holds a slot of those waiting for their login.
    int IsWaitingForLogin() const;
    // 1 when the connection keeps no pace with its login: no request of it
    // is being answered, and the client has sent nothing (its handshake, a
    // request) for the milliseconds since the connection began or since
    // its last answer. *idleMs (may be null) says for how long.
    int IsStalled(uint64_t nowMs, uint64_t afterMs, uint64_t* idleMs) const;
    // Set by the server's handler while it makes the client's login wait
    // (the brake of earlier failures): that wait is the server's, not a
    // request being answered, so the connection keeps no pace meanwhile
    // (counted from the wait's start) and may be closed for a newer one.
    void SetHeldBack(int held);

private:
    int SendFrame(const std::string& frame);
    int HandleFileOperation(uint32_t sequence, const TRV_NetMessage& request);
    int Download(uint32_t sequence, const TRV_NetMessage& request, TRV_NetMessage* reply, uint32_t* error);
    int Upload(uint32_t sequence, const TRV_NetMessage& request, TRV_NetMessage* reply, uint32_t* error);
    int OtherFileOperation(const TRV_NetMessage& request, TRV_NetMessage* reply, uint32_t* error);
    // The path below the reports directory of a handed name, or 0 with an
    // error (no login, not handed, outside the directory). A write needs a
    // name handed for writing, unless received is 1 (an upload its
    // receiver takes: any handed name).
    // For a granted tree: *baseFd is the tree's root, opened for the caller
    // (who closes it), and *granted is 1.
    int CheckTransferPath(const char* path, uint32_t permission, std::string* relative, int* baseFd, int* granted,
                          uint32_t* error, int received = 0) const;
    // The granted tree that holds the path, "" for none.
    std::string FindTransferRoot(const std::string& path) const;
    // The receiver of uploads to the name, empty for none.
    UploadReceiver FindUploadReceiver(const std::string& path) const;

    TRV_VirtualCmdServer* m_Server;
    std::unique_ptr<TRV_NetSocket> m_Socket;
    const uint32_t m_Id;
    uint64_t m_ConnectTime = 0;
    std::string m_Nonce;
    std::string m_PeerAddress;
    mutable std::mutex m_Lock;
    uint32_t m_LoggedIn = 0;
    uint32_t m_Permissions = 0;
    std::map<std::string, int> m_TransferNames;
    std::map<std::string, UploadReceiver> m_UploadReceivers;
    std::set<std::string> m_TransferRoots;
    std::atomic<int> m_Finished{0};
    std::atomic<int> m_Dropped{0};
    // The greeting went out: a drop is told from then on.
    std::atomic<int> m_Greeted{0};
    // A request is being answered.
    std::atomic<int> m_Busy{0};
    // The tick (ms) its login's wait began; 0 while none.
    std::atomic<uint64_t> m_HeldBackMs{0};
    // The tick (ms) of the connection's last step: its start, its
    // handshake, a request or an answer.
    std::atomic<uint64_t> m_ProgressMs{0};
    std::string m_Refusal;
};
