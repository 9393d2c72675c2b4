// The common start of an engine as a task of the task manager: the engine
// built on the manager's three configurations, its Init step, then
// StartTask; the engine is destroyed when either fails. Used by the task
// manager's Do operations and by the task kinds' RunEngine.
#pragma once

#include <cstdint>
#include <new>

#include "tasks/TRV_TaskManager.h"
#include "tasks/TRV_TaskRef.h"

template <class Engine, class InitStep>
int TRV_StartEngineTask(TRV_TaskManager* manager, uint32_t type, InitStep init, const char* name, TRV_TaskRef* task,
                        uint32_t startMode, uint32_t commandGroupId, int direct, TRV_ActionCtrl* actionCtrl,
                        uint32_t replacedTaskId = TRV_NO_ID)
{
    if (task)
        task->Reset(nullptr);
    auto* engine = new (std::nothrow) Engine(manager->GetConfig(), manager->GetUserConfig(), manager->GetProfile());
    if (!engine)
        return 0;
    if (!engine->IsObjectValid() || !init(engine) ||
        !manager->StartTask(type, engine, name, startMode, commandGroupId, direct, actionCtrl, task,
                            replacedTaskId)) {
        engine->Destroy();
        return 0;
    }
    return 1;
}
