// TRV_HarbrookAgent: the saved commands (scheduling, editing, starting,
// stopping and their status) and the batch commands.
#include "agents/TRV_HarbrookAgent.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "commands/TRV_OperationKinds.h"
#include "config/TRV_HbkConfig.h"
#include "engine/TRV_HbkProcessManager.h"
#include "logs/TRV_ProcessLog.h"
#include "remote/TRV_BatchCommandList.h"
#include "tasks/TRV_TaskData.h"
#include "tasks/TRV_TaskManager.h"
#include "tasks/TRV_TaskRef.h"
#include "configobj/TRV_ConfigObj.h"
#include "settings/TRV_FimOperation.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileSystem.h"
#include "jobs/TRV_Job.h"
#include "jobs/TRV_JobTrigger.h"
#include "text/TRV_String.h"
#include "service/TRV_HarbrookCtrl.h"

// Replaces any earlier schedule of the command with a new one. A job named after the command is
// created, given the command's id and one trigger, then enabled and written to the user
// configuration. Returns 1 only when that save succeeded.
int TRV_HarbrookAgent::ScheduleCommand(const char* commandName, uint32_t timeUnits, uint32_t timeValue)
{
    // This call also makes the permission check (TRV_HBK_PERM_MANAGE_JOBS) for the whole method.
    // It succeeds for a command that has no schedule yet, so a first scheduling passes too.
    if (!UnscheduleCommand(commandName))
        return 0;
    TRV_CommandInfo info;
    // FindCommand and UnscheduleCommand each take the user configuration lock, a plain std::mutex
    // that the same thread cannot take twice. Both must therefore run before the guard below.
    if (!FindCommand(commandName, &info, "TRV_HarbrookAgent::ScheduleCommand: invalid command name - %s"))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    auto job = std::make_unique<TRV_Job>();
    // The unique_ptr still owns the job here, so a refused name or a refused add frees it on
    // return.
    if (!job->SetJobName(commandName) || !m_UserConfig->GetJobList()->AddJob(job.get())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::ScheduleCommand: Cannot add periodic job for command - %s", commandName);
        return 0;
    }
    // From here the job belongs to the job list, and the unique_ptr must let go of it or it would
    // be freed twice.
    TRV_Job* added = job.release();
    // The job refers to the command by id, while its own name is the command's name.
    // UnscheduleCommand uses both to find it again.
    added->AddCommand(info.GetId());
    TRV_JobTrigger* trigger = nullptr;
    if (!added->AddTrigger(&trigger) || !trigger) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::ScheduleCommand: Cannot add periodic job trigger for command - %s",
                   commandName);
        return 0;
    }
    // The trigger is filled in completely before it and the job are enabled. The lock is held
    // throughout, so other holders of the lock do not see a half-set schedule.
    trigger->SetMode(0);
    trigger->SetTimeUnits(timeUnits);
    trigger->SetTimeValue(timeValue);
    trigger->SetEnabled(1);
    added->SetEnabled(1);
    added->Reset();
    if (!SaveUserConfigLocked()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot save product configuration file");
        return 0;
    }
    TRV_REPORT(TRV_LEVEL_INFO, "Schedule Command: %s", commandName);
    return 1;
}

// Takes the command out of the scheduled jobs and saves the configuration. A command that was not
// scheduled is no error: the result is 1 as long as the name is known and the save works.
int TRV_HarbrookAgent::UnscheduleCommand(const char* commandName)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_JOBS))
        return 0;
    TRV_CommandInfo info;
    if (!FindCommand(commandName, &info, "TRV_HarbrookAgent::UnscheduleCommand: invalid command name - %s"))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_JobList* jobs = m_UserConfig->GetJobList();
    // The first removal goes by the command's id. The second goes by name and drops the job that
    // ScheduleCommand created under the command's name.
    jobs->DeleteCommand(info.GetId());
    TRV_Job* job = nullptr;
    if (jobs->GetJob(commandName, &job) && job)
        jobs->DeleteJob(job->GetJobId());
    if (!SaveUserConfigLocked()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to save product configuration file.");
        return 0;
    }
    TRV_REPORT(TRV_LEVEL_INFO, "Unschedule Command: %s", commandName);
    return 1;
}

// Takes a command from a configuration object into the saved list. The object is read into a local
// command first, so a null or unreadable object fails before the list is locked or touched.
int TRV_HarbrookAgent::ImportCommand(TRV_ConfigObj* commandObj)
{
    if (!Allow(TRV_HBK_PERM_ADD_COMMANDS))
        return 0;
    TRV_Command command(m_UserConfig);
    if (!commandObj || !command.Deserialize(commandObj))
        return 0;
    // The type is known only after Deserialize, so the read-only check has to follow it.
    if (RefusedReadOnly("ImportCommand", command.GetType(), command.GetName()))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!m_UserConfig->GetCommandList()->ImportCommand(&command))
        return 0;
    TRV_REPORT(TRV_LEVEL_INFO, "Import Command: %s", command.GetName());
    return 1;
}

// Works like ImportCommand, but hands the caller's commandId to the list along with the command.
int TRV_HarbrookAgent::AddCommand(TRV_ConfigObj* commandObj, uint32_t commandId)
{
    if (!Allow(TRV_HBK_PERM_ADD_COMMANDS))
        return 0;
    TRV_Command command(m_UserConfig);
    if (!commandObj || !command.Deserialize(commandObj))
        return 0;
    if (RefusedReadOnly("AddCommand", command.GetType(), command.GetName()))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_CommandInfo* info = nullptr;
    if (!m_UserConfig->GetCommandList()->AddCommand(&command, commandId, &info, 1))
        return 0;
    TRV_REPORT(TRV_LEVEL_INFO, "Add Command: %s", command.GetName());
    return 1;
}

// Returns the full saved command as a new configuration object. On success the caller owns
// *commandObj; on failure it is not written.
int TRV_HarbrookAgent::GetCommand(const char* commandName, TRV_ConfigObj** commandObj)
{
    if (!Allow())
        return 0;
    // FindCommand hands back a copy of the list entry and LoadCommand looks the entry up again by
    // id, so no lock is held between the two. A command deleted in between makes LoadCommand fail.
    TRV_CommandInfo info;
    if (!FindCommand(commandName, &info))
        return 0;
    TRV_Command command(m_UserConfig);
    if (!LoadCommand(info, &command))
        return 0;
    // The unique_ptr frees the object if Serialize fails; ownership passes to the caller only on
    // the success path.
    auto object = std::make_unique<TRV_ConfigObj>("Command", nullptr);
    if (!command.Serialize(object.get()))
        return 0;
    *commandObj = object.release();
    return 1;
}

// Overwrites the saved settings of an existing command and writes the configuration. It does not
// create commands: an unknown name is an error. A new name inside the object does not rename the
// entry.
int TRV_HarbrookAgent::SaveCommand(const char* commandName, TRV_ConfigObj* commandObj)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_COMMANDS))
        return 0;
    TRV_Command command(m_UserConfig);
    if (!commandObj || !command.Deserialize(commandObj)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::SaveCommand: Cannot deserialize command - %s", commandName);
        return 0;
    }
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    // Unlike the methods that use FindCommand, this one works on the list's own entry. The pointer
    // is used only while the guard is held, and lookup, checks and save form one step under that
    // lock.
    TRV_CommandInfo* info = nullptr;
    if (!m_UserConfig->GetCommandList()->GetCommandInfo(commandName, &info) || !info) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::SaveCommand: Invalid command name - %s", commandName);
        return 0;
    }
    // Both the stored type and the new type are checked. Testing only one would let read-only mode
    // be passed by turning a file-changing command into a harmless type, or a harmless one into a
    // file-changing type.
    if (RefusedReadOnly("SaveCommand", info->GetType(), commandName) ||
        RefusedReadOnly("SaveCommand", command.GetType(), commandName))
        return 0;
    // The entry keeps its name and id whatever the object carries.
    command.SetName(commandName);
    command.SetId(info->GetId());
    // The list takes over the changed command first; the configuration is written after that,
    // still under the same lock.
    if (!m_UserConfig->GetCommandList()->SaveCommand(&command)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::SaveCommand: Cannot save command - %s", commandName);
        return 0;
    }
    if (!SaveUserConfigLocked()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::SaveCommand: Cannot save product configuration file");
        return 0;
    }
    TRV_REPORT(TRV_LEVEL_INFO, "Save Command: %s", commandName);
    return 1;
}

// Deletes a command by name. The lookup yields a copy, so the type check and the deletion work on
// the id found here, and the lock is free again when DeleteCommandEntry takes it.
int TRV_HarbrookAgent::DeleteCommand(const char* commandName)
{
    if (!Allow(TRV_HBK_PERM_DELETE_COMMANDS))
        return 0;
    TRV_CommandInfo info;
    if (!FindCommand(commandName, &info, "TRV_HarbrookAgent::DeleteCommand: invalid command name - %s"))
        return 0;
    if (RefusedReadOnly("DeleteCommand", info.GetType(), commandName))
        return 0;
    if (!DeleteCommandEntry(info))
        return 0;
    TRV_REPORT(TRV_LEVEL_INFO, "Delete Command: %s", commandName);
    return 1;
}

// Deletes by id instead of by name, with the same right and the same read-only rule as
// DeleteCommand.
int TRV_HarbrookAgent::DeleteCommandEx(uint32_t commandId)
{
    if (!Allow(TRV_HBK_PERM_DELETE_COMMANDS))
        return 0;
    TRV_CommandInfo info;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        TRV_CommandInfo* found = nullptr;
        if (!m_UserConfig->GetCommandList()->GetCommandInfo(commandId, &found) || !found) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::DeleteCommandEx: invalid command ID - %lu",
                       static_cast<unsigned long>(commandId));
            return 0;
        }
        // The entry is copied so that it can be used after this block ends. The block must end
        // before DeleteCommandEntry, which takes the same non-recursive lock.
        info = *found;
    }
    if (RefusedReadOnly("DeleteCommandEx", info.GetType(), info.GetName()))
        return 0;
    if (!DeleteCommandEntry(info))
        return 0;
    TRV_REPORT(TRV_LEVEL_INFO, "Delete Command: %lu", static_cast<unsigned long>(commandId));
    return 1;
}

// Deletes the whole list or nothing at all as far as read-only mode goes: every entry is checked
// before the first is removed, under one lock.
int TRV_HarbrookAgent::DeleteAllCommands()
{
    if (!Allow(TRV_HBK_PERM_DELETE_COMMANDS))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    // One file-changing command is enough to refuse the call in read-only mode. With ten commands
    // of which the last changes files, all ten stay.
    for (auto* node = m_UserConfig->GetCommandList()->GetHead(); node; node = node->m_Next) {
        if (node->m_Item && RefusedReadOnly("DeleteAllCommands", node->m_Item->GetType(), node->m_Item->GetName()))
            return 0;
    }
    // A failure is reported as one (the list saves the configuration itself).
    if (!m_UserConfig->GetCommandList()->DeleteAllCommands())
        return 0;
    TRV_REPORT(TRV_LEVEL_INFO, "Delete All Commands");
    return 1;
}

// Answers whether a name is in the list. An unknown name is a valid answer, not a failure: the
// method returns 1 with *status 0 and both ids set to TRV_NO_ID. A return of 0 means that access
// was refused, and the outputs are then not written.
int TRV_HarbrookAgent::IsCommandExists(const char* commandName, uint32_t* status, uint32_t* commandType,
                                       uint32_t* commandId)
{
    if (!Allow())
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_CommandInfo* info = nullptr;
    if (m_UserConfig->GetCommandList()->GetCommandInfo(commandName, &info) && info) {
        *status = 1;
        *commandType = info->GetType();
        *commandId = info->GetId();
    } else {
        *status = 0;
        *commandType = TRV_NO_ID;
        *commandId = TRV_NO_ID;
    }
    return 1;
}

int TRV_HarbrookAgent::GetCommandCount(uint32_t* commandCount)
{
    if (!Allow())
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    *commandCount = m_UserConfig->GetCommandList()->Count();
    return 1;
}

// Serializes the command list while holding the lock, so that it cannot change halfway for those
// who respect the lock. The caller owns the returned object.
int TRV_HarbrookAgent::GetCommandList(TRV_ConfigObj** commandListObj)
{
    if (!Allow())
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("CommandList", nullptr);
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!m_UserConfig->GetCommandList()->Serialize(object.get()))
        return 0;
    *commandListObj = object.release();
    return 1;
}

// Valid indexes run from 0 to Count() - 1: with three commands, 2 gives 1 and 3 gives 0. The
// answer holds only until the list next changes, so the methods that take an index check it again
// themselves.
int TRV_HarbrookAgent::IsCommandIndexValid(uint32_t commandIndex, uint32_t* status)
{
    if (!Allow())
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    *status = commandIndex < m_UserConfig->GetCommandList()->Count() ? 1 : 0;
    return 1;
}

// Turns the index into a name and lets GetCommand do the rest. The index is resolved at the moment
// of the call, so moving or deleting commands changes which one it means.
int TRV_HarbrookAgent::GetCommandByIndex(uint32_t commandIndex, TRV_ConfigObj** commandObj)
{
    if (!Allow())
        return 0;
    // The name is copied into a string because the entry may go away once the lock is released. An
    // empty string afterwards means that no entry was found at the index.
    std::string name;
    {
        // The inner block releases the lock before GetCommand is called; GetCommand locks again
        // through FindCommand and would block on itself otherwise.
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        TRV_CommandInfo* info = nullptr;
        if (commandIndex < m_UserConfig->GetCommandList()->Count() &&
            ItemAt(m_UserConfig->GetCommandList(), commandIndex, &info) && info)
            name = info->GetName();
    }
    if (name.empty()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid command index - %ld", static_cast<long>(commandIndex));
        return 0;
    }
    return GetCommand(name.c_str(), commandObj);
}

// Reads id, type and name of the entry under a single lock, without loading the command itself.
int TRV_HarbrookAgent::GetCommandInfoByIndex(uint32_t commandIndex, uint32_t* commandId, uint32_t* commandType,
                                             char* commandName)
{
    if (!Allow())
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_CommandInfo* info = nullptr;
    // The range is tested first, so ItemAt is asked only for an index below Count(). An entry that
    // comes back null counts as an invalid index as well.
    if (commandIndex >= m_UserConfig->GetCommandList()->Count() ||
        !ItemAt(m_UserConfig->GetCommandList(), commandIndex, &info) || !info) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid command index - %ld", static_cast<long>(commandIndex));
        return 0;
    }
    *commandId = info->GetId();
    *commandType = info->GetType();
    // The caller's buffer must have room for kTextCapacity characters; its real size is not passed
    // in and cannot be checked here.
    TRV_StrnCpy(commandName, info->GetName(), kTextCapacity);
    return 1;
}

// Renames a saved command. The list decides whether newName is acceptable; this method only makes
// sure that the old name exists and that read-only mode allows the change.
int TRV_HarbrookAgent::RenameCommand(const char* commandName, const char* newName)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_COMMANDS))
        return 0;
    TRV_CommandInfo info;
    // The lookup comes first because the read-only check needs the type. If the name is unknown,
    // the right side is not evaluated and the empty info is not used.
    if (!FindCommand(commandName, &info) || RefusedReadOnly("RenameCommand", info.GetType(), commandName))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!m_UserConfig->GetCommandList()->RenameCommand(commandName, newName))
        return 0;
    TRV_REPORT(TRV_LEVEL_INFO, "Rename Command: '%s' to '%s'", commandName, newName);
    return 1;
}

// Copies a command under a second name and saves the configuration. In read-only mode the type of
// the source decides, since the copy has the same type.
int TRV_HarbrookAgent::CopyCommand(const char* commandName, const char* copyName)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_COMMANDS))
        return 0;
    TRV_CommandInfo info;
    if (!FindCommand(commandName, &info) || RefusedReadOnly("CopyCommand", info.GetType(), commandName))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    // Check and copy happen under the same guard, so no other holder of the lock can add copyName
    // in between.
    if (m_UserConfig->GetCommandList()->IsCommandExists(copyName)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s - copy command already exists.", copyName);
        return 0;
    }
    // The configuration is written only if the copy was made, because || stops at the first
    // failure.
    if (!m_UserConfig->GetCommandList()->CopyCommand(commandName, copyName) || !SaveUserConfigLocked())
        return 0;
    TRV_REPORT(TRV_LEVEL_INFO, "Copy Command: '%s' to '%s'", commandName, copyName);
    return 1;
}

// Changes the order of the list only. No read-only check is made, since the command itself stays
// as it is. The lookup before the lock reports an unknown name.
int TRV_HarbrookAgent::MoveCommandUp(const char* commandName)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_COMMANDS))
        return 0;
    TRV_CommandInfo info;
    if (!FindCommand(commandName, &info))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    return m_UserConfig->GetCommandList()->MoveCommandUp(commandName);
}

// The counterpart of MoveCommandUp, with the same right, lookup and locking.
int TRV_HarbrookAgent::MoveCommandDown(const char* commandName)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_COMMANDS))
        return 0;
    TRV_CommandInfo info;
    if (!FindCommand(commandName, &info))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    return m_UserConfig->GetCommandList()->MoveCommandDown(commandName);
}

// Starts a saved command, resumes its paused task, or answers with the task that is already there.
// In all these cases the result is 1; 0 means that access was refused, the name is unknown or the
// start failed.
int TRV_HarbrookAgent::StartCommand(const char* commandName, uint32_t startMode, uint32_t* taskId)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    // The read-only mode decides the start by the command's settings, as
    // every start does (TRV_TaskKinds::Execute), and a resume of its paused
    // task as every continue does (TRV_TaskManager::ContinueTask).
    TRV_CommandInfo info;
    if (!FindCommand(commandName, &info))
        return 0;
    // Whether this call makes a new task or answers the command's task that
    // has not ended is the task manager's one decision.
    using SavedStart = TRV_TaskManager::SavedStart;
    // The callback makes the new task. It captures info and startMode by reference, so it must not
    // be run after this method has returned. It also takes the user configuration lock through
    // LoadCommand, so that lock must not be held around this call.
    const SavedStart outcome = m_Controller->GetTaskManager()->StartSavedCommand(
        commandName,
        [&](uint32_t* started) {
            // The command is loaded afresh inside the callback, so the settings are read only when
            // a new task is really needed and are those saved at that moment.
            TRV_Command command(m_UserConfig);
            return LoadCommand(info, &command) &&
                   m_Controller->ExecuteCommand(&command, nullptr, nullptr, startMode, TRV_NO_ID, started);
        },
        taskId);
    if (outcome == SavedStart::Failed)
        return 0;
    if (outcome == SavedStart::Resumed)
        TRV_REPORT(TRV_LEVEL_INFO, "Resume Command: %s", commandName);
    // A resumed task gets this warning as well as the message above, because the test covers every
    // outcome other than Submitted. The caller still gets a success.
    if (outcome != SavedStart::Submitted)
        TRV_REPORT(TRV_LEVEL_WARNING, "%s - command is already running, no new task was started", commandName);
    return 1;
}

// Runs a saved command once with other input folders and files. They go to ExecuteCommand beside
// the loaded command, and nothing here saves them. Unlike StartCommand it goes straight to
// ExecuteCommand, without asking the task manager about a task the command already has.
int TRV_HarbrookAgent::StartCommandEx(const char* commandName, TRV_ConfigObj* iDirs, TRV_ConfigObj* iFiles,
                                      uint32_t startMode, uint32_t* taskId)
{
    // Other inputs than the saved ones change what the command acts on: that
    // is the right to change commands as well as to run them.
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS, TRV_HBK_PERM_MANAGE_COMMANDS))
        return 0;
    TRV_CommandInfo info;
    if (!FindCommand(commandName, &info))
        return 0;
    TRV_Command command(m_UserConfig);
    if (!LoadCommand(info, &command))
        return 0;
    TRV_List<uint32_t> dirs;
    TRV_List<uint32_t> files;
    // Collects the paths from the field names of the object; the field values are not looked at. A
    // null object gives an empty list, and fields without a name are skipped.
    auto collect = [](TRV_ConfigObj* object, TRV_List<uint32_t>* list) {
        for (uint32_t index = 0; object && index < object->GetFieldCount(); ++index) {
            TRV_Field* field = nullptr;
            if (object->GetFieldByIndex(index, &field) && field && field->GetName()[0])
                list->AddItemToTail(0u, field->GetName());
        }
    };
    collect(iDirs, &dirs);
    collect(iFiles, &files);
    // Both lists are passed even when empty, whereas StartCommand passes null pointers for them.
    return m_Controller->ExecuteCommand(&command, &dirs, &files, startMode, TRV_NO_ID, taskId) ? 1 : 0;
}

// Runs a command that exists only in the given object. It is not put into the command list, so
// methods that search by name do not find it.
int TRV_HarbrookAgent::StartCommandObj(TRV_ConfigObj* commandObj, uint32_t startMode, uint32_t* taskId)
{
    // An unsaved command from the client: the right to add commands too.
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS, TRV_HBK_PERM_ADD_COMMANDS))
        return 0;
    TRV_Command command(m_UserConfig);
    if (!commandObj || !command.Deserialize(commandObj))
        return 0;
    return m_Controller->ExecuteCommand(&command, nullptr, nullptr, startMode, TRV_NO_ID, taskId) ? 1 : 0;
}

// Pauses the command's task if it is running. A command that is idle, already paused or finished
// needs nothing done and counts as success.
int TRV_HarbrookAgent::PauseCommand(const char* commandName)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    TRV_CommandInfo info;
    if (!FindCommand(commandName, &info))
        return 0;
    TRV_TaskRef task;
    // Status 11 is the one GetCommandStatusText shows as "Running". The || keeps the empty task
    // reference from being used when no task was found.
    if (!FindCommandTask(info.GetTaskId(), &task) || task->GetStatus() != 11)
        return 1;
    if (!m_Controller->GetTaskManager()->PauseTask(task->GetTaskId()))
        return 0;
    TRV_REPORT(TRV_LEVEL_INFO, "Pause Command: %s", commandName);
    return 1;
}

// Asks the task manager to stop the command's task and then waits until it no longer runs. The
// second parameter is ignored: the method waits whatever the caller passes. No configuration lock
// is held during the wait.
int TRV_HarbrookAgent::StopCommand(const char* commandName, uint32_t /*wait*/)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    TRV_CommandInfo info;
    if (!FindCommand(commandName, &info))
        return 0;
    TRV_TaskRef task;
    if (!FindCommandTask(info.GetTaskId(), &task))
        return 1;
    const uint32_t status = task->GetStatus();
    // Only a running (11) or paused (12) task is stopped. For the other states, a pending task
    // (14) included, the method returns 1 without doing anything.
    if (status != 11 && status != 12)
        return 1;
    if (!m_Controller->GetTaskManager()->StopTask(task->GetTaskId()))
        return 0;
    // Bounded: a stop that never lands (the task manager going down) must
    // not hold this connection for ever.
    for (uint32_t waited = 0; task->IsRunning(); waited += 100) {
        // The counter adds up the sleeps of 100 ms, so the limit is in milliseconds. A task that
        // ends after 250 ms is seen running at 0, 100 and 200 and stopped at 300, after three
        // sleeps. Running into the limit returns 0, but the stop request stays with the task
        // manager and may still take effect.
        if (waited >= TRV_HBK_AGENT_STOP_WAIT) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::StopCommand: the task did not stop in time - %s", commandName);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 1;
}

// Returns the status of all commands as one object. No lock is taken here, because
// BuildCommandsStatusList takes it itself. If that fails halfway, the partly filled object is
// freed and not handed out.
int TRV_HarbrookAgent::GetCommandStatusList(TRV_ConfigObj** commandStatusList)
{
    if (!Allow())
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("CommandList", nullptr);
    if (!BuildCommandsStatusList(object.get()))
        return 0;
    *commandStatusList = object.release();
    return 1;
}

// Counts the commands by the state of their current tasks. A command without a task is part of the
// total only, so the three counters can add up to less than *totalCommands. Five commands with the
// states 11, 12, 17, 24 and no task give total 5, running 2, completed 1 and errors 1.
int TRV_HarbrookAgent::GetCommandsStatus(uint32_t* serverStatus, uint32_t* totalCommands, uint32_t* runningCommands,
                                         uint32_t* completedCommands, uint32_t* errorCommands)
{
    if (!Allow())
        return 0;
    // The task ids are gathered under the configuration lock and the tasks looked up after its
    // release, so the configuration lock is not held while tasks are searched.
    std::vector<uint32_t> taskIds;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        TRV_CommandList* list = m_UserConfig->GetCommandList();
        *totalCommands = list->Count();
        for (uint32_t index = 0; index < list->Count(); ++index) {
            TRV_CommandInfo* info = nullptr;
            if (ItemAt(list, index, &info) && info)
                taskIds.push_back(info->GetTaskId());
        }
    }
    *serverStatus = 1;
    *runningCommands = *completedCommands = *errorCommands = 0;
    for (uint32_t taskId : taskIds) {
        TRV_TaskRef task;
        if (!FindCommandTask(taskId, &task))
            continue;
        // The groups are wider than their names. Everything that has not ended counts as running:
        // idle (10), paused (12) and pending (14) too. Canceled (17), completed with errors (22)
        // and changes detected (23) count as completed. Only 0 and 24 are errors. A new status
        // must be added here and in GetCommandStatusText.
        switch (task->GetStatus()) {
        case 10:
        case 11:
        case 12:
        case 14:
            ++*runningCommands;
            break;
        case 1:
        case 17:
        case 22:
        case 23:
            ++*completedCommands;
            break;
        case 0:
        case 24:
            ++*errorCommands;
            break;
        default:
            break;
        }
    }
    return 1;
}

// Looks a command up by id and reports its settings together with its current task. Without a task
// the status is 10, which GetCommandStatusText shows as "Idle", and the task id is TRV_NO_ID.
int TRV_HarbrookAgent::GetCommandInfo(uint32_t commandId, char* commandName, uint32_t* commandType,
                                      uint32_t* inputsMode, uint32_t* status, uint32_t* taskId)
{
    if (!Allow())
        return 0;
    TRV_CommandInfo info;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        TRV_CommandInfo* found = nullptr;
        if (!m_UserConfig->GetCommandList()->GetCommandInfo(commandId, &found) || !found) {
            // The id is printed as a signed number, so 4294967295 shows up in the log as -1.
            TRV_REPORT(TRV_LEVEL_ERROR, "Invalid command id - %ld", static_cast<long>(static_cast<int32_t>(commandId)));
            return 0;
        }
        // A copy is taken because the entry belongs to the list and may change once the lock is
        // released.
        info = *found;
    }
    // The caller's buffer must hold kTextCapacity characters, as in GetCommandInfoByIndex.
    TRV_StrnCpy(commandName, info.GetName(), kTextCapacity);
    *commandType = info.GetType();
    *inputsMode = info.GetInputsMode();
    TRV_TaskRef task;
    if (FindCommandTask(info.GetTaskId(), &task)) {
        *status = task->GetStatus();
        *taskId = task->GetTaskId();
    } else {
        *status = 10;
        *taskId = TRV_NO_ID;
    }
    return 1;
}

// Reports the state and progress of the command's current task. All outputs get their idle values
// first, so each later exit with 1 leaves them defined. Results of earlier runs are not used here,
// unlike in BuildCommandsStatusList.
int TRV_HarbrookAgent::GetCommandStatus(const char* commandName, uint32_t* commandType, uint32_t* status,
                                        uint32_t* taskId, uint32_t* errorCount, uint32_t* progress,
                                        uint32_t* fileCount, uint64_t* totalSpace, uint32_t* processFiles,
                                        uint64_t* processSpace)
{
    if (!Allow())
        return 0;
    TRV_CommandInfo info;
    if (!FindCommand(commandName, &info))
        return 0;
    *commandType = info.GetType();
    *status = 10;
    *taskId = TRV_NO_ID;
    *errorCount = *progress = *fileCount = *processFiles = 0;
    *totalSpace = *processSpace = 0;
    TRV_TaskRef task;
    if (!FindCommandTask(info.GetTaskId(), &task))
        return 1;
    *status = task->GetStatus();
    *taskId = task->GetTaskId();
    // A task may have no process manager; its status and id are then reported, while the counters
    // stay 0. The process log can be missing too, and the error count is then 0.
    if (TRV_HbkProcessManager* manager = task->GetProcessManager()) {
        TRV_ProcessLog* log = manager->GetProcessLog();
        *errorCount = log ? log->GetErrorCount() : 0;
        *progress = manager->GetProgress();
        *fileCount = manager->GetTotalFiles();
        *totalSpace = manager->GetTotalSpace();
        *processFiles = manager->GetProcessFiles();
        *processSpace = manager->GetProcessSpace();
    }
    return 1;
}

// Starts the processing that follows a sync preview. The call names a preview task and not a saved
// command, so the read-only check is made with the fixed type TRV_CMD_SYNC and a plain text in
// place of a name.
int TRV_HarbrookAgent::StartSyncPreviewProc(uint32_t previewTaskId, uint32_t* procTaskId)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS) || RefusedReadOnly("StartSyncPreviewProc", TRV_CMD_SYNC, "sync preview"))
        return 0;
    return m_Controller->StartSyncPreviewProc(previewTaskId, 1, TRV_NO_ID, procTaskId);
}

// The same for an organizing preview, checked in read-only mode as TRV_CMD_ORGANIZE_PROCESS.
int TRV_HarbrookAgent::StartHsmPreviewProc(uint32_t previewTaskId, uint32_t* procTaskId)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS) ||
        RefusedReadOnly("StartHsmPreviewProc", TRV_CMD_ORGANIZE_PROCESS, "organizing preview"))
        return 0;
    return m_Controller->StartHsmPreviewProc(previewTaskId, 1, TRV_NO_ID, procTaskId);
}

// Starts the update run of a FIM command. Commands of other types are refused before anything is
// loaded, because only the type tells whether the stored settings fit.
int TRV_HarbrookAgent::StartFimUpdate(const char* commandName, uint32_t* taskId)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    TRV_CommandInfo info;
    if (!FindCommand(commandName, &info))
        return 0;
    if (info.GetType() != TRV_CMD_FIM) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::StartFimUpdate: Invalid command type - %ld", static_cast<long>(info.GetType()));
        return 0;
    }
    TRV_TaskRef task;
    if (FindCommandTask(info.GetTaskId(), &task) && task->GetStatus() == 11) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s - command is already running", commandName);
        return 1;
    }
    TRV_Command command(m_UserConfig);
    // Loaded only after the type and the running task have been checked, so a refused call does
    // not read the command.
    if (!LoadCommand(info, &command))
        return 0;
    return m_Controller->StartFimUpdate(&command, taskId);
}

// Tells whether the data file of a FIM command is there. *valid means just that the file exists;
// its content is not opened or examined. A missing file is a regular answer (return 1, *valid 0).
int TRV_HarbrookAgent::CheckFimStateValid(const char* commandName, uint32_t* valid)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    TRV_CommandInfo info;
    if (!FindCommand(commandName, &info))
        return 0;
    if (info.GetType() != TRV_CMD_FIM) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::CheckFimStateValid: Invalid command type - %ld",
                   static_cast<long>(info.GetType()));
        return 0;
    }
    TRV_Command command(m_UserConfig);
    if (!LoadCommand(info, &command))
        return 0;
    // The settings are read only to prove that they can be read. The file name below is built from
    // the command's id and does not use them.
    TRV_FimOperation settings(m_UserConfig);
    if (!settings.Deserialize(command.GetData())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error loading FIM command - %s", commandName);
        return 0;
    }
    char dataFile[4096] = {};
    // The buffer size goes along with the buffer, and a name that cannot be built ends the call
    // with *valid not written.
    if (!TRV_FimOperation::BuildDataFileName(m_UserConfig, info.GetId(), dataFile, sizeof(dataFile)))
        return 0;
    *valid = TRV_IsFileExists(dataFile) ? 1 : 0;
    return 1;
}

// Lists the batch commands. They are kept apart from the saved commands, in the controller's own
// list with its own recursive lock, so the user configuration lock plays no part in the batch
// methods.
int TRV_HarbrookAgent::GetBatchCommandsIndex(TRV_ConfigObj** batchCommandsIndex)
{
    if (!Allow())
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("BatchCommands", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetBatchCommandsIndex: cannot create batch commands index object");
        return 0;
    }
    TRV_BatchCommandList* batches = m_Controller->GetBatchCommands();
    std::lock_guard<std::recursive_mutex> guard(batches->GetLock());
    if (!batches->GetCommandsInfo(object.get()))
        return 0;
    *batchCommandsIndex = object.release();
    return 1;
}

// As with IsCommandExists, an unknown name gives return 1 and *status 0.
int TRV_HarbrookAgent::IsBatchCommandExists(const char* commandName, uint32_t* status)
{
    if (!Allow())
        return 0;
    TRV_BatchCommandList* batches = m_Controller->GetBatchCommands();
    std::lock_guard<std::recursive_mutex> guard(batches->GetLock());
    *status = batches->IsCommandExists(commandName) ? 1 : 0;
    return 1;
}

// Adds an empty batch command under the name and then fills it from the object. The guard covers
// both steps, so other holders of the lock never see the empty command.
int TRV_HarbrookAgent::AddBatchCommandObj(const char* commandName, TRV_ConfigObj* batchCommand)
{
    if (!Allow(TRV_HBK_PERM_ADD_COMMANDS))
        return 0;
    TRV_BatchCommandList* batches = m_Controller->GetBatchCommands();
    std::lock_guard<std::recursive_mutex> guard(batches->GetLock());
    TRV_BatchCommand* command = nullptr;
    if (!batches->AddCommand(commandName, &command) || !command) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::AddBatchCommandObj: cannot add batch command - %s", commandName);
        return 0;
    }
    // The id given by the list is kept aside before Deserialize, which may replace it with the one
    // in the object.
    const uint32_t id = command->GetCommandId();
    if (!batchCommand || !command->Deserialize(batchCommand)) {
        // The empty command goes again, so that a retry is not a duplicate.
        batches->DeleteCommand(id);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::AddBatchCommandObj: cannot update batch command - %s", commandName);
        return 0;
    }
    // Id and name are set again to those the list knows. Otherwise an object exported from another
    // batch command could bring in an id that is already in use.
    command->SetCommandId(id);
    command->SetCommandName(commandName);
    TRV_REPORT(TRV_LEVEL_INFO, "Add Batch Command: %s", commandName);
    return 1;
}

// Returns a batch command as a new object that the caller owns. The pointer from GetCommand
// belongs to the list, so the lock is held until it has been serialized.
int TRV_HarbrookAgent::GetBatchCommandObj(const char* commandName, TRV_ConfigObj** batchCommand)
{
    if (!Allow())
        return 0;
    TRV_BatchCommandList* batches = m_Controller->GetBatchCommands();
    std::lock_guard<std::recursive_mutex> guard(batches->GetLock());
    TRV_BatchCommand* command = nullptr;
    if (!batches->GetCommand(commandName, &command) || !command) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetBatchCommandObj: invalid batch command name - %s", commandName);
        return 0;
    }
    auto object = std::make_unique<TRV_ConfigObj>("BatchCommand", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetBatchCommandObj: cannot create batch command config object");
        return 0;
    }
    if (!command->Serialize(object.get())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetBatchCommandObj: cannot serialize batch command - %s", commandName);
        return 0;
    }
    *batchCommand = object.release();
    return 1;
}

// Replaces the content of an existing batch command that is not running. Its id and name stay the
// same.
int TRV_HarbrookAgent::SetBatchCommandObj(const char* commandName, TRV_ConfigObj* batchCommand)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_COMMANDS))
        return 0;
    TRV_BatchCommandList* batches = m_Controller->GetBatchCommands();
    std::lock_guard<std::recursive_mutex> guard(batches->GetLock());
    TRV_BatchCommand* command = nullptr;
    if (!batches->GetCommand(commandName, &command) || !command) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::SetBatchCommandObj: invalid batch command name - %s", commandName);
        return 0;
    }
    // The tasks of a running batch command are in the task manager's lists.
    if (command->GetProcessStatus() == 11) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::SetBatchCommandObj: the batch command is running - %s", commandName);
        return 0;
    }
    // The object is tried on a copy first. If it cannot be read, only the copy is damaged and the
    // stored command keeps its content.
    TRV_BatchCommand changed(*command);
    if (!batchCommand || !changed.Deserialize(batchCommand)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::SetBatchCommandObj: cannot deserialize batch command - %s", commandName);
        return 0;
    }
    // Read before the second Deserialize, which may overwrite it; it is put back right after.
    const uint32_t id = command->GetCommandId();
    if (!command->Deserialize(batchCommand))
        return 0;
    command->SetCommandId(id);
    command->SetCommandName(commandName);
    TRV_REPORT(TRV_LEVEL_INFO, "Save Batch Command: %s", commandName);
    return 1;
}

// Starts a batch command through the task manager, waits for its answer and returns the list of
// tasks as an object that the caller owns.
int TRV_HarbrookAgent::StartBatchCommand(const char* commandName, TRV_ConfigObj** taskListObj)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    // Only the id leaves the locked block. The command pointer is valid only under the lock, and
    // the lock must not be held during the wait without time limit below, or every other batch
    // call would be blocked for that long.
    uint32_t id = TRV_NO_ID;
    {
        TRV_BatchCommandList* batches = m_Controller->GetBatchCommands();
        std::lock_guard<std::recursive_mutex> guard(batches->GetLock());
        TRV_BatchCommand* command = nullptr;
        if (!batches->GetCommand(commandName, &command) || !command) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::StartBatchCommand: Invalid batch command name - %s", commandName);
            return 0;
        }
        id = command->GetCommandId();
    }
    auto object = std::make_unique<TRV_ConfigObj>("TaskList", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::StartBatchCommand: cannot create task list object");
        return 0;
    }
    TRV_TaskData data;
    // The task manager fills this object through data; the unique_ptr still owns it and frees it
    // if the start fails.
    data.SetOutput(object.get());
    TRV_TaskManager* tasks = m_Controller->GetTaskManager();
    // The three steps run in this order: hand over the request, wait for it, read its result,
    // where 1 means success. data and the object are local to this call, so returning while the
    // request is still being worked on would leave it with dangling pointers. That is why the wait
    // has no time limit.
    if (!tasks->StartBatchCommand(id, &data) || !tasks->WaitTaskData(&data, TRV_INFINITE) || data.GetStatus() != 1) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::StartBatchCommand: Cannot start batch command - %s", commandName);
        return 0;
    }
    TRV_REPORT(TRV_LEVEL_INFO, "Start Batch Command: %s", commandName);
    *taskListObj = object.release();
    return 1;
}

// The counterpart of StartBatchCommand: same lookup, same handover and wait, but without an output
// object. A result of 1 means that the task manager accepted and handled the stop; the tasks
// themselves are not checked here.
int TRV_HarbrookAgent::StopBatchCommand(const char* commandName)
{
    if (!Allow(TRV_HBK_PERM_EXECUTE_COMMANDS))
        return 0;
    uint32_t id = TRV_NO_ID;
    {
        TRV_BatchCommandList* batches = m_Controller->GetBatchCommands();
        std::lock_guard<std::recursive_mutex> guard(batches->GetLock());
        TRV_BatchCommand* command = nullptr;
        if (!batches->GetCommand(commandName, &command) || !command) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::StopBatchCommand: Invalid batch command name - %s", commandName);
            return 0;
        }
        id = command->GetCommandId();
    }
    TRV_TaskData data;
    TRV_TaskManager* tasks = m_Controller->GetTaskManager();
    if (!tasks->StopBatchCommand(id, &data) || !tasks->WaitTaskData(&data, TRV_INFINITE) || data.GetStatus() != 1) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::StopBatchCommand: Cannot stop batch command - %s", commandName);
        return 0;
    }
    TRV_REPORT(TRV_LEVEL_INFO, "Stop Batch Command: %s", commandName);
    return 1;
}

// Returns the tasks of a batch command from the command's own task list. The lock is held while
// they are written out, since the list belongs to the command.
int TRV_HarbrookAgent::GetBatchCommandTasks(const char* commandName, TRV_ConfigObj** taskListObj)
{
    if (!Allow())
        return 0;
    TRV_BatchCommandList* batches = m_Controller->GetBatchCommands();
    std::lock_guard<std::recursive_mutex> guard(batches->GetLock());
    TRV_BatchCommand* command = nullptr;
    if (!batches->GetCommand(commandName, &command) || !command) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetBatchCommandTasks: Invalid batch command name - %s", commandName);
        return 0;
    }
    auto object = std::make_unique<TRV_ConfigObj>("TaskList", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetBatchCommandTasks: cannot create task list object");
        return 0;
    }
    if (!command->GetTaskList()->Serialize(object.get(), 0)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetBatchCommandTasks: cannot serialize batch command tasks for - %s",
                   commandName);
        return 0;
    }
    *taskListObj = object.release();
    return 1;
}

// Copies the session, states and counters of a batch command under one lock, so they belong
// together as far as changes are made under the same lock. For an unknown name none of them is
// written.
int TRV_HarbrookAgent::GetBatchCommandStatus(const char* commandName, uint32_t* sessionId, uint32_t* processStatus,
                                             uint32_t* tasksStatus, uint32_t* submittedTasks, uint32_t* runningTasks,
                                             uint32_t* completedTasks, uint32_t* errorTasks)
{
    if (!Allow())
        return 0;
    TRV_BatchCommandList* batches = m_Controller->GetBatchCommands();
    std::lock_guard<std::recursive_mutex> guard(batches->GetLock());
    TRV_BatchCommand* command = nullptr;
    if (!batches->GetCommand(commandName, &command) || !command) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::GetBatchCommandStatus: invalid batch command name - %s", commandName);
        return 0;
    }
    *sessionId = command->GetSessionId();
    *processStatus = command->GetProcessStatus();
    *tasksStatus = command->GetTasksStatus();
    *submittedTasks = command->GetSubmittedTasks();
    *runningTasks = command->GetRunningTasks();
    *completedTasks = command->GetCompletedTasks();
    *errorTasks = command->GetErrorTasks();
    return 1;
}

// Deletes a batch command unless it is running (process status 11).
int TRV_HarbrookAgent::DeleteBatchCommand(const char* commandName)
{
    if (!Allow(TRV_HBK_PERM_DELETE_COMMANDS))
        return 0;
    TRV_BatchCommandList* batches = m_Controller->GetBatchCommands();
    std::lock_guard<std::recursive_mutex> guard(batches->GetLock());
    TRV_BatchCommand* command = nullptr;
    // An unknown name passes this test and is left to DeleteCommand below, whose failure gives the
    // result 0. Test and deletion share the guard, so the command cannot be exchanged in between.
    if (batches->GetCommand(commandName, &command) && command && command->GetProcessStatus() == 11) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::DeleteBatchCommand: the batch command is running - %s", commandName);
        return 0;
    }
    if (!batches->DeleteCommand(commandName))
        return 0;
    TRV_REPORT(TRV_LEVEL_INFO, "Delete Batch Command: %s", commandName);
    return 1;
}

// Deletes all batch commands or none: a single running one refuses the call.
int TRV_HarbrookAgent::DeleteAllBatchCommands()
{
    if (!Allow(TRV_HBK_PERM_DELETE_COMMANDS))
        return 0;
    TRV_BatchCommandList* batches = m_Controller->GetBatchCommands();
    std::lock_guard<std::recursive_mutex> guard(batches->GetLock());
    // The whole list is checked before ClearAll. Deleting while walking would remove some commands
    // before a running one is met, and would invalidate the node in use.
    for (auto* node = batches->GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetProcessStatus() == 11) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::DeleteAllBatchCommands: the batch command is running - %s",
                       node->m_Item->GetCommandName());
            return 0;
        }
    }
    batches->ClearAll();
    TRV_REPORT(TRV_LEVEL_INFO, "Delete All Batch Commands");
    return 1;
}

// Returns 1 when the operation is refused, the reverse of the other methods here, where 1 is
// success; callers leave with 0 when it is true. Types without TRV_OP_CHANGES_FILES pass in
// read-only mode too.
int TRV_HarbrookAgent::RefusedReadOnly(const char* method, uint32_t commandType, const char* commandName)
{
    if (!TRV_OperationHas(commandType, TRV_OP_CHANGES_FILES))
        return 0;
    return RefusedInReadOnlyMode(method, "a command that changes files cannot be added, changed, renamed, deleted or "
                                         "started", commandName);
}

// The test for read-only mode itself, with the log entry for a refusal. Like RefusedReadOnly it
// returns 1 for "refused". A null or empty name is logged as "(unnamed)".
int TRV_HarbrookAgent::RefusedInReadOnlyMode(const char* method, const char* refused, const char* name)
{
    if (!m_Config->GetReadOnlyMode())
        return 0;
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::%s: the server is in read-only mode: %s - %s", method, refused,
               name && *name ? name : "(unnamed)");
    return 1;
}

// Looks a command up by name and gives the caller a copy of its entry, which stays usable after
// the lock is released. It takes the user configuration lock itself, so callers must not hold it.
// On failure it logs the error and leaves *info as it was.
int TRV_HarbrookAgent::FindCommand(const char* name, TRV_CommandInfo* info, const char* message)
{
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        TRV_CommandInfo* found = nullptr;
        // A null name is treated like an unknown one and does not reach the list.
        if (name && m_UserConfig->GetCommandList()->GetCommandInfo(name, &found) && found) {
            *info = *found;
            return 1;
        }
    }
    // The message is used as a format string with one argument, so it must contain exactly one %s.
    // The report is made after the block, when the lock is free again.
    TRV_REPORT(TRV_LEVEL_ERROR, message ? message : "Invalid command name - %s", name ? name : "");
    return 0;
}

// Loads the full command that belongs to an entry found earlier. It takes the user configuration
// lock itself and must be called without it.
int TRV_HarbrookAgent::LoadCommand(const TRV_CommandInfo& info, TRV_Command* command)
{
    int loaded = 0;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        TRV_CommandInfo* entry = nullptr;
        // The entry is searched again by id, because info is a copy that may be out of date. A
        // command renamed since then is still found; a deleted one gives an error.
        if (m_UserConfig->GetCommandList()->GetCommandInfo(info.GetId(), &entry) && entry)
            loaded = m_UserConfig->GetCommandList()->LoadCommand(entry, command);
    }
    if (!loaded)
        TRV_REPORT(TRV_LEVEL_ERROR, "Error loading command - %s", info.GetName());
    return loaded;
}

// Gives the display text for a task status. The other methods here compare with the bare numbers,
// and this switch shows what they stand for. Two codes, 0 and 24, share the text "Failed".
const char* TRV_HarbrookAgent::GetCommandStatusText(uint32_t status)
{
    switch (status) {
    case 0:
    case 24:
        return "Failed";
    case 1:
        return "Completed";
    case 10:
        return "Idle";
    case 11:
        return "Running";
    case 12:
        return "Paused";
    case 14:
        return "Pending";
    case 17:
        return "Canceled";
    case 22:
        return "Completed With Errors";
    case 23:
        return "Changes Detected";
    default:
        return "Invalid Status";
    }
}

// Removes a command together with its use in scheduled jobs. It takes the lock itself, and the
// callers have already checked right and read-only mode.
int TRV_HarbrookAgent::DeleteCommandEntry(const TRV_CommandInfo& info)
{
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    // The jobs are cleaned first, because the list writes the configuration when it deletes the
    // entry. In the other order the saved configuration would still hold a job with the id of a
    // deleted command.
    m_UserConfig->GetJobList()->DeleteCommand(info.GetId());
    // The list saves the user configuration itself once the entry is gone.
    return m_UserConfig->GetCommandList()->DeleteCommand(info.GetId());
}

// Adds one child object per command, holding its state, start time and totals. It works from the
// results of the last run stored with the command and replaces them with live values where the
// task still exists. It returns 0 at the first child that cannot be built.
int TRV_HarbrookAgent::BuildCommandsStatusList(TRV_ConfigObj* object)
{
    // The entries are copied under the lock and worked on without it, so looking up tasks and
    // building the objects does not hold up other users of the configuration.
    std::vector<TRV_CommandInfo> commands;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        TRV_CommandList* list = m_UserConfig->GetCommandList();
        for (uint32_t index = 0; index < list->Count(); ++index) {
            TRV_CommandInfo* info = nullptr;
            if (ItemAt(list, index, &info) && info)
                commands.push_back(*info);
        }
    }
    for (const TRV_CommandInfo& info : commands) {
        char name[32];
        // The child is named by the command's id in decimal. A 32-bit id has at most ten digits,
        // so 32 characters are ample.
        snprintf(name, sizeof(name), "%lu", static_cast<unsigned long>(info.GetId()));
        TRV_ConfigObj* child = object->AddConfigObj(name);
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::BuildCommandsStatusList: Cannot create command object");
            return 0;
        }
        TRV_TaskRef task;
        // Without its task (deleted, or gone with a restart of the server)
        // a command shows how its last run ended.
        uint32_t status = info.GetLastStatus();
        uint64_t totalFiles = info.GetTotalFiles();
        uint64_t totalSpace = info.GetTotalSpace();
        // A run that completed with something to look at (a two-way sync's
        // conflicts) says so, as the task list does, also once its task is
        // gone.
        std::string statusText = status == TRV_TASK_STATUS_COMPLETED && info.GetLastWarnings()
                                     ? TRV_Task::GetShortRepStatusString(status, 1)
                                     : GetCommandStatusText(status);
        // A task that still exists wins over the stored result for status and text. The text has
        // to be formed anew, because the one above belongs to the old status.
        if (FindCommandTask(info.GetTaskId(), &task)) {
            status = task->GetStatus();
            statusText = task->HasWarnings() ? TRV_Task::GetShortRepStatusString(status, 1) : GetCommandStatusText(status);
            // The totals are replaced only if the task has a process manager; otherwise those of
            // the last run stay, beside the status of the current task.
            if (TRV_HbkProcessManager* manager = task->GetProcessManager()) {
                totalFiles = manager->GetTotalFiles();
                totalSpace = manager->GetTotalSpace();
            }
        }
        // The && chain stops at the first field that cannot be added. TaskId falls back to the id
        // stored with the command when its task is gone, so it can name a task that no longer
        // exists. Start date and time come from the stored entry in both cases.
        const int ok = child->AddField("Id", info.GetId(), 1) && child->AddField("Name", info.GetName(), 1) &&
                       child->AddField("Type", info.GetType(), 1) &&
                       child->AddField("TaskId", task ? task->GetTaskId() : info.GetTaskId(), 1) &&
                       child->AddField("StartDate", info.GetLastStartDate(), 1) &&
                       child->AddField("StartTime", info.GetLastStartTime(), 1) &&
                       child->AddField("StatusCode", status, 1) &&
                       child->AddField("StatusString", statusText.c_str(), 1) &&
                       child->AddField("TotalFiles", static_cast<uint32_t>(totalFiles), 1) &&
                       child->AddField("TotalSpace", totalSpace, 1);
        if (!ok) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::BuildCommandsStatusList: Cannot create command object");
            return 0;
        }
    }
    return 1;
}
