/*
 * Owns, saves and loads the attributes of one disk. The list nodes hold plain pointers, so
 * ClearAll has to delete the attributes itself, and the destructor and Deserialize rely on it for
 * that.
 */
#include "monitors/TRV_SmartAttributeList.h"

#include <memory>

#include "configobj/TRV_ConfigObj.h"

TRV_SmartAttributeList::TRV_SmartAttributeList() = default;

TRV_SmartAttributeList::~TRV_SmartAttributeList()
{
    ClearAll();
}

int TRV_SmartAttributeList::AddAttribute(TRV_SmartAttribute* attribute)
{
    return attribute && AddItemToTail(attribute) ? 1 : 0;
}

int TRV_SmartAttributeList::ClearAll()
{
    // Deletes only the attributes; the nodes stay until Clear, so reading m_Next after the delete
    // is valid.
    for (auto* node = GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    return Clear();
}

int TRV_SmartAttributeList::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    for (auto* node = GetHead(); node; node = node->m_Next) {
        TRV_ConfigObj* child = object->AddConfigObj("Attribute");
        if (!child || !node->m_Item->Serialize(child))
            return 0;
    }
    return 1;
}

int TRV_SmartAttributeList::Deserialize(const TRV_ConfigObj* object)
{
    ClearAll();
    if (!object)
        return 0;
    for (uint32_t i = 0; i < object->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        // Fields that are not objects are skipped, but a child object is read as an attribute
        // whatever its name.
        if (!object->GetFieldByIndex(i, &field) || !field->IsConfigObj())
            continue;
        auto attribute = std::make_unique<TRV_SmartAttribute>();
        if (!attribute->Deserialize(static_cast<const TRV_ConfigObj*>(field)) || !AddAttribute(attribute.get())) {
            ClearAll();
            return 0;
        }
        // The list owns the attribute from here; before this, a failure lets the unique_ptr delete
        // it.
        attribute.release();
    }
    return 1;
}
