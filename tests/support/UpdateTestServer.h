// An HTTPS update server for the update tests, on 127.0.0.1 with the
// test's certificate: fixed replies by path; "/slow" holds its reply until
// released (or for the tests' common wait bound).
#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

#include "net/TRV_HttpServer.h"
#include "support/Eventually.h"

// Answers requests from a table of paths that a test fills with Route, and returns 0 with the
// reply untouched for a path not in it. One mutex guards the table, the last URL and Host header,
// and the two flags of the slow path. A request for "/slow" sets m_SlowArrived, which wakes
// WaitForSlow, then sleeps on the same condition variable until Release. Neither flag is reset, so
// after one Release later slow requests pass at once.
class UpdateTestServer : public TRV_HttpServer {
public:
    UpdateTestServer() : TRV_HttpServer("1.0") {}
    ~UpdateTestServer() override
    {
        // A handler still held at "/slow" is woken before the server is stopped, so it need not
        // sit out its bound.
        Release();
        StopAll();
    }

    void Route(const std::string& path, uint32_t status, const std::string& body)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Routes[path] = {status, body};
    }
    std::string LastUrl()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_LastUrl;
    }
    std::string LastHost()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_LastHost;
    }
    bool WaitForSlow()
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        return m_Changed.wait_for(lock, std::chrono::milliseconds(test_support::kEventuallyBoundMs),
                                  [this] { return m_SlowArrived; });
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Released = true;
        m_Changed.notify_all();
    }

    int HandleRequest(TRV_HttpRequest* request, TRV_HttpReply* reply) override
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        const std::string url = request->GetUrl();
        m_LastUrl = url;
        m_LastHost = request->GetHeader("Host");
        // Without a '?' find gives npos and the whole URL is the path; "/slow?x=1" gives "/slow".
        const std::string path = url.substr(0, url.find('?'));
        if (path == "/slow") {
            m_SlowArrived = true;
            m_Changed.notify_all();
            // The wait gives up the mutex, so Release, Route and LastUrl can run meanwhile.
            m_Changed.wait_for(lock, std::chrono::milliseconds(test_support::kEventuallyBoundMs),
                               [this] { return m_Released; });
        }
        auto route = m_Routes.find(path);
        if (route == m_Routes.end())
            return 0;
        reply->ReplyKind = TRV_HTTP_REPLY_DATA;
        reply->StatusCode = route->second.first;
        reply->Data.SetData(route->second.second, "application/octet-stream");
        return 1;
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::map<std::string, std::pair<uint32_t, std::string>> m_Routes;
    std::string m_LastUrl;
    std::string m_LastHost;
    bool m_SlowArrived = false;
    bool m_Released = false;
};

