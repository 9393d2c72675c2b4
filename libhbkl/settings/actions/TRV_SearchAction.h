// TRV_SearchAction: one result action of a file search - when the number of
// results (or their size) is above, below or equal to a trigger value, send
// a notification, save a report or run a command. The search action list
// (TRV_SearchActionList) owns its actions; the task manager runs them after
// the search. One thread at a time; copied member by member.
//
// Stored form: the rows of its settings table in the .cpp file. Command
// XML, one element per action:
//   <action enable='1' operator='0' trigger='100' tmode='0' type='EMAIL-HTML'>admin@example.org</action>
// A command line in the action value is kept as its own text; whoever runs
// it splits it into arguments (no shell).
#pragma once

#include <cstdint>
#include <string>

#include "configobj/TRV_SettingRange.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_ConfigObj;
class TRV_XmlElement;
class TRV_XmlExporter;

// Operators: the action fires when the count is more than, less than or
// exactly the trigger.
constexpr uint32_t TRV_SEARCH_ACTION_MORE = 0;
constexpr uint32_t TRV_SEARCH_ACTION_LESS = 1;
constexpr uint32_t TRV_SEARCH_ACTION_EXACTLY = 2;

// Trigger modes: what the trigger counts.
constexpr uint32_t TRV_SEARCH_TRIGGER_RESULTS = 0;
constexpr uint32_t TRV_SEARCH_TRIGGER_BYTES = 1;
constexpr uint32_t TRV_SEARCH_TRIGGER_KBYTES = 2;
constexpr uint32_t TRV_SEARCH_TRIGGER_MBYTES = 3;
constexpr uint32_t TRV_SEARCH_TRIGGER_GBYTES = 4;

// Action types.
constexpr uint32_t TRV_SEARCH_ACTION_EMAIL_HTML = 0;
constexpr uint32_t TRV_SEARCH_ACTION_EMAIL_TEXT = 1;
constexpr uint32_t TRV_SEARCH_ACTION_REPORT_HTML = 2;
constexpr uint32_t TRV_SEARCH_ACTION_REPORT_TEXT = 3;
constexpr uint32_t TRV_SEARCH_ACTION_REPORT_CSV = 4;
constexpr uint32_t TRV_SEARCH_ACTION_REPORT_XML = 5;
constexpr uint32_t TRV_SEARCH_ACTION_REPORT_QRP = 6;
constexpr uint32_t TRV_SEARCH_ACTION_REPORT_SQL = 7;
constexpr uint32_t TRV_SEARCH_ACTION_CUSTOM_COMMAND = 8;
constexpr uint32_t TRV_SEARCH_ACTION_USER_COMMAND = 9;
constexpr uint32_t TRV_SEARCH_ACTION_REPORT_PDF = 10;
constexpr uint32_t TRV_SEARCH_ACTION_REPORT_XLS = 11;

class TRV_SearchAction : public TRV_Object {
public:
    // Id all bits set, enabled, more than 100 results, send an HTML
    // notification, empty value.
    TRV_SearchAction();
    TRV_SearchAction(const TRV_SearchAction& other) = default;
    TRV_SearchAction& operator=(const TRV_SearchAction& other) = default;
    ~TRV_SearchAction() override;

    // Empties the object, then writes the seven keys. 0 for a null object
    // or when a key cannot be added.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads the keys present (the value cut to 4095 bytes). An operator,
    // trigger mode or type outside the tables fails with a report and leaves
    // the action unchanged. 0 for a null object.
    int Deserialize(const TRV_ConfigObj* object);
    // Reads an "ACTION" element: "TYPE" is required; absent "ENABLE",
    // "OPERATOR", "TRIGGER" and "TMODE" give 0 (disabled), 0, 100 and 0;
    // the text is the action value. On a failure (reported) the action is
    // unchanged.
    int ImportXml(const TRV_XmlElement* element);
    // Writes the element at the level; 0 with a report when a value is
    // outside the tables (the element could not be read back).
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const;
    // E.g. "If More Than 100 Results, Send HTML Notification To: a@b". 0
    // with a report for a value outside the tables; 0 when the text was cut
    // to the buffer.
    int BuildDescription(char* buffer, uint32_t length) const;
    // "Harbrook Search Notification: <name> - There are More Than 100
    // Results" (or Less Than, Exactly, Zero). 0 with a report for a value
    // outside the tables or when the subject would hold a line break (a mail
    // header cannot); 0 when it was cut to the buffer.
    int BuildEmailSubject(const char* name, char* buffer, uint32_t length) const;
    // 1: a search action has nothing to check before a run.
    int Validate() const { return 1; }

    // The keyword of the type; "INV" for a value outside the table.
    const char* GetActionTypeName() const { return GetActionTypeName(m_ActionType); }
    static const char* GetActionTypeName(uint32_t actionType);

    uint32_t GetActionId() const { return m_ActionId; }
    void SetActionId(uint32_t actionId) { m_ActionId = actionId; }
    uint32_t GetActionOperator() const { return m_ActionOperator; }
    void SetActionOperator(uint32_t actionOperator) { m_ActionOperator = actionOperator; }
    uint32_t GetActionTrigger() const { return m_ActionTrigger; }
    void SetActionTrigger(uint32_t actionTrigger) { m_ActionTrigger = actionTrigger; }
    uint32_t GetTriggerMode() const { return m_TriggerMode; }
    void SetTriggerMode(uint32_t triggerMode) { m_TriggerMode = triggerMode; }
    uint32_t GetActionType() const { return m_ActionType; }
    void SetActionType(uint32_t actionType) { m_ActionType = actionType; }
    const char* GetActionValue() const { return m_ActionValue; }
    // Copies at most 4095 bytes (null: the empty text); 0 when cut.
    int SetActionValue(const char* actionValue);
    int32_t GetEnable() const { return m_Enable; }
    void SetEnable(int32_t enable) { m_Enable = enable; }

    // The range of the values of a numeric setting (its key), as its row
    // gives it; the option pages bind their controls to it.
    static TRV_SettingRange RangeOf(const char* key);

private:
    // The settings table (TRV_SettingsTable.h), in the .cpp file.
    struct Table;

    // The range checks of a read; reported with the caller's name.
    int CheckValues(const char* caller) const;
    // "More Than 100 Results", "Zero Results" ...; 0 with a report naming
    // the caller for an operator or trigger mode outside the tables.
    int BuildCondition(const char* caller, std::string* text) const;

    uint32_t m_ActionId;
    uint32_t m_ActionOperator;
    uint32_t m_ActionTrigger;
    uint32_t m_TriggerMode;
    uint32_t m_ActionType;
    char m_ActionValue[TRV_MAX_PATH];
    int32_t m_Enable;
};
