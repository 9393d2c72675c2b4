/*
 * Serves one client connection from its TLS handshake to its end. ThreadFunc greets the client,
 * then reads frames in a loop: command frames go to the server's DoCommand, file frames to
 * HandleFileOperation, which picks Download, Upload or OtherFileOperation. Each of these passes
 * its path through CheckTransferPath, which yields a base directory descriptor and a relative
 * path, and works below that descriptor. Login state, transfer names, roots and receivers are
 * shared with other threads under m_Lock; the drop, busy and progress marks are atomics. A client
 * must log in before the login time-out, if one is set, and before file operations.
 */
#include "net/TRV_NetServerAgent.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>


#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "digest/TRV_SecureToken.h"
#include "fs/TRV_BeneathResolver.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_ReadOnlyGate.h"
#include "fs/TRV_ReplaceFile.h"
#include "fs/TRV_TreeDelete.h"
#include "net/TRV_NetFrame.h"
#include "net/TRV_NetMessage.h"
#include "net/TRV_VirtualCmdServer.h"
#include "text/TRV_Time.h"

namespace {

// The handshake time when the settings give none.
constexpr uint32_t kHandshakeTimeout = 5000;
// A refused client's handshake: the refusal is told within it or not at all.
constexpr uint32_t kRefusalHandshakeTimeout = 2000;
constexpr uint32_t kMinBlock = 1024;
constexpr uint32_t kMaxBlock = 1024 * 1024;
// The largest frame of a connection that has not logged in: it sends only
// its login and the few questions answered before one, all small. The
// length a frame announces is set aside before its bytes come, so a larger
// one is refused rather than held for a stranger.
constexpr uint32_t kLoginMaxMessage = 64 * 1024;
// Permission bits that the transport's file operations need.
constexpr uint32_t kPermissionDownload = 1;
constexpr uint32_t kPermissionUpload = 2;


// Cuts at the last slash: "a/b/c.txt" gives "a/b" and "c.txt", while "c.txt" gives "." and
// "c.txt", so the parent can be opened in both cases. A trailing slash leaves the base empty,
// which Upload refuses.
void SplitPath(const std::string& relative, std::string* parent, std::string* base)
{
    size_t slash = relative.rfind('/');
    *parent = slash == std::string::npos ? "." : relative.substr(0, slash);
    *base = slash == std::string::npos ? relative : relative.substr(slash + 1);
}

// A connection's number as its client sees it: random, so that it tells
// nobody how many connections the server has served.
uint32_t RandomConnectionId()
{
    uint32_t id = 0;
    // A drawn zero is drawn again, so zero does not come out of a working random source. If
    // TRV_RandomBytes fails the loop ends instead of spinning.
    while (!id && TRV_RandomBytes(&id, sizeof(id))) {
    }
    return id;
}

// Owns a descriptor for the length of a scope, so that the many early returns of the file
// operations close it. A negative number means there is nothing to close; callers use this to pass
// -1 for a descriptor they only borrow. Copying is deleted because two owners would close the same
// number twice.
class FdCloser {
public:
    explicit FdCloser(int fd) : m_Fd(fd) {}
    ~FdCloser()
    {
        if (m_Fd >= 0)
            close(m_Fd);
    }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;
    int Get() const { return m_Fd; }

private:
    int m_Fd;
};

}  // namespace

// The object becomes valid only when a nonce could be made, since the greeting sends it to the
// client. The progress mark starts at the creation time, so idle time is counted from here until
// the handshake completes.
TRV_NetServerAgent::TRV_NetServerAgent(TRV_VirtualCmdServer* server, std::unique_ptr<TRV_NetSocket> socket,
                                       uint32_t id)
    : m_Server(server), m_Socket(std::move(socket)), m_Id(id), m_ConnectTime(TRV_GetAbsTime()),
      m_Nonce(TRV_RandomHex(32)), m_ProgressMs(TRV_GetTickCountUs() / 1000)
{
    if (!m_Nonce.empty())
        SetObjectValid(1);
}

TRV_NetServerAgent::~TRV_NetServerAgent()
{
    StopConnection();
    Unlock(__FILE__);
}

// Stores the login state and the permissions in one locked step, so a reader does not see one
// changed without the other. A logout sets the permissions to zero whatever was passed, and drops
// the transfer names and upload receivers collected for the session.
void TRV_NetServerAgent::SetLoggedIn(uint32_t loggedIn, uint32_t permissions)
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_LoggedIn = loggedIn;
        m_Permissions = loggedIn ? permissions : 0;
        if (!loggedIn) {
            m_TransferNames.clear();
            m_UploadReceivers.clear();
        }
    }
    // Outside the connection's lock: the server takes its own, under which
    // it asks its connections.
    if (loggedIn && m_Server)
        m_Server->LoggedInFrom(m_PeerAddress);
}

uint32_t TRV_NetServerAgent::IsLoggedIn() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_LoggedIn;
}

int TRV_NetServerAgent::IsFromProvenAddress() const
{
    return m_Server && m_Server->IsProvenAddress(m_PeerAddress) ? 1 : 0;
}

uint32_t TRV_NetServerAgent::GetPermissions() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Permissions;
}

void TRV_NetServerAgent::AddTransferName(const char* path, int writable)
{
    if (!path || !*path)
        return;
    std::lock_guard<std::mutex> guard(m_Lock);
    int& entry = m_TransferNames[path];
    // Write access once given is kept: adding a path as writable and later as read-only leaves the
    // entry at 1. ForgetTransferName or a logout takes it away.
    entry = entry || writable ? 1 : 0;
}

// Returns 1 for a path that was added and, when writable is asked for, was added as writable at
// least once. A null path is looked up as not found.
int TRV_NetServerAgent::IsTransferName(const char* path, int writable) const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    const auto found = path ? m_TransferNames.find(path) : m_TransferNames.end();
    return found != m_TransferNames.end() && (!writable || found->second) ? 1 : 0;
}

// Takes the receiver away together with the name, so that a later use of the same path does not
// meet a receiver from an earlier upload.
void TRV_NetServerAgent::ForgetTransferName(const char* path)
{
    if (!path)
        return;
    std::lock_guard<std::mutex> guard(m_Lock);
    m_TransferNames.erase(path);
    m_UploadReceivers.erase(path);
}

// An empty receiver removes the entry, so a stored entry is one that can be called. Setting a
// second receiver for a path replaces the first.
void TRV_NetServerAgent::SetUploadReceiver(const char* path, UploadReceiver receiver)
{
    if (!path || !*path)
        return;
    std::lock_guard<std::mutex> guard(m_Lock);
    if (receiver)
        m_UploadReceivers[path] = std::move(receiver);
    else
        m_UploadReceivers.erase(path);
}

// Returns a copy taken under the lock. Upload can therefore run the receiver without holding
// m_Lock, and a logout or a ForgetTransferName meanwhile does not destroy the one in use.
TRV_NetServerAgent::UploadReceiver TRV_NetServerAgent::FindUploadReceiver(const std::string& path) const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    const auto found = m_UploadReceivers.find(path);
    return found == m_UploadReceivers.end() ? UploadReceiver() : found->second;
}

int TRV_NetServerAgent::IsEncrypted() const
{
    return m_Socket && !m_Socket->GetProtocolVersion().empty() ? 1 : 0;
}

void TRV_NetServerAgent::StopConnection()
{
    if (m_Socket)
        m_Socket->Shutdown();
}

int TRV_NetServerAgent::SendFrame(const std::string& frame)
{
    return m_Socket->WriteAll(frame.data(), frame.size());
}

// Asks the connection to end. Before the greeting the socket is shut down at once, which breaks
// off a handshake in progress; after it, the wait hook set in ThreadFunc ends the read and the
// thread sends the reason first. The flag is stored before m_Greeted is read, so the thread finds
// it set whichever way is taken.
void TRV_NetServerAgent::Drop()
{
    m_Dropped.store(1);
    // A greeted client's thread sees the drop within its wait and tells it.
    if (!m_Greeted.load())
        StopConnection();
}

void TRV_NetServerAgent::SetHeldBack(int held)
{
    // Zero stands for "not held back", so a clock that reads 0 ms is stored as 1.
    m_HeldBackMs.store(held ? std::max<uint64_t>(TRV_GetTickCountUs() / 1000, 1) : 0);
}

// Tells whether the connection has been idle for at least afterMs, and reports the idle time if
// asked. A held back connection counts from the moment it was held, even while busy; otherwise a
// running command counts as no idle time. With the last progress at 10000, nowMs 25000 and afterMs
// 15000, the idle time is 15000 and the result 1.
int TRV_NetServerAgent::IsStalled(uint64_t nowMs, uint64_t afterMs, uint64_t* idleMs) const
{
    const uint64_t heldBack = m_HeldBackMs.load();
    if (heldBack) {
        const uint64_t idle = nowMs > heldBack ? nowMs - heldBack : 0;
        if (idleMs)
            *idleMs = idle;
        return idle >= afterMs ? 1 : 0;
    }
    const uint64_t last = m_ProgressMs.load();
    // Another thread may store newer progress after the caller took nowMs; without the comparison
    // the unsigned subtraction would wrap to a huge idle time.
    const uint64_t idle = m_Busy.load() || nowMs < last ? 0 : nowMs - last;
    if (idleMs)
        *idleMs = idle;
    return !m_Busy.load() && idle >= afterMs ? 1 : 0;
}

// Refused connections are left out: they are being told their refusal and cannot log in. Finished
// and dropped ones are on their way out already.
int TRV_NetServerAgent::IsWaitingForLogin() const
{
    return !m_Finished.load() && !m_Dropped.load() && m_Refusal.empty() && !IsLoggedIn();
}

// The connection's whole life. A refused client gets a short handshake and the refusal; others get
// the greeting, then the frame loop, until the client closes, a time-out or drop comes, or a frame
// is bad. Once ConnectEvent has been called, the ways out below call DisconnectEvent too. Returns
// 1 if the loop was reached, else 0.
uint32_t TRV_NetServerAgent::ThreadFunc()
{
    // Sets m_Finished from a destructor, so that it is set on every return path, after the rest of
    // the work of this function.
    struct Finish {
        std::atomic<int>& Flag;
        ~Finish() { Flag.store(1); }
    } finish{m_Finished};

    const uint32_t handshakeSetting = m_Server->GetSettings().HandshakeTimeout;
    // The shorter of the two times is used: a setting of 1000 gives 1000 ms, while 8000, or 0 for
    // unset, gives 2000 ms.
    if (!m_Refusal.empty()) {
        // Told after a short handshake of its own, whatever the server's
        // state; a client that does not finish it learns nothing.
        const uint32_t handshake = handshakeSetting && handshakeSetting < kRefusalHandshakeTimeout
                                       ? handshakeSetting
                                       : kRefusalHandshakeTimeout;
        if (!m_Socket->Handshake(handshake))
            return 0;
        TRV_NetMessage refusal("ERR");
        refusal.AddField("Message", m_Refusal.c_str());
        std::string frame;
        TRV_NetEncodeMessage(&frame, 0, TRV_NET_FRAME_HELLO, refusal);
        SendFrame(frame);
        return 0;
    }

    // A connection that has not logged in gets the login time-out from its
    // start, its TLS handshake included; the handshake has a shorter time
    // of its own.
    const uint32_t loginTimeout = m_Server->GetSettings().LoginTimeout;
    const uint64_t started = TRV_GetTickCountUs();
    // Gives what remains of the login time and stops at zero, since the difference is unsigned.
    // With a time-out of 10000 ms and 4000 ms spent, 6000 is left. The frames read before the
    // login share this one budget, so sending small questions does not extend it.
    auto loginTimeLeft = [&]() -> uint32_t {
        const uint64_t spent = (TRV_GetTickCountUs() - started) / 1000;
        return spent >= loginTimeout ? 0 : static_cast<uint32_t>(loginTimeout - spent);
    };
    uint32_t handshake = handshakeSetting ? handshakeSetting : kHandshakeTimeout;
    // The handshake may not outlast the login time: the default of 5000 ms becomes 3000 when the
    // login time-out is 3000. A login time-out of 0 means there is none and leaves the handshake
    // time as it is.
    if (loginTimeout && loginTimeout < handshake)
        handshake = loginTimeout;
    if (!m_Server->WaitUntilOpen())
        return 0;
    if (!m_Socket->Handshake(handshake)) {
        // A handshake that ran out of time held its slot for nothing.
        if (!m_Dropped.load() && (TRV_GetTickCountUs() - started) / 1000 + 50 >= handshake) {
            m_Server->GetLoginlessReports(TRV_VirtualCmdServer::LoginlessEnd::NoHandshake)
                .Report(TRV_REPORT, TRV_LEVEL_WARNING, m_PeerAddress, "Connections closed without a TLS handshake",
                        "Connection %u from %s: no TLS handshake within %u ms, connection closed", m_Id,
                        m_PeerAddress.c_str(), handshake);
            m_Server->ConnectionTimedOut(m_PeerAddress);
        }
        return 0;
    }
    m_ProgressMs.store(TRV_GetTickCountUs() / 1000);

    // The connection event comes before the greeting: once a client has
    // read the greeting, whatever the server keeps per connection exists.
    m_Server->ConnectEvent(this);
    TRV_NetMessage hello("HELLO");
    hello.AddField("Version", m_Server->GetVersion());
    hello.AddField("LoginMode", m_Server->GetServerLoginMode());
    hello.GetData()->AddField("ServerStartTime", m_Server->GetServerStartTime(), 0);
    hello.GetData()->AddField("ServerConnectTime", m_ConnectTime, 0);
    hello.AddField("Nonce", m_Nonce.c_str());
    hello.AddField("ConnectionId", RandomConnectionId());
    std::string frame;
    TRV_NetEncodeMessage(&frame, 0, TRV_NET_FRAME_HELLO, hello);
    if (!SendFrame(frame)) {
        m_Server->DisconnectEvent(this);
        return 0;
    }
    // From here on Drop leaves the socket open, so that the loop below can still send the reason
    // for the drop.
    m_Greeted.store(1);
    // A wait for the login ends when the connection is dropped.
    auto notDropped = [this] { return m_Dropped.load() ? 0 : 1; };

    const uint32_t maxSize = m_Server->GetSettings().MaxMessageSize;
    std::string payload;
    TRV_NetMessage request;
    TRV_NetMessage reply;
    for (;;) {
        // Read anew in each round, because the command just answered may have been the login. The
        // next frame then gets the larger size limit, no time limit and no wait hook.
        const int loggedIn = IsLoggedIn() ? 1 : 0;
        const int waitingForLogin = loginTimeout && !loggedIn;
        const uint32_t left = waitingForLogin ? loginTimeLeft() : TRV_INFINITE;
        if (!loggedIn && !m_Dropped.load())
            m_Socket->SetWaitHook(notDropped);
        else
            m_Socket->SetWaitHook(nullptr);
        // With a MaxMessageSize of 1 MiB a client gets 65536 bytes before its login and 1 MiB
        // after it. With a setting of 32768 the limit is 32768 in both states, as the login limit
        // does not raise a smaller setting.
        const uint32_t limit = loggedIn || maxSize < kLoginMaxMessage ? maxSize : kLoginMaxMessage;
        // A connection that was dropped or has used up its login time gets its result without a
        // read, so data already waiting on the socket cannot win it another round.
        int read = m_Dropped.load() && !loggedIn ? TRV_NET_READ_BROKEN
                   : left                        ? m_Socket->ReadFrame(&payload, limit, left)
                                                 : TRV_NET_READ_TIMEOUT;
        // A drop that came as the login went through is void.
        if (m_Dropped.load() && !IsLoggedIn()) {
            m_Server->GetLoginlessReports(TRV_VirtualCmdServer::LoginlessEnd::ForNewer)
                .Report(TRV_REPORT, TRV_LEVEL_WARNING, m_PeerAddress,
                        "Connections closed without a login, for newer ones",
                        "Connection %u from %s: closed without a login, for a newer connection", m_Id,
                        m_PeerAddress.c_str());
            // Told in place of an answer, as a refused connection is told.
            TRV_NetMessage dropped("ERR");
            dropped.AddField("Message", "closed while it waited for its login, to make room for a newer connection");
            frame.clear();
            TRV_NetEncodeMessage(&frame, 0, TRV_NET_FRAME_HELLO, dropped);
            SendFrame(frame);
            break;
        }
        if (read == TRV_NET_READ_TIMEOUT && waitingForLogin) {
            m_Server->GetLoginlessReports(TRV_VirtualCmdServer::LoginlessEnd::NoLogin)
                .Report(TRV_REPORT, TRV_LEVEL_WARNING, m_PeerAddress, "Connections closed without a login in time",
                        "Connection %u from %s: no login within %u seconds, connection closed", m_Id,
                        m_PeerAddress.c_str(), loginTimeout / 1000);
            m_Server->ConnectionTimedOut(m_PeerAddress);
            break;
        }
        if (read == TRV_NET_READ_CLOSED)
            break;
        if (read == TRV_NET_READ_TOO_LARGE) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Connection %u: a message larger than %u bytes, connection closed", m_Id, limit);
            break;
        }
        if (read != TRV_NET_READ_OK) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Connection %u: a message cut short, connection closed", m_Id);
            break;
        }
        m_ProgressMs.store(TRV_GetTickCountUs() / 1000);
        tagTRV_NET_FRAME_HEADER header;
        // A greeting frame goes from server to client, so one that arrives here is treated like a
        // frame that cannot be decoded.
        if (!TRV_NetDecodeMessage(reinterpret_cast<const uint8_t*>(payload.data()), payload.size(), &header,
                                  &request) ||
            header.Kind == TRV_NET_FRAME_HELLO) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Connection %u: a malformed message, connection closed", m_Id);
            break;
        }
        // A file operation sends its own replies, which may be many frames. Zero means that the
        // connection can no longer be used, not that the operation was refused.
        if (header.Kind == TRV_NET_FRAME_FILE_OP) {
            if (!HandleFileOperation(header.Sequence, request))
                break;
            continue;
        }
        // The reply starts as "ERR" with an empty body, so nothing of the previous answer stays in
        // the reused message. The result of DoCommand is not looked at: a handler shows success by
        // renaming the reply to "OK".
        reply.Init("ERR");
        m_Busy.store(1);
        m_Server->DoCommand(this, &request, &reply);
        frame.clear();
        TRV_NetEncodeMessage(&frame, header.Sequence, TRV_NET_FRAME_COMMAND, reply);
        const int sent = SendFrame(frame);
        // Progress is stored before m_Busy is cleared. In the other order IsStalled could find the
        // connection not busy while the progress mark still dates from before a long command, and
        // take it for stalled.
        m_ProgressMs.store(TRV_GetTickCountUs() / 1000);
        m_Busy.store(0);
        if (!sent)
            break;
    }
    m_Socket->SetWaitHook(nullptr);
    m_Server->DisconnectEvent(this);
    return 1;
}

// Grants a tree to the connection. A null or relative path is ignored, since CheckTransferPath
// compares roots with the absolute names clients send.
void TRV_NetServerAgent::AddTransferRoot(const char* root)
{
    if (!root || root[0] != '/')
        return;
    std::lock_guard<std::mutex> guard(m_Lock);
    m_TransferRoots.insert(root);
}

uint32_t TRV_NetServerAgent::GetTransferRootCount() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return static_cast<uint32_t>(m_TransferRoots.size());
}

// Returns the first granted root that is the path itself or lies above it, or an empty string.
// This compares text only; CheckTransferPath refuses "." and ".." components afterwards.
std::string TRV_NetServerAgent::FindTransferRoot(const std::string& path) const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    for (const std::string& root : m_TransferRoots) {
        if (path == root)
            return root;
        // The slash is part of the prefix, so the root "/data" covers "/data/a" but not
        // "/database". The root "/" ends in one already and is used as it is.
        const std::string prefix = root == "/" ? root : root + "/";
        if (path.compare(0, prefix.size(), prefix) == 0)
            return root;
    }
    return std::string();
}

// Turns a client's path into a base descriptor and a path relative to it, or refuses with *error
// set. Granted trees are tried first, then the reports directory. When *granted is 1 the
// descriptor was opened here and the caller must close it; when it is 0 the descriptor belongs to
// the server and must stay open.
int TRV_NetServerAgent::CheckTransferPath(const char* path, uint32_t permission, std::string* relative, int* baseFd,
                                          int* granted, uint32_t* error, int received) const
{
    *error = TRV_ERR_ACCESS_DENIED;
    *baseFd = -1;
    *granted = 0;
    if (!IsLoggedIn()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Connection %u: a file operation before login was refused", m_Id);
        return 0;
    }
    std::string name = path ? path : "";
    // A granted tree: an absolute path in its plain form (no "." or ".."
    // component, no empty one), resolved below the tree's root.
    const std::string root = name.empty() ? std::string() : FindTransferRoot(name);
    if (!root.empty()) {
        bool plain = name[0] == '/' && name.find('\0') == std::string::npos;
        // Walks the components between slashes. "/data/a//b" fails on its empty third component
        // and "/data/" on the empty one after the last slash. The path "/" has one empty component
        // too and is the exception let through.
        for (size_t at = 1; plain && at <= name.size();) {
            size_t next = name.find('/', at);
            if (next == std::string::npos)
                next = name.size();
            const std::string part = name.substr(at, next - at);
            if ((part.empty() && name != "/") || part == "." || part == "..")
                plain = false;
            at = next + 1;
        }
        if (!plain) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Connection %u: a file operation on a path that is not plain was refused - %s", m_Id,
                       name.c_str());
            return 0;
        }
        // The root is opened anew for the operation. O_NOFOLLOW makes this fail if the last
        // component of the root has become a symbolic link, so the tree does not silently move
        // elsewhere.
        const int fd = open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            *error = static_cast<uint32_t>(errno);
            return 0;
        }
        *relative = name.size() == root.size() ? "." : name.substr(root == "/" ? 1 : root.size() + 1);
        *baseFd = fd;
        *granted = 1;
        *error = 0;
        return 1;
    }
    // Reached for paths outside the granted trees; the permission bits and the transfer names
    // apply to these.
    if (permission && !(GetPermissions() & permission)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Connection %u: a file operation without permission was refused", m_Id);
        return 0;
    }
    const std::string& reports = m_Server->GetSettings().ReportsDirectory;
    // The name must have been handed to this connection and lie below the reports directory. With
    // "/var/r" as that directory, "/var/r/a.txt" passes and becomes "a.txt", while "/var/rx/a"
    // fails on the character after the prefix. The length is compared before that character is
    // read. An upload that goes to a receiver does not need a writable name, because the named
    // file itself is not written.
    if (m_Server->GetReportsDirFd() < 0 || !IsTransferName(name.c_str(), permission != kPermissionDownload && !received) || reports.empty() ||
        name.compare(0, reports.size(), reports) != 0 || name.size() <= reports.size() + 1 ||
        name[reports.size()] != '/') {
        TRV_REPORT(TRV_LEVEL_ERROR, "Connection %u: a file operation on a path not handed to it was refused - %s", m_Id,
                   name.c_str());
        return 0;
    }
    *relative = name.substr(reports.size() + 1);
    *baseFd = m_Server->GetReportsDirFd();
    *error = 0;
    return 1;
}

// Runs one file operation and answers it under the request's sequence number. The operations
// return 1 for a reply still to be sent, 2 when all frames have gone out, 0 for a refusal
// described by error, and a negative number when the connection broke. Returns 0 when the
// connection must end.
int TRV_NetServerAgent::HandleFileOperation(uint32_t sequence, const TRV_NetMessage& request)
{
    TRV_NetMessage reply("ERR");
    uint32_t error = 0;
    const char* name = request.GetCommandName();
    int ok;
    if (!strcmp(name, "DownloadFile"))
        ok = Download(sequence, request, &reply, &error);
    else if (!strcmp(name, "UploadFile"))
        ok = Upload(sequence, request, &reply, &error);
    else
        ok = OtherFileOperation(request, &reply, &error);
    if (ok == 2)
        return 1;
    if (ok < 0)
        return 0;
    if (!ok) {
        reply.Init("ERR");
        reply.AddField("ErrorCode", error);
        // A change the read-only gate refused says why.
        const std::string refusal = TRV_GateTakeRefusal();
        if (!refusal.empty())
            reply.AddField("Message", refusal.c_str());
    }
    std::string frame;
    TRV_NetEncodeMessage(&frame, sequence, TRV_NET_FRAME_FILE_OP, reply);
    return SendFrame(frame);
}

// 2 the file was sent with its end frame, 0 refused before anything was
// sent (the caller answers "ERR"), -1 the connection broke.
int TRV_NetServerAgent::Download(uint32_t sequence, const TRV_NetMessage& request, TRV_NetMessage* reply,
                                 uint32_t* error)
{
    char source[TRV_MAX_PATH];
    uint32_t block = 16384;
    std::string relative;
    if (!request.GetField("Source", source, sizeof(source))) {
        *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    request.GetField("BlockSize", &block);
    // Brings the client's block size into the range: 512 becomes 1024 and 4 MiB becomes 1 MiB. A
    // request without the field keeps 16384.
    block = block < kMinBlock ? kMinBlock : block > kMaxBlock ? kMaxBlock : block;
    int baseFd = -1;
    int granted = 0;
    if (!CheckTransferPath(source, kPermissionDownload, &relative, &baseFd, &granted, error))
        return 0;
    // A granted tree's descriptor was opened for this operation and is closed here. The reports
    // directory's is the server's, so -1 is passed in its place.
    FdCloser base(granted ? baseFd : -1);
    FdCloser file(TRV_BeneathResolver::Open(baseFd, relative.c_str(), O_RDONLY));
    struct stat info;
    // Only a regular file is sent: its size must be known for the reply, and a directory or device
    // gives no meaningful one.
    if (file.Get() < 0 || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        *error = file.Get() < 0 ? static_cast<uint32_t>(errno) : TRV_ERR_INVALID_FILE;
        return 0;
    }
    reply->Init("OK");
    reply->GetData()->AddField("Size", static_cast<uint64_t>(info.st_size), 0);
    if (granted) {
        // A file of a granted tree arrives with its time and permission bits.
        reply->GetData()->AddField(
            "ModificationTime",
            TRV_UnixTimeToAbsTime(info.st_mtim.tv_sec, static_cast<uint32_t>(info.st_mtim.tv_nsec)), 0);
        reply->GetData()->AddField("Mode", static_cast<uint32_t>(info.st_mode & 07777), 0);
    }
    std::string frame;
    TRV_NetEncodeMessage(&frame, sequence, TRV_NET_FRAME_FILE_OP, *reply);
    if (!SendFrame(frame))
        return -1;
    std::string buffer(block, '\0');
    // The size announced in the reply is a promise, so at most that many bytes are sent even if
    // the file grows meanwhile. With blocks of 16384, a file of 40000 bytes goes out as 16384,
    // 16384 and 7232 when the reads are full.
    uint64_t left = static_cast<uint64_t>(info.st_size);
    uint32_t status = 0;
    while (left) {
        ssize_t got = read(file.Get(), buffer.data(), left < block ? left : block);
        if (got < 0 && errno == EINTR)
            continue;
        // End of file while bytes are still owed means that the file shrank. The "OK" has been
        // sent by now, so the failure can be told only in the end frame.
        if (got <= 0) {
            status = got < 0 ? static_cast<uint32_t>(errno) : TRV_ERR_INVALID_FILE;
            break;
        }
        frame.clear();
        TRV_NetEncodeData(&frame, sequence, TRV_NET_FRAME_DATA, buffer.data(), static_cast<size_t>(got));
        if (!SendFrame(frame))
            return -1;
        left -= static_cast<uint64_t>(got);
    }
    // The end frame carries the outcome: empty for a whole file, else the
    // error number as text.
    std::string outcome = status ? std::to_string(status) : std::string();
    frame.clear();
    TRV_NetEncodeData(&frame, sequence, TRV_NET_FRAME_DATA_END, outcome.data(), outcome.size());
    return SendFrame(frame) ? 2 : -1;
}

// Receives a file in two stages: a first "OK" invites the client to stream, a second reply gives
// the outcome. The data goes to a temporary file, which is then handed to a receiver or renamed to
// the destination. Returns 1 for success, 0 for a refusal after which the connection goes on, and
// -1 when the stream was not read to its end.
int TRV_NetServerAgent::Upload(uint32_t sequence, const TRV_NetMessage& request, TRV_NetMessage* reply,
                               uint32_t* error)
{
    char destination[TRV_MAX_PATH];
    uint64_t size = 0;
    std::string relative;
    if (!request.GetField("Destination", destination, sizeof(destination)) || !request.GetField("Size", &size)) {
        *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    int baseFd = -1;
    int granted = 0;
    // A name with a receiver is taken by it, never written in place.
    UploadReceiver receiver = FindUploadReceiver(destination);
    if (!CheckTransferPath(destination, kPermissionUpload, &relative, &baseFd, &granted, error, receiver ? 1 : 0))
        return 0;
    FdCloser root(granted ? baseFd : -1);
    // Inside a granted tree the file is written to its place, so a receiver set for the same name
    // is put aside.
    if (granted)
        receiver = UploadReceiver();
    std::string parent, base;
    SplitPath(relative, &parent, &base);
    if (base == "." || base.empty()) {
        *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    // The parent directory is opened once and the steps below work relative to this descriptor.
    // Renaming the directory or swapping a part of its path during the upload does not lead them
    // to another place.
    FdCloser dir(TRV_BeneathResolver::Open(baseFd, parent.c_str(), O_PATH | O_DIRECTORY));
    // A granted tree keeps the sender's times and permission bits, and
    // what the overwrite mode says of an existing file (0 replace, 1 keep,
    // 2 another name, 3 replace an older one).
    uint64_t modified = 0;
    uint32_t mode = 0644;
    uint32_t overwrite = 0;
    request.GetField("ModificationTime", &modified);
    request.GetField("Mode", &mode);
    request.GetField("Overwrite", &overwrite);
    if (granted && dir.Get() >= 0) {
        struct stat existing;
        if (fstatat(dir.Get(), base.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
            const uint64_t existingTime =
                TRV_UnixTimeToAbsTime(existing.st_mtim.tv_sec, static_cast<uint32_t>(existing.st_mtim.tv_nsec));
            // An existing entry that is not a regular file is refused in all modes. In mode 3 an
            // equal time counts as not older, so the existing file is kept; a request without
            // ModificationTime has 0 here and does not replace anything.
            if (!S_ISREG(existing.st_mode) || overwrite == 1 || (overwrite == 3 && existingTime >= modified)) {
                *error = TRV_ERR_ALREADY_EXISTS;
                return 0;
            }
            if (overwrite == 2) {
                // The number goes before the last extension: "report.txt" becomes
                // "report_copy(1).txt", then "report_copy(2).txt" if that exists. A leading dot
                // does not start an extension, so ".profile" becomes ".profile_copy(1)".
                const size_t dot = base.rfind('.');
                const std::string stem = dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
                const std::string extension = dot == std::string::npos || dot == 0 ? "" : base.substr(dot);
                for (uint32_t number = 1;; ++number) {
                    const std::string other = stem + "_copy(" + std::to_string(number) + ")" + extension;
                    if (fstatat(dir.Get(), other.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0) {
                        base = other;
                        break;
                    }
                }
            }
        }
    }
    // The server's read-only mode refuses the file (a receiver takes its
    // upload as the server's own, as a command's import).
    TRV_GateTakeRefusal();
    if (!receiver && dir.Get() >= 0 && TRV_GateRefusesAt(TRV_GATE_WRITE, dir.Get(), base.c_str(), error))
        return 0;
    // The temporary file lies in the destination's own directory, so the later rename stays within
    // one file system and replaces the target in one step. Its random part keeps parallel uploads
    // of one name apart, and O_EXCL refuses a name that is already there.
    std::string temporary = "." + base + ".upload-" + TRV_RandomHex(8);
    FdCloser file(dir.Get() < 0
                      ? -1
                      : TRV_BeneathResolver::Open(dir.Get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600));
    if (file.Get() < 0) {
        *error = static_cast<uint32_t>(errno);
        return 0;
    }
    reply->Init("OK");
    std::string frame;
    TRV_NetEncodeMessage(&frame, sequence, TRV_NET_FRAME_FILE_OP, *reply);
    int sent = SendFrame(frame);
    // From here on the client streams the file: read it whole (or fail the
    // connection), then keep it only when it is complete and valid.
    uint64_t received = 0;
    uint32_t status = sent ? 0 : TRV_ERR_INVALID;
    std::string payload;
    int ended = 0;
    while (sent && !ended) {
        if (m_Socket->ReadFrame(&payload, m_Server->GetSettings().MaxMessageSize, 60000) != TRV_NET_READ_OK) {
            status = TRV_ERR_INVALID;
            break;
        }
        tagTRV_NET_FRAME_HEADER header;
        std::string name;
        const uint8_t* data = nullptr;
        size_t dataSize = 0;
        // Frames must carry this upload's sequence number, be data or end frames and stay within
        // the announced size. After a violation the position in the stream is no longer certain,
        // so the connection is given up rather than answered.
        if (!TRV_NetDecodeHeader(reinterpret_cast<const uint8_t*>(payload.data()), payload.size(), &header, &name,
                                 &data, &dataSize) ||
            header.Sequence != sequence ||
            (header.Kind != TRV_NET_FRAME_DATA && header.Kind != TRV_NET_FRAME_DATA_END) ||
            received + dataSize > size) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Connection %u: a malformed upload, connection closed", m_Id);
            status = TRV_ERR_INVALID;
            break;
        }
        if (header.Kind == TRV_NET_FRAME_DATA_END) {
            ended = 1;
            break;
        }
        int osError = 0;
        // After a failed write the frames are still read and counted but no longer written. The
        // client finishes its stream, the error goes back as a normal reply and the connection
        // stays usable.
        if (!status && !TRV_WriteFdAll(file.Get(), data, dataSize, &osError))
            status = static_cast<uint32_t>(osError);
        received += dataSize;
    }
    // Done after the last write, since writing would set the modification time again. A missing or
    // zero time leaves the file with the time of the upload. The sender's mode is cut to the nine
    // read, write and execute bits, so 04755 arrives as 0755.
    if (!status && granted) {
        struct timespec times[2];
        int64_t seconds = 0;
        uint32_t nanoseconds = 0;
        TRV_AbsTimeToUnixTime(modified, &seconds, &nanoseconds);
        times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(seconds);
        times[0].tv_nsec = times[1].tv_nsec = static_cast<long>(nanoseconds);
        if (fchmod(file.Get(), static_cast<mode_t>(mode & 0777)) != 0 ||
            (modified && futimens(file.Get(), times) != 0))
            status = static_cast<uint32_t>(errno);
    }
    // Fewer bytes than announced make the upload fail. The data is synced before the rename, so
    // the destination's name does not come to stand for contents that have not reached the disk.
    if (!status && (received != size || fsync(file.Get()) != 0))
        status = TRV_ERR_INVALID_FILE;
    const std::string& reports = m_Server->GetSettings().ReportsDirectory;
    // This path lies below the reports directory, so it is used for a receiver or ValidateUpload
    // and not for a file of a granted tree.
    std::string temporaryPath = reports + "/" + (parent == "." ? "" : parent + "/") + temporary;
    if (receiver) {
        if (!status && !receiver(temporaryPath.c_str())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Connection %u: an upload was refused by its receiver - %s", m_Id, destination);
            status = TRV_ERR_INVALID_FILE;
        }
        // The receiver has to take what it needs during its call: the temporary file is removed
        // afterwards, whether it accepted the upload or not.
        unlinkat(dir.Get(), temporary.c_str(), 0);
    } else {
        if (!status && !granted && !m_Server->ValidateUpload(temporaryPath.c_str(), destination))
            status = TRV_ERR_INVALID_FILE;
        // Only a regular file is replaced (never a device, pipe, socket or directory).
        uint32_t refused = 0;
        if (!status && !TRV_CheckReplaceTargetAt(dir.Get(), base.c_str(), &refused))
            status = refused;
        // The mode may have gone on while the file came.
        if (!status)
            TRV_GateRefusesAt(TRV_GATE_WRITE, dir.Get(), base.c_str(), &status);
        // The rename comes last, after all checks, so a failed upload leaves an existing
        // destination as it was. On any failure the temporary file is removed below.
        if (!status && renameat(dir.Get(), temporary.c_str(), dir.Get(), base.c_str()) != 0)
            status = static_cast<uint32_t>(errno);
        if (status)
            unlinkat(dir.Get(), temporary.c_str(), 0);
    }
    // Without an end frame the rest of the stream may still be under way and would be read as new
    // requests, so the connection is closed instead of answered.
    if (!ended)
        return -1;
    if (status) {
        *error = status;
        return 0;
    }
    reply->Init("OK");
    return 1;
}

namespace {

// Removes the entry of the directory and, for a directory, everything below
// it; no link followed (a link is removed as a link), no mount point
// entered (another file system, a bind mount: kept with all it shows,
// *mountKept set). The bytes of the files removed are added up.
int RemoveTreeAt(int dirFd, const char* name, uint64_t* bytes, int* mountKept)
{
    // Each entry asks the read-only gate: the mode may go on meanwhile.
    if (TRV_GateRefusesAt(TRV_GATE_REMOVE, dirFd, name, nullptr))
        return 0;
    struct stat info;
    if (fstatat(dirFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return 0;
    if (!S_ISDIR(info.st_mode)) {
        if (unlinkat(dirFd, name, 0) != 0) {
            // A file bind-mounted here from elsewhere is a mount point too.
            if (errno == EBUSY)
                *mountKept = 1;
            return 0;
        }
        *bytes += S_ISREG(info.st_mode) ? static_cast<uint64_t>(info.st_size) : 0;
        return 1;
    }
    // Checked before the directory is opened, so nothing behind a mount point is listed or
    // removed.
    if (TRV_IsMountRootAt(dirFd, name)) {
        *mountKept = 1;
        return 0;
    }
    const int fd = TRV_BeneathResolver::OpenStep(dirFd, name, O_RDONLY);
    if (fd < 0)
        return 0;
    // On success the listing owns the descriptor and closedir closes it; only after a failure must
    // it be closed by hand.
    DIR* listing = fdopendir(fd);
    if (!listing) {
        close(fd);
        return 0;
    }
    int ok = 1;
    // The names are collected before anything is removed, because changing a directory while
    // readdir walks it may skip entries.
    std::vector<std::string> names;
    while (dirent* entry = readdir(listing))
        if (strcmp(entry->d_name, ".") && strcmp(entry->d_name, ".."))
            names.emplace_back(entry->d_name);
    for (const std::string& child : names) {
        // The recursive call stands before "&& ok", so the remaining children are still tried
        // after one has failed. Only a failure with EROFS ends the loop, as the others could be
        // expected to fail the same way.
        ok = RemoveTreeAt(dirfd(listing), child.c_str(), bytes, mountKept) && ok;
        if (!ok && errno == EROFS)
            break;
    }
    closedir(listing);
    // The directory itself is removed only if everything in it went; a child that was kept keeps
    // its parents too.
    return ok && unlinkat(dirFd, name, AT_REMOVEDIR) == 0;
}

}  // namespace

// Handles deleting, creating, testing and listing. Queries need the download permission, changes
// the upload permission, where CheckTransferPath asks for permissions. A query about a missing
// directory is not an error: it gets "OK" with Status 0, while a failed change returns 0 with
// *error set.
int TRV_NetServerAgent::OtherFileOperation(const TRV_NetMessage& request, TRV_NetMessage* reply, uint32_t* error)
{
    const char* name = request.GetCommandName();
    char path[TRV_MAX_PATH];
    std::string relative;
    if (!request.GetField("Path", path, sizeof(path))) {
        *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    int isDelete = !strcmp(name, "DeleteFileA") || !strcmp(name, "DeleteDirectory");
    int isCreate = !strcmp(name, "CreateDirectoryA");
    int isQuery = !strcmp(name, "IsDirectoryExists") || !strcmp(name, "ParseDirectory");
    if (!isDelete && !isCreate && !isQuery) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Connection %u: unknown file operation - %s", m_Id, name);
        *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    int baseFd = -1;
    int granted = 0;
    if (!CheckTransferPath(path, isQuery ? kPermissionDownload : kPermissionUpload, &relative, &baseFd, &granted,
                           error))
        return 0;
    FdCloser root(granted ? baseFd : -1);
    std::string parent, base;
    SplitPath(relative, &parent, &base);
    if (relative == ".") {
        // The granted root itself: listed and tested, never created or
        // removed.
        if (!isQuery) {
            *error = TRV_ERR_ACCESS_DENIED;
            return 0;
        }
        parent = ".";
        base = ".";
    }
    FdCloser dir(TRV_BeneathResolver::Open(baseFd, parent.c_str(), O_PATH | O_DIRECTORY));
    if (dir.Get() < 0) {
        *error = static_cast<uint32_t>(errno);
        return 0;
    }
    int done;
    uint64_t bytes = 0;
    int mountKept = 0;
    // The server's read-only mode refuses every change of a file frame.
    TRV_GateTakeRefusal();
    // Asked after the parent is open and before any change, with the kind of change that is meant.
    // Queries change nothing and pass without it.
    if (!isQuery &&
        TRV_GateRefusesAt(isCreate ? TRV_GATE_WRITE : TRV_GATE_REMOVE, dir.Get(), base.c_str(), error))
        return 0;
    // Without AT_REMOVEDIR unlinkat refuses a directory, so this operation removes files and links
    // only. Below the reports directory DeleteDirectory takes just an empty directory; in a
    // granted tree it removes everything below as well.
    if (!strcmp(name, "DeleteFileA"))
        done = unlinkat(dir.Get(), base.c_str(), 0) == 0;
    else if (!strcmp(name, "DeleteDirectory"))
        done = granted ? RemoveTreeAt(dir.Get(), base.c_str(), &bytes, &mountKept)
                       : unlinkat(dir.Get(), base.c_str(), AT_REMOVEDIR) == 0;
    else if (isCreate)
        done = mkdirat(dir.Get(), base.c_str(), granted ? 0755 : 0700) == 0;
    else {
        FdCloser target(base == "." ? TRV_BeneathResolver::Open(baseFd, ".", O_RDONLY | O_DIRECTORY)
                                    : TRV_BeneathResolver::Open(dir.Get(), base.c_str(), O_RDONLY | O_DIRECTORY));
        done = target.Get() >= 0;
        reply->Init("OK");
        reply->AddField("Status", static_cast<uint32_t>(done));
        if (done && !strcmp(name, "ParseDirectory")) {
            // closedir closes the descriptor the listing works on, while target closes its own.
            // The duplicate gives each of them one; sharing a single number would close it twice.
            int listFd = dup(target.Get());
            DIR* listing = listFd >= 0 ? fdopendir(listFd) : nullptr;
            TRV_ConfigObj* entries = new TRV_ConfigObj("Entries", nullptr);
            // A granted tree's listing also gives each entry's kind (0 file,
            // 1 directory, 2 link, 3 other), size and modification time.
            TRV_ConfigObj* details = granted ? new TRV_ConfigObj("Details", nullptr) : nullptr;
            while (listing) {
                dirent* entry = readdir(listing);
                if (!entry)
                    break;
                if (!strcmp(entry->d_name, ".") || !strcmp(entry->d_name, ".."))
                    continue;
                entries->AddField("Name", entry->d_name, 0);
                struct stat info;
                // The name is already in Entries at this point. An entry that vanished or cannot
                // be examined is missing from Details alone, so the two lists may differ in length
                // and should be matched by name, not by position.
                if (!details || fstatat(dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                TRV_ConfigObj* item = details->AddConfigObj("Entry");
                if (!item)
                    continue;
                const uint32_t kind = S_ISREG(info.st_mode) ? 0 : S_ISDIR(info.st_mode) ? 1 : S_ISLNK(info.st_mode) ? 2 : 3;
                item->AddField("Name", entry->d_name, 0);
                item->AddField("Type", kind, 0);
                item->AddField("Size", static_cast<uint64_t>(S_ISREG(info.st_mode) ? info.st_size : 0), 0);
                item->AddField("ModificationTime",
                               TRV_UnixTimeToAbsTime(info.st_mtim.tv_sec, static_cast<uint32_t>(info.st_mtim.tv_nsec)),
                               0);
            }
            if (listing)
                closedir(listing);
            else if (listFd >= 0)
                close(listFd);
            // The reply's body owns the lists from here on, so they are not deleted in this
            // function.
            reply->AddField(entries);
            if (details)
                reply->AddField(details);
        }
        return 1;
    }
    if (!done) {
        // A mount point left inside is what kept the directory.
        *error = static_cast<uint32_t>(mountKept ? EBUSY : errno);
        // Creating a directory that is already there gets an error number of its own, so the
        // client can tell it from a file standing in the way, which stays EEXIST. *error is filled
        // first, because fstatat may change errno.
        if (granted && isCreate && errno == EEXIST) {
            struct stat info;
            if (fstatat(dir.Get(), base.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode))
                *error = TRV_ERR_REMOTE_EXISTS;
        }
        return 0;
    }
    reply->Init("OK");
    // Reports the sizes of the regular files removed, added up by RemoveTreeAt; links and
    // directories add nothing.
    if (granted && !strcmp(name, "DeleteDirectory"))
        reply->GetData()->AddField("Size", bytes, 0);
    return 1;
}
