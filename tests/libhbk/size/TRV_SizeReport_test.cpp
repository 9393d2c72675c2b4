#include "size/TRV_SizeReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "fs/TRV_FileTask.h"
#include "libhbk/SizeTestSupport.h"
#include "libhbkl/ReportTestSupport.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportdb/TRV_SqlReportList.h"
#include "size/TRV_SizeAnalyzer.h"
#include "settings/actions/TRV_SizeAction.h"
#include "settings/actions/TRV_SizeActionList.h"
#include "settings/TRV_SizeOperation.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "reports/TRV_ReportKinds.h"

namespace {

std::string Actions(TRV_SizeReport* report)
{
    std::string out;
    for (auto* node = report->GetActionsResultList()->GetHead(); node; node = node->m_Next) {
        char text[TRV_MAX_PATH];
        node->m_Item->BuildDescription(text, sizeof(text));
        out += std::to_string(node->m_Item->GetResultId()) + " " + text + " [" + node->m_Item->GetActionValue() +
               "]\n";
    }
    return out;
}

std::string Users(TRV_SizeReport* report)
{
    std::string out;
    for (auto* node = report->GetUserList()->GetHead(); node; node = node->m_Next)
        out += std::to_string(node->m_Item->GetUserId()) + " " + node->m_Item->GetUserName() + " " +
               std::to_string(node->m_Item->GetTotalFiles()) + " " + std::to_string(node->m_Item->GetTotalSpace()) +
               "\n";
    return out;
}

std::string Inputs(TRV_SizeReport* report)
{
    std::string out;
    for (auto* node = report->GetInputs()->GetHead(); node; node = node->m_Next)
        out += std::string(node->m_Name ? node->m_Name : "") + "=" + std::to_string(node->m_Item) + "\n";
    return out;
}

}  // namespace

// The summary shows the run's figures in display form: a duration, not a
// date, for the process time.
TEST(TRV_SizeReport, ResultsShowTheRunsFigures)
{
    TRV_SizeReport report(nullptr, nullptr, nullptr);
    report.SetTotalFiles(1234);
    report.SetProcessTime(3723004);
    report.SetFilesPerSec(331.6);
    ASSERT_EQ(report.UpdateResults(), 1);
    const TRV_ConfigObj* results = report.GetResults();
    EXPECT_STREQ(results->GetField("Total Files"), "1234");
    EXPECT_STREQ(results->GetField("Process Time"), "1:02:03.004");
    EXPECT_STREQ(results->GetField("Performance"), "332 Files/Sec");
}

TEST(TRV_SizeReport, NativeFileRoundTripsTheWholeReport)
{
    TempDir dir;
    const std::string path = dir / "analysis.qrp";
    TRV_SizeReport report(nullptr, nullptr, nullptr);
    FillReport(&report);
    uint32_t error = 0;
    ASSERT_EQ(report.Save(path.c_str(), nullptr, nullptr, &error), 1) << error;
    EXPECT_EQ(report.IsSaved(), 1);

    TRV_SizeReport loaded(nullptr, nullptr, nullptr);
    ASSERT_EQ(loaded.Load(path.c_str(), 1, nullptr, &error), 1) << error;
    EXPECT_EQ(loaded.IsLoaded(), 1);
    EXPECT_EQ(DumpTree(loaded.GetSizeTree()), DumpTree(report.GetSizeTree()));
    EXPECT_EQ(Actions(&loaded), Actions(&report));
    EXPECT_EQ(Users(&loaded), Users(&report));
    EXPECT_EQ(Inputs(&loaded), Inputs(&report));
    EXPECT_EQ(loaded.GetSortingMode(), 2u);
    EXPECT_STREQ(loaded.GetCommandName(), "Analyse, \"shares\"");
    EXPECT_STREQ(loaded.GetVersion(), "3.0");
    std::string total;
    ASSERT_EQ(loaded.GetResults()->GetField("Total Files", &total), 1);
    EXPECT_EQ(total, "6");
    ASSERT_EQ(loaded.GetResults()->GetField("Total Space", &total), 1);
    EXPECT_EQ(total, "4.06 KB");

    // Without the tree only the header, actions and owners are read.
    TRV_SizeReport header(nullptr, nullptr, nullptr);
    ASSERT_EQ(header.Load(path.c_str(), 0, nullptr, &error), 1);
    EXPECT_EQ(header.GetSizeTree()->GetItemCount(), 0u);
    EXPECT_EQ(header.GetSizeTree()->GetTotalFiles(), 6u);
    EXPECT_EQ(header.GetSizeTree()->GetTotalSpace(), 4161u);
    EXPECT_EQ(Actions(&header), Actions(&report));
}

// The nodes the levels of a document count from: the inputs (an input
// file's directory), outer ones of nested inputs, in input order; the
// export tree itself inside an input; else, and when files lie outside
// every input, the first node holding a file or more than one entry.
TEST(TRV_SizeReport, LevelRootsAreTheInputs)
{
    struct Case {
        const char* Name;
        std::vector<std::pair<uint32_t, std::string>> Inputs;  // value 1: a file
        const char* ExportTree;                                  // null: the whole tree
        std::vector<std::string> Roots;
    } cases[] = {
        {"two inputs, a file's directory", {{0, "/srv/share"}, {1, "/srv/other/ lead"}}, nullptr,
         {"/srv/share", "/srv/other"}},
        {"input order, trailing slash", {{0, "/srv/other/"}, {0, "/srv/share"}}, nullptr, {"/srv/other", "/srv/share"}},
        {"nested inputs", {{0, "/srv/share/a b"}, {0, "/srv/share"}, {0, "/srv/other"}}, nullptr,
         {"/srv/share", "/srv/other"}},
        {"export tree inside an input", {{0, "/srv/share"}, {0, "/srv/other"}}, "/srv/share/a b",
         {"/srv/share/a b"}},
        {"no inputs", {}, nullptr, {"/srv"}},
        {"files outside the inputs", {{0, "/srv/share"}}, nullptr, {"/srv"}},
        {"an input not in the tree", {{0, "/nowhere"}}, nullptr, {"/srv"}},
    };
    SizeExportSetup setup;
    TRV_SizeReport& report = setup.Report;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        report.GetInputs()->Clear();
        for (const auto& [kind, path] : c.Inputs)
            report.GetInputs()->AddItemToTail(kind, path.c_str());
        TRV_SizeTree* from = report.GetSizeTree();
        if (c.ExportTree) {
            ASSERT_EQ(report.GetDirectory(c.ExportTree, &from), 1);
        }
        std::vector<TRV_SizeTree*> roots;
        report.GetLevelRoots(from, &roots);
        std::vector<std::string> paths;
        for (TRV_SizeTree* root : roots) {
            char path[TRV_MAX_PATH] = "";
            uint32_t length = 0;
            root->BuildFullName(path, sizeof(path), &length);
            paths.push_back(path);
        }
        EXPECT_EQ(paths, c.Roots);
    }
}

TEST(TRV_SizeReport, VersionTwoTreeComputesTotalDirs)
{
    TempDir dir;
    const std::string path = dir / "v2.qrp";
    {
        TRV_SizeReport report(nullptr, nullptr, nullptr);
        report.SetTotalFiles(2);
        report.SetTotalSpace(30);
        TRV_StringStor store;
        uint32_t error = 0;
        ASSERT_EQ(store.Create(path.c_str(), &error), 1);
        TRV_ConfigObj state("SizeState", nullptr);
        ASSERT_EQ(static_cast<TRV_HbkReportInfo&>(report).SerializeReportState(&state, TRV_REPORT_TYPE_DISK_SPACE, "2.0", nullptr), 1);
        ASSERT_EQ(state.Serialize(&store), 1);
        store.WriteString("0");
        store.WriteString("SOU");
        store.WriteString("EOU");
        store.WriteString("T ROOT");
        store.WriteString("0 0 2 30 0 0 0 0 0 0");
        store.WriteString("1");
        store.WriteString("T /");
        store.WriteString("0 0 2 30 0 16 0 0 0 0");
        store.WriteString("2");
        store.WriteString("T a");
        store.WriteString("0 1 1 10 0 16 0 0 0 0");
        store.WriteString("1");
        store.WriteString("10 32 0 1 2 3 f");
        store.WriteString("T b");
        store.WriteString("1 1 1 20 0 16 0 0 0 0");
        store.WriteString("1");
        store.WriteString("20 32 0 1 2 3 g h");
        ASSERT_EQ(store.Close(&error), 1);
    }
    TRV_SizeReport loaded(nullptr, nullptr, nullptr);
    uint32_t error = 0;
    ASSERT_EQ(loaded.Load(path.c_str(), 1, nullptr, &error), 1) << error;
    EXPECT_EQ(loaded.GetSizeTree()->GetTotalDirs(), 3u);
    TRV_SizeTree* node = nullptr;
    ASSERT_EQ(loaded.GetDirectory("/", &node), 1);
    EXPECT_EQ(node->GetTotalDirs(), 2u);
    ASSERT_EQ(loaded.GetDirectory("/b", &node), 1);
    tagTRV_SIZE_LIST_ITEM* item = nullptr;
    EXPECT_EQ(node->GetItem("g h", &item), 1);
}

TEST(TRV_SizeReport, ExportWritesTheWholeTreeThroughTheReporter)
{
    TempDir dir;
    TRV_SizeReport report(nullptr, nullptr, nullptr);
    FillReport(&report);
    report.SetExportLevels(1);
    report.SetFilesPerDir(1);
    uint32_t error = 0;
    std::string path = dir / "whole.csv";
    ASSERT_EQ(report.Export(path.c_str(), 2, 7, &error), 1);
    std::string text = ReadText(path);
    // Every entry, however deep: levels and items per directory are unlimited.
    for (const char* name : {"/srv/share/report.pdf", "/srv/share/a b/x/empty", "/srv/other/ lead"})
        EXPECT_NE(text.find(name), std::string::npos) << name;

    ReportCapture capture;
    EXPECT_EQ(report.Export((dir / "bad.bin").c_str(), 77, 5, &error), 0);
    EXPECT_TRUE(capture.Contains("TRV_SizeReporter: invalid report format - 77"));
}

class SizeReportSqlTest : public SqlReportTest {};

TEST_P(SizeReportSqlTest, TablesRoundTripTheWholeReport)
{
    TRV_SizeReport report(nullptr, nullptr, nullptr);
    FillReport(&report);
    ASSERT_EQ(report.Save(m_Sql.get(), nullptr), 1);
    uint32_t id = report.GetReportId();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rp_" + std::to_string(id) + "_files"), 6);

    TRV_SizeReport loaded(nullptr, nullptr, nullptr);
    ASSERT_EQ(loaded.Load(m_Sql.get(), nullptr, id, 1), 1);
    // Directories from tables carry no TotalDirs.
    std::string expected = DumpTree(report.GetSizeTree(), true);
    std::string got = DumpTree(loaded.GetSizeTree(), true);
    for (std::string* text : {&expected, &got}) {
        for (size_t at = text->find(" dirs="); at != std::string::npos; at = text->find(" dirs=", at + 1)) {
            size_t end = text->find(' ', at + 1);
            text->replace(at, end - at, " dirs=?");
        }
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(Actions(&loaded), Actions(&report));
    EXPECT_EQ(Users(&loaded), Users(&report));
    EXPECT_EQ(Inputs(&loaded), Inputs(&report));
    EXPECT_EQ(loaded.GetSortingMode(), 2u);
    EXPECT_STREQ(loaded.GetCommandName(), "Analyse, \"shares\"");

    // Without files: directories only.
    TRV_SizeReport dirsOnly(nullptr, nullptr, nullptr);
    ASSERT_EQ(dirsOnly.Load(m_Sql.get(), nullptr, id, 0), 1);
    TRV_SizeTree* node = nullptr;
    ASSERT_EQ(dirsOnly.GetDirectory("/srv/share/a b/x", &node), 1);
    EXPECT_EQ(node->GetItemCount(), 0u);
    EXPECT_EQ(node->GetTotalFiles(), 2u);
}

// A directory row whose parent is not there is refused (the empty and
// foreign reports of every report type are in ReportContract_test).
TEST_P(SizeReportSqlTest, BrokenTablesAreRefused)
{
    TRV_SizeReport report(nullptr, nullptr, nullptr);
    FillReport(&report);
    ASSERT_EQ(report.Save(m_Sql.get(), nullptr), 1);
    uint32_t id = report.GetReportId();
    uint32_t statement = 0;
    ASSERT_EQ(m_Sql->CreateSqlStatement(&statement), 1);
    ASSERT_EQ(m_Sql->ExecuteStatement(statement,
                                      "INSERT INTO rp_%u_dirs ( id, pid, lfiles, tfiles, tspace, acount, attrs, uid, "
                                      "name ) VALUES ( 500, 99, 0, 0, 0, 0, 0, 0, 'orphan' )",
                                      id),
              1);
    m_Sql->DeleteSqlStatement(statement);
    ReportCapture capture;
    TRV_SizeReport loaded(nullptr, nullptr, nullptr);
    EXPECT_EQ(loaded.Load(m_Sql.get(), nullptr, id, 1), 0);
    EXPECT_TRUE(capture.Contains("TRV_SizeReport::LoadDirectories: invalid parent id - 99"));
}

// The directories of a tree with their owners, total files and total space,
// sorted by path.
std::string Outline(const TRV_SizeTree* node, const std::string& path = "")
{
    std::vector<std::string> lines;
    for (const tagTRV_SIZE_LIST_ITEM* item = node->GetItemList(); item; item = item->Next) {
        if (!item->SubTree)
            continue;
        const std::string name = path + "/" + item->Name;
        lines.push_back(name + " uid=" + std::to_string(item->UserId) +
                        " files=" + std::to_string(item->SubTree->GetTotalFiles()) +
                        " space=" + std::to_string(item->SubTree->GetTotalSpace()) + "\n" +
                        Outline(item->SubTree, name));
    }
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& line : lines)
        out += line;
    return out;
}

TEST_P(SizeReportSqlTest, DirectoryTreesOfManyReportsLoadAsOneByOne)
{
    // Three reports; the second's owners are stored with ids that do not
    // follow one another from the first, so it is read on its own.
    std::vector<uint32_t> ids;
    for (const char* host : {"host-1", "host-2", "host-3"}) {
        TRV_SizeReport report(nullptr, nullptr, nullptr);
        FillReport(&report);
        report.SetHostName(host);
        report.SetReportTitle((std::string("Space of ") + host).c_str());
        ASSERT_EQ(report.Save(m_Sql.get(), nullptr), 1);
        ids.push_back(report.GetReportId());
    }
    uint32_t statement = 0;
    ASSERT_EQ(m_Sql->CreateSqlStatement(&statement), 1);
    ASSERT_EQ(m_Sql->ExecuteStatement(statement, "UPDATE rp_%u_users SET id = id + 10", ids[1]), 1);
    ASSERT_EQ(m_Sql->ExecuteStatement(statement, "UPDATE rp_%u_dirs SET uid = uid + 10 WHERE uid <> 0", ids[1]), 1);
    m_Sql->DeleteSqlStatement(statement);

    TRV_SqlReportList rows;
    ASSERT_EQ(rows.Load(m_Sql.get(), TRV_REPORT_TYPE_DISK_SPACE, TRV_SQL_ANY, 0), 1);
    std::vector<std::unique_ptr<TRV_SizeReport>> owned;
    std::vector<TRV_SizeReport*> reports;
    std::vector<const TRV_SqlReportInfo*> infos;
    for (auto* node = rows.GetHead(); node; node = node->m_Next) {
        owned.push_back(std::make_unique<TRV_SizeReport>(nullptr, nullptr, nullptr));
        reports.push_back(owned.back().get());
        infos.push_back(node->m_Item);
    }
    ASSERT_EQ(TRV_SizeReport::LoadDirectoryTrees(m_Sql.get(), reports, infos), 1);
    for (size_t i = 0; i < reports.size(); ++i) {
        SCOPED_TRACE(i);
        TRV_SizeReport one(nullptr, nullptr, nullptr);
        ASSERT_EQ(one.Load(m_Sql.get(), nullptr, infos[i]->GetReportId(), 0), 1);
        EXPECT_EQ(Outline(reports[i]->GetSizeTree()), Outline(one.GetSizeTree()));
        EXPECT_NE(Outline(one.GetSizeTree()).find("/a b/x uid="), std::string::npos) << Outline(one.GetSizeTree());
        EXPECT_EQ(Users(reports[i]), Users(&one));
        EXPECT_EQ(reports[i]->GetReportId(), one.GetReportId());
        EXPECT_STREQ(reports[i]->GetHostName(), one.GetHostName());
        EXPECT_STREQ(reports[i]->GetReportTitle(), one.GetReportTitle());
        EXPECT_STREQ(reports[i]->GetDate(), one.GetDate());
        EXPECT_STREQ(reports[i]->GetTime(), one.GetTime());
        EXPECT_EQ(reports[i]->GetTotalSpace(), one.GetTotalSpace());
        TRV_SizeTree* node = nullptr;
        ASSERT_EQ(reports[i]->GetDirectory("/srv/share/a b/x", &node), 1);
        EXPECT_EQ(node->GetTotalFiles(), 2u);
    }

    // A row of another type is refused.
    TRV_SqlReportInfo other;
    ASSERT_EQ(m_Sql->GetReportInfo(AddReport(TRV_REPORT_TYPE_DUPLICATES, "2024/03/05", "10:00:00", "host", "sig"), &other), 1);
    infos[0] = &other;
    ReportCapture capture;
    EXPECT_EQ(TRV_SizeReport::LoadDirectoryTrees(m_Sql.get(), reports, infos), 0);
    EXPECT_TRUE(capture.Contains("TRV_SizeReport::Load: invalid report type - 201"));
}

INSTANTIATE_TEST_SUITE_P(Servers, SizeReportSqlTest, ::testing::ValuesIn(SqlServers()), ParamName);

// A file as deep as a path allows: 2,046 directories below "/" (a path of
// 4,094 bytes). Analysing, saving, loading and finding its directory walk
// the whole depth.
TEST(TRV_SizeReport, DeepestTreeIsAnalysedSavedLoadedAndFound)
{
    constexpr uint32_t kDepth = 2046;
    std::string dir;
    for (uint32_t i = 0; i < kDepth; ++i)
        dir += "/a";
    TRV_SizeOperation operation(nullptr);
    TRV_FileTask task;
    FillFileTask(&task, dir, "f", 123);
    ASSERT_EQ(std::string(task.GetFullName()).size(), 4094u);
    TRV_SizeReport report(nullptr, nullptr, nullptr);
    ASSERT_EQ(report.AddFile(&operation, &task), 1);
    TRV_SizeAction* action = nullptr;
    ASSERT_EQ(operation.GetActionList()->AddAction(&action), 1);
    action->SetCondMode(TRV_SIZE_COND_DIRECTORY);
    action->SetCondDir(dir.c_str());
    action->SetCondType(TRV_SIZE_COND_MORE);
    action->SetCondUnits(TRV_SIZE_COND_UNITS_FILES);
    action->SetCondValue(0);
    action->SetActionValue("deep");
    TRV_SizeAnalyzer analyzer;
    ASSERT_EQ(analyzer.AnalyzeSizeReport(nullptr, &operation, &report), 1);
    ASSERT_EQ(report.GetActionsResultList()->Count(), 1u);

    TempDir tmp;
    const std::string path = tmp / "deep.qrp";
    uint32_t error = 0;
    ASSERT_EQ(report.Save(path.c_str(), nullptr, nullptr, &error), 1) << error;
    TRV_SizeReport loaded(nullptr, nullptr, nullptr);
    ASSERT_EQ(loaded.Load(path.c_str(), 1, nullptr, &error), 1) << error;
    EXPECT_EQ(Actions(&loaded), Actions(&report));

    // root -> "/" -> 2,046 times "a", every node counting the one file.
    TRV_SizeTree* node = loaded.GetSizeTree();
    for (uint32_t level = 0; level <= kDepth + 1; ++level) {
        ASSERT_EQ(node->GetItemCount(), 1u) << level;
        EXPECT_EQ(node->GetTotalFiles(), 1u);
        EXPECT_EQ(node->GetTotalSpace(), 123u);
        EXPECT_EQ(node->GetActionCount(), 1u);
        if (level == kDepth + 1)
            break;
        ASSERT_NE(node->GetItemList()->SubTree, nullptr) << level;
        node = node->GetItemList()->SubTree;
    }
    EXPECT_STREQ(node->GetItemList()->Name, "f");
    EXPECT_EQ(node->GetItemList()->Size, 123u);
    EXPECT_EQ(loaded.GetSizeTree()->CalcTotalDirs(), kDepth + 1);
    EXPECT_EQ(loaded.GetSizeTree()->CalcTotalItems(), kDepth + 2);
    TRV_SizeTree* found = nullptr;
    ASSERT_EQ(loaded.GetDirectory(dir.c_str(), &found), 1);
    EXPECT_EQ(found, node);
    found = nullptr;
    ASSERT_EQ(loaded.GetSizeTree()->FindDirectory(dir.c_str(), &found), 1);
    EXPECT_EQ(found, node);
    EXPECT_EQ(loaded.GetDirectory((dir + "/b").c_str(), &found), 0);
    TRV_List<TRV_SizeTree*> generation;
    ASSERT_EQ(loaded.GetSizeTree()->GetTreeList(kDepth, 0, &generation), 1);
    ASSERT_EQ(generation.Count(), 1u);
    EXPECT_EQ(generation.GetHead()->m_Item, node);
    char name[TRV_MAX_PATH];
    uint32_t length = 0;
    ASSERT_EQ(node->BuildFullName(name, sizeof(name), &length), 1);
    EXPECT_EQ(name, dir);
}
