/*
 * Keeps running statistics of the inputs of tasks: totals, one record per recent task, and one
 * record per server and per share met in the input paths. Update adds a task and walks its paths,
 * finding or creating the server and share records by name and counting the task on them. The
 * three lists hold raw pointers that this class owns, so records leave them through DeleteAll or
 * the trimming in Update, which free them. Serialize and Deserialize save and reload the whole
 * state, with record ids and names restored so that later updates find the same records.
 */
#include "monitors/TRV_InputStats.h"

#include <cinttypes>
#include <cstdio>
#include <new>
#include <set>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_SigSha1.h"
#include "fs/TRV_Path.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// Serialises the records of a list into a child named name, one grandchild
// per record named by its id.
template <typename T>
int SerializeList(const TRV_List<T*>& list, TRV_ConfigObj* object, const char* name)
{
    TRV_ConfigObj* child = object->AddConfigObj(name);
    if (!child)
        return 0;
    for (auto* node = list.GetHead(); node; node = node->m_Next) {
        // Ten digits of the largest 32-bit id and the terminator fit in 16 bytes.
        char id[16];
        snprintf(id, sizeof(id), "%" PRIu32, node->m_Id);
        TRV_ConfigObj* record = child->AddConfigObj(id);
        if (!record || !node->m_Item->Serialize(record))
            return 0;
    }
    return 1;
}

// Reads the records of the child name; idOf gives a record's id and nameOf
// its node name (null for none).
template <typename T, typename IdOf, typename NameOf>
int DeserializeList(TRV_List<T*>& list, const TRV_ConfigObj* object, const char* name, IdOf idOf, NameOf nameOf)
{
    const TRV_ConfigObj* child = object->GetConfigObj(name);
    // A list that was not saved counts as empty, not as a failure.
    if (!child)
        return 1;
    uint32_t nextId = 0;
    for (uint32_t i = 0; i < child->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!child->GetFieldByIndex(i, &field) || !field->IsConfigObj())
            continue;
        T* record = new (std::nothrow) T();
        // The checks run in this order because the name and id passed to the list are read from
        // the record that Deserialize has just filled. Until the list takes the record it belongs
        // to this function, which deletes it on failure.
        if (!record || !record->Deserialize(static_cast<TRV_ConfigObj*>(field)) ||
            !list.AddItemToTail(record, nameOf(record), idOf(record))) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_InputStats::Deserialize: Cannot read %s record - %s", name,
                       field->GetName());
            delete record;
            // Records read before the failure stay in the list, so the next id must still lie
            // above theirs.
            list.SetNextItemId(nextId);
            return 0;
        }
        // The next id ends one above the highest one read, whatever the order: ids 4, 7 and 5 give
        // 8. New records then cannot repeat a loaded id.
        if (idOf(record) >= nextId)
            nextId = idOf(record) + 1;
    }
    list.SetNextItemId(nextId);
    return 1;
}

}  // namespace

TRV_InputStats::TRV_InputStats()
{
    SetObjectValid(1);
}

TRV_InputStats::~TRV_InputStats()
{
    ClearAll();
}

// Takes the pointer from the head before its node is removed, then frees the record, as it could
// not be reached afterwards.
template <typename T>
void TRV_InputStats::DeleteAll(TRV_List<T*>& list)
{
    T* item = nullptr;
    while (list.GetHeadItem(&item)) {
        list.DeleteHeadItem();
        delete item;
    }
    list.Clear();
}

int TRV_InputStats::ClearAll()
{
    DeleteAll(m_Tasks);
    DeleteAll(m_Servers);
    DeleteAll(m_Shares);
    m_TotalTasks = 0;
    m_TotalFiles = 0;
    m_TotalSpace = 0;
    m_FirstTaskTime = 0;
    m_LastTaskTime = 0;
    return 1;
}

int TRV_InputStats::Update(const TRV_List<uint32_t>* inputs, uint64_t totalFiles, uint64_t totalSpace)
{
    if (!inputs)
        return 0;
    const uint64_t now = TRV_GetAbsTime();
    auto* task = new (std::nothrow) TRV_InputStatsTask();
    uint32_t taskId = 0;
    // The list assigns the id that the record then keeps as its own.
    if (!task || !m_Tasks.AddItemToTail(task, &taskId)) {
        delete task;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_InputStats::Update: Cannot create task statistics");
        return 0;
    }
    task->SetTaskId(taskId);
    task->SetAbsTime(now);
    task->SetTotalFiles(totalFiles);
    task->SetTotalSpace(totalSpace);

    TRV_SigSha1 signature;
    std::set<uint32_t> serversSeen;
    std::set<uint32_t> sharesSeen;
    uint32_t dirs = 0;
    int ok = 1;
    for (auto* node = inputs->GetHead(); node; node = node->m_Next) {
        const char* path = node->m_Name;
        if (!path || !*path)
            continue;
        ++dirs;
        signature.Update(path);
        // The separator keeps path boundaries in the signature: "ab", "c" and "a", "bc" would
        // otherwise hash alike. The order of the paths matters too.
        signature.Update("\n");
        char host[TRV_MAX_PATH];
        char shareName[TRV_MAX_PATH];
        // A path without a network location still counts as an input directory and in the
        // signature, but touches no server or share.
        if (!TRV_GetNetworkLocation(path, host, sizeof(host), shareName, sizeof(shareName)))
            continue;
        // Look up by the names as the records keep them (cut to their fields).
        char hostKey[TRV_INPUT_SERVER_NAME_SIZE];
        char shareKey[TRV_MAX_NAME];
        // Deserialize adds the records back under these shortened names, so a lookup by a longer
        // name would miss after a reload and create a second record.
        TRV_StrnCpy(hostKey, host, sizeof(hostKey));
        TRV_StrnCpy(shareKey, shareName, sizeof(shareKey));

        TRV_InputStatsServer* server = nullptr;
        if (!m_Servers.GetItem(hostKey, &server)) {
            server = new (std::nothrow) TRV_InputStatsServer();
            uint32_t id = 0;
            if (!server || !m_Servers.AddItemToTail(server, hostKey, &id)) {
                delete server;
                // A failure ends the walk but not the update: the task keeps what was counted so
                // far, the totals still grow and 0 is returned.
                ok = 0;
                break;
            }
            server->SetServerId(id);
            server->SetServerName(hostKey);
            server->SetFirstTaskTime(now);
            task->AddNewServer();
        }
        // A server counts a task once, however many of its paths are in the input. Three paths on
        // two shares of one server add one task to the server and one to each share, and the task
        // records 1 server and 2 shares.
        if (serversSeen.insert(server->GetServerId()).second) {
            server->AddTask();
            server->SetLastTaskTime(now);
        }

        TRV_InputStatsShare* share = nullptr;
        if (!m_Shares.GetItem(shareKey, &share)) {
            share = new (std::nothrow) TRV_InputStatsShare();
            uint32_t id = 0;
            if (!share || !m_Shares.AddItemToTail(share, shareKey, &id)) {
                delete share;
                ok = 0;
                break;
            }
            share->SetShareId(id);
            share->SetShareName(shareKey);
            share->SetServerId(server->GetServerId());
            share->SetFirstTaskTime(now);
            server->AddShare();
            task->AddNewShare();
        }
        if (sharesSeen.insert(share->GetShareId()).second) {
            share->AddTask();
            share->SetLastTaskTime(now);
        }
    }
    signature.Finish();
    char text[TRV_INPUT_SIGNATURE_SIZE];
    signature.BuildSigString(text, sizeof(text));
    task->SetInputSignature(text);
    task->SetInputDirs(dirs);
    task->SetInputServers(static_cast<uint32_t>(serversSeen.size()));
    task->SetInputShares(static_cast<uint32_t>(sharesSeen.size()));

    // Only the latest task records are kept (the totals count every task):
    // a server runs tasks without end, and the records are saved with the
    // user configuration.
    TRV_InputStatsTask* oldest = nullptr;
    // The new task is at the tail and the oldest go first. It is filled in completely before this
    // point and not used after it.
    while (m_Tasks.Count() > TRV_INPUT_STATS_MAX_TASKS && m_Tasks.GetHeadItem(&oldest)) {
        m_Tasks.DeleteHeadItem();
        delete oldest;
    }

    ++m_TotalTasks;
    m_TotalFiles += totalFiles;
    m_TotalSpace += totalSpace;
    // Zero means that no task has been counted yet, so the first time is set once and kept until
    // ClearAll.
    if (!m_FirstTaskTime)
        m_FirstTaskTime = now;
    m_LastTaskTime = now;
    if (!ok)
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_InputStats::Update: Cannot create server or share statistics");
    return ok;
}

int TRV_InputStats::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    // The chain stops at the first failure, which leaves the object partly filled.
    return object->AddField("TotalTasks", m_TotalTasks, 0) && object->AddField("TotalFiles", m_TotalFiles, 0) &&
                   object->AddField("TotalSpace", m_TotalSpace, 0) &&
                   object->AddField("FirstTaskTime", m_FirstTaskTime, 0) &&
                   object->AddField("LastTaskTime", m_LastTaskTime, 0) && SerializeList(m_Tasks, object, "Tasks") &&
                   SerializeList(m_Servers, object, "Servers") && SerializeList(m_Shares, object, "Shares")
               ? 1
               : 0;
}

int TRV_InputStats::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    // Old records must go first or the loaded ones would be appended to them. A null object
    // returns earlier and leaves the statistics as they were.
    ClearAll();
    // The results for the totals are not checked, so a missing one does not fail the load.
    object->GetField("TotalTasks", &m_TotalTasks);
    object->GetField("TotalFiles", &m_TotalFiles);
    object->GetField("TotalSpace", &m_TotalSpace);
    object->GetField("FirstTaskTime", &m_FirstTaskTime);
    object->GetField("LastTaskTime", &m_LastTaskTime);
    // Tasks are added without a name, as in Update, while servers and shares need theirs for its
    // lookups. A list that fails stops the ones after it, and what was already read stays.
    return DeserializeList(
               m_Tasks, object, "Tasks", [](const TRV_InputStatsTask* t) { return t->GetTaskId(); },
               [](const TRV_InputStatsTask*) -> const char* { return nullptr; }) &&
                   DeserializeList(
                       m_Servers, object, "Servers", [](const TRV_InputStatsServer* s) { return s->GetServerId(); },
                       [](const TRV_InputStatsServer* s) { return s->GetServerName(); }) &&
                   DeserializeList(
                       m_Shares, object, "Shares", [](const TRV_InputStatsShare* s) { return s->GetShareId(); },
                       [](const TRV_InputStatsShare* s) { return s->GetShareName(); })
               ? 1
               : 0;
}
