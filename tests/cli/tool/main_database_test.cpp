// The report database when the program saving into it is killed (SIGKILL)
// part-way, on the embedded SQLite file and on a PostgreSQL server: whatever
// the moment, the database then holds only complete reports (every row
// complete, every table belonging to a row), and the next run saves as
// usual.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "libhbkl/ReportTestSupport.h"
#include "sql/TRV_SqlInterface.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A plain connection: it sees the database as the killed program left it
// (the report database's own connection would tidy it first).
class DatabaseView {
public:
    explicit DatabaseView(const std::string& connect)
    {
        const size_t at = connect.find("Database=");
        if (connect.rfind("Driver=SQLite3;", 0) == 0 && at != std::string::npos)
            m_File = connect.substr(at + 9);
        char error[1024] = {};
        m_Open = m_Sql.Connect(connect.c_str(), "", "", error, sizeof(error)) == 1;
        EXPECT_TRUE(m_Open) << error;
    }

    bool IsOpen() const { return m_Open; }

    // The first column of the query's rows.
    std::vector<int64_t> Numbers(const char* query)
    {
        std::vector<int64_t> numbers;
        uint32_t id = 0;
        int64_t value = 0;
        if (!m_Sql.CreateSqlStatement(&id))
            return numbers;
        if (m_Sql.ExecuteSqlStatement(id, query) && m_Sql.BindResultColumn(id, 1, &value)) {
            while (m_Sql.GetNextRowData(id))
                numbers.push_back(value);
        }
        m_Sql.DeleteSqlStatement(id);
        return numbers;
    }

    int64_t Count(const char* query)
    {
        std::vector<int64_t> numbers = Numbers(query);
        return numbers.empty() ? -1 : numbers.front();
    }

    // The report ids that tables are named after ("rp_12_files" is 12's),
    // in the database and, beside an SQLite file, in the reports' own files
    // ("rp_12.db").
    std::set<int64_t> TableOwners()
    {
        std::vector<std::string> tables;
        EXPECT_EQ(m_Sql.GetTableList("rp_", &tables), 1);
        std::set<int64_t> owners;
        for (const std::string& table : tables)
            owners.insert(std::stoll(table.substr(3)));
        std::error_code error;
        if (!m_File.empty()) {
            for (const auto& entry : fs::directory_iterator(m_File + "-reports", error)) {
                const std::string name = entry.path().filename().string();
                if (entry.is_regular_file() && name.rfind("rp_", 0) == 0 && entry.path().extension() == ".db")
                    owners.insert(std::stoll(name.substr(3)));
            }
        }
        return owners;
    }

    // Files of the reports' own files not yet settled.
    size_t UnsettledFiles() const
    {
        std::error_code error;
        size_t count = 0;
        if (!m_File.empty()) {
            for (const auto& entry : fs::directory_iterator(m_File + "-reports/work", error)) {
                (void)entry;
                ++count;
            }
        }
        return count;
    }

private:
    std::string m_File;
    TRV_SqlInterface m_Sql;
    bool m_Open = false;
};

class HarbrookDatabaseKillTest : public ProgramTestOf<::testing::TestWithParam<std::string>> {
protected:
    HarbrookDatabaseKillTest()
    {
        for (const char* dir : {"config", "state"})
            fs::create_directories(m_Dir / dir);
    }

    // Starts the program with its output going to a file; its process id,
    // or -1.
    pid_t Start(const std::vector<std::string>& args, const std::string& output)
    {
        std::vector<std::string> words{HBK_CLI_PROGRAM};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        std::map<std::string, std::string> env;
        for (char** item = environ; *item; ++item) {
            const char* eq = strchr(*item, '=');
            if (eq)
                env[std::string(*item, static_cast<size_t>(eq - *item))] = eq + 1;
        }
        for (const auto& [key, value] : m_Env)
            env[key] = value;
        std::vector<std::string> envText;
        for (const auto& [key, value] : env)
            envText.push_back(key + "=" + value);
        std::vector<char*> envp;
        for (std::string& item : envText)
            envp.push_back(item.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = -1;
        int spawned = posix_spawn(&pid, HBK_CLI_PROGRAM, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return spawned == 0 ? pid : -1;
    }

    // The report database of the run: the shared server as a user
    // configures it, or the embedded file of the state directory.
    std::string Configure(const std::string& connect)
    {
        if (GetParam() == "SQLite")
            return "Driver=SQLite3;Database=" + m_Dir / "state/harbrook_reports.db";
        const std::string config = m_Dir.WriteFile(
            "config.xml", "<config>\n  <database>\n    <enable>yes</enable>\n    <datasource>" + connect +
                              "</datasource>\n  </database>\n</config>\n");
        ProgramResult imported = Run({"-import_config", "-xml", config});
        EXPECT_EQ(imported.ExitCode, 0) << imported.Output;
        return connect;
    }

    // Directories of small files: enough rows that a save takes a while.
    std::string MakeTree(int dirs, int filesPerDir)
    {
        const fs::path root = fs::path(m_Dir.Path()) / "data" / "tree";
        for (int d = 0; d < dirs; ++d) {
            const fs::path dir = root / ("dir" + std::to_string(d));
            fs::create_directories(dir);
            for (int f = 0; f < filesPerDir; ++f)
                std::ofstream(dir / ("file" + std::to_string(f) + ".txt")) << std::string(static_cast<size_t>(f), 'x');
        }
        return root;
    }
};

// A report row committed ahead of its tables shows as a row still being
// written; a save in one unit shows as a writer at work (the SQLite journal,
// a PostgreSQL session holding a transaction id). The child is killed after
// the first, or after the second has been seen on `polls` looks.
TEST_P(HarbrookDatabaseKillTest, AKilledSaveLeavesNoHalfStoredReport)
{
    ReportDatabase database;
    bool skip = false;
    std::string connect = database.Create(GetParam(), &skip);
    if (skip)
        GTEST_SKIP() << "HBK_TEST_PG_CONNECT is not set";
    ASSERT_FALSE(connect.empty());
    connect = Configure(connect);
    const std::string tree = MakeTree(60, 40);
    const std::vector<std::string> save = {"-analyze", "-dir", tree, "-save_to_database", "-no_progress"};
    // A complete report first: the database exists and one report must stay.
    ProgramResult first = Run(save);
    ASSERT_EQ(first.ExitCode, 0) << first.Output;
    ASSERT_TRUE(Has(first.Output, "Export Successfully Completed.")) << first.Output;

    const bool sqlite = GetParam() == "SQLite";
    const std::string journal = m_Dir / "state/harbrook_reports.db-journal";
    const char* writing =
        "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid() "
        "AND backend_xid IS NOT NULL";
    for (int polls : {1, 3, 10}) {
        SCOPED_TRACE("killed after " + std::to_string(polls) + " looks");
        const std::string output = m_Dir / "output.txt";
        pid_t child = Start(save, output);
        ASSERT_GT(child, 0);
        int status = 0;
        bool killed = false;
        {
            DatabaseView view(connect);
            ASSERT_TRUE(view.IsOpen());
            int seen = 0;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (waitpid(child, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline) {
                bool halfStored = view.Count("SELECT COUNT(*) FROM reports WHERE status <> 1") > 0;
                bool working = sqlite ? fs::exists(journal) : view.Count(writing) > 0;
                seen += working ? 1 : 0;
                if (halfStored || seen >= polls) {
                    kill(child, SIGKILL);
                    killed = true;
                    waitpid(child, &status, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        if (!killed) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        std::ifstream in(output);
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_TRUE(killed && WIFSIGNALED(status)) << "the save ended before the kill:\n" << text.str();

        DatabaseView view(connect);
        ASSERT_TRUE(view.IsOpen());
        EXPECT_EQ(view.Count("SELECT COUNT(*) FROM reports WHERE status <> 1"), 0);
        std::vector<int64_t> rows = view.Numbers("SELECT id FROM reports ORDER BY id");
        EXPECT_EQ(rows.size(), 1u);
        EXPECT_EQ(view.TableOwners(), std::set<int64_t>(rows.begin(), rows.end()));
    }

    // The next run saves as usual.
    ProgramResult last = Run(save);
    EXPECT_EQ(last.ExitCode, 0) << last.Output;
    EXPECT_FALSE(Has(last.Output, "incomplete report")) << last.Output;
    DatabaseView view(connect);
    ASSERT_TRUE(view.IsOpen());
    EXPECT_EQ(view.Count("SELECT COUNT(*) FROM reports WHERE status = 1"), 2);
    EXPECT_EQ(view.TableOwners().size(), 2u);
    // What the killed saves left of their own files is gone.
    EXPECT_EQ(view.UnsettledFiles(), 0u);
}

// A report an older program left half-stored (its row still being written,
// its tables) is removed by the next run, which says so.
TEST_P(HarbrookDatabaseKillTest, AHalfStoredReportIsRemovedWhenTheDatabaseOpens)
{
    ReportDatabase database;
    bool skip = false;
    std::string connect = database.Create(GetParam(), &skip);
    if (skip)
        GTEST_SKIP() << "HBK_TEST_PG_CONNECT is not set";
    ASSERT_FALSE(connect.empty());
    connect = Configure(connect);
    const std::string tree = MakeTree(2, 2);
    const std::vector<std::string> save = {"-analyze", "-dir", tree, "-save_to_database", "-no_progress"};
    ProgramResult first = Run(save);
    ASSERT_EQ(first.ExitCode, 0) << first.Output;
    {
        TRV_SqlInterface sql;
        char error[1024] = {};
        ASSERT_EQ(sql.Connect(connect.c_str(), "", "", error, sizeof(error)), 1) << error;
        uint32_t id = 0;
        ASSERT_EQ(sql.CreateSqlStatement(&id), 1);
        // Stopped after its tables, before it was marked complete.
        ASSERT_EQ(sql.ExecuteSqlStatement(id, "UPDATE reports SET status = 0, hname = 'old-host'"), 1);
    }
    ProgramResult next = Run(save);
    EXPECT_EQ(next.ExitCode, 0) << next.Output;
    EXPECT_TRUE(Has(next.Output, "Warning: Removed an incomplete report from the report database: Disk Space "
                                 "Analysis, "))
        << next.Output;
    EXPECT_TRUE(Has(next.Output, ", host old-host (id 1)\n")) << next.Output;
    DatabaseView view(connect);
    ASSERT_TRUE(view.IsOpen());
    std::vector<int64_t> rows = view.Numbers("SELECT id FROM reports WHERE status = 1");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0], 1);
    EXPECT_EQ(view.TableOwners(), std::set<int64_t>{rows[0]});
}

INSTANTIATE_TEST_SUITE_P(Servers, HarbrookDatabaseKillTest, ::testing::ValuesIn(SqlServers()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
