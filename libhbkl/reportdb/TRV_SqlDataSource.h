// Where a program of this user finds the report database: the ODBC data
// source the user configured (used only while the ODBC interface is on), or
// else the embedded SQLite database "harbrook_reports.db" in the state
// directory (HARBROOK_STATE_DIR) or the user's application configuration
// directory. The utility and the server store reports there; the desktop
// client, given the server's configuration, names the server's embedded
// database, so all three read and write the same reports. Free of state.
#pragma once

#include <string>

class TRV_HbkConfigUser;

constexpr const char* TRV_SQL_DEFAULT_DATABASE = "harbrook_reports.db";

class TRV_SqlDataSource {
public:
    // The connection string; empty when no directory can be had. The
    // embedded database's directory is made when missing.
    static std::string Get(const TRV_HbkConfigUser* userConfig);
    // 1 when the user named a data source but switched the ODBC interface
    // off: then no report database is used.
    static int IsSwitchedOff(const TRV_HbkConfigUser* userConfig);
    // 1 for a connection string of the SQLite driver, which needs no user
    // name or password.
    static int IsEmbedded(const char* dataSource);
};
