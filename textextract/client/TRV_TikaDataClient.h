// TRV_TikaDataClient: the client of one text-extraction server's data port.
// It keeps one TCP connection, sends one file at a time ("PUT /tika") and
// hands the document's plain text, read from the chunked reply, to the
// caller's callback in pieces of up to BufferSize bytes; it also asks the
// server for its version ("GET /version"). The client manager creates,
// connects and pools clients and lends each to one thread at a time, so a
// client has no lock of its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "net/TRV_HttpParser.h"
#include "tika/TRV_TikaClient.h"

class TRV_Event;
class TRV_TcpSock;
class TRV_TikaConfigHbk;

constexpr uint32_t TRV_TIKA_NAME_SIZE = 260;
constexpr uint32_t TRV_TIKA_DEFAULT_BUFFER = 1048576;
// Status of a client that was never lent.
constexpr uint32_t TRV_TIKA_STATUS_CREATED = 10;
constexpr const char* TRV_TIKA_USER_AGENT = "Harbrook HTTP Client";
// A version text longer than this is refused.
constexpr uint32_t TRV_TIKA_MAX_VERSION = 100;

// The reply of a one-shot HTTP/1.0 exchange: its header and body.
struct TRV_TikaHttpExchange {
    tagTRV_HTTP_REQUEST Header;
    std::string Content;
};

class TRV_TikaDataClient : public TRV_TikaClient {
public:
    TRV_TikaDataClient(TRV_TikaConfigHbk* config, const char* serverName, uint16_t port);
    // A copy takes names, ports and counters, never the connection or the
    // data buffer.
    TRV_TikaDataClient(const TRV_TikaDataClient& other);
    TRV_TikaDataClient& operator=(const TRV_TikaDataClient& other);
    ~TRV_TikaDataClient() override;

    int Connect(uint32_t timeout, uint32_t* error);
    int Disconnect();
    int InitDataBuffer();

    // Variant 3 is the walk the system uses; the others read the same
    // reply with the same result. A connection the server closed before
    // any of the reply came (it closes idle ones) is opened again and the file sent
    // once more.
    int GetFileText(uint32_t variant, const char* path, const char* contentType, TRV_TikaTextCallback callback,
                    void* userData, TRV_Event* abortEvent, uint32_t* textLength, uint32_t* error) override;
    int GetVersion(char* text, uint32_t size, uint32_t* error);

    int IsValid() const { return m_Valid; }
    const char* GetServerName() const { return m_ServerName; }
    void SetServerName(const char* name);
    uint16_t GetPortNumber() const { return m_PortNumber; }
    void SetPortNumber(uint16_t port) { m_PortNumber = port; }
    uint32_t GetDebugLevel() const { return m_DebugLevel; }
    void SetDebugLevel(uint32_t level) { m_DebugLevel = level; }
    uint32_t GetBufferSize() const { return m_BufferSize; }
    void SetBufferSize(uint32_t size) { m_BufferSize = size; }
    uint32_t GetClientId() const { return m_ClientId; }
    void SetClientId(uint32_t id) { m_ClientId = id; }
    uint32_t GetServiceId() const { return m_ServiceId; }
    void SetServiceId(uint32_t id) { m_ServiceId = id; }
    uint32_t GetProcessStatus() const { return m_ProcessStatus; }
    void SetProcessStatus(uint32_t status) { m_ProcessStatus = status; }
    uint32_t GetClientStatusCode() const { return m_ClientStatusCode; }
    void SetClientStatusCode(uint32_t code) { m_ClientStatusCode = code; }
    uint32_t GetNumberOfUsers() const { return m_NumberOfUsers.load(); }
    void SetNumberOfUsers(uint32_t users) { m_NumberOfUsers.store(users); }
    void AddUser() { m_NumberOfUsers++; }
    void DelUser()
    {
        uint32_t users = m_NumberOfUsers.load();
        while (users > 0 && !m_NumberOfUsers.compare_exchange_weak(users, users - 1)) {
        }
    }
    int GetDoDelete() const { return m_DoDelete; }
    void SetDoDelete(int doDelete) { m_DoDelete = doDelete; }
    uint64_t GetConnectTime() const { return m_ConnectTime; }
    uint32_t GetConnectCount() const { return m_ConnectCount; }
    uint64_t GetSentData() const { return m_SentData; }
    uint64_t GetRecvData() const { return m_RecvData; }
    uint32_t GetTotalFiles() const { return m_TotalFiles; }
    uint32_t GetTotalErrors() const { return m_TotalErrors; }
    uint64_t GetLastFileSize() const { return m_LastFileSize; }
    uint32_t GetLastTextLength() const { return m_LastTextLength; }

protected:
    int SendFile(const char* path, TRV_Event* abortEvent, uint32_t* error);
    int ReadHttpHeader(char* window, uint32_t capacity, uint32_t* headerLength, uint32_t* received,
                       uint32_t* error);
    static int FindCRLF(const char* window, uint32_t length, uint32_t start, uint32_t* position);
    int GetMoreData(char* window, uint32_t capacity, uint32_t length, uint32_t position, uint32_t* newLength,
                    uint32_t* newPosition, uint32_t* error);
    int GetRequest(const char* path, TRV_TikaHttpExchange* request, uint32_t* error);
    // The one-shot HTTP/1.0 upload of the record's content to the path;
    // the reply's body (its length declared, 1 byte to 1024000000) comes
    // back in the record.
    int PutRequest(const char* path, TRV_TikaHttpExchange* request, uint32_t* error);
    int GetFileTextV1(const char* path, const char* contentType, TRV_TikaTextCallback callback, void* userData,
                      TRV_Event* abortEvent, uint32_t* textLength, uint32_t* error);
    int GetFileTextV2(const char* path, const char* contentType, TRV_TikaTextCallback callback, void* userData,
                      TRV_Event* abortEvent, uint32_t* textLength, uint32_t* error);
    int GetFileTextV3(const char* path, const char* contentType, TRV_TikaTextCallback callback, void* userData,
                      TRV_Event* abortEvent, uint32_t* textLength, uint32_t* error);
    // The start of a chunk-reading variant: no text and no file size yet;
    // 0 (reported, error 100138) without a data buffer. method names the
    // variant in the message.
    int StartText(const char* method, uint32_t* textLength, uint32_t* error);
    // The steps every variant shares: the file sent, the reply header read
    // into the window and its code and encoding checked; *empty for a 200
    // reply without content. method names the variant in messages.
    int BeginReply(const char* method, char* window, uint32_t capacity, const char* path, TRV_Event* abortEvent,
                   uint32_t* headerLength, uint32_t* length, int* empty, uint32_t* error);
    // The size of a chunk size line: hexadecimal digits (at least one),
    // optionally followed by blanks and a ";" extension. 0 for anything
    // else.
    static int ParseChunkSize(const char* line, uint32_t length, uint32_t* size);
    // Hands the held text to the callback; 0 (100120) when it stops.
    int HandOver(uint32_t* held, uint32_t* offset, TRV_TikaTextCallback callback, void* userData,
                 uint32_t* error);
    int Fail(uint32_t code, int clearValid, uint32_t* error);
    // Waits up to the network time-out for data; the message (with the
    // code) when none comes.
    int WaitData(const char* message, uint32_t* error);
    // One receive into the buffer after WaitData; 0 with the messages.
    int ReceiveSome(char* buffer, uint32_t capacity, uint32_t* count, const char* waitMessage,
                    const char* receiveMessage, uint32_t* error);

private:
    int ReceiveExact(char* buffer, uint32_t length, TRV_Event* abortEvent, uint32_t* error);
    void CopyFields(const TRV_TikaDataClient& other);

    int m_Valid = 0;
    TRV_TikaConfigHbk* m_Config = nullptr;
    uint32_t m_ClientId = 0;
    uint32_t m_ServiceId = 0;
    uint32_t m_ProcessStatus = TRV_TIKA_STATUS_CREATED;
    uint32_t m_ClientStatusCode = 0;
    // Written by the manager's workers, read by the lender.
    std::atomic<uint32_t> m_NumberOfUsers{0};
    uint32_t m_TotalErrors = 0;
    uint32_t m_TotalFiles = 0;
    uint64_t m_SentData = 0;
    uint64_t m_RecvData = 0;
    uint64_t m_ConnectTime = 0;
    uint32_t m_ConnectCount = 0;
    uint64_t m_LastFileSize = 0;
    uint32_t m_LastTextLength = 0;
    char m_ServerName[TRV_TIKA_NAME_SIZE] = {};
    uint16_t m_PortNumber = 0;
    uint32_t m_DebugLevel = 0;
    std::unique_ptr<char[]> m_Buffer;
    uint32_t m_BufferSize = TRV_TIKA_DEFAULT_BUFFER;
    std::unique_ptr<TRV_TcpSock> m_Socket;
    // The time-out of the last Connect, for a connection opened again.
    uint32_t m_ConnectTimeout = 10000;
    // The bytes of the reply received for the file being extracted.
    uint64_t m_ReplyBytes = 0;
    int m_DoDelete = 0;
};
