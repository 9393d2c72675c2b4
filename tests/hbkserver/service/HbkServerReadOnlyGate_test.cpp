// The server's read-only mode closed for its whole process: every way a
// thread of the server can change a file (a task's start, its last steps,
// the workers an engine makes before its task, a connection's file frames
// and upload, a monitor's program, a tree's removal, a copy's temporary),
// each with the mode on and off; and a secure copy and sync from the
// utility into a read-only server.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/ProgramRunner.h"
#include "config/TRV_HbkUserList.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_ReadOnlyGate.h"
#include "fs/TRV_TreeDelete.h"
#include "hbkserver/ServerTestSupport.h"
#include "logs/TRV_ProcessLog.h"
#include "monitor/TRV_SpaceMonCtrl.h"
#include "monitor/TRV_SpaceMonOutputWorker.h"
#include "monitors/TRV_Disk.h"
#include "monitors/TRV_DiskList.h"
#include "net/TRV_NetSettings.h"
#include "net/TRV_NetTransport.h"
#include "remote/TRV_HarbrookInterface.h"
#include "support/ReportCapture.h"
#include "sync/TRV_CopyRoutines.h"

namespace {

using namespace server_test;
namespace fs = std::filesystem;

const std::string kReadOnly = "the server is in read-only mode";

// "name=content" for files, "name/" for directories, sorted: a tree as it
// is.
std::vector<std::string> TreeOf(const std::string& root)
{
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string rel = fs::relative(it->path(), root).string();
        out.push_back(it->is_directory() ? rel + "/" : rel + "=" + ReadWholeFile(it->path()));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Every message the capture holds, a line each.
std::string AllText(const ReportCapture& capture)
{
    std::string text;
    for (const ReportCapture::Message& message : capture.Messages())
        text += message.Text + "\n";
    return text;
}

// A row's tree: "src" with two files and a directory of one, and a file
// of the user's ("user.csv").
void MakeRowTree(const std::string& dir)
{
    fs::create_directories(dir + "/src/sub");
    std::ofstream(dir + "/src/a.txt") << "alpha";
    std::ofstream(dir + "/src/b.txt") << "beta";
    std::ofstream(dir + "/src/sub/c.txt") << "gamma";
    std::ofstream(dir + "/user.csv") << "the user's own";
}

class ReadOnlyGateServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Port = FreePort();
        ASSERT_NE(m_Port, 0);
        fs::create_directories(Served);
        m_Places.WriteProductConfig();
        m_Places.EditUserConfig(false, [this](TRV_HbkConfigUser* user) {
            TRV_HbkUser* added = nullptr;
            ASSERT_EQ(user->GetUserList()->AddUser("admin", "adm1n-pw", 0x3FFF, &added), 1);
            ASSERT_EQ(user->SetAdvancedOption("Enable Server-To-Server File Transfers", 1), 1);
            // The tree this server serves to its clients.
            auto* disk = new TRV_Disk();
            disk->SetRootPath(Served.c_str());
            ASSERT_EQ(user->GetDiskList()->AddDisk(disk), 1);
        });
    }

    ProgramResult Harbrook(std::vector<std::string> args, bool remote = false)
    {
        if (remote)
            args.insert(args.end(), {"-server", "127.0.0.1", "-no_progress"});
        args.insert(args.end(), {"-port", std::to_string(m_Port), "-user", "admin"});
        ProgramRun run;
        run.Args = args;
        run.Env = m_Places.Env;
        run.Env["HARBROOK_SERVER_PASSWORD"] = "adm1n-pw";
        return RunProgram(HBK_CLI_PROGRAM, run);
    }

    std::unique_ptr<TRV_HarbrookInterface> Connect() const
    {
        TRV_NetSettings settings;
        settings.CaFile = m_Places.ConsoleConfigDir() + "/server.crt";
        auto client = std::make_unique<TRV_HarbrookInterface>(settings);
        uint32_t error = 0, status = 0, id = 0, permissions = 0;
        if (client->Connect("127.0.0.1", m_Port, 10000, &error) != 1 ||
            !client->Login("admin", "adm1n-pw", &status, &id, &permissions) || status != 1)
            client.reset();
        return client;
    }

    std::string Import(const std::string& name, const std::string& body)
    {
        const std::string xml =
            m_Places.Dir().WriteFile(name + ".xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body);
        const ProgramResult imported = Harbrook({"-server_import_command", "-xml", xml});
        EXPECT_EQ(imported.ExitCode, 0) << imported.Output;
        return name;
    }

    ServerPlaces m_Places;
    uint16_t m_Port = 0;

public:
    const std::string Served = m_Places.Dir() / "served";
};

// The saved command of a row's tree.
std::string CommandOf(const std::string& dir)
{
    return "Row" + fs::path(dir).filename().string();
}

// What a row did: whether it said it changed the file, and what it told.
struct RowOutcome {
    bool Acted = false;
    std::string Told;
};

// The copy routines as a copy worker has them (its thread is the caller's).
class RowCopier : public TRV_CopyRoutines {
public:
    using TRV_CopyRoutines::TRV_CopyRoutines;
    uint32_t ThreadFunc() override { return 0; }

protected:
    void AddCopiedBytes(uint64_t) override {}
    void ReportFileError(const char* message, const std::string& path, uint32_t error, int) override
    {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s (ERR:%u) - %s", message, error, path.c_str());
    }
};

// One way a thread of the server changes a file: it acts on the row's
// tree (dir) with the mode on or off.
struct GateWay {
    const char* Name;
    std::function<RowOutcome(const std::string& dir, int mode)> Act;
    // What the row changes when it may (the tree as it is after).
    std::function<bool(const std::string& dir)> Changed;
    // What the row needs before the mode (a saved command of the tree).
    std::function<void(const std::string& dir)> Prepare = nullptr;
};

}  // namespace

// Every way a thread of the server can change a file x the mode on and
// off. With the mode on the files are as they were and the refusal's
// reason is told (to the utility, the client or the log the run keeps);
// with it off the change is made. The first rows go through the real
// server; the last run in this process under the process's gate as the
// server installs it (a monitor's program, a tree's removal, a copy's
// temporary, on a thread that holds no task's gate).
TEST_F(ReadOnlyGateServer, EveryWayAServerThreadChangesAFileIsHeldInReadOnlyMode)
{
    ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
    // The connection whose file transfers were granted before the mode.
    auto client = Connect();
    ASSERT_TRUE(client);
    uint32_t granted = 0;
    ASSERT_EQ(client->EnableFileTransfers("localhost", &granted), 1);
    ASSERT_EQ(granted, 1u);
    TRV_NetTransport* transport = client->GetNetTransport();
    ASSERT_TRUE(transport);

    // A frame's refusal: the error, and the server's reason reported here.
    auto frame = [](const std::function<int(uint32_t*)>& call) {
        ReportCapture capture;
        uint32_t error = 0;
        RowOutcome outcome;
        outcome.Acted = call(&error) == 1;
        if (!outcome.Acted && error == TRV_TranslateOsError(EROFS))
            outcome.Told = AllText(capture);
        return outcome;
    };
    auto run = [this](const std::vector<std::string>& args) {
        const ProgramResult result = Harbrook(args);
        RowOutcome outcome;
        outcome.Acted = result.ExitCode == 0 && result.Output.find(kReadOnly) == std::string::npos;
        outcome.Told = result.Output;
        return outcome;
    };
    const std::vector<GateWay> serverWays = {
        {"task start: a delete",
         [&](const std::string& dir, int) { return run({"-server_execute", CommandOf(dir), "-wait"}); },
         [](const std::string& dir) { return !fs::exists(dir + "/src/a.txt"); },
         [&](const std::string& dir) {
             Import(CommandOf(dir), "<delete name='" + CommandOf(dir) + "'>\n  <inputs mode='SAVED-LIST'><dir>" + dir +
                                        "/src</dir></inputs>\n</delete>\n");
         }},
        {"stop steps: a search's report over a user's file",
         [&](const std::string& dir, int) {
             RowOutcome outcome = run({"-server_execute", CommandOf(dir), "-wait"});
             // The run ends with errors, its log saying why.
             outcome.Acted = outcome.Told.find("Completed With Errors") == std::string::npos;
             return outcome;
         },
         [](const std::string& dir) { return ReadWholeFile(dir + "/user.csv") != "the user's own"; },
         [&](const std::string& dir) {
             Import(CommandOf(dir), "<search name='" + CommandOf(dir) + "'>\n  <inputs mode='SAVED-LIST'><dir>" + dir +
                                        "/src</dir></inputs>\n  <report format='2' mode='1' title='Found'>" + dir +
                                        "/user.csv</report>\n  <rules logic='OR'><extension>txt</extension></rules>\n"
                                        "</search>\n");
         }},
        {"engine workers made before the task: a compression",
         [&](const std::string& dir, int) { return run({"-server_execute", CommandOf(dir), "-wait"}); },
         [](const std::string& dir) { return fs::exists(dir + "/out.zip"); },
         [&](const std::string& dir) {
             Import(CommandOf(dir), "<zip name='" + CommandOf(dir) + "'>\n  <inputs mode='SAVED-LIST'><dir>" + dir +
                                        "/src</dir></inputs>\n  <dest>" + dir + "/out.zip</dest>\n</zip>\n");
         }},
        {"connection file frame: DeleteFileA",
         [&](const std::string& dir, int) {
             return frame([&](uint32_t* error) { return transport->DeleteFileA((dir + "/src/a.txt").c_str(), error); });
         },
         [](const std::string& dir) { return !fs::exists(dir + "/src/a.txt"); }},
        {"connection file frame: DeleteDirectory",
         [&](const std::string& dir, int) {
             return frame([&](uint32_t* error) {
                 uint64_t bytes = 0;
                 return transport->DeleteDirectory((dir + "/src").c_str(), &bytes, error);
             });
         },
         [](const std::string& dir) { return !fs::exists(dir + "/src"); }},
        {"connection file frame: CreateDirectoryA",
         [&](const std::string& dir, int) {
             return frame(
                 [&](uint32_t* error) { return transport->CreateDirectoryA((dir + "/src/made").c_str(), error); });
         },
         [](const std::string& dir) { return fs::exists(dir + "/src/made"); }},
        {"connection upload over a file",
         [&](const std::string& dir, int) {
             const std::string local = m_Places.Dir().WriteFile("upload.txt", "uploaded");
             return frame([&](uint32_t* error) {
                 return transport->UploadFileEx(local.c_str(), (dir + "/src/b.txt").c_str(), 4096, 0, error, nullptr,
                                                nullptr, nullptr);
             });
         },
         [](const std::string& dir) { return ReadWholeFile(dir + "/src/b.txt") == "uploaded"; }},
    };
    // Each row's tree, and its command saved while the mode is off.
    size_t rows = 0;
    int number = 0;
    auto rowDir = [&](size_t way, int mode) {
        return Served + "/row" + std::to_string(way) + (mode ? "on" : "off");
    };
    for (size_t way = 0; way < serverWays.size(); ++way) {
        for (const int mode : {1, 0}) {
            MakeRowTree(rowDir(way, mode));
            if (serverWays[way].Prepare)
                serverWays[way].Prepare(rowDir(way, mode));
        }
    }
    for (const int mode : {1, 0}) {
        ASSERT_EQ(Harbrook({"-server_set_read_only_mode", std::to_string(mode)}).ExitCode, 0);
        for (size_t index = 0; index < serverWays.size(); ++index) {
            const GateWay& way = serverWays[index];
            SCOPED_TRACE(std::string(way.Name) + (mode ? " (mode on)" : " (mode off)"));
            ++rows;
            const std::string dir = rowDir(index, mode);
            const std::vector<std::string> before = TreeOf(dir);
            const RowOutcome outcome = way.Act(dir, mode);
            if (mode) {
                EXPECT_FALSE(outcome.Acted) << outcome.Told;
                EXPECT_EQ(TreeOf(dir), before);
                EXPECT_NE(outcome.Told.find(kReadOnly), std::string::npos) << outcome.Told;
            } else {
                EXPECT_TRUE(outcome.Acted) << outcome.Told;
                EXPECT_TRUE(way.Changed(dir));
            }
        }
    }
    client.reset();

    // In this process, under the gate as the server installs it.
    TRV_HbkConfig product(23);
    TRV_HbkConfigUser user(&product, nullptr);
    TRV_SpaceMonCtrl monitors(&product, &user, nullptr);
    TRV_SpaceMonOutputWorker worker(&product, &user, &monitors);
    int gateMode = 0;
    TRV_SetProcessGate(std::make_shared<TRV_ReadOnlyGate>([&] { return gateMode; }, "the server", 1));
    struct GateReset {
        ~GateReset() { TRV_SetProcessGate(nullptr); }
    } reset;
    auto copyWay = [](const char* name, int (TRV_CopyRoutines::*routine)(const std::string&, const std::string&,
                                                                           uint64_t*)) {
        return GateWay{name,
                       [routine](const std::string& dir, int) {
                           TRV_ProcessLog log(nullptr);
                           RowCopier copy(&log, tagTRV_COPY_ROUTINE_SETUP{0, 0, 0, 0, 0, 65536});
                           copy.InitBuffers();
                           ReportCapture capture;
                           uint64_t bytes = 0;
                           fs::create_directories(dir + "/copy");
                           RowOutcome outcome;
                           outcome.Acted = (copy.*routine)(dir + "/src/a.txt", dir + "/copy/a.txt", &bytes) == 1;
                           outcome.Told = AllText(capture);
                           // An empty destination directory is the tree as it was.
                           if (fs::is_empty(dir + "/copy"))
                               fs::remove(dir + "/copy");
                           return outcome;
                       },
                       [](const std::string& dir) { return fs::exists(dir + "/copy/a.txt"); }};
    };
    const std::vector<GateWay> processWays = {
        {"monitor program: a space monitor's user command",
         [&](const std::string& dir, int) {
             ReportCapture capture;
             RowOutcome outcome;
             outcome.Acted = worker.ExecuteActionCommand(("/bin/rm " + dir + "/src/a.txt").c_str()) == 1;
             outcome.Told = AllText(capture);
             return outcome;
         },
         [](const std::string& dir) { return !fs::exists(dir + "/src/a.txt"); }},
        {"tree removal",
         [&](const std::string& dir, int) {
             ReportCapture capture;
             tagTRV_DELETE_STATUS status{};
             RowOutcome outcome;
             outcome.Acted = TRV_DeleteDirectoryEx2((dir + "/src").c_str(), TRV_DELETE_DIR_TREE, &status) == 1;
             outcome.Told = AllText(capture);
             return outcome;
         },
         [](const std::string& dir) { return !fs::exists(dir + "/src"); }},
        copyWay("copy temporary: buffered", &TRV_CopyRoutines::CopyFileBuffered),
        copyWay("copy temporary: unbuffered", &TRV_CopyRoutines::CopyFileUnbuffered),
        copyWay("copy temporary: fault-tolerant", &TRV_CopyRoutines::CopyFileTemp),
        copyWay("copy temporary: compressed", &TRV_CopyRoutines::CopyFileCompressed),
    };
    for (const int mode : {1, 0}) {
        gateMode = mode;
        for (const GateWay& way : processWays) {
            SCOPED_TRACE(std::string(way.Name) + (mode ? " (mode on)" : " (mode off)"));
            ++rows;
            const std::string dir = m_Places.Dir().Path() + "/local" + std::to_string(++number);
            MakeRowTree(dir);
            const std::vector<std::string> before = TreeOf(dir);
            const RowOutcome outcome = way.Act(dir, mode);
            if (mode) {
                EXPECT_FALSE(outcome.Acted) << outcome.Told;
                EXPECT_EQ(TreeOf(dir), before);
                EXPECT_NE(outcome.Told.find(kReadOnly + ": the server may not "), std::string::npos) << outcome.Told;
            } else {
                EXPECT_TRUE(outcome.Acted) << outcome.Told;
                EXPECT_TRUE(way.Changed(dir));
            }
        }
    }
    std::cout << "[ rows     ] " << rows << " ways x modes\n";
}

// A secure copy and a secure sync from the utility into a read-only server:
// each exits 1 with the server's reason and changes nothing there; with
// the mode off the same runs change the files.
TEST_F(ReadOnlyGateServer, ASecureCopyAndSyncIntoAReadOnlyServerChangeNothing)
{
    ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
    const std::string local = m_Places.Dir() / "local";
    fs::create_directories(local + "/in");
    std::ofstream(local + "/in/a.txt") << "new a";
    std::ofstream(local + "/in/b.txt") << "new b";
    fs::create_directories(Served + "/in");
    std::ofstream(Served + "/in/a.txt") << "old a";
    fs::create_directories(Served + "/m");
    for (const char* name : {"x.txt", "y.txt", "z.txt"})
        std::ofstream(Served + "/m/" + name) << name;
    const std::vector<std::vector<std::string>> runs = {
        {"-scopy", "-dir", local + "/in", "-dest", Served, "-overwrite_mode", "overwrite"},
        {"-ssync", "-source", local + "/in", "-dest", Served + "/m", "-sync_mode", "SD"},
    };
    ASSERT_EQ(Harbrook({"-server_set_read_only_mode", "1"}).ExitCode, 0);
    const std::vector<std::string> before = TreeOf(Served);
    for (const std::vector<std::string>& args : runs) {
        SCOPED_TRACE(args[0] + " (mode on)");
        const ProgramResult result = Harbrook(args, true);
        EXPECT_EQ(result.ExitCode, 1) << result.Output;
        EXPECT_NE(result.Output.find(kReadOnly + ": no file of the directory trees it serves may be written"),
                  std::string::npos)
            << result.Output;
        EXPECT_EQ(TreeOf(Served), before);
    }
    ASSERT_EQ(Harbrook({"-server_set_read_only_mode", "0"}).ExitCode, 0);
    for (const std::vector<std::string>& args : runs) {
        SCOPED_TRACE(args[0] + " (mode off)");
        const ProgramResult result = Harbrook(args, true);
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
    }
    EXPECT_EQ(ReadWholeFile(Served + "/in/a.txt"), "new a");
    EXPECT_EQ(ReadWholeFile(Served + "/m/a.txt"), "new a");
    EXPECT_FALSE(fs::exists(Served + "/m/x.txt"));
}

// The refusals a person meets besides, each with its reason: a search's
// result action that starts a saved delete in read-only mode (the delete
// refused, the search completed with that error, its report stored and its
// task log written in the user's home, nothing else there touched), and a
// command file that cannot be read for the server (missing, a directory,
// empty, no command).
TEST_F(ReadOnlyGateServer, EveryRefusalReachesTheUser)
{
    m_Places.EditUserConfig(false, [](TRV_HbkConfigUser* user) {
        user->SetSaveTasksLogs(1);
        user->SetSaveMessageLogs(1);
    });
    std::ofstream(m_Places.Env.at("HOME") + "/mine.txt") << "the user's";
    ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
    const std::string dir = Served + "/action";
    MakeRowTree(dir);
    Import("Purge",
           "<delete name='Purge'>\n  <inputs mode='SAVED-LIST'><dir>" + dir + "/src</dir></inputs>\n</delete>\n");
    Import("Find", "<search name='Find'>\n  <inputs mode='SAVED-LIST'><dir>" + dir +
                       "/src</dir></inputs>\n  <rules logic='OR'><extension>txt</extension></rules>\n  <actions>"
                       "<action enable='1' trigger='0' type='USER-COMMAND'>Purge</action></actions>\n</search>\n");
    const std::vector<std::string> before = TreeOf(dir);
    ASSERT_EQ(Harbrook({"-server_set_read_only_mode", "1"}).ExitCode, 0);
    const ProgramResult searched = Harbrook({"-server_execute", "Find", "-wait"});
    EXPECT_NE(searched.Output.find("Status                         - Completed With Errors"), std::string::npos)
        << searched.Output;
    EXPECT_NE(searched.Output.find("Error Executing Command: " + kReadOnly), std::string::npos) << searched.Output;
    EXPECT_EQ(TreeOf(dir), before);
    // The server's own state is kept in the mode: the search's report is
    // stored, and the mode's switch itself was saved.
    const ProgramResult reports = Harbrook({"-server_show_reports"});
    EXPECT_NE(reports.Output.find("Find"), std::string::npos) << reports.Output;
    // The task's log is written in the user's home, where the log
    // directories are by default: that file alone, the rest of home kept.
    const std::string home = m_Places.Env.at("HOME");
    bool logged = false;
    for (const auto& entry : fs::directory_iterator(home))
        logged = logged || entry.path().filename().string().rfind("harbrook_", 0) == 0;
    EXPECT_TRUE(logged);
    EXPECT_EQ(ReadWholeFile(home + "/mine.txt"), "the user's");

    // A command file that cannot be read: exit 1 with what is wrong.
    fs::create_directories(dir + "/folder.xml");
    const std::string empty = m_Places.Dir().WriteFile("empty.xml", "");
    const std::string other = m_Places.Dir().WriteFile("other.xml", "<?xml version=\"1.0\"?>\n<nothing/>\n");
    for (const std::string& file : {m_Places.Dir().Path() + "/missing.xml", dir + "/folder.xml", empty, other}) {
        SCOPED_TRACE(file);
        const ProgramResult imported = Harbrook({"-server_import_command", "-xml", file});
        EXPECT_EQ(imported.ExitCode, 1) << imported.Output;
        EXPECT_NE(imported.Output.find("Error importing user-defined command - " + file), std::string::npos)
            << imported.Output;
    }
}
