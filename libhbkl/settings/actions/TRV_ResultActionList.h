// TRV_ResultActionList: the list of result actions that the settings of
// several operations share (compare, search, disk space analysis, integrity
// monitor). The list owns its actions (each node's id is its action's id)
// and deletes them with itself; the settings object that holds the list owns
// it. One thread at a time.
//
// Action is the action class (constructor, Serialize, Deserialize,
// ImportXml, ExportXml, GetActionId, SetActionId). Texts derives from
// TRV_ResultActionTexts and gives the list's own messages (each a complete
// format) and, optionally, its actions modes:
//   AddActionError     an action cannot be made by AddAction
//   ListObjectError    Serialize cannot make the child "ActionList" (null: silent)
//   ChildObjectError   SerializeList cannot make an action's child (with
//                      ChildObjectErrorNamed, %s is the child's name)
//   AccessListError    Deserialize finds no child "ActionList"
//   CreateObjectError  DeserializeList cannot make or append an action
//   TakeActionsError   the actions read cannot be moved into the list
//   InvalidElementError an "ACTIONS" child is not an "ACTION" (%s: its name)
//   HasModes, Modes    with HasModes, Modes is the table of the actions modes
//                      (ends with a null name): Deserialize refuses a mode the table does
//                      not hold (InvalidModeError, %u), ImportXml requires the
//                      "MODE" property (ImportModeError) and ExportXml writes
//                      the mode's name as "mode" (UnknownModeName for a mode
//                      the table lacks, unless ExportModeError refuses it)
//   SkipEmptyExport    an empty list writes no XML; a non-empty one starts
//                      with an empty line
//
// Stored form: "ActionsMode" and a child "ActionList" with one child per
// action, in list order, named by the action id in decimal. Command XML:
// "<actions>" (with mode='...' when the list has modes), one "<action ...>"
// per action, "</actions>".
#pragma once

#include <cinttypes>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_List.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

// The defaults of the texts and options a list gives.
struct TRV_ResultActionTexts {
    static constexpr const char* ListObjectError = nullptr;
    static constexpr bool ChildObjectErrorNamed = false;
    static constexpr bool HasModes = false;
    static constexpr const tagTRV_XML_ENUM* Modes = nullptr;
    static constexpr const char* InvalidModeError = nullptr;
    static constexpr const char* ImportModeError = nullptr;
    static constexpr const char* ExportModeError = nullptr;
    static constexpr const char* UnknownModeName = "INV";
    static constexpr bool SkipEmptyExport = false;
};

template <class Action, class Texts>
class TRV_ResultActionList : public TRV_List<Action*> {
public:
    using Node = TRV_ListItem<Action*>;
    using TRV_List<Action*>::AddItemToTail;
    using TRV_List<Action*>::Clear;
    using TRV_List<Action*>::Count;
    using TRV_List<Action*>::DeleteListItem;
    using TRV_List<Action*>::GetHead;
    using TRV_List<Action*>::GetItem;
    using TRV_List<Action*>::GetListItem;

    // Empty, actions mode 0, next action id 0.
    TRV_ResultActionList() : m_ActionsMode(0), m_NextActionId(0) {}
    TRV_ResultActionList(const TRV_ResultActionList&) = delete;
    TRV_ResultActionList& operator=(const TRV_ResultActionList&) = delete;
    ~TRV_ResultActionList() override { ClearAll(); }

    // A new action with the construction values and the next id (as node id
    // and action id), appended last; the list owns it. 0 with a report when
    // it cannot be made.
    int AddAction(Action** action);
    // The action of that id; 0 when there is none.
    int GetAction(uint32_t actionId, Action** action) const;
    // Unlinks and deletes the first action of that id; 0 with a report when
    // there is none.
    int DeleteAction(uint32_t actionId);
    // Deletes every action; the next id returns to 0. 1.
    int ClearAll();
    // 1 when every action validates (lists whose actions have Validate).
    int Validate() const;
    // The number of enabled actions (lists whose actions have GetEnable).
    uint32_t GetEnabledActions() const;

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
    // "<actions>", each action one level deeper, "</actions>" (see
    // SkipEmptyExport).
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const;

    uint32_t GetActionsMode() const { return m_ActionsMode; }
    void SetActionsMode(uint32_t actionsMode) { m_ActionsMode = actionsMode; }
    uint32_t GetNextActionId() const { return m_NextActionId; }
    // The name of the actions mode in the list's table; UnknownModeName for
    // a mode it does not hold or a list without modes.
    const char* GetActionsModeName() const;

protected:
    // The mode that an empty list starts with.
    explicit TRV_ResultActionList(uint32_t actionsMode) : m_ActionsMode(actionsMode), m_NextActionId(0) {}

private:
    static constexpr const char* KEY_ACTIONS_MODE = "ActionsMode";
    static constexpr const char* CHILD_ACTION_LIST = "ActionList";

    // Moves every action of other (emptied) to this list, after ClearAll;
    // the next id and the mode come along.
    int TakeActions(TRV_ResultActionList* other);
    // The entry of the mode in the list's table; null when it has none.
    static const tagTRV_XML_ENUM* FindMode(uint32_t mode);
    static constexpr bool HasModes() { return Texts::HasModes; }

    uint32_t m_ActionsMode;
    uint32_t m_NextActionId;
};

template <class Action, class Texts>
int TRV_ResultActionList<Action, Texts>::AddAction(Action** action)
{
    if (action)
        *action = nullptr;
    auto* added = new (std::nothrow) Action();
    if (!added || !added->IsObjectValid() || !AddItemToTail(added, m_NextActionId)) {
        delete added;
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", Texts::AddActionError);
        return 0;
    }
    added->SetActionId(m_NextActionId);
    ++m_NextActionId;
    if (action)
        *action = added;
    return 1;
}

template <class Action, class Texts>
int TRV_ResultActionList<Action, Texts>::GetAction(uint32_t actionId, Action** action) const
{
    return action ? GetItem(actionId, action) : 0;
}

template <class Action, class Texts>
int TRV_ResultActionList<Action, Texts>::DeleteAction(uint32_t actionId)
{
    Node* node = GetListItem(actionId);
    if (!node) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid action id - %" PRId32, static_cast<int32_t>(actionId));
        return 0;
    }
    delete node->m_Item;
    return DeleteListItem(node);
}

template <class Action, class Texts>
int TRV_ResultActionList<Action, Texts>::ClearAll()
{
    for (Node* node = GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    Clear();
    m_NextActionId = 0;
    return 1;
}

template <class Action, class Texts>
int TRV_ResultActionList<Action, Texts>::Validate() const
{
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->Validate())
            return 0;
    }
    return 1;
}

template <class Action, class Texts>
uint32_t TRV_ResultActionList<Action, Texts>::GetEnabledActions() const
{
    uint32_t enabled = 0;
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetEnable())
            ++enabled;
    }
    return enabled;
}

// ---- configuration-object form

template <class Action, class Texts>
int TRV_ResultActionList<Action, Texts>::Serialize(TRV_ConfigObj* object) const
{
    if (!object || !object->AddField(KEY_ACTIONS_MODE, m_ActionsMode, 0))
        return 0;
    TRV_ConfigObj* list = object->AddConfigObj(CHILD_ACTION_LIST);
    if (!list) {
        if (Texts::ListObjectError)
            TRV_REPORT(TRV_LEVEL_ERROR, "%s", Texts::ListObjectError);
        return 0;
    }
    return SerializeList(list);
}

template <class Action, class Texts>
int TRV_ResultActionList<Action, Texts>::SerializeList(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        std::string name = std::to_string(static_cast<int32_t>(node->m_Item->GetActionId()));
        TRV_ConfigObj* child = object->AddConfigObj(name.c_str());
        if (!child) {
            if constexpr (Texts::ChildObjectErrorNamed)
                TRV_REPORT(TRV_LEVEL_ERROR, Texts::ChildObjectError, name.c_str());
            else
                TRV_REPORT(TRV_LEVEL_ERROR, "%s", Texts::ChildObjectError);
            return 0;
        }
        if (!node->m_Item->Serialize(child))
            return 0;
    }
    return 1;
}

template <class Action, class Texts>
int TRV_ResultActionList<Action, Texts>::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    uint32_t actionsMode = m_ActionsMode;
    object->GetField(KEY_ACTIONS_MODE, &actionsMode);
    if (HasModes() && !FindMode(actionsMode)) {
        if constexpr (HasModes())
            TRV_REPORT(TRV_LEVEL_ERROR, Texts::InvalidModeError, actionsMode);
        return 0;
    }
    TRV_ConfigObj* list = object->GetConfigObj(CHILD_ACTION_LIST);
    if (!list) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", Texts::AccessListError);
        return 0;
    }
    if (!DeserializeList(list))
        return 0;
    m_ActionsMode = actionsMode;
    return 1;
}

template <class Action, class Texts>
int TRV_ResultActionList<Action, Texts>::DeserializeList(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    TRV_ResultActionList read;
    read.m_ActionsMode = m_ActionsMode;
    uint32_t nextId = 0;
    for (const TRV_Field* field = object->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        if (!field->IsConfigObj())
            continue;
        auto* action = new (std::nothrow) Action();
        if (!action || !action->IsObjectValid()) {
            delete action;
            TRV_REPORT(TRV_LEVEL_ERROR, "%s", Texts::CreateObjectError);
            return 0;
        }
        if (!action->Deserialize(static_cast<const TRV_ConfigObj*>(field))) {
            delete action;
            return 0;
        }
        uint32_t actionId = action->GetActionId();
        if (actionId != TRV_NO_ID && read.GetListItem(actionId))
            actionId = TRV_NO_ID;
        if (!read.AddItemToTail(action, actionId)) {
            delete action;
            TRV_REPORT(TRV_LEVEL_ERROR, "%s", Texts::CreateObjectError);
            return 0;
        }
        if (actionId != TRV_NO_ID && actionId + 1 > nextId)
            nextId = actionId + 1;
    }
    // Actions stored without an id of their own are numbered after the
    // largest id read.
    for (Node* node = read.GetHead(); node; node = node->m_Next) {
        if (node->m_Id != TRV_NO_ID)
            continue;
        node->m_Id = nextId;
        node->m_Item->SetActionId(nextId);
        ++nextId;
    }
    read.m_NextActionId = nextId;
    return TakeActions(&read);
}

// ---- command XML

template <class Action, class Texts>
int TRV_ResultActionList<Action, Texts>::ImportXml(const TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_ResultActionList read;
    read.m_ActionsMode = m_ActionsMode;
    if constexpr (HasModes()) {
        TRV_XmlImporter importer;
        if (!importer.GetEnumProperty(element, "MODE", Texts::Modes, m_ActionsMode, &read.m_ActionsMode, 1)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s", Texts::ImportModeError);
            return 0;
        }
    }
    for (const TRV_ListItem<TRV_XmlElement*>* node = element->GetHead(); node; node = node->m_Next) {
        const TRV_XmlElement* child = node->m_Item;
        if (strcmp(child->GetName(), "ACTION") != 0) {
            TRV_REPORT(TRV_LEVEL_ERROR, Texts::InvalidElementError, child->GetName());
            return 0;
        }
        Action* action = nullptr;
        if (!read.AddAction(&action) || !action->ImportXml(child))
            return 0;
    }
    return TakeActions(&read);
}

template <class Action, class Texts>
int TRV_ResultActionList<Action, Texts>::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    if (Texts::SkipEmptyExport) {
        if (Count() == 0)
            return 1;
        if (!exporter->AddString(0, "%s", ""))
            return 0;
    }
    if constexpr (HasModes()) {
        if constexpr (Texts::ExportModeError != nullptr) {
            if (!FindMode(m_ActionsMode)) {
                TRV_REPORT(TRV_LEVEL_ERROR, Texts::ExportModeError, m_ActionsMode);
                return 0;
            }
        }
        if (!exporter->AddStartElement(level, "actions", {{"mode", GetActionsModeName()}}))
            return 0;
    } else if (!exporter->AddStartElement(level, "actions")) {
        return 0;
    }
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->ExportXml(level + 1, exporter))
            return 0;
    }
    return exporter->AddEndElement(level, "actions");
}

template <class Action, class Texts>
int TRV_ResultActionList<Action, Texts>::TakeActions(TRV_ResultActionList* other)
{
    ClearAll();
    int taken = 1;
    for (Node* node = other->GetHead(); node; node = node->m_Next) {
        if (taken && AddItemToTail(node->m_Item, node->m_Id))
            continue;
        taken = 0;
        delete node->m_Item;
    }
    other->Clear();
    if (!taken) {
        ClearAll();
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", Texts::TakeActionsError);
        return 0;
    }
    m_NextActionId = other->m_NextActionId;
    m_ActionsMode = other->m_ActionsMode;
    other->m_NextActionId = 0;
    return 1;
}

template <class Action, class Texts>
const tagTRV_XML_ENUM* TRV_ResultActionList<Action, Texts>::FindMode(uint32_t mode)
{
    if constexpr (!HasModes())
        return nullptr;
    for (const tagTRV_XML_ENUM* entry = Texts::Modes; entry->Name; ++entry) {
        if (entry->Value == mode)
            return entry;
    }
    return nullptr;
}

template <class Action, class Texts>
const char* TRV_ResultActionList<Action, Texts>::GetActionsModeName() const
{
    const tagTRV_XML_ENUM* entry = FindMode(m_ActionsMode);
    return entry ? entry->Name : Texts::UnknownModeName;
}
