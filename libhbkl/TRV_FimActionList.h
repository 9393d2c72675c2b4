// TRV_FimActionList: the actions an integrity monitor runs after a
// verification that found changes. The list owns its actions (each node's
// id is its action's id) and deletes them with itself; the integrity
// settings (TRV_FimOperation) own the list. One thread at a time.
//
// How the actions run (the integrity engine's contract): in list order,
// each only when enabled and the number of changed files is at least its
// trigger (ShouldRun); the first action that fails stops the rest.
//
// Stored form: "ActionsMode" and a child "ActionList" with one child per
// action, in list order, named by the action id in decimal. Command XML:
//   <actions>
//     <action enable='1' trigger='1' type='EMAIL-HTML'>admin@example.org</action>
//   </actions>
#pragma once

#include <cstdint>

#include "TRV_FimAction.h"
#include "TRV_List.h"

class TRV_ConfigObj;
class TRV_XmlElement;
class TRV_XmlExporter;

class TRV_FimActionList : public TRV_List<TRV_FimAction*> {
public:
    // Empty, actions mode 0, next action id 0.
    TRV_FimActionList();
    ~TRV_FimActionList() override;

    // A new action with its defaults and the next id (as node id and action
    // id), appended last; the list owns it. 0 with a report when it cannot
    // be made.
    int AddAction(TRV_FimAction** action);
    // The action of that id; 0 when there is none.
    int GetAction(uint32_t actionId, TRV_FimAction** action) const;
    // Unlinks and deletes the action of that id; 0 with "Invalid action id -
    // %ld" when there is none.
    int DeleteAction(uint32_t actionId);
    // Deletes every action; the next id returns to 0. 1.
    int ClearAll();
    // The number of enabled actions.
    uint32_t GetEnabledActions() const;
    // 1 when every action validates.
    int Validate() const;
    // 1 when the action is enabled and the verification found at least its
    // trigger count of changed files.
    static int ShouldRun(const TRV_FimAction* action, uint64_t changedFiles);

    // "ActionsMode" and a child "ActionList" with one child per action. 0
    // for a null object or (reported) when a part cannot be written.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads "ActionsMode" (when present) and the actions, under their stored
    // ids, from the child "ActionList", which must be there; the next id
    // becomes one above the largest id read. Any failure is reported and
    // leaves the list as it was. 0 for a null object.
    int Deserialize(const TRV_ConfigObj* object);
    // Reads an "ACTIONS" element whose children must all be "ACTION"
    // elements; the list is replaced. On any failure (reported) the list is
    // unchanged.
    int ImportXml(const TRV_XmlElement* element);
    // "<actions>", each action one level deeper, "</actions>".
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const;

    uint32_t GetActionsMode() const { return m_ActionsMode; }
    void SetActionsMode(uint32_t actionsMode) { m_ActionsMode = actionsMode; }
    uint32_t GetNextActionId() const { return m_NextActionId; }

private:
    // Moves every action of other (emptied) to this list, after ClearAll;
    // the next id and the mode come along.
    int TakeActions(TRV_FimActionList* other);

    uint32_t m_ActionsMode;
    uint32_t m_NextActionId;
};
