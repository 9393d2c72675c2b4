#include "remote/TRV_CfgSyncItem.h"

#include <cinttypes>
#include <cstdio>

#include "text/TRV_String.h"

TRV_CfgSyncItem::~TRV_CfgSyncItem() = default;

void TRV_CfgSyncItem::SetObjectName(const char* name)
{
    TRV_StrnCpy(m_ObjectName, name ? name : "", sizeof(m_ObjectName));
}

int TRV_CfgSyncItem::BuildDescription(char* buffer, uint32_t capacity) const
{
    if (!buffer || !capacity)
        return 0;
    switch (m_Type) {
    case TRV_CFG_SYNC_COMMAND:
        snprintf(buffer, capacity, "Sync Command: %s", m_ObjectName);
        return 1;
    case TRV_CFG_SYNC_PERIODIC_JOB:
        snprintf(buffer, capacity, "Sync Periodic Job: %s", m_ObjectName);
        return 1;
    case TRV_CFG_SYNC_OPTIONS_SERVER:
        snprintf(buffer, capacity, "Sync Server Configuration Options");
        return 1;
    case TRV_CFG_SYNC_OPTIONS_EMAIL:
        snprintf(buffer, capacity, "Sync E-Mail Configuration Options");
        return 1;
    case TRV_CFG_SYNC_OPTIONS_DATABASE:
        snprintf(buffer, capacity, "Sync Database Configuration Options");
        return 1;
    case TRV_CFG_SYNC_DEL_COMMANDS:
        snprintf(buffer, capacity, "Delete Unknown Commands");
        return 1;
    case TRV_CFG_SYNC_DEL_PERIODIC_JOBS:
        snprintf(buffer, capacity, "Delete Unknown Periodic Jobs");
        return 1;
    default:
        snprintf(buffer, capacity, "Invalid Config Sync Item Type - %" PRIu32, m_Type);
        return 0;
    }
}
