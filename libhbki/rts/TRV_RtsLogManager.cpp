/*
 * Hands the shared log base the labels of a real-time sync and reads the settings and both totals
 * straight from the engine, with no state of its own.
 */
#include "rts/TRV_RtsLogManager.h"

#include "rts/TRV_RtsManager.h"
#include "settings/TRV_RtsOperation.h"

namespace {

// Filled by position, so the texts must keep the order of the fields in tagTRV_RUN_LOG_LABELS.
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
    : TRV_EngineRunLogs(config, userConfig, kRtsLabels)
{
}

const TRV_RtsOperation* TRV_RtsLogManager::Operation(TRV_RtsManager* engine)
{
    return engine->GetRtsOperation();
}

uint32_t TRV_RtsLogManager::Files(TRV_RtsManager* engine)
{
    return engine->GetSyncFiles();
}

uint64_t TRV_RtsLogManager::Space(TRV_RtsManager* engine)
{
    return engine->GetSyncSpace();
}
