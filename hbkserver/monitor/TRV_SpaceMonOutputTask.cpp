/*
 * Marks the task valid; its monitor copy dies with it.
 */
#include "monitor/TRV_SpaceMonOutputTask.h"

TRV_SpaceMonOutputTask::TRV_SpaceMonOutputTask()
{
    SetObjectValid(1);
}

TRV_SpaceMonOutputTask::~TRV_SpaceMonOutputTask() = default;
