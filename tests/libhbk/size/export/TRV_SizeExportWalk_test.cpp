/*
 * Walks a small size tree with a visitor that writes down its callbacks, and compares the recorded
 * sequence with the expected one. SetUp makes "/srv/share/a b" the start of the walk, and the Walk
 * helper runs a new walk over it and keeps the result and the counters. Levels, files per
 * directory, the filter and the stop event are set on the shared reporter and stay set for later
 * walks in the same test. The last test builds a tree of its own.
 */
#include "size/export/TRV_SizeExportWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fs/TRV_FileTask.h"
#include "libhbk/SizeTestSupport.h"
#include "settings/TRV_SizeOperation.h"
#include "size/export/TRV_SizeReporter.h"
#include "size/TRV_SizeReport.h"

namespace {

// Writes down what the walk hands over: "<path" and ">path" around each
// directory, the entry names in between.
class Recorder : public TRV_SizeExportWalk::Visitor {
public:
    // A null parentItem marks the directory the walk started from, recorded as "(root)"; a
    // subdirectory comes with the entry that stands for it in its parent. The depth counts from 0
    // at the start.
    int BeginDirectory(TRV_SizeTree*, const tagTRV_SIZE_LIST_ITEM* parentItem, uint32_t depth,
                       const char* path) override
    {
        Calls.push_back("<" + std::string(path) + (parentItem ? "" : " (root)") + " d" + std::to_string(depth));
        return 1;
    }
    int ExportEntry(const tagTRV_SIZE_EXPORT_ENTRY& entry, const char*, uint32_t) override
    {
        Calls.push_back(entry.Item->Name);
        // EndAfter 0 switches the countdown off. With 2, the first entry lowers it to 1 and the
        // walk goes on, the second lowers it to 0 and returns TRV_SIZE_WALK_END. The name is
        // recorded before this, so the entry that ends or fails the walk is the last one in Calls.
        return EndAfter && --EndAfter == 0 ? TRV_SIZE_WALK_END : (FailAt == entry.Item->Name ? 0 : 1);
    }
    int EndDirectory(TRV_SizeTree*, const tagTRV_SIZE_LIST_ITEM*, uint32_t, const char* path) override
    {
        Calls.push_back(">" + std::string(path));
        return 1;
    }

    std::vector<std::string> Calls;
    int EndAfter = 0;
    std::string FailAt;
};

class SizeExportWalkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TRV_SizeTree* ab = nullptr;
        ASSERT_EQ(m_Setup.Report.GetDirectory("/srv/share/a b", &ab), 1);
        m_Setup.Report.SetExportTree(ab);
        m_Reporter.SetProgress(0);
    }

    int Walk(uint32_t rule, int subdirsFirst = 0)
    {
        // The walk is local to this call, so its counters are copied into the fixture before it
        // goes. m_Recorder is not cleared here: a test that walks twice clears it or compares the
        // joined calls.
        TRV_SizeExportWalk walk(&m_Reporter, &m_Setup.Report, &m_Recorder, rule, subdirsFirst);
        int result = walk.Run();
        m_Total = walk.GetTotalEntries();
        m_Processed = walk.GetProcessedEntries();
        return result;
    }

    SizeExportSetup m_Setup;
    TRV_SizeReporter m_Reporter{&m_Setup.Product, &m_Setup.User, &m_Setup.Params};
    Recorder m_Recorder;
    uint32_t m_Total = 0;
    uint32_t m_Processed = 0;
};

// "a b": with blank (10), quote (20), x (30: new\nline 30, empty 0);
// sorted by size, smallest first.
TEST_F(SizeExportWalkTest, EntriesThenSubdirectoriesWithProgress)
{
    ASSERT_EQ(Walk(TRV_SIZE_WALK_COUNT_EXPORTED), 1);
    EXPECT_EQ(m_Recorder.Calls,
              (std::vector<std::string>{"</srv/share/a b (root) d0", "with blank", "quote\"'s, comma", "x",
                                        "</srv/share/a b/x d1", "empty", "new\nline", ">/srv/share/a b/x",
                                        ">/srv/share/a b"}));
    // Three entries in "a b" and two in x make 5. The directory x counts once, as an entry of its
    // parent; opening it adds nothing.
    EXPECT_EQ(m_Total, 5u);
    EXPECT_EQ(m_Processed, 5u);
    EXPECT_EQ(m_Reporter.GetProgress(), 100u);
}

TEST_F(SizeExportWalkTest, SubdirectoriesFirstForNestedLayouts)
{
    // With subdirectories first, x is opened and closed before the entries of "a b" are handed
    // over, and it is still listed among them afterwards.
    ASSERT_EQ(Walk(TRV_SIZE_WALK_COUNT_FILES, 1), 1);
    EXPECT_EQ(m_Recorder.Calls,
              (std::vector<std::string>{"</srv/share/a b (root) d0", "</srv/share/a b/x d1", "empty", "new\nline",
                                        ">/srv/share/a b/x", "with blank", "quote\"'s, comma", "x",
                                        ">/srv/share/a b"}));
}

// With files per directory 2 the rules differ in what they count.
TEST_F(SizeExportWalkTest, CountRulesDecideWhereADirectoryStops)
{
    m_Reporter.SetFilesPerDir(2);
    // Filtered: only "quote..." and "new\nline" count; with blank is examined but not exported.
    tagTRV_SIZE_LIST_ITEM* item = nullptr;
    TRV_SizeTree* ab = m_Setup.Report.GetExportTree();
    TRV_SizeTree* x = nullptr;
    ASSERT_EQ(m_Setup.Report.GetDirectory("/srv/share/a b/x", &x), 1);
    // Subdirectories are marked as matches too, since x has to stay visible for the match inside
    // it; "with blank" gets 0.
    for (tagTRV_SIZE_LIST_ITEM* i = ab->GetItemList(); i; i = i->Next)
        i->Match = i->SubTree || std::string(i->Name) == "quote\"'s, comma";
    ASSERT_EQ(x->GetItem("new\nline", &item), 1);
    item->Match = 1;
    // The filtered figures are set by hand to agree with the marks: x holds one match of 30 bytes,
    // and "a b" adds the quote file of 20 bytes, which gives 2 files and 50 bytes.
    x->SetFilterFiles(1);
    x->SetFilterSpace(30);
    ab->SetFilterFiles(2);
    ab->SetFilterSpace(50);
    m_Reporter.SetFilterActive(1);
    // In the examined case "with blank" and the quote file use up the limit of 2, so x is not
    // listed. The file inside x still appears, because the descent into a subdirectory does not
    // depend on its row being written.
    struct Case {
        uint32_t Rule;
        std::vector<std::string> Entries;
    } cases[] = {
        // Exported entries: quote, x.
        {TRV_SIZE_WALK_COUNT_EXPORTED, {"quote\"'s, comma", "x", "new\nline"}},
        // Examined entries: the first two of the sorted list.
        {TRV_SIZE_WALK_COUNT_EXAMINED, {"quote\"'s, comma", "new\nline"}},
        // File lines: only quote counts, so x is reached too.
        {TRV_SIZE_WALK_COUNT_FILES, {"quote\"'s, comma", "x", "new\nline"}},
    };
    for (const Case& c : cases) {
        m_Recorder.Calls.clear();
        ASSERT_EQ(Walk(c.Rule), 1);
        std::vector<std::string> entries;
        for (const std::string& call : m_Recorder.Calls) {
            if (call[0] != '<' && call[0] != '>')
                entries.push_back(call);
        }
        EXPECT_EQ(entries, c.Entries) << c.Rule;
    }
}

TEST_F(SizeExportWalkTest, VisitorsEndOrFailTheWalk)
{
    // Ending is a success and failing is not: Run gives 1 for TRV_SIZE_WALK_END and 0 for a
    // visitor that returns 0. In both cases the entry is the last call, so the open directory gets
    // no EndDirectory.
    m_Recorder.EndAfter = 2;
    EXPECT_EQ(Walk(TRV_SIZE_WALK_COUNT_EXPORTED), 1);
    EXPECT_EQ(m_Recorder.Calls.back(), "quote\"'s, comma");
    // A new Recorder drops the recorded calls as well as the countdown.
    m_Recorder = Recorder();
    m_Recorder.FailAt = "x";
    EXPECT_EQ(Walk(TRV_SIZE_WALK_COUNT_EXPORTED), 0);
    EXPECT_EQ(m_Recorder.Calls.back(), "x");
}

// A stop request ends the walk after the directory it is in.
TEST_F(SizeExportWalkTest, AStoppedReporterEndsTheWalk)
{
    // The event is set before the walk starts, and still x is handed over and closed in full. What
    // no longer comes is the closing call for "a b".
    ASSERT_EQ(m_Reporter.GetStopEvent()->Set(), 1);
    EXPECT_EQ(Walk(TRV_SIZE_WALK_COUNT_EXPORTED), 0);
    EXPECT_EQ(m_Recorder.Calls.back(), ">/srv/share/a b/x");
    m_Reporter.GetStopEvent()->Reset();
}

TEST_F(SizeExportWalkTest, LevelsStopTheDescent)
{
    // Level 1 is the starting directory alone: x is listed as an entry but not opened. Level 0
    // makes no calls at all and still counts as success.
    m_Reporter.SetExportLevels(1);
    ASSERT_EQ(Walk(TRV_SIZE_WALK_COUNT_EXPORTED), 1);
    EXPECT_EQ(m_Recorder.Calls, (std::vector<std::string>{"</srv/share/a b (root) d0", "with blank",
                                                           "quote\"'s, comma", "x", ">/srv/share/a b"}));
    m_Recorder.Calls.clear();
    m_Reporter.SetExportLevels(0);
    ASSERT_EQ(Walk(TRV_SIZE_WALK_COUNT_EXPORTED), 1);
    EXPECT_TRUE(m_Recorder.Calls.empty());
}

}  // namespace

// A tree as deep as a path allows is walked to its bottom, in either order,
// each directory opened and closed once.
TEST_F(SizeExportWalkTest, DeepestTreeIsWalkedToTheBottom)
{
    // Each level adds the two characters "/a", so 2,046 levels take 4,092 characters and the file
    // "/f" brings the path to 4,094, just under the Linux path limit of 4,096 with its terminator.
    constexpr uint32_t kDepth = 2046;
    std::string dir;
    for (uint32_t i = 0; i < kDepth; ++i)
        dir += "/a";
    TRV_SizeReport deep(nullptr, nullptr, nullptr);
    TRV_SizeOperation operation(nullptr);
    TRV_FileTask task;
    FillFileTask(&task, dir, "f", 5);
    ASSERT_EQ(deep.AddFile(&operation, &task), 1);
    // The walk starts from the report's inputs here, as no export tree is set on this report.
    deep.GetInputs()->AddItemToTail(0u, "/");
    for (int subdirsFirst = 0; subdirsFirst <= 1; ++subdirsFirst) {
        Recorder recorder;
        TRV_SizeExportWalk walk(&m_Reporter, &deep, &recorder, TRV_SIZE_WALK_COUNT_EXAMINED, subdirsFirst);
        ASSERT_EQ(walk.Run(), 1);
        // From the input "/": "/" and 2,046 directories, opened, one entry
        // each, closed.
        ASSERT_EQ(recorder.Calls.size(), 3u * (kDepth + 1));
        EXPECT_EQ(recorder.Calls.front(), "</ (root) d0");
        EXPECT_EQ(recorder.Calls.back(), ">/");
        const std::string bottom = "<" + dir + " d" + std::to_string(kDepth);
        EXPECT_NE(std::find(recorder.Calls.begin(), recorder.Calls.end(), bottom), recorder.Calls.end());
        EXPECT_NE(std::find(recorder.Calls.begin(), recorder.Calls.end(), "f"), recorder.Calls.end());
        // One entry per directory: the next directory in 2,046 of them and the file "f" in the
        // last, 2,047 together. With an opening and a closing call around each, that makes the
        // 6,141 calls checked above.
        EXPECT_EQ(walk.GetProcessedEntries(), kDepth + 1);
    }
}
