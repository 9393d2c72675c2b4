// The columns of a file list view (the user configuration's
// "DetailedColumns"), in display order; each node is named by the column's
// name. The list has its own name, which is also the name of the child
// object it is stored as. It owns its columns. Not thread-safe: the owner
// guards it. Not copied by value.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Types.h"
#include "records/TRV_InfoField.h"

class TRV_ConfigObj;

class TRV_InfoFieldList : public TRV_List<TRV_InfoField*> {
public:
    explicit TRV_InfoFieldList(const char* name);
    ~TRV_InfoFieldList() override;

    const char* GetListName() const { return m_Name; }
    // First exact name match.
    int GetField(const char* name, TRV_InfoField** field) const { return GetItem(name, field); }
    // Columns whose Enabled is not 0.
    uint32_t GetEnabledFieldCount() const;

    // Appends a column; 0 for an empty name or when memory runs out.
    int AddField(const char* name, uint32_t type, uint32_t width, int32_t enabled);
    int ClearAll();

    // Adds a child named by the list's name to the parent, with one child per
    // column in order.
    int Serialize(TRV_ConfigObj* parent) const;
    // Replaces the columns with the parent's child of the list's name; 0
    // when it is missing or a column cannot be read.
    int Deserialize(const TRV_ConfigObj* parent);

private:
    char m_Name[TRV_MAX_NAME] = {};
};
