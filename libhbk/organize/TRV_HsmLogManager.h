// TRV_HsmLogManager: the task log and the error log of an organizing run,
// written when the run has stopped. The task log holds a block per run
// (date and time, command, status, process time, total files and space,
// processed files and space, errors) in text or CSV; the error log the same
// block followed by the run's process log, and only for a run with errors.
// Files: "harbrook_organize_tasks_<stamp>.<ext>" and
// "harbrook_organize_errors_<stamp>.<ext>" in the operation's directories,
// the stamp by the log mode (a run of the same period appends), the older
// files pruned by the log's history (only names of exactly that form).
// Built on the stack of the engine's StopProcess; the owner's thread.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"

class TRV_File;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkProcessManager;
class TRV_HsmOperation;
class TRV_LogOptions;

class TRV_HsmLogManager : public TRV_Object {
public:
    TRV_HsmLogManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig) : m_Config(config), m_UserConfig(userConfig)
    {
    }

    // 1 when written or not wanted ("SaveTaskLog" off), 0 on failure.
    int SaveTaskLog(TRV_HbkProcessManager* engine, const TRV_HsmOperation* operation);
    // 1 when written or not wanted (no errors, or "SaveProcessErrorLog"
    // off), 0 on failure.
    int SaveErrorLog(TRV_HbkProcessManager* engine, const TRV_HsmOperation* operation);

private:
    int SaveLogFile(TRV_HbkProcessManager* engine, const TRV_HsmOperation* operation, const char* directory,
                    const char* kind, const TRV_LogOptions* options, int withErrors, const char* missingText,
                    const char* className);
    static int WriteBlock(TRV_File* file, TRV_HbkProcessManager* engine, const TRV_HsmOperation* operation,
                          uint32_t format);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
};
