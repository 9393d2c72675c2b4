/*
 * Builds, copies, searches and frees a tree whose elements own their children through the list
 * base. Copying and clearing walk the tree with a vector as work stack instead of calling
 * themselves. Name and value go through StoreText, which keeps empty text as a null pointer that
 * the getters show as an empty string. A failed copy leaves a partial tree with the valid word at
 * 0.
 */
#include "xml/TRV_XmlElement.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "core/TRV_Reporter.h"
#include "text/TRV_String.h"

TRV_XmlElement::TRV_XmlElement() : m_Properties("Properties", nullptr)
{
    m_Valid = m_Properties.IsObjectValid();
}

// The list base starts empty instead of being copied: copied nodes would point at the other
// element's children, and both destructors would delete them.
TRV_XmlElement::TRV_XmlElement(const TRV_XmlElement& other)
    : TRV_List<TRV_XmlElement*>(), m_Properties(other.m_Properties)
{
    m_Valid = CopyFrom(other) && m_Properties.IsObjectValid() ? 1 : 0;
}

TRV_XmlElement& TRV_XmlElement::operator=(const TRV_XmlElement& other)
{
    if (this == &other)
        return *this;
    ClearAll();
    int copied = m_Properties.SetContent(&other.m_Properties);
    m_Valid = CopyFrom(other) && copied ? 1 : 0;
    return *this;
}

TRV_XmlElement::~TRV_XmlElement()
{
    ClearAll();
    free(m_Name);
    free(m_Value);
}

int TRV_XmlElement::CopyFrom(const TRV_XmlElement& other)
{
    // The single & makes both calls run, so a name that fails does not keep the value from being
    // copied.
    int result = SetName(other.m_Name) & SetValue(other.m_Value);
    // Level by level from a stack of (original, copy) pairs: the depth of a
    // tree comes from its file.
    std::vector<std::pair<const TRV_XmlElement*, TRV_XmlElement*>> pending{{&other, this}};
    // Taking the last pair first does not disturb sibling order, since the children of one source
    // are appended in a single pass: A and B are appended in that order, then B's children are
    // filled in before A's.
    while (!pending.empty()) {
        auto [source, target] = pending.back();
        pending.pop_back();
        for (const auto* node = source->GetHead(); node; node = node->m_Next) {
            const TRV_XmlElement* original = node->m_Item;
            if (!original)
                continue;
            auto* child = new (std::nothrow) TRV_XmlElement();
            if (!child || !child->IsObjectValid() || !child->SetName(original->m_Name) ||
                !child->SetValue(original->m_Value) || !child->m_Properties.SetContent(&original->m_Properties) ||
                !target->AddElement(child)) {
                // AddElement is the last test in the chain, so a child that arrives here belongs
                // to no list and can be deleted. Its subtree is left out while the rest of the
                // copy goes on.
                delete child;
                result = 0;
                continue;
            }
            pending.emplace_back(original, child);
        }
    }
    return result;
}

int TRV_XmlElement::StoreText(char** field, const char* text, const char* caller)
{
    // The old buffer goes before text is read; SetName and SetValue therefore return early when
    // given the stored pointer itself.
    free(*field);
    *field = nullptr;
    if (!text || !*text)
        return 1;
    size_t size = strlen(text) + 1;
    char* copy = static_cast<char*>(malloc(size));
    if (!copy) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_XmlElement::%s: Cannot alloc %ld bytes of memory", caller,
                   static_cast<long>(size));
        return 0;
    }
    memcpy(copy, text, size);
    *field = copy;
    return 1;
}

int TRV_XmlElement::SetName(const char* name)
{
    if (name == m_Name && name)
        return 1;
    return StoreText(&m_Name, name, "SetName");
}

int TRV_XmlElement::SetValue(const char* value)
{
    if (value == m_Value && value)
        return 1;
    return StoreText(&m_Value, value, "SetValue");
}

int TRV_XmlElement::GetElement(const char* name, TRV_XmlElement** child) const
{
    if (!name)
        return 0;
    for (const auto* node = GetHead(); node; node = node->m_Next) {
        if (node->m_Item && strcmp(node->m_Item->GetName(), name) == 0) {
            if (child)
                *child = node->m_Item;
            return 1;
        }
    }
    return 0;
}

int TRV_XmlElement::GetElementValue(const char* name, char* buffer, uint32_t capacity) const
{
    TRV_XmlElement* child = nullptr;
    if (!GetElement(name, &child) || !buffer || capacity == 0)
        return 0;
    // The capacity includes the terminator: 8 bytes hold a value of up to 7.
    if (!TRV_StrnCpy(buffer, child->GetValue(), capacity)) {
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_XmlElement::GetElementValue: Value of %s longer than %u bytes", name,
                   capacity - 1);
        return 0;
    }
    return 1;
}

int TRV_XmlElement::AddElement(TRV_XmlElement* child)
{
    if (!child)
        return 0;
    // The node gets its name now, so name the child first; a later SetName does not reach the
    // list.
    return AddItemToTail(child, child->m_Name);
}

int TRV_XmlElement::ClearAll()
{
    // Every element is emptied before it is deleted, so no destructor
    // recurses however deep the tree is.
    std::vector<TRV_XmlElement*> pending;
    TRV_XmlElement* child = nullptr;
    while (GetHeadItem(&child)) {
        DeleteHeadItem();
        pending.push_back(child);
    }
    while (!pending.empty()) {
        TRV_XmlElement* element = pending.back();
        pending.pop_back();
        if (!element)
            continue;
        while (element->GetHeadItem(&child)) {
            element->DeleteHeadItem();
            pending.push_back(child);
        }
        delete element;
    }
    return 1;
}
