#include "fs/TRV_FileMetaData.h"

#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/TRV_Errors.h"
#include "fs/TRV_ReplaceFile.h"
#include "options/TRV_ProcessOptions.h"
#include "fs/TRV_ReadOnlyGate.h"

namespace {

int Fail(uint32_t* error, int osError)
{
    if (error)
        *error = TRV_TranslateOsError(osError);
    return 0;
}

// The copy, by the calls of one kind of end (paths or descriptors).
template <typename Ends>
int CopyMetaDataOf(const Ends& ends, uint32_t flags, uint32_t* error)
{
    if (error)
        *error = TRV_ERR_NONE;
    if (!ends.Valid()) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    struct stat st {};
    if (ends.Stat(&st) != 0)
        return Fail(error, errno);
    if ((flags & TRV_COPY_META_OWNER) && geteuid() == 0 && ends.Chown(st.st_uid, st.st_gid) != 0)
        return Fail(error, errno);
    uint32_t modeNotKept = TRV_ERR_NONE;
    if ((flags & TRV_COPY_META_ATTRIBUTES) && ends.Chmod(st.st_mode & 07777) != 0) {
        const int osError = errno;
        const uint32_t failed = TRV_TranslateOsError(osError);
        if (!(flags & TRV_COPY_META_MODE_IF_KEPT) || !TRV_IsModeNotKeptError(failed))
            return Fail(error, osError);
        modeNotKept = failed;
    }
    if (flags & (TRV_COPY_META_DACL | TRV_COPY_META_SACL)) {
        acl_t acl = ends.GetAccessAcl();
        if (acl) {
            // A source without an ACL of its own clears one the copy took
            // from its directory's default ACL (or held before), as cp -a
            // leaves no ACL where its source has none.
            const int extended = acl_equiv_mode(acl, nullptr) == 1;
            const int set = (!extended && ends.DestinationAclExtended() != 1) || ends.SetAccessAcl(acl) == 0;
            int saved = errno;
            acl_free(acl);
            if (!set)
                return Fail(error, saved);
        } else if (errno != ENOTSUP) {
            return Fail(error, errno);
        }
        // A directory's default ACL too, as cp -a keeps it.
        if (S_ISDIR(st.st_mode)) {
            acl_t defaults = ends.GetDefaultAcl();
            if (defaults) {
                int entries = 0;
                acl_entry_t entry;
                for (int id = ACL_FIRST_ENTRY; acl_get_entry(defaults, id, &entry) == 1; id = ACL_NEXT_ENTRY)
                    ++entries;
                const int set = entries ? ends.SetDefaultAcl(defaults) == 0 : ends.DeleteDefaultAcl() == 0;
                const int saved = errno;
                acl_free(defaults);
                if (!set)
                    return Fail(error, saved);
            }
        }
    }
    if (flags & TRV_COPY_META_FILE_TIMES) {
        struct timespec times[2] = {st.st_atim, st.st_mtim};
        if (ends.SetTimes(times) != 0)
            return Fail(error, errno);
    }
    if (error)
        *error = modeNotKept;
    return 1;
}

// A source reached by its path (links followed, as the copy read it) and a
// destination held open: Descriptor for what takes one, Path
// ("/proc/self/fd/N", the descriptor's own file whatever its name now
// names) for the directory's default ACL, which only a path reaches.
struct MetaPathToFdEnds {
    const char* Source;
    int Destination;
    const char* Path;
    bool Valid() const { return Source && Destination >= 0; }
    int Stat(struct stat* st) const { return stat(Source, st); }
    int Chown(uid_t uid, gid_t gid) const { return fchown(Destination, uid, gid); }
    int Chmod(mode_t mode) const { return fchmod(Destination, mode); }
    acl_t GetAccessAcl() const { return acl_get_file(Source, ACL_TYPE_ACCESS); }
    int SetAccessAcl(acl_t acl) const { return acl_set_fd(Destination, acl); }
    acl_t GetDefaultAcl() const { return acl_get_file(Source, ACL_TYPE_DEFAULT); }
    int SetDefaultAcl(acl_t acl) const { return acl_set_file(Path, ACL_TYPE_DEFAULT, acl); }
    int DestinationAclExtended() const { return acl_extended_fd(Destination); }
    int DeleteDefaultAcl() const { return acl_delete_def_file(Path) == 0 || errno == ENOTSUP ? 0 : -1; }
    int SetTimes(const struct timespec times[2]) const { return futimens(Destination, times); }
};

std::string ProcPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

// The entry at path, opened without following a link there (O_PATH: a
// device or FIFO is not opened for itself), a file or directory then
// again through that descriptor for reading where it may be (its f* calls
// need one; else it is set through the descriptor's own path below): -1
// with the error for a link.
int OpenMadeEntry(const char* path, uint32_t* error)
{
    int fd = open(path, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = TRV_TranslateOsError(errno);
        return -1;
    }
    struct stat st {};
    uint32_t refused = TRV_ERR_NONE;
    if (fstat(fd, &st) != 0)
        refused = TRV_TranslateOsError(errno);
    else if (S_ISLNK(st.st_mode))
        refused = TRV_ERR_INVALID_FILE;
    if (refused != TRV_ERR_NONE) {
        close(fd);
        if (error)
            *error = refused;
        return -1;
    }
    if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) {
        const int readable = open(ProcPath(fd).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (readable >= 0) {
            close(fd);
            fd = readable;
        }
    }
    return fd;
}

// Both ends by path, the destination's being that of a descriptor
// (OpenMadeEntry's, which may be O_PATH: no f* call takes it).
struct MetaPathEnds {
    const char* Source;
    const char* Destination;
    bool Valid() const { return Source && Destination; }
    int Stat(struct stat* st) const { return stat(Source, st); }
    int Chown(uid_t uid, gid_t gid) const { return chown(Destination, uid, gid); }
    int Chmod(mode_t mode) const { return chmod(Destination, mode); }
    acl_t GetAccessAcl() const { return acl_get_file(Source, ACL_TYPE_ACCESS); }
    int SetAccessAcl(acl_t acl) const { return acl_set_file(Destination, ACL_TYPE_ACCESS, acl); }
    acl_t GetDefaultAcl() const { return acl_get_file(Source, ACL_TYPE_DEFAULT); }
    int SetDefaultAcl(acl_t acl) const { return acl_set_file(Destination, ACL_TYPE_DEFAULT, acl); }
    int DestinationAclExtended() const { return acl_extended_file(Destination); }
    int DeleteDefaultAcl() const { return acl_delete_def_file(Destination) == 0 || errno == ENOTSUP ? 0 : -1; }
    int SetTimes(const struct timespec times[2]) const { return utimensat(AT_FDCWD, Destination, times, 0); }
};

struct MetaFdEnds {
    int Source;
    int Destination;
    bool Valid() const { return Source >= 0 && Destination >= 0; }
    int Stat(struct stat* st) const { return fstat(Source, st); }
    int Chown(uid_t uid, gid_t gid) const { return fchown(Destination, uid, gid); }
    int Chmod(mode_t mode) const { return fchmod(Destination, mode); }
    acl_t GetAccessAcl() const { return acl_get_fd(Source); }
    int SetAccessAcl(acl_t acl) const { return acl_set_fd(Destination, acl); }
    acl_t GetDefaultAcl() const { return nullptr; }
    int SetDefaultAcl(acl_t) const { return 0; }
    int DestinationAclExtended() const { return acl_extended_fd(Destination); }
    int DeleteDefaultAcl() const { return 0; }
    int SetTimes(const struct timespec times[2]) const { return futimens(Destination, times); }
};

}  // namespace

int TRV_CopyFileMetaData(const char* source, const char* destination, uint32_t flags, uint32_t* error)
{
    if (TRV_GateRefuses(TRV_GATE_METADATA, destination, error))
        return 0;
    if (!source || !destination) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    // A held descriptor's own path: that descriptor.
    if (const int held = TRV_HeldFileOf(destination); held >= 0) {
        const int flagsOf = fcntl(held, F_GETFL);
        if (flagsOf >= 0 && (flagsOf & O_PATH) == 0)
            return TRV_CopyFileMetaDataTo(source, held, flags, error);
    }
    const int fd = OpenMadeEntry(destination, error);
    if (fd < 0)
        return 0;
    const std::string path = ProcPath(fd);
    const int flagsOf = fcntl(fd, F_GETFL);
    const int copied = flagsOf >= 0 && (flagsOf & O_PATH) == 0
                           ? CopyMetaDataOf(MetaPathToFdEnds{source, fd, path.c_str()}, flags, error)
                           : CopyMetaDataOf(MetaPathEnds{source, path.c_str()}, flags, error);
    close(fd);
    return copied;
}

int TRV_CopyFileMetaDataTo(const char* source, int destination, uint32_t flags, uint32_t* error)
{
    if (TRV_GateRefusesFd(TRV_GATE_METADATA, destination, error))
        return 0;
    const std::string path = ProcPath(destination);
    return CopyMetaDataOf(MetaPathToFdEnds{source, destination, path.c_str()}, flags, error);
}

int TRV_CopyFileMetaDataFd(int source, int destination, uint32_t flags, uint32_t* error)
{
    if (TRV_GateRefusesFd(TRV_GATE_METADATA, destination, error))
        return 0;
    return CopyMetaDataOf(MetaFdEnds{source, destination}, flags, error);
}

int TRV_SetFileMode(const char* path, uint32_t mode, uint32_t* error)
{
    if (TRV_GateRefuses(TRV_GATE_METADATA, path, error))
        return 0;
    if (!path) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    const int fd = OpenMadeEntry(path, error);
    if (fd < 0)
        return 0;
    const std::string held = ProcPath(fd);
    const int done = chmod(held.c_str(), static_cast<mode_t>(mode & 07777));
    const int saved = errno;
    close(fd);
    if (done != 0)
        return Fail(error, saved);
    if (error)
        *error = TRV_ERR_NONE;
    return 1;
}

int TRV_IsModeNotKeptError(uint32_t error)
{
    return error == static_cast<uint32_t>(ENOSYS) || error == static_cast<uint32_t>(EOPNOTSUPP) ||
                   error == TRV_ERR_ACCESS_DENIED
               ? 1
               : 0;
}

int TRV_SetFileModeFd(int descriptor, uint32_t mode, uint32_t* error)
{
    if (TRV_GateRefusesFd(TRV_GATE_METADATA, descriptor, error))
        return 0;
    if (fchmod(descriptor, static_cast<mode_t>(mode & 07777)) != 0)
        return Fail(error, errno);
    if (error)
        *error = TRV_ERR_NONE;
    return 1;
}
