// One element of a parsed XML document: its name, its text value, its
// attributes (a TRV_ConfigObj of fields by attribute name) and its child
// elements (the list part, each node named after its child). The element
// owns its children and deletes them with itself (ClearAll, destructor);
// take a child out with RemoveListItem before deleting it yourself. Names
// from the parser are in upper case. Not thread-safe: one thread reads a
// tree at a time.
#pragma once

#include <cstdint>

#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_List.h"

class TRV_XmlElement : public TRV_List<TRV_XmlElement*> {
public:
    TRV_XmlElement();
    // Deep copies: name, value, attributes and every child (the copy owns
    // its own); valid word 0 when anything could not be copied.
    TRV_XmlElement(const TRV_XmlElement& other);
    TRV_XmlElement& operator=(const TRV_XmlElement& other);
    ~TRV_XmlElement() override;

    // Replace the text with a heap copy; an empty or null text leaves the
    // field empty. 0 when memory runs out (reported; the field is then
    // empty), else 1.
    int SetName(const char* name);
    int SetValue(const char* value);
    // The texts; "" when empty.
    const char* GetName() const { return m_Name ? m_Name : ""; }
    const char* GetValue() const { return m_Value ? m_Value : ""; }
    TRV_ConfigObj* GetProperties() { return &m_Properties; }
    const TRV_ConfigObj* GetProperties() const { return &m_Properties; }

    // The first child whose name equals the name byte for byte; 0 when none.
    int GetElement(const char* name, TRV_XmlElement** child) const;
    // Copies the first such child's value into the buffer; 0 when there is
    // no such child, or (reported) when the value does not fit - the buffer
    // then holds as much as fits.
    int GetElementValue(const char* name, char* buffer, uint32_t capacity) const;

    // Appends a child, which the element owns from then on; 0 (the child
    // stays the caller's) for a null child or when no node can be made.
    int AddElement(TRV_XmlElement* child);
    // Deletes every child; 1.
    int ClearAll();

private:
    static int StoreText(char** field, const char* text, const char* caller);
    int CopyFrom(const TRV_XmlElement& other);

    char* m_Name = nullptr;
    char* m_Value = nullptr;
    TRV_ConfigObj m_Properties;
};
