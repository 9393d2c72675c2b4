/*
 * Turns a folder id into a path built from the environment as it stands at the call, and hands it
 * out only when that directory exists. Nothing is cached, so a changed variable counts from the
 * next call on.
 */
#include "fs/TRV_SysDirectory.h"

#include <cstdlib>
#include <string>

#include "fs/TRV_FileSystem.h"
#include "text/TRV_String.h"

namespace {

std::string EnvOr(const char* name, const std::string& fallback)
{
    const char* value = getenv(name);
    return value && *value == '/' ? std::string(value) : fallback;
}

}  // namespace

int TRV_GetSysDirectory(uint32_t id, uint32_t /*flags*/, char* buffer, uint32_t capacity)
{
    if (!buffer || !capacity)
        return 0;
    buffer[0] = '\0';
    const char* homeValue = getenv("HOME");
    const std::string home = homeValue && *homeValue == '/' ? homeValue : "";
    // With HOME unset or relative the fallback is empty and ids resting on it give 0, but an
    // absolute XDG_CACHE_HOME still works.
    const std::string cache = EnvOr("XDG_CACHE_HOME", home.empty() ? "" : home + "/.cache");
    const std::string data = EnvOr("XDG_DATA_HOME", home.empty() ? "" : home + "/.local/share");
    std::string folder;
    switch (id) {
    case 3:
        folder = cache.empty() ? "" : cache + "/chromium";
        break;
    case 5:
        folder = EnvOr("TMPDIR", "/tmp");
        break;
    case 6:
        folder = data.empty() ? "" : data + "/Trash/files";
        break;
    case 7:
        folder = cache.empty() ? "" : cache + "/mozilla/firefox";
        break;
    case 8:
        folder = cache.empty() ? "" : cache + "/opera";
        break;
    case 10:
        folder = home.empty() ? "" : home + "/.googleearth/Cache";
        break;
    default:
        return 0;
    }
    // A length equal to capacity is refused as well: 10 characters need 11 bytes with the
    // terminator.
    if (folder.empty() || folder.size() >= capacity || !TRV_IsDirExists(folder.c_str()))
        return 0;
    return TRV_StrnCpy(buffer, folder.c_str(), capacity) ? 1 : 0;
}
