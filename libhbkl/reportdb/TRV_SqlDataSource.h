// Where a program of this user finds the report database: the ODBC data
// source the user configured, or else the embedded SQLite database
// "harbrook_reports.db" in the state directory (HARBROOK_STATE_DIR) or the
// user's application configuration directory. The utility stores reports
// there and the desktop client's report database window reads them there,
// so both name the same database. Free of state.
#pragma once

#include <string>

class TRV_HbkConfigUser;

constexpr const char* TRV_SQL_DEFAULT_DATABASE = "harbrook_reports.db";

class TRV_SqlDataSource {
public:
    // The connection string; empty when no directory can be had. The
    // embedded database's directory is made when missing.
    static std::string Get(const TRV_HbkConfigUser* userConfig);
};
