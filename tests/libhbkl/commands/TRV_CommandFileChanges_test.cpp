#include "commands/TRV_CommandFileChanges.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandSettings.h"
#include "commands/TRV_OperationKinds.h"
#include "settings/TRV_CopyOperation.h"
#include "settings/TRV_DupOperation.h"
#include "settings/TRV_RtsOperation.h"
#include "settings/TRV_SsyncOperation.h"
#include "settings/TRV_SyncOperation.h"
#include "settings/actions/TRV_DupAction.h"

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
