// TRV_RunLogManager: the task and error logs of a synchronization or copy
// run, the shared half of the synchronization, copy, real-time sync and
// secure sync log managers (TRV_EngineRunLogs below). At the
// end of a run the task log gets a summary block (command, status, time,
// totals) and, for a run with errors, the error log the same block followed
// by the run's process-log entries, each appended to the file of its log
// mode ("<directory>/<series>_<date part>.<extension>", TRV_RunLog's naming
// scheme) in text or comma-separated form (fields quoted per RFC 4180);
// afterwards only the newest files of the series remain, as many as the
// history says. A missing directory only skips that log (reported).
// Built on the stack by the engine's manager at the end of a run.
#pragma once

#include <cstdint>
#include <string>

#include "core/TRV_Object.h"

class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_LogOptions;
class TRV_ProcessLog;

// The words and names of one engine's logs.
struct tagTRV_RUN_LOG_LABELS {
    const char* ClassName;     // "TRV_CopyLogManager"
    const char* Engine;        // "Copy": "Copy Command:", "Copy Status:" ...
    const char* TaskSeries;    // "harbrook_copy_tasks"
    const char* ErrorSeries;   // "harbrook_copy_errors"
    const char* TaskMissing;   // "The specified copy tasks log directory does not exist - %s"
    const char* ErrorMissing;  // "The specified copy error log directory does not exist - %s"
    const char* OpenWord;      // "copy": "Cannot open copy tasks log file - %s"
};

// The figures of a finished run.
struct tagTRV_RUN_LOG_TOTALS {
    const char* Command;
    uint32_t ProcessStatus;
    uint64_t ProcessTime;  // milliseconds
    uint32_t TotalFiles;
    uint64_t TotalSpace;
    uint32_t Files;  // copied or synchronized
    uint64_t Space;
    uint32_t ErrorFiles;
    const TRV_ProcessLog* ProcessLog;
};

// One log of an operation's settings.
struct tagTRV_RUN_LOG_SETTING {
    int32_t Save;
    const char* Directory;
    const TRV_LogOptions* Options;
};

class TRV_RunLogManager : public TRV_Object {
public:
    TRV_RunLogManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, const tagTRV_RUN_LOG_LABELS& labels);
    ~TRV_RunLogManager() override;

    // 1 when written or nothing was to be done (log off; for the error log
    // also a run without process-log entries); 0 on failure (reported).
    int SaveTaskLog(const tagTRV_RUN_LOG_SETTING& log, const tagTRV_RUN_LOG_TOTALS& totals);
    int SaveErrorLog(const tagTRV_RUN_LOG_SETTING& log, const tagTRV_RUN_LOG_TOTALS& totals);

    // The summary block in the format (1 text, 2 comma-separated), lines
    // ending in "\n"; "" for another format.
    std::string BuildTaskBlock(uint32_t format, const tagTRV_RUN_LOG_TOTALS& totals) const;
    // The status word of a process status: 0 and 24 "Failed", 1
    // "Completed", 10 "Idle", 11 "Running", 17 "Canceled", 22 "Completed
    // With Errors", any other "Invalid Status".
    static const char* GetProcessStatusName(uint32_t status);

    TRV_HbkConfig* GetConfig() const { return m_Config; }
    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }

private:
    int SaveLog(const tagTRV_RUN_LOG_SETTING& log, const tagTRV_RUN_LOG_TOTALS& totals, int errors);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    tagTRV_RUN_LOG_LABELS m_Labels;
};

// The logs of one engine: its operation's log settings (GetSaveTaskLog,
// GetTaskLogDirectory, GetTaskLogOptions, the same for the error log, and
// GetCommandName) and its counters give the blocks. Figures, the engine's
// log class itself, names what differs between engines: static Operation
// (engine) -> its settings, Files and Space (engine) -> what it copied or
// synchronized.
template <class Engine, class Figures>
class TRV_EngineRunLogs : public TRV_RunLogManager {
public:
    using TRV_RunLogManager::TRV_RunLogManager;

    // 1 when written or nothing was to be done; 0 on failure (reported).
    int SaveTaskLog(Engine* engine)
    {
        const auto* operation = Figures::Operation(engine);
        return TRV_RunLogManager::SaveTaskLog(
            {operation->GetSaveTaskLog(), operation->GetTaskLogDirectory(), operation->GetTaskLogOptions()},
            Totals(engine));
    }
    int SaveErrorLog(Engine* engine)
    {
        const auto* operation = Figures::Operation(engine);
        return TRV_RunLogManager::SaveErrorLog(
            {operation->GetSaveErrorLog(), operation->GetErrorLogDirectory(), operation->GetErrorLogOptions()},
            Totals(engine));
    }

private:
    static tagTRV_RUN_LOG_TOTALS Totals(Engine* engine)
    {
        return {Figures::Operation(engine)->GetCommandName(),
                engine->GetProcessStatus(),
                engine->GetProcessTime(),
                engine->GetTotalFiles(),
                engine->GetTotalSpace(),
                Figures::Files(engine),
                Figures::Space(engine),
                engine->GetErrorFiles(),
                engine->GetProcessLog()};
    }
};
