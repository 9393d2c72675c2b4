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
    // By type; the first two name the command or job.
    static const char* const kTexts[] = {"Sync Command: ",
                                         "Sync Periodic Job: ",
                                         "Sync Server Configuration Options",
                                         "Sync E-Mail Configuration Options",
                                         "Sync Database Configuration Options",
                                         "Delete Unknown Commands",
                                         "Delete Unknown Periodic Jobs"};
    if (!buffer || !capacity)
        return 0;
    if (m_Type >= sizeof(kTexts) / sizeof(kTexts[0])) {
        snprintf(buffer, capacity, "Invalid Config Sync Item Type - %" PRIu32, m_Type);
        return 0;
    }
    const int named = m_Type == TRV_CFG_SYNC_COMMAND || m_Type == TRV_CFG_SYNC_PERIODIC_JOB;
    snprintf(buffer, capacity, "%s%s", kTexts[m_Type], named ? m_ObjectName : "");
    return 1;
}
