#include "net/TRV_NetServerAgent.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <openssl/rand.h>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "net/TRV_NetFrame.h"
#include "net/TRV_NetMessage.h"
#include "net/TRV_VirtualCmdServer.h"
#include "text/TRV_Time.h"

namespace {

constexpr uint32_t kHandshakeTimeout = 10000;
constexpr uint32_t kMinBlock = 1024;
constexpr uint32_t kMaxBlock = 1024 * 1024;
// Permission bits that the transport's file operations need.
constexpr uint32_t kPermissionDownload = 1;
constexpr uint32_t kPermissionUpload = 2;

// openat2 below the directory, refusing "..", absolute paths and every
// symbolic link on the way.
int OpenBeneath(int dirFd, const char* relative, uint64_t flags, uint64_t mode)
{
    open_how how = {};
    how.flags = flags | O_CLOEXEC | O_NOFOLLOW;
    how.mode = (flags & O_CREAT) ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    return static_cast<int>(syscall(SYS_openat2, dirFd, relative, &how, sizeof(how)));
}

void SplitPath(const std::string& relative, std::string* parent, std::string* base)
{
    size_t slash = relative.rfind('/');
    *parent = slash == std::string::npos ? "." : relative.substr(0, slash);
    *base = slash == std::string::npos ? relative : relative.substr(slash + 1);
}

std::string RandomHex(size_t bytes)
{
    std::string text;
    unsigned char buffer[32];
    if (bytes > sizeof(buffer) || RAND_bytes(buffer, static_cast<int>(bytes)) != 1)
        return text;
    char hex[3];
    for (size_t i = 0; i < bytes; ++i) {
        snprintf(hex, sizeof(hex), "%02x", buffer[i]);
        text += hex;
    }
    return text;
}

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

TRV_NetServerAgent::TRV_NetServerAgent(TRV_VirtualCmdServer* server, std::unique_ptr<TRV_NetSocket> socket,
                                       uint32_t id)
    : m_Server(server), m_Socket(std::move(socket)), m_Id(id), m_ConnectTime(TRV_GetAbsTime()),
      m_Nonce(RandomHex(32))
{
    if (!m_Nonce.empty())
        SetObjectValid(1);
}

TRV_NetServerAgent::~TRV_NetServerAgent()
{
    StopConnection();
    Unlock(__FILE__);
}

void TRV_NetServerAgent::SetLoggedIn(uint32_t loggedIn, uint32_t permissions)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_LoggedIn = loggedIn;
    m_Permissions = loggedIn ? permissions : 0;
    if (!loggedIn)
        m_TransferNames.clear();
}

uint32_t TRV_NetServerAgent::IsLoggedIn() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_LoggedIn;
}

uint32_t TRV_NetServerAgent::GetPermissions() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Permissions;
}

void TRV_NetServerAgent::AddTransferName(const char* path)
{
    if (!path || !*path)
        return;
    std::lock_guard<std::mutex> guard(m_Lock);
    m_TransferNames.insert(path);
}

int TRV_NetServerAgent::IsTransferName(const char* path) const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return path && m_TransferNames.count(path) ? 1 : 0;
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

uint32_t TRV_NetServerAgent::ThreadFunc()
{
    struct Finish {
        std::atomic<int>& Flag;
        ~Finish() { Flag.store(1); }
    } finish{m_Finished};

    if (!m_Server->WaitUntilOpen() || !m_Socket->Handshake(kHandshakeTimeout))
        return 0;

    // The connection event comes before the greeting: once a client has
    // read the greeting, whatever the server keeps per connection exists.
    m_Server->ConnectEvent(this);
    TRV_NetMessage hello("HELLO");
    hello.AddField("Version", m_Server->GetVersion());
    hello.AddField("LoginMode", m_Server->GetServerLoginMode());
    hello.GetData()->AddField("ServerStartTime", m_Server->GetServerStartTime(), 0);
    hello.GetData()->AddField("ServerConnectTime", m_ConnectTime, 0);
    hello.AddField("Nonce", m_Nonce.c_str());
    hello.AddField("ConnectionId", m_Id);
    std::string frame;
    TRV_NetEncodeMessage(&frame, 0, TRV_NET_FRAME_HELLO, hello);
    if (!SendFrame(frame)) {
        m_Server->DisconnectEvent(this);
        return 0;
    }

    const uint32_t maxSize = m_Server->GetSettings().MaxMessageSize;
    std::string payload;
    TRV_NetMessage request;
    TRV_NetMessage reply;
    for (;;) {
        int read = m_Socket->ReadFrame(&payload, maxSize, TRV_INFINITE);
        if (read == TRV_NET_READ_CLOSED)
            break;
        if (read == TRV_NET_READ_TOO_LARGE) {
            TRV_REPORT(5, "Connection %u: a message larger than %u bytes, connection closed", m_Id, maxSize);
            break;
        }
        if (read != TRV_NET_READ_OK) {
            TRV_REPORT(5, "Connection %u: a message cut short, connection closed", m_Id);
            break;
        }
        tagTRV_NET_FRAME_HEADER header;
        if (!TRV_NetDecodeMessage(reinterpret_cast<const uint8_t*>(payload.data()), payload.size(), &header,
                                  &request) ||
            header.Kind == TRV_NET_FRAME_HELLO) {
            TRV_REPORT(5, "Connection %u: a malformed message, connection closed", m_Id);
            break;
        }
        if (header.Kind == TRV_NET_FRAME_FILE_OP) {
            if (!HandleFileOperation(header.Sequence, request))
                break;
            continue;
        }
        reply.Init("ERR");
        m_Server->DoCommand(this, &request, &reply);
        frame.clear();
        TRV_NetEncodeMessage(&frame, header.Sequence, TRV_NET_FRAME_COMMAND, reply);
        if (!SendFrame(frame))
            break;
    }
    m_Server->DisconnectEvent(this);
    return 1;
}

int TRV_NetServerAgent::CheckTransferPath(const char* path, uint32_t permission, std::string* relative,
                                          uint32_t* error) const
{
    *error = TRV_ERR_ACCESS_DENIED;
    if (!IsLoggedIn()) {
        TRV_REPORT(5, "Connection %u: a file operation before login was refused", m_Id);
        return 0;
    }
    if (permission && !(GetPermissions() & permission)) {
        TRV_REPORT(5, "Connection %u: a file operation without permission was refused", m_Id);
        return 0;
    }
    const std::string& root = m_Server->GetSettings().ReportsDirectory;
    std::string name = path ? path : "";
    if (m_Server->GetReportsDirFd() < 0 || !IsTransferName(name.c_str()) || root.empty() ||
        name.compare(0, root.size(), root) != 0 || name.size() <= root.size() + 1 || name[root.size()] != '/') {
        TRV_REPORT(5, "Connection %u: a file operation on a path not handed to it was refused - %s", m_Id,
                   name.c_str());
        return 0;
    }
    *relative = name.substr(root.size() + 1);
    *error = 0;
    return 1;
}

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
    block = block < kMinBlock ? kMinBlock : block > kMaxBlock ? kMaxBlock : block;
    if (!CheckTransferPath(source, kPermissionDownload, &relative, error))
        return 0;
    FdCloser file(OpenBeneath(m_Server->GetReportsDirFd(), relative.c_str(), O_RDONLY, 0));
    struct stat info;
    if (file.Get() < 0 || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        *error = file.Get() < 0 ? static_cast<uint32_t>(errno) : TRV_ERR_INVALID_FILE;
        return 0;
    }
    reply->Init("OK");
    reply->GetData()->AddField("Size", static_cast<uint64_t>(info.st_size), 0);
    std::string frame;
    TRV_NetEncodeMessage(&frame, sequence, TRV_NET_FRAME_FILE_OP, *reply);
    if (!SendFrame(frame))
        return -1;
    std::string buffer(block, '\0');
    uint64_t left = static_cast<uint64_t>(info.st_size);
    uint32_t status = 0;
    while (left) {
        ssize_t got = read(file.Get(), buffer.data(), left < block ? left : block);
        if (got < 0 && errno == EINTR)
            continue;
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
    if (!CheckTransferPath(destination, kPermissionUpload, &relative, error))
        return 0;
    std::string parent, base;
    SplitPath(relative, &parent, &base);
    FdCloser dir(OpenBeneath(m_Server->GetReportsDirFd(), parent.c_str(), O_PATH | O_DIRECTORY, 0));
    std::string temporary = "." + base + ".upload-" + RandomHex(8);
    FdCloser file(dir.Get() < 0 ? -1
                                : OpenBeneath(dir.Get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600));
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
        if (!TRV_NetDecodeHeader(reinterpret_cast<const uint8_t*>(payload.data()), payload.size(), &header, &name,
                                 &data, &dataSize) ||
            header.Sequence != sequence ||
            (header.Kind != TRV_NET_FRAME_DATA && header.Kind != TRV_NET_FRAME_DATA_END) ||
            received + dataSize > size) {
            TRV_REPORT(5, "Connection %u: a malformed upload, connection closed", m_Id);
            status = TRV_ERR_INVALID;
            break;
        }
        if (header.Kind == TRV_NET_FRAME_DATA_END) {
            ended = 1;
            break;
        }
        int osError = 0;
        if (!status && !TRV_WriteFdAll(file.Get(), data, dataSize, &osError))
            status = static_cast<uint32_t>(osError);
        received += dataSize;
    }
    if (!status && (received != size || fsync(file.Get()) != 0))
        status = TRV_ERR_INVALID_FILE;
    const std::string& root = m_Server->GetSettings().ReportsDirectory;
    std::string temporaryPath = root + "/" + (parent == "." ? "" : parent + "/") + temporary;
    if (!status && !m_Server->ValidateUpload(temporaryPath.c_str(), destination))
        status = TRV_ERR_INVALID_FILE;
    if (!status && renameat(dir.Get(), temporary.c_str(), dir.Get(), base.c_str()) != 0)
        status = static_cast<uint32_t>(errno);
    if (status)
        unlinkat(dir.Get(), temporary.c_str(), 0);
    if (!ended)
        return -1;
    if (status) {
        *error = status;
        return 0;
    }
    reply->Init("OK");
    return 1;
}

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
        TRV_REPORT(5, "Connection %u: unknown file operation - %s", m_Id, name);
        *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    if (!CheckTransferPath(path, isQuery ? kPermissionDownload : kPermissionUpload, &relative, error))
        return 0;
    std::string parent, base;
    SplitPath(relative, &parent, &base);
    FdCloser dir(OpenBeneath(m_Server->GetReportsDirFd(), parent.c_str(), O_PATH | O_DIRECTORY, 0));
    if (dir.Get() < 0) {
        *error = static_cast<uint32_t>(errno);
        return 0;
    }
    int done;
    if (!strcmp(name, "DeleteFileA"))
        done = unlinkat(dir.Get(), base.c_str(), 0) == 0;
    else if (!strcmp(name, "DeleteDirectory"))
        done = unlinkat(dir.Get(), base.c_str(), AT_REMOVEDIR) == 0;
    else if (isCreate)
        done = mkdirat(dir.Get(), base.c_str(), 0700) == 0;
    else {
        FdCloser target(OpenBeneath(dir.Get(), base.c_str(), O_RDONLY | O_DIRECTORY, 0));
        done = target.Get() >= 0;
        reply->Init("OK");
        reply->AddField("Status", static_cast<uint32_t>(done));
        if (done && !strcmp(name, "ParseDirectory")) {
            int listFd = dup(target.Get());
            DIR* listing = listFd >= 0 ? fdopendir(listFd) : nullptr;
            TRV_ConfigObj* entries = new TRV_ConfigObj("Entries", nullptr);
            while (listing) {
                dirent* entry = readdir(listing);
                if (!entry)
                    break;
                if (strcmp(entry->d_name, ".") && strcmp(entry->d_name, ".."))
                    entries->AddField("Name", entry->d_name, 0);
            }
            if (listing)
                closedir(listing);
            else if (listFd >= 0)
                close(listFd);
            reply->AddField(entries);
        }
        return 1;
    }
    if (!done) {
        *error = static_cast<uint32_t>(errno);
        return 0;
    }
    reply->Init("OK");
    return 1;
}
