/*
 * Keeps rule lists in order under their names and moves them to and from a configuration object. A
 * list belongs to the set once AddItemToTail has taken it; until then the function that created it
 * deletes it on failure. Copying a set writes the source into a temporary object and reads that
 * back, so Serialize and Deserialize must stay a matching pair. The user configuration is just
 * kept as a pointer and handed on to the factory and to the copies.
 */
#include "rules/TRV_SearchRuleSet.h"

#include <new>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "rules/TRV_SearchRuleFactory.h"

namespace {

// Gives null for a null field as well as for a plain value; the kind is tested first because
// static_cast itself checks nothing.
TRV_ConfigObj* AsObject(TRV_Field* field)
{
    return field && field->GetKind() == TRV_FIELD_KIND_OBJECT ? static_cast<TRV_ConfigObj*>(field) : nullptr;
}

}  // namespace

TRV_SearchRuleSet::TRV_SearchRuleSet(TRV_HbkConfigUser* userConfig) : m_UserConfig(userConfig)
{
    SetObjectValid(1);
}

TRV_SearchRuleSet::~TRV_SearchRuleSet()
{
    // The nodes hold plain pointers, so the lists must be destroyed here, before the base class
    // goes.
    ClearAll();
}

int TRV_SearchRuleSet::IsRuleListExists(const char* name) const
{
    // A null name counts as not present, so AddRuleList passes this test with one and refuses it
    // later, when it adds the list.
    return name && GetListItem(name) ? 1 : 0;
}

int TRV_SearchRuleSet::AddRuleList(const char* name, TRV_SearchRuleList** list)
{
    if (IsRuleListExists(name)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleSet::AddRuleList: the specified name already exists - %s", name);
        return 0;
    }
    auto* created = new (std::nothrow) TRV_SearchRuleList();
    if (!created || !created->IsObjectValid()) {
        delete created;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleSet::AddRuleList: cannot create list object");
        return 0;
    }
    // An empty name is refused because DeleteRuleList could not find the list again. On failure
    // the list is still owned here, hence the delete.
    if (!name || !*name || !AddItemToTail(created, name)) {
        delete created;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleSet::AddRuleList: cannot add list object");
        return 0;
    }
    if (list)
        *list = created;
    return 1;
}

int TRV_SearchRuleSet::AddRuleList(const char* name, const TRV_SearchRuleList* source)
{
    TRV_SearchRuleList* list = nullptr;
    if (!AddRuleList(name, &list))
        return 0;
    return list->SetContent(m_UserConfig, source);
}

int TRV_SearchRuleSet::AddRuleList(const char* name, TRV_SearchRuleFactory* factory, const TRV_SearchRule* rule)
{
    if (!rule)
        return 0;
    TRV_SearchRuleList* list = nullptr;
    if (!AddRuleList(name, &list))
        return 0;
    TRV_SearchRule* copy = nullptr;
    // The copy is made in two steps: the factory makes a rule of the same type, then the settings
    // travel through a temporary object. A failure from here on gives 0 but leaves the new list in
    // the set.
    if (!list->AddRule(factory, rule->GetRuleType(), &copy, TRV_RULE_APPEND, TRV_RULE_NEXT_ID))
        return 0;
    TRV_ConfigObj object("RuleObj", nullptr);
    if (!rule->Serialize(&object))
        return 0;
    return copy->Deserialize(&object);
}

int TRV_SearchRuleSet::DeleteRuleList(const char* name)
{
    TRV_ListItem<TRV_SearchRuleList*>* node = name && *name ? GetListItem(name) : nullptr;
    if (!node) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleSet::DeleteRuleList: invalid list name - %s", name ? name : "");
        return 0;
    }
    // The pointer is taken out first, since the node cannot be read after DeleteListItem. The list
    // is destroyed last, when no node refers to it any more.
    TRV_SearchRuleList* list = node->m_Item;
    DeleteListItem(node);
    list->Destroy();
    return 1;
}

int TRV_SearchRuleSet::ClearAll()
{
    // The nodes stay linked while the lists are destroyed, so m_Next can still be read. Until
    // Clear runs they hold dead pointers, so nothing may look up a list in between.
    for (TRV_ListItem<TRV_SearchRuleList*>* node = GetHead(); node; node = node->m_Next)
        node->m_Item->Destroy();
    Clear();
    return 1;
}

int TRV_SearchRuleSet::Serialize(TRV_ConfigObj* object) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleSet::Serialize: invalid search rules set config object");
        return 0;
    }
    for (TRV_ListItem<TRV_SearchRuleList*>* node = GetHead(); node; node = node->m_Next) {
        // The child object's name is the one place where the list's name is stored; Deserialize
        // takes it from there.
        TRV_ConfigObj* child = object->AddConfigObj(node->m_Name ? node->m_Name : "");
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleSet::Serialize: unable to create list object");
            return 0;
        }
        if (!node->m_Item->Serialize(child))
            return 0;
    }
    return 1;
}

int TRV_SearchRuleSet::Deserialize(TRV_ConfigObj* object)
{
    TRV_SearchRuleFactory factory(m_UserConfig, 1);
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleSet::Deserialize: invalid search rules set config object");
        return 0;
    }
    // Comes after the null test, so a null object leaves the present lists as they are.
    ClearAll();
    const uint32_t count = object->GetFieldCount();
    for (uint32_t index = 0; index < count; ++index) {
        TRV_Field* field = nullptr;
        TRV_ConfigObj* child = object->GetFieldByIndex(index, &field) ? AsObject(field) : nullptr;
        if (!child)
            continue;  // a plain value is not a list
        auto* list = new (std::nothrow) TRV_SearchRuleList();
        if (!list || !list->IsObjectValid()) {
            delete list;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleSet::Deserialize: Cannot create rule list object");
            return 0;
        }
        // The list is filled before it is added, so one that fails to read does not enter the set.
        if (!list->Deserialize(child, &factory)) {
            delete list;
            return 0;
        }
        const char* name = child->GetName();
        if (!name || !*name || !AddItemToTail(list, name)) {
            delete list;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleSet::AddRuleList: cannot add list object");
            return 0;
        }
    }
    return 1;
}

int TRV_SearchRuleSet::SetContent(const TRV_SearchRuleSet* source)
{
    if (!source)
        return 0;
    // The source is written out completely before Deserialize clears this set. A failing Serialize
    // therefore changes nothing here, and a set may even be given itself as source.
    TRV_ConfigObj object("Set", nullptr);
    if (!source->Serialize(&object))
        return 0;
    return Deserialize(&object);
}

TRV_SearchRuleSet* TRV_SearchRuleSet::Clone() const
{
    auto* copy = new (std::nothrow) TRV_SearchRuleSet(m_UserConfig);
    if (!copy || !copy->IsObjectValid()) {
        delete copy;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleSet::Clone: cannot create set object");
        return nullptr;
    }
    // A partly filled copy is deleted, so the caller gets either a complete set, which it then
    // owns, or null.
    if (!copy->SetContent(this)) {
        delete copy;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleSet::Clone: cannot copy set object");
        return nullptr;
    }
    return copy;
}
