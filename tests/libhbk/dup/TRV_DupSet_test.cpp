/*
 * Tests a set of duplicate files and the files in it: id assignment, sorting and selection, action
 * texts, copying, and the text form that is written to and read from a string store. FillSet
 * builds a small set from a list of times, and Order reduces its state to one short string, so
 * that file order, selection and original are compared together. The text form is checked in both
 * directions, first by writing and rereading the sets of a filled report, then by feeding
 * handwritten lines of several format versions to Deserialize. Most checks are table driven, with
 * one row per case.
 */
#include "dup/TRV_DupSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configobj/TRV_StringStor.h"
#include "dup/TRV_DupReport.h"
#include "libhbk/DupTestSupport.h"
#include "reports/TRV_HbkPathHash.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

// A set of files with the given modification times (ids 0, 1, ...).
void FillSet(TRV_DupSet* set, const std::vector<uint32_t>& times)
{
    // All files share this size, as a set describes equal files; only name, id and time differ.
    set->SetFileSize(10);
    for (size_t i = 0; i < times.size(); ++i) {
        TRV_DupFile* file = nullptr;
        // TRV_NO_ID lets the set number the files from 0, so the name f0 belongs to id 0. A failed
        // assertion leaves only this helper, not the test that called it.
        ASSERT_EQ(set->AddFile(TRV_NO_ID, &file), 1);
        file->SetName(("f" + std::to_string(i)).c_str());
        file->SetModificationDate(DupTestTime(times[i]));
    }
}

// "id:selected" per file in list order, and the original's id.
std::string Order(const TRV_DupSet& set)
{
    // Three files sorted by age with the last two selected read "1 2* 0* orig=1"; a set without an
    // original ends in "orig=-".
    std::string out;
    for (auto* node = set.GetFileList()->GetHead(); node; node = node->m_Next)
        out += std::to_string(node->m_Item->GetFileId()) + (node->m_Item->GetSelected() ? "*" : "") + " ";
    out += "orig=" + (set.GetOriginalFile() ? std::to_string(set.GetOriginalFile()->GetFileId()) : std::string("-"));
    return out;
}

}  // namespace

TEST(TRV_DupFile, NameIsOwnedAndCopied)
{
    TRV_DupFile file;
    EXPECT_EQ(file.GetName(), nullptr);
    EXPECT_EQ(file.GetFileId(), TRV_NO_ID);
    EXPECT_EQ(file.GetPathId(), TRV_NO_ID);
    file.SetName("a name");
    TRV_DupFile copy(file);
    // Changing the source after the copy shows that the copy has storage of its own. An empty name
    // is stored as null, not as an empty string.
    file.SetName("");
    EXPECT_EQ(file.GetName(), nullptr);
    ASSERT_NE(copy.GetName(), nullptr);
    EXPECT_STREQ(copy.GetName(), "a name");
}

TEST(TRV_DupSet, AddFileGivesIdsAndKeepsTheNextId)
{
    TRV_DupSet set;
    TRV_DupFile* file = nullptr;
    ASSERT_EQ(set.AddFile(TRV_NO_ID, &file), 1);
    EXPECT_EQ(file->GetFileId(), 0u);
    // An explicit id moves the next id past itself: 5 makes it 6. The lower id 2 added afterwards
    // leaves it at 6, so automatic ids do not collide with ones already given.
    ASSERT_EQ(set.AddFile(5, &file), 1);
    EXPECT_EQ(set.GetNextFileId(), 6u);
    ASSERT_EQ(set.AddFile(2, &file), 1);
    EXPECT_EQ(set.GetNextFileId(), 6u);
    ASSERT_EQ(set.AddFile(TRV_NO_ID, &file), 1);
    EXPECT_EQ(file->GetFileId(), 6u);
    EXPECT_EQ(set.GetFile(5, &file), 1);
    EXPECT_EQ(set.GetFile(9, &file), 0);
    // Clearing also restarts the numbering at 0.
    set.ClearAll();
    EXPECT_EQ(set.GetFileCount(), 0u);
    EXPECT_EQ(set.GetNextFileId(), 0u);
}

TEST(TRV_DupSet, SortingAndSelection)
{
    struct Case {
        const char* What;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        int (*Run)(TRV_DupSet*);
        std::vector<uint32_t> Times;
        const char* Expected;
    };
    // The times 30, 10, 20 belong to the ids 0, 1, 2. Oldest first gives 1 2 0; file 1 becomes the
    // original and the newer ones are selected. Selecting the oldest duplicates reverses this to 0
    // 2 1 with file 0 as original. SortFiles alone picks no original, and an unknown mode succeeds
    // but leaves the order as it was.
    const Case cases[] = {
        {"manual select keeps marks", [](TRV_DupSet* s) { return s->InitManualSelect(); }, {30, 10, 20}, "1 2 0 orig=1"},
        {"newest duplicates", [](TRV_DupSet* s) { return s->SelectNewestDuplicates(); }, {30, 10, 20},
         "1 2* 0* orig=1"},
        {"oldest duplicates", [](TRV_DupSet* s) { return s->SelectOldestDuplicates(); }, {30, 10, 20},
         "0 2* 1* orig=0"},
        {"one file", [](TRV_DupSet* s) { return s->SortFiles(1); }, {5}, "0 orig=-"},
        {"unknown mode keeps all", [](TRV_DupSet* s) { return s->SortFiles(7); }, {3, 2, 1}, "0 1 2 orig=-"},
    };
    for (const Case& c : cases) {
        TRV_DupSet set;
        FillSet(&set, c.Times);
        EXPECT_EQ(c.Run(&set), 1) << c.What;
        EXPECT_EQ(Order(set), c.Expected) << c.What;
    }
    TRV_DupSet one;
    FillSet(&one, {5});
    // The mode is remembered even though a single file leaves nothing to sort.
    one.SortFiles(1);
    EXPECT_EQ(one.GetSortMode(), 1u);

    // Without an original every file is selected.
    TRV_DupSet none;
    FillSet(&none, {1, 2});
    none.SelectAll();
    EXPECT_EQ(none.GetSelectedFileCount(), 2u);
    none.UnselectAll();
    EXPECT_EQ(none.GetSelectedFileCount(), 0u);
}

TEST(TRV_DupSet, ActionDescriptionsAndIcons)
{
    TRV_HbkPathHash paths;
    TRV_DupSet set;
    FillSet(&set, {1, 2});
    // The first file gets a path so that the link texts can be built from directory and name:
    // /srv/orig plus f0.
    set.GetFileList()->GetHead()->m_Item->SetPathId(paths.GetPathId("/srv/orig"));
    set.SetActionValue("/srv/target");
    struct Case {
        int32_t Type;
        bool Original;
        const char* Text;
        const char* Icon;
    };
    // Types 1 and 6 name the original and fall back to the bare word when there is none. Types 3
    // and 5 show the action value instead. The values -1 and 9 lie outside the known types and
    // give None with the question icon.
    const Case cases[] = {
        {1, true, "Shortcut To: /srv/orig/f0", ":/images/link_16px.png"},
        {1, false, "Shortcut", ":/images/link_16px.png"},
        {2, true, "Delete", ":/images/file_delete_16px.png"},
        {3, true, "Move To: /srv/target", ":/images/file_move_16px.png"},
        {4, true, "Compress", ":/images/gzip_file_16px.png"},
        {5, true, "Compress and Move To: /srv/target", ":/images/gzip_move_16px.png"},
        {6, true, "Hard Link To: /srv/orig/f0", ":/images/hard_link_16px.png"},
        {6, false, "Hard Link", ":/images/hard_link_16px.png"},
        {-1, true, "None", ":/images/ask_16px.png"},
        {9, true, "None", ":/images/ask_16px.png"},
    };
    for (const Case& c : cases) {
        set.SetActionType(c.Type);
        // The original is a pointer to a file in the set's own list, and null removes it.
        set.SetOriginalFile(c.Original ? set.GetFileList()->GetHead()->m_Item : nullptr);
        char text[512];
        EXPECT_EQ(set.BuildActionTypeDescr(&paths, text, sizeof(text)), 1);
        EXPECT_STREQ(text, c.Text);
        EXPECT_STREQ(set.GetActionTypeIcon(), c.Icon);
    }
    // Six bytes hold five characters and the terminator, so the text is cut to "Delet" and stays
    // terminated.
    char small[6];
    set.SetActionType(2);
    set.BuildActionTypeDescr(&paths, small, sizeof(small));
    EXPECT_STREQ(small, "Delet");
}

TEST(TRV_DupSet, CalcWriteTimeCountsFromNineteenEighty)
{
    EXPECT_EQ(TRV_DupSet::CalcWriteTime({{1980, 1, 1, 0}, {0, 0, 0, 0}}), 0u);
    // One day is 86400 seconds, and 1:02:03 adds 3600 + 120 + 3 = 3723.
    EXPECT_EQ(TRV_DupSet::CalcWriteTime({{1980, 1, 2, 0}, {1, 2, 3, 0}}), 86400u + 3723u);
}

TEST(TRV_DupSet, CopiesOwnTheirFiles)
{
    TRV_DupSet set;
    FillSet(&set, {3, 1, 2});
    set.SelectNewestDuplicates();
    set.SetSignature("ABCD");
    TRV_DupSet copy(set);
    // The source is emptied before the copy is read, so a copy that shared its files would fail
    // here.
    set.ClearAll();
    EXPECT_EQ(Order(copy), "1 2* 0* orig=1");
    EXPECT_STREQ(copy.GetSignature(), "ABCD");
    TRV_DupSet assigned;
    assigned = copy;
    // The original must point into the assigned set's own list, not to the file of the set it was
    // copied from.
    EXPECT_NE(assigned.GetOriginalFile(), copy.GetOriginalFile());
    EXPECT_EQ(Order(assigned), Order(copy));
}

// The text form keeps every name exactly: leading blanks, newlines,
// backslashes and invalid UTF-8 included.
TEST(TRV_DupSet, TextFormRoundTripsEveryName)
{
    TRV_DupReport report(nullptr, nullptr, nullptr);
    FillDupReport(&report);
    TempDir dir;
    const std::string path = dir / "sets.txt";
    {
        TRV_StringStor store;
        uint32_t error = 0;
        ASSERT_EQ(store.Create(path.c_str(), &error), 1);
        for (auto* node = report.GetSetList()->GetHead(); node; node = node->m_Next)
            ASSERT_EQ(node->m_Item->Serialize(&report, &store), 1);
        // The store is closed before the file is opened again for reading.
        ASSERT_EQ(store.Close(&error), 1);
    }
    TRV_StringStor store;
    uint32_t error = 0;
    ASSERT_EQ(store.Open(path.c_str(), &error), 1);
    // The store is read in sequence, so the sets have to be walked in the same order in which they
    // were written.
    for (auto* node = report.GetSetList()->GetHead(); node; node = node->m_Next) {
        const TRV_DupSet* written = node->m_Item;
        TRV_DupSet read;
        // A leftover value shows that Deserialize replaces the signature, also when the stored one
        // is empty.
        read.SetSignature("stale");
        ASSERT_EQ(read.Deserialize(&report, &store, TRV_DUP_REPORT_VERSION), 1);
        EXPECT_STREQ(read.GetSignature(), written->GetSignature());
        EXPECT_EQ(read.GetSetId(), written->GetSetId());
        EXPECT_EQ(read.GetActionType(), written->GetActionType());
        EXPECT_STREQ(read.GetActionValue(), written->GetActionValue());
        // Disk space has to agree with the size and number of files that were just read.
        EXPECT_EQ(read.GetDiskSpace(), read.GetFileSize() * read.GetFileCount());
        ASSERT_EQ(read.GetFileCount(), written->GetFileCount());
        // TRV_NO_ID stands for no original, as in the fixture's last set, so that both sides can
        // be compared without dereferencing null.
        EXPECT_EQ(read.GetOriginalFile() ? read.GetOriginalFile()->GetFileId() : TRV_NO_ID,
                  written->GetOriginalFile() ? written->GetOriginalFile()->GetFileId() : TRV_NO_ID);
        auto* a = written->GetFileList()->GetHead();
        auto* b = read.GetFileList()->GetHead();
        // The loop ends at the shorter list; the file counts asserted equal above make sure that
        // no file is left out.
        for (; a && b; a = a->m_Next, b = b->m_Next) {
            EXPECT_STREQ(b->m_Item->GetName(), a->m_Item->GetName());
            EXPECT_EQ(b->m_Item->GetSelected(), a->m_Item->GetSelected());
            EXPECT_EQ(b->m_Item->GetCreationDate(), a->m_Item->GetCreationDate());
            EXPECT_EQ(b->m_Item->GetModificationDate(), a->m_Item->GetModificationDate());
            EXPECT_EQ(b->m_Item->GetLastAccessDate(), a->m_Item->GetLastAccessDate());
            EXPECT_EQ(b->m_Item->GetPathId(), a->m_Item->GetPathId());
            EXPECT_EQ(b->m_Item->GetAttributes(), a->m_Item->GetAttributes());
            EXPECT_EQ(b->m_Item->GetFileSize(), written->GetFileSize());
        }
    }
}

TEST(TRV_DupSet, ReadsTheFirstFormAndRefusesBrokenLines)
{
    TempDir dir;
    struct Case {
        const char* What;
        std::vector<std::string> Lines;
        const char* Version;
        int Result;
    };
    // The first line of a set has the original's file id as its third number and the action type
    // as its fourth; the next line gives the number of files, then one line follows per file. In
    // version 2.1 a signature word and the action value come after the type. A count of 2 with a
    // single file line is refused, as are letters inside a number.
    const Case cases[] = {
        {"first form", {"3 100 9 4294967295 ", "1", "9 1 2024 3 5 10 0 0 2024 3 5 10 0 1 2024 3 5 10 0 2 4 7 old name"},
         "1.0", 1},
        {"original matches no file", {"3 100 5 2 ", "1", "9 0 1 2 3 4 7 32 x"}, "2.0", 1},
        {"signature and action value", {"3 100 9 3 AB12  /to dir", "1", "9 0 1 2 3 4 7 32 x"}, "2.1", 1},
        {"no signature word", {"3 100 9 3", "0"}, "2.1", 0},
        {"missing file line", {"3 100 5 2 ", "2", "9 0 1 2 3 4 7 32 x"}, "2.0", 0},
        {"letters in a number", {"3 1x0 5 2 ", "0"}, "2.0", 0},
        {"short file line", {"3 100 5 2 ", "1", "9 0 1 2"}, "2.0", 0},
    };
    for (const Case& c : cases) {
        const std::string path = dir / "case.txt";
        {
            TRV_StringStor store;
            uint32_t error = 0;
            ASSERT_EQ(store.Create(path.c_str(), &error), 1);
            for (const std::string& line : c.Lines)
                store.WriteString("%s", line.c_str());
            ASSERT_EQ(store.Close(&error), 1);
        }
        TRV_StringStor store;
        uint32_t error = 0;
        ASSERT_EQ(store.Open(path.c_str(), &error), 1);
        TRV_DupSet set;
        set.SetSignature("stale");
        // No report is passed, so these lines are read without one. The refused cases have to
        // return 0.
        EXPECT_EQ(set.Deserialize(nullptr, &store, c.Version), c.Result) << c.What;
        // The extra checks are chosen by the case's label, so a label changed in the table has to
        // be changed here too.
        if (std::string(c.What) == "first form") {
            ASSERT_EQ(set.GetFileCount(), 1u);
            TRV_DupFile* file = set.GetFileList()->GetHead()->m_Item;
            EXPECT_STREQ(file->GetName(), "old name");
            EXPECT_EQ(file->GetUserId(), 4u);
            EXPECT_EQ(file->GetPathId(), 7u);
            EXPECT_EQ(file->GetSelected(), 1);
            EXPECT_NE(file->GetModificationDate(), 0u);
            // The times in the line are one second apart, and a difference of 10000000 means ticks
            // of 100 nanoseconds.
            EXPECT_EQ(file->GetModificationDate() - file->GetCreationDate(), 10000000ull);
            EXPECT_EQ(set.GetOriginalFile(), file);
            // The 4294967295 in the line is -1 as a signed 32-bit number, which is read as no
            // action.
            EXPECT_EQ(set.GetActionType(), TRV_DUP_ACTION_NONE);
            EXPECT_STREQ(set.GetActionValue(), "");
        }
        if (std::string(c.What) == "signature and action value") {
            EXPECT_STREQ(set.GetSignature(), "AB12");
            // One blank separates the signature from the value; the second blank belongs to the
            // value and is kept.
            EXPECT_STREQ(set.GetActionValue(), " /to dir");
        }
        if (std::string(c.What) == "original matches no file") {
            // The line names file 5 as the original but the set only has file 9. That is accepted
            // and leaves the set without an original.
            EXPECT_EQ(set.GetOriginalFile(), nullptr);
            EXPECT_STREQ(set.GetSignature(), "");
        }
    }
}
