#include "rts/TRV_SsyncLogManager.h"

#include "rts/TRV_SsyncManager.h"
#include "settings/TRV_SsyncOperation.h"

namespace {

constexpr tagTRV_RUN_LOG_LABELS kSsyncLabels = {
    "TRV_SsyncLogManager",
    "Sync",
    "harbrook_ssync_tasks",
    "harbrook_ssync_errors",
    "The specified sync tasks log directory does not exist - %s",
    "The specified sync error log directory does not exist - %s",
    "sync",
};

}  // namespace

TRV_SsyncLogManager::TRV_SsyncLogManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_RunLogManager(config, userConfig, kSsyncLabels)
{
}

tagTRV_RUN_LOG_TOTALS TRV_SsyncLogManager::Totals(TRV_SsyncManager* manager)
{
    return {manager->GetSsyncOperation()->GetCommandName(),
            manager->GetProcessStatus(),
            manager->GetProcessTime(),
            manager->GetTotalFiles(),
            manager->GetTotalSpace(),
            manager->GetSyncFiles(),
            manager->GetSyncSpace(),
            manager->GetErrorFiles(),
            manager->GetProcessLog()};
}

int TRV_SsyncLogManager::SaveTaskLog(TRV_SsyncManager* manager)
{
    const TRV_SsyncOperation* operation = manager->GetSsyncOperation();
    return TRV_RunLogManager::SaveTaskLog(
        {operation->GetSaveTaskLog(), operation->GetTaskLogDirectory(), operation->GetTaskLogOptions()},
        Totals(manager));
}

int TRV_SsyncLogManager::SaveErrorLog(TRV_SsyncManager* manager)
{
    const TRV_SsyncOperation* operation = manager->GetSsyncOperation();
    return TRV_RunLogManager::SaveErrorLog(
        {operation->GetSaveErrorLog(), operation->GetErrorLogDirectory(), operation->GetErrorLogOptions()},
        Totals(manager));
}
