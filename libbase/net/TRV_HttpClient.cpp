/*
 * Runs one HTTPS download at a time on the client's own thread and reports it through a request
 * object. The download calls turn their arguments into a URL with BuildUrl and hand it to Start,
 * which joins the previous thread, replaces the request and launches ThreadFunc. ThreadFunc drives
 * curl, whose two callbacks store the body, publish progress and watch the stop event. The outcome
 * is written into the request before its ready event is set, and that event is also what lets
 * Start accept the next request.
 */
#include "net/TRV_HttpClient.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_File.h"
#include "net/private/TRV_Curl.h"

namespace {

constexpr uint64_t kHttpMemoryBodyLimit = 1024 * 1024;

// Lives on ThreadFunc's stack and reaches both callbacks as their user pointer. A null File sends
// the body to the request's memory buffer, and MaxBytes 0 means no limit. Error keeps a callback's
// own reason, which curl's result code cannot carry.
struct HttpTransfer {
    TRV_HttpClientRequest* Request;
    TRV_Event* StopEvent;
    TRV_File* File;
    uint64_t MaxBytes;
    uint64_t Received = 0;
    uint32_t Error = 0;
};

// Returning a count other than length makes curl end the transfer with a write error.
size_t HttpWriteBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<HttpTransfer*>(user);
    const size_t length = size * count;
    // The block that would cross the limit is dropped whole: with a limit of 1048576 and 1048000
    // bytes received, a block of 1000 fails. A body of exactly the limit passes.
    if (transfer->MaxBytes && transfer->Received + length > transfer->MaxBytes) {
        transfer->Error = TRV_ERR_TRUNCATED;
        return 0;
    }
    if (transfer->File) {
        uint32_t written = 0;
        if (!transfer->File->Write(data, static_cast<uint32_t>(length), &written, &transfer->Error))
            return 0;
    } else {
        transfer->Request->GetBodyBuffer()->append(data, length);
    }
    transfer->Received += length;
    transfer->Request->SetBytesReceived(transfer->Received);
    return length;
}

// A non-zero return makes curl abort the transfer. While the length is unknown total is 0 and the
// percentage stays as it was; 512 of 2048 bytes gives 25.
int HttpTransferProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
{
    auto* transfer = static_cast<HttpTransfer*>(user);
    if (total > 0 && now >= 0)
        transfer->Request->SetProgress(static_cast<uint32_t>(now * 100 / total));
    // A stop ends the transfer at the next callback (curl calls it about
    // once a second even when nothing arrives).
    return transfer->StopEvent && transfer->StopEvent->Wait(0) == 1 ? 1 : 0;
}

// The host part of an absolute URL ("https://host:port/path" -> "host").
std::string HttpUrlHost(const std::string& url)
{
    const size_t start = url.find("://");
    if (start == std::string::npos)
        return "";
    const size_t begin = start + 3;
    const size_t end = url.find_first_of(":/?#", begin);
    return url.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// The name is placed in front of ":port" and the path, so a '/', '?', '#' or '@' inside it would
// move the point where the URL's host ends. Spaces, control characters and bytes from 0x7F up are
// refused too.
bool IsPlainHttpHost(const char* server)
{
    if (!server || !*server)
        return false;
    for (const char* p = server; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c <= ' ' || c == '/' || c == '@' || c == '?' || c == '#' || c == '\\' || c >= 0x7F)
            return false;
    }
    return true;
}

}  // namespace

TRV_HttpClient::TRV_HttpClient(const char* version) : m_Version(version ? version : "")
{
    TRV_CurlInit();
    SetObjectValid(GetStopEvent() ? 1 : 0);
}

TRV_HttpClient::~TRV_HttpClient()
{
    // The thread uses the request and other members, so it has to end before they are destroyed.
    StopAll();
}

int TRV_HttpClient::StartProcess(uint32_t)
{
    return IsObjectValid() ? 1 : 0;
}

int TRV_HttpClient::StopAll()
{
    Unlock(__FILE__);
    return 1;
}

// ThreadFunc reads these members without a lock, so change them only while no request runs.
void TRV_HttpClient::SetConnectMode(uint32_t mode, const char* proxyServer, uint16_t proxyPort)
{
    m_ConnectMode = mode;
    m_ProxyServer = proxyServer ? proxyServer : "";
    m_ProxyPort = proxyPort;
}

// Returns an empty string for arguments it refuses. Server "cdn", port 0 and path "a.zip" give
// host cdn:443 and path /a.zip, with connectTo left empty.
std::string TRV_HttpClient::BuildUrl(const char* server, uint16_t port, const char* path, std::string* connectTo)
{
    connectTo->clear();
    if (!IsPlainHttpHost(server) || !path)
        return "";
    const std::string reached = std::string(server) + ":" + std::to_string(port ? port : 443);
    if (strncmp(path, "https://", 8) == 0) {
        // The site named by the URL, reached at the server.
        if (HttpUrlHost(path).empty())
            return "";
        *connectTo = "::" + reached;
        // The two empty fields at the front of connectTo match any host and port, so curl connects
        // to the given server while the URL's own name still serves the certificate check.
        return path;
    }
    // The test covers the whole path, so a "://" inside a query string is refused as well.
    if (strstr(path, "://"))
        return "";  // plain HTTP and other schemes are never used
    return "https://" + reached + (path[0] == '/' ? "" : "/") + path;
}

// Unlike DownloadResource, this takes only a full URL; null or a bare path becomes an empty
// string, which Start rejects.
int TRV_HttpClient::DownloadResourcePhp(const char* server, uint16_t port, const char* url)
{
    std::string connectTo;
    const std::string full = url && strncmp(url, "https://", 8) == 0 ? BuildUrl(server, port, url, &connectTo) : "";
    return Start(full, connectTo, nullptr, "TRV_HttpClient::DownloadResourcePhp");
}

int TRV_HttpClient::DownloadResource(const char* server, uint16_t port, const char* path)
{
    std::string connectTo;
    const std::string url = BuildUrl(server, port, path, &connectTo);
    return Start(url, connectTo, nullptr, "TRV_HttpClient::DownloadResource");
}

int TRV_HttpClient::DownloadResource(const char* server, uint16_t port, const char* path, const char* localFile)
{
    // Start and ThreadFunc take a missing file name to mean a body in memory, so it must be
    // refused here.
    if (!localFile || !*localFile)
        return 0;
    std::string connectTo;
    const std::string url = BuildUrl(server, port, path, &connectTo);
    return Start(url, connectTo, localFile, "TRV_HttpClient::DownloadResource");
}

int TRV_HttpClient::Start(const std::string& url, const std::string& connectTo, const char* localFile,
                          const char* caller)
{
    // A request runs until its ready event is set (or its thread ended
    // without it). The thread status is no guide: the thread still winds
    // down after the ready event (the transfer's handle is released last)
    // and is joined below.
    if (!IsObjectValid() || (m_Request && m_Request->GetReadyEvent()->Wait(0) != 1 && Wait(0) == TRV_WAIT_TIMEOUT))
        return 0;
    // A refusal up to this point leaves the previous request and its result in place.
    if (url.empty()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: invalid server or URL", caller);
        return 0;
    }
    Unlock(__FILE__);  // joins the thread of the last request
    auto request = std::make_unique<TRV_HttpClientRequest>();
    if (!request->IsObjectValid())
        return 0;
    request->SetUrl(url);
    if (localFile)
        request->SetLocalFile(localFile);
    // Replaced only after the join above, since ThreadFunc works with a raw pointer to the request
    // and reads m_ConnectTo.
    m_ConnectTo = connectTo;
    m_Request = std::move(request);
    // A stop event still set would abort the new transfer at its first progress callback.
    GetStopEvent()->Reset();
    uint32_t error = 0;
    if (!Lock(caller, &error)) {
        // No thread will finish this request, so it is ended here; otherwise a poller would wait
        // on the ready event forever.
        m_Request->SetError(error);
        m_Request->SetStatus(0);
        m_Request->GetReadyEvent()->Set();
        return 0;
    }
    return 1;
}

int TRV_HttpClient::GetRequest(TRV_HttpClientRequest** request)
{
    if (!request || !m_Request)
        return 0;
    *request = m_Request.get();
    return 1;
}

uint32_t TRV_HttpClient::ThreadFunc()
{
    TRV_HttpClientRequest* request = m_Request.get();
    TRV_File file;
    HttpTransfer transfer{request, GetStopEvent(), nullptr, m_MaxBytes};
    uint32_t error = 0;
    if (!request->GetLocalFile().empty()) {
        if (!file.Open(request->GetLocalFile().c_str(), TRV_FILE_CREATE_WRITE, &error)) {
            request->SetError(error);
            request->SetStatus(0);
            request->GetReadyEvent()->Set();
            return 1;
        }
        transfer.File = &file;
    } else if (!transfer.MaxBytes) {
        // With a file, a limit of 0 stays 0 and HttpWriteBody skips its size test.
        transfer.MaxBytes = kHttpMemoryBodyLimit;
    }

    TRV_CurlHandle curl(TRV_Curl().curl_easy_init());
    curl_slist* connectTo = nullptr;
    if (!m_ConnectTo.empty())
        connectTo = TRV_Curl().curl_slist_append(nullptr, m_ConnectTo.c_str());
    const std::string agent = "Harbrook/" + m_Version;
    std::string proxy;
    if (m_ConnectMode == TRV_HTTP_CONNECT_PROXY && !m_ProxyServer.empty())
        proxy = "http://" + m_ProxyServer + ":" + std::to_string(m_ProxyPort ? m_ProxyPort : 8080);
    CURL* handle = curl.get();
    // The chain stops at the first option that fails and the transfer is then not run, so no
    // request goes out with certificate checks unset. Progress callbacks need NOPROGRESS 0, and
    // without them StopAll could not interrupt a transfer. The low speed pair ends a transfer that
    // stays below 1 byte per second for m_Timeout seconds; there is no limit on total time.
    int ok = handle && TRV_Curl().curl_easy_setopt(handle, CURLOPT_URL, request->GetUrl().c_str()) == CURLE_OK &&
             TRV_Curl().curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK &&
             TRV_Curl().curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
             TRV_Curl().curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
             TRV_Curl().curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
             TRV_Curl().curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
             TRV_Curl().curl_easy_setopt(handle, CURLOPT_USERAGENT, agent.c_str()) == CURLE_OK &&
             TRV_Curl().curl_easy_setopt(handle, CURLOPT_PROXY, proxy.c_str()) == CURLE_OK &&
             TRV_Curl().curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, static_cast<long>(m_Timeout)) == CURLE_OK &&
             TRV_Curl().curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK &&
             TRV_Curl().curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(m_Timeout)) == CURLE_OK &&
             TRV_Curl().curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, HttpWriteBody) == CURLE_OK &&
             TRV_Curl().curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer) == CURLE_OK &&
             TRV_Curl().curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, HttpTransferProgress) == CURLE_OK &&
             TRV_Curl().curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer) == CURLE_OK &&
             TRV_Curl().curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
             (!connectTo || TRV_Curl().curl_easy_setopt(handle, CURLOPT_CONNECT_TO, connectTo) == CURLE_OK) &&
             (m_CaFile.empty() || TRV_Curl().curl_easy_setopt(handle, CURLOPT_CAINFO, m_CaFile.c_str()) == CURLE_OK);
    CURLcode code = CURLE_FAILED_INIT;
    if (ok)
        code = TRV_Curl().curl_easy_perform(handle);
    long httpStatus = 0;
    if (handle)
        TRV_Curl().curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &httpStatus);
    // curl does not copy the list, so it may be freed only after the transfer.
    TRV_Curl().curl_slist_free_all(connectTo);
    request->SetHttpStatus(static_cast<uint32_t>(httpStatus));
    // Status 1 means that a reply arrived in full, not that the server granted the request: a 404
    // or a redirect also ends here, its body stored like any other. Callers must check the HTTP
    // status as well.
    if (code == CURLE_OK) {
        request->SetProgress(100);
        request->SetStatus(1);
    } else if (code == CURLE_ABORTED_BY_CALLBACK && GetStopEvent()->Wait(0) == 1) {
        request->SetError(TRV_ERR_STOP_REQUESTED);
        request->SetStatus(17);
    } else {
        // The callback's error comes first because it is more exact: a body over the limit reports
        // TRV_ERR_TRUNCATED instead of curl's general write error.
        request->SetError(transfer.Error ? transfer.Error : TRV_CurlError(code, TRV_ERR_GENERIC));
        request->SetStatus(0);
        TRV_REPORT(TRV_LEVEL_DEBUG, "TRV_HttpClient: %s - %s", TRV_Curl().curl_easy_strerror(code), request->GetUrl().c_str());
    }
    // Must follow the writes above, because pollers read the plain fields once this is set.
    request->GetReadyEvent()->Set();
    return 1;
}
