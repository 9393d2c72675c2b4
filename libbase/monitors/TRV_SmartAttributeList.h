// The S.M.A.R.T. attributes of one disk, in the drive's order; each node's
// id is the attribute's position id given by the list. The list owns its
// attributes (ClearAll and the destructor delete them). Not thread-safe.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "monitors/TRV_SmartAttribute.h"

class TRV_ConfigObj;

class TRV_SmartAttributeList : public TRV_List<TRV_SmartAttribute*> {
public:
    TRV_SmartAttributeList();
    ~TRV_SmartAttributeList() override;

    // The attribute whose list item id is the one given; 0 when none.
    int GetAttribute(uint32_t listId, TRV_SmartAttribute** attribute) const { return GetItem(listId, attribute); }
    // Takes the attribute into the list; 0 (it stays the caller's) when it
    // cannot be added.
    int AddAttribute(TRV_SmartAttribute* attribute);
    int ClearAll();

    // One child "Attribute" per attribute, in order.
    int Serialize(TRV_ConfigObj* object) const;
    // Replaces the list with the object's attributes; 0 (the list empty)
    // when one cannot be read.
    int Deserialize(const TRV_ConfigObj* object);
};
