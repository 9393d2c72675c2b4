#include "net/TRV_HttpServer.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/TRV_Reporter.h"
#include "digest/TRV_SecureToken.h"
#include "fs/TRV_Users.h"
#include "net/TRV_TlsPolicy.h"
#include "net/private/TRV_Mhd.h"
#include "process/TRV_OpenFileLimit.h"
#include "text/TRV_Time.h"
#include "text/TRV_UrlEscape.h"

namespace {

// The key of the form tokens: one per process.
const std::string& PostTokenKey()
{
    static const std::string key = [] {
        std::string value = TRV_RandomHex(32);
        return value.empty() ? std::string() : value;
    }();
    return key;
}

std::string TokenMac(const char* sessionId, const char* scope, const std::string& time)
{
    const std::string& key = PostTokenKey();
    if (key.empty())
        return std::string();
    std::string data = sessionId ? sessionId : "";
    data += '\n';
    data += scope ? scope : "";
    data += '\n';
    data += time;
    return TRV_HmacSha256Hex(key, data);
}

int ReadTextFile(const std::string& path, std::string* text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return 0;
    std::ostringstream out;
    out << in.rdbuf();
    *text = out.str();
    return text->empty() ? 0 : 1;
}

// The socket that the TLS library read or wrote last on this thread: a
// handshake step begins with reading or writing its own socket, so one that
// fails, fails on that socket.
thread_local int t_TlsSocket = -1;

long ReadForTls(void* transport, void* data, size_t size)
{
    const int socket = static_cast<int>(reinterpret_cast<intptr_t>(transport));
    t_TlsSocket = socket;
    return static_cast<long>(recv(socket, data, size, 0));
}

long WriteForTls(void* transport, const void* data, size_t size)
{
    const int socket = static_cast<int>(reinterpret_cast<intptr_t>(transport));
    t_TlsSocket = socket;
    return static_cast<long>(send(socket, data, size, MSG_NOSIGNAL));
}

// The library reads and writes a TLS connection's socket through
// ReadForTls and WriteForTls, where it uses the socket itself (its
// transport is the socket's number).
void WatchTlsTransport(struct MHD_Connection* handle, int socket)
{
    const TRV_MhdApi& mhd = TRV_Mhd();
    if (!mhd.gnutls_transport_get_ptr || !mhd.gnutls_transport_set_pull_function ||
        !mhd.gnutls_transport_set_push_function || socket < 0)
        return;
    const union MHD_ConnectionInfo* info = mhd.MHD_get_connection_info(handle, MHD_CONNECTION_INFO_GNUTLS_SESSION);
    void* session = info ? info->tls_session : nullptr;
    if (session && mhd.gnutls_transport_get_ptr(session) == reinterpret_cast<void*>(static_cast<intptr_t>(socket))) {
        mhd.gnutls_transport_set_pull_function(session, ReadForTls);
        mhd.gnutls_transport_set_push_function(session, WriteForTls);
    }
}

// A refused TLS handshake: the client is told with a fatal
// "handshake_failure" alert (in clear: no keys were agreed), as the control
// port tells it, rather than finding the connection closed. The library
// itself sends none, and says so only in its log, on the connection's
// thread.
void SendHandshakeAlert()
{
    static const unsigned char kAlert[] = {0x15, 0x03, 0x01, 0x00, 0x02, 0x02, 0x28};
    if (t_TlsSocket >= 0)
        send(t_TlsSocket, kAlert, sizeof(kAlert), MSG_NOSIGNAL | MSG_DONTWAIT);
    t_TlsSocket = -1;
}

// The connections of this thread whose request line came and whose
// headers have not reached OnRequest yet, and those reading a chunked body
// (a few of each; the oldest go first).
thread_local std::vector<struct MHD_Connection*> t_Heading;
thread_local std::vector<struct MHD_Connection*> t_Chunked;
constexpr size_t kHeadingKept = 64;

void ForgetHeading(struct MHD_Connection* handle)
{
    t_Heading.erase(std::remove(t_Heading.begin(), t_Heading.end(), handle), t_Heading.end());
}

void ForgetChunked(struct MHD_Connection* handle)
{
    t_Chunked.erase(std::remove(t_Chunked.begin(), t_Chunked.end(), handle), t_Chunked.end());
}

void Remember(std::vector<struct MHD_Connection*>* list, struct MHD_Connection* handle)
{
    list->erase(std::remove(list->begin(), list->end(), handle), list->end());
    if (list->size() >= kHeadingKept)
        list->erase(list->begin());
    list->push_back(handle);
}

// The library refuses a request whose headers it cannot take (a malformed
// or too large "Content-Length") on its own, from the thread that read
// them, and says so in its log first: "Error processing request (HTTP
// response code is N ...". The connection it speaks of is the one of this
// thread whose headers are all in and that has no reply yet; the server
// answers it itself (one status line: the library's answer would carry its
// header block twice) and shuts it down, so that the library's is never
// sent. The same for a chunked body whose chunk line does not fit the
// library's memory (a long chunk extension), which the library answers 500
// as if the fault were the server's: 413, when one connection of this
// thread reads a chunked body. 0 when no connection is known for it.
int RefuseForLibrary(TRV_HttpServer* server, const char* text)
{
    static const char kPrefix[] = "Error processing request (HTTP response code is ";
    if (strncmp(text, kPrefix, sizeof(kPrefix) - 1) != 0)
        return 0;
    unsigned int status = static_cast<unsigned int>(atoi(text + sizeof(kPrefix) - 1));
    const bool inBody = status == MHD_HTTP_INTERNAL_SERVER_ERROR;
    if (status != MHD_HTTP_BAD_REQUEST && status != MHD_HTTP_CONTENT_TOO_LARGE && !inBody)
        return 0;
    const TRV_MhdApi& mhd = TRV_Mhd();
    struct MHD_Connection* found = nullptr;
    for (struct MHD_Connection* handle : inBody ? t_Chunked : t_Heading) {
        const union MHD_ConnectionInfo* size =
            mhd.MHD_get_connection_info(handle, MHD_CONNECTION_INFO_REQUEST_HEADER_SIZE);
        const union MHD_ConnectionInfo* queued = mhd.MHD_get_connection_info(handle, MHD_CONNECTION_INFO_HTTP_STATUS);
        if (!size || size->header_size == 0 || (queued && queued->http_status != 0))
            continue;
        if (found)
            return 0;  // two in that state: none is known for it
        found = handle;
    }
    if (!found)
        return 0;
    ForgetHeading(found);
    ForgetChunked(found);
    if (inBody)
        status = MHD_HTTP_CONTENT_TOO_LARGE;
    const union MHD_ConnectionInfo* info = mhd.MHD_get_connection_info(found, MHD_CONNECTION_INFO_CONNECTION_FD);
    const int socket = info ? info->connect_fd : -1;
    if (socket < 0)
        return 0;
    const std::string reply = server->FramingRefusal(status);
    if (server->IsSecure()) {
        const union MHD_ConnectionInfo* tls = mhd.MHD_get_connection_info(found, MHD_CONNECTION_INFO_GNUTLS_SESSION);
        if (!tls || !tls->tls_session || !mhd.gnutls_record_send)
            return 0;
        mhd.gnutls_record_send(tls->tls_session, reply.data(), reply.size());
    } else {
        send(socket, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    shutdown(socket, SHUT_RDWR);
    return 1;
}

void LogFromLibrary(void* cls, const char* format, va_list args)
{
    char text[512];
    vsnprintf(text, sizeof(text), format, args);
    const size_t length = strlen(text);
    if (length && text[length - 1] == '\n')
        text[length - 1] = '\0';
    if (strstr(text, "handshake"))
        SendHandshakeAlert();
    if (cls) {
        RefuseForLibrary(static_cast<TRV_HttpServer*>(cls), text);
        static_cast<TRV_HttpServer*>(cls)->LibraryMessage(text);
    } else {
        TRV_REPORT(TRV_LEVEL_DEBUG, "HTTP server: %s", text);
    }
}

// Descriptors the rest of the server keeps beside the web's connections,
// and the connections beyond the pool's bound that the library takes to
// tell them to wait.
constexpr uint64_t kFilesKept = 1024;
uint64_t WaitingRoom(uint64_t bound)
{
    return std::max<uint64_t>(bound / 8, 64);
}

// Lines of the library written a minute at most, and texts counted apart.
constexpr uint32_t kLibraryLinesPerMinute = 10;
constexpr size_t kLibraryTextsKept = 64;

// The file of a file reply, open for reading, or -1. Non-blocking, so that
// a FIFO put in the file's place cannot hold the connection's thread.
int OpenReplyFile(const TRV_HttpReply& reply)
{
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (reply.FileDirectory.empty())
        return open(reply.FileName.c_str(), flags);
    const std::string& name = reply.FileName;
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return -1;
    const int directory = open(reply.FileDirectory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0)
        return -1;
    const int fd = openat(directory, name.c_str(), flags | O_NOFOLLOW);
    close(directory);
    return fd;
}

}  // namespace

// The library's messages of the current minute: the texts written (their
// count of those unwritten since) and the unwritten ones of texts past the
// bound.
struct TRV_HttpServer::LibraryLog {
    std::mutex Lock;
    std::function<int64_t()> Milliseconds;
    int64_t Minute = -1;
    uint32_t Written = 0;
    std::map<std::string, uint32_t> Texts;
    uint32_t Other = 0;
    // The library's last message: why a start failed.
    std::string Last;
};

struct TRV_HttpServer::Connection {
    struct MHD_Connection* Handle = nullptr;
    TRV_HttpRequest Request;
    struct MHD_PostProcessor* Post = nullptr;
    uint64_t BodyBytes = 0;
    bool Started = false;
    uint64_t PoolId = 0;
    // A form body read whole (bounded by the server's limit).
    bool UrlEncoded = false;
    std::string Body;
    // The reply being made later, while the connection waits (suspended).
    std::unique_ptr<TRV_HttpReply> Later;
    int LaterHandled = 0;
    ~Connection()
    {
        if (Post)
            TRV_Mhd().MHD_destroy_post_processor(Post);
    }
};

namespace {

void SetConnectionTimeout(struct MHD_Connection* handle, uint32_t seconds)
{
    TRV_Mhd().MHD_set_connection_option(handle, MHD_CONNECTION_OPTION_TIMEOUT, static_cast<unsigned int>(seconds));
}

// What the server keeps with each connection: its place in the pool and
// whether it is to be told to wait (its address held its share of
// connections already when it opened, or no place could be made for it:
// TRV_HTTP_POOL_OVER_SHARE, TRV_HTTP_POOL_FULL).
struct ConnectionSlot {
    uint64_t Id = 0;
    int Over = 0;
};

ConnectionSlot* SlotOf(struct MHD_Connection* handle)
{
    const union MHD_ConnectionInfo* info =
        handle ? TRV_Mhd().MHD_get_connection_info(handle, MHD_CONNECTION_INFO_SOCKET_CONTEXT) : nullptr;
    return info ? static_cast<ConnectionSlot*>(info->socket_context) : nullptr;
}

uint64_t PoolIdOf(struct MHD_Connection* handle)
{
    const ConnectionSlot* slot = SlotOf(handle);
    return slot ? slot->Id : 0;
}

// A new request on the connection: its headers have the header time-out
// (also on a connection kept open after an earlier request).
void* OnUri(void* cls, const char* uri, struct MHD_Connection* handle)
{
    const auto* server = static_cast<const TRV_HttpServer*>(cls);
    if (server && handle) {
        SetConnectionTimeout(handle, server->GetSettings().HeaderTimeout);
        server->GetPool()->RequestLine(PoolIdOf(handle));
    }
    if (handle)
        Remember(&t_Heading, handle);
    auto* connection = new TRV_HttpServer::Connection();
    connection->Request.SetUrl(uri ? uri : "");
    return connection;
}

void OnCompleted(void* cls, struct MHD_Connection* handle, void** context, enum MHD_RequestTerminationCode)
{
    const auto* server = static_cast<const TRV_HttpServer*>(cls);
    if (server && handle)
        server->GetPool()->Completed(PoolIdOf(handle));
    ForgetHeading(handle);
    ForgetChunked(handle);
    delete static_cast<TRV_HttpServer::Connection*>(*context);
    *context = nullptr;
}

enum MHD_Result OnHeader(void* cls, enum MHD_ValueKind kind, const char* key, const char* value)
{
    auto* request = static_cast<TRV_HttpRequest*>(cls);
    if (kind == MHD_HEADER_KIND)
        request->AddHeader(key ? key : "", value ? value : "");
    else if (kind == MHD_COOKIE_KIND)
        request->AddCookie(key ? key : "", value ? value : "");
    return MHD_YES;
}

enum MHD_Result OnPostField(void* cls, enum MHD_ValueKind, const char* key, const char* filename, const char*,
                            const char*, const char* data, uint64_t offset, size_t size)
{
    auto* connection = static_cast<TRV_HttpServer::Connection*>(cls);
    if (filename)
        return MHD_YES;  // file parts are not taken
    const std::string name = key ? key : "";
    const std::string value(data ? data : "", data ? size : 0);
    const TRV_HttpRequest::Fields& fields = connection->Request.GetPostData();
    if (offset > 0 && !fields.empty() && fields.back().first == name)
        connection->Request.ExtendLastPostField(value);
    else
        connection->Request.AddPostField(name, value);
    return MHD_YES;
}

// The fields of an "application/x-www-form-urlencoded" body, in order; a
// name without "=" is a field with an empty value.
void AddFormFields(const std::string& body, TRV_HttpRequest* request)
{
    size_t at = 0;
    while (at < body.size()) {
        size_t end = body.find('&', at);
        if (end == std::string::npos)
            end = body.size();
        const std::string pair = body.substr(at, end - at);
        const size_t equal = pair.find('=');
        const std::string name = TRV_UrlDecode(pair.substr(0, equal).c_str(), true);
        const std::string value =
            equal == std::string::npos ? std::string() : TRV_UrlDecode(pair.substr(equal + 1).c_str(), true);
        if (!name.empty())
            request->AddPostField(name, value);
        at = end + 1;
    }
}

// The numeric address of the connection's client, "" when unknown.
std::string ClientAddress(struct MHD_Connection* handle)
{
    const union MHD_ConnectionInfo* info = TRV_Mhd().MHD_get_connection_info(handle, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (!info || !info->client_addr)
        return std::string();
    char address[INET6_ADDRSTRLEN] = {};
    const struct sockaddr* peer = info->client_addr;
    if (peer->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const struct sockaddr_in*>(peer)->sin_addr, address, sizeof(address));
    else if (peer->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const struct sockaddr_in6*>(peer)->sin6_addr, address,
                  sizeof(address));
    return address;
}

void OnConnection(void* cls, struct MHD_Connection* handle, void** socketContext,
                  enum MHD_ConnectionNotificationCode code)
{
    auto* server = static_cast<TRV_HttpServer*>(cls);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        const union MHD_ConnectionInfo* info =
            TRV_Mhd().MHD_get_connection_info(handle, MHD_CONNECTION_INFO_CONNECTION_FD);
        auto* slot = new ConnectionSlot();
        int over = 0;
        const int socket = info ? info->connect_fd : -1;
        slot->Id = server->GetPool()->Open(ClientAddress(handle), socket, &over);
        if (server->IsSecure())
            WatchTlsTransport(handle, socket);
        slot->Over = over;
        *socketContext = slot;
    } else if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
        // Before the library closes the socket: the pool never shuts down
        // a number that another connection has taken since.
        auto* slot = static_cast<ConnectionSlot*>(*socketContext);
        ForgetHeading(handle);
        ForgetChunked(handle);
        if (slot)
            server->GetPool()->Close(slot->Id);
        delete slot;
        *socketContext = nullptr;
    }
}

// The headers of every reply: no sniffing, no framing, no referrer, the
// content policy; dynamic replies are not stored; HTTPS is kept to.
void AddCommonHeaders(struct MHD_Response* response, int secure, int noStore)
{
    TRV_Mhd().MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
    TRV_Mhd().MHD_add_response_header(response, "X-Frame-Options", "DENY");
    TRV_Mhd().MHD_add_response_header(response, "Content-Security-Policy", TRV_HTTP_CONTENT_SECURITY_POLICY);
    TRV_Mhd().MHD_add_response_header(response, "Referrer-Policy", "no-referrer");
    if (noStore)
        TRV_Mhd().MHD_add_response_header(response, "Cache-Control", "no-store");
    if (secure)
        TRV_Mhd().MHD_add_response_header(response, "Strict-Transport-Security", TRV_HTTP_STRICT_TRANSPORT_SECURITY);
}

// A short reply of the server's own (the connection closed after it).
int QueueShortReply(struct MHD_Connection* handle, int secure, unsigned int status, const char* page,
                    const char* retryAfter)
{
    struct MHD_Response* response =
        TRV_Mhd().MHD_create_response_from_buffer(strlen(page), const_cast<char*>(page), MHD_RESPMEM_PERSISTENT);
    if (!response)
        return 0;
    TRV_Mhd().MHD_add_response_header(response, "Content-Type", "text/html; charset=utf-8");
    if (retryAfter)
        TRV_Mhd().MHD_add_response_header(response, "Retry-After", retryAfter);
    TRV_Mhd().MHD_add_response_header(response, "Connection", "close");
    AddCommonHeaders(response, secure, 1);
    const enum MHD_Result queued = TRV_Mhd().MHD_queue_response(handle, status, response);
    TRV_Mhd().MHD_destroy_response(response);
    return queued == MHD_YES ? 1 : 0;
}

// A client address over its limit of connections, or a server that holds
// all the connections it can: "503 Service Unavailable", to come back
// shortly, and the connection closed.
int QueueBusyReply(struct MHD_Connection* handle, int secure, int over)
{
    if (over == TRV_HTTP_POOL_FULL)
        return QueueShortReply(handle, secure, MHD_HTTP_SERVICE_UNAVAILABLE,
                               "<!DOCTYPE html>\n<html><body><p>The server holds all the connections it can: try "
                               "again shortly.</p></body></html>\n",
                               "1");
    return QueueShortReply(handle, secure, MHD_HTTP_SERVICE_UNAVAILABLE,
                           "<!DOCTYPE html>\n<html><body><p>Too many connections from this address: try again "
                           "shortly.</p></body></html>\n",
                           "1");
}

// A "Host" that is none of the server's names.
int QueueMisdirectedReply(struct MHD_Connection* handle, int secure)
{
    return QueueShortReply(handle, secure, 421,
                           "<!DOCTYPE html>\n<html><body><p>This server does not answer to that name.</p></body>"
                           "</html>\n",
                           nullptr);
}

// A request with more than one "Host", or one that is no host name or
// address with an optional port (0 to 65535).
int QueueBadHostReply(struct MHD_Connection* handle, int secure)
{
    return QueueShortReply(handle, secure, MHD_HTTP_BAD_REQUEST,
                           "<!DOCTYPE html>\n<html><body><p>The request names no valid host (Host).</p></body>"
                           "</html>\n",
                           nullptr);
}

// A request whose header lines or framing are unsound (FramingFault).
int QueueFramingReply(struct MHD_Connection* handle, int secure, unsigned int status)
{
    if (status == MHD_HTTP_NOT_IMPLEMENTED)
        return QueueShortReply(handle, secure, status,
                               "<!DOCTYPE html>\n<html><body><p>The request's transfer coding is not supported."
                               "</p></body></html>\n",
                               nullptr);
    return QueueShortReply(handle, secure, MHD_HTTP_BAD_REQUEST,
                           "<!DOCTYPE html>\n<html><body><p>The request's header lines or length are malformed."
                           "</p></body></html>\n",
                           nullptr);
}

// A form post without "Content-Length".
int QueueLengthRequiredReply(struct MHD_Connection* handle, int secure)
{
    return QueueShortReply(handle, secure, MHD_HTTP_LENGTH_REQUIRED,
                           "<!DOCTYPE html>\n<html><body><p>A form must give its length (Content-Length).</p>"
                           "</body></html>\n",
                           nullptr);
}

// The name of a "Host" header (or of an origin's host part) without its
// port, in lower case, and the port ("" when it gives none).
void SplitHost(const std::string& host, std::string* name, std::string* port)
{
    std::string text = host;
    port->clear();
    if (!text.empty() && text[0] == '[') {
        const size_t close = text.find(']');
        if (close == std::string::npos) {
            *name = text;
        } else {
            *name = text.substr(1, close - 1);
            if (close + 1 < text.size() && text[close + 1] == ':')
                *port = text.substr(close + 2);
        }
    } else {
        const size_t colon = text.find(':');
        // More than one colon: a bare IPv6 address, no port.
        if (colon != std::string::npos && text.find(':', colon + 1) == std::string::npos) {
            *name = text.substr(0, colon);
            *port = text.substr(colon + 1);
        } else {
            *name = text;
        }
    }
    for (char& c : *name)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    if (!name->empty() && name->back() == '.')
        name->pop_back();
}

// A "Host" value: a name (letters, digits and the characters a name may
// hold, "%" escapes), an IPv4 address or a bracketed IPv6 address, then
// ":" and a port of digits or nothing. No user part ("@"), no path, no
// spaces.
bool IsValidHost(const std::string& host)
{
    size_t at = 0;
    if (!host.empty() && host[0] == '[') {
        const size_t close = host.find(']');
        if (close == std::string::npos || close == 1)
            return false;
        for (size_t i = 1; i < close; ++i)
            if (!isxdigit(static_cast<unsigned char>(host[i])) && host[i] != ':' && host[i] != '.')
                return false;
        at = close + 1;
    } else {
        static const char kNameMarks[] = "-._~!$&'()*+,;=%";
        while (at < host.size() && host[at] != ':') {
            const unsigned char c = static_cast<unsigned char>(host[at]);
            if (!isalnum(c) && !strchr(kNameMarks, c))
                return false;
            ++at;
        }
        if (at == 0)
            return false;
    }
    if (at == host.size())
        return true;
    if (host[at] != ':')
        return false;
    unsigned long port = 0;
    for (++at; at < host.size(); ++at) {
        if (!isdigit(static_cast<unsigned char>(host[at])))
            return false;
        port = port * 10 + static_cast<unsigned long>(host[at] - '0');
        if (port > 65535)
            return false;
    }
    return true;
}

// What the framing of a request's headers says (RFC 9112), gathered over
// its header lines in the order they came.
struct HeaderFraming {
    // The header lines as the library parsed them in place: the key, the
    // value and its length.
    struct Line {
        const char* Key;
        size_t KeySize;
        const char* Value;
        size_t ValueSize;
    };
    std::vector<Line> Lines;
    std::vector<std::string> Lengths;
    std::vector<std::string> Codings;
};

enum MHD_Result CollectFraming(void* cls, enum MHD_ValueKind, const char* key, size_t keySize, const char* value,
                               size_t valueSize)
{
    auto* framing = static_cast<HeaderFraming*>(cls);
    if (!key || !value)
        return MHD_YES;
    framing->Lines.push_back({key, keySize, value, valueSize});
    if (strcasecmp(key, "Content-Length") == 0)
        framing->Lengths.emplace_back(value, valueSize);
    else if (strcasecmp(key, "Transfer-Encoding") == 0)
        framing->Codings.emplace_back(value, valueSize);
    return MHD_YES;
}

bool IsTokenChar(unsigned char c)
{
    return isalnum(c) || (c && strchr("!#$%&'*+-.^_`|~", c));
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// 0 when the request's header lines and framing are sound; otherwise the
// status to refuse it with (the connection is closed after it): 400 for a
// header name that is no token (white space before the colon), a folded
// line, a NUL or other control byte in a value, a length beside a
// transfer coding (a request smuggled behind a proxy that frames by the
// other) or lengths that differ; 501 for a transfer coding other than
// "chunked".
// The library parses the header lines in place, so each line lies in the
// buffer as it came: the key, its colon and white space, the value, the
// line's end (its CR and LF, set to NUL) and the next key. A value cut
// short by a NUL has more bytes before its line's end; a folded line is
// one the library put together elsewhere, its key no longer just before
// its value.
unsigned int FramingFault(struct MHD_Connection* handle)
{
    HeaderFraming framing;
    TRV_Mhd().MHD_get_connection_values_n(handle, MHD_HEADER_KIND, CollectFraming, &framing);
    for (size_t i = 0; i < framing.Lines.size(); ++i) {
        const HeaderFraming::Line& line = framing.Lines[i];
        if (line.KeySize == 0)
            return MHD_HTTP_BAD_REQUEST;
        for (size_t at = 0; at < line.KeySize; ++at)
            if (!IsTokenChar(static_cast<unsigned char>(line.Key[at])))
                return MHD_HTTP_BAD_REQUEST;
        for (size_t at = 0; at < line.ValueSize; ++at) {
            const unsigned char c = static_cast<unsigned char>(line.Value[at]);
            if ((c < 0x20 && c != '\t') || c == 0x7f)
                return MHD_HTTP_BAD_REQUEST;
        }
        const char* keyEnd = line.Key + line.KeySize;
        if (line.Value <= keyEnd || line.Value - keyEnd > 256)
            return MHD_HTTP_BAD_REQUEST;
        for (const char* p = keyEnd + 1; p < line.Value; ++p)
            if (*p != ' ' && *p != '\t')
                return MHD_HTTP_BAD_REQUEST;
        const char* end = line.Value + line.ValueSize;
        if (*end != '\0')
            return MHD_HTTP_BAD_REQUEST;
        if (i + 1 < framing.Lines.size()) {
            const char* next = framing.Lines[i + 1].Key;
            // The next key after a line's LF, or after its CR and LF.
            if (next != end + 1 && !(next == end + 2 && end[1] == '\0'))
                return MHD_HTTP_BAD_REQUEST;
        } else if (end[1] != '\0') {
            // The last line: its end and the empty line after it.
            return MHD_HTTP_BAD_REQUEST;
        }
    }
    if (!framing.Codings.empty()) {
        if (!framing.Lengths.empty())
            return MHD_HTTP_BAD_REQUEST;
        if (framing.Codings.size() != 1 || strcasecmp(Trimmed(framing.Codings[0]).c_str(), "chunked") != 0)
            return MHD_HTTP_NOT_IMPLEMENTED;
    }
    std::string length;
    for (const std::string& value : framing.Lengths) {
        // A list of one length ("4, 4") is that length.
        std::stringstream items(value);
        std::string item;
        while (std::getline(items, item, ',')) {
            item = Trimmed(item);
            if (item.empty() || item.find_first_not_of("0123456789") != std::string::npos)
                return MHD_HTTP_BAD_REQUEST;
            item.erase(0, std::min(item.find_first_not_of('0'), item.size() - 1));
            if (!length.empty() && item != length)
                return MHD_HTTP_BAD_REQUEST;
            length = item;
        }
    }
    return 0;
}

// The number of "Host" headers of the request.
enum MHD_Result CountHost(void* cls, enum MHD_ValueKind, const char* key, const char*)
{
    if (key && strcasecmp(key, "Host") == 0)
        ++*static_cast<int*>(cls);
    return MHD_YES;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

// The names the machine goes by: its host name, the name without its
// domain, and the canonical name its resolver gives.
void AddMachineNames(std::set<std::string>* names)
{
    char host[256] = {};
    if (!TRV_GetHostName(host, sizeof(host)) || !*host)
        return;
    const std::string name = Lower(host);
    names->insert(name);
    names->insert(name.substr(0, name.find('.')));
    struct addrinfo hints = {};
    hints.ai_flags = AI_CANONNAME;
    hints.ai_socktype = SOCK_STREAM;
    struct addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) == 0 && found) {
        if (found->ai_canonname && *found->ai_canonname)
            names->insert(Lower(found->ai_canonname));
        freeaddrinfo(found);
    }
}

// The addresses of every interface of the machine.
void AddMachineAddresses(std::set<std::string>* names)
{
    struct ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return;
    for (const struct ifaddrs* item = list; item; item = item->ifa_next) {
        if (!item->ifa_addr)
            continue;
        char address[INET6_ADDRSTRLEN] = {};
        if (item->ifa_addr->sa_family == AF_INET)
            inet_ntop(AF_INET, &reinterpret_cast<const struct sockaddr_in*>(item->ifa_addr)->sin_addr, address,
                      sizeof(address));
        else if (item->ifa_addr->sa_family == AF_INET6)
            inet_ntop(AF_INET6, &reinterpret_cast<const struct sockaddr_in6*>(item->ifa_addr)->sin6_addr, address,
                      sizeof(address));
        if (*address)
            names->insert(Lower(address));
    }
    freeifaddrs(list);
}

// The first call of a request: the request takes its method, headers,
// cookies, client address and whether it came through TLS.
void ReadRequestHeaders(TRV_HttpServer* server, TRV_HttpServer::Connection* connection,
                        struct MHD_Connection* handle, const char* method)
{
    TRV_HttpConnectionPool* pool = server->GetPool();
    connection->Started = true;
    ForgetHeading(handle);
    connection->Handle = handle;
    connection->PoolId = PoolIdOf(handle);
    pool->HeadersIn(connection->PoolId);
    // The headers are in: the body and the reply get the longer time.
    SetConnectionTimeout(handle, server->GetSettings().ConnectionTimeout);
    TRV_HttpRequest& request = connection->Request;
    request.SetMethod(strcmp(method, MHD_HTTP_METHOD_GET) == 0 || strcmp(method, MHD_HTTP_METHOD_HEAD) == 0
                          ? TRV_HTTP_GET
                          : strcmp(method, MHD_HTTP_METHOD_POST) == 0 ? TRV_HTTP_POST : TRV_HTTP_OTHER);
    TRV_Mhd().MHD_get_connection_values(handle, MHD_HEADER_KIND, OnHeader, &request);
    TRV_Mhd().MHD_get_connection_values(handle, MHD_COOKIE_KIND, OnHeader, &request);
    const std::string address = ClientAddress(handle);
    if (!address.empty())
        request.SetClientAddress(address.c_str());
    request.SetSecure(server->IsSecure());
}

// The reply to a request its headers already refuse (no slot, a framing
// fault, a bad or foreign host), queued; nothing when it goes on.
std::optional<enum MHD_Result> RefuseByHeaders(TRV_HttpServer* server, TRV_HttpServer::Connection* connection,
                                               struct MHD_Connection* handle, const char* version)
{
    TRV_HttpConnectionPool* pool = server->GetPool();
    TRV_HttpRequest& request = connection->Request;
    const ConnectionSlot* slot = SlotOf(handle);
    if (!slot || slot->Over) {
        pool->Replying(connection->PoolId);
        return QueueBusyReply(handle, server->IsSecure(), slot ? slot->Over : TRV_HTTP_POOL_FULL) ? MHD_YES
                                                                                                  : MHD_NO;
    }
    if (const unsigned int fault = FramingFault(handle)) {
        pool->Replying(connection->PoolId);
        return QueueFramingReply(handle, server->IsSecure(), fault) ? MHD_YES : MHD_NO;
    }
    if (!request.GetHeader("Transfer-Encoding").empty())
        Remember(&t_Chunked, handle);
    // A request without "Host" comes from no browser (HTTP/1.0 tools);
    // two of them, or one that is no host, is a bad request, and so is
    // an HTTP/1.1 request without one (RFC 9112).
    int hosts = 0;
    TRV_Mhd().MHD_get_connection_values(handle, MHD_HEADER_KIND, CountHost, &hosts);
    const bool http10 = version && strcmp(version, MHD_HTTP_VERSION_1_0) == 0;
    if (hosts > 1 || (hosts == 0 && !http10) ||
        (!request.GetHeader("Host").empty() && !IsValidHost(request.GetHeader("Host")))) {
        pool->Replying(connection->PoolId);
        return QueueBadHostReply(handle, server->IsSecure()) ? MHD_YES : MHD_NO;
    }
    std::string hostName, hostPort;
    SplitHost(request.GetHeader("Host"), &hostName, &hostPort);
    if (!request.GetHeader("Host").empty() && !server->IsServerName(hostName)) {
        pool->Replying(connection->PoolId);
        return QueueMisdirectedReply(handle, server->IsSecure()) ? MHD_YES : MHD_NO;
    }
    return std::nullopt;
}

// A POST's headers: a reply to a body too large or of no length, or the
// reader of the body that follows.
enum MHD_Result StartPostBody(TRV_HttpServer* server, TRV_HttpServer::Connection* connection,
                              struct MHD_Connection* handle)
{
    TRV_HttpConnectionPool* pool = server->GetPool();
    TRV_HttpRequest& request = connection->Request;
    // The library takes a reply only before a body or after all of
    // it: a form larger than the limit is answered now, unread,
    // and so is one that does not say its length (a chunked body,
    // which no browser sends for a form).
    const std::string length = request.GetHeader("Content-Length");
    char* end = nullptr;
    const unsigned long long announced = strtoull(length.c_str(), &end, 10);
    if (length.empty() || !end || *end != '\0') {
        pool->Replying(connection->PoolId);
        return QueueLengthRequiredReply(handle, server->IsSecure()) ? MHD_YES : MHD_NO;
    }
    if (announced > server->GetSettings().MaxPostBytes) {
        request.SetPostTooLarge();
        return server->Dispatch(connection) ? MHD_YES : MHD_NO;
    }
    // Forms are read here, so that a field posted empty stays a
    // field; multipart bodies go through the library's reader.
    const std::string type = request.GetHeader("Content-Type");
    if (type.rfind("application/x-www-form-urlencoded", 0) == 0)
        connection->UrlEncoded = true;
    else
        connection->Post = TRV_Mhd().MHD_create_post_processor(handle, 8192, OnPostField, connection);
    return MHD_YES;
}

// A part of the body, read or past the limit.
enum MHD_Result TakeBodyPart(TRV_HttpServer* server, TRV_HttpServer::Connection* connection, const char* uploadData,
                             size_t* uploadSize)
{
    TRV_HttpConnectionPool* pool = server->GetPool();
    connection->BodyBytes += *uploadSize;
    pool->BodyBytes(connection->PoolId, *uploadSize);
    if (connection->BodyBytes > server->GetSettings().MaxPostBytes) {
        // Past the limit (a chunked body tells no length): answered
        // now, no more of it read.
        // Past the limit (a body of another method than POST): the
        // library takes no reply in the middle of a body, so the
        // connection is closed, no more of it read.
        connection->Request.SetPostTooLarge();
        return MHD_NO;
    }
    if (connection->UrlEncoded)
        connection->Body.append(uploadData, *uploadSize);
    else if (connection->Post)
        TRV_Mhd().MHD_post_process(connection->Post, uploadData, *uploadSize);
    *uploadSize = 0;
    return MHD_YES;
}

enum MHD_Result OnRequest(void* cls, struct MHD_Connection* handle, const char*, const char* method,
                          const char* version, const char* uploadData, size_t* uploadSize, void** context)
{
    auto* server = static_cast<TRV_HttpServer*>(cls);
    auto* connection = static_cast<TRV_HttpServer::Connection*>(*context);
    if (!connection)
        return MHD_NO;
    if (!connection->Started) {
        ReadRequestHeaders(server, connection, handle, method);
        if (const std::optional<enum MHD_Result> refused = RefuseByHeaders(server, connection, handle, version))
            return *refused;
        if (connection->Request.GetMethod() == TRV_HTTP_POST)
            return StartPostBody(server, connection, handle);
        return MHD_YES;
    }
    if (*uploadSize > 0)
        return TakeBodyPart(server, connection, uploadData, uploadSize);
    if (connection->Later)
        return server->SendLater(connection) ? MHD_YES : MHD_NO;
    if (connection->UrlEncoded && !connection->Request.IsPostTooLarge())
        AddFormFields(connection->Body, &connection->Request);
    return server->Dispatch(connection) ? MHD_YES : MHD_NO;
}

}  // namespace

TRV_HttpServer::TRV_HttpServer(const char* version)
    : m_Version(version ? version : ""),
      m_Pool(std::make_unique<TRV_HttpConnectionPool>()),
      m_Work(std::make_unique<TRV_HttpWorkQueue>()),
      m_LibraryLog(std::make_unique<LibraryLog>())
{
    SetObjectValid(1);
}

TRV_HttpServer::~TRV_HttpServer()
{
    StopAll();
}

std::string TRV_HttpServer::FramingRefusal(unsigned int status) const
{
    const bool tooLarge = status == MHD_HTTP_CONTENT_TOO_LARGE;
    const std::string page =
        tooLarge ? "<!DOCTYPE html>\n<html><body><p>The request's length is too large.</p></body></html>\n"
                 : "<!DOCTYPE html>\n<html><body><p>The request's header lines or length are malformed.</p></body>"
                   "</html>\n";
    std::string reply = tooLarge ? "HTTP/1.1 413 Content Too Large\r\n" : "HTTP/1.1 400 Bad Request\r\n";
    reply += "Content-Type: text/html; charset=utf-8\r\nContent-Length: " + std::to_string(page.size()) +
             "\r\nConnection: close\r\nX-Content-Type-Options: nosniff\r\nX-Frame-Options: DENY\r\n"
             "Content-Security-Policy: " +
             std::string(TRV_HTTP_CONTENT_SECURITY_POLICY) + "\r\nReferrer-Policy: no-referrer\r\nCache-Control: no-store\r\n";
    if (m_Secure)
        reply += "Strict-Transport-Security: " + std::string(TRV_HTTP_STRICT_TRANSPORT_SECURITY) + "\r\n";
    return reply + "\r\n" + page;
}

void TRV_HttpServer::SetLibraryLogClock(std::function<int64_t()> milliseconds)
{
    std::lock_guard<std::mutex> guard(m_LibraryLog->Lock);
    m_LibraryLog->Milliseconds = std::move(milliseconds);
}

void TRV_HttpServer::LibraryMessage(const char* text)
{
    LibraryLog& log = *m_LibraryLog;
    uint32_t unwritten = 0, kinds = 0, most = 0;
    std::string mostText;
    bool write = false;
    {
        std::lock_guard<std::mutex> guard(log.Lock);
        log.Last = text;
        const int64_t ms =
            log.Milliseconds ? log.Milliseconds() : static_cast<int64_t>(TRV_GetTickCountUs() / 1000);
        const int64_t minute = ms / 60000;
        if (minute != log.Minute) {
            for (const auto& [seen, count] : log.Texts) {
                unwritten += count;
                kinds += count ? 1 : 0;
                if (count > most) {
                    most = count;
                    mostText = seen;
                }
            }
            unwritten += log.Other;
            kinds += log.Other ? 1 : 0;
            log.Minute = minute;
            log.Written = 0;
            log.Texts.clear();
            log.Other = 0;
        }
        const auto found = log.Texts.find(text);
        if (found == log.Texts.end() && log.Written < kLibraryLinesPerMinute && log.Texts.size() < kLibraryTextsKept) {
            log.Texts.emplace(text, 0);
            ++log.Written;
            write = true;
        } else if (found != log.Texts.end()) {
            ++found->second;
        } else if (log.Texts.size() < kLibraryTextsKept) {
            log.Texts.emplace(text, 1);
        } else {
            ++log.Other;
        }
    }
    if (unwritten && most)
        TRV_REPORT(TRV_LEVEL_DEBUG,
                   "HTTP server: %u more messages of %u kinds in the last minute, not written one by one (%u of "
                   "them \"%s\")",
                   unwritten, kinds, most, mostText.c_str());
    else if (unwritten)
        TRV_REPORT(TRV_LEVEL_DEBUG,
                   "HTTP server: %u more messages of %u kinds in the last minute, not written one by one", unwritten,
                   kinds);
    if (write)
        TRV_REPORT(TRV_LEVEL_DEBUG, "HTTP server: %s", text);
}

int TRV_HttpServer::StartProcess(uint16_t port, const tagTRV_HTTP_SETTINGS& settings, uint32_t* error)
{
    uint32_t localError = 0;
    if (!error)
        error = &localError;
    *error = 0;
    StopAll();
    m_Settings = settings;
    struct sockaddr_storage address;
    memset(&address, 0, sizeof(address));
    // epoll where the system has it: no limit of select() on descriptor numbers.
    unsigned int flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_ERROR_LOG | MHD_USE_AUTO | MHD_ALLOW_SUSPEND_RESUME;
    const std::string& bind = settings.BindAddress;
    if (bind.empty() || bind == "*") {
        auto* in6 = reinterpret_cast<struct sockaddr_in6*>(&address);
        in6->sin6_family = AF_INET6;
        in6->sin6_addr = in6addr_any;
        in6->sin6_port = htons(port);
        flags |= MHD_USE_DUAL_STACK;
    } else if (bind.find(':') != std::string::npos) {
        auto* in6 = reinterpret_cast<struct sockaddr_in6*>(&address);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(port);
        if (inet_pton(AF_INET6, bind.c_str(), &in6->sin6_addr) != 1) {
            *error = TRV_HTTP_ERR_ADDRESS;
            TRV_REPORT(TRV_LEVEL_ERROR, "Invalid web server address - %s", bind.c_str());
            return 0;
        }
        flags |= MHD_USE_IPv6;
    } else {
        auto* in4 = reinterpret_cast<struct sockaddr_in*>(&address);
        in4->sin_family = AF_INET;
        in4->sin_port = htons(port);
        if (inet_pton(AF_INET, bind.c_str(), &in4->sin_addr) != 1) {
            *error = TRV_HTTP_ERR_ADDRESS;
            TRV_REPORT(TRV_LEVEL_ERROR, "Invalid web server address - %s", bind.c_str());
            return 0;
        }
    }
    m_Secure = 0;
    m_CertPem.clear();
    m_KeyPem.clear();
    if (!settings.CertificateFile.empty() || !settings.KeyFile.empty()) {
        if (!ReadTextFile(settings.CertificateFile, &m_CertPem) || !ReadTextFile(settings.KeyFile, &m_KeyPem)) {
            *error = TRV_HTTP_ERR_TLS_FILES;
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot read the web server's certificate or key - %s, %s", settings.CertificateFile.c_str(),
                       settings.KeyFile.c_str());
            return 0;
        }
        flags |= MHD_USE_TLS;
        m_Secure = 1;
    }
    m_ServerNames.clear();
    if (bind.empty() || bind == "*" || bind == "0.0.0.0" || bind == "::")
        AddMachineAddresses(&m_ServerNames);
    else
        m_ServerNames.insert(Lower(bind));
    if (settings.HostNames.empty()) {
        m_ServerNames.insert("localhost");
        AddMachineNames(&m_ServerNames);
    }
    for (const std::string& name : settings.HostNames) {
        std::string host, port;
        SplitHost(name, &host, &port);
        if (!host.empty())
            m_ServerNames.insert(host);
    }
    // The bound the descriptors allow: the process may open as many files
    // as its hard limit says, the rest of the server keeps some of them,
    // and the library holds a few more than the pool's bound (those told
    // to wait); beyond them new connections stay in the listen queue.
    const uint64_t files = TRV_RaiseOpenFileLimit();
    const uint64_t usable = files > 2 * kFilesKept ? files - kFilesKept : files / 2;
    const uint64_t wanted = std::max<uint64_t>(settings.ConnectionLimit, 1);
    const unsigned int libraryLimit =
        static_cast<unsigned int>(std::max<uint64_t>(std::min(wanted + WaitingRoom(wanted), usable), 2));
    TRV_HttpConnectionPool::Limits limits;
    limits.Connections = static_cast<uint32_t>(
        std::min<uint64_t>(wanted, libraryLimit - std::min<uint64_t>(WaitingRoom(wanted), libraryLimit / 2)));
    if (limits.Connections < wanted)
        TRV_REPORT(TRV_LEVEL_WARNING,
                   "The web server holds %u connections at once, not %u: the process may open %llu files",
                   limits.Connections, static_cast<unsigned>(wanted), static_cast<unsigned long long>(files));
    limits.PerAddress = settings.PerAddressLimit;
    limits.HeaderMs = settings.HeaderDeadline * 1000;
    limits.BodyMs = settings.BodyTimeout * 1000;
    limits.BodyMinRate = settings.BodyMinRate;
    limits.ReplyMs = settings.ReplyTimeout * 1000;
    limits.ReplyMinRate = settings.ReplyMinRate;
    limits.PipelinedRequests = settings.PipelinedRequests;
    limits.KeepAliveMs = settings.KeepAliveTimeout * 1000;
    limits.BusyKeepAliveMs = settings.BusyKeepAliveTimeout * 1000;
    m_Pool->Configure(limits);
    if (!m_Pool->Lock("TRV_HttpServer", error)) {
        *error = TRV_HTTP_ERR_START;
        return 0;
    }
    if (!m_Work->Start(settings.Workers, settings.WorkWaiting)) {
        m_Pool->Unlock(__FILE__);
        *error = TRV_HTTP_ERR_START;
        return 0;
    }
    {
        std::lock_guard<std::mutex> guard(m_LibraryLog->Lock);
        m_LibraryLog->Last.clear();
    }
    struct MHD_Daemon* daemon = nullptr;
    using UriCallback = void* (*)(void*, const char*, struct MHD_Connection*);
    using LogCallback = void (*)(void*, const char*, va_list);
    const UriCallback uriCallback = OnUri;
    const LogCallback logCallback = LogFromLibrary;
    using ConnectionCallback = void (*)(void*, struct MHD_Connection*, void**, enum MHD_ConnectionNotificationCode);
    const ConnectionCallback connectionCallback = OnConnection;
    const unsigned int hardPerAddress = static_cast<unsigned int>(
        std::min<uint64_t>(libraryLimit, uint64_t{settings.PerAddressLimit} * 2));
    if (m_Secure)
        daemon = TRV_Mhd().MHD_start_daemon(
            flags, port, nullptr, nullptr, OnRequest, this, MHD_OPTION_EXTERNAL_LOGGER, logCallback, this,
            MHD_OPTION_SOCK_ADDR, &address,
            MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned int>(settings.Threads ? settings.Threads : 1),
            MHD_OPTION_CONNECTION_LIMIT, libraryLimit,
            MHD_OPTION_PER_IP_CONNECTION_LIMIT, hardPerAddress,
            MHD_OPTION_NOTIFY_CONNECTION, connectionCallback, this,
            MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned int>(settings.HeaderTimeout),
            MHD_OPTION_URI_LOG_CALLBACK, uriCallback, this, MHD_OPTION_NOTIFY_COMPLETED, OnCompleted, this,
            MHD_OPTION_HTTPS_MEM_KEY, m_KeyPem.c_str(),
            MHD_OPTION_HTTPS_MEM_CERT, m_CertPem.c_str(),
            MHD_OPTION_HTTPS_PRIORITIES, TRV_TlsPolicy::GnuTlsPriorities(), MHD_OPTION_END);
    else
        daemon = TRV_Mhd().MHD_start_daemon(
            flags, port, nullptr, nullptr, OnRequest, this, MHD_OPTION_EXTERNAL_LOGGER, logCallback, this,
            MHD_OPTION_SOCK_ADDR, &address,
            MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned int>(settings.Threads ? settings.Threads : 1),
            MHD_OPTION_CONNECTION_LIMIT, libraryLimit,
            MHD_OPTION_PER_IP_CONNECTION_LIMIT, hardPerAddress,
            MHD_OPTION_NOTIFY_CONNECTION, connectionCallback, this,
            MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned int>(settings.HeaderTimeout),
            MHD_OPTION_URI_LOG_CALLBACK, uriCallback, this, MHD_OPTION_NOTIFY_COMPLETED, OnCompleted, this,
            MHD_OPTION_END);
    if (!daemon) {
        m_Work->Stop();
        m_Pool->Unlock(__FILE__);
        *error = TRV_HTTP_ERR_START;
        std::string reason;
        {
            std::lock_guard<std::mutex> guard(m_LibraryLog->Lock);
            reason = m_LibraryLog->Last;
        }
        // "Failed to bind to port N: Address already in use": the reason.
        const size_t colon = reason.rfind(": ");
        if (reason.rfind("Failed to bind to port", 0) == 0 && colon != std::string::npos)
            reason.erase(0, colon + 2);
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot listen on port %u: %s", static_cast<unsigned>(port),
                   reason.empty() ? "the HTTP library refused to start" : reason.c_str());
        return 0;
    }
    m_Daemon = daemon;
    const union MHD_DaemonInfo* info = TRV_Mhd().MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_BIND_PORT);
    m_Port = info ? info->port : port;
    return 1;
}

int TRV_HttpServer::StopAll()
{
    // The waiting connections get their replies before the library closes
    // them (it must not stop with connections suspended).
    m_Work->Stop();
    if (m_Daemon) {
        TRV_Mhd().MHD_stop_daemon(static_cast<struct MHD_Daemon*>(m_Daemon));
        m_Daemon = nullptr;
    }
    m_Pool->Unlock(__FILE__);
    m_Port = 0;
    return 1;
}

int TRV_HttpServer::AddPageHeader(tagTRV_HTTP_WEB_DATA* webData)
{
    if (webData)
        webData->HeaderAdded = 1;
    return 1;
}

int TRV_HttpServer::AddPageFooter(tagTRV_HTTP_WEB_DATA*)
{
    return 1;
}

int TRV_HttpServer::Dispatch(Connection* connection)
{
    auto reply = std::make_unique<TRV_HttpReply>();
    int handled = 0;
    // The page is made without a time; its sending has one.
    m_Pool->Working(connection->PoolId);
    try {
        handled = HandleRequest(&connection->Request, reply.get());
    } catch (const std::exception& error) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HttpServer::Dispatch: request failed - %s", error.what());
        handled = 0;
    }
    if (!handled || !reply->Later.Work)
        return SendReply(connection, *reply, handled);
    // The reply is made by a worker; the connection waits without its
    // thread, which serves the other connections meanwhile.
    const TRV_HttpLaterWork later = std::move(reply->Later);
    reply->Later = TRV_HttpLaterWork();
    connection->Later = std::move(reply);
    struct MHD_Connection* handle = connection->Handle;
    TRV_HttpWorkQueue::Job job;
    job.Urgent = later.Urgent;
    job.StillUrgent = later.StillUrgent;
    job.Known = later.Known;
    job.Run = [connection, handle, work = later.Work] {
        try {
            connection->LaterHandled = work(connection->Later.get());
        } catch (const std::exception& error) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HttpServer::Dispatch: request failed - %s", error.what());
            connection->LaterHandled = 0;
        }
        TRV_Mhd().MHD_resume_connection(handle);
    };
    job.Refuse = [connection, handle, refused = later.Refused] {
        if (refused)
            refused(connection->Later.get());
        connection->LaterHandled = refused ? 1 : 0;
        TRV_Mhd().MHD_resume_connection(handle);
    };
    if (m_Work->Submit(std::move(job), [handle] { TRV_Mhd().MHD_suspend_connection(handle); }))
        return 1;
    if (later.Refused)
        later.Refused(connection->Later.get());
    connection->LaterHandled = later.Refused ? 1 : 0;
    return SendLater(connection);
}

int TRV_HttpServer::SendLater(Connection* connection)
{
    std::unique_ptr<TRV_HttpReply> reply = std::move(connection->Later);
    return SendReply(connection, *reply, connection->LaterHandled);
}

int TRV_HttpServer::SendReply(Connection* connection, TRV_HttpReply& reply, int handled)
{
    m_Pool->Replying(connection->PoolId);
    struct MHD_Response* response = nullptr;
    unsigned int status = reply.StatusCode ? reply.StatusCode : 200;
    if (!handled) {
        static const char kNotFound[] = "<!DOCTYPE html>\n<html><body><p>The requested page cannot be served.</p></body></html>\n";
        response = TRV_Mhd().MHD_create_response_from_buffer(sizeof(kNotFound) - 1, const_cast<char*>(kNotFound),
                                                   MHD_RESPMEM_PERSISTENT);
        TRV_Mhd().MHD_add_response_header(response, "Content-Type", "text/html; charset=utf-8");
        status = MHD_HTTP_NOT_FOUND;
        reply.NoStore = 1;
        reply.Headers.clear();
    } else if (reply.ReplyKind == TRV_HTTP_REPLY_FILE) {
        const int fd = OpenReplyFile(reply);
        struct stat info;
        if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
            (!reply.FileDirectory.empty() && info.st_nlink != 1)) {
            if (fd >= 0)
                close(fd);
            struct MHD_Response* missing = TRV_Mhd().MHD_create_response_from_buffer(0, nullptr, MHD_RESPMEM_PERSISTENT);
            if (!missing)
                return 0;
            const enum MHD_Result queued = TRV_Mhd().MHD_queue_response(connection->Handle, MHD_HTTP_NOT_FOUND, missing);
            TRV_Mhd().MHD_destroy_response(missing);
            return queued == MHD_YES ? 1 : 0;
        }
        response = TRV_Mhd().MHD_create_response_from_fd(static_cast<uint64_t>(info.st_size), fd);
        if (!response) {
            close(fd);
            return 0;
        }
        TRV_Mhd().MHD_add_response_header(response, "Content-Type", reply.FileContentType.c_str());
        if (!reply.FileDisposition.empty())
            TRV_Mhd().MHD_add_response_header(response, "Content-Disposition", reply.FileDisposition.c_str());
    } else if (reply.ReplyKind == TRV_HTTP_REPLY_DATA) {
        const std::string& data = reply.Data.GetData();
        response = TRV_Mhd().MHD_create_response_from_buffer(data.size(), const_cast<char*>(data.data()), MHD_RESPMEM_MUST_COPY);
        TRV_Mhd().MHD_add_response_header(response, "Content-Type", reply.Data.GetContentType().c_str());
        if (!reply.Data.GetContentDisposition().empty())
            TRV_Mhd().MHD_add_response_header(response, "Content-Disposition", reply.Data.GetContentDisposition().c_str());
    } else if (!reply.Page.GetRedirect().empty()) {
        response = TRV_Mhd().MHD_create_response_from_buffer(0, nullptr, MHD_RESPMEM_PERSISTENT);
        TRV_Mhd().MHD_add_response_header(response, "Location", reply.Page.GetRedirect().c_str());
        status = connection->Request.GetMethod() == TRV_HTTP_POST ? MHD_HTTP_SEE_OTHER : MHD_HTTP_FOUND;
    } else {
        const std::string html = reply.Page.Build();
        response = TRV_Mhd().MHD_create_response_from_buffer(html.size(), const_cast<char*>(html.data()), MHD_RESPMEM_MUST_COPY);
        TRV_Mhd().MHD_add_response_header(response, "Content-Type", "text/html; charset=utf-8");
    }
    if (!response)
        return 0;
    AddCommonHeaders(response, m_Secure, reply.NoStore);
    for (const auto& [name, value] : reply.Headers)
        TRV_Mhd().MHD_add_response_header(response, name.c_str(), value.c_str());
    // The last request a pipelining client may send: answered, and the
    // connection closed after it, before the library reads more.
    if (m_Pool->IsLast(connection->PoolId))
        TRV_Mhd().MHD_add_response_header(response, "Connection", "close");
    const enum MHD_Result queued = TRV_Mhd().MHD_queue_response(connection->Handle, status, response);
    TRV_Mhd().MHD_destroy_response(response);
    return queued == MHD_YES ? 1 : 0;
}

int TRV_HttpServer::BuildPostToken(tagTRV_HTTP_WEB_DATA* webData, char* buffer, uint32_t size, const char* scope)
{
    if (!buffer || size == 0)
        return 0;
    buffer[0] = '\0';
    char time[32];
    snprintf(time, sizeof(time), "%" PRIx64, static_cast<uint64_t>(::time(nullptr)));
    const std::string mac = TokenMac(webData ? webData->SessionId : "", scope, time);
    if (mac.empty())
        return 0;
    const std::string token = std::string(time) + "." + mac;
    if (token.size() + 1 > size)
        return 0;
    memcpy(buffer, token.c_str(), token.size() + 1);
    return 1;
}

std::string TRV_HttpServer::SignText(const std::string& text) const
{
    const std::string& key = PostTokenKey();
    // Four lines and more: no form token's data (three) is one.
    return key.empty() ? std::string() : TRV_HmacSha256Hex(key, "signed\n\n\n" + text);
}

int TRV_HttpServer::IsServerName(const std::string& host) const
{
    return m_ServerNames.count(host) ? 1 : 0;
}

int TRV_HttpServer::IsSameOrigin(const TRV_HttpRequest* request) const
{
    const std::string origin = request->GetHeader("Origin");
    const std::string site = request->GetHeader("Sec-Fetch-Site");
    if (!origin.empty() && origin != "null") {
        const std::string scheme = request->IsSecure() ? "https://" : "http://";
        if (origin.compare(0, scheme.size(), scheme) != 0)
            return 0;
        std::string name, port, hostName, hostPort;
        SplitHost(origin.substr(scheme.size()), &name, &port);
        SplitHost(request->GetHeader("Host"), &hostName, &hostPort);
        const char* standard = request->IsSecure() ? "443" : "80";
        if (port.empty())
            port = standard;
        if (hostPort.empty())
            hostPort = standard;
        return IsServerName(name) && port == hostPort ? 1 : 0;
    }
    // A page whose referrer policy is "no-referrer" posts with the origin
    // "null": the browser's fetch metadata then tells where it came from.
    if (origin == "null")
        return site == "same-origin" ? 1 : 0;
    return site.empty() || site == "same-origin" || site == "none" ? 1 : 0;
}

int TRV_HttpServer::ValidatePostToken(tagTRV_HTTP_WEB_DATA* webData, const char* scope)
{
    int valid = 0;
    const TRV_HttpRequest* request = webData ? webData->Request : nullptr;
    std::string token;
    if (request && request->GetMethod() == TRV_HTTP_POST && IsSameOrigin(request) &&
        request->GetPostField("token", &token)) {
        const size_t dot = token.find('.');
        if (dot != std::string::npos && dot > 0 && dot < 17) {
            const std::string time = token.substr(0, dot);
            char* end = nullptr;
            const uint64_t issued = strtoull(time.c_str(), &end, 16);
            const uint64_t now = static_cast<uint64_t>(::time(nullptr));
            const std::string expected = TokenMac(webData->SessionId, scope, time);
            if (end && *end == '\0' && issued <= now + 60 && now - std::min(now, issued) <= m_Settings.TokenLifetime &&
                !expected.empty() && TRV_ConstantTimeEquals(expected, token.substr(dot + 1)))
                valid = 1;
        }
    }
    if (!valid && webData && webData->Reply) {
        webData->Reply->StatusCode = 403;
        AddErrorMessage(webData, 200, 1, "%s", "The form cannot be accepted: it is not valid for this session.");
    }
    return valid;
}

int TRV_HttpServer::AddBox(tagTRV_HTTP_WEB_DATA* webData, uint32_t margin, const char* boxClass, int back,
                           const char* backAddress, const std::string& text)
{
    if (!webData || !webData->Reply)
        return 0;
    TRV_HttpPage& page = webData->Reply->Page;
    // A box on a page of its own gets the frame; one the handler adds to
    // its page leaves the frame to the handler.
    const bool framed = !webData->HeaderAdded;
    if (framed)
        AddPageHeader(webData);
    page.AddString("<div class='%s' style='margin-top: %upx; margin-bottom: 20px;'>", boxClass,
                   static_cast<unsigned>(margin));
    page.AddText(text);
    page.AddString("</div>");
    if (backAddress && *backAddress) {
        std::string address;
        for (const char* p = backAddress; *p; ++p)
            if (*p == '\'' || *p == '"' || *p == '<' || *p == '>' || *p == '\\')
                address += ' ';
            else
                address += *p;
        page.AddString("<div class='toolbar'><input type='button' value='Close' data-href='%s'></div>",
                       address.c_str());
    } else if (back) {
        page.AddString("<div class='toolbar'><input type='button' value='Back' data-back></div>");
    }
    if (framed)
        AddPageFooter(webData);
    return 1;
}

namespace {

std::string FormatText(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    const int length = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0)
        return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(length));
    return text;
}

}  // namespace

int TRV_HttpServer::AddErrorMessage(tagTRV_HTTP_WEB_DATA* webData, uint32_t margin, int back, const char* format,
                                    ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatText(format, args);
    va_end(args);
    // A message that names where in the program it arose ("TRV_Class::
    // Member: what") goes to the log whole; the page says only what.
    if (text.rfind("TRV_", 0) == 0) {
        const size_t scope = text.find("::");
        const size_t colon = scope == std::string::npos ? std::string::npos : text.find(": ", scope + 2);
        if (colon != std::string::npos && text.find(' ') > scope) {
            TRV_REPORT(TRV_LEVEL_WARNING, "%s", text.c_str());
            text.erase(0, colon + 2);
        }
    }
    return AddBox(webData, margin, "error_message", back, nullptr, text);
}

int TRV_HttpServer::AddInfoMessage(tagTRV_HTTP_WEB_DATA* webData, uint32_t margin, int back, const char* format,
                                   ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = FormatText(format, args);
    va_end(args);
    return AddBox(webData, margin, "info_message", back, nullptr, text);
}

int TRV_HttpServer::AddMessage(tagTRV_HTTP_WEB_DATA* webData, uint32_t margin, const char* boxClass,
                               const char* backAddress, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = FormatText(format, args);
    va_end(args);
    return AddBox(webData, margin, boxClass, 0, backAddress, text);
}
