// TRV_CopyLogManager: the task and error logs of a file copy or move run
// ("harbrook_copy_tasks_<date part>", "harbrook_copy_errors_<date part>" in
// the operation's directories; TRV_RunLogManager writes them). Built on the
// stack by the copy manager at the end of a run.
#pragma once

#include "engine/TRV_RunLogManager.h"

class TRV_CopyManager;
class TRV_CopyOperation;

class TRV_CopyLogManager : public TRV_EngineRunLogs<TRV_CopyManager, TRV_CopyLogManager> {
public:
    TRV_CopyLogManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    // What the logs read of the engine: its settings and what it copied
    // or synchronized.
    static const TRV_CopyOperation* Operation(TRV_CopyManager* engine);
    static uint32_t Files(TRV_CopyManager* engine);
    static uint64_t Space(TRV_CopyManager* engine);
};
