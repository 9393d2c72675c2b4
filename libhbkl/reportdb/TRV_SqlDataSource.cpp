/*
 * Decides which connection string leads to the report database, and converts PostgreSQL connection
 * strings to and from their parts. Get and Find share one search and differ only in whether the
 * directory of the default database is created. BuildPostgreSql and ParsePostgreSql apply the same
 * check to server and database names, so a string that was built can be parsed back into the same
 * parts.
 */
#include "reportdb/TRV_SqlDataSource.h"

#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "common/TRV_HbkDirs.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"

namespace {

// The first source that is set wins: the configured data source, the report database named in the
// configuration, the state directory from the environment, then the user's configuration
// directory. A null userConfig skips the first two.
std::string Source(const TRV_HbkConfigUser* userConfig, bool create)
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
    // The result is not checked here; a directory that cannot be made shows up when the database
    // is opened.
    if (create)
        TRV_CreateDirectory(directory);
    char path[TRV_MAX_PATH];
    if (!TRV_PathJoin(directory, TRV_SQL_DEFAULT_DATABASE, path, sizeof(path)))
        return std::string();
    return std::string("Driver=SQLite3;Database=") + path;
}

}  // namespace

std::string TRV_SqlDataSource::Get(const TRV_HbkConfigUser* userConfig)
{
    return Source(userConfig, true);
}

std::string TRV_SqlDataSource::Find(const TRV_HbkConfigUser* userConfig)
{
    return Source(userConfig, false);
}

int TRV_SqlDataSource::IsSwitchedOff(const TRV_HbkConfigUser* userConfig)
{
    const char* configured = userConfig ? userConfig->GetOdbcDataSource() : nullptr;
    // userConfig is used without a null test because configured is non-null only when userConfig
    // is.
    return configured && *configured && !userConfig->GetEnableOdbc() ? 1 : 0;
}

int TRV_SqlDataSource::IsEmbedded(const char* dataSource)
{
    static const char kDriver[] = "driver=sqlite";
    if (!dataSource)
        return 0;
    while (*dataSource == ' ')
        ++dataSource;
    // Compares only the 13 characters of the prefix, without the terminating zero, so
    // "Driver=SQLite3;Database=..." matches whatever follows.
    return strncasecmp(dataSource, kDriver, sizeof(kDriver) - 1) == 0 ? 1 : 0;
}

namespace {

// A part of a connection string that needs no quoting: not empty, no
// separator, brace or control character, no space at either end.
bool IsPlainPart(const std::string& text)
{
    if (text.empty() || text.front() == ' ' || text.back() == ' ')
        return false;
    // The unsigned type matters: bytes of UTF-8 names from 0x80 up would be negative in a signed
    // char and be refused as control characters.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F || c == ';' || c == '{' || c == '}')
            return false;
    }
    return true;
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    // For " a b " first is 1 and the last non-space is at 3, so 3 characters are kept and the
    // inner space stays.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string TRV_SqlDataSource::BuildPostgreSql(const std::string& server, uint32_t port, const std::string& database)
{
    if (!IsPlainPart(server) || !IsPlainPart(database) || port == 0 || port > 65535)
        return std::string();
    std::string text = "Driver=";
    text.append(TRV_SQL_PG_DRIVER).append(";Server=").append(server);
    text.append(";Port=").append(std::to_string(port)).append(";Database=").append(database).append(";");
    return text;
}

int TRV_SqlDataSource::ParsePostgreSql(const char* dataSource, std::string* server, uint32_t* port,
                                       std::string* database)
{
    if (!dataSource)
        return 0;
    const std::string text = dataSource;
    std::string driver;
    std::string host;
    std::string name;
    std::string number;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(';', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string item = Trimmed(text.substr(pos, end - pos));
        // Moves past the separator; when none was left, pos ends up beyond the text and the loop
        // stops.
        pos = end + 1;
        // Skips the empty piece between two separators, or one holding only spaces.
        if (item.empty())
            continue;
        // Splits at the first '=', so a value may itself contain that character.
        const size_t eq = item.find('=');
        if (eq == std::string::npos)
            return 0;
        const std::string key = Trimmed(item.substr(0, eq));
        const std::string value = Trimmed(item.substr(eq + 1));
        // An empty slot means the key has not been seen yet. This works because empty values are
        // refused below.
        std::string* slot = nullptr;
        if (strcasecmp(key.c_str(), "Driver") == 0)
            slot = &driver;
        else if (strcasecmp(key.c_str(), "Server") == 0)
            slot = &host;
        else if (strcasecmp(key.c_str(), "Port") == 0)
            slot = &number;
        else if (strcasecmp(key.c_str(), "Database") == 0)
            slot = &name;
        // Another attribute, or one named twice: a source of its own.
        if (!slot || !slot->empty() || value.empty())
            return 0;
        *slot = value;
    }
    // Only the driver may stand in braces: "{PostgreSQL Unicode}" is compared without them, while
    // a brace in the server or database name is refused by IsPlainPart.
    if (driver.size() > 1 && driver.front() == '{' && driver.back() == '}')
        driver = driver.substr(1, driver.size() - 2);
    if (strcasecmp(driver.c_str(), TRV_SQL_PG_DRIVER) != 0 || !IsPlainPart(host) || !IsPlainPart(name))
        return 0;
    uint32_t value = TRV_SQL_PG_DEFAULT_PORT;
    if (!number.empty()) {
        // With at most five digits the conversion can neither throw nor overflow. "70000" passes
        // here and is refused by the range test below.
        if (number.size() > 5 || number.find_first_not_of("0123456789") != std::string::npos)
            return 0;
        value = static_cast<uint32_t>(std::stoul(number));
        if (value == 0 || value > 65535)
            return 0;
    }
    // The outputs are written only after every check has passed, so a return of 0 leaves them
    // unchanged. A caller may pass null for a part it does not need.
    if (server)
        *server = host;
    if (port)
        *port = value;
    if (database)
        *database = name;
    return 1;
}
