/*
 * Drives a real task manager with scripted engines and checks what it makes of their tasks:
 * status, counts, reports, list contents and saved state. A call such as a stop or a delete only
 * queues a command for the manager's thread, so the tests start a task, act on it and then wait
 * for the outcome before they compare. One table holds the queue cases, each run on a fresh
 * manager. Further tests cover the read-only mode, many threads starting tasks at once and the
 * task list after a restart. A test may read a task after the manager has dropped it, because its
 * own reference keeps the task alive.
 */
#include "tasks/TRV_TaskManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <atomic>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "commands/TRV_OperationKinds.h"
#include "fs/TRV_FileSystem.h"
#include "libhbki/TaskTestSupport.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "tasks/TRV_TaskData.h"
#include "tasks/TRV_TaskLog.h"

using task_test::Gate;
using task_test::IsFinal;
using task_test::ScriptedEngine;
using task_test::StartScripted;
using task_test::TaskSetup;
using task_test::WaitUntil;

namespace {

// The task manager with its queue open to the test.
class ProbeTaskManager : public TRV_TaskManager {
public:
    using TRV_TaskManager::SendCommand;
    using TRV_TaskManager::TRV_TaskManager;
};

// Setup is declared before Manager because the manager is built from pointers into it, and members
// are destroyed in reverse order. Swapping the two would hand the manager pointers to an object
// not yet built, and would destroy the setup first at the end.
struct QueueRun {
    TaskSetup Setup;
    ProbeTaskManager Manager;
    std::vector<ScriptedEngine*> Engines;  // owned by their tasks once started

    // With the default of one active task, the first analysis a case starts runs and the next one
    // stays pending. Most pending checks rest on that; a case that needs other limits changes them
    // on Setup.User.
    explicit QueueRun(uint32_t maxTasks = 100, uint32_t maxActive = 1)
        : Setup(maxTasks, maxActive), Manager(&Setup.Product, &Setup.User, &Setup.Params, nullptr, nullptr)
    {
    }

    // The list holds plain pointers and frees nothing. An engine whose start was accepted belongs
    // to its task, and one whose start was refused has to be destroyed by the case that asked for
    // it.
    ScriptedEngine* Engine()
    {
        Engines.push_back(new ScriptedEngine(&Setup.User));
        return Engines.back();
    }

    // Starts an engine as a task and waits until the manager has handled it.
    TRV_TaskRef Start(const char* name, uint32_t type = TRV_TASK_TYPE_ANALYZE, ScriptedEngine* engine = nullptr)
    {
        // The checks are EXPECT and not ASSERT because a fatal gtest assertion cannot be used in a
        // function that returns a value. After a refused start the caller therefore gets an empty
        // reference along with the failure.
        TRV_TaskRef task;
        EXPECT_EQ(StartScripted(&Manager, engine ? engine : Engine(), name, &task, type), 1) << name;
        EXPECT_TRUE(task);
        if (task) {
            // An accepted start only means that the command was queued. Without this wait a case
            // could read the status before the manager had decided between running, pending and
            // failed.
            EXPECT_EQ(Manager.WaitTaskReady(task, test_support::kEventuallyBoundMs), 1) << name;
        }
        return task;
    }

    // Starts the manager and a task whose engine start waits at the closed
    // gate: the manager thread takes no command until the gate opens.
    TRV_TaskRef HoldManagerThread(Gate* gate)
    {
        // The gate has to be closed before the engine can start, or the manager's thread would run
        // straight through it.
        gate->Close();
        ScriptedEngine* blocking = Engine();
        // The engine keeps the bare pointer, so the gate must stay alive until the engine's start
        // has passed it.
        blocking->OnStart = [gate] { gate->Pass(); };
        TRV_TaskRef first;
        if (!Manager.Init(1) || !StartScripted(&Manager, blocking, "Blocking", &first) || !gate->WaitForWaiter())
            return TRV_TaskRef();
        // By now a waiter has been seen at the gate, so commands sent from here on pile up in the
        // queue. An empty reference tells the caller that Init, the start or the wait for the
        // waiter failed.
        return first;
    }

    // The comparison is for equality with the status at the moment of the look, so wait only for a
    // status the task stays in. One it merely passes through can be missed.
    bool WaitStatus(const TRV_TaskRef& task, uint32_t status)
    {
        return WaitUntil([&] { return task->GetStatus() == status; });
    }
};

// The cases are functions of their own so that a failed ASSERT returns from that case alone; the
// loop that calls them still stops the manager and goes on to the next one.
struct QueueCase {
    const char* Name;
    std::function<void(QueueRun&)> Run;
};

// Each case calls Init itself. That leaves room to set limits or the memory guard first, or to
// check how the manager answers before it runs.
const QueueCase kQueueCases[] = {
    {"the 257th command waiting for the manager thread is refused; the 256 before it run in order",
     [](QueueRun& run) {
         Gate gate;
         TRV_TaskRef first = run.HoldManagerThread(&gate);
         ASSERT_TRUE(first);
         ReportCapture capture;
         // The ids 1000 to 1255 belong to no task. Each stop therefore does nothing except report
         // its own id when the manager's thread gets to it, which makes the order of execution
         // visible.
         for (uint32_t i = 0; i < 256; ++i)
             ASSERT_EQ(run.Manager.StopTask(1000 + i), 1) << i;
         // The queue holds 256 waiting commands at this point, so this one is turned away by the
         // call itself. Its id lies outside the range above, so it would stand out if it were
         // carried out after all.
         EXPECT_EQ(run.Manager.StopTask(5000), 0);
         EXPECT_TRUE(capture.Contains("TRV_TaskManager: command queue overflow"));
         gate.Open();
         // 257 is the start command that was held at the gate plus the 256 stops; the refused one
         // adds nothing.
         ASSERT_TRUE(WaitUntil([&] { return run.Manager.GetCommandCount() >= 257; }));
         std::vector<std::string> order;
         for (const auto& message : capture.Messages()) {
             // The id is whatever follows the last space, so a text ending in "Invalid task id -
             // 1000" adds "1000" to the list.
             if (message.Text.find("DoStopTask: Invalid task id - ") != std::string::npos)
                 order.push_back(message.Text.substr(message.Text.rfind(' ') + 1));
         }
         ASSERT_EQ(order.size(), 256u);
         for (uint32_t i = 0; i < 256; ++i)
             EXPECT_EQ(order[i], std::to_string(1000 + i));
         EXPECT_EQ(first->GetStatus(), TRV_TASK_STATUS_RUNNING);
     }},
    {"requests before Init and after StopAll are refused",
     [](QueueRun& run) {
         ReportCapture capture;
         EXPECT_EQ(run.Manager.StopTask(1), 0);
         ASSERT_EQ(run.Manager.Init(1), 1);
         // No task has this id, yet the answer is 1: the result says that the command was
         // accepted, not that a task was found or stopped.
         EXPECT_EQ(run.Manager.StopTask(1), 1);
         run.Manager.StopAll();
         EXPECT_EQ(run.Manager.StopTask(1), 0);
         TRV_TaskRef task;
         ScriptedEngine* engine = run.Engine();
         EXPECT_EQ(StartScripted(&run.Manager, engine, "Late", &task), 0);
         EXPECT_FALSE(task);
         engine->Destroy();  // a refused start leaves the engine to its caller
         // Three calls have to be refused with this exact text: the stop before Init, the stop
         // after StopAll and the late start. The stop between Init and StopAll was accepted and
         // must not add a fourth.
         size_t refused = 0;
         for (const auto& message : capture.Messages())
             refused += message.Text == "TRV_TaskManager::SendCommand: Task manager is not running." ? 1 : 0;
         EXPECT_EQ(refused, 3u);
     }},
    {"a pending task of priority 2 starts before an older one of priority 1",
     [](QueueRun& run) {
         ASSERT_EQ(run.Manager.Init(1), 1);
         ScriptedEngine* runningEngine = run.Engine();
         TRV_TaskRef running = run.Start("Running", TRV_TASK_TYPE_ANALYZE, runningEngine);
         TRV_TaskRef older = run.Start("Older");
         TRV_TaskRef newer = run.Start("Newer");
         // The one active place is taken, so both wait, and the older one is ahead by age.
         EXPECT_EQ(older->GetStatus(), TRV_TASK_STATUS_PENDING);
         EXPECT_EQ(newer->GetStatus(), TRV_TASK_STATUS_PENDING);
         // The priority is raised while the task already waits, so the manager has to look at
         // priorities when a place becomes free and not only when a task joins the queue.
         newer->SetPriority(2);
         runningEngine->Finish(TRV_STATUS_COMPLETED);
         ASSERT_TRUE(run.WaitStatus(newer, TRV_TASK_STATUS_RUNNING));
         // Ending the first task freed a single place, and the newer task now has it. The older
         // one must still be waiting, or the active limit would be broken.
         EXPECT_EQ(older->GetStatus(), TRV_TASK_STATUS_PENDING);
         EXPECT_EQ(running->GetStatus(), TRV_TASK_STATUS_COMPLETED);
         EXPECT_EQ(run.Manager.GetRunningTaskCount(), 1u);
         EXPECT_EQ(run.Manager.GetPendingTaskCount(), 1u);
     }},
    {"stop all and delete leave the pending and running counts right",
     [](QueueRun& run) {
         ASSERT_EQ(run.Manager.Init(1), 1);
         TRV_TaskRef running = run.Start("Running");
         TRV_TaskRef first = run.Start("First");
         TRV_TaskRef second = run.Start("Second");
         EXPECT_EQ(run.Manager.GetRunningTaskCount(), 1u);
         EXPECT_EQ(run.Manager.GetPendingTaskCount(), 2u);
         ASSERT_EQ(run.Manager.StopAllTasks(), 1);
         // The wait is on the task started last, and the counts are read straight afterwards. The
         // manager has to have settled the running task and both pending ones by the time this
         // status shows.
         ASSERT_TRUE(run.WaitStatus(second, TRV_TASK_STATUS_CANCELED));
         EXPECT_EQ(run.Manager.GetRunningTaskCount(), 0u);
         EXPECT_EQ(run.Manager.GetPendingTaskCount(), 0u);
         // Canceled tasks count as completed: one that ran and two that never started make 3.
         // Deleting one of them below brings the count to 2.
         EXPECT_EQ(run.Manager.GetCompletedTaskCount(), 3u);
         EXPECT_EQ(running->GetStatusString(), "Canceled");
         ASSERT_EQ(run.Manager.DeleteTask(first->GetTaskId()), 1);
         ASSERT_TRUE(WaitUntil([&] { return run.Manager.GetTaskCount() == 2; }));
         EXPECT_EQ(run.Manager.GetCompletedTaskCount(), 2u);
         char line[128];
         uint32_t icon = 0;
         ASSERT_EQ(run.Manager.BuildStatusString(&icon, line, sizeof(line)), 1);
         EXPECT_STREQ(line, "2 Completed Tasks");
         EXPECT_EQ(icon, 1u);
         // The deleted task stays readable through its hold.
         EXPECT_EQ(first->GetCommandName(), "First");
     }},
    {"deleting a pending task lowers the pending count",
     [](QueueRun& run) {
         ASSERT_EQ(run.Manager.Init(1), 1);
         TRV_TaskRef running = run.Start("Running");
         TRV_TaskRef pending = run.Start("Pending");
         ASSERT_EQ(run.Manager.GetPendingTaskCount(), 1u);
         char line[128];
         uint32_t icon = 0;
         run.Manager.BuildStatusString(&icon, line, sizeof(line));
         EXPECT_STREQ(line, "1 Running, 1 Pending Tasks");
         // The delete is carried out later on the manager's thread, so the case waits for the list
         // to shrink from 2 to 1 before it reads the counts. The pending count must drop with it,
         // while the running task is left alone.
         ASSERT_EQ(run.Manager.DeleteTask(pending->GetTaskId()), 1);
         ASSERT_TRUE(WaitUntil([&] { return run.Manager.GetTaskCount() == 1; }));
         EXPECT_EQ(run.Manager.GetPendingTaskCount(), 0u);
         EXPECT_EQ(run.Manager.GetRunningTaskCount(), 1u);
     }},
    {"a paused task is counted as paused, not running",
     [](QueueRun& run) {
         ASSERT_EQ(run.Manager.Init(1), 1);
         TRV_TaskRef held = run.Start("Held");
         TRV_TaskRef waiting = run.Start("Waiting");
         ASSERT_EQ(run.Manager.PauseTask(held->GetTaskId()), 1);
         ASSERT_TRUE(run.WaitStatus(held, TRV_TASK_STATUS_PAUSED));
         char line[128];
         uint32_t icon = 0;
         // The paused task still occupies the only active place. The second task therefore remains
         // pending and the line names one of each, with no running task in it.
         ASSERT_EQ(run.Manager.BuildStatusString(&icon, line, sizeof(line)), 1);
         EXPECT_STREQ(line, "1 Paused, 1 Pending Tasks");
         EXPECT_EQ(icon, 1u);
     }},
    {"the low-memory guard cancels every task",
     [](QueueRun& run) {
         run.Setup.User.SetCheckFreeMemory(1);
         // The limit is the largest 32-bit value, 4294967295 MB, more memory than a machine has
         // free, so the guard's check finds too little. It is set before Init so that it already
         // holds when the first task starts.
         run.Setup.User.SetMinFreeMemory(0xFFFFFFFFu);
         ReportCapture capture;
         ASSERT_EQ(run.Manager.Init(1), 1);
         TRV_TaskRef running = run.Start("Running");
         // No status is checked right after these starts, since the guard may cancel the tasks at
         // any moment from here on. The case looks only at the state both must end in.
         TRV_TaskRef pending = run.Start("Pending");
         ASSERT_TRUE(run.WaitStatus(pending, TRV_TASK_STATUS_CANCELED));
         EXPECT_EQ(running->GetStatus(), TRV_TASK_STATUS_CANCELED);
         EXPECT_TRUE(capture.Contains("Not enough system memory (less than 4294967295 MB)"));
         EXPECT_TRUE(capture.Contains("Canceling all running tasks ..."));
         EXPECT_EQ(run.Manager.GetRunningTaskCount(), 0u);
         EXPECT_EQ(run.Manager.GetPendingTaskCount(), 0u);
     }},
    {"a task beside a change monitor and a real-time sync starts at once; beside an analysis it waits and says "
     "why; a task that runs until stopped never waits",
     [](QueueRun& run) {
         ASSERT_EQ(run.Manager.Init(1), 1);
         TRV_TaskRef monitor = run.Start("Monitor", TRV_TASK_TYPE_MONITOR);
         TRV_TaskRef realTime = run.Start("Real-Time", TRV_TASK_TYPE_RTSYNC);
         EXPECT_EQ(realTime->GetStatus(), TRV_TASK_STATUS_RUNNING);
         ScriptedEngine* analysisEngine = run.Engine();
         TRV_TaskRef analysis = run.Start("Analysis", TRV_TASK_TYPE_ANALYZE, analysisEngine);
         EXPECT_EQ(analysis->GetStatus(), TRV_TASK_STATUS_RUNNING);
         TRV_TaskRef waiting = run.Start("Waiting");
         EXPECT_EQ(waiting->GetStatus(), TRV_TASK_STATUS_PENDING);
         // Three tasks run at this point, but the text counts 1: the monitor and the real-time
         // sync take no place under MaxActiveTasks, and only the analysis does.
         EXPECT_EQ(waiting->GetStatusString(), "Pending: 1 of MaxActiveTasks 1 running");
         TRV_TaskRef lateMonitor = run.Start("Late Monitor", TRV_TASK_TYPE_MONITOR);
         EXPECT_EQ(lateMonitor->GetStatus(), TRV_TASK_STATUS_RUNNING);
         EXPECT_EQ(waiting->GetStatus(), TRV_TASK_STATUS_PENDING);
         // Neither is ever canceled: each ends with its engine's status.
         for (const TRV_TaskRef* continuous : {&monitor, &realTime, &lateMonitor}) {
             ASSERT_EQ(run.Manager.StopTask((*continuous)->GetTaskId()), 1);
             ASSERT_TRUE(run.WaitStatus(*continuous, TRV_TASK_STATUS_COMPLETED));
         }
         EXPECT_EQ(run.Manager.GetRunningMonitorCount(), 0u);
         // Ending the three continuous tasks frees no active place, because they held none. The
         // waiting task may move only when the analysis finishes.
         EXPECT_EQ(waiting->GetStatus(), TRV_TASK_STATUS_PENDING);
         analysisEngine->Finish(TRV_TASK_STATUS_COMPLETED);
         ASSERT_TRUE(run.WaitStatus(waiting, TRV_TASK_STATUS_RUNNING));
         EXPECT_EQ(waiting->GetStatusString(), "Running");
     }},
    {"what a run left out, and that it ended with warnings, stay with its task after the engine's text moved on",
     [](QueueRun& run) {
         ASSERT_EQ(run.Manager.Init(1), 1);
         ScriptedEngine* realTimeEngine = run.Engine();
         TRV_TaskRef realTime = run.Start("Real-Time", TRV_TASK_TYPE_RTSYNC, realTimeEngine);
         // The field goes into the engine's results while the task still runs. The task has to
         // take it over when the run ends and keep it as one text, the field's name and its value
         // joined by " - ".
         realTimeEngine->GetResults()->AddField("Hidden Entries Left Out",
                                                "1 (names that begin with \".\"; -sync_hidden syncs them)", 1);
         ASSERT_EQ(run.Manager.StopTask(realTime->GetTaskId()), 1);
         ASSERT_TRUE(run.WaitStatus(realTime, TRV_TASK_STATUS_COMPLETED));
         EXPECT_EQ(realTime->GetLeftOutText(),
                   "Hidden Entries Left Out - 1 (names that begin with \".\"; -sync_hidden syncs them)");
         // The same text must also reach the serialized task, because a reader of that record has
         // no engine to ask.
         TRV_ConfigObj listed("Task", nullptr);
         ASSERT_EQ(realTime->Serialize(&listed), 1);
         ASSERT_NE(listed.GetField("LeftOut"), nullptr);
         EXPECT_EQ(std::string(listed.GetField("LeftOut")), realTime->GetLeftOutText());
         // A run that left entries out completed with something to look at.
         EXPECT_STREQ(realTime->GetShortRepStatusString(), "Completed With Warnings");
         EXPECT_EQ(realTime->GetStatusString(), "Completed With Warnings");
         EXPECT_STREQ(realTime->GetRepStatusString(), "Operation Completed With Warnings");

         ScriptedEngine* syncEngine = run.Engine();
         TRV_TaskRef sync = run.Start("Both Ways", TRV_TASK_TYPE_ANALYZE, syncEngine);
         // This run left nothing out, so stopping it must give a plain cancel with no warning and
         // an empty text. It also shows that nothing carries over from the task before it.
         ASSERT_EQ(run.Manager.StopTask(sync->GetTaskId()), 1);
         ASSERT_TRUE(run.WaitStatus(sync, TRV_TASK_STATUS_CANCELED));
         EXPECT_EQ(sync->HasWarnings(), 0);
         EXPECT_EQ(sync->GetLeftOutText(), "");
     }},
    {"a run's end read back from its record (a restart) keeps its status, counts, conflicts and left-out fields",
     [](QueueRun& run) {
         ASSERT_EQ(run.Manager.Init(1), 1);
         ScriptedEngine* engine = run.Engine();
         TRV_TaskRef sync = run.Start("Both Ways", TRV_TASK_TYPE_SYNC, engine);
         // Both fields are added before the engine finishes, so that they belong to the results
         // the task takes over at its end. The conflict count is given as text, "2", and comes
         // back from the task as the number 2.
         engine->GetResults()->AddField("Conflicts", "2", 1);
         engine->GetResults()->AddField("Hidden Entries Left Out", "1 (names that begin with \".\")", 1);
         engine->Finish(TRV_STATUS_COMPLETED);
         ASSERT_TRUE(run.WaitStatus(sync, TRV_TASK_STATUS_COMPLETED));
         EXPECT_STREQ(sync->GetShortRepStatusString(), "Completed With Warnings");
         EXPECT_EQ(sync->GetConflicts(), 2u);
         EXPECT_EQ(sync->GetTotalFiles(), 7u);
         TRV_ConfigObj record("Task", nullptr);
         ASSERT_EQ(sync->Serialize(&record), 1);
         // The restored task knows nothing but the record: no engine is attached to it. Whatever
         // the checks below find must have been written by Serialize and read back by Deserialize.
         TRV_Task* restored = new TRV_Task(nullptr);
         ASSERT_EQ(restored->Deserialize(&record), 1);
         EXPECT_EQ(restored->GetStatusString(), "Completed With Warnings");
         EXPECT_STREQ(restored->GetShortRepStatusString(), "Completed With Warnings");
         EXPECT_STREQ(restored->GetRepStatusString(), "Operation Completed With Warnings");
         EXPECT_EQ(restored->GetTotalFiles(), sync->GetTotalFiles());
         EXPECT_EQ(restored->GetTotalSpace(), sync->GetTotalSpace());
         EXPECT_EQ(restored->GetConflicts(), 2u);
         EXPECT_EQ(restored->GetLeftOutText(), sync->GetLeftOutText());
         TRV_ConfigObj results("Results", nullptr);
         // The kept results have to come back under the names the engine gave them, as separate
         // fields with their original values, and not just as the joined left-out text.
         restored->AddKeptResults(&results);
         ASSERT_NE(results.GetField("Conflicts"), nullptr);
         EXPECT_STREQ(results.GetField("Conflicts"), "2");
         ASSERT_NE(results.GetField("Hidden Entries Left Out"), nullptr);
         EXPECT_STREQ(results.GetField("Hidden Entries Left Out"), "1 (names that begin with \".\")");
         // Saved again without an engine, the record loses nothing.
         TRV_ConfigObj again("Task", nullptr);
         ASSERT_EQ(restored->Serialize(&again), 1);
         uint32_t files = 0;
         ASSERT_TRUE(again.GetField("TotalFiles", &files));
         EXPECT_EQ(files, sync->GetTotalFiles());
         // This task was made with new and is held by a plain pointer, so its reference has to be
         // given back by hand; the other tasks here sit in a TRV_TaskRef.
         restored->Release();
     }},
    {"an engine that does not start fails its task",
     [](QueueRun& run) {
         ASSERT_EQ(run.Manager.Init(1), 1);
         ScriptedEngine* engine = run.Engine();
         // This has to be set before the start. The start command is still accepted, as Start
         // expects, and the failure shows only in the task's status once the manager has tried the
         // engine.
         engine->StartResult = 0;
         ReportCapture capture;
         TRV_TaskRef task = run.Start("Broken", TRV_TASK_TYPE_ANALYZE, engine);
         EXPECT_EQ(task->GetStatus(), TRV_TASK_STATUS_FAILED);
         EXPECT_EQ(task->GetStatusString(), "Error");
         EXPECT_EQ(run.Manager.GetErrorTaskCount(), 1u);
         EXPECT_TRUE(capture.Contains("Cannot Start: Broken"));
         char line[128];
         uint32_t icon = 0;
         run.Manager.BuildStatusString(&icon, line, sizeof(line));
         EXPECT_STREQ(line, "1 Failed Task");
         EXPECT_EQ(icon, 5u);
     }},
    {"continuing a completed task is refused; a finished task with changes is deleted from the completed count",
     [](QueueRun& run) {
         ASSERT_EQ(run.Manager.Init(1), 1);
         ScriptedEngine* engine = run.Engine();
         TRV_TaskRef task = run.Start("Changes", TRV_TASK_TYPE_ANALYZE, engine);
         engine->Finish(TRV_TASK_STATUS_CHANGES_DETECTED);
         ASSERT_TRUE(run.WaitStatus(task, TRV_TASK_STATUS_CHANGES_DETECTED));
         // A run that ended with changes detected counts as completed and not as an error, so the
         // delete further down must take it off this same counter.
         EXPECT_EQ(run.Manager.GetCompletedTaskCount(), 1u);
         // A resume that comes late is no error of the server: a debug line.
         const uint32_t level = TRV_GetReportLevel();
         TRV_SetReportLevel(TRV_LEVEL_DEBUG);
         ReportCapture capture;
         // The call is accepted although the task has ended. The manager's thread is what turns it
         // down, which is why the case waits for the report instead of checking the result.
         ASSERT_EQ(run.Manager.ContinueTask(task->GetTaskId()), 1);
         // The outcome is stored first and asserted only after the report level is back. A failing
         // ASSERT here would return at once and leave the debug level set for the tests that
         // follow.
         const bool logged = WaitUntil([&] { return capture.Contains("TRV_TaskManager::DoContinueTask: Invalid task status - 23"); });
         TRV_SetReportLevel(level);
         ASSERT_TRUE(logged);
         for (const ReportCapture::Message& message : capture.Messages())
             EXPECT_NE(message.Level, TRV_LEVEL_ERROR) << message.Text;
         ASSERT_EQ(run.Manager.DeleteTask(task->GetTaskId()), 1);
         ASSERT_TRUE(WaitUntil([&] { return run.Manager.GetTaskCount() == 0; }));
         EXPECT_EQ(run.Manager.GetCompletedTaskCount(), 0u);
     }},
    {"an unknown opcode fails its task data",
     [](QueueRun& run) {
         ASSERT_EQ(run.Manager.Init(1), 1);
         // The command carries the address of this local object, so the case must not return
         // before the manager has answered it; the wait below takes care of that.
         TRV_TaskData data;
         ReportCapture capture;
         ASSERT_EQ(run.Manager.SendCommand(8, TRV_NO_ID, nullptr, &data, 0), 1);
         // The 1 says that an answer came, and the status 0 says that the command failed. An
         // unknown opcode has to give an answer too, or its sender would wait until the time ran
         // out.
         ASSERT_EQ(run.Manager.WaitTaskData(&data, 5000), 1);
         EXPECT_EQ(data.GetStatus(), 0u);
         EXPECT_TRUE(capture.Contains("TRV_TaskManager::ThreadFunc: Unsupported OpCode - 8"));
     }},
    {"a full list makes room by deleting its oldest finished task, and refuses when every task is active",
     [](QueueRun& run) {
         run.Setup.User.SetMaxTaskCount(2);
         run.Setup.User.SetMaxActiveTasks(4);
         ASSERT_EQ(run.Manager.Init(1), 1);
         ScriptedEngine* oldEngine = run.Engine();
         ScriptedEngine* newEngine = run.Engine();
         TRV_TaskRef old = run.Start("Old", TRV_TASK_TYPE_ANALYZE, oldEngine);
         TRV_TaskRef recent = run.Start("Recent", TRV_TASK_TYPE_ANALYZE, newEngine);
         ASSERT_TRUE(run.WaitStatus(recent, TRV_TASK_STATUS_RUNNING));
         oldEngine->Finish(TRV_STATUS_COMPLETED);
         newEngine->Finish(TRV_STATUS_COMPLETED);
         ASSERT_TRUE(run.WaitStatus(recent, TRV_TASK_STATUS_COMPLETED));
         ASSERT_TRUE(run.WaitStatus(old, TRV_TASK_STATUS_COMPLETED));
         // A visible task is not deleted to make room. That leaves the old one as the task to go
         // when the third is started, and leaves nothing to delete when the fourth is tried.
         recent->SetVisible(1);
         TRV_TaskRef third = run.Start("Third");
         ASSERT_TRUE(WaitUntil([&] { return run.Manager.GetTaskCount() == 2; }));
         TRV_TaskRef found;
         // The list was full at 2, so taking in the third task cost it the old one. Its id is now
         // unknown to the manager, although the reference held here still works and supplies the
         // id.
         EXPECT_EQ(run.Manager.GetTask(old->GetTaskId(), &found), 0);
         EXPECT_EQ(run.Manager.GetTask(recent->GetTaskId(), &found), 1);
         // Now one visible finished task and one running, and no place to
         // run another: nothing to delete.
         run.Setup.User.SetMaxActiveTasks(1);
         ReportCapture capture;
         ScriptedEngine* refused = run.Engine();
         TRV_TaskRef none;
         // With the list at 2 of 2 and one task running under a limit that is now 1, there is room
         // in neither. The refusal comes back from the call itself, so no task exists and the
         // engine is still the caller's.
         EXPECT_EQ(StartScripted(&run.Manager, refused, "Refused", &none), 0);
         EXPECT_FALSE(none);
         refused->Destroy();
         // One line, the last a client is shown, says why.
         ASSERT_FALSE(capture.Messages().empty());
         EXPECT_EQ(capture.Messages().back().Text,
                   "The task queue is full: it holds the maximum number of tasks (2, the setting MaxTaskCount) and "
                   "the maximum number of active tasks run (1, the setting MaxActiveTasks). Increase a limit in the "
                   "'Options' dialog or close one of the currently active tasks and try again.");
     }},
    {"a list full of running tasks takes one more while the active limit has a place, and is trimmed as they end",
     [](QueueRun& run) {
         run.Setup.User.SetMaxTaskCount(2);
         run.Setup.User.SetMaxActiveTasks(4);
         ASSERT_EQ(run.Manager.Init(1), 1);
         std::vector<ScriptedEngine*> engines = {run.Engine(), run.Engine(), run.Engine()};
         std::vector<TRV_TaskRef> tasks;
         for (size_t i = 0; i < 2; ++i) {
             tasks.push_back(run.Start(("Running " + std::to_string(i)).c_str(), TRV_TASK_TYPE_ANALYZE, engines[i]));
             ASSERT_TRUE(run.WaitStatus(tasks.back(), TRV_TASK_STATUS_RUNNING));
         }
         ReportCapture capture;
         tasks.push_back(run.Start("Third", TRV_TASK_TYPE_ANALYZE, engines[2]));
         ASSERT_TRUE(tasks.back());
         ASSERT_TRUE(run.WaitStatus(tasks.back(), TRV_TASK_STATUS_RUNNING));
         EXPECT_FALSE(capture.Contains("maximum number of active tasks"));
         // The list holds 3 tasks against a limit of 2: while fewer than the 4 allowed tasks are
         // active, a list full of running ones may grow past its limit.
         EXPECT_EQ(run.Manager.GetTaskCount(), 3u);
         // Running tasks are not removed to get back under the limit. The list can shrink from 3
         // to 2 only once tasks have ended.
         for (ScriptedEngine* engine : engines)
             engine->Finish(TRV_STATUS_COMPLETED);
         // The oldest ended task goes; the newer two stay.
         ASSERT_TRUE(WaitUntil([&] { return run.Manager.GetTaskCount() == 2; }));
         ASSERT_TRUE(run.WaitStatus(tasks[2], TRV_TASK_STATUS_COMPLETED));
         TRV_TaskRef found;
         EXPECT_EQ(run.Manager.GetTask(tasks[0]->GetTaskId(), &found), 0);
         EXPECT_EQ(run.Manager.GetTask(tasks[2]->GetTaskId(), &found), 1);
     }},
    {"commands dropped at shut-down answer their task data",
     [](QueueRun& run) {
         Gate gate;
         TRV_TaskRef first = run.HoldManagerThread(&gate);
         ASSERT_TRUE(first);
         TRV_TaskData data;
         ASSERT_EQ(run.Manager.SendCommand(8, TRV_NO_ID, nullptr, &data, 0), 1);
         ScriptedEngine* queuedEngine = run.Engine();
         TRV_TaskRef queued;
         ASSERT_EQ(StartScripted(&run.Manager, queuedEngine, "Queued", &queued), 1);
         // StopAll has to wait for the manager's thread, which is standing at the gate. Called on
         // this thread it would not return, and the gate below would never open.
         std::thread stopper([&] { run.Manager.StopAll(); });
         // The gate may open only once the stop has been signaled. Opened earlier, the manager's
         // thread could carry out the two queued commands in the ordinary way, and nothing would
         // be dropped.
         ASSERT_TRUE(WaitUntil([&] { return run.Manager.GetStopEvent()->Wait(0) == 1; }));
         gate.Open();
         stopper.join();
         // Neither queued command was carried out, yet both waits must end: the task data with
         // status 0 and the queued task as canceled. A dropped command without an answer would
         // leave its sender waiting.
         ASSERT_EQ(run.Manager.WaitTaskData(&data, 5000), 1);
         EXPECT_EQ(data.GetStatus(), 0u);
         EXPECT_EQ(run.Manager.WaitTaskReady(queued, 5000), 1);
         EXPECT_EQ(queued->GetStatus(), TRV_TASK_STATUS_CANCELED);
         // StopAll leaves an empty list. The queued task can still be read above because the
         // reference in this case holds it.
         EXPECT_EQ(run.Manager.GetTaskCount(), 0u);
     }},
};

}  // namespace

TEST(TRV_TaskManager, QueueCases)
{
    for (const QueueCase& c : kQueueCases) {
        SCOPED_TRACE(c.Name);
        // A new run for each case keeps limits, ids and counters from leaking into the next one.
        QueueRun run;
        c.Run(run);
        // Some cases have already called StopAll themselves, so a second call has to do no harm.
        run.Manager.StopAll();
    }
}

namespace {

// A task as the read-only mode sees it: its kind, and what its command's
// settings make it do when a saved command's start decides it (null: the
// kind decides).
struct ReadOnlyKind {
    const char* Name;
    uint32_t Type;
    const char* Changes;
    // The expected verdict: whether the read-only mode must refuse or stop this kind of task.
    bool ChangesFiles;
};

// The two compression rows share one type and differ only in the text of what they change. Both
// must be refused: writing an archive changes files even when the sources stay where they are.
const ReadOnlyKind kReadOnlyKinds[] = {
    {"delete", TRV_CMD_DELETE, nullptr, true},
    {"real-time sync", TRV_CMD_RTSYNC, nullptr, true},
    {"compression that moves", TRV_CMD_ZIP, "moves the files it compresses into its archives", true},
    {"compression that copies", TRV_CMD_ZIP, "writes the archives it makes", true},
    {"analysis", TRV_CMD_ANALYZE, nullptr, false},
};

// The ways a task comes to run (or run on) in the mode.
enum class ReadOnlyWay { Start, QueueTakeUp, Continue, Running };
const std::pair<ReadOnlyWay, const char*> kReadOnlyWays[] = {
    {ReadOnlyWay::Start, "start"},
    {ReadOnlyWay::QueueTakeUp, "queue take-up"},
    {ReadOnlyWay::Continue, "continue"},
    {ReadOnlyWay::Running, "running when the mode goes on"},
};

struct ReadOnlyRun : QueueRun {
    // Atomic because the test's thread sets it while the manager's thread may be reading it
    // through the check.
    std::atomic<int> Mode{0};
    // The check reads Mode through this object, and Mode is destroyed before the manager in the
    // base class. That is why the destructor stops the manager first: otherwise its thread could
    // still call the check after Mode is gone.
    ReadOnlyRun() { Manager.SetReadOnlyCheck([this] { return Mode.load(); }); }
    // The manager's thread ends before the run goes, whichever way a row left.
    ~ReadOnlyRun() { Manager.StopAll(); }
    // A copied run would hold a check that still reads the first run's Mode, so copying is ruled
    // out.
    ReadOnlyRun(const ReadOnlyRun&) = delete;
    ReadOnlyRun& operator=(const ReadOnlyRun&) = delete;

    // Starts the kind's task as a saved command's start would.
    int StartKind(const ReadOnlyKind& kind, ScriptedEngine* engine, TRV_TaskRef* task)
    {
        // The object has to exist while StartScripted runs, and it ends when this function
        // returns. It is made only for a kind with a text of its own; otherwise the pointer stays
        // empty and the type alone decides.
        std::unique_ptr<TRV_TaskManager::StartingCommand> starting;
        if (kind.Changes)
            starting = std::make_unique<TRV_TaskManager::StartingCommand>(kind.Type, kind.Changes);
        return StartScripted(&Manager, engine, kind.Name, task, kind.Type);
    }

    // Waits until the manager's thread has made two more passes (each
    // carries out one more command): a pass's checks of the running tasks
    // have run after the mode changed.
    bool TwoPasses()
    {
        // One pass could already have been under way when the mode changed, with its checks behind
        // it. The second begins after that and so sees the new mode.
        for (int pass = 0; pass < 2; ++pass) {
            const uint32_t before = Manager.GetCommandCount();
            // No task has this id, so the stop changes nothing and serves only to move the command
            // count. The count is read before sending, or a quick manager could finish the command
            // first and the wait would see no rise.
            if (Manager.StopTask(0xFFFF0000u) != 1 ||
                !WaitUntil([&] { return Manager.GetCommandCount() > before; }))
                return false;
        }
        return true;
    }
};

}  // namespace

// Every kind x every way a task comes to run x the mode on and off: a task
// that changes files does not start, is not taken up from the queue, is not
// continued and does not run on once the mode is on, each time with the
// reason; one that changes none runs as before, and with the mode off all
// run.
TEST(TRV_TaskManager, ReadOnlyModeAtEveryWayATaskRuns)
{
    const uint32_t level = TRV_GetReportLevel();
    TRV_SetReportLevel(TRV_LEVEL_ERROR);
    size_t rows = 0;
    for (const ReadOnlyKind& kind : kReadOnlyKinds) {
        for (const auto& [way, wayName] : kReadOnlyWays) {
            // A task that runs until stopped never waits in the queue.
            if (way == ReadOnlyWay::QueueTakeUp && TRV_OperationHas(kind.Type, TRV_OP_CONTINUOUS))
                continue;
            for (const int mode : {1, 0}) {
                SCOPED_TRACE(std::string(kind.Name) + ", " + wayName + ", mode " + (mode ? "on" : "off"));
                // Five kinds, four ways and two modes make 40 combinations. The real-time sync has
                // no queue rows, which takes away 2 and leaves 38.
                ++rows;
                // Both conditions are needed: an analysis with the mode on and a delete with the
                // mode off must each run as usual.
                const bool refused = mode && kind.ChangesFiles;
                ReadOnlyRun run;
                ASSERT_EQ(run.Manager.Init(1), 1);
                ReportCapture capture;
                ScriptedEngine* engine = run.Engine();
                TRV_TaskRef task;
                TRV_TaskRef blocker;
                ScriptedEngine* blockerEngine = nullptr;
                // The common beginning of the reason, for example "- delete (it ". What follows in
                // the report depends on the kind and is not compared.
                const std::string because = std::string("- ") + kind.Name + " (it ";
                if (way == ReadOnlyWay::Start) {
                    // A start is refused by the call itself, so there is no task to look at. Both
                    // outcomes of this branch go on to the next row, which means that the checks
                    // after the branches concern only the other three ways.
                    run.Mode = mode;
                    const int started = run.StartKind(kind, engine, &task);
                    EXPECT_EQ(started, refused ? 0 : 1);
                    if (refused) {
                        engine->Destroy();
                        EXPECT_TRUE(capture.Contains("a command that changes files cannot be started " + because));
                        continue;
                    }
                    ASSERT_EQ(run.Manager.WaitTaskReady(task, test_support::kEventuallyBoundMs), 1);
                    EXPECT_EQ(task->GetStatus(), TRV_TASK_STATUS_RUNNING);
                    continue;
                }
                if (way == ReadOnlyWay::QueueTakeUp) {
                    // The blocker takes the only active place, so the task under test has to wait.
                    // It is an analysis, which the mode leaves alone, so it keeps the place until
                    // the row ends it.
                    blockerEngine = run.Engine();
                    blocker = run.Start("Blocker", TRV_TASK_TYPE_ANALYZE, blockerEngine);
                }
                // The mode is still off here, so every kind is accepted; the row switches it on
                // only once the task is pending, paused or running.
                ASSERT_EQ(run.StartKind(kind, engine, &task), 1);
                ASSERT_EQ(run.Manager.WaitTaskReady(task, test_support::kEventuallyBoundMs), 1);
                if (way == ReadOnlyWay::QueueTakeUp) {
                    ASSERT_EQ(task->GetStatus(), TRV_TASK_STATUS_PENDING);
                    // The mode must change before the blocker ends. The other way round, the task
                    // could be taken from the queue with the mode still off.
                    run.Mode = mode;
                    blockerEngine->Finish(TRV_TASK_STATUS_COMPLETED);
                    ASSERT_TRUE(WaitUntil([&] { return task->GetStatus() != TRV_TASK_STATUS_PENDING; }));
                    EXPECT_EQ(task->GetStatus(), refused ? TRV_TASK_STATUS_CANCELED : TRV_TASK_STATUS_RUNNING);
                    // The status alone would not show whether the engine had run for a moment
                    // before the cancel. No start at all is what the mode promises.
                    EXPECT_EQ(engine->Starts.load(), refused ? 0 : 1);
                } else if (way == ReadOnlyWay::Continue) {
                    ASSERT_EQ(run.Manager.PauseTask(task->GetTaskId()), 1);
                    ASSERT_TRUE(run.WaitStatus(task, TRV_TASK_STATUS_PAUSED));
                    run.Mode = mode;
                    // Here the call itself says no, unlike the continue of a completed task, which
                    // is accepted and turned down later by the manager's thread.
                    EXPECT_EQ(run.Manager.ContinueTask(task->GetTaskId()), refused ? 0 : 1);
                    // The passes give the manager time to carry out an accepted continue. After a
                    // refused one they give it the chance to touch the paused task, which it must
                    // not do.
                    ASSERT_TRUE(run.TwoPasses());
                    // A paused task the mode keeps waits paused.
                    EXPECT_EQ(task->GetStatus(), refused ? TRV_TASK_STATUS_PAUSED : TRV_TASK_STATUS_RUNNING);
                } else {
                    ASSERT_EQ(task->GetStatus(), TRV_TASK_STATUS_RUNNING);
                    run.Mode = mode;
                    ASSERT_TRUE(run.TwoPasses());
                    if (refused) {
                        ASSERT_TRUE(WaitUntil([&] { return IsFinal(task->GetStatus()); }));
                        // Exactly one stop: the later pass finds the same running or ending task
                        // again and must not stop its engine a second time.
                        EXPECT_EQ(engine->Stops.load(), 1);
                        EXPECT_TRUE(capture.Contains("a running task that changes files was stopped " + because));
                    } else {
                        EXPECT_EQ(task->GetStatus(), TRV_TASK_STATUS_RUNNING);
                    }
                }
                // Rows that start a task have left the loop body already, so this covers the queue
                // and the continue.
                if (refused && way != ReadOnlyWay::Running)
                    EXPECT_TRUE(capture.Contains("a task that changes files cannot be started or continued " + because));
                // A refused continue is left out because its task stays paused and has not ended,
                // so it carries no reason for an end.
                if (refused && way != ReadOnlyWay::Continue)
                    EXPECT_EQ(task->GetStatusString(), TRV_TASK_STOPPED_READ_ONLY);
                if (!refused) {
                    for (const ReportCapture::Message& message : capture.Messages())
                        EXPECT_EQ(message.Text.find("read-only mode"), std::string::npos) << message.Text;
                }
                run.Manager.StopAll();
            }
        }
    }
    TRV_SetReportLevel(level);
    std::cout << "[ rows     ] " << rows << " kinds x ways x modes\n";
}

// The gate's own rows at the task manager: a task whose kind says it
// changes no file (an analysis) that still tries to remove one, with the
// mode on, keeps the file, and the manager stops the task with the gate's
// reason; with the mode off the removal goes through and the task runs on.
TEST(TRV_TaskManager, ReadOnlyGateStopsATaskThatStillChangesAFile)
{
    for (const int mode : {1, 0}) {
        SCOPED_TRACE(mode ? "mode on" : "mode off");
        TempDir dir;
        const std::string victim = dir.WriteFile("victim.txt", "kept");
        ReadOnlyRun run;
        // The mode is on before the task starts, and the start is still accepted because an
        // analysis is not a kind that changes files. Only its attempt to delete can bring the stop
        // about.
        run.Mode = mode;
        ASSERT_EQ(run.Manager.Init(1), 1);
        ReportCapture capture;
        ScriptedEngine* engine = run.Engine();
        // The engine's start runs under the task's gate, as its threads do.
        std::atomic<int> removed{-1};
        // The starting value -1 means that the engine never got here, which keeps it apart from 0
        // for a refused removal and 1 for one that went through.
        engine->OnStart = [&] { removed = TRV_DeleteFile(victim.c_str()); };
        TRV_TaskRef task = run.Start("Quiet", TRV_TASK_TYPE_ANALYZE, engine);
        ASSERT_TRUE(task);
        // The result can be read at once, because Start returns only after the manager has handled
        // the task and with it the engine's start.
        EXPECT_EQ(removed.load(), mode ? 0 : 1);
        EXPECT_EQ(std::filesystem::exists(victim), mode == 1);
        // With the mode off, these passes give the manager every chance to stop the task wrongly
        // before the check that it still runs.
        ASSERT_TRUE(run.TwoPasses());
        if (mode) {
            ASSERT_TRUE(WaitUntil([&] { return IsFinal(task->GetStatus()); }));
            EXPECT_EQ(task->GetStatusString(), TRV_TASK_STOPPED_READ_ONLY);
            EXPECT_TRUE(capture.Contains("the server is in read-only mode: the task Quiet may not remove - " + victim));
            EXPECT_TRUE(capture.Contains("a running task that changes files was stopped - Quiet (it tried to change a "
                                         "file: the server is in read-only mode: the task Quiet may not remove - " +
                                         victim + ")"));
        } else {
            EXPECT_EQ(task->GetStatus(), TRV_TASK_STATUS_RUNNING);
        }
        run.Manager.StopAll();
    }
}

// 2,000 tasks queued from 64 threads: every accepted task reaches a final
// state, and the manager's counters add up to what the threads saw.
TEST(TRV_TaskManager, LoadFromManyThreads)
{
    constexpr int kThreads = 64;
    // 2000 / 64 + 1 is 32, and 64 times 32 would be 2048, so the loop below also checks the
    // running number. Threads 0 to 61 start 32 tasks each, 1984 in all, thread 62 starts the last
    // 16 and thread 63 none.
    constexpr int kPerThread = 2000 / kThreads + 1;
    ReportCapture quiet;
    // The list limit of 5000 lies well above the 2000 tasks, so none is deleted to make room and
    // the list can be compared with the number accepted. Eight may run at a time.
    TaskSetup setup(5000, 8);
    TRV_TaskManager manager(&setup.Product, &setup.User, &setup.Params, nullptr, nullptr);
    ASSERT_EQ(manager.Init(1), 1);
    // The outer list gets its full size before the threads begin, and each thread appends only to
    // its own entry, so no lock is needed. The refusal counter is shared and therefore atomic.
    std::vector<std::vector<TRV_TaskRef>> started(kThreads);
    std::atomic<int> refused{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread && t * kPerThread + i < 2000; ++i) {
                // Nothing in this test calls Finish, so these engines have to come to an end by
                // themselves.
                auto* engine = new ScriptedEngine(&setup.User, 1);
                TRV_TaskRef task;
                if (StartScripted(&manager, engine, nullptr, &task)) {
                    started[t].push_back(task);
                } else {
                    engine->Destroy();
                    // A refused task is counted and not tried again, so accepted and refused must
                    // add up to 2000. The short sleep afterwards gives the manager's thread time
                    // to work through its queue.
                    ++refused;
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    size_t accepted = 0;
    for (const auto& list : started)
        accepted += list.size();
    EXPECT_EQ(accepted + static_cast<size_t>(refused.load()), 2000u);
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Failed tasks are included so that one of them does not keep the wait going until its
            // time is up; the check for no errors further down then shows the failure.
            return manager.GetCompletedTaskCount() + manager.GetErrorTaskCount() == accepted;
        },
        60000))
        << manager.GetCompletedTaskCount() << " of " << accepted;
    for (const auto& list : started) {
        for (const TRV_TaskRef& task : list)
            EXPECT_TRUE(IsFinal(task->GetStatus())) << task->GetStatus();
    }
    EXPECT_EQ(manager.GetTaskCount(), accepted);
    EXPECT_EQ(manager.GetRunningTaskCount(), 0u);
    EXPECT_EQ(manager.GetPendingTaskCount(), 0u);
    EXPECT_EQ(manager.GetErrorTaskCount(), 0u);
    EXPECT_EQ(setup.User.GetTotalTasks(), accepted);
    manager.StopAll();
}

// The task list of a server killed (its state file as the kill left it) or
// stopped with tasks running and waiting: the next run lists every task
// again under its id, the finished one as it ended, the running and the
// waiting ones as aborted by the stop, each with its task log record; new
// tasks take later ids.
TEST(TRV_TaskManagerState, ARestartListsTheFormerTasksAsEnded)
{
    // Both ways of ending must give the same list, so every check on the second manager is shared
    // by the two rounds.
    for (const bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "killed" : "stopped");
        TaskSetup setup;
        const std::string state = setup.Dir / "tasks.qly";
        // The first manager is shut down properly in both rounds, and that may change its state
        // file. The killed round therefore copies the file beforehand and starts the second
        // manager from the copy.
        const std::string kept = setup.Dir / "killed.qly";
        std::vector<uint32_t> ids;
        {
            // The inner block ends the first manager before the second one exists, so the two
            // never work on the state at the same time.
            TRV_TaskManager first(&setup.Product, &setup.User, &setup.Params, nullptr, nullptr);
            first.SetStateFile(state);
            ASSERT_EQ(first.Init(1), 1);
            auto* doneEngine = new ScriptedEngine(&setup.User);
            for (const char* name : {"Done", "Running", "Waiting One", "Waiting Two"}) {
                TRV_TaskRef task;
                ASSERT_EQ(StartScripted(&first, std::string(name) == "Done" ? doneEngine
                                                                             : new ScriptedEngine(&setup.User),
                                        name, &task),
                          1);
                ASSERT_EQ(first.WaitTaskReady(task, test_support::kEventuallyBoundMs), 1);
                ids.push_back(task->GetTaskId());
                // True only for the first task. It finishes before the next start, which frees the
                // only active place for "Running", and the two after that have to wait: hence the
                // 2 pending tasks below.
                if (task->GetTaskId() == ids.front()) {
                    doneEngine->Finish(TRV_TASK_STATUS_COMPLETED);
                    ASSERT_TRUE(WaitUntil([&] { return task->GetStatus() == TRV_TASK_STATUS_COMPLETED; }));
                }
            }
            ASSERT_EQ(first.GetPendingTaskCount(), 2u);
            if (killed) {
                // The file as a kill leaves it, once it holds the last start.
                ASSERT_TRUE(WaitUntil([&] {
                    // Made anew for every try, so a failed or early load leaves nothing behind for
                    // the next one.
                    TRV_ConfigObj saved("TaskList", nullptr);
                    TRV_ConfigObj* last = nullptr;
                    uint32_t status = 0;
                    // The file is ready once it holds 4 tasks and the last is recorded as pending.
                    // Copying it sooner could lose the latest start; a load that fails simply
                    // leads to another try.
                    return saved.Load(state.c_str(), nullptr, nullptr) && saved.GetFieldCount() == 4 &&
                           saved.GetConfigObj(std::to_string(ids.back()).c_str(), &last) && last &&
                           last->GetField("Status", &status) && status == TRV_TASK_STATUS_PENDING;
                }));
                std::filesystem::copy_file(state, kept);
            }
            first.StopAll();
        }
        // The task log is switched on only now, so the records found in it can come only from the
        // second manager, which has to write them for tasks it never ran.
        setup.User.SetSaveTasksLogs(1);
        setup.User.SetTasksLogsMode(TRV_TASKS_LOG_DAILY);
        setup.User.SetTasksLogsDirectory(setup.Dir.Path().c_str());
        TRV_TaskManager next(&setup.Product, &setup.User, &setup.Params, nullptr, nullptr);
        next.SetStateFile(killed ? kept : state);
        ReportCapture capture;
        ASSERT_EQ(next.Init(1), 1);
        struct Listed {
            uint32_t Id;
            std::string Name;
            uint32_t Status;
            std::string Text;
        };
        std::vector<Listed> listed;
        // The values are copied during the walk, so the checks below need no access to the tasks
        // themselves.
        next.ForEachTask([&](TRV_Task* task) {
            listed.push_back({task->GetTaskId(), task->GetCommandName(), task->GetStatus(), task->GetStatusString()});
        });
        ASSERT_EQ(listed.size(), 4u);
        const char* names[] = {"Done", "Running", "Waiting One", "Waiting Two"};
        for (size_t i = 0; i < listed.size(); ++i) {
            SCOPED_TRACE(names[i]);
            EXPECT_EQ(listed[i].Id, ids[i]);
            EXPECT_EQ(listed[i].Name, names[i]);
            EXPECT_EQ(listed[i].Status, i == 0 ? TRV_TASK_STATUS_COMPLETED : TRV_TASK_STATUS_ABORTED);
            EXPECT_EQ(listed[i].Text, i == 0 ? "Completed" : TRV_TASK_ABORTED_BY_STOP);
            if (i > 0) {
                EXPECT_TRUE(capture.Contains(std::string("Aborted: the server stopped: ") + names[i]));
            }
        }
        // An aborted task counts as an error: the one that was running and the two that waited
        // make 3. None of them may be started again.
        EXPECT_EQ(next.GetErrorTaskCount(), 3u);
        EXPECT_EQ(next.GetRunningTaskCount() + next.GetPendingTaskCount(), 0u);
        std::string log;
        for (const auto& entry : std::filesystem::directory_iterator(setup.Dir.Path())) {
            // A search from position 0 that must match at 0 is a test for the beginning of the
            // name; the rest of the file name is left open.
            if (entry.path().filename().string().rfind("harbrook_tasks_log_", 0) == 0) {
                std::ifstream in(entry.path());
                log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
        }
        for (const char* name : {"Running", "Waiting One", "Waiting Two"})
            EXPECT_NE(log.find(name), std::string::npos) << name << " in\n" << log;
        TRV_TaskRef later;
        ASSERT_EQ(StartScripted(&next, new ScriptedEngine(&setup.User), "Later", &later), 1);
        // The ids go on from the restored list. Starting again from the beginning would give a new
        // task the id of a former one that is still listed.
        EXPECT_GT(later->GetTaskId(), ids.back());
        next.StopAll();
    }
}
