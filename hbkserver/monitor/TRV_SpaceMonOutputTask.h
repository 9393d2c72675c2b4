// TRV_SpaceMonOutputTask: one fired action of a disk space monitor on its
// way from the space monitor controller to an output worker: the action's
// id and a copy of the monitor with its actions, taken when the action
// fired (so the worker never needs the monitor list's lock). The worker
// that takes it hands it back to the controller, which deletes it.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "monitors/TRV_SpaceMon.h"

class TRV_SpaceMonOutputTask : public TRV_Object {
public:
    TRV_SpaceMonOutputTask();
    ~TRV_SpaceMonOutputTask() override;
    TRV_SpaceMonOutputTask(const TRV_SpaceMonOutputTask&) = delete;
    TRV_SpaceMonOutputTask& operator=(const TRV_SpaceMonOutputTask&) = delete;

    uint32_t GetActionId() const { return m_ActionId; }
    void SetActionId(uint32_t id) { m_ActionId = id; }
    TRV_SpaceMon* GetMonitor() { return &m_Monitor; }
    // Copies the monitor and its actions; 0 when the copy cannot be made.
    int SetMonitor(const TRV_SpaceMon* monitor) { return monitor && m_Monitor.SetContent(monitor); }

private:
    uint32_t m_ActionId = TRV_NO_ID;
    TRV_SpaceMon m_Monitor;
};
