// One disk space monitor: a disk (mount point), network share or directory
// whose free space is read every Frequency seconds, the last reading, and
// the actions fired when the free space crosses a limit; optionally a
// periodic disk space analysis. Monitors live in the user configuration's
// TRV_SpaceMonList, which owns them; the monitor owns its actions. The
// space-monitor controller updates the run-time fields under the list's
// lock. Not copied by value (it holds a list): SetContent copies.
#pragma once

#include <cstdint>

#include "configobj/TRV_SettingRange.h"
#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "monitors/TRV_SpaceMonAction.h"

class TRV_ConfigObj;

// RepStatus of a monitor: the severity now reported.
constexpr uint32_t TRV_SPACEMON_REP_NORMAL = 1;
constexpr uint32_t TRV_SPACEMON_REP_WARNING = 4;
constexpr uint32_t TRV_SPACEMON_REP_ERROR = 5;

class TRV_SpaceMon : public TRV_Object {
public:
    TRV_SpaceMon();
    TRV_SpaceMon(const TRV_SpaceMon&) = delete;
    TRV_SpaceMon& operator=(const TRV_SpaceMon&) = delete;
    ~TRV_SpaceMon() override;

    uint32_t GetMonitorId() const { return m_MonitorId; }
    void SetMonitorId(uint32_t id) { m_MonitorId = id; }
    int32_t IsEnabled() const { return m_Enabled; }
    void SetEnabled(int32_t enabled) { m_Enabled = enabled ? 1 : 0; }
    const char* GetName() const { return m_Name; }
    int SetName(const char* name);
    // A path that does not fit is refused (see TRV_TextField.h).
    const char* GetPath() const { return m_Path; }
    int SetPath(const char* path);
    uint32_t GetFrequency() const { return m_Frequency; }
    void SetFrequency(uint32_t seconds) { m_Frequency = seconds; }
    int32_t GetAutoDisable() const { return m_AutoDisable; }
    void SetAutoDisable(int32_t flag) { m_AutoDisable = flag ? 1 : 0; }
    uint32_t GetMaxErrorCount() const { return m_MaxErrorCount; }
    void SetMaxErrorCount(uint32_t count) { m_MaxErrorCount = count; }
    // 1 when the last reading succeeded and the sizes are valid.
    uint32_t GetStatus() const { return m_Status; }
    void SetStatus(uint32_t status) { m_Status = status; }
    uint32_t GetRepStatus() const { return m_RepStatus; }
    void SetRepStatus(uint32_t status) { m_RepStatus = status; }
    const char* GetStatusString() const { return m_StatusString; }
    int SetStatusString(const char* text);
    uint64_t GetUpdateTime() const { return m_UpdateTime; }
    void SetUpdateTime(uint64_t time) { m_UpdateTime = time; }
    uint64_t GetTotalDiskSpace() const { return m_TotalDiskSpace; }
    void SetTotalDiskSpace(uint64_t bytes) { m_TotalDiskSpace = bytes; }
    uint64_t GetFreeDiskSpace() const { return m_FreeDiskSpace; }
    void SetFreeDiskSpace(uint64_t bytes) { m_FreeDiskSpace = bytes; }
    double GetFreeSpacePercent() const { return m_FreeSpacePercent; }
    void SetFreeSpacePercent(double percent) { m_FreeSpacePercent = percent; }
    uint32_t GetErrorCount() const { return m_ErrorCount; }
    void SetErrorCount(uint32_t count) { m_ErrorCount = count; }
    void AddError() { ++m_ErrorCount; }
    int32_t GetReadOnly() const { return m_ReadOnly; }
    void SetReadOnly(int32_t flag) { m_ReadOnly = flag ? 1 : 0; }
    int32_t GetAnalyzeDiskSpace() const { return m_AnalyzeDiskSpace; }
    void SetAnalyzeDiskSpace(int32_t flag) { m_AnalyzeDiskSpace = flag ? 1 : 0; }
    uint32_t GetAnalyzeFrequency() const { return m_AnalyzeFrequency; }
    void SetAnalyzeFrequency(uint32_t hours) { m_AnalyzeFrequency = hours; }
    uint32_t GetAnalyzeDeltaThreshold() const { return m_AnalyzeDeltaThreshold; }
    void SetAnalyzeDeltaThreshold(uint32_t megabytes) { m_AnalyzeDeltaThreshold = megabytes; }
    uint32_t GetAnalyzeCommandId() const { return m_AnalyzeCommandId; }
    void SetAnalyzeCommandId(uint32_t id) { m_AnalyzeCommandId = id; }
    const char* GetAnalyzeCommandName() const { return m_AnalyzeCommandName; }
    int SetAnalyzeCommandName(const char* name);
    const char* GetAnalyzeReportLabel() const { return m_AnalyzeReportLabel; }
    int SetAnalyzeReportLabel(const char* label);
    uint64_t GetLastAnalyzeTime() const { return m_LastAnalyzeTime; }
    void SetLastAnalyzeTime(uint64_t time) { m_LastAnalyzeTime = time; }

    TRV_List<TRV_SpaceMonAction*>* GetActionList() { return &m_ActionList; }
    const TRV_List<TRV_SpaceMonAction*>* GetActionList() const { return &m_ActionList; }
    uint32_t GetActionCount() const { return m_ActionList.Count(); }
    // The first action with that list id.
    int GetAction(uint32_t actionId, TRV_SpaceMonAction** action) const
    {
        return m_ActionList.GetItem(actionId, action);
    }

    // Takes the action into the list under the next action id (written to
    // its ActionId); 0 for null (the action stays the caller's).
    int AddAction(TRV_SpaceMonAction* action);
    // Deletes the action with that id; 0 when there is none.
    int DeleteAction(uint32_t actionId);
    int DeleteAllActions();

    // Makes this monitor a copy of the other (settings, run-time data and
    // actions); 0 and unchanged on failure.
    int SetContent(const TRV_SpaceMon* other);
    // Reports the monitor and its last reading at debug level.
    void Show() const;

    // Settings keys "MonitorId", "Enabled", "Name", "Path", "Frequency",
    // "AutoDisable", "MaxErrorCount", "ReadOnly", "AnalyzeDiskSpace",
    // "AnalyzeFrequency", "AnalyzeDeltaThreshold", "AnalyzeCommandId",
    // "AnalyzeCommandName", "AnalyzeReportLabel", "LastAnalyzeTime" and the
    // child "Actions" (one child per action, named by its id); with run-time
    // data also "Status", "RepStatus", "StatusString", "UpdateTime",
    // "TotalDiskSpace", "FreeDiskSpace", "FreeSpacePercent", "ErrorCount".
    // Deserialize leaves fields of missing keys and replaces the actions when
    // "Actions" is present.
    int Serialize(TRV_ConfigObj* object, int runTimeData) const;
    int Deserialize(const TRV_ConfigObj* object, int runTimeData);

    // The range of the values of a numeric setting (its key), as its row
    // gives it; the option pages bind their controls to it.
    static TRV_SettingRange RangeOf(const char* key);

private:
    // The stored keys and their defaults (TRV_SettingsTable.h), in the .cpp
    // file.
    struct Table;

    uint32_t m_MonitorId = 0;
    int32_t m_Enabled = 0;
    char m_Name[TRV_MAX_NAME] = {};
    char m_Path[TRV_MAX_PATH] = {};
    uint32_t m_Frequency = 0;
    int32_t m_AutoDisable = 0;
    uint32_t m_MaxErrorCount = 0;
    uint32_t m_Status = 0;
    uint32_t m_RepStatus = 0;
    char m_StatusString[TRV_MAX_NAME] = {};
    uint64_t m_UpdateTime = 0;
    uint64_t m_TotalDiskSpace = 0;
    uint64_t m_FreeDiskSpace = 0;
    double m_FreeSpacePercent = 0;
    uint32_t m_ErrorCount = 0;
    int32_t m_ReadOnly = 0;
    int32_t m_AnalyzeDiskSpace = 0;
    uint32_t m_AnalyzeFrequency = 0;
    uint32_t m_AnalyzeDeltaThreshold = 0;
    uint32_t m_AnalyzeCommandId = 0;
    char m_AnalyzeCommandName[TRV_MAX_NAME] = {};
    char m_AnalyzeReportLabel[TRV_MAX_NAME] = {};
    uint64_t m_LastAnalyzeTime = 0;
    TRV_List<TRV_SpaceMonAction*> m_ActionList;
};
