// Which servers and network shares the operations' inputs touched, task by
// task: the task manager calls Update when a classification, search,
// disk space or duplicates task stops, the user configuration stores the
// record under "InputStats" and the web interface shows its totals. The
// object owns the records of its three lists (node ids are the records'
// ids, server and share nodes are named by the server and share names).
// Not thread-safe: the owner guards it. Not copied by value.
//
// A network input is a "//host/share/..." or "smb://host/share/..." path
// or a path on a network mount (TRV_GetNetworkLocation); local inputs count
// as directories only.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "monitors/TRV_InputStatsServer.h"
#include "monitors/TRV_InputStatsShare.h"
#include "monitors/TRV_InputStatsTask.h"

class TRV_ConfigObj;

// Task records kept at most; the oldest goes first.
constexpr uint32_t TRV_INPUT_STATS_MAX_TASKS = 1000;

class TRV_InputStats : public TRV_Object {
public:
    TRV_InputStats();
    TRV_InputStats(const TRV_InputStats&) = delete;
    TRV_InputStats& operator=(const TRV_InputStats&) = delete;
    ~TRV_InputStats() override;

    TRV_List<TRV_InputStatsTask*>* GetTasks() { return &m_Tasks; }
    const TRV_List<TRV_InputStatsTask*>* GetTasks() const { return &m_Tasks; }
    TRV_List<TRV_InputStatsServer*>* GetServers() { return &m_Servers; }
    const TRV_List<TRV_InputStatsServer*>* GetServers() const { return &m_Servers; }
    TRV_List<TRV_InputStatsShare*>* GetShares() { return &m_Shares; }
    const TRV_List<TRV_InputStatsShare*>* GetShares() const { return &m_Shares; }
    uint32_t GetTotalServers() const { return m_Servers.Count(); }
    uint32_t GetTotalShares() const { return m_Shares.Count(); }

    uint32_t GetTotalTasks() const { return m_TotalTasks; }
    void SetTotalTasks(uint32_t count) { m_TotalTasks = count; }
    uint64_t GetTotalFiles() const { return m_TotalFiles; }
    void SetTotalFiles(uint64_t count) { m_TotalFiles = count; }
    uint64_t GetTotalSpace() const { return m_TotalSpace; }
    void SetTotalSpace(uint64_t bytes) { m_TotalSpace = bytes; }
    uint64_t GetFirstTaskTime() const { return m_FirstTaskTime; }
    void SetFirstTaskTime(uint64_t time) { m_FirstTaskTime = time; }
    uint64_t GetLastTaskTime() const { return m_LastTaskTime; }
    void SetLastTaskTime(uint64_t time) { m_LastTaskTime = time; }

    // Records one stopped task: inputs is the operation's input list (each
    // node named by an input path). Adds a task record (its signature is the
    // SHA-1 of the input paths in list order, each followed by "\n"), the
    // servers and shares seen for the first time, and the task to every
    // server and share it touched (once per task); adds to the totals; drops
    // the oldest task records beyond TRV_INPUT_STATS_MAX_TASKS. 0
    // for a null list or when memory runs out (what was added stays).
    int Update(const TRV_List<uint32_t>* inputs, uint64_t totalFiles, uint64_t totalSpace);
    int ClearAll();

    // Keys "TotalTasks", "TotalFiles", "TotalSpace", "FirstTaskTime",
    // "LastTaskTime"; children "Tasks", "Servers" and "Shares", each with one
    // child per record named by its id. Deserialize replaces everything; 0
    // (what was read kept) when a record cannot be read.
    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(const TRV_ConfigObj* object);

private:
    template <typename T>
    static void DeleteAll(TRV_List<T*>& list);

    TRV_List<TRV_InputStatsTask*> m_Tasks;
    TRV_List<TRV_InputStatsServer*> m_Servers;
    TRV_List<TRV_InputStatsShare*> m_Shares;
    uint32_t m_TotalTasks = 0;
    uint64_t m_TotalFiles = 0;
    uint64_t m_TotalSpace = 0;
    uint64_t m_FirstTaskTime = 0;
    uint64_t m_LastTaskTime = 0;
};
