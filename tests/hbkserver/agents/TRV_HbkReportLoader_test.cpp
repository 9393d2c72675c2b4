// The report loader against the real agents of a server on loopback (TLS,
// checked logins): export, import, send, label, delete and archive touch
// exactly the chosen reports and give exact files and counts; names built
// from server data stay inside the target directory; a stopped run ends
// canceled.
#include "reportdocs/TRV_HbkReportLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "agents/TRV_HarbrookFact.h"
#include "config/TRV_HbkUser.h"
#include "config/TRV_HbkUserList.h"
#include "libhbki/reportdocs/ReportDocsTestSupport.h"
#include "net/TRV_NetSettings.h"
#include "remote/TRV_HarbrookInterface.h"
#include "remote/TRV_HarbrookServer.h"
#include "reportdocs/TRV_ClsChangeReport.h"
#include "reportdocs/TRV_SizeChangeReport.h"
#include "reportdocs/TRV_SizeDirList.h"
#include "search/TRV_SearchReport.h"
#include "settings/TRV_SearchOperation.h"
#include "reports/TRV_HbkReportIndex.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "service/TRV_HarbrookCtrl.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

// One server: a controller that was not started, its report store in the
// test's directory, the real agents behind a TLS command server.
struct LoaderServer {
    // The order matters: the data directory comes first because the report store and the reports
    // directory name are built on it, and the factory must exist before the server that takes it.
    // The checks are EXPECT because a constructor cannot use gtest's fatal ASSERT macros.
    LoaderServer()
    {
        TRV_HbkConfigUser* user = Controller.GetUserConfig();
        user->SetDataDirectory(Dir.Path().c_str());
        TRV_HbkUser* added = nullptr;
        EXPECT_EQ(user->GetUserList()->AddUser("alice", "alice-pw", 0x3FFF, &added), 1);
        EXPECT_EQ(Controller.GetReportManager()->Init(), 1);
        Factory = std::make_unique<TRV_HarbrookFact>(Controller.GetConfig(), user, Controller.GetMessageLog(),
                                                     &Controller);
        TRV_NetSettings settings;
        settings.CertificateFile = Dir / "server.crt";
        settings.KeyFile = Dir / "server.key";
        settings.BindAddress = "127.0.0.1";
        // Report files travel only inside the reports directory.
        char reports[4096] = {};
        EXPECT_EQ(user->BuildReportsDirName(reports, sizeof(reports)), 1);
        settings.ReportsDirectory = reports;
        uint32_t error = 0;
        // Port 0 lets the system pick a free port, which Connect() reads back with GetPort(). Two
        // of these servers can therefore run side by side in one test.
        Server = std::make_unique<TRV_HarbrookServer>(Factory.get(), 0, settings, &error);
        EXPECT_TRUE(Server->IsObjectValid()) << error;
        // Factory and server need each other: the server takes the factory in its constructor, so
        // the way back can be set only now.
        Factory->SetCmdServer(Server.get());
    }
    ~LoaderServer()
    {
        // The server holds a raw pointer to the factory and the factory one to the controller, so
        // they go in this order. Controller and Dir are members and outlive this body.
        Server.reset();
        Factory.reset();
    }

    std::unique_ptr<TRV_HarbrookInterface> Connect()
    {
        TRV_NetSettings settings;
        // The server's own certificate serves as the CA file, so the client accepts just this
        // server's directory's certificate.
        settings.CaFile = Dir / "server.crt";
        auto client = std::make_unique<TRV_HarbrookInterface>(settings);
        uint32_t error = 0, status = 0, id = 0, permissions = 0;
        EXPECT_EQ(client->Connect("127.0.0.1", Server->GetPort(), 10000, &error), 1) << error;
        EXPECT_EQ(client->Login("alice", "alice-pw", &status, &id, &permissions), 1);
        // Login's return value and the status it hands back are separate results; both must be 1.
        EXPECT_EQ(status, 1u);
        return client;
    }

    // Stores a disk space report; its id.
    uint32_t Store(const char* host, const char* time, const char* globalId)
    {
        // Each stored report has two files of 100 + 50 = 150 bytes. Later totals rest on this:
        // three reports make 450 bytes, two reports make 4 files.
        auto report = MakeSizeReport({{"/srv/a", "one", 100}, {"/srv/a/b", "two", 50}});
        report->SetHostName(host);
        report->SetDate("2026-12-01");
        report->SetTime(time);
        report->SetGlobalId(globalId);
        report->SetInputSignature(host);
        uint32_t id = 0;
        EXPECT_EQ(Controller.GetReportManager()->AddReport(report.get(), nullptr, &id), 1);
        return id;
    }

    // The ids (and labels) of the stored reports.
    std::map<uint32_t, std::string> Stored()
    {
        // The map sorts by id and copies each label into a string, so the result can be compared
        // whole and stays valid after the lock is released. The lock is needed because the
        // server's agents can change the index while a test reads it.
        std::map<uint32_t, std::string> ids;
        TRV_HbkReportManager* manager = Controller.GetReportManager();
        std::lock_guard<std::recursive_mutex> guard(manager->GetLock());
        for (auto* node = manager->GetReportIndex()->GetHead(); node; node = node->m_Next)
            ids[node->m_Item->GetReportId()] = node->m_Item->GetLabel();
        return ids;
    }

    // Declared first and so destroyed last: the directory must still be there while the
    // controller, factory and server go away.
    TempDir Dir;
    TRV_HarbrookCtrl Controller;
    std::unique_ptr<TRV_HarbrookFact> Factory;
    std::unique_ptr<TRV_HarbrookServer> Server;
};

// Polls until the run leaves status 11 and returns how it ended. In these tests 1 is a success, 0
// a failure and 17 a canceled run, while 10 means that no run is under way. Call it only after a
// start call returned 1.
uint32_t FinishLoader(TRV_HbkReportLoader* loader)
{
    while (loader->GetProcessStatus() == 11)
        loader->Wait(10);
    return loader->GetProcessStatus();
}

// Lists the bare names of one directory level, whatever they are. Comparing the whole set
// therefore also catches a leftover partial file, not just a missing one.
std::set<std::string> FilesIn(const std::string& dir)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// Three reports with the same content but different global ids are stored on one server and then
// listed through a real client. Tests pick reports by id through List() and hand them to a loader
// from Loader().
class ReportLoaderServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Plain = m_Source.Store("host1", "10:00:00", "gid-1");
        // This global id is a path: joined to a target directory such as m_Out/f3 it would resolve
        // to m_Out/x, outside the target.
        m_Unsafe = m_Source.Store("host2", "11:00:00", "../x");
        // With no global id a file name has to come from the report id instead.
        m_Third = m_Source.Store("host2", "12:00:00", "");
        m_Client = m_Source.Connect();
        // The index is a snapshot taken after the three Store() calls. It does not follow later
        // changes on the server, so a test can still name a report that has been deleted there.
        ASSERT_EQ(m_Client->GetReportIndex(&m_Index), 1);
        ASSERT_EQ(m_Index.Count(), 3u);
    }
    // The list of the index's infos of those ids (the index owns them).
    TRV_List<TRV_HbkReportInfo*>* List(const std::vector<uint32_t>& ids)
    {
        // An id may occur more than once and then gives the same info pointer again; the stopped
        // run below uses that.
        auto list = std::make_unique<TRV_List<TRV_HbkReportInfo*>>();
        for (uint32_t id : ids) {
            TRV_HbkReportInfo* info = nullptr;
            EXPECT_EQ(m_Index.GetReportInfo(id, &info), 1);
            list->AddItemToTail(info);
        }
        // The fixture keeps each list until the test ends, because callers get a raw pointer and
        // the loader's run goes on after the start call has returned.
        m_Lists.push_back(std::move(list));
        return m_Lists.back().get();
    }
    // Works on m_Client's server unless another client is given. A new loader for each run keeps
    // its status and counts apart from those of earlier runs.
    std::unique_ptr<TRV_HbkReportLoader> Loader(TRV_HarbrookInterface* server = nullptr)
    {
        return std::make_unique<TRV_HbkReportLoader>(nullptr, nullptr, nullptr,
                                                     server ? server : m_Client.get());
    }

    // The order of the members matters: m_Index is built from this server's configuration and
    // m_Client is connected to it, so both must be destroyed before it.
    LoaderServer m_Source;
    uint32_t m_Plain = 0, m_Unsafe = 0, m_Third = 0;
    std::unique_ptr<TRV_HarbrookInterface> m_Client;
    TRV_HbkReportIndex m_Index{m_Source.Controller.GetConfig(), m_Source.Controller.GetUserConfig()};
    std::vector<std::unique_ptr<TRV_List<TRV_HbkReportInfo*>>> m_Lists;
    TempDir m_Out;
};

}  // namespace

TEST_F(ReportLoaderServerTest, ExportsNamedByPlainGlobalIdsInEveryFormatAndFailsAnUnknownOne)
{
    // Pads to at least six digits, as the loader does in file names: id 7 becomes 000007.
    auto id6 = [](uint32_t id) {
        char text[32];
        snprintf(text, sizeof(text), "%.6u", id);
        return std::string(text);
    };
    // Only the plain global id appears in a file name; the path-like and the empty one fall back
    // to the report id. Format 4 is the refused one and must leave its directory empty.
    struct Case {
        uint32_t Format;
        uint32_t Status;
        std::set<std::string> Files;
    } cases[] = {
        {3, 1, {"harbrook_report_gid-1.qrp", "harbrook_report_" + id6(m_Unsafe) + ".qrp",
                "harbrook_report_" + id6(m_Third) + ".qrp"}},
        {16, 1, {"harbrook_report_gid-1.xlsx", "harbrook_report_" + id6(m_Unsafe) + ".xlsx",
                 "harbrook_report_" + id6(m_Third) + ".xlsx"}},
        {4, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Format);
        // One directory per format, so that the file set of one case cannot hide or add to that of
        // the next. It has to exist beforehand, since ExportReports refuses a missing one.
        const std::string dir = m_Out / ("f" + std::to_string(c.Format));
        std::filesystem::create_directories(dir);
        auto loader = Loader();
        ReportCapture capture;
        // The start succeeds even for the unknown format. The format is judged inside the run, so
        // that failure shows in the final status and the captured message, not in this return
        // value.
        ASSERT_EQ(loader->ExportReports(List({m_Plain, m_Unsafe, m_Third}), c.Format, dir.c_str()), 1);
        EXPECT_EQ(FinishLoader(loader.get()), c.Status);
        EXPECT_EQ(FilesIn(dir), c.Files);
        EXPECT_EQ(loader->GetProcessedReports(), c.Status ? 3u : 0u);
        if (!c.Status) {
            EXPECT_TRUE(capture.Contains("DoExportReports: invalid report format - 4"));
        }
    }
    // Nothing was written beside the target directories.
    EXPECT_FALSE(std::filesystem::exists(m_Out / "x"));
    EXPECT_FALSE(std::filesystem::exists(m_Out / "harbrook_report_x.qrp"));
}

TEST_F(ReportLoaderServerTest, ImportsAFileOnceAndSendsOnlyWhatTheDestinationLacks)
{
    const std::string dir = m_Out / "export";
    std::filesystem::create_directories(dir);
    auto exporter = Loader();
    // ASSERT, because the import below needs the file this run writes.
    ASSERT_EQ(exporter->ExportReports(List({m_Plain}), 3, dir.c_str()), 1);
    ASSERT_EQ(FinishLoader(exporter.get()), 1u);

    // A second server with its own directory, store and port, empty at first.
    LoaderServer other;
    auto otherClient = other.Connect();
    // The same file twice, and a file that is no report.
    const std::string junk = m_Out.WriteFile("junk.qrp", "not a report");
    // The path travels as the text of each item; the number beside it is 0 for all files here.
    TRV_List<uint32_t> files;
    files.AddItemToTail(0, (dir + "/harbrook_report_gid-1.qrp").c_str());
    files.AddItemToTail(0, (dir + "/harbrook_report_gid-1.qrp").c_str());
    auto importer = Loader(otherClient.get());
    ASSERT_EQ(importer->ImportReports(&files), 1);
    EXPECT_EQ(FinishLoader(importer.get()), 1u);
    // The second copy counts as skipped, not as an error, so the run still ends with 1 and the
    // store holds one report.
    EXPECT_EQ(importer->GetProcessedReports(), 1u);
    EXPECT_EQ(importer->GetSkippedReports(), 1u);
    EXPECT_EQ(other.Stored().size(), 1u);
    TRV_List<uint32_t> bad;
    bad.AddItemToTail(0, junk.c_str());
    auto failing = Loader(otherClient.get());
    ReportCapture capture;
    ASSERT_EQ(failing->ImportReports(&bad), 1);
    EXPECT_EQ(FinishLoader(failing.get()), 0u);
    EXPECT_TRUE(capture.Contains("cannot get report type from file - " + junk));

    // The destination holds the first report already: the other two go.
    auto sender = Loader();
    // Reports are read through the loader's own client, m_Client, and written through the client
    // passed here.
    ASSERT_EQ(sender->SendReports(List({m_Plain, m_Unsafe, m_Third}), otherClient.get()), 1);
    EXPECT_EQ(FinishLoader(sender.get()), 1u);
    EXPECT_EQ(sender->GetProcessedReports(), 2u);
    EXPECT_EQ(sender->GetSkippedReports(), 1u);
    // Only the files of sent reports count: 2 reports of 2 files each make 4, and the skipped one
    // adds none.
    EXPECT_EQ(sender->GetTotalFiles(), 4u);
    EXPECT_EQ(other.Stored().size(), 3u);
    auto again = Loader();
    ASSERT_EQ(again->SendReports(List({m_Plain, m_Unsafe, m_Third}), otherClient.get()), 1);
    EXPECT_EQ(FinishLoader(again.get()), 1u);
    EXPECT_EQ(again->GetProcessedReports(), 0u);
    // Even the report stored without a global id is recognized the second time, and a run that has
    // nothing to send still ends with 1.
    EXPECT_EQ(again->GetSkippedReports(), 3u);
    EXPECT_EQ(other.Stored().size(), 3u);
}

// The steps build on each other: the label set first is looked for in the archived file, and the
// report archived last is the one then missing from the server.
TEST_F(ReportLoaderServerTest, LabelDeleteAndArchiveTouchExactlyTheChosenReports)
{
    auto labeler = Loader();
    ASSERT_EQ(labeler->SetReportLabel(List({m_Unsafe, m_Third}), "Q4"), 1);
    EXPECT_EQ(FinishLoader(labeler.get()), 1u);
    // Comparing the whole map also shows that the report not chosen kept its empty label.
    EXPECT_EQ(m_Source.Stored(), (std::map<uint32_t, std::string>{{m_Plain, ""}, {m_Unsafe, "Q4"}, {m_Third, "Q4"}}));

    auto deleter = Loader();
    ASSERT_EQ(deleter->DeleteReports(List({m_Unsafe})), 1);
    EXPECT_EQ(FinishLoader(deleter.get()), 1u);
    EXPECT_EQ(m_Source.Stored(), (std::map<uint32_t, std::string>{{m_Plain, ""}, {m_Third, "Q4"}}));

    // An earlier archive of the same name stays as it was.
    const std::string dir = m_Out / "archive";
    std::filesystem::create_directories(dir);
    // The third report has no global id, so its archive would get this id-based name. Creating
    // that file beforehand forces the loader to choose another name.
    char earlier[64];
    snprintf(earlier, sizeof(earlier), "harbrook_report_%.6u.qrp", m_Third);
    const std::string kept = m_Out.WriteFile(std::string("archive/") + earlier, "earlier archive");
    auto archiver = Loader();
    ASSERT_EQ(archiver->ArchiveReports(List({m_Third}), dir.c_str()), 1);
    EXPECT_EQ(FinishLoader(archiver.get()), 1u);
    EXPECT_EQ(archiver->GetProcessedReports(), 1u);
    // Archiving moves a report: once the file is written, the report is gone from the server.
    EXPECT_EQ(m_Source.Stored(), (std::map<uint32_t, std::string>{{m_Plain, ""}}));
    char numbered[64];
    // The name already taken gets a suffix, here _1, before the extension.
    snprintf(numbered, sizeof(numbered), "harbrook_report_%.6u_1.qrp", m_Third);
    EXPECT_EQ(FilesIn(dir), (std::set<std::string>{earlier, numbered}));
    std::ifstream in(kept);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "earlier archive");
    TRV_SizeReport archived(nullptr, nullptr, nullptr);
    uint32_t error = 0;
    EXPECT_EQ(archived.Load((dir + "/" + numbered).c_str(), 1, nullptr, &error), 1) << error;
    // The label was set on the server after m_Index was fetched, so finding it here shows that the
    // archive holds the server's current report and not the older info.
    EXPECT_STREQ(archived.GetLabel(), "Q4");

    // A report the server no longer holds: the download fails, nothing is
    // left in the directory and nothing else is deleted.
    auto missing = Loader();
    ReportCapture capture;
    // The list can still be built because m_Index knows the deleted report. The start is accepted
    // and the failure comes from the run.
    ASSERT_EQ(missing->ArchiveReports(List({m_Third}), dir.c_str()), 1);
    EXPECT_EQ(FinishLoader(missing.get()), 0u);
    EXPECT_EQ(FilesIn(dir), (std::set<std::string>{earlier, numbered}));
    EXPECT_EQ(m_Source.Stored().size(), 1u);
}

TEST_F(ReportLoaderServerTest, DownloadsOneReportRefusesBadStartsAndAStoppedRunEndsCanceled)
{
    // The loader fills this caller-owned object during the run. Being declared before the loader,
    // it also outlives it.
    TRV_SizeReport report(nullptr, nullptr, nullptr);
    TRV_HbkReportInfo* info = nullptr;
    ASSERT_EQ(m_Index.GetReportInfo(m_Plain, &info), 1);
    auto loader = Loader();
    ASSERT_EQ(loader->DownloadReport(info, &report), 1);
    EXPECT_EQ(FinishLoader(loader.get()), 1u);
    EXPECT_STREQ(report.GetGlobalId(), "gid-1");
    EXPECT_EQ(report.GetTotalFiles(), 2u);
    EXPECT_EQ(loader->GetProgress(), 100u);

    ReportCapture capture;
    TRV_List<TRV_HbkReportInfo*> empty;
    auto refused = Loader();
    // These three starts are refused at once with 0, unlike a bad format, which fails in the run.
    // No run begins, so the status stays at 10.
    EXPECT_EQ(refused->DeleteReports(&empty), 0);
    EXPECT_EQ(refused->ExportReports(List({m_Plain}), 3, (m_Out / "missing").c_str()), 0);
    EXPECT_EQ(refused->SetReportLabel(List({m_Plain}), ""), 0);
    EXPECT_EQ(refused->GetProcessStatus(), 10u);
    EXPECT_TRUE(capture.Contains("DeleteReports: the report list is invalid"));
    EXPECT_TRUE(capture.Contains("ExportReports: reports directory is invalid"));
    EXPECT_TRUE(capture.Contains("SetReportLabel: report label is invalid"));

    // Many exports of the same report, stopped at once.
    std::vector<uint32_t> many(300, m_Plain);
    const std::string dir = m_Out / "stopped";
    std::filesystem::create_directories(dir);
    auto stopped = Loader();
    ASSERT_EQ(stopped->ExportReports(List(many), 3, dir.c_str()), 1);
    // A loader runs one operation at a time; this start must be refused without disturbing the run
    // in progress.
    EXPECT_EQ(stopped->ExportReports(List(many), 3, dir.c_str()), 0);
    EXPECT_TRUE(capture.Contains("StartProcess: already running."));
    EXPECT_EQ(stopped->StopAll(), 1);
    // Read without polling: when StopAll returns, the run has already ended as canceled.
    EXPECT_EQ(stopped->GetProcessStatus(), 17u);
    EXPECT_STREQ(stopped->GetStatusString(), "Operation Canceled");
    EXPECT_LT(stopped->GetProcessedReports(), 300u);
    // With no run left to stop, a second call succeeds too and takes the status from 17 back to
    // 10.
    EXPECT_EQ(stopped->StopAll(), 1);
    EXPECT_EQ(stopped->GetProcessStatus(), 10u);
}

TEST_F(ReportLoaderServerTest, TopListsSearchAndCompareOverFetchedReports)
{
    TRV_SizeDirList dirs(nullptr, nullptr, nullptr);
    auto top = Loader();
    ASSERT_EQ(top->BuildTopDirList(List({m_Plain, m_Unsafe, m_Third}), &dirs), 1);
    EXPECT_EQ(FinishLoader(top.get()), 1u);
    EXPECT_EQ(top->GetProcessedReports(), 3u);
    EXPECT_EQ(dirs.GetProcessedReports(), 3u);
    // 3 reports of 150 bytes each make 450.
    EXPECT_EQ(dirs.GetTotalSpace(), 450u);

    // No search condition is set, so every file matches: 2 reports with 2 files each give 4
    // results.
    TRV_SearchOperation operation(nullptr);
    TRV_SearchReport results(nullptr, nullptr, nullptr);
    auto search = Loader();
    ASSERT_EQ(search->SearchFiles(List({m_Plain, m_Third}), &operation, &results), 1);
    EXPECT_EQ(FinishLoader(search.get()), 1u);
    EXPECT_EQ(search->GetProcessedReports(), 2u);
    EXPECT_EQ(results.GetTotalFiles(), 4u);

    // The same tree twice: no change; a list of three is refused.
    TRV_SizeChangeReport changes(nullptr, nullptr, nullptr);
    auto compare = Loader();
    // The two reports differ in host, time and global id but list the same files and sizes, so the
    // change count must be 0.
    ASSERT_EQ(compare->CompareReportsSize(List({m_Third, m_Plain}), &changes), 1);
    EXPECT_EQ(FinishLoader(compare.get()), 1u);
    EXPECT_EQ(compare->GetProcessedReports(), 2u);
    EXPECT_EQ(changes.GetChangeCount(), 0u);
    ReportCapture capture;
    auto refused = Loader();
    // The number of reports is checked before the run, so this start itself returns 0.
    EXPECT_EQ(refused->CompareReportsSize(List({m_Third, m_Plain, m_Unsafe}), &changes), 0);
    EXPECT_TRUE(capture.Contains("CompareReportsSize: report list is invalid"));
}

TEST_F(ReportLoaderServerTest, SummaryOfFetchedReportsAndAnUnknownFormat)
{
    // Each expected text is looked for from the position of the one before it, so the order within
    // Texts is part of the check. The XML texts pair a time with its host, which ties both to the
    // same report.
    struct Case {
        uint32_t Format;
        const char* File;
        uint32_t Status;
        std::vector<std::string> Texts;  // in this order
    } cases[] = {
        {1, "summary.txt", 1, {"Servers and NAS Storage Devices", "host2", "Reports Included in the Summary", "12:00:00"}},
        {5, "summary.xml", 1, {"<reports>", "time='10:00:00' server='host1'", "time='12:00:00' server='host2'"}},
        {3, "summary.qrp", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Format);
        const std::string file = m_Out / c.File;
        auto loader = Loader();
        ReportCapture capture;
        ASSERT_EQ(loader->SaveSummaryReport(List({m_Plain, m_Unsafe, m_Third}), file.c_str(), "Weekly", c.Format,
                                            0xFFFFFFFF, 30),
                  1);
        EXPECT_EQ(FinishLoader(loader.get()), c.Status);
        if (!c.Status) {
            EXPECT_TRUE(capture.Contains("DoSaveSummaryReport: invalid report format - 3"));
            EXPECT_FALSE(std::filesystem::exists(file));
            // A failed run leaves no file to read.
            continue;
        }
        EXPECT_EQ(loader->GetProcessedReports(), 3u);
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t at = 0;
        for (const std::string& expected : c.Texts) {
            at = text.find(expected, at);
            // ASSERT stops here because a position of npos would make each later search fail too
            // and bury the first missing text.
            ASSERT_NE(at, std::string::npos) << expected << "\n" << text;
        }
    }
}

TEST_F(ReportLoaderServerTest, ConsolidatedReportAndAClassificationCompareOfOtherReports)
{
    // Two modes are requested at once, 0 and 2, for the same three reports.
    TRV_List<uint32_t> modes;
    modes.AddItemToTail(0);
    modes.AddItemToTail(2);
    for (const char* name : {"cons.html", "cons.xlsx"}) {
        SCOPED_TRACE(name);
        const std::string file = m_Out / name;
        auto loader = Loader();
        // The loader is told the format by number, 16 for the xlsx name and 0 for the html one;
        // the test derives it from the file name.
        ASSERT_EQ(loader->SaveConsReport(List({m_Plain, m_Unsafe, m_Third}), &modes, file.c_str(),
                                         std::string(name).find("xlsx") != std::string::npos ? 16 : 0, 45, "All Disks"),
                  1);
        EXPECT_EQ(FinishLoader(loader.get()), 1u);
        EXPECT_EQ(loader->GetProcessedReports(), 3u);
        EXPECT_GT(std::filesystem::file_size(file), 0u);
    }
    TRV_ClsChangeReport changes(nullptr, nullptr, nullptr);
    ReportCapture capture;
    auto compare = Loader();
    // Two reports satisfy the start, which returns 1. Both are disk space reports, though, so the
    // run refuses them by type and ends with 0.
    ASSERT_EQ(compare->CompareReportsCls(List({m_Plain, m_Third}), &changes), 1);
    EXPECT_EQ(FinishLoader(compare.get()), 0u);
    EXPECT_TRUE(capture.Contains("DoCompareReportsCls: invalid report type"));
}
