/*
 * Creates, copies, reads and renames links and special files, reporting through a 1 or 0 result
 * and an optional error number. The simple calls pass the gate, check their arguments and make one
 * system call. The copying calls hand a callback to TRV_MakeEntryAt, which runs it on a temporary
 * name beside the target and then moves the finished entry into place. The callback speaks through
 * errno: EEXIST asks for another temporary name, and any other value ends the attempt.
 */
#include "fs/TRV_FileLink.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/TRV_Errors.h"
#include "core/TRV_Types.h"
#include "fs/TRV_AtomicFile.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_ReadOnlyGate.h"

namespace {

// Returns 0 so that callers can return its result directly. EEXIST is mapped here to the library's
// own number, which callers rely on to recognize a taken name.
int Fail(uint32_t* error, int osError)
{
    if (error)
        *error = osError == EEXIST ? TRV_ERR_ALREADY_EXISTS : TRV_TranslateOsError(osError);
    return 0;
}

int Done(uint32_t* error)
{
    if (error)
        *error = TRV_ERR_NONE;
    return 1;
}

bool Valid(const char* a, const char* b)
{
    return a && *a && b && *b;
}

}  // namespace

int TRV_CreateSymbolicLink(const char* target, const char* linkPath, uint32_t* error)
{
    // Only the link's own path is put to the gate, since the target is merely text stored in the
    // link and need not exist.
    if (TRV_GateRefuses(TRV_GATE_WRITE, linkPath, error))
        return 0;
    if (!Valid(target, linkPath)) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    return symlink(target, linkPath) == 0 ? Done(error) : Fail(error, errno);
}

int TRV_CopyLinkFile(const char* link, const char* newPath, uint32_t* error)
{
    if (TRV_GateRefuses(TRV_GATE_WRITE, newPath, error))
        return 0;
    if (!Valid(link, newPath)) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    // readlink cuts a long text without an error and adds no terminator. The one extra byte tells
    // the cases apart: a text of TRV_MAX_PATH bytes still leaves room for the zero, while a
    // completely filled buffer counts as too long.
    std::vector<char> target(TRV_MAX_PATH + 1);
    const ssize_t length = readlink(link, target.data(), target.size());
    if (length < 0)
        return Fail(error, errno);
    if (static_cast<size_t>(length) >= target.size())
        return Fail(error, ENAMETOOLONG);
    target[static_cast<size_t>(length)] = 0;
    return symlink(target.data(), newPath) == 0 ? Done(error) : Fail(error, errno);
}

int TRV_CreateHardLink(const char* existing, const char* newPath, uint32_t* error)
{
    if (TRV_GateRefuses(TRV_GATE_WRITE, newPath, error))
        return 0;
    if (!Valid(existing, newPath)) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    return linkat(AT_FDCWD, existing, AT_FDCWD, newPath, 0) == 0 ? Done(error) : Fail(error, errno);
}

int TRV_RenameOver(const char* path, const char* target, uint32_t* error)
{
    // Both names change in a rename, one vanishing and the other being replaced, so the gate must
    // agree to each.
    if (TRV_GateRefuses(TRV_GATE_RENAME, path, error) || TRV_GateRefuses(TRV_GATE_RENAME, target, error))
        return 0;
    if (!Valid(path, target)) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    return rename(path, target) == 0 ? Done(error) : Fail(error, errno);
}

int TRV_RenameOverAt(int dirFd, const char* name, int newDirFd, const char* newName, uint32_t* error)
{
    if (TRV_GateRefusesAt(TRV_GATE_RENAME, dirFd, name, error) ||
        TRV_GateRefusesAt(TRV_GATE_RENAME, newDirFd, newName, error))
        return 0;
    if (!Valid(name, newName)) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    if (renameat(dirFd, name, newDirFd, newName) == 0)
        return Done(error);
    // Saved first, because the call that records the failing function may change errno.
    const int osError = errno;
    TRV_SetFailedRenameCall("renameat");
    return Fail(error, osError);
}

int TRV_ReadSymbolicLink(const char* link, std::string* target, uint32_t* error)
{
    if (!link || !*link || !target) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    std::vector<char> text(TRV_MAX_PATH + 1);
    const ssize_t length = readlink(link, text.data(), text.size());
    // EINVAL means that the path exists but is no link; it is reported like a missing entry.
    if (length < 0)
        return Fail(error, errno == EINVAL ? ENOENT : errno);
    if (static_cast<size_t>(length) >= text.size())
        return Fail(error, ENAMETOOLONG);
    target->assign(text.data(), static_cast<size_t>(length));
    return Done(error);
}

int TRV_MakeEntryAt(const char* target, int replace, const std::function<int(const char* temp)>& make,
                    uint32_t* error)
{
    if (TRV_GateRefuses(TRV_GATE_WRITE, target, error))
        return 0;
    const std::string path = target ? target : "";
    if (path.empty()) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    const size_t slash = path.rfind('/');
    // The directory part for the temporary name: "a" gives ".", "/a" gives "/" and "/x/a" gives
    // "/x". Staying in the target's directory keeps the later rename within one file system.
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Named as the replacing writers name their temporaries.
    const std::string prefix = TRV_AtomicFile::TempPrefix(directory, name);
    if (prefix.empty())
        return Fail(error, ENAMETOOLONG);
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::string temp;
    // Six random characters out of 62 follow the prefix; the size less one leaves out the string's
    // terminating zero. Only EEXIST leads to another try, up to 101 in all. Nothing is removed
    // when make fails, so a callback must clear away whatever it created before it returns -1.
    for (int attempt = 0;; ++attempt) {
        temp = prefix;
        for (int i = 0; i < 6; ++i)
            temp += kLetters[random() % (sizeof(kLetters) - 1)];
        if (make(temp.c_str()) == 0)
            break;
        if (errno != EEXIST || attempt >= 100)
            return Fail(error, errno);
    }
    // From here on the temporary entry exists, and each way out must either rename or unlink it.
    int result = 0;
    if (replace) {
        struct stat old {};
        // lstat looks at the entry itself, so a symbolic link that points to a directory can still
        // be replaced.
        if (lstat(target, &old) == 0 && S_ISDIR(old.st_mode)) {
            unlink(temp.c_str());
            return Fail(error, EEXIST);  // never over a directory
        }
        result = rename(temp.c_str(), target);
    } else {
        // The kernel checks for an existing target and renames in one step. A separate check
        // beforehand would leave a gap in which a new entry could appear and be overwritten.
        result = renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target, RENAME_NOREPLACE);
        if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without the flag: a second name that never
            // replaces, then the temporary name goes.
            result = linkat(AT_FDCWD, temp.c_str(), AT_FDCWD, target, 0);
            if (result == 0)
                unlink(temp.c_str());
        }
    }
    if (result != 0) {
        // Kept before the unlink, which may overwrite errno.
        const int failure = errno;
        unlink(temp.c_str());
        return Fail(error, failure);
    }
    return Done(error);
}

int TRV_CopyLinkTo(const char* link, const char* target, int replace, uint32_t* error)
{
    if (!Valid(link, target)) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    struct stat source {};
    if (lstat(link, &source) != 0)
        return Fail(error, errno);
    // Checked before the text is read, so that a wrong type gives TRV_ERR_INVALID_FILE and not the
    // missing-entry error of TRV_ReadSymbolicLink.
    if (!S_ISLNK(source.st_mode)) {
        if (error)
            *error = TRV_ERR_INVALID_FILE;
        return 0;
    }
    std::string text;
    if (!TRV_ReadSymbolicLink(link, &text, error))
        return 0;
    // Taken from the lstat made before the link was read, so reading it cannot alter the access
    // time that is copied.
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    return TRV_MakeEntryAt(
        target, replace,
        [&](const char* temp) {
            if (symlink(text.c_str(), temp) != 0)
                return -1;
            // Set while the link still has its temporary name, and on the link itself; without the
            // flag the file it points to would get the times.
            utimensat(AT_FDCWD, temp, times, AT_SYMLINK_NOFOLLOW);
            return 0;
        },
        error);
}

int TRV_CopySpecialTo(const char* special, const char* target, int replace, uint32_t* error)
{
    if (!Valid(special, target)) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    struct stat source {};
    if (lstat(special, &source) != 0)
        return Fail(error, errno);
    const mode_t type = source.st_mode & S_IFMT;
    if (type != S_IFIFO && type != S_IFSOCK && type != S_IFCHR && type != S_IFBLK) {
        if (error)
            *error = TRV_ERR_INVALID_FILE;
        return 0;
    }
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    return TRV_MakeEntryAt(
        target, replace,
        [&](const char* temp) {
            // Made private, then given the source's bits (the umask would
            // take some away).
            if (mknod(temp, type | S_IRUSR | S_IWUSR, type == S_IFCHR || type == S_IFBLK ? source.st_rdev : 0) != 0)
                return -1;
            // Its bits and times through the node just made, held without
            // following a link (O_PATH: the node is not opened for itself),
            // set by the descriptor's own path: a link put at the
            // temporary name is never followed.
            const int fd = open(temp, O_PATH | O_NOFOLLOW | O_CLOEXEC);
            struct stat made {};
            // Confirms that the descriptor holds a node of the type just made. When it does not,
            // the chain below stops before any bits or times are set.
            const int same = fd >= 0 && fstat(fd, &made) == 0 && (made.st_mode & S_IFMT) == type;
            const std::string held = fd >= 0 ? "/proc/self/fd/" + std::to_string(fd) : std::string();
            // fchmod does not accept an O_PATH descriptor, hence the path under /proc. The mask
            // 07777 keeps the set-id and sticky bits along with the permissions.
            const int set = same && chmod(held.c_str(), source.st_mode & 07777) == 0 &&
                            utimensat(AT_FDCWD, held.c_str(), times, 0) == 0;
            // Read before close and unlink can change errno. EEXIST stands here for a node that
            // could not be opened or was not the expected one.
            const int failure = same ? errno : EEXIST;
            if (fd >= 0)
                close(fd);
            if (!set) {
                unlink(temp);
                // EEXIST would make TRV_MakeEntryAt try another name, so it is turned into EPERM,
                // which ends the copy.
                errno = failure == EEXIST ? EPERM : failure;
                return -1;
            }
            return 0;
        },
        error);
}

int TRV_HardLinkTo(const char* existing, const char* target, int replace, uint64_t device, uint64_t inode,
                   uint32_t* error)
{
    if (!Valid(existing, target)) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    // Already a name of that file (a later run of a mirror): kept as it
    // is (a rename between two names of one file would do nothing).
    struct stat now {};
    // This succeeds even when replace is 0, although the target exists, because the wanted result
    // is already there.
    if (lstat(target, &now) == 0 && now.st_dev == device && now.st_ino == inode)
        return Done(error);
    return TRV_MakeEntryAt(
        target, replace,
        [&](const char* temp) {
            if (linkat(AT_FDCWD, existing, AT_FDCWD, temp, 0) != 0)
                return -1;
            // The name must still lead to the file the run made: anything
            // else put there meanwhile is not linked.
            struct stat made {};
            // The check comes after linking, on the new name itself, and before that name becomes
            // the target. Checking existing beforehand would not show which file linkat really
            // took.
            if (lstat(temp, &made) != 0 || made.st_dev != device || made.st_ino != inode) {
                unlink(temp);
                // Unlike EEXIST, this ends the attempts at once; another temporary name would only
                // link the same wrong file.
                errno = ESTALE;
                return -1;
            }
            return 0;
        },
        error);
}
