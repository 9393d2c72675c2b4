/*
 * Holds one constant table, with one row per operation type, and the lookups that the rest of the
 * client uses to read it. A caller passes a command's type or a wizard's type, gets a pointer to
 * the matching row or null, and then acts on the row's editor, wizard start, result mode or flags.
 * Copy and move name the same editor and differ in TRV_CLIENT_MOVES. The text of a menu entry is
 * the exception: it is built from the shared table behind TRV_FindOperationKind, not from these
 * rows.
 */
#include "commands/TRV_ClientOperationKinds.h"

#include <QString>

#include "commands/TRV_AttributesCommandEditor.h"
#include "commands/TRV_DeleteCommandEditor.h"
#include "commands/TRV_HsmCommandEditor.h"
#include "commands/TRV_OperationKinds.h"
#include "commands/TRV_PZipCommandEditor.h"
#include "opdialogs/wizard/TRV_HbkWizardDlg.h"

namespace {

using G = TRV_ClientGui;
using R = TRV_ClientResults;
// Stands in a row's WizardType wherever its Wizard is null; the two fields have to be set or left
// out together.
constexpr uint32_t kNone = TRV_CLIENT_NO_WIZARD;
// Used by the rows that have neither a prompt nor an editor. Other rows read as group * 10 + rank:
// {33, 33, 34} is group 3, rank 3 in the first two menus and rank 4 in the context menu, while
// {52, 52, 0} is left out of the context menu.
constexpr TRV_ClientAddPlaces kNoPlaces = {0, 0, 0};

// The prompts are the system's texts; "Enter Command Name" is shared by the
// kinds added last.
const TRV_ClientOperationKind kKinds[] = {
    {TRV_CMD_SEARCH, "Enter Search Command Name", &G::ConfigureSearchCommand, {11, 14, 14}, TRV_WIZARD_SEARCH,
     &G::StartSearchWizard, "File Search", R::Report, TRV_CLIENT_WAIT_WINDOW},
    {TRV_CMD_ORGANIZE, "Enter Organize Command Name", &G::ConfigureOperation<TRV_HsmCommandEditor>, {33, 33, 34},
     kNone, nullptr, nullptr, R::None, 0},
    {TRV_CMD_CLASSIFY, "Enter Classify Command Name", &G::ConfigureClassifyCommand, {13, 13, 13},
     TRV_WIZARD_CLASSIFY, &G::StartClassifyWizard, "File Classification", R::ReportInModeZero,
     TRV_CLIENT_WAIT_WINDOW},
    {TRV_CMD_ANALYZE, "Enter Analyze Command Name", &G::ConfigureAnalyzeCommand, {12, 11, 11}, TRV_WIZARD_ANALYZE,
     &G::StartAnalyzeWizard, "Disk Space Analysis", R::Report, TRV_CLIENT_WAIT_WINDOW},
    {TRV_CMD_DUPLICATES, "Enter Duplicates Command Name", &G::ConfigureDuplicatesCommand, {14, 12, 12},
     TRV_WIZARD_DUPLICATES, &G::StartDuplicatesWizard, "Duplicate Files", R::ReportUnlessModeOne, 0},
    {TRV_CMD_HASH, nullptr, nullptr, kNoPlaces, kNone, nullptr, nullptr, R::None, TRV_CLIENT_NO_EDITOR},
    {TRV_CMD_COPY, "Enter Copy Command Name", &G::ConfigureCopyCommand, {71, 71, 61}, kNone, nullptr, nullptr,
     R::None, 0},
    {TRV_CMD_MOVE, "Enter Move Command Name", &G::ConfigureCopyCommand, {72, 72, 62}, kNone, nullptr, nullptr,
     R::None, TRV_CLIENT_MOVES},
    {TRV_CMD_DELETE, "Enter Delete Command Name", &G::ConfigureOperation<TRV_DeleteCommandEditor>, {73, 73, 63},
     kNone, nullptr, nullptr, R::None, 0},
    {TRV_CMD_SYNC, "Enter File Sync Command Name", &G::ConfigureSyncCommand, {51, 51, 33}, kNone, nullptr,
     nullptr, R::SyncPreview, 0},
    {TRV_CMD_MONITOR, "Enter Monitor Command Name", &G::ConfigureMonitorCommand, {41, 41, 41},
     TRV_WIZARD_MONITOR, &G::StartMonitorWizard, nullptr, R::None, TRV_CLIENT_MONITOR_WINDOW},
    // The preview scan of a file organizing command: a task only.
    {TRV_CMD_ORGANIZE_SCAN, nullptr, nullptr, kNoPlaces, kNone, nullptr, nullptr, R::OrganizePreview, 0},
    {TRV_CMD_FIM, "Enter Command Name", &G::EditFimCommand, {42, 42, 42}, kNone, nullptr, nullptr,
     R::ReportOfChanges, TRV_CLIENT_EDITOR_ADDS | TRV_CLIENT_STATE_FIRST},
    {TRV_CMD_CLEANER_SCAN, nullptr, nullptr, kNoPlaces, kNone, nullptr, nullptr, R::None, TRV_CLIENT_NO_EDITOR},
    {TRV_CMD_ATTRIBUTES, "Enter File Attributes Command Name", &G::ConfigureOperation<TRV_AttributesCommandEditor>,
     {31, 31, 31}, kNone, nullptr, nullptr, R::None, 0},
    {TRV_CMD_SCOPY, "Enter Secure File Copy Command Name", &G::ConfigureScopyCommand, {61, 61, 51}, kNone,
     nullptr, nullptr, R::None, 0},
    {TRV_CMD_SSYNC, "Enter Secure File Sync Command Name", &G::ConfigureSsyncCommand, {62, 62, 52}, kNone,
     nullptr, nullptr, R::None, 0},
    {TRV_CMD_PERF, nullptr, nullptr, kNoPlaces, kNone, nullptr, nullptr, R::None, TRV_CLIENT_NO_EDITOR},
    {TRV_CMD_GROUP, "Enter Command Group Name", &G::ConfigureGroupCommand, {81, 81, 71}, kNone, nullptr, nullptr,
     R::None, 0},
    {TRV_CMD_COMPARE, "Enter Command Name", &G::ConfigureCompareCommand, {32, 32, 32}, kNone, nullptr, nullptr,
     R::Report, 0},
    {TRV_CMD_RTSYNC, "Enter Real-Time Sync Command Name", &G::ConfigureRtsCommand, {52, 52, 0}, kNone, nullptr,
     nullptr, R::None, 0},
    {TRV_CMD_PZIP, "Enter Command Name", &G::ConfigureOperation<TRV_PZipCommandEditor>, {22, 22, 22}, kNone,
     nullptr, nullptr, R::Report, 0},
    {TRV_CMD_ZIP, "Enter Command Name", &G::ConfigureZipCommand, {21, 21, 21}, kNone, nullptr, nullptr, R::None,
     0},
};

}  // namespace

// The span views the static table itself, so it and the row pointers from the lookups stay valid
// while the program runs and are not to be freed.
std::span<const TRV_ClientOperationKind> TRV_ClientOperationKinds()
{
    return kKinds;
}

// Scans from the top and returns the first match, so a second row of the same type would never be
// found.
const TRV_ClientOperationKind* TRV_FindClientOperationKind(uint32_t type)
{
    for (const TRV_ClientOperationKind& kind : kKinds) {
        if (kind.Type == type)
            return &kind;
    }
    return nullptr;
}

const TRV_ClientOperationKind* TRV_FindClientWizardKind(uint32_t wizardType)
{
    for (const TRV_ClientOperationKind& kind : kKinds) {
        // The Wizard test keeps rows without a wizard out: asked for TRV_CLIENT_NO_WIZARD, a
        // comparison of the type alone would return the organize row.
        if (kind.Wizard && kind.WizardType == wizardType)
            return &kind;
    }
    return nullptr;
}

int TRV_ClientKindHas(uint32_t type, uint32_t flags)
{
    const TRV_ClientOperationKind* kind = TRV_FindClientOperationKind(type);
    // All the asked bits must be there. The TRV_CMD_FIM row holds 0x2 | 0x8 = 0xA: asking for 0x2
    // gives 1, asking for 0x12 leaves 0x2 and gives 0. Flags of 0 give 1 for any type that has a
    // row.
    return kind && (kind->Flags & flags) == flags ? 1 : 0;
}

QString TRV_ClientAddEntryText(uint32_t type)
{
    const TRV_OperationKind* kind = TRV_FindOperationKind(type);
    // An unknown type or a null long name gives an empty string, without the dots.
    return kind && kind->LongTitle ? QString::fromUtf8(kind->LongTitle) + " ..." : QString();
}
