#include "fs/TRV_FileLink.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "core/TRV_Errors.h"
#include "core/TRV_Types.h"

namespace {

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
    if (!Valid(target, linkPath)) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    return symlink(target, linkPath) == 0 ? Done(error) : Fail(error, errno);
}

int TRV_CopyLinkFile(const char* link, const char* newPath, uint32_t* error)
{
    if (!Valid(link, newPath)) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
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
    if (!Valid(existing, newPath)) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    return linkat(AT_FDCWD, existing, AT_FDCWD, newPath, 0) == 0 ? Done(error) : Fail(error, errno);
}

int TRV_RenameOver(const char* path, const char* target, uint32_t* error)
{
    if (!Valid(path, target)) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    return rename(path, target) == 0 ? Done(error) : Fail(error, errno);
}
