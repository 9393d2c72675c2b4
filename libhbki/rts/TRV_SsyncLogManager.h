// TRV_SsyncLogManager: the task and error logs of a secure sync, written
// when the engine stops (TRV_RunLogManager's blocks) in the series
// "harbrook_ssync_tasks" and "harbrook_ssync_errors". Built on the stack by
// the engine's stop.
#pragma once

#include "engine/TRV_RunLogManager.h"

class TRV_SsyncManager;
class TRV_SsyncOperation;

class TRV_SsyncLogManager : public TRV_EngineRunLogs<TRV_SsyncManager, TRV_SsyncLogManager> {
public:
    TRV_SsyncLogManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    // What the logs read of the engine: its settings and what it copied
    // or synchronized.
    static const TRV_SsyncOperation* Operation(TRV_SsyncManager* engine);
    static uint32_t Files(TRV_SsyncManager* engine);
    static uint64_t Space(TRV_SsyncManager* engine);
};
