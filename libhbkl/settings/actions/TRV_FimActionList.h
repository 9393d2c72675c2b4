// TRV_FimActionList: the actions an integrity monitor runs after a
// verification that found changes. The list owns its actions (each node's
// id is its action's id) and deletes them with itself; the integrity
// settings (TRV_FimOperation) own the list. One thread at a time.
//
// How the actions run (the integrity engine's contract): in list order,
// each only when enabled and the number of changed files is at least its
// trigger (ShouldRun); the first action that fails stops the rest.
//
// Stored form: "ActionsMode" and a child "ActionList" with one child per
// action, in list order, named by the action id in decimal. Command XML:
//   <actions>
//     <action enable='1' trigger='1' type='EMAIL-HTML'>admin@example.org</action>
//   </actions>
#pragma once

#include <cstdint>

#include "settings/actions/TRV_FimAction.h"
#include "settings/actions/TRV_ResultActionList.h"

// The texts that name this list in its messages.
struct TRV_FimActionListTexts : TRV_ResultActionTexts {
    static constexpr const char* AddActionError = "Cannot create integrity action";
    static constexpr const char* ListObjectError = "TRV_FimActionList::Serialize: Cannot create action list object";
    static constexpr const char* ChildObjectError = "TRV_FimActionList::Serialize: Cannot create action object - %s";
    static constexpr bool ChildObjectErrorNamed = true;
    static constexpr const char* AccessListError = "TRV_FimActionList::Deserialize: Cannot access action list object";
    static constexpr const char* CreateObjectError = "TRV_FimActionList::Deserialize: Cannot create action object";
    static constexpr const char* TakeActionsError = "TRV_FimActionList: Cannot create action object";
    static constexpr const char* InvalidElementError = "Invalid element '%s' in integrity action list";
};

class TRV_FimActionList : public TRV_ResultActionList<TRV_FimAction, TRV_FimActionListTexts> {
public:
    // 1 when the action is enabled and the changed files reach its trigger.
    static int ShouldRun(const TRV_FimAction* action, uint64_t changedFiles)
    {
        return action && action->GetEnable() && changedFiles >= action->GetActionTrigger() ? 1 : 0;
    }
};
