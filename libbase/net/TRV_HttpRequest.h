// TRV_HttpRequest: one request to the embedded web server as its page
// handlers see it: the method, the URL as the client sent it (path and
// query, still escaped), the form fields of a POST (decoded, in the order
// posted, a name possibly repeated), the headers and cookies, the client's
// address and whether the connection is TLS. Built by TRV_HttpServer for
// one request and read on that request's thread only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Request methods.
constexpr uint32_t TRV_HTTP_GET = 0;
constexpr uint32_t TRV_HTTP_POST = 1;
constexpr uint32_t TRV_HTTP_OTHER = 2;

class TRV_HttpRequest {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    uint32_t GetMethod() const { return m_Method; }
    const std::string& GetUrl() const { return m_Url; }
    // The first posted value of the name: 1, or 0 when it was not posted.
    int GetPostField(const char* name, std::string* value) const;
    // Every posted value of the name, in the order posted.
    std::vector<std::string> GetPostValues(const char* name) const;
    const Fields& GetPostData() const { return m_PostData; }
    // A header (name in any case) or a cookie; "" when absent.
    std::string GetHeader(const char* name) const;
    std::string GetCookie(const char* name) const;
    const std::string& GetClientAddress() const { return m_ClientAddress; }
    int IsSecure() const { return m_Secure; }
    // Set when the body was larger than the server takes (its fields are
    // then left out).
    int IsPostTooLarge() const { return m_PostTooLarge; }

    // ---- filled by the server (and by tests)
    void SetMethod(uint32_t method) { m_Method = method; }
    void SetUrl(const std::string& url) { m_Url = url; }
    void AddPostField(const std::string& name, const std::string& value) { m_PostData.emplace_back(name, value); }
    // The rest of the last field's value (a value read in parts).
    void ExtendLastPostField(const std::string& value)
    {
        if (!m_PostData.empty())
            m_PostData.back().second += value;
    }
    void AddHeader(const std::string& name, const std::string& value) { m_Headers.emplace_back(name, value); }
    void AddCookie(const std::string& name, const std::string& value) { m_Cookies.emplace_back(name, value); }
    void SetClientAddress(const std::string& address) { m_ClientAddress = address; }
    void SetSecure(int secure) { m_Secure = secure ? 1 : 0; }
    void SetPostTooLarge() { m_PostTooLarge = 1; m_PostData.clear(); }

private:
    uint32_t m_Method = TRV_HTTP_GET;
    std::string m_Url;
    Fields m_PostData;
    Fields m_Headers;
    Fields m_Cookies;
    std::string m_ClientAddress;
    int m_Secure = 0;
    int m_PostTooLarge = 0;
};
