#include "remote/TRV_BatchHost.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"

TRV_BatchHost::TRV_BatchHost()
{
    SetObjectValid(1);
}

TRV_BatchHost::TRV_BatchHost(const TRV_BatchHost& other) : TRV_Object()
{
    SetObjectValid(SetContent(&other));
}

TRV_BatchHost& TRV_BatchHost::operator=(const TRV_BatchHost& other)
{
    if (this != &other)
        SetContent(&other);
    return *this;
}

TRV_BatchHost::~TRV_BatchHost() = default;

int TRV_BatchHost::AddShare(const char* path)
{
    if (path && m_ShareList.IsItemValid(path))
        return 1;
    if (!path || !*path || !m_ShareList.AddItemToTail(0u, path)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BatchHost::AddShare: cannot add share - %s", path ? path : "");
        return 0;
    }
    return 1;
}

int TRV_BatchHost::DeleteShare(const char* path)
{
    return m_ShareList.DeleteItem(path);
}

int TRV_BatchHost::DeleteAllShares()
{
    m_ShareList.Clear();
    return 1;
}

int TRV_BatchHost::ClearAll()
{
    return DeleteAllShares();
}

int TRV_BatchHost::Serialize(TRV_ConfigObj* object) const
{
    if (!object || !object->AddField("HostId", m_HostId, 1) || !object->AddField("HostName", m_HostName.c_str(), 1))
        return 0;
    TRV_ConfigObj* shares = object->AddConfigObj("ShareList");
    if (!shares)
        return 0;
    for (auto* node = m_ShareList.GetHead(); node; node = node->m_Next) {
        if (!shares->AddField(node->m_Name, node->m_Item, 0))
            return 0;
    }
    return 1;
}

int TRV_BatchHost::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    object->GetField("HostId", &m_HostId);
    std::string name;
    if (object->GetField("HostName", &name))
        m_HostName = name;
    m_ShareList.Clear();
    const TRV_ConfigObj* shares = object->GetConfigObj("ShareList");
    for (uint32_t index = 0; shares && index < shares->GetFieldCount(); ++index) {
        TRV_Field* field = nullptr;
        if (!shares->GetFieldByIndex(index, &field) || !field || !field->GetName() || !*field->GetName())
            continue;
        const char* value = field->GetValue();
        const uint32_t number = value ? static_cast<uint32_t>(strtoul(value, nullptr, 10)) : 0;
        if (!m_ShareList.IsItemValid(field->GetName()) && !m_ShareList.AddItemToTail(number, field->GetName()))
            return 0;
    }
    return 1;
}

int TRV_BatchHost::SetContent(const TRV_BatchHost* other)
{
    if (!other)
        return 0;
    TRV_ConfigObj object("BatchHost", nullptr);
    return other->Serialize(&object) && Deserialize(&object) ? 1 : 0;
}
