// TRV_DupAction: one duplicate action of a duplicate files search - which
// file of a duplicate set is the original (the oldest, the newest, or the
// one in a given directory), which sets the action applies to (its select
// rules) and what is done with the other files (shortcut, hard link,
// delete, move, compress). The duplicate action list (TRV_DupActionList)
// owns its actions; the duplicates engine applies to each set the first
// action that matches it. One thread at a time, except that Init'ed select
// rules may be matched by many threads.
//
// Stored form: the rows of its settings table in the .cpp file, with a
// child "SelectRules" (the select rules' own form). Command XML, one
// element per action:
//   <action>
//
//     <rules logic='AND'>...</rules>          (when there are select rules)
//     <original mode='MTIME'>OLDEST</original>  (or mode='DIR' and the directory)
//     <do mode='MOVE-TO'>/srv/dups</do>        (or <do>DELETE</do> without a value)
//   </action>
// The select mode has no XML form: imported actions require all files of a
// set to match.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "rules/TRV_SearchRuleList.h"

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_XmlElement;
class TRV_XmlExporter;

// Original modes: the oldest file by modification time, the newest, the
// one located in the original location.
constexpr uint32_t TRV_DUP_ORIGINAL_OLDEST = 0;
constexpr uint32_t TRV_DUP_ORIGINAL_NEWEST = 1;
constexpr uint32_t TRV_DUP_ORIGINAL_LOCATION = 2;

// Select modes: all files of a set must match the select rules, or any.
constexpr uint32_t TRV_DUP_SELECT_ALL = 0;
constexpr uint32_t TRV_DUP_SELECT_ANY = 1;

// Action types.
constexpr uint32_t TRV_DUP_ACTION_SHORTCUT = 1;
constexpr uint32_t TRV_DUP_ACTION_DELETE = 2;
constexpr uint32_t TRV_DUP_ACTION_MOVE_TO = 3;
constexpr uint32_t TRV_DUP_ACTION_GZIP = 4;
constexpr uint32_t TRV_DUP_ACTION_GZIP_MOVE = 5;
constexpr uint32_t TRV_DUP_ACTION_HARD_LINK = 6;

class TRV_DupAction : public TRV_Object {
public:
    // Id 0, the oldest file is the original, no select rules (every set),
    // all files must match, replace duplicates with shortcuts, empty texts.
    // The user configuration (may be null) builds the rule factories.
    explicit TRV_DupAction(TRV_HbkConfigUser* userConfig);
    // Copies through SetContent (the select rules are the copy's own).
    TRV_DupAction(const TRV_DupAction& other);
    TRV_DupAction& operator=(const TRV_DupAction& other);
    ~TRV_DupAction() override;

    // Writes the six keys and a child "SelectRules". 0 for a null object or
    // when a part cannot be written.
    virtual int Serialize(TRV_ConfigObj* object) const;
    // Reads the keys present (texts cut to 4095 bytes) and the select rules
    // from a child "SelectRules" (none without it). A mode or type outside
    // the tables, or rules that cannot be read, fail with a report and
    // leave the action unchanged. 0 for a null object.
    virtual int Deserialize(TRV_ConfigObj* object);
    // Empties the select rules. 1.
    int ClearAll();
    // Makes this a copy of the other through a configuration object
    // "Command".
    int SetContent(const TRV_DupAction* other);
    // A new action for the same user configuration equal to this one; null
    // (reported) when it cannot be made.
    TRV_DupAction* Clone() const;

    // Checks the action before a run: the original location of mode 2 must
    // be set; the move types (MOVE-TO and GZIP-MOVE) need a destination,
    // which is created when missing (a missing disk root is refused). 0 with
    // a report otherwise.
    int Validate() const;
    // Validates, then prepares the select rules for matching (no search
    // operation). 0 at the first failure.
    int Init(TRV_HbkConfig* config, TRV_ConfigObj* profile);
    // E.g. "Original is the newest file, match any file, replace duplicate
    // files with hard links". 1; 0 when the text was cut to the buffer.
    int BuildDescription(char* buffer, uint32_t length) const;
    // Reads an "ACTION" element: "ORIGINAL" (with "MODE" and a text) and
    // "DO" are required, "RULES" optional. On a failure (reported) the
    // action is unchanged.
    int ImportXml(const TRV_XmlElement* element);
    // Writes the element at the level. 0 with a report when the original
    // mode or the action type has no keyword (the element could not be read
    // back).
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const;

    // Keywords: "SHORTCUT" ... ("INV" otherwise); "MTIME" for modes 0 and
    // 1, "DIR" for 2 ("INV" otherwise); "OLDEST", "NEWEST" or the original
    // location ("INV" otherwise).
    const char* GetActionTypeName() const { return GetActionTypeName(m_ActionType); }
    static const char* GetActionTypeName(uint32_t actionType);
    const char* GetOriginalModeName() const;
    const char* GetOriginalModeValue() const;

    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }
    uint32_t GetActionId() const { return m_ActionId; }
    void SetActionId(uint32_t actionId) { m_ActionId = actionId; }
    uint32_t GetOriginalMode() const { return m_OriginalMode; }
    void SetOriginalMode(uint32_t originalMode) { m_OriginalMode = originalMode; }
    const char* GetOriginalLocation() const { return m_OriginalLocation; }
    // Text setters copy at most 4095 bytes (null: the empty text); 0 when cut.
    int SetOriginalLocation(const char* originalLocation);
    TRV_SearchRuleList* GetSelectRules() { return &m_SelectRules; }
    const TRV_SearchRuleList* GetSelectRules() const { return &m_SelectRules; }
    uint32_t GetSelectMode() const { return m_SelectMode; }
    void SetSelectMode(uint32_t selectMode) { m_SelectMode = selectMode; }
    uint32_t GetActionType() const { return m_ActionType; }
    void SetActionType(uint32_t actionType) { m_ActionType = actionType; }
    const char* GetActionValue() const { return m_ActionValue; }
    int SetActionValue(const char* actionValue);

private:
    // The settings table (TRV_SettingsTable.h), in the .cpp file.
    struct Table;

    int Read(TRV_ConfigObj* object);
    int ReadXml(const TRV_XmlElement* element);
    // The range checks of a read; reported with the caller's name.
    int CheckValues(const char* caller) const;

    TRV_HbkConfigUser* m_UserConfig;
    uint32_t m_ActionId;
    uint32_t m_OriginalMode;
    char m_OriginalLocation[TRV_MAX_PATH];
    TRV_SearchRuleList m_SelectRules;
    uint32_t m_SelectMode;
    uint32_t m_ActionType;
    char m_ActionValue[TRV_MAX_PATH];
};
