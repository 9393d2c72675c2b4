/*
 * Drives the C API against a loopback server whose agents keep and run saved commands in one
 * shared state. The fixture starts that server, makes the API trust its certificate through the
 * process-wide network defaults, and initialises the API before each test and frees it afterwards.
 * Most tests follow the same path: connect for a server id, log in, add a command from an XML
 * file, start it, wait for it and fetch its report. They check return codes, and the reported
 * texts through a capture or the error callback. One test runs a separate C program, and the last
 * goes through the interface class for its report downloads.
 */
#include "remote/TRV_HarbrookApi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "net/TRV_NetSettings.h"
#include "remote/TRV_HarbrookInterface.h"
#include "size/TRV_SizeReport.h"
#include "cli/ProgramRunner.h"
#include "libhbki/remote/CommandServerAgent.h"
#include "libhbki/remote/RemoteTestSupport.h"
#include "support/ReportCapture.h"

using remote_test::Call;
using remote_test::CommandServerAgent;
using remote_test::CommandServerState;
using remote_test::RemoteFixture;

namespace {

// Has to equal the name inside the XML file below: the command is added from the file but
// addressed by this name.
const char* const kApiCommand = "Home Directories";
const std::string kApiCommandXml = std::string(HBK_TEST_DATA_DIR) + "/xml/size_command.xml";

std::string ReadApiFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, so the searches in its text fail.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Points TMPDIR at a new directory of the test while it lives.
class ApiTempDirEnv {
public:
    explicit ApiTempDirEnv(const std::string& path)
    {
        // The directory must not exist yet. TMPDIR applies to the whole process, so this object
        // has to be made before the first download.
        EXPECT_EQ(mkdir(path.c_str(), 0700), 0);
        const char* old = getenv("TMPDIR");
        m_Set = old != nullptr;
        // Copied, because the pointer from getenv may no longer be valid after setenv.
        m_Old = old ? old : "";
        setenv("TMPDIR", path.c_str(), 1);
    }
    // A variable that was not set before is removed again, not left behind as an empty one.
    ~ApiTempDirEnv() { m_Set ? setenv("TMPDIR", m_Old.c_str(), 1) : unsetenv("TMPDIR"); }

private:
    bool m_Set;
    std::string m_Old;
};

struct ErrorRecords {
    std::vector<std::string> Messages;
    // Static, to fit the C callback type; the object to fill comes back through data. It has to
    // live until the callback is replaced or the API is freed.
    static int32_t Collect(tagTRV_API_ERROR_INFO* error, void* data)
    {
        auto* records = static_cast<ErrorRecords*>(data);
        records->Messages.push_back(error->Message);
        EXPECT_EQ(strlen(error->Date), 10u);
        EXPECT_EQ(strlen(error->Time), 8u);
        return 0;
    }
};

// A server on loopback whose agents keep and run saved commands, and the C
// API initialised to trust its certificate.
class ApiFixture : public RemoteFixture {
protected:
    void SetUp() override
    {
        RemoteFixture::SetUp();
        State.ReportsDir = Dir.Path();
        // Has to be set before a connection is made, since it supplies the agent for it. All
        // agents get the same State, so a command added over one connection is seen by the next.
        Factory.Make = [this](TRV_NetServerAgent* connection, std::vector<Call>* calls, std::mutex* lock) {
            return new CommandServerAgent(&State, connection, calls, lock);
        };
        ASSERT_TRUE(Connect());
        // The tests connect through the C API, so the base fixture's own client is dropped.
        Client.reset();
        m_Defaults = TRV_NetSettings::GetDefaults();
        // Only the CA file differs from the defaults. They belong to the whole process, which is
        // why the old ones are kept for TearDown.
        TRV_NetSettings trusted = m_Defaults;
        trusted.CaFile = ClientSettings.CaFile;
        TRV_NetSettings::SetDefaults(trusted);
        ASSERT_EQ(TRV_HarbrookInit(0), 0);
    }
    void TearDown() override
    {
        // The API goes first, so that its connections are closed before the server is taken down.
        // Freeing is harmless if a test has already done it, because a second free also returns 0.
        TRV_HarbrookFree();
        TRV_NetSettings::SetDefaults(m_Defaults);
        RemoteFixture::TearDown();
    }
    uint32_t Port() const { return Server->GetPort(); }
    // A connected, logged-in server id.
    uint32_t Open()
    {
        // A failed connect leaves the id as it was, and 0 would then look like the first server.
        uint32_t id = 0xFFFFFFFF;
        // These are EXPECT checks because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_EQ(TRV_HarbrookConnect("127.0.0.1", Port(), 3000, &id), 0);
        EXPECT_EQ(TRV_HarbrookServerLogin(id, "alice", State.Password.c_str()), 0);
        return id;
    }
    // Opens and adds the disk space analysis command.
    uint32_t OpenWithCommand()
    {
        uint32_t id = Open();
        // Meant to be called once in a test: the command stays in State, and adding it again
        // returns 315.
        EXPECT_EQ(TRV_HarbrookAddCommand(id, kApiCommandXml.c_str()), 0);
        return id;
    }
    // The states the tests meet are 0 for never started, 2 for running, 3 for paused, 4 for
    // finished and 5 for stopped.
    int32_t StateOf(uint32_t id, const char* name = kApiCommand)
    {
        tagTRV_API_COMMAND_INFO info;
        EXPECT_EQ(TRV_HarbrookGetCommandInfo(id, name, &info), 0);
        return info.CommandState;
    }

    // Used by the test and by the agents of all its connections; its Lock guards changes made
    // while the server is up.
    CommandServerState State;

private:
    TRV_NetSettings m_Defaults;
};

}  // namespace

TEST_F(ApiFixture, APlainCProgramConnectsLogsInRunsACommandAndSavesItsReport)
{
    std::string report = Dir / "from_c.html";
    ProgramRun run;
    // The second argument is a port where nothing listens, for the connect that must give 308.
    run.Args = {std::to_string(Port()), "1", kApiCommandXml, kApiCommand, report, "alice", State.Password};
    // The program is a process of its own and does not see the defaults set in SetUp, so it gets
    // the CA file through its environment.
    run.Env["HARBROOK_TLS_CA_FILE"] = ClientSettings.CaFile;
    run.TimeoutSeconds = 60;
    ProgramResult result = RunProgram(HBK_CAPI_CLIENT, run);
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    // Each line is looked for anywhere in the output, so their order is not checked.
    for (const char* line : {"connect before init: 304", "connect without host: 302",
                             "connect where nothing listens: 308", "server info before login: 310",
                             "login with a wrong password: 310", "command info before add: 314",
                             "add command again: 315", "wait command: 0", "save report: 0",
                             "unknown server id: 307", "connect after free: 304", "DONE"})
        EXPECT_NE(result.Output.find(line), std::string::npos) << line << "\n" << result.Output;
    EXPECT_NE(result.Output.find("error: Harbrook API invalid parameter"), std::string::npos) << result.Output;
    // The program wrote this file itself; the report title and a file name in it show that real
    // results came through.
    std::string html = ReadApiFile(report);
    EXPECT_NE(html.find("Saved Through C"), std::string::npos);
    EXPECT_NE(html.find("c.iso"), std::string::npos);
}

TEST_F(ApiFixture, SystemFunctionsBeforeInitAndAfterFree)
{
    uint32_t id = 0;
    ASSERT_EQ(TRV_HarbrookConnect("127.0.0.1", Port(), 3000, &id), 0);
    // A second init keeps the first system and its server.
    EXPECT_EQ(TRV_HarbrookInit(0), 0);
    char buffer[260] = "untouched";
    EXPECT_EQ(TRV_HarbrookGetParam(id, 3, buffer, sizeof(buffer)), 0);
    // The parameter's default replaces the old text, so the id from before the second init still
    // leads to its server.
    EXPECT_STREQ(buffer, "3");

    // Inits are not counted: one free ends the system after two of them, and another without a
    // system still succeeds.
    EXPECT_EQ(TRV_HarbrookFree(), 0);
    EXPECT_EQ(TRV_HarbrookFree(), 0);
    tagTRV_API_SERVER_INFO info;
    // The missing system is noticed before the arguments, so the old id gives 304 here and not
    // 307.
    EXPECT_EQ(TRV_HarbrookConnect("127.0.0.1", Port(), 3000, &id), 304);
    EXPECT_EQ(TRV_HarbrookSetErrorCallback(nullptr, nullptr), 304);
    EXPECT_EQ(TRV_HarbrookDisconnect(0), 304);
    EXPECT_EQ(TRV_HarbrookGetParam(0, 0, buffer, sizeof(buffer)), 304);
    EXPECT_EQ(TRV_HarbrookSetParam(0, 0, "x"), 304);
    EXPECT_EQ(TRV_HarbrookGetServerInfo(0, &info), 304);
    EXPECT_EQ(TRV_HarbrookStopAll(0), 304);

    // A new system starts its ids at 0 again.
    ASSERT_EQ(TRV_HarbrookInit(0), 0);
    ASSERT_EQ(TRV_HarbrookConnect("127.0.0.1", Port(), 3000, &id), 0);
    EXPECT_EQ(id, 0u);
}

TEST_F(ApiFixture, ServerIdsFollowTheConnectionsAndAreNotGivenTwice)
{
    // Start values that no correct call would give, so an id left unwritten is noticed.
    uint32_t first = 9, second = 9, third = 9, failed = 77;
    ASSERT_EQ(TRV_HarbrookConnect("127.0.0.1", Port(), 3000, &first), 0);
    ASSERT_EQ(TRV_HarbrookConnect("127.0.0.1", Port(), 3000, &second), 0);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(second, 1u);
    // The failed attempt uses up no id either, as the next connection gets 2.
    EXPECT_EQ(TRV_HarbrookConnect("127.0.0.1", 1, 3000, &failed), 308);
    EXPECT_EQ(failed, 77u);
    EXPECT_EQ(TRV_HarbrookDisconnect(first), 0);
    EXPECT_EQ(TRV_HarbrookDisconnect(first), 307);
    ASSERT_EQ(TRV_HarbrookConnect("127.0.0.1", Port(), 3000, &third), 0);
    // The freed id 0 is not handed out again, so a caller still holding it gets 307 and never
    // reaches someone else's server.
    EXPECT_EQ(third, 2u);
    tagTRV_API_SERVER_INFO info;
    EXPECT_EQ(TRV_HarbrookGetServerInfo(first, &info), 307);
    // 310 means that the id is known but not logged in.
    EXPECT_EQ(TRV_HarbrookGetServerInfo(second, &info), 310);
}

TEST_F(ApiFixture, TheErrorCallbackGetsEveryErrorAndNothingAfterFree)
{
    ErrorRecords records;
    ASSERT_EQ(TRV_HarbrookSetErrorCallback(&ErrorRecords::Collect, &records), 0);
    uint32_t id = 0;
    struct Case {
        const char* Host;
        uint32_t Port;
        uint32_t* Id;
    } cases[] = {{"", Port(), &id}, {"127.0.0.1", 0, &id}, {"127.0.0.1", Port(), nullptr}, {nullptr, Port(), &id}};
    for (const Case& c : cases) {
        // Cleared for each case, so that a count of 1 means exactly one error per call.
        records.Messages.clear();
        EXPECT_EQ(TRV_HarbrookConnect(c.Host, c.Port, 3000, c.Id), 302);
        ASSERT_EQ(records.Messages.size(), 1u);
        EXPECT_EQ(records.Messages[0], "Harbrook API invalid parameter");
    }
    records.Messages.clear();
    // The callback receives reports of level 5 from anywhere in the process, not only those of the
    // API, while level 4 is left out.
    TRV_REPORT(4, "a warning stays out of the callback");
    TRV_REPORT(5, "an error of another part of the process");
    ASSERT_EQ(records.Messages.size(), 1u);
    EXPECT_EQ(records.Messages[0], "an error of another part of the process");

    // After free the relay is gone: reporting reaches neither it nor the
    // callback, and the sink installed before the system is back.
    ASSERT_EQ(TRV_HarbrookFree(), 0);
    {
        // Installed before the init, so it is the sink the new system finds and passes reports on
        // to. The free must happen inside this block, while the sink to be put back still exists.
        ReportCapture before;
        ASSERT_EQ(TRV_HarbrookInit(0), 0);
        ASSERT_EQ(TRV_HarbrookSetErrorCallback(&ErrorRecords::Collect, &records), 0);
        TRV_REPORT(5, "seen by both");
        ASSERT_EQ(TRV_HarbrookFree(), 0);
        TRV_REPORT(5, "after free");
        // Being the last entry, it also shows that "after free" did not reach the callback.
        EXPECT_EQ(records.Messages.back(), "seen by both");
        EXPECT_TRUE(before.Contains("after free"));
        EXPECT_TRUE(before.Contains("seen by both"));
    }
    // The new system has no callback, so nothing refers to records once the test returns.
    ASSERT_EQ(TRV_HarbrookInit(0), 0);
}

TEST_F(ApiFixture, ParametersNeedNoLoginAndReadAsTheyWereSet)
{
    uint32_t id = 0;
    ASSERT_EQ(TRV_HarbrookConnect("127.0.0.1", Port(), 3000, &id), 0);
    char buffer[260];
    struct Read {
        uint32_t Param;
        const char* Value;
    } defaults[] = {{0, ""}, {1, ""}, {2, ""}, {3, "3"}, {4, "20"}, {5, "20"}};
    for (const Read& r : defaults) {
        // The old text shows that an empty default is really written and not just skipped.
        strcpy(buffer, "old");
        EXPECT_EQ(TRV_HarbrookGetParam(id, r.Param, buffer, sizeof(buffer)), 0);
        EXPECT_STREQ(buffer, r.Value) << r.Param;
    }
    // Parameters 3 to 5 are numbers read from the start of the text: "42abc" gives 42, "none"
    // gives 0, and 99999999999 is held at 4294967295, the largest 32-bit value. Parameter 0 is
    // kept as text.
    struct Write {
        uint32_t Param;
        const char* Value;
        const char* Read;
    } writes[] = {{0, "Title", "Title"}, {3, "42abc", "42"}, {4, "none", "0"}, {5, "99999999999", "4294967295"}};
    for (const Write& w : writes) {
        EXPECT_EQ(TRV_HarbrookSetParam(id, w.Param, w.Value), 0);
        EXPECT_EQ(TRV_HarbrookGetParam(id, w.Param, buffer, sizeof(buffer)), 0);
        EXPECT_STREQ(buffer, w.Read) << w.Param;
    }
    ReportCapture capture;
    // 6 is the first number after the last valid parameter.
    EXPECT_EQ(TRV_HarbrookGetParam(id, 6, buffer, sizeof(buffer)), 302);
    EXPECT_TRUE(capture.Contains("Harbrook API: Invalid configuration param type - 6"));
    EXPECT_EQ(TRV_HarbrookSetParam(id, 6, "1"), 302);
    // A buffer of size 0 has no room even for the terminating zero.
    EXPECT_EQ(TRV_HarbrookGetParam(id, 0, buffer, 0), 302);
    EXPECT_EQ(TRV_HarbrookSetParam(id, 0, nullptr), 302);
    EXPECT_EQ(TRV_HarbrookGetParam(id + 1, 0, buffer, sizeof(buffer)), 307);
    strcpy(buffer, "kept");
    // The system id is accepted without being a server: the call succeeds and leaves the buffer
    // alone.
    EXPECT_EQ(TRV_HarbrookGetParam(TRV_HARBROOK_API_SYSTEM_ID, 0, buffer, sizeof(buffer)), 0);
    EXPECT_STREQ(buffer, "kept");
    EXPECT_EQ(TRV_HarbrookSetParam(TRV_HARBROOK_API_SYSTEM_ID, 0, "x"), 0);
}

TEST_F(ApiFixture, ArgumentsAreCheckedBeforeTheLoginAndTheLoginBeforeTheServer)
{
    uint32_t id = 0;
    ASSERT_EQ(TRV_HarbrookConnect("127.0.0.1", Port(), 3000, &id), 0);
    // Drops what the connect left behind, so that an empty list at the end means none of the calls
    // below reached the server.
    Server->ClearRecords();
    tagTRV_API_SERVER_INFO info;
    tagTRV_API_COMMAND_INFO command;
    int32_t state = 0;
    // Setting the configuration reads this file before it looks at the login, hence 311. Getting
    // it would only write there, so the same path gives 310.
    std::string missing = Dir / "missing.xml";
    // The calls are made while the array is being filled, in the order written; the loop only
    // compares their codes.
    struct Case {
        const char* What;
        int32_t Code;
        int32_t Expected;
    } cases[] = {
        {"login without password", TRV_HarbrookServerLogin(id, "alice", ""), 302},
        {"login without user", TRV_HarbrookServerLogin(id, nullptr, "x"), 302},
        {"server info without record", TRV_HarbrookGetServerInfo(id, nullptr), 302},
        {"server info", TRV_HarbrookGetServerInfo(id, &info), 310},
        {"set config from a missing file", TRV_HarbrookSetConfig(id, missing.c_str()), 311},
        {"get config", TRV_HarbrookGetConfig(id, missing.c_str()), 310},
        {"start mode 2", TRV_HarbrookStartCommand(id, kApiCommand, 2), 302},
        {"schedule value 0", TRV_HarbrookScheduleCommand(id, kApiCommand, 0, 0), 302},
        {"schedule units 2", TRV_HarbrookScheduleCommand(id, kApiCommand, 2, 5), 302},
        {"wait without state", TRV_HarbrookWaitCommand(id, kApiCommand, 0, nullptr), 302},
        {"info without name", TRV_HarbrookGetCommandInfo(id, "", &command), 302},
        {"copy without new name", TRV_HarbrookCopyCommand(id, kApiCommand, ""), 302},
        {"save without path", TRV_HarbrookSaveReport(id, kApiCommand, "", 0), 302},
        {"database without password", TRV_HarbrookSaveToDatabase(id, kApiCommand, "dsn", "u", ""), 302},
        {"wait", TRV_HarbrookWaitCommand(id, kApiCommand, 0, &state), 310},
        {"stop all", TRV_HarbrookStopAll(id), 310},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Code, c.Expected) << c.What;
    EXPECT_TRUE(Server->Records().empty());
    // The refused wait still wrote its result, replacing the 0 with -1.
    EXPECT_EQ(state, -1);
}

TEST_F(ApiFixture, ACommandStartedPausedResumedAndStoppedShowsEachState)
{
    uint32_t id = OpenWithCommand();
    int32_t state = 9;
    // There is nothing to wait for with a command that was never started, so the call succeeds at
    // once with state 0.
    EXPECT_EQ(TRV_HarbrookWaitCommand(id, kApiCommand, 0, &state), 0);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(StateOf(id), 0);

    // Keeps the started command from finishing, so that each state below lasts until the test
    // changes it.
    State.Hold = 1;
    ASSERT_EQ(TRV_HarbrookStartCommand(id, kApiCommand, 0), 0);
    ReportCapture capture;
    EXPECT_EQ(TRV_HarbrookStartCommand(id, kApiCommand, 0), 316);
    EXPECT_TRUE(capture.Contains("Home Directories - command is already active"));
    EXPECT_EQ(TRV_HarbrookResumeCommand(id, kApiCommand), 316);
    EXPECT_TRUE(capture.Contains("command is not paused"));
    // A wait time of 0 only looks. The command is still active, which gives 308, but its state is
    // filled in all the same.
    EXPECT_EQ(TRV_HarbrookWaitCommand(id, kApiCommand, 0, &state), 308);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(TRV_HarbrookSaveReport(id, kApiCommand, (Dir / "r.html").c_str(), 0), 316);
    EXPECT_TRUE(capture.Contains("Home Directories - command is not ready"));

    ASSERT_EQ(TRV_HarbrookPauseCommand(id, kApiCommand), 0);
    EXPECT_EQ(StateOf(id), 3);
    // A paused command still counts as active, so it can only be resumed or stopped, not started
    // again.
    EXPECT_EQ(TRV_HarbrookStartCommand(id, kApiCommand, 1), 316);
    EXPECT_EQ(TRV_HarbrookPauseCommand(id, kApiCommand), 316);
    EXPECT_TRUE(capture.Contains("command is not running"));
    ASSERT_EQ(TRV_HarbrookResumeCommand(id, kApiCommand), 0);
    EXPECT_EQ(StateOf(id), 2);
    ASSERT_EQ(TRV_HarbrookStopCommand(id, kApiCommand), 0);
    EXPECT_EQ(StateOf(id), 5);
    EXPECT_EQ(TRV_HarbrookStopCommand(id, kApiCommand), 316);
    // Stopped is an end state, so this wait succeeds where the one on the running command gave
    // 308.
    EXPECT_EQ(TRV_HarbrookWaitCommand(id, kApiCommand, 0, &state), 0);
    EXPECT_EQ(state, 5);
}

TEST_F(ApiFixture, SavedCommandsAreManagedFromXmlFiles)
{
    uint32_t id = OpenWithCommand();
    std::string exported = Dir / "exported.xml";
    ASSERT_EQ(TRV_HarbrookGetCommand(id, kApiCommand, exported.c_str()), 0);
    EXPECT_NE(ReadApiFile(exported).find("Home Directories"), std::string::npos);
    // The exported file is accepted back as it is; the command is found by the name inside it.
    EXPECT_EQ(TRV_HarbrookUpdateCommand(id, exported.c_str()), 0);

    tagTRV_API_COMMAND_INFO info;
    ASSERT_EQ(TRV_HarbrookGetCommandInfoByIndex(id, 0, &info), 0);
    EXPECT_STREQ(info.CommandName, kApiCommand);
    EXPECT_EQ(info.CommandType, 3u);
    EXPECT_EQ(info.CommandState, 0);
    // Only one command is saved, so index 5 is past the end and is answered like an unknown name.
    EXPECT_EQ(TRV_HarbrookGetCommandInfoByIndex(id, 5, &info), 314);

    EXPECT_EQ(TRV_HarbrookCopyCommand(id, kApiCommand, "Copy"), 0);
    // A name already in use gives 315, while a source that does not exist, as in the second rename
    // below, gives 314.
    EXPECT_EQ(TRV_HarbrookCopyCommand(id, kApiCommand, "Copy"), 315);
    EXPECT_EQ(TRV_HarbrookRenameCommand(id, "Copy", "Renamed"), 0);
    EXPECT_EQ(TRV_HarbrookRenameCommand(id, "Copy", "Other"), 314);
    EXPECT_EQ(TRV_HarbrookScheduleCommand(id, "Renamed", 1, 30), 0);
    EXPECT_EQ(TRV_HarbrookUnscheduleCommand(id, "Renamed"), 0);
    // Each entry is name, units and value, so units 1 and value 30 arrive in the order they were
    // passed.
    EXPECT_EQ(State.Scheduled, (std::vector<std::string>{"Renamed:1:30", "Renamed:off"}));
    EXPECT_EQ(TRV_HarbrookDeleteCommand(id, "Renamed"), 0);
    EXPECT_EQ(TRV_HarbrookDeleteCommand(id, "Renamed"), 314);
    tagTRV_API_SERVER_INFO server;
    ASSERT_EQ(TRV_HarbrookGetServerInfo(id, &server), 0);
    EXPECT_STREQ(server.HostName, "127.0.0.1");
    EXPECT_STREQ(server.ProductVersion, "16.8.24");
    EXPECT_EQ(server.ServerStatus, 0u);
    // The copy was renamed and then deleted, which leaves only the original.
    EXPECT_EQ(server.Commands, 1u);

    std::string broken = Dir / "broken.xml";
    // Cut off inside a tag, so it does not parse. The temporary stream closes at the end of the
    // statement, and the file is complete when the API reads it.
    std::ofstream(broken) << "<analyze name='x'><inputs";
    // The same unreadable file gives 313 as a command and 311 as a configuration.
    EXPECT_EQ(TRV_HarbrookAddCommand(id, broken.c_str()), 313);
    EXPECT_EQ(TRV_HarbrookSetConfig(id, broken.c_str()), 311);
}

TEST_F(ApiFixture, TheConfigurationTravelsAsXml)
{
    uint32_t id = Open();
    std::string xml = Dir / "config.xml";
    ASSERT_EQ(TRV_HarbrookGetConfig(id, xml.c_str()), 0);
    EXPECT_NE(ReadApiFile(xml).find("<config"), std::string::npos);
    ASSERT_EQ(TRV_HarbrookSetConfig(id, xml.c_str()), 0);
    // The server records which sections it was sent; this mask has bits 0, 11 and 12 set.
    EXPECT_EQ(State.LastSections, 0x1801u);
    std::string other = Dir / "other.xml";
    // This parses but holds no configuration, which is told apart from unreadable XML by 312
    // instead of 311.
    std::ofstream(other) << "<?xml version='1.0'?><nothing/>";
    EXPECT_EQ(TRV_HarbrookSetConfig(id, other.c_str()), 312);
}

TEST_F(ApiFixture, ReportsAreSavedOnlyForFinishedCommandsWithResults)
{
    // The downloaded copies go to a temporary directory of this test.
    std::string temp = Dir / "tmp";
    ApiTempDirEnv tempEnv(temp);

    uint32_t id = OpenWithCommand();
    ReportCapture capture;
    std::string report = Dir / "saved.xml";
    // The command is saved but has never run, so there is no result to fetch.
    EXPECT_EQ(TRV_HarbrookSaveReport(id, kApiCommand, report.c_str(), 0), 316);
    EXPECT_TRUE(capture.Contains("Home Directories - command is not active"));

    // A file copy command finished, but makes no report.
    {
        // The state is changed here directly while the server's agents may be using it.
        std::lock_guard<std::mutex> guard(State.Lock);
        State.Commands.push_back({"Copy Files", 6, std::unique_ptr<TRV_ConfigObj>(new TRV_ConfigObj("C", nullptr))});
        CommandServerState::Task task;
        task.Id = 50;
        // Status 1 maps to state 4, finished, so the command passes the readiness check and is
        // refused only for having no results.
        task.Status = 1;
        State.Tasks["Copy Files"] = task;
    }
    EXPECT_EQ(TRV_HarbrookSaveReport(id, "Copy Files", report.c_str(), 0), 316);
    EXPECT_TRUE(capture.Contains("Copy Files - command produces no results"));

    int32_t state = 0;
    ASSERT_EQ(TRV_HarbrookStartCommand(id, kApiCommand, 0), 0);
    // The report can be fetched only after the command has finished; state 4 below confirms that
    // it did not merely stop.
    ASSERT_EQ(TRV_HarbrookWaitCommand(id, kApiCommand, 10000, &state), 0);
    ASSERT_EQ(state, 4);
    // Without a title parameter the report keeps its own.
    ASSERT_EQ(TRV_HarbrookSaveReport(id, kApiCommand, report.c_str(), 5), 0);
    EXPECT_NE(ReadApiFile(report).find("Own Title"), std::string::npos);
    // The title belongs to the server id and applies to the reports saved through it from now on.
    // The same file is overwritten, so the new title comes from the second save.
    ASSERT_EQ(TRV_HarbrookSetParam(id, 0, "Given Title"), 0);
    ASSERT_EQ(TRV_HarbrookSaveReport(id, kApiCommand, report.c_str(), 5), 0);
    EXPECT_NE(ReadApiFile(report).find("Given Title"), std::string::npos);

    // The downloaded copies are gone.
    EXPECT_TRUE(std::filesystem::is_empty(temp));

    // Into the report database once; the second time it is there already.
    std::string dsn = "Driver=SQLite3;Database=" + (Dir / "reports.db");
    EXPECT_EQ(TRV_HarbrookSaveToDatabase(id, kApiCommand, dsn.c_str(), "user", "pass"), 0);
    // A report already stored gives the same code as a command name already in use.
    EXPECT_EQ(TRV_HarbrookSaveToDatabase(id, kApiCommand, dsn.c_str(), "user", "pass"), 315);
    EXPECT_TRUE(capture.Contains("Report is already in the database."));
    // No such driver is installed, so the connection itself fails and gives 317.
    std::string badDsn = "Driver=NoSuchDriver;Database=x";
    EXPECT_EQ(TRV_HarbrookSaveToDatabase(id, kApiCommand, badDsn.c_str(), "user", "pass"), 317);
    EXPECT_TRUE(capture.Contains("Unable to connect to the specified ODBC data source."));
}

TEST_F(ApiFixture, TheInterfaceLoadsAStoredReportAndKeepsNoCopy)
{
    std::string temp = Dir / "tmp";
    ApiTempDirEnv tempEnv(temp);
    uint32_t id = OpenWithCommand();
    int32_t state = 0;
    ASSERT_EQ(TRV_HarbrookStartCommand(id, kApiCommand, 0), 0);
    ASSERT_EQ(TRV_HarbrookWaitCommand(id, kApiCommand, 10000, &state), 0);
    // Lies in the server's reports directory, so it can be fetched like a real report, as number 2
    // below.
    std::ofstream(Dir / "broken.qrp") << "not a report";

    // Makes a connection of its own beside the C API's, with the client settings passed in
    // directly. It still sees the report of the command run above, as both connections share
    // State.
    TRV_HarbrookInterface remote(ClientSettings);
    uint32_t error = 0, status = 0, user = 0, permissions = 0;
    ASSERT_TRUE(remote.Connect("127.0.0.1", Port(), 3000, &error));
    ASSERT_TRUE(remote.Login("alice", State.Password.c_str(), &status, &user, &permissions));
    TRV_SizeReport report(nullptr, nullptr, nullptr);
    ASSERT_EQ(remote.GetReport(1, &report), 1);
    EXPECT_EQ(report.GetTotalFiles(), 3u);
    EXPECT_STREQ(report.GetHostName(), "server-host");
    ReportCapture capture;
    // The file arrives but cannot be loaded as a report, so the failure comes only after the
    // download.
    EXPECT_EQ(remote.GetReport(2, &report), 0);
    EXPECT_TRUE(capture.Contains("TRV_HarbrookInterface::GetReport: cannot load report file"));
    // The downloaded copy is removed after the failed load as well as after the successful one.
    EXPECT_TRUE(std::filesystem::is_empty(temp));
}
