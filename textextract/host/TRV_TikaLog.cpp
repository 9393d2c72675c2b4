/*
 * Stores stamped lines in the inherited bounded log and, when daily saving is on, appends the same
 * record to a file per server and day. The bounded log comes first and alone decides the result of
 * AddServerMessage; the file is a best-effort copy. m_DailyLock guards one log's daily settings,
 * while g_DailyFiles serialises the file writes of all logs, and the two are not held together.
 */
#include "host/TRV_TikaLog.h"

#include <cinttypes>
#include <cstdio>
#include <mutex>

#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "text/TRV_String.h"
#include "text/TRV_DateTime.h"
#include "text/TRV_Time.h"

namespace {

// The daily files of all logs are appended one line at a time.
std::mutex g_DailyFiles;

}  // namespace

TRV_TikaLog::TRV_TikaLog(uint32_t maxMessages, int syslogInfoMsgs) : TRV_HbkLog(nullptr, maxMessages, syslogInfoMsgs)
{
}

void TRV_TikaLog::SetDailyLog(int save, const char* directory)
{
    std::lock_guard<std::mutex> lock(m_DailyLock);
    m_SaveDaily = save;
    m_Directory = directory ? directory : "";
}

int TRV_TikaLog::AddServerMessage(uint32_t serverId, uint32_t level, const char* text)
{
    tagTRV_ERROR_DESCR record{};
    record.Level = level;
    TRV_StrnCpy(record.Message, text ? text : "", sizeof(record.Message));
    // A failed time conversion costs only the stamp: both fields become empty text and the message
    // is still stored.
    if (!TRV_FormatAbsTimeEx2(TRV_GetAbsTime(), TRV_DATE_FORMAT_YYYY_MM_DD, nullptr, record.Date,
                              sizeof(record.Date), record.Time, sizeof(record.Time))) {
        record.Date[0] = '\0';
        record.Time[0] = '\0';
    }
    if (!AddMessage(&record, TRV_NO_ID, 0))
        return 0;
    std::string daily;
    {
        std::lock_guard<std::mutex> lock(m_DailyLock);
        if (m_SaveDaily)
            daily = m_Directory;
    }
    // Empty means saving is off or no directory was given. The result is ignored because the
    // message is already stored.
    if (!daily.empty())
        SaveTikaLog(serverId, daily, &record);
    return 1;
}

int TRV_TikaLog::SaveTikaLog(uint32_t serverId, const std::string& dailyDirectory, const tagTRV_ERROR_DESCR* record)
{
    char directory[TRV_MAX_PATH];
    if (dailyDirectory.empty() || !TRV_NormalizePath(dailyDirectory.c_str(), directory, sizeof(directory), 1) ||
        !TRV_IsDirExists(directory))
        return 0;
    tagTRV_DATE today{};
    TRV_GetCurrentDate(&today);
    char name[80];
    // Server 7 on 5 March 2024 writes to tika_log_20240305_7.txt.
    snprintf(name, sizeof(name), "tika_log_%.4d%.2d%.2d_%" PRIu32 ".txt", today.Year, today.Month, today.Day,
             serverId);
    char path[TRV_MAX_PATH];
    if (!TRV_PathJoin(directory, name, path, sizeof(path)))
        return 0;
    // Held from the existence test to the write; otherwise two threads could both choose to create
    // the file, or seek to the same end and overwrite each other.
    std::lock_guard<std::mutex> lock(g_DailyFiles);
    TRV_File file;
    uint32_t error = 0;
    uint32_t flags = TRV_IsFileExists(path) ? TRV_FILE_OPEN_EXISTING : TRV_FILE_CREATE;
    if (!file.Open(path, flags, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaLog::SaveTikaLog: cannot open log file - %s", path);
        return 0;
    }
    uint64_t size = 0;
    if (!file.GetFileSize(&size, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaLog::SaveTikaLog: cannot get log file size from - %s", path);
        return 0;
    }
    if (!file.Seek(size, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaLog::SaveTikaLog: cannot set log file position in - %s", path);
        return 0;
    }
    if (!file.WriteStringEx("%s %s %s %s", GetLevelTag(record->Level), record->Date, record->Time,
                            record->Message)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaLog::SaveTikaLog: Cannot save log file - %s", path);
        return 0;
    }
    return 1;
}
