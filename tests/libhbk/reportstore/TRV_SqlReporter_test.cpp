#include "reportstore/TRV_SqlReporter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "classify/TRV_ClsReport.h"
#include "dup/TRV_DupReport.h"
#include "libhbk/DupTestSupport.h"
#include "libhbk/SearchTestSupport.h"
#include "libhbk/SizeTestSupport.h"
#include "libhbk/classify/ClsReportTestSupport.h"
#include "libhbkl/ReportTestSupport.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportdb/TRV_SqlReportList.h"
#include "search/TRV_SearchReport.h"
#include "size/TRV_SizeReport.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "reports/TRV_ReportKinds.h"

namespace {

struct Stored {
    std::string Host;
    std::string Time;
    bool operator<(const Stored& other) const { return Host + Time < other.Host + other.Time; }
    bool operator==(const Stored& other) const { return Host == other.Host && Time == other.Time; }
};

class SqlReporterTest : public SqlReportTest {
protected:
    // Stores a filled disk space report of the host and time (and global
    // id, when given); its id.
    uint32_t StoreReport(const char* host, const char* time, const char* globalId = nullptr)
    {
        TRV_SizeReport report(nullptr, nullptr, nullptr);
        FillReport(&report);
        report.SetHostName(host);
        report.SetTime(time);
        if (globalId)
            report.SetGlobalId(globalId);
        EXPECT_EQ(report.Save(m_Sql.get(), nullptr), 1);
        return report.GetReportId();
    }

    // The stored reports by host and time.
    std::set<Stored> StoredReports()
    {
        TRV_SqlReportList rows;
        EXPECT_EQ(rows.Load(m_Sql.get(), TRV_SQL_ANY, TRV_SQL_ANY, 0), 1);
        std::set<Stored> out;
        for (auto* node = rows.GetHead(); node; node = node->m_Next) {
            char time[32];
            const tagTRV_TIME& t = node->m_Item->GetTime();
            snprintf(time, sizeof(time), "%02u:%02u:%02u", t.Hour, t.Minute, t.Second);
            out.insert({node->m_Item->GetHostName(), time});
        }
        return out;
    }

    std::vector<uint32_t> StoredIds()
    {
        TRV_SqlReportList rows;
        EXPECT_EQ(rows.Load(m_Sql.get(), TRV_SQL_ANY, TRV_SQL_ANY, 0), 1);
        std::vector<uint32_t> ids;
        for (auto* node = rows.GetHead(); node; node = node->m_Next)
            ids.push_back(node->m_Item->GetReportId());
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // The whole tree of a stored report.
    std::string StoredTree(uint32_t id)
    {
        TRV_SizeReport report(nullptr, nullptr, nullptr);
        if (!report.Load(m_Sql.get(), nullptr, id, 1))
            return "<cannot load " + std::to_string(id) + ">";
        return DumpTree(report.GetSizeTree(), true);
    }

    // Runs the operation to its end; the final status.
    uint32_t Run(TRV_SqlReporter* reporter, int started)
    {
        EXPECT_EQ(started, 1);
        reporter->StopAll();
        return reporter->GetProcessStatus();
    }

    TRV_SqlReporter* NewReporter()
    {
        m_Reporters.push_back(std::make_unique<TRV_SqlReporter>(nullptr, nullptr, nullptr, m_Sql.get()));
        return m_Reporters.back().get();
    }

    void TearDown() override
    {
        m_Reporters.clear();
        SqlReportTest::TearDown();
    }

    std::vector<std::unique_ptr<TRV_SqlReporter>> m_Reporters;
    TempDir m_Dir;
};

}  // namespace

TEST(SqlReporter, ReportFilesAreNamedByTheIdWithAtLeastFourDigits)
{
    char file[TRV_MAX_PATH];
    ASSERT_EQ(TRV_SqlReporter::BuildReportFileName("/backup/", 7, file, sizeof(file)), 1);
    EXPECT_STREQ(file, "/backup/harbrook_report_0007.qrp");
    ASSERT_EQ(TRV_SqlReporter::BuildReportFileName("/backup", 12345, file, sizeof(file)), 1);
    EXPECT_STREQ(file, "/backup/harbrook_report_12345.qrp");
}

TEST(SqlReporter, DirectoryOperationsRefuseAMissingDirectoryWithoutStarting)
{
    TempDir dir;
    const std::string missing = dir / "no such dir";
    TRV_List<uint32_t> ids;
    ids.AddItemToTail(1u);
    TRV_SqlReporter reporter(nullptr, nullptr, nullptr, nullptr);
    for (int mode = 0; mode < 3; ++mode) {
        ReportCapture capture;
        int started = mode == 0 ? reporter.ExportReports(&ids, missing.c_str())
                    : mode == 1 ? reporter.BackupDatabase(missing.c_str())
                                : reporter.RestoreDatabase(missing.c_str());
        EXPECT_EQ(started, 0) << mode;
        EXPECT_TRUE(capture.Contains("Directory does not exist - " + missing)) << mode;
        EXPECT_EQ(reporter.GetProcessStatus(), TRV_STATUS_IDLE);
    }
}

TEST_P(SqlReporterTest, BackupAndRestoreRoundTripThreeReports)
{
    const uint32_t ids[] = {StoreReport("alpha", "10:00:00"), StoreReport("beta", "11:00:00"),
                            StoreReport("gamma", "12:00:00")};
    const std::set<Stored> before = StoredReports();
    const std::string tree = StoredTree(ids[1]);

    TRV_SqlReporter* backup = NewReporter();
    ASSERT_EQ(Run(backup, backup->BackupDatabase(m_Dir.Path().c_str())), TRV_STATUS_COMPLETED);
    EXPECT_EQ(backup->GetProgress(), 100u);
    EXPECT_STREQ(backup->GetStatusString(), "Operation Successfully Completed");
    for (uint32_t id : ids) {
        char file[TRV_MAX_PATH];
        ASSERT_EQ(TRV_SqlReporter::BuildReportFileName(m_Dir.Path().c_str(), id, file, sizeof(file)), 1);
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }

    // The database drifts: one report goes, another comes.
    ASSERT_EQ(m_Sql->DeleteReport(ids[0]), 1);
    StoreReport("delta", "13:00:00");

    TRV_SqlReporter* restore = NewReporter();
    ASSERT_EQ(Run(restore, restore->RestoreDatabase(m_Dir.Path().c_str())), TRV_STATUS_COMPLETED);
    EXPECT_EQ(StoredReports(), before);
    uint32_t betaId = TRV_NO_ID;
    ASSERT_EQ(m_Sql->IsReportExists(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/05", "11:00:00", "beta", &betaId), 1);
    EXPECT_EQ(StoredTree(betaId), tree);
}

TEST_P(SqlReporterTest, ACorruptBackupFileLeavesTheDatabaseAsItWas)
{
    for (const char* host : {"alpha", "beta", "gamma"})
        StoreReport(host, "10:00:00");
    TRV_SqlReporter* backup = NewReporter();
    ASSERT_EQ(Run(backup, backup->BackupDatabase(m_Dir.Path().c_str())), TRV_STATUS_COMPLETED);

    // Another state of the database, then the last backup file is damaged.
    const std::vector<uint32_t> allIds = StoredIds();
    ASSERT_EQ(m_Sql->DeleteReport(allIds[0]), 1);
    StoreReport("delta", "13:00:00");
    const std::set<Stored> before = StoredReports();
    const std::vector<uint32_t> idsBefore = StoredIds();
    std::vector<std::string> trees;
    for (uint32_t id : idsBefore)
        trees.push_back(StoredTree(id));
    char damaged[TRV_MAX_PATH];
    ASSERT_EQ(TRV_SqlReporter::BuildReportFileName(m_Dir.Path().c_str(), allIds[2], damaged, sizeof(damaged)), 1);
    std::string text = ReadText(damaged);
    ASSERT_GT(text.size(), 200u);
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << text.substr(0, text.size() / 2);

    ReportCapture capture;
    TRV_SqlReporter* restore = NewReporter();
    EXPECT_EQ(Run(restore, restore->RestoreDatabase(m_Dir.Path().c_str())), TRV_STATUS_FAILED);
    EXPECT_STREQ(restore->GetStatusString(), "Operation Failed");
    char name[64];
    snprintf(name, sizeof(name), "harbrook_report_%.4u.qrp", allIds[2]);
    EXPECT_TRUE(capture.Contains(std::string("TRV_SqlReporter::DoRestoreDatabase: Cannot restore report file - ") +
                                 name));
    EXPECT_EQ(StoredReports(), before);
    EXPECT_EQ(StoredIds(), idsBefore);
    for (size_t i = 0; i < idsBefore.size(); ++i)
        EXPECT_EQ(StoredTree(idsBefore[i]), trees[i]);
}

// A restore writes a few reports to a unit: a damaged file after the first
// units were committed still leaves the database as it was, and a backup
// of more reports than one unit takes restores whole.
TEST_P(SqlReporterTest, ARestoreOfManyReportsIsUndoneWholeByALateDamagedFile)
{
    for (int i = 0; i < 14; ++i)
        StoreReport(("host" + std::to_string(i)).c_str(), "10:00:00");
    const std::set<Stored> all = StoredReports();
    TRV_SqlReporter* backup = NewReporter();
    ASSERT_EQ(Run(backup, backup->BackupDatabase(m_Dir.Path().c_str())), TRV_STATUS_COMPLETED);
    const std::vector<uint32_t> allIds = StoredIds();
    for (uint32_t id : allIds)
        ASSERT_EQ(m_Sql->DeleteReport(id), 1);
    StoreReport("delta", "13:00:00");
    const std::set<Stored> before = StoredReports();

    // The thirteenth file in name order: two units are in when it fails.
    char damaged[TRV_MAX_PATH];
    ASSERT_EQ(TRV_SqlReporter::BuildReportFileName(m_Dir.Path().c_str(), allIds[12], damaged, sizeof(damaged)), 1);
    const std::string text = ReadText(damaged);
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << text.substr(0, text.size() / 2);
    {
        ReportCapture capture;
        TRV_SqlReporter* restore = NewReporter();
        EXPECT_EQ(Run(restore, restore->RestoreDatabase(m_Dir.Path().c_str())), TRV_STATUS_FAILED);
    }
    EXPECT_EQ(StoredReports(), before);

    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << text;
    TRV_SqlReporter* restore = NewReporter();
    ASSERT_EQ(Run(restore, restore->RestoreDatabase(m_Dir.Path().c_str())), TRV_STATUS_COMPLETED);
    EXPECT_EQ(StoredReports(), all);
}

// A backup of many reports, which a PostgreSQL server takes on several
// connections at once: restored whole, every report with its own tree, a
// report held by two files stored once; a damaged file among them still
// leaves the database as it was, whichever connection met it.
TEST_P(SqlReporterTest, ARestoreOfManyReportsOverSeveralConnectionsIsWholeOrNothing)
{
    constexpr int kReports = 40;
    std::map<std::string, uint32_t> ids;
    for (int i = 0; i < kReports; ++i) {
        const std::string host = "host" + std::to_string(i);
        ids[host] = StoreReport(host.c_str(), "10:00:00",
                                (std::string(38, '0') + std::to_string(i % 10) + std::to_string(i / 10)).c_str());
    }
    std::map<std::string, std::string> trees;
    for (const auto& [host, id] : ids)
        trees[host] = StoredTree(id);
    const std::set<Stored> all = StoredReports();
    ASSERT_EQ(all.size(), static_cast<size_t>(kReports));
    TRV_SqlReporter* backup = NewReporter();
    ASSERT_EQ(Run(backup, backup->BackupDatabase(m_Dir.Path().c_str())), TRV_STATUS_COMPLETED);
    const std::vector<uint32_t> allIds = StoredIds();
    // One report twice in the backup, under a name that sorts last.
    char first[TRV_MAX_PATH];
    ASSERT_EQ(TRV_SqlReporter::BuildReportFileName(m_Dir.Path().c_str(), allIds[0], first, sizeof(first)), 1);
    std::ofstream(m_Dir / "zz_copy.qrp", std::ios::binary) << ReadText(first);
    for (uint32_t id : allIds)
        ASSERT_EQ(m_Sql->DeleteReport(id), 1);
    StoreReport("delta", "13:00:00");
    const std::set<Stored> before = StoredReports();

    char damaged[TRV_MAX_PATH];
    ASSERT_EQ(TRV_SqlReporter::BuildReportFileName(m_Dir.Path().c_str(), allIds[33], damaged, sizeof(damaged)), 1);
    const std::string text = ReadText(damaged);
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << text.substr(0, text.size() / 2);
    {
        ReportCapture capture;
        TRV_SqlReporter* restore = NewReporter();
        EXPECT_EQ(Run(restore, restore->RestoreDatabase(m_Dir.Path().c_str())), TRV_STATUS_FAILED);
        EXPECT_TRUE(capture.Contains("Cannot restore report file - "));
    }
    EXPECT_EQ(StoredReports(), before);

    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << text;
    TRV_SqlReporter* restore = NewReporter();
    ASSERT_EQ(Run(restore, restore->RestoreDatabase(m_Dir.Path().c_str())), TRV_STATUS_COMPLETED);
    EXPECT_EQ(restore->GetProgress(), 100u);
    EXPECT_EQ(StoredReports(), all);
    TRV_SqlReportList rows;
    ASSERT_EQ(rows.Load(m_Sql.get(), TRV_SQL_ANY, TRV_SQL_ANY, 0), 1);
    for (auto* node = rows.GetHead(); node; node = node->m_Next)
        EXPECT_EQ(StoredTree(node->m_Item->GetReportId()), trees[node->m_Item->GetHostName()])
            << node->m_Item->GetHostName();
}

TEST_P(SqlReporterTest, ImportingTheSameReportTwiceStoresItOnce)
{
    const uint32_t id = StoreReport("alpha", "10:00:00");
    TRV_List<uint32_t> ids;
    ids.AddItemToTail(id);
    TRV_SqlReporter* exporter = NewReporter();
    ASSERT_EQ(Run(exporter, exporter->ExportReports(&ids, m_Dir.Path().c_str())), TRV_STATUS_COMPLETED);
    char file[TRV_MAX_PATH];
    ASSERT_EQ(TRV_SqlReporter::BuildReportFileName(m_Dir.Path().c_str(), id, file, sizeof(file)), 1);
    ASSERT_EQ(m_Sql->DeleteReport(id), 1);

    TRV_List<uint32_t> files;
    files.AddItemToTail(0u, file);
    files.AddItemToTail(0u, file);
    TRV_SqlReporter* importer = NewReporter();
    ASSERT_EQ(Run(importer, importer->ImportReports(&files)), TRV_STATUS_COMPLETED);
    EXPECT_EQ(StoredReports(), (std::set<Stored>{{"alpha", "10:00:00"}}));
    TRV_SqlReporter* again = NewReporter();
    ASSERT_EQ(Run(again, again->ImportReports(&files)), TRV_STATUS_COMPLETED);
    EXPECT_EQ(StoredIds().size(), 1u);
}

// Two runs of one host in the same second are two reports when their files
// come back; each file imported again is still stored once.
TEST_P(SqlReporterTest, ImportingTwoRunsOfOneSecondStoresBoth)
{
    TRV_List<uint32_t> ids;
    ids.AddItemToTail(StoreReport("alpha", "10:00:00", "run-a"));
    ids.AddItemToTail(StoreReport("alpha", "10:00:00", "run-b"));
    TRV_SqlReporter* exporter = NewReporter();
    ASSERT_EQ(Run(exporter, exporter->ExportReports(&ids, m_Dir.Path().c_str())), TRV_STATUS_COMPLETED);
    TRV_List<uint32_t> files;
    for (auto* node = ids.GetHead(); node; node = node->m_Next) {
        char file[TRV_MAX_PATH];
        ASSERT_EQ(TRV_SqlReporter::BuildReportFileName(m_Dir.Path().c_str(), node->m_Item, file, sizeof(file)), 1);
        files.AddItemToTail(0u, file);
        ASSERT_EQ(m_Sql->DeleteReport(node->m_Item), 1);
    }
    for (int round = 0; round < 2; ++round) {
        TRV_SqlReporter* importer = NewReporter();
        ASSERT_EQ(Run(importer, importer->ImportReports(&files)), TRV_STATUS_COMPLETED);
        EXPECT_EQ(StoredIds().size(), 2u) << "round " << round;
    }
}

TEST_P(SqlReporterTest, ABackupThatMissesAReportEndsWithErrors)
{
    const uint32_t size = StoreReport("alpha", "10:00:00");
    const uint32_t deleted = AddReport(TRV_REPORT_TYPE_DELETE, "2024/03/05", "10:00:00", "alpha", "sig");
    ReportCapture capture;
    TRV_SqlReporter* backup = NewReporter();
    EXPECT_EQ(Run(backup, backup->BackupDatabase(m_Dir.Path().c_str())), TRV_STATUS_COMPLETED_WITH_ERRORS);
    EXPECT_EQ(backup->GetFailedItems(), std::vector<uint32_t>{deleted});
    EXPECT_TRUE(capture.Contains("TRV_SqlReporter::DoExportReport: unsupported report type - 217"));
    EXPECT_EQ(backup->GetRepStatus(), 5u);
    char file[TRV_MAX_PATH];
    ASSERT_EQ(TRV_SqlReporter::BuildReportFileName(m_Dir.Path().c_str(), size, file, sizeof(file)), 1);
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_P(SqlReporterTest, ClearingRemovesEveryReportWithItsTables)
{
    const uint32_t id = StoreReport("alpha", "10:00:00");
    StoreReport("beta", "10:00:00");
    TRV_SqlReporter* clear = NewReporter();
    ASSERT_EQ(Run(clear, clear->ClearDatabase()), TRV_STATUS_COMPLETED);
    EXPECT_EQ(m_Sql->IsTableExists("reports"), 0);
    EXPECT_EQ(m_Sql->IsTableExists(("rp_" + std::to_string(id) + "_dirs").c_str()), 0);
    // Without a "reports" table there is nothing to clear.
    TRV_SqlReporter* again = NewReporter();
    EXPECT_EQ(Run(again, again->ClearDatabase()), TRV_STATUS_COMPLETED);
    // A restore from a directory without report files leaves an empty database.
    TRV_SqlReporter* restore = NewReporter();
    ASSERT_EQ(Run(restore, restore->RestoreDatabase(m_Dir.Path().c_str())), TRV_STATUS_COMPLETED);
    EXPECT_EQ(m_Sql->IsTableExists("reports"), 1);
    EXPECT_TRUE(StoredIds().empty());
}

TEST_P(SqlReporterTest, AReporterRunsOneOperationInItsLife)
{
    StoreReport("alpha", "10:00:00");
    TRV_List<uint32_t> ids;
    TRV_SqlReporter* reporter = NewReporter();
    ASSERT_EQ(Run(reporter, reporter->DeleteReports(&ids)), TRV_STATUS_COMPLETED);
    ReportCapture capture;
    EXPECT_EQ(reporter->ClearDatabase(), 0);
    EXPECT_TRUE(capture.Contains("TRV_SqlReporter::StartExport: already running."));
    EXPECT_EQ(StoredIds().size(), 1u);
    EXPECT_STREQ(reporter->GetOperationName(), "Delete");
}

TEST_P(SqlReporterTest, BackupRestoreExportAndImportCarryDuplicateClassificationAndSearchReports)
{
    StoreReport("alpha", "10:00:00");
    TRV_DupReport dup(nullptr, nullptr, nullptr);
    FillDupReport(&dup);
    ASSERT_EQ(dup.Save(m_Sql.get(), nullptr), 1);
    TRV_ClsReport cls(nullptr, nullptr, nullptr);
    cls_test::ReportPlugin plugin;
    cls_test::FillReport(&cls, &plugin);
    ASSERT_EQ(cls.Save(m_Sql.get(), nullptr), 1);
    TRV_SearchReport search(nullptr, nullptr, nullptr);
    FillSearchReport(&search);
    search.SetHostName("search host");
    uint32_t searchId = TRV_NO_ID;
    ASSERT_EQ(search.Save(m_Sql.get(), nullptr, &searchId), 1);

    // The reports of each type as stored now.
    auto storedOfType = [&](uint32_t type) {
        TRV_SqlReportList rows;
        EXPECT_EQ(rows.Load(m_Sql.get(), type, TRV_SQL_ANY, 0), 1);
        std::vector<std::string> texts;
        for (auto* node = rows.GetHead(); node; node = node->m_Next) {
            const uint32_t id = node->m_Item->GetReportId();
            if (type == TRV_REPORT_TYPE_DUPLICATES) {
                TRV_DupReport loaded(nullptr, nullptr, nullptr);
                texts.push_back(loaded.Load(m_Sql.get(), nullptr, id) ? DumpSets(loaded) : "<cannot load>");
            } else if (type == TRV_REPORT_TYPE_SEARCH) {
                TRV_SearchReport loaded(nullptr, nullptr, nullptr);
                texts.push_back(loaded.Load(m_Sql.get(), nullptr, id) ? DumpResults(loaded) : "<cannot load>");
            } else {
                TRV_ClsReport loaded(nullptr, nullptr, nullptr);
                texts.push_back(loaded.Load(m_Sql.get(), nullptr, id, 1) ? cls_test::ReportText(&loaded)
                                                                          : "<cannot load>");
            }
        }
        return texts;
    };
    EXPECT_EQ(storedOfType(TRV_REPORT_TYPE_DUPLICATES), std::vector<std::string>{DumpSets(dup)});
    EXPECT_EQ(storedOfType(TRV_REPORT_TYPE_CLASSIFICATION), std::vector<std::string>{cls_test::ReportText(&cls)});
    EXPECT_EQ(storedOfType(TRV_REPORT_TYPE_SEARCH), std::vector<std::string>{DumpResults(search)});
    const std::set<Stored> before = StoredReports();

    TRV_SqlReporter* backup = NewReporter();
    ASSERT_EQ(Run(backup, backup->BackupDatabase(m_Dir.Path().c_str())), TRV_STATUS_COMPLETED);
    ASSERT_EQ(m_Sql->DeleteReport(dup.GetReportId()), 1);
    ASSERT_EQ(m_Sql->DeleteReport(cls.GetReportId()), 1);
    ASSERT_EQ(m_Sql->DeleteReport(searchId), 1);
    TRV_SqlReporter* restore = NewReporter();
    ASSERT_EQ(Run(restore, restore->RestoreDatabase(m_Dir.Path().c_str())), TRV_STATUS_COMPLETED);
    EXPECT_EQ(StoredReports(), before);
    EXPECT_EQ(storedOfType(TRV_REPORT_TYPE_DUPLICATES), std::vector<std::string>{DumpSets(dup)});
    EXPECT_EQ(storedOfType(TRV_REPORT_TYPE_CLASSIFICATION), std::vector<std::string>{cls_test::ReportText(&cls)});
    EXPECT_EQ(storedOfType(TRV_REPORT_TYPE_SEARCH), std::vector<std::string>{DumpResults(search)});

    // Export the three, remove them, import them twice: each comes back once.
    TRV_List<uint32_t> rows;
    for (uint32_t type : {TRV_REPORT_TYPE_DUPLICATES, TRV_REPORT_TYPE_CLASSIFICATION, TRV_REPORT_TYPE_SEARCH}) {
        TRV_SqlReportList list;
        ASSERT_EQ(list.Load(m_Sql.get(), type, TRV_SQL_ANY, 0), 1);
        ASSERT_EQ(list.Count(), 1u);
        rows.AddItemToTail(list.GetHead()->m_Item->GetReportId());
    }
    TempDir exported;
    TRV_SqlReporter* exporter = NewReporter();
    ASSERT_EQ(Run(exporter, exporter->ExportReports(&rows, exported.Path().c_str())), TRV_STATUS_COMPLETED);
    TRV_List<uint32_t> files;
    for (auto* node = rows.GetHead(); node; node = node->m_Next) {
        char file[TRV_MAX_PATH];
        ASSERT_EQ(TRV_SqlReporter::BuildReportFileName(exported.Path().c_str(), node->m_Item, file, sizeof(file)), 1);
        files.AddItemToTail(0u, file);
        ASSERT_EQ(m_Sql->DeleteReport(node->m_Item), 1);
    }
    for (int round = 0; round < 2; ++round) {
        TRV_SqlReporter* importer = NewReporter();
        ASSERT_EQ(Run(importer, importer->ImportReports(&files)), TRV_STATUS_COMPLETED);
    }
    EXPECT_EQ(StoredReports(), before);
    EXPECT_EQ(storedOfType(TRV_REPORT_TYPE_DUPLICATES), std::vector<std::string>{DumpSets(dup)});
    EXPECT_EQ(storedOfType(TRV_REPORT_TYPE_CLASSIFICATION), std::vector<std::string>{cls_test::ReportText(&cls)});
    EXPECT_EQ(storedOfType(TRV_REPORT_TYPE_SEARCH), std::vector<std::string>{DumpResults(search)});
}

INSTANTIATE_TEST_SUITE_P(Servers, SqlReporterTest, ::testing::ValuesIn(SqlServers()), ParamName);

TEST_P(SqlReporterTest, AReportTableThatCannotBeReadIsNotDropped)
{
    // The PostgreSQL driver keeps the error record of a failed query past
    // the statement (a leak the sanitizer reports); the case needs a query
    // that fails, so it runs on SQLite.
    if (GetParam() != "SQLite")
        GTEST_SKIP() << "needs a failing query";
    const uint32_t id = StoreReport("alpha", "10:00:00");
    uint32_t statement = 0;
    ASSERT_EQ(m_Sql->CreateSqlStatement(&statement), 1);
    ASSERT_EQ(m_Sql->ExecuteStatement(statement, "ALTER TABLE reports RENAME COLUMN hname TO hname_old"), 1);
    m_Sql->DeleteSqlStatement(statement);
    ReportCapture capture;
    TRV_SqlReporter* clear = NewReporter();
    EXPECT_EQ(Run(clear, clear->ClearDatabase()), TRV_STATUS_FAILED);
    EXPECT_TRUE(capture.Contains("TRV_SqlReporter::DoClearDatabase: Cannot read the stored reports"));
    // Dropping "reports" now would leave the report's own tables behind, unnamed.
    EXPECT_EQ(m_Sql->IsTableExists("reports"), 1);
    EXPECT_EQ(m_Sql->IsTableExists(("rp_" + std::to_string(id) + "_dirs").c_str()), 1);
}
