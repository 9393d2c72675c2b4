#include "fs/TRV_ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/TRV_Errors.h"
#include "core/TRV_Types.h"
#include "fs/TRV_AtomicFile.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"

namespace {

constexpr uint32_t kDefaultMode = 0644;

void SetError(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
}

}  // namespace

int TRV_CheckReplaceTargetAt(int directoryFd, const char* name, uint32_t* error)
{
    if (!name || !*name) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    struct stat st {};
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

int TRV_CreateReplacement(const char* path, std::string* tempPath, uint32_t* error)
{
    SetError(error, TRV_ERR_NONE);
    tempPath->clear();
    if (!path || !*path || path[strlen(path) - 1] == '/') {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    char directory[TRV_MAX_PATH];
    if (!TRV_GetDirName(path, directory, sizeof(directory))) {
        if (strchr(path, '/')) {
            SetError(error, TRV_ERR_PATH_TOO_LONG);
            return 0;
        }
        snprintf(directory, sizeof(directory), ".");
    }
    const char* slash = strrchr(path, '/');
    std::string temp = TRV_AtomicFile::TempPrefix(directory, slash ? slash + 1 : path);
    if (temp.empty()) {
        SetError(error, TRV_ERR_PATH_TOO_LONG);
        return 0;
    }
    temp += "XXXXXX";
    // A directory at the path is refused by the commit (the writer reports
    // that it cannot replace it); anything else that is no regular file at
    // once.
    uint32_t refused = 0;
    if (!TRV_CheckReplaceTarget(path, &refused) && refused != static_cast<uint32_t>(EISDIR)) {
        SetError(error, refused);
        return 0;
    }
    TRV_AtomicFile::RemoveStaleTemps(directory);
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        SetError(error, TRV_TranslateOsError(errno));
        return 0;
    }
    // 0600 as mkostemp made it while the writer fills it: the commit gives
    // it its mode.
    close(fd);
    *tempPath = temp;
    return 1;
}

int TRV_CommitReplacement(const std::string& tempPath, const char* path, uint32_t* error, int64_t mode)
{
    SetError(error, TRV_ERR_NONE);
    if (tempPath.empty() || !path || !*path) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    if (!TRV_CheckReplaceTarget(path, error)) {
        unlink(tempPath.c_str());
        return 0;
    }
    const uint32_t bits = mode >= 0 ? static_cast<uint32_t>(mode) : TRV_AtomicFile::ModeOf(path, kDefaultMode);
    if (chmod(tempPath.c_str(), static_cast<mode_t>(bits & 07777)) != 0) {
        SetError(error, TRV_TranslateOsError(errno));
        unlink(tempPath.c_str());
        return 0;
    }
    if (rename(tempPath.c_str(), path) != 0) {
        SetError(error, TRV_TranslateOsError(errno));
        unlink(tempPath.c_str());
        return 0;
    }
    return 1;
}

void TRV_AbandonReplacement(const std::string& tempPath)
{
    if (!tempPath.empty())
        unlink(tempPath.c_str());
}
