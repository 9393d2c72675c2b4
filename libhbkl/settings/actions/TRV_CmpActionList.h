// TRV_CmpActionList: the actions of a directory comparison. The list owns
// its actions (each node's id is its action's id) and deletes them with
// itself; the settings object that holds the list owns it. One thread at a
// time.
//
// Stored form: "ActionsMode" and a child "ActionList" with one child per
// action, in list order, named by the action id in decimal. Command XML (the
// actions mode has none):
//   <actions>
//     <action enable='1' trigger='1' type='EMAIL-HTML'>a@b</action>
//   </actions>
#pragma once

#include <cstdint>

#include "settings/actions/TRV_CmpAction.h"
#include "settings/actions/TRV_ResultActionList.h"

// The texts that name this list in its messages.
struct TRV_CmpActionListTexts : TRV_ResultActionTexts {
    static constexpr const char* AddActionError = "Cannot create compare action";
    static constexpr const char* ChildObjectError = "Cannot create Cmp action config object";
    static constexpr const char* AccessListError = "TRV_CmpActionList::Deserialize: Cannot access compare action list object";
    static constexpr const char* CreateObjectError = "Cannot create Cmp Action object";
    static constexpr const char* TakeActionsError = CreateObjectError;
    static constexpr const char* InvalidElementError = "Invalid element '%s' in compare action list";
    static constexpr bool SkipEmptyExport = false;
};

class TRV_CmpActionList : public TRV_ResultActionList<TRV_CmpAction, TRV_CmpActionListTexts> {
public:
    // 1: compare actions have nothing to check.
    int Validate() const { return 1; }
};
