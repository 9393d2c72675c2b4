#include "rts/TRV_RtsLogManager.h"

#include "rts/TRV_RtsManager.h"
#include "settings/TRV_RtsOperation.h"

namespace {

constexpr tagTRV_RUN_LOG_LABELS kRtsLabels = {
    "TRV_RtsLogManager",
    "Sync",
    "harbrook_rtsync_tasks",
    "harbrook_rtsync_errors",
    "The specified sync tasks log directory does not exist - %s",
    "The specified sync error log directory does not exist - %s",
    "sync",
};

}  // namespace

TRV_RtsLogManager::TRV_RtsLogManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_RunLogManager(config, userConfig, kRtsLabels)
{
}

tagTRV_RUN_LOG_TOTALS TRV_RtsLogManager::Totals(TRV_RtsManager* manager)
{
    return {manager->GetRtsOperation()->GetCommandName(),
            manager->GetProcessStatus(),
            manager->GetProcessTime(),
            manager->GetTotalFiles(),
            manager->GetTotalSpace(),
            manager->GetSyncFiles(),
            manager->GetSyncSpace(),
            manager->GetErrorFiles(),
            manager->GetProcessLog()};
}

int TRV_RtsLogManager::SaveTaskLog(TRV_RtsManager* manager)
{
    const TRV_RtsOperation* operation = manager->GetRtsOperation();
    return TRV_RunLogManager::SaveTaskLog(
        {operation->GetSaveTaskLog(), operation->GetTaskLogDirectory(), operation->GetTaskLogOptions()},
        Totals(manager));
}

int TRV_RtsLogManager::SaveErrorLog(TRV_RtsManager* manager)
{
    const TRV_RtsOperation* operation = manager->GetRtsOperation();
    return TRV_RunLogManager::SaveErrorLog(
        {operation->GetSaveErrorLog(), operation->GetErrorLogDirectory(), operation->GetErrorLogOptions()},
        Totals(manager));
}
