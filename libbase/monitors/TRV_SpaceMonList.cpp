#include "monitors/TRV_SpaceMonList.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <set>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "text/TRV_String.h"

TRV_SpaceMonList::TRV_SpaceMonList() : m_Ready(0, 0)
{
    m_Ready.Set();
    SetObjectValid(m_Ready.IsObjectValid());
}

TRV_SpaceMonList::~TRV_SpaceMonList()
{
    ClearAll();
}

int TRV_SpaceMonList::IsPathMonitored(const char* path) const
{
    if (!path)
        return 0;
    for (auto* node = GetHead(); node; node = node->m_Next) {
        if (strcmp(node->m_Item->GetPath(), path) == 0)
            return 1;
    }
    return 0;
}

int TRV_SpaceMonList::AddMonitor(TRV_SpaceMon* monitor)
{
    if (!monitor)
        return 0;
    uint32_t id = 0;
    if (!AddItemToTail(monitor, monitor->GetName(), &id))
        return 0;
    monitor->SetMonitorId(id);
    return 1;
}

int TRV_SpaceMonList::AddMonitor(const TRV_ConfigObj* object, uint32_t* id)
{
    auto* monitor = new (std::nothrow) TRV_SpaceMon();
    if (!monitor || !monitor->Deserialize(object, 0) || !AddMonitor(monitor)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonList::AddMonitor: Cannot add space monitor");
        delete monitor;
        return 0;
    }
    if (id)
        *id = monitor->GetMonitorId();
    return 1;
}

int TRV_SpaceMonList::DeleteMonitor(uint32_t id)
{
    TRV_SpaceMon* monitor = nullptr;
    if (!DeleteItem(id, &monitor))
        return 0;
    delete monitor;
    return 1;
}

int TRV_SpaceMonList::SetMonitor(uint32_t id, const TRV_ConfigObj* object)
{
    auto* node = GetListItem(id);
    if (!node || !object)
        return 0;
    TRV_SpaceMon* monitor = node->m_Item;
    // Read into a copy first, so that a bad object changes nothing.
    TRV_SpaceMon updated;
    if (!updated.SetContent(monitor) || !updated.Deserialize(object, 0))
        return 0;
    updated.SetMonitorId(id);
    if (!monitor->SetContent(&updated))
        return 0;
    if (monitor->GetName()[0])
        node->SetName(monitor->GetName());
    return 1;
}

uint32_t TRV_SpaceMonList::GetActiveMonitorCount() const
{
    uint32_t count = 0;
    for (auto* node = GetHead(); node; node = node->m_Next) {
        if (node->m_Item->IsEnabled())
            ++count;
    }
    return count;
}

int TRV_SpaceMonList::BuildStatusList(TRV_ConfigObj* object) const
{
    if (!object || !object->AddField("MonitorsStatus", m_MonitorsStatus, 0))
        return 0;
    for (auto* node = GetHead(); node; node = node->m_Next) {
        const TRV_SpaceMon* m = node->m_Item;
        char name[16];
        snprintf(name, sizeof(name), "%" PRIu32, m->GetMonitorId());
        char total[64] = "--";
        char free[64] = "--";
        char percent[32] = "--";
        if (m->GetStatus() == TRV_STATUS_COMPLETED) {
            TRV_FormatSize(m->GetTotalDiskSpace(), total, sizeof(total));
            TRV_FormatSize(m->GetFreeDiskSpace(), free, sizeof(free));
            snprintf(percent, sizeof(percent), "%.2f%%", m->GetFreeSpacePercent());
        }
        TRV_ConfigObj* child = object->AddConfigObj(name);
        // "Id", "Total" and "Free" are the remote interface's names of the
        // id and the byte counts (the desktop client reads them).
        if (!child || !child->AddField("MonitorId", m->GetMonitorId(), 0) ||
            !child->AddField("Id", m->GetMonitorId(), 0) || !child->AddField("Total", m->GetTotalDiskSpace(), 0) ||
            !child->AddField("Free", m->GetFreeDiskSpace(), 0) ||
            !child->AddField("Enabled", m->IsEnabled(), 0) || !child->AddField("Name", m->GetName(), 0) ||
            !child->AddField("Path", m->GetPath(), 0) || !child->AddField("Status", m->GetStatus(), 0) ||
            !child->AddField("RepStatus", m->GetRepStatus(), 0) ||
            !child->AddField("StatusString", m->GetStatusString(), 0) ||
            !child->AddField("UpdateTime", m->GetUpdateTime(), 0) ||
            !child->AddField("TotalDiskSpace", m->GetTotalDiskSpace(), 0) ||
            !child->AddField("FreeDiskSpace", m->GetFreeDiskSpace(), 0) ||
            !child->AddField("FreeSpacePercent", m->GetFreeSpacePercent(), 0) ||
            !child->AddField("TotalDiskSpaceText", total, 0) || !child->AddField("FreeDiskSpaceText", free, 0) ||
            !child->AddField("FreeSpacePercentText", percent, 0))
            return 0;
    }
    return 1;
}

int TRV_SpaceMonList::ClearAll()
{
    TRV_SpaceMon* monitor = nullptr;
    while (GetHeadItem(&monitor)) {
        DeleteHeadItem();
        delete monitor;
    }
    return Clear();
}

int TRV_SpaceMonList::Serialize(TRV_ConfigObj* object, int runTimeData) const
{
    if (!object)
        return 0;
    for (auto* node = GetHead(); node; node = node->m_Next) {
        char name[16];
        snprintf(name, sizeof(name), "%" PRIu32, node->m_Item->GetMonitorId());
        TRV_ConfigObj* child = object->AddConfigObj(name);
        if (!child || !node->m_Item->Serialize(child, runTimeData)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonList::Serialize: Cannot serialize space monitor - %s",
                       node->m_Item->GetName());
            return 0;
        }
    }
    return 1;
}

int TRV_SpaceMonList::Deserialize(const TRV_ConfigObj* object, int runTimeData)
{
    if (!object)
        return 0;
    ClearAll();
    std::vector<TRV_SpaceMon*> monitors;
    int ok = 1;
    for (uint32_t i = 0; i < object->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!object->GetFieldByIndex(i, &field) || !field->IsConfigObj())
            continue;
        auto* monitor = new (std::nothrow) TRV_SpaceMon();
        if (!monitor) {
            ok = 0;
            break;
        }
        monitor->SetMonitorId(TRV_NO_ID);
        if (!monitor->Deserialize(static_cast<TRV_ConfigObj*>(field), runTimeData)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMonList::Deserialize: Cannot deserialize space monitor - %s",
                       field->GetName());
            delete monitor;
            ok = 0;
            break;
        }
        monitors.push_back(monitor);
    }
    uint32_t nextId = 0;
    std::set<uint32_t> used;
    for (TRV_SpaceMon* monitor : monitors) {
        const uint32_t id = monitor->GetMonitorId();
        if (id == TRV_NO_ID || !used.insert(id).second) {
            monitor->SetMonitorId(TRV_NO_ID);
            continue;
        }
        if (id >= nextId)
            nextId = id + 1;
    }
    SetNextItemId(nextId);
    for (TRV_SpaceMon* monitor : monitors) {
        int added;
        if (monitor->GetMonitorId() == TRV_NO_ID) {
            added = AddMonitor(monitor);
        } else {
            added = AddItemToTail(monitor, monitor->GetName(), monitor->GetMonitorId());
        }
        if (!added) {
            delete monitor;
            ok = 0;
        }
    }
    return ok;
}
