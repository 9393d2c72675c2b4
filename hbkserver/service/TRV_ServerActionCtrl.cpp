/*
 * Ties the task action controller to a server controller, and marks itself invalid without one.
 */
#include "service/TRV_ServerActionCtrl.h"

TRV_ServerActionCtrl::TRV_ServerActionCtrl(TRV_HarbrookCtrl* controller) : m_Controller(controller)
{
    SetObjectValid(controller ? 1 : 0);
}

TRV_ServerActionCtrl::~TRV_ServerActionCtrl() = default;
