/*
 * Checks the report manager against a real store directory: files named by report id, an index
 * that is saved beside them, a cache of loaded reports, displays and views. The fixture builds a
 * user configuration that points at a fresh data directory and then one manager on top of it. Most
 * tests add small reports through Add, act on the manager, and compare its answers with the files
 * on disk. Where something must have reached the disk, a second manager is initialised on the same
 * directory, since it shares no memory state with the first.
 */
#include "reportstore/TRV_HbkReportManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "fs/TRV_FileTask.h"
#include "libhbk/SizeTestSupport.h"
#include "libhbkl/ConfigTestSupport.h"
#include "reportstore/TRV_HbkReportRegistry.h"
#include "settings/TRV_SizeOperation.h"
#include "size/TRV_SizeReport.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "reports/TRV_ReportKinds.h"

namespace {

// A report whose save writes part of its file and then fails.
class FailingSaveReport : public TRV_HbkReport {
public:
    // One constant feeds the base constructor, the registrar and GetType, so the type under which
    // the class is registered cannot differ from the type its objects report.
    static constexpr uint32_t kType = 296;
    FailingSaveReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
        : TRV_HbkReport(config, userConfig, profile, kType)
    {
    }
    int Save(const char* fileName, void*, TRV_ProgressObj*, uint32_t* error) override
    {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file. The partial text is therefore on disk before the failure is returned.
        std::ofstream(fileName) << "FileType half written";
        *error = 100138;
        return 0;
    }
    int Load(const char*, int, TRV_ProgressObj*, uint32_t*) override { return 0; }
    int Export(const char*, uint32_t, uint32_t, uint32_t*) override { return 0; }
    int ClearAll() override { return 1; }
    uint32_t GetType() const override { return kType; }
};

// A namespace-scope object, so its constructor runs during static initialisation, before a test
// can use the type.
const TRV_HbkReportRegistrar<FailingSaveReport> kFailingRegistrar(FailingSaveReport::kType);

// The protected creation, for its own checks.
class TestManager : public TRV_HbkReportManager {
public:
    using TRV_HbkReportManager::CreateReportObject;
    using TRV_HbkReportManager::TRV_HbkReportManager;
};

struct UserConfigDeleter {
    void operator()(TRV_HbkConfigUser* user) const { delete user; }
};

class ReportManagerTest : public ConfigPlacesTest {
protected:
    // The data directory is set on the configuration before the manager is built, because Init
    // works on the store below that directory. EXPECT is used here since the ASSERT macros return
    // from the function and do not compile in a constructor.
    ReportManagerTest() : m_DataDirectory(m_Root / "data"), m_User(new TRV_HbkConfigUser(nullptr, nullptr))
    {
        m_User->SetDataDirectory(m_DataDirectory.c_str());
        m_Manager = std::make_unique<TestManager>(nullptr, m_User.get(), nullptr);
        EXPECT_EQ(m_Manager->IsObjectValid(), 1u);
        EXPECT_EQ(m_Manager->Init(), 1);
    }

    std::string ReportsDir() const { return m_DataDirectory + "/reports"; }
    std::string StoreFile(uint32_t id) const
    {
        char name[64];
        // The id is padded to six digits, so id 1 gives /report_000001.qrp. The leading slash
        // joins the name to the directory.
        snprintf(name, sizeof(name), "/report_%06u.qrp", id);
        return ReportsDir() + name;
    }
    static bool Exists(const std::string& path)
    {
        struct stat st {};
        // lstat does not follow symbolic links, so a link counts as existing by itself, whatever
        // became of its target. The import test relies on this to see that a refused link is still
        // there.
        return lstat(path.c_str(), &st) == 0;
    }

    // A small finished disk space analysis.
    std::unique_ptr<TRV_SizeReport> MakeReport(const std::string& label, const std::string& host = "host-1")
    {
        auto report = std::make_unique<TRV_SizeReport>(nullptr, m_User.get(), nullptr);
        TRV_SizeOperation operation(nullptr);
        TRV_FileTask task;
        // The two files add up to 100 + 50 = 150 bytes, which is what the totals below are set to
        // by hand. Change a size or add a file here and those two calls must follow.
        FillFileTask(&task, "/srv/a", "one", 100, "alice");
        EXPECT_EQ(report->AddFile(&operation, &task), 1);
        FillFileTask(&task, "/srv/a/b", "two", 50, "bob");
        EXPECT_EQ(report->AddFile(&operation, &task), 1);
        report->SetTotalFiles(2);
        report->SetTotalSpace(150);
        report->SetLabel(label.c_str());
        report->SetHostName(host.c_str());
        report->SetCommandName("Analyse /srv");
        report->GetInputs()->AddItemToTail(0u, "/srv/a");
        return report;
    }

    uint32_t Add(const std::string& label, const std::string& host = "host-1")
    {
        auto report = MakeReport(label, host);
        // Preset to a value that no test expects as an id, so an add that fails without writing
        // the id shows up in the caller's comparison too.
        uint32_t id = 0xFFFFFFFFu;
        // The report is destroyed when this function returns. What a test later gets for this id
        // must come from what the manager stored, not from this object.
        EXPECT_EQ(m_Manager->AddReport(report.get(), nullptr, &id), 1);
        return id;
    }

    // A report file written outside the store.
    std::string WriteOutsideReport(const std::string& name, const std::string& label)
    {
        const std::string path = m_Root / name;
        uint32_t error = 0;
        // The report exists just for this statement; its file is what the import tests work with.
        // No id is taken, because the manager is not involved.
        EXPECT_EQ(MakeReport(label)->Save(path.c_str(), nullptr, nullptr, &error), 1);
        return path;
    }

    std::vector<uint32_t> IndexIds()
    {
        std::vector<uint32_t> ids;
        // The ids are collected in list order, so a comparison with a vector checks the order of
        // the index as well as its content.
        for (auto* node = m_Manager->GetReportIndex()->GetHead(); node; node = node->m_Next)
            ids.push_back(node->m_Item->GetReportId());
        return ids;
    }

    std::string m_DataDirectory;
    std::unique_ptr<TRV_HbkConfigUser, UserConfigDeleter> m_User;
    // Declared after m_User, so it is destroyed first: members go in reverse order, and the
    // manager was given a plain pointer to that configuration.
    std::unique_ptr<TestManager> m_Manager;
};

}  // namespace

TEST_F(ReportManagerTest, AddStoresUnderTheNextIdsAndLoadsBack)
{
    // Ids begin at 0 in an empty store, which makes 0 a valid id and no sign of failure.
    EXPECT_EQ(Add("first"), 0u);
    auto report = MakeReport("second");
    uint32_t id = 0;
    ASSERT_EQ(m_Manager->AddReport(report.get(), nullptr, &id), 1);
    EXPECT_EQ(id, 1u);
    // The add writes the new id into the caller's report as well as into the output argument.
    EXPECT_EQ(report->GetReportId(), 1u);
    EXPECT_EQ(report->GetReportType(), 202u);
    EXPECT_EQ(m_Manager->GetReportCount(), 2u);
    EXPECT_TRUE(Exists(StoreFile(0)));
    EXPECT_TRUE(Exists(StoreFile(1)));
    EXPECT_EQ(m_Manager->IsReportExists(1), 1);
    EXPECT_EQ(m_Manager->IsReportExists(2), 0);

    char name[4096];
    ASSERT_EQ(m_Manager->BuildReportFileName(42, name, sizeof(name)), 1);
    EXPECT_EQ(std::string(name), ReportsDir() + "/report_000042.qrp");
    ASSERT_EQ(m_Manager->BuildTempReportFileName(7, name, sizeof(name)), 1);
    // The temporary name carries the id without padding and then a further run of digits, here
    // /temp_report_7_ followed by digits. It does not have the form of a stored report's name.
    EXPECT_TRUE(std::regex_match(std::string(name).substr(ReportsDir().size()), std::regex(R"(/temp_report_7_\d+\.qrp)")))
        << name;

    TRV_HbkReport* loaded = nullptr;
    ASSERT_EQ(m_Manager->LoadReport(1, 1, &loaded, nullptr), 1);
    // An object made by LoadReport belongs to the caller, unlike one from GetReport, which the
    // manager keeps and hands out again.
    std::unique_ptr<TRV_HbkReport> owned(loaded);
    EXPECT_STREQ(loaded->GetLabel(), "second");
    // The cast holds because the report stored under id 1 was a TRV_SizeReport. Comparing the
    // dumps covers the whole size tree, where the label alone would show just the header.
    EXPECT_EQ(DumpTree(static_cast<TRV_SizeReport*>(loaded)->GetSizeTree()), DumpTree(report->GetSizeTree()));

    TRV_SizeReport into(nullptr, m_User.get(), nullptr);
    // This overload fills an object the caller already has, so there is nothing to take over
    // afterwards.
    ASSERT_EQ(m_Manager->LoadReport(0, &into, nullptr), 1);
    EXPECT_STREQ(into.GetLabel(), "first");

    // A second manager reads the same store.
    TestManager again(nullptr, m_User.get(), nullptr);
    ASSERT_EQ(again.Init(), 1);
    EXPECT_EQ(again.GetReportCount(), 2u);
    // The next id is restored along with the entries. Were it to start at 0 again, a new report
    // would claim the name of a stored file.
    EXPECT_EQ(again.GetReportIndex()->GetNextReportId(), 2u);
}

TEST_F(ReportManagerTest, UnknownIdsAndTypesAreRefused)
{
    ReportCapture capture;
    TRV_HbkReport* report = nullptr;
    EXPECT_EQ(m_Manager->GetReport(5, &report), 0);
    EXPECT_TRUE(capture.Contains("TRV_HbkReportManager::GetReport: Invalid report ID - 5"));
    EXPECT_EQ(m_Manager->LoadReport(5, 0, &report, nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_HbkReportManager::LoadReport: Invalid report ID - 5"));
    auto size = MakeReport("x");
    EXPECT_EQ(m_Manager->SaveReport(5, size.get()), 0);
    EXPECT_TRUE(capture.Contains("TRV_HbkReportManager::SaveReport: Invalid report ID - 5"));
    EXPECT_EQ(m_Manager->SetReportLabel(5, "y"), 0);
    EXPECT_TRUE(capture.Contains("TRV_HbkReportManager::SetReportLabel: Invalid report ID - 5"));

    for (uint32_t type : {TRV_REPORT_TYPE_SMART, TRV_REPORT_TYPE_ATTRIBUTES, TRV_REPORT_TYPE_COMPRESSION_PREVIEW, TRV_REPORT_TYPE_DUPLICATE_SCAN, 0u}) {
        EXPECT_EQ(m_Manager->CreateReportObject(type, &report), 0);
        EXPECT_EQ(report, nullptr);
        EXPECT_TRUE(capture.Contains("TRV_HbkReportManager::CreateReportObject: invalid report type - " +
                                     std::to_string(type)));
    }
    ASSERT_EQ(m_Manager->CreateReportObject(TRV_REPORT_TYPE_DISK_SPACE, &report), 1);
    // The created object belongs to the caller too.
    std::unique_ptr<TRV_HbkReport> owned(report);
    EXPECT_EQ(report->GetType(), 202u);
}

TEST_F(ReportManagerTest, GetReportReadsTheFileOnceAndCaches)
{
    Add("cached");
    TRV_HbkReport* first = nullptr;
    ASSERT_EQ(m_Manager->GetReport(0, &first), 1);
    EXPECT_STREQ(first->GetLabel(), "cached");
    // Without its file the cached object is still served.
    ASSERT_EQ(unlink(StoreFile(0).c_str()), 0);
    TRV_HbkReport* second = nullptr;
    // The file is gone, so just the object kept in memory can answer this call.
    ASSERT_EQ(m_Manager->GetReport(0, &second), 1);
    EXPECT_EQ(first, second);
}

TEST_F(ReportManagerTest, DamagedStoreFilesGiveErrors)
{
    Add("good");
    const std::string content = ReadWholeFile(StoreFile(0));
    // The last cut drops the last line (a file item of the tree).
    const size_t lastLine = content.rfind('\n', content.size() - 2) + 1;
    // The cuts leave an empty file, a third, a half, and everything but the last line. For the
    // last one the search starts at size - 2 to step over the closing newline: in "a\nb\n" it
    // begins at index 2, finds the newline at 1, and a cut of 2 keeps "a\n".
    for (size_t cut : {size_t(0), content.size() / 3, content.size() / 2, lastLine}) {
        SCOPED_TRACE(cut);
        std::ofstream(StoreFile(0), std::ios::binary | std::ios::trunc) << content.substr(0, cut);
        ReportCapture capture;
        TRV_HbkReport* report = nullptr;
        EXPECT_EQ(m_Manager->GetReport(0, &report), 0);
        EXPECT_EQ(report, nullptr);
        EXPECT_TRUE(capture.Contains("TRV_HbkReportManager::GetReport: Cannot load report file - " + StoreFile(0)));
        // The same damage is tried through LoadReport, which reads the file for the caller and
        // reports under its own name.
        EXPECT_EQ(m_Manager->LoadReport(0, 1, &report, nullptr), 0);
        EXPECT_TRUE(capture.Contains("TRV_HbkReportManager::LoadReport: Cannot load report file - " + StoreFile(0)));
    }
    // Nothing was cached: a repaired file loads.
    std::ofstream(StoreFile(0), std::ios::binary | std::ios::trunc) << content;
    TRV_HbkReport* report = nullptr;
    EXPECT_EQ(m_Manager->GetReport(0, &report), 1);
}

TEST_F(ReportManagerTest, LimitDeletesTheOldestReportEverywhere)
{
    m_User->SetMaxReportFiles(3);
    for (const char* label : {"r0", "r1", "r2"})
        Add(label);
    TRV_HbkReport* cached = nullptr;
    // Report 0 is brought into the cache and given a display before the limit strikes, so its
    // removal has to reach both as well as the file and the index.
    ASSERT_EQ(m_Manager->GetReport(0, &cached), 1);
    TRV_HbkReportDisplay* display = nullptr;
    ASSERT_EQ(m_Manager->GetReportDisplay(0, 1, &display), 1);
    // The 4 marks this display. A display made later starts at 0, which tells the two apart
    // without comparing pointers to a deleted object.
    display->SetChartMode(4);

    // The fourth report gets id 3 although three reports are kept: the limit removes id 0 from the
    // front, and its number is not given out again.
    EXPECT_EQ(Add("r3"), 3u);
    EXPECT_EQ(IndexIds(), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_FALSE(Exists(StoreFile(0)));
    EXPECT_TRUE(Exists(StoreFile(3)));
    ReportCapture capture;
    EXPECT_EQ(m_Manager->GetReport(0, &cached), 0);  // not served from the cache any more
    ASSERT_EQ(m_Manager->GetReportDisplay(0, 0, &display), 1);
    EXPECT_EQ(display->GetChartMode(), 0u);  // a new display

    // A limit of all bits set keeps everything.
    m_User->SetMaxReportFiles(0xFFFFFFFFu);
    Add("r4");
    // The three reports kept so far and the new one make four, one above the former limit.
    EXPECT_EQ(m_Manager->GetReportCount(), 4u);
}

TEST_F(ReportManagerTest, ReportThatCannotBeSavedLeavesNoFile)
{
    FailingSaveReport failing(nullptr, m_User.get(), nullptr);
    uint32_t id = 77;
    EXPECT_EQ(m_Manager->AddReport(&failing, nullptr, &id), 0);
    // The output keeps its 77, so a caller must look at the return value before using the id.
    EXPECT_EQ(id, 77u);
    // Save had already written text before it failed, so nothing of it may remain under the name
    // of id 0. The next add would otherwise meet that file.
    EXPECT_FALSE(Exists(StoreFile(0)));
    EXPECT_EQ(m_Manager->GetReportCount(), 0u);
    EXPECT_EQ(Add("next"), 0u);  // the id was not used up
}

TEST_F(ReportManagerTest, DeleteReport)
{
    Add("a");
    Add("b");
    // The file and the index entry go together; report 1 keeps its id and does not move up.
    ASSERT_EQ(m_Manager->DeleteReport(0, 1), 1);
    EXPECT_FALSE(Exists(StoreFile(0)));
    EXPECT_EQ(IndexIds(), (std::vector<uint32_t>{1}));

    // An id the index does not hold still loses a stray file and display.
    std::ofstream(StoreFile(7)) << "stray";
    TRV_HbkReportDisplay* display = nullptr;
    ASSERT_EQ(m_Manager->GetReportDisplay(7, 0, &display), 1);
    display->SetFilterMode(3);
    EXPECT_EQ(m_Manager->DeleteReport(7, 1), 1);
    EXPECT_FALSE(Exists(StoreFile(7)));
    // Asking again makes a fresh display. Its filter mode is 0 and not the 3 set above, so the old
    // one went with the report.
    ASSERT_EQ(m_Manager->GetReportDisplay(7, 0, &display), 1);
    EXPECT_EQ(display->GetFilterMode(), 0u);
    EXPECT_EQ(m_Manager->DeleteReportDisplay(7), 1);
    // Deleting a display that no longer exists counts as success, so a caller need not check for
    // it first.
    EXPECT_EQ(m_Manager->DeleteReportDisplay(7), 1);

    TestManager again(nullptr, m_User.get(), nullptr);
    ASSERT_EQ(again.Init(), 1);
    // One report in a new manager shows that the deletion was written to the saved index and not
    // just made in memory.
    EXPECT_EQ(again.GetReportCount(), 1u);
}

TEST_F(ReportManagerTest, DisplaysAreKeptPerId)
{
    TRV_HbkReportDisplay* first = nullptr;
    // The store is empty here, so a display can be had for an id without a report. A caller cannot
    // take success as proof that the report exists.
    ASSERT_EQ(m_Manager->GetReportDisplay(3, 1, &first), 1);
    EXPECT_EQ(first->GetReportId(), 3u);
    EXPECT_EQ(first->GetRuleSet(), nullptr);
    EXPECT_EQ(first->IsFilterActive(), 0);
    EXPECT_STREQ(first->GetRuleFilter()->GetName(), "RuleFilter");
    EXPECT_EQ(first->ClearSelectedCategories(), 1);
    TRV_HbkReportDisplay* second = nullptr;
    ASSERT_EQ(m_Manager->GetReportDisplay(3, 1, &second), 1);
    // Getting the same object back is what lets modes set on a display last from one request to
    // the next.
    EXPECT_EQ(first, second);
}

TEST_F(ReportManagerTest, ImportTakesAGoodFile)
{
    Add("stored");
    const std::string path = WriteOutsideReport("outside.qrp", "imported");
    // Starts at 5 so that the 0 expected afterwards shows the import reset it.
    uint32_t error = 5;
    uint32_t id = 0;
    ASSERT_EQ(m_Manager->ImportReport(path.c_str(), &error, &id), 1);
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(id, 1u);
    // An import moves the file: it leaves its old place and appears under the store name of the
    // new id. A caller that still needs the original has to copy it beforehand.
    EXPECT_FALSE(Exists(path));
    EXPECT_TRUE(Exists(StoreFile(1)));
    TRV_HbkReport* report = nullptr;
    ASSERT_EQ(m_Manager->GetReport(1, &report), 1);
    EXPECT_STREQ(report->GetLabel(), "imported");

    TestManager again(nullptr, m_User.get(), nullptr);
    ASSERT_EQ(again.Init(), 1);
    // The imported report is in the saved index as well, so it survives a restart of the manager.
    EXPECT_EQ(again.GetReportCount(), 2u);
}

TEST_F(ReportManagerTest, ImportRefusesWithoutTouchingAnything)
{
    Add("stored");
    // Writes a file that holds a state object and nothing else. With withType at 0 the FileType
    // field is left out, so the type cannot be read; otherwise the type is readable and the import
    // gets as far as creating an object for it.
    auto writeState = [this](const std::string& name, int withType, uint32_t type) {
        const std::string path = m_Root / name;
        TRV_ConfigObj state("SizeState", nullptr);
        if (withType)
            state.AddField("FileType", type, 0);
        state.AddField("Version", "3.0", 0);
        TRV_StringStor store;
        uint32_t error = 0;
        EXPECT_EQ(store.Create(path.c_str(), &error), 1);
        state.Serialize(&store);
        EXPECT_EQ(store.Close(&error), 1);
        return path;
    };
    // This file is a proper report, so the link to it can be refused for being a link and for no
    // other reason. Its content is kept for the comparison at the end.
    const std::string good = WriteOutsideReport("good.qrp", "target");
    const std::string content = ReadWholeFile(good);
    const std::string truncated = m_Root / "truncated.qrp";
    // Without its last line: the state object reads, the tree does not.
    std::ofstream(truncated, std::ios::binary) << content.substr(0, content.rfind('\n', content.size() - 2) + 1);
    const std::string link = m_Root / "link.qrp";
    ASSERT_EQ(symlink(good.c_str(), link.c_str()), 0);
    const std::string directory = m_Root / "dir.qrp";
    ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);

    // The messages show how far each import got: not a regular file, no readable type, no object
    // for the type, or a load that failed.
    struct Case {
        std::string Name;
        std::string Path;
        const char* Message;
    } cases[] = {
        {"no FileType", writeState("untyped.qrp", 0, 0),
         "TRV_HbkReportManager::ImportReport: cannot get report type from file - "},
        {"attributes report", writeState("attr.qrp", 1, 211),
         "TRV_HbkReportManager::CreateReportObject: invalid report type - 211"},
        {"compression preview", writeState("pzip.qrp", 1, 215),
         "TRV_HbkReportManager::CreateReportObject: invalid report type - 215"},
        {"truncated", truncated, "TRV_HbkReportManager::ImportReport: cannot load report file - "},
        {"symbolic link", link, "TRV_HbkReportManager::ImportReport: not a regular report file - "},
        {"directory", directory, "TRV_HbkReportManager::ImportReport: not a regular report file - "},
        {"missing", m_Root / "missing.qrp", "TRV_HbkReportManager::ImportReport: not a regular report file - "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ReportCapture capture;
        uint32_t error = 0;
        uint32_t id = 99;
        EXPECT_EQ(m_Manager->ImportReport(c.Path.c_str(), &error, &id), 0);
        EXPECT_EQ(id, 99u);
        EXPECT_TRUE(capture.Contains(c.Message));
        // Each source must still be where it was, the exception being the path that never existed.
        // For the link, this looks at the link itself.
        EXPECT_EQ(Exists(c.Path), c.Name != "missing");
        EXPECT_EQ(IndexIds(), (std::vector<uint32_t>{0}));
        // Id 1 would have been the next one, so a file under that name would mean the import had
        // moved its source before refusing it.
        EXPECT_FALSE(Exists(StoreFile(1)));
    }
    // The target of the link is unchanged too, so the refusal did not reach through the link.
    EXPECT_EQ(ReadWholeFile(good), content);
}

TEST_F(ReportManagerTest, ImportNeverReplacesAStoreFile)
{
    // A file already at the next id's name (left by an earlier run) stays.
    std::ofstream(StoreFile(0)) << "not ours to replace";
    const std::string path = WriteOutsideReport("outside.qrp", "imported");
    ReportCapture capture;
    uint32_t error = 0;
    uint32_t id = 0;
    // The index is empty, so the import picks id 0 and meets the existing file. A plain rename
    // would silently replace that file, so the manager has to refuse an existing target.
    EXPECT_EQ(m_Manager->ImportReport(path.c_str(), &error, &id), 0);
    EXPECT_TRUE(capture.Contains("TRV_HbkReportManager::ImportReport: cannot rename report file (ERR:"));
    EXPECT_EQ(ReadWholeFile(StoreFile(0)), "not ours to replace");
    // The source stays in place, so the import can be repeated once the name is free.
    EXPECT_TRUE(Exists(path));
    EXPECT_EQ(m_Manager->GetReportCount(), 0u);
}

TEST_F(ReportManagerTest, ImportMovesTheFileBackWhenTheIndexCannotBeSaved)
{
    const std::string path = WriteOutsideReport("outside.qrp", "imported");
    // The index file's place is taken by a directory: saving it fails.
    ASSERT_EQ(mkdir((ReportsDir() + "/report_index.qly").c_str(), 0700), 0);
    ReportCapture capture;
    uint32_t error = 0;
    uint32_t id = 0;
    // The report is good and its store name is free, so the import gets past the move and fails at
    // the index. It then has to undo both steps: the file goes back to its old path and the entry
    // leaves the index.
    EXPECT_EQ(m_Manager->ImportReport(path.c_str(), &error, &id), 0);
    EXPECT_TRUE(capture.Contains("TRV_HbkReportManager::ImportReport: cannot save report index"));
    EXPECT_TRUE(Exists(path));
    EXPECT_FALSE(Exists(StoreFile(0)));
    EXPECT_EQ(m_Manager->GetReportCount(), 0u);
}

TEST_F(ReportManagerTest, RelabelReachesFileIndexAndCache)
{
    Add("old");
    TRV_HbkReport* cached = nullptr;
    ASSERT_EQ(m_Manager->GetReport(0, &cached), 1);
    ASSERT_EQ(m_Manager->SetReportLabel(0, "new label"), 1);
    TRV_HbkReportInfo* info = nullptr;
    ASSERT_EQ(m_Manager->GetReportIndex()->GetReportInfo(0, &info), 1);
    EXPECT_STREQ(info->GetLabel(), "new label");
    // This pointer was obtained before the relabel, so the cached object was changed in place and
    // not replaced by a new one.
    EXPECT_STREQ(cached->GetLabel(), "new label");

    TestManager again(nullptr, m_User.get(), nullptr);
    ASSERT_EQ(again.Init(), 1);
    ASSERT_EQ(again.GetReportIndex()->GetReportInfo(0, &info), 1);
    EXPECT_STREQ(info->GetLabel(), "new label");
    TRV_HbkReport* loaded = nullptr;
    // The second manager has cached nothing and reads the report file, so this checks the label in
    // the file, separate from the one in the index.
    ASSERT_EQ(again.LoadReport(0, 0, &loaded, nullptr), 1);
    std::unique_ptr<TRV_HbkReport> owned(loaded);
    EXPECT_STREQ(loaded->GetLabel(), "new label");

    // A report whose file cannot be read keeps its label everywhere.
    ASSERT_EQ(unlink(StoreFile(0).c_str()), 0);
    // The label lives in the file as well, so when the file cannot be read the index must not
    // change either; the two would disagree otherwise.
    EXPECT_EQ(m_Manager->SetReportLabel(0, "lost"), 0);
    ASSERT_EQ(m_Manager->GetReportIndex()->GetReportInfo(0, &info), 1);
    EXPECT_STREQ(info->GetLabel(), "new label");
}

TEST_F(ReportManagerTest, ViewsFromAFilterAndFromAnIdList)
{
    Add("Weekly", "alpha");
    Add("daily", "beta");
    Add("weekly", "gamma");

    TRV_HbkReportView* all = nullptr;
    // With all bits set as the type and no filter, the view takes in all three reports.
    ASSERT_EQ(m_Manager->AddReportView(0xFFFFFFFFu, 0, 0, 0, nullptr, &all), 1);
    EXPECT_EQ(all->GetViewId(), 0u);
    EXPECT_EQ(all->GetReports()->Count(), 3u);
    EXPECT_EQ(all->GetReportManager(), m_Manager.get());

    TRV_HbkReportView* weekly = nullptr;
    // The text WEEKLY selects "Weekly" and "weekly" but not "daily", so case is ignored. That
    // leaves ids 0 and 2, in index order.
    ASSERT_EQ(m_Manager->AddReportView(TRV_REPORT_TYPE_DISK_SPACE, 1, 1, 3, "WEEKLY", &weekly), 1);
    EXPECT_EQ(weekly->GetViewId(), 1u);
    EXPECT_EQ(weekly->GetReportType(), 202u);
    std::vector<uint32_t> ids;
    for (auto* node = weekly->GetReports()->GetHead(); node; node = node->m_Next) {
        ids.push_back(node->m_Id);
        EXPECT_EQ(node->m_Id, node->m_Item->GetReportId());
    }
    EXPECT_EQ(ids, (std::vector<uint32_t>{0, 2}));
    // The view holds copies, not the index's own headers.
    TRV_HbkReportInfo* indexed = nullptr;
    m_Manager->GetReportIndex()->GetReportInfo(0, &indexed);
    EXPECT_NE(weekly->GetReports()->GetHead()->m_Item, indexed);

    ReportCapture capture;
    TRV_HbkReportView* refused = nullptr;
    // The same kind of request with 9 in place of the 1 is refused as a whole, and no view is
    // made.
    EXPECT_EQ(m_Manager->AddReportView(TRV_REPORT_TYPE_DISK_SPACE, 1, 9, 3, "x", &refused), 0);
    EXPECT_TRUE(capture.Contains("TRV_HbkReportManager::AddReportView: cannot copy reports info"));

    TRV_ConfigObj list("Reports", nullptr);
    // The ids are the values of the fields; the field names "a" and "b" play no part. The order of
    // the fields is kept, so report 2 comes before report 0, against the order of the index.
    list.AddField("a", "2", 0);
    list.AddField("b", "0", 0);
    TRV_HbkReportView* listed = nullptr;
    ASSERT_EQ(m_Manager->AddReportView(TRV_REPORT_TYPE_DISK_SPACE, &list, &listed), 1);
    EXPECT_EQ(listed->GetViewId(), 2u);
    ASSERT_EQ(listed->GetReports()->Count(), 2u);
    EXPECT_EQ(listed->GetReports()->GetHead()->m_Id, 2u);
    EXPECT_STREQ(listed->GetReports()->GetHead()->m_Item->GetHostName(), "gamma");

    // One bad id refuses the whole list, even when valid ids come before it: a repeated id, an id
    // that no report has, and text that is not a number.
    struct Case {
        std::vector<std::string> Ids;
        std::string Message;
    } refusals[] = {
        {{"1", "0", "1"}, "TRV_HbkReportManager::AddReportView: duplicate report id - 1"},
        {{"0", "8"}, "TRV_HbkReportManager::AddReportView: invalid report id - 8"},
        {{"x1"}, "TRV_HbkReportManager::AddReportView: invalid report id - x1"},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.Message);
        TRV_ConfigObj ids("Reports", nullptr);
        for (size_t i = 0; i < c.Ids.size(); ++i)
            ids.AddField(("r" + std::to_string(i)).c_str(), c.Ids[i].c_str(), 0);
        EXPECT_EQ(m_Manager->AddReportView(TRV_REPORT_TYPE_DISK_SPACE, &ids, &refused), 0);
        EXPECT_EQ(refused, nullptr);
        EXPECT_TRUE(capture.Contains(c.Message));
    }

    // Ids are not reused: the next view after deleting view 0 is 3.
    ASSERT_EQ(m_Manager->DeleteReportView(0), 1);
    TRV_HbkReportView* found = nullptr;
    EXPECT_EQ(m_Manager->GetReportView(0, &found), 0);
    EXPECT_EQ(m_Manager->DeleteReportView(0), 0);
    EXPECT_TRUE(capture.Contains("TRV_HbkReportManager::DeleteReportView: invalid view ID - 0"));
    TRV_HbkReportView* next = nullptr;
    ASSERT_EQ(m_Manager->AddReportView(0xFFFFFFFFu, 0, 0, 0, nullptr, &next), 1);
    // The views so far were 0, 1 and 2. The four refused requests used up no number, and the freed
    // 0 is not taken again, so an old view id cannot come to mean a different view.
    EXPECT_EQ(next->GetViewId(), 3u);
    ASSERT_EQ(m_Manager->GetReportView(1, &found), 1);
    EXPECT_EQ(found, weekly);

    // Deleting a report leaves the views' copies alone.
    ASSERT_EQ(m_Manager->DeleteReport(0, 1), 1);
    // Report 0 is one of the two in this view, so its header stays listed after the report is
    // gone. A view can therefore name a report that the manager no longer has.
    EXPECT_EQ(weekly->GetReports()->Count(), 2u);
}

TEST_F(ReportManagerTest, DeleteAllReportsStartsTheIdsAgain)
{
    Add("a");
    Add("b");
    TRV_HbkReport* cached = nullptr;
    // Loads report 1 into the cache first, so the deletion also meets a report that is held in
    // memory.
    ASSERT_EQ(m_Manager->GetReport(1, &cached), 1);
    ASSERT_EQ(m_Manager->DeleteAllReports(), 1);
    EXPECT_EQ(m_Manager->GetReportCount(), 0u);
    EXPECT_FALSE(Exists(StoreFile(0)));
    EXPECT_FALSE(Exists(StoreFile(1)));
    // Deleting everything resets the numbering, unlike single deletions and the limit, after which
    // the ids count on.
    EXPECT_EQ(Add("c"), 0u);

    TestManager again(nullptr, m_User.get(), nullptr);
    ASSERT_EQ(again.Init(), 1);
    EXPECT_EQ(again.GetReportCount(), 1u);
    // The reset was saved as well: a new manager continues after the one report added since, at 1.
    EXPECT_EQ(again.GetReportIndex()->GetNextReportId(), 1u);
}

TEST_F(ReportManagerTest, ConcurrentAddsTakeDistinctIds)
{
    std::vector<std::unique_ptr<TRV_SizeReport>> reports;
    for (int i = 0; i < 12; ++i)
        reports.push_back(MakeReport("r" + std::to_string(i)));
    // Sized before the threads start, so no element moves while they run, and each thread writes
    // to its own elements.
    std::vector<uint32_t> ids(reports.size(), 0xFFFFFFFFu);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < 4; ++t) {
        // The index t is captured by value because the loop changes it while the thread may still
        // be starting; the rest is shared by reference and outlives the threads, which are joined
        // below.
        threads.emplace_back([&, t]() {
            // Steps of four give each thread its own reports: thread 1 adds 1, 5 and 9. What the
            // threads compete for is the manager alone.
            for (size_t i = t; i < reports.size(); i += 4)
                m_Manager->AddReport(reports[i].get(), nullptr, &ids[i]);
        });
    }
    // The ids are read after the joins, which make the writes of the threads visible here.
    for (std::thread& thread : threads)
        thread.join();
    std::set<uint32_t> distinct(ids.begin(), ids.end());
    EXPECT_EQ(distinct.size(), reports.size());
    // Twelve distinct ids with 11 as the largest can only be 0 to 11, so none was skipped. An add
    // that failed would leave 0xFFFFFFFF behind and break this.
    EXPECT_EQ(*distinct.rbegin(), reports.size() - 1);
    EXPECT_EQ(m_Manager->GetReportCount(), reports.size());
}
