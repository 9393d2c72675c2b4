// The program as a user runs it when things do not go to plan: reports that
// cannot be written, inputs that are wrong or unreadable, directories it
// may not read, runs without results and runs stopped with Ctrl-C. Each
// case starts the real harbrook program with a private configuration,
// state and home directory, on trees a few levels below "/".
#include <gtest/gtest.h>

#include <fcntl.h>
#include <netdb.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "support/CommandOutput.h"
#include "support/CsvRows.h"
#include "support/TempDir.h"
#include "support/LoopbackPort.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSetpriv = "/usr/bin/setpriv";

class HarbrookFailuresTest : public ProgramTest {
protected:
    HarbrookFailuresTest()
    {
        // Everyone may read the tree and write the private places, so that a
        // run as an unprivileged user finds them as a user's own would be.
        chmod(m_Dir.Path().c_str(), 0755);
        for (const char* dir : {"conf", "config", "home", "state", "out"}) {
            fs::create_directories(m_Dir / dir);
            chmod((m_Dir / dir).c_str(), 0777);
        }
    }

    // The program as the user "nobody" (when the tests run as root).
    ProgramResult RunUnprivileged(const std::vector<std::string>& args)
    {
        if (geteuid() != 0)
            return Run(args);
        if (!UnprivilegedReachesProgram())
            return {.ExitCode = -1, .Output = "setpriv: the build tree is out of the other user's reach"};
        ProgramRun run;
        run.Args = {"--reuid=65534", "--regid=65534", "--clear-groups", HBK_CLI_PROGRAM};
        run.Args.insert(run.Args.end(), args.begin(), args.end());
        run.Env = m_Env;
        return RunProgram(kSetpriv, run);
    }

    // Whether "nobody" may run the program and read the directory beside it
    // that holds its data (plug-ins): not so for a checkout under a private
    // home directory.
    static bool UnprivilegedReachesProgram()
    {
        static const bool reaches = [] {
            const std::string dir = fs::path(HBK_CLI_PROGRAM).parent_path();
            ProgramRun probe;
            probe.Args = {"--reuid=65534", "--regid=65534", "--clear-groups", "/usr/bin/test", "-x", HBK_CLI_PROGRAM,
                          "-a", "-r", dir, "-a", "-x", dir};
            return RunProgram(kSetpriv, probe).ExitCode == 0;
        }();
        return reaches;
    }

    // Whether the run could not start as the other user: setpriv itself
    // failed, or the build tree lies where that user cannot reach the
    // program, its libraries or its data.
    static bool CouldNotRunUnprivileged(const ProgramResult& result)
    {
        return Has(result.Output, "setpriv:") || Has(result.Output, "error while loading shared libraries");
    }

    // Files of the given sizes under root, each path relative to it.
    std::string MakeTree(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files)
    {
        const std::string root = m_Dir / name;
        fs::create_directories(root);
        for (const auto& [path, content] : files) {
            fs::create_directories((fs::path(root) / path).parent_path());
            std::ofstream(fs::path(root) / path, std::ios::binary) << content;
        }
        return root;
    }

    // A tree of count one-byte files, ten per directory.
    std::string MakeWideTree(const std::string& name, int count)
    {
        std::vector<std::pair<std::string, std::string>> files;
        for (int i = 0; i < count; ++i)
            files.push_back({"d" + std::to_string(i / 10) + "/f" + std::to_string(i) + ".txt",
                             std::string(1, static_cast<char>('a' + i % 26))});
        return MakeTree(name, files);
    }

    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

// A report file or database row that cannot be written is named in one
// line and the program exits with 1; the other reports are still written.
TEST_F(HarbrookFailuresTest, AReportThatCannotBeWrittenFailsTheRun)
{
    const std::string tree = MakeTree("tree", {{"a/one.txt", "1"}, {"b/two.txt", "22"}});
    const std::string missing = m_Dir / "no such dir/r.csv";
    const std::string html = m_Dir / "out/r.html";
    ProgramResult result = Run({"-analyze", "-dir", tree, "-save_csv_report", missing, "-save_html_report", html,
                                "-quiet"});
    EXPECT_EQ(result.ExitCode, 1) << result.Output;
    EXPECT_TRUE(Has(result.Output, "\nCannot save the report to " + missing + ": the directory " +
                                       (m_Dir / "no such dir") + " does not exist\n"))
        << result.Output;
    EXPECT_FALSE(Has(result.Output, "ERR ")) << result.Output;
    // Said before the scan: nothing is analysed for a report that cannot be
    // written, and no other report is left behind.
    EXPECT_FALSE(Has(result.Output, "Total Files")) << result.Output;
    EXPECT_FALSE(fs::exists(html)) << result.Output;

    // The report database in a place where no file can be made.
    std::ofstream(m_Dir / "a file") << "x";
    m_Env["HARBROOK_STATE_DIR"] = m_Dir / "a file/state";
    ProgramResult database = Run({"-duplicates", "-dir", tree, "-save_to_database", "-quiet", "-no_results"});
    EXPECT_EQ(database.ExitCode, 1) << database.Output;
    EXPECT_TRUE(Has(database.Output, "\nCannot save the report to " + (m_Dir / "a file/state/harbrook_reports.db") +
                                         ": "))
        << database.Output;
}

// The report database in a state directory another user may write (a
// shared state or report folder): a link that user put at the database's
// name (dangling, or to a file of root's) or at its reports' folder, or an
// entry of that user's there, is refused in one line, exit code 1, and
// nothing is made or changed where it leads.
TEST_F(HarbrookFailuresTest, TheReportDatabaseFollowsNoLinkAnotherUserPut)
{
    const std::string tree = MakeTree("tree", {{"a/one.txt", "1"}});
    const std::string state = m_Dir / "state";
    const std::string out = m_Dir / "out";
    const std::string database = state + "/harbrook_reports.db";
    const std::string reports = database + "-reports";
    const bool root = geteuid() == 0;
    // Made as another user would: owned by "nobody" where the test is root.
    auto theirs = [&](const std::string& path) {
        if (root)
            EXPECT_EQ(lchown(path.c_str(), 65534, 65534), 0) << path;
    };
    struct Row {
        const char* Name;
        bool NeedsRoot;
        std::function<void()> Place;
        std::string Said;
        std::function<void()> Check;
    };
    const std::vector<Row> rows = {
        {"a dangling link at the name", false,
         [&] {
             ASSERT_EQ(symlink((out + "/made.db").c_str(), database.c_str()), 0);
             theirs(database);
         },
         "The database file is a symbolic link, not followed - " + database,
         [&] { EXPECT_FALSE(fs::exists(out + "/made.db")); }},
        {"a link at the name to root's empty file", false,
         [&] {
             std::ofstream(out + "/root.db").flush();
             ASSERT_EQ(symlink((out + "/root.db").c_str(), database.c_str()), 0);
             theirs(database);
         },
         "The database file is a symbolic link, not followed - " + database,
         [&] { EXPECT_EQ(fs::file_size(out + "/root.db"), 0u); }},
        {"another user's file at the name", true,
         [&] {
             std::ofstream(database).flush();
             theirs(database);
         },
         "The database file belongs to another user - " + database,
         [&] { EXPECT_EQ(fs::file_size(database), 0u); }},
        {"a link at the reports' folder to a private directory", false,
         [&] {
             fs::create_directory(out + "/private");
             chmod((out + "/private").c_str(), 0700);
             std::ofstream(out + "/private/rp_1.db") << "kept";
             ASSERT_EQ(symlink((out + "/private").c_str(), reports.c_str()), 0);
             theirs(reports);
         },
         "Cannot use the report database directory - " + reports + " is a symbolic link, not followed",
         [&] {
             EXPECT_FALSE(fs::exists(out + "/private/work"));
             std::ifstream in(out + "/private/rp_1.db");
             EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
         }},
        {"another user's reports' folder", true,
         [&] {
             fs::create_directory(reports);
             theirs(reports);
         },
         "Cannot use the report database directory - " + reports + " belongs to another user",
         [&] { EXPECT_TRUE(fs::is_empty(reports)); }},
        {"another user's work folder", true,
         [&] {
             fs::create_directories(reports + "/work");
             theirs(reports + "/work");
         },
         "Cannot use the report database directory - " + reports + "/work belongs to another user",
         [&] { EXPECT_TRUE(fs::is_empty(reports + "/work")); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        if (row.NeedsRoot && !root)
            continue;
        for (const std::string& dir : {state, out}) {
            fs::remove_all(dir);
            fs::create_directories(dir);
            chmod(dir.c_str(), 0777);
        }
        row.Place();
        ProgramResult result = Run({"-analyze", "-dir", tree, "-save_to_database", "-quiet"});
        EXPECT_EQ(result.ExitCode, 1) << result.Output;
        EXPECT_TRUE(Has(result.Output, "\nCannot save the report to " + database + ": " + row.Said + "\n"))
            << result.Output;
        row.Check();
        // Nothing of the database was made where a link leads.
        for (const auto& entry : fs::recursive_directory_iterator(out))
            EXPECT_EQ(entry.path().string().find("harbrook_reports"), std::string::npos) << entry.path();
    }
    // Once the state directory holds only the program's own, it saves.
    fs::remove_all(state);
    fs::create_directories(state);
    ProgramResult saved = Run({"-analyze", "-dir", tree, "-save_to_database", "-quiet"});
    EXPECT_EQ(saved.ExitCode, 0) << saved.Output;
    EXPECT_TRUE(fs::is_regular_file(reports + "/rp_1.db")) << saved.Output;
}

// A copy of which every file failed (here: a directory stands at each
// target's name) copied nothing: it says so and exits with 1, rather than
// 0 as a run that did part of its work; one file copied beside a failed
// one is a run completed with errors (exit code 0).
TEST_F(HarbrookFailuresTest, ACopyOfWhichEveryFileFailedFailsTheRun)
{
    const std::string tree = MakeTree("tree", {{"a.txt", "1"}, {"b.txt", "22"}});
    const std::string dest = m_Dir / "dest";
    fs::create_directories(dest + "/tree/a.txt");
    fs::create_directories(dest + "/tree/b.txt");
    ProgramResult none = Run({"-copy", "-dir", tree, "-dest", dest, "-no_progress"});
    EXPECT_EQ(none.ExitCode, 1) << none.Output;
    EXPECT_TRUE(Has(none.Output, "No File Could Be Copied")) << none.Output;
    EXPECT_TRUE(Has(none.Output, "Status             - Operation Completed With Errors")) << none.Output;
    EXPECT_TRUE(Has(none.Output, "Cannot Rename Dest File")) << none.Output;

    fs::remove(dest + "/tree/b.txt");
    ProgramResult some = Run({"-copy", "-dir", tree, "-dest", dest, "-no_progress"});
    EXPECT_EQ(some.ExitCode, 0) << some.Output;
    EXPECT_TRUE(Has(some.Output, "Status             - Operation Completed With Errors")) << some.Output;
    EXPECT_FALSE(Has(some.Output, "No File Could Be Copied")) << some.Output;
    EXPECT_TRUE(fs::is_regular_file(dest + "/tree/b.txt")) << some.Output;
}

// A run whose output cannot be written on a full disk (a small tmpfs of its
// own mount namespace, filled all but a few pages) fails: exit code 1, the
// reason in the system's words, no claim of what it did not do (a saved
// space, a completed run), and what an earlier run wrote is kept whole.
TEST_F(HarbrookFailuresTest, AFullDiskFailsTheRunAndSaysWhy)
{
    if (geteuid() != 0 || system("unshare -m true 2>/dev/null") != 0)
        GTEST_SKIP() << "no mount namespace can be made here";
    std::string noise(600000, '\0');
    uint32_t seed = 1;
    for (char& c : noise) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 24);
    }
    std::vector<std::pair<std::string, std::string>> files = {{"text.txt", std::string(2000000, 'a')},
                                                               {"noise.bin", noise}};
    for (int i = 0; i < 400; ++i)
        files.push_back({"d" + std::to_string(i % 10) + "/f" + std::to_string(i) + ".txt", "file " + std::to_string(i)});
    const std::string tree = MakeTree("tree", files);
    const std::string full = m_Dir / "full";
    const std::string program = HBK_CLI_PROGRAM;
    struct Case {
        const char* What;
        std::string Before;  // a run while there is room (may be empty)
        std::string Args;
        std::string Kept;    // a file the run must leave as it was (may be empty)
    };
    const Case cases[] = {
        {"compression", "", "-compress -dir '" + tree + "' -dest '" + full + "/all.zip'", ""},
        {"baseline update", "'" + program + "' -fim_update base -dir '" + tree + "' -no_progress",
         "-fim_update base -dir '" + tree + "' -no_progress", full + "/config/Harbrook/data/fim/0000.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        fs::create_directories(full);
        const std::string kept = m_Dir / "kept.bin";
        std::string script = "mount -t tmpfs -o size=1m tmpfs '" + full + "' || exit 9\n"
                             "export XDG_CONFIG_HOME='" + full + "/config'\n";
        if (!c.Before.empty())
            script += c.Before + " >/dev/null 2>&1 || exit 8\n";
        if (!c.Kept.empty())
            script += "cp '" + c.Kept + "' '" + kept + "' || exit 7\n";
        script += "echo changed >> '" + tree + "/d0/f0.txt'\n"
                  "avail=$(df --output=avail -k '" + full + "' | tail -1)\n"
                  "dd if=/dev/zero of='" + full + "/fill' bs=1k count=$((avail - 24)) 2>/dev/null\n"
                  "'" + program + "' " + c.Args + " 2>&1\n"
                  "rc=$?\n";
        if (!c.Kept.empty())
            script += "cmp -s '" + c.Kept + "' '" + kept + "' && echo 'KEPT WHOLE'\n";
        script += "exit $rc\n";
        ProgramRun run;
        run.Args = {"-m", "sh", "-c", script};
        run.Env = m_Env;
        const ProgramResult result = RunProgram("/usr/bin/unshare", run);
        ASSERT_NE(result.ExitCode, 9) << result.Output;
        ASSERT_NE(result.ExitCode, 8) << result.Output;
        EXPECT_EQ(result.ExitCode, 1) << result.Output;
        EXPECT_TRUE(Has(result.Output, "No space left on device")) << result.Output;
        for (const char* claim : {"Saved Disk Space", "Successfully Completed", "Unknown error", "Invalid setting"})
            EXPECT_FALSE(Has(result.Output, claim)) << claim << "\n" << result.Output;
        if (!c.Kept.empty()) {
            EXPECT_TRUE(Has(result.Output, "KEPT WHOLE")) << result.Output;
        }
    }
}

// A report path that ends in "/" names a directory: one that does not exist
// is refused in one line (exit code 1), and no file of its name appears.
TEST_F(HarbrookFailuresTest, AReportDirectoryThatDoesNotExistIsRefused)
{
    const std::string tree = MakeTree("tree", {{"a/one.txt", "1"}});
    struct Case {
        const char* Option;
    } cases[] = {{"-save_html_report"}, {"-save_text_report"}, {"-save_report"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Option);
        const std::string dir = m_Dir / (std::string("out/missing") + c.Option);
        ProgramResult result = Run({"-analyze", "-dir", tree, c.Option, dir + "/", "-quiet", "-no_progress"});
        EXPECT_EQ(result.ExitCode, 1) << result.Output;
        EXPECT_TRUE(Has(result.Output,
                        "\nCannot save the report to " + dir + "/: the directory " + dir + " does not exist\n"))
            << result.Output;
        EXPECT_FALSE(Has(result.Output, "Report Saved To:")) << result.Output;
        EXPECT_FALSE(fs::exists(dir)) << result.Output;
    }
    // An existing one gets a generated name inside it.
    fs::create_directories(m_Dir / "out/there");
    ProgramResult there = Run({"-analyze", "-dir", tree, "-save_text_report", m_Dir / "out/there/", "-quiet"});
    EXPECT_EQ(there.ExitCode, 0) << there.Output;
    EXPECT_TRUE(Has(there.Output, "Report Saved To:\n\n" + (m_Dir / "out/there/Harbrook Disk Space Analysis Report ")))
        << there.Output;
}

// Errors say their cause and what to do: each command line fails with exit
// code 1 and the lines that name the way out, before anything is read.
// A server that closes each connection before its greeting (a busy one
// does) is tried again; the utility says once, at the end, what happened,
// not a failed handshake at every try.
TEST_F(HarbrookFailuresTest, AServerThatClosesBeforeItsGreetingIsToldOnce)
{
    uint16_t listening = 0;
    const int listener = ListenOnLoopback(16, &listening);
    ASSERT_GE(listener, 0);
    std::atomic<int> accepted{0};
    std::thread closer([&] {
        for (;;) {
            const int fd = accept(listener, nullptr, nullptr);
            if (fd < 0)
                return;
            accepted.fetch_add(1);
            close(fd);
        }
    });
    // A retry time long beside one try (which a loaded machine may slow to
    // a second): a retry fits in it.
    m_Env["HARBROOK_CONNECT_RETRY_SECONDS"] = "3";
    const ProgramResult result = Run({"-server_show_users", "-host", "127.0.0.1", "-port",
                                      std::to_string(listening), "-password", "pw", "-quiet"});
    shutdown(listener, SHUT_RDWR);
    close(listener);
    closer.join();
    EXPECT_EQ(result.ExitCode, 1) << result.Output;
    EXPECT_GE(accepted.load(), 2) << result.Output;
    EXPECT_FALSE(Has(result.Output, "TLS handshake")) << result.Output;
    EXPECT_TRUE(Has(result.Output, "The server closed the connection before its greeting (a busy server does): "
                                   "try again later.\n"))
        << result.Output;
}

TEST_F(HarbrookFailuresTest, ErrorsSayTheirCauseAndWhatToDo)
{
    const std::string tree = MakeTree("tree", {{"a/one.txt", "1"}});
    fs::create_directories(m_Dir / "out/mirror");
    // A port whose listener never takes a connection, its queue full: a
    // connection to it gets no answer, as from a host that drops packets.
    int listener = -1;
    const uint16_t silentPort = BindFreeLoopbackPort(false, &listener);
    ASSERT_NE(silentPort, 0);
    ASSERT_EQ(listen(listener, 0), 0);
    std::vector<int> queued;
    for (int i = 0; i < 3; ++i) {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(silentPort);
        connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        queued.push_back(fd);
    }
    struct Case {
        const char* Label;
        std::vector<std::string> Args;
        std::vector<std::string> Said;
    };
    const std::string silent = std::to_string(silentPort);
    const std::vector<Case> cases = {
        {"sync mode", {"-sync", "-source", tree, "-dest", m_Dir / "out/mirror", "-sync_mode", "XX"},
         {"Invalid file synchronization mode - XX\n\nThe modes of -sync_mode are SD (sync destination), SUD (update "
          "destination), SAD (accumulate destination), STW (two-way) and STA (two-way accumulate).\n"}},
        {"integrity command", {"-fim_verify", "No Such Command"},
         {"There is no file integrity command named - No Such Command\n",
          "Create it and take its baseline with: harbrook -fim_update \"No Such Command\" -dir <Directory>\n"}},
        {"server port", {"-server_show_users", "-host", "127.0.0.1", "-port", "1", "-password", "pw"},
         {"The connection was refused: no Harbrook server listens on port 1 there.\n",
          "-port names the server's control port"}},
        {"server port that never answers", {"-server_show_users", "-host", "127.0.0.1", "-port", silent, "-password", "pw"},
         {"The connection timed out: no answer came from port " + silent + ".\n",
          "-port names the server's control port"}},
        {"report directory", {"-analyze", "-dir", tree, "-save_html_report", "/nonexist/dir/r.html"},
         {"Cannot save the report to /nonexist/dir/r.html: the directory /nonexist/dir does not exist\n"}},
        {"pseudo file system", {"-compress", "-dir", tree, "-dest", "/proc/"},
         {"The destination /proc is on a pseudo file system of the kernel (such as /proc or /sys), which stores no "
          "files.\nChoose a directory on a disk.\n"}},
        {"file scanner", {"-hash", "-dir", tree, "-file_scanner", "nonsense"},
         {"Invalid file scanning mode - nonsense\n\nThe modes of -file_scanner are sequential and parallel.\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        std::vector<std::string> args = c.Args;
        args.push_back("-quiet");
        ProgramResult result = Run(args);
        EXPECT_EQ(result.ExitCode, 1) << result.Output;
        for (const std::string& line : c.Said)
            EXPECT_TRUE(Has(result.Output, line)) << line << "\n" << result.Output;
        EXPECT_FALSE(Has(result.Output, "Total Files")) << result.Output;
    }
    for (const int fd : queued)
        close(fd);
    close(listener);
    // Both scanning modes are taken.
    for (const char* mode : {"sequential", "parallel"}) {
        ProgramResult result = Run({"-hash", "-dir", tree, "-file_scanner", mode, "-quiet"});
        EXPECT_EQ(result.ExitCode, 0) << mode << "\n" << result.Output;
    }
    // An option named for what Linux lacks says in the help what it does
    // there: the copy keeps the POSIX ACL with it.
    EXPECT_TRUE(Has(Run({"-help", "copy"}).Output, "-copy_sacl\n\n\tInstructs to copy files' security control "
                                                     "lists (SACL).\n\tOn Linux it keeps the POSIX ACL, as "
                                                     "-copy_dacl does: Linux files\n\thave no SACL of their own.\n"));
}

// A PDF page shows its dates in one form: the page header, the start and
// stop times, the summary's date and the files' dates all read YYYY-MM-DD.
TEST_F(HarbrookFailuresTest, PdfPagesShowOneDateForm)
{
    const std::string tree = MakeTree("tree", {{"a/one.txt", "1"}, {"b/one.txt", "1"}});
    std::ofstream(m_Dir / "rules.xml") << "<rules><extension>txt</extension></rules>";
    struct Case {
        std::vector<std::string> Args;
    };
    const std::vector<Case> cases = {
        {{"-analyze", "-dir", tree, "-levels", "3"}},
        {{"-search", "-rules", m_Dir / "rules.xml", "-dir", tree}},
        {{"-duplicates", "-dir", tree}},
        {{"-classify", "-dir", tree}},
    };
    const std::regex iso(R"(\b\d{4}-\d{2}-\d{2}\b)");
    const std::regex other(R"(\b\d{4}/\d{2}/\d{2}\b|\b\d{2}[-/](Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)[-/]\d{4}\b)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args[0]);
        const std::string pdf = m_Dir / ("out/" + c.Args[0].substr(1) + ".pdf");
        std::vector<std::string> args = c.Args;
        args.insert(args.end(), {"-save_pdf_report", pdf, "-quiet"});
        ProgramResult result = Run(args);
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        const std::string text = CommandOutput("pdftotext '" + pdf + "' - 2>/dev/null");
        EXPECT_TRUE(std::regex_search(text, iso)) << text;
        std::smatch found;
        EXPECT_FALSE(std::regex_search(text, found, other)) << found.str(0) << "\n" << text;
    }
}

// The cryptography library is loaded by the first digest, not at the start:
// with a broken copy of it first on the loader's path, a first search (which
// makes the key file and seals the new configuration) runs as ever, and a
// hash run says once that the library cannot be loaded, fails its files and
// ends as a run with errors does.
TEST_F(HarbrookFailuresTest, WithoutTheCryptographyLibraryOnlyDigestsFail)
{
    const std::string tree = MakeTree("tree", {{"a.txt", "same"}, {"b.txt", "same"}});
    fs::create_directories(m_Dir / "broken");
    std::ofstream(m_Dir / "broken/libcrypto.so.3") << "not a library\n";
    m_Env["LD_LIBRARY_PATH"] = m_Dir / "broken";
    std::ofstream(m_Dir / "rules.xml") << "<rules><text>same</text></rules>";
    const ProgramResult search = Run({"-search", "-rules", m_Dir / "rules.xml", "-dir", tree});
    EXPECT_EQ(search.ExitCode, 0) << search.Output;
    EXPECT_TRUE(Has(search.Output, "Results            - 2")) << search.Output;
    EXPECT_FALSE(Has(search.Output, "libcrypto")) << search.Output;
    EXPECT_FALSE(Has(Run({"-search", "-rules", m_Dir / "rules.xml", "-dir", tree}).Output, "libcrypto"));
    const ProgramResult hash = Run({"-hash", "-dir", tree});
    EXPECT_LT(hash.ExitCode, 128) << hash.Output;
    const std::string refused = "Cannot load libcrypto.so.3";
    const size_t first = hash.Output.find(refused);
    ASSERT_NE(first, std::string::npos) << hash.Output;
    EXPECT_EQ(hash.Output.find(refused, first + 1), std::string::npos) << hash.Output;
    EXPECT_TRUE(Has(hash.Output, "Errors             - 2")) << hash.Output;
}

// A user whose home directory cannot hold the user configuration (a service
// account whose home does not exist) still analyses: the configuration goes
// to the state directory, else for that run only to a private temporary
// directory, and a warning says where.
TEST_F(HarbrookFailuresTest, AUserWithoutAHomeDirectoryStillAnalyses)
{
    const std::string tree = MakeTree("tree", {{"a/one.txt", "1"}, {"b/two.txt", "22"}});
    // A home that cannot be made: a path below a regular file.
    std::ofstream(m_Dir / "not a dir") << "x";
    m_Env["XDG_CONFIG_HOME"] = m_Dir / "not a dir/home/.config";
    m_Env["HOME"] = m_Dir / "not a dir/home";
    const std::string wanted = "Warning: Cannot create directory - " + (m_Dir / "not a dir/home/.config/Harbrook") +
                               ": the user configuration is kept in ";
    struct Case {
        const char* Label;
        bool StateDir;
    } cases[] = {{"with a state directory", true}, {"without one", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        // (Empty, not left out: the test process's own may be inherited.)
        m_Env["HARBROOK_STATE_DIR"] = c.StateDir ? m_Dir / "state" : std::string();
        ProgramResult result = Run({"-analyze", "-dir", tree, "-quiet", "-no_progress"});
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_TRUE(Has(result.Output, "Total Files        - 2\n")) << result.Output;
        EXPECT_FALSE(Has(result.Output, "Unable to init user configuration")) << result.Output;
        if (c.StateDir) {
            EXPECT_TRUE(Has(result.Output, wanted + (m_Dir / "state/config") + "\n")) << result.Output;
            EXPECT_TRUE(fs::is_regular_file(m_Dir / "state/config/harbrook.qly")) << result.Output;
            continue;
        }
        const size_t at = result.Output.find(wanted);
        ASSERT_NE(at, std::string::npos) << result.Output;
        const size_t start = at + wanted.size();
        const std::string rest = result.Output.substr(start, result.Output.find('\n', start) - start);
        const std::string suffix = " for this run only";
        ASSERT_GT(rest.size(), suffix.size()) << rest;
        EXPECT_EQ(rest.substr(rest.size() - suffix.size()), suffix) << rest;
        // Removed at the end of the run.
        const std::string temporary = rest.substr(0, rest.size() - suffix.size());
        EXPECT_NE(temporary.find("/harbrook-config-"), std::string::npos) << temporary;
        EXPECT_FALSE(fs::exists(temporary)) << temporary;
    }
}

// -quiet leaves out the banner, never an error: a server that cannot be
// reached is named with or without it, exit code 1.
TEST_F(HarbrookFailuresTest, QuietStillPrintsAConnectionFailure)
{
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "-quiet" : "without -quiet");
        std::vector<std::string> args = {"-server_show_users", "-host", "127.0.0.1", "-port", "1",
                                         "-user", "someone", "-password", "pw"};
        if (quiet)
            args.push_back("-quiet");
        ProgramResult result = Run(args);
        EXPECT_EQ(result.ExitCode, 1) << result.Output;
        EXPECT_TRUE(Has(result.Output, "Cannot connect to Harbrook server - 127.0.0.1:1\n")) << result.Output;
        EXPECT_EQ(Has(result.Output, "Harbrook v16.8.24 ("), !quiet) << result.Output;
    }
}

// A host the resolver cannot answer for is named with the resolver's answer,
// not as a missing file, and without the -port hint. An empty label fails
// in the resolver itself, so no query leaves the machine.
TEST_F(HarbrookFailuresTest, AnUnresolvableHostNamesTheResolversAnswer)
{
    const std::string host = "no..such.invalid";
    ProgramResult result = Run({"-server_show_users", "-host", host, "-user", "someone", "-password", "pw"});
    EXPECT_EQ(result.ExitCode, 1) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Cannot connect to Harbrook server - " + host + ":")) << result.Output;
    EXPECT_TRUE(Has(result.Output, "The host name cannot be resolved: " + std::string(gai_strerror(EAI_NONAME)) + ".\n"))
        << result.Output;
    EXPECT_FALSE(Has(result.Output, "Path or file not found")) << result.Output;
    EXPECT_FALSE(Has(result.Output, "-port")) << result.Output;
}

// A report aimed at a device, a pipe or a socket is refused with a plain
// line and exit code 1, and the node stays as it was: renaming the report
// over it would put a regular file in its place (a pipe would also hold
// the program until a reader came).
TEST_F(HarbrookFailuresTest, AReportIsNeverWrittenOverANodeThatIsNoRegularFile)
{
    const std::string tree = MakeTree("tree", {{"a.txt", "1"}});
    std::vector<std::pair<std::string, std::string>> nodes;  // path, kind
    const std::string fifo = m_Dir / "out/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    nodes.push_back({fifo, "fifo"});
    const std::string device = m_Dir / "out/null";
    if (geteuid() == 0 && mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        nodes.push_back({device, "device"});
    auto kindOf = [](const std::string& path) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0)
            return std::string("none");
        return std::string(S_ISFIFO(st.st_mode) ? "fifo" : S_ISCHR(st.st_mode) ? "device" : "other");
    };
    for (const auto& [path, kind] : nodes) {
        for (const char* option : {"-save_report", "-save_html_report", "-save_xlsx_report", "-save_pdf_report"}) {
            SCOPED_TRACE(std::string(option) + " " + kind);
            ProgramResult result = Run({"-analyze", "-dir", tree, option, path, "-quiet"});
            EXPECT_EQ(result.ExitCode, 1) << result.Output;
            EXPECT_TRUE(Has(result.Output, "Cannot save the report to " + path + ": Not a regular file\n"))
                << result.Output;
            EXPECT_EQ(kindOf(path), kind);
        }
    }
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(m_Dir / "out"))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left.size(), nodes.size()) << "a temporary file was left";
}

// Inputs that do not exist, are of the other kind or cannot be read end
// the command with a plain message and exit code 1, before any run.
TEST_F(HarbrookFailuresTest, WrongInputsExitWithOne)
{
    const std::string tree = MakeTree("tree", {{"file.txt", "x"}});
    const std::string file = tree + "/file.txt";
    const std::string gone = m_Dir / "gone";
    struct Case {
        std::vector<std::string> Args;
        std::string Message;
    } cases[] = {
        {{"-analyze", "-dir", file}, "Input is not a directory - " + file + " (use -file for a file)\n"},
        {{"-analyze", "-dir", gone}, "Input directory does not exist - " + gone + "\n"},
        {{"-duplicates", "-dir", tree, "-dir", gone}, "Input directory does not exist - " + gone + "\n"},
        {{"-search", "*", "-file", tree}, "Input is a directory - " + tree + " (use -dir for a directory)\n"},
        {{"-analyze", "-batch", "-dir", tree, "-dir", gone}, "Input directory does not exist - " + gone + "\n"},
        // A missing file among the files is never left out in silence.
        {{"-hash", "-file", file, gone}, "Input file does not exist - " + gone + "\n"},
        {{"-scan_dups", "-file", file, gone, "-data", tree}, "Input file does not exist - " + gone + "\n"},
        {{"-compress", "-file", file, gone, "-dest", m_Dir / "out.zip"}, "Input file does not exist - " + gone + "\n"},
        {{"-hash", "-dir", file}, "Input is not a directory - " + file + " (use -file for a file)\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.Args;
        args.push_back("-quiet");
        ProgramResult result = Run(args);
        EXPECT_EQ(result.ExitCode, 1) << c.Args[0] << "\n" << result.Output;
        EXPECT_TRUE(Has(result.Output, c.Message)) << c.Message << "\n---\n" << result.Output;
        EXPECT_FALSE(Has(result.Output, "ERR ")) << result.Output;
    }
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "out.zip"));
}

// Run as a user who may not read one directory of the tree: the input
// directory itself refused with exit code 1; a directory inside the inputs
// counted as an error, listed in the console and named in the report, and
// the run "completed with errors" (exit code 0).
TEST_F(HarbrookFailuresTest, UnreadableDirectoriesAreErrors)
{
    if (geteuid() == 0 && access(kSetpriv, X_OK) != 0)
        GTEST_SKIP() << "setpriv is needed to run as another user";
    const std::string tree =
        MakeTree("tree", {{"open/one.txt", "1"}, {"locked/hidden.txt", "2"}, {"locked/deep/more.txt", "3"}});
    const std::string locked = tree + "/locked";
    chmod(locked.c_str(), 0);
    const std::string report = m_Dir / "out/report.txt";
    const std::string html = m_Dir / "out/report.html";
    ProgramResult result = RunUnprivileged(
        {"-analyze", "-dir", tree, "-save_text_report", report, "-save_html_report", html, "-quiet"});
    ProgramResult input = RunUnprivileged({"-analyze", "-dir", locked, "-quiet"});
    chmod(locked.c_str(), 0755);
    if (CouldNotRunUnprivileged(result))
        GTEST_SKIP() << result.Output;

    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Total Files        - 1\n")) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Status             - Operation Completed With Errors\n")) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Errors             - 1\n")) << result.Output;
    EXPECT_TRUE(Has(result.Output, "\n\nErrors:\n\nAccess denied                    " + locked + "\n"))
        << result.Output;
    const std::string text = Read(report);
    EXPECT_TRUE(Has(text, "Operation Completed With Errors")) << text;
    EXPECT_TRUE(Has(text, locked + " - Access denied")) << text;
    const std::string page = Read(html);
    EXPECT_TRUE(Has(page, "Operation Completed With Errors")) << page;
    EXPECT_TRUE(Has(page, locked + " - Access denied")) << page;

    EXPECT_EQ(input.ExitCode, 1) << input.Output;
    EXPECT_TRUE(Has(input.Output, "Cannot read input directory - " + locked + ": Access denied\n")) << input.Output;
}

// An end of a sync that is there but cannot be read is refused as an input
// that cannot be read is: exit code 1 and the reason, before anything is
// written (never a run that "completed with errors" having compared
// nothing, nor one that writes into a side it cannot list).
TEST_F(HarbrookFailuresTest, UnreadableEndsOfASyncAreRefused)
{
    if (geteuid() == 0 && access(kSetpriv, X_OK) != 0)
        GTEST_SKIP() << "setpriv is needed to run as another user";
    const std::string open = MakeTree("open", {{"one.txt", "1"}});
    const std::string locked = MakeTree("locked", {{"two.txt", "2"}});
    const std::string fresh = m_Dir / "fresh";
    chmod(m_Dir.Path().c_str(), 0777);
    chmod(open.c_str(), 0777);
    chmod(locked.c_str(), 0);
    const struct {
        std::vector<std::string> Args;
        std::string Message;
    } cases[] = {
        {{"-sync", "-source", locked, "-dest", fresh},
         "Cannot read source directory - " + locked + ": Access denied\n"},
        {{"-sync", "-source", open, "-dest", locked},
         "Cannot read destination directory - " + locked + ": Access denied\n"},
        {{"-sync", "-source", locked + ";" + open, "-dest", fresh},
         "Cannot read source directory - " + locked + ": Access denied\n"},
        {{"-sync", "-source", open, "-dest", locked, "-sync_mode", "STW"},
         "Cannot read destination directory - " + locked + ": Access denied\n"},
    };
    std::vector<ProgramResult> results;
    for (const auto& c : cases) {
        std::vector<std::string> args = c.Args;
        args.push_back("-quiet");
        results.push_back(RunUnprivileged(args));
    }
    chmod(locked.c_str(), 0755);
    for (size_t i = 0; i < results.size(); ++i) {
        const ProgramResult& result = results[i];
        if (CouldNotRunUnprivileged(result))
            GTEST_SKIP() << result.Output;
        SCOPED_TRACE(i);
        EXPECT_EQ(result.ExitCode, 1) << result.Output;
        EXPECT_TRUE(Has(result.Output, cases[i].Message)) << result.Output;
        EXPECT_FALSE(Has(result.Output, "Completed")) << result.Output;
    }
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(Read(open + "/one.txt"), "1");
    EXPECT_EQ(Read(locked + "/two.txt"), "2");
}

// Every report option writes its own file; in a batch a fixed name gets the
// name of each input, and no file of the run is written over.
TEST_F(HarbrookFailuresTest, EveryReportOptionWritesItsFile)
{
    const std::string tree = MakeTree("tree", {{"a/one.txt", "1"}, {"b/two.txt", "22"}});
    const std::string csv = m_Dir / "out/r.csv";
    const std::string xml = m_Dir / "out/r.xml";
    ProgramResult both = Run({"-analyze", "-dir", tree, "-save_csv_report", csv, "-save_xml_report", xml, "-quiet"});
    ASSERT_EQ(both.ExitCode, 0) << both.Output;
    bool named = false;
    for (const std::vector<std::string>& row : ReadCsvRows(csv)) {
        for (const std::string& field : row)
            named = named || field.find(tree) != std::string::npos;
    }
    EXPECT_TRUE(named);
    EXPECT_EQ(CommandOutput("xmllint --noout '" + xml + "' 2>&1 && echo ok"), "ok\n");

    const std::string one = MakeTree("x/data", {{"f.txt", "1"}});
    const std::string two = MakeTree("y/data", {{"g.txt", "2"}});
    const std::string three = MakeTree("z/other", {{"h.txt", "3"}});
    const std::string batchName = m_Dir / "out/batch.txt";
    ProgramResult batch = Run({"-analyze", "-batch", "-dir", one, "-dir", two, "-dir", three, "-save_text_report",
                               batchName, "-quiet", "-no_progress"});
    ASSERT_EQ(batch.ExitCode, 0) << batch.Output;
    const std::vector<std::pair<std::string, std::string>> expected = {
        {m_Dir / "out/batch_data.txt", one}, {m_Dir / "out/batch_data_2.txt", two}, {m_Dir / "out/batch_other.txt", three}};
    for (const auto& [path, input] : expected) {
        EXPECT_TRUE(Has(batch.Output, "Report Saved To:\n\n" + path + "\n")) << batch.Output;
        EXPECT_TRUE(Has(Read(path), input)) << path;
    }
    EXPECT_FALSE(fs::exists(batchName));
}

// Runs without results still write the report and the database row they
// were asked for, and say so in the console.
TEST_F(HarbrookFailuresTest, EmptyResultsAreReported)
{
    const std::string unique = MakeTree("unique", {{"a/one.txt", "one"}, {"b/two.txt", "two"}});
    const std::string csv = m_Dir / "out/dups.csv";
    ProgramResult dups = Run({"-duplicates", "-dir", unique, "-save_csv_report", csv, "-save_to_database", "-quiet"});
    ASSERT_EQ(dups.ExitCode, 0) << dups.Output;
    EXPECT_TRUE(Has(dups.Output, "No duplicate files found.\n")) << dups.Output;
    EXPECT_TRUE(Has(dups.Output, "Duplicate Files Report Saved To:\n\n" + csv + "\n")) << dups.Output;
    EXPECT_TRUE(Has(dups.Output, "\nExport Successfully Completed.\n")) << dups.Output;
    EXPECT_FALSE(ReadCsvRows(csv).empty());
    EXPECT_EQ(CommandOutput("python3 -c \"import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
                            "print(c.execute('select type, files from reports').fetchall())\" '" +
                            (m_Dir / "state/harbrook_reports.db") + "'"),
              "[(201, 0)]\n");

    const std::string xml = m_Dir / "out/search.xml";
    ProgramResult search = Run({"-search", "*.none", "-dir", unique, "-save_xml_report", xml, "-quiet"});
    ASSERT_EQ(search.ExitCode, 0) << search.Output;
    EXPECT_TRUE(Has(search.Output, "No matching files found.\n")) << search.Output;
    EXPECT_EQ(CommandOutput("xmllint --noout '" + xml + "' 2>&1 && echo ok"), "ok\n");

    fs::create_directories(m_Dir / "empty/dir");
    const std::string text = m_Dir / "out/empty.txt";
    ProgramResult empty = Run({"-analyze", "-dir", m_Dir / "empty/dir", "-save_text_report", text, "-quiet"});
    ASSERT_EQ(empty.ExitCode, 0) << empty.Output;
    EXPECT_TRUE(Has(empty.Output, "No files found.\n")) << empty.Output;
    EXPECT_TRUE(Has(Read(text), "Total Files      0")) << Read(text);
}

// Ctrl-C stops every engine: the summary says the run was canceled and its
// results are partial, a report saved from it says so too, exit code 0.
TEST_F(HarbrookFailuresTest, CtrlCCancelsEveryEngine)
{
    const std::string tree = MakeWideTree("wide", 100);
    const std::string canceled = "Status             - Operation Canceled (partial results)\n";
    struct Case {
        std::vector<std::string> Args;
    } cases[] = {
        {{"-analyze", "-save_text_report", m_Dir / "out/canceled.txt"}},
        {{"-duplicates"}},
        {{"-search", "*.txt"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.Args;
        for (const std::string& more : {std::string("-dir"), tree, std::string("-file_delay"), std::string("100"),
                                        std::string("-quiet")})
            args.push_back(more);
        ProgramResult result = Run(args, "Please Wait, Operation In Progress ...");
        EXPECT_EQ(result.ExitCode, 0) << c.Args[0] << "\n" << result.Output;
        EXPECT_TRUE(Has(result.Output, canceled)) << c.Args[0] << "\n" << result.Output;
    }
    EXPECT_TRUE(Has(Read(m_Dir / "out/canceled.txt"), "Operation Canceled (partial results)"));
}

}  // namespace

// A new secret (a password in an imported configuration) is refused, with a
// message naming the key file, when the installation key file cannot be
// read: one with unsafe permissions, and one the user may not read (run as
// "nobody" when the tests run as root). The built-in key is never used for
// it, and nothing of the password is stored.
TEST_F(HarbrookFailuresTest, NewSecretsNeedAReadableKeyFile)
{
    const std::string config = m_Dir / "out/config.xml";
    std::ofstream(config) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n"
                             "  <product>Harbrook</product>\n  <version>16.8.24</version>\n"
                             "  <email>\n    <enable>no</enable>\n    <server>mail.example</server>\n"
                             "    <port>25</port>\n    <user>me</user>\n    <password>hunter2</password>\n"
                             "    <address></address>\n  </email>\n</config>\n";
    chmod(config.c_str(), 0644);
    struct Case {
        const char* Label;
        mode_t Mode;
        bool Unprivileged;
    } cases[] = {{"unsafe permissions", 0644, false}, {"not the user's", 0600, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        if (c.Unprivileged && (geteuid() != 0 || access(kSetpriv, X_OK) != 0))
            continue;
        const std::string key = m_Dir / (std::string("conf/key-") + (c.Unprivileged ? "root" : "open"));
        std::ofstream(key) << "0123456789abcdef0123456789abcdef\n";
        chmod(key.c_str(), c.Mode);
        m_Env["HARBROOK_KEY_FILE"] = key;
        // A configuration of the case's own, which the user may write.
        const std::string userConfig = m_Dir / (std::string("config-") + (c.Unprivileged ? "nobody" : "root"));
        fs::create_directories(userConfig);
        chmod(userConfig.c_str(), 0777);
        m_Env["XDG_CONFIG_HOME"] = userConfig;
        const std::vector<std::string> args = {"-import_config", "-xml", config};
        const ProgramResult result = c.Unprivileged ? RunUnprivileged(args) : Run(args);
        if (c.Unprivileged && CouldNotRunUnprivileged(result))
            continue;
        EXPECT_EQ(result.ExitCode, 1) << result.Output;
        const std::string message = "Cannot store a new secret: the installation key file cannot be read or created - ";
        EXPECT_NE(result.Output.find(message + key), std::string::npos) << result.Output;
        EXPECT_EQ(CommandOutput("grep -rl hunter2 '" + userConfig + "' '" + (m_Dir / "conf") + "'"), "");
    }
}

// Run as root with another user's configuration places (sudo -E keeps the
// user's HOME): that user's key file is refused for its owner, and the
// configuration it seals is refused with it and left as it is - not moved
// aside as damaged, not reset.
TEST_F(HarbrookFailuresTest, AnotherUsersConfigurationIsRefusedAndLeftAsItIs)
{
    if (geteuid() != 0 || access(kSetpriv, X_OK) != 0)
        GTEST_SKIP() << "needs root and setpriv";
    const std::string tree = MakeTree("tree", {{"a.txt", "1"}});
    const ProgramResult made = RunUnprivileged({"-analyze", "-dir", tree, "-quiet", "-no_results"});
    if (CouldNotRunUnprivileged(made))
        GTEST_SKIP() << made.Output;
    ASSERT_EQ(made.ExitCode, 0) << made.Output;
    const std::string dir = m_Dir / "config/Harbrook";
    const std::string config = dir + "/harbrook.qly";
    const std::string before = Read(config);
    ASSERT_FALSE(before.empty());

    const ProgramResult result = Run({"-analyze", "-dir", tree, "-quiet", "-no_results"});
    EXPECT_EQ(result.ExitCode, 1) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Key file has a foreign owner - " + dir + "/key\n")) << result.Output;
    EXPECT_TRUE(Has(result.Output, "The configuration file cannot be opened and is left as it is - " + config))
        << result.Output;
    EXPECT_FALSE(Has(result.Output, "kept as")) << result.Output;
    EXPECT_EQ(Read(config), before);
    struct stat st {};
    ASSERT_EQ(stat(config.c_str(), &st), 0);
    EXPECT_NE(st.st_uid, 0u);
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
}

// What a killed report export or baseline update leaves (a hidden temporary
// of a process that is gone) is removed by the next write into that
// directory, however young; one of a writer still at work stays.
TEST_F(HarbrookFailuresTest, TheNextWriteRemovesAKilledWritersTemporaries)
{
    const std::string tree = MakeTree("tree", {{"a.txt", "1"}});
    const pid_t ended = fork();
    if (ended == 0)
        _exit(0);
    waitpid(ended, nullptr, 0);
    const std::string tag = ".hbk-tmp-" + std::to_string(ended) + "-abcdef";
    const std::string working = ".hbk-tmp-" + std::to_string(getpid()) + "-abcdef";
    auto plant = [](const std::string& path, int age) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << "half";
        struct timespec times[2];
        clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= age;
        times[1] = times[0];
        utimensat(AT_FDCWD, path.c_str(), times, 0);
    };
    const std::string fim = m_Dir / "config/Harbrook/data/fim";
    const struct {
        std::string Stale;
        std::string Young;
        std::string Working;
        std::vector<std::string> Args;
    } cases[] = {
        {m_Dir / ("out/.out.html" + tag), m_Dir / ("out/.young.html" + tag), m_Dir / ("out/.live.html" + working),
         {"-analyze", "-dir", tree, "-save_html_report", m_Dir / "out/out.html", "-quiet", "-no_results"}},
        {fim + "/.0000.bin" + tag, fim + "/.0001.bin" + tag, fim + "/.0002.bin" + working,
         {"-fim_update", "watch", "-dir", tree}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args[0]);
        plant(c.Stale, 120);
        plant(c.Young, 1);
        plant(c.Working, 120);
        const ProgramResult result = Run(c.Args);
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_FALSE(fs::exists(c.Stale));
        EXPECT_FALSE(fs::exists(c.Young));
        EXPECT_TRUE(fs::exists(c.Working));
    }
}
