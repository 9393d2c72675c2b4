/*
 * Keeps report actions as owned pointers under numeric ids and converts the whole list to and from
 * a configuration object or command XML. Both readers fill a temporary list and hand it to
 * TakeActions once the last child has been read, so a bad child leaves the present actions in
 * place. AddAction numbers actions from m_NextActionId, while Deserialize keeps the stored ids and
 * sets the counter behind them.
 */
#include "settings/actions/TRV_ReportActionList.h"

#include <cinttypes>
#include <cstring>
#include <new>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"

namespace {

constexpr const char* ACTION_LIST_COPY = "ActionList";

}  // namespace

TRV_ReportActionList::TRV_ReportActionList(TRV_HbkConfigUser* userConfig)
    : m_UserConfig(userConfig), m_NextActionId(0)
{
}

TRV_ReportActionList::~TRV_ReportActionList()
{
    ClearAll();
}

int TRV_ReportActionList::AddAction(TRV_ReportAction** action)
{
    if (action)
        *action = nullptr;
    // The nothrow form gives null instead of an exception, and deleting null does nothing, so one
    // branch handles both a failed allocation and an invalid object.
    auto* added = new (std::nothrow) TRV_ReportAction(m_UserConfig);
    if (!added || !added->IsObjectValid()) {
        delete added;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ReportActionList::AddAction: cannot create action object");
        return 0;
    }
    // Action and node must carry the same id: GetAction and DeleteAction search by the node's,
    // Serialize names the child by the action's.
    added->SetActionId(m_NextActionId);
    if (!AddItemToTail(added, m_NextActionId)) {
        delete added;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ReportActionList::AddAction: cannot create action object");
        return 0;
    }
    // Counted up after the action is linked, so a failed add uses no id. Deleting does not count
    // down: after 0, 1 and 2, deleting 2 still makes the next one 3.
    ++m_NextActionId;
    if (action)
        *action = added;
    return 1;
}

int TRV_ReportActionList::GetAction(uint32_t actionId, TRV_ReportAction** action) const
{
    return action ? GetItem(actionId, action) : 0;
}

int TRV_ReportActionList::DeleteAction(uint32_t actionId)
{
    Node* node = GetListItem(actionId);
    if (!node) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ReportActionList::DeleteAction: invalid action id - %" PRIu32, actionId);
        return 0;
    }
    // Deleted while the node still gives its address. Pointers obtained earlier from AddAction or
    // GetAction for this id are invalid from here on.
    delete node->m_Item;
    return DeleteListItem(node);
}

// Ids are not written, so actions 2 and 5 come back from ImportXml as 0 and 1.
int TRV_ReportActionList::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!exporter || !exporter->AddStartElement(level, "report-actions"))
        return 0;
    for (auto* node = GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->ExportXml(level + 1, exporter))
            return 0;
    }
    return exporter->AddEndElement(level, "report-actions");
}

int TRV_ReportActionList::ImportXml(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_ReportActionList read(m_UserConfig);
    for (auto* child = element->GetHead(); child; child = child->m_Next) {
        if (!child->m_Item || strcmp(child->m_Item->GetName(), "REPORT-ACTION") != 0) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ReportActionList::ImportXml: invalid element in the report actions - %s",
                       child->m_Item ? child->m_Item->GetName() : "");
            return 0;
        }
        // The temporary list owns the action from AddAction on, so a failed import needs no delete
        // here; the list's destructor does it on return.
        TRV_ReportAction* action = nullptr;
        if (!read.AddAction(&action) || !action->ImportXml(child->m_Item))
            return 0;
    }
    return TakeActions(&read);
}

int TRV_ReportActionList::ClearAll()
{
    // The nodes hold plain pointers, so the actions are deleted first, while the nodes can still
    // be walked.
    for (Node* node = GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    Clear();
    m_NextActionId = 0;
    return 1;
}

// The next id is not stored; Deserialize works it out again. A list with ids 0 and 3 and next id 7
// therefore comes back, or is copied by SetContents, with next id 4.
int TRV_ReportActionList::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        std::string name = std::to_string(node->m_Item->GetActionId());
        TRV_ConfigObj* child = object->AddConfigObj(name.c_str());
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR,
                       "TRV_ReportActionList::Serialize: Cannot create report action config object");
            return 0;
        }
        if (!node->m_Item->Serialize(child))
            return 0;
    }
    return 1;
}

int TRV_ReportActionList::Deserialize(TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    TRV_ReportActionList read(m_UserConfig);
    uint32_t nextId = 0;
    for (const TRV_Field* field = object->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        if (!field->IsConfigObj())
            continue;
        auto* child = static_cast<TRV_ConfigObj*>(const_cast<TRV_Field*>(field));
        auto* action = new (std::nothrow) TRV_ReportAction(m_UserConfig);
        if (!action || !action->IsObjectValid()) {
            delete action;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ReportActionList::Deserialize: Cannot create action object");
            return 0;
        }
        // Until AddItemToTail succeeds no list owns the action, so both failure paths delete it
        // themselves.
        if (!action->Deserialize(child)) {
            delete action;
            return 0;
        }
        // The id comes from the action's own stored key, not from the name of the child object.
        uint32_t actionId = action->GetActionId();
        if (!read.AddItemToTail(action, actionId)) {
            delete action;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ReportActionList::Deserialize: Cannot create action object");
            return 0;
        }
        // Keeps the largest id plus one whatever the order: ids 4 and then 1 give 5.
        if (actionId + 1 > nextId)
            nextId = actionId + 1;
    }
    read.m_NextActionId = nextId;
    return TakeActions(&read);
}

// The actions are rebuilt, not shared: each is a new object made with this list's user
// configuration, under the id it had in the other.
int TRV_ReportActionList::SetContents(const TRV_ReportActionList* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy(ACTION_LIST_COPY, nullptr);
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}

// Moves the pointers without copying the actions. The other list must not be this one, since
// ClearAll comes first.
int TRV_ReportActionList::TakeActions(TRV_ReportActionList* other)
{
    ClearAll();
    int taken = 1;
    for (Node* node = other->GetHead(); node; node = node->m_Next) {
        if (taken && AddItemToTail(node->m_Item, node->m_Id))
            continue;
        // After one failure the remaining actions are deleted as well, because the other list is
        // about to let go of them.
        taken = 0;
        delete node->m_Item;
    }
    // Clear, not ClearAll: it drops the nodes and leaves the actions, which would otherwise be
    // deleted a second time by the other list's destructor.
    other->Clear();
    if (!taken) {
        ClearAll();
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ReportActionList::Deserialize: Cannot create action object");
        return 0;
    }
    m_NextActionId = other->m_NextActionId;
    other->m_NextActionId = 0;
    return 1;
}
