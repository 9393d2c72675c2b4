/*
 * Keeps the extraction servers as a linked list of owned objects, each filed under the id that
 * AddServer or Deserialize gives it. Control reaches a server either through its id, which is the
 * list key, or through a walk that compares port and heap size. The counting methods and Serialize
 * walk the same nodes and read each server's current values, so nothing is cached here. The two
 * counters must move together with the list: the next id only after an insertion has succeeded,
 * the status id when AddServer or DeleteServer has changed the membership.
 */
#include "host/TRV_TikaServerList.h"

#include <cinttypes>
#include <cstdio>
#include <new>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"

TRV_TikaServerList::~TRV_TikaServerList()
{
    // Runs while the nodes still exist; they hold plain pointers, so the servers have to be
    // deleted through them first.
    ClearAll();
}

int TRV_TikaServerList::AddServer(int online, const char* fileName, uint16_t port, uint32_t heapSize,
                                  const char* javaOptions, TRV_TikaServer** server, uint32_t* error)
{
    // A listed port ends the call with success: the file name, heap size and Java options passed
    // in are ignored, and neither counter moves.
    if (GetServerByPort(port, server))
        return 1;
    auto* made = new (std::nothrow) TRV_TikaServer(online);
    if (!made) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaServerList::AddServer: cannot create server object");
        *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    // The object is not in the list yet, so each failure from here on has to delete it.
    if (!made->SetConfig(fileName, port, heapSize, javaOptions, error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaServerList::AddServer: cannot set Tika server configuration");
        delete made;
        return 0;
    }
    if (!AddItemToTail(made, m_NextServerId)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaServerList::AddServer: Cannot add server object");
        *error = TRV_ERR_NO_MEMORY;
        delete made;
        return 0;
    }
    // The id is the key just used for the insertion. Both counters advance only now, so a failed
    // attempt uses up no id.
    made->SetServerId(m_NextServerId);
    m_NextServerId++;
    m_ServersStatusId++;
    *server = made;
    return 1;
}

int TRV_TikaServerList::DeleteServer(uint32_t serverId)
{
    TRV_TikaServer* server = nullptr;
    // DeleteItem takes the node out and hands back its pointer, which leaves this method to delete
    // the server.
    if (!DeleteItem(serverId, &server))
        return 0;
    delete server;
    m_ServersStatusId++;
    return 1;
}

int TRV_TikaServerList::ClearAll()
{
    // Deletes only the servers; the nodes stay intact for the walk until Clear drops them. Ids
    // then start again from 0, so an id kept from before may later name another server.
    for (Node* node = GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    Clear();
    m_NextServerId = 0;
    m_ServersStatusId = 0;
    return 1;
}

int TRV_TikaServerList::Serialize(TRV_ConfigObj* object) const
{
    for (Node* node = GetHead(); node; node = node->m_Next) {
        // The longest 32-bit id, 4294967295, has 10 digits, so it fits with its terminator.
        char name[16];
        snprintf(name, sizeof(name), "%" PRIu32, node->m_Item->GetServerId());
        TRV_ConfigObj* child = object->AddConfigObj(name);
        // On failure the children added so far stay in the object, so the caller should discard
        // it.
        if (!child || !node->m_Item->Serialize(child))
            return 0;
    }
    return 1;
}

int TRV_TikaServerList::Deserialize(const TRV_ConfigObj* object)
{
    // Existing servers go first, even when the object turns out to be null. A failure further down
    // leaves the servers read before it in the list.
    ClearAll();
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaServerList::Deserialize: no config object");
        return 0;
    }
    for (uint32_t i = 0; i < object->GetFieldCount(); i++) {
        TRV_Field* field = nullptr;
        // Plain fields are skipped; only nested objects describe servers.
        if (!object->GetFieldByIndex(i, &field) || !field->IsConfigObj())
            continue;
        auto* server = new (std::nothrow) TRV_TikaServer(0);
        if (!server) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaServerList::Deserialize: Cannot create server object");
            return 0;
        }
        if (!server->Deserialize(static_cast<const TRV_ConfigObj*>(field)) ||
            !AddItemToTail(server, server->GetServerId())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaServerList::Deserialize: Cannot deserialize server object");
            delete server;
            return 0;
        }
        // Keeps the next id above the ids read: ids 0, 3 and 1 leave it at 4, so a later AddServer
        // does not reuse one.
        if (server->GetServerId() + 1 > m_NextServerId)
            m_NextServerId = server->GetServerId() + 1;
    }
    return 1;
}

void TRV_TikaServerList::Show() const
{
    if (Count() == 0) {
        printf("No Tika Servers to display.\n");
        return;
    }
    printf("%" PRIu32 " Tika Server%s:\n\n", Count(), Count() == 1 ? "" : "s");
    for (Node* node = GetHead(); node; node = node->m_Next)
        printf("%" PRIu32 " - Port: %d - File Name: %s\n", node->m_Item->GetServerId(), node->m_Item->GetPortNumber(),
               node->m_Item->GetFileName().c_str());
}

int TRV_TikaServerList::GetServerByPort(uint16_t port, TRV_TikaServer** server) const
{
    // The first match in list order wins. The output pointer is left untouched when no server has
    // the port.
    for (Node* node = GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetPortNumber() == port) {
            *server = node->m_Item;
            return 1;
        }
    }
    return 0;
}

int TRV_TikaServerList::GetServer(uint16_t port, uint32_t heapSize, TRV_TikaServer** server) const
{
    for (Node* node = GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetPortNumber() == port && node->m_Item->GetHeapSize() == heapSize) {
            *server = node->m_Item;
            return 1;
        }
    }
    return 0;
}

int TRV_TikaServerList::GetStats(uint32_t* idle, uint32_t* active, uint32_t* inactive, uint32_t* error) const
{
    *idle = *active = *inactive = *error = 0;
    for (Node* node = GetHead(); node; node = node->m_Next) {
        switch (node->m_Item->GetProcessStatus()) {
        case TRV_TIKA_SERVER_IDLE:
            ++*idle;
            break;
        case TRV_TIKA_SERVER_ACTIVE:
            ++*active;
            break;
        case TRV_TIKA_SERVER_INACTIVE:
            ++*inactive;
            break;
        case TRV_TIKA_SERVER_ERROR:
            ++*error;
            break;
        // Pending servers, and states not named above, are counted nowhere. States 10, 11, 11 and
        // 14 give one idle and two active, a sum of 3 for 4 servers.
        default:
            break;
        }
    }
    return 1;
}

uint64_t TRV_TikaServerList::GetMemoryUsage() const
{
    uint64_t total = 0;
    for (Node* node = GetHead(); node; node = node->m_Next)
        total += node->m_Item->GetMemoryUsage();
    return total;
}

uint32_t TRV_TikaServerList::GetErrorServers() const
{
    // Left unset because GetStats zeroes all four before it counts.
    uint32_t idle, active, inactive, error;
    GetStats(&idle, &active, &inactive, &error);
    return error;
}

uint32_t TRV_TikaServerList::GetActiveServers() const
{
    uint32_t idle, active, inactive, error;
    GetStats(&idle, &active, &inactive, &error);
    return active;
}
