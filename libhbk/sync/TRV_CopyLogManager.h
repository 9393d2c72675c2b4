// TRV_CopyLogManager: the task and error logs of a file copy or move run
// ("harbrook_copy_tasks_<date part>", "harbrook_copy_errors_<date part>" in
// the operation's directories; TRV_RunLogManager writes them). Built on the
// stack by the copy manager at the end of a run.
#pragma once

#include "engine/TRV_RunLogManager.h"

class TRV_CopyManager;

class TRV_CopyLogManager : public TRV_RunLogManager {
public:
    TRV_CopyLogManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    // 1 when written or nothing was to be done; 0 on failure (reported).
    int SaveTaskLog(TRV_CopyManager* manager);
    int SaveErrorLog(TRV_CopyManager* manager);

private:
    static tagTRV_RUN_LOG_TOTALS Totals(TRV_CopyManager* manager);
};
