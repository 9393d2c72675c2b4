/*
 * Carries length-prefixed frames over a TCP connection, in clear or through OpenSSL. Connect
 * builds the client side completely, TLS included, while an accepted descriptor becomes a TLS
 * connection only in Handshake. From then on m_Ssl decides the path: WriteAll and ReadExact use it
 * when set and the bare descriptor otherwise. The descriptor is non-blocking, so all waiting
 * happens in PollFd against a deadline, and RunTls wraps the OpenSSL calls that may have to wait.
 */
#include "net/TRV_NetSocket.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/ssl.h>

#include "core/TRV_Errors.h"
#include "core/TRV_ReportThrottle.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "digest/private/TRV_CryptoApi.h"
#include "net/TRV_NetFrame.h"
#include "net/TRV_TlsPolicy.h"
#include "net/private/TRV_SslApi.h"

namespace {

using Clock = std::chrono::steady_clock;

// Lets shared_ptr release the context when the last socket using it goes. It also runs for a
// failed, null context, which SSL_CTX_free accepts.
struct ContextFree {
    void operator()(SSL_CTX* context) const { TRV_Ssl().SSL_CTX_free(context); }
};

// A fixed end point lets several waits share one time-out: with 5000 ms, a wait that took 1500
// leaves 3500 for the rest. The infinite time-out becomes max() itself, since adding to the clock
// could not express it.
Clock::time_point Deadline(uint32_t timeout)
{
    return timeout == TRV_INFINITE ? Clock::time_point::max() : Clock::now() + std::chrono::milliseconds(timeout);
}

// Gives the wait in the form poll expects: -1 for no limit, 0 once the deadline has passed. Part
// of a millisecond is cut off, so the last fraction polls without waiting.
int Remaining(Clock::time_point deadline)
{
    if (deadline == Clock::time_point::max())
        return -1;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// The numeric address of the socket's peer, "unknown" when it has none.
std::string PeerAddress(int fd)
{
    struct sockaddr_storage peer = {};
    socklen_t size = sizeof(peer);
    char text[INET6_ADDRSTRLEN] = {};
    if (getpeername(fd, reinterpret_cast<struct sockaddr*>(&peer), &size) == 0) {
        if (peer.ss_family == AF_INET)
            inet_ntop(AF_INET, &reinterpret_cast<const struct sockaddr_in*>(&peer)->sin_addr, text, sizeof(text));
        else if (peer.ss_family == AF_INET6)
            inet_ntop(AF_INET6, &reinterpret_cast<const struct sockaddr_in6*>(&peer)->sin6_addr, text, sizeof(text));
    }
    return *text ? std::string(text) : std::string("unknown");
}

// Milliseconds between two calls of a read's wait hook.
constexpr int kHookSlice = 50;

// 1 ready, 0 time-out, -1 error. With a hook, the wait goes in slices, the
// hook called after each; a hook that answers 0 ends it as an error.
int PollFd(int fd, short events, Clock::time_point deadline, const std::function<int()>* hook = nullptr)
{
    for (;;) {
        pollfd entry = {fd, events, 0};
        int wait = Remaining(deadline);
        // The last stretch of 50 ms or less is not sliced, so that its time-out returns 0. With
        // 120 ms and a hook the waits are about 50, 50 and 20, and the hook runs after the first
        // two.
        const bool sliced = hook && *hook && (wait < 0 || wait > kHookSlice);
        if (sliced)
            wait = kHookSlice;
        int ready = poll(&entry, 1, wait);
        // Ready can also mean an error or hang-up on the descriptor; the caller learns which from
        // its next call or from SO_ERROR.
        if (ready > 0)
            return 1;
        if (ready == 0 && !sliced)
            return 0;
        if (ready == 0) {
            if (!(*hook)())
                return -1;
            continue;
        }
        // A signal only restarts the loop, and the wait is worked out again from the deadline, so
        // signals do not lengthen it.
        if (errno != EINTR)
            return -1;
    }
}

// Binds a client's socket to the local address (any port); 0 with errno
// when the address is not of the family or not the machine's.
int BindSource(int fd, int family, const std::string& source)
{
    // The zeroed port lets the system choose one.
    sockaddr_storage local = {};
    socklen_t length = 0;
    if (family == AF_INET) {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&local);
        v4->sin_family = AF_INET;
        length = sizeof(*v4);
        if (inet_pton(AF_INET, source.c_str(), &v4->sin_addr) != 1)
            length = 0;
    } else if (family == AF_INET6) {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&local);
        v6->sin6_family = AF_INET6;
        length = sizeof(*v6);
        if (inet_pton(AF_INET6, source.c_str(), &v6->sin6_addr) != 1)
            length = 0;
    }
    // An IPv4 source on an IPv6 socket ends here, and Connect moves on to the next resolved
    // address. errno is set by hand because inet_pton leaves it alone for text it cannot parse.
    if (!length) {
        errno = EAFNOSUPPORT;
        return 0;
    }
    return bind(fd, reinterpret_cast<sockaddr*>(&local), length) == 0;
}

std::string LastTlsError()
{
    // Takes the oldest entry of this thread's queue, usually the first cause, and drops the rest.
    // Call it once for each failure: a second call finds the queue empty and gives "unknown
    // error".
    unsigned long code = TRV_Crypto().ERR_get_error();
    char text[256] = "unknown error";
    if (code)
        TRV_Crypto().ERR_error_string_n(code, text, sizeof(text));
    TRV_Crypto().ERR_clear_error();
    return text;
}

// Drives an SSL call that may want to read or write until it completes.
template <typename Call>
int RunTls(SSL* ssl, int fd, Clock::time_point deadline, Call call, const std::function<int()>* hook = nullptr)
{
    // A positive result is the call's own; 0 means the peer ended TLS properly, -1 that the
    // deadline passed, and -3 any other failure, including a hook that answered 0. ReadExact
    // passes -1 and -3 on with the same meaning. The call is repeated unchanged after each wait,
    // as OpenSSL requires, so it must capture the same buffer and size.
    for (;;) {
        // SSL_get_error reads this thread's error queue: an entry left by an
        // earlier, unrelated call would turn a plain "want more" into a failure.
        TRV_Crypto().ERR_clear_error();
        int result = call();
        if (result > 0)
            return result;
        int reason = TRV_Ssl().SSL_get_error(ssl, result);
        // The event comes from OpenSSL and not from the kind of call, because a TLS read may have
        // to write first and a write may have to read.
        short events = reason == SSL_ERROR_WANT_READ ? POLLIN : reason == SSL_ERROR_WANT_WRITE ? POLLOUT : 0;
        if (!events)
            return reason == SSL_ERROR_ZERO_RETURN ? 0 : -3;
        int ready = PollFd(fd, events, deadline, hook);
        if (ready <= 0)
            return ready == 0 ? -1 : -3;
    }
}

// Brings a pinned fingerprint into the form Connect builds from the certificate: "ab:0c" becomes
// "AB0C". Other characters stay, so a mistyped fingerprint fails to match.
std::string NormalizeFingerprint(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c != ':' && c != ' ')
            out += static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
    }
    return out;
}

// TLS writes through the socket's plain write, which raises SIGPIPE when the
// peer has gone; a closed connection is an error return here, never a signal
// that ends the process.
void IgnoreBrokenPipes()
{
    // The signal setting holds for the whole process, so it is made once, by the first socket
    // constructed.
    static std::once_flag once;
    std::call_once(once, [] { signal(SIGPIPE, SIG_IGN); });
}

}  // namespace

// Builds the context that accepted sockets share. The steps stop at the first failure, so the
// queue still holds its cause for the report; the last one confirms that the key belongs to the
// certificate. Null is returned with *error set.
std::shared_ptr<ssl_ctx_st> TRV_NetSocket::MakeServerContext(const TRV_NetSettings& settings, uint32_t* error)
{
    std::shared_ptr<SSL_CTX> context(TRV_Ssl().SSL_CTX_new(TRV_Ssl().TLS_server_method()), ContextFree());
    if (!context || !TRV_TlsPolicy::Apply(context.get()) ||
        TRV_Ssl().SSL_CTX_use_certificate_chain_file(context.get(), settings.CertificateFile.c_str()) != 1 ||
        TRV_Ssl().SSL_CTX_use_PrivateKey_file(context.get(), settings.KeyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        TRV_Ssl().SSL_CTX_check_private_key(context.get()) != 1) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot use the TLS key %s and certificate %s: %s", settings.KeyFile.c_str(),
                   settings.CertificateFile.c_str(), LastTlsError().c_str());
        *error = TRV_ERR_INVALID;
        return nullptr;
    }
    // Without a client CA file no certificate is asked for, and IsPeerVerified answers 0 for each
    // client. With one, the callback lets the handshake go on after a failed check, but OpenSSL
    // keeps the failure for SSL_get_verify_result.
    if (!settings.ClientCaFile.empty()) {
        if (TRV_Ssl().SSL_CTX_load_verify_locations(context.get(), settings.ClientCaFile.c_str(), nullptr) != 1) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot use the client CA file %s: %s", settings.ClientCaFile.c_str(), LastTlsError().c_str());
            *error = TRV_ERR_INVALID;
            return nullptr;
        }
        // Asked for, not required: the connection is marked when it verifies.
        TRV_Ssl().SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, [](int, X509_STORE_CTX*) { return 1; });
    }
    // Lets SSL_write return after part of the data: 40000 bytes may go out as records of 16384,
    // 16384 and 7232, and WriteAll advances by each result. The second mode allows a repeated
    // write to come from another buffer address.
    TRV_Ssl().SSL_CTX_ctrl(context.get(), SSL_CTRL_MODE, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER,
                           nullptr);
    return context;
}

// Chooses how the server will be checked. Without a pinned fingerprint OpenSSL verifies the chain
// during the handshake, against CaFile or the system's default store. With one, no verification is
// set up here, and Connect compares the certificate's digest after the handshake.
std::shared_ptr<ssl_ctx_st> TRV_NetSocket::MakeClientContext(const TRV_NetSettings& settings, uint32_t* error)
{
    std::shared_ptr<SSL_CTX> context(TRV_Ssl().SSL_CTX_new(TRV_Ssl().TLS_client_method()), ContextFree());
    int ok = context && TRV_TlsPolicy::Apply(context.get());
    // A trust file that cannot be read is named as such, not as a TLS
    // failure.
    if (ok && settings.Fingerprint.empty() && !settings.CaFile.empty() &&
        !TRV_NetSettings::CheckTrustFile(settings.CaFile, error))
        return nullptr;
    if (ok && settings.Fingerprint.empty()) {
        ok = settings.CaFile.empty()
                 ? TRV_Ssl().SSL_CTX_set_default_verify_paths(context.get())
                 : TRV_Ssl().SSL_CTX_load_verify_locations(context.get(), settings.CaFile.c_str(), nullptr);
        // With no callback, a chain that does not verify makes SSL_connect itself fail.
        TRV_Ssl().SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, nullptr);
    }
    if (ok && !settings.ClientCertificateFile.empty())
        ok = TRV_Ssl().SSL_CTX_use_certificate_chain_file(context.get(), settings.ClientCertificateFile.c_str()) == 1 &&
             TRV_Ssl().SSL_CTX_use_PrivateKey_file(context.get(), settings.ClientKeyFile.c_str(), SSL_FILETYPE_PEM) == 1;
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot set up the TLS client: %s", LastTlsError().c_str());
        *error = TRV_ERR_INVALID;
        return nullptr;
    }
    TRV_Ssl().SSL_CTX_ctrl(context.get(), SSL_CTRL_MODE, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER,
                           nullptr);
    return context;
}

// Takes ownership of the descriptor, which the destructor closes. A non-null context does not
// start TLS yet; it is kept for Handshake.
TRV_NetSocket::TRV_NetSocket(int fd, std::shared_ptr<ssl_ctx_st> context) : m_Fd(fd), m_Context(std::move(context))
{
    IgnoreBrokenPipes();
    // Needed for the deadlines: a blocking recv or send would wait inside the system call, out of
    // PollFd's reach.
    fcntl(m_Fd, F_SETFL, fcntl(m_Fd, F_GETFL) | O_NONBLOCK);
    int one = 1;
    // Small frames leave at once instead of waiting for earlier data to be acknowledged.
    setsockopt(m_Fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
}

TRV_NetSocket::~TRV_NetSocket()
{
    if (m_Ssl) {
        // Sends the TLS closing message without waiting for the peer's. It has to come before
        // close, as it still writes to the descriptor; SSL_free does not close a descriptor given
        // by SSL_set_fd.
        TRV_Ssl().SSL_shutdown(m_Ssl);
        TRV_Ssl().SSL_free(m_Ssl);
    }
    if (m_Fd >= 0)
        close(m_Fd);
}

// Tries the resolved addresses in order until one connects, then runs the TLS handshake if there
// is a context. Read *error only when null comes back: it is preset before the attempts and is not
// cleared on success.
std::unique_ptr<TRV_NetSocket> TRV_NetSocket::Connect(const char* host, uint16_t port, uint32_t timeout,
                                                      std::shared_ptr<ssl_ctx_st> context,
                                                      const TRV_NetSettings& settings, uint32_t* error)
{
    // Starts before the name lookup. getaddrinfo does not heed it, but the time it takes is
    // missing from the connects, which share this one deadline.
    Clock::time_point deadline = Deadline(timeout);
    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    char service[8];
    snprintf(service, sizeof(service), "%u", static_cast<unsigned>(port));
    if (!host || !*host) {
        *error = TRV_ERR_NOT_FOUND;
        return nullptr;
    }
    if (const int resolved = getaddrinfo(host, service, &hints, &found); resolved != 0) {
        *error = TRV_TranslateResolverError(resolved, errno);
        return nullptr;
    }
    // From here each failed address overwrites *error, so the caller sees the reason of the last
    // one tried.
    std::unique_ptr<TRV_NetSocket> socket;
    *error = ECONNREFUSED;
    for (addrinfo* address = found; address && !socket; address = address->ai_next) {
        int fd = ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) {
            *error = static_cast<uint32_t>(errno);
            continue;
        }
        if (!settings.SourceAddress.empty() && !BindSource(fd, address->ai_family, settings.SourceAddress)) {
            *error = static_cast<uint32_t>(errno);
            close(fd);
            continue;
        }
        int connected = ::connect(fd, address->ai_addr, address->ai_addrlen);
        if (connected != 0 && errno == EINPROGRESS) {
            int ready = PollFd(fd, POLLOUT, deadline);
            // Also stands for a wait that failed rather than ran out.
            int code = ready > 0 ? 0 : ETIMEDOUT;
            socklen_t length = sizeof(code);
            // Writable only means that the attempt is over; SO_ERROR says whether it succeeded.
            if (ready > 0)
                getsockopt(fd, SOL_SOCKET, SO_ERROR, &code, &length);
            // Puts the outcome into errno, so that immediate and delayed failures share the branch
            // below.
            connected = code == 0 ? 0 : (errno = code, -1);
        }
        if (connected != 0) {
            *error = static_cast<uint32_t>(errno);
            close(fd);
            continue;
        }
        socket.reset(new TRV_NetSocket(fd, context));
    }
    freeaddrinfo(found);
    // Covers two cases: no address worked, giving null, or the connection is to stay in clear.
    if (!socket || !context)
        return socket;

    socket->m_Ssl = TRV_Ssl().SSL_new(context.get());
    // From here on an early return destroys the socket, which frees m_Ssl and closes the
    // descriptor.
    if (!socket->m_Ssl || !TRV_Ssl().SSL_set_fd(socket->m_Ssl, socket->m_Fd)) {
        *error = TRV_ERR_NO_MEMORY;
        return nullptr;
    }
    // Names the wanted host in the handshake, so a server with several certificates can choose the
    // right one.
    TRV_Ssl().SSL_ctrl(socket->m_Ssl, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name, const_cast<char*>(host));
    // Chain verification alone would accept a valid certificate issued for another host. The host
    // is tried as a numeric address first; when it does not parse as one, it is checked as a name.
    if (settings.Fingerprint.empty()) {
        X509_VERIFY_PARAM* param = TRV_Ssl().SSL_get0_param(socket->m_Ssl);
        if (!TRV_Crypto().X509_VERIFY_PARAM_set1_ip_asc(param, host))
            TRV_Crypto().X509_VERIFY_PARAM_set1_host(param, host, 0);
    }
    SSL* ssl = socket->m_Ssl;
    // A slow connect may have used up the time, so the handshake gets at least this minimum,
    // counted from now. Connect can therefore take longer than the time-out passed in.
    deadline = std::max(deadline, Deadline(TRV_NET_HANDSHAKE_MIN_TIMEOUT));
    if (RunTls(ssl, socket->m_Fd, deadline, [ssl] { return TRV_Ssl().SSL_connect(ssl); }) <= 0) {
        long verified = TRV_Ssl().SSL_get_verify_result(ssl);
        // A server that closed the connection before answering (a busy one
        // does) is no failed check of the server.
        const unsigned long code = TRV_Crypto().ERR_peek_error();
        // An empty error queue counts as closed too, so a handshake that ran out of time also
        // gives ECONNRESET and not TRV_ERR_LOGIN_REFUSED.
        const bool closed = verified == X509_V_OK &&
                            (!code || ERR_GET_LIB(code) == ERR_LIB_SYS ||
                             ERR_GET_REASON(code) == SSL_R_UNEXPECTED_EOF_WHILE_READING);
        // A closed connection is the caller's to tell (it may try again);
        // a failed check is an error of its own.
        TRV_REPORT(closed ? TRV_LEVEL_DEBUG : TRV_LEVEL_ERROR, "TLS handshake with %s:%u failed: %s", host,
                   static_cast<unsigned>(port),
                   verified != X509_V_OK ? TRV_Crypto().X509_verify_cert_error_string(verified)
                   : closed              ? "the server closed the connection"
                                         : LastTlsError().c_str());
        // LastTlsError empties the queue only in the branch that calls it; the other two leave
        // entries behind.
        TRV_Crypto().ERR_clear_error();
        *error = closed ? ECONNRESET : TRV_ERR_LOGIN_REFUSED;
        return nullptr;
    }
    if (!settings.Fingerprint.empty()) {
        // This call hands over a reference of its own, released by X509_free below, which accepts
        // null when the server sent no certificate.
        X509* peer = TRV_Ssl().SSL_get1_peer_certificate(ssl);
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        std::string seen;
        if (peer && TRV_Crypto().X509_digest(peer, TRV_Crypto().EVP_sha256(), digest, &length)) {
            char hex[3];
            // The 32 bytes of SHA-256 become 64 upper-case digits without separators; a byte of 10
            // gives "0A".
            for (unsigned int i = 0; i < length; ++i) {
                snprintf(hex, sizeof(hex), "%02X", digest[i]);
                seen += hex;
            }
        }
        TRV_Crypto().X509_free(peer);
        // The test for empty matters when the pin consists only of separators: ":" normalizes to
        // nothing and would otherwise equal a missing certificate.
        if (seen.empty() || seen != NormalizeFingerprint(settings.Fingerprint)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "The certificate of %s:%u does not match the pinned fingerprint", host,
                       static_cast<unsigned>(port));
            *error = TRV_ERR_LOGIN_REFUSED;
            return nullptr;
        }
    }
    return socket;
}

TRV_ReportThrottle& TRV_NetSocket::GetHandshakeReports()
{
    // One throttle for all sockets, since a limit held by each connection would not slow a flood
    // of new ones.
    static TRV_ReportThrottle throttle;
    return throttle;
}

// The server's half of TLS, for accepted sockets; Connect does its own. Call it before any read or
// write: until m_Ssl is set, both would use the connection in clear. Without a context there is
// nothing to do and it succeeds. After 0 the destructor cleans up.
int TRV_NetSocket::Handshake(uint32_t timeout)
{
    if (!m_Context)
        return 1;
    m_Ssl = TRV_Ssl().SSL_new(m_Context.get());
    if (!m_Ssl || !TRV_Ssl().SSL_set_fd(m_Ssl, m_Fd))
        return 0;
    SSL* ssl = m_Ssl;
    if (RunTls(ssl, m_Fd, Deadline(timeout), [ssl] { return TRV_Ssl().SSL_accept(ssl); }) <= 0) {
        // A flood of clients that never finish one writes a line an
        // address a minute, at most ten a minute in all.
        const std::string address = PeerAddress(m_Fd);
        GetHandshakeReports().Report(TRV_REPORT, TRV_LEVEL_WARNING, address, "TLS handshake with a client failed",
                                     "TLS handshake with a client failed from %s: %s", address.c_str(),
                                     LastTlsError().c_str());
        return 0;
    }
    return 1;
}

int TRV_NetSocket::IsPeerVerified() const
{
    if (!m_Ssl)
        return 0;
    X509* peer = TRV_Ssl().SSL_get1_peer_certificate(m_Ssl);
    // Both tests are needed: OpenSSL also reports X509_V_OK when the peer sent no certificate at
    // all.
    int verified = peer && TRV_Ssl().SSL_get_verify_result(m_Ssl) == X509_V_OK;
    TRV_Crypto().X509_free(peer);
    return verified;
}

std::string TRV_NetSocket::GetProtocolVersion() const
{
    // Also empty on an accepted TLS socket until Handshake has run.
    return m_Ssl ? TRV_Ssl().SSL_get_version(m_Ssl) : "";
}

// After a 0 part of the data may already have gone out, so the peer can be left in the middle of a
// frame and the connection should be dropped. A size of 0 succeeds without touching the socket.
int TRV_NetSocket::WriteAll(const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    // One minute for the whole buffer, not for each piece.
    Clock::time_point deadline = Deadline(60000);
    while (size) {
        // SSL_write takes an int, so a piece is capped at 1 GiB; 2.5 GiB needs at least three.
        int chunk = static_cast<int>(size > (1u << 30) ? (1u << 30) : size);
        int written;
        if (m_Ssl) {
            SSL* ssl = m_Ssl;
            written = RunTls(ssl, m_Fd, deadline, [ssl, bytes, chunk] { return TRV_Ssl().SSL_write(ssl, bytes, chunk); });
            if (written <= 0)
                return 0;
        } else {
            written = static_cast<int>(send(m_Fd, bytes, chunk, MSG_NOSIGNAL));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                // A full send buffer is no failure; the same bytes are offered again once the
                // socket is writable.
                if ((errno != EAGAIN && errno != EWOULDBLOCK) || PollFd(m_Fd, POLLOUT, deadline) <= 0)
                    return 0;
                continue;
            }
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return 1;
}

// Gives 1 when all bytes have arrived, 0 for an end before the first byte if allowCleanEnd permits
// it, -1 for a time-out and -3 for a broken connection. The deadline covers the whole read, so a
// peer sending single bytes cannot stretch it. Bytes read before a failure are not given back.
int TRV_NetSocket::ReadExact(void* data, size_t size, uint32_t timeout, int allowCleanEnd)
{
    char* bytes = static_cast<char*>(data);
    size_t done = 0;
    Clock::time_point deadline = Deadline(timeout);
    while (done < size) {
        int chunk = static_cast<int>(size - done > (1u << 30) ? (1u << 30) : size - done);
        int got;
        if (m_Ssl) {
            SSL* ssl = m_Ssl;
            char* at = bytes + done;
            got = RunTls(ssl, m_Fd, deadline, [ssl, at, chunk] { return TRV_Ssl().SSL_read(ssl, at, chunk); }, &m_WaitHook);
            if (got == -1)
                return -1;
            // Over TLS a peer that drops the connection without the closing message also counts as
            // a clean end, provided nothing of this read has arrived.
            if (got < 0)
                return done == 0 && allowCleanEnd ? 0 : -3;
        } else {
            got = static_cast<int>(recv(m_Fd, bytes + done, chunk, 0));
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                if (errno != EAGAIN && errno != EWOULDBLOCK)
                    return -3;
                int ready = PollFd(m_Fd, POLLIN, deadline, &m_WaitHook);
                if (ready == 0)
                    return -1;
                if (ready < 0)
                    return -3;
                continue;
            }
        }
        // With 10 bytes wanted, an end after none gives 0 if allowed; an end after 3 gives -3.
        if (got == 0)
            return done == 0 && allowCleanEnd ? 0 : -3;
        done += static_cast<size_t>(got);
    }
    return 1;
}

// Reads the length prefix, then that many bytes. Only the prefix may meet a clean end, because the
// peer may leave between frames but not inside one. The body's time-out starts afresh, so a frame
// can take up to twice the time given.
int TRV_NetSocket::ReadFrame(std::string* payload, uint32_t maxSize, uint32_t timeout)
{
    uint8_t prefix[TRV_NET_FRAME_PREFIX];
    int read = ReadExact(prefix, sizeof(prefix), timeout, 1);
    if (read == 0)
        return TRV_NET_READ_CLOSED;
    if (read < 0)
        return read == -1 ? TRV_NET_READ_TIMEOUT : TRV_NET_READ_BROKEN;
    uint32_t length = TRV_NetDecodeLength(prefix);
    // Checked before the buffer grows, so the peer's number cannot cause a huge allocation. The
    // body stays unread, and the next read would take it for a prefix, so the connection cannot be
    // used for further frames.
    if (length > maxSize)
        return TRV_NET_READ_TOO_LARGE;
    // A length of 0 gives an empty payload and still succeeds. When the body fails, the payload
    // has its full size but not its full content, so use it only after TRV_NET_READ_OK.
    payload->resize(length);
    // Once a frame has begun, its rest must follow promptly.
    read = ReadExact(payload->data(), length, timeout == TRV_INFINITE ? 60000 : timeout, 0);
    if (read < 0)
        return read == -1 ? TRV_NET_READ_TIMEOUT : TRV_NET_READ_BROKEN;
    return TRV_NET_READ_OK;
}

void TRV_NetSocket::Shutdown()
{
    // Ends both directions, which wakes a thread waiting in PollFd. The descriptor stays open
    // until the destructor, so its number cannot be reused under a thread still working with it.
    if (m_Fd >= 0)
        ::shutdown(m_Fd, SHUT_RDWR);
}
