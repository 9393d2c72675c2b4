#include "remote/TRV_HarbrookInterface.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "commands/TRV_Command.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "digest/TRV_LoginVerifier.h"
#include "engine/TRV_HbkCounters.h"
#include "fs/TRV_Directory.h"
#include "jobs/TRV_Job.h"
#include "libhbki/remote/CommandServerAgent.h"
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
    // Guards Config and Commands, which agents use on the server's side while a test looks at them
    // from its own thread. The mutex is not recursive, so code that already holds it must not call
    // Describe.
    std::mutex Lock;
    // Made with the lowest number of rounds the client accepts, so a new Store costs little time
    // and a normal login still passes the client's bounds. The test of those bounds replaces it
    // before calling Open.
    std::string Verifier = TRV_MakeLoginVerifier(kPassword, TRV_LOGIN_MIN_ITERATIONS);
    std::unique_ptr<TRV_ConfigObj> Config;
    // A list and not a map, because order counts: GetCommandInfoByIndex goes by position and
    // Describe prints the commands in this order.
    std::vector<std::pair<std::string, std::unique_ptr<TRV_ConfigObj>>> Commands;
    // Name of the command that ImportCommand refuses, which lets a test break a restore off
    // part-way.
    std::string FailImportOf;
    // Directory on disk that GetDirectory lists, whatever path the client asked for, except
    // "/bad". Set it before the first request for a listing.
    std::string ListedDir;
    // While set, a login's request is taken and not answered.
    std::atomic<bool> HoldLogins{false};

    // Tests rely on this starting state: Describe gives "server;Scan=/a;Dup=/b" for it.
    // EmailPassword is not part of that text and has to be checked separately.
    Store()
    {
        Config.reset(new TRV_ConfigObj("Config", nullptr));
        Config->AddField("Name", "server", 1);
        Config->AddField("EmailPassword", "mailpw", 1);
        AddCommand("Scan", "/a");
        AddCommand("Dup", "/b");
    }
    // Takes no lock, so call it only while no request is being worked on. The name is stored
    // twice, as the key of the list and as the Name field; ImportCommand later compares the field
    // of an incoming command with the key.
    void AddCommand(const char* name, const char* path)
    {
        std::unique_ptr<TRV_ConfigObj> command(new TRV_ConfigObj("CommandObj", nullptr));
        command->AddField("Name", name, 1);
        command->AddField("Path", path, 1);
        Commands.emplace_back(name, std::move(command));
    }
    // Folds the state into one string, so that two states can be compared in one check, the order
    // of the commands included. A missing Name or Path counts as empty text, since a null pointer
    // must not reach std::string.
    std::string Describe()
    {
        std::lock_guard<std::mutex> guard(Lock);
        std::string text = Config->GetField("Name") ? Config->GetField("Name") : "";
        for (auto& [name, command] : Commands)
            text += ";" + name + "=" + (command->GetField("Path") ? command->GetField("Path") : "");
        return text;
    }
};

// Answers the operations these tests need from the Store; the others keep the behaviour of
// TestAgent. Store and connection are plain pointers that the agent does not own, so both must
// outlive it. Objects handed out are clones or new objects, so a caller can't change the stored
// ones through them.
class StoreAgent : public TestAgent {
public:
    StoreAgent(Store* store, TRV_NetServerAgent* connection, std::vector<Call>* calls, std::mutex* lock)
        : TestAgent(calls, lock), m_Store(store), m_Connection(connection)
    {
    }

    // Polls the hold flag in short sleeps, so the agent stays inside this call until a test clears
    // HoldLogins. The 5 and 7 passed on here are the user and permissions that a successful login
    // gives back to the client.
    int LoginEx2(TRV_ConfigObj* data, TRV_ConfigObj** results) override
    {
        while (m_Store->HoldLogins.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        *results = remote_test::AnswerProofLogin(m_Store->Verifier, m_Connection, data, 5, 7);
        return 1;
    }
    // Fixed answers. Both text buffers are taken to be at least 260 bytes long.
    int GetServerInfo(uint32_t* type, char* version, char* host) override
    {
        *type = 3;
        snprintf(version, 260, "16.8.24");
        snprintf(host, 260, "testhost");
        return 1;
    }
    int GetUserConfig(TRV_ConfigObj** config) override
    {
        if (Fail)
            return 0;
        // Held while cloning, so that the copy can't mix the states before and after a change made
        // by another thread.
        std::lock_guard<std::mutex> guard(m_Store->Lock);
        *config = m_Store->Config->Clone();
        return 1;
    }
    int SetUserConfig(TRV_ConfigObj* config, uint32_t) override
    {
        if (Fail)
            return 0;
        std::lock_guard<std::mutex> guard(m_Store->Lock);
        return m_Store->Config->SetContent(config);
    }
    int GetCommandCount(uint32_t* count) override
    {
        std::lock_guard<std::mutex> guard(m_Store->Lock);
        *count = static_cast<uint32_t>(m_Store->Commands.size());
        return 1;
    }
    // The id is simply the position, so it holds only until the list changes. An index equal to
    // the count is already refused, which ends a caller's walk through the list.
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
        if (Fail)
            return 0;
        std::lock_guard<std::mutex> guard(m_Store->Lock);
        // The first command with an equal name wins, and the caller gets a clone of it.
        for (auto& [stored, object] : m_Store->Commands) {
            if (stored == name) {
                *command = object->Clone();
                return 1;
            }
        }
        return 0;
    }
    // Appends a clone under the given name and does not look for an equal one, unlike
    // ImportCommand, which refuses a name that is already there.
    int SaveCommand(const char* name, TRV_ConfigObj* command) override
    {
        if (Fail)
            return 0;
        std::lock_guard<std::mutex> guard(m_Store->Lock);
        m_Store->Commands.emplace_back(name, std::unique_ptr<TRV_ConfigObj>(command->Clone()));
        return 1;
    }
    // "/two" is answered with status 2; "/bad" with a listing whose entry
    // has no name; anything else with a listing of the store's directory.
    int GetDirectory(const char* path, const char*, uint32_t, uint32_t, uint32_t, uint32_t* status,
                     TRV_ConfigObj** directory) override
    {
        if (Fail)
            return 0;
        // The call itself succeeds for each path; only the status and the content differ. This
        // lets the test see how the interface turns a status other than 1, or an unreadable
        // listing, into a failure of its own.
        std::string asked = path;
        *status = asked == "/two" ? 2 : 1;
        auto* object = new TRV_ConfigObj("Directory", nullptr);
        if (asked == "/bad") {
            // The entry gets a size but no name, while the status stays 1, so it is the reading of
            // the listing on the client's side that must refuse it.
            object->AddConfigObj("FileList")->AddConfigObj("Item")->AddField("Size", 5u, 1);
        } else {
            TRV_Directory listing;
            uint32_t error = 0;
            listing.Parse(m_Store->ListedDir.c_str(), "*", TRV_DIR_PARSE_DEFAULT, 0, 0, &error);
            listing.Serialize(object);
        }
        *directory = object;
        return 1;
    }
    int GetTaskResults(uint32_t, TRV_ConfigObj** counters, TRV_ConfigObj** results) override
    {
        // The other counters stay zero, which the test uses to see that old values in the caller's
        // structure are overwritten.
        tagTRV_HBK_COUNTERS values = {};
        values.TotalFiles = 12;
        values.DupSets = 3;
        *counters = new TRV_ConfigObj("Counters", nullptr);
        TRV_HbkSerializeCounters(&values, *counters);
        *results = new TRV_ConfigObj("Results", nullptr);
        (*results)->AddField("Total Files", "12", 1);
        return 1;
    }
    int DeleteAllCommands() override
    {
        std::lock_guard<std::mutex> guard(m_Store->Lock);
        m_Store->Commands.clear();
        return 1;
    }
    // Fails for the name in FailImportOf and for a name already stored, in both cases before
    // anything is added. A restore therefore has to clear the old commands first if the backup
    // holds the same names.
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

// Puts StoreAgent in place of the agent the base fixture would use and adds an interface object on
// top of its server. Agents keep a raw pointer to Data, which is destroyed before the members of
// the base, so no agent may be left running when TearDown ends.
class InterfaceFixture : public RemoteFixture {
protected:
    void SetUp() override
    {
        RemoteFixture::SetUp();
        // Set before a test connects, because agents are made through this function.
        Factory.Make = [this](TRV_NetServerAgent* connection, std::vector<Call>* calls, std::mutex* lock) {
            return new StoreAgent(&Data, connection, calls, lock);
        };
    }
    // Starts the server and connects an interface object.
    bool Open()
    {
        if (!Connect())
            return false;
        // The plain client made by Connect is dropped, so that the server's records come from the
        // interface object alone. Calling Open again in the same test replaces the interface by a
        // new one, and settings made on the old one, such as its reply timeout, are gone.
        Client.reset();
        Interface.reset(new TRV_HarbrookInterface(ClientSettings));
        uint32_t error = 0;
        return Interface->Connect("127.0.0.1", Server->GetPort(), 3000, &error) == 1;
    }
    void TearDown() override
    {
        // Must come first: an agent still waiting in LoginEx2 leaves its loop only when the flag
        // is cleared.
        Data.HoldLogins.store(false);
        Interface.reset();
        RemoteFixture::TearDown();
    }

    Store Data;
    std::unique_ptr<TRV_HarbrookInterface> Interface;
};

// The password's plain SHA-256 (hex), as a naive signature would carry it.
std::string Sha256Hex(const std::string& text)
{
    // The text stands between single quotes in a shell command, so it must not contain one itself;
    // kPassword does not.
    std::string command = "printf '%s' '" + text + "' | sha256sum";
    FILE* pipe = popen(command.c_str(), "r");
    // 64 hex digits and the terminator. sha256sum prints the digest first, and fgets stops after
    // 64 characters, so the file name column is cut off. If the command can't be run the result is
    // empty, and a search for empty text matches at position 0, so the check in the login test
    // fails then and does not pass unnoticed.
    char out[65] = {};
    if (pipe) {
        if (!fgets(out, sizeof(out), pipe))
            out[0] = 0;
        pclose(pipe);
    }
    return out;
}

}  // namespace

// Follows one good login on the wire. It takes two LoginEx2 requests, the second of which carries
// the proof as AuthSig; neither may hold the password, a key of the verifier or the plain hash.
TEST_F(InterfaceFixture, LoginProvesThePasswordWithoutSendingItOrItsHash)
{
    ASSERT_TRUE(Open());
    Server->ClearRecords();
    uint32_t status = 0, user = 0, permissions = 0;
    ASSERT_TRUE(Interface->Login("alice", kPassword, &status, &user, &permissions));
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(user, 5u);
    EXPECT_EQ(permissions, 7u);

    // Taken apart only to get the two keys, so that the requests can be searched for them as well.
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
    // The proof is not replayed here. What is compared is the login nonce of the two connections,
    // which has to differ.
    EXPECT_NE(other.GetNetTransport()->GetLoginNonce(), Interface->GetNetTransport()->GetLoginNonce());
}

TEST_F(InterfaceFixture, AWrongPasswordOrUserIsRefusedByTheServer)
{
    // In each case below Login returns success, because the server did answer; the refusal is in
    // status 0 and permissions 0. The starting values of 9 show that the call really wrote them.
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
        // Chosen before Open, so that the connection made there already has this mode.
        Factory.LoginMode = c.Mode;
        ASSERT_TRUE(Open());
        // Drops what connecting may have recorded, so that an empty list below means the login
        // sent nothing.
        Server->ClearRecords();
        ReportCapture capture;
        uint32_t status = 0, user = 0, permissions = 0;
        EXPECT_FALSE(Interface->Login("alice", kPassword, &status, &user, &permissions));
        EXPECT_TRUE(capture.Contains(c.Logged)) << c.Mode;
        EXPECT_TRUE(Server->Records().empty()) << c.Mode;
    }
}

// The server names the cost of the client's key derivation: a count below
// the floor (a proof cheap to guess the password from) or above the ceiling
// (minutes of CPU) is refused before any proof is made or sent.
TEST_F(InterfaceFixture, AKeyDerivationCountOutsideTheBoundsIsRefused)
{
    struct Case {
        uint32_t Iterations;
        bool Accepted;
    } cases[] = {{1, false},        {1000, false},      {99999, false}, {TRV_LOGIN_MIN_ITERATIONS, true},
                 {10000001, false}, {60000000, false}, {4294967295u, false}};
    // The verifier has the form "pbkdf2-sha256$1$...". The inner search finds the first '$', the
    // outer one the second, so the tail starts with the '$' after the count. For 1000 rounds the
    // text becomes "pbkdf2-sha256$1000" followed by that tail, at no cost, even for counts that
    // would take minutes to derive.
    const std::string cheap = TRV_MakeLoginVerifier(kPassword, 1);
    const std::string tail = cheap.substr(cheap.find('$', cheap.find('$') + 1));
    for (const Case& c : cases) {
        // The verifier of the same salt and keys with the count changed:
        // only the accepted counts are ever derived.
        Data.Verifier = c.Accepted ? TRV_MakeLoginVerifier(kPassword, c.Iterations)
                                   : "pbkdf2-sha256$" + std::to_string(c.Iterations) + tail;
        ASSERT_TRUE(Open());
        Server->ClearRecords();
        ReportCapture capture;
        uint32_t status = 0, user = 0, permissions = 0;
        EXPECT_EQ(Interface->Login("alice", kPassword, &status, &user, &permissions), c.Accepted ? 1 : 0)
            << c.Iterations;
        EXPECT_EQ(status, c.Accepted ? 1u : 0u) << c.Iterations;
        // The count comes with the answer to the first request. A refused count stops the client
        // there, so one record is left; an accepted one leads to the second request with the
        // proof.
        EXPECT_EQ(Server->Records().size(), c.Accepted ? 2u : 1u) << c.Iterations;
        EXPECT_EQ(capture.Contains("key derivation rounds for the login; accepted are 100000 to 10000000"), !c.Accepted)
            << c.Iterations;
        // Said to the user as it is, not as a wrong password.
        EXPECT_EQ(Interface->IsLoginUnanswered(), c.Accepted ? 0 : 1) << c.Iterations;
        const std::string& message = Interface->GetLoginMessage();
        if (!c.Accepted) {
            // rfind with position 0 can match only at the very start, so this tests how the
            // message begins. The count itself stands between the two parts checked.
            EXPECT_TRUE(message.rfind("The server asks for ", 0) == 0 &&
                        message.find(" key derivation rounds for the login; accepted are 100000 to 10000000. Login "
                                     "refused.") != std::string::npos)
                << message;
        }
    }
}

// A server that takes the login and never answers: the login fails after
// the call's time with that said, not as a refused password.
TEST_F(InterfaceFixture, ALoginTheServerNeverAnswersSaysSo)
{
    ASSERT_TRUE(Open());
    Data.HoldLogins.store(true);
    // 2000 milliseconds, which the message checked below gives as 2 seconds.
    Interface->SetReplyTimeout(2000);
    uint32_t status = 7, user = 0, permissions = 0;
    EXPECT_EQ(Interface->Login("alice", kPassword, &status, &user, &permissions), 0);
    EXPECT_EQ(Interface->IsLoginUnanswered(), 1);
    EXPECT_EQ(Interface->IsLoginDropped(), 0);
    EXPECT_EQ(Interface->GetLoginMessage(), "The server did not answer the login within 2 seconds.");
    // Cleared before the next Open, or the second login would be held as well. The new interface
    // no longer has the short timeout.
    Data.HoldLogins.store(false);
    // A login that gets its answer says nothing of the kind.
    ASSERT_TRUE(Open());
    ASSERT_EQ(Interface->Login("alice", "wrong", &status, &user, &permissions), 1);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(Interface->IsLoginUnanswered(), 0);
    EXPECT_EQ(Interface->GetLoginMessage(), "");
}

TEST_F(InterfaceFixture, BackupChangeRestoreGivesTheOldCommandsBack)
{
    ASSERT_TRUE(Open());
    // Here "server;Scan=/a;Dup=/b"; after the changes below it is "changed;Other=/c". The last
    // comparison therefore covers the configuration, the commands and their order.
    std::string before = Data.Describe();
    std::string backup = Dir / "server.hbk";
    ASSERT_TRUE(Interface->BackupServerConfiguration(backup.c_str()));
    std::ifstream in(backup);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("mailpw"), std::string::npos);
    EXPECT_NE(text.find("Scan"), std::string::npos);

    ASSERT_TRUE(Interface->DeleteAllCommands());
    {
        // The block ends before Describe is called, since Describe locks the same mutex.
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

    // Turns the first "/a" of the file into "/z". The first assignment writes the character that
    // is already there, so the second search finds the same place; the length stays the same and
    // one byte differs.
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
        // Only "no file" begins with 'n'. For that row a file left by the row before is removed,
        // so that the path really leads nowhere.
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
    // The backup itself is good this time, and it is the server that refuses Dup. The restore has
    // to fail and bring back Other, which the changed state held and the backup does not.
    EXPECT_FALSE(Interface->RestoreServerConfiguration(backup.c_str()));
    Data.FailImportOf.clear();
    EXPECT_EQ(Data.Describe(), changed);
}

TEST_F(InterfaceFixture, ADirectoryListingArrivesAsARecordOrAsTheServersStatus)
{
    ASSERT_TRUE(Open());
    Data.ListedDir = Dir.Path();
    std::ofstream(Dir / "listed.txt") << "x";
    // The agent succeeds in all three rows. Status 2 arrives unchanged but makes the call fail,
    // and for "/bad" the agent's status of 1 is replaced by the error of reading the listing.
    struct Case {
        const char* Path;
        int Result;
        uint32_t Status;
    } cases[] = {{"/any", 1, 1}, {"/two", 0, 2}, {"/bad", 0, 100138}};
    for (const Case& c : cases) {
        TRV_Directory directory;
        uint32_t status = 7;
        EXPECT_EQ(Interface->GetDirectory(c.Path, "*", 0, 0, 0, &status, &directory), c.Result) << c.Path;
        EXPECT_EQ(status, c.Status) << c.Path;
        if (c.Result) {
            EXPECT_TRUE(directory.IsFileExists("listed.txt"));
        }
    }
    // With the agent failing there is no status from the server, and the 7 set beforehand must
    // become 0.
    Factory.FailAll(1);
    TRV_Directory directory;
    uint32_t status = 7;
    EXPECT_EQ(Interface->GetDirectory("/any", "*", 0, 0, 0, &status, &directory), 0);
    EXPECT_EQ(status, 0u);
}

TEST_F(InterfaceFixture, TaskResultsArriveAsCountersAndACopyOfTheResults)
{
    ASSERT_TRUE(Open());
    tagTRV_HBK_COUNTERS counters = {};
    // A leftover that the call must overwrite: the server sends zero for this counter.
    counters.ErrorFiles = 99;
    TRV_ConfigObj results("Mine", nullptr);
    ASSERT_EQ(Interface->GetTaskResults(4, &counters, &results), 1);
    EXPECT_EQ(counters.TotalFiles, 12u);
    EXPECT_EQ(counters.DupSets, 3u);
    EXPECT_EQ(counters.ErrorFiles, 0u);
    EXPECT_STREQ(results.GetField("Total Files"), "12");
}

TEST_F(InterfaceFixture, TypedRecordsTravelBothWays)
{
    ASSERT_TRUE(Open());
    TRV_ConfigObj profile("Params", nullptr);
    TRV_HbkConfig config(23);
    TRV_HbkConfigUser user(&config, &profile);
    TRV_Command sent(&user);
    // The command comes from a test data file and makes the whole trip: the agent stores a clone,
    // the second call fetches another, and the interface builds a new record from it.
    ASSERT_TRUE(sent.LoadXml(&profile, (std::string(HBK_TEST_DATA_DIR) + "/xml/size_command.xml").c_str(), 10));
    ASSERT_EQ(Interface->SaveCommand("Home Directories", &sent), 1);
    TRV_Command received(&user);
    ASSERT_EQ(Interface->GetCommand("Home Directories", &received), 1);
    EXPECT_STREQ(received.GetName(), "Home Directories");
    EXPECT_EQ(received.GetType(), sent.GetType());
}

TEST_F(InterfaceFixture, EachWrapperReportsItsOwnFailure)
{
    ASSERT_TRUE(Open());
    TRV_ConfigObj profile("Params", nullptr);
    TRV_HbkConfig config(23);
    TRV_HbkConfigUser user(&config, &profile);
    TRV_Command command(&user);
    TRV_Job job;
    {
        // The stored command object is no saved command.
        ReportCapture capture;
        // The agent still answers here, and the object has only Name and Path, so the failure
        // arises when the interface reads it. This must run before FailAll, after which no object
        // would arrive.
        EXPECT_EQ(Interface->GetCommand("Scan", &command), 0);
        EXPECT_TRUE(capture.Contains("Error deserializing command - Scan"));
    }
    Factory.FailAll(1);
    struct Case {
        const char* Message;
        std::function<int()> Call;
    } cases[] = {
        {"Error accessing command - Scan", [&] { return Interface->GetCommand("Scan", &command); }},
        {"Error accessing job - 7", [&] { return Interface->GetJobA(7, &job); }},
        {"TRV_HarbrookInterface::GetProductConfig: Cannot get config object.",
         [&] { return Interface->GetProductConfig(&config); }},
        {"TRV_HarbrookInterface::GetUserConfig: Cannot get config object.",
         [&] { return Interface->GetUserConfig(0, &user); }},
        {"Error saving command - Scan", [&] { return Interface->SaveCommand("Scan", &command); }},
        {"TRV_HarbrookInterface::SetUserConfig: Cannot set user configuration.",
         [&] { return Interface->SetUserConfig(&user, 1); }},
    };
    for (const Case& c : cases) {
        // A new capture for each row, so that a message logged by an earlier call can't satisfy a
        // later check.
        ReportCapture capture;
        EXPECT_EQ(c.Call(), 0) << c.Message;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
    }
}
