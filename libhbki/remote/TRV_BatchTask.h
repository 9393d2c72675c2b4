// TRV_BatchTask: one run of one saved analysis command over one host (or one
// share) of a batch command: the private copy of the command that scans the
// shares, the server task that runs it, and its final status and report.
// Owned by its batch command's task list; the task manager's pending and
// active lists only refer to it. Changed on the task manager thread, read by
// agents under the batch command list's lock.
#pragma once

#include <cstdint>
#include <string>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"

class TRV_ConfigObj;

class TRV_BatchTask : public TRV_Object {
public:
    TRV_BatchTask();
    TRV_BatchTask(const TRV_BatchTask& other);
    TRV_BatchTask& operator=(const TRV_BatchTask& other);
    ~TRV_BatchTask() override;

    uint32_t GetBatchTaskId() const { return m_BatchTaskId; }
    void SetBatchTaskId(uint32_t id) { m_BatchTaskId = id; }
    uint32_t GetProcessTaskId() const { return m_ProcessTaskId; }
    void SetProcessTaskId(uint32_t id) { m_ProcessTaskId = id; }
    uint32_t GetProcessStatus() const { return m_ProcessStatus; }
    void SetProcessStatus(uint32_t status) { m_ProcessStatus = status; }
    uint32_t GetBatchCommandId() const { return m_BatchCommandId; }
    void SetBatchCommandId(uint32_t id) { m_BatchCommandId = id; }
    uint32_t GetProcessCommandId() const { return m_ProcessCommandId; }
    void SetProcessCommandId(uint32_t id) { m_ProcessCommandId = id; }
    uint32_t GetReportId() const { return m_ReportId; }
    void SetReportId(uint32_t id) { m_ReportId = id; }
    uint32_t GetCommandGroupId() const { return m_CommandGroupId; }
    void SetCommandGroupId(uint32_t id) { m_CommandGroupId = id; }
    uint32_t GetParentCommandId() const { return m_ParentCommandId; }
    void SetParentCommandId(uint32_t id) { m_ParentCommandId = id; }
    const char* GetParentCommandName() const { return m_ParentCommandName.c_str(); }
    void SetParentCommandName(const char* name) { m_ParentCommandName = name ? name : ""; }
    uint32_t GetHostId() const { return m_HostId; }
    void SetHostId(uint32_t id) { m_HostId = id; }
    const char* GetHostName() const { return m_HostName.c_str(); }
    void SetHostName(const char* name) { m_HostName = name ? name : ""; }
    TRV_List<uint32_t>* GetShareList() { return &m_ShareList; }
    const TRV_List<uint32_t>* GetShareList() const { return &m_ShareList; }
    uint32_t GetShareCount() const { return m_ShareCount; }

    // Appends the path with the next share number; 1 without change when it
    // is listed. The out number (may be null) is the path's number.
    int AddShare(const char* path, uint32_t* number);
    // Final: 0, 1, 17, 22 or 24.
    int IsCompleted() const;
    int ClearAll();

    // The keys in their order; the "ShareList" object only with withShares.
    int Serialize(TRV_ConfigObj* object, int withShares) const;
    int Deserialize(const TRV_ConfigObj* object);

private:
    uint32_t m_BatchTaskId = 0xFFFFFFFFu;
    uint32_t m_ProcessTaskId = 0xFFFFFFFFu;
    uint32_t m_ProcessStatus = 10;
    uint32_t m_BatchCommandId = 0xFFFFFFFFu;
    uint32_t m_ProcessCommandId = 0xFFFFFFFFu;
    uint32_t m_ReportId = 0xFFFFFFFFu;
    uint32_t m_CommandGroupId = 0xFFFFFFFFu;
    uint32_t m_ParentCommandId = 0xFFFFFFFFu;
    std::string m_ParentCommandName;
    uint32_t m_HostId = 0xFFFFFFFFu;
    std::string m_HostName;
    TRV_List<uint32_t> m_ShareList;
    uint32_t m_NextShareNumber = 0;
    uint32_t m_ShareCount = 0;
};
