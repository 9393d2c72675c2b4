/*
 * Wraps the Linux file calls behind functions that return 1 or 0, or a descriptor or -1, with
 * operating system errors translated to the library's codes. Metadata goes through StatX and
 * FillInfo, so path, directory-relative and descriptor queries give the same record. Calls that
 * change something ask the read-only gate first, and temporaries made in the temporary directory
 * are reported to it. Renames try a no-replace rename, then a hard link, then a checked plain
 * rename. The name of the failed rename call is kept per thread, while the test switch for the
 * ways is shared by the process.
 */
#include "fs/TRV_FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/TRV_Errors.h"
#include "core/TRV_Types.h"
#include "fs/TRV_Path.h"
#include "text/TRV_Time.h"
#include "fs/TRV_ReadOnlyGate.h"

namespace {

// Lets callers pass a null error pointer when they need only the result.
void SetError(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
}

void SetOsError(uint32_t* error, int osError)
{
    SetError(error, TRV_TranslateOsError(osError));
}

// Copies the whole text with its terminator or nothing: three characters need a capacity of 4.
// Text that does not fit leaves an empty string and returns 0, so a cut path can never be taken
// for a real one.
int CopyOut(const std::string& text, char* buffer, uint32_t capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    if (text.size() >= capacity) {
        buffer[0] = '\0';
        return 0;
    }
    memcpy(buffer, text.c_str(), text.size() + 1);
    return 1;
}

uint64_t AbsTime(const struct statx_timestamp& t)
{
    return TRV_UnixTimeToAbsTime(t.tv_sec, t.tv_nsec);
}

// The name that decides HIDDEN: the last component, trailing separators
// ignored; "." and ".." are not hidden names.
bool IsHiddenName(const char* path)
{
    if (!path)
        return false;
    // Read in place: this runs for every entry a listing reads.
    size_t end = strlen(path);
    // Stopping at 1 keeps a lone "/" from becoming empty. For "/a/.git//" end moves back to 7 and
    // start to 3, which leaves the four characters ".git", a hidden name.
    while (end > 1 && path[end - 1] == '/')
        --end;
    size_t start = end;
    while (start > 0 && path[start - 1] != '/')
        --start;
    const size_t length = end - start;
    const char* name = path + start;
    // The length test rules out "." and the last test rules out "..", while a name such as "..."
    // still counts as hidden.
    return length > 1 && name[0] == '.' && !(length == 2 && name[1] == '.');
}

// Translates one statx record for all the query functions. The name serves only to decide HIDDEN
// and may be null, which simply leaves that bit off.
void FillInfo(const struct statx& st, const char* name, tagTRV_FILE_INFO* info)
{
    const uint32_t mode = st.stx_mode;
    // stx_blocks counts units of 512 bytes whatever the block size of the file system: 8 blocks
    // are 4096 bytes.
    const uint64_t allocated = st.stx_blocks * 512u;
    uint32_t attributes = 0;
    if (S_ISDIR(mode))
        attributes |= TRV_FILE_ATTRIBUTE_DIRECTORY;
    // Only the owner's write bit counts, not whether this process could write: 0466 is read-only
    // and 0644 is not. Links are left out because their own mode does not govern access to the
    // target.
    if (!(mode & S_IWUSR) && !S_ISLNK(mode))
        attributes |= TRV_FILE_ATTRIBUTE_READONLY;
    if (IsHiddenName(name))
        attributes |= TRV_FILE_ATTRIBUTE_HIDDEN;
    if (S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode) || S_ISSOCK(mode))
        attributes |= TRV_FILE_ATTRIBUTE_SYSTEM;
    if (S_ISLNK(mode))
        attributes |= TRV_FILE_ATTRIBUTE_REPARSE_POINT;
    // Fewer bytes allocated than the length means sparse here: 10000 bytes in 8 blocks (4096) is,
    // in 24 blocks (12288) is not. Compression or data kept inside the inode can set the bit as
    // well.
    if (S_ISREG(mode) && allocated < st.stx_size)
        attributes |= TRV_FILE_ATTRIBUTE_SPARSE_FILE;
    // The mask tells whether the file system reports this attribute at all; without it a clear or
    // set bit in stx_attributes has no meaning. The encrypted and mount root tests below follow
    // the same rule.
    if ((st.stx_attributes_mask & STATX_ATTR_COMPRESSED) && (st.stx_attributes & STATX_ATTR_COMPRESSED))
        attributes |= TRV_FILE_ATTRIBUTE_COMPRESSED;
    if ((st.stx_attributes_mask & STATX_ATTR_ENCRYPTED) && (st.stx_attributes & STATX_ATTR_ENCRYPTED))
        attributes |= TRV_FILE_ATTRIBUTE_ENCRYPTED;
    // NORMAL stands alone: it is given only to a regular file that got no other bit.
    if (S_ISREG(mode) && attributes == 0)
        attributes = TRV_FILE_ATTRIBUTE_NORMAL;

    info->Size = st.stx_size;
    info->SizeOnDisk = allocated;
    info->FileDate.ModificationDate = AbsTime(st.stx_mtime);
    info->FileDate.LastAccessDate = AbsTime(st.stx_atime);
    info->ModificationNsec = st.stx_mtime.tv_nsec;
    info->ChangeDate = AbsTime(st.stx_ctime);
    info->AccessNsec = st.stx_atime.tv_nsec;
    // A birth time the file system does not keep (no STATX_BTIME, or a
    // zero one) is unknown: 0, never another time in its place.
    const bool birth = (st.stx_mask & STATX_BTIME) && (st.stx_btime.tv_sec != 0 || st.stx_btime.tv_nsec != 0);
    info->FileDate.CreationDate = birth ? AbsTime(st.stx_btime) : 0;
    info->Attributes = attributes;
    info->HardLinks = st.stx_nlink;
    info->Uid = st.stx_uid;
    info->Gid = st.stx_gid;
    info->Mode = mode;
    info->Device = makedev(st.stx_dev_major, st.stx_dev_minor);
    info->Inode = st.stx_ino;
    info->MountRoot = (st.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (st.stx_attributes & STATX_ATTR_MOUNT_ROOT)
                          ? 1
                          : 0;
}

// statx, or fstatat where the kernel or a sandbox refuses statx.
int StatX(int dirFd, const char* path, int flags, struct statx* st)
{
    if (statx(dirFd, path, flags, STATX_BASIC_STATS | STATX_BTIME, st) == 0)
        return 0;
    // Only these two errors mean that statx itself is unavailable. Others, such as ENOENT, are the
    // real answer about the file and go back with errno untouched for the caller to translate.
    if (errno != ENOSYS && errno != EPERM)
        return -1;
    struct stat old {};
    // fstatat rejects flags it does not know, so only those it shares with statx are passed on.
    if (fstatat(dirFd, path, &old, flags & (AT_SYMLINK_NOFOLLOW | AT_EMPTY_PATH | AT_NO_AUTOMOUNT)) != 0)
        return -1;
    memset(st, 0, sizeof(*st));
    // The mask leaves out STATX_BTIME, so FillInfo reports an unknown creation date. The zeroed
    // attribute mask likewise turns off the compressed, encrypted and mount root answers on this
    // path.
    st->stx_mask = STATX_BASIC_STATS;
    st->stx_mode = static_cast<uint16_t>(old.st_mode);
    st->stx_nlink = static_cast<uint32_t>(old.st_nlink);
    st->stx_uid = old.st_uid;
    st->stx_gid = old.st_gid;
    st->stx_ino = old.st_ino;
    st->stx_size = static_cast<uint64_t>(old.st_size);
    st->stx_blocks = static_cast<uint64_t>(old.st_blocks);
    st->stx_atime = {old.st_atim.tv_sec, static_cast<uint32_t>(old.st_atim.tv_nsec), 0};
    st->stx_mtime = {old.st_mtim.tv_sec, static_cast<uint32_t>(old.st_mtim.tv_nsec), 0};
    st->stx_ctime = {old.st_ctim.tv_sec, static_cast<uint32_t>(old.st_ctim.tv_nsec), 0};
    st->stx_dev_major = major(old.st_dev);
    st->stx_dev_minor = minor(old.st_dev);
    return 0;
}

// The home directory of the process's user from the password database.
std::string PasswdHome()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may give -1 when there is no fixed limit, hence the starting size of 16384.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* result = nullptr;
    for (;;) {
        int rc = getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &result);
        // ERANGE means the entry did not fit. The buffer doubles, from 16384 up to 1048576 in six
        // steps, and at that size a further ERANGE ends in an empty result.
        if (rc == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (rc != 0 || !result || !result->pw_dir)
            return std::string();
        // pw_dir points into the local buffer; converting it to a std::string here copies it
        // before the buffer is destroyed.
        return result->pw_dir;
    }
}

// A TMPDIR that is unset or not absolute is ignored, since a relative one would change meaning
// with the working directory. A value that cannot be normalized also falls back to "/tmp". Whether
// the directory exists is left to the callers.
std::string TempDirPath()
{
    const char* env = getenv("TMPDIR");
    std::string dir = (env && env[0] == '/') ? env : "/tmp";
    char normal[TRV_MAX_PATH];
    if (!TRV_NormalizePath(dir.c_str(), normal, sizeof(normal), 1))
        return "/tmp";
    return normal;
}

}  // namespace

int TRV_GetFileInfo(const char* path, uint32_t flags, tagTRV_FILE_INFO* info, uint32_t* error)
{
    if (!path || !*path || !info) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    // AT_NO_AUTOMOUNT keeps a mere query from mounting a file system at an automount point.
    int atFlags = AT_NO_AUTOMOUNT | AT_STATX_SYNC_AS_STAT;
    // By default the last component is not followed, so a dangling link still yields information,
    // about the link itself. Links in the earlier components are followed either way.
    if (!(flags & TRV_FILE_INFO_FOLLOW_LINKS))
        atFlags |= AT_SYMLINK_NOFOLLOW;
    struct statx st {};
    if (StatX(AT_FDCWD, path, atFlags, &st) != 0) {
        SetOsError(error, errno);
        return 0;
    }
    FillInfo(st, path, info);
    SetError(error, TRV_ERR_NONE);
    return 1;
}

// Works like TRV_GetFileInfo, but a relative name is looked up from an open directory, so renaming
// that directory's path in the meantime does not redirect the lookup. AT_FDCWD is negative and is
// therefore refused here.
int TRV_GetFileInfoAt(int directory, const char* name, uint32_t flags, tagTRV_FILE_INFO* info, uint32_t* error)
{
    if (directory < 0 || !name || !*name || !info) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    int atFlags = AT_NO_AUTOMOUNT | AT_STATX_SYNC_AS_STAT;
    if (!(flags & TRV_FILE_INFO_FOLLOW_LINKS))
        atFlags |= AT_SYMLINK_NOFOLLOW;
    struct statx st {};
    if (StatX(directory, name, atFlags, &st) != 0) {
        SetOsError(error, errno);
        return 0;
    }
    FillInfo(st, name, info);
    SetError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_OpenRegularFile(const char* path, int openFlags, uint32_t mode, uint32_t flags, uint32_t* error,
                        uint64_t* size)
{
    // The gate is asked before the open because O_CREAT and O_TRUNC take effect within the open
    // itself. A plain read-only open does not ask it.
    if ((openFlags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) && TRV_GateRefuses(TRV_GATE_WRITE, path, error))
        return -1;
    if (!path || !*path) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return -1;
    }
    // O_NONBLOCK keeps the open of a FIFO from waiting for a peer; it is
    // cleared again once the file is known to be a regular file.
    int oflags = openFlags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (flags & TRV_OPEN_NO_FOLLOW)
        oflags |= O_NOFOLLOW;
    int fd;
    // A signal can interrupt an open that has to wait, and EINTR then says nothing about the file,
    // so the open is repeated.
    do {
        fd = open(path, oflags, static_cast<mode_t>(mode));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // With O_NOFOLLOW a link as the last component fails with ELOOP, which is reported as a
        // wrong kind of file. Without the flag ELOOP means a real loop of links and is translated
        // as usual.
        SetError(error, errno == ELOOP && (flags & TRV_OPEN_NO_FOLLOW) ? TRV_ERR_INVALID_FILE
                                                                         : TRV_TranslateOsError(errno));
        return -1;
    }
    struct stat st {};
    uint32_t refused = TRV_ERR_NONE;
    // The type is read from the descriptor and not from the path, so the file examined is the very
    // one that was opened, even if the name has moved on since.
    if (fstat(fd, &st) != 0)
        refused = TRV_TranslateOsError(errno);
    else if (S_ISDIR(st.st_mode))
        refused = TRV_TranslateOsError(EISDIR);
    else if (!S_ISREG(st.st_mode))
        refused = TRV_ERR_INVALID_FILE;
    if (refused != TRV_ERR_NONE) {
        close(fd);
        SetError(error, refused);
        return -1;
    }
    // The status flags F_SETFL changes are those of the open (the kernel
    // adds none of them): set without O_NONBLOCK in one call.
    fcntl(fd, F_SETFL, oflags & ~O_NONBLOCK);
    // This is the length at the time of the open; a file that others are writing may have grown
    // since. On success the caller owns the descriptor and has to close it.
    if (size)
        *size = static_cast<uint64_t>(st.st_size);
    SetError(error, TRV_ERR_NONE);
    return fd;
}

// Tells whether a path still leads to the file behind a descriptor, by comparing device and inode.
// lstat is used, so a symbolic link now at the path counts as a change even when it points to the
// held file.
int TRV_NamesOpenFile(const char* path, int descriptor, uint32_t* error)
{
    struct stat named {};
    struct stat held {};
    if (!path || !*path || descriptor < 0) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    if (lstat(path, &named) != 0) {
        SetError(error, TRV_TranslateOsError(errno));
        return 0;
    }
    if (fstat(descriptor, &held) != 0) {
        SetError(error, TRV_TranslateOsError(errno));
        return 0;
    }
    if (named.st_dev != held.st_dev || named.st_ino != held.st_ino) {
        SetError(error, TRV_ERR_FILE_CHANGED);
        return 0;
    }
    SetError(error, TRV_ERR_NONE);
    return 1;
}

// Describes the open file whatever has become of its path. The name is not looked up; it goes to
// FillInfo for the HIDDEN bit and may be null.
int TRV_GetOpenFileInfo(int descriptor, const char* name, tagTRV_FILE_INFO* info, uint32_t* error)
{
    if (descriptor < 0 || !info) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    struct statx st {};
    if (StatX(descriptor, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, &st) != 0) {
        SetOsError(error, errno);
        return 0;
    }
    FillInfo(st, name, info);
    SetError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_GetFileSystemInfo(const char* path, tagTRV_FILE_SYSTEM_INFO* info, uint32_t* error)
{
    if (!path || !*path || !info) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    struct statvfs st {};
    if (statvfs(path, &st) != 0) {
        SetOsError(error, errno);
        return 0;
    }
    // The block counts below are in units of f_frsize, so that is the size to multiply them by;
    // f_bsize stands in only when it is 0.
    info->BlockSize = st.f_frsize ? st.f_frsize : st.f_bsize;
    info->TotalBlocks = st.f_blocks;
    // f_bavail leaves out the blocks reserved for privileged processes, so this can be less than
    // all the free blocks.
    info->FreeBlocks = st.f_bavail;
    info->FileSystemId = st.f_fsid;
    struct statfs kind {};
    // Going through uint32_t keeps a kind with its top bit set from being sign-extended to 64
    // bits, where it would no longer match a constant. A failing statfs gives kind 0 and does not
    // fail the call.
    info->Kind = statfs(path, &kind) == 0 ? static_cast<uint64_t>(static_cast<uint32_t>(kind.f_type)) : 0;
    SetError(error, TRV_ERR_NONE);
    return 1;
}

// Builds a text that names the file system holding a directory: its id, then the inode and birth
// time of the topmost directory reached. The path has to be a directory, because the walk goes up
// through "..".
int TRV_GetFileSystemIdentity(const char* path, std::string* identity, uint32_t* error)
{
    if (!path || !*path || !identity) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    // O_PATH gives a handle for lookups and stat calls without needing read permission on the
    // directory.
    int fd = open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        SetOsError(error, errno);
        return 0;
    }
    struct statfs fs {};
    struct stat own {};
    if (fstatfs(fd, &fs) != 0 || fstat(fd, &own) != 0) {
        SetOsError(error, errno);
        close(fd);
        return 0;
    }
    // Up to the root of the mount: the last directory on the same device.
    for (int depth = 0; depth < 4096; ++depth) {
        struct stat parent {};
        // The climb stops when the parent cannot be examined, lies on another device, or is the
        // directory itself, as ".." is at the root.
        if (fstatat(fd, "..", &parent, 0) != 0 || parent.st_dev != own.st_dev || parent.st_ino == own.st_ino)
            break;
        const int up = openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (up < 0)
            break;
        // The old descriptor is closed only after the parent is open, so fd stays valid for the
        // statx below on every way out of the loop.
        close(fd);
        fd = up;
        own = parent;
    }
    uint64_t birth = 0;
    struct statx sx {};
    // statx is called directly, since the fallback in StatX has no birth time to give. If the
    // birth time is not known, the last part of the text stays 0.
    if (statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME))
        birth = TRV_UnixTimeToAbsTime(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
    close(fd);
    int words[2] = {};
    static_assert(sizeof(fs.f_fsid) == sizeof(words), "two ints");
    memcpy(words, &fs.f_fsid, sizeof(words));
    char text[96];
    // For id words 0x1a2b and 0, inode 2 and no birth time the text is "00001a2b00000000 2 0". The
    // longest possible text is 58 characters, well within the buffer.
    snprintf(text, sizeof(text), "%08x%08x %llu %llu", static_cast<unsigned>(words[0]), static_cast<unsigned>(words[1]),
             static_cast<unsigned long long>(own.st_ino), static_cast<unsigned long long>(birth));
    *identity = text;
    SetError(error, TRV_ERR_NONE);
    return 1;
}

// Rounds a size up to whole blocks: 10000 bytes in blocks of 4096 are 2 blocks and a rest, so 3
// blocks or 12288 bytes. Taking the remainder separately avoids the overflow that adding to a very
// large size could cause. Without a block size the size is returned as it is.
uint64_t TRV_GetSizeOnDisk(uint64_t size, const tagTRV_FILE_SYSTEM_INFO* info)
{
    if (!info || info->BlockSize == 0)
        return size;
    const uint64_t blocks = size / info->BlockSize + (size % info->BlockSize ? 1 : 0);
    return blocks * info->BlockSize;
}

// lstat makes a dangling symbolic link count as existing, because its name is taken.
int TRV_IsPathExists(const char* path)
{
    struct stat st {};
    return (path && *path && lstat(path, &st) == 0) ? 1 : 0;
}

int TRV_IsSymbolicLink(const char* path)
{
    struct stat st {};
    return (path && *path && lstat(path, &st) == 0 && S_ISLNK(st.st_mode)) ? 1 : 0;
}

// Anything that is there and does not lead to a directory counts as a file, including devices and
// dangling links. A link to a directory does not, since TRV_IsDirExists follows links.
int TRV_IsFileExists(const char* path)
{
    struct stat st {};
    if (!path || !*path || lstat(path, &st) != 0)
        return 0;
    return TRV_IsDirExists(path) ? 0 : 1;
}

int TRV_IsDirExists(const char* path)
{
    struct stat st {};
    return (path && *path && stat(path, &st) == 0 && S_ISDIR(st.st_mode)) ? 1 : 0;
}

// A single write may take only part of the data, so the loop moves on by what was written until
// nothing is left. osError is set only on failure, is then never 0, and must not be null. After a
// failure part of the data may already be in the file.
int TRV_WriteFdAll(int fd, const void* data, size_t length, int* osError)
{
    const char* bytes = static_cast<const char*>(data);
    while (length > 0) {
        const ssize_t written = write(fd, bytes, length);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            *osError = errno ? errno : EIO;
            return 0;
        }
        bytes += written;
        length -= static_cast<size_t>(written);
    }
    return 1;
}

int TRV_CheckDirReadable(const char* path, uint32_t* error)
{
    if (!path || !*path) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    const int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        SetOsError(error, errno);
        return 0;
    }
    // On success the stream owns fd and closedir closes it; on failure fd is still ours to close,
    // with errno saved first because close may change it.
    DIR* dir = fdopendir(fd);
    if (!dir) {
        const int osError = errno;
        close(fd);
        SetOsError(error, osError);
        return 0;
    }
    // readdir returns null both at the end and on an error, and only errno tells them apart, so it
    // has to be 0 beforehand. It is saved again before closedir can change it.
    errno = 0;
    const bool listed = readdir(dir) != nullptr || errno == 0;
    const int osError = errno;
    closedir(dir);
    if (!listed) {
        SetOsError(error, osError);
        return 0;
    }
    SetError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_CreateDirectory(const char* path, uint32_t* error, uint32_t mode)
{
    // A directory that is there already changes nothing: the read-only
    // gate is asked only when one is to be made.
    if (path && *path && TRV_IsDirExists(path)) {
        SetError(error, TRV_ERR_NONE);
        return 1;
    }
    if (TRV_GateRefuses(TRV_GATE_WRITE, path, error))
        return 0;
    if (!path || !*path) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    if (strlen(path) >= TRV_MAX_PATH) {
        SetError(error, TRV_ERR_PATH_TOO_LONG);
        return 0;
    }
    std::string text = path;
    // Make each prefix that ends before a '/', then the path itself.
    for (size_t pos = 1; pos <= text.size(); ++pos) {
        // For "/a/b" the prefixes made are "/a" at position 2 and "/a/b" at position 4. The next
        // test skips a prefix that ends in a separator, so doubled and trailing slashes make
        // nothing twice.
        if (pos < text.size() && text[pos] != '/')
            continue;
        if (text[pos - 1] == '/')
            continue;
        std::string part = text.substr(0, pos);
        if (mkdir(part.c_str(), static_cast<mode_t>(mode)) == 0)
            continue;
        int err = errno;
        // The level may have been there before or have been made by another process just now.
        // Either is fine if it is a directory or a link to one; anything else blocks the path.
        if (err == EEXIST) {
            if (TRV_IsDirExists(part.c_str()))
                continue;
            SetError(error, TRV_ERR_ALREADY_EXISTS);
            return 0;
        }
        // A parent we may not create can still exist (a read-only mount):
        // go on when it is a directory.
        if (pos < text.size() && TRV_IsDirExists(part.c_str()))
            continue;
        // Levels made before the failing one are left in place.
        SetOsError(error, err);
        return 0;
    }
    SetError(error, TRV_ERR_NONE);
    return 1;
}

// Removes the name itself, so for a symbolic link the target stays. The gate is told to forget the
// path only after the unlink has worked.
int TRV_DeleteFile(const char* path, uint32_t* error)
{
    if (TRV_GateRefuses(TRV_GATE_REMOVE, path, error))
        return 0;
    if (!path || !*path) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    if (unlink(path) != 0) {
        SetOsError(error, errno);
        return 0;
    }
    TRV_GateForgetTemporary(path);
    SetError(error, TRV_ERR_NONE);
    return 1;
}

// rmdir takes only an empty directory, so this never deletes content; the caller has to empty it
// first.
int TRV_RemoveDirectory(const char* path, uint32_t* error)
{
    if (TRV_GateRefuses(TRV_GATE_REMOVE, path, error))
        return 0;
    if (!path || !*path) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    if (rmdir(path) != 0) {
        SetOsError(error, errno);
        return 0;
    }
    TRV_GateForgetTemporary(path);
    SetError(error, TRV_ERR_NONE);
    return 1;
}

// Flushes the directory's own entries. Syncing a file does not by itself make its new or renamed
// name survive a crash; that takes an fsync of the directory holding it.
int TRV_SyncDirectory(const char* path)
{
    if (!path || !*path)
        return 0;
    const int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const int ok = fsync(fd) == 0;
    close(fd);
    return ok ? 1 : 0;
}

// Compares two regular files byte by byte. Links are not followed, and O_NONBLOCK keeps the open
// of a FIFO from waiting before its type is known.
int TRV_FilesReadSame(const char* path, const char* other, uint32_t* error)
{
    const int a = path ? open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC) : -1;
    if (a < 0) {
        SetError(error, path ? TRV_TranslateOsError(errno) : TRV_ERR_INVALID_PARAM);
        return 0;
    }
    const int b = other ? open(other, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC) : -1;
    if (b < 0) {
        SetError(error, other ? TRV_TranslateOsError(errno) : TRV_ERR_INVALID_PARAM);
        close(a);
        return 0;
    }
    struct stat sa {};
    struct stat sb {};
    // Files of different length are told apart here without reading them. Something other than a
    // regular file also ends as different.
    int same = fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && S_ISREG(sa.st_mode) && S_ISREG(sb.st_mode) &&
               sa.st_size == sb.st_size;
    uint32_t code = same ? TRV_ERR_NONE : TRV_ERR_VERIFY_DIFFERENT;
    std::vector<char> left(1 << 18);
    std::vector<char> right(left.size());
    while (same) {
        const ssize_t got = read(a, left.data(), left.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            code = TRV_TranslateOsError(errno);
            same = 0;
            break;
        }
        size_t have = 0;
        // A read may return less than asked for, so the second file is read until it has supplied
        // as many bytes as the first gave; otherwise equal files could be compared at shifted
        // positions.
        while (have < static_cast<size_t>(got)) {
            const ssize_t more = read(b, right.data() + have, static_cast<size_t>(got) - have);
            if (more < 0 && errno == EINTR)
                continue;
            if (more <= 0)
                break;
            have += static_cast<size_t>(more);
        }
        // If the second file ended early, have is smaller than got and the files differ. The size
        // test comes first, so memcmp runs only over bytes that both reads filled.
        if (have != static_cast<size_t>(got) || memcmp(left.data(), right.data(), have) != 0) {
            code = TRV_ERR_VERIFY_DIFFERENT;
            same = 0;
        }
        if (got == 0)
            break;
    }
    close(a);
    close(b);
    SetError(error, code);
    return same;
}

int TRV_IsFuseVolumeFd(int fd)
{
    struct statfs kind {};
    return fd >= 0 && fstatfs(fd, &kind) == 0 &&
                   static_cast<uint64_t>(static_cast<uint32_t>(kind.f_type)) == TRV_FILE_SYSTEM_FUSE
               ? 1
               : 0;
}

// Looks at the kind of file system, through the descriptor if there is one and otherwise through
// the path. If the kind cannot be read the answer is 0, so unknown is treated like a file system
// that does not keep the time.
int TRV_KeepsChangeTime(int dirFd, const char* path)
{
    struct statfs kind {};
    if (dirFd >= 0 ? fstatfs(dirFd, &kind) != 0 : (!path || statfs(path, &kind) != 0))
        return 0;
    const uint64_t type = static_cast<uint64_t>(static_cast<uint32_t>(kind.f_type));
    return type != TRV_FILE_SYSTEM_FAT && type != TRV_FILE_SYSTEM_EXFAT && type != TRV_FILE_SYSTEM_FUSE ? 1 : 0;
}

int TRV_RenameFile(const char* path, const char* newPath, uint32_t* error)
{
    return TRV_RenameFileAt(AT_FDCWD, path, AT_FDCWD, newPath, error);
}

namespace {

// The ways the rename may take that the test seam turns off, as a file
// system without them answers.
std::atomic<uint32_t> g_RenameWaysOff{0};
// Holds only a pointer, with no copy of the text. One per thread, so a rename on another thread
// cannot replace the name before the caller reads it.
thread_local const char* t_FailedCall = "";

// Records the call and its error and returns 0, so a failing step can return its result directly.
// EEXIST gets its own code so that callers can tell a taken name from other failures.
int FailRename(const char* call, int osError, uint32_t* error)
{
    t_FailedCall = call;
    SetError(error, osError == EEXIST ? TRV_ERR_ALREADY_EXISTS : TRV_TranslateOsError(osError));
    return 0;
}

// A file system that makes no second name of a file (FAT, a FUSE driver
// without it) answers one of these.
bool IsNoHardLinks(int osError)
{
    return osError == EPERM || osError == ENOSYS || osError == EOPNOTSUPP;
}

// The plain rename of the last way: only while nothing is at the new name
// and the old name still leads to the file the caller holds (heldFd), or
// to the file it led to when the rename began. A name made in between the
// look and the rename is the one window left on such a file system.
int RenameChecked(int heldFd, int dirFd, const char* name, int newDirFd, const char* newName, uint32_t* error)
{
    struct stat named {};
    if (fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) != 0)
        return FailRename("fstatat", errno, error);
    struct stat held {};
    if (heldFd >= 0) {
        if (fstat(heldFd, &held) != 0)
            return FailRename("fstat", errno, error);
        // An inode number is unique only within its device, so both have to match.
        if (held.st_dev != named.st_dev || held.st_ino != named.st_ino) {
            t_FailedCall = "fstatat";
            SetError(error, TRV_ERR_FILE_CHANGED);
            return 0;
        }
    }
    struct stat taken {};
    if (fstatat(newDirFd, newName, &taken, AT_SYMLINK_NOFOLLOW) == 0)
        return FailRename("fstatat", EEXIST, error);
    // Only ENOENT shows that the new name is free. Any other failure leaves that open, and a plain
    // rename would replace whatever is there.
    if (errno != ENOENT)
        return FailRename("fstatat", errno, error);
    if (renameat(dirFd, name, newDirFd, newName) != 0)
        return FailRename("renameat", errno, error);
    // With a held file the result is checked once more, as the name may have changed hands between
    // the look and the rename.
    return heldFd < 0 || TRV_CheckPlacedAt(heldFd, newDirFd, newName, dirFd, name, error);
}

}  // namespace

int TRV_RenameHeldFile(int heldFd, const char* path, const char* newPath, uint32_t* error)
{
    return TRV_RenameHeldFileAt(heldFd, AT_FDCWD, path, AT_FDCWD, newPath, error);
}

int TRV_CheckPlaced(int heldFd, const char* path, const char* oldPath, uint32_t* error)
{
    return TRV_CheckPlacedAt(heldFd, AT_FDCWD, path, AT_FDCWD, oldPath, error);
}

// Confirms after a rename that the new name leads to the held file. If another file landed there,
// it is moved back to the old name and the call fails with TRV_ERR_FILE_CHANGED.
int TRV_CheckPlacedAt(int heldFd, int dirFd, const char* name, int oldDirFd, const char* oldName, uint32_t* error)
{
    struct stat held {};
    struct stat placed {};
    if (fstat(heldFd, &held) != 0)
        return FailRename("fstat", errno, error);
    const int there = fstatat(dirFd, name, &placed, AT_SYMLINK_NOFOLLOW) == 0;
    if (there && placed.st_dev == held.st_dev && placed.st_ino == held.st_ino)
        return 1;
    // Another file put at the old name between the look and the rename:
    // back under that name, never left under the new one.
    // (The rename it undoes passed the gate, so this one does too.)
    uint32_t refused = 0;
    // The gate writes to a separate variable so that its answer does not mix with the error
    // reported below. The outcome of moving back is not examined: the call fails in either case.
    if (there && !TRV_GateRefusesAt(TRV_GATE_RENAME, dirFd, name, &refused))
        renameat(dirFd, name, oldDirFd, oldName);
    t_FailedCall = "renameat";
    SetError(error, TRV_ERR_FILE_CHANGED);
    return 0;
}

int TRV_RenameFileAt(int dirFd, const char* name, int newDirFd, const char* newName, uint32_t* error)
{
    return TRV_RenameHeldFileAt(-1, dirFd, name, newDirFd, newName, error);
}

// Renames without replacing an existing entry, going on to a weaker way only when the file system
// lacks the stronger one. heldFd is used by the last way alone, and -1 means that no file is held.
int TRV_RenameHeldFileAt(int heldFd, int dirFd, const char* name, int newDirFd, const char* newName,
                         uint32_t* error)
{
    // Cleared first, so a refusal by the gate or for a bad argument does not show the call of an
    // earlier failure.
    t_FailedCall = "";
    if (TRV_GateRefusesAt(TRV_GATE_RENAME, dirFd, name, error) ||
        TRV_GateRefusesAt(TRV_GATE_RENAME, newDirFd, newName, error))
        return 0;
    if (!name || !*name || !newName || !*newName) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    const uint32_t off = g_RenameWaysOff.load(std::memory_order_relaxed);
    // EINVAL is what a file system without the flag answers, so starting from it makes a
    // switched-off first way lead on to the next.
    int osError = EINVAL;
    if (!(off & TRV_RENAME_WAY_NOREPLACE)) {
        if (renameat2(dirFd, name, newDirFd, newName, RENAME_NOREPLACE) == 0) {
            SetError(error, TRV_ERR_NONE);
            return 1;
        }
        osError = errno;
    }
    // Every other error is final. EEXIST above all must stop here, as must ENOENT or EXDEV, which
    // the later ways could not cure.
    if (osError != EINVAL && osError != ENOSYS)
        return FailRename("renameat2", osError, error);
    // A file system without the no-replace flag (FUSE drivers take no
    // flags): a hard link fails on an existing name and leaves the old one
    // to drop.
    osError = EPERM;
    if (!(off & TRV_RENAME_WAY_LINK)) {
        // Flags of 0 link a symbolic link itself and not its target. A directory cannot be hard
        // linked; Linux answers EPERM, which leads on to the checked rename.
        if (linkat(dirFd, name, newDirFd, newName, 0) == 0) {
            if (unlinkat(dirFd, name, 0) != 0) {
                // The error is saved before the new name is taken away again, since that call may
                // change errno. Removing it leaves the file under its old name alone, as before
                // the rename.
                osError = errno;
                unlinkat(newDirFd, newName, 0);
                return FailRename("unlinkat", osError, error);
            }
            SetError(error, TRV_ERR_NONE);
            return 1;
        }
        osError = errno;
    }
    if (!IsNoHardLinks(osError))
        return FailRename("linkat", osError, error);
    // Nor hard links (FAT, exFAT): the plain rename, checked.
    if (!RenameChecked(heldFd, dirFd, name, newDirFd, newName, error))
        return 0;
    SetError(error, TRV_ERR_NONE);
    return 1;
}

// Opens one entry of a directory without following a link, making it if asked, and accepts it only
// if it has the right type and belongs to the effective user or to root. Returns a descriptor that
// the caller closes, or -1 with the reason as text.
int TRV_OpenOwnEntryAt(int dirFd, const char* name, int directory, int create, uint32_t mode, std::string* reason,
                       int* made)
{
    auto refuse = [&](const char* why) {
        if (reason)
            *reason = why;
        return -1;
    };
    if (made)
        *made = 0;
    // The name has to be a single component: O_NOFOLLOW guards only the last one, so links in
    // earlier components would be followed.
    if (!name || !*name || strchr(name, '/'))
        return refuse(strerror(EINVAL));
    int fd = -1;
    // A new directory needs two rounds, one to make it and one to open it. A file that someone
    // else makes between the two opens is likewise found in the next round. The limit keeps an
    // entry that comes and goes from looping forever.
    for (int attempt = 0; fd < 0 && attempt < 3; ++attempt) {
        if (directory) {
            fd = openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        } else {
            fd = openat(dirFd, name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            // A file that may not be written can still be opened for reading, so the descriptor
            // returned is not always writable.
            if (fd < 0 && (errno == EACCES || errno == EROFS))
                fd = openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        }
        if (fd >= 0)
            break;
        const int osError = errno;
        struct stat st {};
        // A link opened with O_DIRECTORY may fail with ENOTDIR and not ELOOP, so the entry itself
        // is examined to give the right reason. The first error was saved because fstatat
        // overwrites errno.
        if (osError == ELOOP || (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)))
            return refuse("is a symbolic link, not followed");
        if (osError == ENOTDIR)
            return refuse("is not a directory");
        if (osError != ENOENT || !create)
            return refuse(strerror(osError));
        // Made here, never over an entry put there meanwhile.
        if (TRV_GateRefusesAt(TRV_GATE_WRITE, dirFd, name, nullptr))
            return refuse(strerror(EROFS));
        if (directory) {
            // EEXIST means another process was quicker; the next round opens that entry and the
            // checks below decide whether it is accepted.
            if (mkdirat(dirFd, name, static_cast<mode_t>(mode)) != 0 && errno != EEXIST)
                return refuse(strerror(errno));
        } else {
            fd = openat(dirFd, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
            if (fd < 0 && errno != EEXIST)
                return refuse(strerror(errno));
        }
        if (made && (directory || fd >= 0))
            *made = 1;
    }
    if (fd < 0)
        return refuse(strerror(EAGAIN));
    struct stat st {};
    const char* why = nullptr;
    // Type and owner are checked on the descriptor, so they hold for the entry that is returned,
    // whatever happens to its name afterwards.
    if (fstat(fd, &st) != 0)
        why = strerror(errno);
    else if (directory ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode))
        why = directory ? "is not a directory" : "is not a regular file";
    else if (st.st_uid != geteuid() && st.st_uid != 0)
        why = "belongs to another user";
    if (why) {
        close(fd);
        return refuse(why);
    }
    if (!directory) {
        // O_NONBLOCK served only to get past the open, so later reads and writes behave as on an
        // ordinary descriptor.
        const int flags = fcntl(fd, F_GETFL);
        if (flags >= 0)
            fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    return fd;
}

// Walks from base down through relative, opening each level from the one before. Returns 1 when
// all levels pass, 0 with a problem text when one is refused, and -1 when a level is absent and
// create is 0. Links leading to base itself are followed; the rules of TRV_OpenOwnEntryAt apply to
// the levels below it.
int TRV_CheckOwnDirectories(const char* base, const char* relative, int create, uint32_t mode, std::string* problem,
                            const char* file)
{
    int dir = open(base && *base ? base : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        if (problem)
            *problem = std::string(base ? base : ".") + ": " + strerror(errno);
        return 0;
    }
    std::string path = base ? base : ".";
    int result = 1;
    std::vector<std::string> levels;
    // Empty parts are dropped: "a//b/" gives the levels "a" and "b".
    for (const char* p = relative ? relative : ""; *p;) {
        const char* slash = strchr(p, '/');
        const size_t length = slash ? static_cast<size_t>(slash - p) : strlen(p);
        if (length)
            levels.emplace_back(p, length);
        p += length + (slash ? 1 : 0);
    }
    for (const std::string& level : levels) {
        path += "/" + level;
        struct stat st {};
        if (!create && fstatat(dir, level.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) {
            result = -1;
            break;
        }
        std::string reason;
        const int next = TRV_OpenOwnEntryAt(dir, level.c_str(), 1, create, mode, &reason);
        if (next < 0) {
            if (problem)
                *problem = path + " " + reason;
            result = 0;
            break;
        }
        // The parent is closed only once the next level is open, so dir is always the one
        // descriptor to close at the end.
        close(dir);
        dir = next;
    }
    if (result == 1 && file && *file) {
        std::string reason;
        // The file is opened or made even when create is 0, as that argument covers only the
        // directories. The descriptor is closed at once; the call only establishes that the file
        // passes the checks.
        const int made = TRV_OpenOwnEntryAt(dir, file, 0, 1, 0644, &reason);
        if (made < 0) {
            if (problem)
                *problem = path + "/" + file + " " + reason;
            result = 0;
        } else {
            close(made);
        }
    }
    close(dir);
    return result;
}

std::string TRV_HeldDirectoryPath(int fd)
{
    std::vector<char> buffer(TRV_MAX_PATH + 1);
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(proc.c_str(), buffer.data(), buffer.size());
    // readlink adds no terminator and cuts silently, so a completely filled buffer may hold a cut
    // path and is refused. A descriptor without a path, such as a pipe, gives text that does not
    // start with "/".
    if (n <= 0 || static_cast<size_t>(n) >= buffer.size() || buffer[0] != '/')
        return std::string();
    return std::string(buffer.data(), static_cast<size_t>(n));
}

const char* TRV_GetFailedRenameCall()
{
    return t_FailedCall;
}

// Keeps the pointer as given, so the text has to outlive its use on this thread; a string literal
// does.
void TRV_SetFailedRenameCall(const char* call)
{
    t_FailedCall = call ? call : "";
}

void TRV_SetRenameWaysOffForTest(uint32_t ways)
{
    // Relaxed order is enough because the value stands alone and announces no other data. It
    // affects renames on every thread.
    g_RenameWaysOff.store(ways, std::memory_order_relaxed);
}

int TRV_GetExeFileName(char* buffer, uint32_t capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    buffer[0] = '\0';
    std::vector<char> local(TRV_MAX_PATH + 1);
    ssize_t n = readlink("/proc/self/exe", local.data(), local.size());
    // A filled buffer may mean a cut path, which is treated as a failure.
    if (n <= 0 || static_cast<size_t>(n) >= local.size())
        return 0;
    return CopyOut(std::string(local.data(), static_cast<size_t>(n)), buffer, capacity);
}

// Builds the path only; the directory is not created. An absolute XDG_CONFIG_HOME is used as the
// base and anything else is ignored, so a home of "/home/user" gives a base of
// "/home/user/.config".
int TRV_GetUserAppConfDir(char* buffer, uint32_t capacity)
{
    if (buffer && capacity > 0)
        buffer[0] = '\0';
    const char* xdg = getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        char home[TRV_MAX_PATH];
        if (!TRV_GetUserDir(home, sizeof(home)))
            return 0;
        base = std::string(home) + "/.config";
    }
    char normal[TRV_MAX_PATH];
    char joined[TRV_MAX_PATH];
    if (!TRV_NormalizePath(base.c_str(), normal, sizeof(normal), 1) ||
        !TRV_PathJoin(normal, "Harbrook", joined, sizeof(joined)))
        return 0;
    return CopyOut(joined, buffer, capacity);
}

// HOME comes first if it is absolute, then the password database entry of the effective user. With
// neither the call fails and leaves the buffer empty.
int TRV_GetUserDir(char* buffer, uint32_t capacity)
{
    if (buffer && capacity > 0)
        buffer[0] = '\0';
    const char* home = getenv("HOME");
    std::string dir = (home && home[0] == '/') ? home : PasswdHome();
    if (dir.empty())
        return 0;
    char normal[TRV_MAX_PATH];
    if (!TRV_NormalizePath(dir.c_str(), normal, sizeof(normal), 1))
        return 0;
    return CopyOut(normal, buffer, capacity);
}

int TRV_GetSystemDisk(char* buffer, uint32_t capacity)
{
    return CopyOut("/", buffer, capacity);
}

int TRV_GetTempDir(char* buffer, uint32_t capacity, int create)
{
    if (buffer && capacity > 0)
        buffer[0] = '\0';
    std::string dir = TempDirPath();
    if (!TRV_IsDirExists(dir.c_str())) {
        // Made with the private directory mode and only if the caller asks; otherwise a missing
        // directory is a failure.
        if (!create || !TRV_CreateDirectory(dir.c_str(), nullptr, TRV_DIR_MODE_PRIVATE))
            return 0;
    }
    return CopyOut(dir, buffer, capacity);
}

int TRV_MakeTempDir(const char* prefix, char* buffer, uint32_t capacity, uint32_t* error)
{
    if (buffer && capacity > 0)
        buffer[0] = '\0';
    std::string pattern = TempDirPath() + "/" + (prefix ? prefix : "harbrook_") + "XXXXXX";
    // Checked before anything is made, so no directory is left behind whose name the caller could
    // not receive. "/tmp/x_XXXXXX" has 13 characters and needs a capacity of 14.
    if (pattern.size() >= capacity || pattern.size() >= TRV_MAX_PATH) {
        SetError(error, TRV_ERR_PATH_TOO_LONG);
        return 0;
    }
    // mkdtemp writes the chosen letters over the X's, so it needs a writable, terminated copy. It
    // makes the directory with access for the owner only.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        SetOsError(error, errno);
        return 0;
    }
    SetError(error, TRV_ERR_NONE);
    TRV_GateOwnTemporary(name.data());
    return CopyOut(name.data(), buffer, capacity);
}

int TRV_MakeTempFile(const char* directory, const char* prefix, char* buffer, uint32_t capacity,
                     uint32_t* error)
{
    if (buffer && capacity > 0)
        buffer[0] = '\0';
    // An empty or null directory selects the temporary directory. That case skips the gate here
    // and is reported to it below once the file exists.
    const bool inTemp = !directory || !*directory;
    std::string dir = inTemp ? TempDirPath() : directory;
    // A temporary in a directory of the caller's is a write there.
    if (!inTemp && TRV_GateRefuses(TRV_GATE_WRITE, dir.c_str(), error))
        return 0;
    char joined[TRV_MAX_PATH];
    std::string leaf = std::string(prefix ? prefix : "harbrook_") + "XXXXXX";
    if (!TRV_PathJoin(dir.c_str(), leaf.c_str(), joined, sizeof(joined)) || strlen(joined) >= capacity) {
        SetError(error, TRV_ERR_PATH_TOO_LONG);
        return 0;
    }
    // Creates the file exclusively under a fresh name and writes that name into joined. Only the
    // name is passed on: the empty file stays on disk and the caller has to delete it.
    int fd = mkostemp(joined, O_CLOEXEC);
    if (fd < 0) {
        SetOsError(error, errno);
        return 0;
    }
    close(fd);
    SetError(error, TRV_ERR_NONE);
    if (inTemp)
        TRV_GateOwnTemporary(joined);
    return CopyOut(joined, buffer, capacity);
}

// lstat is used, so a link to a regular file is not one itself.
int TRV_IsRegularFile(const char* path)
{
    struct stat st {};
    return path && *path && lstat(path, &st) == 0 && S_ISREG(st.st_mode) ? 1 : 0;
}

int TRV_IsLinkMode(uint32_t mode)
{
    return S_ISLNK(static_cast<mode_t>(mode)) ? 1 : 0;
}

// Asks the file and not the stream, so data still in the stream's buffer is not counted until it
// is flushed. A result of 0 can mean an empty file, a null stream or a failed query.
uint64_t TRV_GetStreamFileSize(FILE* stream)
{
    struct stat st {};
    return stream && fstat(fileno(stream), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

// Makes exactly one level: a missing parent is an error, and so is a directory that is already
// there. TRV_CreateDirectory accepts both cases.
int TRV_MakeDirectoryLevel(const char* path, uint32_t mode, uint32_t* error)
{
    if (TRV_GateRefuses(TRV_GATE_WRITE, path, error))
        return 0;
    if (path && *path && mkdir(path, static_cast<mode_t>(mode)) == 0) {
        if (error)
            *error = TRV_ERR_NONE;
        return 1;
    }
    if (error)
        *error = !path || !*path ? TRV_ERR_INVALID : TRV_TranslateOsError(errno);
    return 0;
}

void TRV_FormatFileMode(uint32_t mode, char* buffer, uint32_t size)
{
    if (!buffer || size == 0)
        return;
    // One character for the type, nine for the permissions and the terminator.
    char text[11];
    switch (mode & S_IFMT) {
    case S_IFDIR:
        text[0] = 'd';
        break;
    case S_IFLNK:
        text[0] = 'l';
        break;
    case S_IFCHR:
        text[0] = 'c';
        break;
    case S_IFBLK:
        text[0] = 'b';
        break;
    case S_IFIFO:
        text[0] = 'p';
        break;
    case S_IFSOCK:
        text[0] = 's';
        break;
    default:
        text[0] = '-';
        break;
    }
    // Per class: read, write, and execute with its special bit.
    const struct {
        uint32_t Read, Write, Execute, Special;
        char SpecialExec, SpecialOnly;
    } classes[] = {{S_IRUSR, S_IWUSR, S_IXUSR, S_ISUID, 's', 'S'},
                   {S_IRGRP, S_IWGRP, S_IXGRP, S_ISGID, 's', 'S'},
                   {S_IROTH, S_IWOTH, S_IXOTH, S_ISVTX, 't', 'T'}};
    int at = 1;
    for (const auto& c : classes) {
        text[at++] = (mode & c.Read) ? 'r' : '-';
        text[at++] = (mode & c.Write) ? 'w' : '-';
        // The special bit shares the place of execute, and the case of the letter tells whether
        // execute is set too. Mode 0104755 gives "-rwsr-xr-x", 0102644 gives "-rw-r-Sr--", and a
        // directory with 01777 gives "drwxrwxrwt".
        if (mode & c.Special)
            text[at++] = (mode & c.Execute) ? c.SpecialExec : c.SpecialOnly;
        else
            text[at++] = (mode & c.Execute) ? 'x' : '-';
    }
    text[10] = '\0';
    // A smaller buffer gets a cut but terminated text; the full one needs 11 bytes.
    snprintf(buffer, size, "%s", text);
}
