// A periodic job: a list of saved commands (by command id) that runs
// whenever one of its triggers fires. Jobs live in the user configuration's
// TRV_JobList, which owns them; the job owns its triggers. The server's task
// manager checks the jobs from one thread (IsReady, then Start); editors
// work on their own copy made through Serialize/Deserialize. Not copied by
// value (it holds lists).
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "jobs/TRV_JobTrigger.h"

class TRV_ConfigObj;

// How the commands of a job are started.
constexpr uint32_t TRV_JOB_EXEC_SEQUENTIAL = 0;  // one after another, in list order
constexpr uint32_t TRV_JOB_EXEC_PARALLEL = 1;    // all at once

class TRV_Job : public TRV_Object {
public:
    TRV_Job();
    TRV_Job(const TRV_Job&) = delete;
    TRV_Job& operator=(const TRV_Job&) = delete;
    ~TRV_Job() override;

    uint32_t GetJobId() const { return m_JobId; }
    void SetJobId(uint32_t id) { m_JobId = id; }
    int32_t IsEnabled() const { return m_Enabled; }
    void SetEnabled(int32_t enabled) { m_Enabled = enabled ? 1 : 0; }
    const char* GetJobName() const { return m_JobName; }
    int SetJobName(const char* name);
    uint32_t GetPriority() const { return m_Priority; }
    void SetPriority(uint32_t priority) { m_Priority = priority; }
    uint32_t GetExecMode() const { return m_ExecMode; }
    void SetExecMode(uint32_t mode) { m_ExecMode = mode; }
    uint32_t GetExecCount() const { return m_ExecCount; }
    void SetExecCount(uint32_t count) { m_ExecCount = count; }
    uint64_t GetLastExecTime() const { return m_LastExecTime; }
    void SetLastExecTime(uint64_t time) { m_LastExecTime = time; }

    TRV_List<TRV_JobTrigger*>* GetTriggers() { return &m_Triggers; }
    const TRV_List<TRV_JobTrigger*>* GetTriggers() const { return &m_Triggers; }
    // Command ids; each node's id and item are the command id.
    TRV_List<uint32_t>* GetCommands() { return &m_Commands; }
    const TRV_List<uint32_t>* GetCommands() const { return &m_Commands; }

    // Appends the command id; a command already listed is kept once (1).
    int AddCommand(uint32_t commandId);
    // 0 when the command is not listed.
    int DeleteCommand(uint32_t commandId);
    int DeleteAllCommands();

    // A new trigger appended under the next trigger id (its Id); 0 when it
    // cannot be made ("TRV_Job::AddTrigger: Cannot create trigger object").
    int AddTrigger(TRV_JobTrigger** trigger);
    // Deletes the trigger with that id; 0 when there is none.
    int DeleteTrigger(uint32_t triggerId);
    int DeleteAllTriggers();
    // Switches every trigger off; 1.
    int DisableAllTriggers();
    // The first trigger whose BuildSignature equals the text.
    int GetTriggerBySignature(const char* signature, TRV_JobTrigger** trigger) const;

    // "Disabled", "Never Executed", or "Executed %lu Time(s), Last: <local
    // date and time>".
    int BuildStatusString(char* buffer, uint32_t capacity) const;

    // Clears the run count and time and every trigger's schedule state; 1.
    int Reset();
    // 1 when the job is enabled and one of its triggers is due at now (the
    // current absolute time).
    int IsReady(uint64_t now);
    // Records a run at now: every due trigger fires, the run count grows by
    // one and the last run time becomes now; 1.
    int Start(uint64_t now);

    // Keys "JobId", "Enabled", "JobName", "Priority", "ExecMode",
    // "ExecCount", "LastExecTime"; child "Triggers" (one child per trigger,
    // named by its id) and child "Commands" (one "CommandId" field per
    // command, in order). Deserialize replaces the triggers and commands and
    // leaves fields of missing keys; 0 (reported) on a trigger it cannot read.
    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(const TRV_ConfigObj* object);

private:
    uint32_t m_JobId = 0;
    int32_t m_Enabled = 1;
    char m_JobName[TRV_MAX_NAME] = {};
    uint32_t m_Priority = 0;
    uint32_t m_ExecMode = TRV_JOB_EXEC_SEQUENTIAL;
    uint32_t m_ExecCount = 0;
    uint64_t m_LastExecTime = 0;
    TRV_List<TRV_JobTrigger*> m_Triggers;
    TRV_List<uint32_t> m_Commands;
};
