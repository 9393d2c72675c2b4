// One action of a disk space monitor: a free-space condition and what
// happens while it holds (a severity, an e-mail, a command). Owned by its
// TRV_SpaceMon; the space-monitor controller updates the run-time fields
// from its own thread under the monitor list's lock. Copied field by field.
//
// CommandType 2 names a user command line that the controller runs as the
// service account: whoever lets a client create such an action must check
// that the client may run programs on the server.
#pragma once

#include <cstdint>

#include "configobj/TRV_SettingRange.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_ConfigObj;

// CondType
constexpr uint32_t TRV_SPACEMON_COND_BELOW = 0;  // free space drops below the value
constexpr uint32_t TRV_SPACEMON_COND_ABOVE = 1;  // free space rises above it
// CondUnits
constexpr uint32_t TRV_SPACEMON_UNIT_PERCENT = 0;
constexpr uint32_t TRV_SPACEMON_UNIT_GB = 1;
constexpr uint32_t TRV_SPACEMON_UNIT_MB = 2;
// CommandType
constexpr uint32_t TRV_SPACEMON_CMD_ANALYZE = 0;  // the monitor's disk space analysis command
constexpr uint32_t TRV_SPACEMON_CMD_SAVED = 1;    // a saved command of the system
constexpr uint32_t TRV_SPACEMON_CMD_USER = 2;     // a user command, script or batch file
// RepeatTimeUnits
constexpr uint32_t TRV_SPACEMON_REPEAT_HOURS = 0;
constexpr uint32_t TRV_SPACEMON_REPEAT_MINUTES = 1;

class TRV_SpaceMonAction : public TRV_Object {
public:
    TRV_SpaceMonAction();
    TRV_SpaceMonAction(const TRV_SpaceMonAction&) = default;
    TRV_SpaceMonAction& operator=(const TRV_SpaceMonAction&) = default;
    ~TRV_SpaceMonAction() override;

    uint32_t GetActionId() const { return m_ActionId; }
    void SetActionId(uint32_t id) { m_ActionId = id; }
    int32_t IsTriggered() const { return m_Triggered; }
    void SetTriggered(int32_t triggered) { m_Triggered = triggered ? 1 : 0; }
    uint64_t GetTriggerTime() const { return m_TriggerTime; }
    void SetTriggerTime(uint64_t time) { m_TriggerTime = time; }
    uint32_t GetTriggerCount() const { return m_TriggerCount; }
    void SetTriggerCount(uint32_t count) { m_TriggerCount = count; }
    void AddTrigger() { ++m_TriggerCount; }
    uint32_t GetCondType() const { return m_CondType; }
    void SetCondType(uint32_t type) { m_CondType = type; }
    uint32_t GetCondValue() const { return m_CondValue; }
    void SetCondValue(uint32_t value) { m_CondValue = value; }
    uint32_t GetCondUnits() const { return m_CondUnits; }
    void SetCondUnits(uint32_t units) { m_CondUnits = units; }
    uint32_t GetRepStatus() const { return m_RepStatus; }
    void SetRepStatus(uint32_t status) { m_RepStatus = status; }
    const char* GetRepStatusString() const { return m_RepStatusString; }
    int SetRepStatusString(const char* text);
    int32_t GetSendEmail() const { return m_SendEmail; }
    void SetSendEmail(int32_t send) { m_SendEmail = send ? 1 : 0; }
    uint32_t GetEmailFormat() const { return m_EmailFormat; }
    void SetEmailFormat(uint32_t format) { m_EmailFormat = format; }
    const char* GetEmailAddress() const { return m_EmailAddress; }
    int SetEmailAddress(const char* address);
    int32_t GetExecuteCommand() const { return m_ExecuteCommand; }
    void SetExecuteCommand(int32_t execute) { m_ExecuteCommand = execute ? 1 : 0; }
    uint32_t GetCommandType() const { return m_CommandType; }
    void SetCommandType(uint32_t type) { m_CommandType = type; }
    const char* GetCommandName() const { return m_CommandName; }
    int SetCommandName(const char* name);
    int32_t GetRepeatAction() const { return m_RepeatAction; }
    void SetRepeatAction(int32_t repeat) { m_RepeatAction = repeat ? 1 : 0; }
    uint32_t GetRepeatTimeValue() const { return m_RepeatTimeValue; }
    void SetRepeatTimeValue(uint32_t value) { m_RepeatTimeValue = value; }
    uint32_t GetRepeatTimeUnits() const { return m_RepeatTimeUnits; }
    void SetRepeatTimeUnits(uint32_t units) { m_RepeatTimeUnits = units; }
    uint32_t GetAnalyzeTaskId() const { return m_AnalyzeTaskId; }
    void SetAnalyzeTaskId(uint32_t id) { m_AnalyzeTaskId = id; }

    // The condition, e.g. "Free Space Below 10%", "Free Space Above 5 GB".
    int BuildTriggerDescription(char* buffer, uint32_t capacity) const;
    // The condition and what it does, e.g. "Free Space Below 10%: Warning;
    // Send E-mail To ops@example.com; Execute Command Cleanup; Repeat Every
    // 2 Hours".
    int BuildDescription(char* buffer, uint32_t capacity) const;

    // Settings keys "ActionId", "CondType", "CondValue", "CondUnits",
    // "RepStatus", "RepStatusString", "SendEmail", "EmailFormat",
    // "EmailAddress", "ExecuteCommand", "CommandType", "CommandName",
    // "RepeatAction", "RepeatTimeValue", "RepeatTimeUnits"; with run-time data
    // also "Triggered", "TriggerTime", "TriggerCount", "AnalyzeTaskId".
    // Deserialize leaves fields of missing keys.
    int Serialize(TRV_ConfigObj* object, int runTimeData) const;
    int Deserialize(const TRV_ConfigObj* object, int runTimeData);

    // The range of the values of a numeric setting (its key), as its row
    // gives it; the option pages bind their controls to it.
    static TRV_SettingRange RangeOf(const char* key);

private:
    // The stored keys and their defaults (TRV_SettingsTable.h), in the .cpp
    // file.
    struct Table;

    uint32_t m_ActionId = 0;
    int32_t m_Triggered = 0;
    uint64_t m_TriggerTime = 0;
    uint32_t m_TriggerCount = 0;
    uint32_t m_CondType = 0;
    uint32_t m_CondValue = 0;
    uint32_t m_CondUnits = 0;
    uint32_t m_RepStatus = 0;
    char m_RepStatusString[TRV_MAX_NAME] = {};
    int32_t m_SendEmail = 0;
    uint32_t m_EmailFormat = 0;
    char m_EmailAddress[TRV_MAX_NAME] = {};
    int32_t m_ExecuteCommand = 0;
    uint32_t m_CommandType = 0;
    char m_CommandName[TRV_MAX_NAME] = {};
    int32_t m_RepeatAction = 0;
    uint32_t m_RepeatTimeValue = 0;
    uint32_t m_RepeatTimeUnits = 0;
    uint32_t m_AnalyzeTaskId = 0;
};
