// TRV_FimAction: one action of an integrity monitor, run after a
// verification that found at least its trigger count of changed files: a
// notification, a system log entry, a command, or a saved report. The
// integrity action list (TRV_FimActionList) owns its actions. One thread at
// a time; copied member by member.
//
// Stored form: the rows of its settings table in the .cpp file. Command
// XML, one element per action:
//   <action enable='1' trigger='5' type='EMAIL-HTML'>admin@example.org</action>
// where the text is the action value.
#pragma once

#include <cstdint>

#include "configobj/TRV_SettingRange.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_ConfigObj;
class TRV_XmlElement;
class TRV_XmlExporter;

// Action types.
constexpr uint32_t TRV_FIM_ACTION_EMAIL_HTML = 0;
constexpr uint32_t TRV_FIM_ACTION_EMAIL_TEXT = 1;
constexpr uint32_t TRV_FIM_ACTION_EVENT_LOG_ERROR = 2;
constexpr uint32_t TRV_FIM_ACTION_EVENT_LOG_WARNING = 3;
constexpr uint32_t TRV_FIM_ACTION_EVENT_LOG_MESSAGE = 4;
constexpr uint32_t TRV_FIM_ACTION_USER_CMD = 5;
constexpr uint32_t TRV_FIM_ACTION_CUSTOM_CMD = 6;
constexpr uint32_t TRV_FIM_ACTION_REPORT_HTML = 7;
constexpr uint32_t TRV_FIM_ACTION_REPORT_TEXT = 8;
constexpr uint32_t TRV_FIM_ACTION_REPORT_CSV = 9;
constexpr uint32_t TRV_FIM_ACTION_REPORT_XML = 10;
constexpr uint32_t TRV_FIM_ACTION_REPORT_SQL = 11;  // the value is not used
constexpr uint32_t TRV_FIM_ACTION_REPORT_PDF = 12;

class TRV_FimAction : public TRV_Object {
public:
    // Id all bits set, trigger 1, an HTML notification, empty value,
    // enabled.
    TRV_FimAction();
    TRV_FimAction(const TRV_FimAction& other) = default;
    TRV_FimAction& operator=(const TRV_FimAction& other) = default;
    ~TRV_FimAction() override;

    // Clears the object, then writes the five keys. 0 for a null object or
    // when a key cannot be added.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads the keys present (the value cut to 4095 bytes). A type outside
    // the table fails with a report and leaves the action unchanged. 0 for a
    // null object.
    int Deserialize(const TRV_ConfigObj* object);
    // Reads an "ACTION" element: "ENABLE" (default no), "TRIGGER" (default
    // 1), "TYPE" (a keyword, required) and the value as text. On any failure
    // (reported) the action is unchanged.
    int ImportXml(const TRV_XmlElement* element);
    // Writes the element at the level; 0 with a report for a type outside
    // the table (it could not be read back).
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const;
    // The description text of the type with the value, e.g. "Send HTML
    // Notification To: admin@example.org". 0 with "Invalid action type - %ld"
    // for another type; 0 when the text was cut to the buffer.
    int BuildDescription(char* buffer, uint32_t length) const;
    // 1 when the type is one of the table; otherwise 0, reported with the
    // caller's name ("TRV_FimAction::Validate" when null).
    int Validate(const char* caller = nullptr) const;

    // The keyword of the type; "INV" for a value outside the table.
    const char* GetActionTypeName() const { return GetActionTypeName(m_ActionType); }
    static const char* GetActionTypeName(uint32_t actionType);

    // The range of the values of a numeric setting (its key), as its row
    // gives it; the action dialog binds its trigger count to it.
    static TRV_SettingRange RangeOf(const char* key);

    uint32_t GetActionId() const { return m_ActionId; }
    void SetActionId(uint32_t actionId) { m_ActionId = actionId; }
    uint32_t GetActionTrigger() const { return m_ActionTrigger; }
    void SetActionTrigger(uint32_t actionTrigger) { m_ActionTrigger = actionTrigger; }
    uint32_t GetActionType() const { return m_ActionType; }
    void SetActionType(uint32_t actionType) { m_ActionType = actionType; }
    const char* GetActionValue() const { return m_ActionValue; }
    // Copies at most 4095 bytes (null: the empty text); 0 when cut.
    int SetActionValue(const char* actionValue);
    int32_t GetEnable() const { return m_Enable; }
    void SetEnable(int32_t enable) { m_Enable = enable; }

private:
    // The settings table (TRV_SettingsTable.h), in the .cpp file.
    struct Table;

    uint32_t m_ActionId;
    uint32_t m_ActionTrigger;
    uint32_t m_ActionType;
    char m_ActionValue[TRV_MAX_PATH];
    int32_t m_Enable;
};
