/*
 * Formats one line per copy task, as aligned text or as comma-separated fields, and hands it to
 * the TRV_RunLog base through AddLine. Init has to come first, since it stores the operation that
 * DestName may need and prepares the log's directory and options.
 */
#include "sync/TRV_CopyLog.h"

#include <cinttypes>
#include <cstdio>

#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "settings/TRV_CopyOperation.h"
#include "sync/TRV_CopyTask.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_String.h"

TRV_CopyLog::TRV_CopyLog() : TRV_RunLog("TRV_CopyLog", 1000) {}

int TRV_CopyLog::Init(TRV_HbkConfigUser* /*userConfig*/, TRV_CopyOperation* operation)
{
    m_Operation = operation;
    if (!operation)
        return 0;
    return Prepare(operation->GetCopyLogDirectory(), operation->GetCopyLogOptions(), "harbrook_copy_log",
                   "The specified copy log directory does not exist - %s");
}

std::string TRV_CopyLog::DestName(TRV_CopyTask* task)
{
    // The name recorded in the task wins; only when it is empty is one built from the operation's
    // settings.
    if (*task->GetDestFileName())
        return task->GetDestFileName();
    char dest[TRV_MAX_PATH] = "";
    task->BuildDestFileName(m_Operation, dest, sizeof(dest));
    return dest;
}

std::string TRV_CopyLog::BuildCopyTaskStringText(TRV_CopyTask* task)
{
    char size[64];
    char seconds[64];
    char speed[64];
    TRV_FormatSize(task->GetFileSize(), size, sizeof(size));
    snprintf(seconds, sizeof(seconds), "%.2f Sec", task->GetProcessTime());
    snprintf(speed, sizeof(speed), "%.2f MB/Sec", task->GetPerformance());
    char head[256];
    // The widths are minimums: "12.50 Sec" is padded from 9 to 12 characters, and a longer value
    // shifts the rest of the line. The paths are appended outside this buffer, so its size cannot
    // cut them.
    snprintf(head, sizeof(head), "%s %s %-8s %-12s %-12s %-14s ", DateText("/").c_str(), TimeText().c_str(),
             task->GetStatusString(), size, seconds, speed);
    return head + std::string(task->GetSourceFileName()) + " " + DestName(task);
}

std::string TRV_CopyLog::BuildCopyTaskStringCsv(TRV_CopyTask* task)
{
    char seconds[64];
    char speed[64];
    snprintf(seconds, sizeof(seconds), "%.2f Sec", task->GetProcessTime());
    snprintf(speed, sizeof(speed), "%.2f MB/Sec", task->GetPerformance());
    // The date goes in ahead of the loop, which puts a comma before every later field: eight
    // fields, seven commas. The size is the plain number here, not the formatted text of the other
    // layout.
    std::string line = TRV_CsvEscape(DateText("/").c_str());
    for (const std::string& field : {TimeText(), std::string(task->GetStatusString()),
                                     std::to_string(task->GetFileSize()), std::string(seconds), std::string(speed),
                                     std::string(task->GetSourceFileName()), DestName(task)}) {
        line += ',';
        TRV_CsvAppend(line, field.c_str());
    }
    return line;
}

int TRV_CopyLog::AddCopyTask(TRV_CopyTask* task)
{
    if (!task)
        return 0;
    std::string line;
    switch (GetFormat()) {
    case TRV_RUN_LOG_TEXT:
        line = BuildCopyTaskStringText(task);
        break;
    case TRV_RUN_LOG_CSV:
        line = BuildCopyTaskStringCsv(task);
        break;
    // With an unknown format nothing is buffered, and the caller gets 0.
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CopyLog::AddCopyOp: invalid log format - %" PRIu32, GetFormat());
        return 0;
    }
    return AddLine(std::move(line));
}
