/*
 * Keeps the records of a controller and their counters consistent under one mutex. A record enters
 * through AppendAction, is counted by AddAction and counted off by ActionCompleted, or is taken
 * back by WithdrawAction when it could not be queued. Deletion of finished records runs through
 * DeleteFinished, which adjusts the counters. Public methods take the mutex and the private
 * helpers expect it held; std::mutex is not recursive, so no public method may be called under the
 * lock.
 */
#include "search/TRV_SearchActionResults.h"

#include <cinttypes>
#include <cstdio>
#include <new>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Reporter.h"

namespace {

// Pending, running and null entries give false, which keeps the delete methods off records that
// still have to be carried out.
bool IsFinished(const TRV_SearchActionResult* record)
{
    return record && (record->GetProcessStatus() == TRV_SEARCH_ACTION_DONE ||
                      record->GetProcessStatus() == TRV_SEARCH_ACTION_FAILED);
}

}  // namespace

TRV_SearchActionResults::TRV_SearchActionResults()
{
    SetObjectValid(1);
}

TRV_SearchActionResults::~TRV_SearchActionResults()
{
    // The list holds bare pointers, so the records have to be freed here.
    ClearAll();
}

int TRV_SearchActionResults::AppendAction(TRV_SearchActionResult* record)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    uint32_t id = 0;
    if (!record || !AddItemToTail(record, &id))
        return 0;
    // The list chooses the id during insertion, so the record can learn it only now.
    record->SetActionId(id);
    return 1;
}

int TRV_SearchActionResults::Unlink(uint32_t id)
{
    auto* node = GetListItem(id);
    if (!node)
        return 0;
    delete node->m_Item;
    DeleteListItem(node);
    return 1;
}

void TRV_SearchActionResults::RemoveAction(uint32_t id)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    Unlink(id);
}

void TRV_SearchActionResults::AddAction()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    ++m_SubmittedActions;
    ++m_ActiveActions;
}

void TRV_SearchActionResults::WithdrawAction(uint32_t id)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // The counters change only when the record was found, so a second call with the same id has no
    // effect.
    if (!Unlink(id))
        return;
    // The test keeps the unsigned counter from wrapping below 0.
    if (m_SubmittedActions)
        --m_SubmittedActions;
    if (m_ActiveActions)
        --m_ActiveActions;
}

// Moves one record from active to completed. A failed one counts as completed and as an error, so
// errors are a subset of completed.
void TRV_SearchActionResults::ActionCompleted(int ok)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    ++m_CompletedActions;
    if (!ok)
        ++m_ErrorActions;
    if (m_ActiveActions)
        --m_ActiveActions;
}

// Expects the lock held. SubmittedActions stays as it is: with 5 submitted, 3 completed and 1
// error, deleting the failed record leaves 5, 2 and 0.
int TRV_SearchActionResults::DeleteFinished(TRV_ListItem<TRV_SearchActionResult*>* node)
{
    if (!node || !IsFinished(node->m_Item))
        return 0;
    if (m_CompletedActions)
        --m_CompletedActions;
    if (node->m_Item->GetProcessStatus() == TRV_SEARCH_ACTION_FAILED && m_ErrorActions)
        --m_ErrorActions;
    delete node->m_Item;
    DeleteListItem(node);
    return 1;
}

int TRV_SearchActionResults::DeleteAction(uint32_t id)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return DeleteFinished(GetListItem(id));
}

int TRV_SearchActionResults::TrimFinished(uint32_t maximum)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (Count() <= maximum)
        return 0;
    // Removes one record per call, the finished one nearest the head, and returns at once because
    // the node is gone. With 103 finished records and a maximum of 100, three calls are needed.
    for (auto* node = GetHead(); node; node = node->m_Next) {
        if (IsFinished(node->m_Item))
            return DeleteFinished(node);
    }
    return 0;
}

int TRV_SearchActionResults::ClearCompletedActions()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    auto* node = GetHead();
    while (node) {
        // The next node is read first, as DeleteFinished may destroy this one.
        auto* next = node->m_Next;
        DeleteFinished(node);
        node = next;
    }
    return 1;
}

int TRV_SearchActionResults::ClearAll()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    for (auto* node = GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    // Until the nodes are dropped they point at deleted records, so both steps belong under the
    // same lock.
    Clear();
    m_SubmittedActions = 0;
    m_CompletedActions = 0;
    m_ActiveActions = 0;
    m_ErrorActions = 0;
    return 1;
}

uint32_t TRV_SearchActionResults::GetSubmittedActions() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_SubmittedActions;
}

uint32_t TRV_SearchActionResults::GetCompletedActions() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_CompletedActions;
}

uint32_t TRV_SearchActionResults::GetActiveActions() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_ActiveActions;
}

uint32_t TRV_SearchActionResults::GetErrorActions() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_ErrorActions;
}

int TRV_SearchActionResults::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    std::lock_guard<std::mutex> lock(m_Lock);
    object->AddField("SubmittedActions", m_SubmittedActions, 0);
    object->AddField("CompletedActions", m_CompletedActions, 0);
    object->AddField("ActiveActions", m_ActiveActions, 0);
    object->AddField("ErrorActions", m_ErrorActions, 0);
    TRV_ConfigObj* list = object->AddConfigObj("ActionList");
    if (!list) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot add action list object");
        return 0;
    }
    for (auto* node = GetHead(); node; node = node->m_Next) {
        char name[32];
        // The child is named after the id in decimal, so record 7 becomes "7".
        snprintf(name, sizeof(name), "%ld", static_cast<long>(node->m_Item->GetActionId()));
        TRV_ConfigObj* child = list->AddConfigObj(name);
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot add action object");
            return 0;
        }
        node->m_Item->Serialize(child);
    }
    return 1;
}

int TRV_SearchActionResults::Deserialize(const TRV_ConfigObj* object)
{
    // Has to come before the lock below, because ClearAll takes the same mutex. It also means that
    // a null object leaves the list empty.
    ClearAll();
    if (!object)
        return 0;
    std::lock_guard<std::mutex> lock(m_Lock);
    object->GetField("SubmittedActions", &m_SubmittedActions);
    object->GetField("CompletedActions", &m_CompletedActions);
    object->GetField("ActiveActions", &m_ActiveActions);
    object->GetField("ErrorActions", &m_ErrorActions);
    const TRV_ConfigObj* list = object->GetConfigObj("ActionList");
    if (!list) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get action list object");
        return 0;
    }
    for (uint32_t i = 0; i < list->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        const TRV_ConfigObj* child = list->GetFieldByIndex(i, &field) && field ? list->GetConfigObj(field->GetName())
                                                                               : nullptr;
        // An entry that does not lead to a child object is passed over without failing the load.
        if (!child)
            continue;
        auto* record = new (std::nothrow) TRV_SearchActionResult();
        if (!record) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create action object");
            return 0;
        }
        record->Deserialize(child);
        // Inserted under its stored id, so the ids match those of the serialized list. On failure
        // the record still belongs to this method, while records loaded before it stay in the
        // list.
        if (!AddItemToTail(record, record->GetActionId())) {
            delete record;
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create action object");
            return 0;
        }
    }
    return 1;
}
