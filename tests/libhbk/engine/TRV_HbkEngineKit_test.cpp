#include "engine/TRV_HbkEngineKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "engine/TRV_HbkStatusTable.h"
#include "fs/TRV_ExcludeList.h"
#include "options/TRV_ProcessOptions.h"
#include "scan/TRV_FileScanner.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class EngineKitTest : public ::testing::Test {
protected:
    EngineKitTest() : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params)
    {
        for (const char* dir : {"plain", "my docs", "a \"q\" b", "other"})
            fs::create_directories(m_Dir / dir);
    }

    TempDir m_Dir;
    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
};

}  // namespace

// The scanner takes the directory-scan threads always and the mode and the
// input-list limit when asked; what is not asked keeps the scanner's value.
TEST_F(EngineKitTest, ScanOptionsReachTheScanner)
{
    TRV_ProcessOptions options;
    options.SetDirScanThreads(7);
    options.SetDirScanMode(1);
    options.SetMaxInputList(42);
    const struct {
        uint32_t Parts;
        uint32_t Mode;
        uint32_t InputList;
    } cases[] = {
        {0, 0, 9},
        {TRV_HBK_SCAN_MODE, 1, 9},
        {TRV_HBK_SCAN_INPUT_LIST, 0, 42},
        {TRV_HBK_SCAN_MODE | TRV_HBK_SCAN_INPUT_LIST, 1, 42},
    };
    for (const auto& c : cases) {
        TRV_FileScanner scanner(&m_User, nullptr);
        scanner.SetDirScanMode(0);
        scanner.SetMaxInputList(9);
        TRV_HbkEngineKit::SetScanOptions(&scanner, &options, c.Parts);
        EXPECT_EQ(scanner.GetDirScanThreads(), 7u) << c.Parts;
        EXPECT_EQ(scanner.GetDirScanMode(), c.Mode) << c.Parts;
        EXPECT_EQ(scanner.GetMaxInputList(), c.InputList) << c.Parts;
    }
}

// One "exclude_dir" value: plain paths, paths in double quotes with blanks
// and doubled quotes, and a whole value that names a directory with blanks
// and quotes.
TEST_F(EngineKitTest, ExcludeValuesSplitPlainQuotedAndWhole)
{
    const std::string root = m_Dir.Path();
    struct Case {
        std::string Value;
        std::vector<std::string> Paths;
    } cases[] = {
        {root + "/plain", {root + "/plain"}},
        {"  " + root + "/plain   " + root + "/other ", {root + "/plain", root + "/other"}},
        {"\"" + root + "/my docs\" " + root + "/plain", {root + "/my docs", root + "/plain"}},
        {"\"" + root + "/a \"\"q\"\" b\"", {root + "/a \"q\" b"}},
        {root + "/my docs", {root + "/my docs"}},
        {root + "/a \"q\" b", {root + "/a \"q\" b"}},
        // Blanks that name no directory as a whole separate paths.
        {root + "/no such dir", {root + "/no", "such", "dir"}},
        {"", {}},
        {"   ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRV_HbkEngineKit::SplitExcludeDirs(c.Value.c_str()), c.Paths) << c.Value;
}

// Every "exclude_dir" parameter counts; a path that is not an existing
// directory stops the set-up with the message; without a parameter the
// settings' list applies.
TEST_F(EngineKitTest, ExcludeParametersAndSettings)
{
    const std::string root = m_Dir.Path();
    {
        TRV_FileScanner scanner(&m_User, nullptr);
        TRV_ConfigObj params("Params", nullptr);
        ASSERT_EQ(params.AddField("exclude_dir", (root + "/my docs").c_str(), 0), 1);
        ASSERT_EQ(params.AddField("exclude_dir", ("\"" + root + "/a \"\"q\"\" b\" " + root + "/plain").c_str(), 0), 1);
        EXPECT_EQ(TRV_HbkEngineKit::HasExcludeParam(&params), 1);
        ASSERT_EQ(TRV_HbkEngineKit::InitExcludeDirs(&params, &scanner, nullptr), 1);
        TRV_ExcludeList* list = scanner.GetExcludeList();
        EXPECT_EQ(list->GetCount(), 3u);
        for (const char* dir : {"/my docs", "/a \"q\" b/inner", "/plain"})
            EXPECT_EQ(list->IsDirExcluded((root + dir).c_str()), 1) << dir;
        EXPECT_EQ(list->IsDirExcluded((root + "/other").c_str()), 0);
    }
    {
        TRV_FileScanner scanner(&m_User, nullptr);
        TRV_ConfigObj params("Params", nullptr);
        ASSERT_EQ(params.AddField("exclude_dir", (root + "/plain " + root + "/missing").c_str(), 0), 1);
        ReportCapture capture;
        EXPECT_EQ(TRV_HbkEngineKit::InitExcludeDirs(&params, &scanner, nullptr), 0);
        EXPECT_TRUE(capture.Contains("The specified exclude directory (" + root + "/missing) does not exist"));
    }
    {
        // A file is no directory to exclude.
        TRV_FileScanner scanner(&m_User, nullptr);
        TRV_ConfigObj params("Params", nullptr);
        fs::create_directories(root + "/files");
        std::ofstream(root + "/files/f.txt") << "x";
        ASSERT_EQ(params.AddField("exclude_dir", (root + "/files/f.txt").c_str(), 0), 1);
        EXPECT_EQ(TRV_HbkEngineKit::InitExcludeDirs(&params, &scanner, nullptr), 0);
    }
    {
        TRV_FileScanner scanner(&m_User, nullptr);
        TRV_ConfigObj params("Params", nullptr);
        TRV_ConfigObj settings("ExcludeDirs", nullptr);
        ASSERT_EQ(settings.AddField((root + "/other").c_str(), "", 0), 1);
        EXPECT_EQ(TRV_HbkEngineKit::HasExcludeParam(&params), 0);
        ASSERT_EQ(TRV_HbkEngineKit::InitExcludeDirs(&params, &scanner, &settings), 1);
        EXPECT_EQ(scanner.GetExcludeList()->IsDirExcluded((root + "/other").c_str()), 1);
        EXPECT_EQ(scanner.GetExcludeList()->IsDirExcluded((root + "/plain").c_str()), 0);
    }
}

TEST_F(EngineKitTest, InputsNeedAtLeastOneDirectoryOrFile)
{
    TRV_FileScanner scanner(&m_User, nullptr);
    TRV_List<uint32_t> inputList;
    {
        ReportCapture capture;
        TRV_List<uint32_t> none;
        EXPECT_EQ(TRV_HbkEngineKit::SetupInputs(&m_User, &scanner, &none, nullptr, 0, "No input directories to test.",
                                                &inputList),
                  0);
        EXPECT_TRUE(capture.Contains("No input directories to test."));
    }
    TRV_List<uint32_t> dirs;
    ASSERT_EQ(dirs.AddItemToTail(0, (m_Dir / "plain").c_str()), 1);
    ASSERT_EQ(dirs.AddItemToTail(0, (m_Dir / "my docs").c_str()), 1);
    ASSERT_EQ(TRV_HbkEngineKit::SetupInputs(&m_User, &scanner, &dirs, nullptr, 0, "none", &inputList), 1);
    ASSERT_EQ(inputList.Count(), 2u);
    EXPECT_EQ(std::string(inputList.GetHead()->m_Name), m_Dir / "plain");
    EXPECT_EQ(std::string(inputList.GetTail()->m_Name), m_Dir / "my docs");
}

// The modes' delays reach the options and the scanner; a mode outside the
// table names the engine and changes nothing.
TEST_F(EngineKitTest, PerformanceModes)
{
    TRV_FileScanner scanner(&m_User, nullptr);
    TRV_ProcessOptions options;
    const TRV_HbkPerformanceMode* row =
        TRV_HbkEngineKit::ApplyPerformanceMode(TRV_HBK_PERFORMANCE_MODES, 2, "TRV_TestManager", &options, &scanner);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(options.GetFileDelay(), 10u);
    EXPECT_EQ(options.GetBlockDelay(), 20u);
    EXPECT_EQ(options.GetPerfMode(), 2u);
    ReportCapture capture;
    EXPECT_EQ(TRV_HbkEngineKit::ApplyPerformanceMode(TRV_HBK_PERFORMANCE_MODES, 3, "TRV_TestManager", &options,
                                                     &scanner),
              nullptr);
    EXPECT_TRUE(capture.Contains("TRV_TestManager::SetPerformanceMode: invalid performance mode - 3"));
    EXPECT_EQ(options.GetPerfMode(), 2u);
}

// An engine's start applies the mode its options carry: delays set before
// it (a saved command's own, -file_delay, -block_delay) hold where they
// are longer than the mode's pair, and the scanner waits what the options
// say; a change to another mode during a run takes the mode's pair.
TEST_F(EngineKitTest, TheCarriedModeKeepsLongerDelays)
{
    struct Case {
        const char* Name;
        uint32_t CarriedMode, FileDelay, BlockDelay, Mode;
        uint32_t ExpectedFile, ExpectedBlock;
    } cases[] = {
        {"full speed with both delays given", 0, 100, 50, 0, 100, 50},
        {"full speed with a file delay only", 0, 40, 0, 0, 40, 0},
        {"a slower mode with shorter delays", 2, 3, 7, 2, 10, 20},
        {"a slower mode with a longer file delay", 2, 60, 0, 2, 60, 20},
        {"a change to full speed", 2, 60, 50, 0, 0, 0},
        {"a change to a slower mode", 0, 100, 100, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TRV_FileScanner scanner(&m_User, nullptr);
        TRV_ProcessOptions options;
        options.SetPerfMode(c.CarriedMode);
        options.SetFileDelay(c.FileDelay);
        options.SetBlockDelay(c.BlockDelay);
        ASSERT_NE(TRV_HbkEngineKit::ApplyPerformanceMode(TRV_HBK_PERFORMANCE_MODES, c.Mode, "TRV_TestManager",
                                                         &options, &scanner),
                  nullptr);
        EXPECT_EQ(options.GetFileDelay(), c.ExpectedFile);
        EXPECT_EQ(options.GetBlockDelay(), c.ExpectedBlock);
        EXPECT_EQ(options.GetPerfMode(), c.Mode);
        EXPECT_EQ(scanner.GetFileDelay(), c.ExpectedFile);
    }
}

// One formatter for every kind of status value.
TEST(HbkStatusTable, RowsFormatTheirKind)
{
    struct Figures {
        uint64_t Files;
        uint64_t Bytes;
        uint64_t Milliseconds;
        double Rate;
    } figures {12, 3 * 1024 * 1024, 61000, 1234.6};
    using Row = TRV_HbkStatusRow<Figures>;
    static constexpr Row kRows[] = {
        {"Files", "file_attr_16px.png", TRV_HbkStatusKind::Count, [](Figures& f) { return f.Files; }},
        {"Space", "hard_disk_16px.png", TRV_HbkStatusKind::Size, [](Figures& f) { return f.Bytes; }},
        {"Process Time", "time_16px.png", TRV_HbkStatusKind::Time, [](Figures& f) { return f.Milliseconds; }},
        {"Performance", "ram_disk_16px.png", TRV_HbkStatusKind::Rate, nullptr, [](Figures& f) { return f.Rate; }},
    };
    const TRV_HbkStatusTable<Figures> table {kRows};
    ASSERT_EQ(table.GetCount(), 4u);
    char name[TRV_HBK_STATUS_TEXT];
    char value[TRV_HBK_STATUS_TEXT];
    ASSERT_EQ(table.GetInfo(2, name, value), 1);
    EXPECT_STREQ(name, "Process Time");
    EXPECT_STREQ(value, "0");
    EXPECT_EQ(table.GetInfo(4, name, value), 0);
    const char* expected[] = {"12", "3.00 MB", "0:01:01.000", "1235 Files/Sec"};
    for (uint32_t i = 0; i < 4; ++i) {
        ASSERT_EQ(table.GetValue(figures, i, value, sizeof(value)), 1);
        EXPECT_STREQ(value, expected[i]) << i;
    }
    EXPECT_EQ(table.GetValue(figures, 4, value, sizeof(value)), 0);
    EXPECT_STREQ(table.GetIcon(1), "hard_disk_16px.png");
    EXPECT_STREQ(table.GetIcon(9), "ask_16px.png");
}
