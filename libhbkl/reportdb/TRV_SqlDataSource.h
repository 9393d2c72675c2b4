// Where a program of this user finds the report database: the ODBC data
// source the user configured (used only while the ODBC interface is on), or
// else the embedded SQLite database "harbrook_reports.db" in the state
// directory (HARBROOK_STATE_DIR) or the user's application configuration
// directory. The utility and the server store reports there; the desktop
// client, given the server's configuration, names the server's embedded
// database, so all three read and write the same reports. Free of state.
#pragma once

#include <cstdint>
#include <string>

class TRV_HbkConfigUser;

constexpr const char* TRV_SQL_DEFAULT_DATABASE = "harbrook_reports.db";
// The PostgreSQL ODBC driver as the system registers it, and the server's
// own port.
constexpr const char* TRV_SQL_PG_DRIVER = "PostgreSQL Unicode";
constexpr uint32_t TRV_SQL_PG_DEFAULT_PORT = 5432;

class TRV_SqlDataSource {
public:
    // The connection string; empty when no directory can be had. The
    // embedded database's directory is made when missing.
    static std::string Get(const TRV_HbkConfigUser* userConfig);
    // The same without making any directory.
    static std::string Find(const TRV_HbkConfigUser* userConfig);
    // 1 when the user named a data source but switched the ODBC interface
    // off: then no report database is used.
    static int IsSwitchedOff(const TRV_HbkConfigUser* userConfig);
    // 1 for a connection string of the SQLite driver, which needs no user
    // name or password.
    static int IsEmbedded(const char* dataSource);

    // The connection string of a PostgreSQL database through its driver:
    // "Driver=PostgreSQL Unicode;Server=<server>;Port=<port>;Database=<
    // database>;". Empty when a part cannot be carried: an empty server or
    // database, a ';', '{', '}', a control character or an outer space in
    // either, or a port outside 1 to 65535.
    static std::string BuildPostgreSql(const std::string& server, uint32_t port, const std::string& database);
    // The parts of a connection string that names exactly the PostgreSQL
    // driver, a server, a database and perhaps a port (keys in any letter
    // case and order; the port 5432 when not named). 0 for any other text,
    // which is kept as the data source it is.
    static int ParsePostgreSql(const char* dataSource, std::string* server, uint32_t* port, std::string* database);
};
