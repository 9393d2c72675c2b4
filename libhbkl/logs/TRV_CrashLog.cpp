/*
 * Sets up one trace file and appends stamped lines to it. Init picks the directory, empties the
 * file and records its path; an empty m_FileName is the sign that the log is off, and AddMessage
 * then returns at once. AddMessage builds the whole line first and takes the lock only around
 * WriteMessage, which opens the file, appends and closes it again. Init writes the path without
 * the lock, so it must finish before other threads add lines.
 */
#include "logs/TRV_CrashLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/TRV_HbkProduct.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_Users.h"
#include "process/TRV_MemoryUsage.h"
#include "text/TRV_DateTime.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

TRV_CrashLog::TRV_CrashLog() : m_Lock(0, 0)
{
    // Leaves the lock free: a Wait takes the event and the next Set gives it back.
    m_Lock.Set();
    SetObjectValid(m_Lock.IsObjectValid());
}

TRV_CrashLog::~TRV_CrashLog() = default;

int TRV_CrashLog::Init(uint32_t productType, const char* rootDir, const TRV_ConfigObj* advancedOptions,
                       int serviceAccount)
{
    // Switches the log off first, so the early returns below leave it off.
    m_FileName[0] = '\0';
    char user[TRV_MAX_NAME];
    if (!TRV_GetUserName(user, sizeof(user))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get user name.");
        return 0;
    }
    // With the option off no file is ever written, not even into a file left
    // from an earlier run.
    int32_t enabled = 0;
    if (!advancedOptions || !advancedOptions->GetField(TRV_CRASHLOG_OPTION, &enabled) || enabled == 0)
        return 1;
    char directory[TRV_MAX_PATH] = "";
    if (serviceAccount || strcmp(user, "SYSTEM") == 0) {
        TRV_StrnCpy(directory, rootDir, sizeof(directory));
    } else if (!TRV_GetUserDir(directory, sizeof(directory))) {
        TRV_GetSystemDisk(directory, sizeof(directory));
    }
    char name[TRV_MAX_NAME];
    snprintf(name, sizeof(name), "%s Crash Log.txt", TRV_HbkGetProductName(productType));
    char path[TRV_MAX_PATH];
    if (!directory[0] || !TRV_PathJoin(directory, name, path, sizeof(path))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create crash log file - %s/%s", directory, name);
        return 0;
    }
    // CreateEmpty works on m_FileName, so the path is stored before the call and wiped again if
    // the file cannot be made.
    TRV_StrnCpy(m_FileName, path, sizeof(m_FileName));
    if (!CreateEmpty()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create crash log file - %s", path);
        m_FileName[0] = '\0';
        return 0;
    }
    return 1;
}

int TRV_CrashLog::CreateEmpty()
{
    if (TRV_IsPathExists(m_FileName))
        TRV_DeleteFile(m_FileName);
    TRV_File file;
    uint32_t error = 0;
    return file.Open(m_FileName, TRV_FILE_CREATE, &error);
}

int TRV_CrashLog::AddMessage(int rotate, const char* format, ...)
{
    if (!m_FileName[0] || !format)
        return 0;
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    TRV_GetCurrentDate(&date);
    TRV_GetCurrentTime(&time);
    char stamp[64];
    snprintf(stamp, sizeof(stamp), "%04u/%02u/%02u %02u:%02u:%02u ", static_cast<unsigned>(date.Year),
             static_cast<unsigned>(date.Month), static_cast<unsigned>(date.Day), static_cast<unsigned>(time.Hour),
             static_cast<unsigned>(time.Minute), static_cast<unsigned>(time.Second));
    std::string line = stamp;
    uint64_t resident = 0;
    uint64_t virtualSize = 0;
    // When the sizes cannot be read, both columns are left out and the message follows the stamp
    // directly.
    if (TRV_GetMemoryUsage(&resident, &virtualSize)) {
        char size[TRV_MAX_NAME];
        char column[TRV_MAX_NAME + 2];
        TRV_FormatSize(resident, size, sizeof(size));
        snprintf(column, sizeof(column), "%-10s ", size);
        line += column;
        TRV_FormatSize(virtualSize, size, sizeof(size));
        snprintf(column, sizeof(column), "%-10s ", size);
        line += column;
    }
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures. It uses up its argument list, hence the copy; args itself
    // serves the second pass. For "abc" the length is 3, the buffer takes 4 bytes with the
    // terminator, and the resize drops that byte again.
    int length = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length > 0) {
        std::string message(static_cast<size_t>(length) + 1, '\0');
        vsnprintf(message.data(), message.size(), format, args);
        message.resize(static_cast<size_t>(length));
        line += message;
    }
    va_end(args);
    line += "\n";
    if (m_Lock.Wait(TRV_INFINITE) != TRV_WAIT_OBJECT)
        return 0;
    int result = WriteMessage(rotate, line.c_str(), static_cast<uint32_t>(line.size()));
    m_Lock.Set();
    return result;
}

int TRV_CrashLog::WriteMessage(int rotate, const char* data, uint32_t length)
{
    TRV_File file;
    uint32_t error = 0;
    uint64_t size = 0;
    if (!file.Open(m_FileName, TRV_FILE_OPEN_EXISTING, &error) || !file.GetFileSize(&size, &error))
        return 0;
    // A size of exactly 4096000 is still appended to; 4096001 restarts the log if the caller
    // allows it. The file is closed before it is deleted and remade, and the second call passes
    // rotate as 0, so it goes no deeper than one level.
    if (size > TRV_CRASHLOG_MAX_SIZE && rotate) {
        file.Close();
        if (!CreateEmpty())
            return 0;
        return WriteMessage(0, data, length);
    }
    uint32_t written = 0;
    // The conditional applies to the whole chain, so a short write also gives 0.
    return file.Seek(size, &error) && file.Write(data, length, &written, &error) && written == length ? 1 : 0;
}
