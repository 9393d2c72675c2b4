// The desktop client's row of each operation kind: how the main window adds
// and edits a saved command of the type (name prompt, editor, places in the
// three "Add New" menus), whether the wizard and the quick starts make one,
// and how it follows a started task of the type and shows its results. The
// menu text and icon and the read-only mark come from the kind's own row
// (libhbkl/commands/TRV_OperationKinds.h: the long name with " ...", the
// icon, TRV_OP_CHANGES_FILES); the members of a command group are the group
// dialog's rows (guiwidgets/opdialogs/group/TRV_CommandGroupDlg.h). Code of the client
// asks these rows instead of naming operation types: a new operation is one
// row here. Constant data; thread-safe.
#pragma once

#include <cstdint>
#include <span>

#include "shell/TRV_ClientGui.h"

// Flags of a client row.
// A saved command of the kind that this client neither adds nor edits.
constexpr uint32_t TRV_CLIENT_NO_EDITOR = 0x1;
// The editor of a new command adds it to the server itself.
constexpr uint32_t TRV_CLIENT_EDITOR_ADDS = 0x2;
// The copy editor's new command moves its files.
constexpr uint32_t TRV_CLIENT_MOVES = 0x4;
// A command without a task starts only over a valid saved file system state
// (the user is offered to save one).
constexpr uint32_t TRV_CLIENT_STATE_FIRST = 0x8;
// A started task is followed in the monitor window, not in the progress
// window.
constexpr uint32_t TRV_CLIENT_MONITOR_WINDOW = 0x10;
// Results of many files load behind a wait window.
constexpr uint32_t TRV_CLIENT_WAIT_WINDOW = 0x20;

// What an ended task of the kind shows.
enum class TRV_ClientResults : uint8_t {
    None,
    // The report in the result window of its type: always, only in process
    // mode 0, in any mode but 1, or in any mode but 1 when it found changes.
    Report,
    ReportInModeZero,
    ReportUnlessModeOne,
    ReportOfChanges,
    // The synchronization preview (process mode 0 only).
    SyncPreview,
    // The file organizing preview.
    OrganizePreview,
};

// The places of the kind's entry in the "Add New" menus: the Command menu's
// submenu, the toolbar's "Add" button and the commands view's context menu.
// A place is group * 10 + rank; the menus hold their entries in place order
// with a separator between groups; 0: not in that menu.
struct TRV_ClientAddPlaces {
    uint8_t Menu;
    uint8_t Button;
    uint8_t Context;
};

// A wizard's start of the kind (the Start...Wizard members).
using TRV_ClientWizardStart = int (TRV_ClientGui::*)(const char* name, const char* reportTitle,
                                                     TRV_SearchRuleList* rules, TRV_List<unsigned long>* dirs);

// No wizard type.
constexpr uint32_t TRV_CLIENT_NO_WIZARD = 0xFFFFFFFFu;

struct TRV_ClientOperationKind {
    uint32_t Type;
    // The title of the name prompt of a new command; null: no Add entry.
    const char* NamePrompt;
    // The editor of a saved or new command; null: none.
    TRV_ClientCommandEditor Editor;
    TRV_ClientAddPlaces Places;
    // The wizard type (TRV_WIZARD_*) that makes a command of the kind, and
    // its start; TRV_CLIENT_NO_WIZARD and null for none.
    uint32_t WizardType;
    TRV_ClientWizardStart Wizard;
    // The quick start's name title ("Disk Space Analysis"); null: no quick
    // start.
    const char* QuickTitle;
    TRV_ClientResults Results;
    uint32_t Flags;
};

// Every row, in type order.
std::span<const TRV_ClientOperationKind> TRV_ClientOperationKinds();
// The row of the type; null for a type the client has no row for.
const TRV_ClientOperationKind* TRV_FindClientOperationKind(uint32_t type);
// The row whose command the wizard type makes; null for none.
const TRV_ClientOperationKind* TRV_FindClientWizardKind(uint32_t wizardType);
// 1 when the type's row has every bit of the flags (0 for no row).
int TRV_ClientKindHas(uint32_t type, uint32_t flags);
// The "Add New" entry's text: the kind's long name and " ...".
QString TRV_ClientAddEntryText(uint32_t type);
