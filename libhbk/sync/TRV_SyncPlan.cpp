/*
 * Starts one manager in preview mode to make the plan, then a second one that receives the plan
 * through a temporary file and runs it. Both steps work on the same operation and each overwrites
 * its process mode, so the planner must have finished its scan before StartReviewed is called.
 */
#include "sync/TRV_SyncPlan.h"

#include <cinttypes>

#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "settings/TRV_SyncOperation.h"
#include "sync/TRV_SyncManager.h"

std::unique_ptr<TRV_SyncManager> TRV_SyncPlan::StartPreview(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                                            TRV_ConfigObj* profile, TRV_SyncOperation* operation,
                                                            const char* name, TRV_ActionCtrl* actionCtrl)
{
    operation->SetProcessMode(TRV_SYNC_PROCESS_PREVIEW);
    auto planner = std::make_unique<TRV_SyncManager>(config, userConfig, profile);
    planner->SetActionCtrl(actionCtrl);
    // A manager that fails here is destroyed on return, so the caller gets a started one or null.
    if (!planner->Init(operation, name, 1) || !planner->StartProcess())
        return nullptr;
    return planner;
}

std::unique_ptr<TRV_SyncManager> TRV_SyncPlan::StartReviewed(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                                             TRV_ConfigObj* profile, TRV_SyncManager* planner,
                                                             TRV_SyncOperation* operation, const char* name,
                                                             TRV_ActionCtrl* actionCtrl)
{
    char dir[TRV_MAX_PATH];
    uint32_t error = 0;
    if (!TRV_MakeTempDir("harbrook_sync_", dir, sizeof(dir), &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "Cannot create a temporary directory for the synchronization plan (error %" PRIu32 ").", error);
        return nullptr;
    }
    char plan[TRV_MAX_PATH];
    TRV_PathJoin(dir, "plan.qrp", plan, sizeof(plan));
    // Copied out before SaveState, so the list does not depend on what the planner still holds
    // afterwards.
    const std::vector<TRV_SyncManager::PlannedSeen> seen = planner->GetPlannedSeen();
    const int stored = planner->SaveState(plan);
    operation->SetProcessMode(TRV_SYNC_PROCESS_REVIEWED);
    auto manager = std::make_unique<TRV_SyncManager>(config, userConfig, profile);
    manager->SetActionCtrl(actionCtrl);
    const int loaded = stored && manager->Init(operation, name, 1) && manager->LoadState(plan);
    // Taken over only after a successful load and before StartProcess, so the run begins with this
    // state in place.
    if (loaded) {
        manager->TakePlannedState(planner);
        manager->TakePlannedSeen(seen);
    }
    // Removed whether or not the load worked, and before the run starts.
    TRV_DeleteFile(plan);
    TRV_RemoveDirectory(dir);
    if (!loaded || !manager->StartProcess())
        return nullptr;
    return manager;
}
