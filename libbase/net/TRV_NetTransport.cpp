/*
 * Sends requests to the server as frames, waits for the matching replies and moves files over one
 * socket. Connect opens the socket and takes the greeting as sequence 0; after that SendMessageA
 * and SendFileOp raise m_Sequence, and WaitForFrame accepts just the frame that carries the
 * current number and the expected kind. The file operations build on SendFileOp and WaitForFrame,
 * while uploads and downloads follow their first reply with a run of data frames under the same
 * number. Once the stream can no longer be trusted to be in step, the socket is dropped and the
 * caller has to connect again; a plain time-out in WaitForFrame keeps it. ReadWatched lets a
 * watcher run during a wait, and m_Waiting and m_Abandoned then hold back requests and delay the
 * closing until the read has returned.
 */
#include "net/TRV_NetTransport.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_ReplaceFile.h"
#include "core/TRV_Types.h"
#include "net/TRV_NetFrame.h"
#include "net/TRV_NetMessage.h"
#include "net/TRV_NetSocket.h"
#include "net/TRV_NetWaitWatcher.h"
#include "text/TRV_Time.h"
#include "threads/TRV_Event.h"

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds until the deadline, with 0 once it has passed. Without the clamp a deadline missed
// by 20 ms would turn -20 into 4294967276, a wait of about 49 days.
uint32_t Left(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}

// A temporary file beside the destination (named and refused as every
// replacing writer's, TRV_CreateReplacement), removed unless Keep renamed it
// over the destination.
class TemporaryFile {
public:
    // On failure the descriptor stays -1 and m_Error holds the reason, so the caller has to test
    // Fd() before it writes.
    explicit TemporaryFile(const char* destination) : m_Destination(destination)
    {
        if (!TRV_CreateReplacement(destination, &m_Path, &m_Error))
            return;
        // The descriptor it was made with: nothing is opened by name.
        m_Fd = dup(m_Path.Fd());
        if (m_Fd < 0)
            m_Error = static_cast<uint32_t>(errno);
    }
    ~TemporaryFile()
    {
        if (m_Fd >= 0)
            close(m_Fd);
        if (!m_Kept)
            TRV_AbandonReplacement(&m_Path);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int Fd() const { return m_Fd; }
    // Why the file could not be made or kept.
    uint32_t Error() const { return m_Error; }
    // Finishes the file and renames it over the destination. The order matters: mode and times are
    // set after the last write, which would otherwise change the modification time again, and
    // fsync comes before the rename, so that the new name does not appear ahead of its data. The
    // mask drops the set-id and sticky bits: 04755 becomes 0755. A modified time of 0 leaves the
    // times alone.
    int Keep(uint32_t mode = 0644, uint64_t modified = 0)
    {
        int ok = fchmod(m_Fd, static_cast<mode_t>(mode & 0777)) == 0;
        if (ok && modified) {
            int64_t seconds = 0;
            uint32_t nanoseconds = 0;
            TRV_AbsTimeToUnixTime(modified, &seconds, &nanoseconds);
            struct timespec times[2];
            // Access and modification time both get the source's time.
            times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(seconds);
            times[0].tv_nsec = times[1].tv_nsec = static_cast<long>(nanoseconds);
            ok = futimens(m_Fd, times) == 0;
        }
        ok = ok && fsync(m_Fd) == 0;
        // The close runs even when an earlier step failed, because it stands before the && ok, and
        // its own failure counts too: some file systems report a write error only here.
        ok = close(m_Fd) == 0 && ok;
        // Keeps the destructor from closing the number a second time, when it may already belong
        // to another file.
        m_Fd = -1;
        if (!ok) {
            m_Error = static_cast<uint32_t>(errno ? errno : EIO);
            return 0;
        }
        // The commit removes the temporary file when it fails.
        m_Kept = 1;
        if (!TRV_CommitReplacement(&m_Path, &m_Error, mode & 0777))
            return 0;
        return 1;
    }

private:
    std::string m_Destination;
    TRV_Replacement m_Path;
    int m_Fd = -1;
    int m_Kept = 0;
    uint32_t m_Error = 0;
};

}  // namespace

TRV_NetTransport::TRV_NetTransport() : TRV_NetTransport(TRV_NetSettings::GetDefaults()) {}

TRV_NetTransport::TRV_NetTransport(const TRV_NetSettings& settings)
    : m_Settings(settings), m_ClientStartTime(TRV_GetAbsTime())
{
    SetObjectValid(1);
}

// The watcher, the TLS context and the server's greeting values are not copied either; the copy
// makes its own context at its first Connect with TLS.
TRV_NetTransport::TRV_NetTransport(const TRV_NetTransport& other)
    : TRV_Object(other), m_Settings(other.m_Settings), m_ClientStartTime(other.m_ClientStartTime)
{
}

TRV_NetTransport& TRV_NetTransport::operator=(const TRV_NetTransport& other)
{
    // Assigning an object to itself must not drop its live connection.
    if (this != &other) {
        Disconnect();
        m_Settings = other.m_Settings;
        m_ClientStartTime = other.m_ClientStartTime;
    }
    return *this;
}

// Defined here because the header only declares TRV_NetSocket, and the unique_ptr needs the
// complete type to delete it.
TRV_NetTransport::~TRV_NetTransport() = default;

// Tells whether a socket is held, not whether the peer is still there: a connection the server
// closed counts as connected until a read or write fails.
int TRV_NetTransport::Connected() const
{
    return m_Socket ? 1 : 0;
}

// During a watched read this only marks the call as abandoned and wakes the read; WaitForFrame
// sees the mark, clears it and calls Disconnect again, which then really closes.
void TRV_NetTransport::Disconnect()
{
    // The socket a waiting read uses stays until that read returned.
    if (m_Waiting) {
        m_Abandoned = true;
        Interrupt();
        return;
    }
    // Declared before the guard and so destroyed after it: the socket closes once the lock is
    // free, and Interrupt on another thread does not wait for the closing.
    std::unique_ptr<TRV_NetSocket> closed;
    std::lock_guard<std::mutex> guard(m_SocketLock);
    closed.swap(m_Socket);
}

void TRV_NetTransport::Interrupt()
{
    // The lock keeps the owner's thread from destroying the socket between the test and the
    // Shutdown. The socket stays in place; the woken read fails, and its caller disconnects.
    std::lock_guard<std::mutex> guard(m_SocketLock);
    if (m_Socket)
        m_Socket->Shutdown();
}

std::string TRV_NetTransport::GetProtocolVersion() const
{
    return m_Socket ? m_Socket->GetProtocolVersion() : std::string();
}

// Returns 1 only when the server has greeted the client; each failure after the socket was opened
// closes it again. The refusal text is cleared first, so that GetRefusal speaks of this attempt
// and not an earlier one.
int TRV_NetTransport::Connect(const char* host, uint16_t port, uint32_t timeout, uint32_t* error)
{
    if (m_Waiting) {
        *error = EBUSY;
        return 0;
    }
    Disconnect();
    m_Refusal.clear();
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout);
    // The context is built at the first connect with TLS and used again by later ones, so the
    // certificate files are not read for each connection.
    if (m_Settings.TlsEnabled && !m_Context) {
        m_Context = TRV_NetSocket::MakeClientContext(m_Settings, error);
        if (!m_Context)
            return 0;
    }
    m_ClientConnectTime = TRV_GetAbsTime();
    // Connecting runs without the lock and the result is stored under it. Until then Interrupt
    // finds no socket and does nothing, so it cannot cut a connect short.
    std::unique_ptr<TRV_NetSocket> socket =
        TRV_NetSocket::Connect(host, port, timeout, m_Settings.TlsEnabled ? m_Context : nullptr, m_Settings, error);
    {
        std::lock_guard<std::mutex> guard(m_SocketLock);
        m_Socket = std::move(socket);
    }
    if (!m_Socket)
        return 0;
    TRV_NetMessage hello;
    // WaitForFrame compares the greeting's number with this 0; the first request then goes out as
    // 1.
    m_Sequence = 0;
    // The greeting follows the handshake; it gets the handshake's least time.
    deadline = std::max(deadline, Clock::now() + std::chrono::milliseconds(TRV_NET_HANDSHAKE_MIN_TIMEOUT));
    if (!WaitForFrame(TRV_NET_FRAME_HELLO, Left(deadline), &hello, error)) {
        Disconnect();
        return 0;
    }
    // A server that refuses the connection says why in place of its
    // greeting.
    if (strcmp(hello.GetCommandName(), "ERR") == 0) {
        const char* reason = hello.GetData()->GetField("Message");
        m_Refusal = reason && *reason ? reason : "no reason given";
        // The caller tells its user (GetRefusal).
        TRV_REPORT(TRV_LEVEL_DEBUG, "The server refused the connection: %s", m_Refusal.c_str());
        Disconnect();
        *error = ECONNREFUSED;
        return 0;
    }
    // Login mode and both server times are required. Version, nonce and connection number may be
    // missing and then become empty or 0, so that no value of an earlier connection remains.
    if (strcmp(hello.GetCommandName(), "HELLO") != 0 || !hello.GetField("LoginMode", &m_LoginMode) ||
        !hello.GetField("ServerStartTime", &m_ServerStartTime) ||
        !hello.GetField("ServerConnectTime", &m_ServerConnectTime)) {
        Disconnect();
        if (!*error)
            *error = TRV_ERR_INVALID;
        return 0;
    }
    const char* text = hello.GetData()->GetField("Version");
    m_ServerVersion = text ? text : "";
    text = hello.GetData()->GetField("Nonce");
    m_Nonce = text ? text : "";
    m_ConnectionId = 0;
    hello.GetField("ConnectionId", &m_ConnectionId);
    return 1;
}

int TRV_NetTransport::SendMessageA(uint32_t, TRV_NetMessage* message, uint32_t* error)
{
    if (m_Waiting) {
        *error = EBUSY;
        return 0;
    }
    if (!m_Socket || !message) {
        *error = m_Socket ? TRV_ERR_INVALID_PARAM : ENOTCONN;
        return 0;
    }
    // Raised before the size check: even a request refused as too large makes the reply to the one
    // before it count as late.
    ++m_Sequence;
    std::string frame;
    TRV_NetEncodeMessage(&frame, m_Sequence, TRV_NET_FRAME_COMMAND, *message);
    // The limit applies to the payload, as in ReadFrame, so the length prefix is taken off first.
    if (frame.size() - TRV_NET_FRAME_PREFIX > m_Settings.MaxMessageSize) {
        *error = E2BIG;
        return 0;
    }
    // A failed write may have sent part of the frame. The server would read the next request as
    // the rest of it, so the connection is given up.
    if (!m_Socket->WriteAll(frame.data(), frame.size())) {
        *error = ECONNRESET;
        Disconnect();
        return 0;
    }
    return 1;
}

int TRV_NetTransport::WaitForMessage(uint32_t timeout, TRV_NetMessage* message, uint32_t* error)
{
    return WaitForFrame(TRV_NET_FRAME_COMMAND, timeout, message, error);
}

// Reads frames until one has the current sequence number and the wanted kind. A refusal in a
// greeting frame is looked for before that comparison, since it answers no request and need not
// carry the current number.
int TRV_NetTransport::WaitForFrame(uint32_t kind, uint32_t timeout, TRV_NetMessage* message, uint32_t* error)
{
    if (!m_Socket) {
        *error = ENOTCONN;
        return 0;
    }
    // One deadline covers the whole loop, so dropped frames do not extend the wait: with a time of
    // 1000 ms and a late reply dropped after 400, the next read gets 600.
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout);
    std::string payload;
    for (;;) {
        int read = ReadWatched(kind, &payload, Left(deadline));
        // Tested before the read's result, because an abandoned read comes back as broken and
        // would be reported as ECONNRESET. A reply that arrived in the same moment is thrown away
        // too. ReadWatched has already cleared m_Waiting, so the Disconnect below closes the
        // socket.
        if (m_Abandoned) {
            m_Abandoned = false;
            TRV_REPORT(TRV_LEVEL_DEBUG, "A call was abandoned while its reply was awaited");
            *error = ECANCELED;
            Disconnect();
            return 0;
        }
        if (read == TRV_NET_READ_TIMEOUT) {
            *error = ETIMEDOUT;
            return 0;
        }
        if (read != TRV_NET_READ_OK) {
            TRV_REPORT(read == TRV_NET_READ_CLOSED ? 2 : 5, "The server closed the connection or sent a damaged "
                       "message");
            *error = ECONNRESET;
            Disconnect();
            return 0;
        }
        tagTRV_NET_FRAME_HEADER header;
        TRV_NetMessage received;
        if (!TRV_NetDecodeMessage(reinterpret_cast<const uint8_t*>(payload.data()), payload.size(), &header,
                                  &received)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "The server sent a malformed message");
            *error = TRV_ERR_INVALID;
            Disconnect();
            return 0;
        }
        // A server that closes the connection while it waits for its login
        // says why, as it does when it refuses a connection.
        if (header.Kind == TRV_NET_FRAME_HELLO && kind != TRV_NET_FRAME_HELLO &&
            strcmp(received.GetCommandName(), "ERR") == 0) {
            const char* reason = received.GetData()->GetField("Message");
            m_Refusal = reason && *reason ? reason : "no reason given";
            TRV_REPORT(TRV_LEVEL_DEBUG, "The server closed the connection: %s", m_Refusal.c_str());
            *error = ECONNREFUSED;
            Disconnect();
            return 0;
        }
        if (header.Sequence != m_Sequence || header.Kind != kind) {
            TRV_REPORT(TRV_LEVEL_DEBUG, "A late reply (%u, %u) dropped", header.Sequence, m_Sequence);
            continue;
        }
        *message = received;
        return 1;
    }
}

// Reads directly without a watcher, for the greeting, and when called from inside a watched wait.
// Otherwise the socket's wait hook tells the watcher how long the call has waited, on this same
// thread, and m_Waiting makes calls from the watcher's handling fail or wait their turn.
int TRV_NetTransport::ReadWatched(uint32_t kind, std::string* payload, uint32_t timeout)
{
    if (!m_Watcher || m_Waiting || kind == TRV_NET_FRAME_HELLO)
        return m_Socket->ReadFrame(payload, m_Settings.MaxMessageSize, timeout);
    const Clock::time_point start = Clock::now();
    bool told = false;
    m_Waiting = true;
    m_Socket->SetWaitHook([this, start, &told] {
        told = true;
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        // The watcher can end the wait by answering 0 or by calling Disconnect from within
        // Waiting. The second sets m_Abandoned behind this test, which is why the return reads the
        // flag again.
        if (!m_Abandoned && !m_Watcher->Waiting(static_cast<uint32_t>(waited)))
            m_Abandoned = true;
        return m_Abandoned ? 0 : 1;
    });
    const int read = m_Socket->ReadFrame(payload, m_Settings.MaxMessageSize, timeout);
    // The hook refers to the local variable told, so it must be gone before this method returns.
    m_Socket->SetWaitHook(nullptr);
    m_Waiting = false;
    // WaitEnded is paired with at least one Waiting: a reply that comes before the hook first runs
    // leaves the watcher unaware of the call.
    if (told)
        m_Watcher->WaitEnded();
    return read;
}

int TRV_NetTransport::SendFileOp(TRV_NetMessage* request, uint32_t* error)
{
    if (m_Waiting) {
        *error = EBUSY;
        return 0;
    }
    if (!m_Socket) {
        *error = ENOTCONN;
        return 0;
    }
    // The number stays the same for the whole file operation; the data frames of a transfer carry
    // it as well.
    ++m_Sequence;
    std::string frame;
    TRV_NetEncodeMessage(&frame, m_Sequence, TRV_NET_FRAME_FILE_OP, *request);
    if (!m_Socket->WriteAll(frame.data(), frame.size())) {
        *error = ECONNRESET;
        Disconnect();
        return 0;
    }
    return 1;
}

void TRV_NetTransport::ReportRefusal(const TRV_NetMessage& reply)
{
    // The server's reason for a refusal (its read-only mode), as it gave it.
    char reason[TRV_MAX_PATH + 256];
    // The text comes from the server and is passed as an argument, not as the format, so a percent
    // sign in it is printed and not interpreted.
    if (reply.GetField("Message", reason, sizeof(reason)) && reason[0])
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", reason);
}

// One request with a "Path" and one reply, waited for up to a minute. Returns 1 only for an "OK"
// reply, which the caller then reads for its results; for another answer *error takes the reply's
// "ErrorCode", or TRV_ERR_INVALID when it has none.
int TRV_NetTransport::SimpleFileOperation(const char* name, const char* path, TRV_NetMessage* reply,
                                          uint32_t* error)
{
    TRV_NetMessage request(name);
    if (!path || !request.AddField("Path", path)) {
        *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    if (!SendFileOp(&request, error) || !WaitForFrame(TRV_NET_FRAME_FILE_OP, 60000, reply, error))
        return 0;
    if (strcmp(reply->GetCommandName(), "OK") != 0) {
        if (!reply->GetField("ErrorCode", error))
            *error = TRV_ERR_INVALID;
        ReportRefusal(*reply);
        return 0;
    }
    return 1;
}

int TRV_NetTransport::CreateDirectoryA(const char* path, uint32_t* error)
{
    TRV_NetMessage reply;
    return SimpleFileOperation("CreateDirectoryA", path, &reply, error);
}

int TRV_NetTransport::DeleteDirectory(const char* path, uint32_t* error)
{
    TRV_NetMessage reply;
    return SimpleFileOperation("DeleteDirectory", path, &reply, error);
}

int TRV_NetTransport::DeleteDirectory(const char* path, uint64_t* bytes, uint32_t* error)
{
    TRV_NetMessage reply;
    *bytes = 0;
    if (!SimpleFileOperation("DeleteDirectory", path, &reply, error))
        return 0;
    // A reply without a size leaves the 0 set above.
    reply.GetField("Size", bytes);
    return 1;
}

int TRV_NetTransport::ListDirectory(const char* path, std::vector<tagTRV_NET_DIR_ENTRY>* entries, uint32_t* error)
{
    TRV_NetMessage reply;
    uint32_t status = 0;
    TRV_ConfigObj* details = nullptr;
    entries->clear();
    *error = 0;
    // *error was set to 0 above, so a value found here came from the failed operation and is kept;
    // 0 means that the server answered "OK" but gave no usable listing.
    if (!SimpleFileOperation("ParseDirectory", path, &reply, error) || !reply.GetField("Status", &status) ||
        status != 1 || !reply.GetField("Details", &details) || !details) {
        if (!*error)
            *error = TRV_ERR_NOT_FOUND;
        return 0;
    }
    for (uint32_t i = 0; i < details->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!details->GetFieldByIndex(i, &field) || !field->IsConfigObj())
            continue;
        const TRV_ConfigObj* item = static_cast<TRV_ConfigObj*>(field);
        tagTRV_NET_DIR_ENTRY entry;
        char name[TRV_MAX_PATH] = {};
        if (!item->GetField("Name", name, sizeof(name)) || !item->GetField("Type", &entry.Type)) {
            *error = TRV_ERR_INVALID;
            return 0;
        }
        entry.Name = name;
        if (entry.Name.empty() || entry.Name == "." || entry.Name == ".." ||
            entry.Name.find_first_of("/\\") != std::string::npos) {
            TRV_REPORT(TRV_LEVEL_ERROR, "The server named an entry that is not a plain name - %s", name);
            entries->clear();
            *error = TRV_ERR_INVALID;
            return 0;
        }
        // Size and time are optional; an entry without them keeps the zeros of its type.
        item->GetField("Size", &entry.Size);
        item->GetField("ModificationTime", &entry.ModificationTime);
        entries->push_back(std::move(entry));
    }
    return 1;
}

int TRV_NetTransport::DeleteFileA(const char* path, uint32_t* error)
{
    TRV_NetMessage reply;
    return SimpleFileOperation("DeleteFileA", path, &reply, error);
}

// *error is written only when the operation fails. A caller who must tell a missing directory from
// a failed question sets it to 0 beforehand.
int TRV_NetTransport::IsDirectoryExists(const char* path, uint32_t* error)
{
    TRV_NetMessage reply;
    uint32_t status = 0;
    return SimpleFileOperation("IsDirectoryExists", path, &reply, error) && reply.GetField("Status", &status) &&
           status == 1;
}

int TRV_NetTransport::ParseDirectory(const char* path, TRV_ConfigObj** entries, uint32_t* error)
{
    TRV_NetMessage reply;
    uint32_t status = 0;
    TRV_ConfigObj* found = nullptr;
    if (!SimpleFileOperation("ParseDirectory", path, &reply, error) || !reply.GetField("Status", &status) ||
        status != 1 || !reply.GetField("Entries", &found) || !found) {
        if (!*error)
            *error = TRV_ERR_NOT_FOUND;
        return 0;
    }
    // Taken out of the reply, which is destroyed on return, so that the list can pass to the
    // caller.
    reply.RemoveField(found);
    *entries = found;
    return 1;
}

// The server answers "OK" with the size, then sends data frames and an end frame. The temporary
// file is made before the request goes out, so an unwritable destination costs no transfer, and
// its destructor removes it on each early return.
int TRV_NetTransport::DownloadFile(const char* source, const char* destination, uint32_t block, uint32_t,
                                   uint32_t* error, TRV_Event* stopEvent, TRV_NetProgressCallback progress,
                                   void* data)
{
    *error = 0;
    TRV_NetMessage request("DownloadFile");
    if (!source || !destination || !request.AddField("Source", source) || !request.AddField("BlockSize", block)) {
        *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    TemporaryFile file(destination);
    if (file.Fd() < 0) {
        *error = file.Error();
        return 0;
    }
    TRV_NetMessage reply;
    uint64_t size = 0;
    if (!SendFileOp(&request, error) || !WaitForFrame(TRV_NET_FRAME_FILE_OP, 60000, &reply, error))
        return 0;
    if (strcmp(reply.GetCommandName(), "OK") != 0 || !reply.GetField("Size", &size)) {
        if (!reply.GetField("ErrorCode", error))
            *error = TRV_ERR_INVALID;
        ReportRefusal(reply);
        return 0;
    }
    uint64_t modified = 0;
    // Used when the server names no mode; without a modification time the file keeps the time of
    // its writing.
    uint32_t mode = 0644;
    reply.GetField("ModificationTime", &modified);
    reply.GetField("Mode", &mode);
    uint64_t received = 0;
    uint32_t status = 0;
    std::string payload;
    for (;;) {
        // Data frames are read without the watcher, which sees only the wait for the first reply.
        // The minute applies to each frame, not to the whole file.
        if (m_Socket->ReadFrame(&payload, m_Settings.MaxMessageSize, 60000) != TRV_NET_READ_OK) {
            *error = ECONNRESET;
            Disconnect();
            return 0;
        }
        tagTRV_NET_FRAME_HEADER header;
        std::string name;
        const uint8_t* bytes = nullptr;
        size_t count = 0;
        // A frame must belong to this request, be data or the end, and stay within the announced
        // size: with a size of 100 and 90 received, a frame of 20 bytes is rejected before any of
        // it is written. There is no way to find the transfer's end after such a frame, so the
        // connection is closed.
        if (!TRV_NetDecodeHeader(reinterpret_cast<const uint8_t*>(payload.data()), payload.size(), &header, &name,
                                 &bytes, &count) ||
            header.Sequence != m_Sequence ||
            (header.Kind != TRV_NET_FRAME_DATA && header.Kind != TRV_NET_FRAME_DATA_END) ||
            (header.Kind == TRV_NET_FRAME_DATA && received + count > size)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "The server sent a malformed file transfer");
            *error = TRV_ERR_INVALID;
            Disconnect();
            return 0;
        }
        if (header.Kind == TRV_NET_FRAME_DATA_END) {
            // An end frame with content carries the server's error number as decimal digits; an
            // empty one reports no error. The bytes have no terminating zero, hence the copy into
            // a string for strtoul.
            if (count)
                status = static_cast<uint32_t>(strtoul(std::string(reinterpret_cast<const char*>(bytes), count).c_str(),
                                                       nullptr, 10));
            break;
        }
        // A stop keeps reading to the end frame, so that the connection stays
        // in step, but writes nothing more.
        if (!status && stopEvent && stopEvent->Wait(0) == 1)
            status = TRV_ERR_STOPPED;
        int osError = 0;
        // After a failed write, such as on a full disk, the loop goes on reading like after a stop
        // and keeps the first error.
        if (!status && !TRV_WriteFdAll(file.Fd(), bytes, count, &osError))
            status = static_cast<uint32_t>(osError);
        received += count;
        if (progress)
            progress(received, size, data);
    }
    // An end frame without an error is not enough: a file shorter than announced is not kept.
    if (!status && received != size)
        status = TRV_ERR_INVALID_FILE;
    if (!status && !file.Keep(mode, modified))
        status = file.Error();
    *error = status;
    return status == 0;
}

int TRV_NetTransport::UploadFile(const char* source, const char* destination, uint32_t block, uint32_t,
                                 uint32_t* error, TRV_Event* stopEvent, TRV_NetProgressCallback progress, void* data)
{
    return UploadFileEx(source, destination, block, 0, error, stopEvent, progress, data);
}

// Announces the file, waits for the server's consent, sends the data frames and the end frame,
// then waits for a second reply with the verdict on the complete file. Size, time and mode are
// taken from the open descriptor, so they describe the file that is read even if its name is
// replaced meanwhile.
int TRV_NetTransport::UploadFileEx(const char* source, const char* destination, uint32_t block, uint32_t overwrite,
                                   uint32_t* error, TRV_Event* stopEvent, TRV_NetProgressCallback progress,
                                   void* data)
{
    *error = 0;
    int fd = source ? open(source, O_RDONLY | O_CLOEXEC) : -1;
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *error = fd < 0 ? static_cast<uint32_t>(errno) : TRV_ERR_INVALID_FILE;
        if (fd >= 0)
            close(fd);
        return 0;
    }
    // A file held exclusively (TRV_FILE_OPEN_EXCLUSIVE) is in use: not sent.
    if (flock(fd, LOCK_SH | LOCK_NB) != 0) {
        *error = static_cast<uint32_t>(errno);
        close(fd);
        return 0;
    }
    // Closes the file on the returns from here on, which also releases the shared lock; the
    // returns above close it by hand.
    struct Closer {
        int Fd;
        ~Closer() { close(Fd); }
    } closer{fd};
    TRV_NetMessage request("UploadFile");
    uint64_t size = static_cast<uint64_t>(info.st_size);
    const uint64_t modified =
        TRV_UnixTimeToAbsTime(info.st_mtim.tv_sec, static_cast<uint32_t>(info.st_mtim.tv_nsec));
    if (!destination || !request.AddField("Destination", destination) ||
        !request.GetData()->AddField("Size", size, 0) ||
        !request.GetData()->AddField("ModificationTime", modified, 0) ||
        !request.AddField("Mode", static_cast<uint32_t>(info.st_mode & 07777)) ||
        !request.AddField("Overwrite", overwrite)) {
        *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    TRV_NetMessage reply;
    if (!SendFileOp(&request, error) || !WaitForFrame(TRV_NET_FRAME_FILE_OP, 60000, &reply, error))
        return 0;
    if (strcmp(reply.GetCommandName(), "OK") != 0) {
        if (!reply.GetField("ErrorCode", error))
            *error = TRV_ERR_INVALID;
        ReportRefusal(reply);
        return 0;
    }
    // Held between 1 KiB and 1 MiB: 0 becomes 1024, which also keeps the read below from asking
    // for nothing and taking that for the file's end.
    block = block < 1024 ? 1024 : block > 1024 * 1024 ? 1024 * 1024 : block;
    std::string buffer(block, '\0');
    std::string frame;
    uint64_t sent = 0;
    uint32_t status = 0;
    // An empty file skips the loop and is sent as the end frame alone.
    while (sent < size) {
        if (stopEvent && stopEvent->Wait(0) == 1) {
            status = TRV_ERR_STOPPED;
            break;
        }
        // Reads no further than the announced size, even if the file grows meanwhile: 40000 bytes
        // in blocks of 16384 go as 16384, 16384 and 7232. If the file shrank, read gives 0 early
        // and the upload ends with TRV_ERR_INVALID_FILE.
        ssize_t got = read(fd, buffer.data(), size - sent < block ? size - sent : block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            status = got < 0 ? static_cast<uint32_t>(errno) : TRV_ERR_INVALID_FILE;
            break;
        }
        frame.clear();
        TRV_NetEncodeData(&frame, m_Sequence, TRV_NET_FRAME_DATA, buffer.data(), static_cast<size_t>(got));
        if (!m_Socket->WriteAll(frame.data(), frame.size())) {
            *error = ECONNRESET;
            Disconnect();
            return 0;
        }
        sent += static_cast<uint64_t>(got);
        if (progress)
            progress(sent, size, data);
    }
    // A short upload still ends with the end frame: the server then finds it
    // incomplete and drops it.
    frame.clear();
    TRV_NetEncodeData(&frame, m_Sequence, TRV_NET_FRAME_DATA_END, "", 0);
    if (!m_Socket->WriteAll(frame.data(), frame.size())) {
        *error = ECONNRESET;
        Disconnect();
        return 0;
    }
    // Waited for after a stop or a read error too, so that this reply is not left in the stream.
    if (!WaitForFrame(TRV_NET_FRAME_FILE_OP, 60000, &reply, error))
        return 0;
    // The local reason goes before the server's answer, which could only say that the file arrived
    // incomplete.
    if (status) {
        *error = status;
        return 0;
    }
    if (strcmp(reply.GetCommandName(), "OK") != 0) {
        if (!reply.GetField("ErrorCode", error))
            *error = TRV_ERR_INVALID;
        ReportRefusal(reply);
        return 0;
    }
    return 1;
}
