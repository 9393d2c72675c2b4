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

}  // namespace

int TRV_CopyFileMetaData(const char* source, const char* destination, uint32_t flags, uint32_t* error)
{
    if (error)
        *error = TRV_ERR_NONE;
    if (!source || !destination) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    struct stat st {};
    if (stat(source, &st) != 0)
        return Fail(error, errno);
    if ((flags & TRV_COPY_META_OWNER) && geteuid() == 0 && chown(destination, st.st_uid, st.st_gid) != 0)
        return Fail(error, errno);
    if ((flags & TRV_COPY_META_ATTRIBUTES) && chmod(destination, st.st_mode & 07777) != 0)
        return Fail(error, errno);
    if (flags & (TRV_COPY_META_DACL | TRV_COPY_META_SACL)) {
        acl_t acl = acl_get_file(source, ACL_TYPE_ACCESS);
        if (acl) {
            // A source without an ACL of its own clears one the copy took
            // from its directory's default ACL (or held before), as cp -a
            // leaves no ACL where its source has none.
            const int extended = acl_equiv_mode(acl, nullptr) == 1;
            const int set = (!extended && acl_extended_file(destination) != 1) ||
                            acl_set_file(destination, ACL_TYPE_ACCESS, acl) == 0;
            int saved = errno;
            acl_free(acl);
            if (!set)
                return Fail(error, saved);
        } else if (errno != ENOTSUP) {
            return Fail(error, errno);
        }
        // A directory's default ACL too, as cp -a keeps it.
        if (S_ISDIR(st.st_mode)) {
            acl_t defaults = acl_get_file(source, ACL_TYPE_DEFAULT);
            if (defaults) {
                int entries = 0;
                acl_entry_t entry;
                for (int id = ACL_FIRST_ENTRY; acl_get_entry(defaults, id, &entry) == 1; id = ACL_NEXT_ENTRY)
                    ++entries;
                const int set = entries ? acl_set_file(destination, ACL_TYPE_DEFAULT, defaults) == 0
                                        : acl_delete_def_file(destination) == 0 || errno == ENOTSUP;
                const int saved = errno;
                acl_free(defaults);
                if (!set)
                    return Fail(error, saved);
            }
        }
    }
    if (flags & TRV_COPY_META_FILE_TIMES) {
        struct timespec times[2] = {st.st_atim, st.st_mtim};
        if (utimensat(AT_FDCWD, destination, times, 0) != 0)
            return Fail(error, errno);
    }
    return 1;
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
