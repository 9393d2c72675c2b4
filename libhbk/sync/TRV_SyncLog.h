// TRV_SyncLog: the synchronization log of a run - one line per action
// carried out (file copied, file deleted, directory created or deleted)
// with its result, size, time and speed. Each command has its own series of
// files, "harbrook_sync_log_<command>_<date part>.<extension>" in the
// operation's sync log directory (TRV_RunLog: modes, formats, history; the
// command's name reduced to [a-z0-9_-]). Lines reach the file in blocks of
// 5,001. Directory ids are turned into paths through the run's report; an
// unknown id gives no line. AddAction from the manager's and the workers'
// threads.
#pragma once

#include <string>

#include "engine/TRV_RunLog.h"
#include "sync/TRV_SyncTypes.h"

class TRV_HbkConfigUser;
class TRV_SyncOperation;
class TRV_SyncReport;

class TRV_SyncLog : public TRV_RunLog {
public:
    TRV_SyncLog();

    // Prepares the log for one run of the operation (its command name);
    // 1, or 0 (reported) when the directory does not exist or the format
    // cannot be written.
    int Init(TRV_HbkConfigUser* userConfig, TRV_SyncOperation* operation, TRV_SyncReport* report);
    // Formats and buffers the line of an action carried out with the
    // status text ("READY", "ERROR"); 1 or 0.
    int AddAction(const tagTRV_SYNC_ACTION* action, double seconds, double speed, const char* status);
    // The lines of an action; "" for a type outside 1 to 8 or an unknown
    // directory id.
    std::string BuildActionStringText(const tagTRV_SYNC_ACTION* action, double seconds, double speed,
                                      const char* status);
    std::string BuildActionStringCsv(const tagTRV_SYNC_ACTION* action, double seconds, double speed,
                                     const char* status);
    // A planned action without result columns.
    std::string BuildPendingActionString(const tagTRV_SYNC_ACTION* action);

private:
    // The from and to paths of a copy action, "" when an id is unknown.
    int CopyPaths(const tagTRV_SYNC_ACTION* action, std::string* from, std::string* to);
    int DirPath(int32_t id, std::string* path);
    int FilePath(int32_t id, const char* name, std::string* path);

    TRV_SyncOperation* m_Operation = nullptr;
    TRV_SyncReport* m_Report = nullptr;
};
