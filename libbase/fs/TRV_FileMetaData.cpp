#include "fs/TRV_FileMetaData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "core/TRV_Errors.h"
#include "options/TRV_ProcessOptions.h"

namespace {

constexpr const char* kAccessAcl = "system.posix_acl_access";

void Note(uint32_t* first, int osError)
{
    if (*first == TRV_ERR_NONE)
        *first = TRV_TranslateOsError(osError);
}

bool Unsupported(int osError)
{
    return osError == ENODATA || osError == ENOTSUP || osError == EOPNOTSUPP;
}

}  // namespace

int TRV_CopyFileMetaData(const char* source, const char* destination, uint32_t flags, uint32_t* error)
{
    if (error)
        *error = TRV_ERR_NONE;
    if (!source || !destination || !*source || !*destination) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    struct stat from {};
    struct stat to {};
    if (stat(source, &from) != 0 || lstat(destination, &to) != 0) {
        if (error)
            *error = TRV_TranslateOsError(errno);
        return 0;
    }
    const bool link = S_ISLNK(to.st_mode);
    uint32_t first = TRV_ERR_NONE;
    if ((flags & TRV_COPY_META_OWNER) && geteuid() == 0 &&
        lchown(destination, from.st_uid, from.st_gid) != 0)
        Note(&first, errno);
    if ((flags & TRV_COPY_META_ATTRIBUTES) && !link && chmod(destination, from.st_mode & 07777) != 0)
        Note(&first, errno);
    if ((flags & TRV_COPY_META_DACL) && !link) {
        const ssize_t length = getxattr(source, kAccessAcl, nullptr, 0);
        if (length > 0) {
            std::vector<char> value(static_cast<size_t>(length));
            const ssize_t got = getxattr(source, kAccessAcl, value.data(), value.size());
            if (got < 0) {
                if (!Unsupported(errno))
                    Note(&first, errno);
            } else if (setxattr(destination, kAccessAcl, value.data(), static_cast<size_t>(got), 0) != 0 &&
                       !Unsupported(errno)) {
                Note(&first, errno);
            }
        } else if (length < 0 && !Unsupported(errno)) {
            Note(&first, errno);
        }
    }
    if (flags & TRV_COPY_META_FILE_TIMES) {
        const struct timespec times[2] = {from.st_atim, from.st_mtim};
        if (utimensat(AT_FDCWD, destination, times, AT_SYMLINK_NOFOLLOW) != 0)
            Note(&first, errno);
    }
    if (first != TRV_ERR_NONE) {
        if (error)
            *error = first;
        return 0;
    }
    return 1;
}
