/*
 * Drives whole disk space runs over temporary trees and compares counters, tree, report and
 * messages with what was put on disk. A run keeps one order: settings and parameters, Init with
 * the input lists, StartProcess, Wait, then StopProcess, after which the size report is read or
 * handed to AddReport. The first fixture covers the run itself, with pause, cancel, size actions
 * and saved state. The second fixture and the database test let AddReport store the report and
 * carry out report actions that write files, rows or mails.
 */
#include "size/TRV_SizeManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Users.h"
#include "libhbk/SizeTestSupport.h"
#include "libhbkl/ConfigTestSupport.h"
#include "libhbkl/ReportTestSupport.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "rules/kinds/TRV_SearchRuleExt.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "scan/TRV_FileScannerW.h"
#include "settings/actions/TRV_ReportAction.h"
#include "settings/actions/TRV_ReportActionList.h"
#include "settings/actions/TRV_SizeAction.h"
#include "settings/actions/TRV_SizeActionList.h"
#include "settings/TRV_SizeOperation.h"
#include "size/TRV_SizeTree.h"
#include "support/ReportCapture.h"
#include "support/SmtpTestServer.h"
#include "support/TempDir.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

namespace fs = std::filesystem;

// A small tree: relative path -> size. Directories are made as needed.
using TreeSpec = std::map<std::string, uint64_t>;

// Ten files with 3507 bytes: six end in .txt (1447 bytes) and four in .dat (2060 bytes). At the
// top level "skip" holds 3000 bytes, "other dir" 300 and "a b" 107, an order the test of the cut
// report depends on. The names with a blank, a quote, a comma and a line break check that such
// paths survive the scan and the stored formats. After changing an entry, check the literal counts
// in the tests too.
const TreeSpec kTree = {
    {"top.txt", 100},
    {"empty.dat", 0},
    {"a b/with blank.txt", 10},
    {"a b/quote\"s.dat", 20},
    {"a b/com,ma.txt", 30},
    {"a b/new\nline.dat", 40},
    {"a b/deep/deeper/leaf.txt", 7},
    {"skip/one.txt", 1000},
    {"skip/inner/two.dat", 2000},
    {"other dir/three.txt", 300},
};

// Paths are relative to the root. A directory that holds a file comes into being with that file,
// so emptyDirs is needed just for directories that are to stay without one.
void MakeTree(const std::string& root, const TreeSpec& tree, const std::vector<std::string>& emptyDirs = {})
{
    for (const auto& [path, size] : tree) {
        fs::path full = fs::path(root) / path;
        fs::create_directories(full.parent_path());
        // The temporary stream is destroyed at the end of the statement, which closes the file
        // before a scan can read it. A size of 0 still creates the file, with no content.
        std::ofstream(full, std::ios::binary) << std::string(size, 'x');
    }
    for (const std::string& dir : emptyDirs)
        fs::create_directories(fs::path(root) / dir);
}

struct Totals {
    uint32_t Files = 0;
    uint64_t Space = 0;
};

// What a tree holds outside the excluded directories, and of that what has
// one of the extensions (any when empty).
Totals Expected(const TreeSpec& tree, const std::vector<std::string>& excluded, const std::string& extension = "")
{
    Totals totals;
    for (const auto& [path, size] : tree) {
        bool skip = false;
        // A directory excludes a path when the path starts with its name and a slash. The slash
        // matters: "skip" covers "skip/inner/two.dat" but would not cover a sibling such as
        // "skipped/x".
        for (const std::string& dir : excluded)
            skip = skip || path.rfind(dir + "/", 0) == 0;
        if (skip)
            continue;
        // The length test comes first because the subtraction below is unsigned and would wrap for
        // a short path. For "top.txt" and "txt" the comparison starts at 7 - 3 - 1 = 3 and sees
        // ".txt", so the dot has to match as well.
        if (!extension.empty() && (path.size() < extension.size() + 1 ||
                                   path.compare(path.size() - extension.size() - 1, std::string::npos,
                                                "." + extension) != 0))
            continue;
        ++totals.Files;
        totals.Space += size;
    }
    return totals;
}

// Adds one extension rule to any rule list: the settings', the user's global one or a report
// action's own. A failed assertion leaves just this helper, not the calling test.
void AddExtensionRuleTo(TRV_SearchRuleList* list, const char* extensions)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    TRV_SearchRule* rule = nullptr;
    ASSERT_EQ(list->AddRule(&factory, "EXTENSION", &rule), 1);
    // The rule is already in the list and is filled in through the returned pointer. The cast
    // relies on the "EXTENSION" type name yielding this class, and the text must be set before
    // ParseExtensions can split it.
    static_cast<TRV_SearchRuleExt*>(rule)->SetExtData(extensions);
    static_cast<TRV_SearchRuleExt*>(rule)->ParseExtensions();
}

// Creates the action inside the operation's list and returns a pointer for further settings, or
// null when the list refuses it. EXPECT is used because a fatal assertion cannot stand in a
// function that returns a value.
TRV_ReportAction* AddReportAction(TRV_SizeOperation* operation, uint32_t type, uint32_t format,
                                  const std::string& destination)
{
    TRV_ReportAction* action = nullptr;
    EXPECT_EQ(operation->GetReportActions()->AddAction(&action), 1);
    if (action) {
        action->SetActionType(type);
        action->SetReportFormat(format);
        action->SetDestination(destination.c_str());
    }
    return action;
}

class SizeManagerTest : public ::testing::Test {
protected:
    // The user settings take the addresses of the product and the parameters, so those two members
    // must stay declared ahead of m_User.
    SizeManagerTest() : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params) {}

    // One input directory.
    void SetInput(const std::string& path)
    {
        m_Dirs.Clear();
        m_Dirs.AddItemToTail(0u, path.c_str());
    }

    // Init, a whole run and StopProcess(0).
    void Run(TRV_SizeManager* manager, const TRV_SizeOperation& operation)
    {
        // The assertions return from Run alone. A test goes on after a failed run, and its own
        // checks then fail as well.
        ASSERT_EQ(manager->Init(&operation, {&m_Dirs, nullptr, 0}), 1);
        ASSERT_EQ(manager->StartProcess(), 1);
        ASSERT_EQ(manager->Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
        // The final status is already set when the wait ends; StopProcess(0) closes the run
        // without turning it into a canceled one.
        EXPECT_EQ(manager->GetProcessStatus(), TRV_STATUS_COMPLETED);
        ASSERT_EQ(manager->StopProcess(0), 1);
    }

    // The tree node of a directory path.
    static TRV_SizeTree* Node(TRV_SizeManager* manager, const std::string& path)
    {
        TRV_SizeTree* node = nullptr;
        // An unknown path gives null instead of a test failure, since tests use this to prove that
        // excluded directories are absent.
        if (!manager->GetSizeReport()->GetDirectory(path.c_str(), &node))
            return nullptr;
        return node;
    }

    static void AddExtensionRule(TRV_SearchRuleList* list, const char* extensions)
    {
        AddExtensionRuleTo(list, extensions);
    }

    TempDir m_Dir;
    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
    TRV_List<uint32_t> m_Dirs;
};

// Counts, sizes and the tree agree with what is on disk, in both scan modes,
// with excludes from the settings and from the run's parameters, and with
// the settings' or the user's global rules.
TEST_F(SizeManagerTest, CountsAndTreeAgreeWithTheDisk)
{
    MakeTree(m_Dir.Path(), kTree, {"a b/deep/empty dir"});
    // One run with its settings and the outcome it must have. Excluded and Extension describe the
    // effect, so they can differ from the settings: when a settings rule and a global rule are
    // both given, Extension names the settings' one.
    struct Case {
        const char* Name;
        uint32_t ScanMode;
        std::vector<std::string> SettingsExcludes;  // relative
        const char* ExcludeParam;                   // "exclude_dir", with %R for the root; null: none
        const char* SettingsRule;                   // extensions; null: none
        const char* GlobalRule;
        std::vector<std::string> Excluded;          // what the run must leave out
        const char* Extension;                      // the extension that passes the rules
        uint32_t Dirs;                              // directories scanned, the root included
    };
    // The tree has eight directories: the root, "a b", "deep", "deeper", "empty dir", "skip",
    // "inner" and "other dir". Leaving out "skip" also removes "inner" and gives 6; leaving out
    // "other dir" as well gives 5.
    const Case cases[] = {
        {"everything, mode 0", 0, {}, nullptr, nullptr, nullptr, {}, "", 8},
        {"everything, mode 1", 1, {}, nullptr, nullptr, nullptr, {}, "", 8},
        {"settings exclude", 1, {"skip"}, nullptr, nullptr, nullptr, {"skip"}, "", 6},
        {"exclude_dir, quoted path with a blank", 0, {"skip"}, "\"%R/other dir\"   %R/skip", nullptr, nullptr,
         {"skip", "other dir"}, "", 5},
        {"settings rule", 1, {}, nullptr, "txt", nullptr, {}, "txt", 8},
        {"global rule when the settings have none", 1, {}, nullptr, nullptr, "dat", {}, "dat", 8},
        {"settings rule over the global one", 1, {}, nullptr, "txt", "dat", {}, "txt", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Parameters and global rules belong to the fixture and are shared by the cases, so both
        // are cleared here before each run. Otherwise the excludes of one case would leak into the
        // next.
        m_Params.Clear();
        if (c.ExcludeParam) {
            std::string text = c.ExcludeParam;
            // Replaces one placeholder per round and searches again from the start. The loop ends
            // because the inserted temporary path does not contain the placeholder itself.
            for (size_t at; (at = text.find("%R")) != std::string::npos;)
                text.replace(at, 2, m_Dir.Path());
            m_Params.AddField(TRV_SIZE_PARAM_EXCLUDE_DIR, text.c_str(), 0);
        }
        m_User.GetRules()->ClearAll();
        if (c.GlobalRule)
            AddExtensionRule(m_User.GetRules(), c.GlobalRule);
        TRV_SizeOperation operation(&m_User);
        operation.GetProcessOptions()->SetDirScanMode(c.ScanMode);
        operation.GetProcessOptions()->SetDirScanThreads(3);
        for (const std::string& dir : c.SettingsExcludes)
            operation.GetExcludeDirs()->AddField((m_Dir / dir).c_str(), "", 0);
        if (c.SettingsRule)
            AddExtensionRule(operation.GetSearchRules(), c.SettingsRule);

        TRV_SizeManager manager(nullptr, &m_User, &m_Params);
        ASSERT_EQ(manager.IsObjectValid(), 1u);
        SetInput(m_Dir.Path());
        Run(&manager, operation);

        // Files below an excluded directory do not count anywhere, while files a rule rejects are
        // still seen. With the "txt" rule seen is 10 files and 3507 bytes, passed is 6 and 1447,
        // and the excluded figures are the difference, 4 and 2060.
        const Totals seen = Expected(kTree, c.Excluded);
        const Totals passed = Expected(kTree, c.Excluded, c.Extension);
        EXPECT_EQ(manager.GetTotalFiles(), seen.Files);
        EXPECT_EQ(manager.GetTotalSpace(), seen.Space);
        EXPECT_EQ(manager.GetProcessFiles(), passed.Files);
        EXPECT_EQ(manager.GetProcessSpace(), passed.Space);
        EXPECT_EQ(manager.GetExcludedFiles(), seen.Files - passed.Files);
        EXPECT_EQ(manager.GetExcludedSpace(), seen.Space - passed.Space);
        // Counts the excluded directories themselves, not those below them: "skip" adds 1 although
        // "inner" goes with it. A directory named both in the settings and in the parameter, as
        // "skip" is in one case, also counts once.
        EXPECT_EQ(manager.GetExcludedDirs(), static_cast<uint32_t>(c.Excluded.size()));
        EXPECT_EQ(manager.GetTotalDirs(), c.Dirs);
        EXPECT_EQ(manager.GetProcessLog()->GetErrorCount(), 0u);

        TRV_SizeTree* root = Node(&manager, m_Dir.Path());
        ASSERT_NE(root, nullptr);
        // The tree holds just the files that passed the rules, so its root agrees with passed and
        // not with the larger total counter. The directory count below is one less than the
        // scanned number because a node does not count itself.
        EXPECT_EQ(root->GetTotalFiles(), passed.Files);
        EXPECT_EQ(root->GetTotalSpace(), passed.Space);
        // Every directory that was scanned is in the tree, empty ones too;
        // excluded ones are not.
        EXPECT_EQ(root->CalcTotalDirs(), c.Dirs - 1);
        // A rule that rejects files does not remove directories, so this one is expected in each
        // case; no case excludes a parent of it.
        EXPECT_NE(Node(&manager, m_Dir / "a b/deep/empty dir"), nullptr);
        for (const std::string& dir : c.Excluded)
            EXPECT_EQ(Node(&manager, m_Dir / dir), nullptr) << dir;
        TRV_SizeTree* blank = Node(&manager, m_Dir / "a b");
        ASSERT_NE(blank, nullptr);
        // No case excludes "a b", so only the extension matters: 5 files and 107 bytes without a
        // rule, 3 files and 47 bytes for "txt", 2 files and 60 bytes for "dat".
        const Totals inBlank = Expected({{"a b/with blank.txt", 10}, {"a b/quote\"s.dat", 20},
                                         {"a b/com,ma.txt", 30}, {"a b/new\nline.dat", 40},
                                         {"a b/deep/deeper/leaf.txt", 7}},
                                        {}, c.Extension);
        EXPECT_EQ(blank->GetTotalFiles(), inBlank.Files);
        EXPECT_EQ(blank->GetTotalSpace(), inBlank.Space);
        // The file with a line break in its name is a .dat file and is in the tree only when there
        // is no rule or the rule lets "dat" through.
        if (!*c.Extension || !strcmp(c.Extension, "dat")) {
            EXPECT_EQ(blank->GetItem("new\nline.dat", nullptr), 1);
        }

        // The report takes over the run's figures.
        TRV_SizeReport* report = manager.GetSizeReport();
        // The report keeps both views, files seen and files that passed, so a stored report can
        // still tell how many were excluded.
        EXPECT_EQ(report->GetTotalFiles(), seen.Files);
        EXPECT_EQ(report->GetProcessedFiles(), passed.Files);
        EXPECT_EQ(report->GetExcludedFiles(), seen.Files - passed.Files);
        EXPECT_EQ(report->GetTotalDirs(), c.Dirs);
        EXPECT_EQ(report->GetProcessStatus(), TRV_STATUS_COMPLETED);
        EXPECT_STREQ(report->GetStatusString(), "Operation Successfully Completed");
        EXPECT_EQ(strlen(report->GetGlobalId()), 40u);
        ASSERT_EQ(report->GetInputs()->Count(), 1u);
        EXPECT_STREQ(report->GetInputs()->GetHead()->m_Name, m_Dir.Path().c_str());
    }
    m_User.GetRules()->ClearAll();
}

// The files of an input file list are counted like scanned ones; both kinds
// of input reach the report's inputs.
// "exclude_dir" can name any directory: a double quote doubled inside a
// quoted path, an unquoted path with blanks that names a directory as a
// whole, and the option given more than once; today's forms still work.
TEST_F(SizeManagerTest, ExcludeDirCanNameAnyPath)
{
    MakeTree(m_Dir.Path(), {{"keep/f.txt", 1}, {"say \"hi\" now/f.txt", 2}, {"my dir/f.txt", 4}, {"plain/f.txt", 8}});
    // Each entry of Params becomes a field of its own under the same option name. In the first
    // case the value reads "" twice inside the quotes, and each pair stands for one quote
    // character of the directory name.
    struct Case {
        const char* Name;
        std::vector<std::string> Params;  // one "exclude_dir" field each, %R for the root
        std::vector<std::string> Excluded;
    } cases[] = {
        {"quote and blank", {"\"%R/say \"\"hi\"\" now\""}, {"say \"hi\" now"}},
        {"unquoted with a blank", {"%R/my dir"}, {"my dir"}},
        {"repeated", {"\"%R/say \"\"hi\"\" now\"", "%R/my dir", "%R/plain"}, {"say \"hi\" now", "my dir", "plain"}},
        {"quoted and unquoted in one value", {"\"%R/my dir\"  %R/plain"}, {"my dir", "plain"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        m_Params.Clear();
        // Taken by value, because the placeholder is replaced in the text and the case itself is
        // constant.
        for (std::string text : c.Params) {
            for (size_t at; (at = text.find("%R")) != std::string::npos;)
                text.replace(at, 2, m_Dir.Path());
            // Adding a second field with the same name must succeed and must not replace the
            // first, or the "repeated" case would lose directories.
            ASSERT_EQ(m_Params.AddField(TRV_SIZE_PARAM_EXCLUDE_DIR, text.c_str(), 0), 1);
        }
        TRV_SizeOperation operation(&m_User);
        TRV_SizeManager manager(nullptr, &m_User, &m_Params);
        SetInput(m_Dir.Path());
        Run(&manager, operation);
        // For "unquoted with a blank" this must be 1: the value names an existing directory as a
        // whole and is not split at the blank into two paths.
        EXPECT_EQ(manager.GetExcludedDirs(), static_cast<uint32_t>(c.Excluded.size()));
        for (const std::string& dir : c.Excluded)
            EXPECT_EQ(Node(&manager, m_Dir / dir), nullptr) << dir;
        // Guards against an exclude that matches too much, such as one that resolves to the root.
        EXPECT_NE(Node(&manager, m_Dir / "keep"), nullptr);
    }
}

TEST_F(SizeManagerTest, InputFilesAreAnalysedToo)
{
    MakeTree(m_Dir.Path(), {{"in/a.txt", 5}, {"loose/b.txt", 11}, {"loose/c.txt", 13}});
    // The two files lie outside the input directory, so the scan of "in" cannot reach them and
    // they can be counted only through this list.
    TRV_List<uint32_t> files;
    files.AddItemToTail(1u, (m_Dir / "loose/b.txt").c_str());
    files.AddItemToTail(1u, (m_Dir / "loose/c.txt").c_str());
    SetInput(m_Dir / "in");
    TRV_SizeOperation operation(&m_User);
    TRV_SizeManager manager(nullptr, &m_User, nullptr);
    ASSERT_EQ(manager.Init(&operation, {&m_Dirs, &files, 0}), 1);
    ASSERT_EQ(manager.StartProcess(), 1);
    ASSERT_EQ(manager.Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
    ASSERT_EQ(manager.StopProcess(0), 1);
    EXPECT_EQ(manager.GetTotalFiles(), 3u);
    // 5 bytes from the scanned file plus 11 and 13 from the listed ones.
    EXPECT_EQ(manager.GetTotalSpace(), 29u);
    // One directory and two files, each an input of its own.
    EXPECT_EQ(manager.GetSizeReport()->GetInputs()->Count(), 3u);
}

// The configured scan settings reach the engine's scanner at Init.
TEST_F(SizeManagerTest, InitGivesTheScannerTheConfiguredScanSettings)
{
    MakeTree(m_Dir.Path(), {{"in/a.txt", 5}});
    SetInput(m_Dir / "in");
    // A single thread, a small number and a large one; each must arrive unchanged, without being
    // cut or rounded on the way.
    for (const uint32_t threads : {1u, 5u, 128u}) {
        TRV_SizeOperation operation(&m_User);
        operation.GetProcessOptions()->SetDirScanThreads(threads);
        operation.GetProcessOptions()->SetDirScanMode(1);
        operation.GetProcessOptions()->SetMaxInputList(77);
        TRV_SizeManager manager(nullptr, &m_User, nullptr);
        // The run is not started: the settings must be with the scanner as soon as Init returns.
        ASSERT_EQ(manager.Init(&operation, {&m_Dirs, nullptr, 0}), 1);
        EXPECT_EQ(manager.GetFileScanner()->GetDirScanThreads(), threads);
        EXPECT_EQ(manager.GetFileScanner()->GetDirScanMode(), 1u);
        EXPECT_EQ(manager.GetFileScanner()->GetMaxInputList(), 77u);
    }
}

TEST_F(SizeManagerTest, InitFailuresAreReportedAndLeaveNoTasks)
{
    MakeTree(m_Dir.Path(), {{"in/a.txt", 5}});
    struct Case {
        const char* Name;
        std::vector<std::string> Inputs;
        const char* ExcludeParam;
        const char* Message;
    };
    const std::string missing = m_Dir / "missing";
    // Built once and kept alive, since the case table stores a pointer to this text and the loop
    // below compares against that same pointer.
    const std::string noExclude = "The specified exclude directory (" + missing + ") does not exist";
    const Case cases[] = {
        {"no inputs", {}, nullptr, TRV_SIZE_MSG_NO_INPUTS},
        {"a missing exclude directory", {m_Dir / "in"}, nullptr, noExclude.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        m_Dirs.Clear();
        for (const std::string& input : c.Inputs)
            m_Dirs.AddItemToTail(0u, input.c_str());
        TRV_ConfigObj params("Params", nullptr);
        // Compares addresses, not text, to recognise the case that needs the parameter. Its value
        // names an existing directory first and the missing one second, so the check has to go
        // past the first path to fail.
        if (c.Message == noExclude.c_str())
            params.AddField(TRV_SIZE_PARAM_EXCLUDE_DIR, (m_Dir / "in" + " " + missing).c_str(), 0);
        TRV_SizeOperation operation(&m_User);
        TRV_SizeManager manager(nullptr, &m_User, &params);
        ReportCapture capture;
        EXPECT_EQ(manager.Init(&operation, {&m_Dirs, nullptr, 0}), 0);
        EXPECT_TRUE(capture.Contains(c.Message));
        // A refused Init leaves the manager idle, which is what allows it to be prepared again.
        EXPECT_EQ(manager.GetProcessStatus(), TRV_STATUS_IDLE);
    }
    // After a failure the same manager can be prepared again.
    TRV_SizeOperation operation(&m_User);
    // Uses one manager for both attempts: the first Init fails for lack of inputs, the second gets
    // a directory and the run must count its single file.
    TRV_SizeManager manager(nullptr, &m_User, nullptr);
    m_Dirs.Clear();
    EXPECT_EQ(manager.Init(&operation, {&m_Dirs, nullptr, 0}), 0);
    SetInput(m_Dir / "in");
    Run(&manager, operation);
    EXPECT_EQ(manager.GetTotalFiles(), 1u);
}

// A file task without a name is not inserted, is not counted as processed,
// and ends the run "completed with errors".
class UnnamedTaskManager : public TRV_SizeManager {
public:
    using TRV_SizeManager::ProcessTask;
    using TRV_SizeManager::TRV_SizeManager;
};

TEST_F(SizeManagerTest, FileWithoutNameIsAnError)
{
    MakeTree(m_Dir.Path(), {{"in/a.txt", 5}});
    SetInput(m_Dir / "in");
    TRV_SizeOperation operation(&m_User);
    UnnamedTaskManager manager(nullptr, &m_User, nullptr);
    ASSERT_EQ(manager.Init(&operation, {&m_Dirs, nullptr, 0}), 1);
    TRV_FileTask task;
    FillFileTask(&task, m_Dir / "in", "", 9);
    // Fed in between Init and StartProcess, so the nameless file meets a prepared manager without
    // a scan having to produce one. The using declaration in the derived class makes this call
    // possible from a test.
    manager.ProcessTask(&task);
    EXPECT_EQ(manager.GetTotalFiles(), 1u);
    EXPECT_EQ(manager.GetTotalSpace(), 9u);
    // The file was counted as seen, with its 9 bytes, before its insertion failed; the processed
    // figures are not raised for it.
    EXPECT_EQ(manager.GetProcessFiles(), 0u);
    EXPECT_EQ(manager.GetProcessSpace(), 0u);
    ASSERT_EQ(manager.GetProcessLog()->GetErrorCount(), 1u);
    TRV_ProcessOp* item = manager.GetProcessLog()->GetOperationList()->GetHead()->m_Item;
    EXPECT_EQ(item->GetStatusCode(), TRV_ERR_GENERIC);
    // With no file name to show, the log entry carries the directory path.
    EXPECT_STREQ(item->GetName(), (m_Dir / "in").c_str());
    EXPECT_STREQ(item->GetDescription(), "File Without Name Detected");
    // Starting the run must not clear the error logged before it. The scan itself finds one good
    // file, yet the final status still reports the earlier error.
    ASSERT_EQ(manager.StartProcess(), 1);
    ASSERT_EQ(manager.Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
    ASSERT_EQ(manager.StopProcess(0), 1);
    EXPECT_EQ(manager.GetProcessStatus(), TRV_STATUS_COMPLETED_WITH_ERRORS);
    EXPECT_EQ(manager.GetStatusString(), "Operation Completed With Errors");
    EXPECT_EQ(manager.GetSizeReport()->GetErrorCount(), 1u);
    // Just a.txt from the scan; the nameless file stays out even after the run.
    EXPECT_EQ(manager.GetProcessFiles(), 1u);
}

TEST_F(SizeManagerTest, PerformanceModes)
{
    TRV_SizeManager manager(nullptr, &m_User, nullptr);
    TRV_ProcessOptions* options = manager.GetSizeOperation()->GetProcessOptions();
    // Mode 2 comes first and last, so the delays are checked both going down and going up again.
    // The last entry also sets the values that the refused call below must leave in place.
    const struct {
        uint32_t Mode;
        uint32_t FileDelay;
        uint32_t BlockDelay;
    } modes[] = {{2, 10, 20}, {1, 1, 1}, {0, 0, 0}, {2, 10, 20}};
    for (const auto& m : modes) {
        ASSERT_EQ(manager.SetPerformanceMode(m.Mode), 1);
        EXPECT_EQ(manager.GetPerformanceMode(), m.Mode);
        EXPECT_EQ(options->GetFileDelay(), m.FileDelay);
        EXPECT_EQ(options->GetBlockDelay(), m.BlockDelay);
        // The scanner keeps a delay of its own, so the mode has to reach it as well as the
        // options.
        EXPECT_EQ(manager.GetFileScanner()->GetFileDelay(), m.FileDelay);
    }
    ReportCapture capture;
    EXPECT_EQ(manager.SetPerformanceMode(3), 0);
    EXPECT_TRUE(capture.Contains("TRV_SizeManager::SetPerformanceMode: invalid performance mode - 3"));
    // A refused mode changes nothing: mode and both delays are still those of the last round.
    EXPECT_EQ(manager.GetPerformanceMode(), 2u);
    EXPECT_EQ(options->GetFileDelay(), 10u);
    EXPECT_EQ(options->GetBlockDelay(), 20u);
}

TEST_F(SizeManagerTest, CopyStringExExpandsTheCommandName)
{
    TRV_SizeManager manager(nullptr, &m_User, nullptr);
    manager.GetSizeOperation()->SetCommandName("Disk C");
    // The text is handled word by word: runs of blanks shrink to one, blanks at the ends go, and
    // $command is replaced in any case but only as a whole word. A word that does not fit is left
    // out completely. "Weekly Disk C" has 13 characters and needs 14 bytes with the terminator; at
    // 13 the replaced name is dropped as one piece, which leaves "Weekly" and not "Weekly Disk".
    const struct {
        const char* Text;
        uint32_t Size;
        const char* Expected;
    } cases[] = {
        {"Weekly $command report", 260, "Weekly Disk C report"},
        {"  Weekly   $COMMAND  report ", 260, "Weekly Disk C report"},
        {"$COMMANDS and $commandx stay", 260, "$COMMANDS and $commandx stay"},
        {"$Command", 260, "Disk C"},
        {"", 260, ""},
        {"Weekly $command report", 14, "Weekly Disk C"},  // the next token does not fit
        {"Weekly $command report", 13, "Weekly"},
        {"Weekly", 6, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        char buffer[260];
        // Filled with a visible character so that a missing terminator shows up, above all where
        // the result is empty.
        memset(buffer, 'z', sizeof(buffer));
        // Returns 1 even where the text was cut, so a caller cannot learn from the result that
        // something is missing.
        EXPECT_EQ(manager.CopyStringEx(c.Text, buffer, c.Size), 1);
        EXPECT_STREQ(buffer, c.Expected);
    }
}

TEST_F(SizeManagerTest, StatusRowsAndCounters)
{
    MakeTree(m_Dir.Path(), {{"in/a.txt", 2048}, {"in/b.txt", 0}});
    UnnamedTaskManager manager(nullptr, &m_User, nullptr);
    EXPECT_EQ(manager.GetProgress(), 0xFFFFFFFFu);
    EXPECT_EQ(manager.GetStatusString(), "Please Wait, Operation Is Pending ...");
    ASSERT_EQ(manager.GetStatusCount(), 9u);
    // Names and icons are parallel lists in row order. The row numbers are used directly further
    // down, so a new or moved row means changing those indexes too.
    const char* names[] = {"Total Dirs",    "Total Files",    "Total Space",    "Process Time", "Performance",
                           "Excluded Dirs", "Excluded Files", "Excluded Space", "Errors"};
    const char* icons[] = {"folder_16px.png",      "file_attr_16px.png", "hard_disk_16px.png",
                           "time_16px.png",        "ram_disk_16px.png",  "lock_center_16px.png",
                           "file_attr_16px.png",   "hard_disk_16px.png", "file_action_16px.png"};
    // Before a run each row already has its name and icon, and its value is a plain 0 without
    // units.
    for (uint32_t i = 0; i < 9; ++i) {
        char name[260] = {};
        char value[260] = {};
        ASSERT_EQ(manager.GetStatusInfo(i, name, value), 1);
        EXPECT_STREQ(name, names[i]);
        EXPECT_STREQ(value, "0");
        EXPECT_STREQ(manager.GetStatusIcon(i), icons[i]);
    }
    char name[260];
    char value[260];
    // One past the last row is refused for name and value, while the icon lookup falls back to a
    // general icon and does not fail.
    EXPECT_EQ(manager.GetStatusInfo(9, name, value), 0);
    EXPECT_EQ(manager.GetStatusValue(9, value, sizeof(value)), 0);
    EXPECT_STREQ(manager.GetStatusIcon(9), "ask_16px.png");

    SetInput(m_Dir / "in");
    TRV_SizeOperation operation(&m_User);
    AddExtensionRule(operation.GetSearchRules(), "txt");
    Run(&manager, operation);
    char expected[260];
    // Reads the nine values through a lambda so that the list can be constant; each value comes
    // from a buffer of its own, with no leftovers of the row before.
    const std::vector<std::string> values = [&] {
        std::vector<std::string> out;
        for (uint32_t i = 0; i < 9; ++i) {
            char text[260];
            EXPECT_EQ(manager.GetStatusValue(i, text, sizeof(text)), 1);
            out.push_back(text);
        }
        return out;
    }();
    // The input directory itself is the one directory scanned.
    EXPECT_EQ(values[0], "1");
    EXPECT_EQ(values[1], "2");
    TRV_FormatSize(2048, expected, sizeof(expected));
    EXPECT_EQ(values[2], expected);
    // The time is formatted afresh from the manager and not given as a literal, since a run's
    // duration differs from machine to machine.
    TRV_FormatTime(manager.GetProcessTime(), expected, sizeof(expected));
    EXPECT_EQ(values[3], expected);
    EXPECT_NE(values[4].find(" Files/Sec"), std::string::npos);
    EXPECT_EQ(values[5], "0");
    EXPECT_EQ(values[6], "0");
    EXPECT_EQ(values[8], "0");
    EXPECT_GE(manager.GetProcessTime(), 1u);

    ASSERT_EQ(manager.UpdateStatusString(), 1);
    // Formatted again because the buffer has been overwritten with the process time in between.
    TRV_FormatSize(2048, expected, sizeof(expected));
    EXPECT_EQ(manager.GetStatusString(), std::string("Total: ") + expected + ", Files: 2");
    tagTRV_HBK_COUNTERS counters;
    // Filled with a pattern so that a counter UpdateCounters does not write shows up as a huge
    // number and cannot pass for 0.
    memset(&counters, 0xAB, sizeof(counters));
    ASSERT_EQ(manager.UpdateCounters(&counters), 1);
    EXPECT_EQ(counters.TotalFiles, 2u);
    EXPECT_EQ(counters.TotalSpace, 2048u);
    EXPECT_EQ(counters.ActionCount, 0u);
    // Stays 0 although two files were processed in this run.
    EXPECT_EQ(counters.ProcessedFiles, 0u);
    EXPECT_EQ(counters.ErrorFiles, 0u);

    // The excluded space is formatted within the caller's buffer.
    TRV_FileTask excluded;
    // The run's rule accepts .txt only, so this .dat task goes to the excluded figures. It is
    // handed in after the run and needs no file on disk.
    FillFileTask(&excluded, m_Dir / "in", "big.dat", 123456789);
    manager.ProcessTask(&excluded);
    EXPECT_EQ(manager.GetExcludedSpace(), 123456789u);
    char small[4];
    // Four bytes leave room for three characters and the terminator; the formatted size is longer
    // and must be cut there.
    EXPECT_EQ(manager.GetStatusValue(7, small, sizeof(small)), 1);
    EXPECT_EQ(strlen(small), 3u);
}

// An empty input ends with no files, a rate of 0 and at least 1 ms.
TEST_F(SizeManagerTest, EmptyInput)
{
    fs::create_directories(m_Dir / "in");
    SetInput(m_Dir / "in");
    TRV_SizeOperation operation(&m_User);
    TRV_SizeManager manager(nullptr, &m_User, nullptr);
    Run(&manager, operation);
    EXPECT_EQ(manager.GetTotalFiles(), 0u);
    // The rate must come out as exactly 0 and not as the result of a division by zero.
    EXPECT_EQ(manager.GetFilesPerSec(), 0.0);
    EXPECT_GE(manager.GetProcessTime(), 1u);
    EXPECT_EQ(manager.GetProcessStatus(), TRV_STATUS_COMPLETED);
}

// A paused run takes no file until it continues; then it ends complete.
TEST_F(SizeManagerTest, PauseAndContinue)
{
    // A delay per file (1 ms) keeps the run going for at least 2 s, two
    // directories of 2,000 files: the pause right after the start lands
    // while files are left, however late this thread runs again (without
    // the delay a starved machine had all 4,000 in before the pause).
    constexpr uint32_t kFiles = 4000;
    TreeSpec tree;
    // File number i has i bytes and goes to directory d0 or d1 by its last bit, so a file that is
    // lost or counted twice also shows up in the byte total.
    for (uint32_t i = 0; i < kFiles; ++i)
        tree["in/d" + std::to_string(i % 2) + "/f" + std::to_string(i)] = i;
    MakeTree(m_Dir.Path(), tree);
    SetInput(m_Dir / "in");
    TRV_SizeOperation operation(&m_User);
    TRV_SizeManager manager(nullptr, &m_User, nullptr);
    ASSERT_EQ(manager.Init(&operation, {&m_Dirs, nullptr, 0}), 1);
    // Set after Init, which hands the scanner its settings, and before the start, so that the
    // first file is already slowed down.
    ASSERT_EQ(manager.SetPerformanceMode(1), 1);
    ASSERT_EQ(manager.StartProcess(), 1);
    EXPECT_EQ(manager.GetStatusString(), "Scanning In Progress, Please Wait ...");
    ASSERT_EQ(manager.Pause(), 1);
    EXPECT_EQ(manager.GetStatusString(), "Paused, Press 'Continue' To Resume ...");
    // A pause does not change the status, only the text: code that waits for the status to leave
    // running keeps waiting during a pause.
    EXPECT_EQ(manager.GetProcessStatus(), TRV_STATUS_RUNNING);
    // Each scan worker inserts at most the batch it had filled before it
    // stops at the pause: the run cannot end while paused.
    const uint32_t before = manager.GetTotalFiles();
    const uint32_t workers = std::max<uint32_t>(operation.GetProcessOptions()->GetDirScanThreads(), 1);
    // The timeout shows that the run has not ended, and it gives workers that were busy at the
    // pause time to deliver what they held.
    EXPECT_EQ(manager.Wait(50), TRV_WAIT_TIMEOUT);
    EXPECT_LE(manager.GetTotalFiles(), before + workers * (TRV_SCAN_SINK_BATCH + 1));
    EXPECT_LT(manager.GetTotalFiles(), kFiles);
    // The rest at full speed: the delay is read for each file.
    ASSERT_EQ(manager.SetPerformanceMode(0), 1);
    ASSERT_EQ(manager.Continue(), 1);
    EXPECT_EQ(manager.GetStatusString(), "Scanning In Progress, Please Wait ...");
    ASSERT_EQ(manager.Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
    ASSERT_EQ(manager.StopProcess(0), 1);
    EXPECT_EQ(manager.GetTotalFiles(), kFiles);
    // The sizes run from 0 to 3999, so the sum is 3999 * 4000 / 2 = 7998000 bytes.
    EXPECT_EQ(manager.GetTotalSpace(), uint64_t{kFiles - 1} * kFiles / 2);
    EXPECT_EQ(manager.GetProcessStatus(), TRV_STATUS_COMPLETED);
}

// A cancel ends a running or paused run with status 17 and the base's text.
TEST_F(SizeManagerTest, CancelEndsWithStatus17)
{
    TreeSpec tree;
    for (int i = 0; i < 300; ++i)
        tree["in/d" + std::to_string(i % 10) + "/f" + std::to_string(i)] = 1;
    MakeTree(m_Dir.Path(), tree);
    SetInput(m_Dir / "in");
    // The second round cancels out of a pause without Continue, so StopProcess has to get past
    // workers that are held there.
    for (bool pauseFirst : {false, true}) {
        SCOPED_TRACE(pauseFirst);
        TRV_SizeOperation operation(&m_User);
        TRV_SizeManager manager(nullptr, &m_User, nullptr);
        ASSERT_EQ(manager.Init(&operation, {&m_Dirs, nullptr, 0}), 1);
        ASSERT_EQ(manager.SetPerformanceMode(1), 1);  // a delay per file: the run is still going
        ASSERT_EQ(manager.StartProcess(), 1);
        if (pauseFirst) {
            ASSERT_EQ(manager.Pause(), 1);
        }
        ASSERT_EQ(manager.StopProcess(1), 1);
        EXPECT_EQ(manager.GetProcessStatus(), TRV_STATUS_CANCELED);
        EXPECT_EQ(manager.GetStatusString(), "Operation Canceled");
        // The stop is finished when StopProcess returns; the caller need not wait for it
        // separately.
        EXPECT_EQ(manager.IsStopInProgress(), 0);
        // With 300 files and a delay for each, the cancel arrives before the scan is through, so
        // the count must fall short.
        EXPECT_LT(manager.GetTotalFiles(), 300u);
        // The canceled status is passed on to the report, which keeps the figures gathered so far.
        EXPECT_EQ(manager.GetSizeReport()->GetProcessStatus(), TRV_STATUS_CANCELED);
    }
}

// The size actions are evaluated when the run stops: each directory that
// meets a condition becomes an action result, counted in "ActionCount".
TEST_F(SizeManagerTest, SizeActionsAreEvaluatedAtTheEnd)
{
    MakeTree(m_Dir.Path(), kTree);
    SetInput(m_Dir.Path());
    TRV_SizeOperation operation(&m_User);
    // Both comparisons are strict. "More than 2" is met by "a b" with 5 files but not by "skip"
    // with exactly 2, and "less than 1" is not met by "other dir", which holds one file.
    const struct {
        uint32_t Mode;
        const char* Dir;
        uint32_t Type;
        uint32_t Files;
    } actions[] = {
        {TRV_SIZE_COND_EACH_INPUT, "", TRV_SIZE_COND_MORE, 5},      // the input holds 10 files: met
        {TRV_SIZE_COND_EACH_UNDER, "", TRV_SIZE_COND_MORE, 2},      // "a b" (5 files) and "skip" (2): one met
        {TRV_SIZE_COND_DIRECTORY, "other dir", TRV_SIZE_COND_LESS, 1},  // 1 file: not met
    };
    for (const auto& a : actions) {
        TRV_SizeAction* action = nullptr;
        ASSERT_EQ(operation.GetActionList()->AddAction(&action), 1);
        action->SetCondMode(a.Mode);
        // A condition on each input takes no directory. For the others an empty name stands for
        // the root of the tree. The temporary string lives until the call returns, which makes
        // passing its c_str() possible here.
        action->SetCondDir(a.Mode == TRV_SIZE_COND_EACH_INPUT ? "" : (*a.Dir ? m_Dir / a.Dir : m_Dir.Path()).c_str());
        action->SetCondType(a.Type);
        action->SetCondValue(a.Files);
        action->SetCondUnits(TRV_SIZE_COND_UNITS_FILES);
        action->SetActionType(TRV_SIZE_ACTION_CUSTOM_CMD);
        // A command that does nothing but succeed, since the test is about which directories
        // trigger an action and not about what the action does.
        action->SetActionValue("true");
    }
    TRV_SizeManager manager(nullptr, &m_User, nullptr);
    Run(&manager, operation);
    TRV_SizeReport* report = manager.GetSizeReport();
    ASSERT_EQ(report->GetActionCount(), 2u);
    EXPECT_EQ(manager.GetTriggeredActions(), 2u);
    std::vector<std::string> dirs;
    for (auto* node = report->GetActionsResultList()->GetHead(); node; node = node->m_Next)
        dirs.push_back(node->m_Item->GetDirectory());
    // Results follow the order of the actions: first the input from the first action, then the
    // directory found by the second.
    EXPECT_EQ(dirs, (std::vector<std::string>{m_Dir.Path(), m_Dir / "a b"}));
    tagTRV_HBK_COUNTERS counters{};
    ASSERT_EQ(manager.UpdateCounters(&counters), 1);
    EXPECT_EQ(counters.ActionCount, 2u);
}

TEST_F(SizeManagerTest, StateSavedAndLoadedBack)
{
    MakeTree(m_Dir.Path(), kTree);
    SetInput(m_Dir.Path());
    TRV_SizeOperation operation(&m_User);
    TRV_SizeManager manager(nullptr, &m_User, nullptr);
    Run(&manager, operation);
    // Taken before SaveState, which empties the tree in memory once it has been written.
    const std::string before = DumpTree(manager.GetSizeReport()->GetSizeTree());
    TempDir out;
    const std::string file = out / "state.qrp";
    ASSERT_EQ(manager.SaveState(file.c_str()), 1);
    EXPECT_EQ(manager.GetSizeReport()->GetSizeTree()->GetItemCount(), 0u);
    // Loading has to rebuild the tree from the file alone, as nothing of it is left in memory at
    // this point.
    ASSERT_EQ(manager.LoadState(file.c_str()), 1);
    EXPECT_EQ(DumpTree(manager.GetSizeReport()->GetSizeTree()), before);
    EXPECT_EQ(manager.GetSizeReport()->GetTotalFiles(), static_cast<uint32_t>(kTree.size()));
    // Clearing drops the tree but keeps the totals, so the figures of a run can still be shown
    // afterwards.
    ASSERT_EQ(manager.ClearState(), 1);
    EXPECT_EQ(manager.GetSizeReport()->GetSizeTree()->GetItemCount(), 0u);
    EXPECT_EQ(manager.GetSizeReport()->GetTotalFiles(), static_cast<uint32_t>(kTree.size()));
}

}  // namespace

// ---- storing the report and the report actions

namespace {

// A run over a tree with the report store in a data directory of its own.
class SizeReportActionsTest : public ConfigPlacesTest {
protected:
    // The store takes pointers to the product and the user, and the user one to the parameters, so
    // the order of the members below is also the order they have to be built in.
    SizeReportActionsTest()
        : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params), m_Store(&m_Product, &m_User, nullptr)
    {
        // Must come before the store's Init, so that the store is set up in the temporary data
        // directory.
        m_User.SetDataDirectory((m_Root / "data").c_str());
        EXPECT_EQ(m_Store.Init(), 1);
        MakeTree(m_Tree.Path(), kTree);
        m_Dirs.AddItemToTail(0u, m_Tree.Path().c_str());
    }

    // A finished run of the settings; the manager is kept for AddReport.
    std::unique_ptr<TRV_SizeManager> Run(const TRV_SizeOperation& operation)
    {
        // Held through a pointer so that the finished manager can be returned to the test, which
        // still needs its report for AddReport.
        auto manager = std::make_unique<TRV_SizeManager>(&m_Product, &m_User, &m_Params);
        EXPECT_EQ(manager->Init(&operation, {&m_Dirs, nullptr, 0}), 1);
        EXPECT_EQ(manager->StartProcess(), 1);
        EXPECT_EQ(manager->Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
        EXPECT_EQ(manager->StopProcess(0), 1);
        return manager;
    }

    static TRV_ReportAction* AddAction(TRV_SizeOperation* operation, uint32_t type, uint32_t format,
                                       const std::string& destination)
    {
        return AddReportAction(operation, type, format, destination);
    }

    TempDir m_Tree;
    TempDir m_Out;
    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
    TRV_HbkReportManager m_Store;
    TRV_List<uint32_t> m_Dirs;
};

}  // namespace

TEST_F(SizeReportActionsTest, AddReportStoresTheReportThatLoadsBackEqual)
{
    TRV_SizeOperation operation(&m_User);
    operation.SetCommandName("Nightly scan");
    operation.SetReportTitle("Weekly $command report");
    auto manager = Run(operation);
    // An input directory the scan did not reach is still in the tree.
    manager->GetInputList()->AddItemToTail(0u, "/no/such/input");
    uint32_t id = 0;
    // Besides storing the report, AddReport puts the input without a scan result into the tree and
    // replaces $command in the title.
    ASSERT_EQ(manager->AddReport(&m_Store, &id, nullptr), 1);
    EXPECT_NE(id, TRV_NO_ID);
    TRV_SizeReport loaded(&m_Product, &m_User, nullptr);
    ASSERT_EQ(m_Store.LoadReport(id, &loaded, nullptr), 1);
    TRV_SizeReport* report = manager->GetSizeReport();
    // The trees are compared after AddReport, so the input added there has to be present on both
    // sides.
    EXPECT_EQ(DumpTree(loaded.GetSizeTree()), DumpTree(report->GetSizeTree()));
    TRV_SizeTree* node = nullptr;
    EXPECT_EQ(loaded.GetSizeTree()->FindDirectory("/no/such/input", &node), 1);
    EXPECT_EQ(loaded.GetTotalFiles(), static_cast<uint32_t>(kTree.size()));
    EXPECT_EQ(loaded.GetTotalSpace(), report->GetTotalSpace());
    EXPECT_STREQ(loaded.GetGlobalId(), report->GetGlobalId());
    EXPECT_STREQ(loaded.GetReportTitle(), "Weekly Nightly scan report");
    EXPECT_STREQ(loaded.GetLabel(), "Disk Space Analysis");
    EXPECT_STREQ(loaded.GetCommandName(), "Nightly scan");
    EXPECT_EQ(loaded.GetProcessStatus(), TRV_STATUS_COMPLETED);

    // Without a report manager nothing is stored.
    ReportCapture capture;
    EXPECT_EQ(manager->AddReport(nullptr, &id, nullptr), 0);
    // The number of the earlier, successful call must not survive a failure, or a caller could
    // take it for the new report's.
    EXPECT_EQ(id, TRV_NO_ID);
    EXPECT_TRUE(capture.Contains("TRV_SizeManager::AddReport: cannot add disk space analysis report"));
}

// Saving report actions: a file per format the reporter writes, a generated
// name in a destination directory or the user's own file name, the action's
// levels and items per directory, and its own rules as a filter.
TEST_F(SizeReportActionsTest, SaveActionsWriteTheirFiles)
{
    TRV_SizeOperation operation(&m_User);
    const uint32_t formats[] = {TRV_REPORT_FORMAT_HTML, TRV_REPORT_FORMAT_TEXT, TRV_REPORT_FORMAT_CSV,
                                TRV_REPORT_FORMAT_NATIVE, TRV_REPORT_FORMAT_XML, TRV_REPORT_FORMAT_PDF,
                                TRV_REPORT_FORMAT_XLSX};
    for (uint32_t format : formats) {
        // The directory has to exist beforehand, as this is what tells a destination directory,
        // which gets a generated name, from a file name such as cut.qrp.
        fs::create_directories(m_Out / std::to_string(format));
        AddAction(&operation, TRV_REPORT_ACTION_SAVE, format, m_Out / std::to_string(format))->SetReportMode(5);
    }
    TRV_ReportAction* cut = AddAction(&operation, TRV_REPORT_ACTION_SAVE, TRV_REPORT_FORMAT_NATIVE, m_Out / "cut.qrp");
    cut->SetReportLevels(3);
    cut->SetItemsPerLevel(2);
    TRV_ReportAction* filtered = AddAction(&operation, TRV_REPORT_ACTION_SAVE, TRV_REPORT_FORMAT_CSV, m_Out / "txt.csv");
    filtered->SetReportMode(6);
    AddExtensionRuleTo(filtered->GetSearchRules(), "txt");
    auto manager = Run(operation);
    uint32_t id = 0;
    // The actions run here and not at the end of the scan, so their files exist only after this
    // call.
    ASSERT_EQ(manager->AddReport(&m_Store, &id, nullptr), 1);
    EXPECT_EQ(manager->GetSizeReport()->GetParentReportId(), id);

    for (uint32_t format : formats) {
        SCOPED_TRACE(format);
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(m_Out / std::to_string(format)))
            files.push_back(entry.path().filename().string());
        // Exactly one file: each action wrote to its own destination and left no temporary file
        // behind.
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].rfind("Harbrook Disk Space Analysis Report ", 0), 0u) << files[0];
        EXPECT_EQ(fs::path(files[0]).extension().string(), std::string(".") + TRV_HbkGetReportFileExt(format));
    }

    // The native file of the cut action: items down to the third level
    // below the analysed directory (levels count from the input, not from
    // "/": the directory, "skip", "skip/inner"), the two largest of each
    // directory, the totals of everything.
    TRV_SizeReport cutReport(&m_Product, &m_User, nullptr);
    uint32_t error = 0;
    ASSERT_EQ(cutReport.Load((m_Out / "cut.qrp").c_str(), 1, nullptr, &error), 1) << error;
    TRV_SizeTree* top = nullptr;
    ASSERT_EQ(cutReport.GetSizeTree()->FindDirectory(m_Tree.Path().c_str(), &top), 1);
    // The two largest items are "skip" with 3000 bytes and "other dir" with 300. "a b" with 107
    // and the files top.txt and empty.dat are cut, but the node's totals still cover all ten
    // files.
    EXPECT_EQ(top->GetItemCount(), 2u);
    EXPECT_EQ(top->GetTotalFiles(), static_cast<uint32_t>(kTree.size()));
    TRV_SizeTree* skip = nullptr;
    ASSERT_EQ(cutReport.GetSizeTree()->FindDirectory((m_Tree / "skip").c_str(), &skip), 1);
    EXPECT_EQ(skip->GetItemCount(), 2u);
    EXPECT_EQ(skip->GetTotalFiles(), 2u);
    EXPECT_EQ(skip->GetTotalSpace(), 3000u);
    TRV_SizeTree* inner = nullptr;
    ASSERT_EQ(cutReport.GetSizeTree()->FindDirectory((m_Tree / "skip/inner").c_str(), &inner), 1);
    // The third and last level is still written with its file, so a level count of 3 includes the
    // input directory itself.
    EXPECT_EQ(inner->GetItemCount(), 1u);
    // The variable is reused just to receive a result; the point is that the search for the cut
    // directory fails.
    EXPECT_EQ(cutReport.GetSizeTree()->FindDirectory((m_Tree / "a b").c_str(), &skip), 0);

    // The filtered CSV holds the .txt files only.
    const std::string csv = ReadWholeFile(m_Out / "txt.csv");
    // Two .txt files from different directories, one at the top and one below, show that the
    // filter keeps matches at both levels.
    EXPECT_NE(csv.find("top.txt"), std::string::npos);
    EXPECT_NE(csv.find("three.txt"), std::string::npos);
    EXPECT_EQ(csv.find("empty.dat"), std::string::npos);
    EXPECT_EQ(csv.find("two.dat"), std::string::npos);
}

// Format 4 stores the report in the report database once: the same report
// again is left alone, another report of the same host and second is
// stored beside it (told apart by its global id).
class SizeOdbcActionTest : public SqlReportTest {};

// Goes through the states of the database action in turn: switched off, first store, same report
// again, a second report with the same date and time, and a server that cannot be reached. Each
// step builds on the rows left by the one before, so their order matters.
TEST_P(SizeOdbcActionTest, ReportActionFormat4)
{
    TempDir tree;
    TempDir data;
    MakeTree(tree.Path(), kTree);
    TRV_HbkConfig product(23);
    TRV_HbkConfigUser user(&product, &m_Params);
    user.SetDataDirectory(data.Path().c_str());
    TRV_HbkReportManager store(&product, &user, nullptr);
    ASSERT_EQ(store.Init(), 1);
    TRV_List<uint32_t> dirs;
    dirs.AddItemToTail(0u, tree.Path().c_str());
    TRV_SizeOperation operation(&user);
    AddReportAction(&operation, TRV_REPORT_ACTION_SAVE, TRV_REPORT_FORMAT_ODBC, "");

    // Each call makes a new manager and a complete run over the same tree, which gives reports
    // with equal content but different global ids.
    auto run = [&]() {
        auto manager = std::make_unique<TRV_SizeManager>(&product, &user, nullptr);
        EXPECT_EQ(manager->Init(&operation, {&dirs, nullptr, 0}), 1);
        EXPECT_EQ(manager->StartProcess(), 1);
        EXPECT_EQ(manager->Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
        EXPECT_EQ(manager->StopProcess(0), 1);
        return manager;
    };
    {
        // Switched off: nothing is written.
        ReportCapture capture;
        auto manager = run();
        uint32_t id = 0;
        // The report itself is stored and the call succeeds; a report action that cannot be
        // carried out is just reported.
        EXPECT_EQ(manager->AddReport(&store, &id, nullptr), 1);
        EXPECT_TRUE(capture.Contains("The ODBC database interface is disabled."));
        EXPECT_EQ(Count("SELECT COUNT(*) FROM reports"), 0);
    }
    user.SetEnableOdbc(1);
    user.SetOdbcDataSource(m_Connect.c_str());
    auto first = run();
    uint32_t id = 0;
    ASSERT_EQ(first->AddReport(&store, &id, nullptr), 1);
    ASSERT_EQ(Count("SELECT COUNT(*) FROM reports"), 1);
    // One row for each of the ten files, in the table of the first report.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rp_1_files"), static_cast<int64_t>(kTree.size()));
    // The same report again: nothing more.
    ASSERT_EQ(first->AddReport(&store, &id, nullptr), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM reports"), 1);
    // Another run that ends in the same second on the same host is stored.
    auto second = run();
    // Forces equal times, which two runs would share only by chance. The global id is then what
    // separates the reports, and the check below makes sure that it really differs.
    second->GetSizeReport()->SetDate(first->GetSizeReport()->GetDate());
    second->GetSizeReport()->SetTime(first->GetSizeReport()->GetTime());
    ASSERT_STRNE(second->GetSizeReport()->GetGlobalId(), first->GetSizeReport()->GetGlobalId());
    ASSERT_EQ(second->AddReport(&store, &id, nullptr), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM reports"), 2);
    // A database that cannot be reached: reported, the password not shown.
    user.SetOdbcDataSource("Driver=NoSuchDriver;Database=x");
    user.SetOdbcPassword("odbc-s3cret");
    ReportCapture capture;
    // The run was finished before the data source was changed, yet the new setting applies:
    // AddReport reads the user's database settings at the time of the call.
    ASSERT_EQ(second->AddReport(&store, &id, nullptr), 1);
    EXPECT_TRUE(capture.Contains("Unable to connect to the specified ODBC data source."));
    // The configured password must not turn up in any captured message, since connection errors
    // end up in logs.
    EXPECT_FALSE(capture.Contains("odbc-s3cret"));
}

// Repeats the test for each server that SqlServers lists, with ParamName supplying the test's
// suffix.
INSTANTIATE_TEST_SUITE_P(Servers, SizeOdbcActionTest, ::testing::ValuesIn(SqlServers()), ParamName);

// Send actions: nothing without e-mail; the inline summary and the
// attached report reach the loopback responder; an unknown format and a
// subject with a line break are refused.
TEST_F(SizeReportActionsTest, SendActionsMailTheReport)
{
    SmtpTestServer server;
    m_User.SetEmailServer("127.0.0.1");
    m_User.SetEmailServerPort(server.Port());
    // The loopback responder is addressed without a login and without a secure connection.
    m_User.SetEmailLogin(0);
    m_User.SetEmailSecureConnect(0);
    m_User.SetEmailAddress("harbrook@example.com");
    TRV_SizeOperation operation(&m_User);
    // Two recipients separated by a semicolon, the second with a display name, to cover both forms
    // of writing an address.
    TRV_ReportAction* inlineText = AddAction(&operation, TRV_REPORT_ACTION_SEND, TRV_REPORT_FORMAT_TEXT,
                                             "admin@example.com; Ops <ops@example.com>");
    inlineText->SetSubject("Disk report, \"weekly\"");
    // A subject that would add a header line is refused: no mail.
    AddAction(&operation, TRV_REPORT_ACTION_SEND, TRV_REPORT_FORMAT_TEXT, "admin@example.com")
        ->SetSubject("Disk report\r\nBcc: evil@example.com");
    TRV_ReportAction* csv = AddAction(&operation, TRV_REPORT_ACTION_SEND, TRV_REPORT_FORMAT_CSV, "admin@example.com");
    csv->SetReportTitle("Space");
    // The native format cannot be sent, so this action has to fail without holding up the others.
    AddAction(&operation, TRV_REPORT_ACTION_SEND, TRV_REPORT_FORMAT_NATIVE, "admin@example.com");
    auto manager = Run(operation);
    uint32_t id = 0;
    {
        // E-mail switched off: nothing is sent.
        ASSERT_EQ(manager->AddReport(&m_Store, &id, nullptr), 1);
        EXPECT_EQ(server.Connections(), 0);
    }
    // Switched on after the run with the manager unchanged: the e-mail settings are read when
    // AddReport is called, and the same actions are carried out again.
    m_User.SetEnableEmail(1);
    ReportCapture capture;
    ASSERT_EQ(manager->AddReport(&m_Store, &id, nullptr), 1);
    EXPECT_TRUE(capture.Contains("TRV_SizeManager::ExecuteReportActionSend: invalid report format - 3"));
    EXPECT_TRUE(capture.Contains("TRV_ReportAction::BuildSubject: e-mail subject holds a line break"));
    std::vector<SmtpTestServer::Mail> mails = server.WaitForMails(2);
    // Four actions, two of them refused, leave two mails, which arrive in the order of the
    // actions.
    ASSERT_EQ(mails.size(), 2u);
    // The text summary inline.
    EXPECT_EQ(mails[0].From, "harbrook@example.com");
    // The envelope holds the bare addresses; the display name of the second recipient is stripped.
    EXPECT_EQ(mails[0].To, (std::vector<std::string>{"admin@example.com", "ops@example.com"}));
    EXPECT_EQ(SmtpTestServer::Header(mails[0].Data, "Subject"), "Disk report, \"weekly\"");
    EXPECT_EQ(SmtpTestServer::Header(mails[0].Data, "Content-Type"), "text/plain; charset=UTF-8");
    // The headers end at the first empty line, and the body starts 4 characters after the position
    // found, behind both line breaks. It is Base64 text and has to be decoded before searching.
    const std::string text = SmtpTestServer::Base64Decode(mails[0].Data.substr(mails[0].Data.find("\r\n\r\n") + 4));
    EXPECT_NE(text.find("Total Files"), std::string::npos) << text;
    // The CSV report attached to an HTML body, under the default subject.
    char host[260] = {};
    TRV_GetHostName(host, sizeof(host));
    char upper[260];
    TRV_StrCopyToUpper(host, upper, sizeof(upper));
    // Without a subject of its own the action uses the upper-case host name, the product name and
    // the report title, joined by " - ".
    EXPECT_EQ(SmtpTestServer::Header(mails[1].Data, "Subject"),
              std::string(upper) + " - " + m_Product.GetProductName() + " - Space");
    EXPECT_NE(mails[1].Data.find("Content-Type: text/html; charset=UTF-8"), std::string::npos);
    EXPECT_NE(mails[1].Data.find("Content-Disposition: attachment; filename=\""), std::string::npos);
    EXPECT_NE(mails[1].Data.find(".csv\""), std::string::npos);

    // A server that refuses connections: reported, nothing else fails.
    m_User.SetEmailServerPort(1);
    // A capture of its own, so that the message can come only from this call and not from the
    // earlier ones.
    ReportCapture refused;
    ASSERT_EQ(manager->AddReport(&m_Store, &id, nullptr), 1);
    EXPECT_TRUE(refused.Contains("Unable to connect to the specified SMTP server."));
    // Still the two mails from before: the failed attempt delivered nothing more.
    EXPECT_EQ(server.Mails().size(), 2u);
}
