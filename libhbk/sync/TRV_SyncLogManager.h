// TRV_SyncLogManager: the task and error logs of a synchronization run
// ("harbrook_sync_tasks_<date part>", "harbrook_sync_errors_<date part>" in
// the operation's directories; TRV_RunLogManager writes them). Built on the
// stack by the synchronization manager at the end of a run.
#pragma once

#include "engine/TRV_RunLogManager.h"

class TRV_SyncManager;
class TRV_SyncOperation;

class TRV_SyncLogManager : public TRV_EngineRunLogs<TRV_SyncManager, TRV_SyncLogManager> {
public:
    TRV_SyncLogManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    // What the logs read of the engine: its settings and what it copied
    // or synchronized.
    static const TRV_SyncOperation* Operation(TRV_SyncManager* engine);
    static uint32_t Files(TRV_SyncManager* engine);
    static uint64_t Space(TRV_SyncManager* engine);
};
