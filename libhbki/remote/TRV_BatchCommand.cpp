#include "remote/TRV_BatchCommand.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"

TRV_BatchCommand::TRV_BatchCommand()
{
    SetObjectValid(1);
}

TRV_BatchCommand::TRV_BatchCommand(const TRV_BatchCommand& other) : TRV_Object()
{
    *this = other;
    SetObjectValid(1);
}

TRV_BatchCommand& TRV_BatchCommand::operator=(const TRV_BatchCommand& other)
{
    if (this == &other)
        return *this;
    TRV_ConfigObj object("BatchCommand", nullptr);
    if (other.Serialize(&object))
        Deserialize(&object);
    m_CommandId = other.m_CommandId;
    m_SessionId = other.m_SessionId;
    m_ProcessStatus = other.m_ProcessStatus;
    m_TasksStatus = other.m_TasksStatus;
    m_SubmittedTasks = other.m_SubmittedTasks;
    m_RunningTasks = other.m_RunningTasks;
    m_CompletedTasks = other.m_CompletedTasks;
    m_ErrorTasks = other.m_ErrorTasks;
    return *this;
}

TRV_BatchCommand::~TRV_BatchCommand()
{
    DeleteAllHosts();
}

int TRV_BatchCommand::AddCommand(uint32_t type, uint32_t id, const char* name)
{
    if (!name || !*name) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BatchCommand::AddCommand: the specified command name is invalid");
        return 0;
    }
    if (m_CommandList.IsItemValid(name))
        return 1;
    if (!m_CommandList.AddItemToTail(type, name, id)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BatchCommand::AddCommand: cannot add command to the list");
        return 0;
    }
    return 1;
}

int TRV_BatchCommand::DeleteCommand(const char* name)
{
    m_CommandList.DeleteItem(name);
    return 1;
}

int TRV_BatchCommand::AddHost(const char* name, TRV_BatchHost** host)
{
    TRV_BatchHost* found = nullptr;
    if (name && m_HostList.GetItem(name, &found) && found) {
        if (host)
            *host = found;
        return 1;
    }
    auto made = std::unique_ptr<TRV_BatchHost>(new (std::nothrow) TRV_BatchHost());
    if (!made) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BatchList::AddHost: cannot create host object");
        return 0;
    }
    made->SetHostId(m_NextHostId);
    made->SetHostName(name);
    if (!name || !*name || !m_HostList.AddItemToTail(made.get(), name, m_NextHostId)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BatchList::AddHost: cannot set host item name");
        return 0;
    }
    ++m_NextHostId;
    if (host)
        *host = made.get();
    made.release();
    return 1;
}

int TRV_BatchCommand::DeleteHost(const char* name)
{
    auto* node = name ? m_HostList.GetListItem(name) : nullptr;
    if (!node) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BatchList::DeleteHost: invalid host name - %s", name ? name : "");
        return 0;
    }
    delete node->m_Item;
    return m_HostList.DeleteListItem(node);
}

int TRV_BatchCommand::DeleteHost(uint32_t id)
{
    auto* node = m_HostList.GetListItem(id);
    if (!node) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BatchList::DeleteHost: invalid host id - %lu", static_cast<unsigned long>(id));
        return 0;
    }
    delete node->m_Item;
    return m_HostList.DeleteListItem(node);
}

int TRV_BatchCommand::DeleteAllHosts()
{
    for (auto* node = m_HostList.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_HostList.Clear();
    m_NextHostId = 0;
    return 1;
}

uint32_t TRV_BatchCommand::GetShareCount() const
{
    uint32_t count = 0;
    for (auto* node = m_HostList.GetHead(); node; node = node->m_Next)
        count += node->m_Item->GetShareList()->Count();
    return count;
}

int TRV_BatchCommand::ClearAll()
{
    m_CommandList.Clear();
    const uint32_t nextHostId = m_NextHostId;
    DeleteAllHosts();
    m_NextHostId = nextHostId;
    return 1;
}

int TRV_BatchCommand::ClearTasks()
{
    m_TaskList.ClearAll();
    m_ProcessStatus = 10;
    m_TasksStatus = 0;
    m_SubmittedTasks = 0;
    m_RunningTasks = 0;
    m_CompletedTasks = 0;
    m_ErrorTasks = 0;
    return 1;
}

int TRV_BatchCommand::UpdateProcessStatus()
{
    if (m_SubmittedTasks && m_CompletedTasks == m_SubmittedTasks)
        m_ProcessStatus = m_ErrorTasks == 0 ? 1 : m_ErrorTasks < m_CompletedTasks ? 22 : 0;
    return 1;
}

int TRV_BatchCommand::GetCommandInfo(TRV_ConfigObj* object) const
{
    return object && object->AddField("CommandId", m_CommandId, 1) &&
                   object->AddField("CommandName", m_CommandName.c_str(), 1) &&
                   object->AddField("ProcessMode", m_ProcessMode, 1) &&
                   object->AddField("CommandCount", m_CommandList.Count(), 1) &&
                   object->AddField("HostCount", m_HostList.Count(), 1) &&
                   object->AddField("ShareCount", GetShareCount(), 1) &&
                   object->AddField("ProcessStatus", m_ProcessStatus, 1)
               ? 1
               : 0;
}

int TRV_BatchCommand::Serialize(TRV_ConfigObj* object) const
{
    if (!object || !object->AddField("CommandId", m_CommandId, 1) ||
        !object->AddField("CommandName", m_CommandName.c_str(), 1) || !object->AddField("ProcessMode", m_ProcessMode, 1))
        return 0;
    TRV_ConfigObj* commands = object->AddConfigObj("CommandList");
    if (!commands)
        return 0;
    for (auto* node = m_CommandList.GetHead(); node; node = node->m_Next) {
        char value[64];
        snprintf(value, sizeof(value), "%lu %lu", static_cast<unsigned long>(node->m_Id),
                 static_cast<unsigned long>(node->m_Item));
        if (!commands->AddField(node->m_Name, value, 0))
            return 0;
    }
    TRV_ConfigObj* hosts = object->AddConfigObj("HostList");
    if (!hosts)
        return 0;
    for (auto* node = m_HostList.GetHead(); node; node = node->m_Next) {
        char name[32];
        snprintf(name, sizeof(name), "%lu", static_cast<unsigned long>(node->m_Item->GetHostId()));
        TRV_ConfigObj* host = hosts->AddConfigObj(name);
        if (!host || !node->m_Item->Serialize(host))
            return 0;
    }
    return 1;
}

int TRV_BatchCommand::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    object->GetField("CommandId", &m_CommandId);
    std::string text;
    if (object->GetField("CommandName", &text))
        m_CommandName = text;
    object->GetField("ProcessMode", &m_ProcessMode);
    m_CommandList.Clear();
    DeleteAllHosts();
    if (const TRV_ConfigObj* commands = object->GetConfigObj("CommandList")) {
        for (uint32_t index = 0; index < commands->GetFieldCount(); ++index) {
            TRV_Field* field = nullptr;
            if (!commands->GetFieldByIndex(index, &field) || !field || field->IsConfigObj())
                continue;
            unsigned long id = 0, type = 0;
            const char* value = field->GetValue();
            if (!value || sscanf(value, "%lu %lu", &id, &type) != 2)
                return 0;
            if (!AddCommand(static_cast<uint32_t>(type), static_cast<uint32_t>(id), field->GetName()))
                return 0;
        }
    }
    if (const TRV_ConfigObj* hosts = object->GetConfigObj("HostList")) {
        for (uint32_t index = 0; index < hosts->GetFieldCount(); ++index) {
            TRV_Field* field = nullptr;
            if (!hosts->GetFieldByIndex(index, &field) || !field || !field->IsConfigObj())
                continue;
            auto host = std::make_unique<TRV_BatchHost>();
            if (!host->Deserialize(static_cast<const TRV_ConfigObj*>(field)) || !host->GetHostName()[0] ||
                m_HostList.IsItemValid(host->GetHostName()) ||
                !m_HostList.AddItemToTail(host.get(), host->GetHostName(), host->GetHostId()))
                return 0;
            if (host->GetHostId() + 1 > m_NextHostId)
                m_NextHostId = host->GetHostId() + 1;
            host.release();
        }
    }
    return 1;
}
