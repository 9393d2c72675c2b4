/*
 * Base of the web tasks: it stores the pointers and type it is given, and its default methods
 * offer no buttons.
 */
#include "web/TRV_WebTask.h"

TRV_WebTask::TRV_WebTask(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                         TRV_HarbrookCtrl* ctrl, uint32_t taskType)
    : m_Config(config), m_UserConfig(userConfig), m_Profile(profile), m_Ctrl(ctrl), m_TaskType(taskType)
{
    // A derived class that can fail to set itself up has to clear this mark again.
    SetObjectValid(1);
}

TRV_WebTask::~TRV_WebTask() = default;

uint32_t TRV_WebTask::GetButtonCount(tagTRV_HTTP_WEB_DATA*)
{
    return 0;
}

int TRV_WebTask::GetButton(tagTRV_HTTP_WEB_DATA*, uint32_t, std::string*, std::string*)
{
    return 0;
}
