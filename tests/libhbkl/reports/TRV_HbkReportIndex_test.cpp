/*
 * Runs the report index against a real directory: headers go in through AddReport, Save writes
 * them to one index file, and a second index object on the same directory loads them back. Most
 * tests fill the fixture's index with Add and query it. Ids start at 0 in an empty index and rise
 * by one, so the expected id lists can be read as positions in the Add call. The failure tests
 * check both the return value 0 and the text that a ReportCapture picked up.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Types.h"
#include "libhbkl/ReportTestSupport.h"
#include "reports/TRV_HbkReportIndex.h"
#include "reports/TRV_ReportKinds.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

// One header to add, in the order that the brace lists in the tests use. Label is a bare pointer,
// so it has to outlive the Add call; the tests pass string literals.
struct Entry {
    uint32_t Type;
    uint32_t CommandId;
    uint64_t Space;
    const char* Label;
};

// Gives each test its own directory and an index bound to it, so ids and files of one test do not
// reach another.
class ReportIndexTest : public ::testing::Test {
protected:
    ReportIndexTest() : m_Index(nullptr, nullptr, m_Dir.Path().c_str()) {}

    // Adds headers oldest first; each gets AbsTime = its position.
    void Add(const std::vector<Entry>& entries)
    {
        for (const Entry& e : entries) {
            TRV_HbkReportInfo info;
            info.SetReportType(e.Type);
            info.SetCommandId(e.CommandId);
            info.SetTotalSpace(e.Space);
            info.SetLabel(e.Label);
            // Count() is read before the header goes in, so the first header gets 100, the second
            // 101, and a higher id also means a newer report.
            info.SetAbsTime(100 + m_Index.Count());
            info.SetHostName("host");
            info.SetInputSignature("sig");
            uint32_t id = 0;
            // ASSERT_EQ needs a function returning void, and on failure it leaves Add only; the
            // calling test carries on.
            ASSERT_EQ(m_Index.AddReport(&info, &id), 1);
        }
    }

    static std::vector<uint32_t> Ids(const TRV_List<TRV_HbkReportInfo*>& list)
    {
        std::vector<uint32_t> ids;
        for (const auto* node = list.GetHead(); node; node = node->m_Next) {
            // EXPECT is used because ASSERT cannot stand in a function that returns a value. The
            // node id and the id inside the header must agree, and the header is dereferenced, so
            // this helper is not for lists with null items.
            EXPECT_EQ(node->m_Id, node->m_Item->GetReportId());
            ids.push_back(node->m_Id);
        }
        return ids;
    }

    std::string IndexFile() const { return m_Dir / "report_index.qly"; }

    // Must stay declared before m_Index: members are built in declaration order, and the index
    // constructor takes its path from m_Dir. The directory is also destroyed last.
    TempDir m_Dir;
    TRV_HbkReportIndex m_Index;
};

}  // namespace

TEST_F(ReportIndexTest, AMissingFileIsAnEmptyIndex)
{
    ASSERT_EQ(m_Index.Load(), 1);
    EXPECT_EQ(m_Index.Count(), 0u);
    EXPECT_EQ(m_Index.GetNextReportId(), 0u);
    char path[TRV_MAX_PATH];
    ASSERT_EQ(m_Index.BuildFileName(path, sizeof(path)), 1);
    EXPECT_EQ(std::string(path), IndexFile());
}

TEST_F(ReportIndexTest, TheIndexFileRoundTripsEveryHeader)
{
    TRV_HbkReportInfo info;
    FillReportInfo(&info);
    // Starts at 99 so that the 0 expected below must have been written by AddReport.
    uint32_t id = 99;
    ASSERT_EQ(m_Index.AddReport(&info, &id), 1);
    EXPECT_EQ(id, 0u);
    // The same object is added twice with a different label. Each add takes its own copy and the
    // next id, so the two entries do not share state.
    info.SetLabel("second");
    ASSERT_EQ(m_Index.AddReport(&info, &id), 1);
    EXPECT_EQ(id, 1u);
    ASSERT_EQ(m_Index.Save(), 1);

    // Reads the file as a plain config object to pin its layout: one child object for each header,
    // named by its report id in decimal.
    TRV_ConfigObj raw("HbkReportIndex", nullptr);
    uint32_t error = 0;
    ASSERT_EQ(raw.Load(IndexFile().c_str(), nullptr, &error), 1);
    EXPECT_TRUE(raw.GetConfigObj("0"));
    EXPECT_TRUE(raw.GetConfigObj("1"));

    // A separate index object, so the values checked below can come only from the file and not
    // from memory.
    TRV_HbkReportIndex loaded(nullptr, nullptr, m_Dir.Path().c_str());
    ASSERT_EQ(loaded.Load(), 1);
    ASSERT_EQ(loaded.Count(), 2u);
    TRV_HbkReportInfo* back = nullptr;
    ASSERT_EQ(loaded.GetReportInfo(1, &back), 1);
    EXPECT_STREQ(back->GetLabel(), "second");
    EXPECT_STREQ(back->GetCommandName(), "Nightly 'scan'");
    // The value is above 4294967295, so a path through 32 bits would lose part of it.
    EXPECT_EQ(back->GetTotalSpace(), 6789012345ull);
    EXPECT_EQ(back->GetReportId(), 1u);
    EXPECT_EQ(loaded.GetNextReportId(), 2u);
}

TEST_F(ReportIndexTest, NextIdFollowsTheHighestStoredIdAndSurvivesDeletes)
{
    // Stored ids 3, 9 and 5.
    TRV_ConfigObj object("HbkReportIndex", nullptr);
    // The ids are out of order on purpose. Deserialize keeps the stored order, while the next id
    // comes from the highest one: 9 + 1 = 10, not 5 + 1.
    for (uint32_t id : {3u, 9u, 5u}) {
        TRV_HbkReportInfo info;
        info.SetReportId(id);
        ASSERT_EQ(info.Serialize(object.AddConfigObj(std::to_string(id).c_str())), 1);
    }
    ASSERT_EQ(m_Index.Deserialize(&object), 1);
    EXPECT_EQ(Ids(m_Index), (std::vector<uint32_t>{3, 9, 5}));
    TRV_HbkReportInfo info;
    uint32_t id = 0;
    ASSERT_EQ(m_Index.AddReport(&info, &id), 1);
    EXPECT_EQ(id, 10u);

    // Deleting the newest report does not hand its id out again after a
    // reload.
    ASSERT_EQ(m_Index.DeleteReport(10), 1);
    // A second delete of the same id finds nothing and returns 0.
    EXPECT_EQ(m_Index.DeleteReport(10), 0);
    ASSERT_EQ(m_Index.Save(), 1);
    TRV_HbkReportIndex loaded(nullptr, nullptr, m_Dir.Path().c_str());
    ASSERT_EQ(loaded.Load(), 1);
    ASSERT_EQ(loaded.AddReport(&info, &id), 1);
    // The highest id left in the file is 9, which alone would give 10 again. Getting 11 shows that
    // the next id is saved along with the headers.
    EXPECT_EQ(id, 11u);

    ASSERT_EQ(loaded.ClearAll(), 1);
    EXPECT_EQ(loaded.Count(), 0u);
    // ClearAll also resets the counter, so ids start again from 0, unlike after single deletes.
    EXPECT_EQ(loaded.GetNextReportId(), 0u);
}

TEST_F(ReportIndexTest, ADamagedFileIsRefusedAndReported)
{
    Add({{TRV_REPORT_TYPE_DISK_SPACE, 1, 10, "a"}, {TRV_REPORT_TYPE_DISK_SPACE, 1, 20, "b"}});
    ASSERT_EQ(m_Index.Save(), 1);
    std::string good = ReadWholeFile(IndexFile());
    // Each case replaces the index file with content that Load must refuse, leaving the index
    // empty.
    struct Case {
        const char* Name;
        std::string Content;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"flipped byte", [&] {
             std::string s = good;
             // Flips one bit a third of the way in. The length stays the same, so a length check
             // alone would not notice this damage.
             s[s.size() / 3] ^= 0x20;
             return s;
         }()},
        {"foreign text", "not an index\n"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        m_Dir.WriteFile("report_index.qly", c.Content);
        TRV_HbkReportIndex loaded(nullptr, nullptr, m_Dir.Path().c_str());
        ReportCapture capture;
        // An existing file with no content is a failure here, whereas a file that does not exist
        // loads as an empty index and returns 1.
        EXPECT_EQ(loaded.Load(), 0);
        EXPECT_EQ(loaded.Count(), 0u);
        EXPECT_TRUE(capture.Contains("TRV_HbkReportIndex::Load: Cannot load report index - " + IndexFile()));
    }
}

TEST_F(ReportIndexTest, AReportsDirectoryThatCannotBeMadeIsReported)
{
    // A regular file stands where the parent directory should be, so creating "reports" below it
    // fails whatever the user's permissions are.
    std::string blocker = m_Dir.WriteFile("file", "x");
    TRV_HbkReportIndex index(nullptr, nullptr, (blocker + "/reports").c_str());
    ReportCapture capture;
    // Load does not treat this as a missing file: without a directory there is no usable file
    // name, and both Load and Save return 0.
    EXPECT_EQ(index.Load(), 0);
    EXPECT_EQ(index.Save(), 0);
    EXPECT_TRUE(capture.Contains("TRV_HbkReportIndex::BuildFileName: cannot create reports directory - " + blocker +
                                 "/reports"));
}

TEST_F(ReportIndexTest, AFailedSaveIsReportedAndLeavesNoTemporaryFile)
{
    Add({{TRV_REPORT_TYPE_DISK_SPACE, 1, 10, "a"}});
    ASSERT_EQ(m_Index.Save(), 1);
    // A non-empty directory in the index file's place: the new file cannot
    // be renamed over it.
    std::filesystem::remove(IndexFile());
    std::filesystem::create_directory(IndexFile());
    std::filesystem::create_directory(IndexFile() + "/keep");
    Add({{TRV_REPORT_TYPE_DISK_SPACE, 1, 20, "b"}});
    ReportCapture capture;
    EXPECT_EQ(m_Index.Save(), 0);
    EXPECT_TRUE(capture.Contains("TRV_HbkReportIndex::Save: Cannot save report index - " + IndexFile()));
    // The failed save must not have emptied or replaced what stood in the way.
    EXPECT_TRUE(std::filesystem::is_directory(IndexFile() + "/keep"));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_Dir.Path()))
        names.push_back(entry.path().filename().string());
    // Exactly one name may remain, so a leftover temporary file under another name would make the
    // comparison fail. With a single entry, the unspecified order of directory_iterator does not
    // matter.
    EXPECT_EQ(names, std::vector<std::string>{"report_index.qly"});
}

TEST_F(ReportIndexTest, AddReportKeepsACopyOfTheStoredKeys)
{
    TRV_HbkReportInfo info;
    FillReportInfo(&info);
    info.SetVersion("3.0");
    info.GetResults()->AddField("x", "y", 0);
    uint32_t id = 0;
    ASSERT_EQ(m_Index.AddReport(&info, &id), 1);
    TRV_HbkReportInfo* stored = nullptr;
    ASSERT_EQ(m_Index.GetReportInfo(id, &stored), 1);
    EXPECT_NE(stored, &info);
    EXPECT_EQ(stored->GetReportId(), 0u);
    // Version and Results are set on the source but are not among the keys that the index copies,
    // so the stored header has them empty.
    EXPECT_STREQ(stored->GetVersion(), "");
    EXPECT_EQ(stored->GetResults()->GetFieldCount(), 0u);
    // An id that was never given out makes GetReportInfo return 0.
    EXPECT_EQ(m_Index.GetReportInfo(5, &stored), 0);
    ReportCapture capture;
    EXPECT_EQ(m_Index.AddReport(nullptr, &id), 0);
    EXPECT_TRUE(capture.Contains("TRV_HbkReportIndex::AddReport: Cannot update report info"));
}

TEST_F(ReportIndexTest, SupportedTypes)
{
    // Every row the index lists, and no number around or between them.
    std::set<uint32_t> listed;
    for (const TRV_ReportKind& kind : TRV_ReportKinds()) {
        if (kind.Flags & TRV_RK_LISTED)
            listed.insert(kind.Type);
    }
    // With an empty set the loop below would merely check that each type is refused, and would
    // pass without testing a listed one.
    ASSERT_FALSE(listed.empty());
    // The range runs 15 numbers past the type in the table's last row, so unlisted numbers beyond
    // that row are tried too.
    for (uint32_t type = 0; type < TRV_ReportKinds().back().Type + 16; ++type) {
        EXPECT_EQ(TRV_HbkReportIndex::IsReportTypeSupported(type), listed.count(type) ? 1 : 0) << type;
    }
    EXPECT_EQ(TRV_HbkReportIndex::IsReportTypeSupported(0), 0);
    EXPECT_EQ(TRV_HbkReportIndex::IsReportTypeSupported(TRV_NO_ID), 0);
}

TEST_F(ReportIndexTest, ExistenceChecksCompareTextsExactly)
{
    TRV_HbkReportInfo info;
    FillReportInfo(&info);
    uint32_t id = 0;
    ASSERT_EQ(m_Index.AddReport(&info, &id), 1);
    uint32_t found = 99;
    EXPECT_EQ(m_Index.IsReportExists(&info, &found), 1);
    EXPECT_EQ(found, id);
    // Differs from the stored header in the case of the host name alone, which is enough for no
    // match.
    EXPECT_EQ(m_Index.IsReportExists(TRV_REPORT_TYPE_DISK_SPACE, "2024/03/05", "12:34:56", "server-one", info.GetLabel(), "5f1e8a", &found),
              0);
    // Here the texts are those of the stored header and the report type differs.
    EXPECT_EQ(m_Index.IsReportExists(TRV_REPORT_TYPE_DUPLICATES, "2024/03/05", "12:34:56", "Server-One", info.GetLabel(), "5f1e8a", &found),
              0);

    TRV_HbkReportInfo older = info;
    // The probe lies 10 before the stored header in time, so the stored one counts as newer.
    older.SetAbsTime(info.GetAbsTime() - 10);
    older.SetReportId(77);
    EXPECT_EQ(m_Index.IsNewerReportExists(&older), 1);
    // Looked up by id, the single stored report has nothing newer than itself; an unknown id such
    // as 555 gives 0 too, not an error.
    EXPECT_EQ(m_Index.IsNewerReportExists(id), 0);
    EXPECT_EQ(m_Index.IsNewerReportExists(555u), 0);
    // A newer report counts only within the same command: with another command id the stored
    // header no longer qualifies.
    older.SetCommandId(12345);
    EXPECT_EQ(m_Index.IsNewerReportExists(&older), 0);
}

TEST_F(ReportIndexTest, FindingReportsOfACommand)
{
    // Ids 0, 2, 3 and 4 belong to command 1 and id 1 to command 2. FindReports returns them oldest
    // first and keeps those with 0 bytes.
    Add({{TRV_REPORT_TYPE_DISK_SPACE, 1, 100, ""}, {TRV_REPORT_TYPE_DISK_SPACE, 2, 5, ""}, {TRV_REPORT_TYPE_DISK_SPACE, 1, 0, ""}, {TRV_REPORT_TYPE_DISK_SPACE, 1, 300, ""}, {TRV_REPORT_TYPE_DISK_SPACE, 1, 0, ""}});
    TRV_List<TRV_HbkReportInfo*> list;
    ASSERT_EQ(m_Index.FindReports(1, &list), 1);
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{0, 2, 3, 4}));

    // FindLastReports goes newest first. A maximum of 0 still yields one report, and one above the
    // number of matches yields them all.
    struct Case {
        uint32_t Maximum;
        uint32_t HeldBefore;
        std::vector<uint32_t> Expected;
    } cases[] = {
        {2, 0, {4, 3}},
        {0, 0, {4}},
        {10, 0, {4, 3, 2, 0}},
        // The maximum counts what the list held before.
        {3, 2, {4}},
    };
    for (const Case& c : cases) {
        TRV_List<TRV_HbkReportInfo*> last;
        // The placeholders have null items and ids from 1000 up, so they can be told from real
        // reports by id. For Maximum 3 with 2 held, there is room for 3 - 2 = 1 report.
        for (uint32_t i = 0; i < c.HeldBefore; ++i)
            last.AddItemToTail(nullptr, 1000 + i);
        ASSERT_EQ(m_Index.FindLastReports(1, c.Maximum, &last), 1);
        std::vector<uint32_t> ids;
        for (const auto* node = last.GetHead(); node; node = node->m_Next) {
            if (node->m_Id < 1000)
                ids.push_back(node->m_Id);
        }
        EXPECT_EQ(ids, c.Expected) << c.Maximum;
    }
}

TEST_F(ReportIndexTest, DeltaReportsStartAtTheFirstNonEmptyReport)
{
    // Oldest to newest: 100, 0, 300, 140, 0 bytes (all command 1).
    Add({{TRV_REPORT_TYPE_DISK_SPACE, 1, 100, ""}, {TRV_REPORT_TYPE_DISK_SPACE, 1, 0, ""}, {TRV_REPORT_TYPE_DISK_SPACE, 1, 300, ""}, {TRV_REPORT_TYPE_DISK_SPACE, 1, 140, ""}, {TRV_REPORT_TYPE_DISK_SPACE, 1, 0, ""}});
    // The reference stays at 140 once set. For a delta of 150, 300 is taken (160), then 0 (140)
    // and 100 (40) are left out; had the reference moved to 300, 0 bytes would have been taken.
    // Differences count in both directions.
    struct Case {
        uint32_t Maximum;
        uint64_t Delta;
        std::vector<uint32_t> Expected;
    } cases[] = {
        // The newest has 0 bytes: taken; the next (140) is taken and becomes
        // the reference.
        {2, 50, {4, 3}},
        // Then 300 differs by 160; 0 differs by 140; 100 by 40.
        {10, 150, {4, 3, 2}},
        {10, 100, {4, 3, 2, 1}},
        {10, 0, {4, 3, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        TRV_List<TRV_HbkReportInfo*> list;
        ASSERT_EQ(m_Index.FindLastDeltaReports(1, c.Maximum, c.Delta, &list), 1);
        EXPECT_EQ(Ids(list), c.Expected) << c.Maximum << " " << c.Delta;
    }
}

TEST_F(ReportIndexTest, FilterReportsByFieldAndMatchMode)
{
    const char* labels[] = {"Gold Weekly", "weekly", "Silver", ""};
    for (const char* label : labels)
        Add({{TRV_REPORT_TYPE_DISK_SPACE, 1, 1, label}});
    // The modes are 0 for contains, 1 for starts with, 2 for ends with and 3 for equals, each
    // ignoring case. An empty text matches any label in the first three, but in mode 3 just the
    // empty label, id 3. A text longer than the label must simply not match.
    struct Case {
        uint32_t MatchMode;
        const char* Text;
        std::vector<uint32_t> Expected;
    } cases[] = {
        {0, "WEEK", {0, 1}},
        {1, "gold", {0}},
        {2, "Weekly", {0, 1}},
        {3, "SILVER", {2}},
        {0, "", {0, 1, 2, 3}},
        {1, "", {0, 1, 2, 3}},
        {2, "", {0, 1, 2, 3}},
        {3, "", {3}},
        {2, "longer than the value", {}},
    };
    for (const Case& c : cases) {
        TRV_List<TRV_HbkReportInfo*> list;
        ASSERT_EQ(m_Index.FilterReports(1, TRV_REPORT_FILTER_LABEL, c.MatchMode, c.Text, &list), 1);
        EXPECT_EQ(Ids(list), c.Expected) << c.MatchMode << " '" << c.Text << "'";
    }
    TRV_List<TRV_HbkReportInfo*> all;
    // Command id 0 with filter 99 returns the four headers although no label holds the text, so
    // the text plays no part here.
    ASSERT_EQ(m_Index.FilterReports(0, 99, 0, "ignored", &all), 1);
    EXPECT_EQ(all.Count(), 4u);

    ReportCapture capture;
    TRV_List<TRV_HbkReportInfo*> none;
    EXPECT_EQ(m_Index.FilterReports(1, 5, 0, "x", &none), 0);
    EXPECT_TRUE(capture.Contains("TRV_HbkReportIndex::FilterReports: unsupported filter mode - 5"));
    EXPECT_EQ(m_Index.CopyReports(1, 7, 0, "x", &none), 0);
    EXPECT_TRUE(capture.Contains("TRV_HbkReportIndex::CopyReports: unsupported filter mode - 7"));
}

TEST_F(ReportIndexTest, CopyReportsHandsOutClonesForTheCaller)
{
    Add({{TRV_REPORT_TYPE_DISK_SPACE, 1, 1, "a"}, {TRV_REPORT_TYPE_DISK_SPACE, 1, 2, "b"}});
    TRV_List<TRV_HbkReportInfo*> copies;
    // Mode 3 compares whole labels without regard to case, so "B" finds the label "b", which has
    // id 1.
    ASSERT_EQ(m_Index.CopyReports(1, TRV_REPORT_FILTER_LABEL, 3, "B", &copies), 1);
    ASSERT_EQ(copies.Count(), 1u);
    TRV_HbkReportInfo* stored = nullptr;
    ASSERT_EQ(m_Index.GetReportInfo(1, &stored), 1);
    TRV_HbkReportInfo* copy = copies.GetHead()->m_Item;
    EXPECT_NE(copy, stored);
    EXPECT_EQ(copy->GetReportId(), 1u);
    EXPECT_EQ(copy->GetTotalSpace(), 2u);
    // The list holds plain pointers and the clone belongs to the caller, so it has to be deleted
    // here; the stored header stays with the index.
    delete copy;
}

TEST_F(ReportIndexTest, FillFilterValuesCountsValuesNewestFirst)
{
    Add({{TRV_REPORT_TYPE_DISK_SPACE, 1, 1, "A"}, {TRV_REPORT_TYPE_DISK_SPACE, 1, 1, "B"}, {TRV_REPORT_TYPE_DISK_SPACE, 1, 1, ""}, {TRV_REPORT_TYPE_DISK_SPACE, 1, 1, "A"}});
    TRV_ConfigObj values("Values", nullptr);
    // The output object starts with a leftover field to show that FillFilterValues replaces old
    // content instead of adding to it.
    values.AddField("stale", "1", 0);
    ASSERT_EQ(m_Index.FillFilterValues(TRV_REPORT_FILTER_LABEL, &values, 1), 1);
    std::vector<std::pair<std::string, std::string>> fields;
    for (const TRV_Field* f = values.GetFieldList()->GetHead(); f; f = f->GetNext())
        fields.emplace_back(f->GetName(), f->GetValue());
    // "Show All" counts the four headers, including the one with an empty label, which gets no row
    // of its own: 4 = 2 + 1 + 1.
    EXPECT_EQ(fields, (std::vector<std::pair<std::string, std::string>>{{"Show All", "4"}, {"A", "2"}, {"B", "1"}}));
    // With 0 as the last argument there is no "Show All" row, leaving the one host name that Add
    // gives its headers.
    ASSERT_EQ(m_Index.FillFilterValues(TRV_REPORT_FILTER_HOST, &values, 0), 1);
    EXPECT_EQ(values.GetFieldCount(), 1u);
    EXPECT_STREQ(values.GetField("host"), "4");

    ReportCapture capture;
    EXPECT_EQ(m_Index.FillFilterValues(9, &values, 1), 0);
    EXPECT_TRUE(capture.Contains("TRV_HbkReportIndex::FillFilterValues: unsupported filter mode - 9"));
}

TEST_F(ReportIndexTest, ShowListsSupportedReportsOnly)
{
    // The index holds this header, but its type is not one that Show lists, so the output is the
    // same as for no reports.
    Add({{TRV_REPORT_TYPE_SYNCHRONIZATION, 1, 1, ""}});
    testing::internal::CaptureStdout();
    EXPECT_EQ(m_Index.Show(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "No reports to display.\n");

    Add({{TRV_REPORT_TYPE_DISK_SPACE, 1, 1, ""}});
    testing::internal::CaptureStdout();
    m_Index.Show();
    std::string one = testing::internal::GetCapturedStdout();
    // rfind with position 0 tests for a prefix. The first 1 is the number of listed reports, the
    // second the report's id: the synchronization header took id 0.
    EXPECT_EQ(one.rfind("1 Harbrook Report:\n\n1   ", 0), 0u) << one;
    // Three line ends: the heading, the blank line and one line for the report.
    EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), 3);

    Add({{TRV_REPORT_TYPE_SEARCH, 1, 1, ""}});
    testing::internal::CaptureStdout();
    m_Index.Show();
    // The heading changes to the plural at two listed reports; the unlisted header is still not
    // counted.
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("2 Harbrook Reports:\n\n", 0), 0u);
}
