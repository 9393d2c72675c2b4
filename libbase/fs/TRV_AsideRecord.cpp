/*
 * Finishes or undoes a deletion or replacement that stopped while something stood under its aside
 * name. TRV_SettleAside checks the record and reaches the directory, then SettleIn compares what
 * the names hold now with the recorded identities. From that, Finish removes the aside name or
 * PutBack renames it without covering another entry. The names are resolved against one directory
 * descriptor, and the return value tells the outcome.
 */
#include "fs/TRV_AsideRecord.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/TRV_Errors.h"
#include "fs/TRV_ReadOnlyGate.h"
#include "text/TRV_Time.h"

namespace {

// Returns 0 so that a failing function can store the code and leave in one statement.
int AsideFail(uint32_t* error, uint32_t code)
{
    if (error)
        *error = code;
    return 0;
}

// Inode numbers are unique only within a device, so both must match.
bool IsEntry(const struct stat& entry, uint64_t device, uint64_t inode)
{
    return static_cast<uint64_t>(entry.st_dev) == device && static_cast<uint64_t>(entry.st_ino) == inode;
}

// The old file as the scan saw it: the same file, size and modification
// time (the rename aside set its change time).
bool IsAsScanned(const struct stat& entry, const tagTRV_ASIDE& aside)
{
    if (!S_ISREG(entry.st_mode) || !IsEntry(entry, aside.Device, aside.Inode) ||
        static_cast<uint64_t>(entry.st_size) != aside.Size)
        return false;
    return !aside.Modification ||
           TRV_UnixTimeToAbsTime(entry.st_mtim.tv_sec, static_cast<uint32_t>(entry.st_mtim.tv_nsec)) ==
               aside.Modification;
}

// The aside name under its original name, else under the conflict name.
int PutBack(int dirFd, const tagTRV_ASIDE& aside, const std::string& conflictName, uint32_t* error)
{
    uint32_t code = 0;
    if (TRV_RenameNoReplaceAt(dirFd, aside.Aside.c_str(), aside.Name.c_str(), &code))
        return TRV_ASIDE_PUT_BACK;
    // Only a taken original name leads to the conflict name; code then holds the second attempt's
    // error.
    if (code == TRV_ERR_ALREADY_EXISTS && !conflictName.empty() &&
        TRV_RenameNoReplaceAt(dirFd, aside.Aside.c_str(), conflictName.c_str(), &code))
        return TRV_ASIDE_CONFLICT;
    AsideFail(error, code);
    return TRV_ASIDE_LEFT;
}

int Finish(int dirFd, const tagTRV_ASIDE& aside, uint32_t* error)
{
    if (TRV_GateRefusesAt(TRV_GATE_REMOVE, dirFd, aside.Aside.c_str(), error))
        return TRV_ASIDE_LEFT;
    // ENOENT counts as done, since the name being gone is all that was wanted.
    if (unlinkat(dirFd, aside.Aside.c_str(), 0) == 0 || errno == ENOENT)
        return TRV_ASIDE_FINISHED;
    AsideFail(error, TRV_TranslateOsError(errno));
    return TRV_ASIDE_LEFT;
}

int SettleIn(int dirFd, const tagTRV_ASIDE& aside, const std::string& conflictName, uint32_t* error)
{
    struct stat held {};
    if (fstatat(dirFd, aside.Aside.c_str(), &held, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return TRV_ASIDE_GONE;
        AsideFail(error, TRV_TranslateOsError(errno));
        return TRV_ASIDE_LEFT;
    }
    switch (aside.Kind) {
    case TRV_ASIDE_FILE:
        return IsAsScanned(held, aside) ? Finish(dirFd, aside, error) : PutBack(dirFd, aside, conflictName, error);
    case TRV_ASIDE_TREE:
        return PutBack(dirFd, aside, conflictName, error);
    case TRV_ASIDE_EXCHANGE:
        break;
    default:
        AsideFail(error, TRV_ERR_INVALID_PARAM);
        return TRV_ASIDE_LEFT;
    }
    // The new copy, never exchanged or exchanged back: a temporary. The old
    // file as the scan saw it: the replacement done.
    if ((S_ISREG(held.st_mode) && IsEntry(held, aside.CopyDevice, aside.CopyInode)) || IsAsScanned(held, aside))
        return Finish(dirFd, aside, error);
    // The exchange below calls renameat2 directly, so the gate is asked here and not left to
    // TRV_RenameNoReplaceAt.
    if (TRV_GateRefusesAt(TRV_GATE_RENAME, dirFd, aside.Aside.c_str(), error))
        return TRV_ASIDE_LEFT;
    struct stat named {};
    // Say the scanned file is inode 10 and the copy 20: the aside name holds 10, grown since the
    // scan, and the original name holds 20. The exchange swaps them in one step, so the original
    // name is never missing. If it fails, PutBack takes over and, with the name still taken, tries
    // conflictName.
    const int hasName = fstatat(dirFd, aside.Name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0;
    if (hasName && IsEntry(named, aside.CopyDevice, aside.CopyInode) &&
        renameat2(dirFd, aside.Aside.c_str(), dirFd, aside.Name.c_str(), RENAME_EXCHANGE) == 0) {
        // The old file, changed since, back under its name: the new copy
        // goes, as the replacement that saw the change does.
        struct stat copy {};
        // Looked at again because the name may have changed hands before the exchange; anything
        // but the copy is kept.
        if (fstatat(dirFd, aside.Aside.c_str(), &copy, AT_SYMLINK_NOFOLLOW) == 0 &&
            IsEntry(copy, aside.CopyDevice, aside.CopyInode))
            unlinkat(dirFd, aside.Aside.c_str(), 0);
        return TRV_ASIDE_PUT_BACK;
    }
    return PutBack(dirFd, aside, conflictName, error);
}

}  // namespace

int TRV_RenameNoReplaceAt(int dirFd, const char* from, const char* to, uint32_t* error)
{
    if (TRV_GateRefusesAt(TRV_GATE_RENAME, dirFd, from, error))
        return 0;
    if (renameat2(dirFd, from, dirFd, to, RENAME_NOREPLACE) == 0) {
        AsideFail(error, TRV_ERR_NONE);
        return 1;
    }
    const int osError = errno;
    if (osError == EEXIST)
        return AsideFail(error, TRV_ERR_ALREADY_EXISTS);
    if (osError != EINVAL && osError != ENOSYS)
        return AsideFail(error, TRV_TranslateOsError(osError));
    // A file system without the no-replace flag: renamed only while the
    // name is free.
    struct stat taken {};
    if (fstatat(dirFd, to, &taken, AT_SYMLINK_NOFOLLOW) == 0)
        return AsideFail(error, TRV_ERR_ALREADY_EXISTS);
    // Only ENOENT shows that the name is free; any other failed look stops the rename.
    if (errno != ENOENT)
        return AsideFail(error, TRV_TranslateOsError(errno));
    if (renameat(dirFd, from, dirFd, to) != 0)
        return AsideFail(error, TRV_TranslateOsError(errno));
    AsideFail(error, TRV_ERR_NONE);
    return 1;
}

int TRV_SettleAside(int dirFd, const tagTRV_ASIDE& aside, const std::string& conflictName, uint32_t* error)
{
    AsideFail(error, TRV_ERR_NONE);
    // Both must be plain entry names: a slash would lead out of the one directory being worked in.
    if (aside.Aside.empty() || aside.Name.empty() || aside.Aside.find('/') != std::string::npos ||
        aside.Name.find('/') != std::string::npos) {
        AsideFail(error, TRV_ERR_INVALID_PARAM);
        return TRV_ASIDE_LEFT;
    }
    // A descriptor from the caller is used as it is and stays open; only the one opened below is
    // closed here.
    if (dirFd >= 0)
        return SettleIn(dirFd, aside, conflictName, error);
    const int fd = open(aside.Directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return TRV_ASIDE_NOT_REACHED;
    struct stat own {};
    int settled = TRV_ASIDE_NOT_REACHED;
    // Another directory now standing at the recorded path fails this comparison, and the outcome
    // stays TRV_ASIDE_NOT_REACHED with TRV_ERR_NONE.
    if (fstat(fd, &own) == 0 && IsEntry(own, aside.DirDevice, aside.DirInode))
        settled = SettleIn(fd, aside, conflictName, error);
    close(fd);
    return settled;
}
