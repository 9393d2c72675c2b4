#include "TRV_CommandList.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "TRV_ConfigObj.h"
#include "TRV_FileSystem.h"
#include "TRV_HbkConfigUser.h"
#include "TRV_HbkDirs.h"
#include "TRV_HbkText.h"
#include "TRV_Path.h"
#include "TRV_Reporter.h"

TRV_CommandList::TRV_CommandList(TRV_HbkConfigUser* userConfig)
    : m_CommandsStatus(0), m_NextCommandId(0), m_UserName{}, m_UserConfig(userConfig)
{
    SetObjectValid(1);
}

TRV_CommandList::~TRV_CommandList()
{
    ClearAll();
}

int TRV_CommandList::ClearAll()
{
    for (Node* node = GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    Clear();
    m_NextCommandId = 0;
    m_CommandsStatus = 0;
    return 1;
}

int TRV_CommandList::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    object->Clear();
    for (Node* node = GetHead(); node; node = node->m_Next) {
        TRV_ConfigObj* child = object->AddConfigObj(node->m_Item->GetName());
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create command object");
            return 0;
        }
        if (!node->m_Item->Serialize(child))
            return 0;
    }
    return 1;
}

int TRV_CommandList::Deserialize(const TRV_ConfigObj* object)
{
    ClearAll();
    if (!object)
        return 0;
    for (uint32_t i = 0; i < object->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!object->GetFieldByIndex(i, &field) || !field->IsConfigObj())
            continue;
        std::unique_ptr<TRV_CommandInfo> info(new (std::nothrow) TRV_CommandInfo());
        if (!info || !info->IsObjectValid()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create command info object");
            return 0;
        }
        if (!info->Deserialize(static_cast<TRV_ConfigObj*>(field)))
            return 0;
        uint32_t id = info->GetId();
        int added = info->GetName()[0] ? AddItemToTail(info.get(), info->GetName(), id)
                                       : AddItemToTail(info.get(), id);
        if (!added) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create command info object");
            return 0;
        }
        info.release();
        if (id != TRV_NO_ID && id >= m_NextCommandId)
            m_NextCommandId = id + 1;
    }
    ++m_CommandsStatus;
    return 1;
}

int TRV_CommandList::IsCommandExists(const char* name) const
{
    return name && GetListItem(name) ? 1 : 0;
}

int TRV_CommandList::GetCommandInfo(uint32_t id, TRV_CommandInfo** info) const
{
    return GetItem(id, info);
}

int TRV_CommandList::GetCommandInfo(const char* name, TRV_CommandInfo** info) const
{
    return name ? GetItem(name, info) : 0;
}

int TRV_CommandList::GetCommandByKey(const char* keys, TRV_CommandInfo** info) const
{
    if (!keys || !*keys)
        return 0;
    for (Node* node = GetHead(); node; node = node->m_Next) {
        if (strcmp(node->m_Item->GetShortcut(), keys) == 0) {
            if (info)
                *info = node->m_Item;
            return 1;
        }
    }
    return 0;
}

int TRV_CommandList::BuildCommandFileName(uint32_t id, char* buffer, uint32_t capacity) const
{
    if (buffer && capacity > 0)
        buffer[0] = '\0';
    if (!m_UserConfig || !buffer)
        return 0;
    char dir[TRV_MAX_PATH];
    char users[TRV_MAX_PATH];
    char user[TRV_MAX_PATH];
    const char* data = m_UserConfig->GetDataDirectory();
    int built = 0;
    if (!m_UserName[0])
        built = TRV_PathJoin(data, "commands", dir, sizeof(dir));
    else
        built = TRV_PathJoin(data, "users", users, sizeof(users)) &&
                TRV_HbkBuildSafePath(users, m_UserName, user, sizeof(user)) &&
                TRV_PathJoin(user, "commands", dir, sizeof(dir));
    if (!built || !TRV_CreateDirectory(dir, nullptr, TRV_DIR_MODE_PRIVATE)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create commands directory - %s", built ? dir : data);
        return 0;
    }
    char name[32];
    snprintf(name, sizeof(name), "%.4" PRIu32 ".qly", id);
    return TRV_PathJoin(dir, name, buffer, capacity);
}

int TRV_CommandList::SetUserName(const char* name)
{
    if (name && *name && !TRV_HbkIsSafeName(name)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::SetUserName: invalid user name - %s", name);
        return 0;
    }
    char copy[TRV_MAX_NAME];
    if (!TRV_HbkCopyText(copy, sizeof(copy), name)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandList::SetUserName: user name too long - %s", name);
        return 0;
    }
    memcpy(m_UserName, copy, sizeof(m_UserName));
    return 1;
}
