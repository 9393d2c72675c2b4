#include "fs/TRV_FileMetaData.h"

#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/TRV_Errors.h"
#include "options/TRV_ProcessOptions.h"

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
    if ((flags & TRV_COPY_META_ATTRIBUTES) && ends.Chmod(st.st_mode & 07777) != 0)
        return Fail(error, errno);
    if (flags & (TRV_COPY_META_DACL | TRV_COPY_META_SACL)) {
        acl_t acl = ends.GetAccessAcl();
        if (acl) {
            int extended = acl_equiv_mode(acl, nullptr) == 1;
            int set = !extended || ends.SetAccessAcl(acl) == 0;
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
                const int set = !entries || ends.SetDefaultAcl(defaults) == 0;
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
    return 1;
}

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
    int SetTimes(const struct timespec times[2]) const { return futimens(Destination, times); }
};

}  // namespace

int TRV_CopyFileMetaData(const char* source, const char* destination, uint32_t flags, uint32_t* error)
{
    return CopyMetaDataOf(MetaPathEnds{source, destination}, flags, error);
}

int TRV_CopyFileMetaDataFd(int source, int destination, uint32_t flags, uint32_t* error)
{
    return CopyMetaDataOf(MetaFdEnds{source, destination}, flags, error);
}

int TRV_SetFileMode(const char* path, uint32_t mode, uint32_t* error)
{
    if (!path) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    if (chmod(path, static_cast<mode_t>(mode & 07777)) != 0)
        return Fail(error, errno);
    if (error)
        *error = TRV_ERR_NONE;
    return 1;
}
