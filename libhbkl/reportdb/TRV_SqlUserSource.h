// Opens the report database of a user configuration: its ODBC data source,
// user and password, with the texts every engine and action shows when the
// interface is off or the connection fails. The driver may quote the
// connection string in its error text, so the password is masked before any
// text is logged. Free functions, any thread.
#pragma once

#include <string>

class TRV_HbkConfigUserBase;
class TRV_SqlManager;

constexpr const char* TRV_SQL_TEXT_ODBC_DISABLED = "The ODBC database interface is disabled.";
constexpr const char* TRV_SQL_TEXT_SPECIFY_SOURCE = "Open the options dialog and specify an ODBC data source.";
constexpr const char* TRV_SQL_TEXT_CANNOT_CONNECT = "Unable to connect to the specified ODBC data source.";

// The text with every occurrence of the password replaced by "****"; the
// text unchanged for an empty password.
std::string TRV_SqlWithoutPassword(const char* text, const char* password);

// Connects the manager to the user's data source. A failure logs
// TRV_SQL_TEXT_CANNOT_CONNECT and the driver's text without the password;
// 0 then.
int TRV_SqlConnectUserSource(TRV_SqlManager* sql, const TRV_HbkConfigUserBase* user);

// 1 when the user has the ODBC interface on; else logs
// TRV_SQL_TEXT_ODBC_DISABLED and TRV_SQL_TEXT_SPECIFY_SOURCE and gives 0
// (also for no user), then connects as TRV_SqlConnectUserSource does.
int TRV_SqlOpenUserSource(TRV_SqlManager* sql, const TRV_HbkConfigUserBase* user);
