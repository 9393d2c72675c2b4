#include "threads/TRV_Event.h"

#include "core/TRV_Reporter.h"

TRV_Event::TRV_Event(int manualReset, int initiallySet)
    : m_Event(TRV_CreateEvent(manualReset, initiallySet))
{
    if (m_Event)
        SetObjectValid(1);
    else
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_VirtualEvent");
}

TRV_Event::~TRV_Event()
{
    if (m_Event)
        m_Event->Destroy();
}

uint32_t TRV_Event::Wait(uint32_t milliseconds)
{
    return m_Event ? m_Event->Wait(milliseconds) : 0;
}

int TRV_Event::Set()
{
    return m_Event ? m_Event->Set() : 0;
}

int TRV_Event::Pulse()
{
    return m_Event ? m_Event->Pulse() : 0;
}

int TRV_Event::Reset()
{
    return m_Event ? m_Event->Reset() : 0;
}
