// The steps every result window's "Export To SQL Database" takes before its
// rows: the database export switched on, the connection, the table name the
// user types (only a plain identifier is used) and the table opened through
// TRV_UserTableWriter, each refusal told in the window's message box; and
// the date-time text the export tables take. Free functions; GUI thread
// only.
#pragma once

#include <cstdint>
#include <string>

class QWidget;
class TRV_UserTableWriter;

// 1 when the writer is connected and its table open; 0 after the message
// (or silently when the user cancels the name).
int TRV_UserTableExportBegin(QWidget* window, TRV_UserTableWriter* writer);
// Commits and tells the count ("%lu Item%s Exported to SQL Database" and
// the like, the %s empty for one row). 1 when written.
int TRV_UserTableExportFinish(QWidget* window, TRV_UserTableWriter* writer, const char* countFormat);
// A file time as the tables take it: the date (years held in 1970-2070),
// one blank, "HH:MM:SS".
std::string TRV_UserTableDateTime(uint64_t absTime);
