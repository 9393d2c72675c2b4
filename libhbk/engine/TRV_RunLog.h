// TRV_RunLog: the per-item log of a synchronization or copy run (one line
// per file copied, deleted or failed), the shared half of TRV_SyncLog,
// TRV_CopyLog and the real-time and secure sync logs. Lines are formatted by
// the derived log, kept in memory and appended to the run's log file in
// blocks (one write per block), and after the final flush only the newest
// files of the log's own series remain, as many as the history says.
//
// The file: "<directory>/<series>_<date part>.<extension>", where the
// series is fixed by the derived log ("harbrook_copy_log",
// "harbrook_sync_log_<command>"), the date part follows the log mode (0
// one file per run "YYYYMMDD_HHMMSS", 1 per hour "YYYYMMDD_HH", 2 per day
// "YYYYMMDD", 3 per month "YYYYMM"; taken again at every block written, so
// a long run moves on to the next period's file) and the extension the format. A
// command's name enters a file name only reduced to [a-z0-9_-]; the
// history deletes only files whose whole name is the series, "_", a
// date-shaped part and the extension, so one command's series never holds
// another's ("backup" and "backup daily" are two series). Files are only
// appended to, never through a symbolic link, and only inside the
// configured directory. Only the text (1) and comma-separated (2) formats
// can be written: another format fails Prepare.
//
// Threads: AddLine from any thread (a lock keeps the lines in order and
// serializes the block writes); Prepare and the final Flush on the owner's.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/TRV_Object.h"

class TRV_LogOptions;

// Log formats that can be written.
constexpr uint32_t TRV_RUN_LOG_TEXT = 1;
constexpr uint32_t TRV_RUN_LOG_CSV = 2;

class TRV_RunLog : public TRV_Object {
public:
    // flushLines: the line count above which AddLine writes the block.
    TRV_RunLog(const char* className, uint32_t flushLines);
    ~TRV_RunLog() override;
    TRV_RunLog(const TRV_RunLog&) = delete;
    TRV_RunLog& operator=(const TRV_RunLog&) = delete;

    // Points the log at this run's file; missingFormat ("The specified copy
    // log directory does not exist - %s") reports a missing directory. 1, or
    // 0 (reported).
    int Prepare(const char* directory, const TRV_LogOptions* options, const std::string& series,
                const char* missingFormat);
    // Buffers one line (written by the next block); 1, or 0 when the log
    // is not prepared or a due block cannot be written.
    int AddLine(std::string line);
    // Writes the buffered lines; with manage, then applies the history. 0
    // when writing failed (the lines stay buffered).
    int Flush(int manage);
    int SaveLogFile();
    int ManageLogFiles();
    int ClearAll();

    const std::string& GetLogFile() const { return m_LogFile; }
    uint32_t GetFormat() const { return m_Format; }
    uint32_t GetHistory() const { return m_History; }
    uint32_t GetLineCount() const { return static_cast<uint32_t>(m_Lines.size()); }
    uint64_t GetPendingBytes() const { return m_PendingBytes; }

    // ---- the naming scheme, shared with the task and error logs
    // The date part of the current local time for the log mode.
    static std::string DatePart(uint32_t mode);
    // The extension of a log format: 0 "html", 2 "csv", 5 "xml", 6 "pdf",
    // any other "txt".
    static const char* Extension(uint32_t format);
    // A command's name as a part of a file name: lower case, a space
    // becomes "_", and every character outside [a-z0-9_-] is dropped.
    static std::string NamePart(const char* commandName);
    // Keeps the newest history files of the series in the directory
    // ("<series>_<date part>.<extension>"); 1, or 0 when the directory
    // cannot be listed.
    static int ManageLogFiles(const std::string& directory, const std::string& series, const char* extension,
                              uint32_t history);
    // The directory of a log in its normal form, "" when it does not exist
    // (reported with the message).
    static std::string CheckDirectory(const char* directory, const char* missingFormat);
    // The current date ("YYYY/MM/DD" with the separator) and time
    // ("HH:MM:SS") as log lines write them.
    static std::string DateText(const char* separator);
    static std::string TimeText();

private:
    // Points m_LogFile at the series' file of the date part.
    int BuildLogFile(const std::string& datePart);

    std::string m_ClassName;
    uint32_t m_FlushLines;
    std::mutex m_Lock;
    std::vector<std::string> m_Lines;
    uint64_t m_PendingBytes = 0;
    std::string m_LogDirectory;
    std::string m_LogFile;
    std::string m_Series;
    uint32_t m_Format = 0;
    uint32_t m_History = 10;
    uint32_t m_Mode = 0;
    int m_Prepared = 0;
};
