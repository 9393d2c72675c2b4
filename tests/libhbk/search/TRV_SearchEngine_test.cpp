/*
 * Runs the search engine over small directory trees on disk and checks the results, totals, status
 * texts and stored reports that come out. A test sets rules and options on an operation, hands it
 * with the input directories to Init, then starts the engine, waits for its end and stops it; the
 * fixture's Run does these steps in that order. Results come from several threads in no fixed
 * order, so they are compared as sets or counts. The expected figures follow from the sizes in
 * kTree or from the loop that writes the larger tree, and change with them.
 */
#include "search/TRV_SearchEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "libhbk/SearchTestSupport.h"
#include "libhbkl/settings/OperationTestSupport.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The searched tree: path (relative), size; a trailing '/' makes a
// directory. Files under "old/" are dated 2020-01-01.
struct Entry {
    const char* Path;
    size_t Size;
};
// Ten files, 7444 bytes together, and the directories sub, sub/deep, old and empty. The tests rely
// on these figures: a new file changes the total of 10, and a new .txt file also the 6 matches and
// their 5037 bytes. The quotes, line break and backslash are parts of file names and have to come
// back unchanged.
const Entry kTree[] = {
    {"a.txt", 10},          {"b.log", 2000},       {"c.TXT", 0},          {"sub/d.txt", 5000},
    {"sub/deep/e.jpg", 100}, {"weird name, \"q\" <&>.txt", 3}, {"new\nline.txt", 4},
    {"old/f.png", 300},     {"old/g.txt", 20},     {"empty/", 0},         {"back\\slash.log", 7},
};

// Gives the report's results as paths relative to the root, directories with a trailing slash as
// in kTree. With root /t/x, the result /t/x/sub/deep becomes sub/deep/. An entry that cannot be
// read or built is left out and so turns up as missing in the comparison. A set hides duplicates,
// so the callers that care compare a count too.
std::set<std::string> Results(TRV_SearchReport* report, const std::string& root)
{
    std::set<std::string> out;
    for (uint32_t i = 0; i < report->GetResultCount(); ++i) {
        tagTRV_FILE_FIND_RESULT* r = nullptr;
        if (!report->GetResult(i, &r))
            continue;
        char full[TRV_MAX_PATH * 2];
        if (!report->GetPathHash()->BuildFullName(r->DirId, r->Name, full, sizeof(full)))
            continue;
        std::string path = full;
        // Skips the root and the slash after it. The root itself has no such rest and is kept as
        // its full path, since substr past the end would throw.
        out.insert(path.size() > root.size() ? path.substr(root.size() + 1) + (r->ResultType ? "/" : "") : path);
    }
    return out;
}

class SearchEngineTest : public ::testing::Test {
protected:
    SearchEngineTest() : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params) {}

    void SetUp() override
    {
        for (const Entry& e : kTree) {
            fs::path full = fs::path(m_Dir.Path()) / e.Path;
            std::string text = e.Path;
            // The path is tested as text, because the trailing slash is what marks a directory;
            // without the continue a file would be opened under the directory's name.
            if (text.back() == '/') {
                fs::create_directories(full);
                continue;
            }
            fs::create_directories(full.parent_path());
            // The temporary stream is closed at the end of this statement, before the date is set
            // below; a later write would move the date to the present again. Binary mode keeps the
            // size exact.
            std::ofstream(full, std::ios::binary) << std::string(e.Size, 'x');
            if (text.rfind("old/", 0) == 0) {
                // 2020-01-01 00:00:00 UTC
                const auto stamp = std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(1577836800)));
                // A year before the 2021-01-01 limit of the date rule, so no time zone can carry
                // these files across it, while the other files keep the date of the test run.
                fs::last_write_time(full, stamp);
            }
        }
    }

    // Runs the operation over the tree (or another directory); the final
    // status.
    uint32_t Run(TRV_SearchEngine* engine, const TRV_SearchOperation& operation, const std::string& dir = "")
    {
        // A test may call this several times, and a directory left from the last run would be
        // searched again.
        m_Dirs.Clear();
        m_Dirs.AddItemToTail(0u, dir.empty() ? m_Dir.Path().c_str() : dir.c_str());
        // EXPECT and not ASSERT here and below, since ASSERT returns without a value and does not
        // compile in a function that returns one.
        EXPECT_EQ(engine->Init(&operation, &m_Dirs, nullptr, 0, nullptr), 1);
        EXPECT_EQ(engine->StartProcess(), 1);
        EXPECT_EQ(engine->Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
        EXPECT_EQ(engine->GetProcessStatus(), TRV_STATUS_COMPLETED);
        // Stops with 0 after the end was reached. The status read afterwards shows that this
        // leaves a completed run completed, unlike the 1 that cancels a run.
        EXPECT_EQ(engine->StopProcess(0), 1);
        return engine->GetProcessStatus();
    }

    // Members are built in this order, and m_User takes pointers to the two above it.
    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
    TempDir m_Dir;
    TRV_List<uint32_t> m_Dirs;
};

}  // namespace

TEST_F(SearchEngineTest, SearchesFindExactlyTheMatchingItems)
{
    struct Case {
        const char* Rules;
        uint32_t Mode;
        std::set<std::string> Expected;
    };
    // In the NOT case the six .txt files have 10, 0, 5000, 3, 4 and 20 bytes; those not above 5
    // are the ones with 0, 3 and 4. The last case asks for a directory's name among files only and
    // covers the empty result.
    const Case cases[] = {
        {"<rules><extension>txt</extension></rules>", TRV_SEARCH_MODE_ALL,
         {"a.txt", "c.TXT", "sub/d.txt", "weird name, \"q\" <&>.txt", "new\nline.txt", "old/g.txt"}},
        {"<rules><extension>log jpg</extension></rules>", TRV_SEARCH_MODE_FILES,
         {"b.log", "sub/deep/e.jpg", "back\\slash.log"}},
        {"<rules><name op='BW'>b</name></rules>", TRV_SEARCH_MODE_FILES, {"b.log", "back\\slash.log"}},
        {"<rules><size op='GT'>Bytes(1000)</size></rules>", TRV_SEARCH_MODE_FILES, {"b.log", "sub/d.txt"}},
        {"<rules><mdate op='LT'>2021-01-01</mdate></rules>", TRV_SEARCH_MODE_FILES, {"old/f.png", "old/g.txt"}},
        {"<rules logic='AND'><extension>txt</extension><rules logic='NOT'><size op='GT'>Bytes(5)</size></rules>"
         "</rules>",
         TRV_SEARCH_MODE_FILES, {"c.TXT", "new\nline.txt", "weird name, \"q\" <&>.txt"}},
        {"<rules logic='OR'><name op='EQ'>deep</name><name op='EQ'>empty</name></rules>", TRV_SEARCH_MODE_DIRS,
         {"sub/deep/", "empty/"}},
        {"<rules><name op='EQ'>deep</name></rules>", TRV_SEARCH_MODE_FILES, {}},
    };
    for (const Case& c : cases) {
        TRV_SearchOperation operation(&m_User);
        operation_test::SetRules(operation.GetSearchRules(), c.Rules);
        operation.SetSearchMode(c.Mode);
        operation.GetProcessOptions()->SetStreamCount(4);
        TRV_SearchEngine engine(&m_Product, &m_User, &m_Params);
        EXPECT_EQ(Run(&engine, operation), TRV_STATUS_COMPLETED) << c.Rules;
        EXPECT_EQ(Results(engine.GetSearchReport(), m_Dir.Path()), c.Expected) << c.Rules;
        // The engine's own count would show a result reported twice, which the set above merges
        // into one.
        EXPECT_EQ(engine.GetResultCount(), c.Expected.size());
        // Counts the files searched and not the matches, so it is 10 even where only directories
        // are wanted.
        EXPECT_EQ(engine.GetTotalFiles(), 10u) << c.Rules;
        const uint32_t results = static_cast<uint32_t>(c.Expected.size());
        const std::string status =
            "Search Completed: 10 Total Files, " + std::to_string(results) + " Result" + (results == 1 ? "" : "s");
        EXPECT_EQ(engine.GetStatusString(), status);
        // A server task lets the report's data go to its store: the status
        // still counts the results.
        engine.ClearState();
        // Built anew after the data is gone, so the number of results cannot come from the
        // report's list.
        engine.UpdateStatusString();
        EXPECT_EQ(engine.GetStatusString(), status) << c.Rules;
        EXPECT_EQ(engine.GetSubmittedTasks(), engine.GetCompletedTasks());
        EXPECT_GE(engine.GetProcessTime(), 1u);
    }
}

// More files than the engine's pool of tasks: rules of names only are
// evaluated by the scan threads where they list the files (no search worker
// starts), and so are rules that read the files in a parallel scan (each
// directory's files shared among the threads); a sequential scan hands the
// files that are read to the workers in batches (each worker a share).
// Every file is counted once.
TEST_F(SearchEngineTest, ManyFilesGoThroughTheWorkersInBatches)
{
    TempDir tree;
    uint64_t space = 0;
    uint32_t sevens = 0;
    uint64_t sevenSpace = 0;
    // Each of the three directories gets 200 files, and each size from 0 to 4 occurs 120 times,
    // which makes 1200 bytes. A 7 occurs in 114 of the names, with 228 bytes together; the digit
    // can come only from the number, as the rest of the name has none.
    for (int i = 0; i < 600; ++i) {
        const fs::path dir = fs::path(tree.Path()) / ("d" + std::to_string(i % 3));
        fs::create_directories(dir);
        const std::string name = "f" + std::to_string(i) + ".dat";
        const size_t size = static_cast<size_t>(i % 5);
        std::ofstream(dir / name, std::ios::binary) << std::string(size, 'x');
        space += size;
        if (name.find('7') != std::string::npos) {
            ++sevens;
            sevenSpace += size;
        }
    }
    struct Case {
        const char* Rules;
        uint32_t Results;
        uint64_t ResultSpace;
        bool Workers;
    };
    // The text needs four bytes, so it is found in the 120 files of size 4, 480 bytes together.
    // The flag tells whether the rule has to read the files, which decides below if workers are
    // expected.
    const Case cases[] = {
        {"<rules><name op='WILDCARD'>*7*</name></rules>", sevens, sevenSpace, false},
        {"<rules><text>xxxx</text></rules>", 120, 480, true},
    };
    for (const Case& c : cases) {
        for (const uint32_t mode : {TRV_SCAN_MODE_TOLERANT, TRV_SCAN_MODE_PERFORMANCE}) {
            SCOPED_TRACE(std::string(c.Rules) + " mode " + std::to_string(mode));
            TRV_SearchOperation operation(&m_User);
            operation_test::SetRules(operation.GetSearchRules(), c.Rules);
            operation.SetSearchMode(TRV_SEARCH_MODE_FILES);
            operation.GetProcessOptions()->SetStreamCount(8);
            operation.GetProcessOptions()->SetDirScanMode(mode);
            operation.GetProcessOptions()->SetDirScanThreads(3);
            TRV_SearchEngine engine(&m_Product, &m_User, &m_Params);
            EXPECT_EQ(Run(&engine, operation, tree.Path()), TRV_STATUS_COMPLETED);
            EXPECT_EQ(engine.GetTotalFiles(), 600u);
            EXPECT_EQ(engine.GetTotalSpace(), space);
            EXPECT_EQ(engine.GetResultCount(), c.Results);
            EXPECT_EQ(engine.GetSearchReport()->GetResultCount(), c.Results);
            EXPECT_EQ(engine.GetResultSpace(), c.ResultSpace);
            // Files evaluated by the scan threads count as tasks too, so both figures are 600 even
            // in the runs that start no worker.
            EXPECT_EQ(engine.GetSubmittedTasks(), 600u);
            EXPECT_EQ(engine.GetCompletedTasks(), 600u);
            // Of the four runs, just the text rule in tolerant mode starts workers: there the scan
            // is sequential and hands the reading over.
            EXPECT_EQ(engine.GetStartedWorkers() > 0, c.Workers && mode == TRV_SCAN_MODE_TOLERANT);
        }
    }
}

TEST_F(SearchEngineTest, TheReportHeaderDescribesTheRun)
{
    TRV_SearchOperation operation(&m_User);
    operation_test::SetRules(operation.GetSearchRules(), "<rules><extension>txt</extension></rules>");
    operation.SetReportTitle("Text files");
    operation.SetReportLabel("Label one");
    // The four bits add up to 0x4D, which the report has to give back below.
    operation.SetSearchFlags(0x01 | 0x04 | 0x08 | 0x40);
    TRV_SearchEngine engine(&m_Product, &m_User, &m_Params);
    ASSERT_EQ(Run(&engine, operation), TRV_STATUS_COMPLETED);
    TRV_SearchReport* report = engine.GetSearchReport();
    EXPECT_STREQ(report->GetReportTitle(), "Text files");
    EXPECT_STREQ(report->GetLabel(), "Label one");
    EXPECT_EQ(report->GetResultFiles(), 6u);
    EXPECT_EQ(report->GetTotalFiles(), 10u);
    EXPECT_EQ(report->GetShowUsers(), 1);
    EXPECT_EQ(report->GetSearchFlags(), 0x4Du);
    EXPECT_EQ(strlen(report->GetResultsSignature()), 40u);
    EXPECT_STREQ(report->GetResultsSignature(), engine.GetResultsSignature());
    // The six .txt files have 10 + 0 + 5000 + 3 + 4 + 20 = 5037 bytes, and 5037 / 1024 is 4.92.
    EXPECT_STREQ(report->GetDataString(), "Results: 6 Files, 4.92 KB");
    // Owners are recorded; the matching rule is kept.
    tagTRV_FILE_FIND_RESULT* r = nullptr;
    // Has to stop the test on failure, because r is still null then and is read in the next lines.
    ASSERT_EQ(report->GetResult(0, &r), 1);
    EXPECT_NE(r->UserId, 0u);
    EXPECT_NE(r->RuleName, nullptr);

    // The same results give the same signature whatever the order.
    TRV_SearchOperation single(operation);
    // One stream instead of the first run's count may deliver the results in another order; the
    // files and their dates are the same, as the tree is written once for each test.
    single.GetProcessOptions()->SetStreamCount(1);
    TRV_SearchEngine again(&m_Product, &m_User, &m_Params);
    ASSERT_EQ(Run(&again, single), TRV_STATUS_COMPLETED);
    EXPECT_STREQ(again.GetResultsSignature(), engine.GetResultsSignature());
}

// The limit of search results cuts what the report keeps, not the search:
// every item is still searched and every match counted; the report's
// summary says how many it shows of how many, in every stored form.
TEST_F(SearchEngineTest, TheResultLimitKeepsResultsButTheSearchGoesOn)
{
    // Without rules each item searched is a match, which gives the later runs more results than
    // their limit.
    TRV_SearchOperation all(&m_User);
    all.GetProcessOptions()->SetStreamCount(4);
    TRV_SearchEngine unlimited(&m_Product, &m_User, &m_Params);
    ASSERT_EQ(Run(&unlimited, all), TRV_STATUS_COMPLETED);
    const uint32_t matches = unlimited.GetResultCount();
    // With three matches or fewer the limit of 3 would cut nothing, and the checks below would not
    // test it.
    ASSERT_GT(matches, 3u);
    EXPECT_EQ(unlimited.IsResultLimitReached(), 0);
    // Zero marks a report that was not cut; a count is stored here only once the limit took
    // effect.
    EXPECT_EQ(unlimited.GetSearchReport()->GetFoundResults(), 0u);

    TempDir saved;
    // A limit of 0 keeps no result at all and does not mean unlimited: the report is empty, yet
    // the matches are still counted.
    for (const uint32_t limit : {3u, 0u}) {
        SCOPED_TRACE(limit);
        TRV_SearchOperation operation(all);
        operation.SetMaxSearchResult(limit);
        TRV_SearchEngine engine(&m_Product, &m_User, &m_Params);
        EXPECT_EQ(Run(&engine, operation), TRV_STATUS_COMPLETED);
        TRV_SearchReport* report = engine.GetSearchReport();
        EXPECT_EQ(report->GetResultCount(), limit);
        EXPECT_EQ(engine.GetResultCount(), matches);
        EXPECT_EQ(engine.GetResultSpace(), unlimited.GetResultSpace());
        EXPECT_EQ(engine.GetTotalFiles(), 10u);
        EXPECT_EQ(engine.IsResultLimitReached(), 1);
        EXPECT_EQ(engine.GetStatusString(),
                  "Search Completed: 10 Total Files, " + std::to_string(matches) + " Results");
        const std::string shown = std::to_string(limit) + " of " + std::to_string(matches) +
                                  ", the limit of search results";
        EXPECT_STREQ(report->GetResults()->GetField("Results"), std::to_string(matches).c_str());
        EXPECT_STREQ(report->GetResults()->GetField("Results Shown"), shown.c_str());

        // The native file and the configuration-object form keep the count.
        const std::string file = saved / ("limited" + std::to_string(limit) + ".qrp");
        uint32_t error = 0;
        ASSERT_EQ(report->Save(file.c_str(), nullptr, nullptr, &error), 1);
        // A separate report, so the counts checked on it can come only from the saved file.
        TRV_SearchReport loaded(&m_Product, &m_User, &m_Params);
        ASSERT_EQ(loaded.Load(file.c_str(), 1, nullptr, &error), 1);
        EXPECT_EQ(loaded.GetFoundResults(), matches);
        EXPECT_EQ(loaded.GetFoundSpace(), engine.GetResultSpace());
        EXPECT_STREQ(loaded.GetResults()->GetField("Disk Space"), report->GetResults()->GetField("Disk Space"));
        EXPECT_STREQ(loaded.GetResults()->GetField("Results Shown"), shown.c_str());
        // The copy belongs to the caller and is given back with Destroy.
        TRV_SearchReport* copy = report->Clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetFoundResults(), matches);
        copy->Destroy();
    }
}

TEST_F(SearchEngineTest, ExcludedDirectoriesAndMissingInputs)
{
    TRV_SearchOperation operation(&m_User);
    operation.SetSearchMode(TRV_SEARCH_MODE_FILES);
    // Set before the engine is initialised, as an absolute path. The later check for a.txt shows
    // that just this directory is left out and not the whole input.
    m_Params.AddField("exclude_dir", (m_Dir / "old").c_str(), 0);
    TRV_SearchEngine engine(&m_Product, &m_User, &m_Params);
    EXPECT_EQ(Run(&engine, operation), TRV_STATUS_COMPLETED);
    const std::set<std::string> found = Results(engine.GetSearchReport(), m_Dir.Path());
    EXPECT_EQ(found.count("old/f.png"), 0u);
    EXPECT_EQ(found.count("a.txt"), 1u);

    ReportCapture capture;
    // Removes the valid directory first, so the missing one is the only exclusion left.
    m_Params.DeleteField("exclude_dir");
    m_Params.AddField("exclude_dir", (m_Dir / "nowhere").c_str(), 0);
    TRV_SearchEngine bad(&m_Product, &m_User, &m_Params);
    // Fills the inputs by hand, because Run expects Init to succeed and here it has to fail.
    m_Dirs.Clear();
    m_Dirs.AddItemToTail(0u, m_Dir.Path().c_str());
    EXPECT_EQ(bad.Init(&operation, &m_Dirs, nullptr, 0, nullptr), 0);
    EXPECT_TRUE(capture.Contains("The specified exclude directory (" + (m_Dir / "nowhere") + ") does not exist"));

    TRV_SearchEngine empty(&m_Product, &m_User, &m_Params);
    TRV_List<uint32_t> noInputs;
    // The missing exclusion is still set in the parameters, but the lack of inputs is reported all
    // the same.
    EXPECT_EQ(empty.Init(&operation, &noInputs, nullptr, 0, nullptr), 0);
    EXPECT_TRUE(capture.Contains("No input directories to search."));
}

TEST_F(SearchEngineTest, TextRulesSearchTheRawContentWithoutExtraction)
{
    struct Case {
        const char* Rules;
        // Nine files have at least the three bytes of xxx, the smallest exactly 3; the empty one
        // does not match. No file holds a y, so the NC rule, which wants the text absent, matches
        // the ten files with the empty one among them.
        uint32_t Results;
    };
    // Every file holds 'x' only; the empty one holds nothing.
    for (const Case& c : {Case{"<rules><text>xxx</text></rules>", 9}, Case{"<rules><text>xxy</text></rules>", 0},
                          Case{"<rules><text op='NC'>xxy</text></rules>", 10}}) {
        TRV_SearchOperation operation(&m_User);
        operation_test::SetRules(operation.GetSearchRules(), c.Rules);
        operation.SetSearchMode(TRV_SEARCH_MODE_FILES);
        TRV_SearchEngine engine(&m_Product, &m_User, &m_Params);
        EXPECT_EQ(Run(&engine, operation), TRV_STATUS_COMPLETED) << c.Rules;
        EXPECT_EQ(engine.GetSearchReport()->GetResultCount(), c.Results) << c.Rules;
    }
}

TEST_F(SearchEngineTest, CancelKeepsTheResultsFoundSoFar)
{
    TRV_SearchOperation operation(&m_User);
    TRV_SearchEngine engine(&m_Product, &m_User, &m_Params);
    m_Dirs.Clear();
    m_Dirs.AddItemToTail(0u, m_Dir.Path().c_str());
    ASSERT_EQ(engine.Init(&operation, &m_Dirs, nullptr, 0, nullptr), 1);
    // Paused before the start, so that this small search cannot complete before the cancel below;
    // without it the status would depend on timing. Stopping also has to work on a paused engine.
    ASSERT_EQ(engine.Pause(), 1);
    ASSERT_EQ(engine.StartProcess(), 1);
    ASSERT_EQ(engine.StopProcess(1), 1);
    EXPECT_EQ(engine.GetProcessStatus(), TRV_STATUS_CANCELED);
    EXPECT_NE(engine.GetSearchReport()->GetDate()[0], '\0');
    // Compares the beginning only, as the counts after it depend on how far the search came.
    EXPECT_EQ(engine.GetStatusString().rfind("Search Canceled: ", 0), 0u);
}

TEST_F(SearchEngineTest, StateFilesAndStatusRows)
{
    TRV_SearchOperation operation(&m_User);
    operation.SetSearchMode(TRV_SEARCH_MODE_FILES);
    TRV_SearchEngine engine(&m_Product, &m_User, &m_Params);
    ASSERT_EQ(Run(&engine, operation), TRV_STATUS_COMPLETED);
    // Taken before the save, since SaveState empties the report in memory; after LoadState the
    // same set has to come back from the file.
    const std::set<std::string> before = Results(engine.GetSearchReport(), m_Dir.Path());
    TempDir state;
    ASSERT_EQ(engine.SaveState((state / "state.qrp").c_str()), 1);
    EXPECT_EQ(engine.GetSearchReport()->GetResultCount(), 0u);
    ASSERT_EQ(engine.LoadState((state / "state.qrp").c_str()), 1);
    EXPECT_EQ(Results(engine.GetSearchReport(), m_Dir.Path()), before);

    // Nine rows, numbered 0 to 8. For row 9 the icon falls back to a general one, while
    // GetStatusInfo refuses with 0.
    EXPECT_EQ(engine.GetStatusCount(), 9u);
    char name[TRV_MAX_NAME];
    char value[TRV_MAX_NAME];
    ASSERT_EQ(engine.GetStatusInfo(0, name, value), 1);
    EXPECT_STREQ(name, "Results");
    ASSERT_EQ(engine.GetStatusValue(3, value, sizeof(value)), 1);
    EXPECT_STREQ(value, "10");
    EXPECT_STREQ(engine.GetStatusIcon(8), "file_action_16px.png");
    EXPECT_STREQ(engine.GetStatusIcon(9), "ask_16px.png");
    EXPECT_EQ(engine.GetStatusInfo(9, name, value), 0);
    char progress[TRV_MAX_NAME];
    ASSERT_EQ(engine.BuildProgressString(progress, sizeof(progress)), 1);
    // A search of files without rules matches all ten; the text after the prefix is left
    // unchecked.
    EXPECT_EQ(std::string(progress).rfind("Results: 10 Files, ", 0), 0u);

    ReportCapture capture;
    EXPECT_EQ(engine.SetPerformanceMode(3), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchEngine::SetPerformanceMode: invalid performance mode - 3"));
    // A valid mode takes effect on the engine's operation: mode 2 sets a file delay of 10, read
    // back on the next line.
    EXPECT_EQ(engine.SetPerformanceMode(2), 1);
    EXPECT_EQ(engine.GetSearchOperation()->GetProcessOptions()->GetFileDelay(), 10u);
}
