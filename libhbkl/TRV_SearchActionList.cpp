#include "TRV_SearchActionList.h"

#include <cinttypes>
#include <cstring>
#include <new>
#include <string>

#include "TRV_ConfigObj.h"
#include "TRV_Reporter.h"
#include "TRV_XmlElement.h"
#include "TRV_XmlExporter.h"

namespace {

constexpr const char* KEY_ACTIONS_MODE = "ActionsMode";
constexpr const char* CHILD_ACTION_LIST = "ActionList";

}  // namespace

TRV_SearchActionList::TRV_SearchActionList() : m_ActionsMode(0), m_NextActionId(0)
{
}

TRV_SearchActionList::~TRV_SearchActionList()
{
    ClearAll();
}

int TRV_SearchActionList::AddAction(TRV_SearchAction** action)
{
    if (action)
        *action = nullptr;
    auto* added = new (std::nothrow) TRV_SearchAction();
    if (!added || !added->IsObjectValid() || !AddItemToTail(added, m_NextActionId)) {
        delete added;
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create search action");
        return 0;
    }
    added->SetActionId(m_NextActionId);
    ++m_NextActionId;
    if (action)
        *action = added;
    return 1;
}

int TRV_SearchActionList::GetAction(uint32_t actionId, TRV_SearchAction** action) const
{
    return action ? GetItem(actionId, action) : 0;
}

int TRV_SearchActionList::DeleteAction(uint32_t actionId)
{
    Node* node = GetListItem(actionId);
    if (!node) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid action id - %" PRId32, static_cast<int32_t>(actionId));
        return 0;
    }
    delete node->m_Item;
    return DeleteListItem(node);
}

int TRV_SearchActionList::ClearAll()
{
    for (Node* node = GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    Clear();
    m_NextActionId = 0;
    return 1;
}

uint32_t TRV_SearchActionList::GetTriggeredActionCount(uint32_t count) const
{
    uint32_t triggered = 0;
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetEnable() && node->m_Item->GetActionTrigger() >= count)
            ++triggered;
    }
    return triggered;
}

// ---- configuration-object form

int TRV_SearchActionList::Serialize(TRV_ConfigObj* object) const
{
    if (!object || !object->AddField(KEY_ACTIONS_MODE, m_ActionsMode, 0))
        return 0;
    TRV_ConfigObj* list = object->AddConfigObj(CHILD_ACTION_LIST);
    return list ? SerializeList(list) : 0;
}

int TRV_SearchActionList::SerializeList(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        std::string name = std::to_string(static_cast<int32_t>(node->m_Item->GetActionId()));
        TRV_ConfigObj* child = object->AddConfigObj(name.c_str());
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create Search action config object");
            return 0;
        }
        if (!node->m_Item->Serialize(child))
            return 0;
    }
    return 1;
}

int TRV_SearchActionList::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    uint32_t actionsMode = m_ActionsMode;
    object->GetField(KEY_ACTIONS_MODE, &actionsMode);
    TRV_ConfigObj* list = object->GetConfigObj(CHILD_ACTION_LIST);
    if (!list) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchActionList::Deserialize: Cannot access search action list object");
        return 0;
    }
    if (!DeserializeList(list))
        return 0;
    m_ActionsMode = actionsMode;
    return 1;
}

int TRV_SearchActionList::DeserializeList(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    TRV_SearchActionList read;
    read.m_ActionsMode = m_ActionsMode;
    uint32_t nextId = 0;
    for (const TRV_Field* field = object->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        if (!field->IsConfigObj())
            continue;
        auto* action = new (std::nothrow) TRV_SearchAction();
        if (!action || !action->IsObjectValid()) {
            delete action;
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create Search Action object");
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
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create Search Action object");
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

int TRV_SearchActionList::ImportXml(const TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_SearchActionList read;
    read.m_ActionsMode = m_ActionsMode;
    for (const TRV_ListItem<TRV_XmlElement*>* node = element->GetHead(); node; node = node->m_Next) {
        const TRV_XmlElement* child = node->m_Item;
        if (strcmp(child->GetName(), "ACTION") != 0) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Invalid element '%s' in search action list", child->GetName());
            return 0;
        }
        TRV_SearchAction* action = nullptr;
        if (!read.AddAction(&action) || !action->ImportXml(child))
            return 0;
    }
    return TakeActions(&read);
}

int TRV_SearchActionList::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    if (Count() == 0)
        return 1;
    if (!exporter->AddString(0, "%s", "") || !exporter->AddStartElement(level, "actions"))
        return 0;
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->ExportXml(level + 1, exporter))
            return 0;
    }
    return exporter->AddEndElement(level, "actions");
}

int TRV_SearchActionList::TakeActions(TRV_SearchActionList* other)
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
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create Search Action object");
        return 0;
    }
    m_NextActionId = other->m_NextActionId;
    m_ActionsMode = other->m_ActionsMode;
    other->m_NextActionId = 0;
    return 1;
}
