// TRV_SsyncLogManager: the task and error logs of a secure sync, written
// when the engine stops (TRV_RunLogManager's blocks) in the series
// "harbrook_ssync_tasks" and "harbrook_ssync_errors". Built on the stack by
// the engine's stop.
#pragma once

#include "engine/TRV_RunLogManager.h"

class TRV_SsyncManager;

class TRV_SsyncLogManager : public TRV_RunLogManager {
public:
    TRV_SsyncLogManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int SaveTaskLog(TRV_SsyncManager* manager);
    int SaveErrorLog(TRV_SsyncManager* manager);

private:
    static tagTRV_RUN_LOG_TOTALS Totals(TRV_SsyncManager* manager);
};
