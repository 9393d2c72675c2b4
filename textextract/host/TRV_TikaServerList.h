// TRV_TikaServerList: the extraction servers of one service host, keyed by
// server id and owned by the list. ServersStatusId changes with every
// addition and deletion. The owner serialises additions, deletions and walks.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "host/TRV_TikaServer.h"

class TRV_ConfigObj;

class TRV_TikaServerList : public TRV_List<TRV_TikaServer*> {
public:
    TRV_TikaServerList() = default;
    TRV_TikaServerList(const TRV_TikaServerList&) = delete;
    TRV_TikaServerList& operator=(const TRV_TikaServerList&) = delete;
    ~TRV_TikaServerList() override;

    // The server on that port when one is listed (its settings unchanged),
    // else a new one (not started) under the next id.
    int AddServer(int online, const char* fileName, uint16_t port, uint32_t heapSize, const char* javaOptions,
                  TRV_TikaServer** server, uint32_t* error);
    // Stops and deletes the server; 0 when no server has that id.
    int DeleteServer(uint32_t serverId);
    int ClearAll();
    int Serialize(TRV_ConfigObj* object) const;
    // Offline copies of the servers of the object.
    int Deserialize(const TRV_ConfigObj* object);
    void Show() const;
    int GetServerByPort(uint16_t port, TRV_TikaServer** server) const;
    int GetServer(uint16_t port, uint32_t heapSize, TRV_TikaServer** server) const;
    int GetStats(uint32_t* idle, uint32_t* active, uint32_t* inactive, uint32_t* error) const;
    uint64_t GetMemoryUsage() const;
    uint32_t GetErrorServers() const;
    uint32_t GetActiveServers() const;
    uint32_t GetServersStatusId() const { return m_ServersStatusId; }
    void UpdateServersStatusId() { m_ServersStatusId++; }

private:
    uint32_t m_NextServerId = 0;
    uint32_t m_ServersStatusId = 0;
};
