/*
 * Counts the window's busy counter up when made and down when destroyed, so nested locks add up.
 */
#include "shell/TRV_ClientUpdateLock.h"

#include "shell/TRV_ClientGui.h"

TRV_ClientUpdateLock::TRV_ClientUpdateLock(TRV_ClientGui* window) : m_Window(window)
{
    ++m_Window->m_BusyCounter;
    SetObjectValid(1);
}

TRV_ClientUpdateLock::~TRV_ClientUpdateLock()
{
    if (m_Window->m_BusyCounter > 0)
        --m_Window->m_BusyCounter;
}
