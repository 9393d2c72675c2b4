/*
 * Keeps a list of owned size actions together with the mode they run in, and moves both to and
 * from a configuration object and XML. AddAction gives the list node and the action the same id,
 * from a counter that ClearAll resets. Both readers build a temporary list first and pass it to
 * TakeActions, so input that cannot be parsed leaves the current actions in place. The base list
 * frees its nodes but not the actions, so this code deletes the actions itself.
 */
#include "TRV_SizeActionList.h"

#include <cinttypes>
#include <cstring>
#include <new>
#include <string>

#include "TRV_ConfigObj.h"
#include "TRV_Reporter.h"
#include "TRV_XmlElement.h"
#include "TRV_XmlExporter.h"
#include "TRV_XmlImporter.h"

namespace {

constexpr const char* KEY_ACTIONS_MODE = "ActionsMode";
constexpr const char* CHILD_ACTION_LIST = "ActionList";

// The entry with the null name ends the table, which is passed on without a count. The names have
// to match those of GetActionsModeName, or an exported mode could not be read back.
const tagTRV_XML_ENUM kActionsModes[] = {
    {TRV_SIZE_ACTIONS_PREVIEW, "PREVIEW"},
    {TRV_SIZE_ACTIONS_EXECUTE, "EXECUTE"},
    {0, nullptr},
};

}  // namespace

TRV_SizeActionList::TRV_SizeActionList() : m_ActionsMode(TRV_SIZE_ACTIONS_PREVIEW), m_NextActionId(0)
{
}

TRV_SizeActionList::~TRV_SizeActionList()
{
    ClearAll();
}

const char* TRV_SizeActionList::GetActionsModeName() const
{
    return m_ActionsMode == TRV_SIZE_ACTIONS_EXECUTE ? "EXECUTE" : "PREVIEW";
}

int TRV_SizeActionList::AddAction(TRV_SizeAction** action)
{
    if (action)
        *action = nullptr;
    auto* added = new (std::nothrow) TRV_SizeAction();
    // The tests run in order, so a failed allocation is not dereferenced, and an action that the
    // list did not take is still ours to delete.
    if (!added || !added->IsObjectValid() || !AddItemToTail(added, m_NextActionId)) {
        delete added;
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create size action");
        return 0;
    }
    added->SetActionId(m_NextActionId);
    // The id is used up only after the list took the action, so a failed call leaves no gap.
    ++m_NextActionId;
    if (action)
        *action = added;
    return 1;
}

int TRV_SizeActionList::GetAction(uint32_t actionId, TRV_SizeAction** action) const
{
    return action ? GetItem(actionId, action) : 0;
}

int TRV_SizeActionList::DeleteAction(uint32_t actionId)
{
    Node* node = GetListItem(actionId);
    if (!node) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid action id - %" PRId32, static_cast<int32_t>(actionId));
        return 0;
    }
    // The action is deleted while the node still points to it. The counter stays as it is: after
    // deleting id 2 of 0 to 2, the next action gets 3.
    delete node->m_Item;
    return DeleteListItem(node);
}

int TRV_SizeActionList::ClearAll()
{
    for (Node* node = GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    Clear();
    m_NextActionId = 0;
    return 1;
}

int TRV_SizeActionList::Validate() const
{
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->Validate())
            return 0;
    }
    return 1;
}

int TRV_SizeActionList::Serialize(TRV_ConfigObj* object) const
{
    if (!object || !object->AddField(KEY_ACTIONS_MODE, m_ActionsMode, 0))
        return 0;
    TRV_ConfigObj* list = object->AddConfigObj(CHILD_ACTION_LIST);
    return list ? SerializeList(list) : 0;
}

int TRV_SizeActionList::SerializeList(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        // The child object is named by the action id, printed as a signed number, so action 7 is
        // stored under "7".
        std::string name = std::to_string(static_cast<int32_t>(node->m_Item->GetActionId()));
        TRV_ConfigObj* child = object->AddConfigObj(name.c_str());
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create Size action config object");
            return 0;
        }
        if (!node->m_Item->Serialize(child))
            return 0;
    }
    return 1;
}

int TRV_SizeActionList::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    // The mode is read into a local and stored at the end, so a bad value or a list that fails to
    // read does not change it.
    uint32_t actionsMode = m_ActionsMode;
    object->GetField(KEY_ACTIONS_MODE, &actionsMode);
    if (actionsMode > TRV_SIZE_ACTIONS_EXECUTE) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeActionList::Deserialize: Invalid actions mode - %" PRIu32,
                   actionsMode);
        return 0;
    }
    TRV_ConfigObj* list = object->GetConfigObj(CHILD_ACTION_LIST);
    if (!list) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeActionList::Deserialize: Cannot access size action list object");
        return 0;
    }
    if (!DeserializeList(list))
        return 0;
    m_ActionsMode = actionsMode;
    return 1;
}

int TRV_SizeActionList::DeserializeList(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    TRV_SizeActionList read;
    // TakeActions copies the mode as well, so without this line reading the list would reset it to
    // PREVIEW.
    read.m_ActionsMode = m_ActionsMode;
    uint32_t nextId = 0;
    for (const TRV_Field* field = object->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        if (!field->IsConfigObj())
            continue;
        auto* action = new (std::nothrow) TRV_SizeAction();
        if (!action || !action->IsObjectValid()) {
            delete action;
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create Size Action object");
            return 0;
        }
        // Until read holds the action, a failure has to delete it here; afterwards the destructor
        // of read does.
        if (!action->Deserialize(static_cast<const TRV_ConfigObj*>(field))) {
            delete action;
            return 0;
        }
        uint32_t actionId = action->GetActionId();
        if (!read.AddItemToTail(action, actionId)) {
            delete action;
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create Size Action object");
            return 0;
        }
        // Keeps nextId one above the largest id. Ids 0 and 4 and one action without an id give 5;
        // that action then becomes 5 and the counter ends at 6.
        if (actionId != TRV_NO_ID && actionId + 1 > nextId)
            nextId = actionId + 1;
    }
    // Actions stored without an id are numbered after the largest id read.
    for (Node* node = read.GetHead(); node; node = node->m_Next) {
        if (node->m_Id != TRV_NO_ID)
            continue;
        // Node and action both get the number, since lookups go by the node and the stored form by
        // the action.
        node->m_Id = nextId;
        node->m_Item->SetActionId(nextId);
        ++nextId;
    }
    read.m_NextActionId = nextId;
    return TakeActions(&read);
}

int TRV_SizeActionList::ImportXml(const TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_XmlImporter importer;
    TRV_SizeActionList read;
    if (!importer.GetEnumProperty(element, "MODE", kActionsModes, TRV_SIZE_ACTIONS_PREVIEW, &read.m_ActionsMode, 1)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeActionList::ImportXml: Invalid actions mode");
        return 0;
    }
    for (const TRV_ListItem<TRV_XmlElement*>* node = element->GetHead(); node; node = node->m_Next) {
        const TRV_XmlElement* child = node->m_Item;
        if (strcmp(child->GetName(), "ACTION") != 0) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Invalid element '%s' in alnalysis action list", child->GetName());
            return 0;
        }
        TRV_SizeAction* action = nullptr;
        // The temporary list already owns the action here, so a failed import needs no delete.
        if (!read.AddAction(&action) || !action->ImportXml(child))
            return 0;
    }
    return TakeActions(&read);
}

int TRV_SizeActionList::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!exporter || !exporter->AddStartElement(level, "actions", {{"mode", GetActionsModeName()}}))
        return 0;
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->ExportXml(level + 1, exporter))
            return 0;
    }
    return exporter->AddEndElement(level, "actions");
}

// Moves the actions without copying them. The two lists must be different, since the first step
// empties this one. Failure leaves both without actions, so the old content is lost as well.
int TRV_SizeActionList::TakeActions(TRV_SizeActionList* other)
{
    ClearAll();
    int taken = 1;
    for (Node* node = other->GetHead(); node; node = node->m_Next) {
        if (taken && AddItemToTail(node->m_Item, node->m_Id))
            continue;
        // After one failure the remaining actions are deleted instead of moved; the ClearAll below
        // then deletes those already moved.
        taken = 0;
        delete node->m_Item;
    }
    // Drops the nodes but not the actions, which now belong to this list or are gone; otherwise
    // the destructor of other would delete them again.
    other->Clear();
    if (!taken) {
        ClearAll();
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create Size Action object");
        return 0;
    }
    m_NextActionId = other->m_NextActionId;
    m_ActionsMode = other->m_ActionsMode;
    other->m_NextActionId = 0;
    return 1;
}
