/*
 * Keeps the settings, run-time state and actions of a disk space monitor. One table describes the
 * plain fields, and the constructor, Serialize, Deserialize and RangeOf all work from it. The
 * actions are handled apart, in a list that owns them and whose item ids equal the action ids.
 * SetContent copies a monitor by serialising it and reading the result back, so a field missing
 * from the table is not copied either.
 */
#include "monitors/TRV_SpaceMon.h"

#include <cinttypes>
#include <cstdio>
#include <new>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_SettingsTable.h"
#include "configobj/TRV_TextField.h"
#include "core/TRV_Reporter.h"
#include "text/TRV_String.h"

// The stored keys in the stored order (the actions follow as the child
// "Actions"); the run-time rows are stored only with the run-time data.
struct TRV_SpaceMon::Table {
    using Row = TRV_SettingRow<TRV_SpaceMon, TRV_RecordSettingExtra>;
    using M = TRV_SpaceMon;
    // Each row ties a stored key to a member, its default and, where given, its range and flags. A
    // new setting needs a row here to be initialised, stored and copied. The key texts are the
    // stored format, so renaming one cuts off values saved under the old name. LastAnalyzeTime has
    // no run-time flag and is therefore stored with the settings. Being nested, the struct may
    // name private members of the monitor.
    inline static const Row kRows[] = {
        Row::Num("MonitorId", &M::m_MonitorId, 0),
        Row::Num("Enabled", &M::m_Enabled, 1, TRV_SETTING_SWITCH),
        Row::Str("Name", &M::m_Name, TRV_Settings::NoText),
        Row::Str(TRV_SettingKind::Path, "Path", &M::m_Path, TRV_Settings::NoText),
        Row::Num("Frequency", &M::m_Frequency, 60).Within(1, 60),
        Row::Num("AutoDisable", &M::m_AutoDisable, 0, TRV_SETTING_SWITCH),
        Row::Num("MaxErrorCount", &M::m_MaxErrorCount, 10).Within(1, 100),
        Row::Num("ReadOnly", &M::m_ReadOnly, 0, TRV_SETTING_SWITCH),
        Row::Num("AnalyzeDiskSpace", &M::m_AnalyzeDiskSpace, 0, TRV_SETTING_SWITCH),
        Row::Num("AnalyzeFrequency", &M::m_AnalyzeFrequency, 24).Within(1, 96),
        Row::Num("AnalyzeDeltaThreshold", &M::m_AnalyzeDeltaThreshold, 1024).Within(1, 10000),
        Row::Num("AnalyzeCommandId", &M::m_AnalyzeCommandId, TRV_NO_ID),
        Row::Str("AnalyzeCommandName", &M::m_AnalyzeCommandName, TRV_Settings::NoText),
        Row::Str("AnalyzeReportLabel", &M::m_AnalyzeReportLabel, TRV_Settings::NoText),
        Row::Num("LastAnalyzeTime", &M::m_LastAnalyzeTime, 0),
        Row::Num("Status", &M::m_Status, TRV_STATUS_IDLE, TRV_SETTING_RUN_TIME),
        Row::Num("RepStatus", &M::m_RepStatus, 0, TRV_SETTING_RUN_TIME),
        Row::Str("StatusString", &M::m_StatusString, TRV_Settings::NoText, TRV_SETTING_RUN_TIME),
        Row::Num("UpdateTime", &M::m_UpdateTime, 0, TRV_SETTING_RUN_TIME),
        Row::Num("TotalDiskSpace", &M::m_TotalDiskSpace, 0, TRV_SETTING_RUN_TIME),
        Row::Num("FreeDiskSpace", &M::m_FreeDiskSpace, 0, TRV_SETTING_RUN_TIME),
        Row::Num("FreeSpacePercent", &M::m_FreeSpacePercent, 0, TRV_SETTING_RUN_TIME),
        Row::Num("ErrorCount", &M::m_ErrorCount, 0, TRV_SETTING_RUN_TIME),
    };
};

// The starting values come from the table, such as 60 for Frequency and 10 for MaxErrorCount.
TRV_SpaceMon::TRV_SpaceMon()
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
    SetObjectValid(1);
}

TRV_SpaceMon::~TRV_SpaceMon()
{
    DeleteAllActions();
}

// The text setters pass sizeof of the member as the capacity, which is right only while the member
// is an array; for a pointer it would be the pointer's size. The last argument names the calling
// method.
int TRV_SpaceMon::SetName(const char* name)
{
    return TRV_SetTextField(m_Name, sizeof(m_Name), name, "TRV_SpaceMon::SetName");
}

int TRV_SpaceMon::SetPath(const char* path)
{
    return TRV_SetPathField(m_Path, sizeof(m_Path), path, "TRV_SpaceMon::SetPath");
}

int TRV_SpaceMon::SetStatusString(const char* text)
{
    return TRV_SetTextField(m_StatusString, sizeof(m_StatusString), text, "TRV_SpaceMon::SetStatusString");
}

int TRV_SpaceMon::SetAnalyzeCommandName(const char* name)
{
    return TRV_SetTextField(m_AnalyzeCommandName, sizeof(m_AnalyzeCommandName), name,
                            "TRV_SpaceMon::SetAnalyzeCommandName");
}

int TRV_SpaceMon::SetAnalyzeReportLabel(const char* label)
{
    return TRV_SetTextField(m_AnalyzeReportLabel, sizeof(m_AnalyzeReportLabel), label,
                            "TRV_SpaceMon::SetAnalyzeReportLabel");
}

// The list picks the id and the action then takes it over, replacing any id it had. DeleteAction
// and the stored child names rely on the two being equal. On 0 the action is not taken and remains
// the caller's to delete.
int TRV_SpaceMon::AddAction(TRV_SpaceMonAction* action)
{
    if (!action)
        return 0;
    uint32_t id = 0;
    if (!m_ActionList.AddItemToTail(action, &id))
        return 0;
    action->SetActionId(id);
    return 1;
}

// The list only gives up its item and hands back the pointer; the action itself is deleted here.
int TRV_SpaceMon::DeleteAction(uint32_t actionId)
{
    TRV_SpaceMonAction* action = nullptr;
    if (!m_ActionList.DeleteItem(actionId, &action))
        return 0;
    delete action;
    return 1;
}

int TRV_SpaceMon::DeleteAllActions()
{
    TRV_SpaceMonAction* action = nullptr;
    // The pointer is fetched before its node is removed, as it could not be reached afterwards.
    while (m_ActionList.GetHeadItem(&action)) {
        m_ActionList.DeleteHeadItem();
        delete action;
    }
    return m_ActionList.Clear();
}

// Run-time data is included, so status, sizes and error count are copied too. The content is first
// read into a scratch monitor as a trial; if that fails, this monitor has not been touched.
int TRV_SpaceMon::SetContent(const TRV_SpaceMon* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy("SpaceMon", nullptr);
    if (!other->Serialize(&copy, 1))
        return 0;
    TRV_SpaceMon fresh;
    if (!fresh.Deserialize(&copy, 1))
        return 0;
    // Both steps succeeded: only now replace this monitor's content.
    return Deserialize(&copy, 1);
}

void TRV_SpaceMon::Show() const
{
    char total[64] = "--";
    char free[64] = "--";
    // Until a check has completed the sizes are not meaningful, so "--" is shown instead of a
    // zero.
    if (m_Status == TRV_STATUS_COMPLETED) {
        TRV_FormatSize(m_TotalDiskSpace, total, sizeof(total));
        TRV_FormatSize(m_FreeDiskSpace, free, sizeof(free));
    }
    TRV_REPORT(TRV_LEVEL_DEBUG,
               "TRV_SpaceMon::Show: %" PRIu32 " %s (%s) - enabled %d, every %" PRIu32
               " s, status %" PRIu32 ", severity %" PRIu32 ", total %s, free %s, %" PRIu32 " action(s), %" PRIu32
               " error(s)",
               m_MonitorId, m_Name, m_Path, m_Enabled, m_Frequency, m_Status, m_RepStatus, total, free,
               m_ActionList.Count(), m_ErrorCount);
}

// Run-time rows are written only when asked for, and the same choice is passed on to each action.
// On 0 the object may be partly filled.
int TRV_SpaceMon::Serialize(TRV_ConfigObj* object, int runTimeData) const
{
    if (!object)
        return 0;
    int ok = TRV_Settings::WriteIf(*this, Table::kRows, object, 0, TRV_Settings::RunTimeRows(runTimeData));
    // The child is created even when there are no actions. Deserialize needs that to tell an empty
    // list, which removes the present actions, from an absent one, which keeps them.
    TRV_ConfigObj* actions = ok ? object->AddConfigObj("Actions") : nullptr;
    if (!actions)
        return 0;
    for (auto* node = m_ActionList.GetHead(); node; node = node->m_Next) {
        // Sixteen bytes hold the longest id, 4294967295, with its terminator.
        char name[16];
        snprintf(name, sizeof(name), "%" PRIu32, node->m_Item->GetActionId());
        TRV_ConfigObj* child = actions->AddConfigObj(name);
        if (!child || !node->m_Item->Serialize(child, runTimeData))
            return 0;
    }
    return 1;
}

// Works in two stages: all actions are read into a local list, which can fail, and only then are
// the fields read and the action list replaced.
int TRV_SpaceMon::Deserialize(const TRV_ConfigObj* object, int runTimeData)
{
    if (!object)
        return 0;
    // Actions are read first into a separate list, so that a failure leaves
    // the monitor's own actions as they were.
    TRV_List<TRV_SpaceMonAction*> actions;
    // The local list does not delete the actions it points to, so the failure path has to free
    // them through this helper.
    auto dropActions = [&actions]() {
        TRV_SpaceMonAction* action = nullptr;
        while (actions.GetHeadItem(&action)) {
            actions.DeleteHeadItem();
            delete action;
        }
    };
    const TRV_ConfigObj* stored = object->GetConfigObj("Actions");
    uint32_t nextId = 0;
    if (stored) {
        for (uint32_t i = 0; i < stored->GetFieldCount(); ++i) {
            TRV_Field* field = nullptr;
            if (!stored->GetFieldByIndex(i, &field) || !field->IsConfigObj())
                continue;
            auto* action = new (std::nothrow) TRV_SpaceMonAction();
            if (!action || !action->Deserialize(static_cast<TRV_ConfigObj*>(field), runTimeData) ||
                !actions.AddItemToTail(action, action->GetActionId())) {
                // This action is not in the local list yet, so dropActions would miss it. Deleting
                // null, after a failed allocation, does nothing.
                delete action;
                dropActions();
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMon::Deserialize: Cannot read action of monitor - %s",
                           m_Name);
                return 0;
            }
            // Ends one above the highest id, whatever the stored order: ids 1, 4 and 2 take nextId
            // from 0 to 2, then to 5, where it stays.
            if (action->GetActionId() >= nextId)
                nextId = action->GetActionId() + 1;
        }
    }

    TRV_Settings::ReadRecord(this, Table::kRows, object, {"TRV_SpaceMon::Deserialize"}, TRV_Settings::RunTimeRows(runTimeData));
    // An object without "Actions" changes the fields only and leaves the present actions in place.
    if (stored) {
        DeleteAllActions();
        TRV_SpaceMonAction* action = nullptr;
        // Moves the actions over under their stored ids. Pointer and id are both read before the
        // head node is removed, because the node holds them.
        while (actions.GetHeadItem(&action)) {
            auto* node = actions.GetHead();
            uint32_t id = node->m_Id;
            actions.DeleteHeadItem();
            if (!m_ActionList.AddItemToTail(action, id))
                delete action;
        }
        // Makes later calls of AddAction number from above the loaded ids, so a new action does
        // not get the id of an existing one.
        m_ActionList.SetNextItemId(nextId);
    }
    return 1;
}

// Answers from the same table, so the limits given to callers are the ones declared with the
// setting, such as 1 to 60 for "Frequency".
TRV_SettingRange TRV_SpaceMon::RangeOf(const char* key)
{
    return TRV_Settings::RangeOf(Table::kRows, key);
}
