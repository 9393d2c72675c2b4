/*
 * Answers who owns a file and what a user or group id is called, and can hand a directory and its
 * regular files to another owner. Id look-ups end in one process-wide NameCache, which asks the
 * name service outside its lock and remembers definite answers only. File queries first read the
 * ids from TRV_GetFileInfo, then take the same path through the cache, and finish in CopyName or
 * TRV_SplitAccountName. Name-to-id look-ups and the ownership change bypass the cache.
 */
#include "fs/TRV_Users.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/TRV_Errors.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_ReadOnlyGate.h"
#include "text/TRV_String.h"

namespace {

// Ids seen by a long-running server stay few; the bound only guards
// against a pathological tree with millions of distinct ids.
constexpr size_t kMaxCachedNames = 65536;

enum class IdKind { User, Group };

class NameCache {
public:
    // Returns a copy, so a later clear of the map cannot invalidate what a caller holds.
    std::string Lookup(IdKind kind, uint32_t id)
    {
        auto& map = kind == IdKind::User ? m_Users : m_Groups;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            auto it = map.find(id);
            if (it != map.end())
                return it->second;
        }
        bool definitive = true;
        // Runs without the lock, so a slow name service does not hold up threads whose ids are
        // already cached. Two threads may therefore resolve the same id at once; emplace then
        // keeps the entry that came first.
        std::string name = Resolve(kind, id, &definitive);
        if (definitive) {
            std::lock_guard<std::mutex> lock(m_Lock);
            // A full map is emptied as a whole rather than trimmed, and the ids are simply
            // resolved again when next asked for. Users and groups are bounded separately.
            if (map.size() >= kMaxCachedNames)
                map.clear();
            map.emplace(id, name);
        }
        return name;
    }

private:
    // The name of the id, or its number when the name service does not
    // know it. definitive is false after a lookup error (the number is then
    // shown but not cached, so a later call asks again).
    static std::string Resolve(IdKind kind, uint32_t id, bool* definitive)
    {
        long hint = sysconf(kind == IdKind::User ? _SC_GETPW_R_SIZE_MAX : _SC_GETGR_R_SIZE_MAX);
        // The size from sysconf is only a hint and may be -1 when the system sets no limit, hence
        // the fallback of 16384 bytes.
        std::vector<char> buffer(hint > 0 ? static_cast<size_t>(hint) : 16384);
        for (;;) {
            int rc;
            const char* name = nullptr;
            if (kind == IdKind::User) {
                struct passwd entry {};
                struct passwd* result = nullptr;
                rc = getpwuid_r(id, &entry, buffer.data(), buffer.size(), &result);
                if (rc == 0 && result)
                    name = result->pw_name;
            } else {
                struct group entry {};
                struct group* result = nullptr;
                rc = getgrgid_r(id, &entry, buffer.data(), buffer.size(), &result);
                if (rc == 0 && result)
                    name = result->gr_name;
            }
            // ERANGE means the entry did not fit. From 16384 the buffer doubles eight times to
            // 4194304 (1 << 22); ERANGE at that size leaves the loop as a lookup error, so the
            // number is returned and not cached.
            if (rc == ERANGE && buffer.size() < (1u << 22)) {
                buffer.resize(buffer.size() * 2);
                continue;
            }
            // name points into buffer, so it must become a std::string before buffer goes away. An
            // empty name counts as none and gives the number.
            if (name && *name)
                return name;
            // Not found is answered with 0 and no entry (or ENOENT and the
            // like by some modules); anything else is a lookup failure.
            *definitive = rc == 0 || rc == ENOENT || rc == ESRCH || rc == EBADF || rc == EPERM;
            return std::to_string(id);
        }
    }

    // Guards both maps; hold it for every access to either.
    std::mutex m_Lock;
    std::unordered_map<uint32_t, std::string> m_Users;
    std::unordered_map<uint32_t, std::string> m_Groups;
};

NameCache& Cache()
{
    // Built on the first call; the language makes that initialisation safe when several threads
    // arrive together.
    static NameCache cache;
    return cache;
}

// Common ending of the name queries: sets *error on each path, when error is given, and turns a
// failed copy into TRV_ERR_TRUNCATED.
int CopyName(const std::string& name, char* buffer, uint32_t capacity, uint32_t* error)
{
    if (!buffer || capacity == 0) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    if (!TRV_StrnCpy(buffer, name.c_str(), capacity)) {
        if (error)
            *error = TRV_ERR_TRUNCATED;
        return 0;
    }
    if (error)
        *error = TRV_ERR_NONE;
    return 1;
}

// Picks the uid or gid from one file query. On failure *name is untouched and the error is the one
// TRV_GetFileInfo reported.
int FileOwnerName(IdKind kind, const char* path, std::string* name, uint32_t* error)
{
    tagTRV_FILE_INFO info{};
    if (!TRV_GetFileInfo(path, 0, &info, error))
        return 0;
    *name = Cache().Lookup(kind, kind == IdKind::User ? info.Uid : info.Gid);
    return 1;
}

int FileAccountEx(IdKind kind, const char* path, char* name, uint32_t nameCapacity, char* domain,
                  uint32_t domainCapacity, uint32_t* error)
{
    // Both outputs are emptied first, so a caller that ignores the result sees empty strings
    // rather than old content when the file cannot be examined.
    if (name && nameCapacity > 0)
        name[0] = '\0';
    if (domain && domainCapacity > 0)
        domain[0] = '\0';
    std::string account;
    if (!FileOwnerName(kind, path, &account, error))
        return 0;
    if (!TRV_SplitAccountName(account.c_str(), name, nameCapacity, domain, domainCapacity)) {
        if (error)
            *error = TRV_ERR_TRUNCATED;
        return 0;
    }
    if (error)
        *error = TRV_ERR_NONE;
    return 1;
}

}  // namespace

int TRV_GetUserNameFromId(uint32_t uid, char* buffer, uint32_t capacity, uint32_t* error)
{
    return CopyName(Cache().Lookup(IdKind::User, uid), buffer, capacity, error);
}

int TRV_GetGroupNameFromId(uint32_t gid, char* buffer, uint32_t capacity, uint32_t* error)
{
    return CopyName(Cache().Lookup(IdKind::Group, gid), buffer, capacity, error);
}

int TRV_GetFileUser(const char* path, char* buffer, uint32_t capacity, uint32_t* error)
{
    if (buffer && capacity > 0)
        buffer[0] = '\0';
    std::string name;
    if (!FileOwnerName(IdKind::User, path, &name, error))
        return 0;
    return CopyName(name, buffer, capacity, error);
}

int TRV_GetFileGroup(const char* path, char* buffer, uint32_t capacity, uint32_t* error)
{
    if (buffer && capacity > 0)
        buffer[0] = '\0';
    std::string name;
    if (!FileOwnerName(IdKind::Group, path, &name, error))
        return 0;
    return CopyName(name, buffer, capacity, error);
}

int TRV_SplitAccountName(const char* account, char* user, uint32_t userCapacity, char* domain,
                         uint32_t domainCapacity)
{
    std::string text = account ? account : "";
    std::string name = text;
    std::string realm;
    // A backslash takes precedence over an at sign, and the first backslash but the last at sign
    // divides the text. "DOM\ann@x" gives name "ann@x" and domain "DOM"; "a@b@c" gives name "a@b"
    // and domain "c".
    size_t backslash = text.find('\\');
    size_t at = text.rfind('@');
    if (backslash != std::string::npos) {
        realm = text.substr(0, backslash);
        name = text.substr(backslash + 1);
    } else if (at != std::string::npos) {
        name = text.substr(0, at);
        realm = text.substr(at + 1);
    } else {
        // If the host name cannot be had, the domain stays empty and the split still goes on.
        char host[256];
        if (TRV_GetHostName(host, sizeof(host)))
            realm = host;
    }
    int ok = TRV_StrnCpy(user, name.c_str(), userCapacity);
    // The &= does not short-circuit, so the domain is copied even when the user name did not fit.
    ok &= TRV_StrnCpy(domain, realm.c_str(), domainCapacity);
    return ok;
}

int TRV_GetFileUserEx(const char* path, char* user, uint32_t userCapacity, char* domain,
                      uint32_t domainCapacity, uint32_t* error)
{
    return FileAccountEx(IdKind::User, path, user, userCapacity, domain, domainCapacity, error);
}

int TRV_GetFileGroupEx(const char* path, char* group, uint32_t groupCapacity, char* domain,
                       uint32_t domainCapacity, uint32_t* error)
{
    return FileAccountEx(IdKind::Group, path, group, groupCapacity, domain, domainCapacity, error);
}

int TRV_GetUserName(char* buffer, uint32_t capacity)
{
    // Uses the effective id, so a process running under another identity gets that identity's
    // name.
    return TRV_GetUserNameFromId(static_cast<uint32_t>(geteuid()), buffer, capacity);
}

int TRV_GetHostName(char* buffer, uint32_t capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    char host[256];
    if (gethostname(host, sizeof(host)) != 0)
        return 0;
    // gethostname need not terminate a name it had to cut, so the last byte is set by hand.
    host[sizeof(host) - 1] = '\0';
    return TRV_StrnCpy(buffer, host, capacity);
}

int TRV_GetUserIdsFromName(const char* name, uint32_t* uid, uint32_t* gid, uint32_t* error)
{
    if (!name || !*name) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? static_cast<size_t>(hint) : 16384);
    // Same growing buffer as in NameCache::Resolve, but nothing is cached, so each call asks the
    // name service anew. uid and gid may each be null, and *error is not written on success.
    for (;;) {
        struct passwd entry {};
        struct passwd* result = nullptr;
        const int rc = getpwnam_r(name, &entry, buffer.data(), buffer.size(), &result);
        if (rc == ERANGE && buffer.size() < (1u << 22)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (rc == 0 && result) {
            if (uid)
                *uid = static_cast<uint32_t>(result->pw_uid);
            if (gid)
                *gid = static_cast<uint32_t>(result->pw_gid);
            return 1;
        }
        // Not found is 0 without an entry, or ENOENT and the like from
        // some modules.
        const bool notFound = rc == 0 || rc == ENOENT || rc == ESRCH || rc == EBADF || rc == EPERM;
        if (error)
            *error = notFound ? TRV_ERR_NOT_FOUND : TRV_TranslateOsError(rc);
        return 0;
    }
}

int TRV_SetDirectoryOwner(const char* path, uint32_t uid, uint32_t gid, uint32_t* error)
{
    if (!path || !*path) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    // Asked before the directory is opened, so a refusal changes nothing.
    if (TRV_GateRefuses(TRV_GATE_METADATA, path, error))
        return 0;
    // O_NOFOLLOW with O_DIRECTORY rejects a link or a plain file at path. All later steps work
    // through this descriptor, so they stay on the same directory even if path is renamed
    // meanwhile.
    const int fd = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = TRV_TranslateOsError(errno);
        return 0;
    }
    uint32_t firstError = 0;
    // A failure here is remembered but does not stop the files from being tried. An id of
    // 4294967295 becomes -1, which tells the system to leave that owner or group as it is.
    if (fchown(fd, static_cast<uid_t>(uid), static_cast<gid_t>(gid)) != 0)
        firstError = TRV_TranslateOsError(errno);
    // closedir closes the descriptor its stream was made from, so the stream gets a duplicate and
    // fd stays usable for the calls on each entry.
    const int listFd = dup(fd);
    DIR* dir = listFd >= 0 ? fdopendir(listFd) : nullptr;
    if (!dir) {
        if (!firstError)
            firstError = TRV_TranslateOsError(errno);
        if (listFd >= 0)
            close(listFd);
    } else {
        while (struct dirent* entry = readdir(dir)) {
            struct stat st {};
            // The test for a regular file also drops "." and "..", subdirectories and links. The
            // link itself is examined, not its target.
            if (fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
                continue;
            if (fchownat(fd, entry->d_name, static_cast<uid_t>(uid), static_cast<gid_t>(gid),
                         AT_SYMLINK_NOFOLLOW) != 0 &&
                !firstError)
                firstError = TRV_TranslateOsError(errno);
        }
        // Closes listFd too; only the branch where fdopendir failed has to close it itself.
        closedir(dir);
    }
    close(fd);
    if (firstError) {
        if (error)
            *error = firstError;
        return 0;
    }
    return 1;
}

int TRV_IsSuperUser()
{
    return geteuid() == 0 ? 1 : 0;
}
