// One server that the operations' inputs touched: how many of its shares
// were seen and how many tasks used it, and when. Owned by TRV_InputStats;
// copied field by field.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"

class TRV_ConfigObj;

constexpr uint32_t TRV_INPUT_SERVER_NAME_SIZE = 64;

class TRV_InputStatsServer : public TRV_Object {
public:
    TRV_InputStatsServer();
    TRV_InputStatsServer(const TRV_InputStatsServer&) = default;
    TRV_InputStatsServer& operator=(const TRV_InputStatsServer&) = default;
    ~TRV_InputStatsServer() override;

    uint32_t GetServerId() const { return m_ServerId; }
    void SetServerId(uint32_t id) { m_ServerId = id; }
    const char* GetServerName() const { return m_ServerName; }
    // Cuts the name to 63 bytes.
    int SetServerName(const char* name);
    uint32_t GetTotalShares() const { return m_TotalShares; }
    void SetTotalShares(uint32_t count) { m_TotalShares = count; }
    void AddShare() { ++m_TotalShares; }
    uint32_t GetTotalTasks() const { return m_TotalTasks; }
    void SetTotalTasks(uint32_t count) { m_TotalTasks = count; }
    void AddTask() { ++m_TotalTasks; }
    uint64_t GetFirstTaskTime() const { return m_FirstTaskTime; }
    void SetFirstTaskTime(uint64_t time) { m_FirstTaskTime = time; }
    uint64_t GetLastTaskTime() const { return m_LastTaskTime; }
    void SetLastTaskTime(uint64_t time) { m_LastTaskTime = time; }

    // Keys "ServerId", "ServerName", "TotalShares", "TotalTasks",
    // "FirstTaskTime", "LastTaskTime"; Deserialize leaves fields of missing
    // keys.
    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(const TRV_ConfigObj* object);

private:
    uint32_t m_ServerId = 0;
    char m_ServerName[TRV_INPUT_SERVER_NAME_SIZE] = {};
    uint32_t m_TotalShares = 0;
    uint32_t m_TotalTasks = 0;
    uint64_t m_FirstTaskTime = 0;
    uint64_t m_LastTaskTime = 0;
};
