// TRV_EventLock: holds an event that stands for a lock (an auto-reset event
// set once: Wait acquires, Set releases) while it lives. A null event holds
// nothing. Not copyable; the thread that made it releases it.
#pragma once

class TRV_Event;

class TRV_EventLock {
public:
    explicit TRV_EventLock(TRV_Event* event);
    ~TRV_EventLock();
    TRV_EventLock(const TRV_EventLock&) = delete;
    TRV_EventLock& operator=(const TRV_EventLock&) = delete;

private:
    TRV_Event* m_Event;
};
