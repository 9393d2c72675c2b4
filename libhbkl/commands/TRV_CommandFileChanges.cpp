#include "commands/TRV_CommandFileChanges.h"

#include "commands/TRV_Command.h"
#include "commands/TRV_OperationKinds.h"
#include "configobj/TRV_ConfigObj.h"
#include "options/TRV_ProcessOptions.h"
#include "settings/TRV_RtsOperation.h"
#include "settings/TRV_SsyncOperation.h"
#include "settings/TRV_SyncOperation.h"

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
    if (TRV_OperationHas(type, TRV_OP_CHANGES_BY_ACTIONS))
        return ExecutesActions(data) ? "carries out its removal actions on the duplicate files it finds: they are "
                                       "deleted, moved, compressed or replaced by links"
                                     : std::string();
    if (!TRV_OperationHas(type, TRV_OP_CHANGES_FILES))
        return {};
    if (TRV_OperationHas(type, TRV_OP_CHANGES_BY_OVERWRITE))
        return CopyChanges(data);
    if (TRV_OperationHas(type, TRV_OP_GROUP))
        return "runs its member commands, which may delete, move or overwrite files";
    return "deletes, moves or changes the files it works on";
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
