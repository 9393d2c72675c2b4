// TRV_RtsLog: the sync log of a real-time sync - one line per action
// released (done, failed, postponed for a retry, or left unsynced at the
// stop) with its status, kind, size, time, speed and paths, in the series
// "harbrook_rtsync_actions_<date part>.<extension>" of the operation's sync
// log directory (TRV_RunLog: modes, text or CSV, history; the date part
// taken again at every block, so a run of days moves on to each day's
// file). Lines reach the file in blocks of 5,001. AddAction from the
// workers' and the engine's threads.
#pragma once

#include <string>

#include "engine/TRV_RunLog.h"

class TRV_HbkConfigUser;
class TRV_RtsAction;
class TRV_RtsOperation;

class TRV_RtsLog : public TRV_RunLog {
public:
    TRV_RtsLog();

    // Prepares the log for one run; 1, or 0 (reported) when the directory
    // does not exist or the format cannot be written.
    int Init(TRV_HbkConfigUser* userConfig, const TRV_RtsOperation* operation);
    int AddAction(const TRV_RtsAction* action);
    // The line of an action; "" for a type outside 1 to 6.
    static std::string BuildActionStringText(const TRV_RtsAction* action);
    static std::string BuildActionStringCsv(const TRV_RtsAction* action);
    // "ERROR", "READY", "IDLE", "PENDING" or "INV".
    static const char* GetStatusWord(uint32_t status);
};
