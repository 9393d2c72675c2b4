// TRV_SyncLogManager: the task and error logs of a synchronization run
// ("harbrook_sync_tasks_<date part>", "harbrook_sync_errors_<date part>" in
// the operation's directories; TRV_RunLogManager writes them). Built on the
// stack by the synchronization manager at the end of a run.
#pragma once

#include "engine/TRV_RunLogManager.h"

class TRV_SyncManager;

class TRV_SyncLogManager : public TRV_RunLogManager {
public:
    TRV_SyncLogManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    // 1 when written or nothing was to be done; 0 on failure (reported).
    int SaveTaskLog(TRV_SyncManager* manager);
    int SaveErrorLog(TRV_SyncManager* manager);

private:
    static tagTRV_RUN_LOG_TOTALS Totals(TRV_SyncManager* manager);
};
