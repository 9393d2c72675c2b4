// TRV_HttpClient: the HTTP client of the platform layer (over libcurl),
// for the product's update check and package download. It speaks HTTPS only:
// the server's certificate and name are always verified, against the
// system's CA store or a CA file set here. One request at a time runs on the
// client's own thread; the caller starts it, takes the request object
// (GetRequest) and polls its ready event and progress, or stops it with
// StopAll. Redirects are not followed; a body kept in memory is bounded.
//
// Connect modes (the user configuration's "ConnectMode"): 0 connects
// directly (the environment's proxy variables are ignored), 1 through the
// HTTP proxy set with SetProxy.
//
// The client is owned by one caller thread; the request belongs to the
// client and lives until the next request starts or the client goes.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "net/TRV_HttpClientRequest.h"
#include "threads/TRV_ThreadObj.h"

constexpr uint32_t TRV_HTTP_CONNECT_DIRECT = 0;
constexpr uint32_t TRV_HTTP_CONNECT_PROXY = 1;

class TRV_HttpClient : public TRV_ThreadObj {
public:
    // version: the product version sent in the User-Agent.
    explicit TRV_HttpClient(const char* version);
    ~TRV_HttpClient() override;

    // Readies the client (mode is kept for the callers' form; 1). 0 when the
    // client is not valid.
    int StartProcess(uint32_t mode);
    // Stops a running request (it ends with status 17) and waits for the
    // thread; 1.
    int StopAll();

    void SetConnectMode(uint32_t mode, const char* proxyServer, uint16_t proxyPort);
    // PEM file of the CA certificates that verify servers; empty: the
    // system's store.
    void SetCaFile(const char* path) { m_CaFile = path ? path : ""; }
    const std::string& GetCaFile() const { return m_CaFile; }
    // Largest body accepted (bytes); a longer reply fails with 100193.
    // Bodies kept in memory: 1 MiB by default; files: no limit unless set.
    void SetMaxBytes(uint64_t bytes) { m_MaxBytes = bytes; }
    // Seconds to wait for a connection, and for a stalled transfer (60).
    void SetTimeout(uint32_t seconds) { m_Timeout = seconds; }

    // Asks https://<host of url><path of url> from server:port (port 0:
    // 443), keeping the body in memory: the URL names the site (its host is
    // the one the certificate must name and the Host header carries), the
    // server and port where it is reached. 0 when a request runs or the
    // arguments are not valid.
    int DownloadResourcePhp(const char* server, uint16_t port, const char* url);
    // Asks the path (or full https URL) from server:port; body in memory.
    int DownloadResource(const char* server, uint16_t port, const char* path);
    // The same writing the body into localFile, created (0600) or emptied.
    // The file is the caller's: a failed transfer leaves what arrived.
    int DownloadResource(const char* server, uint16_t port, const char* path, const char* localFile);

    // The request started last; 0 when none was started.
    int GetRequest(TRV_HttpClientRequest** request);

    uint32_t ThreadFunc() override;

private:
    int Start(const std::string& url, const std::string& connectTo, const char* localFile, const char* caller);
    static std::string BuildUrl(const char* server, uint16_t port, const char* path, std::string* connectTo);

    std::string m_Version;
    std::string m_CaFile;
    std::string m_ProxyServer;
    uint16_t m_ProxyPort = 0;
    uint32_t m_ConnectMode = TRV_HTTP_CONNECT_DIRECT;
    uint64_t m_MaxBytes = 0;
    uint32_t m_Timeout = 60;
    std::string m_ConnectTo;
    std::unique_ptr<TRV_HttpClientRequest> m_Request;
};
