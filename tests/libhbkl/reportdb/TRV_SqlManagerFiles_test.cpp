// The SQLite report database with a database file of its own per report:
// saved, listed, read back and deleted; an older one-file database beside
// it; and what a stop between the "reports" row and the file leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/ReportTestSupport.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportdb/TRV_SqlReportInfo.h"
#include "reportdb/TRV_SqlReportList.h"
#include "support/ReportCapture.h"
#include "reports/TRV_ReportKinds.h"

namespace {

namespace fs = std::filesystem;

class SqlReportFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bool skip = false;
        m_Connect = m_Database.Create("SQLite", &skip);
        ASSERT_FALSE(m_Connect.empty());
        m_Sql = Open();
        ASSERT_TRUE(m_Sql);
    }

    std::unique_ptr<TRV_SqlManager> Open()
    {
        auto sql = std::make_unique<TRV_SqlManager>(nullptr, nullptr, &m_Params);
        char error[4096] = {};
        EXPECT_EQ(sql->Connect(m_Connect.c_str(), "", "", error, sizeof(error)), 1) << error;
        return sql;
    }

    // Stores a report as the engines do (one unit: row, state, a table of
    // files with one row); its id.
    uint32_t Save(TRV_SqlManager* sql, const char* host, int result = 1)
    {
        TRV_ConfigObj state("S", nullptr);
        state.AddField("Host", host, 0);
        sql->ResetState();
        int started = 0;
        uint32_t id = TRV_NO_ID;
        EXPECT_EQ(sql->BeginWrite(&started), 1);
        EXPECT_EQ(sql->CreateReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/05", ("10:00:" + std::to_string(10 + m_Saved++ % 50)).c_str(), host,
                                    "user", "Title", "", 1, 2, "inputs", "sig", &id),
                  1);
        const std::string files = "rp_" + std::to_string(id) + "_files";
        uint32_t statement = 0;
        EXPECT_EQ(sql->SaveReportState(&state, id), 1);
        EXPECT_EQ(sql->CreateTable(files.c_str(), "SizeFiles"), 1);
        EXPECT_EQ(sql->CreateSqlStatement(&statement), 1);
        EXPECT_EQ(sql->ExecuteStatement(statement, "INSERT INTO %s (did, size, attrs, uid, name) VALUES (1, 10, 0, 0, "
                                                   "'a')",
                                        files.c_str()),
                  1);
        sql->DeleteSqlStatement(statement);
        EXPECT_EQ(sql->FinishReport(id, started, result), result);
        return id;
    }

    // The host stored in the report's state and the rows of its files
    // table, read on the connection: "host/rows".
    std::string Read(TRV_SqlManager* sql, uint32_t id)
    {
        TRV_ConfigObj state("S", nullptr);
        if (!sql->LoadReportState(&state, id))
            return "unreadable";
        const char* host = state.GetField("Host");
        uint32_t statement = 0;
        int64_t rows = -1;
        EXPECT_EQ(sql->CreateSqlStatement(&statement), 1);
        if (sql->ExecuteStatement(statement, "SELECT COUNT(*) FROM rp_%u_files", id) &&
            sql->BindResultColumn(statement, 1, &rows))
            sql->GetNextRowData(statement);
        sql->DeleteSqlStatement(statement);
        return std::string(host ? host : "") + "/" + std::to_string(rows);
    }

    // Reports of the hosts "host0", "host1", ...; their ids.
    std::vector<uint32_t> SaveHosts(int count)
    {
        std::vector<uint32_t> ids;
        for (int i = 0; i < count; ++i)
            ids.push_back(Save(m_Sql.get(), ("host" + std::to_string(i)).c_str()));
        return ids;
    }

    // Whether report i of SaveHosts reads back on the connection.
    ::testing::AssertionResult ReadsHost(TRV_SqlManager* sql, const std::vector<uint32_t>& ids, size_t i)
    {
        const std::string read = Read(sql, ids[i]);
        if (read == "host" + std::to_string(i) + "/1")
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "report " << i << " reads " << read;
    }

    std::vector<uint32_t> Listed(TRV_SqlManager* sql)
    {
        TRV_SqlReportList list;
        EXPECT_EQ(list.Load(sql, TRV_SQL_ANY, TRV_SQL_ANY, 1), 1);
        std::vector<uint32_t> ids;
        for (auto* node = list.GetHead(); node; node = node->m_Next)
            ids.push_back(node->m_Item->GetReportId());
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    std::vector<std::string> MainTables(TRV_SqlManager* sql)
    {
        std::vector<std::string> tables;
        EXPECT_EQ(sql->GetTableList("rp_", &tables), 1);
        std::sort(tables.begin(), tables.end());
        return tables;
    }

    size_t WorkFiles() const
    {
        std::error_code error;
        size_t count = 0;
        for (const auto& entry : fs::directory_iterator(std::string(m_Sql->GetReportDirectory()) + "/work", error)) {
            (void)entry;
            ++count;
        }
        return count;
    }

    ReportDatabase m_Database;
    std::string m_Connect;
    TRV_ConfigObj m_Params{"Params", nullptr};
    std::unique_ptr<TRV_SqlManager> m_Sql;
    uint32_t m_Saved = 0;
};

}  // namespace

TEST_F(SqlReportFilesTest, AReportIsSavedListedReadAndDeletedInAFileOfItsOwn)
{
    const std::string main = m_Connect.substr(m_Connect.find("Database=") + 9);
    EXPECT_EQ(std::string(m_Sql->GetReportDirectory()), main + "-reports");

    const uint32_t id = Save(m_Sql.get(), "alpha");
    EXPECT_EQ(m_Sql->GetReportFile(id), main + "-reports/rp_" + std::to_string(id) + ".db");
    EXPECT_TRUE(fs::is_regular_file(m_Sql->GetReportFile(id)));
    EXPECT_EQ(m_Sql->HasReportFile(id), 1);
    EXPECT_EQ(WorkFiles(), 0u);
    // The main file keeps the list only: its schema does not grow.
    EXPECT_TRUE(MainTables(m_Sql.get()).empty());
    TRV_SqlReportInfo info;
    ASSERT_EQ(m_Sql->GetReportInfo(id, &info), 1);
    EXPECT_EQ(info.GetReportStatus(), 1u);

    // Another program lists it and reads its tables under their own names.
    {
        std::unique_ptr<TRV_SqlManager> other = Open();
        EXPECT_EQ(Listed(other.get()), std::vector<uint32_t>{id});
        EXPECT_EQ(Read(other.get(), id), "alpha/1");
        EXPECT_EQ(other->IsTableExists(("rp_" + std::to_string(id) + "_files").c_str()), 1);
        EXPECT_EQ(other->IsTableExists(("rp_" + std::to_string(id) + "_dirs").c_str()), 0);
    }

    // A write that fails leaves neither row nor file.
    const uint32_t failed = Save(m_Sql.get(), "failed", 0);
    EXPECT_EQ(Listed(m_Sql.get()), std::vector<uint32_t>{id});
    EXPECT_FALSE(fs::exists(m_Sql->GetReportFile(failed)));
    EXPECT_EQ(WorkFiles(), 0u);

    EXPECT_EQ(m_Sql->DeleteReport(id), 1);
    EXPECT_TRUE(Listed(m_Sql.get()).empty());
    EXPECT_FALSE(fs::exists(m_Sql->GetReportFile(id)));
    EXPECT_EQ(WorkFiles(), 0u);
}

// More reports than one connection can attach at once are read one after
// another, twice, on one connection.
TEST_F(SqlReportFilesTest, ManyReportsAreReadOnOneConnection)
{
    const std::vector<uint32_t> ids = SaveHosts(14);
    std::unique_ptr<TRV_SqlManager> reader = Open();
    EXPECT_EQ(Listed(reader.get()), ids);
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_TRUE(ReadsHost(reader.get(), ids, i)) << round;
    }
    // Reports are deleted while others are attached.
    for (size_t i = 0; i < ids.size(); i += 2)
        EXPECT_EQ(reader->DeleteReport(ids[i]), 1);
    for (size_t i = 1; i < ids.size(); i += 2)
        EXPECT_TRUE(ReadsHost(reader.get(), ids, i));
    EXPECT_EQ(Listed(m_Sql.get()).size(), ids.size() / 2);
}

// A connection that has read many reports, each file attached in its
// turn, still saves: the report is listed and read back, on that
// connection and on another.
TEST_F(SqlReportFilesTest, AConnectionThatReadManyReportsStillSaves)
{
    const std::vector<uint32_t> ids = SaveHosts(30);
    for (const size_t reads : {8u, 12u, 30u}) {
        SCOPED_TRACE(reads);
        std::unique_ptr<TRV_SqlManager> reader = Open();
        for (size_t i = 0; i < reads; ++i)
            ASSERT_TRUE(ReadsHost(reader.get(), ids, i));
        const uint32_t saved = Save(reader.get(), "saved");
        ASSERT_NE(saved, TRV_NO_ID);
        std::vector<uint32_t> listed = Listed(reader.get());
        EXPECT_TRUE(std::find(listed.begin(), listed.end(), saved) != listed.end());
        EXPECT_EQ(Read(reader.get(), saved), "saved/1");
        EXPECT_EQ(Read(Open().get(), saved), "saved/1");
        // What was read before is read on after the save.
        EXPECT_TRUE(ReadsHost(reader.get(), ids, 0));
        EXPECT_EQ(reader->DeleteReport(saved), 1);
        EXPECT_EQ(WorkFiles(), 0u);
    }
}

// Inside a unit no file is detached: a unit that reads more reports than
// a connection attaches cannot attach the file of a report it saves then,
// and fails with that said, storing nothing; the next unit saves.
TEST_F(SqlReportFilesTest, ASaveThatCannotAttachItsFileFailsAndSaysSo)
{
    const std::vector<uint32_t> ids = SaveHosts(10);
    std::unique_ptr<TRV_SqlManager> reader = Open();
    {
        ReportCapture capture;
        int started = 0;
        uint32_t id = TRV_NO_ID;
        ASSERT_EQ(reader->BeginWrite(&started), 1);
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_TRUE(ReadsHost(reader.get(), ids, i));
        EXPECT_EQ(reader->CreateReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/05", "11:00:00", "failed", "user", "Title", "", 1, 2, "inputs",
                                       "sig", &id),
                  0);
        EXPECT_EQ(reader->FinishReport(id, started, 0), 0);
        EXPECT_TRUE(capture.Contains("Cannot attach the report database file"));
        EXPECT_TRUE(capture.Contains("too many attached databases"));
    }
    EXPECT_EQ(Listed(m_Sql.get()), ids);
    EXPECT_EQ(WorkFiles(), 0u);
    const uint32_t saved = Save(reader.get(), "saved");
    EXPECT_EQ(Read(m_Sql.get(), saved), "saved/1");
    EXPECT_EQ(Listed(m_Sql.get()).size(), ids.size() + 1);
}

// A database whose reports keep their tables in the main file (as older
// versions stored them) lists and reads as before; reports stored since get
// files of their own, and both kinds are read and deleted side by side.
TEST_F(SqlReportFilesTest, AnOldOneFileDatabaseStillListsAndReads)
{
    m_Sql->SetSeparateReportFiles(0);
    const uint32_t old = Save(m_Sql.get(), "old");
    EXPECT_EQ(m_Sql->HasReportFile(old), 0);
    const std::vector<std::string> oldTables{"rp_" + std::to_string(old) + "_files",
                                             "rp_" + std::to_string(old) + "_props"};
    EXPECT_EQ(MainTables(m_Sql.get()), oldTables);
    m_Sql.reset();

    m_Sql = Open();
    EXPECT_EQ(Listed(m_Sql.get()), std::vector<uint32_t>{old});
    EXPECT_EQ(Read(m_Sql.get(), old), "old/1");
    const uint32_t fresh = Save(m_Sql.get(), "new");
    EXPECT_EQ(m_Sql->HasReportFile(fresh), 1);
    EXPECT_EQ(MainTables(m_Sql.get()), oldTables);
    {
        std::unique_ptr<TRV_SqlManager> other = Open();
        EXPECT_EQ(Listed(other.get()), (std::vector<uint32_t>{old, fresh}));
        EXPECT_EQ(Read(other.get(), old), "old/1");
        EXPECT_EQ(Read(other.get(), fresh), "new/1");
    }
    EXPECT_EQ(m_Sql->DeleteReport(old), 1);
    EXPECT_TRUE(MainTables(m_Sql.get()).empty());
    EXPECT_EQ(Read(m_Sql.get(), fresh), "new/1");
    EXPECT_EQ(m_Sql->DeleteReport(fresh), 1);
    EXPECT_TRUE(Listed(m_Sql.get()).empty());
    EXPECT_FALSE(fs::exists(m_Sql->GetReportFile(fresh)));
}

// What a program stopped between the "reports" row and the report's file
// leaves is settled by the next connection: every listed report reads, and
// no file stays without its row.
TEST_F(SqlReportFilesTest, AStopBetweenTheRowAndTheFileLeavesAConsistentList)
{
    struct Case {
        const char* Name;
        // What the stop left, made from a stored report "gone" (and a
        // stored report "kept" beside it).
        std::function<void(TRV_SqlManager*, uint32_t)> Leave;
        bool Listed;  // "gone" listed and readable afterwards
        const char* Warning;
    };
    auto run = [](TRV_SqlManager* sql, const std::string& statement) {
        uint32_t id = 0;
        ASSERT_EQ(sql->CreateSqlStatement(&id), 1);
        ASSERT_EQ(sql->ExecuteSqlStatement(id, statement.c_str()), 1) << statement;
        sql->DeleteSqlStatement(id);
    };
    auto toWork = [](TRV_SqlManager* sql, uint32_t id) {
        fs::rename(sql->GetReportFile(id), sql->GetReportFile(id, 1));
    };
    const Case cases[] = {
        // Committed, stopped before the file took its name; or a delete
        // whose unit did not commit after its file was moved.
        {"committed, not named", [&](TRV_SqlManager* sql, uint32_t id) { toWork(sql, id); }, true,
         "Settled the report database file of report"},
        // A delete committed, stopped before its file was removed.
        {"deleted, file left",
         [&](TRV_SqlManager* sql, uint32_t id) {
             toWork(sql, id);
             run(sql, "DELETE FROM reports WHERE id = " + std::to_string(id));
         },
         false, nullptr},
        // A write whose unit never committed: a file with a journal and no
        // row (the row was rolled back).
        {"never committed",
         [&](TRV_SqlManager* sql, uint32_t id) {
             toWork(sql, id);
             std::ofstream(sql->GetReportFile(id, 1) + "-journal") << "journal";
             run(sql, "DELETE FROM reports WHERE id = " + std::to_string(id));
         },
         false, nullptr},
        // Written outside a unit, named, stopped before the row was
        // complete.
        {"named, row incomplete",
         [&](TRV_SqlManager* sql, uint32_t id) {
             run(sql, "UPDATE reports SET status = 0 WHERE id = " + std::to_string(id));
         },
         false, "Removed an incomplete report from the report database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const uint32_t kept = Save(m_Sql.get(), "kept");
        const uint32_t gone = Save(m_Sql.get(), "gone");
        c.Leave(m_Sql.get(), gone);
        m_Sql.reset();

        ReportCapture capture;
        m_Sql = Open();
        std::vector<uint32_t> expected{kept};
        if (c.Listed)
            expected.push_back(gone);
        EXPECT_EQ(Listed(m_Sql.get()), expected);
        for (uint32_t id : expected)
            EXPECT_EQ(m_Sql->HasReportFile(id), 1) << id;
        if (c.Listed) {
            EXPECT_EQ(Read(m_Sql.get(), gone), "gone/1");
        } else {
            EXPECT_FALSE(fs::exists(m_Sql->GetReportFile(gone)));
        }
        EXPECT_EQ(WorkFiles(), 0u);
        if (c.Warning) {
            EXPECT_TRUE(capture.Contains(c.Warning)) << c.Warning;
        }
        for (uint32_t id : Listed(m_Sql.get()))
            EXPECT_EQ(m_Sql->DeleteReport(id), 1);
    }
}

// Written outside a unit (each call commits its own rows), a report's file
// stays in "work" while its tables are written, whatever units the calls
// open and end, and takes its name when the report is closed.
TEST_F(SqlReportFilesTest, AReportWrittenOutsideAUnitIsNamedWhenClosed)
{
    uint32_t id = TRV_NO_ID;
    ASSERT_EQ(m_Sql->CreateReport(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/05", "10:00:00", "alone", "user", "Title", "", 1, 2, "inputs", "sig",
                                  &id),
              1);
    TRV_ConfigObj state("S", nullptr);
    state.AddField("Host", "alone", 0);
    ASSERT_EQ(m_Sql->SaveReportState(&state, id), 1);
    const std::string files = "rp_" + std::to_string(id) + "_files";
    ASSERT_EQ(m_Sql->CreateTable(files.c_str(), "SizeFiles"), 1);
    EXPECT_EQ(m_Sql->HasReportFile(id), 0);
    EXPECT_TRUE(fs::exists(m_Sql->GetReportFile(id, 1)));
    ASSERT_EQ(m_Sql->CloseReport(id), 1);
    EXPECT_EQ(m_Sql->HasReportFile(id), 1);
    EXPECT_EQ(WorkFiles(), 0u);
    std::unique_ptr<TRV_SqlManager> other = Open();
    EXPECT_EQ(Read(other.get(), id), "alone/0");
}
