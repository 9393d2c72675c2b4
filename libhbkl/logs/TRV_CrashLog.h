// TRV_CrashLog: a small trace file for post-mortem analysis. With the
// user's advanced option "Enable Crash Log File" on, engines write a line
// when an operation starts and stops (and some progress lines), each stamped
// with the date, time and the process's memory use, so that the last lines
// before a crash show what ran and how much memory it held. The user
// configuration owns one and initialises it after loading; engines on any
// thread share it: each line is written under the lock, opening and closing
// the file, so lines never interleave and the file is complete up to the
// last line. Not copied (it holds a lock).
//
// The file is "<directory>/<product name> Crash Log.txt": the directory is
// the product's root directory for the service account (the server run as
// a daemon, or the user named "SYSTEM"), else the user's home directory, or
// "/" when that is not known. With the option off no file is written at all.
// The log restarts (is emptied) when it has grown beyond 4096000 bytes and a
// line asks for it (the start of an operation).
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "threads/TRV_Event.h"

class TRV_ConfigObj;

constexpr uint64_t TRV_CRASHLOG_MAX_SIZE = 4096000;
constexpr const char* TRV_CRASHLOG_OPTION = "Enable Crash Log File";
// Labels of the lines the engines write ("%-20s %s").
constexpr const char* TRV_CRASHLOG_START = "--- Start Operation:";
constexpr const char* TRV_CRASHLOG_STOP = "--- Stop Operation:";
constexpr const char* TRV_CRASHLOG_DIRECTORY = "Process Directory:";

class TRV_CrashLog : public TRV_Object {
public:
    TRV_CrashLog();
    TRV_CrashLog(const TRV_CrashLog&) = delete;
    TRV_CrashLog& operator=(const TRV_CrashLog&) = delete;
    ~TRV_CrashLog() override;

    // Sets up the log from the product's type and root directory and the
    // user's advanced options (the "AdvancedOptions" object; null counts as
    // off). serviceAccount is 1 when the caller runs as the service (the
    // daemon). With the option absent or 0 the log stays off and 1 is
    // given. Otherwise an existing file is deleted and an empty one made:
    // 1, or 0 with "Cannot create crash log file - %s" (the log then off).
    // 0 with "Cannot get user name." when the user is unknown.
    int Init(uint32_t productType, const char* rootDir, const TRV_ConfigObj* advancedOptions,
             int serviceAccount);

    // Appends one line: "YYYY/MM/DD hh:mm:ss ", the resident and virtual
    // memory sizes as two "%-10s " columns when they can be read, the
    // formatted message and "\n". rotate lets a log over the size limit
    // restart with this line. 0 when the log is off or the line cannot be
    // written.
    int AddMessage(int rotate, const char* format, ...) __attribute__((format(printf, 3, 4)));

    // The log file's path; empty when the log is off.
    const char* GetLogFileName() const { return m_FileName; }

protected:
    int WriteMessage(int rotate, const char* data, uint32_t length);

private:
    int CreateEmpty();

    TRV_Event m_Lock;
    char m_FileName[TRV_MAX_PATH] = {};
};
