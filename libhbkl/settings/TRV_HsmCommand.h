// TRV_HsmCommand: one rule of a "File Organizing" command - a name unique
// within its command, its own file-matching rules and process options, and
// one action for the files that match (copy to, move to, delete, execute,
// move and link, compress, compressed copy, compressed move) with the
// action's value (a destination directory or a command line). The file
// organizing settings (TRV_HsmOperation) own their rules in order; the
// engine reads its own copy. One thread at a time.
//
// An EXECUTE value is kept as the configured command line: how it is split
// into arguments and run for each file, the file's path being one argument
// of its own, is the engine's.
//
// Stored form: the rows of its settings table in the .cpp file (a child
// "ProcessOptions" and a child "Rules" among them). Command XML (written
// one level below the command element):
//
//   <action name='Old logs'>
//     <rules logic='AND'>...</rules>
//     <do mode='MOVE-TO'>/archive/logs</do>     (DELETE, COMPRESS: <do>DELETE</do>)
//     <process>...</process>
//   </action>
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "options/TRV_ProcessOptions.h"
#include "rules/TRV_SearchRuleList.h"

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_XmlElement;
class TRV_XmlExporter;

// Action types (keywords: TRV_GetHsmActionName).
constexpr uint32_t TRV_HSM_ACTION_COPY_TO = 0;
constexpr uint32_t TRV_HSM_ACTION_MOVE_TO = 1;
constexpr uint32_t TRV_HSM_ACTION_DELETE = 2;
constexpr uint32_t TRV_HSM_ACTION_EXECUTE = 3;
constexpr uint32_t TRV_HSM_ACTION_MOVE_AND_LINK = 4;
constexpr uint32_t TRV_HSM_ACTION_COMPRESS = 5;
constexpr uint32_t TRV_HSM_ACTION_COMPRESSED_COPY = 6;
constexpr uint32_t TRV_HSM_ACTION_COMPRESSED_MOVE = 7;

// The process options a rule writes to the command XML: every member but
// stream count, scan threads, scan mode, the delays, the retry count and
// the pending-task limit (those are the whole run's).
constexpr uint32_t TRV_HSM_PROCESS_XML_FIELDS = 0xFFFFFE81;

class TRV_HsmCommand : public TRV_Object {
public:
    // No id (all bits set), no name, no rules, the platform's process
    // options, COPY-TO with no value. The user configuration (may be null)
    // is not owned; it builds the rule factories.
    explicit TRV_HsmCommand(TRV_HbkConfigUser* userConfig);
    // Copies every member, the id included; the copy owns its own rules.
    TRV_HsmCommand(const TRV_HsmCommand& other);
    TRV_HsmCommand& operator=(const TRV_HsmCommand& other);
    ~TRV_HsmCommand() override;

    // Prepares the rules for matching (the rule list's Init with no search
    // operation). 1 when that succeeds.
    int Init(TRV_HbkConfig* config, TRV_ConfigObj* profile);
    // Before a run: for the actions with a destination directory (COPY-TO,
    // MOVE-TO, MOVE-AND-LINK, COMPRESSED-COPY, COMPRESSED-MOVE) the
    // directory must exist or be made. A disk root that does not exist
    // (or an empty value) gives "%s - action directory does not exist", a
    // directory that cannot be made "Cannot create organizing action
    // directory - %s"; 0 then. The value itself is not rewritten.
    int Validate() const;
    // 1 for the action types that take files away from their place
    // (MOVE-TO, DELETE, MOVE-AND-LINK, COMPRESSED-MOVE).
    int ChangesSource() const;

    // Empties the object and writes "Name", "ActionType", "ActionValue"
    // and the children "ProcessOptions" and "Rules". 0 for a null object or
    // when a part cannot be written.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads the keys present and the children "ProcessOptions" and
    // "Rules" when present. An action type outside the table, or a part
    // that cannot be read, fails with a report and leaves the rule
    // unchanged. 0 for a null object.
    int Deserialize(TRV_ConfigObj* object);
    // Reads an "ACTION" element: the "NAME" property and the "RULES" and
    // "DO" children are required; "DO" holds the keyword in its "MODE"
    // property and the value as its text, or, without a known "MODE", the
    // keyword as its text and no value; an optional "PROCESS" child gives
    // the process options. On a failure (reported) the rule is unchanged.
    int ImportXml(const TRV_XmlElement* element);
    // Writes an empty line and the "action" element at the level. 0 when a
    // line cannot be added.
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const;
    // Makes this a copy of the other (its id excepted) through a
    // configuration object "HsmCommand".
    int SetContent(const TRV_HsmCommand* other);

    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }
    uint32_t GetCommandId() const { return m_CommandId; }
    void SetCommandId(uint32_t commandId) { m_CommandId = commandId; }
    const char* GetName() const { return m_Name; }
    // Copies at most 259 bytes (null: the empty text); 0 when cut.
    int SetName(const char* name);
    uint32_t GetActionType() const { return m_ActionType; }
    void SetActionType(uint32_t actionType) { m_ActionType = actionType; }
    const char* GetActionValue() const { return m_ActionValue; }
    // Copies at most 4095 bytes (null: the empty text); 0 when cut.
    int SetActionValue(const char* actionValue);
    TRV_SearchRuleList* GetSearchRules() { return &m_Rules; }
    const TRV_SearchRuleList* GetSearchRules() const { return &m_Rules; }
    TRV_ProcessOptions* GetProcessOptions() { return &m_ProcessOptions; }
    const TRV_ProcessOptions* GetProcessOptions() const { return &m_ProcessOptions; }

private:
    // The settings table (TRV_SettingsTable.h), in the .cpp file.
    struct Table;

    int Read(TRV_ConfigObj* object);
    int ReadXml(const TRV_XmlElement* element);

    TRV_HbkConfigUser* m_UserConfig;
    uint32_t m_CommandId;
    char m_Name[TRV_MAX_NAME];
    TRV_SearchRuleList m_Rules;
    TRV_ProcessOptions m_ProcessOptions;
    uint32_t m_ActionType;
    char m_ActionValue[TRV_MAX_PATH];
};
