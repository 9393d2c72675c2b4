#include "monitors/TRV_SpaceMon.h"

#include <cinttypes>
#include <cstdio>
#include <new>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_TextField.h"
#include "core/TRV_Reporter.h"
#include "text/TRV_String.h"

TRV_SpaceMon::TRV_SpaceMon()
{
    SetObjectValid(1);
}

TRV_SpaceMon::~TRV_SpaceMon()
{
    DeleteAllActions();
}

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
    while (m_ActionList.GetHeadItem(&action)) {
        m_ActionList.DeleteHeadItem();
        delete action;
    }
    return m_ActionList.Clear();
}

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

int TRV_SpaceMon::Serialize(TRV_ConfigObj* object, int runTimeData) const
{
    if (!object)
        return 0;
    int ok = object->AddField("MonitorId", m_MonitorId, 0) && object->AddField("Enabled", m_Enabled, 0) &&
             object->AddField("Name", m_Name, 0) && object->AddField("Path", m_Path, 0) &&
             object->AddField("Frequency", m_Frequency, 0) && object->AddField("AutoDisable", m_AutoDisable, 0) &&
             object->AddField("MaxErrorCount", m_MaxErrorCount, 0) && object->AddField("ReadOnly", m_ReadOnly, 0) &&
             object->AddField("AnalyzeDiskSpace", m_AnalyzeDiskSpace, 0) &&
             object->AddField("AnalyzeFrequency", m_AnalyzeFrequency, 0) &&
             object->AddField("AnalyzeDeltaThreshold", m_AnalyzeDeltaThreshold, 0) &&
             object->AddField("AnalyzeCommandId", m_AnalyzeCommandId, 0) &&
             object->AddField("AnalyzeCommandName", m_AnalyzeCommandName, 0) &&
             object->AddField("AnalyzeReportLabel", m_AnalyzeReportLabel, 0) &&
             object->AddField("LastAnalyzeTime", m_LastAnalyzeTime, 0);
    if (ok && runTimeData) {
        ok = object->AddField("Status", m_Status, 0) && object->AddField("RepStatus", m_RepStatus, 0) &&
             object->AddField("StatusString", m_StatusString, 0) &&
             object->AddField("UpdateTime", m_UpdateTime, 0) &&
             object->AddField("TotalDiskSpace", m_TotalDiskSpace, 0) &&
             object->AddField("FreeDiskSpace", m_FreeDiskSpace, 0) &&
             object->AddField("FreeSpacePercent", m_FreeSpacePercent, 0) &&
             object->AddField("ErrorCount", m_ErrorCount, 0);
    }
    TRV_ConfigObj* actions = ok ? object->AddConfigObj("Actions") : nullptr;
    if (!actions)
        return 0;
    for (auto* node = m_ActionList.GetHead(); node; node = node->m_Next) {
        char name[16];
        snprintf(name, sizeof(name), "%" PRIu32, node->m_Item->GetActionId());
        TRV_ConfigObj* child = actions->AddConfigObj(name);
        if (!child || !node->m_Item->Serialize(child, runTimeData))
            return 0;
    }
    return 1;
}

int TRV_SpaceMon::Deserialize(const TRV_ConfigObj* object, int runTimeData)
{
    if (!object)
        return 0;
    // Actions are read first into a separate list, so that a failure leaves
    // the monitor's own actions as they were.
    TRV_List<TRV_SpaceMonAction*> actions;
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
                delete action;
                dropActions();
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SpaceMon::Deserialize: Cannot read action of monitor - %s",
                           m_Name);
                return 0;
            }
            if (action->GetActionId() >= nextId)
                nextId = action->GetActionId() + 1;
        }
    }

    object->GetField("MonitorId", &m_MonitorId);
    int32_t flag = 0;
    if (object->GetField("Enabled", &flag))
        SetEnabled(flag);
    std::string text;
    if (object->GetField("Name", &text))
        SetName(text.c_str());
    if (object->GetField("Path", &text))
        SetPath(text.c_str());
    object->GetField("Frequency", &m_Frequency);
    if (object->GetField("AutoDisable", &flag))
        SetAutoDisable(flag);
    object->GetField("MaxErrorCount", &m_MaxErrorCount);
    if (object->GetField("ReadOnly", &flag))
        SetReadOnly(flag);
    if (object->GetField("AnalyzeDiskSpace", &flag))
        SetAnalyzeDiskSpace(flag);
    object->GetField("AnalyzeFrequency", &m_AnalyzeFrequency);
    object->GetField("AnalyzeDeltaThreshold", &m_AnalyzeDeltaThreshold);
    object->GetField("AnalyzeCommandId", &m_AnalyzeCommandId);
    if (object->GetField("AnalyzeCommandName", &text))
        SetAnalyzeCommandName(text.c_str());
    if (object->GetField("AnalyzeReportLabel", &text))
        SetAnalyzeReportLabel(text.c_str());
    object->GetField("LastAnalyzeTime", &m_LastAnalyzeTime);
    if (runTimeData) {
        object->GetField("Status", &m_Status);
        object->GetField("RepStatus", &m_RepStatus);
        if (object->GetField("StatusString", &text))
            SetStatusString(text.c_str());
        object->GetField("UpdateTime", &m_UpdateTime);
        object->GetField("TotalDiskSpace", &m_TotalDiskSpace);
        object->GetField("FreeDiskSpace", &m_FreeDiskSpace);
        object->GetField("FreeSpacePercent", &m_FreeSpacePercent);
        object->GetField("ErrorCount", &m_ErrorCount);
    }
    if (stored) {
        DeleteAllActions();
        TRV_SpaceMonAction* action = nullptr;
        while (actions.GetHeadItem(&action)) {
            auto* node = actions.GetHead();
            uint32_t id = node->m_Id;
            actions.DeleteHeadItem();
            if (!m_ActionList.AddItemToTail(action, id))
                delete action;
        }
        m_ActionList.SetNextItemId(nextId);
    }
    return 1;
}
