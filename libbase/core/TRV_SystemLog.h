// TRV_SystemLog: entries of the system's log (syslog(3), which the journal
// keeps on a systemd machine): fatal start-up failures of the server, failed
// tasks and tasks that ended with errors. The source is the program's name
// in the log (the syslog identity), the level that of the reporter (5 error,
// 4 warning, 3 and below information), and the event id a number the
// administrator can search for: it leads the entry as "[4600] " when it is
// not 0. The text is always written as text, never used as a format.
//
// Thread-safe. Tests may route the entries to a sink of their own.
#pragma once

#include <cstdint>

// Writes one entry; 1 when it was handed to the system's log, 0 for a null
// text or source.
int TRV_SystemLog(const char* source, uint32_t eventId, uint32_t level, const char* text);

// A sink that receives every entry in place of the system's log (null: the
// system's log again). For tests.
using TRV_SystemLogSink = int (*)(const char* source, uint32_t eventId, uint32_t level, const char* text);
void TRV_SetSystemLogSink(TRV_SystemLogSink sink);
