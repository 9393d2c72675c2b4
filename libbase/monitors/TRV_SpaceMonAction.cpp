#include "monitors/TRV_SpaceMonAction.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_SettingsTable.h"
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

}  // namespace

// The stored keys in the stored order; the run-time rows are stored only
// with the run-time data.
struct TRV_SpaceMonAction::Table {
    using Row = TRV_SettingRow<TRV_SpaceMonAction, TRV_RecordSettingExtra>;
    using M = TRV_SpaceMonAction;
    inline static const Row kRows[] = {
        Row::Num("ActionId", &M::m_ActionId, 0),
        Row::Num("CondType", &M::m_CondType, TRV_SPACEMON_COND_BELOW),
        Row::Num("CondValue", &M::m_CondValue, 10).Within(1, 1000),
        Row::Num("CondUnits", &M::m_CondUnits, TRV_SPACEMON_UNIT_PERCENT),
        Row::Num("RepStatus", &M::m_RepStatus, TRV_LEVEL_WARNING),
        Row::Str("RepStatusString", &M::m_RepStatusString, TRV_Settings::NoText),
        Row::Num("SendEmail", &M::m_SendEmail, 0, TRV_SETTING_SWITCH),
        Row::Num("EmailFormat", &M::m_EmailFormat, 0),
        Row::Str("EmailAddress", &M::m_EmailAddress, TRV_Settings::NoText),
        Row::Num("ExecuteCommand", &M::m_ExecuteCommand, 0, TRV_SETTING_SWITCH),
        Row::Num("CommandType", &M::m_CommandType, TRV_SPACEMON_CMD_ANALYZE),
        Row::Str("CommandName", &M::m_CommandName, TRV_Settings::NoText),
        Row::Num("RepeatAction", &M::m_RepeatAction, 0, TRV_SETTING_SWITCH),
        Row::Num("RepeatTimeValue", &M::m_RepeatTimeValue, 1).Within(1, 60),
        Row::Num("RepeatTimeUnits", &M::m_RepeatTimeUnits, TRV_SPACEMON_REPEAT_HOURS),
        Row::Num("Triggered", &M::m_Triggered, 0, TRV_SETTING_RUN_TIME_SWITCH),
        Row::Num("TriggerTime", &M::m_TriggerTime, 0, TRV_SETTING_RUN_TIME),
        Row::Num("TriggerCount", &M::m_TriggerCount, 0, TRV_SETTING_RUN_TIME),
        Row::Num("AnalyzeTaskId", &M::m_AnalyzeTaskId, 0, TRV_SETTING_RUN_TIME),
    };
};

TRV_SpaceMonAction::TRV_SpaceMonAction()
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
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
    return TRV_Settings::WriteIf(*this, Table::kRows, object, 0,
                                 TRV_Settings::RunTimeRows(runTimeData));
}

int TRV_SpaceMonAction::Deserialize(const TRV_ConfigObj* object, int runTimeData)
{
    if (!object)
        return 0;
    return TRV_Settings::ReadRecord(this, Table::kRows, object, {"TRV_SpaceMonAction::Deserialize"},
                                    TRV_Settings::RunTimeRows(runTimeData));
}

TRV_SettingRange TRV_SpaceMonAction::RangeOf(const char* key)
{
    return TRV_Settings::RangeOf(Table::kRows, key);
}
