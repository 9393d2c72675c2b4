/*
 * Runs TRV_NetTransport clients against a TestServer in the same process over TLS on loopback, and
 * uses the openssl program where the peer has to be something else. The usual path is to start a
 * server on the credentials of a temporary directory, check that it is valid, and connect with
 * client settings for the same directory. Requests and replies then pass through the Call helper.
 * Later tests break frames, delay replies, abandon waits and try file operations step by step. The
 * final test needs no connection and feeds altered payloads to the frame decoder.
 */
#include "net/TRV_NetTransport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "net/TRV_NetFrame.h"
#include "net/TRV_NetMessage.h"
#include "net/TRV_NetSocket.h"
#include "net/TRV_NetWaitWatcher.h"
#include "libbase/net/NetTestServer.h"
#include "support/ReportCapture.h"
#include "support/Eventually.h"
#include "support/LoopbackPort.h"
#include "support/SpawnProgram.h"
#include "support/TempDir.h"
#include "support/TlsProbe.h"

using net_test::ClientSettings;
using net_test::ServerSettings;
using net_test::TestServer;

namespace {

// Binary mode keeps the bytes as they are for exact comparison. A file that cannot be opened reads
// as empty.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sends a request and waits for its reply, and succeeds only when the reply is named OK. The wait
// is skipped if the send failed. An ERR reply counts as failure but is still in reply for the
// caller to look at; the error code is dropped.
int Call(TRV_NetTransport& transport, TRV_NetMessage& request, TRV_NetMessage* reply, uint32_t timeout = 5000)
{
    uint32_t error = 0;
    int a = transport.SendMessageA(0, &request, &error);
    int b = a && transport.WaitForMessage(timeout, reply, &error);
    return a && b && std::string(reply->GetCommandName()) == "OK";
}

// Tells whether a connection still works, which the tests ask after something on it or beside it
// went wrong. The text may be null when the call failed, so the call and the pointer are tested
// before the comparison.
int Echoes(TRV_NetTransport& transport)
{
    TRV_NetMessage request("Echo"), reply;
    request.AddField("Text", "ping");
    const char* text = nullptr;
    int called = Call(transport, request, &reply);
    text = reply.GetData()->GetField("Text");
    return called && text && std::string(text) == "ping";
}

}  // namespace

TEST(NetTransport, TlsRoundTripCarriesFieldsAndObjects)
{
    TempDir dir;
    uint32_t error = 0;
    TestServer server(ServerSettings(dir), &error);
    ASSERT_TRUE(server.IsObjectValid()) << error;
    struct stat info;
    ASSERT_EQ(stat((dir / "server.key").c_str(), &info), 0);
    // The mask removes the file type bits; what is left must let the owner alone read and write
    // the key.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    TRV_NetTransport transport(ClientSettings(dir));
    ASSERT_TRUE(transport.Connect("127.0.0.1", server.GetPort(), 3000, &error)) << error;
    std::string version = transport.GetProtocolVersion();
    EXPECT_TRUE(version == "TLSv1.2" || version == "TLSv1.3") << version;
    // These values are there as soon as Connect returns, because it waits for the server's
    // greeting itself.
    EXPECT_EQ(transport.GetServerLoginMode(), 2u);
    EXPECT_EQ(transport.GetLoginNonce().size(), 64u);
    EXPECT_NE(transport.GetServerStartTime(), 0u);

    TRV_NetMessage request("Echo"), reply;
    // The equals sign and the line break must not be taken for part of the message's own layout.
    request.AddField("Name", "a=b\nc");
    // The largest 32-bit value; a signed step on the way would turn it into -1.
    request.AddField("Count", 4294967295u);
    // Allocated here and handed over: the message takes the object, and the test does not delete
    // it.
    TRV_ConfigObj* nested = new TRV_ConfigObj("Inner", nullptr);
    nested->AddField("Deep", "value", 0);
    request.AddField(nested);
    ASSERT_TRUE(Call(transport, request, &reply));
    uint32_t count = 0;
    EXPECT_STREQ(reply.GetData()->GetField("Name"), "a=b\nc");
    EXPECT_TRUE(reply.GetField("Count", &count));
    EXPECT_EQ(count, 4294967295u);
    TRV_ConfigObj* inner = nullptr;
    ASSERT_TRUE(reply.GetField("Inner", &inner));
    EXPECT_STREQ(inner->GetField("Deep"), "value");
    EXPECT_EQ(server.GetAgentCount(), 1u);

    // A command the server does not know is answered "ERR".
    TRV_NetMessage unknown("Nothing");
    // Call reports failure for any reply not named OK, yet the reply was received, so its name can
    // be checked next.
    EXPECT_FALSE(Call(transport, unknown, &reply));
    EXPECT_STREQ(reply.GetCommandName(), "ERR");

    // A second start keeps the key made at the first.
    std::string key = ReadAll(dir / "server.key");
    TestServer again(ServerSettings(dir), &error);
    EXPECT_TRUE(again.IsObjectValid());
    EXPECT_EQ(ReadAll(dir / "server.key"), key);
}

TEST(NetTransport, OpensslClientSeesTlsOnThePort)
{
    TempDir dir;
    uint32_t error = 0;
    TestServer server(ServerSettings(dir), &error);
    ASSERT_TRUE(server.IsObjectValid());
    // Input from /dev/null lets s_client end after the handshake instead of waiting for typing,
    // and the 20 second limit covers a server that does not respond. The error stream is joined in
    // so that its messages are captured too. The server's own certificate serves as the CA, which
    // is why the check for a successful verification below can pass.
    std::string command = "timeout 20 openssl s_client -connect 127.0.0.1:" + std::to_string(server.GetPort()) +
                          " -CAfile " + (dir / "server.crt") + " -brief </dev/null 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char line[512];
    while (fgets(line, sizeof(line), pipe))
        output += line;
    pclose(pipe);
    EXPECT_TRUE(output.find("Protocol version: TLSv1.3") != std::string::npos ||
                output.find("Protocol version: TLSv1.2") != std::string::npos)
        << output;
    EXPECT_NE(output.find("Verification: OK"), std::string::npos) << output;
}

TEST(NetTransport, ControlPortTakesOnlyTls12And13WithForwardSecretAeadSuites)
{
    TempDir dir;
    TRV_NetSettings settings = ServerSettings(dir);
    // Made before the server starts, which keeps files it finds. With an RSA key the refusal of an
    // RSA suite comes from the policy and not from a key of the wrong type.
    ASSERT_TRUE(tls_probe::MakeRsaCredentials(settings.KeyFile, settings.CertificateFile));
    uint32_t error = 0;
    TestServer server(settings, &error);
    ASSERT_TRUE(server.IsObjectValid());
    for (const tls_probe::Case& test : tls_probe::PolicyCases()) {
        const std::string output = tls_probe::Probe(server.GetPort(), test.Options);
        EXPECT_EQ(tls_probe::HandshakeDone(output), test.Accepted) << test.What << "\n" << output;
        if (!test.Accepted) {
            // A refusal must arrive as a TLS alert. Without this check, a server that just dropped
            // the connection would pass as well.
            EXPECT_TRUE(tls_probe::AlertReceived(output)) << test.What << "\n" << output;
        }
    }
}

// The product's client holds to the same policy: a server that speaks only
// TLS 1.1, or TLS 1.2 without a forward-secret AEAD suite, gets no session.
TEST(NetTransport, ClientTakesOnlyTls12And13WithForwardSecretAeadSuites)
{
    TempDir dir;
    const std::string key = dir / "peer.key", certificate = dir / "peer.crt";
    ASSERT_TRUE(tls_probe::MakeRsaCredentials(key, certificate));
    TRV_NetSettings client;
    // The client pins the peer's own certificate, so trust is settled for each row and only the
    // protocol version and the cipher suite decide.
    client.Fingerprint = TRV_NetSettings::GetCertificateFingerprint(certificate.c_str());
    uint32_t error = 0;
    auto context = TRV_NetSocket::MakeClientContext(client, &error);
    ASSERT_TRUE(context);
    struct Case {
        const char* What;
        std::vector<std::string> Options;
        bool Accepted;
    } const cases[] = {
        {"TLS 1.1", {"-tls1_1", "-cipher", "DEFAULT@SECLEVEL=0"}, false},
        {"static RSA with AES-GCM", {"-tls1_2", "-cipher", "AES256-GCM-SHA384"}, false},
        {"ECDHE with CBC", {"-tls1_2", "-cipher", "ECDHE-RSA-AES128-SHA256"}, false},
        {"TLS 1.2 ECDHE with AES-GCM", {"-tls1_2", "-cipher", "ECDHE-RSA-AES128-GCM-SHA256"}, true},
        {"TLS 1.3", {"-tls1_3"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Each row starts a new peer, so each gets a port of its own.
        const uint16_t port = FreeLoopbackPort();
        // "-rev" answers by itself: without it the peer ends at the end of
        // its standard input (none here).
        std::vector<std::string> args = {"s_server", "-accept", "127.0.0.1:" + std::to_string(port), "-cert",
                                         certificate, "-key", key, "-rev"};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        int out = -1;
        const pid_t peer = SpawnCapturing("/usr/bin/openssl", args, {}, {}, &out);
        ASSERT_GT(peer, 0);
        std::string said;
        // Waits until the peer prints ACCEPT, its sign that it is listening; an earlier connect
        // could be refused for the wrong reason. Poll waits at most 50 ms a turn, and read is
        // called only when there is something to read, so a silent peer cannot block the loop past
        // its limit.
        const bool ready = test_support::Eventually([&] {
            struct pollfd fd = {out, POLLIN, 0};
            char buffer[512];
            ssize_t n = 0;
            if (poll(&fd, 1, 50) > 0 && (n = read(out, buffer, sizeof(buffer))) > 0)
                said.append(buffer, static_cast<size_t>(n));
            return said.find("ACCEPT") != std::string::npos;
        }, 20000);
        if (ready) {
            auto socket = TRV_NetSocket::Connect("127.0.0.1", port, 5000, context, client, &error);
            EXPECT_EQ(socket != nullptr, c.Accepted) << error;
        }
        // The peer is killed and reaped and its pipe closed before readiness is asserted, since a
        // failed ASSERT leaves the test at once and would leave the process running.
        kill(peer, SIGKILL);
        waitpid(peer, nullptr, 0);
        close(out);
        ASSERT_TRUE(ready) << said;
    }
}

TEST(NetTransport, ClientChecksTheServerByCaFileOrPinnedFingerprint)
{
    TempDir dir, other;
    uint32_t error = 0;
    TestServer server(ServerSettings(dir), &error);
    ASSERT_TRUE(server.IsObjectValid());
    TRV_NetSettings foreign = ServerSettings(other);
    // Makes a second key and certificate without starting a server; they serve as the wrong ones
    // in the table.
    ASSERT_TRUE(foreign.EnsureServerCredentials(&error));
    std::string pin = TRV_NetSettings::GetCertificateFingerprint((dir / "server.crt").c_str());
    // The fingerprint is 32 bytes as two hex digits each with colons between them: 64 + 31 = 95
    // characters.
    ASSERT_EQ(pin.size(), 95u);
    std::string otherPin = TRV_NetSettings::GetCertificateFingerprint((other / "server.crt").c_str());

    struct Case {
        const char* What;
        std::string CaFile;
        std::string Fingerprint;
        bool Connects;
    } cases[] = {
        {"the server's certificate as CA", dir / "server.crt", "", true},
        {"another certificate as CA", other / "server.crt", "", false},
        {"the pinned fingerprint", "", pin, true},
        {"the fingerprint in lower case without colons", "", "", true},
        {"another fingerprint", "", otherPin, false},
    };
    // Fills the row at index 3, left blank in the table: AB:CD becomes abcd. The index has to
    // follow if rows are moved.
    for (char c : pin) {
        if (c != ':')
            cases[3].Fingerprint += static_cast<char>(tolower(c));
    }
    ReportCapture capture;
    for (const Case& c : cases) {
        TRV_NetSettings settings;
        settings.CaFile = c.CaFile;
        settings.Fingerprint = c.Fingerprint;
        TRV_NetTransport transport(settings);
        // One transport for each row, so no connection or setting carries over from the row
        // before.
        EXPECT_EQ(transport.Connect("127.0.0.1", server.GetPort(), 3000, &error) == 1, c.Connects) << c.What;
        if (c.Connects) {
            EXPECT_TRUE(Echoes(transport)) << c.What;
        }
    }
}

TEST(NetTransport, ABadFrameClosesOnlyItsOwnConnection)
{
    TempDir dir;
    uint32_t error = 0;
    TRV_NetSettings settings = ServerSettings(dir);
    // A small limit lets the first row exceed it by a single byte.
    settings.MaxMessageSize = 4096;
    TestServer server(settings, &error);
    ASSERT_TRUE(server.IsObjectValid());
    // This connection stays open through all rows and is used after each one, to show that the
    // server drops only the connection that misbehaved.
    TRV_NetTransport healthy(ClientSettings(dir));
    ASSERT_TRUE(healthy.Connect("127.0.0.1", server.GetPort(), 3000, &error));

    std::string valid;
    TRV_NetMessage echo("Echo");
    TRV_NetEncodeMessage(&valid, 1, TRV_NET_FRAME_COMMAND, echo);
    // Bytes begins with a four-byte length, highest byte first. 00 00 10 01 is 4097, one above the
    // limit of 4096; 00 00 00 14 announces the 20 bytes that do follow; 00 00 01 00 announces 256,
    // of which only the five of "short" are sent.
    struct Case {
        const char* What;
        std::string Bytes;
        const char* Logged;
    } cases[] = {
        {"a length above the limit", std::string("\x00\x00\x10\x01", 4) + std::string(64, 'x'), "larger than"},
        {"garbage", std::string("\x00\x00\x00\x14", 4) + std::string(20, '\x7f'), "malformed"},
        {"a body that is no tree", "", "malformed"},
        {"a frame cut short", std::string("\x00\x00\x01\x00", 4) + "short", "cut short"},
    };
    // A well-formed header with a body that is not a tree.
    std::string damaged = valid.substr(TRV_NET_FRAME_PREFIX, TRV_NET_FRAME_HEADER + 4) + "Q junk\n";
    // The prefix counts the bytes that come after it. A wrong count would have the server report a
    // short or oversized frame instead of the damaged body.
    uint32_t length = static_cast<uint32_t>(damaged.size());
    // Highest byte first, each cast keeping the low eight bits: a length of 300 becomes 00 00 01
    // 2C.
    cases[2].Bytes = std::string{static_cast<char>(length >> 24), static_cast<char>(length >> 16),
                                 static_cast<char>(length >> 8), static_cast<char>(length)} + damaged;

    TRV_NetSettings client = ClientSettings(dir);
    auto context = TRV_NetSocket::MakeClientContext(client, &error);
    for (const Case& c : cases) {
        ReportCapture capture;
        // A bare socket is used because the transport would send only well-formed frames.
        auto raw = TRV_NetSocket::Connect("127.0.0.1", server.GetPort(), 3000, context, client, &error);
        ASSERT_TRUE(raw) << c.What;
        std::string payload;
        // The server greets first. This frame has to be taken off, or the read further down would
        // return it instead of the end of the connection.
        ASSERT_EQ(raw->ReadFrame(&payload, 1 << 20, 3000), TRV_NET_READ_OK) << c.What;
        ASSERT_TRUE(raw->WriteAll(c.Bytes.data(), c.Bytes.size())) << c.What;
        // Closing the sending side is what makes the frame short; without it the server would go
        // on waiting for the missing 251 bytes.
        if (std::string(c.What) == "a frame cut short")
            shutdown(raw->GetFd(), SHUT_WR);
        int read = raw->ReadFrame(&payload, 1 << 20, 5000);
        // Either result is right: whether the end looks orderly or not depends on how the server's
        // close reaches this side.
        EXPECT_TRUE(read == TRV_NET_READ_CLOSED || read == TRV_NET_READ_BROKEN) << c.What << " " << read;
        // The server reports from its connection thread, which may still be
        // on its way when this end sees the connection go.
        EXPECT_TRUE(test_support::Eventually([&] { return capture.Contains(c.Logged); })) << c.What;
        EXPECT_TRUE(Echoes(healthy)) << c.What;
    }
}

TEST(NetTransport, ALateReplyIsNotTakenForTheNextRequest)
{
    TempDir dir;
    uint32_t error = 0;
    TestServer server(ServerSettings(dir), &error);
    ASSERT_TRUE(server.IsObjectValid());
    TRV_NetTransport transport(ClientSettings(dir));
    ASSERT_TRUE(transport.Connect("127.0.0.1", server.GetPort(), 3000, &error));

    TRV_NetMessage slow("Sleep"), reply;
    slow.AddField("Ms", 800u);
    slow.AddField("Token", 1u);
    // The server answers after 800 ms but the wait ends at 100 ms, so the reply with token 1 is
    // still on its way when the next request goes out.
    EXPECT_FALSE(Call(transport, slow, &reply, 100));
    TRV_NetMessage quick("Sleep");
    quick.AddField("Ms", 0u);
    quick.AddField("Token", 2u);
    ASSERT_TRUE(Call(transport, quick, &reply, 5000));
    uint32_t token = 0;
    EXPECT_TRUE(reply.GetField("Token", &token));
    // A transport that took the first frame to arrive would return token 1 here.
    EXPECT_EQ(token, 2u);
}

namespace {

// Watches a slow call: while it waits, a request and a connect on the same
// connection are refused at once; past the given milliseconds (0: never) it
// abandons the call.
class WaitProbe : public TRV_NetWaitWatcher {
public:
    WaitProbe(TRV_NetTransport* transport, uint32_t abandonAfter) : m_Transport(transport), m_After(abandonAfter) {}
    // Called again and again while a reply is awaited; returning 0 gives the call up. The nested
    // calls are tried on the first turn only, and their results are kept for the test to check
    // after the wait.
    int Waiting(uint32_t waited) override
    {
        ++Told;
        if (Told == 1) {
            TRV_NetMessage nested("Echo");
            uint32_t error = 0;
            NestedSent = m_Transport->SendMessageA(0, &nested, &error);
            NestedError = error;
            error = 0;
            // The refusal must come before any attempt to connect: reaching for port 1 would give
            // another error than EBUSY.
            NestedConnected = m_Transport->Connect("127.0.0.1", 1, 100, &error);
            NestedConnectError = error;
        }
        // With a limit of 200 the wait goes on at 150 and is given up at 200.
        return m_After == 0 || waited < m_After;
    }
    void WaitEnded() override { ++Ended; }

    int Told = 0;
    int Ended = 0;
    // Starting at -1 makes a later 0 mean that the call was made and refused, not that it was
    // never tried.
    int NestedSent = -1;
    uint32_t NestedError = 0;
    int NestedConnected = -1;
    uint32_t NestedConnectError = 0;

private:
    TRV_NetTransport* m_Transport;
    uint32_t m_After;
};

}  // namespace

TEST(NetTransport, AWatchedWaitRefusesNestedCallsAndCanBeAbandoned)
{
    TempDir dir;
    uint32_t error = 0;
    TestServer server(ServerSettings(dir), &error);
    ASSERT_TRUE(server.IsObjectValid());
    struct Case {
        uint32_t AbandonAfter;
        bool Answered;
    };
    // The first row waits out the 800 ms and gets its answer; the second gives up at about 200 ms,
    // well before it.
    for (const Case& row : {Case{0, true}, Case{200, false}}) {
        SCOPED_TRACE(row.AbandonAfter);
        TRV_NetTransport transport(ClientSettings(dir));
        WaitProbe probe(&transport, row.AbandonAfter);
        // Set before Connect, so that the check below can show that the greeting does not call the
        // watcher.
        transport.SetWaitWatcher(&probe);
        // The connect's greeting is waited for unwatched.
        ASSERT_TRUE(transport.Connect("127.0.0.1", server.GetPort(), 3000, &error));
        EXPECT_EQ(probe.Told, 0);
        TRV_NetMessage slow("Sleep"), reply;
        slow.AddField("Ms", 800u);
        slow.AddField("Token", 1u);
        error = 0;
        const int sent = transport.SendMessageA(0, &slow, &error);
        const int answered = sent && transport.WaitForMessage(20000, &reply, &error);
        EXPECT_EQ(answered != 0, row.Answered) << error;
        EXPECT_GT(probe.Told, 0);
        // The end is told exactly once, whether the wait was answered or abandoned.
        EXPECT_EQ(probe.Ended, 1);
        EXPECT_EQ(probe.NestedSent, 0);
        EXPECT_EQ(probe.NestedError, static_cast<uint32_t>(EBUSY));
        EXPECT_EQ(probe.NestedConnected, 0);
        EXPECT_EQ(probe.NestedConnectError, static_cast<uint32_t>(EBUSY));
        if (row.Answered) {
            uint32_t token = 0;
            EXPECT_TRUE(reply.GetField("Token", &token));
            EXPECT_EQ(token, 1u);
            EXPECT_TRUE(transport.Connected());
        } else {
            // Abandoned: the connection is closed; a new one works.
            EXPECT_EQ(error, static_cast<uint32_t>(ECANCELED));
            EXPECT_FALSE(transport.Connected());
            ASSERT_TRUE(transport.Connect("127.0.0.1", server.GetPort(), 3000, &error));
        }
        EXPECT_TRUE(Echoes(transport));
    }
}

// Walks one connection through the conditions for a file operation: a login, a name handed to the
// client, a real place inside the reports directory, the right permission, and a name not handed
// for reading only. The steps build on each other, as logins and handed names stay in force until
// replaced, so they cannot be reordered freely.
TEST(NetTransport, FileOperationsOnlyAfterLoginOnHandedNamesInsideTheReports)
{
    TempDir dir, outside;
    std::string reports = dir / "reports";
    ASSERT_EQ(mkdir(reports.c_str(), 0700), 0);
    std::string report = reports + "/report_000001.qrp";
    { std::ofstream(report) << "valid\nold content\n"; }
    std::string secret = outside.WriteFile("secret.txt", "secret\n");
    std::string link = reports + "/link.qrp";
    // The link's name lies inside the reports directory, but the file it leads to lies outside.
    ASSERT_EQ(symlink(secret.c_str(), link.c_str()), 0);
    // This path does lead to the valid report; it must be refused for going through the parent
    // directory.
    std::string escape = reports + "/../" + "reports/report_000001.qrp";

    uint32_t error = 0;
    TRV_NetSettings settings = ServerSettings(dir);
    settings.ReportsDirectory = reports;
    TestServer server(settings, &error);
    ASSERT_TRUE(server.IsObjectValid());
    TRV_NetTransport transport(ClientSettings(dir));
    ASSERT_TRUE(transport.Connect("127.0.0.1", server.GetPort(), 3000, &error));
    // Sends one request with an optional text field. For Login the number sets the rights: after 3
    // uploads work, after 1 uploads and deletions are refused.
    auto send = [&](const char* name, const char* field, const std::string& value, uint32_t number) {
        TRV_NetMessage request(name), reply;
        if (field)
            request.AddField(field, value.c_str());
        request.AddField("Permissions", number);
        return Call(transport, request, &reply);
    };
    std::string copy = outside / "copy.qrp";
    ReportCapture capture;

    EXPECT_FALSE(transport.DownloadFile(report.c_str(), copy.c_str(), 16384, 0, &error, nullptr, nullptr, nullptr));
    EXPECT_TRUE(capture.Contains("before login"));
    ASSERT_TRUE(send("Login", nullptr, "", 3));
    // Logged in now, but the name was not handed yet; the report tells this refusal from the one
    // before login.
    EXPECT_FALSE(transport.DownloadFile(report.c_str(), copy.c_str(), 16384, 0, &error, nullptr, nullptr, nullptr));
    EXPECT_TRUE(capture.Contains("not handed"));
    for (const std::string& path : {secret, link, escape}) {
        // Handing these names succeeds, so the refusal that follows comes from the file
        // operation's own check of the path.
        ASSERT_TRUE(send("Hand", "Path", path, 0));
        EXPECT_FALSE(transport.DownloadFile(path.c_str(), copy.c_str(), 16384, 0, &error, nullptr, nullptr, nullptr))
            << path;
    }
    // None of the refused downloads may leave a file behind, not even an empty one.
    EXPECT_NE(access(copy.c_str(), F_OK), 0);

    ASSERT_TRUE(send("Hand", "Path", report, 0));
    ASSERT_TRUE(transport.DownloadFile(report.c_str(), copy.c_str(), 1024, 0, &error, nullptr, nullptr, nullptr))
        << error;
    EXPECT_EQ(ReadAll(copy), "valid\nold content\n");
    // The answer is 0 although the directory was made above and exists.
    EXPECT_TRUE(transport.IsDirectoryExists(reports.c_str(), &error) == 0);

    // Uploads replace the report only when the whole file is valid.
    std::string bigger = outside.WriteFile("new.qrp", "valid\n" + std::string(100000, 'n'));
    std::string invalid = outside.WriteFile("bad.qrp", "broken\n");
    // This file does not begin with the valid line, so it is refused and the old report must still
    // be there whole.
    EXPECT_FALSE(transport.UploadFile(invalid.c_str(), report.c_str(), 16384, 0, &error, nullptr, nullptr, nullptr));
    EXPECT_EQ(ReadAll(report), "valid\nold content\n");
    ASSERT_TRUE(transport.UploadFile(bigger.c_str(), report.c_str(), 4096, 0, &error, nullptr, nullptr, nullptr))
        << error;
    EXPECT_EQ(ReadAll(report), ReadAll(bigger));
    // Names that start with a dot count as 100, so a leftover temporary would give 102 and could
    // not pass for an ordinary file.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(reports))
        entries += entry.path().filename().string()[0] == '.' ? 100 : 1;
    EXPECT_EQ(entries, 2);  // the report and the link, no temporary left

    // Without the upload permission nothing is written.
    ASSERT_TRUE(send("Login", nullptr, "", 1));
    // The name is handed again after the new login, so the refusals below can come only from the
    // missing permission.
    ASSERT_TRUE(send("Hand", "Path", report, 0));
    EXPECT_FALSE(transport.UploadFile(invalid.c_str(), report.c_str(), 16384, 0, &error, nullptr, nullptr, nullptr));
    EXPECT_FALSE(transport.DeleteFileA(report.c_str(), &error));
    EXPECT_EQ(ReadAll(report), ReadAll(bigger));

    // A name handed for reading only is read, never written or deleted.
    ASSERT_TRUE(send("Login", nullptr, "", 3));
    std::string stored = reports + "/report_000002.qrp";
    { std::ofstream(stored) << "valid\nstored\n"; }
    // Built by hand because the send helper has no way to add the ReadOnly field.
    TRV_NetMessage hand("Hand"), handed;
    hand.AddField("Path", stored.c_str());
    hand.AddField("ReadOnly", 1u);
    ASSERT_TRUE(Call(transport, hand, &handed));
    ASSERT_TRUE(transport.DownloadFile(stored.c_str(), copy.c_str(), 1024, 0, &error, nullptr, nullptr, nullptr));
    EXPECT_FALSE(transport.UploadFile(bigger.c_str(), stored.c_str(), 4096, 0, &error, nullptr, nullptr, nullptr));
    EXPECT_FALSE(transport.DeleteFileA(stored.c_str(), &error));
    EXPECT_EQ(ReadAll(stored), "valid\nstored\n");

    // A stored name with a receiver: a whole upload goes to it, the stored
    // file is never written; a refused one fails the upload.
    std::string plan = reports + "/report_000003.qrp";
    { std::ofstream(plan) << "valid\nplan\n"; }
    // Hands the plan for reading only, with a receiver for uploads when the argument is 1. Handing
    // the same name again replaces the earlier terms.
    auto handPlan = [&](uint32_t receive) {
        TRV_NetMessage request("Hand"), reply;
        request.AddField("Path", plan.c_str());
        request.AddField("ReadOnly", 1u);
        request.AddField("Receive", receive);
        return Call(transport, request, &reply);
    };
    auto noTemporary = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(reports))
            if (entry.path().filename().string()[0] == '.')
                return false;
        return true;
    };
    ASSERT_TRUE(handPlan(1));
    std::string ticks = outside.WriteFile("ticks.qrp", "ticks\n" + std::string(20000, 't'));
    // This content would pass as an ordinary report. That it is refused shows that the receiver
    // decides about the upload, not the check for reports.
    std::string rows = outside.WriteFile("rows.qrp", "valid\nother rows\n");
    // Cleared so that the code checked below is the one from this upload.
    error = 0;
    EXPECT_FALSE(transport.UploadFile(rows.c_str(), plan.c_str(), 4096, 0, &error, nullptr, nullptr, nullptr));
    EXPECT_EQ(error, static_cast<uint32_t>(TRV_ERR_INVALID_FILE));
    EXPECT_TRUE(capture.Contains("refused by its receiver"));
    EXPECT_EQ(ReadAll(plan), "valid\nplan\n");
    EXPECT_TRUE(noTemporary());
    ASSERT_TRUE(transport.UploadFile(ticks.c_str(), plan.c_str(), 4096, 0, &error, nullptr, nullptr, nullptr)) << error;
    // The receiver got the whole file byte for byte, while the stored plan stays as it was.
    EXPECT_EQ(server.Received(), ReadAll(ticks));
    EXPECT_EQ(ReadAll(plan), "valid\nplan\n");
    EXPECT_TRUE(noTemporary());
    // The receiver takes uploads only: the name is not deleted.
    EXPECT_FALSE(transport.DeleteFileA(plan.c_str(), &error));
    // One call for the refused upload and one for the accepted one; the deletion did not reach the
    // receiver.
    EXPECT_EQ(server.ReceiverCalls(), 2);
    // Without the upload permission the receiver is not reached.
    ASSERT_TRUE(send("Login", nullptr, "", 1));
    ASSERT_TRUE(handPlan(1));
    EXPECT_FALSE(transport.UploadFile(ticks.c_str(), plan.c_str(), 4096, 0, &error, nullptr, nullptr, nullptr));
    // Nor once the name has no receiver any more (read only again).
    ASSERT_TRUE(send("Login", nullptr, "", 3));
    ASSERT_TRUE(handPlan(1));
    // Handed with a receiver and at once without: the second call must take the receiver away.
    ASSERT_TRUE(handPlan(0));
    EXPECT_FALSE(transport.UploadFile(ticks.c_str(), plan.c_str(), 4096, 0, &error, nullptr, nullptr, nullptr));
    // Still 2, so neither of the last two uploads got as far as the receiver.
    EXPECT_EQ(server.ReceiverCalls(), 2);
    EXPECT_EQ(ReadAll(plan), "valid\nplan\n");
    // After all these refusals the same connection still answers.
    EXPECT_TRUE(Echoes(transport));
}

// Encodes one good message, damages copies of it in one place each, and checks that the decoder
// takes the good one and refuses the rest without touching its output.
TEST(NetFrame, DecodeRefusesMalformedPayloads)
{
    TRV_NetMessage message("Echo");
    message.AddField("Field", "value");
    std::string frame;
    TRV_NetEncodeMessage(&frame, 7, TRV_NET_FRAME_COMMAND, message);
    // The decoder works on what follows the length prefix, and the prefix counts just those bytes.
    std::string payload = frame.substr(TRV_NET_FRAME_PREFIX);
    ASSERT_EQ(TRV_NetDecodeLength(reinterpret_cast<const uint8_t*>(frame.data())), payload.size());

    std::string longName = payload;
    // Byte 8 of the payload holds the length of the name; 64 is one more than is allowed.
    longName[8] = 64;
    std::string dataKind = payload;
    // Byte 7 holds the kind of frame; a data frame is not a message, however intact the rest is.
    dataKind[7] = TRV_NET_FRAME_DATA;
    struct Case {
        const char* What;
        std::string Payload;
        bool Decodes;
    } cases[] = {
        {"the whole payload", payload, true},
        {"shorter than its header", payload.substr(0, 8), false},
        {"a name running past the end", payload.substr(0, 11), false},
        {"a name longer than 63", longName, false},
        {"a data frame", dataKind, false},
        {"a body cut short", payload.substr(0, payload.size() - 3), false},
        {"a body with a zero byte", payload + std::string(1, '\0'), false},
        {"trailing bytes after the tree", payload + "E\n", false},
    };
    for (const Case& c : cases) {
        // Named before the call so that a refused payload can be shown to leave the message as it
        // was.
        TRV_NetMessage decoded("Before");
        tagTRV_NET_FRAME_HEADER header;
        int ok = TRV_NetDecodeMessage(reinterpret_cast<const uint8_t*>(c.Payload.data()), c.Payload.size(),
                                      &header, &decoded);
        EXPECT_EQ(ok == 1, c.Decodes) << c.What;
        if (c.Decodes) {
            // The sequence number given to the encoder comes back in the header.
            EXPECT_EQ(header.Sequence, 7u);
            EXPECT_STREQ(decoded.GetCommandName(), "Echo");
            EXPECT_STREQ(decoded.GetData()->GetField("Field"), "value");
        } else {
            EXPECT_STREQ(decoded.GetCommandName(), "Before") << c.What;
        }
    }
}
