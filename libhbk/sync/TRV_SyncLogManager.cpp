#include "sync/TRV_SyncLogManager.h"

#include "settings/TRV_SyncOperation.h"
#include "sync/TRV_SyncManager.h"

namespace {

constexpr tagTRV_RUN_LOG_LABELS kSyncLabels = {
    "TRV_SyncLogManager",
    "Sync",
    "harbrook_sync_tasks",
    "harbrook_sync_errors",
    "The specified sync tasks log directory does not exist - %s",
    "The specified sync error log directory does not exist - %s",
    "sync",
};

}  // namespace

TRV_SyncLogManager::TRV_SyncLogManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_RunLogManager(config, userConfig, kSyncLabels)
{
}

tagTRV_RUN_LOG_TOTALS TRV_SyncLogManager::Totals(TRV_SyncManager* manager)
{
    return {manager->GetSyncOperation()->GetCommandName(),
            manager->GetProcessStatus(),
            manager->GetProcessTime(),
            manager->GetTotalFiles(),
            manager->GetTotalSpace(),
            manager->GetSyncFiles(),
            manager->GetSyncSpace(),
            manager->GetErrorFiles(),
            manager->GetProcessLog()};
}

int TRV_SyncLogManager::SaveTaskLog(TRV_SyncManager* manager)
{
    const TRV_SyncOperation* operation = manager->GetSyncOperation();
    return TRV_RunLogManager::SaveTaskLog(
        {operation->GetSaveTaskLog(), operation->GetTaskLogDirectory(), operation->GetTaskLogOptions()},
        Totals(manager));
}

int TRV_SyncLogManager::SaveErrorLog(TRV_SyncManager* manager)
{
    const TRV_SyncOperation* operation = manager->GetSyncOperation();
    return TRV_RunLogManager::SaveErrorLog(
        {operation->GetSaveErrorLog(), operation->GetErrorLogDirectory(), operation->GetErrorLogOptions()},
        Totals(manager));
}
