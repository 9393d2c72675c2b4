#include "sync/TRV_CopyLogManager.h"

#include "settings/TRV_CopyOperation.h"
#include "sync/TRV_CopyManager.h"

namespace {

constexpr tagTRV_RUN_LOG_LABELS kCopyLabels = {
    "TRV_CopyLogManager",
    "Copy",
    "harbrook_copy_tasks",
    "harbrook_copy_errors",
    "The specified copy tasks log directory does not exist - %s",
    "The specified copy error log directory does not exist - %s",
    "copy",
};

}  // namespace

TRV_CopyLogManager::TRV_CopyLogManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_RunLogManager(config, userConfig, kCopyLabels)
{
}

tagTRV_RUN_LOG_TOTALS TRV_CopyLogManager::Totals(TRV_CopyManager* manager)
{
    return {manager->GetCopyOperation()->GetCommandName(),
            manager->GetProcessStatus(),
            manager->GetProcessTime(),
            manager->GetTotalFiles(),
            manager->GetTotalSpace(),
            manager->GetCopyFiles(),
            manager->GetCopySpace(),
            manager->GetErrorFiles(),
            manager->GetProcessLog()};
}

int TRV_CopyLogManager::SaveTaskLog(TRV_CopyManager* manager)
{
    const TRV_CopyOperation* operation = manager->GetCopyOperation();
    return TRV_RunLogManager::SaveTaskLog(
        {operation->GetSaveTaskLog(), operation->GetTaskLogDirectory(), operation->GetTaskLogOptions()},
        Totals(manager));
}

int TRV_CopyLogManager::SaveErrorLog(TRV_CopyManager* manager)
{
    const TRV_CopyOperation* operation = manager->GetCopyOperation();
    return TRV_RunLogManager::SaveErrorLog(
        {operation->GetSaveErrorLog(), operation->GetErrorLogDirectory(), operation->GetErrorLogOptions()},
        Totals(manager));
}
