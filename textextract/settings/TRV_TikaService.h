// TRV_TikaService: one configured text-extraction service: a host running
// the service host program with one or more extraction servers on
// consecutive data ports, the pool it serves and, optionally, its own list
// of file extensions. The status fields are filled by the client manager
// and travel only when a serialization asks for them.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"

class TRV_ConfigObj;

constexpr uint32_t TRV_TIKA_SERVICE_TEXT = 260;
constexpr uint32_t TRV_TIKA_SERVICE_EXTENSIONS = 520;
constexpr uint16_t TRV_TIKA_DEFAULT_CONTROL_PORT = 9500;
constexpr uint16_t TRV_TIKA_DEFAULT_DATA_PORT = 9980;
constexpr uint32_t TRV_TIKA_DEFAULT_HEAP = 1024;
constexpr const char* TRV_TIKA_DEFAULT_JAR = "harbrook-textserver.jar";
constexpr const char* TRV_TIKA_DEFAULT_HOST = "localhost";
// Service states.
constexpr uint32_t TRV_TIKA_SERVICE_ERROR = 0;
constexpr uint32_t TRV_TIKA_SERVICE_DISCONNECTED = 10;
constexpr uint32_t TRV_TIKA_SERVICE_CONNECTED = 11;

class TRV_TikaService : public TRV_Object {
public:
    TRV_TikaService();
    TRV_TikaService(const TRV_TikaService& other) = default;
    TRV_TikaService& operator=(const TRV_TikaService& other) = default;
    ~TRV_TikaService() override = default;

    // The record's fields ("ServiceId" ... "FileExtensions"), with the
    // status fields when asked. 0 for a null object.
    int Serialize(TRV_ConfigObj* object, int withStatus) const;
    // Reads the fields present (texts cut to their fields), the status
    // fields when asked. 0 for a null object.
    int Deserialize(const TRV_ConfigObj* object, int withStatus);
    // Copies another service through its serialized form.
    int SetContent(const TRV_TikaService* other, int withStatus);
    // 1 when the service keeps its own extension list and the extension
    // (no dot, any letter case) is in it.
    int MatchExtension(const char* extension) const;
    // "Disabled", "Error", "Disconnected", "Connected" or "Enabled".
    const char* GetStatusString() const;
    // The resource of the 16-pixel status icon.
    const char* GetStatusIcon() const;

    uint32_t GetServiceId() const { return m_ServiceId; }
    void SetServiceId(uint32_t id) { m_ServiceId = id; }
    int GetEnabled() const { return m_Enabled; }
    void SetEnabled(int enabled) { m_Enabled = enabled; }
    int GetConnected() const { return m_Connected; }
    void SetConnected(int connected) { m_Connected = connected; }
    const char* GetHostName() const { return m_HostName; }
    void SetHostName(const char* name);
    const char* GetFileName() const { return m_FileName; }
    void SetFileName(const char* name);
    uint16_t GetControlPort() const { return m_ControlPort; }
    void SetControlPort(uint16_t port) { m_ControlPort = port; }
    uint16_t GetDataPort() const { return m_DataPort; }
    void SetDataPort(uint16_t port) { m_DataPort = port; }
    uint32_t GetNumOfServers() const { return m_NumOfServers; }
    void SetNumOfServers(uint32_t count) { m_NumOfServers = count; }
    uint32_t GetErrorServers() const { return m_ErrorServers; }
    void SetErrorServers(uint32_t count) { m_ErrorServers = count; }
    uint32_t GetActiveServers() const { return m_ActiveServers; }
    void SetActiveServers(uint32_t count) { m_ActiveServers = count; }
    uint32_t GetProcessStatus() const { return m_ProcessStatus; }
    void SetProcessStatus(uint32_t status) { m_ProcessStatus = status; }
    uint64_t GetMemoryUsage() const { return m_MemoryUsage; }
    void SetMemoryUsage(uint64_t bytes) { m_MemoryUsage = bytes; }
    uint64_t GetUpTime() const { return m_UpTime; }
    void SetUpTime(uint64_t time) { m_UpTime = time; }
    uint32_t GetHeapSize() const { return m_HeapSize; }
    void SetHeapSize(uint32_t megabytes) { m_HeapSize = megabytes; }
    const char* GetPoolName() const { return m_PoolName; }
    void SetPoolName(const char* name);
    int GetProcessCustomExtensions() const { return m_ProcessCustomExtensions; }
    void SetProcessCustomExtensions(int custom) { m_ProcessCustomExtensions = custom; }
    const char* GetFileExtensions() const { return m_FileExtensions; }
    void SetFileExtensions(const char* extensions);

private:
    uint32_t m_ServiceId = 0;
    int32_t m_Enabled = 1;
    int32_t m_Connected = 0;
    char m_HostName[TRV_TIKA_SERVICE_TEXT] = {};
    char m_FileName[TRV_TIKA_SERVICE_TEXT] = {};
    uint16_t m_ControlPort = TRV_TIKA_DEFAULT_CONTROL_PORT;
    uint16_t m_DataPort = TRV_TIKA_DEFAULT_DATA_PORT;
    uint32_t m_NumOfServers = 1;
    uint32_t m_ErrorServers = 0;
    uint32_t m_ActiveServers = 0;
    uint32_t m_ProcessStatus = TRV_TIKA_SERVICE_DISCONNECTED;
    uint64_t m_MemoryUsage = 0;
    uint64_t m_UpTime = 0;
    uint32_t m_HeapSize = TRV_TIKA_DEFAULT_HEAP;
    char m_PoolName[TRV_TIKA_SERVICE_TEXT] = {};
    int32_t m_ProcessCustomExtensions = 0;
    char m_FileExtensions[TRV_TIKA_SERVICE_EXTENSIONS] = {};
};
