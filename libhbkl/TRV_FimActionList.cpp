#include "TRV_FimActionList.h"

#include <cinttypes>
#include <cstring>
#include <new>
#include <string>

#include "TRV_ConfigObj.h"
#include "TRV_Field.h"
#include "TRV_Reporter.h"
#include "TRV_XmlElement.h"
#include "TRV_XmlExporter.h"

namespace {

constexpr const char* KEY_ACTIONS_MODE = "ActionsMode";
constexpr const char* CHILD_ACTION_LIST = "ActionList";

}  // namespace

TRV_FimActionList::TRV_FimActionList() : m_ActionsMode(0), m_NextActionId(0)
{
}

TRV_FimActionList::~TRV_FimActionList()
{
    ClearAll();
}

int TRV_FimActionList::AddAction(TRV_FimAction** action)
{
    if (action)
        *action = nullptr;
    auto* added = new (std::nothrow) TRV_FimAction();
    if (!added || !added->IsObjectValid() || !AddItemToTail(added, m_NextActionId)) {
        delete added;
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create integrity action");
        return 0;
    }
    added->SetActionId(m_NextActionId);
    ++m_NextActionId;
    if (action)
        *action = added;
    return 1;
}

int TRV_FimActionList::GetAction(uint32_t actionId, TRV_FimAction** action) const
{
    return action ? GetItem(actionId, action) : 0;
}

int TRV_FimActionList::DeleteAction(uint32_t actionId)
{
    Node* node = GetListItem(actionId);
    if (!node) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid action id - %" PRId32, static_cast<int32_t>(actionId));
        return 0;
    }
    delete node->m_Item;
    return DeleteListItem(node);
}

int TRV_FimActionList::ClearAll()
{
    for (Node* node = GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    Clear();
    m_NextActionId = 0;
    return 1;
}

uint32_t TRV_FimActionList::GetEnabledActions() const
{
    uint32_t enabled = 0;
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetEnable())
            ++enabled;
    }
    return enabled;
}

int TRV_FimActionList::Validate() const
{
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->Validate())
            return 0;
    }
    return 1;
}

int TRV_FimActionList::ShouldRun(const TRV_FimAction* action, uint64_t changedFiles)
{
    return action && action->GetEnable() && changedFiles >= action->GetActionTrigger() ? 1 : 0;
}

int TRV_FimActionList::Serialize(TRV_ConfigObj* object) const
{
    if (!object || !object->AddField(KEY_ACTIONS_MODE, m_ActionsMode, 0))
        return 0;
    TRV_ConfigObj* list = object->AddConfigObj(CHILD_ACTION_LIST);
    if (!list) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimActionList::Serialize: Cannot create action list object");
        return 0;
    }
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        std::string name = std::to_string(static_cast<int32_t>(node->m_Item->GetActionId()));
        TRV_ConfigObj* child = list->AddConfigObj(name.c_str());
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimActionList::Serialize: Cannot create action object - %s",
                       name.c_str());
            return 0;
        }
        if (!node->m_Item->Serialize(child))
            return 0;
    }
    return 1;
}

int TRV_FimActionList::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    TRV_FimActionList read;
    read.m_ActionsMode = m_ActionsMode;
    object->GetField(KEY_ACTIONS_MODE, &read.m_ActionsMode);
    TRV_ConfigObj* list = object->GetConfigObj(CHILD_ACTION_LIST);
    if (!list) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimActionList::Deserialize: Cannot access action list object");
        return 0;
    }
    uint32_t nextId = 0;
    for (const TRV_Field* field = list->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        if (!field->IsConfigObj())
            continue;
        auto* action = new (std::nothrow) TRV_FimAction();
        if (!action || !action->IsObjectValid()) {
            delete action;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimActionList::Deserialize: Cannot create action object");
            return 0;
        }
        if (!action->Deserialize(static_cast<const TRV_ConfigObj*>(field))) {
            delete action;
            return 0;
        }
        uint32_t actionId = action->GetActionId();
        if (!read.AddItemToTail(action, actionId)) {
            delete action;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimActionList::Deserialize: Cannot create action object");
            return 0;
        }
        if (actionId != TRV_NO_ID && actionId + 1 > nextId)
            nextId = actionId + 1;
    }
    // Actions stored without an id are numbered after the largest id read.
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

int TRV_FimActionList::ImportXml(const TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_FimActionList read;
    read.m_ActionsMode = m_ActionsMode;
    for (const TRV_ListItem<TRV_XmlElement*>* node = element->GetHead(); node; node = node->m_Next) {
        const TRV_XmlElement* child = node->m_Item;
        if (strcmp(child->GetName(), "ACTION") != 0) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Invalid element '%s' in integrity action list", child->GetName());
            return 0;
        }
        TRV_FimAction* action = nullptr;
        if (!read.AddAction(&action) || !action->ImportXml(child))
            return 0;
    }
    return TakeActions(&read);
}

int TRV_FimActionList::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!exporter || !exporter->AddStartElement(level, "actions"))
        return 0;
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->ExportXml(level + 1, exporter))
            return 0;
    }
    return exporter->AddEndElement(level, "actions");
}

int TRV_FimActionList::TakeActions(TRV_FimActionList* other)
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
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FimActionList: Cannot create action object");
        return 0;
    }
    m_NextActionId = other->m_NextActionId;
    m_ActionsMode = other->m_ActionsMode;
    other->m_NextActionId = 0;
    return 1;
}
