#include "remote/TRV_HarbrookInterface.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "digest/TRV_LoginVerifier.h"
#include "net/TRV_NetServerAgent.h"
#include "libhbki/remote/RemoteTestSupport.h"
#include "libhbki/remote/TestAgent.h"
#include "support/ReportCapture.h"

using remote_test::Call;
using remote_test::RemoteFixture;
using remote_test::TestAgent;

namespace {

constexpr const char* kPassword = "s3cret pass";

// What the server keeps: one account, the user configuration and the saved
// commands, shared by the connections' agents.
struct Store {
    std::mutex Lock;
    std::string Verifier = TRV_MakeLoginVerifier(kPassword, 1000);
    std::unique_ptr<TRV_ConfigObj> Config;
    std::vector<std::pair<std::string, std::unique_ptr<TRV_ConfigObj>>> Commands;
    std::string FailImportOf;

    Store()
    {
        Config.reset(new TRV_ConfigObj("Config", nullptr));
        Config->AddField("Name", "server", 1);
        Config->AddField("EmailPassword", "mailpw", 1);
        AddCommand("Scan", "/a");
        AddCommand("Dup", "/b");
    }
    void AddCommand(const char* name, const char* path)
    {
        std::unique_ptr<TRV_ConfigObj> command(new TRV_ConfigObj("CommandObj", nullptr));
        command->AddField("Name", name, 1);
        command->AddField("Path", path, 1);
        Commands.emplace_back(name, std::move(command));
    }
    std::string Describe()
    {
        std::lock_guard<std::mutex> guard(Lock);
        std::string text = Config->GetField("Name") ? Config->GetField("Name") : "";
        for (auto& [name, command] : Commands)
            text += ";" + name + "=" + (command->GetField("Path") ? command->GetField("Path") : "");
        return text;
    }
};

class StoreAgent : public TestAgent {
public:
    StoreAgent(Store* store, TRV_NetServerAgent* connection, std::vector<Call>* calls, std::mutex* lock)
        : TestAgent(calls, lock), m_Store(store), m_Connection(connection)
    {
    }

    int LoginEx2(TRV_ConfigObj* data, TRV_ConfigObj** results) override
    {
        tagTRV_LOGIN_VERIFIER verifier;
        TRV_ParseLoginVerifier(m_Store->Verifier.c_str(), &verifier);
        const char* user = data->GetField("UserName");
        const char* proof = data->GetField("AuthSig");
        auto* out = new TRV_ConfigObj("LoginResults", nullptr);
        if (!proof) {
            out->AddField("LoginStatus", 0u, 1);
            out->AddField("Salt", verifier.Salt.c_str(), 1);
            out->AddField("Iterations", verifier.Iterations, 1);
        } else {
            std::string message =
                TRV_MakeLoginMessage(user, m_Connection->GetLoginNonce().c_str(), verifier.Salt.c_str());
            uint32_t ok = user && std::string(user) == "alice" && TRV_CheckLoginProof(verifier, message.c_str(), proof);
            out->AddField("LoginStatus", ok, 1);
            out->AddField("ClientUserId", ok ? 5u : 0u, 1);
            out->AddField("Permissions", ok ? 7u : 0u, 1);
        }
        *results = out;
        return 1;
    }
    int GetServerInfo(uint32_t* type, char* version, char* host) override
    {
        *type = 3;
        snprintf(version, 260, "16.8.24");
        snprintf(host, 260, "testhost");
        return 1;
    }
    int GetUserConfig(TRV_ConfigObj** config) override
    {
        std::lock_guard<std::mutex> guard(m_Store->Lock);
        *config = m_Store->Config->Clone();
        return 1;
    }
    int SetUserConfig(TRV_ConfigObj* config, uint32_t) override
    {
        std::lock_guard<std::mutex> guard(m_Store->Lock);
        return m_Store->Config->SetContent(config);
    }
    int GetCommandCount(uint32_t* count) override
    {
        std::lock_guard<std::mutex> guard(m_Store->Lock);
        *count = static_cast<uint32_t>(m_Store->Commands.size());
        return 1;
    }
    int GetCommandInfoByIndex(uint32_t index, uint32_t* id, uint32_t* type, char* name) override
    {
        std::lock_guard<std::mutex> guard(m_Store->Lock);
        if (index >= m_Store->Commands.size())
            return 0;
        *id = index;
        *type = 1;
        snprintf(name, 260, "%s", m_Store->Commands[index].first.c_str());
        return 1;
    }
    int GetCommand(const char* name, TRV_ConfigObj** command) override
    {
        std::lock_guard<std::mutex> guard(m_Store->Lock);
        for (auto& [stored, object] : m_Store->Commands) {
            if (stored == name) {
                *command = object->Clone();
                return 1;
            }
        }
        return 0;
    }
    int DeleteAllCommands() override
    {
        std::lock_guard<std::mutex> guard(m_Store->Lock);
        m_Store->Commands.clear();
        return 1;
    }
    int ImportCommand(TRV_ConfigObj* command) override
    {
        std::lock_guard<std::mutex> guard(m_Store->Lock);
        const char* field = command->GetField("Name");
        std::string name = field ? field : "";
        if (name == m_Store->FailImportOf)
            return 0;
        for (auto& entry : m_Store->Commands) {
            if (entry.first == name)
                return 0;
        }
        m_Store->Commands.emplace_back(name, std::unique_ptr<TRV_ConfigObj>(command->Clone()));
        return 1;
    }

private:
    Store* m_Store;
    TRV_NetServerAgent* m_Connection;
};

class InterfaceFixture : public RemoteFixture {
protected:
    void SetUp() override
    {
        RemoteFixture::SetUp();
        Factory.Make = [this](TRV_NetServerAgent* connection, std::vector<Call>* calls, std::mutex* lock) {
            return new StoreAgent(&Data, connection, calls, lock);
        };
    }
    // Starts the server and connects an interface object.
    bool Open()
    {
        if (!Connect())
            return false;
        Client.reset();
        Interface.reset(new TRV_HarbrookInterface(ClientSettings));
        uint32_t error = 0;
        return Interface->Connect("127.0.0.1", Server->GetPort(), 3000, &error) == 1;
    }
    void TearDown() override
    {
        Interface.reset();
        RemoteFixture::TearDown();
    }

    Store Data;
    std::unique_ptr<TRV_HarbrookInterface> Interface;
};

// The password's plain SHA-256 (hex), as a naive signature would carry it.
std::string Sha256Hex(const std::string& text)
{
    std::string command = "printf '%s' '" + text + "' | sha256sum";
    FILE* pipe = popen(command.c_str(), "r");
    char out[65] = {};
    if (pipe) {
        if (!fgets(out, sizeof(out), pipe))
            out[0] = 0;
        pclose(pipe);
    }
    return out;
}

}  // namespace

TEST_F(InterfaceFixture, LoginProvesThePasswordWithoutSendingItOrItsHash)
{
    ASSERT_TRUE(Open());
    Server->ClearRecords();
    uint32_t status = 0, user = 0, permissions = 0;
    ASSERT_TRUE(Interface->Login("alice", kPassword, &status, &user, &permissions));
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(user, 5u);
    EXPECT_EQ(permissions, 7u);

    tagTRV_LOGIN_VERIFIER verifier;
    ASSERT_TRUE(TRV_ParseLoginVerifier(Data.Verifier.c_str(), &verifier));
    auto records = Server->Records();
    ASSERT_EQ(records.size(), 2u);
    for (const auto& record : records) {
        EXPECT_EQ(record.Request, "LoginEx2");
        for (const std::string& secret : {std::string(kPassword), verifier.StoredKey, verifier.ServerKey,
                                          Sha256Hex(kPassword)})
            EXPECT_EQ(record.RequestWire.find(secret), std::string::npos) << secret;
    }
    EXPECT_NE(records[1].RequestWire.find("AuthSig"), std::string::npos);
    EXPECT_EQ(records[1].RequestWire.find("Password"), std::string::npos);

    // The same proof is worth nothing on another connection.
    TRV_HarbrookInterface other(ClientSettings);
    uint32_t error = 0;
    ASSERT_TRUE(other.Connect("127.0.0.1", Server->GetPort(), 3000, &error));
    EXPECT_NE(other.GetNetTransport()->GetLoginNonce(), Interface->GetNetTransport()->GetLoginNonce());
}

TEST_F(InterfaceFixture, AWrongPasswordOrUserIsRefusedByTheServer)
{
    ASSERT_TRUE(Open());
    struct Case {
        const char* User;
        const char* Password;
    } cases[] = {{"alice", "wrong"}, {"alice", ""}, {"bob", kPassword}};
    for (const Case& c : cases) {
        uint32_t status = 9, user = 9, permissions = 9;
        ASSERT_TRUE(Interface->Login(c.User, c.Password, &status, &user, &permissions)) << c.User;
        EXPECT_EQ(status, 0u) << c.User << " " << c.Password;
        EXPECT_EQ(permissions, 0u);
    }
}

TEST_F(InterfaceFixture, LoginModesWithoutAServerCheckAreRefusedBeforeAnyRequest)
{
    struct Case {
        uint32_t Mode;
        const char* Logged;
    } cases[] = {{0, "refused over the network"}, {3, "invalid server login mode - 3"}};
    for (const Case& c : cases) {
        Factory.LoginMode = c.Mode;
        ASSERT_TRUE(Open());
        Server->ClearRecords();
        ReportCapture capture;
        uint32_t status = 0, user = 0, permissions = 0;
        EXPECT_FALSE(Interface->Login("alice", kPassword, &status, &user, &permissions));
        EXPECT_TRUE(capture.Contains(c.Logged)) << c.Mode;
        EXPECT_TRUE(Server->Records().empty()) << c.Mode;
    }
}

TEST_F(InterfaceFixture, BackupChangeRestoreGivesTheOldCommandsBack)
{
    ASSERT_TRUE(Open());
    std::string before = Data.Describe();
    std::string backup = Dir / "server.hbk";
    ASSERT_TRUE(Interface->BackupServerConfiguration(backup.c_str()));
    std::ifstream in(backup);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("mailpw"), std::string::npos);
    EXPECT_NE(text.find("Scan"), std::string::npos);

    ASSERT_TRUE(Interface->DeleteAllCommands());
    {
        std::lock_guard<std::mutex> guard(Data.Lock);
        Data.Config->DeleteField("Name");
        Data.Config->AddField("Name", "changed", 1);
    }
    Data.AddCommand("Other", "/c");
    ASSERT_NE(Data.Describe(), before);

    ASSERT_TRUE(Interface->RestoreServerConfiguration(backup.c_str()));
    EXPECT_EQ(Data.Describe(), before);
    // The stored secret the backup left out is kept.
    EXPECT_STREQ(Data.Config->GetField("EmailPassword"), "mailpw");
}

TEST_F(InterfaceFixture, ABadBackupChangesNothing)
{
    ASSERT_TRUE(Open());
    std::string backup = Dir / "server.hbk";
    ASSERT_TRUE(Interface->BackupServerConfiguration(backup.c_str()));
    std::string good;
    {
        std::ifstream in(backup);
        good.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    ASSERT_TRUE(Interface->DeleteAllCommands());
    Data.AddCommand("Other", "/c");
    std::string changed = Data.Describe();

    std::string corrupt = good;
    corrupt[corrupt.find("/a")] = '/';
    corrupt[corrupt.find("/a") + 1] = 'z';
    struct Case {
        const char* What;
        std::string Content;
        const char* Logged;
    } cases[] = {
        {"a damaged file", corrupt, "cannot load backup file"},
        {"a cut file", good.substr(0, good.size() / 2), "cannot load backup file"},
        {"no file", "", "cannot load backup file"},
    };
    for (const Case& c : cases) {
        std::string path = Dir / "bad.hbk";
        if (*c.What == 'n')
            std::remove(path.c_str());
        else
            std::ofstream(path, std::ios::binary) << c.Content;
        ReportCapture capture;
        EXPECT_FALSE(Interface->RestoreServerConfiguration(path.c_str())) << c.What;
        EXPECT_TRUE(capture.Contains(c.Logged)) << c.What;
        EXPECT_EQ(Data.Describe(), changed) << c.What;
    }

    // A restore that fails half-way puts the previous state back.
    Data.FailImportOf = "Dup";
    EXPECT_FALSE(Interface->RestoreServerConfiguration(backup.c_str()));
    Data.FailImportOf.clear();
    EXPECT_EQ(Data.Describe(), changed);
}
