// TRV_TaskKinds: the task kinds of the task manager, one row per operation
// type (TRV_OperationKinds.h) that runs as a task: how a saved command of
// the type executes (its settings read from the command, what is set on them,
// the engine started through RunEngine, or for a kind whose start is its own
// through the task manager's Do operation) and what the
// type does when its task stops (reports saved, post actions, results
// shown). The task manager's ExecuteCommand, its named executors
// (ExecuteSearchCommand ...) and the server controller's ExecuteCommand all
// run a command through its row; DoStopTask runs the stop of the row.
//
// A kind without Execute is started by its own Do operation only (second
// stages, the duplicates removal, the disk cleaner's process); one without
// Stop has no steps of its own when it stops. Constant rows; the functions
// run on the caller's thread (Execute) or the manager thread (Stop).
#pragma once

#include <cstdint>
#include <span>

#include "containers/TRV_List.h"

class TRV_ActionCtrl;
class TRV_Command;
class TRV_SearchRuleList;
class TRV_Task;
class TRV_TaskManager;
class TRV_TaskRef;

// What one start of a saved command carries.
struct TRV_TaskStart {
    TRV_Command* Command = nullptr;
    TRV_List<uint32_t>* InputDirs = nullptr;
    TRV_List<uint32_t>* InputFiles = nullptr;
    uint32_t StartMode = 0;
    uint32_t CommandGroupId = 0xFFFFFFFFu;
    int Direct = 0;
    TRV_TaskRef* Task = nullptr;
    // The action controller the task takes (null: the task manager's own).
    TRV_ActionCtrl* ActionCtrl = nullptr;
    // Started by a client through the server: an organizing or
    // synchronization command keeps its settings' process mode (a preview
    // first), a monitor starts at once, organize commands are initialised.
    int FromClient = 0;
    // A client's search rules and classification plug-in, when given.
    const TRV_SearchRuleList* Rules = nullptr;
    const char* PluginName = nullptr;
};

struct TRV_TaskKind {
    uint32_t Type;
    int (*Execute)(TRV_TaskManager& manager, const TRV_TaskStart& start);
    int (*Stop)(TRV_TaskManager& manager, TRV_Task* task, int cancel);
    // For a kind started by RunEngine: the message of saved settings that do
    // not read, which refuses the command (its "%s" the command's name);
    // null: the settings' defaults serve.
    const char* LoadFailure;
};

class TRV_TaskKinds {
public:
    // Every row, in type order.
    static std::span<const TRV_TaskKind> All();
    // The row of a type; null for a type that never runs as a task.
    static const TRV_TaskKind* Find(uint32_t type);
    // The row's Execute of the command's type; 0 when the type has none
    // (the caller reports it).
    static int Execute(TRV_TaskManager& manager, const TRV_TaskStart& start);
    // 1 when a saved command of the type executes through its row.
    static int CanExecute(uint32_t type);

private:
    // The start of an engine that runs on inputs with nothing of its own:
    // the settings read from the saved command (refused with the row's
    // LoadFailure, or their defaults), the command's id, name and inputs
    // mode (and a client's classification plug-in) set on them, the engine
    // Init on them and the inputs, and its task started under the command's
    // type.
    template <class Settings, class Engine>
    static int RunEngine(TRV_TaskManager& manager, const TRV_TaskStart& start);
    // The kinds whose start is their own.
    static int ExecuteSearch(TRV_TaskManager& manager, const TRV_TaskStart& start);
    static int ExecuteOrganize(TRV_TaskManager& manager, const TRV_TaskStart& start);
    static int ExecuteCopy(TRV_TaskManager& manager, const TRV_TaskStart& start);
    static int ExecuteSync(TRV_TaskManager& manager, const TRV_TaskStart& start);
    static int ExecuteMonitor(TRV_TaskManager& manager, const TRV_TaskStart& start);
    static int ExecuteFim(TRV_TaskManager& manager, const TRV_TaskStart& start);
    static int ExecuteCleaner(TRV_TaskManager& manager, const TRV_TaskStart& start);
    static int ExecuteSsync(TRV_TaskManager& manager, const TRV_TaskStart& start);
    static int ExecutePerf(TRV_TaskManager& manager, const TRV_TaskStart& start);
    static int ExecuteGroup(TRV_TaskManager& manager, const TRV_TaskStart& start);
    static int ExecuteCompare(TRV_TaskManager& manager, const TRV_TaskStart& start);
    static int ExecuteRealTimeSync(TRV_TaskManager& manager, const TRV_TaskStart& start);

    static int StopSearch(TRV_TaskManager& manager, TRV_Task* task, int cancel);
    static int StopClassify(TRV_TaskManager& manager, TRV_Task* task, int cancel);
    static int StopAnalyze(TRV_TaskManager& manager, TRV_Task* task, int cancel);
    static int StopDuplicates(TRV_TaskManager& manager, TRV_Task* task, int cancel);
    static int StopHash(TRV_TaskManager& manager, TRV_Task* task, int cancel);
    static int StopMonitor(TRV_TaskManager& manager, TRV_Task* task, int cancel);
    static int StopFim(TRV_TaskManager& manager, TRV_Task* task, int cancel);
    static int StopCompare(TRV_TaskManager& manager, TRV_Task* task, int cancel);
    // The results are shown, whatever the task found.
    static int StopShowingResults(TRV_TaskManager& manager, TRV_Task* task, int cancel);
    // The results are shown when the task went over any file.
    static int StopShowingFoundResults(TRV_TaskManager& manager, TRV_Task* task, int cancel);
};
