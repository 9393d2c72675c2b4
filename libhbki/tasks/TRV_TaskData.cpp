#include "tasks/TRV_TaskData.h"

#include "core/TRV_Types.h"

TRV_TaskData::TRV_TaskData()
{
    m_Ready = new TRV_Event(0, 0);
    Reset();
    SetObjectValid(m_Ready->IsObjectValid());
}

TRV_TaskData::~TRV_TaskData()
{
    delete m_Ready;
}

int TRV_TaskData::Reset()
{
    m_Status.store(TRV_STATUS_IDLE);
    m_Mode = 0;
    m_Start = 0;
    m_Count = 0;
    m_TaskId = 0;
    m_StartMode = 0;
    m_Input = nullptr;
    m_Output = nullptr;
    if (m_Ready)
        m_Ready->Reset();
    return 1;
}

uint32_t TRV_TaskData::Wait(uint32_t milliseconds)
{
    return m_Ready ? m_Ready->Wait(milliseconds) : 0;
}
