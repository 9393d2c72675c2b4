// Secure copy and secure sync against a second, real server on loopback:
// the five sync modes over the cases that tell them apart, the two-way
// state, the preview, the refusals (wrong password, a user without the
// transfer permission, a path outside the trees the server serves, a
// remote name that is no plain name) and what a capture of the traffic
// shows (neither the file's content nor the password).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cli/ProgramRunner.h"
#include "config/TRV_HbkUserList.h"
#include "fs/TRV_FileSystem.h"
#include "hbkserver/ServerTestSupport.h"
#include "monitors/TRV_Disk.h"
#include "monitors/TRV_DiskList.h"
#include "support/BindMount.h"
#include "support/PrivateMounts.h"
#include "support/ScratchMount.h"

namespace {

using namespace server_test;
namespace fs = std::filesystem;

constexpr int64_t kSecureBase = 1700000000;

// Writes the file with a modification time of the base plus seconds.
void WriteTimed(const std::string& path, const std::string& content, int64_t seconds)
{
    fs::create_directories(fs::path(path).parent_path());
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << content;
    }
    struct timespec times[2] = {{kSecureBase + seconds, 0}, {kSecureBase + seconds, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// "name=content" for files, "name/" for directories, sorted.
std::vector<std::string> SecureTree(const std::string& root)
{
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string rel = fs::relative(it->path(), root).string();
        if (it->is_directory())
            out.push_back(rel + "/");
        else
            out.push_back(rel + "=" + ReadWholeFile(it->path()));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A loopback relay that records every byte passed in either direction.
class TrafficRecorder {
public:
    explicit TrafficRecorder(uint16_t target) : m_Target(target)
    {
        m_Listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        bind(m_Listen, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        getsockname(m_Listen, reinterpret_cast<sockaddr*>(&address), &length);
        Port = ntohs(address.sin_port);
        listen(m_Listen, 16);
        m_Thread = std::thread([this] { Serve(); });
    }
    ~TrafficRecorder()
    {
        m_Stop = true;
        shutdown(m_Listen, SHUT_RDWR);
        close(m_Listen);
        m_Thread.join();
    }
    std::string Captured()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        return m_Bytes;
    }
    uint16_t Port = 0;

private:
    void Serve()
    {
        std::vector<std::thread> pipes;
        while (!m_Stop) {
            pollfd ready{m_Listen, POLLIN, 0};
            if (poll(&ready, 1, 100) <= 0)
                continue;
            const int client = accept(m_Listen, nullptr, nullptr);
            if (client < 0)
                continue;
            const int server = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(m_Target);
            if (connect(server, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
                close(client);
                close(server);
                continue;
            }
            pipes.emplace_back([this, client, server] { Pipe(client, server); });
        }
        for (std::thread& pipe : pipes)
            pipe.join();
    }
    void Pipe(int a, int b)
    {
        char buffer[65536];
        for (;;) {
            pollfd fds[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
            if (poll(fds, 2, 100) < 0 || m_Stop)
                break;
            bool closed = false;
            for (int i = 0; i < 2; ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP)))
                    continue;
                const ssize_t n = read(fds[i].fd, buffer, sizeof(buffer));
                if (n <= 0 || write(fds[1 - i].fd, buffer, static_cast<size_t>(n)) != n) {
                    closed = true;
                    break;
                }
                std::lock_guard<std::mutex> guard(m_Lock);
                m_Bytes.append(buffer, static_cast<size_t>(n));
            }
            if (closed)
                break;
        }
        close(a);
        close(b);
    }

    uint16_t m_Target;
    int m_Listen = -1;
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
    std::mutex m_Lock;
    std::string m_Bytes;
};

class SecureTransfer : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Port = FreePort();
        ASSERT_NE(m_Port, 0);
        fs::create_directories(Remote);
        m_Places.WriteProductConfig();
        m_Places.EditUserConfig(false, [this](TRV_HbkConfigUser* user) {
            TRV_HbkUser* added = nullptr;
            ASSERT_EQ(user->GetUserList()->AddUser("admin", "adm1n-pw", 0x3FFF, &added), 1);
            ASSERT_EQ(user->GetUserList()->AddUser("viewer", "v1ew-pw", 1, &added), 1);
            ASSERT_EQ(user->SetAdvancedOption("Enable Server-To-Server File Transfers", 1), 1);
            // The tree this server serves to its clients.
            auto* disk = new TRV_Disk();
            disk->SetRootPath(Remote.c_str());
            ASSERT_EQ(user->GetDiskList()->AddDisk(disk), 1);
        });
    }

    ProgramResult Harbrook(std::vector<std::string> args, const char* user = "admin",
                           const char* password = "adm1n-pw", uint16_t port = 0)
    {
        args.insert(args.end(), {"-server", "127.0.0.1", "-port", std::to_string(port ? port : m_Port), "-user", user,
                                 "-no_progress"});
        ProgramRun run;
        run.Args = args;
        run.Env = m_Places.Env;
        run.Env["HARBROOK_SERVER_PASSWORD"] = password;
        return RunProgram(HBK_CLI_PROGRAM, run);
    }

    ServerPlaces m_Places;
    uint16_t m_Port = 0;

public:
    const std::string Remote = m_Places.Dir() / "remote";
    const std::string Local = m_Places.Dir() / "local";
};

TEST_F(SecureTransfer, CopyRefusalsAndTraffic)
{
    ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
    const std::string marker = "content-marker-7d3f9a";
    WriteTimed(Local + "/docs/a.txt", marker, 0);
    WriteTimed(Local + "/docs/sub/b.txt", "bee", 0);
    WriteTimed(Local + "/loose.txt", "loose", 0);

    // Usage errors end with 1 and name what is missing.
    const struct {
        std::vector<std::string> Args;
        const char* Text;
        bool Server = true;  // with the server's options
    } usage[] = {
        {{"-scopy", "-dir", Local + "/docs"}, "Destination Harbrook Server directory is missing."},
        {{"-scopy", "-dir", Local + "/docs", "-dest", Remote}, "Destination Harbrook Server host name is missing.",
         false},
        {{"-scopy", "-dest", Remote}, "No source directories or files specified."},
        {{"-ssync", "-dest", Remote}, "Source directory is missing."},
        {{"-ssync", "-source", Local, "-dest", Remote}, "Destination Harbrook Server host name is missing.", false},
        {{"-ssync", "-source", Local, "-dest", Remote, "-sync_mode", "sta"}, "Invalid file synchronization mode - sta"},
    };
    for (const auto& c : usage) {
        ProgramRun alone;
        alone.Args = c.Args;
        alone.Env = m_Places.Env;
        const ProgramResult result = c.Server ? Harbrook(c.Args) : RunProgram(HBK_CLI_PROGRAM, alone);
        EXPECT_EQ(result.ExitCode, 1) << result.Output;
        EXPECT_NE(result.Output.find(c.Text), std::string::npos) << result.Output;
    }

    // A copy through a recording relay: the file's content and the password
    // never travel in clear.
    {
        TrafficRecorder relay(m_Port);
        const ProgramResult result = Harbrook(
            {"-scopy", "-dir", Local + "/docs", "-file", Local + "/loose.txt", "-dest", Remote + "/copy", "-test"},
            "admin", "adm1n-pw", relay.Port);
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_NE(result.Output.find("OK: Source and destination directories are identical."), std::string::npos)
            << result.Output;
        const std::string captured = relay.Captured();
        EXPECT_GT(captured.size(), 1000u);
        EXPECT_EQ(captured.find(marker), std::string::npos);
        EXPECT_EQ(captured.find("adm1n-pw"), std::string::npos);
    }
    // The password piped after "-password -".
    {
        ProgramRun run;
        run.Args = {"-scopy", "-dir", Local + "/docs", "-dest", Remote + "/copy", "-test", "-server", "127.0.0.1",
                    "-port", std::to_string(m_Port), "-user", "admin", "-password", "-", "-no_progress"};
        run.Env = m_Places.Env;
        run.Input = "adm1n-pw\n";
        const ProgramResult result = RunProgram(HBK_CLI_PROGRAM, run);
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_NE(result.Output.find("OK: Source and destination directories are identical."), std::string::npos)
            << result.Output;
    }
    EXPECT_EQ(ReadWholeFile(Remote + "/copy/docs/a.txt"), marker);
    EXPECT_EQ(ReadWholeFile(Remote + "/copy/loose.txt"), "loose");
    struct stat copied {};
    stat((Remote + "/copy/docs/a.txt").c_str(), &copied);
    EXPECT_EQ(copied.st_mtim.tv_sec, kSecureBase);
    // -test finds a destination that holds more than the source: exit 1.
    WriteTimed(Remote + "/copy/docs/extra.txt", "extra", 0);
    {
        const ProgramResult result = Harbrook({"-scopy", "-dir", Local + "/docs", "-dest", Remote + "/copy", "-test"});
        EXPECT_EQ(result.ExitCode, 1) << result.Output;
        EXPECT_NE(result.Output.find("ERROR: Source and destination directories are not identical."),
                  std::string::npos)
            << result.Output;
    }
    fs::remove(Remote + "/copy/docs/extra.txt");

    // Refusals change nothing on the server.
    const auto before = SecureTree(Remote);
    const struct {
        const char* Name;
        std::vector<std::string> Args;
        const char* User;
        const char* Password;
        const char* Text;
    } refusals[] = {
        {"wrong password", {"-scopy", "-dir", Local + "/docs", "-dest", Remote + "/other"}, "admin", "wrong",
         "Cannot login to Harbrook Server - 127.0.0.1:"},
        {"no transfer permission", {"-ssync", "-source", Local, "-dest", Remote + "/other"}, "viewer", "v1ew-pw",
         "Destination Harbrook Server file transfers are disabled."},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.Name);
        const ProgramResult result = Harbrook(c.Args, c.User, c.Password);
        EXPECT_EQ(result.ExitCode, 1) << result.Output;
        EXPECT_NE(result.Output.find(c.Text), std::string::npos) << result.Output;
    }
    // A destination outside what the server serves: every operation there
    // is refused and the run ends with errors.
    const std::string outside = m_Places.Dir() / "outside";
    fs::create_directories(outside);
    ProgramResult result = Harbrook({"-ssync", "-source", Local, "-dest", outside});
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_NE(result.Output.find("Operation Completed With Errors"), std::string::npos) << result.Output;
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_EQ(SecureTree(Remote), before);
    EXPECT_EQ(server.Output.find("adm1n-pw"), std::string::npos);
}

struct SecureModeCase {
    const char* Mode;
    std::vector<std::string> Local;
    std::vector<std::string> Remote;
};

TEST_F(SecureTransfer, SyncModes)
{
    ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
    // a only here, b only there, c newer here, d newer there, e equal times
    // with different content; directories sa only here, db only there.
    const std::vector<SecureModeCase> cases = {
        {"SD", {"a=A", "c=C1", "d=D0", "e=E0", "sa/", "sa/f=F"}, {"a=A", "c=C1", "d=D0", "e=E1", "sa/", "sa/f=F"}},
        {"SUD", {"a=A", "c=C1", "d=D0", "e=E0", "sa/", "sa/f=F"}, {"a=A", "c=C1", "d=D1", "e=E1", "sa/", "sa/f=F"}},
        {"SAD",
         {"a=A", "c=C1", "d=D0", "e=E0", "sa/", "sa/f=F"},
         {"a=A", "b=B", "c=C1", "d=D1", "db/", "db/g=G", "e=E1", "sa/", "sa/f=F"}},
        {"STW",
         {"a=A", "b=B", "c=C1", "d=D1", "db/", "db/g=G", "e=E0", "sa/", "sa/f=F"},
         {"a=A", "b=B", "c=C1", "d=D1", "db/", "db/g=G", "e=E1", "sa/", "sa/f=F"}},
        {"STA",
         {"a=A", "b=B", "c=C1", "d=D1", "db/", "db/g=G", "e=E0", "sa/", "sa/f=F"},
         {"a=A", "b=B", "c=C1", "d=D1", "db/", "db/g=G", "e=E1", "sa/", "sa/f=F"}},
    };
    for (const SecureModeCase& c : cases) {
        SCOPED_TRACE(c.Mode);
        const std::string local = Local + "/" + c.Mode;
        const std::string remote = Remote + "/" + c.Mode;
        WriteTimed(local + "/a", "A", 0);
        WriteTimed(local + "/c", "C1", 10);
        WriteTimed(remote + "/c", "C0", 0);
        WriteTimed(local + "/d", "D0", 0);
        WriteTimed(remote + "/d", "D1", 10);
        WriteTimed(local + "/e", "E0", 5);
        WriteTimed(remote + "/e", "E1", 5);
        WriteTimed(remote + "/b", "B", 0);
        WriteTimed(local + "/sa/f", "F", 0);
        WriteTimed(remote + "/db/g", "G", 0);
        const ProgramResult result = Harbrook({"-ssync", "-source", local, "-dest", remote, "-sync_mode", c.Mode});
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_NE(result.Output.find("Operation Successfully Completed"), std::string::npos) << result.Output;
        EXPECT_EQ(SecureTree(local), c.Local);
        EXPECT_EQ(SecureTree(remote), c.Remote);
    }

    // Two-way, second run: an item removed on one side since the last
    // completed run saw it on both goes on the other side too; a new one
    // arrives.
    const std::string local = Local + "/STW";
    const std::string remote = Remote + "/STW";
    fs::remove(remote + "/a");
    fs::remove_all(local + "/db");
    WriteTimed(remote + "/new", "N", 20);
    // The preview lists what would happen and changes nothing.
    const auto localBefore = SecureTree(local);
    const auto remoteBefore = SecureTree(remote);
    ProgramResult result = Harbrook({"-ssync", "-source", local, "-dest", remote, "-sync_mode", "STW", "-preview"});
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_NE(result.Output.find("Preview (nothing was changed):"), std::string::npos) << result.Output;
    EXPECT_NE(result.Output.find("Delete Source File: " + local + "/a"), std::string::npos) << result.Output;
    EXPECT_NE(result.Output.find("Delete Dest Dir: " + remote + "/db"), std::string::npos) << result.Output;
    EXPECT_NE(result.Output.find("Download New File: " + remote + "/new"), std::string::npos) << result.Output;
    EXPECT_EQ(SecureTree(local), localBefore);
    EXPECT_EQ(SecureTree(remote), remoteBefore);
    result = Harbrook({"-ssync", "-source", local, "-dest", remote, "-sync_mode", "STW"});
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    const std::vector<std::string> both = {"b=B", "c=C1", "d=D1", "e=E0", "new=N", "sa/", "sa/f=F"};
    EXPECT_EQ(SecureTree(local), both);
    auto remoteNow = SecureTree(remote);
    EXPECT_EQ(remoteNow, (std::vector<std::string>{"b=B", "c=C1", "d=D1", "e=E1", "new=N", "sa/", "sa/f=F"}));

    // Two-way, third run: an item deleted on one side is copied back when
    // the other side changed it since the last completed run (a file edited,
    // a file in a directory edited), never deleted; an unchanged one goes.
    WriteTimed(local + "/c", "C2", 40);
    fs::remove(remote + "/c");
    WriteTimed(remote + "/d", "D2", 40);
    fs::remove(local + "/d");
    WriteTimed(local + "/sa/f", "F2", 40);
    fs::remove_all(remote + "/sa");
    fs::remove(remote + "/b");
    fs::remove(local + "/new");
    result = Harbrook({"-ssync", "-source", local, "-dest", remote, "-sync_mode", "STW"});
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_EQ(SecureTree(local), (std::vector<std::string>{"c=C2", "d=D2", "e=E0", "sa/", "sa/f=F2"}));
    EXPECT_EQ(SecureTree(remote), (std::vector<std::string>{"c=C2", "d=D2", "e=E1", "sa/", "sa/f=F2"}));

    // A remote name that is no plain name fails its directory and changes
    // nothing there.
    WriteTimed(remote + "/odd\\name", "X", 0);
    WriteTimed(local + "/late", "L", 30);
    result = Harbrook({"-ssync", "-source", local, "-dest", remote, "-sync_mode", "STA"});
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_NE(result.Output.find("Cannot Parse Destination Directory"), std::string::npos) << result.Output;
    EXPECT_FALSE(fs::exists(remote + "/late"));
    EXPECT_FALSE(fs::exists(local + "/odd\\name"));
}

// A pseudo file system mounted below an input (a tmpfs) is not walked by
// the secure copy, nor by the secure sync, whether its
// destination is new (the tree sent whole) or there already (compared
// directory by directory).
TEST_F(SecureTransfer, PseudoFileSystemsBelowAnInputAreNotSent)
{
    WriteTimed(Local + "/tree/f.txt", "F", 0);
    ScratchMount memory(Local + "/tree/memory");
    if (!memory.Mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here: " << strerror(memory.Error());
    WriteTimed(Local + "/tree/memory/m.txt", "M", 0);
    ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
    ProgramResult result = Harbrook({"-scopy", "-dir", Local + "/tree", "-dest", Remote + "/copy"});
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_EQ(SecureTree(Remote + "/copy"), (std::vector<std::string>{"tree/", "tree/f.txt=F"}));
    for (const char* run : {"new destination", "destination there"}) {
        SCOPED_TRACE(run);
        result = Harbrook({"-ssync", "-source", Local + "/tree", "-dest", Remote + "/sync"});
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_NE(result.Output.find("Successfully Completed"), std::string::npos) << result.Output;
        EXPECT_EQ(SecureTree(Remote + "/sync"), (std::vector<std::string>{"f.txt=F"}));
    }
}

// A directory the secure sync removes keeps what is mounted below it (a
// tmpfs, a bind mount of a directory elsewhere on the same device), on the
// server's side (SD) and on the client's (a two-way run that deletes in
// the source): the server's refusal names the directory that holds them,
// the client's own deletion says which mount points it left.
TEST_F(SecureTransfer, DeletionsLeaveWhatIsMountedBelow)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounts need root";
    // The server started in it sees the mounts as the utility does.
    PrivateMounts own;
    if (!own.Active())
        GTEST_SKIP() << "no mount namespace of its own here: " << strerror(own.Error());
    ServerProcess server({"-console", "-control_port", std::to_string(m_Port)}, m_Places.Env);
    ASSERT_TRUE(server.WaitFor("Initialization Completed")) << server.Output;
    struct Case {
        const char* Mode;
        int OnServer;  // the mounts lie in the destination (else in the source)
    };
    for (const Case& c : {Case{"SD", 1}, Case{"STW", 0}}) {
        SCOPED_TRACE(c.Mode);
        const std::string local = Local + "/" + c.Mode;
        const std::string remote = Remote + "/" + c.Mode;
        const std::string other = m_Places.Dir() / (std::string("other-") + c.Mode);
        WriteTimed(local + "/keep", "K", 0);
        WriteTimed(remote + "/keep", "K", 0);
        const std::string side = c.OnServer ? remote : local;
        WriteTimed(side + "/gone/f", "F", 0);
        WriteTimed(other + "/b", "B", 0);
        // And a file bind-mounted over one of the directory's own.
        const std::string precious = m_Places.Dir() / (std::string("precious-") + c.Mode);
        WriteTimed(precious, "P", 0);
        WriteTimed(side + "/gone/bf", "O", 0);
        ScratchMount memory(side + "/gone/mnt");
        fs::create_directories(side + "/gone/bnd");
        BindMount bound(other, side + "/gone/bnd");
        BindMount boundFile(precious, side + "/gone/bf");
        if (!memory.Mounted() || !bound.Mounted() || !boundFile.Mounted())
            GTEST_SKIP() << "cannot mount here: " << strerror(memory.Mounted() ? bound.Error() : memory.Error());
        WriteTimed(side + "/gone/mnt/m", "M", 0);
        if (!c.OnServer) {
            // Seen on both sides by a first run, then gone from the server:
            // the next run removes it here.
            const ProgramResult first = Harbrook({"-ssync", "-source", local, "-dest", remote, "-sync_mode", "STW"});
            ASSERT_EQ(first.ExitCode, 0) << first.Output;
            fs::remove_all(remote + "/gone");
        }
        const ProgramResult result = Harbrook({"-ssync", "-source", local, "-dest", remote, "-sync_mode", c.Mode});
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        if (c.OnServer) {
            EXPECT_NE(result.Output.find("Cannot Delete Dest Directory (Device or resource busy) " + remote + "/gone"),
                      std::string::npos)
                << result.Output;
        } else {
            EXPECT_NE(result.Output.find("Mount Points Left  - 3: " + local + "/gone/bf, " + local + "/gone/bnd, " +
                                         local + "/gone/mnt\n"),
                      std::string::npos)
                << result.Output;
        }
        EXPECT_EQ(ReadWholeFile(precious), "P");
        EXPECT_EQ(ReadWholeFile(side + "/gone/bf"), "P");
        EXPECT_FALSE(fs::exists(side + "/gone/f")) << result.Output;
        EXPECT_EQ(SecureTree(side + "/gone/mnt"), (std::vector<std::string>{"m=M"}));
        EXPECT_EQ(SecureTree(side + "/gone/bnd"), (std::vector<std::string>{"b=B"}));
        EXPECT_EQ(SecureTree(other), (std::vector<std::string>{"b=B"}));
    }
}

}  // namespace
