// TRV_HttpServer: the embedded web server of the platform layer (on
// libmicrohttpd): it listens on one address and port, over TLS when a
// certificate and key are given, runs a small pool of connection threads,
// reads each request (URL, headers, cookies, form fields of a POST up to a
// size limit) and hands it to the subclass's HandleRequest, which fills the
// reply: an HTML page (TRV_HttpPage), data from memory (TRV_HttpData) or a
// file sent from disk. Every reply carries "X-Content-Type-Options:
// nosniff", "Referrer-Policy: no-referrer" and denies framing; dynamic
// replies also "Cache-Control: no-store".
//
// Forms: BuildPostToken gives a token bound to the request's session id, a
// scope and the time (HMAC-SHA256 under a key drawn once per process, so
// tokens outlive a restart of the server object but not of the process);
// ValidatePostToken accepts only a POST that carries a valid, unexpired
// token and does not come from another origin.
//
// Limits: the request headers have a deadline, a body and a reply a minimum
// rate, requests pipelined behind untaken replies a bound, a connection kept
// open an idle time; one address holds at most its share of
// the connections. The server holds tens of thousands of connections (the
// process's open-file limit raised to its hard limit at the start); when
// all are in use a new address takes the place of the longest waiting
// connection whose request was read of the addresses that hold the most,
// or is told to wait ("503" with "Retry-After"), and beyond a few more the
// library leaves new connections in the listen queue
// (TRV_HttpConnectionPool). A request names one of the server's own
// names in "Host", or is answered "421". A form larger than the limit is
// answered at once, its body not read. Over HTTPS every reply carries
// "Strict-Transport-Security". The HTTP library's own messages (a failed
// TLS handshake, one per connection) are written once per text and minute,
// at most ten a minute; the next minute begins with one line of how many
// went unwritten.
//
// Threads: HandleRequest runs on the connection threads, several at once;
// the work it leaves for later (TRV_HttpLaterWork) on the server's workers;
// the subclass guards its own state. StartProcess and StopAll are called by
// the owner's thread; StopAll (and the destructor of the subclass, which
// must call it) waits for the running requests.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/TRV_Object.h"
#include "net/TRV_HttpConnectionPool.h"
#include "net/TRV_HttpData.h"
#include "net/TRV_HttpPage.h"
#include "net/TRV_HttpRequest.h"
#include "net/TRV_HttpWorkQueue.h"

class TRV_ConfigObj;

// Reply kinds.
constexpr uint32_t TRV_HTTP_REPLY_PAGE = 0;
constexpr uint32_t TRV_HTTP_REPLY_DATA = 1;
constexpr uint32_t TRV_HTTP_REPLY_FILE = 2;

// What a handler fills in for one request.
// The policy of every reply: the pages' own scripts, styles, pictures and
// forms only (no inline script, no event handler attribute; inline styles
// stay, the pages' markup uses them), and never inside a frame.
constexpr const char* TRV_HTTP_CONTENT_SECURITY_POLICY =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; "
    "object-src 'none'; base-uri 'none'; form-action 'self'; frame-ancestors 'none'";

// What every reply over HTTPS carries: browsers keep to HTTPS for the
// server's name for a year.
constexpr const char* TRV_HTTP_STRICT_TRANSPORT_SECURITY = "max-age=31536000";

// A reply made off the connection threads (a password check takes long):
// set by a handler that leaves the reply to Work, which a worker of the
// server runs later while the connection waits, and which fills the reply
// (1, or 0 for "404"). When the workers' queue is full, Refused fills it
// instead. Urgent work goes before the rest, and takes the place of the
// newest ordinary work waiting when the queue is full. StillUrgent, when
// set, is asked again as the work's turn comes: urgent work that is no
// longer (its address failed a login meanwhile) waits with the rest. Known
// work (a client the handler knows, a device that logged in before) has a
// queue of its own that goes first (TRV_HttpWorkQueue).
struct TRV_HttpReply;
struct TRV_HttpLaterWork {
    std::function<int(TRV_HttpReply* reply)> Work;
    std::function<void(TRV_HttpReply* reply)> Refused;
    bool Urgent = false;
    std::function<bool()> StillUrgent;
    bool Known = false;
};

struct TRV_HttpReply {
    uint32_t ReplyKind = TRV_HTTP_REPLY_PAGE;
    TRV_HttpPage Page;
    TRV_HttpData Data;
    // Kind 2: the file's path, and what the browser is told of it.
    std::string FileName;
    std::string FileContentType = "application/octet-stream";
    std::string FileDisposition;
    // Set: FileName is one entry of this directory, opened there without
    // following a link, and served only as a regular file of one name (no
    // second hard link).
    std::string FileDirectory;
    int DynamicContent = 0;
    // 0 lets public resources be cached; dynamic replies are never stored.
    int NoStore = 1;
    uint32_t StatusCode = 200;
    std::vector<std::pair<std::string, std::string>> Headers;
    TRV_HttpLaterWork Later;
};

// The per-request context handed to every page handler.
struct tagTRV_HTTP_WEB_DATA {
    TRV_HttpRequest* Request = nullptr;
    TRV_HttpReply* Reply = nullptr;
    TRV_ConfigObj* UrlParams = nullptr;
    int SessionValid = 0;
    char SessionId[260] = {};
    // Set once the page's header was written (the message boxes add it
    // when the handler has not).
    int HeaderAdded = 0;
};

struct tagTRV_HTTP_SETTINGS {
    // A numeric IPv4 or IPv6 address; "" or "*" listens on every address.
    std::string BindAddress = "127.0.0.1";
    // PEM files; both set: HTTPS.
    std::string CertificateFile;
    std::string KeyFile;
    uint32_t Threads = 4;
    // Connections at once, in all and from one client address: slow or
    // stalled clients of one address cannot take every connection. The
    // requests of a connection that opens while its address holds the
    // per-address limit already are answered "503 Service Unavailable"
    // with "Retry-After", and the connection closed; beyond twice the limit
    // a connection is closed at once. When all are in use, a new connection
    // of an address that holds fewer than another takes the place of the
    // longest waiting one whose request was read of the addresses that hold
    // the most, or is answered "503" the same (see TRV_HttpConnectionPool).
    // The bound is kept within the files the process may open (its soft
    // limit raised to the hard one), a thousand left to the rest of the
    // server and an eighth of the bound to those told to wait.
    uint32_t ConnectionLimit = 32768;
    uint32_t PerAddressLimit = 64;
    // Seconds a connection may stay silent while its request's headers are
    // still coming, and once they are in (reading the body, sending the
    // reply).
    uint32_t HeaderTimeout = 10;
    uint32_t ConnectionTimeout = 30;
    // Seconds the request headers may take in all (from the connection's
    // opening, its TLS handshake included; on a connection kept open, from
    // its next request line).
    uint32_t HeaderDeadline = 20;
    // A request body gets BodyTimeout seconds, and one more for every
    // BodyMinRate bytes that came (0: BodyTimeout in all).
    uint32_t BodyTimeout = 20;
    uint32_t BodyMinRate = 500;
    // A reply the same: ReplyTimeout seconds, and one more for every
    // ReplyMinRate bytes the client took; a reply slower than that rate
    // may also be closed for a new connection when all are in use. A
    // connection may send PipelinedRequests requests while the replies to
    // earlier ones are still untaken: they count as one reply, and one
    // more is closed.
    uint32_t ReplyTimeout = 20;
    uint32_t ReplyMinRate = 500;
    uint32_t PipelinedRequests = 8;
    // Seconds a connection kept open after a reply waits for its next
    // request; the second while more than half the connections are in use.
    uint32_t KeepAliveTimeout = 15;
    uint32_t BusyKeepAliveTimeout = 2;
    // The names of the server that the "Host" of a request may give (and
    // the "Origin" of a form post), beside its listen address (every
    // address of the machine when it listens on all: "", "*", "0.0.0.0" or
    // "::"). Empty: "localhost"
    // and the machine's names. Other names are answered "421 Misdirected
    // Request": a page of another site whose name leads here (DNS
    // rebinding) is never served.
    std::vector<std::string> HostNames;
    uint64_t MaxPostBytes = 1024 * 1024;
    // The workers of the replies made off the connection threads, and the
    // work that may wait for them.
    uint32_t Workers = 2;
    uint32_t WorkWaiting = 128;
    // Seconds a form token stays valid.
    uint32_t TokenLifetime = 12 * 3600;
};

// Errors of StartProcess.
constexpr uint32_t TRV_HTTP_ERR_ADDRESS = 1;
constexpr uint32_t TRV_HTTP_ERR_TLS_FILES = 2;
constexpr uint32_t TRV_HTTP_ERR_START = 3;

class TRV_HttpServer : public TRV_Object {
public:
    explicit TRV_HttpServer(const char* version);
    ~TRV_HttpServer() override;
    TRV_HttpServer(const TRV_HttpServer&) = delete;
    TRV_HttpServer& operator=(const TRV_HttpServer&) = delete;

    // Listens on the port (0: any free port, see GetPort); 1, or 0 with the
    // error (reported).
    int StartProcess(uint16_t port, const tagTRV_HTTP_SETTINGS& settings, uint32_t* error);
    // Stops listening and waits for the running requests. 1.
    int StopAll();
    // 11 while it listens, 10 otherwise.
    uint32_t GetProcessStatus() const { return m_Daemon ? 11 : 10; }
    uint16_t GetPort() const { return m_Port; }
    int IsSecure() const { return m_Secure; }
    const char* GetVersion() const { return m_Version.c_str(); }
    const tagTRV_HTTP_SETTINGS& GetSettings() const { return m_Settings; }

    // One request: 1 when the reply is filled, 0 to fail the request (the
    // client gets "404 Not Found").
    virtual int HandleRequest(TRV_HttpRequest* request, TRV_HttpReply* reply) = 0;
    // The frame of pages; the message boxes call them when the handler has
    // not written the header yet. Base: nothing, 1.
    virtual int AddPageHeader(tagTRV_HTTP_WEB_DATA* webData);
    virtual int AddPageFooter(tagTRV_HTTP_WEB_DATA* webData);

    // ---- forms
    // The token of the request's session for the scope ("" the pages'
    // own); 0 when it does not fit the buffer.
    int BuildPostToken(tagTRV_HTTP_WEB_DATA* webData, char* buffer, uint32_t size, const char* scope);
    // 1 for a POST whose "token" field is the session's for the scope and
    // not expired, from this server's origin. Otherwise 0, and the reply
    // says that the form is not accepted (403).
    int ValidatePostToken(tagTRV_HTTP_WEB_DATA* webData, const char* scope);
    // A MAC of the text (HMAC-SHA256, hex) under the key of the form
    // tokens, apart from them: what the server hands out and checks when it
    // comes back (a wait ticket). "" when no key could be drawn.
    std::string SignText(const std::string& text) const;
    // 1 when the request does not come from a page of another origin
    // (Origin, else Sec-Fetch-Site; a client that sends neither is not a
    // browser's cross-site request). The Origin must name this server's
    // scheme, one of its names (IsServerName) and the port of the request's
    // "Host".
    int IsSameOrigin(const TRV_HttpRequest* request) const;
    // 1 when the host (a "Host" header without its port, lower case) is one
    // of the server's names or addresses.
    int IsServerName(const std::string& host) const;

    // ---- message boxes: the header (when not written), the text in a box
    // of the class at the top margin, a Back button (back) or a Close
    // button to the address, the footer. The text is markup: callers escape
    // every outside text they format in. 1.
    int AddErrorMessage(tagTRV_HTTP_WEB_DATA* webData, uint32_t margin, int back, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    int AddInfoMessage(tagTRV_HTTP_WEB_DATA* webData, uint32_t margin, int back, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    int AddMessage(tagTRV_HTTP_WEB_DATA* webData, uint32_t margin, const char* boxClass, const char* backAddress,
                   const char* format, ...) __attribute__((format(printf, 6, 7)));

    // Called by the connection threads (libmicrohttpd's callbacks).
    struct Connection;
    int Dispatch(Connection* connection);
    // The reply of a connection whose work ran later.
    int SendLater(Connection* connection);
    TRV_HttpConnectionPool* GetPool() const { return m_Pool.get(); }
    TRV_HttpWorkQueue* GetWorkQueue() const { return m_Work.get(); }
    // The whole reply (status line, headers, page) of a request the server
    // refuses for its framing before the library would (400 or 413), the
    // connection closed after it.
    std::string FramingRefusal(unsigned int status) const;
    // A message of the HTTP library (its log), written as its throttle says.
    void LibraryMessage(const char* text);
    // Tests: the clock (ms) of the library messages' minutes.
    void SetLibraryLogClock(std::function<int64_t()> milliseconds);

private:
    struct LibraryLog;
    int SendReply(Connection* connection, TRV_HttpReply& reply, int handled);
    int AddBox(tagTRV_HTTP_WEB_DATA* webData, uint32_t margin, const char* boxClass, int back,
               const char* backAddress, const std::string& text);

    std::string m_Version;
    tagTRV_HTTP_SETTINGS m_Settings;
    void* m_Daemon = nullptr;
    uint16_t m_Port = 0;
    int m_Secure = 0;
    std::string m_CertPem;
    std::string m_KeyPem;
    std::unique_ptr<TRV_HttpConnectionPool> m_Pool;
    std::unique_ptr<TRV_HttpWorkQueue> m_Work;
    std::unique_ptr<LibraryLog> m_LibraryLog;
    // Lower case; set by StartProcess, read by the connection threads.
    std::set<std::string> m_ServerNames;
};
