// TRV_RtsLogManager: the task and error logs of a real-time sync, written
// when the engine stops (TRV_RunLogManager's blocks: command, status, time,
// totals and, in the error log, the process log's entries) in the series
// "harbrook_rtsync_tasks" and "harbrook_rtsync_errors". Built on the stack
// by the engine's stop.
#pragma once

#include "engine/TRV_RunLogManager.h"

class TRV_RtsManager;
class TRV_RtsOperation;

class TRV_RtsLogManager : public TRV_EngineRunLogs<TRV_RtsManager, TRV_RtsLogManager> {
public:
    TRV_RtsLogManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    // What the logs read of the engine: its settings and what it copied
    // or synchronized.
    static const TRV_RtsOperation* Operation(TRV_RtsManager* engine);
    static uint32_t Files(TRV_RtsManager* engine);
    static uint64_t Space(TRV_RtsManager* engine);
};
