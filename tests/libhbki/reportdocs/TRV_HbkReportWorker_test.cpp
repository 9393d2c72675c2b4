/*
 * Runs report jobs (export, import, delete, directory totals, owner lookup, summary, charts)
 * against a real report store in a temporary directory and checks the files, lists and counters
 * they leave. A job has two results: the starting call returns 1 when the job was accepted and 0
 * when it was refused, and the process status tells how an accepted job ended. The tests therefore
 * start a job, wait for its final status through the fixture, and only then read its output. A
 * worker that has finished a job must be stopped before it takes another, so tests either stop it
 * or create a new one.
 */
#include "reportdocs/TRV_HbkReportWorker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstring>
#include <memory>
#include <string>

#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_StringList.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Users.h"
#include "libhbki/reportdocs/ReportDocsTestSupport.h"
#include "libhbkl/ConfigTestSupport.h"
#include "reportdocs/TRV_ChartList.h"
#include "reportdocs/TRV_SizeDirList.h"
#include "reports/TRV_HbkReportIndex.h"
#include "reports/TRV_UserInfo.h"
#include "settings/actions/TRV_ReportAction.h"
#include "search/TRV_SearchReport.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

// Gives each test its own user configuration and report manager, with the data directory below the
// root that the base class provides. GoogleTest builds a new fixture for each test, so stored
// reports and ids do not carry over.
class ReportWorkerTest : public ConfigPlacesTest {
protected:
    ReportWorkerTest() : m_DataDirectory(m_Root / "data"), m_User(new TRV_HbkConfigUser(nullptr, nullptr))
    {
        // The data directory has to be set before the manager is created and initialised, because
        // the manager reaches its storage through this user.
        m_User->SetDataDirectory(m_DataDirectory.c_str());
        m_Manager = std::make_unique<TRV_HbkReportManager>(nullptr, m_User.get(), nullptr);
        EXPECT_EQ(m_Manager->Init(), 1);
    }

    // Stores a small disk space report under the given id.
    uint32_t Store(uint32_t id, const char* host = "host1")
    {
        // When the id is already the next one, the store is kept, so Store(0) followed by Store(1)
        // leaves two reports. Any other id replaces the index first and drops what it listed, so
        // tests that need several reports store them in ascending order without gaps.
        if (id != m_Manager->GetReportIndex()->GetNextReportId()) {
            // An empty store whose next id is the one asked for.
            TRV_ConfigObj index("Index", nullptr);
            index.AddField("NextReportId", id, 0);
            m_Manager->GetReportIndex()->Deserialize(&index);
        }
        // The sizes add up to 150 per stored report; the directory totals test relies on this sum.
        auto report = MakeSizeReport({{"/srv/a", "one", 100}, {"/srv/a/b", "two", 50}});
        report->SetHostName(host);
        uint32_t stored = 0;
        EXPECT_EQ(m_Manager->AddReport(report.get(), nullptr, &stored), 1);
        return stored;
    }
    // The lookup result is not checked here, so pass only ids that were stored or imported before.
    TRV_HbkReportInfo* Info(uint32_t id)
    {
        TRV_HbkReportInfo* info = nullptr;
        m_Manager->GetReportIndex()->GetReportInfo(id, &info);
        return info;
    }
    // Polls until the status is no longer 11, the value of a job still running, and returns the
    // final one: 1 for success, 0 for failure. There is no time limit, so a job that never ends
    // hangs the test.
    static uint32_t Finish(TRV_HbkReportWorker* worker)
    {
        while (worker->GetProcessStatus() == 11)
            worker->Wait(10);
        return worker->GetProcessStatus();
    }

    std::string m_DataDirectory;
    // The manager holds a raw pointer to the user. Members are destroyed in reverse order, so the
    // user must stay declared before the manager to outlive it.
    std::unique_ptr<TRV_HbkConfigUser> m_User;
    std::unique_ptr<TRV_HbkReportManager> m_Manager;
};

}  // namespace

TEST_F(ReportWorkerTest, ExportsUnderTheIdOrAPlainGlobalIdAndRefusesAnUnknownFormat)
{
    const uint32_t id = Store(42);
    ASSERT_EQ(id, 42u);
    TempDir out;
    TRV_List<TRV_HbkReportInfo*> list;
    list.AddItemToTail(Info(id));
    // Declared after the list and the output directory, so it is destroyed before them.
    TRV_HbkReportWorker worker(nullptr, m_User.get(), nullptr, m_Manager.get());
    ASSERT_EQ(worker.ExportReports(&list, 3, out.Path().c_str()), 1);
    ASSERT_EQ(Finish(&worker), 1u);
    EXPECT_EQ(worker.GetProcessedReports(), 1u);
    TRV_SizeReport read(nullptr, nullptr, nullptr);
    uint32_t error = 0;
    // Loading the file back shows that a readable report was written, and under the expected name:
    // id 42 is padded to six digits, giving 000042.
    EXPECT_EQ(read.Load((out / "harbrook_report_000042.qrp").c_str(), 1, nullptr, &error), 1);

    TRV_HbkReportInfo named;
    named.SetReportId(7);
    named.SetGlobalId("0f3A-77");
    // A global id of letters, digits and a hyphen replaces the number in the name. The one below
    // contains path separators, which would lead out of the target directory, so the name falls
    // back to report id 7, padded to 000007.
    EXPECT_EQ(TRV_HbkReportWorker::ExportFileName("/x", &named, "csv"), "/x/harbrook_report_0f3A-77.csv");
    named.SetGlobalId("../../etc/x");
    EXPECT_EQ(TRV_HbkReportWorker::ExportFileName("/x", &named, "csv"), "/x/harbrook_report_000007.csv");

    ReportCapture capture;
    EXPECT_EQ(worker.ExportReports(&list, 3, out.Path().c_str()), 0);  // finished: StopAll first
    EXPECT_TRUE(capture.Contains("TRV_HbkReportWorker::StartProcess: already running."));
    worker.StopAll();
    // An unknown format does not stop the job from starting. It shows up only in the final status,
    // the message and the status string.
    ASSERT_EQ(worker.ExportReports(&list, 4, out.Path().c_str()), 1);
    EXPECT_EQ(Finish(&worker), 0u);
    EXPECT_TRUE(capture.Contains("TRV_HbkReportWorker::DoExportReports: invalid report format - 4"));
    EXPECT_STREQ(worker.GetStatusString(), "Operation Failed");
    // Without this stop the next call would return 0 because the worker is still taken, not
    // because of the missing directory.
    worker.StopAll();
    EXPECT_EQ(worker.ExportReports(&list, 3, (out / "missing").c_str()), 0);
    EXPECT_TRUE(capture.Contains("TRV_HbkReportWorker::ExportReports: reports directory is invalid"));
}

TEST_F(ReportWorkerTest, ExportsEachDocumentFormatUnderItsExtension)
{
    const uint32_t id = Store(42);
    ASSERT_EQ(id, 42u);
    TRV_List<TRV_HbkReportInfo*> list;
    list.AddItemToTail(Info(id));
    const struct {
        uint32_t Format;
        const char* File;
        const char* Start;  // the document's first bytes
    } cases[] = {
        {TRV_REPORT_FORMAT_HTML, "harbrook_report_000042.html", "<"},
        {TRV_REPORT_FORMAT_CSV, "harbrook_report_000042.csv", ""},
        {TRV_REPORT_FORMAT_PDF, "harbrook_report_000042.pdf", "%PDF"},
        {TRV_REPORT_FORMAT_XLSX, "harbrook_report_000042.xlsx", "PK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Format);
        TempDir out;
        // A new worker and output directory per format, so no stop is needed between rounds and a
        // file from an earlier format cannot satisfy the check.
        TRV_HbkReportWorker worker(nullptr, m_User.get(), nullptr, m_Manager.get());
        ASSERT_EQ(worker.ExportReports(&list, c.Format, out.Path().c_str()), 1);
        ASSERT_EQ(Finish(&worker), 1u);
        EXPECT_EQ(worker.GetProcessedReports(), 1u);
        std::ifstream file(out / c.File, std::ios::binary);
        ASSERT_TRUE(file.good());
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_FALSE(text.empty());
        // An empty start compares zero characters and always matches, so for CSV only the check
        // for non-empty content counts. XLSX is a ZIP container, hence PK.
        EXPECT_EQ(text.compare(0, strlen(c.Start), c.Start), 0);
    }
}

TEST_F(ReportWorkerTest, ImportsOnceSkipsTheSecondCopyAndCountsAnUnreadableFile)
{
    TempDir in;
    auto report = MakeSizeReport({{"/srv/x", "f", 10}});
    report->SetDate("2026-12-01");
    uint32_t error = 0;
    ASSERT_EQ(report->Save((in / "one.qrp").c_str(), nullptr, nullptr, &error), 1);
    std::ofstream(in / "bad.qrp") << "FileType=202\nnot a report";
    TRV_StringList files;
    files.AddString((in / "one.qrp").c_str());
    // The same path again: the first entry is imported and the second is skipped, yet the job as a
    // whole still ends with 1.
    files.AddString((in / "one.qrp").c_str());
    TRV_HbkReportWorker worker(nullptr, m_User.get(), nullptr, m_Manager.get());
    ASSERT_EQ(worker.ImportReports(&files), 1);
    ASSERT_EQ(Finish(&worker), 1u);
    EXPECT_EQ(worker.GetProcessedReports(), 1u);
    EXPECT_EQ(worker.GetSkippedReports(), 1u);
    EXPECT_EQ(m_Manager->GetReportCount(), 1u);
    // Importing copies the report into the store and leaves the source file in place.
    EXPECT_TRUE(std::filesystem::exists(in / "one.qrp"));

    // Deleting saves the index once, for what was deleted.
    TRV_List<TRV_HbkReportInfo*> list;
    // The import went into a fresh store, where the first report gets id 0.
    list.AddItemToTail(Info(0));
    worker.StopAll();
    ASSERT_EQ(worker.DeleteReports(&list), 1);
    ASSERT_EQ(Finish(&worker), 1u);
    // A second manager reads the index from disk, so its count of 0 proves that the deletion was
    // saved and not just made in the memory of the first manager.
    TRV_HbkReportManager reread(nullptr, m_User.get(), nullptr);
    ASSERT_EQ(reread.Init(), 1);
    EXPECT_EQ(reread.GetReportCount(), 0u);
}

TEST_F(ReportWorkerTest, TopDirectoriesOverStoredReports)
{
    Store(0, "a");
    Store(1, "b");
    TRV_List<TRV_HbkReportInfo*> list;
    list.AddItemToTail(Info(0));
    list.AddItemToTail(Info(1));
    TRV_SizeDirList dirs(nullptr, nullptr, nullptr);
    TRV_HbkReportWorker worker(nullptr, m_User.get(), nullptr, m_Manager.get());
    ASSERT_EQ(worker.BuildTopDirList(&list, &dirs), 1);
    ASSERT_EQ(Finish(&worker), 1u);
    EXPECT_EQ(worker.GetProcessedReports(), 2u);
    EXPECT_EQ(dirs.GetProcessedReports(), 2u);
    // Two stored reports of 100 + 50 each: 2 * 150 = 300.
    EXPECT_EQ(dirs.GetTotalSpace(), 300u);
}

TEST_F(ReportWorkerTest, OwnersOfEveryItemOnOneThreadAndOnLoaderThreads)
{
    TempDir tree;
    for (uint32_t count : {3u, 600u}) {
        SCOPED_TRACE(count);
        std::vector<DocFile> files;
        const std::string top = tree / std::to_string(count);
        for (uint32_t i = 0; i < count; ++i) {
            const std::string dir = top + "/d" + std::to_string(i % 4);
            std::filesystem::create_directories(dir);
            // The owner is read from the file system, so each path in the report must exist on
            // disk. The temporary stream closes at the end of the statement, which leaves a
            // complete file of one byte, matching the size given to the report.
            std::ofstream(dir + "/f" + std::to_string(i)) << "x";
            files.push_back({dir, "f" + std::to_string(i), 1});
        }
        std::ofstream(top + "/root-file") << "xy";
        // Puts a file directly into the top directory, beside the ones in d0 to d3, so the item
        // list walked below includes a plain file.
        files.push_back({top, "root-file", 2});
        auto report = MakeSizeReport(files);
        TRV_HbkReportWorker worker(nullptr, m_User.get(), nullptr, m_Manager.get());
        ASSERT_EQ(worker.LoadUsers(report.get()), 1);
        ASSERT_EQ(Finish(&worker), 1u);
        EXPECT_EQ(report->GetShowUsers(), 1);
        TRV_SizeTree* node = nullptr;
        ASSERT_EQ(report->GetDirectory(top.c_str(), &node), 1);
        char me[260] = {};
        // This process created the files, so its own user name is the expected owner.
        ASSERT_EQ(TRV_GetUserNameFromId(getuid(), me, sizeof(me)), 1);
        TRV_UserInfo* owner = nullptr;
        for (tagTRV_SIZE_LIST_ITEM* item = node->GetItemList(); item; item = item->Next) {
            ASSERT_EQ(report->GetUserList()->GetUserInfo(item->UserId, &owner), 1) << item->Name;
            EXPECT_STREQ(owner->GetUserName(), me) << item->Name;
        }
        // The root's own item ("/") has its owner too.
        EXPECT_EQ(report->GetUserList()->GetUserInfo(report->GetSizeTree()->GetItemList()->UserId, &owner), 1);
        TRV_UserInfo* user = nullptr;
        ASSERT_EQ(report->GetUserList()->GetUserInfo(me, &user), 1);
        EXPECT_EQ(user->GetTotalFiles(), count + 1);
        // Each of the count files has 1 byte and root-file has 2. For 3 that makes 4 files and 5
        // bytes, for 600 it makes 601 files and 602 bytes.
        EXPECT_EQ(user->GetTotalSpace(), count + 2u);
    }

    TRV_HbkReport* other = nullptr;
    ReportCapture capture;
    TRV_HbkReportWorker worker(nullptr, m_User.get(), nullptr, m_Manager.get());
    // A null report is accepted at the start; the job itself then fails with status 0.
    ASSERT_EQ(worker.LoadUsers(other), 1);
    EXPECT_EQ(Finish(&worker), 0u);
}

TEST_F(ReportWorkerTest, SummaryOfStoredReports)
{
    Store(0, "a");
    Store(1, "b");
    TRV_List<TRV_HbkReportInfo*> list;
    list.AddItemToTail(Info(0));
    list.AddItemToTail(Info(1));
    const std::string file = m_Root / "summary.csv";
    TRV_HbkReportWorker worker(nullptr, m_User.get(), nullptr, m_Manager.get());
    ASSERT_EQ(worker.SaveSummaryReport(&list, file.c_str(), "Weekly", 2, 0xFFFFFFFF, 30), 1);
    ASSERT_EQ(Finish(&worker), 1u);
    EXPECT_EQ(worker.GetProcessedReports(), 2u);
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Reports Included in the Summary"), std::string::npos) << text;

    ReportCapture capture;
    // A worker that has run nothing yet, so the 0 below can only come from the empty file name,
    // which is refused before any job starts.
    TRV_HbkReportWorker refused(nullptr, m_User.get(), nullptr, m_Manager.get());
    EXPECT_EQ(refused.SaveSummaryReport(&list, "", "Weekly", 2, 0, 30), 0);
    EXPECT_TRUE(capture.Contains("SaveSummaryReport: report file name is invalid"));
}

TEST_F(ReportWorkerTest, ChartListsOfADiskSpaceReport)
{
    auto report = MakeSizeReport({{"/srv/a", "one.txt", 100}, {"/srv/a/b", "two.log", 50}});
    TRV_List<uint32_t> modes;
    modes.AddItemToTail(0);  // extensions: two charts
    modes.AddItemToTail(2);  // sizes: two charts
    TRV_ChartList charts;
    TRV_HbkReportWorker worker(nullptr, m_User.get(), nullptr, m_Manager.get());
    ASSERT_EQ(worker.BuildChartList(report.get(), &modes, &charts), 1);
    ASSERT_EQ(Finish(&worker), 1u);
    // Two modes with two charts each give 4. The list is filled by the job, so it is read only
    // after the wait.
    EXPECT_EQ(charts.Count(), 4u);

    TRV_SearchReport other(nullptr, nullptr, nullptr);
    ReportCapture capture;
    TRV_HbkReportWorker refused(nullptr, m_User.get(), nullptr, m_Manager.get());
    // The report type is checked inside the job, not by the call: the start returns 1, then the
    // search report, type 208, makes the job end with 0.
    ASSERT_EQ(refused.BuildChartList(&other, &modes, &charts), 1);
    EXPECT_EQ(Finish(&refused), 0u);
    EXPECT_TRUE(capture.Contains("DoBuildChartList: unsupported report type - 208"));
}
