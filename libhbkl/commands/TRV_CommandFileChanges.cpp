#include "commands/TRV_CommandFileChanges.h"

#include "commands/TRV_Command.h"
#include "commands/TRV_OperationKinds.h"
#include "configobj/TRV_ConfigObj.h"
#include "options/TRV_ProcessOptions.h"
#include "settings/TRV_ClsOperation.h"
#include "settings/TRV_CmpOperation.h"
#include "settings/TRV_FimOperation.h"
#include "settings/TRV_MonOperation.h"
#include "settings/TRV_RtsOperation.h"
#include "settings/TRV_SearchOperation.h"
#include "settings/TRV_SizeOperation.h"
#include "settings/TRV_SsyncOperation.h"
#include "settings/TRV_SyncOperation.h"
#include "settings/TRV_ZipOperation.h"
#include "settings/actions/TRV_CmpAction.h"
#include "settings/actions/TRV_FimAction.h"
#include "settings/actions/TRV_SearchAction.h"
#include "settings/actions/TRV_SizeAction.h"

namespace {

// The actions mode that carries the removal actions out.
constexpr uint32_t kActionsExecute = 1;

std::string CopyChanges(const TRV_ConfigObj* data)
{
    TRV_ProcessOptions options;
    const TRV_ConfigObj* stored = data->GetConfigObj("ProcessOptions");
    // Settings that cannot be read count as the defaults: overwrite always.
    if (stored)
        options.Deserialize(stored);
    const uint32_t overwrite = options.GetOverwriteMode();
    const bool replaces = overwrite != TRV_OVERWRITE_SKIP && overwrite != TRV_OVERWRITE_GEN_NAME;
    std::string text;
    if (options.GetDoMove())
        text = "moves the files it finds: they are removed from where they are";
    if (replaces)
        text += text.empty() ? "overwrites the files of the same name at its destination"
                             : ", and overwrites the files of the same name at its destination";
    return text;
}

bool ExecutesActions(const TRV_ConfigObj* data)
{
    const TRV_ConfigObj* list = data->GetConfigObj("ActionList");
    uint32_t mode = 0;
    if (!list || !list->GetField("ActionsMode", &mode) || mode != kActionsExecute)
        return false;
    const TRV_ConfigObj* actions = list->GetConfigObj("ActionList");
    return actions && actions->GetFieldCount() > 0;
}

// The text of a kind whose every run changes files.
constexpr const char* kChangesAlways = "deletes, moves or changes the files it works on";
// The text of settings that cannot be read: they may say anything.
constexpr const char* kUnreadable = "has settings that cannot be read, which may change files";

// The command's settings read into the kind's class, from a copy (the
// readers take a changeable object). 0 when they cannot be read.
template <class Settings>
int ReadSettings(const TRV_Command* command, Settings* settings)
{
    TRV_ConfigObj data(*command->GetData());
    return data.IsObjectValid() && settings->Deserialize(&data) ? 1 : 0;
}

// An action runs when it is enabled (actions without the switch always).
template <class Action>
bool ActionRuns(const Action* action)
{
    if constexpr (requires { action->GetEnable(); })
        return action->GetEnable() != 0;
    else
        return true;
}

// The first result action of the list that runs a program of the user's:
// the custom command, whose program may do anything to the files.
template <class List>
std::string CustomCommandAction(const List* list, uint32_t customType)
{
    for (auto* node = list->GetHead(); node; node = node->m_Next) {
        const auto* action = node->m_Item;
        if (action && action->GetActionType() == customType && ActionRuns(action))
            return std::string("runs a program of its own on the files (its result action ") +
                   action->GetActionTypeName() + ": " + action->GetActionValue() + ")";
    }
    return {};
}

std::string AlwaysChanges(const TRV_Command* /*command*/)
{
    return kChangesAlways;
}

std::string NeverChanges(const TRV_Command* /*command*/)
{
    return {};
}

std::string GroupChanges(const TRV_Command* /*command*/)
{
    return "runs its member commands, which may delete, move or overwrite files";
}

std::string CopyEngineChanges(const TRV_Command* command)
{
    std::string text = CopyChanges(command->GetData());
    // A copy that adds files only still writes them.
    return text.empty() ? "writes the files it copies at its destination" : text;
}

std::string SearchChanges(const TRV_Command* command)
{
    TRV_SearchOperation settings(nullptr);
    if (!ReadSettings(command, &settings))
        return kUnreadable;
    return CustomCommandAction(settings.GetActionList(), TRV_SEARCH_ACTION_CUSTOM_COMMAND);
}

std::string AnalysisChanges(const TRV_Command* command)
{
    TRV_SizeOperation settings(nullptr);
    if (!ReadSettings(command, &settings))
        return kUnreadable;
    return CustomCommandAction(settings.GetActionList(), TRV_SIZE_ACTION_CUSTOM_CMD);
}

std::string CompareChanges(const TRV_Command* command)
{
    TRV_CmpOperation settings(nullptr);
    if (!ReadSettings(command, &settings))
        return kUnreadable;
    return CustomCommandAction(settings.GetActionList(), TRV_CMP_ACTION_CUSTOM_CMD);
}

std::string IntegrityChanges(const TRV_Command* command)
{
    TRV_FimOperation settings(nullptr);
    if (!ReadSettings(command, &settings))
        return kUnreadable;
    return CustomCommandAction(settings.GetActionList(), TRV_FIM_ACTION_CUSTOM_CMD);
}

std::string MonitorChanges(const TRV_Command* command)
{
    TRV_MonOperation settings(nullptr);
    if (!ReadSettings(command, &settings))
        return kUnreadable;
    if (settings.GetExecuteCustomCommand() && settings.GetCustomCommandName()[0])
        return std::string("runs a program of its own when files change (its custom command: ") +
               settings.GetCustomCommandName() + ")";
    return {};
}

std::string ClassificationChanges(const TRV_Command* command)
{
    TRV_ClsOperation settings(nullptr);
    if (!ReadSettings(command, &settings))
        return kUnreadable;
    // Only classifying leaves the files as they are; every other action
    // writes, moves, links or compresses them, or runs a program on them.
    if (settings.GetProcessMode() == TRV_CLS_PROCESS_CLASSIFY)
        return {};
    return std::string("carries out its action ") + settings.GetProcessModeName() + " on the files it classifies" +
           (settings.GetActionValue()[0] ? std::string(": ") + settings.GetActionValue() : std::string());
}

std::string DuplicatesChanges(const TRV_Command* command)
{
    return ExecutesActions(command->GetData()) ? "carries out its removal actions on the duplicate files it finds: "
                                                 "they are deleted, moved, compressed or replaced by links"
                                               : std::string();
}

std::string CompressionChanges(const TRV_Command* command)
{
    TRV_ZipOperation settings(nullptr);
    if (!ReadSettings(command, &settings))
        return kUnreadable;
    // Its archives are new files (beside the inputs, or in its destination)
    // that read-only mode refuses as much as a move.
    return settings.IsMove() ? "moves the files it compresses into its archives: they are removed from where they are"
                             : "writes the archives it makes";
}

// The question before a start: a compression that only adds its archives
// replaces nothing of the user's.
std::string CompressionQuestion(const TRV_Command* command)
{
    TRV_ZipOperation settings(nullptr);
    if (!ReadSettings(command, &settings))
        return kUnreadable;
    return settings.IsMove() ? CompressionChanges(command) : std::string();
}

// One row per operation kind, in type order: what a run with the command's
// settings does to files, in words (empty: it changes none). The
// task-only kinds are decided by their kind alone.
struct ChangesRow {
    uint32_t Type;
    std::string (*Changes)(const TRV_Command* command);
};

constexpr ChangesRow kChangesRows[] = {
    {TRV_CMD_SEARCH, &SearchChanges},
    {TRV_CMD_ORGANIZE, &AlwaysChanges},
    {TRV_CMD_CLASSIFY, &ClassificationChanges},
    {TRV_CMD_ANALYZE, &AnalysisChanges},
    {TRV_CMD_DUPLICATES, &DuplicatesChanges},
    {TRV_CMD_HASH, &NeverChanges},
    {TRV_CMD_COPY, &CopyEngineChanges},
    {TRV_CMD_MOVE, &CopyEngineChanges},
    {TRV_CMD_DELETE, &AlwaysChanges},
    {TRV_CMD_SYNC, &AlwaysChanges},
    {TRV_CMD_MONITOR, &MonitorChanges},
    {TRV_CMD_DUPLICATES_REMOVAL, &AlwaysChanges},
    {TRV_CMD_ORGANIZE_SCAN, &NeverChanges},
    {TRV_CMD_ORGANIZE_PROCESS, &AlwaysChanges},
    {TRV_CMD_FIM, &IntegrityChanges},
    {TRV_CMD_CLEANER_SCAN, &NeverChanges},
    {TRV_CMD_CLEANER_PROCESS, &AlwaysChanges},
    {TRV_CMD_ATTRIBUTES, &AlwaysChanges},
    {TRV_CMD_SCOPY, &CopyEngineChanges},
    {TRV_CMD_SSYNC, &AlwaysChanges},
    {TRV_CMD_PERF, &AlwaysChanges},
    {TRV_CMD_GROUP, &GroupChanges},
    {TRV_CMD_COMPARE, &CompareChanges},
    {TRV_CMD_RTSYNC, &AlwaysChanges},
    {TRV_CMD_PZIP, &NeverChanges},
    {TRV_CMD_ZIP, &CompressionChanges},
};

constexpr bool RowsInTypeOrder()
{
    for (uint32_t i = 0; i < sizeof(kChangesRows) / sizeof(kChangesRows[0]); ++i) {
        if (kChangesRows[i].Type != i)
            return false;
    }
    return true;
}
static_assert(RowsInTypeOrder(), "file change rows out of type order");

const ChangesRow* FindChangesRow(uint32_t type)
{
    return type < sizeof(kChangesRows) / sizeof(kChangesRows[0]) ? &kChangesRows[type] : nullptr;
}

std::string ModeLine(uint32_t syncMode)
{
    const char* title = TRV_SyncOperation::GetSyncModeTitle(syncMode);
    return std::string("Mode: ") + (*title ? title : TRV_SyncOperation::GetSyncModeName(syncMode));
}

std::vector<std::string> SyncEnds(TRV_ConfigObj* data)
{
    TRV_SyncOperation operation(nullptr);
    if (!operation.Deserialize(data))
        return {};
    return {std::string("Source: ") + operation.GetSourceDir(), std::string("Destination: ") + operation.GetDestDir(),
            ModeLine(operation.GetSyncMode())};
}

std::vector<std::string> SecureSyncEnds(TRV_ConfigObj* data)
{
    TRV_SsyncOperation operation(nullptr);
    if (!operation.Deserialize(data))
        return {};
    return {std::string("Source: ") + operation.GetSourceDirectory(),
            std::string("Destination: ") + operation.GetDestHost() + ":" + operation.GetDestDirectory(),
            ModeLine(operation.GetSyncMode())};
}

std::vector<std::string> RealTimeSyncEnds(TRV_ConfigObj* data)
{
    TRV_RtsOperation operation(nullptr);
    if (!operation.Deserialize(data))
        return {};
    // Its one mode: each file is synchronized as it changes.
    return {std::string("Source: ") + operation.GetSourceDir(), std::string("Destination: ") + operation.GetDestDir(),
            "Mode: Sync Individual Files in Real-Time"};
}

}  // namespace

std::string TRV_CommandFileChanges(const TRV_Command* command)
{
    if (!command)
        return {};
    const uint32_t type = command->GetType();
    const TRV_ConfigObj* data = command->GetData();
    if (TRV_OperationHas(type, TRV_OP_CHANGES_BY_OVERWRITE))
        return CopyChanges(data);
    if (type == TRV_CMD_ZIP)
        return CompressionQuestion(command);
    return TRV_CommandChangesFiles(command);
}

std::string TRV_CommandChangesFiles(const TRV_Command* command)
{
    if (!command)
        return {};
    const ChangesRow* row = FindChangesRow(command->GetType());
    // A type without a row is no kind this server knows: it may do anything.
    if (!row)
        return kChangesAlways;
    return row->Changes(command);
}

int TRV_HasFileChangesRow(uint32_t type)
{
    return FindChangesRow(type) ? 1 : 0;
}

std::vector<std::string> TRV_CommandEnds(TRV_Command* command)
{
    if (!command)
        return {};
    // The kinds whose ends are their settings' own: the synchronizations.
    using Ends = std::vector<std::string> (*)(TRV_ConfigObj* data);
    struct EndsRow {
        uint32_t Type;
        Ends Read;
    };
    static constexpr EndsRow kRows[] = {
        {TRV_CMD_SYNC, &SyncEnds}, {TRV_CMD_SSYNC, &SecureSyncEnds}, {TRV_CMD_RTSYNC, &RealTimeSyncEnds}};
    for (const EndsRow& row : kRows) {
        if (row.Type == command->GetType())
            return row.Read(command->GetData());
    }
    return {};
}
