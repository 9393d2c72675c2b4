// TRV_SearchActionList: the result actions of a file search. The list owns
// its actions (each node's id is its action's id) and deletes them with
// itself; the settings object that holds the list owns it. One thread at a
// time.
//
// Stored form: "ActionsMode" and a child "ActionList" with one child per
// action, in list order, named by the action id in decimal. Command XML (the
// actions mode has none), after an empty line:
//   <actions>
//     <action enable='1' operator='0' trigger='100' tmode='0' type='EMAIL-HTML'>a@b</action>
//   </actions>
#pragma once

#include <cstdint>

#include "settings/actions/TRV_ResultActionList.h"
#include "settings/actions/TRV_SearchAction.h"

// The texts that name this list in its messages.
struct TRV_SearchActionListTexts : TRV_ResultActionTexts {
    static constexpr const char* AddActionError = "Cannot create search action";
    static constexpr const char* ChildObjectError = "Cannot create Search action config object";
    static constexpr const char* AccessListError = "TRV_SearchActionList::Deserialize: Cannot access search action list object";
    static constexpr const char* CreateObjectError = "Cannot create Search Action object";
    static constexpr const char* TakeActionsError = CreateObjectError;
    static constexpr const char* InvalidElementError = "Invalid element '%s' in search action list";
    static constexpr bool SkipEmptyExport = true;
};

class TRV_SearchActionList : public TRV_ResultActionList<TRV_SearchAction, TRV_SearchActionListTexts> {
public:
    // The number of enabled actions whose trigger is at least the count.
    uint32_t GetTriggeredActionCount(uint32_t count) const;
    // 1: search actions have nothing to check.
    int Validate() const { return 1; }
};
