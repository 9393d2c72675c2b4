// TRV_TikaServer: one text-extraction server process of the service host.
// Its thread starts the Java process (an argument vector, no shell), turns
// the process's console output into log messages, keeps the process's
// figures (memory, I/O, up-time) and restarts it when it ends by itself,
// after a pause that doubles from 1 s up to 60 s, up to the restart limit.
// StopAll ends the process. A server built without host settings is an
// offline copy for display (a reply of the control protocol).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "host/TRV_TikaLog.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ConfigObj;

// Server states.
constexpr uint32_t TRV_TIKA_SERVER_ERROR = 0;
constexpr uint32_t TRV_TIKA_SERVER_INACTIVE = 1;
constexpr uint32_t TRV_TIKA_SERVER_IDLE = 10;
constexpr uint32_t TRV_TIKA_SERVER_ACTIVE = 11;
constexpr uint32_t TRV_TIKA_SERVER_PENDING = 14;
constexpr uint16_t TRV_TIKA_DEFAULT_SERVER_PORT = 9998;
constexpr uint32_t TRV_TIKA_MAX_RESTARTS = 1000;
constexpr uint32_t TRV_TIKA_LOG_MESSAGES = 500;
// The address a server listens on unless the host sets another.
constexpr const char* TRV_TIKA_DEFAULT_BIND = "127.0.0.1";

class TRV_TikaServer : public TRV_ThreadObj {
public:
    // online: a server that runs processes (the host's); else an offline copy.
    explicit TRV_TikaServer(int online = 0);
    TRV_TikaServer(const TRV_TikaServer&) = delete;
    TRV_TikaServer& operator=(const TRV_TikaServer&) = delete;
    ~TRV_TikaServer() override;

    int CheckConfig(const char* fileName, uint16_t port, uint32_t heapSize, const char* javaOptions) const;
    int SetConfig(const char* fileName, uint16_t port, uint32_t heapSize, const char* javaOptions, uint32_t* error);
    int StartProcess(uint32_t* error);
    int StopAll();
    int SetContent(const TRV_TikaServer* other);
    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(const TRV_ConfigObj* object);
    const char* GetStatusString() const;
    const char* GetStatusIcon() const;
    int IsActive() const { return m_ProcessStatus.load() == TRV_TIKA_SERVER_ACTIVE ? 1 : 0; }
    int IsOffline() const { return m_Offline; }
    TRV_TikaLog* GetLog() { return &m_Log; }
    // The argument vector of the next process run.
    std::vector<std::string> BuildLaunchArgs() const;

    uint32_t GetServerId() const { return m_ServerId; }
    void SetServerId(uint32_t id) { m_ServerId = id; }
    uint32_t GetSessionId() const { return m_SessionId; }
    const std::string& GetFileName() const { return m_FileName; }
    uint16_t GetPortNumber() const { return m_PortNumber; }
    uint32_t GetHeapSize() const { return m_HeapSize; }
    const std::string& GetJavaOptions() const { return m_JavaOptions; }
    const std::string& GetBindAddress() const { return m_BindAddress; }
    void SetBindAddress(const char* address) { m_BindAddress = address && *address ? address : TRV_TIKA_DEFAULT_BIND; }
    uint32_t GetTikaErrors() const { return m_TikaErrors.load(); }
    uint32_t GetMaxRestarts() const { return m_MaxRestarts; }
    void SetMaxRestarts(uint32_t count) { m_MaxRestarts = count; }
    // The first pause before a restart (ms); it doubles up to 60 s.
    void SetRestartPause(uint32_t milliseconds) { m_FirstPause = milliseconds; }
    uint32_t GetProcessStatus() const { return m_ProcessStatus.load(); }
    uint32_t GetStatusCode() const { return m_StatusCode; }
    uint64_t GetStartTime() const { return m_StartTime.load(); }
    uint64_t GetUpTime() const { return m_UpTime.load(); }
    uint64_t GetMemoryUsage() const { return m_MemoryUsage.load(); }
    uint64_t GetReadIOPS() const { return m_ReadIOPS.load(); }
    uint64_t GetWriteIOPS() const { return m_WriteIOPS.load(); }
    uint64_t GetReadData() const { return m_ReadData.load(); }
    uint64_t GetWriteData() const { return m_WriteData.load(); }
    // The running process's id, 0 between runs.
    int32_t GetProcessId() const { return m_Pid.load(); }

    uint32_t ThreadFunc() override;
    // Reads the process's figures from /proc (called every poll of a run).
    void UpdateStats();
    // One line of the process's output into the log, at the level its first
    // word names.
    int AddLogMessage(const char* line, uint32_t length, uint32_t* error);

protected:
    // One process run; its end code: 100120 stopped, 100189 not started,
    // 100190 ended by itself, 100137 no log.
    uint32_t DoProcess();
    int OpenTikaLogSession(const std::string& launchLine, uint32_t* error);

private:
    int m_Offline;
    TRV_TikaLog m_Log{TRV_TIKA_LOG_MESSAGES, 0};
    uint32_t m_ServerId = 0;
    uint32_t m_SessionId = 0;
    std::string m_FileName;
    uint16_t m_PortNumber = TRV_TIKA_DEFAULT_SERVER_PORT;
    uint32_t m_HeapSize = 1024;
    std::string m_JavaOptions;
    std::string m_BindAddress = TRV_TIKA_DEFAULT_BIND;
    std::atomic<uint32_t> m_TikaErrors{0};
    uint32_t m_MaxRestarts = TRV_TIKA_MAX_RESTARTS;
    uint32_t m_FirstPause = 1000;
    std::atomic<uint32_t> m_ProcessStatus{TRV_TIKA_SERVER_IDLE};
    uint32_t m_StatusCode = 0;
    std::atomic<uint64_t> m_StartTime{0};
    std::atomic<uint64_t> m_UpTime{0};
    std::atomic<uint64_t> m_ReadIOPS{0};
    std::atomic<uint64_t> m_WriteIOPS{0};
    std::atomic<uint64_t> m_ReadData{0};
    std::atomic<uint64_t> m_WriteData{0};
    std::atomic<uint64_t> m_MemoryUsage{0};
    std::atomic<int32_t> m_Pid{0};
    std::string m_PendingLine;
};
