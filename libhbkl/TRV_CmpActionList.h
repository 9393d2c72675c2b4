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

#include "TRV_CmpAction.h"
#include "TRV_ResultActionList.h"

// The texts that name this list in its messages.
struct TRV_CmpActionListTexts {
    static constexpr const char* Word = "compare";
    static constexpr const char* Short = "Cmp";
    static constexpr const char* ClassName = "TRV_CmpActionList";
    static constexpr bool SkipEmptyExport = false;
};

class TRV_CmpActionList : public TRV_ResultActionList<TRV_CmpAction, TRV_CmpActionListTexts> {
public:
    // The number of enabled actions.
    uint32_t GetEnabledActions() const;
    // 1: compare actions have nothing to check.
    int Validate() const { return 1; }
};
