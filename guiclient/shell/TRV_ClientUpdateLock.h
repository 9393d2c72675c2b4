// Raises the main window's busy counter for its scope: while any lock lives
// the 500 ms tick keeps polling, but rebuilds no command rows, rereads no
// configuration copy and makes no new connection object (a lost one is
// made again in place).
#pragma once

#include "core/TRV_Object.h"

class TRV_ClientGui;

class TRV_ClientUpdateLock : public TRV_Object {
public:
    explicit TRV_ClientUpdateLock(TRV_ClientGui* window);
    ~TRV_ClientUpdateLock() override;
    TRV_ClientUpdateLock(const TRV_ClientUpdateLock&) = delete;
    TRV_ClientUpdateLock& operator=(const TRV_ClientUpdateLock&) = delete;

private:
    TRV_ClientGui* m_Window;
};
