#include "threads/TRV_Mutex.h"

#include "core/TRV_Reporter.h"

TRV_Mutex::TRV_Mutex() : m_Mutex(TRV_CreateMutex())
{
    if (m_Mutex)
        SetObjectValid(1);
    else
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_VirtualMutex");
}

TRV_Mutex::~TRV_Mutex()
{
    if (m_Mutex)
        m_Mutex->Destroy();
}

uint32_t TRV_Mutex::Lock(uint32_t milliseconds)
{
    return m_Mutex ? m_Mutex->Lock(milliseconds) : 0;
}

int TRV_Mutex::Unlock()
{
    return m_Mutex ? m_Mutex->Unlock() : 0;
}
