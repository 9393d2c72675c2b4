/*
 * Supplies the names and the engine readings that the shared run log code needs to write the task
 * and error logs of a secure sync.
 */
#include "rts/TRV_SsyncLogManager.h"

#include "rts/TRV_SsyncManager.h"
#include "settings/TRV_SsyncOperation.h"

namespace {

// Filled by position, so the order here must follow the members of tagTRV_RUN_LOG_LABELS.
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
    : TRV_EngineRunLogs(config, userConfig, kSsyncLabels)
{
}

const TRV_SsyncOperation* TRV_SsyncLogManager::Operation(TRV_SsyncManager* engine)
{
    return engine->GetSsyncOperation();
}

// Counts the files synchronized, not the total the scan found.
uint32_t TRV_SsyncLogManager::Files(TRV_SsyncManager* engine)
{
    return engine->GetSyncFiles();
}

uint64_t TRV_SsyncLogManager::Space(TRV_SsyncManager* engine)
{
    return engine->GetSyncSpace();
}
