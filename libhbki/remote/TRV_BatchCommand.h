// TRV_BatchCommand: saved analysis commands (search, classification, disk
// space, duplicates) to run over the shares of many hosts: one batch task per
// command and host (process mode 0) or per command and share (mode 1), each
// an ordinary local task on a private copy of the command. Holds the batch
// tasks of its latest start and their counters. Owned by the server's
// TRV_BatchCommandList (memory only); clients build the same object and send
// it serialised. Guarded by the list's lock.
#pragma once

#include <cstdint>
#include <string>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "remote/TRV_BatchHost.h"
#include "remote/TRV_BatchTaskList.h"

class TRV_ConfigObj;

class TRV_BatchCommand : public TRV_Object {
public:
    TRV_BatchCommand();
    // Copies the command list, the hosts and the counters (not the tasks).
    TRV_BatchCommand(const TRV_BatchCommand& other);
    TRV_BatchCommand& operator=(const TRV_BatchCommand& other);
    ~TRV_BatchCommand() override;

    const char* GetCommandName() const { return m_CommandName.c_str(); }
    void SetCommandName(const char* name) { m_CommandName = name ? name : ""; }
    uint32_t GetCommandId() const { return m_CommandId; }
    void SetCommandId(uint32_t id) { m_CommandId = id; }
    uint32_t GetProcessMode() const { return m_ProcessMode; }
    void SetProcessMode(uint32_t mode) { m_ProcessMode = mode; }
    TRV_List<uint32_t>* GetCommandList() { return &m_CommandList; }
    const TRV_List<uint32_t>* GetCommandList() const { return &m_CommandList; }
    TRV_List<TRV_BatchHost*>* GetHostList() { return &m_HostList; }
    const TRV_List<TRV_BatchHost*>* GetHostList() const { return &m_HostList; }
    TRV_BatchTaskList* GetTaskList() { return &m_TaskList; }
    const TRV_BatchTaskList* GetTaskList() const { return &m_TaskList; }
    uint32_t GetSessionId() const { return m_SessionId; }
    void SetSessionId(uint32_t id) { m_SessionId = id; }
    uint32_t GetProcessStatus() const { return m_ProcessStatus; }
    void SetProcessStatus(uint32_t status) { m_ProcessStatus = status; }
    uint32_t GetTasksStatus() const { return m_TasksStatus; }
    void SetTasksStatus(uint32_t status) { m_TasksStatus = status; }
    uint32_t GetSubmittedTasks() const { return m_SubmittedTasks; }
    void SetSubmittedTasks(uint32_t count) { m_SubmittedTasks = count; }
    uint32_t GetRunningTasks() const { return m_RunningTasks; }
    void SetRunningTasks(uint32_t count) { m_RunningTasks = count; }
    uint32_t GetCompletedTasks() const { return m_CompletedTasks; }
    void SetCompletedTasks(uint32_t count) { m_CompletedTasks = count; }
    uint32_t GetErrorTasks() const { return m_ErrorTasks; }
    void SetErrorTasks(uint32_t count) { m_ErrorTasks = count; }

    // A saved command to run (item name = name, id = command id, value =
    // type); 1 without change when that name is listed.
    int AddCommand(uint32_t type, uint32_t id, const char* name);
    int DeleteCommand(const char* name);
    // The host of that name, added with the next host id when new.
    int AddHost(const char* name, TRV_BatchHost** host);
    int DeleteHost(const char* name);
    int DeleteHost(uint32_t id);
    int DeleteAllHosts();
    int GetHost(uint32_t id, TRV_BatchHost** host) const { return m_HostList.GetItem(id, host); }
    int GetHost(const char* name, TRV_BatchHost** host) const { return m_HostList.GetItem(name, host); }
    int IsHostExists(const char* name) const { return m_HostList.IsItemValid(name); }
    // The shares of all hosts added up.
    uint32_t GetShareCount() const;
    // Empties the command list and deletes the hosts (tasks and the next
    // host id stay).
    int ClearAll();
    // Empties the task list and the counters (idle); the session id stays.
    int ClearTasks();
    // Once every submitted task is counted: 1 without errors, 22 with some,
    // 0 when all failed.
    int UpdateProcessStatus();

    void UpdateSessionId() { ++m_SessionId; }
    void UpdateTasksStatus() { ++m_TasksStatus; }
    void AddSubmittedTask() { ++m_SubmittedTasks; }
    void AddRunningTask() { ++m_RunningTasks; }
    void DelRunningTask()
    {
        if (m_RunningTasks)
            --m_RunningTasks;
    }
    void AddCompletedTask() { ++m_CompletedTasks; }
    void AddErrorTask() { ++m_ErrorTasks; }

    // "CommandId", "CommandName", "ProcessMode", "CommandCount", "HostCount",
    // "ShareCount", "ProcessStatus".
    int GetCommandInfo(TRV_ConfigObj* object) const;
    // "CommandId", "CommandName", "ProcessMode", "CommandList" ("%lu %lu":
    // id and type per name) and "HostList" (one "%lu" object per host).
    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(const TRV_ConfigObj* object);

private:
    std::string m_CommandName;
    uint32_t m_CommandId = 0xFFFFFFFFu;
    uint32_t m_ProcessMode = 0;
    TRV_List<uint32_t> m_CommandList;
    TRV_List<TRV_BatchHost*> m_HostList;
    uint32_t m_NextHostId = 0;
    TRV_BatchTaskList m_TaskList;
    uint32_t m_SessionId = 0;
    uint32_t m_ProcessStatus = 10;
    uint32_t m_TasksStatus = 0;
    uint32_t m_SubmittedTasks = 0;
    uint32_t m_RunningTasks = 0;
    uint32_t m_CompletedTasks = 0;
    uint32_t m_ErrorTasks = 0;
};
