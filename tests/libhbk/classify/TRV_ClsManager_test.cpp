#include "classify/TRV_ClsManager.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "classify/export/TRV_ClsReporter.h"
#include "clsmodel/TRV_ClsModule.h"
#include "clsmodel/TRV_ClsModuleInfo.h"
#include "clsmodel/TRV_ClsModuleList.h"
#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "fs/TRV_AtomicFile.h"
#include "libhbk/classify/ClsReportTestSupport.h"
#include "libhbkl/ReportTestSupport.h"
#include "libhbkl/clsmodel/ClsTestSupport.h"
#include "reportdb/TRV_SqlManager.h"
#include "reports/TRV_HbkFilePool.h"
#include "reports/TRV_HbkPathHash.h"
#include "settings/TRV_ClsOperation.h"
#include "support/Eventually.h"
#include "support/RaceSwapper.h"
#include "support/KillTestSupport.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using namespace cls_test;

// Texts go to "Media" and "Office", documents to "Office", the class ".."
// sits in the group ".." and the class "." in the group "Odd".
const std::string kPluginBody =
    ClassXml("Texts", "<extension>TXT</extension>") + ClassXml("Docs", "<extension>DOC</extension>") +
    ClassXml("..", "<extension>UP</extension>") + ClassXml(".", "<extension>ODD</extension>") +
    GroupXml("Media", {"Texts"}) + GroupXml("Office", {"Texts", "Docs"}) + GroupXml("..", {".."}) +
    GroupXml("Odd", {"."});
const std::string kPlugin = PluginXml("Test Plug-in", kPluginBody);

std::string Content(size_t n, char seed)
{
    std::string data(n, '\0');
    for (size_t i = 0; i < n; ++i)
        data[i] = static_cast<char>(seed + i * 31 + i / 4099);
    return data;
}

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every entry below the root, relative: files with their content, links
// with "-> target".
Strings TreeManager(const std::string& root)
{
    Strings out;
    if (!fs::exists(root))
        return out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = it->path().string().substr(root.size() + 1);
        if (it->is_symlink()) {
            out.push_back(rel + " -> " + fs::read_symlink(it->path()).string());
        } else if (it->is_regular_file()) {
            out.push_back(rel + " = " + Read(it->path().string()));
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

class ClsManagerTest : public ::testing::Test {
protected:
    ClsManagerTest() : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params)
    {
        const std::string path = m_Dir.WriteFile("plugin.xml", kPlugin);
        TRV_ClsModule module(nullptr, nullptr, nullptr);
        EXPECT_EQ(module.Load(path.c_str(), 0, 0), 1);
        EXPECT_EQ(m_User.GetModuleList()->AddModule(&module), 1);
        m_Src = m_Dir / "src";
        m_Dest = m_Dir / "dest";
        fs::create_directories(m_Src);
        m_Operation.InitDefaultOptions();
        m_Operation.SetPluginName("Test Plug-in");
        m_Operation.SetCommandName("File Classification");
        m_Operation.GetProcessOptions()->SetStreamCount(2);
    }

    void Write(const std::string& rel, const std::string& content)
    {
        fs::create_directories(fs::path(m_Src + "/" + rel).parent_path());
        std::ofstream(m_Src + "/" + rel, std::ios::binary) << content;
    }

    void SetMode(uint32_t mode, const std::string& value)
    {
        m_Operation.SetProcessMode(mode);
        m_Operation.SetActionValue(value.c_str());
    }

    // Runs to the end; the final status.
    uint32_t Run(TRV_ClsManager* manager)
    {
        TRV_List<uint32_t> dirs;
        dirs.AddItemToTail(0u, m_Src.c_str());
        EXPECT_EQ(manager->Init(&m_Operation, {&dirs, nullptr, 0}), 1);
        EXPECT_EQ(manager->StartProcess(), 1);
        EXPECT_EQ(manager->Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
        EXPECT_EQ(manager->StopProcess(0), 1);
        return manager->GetProcessStatus();
    }

    uint32_t Run()
    {
        TRV_ClsManager manager(&m_Product, &m_User, &m_Params);
        const uint32_t status = Run(&manager);
        m_Errors.clear();
        for (auto* node = manager.GetProcessLog()->GetOperationList()->GetHead(); node; node = node->m_Next)
            m_Errors.push_back(std::string(node->m_Item->GetDescription()) + ": " + node->m_Item->GetName());
        m_ErrorFiles = manager.GetErrorFiles();
        m_ExcludedFiles = manager.GetExcludedFiles();
        m_TotalFiles = manager.GetTotalFiles();
        return status;
    }

    TempDir m_Dir;
    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
    TRV_ClsOperation m_Operation{nullptr};
    std::string m_Src;
    std::string m_Dest;
    Strings m_Errors;
    uint32_t m_ErrorFiles = 0;
    uint32_t m_ExcludedFiles = 0;
    uint32_t m_TotalFiles = 0;
};

}  // namespace

// Record mode keeps the files in the report's result tree and counts them.
TEST_F(ClsManagerTest, RecordModeFillsTheResults)
{
    Write("a.txt", "alpha");
    Write("sub/b.doc", "beta");
    Write("c.bin", "gamma");
    TRV_ClsManager manager(&m_Product, &m_User, &m_Params);
    ASSERT_EQ(Run(&manager), TRV_STATUS_COMPLETED);
    EXPECT_EQ(manager.GetTotalFiles(), 3u);
    EXPECT_EQ(manager.GetExcludedFiles(), 0u);
    EXPECT_EQ(manager.GetErrorFiles(), 0u);
    // Texts, Docs and the unknown files of the extension "BIN".
    EXPECT_EQ(manager.GetTotalClasses(), 3u);
    TRV_ClsReport* report = manager.GetClsReport();
    EXPECT_STREQ(report->GetPluginName(), "Test Plug-in");
    EXPECT_EQ(report->GetTotalFiles(), 3u);
    std::map<std::string, uint32_t> groups;
    for (auto* node = report->GetResultsModule()->GetGroupList()->GetHead(); node; node = node->m_Next)
        groups[node->m_Item->GetGroupName()] = node->m_Item->GetFileCount();
    EXPECT_EQ(groups, (std::map<std::string, uint32_t>{{"Media", 1}, {"Office", 2}}));
    EXPECT_EQ(manager.GetStatusString(), "Operation Successfully Completed");
    // Nothing was written anywhere.
    EXPECT_FALSE(fs::exists(m_Dest));
}

// Each action mode on the same tree, with the exact trees it leaves.
TEST_F(ClsManagerTest, ActionModesLeaveExactTrees)
{
    struct Case {
        uint32_t Mode;
        Strings Dest;
        Strings Src;
    };
    const Case cases[] = {
        {TRV_CLS_PROCESS_LINK,
         {"Media/Texts/a.txt.lnk -> ^a.txt", "Office/Docs/b.doc.lnk -> ^sub/b.doc", "Office/Texts/a.txt.lnk -> ^a.txt"},
         {"a.txt = alpha", "c.bin = gamma", "sub/b.doc = beta"}},
        {TRV_CLS_PROCESS_COPY,
         {"Media/Texts/a.txt = alpha", "Office/Docs/b.doc = beta", "Office/Texts/a.txt = alpha"},
         {"a.txt = alpha", "c.bin = gamma", "sub/b.doc = beta"}},
        {TRV_CLS_PROCESS_MOVE,
         {"Media/Texts/a.txt = alpha", "Office/Docs/b.doc = beta", "Office/Texts/a.txt = alpha"},
         {"c.bin = gamma"}},
        {TRV_CLS_PROCESS_MOVE_AND_LINK,
         {"Media/Texts/a.txt = alpha", "Office/Docs/b.doc = beta", "Office/Texts/a.txt = alpha"},
         {"a.txt.lnk -> ~Media/Texts/a.txt", "c.bin = gamma", "sub/b.doc.lnk -> ~Office/Docs/b.doc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        fs::remove_all(m_Src);
        fs::remove_all(m_Dest);
        Write("a.txt", "alpha");
        Write("sub/b.doc", "beta");
        Write("c.bin", "gamma");
        SetMode(c.Mode, m_Dest);
        ASSERT_EQ(Run(), TRV_STATUS_COMPLETED) << ::testing::PrintToString(m_Errors);
        // Links name their targets: "^" for the source tree, "~" for the
        // destination tree.
        Strings dest = TreeManager(m_Dest);
        for (std::string& line : dest)
            if (line.find(" -> " + m_Src + "/") != std::string::npos)
                line.replace(line.find(" -> ") + 4, m_Src.size() + 1, "^");
        Strings src = TreeManager(m_Src);
        for (std::string& line : src)
            if (line.find(" -> " + m_Dest + "/") != std::string::npos)
                line.replace(line.find(" -> ") + 4, m_Dest.size() + 1, "~");
        EXPECT_EQ(dest, c.Dest);
        EXPECT_EQ(src, c.Src);
        EXPECT_EQ(m_TotalFiles, 3u);
        EXPECT_EQ(m_ErrorFiles, 0u);
    }
}

// The command runs once per class and group with the class path and the
// file path as arguments of their own: quotes, "$(...)" and ";" in a file
// name reach it unchanged and run nothing.
TEST_F(ClsManagerTest, ExecuteModePassesArguments)
{
    const std::string hostile = "x\"; touch pwned; $(touch pwned2) 'q'.txt";
    Write(hostile, "h");
    Write("b.doc", "beta");
    const std::string log = m_Dir / "args.log";
    SetMode(TRV_CLS_PROCESS_EXECUTE, "/bin/sh -c 'printf \"%s|%s\\n\" \"$1\" \"$2\" >> " + log + "' sh");
    ASSERT_EQ(Run(), TRV_STATUS_COMPLETED) << ::testing::PrintToString(m_Errors);
    std::ifstream in(log);
    Strings lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (Strings{"/Media/Texts|" + m_Src + "/" + hostile, "/Office/Docs|" + m_Src + "/b.doc",
                              "/Office/Texts|" + m_Src + "/" + hostile}));
    EXPECT_FALSE(fs::exists(m_Src + "/pwned"));
    EXPECT_FALSE(fs::exists("pwned2"));
}

// A command that fails makes the file an error file; one that cannot start
// ends the run.
TEST_F(ClsManagerTest, ExecuteModeFailures)
{
    Write("b.doc", "beta");
    SetMode(TRV_CLS_PROCESS_EXECUTE, "/bin/false");
    EXPECT_EQ(Run(), TRV_STATUS_COMPLETED_WITH_ERRORS);
    EXPECT_EQ(m_ErrorFiles, 1u);
    EXPECT_EQ(m_Errors, (Strings{"Custom Command Failed (Exit Code 1): " + m_Src + "/b.doc"}));

    SetMode(TRV_CLS_PROCESS_EXECUTE, m_Dir / "no-such-program");
    EXPECT_EQ(Run(), TRV_STATUS_ABORTED);
    ASSERT_FALSE(m_Errors.empty());
    EXPECT_EQ(m_Errors[0], "Error Error Executing Custom Command: " + (m_Dir / "no-such-program"));
}

// Names already taken get "_cls(n)"; nothing present is replaced.
TEST_F(ClsManagerTest, UniqueNamesNeverOverwrite)
{
    Write("report.doc", "new");
    Write("a.txt", "alpha");
    fs::create_directories(m_Dest + "/Office/Docs");
    std::ofstream(m_Dest + "/Office/Docs/report.doc") << "old";
    std::ofstream(m_Dest + "/Office/Docs/report_cls(1).doc") << "old1";
    // A directory and a dangling link hold names too.
    fs::create_directories(m_Dest + "/Media/Texts/a.txt");
    fs::create_directories(m_Dest + "/Office/Texts");
    fs::create_symlink("/nonexistent", m_Dest + "/Office/Texts/a.txt");
    SetMode(TRV_CLS_PROCESS_COPY, m_Dest);
    ASSERT_EQ(Run(), TRV_STATUS_COMPLETED) << ::testing::PrintToString(m_Errors);
    EXPECT_EQ(TreeManager(m_Dest), (Strings{"Media/Texts/a_cls(1).txt = alpha", "Office/Docs/report.doc = old",
                                     "Office/Docs/report_cls(1).doc = old1", "Office/Docs/report_cls(2).doc = new",
                                     "Office/Texts/a.txt -> /nonexistent", "Office/Texts/a_cls(1).txt = alpha"}));

    // Links: a second run over the same tree adds "_cls(1)" before ".lnk";
    // a name without an extension gets the number at its end.
    fs::remove_all(m_Src);
    fs::remove_all(m_Dest);
    Write("a.txt", "alpha");
    SetMode(TRV_CLS_PROCESS_LINK, m_Dest);
    ASSERT_EQ(Run(), TRV_STATUS_COMPLETED);
    ASSERT_EQ(Run(), TRV_STATUS_COMPLETED);
    Strings names;
    for (const auto& entry : fs::directory_iterator(m_Dest + "/Media/Texts"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Strings{"a.txt.lnk", "a.txt_cls(1).lnk"}));
}

// Class and group names become one directory name each: "..", separators
// and control characters never lead out of the destination.
TEST_F(ClsManagerTest, HostileNamesStayInsideTheDestination)
{
    Write("x.up", "up");
    Write("y.odd", "odd");
    SetMode(TRV_CLS_PROCESS_COPY, m_Dest);
    ASSERT_EQ(Run(), TRV_STATUS_COMPLETED) << ::testing::PrintToString(m_Errors);
    EXPECT_EQ(TreeManager(m_Dest), (Strings{"Odd/_/y.odd = odd", "__/__/x.up = up"}));
    // Sources, the two copies and the plug-in file: nothing else anywhere.
    EXPECT_EQ(TreeManager(m_Dir.Path()).size(), 5u);

    std::string out;
    const std::pair<std::string, std::string> names[] = {
        {"", "_"}, {".", "_"}, {"..", "__"}, {"a/b\\c", "a_b_c"}, {"...", "..."}, {std::string(300, 'x'), std::string(255, 'x')},
        {std::string(254, 'x') + "\xc3\xa9", std::string(254, 'x')},
    };
    for (const auto& [name, expected] : names) {
        TRV_ClsManager::BuildDestComponent(name.c_str(), &out);
        EXPECT_EQ(out, expected) << name;
    }
}

// A class directory that resolves outside the destination (a link placed
// inside it) is refused and the run ends; nothing is written outside.
TEST_F(ClsManagerTest, LinkOutOfTheDestinationIsRefused)
{
    Write("b.doc", "beta");
    const std::string outside = m_Dir / "outside";
    fs::create_directories(outside);
    fs::create_directories(m_Dest);
    fs::create_directory_symlink(outside, m_Dest + "/Office");
    SetMode(TRV_CLS_PROCESS_MOVE, m_Dest);
    EXPECT_EQ(Run(), TRV_STATUS_ABORTED);
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_EQ(Read(m_Src + "/b.doc"), "beta");
}

// The class directory the classification writes into (dest/Office/Docs)
// exchanged in a loop with a link to a directory outside the destination
// while each mode that writes there runs on many files: nothing is ever
// made in that directory. The control exchanges the class directory with
// a real one beside the destination (no link), into which the run then
// writes: the trials hit and count.
class ClsManagerDestRaceTest : public ClsManagerTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(ClsManagerDestRaceTest, AClassDirectoryExchangedForALinkIsNeverWrittenThrough)
{
    constexpr int kFiles = 60;
    const fs::path outside = fs::path(m_Dir.Path()) / "outside";
    const fs::path spare = fs::path(m_Dir.Path()) / "spare";
    auto trial = [&](uint32_t mode, bool control) {
        std::error_code ec;
        for (const fs::path& dir : {fs::path(m_Src), fs::path(m_Dest), outside, spare})
            fs::remove_all(dir, ec);
        fs::create_directories(m_Src);
        for (int i = 0; i < kFiles; ++i)
            Write("f" + std::to_string(i) + ".doc", "doc " + std::to_string(i));
        const fs::path docs = fs::path(m_Dest) / "Office" / "Docs";
        fs::create_directories(docs);
        const fs::path other = control ? spare : outside;
        fs::create_directories(other);
        std::vector<std::pair<fs::path, fs::path>> pairs;
        if (control) {
            pairs.emplace_back(docs, spare);
        } else {
            fs::create_directory_symlink(outside, fs::path(m_Dest) / "Office" / "DocsL");
            pairs.emplace_back(docs, fs::path(m_Dest) / "Office" / "DocsL");
        }
        SetMode(mode, m_Dest);
        test_support::Swapper swapper(pairs);
        EXPECT_TRUE(test_support::Eventually([&] { return swapper.IsRunning(); }));
        Run();
        EXPECT_GT(swapper.Stop(), 0);
        int made = 0;
        for (auto it = fs::directory_iterator(other, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
            ++made;
        return made;
    };
    const uint32_t mode = GetParam();
    int total = 0;
    for (int t = 0; t < 3; ++t)
        total += trial(mode, false);
    int control = 0;
    int controlTrials = 0;
    for (; controlTrials < 8 && control == 0; ++controlTrials)
        control += trial(mode, true);
    std::cout << "mode " << mode << ": 3 trials of " << kFiles << " files, " << total
              << " entries made outside the destination; control: " << control << " in " << controlTrials
              << " trials\n";
    EXPECT_EQ(total, 0);
    EXPECT_GT(control, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, ClsManagerDestRaceTest,
                         ::testing::Values(TRV_CLS_PROCESS_LINK, TRV_CLS_PROCESS_COPY, TRV_CLS_PROCESS_MOVE,
                                           TRV_CLS_PROCESS_MOVE_AND_LINK));

// A move whose second copy cannot be made keeps its source and removes the
// first copy; the run ends as aborted.
TEST_F(ClsManagerTest, FailedCopyInTheMiddleOfAMove)
{
    Write("a.txt", "alpha");
    fs::create_directories(m_Dest + "/Office");
    std::ofstream(m_Dest + "/Office/Texts") << "a file where a class directory belongs";
    SetMode(TRV_CLS_PROCESS_MOVE_AND_LINK, m_Dest);
    EXPECT_EQ(Run(), TRV_STATUS_ABORTED);
    EXPECT_EQ(Read(m_Src + "/a.txt"), "alpha");
    EXPECT_EQ(TreeManager(m_Src), (Strings{"a.txt = alpha"}));
    EXPECT_EQ(TreeManager(m_Dest), (Strings{"Office/Texts = a file where a class directory belongs"}));
    EXPECT_TRUE(fs::is_directory(m_Dest + "/Media/Texts"));
    ASSERT_FALSE(m_Errors.empty());
    EXPECT_EQ(m_Errors.back(), "Cannot Create Destination Directory: " + m_Dest + "/Office/Texts");
}

// Copies keep the content exactly around the block and pipeline sizes, in
// copy mode and in move mode (which verifies each copy).
TEST_F(ClsManagerTest, CopiesKeepContentAtEverySize)
{
    const size_t sizes[] = {0,       1,       4095,    262143,  262144,  262145,
                            1048575, 1048576, 1048577, 1310720, 3 * 262144 + 5};
    for (uint32_t mode : {TRV_CLS_PROCESS_COPY, TRV_CLS_PROCESS_MOVE}) {
        fs::remove_all(m_Src);
        fs::remove_all(m_Dest);
        std::map<std::string, std::string> contents;
        for (size_t size : sizes) {
            const std::string name = "f" + std::to_string(size) + ".doc";
            contents[name] = Content(size, static_cast<char>(size % 251));
            Write(name, contents[name]);
        }
        SetMode(mode, m_Dest);
        m_Operation.GetProcessOptions()->SetStreamCount(3);
        ASSERT_EQ(Run(), TRV_STATUS_COMPLETED) << ::testing::PrintToString(m_Errors);
        for (const auto& [name, data] : contents) {
            SCOPED_TRACE(name);
            EXPECT_EQ(Read(m_Dest + "/Office/Docs/" + name), data);
            EXPECT_EQ(fs::exists(m_Src + "/" + name), mode == TRV_CLS_PROCESS_COPY);
        }
    }
}

// Stopping the run during a large copy leaves no partial destination and
// the source whole.
TEST_F(ClsManagerTest, StopDuringALargeCopyLeavesNoPartialFile)
{
    const std::string data = Content(24 * 262144, 7);
    Write("big.doc", data);
    SetMode(TRV_CLS_PROCESS_MOVE, m_Dest);
    // Performance mode 2: 20 ms after every block, about 0.5 s for the file.
    m_Operation.GetProcessOptions()->SetPerfMode(2);
    TRV_ClsManager manager(&m_Product, &m_User, &m_Params);
    TRV_List<uint32_t> dirs;
    dirs.AddItemToTail(0u, m_Src.c_str());
    ASSERT_EQ(manager.Init(&m_Operation, {&dirs, nullptr, 0}), 1);
    ASSERT_EQ(manager.StartProcess(), 1);
    // Stopped once the copy has written some blocks into its temporary file.
    fs::create_directories(m_Dest + "/Office/Docs");
    ChangeWatch watch({m_Dest + "/Office/Docs"});
    ASSERT_TRUE(watch.WaitChanges(4, 0));
    ASSERT_EQ(manager.StopProcess(1), 1);
    EXPECT_EQ(manager.GetProcessStatus(), TRV_STATUS_CANCELED);
    EXPECT_EQ(TreeManager(m_Dest), Strings{});
    EXPECT_EQ(Read(m_Src + "/big.doc"), data);
}

// Filters: move-and-link leaves links and ".lnk" files alone (excluded),
// the settings' rules exclude what they do not match.
TEST_F(ClsManagerTest, ExcludedFiles)
{
    Write("a.txt", "alpha");
    Write("old.lnk", "not moved");
    fs::create_symlink(m_Src + "/a.txt", m_Src + "/link.txt");
    SetMode(TRV_CLS_PROCESS_MOVE_AND_LINK, m_Dest);
    ASSERT_EQ(Run(), TRV_STATUS_COMPLETED) << ::testing::PrintToString(m_Errors);
    EXPECT_EQ(m_ExcludedFiles, 2u);
    EXPECT_EQ(Read(m_Src + "/old.lnk"), "not moved");
    EXPECT_TRUE(fs::is_symlink(m_Src + "/link.txt"));
}

// Init refuses what cannot run, with its message.
TEST_F(ClsManagerTest, InitFailures)
{
    struct Case {
        const char* Name;
        uint32_t Mode;
        std::string Value;
        std::string Plugin;
        bool Inputs;
        int Result;
        std::string Message;
    };
    const Case cases[] = {
        {"no inputs", 0, "", "Test Plug-in", false, 0, "No input directories to classify."},
        {"plug-in in another case", 0, "", "test plug-in", true, 0, "Invalid classification plugin - test plug-in"},
        {"copy without destination", 2, "", "Test Plug-in", true, 0, "Destination directory is not specified."},
        {"command may be empty", 5, "", "Test Plug-in", true, 1, ""},
        {"mode the engine has not", 7, m_Dest, "Test Plug-in", true, 0, "Invalid CLS Process Mode - 7"},
        {"missing destination is made", 1, m_Dest + "/new/root", "Test Plug-in", true, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetMode(c.Mode, c.Value);
        m_Operation.SetPluginName(c.Plugin.c_str());
        TRV_ClsManager manager(&m_Product, &m_User, &m_Params);
        TRV_List<uint32_t> dirs;
        if (c.Inputs)
            dirs.AddItemToTail(0u, m_Src.c_str());
        ReportCapture reports;
        EXPECT_EQ(manager.Init(&m_Operation, {&dirs, nullptr, 0}), c.Result);
        if (!c.Message.empty()) {
            EXPECT_TRUE(reports.Contains(c.Message)) << c.Message;
        }
    }
    EXPECT_TRUE(fs::is_directory(m_Dest + "/new/root"));
}

// An empty directory: nothing counted, a process time, completed.
TEST_F(ClsManagerTest, EmptyRunAndStatusLines)
{
    TRV_ClsManager manager(&m_Product, &m_User, &m_Params);
    ASSERT_EQ(Run(&manager), TRV_STATUS_COMPLETED);
    EXPECT_EQ(manager.GetTotalFiles(), 0u);
    EXPECT_GE(manager.GetProcessTime(), 1u);
    EXPECT_EQ(manager.GetFilesPerSec(), 0.0);
    EXPECT_EQ(manager.GetStatusCount(), 9u);
    EXPECT_STREQ(manager.GetStatusIcon(5), "lock_center_16px.png");
    EXPECT_STREQ(manager.GetStatusIcon(9), "ask_16px.png");
    manager.UpdateStatusString();
    EXPECT_EQ(manager.GetStatusString(), "Total Files 0, Total Space 0 Bytes");
    EXPECT_EQ(manager.SetPerformanceMode(1), 1);
    {
        ReportCapture reports;
        EXPECT_EQ(manager.SetPerformanceMode(3), 0);
        EXPECT_TRUE(reports.Contains("invalid performance mode - 3"));
    }
    EXPECT_EQ(manager.GetPerformanceMode(), 1u);
}

// "$COMMAND" in any letter case becomes the command name; other words stay.
TEST_F(ClsManagerTest, CopyStringEx)
{
    m_Operation.SetCommandName("Nightly");
    TRV_ClsManager manager(&m_Product, &m_User, &m_Params);
    SetMode(0, "");
    Write("a.txt", "alpha");
    Run(&manager);
    char text[64];
    manager.CopyStringEx("Run  $command of  $commands", text, sizeof(text));
    EXPECT_STREQ(text, "Run Nightly of $commands");
    manager.CopyStringEx("", text, sizeof(text));
    EXPECT_STREQ(text, "");
    manager.CopyStringEx("abc defgh", text, 8);
    EXPECT_STREQ(text, "abc");
}

// The run's report stored through the manager: as a report file and in the
// report database (SQLite and PostgreSQL), each loading back equal; a second
// store of the same report is refused.
// The classes and groups of a plug-in, each group with its classes, in
// order: what an import of its export must give back.
Strings PluginShape(const TRV_ClsModule& module)
{
    Strings shape;
    for (auto* node = module.GetClassList()->GetHead(); node; node = node->m_Next)
        shape.push_back(std::string("class ") + node->m_Item->GetClassName());
    std::vector<std::pair<std::string, const TRV_ClsClassGroup*>> pending;
    for (auto* node = module.GetGroupList()->GetHead(); node; node = node->m_Next)
        pending.emplace_back("", node->m_Item);
    while (!pending.empty()) {
        auto [parent, group] = pending.front();
        pending.erase(pending.begin());
        const std::string path = parent + "/" + group->GetGroupName();
        std::string line = "group " + path + ":";
        for (auto* node = group->GetClassList()->GetHead(); node; node = node->m_Next)
            line += std::string(" ") + node->m_Item->GetClassName();
        shape.push_back(line);
        for (auto* node = group->GetGroupList()->GetHead(); node; node = node->m_Next)
            pending.emplace_back(path, node->m_Item);
    }
    return shape;
}

// A user's plug-in exported after a classification run (the run's own copy
// of it, as the one a program keeps after a run) imports with the classes
// and groups it had before the run, whatever classes the run made.
TEST_F(ClsManagerTest, APluginExportedAfterARunImportsAsItWas)
{
    Write("a/notes.txt", "text");
    Write("a/letter.doc", "doc");
    Write("b/song.mp3", "mp3");
    Write("b/data.xyz", "xyz");
    Write("c/none", "no extension");
    const std::string unknown = PluginXml(
        "Unknown Plug-in", ClassXml("Texts", "<extension>TXT</extension>") + GroupXml("Office", {"Texts"}) +
                               "<group name='Unknown Files'></group>\n");
    const std::string shared = m_Dir.WriteFile("unknown.xml", unknown);
    struct Case {
        std::string Name;
        std::string File;
    } cases[] = {
        {"Test Plug-in", ""},
        {"Unknown Plug-in", shared},
        {"Extension-Based Classification Plugin", DefaultPluginFile("Extension-Based Classification Plugin")},
        {"Modification Date Classification Plugin", DefaultPluginFile("Modification Date Classification Plugin")},
        {"File Permissions Classification Plugin", DefaultPluginFile("File Permissions Classification Plugin")},
        {"Default File Classification Plugin", DefaultPluginFile("Default File Classification Plugin")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (!c.File.empty()) {
            TRV_ClsModule module(nullptr, nullptr, nullptr);
            ASSERT_EQ(module.Load(c.File.c_str(), 0, 0), 1);
            ASSERT_EQ(m_User.GetModuleList()->AddModule(&module), 1);
        }
        TRV_ClsModuleInfo* info = nullptr;
        for (auto* node = m_User.GetModuleList()->GetHead(); node; node = node->m_Next) {
            if (c.Name == node->m_Item->GetModuleName())
                info = node->m_Item;
        }
        ASSERT_NE(info, nullptr);
        TRV_ClsModule before(&m_Product, &m_User, &m_Params);
        ASSERT_EQ(before.Load(info->GetFileName(), 1, 1), 1);

        m_Operation.SetPluginName(c.Name.c_str());
        TRV_ClsManager manager(&m_Product, &m_User, &m_Params);
        TRV_List<uint32_t> dirs;
        dirs.AddItemToTail(0u, m_Src.c_str());
        ASSERT_EQ(manager.Init(&m_Operation, {&dirs, nullptr, 0}), 1);
        ASSERT_EQ(manager.StartProcess(), 1);
        ASSERT_EQ(manager.Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
        const std::string exported = m_Dir / "exported.xml";
        ASSERT_EQ(manager.GetModule()->ExportXml(exported.c_str()), 1);
        ASSERT_EQ(manager.StopProcess(0), 1);
        ASSERT_GT(manager.GetTotalFiles(), 0u);
        TRV_ClsModule imported(&m_Product, &m_User, &m_Params);
        ASSERT_EQ(imported.Load(exported.c_str(), 1, 1), 1);
        EXPECT_EQ(imported.GetClassList()->Count(), before.GetClassList()->Count());
        EXPECT_EQ(PluginShape(imported), PluginShape(before));
    }
}

class ClsManagerSqlTest : public SqlReportTest {};

TEST_P(ClsManagerSqlTest, SavedReportsLoadBackEqual)
{
    TempDir dir;
    fs::create_directories(dir / "src/sub");
    std::ofstream(dir / "src/a.txt") << "alpha";
    std::ofstream(dir / "src/sub/b.doc") << "beta";
    std::ofstream(dir / "src/sub/c.bin") << "gamma";
    TRV_HbkConfig product(23);
    TRV_ConfigObj params("Params", nullptr);
    TRV_HbkConfigUser user(&product, &params);
    // Unknown files go to their group, as the default plug-in has them.
    const std::string plugin =
        dir.WriteFile("plugin.xml", PluginXml("Test Plug-in", kPluginBody + GroupXml("Unknown Files", {})));
    TRV_ClsModule module(nullptr, nullptr, nullptr);
    ASSERT_EQ(module.Load(plugin.c_str(), 0, 0), 1);
    ASSERT_EQ(user.GetModuleList()->AddModule(&module), 1);
    user.SetEnableOdbc(1);
    user.SetOdbcDataSource(m_Connect.c_str());
    TRV_ClsOperation operation(&user);
    operation.InitDefaultOptions();
    operation.SetPluginName("Test Plug-in");
    operation.SetCommandName("Nightly");
    operation.SetReportTitle("Run of $COMMAND");
    TRV_ClsManager manager(&product, &user, &params);
    TRV_List<uint32_t> dirs;
    dirs.AddItemToTail(0u, (dir / "src").c_str());
    ASSERT_EQ(manager.Init(&operation, {&dirs, nullptr, 0}), 1);
    ASSERT_EQ(manager.StartProcess(), 1);
    manager.Wait(TRV_INFINITE);
    ASSERT_EQ(manager.StopProcess(0), 1);
    TRV_ClsReport* report = manager.GetClsReport();
    EXPECT_STREQ(report->GetReportTitle(), "Run of Nightly");
    EXPECT_EQ(report->GetTotalFiles(), 3u);

    const std::string qrp = dir / "run.qrp";
    ASSERT_EQ(manager.SaveReport(TRV_REPORT_FORMAT_NATIVE, TRV_CLS_MODE_FULL_FILES, qrp.c_str()), 1);
    TRV_ClsReport fromFile(nullptr, nullptr, nullptr);
    uint32_t error = 0;
    ASSERT_EQ(fromFile.Load(qrp.c_str(), 1, nullptr, &error), 1);
    EXPECT_EQ(cls_test::ReportText(&fromFile), cls_test::ReportText(report));

    ASSERT_EQ(manager.SaveToDatabase(), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM reports WHERE type = 203"), 1);
    TRV_ClsReport fromTables(nullptr, nullptr, nullptr);
    ASSERT_EQ(fromTables.Load(m_Sql.get(), nullptr, report->GetReportId(), 1), 1);
    // The database keeps times to the second.
    const std::regex fraction("([0-9]{11})[0-9]{7}");
    EXPECT_EQ(cls_test::ReportText(&fromTables),
              std::regex_replace(cls_test::ReportText(report), fraction, "$010000000"));
    EXPECT_STREQ(fromTables.GetPluginName(), "Test Plug-in");
    {
        ReportCapture reports;
        EXPECT_EQ(manager.SaveToDatabase(), 0);
        EXPECT_TRUE(reports.Contains("This report is already in the database."));
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM reports WHERE type = 203"), 1);
}

INSTANTIATE_TEST_SUITE_P(Servers, ClsManagerSqlTest, ::testing::ValuesIn(SqlServers()), ParamName);

// A copy or move run killed (SIGKILL) at any moment of its copies, large
// (block copies) and small: every file is whole in its source or whole under
// its name in the destination, never cut short under a final name; the
// temporaries of the killed run go with the next copy once stale.
TEST_F(ClsManagerTest, KilledCopiesAndMovesLeaveNoTruncatedFile)
{
    std::map<std::string, std::string> contents;
    const size_t sizes[] = {6 * 262144 + 5, 1000, 5 * 262144, 70000, 7 * 262144 + 1, 1};
    for (size_t i = 0; i < std::size(sizes); ++i)
        contents["f" + std::to_string(i) + ".doc"] = Content(sizes[i], static_cast<char>(i + 1));
    const std::string classDir = m_Dest + "/Office/Docs";
    // Performance mode 2: 20 ms after every block of a large copy.
    m_Operation.GetProcessOptions()->SetPerfMode(2);
    for (uint32_t mode : {TRV_CLS_PROCESS_COPY, TRV_CLS_PROCESS_MOVE}) {
        for (uint32_t killAfter : {1u, 3u, 8u, 20u}) {
            SCOPED_TRACE(std::to_string(mode) + " killed after change " + std::to_string(killAfter));
            fs::remove_all(m_Src);
            fs::remove_all(m_Dest);
            for (const auto& [name, data] : contents)
                Write(name, data);
            fs::create_directories(classDir);
            SetMode(mode, m_Dest);
            ChangeWatch watch({classDir, m_Src});
            const pid_t child = StartChild([this]() { return Run() == TRV_STATUS_COMPLETED ? 1 : 0; });
            ASSERT_GT(child, 0);
            watch.WaitChanges(killAfter, child);
            KillChild(child);
            std::vector<std::string> temps;
            for (const auto& entry : fs::directory_iterator(classDir)) {
                const std::string name = entry.path().filename().string();
                if (name.find(".hbk-tmp-") != std::string::npos) {
                    temps.push_back(entry.path().string());
                    continue;
                }
                ASSERT_TRUE(contents.count(name)) << name;
                EXPECT_EQ(Read(entry.path().string()), contents[name]) << name << " cut short";
            }
            for (const auto& [name, data] : contents) {
                const bool copied = fs::exists(classDir + "/" + name);
                if (fs::exists(m_Src + "/" + name)) {
                    EXPECT_EQ(Read(m_Src + "/" + name), data) << name;
                } else {
                    EXPECT_TRUE(copied) << name << " lost";
                }
            }
            const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
            for (const std::string& temp : temps)
                ASSERT_EQ(utimensat(AT_FDCWD, temp.c_str(), old, AT_SYMLINK_NOFOLLOW), 0);
            EXPECT_EQ(TRV_AtomicFile::RemoveStaleTemps(classDir), temps.size());
        }
    }
}

namespace {

// Every count of a run's result tree, and each class's files (directory,
// name, size), as sorted text: what the reports are written from.
Strings ResultsOf(TRV_ClsReport* report)
{
    Strings out;
    TRV_ClsResultsModule* results = report->GetResultsModule();
    out.push_back("total " + std::to_string(results->GetTotalFiles()) + " " + std::to_string(results->GetTotalSpace()));
    std::vector<std::pair<std::string, TRV_ClsResultsGroup*>> groups;
    for (auto* node = results->GetGroupList()->GetHead(); node; node = node->m_Next)
        groups.emplace_back(node->m_Item->GetGroupName(), node->m_Item);
    while (!groups.empty()) {
        auto [path, group] = groups.back();
        groups.pop_back();
        out.push_back("group " + path + " " + std::to_string(group->GetFileCount()) + " " +
                      std::to_string(group->GetTotalSize()));
        for (auto* node = group->GetClassList()->GetHead(); node; node = node->m_Next)
            out.push_back("group " + path + " lists " + node->m_Item->GetClassName());
        for (auto* node = group->GetGroupList()->GetHead(); node; node = node->m_Next)
            groups.emplace_back(path + "/" + node->m_Item->GetGroupName(), node->m_Item);
    }
    for (auto* node = results->GetClassList()->GetHead(); node; node = node->m_Next) {
        TRV_ClsResultsClass* cls = node->m_Item;
        out.push_back("class " + std::string(cls->GetClassName()) + " " + std::to_string(cls->GetFileCount()) + " " +
                      std::to_string(cls->GetTotalSize()));
        for (auto* file = cls->GetFilePool()->GetFileList()->GetHead(); file; file = file->m_Next)
            out.push_back("file " + std::string(cls->GetClassName()) + " " +
                          report->GetPathHash()->GetPath(file->m_Item->PathId) + "/" + file->m_Item->FileName + " " +
                          std::to_string(file->m_Item->Size));
    }
    for (auto* node = report->GetUserList()->GetHead(); node; node = node->m_Next)
        out.push_back("owner " + std::string(node->m_Item->GetUserName()) + " " +
                      std::to_string(node->m_Item->GetTotalFiles()) + " " +
                      std::to_string(node->m_Item->GetTotalSpace()));
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// One worker and one scanner thread, or several of each (more of them than
// the run has tasks to share out in whole batches): the same classes,
// groups (nested ones too), counts, sizes, files and owners' totals.
TEST_F(ClsManagerTest, ResultsAreTheSameAtOneAndManyWorkers)
{
    const std::string nested =
        PluginXml("Nested Plug-in",
                  kPluginBody + GroupXml("Top", {"Docs"}, GroupXml("Middle", {".."}, GroupXml("Low", {"Texts", "."}))));
    const std::string path = m_Dir.WriteFile("nested.xml", nested);
    TRV_ClsModule module(nullptr, nullptr, nullptr);
    ASSERT_EQ(module.Load(path.c_str(), 0, 0), 1);
    ASSERT_EQ(m_User.GetModuleList()->AddModule(&module), 1);
    m_Operation.SetPluginName("Nested Plug-in");
    const char* extensions[] = {"txt", "doc", "up", "odd", "bin", "zzq", ""};
    uint32_t files = 0;
    for (int d = 0; d < 12; ++d) {
        for (int f = 0; f < 60; ++f, ++files) {
            const char* extension = extensions[files % 7];
            Write("d" + std::to_string(d % 4) + "/s" + std::to_string(d) + "/f" + std::to_string(f) +
                      (*extension ? std::string(".") + extension : ""),
                  std::string(files % 97, 'x'));
        }
    }
    m_Operation.SetProcessUserNames(1);
    Strings expected;
    for (uint32_t workers : {1u, 4u, 15u}) {
        m_Operation.GetProcessOptions()->SetStreamCount(workers);
        m_Operation.GetProcessOptions()->SetDirScanThreads(workers);
        m_Operation.GetProcessOptions()->SetDirScanMode(1);
        TRV_ClsManager manager(&m_Product, &m_User, &m_Params);
        ASSERT_EQ(Run(&manager), TRV_STATUS_COMPLETED) << workers;
        EXPECT_EQ(manager.GetTotalFiles(), files);
        const Strings results = ResultsOf(manager.GetClsReport());
        if (expected.empty())
            expected = results;
        else
            EXPECT_EQ(results, expected) << workers << " workers";
    }
    // Texts and "." files count in Low and, through it, in Middle and Top;
    // ".." files in Middle and Top, documents in Top directly: 103 files of
    // each kind.
    auto counted = [&](const std::string& group) {
        for (const std::string& line : expected) {
            if (line.rfind("group " + group + " ", 0) == 0 && line.find(" lists ") == std::string::npos)
                return line.substr(line.find(' ', 6) + 1, line.rfind(' ') - line.find(' ', 6) - 1);
        }
        return std::string("none");
    };
    EXPECT_EQ(counted("Top/Middle/Low"), "206");
    EXPECT_EQ(counted("Top/Middle"), "309");
    EXPECT_EQ(counted("Top"), "412");
    EXPECT_EQ(counted("Office"), "206");
}
