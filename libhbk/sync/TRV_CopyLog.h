// TRV_CopyLog: the copy log of a file copy or move run - one line per copy
// task that ended READY or ERROR: date, time, status word, size, seconds,
// megabytes per second, source and destination. All copy commands share one
// series of files, "harbrook_copy_log_<date part>.<extension>" in the
// operation's copy log directory (TRV_RunLog: modes, formats, history).
// Lines reach the file in blocks of 1,001. The comma-separated form quotes
// a field per RFC 4180 when it holds a comma, a quote or a line break.
// AddCopyTask from any worker thread.
#pragma once

#include <string>

#include "engine/TRV_RunLog.h"

class TRV_CopyOperation;
class TRV_CopyTask;
class TRV_HbkConfigUser;

class TRV_CopyLog : public TRV_RunLog {
public:
    TRV_CopyLog();

    // Prepares the log for one run of the operation; 1, or 0 (reported)
    // when the directory does not exist or the format cannot be written.
    int Init(TRV_HbkConfigUser* userConfig, TRV_CopyOperation* operation);
    // Formats and buffers the line of a finished task; 1 or 0.
    int AddCopyTask(TRV_CopyTask* task);
    std::string BuildCopyTaskStringText(TRV_CopyTask* task);
    std::string BuildCopyTaskStringCsv(TRV_CopyTask* task);

private:
    std::string DestName(TRV_CopyTask* task);

    TRV_CopyOperation* m_Operation = nullptr;
};
