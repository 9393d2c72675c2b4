/*
 * Runs the size analyzer over a small report and compares the action results it adds. The fixture
 * fills the report and tests put conditions into the operation's action list; AnalyzeSizeReport
 * then adds a pending result for each directory that meets a condition, and Results turns them
 * into short strings. The report collects results across runs, so a test that analyzes more than
 * once has to look at the new ones alone. Free-space conditions depend on the file system under
 * the scratch directory, the others on the numbers put into the report.
 */
#include "size/TRV_SizeAnalyzer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "fs/TRV_FileTask.h"
#include "libhbk/SizeTestSupport.h"
#include "settings/actions/TRV_SizeAction.h"
#include "settings/actions/TRV_SizeActionList.h"
#include "settings/TRV_SizeOperation.h"
#include "size/TRV_SizeReport.h"
#include "support/ReportCapture.h"
#include "support/ScratchMount.h"
#include "support/TempDir.h"

namespace {

// A report over a real directory (free-space conditions read its disk):
// base/a holds three files (3 MB in all) and a/deep one more, base/b one
// file, base/c is empty of files below it but for one in c itself.
class SizeAnalyzerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Base = m_Dir.Path();
        // These files exist in the report only. /a counts 3 files and 3 MB, of which one file of 1
        // MB comes from /a/deep; /b and /c count 1 file each, which makes 5 for the base.
        struct File {
            std::string Dir;
            const char* Name;
            uint64_t Size;
        } files[] = {
            {m_Base + "/a", "f1", 1 << 20}, {m_Base + "/a", "f2", 1 << 20}, {m_Base + "/a/deep", "f3", 1 << 20},
            {m_Base + "/b", "g1", 100},     {m_Base + "/c", "h1", 10},
        };
        TRV_FileTask task;
        for (const File& f : files) {
            FillFileTask(&task, f.Dir, f.Name, f.Size);
            ASSERT_EQ(m_Report.AddFile(&m_Operation, &task), 1);
        }
    }

    // Appends an action to the operation's list and fills in its condition. The default action
    // type 2 with the value "cmd" serves tests that care about the condition and not about the
    // action.
    TRV_SizeAction* AddAction(uint32_t mode, const std::string& dir, uint32_t type, uint32_t value, uint32_t units,
                              uint32_t actionType = 2, const char* actionValue = "cmd")
    {
        TRV_SizeAction* action = nullptr;
        EXPECT_EQ(m_Operation.GetActionList()->AddAction(&action), 1);
        action->SetCondMode(mode);
        action->SetCondDir(dir.c_str());
        action->SetCondType(type);
        action->SetCondValue(value);
        action->SetCondUnits(units);
        action->SetActionType(actionType);
        action->SetActionValue(actionValue);
        return action;
    }

    // "directory action-type value" of each result, in order.
    std::vector<std::string> Results()
    {
        std::vector<std::string> out;
        for (auto* node = m_Report.GetActionsResultList()->GetHead(); node; node = node->m_Next) {
            const TRV_SizeActionResult* r = node->m_Item;
            std::string dir = r->GetDirectory();
            // The scratch path changes from run to run, so it is replaced by "~". A result for /a
            // with the default action then reads "~/a 2 cmd".
            if (dir.compare(0, m_Base.size(), m_Base) == 0)
                dir = "~" + dir.substr(m_Base.size());
            out.push_back(dir + " " + std::to_string(r->GetActionType()) + " " + r->GetActionValue());
            // Checked here so that every test that lists results also confirms that the analyzer
            // leaves them pending.
            EXPECT_EQ(r->GetProcessStatus(), TRV_SIZE_RESULT_PENDING);
        }
        return out;
    }

    TempDir m_Dir;
    std::string m_Base;
    // The operation holds the actions and the report receives the results; the analyzer itself is
    // given both on each call.
    TRV_SizeOperation m_Operation{nullptr};
    TRV_SizeReport m_Report{nullptr, nullptr, nullptr};
    TRV_List<uint32_t> m_Inputs;
    TRV_SizeAnalyzer m_Analyzer;
};

}  // namespace

TEST_F(SizeAnalyzerTest, EachInputDirectoryIsTestedAndMissingOnesAreSkipped)
{
    m_Inputs.AddItemToTail(0u, (m_Base + "/a").c_str());
    m_Inputs.AddItemToTail(0u, (m_Base + "/b/").c_str());  // trailing separator still finds the node
    m_Inputs.AddItemToTail(0u, (m_Base + "/missing").c_str());
    // "More than 1 file" holds for /a with 3 files and fails for /b, which has exactly 1. /missing
    // has no node in the tree and is passed over without failing the analysis.
    AddAction(TRV_SIZE_COND_EACH_INPUT, "", TRV_SIZE_COND_MORE, 1, TRV_SIZE_COND_UNITS_FILES, 2, "Clean Up");
    ASSERT_EQ(m_Analyzer.AnalyzeSizeReport(&m_Inputs, &m_Operation, &m_Report), 1);
    EXPECT_EQ(Results(), (std::vector<std::string>{"~/a 2 Clean Up"}));
    // The size tree counts the actions too, and must agree with the single result in the list.
    EXPECT_EQ(m_Report.GetSizeTree()->GetActionCount(), 1u);
}

TEST_F(SizeAnalyzerTest, ConditionsAndThresholds)
{
    // Thresholds are strict. /a holds 3 x 1048576 = 3145728 bytes, which is more than 2 MB but not
    // more than 3 MB, so the second of those rows expects nothing. A trailing separator on the
    // condition directory makes no difference.
    struct Case {
        const char* Name;
        uint32_t Mode;
        std::string Dir;
        uint32_t Type;
        uint32_t Value;
        uint32_t Units;
        std::vector<std::string> Expected;
    } cases[] = {
        // Directly under the base: a, b, c - never a/deep nor the base itself.
        {"under, fewer than 2 files", TRV_SIZE_COND_EACH_UNDER, m_Base, TRV_SIZE_COND_LESS, 2, TRV_SIZE_COND_UNITS_FILES,
         {"~/b 2 cmd", "~/c 2 cmd"}},
        {"under, exactly 3 files", TRV_SIZE_COND_EACH_UNDER, m_Base + "//", TRV_SIZE_COND_EXACTLY, 3,
         TRV_SIZE_COND_UNITS_FILES, {"~/a 2 cmd"}},
        {"under, more than 2 MB", TRV_SIZE_COND_EACH_UNDER, m_Base, TRV_SIZE_COND_MORE, 2, TRV_SIZE_COND_UNITS_MBYTES,
         {"~/a 2 cmd"}},
        {"under, 3 MB is not more than 3 MB", TRV_SIZE_COND_EACH_UNDER, m_Base, TRV_SIZE_COND_MORE, 3,
         TRV_SIZE_COND_UNITS_MBYTES, {}},
        {"under, less than 1 GB", TRV_SIZE_COND_EACH_UNDER, m_Base, TRV_SIZE_COND_LESS, 1, TRV_SIZE_COND_UNITS_GBYTES,
         {"~/a 2 cmd", "~/b 2 cmd", "~/c 2 cmd"}},
        {"the directory itself, exactly 1 file", TRV_SIZE_COND_DIRECTORY, m_Base + "/a/deep", TRV_SIZE_COND_EXACTLY,
         1, TRV_SIZE_COND_UNITS_FILES, {"~/a/deep 2 cmd"}},
        {"the directory itself, more than 1 TB", TRV_SIZE_COND_DIRECTORY, m_Base, TRV_SIZE_COND_MORE, 1,
         TRV_SIZE_COND_UNITS_TBYTES, {}},
        {"free space below 101 percent always holds", TRV_SIZE_COND_DIRECTORY, m_Base + "/b", TRV_SIZE_COND_LESS,
         101, TRV_SIZE_COND_UNITS_PSPACE, {"~/b 2 cmd"}},
        {"free space of more than 0 MB", TRV_SIZE_COND_DIRECTORY, m_Base + "/b", TRV_SIZE_COND_MORE, 0,
         TRV_SIZE_COND_UNITS_MSPACE, {"~/b 2 cmd"}},
        {"a condition directory not in the tree", TRV_SIZE_COND_EACH_UNDER, m_Base + "/nowhere", TRV_SIZE_COND_LESS,
         100, TRV_SIZE_COND_UNITS_FILES, {}},
        {"an empty condition directory", TRV_SIZE_COND_DIRECTORY, "", TRV_SIZE_COND_LESS, 100, TRV_SIZE_COND_UNITS_FILES,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Removes the action of the previous row. The results already in the report stay, which is
        // why the count is taken before the analysis.
        m_Operation.GetActionList()->ClearAll();
        AddAction(c.Mode, c.Dir, c.Type, c.Value, c.Units);
        uint32_t before = m_Report.GetActionCount();
        // Returns 1 even for the rows whose directory is empty or not in the tree: such a
        // condition adds no result but is no failure.
        ASSERT_EQ(m_Analyzer.AnalyzeSizeReport(&m_Inputs, &m_Operation, &m_Report), 1);
        std::vector<std::string> all = Results();
        // Skips the results of earlier rows. With 2 results before a row, the comparison starts at
        // the third.
        EXPECT_EQ(std::vector<std::string>(all.begin() + before, all.end()), c.Expected);
    }
}

TEST_F(SizeAnalyzerTest, FreeSpaceConditionsHoldOnAFileSystemThatIsNoDiskVolume)
{
    // A tmpfs is left out of the disk list, yet a directory on it has a
    // file system with free space to compare.
    const std::string point = m_Base + "/b";
    // The fixture does not create /b on disk, so the mount point has to be made first.
    ASSERT_EQ(mkdir(point.c_str(), 0700), 0);
    // The size of 2 MB is chosen for the three conditions below. A fresh, empty mount has more
    // than 1 MB free, less than 3 MB, and over 99 percent of its space. Numbers read from the disk
    // underneath would normally miss the 3 MB limit.
    ScratchMount memory(point, "tmpfs", "size=2m");
    // Mounting usually needs privileges that a test run may lack, so the test is skipped and not
    // failed.
    if (!memory.Mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here: " << strerror(memory.Error());
    AddAction(TRV_SIZE_COND_DIRECTORY, point, TRV_SIZE_COND_MORE, 1, TRV_SIZE_COND_UNITS_MSPACE);
    AddAction(TRV_SIZE_COND_DIRECTORY, point, TRV_SIZE_COND_LESS, 3, TRV_SIZE_COND_UNITS_MSPACE);
    AddAction(TRV_SIZE_COND_DIRECTORY, point, TRV_SIZE_COND_MORE, 99, TRV_SIZE_COND_UNITS_PSPACE);
    const int analysed = m_Analyzer.AnalyzeSizeReport(&m_Inputs, &m_Operation, &m_Report);
    ASSERT_EQ(analysed, 1);
    EXPECT_EQ(Results(), (std::vector<std::string>{"~/b 2 cmd", "~/b 2 cmd", "~/b 2 cmd"}));
}

TEST_F(SizeAnalyzerTest, ActionsRunInListOrderAndResultsAreNumbered)
{
    AddAction(TRV_SIZE_COND_DIRECTORY, m_Base + "/b", TRV_SIZE_COND_LESS, 5, TRV_SIZE_COND_UNITS_FILES, 4, "/out/b.html");
    AddAction(TRV_SIZE_COND_EACH_UNDER, m_Base, TRV_SIZE_COND_MORE, 0, TRV_SIZE_COND_UNITS_FILES, 0, "admin@example.com");
    // The input list may be null here, as neither action uses the mode that walks the inputs.
    ASSERT_EQ(m_Analyzer.AnalyzeSizeReport(nullptr, &m_Operation, &m_Report), 1);
    // The result of the first action comes first, although /b is matched again by the second.
    // Within the second action the directories follow in the order a, b, c.
    EXPECT_EQ(Results(), (std::vector<std::string>{"~/b 4 /out/b.html", "~/a 0 admin@example.com",
                                                   "~/b 0 admin@example.com", "~/c 0 admin@example.com"}));
    uint32_t id = 0;
    // Ids count up from 0 across actions, in list order. The condition value is kept with each
    // result: 5 for the single result of the first action and 0 for the three of the second.
    for (auto* node = m_Report.GetActionsResultList()->GetHead(); node; node = node->m_Next, ++id) {
        EXPECT_EQ(node->m_Item->GetResultId(), id);
        EXPECT_EQ(node->m_Item->GetCondValue(), id == 0 ? 5u : 0u);
    }
}

TEST_F(SizeAnalyzerTest, FailuresEndTheAnalysis)
{
    {
        ReportCapture capture;
        // Mode 3 is not a known condition mode and ends the analysis. The second action would hold
        // for the base with its 5 files, so the count of 0 shows that it was not reached.
        AddAction(3, m_Base, TRV_SIZE_COND_MORE, 0, TRV_SIZE_COND_UNITS_FILES);
        AddAction(TRV_SIZE_COND_DIRECTORY, m_Base, TRV_SIZE_COND_MORE, 0, TRV_SIZE_COND_UNITS_FILES);
        EXPECT_EQ(m_Analyzer.AnalyzeSizeReport(&m_Inputs, &m_Operation, &m_Report), 0);
        EXPECT_TRUE(capture.Contains("TRV_SizeAnalyzer::EvaluateSizeActions: invalid condition mode - 3"));
        EXPECT_EQ(m_Report.GetActionCount(), 0u);  // the later action never ran
    }
    {
        ReportCapture capture;
        // Without this the invalid mode from the block above would fail first and the unit check
        // would not be reached.
        m_Operation.GetActionList()->ClearAll();
        AddAction(TRV_SIZE_COND_DIRECTORY, m_Base, TRV_SIZE_COND_MORE, 0, 8);
        EXPECT_EQ(m_Analyzer.AnalyzeSizeReport(&m_Inputs, &m_Operation, &m_Report), 0);
        EXPECT_TRUE(capture.Contains("invalid cond unit type - 8"));
    }
    // A null operation or a null report makes the call return 0.
    EXPECT_EQ(m_Analyzer.AnalyzeSizeReport(&m_Inputs, nullptr, &m_Report), 0);
    EXPECT_EQ(m_Analyzer.AnalyzeSizeReport(&m_Inputs, &m_Operation, nullptr), 0);
}

TEST_F(SizeAnalyzerTest, AnOperationWithoutActionsAddsNothing)
{
    // The input directory is in the tree, but with no action there is no condition to test it
    // against. The call still succeeds, and it does so on a copied analyzer.
    m_Inputs.AddItemToTail(0u, (m_Base + "/a").c_str());
    TRV_SizeAnalyzer copy(m_Analyzer);
    EXPECT_EQ(copy.IsObjectValid(), 1u);
    EXPECT_EQ(copy.AnalyzeSizeReport(&m_Inputs, &m_Operation, &m_Report), 1);
    EXPECT_EQ(m_Report.GetActionCount(), 0u);
}
