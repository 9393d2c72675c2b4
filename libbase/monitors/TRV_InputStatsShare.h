// One network share that the operations' inputs touched, with its server,
// the number of tasks that used it and when. Owned by TRV_InputStats;
// copied field by field.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_ConfigObj;

class TRV_InputStatsShare : public TRV_Object {
public:
    TRV_InputStatsShare();
    TRV_InputStatsShare(const TRV_InputStatsShare&) = default;
    TRV_InputStatsShare& operator=(const TRV_InputStatsShare&) = default;
    ~TRV_InputStatsShare() override;

    uint32_t GetShareId() const { return m_ShareId; }
    void SetShareId(uint32_t id) { m_ShareId = id; }
    // The share ("//host/share", "host:/export"); cut to 259 bytes.
    const char* GetShareName() const { return m_ShareName; }
    int SetShareName(const char* name);
    uint32_t GetServerId() const { return m_ServerId; }
    void SetServerId(uint32_t id) { m_ServerId = id; }
    uint32_t GetTotalTasks() const { return m_TotalTasks; }
    void SetTotalTasks(uint32_t count) { m_TotalTasks = count; }
    void AddTask() { ++m_TotalTasks; }
    uint64_t GetFirstTaskTime() const { return m_FirstTaskTime; }
    void SetFirstTaskTime(uint64_t time) { m_FirstTaskTime = time; }
    uint64_t GetLastTaskTime() const { return m_LastTaskTime; }
    void SetLastTaskTime(uint64_t time) { m_LastTaskTime = time; }

    // Keys "ShareId", "ShareName", "ServerId", "TotalTasks",
    // "FirstTaskTime", "LastTaskTime"; Deserialize leaves fields of missing
    // keys.
    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(const TRV_ConfigObj* object);

private:
    uint32_t m_ShareId = 0;
    char m_ShareName[TRV_MAX_NAME] = {};
    uint32_t m_ServerId = 0;
    uint32_t m_TotalTasks = 0;
    uint64_t m_FirstTaskTime = 0;
    uint64_t m_LastTaskTime = 0;
};
