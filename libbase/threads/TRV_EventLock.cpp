#include "threads/TRV_EventLock.h"

#include "threads/TRV_Event.h"

TRV_EventLock::TRV_EventLock(TRV_Event* event) : m_Event(event)
{
    if (m_Event)
        m_Event->Wait(TRV_INFINITE);
}

TRV_EventLock::~TRV_EventLock()
{
    if (m_Event)
        m_Event->Set();
}
