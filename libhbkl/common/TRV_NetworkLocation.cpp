#include "common/TRV_NetworkLocation.h"

#include "core/TRV_Types.h"
#include "fs/TRV_Path.h"

int TRV_IsNetworkLocation(const char* path)
{
    if (!path || !*path)
        return 0;
    char normalized[TRV_MAX_PATH];
    if (!TRV_NormalizePath(path, normalized, sizeof(normalized), 1))
        return 0;
    return TRV_IsNetworkPath(normalized);
}
