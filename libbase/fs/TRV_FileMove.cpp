#include "fs/TRV_FileMove.h"

#include "core/TRV_Errors.h"
#include "fs/TRV_SafeCopy.h"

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
    return TRV_SafeCopy::MoveFile(path, newPath, 0, error);
}
