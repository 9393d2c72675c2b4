/*
 * Tests the operation log, which collects items in memory and writes them in batches to a text
 * file, a CSV file or an SQL table. Init fixes the name, threshold, format, mode, history and
 * target; AddItem stores an item and writes the batch once the threshold is reached, and Flush
 * writes what is pending at once. After a successful write older files or tables of the same log
 * are pruned, while after a failed write the items stay for a later attempt. The file forms are
 * checked in a temporary directory, the SQL form through a separate database connection.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "libhbkl/LogTestSupport.h"
#include "logs/TRV_LogManager.h"
#include "sql/TRV_SqlInterface.h"
#include "support/ReportCapture.h"
#include "support/SqlTestSupport.h"
#include "support/TempDir.h"
#include "text/TRV_Time.h"

namespace {

// The newline at the end of the file adds no empty line, so the size equals the number of items
// written as long as no text contains a newline itself.
std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::istringstream in(ReadWholeFile(path));
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// Year, month, day and hour are passed every time and the format picks from the front; printf
// ignores arguments left over. "%.4d%.2d" thus gives a month such as 202403, and one more "%.2d"
// gives the day.
std::string Stamp(const char* format)
{
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    TRV_GetCurrentDate(&date);
    TRV_GetCurrentTime(&time);
    char text[64];
    snprintf(text, sizeof(text), format, date.Year, date.Month, date.Day, time.Hour);
    return text;
}

// The file a daily text log writes today.
std::string DailyName(const char* log, const char* extension)
{
    return "harbrook_" + std::string(log) + "_log_" + Stamp("%.4d%.2d%.2d") + "." + extension;
}

// A set makes the comparison independent of the order in which the directory is read.
std::set<std::string> DirNames(const TempDir& dir)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.insert(entry.path().filename().string());
    return names;
}

// Writes a file whose modification time lies the given days back.
void WriteOldFile(const TempDir& dir, const std::string& name, int daysBack)
{
    std::string path = dir.WriteFile(name, "old\n");
    // The time is set back explicitly because pruning orders files by modification time, not by
    // the date in their names.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                               std::chrono::hours(24 * daysBack));
}

class LogManagerTest : public ::testing::Test {
protected:
    // Declared before the log manager, which is given its address. Members are destroyed in
    // reverse order, so the configuration also outlives the manager.
    UserConfigStub m_User;
    TRV_LogManager m_Log{nullptr, &m_User};
    TempDir m_Dir;
};

}  // namespace

TEST_F(LogManagerTest, InitChecksItsSettings)
{
    ASSERT_EQ(m_Log.IsObjectValid(), 1u);
    EXPECT_EQ(m_Log.GetFlushThreshold(), 1000u);
    EXPECT_EQ(m_Log.GetFormat(), 1u);
    EXPECT_EQ(m_Log.GetMode(), 0);
    EXPECT_EQ(m_Log.GetHistory(), 10u);
    std::string missing = m_Dir / "missing";
    const char* dir = m_Dir.Path().c_str();
    // One refused setting per row. For format 4 the directory argument carries the table name
    // prefix instead, so an empty one gives a different message than it does for the file formats.
    struct Case {
        const char* name;
        uint32_t format;
        int32_t mode;
        const char* directory;
        std::string message;
    } cases[] = {
        {"delete", 1, 0, nullptr, "TRV_LogManager::Init: log directory is not specified"},
        {"delete", 2, 2, "", "TRV_LogManager::Init: log directory is not specified"},
        {"delete", 1, 0, missing.c_str(), "TRV_LogManager::Init: log directory does not exist - " + missing},
        {"delete", 4, 0, "", "TRV_LogManager::Init: SQL table name prefix is not specified"},
        {"delete", 4, 0, "a_very_long_prefix_that_leaves_no_room_for_the_rest_of_the_name",
         "TRV_LogManager::BuildSqlTableName: invalid SQL table name - "},
        {"../up", 1, 0, dir, "TRV_LogManager::Init: invalid log name - ../up"},
        {"delete", 3, 0, dir, "TRV_LogManager::BuildLogFileName: invalid log file format - 3"},
        {"delete", 1, 7, dir, "TRV_LogManager::Init: invalid log mode - 7"},
        {"delete", 4, -1, "p", "TRV_LogManager::Init: invalid log mode - -1"},
    };
    // Each case gets a fresh capture, so a message from an earlier case cannot satisfy the check.
    for (const Case& c : cases) {
        ReportCapture capture;
        EXPECT_EQ(m_Log.Init(c.name, 10, c.format, c.mode, 5, c.directory), 0) << c.message;
        EXPECT_TRUE(capture.Contains(c.message)) << c.message;
    }

    // The slash at the end is removed from the stored directory. In mode 0 the file name is
    // settled here, with date and time down to the second, and no file is created yet.
    ASSERT_EQ(m_Log.Init("delete", 10, 1, 0, 5, (m_Dir.Path() + "/").c_str()), 1);
    EXPECT_STREQ(m_Log.GetLogDirectory(), m_Dir.Path().c_str());
    std::string expected = m_Dir / ("harbrook_delete_log_" + Stamp("%.4d%.2d%.2d_"));
    EXPECT_EQ(std::string(m_Log.GetFileName()).substr(0, expected.size()), expected);
    EXPECT_TRUE(std::regex_match(m_Log.GetFileName(), std::regex(".*_log_[0-9]{8}_[0-9]{6}\\.txt")));
    // No file before the first flush.
    EXPECT_EQ(DirNames(m_Dir).size(), 0u);

    // The prefix is turned into a form fit for a table name: "Test Prefix" becomes "test_prefix".
    ASSERT_EQ(m_Log.Init("delete", 10, 4, 0, 5, "Test Prefix"), 1);
    EXPECT_STREQ(m_Log.GetLogDirectory(), "test_prefix");
    EXPECT_TRUE(std::regex_match(m_Log.GetTableName(),
                                 std::regex("test_prefix_harbrook_delete_log_[0-9]{8}_[0-9]{6}")));
}

TEST_F(LogManagerTest, AddItemRefusesEmptyTexts)
{
    ASSERT_EQ(m_Log.Init("delete", 10, 1, 2, 5, m_Dir.Path().c_str()), 1);
    // Each of the three texts is tried once empty and once null; a refused item must leave the
    // pending count and the item list at zero.
    const char* values[][3] = {{"", "OK", "/a"}, {"DELETE", "", "/a"}, {"DELETE", "OK", ""}, {nullptr, "OK", "/a"},
                               {"DELETE", nullptr, "/a"}, {"DELETE", "OK", nullptr}};
    for (const auto& v : values) {
        ReportCapture capture;
        EXPECT_EQ(m_Log.AddItem(v[0], v[1], v[2]), 0);
        EXPECT_TRUE(capture.Contains("TRV_LogManager::AddItem: invalid parameter"));
    }
    EXPECT_EQ(m_Log.GetPendingCount(), 0u);
    EXPECT_EQ(m_Log.GetLogItems()->Count, 0u);
    // Flushing with nothing pending counts as success and creates no file.
    EXPECT_EQ(m_Log.Flush(), 1);  // nothing pending
    EXPECT_EQ(DirNames(m_Dir).size(), 0u);
}

TEST_F(LogManagerTest, ThresholdWritesTheBatch)
{
    ASSERT_EQ(m_Log.Init("delete", 1000, 1, 0, 10, m_Dir.Path().c_str()), 1);
    // 999 items stay below the threshold of 1000 and nothing reaches the disk. The next one
    // completes the batch, and AddItem itself writes it.
    for (int i = 0; i < 999; ++i)
        ASSERT_EQ(m_Log.AddItem("DELETE", "OK", ("/data/file " + std::to_string(i)).c_str()), 1);
    EXPECT_EQ(DirNames(m_Dir).size(), 0u);
    ASSERT_EQ(m_Log.AddItem("DELETE", "ERROR", "/data/file 999"), 1);
    EXPECT_EQ(m_Log.GetPendingCount(), 0u);
    std::vector<std::string> lines = ReadLines(m_Log.GetFileName());
    ASSERT_EQ(lines.size(), 1000u);
    std::regex form("[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} DELETE (OK|ERROR) /data/file [0-9]+");
    for (const std::string& line : lines)
        ASSERT_TRUE(std::regex_match(line, form)) << line;
    EXPECT_EQ(lines[0].substr(0, 10), Stamp("%.4d/%.2d/%.2d"));
    // Date, space, time and space take 10 + 1 + 8 + 1 = 20 characters, so the item's own text
    // starts at position 20.
    EXPECT_EQ(lines[999].substr(20), "DELETE ERROR /data/file 999");

    // Mode 0 keeps writing into the run's file.
    m_Log.AddItem("DELETE", "OK", "/more");
    // The file is extended, not replaced: the 1000 lines of the first batch stay and one is added.
    ASSERT_EQ(m_Log.Flush(), 1);
    EXPECT_EQ(ReadLines(m_Log.GetFileName()).size(), 1001u);
    EXPECT_EQ(DirNames(m_Dir).size(), 1u);
}

TEST_F(LogManagerTest, CsvFieldsReadBackWithPython)
{
    if (!HavePython())
        GTEST_SKIP() << "python3 is not installed";
    // Format 2 writes CSV, and mode 3 names the file by year and month, so runs within one month
    // share it.
    ASSERT_EQ(m_Log.Init("delete", 1000, 2, 3, 10, m_Dir.Path().c_str()), 1);
    // These names hold the characters that matter to CSV: comma, double quote, line breaks and
    // outer spaces. Unless they are quoted properly, a name would split into more columns or more
    // rows.
    const char* names[] = {"/plain.txt", "/a,b.txt", "/say \"hi\".txt", "/new\nline.txt", "/cr\r\nlf.txt",
                           "/ leading and trailing "};
    for (const char* name : names)
        ASSERT_EQ(m_Log.AddItem("DELETE", "ERROR, denied", name), 1);
    ASSERT_EQ(m_Log.Flush(), 1);
    std::string path = m_Dir / ("harbrook_delete_log_" + Stamp("%.4d%.2d") + ".csv");
    EXPECT_STREQ(m_Log.GetFileName(), path.c_str());
    bool ok = false;
    // An independent reader parses the file, so a mistake made in the writer cannot be hidden by
    // the same mistake in the test.
    auto rows = ReadCsvRows(path, {.Strict = true}, &ok);
    ASSERT_TRUE(ok) << ReadWholeFile(path);
    ASSERT_EQ(rows.size(), std::size(names));
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 5u) << i;
        EXPECT_EQ(rows[i][0], Stamp("%.4d/%.2d/%.2d"));
        EXPECT_TRUE(std::regex_match(rows[i][1], std::regex("[0-9]{2}:[0-9]{2}:[0-9]{2}")));
        EXPECT_EQ(rows[i][2], "DELETE");
        EXPECT_EQ(rows[i][3], "ERROR, denied");
        EXPECT_EQ(rows[i][4], names[i]);
    }
}

TEST_F(LogManagerTest, PruningKeepsForeignFilesAndTheCurrentOne)
{
    // Each name misses the log's pattern in one way: an unrelated name, another log, another
    // extension, a suffix without digits, extra text in front, seven digits instead of eight, or a
    // single digit after the date.
    const std::string foreign[] = {"notes.txt", "harbrook_other_log_20200101.txt", "harbrook_delete_log_20200101.csv",
                                   "harbrook_delete_log_backup.txt", "xharbrook_delete_log_20200101.txt",
                                   "harbrook_delete_log_2020010.txt", "harbrook_delete_log_20200101_1.txt"};
    for (const std::string& name : foreign)
        WriteOldFile(m_Dir, name, 40);
    // This log's own older files: one daily, one per run, one monthly.
    const std::string own[] = {"harbrook_delete_log_20200101.txt", "harbrook_delete_log_20200102_101112.txt",
                               "harbrook_delete_log_202001.txt", "harbrook_delete_log_20200103_07.txt"};
    // The first file is 10 days old and the last 13. The first is thus the newest by modification
    // time, although its name carries an earlier date than the second.
    for (size_t i = 0; i < std::size(own); ++i)
        WriteOldFile(m_Dir, own[i], 10 + static_cast<int>(i));

    // History 2: today's file and the newest own one stay.
    ASSERT_EQ(m_Log.Init("delete", 1000, 1, 2, 2, m_Dir.Path().c_str()), 1);
    m_Log.AddItem("DELETE", "OK", "/a");
    // The history of 2 includes today's file, so one older file stays. It is own[0], the most
    // recently modified; the other three are removed.
    ASSERT_EQ(m_Log.Flush(), 1);
    std::set<std::string> expected(std::begin(foreign), std::end(foreign));
    expected.insert(DailyName("delete", "txt"));
    expected.insert(own[0]);
    EXPECT_EQ(DirNames(m_Dir), expected);

    // History 0 still never deletes the file just written.
    ASSERT_EQ(m_Log.Init("delete", 1000, 1, 2, 0, m_Dir.Path().c_str()), 1);
    m_Log.AddItem("DELETE", "OK", "/b");
    ASSERT_EQ(m_Log.Flush(), 1);
    expected.erase(own[0]);
    EXPECT_EQ(DirNames(m_Dir), expected);
    // Mode 2 uses one file per day, so the second Init continued today's file, which now holds /a
    // and /b.
    EXPECT_EQ(ReadLines(m_Dir / DailyName("delete", "txt")).size(), 2u);
}

TEST_F(LogManagerTest, InvalidFormatAtFlushKeepsNothing)
{
    // With mode 1 the unknown format 3 passes Init, whereas mode 0 builds its file name there and
    // refuses it. Here it comes to light at the flush.
    ASSERT_EQ(m_Log.Init("delete", 1000, 3, 1, 10, m_Dir.Path().c_str()), 1);
    m_Log.AddItem("DELETE", "OK", "/a");
    ReportCapture capture;
    EXPECT_EQ(m_Log.Flush(), 0);
    EXPECT_TRUE(capture.Contains("TRV_LogManager::Flush: invalid log format - 3"));
    // The items are dropped, unlike after a failed write, since no later attempt could succeed
    // with this format.
    EXPECT_EQ(m_Log.GetPendingCount(), 0u);
}

TEST_F(LogManagerTest, FailedFlushKeepsItsItems)
{
    ASSERT_EQ(m_Log.Init("delete", 5, 1, 2, 10, m_Dir.Path().c_str()), 1);
    // A directory stands where today's file goes: it cannot be opened.
    std::string blocked = m_Dir / DailyName("delete", "txt");
    // A directory cannot be opened for writing even by a privileged user, so this failure does not
    // depend on who runs the tests.
    ASSERT_EQ(mkdir(blocked.c_str(), 0700), 0);
    {
        ReportCapture capture;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(m_Log.AddItem("DELETE", "OK", ("/f/" + std::to_string(i)).c_str()), 1);
        // The fifth item reaches the threshold and starts the failing write. AddItem returns 0 for
        // the write, but the item itself is kept, as the pending count of 5 shows.
        EXPECT_EQ(m_Log.AddItem("DELETE", "OK", "/f/4"), 0);
        EXPECT_TRUE(capture.Contains("TRV_LogManager::FlushText: cannot open (ERR:"));
        EXPECT_TRUE(capture.Contains(blocked));
        EXPECT_EQ(m_Log.GetPendingCount(), 5u);
        // Not retried at every item: the next attempt comes a threshold later.
        EXPECT_EQ(m_Log.AddItem("DELETE", "OK", "/f/5"), 1);
        EXPECT_EQ(m_Log.GetPendingCount(), 6u);
    }
    ASSERT_EQ(rmdir(blocked.c_str()), 0);
    // An explicit Flush tries at once without waiting for another threshold. All six items arrive
    // in their original order, including the one whose AddItem returned 0.
    ASSERT_EQ(m_Log.Flush(), 1);
    EXPECT_EQ(m_Log.GetPendingCount(), 0u);
    std::vector<std::string> lines = ReadLines(blocked);
    ASSERT_EQ(lines.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(lines[i].substr(20), "DELETE OK /f/" + std::to_string(i));
}

TEST_F(LogManagerTest, PendingItemsAreBounded)
{
    // A threshold of 2 makes the failed writes frequent enough to reach the limit on pending items
    // within 30 calls.
    ASSERT_EQ(m_Log.Init("delete", 2, 2, 2, 10, m_Dir.Path().c_str()), 1);
    std::string blocked = m_Dir / DailyName("delete", "csv");
    ASSERT_EQ(mkdir(blocked.c_str(), 0700), 0);
    ReportCapture capture;
    for (int i = 0; i < 30; ++i)
        m_Log.AddItem("DELETE", "OK", ("/f/" + std::to_string(i)).c_str());
    uint32_t pending = m_Log.GetPendingCount();
    // The exact count depends on where the last failed attempt fell, so a range is checked: at
    // least 20 items must survive, and no more than 22 may pile up.
    EXPECT_GE(pending, 20u);
    EXPECT_LE(pending, 22u);
    EXPECT_TRUE(capture.Contains("TRV_LogManager::Flush: 2 pending log items dropped after failed writes"));
    // With the obstacle gone one flush must write everything that is left.
    ASSERT_EQ(rmdir(blocked.c_str()), 0);
    ASSERT_EQ(m_Log.Flush(), 1);
    std::vector<std::string> lines = ReadLines(blocked);
    ASSERT_EQ(lines.size(), pending);
    // The newest items survive, in order.
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].substr(20), "DELETE,OK,/f/" + std::to_string(30 - pending + i)) << i;
}

TEST_F(LogManagerTest, ClearAllDropsPendingItems)
{
    ASSERT_EQ(m_Log.Init("delete", 100, 1, 0, 10, m_Dir.Path().c_str()), 1);
    m_Log.AddItem("DELETE", "OK", "/a");
    m_Log.AddItem("DELETE", "OK", "/b");
    // Pending items are thrown away without being written, so the Flush that follows finds nothing
    // and leaves the directory empty.
    EXPECT_EQ(m_Log.ClearAll(), 1);
    EXPECT_EQ(m_Log.GetPendingCount(), 0u);
    EXPECT_EQ(m_Log.Flush(), 1);
    EXPECT_EQ(DirNames(m_Dir).size(), 0u);
    // The pool comes back for the next items.
    m_Log.AddItem("DELETE", "OK", "/c");
    // The settings survive ClearAll; the log takes new items without another Init.
    ASSERT_EQ(m_Log.Flush(), 1);
    EXPECT_EQ(ReadLines(m_Log.GetFileName()).size(), 1u);
}

TEST_F(LogManagerTest, ItemsFromManyThreads)
{
    // The threshold of 100 is reached about ten times while the threads run, so batches are
    // written from inside AddItem while other threads are adding.
    ASSERT_EQ(m_Log.Init("delete", 100, 1, 0, 10, m_Dir.Path().c_str()), 1);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < 250; ++i)
                m_Log.AddItem("DELETE", "OK", ("/t" + std::to_string(t) + "/" + std::to_string(i)).c_str());
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_EQ(m_Log.Flush(), 1);
    std::vector<std::string> lines = ReadLines(m_Log.GetFileName());
    ASSERT_EQ(lines.size(), 1000u);
    std::set<std::string> objects;
    for (const std::string& line : lines)
        objects.insert(line.substr(line.rfind(' ') + 1));
    EXPECT_EQ(objects.size(), 1000u);
}

TEST_F(LogManagerTest, SqlNeedsTheOdbcInterface)
{
    // Init accepts the SQL form without a database; whether one can be used is found out at the
    // flush. "oplog" is the table name prefix.
    ASSERT_EQ(m_Log.Init("delete", 100, 4, 2, 10, "oplog"), 1);
    m_Log.AddItem("DELETE", "OK", "/a");
    {
        ReportCapture capture;
        EXPECT_EQ(m_Log.Flush(), 0);
        EXPECT_TRUE(capture.Contains("The ODBC database interface is disabled."));
        EXPECT_TRUE(capture.Contains("Open the options dialog and specify an ODBC data source."));
        // A flush refused for lack of a database keeps its item, just as a failed file write does.
        EXPECT_EQ(m_Log.GetPendingCount(), 1u);
    }
    m_User.EnableOdbc = 1;
    // The / operator binds tighter than +, so the path is joined first and then added to the
    // connection string. SQLite can create a database file but not the directories above it, so
    // connecting fails.
    m_User.OdbcDataSource = "Driver=SQLite3;Database=" + m_Dir / "no/such/dir/log.db";
    ReportCapture capture;
    EXPECT_EQ(m_Log.Flush(), 0);
    EXPECT_TRUE(capture.Contains("Unable to connect to the specified ODBC data source."));
    EXPECT_EQ(m_Log.GetPendingCount(), 1u);
}

namespace {

// The SQL form against a fresh SQLite file, and against the PostgreSQL
// server named by HBK_TEST_PG_CONNECT. Prefixes carry the process id: the
// tests of one run share the PostgreSQL database, each in a process of its own.
class LogManagerSqlTest : public ::testing::TestWithParam<std::string> {
protected:
    // Opens the test's own connection, which is separate from the one the log manager makes from
    // m_User. If no connection string is available, m_Connected stays false and TearDown sends no
    // queries.
    void SetUp() override
    {
        if (GetParam() == "SQLite") {
            m_Connect = "Driver=SQLite3;Database=" + m_Dir / "log.db";
        } else {
            GetTestPgConnect(&m_Connect);
            if (m_Connect.empty())
                return;
        }
        m_Prefix = "hbk" + std::to_string(getpid());
        m_User.EnableOdbc = 1;
        m_User.OdbcDataSource = m_Connect;
        char error[4096] = {};
        ASSERT_EQ(m_Sql.Connect(m_Connect.c_str(), "", "", error, sizeof(error)), 1) << error;
        m_Connected = true;
    }

    // Removes the tables that carry this process's prefix, so a shared server is left as it was
    // found. The name is passed through "%s" because the argument is a format string.
    void TearDown() override
    {
        std::vector<std::string> tables;
        if (m_Connected && m_Sql.GetTableList(m_Prefix.c_str(), &tables)) {
            for (const std::string& table : tables)
                m_Sql.DeleteTable("%s", table.c_str());
        }
    }

    // Sorted here because the order in which a server lists its tables is not fixed; expected
    // lists have to be sorted too.
    std::vector<std::string> Tables()
    {
        std::vector<std::string> tables;
        EXPECT_EQ(m_Sql.GetTableList(m_Prefix.c_str(), &tables), 1);
        std::sort(tables.begin(), tables.end());
        return tables;
    }

    struct Row {
        tagTRV_SQL_TIMESTAMP Date;
        std::string Operation, Status, Object;
    };

    // Returns the rows ordered by object name, not by insertion, so the tests can address them by
    // index.
    std::vector<Row> Rows(const std::string& table)
    {
        std::vector<Row> rows;
        uint32_t id = 0;
        EXPECT_EQ(m_Sql.CreateSqlStatement(&id), 1);
        EXPECT_EQ(m_Sql.ExecuteStatement(id, "SELECT op_date, op_name, op_status, ob_name FROM \"%s\" ORDER BY ob_name",
                                         table.c_str()),
                  1);
        tagTRV_SQL_TIMESTAMP date{};
        // The statement fills these bound buffers again at each fetch, so they have to stay in
        // place until the loop ends, and each row is copied into strings before the next one is
        // read.
        static char operation[64], status[512], object[8192];
        m_Sql.BindResultColumn(id, 1, &date);
        m_Sql.BindResultColumn(id, 2, operation, sizeof(operation));
        m_Sql.BindResultColumn(id, 3, status, sizeof(status));
        m_Sql.BindResultColumn(id, 4, object, sizeof(object));
        while (m_Sql.GetNextRowData(id))
            rows.push_back({date, operation, status, object});
        // The statement goes after the last fetch; its texts have already been copied into the
        // rows.
        m_Sql.DeleteSqlStatement(id);
        return rows;
    }

    // Comes before m_Sql so that the connection to the SQLite file is destroyed first and the
    // directory holding that file after it.
    TempDir m_Dir;
    UserConfigStub m_User;
    TRV_SqlInterface m_Sql;
    std::string m_Connect;
    std::string m_Prefix;
    bool m_Connected = false;
};

}  // namespace

TEST_P(LogManagerSqlTest, RowsKeepTheirTextsIntact)
{
    TRV_LogManager log(nullptr, &m_User);
    ASSERT_EQ(log.Init("delete", 1000, 4, 0, 10, m_Prefix.c_str()), 1);
    // Both kinds of quotes and a piece of SQL: pasted unchanged into a statement, this would end
    // the string early. It has to be stored as plain data.
    const char* tricky = "/it's \"quoted\"'); DROP TABLE x;--";
    ASSERT_EQ(log.AddItem("DELETE", "OK", tricky), 1);
    ASSERT_EQ(log.AddItem("DELETE", "ERROR", "/b\\back\nslash"), 1);
    ASSERT_EQ(log.AddItem("DELETE", "OK", "/ü/名前"), 1);
    ASSERT_EQ(log.Flush(), 1);
    EXPECT_EQ(log.GetPendingCount(), 0u);

    std::string table = log.GetTableName();
    EXPECT_EQ(Tables(), std::vector<std::string>{table});
    // Ordered by name, "/b" comes before "/i" and "/ü" last, so the indexes below differ from the
    // order in which the items were added.
    std::vector<Row> rows = Rows(table);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Object, "/b\\back\nslash");
    EXPECT_EQ(rows[0].Status, "ERROR");
    EXPECT_EQ(rows[1].Object, tricky);
    EXPECT_EQ(rows[1].Status, "OK");
    EXPECT_EQ(rows[2].Object, "/ü/名前");
    tagTRV_DATE today{};
    TRV_GetCurrentDate(&today);
    for (const Row& row : rows) {
        EXPECT_EQ(row.Operation, "DELETE");
        EXPECT_EQ(row.Date.Year, today.Year);
        EXPECT_EQ(row.Date.Month, today.Month);
    }

    // A second flush of the run goes into the same table.
    log.AddItem("DELETE", "OK", "/z");
    // Mode 0 keeps its table name for the whole run, so this row joins the first three.
    ASSERT_EQ(log.Flush(), 1);
    EXPECT_EQ(Rows(table).size(), 4u);
}

TEST_P(LogManagerSqlTest, PruningDropsOnlyThisLogsTables)
{
    // Two daily names and one monthly one, all of the shape this log gives its own tables. The
    // dummy column is enough, because pruning looks at the names and not at the contents.
    const std::string own[] = {m_Prefix + "_harbrook_delete_log_20200101", m_Prefix + "_harbrook_delete_log_20200102",
                               m_Prefix + "_harbrook_delete_log_202001"};
    // Names that only look alike: another log, another shape, LIKE's '_'
    // matching any character, another prefix.
    const std::string foreign[] = {m_Prefix + "_harbrook_delete_log_extra", m_Prefix + "_harbrook_other_log_20200101",
                                   m_Prefix + "_harbrook_delete_log_2020010", m_Prefix + "xharbrook_delete_log_20200101",
                                   m_Prefix + "_harbrook_deletexlog_20200101", m_Prefix + "_other"};
    for (const std::string& table : own)
        ASSERT_EQ(m_Sql.CreateTable(table.c_str(), "x INT"), 1) << table;
    for (const std::string& table : foreign)
        ASSERT_EQ(m_Sql.CreateTable(table.c_str(), "x INT"), 1) << table;

    TRV_LogManager log(nullptr, &m_User);
    // Mode 2 uses one table per day, and the history of 2 counts today's table, so one older table
    // may stay.
    ASSERT_EQ(log.Init("delete", 1000, 4, 2, 2, m_Prefix.c_str()), 1);
    log.AddItem("DELETE", "OK", "/a");
    // Tables have no modification time to go by, so the digits in the name decide. After today's
    // table comes 20200102, which is kept, while 20200101 and 202001 are dropped.
    ASSERT_EQ(log.Flush(), 1);
    std::string current = log.GetTableName();
    EXPECT_EQ(current, m_Prefix + "_harbrook_delete_log_" + Stamp("%.4d%.2d%.2d"));
    // Names sort newest first: today's table and 20200102 stay.
    std::vector<std::string> expected(std::begin(foreign), std::end(foreign));
    expected.push_back(current);
    expected.push_back(own[1]);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Tables(), expected);

    // History 0 keeps the table just written.
    ASSERT_EQ(log.Init("delete", 1000, 4, 2, 0, m_Prefix.c_str()), 1);
    log.AddItem("DELETE", "OK", "/b");
    ASSERT_EQ(log.Flush(), 1);
    // With a history of 0 the last older table goes as well, while the foreign ones and today's
    // remain.
    expected.erase(std::find(expected.begin(), expected.end(), own[1]));
    EXPECT_EQ(Tables(), expected);
    // Both runs of the day wrote to the same table, so it holds /a from the first and /b from the
    // second.
    EXPECT_EQ(Rows(current).size(), 2u);
}

// Runs each SQL test once per entry of SqlServers() and puts the entry into the test's name, so a
// failure shows which database it concerns. SetUp compares the same text to choose the connection.
INSTANTIATE_TEST_SUITE_P(Databases, LogManagerSqlTest, ::testing::ValuesIn(SqlServers()),
                         [](const auto& info) { return info.param; });
