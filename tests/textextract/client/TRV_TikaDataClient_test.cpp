/*
 * Runs the text-extraction client against scripted loopback servers and, where it started, the
 * project's Java server, and checks results, error codes, text, counters and reports. Most cases
 * go through RunExtraction, which starts a CannedServer with the reply cut into pieces, connects,
 * sets up the data buffer and calls GetFileText with Collect as the receiver of the text. The cuts
 * matter, since they decide what the client's parser sees in one receive. DroppingServer closes
 * connections instead, to exercise the retry. Both servers work on a thread that their destructor
 * joins, so a client has to connect, and later disconnect, before its server goes out of scope.
 */
#include "client/TRV_TikaDataClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../TextServerProcess.h"
#include "core/TRV_Errors.h"
#include "support/Eventually.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "threads/TRV_Event.h"
#include "tika/TRV_TikaConfigHbk.h"
#include "support/LoopbackPort.h"

namespace {

// The bytes that arrived on the loopback connection from the port to the
// other port and that its reader has not read yet (the receive queue of
// /proc/net/tcp); -1 when the connection is not listed.
long UnreadOnConnection(uint16_t readerPort, uint16_t senderPort)
{
    // The table is opened afresh on each call, because a caller polls for a change in it.
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);  // the heading
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues;
        fields >> slot >> local >> remote >> state >> queues;
        // The port follows the colon in hexadecimal: an address ending in ":1F90" gives 8080. An
        // entry without a colon gives 0, which matches no connected port.
        const auto port = [](const std::string& address) {
            const size_t colon = address.find(':');
            return colon == std::string::npos ? 0ul : std::stoul(address.substr(colon + 1), nullptr, 16);
        };
        // This column holds the send queue, a colon and the receive queue, both in hexadecimal:
        // "00000000:0000000A" means 10 bytes wait for the reader.
        const size_t colon = queues.find(':');
        // Both ends of a loopback connection are listed, each with itself as the local side.
        // Asking for the reader's port as the local one picks the reader's end.
        if (colon != std::string::npos && port(local) == readerPort && port(remote) == senderPort)
            return static_cast<long>(std::stoul(queues.substr(colon + 1), nullptr, 16));
    }
    return -1;
}

// A loopback server for one connection: it reads one request (header and
// declared body), then sends the reply in the given pieces, each piece a
// receive of its own on the client's side: the next piece goes once the
// client has read the one before.
class CannedServer {
public:
    // The socket listens and m_Port is set before the thread starts, so a client can connect as
    // soon as the constructor returns, and Serve can read the port without a lock.
    explicit CannedServer(std::vector<std::string> pieces) : m_Pieces(std::move(pieces))
    {
        m_Listen = ListenOnLoopback(1, &m_Port);
        m_Thread = std::thread([this] { Serve(); });
    }
    // The join comes before the close because Serve accepts on that socket. It returns once a
    // client has connected and closed its end again; without any client the thread would stay in
    // accept.
    ~CannedServer()
    {
        m_Thread.join();
        close(m_Listen);
    }
    uint16_t Port() const { return m_Port; }
    // The server thread fills this string without a lock and leaves it alone once it starts to
    // reply. Read it after the client has finished the exchange.
    const std::string& Request() const { return m_Request; }

private:
    void Serve()
    {
        int c = accept(m_Listen, nullptr, nullptr);
        if (c < 0)
            return;
        char buffer[4096];
        // Stands for "length not known yet": no request reaches this size, so the loop goes on
        // receiving until the header is complete.
        size_t expected = std::string::npos;
        for (;;) {
            ssize_t n = recv(c, buffer, sizeof(buffer), 0);
            if (n <= 0)
                break;
            m_Request.append(buffer, static_cast<size_t>(n));
            size_t end = m_Request.find("\r\n\r\n");
            if (end != std::string::npos && expected == std::string::npos) {
                size_t at = m_Request.find("Content-Length: ");
                // The 4 skips the blank line's CR LF CR LF and the 16 is the length of
                // "Content-Length: ". For a header whose blank line starts at offset 100 and a
                // declared length of 3, the request is complete at 107 bytes. A request without
                // the field, such as the one for the version, ends with its header.
                expected = end + 4 + (at == std::string::npos ? 0 : std::stoull(m_Request.substr(at + 16)));
            }
            if (m_Request.size() >= expected)
                break;
        }
        sockaddr_in peer{};
        socklen_t peerLength = sizeof(peer);
        getpeername(c, reinterpret_cast<sockaddr*>(&peer), &peerLength);
        // The client's own port tells its end of the connection apart in the kernel's table.
        const uint16_t clientPort = ntohs(peer.sin_port);
        for (size_t i = 0; i < m_Pieces.size(); i++) {
            // TCP keeps no message borders, so two sends in a row could arrive as one receive and
            // the split under test would be lost. Waiting for the client's receive queue to be
            // empty keeps the pieces apart. A connection that is not listed gives -1 and does not
            // count as read.
            if (i > 0)
                test_support::Eventually([&] { return UnreadOnConnection(clientPort, m_Port) == 0; });
            // A client that refused an earlier piece may have closed its end by now; without
            // MSG_NOSIGNAL the send could raise SIGPIPE and end the whole test program.
            send(c, m_Pieces[i].data(), m_Pieces[i].size(), MSG_NOSIGNAL);
        }
        // The client reads what it needs; the connection then ends.
        shutdown(c, SHUT_WR);
        // Draining until the client closes matters: closing a socket with unread bytes resets the
        // connection, and a reset can discard reply bytes the client has not read yet.
        while (recv(c, buffer, sizeof(buffer), 0) > 0) {
        }
        close(c);
    }

    std::vector<std::string> m_Pieces;
    int m_Listen = -1;
    uint16_t m_Port = 0;
    std::thread m_Thread;
    std::string m_Request;
};

// What Collect gathers during one extraction: the joined text, and the offset and length of each
// piece, so that a test can check how the text was cut as well as what it says.
struct Collected {
    std::string Text;
    std::vector<uint32_t> Offsets;
    std::vector<uint32_t> Lengths;
    // The number of pieces to accept before Collect asks to stop on the next one; negative means
    // that it does not ask.
    int StopAfter = -1;
};

// The callback given to GetFileText; userData must point to a Collected whenever text can arrive.
// Tests that pass null there expect no text at all.
int Collect(const char* text, uint32_t length, uint32_t offset, void* userData)
{
    auto* c = static_cast<Collected*>(userData);
    // The client has to hand over a terminated string as well as a length; the two agree because
    // the texts used here hold no zero bytes.
    EXPECT_EQ(strlen(text), length);
    c->Text.append(text, length);
    c->Offsets.push_back(offset);
    c->Lengths.push_back(length);
    // Returning 0 asks the client to stop. With StopAfter 0 the first piece makes the count 1,
    // which is greater than 0, so the extraction stops there; with 1 it would stop at the second
    // piece.
    return c->StopAfter >= 0 && static_cast<int>(c->Offsets.size()) > c->StopAfter ? 0 : 1;
}

// Ends with the blank line, so whatever a case appends starts with the first chunk's size line.
const char* kChunkedHeader = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

// What one extraction left behind. Valid and Errors are the client's own state, read after the
// disconnect, so they show how the client judged the reply besides the result and code it
// returned.
struct Outcome {
    int Result;
    uint32_t Error;
    std::string Text;
    int Valid;
    uint32_t Errors;
};

// Runs one whole extraction on a new server and a new client, so no case inherits state from
// another. A bufferSize of 0 leaves the client's own size in place, and without a collected object
// the text goes to a local one.
Outcome RunExtraction(const std::vector<std::string>& pieces, const std::string& file, uint32_t bufferSize = 0,
                      Collected* collected = nullptr, uint32_t variant = TRV_TIKA_PROTOCOL_V3, uint32_t debugLevel = 0)
{
    CannedServer server(pieces);
    TRV_TikaConfigHbk config;
    // The server sends a reply's next piece once the client has read the
    // one before: on a loaded machine that may take long, and no case here
    // waits for the time-out.
    config.SetNetworkTimeout(test_support::kEventuallyBoundMs);
    TRV_TikaDataClient client(&config, "127.0.0.1", server.Port());
    // The size is set before InitDataBuffer, so that the buffer is set up with it.
    if (bufferSize)
        client.SetBufferSize(bufferSize);
    client.SetDebugLevel(debugLevel);
    uint32_t error = 0;
    EXPECT_EQ(client.Connect(1000, &error), 1) << error;
    EXPECT_EQ(client.InitDataBuffer(), 1);
    Collected own;
    Collected* c = collected ? collected : &own;
    uint32_t length = 0;
    // Cleared again so that a code left by Connect cannot pass for one from the extraction.
    error = 0;
    int result = client.GetFileText(variant, file.c_str(), "application/octet-stream", Collect, c, nullptr, &length,
                                    &error);
    // The reported length has to equal the text handed over, but this is promised here for a
    // success alone; a failed reply may break off between pieces.
    if (result) {
        EXPECT_EQ(length, c->Text.size());
    }
    // The server's thread reads until the client closes, and the server's destructor waits for
    // that thread, so the connection must be gone before the function returns.
    client.Disconnect();
    return {result, error, c->Text, client.IsValid(), client.GetTotalErrors()};
}

// One crafted reply and what it must lead to. Text is compared when Result is 1; for a refused
// reply it is a placeholder. Valid is what IsValid must return afterwards.
struct ReplyCase {
    const char* Name;
    std::vector<std::string> Pieces;
    int Result;
    uint32_t Error;
    const char* Text;
    int Valid;
};

}  // namespace

// Crafted replies: the framing the client accepts, and the codes of the
// replies it refuses.
TEST(TikaDataClient, ChunkedReplyTable)
{
    const std::string h = kChunkedHeader;
    // Sizes are hexadecimal: "10" announces the 16 bytes 0123456789abcdef, so the reply that ends
    // after "only" is 12 bytes short. "0000005" is refused for its seven digits although its value
    // would be 5. An unexpected status such as 404 becomes the error code itself. Of the refusals
    // in this table 422 alone leaves the client valid, since it speaks of the document and not of
    // the exchange.
    const std::vector<ReplyCase> cases = {
        {"one chunk", {h + "5\r\nhello\r\n0\r\n\r\n"}, 1, 0, "hello", 1},
        {"size line split across receives", {h + "1", "0\r\n0123456789abcdef\r\n0\r\n\r\n"}, 1, 0,
         "0123456789abcdef", 1},
        {"header split from body", {"HTTP/1.1 200 OK\r\nTransfer-", "Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n"},
         1, 0, "abc", 1},
        {"delimiter split across receives", {h + "3\r\nabc\r", "\n2\r\nde\r\n0\r\n\r\n"}, 1, 0, "abcde", 1},
        {"chunk extension", {h + "5;x=1\r\nhello\r\n0\r\n\r\n"}, 1, 0, "hello", 1},
        {"upper-case hex", {h + "A\r\n0123456789\r\n0\r\n\r\n"}, 1, 0, "0123456789", 1},
        {"zz size", {h + "zz\r\nhello\r\n0\r\n\r\n"}, 0, TRV_ERR_INVALID, "", 0},
        {"digits then garbage", {h + "5x\r\nhello\r\n0\r\n\r\n"}, 0, TRV_ERR_INVALID, "", 0},
        {"seven-digit size", {h + "0000005\r\nhello\r\n0\r\n\r\n"}, 0, TRV_ERR_INVALID, "", 0},
        {"size line without CR LF", {h + "12345678"}, 0, TRV_ERR_INVALID, "", 0},
        {"bad delimiter", {h + "5\r\nhelloXY0\r\n\r\n"}, 0, TRV_ERR_INVALID, "", 0},
        {"422 refused", {"HTTP/1.1 422 Unprocessable Entity\r\nContent-Length: 0\r\n\r\n"}, 0,
         TRV_ERR_UNPROCESSABLE, "", 1},
        {"500 failed", {"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n"}, 0,
         TRV_ERR_SERVER_ERROR, "", 0},
        {"other code", {"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"}, 0, 404, "", 0},
        {"empty text", {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"}, 1, 0, "", 1},
        {"not chunked", {"HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\nhello world!"}, 0, TRV_ERR_INVALID, "", 0},
        {"garbage header", {"SMTP ready\r\n\r\n"}, 0, TRV_ERR_INVALID, "", 0},
        {"connection ends inside a chunk", {h + "10\r\nonly"}, 0, ECONNRESET, "", 0},
        {"connection ends before the last chunk", {h + "3\r\nabc\r\n"}, 0, ECONNRESET, "", 0},
    };
    TempDir dir;
    std::string file = dir.WriteFile("doc.bin", "document");
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ReportCapture capture;
        Outcome o = RunExtraction(c.Pieces, file);
        EXPECT_EQ(o.Result, c.Result);
        EXPECT_EQ(o.Error, c.Error);
        if (c.Result) {
            EXPECT_EQ(o.Text, c.Text);
        }
        EXPECT_EQ(o.Valid, c.Valid);
        // Each refused reply counts as one error, and that includes 422, after which the client is
        // still valid.
        EXPECT_EQ(o.Errors, c.Result ? 0u : 1u);
    }
}

// Protocol variants 1 and 2 send the same request and read the same replies
// with the same codes; they differ in how they meet size lines and chunk
// ends that a receive splits.
TEST(TikaDataClient, VariantsOneAndTwoReadTheSameReplies)
{
    const std::string h = kChunkedHeader;
    // 3000 bytes, announced in the table as "bb8" (11 * 256 + 11 * 16 + 8). The cases keep a
    // pointer into this string, so it has to outlive them.
    const std::string big(3000, 'b');
    // Extends the reply cases by the protocol variant to run and by a report the client must make;
    // a null Message means that no report is checked.
    struct VariantCase {
        const char* Name;
        std::vector<std::string> Pieces;
        uint32_t Variant;
        int Result;
        uint32_t Error;
        const char* Text;
        int Valid;
        const char* Message;
    };
    // Many replies appear once per variant, so that a difference shows side by side. With "abc" in
    // one receive and "XY0" in the next, both variants return TRV_ERR_INVALID, but variant 1
    // leaves the client valid and variant 2 does not. The number 7 names no variant and must
    // behave as 1 does. The expected reports begin with TRV_TikaClient, which differs from the
    // class's name, and are matched as they stand.
    const std::vector<VariantCase> cases = {
        {"v1 one chunk", {h + "5\r\nhello\r\n0\r\n\r\n"}, 1, 1, 0, "hello", 1, nullptr},
        {"v2 one chunk", {h + "5\r\nhello\r\n0\r\n\r\n"}, 2, 1, 0, "hello", 1, nullptr},
        {"v1 size line split", {h + "1", "0\r\n0123456789abcdef\r\n0\r\n\r\n"}, 1, 1, 0, "0123456789abcdef", 1, nullptr},
        {"v2 size line split", {h + "1", "0\r\n0123456789abcdef\r\n0\r\n\r\n"}, 2, 1, 0, "0123456789abcdef", 1, nullptr},
        {"v2 size line too long", {h + "1234567", "\r\nabc\r\n0\r\n\r\n"}, 2, 0, TRV_ERR_INVALID, "", 0,
         "TRV_TikaClient::GetFileTextV2: cannot get the chunk length"},
        {"v1 delimiter split", {h + "3\r\nabc\r", "\n2\r\nde\r\n0\r\n\r\n"}, 1, 1, 0, "abcde", 1, nullptr},
        {"v2 delimiter split", {h + "3\r\nabc\r", "\n2\r\nde\r\n0\r\n\r\n"}, 2, 1, 0, "abcde", 1, nullptr},
        {"v1 chunk beyond the window", {h + "bb8\r\n" + big + "\r\n0\r\n\r\n"}, 1, 1, 0, big.c_str(), 1, nullptr},
        {"v2 chunk beyond the window", {h + "bb8\r\n" + big + "\r\n0\r\n\r\n"}, 2, 1, 0, big.c_str(), 1, nullptr},
        {"v1 next window without CR LF", {h + "3\r\nabc", "XY0\r\n\r\n"}, 1, 0, TRV_ERR_INVALID, "", 1,
         "TRV_TikaClient::GetFileTextV1: invalid chunk delimiter"},
        {"v2 chunk end without CR LF", {h + "3\r\nabc", "XY0\r\n\r\n"}, 2, 0, TRV_ERR_INVALID, "", 0,
         "TRV_TikaClient::GetFileTextV2: invalid chunk CRLF received"},
        {"v2 bad delimiter in the window", {h + "5\r\nhelloXY0\r\n\r\n"}, 2, 0, TRV_ERR_INVALID, "", 0,
         "TRV_TikaClient::GetFileTextV2: no chunk finish CRLF"},
        {"v1 zz size", {h + "zz\r\nhello\r\n0\r\n\r\n"}, 1, 0, TRV_ERR_INVALID, "", 0,
         "TRV_TikaClient::GetFileTextV1: the chunk length is not set"},
        {"v2 zz size", {h + "zz\r\nhello\r\n0\r\n\r\n"}, 2, 0, TRV_ERR_INVALID, "", 0, nullptr},
        {"v1 422", {"HTTP/1.1 422 Unprocessable Entity\r\nContent-Length: 0\r\n\r\n"}, 1, 0, TRV_ERR_UNPROCESSABLE,
         "", 1, nullptr},
        {"v2 500", {"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n"}, 2, 0, TRV_ERR_SERVER_ERROR,
         "", 0, nullptr},
        {"v2 other code", {"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"}, 2, 0, 404, "", 0,
         "TRV_TikaClient::GetFileTextV2: Unknown Tika server reply code - 404"},
        {"v1 not chunked", {"HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\nhello world!"}, 1, 0, TRV_ERR_INVALID, "", 0,
         "TRV_TikaClient::GetFileTextV1: unsupported transfer encoding"},
        {"unknown variant runs v1", {h + "1", "0\r\n0123456789abcdef\r\n0\r\n\r\n"}, 7, 1, 0, "0123456789abcdef", 1,
         nullptr},
    };
    TempDir dir;
    std::string file = dir.WriteFile("doc.bin", "document");
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ReportCapture capture;
        Outcome o = RunExtraction(c.Pieces, file, 0, nullptr, c.Variant);
        EXPECT_EQ(o.Result, c.Result);
        EXPECT_EQ(o.Error, c.Error);
        if (c.Result) {
            EXPECT_EQ(o.Text, c.Text);
        }
        EXPECT_EQ(o.Valid, c.Valid);
        EXPECT_EQ(o.Errors, c.Result ? 0u : 1u);
        // The report tells apart refusals that share a code: several causes here end in
        // TRV_ERR_INVALID.
        if (c.Message) {
            EXPECT_TRUE(capture.Contains(c.Message));
        }
    }
}

// Variant 1 traces the exchange from debug level 2 on: four header lines
// and one line per chunk.
TEST(TikaDataClient, VariantOneTracesFromDebugLevelTwo)
{
    TempDir dir;
    std::string file = dir.WriteFile("doc.bin", "document");
    const std::string reply = std::string(kChunkedHeader) + "3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n";
    // The same reply is read at the level just below the threshold and at the threshold itself;
    // the text must come out the same, whether or not it is traced.
    for (uint32_t level : {1u, 2u}) {
        SCOPED_TRACE(level);
        ReportCapture capture;
        Outcome o = RunExtraction({reply}, file, 0, nullptr, 1, level);
        EXPECT_EQ(o.Text, "abcde");
        size_t traces = 0;
        // Counts the reports of level 3 that begin with the method's name; rfind from position 0
        // can match at the start alone, so a mention further inside a message does not count.
        for (const auto& m : capture.Messages())
            traces += m.Text.rfind("TRV_TikaClient::GetFileTextV1: ", 0) == 0 && m.Level == 3 ? 1 : 0;
        EXPECT_EQ(traces, level == 2 ? 6u : 0u);
        if (level == 2) {
            // The file holds "document", hence the 8 bytes in both messages. The wording has to
            // match the client's report letter for letter.
            EXPECT_TRUE(capture.Contains("TRV_TikaClient::GetFileTextV1: file size 8 bytes"));
            EXPECT_TRUE(capture.Contains("TRV_TikaClient::GetFileTextV1: 8 bytes od data sent to the Tika server"));
            EXPECT_TRUE(capture.Contains("TRV_TikaClient::GetFileTextV1: HTTP Reply Code 200, transfer encoding chunked"));
            EXPECT_TRUE(capture.Contains("TRV_TikaClient::GetFileTextV1: data chunk 1 - 5 bytes of data, 5 bytes total"));
        }
    }
}

// Compares the request byte by byte, so a changed, added or reordered header line fails here. The
// reply is nothing but the last chunk: the extraction succeeds with an empty text, and the
// callback needs no object behind its null userData.
TEST(TikaDataClient, RequestCarriesTheFile)
{
    TempDir dir;
    std::string file = dir.WriteFile("doc.txt", "abc");
    CannedServer server({std::string(kChunkedHeader) + "0\r\n\r\n"});
    TRV_TikaConfigHbk config;
    TRV_TikaDataClient client(&config, "127.0.0.1", server.Port());
    uint32_t error = 0;
    ASSERT_EQ(client.Connect(1000, &error), 1);
    ASSERT_EQ(client.InitDataBuffer(), 1);
    // Starts at a value the call must overwrite, so that the 0 expected below is known to come
    // from the client.
    uint32_t length = 99;
    ASSERT_EQ(client.GetFileText(3, file.c_str(), "application/octet-stream", Collect, nullptr, nullptr, &length,
                                 &error),
              1);
    client.Disconnect();
    EXPECT_EQ(length, 0u);
    // The Host line carries the port, which differs from run to run and so is taken from the
    // server. Content-Length is 3, for "abc".
    std::string expected = "PUT /tika HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.Port()) +
                           "\r\nUser-Agent: Harbrook HTTP Client\r\nAccept: text/plain\r\nContent-Length: 3\r\n\r\nabc";
    EXPECT_EQ(server.Request(), expected);
    // The counter covers the file's bytes without the request header.
    EXPECT_EQ(client.GetSentData(), 3u);
    EXPECT_EQ(client.GetLastFileSize(), 3u);
    EXPECT_EQ(client.GetTotalFiles(), 1u);
}

// Text is handed over in pieces of the buffer's size, with their offsets;
// chunks larger than the window are received straight into the buffer.
TEST(TikaDataClient, PiecesFollowTheBuffer)
{
    TempDir dir;
    std::string file = dir.WriteFile("doc.txt", "x");
    std::string h = kChunkedHeader;
    Collected c;
    // The buffer of 16 has room for one chunk of 10 bytes ("a" in hexadecimal) but not for two,
    // which would need 20. Each chunk therefore goes over by itself, at offsets 0, 10 and 20.
    Outcome o = RunExtraction({h + "a\r\n0123456789\r\na\r\nabcdefghij\r\na\r\nABCDEFGHIJ\r\n0\r\n\r\n"}, file, 16, &c);
    ASSERT_EQ(o.Result, 1);
    EXPECT_EQ(c.Offsets, (std::vector<uint32_t>{0, 10, 20}));
    EXPECT_EQ(c.Lengths, (std::vector<uint32_t>{10, 10, 10}));

    std::string big;
    // A running alphabet instead of one repeated letter, so that pieces swapped, or bytes lost or
    // doubled, change the text and fail the comparison.
    for (int i = 0; i < 3000; i++)
        big += static_cast<char>('a' + i % 26);
    char size[16];
    // Writes the size line in hexadecimal, as chunked encoding wants it: 3000 gives "bb8" and CR
    // LF.
    snprintf(size, sizeof(size), "%zx\r\n", big.size());
    Collected large;
    // The first receive brings the header and 100 of the 3000 bytes; the other 2900 follow in the
    // second piece, in the middle of the same chunk. With a buffer of 1000 the text takes at least
    // three calls of the callback.
    o = RunExtraction({h + size + big.substr(0, 100), big.substr(100) + "\r\n0\r\n\r\n"}, file, 1000, &large);
    ASSERT_EQ(o.Result, 1);
    EXPECT_EQ(large.Text, big);
    // Just the upper bound is checked, because where the cuts fall depends on how the bytes
    // arrive.
    for (uint32_t length : large.Lengths)
        EXPECT_LE(length, 1000u);
}

// Covers the two ways a caller can end an extraction: the callback returns 0 while text is coming
// in, or the abort event is set while the file is going out. Both give TRV_ERR_STOPPED.
TEST(TikaDataClient, StopsOnCallbackAndAbort)
{
    TempDir dir;
    std::string file = dir.WriteFile("doc.txt", "x");
    Collected c;
    // Collect takes the first piece and then returns 0; the buffer of 10 holds exactly one chunk,
    // so the second chunk is still outstanding at that moment.
    c.StopAfter = 0;
    Outcome o = RunExtraction({std::string(kChunkedHeader) + "a\r\n0123456789\r\na\r\nabcdefghij\r\n0\r\n\r\n"},
                              file, 10, &c);
    EXPECT_EQ(o.Result, 0);
    EXPECT_EQ(o.Error, TRV_ERR_STOPPED);
    // A stop the caller asked for is not a failure of the exchange: the client stays valid and
    // counts no error, unlike the refused replies, which count one each.
    EXPECT_EQ(o.Valid, 1);
    EXPECT_EQ(o.Errors, 0u);

    // An abort already signalled stops the sending after the first piece.
    CannedServer server({std::string(kChunkedHeader) + "0\r\n\r\n"});
    TRV_TikaConfigHbk config;
    TRV_TikaDataClient client(&config, "127.0.0.1", server.Port());
    // With 4 bytes to a piece, the file of 10 takes more than one send, which leaves room for the
    // abort to act in between.
    client.SetBufferSize(4);
    uint32_t error = 0;
    ASSERT_EQ(client.Connect(1000, &error), 1);
    ASSERT_EQ(client.InitDataBuffer(), 1);
    TRV_Event abort(1, 1);
    std::string longer = dir.WriteFile("long.txt", "0123456789");
    uint32_t length = 0;
    EXPECT_EQ(client.GetFileText(3, longer.c_str(), "", Collect, nullptr, &abort, &length, &error), 0);
    EXPECT_EQ(error, TRV_ERR_STOPPED);
    // 4 of the 10 bytes went out: the abort takes effect after a piece and not before the first.
    EXPECT_EQ(client.GetSentData(), 4u);
    // The server still waits for the 6 bytes of the declared body that were not sent. Closing the
    // connection ends its receive and lets its thread be joined.
    client.Disconnect();
}

// Checks the calls made in the wrong order or without a server: a second Connect, an extraction
// without InitDataBuffer, and a port where nobody listens.
TEST(TikaDataClient, ConnectAndBufferErrors)
{
    ReportCapture capture;
    TRV_TikaConfigHbk config;
    TempDir dir;
    std::string file = dir.WriteFile("doc.txt", "x");
    {
        CannedServer server({std::string(kChunkedHeader) + "0\r\n\r\n"});
        TRV_TikaDataClient client(&config, "127.0.0.1", server.Port());
        uint32_t error = 0;
        ASSERT_EQ(client.Connect(1000, &error), 1);
        // A client holds one connection, and a second Connect must fail instead of replacing it.
        // The code for this is TRV_ERR_NO_MEMORY, so the report is what names the real cause.
        EXPECT_EQ(client.Connect(1000, &error), 0);
        EXPECT_EQ(error, TRV_ERR_NO_MEMORY);
        EXPECT_TRUE(capture.Contains("TRV_TikaClient::Connect: already connected"));
        // No data buffer yet.
        uint32_t length = 0;
        EXPECT_EQ(client.GetFileText(3, file.c_str(), "", Collect, nullptr, nullptr, &length, &error), 0);
        EXPECT_EQ(error, TRV_ERR_INVALID);
        // Unlike a stop by the caller, the missing buffer makes the client invalid.
        EXPECT_EQ(client.IsValid(), 0);
        EXPECT_TRUE(capture.Contains("TRV_TikaClient::SendFile: data buffer is not initialized"));
        client.Disconnect();
    }
    TRV_TikaDataClient refused(&config, "127.0.0.1", TextServerProcess::FreePort());
    uint32_t error = 0;
    EXPECT_EQ(refused.Connect(1000, &error), 0);
    // The error is the system's own errno value, passed through unchanged.
    EXPECT_EQ(error, static_cast<uint32_t>(ECONNREFUSED));
    // An attempt that failed does not count; the retry test below relies on this counter to tell
    // how many connections were opened.
    EXPECT_EQ(refused.GetConnectCount(), 0u);
}

// The TCP state of the loopback connection from the port to the other port
// (the state column of /proc/net/tcp); "" when it is not listed.
std::string ConnectionState(uint16_t localPort, uint16_t remotePort)
{
    // Reads the same table as UnreadOnConnection, but returns the state column as the two
    // hexadecimal digits it is written in.
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        const auto port = [](const std::string& address) {
            const size_t colon = address.find(':');
            return colon == std::string::npos ? 0ul : std::stoul(address.substr(colon + 1), nullptr, 16);
        };
        // The order of the two ports picks the end: the client's port as the local one gives the
        // client's view, which differs from the server's while a connection is closing.
        if (port(local) == localPort && port(remote) == remotePort)
            return state;
    }
    return "";
}

// A loopback server that closes the first connections it takes at once, as
// the extraction server closes idle ones, then answers one request on the
// next with the reply (none: it only closes).
class DroppingServer {
public:
    // Takes the number of connections to drop and the reply for the one after them. The system
    // completes connections on a listening socket by itself, so a client's new attempt succeeds
    // even before Serve comes round to accept it.
    DroppingServer(int drops, std::string reply) : m_Drops(drops), m_Reply(std::move(reply))
    {
        m_Listen = ListenOnLoopback(4, &m_Port);
        m_Thread = std::thread([this] { Serve(); });
    }
    ~DroppingServer()
    {
        // Serve returns after the expected number of connections: the drops, plus one more when
        // there is a reply. A test whose client opens fewer would wait here.
        m_Thread.join();
        close(m_Listen);
    }
    uint16_t Port() const { return m_Port; }
    // The client's port of the first connection, once it was taken.
    uint16_t FirstClientPort() const { return m_FirstClientPort.load(); }
    const std::string& Request() const { return m_Request; }

private:
    void Serve()
    {
        for (int i = 0; i < m_Drops; i++) {
            int c = accept(m_Listen, nullptr, nullptr);
            if (c < 0)
                return;
            sockaddr_in peer{};
            socklen_t peerLength = sizeof(peer);
            getpeername(c, reinterpret_cast<sockaddr*>(&peer), &peerLength);
            // The first connection is the one the test watches until its close has arrived; the
            // ports of later ones are not kept.
            if (i == 0)
                m_FirstClientPort.store(ntohs(peer.sin_port));
            // Nothing was read or sent on this connection, so the client sees a plain end of
            // stream.
            close(c);
        }
        // Without a reply the thread is done after the drops, so a test must not expect a further
        // connection to be answered.
        if (m_Reply.empty())
            return;
        int c = accept(m_Listen, nullptr, nullptr);
        if (c < 0)
            return;
        char buffer[4096];
        size_t expected = std::string::npos;
        // Runs until the header and the declared body are in; expected stays at its largest value
        // until the header's end is found, as in CannedServer.
        while (m_Request.size() < expected) {
            ssize_t n = recv(c, buffer, sizeof(buffer), 0);
            if (n <= 0)
                break;
            m_Request.append(buffer, static_cast<size_t>(n));
            size_t end = m_Request.find("\r\n\r\n");
            if (end != std::string::npos && expected == std::string::npos) {
                size_t at = m_Request.find("Content-Length: ");
                expected = end + 4 + (at == std::string::npos ? 0 : std::stoull(m_Request.substr(at + 16)));
            }
        }
        send(c, m_Reply.data(), m_Reply.size(), MSG_NOSIGNAL);
        shutdown(c, SHUT_WR);
        while (recv(c, buffer, sizeof(buffer), 0) > 0) {
        }
        close(c);
    }

    int m_Drops;
    std::string m_Reply;
    int m_Listen = -1;
    uint16_t m_Port = 0;
    // Atomic because the test polls it while Serve is still running; 0 means that no connection
    // was taken yet.
    std::atomic<uint16_t> m_FirstClientPort{0};
    std::thread m_Thread;
    std::string m_Request;
};

// A connection the server closed while it lay idle: the file goes again on
// a new connection and its text comes; a server that drops the new one too
// fails the file with the code of a closed connection, after one retry.
TEST(TikaDataClient, DroppedConnectionIsOpenedAgain)
{
    TempDir dir;
    std::string file = dir.WriteFile("doc.txt", "needle");
    // Connects counts the connections that were opened: the first one and the one retry. A value
    // of 3 in the second case would mean that the client tried again after the retry failed too.
    struct Case {
        const char* Name;
        int Drops;
        std::string Reply;
        int Result;
        const char* Text;
        uint32_t Connects;
    };
    const std::vector<Case> cases = {
        {"dropped once", 1, std::string(kChunkedHeader) + "6\r\nneedle\r\n0\r\n\r\n", 1, "needle", 2},
        {"dropped again", 2, "", 0, "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ReportCapture capture;
        DroppingServer server(c.Drops, c.Reply);
        TRV_TikaConfigHbk config;
        config.SetNetworkTimeout(test_support::kEventuallyBoundMs);
        TRV_TikaDataClient client(&config, "127.0.0.1", server.Port());
        uint32_t error = 0;
        ASSERT_EQ(client.Connect(1000, &error), 1) << error;
        ASSERT_EQ(client.InitDataBuffer(), 1);
        // The server's end is closed: the client's end waits to close.
        ASSERT_TRUE(test_support::Eventually([&] {
            // "08" is the kernel's code for CLOSE_WAIT: the other side has closed and this side
            // has not. Sending before that state is reached could race with the close, and the
            // case would no longer be that of an idle connection. The port is tested first because
            // it is 0 until the server took the connection.
            return server.FirstClientPort() != 0 && ConnectionState(server.FirstClientPort(), server.Port()) == "08";
        }));
        Collected collected;
        uint32_t length = 0;
        error = 0;
        EXPECT_EQ(client.GetFileText(3, file.c_str(), "text/plain", Collect, &collected, nullptr, &length, &error),
                  c.Result)
            << error;
        // The text must come once: a retry that handed anything over twice would show here.
        EXPECT_EQ(collected.Text, c.Text);
        EXPECT_EQ(client.GetConnectCount(), c.Connects);
        if (c.Result) {
            EXPECT_EQ(length, 6u);
            EXPECT_EQ(client.IsValid(), 1);
            // The request kept by the server is the one on the new connection, so finding the word
            // shows that the file's content was sent again and not just the header.
            EXPECT_NE(server.Request().find("needle"), std::string::npos);
        } else {
            // Which of the two codes comes depends on when the client notices the close: EPIPE
            // from a send on the broken connection, ECONNRESET where it is found reset or ended.
            EXPECT_TRUE(error == EPIPE || error == ECONNRESET) << error;
        }
        EXPECT_TRUE(capture.Contains("was closed"));
        client.Disconnect();
    }
}

// Checks the limit on both sides: a body of 100 bytes is taken, one of 101 is refused. The
// caller's 256 bytes have room for either, so the limit is the client's own.
TEST(TikaDataClient, VersionBodyLimit)
{
    TRV_TikaConfigHbk config;
    for (size_t size : {size_t(100), size_t(101)}) {
        std::string body(size, 'v');
        // The reply declares no length, so the end of the connection marks the end of the body;
        // CannedServer provides it by shutting down its sending side.
        CannedServer server({"HTTP/1.0 200 OK\r\n\r\n" + body});
        TRV_TikaDataClient client(&config, "127.0.0.1", server.Port());
        uint32_t error = 0;
        ASSERT_EQ(client.Connect(1000, &error), 1);
        char text[256] = {};
        ReportCapture capture;
        int ok = client.GetVersion(text, sizeof(text), &error);
        client.Disconnect();
        EXPECT_EQ(ok, size == 100 ? 1 : 0);
        if (ok) {
            EXPECT_EQ(std::string(text), body);
        } else {
            EXPECT_TRUE(capture.Contains("invalid content returned by GET version request"));
        }
    }
}

// The project's own extraction server: the text of each kind of document,
// 422 for one it cannot read, and its version.
TEST(TikaDataClient, JavaServerExtractsDocuments)
{
    // The server is shared by the test program and started at first use, so the first test to ask
    // for it bears the wait for its start.
    TextServerProcess& server = SharedTextServer();
    if (!server.IsStarted())
        GTEST_SKIP() << "the Java text server is not built";
    TRV_TikaConfigHbk config;
    TRV_TikaDataClient client(&config, "127.0.0.1", server.Port());
    uint32_t error = 0;
    ASSERT_EQ(client.Connect(1000, &error), 1);
    ASSERT_EQ(client.InitDataBuffer(), 1);
    struct Doc {
        const char* Name;
        bool HasWord;
    };
    // HasWord tells whether "crane" must appear in the extracted text. Pairs with and without it
    // guard against a server that returns the same text for everything, and hidden_word.html must
    // yield text without the word.
    const Doc docs[] = {{"with_word.pdf", true},   {"without_word.pdf", false}, {"with_word.docx", true},
                        {"without_word.docx", false}, {"with_word.odt", true},  {"without_word.odt", false},
                        {"with_word.xlsx", true},  {"with_word.html", true},    {"hidden_word.html", false},
                        {"with_word.txt", true},   {"without_word.txt", false},
                        // Compressed or encoded: the word is not in their bytes.
                        {"with_word.pptx", true},  {"without_word.pptx", false}, {"with_word.epub", true},
                        {"without_word.epub", false}, {"with_word.ods", true},   {"with_word.rtf", true},
                        {"without_word.rtf", false}};
    for (const Doc& d : docs) {
        SCOPED_TRACE(d.Name);
        std::string path = std::string(HBK_TEST_DATA_DIR) + "/textextract/" + d.Name;
        Collected c;
        uint32_t length = 0;
        // One client carries all the documents in turn. An assertion ends the test at the first
        // failure, since the documents after it would run on a client in an unknown state.
        ASSERT_EQ(client.GetFileText(3, path.c_str(), "application/octet-stream", Collect, &c, nullptr, &length,
                                     &error),
                  1)
            << error;
        EXPECT_EQ(c.Text.find("crane") != std::string::npos, d.HasWord) << c.Text;
    }
    std::string binary = std::string(HBK_TEST_DATA_DIR) + "/textextract/binary.pdf";
    uint32_t length = 0;
    // No text may come for this file, so the callback gets null as its userData.
    EXPECT_EQ(client.GetFileText(3, binary.c_str(), "", Collect, nullptr, nullptr, &length, &error), 0);
    EXPECT_EQ(error, TRV_ERR_UNPROCESSABLE);
    // A refused document must not spoil the client for the next one: the real server's 422 has the
    // same effect as the crafted reply above.
    EXPECT_EQ(client.IsValid(), 1);
    client.Disconnect();

    // The version is asked for by a client of its own, without InitDataBuffer: GetVersion writes
    // to the caller's array.
    TRV_TikaDataClient versionClient(&config, "127.0.0.1", server.Port());
    ASSERT_EQ(versionClient.Connect(1000, &error), 1);
    char version[128] = {};
    ASSERT_EQ(versionClient.GetVersion(version, sizeof(version), &error), 1);
    EXPECT_STREQ(version, "Harbrook Text Server 1.0");
}

namespace {

// Makes PutRequest callable from a test through a using-declaration and inherits the constructors;
// it adds no behaviour, so the tests run the client's own code.
class PutClient : public TRV_TikaDataClient {
public:
    using TRV_TikaDataClient::TRV_TikaDataClient;
    using TRV_TikaDataClient::PutRequest;
};

}  // namespace

// The one-shot upload sends the body with its length and reads the reply's
// declared body; a reply without a length is refused.
TEST(TikaDataClient, PutRequestSendsTheBodyAndReadsTheDeclaredReply)
{
    // Content is the body expected after a success; for the two refused replies it is not
    // compared.
    struct PutCase {
        std::string Reply;
        int Result;
        const char* Content;
    } cases[] = {
        {"HTTP/1.0 200 OK\r\nContent-Length: 11\r\n\r\nhello world", 1, "hello world"},
        {"HTTP/1.0 200 OK\r\n\r\nno length", 0, ""},
        {"HTTP/1.0 404 Not Found\r\nContent-Length: 1\r\n\r\nx", 0, ""},
    };
    for (const PutCase& c : cases) {
        SCOPED_TRACE(c.Reply);
        CannedServer server({c.Reply});
        TRV_TikaConfigHbk config;
        config.SetNetworkTimeout(test_support::kEventuallyBoundMs);
        PutClient client(&config, "127.0.0.1", server.Port());
        uint32_t error = 0;
        ASSERT_EQ(client.Connect(1000, &error), 1);
        TRV_TikaHttpExchange request;
        // The field serves both ways: it holds the body to send before the call and, after a
        // success, the body of the reply.
        request.Content = "body!";
        EXPECT_EQ(client.PutRequest("/tika", &request, &error), c.Result);
        if (c.Result) {
            EXPECT_EQ(request.Content, c.Content);
        }
        client.Disconnect();
        // Checked for the refused replies as well, since the request goes out before the reply is
        // known. Compared with the request of GetFileText, this one is HTTP/1.0, names the host
        // without the port and has no Accept line. The length 5 is that of "body!".
        EXPECT_EQ(server.Request(), "PUT /tika HTTP/1.0\r\nHost: 127.0.0.1\r\nUser-Agent: Harbrook HTTP Client\r\n"
                                    "Content-Length: 5\r\n\r\nbody!");
    }
}
