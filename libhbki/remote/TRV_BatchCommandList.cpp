#include "remote/TRV_BatchCommandList.h"

#include <cstdio>
#include <memory>
#include <new>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"

TRV_BatchCommandList::TRV_BatchCommandList() = default;

TRV_BatchCommandList::~TRV_BatchCommandList()
{
    ClearAll();
}

int TRV_BatchCommandList::AddCommand(const char* name, TRV_BatchCommand** command)
{
    if (!name || !*name || IsItemValid(name)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BatchCommandList::AddCommand: duplicate command name - %s", name ? name : "");
        return 0;
    }
    auto made = std::make_unique<TRV_BatchCommand>();
    made->SetCommandName(name);
    made->SetCommandId(m_NextCommandId);
    if (!AddItemToTail(made.get(), name, m_NextCommandId))
        return 0;
    ++m_NextCommandId;
    if (command)
        *command = made.get();
    made.release();
    return 1;
}

int TRV_BatchCommandList::DeleteCommand(const char* name)
{
    auto* node = name ? GetListItem(name) : nullptr;
    if (!node) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BatchCommandList::DeleteCommand: invalid command name - %s", name ? name : "");
        return 0;
    }
    delete node->m_Item;
    return DeleteListItem(node);
}

int TRV_BatchCommandList::DeleteCommand(uint32_t id)
{
    auto* node = GetListItem(id);
    if (!node) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BatchCommandList::DeleteCommand: invalid command id - %lu",
                   static_cast<unsigned long>(id));
        return 0;
    }
    delete node->m_Item;
    return DeleteListItem(node);
}

int TRV_BatchCommandList::ClearAll()
{
    for (auto* node = GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    Clear();
    m_NextCommandId = 0;
    return 1;
}

int TRV_BatchCommandList::GetCommandsInfo(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    for (auto* node = GetHead(); node; node = node->m_Next) {
        char name[32];
        snprintf(name, sizeof(name), "%lu", static_cast<unsigned long>(node->m_Item->GetCommandId()));
        TRV_ConfigObj* child = object->AddConfigObj(name);
        if (!child || !node->m_Item->GetCommandInfo(child))
            return 0;
    }
    return 1;
}

int TRV_BatchCommandList::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    for (auto* node = GetHead(); node; node = node->m_Next) {
        char name[32];
        snprintf(name, sizeof(name), "%lu", static_cast<unsigned long>(node->m_Item->GetCommandId()));
        TRV_ConfigObj* child = object->AddConfigObj(name);
        if (!child || !node->m_Item->Serialize(child))
            return 0;
    }
    return 1;
}

int TRV_BatchCommandList::Deserialize(const TRV_ConfigObj* object)
{
    ClearAll();
    if (!object)
        return 0;
    for (uint32_t index = 0; index < object->GetFieldCount(); ++index) {
        TRV_Field* field = nullptr;
        if (!object->GetFieldByIndex(index, &field) || !field || !field->IsConfigObj())
            continue;
        auto command = std::make_unique<TRV_BatchCommand>();
        if (!command->Deserialize(static_cast<const TRV_ConfigObj*>(field)) || !command->GetCommandName()[0] ||
            IsItemValid(command->GetCommandName()) ||
            !AddItemToTail(command.get(), command->GetCommandName(), command->GetCommandId()))
            return 0;
        if (command->GetCommandId() + 1 > m_NextCommandId)
            m_NextCommandId = command->GetCommandId() + 1;
        command.release();
    }
    return 1;
}
