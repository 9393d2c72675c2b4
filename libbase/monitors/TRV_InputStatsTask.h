// What one finished task's inputs touched: how many servers, shares and
// directories, which of them were new, and the files and space processed.
// Owned by TRV_InputStats; copied field by field.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_ConfigObj;

// Capacity of InputSignature (the 40-digit SHA-1 of the input paths fits).

class TRV_InputStatsTask : public TRV_Object {
public:
    TRV_InputStatsTask();
    TRV_InputStatsTask(const TRV_InputStatsTask&) = default;
    TRV_InputStatsTask& operator=(const TRV_InputStatsTask&) = default;
    ~TRV_InputStatsTask() override;

    uint32_t GetTaskId() const { return m_TaskId; }
    void SetTaskId(uint32_t id) { m_TaskId = id; }
    uint64_t GetAbsTime() const { return m_AbsTime; }
    void SetAbsTime(uint64_t time) { m_AbsTime = time; }
    uint32_t GetInputServers() const { return m_InputServers; }
    void SetInputServers(uint32_t count) { m_InputServers = count; }
    uint32_t GetInputShares() const { return m_InputShares; }
    void SetInputShares(uint32_t count) { m_InputShares = count; }
    uint32_t GetInputDirs() const { return m_InputDirs; }
    void SetInputDirs(uint32_t count) { m_InputDirs = count; }
    const char* GetInputSignature() const { return m_InputSignature; }
    int SetInputSignature(const char* signature);
    uint32_t GetNewServers() const { return m_NewServers; }
    void SetNewServers(uint32_t count) { m_NewServers = count; }
    void AddNewServer() { ++m_NewServers; }
    uint32_t GetNewShares() const { return m_NewShares; }
    void SetNewShares(uint32_t count) { m_NewShares = count; }
    void AddNewShare() { ++m_NewShares; }
    uint64_t GetTotalFiles() const { return m_TotalFiles; }
    void SetTotalFiles(uint64_t count) { m_TotalFiles = count; }
    uint64_t GetTotalSpace() const { return m_TotalSpace; }
    void SetTotalSpace(uint64_t bytes) { m_TotalSpace = bytes; }

    // Keys "TaskId", "AbsTime", "InputServers", "InputShares", "InputDirs",
    // "InputSignature", "NewServers", "NewShares", "TotalFiles",
    // "TotalSpace"; Deserialize leaves fields of missing keys.
    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(const TRV_ConfigObj* object);

private:
    uint32_t m_TaskId = 0;
    uint64_t m_AbsTime = 0;
    uint32_t m_InputServers = 0;
    uint32_t m_InputShares = 0;
    uint32_t m_InputDirs = 0;
    char m_InputSignature[TRV_INPUT_SIGNATURE_SIZE] = {};
    uint32_t m_NewServers = 0;
    uint32_t m_NewShares = 0;
    uint64_t m_TotalFiles = 0;
    uint64_t m_TotalSpace = 0;
};
