/*
 * Supplies the shared run-log base with what is particular to a synchronization. The labels and
 * file name prefixes go to the base constructor, and the three static accessors read the
 * operation, the file count and the byte count from the engine being logged.
 */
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
    : TRV_EngineRunLogs(config, userConfig, kSyncLabels)
{
}

const TRV_SyncOperation* TRV_SyncLogManager::Operation(TRV_SyncManager* engine)
{
    return engine->GetSyncOperation();
}

uint32_t TRV_SyncLogManager::Files(TRV_SyncManager* engine)
{
    return engine->GetSyncFiles();
}

uint64_t TRV_SyncLogManager::Space(TRV_SyncManager* engine)
{
    return engine->GetSyncSpace();
}
