/*
 * Holds one job's settings, its triggers and its command ids, and converts them to and from a
 * configuration object. IsReady asks the triggers whether a run is due, and Start records the run
 * by firing the due ones and updating the count and time; starting the commands is left to the
 * caller. The job owns its trigger objects through raw pointers in m_Triggers, so removal through
 * the job's methods also deletes them. Commands are plain numbers stored as both id and item,
 * which lets them be found and deleted by id. There is no locking here.
 */
#include "jobs/TRV_Job.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_TextField.h"
#include "core/TRV_Reporter.h"
#include "text/TRV_Time.h"

TRV_Job::TRV_Job()
{
    SetObjectValid(1);
}

TRV_Job::~TRV_Job()
{
    DeleteAllTriggers();
}

int TRV_Job::SetJobName(const char* name)
{
    return TRV_SetTextField(m_JobName, sizeof(m_JobName), name, "TRV_Job::SetJobName");
}

int TRV_Job::AddCommand(uint32_t commandId)
{
    // The command id doubles as the list id, so this lookup finds a repeat; the command then keeps
    // its first place in the order.
    if (m_Commands.GetListItem(commandId))
        return 1;
    return m_Commands.AddItemToTail(commandId, commandId);
}

int TRV_Job::DeleteCommand(uint32_t commandId)
{
    int deleted = 0;
    // Loops because GetCommands hands out the list itself, so an id could have been added there
    // more than once.
    while (m_Commands.DeleteItem(commandId))
        deleted = 1;
    return deleted;
}

int TRV_Job::DeleteAllCommands()
{
    return m_Commands.Clear();
}

int TRV_Job::AddTrigger(TRV_JobTrigger** trigger)
{
    auto* made = new (std::nothrow) TRV_JobTrigger();
    uint32_t id = 0;
    // The list picks the id and the trigger learns it only afterwards. If a step fails, the object
    // is still owned here and is deleted; trigger is then left unwritten.
    if (!made || !made->IsObjectValid() || !m_Triggers.AddItemToTail(made, &id)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_Job::AddTrigger: Cannot create trigger object");
        delete made;
        return 0;
    }
    made->SetId(id);
    // The pointer is only lent: the job keeps ownership, and it dangles once the trigger is
    // deleted.
    if (trigger)
        *trigger = made;
    return 1;
}

int TRV_Job::DeleteTrigger(uint32_t triggerId)
{
    TRV_JobTrigger* trigger = nullptr;
    if (!m_Triggers.DeleteItem(triggerId, &trigger))
        return 0;
    delete trigger;
    return 1;
}

int TRV_Job::DeleteAllTriggers()
{
    TRV_JobTrigger* trigger = nullptr;
    // The pointer is fetched before its node goes, as the node holds the list's only reference to
    // the object.
    while (m_Triggers.GetHeadItem(&trigger)) {
        m_Triggers.DeleteHeadItem();
        delete trigger;
    }
    m_Triggers.Clear();
    return 1;
}

int TRV_Job::DisableAllTriggers()
{
    for (auto* node = m_Triggers.GetHead(); node; node = node->m_Next)
        node->m_Item->SetEnabled(0);
    return 1;
}

int TRV_Job::GetTriggerBySignature(const char* signature, TRV_JobTrigger** trigger) const
{
    if (!signature)
        return 0;
    char own[256];
    for (auto* node = m_Triggers.GetHead(); node; node = node->m_Next) {
        // A trigger whose signature cannot be built in 256 bytes is passed over, not treated as an
        // error.
        if (node->m_Item->BuildSignature(own, sizeof(own)) && strcmp(own, signature) == 0) {
            if (trigger)
                *trigger = node->m_Item;
            return 1;
        }
    }
    return 0;
}

int TRV_Job::BuildStatusString(char* buffer, uint32_t capacity) const
{
    if (!buffer || capacity == 0)
        return 0;
    std::string text;
    if (!m_Enabled) {
        // Being disabled hides the run history: a job that ran five times still shows only this.
        text = "Disabled";
    } else if (m_ExecCount == 0 && m_LastExecTime == 0) {
        text = "Never Executed";
    } else {
        // Stays "NA" when runs are counted but no time is set: a count of 3 with time 0 gives
        // "Executed 3 Times, Last: NA".
        char when[64] = "NA";
        if (m_LastExecTime)
            TRV_FormatAbsTime(m_LastExecTime, when, sizeof(when));
        char line[160];
        snprintf(line, sizeof(line), "Executed %" PRIu32 " Time%s, Last: %s", m_ExecCount,
                 m_ExecCount == 1 ? "" : "s", when);
        text = line;
    }
    // The text is never cut short. "Disabled" has 8 characters and needs a capacity of 9; with 8
    // the buffer becomes empty and the result is 0.
    if (text.size() >= capacity) {
        buffer[0] = '\0';
        return 0;
    }
    memcpy(buffer, text.c_str(), text.size() + 1);
    return 1;
}

int TRV_Job::Reset()
{
    m_ExecCount = 0;
    m_LastExecTime = 0;
    for (auto* node = m_Triggers.GetHead(); node; node = node->m_Next)
        node->m_Item->ResetSchedule();
    return 1;
}

int TRV_Job::IsReady(uint64_t now)
{
    if (!m_Enabled)
        return 0;
    int ready = 0;
    // Every trigger is asked, so that each one is armed on the first check.
    for (auto* node = m_Triggers.GetHead(); node; node = node->m_Next) {
        if (node->m_Item->IsDue(now))
            ready = 1;
    }
    return ready;
}

int TRV_Job::Start(uint64_t now)
{
    // Takes the same now as IsReady, so that the triggers found due there are judged by the same
    // time here.
    for (auto* node = m_Triggers.GetHead(); node; node = node->m_Next) {
        if (node->m_Item->IsDue(now))
            node->m_Item->Fire(now);
    }
    // Counts the run even if no trigger was due, so a job started by hand is recorded as well. The
    // enabled flag is not looked at.
    ++m_ExecCount;
    m_LastExecTime = now;
    return 1;
}

int TRV_Job::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    if (!object->AddField("JobId", m_JobId, 0) || !object->AddField("Enabled", m_Enabled, 0) ||
        !object->AddField("JobName", m_JobName, 0) || !object->AddField("Priority", m_Priority, 0) ||
        !object->AddField("ExecMode", m_ExecMode, 0) || !object->AddField("ExecCount", m_ExecCount, 0) ||
        !object->AddField("LastExecTime", m_LastExecTime, 0))
        return 0;
    TRV_ConfigObj* triggers = object->AddConfigObj("Triggers");
    if (!triggers)
        return 0;
    for (auto* node = m_Triggers.GetHead(); node; node = node->m_Next) {
        // The largest 32-bit id has 10 digits, so it fits with its null byte.
        char name[16];
        snprintf(name, sizeof(name), "%" PRIu32, node->m_Item->GetId());
        TRV_ConfigObj* child = triggers->AddConfigObj(name);
        // A failure returns at once and leaves what was already added in the object, so the caller
        // must not use it as a complete job.
        if (!child || !node->m_Item->Serialize(child))
            return 0;
    }
    TRV_ConfigObj* commands = object->AddConfigObj("Commands");
    if (!commands)
        return 0;
    for (auto* node = m_Commands.GetHead(); node; node = node->m_Next) {
        if (!commands->AddField("CommandId", node->m_Item, 0))
            return 0;
    }
    return 1;
}

int TRV_Job::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    object->GetField("JobId", &m_JobId);
    // Starts from the present value and goes through SetEnabled, so a stored 5 becomes 1.
    int32_t enabled = m_Enabled;
    if (object->GetField("Enabled", &enabled))
        SetEnabled(enabled);
    std::string name;
    if (object->GetField("JobName", &name))
        SetJobName(name.c_str());
    object->GetField("Priority", &m_Priority);
    object->GetField("ExecMode", &m_ExecMode);
    object->GetField("ExecCount", &m_ExecCount);
    object->GetField("LastExecTime", &m_LastExecTime);

    // The old lists go before the new ones are read, so a failure further down does not bring them
    // back.
    DeleteAllTriggers();
    DeleteAllCommands();
    uint32_t nextTriggerId = 0;
    if (const TRV_ConfigObj* triggers = object->GetConfigObj("Triggers")) {
        for (uint32_t i = 0; i < triggers->GetFieldCount(); ++i) {
            TRV_Field* field = nullptr;
            // The cast to TRV_ConfigObj below relies on this check; plain fields among the
            // triggers are skipped.
            if (!triggers->GetFieldByIndex(i, &field) || !field->IsConfigObj())
                continue;
            auto* trigger = new (std::nothrow) TRV_JobTrigger();
            if (!trigger || !trigger->Deserialize(static_cast<TRV_ConfigObj*>(field)) ||
                !m_Triggers.AddItemToTail(trigger, trigger->GetId())) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_Job::Deserialize: Cannot read trigger of job - %s", m_JobName);
                // Only the trigger that failed is deleted here; those already in the list belong
                // to the job and go with it.
                delete trigger;
                return 0;
            }
            if (trigger->GetId() >= nextTriggerId)
                nextTriggerId = trigger->GetId() + 1;
        }
    }
    // Triggers keep their stored ids, so numbering must go on above them: after ids 2 and 5 the
    // next new trigger gets 6.
    m_Triggers.SetNextItemId(nextTriggerId);
    if (const TRV_ConfigObj* commands = object->GetConfigObj("Commands")) {
        for (uint32_t i = 0; i < commands->GetFieldCount(); ++i) {
            TRV_Field* field = nullptr;
            uint32_t id = 0;
            if (!commands->GetFieldByIndex(i, &field) || field->IsConfigObj() ||
                strcmp(field->GetName() ? field->GetName() : "", "CommandId") != 0)
                continue;
            // Goes through AddCommand, so an id stored twice is listed once. Text that is not a
            // number fails the whole read.
            if (!TRV_ParseFieldValue(field->GetValue(), &id) || !AddCommand(id)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_Job::Deserialize: Invalid command id of job %s - %s", m_JobName,
                           field->GetValue());
                return 0;
            }
        }
    }
    return 1;
}
