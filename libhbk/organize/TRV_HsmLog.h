// TRV_HsmLog: the action log of an organizing run - one line per action a
// worker carries out (id, date, time, command, state, size, time, speed,
// the action and the file), in text or CSV, kept in memory and appended to
// the run's log file in blocks of up to 5001 lines, each block with one
// write. The file is "harbrook_organize_log_<command>_<stamp>.<ext>" in the
// operation's process log directory: the command part is the command name
// in lower case with blanks made "_" and made safe as a file name; the stamp
// follows the log mode (a run, an hour, a day or a month per file; a run
// appends to the file of its period). After the run only the newest files
// of this command are kept, by the log's history: a file is this command's
// only when its name is exactly the prefix, a stamp of the mode's shape and
// the extension, so that another command's logs are never touched.
//
// Owned by the organizing engine or the preview execution: Init and Flush on
// the owner's thread, AddAction from every worker thread (under the log's
// lock).
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/TRV_Object.h"

class TRV_HbkConfigUser;
class TRV_HsmOperation;
class TRV_LogOptions;

// Lines waiting before AddAction writes them out.
constexpr uint32_t TRV_HSM_LOG_MAX_WAITING = 5000;

class TRV_HsmLog : public TRV_Object {
public:
    TRV_HsmLog();
    ~TRV_HsmLog() override;
    TRV_HsmLog(const TRV_HsmLog&) = delete;
    TRV_HsmLog& operator=(const TRV_HsmLog&) = delete;

    // Prepares the names for a run of the operation. 0 when the process
    // log directory does not exist ("The specified process log directory
    // does not exist - %s") or the format is neither text nor CSV.
    int Init(TRV_HbkConfigUser* userConfig, const TRV_HsmOperation* operation);
    // Builds and queues one line (state "READY" or "ERROR"). 0 when the
    // line cannot be made or a flush of the waiting lines failed.
    int AddAction(uint32_t actionId, const char* commandName, uint32_t actionType, const char* actionValue,
                  const char* fileName, uint64_t size, double seconds, double speed, const char* state);
    // Writes the waiting lines; with rotate, prunes the older files. 0 when
    // the lines could not be written (they stay waiting).
    int Flush(int rotate);

    const char* GetLogFilePath() const { return m_LogFilePath.c_str(); }
    uint32_t GetWaitingCount();
    uint32_t GetWriteCount() const { return m_WriteCount; }

    // ---- names shared with the task and error logs
    // The stamp of a log mode for now: "%.4d%.2d%.2d_%.2d%.2d%.2d",
    // "%.4d%.2d%.2d_%.2d", "%.4d%.2d%.2d", "%.4d%.2d" (mode 0 to 3); empty
    // for another mode.
    static std::string BuildStamp(uint32_t mode);
    // 1 when the name is prefix + a stamp of the mode's shape + "." + ext.
    static int IsOwnLogName(const char* name, const std::string& prefix, uint32_t mode, const char* extension);
    // The command part of the action log's names.
    static std::string CommandPart(const char* commandName);
    // Keeps the newest history files of the directory named as above and
    // deletes the older ones. 0 when the directory cannot be listed.
    static int ManageLogFiles(const char* directory, const std::string& prefix, uint32_t mode,
                              const char* extension, uint32_t history);
    // The line of one action in the format (1 text, 2 CSV); empty for
    // another format.
    static std::string BuildActionString(uint32_t format, uint32_t actionId, const char* commandName,
                                         uint32_t actionType, const char* actionValue, const char* fileName,
                                         uint64_t size, double seconds, double speed, const char* state);

private:
    int SaveLogFile();
    void ClearAll();

    std::mutex m_Lock;
    std::vector<std::string> m_Lines;
    uint64_t m_WaitingBytes = 0;
    std::string m_LogDirectory;
    std::string m_LogFilePath;
    std::string m_Prefix;
    std::string m_Extension;
    uint32_t m_Mode = 0;
    uint32_t m_Format = 0;
    uint32_t m_History = 10;
    uint32_t m_WriteCount = 0;
    std::atomic<int> m_Ready{0};
};
