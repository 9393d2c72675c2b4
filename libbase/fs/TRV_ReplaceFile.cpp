/*
 * Puts new content in place of a file through a temporary made beside it and renamed over it.
 * Creation opens the target's directory and an exclusive temporary in it, and stores both
 * descriptors and the names in the caller's TRV_Replacement. The writer fills the file, then
 * commit checks the target again, sets the mode, confirms the name and renames; a failure on that
 * path goes through abandon, which unlinks the temporary. A path that is itself a held descriptor
 * skips the temporary and the rename, and is written in place.
 */
#include "fs/TRV_ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/TRV_Errors.h"
#include "core/TRV_Types.h"
#include "fs/TRV_AtomicFile.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_ReadOnlyGate.h"

namespace {

constexpr uint32_t kDefaultMode = 0644;

void SetError(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
}

}  // namespace

// Digits are parsed by hand so that a sign, a space or a further path part gives -1. For
// "/proc/self/fd/12" the value goes 0, 1, 12; "/proc/self/fd/12/a" fails at the slash.
int TRV_HeldFileOf(const char* path)
{
    static constexpr char kPrefix[] = "/proc/self/fd/";
    if (!path || strncmp(path, kPrefix, sizeof(kPrefix) - 1) != 0)
        return -1;
    const char* digits = path + sizeof(kPrefix) - 1;
    // Nine digits at most, so the largest value, 999999999, fits an int and the loop cannot
    // overflow.
    if (!*digits || strlen(digits) > 9)
        return -1;
    int fd = 0;
    for (const char* c = digits; *c; ++c) {
        if (*c < '0' || *c > '9')
            return -1;
        fd = fd * 10 + (*c - '0');
    }
    return fd;
}

// Splits at the last slash and lets TRV_HeldFileOf judge the front: "/proc/self/fd/7/a.txt" gives
// 7 and the name "a.txt". "/proc/self/fd/7" gives -1, since its front "/proc/self/fd" lacks the
// full prefix. *name is written only on success.
int TRV_HeldDirOf(const std::string& path, std::string* name)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash + 1 >= path.size())
        return -1;
    const std::string entry = path.substr(slash + 1);
    // These name the directory itself or its parent, not an entry in it.
    if (entry == "." || entry == "..")
        return -1;
    const int fd = TRV_HeldFileOf(path.substr(0, slash).c_str());
    if (fd >= 0 && name)
        *name = entry;
    return fd;
}

int TRV_CheckReplaceTargetAt(int directoryFd, const char* name, uint32_t* error)
{
    if (!name || !*name) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    struct stat st {};
    // Flags 0 follow a symbolic link, so a link to a device is refused like the device. The later
    // rename does not follow it: a link to a regular file is itself replaced, and the file it
    // named stays.
    if (fstatat(directoryFd, name, &st, 0) != 0) {
        // Nothing there (or a link to nothing): the rename makes the file.
        if (errno == ENOENT) {
            SetError(error, TRV_ERR_NONE);
            return 1;
        }
        SetError(error, TRV_TranslateOsError(errno));
        return 0;
    }
    if (S_ISREG(st.st_mode)) {
        SetError(error, TRV_ERR_NONE);
        return 1;
    }
    SetError(error, S_ISDIR(st.st_mode) ? TRV_TranslateOsError(EISDIR) : TRV_ERR_NOT_REGULAR_FILE);
    return 0;
}

int TRV_CheckReplaceTarget(const char* path, uint32_t* error)
{
    return TRV_CheckReplaceTargetAt(AT_FDCWD, path, error);
}

// Closes what this object held, without unlinking its temporary, then takes over the other's
// descriptors. The source is set to -1 so that its destructor does not close the same numbers
// again.
TRV_Replacement& TRV_Replacement::operator=(TRV_Replacement&& other) noexcept
{
    if (this != &other) {
        Close();
        m_Fd = other.m_Fd;
        m_DirFd = other.m_DirFd;
        m_Path = std::move(other.m_Path);
        m_Name = std::move(other.m_Name);
        m_Target = std::move(other.m_Target);
        m_WritePath = std::move(other.m_WritePath);
        m_InPlace = other.m_InPlace;
        other.m_Fd = -1;
        other.m_DirFd = -1;
        other.m_InPlace = 0;
        other.m_Path.clear();
        other.m_Name.clear();
        other.m_Target.clear();
        other.m_WritePath.clear();
    }
    return *this;
}

// May be called repeatedly, as the descriptors are reset to -1. The names are kept, but with the
// directory descriptor gone TRV_AbandonReplacement can no longer unlink the temporary.
void TRV_Replacement::Close()
{
    if (m_Fd >= 0)
        close(m_Fd);
    if (m_DirFd >= 0)
        close(m_DirFd);
    m_Fd = -1;
    m_DirFd = -1;
    m_InPlace = 0;
}

namespace {

// Six characters of a name of its own, as mkostemp makes them.
void AddUniqueSuffix(std::string* name)
{
    // Shared by all threads, so that calls in the same clock tick still start from different
    // values.
    static std::atomic<uint64_t> counter{0};
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const uint64_t now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    uint64_t value = (now ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull) ^ static_cast<uint64_t>(getpid())) *
                     0xBF58476D1CE4E5B9ull;
    // Base 62, lowest digit first: a value of 130 gives G (6), C (2), then AAAA. Different values
    // can share six characters, so the caller must handle a name that exists.
    for (int i = 0; i < 6; ++i) {
        name->push_back(kChars[value % 62]);
        value /= 62;
    }
}

// Whether the name in the directory still names the file held open.
int StillHeld(int dirFd, const std::string& name, int fd, uint32_t* error)
{
    struct stat named {};
    struct stat held {};
    // Without following links, a link put at the name is compared as itself and does not match.
    // The open descriptor keeps its inode from being reused, so equal device and inode mean the
    // same file.
    if (fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        SetError(error, TRV_TranslateOsError(errno));
        return 0;
    }
    if (fstat(fd, &held) != 0 || named.st_dev != held.st_dev || named.st_ino != held.st_ino) {
        SetError(error, TRV_ERR_FILE_CHANGED);
        return 0;
    }
    return 1;
}

}  // namespace

int TRV_CreateReplacement(const char* path, TRV_Replacement* temp, uint32_t* error)
{
    // Asked before temp is touched: after a refusal, temp still holds whatever it held.
    if (TRV_GateRefuses(TRV_GATE_WRITE, path, error))
        return 0;
    SetError(error, TRV_ERR_NONE);
    // A temp used again first loses its earlier, uncommitted temporary.
    TRV_AbandonReplacement(temp);
    if (!path || !*path || path[strlen(path) - 1] == '/') {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    char directory[TRV_MAX_PATH];
    if (!TRV_GetDirName(path, directory, sizeof(directory))) {
        // A path without a slash, such as "a.txt", has its directory in "."; with a slash, the
        // failure is reported as a path too long.
        if (strchr(path, '/')) {
            SetError(error, TRV_ERR_PATH_TOO_LONG);
            return 0;
        }
        snprintf(directory, sizeof(directory), ".");
    }
    // A held temporary handed down (a document inside an archive being
    // written): written in place, committed by its maker.
    if (const int held = TRV_HeldFileOf(path); held >= 0) {
        // Opening the path gives a separate descriptor, which temp owns and closes; the one handed
        // down stays with its maker. O_TRUNC drops earlier content.
        const int fd = open(path, O_RDWR | O_TRUNC | O_CLOEXEC);
        struct stat opened {};
        struct stat own {};
        if (fd < 0 || fstat(fd, &opened) != 0 || fstat(held, &own) != 0 || opened.st_ino != own.st_ino ||
            opened.st_dev != own.st_dev || !S_ISREG(opened.st_mode)) {
            SetError(error, fd < 0 ? TRV_TranslateOsError(errno) : TRV_ERR_NOT_REGULAR_FILE);
            if (fd >= 0)
                close(fd);
            return 0;
        }
        temp->m_Fd = fd;
        temp->m_InPlace = 1;
        temp->m_Path = path;
        temp->m_WritePath = "/proc/self/fd/" + std::to_string(fd);
        return 1;
    }
    const char* slash = strrchr(path, '/');
    const char* target = slash ? slash + 1 : path;
    const std::string prefix = TRV_AtomicFile::TempPrefix(directory, target);
    if (prefix.empty() || !*target) {
        SetError(error, prefix.empty() ? TRV_ERR_PATH_TOO_LONG : TRV_ERR_INVALID_PARAM);
        return 0;
    }
    // A directory at the path is refused by the commit (the writer reports
    // that it cannot replace it); anything else that is no regular file at
    // once.
    uint32_t refused = 0;
    if (!TRV_CheckReplaceTarget(path, &refused) && refused != static_cast<uint32_t>(EISDIR)) {
        SetError(error, refused);
        return 0;
    }
    TRV_AtomicFile::RemoveStaleTemps(directory);
    // The directory held: the temporary is made, and the commit renames
    // it, there, whatever its path names meanwhile.
    const int dirFd = open(directory, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        SetError(error, TRV_TranslateOsError(errno));
        return 0;
    }
    // Splits the prefix into directory part and entry name, since openat needs the bare name:
    // "/a/b" gives 3 and "b".
    const size_t nameAt = prefix.rfind('/') == std::string::npos ? 0 : prefix.rfind('/') + 1;
    for (int attempt = 0;; ++attempt) {
        std::string name = prefix.substr(nameAt);
        AddUniqueSuffix(&name);
        // 0600 while the writer fills it: the commit gives it its mode.
        // O_EXCL: never an entry put there, never through a link.
        const int fd = openat(dirFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            // From here temp owns dirFd too; the failure branch below closes it itself.
            temp->m_Fd = fd;
            temp->m_DirFd = dirFd;
            temp->m_Path = prefix.substr(0, nameAt) + name;
            temp->m_Name = name;
            temp->m_Target = target;
            temp->m_WritePath = "/proc/self/fd/" + std::to_string(fd);
            return 1;
        }
        const int osError = errno;
        // Only a name already taken is worth another suffix, for at most 101 tries; any other
        // error ends the loop at once.
        if (osError != EEXIST || attempt >= 100) {
            close(dirFd);
            SetError(error, TRV_TranslateOsError(osError));
            return 0;
        }
    }
}

int TRV_CommitReplacement(TRV_Replacement* temp, uint32_t* error, int64_t mode)
{
    SetError(error, TRV_ERR_NONE);
    if (!temp || temp->empty()) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    // Callers set the error first, because the unlink and closes in here may change errno.
    auto giveUp = [&]() {
        TRV_AbandonReplacement(temp);
        return 0;
    };
    // No rename here, and a negative mode leaves the permissions alone. A failed fchmod still
    // leaves the written content in the maker's file.
    if (temp->m_InPlace) {
        const int set = mode < 0 || fchmod(temp->m_Fd, static_cast<mode_t>(mode & 07777)) == 0;
        if (!set)
            SetError(error, TRV_TranslateOsError(errno));
        temp->Close();
        temp->m_Path.clear();
        temp->m_WritePath.clear();
        return set ? 1 : 0;
    }
    // The target may have changed while the writer worked, and a directory let through at creation
    // is refused here.
    if (!TRV_CheckReplaceTargetAt(temp->m_DirFd, temp->m_Target.c_str(), error))
        return giveUp();
    uint32_t bits = kDefaultMode;
    // With mode -1, an old file of 0640 gives 0640 and a free name gives 0644. An explicit mode is
    // masked, so 0100600 sets 0600.
    if (mode >= 0) {
        bits = static_cast<uint32_t>(mode);
    } else {
        struct stat old {};
        if (fstatat(temp->m_DirFd, temp->m_Target.c_str(), &old, 0) == 0 && S_ISREG(old.st_mode))
            bits = old.st_mode & 07777;
    }
    if (fchmod(temp->m_Fd, static_cast<mode_t>(bits & 07777)) != 0) {
        SetError(error, TRV_TranslateOsError(errno));
        return giveUp();
    }
    // Comes last before the rename, so that a different file put under the temporary's name is not
    // moved over the target.
    if (!StillHeld(temp->m_DirFd, temp->m_Name, temp->m_Fd, error))
        return giveUp();
    if (renameat(temp->m_DirFd, temp->m_Name.c_str(), temp->m_DirFd, temp->m_Target.c_str()) != 0) {
        SetError(error, TRV_TranslateOsError(errno));
        return giveUp();
    }
    temp->Close();
    temp->m_Path.clear();
    temp->m_Name.clear();
    temp->m_WritePath.clear();
    return 1;
}

void TRV_AbandonReplacement(TRV_Replacement* temp)
{
    if (!temp)
        return;
    // Must precede Close, which drops the directory descriptor. An in-place replacement has none,
    // so its maker's file is not removed; a committed one has no name left to unlink.
    if (temp->m_DirFd >= 0 && !temp->m_Name.empty())
        unlinkat(temp->m_DirFd, temp->m_Name.c_str(), 0);
    temp->Close();
    temp->m_Path.clear();
    temp->m_Name.clear();
    temp->m_Target.clear();
    temp->m_WritePath.clear();
}
