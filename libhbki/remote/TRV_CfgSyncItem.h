// One thing configuration sync can copy to other servers: a saved command,
// a periodic job (both by the local id and name), or one of the five fixed
// items (server options, e-mail options, database options, deleting the
// target's commands or jobs that the local side does not have). Owned by
// the sync manager's item list; copied by value. One thread at a time.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

// Item types.
constexpr uint32_t TRV_CFG_SYNC_COMMAND = 0;
constexpr uint32_t TRV_CFG_SYNC_PERIODIC_JOB = 1;
constexpr uint32_t TRV_CFG_SYNC_OPTIONS_SERVER = 2;
constexpr uint32_t TRV_CFG_SYNC_OPTIONS_EMAIL = 3;
constexpr uint32_t TRV_CFG_SYNC_OPTIONS_DATABASE = 4;
constexpr uint32_t TRV_CFG_SYNC_DEL_COMMANDS = 5;
constexpr uint32_t TRV_CFG_SYNC_DEL_PERIODIC_JOBS = 6;

class TRV_CfgSyncItem : public TRV_Object {
public:
    TRV_CfgSyncItem() { SetObjectValid(1); }
    TRV_CfgSyncItem(const TRV_CfgSyncItem&) = default;
    TRV_CfgSyncItem& operator=(const TRV_CfgSyncItem&) = default;
    ~TRV_CfgSyncItem() override;

    uint32_t GetId() const { return m_Id; }
    void SetId(uint32_t id) { m_Id = id; }
    uint32_t GetType() const { return m_Type; }
    void SetType(uint32_t type) { m_Type = type; }
    int IsSelected() const { return m_Selected; }
    void SetSelected(int selected) { m_Selected = selected ? 1 : 0; }
    uint32_t GetObjectId() const { return m_ObjectId; }
    void SetObjectId(uint32_t id) { m_ObjectId = id; }
    const char* GetObjectName() const { return m_ObjectName; }
    void SetObjectName(const char* name);

    // The item's line for the user ("Sync Command: Scan" ...) into the
    // buffer; for a type that is not an item's, "Invalid Config Sync Item
    // Type - <type>" and 0.
    int BuildDescription(char* buffer, uint32_t capacity) const;

private:
    uint32_t m_Id = TRV_NO_ID;
    uint32_t m_Type = TRV_NO_ID;
    int m_Selected = 0;
    uint32_t m_ObjectId = TRV_NO_ID;
    char m_ObjectName[260] = {};
};
