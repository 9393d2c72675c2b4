#include "monitors/TRV_SpaceMonAction.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_TextField.h"

namespace {

int CopyResult(const std::string& text, char* buffer, uint32_t capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    if (text.size() >= capacity) {
        buffer[0] = '\0';
        return 0;
    }
    memcpy(buffer, text.c_str(), text.size() + 1);
    return 1;
}

const char* UnitText(uint32_t units)
{
    switch (units) {
    case TRV_SPACEMON_UNIT_PERCENT:
        return "%";
    case TRV_SPACEMON_UNIT_GB:
        return " GB";
    case TRV_SPACEMON_UNIT_MB:
        return " MB";
    default:
        return nullptr;
    }
}

void ReadText(const TRV_ConfigObj* object, const char* key, TRV_SpaceMonAction* action,
              int (TRV_SpaceMonAction::*setter)(const char*))
{
    std::string text;
    if (object->GetField(key, &text))
        (action->*setter)(text.c_str());
}

void ReadFlag(const TRV_ConfigObj* object, const char* key, TRV_SpaceMonAction* action,
              void (TRV_SpaceMonAction::*setter)(int32_t))
{
    int32_t value = 0;
    if (object->GetField(key, &value))
        (action->*setter)(value);
}

}  // namespace

TRV_SpaceMonAction::TRV_SpaceMonAction()
{
    SetObjectValid(1);
}

TRV_SpaceMonAction::~TRV_SpaceMonAction() = default;

int TRV_SpaceMonAction::SetRepStatusString(const char* text)
{
    return TRV_SetTextField(m_RepStatusString, sizeof(m_RepStatusString), text,
                            "TRV_SpaceMonAction::SetRepStatusString");
}

int TRV_SpaceMonAction::SetEmailAddress(const char* address)
{
    return TRV_SetTextField(m_EmailAddress, sizeof(m_EmailAddress), address,
                            "TRV_SpaceMonAction::SetEmailAddress");
}

int TRV_SpaceMonAction::SetCommandName(const char* name)
{
    return TRV_SetTextField(m_CommandName, sizeof(m_CommandName), name, "TRV_SpaceMonAction::SetCommandName");
}

int TRV_SpaceMonAction::BuildTriggerDescription(char* buffer, uint32_t capacity) const
{
    const char* units = UnitText(m_CondUnits);
    if (!units || m_CondType > TRV_SPACEMON_COND_ABOVE) {
        CopyResult("", buffer, capacity);
        return 0;
    }
    char text[96];
    snprintf(text, sizeof(text), "Free Space %s %" PRIu32 "%s",
             m_CondType == TRV_SPACEMON_COND_BELOW ? "Below" : "Above", m_CondValue, units);
    return CopyResult(text, buffer, capacity);
}

int TRV_SpaceMonAction::BuildDescription(char* buffer, uint32_t capacity) const
{
    char condition[96];
    if (!BuildTriggerDescription(condition, sizeof(condition))) {
        CopyResult("", buffer, capacity);
        return 0;
    }
    std::string text = condition;
    text += m_RepStatus == TRV_LEVEL_ERROR ? ": Error" : ": Warning";
    if (m_SendEmail)
        text += std::string("; Send E-mail To ") + m_EmailAddress;
    if (m_ExecuteCommand) {
        text += "; Execute Command";
        if (m_CommandType == TRV_SPACEMON_CMD_ANALYZE)
            text += " (Disk Space Analysis)";
        else
            text += std::string(" ") + m_CommandName;
    }
    if (m_RepeatAction) {
        char repeat[64];
        snprintf(repeat, sizeof(repeat), "; Repeat Every %" PRIu32 " %s%s", m_RepeatTimeValue,
                 m_RepeatTimeUnits == TRV_SPACEMON_REPEAT_MINUTES ? "Minute" : "Hour",
                 m_RepeatTimeValue == 1 ? "" : "s");
        text += repeat;
    }
    return CopyResult(text, buffer, capacity);
}

int TRV_SpaceMonAction::Serialize(TRV_ConfigObj* object, int runTimeData) const
{
    if (!object)
        return 0;
    int ok = object->AddField("ActionId", m_ActionId, 0) && object->AddField("CondType", m_CondType, 0) &&
             object->AddField("CondValue", m_CondValue, 0) && object->AddField("CondUnits", m_CondUnits, 0) &&
             object->AddField("RepStatus", m_RepStatus, 0) &&
             object->AddField("RepStatusString", m_RepStatusString, 0) &&
             object->AddField("SendEmail", m_SendEmail, 0) && object->AddField("EmailFormat", m_EmailFormat, 0) &&
             object->AddField("EmailAddress", m_EmailAddress, 0) &&
             object->AddField("ExecuteCommand", m_ExecuteCommand, 0) &&
             object->AddField("CommandType", m_CommandType, 0) &&
             object->AddField("CommandName", m_CommandName, 0) &&
             object->AddField("RepeatAction", m_RepeatAction, 0) &&
             object->AddField("RepeatTimeValue", m_RepeatTimeValue, 0) &&
             object->AddField("RepeatTimeUnits", m_RepeatTimeUnits, 0);
    if (ok && runTimeData) {
        ok = object->AddField("Triggered", m_Triggered, 0) && object->AddField("TriggerTime", m_TriggerTime, 0) &&
             object->AddField("TriggerCount", m_TriggerCount, 0) &&
             object->AddField("AnalyzeTaskId", m_AnalyzeTaskId, 0);
    }
    return ok ? 1 : 0;
}

int TRV_SpaceMonAction::Deserialize(const TRV_ConfigObj* object, int runTimeData)
{
    if (!object)
        return 0;
    object->GetField("ActionId", &m_ActionId);
    object->GetField("CondType", &m_CondType);
    object->GetField("CondValue", &m_CondValue);
    object->GetField("CondUnits", &m_CondUnits);
    object->GetField("RepStatus", &m_RepStatus);
    ReadText(object, "RepStatusString", this, &TRV_SpaceMonAction::SetRepStatusString);
    ReadFlag(object, "SendEmail", this, &TRV_SpaceMonAction::SetSendEmail);
    object->GetField("EmailFormat", &m_EmailFormat);
    ReadText(object, "EmailAddress", this, &TRV_SpaceMonAction::SetEmailAddress);
    ReadFlag(object, "ExecuteCommand", this, &TRV_SpaceMonAction::SetExecuteCommand);
    object->GetField("CommandType", &m_CommandType);
    ReadText(object, "CommandName", this, &TRV_SpaceMonAction::SetCommandName);
    ReadFlag(object, "RepeatAction", this, &TRV_SpaceMonAction::SetRepeatAction);
    object->GetField("RepeatTimeValue", &m_RepeatTimeValue);
    object->GetField("RepeatTimeUnits", &m_RepeatTimeUnits);
    if (runTimeData) {
        ReadFlag(object, "Triggered", this, &TRV_SpaceMonAction::SetTriggered);
        object->GetField("TriggerTime", &m_TriggerTime);
        object->GetField("TriggerCount", &m_TriggerCount);
        object->GetField("AnalyzeTaskId", &m_AnalyzeTaskId);
    }
    return 1;
}
