/*
 * Keeps an ordered list of duplicate actions and converts it to and from a configuration object
 * and command XML. Both readers first build a complete scratch list and hand it over through
 * TakeActions, so a child that fails to parse leaves the live actions alone, and the scratch
 * list's destructor deletes what was read so far. The base list holds plain pointers, so the code
 * here deletes an action itself before its node is dropped. A node and its action get the same id;
 * the next id grows as actions are added and returns to 0 in ClearAll.
 */
#include "settings/actions/TRV_DupActionList.h"

#include <cinttypes>
#include <new>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

constexpr const char* KEY_ACTIONS_MODE = "ActionsMode";
constexpr const char* KEY_NEXT_ACTION_ID = "NextActionId";
constexpr const char* CHILD_ACTION_LIST = "ActionList";

// Loops over this table must stop at the null name, not at the value: the closing entry's 0 is
// also the value of SELECT.
const tagTRV_XML_ENUM kActionsModes[] = {
    {TRV_DUP_ACTIONS_SELECT, "SELECT"},
    {TRV_DUP_ACTIONS_EXECUTE, "EXECUTE"},
    {0, nullptr},
};

}  // namespace

TRV_DupActionList::TRV_DupActionList(TRV_HbkConfigUser* userConfig)
    : m_UserConfig(userConfig), m_ActionsMode(TRV_DUP_ACTIONS_SELECT), m_NextActionId(0)
{
}

TRV_DupActionList::~TRV_DupActionList()
{
    ClearAll();
}

const char* TRV_DupActionList::GetActionsModeName() const
{
    for (const tagTRV_XML_ENUM* entry = kActionsModes; entry->Name; ++entry) {
        if (entry->Value == m_ActionsMode)
            return entry->Name;
    }
    return "INV";
}

// The caller owns the result until a list has accepted it. Null stands both for a failed
// allocation and for an object that reports itself invalid.
TRV_DupAction* TRV_DupActionList::NewAction() const
{
    auto* action = new (std::nothrow) TRV_DupAction(m_UserConfig);
    if (action && !action->IsObjectValid()) {
        delete action;
        return nullptr;
    }
    return action;
}

int TRV_DupActionList::AddAction(TRV_DupAction** action)
{
    if (action)
        *action = nullptr;
    TRV_DupAction* added = NewAction();
    if (!added || !AddItemToTail(added, m_NextActionId)) {
        // Two failures meet here: NewAction gave null, where delete does nothing, or the append
        // failed and the action still belongs to no list.
        delete added;
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create dup action");
        return 0;
    }
    // The node already carries this id, and the action must match it. The counter moves on only
    // after a successful append, so a failed call uses up no id.
    added->SetActionId(m_NextActionId);
    ++m_NextActionId;
    if (action)
        *action = added;
    return 1;
}

int TRV_DupActionList::GetAction(uint32_t actionId, TRV_DupAction** action) const
{
    return action ? GetItem(actionId, action) : 0;
}

int TRV_DupActionList::DeleteAction(uint32_t actionId)
{
    Node* node = GetListItem(actionId);
    if (!node) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid action ID - %" PRId32, static_cast<int32_t>(actionId));
        return 0;
    }
    // The action goes first, while its node can still be reached through the pointer. The next id
    // stays as it is: after deleting 2 from 0, 1, 2, the next action gets 3.
    delete node->m_Item;
    return DeleteListItem(node);
}

int TRV_DupActionList::ClearAll()
{
    // Deleting the action leaves its node intact, so m_Next can still be read; Clear then drops
    // the nodes, whose pointers are stale by now.
    for (Node* node = GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    Clear();
    m_NextActionId = 0;
    return 1;
}

int TRV_DupActionList::IsActionExists(const char* name) const
{
    return name && GetListItem(name) ? 1 : 0;
}

int TRV_DupActionList::Validate() const
{
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->Validate())
            return 0;
    }
    return 1;
}

// Stops at the first failure, so the actions ahead of the failing one have already been through
// Init when this returns 0.
int TRV_DupActionList::Init(TRV_HbkConfig* config, TRV_ConfigObj* profile)
{
    for (Node* node = GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->Init(config, profile))
            return 0;
    }
    return 1;
}

// ---- configuration-object form

int TRV_DupActionList::Serialize(TRV_ConfigObj* object) const
{
    if (!object || !object->AddField(KEY_ACTIONS_MODE, m_ActionsMode, 0) ||
        !object->AddField(KEY_NEXT_ACTION_ID, m_NextActionId, 0))
        return 0;
    TRV_ConfigObj* list = object->AddConfigObj(CHILD_ACTION_LIST);
    return list ? SerializeList(list) : 0;
}

int TRV_DupActionList::SerializeList(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        // The name is only a label for the child: DeserializeList takes the id from the action
        // itself and does not parse this text.
        std::string name = std::to_string(static_cast<int32_t>(node->m_Item->GetActionId()));
        TRV_ConfigObj* child = object->AddConfigObj(name.c_str());
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create Dup action config object");
            return 0;
        }
        if (!node->m_Item->Serialize(child))
            return 0;
    }
    return 1;
}

int TRV_DupActionList::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    // Starts from the current mode, so an object without the key keeps it. The value stays in a
    // local until the actions are read, because a later failure must not change the mode.
    uint32_t actionsMode = m_ActionsMode;
    object->GetField(KEY_ACTIONS_MODE, &actionsMode);
    if (actionsMode > TRV_DUP_ACTIONS_EXECUTE) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupActionList::Deserialize: Invalid actions mode - %" PRIu32, actionsMode);
        return 0;
    }
    TRV_ConfigObj* list = object->GetConfigObj(CHILD_ACTION_LIST);
    if (!list) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to access Dup action list.");
        return 0;
    }
    uint32_t storedNextId = 0;
    object->GetField(KEY_NEXT_ACTION_ID, &storedNextId);
    // Must come before the two assignments below, since TakeActions overwrites both the mode and
    // the next id. With ids 0, 1, 4 and a stored next id of 9, the list read gives 5 and the
    // stored value then raises it to 9.
    if (!DeserializeList(list))
        return 0;
    m_ActionsMode = actionsMode;
    // The stored next id may run ahead of the actions (deleted ones are not
    // reused), never behind them.
    if (storedNextId > m_NextActionId && storedNextId != TRV_NO_ID)
        m_NextActionId = storedNextId;
    return 1;
}

int TRV_DupActionList::DeserializeList(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    TRV_DupActionList read(m_UserConfig);
    // TakeActions copies the scratch list's mode too; without this line, reading only the actions
    // would reset the mode to SELECT.
    read.m_ActionsMode = m_ActionsMode;
    uint32_t nextId = 0;
    for (const TRV_Field* field = object->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        // Plain fields are skipped; this test is also what makes the downcast to TRV_ConfigObj
        // below valid.
        if (!field->IsConfigObj())
            continue;
        TRV_DupAction* action = NewAction();
        if (!action) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create Dup Action object");
            return 0;
        }
        if (!action->Deserialize(const_cast<TRV_ConfigObj*>(static_cast<const TRV_ConfigObj*>(field)))) {
            delete action;
            return 0;
        }
        uint32_t actionId = action->GetActionId();
        // An action without an id of its own (none, or one an earlier action
        // holds) is numbered after the largest id read.
        if (actionId != TRV_NO_ID && read.GetListItem(actionId))
            actionId = TRV_NO_ID;
        if (!read.AddItemToTail(action, actionId)) {
            delete action;
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create Dup Action object");
            return 0;
        }
        if (actionId != TRV_NO_ID && actionId + 1 > nextId)
            nextId = actionId + 1;
    }
    // Numbering waits until every child is read, because a later child may hold the id that would
    // be given out. With ids 5, 5, 6 the second 5 is set aside, the largest id makes nextId 7, the
    // waiting action becomes 7 and the list's next id ends at 8.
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

int TRV_DupActionList::ImportXml(const TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_XmlImporter importer;
    TRV_DupActionList read(m_UserConfig);
    if (!importer.GetEnumProperty(element, "MODE", kActionsModes, TRV_DUP_ACTIONS_SELECT, &read.m_ActionsMode, 1)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupActionList::ImportXml: Invalid actions mode");
        return 0;
    }
    for (const TRV_ListItem<TRV_XmlElement*>* node = element->GetHead(); node; node = node->m_Next) {
        TRV_DupAction* action = read.NewAction();
        if (!action) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create Dup Action object");
            return 0;
        }
        if (!action->ImportXml(node->m_Item)) {
            delete action;
            return 0;
        }
        // The scratch list starts at 0, so three child elements get ids 0, 1 and 2 and the next id
        // becomes 3.
        if (!read.AddItemToTail(action, read.m_NextActionId)) {
            delete action;
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create Dup Action object");
            return 0;
        }
        action->SetActionId(read.m_NextActionId);
        ++read.m_NextActionId;
    }
    return TakeActions(&read);
}

int TRV_DupActionList::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    // SetActionsMode accepts any number, and for one outside the table the name would be "INV", a
    // keyword that ImportXml does not find in kActionsModes.
    if (m_ActionsMode > TRV_DUP_ACTIONS_EXECUTE) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupActionList::ExportXml: Invalid actions mode - %" PRIu32, m_ActionsMode);
        return 0;
    }
    if (!exporter->AddStartElement(level, "actions", {{"mode", GetActionsModeName()}}))
        return 0;
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->ExportXml(level + 1, exporter))
            return 0;
    }
    return exporter->AddEndElement(level, "actions");
}

// Moves pointers, not copies, so each action must end with one owner: it is either appended here
// or deleted in the loop. Once an append fails, the remaining actions are deleted without being
// tried.
int TRV_DupActionList::TakeActions(TRV_DupActionList* other)
{
    ClearAll();
    int taken = 1;
    for (Node* node = other->GetHead(); node; node = node->m_Next) {
        if (taken && AddItemToTail(node->m_Item, node->m_Id))
            continue;
        taken = 0;
        delete node->m_Item;
    }
    // Drops the nodes but not the actions; otherwise the other list's destructor would delete
    // actions that this list now owns.
    other->Clear();
    if (!taken) {
        ClearAll();
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create Dup Action object");
        return 0;
    }
    // Set after ClearAll, which has put the next id back to 0.
    m_NextActionId = other->m_NextActionId;
    m_ActionsMode = other->m_ActionsMode;
    other->m_NextActionId = 0;
    return 1;
}
