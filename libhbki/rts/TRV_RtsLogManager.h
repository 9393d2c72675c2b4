// TRV_RtsLogManager: the task and error logs of a real-time sync, written
// when the engine stops (TRV_RunLogManager's blocks: command, status, time,
// totals and, in the error log, the process log's entries) in the series
// "harbrook_rtsync_tasks" and "harbrook_rtsync_errors". Built on the stack
// by the engine's stop.
#pragma once

#include "engine/TRV_RunLogManager.h"

class TRV_RtsManager;

class TRV_RtsLogManager : public TRV_RunLogManager {
public:
    TRV_RtsLogManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int SaveTaskLog(TRV_RtsManager* manager);
    int SaveErrorLog(TRV_RtsManager* manager);

private:
    static tagTRV_RUN_LOG_TOTALS Totals(TRV_RtsManager* manager);
};
