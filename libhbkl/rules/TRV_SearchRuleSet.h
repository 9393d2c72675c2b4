// TRV_SearchRuleSet: an ordered set of named rule lists, for example the
// user-defined file categories of the GUI client (one list per category)
// that result windows, classifiers and batch reports sort files into. The
// set owns its lists; it is copied only through SetContent and Clone (the
// configuration-object form). Not thread-safe: one thread edits a set;
// evaluating its lists follows the rule lists' rules.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "rules/TRV_SearchRuleList.h"

class TRV_ConfigObj;
class TRV_HbkConfigUser;
class TRV_SearchRule;
class TRV_SearchRuleFactory;

class TRV_SearchRuleSet : public TRV_List<TRV_SearchRuleList*> {
public:
    explicit TRV_SearchRuleSet(TRV_HbkConfigUser* userConfig);
    ~TRV_SearchRuleSet() override;

    // 1 when a list of that name (exact, case-sensitive) is in the set.
    int IsRuleListExists(const char* name) const;
    // Appends a new empty list under a name not yet used; it is given back
    // when list is not null.
    int AddRuleList(const char* name, TRV_SearchRuleList** list);
    // Appends a new list under the name holding a copy of the source. When
    // the copy fails the new list stays in the set.
    int AddRuleList(const char* name, const TRV_SearchRuleList* source);
    // Appends a new list under the name holding one copy of the rule, made
    // through the factory.
    int AddRuleList(const char* name, TRV_SearchRuleFactory* factory, const TRV_SearchRule* rule);
    // Removes and deletes the list of that name.
    int DeleteRuleList(const char* name);
    // Deletes every list; 1.
    int ClearAll();

    // One child object per list, named by the list, in the rule-list form.
    int Serialize(TRV_ConfigObj* object) const;
    // Replaces the lists with those of the object; the lists read before a
    // failure stay.
    int Deserialize(TRV_ConfigObj* object);
    // Replaces the lists with copies of the source's.
    int SetContent(const TRV_SearchRuleSet* source);
    // A new set for the same user configuration with copies of the lists;
    // null on failure.
    TRV_SearchRuleSet* Clone() const;

    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }

private:
    TRV_HbkConfigUser* m_UserConfig;
};
