// One request of the HTTP client (TRV_HttpClient): what was asked and, once
// its ready event is set, how it ended - the status (11 running, 1 done, 0
// failed, 17 stopped), the HTTP status code, the body (kept in memory, or
// written into a file) and the error number of a failure. The client owns
// the request and writes it from its thread; a poller reads the progress
// at any time and everything else after the ready event is set.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "core/TRV_Object.h"
#include "threads/TRV_Event.h"

class TRV_HttpClientRequest : public TRV_Object {
public:
    TRV_HttpClientRequest();
    ~TRV_HttpClientRequest() override;
    TRV_HttpClientRequest(const TRV_HttpClientRequest&) = delete;
    TRV_HttpClientRequest& operator=(const TRV_HttpClientRequest&) = delete;

    // Set when the request has ended (manual reset).
    TRV_Event* GetReadyEvent() { return &m_ReadyEvent; }
    uint32_t GetStatus() const { return m_Status.load(); }
    void SetStatus(uint32_t status) { m_Status.store(status); }
    // The server's reply status (200 ...); 0 when no reply came.
    uint32_t GetHttpStatus() const { return m_HttpStatus; }
    void SetHttpStatus(uint32_t status) { m_HttpStatus = status; }
    // 0 to 100: bytes received of the length the server announced.
    uint32_t GetProgress() const { return m_Progress.load(); }
    void SetProgress(uint32_t percent) { m_Progress.store(percent); }
    uint64_t GetBytesReceived() const { return m_BytesReceived.load(); }
    void SetBytesReceived(uint64_t bytes) { m_BytesReceived.store(bytes); }
    uint32_t GetError() const { return m_Error; }
    void SetError(uint32_t error) { m_Error = error; }

    // The URL asked for (as sent: it holds no account data).
    const std::string& GetUrl() const { return m_Url; }
    void SetUrl(const std::string& url) { m_Url = url; }
    // The file that receives the body; empty: the body stays in memory.
    const std::string& GetLocalFile() const { return m_LocalFile; }
    void SetLocalFile(const std::string& path) { m_LocalFile = path; }
    const std::string& GetBody() const { return m_Body; }
    std::string* GetBodyBuffer() { return &m_Body; }

private:
    TRV_Event m_ReadyEvent;
    std::atomic<uint32_t> m_Status{11};
    std::atomic<uint32_t> m_Progress{0};
    std::atomic<uint64_t> m_BytesReceived{0};
    uint32_t m_HttpStatus = 0;
    uint32_t m_Error = 0;
    std::string m_Url;
    std::string m_LocalFile;
    std::string m_Body;
};
