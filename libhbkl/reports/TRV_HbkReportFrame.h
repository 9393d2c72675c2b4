// The parts every engine's report shares around its own figures: the stamp
// of a run (date and time, title and label, command, user, host, inputs,
// input signature, global id), the frame of a native report file (create,
// the report's body, close, with the failure texts once) and the opening
// of a report stored in the report database. Free
// functions; the caller's thread, one report at a time.
#pragma once

#include <cstdint>
#include <functional>

#include "containers/TRV_List.h"

class TRV_ConfigObj;
class TRV_HbkReportInfo;
class TRV_Operation;
class TRV_SqlManager;
class TRV_StringStor;

// Expands "$COMMAND" in a report title or label into buffer (the engine's
// ExpandCommandText).
using TRV_HbkExpandText = std::function<int(const char* text, char* buffer, uint32_t size)>;

// Stamps the report with the run of the operation: the report time (now)
// and its date and time texts, the title (expanded), the label (expanded,
// the command name when the operation has none), command id and name, the
// show-users flag, user, the inputs' host, the inputs (copied into inputs),
// their description and signature, and the global id of the report type.
// 1.
int TRV_HbkStampReport(TRV_HbkReportInfo* report, const TRV_Operation& operation, uint32_t reportType,
                       const char* title, const char* label, int32_t showUsers, TRV_List<uint32_t>* inputs,
                       const TRV_HbkExpandText& expand);

// Writes a native report file: creates it with the write flags, lets body
// write the report, closes it. Failures log "<className>::Save: Cannot
// create (ERR:%lu) report file - <file>" or "... Cannot close ..." and set
// *error to the store's code; a failed body sets *error to writeError.
// 1 when the file is complete.
int TRV_HbkSaveReportStore(const char* fileName, uint32_t flags, const char* className, uint32_t writeError,
                           const std::function<int(TRV_StringStor*)>& body, uint32_t* error);

// Reads a native report file: opens it, lets body read the report (the
// body reports its own failures and gives 0 with its error code), closes
// it. Failures log "<className>::Load: Cannot open (ERR:%lu) report file -
// <file>" or "... Cannot close ..." with the store's code. *error gets the
// code of the failure. 1 when the file was read whole.
int TRV_HbkLoadReportStore(const char* fileName, const char* className,
                           const std::function<int(TRV_StringStor*, uint32_t* error)>& body, uint32_t* error);

// Opens a report stored in the report database for a report class's Load:
// resets the manager's state, reads the report's row and checks that it is
// of the class's type. A row of another type logs "<className>::Load:
// invalid report type - <type>". 1 when the row is there and of the type
// (0 for a null manager).
int TRV_HbkOpenStoredReport(TRV_SqlManager* manager, uint32_t reportId, uint32_t type, const char* className);

// Checks the "FileType" of a native report file's state object against the
// class's type. A missing field or another type logs failure (a text of
// its own, not a format). 1 when it is the type.
int TRV_HbkCheckFileType(TRV_ConfigObj* state, uint32_t type, const char* failure);
