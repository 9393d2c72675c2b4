/*
 * Makes a directory with a single mkdir once the path and the write gate allow it; one code
 * carries the outcome to both the error and the return value.
 */
#include "fs/TRV_NewDirectory.h"

#include <sys/stat.h>

#include <cerrno>

#include "core/TRV_Errors.h"
#include "fs/TRV_ReadOnlyGate.h"

int TRV_CreateNewDirectory(const char* path, uint32_t* error, uint32_t mode)
{
    uint32_t code = TRV_ERR_NONE;
    if (!path || !*path)
        code = TRV_ERR_INVALID_PARAM;
    else if (TRV_GateRefuses(TRV_GATE_WRITE, path, &code))
        ;
    else if (mkdir(path, static_cast<mode_t>(mode)) != 0)
        code = TRV_TranslateOsError(errno);
    if (error)
        *error = code;
    return code == TRV_ERR_NONE ? 1 : 0;
}
