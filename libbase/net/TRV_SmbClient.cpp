/*
 * Browses SMB servers and shares anonymously through libsmbclient, which is loaded at run time on
 * first use, so the program starts without it. Each request takes the one lock, builds a fresh
 * context with the current timeout, calls the library through the bound function pointers and
 * frees the context before the lock is released. Errors are errno values; ENOSYS tells that the
 * library or a context could not be had. The function table, once filled, is only read.
 */
#include "net/private/TRV_SmbClient.h"

#include <fcntl.h>
#include <libsmbclient.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <type_traits>

#include "core/TRV_Reporter.h"
#include "platform/TRV_SharedLibrary.h"

namespace {

// One list makes both the pointer slots and the code that binds them, so a function added here
// gets both. Each one listed is required: if one is missing, the library counts as not loaded.
#define TRV_SMB_FUNCTIONS(X)         \
    X(smbc_new_context)              \
    X(smbc_init_context)             \
    X(smbc_free_context)             \
    X(smbc_setDebug)                 \
    X(smbc_setTimeout)               \
    X(smbc_setFunctionAuthData)      \
    X(smbc_setOptionUseKerberos)     \
    X(smbc_setOptionFallbackAfterKerberos) \
    X(smbc_getFunctionOpendir)       \
    X(smbc_getFunctionReaddir)       \
    X(smbc_getFunctionClosedir)      \
    X(smbc_getFunctionStatVFS)       \
    X(smbc_getFunctionOpen)          \
    X(smbc_getFunctionClose)

struct SmbApi {
// decltype takes the type from the library's header without using the function, so nothing has to
// be linked. The "::" is needed because the member has the same name.
#define TRV_SMB_SLOT(name) decltype(&::name) name;
    TRV_SMB_FUNCTIONS(TRV_SMB_SLOT)
#undef TRV_SMB_SLOT
    bool Loaded = false;
};

const SmbApi& Smb()
{
    // Initialised once, even when several threads arrive together. A failed load is kept as well
    // and not tried again in this process.
    static const SmbApi api = [] {
        SmbApi loaded{};
        static TRV_SharedLibrary library;
        std::string message;
        if (!library.Open("libsmbclient.so.0", &message)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot load libsmbclient.so.0 - %s", message.c_str());
            return loaded;
        }
        bool complete = true;
// Bind stands left of the &&, so the remaining functions are still tried after one is missing.
#define TRV_SMB_BIND(name) complete = library.Bind(#name, &loaded.name) && complete;
        TRV_SMB_FUNCTIONS(TRV_SMB_BIND)
#undef TRV_SMB_BIND
        if (!complete)
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot load libsmbclient.so.0 - a function is missing");
        loaded.Loaded = complete;
        return loaded;
    }();
    return api;
}

// Held for a whole request sequence, so requests run one after another. It is not recursive: code
// that calls ListUrl must not hold it.
std::mutex g_SmbLock;
// libsmbclient's own default (and smbclient's): a file server that is slow
// to answer (a NAS waking its disks, a Samba server starting the worker of
// its share list) still answers a search.
constexpr uint32_t kDefaultTimeout = 20000;
// Atomic because it is set without the lock; a new value takes effect with the next context.
std::atomic<uint32_t> g_Timeout{kDefaultTimeout};

// Anonymous sessions: the user name and password stay empty.
void AnonymousAuth(const char*, const char*, char*, int, char* user, int userLength, char* password,
                   int passwordLength)
{
    if (user && userLength > 0)
        user[0] = '\0';
    if (password && passwordLength > 0)
        password[0] = '\0';
}

// One context per request sequence, made and freed under the lock.
class Context {
public:
    Context()
    {
        // A constructor that gives up leaves m_Context null, which callers test through Get().
        const SmbApi& api = Smb();
        if (!api.Loaded)
            return;
        m_Context = api.smbc_new_context();
        if (!m_Context)
            return;
        // The settings are made before smbc_init_context, so the context starts with them.
        api.smbc_setDebug(m_Context, 0);
        api.smbc_setTimeout(m_Context, static_cast<int>(g_Timeout.load()));
        api.smbc_setFunctionAuthData(m_Context, AnonymousAuth);
        api.smbc_setOptionUseKerberos(m_Context, 0);
        api.smbc_setOptionFallbackAfterKerberos(m_Context, 1);
        if (!api.smbc_init_context(m_Context)) {
            // A context that failed to initialise is freed here and cleared, so the destructor
            // does not free it a second time.
            api.smbc_free_context(m_Context, 1);
            m_Context = nullptr;
        }
    }
    ~Context()
    {
        if (m_Context)
            Smb().smbc_free_context(m_Context, 1);
    }
    // A copy would hold the same pointer and free it twice.
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    SMBCCTX* Get() const { return m_Context; }

private:
    SMBCCTX* m_Context = nullptr;
};

uint32_t LastError(uint32_t otherwise)
{
    // Relies on the caller setting errno to 0 before the library call; otherwise an older error
    // could be taken for this one.
    return errno ? static_cast<uint32_t>(errno) : otherwise;
}

// Lists one URL's entries of the given kinds.
int ListUrl(const std::string& url, std::vector<tagTRV_SMB_ENTRY>* entries, unsigned kind1, unsigned kind2,
            uint32_t* error)
{
    // Declared before the context and so destroyed after it: the context is freed while the lock
    // is still held, on every return path.
    std::lock_guard<std::mutex> guard(g_SmbLock);
    Context context;
    if (!context.Get()) {
        if (error)
            *error = ENOSYS;
        return 0;
    }
    const SmbApi& api = Smb();
    errno = 0;
    // The getter returns a function pointer, which is then called with the same context; the other
    // requests follow this pattern.
    SMBCFILE* dir = api.smbc_getFunctionOpendir(context.Get())(context.Get(), url.c_str());
    if (!dir) {
        if (error)
            *error = LastError(EHOSTUNREACH);
        return 0;
    }
    while (struct smbc_dirent* entry = api.smbc_getFunctionReaddir(context.Get())(context.Get(), dir)) {
        // A caller that wants a single kind passes it twice. Matches are appended, and entries
        // already in the list stay.
        if (entry->smbc_type != kind1 && entry->smbc_type != kind2)
            continue;
        tagTRV_SMB_ENTRY item;
        item.Name = entry->name;
        item.Comment = entry->comment ? entry->comment : "";
        item.Disk = entry->smbc_type == SMBC_FILE_SHARE ? 1 : 0;
        entries->push_back(std::move(item));
    }
    api.smbc_getFunctionClosedir(context.Get())(context.Get(), dir);
    return 1;
}

}  // namespace

int TRV_SmbAvailable()
{
    return Smb().Loaded ? 1 : 0;
}

void TRV_SmbSetTimeout(uint32_t milliseconds)
{
    // 0 brings back the default of 20000.
    g_Timeout.store(milliseconds ? milliseconds : kDefaultTimeout);
}

int TRV_SmbListServers(std::vector<tagTRV_SMB_ENTRY>* servers, uint32_t* error)
{
    std::vector<tagTRV_SMB_ENTRY> groups;
    // Two levels: the root URL lists the workgroups, then each workgroup's URL lists its servers.
    // Each ListUrl call takes the lock by itself, so other requests may run in between.
    if (!ListUrl("smb://", &groups, SMBC_WORKGROUP, SMBC_WORKGROUP, error))
        return 0;
    int answered = 0;
    for (const tagTRV_SMB_ENTRY& group : groups) {
        std::vector<tagTRV_SMB_ENTRY> found;
        // One silent workgroup does not spoil the search. It may leave its code in *error although
        // another one answers, so the error counts only when 0 is returned.
        if (!ListUrl("smb://" + group.Name, &found, SMBC_SERVER, SMBC_SERVER, error))
            continue;
        answered = 1;
        for (tagTRV_SMB_ENTRY& server : found) {
            bool known = false;
            // A server may turn up in several workgroups or be in the caller's list already; the
            // first entry of a name is kept. Names are compared exactly, letter case included.
            for (const tagTRV_SMB_ENTRY& other : *servers)
                known = known || other.Name == server.Name;
            if (!known)
                servers->push_back(std::move(server));
        }
    }
    return answered || groups.empty() ? answered : 0;
}

int TRV_SmbListShares(const char* host, std::vector<tagTRV_SMB_ENTRY>* shares, uint32_t* error)
{
    // A '/' would carry the URL on into a share or directory, and the listing would no longer be
    // that of the host.
    if (!host || !*host || strchr(host, '/')) {
        if (error)
            *error = EINVAL;
        return 0;
    }
    return ListUrl(std::string("smb://") + host, shares, SMBC_FILE_SHARE, SMBC_FILE_SHARE, error);
}

// With 512 and 8 the unit is 4096 bytes; with 512 and 0 it is 512.
uint64_t TRV_SmbBlockUnit(uint64_t blockSize, uint64_t fragmentSize)
{
    // libsmbclient answers the bytes of a sector in f_bsize and the sectors
    // of an allocation unit in f_frsize (f_blocks counts allocation units);
    // without a fragment count a block is f_bsize bytes.
    return fragmentSize ? blockSize * fragmentSize : blockSize;
}

int TRV_SmbShareState(const char* host, const char* share, tagTRV_SMB_SHARE_STATE* state, uint32_t* error)
{
    *state = tagTRV_SMB_SHARE_STATE{};
    // The state has been reset by now, so a refused call also leaves one that says not accessible,
    // with no sizes.
    if (!host || !*host || !share || !*share || strchr(host, '/') || strchr(share, '/')) {
        if (error)
            *error = EINVAL;
        return 0;
    }
    std::string url = std::string("smb://") + host + "/" + share;
    std::lock_guard<std::mutex> guard(g_SmbLock);
    Context context;
    if (!context.Get()) {
        if (error)
            *error = ENOSYS;
        return 0;
    }
    const SmbApi& api = Smb();
    errno = 0;
    SMBCFILE* dir = api.smbc_getFunctionOpendir(context.Get())(context.Get(), url.c_str());
    if (!dir) {
        if (error)
            *error = LastError(EACCES);
        return 1;  // answered: the share cannot be reached
    }
    api.smbc_getFunctionClosedir(context.Get())(context.Get(), dir);
    // Being able to open the top directory is what counts as accessible. If the space query below
    // fails, the sizes stay 0 and the call still returns 1.
    state->Accessible = 1;
    struct statvfs space {};
    if (api.smbc_getFunctionStatVFS(context.Get())(context.Get(), const_cast<char*>(url.c_str()), &space) == 0) {
        const uint64_t unit = TRV_SmbBlockUnit(space.f_bsize, space.f_frsize);
        // Widened to 64 bits before multiplying: 1000 blocks of a 4096-byte unit give 4096000
        // bytes.
        state->Total = static_cast<uint64_t>(space.f_blocks) * unit;
        state->Free = static_cast<uint64_t>(space.f_bavail) * unit;
        state->ReadOnly = (space.f_flag & SMBC_VFS_FEATURE_RDONLY) ? 1 : 0;
    }
    // Servers seldom flag a read-only share in its file system answer; asking
    // to open the share's top directory for writing (nothing is created) is
    // refused on a share the session cannot write, and answered "is a
    // directory" on one it can.
    if (!state->ReadOnly) {
        // Cleared so that the test below sees the error of this open. Only the three refusals
        // listed mean read-only; another error leaves the share marked writable.
        errno = 0;
        SMBCFILE* file = api.smbc_getFunctionOpen(context.Get())(context.Get(), url.c_str(), O_RDWR, 0);
        if (file)
            api.smbc_getFunctionClose(context.Get())(context.Get(), file);
        else if (errno == EACCES || errno == EPERM || errno == EROFS)
            state->ReadOnly = 1;
    }
    return 1;
}
