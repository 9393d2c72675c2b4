#include "organize/TRV_HsmLogManager.h"

#include <cinttypes>

#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "engine/TRV_HbkProcessManager.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "logs/TRV_ProcessLog.h"
#include "options/TRV_LogOptions.h"
#include "organize/TRV_HsmLog.h"
#include "settings/TRV_HsmOperation.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr uint32_t kFormatText = 1;
constexpr uint32_t kFormatCsv = 2;

}  // namespace

int TRV_HsmLogManager::WriteBlock(TRV_File* file, TRV_HbkProcessManager* engine, const TRV_HsmOperation* operation,
                                  uint32_t format)
{
    char processTime[64] = {};
    TRV_FormatTime(engine->GetProcessTime(), processTime, sizeof(processTime));
    char totalSpace[64] = {};
    TRV_FormatSize(engine->GetTotalSpace(), totalSpace, sizeof(totalSpace));
    char processSpace[64] = {};
    TRV_FormatSize(engine->GetProcessSpace(), processSpace, sizeof(processSpace));
    const char* status = TRV_HbkProcessManager::GetProcessStatusName(engine->GetProcessStatus());
    const char* command = operation->GetCommandName();
    tagTRV_TIME now{};
    TRV_GetCurrentTime(&now);
    const std::string time = TRV_FormatString("%.2d:%.2d:%.2d", now.Hour, now.Minute, now.Second);
    if (format == kFormatText) {
        char date[64] = {};
        TRV_GetDateStringEx("-", date, sizeof(date));
        return file->WriteStringEx("--- %s %s ---", date, time.c_str()) && file->WriteString("") &&
               file->WriteStringEx("%-16s%s", "Command Name:", command) &&
               file->WriteStringEx("%-16s%s", "Process Status:", status) &&
               file->WriteStringEx("%-16s%s", "Process Time:", processTime) &&
               file->WriteStringEx("%-16s%" PRIu32, "Total Files:", engine->GetTotalFiles()) &&
               file->WriteStringEx("%-16s%s", "Total Space:", totalSpace) &&
               file->WriteStringEx("%-16s%" PRIu32, "Process Files:", engine->GetProcessFiles()) &&
               file->WriteStringEx("%-16s%s", "Process Space:", processSpace) &&
               file->WriteStringEx("%-16s%" PRIu32, "Process Errors:", engine->GetErrorFiles()) &&
               file->WriteString("");
    }
    char date[64] = {};
    TRV_GetDateStringEx("/", date, sizeof(date));
    return file->WriteStringEx("Date,%s", date) && file->WriteStringEx("Time,%s", time.c_str()) &&
           file->WriteStringEx("Command Name,%s", TRV_CsvEscape(command).c_str()) &&
           file->WriteStringEx("Process Status,%s", TRV_CsvEscape(status).c_str()) &&
           file->WriteStringEx("Process Time,%s", TRV_CsvEscape(processTime).c_str()) &&
           file->WriteStringEx("Total Files,%" PRIu32, engine->GetTotalFiles()) &&
           file->WriteStringEx("Total Space,%s", TRV_CsvEscape(totalSpace).c_str()) &&
           file->WriteStringEx("Process Files,%" PRIu32, engine->GetProcessFiles()) &&
           file->WriteStringEx("Process Space,%s", TRV_CsvEscape(processSpace).c_str()) &&
           file->WriteStringEx("Process Errors,%" PRIu32, engine->GetErrorFiles()) && file->WriteString("");
}

int TRV_HsmLogManager::SaveLogFile(TRV_HbkProcessManager* engine, const TRV_HsmOperation* operation,
                                   const char* directoryText, const char* kind, const TRV_LogOptions* options,
                                   int withErrors, const char* missingText, const char* className)
{
    char directory[TRV_MAX_PATH] = {};
    TRV_NormalizePath(directoryText ? directoryText : "", directory, sizeof(directory), 0);
    if (!directory[0] || !TRV_IsDirExists(directory)) {
        TRV_REPORT(TRV_LEVEL_ERROR, missingText, directory);
        return 0;
    }
    const std::string prefix = std::string("harbrook_organize_") + kind + "_";
    const std::string path = std::string(directory) + (directory[1] ? "/" : "") + prefix +
                             TRV_HsmLog::BuildStamp(options->GetMode()) + "." + options->GetFileExtension();
    const uint32_t format = options->GetFormat();
    if (format != kFormatText && format != kFormatCsv) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmLogManager::%s: invalid log file format - %lu", className,
                   static_cast<unsigned long>(format));
        return 0;
    }
    TRV_File file;
    uint32_t error = 0;
    const int exists = TRV_IsFileExists(path.c_str());
    if (!file.Open(path.c_str(), exists ? TRV_FILE_OPEN_EXISTING : TRV_FILE_CREATE, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmLogManager::%s: Cannot open %sorganize tasks log file - %s", className,
                   withErrors ? "file " : "", path.c_str());
        return 0;
    }
    uint64_t size = 0;
    if (!file.GetFileSize(&size, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmLogManager::%s: Cannot get log file size from - %s", className,
                   path.c_str());
        return 0;
    }
    if (!file.Seek(size, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmLogManager::%s: Cannot seek to the end of the log file - %s", className,
                   path.c_str());
        return 0;
    }
    int written = WriteBlock(&file, engine, operation, format);
    if (written && withErrors) {
        TRV_ProcessLog* log = engine->GetProcessLog();
        written = (format == kFormatText ? log->SaveTextReport(&file) : log->SaveCsvReport(&file)) &&
                  file.WriteString("");
    }
    if (!file.Close() || !written)
        return 0;
    TRV_HsmLog::ManageLogFiles(directory, prefix, options->GetMode(), options->GetFileExtension(),
                               options->GetHistory());
    return 1;
}

int TRV_HsmLogManager::SaveTaskLog(TRV_HbkProcessManager* engine, const TRV_HsmOperation* operation)
{
    if (!engine || !operation || !operation->GetSaveTaskLog())
        return 1;
    return SaveLogFile(engine, operation, operation->GetTaskLogDirectory(), "tasks", operation->GetTaskLogOptions(),
                       0, "The specified organize tasks log directory does not exist - %s", "SaveTaskLogFile");
}

int TRV_HsmLogManager::SaveErrorLog(TRV_HbkProcessManager* engine, const TRV_HsmOperation* operation)
{
    if (!engine || !operation || !operation->GetSaveErrorLog() || !engine->GetProcessLog() ||
        engine->GetProcessLog()->GetErrorCount() == 0)
        return 1;
    return SaveLogFile(engine, operation, operation->GetErrorLogDirectory(), "errors",
                       operation->GetErrorLogOptions(), 1, "The specified error log directory does not exist - %s",
                       "SaveErrorLogFile");
}
