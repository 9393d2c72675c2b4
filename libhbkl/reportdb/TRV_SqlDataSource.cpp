#include "reportdb/TRV_SqlDataSource.h"

#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "common/TRV_HbkDirs.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"

std::string TRV_SqlDataSource::Get(const TRV_HbkConfigUser* userConfig)
{
    const char* configured = userConfig ? userConfig->GetOdbcDataSource() : nullptr;
    if (configured && *configured)
        return configured;
    // A server's copy names the server's own database.
    const char* server = userConfig ? userConfig->GetReportDatabase() : nullptr;
    if (server && *server)
        return server;
    char directory[TRV_MAX_PATH] = "";
    const char* state = getenv(TRV_HBK_STATE_DIR_ENV);
    if (state && *state)
        snprintf(directory, sizeof(directory), "%s", state);
    else if (!TRV_GetUserAppConfDir(directory, sizeof(directory)))
        return std::string();
    TRV_CreateDirectory(directory);
    char path[TRV_MAX_PATH];
    if (!TRV_PathJoin(directory, TRV_SQL_DEFAULT_DATABASE, path, sizeof(path)))
        return std::string();
    return std::string("Driver=SQLite3;Database=") + path;
}

int TRV_SqlDataSource::IsSwitchedOff(const TRV_HbkConfigUser* userConfig)
{
    const char* configured = userConfig ? userConfig->GetOdbcDataSource() : nullptr;
    return configured && *configured && !userConfig->GetEnableOdbc() ? 1 : 0;
}

int TRV_SqlDataSource::IsEmbedded(const char* dataSource)
{
    static const char kDriver[] = "driver=sqlite";
    if (!dataSource)
        return 0;
    while (*dataSource == ' ')
        ++dataSource;
    return strncasecmp(dataSource, kDriver, sizeof(kDriver) - 1) == 0 ? 1 : 0;
}
