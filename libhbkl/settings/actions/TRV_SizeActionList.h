// TRV_SizeActionList: the size actions of a disk space analysis and how the
// engine applies them (only preview what would run, or execute). The list
// owns its actions (each node's id is its action's id) and deletes them with
// itself; the settings object that holds the list owns it. One thread at a
// time.
//
// Stored form: "ActionsMode" and a child "ActionList" with one child per
// action, in list order, named by the action id in decimal. Command XML:
//   <actions mode='PREVIEW'>
//     <action>...</action>
//   </actions>
#pragma once

#include <cstdint>

#include "settings/actions/TRV_ResultActionList.h"
#include "settings/actions/TRV_SizeAction.h"

// Actions modes.
constexpr uint32_t TRV_SIZE_ACTIONS_PREVIEW = 0;
constexpr uint32_t TRV_SIZE_ACTIONS_EXECUTE = 1;

inline constexpr tagTRV_XML_ENUM TRV_SIZE_ACTIONS_MODES[] = {
    {TRV_SIZE_ACTIONS_PREVIEW, "PREVIEW"},
    {TRV_SIZE_ACTIONS_EXECUTE, "EXECUTE"},
    {0, nullptr},
};

// The texts that name this list in its messages.
struct TRV_SizeActionListTexts : TRV_ResultActionTexts {
    static constexpr const char* AddActionError = "Cannot create size action";
    static constexpr const char* ChildObjectError = "Cannot create Size action config object";
    static constexpr const char* AccessListError =
        "TRV_SizeActionList::Deserialize: Cannot access size action list object";
    static constexpr const char* CreateObjectError = "Cannot create Size Action object";
    static constexpr const char* TakeActionsError = CreateObjectError;
    static constexpr const char* InvalidElementError = "Invalid element '%s' in alnalysis action list";
    static constexpr bool HasModes = true;
    static constexpr const tagTRV_XML_ENUM* Modes = TRV_SIZE_ACTIONS_MODES;
    static constexpr const char* InvalidModeError = "TRV_SizeActionList::Deserialize: Invalid actions mode - %u";
    static constexpr const char* ImportModeError = "TRV_SizeActionList::ImportXml: Invalid actions mode";
    static constexpr const char* UnknownModeName = "PREVIEW";
};

class TRV_SizeActionList : public TRV_ResultActionList<TRV_SizeAction, TRV_SizeActionListTexts> {
public:
    // Empty, preview mode, next action id 0.
    TRV_SizeActionList() : TRV_ResultActionList(TRV_SIZE_ACTIONS_PREVIEW) {}
};
