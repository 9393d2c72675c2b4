// TRV_SearchActionList: the result actions of a file search. The list owns
// its actions (each node's id is its action's id) and deletes them with
// itself; the settings object that holds the list owns it. One thread at a
// time.
//
// Stored form: "ActionsMode" and a child "ActionList" with one child per
// action, in list order, named by the action id in decimal. Command XML (the
// actions mode has none), after an empty line:
//   <actions>
//     <action enable='1' operator='0' trigger='100' tmode='0' type='EMAIL-HTML'>a@b</action>
//   </actions>
#pragma once

#include <cstdint>

#include "TRV_List.h"
#include "TRV_SearchAction.h"

class TRV_ConfigObj;
class TRV_XmlElement;
class TRV_XmlExporter;

class TRV_SearchActionList : public TRV_List<TRV_SearchAction*> {
public:
    // Empty, actions mode 0, next action id 0.
    TRV_SearchActionList();
    ~TRV_SearchActionList() override;

    // A new action with the construction values and the next id (as node id
    // and action id), appended last; the list owns it. 0 with a report when
    // it cannot be made.
    int AddAction(TRV_SearchAction** action);
    // The action of that id; 0 when there is none.
    int GetAction(uint32_t actionId, TRV_SearchAction** action) const;
    // Unlinks and deletes the first action of that id; 0 with a report when
    // there is none.
    int DeleteAction(uint32_t actionId);
    // Deletes every action; the next id returns to 0. 1.
    int ClearAll();

    // "ActionsMode" and a child "ActionList" filled by SerializeList. 0 for
    // a null object or when a part cannot be written.
    int Serialize(TRV_ConfigObj* object) const;
    // One child per action named by its id; 0 with a report when a child
    // cannot be made.
    int SerializeList(TRV_ConfigObj* object) const;
    // Reads "ActionsMode" (when present) and the actions from the child
    // "ActionList", which must be there. Any failure is reported and leaves
    // the list as it was. 0 for a null object.
    int Deserialize(const TRV_ConfigObj* object);
    // Replaces the actions with those of the object's child objects, each
    // under its own id (an action without one, or with an id an earlier
    // action holds, gets one after the largest); the next id becomes one
    // above the largest id. A child that cannot be read fails the whole read
    // with a report and leaves the list as it was.
    int DeserializeList(const TRV_ConfigObj* object);
    // Reads an "ACTIONS" element: every child must be an "ACTION". On any
    // failure (reported) the list is unchanged.
    int ImportXml(const TRV_XmlElement* element);
    // Nothing for an empty list; otherwise an empty line, "<actions>", each
    // action one level deeper, "</actions>".
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const;
    // The number of enabled actions whose trigger is at least the count.
    uint32_t GetTriggeredActionCount(uint32_t count) const;
    // 1: search actions have nothing to check.
    int Validate() const { return 1; }

    uint32_t GetActionsMode() const { return m_ActionsMode; }
    void SetActionsMode(uint32_t actionsMode) { m_ActionsMode = actionsMode; }
    uint32_t GetNextActionId() const { return m_NextActionId; }

private:
    // Moves every action of other (emptied) to this list, after ClearAll;
    // the next id and the mode come along.
    int TakeActions(TRV_SearchActionList* other);

    uint32_t m_ActionsMode;
    uint32_t m_NextActionId;
};
