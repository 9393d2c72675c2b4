#include "inputs/TRV_InputPathCheck.h"

#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "net/TRV_ShareMounts.h"

std::string TRV_InputLocalPath(const char* path)
{
    if (!path || TRV_GetSharePathRoot(path).empty())
        return path ? path : "";
    char mounted[TRV_MAX_PATH];
    return TRV_ResolveShareMount(path, mounted, sizeof(mounted)) ? std::string(mounted) : std::string();
}

QString TRV_ShareInputRefusal(const char* path)
{
    if (!path || !*path || !TRV_InputLocalPath(path).empty())
        return QString();
    return QString::fromStdString(TRV_ShareNotMountedText(path));
}

QString TRV_InputDirectoryRefusal(const char* path)
{
    const QString share = TRV_ShareInputRefusal(path);
    if (!share.isEmpty())
        return share;
    if (!TRV_IsPathExists(TRV_InputLocalPath(path).c_str()))
        return "The specified directory does not exist.";
    return QString();
}
