// TRV_TaskLog: what the task manager writes about a stopped task into files:
// the engine's error log (harbrook_<type>_errors_DDMMYYYY_HHMMSS.txt), and
// the task log - one text file per day (harbrook_tasks_log_YYYYMMDD.txt,
// a header then one record per task), or one text or PDF file per task
// (harbrook_<type_description>_YYYYMMDD_HHMMSS.txt or .pdf). A record lists
// the task type, status, command group, command name, the engine's results
// fields and, when the advanced option asks, the memory figures.
//
// Names never overwrite: a file of the same name gets "_2", "_3" ... before
// its extension. New files are written to a temporary file and renamed; a
// daily file gets each record in one append. After a write the directory
// keeps at most "MaxReportFiles" task logs of the kind written (text or
// PDF), newest first; only names this class produces are counted or
// deleted.
//
// Runs on the task manager thread (or the thread that stops the manager),
// one task at a time. Configurations are not owned.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_Task;

// Task log modes ("TasksLogsMode").
constexpr uint32_t TRV_TASKS_LOG_DAILY = 0;
constexpr uint32_t TRV_TASKS_LOG_TEXT = 1;
constexpr uint32_t TRV_TASKS_LOG_PDF = 2;

class TRV_TaskLog {
public:
    struct Row {
        std::string Label;  // without the ':'
        std::string Value;
        int Fixed;          // 1 for the task's own rows, 0 for a results field
    };

    TRV_TaskLog(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    // The engine's process log into "ProcessLogsDirectory" (the user's
    // directory when that is empty or missing). 1 or 0.
    int SaveProcessLog(TRV_Task* task);
    // The task log entry of the task by "TasksLogsMode"; 1 or 0 (reported).
    int SaveTasksLog(TRV_Task* task);
    int SaveTasksLogText(TRV_Task* task, const char* path, uint32_t mode);
    int SaveTasksLogPdf(TRV_Task* task, const char* path);

    // The record's rows, in order.
    std::vector<Row> BuildRecord(TRV_Task* task) const;
    // A file name the task log writer produces, of the extension ("txt" or
    // "pdf").
    static int IsTaskLogName(const char* name, const char* extension);
    // The path itself when no file has it, else the first free
    // "<stem>_N<extension>".
    static std::string UniquePath(const std::string& stem, const char* extension);
    // The task type description as a file-name part: blanks and tabs "_",
    // lower case ("disk_space_analysis").
    static std::string DescriptionName(const char* description);

private:
    int PruneTasksLogs(const char* directory, const char* extension, uint32_t keep);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
};
