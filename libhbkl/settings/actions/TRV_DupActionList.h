// TRV_DupActionList: the duplicate actions of a duplicate files search and
// how the engine applies them (only select the files, or execute the
// actions). The list owns its actions (each node's id is its action's id)
// and deletes them with itself; the settings object that holds the list
// owns it. One thread at a time.
//
// Stored form: "ActionsMode", "NextActionId" and a child "ActionList" with
// one child per action, in list order, named by the action id in decimal.
// Command XML:
//   <actions mode='SELECT'>
//     <action>...</action>
//   </actions>
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "settings/actions/TRV_DupAction.h"

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_XmlElement;
class TRV_XmlExporter;

// Actions modes.
constexpr uint32_t TRV_DUP_ACTIONS_SELECT = 0;
constexpr uint32_t TRV_DUP_ACTIONS_EXECUTE = 1;

class TRV_DupActionList : public TRV_List<TRV_DupAction*> {
public:
    // Empty, select mode, next action id 0; the user configuration (may be
    // null) is handed to every action the list creates.
    explicit TRV_DupActionList(TRV_HbkConfigUser* userConfig);
    ~TRV_DupActionList() override;

    // A new action with the construction values and the next id (as node id
    // and action id), appended last; the list owns it. 0 with a report when
    // it cannot be made.
    int AddAction(TRV_DupAction** action);
    // The action of that id; 0 when there is none.
    int GetAction(uint32_t actionId, TRV_DupAction** action) const;
    // Unlinks and deletes the first action of that id; 0 with a report when
    // there is none.
    int DeleteAction(uint32_t actionId);
    // Deletes every action; the next id returns to 0. 1.
    int ClearAll();
    // 1 when a node of the list carries exactly that name (actions are
    // added without names).
    int IsActionExists(const char* name) const;

    // "ActionsMode", "NextActionId" and a child "ActionList" filled by
    // SerializeList. 0 for a null object or when a part cannot be written.
    int Serialize(TRV_ConfigObj* object) const;
    // One child per action named by its id; 0 with a report when a child
    // cannot be made.
    int SerializeList(TRV_ConfigObj* object) const;
    // Reads "ActionsMode" (when present; SELECT or EXECUTE), the actions
    // from the child "ActionList", which must be there, and the next id
    // ("NextActionId", never below one above the largest id read, so a new
    // action cannot take a stored action's id). Any failure is reported and
    // leaves the list as it was. 0 for a null object.
    int Deserialize(const TRV_ConfigObj* object);
    // Replaces the actions with those of the object's child objects, each
    // under its own id; the next id becomes one above the largest id read.
    // A child that cannot be read fails the whole read with a report and
    // leaves the list as it was.
    int DeserializeList(const TRV_ConfigObj* object);
    // Reads an "ACTIONS" element: the "MODE" attribute is required; every
    // child element is one action, numbered 0, 1, 2 in document order. On
    // any failure (reported) the list is unchanged.
    int ImportXml(const TRV_XmlElement* element);
    // "<actions mode='...'>", each action one level deeper, "</actions>".
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const;
    // 0 at the first action that does not validate.
    int Validate() const;
    // 0 at the first action whose Init fails.
    int Init(TRV_HbkConfig* config, TRV_ConfigObj* profile);

    uint32_t GetActionsMode() const { return m_ActionsMode; }
    void SetActionsMode(uint32_t actionsMode) { m_ActionsMode = actionsMode; }
    // "SELECT", "EXECUTE", "INV" otherwise.
    const char* GetActionsModeName() const;
    uint32_t GetNextActionId() const { return m_NextActionId; }
    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }

private:
    // Moves every action of other (emptied) to this list, after ClearAll;
    // the next id and the mode come along.
    int TakeActions(TRV_DupActionList* other);
    TRV_DupAction* NewAction() const;

    TRV_HbkConfigUser* m_UserConfig;
    uint32_t m_ActionsMode;
    uint32_t m_NextActionId;
};
