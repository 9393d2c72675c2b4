/*
 * Sends a file to a Tika server with PUT over one kept connection and streams the extracted text
 * back to a callback; one-shot GET and PUT exchanges share that connection. Connect and
 * InitDataBuffer must both have succeeded before text is fetched, because SendFile refuses to work
 * without a socket or a buffer. GetFileText picks a reply walk; BeginReply sends the file and
 * checks the reply header, after which the walk decodes the chunked body. Text gathers in
 * m_Buffer, which also carries the file's bytes on the way out, and HandOver passes it to the
 * callback. Failures go through Fail, which can clear m_Valid.
 */
#include "client/TRV_TikaDataClient.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_File.h"
#include "net/TRV_TcpSock.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "threads/TRV_Event.h"
#include "tika/TRV_TikaConfigHbk.h"

namespace {

// The window through which the reply header and chunk size lines pass.
constexpr uint32_t kWindowSize = 512;
// A chunk size line is at most this long.
constexpr uint32_t kMaxSizeLine = 6;
// Window of a one-shot exchange's reply header, and its body limit.
constexpr uint32_t kGetHeaderWindow = 2048;
constexpr uint32_t kGetContentSize = 65535;
// Bytes moved per send or receive in a one-shot exchange; the receiving array of this size lies on
// the stack.
constexpr uint32_t kGetPiece = 4096;
// The largest body a one-shot upload's reply may declare.
constexpr uint64_t kPutContentLimit = 1024000000;

// A wait of zero only polls the event, so this can be called between pieces of data without
// delaying them. A null event means the caller cannot abort.
bool IsAborted(TRV_Event* abortEvent)
{
    return abortEvent && abortEvent->Wait(0) == TRV_WAIT_OBJECT;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // The cast matters: tolower is undefined for negative values other than EOF, and a plain char
    // from the network can be negative.
    c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace

// Reads the hexadecimal digits, skips blanks, then accepts only the line's end or a semicolon,
// whose extension is ignored. "1F4" gives 1*256 + 15*16 + 4 = 500 and "a;x=1" gives 10, while "5
// 3" and a line without a leading digit are refused, leaving *size untouched. There is no overflow
// test: the V2 and V3 walks pass at most 6 characters, so their value stays within 0xFFFFFF.
int TRV_TikaDataClient::ParseChunkSize(const char* line, uint32_t length, uint32_t* size)
{
    uint32_t value = 0;
    uint32_t i = 0;
    for (; i < length && HexValue(line[i]) >= 0; i++)
        value = value * 16 + static_cast<uint32_t>(HexValue(line[i]));
    if (i == 0)
        return 0;
    while (i < length && (line[i] == ' ' || line[i] == '\t'))
        i++;
    if (i < length && line[i] != ';')
        return 0;
    *size = value;
    return 1;
}

// Neither connects nor allocates: Connect and InitDataBuffer have to be called before a file can
// be sent.
TRV_TikaDataClient::TRV_TikaDataClient(TRV_TikaConfigHbk* config, const char* serverName, uint16_t port)
    : m_Config(config), m_PortNumber(port)
{
    SetServerName(serverName);
    m_Valid = 1;
}

// The copy takes settings and counters but neither the connection nor the text buffer, so it needs
// its own Connect and InitDataBuffer.
TRV_TikaDataClient::TRV_TikaDataClient(const TRV_TikaDataClient& other) : TRV_TikaClient()
{
    CopyFields(other);
}

TRV_TikaDataClient& TRV_TikaDataClient::operator=(const TRV_TikaDataClient& other)
{
    if (this != &other) {
        // The connection belongs to the old server name and port, and the buffer was allocated for
        // the old m_BufferSize. Keeping the buffer while CopyFields brings in a larger size would
        // let later writes run past its end.
        Disconnect();
        m_Buffer.reset();
        CopyFields(other);
    }
    return *this;
}

// Copies field by field because the socket and the buffer have a single owner and must stay
// behind. A new member that a copy should carry has to be added here by hand.
void TRV_TikaDataClient::CopyFields(const TRV_TikaDataClient& other)
{
    m_Valid = other.m_Valid;
    // Both clients then use the same configuration object, so it has to outlive the two of them.
    m_Config = other.m_Config;
    m_ClientId = other.m_ClientId;
    m_ServiceId = other.m_ServiceId;
    m_ProcessStatus = other.m_ProcessStatus;
    m_ClientStatusCode = other.m_ClientStatusCode;
    // An atomic cannot be assigned from another atomic, hence the load and store.
    m_NumberOfUsers.store(other.m_NumberOfUsers.load());
    m_TotalErrors = other.m_TotalErrors;
    m_TotalFiles = other.m_TotalFiles;
    m_SentData = other.m_SentData;
    m_RecvData = other.m_RecvData;
    m_ConnectTime = other.m_ConnectTime;
    m_ConnectCount = other.m_ConnectCount;
    m_LastFileSize = other.m_LastFileSize;
    m_LastTextLength = other.m_LastTextLength;
    memcpy(m_ServerName, other.m_ServerName, sizeof(m_ServerName));
    m_PortNumber = other.m_PortNumber;
    m_DebugLevel = other.m_DebugLevel;
    m_BufferSize = other.m_BufferSize;
    m_ConnectTimeout = other.m_ConnectTimeout;
    m_DoDelete = other.m_DoDelete;
}

TRV_TikaDataClient::~TRV_TikaDataClient()
{
    Disconnect();
}

void TRV_TikaDataClient::SetServerName(const char* name)
{
    TRV_StrnCpy(m_ServerName, name ? name : "", sizeof(m_ServerName));
}

// Returns 0 in every case, so a caller can report and leave in one statement. clearValid marks the
// whole client as unusable, while 0 leaves m_Valid as it was, for failures that concern one file
// or a requested stop. A null error pointer is allowed.
int TRV_TikaDataClient::Fail(uint32_t code, int clearValid, uint32_t* error)
{
    if (clearValid)
        m_Valid = 0;
    if (error)
        *error = code;
    return 0;
}

// Opens the one connection that later requests share; Disconnect has to come first if one is
// already open.
int TRV_TikaDataClient::Connect(uint32_t timeout, uint32_t* error)
{
    if (m_Socket) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClient::Connect: already connected");
        return Fail(TRV_ERR_NO_MEMORY, 0, error);
    }
    // The socket stays local until it is connected, so a failed attempt frees it and leaves
    // m_Socket empty for another try.
    std::unique_ptr<TRV_TcpSock> socket(TRV_CreateTcpSock(-1));
    if (!socket) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClient::Connect: cannot create socket");
        return Fail(TRV_ERR_NO_MEMORY, 0, error);
    }
    uint32_t code = 0;
    if (!socket->Connect(m_ServerName, m_PortNumber, timeout, &code))
        return Fail(code, 0, error);
    // The outcome is ignored on purpose of the flow: without the option the connection still
    // works, only small sends may be delayed.
    socket->SetOption(TRV_TCP_OPTION_NODELAY, 1, &code);
    m_Socket = std::move(socket);
    // Kept because GetFileText reconnects with the same time-out.
    m_ConnectTimeout = timeout;
    m_ConnectTime = TRV_GetAbsTime();
    m_ConnectCount++;
    return 1;
}

int TRV_TikaDataClient::Disconnect()
{
    m_Socket.reset();
    return 1;
}

// Must run again after m_BufferSize changes or after an assignment, since the other methods take
// m_BufferSize as the true room in m_Buffer.
int TRV_TikaDataClient::InitDataBuffer()
{
    m_Buffer.reset();
    // The extra byte is for the terminating zero that HandOver writes behind a completely full
    // buffer. Widening before the addition keeps the largest 32-bit size from wrapping to 0.
    uint64_t size = static_cast<uint64_t>(m_BufferSize) + 1;
    // A size of 0 yields no buffer and so fails like an allocation that found no memory; nothrow
    // makes the latter a null pointer instead of an exception.
    m_Buffer.reset(m_BufferSize > 0 ? new (std::nothrow) char[size] : nullptr);
    if (!m_Buffer) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClient::InitDataBuffer: cannot alloc %" PRIu64 " bytes of memory", size);
        return 0;
    }
    return 1;
}

namespace {

// The codes of a connection the other end has closed.
bool IsDroppedConnection(uint32_t code)
{
    // Time-outs are not in the list, so a slow server does not get the same file twice. ENOTCONN
    // is also what SendFile reports without a socket, which is why GetFileText tests m_Socket as
    // well.
    return code == EPIPE || code == ECONNRESET || code == ENOTCONN || code == ECONNABORTED;
}

}  // namespace

// Runs the chosen walk and, if the connection turns out to be dropped, runs it a second time from
// the start. The attempts write their error into a local code, so error may be null here although
// BeginReply reads through its own error pointer.
int TRV_TikaDataClient::GetFileText(uint32_t variant, const char* path, const char* contentType,
                                    TRV_TikaTextCallback callback, void* userData, TRV_Event* abortEvent,
                                    uint32_t* textLength, uint32_t* error)
{
    auto once = [&](uint32_t* code) {
        if (variant == 3)
            return GetFileTextV3(path, contentType, callback, userData, abortEvent, textLength, code);
        if (variant == 2)
            return GetFileTextV2(path, contentType, callback, userData, abortEvent, textLength, code);
        // Any variant other than 2 and 3 ends up here.
        return GetFileTextV1(path, contentType, callback, userData, abortEvent, textLength, code);
    };
    uint32_t code = 0;
    // ReadHttpHeader adds to this as reply bytes arrive. While it is still 0 the V2 and V3 walks
    // cannot have called the callback, so repeating the file cannot deliver text twice.
    m_ReplyBytes = 0;
    if (once(&code))
        return 1;
    // The server closes a connection that lay idle: when it dropped this one
    // before any of the reply came, the file goes again on a new connection,
    // once.
    if (m_Socket && m_ReplyBytes == 0 && IsDroppedConnection(code) && !IsAborted(abortEvent)) {
        TRV_REPORT(TRV_LEVEL_INFO, "TRV_TikaClient::GetFileText: the connection to %s:%d was closed (ERR:%" PRIu32
                   "), connecting again", m_ServerName, m_PortNumber, code);
        // Connect refuses to run while m_Socket is set, so the dead socket has to go first.
        Disconnect();
        // Held apart from code: if reconnecting fails, the caller gets the error that broke the
        // first attempt, not this one.
        uint32_t connectCode = 0;
        if (Connect(m_ConnectTimeout, &connectCode)) {
            // The failed attempt may have cleared the flag, for example after a failed send, and
            // the new connection makes the client usable again.
            m_Valid = 1;
            code = 0;
            if (once(&code))
                return 1;
        }
    }
    return Fail(code, 0, error);
}

// Sends the request header and then the file in pieces of at most m_BufferSize. It borrows the
// text buffer, which is free at this point because no reply text has been received yet.
int TRV_TikaDataClient::SendFile(const char* path, TRV_Event* abortEvent, uint32_t* error)
{
    m_LastFileSize = 0;
    if (!m_Buffer) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClient::SendFile: data buffer is not initialized");
        return Fail(TRV_ERR_INVALID, 1, error);
    }
    if (!m_Socket)
        return Fail(ENOTCONN, 1, error);
    TRV_File file;
    uint32_t code = 0;
    if (!file.Open(path, TRV_FILE_OPEN_READ, &code))
        return Fail(code, 0, error);
    uint64_t size = 0;
    if (!file.GetFileSize(&size, &code))
        return Fail(code, 0, error);
    // Set once the size is known, before anything is sent, so a transfer that breaks off still
    // counts as a file.
    m_LastFileSize = size;
    m_TotalFiles++;
    char header[TRV_TIKA_NAME_SIZE + 256];
    int length = snprintf(header, sizeof(header),
                          "PUT /tika HTTP/1.1\r\nHost: %s:%d\r\nUser-Agent: %s\r\nAccept: text/plain\r\n"
                          "Content-Length: %" PRIu64 "\r\n\r\n",
                          m_ServerName, m_PortNumber, TRV_TIKA_USER_AGENT, size);
    uint32_t sent = 0;
    if (!m_Socket->Send(header, static_cast<uint32_t>(length), &sent, &code))
        return Fail(code, 1, error);
    uint64_t remaining = size;
    while (remaining > 0) {
        // With a 4096-byte buffer a 10000-byte file goes out as 4096, 4096 and 1808 bytes. A file
        // that grows meanwhile is still sent only up to the size measured above, as the header
        // promised.
        uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(remaining, m_BufferSize));
        uint32_t count = 0;
        if (!file.Read(m_Buffer.get(), want, &count, &code))
            return Fail(code, 0, error);
        // The file became shorter than the declared Content-Length, so the body cannot be
        // completed. Without this test the loop would never end.
        if (count == 0)
            return Fail(TRV_ERR_INVALID, 0, error);
        if (!m_Socket->Send(m_Buffer.get(), count, &sent, &code))
            return Fail(code, 1, error);
        // Counts file bytes only; the request header is left out.
        m_SentData += sent;
        remaining -= count;
        if (IsAborted(abortEvent))
            return Fail(TRV_ERR_STOPPED, 0, error);
    }
    return 1;
}

// Collects the reply until the blank line that ends its header has arrived. One receive can bring
// body bytes too, so *received may exceed *headerLength, and the bytes between them are the start
// of the body, which the caller has to use.
int TRV_TikaDataClient::ReadHttpHeader(char* window, uint32_t capacity, uint32_t* headerLength,
                                       uint32_t* received, uint32_t* error)
{
    uint32_t timeout = m_Config ? m_Config->GetNetworkTimeout() : 10000;
    uint32_t length = 0;
    uint32_t code = 0;
    for (;;) {
        // A header that fills the window without ending is refused, since there is no room to
        // receive more.
        if (length >= capacity)
            return Fail(TRV_ERR_INVALID, 0, error);
        if (!m_Socket->WaitReadable(timeout, &code))
            return Fail(code, 0, error);
        uint32_t count = 0;
        if (!m_Socket->Receive(window + length, capacity - length, &count, &code))
            return Fail(code, 0, error);
        m_ReplyBytes += count;
        length += count;
        // length can equal capacity here, so the array must be one byte larger than the capacity
        // passed. The callers therefore pass their window size minus 1.
        window[length] = '\0';
        if (TRV_HttpParser::IsHeaderReady(window, length, headerLength)) {
            *received = length;
            return 1;
        }
    }
}

// Finds the first CR LF at or after start. A CR in the last received byte is no match yet: "5" and
// CR gives 0, and once the LF has come the result is position 1.
int TRV_TikaDataClient::FindCRLF(const char* window, uint32_t length, uint32_t start, uint32_t* position)
{
    // start is compared with length before the subtraction, which would otherwise wrap to a huge
    // unsigned number.
    if (length < 2 || start >= length || length - start < 2)
        return 0;
    for (uint32_t i = start; i + 1 < length; i++) {
        if (window[i] == '\r' && window[i + 1] == '\n') {
            *position = i;
            return 1;
        }
    }
    return 0;
}

// Moves the unread bytes to the window's start and receives behind them, so a size line or
// delimiter split between two receives becomes whole. With length 500 and position 497, 3 bytes
// move to the front and new data starts at index 3. Failures are not added to m_TotalErrors here;
// the V3 walk does that.
int TRV_TikaDataClient::GetMoreData(char* window, uint32_t capacity, uint32_t length, uint32_t position,
                                    uint32_t* newLength, uint32_t* newPosition, uint32_t* error)
{
    uint32_t timeout = m_Config ? m_Config->GetNetworkTimeout() : 10000;
    uint32_t code = 0;
    if (!m_Socket->WaitReadable(timeout, &code)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClient::GetMoreData: data network timeout (ERR:%" PRIu32 ")", code);
        return Fail(code, 1, error);
    }
    uint32_t unread = length - position;
    // A window full of unread bytes leaves nothing to receive into.
    if (unread >= capacity)
        return Fail(TRV_ERR_INVALID, 1, error);
    // The source and target ranges may overlap, which memmove allows and memcpy does not.
    if (unread > 0)
        memmove(window, window + position, unread);
    uint32_t count = 0;
    if (!m_Socket->Receive(window + unread, capacity - unread, &count, &code)) {
        if (unread == 0)
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClient::GetMoreData: cannot receive data (RDL=0, ERR=%" PRIu32 ")", code);
        else
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClient::GetMoreData: cannot receive data (RDL=%" PRIu32 ", ERR:%" PRIu32 ")",
                       unread, code);
        return Fail(code, 1, error);
    }
    *newLength = unread + count;
    *newPosition = 0;
    return 1;
}

// Passes the gathered text to the callback and empties the buffer. *offset is where the piece
// begins in the whole text: after pieces of 100 and 50 bytes the next one gets offset 150. With
// nothing held the callback is not called, and with no callback the text is only counted.
int TRV_TikaDataClient::HandOver(uint32_t* held, uint32_t* offset, TRV_TikaTextCallback callback,
                                 void* userData, uint32_t* error)
{
    if (*held == 0)
        return 1;
    // *held may equal m_BufferSize; InitDataBuffer allocated the one byte more that this needs.
    m_Buffer[*held] = '\0';
    int goOn = callback ? callback(m_Buffer.get(), *held, *offset, userData) : 1;
    *offset += *held;
    // The counters advance before the callback's answer is looked at, so a piece that makes it
    // stop is still included.
    m_RecvData += *held;
    m_LastTextLength += *held;
    *held = 0;
    if (!goOn)
        return Fail(TRV_ERR_STOPPED, 0, error);
    return 1;
}

// message is used as a format string and must contain exactly one conversion, for a uint32_t code.
int TRV_TikaDataClient::WaitData(const char* message, uint32_t* error)
{
    uint32_t timeout = m_Config ? m_Config->GetNetworkTimeout() : 10000;
    uint32_t code = 0;
    if (!m_Socket->WaitReadable(timeout, &code)) {
        TRV_REPORT(TRV_LEVEL_ERROR, message, code);
        m_TotalErrors++;
        return Fail(code, 1, error);
    }
    return 1;
}

// Does a single wait and a single receive, so *count can be less than capacity and callers loop
// until they have enough. Both messages follow the format rule of WaitData.
int TRV_TikaDataClient::ReceiveSome(char* buffer, uint32_t capacity, uint32_t* count, const char* waitMessage,
                                    const char* receiveMessage, uint32_t* error)
{
    if (!WaitData(waitMessage, error))
        return 0;
    uint32_t code = 0;
    if (!m_Socket->Receive(buffer, capacity, count, &code)) {
        TRV_REPORT(TRV_LEVEL_ERROR, receiveMessage, code);
        m_TotalErrors++;
        return Fail(code, 1, error);
    }
    return 1;
}

// Receives exactly length bytes, each receive after a wait of at most the
// network time-out; the abort event is tested after each.
int TRV_TikaDataClient::ReceiveExact(char* buffer, uint32_t length, TRV_Event* abortEvent, uint32_t* error)
{
    uint32_t timeout = m_Config ? m_Config->GetNetworkTimeout() : 10000;
    uint32_t done = 0;
    while (done < length) {
        uint32_t code = 0;
        if (!m_Socket->WaitReadable(timeout, &code)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClient::GetFileTextV3: data wait timeout (ERR:%" PRIu32 ")", code);
            m_TotalErrors++;
            return Fail(code, 1, error);
        }
        uint32_t count = 0;
        if (!m_Socket->Receive(buffer + done, length - done, &count, &code)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClient::GetFileTextV3: cannot receive data chunk (ERR:%" PRIu32 ")", code);
            m_TotalErrors++;
            return Fail(code, 1, error);
        }
        done += count;
        // Tested after the last piece too, so an abort is reported as stopped even when all the
        // bytes have arrived.
        if (IsAborted(abortEvent))
            return Fail(TRV_ERR_STOPPED, 0, error);
    }
    return 1;
}

// Clears the results of the previous file first, so a caller never sees old lengths after a
// failure. method only serves the message.
int TRV_TikaDataClient::StartText(const char* method, uint32_t* textLength, uint32_t* error)
{
    if (textLength)
        *textLength = 0;
    m_LastFileSize = 0;
    m_LastTextLength = 0;
    if (m_Buffer)
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClient::%s: data buffer is not initialized", method);
    m_TotalErrors++;
    return Fail(TRV_ERR_INVALID, 1, error);
}

// Sends the file, reads the reply header and decides whether there is a chunked body to walk. On
// success *headerLength is where the body starts in the window and *length is where the received
// bytes end. *empty set to 1 means a successful reply without text. error must not be null, as it
// is read after a failed send.
int TRV_TikaDataClient::BeginReply(const char* method, char* window, uint32_t capacity, const char* path,
                                   TRV_Event* abortEvent, uint32_t* headerLength, uint32_t* length, int* empty,
                                   uint32_t* error)
{
    m_LastTextLength = 0;
    m_LastFileSize = 0;
    *empty = 0;
    // Only the V1 walk is traced from here; the messages below carry its name.
    const bool trace = m_DebugLevel >= 2 && strcmp(method, "GetFileTextV1") == 0;
    if (trace) {
        std::error_code ec;
        uint64_t size = std::filesystem::file_size(path ? path : "", ec);
        TRV_REPORT(TRV_LEVEL_INFO, "TRV_TikaClient::GetFileTextV1: file size %" PRIu64 " bytes", ec ? 0 : size);
    }
    // m_SentData runs on over all files, so this file's share is the difference.
    uint64_t sentBefore = m_SentData;
    if (!SendFile(path, abortEvent, error)) {
        // A stop the user asked for is not counted as an error.
        if (*error != TRV_ERR_STOPPED)
            m_TotalErrors++;
        return 0;
    }
    if (trace)
        TRV_REPORT(TRV_LEVEL_INFO, "TRV_TikaClient::GetFileTextV1: %" PRIu64 " bytes od data sent to the Tika server",
                   m_SentData - sentBefore);
    if (!ReadHttpHeader(window, capacity, headerLength, length, error)) {
        m_TotalErrors++;
        // ReadHttpHeader leaves the flag alone, but here a file is already sent and its reply is
        // not understood, so the connection cannot serve another one.
        m_Valid = 0;
        return 0;
    }
    tagTRV_HTTP_REQUEST reply;
    if (!TRV_HttpParser::ParseHttpHeader(window, *headerLength, &reply)) {
        m_TotalErrors++;
        return Fail(TRV_ERR_INVALID, 1, error);
    }
    // The server could not process this particular file, so the client stays valid for the next; a
    // 500 below clears the flag.
    if (reply.ReplyCode == 422) {
        m_TotalErrors++;
        return Fail(TRV_ERR_UNPROCESSABLE, 0, error);
    }
    if (reply.ReplyCode == 500) {
        m_TotalErrors++;
        return Fail(TRV_ERR_SERVER_ERROR, 1, error);
    }
    if (reply.ReplyCode != 200) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClient::%s: Unknown Tika server reply code - %" PRIu32, method, reply.ReplyCode);
        m_TotalErrors++;
        return Fail(reply.ReplyCode, 1, error);
    }
    // Tested before the transfer encoding, because a reply with a zero length need not be chunked.
    if (reply.HasContentLength && reply.ContentLength == 0) {
        *empty = 1;
        return 1;
    }
    if (strcmp(reply.TransferEncoding, "chunked") != 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClient::%s: unsupported transfer encoding - %s", method, reply.TransferEncoding);
        m_TotalErrors++;
        return Fail(TRV_ERR_INVALID, 1, error);
    }
    if (trace) {
        TRV_REPORT(TRV_LEVEL_INFO, "TRV_TikaClient::GetFileTextV1: %" PRIu32 " bytes received (%" PRIu32 " bytes HTTP header)",
                   *length, *headerLength);
        TRV_REPORT(TRV_LEVEL_INFO, "TRV_TikaClient::GetFileTextV1: HTTP Reply Code %" PRIu32 ", transfer encoding %s",
                   reply.ReplyCode, reply.TransferEncoding);
    }
    return 1;
}

// Walks the chunks with a state flag for the CR LF after each one. For the body "5", CR LF,
// "Hello", CR LF, "0", CR LF it reads size 5, stores Hello, checks the delimiter at the top of the
// next round, reads size 0 and hands over 5 bytes. Size lines and delimiters pass through the
// window, while chunk data beyond the window goes straight into m_Buffer.
int TRV_TikaDataClient::GetFileTextV3(const char* path, const char* /*contentType*/, TRV_TikaTextCallback callback,
                                      void* userData, TRV_Event* abortEvent, uint32_t* textLength,
                                      uint32_t* error)
{
    if (textLength)
        *textLength = 0;
    char window[kWindowSize];
    uint32_t headerLength = 0;
    uint32_t length = 0;
    int empty = 0;
    if (!BeginReply("GetFileTextV3", window, kWindowSize - 1, path, abortEvent, &headerLength, &length, &empty,
                    error))
        return 0;
    if (empty)
        return 1;

    // The bytes behind the header are already the first part of the chunked body.
    uint32_t position = headerLength;
    uint32_t held = 0;
    uint32_t offset = 0;
    // After a chunk's data its closing CR LF is due.
    bool delimiterDue = false;
    for (;;) {
        if (delimiterDue) {
            while (length - position < 2) {
                // length and position go in by value and come back through the pointers, so both
                // describe the shifted window afterwards. The loop is needed because one receive
                // may bring only the CR.
                if (!GetMoreData(window, kWindowSize, length, position, &length, &position, error)) {
                    m_TotalErrors++;
                    return 0;
                }
            }
            if (window[position] != '\r' || window[position + 1] != '\n') {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClient::GetFileTextV3: invalid chunk delimiter");
                m_TotalErrors++;
                return Fail(TRV_ERR_INVALID, 1, error);
            }
            position += 2;
            delimiterDue = false;
        }
        uint32_t crlf = 0;
        while (!FindCRLF(window, length, position, &crlf)) {
            if (length - position > kMaxSizeLine) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClient::GetFileTextV3: invalid chunk size (CSL=%" PRIu32 ")",
                           length - position);
                m_TotalErrors++;
                return Fail(TRV_ERR_INVALID, 1, error);
            }
            if (!GetMoreData(window, kWindowSize, length, position, &length, &position, error)) {
                m_TotalErrors++;
                return 0;
            }
        }
        // An empty line before a size line is skipped.
        if (crlf == position) {
            position += 2;
            continue;
        }
        uint32_t lineLength = crlf - position;
        uint32_t size = 0;
        if (lineLength > kMaxSizeLine) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClient::GetFileTextV3: invalid chunk size (CSL=%" PRIu32 ")", lineLength);
            m_TotalErrors++;
            return Fail(TRV_ERR_INVALID, 1, error);
        }
        if (!ParseChunkSize(window + position, lineLength, &size)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClient::GetFileTextV3: invalid chunk size line");
            m_TotalErrors++;
            return Fail(TRV_ERR_INVALID, 1, error);
        }
        position = crlf + 2;
        if (size == 0) {
            // The last text has to go out before the length is read, since HandOver is what adds
            // it to m_LastTextLength.
            if (!HandOver(&held, &offset, callback, userData, error))
                return 0;
            if (textLength)
                *textLength = m_LastTextLength;
            return 1;
        }
        // The chunk's part already in the window. For a chunk of 1000 bytes with 300 unread, n is
        // 300 and the remaining 700 come from the connection. For a chunk of 50 n is 50, and the
        // other 250 bytes stay for the next round.
        uint32_t n = std::min(size, length - position);
        // Making room first keeps the window's part in one piece when the buffer can hold it. held
        // never exceeds m_BufferSize, so the subtraction cannot wrap.
        if (n > m_BufferSize - held && !HandOver(&held, &offset, callback, userData, error))
            return 0;
        // A text buffer smaller than the window takes the window's part in
        // pieces.
        uint32_t copied = 0;
        while (copied < n) {
            if (held == m_BufferSize && !HandOver(&held, &offset, callback, userData, error))
                return 0;
            uint32_t piece = std::min(n - copied, m_BufferSize - held);
            memcpy(m_Buffer.get() + held, window + position + copied, piece);
            held += piece;
            copied += piece;
        }
        position += n;
        uint32_t rest = size - n;
        // Anything left over means the window is used up, so receiving directly into m_Buffer
        // keeps the bytes in order.
        while (rest > 0) {
            if (held == m_BufferSize && !HandOver(&held, &offset, callback, userData, error))
                return 0;
            uint32_t piece = std::min(rest, m_BufferSize - held);
            if (!ReceiveExact(m_Buffer.get() + held, piece, abortEvent, error))
                return 0;
            held += piece;
            rest -= piece;
        }
        delimiterDue = true;
    }
}

// Sends one GET and gathers the body into request->Content, up to kGetContentSize bytes. The
// reply's Content-Length is not consulted.
int TRV_TikaDataClient::GetRequest(const char* path, TRV_TikaHttpExchange* request, uint32_t* error)
{
    if (!m_Socket)
        return Fail(ENOTCONN, 1, error);
    char header[TRV_TIKA_NAME_SIZE + 4096];
    int length = snprintf(header, sizeof(header), "GET %s HTTP/1.0\r\nHost: %s\r\nUser-Agent: %s\r\n\r\n", path,
                          m_ServerName, TRV_TIKA_USER_AGENT);
    // snprintf returns the length the text would have needed, so a value of the array's size or
    // more means the header was cut; it is refused before anything is sent.
    if (length < 0 || static_cast<size_t>(length) >= sizeof(header))
        return Fail(TRV_ERR_INVALID, 0, error);
    uint32_t code = 0;
    uint32_t sent = 0;
    if (!m_Socket->Send(header, static_cast<uint32_t>(length), &sent, &code))
        return Fail(code, 1, error);
    char window[kGetHeaderWindow];
    uint32_t headerLength = 0;
    uint32_t received = 0;
    if (!ReadHttpHeader(window, kGetHeaderWindow - 1, &headerLength, &received, error))
        return 0;
    if (!TRV_HttpParser::ParseHttpHeader(window, headerLength, &request->Header))
        return Fail(TRV_ERR_INVALID, 0, error);
    if (request->Header.ReplyCode != 200)
        return Fail(request->Header.ReplyCode, 0, error);
    request->Content.assign(window + headerLength, std::min(received - headerLength, kGetContentSize));
    char piece[kGetPiece];
    uint32_t timeout = m_Config ? m_Config->GetNetworkTimeout() : 10000;
    while (request->Content.size() < kGetContentSize) {
        // A failed wait or receive is taken as the end of the body, and what has arrived so far is
        // returned as the result.
        if (!m_Socket->WaitReadable(timeout, &code))
            break;
        uint32_t count = 0;
        uint32_t want = std::min<uint32_t>(kGetPiece, kGetContentSize - static_cast<uint32_t>(request->Content.size()));
        if (!m_Socket->Receive(piece, want, &count, &code))
            break;
        request->Content.append(piece, count);
    }
    return 1;
}

// request->Content is both input and output: it holds the body to upload and is replaced by the
// reply's body. Unlike GetRequest, this needs a reply with a Content-Length from 1 to
// kPutContentLimit and reads exactly that many bytes.
int TRV_TikaDataClient::PutRequest(const char* path, TRV_TikaHttpExchange* request, uint32_t* error)
{
    if (!m_Socket)
        return Fail(ENOTCONN, 1, error);
    // The body's length goes with it: an HTTP/1.0 server has no other way
    // to tell where it ends on a connection that stays open.
    char header[TRV_TIKA_NAME_SIZE + 4096];
    int length = snprintf(header, sizeof(header),
                          "PUT %s HTTP/1.0\r\nHost: %s\r\nUser-Agent: %s\r\nContent-Length: %zu\r\n\r\n", path,
                          m_ServerName, TRV_TIKA_USER_AGENT, request->Content.size());
    if (length < 0 || static_cast<size_t>(length) >= sizeof(header))
        return 0;
    uint32_t code = 0;
    uint32_t sent = 0;
    if (!m_Socket->Send(header, static_cast<uint32_t>(length), &sent, &code))
        return Fail(code, 1, error);
    for (size_t done = 0; done < request->Content.size();) {
        uint32_t piece = static_cast<uint32_t>(std::min<size_t>(kGetPiece, request->Content.size() - done));
        if (!m_Socket->Send(request->Content.data() + done, piece, &sent, &code))
            return Fail(code, 1, error);
        done += piece;
    }
    char window[kGetHeaderWindow];
    uint32_t headerLength = 0;
    uint32_t received = 0;
    if (!ReadHttpHeader(window, kGetHeaderWindow - 1, &headerLength, &received, error))
        return 0;
    if (!TRV_HttpParser::ParseHttpHeader(window, headerLength, &request->Header) ||
        request->Header.ReplyCode != 200 || !request->Header.HasContentLength ||
        request->Header.ContentLength < 1 || request->Header.ContentLength > kPutContentLimit)
        return 0;
    const uint64_t total = request->Header.ContentLength;
    // Replaces the uploaded body, which has been sent completely by now. The limit drops bytes
    // received beyond the declared length.
    request->Content.assign(window + headerLength, std::min<uint64_t>(received - headerLength, total));
    char piece[kGetPiece];
    uint32_t timeout = m_Config ? m_Config->GetNetworkTimeout() : 10000;
    while (request->Content.size() < total) {
        // The length is known here, so a body that breaks off is a failure and clears m_Valid.
        if (!m_Socket->WaitReadable(timeout, &code))
            return Fail(code, 1, error);
        uint32_t count = 0;
        // Asks for no more than is missing: with a total of 5000 and 1000 bytes received along
        // with the header, the next receive is limited to 4000.
        uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(kGetPiece, total - request->Content.size()));
        if (!m_Socket->Receive(piece, want, &count, &code))
            return Fail(code, 1, error);
        request->Content.append(piece, count);
    }
    return 1;
}

// Copies the body of the version reply as it came, without trimming, and writes text only on
// success.
int TRV_TikaDataClient::GetVersion(char* text, uint32_t size, uint32_t* error)
{
    TRV_TikaHttpExchange request;
    uint32_t code = 0;
    if (!GetRequest("/version", &request, &code)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClient::GetVersion: cannot execute GET version request (ERR:%" PRIu32 ")", code);
        if (error)
            *error = code;
        return 0;
    }
    if (request.Content.empty()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClient::GetVersion: no content returned by GET version request");
        return 0;
    }
    // size has to cover the terminating zero as well: a 12-byte version needs a size of at least
    // 13.
    if (request.Content.size() > TRV_TIKA_MAX_VERSION || request.Content.size() + 1 > size) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClient::GetVersion: invalid content returned by GET version request");
        return 0;
    }
    memcpy(text, request.Content.data(), request.Content.size());
    text[request.Content.size()] = '\0';
    return 1;
}
