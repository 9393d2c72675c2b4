#include "commands/TRV_CommandFileChanges.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandSettings.h"
#include "commands/TRV_OperationKinds.h"
#include "configobj/TRV_ConfigObj.h"
#include "settings/TRV_ClsOperation.h"
#include "settings/TRV_CmpOperation.h"
#include "settings/TRV_CopyOperation.h"
#include "settings/TRV_DupOperation.h"
#include "settings/TRV_FimOperation.h"
#include "settings/TRV_MonOperation.h"
#include "settings/TRV_RtsOperation.h"
#include "settings/TRV_SearchOperation.h"
#include "settings/TRV_SizeOperation.h"
#include "settings/TRV_SsyncOperation.h"
#include "settings/TRV_SyncOperation.h"
#include "settings/TRV_ZipOperation.h"
#include "settings/actions/TRV_CmpAction.h"
#include "settings/actions/TRV_DupAction.h"
#include "settings/actions/TRV_FimAction.h"
#include "settings/actions/TRV_SearchAction.h"
#include "settings/actions/TRV_SizeAction.h"

namespace {

// A command of the type with its default settings, changed by the edit of
// its copy or duplicates settings when one is given.
struct Case {
    const char* What;
    uint32_t Type;
    std::function<void(TRV_CopyOperation*)> EditCopy;
    std::function<void(TRV_DupOperation*)> EditDup;
    // The start of the effect; null when the run changes no file.
    const char* Effect;
};

std::string EffectOf(const Case& c)
{
    TRV_Command command(nullptr);
    command.SetType(c.Type);
    // A group's data are its members: none here.
    if (c.Type != TRV_CMD_GROUP) {
        EXPECT_EQ(TRV_MakeDefaultCommandData(nullptr, c.Type, command.GetData()), 1) << c.What;
    }
    if (c.EditCopy) {
        TRV_CopyOperation copy(nullptr);
        EXPECT_EQ(copy.Deserialize(command.GetData()), 1) << c.What;
        c.EditCopy(&copy);
        command.GetData()->Clear();
        EXPECT_EQ(copy.Serialize(command.GetData()), 1) << c.What;
    }
    if (c.EditDup) {
        TRV_DupOperation dup(nullptr);
        EXPECT_EQ(dup.Deserialize(command.GetData()), 1) << c.What;
        c.EditDup(&dup);
        command.GetData()->Clear();
        EXPECT_EQ(dup.Serialize(command.GetData()), 1) << c.What;
    }
    return TRV_CommandFileChanges(&command);
}

void AddDeleteAction(TRV_DupOperation* dup)
{
    TRV_DupAction* action = nullptr;
    ASSERT_EQ(dup->GetActionList()->AddAction(&action), 1);
    action->SetActionType(TRV_DUP_ACTION_DELETE);
}

}  // namespace

// The question before a start is asked for what deletes, moves or replaces
// files, and only for that: a copy that never replaces a file and a
// duplicates search that only selects stay silent.
TEST(CommandFileChanges, FollowsTheKindAndTheSettings)
{
    const Case cases[] = {
        {"delete", TRV_CMD_DELETE, nullptr, nullptr, "deletes, moves or changes"},
        {"attributes", TRV_CMD_ATTRIBUTES, nullptr, nullptr, "deletes, moves or changes"},
        {"organize", TRV_CMD_ORGANIZE, nullptr, nullptr, "deletes, moves or changes"},
        {"sync", TRV_CMD_SYNC, nullptr, nullptr, "deletes, moves or changes"},
        {"group", TRV_CMD_GROUP, nullptr, nullptr, "runs its member commands"},
        {"search", TRV_CMD_SEARCH, nullptr, nullptr, nullptr},
        {"analysis", TRV_CMD_ANALYZE, nullptr, nullptr, nullptr},
        {"compression", TRV_CMD_ZIP, nullptr, nullptr, nullptr},
        {"copy, overwrite always (the default)", TRV_CMD_COPY, nullptr, nullptr, "overwrites the files"},
        {"copy, overwrite if newer", TRV_CMD_COPY,
         [](TRV_CopyOperation* c) { c->GetProcessOptions()->SetOverwriteMode(TRV_OVERWRITE_IF_NEWER); }, nullptr,
         "overwrites the files"},
        {"copy, skip existing", TRV_CMD_COPY,
         [](TRV_CopyOperation* c) { c->GetProcessOptions()->SetOverwriteMode(TRV_OVERWRITE_SKIP); }, nullptr,
         nullptr},
        {"copy, new names", TRV_CMD_COPY,
         [](TRV_CopyOperation* c) { c->GetProcessOptions()->SetOverwriteMode(TRV_OVERWRITE_GEN_NAME); }, nullptr,
         nullptr},
        {"move, skip existing", TRV_CMD_MOVE,
         [](TRV_CopyOperation* c) { c->GetProcessOptions()->SetOverwriteMode(TRV_OVERWRITE_SKIP); }, nullptr,
         "moves the files"},
        {"duplicates, no actions", TRV_CMD_DUPLICATES, nullptr, nullptr, nullptr},
        {"duplicates, a delete action only selected", TRV_CMD_DUPLICATES, nullptr,
         [](TRV_DupOperation* d) { AddDeleteAction(d); }, nullptr},
        {"duplicates, executed removal actions", TRV_CMD_DUPLICATES, nullptr,
         [](TRV_DupOperation* d) {
             AddDeleteAction(d);
             d->SetActionsMode(TRV_DUP_ACTIONS_EXECUTE);
         },
         "carries out its removal actions"},
    };
    for (const Case& c : cases) {
        const std::string effect = EffectOf(c);
        if (!c.Effect)
            EXPECT_EQ(effect, "") << c.What;
        else
            EXPECT_EQ(effect.rfind(c.Effect, 0), 0u) << c.What << ": " << effect;
    }
    EXPECT_EQ(TRV_CommandFileChanges(nullptr), "");
}

// The question before a synchronization starts names its two ends and its
// mode; other kinds name none.
TEST(CommandFileChanges, ASyncNamesItsSourceDestinationAndMode)
{
    TRV_Command sync(nullptr);
    sync.SetType(TRV_CMD_SYNC);
    {
        TRV_SyncOperation operation(nullptr);
        operation.SetSourceDir("/data/photos");
        operation.SetDestDir("/backup/photos");
        operation.SetSyncMode(TRV_SYNC_MODE_STW);
        ASSERT_EQ(operation.Serialize(sync.GetData()), 1);
    }
    EXPECT_EQ(TRV_CommandEnds(&sync), (std::vector<std::string>{"Source: /data/photos",
                                                                 "Destination: /backup/photos",
                                                                 "Mode: Two-Way File Synchronization"}));
    TRV_Command secure(nullptr);
    secure.SetType(TRV_CMD_SSYNC);
    {
        TRV_SsyncOperation operation(nullptr);
        operation.SetSourceDirectory("/data/docs");
        operation.SetDestHost("vault");
        operation.SetDestDirectory("/srv/in");
        ASSERT_EQ(operation.Serialize(secure.GetData()), 1);
    }
    EXPECT_EQ(TRV_CommandEnds(&secure),
              (std::vector<std::string>{"Source: /data/docs", "Destination: vault:/srv/in",
                                        "Mode: Synchronize Destination Directory"}));
    // The real-time sync names its two ends too, not "those of its settings".
    TRV_Command realTime(nullptr);
    realTime.SetType(TRV_CMD_RTSYNC);
    {
        TRV_RtsOperation operation(nullptr);
        operation.SetSourceDir("/data/live");
        operation.SetDestDir("/backup/live");
        ASSERT_EQ(operation.Serialize(realTime.GetData()), 1);
    }
    EXPECT_EQ(TRV_CommandEnds(&realTime),
              (std::vector<std::string>{"Source: /data/live", "Destination: /backup/live",
                                        "Mode: Sync Individual Files in Real-Time"}));
    TRV_Command copy(nullptr);
    copy.SetType(TRV_CMD_COPY);
    ASSERT_EQ(TRV_MakeDefaultCommandData(nullptr, TRV_CMD_COPY, copy.GetData()), 1);
    EXPECT_TRUE(TRV_CommandEnds(&copy).empty());
    EXPECT_TRUE(TRV_CommandEnds(nullptr).empty());
}

namespace {

// A command of the type with its default settings (a group and the
// task-only kinds: empty data), edited through the settings class when an
// edit is given.
template <class Settings>
void EditCommand(TRV_Command* command, uint32_t type, const std::function<void(Settings*)>& edit)
{
    command->SetType(type);
    if (type != TRV_CMD_GROUP && TRV_HasCommandSettings(type)) {
        EXPECT_EQ(TRV_MakeDefaultCommandData(nullptr, type, command->GetData()), 1) << type;
    }
    if (edit) {
        Settings settings(nullptr);
        EXPECT_EQ(settings.Deserialize(command->GetData()), 1) << type;
        edit(&settings);
        command->GetData()->Clear();
        EXPECT_EQ(settings.Serialize(command->GetData()), 1) << type;
    }
}

// The action type numbers an action class names (its keyword table): a new
// type joins the rows below by itself.
template <class Action>
std::vector<uint32_t> ActionTypes()
{
    std::vector<uint32_t> types;
    for (uint32_t type = 0; type < 64; ++type) {
        if (std::string(Action::GetActionTypeName(type)) != "INV")
            types.push_back(type);
    }
    return types;
}

// One kind whose result actions can run a program: every action type of its
// list, the verdict changing files exactly for the custom command.
template <class Settings, class Action>
size_t CheckEveryActionType(uint32_t kind, uint32_t customType)
{
    size_t rows = 0;
    for (uint32_t type : ActionTypes<Action>()) {
        SCOPED_TRACE(std::string(TRV_FindOperationKind(kind)->Word) + " action " + Action::GetActionTypeName(type));
        TRV_Command command(nullptr);
        EditCommand<Settings>(&command, kind, [&](Settings* settings) {
            Action* action = nullptr;
            ASSERT_EQ(settings->GetActionList()->AddAction(&action), 1);
            action->SetActionType(type);
            action->SetActionValue("/bin/rm");
            if constexpr (requires { action->SetEnable(1); })
                action->SetEnable(1);
        });
        const std::string changes = TRV_CommandChangesFiles(&command);
        // A type that is named but never stored (a size action's QRP and
        // SQL reports) does not read back: such settings count as changing.
        Settings readBack(nullptr);
        TRV_ConfigObj copy(*command.GetData());
        if (!readBack.Deserialize(&copy)) {
            EXPECT_NE(changes.find("cannot be read"), std::string::npos) << changes;
        } else if (type == customType) {
            EXPECT_NE(changes.find("runs a program of its own"), std::string::npos) << changes;
            EXPECT_NE(changes.find("/bin/rm"), std::string::npos) << changes;
        } else {
            EXPECT_EQ(changes, "");
        }
        ++rows;
    }
    return rows;
}

}  // namespace

// Every operation kind has its row of the read-only decision, and with its
// default settings a kind that always changes files (its flag) is said to,
// and no other is: a new kind without its row fails here.
TEST(CommandFileChanges, EveryKindHasItsRowAndItsDefaultsAreDecided)
{
    size_t rows = 0;
    for (const TRV_OperationKind& kind : TRV_OperationKinds()) {
        SCOPED_TRACE(kind.TaskTitle);
        EXPECT_EQ(TRV_HasFileChangesRow(kind.Type), 1);
        TRV_Command command(nullptr);
        EditCommand<TRV_CopyOperation>(&command, kind.Type, nullptr);
        const std::string changes = TRV_CommandChangesFiles(&command);
        EXPECT_EQ(!changes.empty(), TRV_OperationHas(kind.Type, TRV_OP_CHANGES_FILES) == 1) << changes;
        ++rows;
    }
    // A type that is no kind may do anything.
    TRV_Command unknown(nullptr);
    unknown.SetType(static_cast<uint32_t>(TRV_OperationKinds().size()));
    EXPECT_EQ(TRV_HasFileChangesRow(unknown.GetType()), 0);
    EXPECT_NE(TRV_CommandChangesFiles(&unknown), "");
    EXPECT_EQ(TRV_CommandChangesFiles(nullptr), "");
    EXPECT_EQ(rows, TRV_OperationKinds().size());
    std::cout << "[ rows     ] " << rows << " operation kinds\n";
}

// The settings that make a kind without the flag change files: every action
// type of every result action list (a custom command runs a program that
// may delete), every classification action, a duplicates search's removal
// actions when executed, a change monitor's custom command and a
// compression that moves. Settings that cannot be read count as changing.
TEST(CommandFileChanges, EveryChangingSettingOfTheKindsIsDecided)
{
    size_t rows = 0;
    rows += CheckEveryActionType<TRV_SearchOperation, TRV_SearchAction>(TRV_CMD_SEARCH,
                                                                         TRV_SEARCH_ACTION_CUSTOM_COMMAND);
    rows += CheckEveryActionType<TRV_SizeOperation, TRV_SizeAction>(TRV_CMD_ANALYZE, TRV_SIZE_ACTION_CUSTOM_CMD);
    rows += CheckEveryActionType<TRV_CmpOperation, TRV_CmpAction>(TRV_CMD_COMPARE, TRV_CMP_ACTION_CUSTOM_CMD);
    rows += CheckEveryActionType<TRV_FimOperation, TRV_FimAction>(TRV_CMD_FIM, TRV_FIM_ACTION_CUSTOM_CMD);
    // A disabled custom command never runs.
    {
        TRV_Command command(nullptr);
        EditCommand<TRV_SearchOperation>(&command, TRV_CMD_SEARCH, [](TRV_SearchOperation* s) {
            TRV_SearchAction* action = nullptr;
            ASSERT_EQ(s->GetActionList()->AddAction(&action), 1);
            action->SetActionType(TRV_SEARCH_ACTION_CUSTOM_COMMAND);
            action->SetActionValue("/bin/rm");
            action->SetEnable(0);
        });
        EXPECT_EQ(TRV_CommandChangesFiles(&command), "");
        ++rows;
    }
    // Every classification action but classifying itself.
    const std::string classify = TRV_ClsOperation::GetProcessModeName(TRV_CLS_PROCESS_CLASSIFY);
    for (uint32_t mode = 0; mode < 32; ++mode) {
        const std::string name = TRV_ClsOperation::GetProcessModeName(mode);
        if (mode != TRV_CLS_PROCESS_CLASSIFY && name == classify)
            continue;
        SCOPED_TRACE("classification action " + name);
        TRV_Command command(nullptr);
        EditCommand<TRV_ClsOperation>(&command, TRV_CMD_CLASSIFY, [&](TRV_ClsOperation* c) {
            c->SetProcessMode(mode);
            c->SetActionValue("/dest");
        });
        const std::string changes = TRV_CommandChangesFiles(&command);
        if (mode == TRV_CLS_PROCESS_CLASSIFY)
            EXPECT_EQ(changes, "");
        else
            EXPECT_NE(changes.find("carries out its action " + name), std::string::npos) << changes;
        ++rows;
    }
    // Every removal action of a duplicates search, selected or executed.
    for (uint32_t type = TRV_DUP_ACTION_SHORTCUT; type <= TRV_DUP_ACTION_HARD_LINK; ++type) {
        for (const uint32_t mode : {TRV_DUP_ACTIONS_SELECT, TRV_DUP_ACTIONS_EXECUTE}) {
            SCOPED_TRACE("duplicates action " + std::to_string(type) + " mode " + std::to_string(mode));
            TRV_Command command(nullptr);
            EditCommand<TRV_DupOperation>(&command, TRV_CMD_DUPLICATES, [&](TRV_DupOperation* d) {
                TRV_DupAction* action = nullptr;
                ASSERT_EQ(d->GetActionList()->AddAction(&action), 1);
                action->SetActionType(type);
                d->SetActionsMode(mode);
            });
            EXPECT_EQ(TRV_CommandChangesFiles(&command).empty(), mode != TRV_DUP_ACTIONS_EXECUTE);
            ++rows;
        }
    }
    // A change monitor's custom command, switched on or off.
    for (const int32_t execute : {0, 1}) {
        TRV_Command command(nullptr);
        EditCommand<TRV_MonOperation>(&command, TRV_CMD_MONITOR, [&](TRV_MonOperation* m) {
            ASSERT_EQ(m->SetCustomCommandName("/bin/rm"), 1);
            m->SetExecuteCustomCommand(execute);
        });
        EXPECT_EQ(TRV_CommandChangesFiles(&command).empty(), execute == 0) << execute;
        ++rows;
    }
    // A compression that moves the files into its archives, or copies them:
    // either writes its archives.
    for (const int move : {0, 1}) {
        TRV_Command command(nullptr);
        EditCommand<TRV_ZipOperation>(&command, TRV_CMD_ZIP, [&](TRV_ZipOperation* z) { z->SetMove(move); });
        const std::string changes = TRV_CommandChangesFiles(&command);
        EXPECT_EQ(changes, move ? "moves the files it compresses into its archives: they are removed from where "
                                  "they are"
                                : "writes the archives it makes");
        // The client's question before a start asks only of a move.
        EXPECT_EQ(TRV_CommandFileChanges(&command), move ? changes : std::string());
        ++rows;
    }
    // Settings that cannot be read.
    {
        TRV_Command command(nullptr);
        command.SetType(TRV_CMD_ZIP);
        command.GetData()->AddField("ZipLevel", static_cast<uint32_t>(77), 1);
        EXPECT_NE(TRV_CommandChangesFiles(&command).find("cannot be read"), std::string::npos);
        ++rows;
    }
    std::cout << "[ rows     ] " << rows << " changing settings\n";
}
