/*
 * Supplies what is specific to copy runs, the labels and three static accessors to the copy
 * manager, to the shared template TRV_EngineRunLogs.
 */
#include "sync/TRV_CopyLogManager.h"

#include "settings/TRV_CopyOperation.h"
#include "sync/TRV_CopyManager.h"

namespace {

// The initializer is positional, so the entries must keep the field order of
// tagTRV_RUN_LOG_LABELS; swapped names would mix up the logs.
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
    : TRV_EngineRunLogs(config, userConfig, kCopyLabels)
{
}

const TRV_CopyOperation* TRV_CopyLogManager::Operation(TRV_CopyManager* engine)
{
    return engine->GetCopyOperation();
}

uint32_t TRV_CopyLogManager::Files(TRV_CopyManager* engine)
{
    return engine->GetCopyFiles();
}

uint64_t TRV_CopyLogManager::Space(TRV_CopyManager* engine)
{
    return engine->GetCopySpace();
}
