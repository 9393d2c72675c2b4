/*
 * Owns the columns of a view in display order and stores them as numbered children of one object
 * named after the list. Deserialize rebuilds the list through AddField, so a stored column must
 * meet the same conditions as a new one.
 */
#include "records/TRV_InfoFieldList.h"

#include <cinttypes>
#include <cstdio>
#include <new>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_TextField.h"
#include "core/TRV_Reporter.h"

TRV_InfoFieldList::TRV_InfoFieldList(const char* name)
{
    TRV_SetTextField(m_Name, sizeof(m_Name), name, "TRV_InfoFieldList::TRV_InfoFieldList");
}

TRV_InfoFieldList::~TRV_InfoFieldList()
{
    ClearAll();
}

uint32_t TRV_InfoFieldList::GetEnabledFieldCount() const
{
    uint32_t count = 0;
    for (auto* node = GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetEnabled())
            ++count;
    }
    return count;
}

int TRV_InfoFieldList::AddField(const char* name, uint32_t type, uint32_t width, int32_t enabled)
{
    if (!name || !*name)
        return 0;
    auto* field = new (std::nothrow) TRV_InfoField();
    if (!field)
        return 0;
    field->SetName(name);
    field->SetType(type);
    field->SetWidth(width);
    field->SetEnabled(enabled);
    // The node is named from the column's own stored text, so GetField matches what GetName
    // returns. If the append fails, the column has no other owner and is deleted here.
    if (!AddItemToTail(field, field->GetName())) {
        delete field;
        return 0;
    }
    return 1;
}

int TRV_InfoFieldList::ClearAll()
{
    TRV_InfoField* field = nullptr;
    // Unlinks each node before deleting its column, so the list never points to freed memory.
    while (GetHeadItem(&field)) {
        DeleteHeadItem();
        delete field;
    }
    return Clear();
}

int TRV_InfoFieldList::Serialize(TRV_ConfigObj* parent) const
{
    TRV_ConfigObj* list = parent ? parent->AddConfigObj(m_Name) : nullptr;
    if (!list)
        return 0;
    uint32_t index = 0;
    for (auto* node = GetHead(); node; node = node->m_Next, ++index) {
        char name[16];
        snprintf(name, sizeof(name), "%" PRIu32, index);
        TRV_ConfigObj* child = list->AddConfigObj(name);
        if (!child || !node->m_Item->Serialize(child))
            return 0;
    }
    return 1;
}

int TRV_InfoFieldList::Deserialize(const TRV_ConfigObj* parent)
{
    const TRV_ConfigObj* list = parent ? parent->GetConfigObj(m_Name) : nullptr;
    if (!list)
        return 0;
    // From here the old columns are gone: a column that cannot be read ends the load with only the
    // ones before it in the list.
    ClearAll();
    for (uint32_t i = 0; i < list->GetFieldCount(); ++i) {
        TRV_Field* stored = nullptr;
        // Plain fields among the children are passed over without an error; only configuration
        // objects are read as columns.
        if (!list->GetFieldByIndex(i, &stored) || !stored->IsConfigObj())
            continue;
        TRV_InfoField read;
        if (!read.Deserialize(static_cast<TRV_ConfigObj*>(stored)) ||
            !AddField(read.GetName(), read.GetType(), read.GetWidth(), read.GetEnabled())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_InfoFieldList::Deserialize: Cannot read column - %s", read.GetName());
            return 0;
        }
    }
    return 1;
}
