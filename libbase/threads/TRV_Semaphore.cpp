#include "threads/TRV_Semaphore.h"

#include "core/TRV_Reporter.h"

TRV_Semaphore::TRV_Semaphore(uint32_t initialCount, uint32_t maximumCount)
    : m_Semaphore(TRV_CreateSemaphore(initialCount, maximumCount))
{
    if (m_Semaphore)
        SetObjectValid(1);
    else
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_VirtualSemaphore");
}

TRV_Semaphore::~TRV_Semaphore()
{
    if (m_Semaphore)
        m_Semaphore->Destroy();
}

uint32_t TRV_Semaphore::Wait(uint32_t milliseconds)
{
    return m_Semaphore ? m_Semaphore->Wait(milliseconds) : 0;
}

int TRV_Semaphore::Release()
{
    return m_Semaphore ? m_Semaphore->Release() : 0;
}

uint32_t TRV_Semaphore::GetCount()
{
    return m_Semaphore ? m_Semaphore->GetCount() : 0;
}

int TRV_Semaphore::ReleaseMany(uint32_t count)
{
    return m_Semaphore ? m_Semaphore->ReleaseMany(count) : 0;
}

uint32_t TRV_Semaphore::TakeAvailable(uint32_t maximum)
{
    return m_Semaphore ? m_Semaphore->TakeAvailable(maximum) : 0;
}

uint32_t TRV_Semaphore::TakeAtLeast(uint32_t wanted, uint32_t maximum, uint32_t milliseconds)
{
    return m_Semaphore ? m_Semaphore->TakeAtLeast(wanted, maximum, milliseconds) : 0;
}
