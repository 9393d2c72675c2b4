// The control port of the real server program as a hostile client meets it:
// texts of a client that reach the server's log, requests before a login
// and of a user without rights. One console server for the whole suite.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "commands/TRV_CommandSettings.h"
#include "commands/TRV_OperationKinds.h"
#include "config/TRV_HbkUserList.h"
#include "containers/TRV_List.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "hbkserver/ServerTestSupport.h"
#include "net/TRV_NetFrame.h"
#include "net/TRV_NetMessage.h"
#include "net/TRV_NetSocket.h"
#include "net/TRV_NetSettings.h"
#include "net/TRV_NetTransport.h"
#include "remote/TRV_HarbrookInterface.h"
#include "remote/TRV_HarbrookProtocol.h"

namespace {

using namespace server_test;

class HbkServerWire : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_Places = new ServerPlaces();
        s_Port = FreePort();
        ASSERT_NE(s_Port, 0);
        s_Places->WriteProductConfig();
        s_Places->EditUserConfig(false, [](TRV_HbkConfigUser* user) {
            TRV_HbkUser* added = nullptr;
            ASSERT_EQ(user->GetUserList()->AddUser("admin", "adm1n-pw", 0x3FFF, &added), 1);
            ASSERT_EQ(user->GetUserList()->AddUser("viewer", "v1ew-pw", 1, &added), 1);
            // May add and run commands, not change those there are.
            ASSERT_EQ(user->GetUserList()->AddUser("adder", "4dder-pw", 128 | 1024, &added), 1);
            TRV_Command command(user);
            command.SetName("Backup");
            command.SetType(TRV_CMD_ANALYZE);
            command.AddInputDir(s_Places->Dir().Path().c_str());
            ASSERT_EQ(TRV_MakeDefaultCommandData(user, TRV_CMD_ANALYZE, command.GetData()), 1);
            TRV_CommandInfo* info = nullptr;
            ASSERT_EQ(user->GetCommandList()->AddCommand(&command, TRV_NO_ID, &info, 0), 1);
        });
        s_Server = new ServerProcess({"-console", "-control_port", std::to_string(s_Port)}, s_Places->Env);
        ASSERT_TRUE(s_Server->WaitFor("Initialization Completed")) << s_Server->Output;
    }
    static void TearDownTestSuite()
    {
        delete s_Server;
        delete s_Places;
        s_Server = nullptr;
        s_Places = nullptr;
    }
    void SetUp() override
    {
        if (!s_Server || !s_Server->Started())
            GTEST_SKIP() << "no server";
    }

    static TRV_NetSettings ClientSettings()
    {
        TRV_NetSettings settings;
        settings.CaFile = s_Places->ConsoleConfigDir() + "/server.crt";
        return settings;
    }

    // One request on a connection of its own, without a login: the name
    // of the reply ("" when none came).
    static std::string RawRequest(const char* name)
    {
        TRV_NetTransport transport(ClientSettings());
        uint32_t error = 0;
        if (!transport.Connect("127.0.0.1", s_Port, 10000, &error))
            return "";
        TRV_NetMessage request;
        TRV_NetMessage reply;
        if (!request.Init(name) || !transport.SendMessageA(0, &request, &error) ||
            !transport.WaitForMessage(20000, &reply, &error))
            return "";
        return reply.GetCommandName();
    }

    // The lines of the server's output so far.
    static std::vector<std::string> OutputLines()
    {
        std::vector<std::string> lines;
        std::istringstream in(s_Server->Output);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // A client logged in as the user (the administrator by default).
    static std::unique_ptr<TRV_HarbrookInterface> Admin(const char* user = "admin", const char* password = "adm1n-pw")
    {
        auto client = std::make_unique<TRV_HarbrookInterface>(ClientSettings());
        uint32_t error = 0, status = 0, id = 0, permissions = 0;
        EXPECT_EQ(client->Connect("127.0.0.1", s_Port, 10000, &error), 1) << error;
        EXPECT_EQ(client->Login(user, password, &status, &id, &permissions), 1);
        EXPECT_EQ(status, 1u);
        return client;
    }

    static ServerPlaces* s_Places;
    static ServerProcess* s_Server;
    static uint16_t s_Port;
};

ServerPlaces* HbkServerWire::s_Places = nullptr;
ServerProcess* HbkServerWire::s_Server = nullptr;
uint16_t HbkServerWire::s_Port = 0;

}  // namespace

// A stranger's command name is reported ("Invalid command - NAME"); line
// breaks in it must not start lines of their own in the log, and terminal
// control sequences must not reach the console.
TEST_F(HbkServerWire, AClientsTextCannotForgeALineOfTheLog)
{
    EXPECT_EQ(RawRequest("Nope\n I  2026-01-01 00:00:00 Connect: admin@forged\x1b[2J"), "ERR");
    ASSERT_TRUE(s_Server->WaitFor("@forged", 30)) << s_Server->Output;
    int reported = 0;
    for (const std::string& line : OutputLines()) {
        EXPECT_EQ(line.rfind(" I  2026-01-01", 0), std::string::npos) << line;
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
        if (line.find("Invalid command - Nope  I  2026-01-01 00:00:00 Connect: admin@forged\\x1B[2J") !=
            std::string::npos)
            ++reported;
    }
    EXPECT_EQ(reported, 1) << s_Server->Output;

    // The message log that clients read holds the same one line.
    TRV_HarbrookInterface client(ClientSettings());
    uint32_t error = 0, status = 0, id = 0, permissions = 0;
    ASSERT_EQ(client.Connect("127.0.0.1", s_Port, 10000, &error), 1) << error;
    ASSERT_EQ(client.Login("admin", "adm1n-pw", &status, &id, &permissions), 1);
    ASSERT_EQ(status, 1u);
    uint32_t session = 0;
    TRV_ConfigObj* log = nullptr;
    ASSERT_EQ(client.GetDebugLog(0, 1000, &session, &log), 1);
    std::unique_ptr<TRV_ConfigObj> owned(log);
    int filed = 0;
    for (uint32_t index = 0; index < log->GetFieldCount(); ++index) {
        TRV_Field* field = nullptr;
        ASSERT_EQ(log->GetFieldByIndex(index, &field), 1);
        const std::string message = field->GetValue() ? field->GetValue() : "";
        EXPECT_EQ(message.find_first_of("\n\x1b"), std::string::npos) << message;
        if (message.find("Connect: admin@forged\\x1B[2J") != std::string::npos)
            ++filed;
    }
    EXPECT_EQ(filed, 1);
}

// A report view holds copies of the reports' records: a connection holds a
// bounded number of them. It is the connection's own: another one neither
// reads, analyses nor deletes it (a view deleted while another connection
// wrote it out was memory used after it was freed).
TEST_F(HbkServerWire, ReportViewsAreBoundedAndOwnedByTheirConnection)
{
    auto client = Admin();
    std::vector<uint32_t> views;
    for (uint32_t i = 0; i < 64; ++i) {
        uint32_t viewId = 0;
        ASSERT_EQ(client->AddReportView(1, 0, 0, 0, "", &viewId), 1) << i;
        views.push_back(viewId);
    }
    uint32_t refused = 0;
    EXPECT_EQ(client->AddReportView(1, 0, 0, 0, "", &refused), 0);
    ASSERT_TRUE(s_Server->WaitFor("too many report views open on this connection (at most 64)", 30));
    // A deleted view makes room again.
    ASSERT_EQ(client->DeleteReportView(views.front()), 1);
    uint32_t last = 0;
    EXPECT_EQ(client->AddReportView(1, 0, 0, 0, "", &last), 1);

    auto other = Admin();
    TRV_ConfigObj* view = nullptr;
    EXPECT_EQ(other->GetReportViewObj(last, &view), 0);
    delete view;
    view = nullptr;
    EXPECT_EQ(other->AnalyzeReports(last, 0), 0);
    EXPECT_EQ(other->DeleteReportView(last), 0);
    ASSERT_EQ(client->GetReportViewObj(last, &view), 1);
    delete view;
    EXPECT_EQ(client->DeleteReportView(last), 1);
}

// Every request for an upload name issues a new one; the names that wait
// for their upload are bounded, the oldest forgotten.
TEST_F(HbkServerWire, WaitingUploadNamesAreBounded)
{
    auto client = Admin();
    std::vector<std::string> names;
    for (uint32_t i = 0; i < 65; ++i) {
        char name[4096] = {};
        ASSERT_EQ(client->GetNextReportFileName(name), 1) << i;
        names.emplace_back(name);
    }
    const std::string local = s_Places->Dir().WriteFile("upload.qrp", "not a report\n");
    uint32_t error = 0;
    TRV_NetTransport* transport = client->GetNetTransport();
    EXPECT_EQ(transport->UploadFile(local.c_str(), names.front().c_str(), 16384, 0, &error, nullptr, nullptr, nullptr),
              0);
    uint32_t status = 0, reportId = 0;
    EXPECT_EQ(client->ImportReport(names.front().c_str(), &status, &reportId), 0);
    EXPECT_EQ(transport->UploadFile(local.c_str(), names[1].c_str(), 16384, 0, &error, nullptr, nullptr, nullptr), 1)
        << error;
    EXPECT_EQ(transport->UploadFile(local.c_str(), names.back().c_str(), 16384, 0, &error, nullptr, nullptr, nullptr),
              1)
        << error;
}

// A new command names the id it wants: an id another command holds is
// refused (the id names the command's file), so that the right to add
// commands never changes one that is there.
TEST_F(HbkServerWire, ANewCommandCannotTakeTheIdOfAnother)
{
    auto admin = Admin();
    uint32_t status = 0, type = 0, backupId = 0;
    ASSERT_EQ(admin->IsCommandExists("Backup", &status, &type, &backupId), 1);
    ASSERT_EQ(status, 1u);

    auto adder = Admin("adder", "4dder-pw");
    TRV_Command evil(nullptr);
    ASSERT_EQ(admin->GetCommand("Backup", &evil), 1);
    evil.SetName("Evil");
    TRV_List<uint32_t> etc;
    etc.AddItemToTail(0u, "/etc");
    ASSERT_EQ(evil.SetInputs(&etc, nullptr), 1);
    EXPECT_EQ(adder->AddCommand(&evil, backupId), 0);
    TRV_Command backup(nullptr);
    ASSERT_EQ(admin->GetCommand("Backup", &backup), 1);
    EXPECT_STREQ(backup.GetName(), "Backup");
    TRV_List<uint32_t> dirs, files;
    ASSERT_EQ(backup.GetInputs(&dirs, &files), 1);
    ASSERT_EQ(dirs.Count(), 1u);
    EXPECT_EQ(std::string(dirs.GetHead()->m_Name), s_Places->Dir().Path());
    uint32_t evilStatus = 0, evilId = 0;
    ASSERT_EQ(admin->IsCommandExists("Evil", &evilStatus, &type, &evilId), 1);
    EXPECT_EQ(evilStatus, 0u);

    // Under the next free id it is added.
    EXPECT_EQ(adder->AddCommand(&evil, TRV_NO_ID), 1);
    ASSERT_EQ(admin->IsCommandExists("Evil", &evilStatus, &type, &evilId), 1);
    EXPECT_EQ(evilStatus, 1u);
    EXPECT_NE(evilId, backupId);
    EXPECT_EQ(admin->DeleteCommand("Evil"), 1);
}

namespace {

// A frame of the wire form from its parts (the length prefix included).
std::string Frame(uint32_t sequence, uint32_t kind, const std::string& name, const std::string& body)
{
    std::string payload;
    for (uint32_t value : {sequence, kind})
        for (int shift = 24; shift >= 0; shift -= 8)
            payload += static_cast<char>((value >> shift) & 0xFF);
    payload += static_cast<char>(name.size() & 0xFF);
    payload += name + body;
    std::string frame;
    const uint32_t length = static_cast<uint32_t>(payload.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        frame += static_cast<char>((length >> shift) & 0xFF);
    return frame + payload;
}

// One malformed frame of a seeded kind: cut short, too long, of a wrong
// kind, a name past its end, a body that is no tree, nested too deep, with
// a NUL, or bytes that are no UTF-8.
std::string MalformedFrame(std::mt19937& random)
{
    const std::string name = TRV_GetHbkOperation(random() % TRV_HBK_OP_COUNT).WireName;
    switch (random() % 9) {
    case 0: {
        const std::string whole = Frame(1, 0, name, "O\nF1 Text=x\nE\n");
        return whole.substr(0, 1 + random() % (whole.size() - 1));
    }
    case 1:
        return std::string("\xFF\xFF\xFF\xF0", 4) + "rest";
    case 2:
        return Frame(1, 3 + random() % 1000, name, "O\nE\n");
    case 3: {
        std::string frame = Frame(1, 0, name, "");
        frame[12] = static_cast<char>(200);
        return frame;
    }
    case 4: {
        std::string junk;
        for (uint32_t i = random() % 64; i; --i)
            junk += static_cast<char>(random() % 256);
        return Frame(1, 0, name, junk);
    }
    case 5: {
        std::string body = "O\n";
        for (int i = 0; i < 300; ++i)
            body += "O x\n";
        for (int i = 0; i < 301; ++i)
            body += "E\n";
        return Frame(1, 0, name, body);
    }
    case 6:
    {
        static const char withNul[] = "O\nF1 a=b\0c\nE\n";
        return Frame(1, 0, name, std::string(withNul, sizeof(withNul) - 1));
    }
    case 7:
        return Frame(1, 0, name, "O\nF1 UserName=\xC0\x80\xFF\xFE\nE\n");
    default:
        return Frame(1, 0, name, "O\nF1 a=b\n");  // the object never ends
    }
}

}  // namespace

// A bounded, seeded stream of malformed frames before any login, each on a
// connection of its own, and of well-formed requests whose fields are of
// the wrong kind, repeated or missing, from a logged-in user: the server
// answers or closes that connection, and goes on serving the others.
TEST_F(HbkServerWire, MalformedMessagesEndTheirConnectionOnly)
{
    TRV_NetSettings settings = ClientSettings();
    uint32_t error = 0;
    std::shared_ptr<ssl_ctx_st> context = TRV_NetSocket::MakeClientContext(settings, &error);
    ASSERT_TRUE(context) << error;
    std::mt19937 random(20261220);
    for (int i = 0; i < 60; ++i) {
        std::unique_ptr<TRV_NetSocket> socket =
            TRV_NetSocket::Connect("127.0.0.1", s_Port, 10000, context, settings, &error);
        ASSERT_TRUE(socket) << i << " " << error;
        std::string payload;
        ASSERT_EQ(socket->ReadFrame(&payload, TRV_NET_DEFAULT_MAX_MESSAGE, 10000), TRV_NET_READ_OK) << i;
        const std::string frame = MalformedFrame(random);
        socket->WriteAll(frame.data(), frame.size());
        socket->Shutdown();
    }

    // Typed nonsense from a logged-in user who may only view reports.
    auto viewer = Admin("viewer", "v1ew-pw");
    TRV_NetTransport* transport = viewer->GetNetTransport();
    const char* texts[] = {"", "-1", "99999999999", "abc", "../../../etc/passwd", "\x01\x7F"};
    for (int i = 0; i < 300; ++i) {
        const tagTRV_HBK_OPERATION& operation = TRV_GetHbkOperation(random() % TRV_HBK_OP_COUNT);
        if (!strcmp(operation.WireName, "LoginEx2"))
            continue;
        TRV_NetMessage request(operation.WireName);
        for (uint32_t f = 0; f < operation.FieldCount; ++f) {
            const tagTRV_HBK_FIELD& field = operation.Fields[f];
            const uint32_t choice = random() % 4;
            if (choice == 0)
                continue;  // missing
            if (field.Kind == TRV_HbkFieldKind::Object && choice == 1) {
                auto* object = new TRV_ConfigObj(field.Name, nullptr);
                object->AddField("Name", texts[random() % 6], 0);
                request.AddField(object);
            } else {
                request.AddField(field.Name, texts[random() % 6]);
                if (choice == 3)
                    request.AddField(field.Name, static_cast<uint32_t>(random()));  // repeated
            }
        }
        TRV_NetMessage reply;
        ASSERT_EQ(transport->SendMessageA(0, &request, &error), 1) << operation.WireName;
        ASSERT_EQ(transport->WaitForMessage(20000, &reply, &error), 1) << operation.WireName;
    }
    EXPECT_EQ(RawRequest("GetStatus"), "OK");
    EXPECT_EQ(s_Server->Output.find("AddressSanitizer"), std::string::npos);
    EXPECT_EQ(s_Server->Output.find("runtime error"), std::string::npos);
}
