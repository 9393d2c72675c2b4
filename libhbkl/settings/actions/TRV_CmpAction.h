// TRV_CmpAction: one action of a directory comparison - when the comparison
// finds at least a given number of changes, send a notification, save a
// report or run a command. The compare action list (TRV_CmpActionList) owns
// its actions; the compare action controller runs them after the
// comparison. One thread at a time; copied member by member.
//
// Stored form: the rows of its settings table in the .cpp file. Command
// XML, one element per action:
//   <action enable='1' trigger='1' type='EMAIL-HTML'>admin@example.org</action>
// A command line in the action value is kept as its own text; whoever runs
// it splits it into arguments (no shell).
#pragma once

#include <cstdint>

#include "configobj/TRV_SettingRange.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_ConfigObj;
class TRV_XmlElement;
class TRV_XmlExporter;

// Action types.
constexpr uint32_t TRV_CMP_ACTION_EMAIL_HTML = 0;
constexpr uint32_t TRV_CMP_ACTION_EMAIL_TEXT = 1;
constexpr uint32_t TRV_CMP_ACTION_USER_CMD = 2;
constexpr uint32_t TRV_CMP_ACTION_CUSTOM_CMD = 3;
constexpr uint32_t TRV_CMP_ACTION_REPORT_HTML = 4;
constexpr uint32_t TRV_CMP_ACTION_REPORT_TEXT = 5;
constexpr uint32_t TRV_CMP_ACTION_REPORT_CSV = 6;
constexpr uint32_t TRV_CMP_ACTION_REPORT_XML = 7;
constexpr uint32_t TRV_CMP_ACTION_REPORT_SQL = 8;
constexpr uint32_t TRV_CMP_ACTION_REPORT_PDF = 9;

class TRV_CmpAction : public TRV_Object {
public:
    // Id all bits set, enabled, at least one change, send an HTML
    // notification, empty value.
    TRV_CmpAction();
    TRV_CmpAction(const TRV_CmpAction& other) = default;
    TRV_CmpAction& operator=(const TRV_CmpAction& other) = default;
    ~TRV_CmpAction() override;

    // Empties the object, then writes the five keys. 0 for a null object or
    // when a key cannot be added.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads the keys present (the value cut to 4095 bytes). A type outside
    // the table fails with a report and leaves the action unchanged. 0 for
    // a null object.
    int Deserialize(const TRV_ConfigObj* object);
    // Reads an "ACTION" element: "TYPE" is required; absent "ENABLE" and
    // "TRIGGER" give 0 (disabled) and 1; the text is the action value. On a
    // failure (reported) the action is unchanged.
    int ImportXml(const TRV_XmlElement* element);
    // Writes the element at the level; 0 with a report for a type outside
    // the table (the element could not be read back).
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const;
    // The type's description with the action value, e.g. "Save HTML Report
    // To: /r.html" ("Save Report to SQL Database" carries no value). 0 with
    // "Invalid action type - %ld" for another type; 0 when the text was cut
    // to the buffer.
    int BuildDescription(char* buffer, uint32_t length) const;
    // 1: a compare action has nothing to check before a run.
    int Validate() const { return 1; }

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
