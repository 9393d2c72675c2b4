/*
 * Exercises the result pool on its own: adding records, looking them up by index, and writing and
 * reading them as text lines or configuration objects. A pool record holds ids for its directory
 * and owner, so tests that compare whole reports first copy the path hash and the user list. The
 * texts of a record come from a memory pool handed in by the caller, which is set up before the
 * first add or read. Reading back depends on the same flags and version that shaped the data,
 * because these decide which lines and numbers are expected for a record. Deletion only marks a
 * record, and both stored forms leave marked records out.
 */
#include "search/TRV_SearchFilePool.h"

#include <gtest/gtest.h>

#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "containers/TRV_MemPool1.h"
#include "fs/TRV_FileTask.h"
#include "libhbk/SearchTestSupport.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_UserList.h"
#include "rules/TRV_SearchRule.h"
#include "search/TRV_SearchReport.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "text/TRV_Time.h"

namespace {

class SearchFilePoolTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test adds records with a memory
    // pool that failed to start.
    void SetUp() override { ASSERT_EQ(m_Mem.Init(), 1); }

    // Adds a result with fixed numbers; a test passes only what it cares about. Returns the pool's
    // own result, 1 for an added record, and drops the error code.
    int Add(const char* name, uint32_t dirId = 0, const char* rule = nullptr, const char* match = nullptr)
    {
        uint32_t error = 0;
        return m_Pool.AddResult(&m_Mem, name, 0, dirId, 0, 0, 10, nullptr, rule, match, &error);
    }

    // Declared before the pool, so it is destroyed after it: members go in reverse order, and the
    // pool must not outlive the memory it was given.
    TRV_MemPool1 m_Mem;
    TRV_SearchFilePool m_Pool;
};

// The file's lines, for writing old versions by hand.
void WriteLines(const std::string& path, const std::vector<std::string>& lines)
{
    TRV_StringStor store;
    uint32_t error = 0;
    ASSERT_EQ(store.Create(path.c_str(), &error), 1);
    for (const std::string& line : lines)
        ASSERT_EQ(store.WriteString("%s", line.c_str()), 1);
    ASSERT_EQ(store.Close(&error), 1);
}

}  // namespace

TEST_F(SearchFilePoolTest, ResultsArePagedAcrossTheHashLists)
{
    // 256 lists with first pages of 256 slots hold 65536 results, ids 0 to 65535. One more, id
    // 65536, is the smallest count that forces a second page.
    for (uint32_t i = 0; i < 65537; ++i)
        ASSERT_EQ(Add("f"), 1);
    EXPECT_EQ(m_Pool.GetResultCount(), 65537u);
    tagTRV_FILE_FIND_RESULT* first = nullptr;
    tagTRV_FILE_FIND_RESULT* second = nullptr;
    tagTRV_FILE_FIND_RESULT* next = nullptr;
    ASSERT_EQ(m_Pool.GetResult(0, &first), 1);
    ASSERT_EQ(m_Pool.GetResult(1, &next), 1);
    ASSERT_EQ(m_Pool.GetResult(256, &second), 1);
    // Result 256 is slot 1 of list 0's first page; result 1 is in list 1.
    EXPECT_EQ(second, first + 1);
    EXPECT_NE(next, first + 1);
    tagTRV_FILE_FIND_RESULT* last = nullptr;
    ASSERT_EQ(m_Pool.GetResult(65536, &last), 1);
    EXPECT_EQ(last->ResultId, 65536u);
    // It starts list 0's second page: not within the first one.
    EXPECT_TRUE(last < first || last >= first + TRV_SEARCH_PAGE_SLOTS);
    // Both sides of each boundary: 0 and 255 are the first and last list, 256 is back in list 0,
    // 65535 is 255 * 256 + 255, the last slot of list 255's first page, and 65536 opens the next
    // page.
    for (uint32_t i : {0u, 255u, 256u, 65535u, 65536u}) {
        tagTRV_FILE_FIND_RESULT* r = nullptr;
        ASSERT_EQ(m_Pool.GetResult(i, &r), 1);
        EXPECT_EQ(r->ResultId, i);
        EXPECT_EQ(r->Selected, 0u);
    }
}

TEST_F(SearchFilePoolTest, BadIndexesAreRefused)
{
    // Created ahead of the refused calls so that their messages can be searched afterwards.
    ReportCapture capture;
    tagTRV_FILE_FIND_RESULT* r = nullptr;
    // In an empty pool even index 0 is out of range.
    EXPECT_EQ(m_Pool.GetResult(0, &r), 0);
    ASSERT_EQ(Add("a"), 1);
    // With one result the only valid index is 0, so 1, equal to the count, is the nearest bad one.
    // The pointer started as null and must still be null after the refusal.
    EXPECT_EQ(m_Pool.GetResult(1, &r), 0);
    EXPECT_EQ(r, nullptr);
    EXPECT_TRUE(capture.Contains("TRV_SearchFilePool::GetResult: Invalid result index - 1"));
    EXPECT_EQ(m_Pool.DeleteResult(1, nullptr), 0);
}

TEST_F(SearchFilePoolTest, ScannedItemsTakeTheirDirectoryOwnerAndTexts)
{
    // Both tables are shared by all cases: adding a task registers its directory and owner here,
    // and the record keeps the ids that are looked up again below.
    TRV_HbkPathHash paths;
    TRV_UserList owners;
    // Zeroed except for the rule name, which leaves the match text empty.
    tagTRV_SEARCH_RESULT match{};
    snprintf(match.RuleName, sizeof(match.RuleName), "%s", "Size > 1 KB");

    struct Case {
        uint32_t TaskType;
        const char* Full;
        const char* Dir;
        const char* Name;
        // An empty string and a null pointer both mean that the owner is not known; the record
        // then gets user id 0.
        const char* Owner;
        uint32_t ResultType;
        // Differs from Dir for the root, which has no parent: its directory name is empty and the
        // record is filed under "/" itself.
        const char* ExpectedDir;
    };
    const Case cases[] = {
        {TRV_FILE_TASK_SCAN, "/srv/data/a.txt", "/srv/data", "a.txt", "alice", 0, "/srv/data"},
        {TRV_FILE_TASK_DIR_ENTER, "/srv/data/sub", "/srv/data", "sub", "", 1, "/srv/data"},
        {TRV_FILE_TASK_DIR_ENTER, "/", "", "/", nullptr, 1, "/"},
    };
    for (const Case& c : cases) {
        TRV_FileTask task(c.TaskType);
        task.SetFullName(c.Full);
        task.SetDirName(c.Dir);
        task.SetFileName(c.Name);
        task.SetSize(4096);
        task.SetAttributes(0x10);
        task.SetFileDate(1, 2, 3);
        uint32_t error = 0;
        ASSERT_EQ(m_Pool.AddResult(&m_Mem, &paths, &owners, &task, c.Owner, &match, &error), 1) << c.Full;
        tagTRV_FILE_FIND_RESULT* r = nullptr;
        // A new record gets the next index, so the one just added is at count - 1.
        ASSERT_EQ(m_Pool.GetResult(m_Pool.GetResultCount() - 1, &r), 1);
        EXPECT_STREQ(r->Name, c.Name);
        EXPECT_EQ(r->ResultType, c.ResultType);
        EXPECT_STREQ(paths.GetPath(r->DirId), c.ExpectedDir) << c.Full;
        EXPECT_EQ(r->Size, 4096u);
        EXPECT_EQ(r->Attributes, 0x10u);
        EXPECT_EQ(r->CreationTime, 1u);
        EXPECT_EQ(r->AccessTime, 3u);
        EXPECT_STREQ(r->RuleName, "Size > 1 KB");
        EXPECT_EQ(r->MatchData, nullptr);  // empty text: none
        if (c.Owner && c.Owner[0]) {
            TRV_UserInfo* info = nullptr;
            ASSERT_EQ(owners.GetUserInfo(r->UserId, &info), 1);
            EXPECT_STREQ(info->GetUserName(), c.Owner);
        } else {
            EXPECT_EQ(r->UserId, 0u);
        }
    }

    // A task type that is neither a scanned file nor an entered directory is reported but not
    // refused: the record is still added and the call returns 1.
    ReportCapture capture;
    TRV_FileTask other(TRV_FILE_TASK_CRC);
    other.SetFileName("odd");
    uint32_t error = 0;
    ASSERT_EQ(m_Pool.AddResult(&m_Mem, &paths, &owners, &other, nullptr, nullptr, &error), 1);
    EXPECT_TRUE(capture.Contains("TRV_SearchFilePool::AddResult: invalid scan task type - 2"));
}

TEST(SearchFilePool, ReportFileRoundTripsLiveResultsByFlags)
{
    // The flags used for both writing and reading, and which texts should survive them.
    struct Case {
        uint32_t Flags;
        bool Rules;
        bool Matches;
    };
    // Bit 0x08 keeps the rule names and bit 0x10 the match texts, so 0x18 keeps both, 0x08 the
    // rule alone and 0 neither.
    for (const Case& c : {Case{0x18, true, true}, Case{0x08, true, false}, Case{0, false, false}}) {
        TRV_SearchReport report(nullptr, nullptr, nullptr);
        FillSearchReport(&report);
        report.SetSearchFlags(c.Flags);
        ASSERT_EQ(report.DeleteResult(2), 1);
        TempDir dir;
        const std::string path = dir / "pool.txt";
        {
            // A block of its own, so the writing store is closed and gone before the same path is
            // opened for reading.
            TRV_StringStor store;
            uint32_t error = 0;
            ASSERT_EQ(store.Create(path.c_str(), &error), 1);
            ASSERT_EQ(report.GetFilePool()->Serialize(&report, &store), 1);
            ASSERT_EQ(store.Close(&error), 1);
        }
        TRV_SearchReport loaded(nullptr, nullptr, nullptr);
        // The pool's lines carry directory and user ids only. Without these two tables the ids in
        // the loaded report would resolve to nothing and the dumps would differ.
        loaded.GetPathHash()->SetContent(report.GetPathHash());
        loaded.GetUserList()->SetContent(report.GetUserList());
        TRV_StringStor store;
        uint32_t error = 0;
        ASSERT_EQ(store.Open(path.c_str(), &error), 1);
        // The flags must match those of the writing side, since nothing but them tells the reader
        // whether a rule or match line follows a name. A wrong flag would take the next record's
        // line for a text.
        ASSERT_EQ(loaded.GetFilePool()->Deserialize(&loaded, &store, loaded.GetMemPool(), c.Flags, "3.0"), 1);
        // Eight sample results less the deleted one.
        EXPECT_EQ(loaded.GetResultCount(), 7u);
        // Deleted results stay away; rule and match texts only by flag.
        std::string expected = DumpResults(report);
        if (!c.Rules || !c.Matches) {
            // The expected dump comes from a second report with the same content and deletion,
            // whose texts are cleared by hand, so the report under test stays as it was.
            TRV_SearchReport stripped(nullptr, nullptr, nullptr);
            FillSearchReport(&stripped);
            ASSERT_EQ(stripped.DeleteResult(2), 1);
            // The count still includes the deleted result, and its record can still be fetched, so
            // the loop needs no special case for it.
            for (uint32_t i = 0; i < stripped.GetResultCount(); ++i) {
                tagTRV_FILE_FIND_RESULT* r = nullptr;
                ASSERT_EQ(stripped.GetResult(i, &r), 1);
                if (!c.Rules)
                    r->RuleName = nullptr;
                if (!c.Matches)
                    r->MatchData = nullptr;
            }
            expected = DumpResults(stripped);
        }
        EXPECT_EQ(DumpResults(loaded), expected) << c.Flags;
    }
}

TEST(SearchFilePool, OlderReportFileVersionsAreRead)
{
    TempDir dir;
    const std::string path = dir / "old.txt";
    struct Case {
        const char* Version;
        std::vector<std::string> Lines;
        uint32_t Flags;
        uint32_t Type;
    };
    // Version 1.0 starts with directory id, size, attributes and user id, followed by three dates
    // of six numbers each; version 2.0 puts the result type in front. The seconds 12, 13 and 14
    // differ so that a mixed-up date shows.
    const Case cases[] = {
        {"1.0", {"1", "4 1234 32 1 2024 3 5 10 11 12 2024 3 5 10 11 13 2024 3 5 10 11 14", "old one.txt"}, 0, 0},
        {"2.0", {"1", "1 4 1234 32 1 2024 3 5 10 11 12 2024 3 5 10 11 13 2024 3 5 10 11 14", "old dir", "rule"},
         0x08, 1},
    };
    for (const Case& c : cases) {
        WriteLines(path, c.Lines);
        TRV_MemPool1 mem;
        ASSERT_EQ(mem.Init(), 1);
        TRV_SearchFilePool pool;
        TRV_StringStor store;
        uint32_t error = 0;
        ASSERT_EQ(store.Open(path.c_str(), &error), 1);
        // No report is passed: the pool can read these lines with nothing but the store and the
        // memory pool.
        ASSERT_EQ(pool.Deserialize(nullptr, &store, &mem, c.Flags, c.Version), 1) << c.Version;
        tagTRV_FILE_FIND_RESULT* r = nullptr;
        ASSERT_EQ(pool.GetResult(0, &r), 1);
        EXPECT_EQ(r->ResultType, c.Type);
        EXPECT_EQ(r->DirId, 4u);
        EXPECT_EQ(r->Size, 1234u);
        EXPECT_EQ(r->Attributes, 32u);
        EXPECT_EQ(r->UserId, 1u);
        tagTRV_DATE date{};
        tagTRV_TIME time{};
        // The six numbers are packed into one time value on reading. Converting it back must give
        // second 13, which proves that the second of the three dates became the modification time.
        ASSERT_EQ(TRV_ConvertAbsTime(r->ModificationTime, &date, &time), 1);
        EXPECT_EQ(date.Year, 2024);
        EXPECT_EQ(date.Day, 5);
        EXPECT_EQ(time.Second, 13);
        EXPECT_STREQ(r->Name, c.Lines[2].c_str());
        if (c.Flags & 0x08) {
            EXPECT_STREQ(r->RuleName, "rule");
        }
    }
}

TEST(SearchFilePool, DamagedReportFilesFail)
{
    TempDir dir;
    const std::string path = dir / "bad.txt";
    // A whole 3.0 record is one line of eight numbers and then a line with the name. Each entry
    // breaks one step of that reading.
    const std::vector<std::vector<std::string>> damaged = {
        {},                                   // no count
        {"x"},                                // count not a number
        {"2", "0 1 2 3 4 5 6 7", "a"},        // second result missing
        {"1", "0 1 2 3 4 5 6", "a"},          // a date missing
        {"1", "0 1 -2 3 4 5 6 7", "a"},       // not a number
        {"1", "0 1 2 3 4 5 6 7"},             // name missing
    };
    for (const auto& lines : damaged) {
        WriteLines(path, lines);
        // Memory and pool are new for each file, so nothing read from an earlier damaged one can
        // influence the next.
        TRV_MemPool1 mem;
        ASSERT_EQ(mem.Init(), 1);
        TRV_SearchFilePool pool;
        TRV_StringStor store;
        uint32_t error = 0;
        ASSERT_EQ(store.Open(path.c_str(), &error), 1);
        EXPECT_EQ(pool.Deserialize(nullptr, &store, &mem, 0, "3.0"), 0) << (lines.empty() ? "" : lines[0]);
    }
    // A rule line missing when the flags ask for one.
    WriteLines(path, {"1", "0 1 2 3 4 5 6 7", "a"});
    // Count, numbers and name are complete here, so what makes this read fail is the rule line
    // that flag 0x08 asks for.
    TRV_MemPool1 mem;
    ASSERT_EQ(mem.Init(), 1);
    TRV_SearchFilePool pool;
    TRV_StringStor store;
    uint32_t error = 0;
    ASSERT_EQ(store.Open(path.c_str(), &error), 1);
    EXPECT_EQ(pool.Deserialize(nullptr, &store, &mem, 0x08, "3.0"), 0);
}

TEST(SearchFilePool, ConfigurationObjectHoldsLiveResultsOnly)
{
    TRV_SearchReport report(nullptr, nullptr, nullptr);
    FillSearchReport(&report);
    // Deleting the first result shows that the keys are the original ids: "0" is absent and the
    // others are not moved down, which leaves seven fields.
    ASSERT_EQ(report.DeleteResult(0), 1);
    TRV_ConfigObj object("Results", nullptr);
    ASSERT_EQ(report.GetFilePool()->Serialize(&object), 1);
    EXPECT_EQ(object.GetFieldCount(), 7u);
    EXPECT_EQ(object.GetConfigObj("0"), nullptr);
    ASSERT_NE(object.GetConfigObj("1"), nullptr);
    // A record without a match text has no such field at all, instead of an empty one.
    EXPECT_EQ(object.GetConfigObj("1")->IsFieldExists("Match"), 0);
    EXPECT_EQ(object.GetConfigObj("3")->IsFieldExists("Match"), 1);

    TRV_SearchReport loaded(nullptr, nullptr, nullptr);
    loaded.GetPathHash()->SetContent(report.GetPathHash());
    loaded.GetUserList()->SetContent(report.GetUserList());
    ASSERT_EQ(loaded.GetFilePool()->Deserialize(&object, loaded.GetMemPool(), 0x18, "3.0"), 1);
    EXPECT_EQ(DumpResults(loaded), DumpResults(report));

    ReportCapture capture;
    TRV_ConfigObj broken("Results", nullptr);
    // The entry has a name but lacks the data field, so reading must fail and report the key of
    // the entry, 5.
    broken.AddConfigObj("5")->AddField("Name", "x", 0);
    EXPECT_EQ(loaded.GetFilePool()->Deserialize(&broken, loaded.GetMemPool(), 0, "3.0"), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchFilePool::DeserializeV2: cannot access result data field - 5"));
}
