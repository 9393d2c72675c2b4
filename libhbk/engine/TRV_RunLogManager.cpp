#include "engine/TRV_RunLogManager.h"

#include <cinttypes>
#include <cstdio>

#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "engine/TRV_HbkProcessManager.h"
#include "fs/TRV_FileAppend.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "logs/TRV_ProcessLog.h"
#include "logs/TRV_ProcessOp.h"
#include "options/TRV_LogOptions.h"
#include "engine/TRV_RunLog.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

TRV_RunLogManager::TRV_RunLogManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                     const tagTRV_RUN_LOG_LABELS& labels)
    : m_Config(config), m_UserConfig(userConfig), m_Labels(labels)
{
    SetObjectValid(1);
}

TRV_RunLogManager::~TRV_RunLogManager() = default;

const char* TRV_RunLogManager::GetProcessStatusName(uint32_t status)
{
    // One word per outcome: the engines' own.
    return TRV_HbkProcessManager::GetProcessStatusName(status);
}

std::string TRV_RunLogManager::BuildTaskBlock(uint32_t format, const tagTRV_RUN_LOG_TOTALS& totals) const
{
    char time[64];
    char total[64];
    char space[64];
    TRV_FormatTime(totals.ProcessTime, time, sizeof(time));
    TRV_FormatSize(totals.TotalSpace, total, sizeof(total));
    TRV_FormatSize(totals.Space, space, sizeof(space));
    const std::string engine = m_Labels.Engine;
    const struct {
        std::string Name;
        std::string Value;
    } rows[] = {
        {engine + " Command", totals.Command ? totals.Command : ""},
        {engine + " Status", GetProcessStatusName(totals.ProcessStatus)},
        {engine + " Time", time},
        {"Total Files", std::to_string(totals.TotalFiles)},
        {"Total Space", total},
        {engine + " Files", std::to_string(totals.Files)},
        {engine + " Space", space},
        {engine + " Errors", std::to_string(totals.ErrorFiles)},
    };
    std::string block;
    if (format == TRV_RUN_LOG_TEXT) {
        block = "--- " + TRV_RunLog::DateText("-") + " " + TRV_RunLog::TimeText() + " ---\n\n";
        for (const auto& row : rows) {
            char line[TRV_MAX_PATH + 64];
            snprintf(line, sizeof(line), "%-16s%s\n", (row.Name + ":").c_str(), row.Value.c_str());
            block += line;
        }
    } else if (format == TRV_RUN_LOG_CSV) {
        block = "Date," + TRV_RunLog::DateText("/") + "\nTime," + TRV_RunLog::TimeText() + "\n";
        for (const auto& row : rows) {
            std::string line = row.Name + ",";
            TRV_CsvAppend(line, row.Value.c_str());
            block += line + "\n";
        }
    } else {
        return std::string();
    }
    return block + "\n";
}

int TRV_RunLogManager::SaveTaskLog(const tagTRV_RUN_LOG_SETTING& log, const tagTRV_RUN_LOG_TOTALS& totals)
{
    return SaveLog(log, totals, 0);
}

int TRV_RunLogManager::SaveErrorLog(const tagTRV_RUN_LOG_SETTING& log, const tagTRV_RUN_LOG_TOTALS& totals)
{
    if (!totals.ProcessLog || totals.ProcessLog->GetErrorCount() == 0)
        return 1;
    return SaveLog(log, totals, 1);
}

int TRV_RunLogManager::SaveLog(const tagTRV_RUN_LOG_SETTING& log, const tagTRV_RUN_LOG_TOTALS& totals, int errors)
{
    if (!log.Save || !log.Options)
        return 1;
    const char* function = errors ? "SaveErrorLogFile" : "SaveTaskLogFile";
    const std::string directory =
        TRV_RunLog::CheckDirectory(log.Directory, errors ? m_Labels.ErrorMissing : m_Labels.TaskMissing);
    if (directory.empty())
        return 0;
    const uint32_t format = log.Options->GetFormat();
    if (format != TRV_RUN_LOG_TEXT && format != TRV_RUN_LOG_CSV) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::%s: invalid log file format - %" PRIu32, m_Labels.ClassName, function,
                   format);
        return 0;
    }
    const std::string series = errors ? m_Labels.ErrorSeries : m_Labels.TaskSeries;
    const char* extension = TRV_RunLog::Extension(format);
    const std::string name = series + "_" + TRV_RunLog::DatePart(log.Options->GetMode()) + "." + extension;
    char path[TRV_MAX_PATH];
    if (!TRV_PathJoin(directory.c_str(), name.c_str(), path, sizeof(path))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::%s: Cannot open %s tasks log file - %s", m_Labels.ClassName, function,
                   m_Labels.OpenWord, name.c_str());
        return 0;
    }
    std::string block = BuildTaskBlock(format, totals);
    if (errors) {
        for (auto* node = totals.ProcessLog->GetOperationList()->GetHead(); node; node = node->m_Next)
            block += (format == TRV_RUN_LOG_CSV ? node->m_Item->FormatCsvLine() : node->m_Item->FormatLine()) + "\n";
        block += "\n";
    }
    uint32_t error = 0;
    if (!TRV_AppendToFile(path, block.data(), block.size(), &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::%s: Cannot open %s tasks log file - %s", m_Labels.ClassName, function,
                   m_Labels.OpenWord, path);
        return 0;
    }
    TRV_RunLog::ManageLogFiles(directory, series, extension, log.Options->GetHistory());
    return 1;
}
