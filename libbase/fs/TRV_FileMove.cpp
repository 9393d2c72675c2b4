/*
 * Checks the arguments and the gate, then moves or copies one file through TRV_SafeCopy, or
 * renames a whole directory itself. The directory move splits the path into parent and entry,
 * opens both parents, and uses those descriptors for the identity check and the rename, so
 * renaming a parent in between does not redirect either step.
 */
#include "fs/TRV_FileMove.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/TRV_Errors.h"
#include "fs/TRV_SafeCopy.h"
#include "fs/TRV_TreeDelete.h"
#include "fs/TRV_ReadOnlyGate.h"

namespace {

int MoveFail(uint32_t* error, uint32_t code)
{
    if (error)
        *error = code;
    return 0;
}

// A descriptor that closes itself.
struct DirFd {
    // A negative value means nothing is open, so the early returns below may leave at any point.
    int Fd = -1;
    ~DirFd()
    {
        if (Fd >= 0)
            close(Fd);
    }
};

}  // namespace

int TRV_CopyFileNew(const char* path, const char* newPath, uint32_t* error)
{
    if (!path || !*path || !newPath || !*newPath) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    return TRV_SafeCopy::CopyFile(path, newPath, 0, error);
}

int TRV_MoveFile(const char* path, const char* newPath, uint32_t* error)
{
    if (TRV_GateRefuses(TRV_GATE_RENAME, path, error) || TRV_GateRefuses(TRV_GATE_RENAME, newPath, error))
        return 0;
    return TRV_SafeCopy::MoveFile(path, newPath, 0, error);
}

int TRV_MoveDirectoryWhole(const char* dir, const char* destDir, const char* name, uint64_t device, uint64_t inode,
                           uint32_t* error)
{
    if (TRV_GateRefuses(TRV_GATE_RENAME, dir, error))
        return 0;
    if (!dir || !*dir || !destDir || !*destDir || !name || !*name || strchr(name, '/'))
        return MoveFail(error, TRV_ERR_INVALID_PARAM);
    std::string path = dir;
    // For "/a/b//" the slashes are trimmed to "/a/b", giving parent "/a" and entry "b"; "/b" gives
    // parent "/". A bare "/" or a relative name without a slash has no parent to split off and is
    // refused.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash + 1 >= path.size())
        return MoveFail(error, TRV_ERR_INVALID_PARAM);
    const std::string parent = slash == 0 ? std::string("/") : path.substr(0, slash);
    const std::string entry = path.substr(slash + 1);
    if (entry == "." || entry == "..")
        return MoveFail(error, TRV_ERR_INVALID_PARAM);
    DirFd from;
    DirFd to;
    from.Fd = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (from.Fd < 0)
        return MoveFail(error, TRV_TranslateOsError(errno));
    to.Fd = open(destDir, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (to.Fd < 0)
        return MoveFail(error, errno == ELOOP ? TRV_ERR_LINK_IN_PATH : TRV_TranslateOsError(errno));
    struct stat seen {};
    if (fstatat(from.Fd, entry.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0)
        return MoveFail(error, TRV_TranslateOsError(errno));
    // One nonzero number is enough to turn the identity check on, and then both must match. A link
    // fails the directory test because it was looked at without being followed.
    if (!S_ISDIR(seen.st_mode) || ((device || inode) && (seen.st_dev != device || seen.st_ino != inode)))
        return MoveFail(error, TRV_ERR_DIR_CHANGED);
    // What is mounted below the directory is not the directory's own.
    if (TRV_HoldsMountPoint(path.c_str()))
        return MoveFail(error, TRV_TranslateOsError(EBUSY));
    // The kernel tests for an existing target within the rename itself, so no entry can appear
    // between a test and the move.
    if (renameat2(from.Fd, entry.c_str(), to.Fd, name, RENAME_NOREPLACE) != 0)
        return MoveFail(error, errno == EEXIST ? TRV_ERR_ALREADY_EXISTS : TRV_TranslateOsError(errno));
    if (error)
        *error = TRV_ERR_NONE;
    return 1;
}
