/*
 * Exercises the size tree through a report: files and scanned directories go in, and the tests
 * then read counts, sizes, owners, ids and item order back from the nodes. The fixture's helpers
 * fill a file task, pass it to the report and look nodes up by path, so operation limits set
 * before a call shape how the tree takes that file. Some tests build a second report by another
 * route and compare dumps of the two trees. Others write lines through a string store, close it
 * and reopen it for loading, since the text form is checked in both directions. Result 1 means
 * done and 0 means refused, and refusals are often paired with a captured message.
 */
#include "size/TRV_SizeTree.h"

#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <string>
#include <vector>

#include "configobj/TRV_StringStor.h"
#include "fs/TRV_DiskVolume.h"
#include "fs/TRV_FileTask.h"
#include "libhbk/SizeTestSupport.h"
#include "reports/TRV_UserInfo.h"
#include "settings/actions/TRV_SizeAction.h"
#include "settings/TRV_SizeOperation.h"
#include "size/TRV_SizeReport.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

// GoogleTest constructs a new fixture object for every test, so limits, files and owners set in
// one test never reach the next.
class SizeTreeTest : public ::testing::Test {
protected:
    SizeTreeTest() : m_Operation(nullptr), m_Report(nullptr, nullptr, nullptr) {}

    // Refills the one shared task and sends it through the report with the current m_Operation, so
    // limits changed earlier in a test apply here. The raw result is handed back because some
    // tests expect 0.
    int AddFile(const std::string& dir, const std::string& name, uint64_t size, const char* owner = "")
    {
        FillFileTask(&m_Task, dir, name, size, owner);
        return m_Report.AddFile(&m_Operation, &m_Task);
    }
    TRV_SizeTree* Root() { return m_Report.GetSizeTree(); }
    // Turns the lookup's result and out-pointer into one value: the node, or nullptr when the path
    // names no directory. Tests that use the result directly rely on having added that path first.
    TRV_SizeTree* Dir(const char* path)
    {
        TRV_SizeTree* node = nullptr;
        return Root()->GetDirectory(path, &node) ? node : nullptr;
    }

    TRV_SizeOperation m_Operation;
    TRV_SizeReport m_Report;
    TRV_FileTask m_Task;
};

// Walks the item chain from its head, so the result shows the node's current order: insertion
// order at first, or the order left by the last SortItems.
std::vector<std::string> ItemNames(const TRV_SizeTree* node)
{
    std::vector<std::string> names;
    for (const tagTRV_SIZE_LIST_ITEM* item = node->GetItemList(); item; item = item->Next)
        names.push_back(item->Name);
    return names;
}

}  // namespace

TEST_F(SizeTreeTest, FilesBuildNestedDirectoriesWithExactTotals)
{
    // Names with blanks, quotes, a comma, a line break and a leading blank must be stored
    // unchanged. Each of the five files has 7 bytes, so with top.bin and the empty file the tree
    // holds 1 + 1 + 5 = 7 files and 1000 + 0 + 35 = 1035 bytes.
    const std::string odd[] = {"with blank.txt", "quote\"and'apostrophe", "comma,name", "new\nline", " lead"};
    ASSERT_EQ(AddFile("/data", "top.bin", 1000, "alice"), 1);
    ASSERT_EQ(AddFile("/data/a b", "empty", 0, "bob"), 1);
    for (const std::string& name : odd)
        ASSERT_EQ(AddFile("/data/a b/deep,er", name, 7, "alice"), 1);

    EXPECT_EQ(Root()->GetTotalFiles(), 7u);
    EXPECT_EQ(Root()->GetTotalSpace(), 1035u);
    // The root is a nameless node above the file system, and "/" is its single child. That is why
    // path levels are counted from "/" as level 1.
    ASSERT_EQ(Root()->GetItemCount(), 1u);
    EXPECT_STREQ(Root()->GetItemList()->Name, "/");

    TRV_SizeTree* data = Dir("/data");
    ASSERT_NE(data, nullptr);
    // GetFileCount covers files directly in the directory, while GetTotalFiles adds those below:
    // /data holds only top.bin itself but 7 files in total.
    EXPECT_EQ(data->GetFileCount(), 1u);
    EXPECT_EQ(data->GetTotalFiles(), 7u);
    EXPECT_EQ(data->GetTotalSpace(), 1035u);
    TRV_SizeTree* ab = Dir("/data/a b");
    ASSERT_NE(ab, nullptr);
    EXPECT_EQ(ab->GetFileCount(), 1u);
    EXPECT_EQ(ab->GetTotalFiles(), 6u);
    EXPECT_EQ(ab->GetTotalSpace(), 35u);
    TRV_SizeTree* deep = Dir("/data/a b/deep,er");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->GetFileCount(), 5u);
    EXPECT_EQ(ItemNames(deep), std::vector<std::string>(std::begin(odd), std::end(odd)));
    // A subdirectory item's size is its node's TotalSpace.
    tagTRV_SIZE_LIST_ITEM* item = nullptr;
    ASSERT_EQ(data->GetItem("a b", &item), 1);
    EXPECT_EQ(item->Size, 35u);
    EXPECT_EQ(item->Attributes, 0x10u);

    // Owners: totals per owner, ids in the items.
    TRV_UserInfo* alice = nullptr;
    ASSERT_EQ(m_Report.GetUserList()->GetUserInfo("alice", &alice), 1);
    // Alice owns top.bin and the five 7-byte files, 6 files and 1035 bytes; bob's empty file adds
    // to his count but no space.
    EXPECT_EQ(alice->GetTotalFiles(), 6u);
    EXPECT_EQ(alice->GetTotalSpace(), 1035u);
    ASSERT_EQ(ab->GetItem("empty", &item), 1);
    TRV_UserInfo* bob = nullptr;
    ASSERT_EQ(m_Report.GetUserList()->GetUserInfo("bob", &bob), 1);
    EXPECT_EQ(item->UserId, bob->GetUserId());
    EXPECT_EQ(item->Size, 0u);
}

TEST_F(SizeTreeTest, ReportLevelsKeepTotalsButNotStructure)
{
    // With "/" at level 1 and /a at level 2, a limit of 2 ends the structure at /a. The file in
    // /a/b/c creates no node for b or c, yet its 10 bytes reach the totals of each node above.
    // GetFileCount stays 0 because the file lies directly in none of them.
    m_Operation.SetReportLevels(2);
    ASSERT_EQ(AddFile("/a/b/c", "f", 10), 1);
    TRV_SizeTree* a = Dir("/a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetItemCount(), 0u);
    for (TRV_SizeTree* node : {Root(), Dir("/"), a}) {
        EXPECT_EQ(node->GetTotalFiles(), 1u);
        EXPECT_EQ(node->GetTotalSpace(), 10u);
        EXPECT_EQ(node->GetFileCount(), 0u);
    }
}

TEST_F(SizeTreeTest, ItemsPerLevelCutsItemsNotCounts)
{
    // The second file gets no item because the limit of 1 is reached, but it is still counted: 2
    // files and 1 + 2 = 3 bytes. The item count may therefore be lower than the file count, and
    // neither can be derived from the other.
    m_Operation.SetItemsPerLevel(1);
    ASSERT_EQ(AddFile("/d", "one", 1), 1);
    ASSERT_EQ(AddFile("/d", "two", 2), 1);
    TRV_SizeTree* d = Dir("/d");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetItemCount(), 1u);
    EXPECT_EQ(d->GetFileCount(), 2u);
    EXPECT_EQ(d->GetTotalFiles(), 2u);
    EXPECT_EQ(d->GetTotalSpace(), 3u);
}

TEST_F(SizeTreeTest, NetworkPathsAndLetterCase)
{
    // A network path has server and share joined as one top-level item, "//srv/data", next to "/".
    // Names are compared with case, so Data and data become two directories.
    ASSERT_EQ(AddFile("//srv/data/dir", "f", 1), 1);
    ASSERT_EQ(AddFile("/Data", "f", 1), 1);
    ASSERT_EQ(AddFile("/data", "f", 1), 1);
    EXPECT_EQ(ItemNames(Root()), (std::vector<std::string>{"//srv/data", "/"}));
    ASSERT_NE(Dir("//srv/data/dir"), nullptr);
    EXPECT_EQ(ItemNames(Dir("/")), (std::vector<std::string>{"Data", "data"}));

    ReportCapture capture;
    // A server without a share cannot form that top-level item, so the file is refused.
    EXPECT_EQ(AddFile("//srv", "f", 1), 0);
    EXPECT_TRUE(capture.Contains("TRV_SizeTree::AddFile: error parsing UNC path - //srv"));
}

TEST_F(SizeTreeTest, ScannedDirectoriesCountTotalDirs)
{
    tagTRV_FILE_DATE dates{1, 2, 3};
    TRV_SizeTree* root = Root();
    // "/" is added first as a scanned directory and counts as one itself. The three that follow
    // give the root 4 directories, "/" 3 and /x 2, since a node's total leaves out the node
    // itself.
    ASSERT_EQ(root->AddTree(&m_Operation, m_Report.GetMemPool(), m_Report.GetUserList(), "/", "/", &dates, 0x10,
                            "", 0, 0),
              1);
    for (const char* path : {"/x", "/x/y", "/x/z"})
        ASSERT_EQ(m_Report.AddDir(&m_Operation, path), 1);
    EXPECT_EQ(root->GetTotalDirs(), 4u);
    EXPECT_EQ(Dir("/")->GetTotalDirs(), 3u);
    EXPECT_EQ(Dir("/x")->GetTotalDirs(), 2u);
    // The Calc methods must agree with the running totals. No files were added here, so the item
    // total equals the directory total of 4.
    EXPECT_EQ(root->CalcTotalDirs(), 4u);
    EXPECT_EQ(root->CalcTotalItems(), 4u);
    EXPECT_EQ(Dir("/x/z")->CalcLevel(), 3u);
}

TEST_F(SizeTreeTest, NamesAndIds)
{
    ASSERT_EQ(AddFile("/a", "f", 1), 1);
    ASSERT_EQ(AddFile("/b/c", "f", 1), 1);
    char text[TRV_MAX_PATH];
    uint32_t length = 0;
    ASSERT_EQ(Dir("/b/c")->BuildFullName(text, sizeof(text), &length), 1);
    EXPECT_STREQ(text, "/b/c");
    // The reported length leaves out the terminating zero: "/b/c" is 4 characters.
    EXPECT_EQ(length, 4u);
    ASSERT_EQ(Dir("/")->BuildFullNameEx(text, sizeof(text), &length), 1);
    EXPECT_STREQ(text, "/");
    ASSERT_EQ(Root()->BuildFullName(text, sizeof(text), &length), 1);
    EXPECT_STREQ(text, "");
    ASSERT_EQ(Dir("/b/c")->BuildFullId(text, sizeof(text), &length), 1);
    // A full id lists the tree ids from the root down: root 0, "/" 0, b 1 because a was added
    // before it and took 0, then c 0.
    EXPECT_STREQ(text, "/0/0/1/0");

    TRV_SizeTree* node = nullptr;
    ASSERT_EQ(Root()->GetDirectoryById("/0", 0, &node), 1);
    EXPECT_EQ(node, Root());
    ASSERT_EQ(Root()->GetDirectoryById("/0/0/1/0", 0, &node), 1);
    EXPECT_EQ(node, Dir("/b/c"));
    // A well-formed id that leads to no node, here child 7 of the root, gives 0; the empty id
    // below is also reported as invalid.
    EXPECT_EQ(Root()->GetDirectoryById("/0/7", 0, &node), 0);
    ReportCapture capture;
    EXPECT_EQ(Root()->GetDirectoryById("", 0, &node), 0);
    EXPECT_TRUE(capture.Contains("TRV_SizeTree::GetDirectoryById: invalid full tree ID - "));

    // Cleared because the earlier lookups left a node in it. The numeric overload returns 1 even
    // when no child has the id, so a caller has to test the pointer, unlike with the text form,
    // which returns 0.
    node = nullptr;
    EXPECT_EQ(Dir("/")->GetDirectoryById(9u, &node), 1);
    EXPECT_EQ(node, nullptr);

    TRV_List<TRV_SizeTree*> list;
    ASSERT_EQ(Root()->GetTreeList(1, 0, &list), 1);
    ASSERT_EQ(list.Count(), 2u);
}

TEST_F(SizeTreeTest, SortModes)
{
    // The directory sub holds 5 + 5 = 10 bytes in two files, which places it between big (100) and
    // small (1) when sorting by size and ahead of both when sorting by file count.
    ASSERT_EQ(AddFile("/d/sub", "x", 5), 1);
    ASSERT_EQ(AddFile("/d/sub", "y", 5), 1);
    ASSERT_EQ(AddFile("/d", "big", 100), 1);
    ASSERT_EQ(AddFile("/d", "small", 1), 1);
    TRV_SizeTree* d = Dir("/d");
    struct Case {
        uint32_t Mode;
        std::vector<std::string> Order;
    } cases[] = {
        {0, {"big", "sub", "small"}},
        {2, {"small", "sub", "big"}},
        {1, {"sub"}},  // two files beat one each; the rest tie
        {3, {}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(d->SortItems(c.Mode, 0), 1);
        std::vector<std::string> names = ItemNames(d);
        // Guards the indexing below, since Order may name fewer items than the list has. Only the
        // given leading positions are compared; ties beyond them are left open.
        ASSERT_EQ(names.size(), 3u);
        for (size_t i = 0; i < c.Order.size(); ++i)
            EXPECT_EQ(names[i], c.Order[i]) << "mode " << c.Mode;
    }
    // Relies on mode 3 being the final case, because it reads the order that the loop's last sort
    // left behind.
    EXPECT_EQ(ItemNames(d).back(), "sub");  // mode 3: the directory last
    ReportCapture capture;
    EXPECT_EQ(d->SortItems(4, 0), 0);
    EXPECT_TRUE(capture.Contains("TRV_SizeTree::SortItems: invalid sorting mode - 4"));
}

TEST_F(SizeTreeTest, DeleteItemAdjustsOnlyThisNode)
{
    ASSERT_EQ(AddFile("/d/sub", "x", 5), 1);
    ASSERT_EQ(AddFile("/d", "f", 3), 1);
    TRV_SizeTree* d = Dir("/d");
    // Removing a subdirectory takes its whole totals off this node: 2 - 1 = 1 file and 8 - 5 = 3
    // bytes remain.
    ASSERT_EQ(d->DeleteItem("sub"), 1);
    EXPECT_EQ(d->GetTotalFiles(), 1u);
    EXPECT_EQ(d->GetTotalSpace(), 3u);
    ASSERT_EQ(d->DeleteItem("f"), 1);
    EXPECT_EQ(d->GetTotalFiles(), 0u);
    EXPECT_EQ(d->GetFileCount(), 0u);
    EXPECT_EQ(d->GetItemCount(), 0u);
    // A second delete of the same name finds nothing and returns 0.
    EXPECT_EQ(d->DeleteItem("f"), 0);
    EXPECT_EQ(Root()->GetTotalFiles(), 2u);  // ancestors are the caller's
}

TEST_F(SizeTreeTest, EvaluateActionRecordsResultsUpTheTree)
{
    // 3 << 20 is 3145728 bytes, exactly 3 MB, so the same file can be tested above the limit and
    // right at it.
    ASSERT_EQ(AddFile("/tmp/x", "f", 3 << 20), 1);
    TRV_SizeTree* x = Dir("/tmp/x");
    TRV_SizeAction action;
    action.SetCondUnits(1);
    action.SetCondType(0);
    action.SetCondValue(2);
    // Condition type 0 holds when the size is more than the value: 3 MB against 2 MB. A met
    // condition raises the action count of the report, of the node and of each of its ancestors by
    // one.
    ASSERT_EQ(x->EvaluateAction(&action, &m_Report), 1);
    EXPECT_EQ(m_Report.GetActionCount(), 1u);
    for (TRV_SizeTree* node : {x, Dir("/tmp"), Dir("/"), Root()})
        EXPECT_EQ(node->GetActionCount(), 1u);
    action.SetCondValue(3);  // 3 MB is not more than 3 MB
    // The result is 1 although the condition is not met; only the unchanged count tells that no
    // action was recorded.
    ASSERT_EQ(x->EvaluateAction(&action, &m_Report), 1);
    EXPECT_EQ(m_Report.GetActionCount(), 1u);
    // Type 2 with the same value is met at exact equality, which type 0 just refused.
    action.SetCondType(2);
    ASSERT_EQ(x->EvaluateAction(&action, &m_Report), 1);
    EXPECT_EQ(m_Report.GetActionCount(), 2u);

    // Free space in percent of the volume that holds the directory.
    struct statvfs volume {};
    ASSERT_EQ(statvfs("/tmp", &volume), 0);
    // Both counts are in the same block unit, so the block size cancels out. The long double keeps
    // the multiplication by 100 from overflowing, and the cast drops the fraction.
    uint32_t percent = static_cast<uint32_t>(static_cast<long double>(volume.f_bavail) * 100 / volume.f_blocks);
    action.SetCondUnits(7);
    action.SetCondType(1);
    // Type 1 holds when the measured value is below the limit. With 41.7 percent free, percent is
    // 41 and the limit 42, so the condition is met despite the dropped fraction.
    action.SetCondValue(percent + 1);
    ASSERT_EQ(x->EvaluateAction(&action, &m_Report), 1);
    EXPECT_EQ(m_Report.GetActionCount(), 3u);
    EXPECT_EQ(Root()->GetActionCount(), 3u);

    ReportCapture capture;
    action.SetCondUnits(8);
    EXPECT_EQ(x->EvaluateAction(&action, &m_Report), 0);
    EXPECT_TRUE(capture.Contains("TRV_SizeTree::EvaluateAction: invalid cond unit type - 8"));
}

TEST_F(SizeTreeTest, FilesPerDirectoryLimitKeepsTheLargestItems)
{
    TempDir dir;
    ASSERT_EQ(AddFile("/d/sub", "x", 1), 1);
    ASSERT_EQ(AddFile("/d", "f1", 50), 1);
    ASSERT_EQ(AddFile("/d", "f2", 60), 1);
    // The directory has three items: sub with 1 byte, f1 with 50 and f2 with 60. A limit of 2
    // keeps f2 and f1, largest first, and leaves out sub although it is a directory.
    m_Report.SetFilesPerDir(2);
    TRV_StringStor store;
    uint32_t error = 0;
    ASSERT_EQ(store.Create((dir / "tree.txt").c_str(), &error), 1);
    ASSERT_EQ(Dir("/d")->Serialize(&m_Report, &store, 0, nullptr), 1);
    ASSERT_EQ(store.Close(&error), 1);
    ASSERT_EQ(store.Open((dir / "tree.txt").c_str(), &error), 1);
    std::vector<std::string> lines;
    std::string line;
    while (store.GetNextString(line))
        lines.push_back(line);
    // The five lines are the section line with the name, the descriptor, the item count and two
    // items. The count on the third line is the number written, 2, not the 3 items held in memory.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "T d");
    EXPECT_EQ(lines[2], "2");
    EXPECT_NE(lines[3].find(" f2"), std::string::npos);
    EXPECT_NE(lines[4].find(" f1"), std::string::npos);
}

TEST_F(SizeTreeTest, NamelessFileLineByVersion)
{
    TempDir dir;
    const std::string path = dir / "tree.txt";
    {
        TRV_StringStor store;
        uint32_t error = 0;
        ASSERT_EQ(store.Create(path.c_str(), &error), 1);
        // The columns begin with the tree id, then the directory total; the fourth is the total
        // file count and the fifth the total space, here 10 + 20 = 30. The last one is the last
        // access date.
        store.WriteString("0 0 2 2 30 0 0 0 0 0 0");   // v3 descriptor
        store.WriteString("2");
        store.WriteString("10 0 0 1 2 3");              // no name
        store.WriteString("20 0 0 1 2 3 named");
        ASSERT_EQ(store.Close(&error), 1);
    }
    {
        ReportCapture capture;
        TRV_SizeReport report(nullptr, nullptr, nullptr);
        TRV_StringStor store;
        uint32_t error = 0;
        ASSERT_EQ(store.Open(path.c_str(), &error), 1);
        // In version 3 a line without a name is reported and skipped, and loading goes on with the
        // next item, so the tree ends up with one item although the count line says 2.
        ASSERT_EQ(report.GetSizeTree()->Deserialize(&report, &store, report.GetMemPool(), nullptr, 3), 1);
        EXPECT_TRUE(capture.Contains("File without file name detected in directory - "));
        EXPECT_EQ(ItemNames(report.GetSizeTree()), std::vector<std::string>{"named"});
    }
    {
        // The same lines read as version 2 (no TotalDirs column) fail.
        TRV_StringStor store;
        uint32_t error = 0;
        ASSERT_EQ(store.Create(path.c_str(), &error), 1);
        store.WriteString("0 2 2 30 0 0 0 0 0 0");
        store.WriteString("1");
        store.WriteString("10 0 0 1 2 3");
        ASSERT_EQ(store.Close(&error), 1);
        ReportCapture capture;
        TRV_SizeReport report(nullptr, nullptr, nullptr);
        ASSERT_EQ(store.Open(path.c_str(), &error), 1);
        EXPECT_EQ(report.GetSizeTree()->Deserialize(&report, &store, report.GetMemPool(), nullptr, 2), 0);
    }
}

TEST_F(SizeTreeTest, BadLinesNameTheMissingField)
{
    // Each case stops one step further into the format: no descriptor, a descriptor with too few
    // columns, a last column that is no number, no item count, no item line, and an item line that
    // ends before its third column, the user id.
    struct Case {
        std::vector<std::string> Lines;
        const char* Message;
    } cases[] = {
        {{}, "TRV_SizeTree::Deserialize: cannot read tree descriptor"},
        {{"0 0 0"}, "TRV_SizeTree::Deserialize: invalid tree descriptor data, cannot get total file count"},
        {{"0 0 0 0 0 0 0 0 0 0 x"}, "invalid tree descriptor data, cannot get last access date"},
        {{"0 0 0 0 0 0 0 0 0 0 0"}, "TRV_SizeTree::Deserialize: cannot read item count string"},
        {{"0 0 0 0 0 0 0 0 0 0 0", "1"}, "TRV_SizeTree::Deserialize: cannot read item data string"},
        {{"0 0 0 0 0 0 0 0 0 0 0", "1", "5 0"}, "TRV_SizeTree::Deserialize: Invalid file data, cannot get user id"},
    };
    TempDir dir;
    const std::string path = dir / "tree.txt";
    for (const Case& c : cases) {
        TRV_StringStor store;
        uint32_t error = 0;
        ASSERT_EQ(store.Create(path.c_str(), &error), 1);
        // WriteString takes a printf-style format, so a ready line is passed as an argument rather
        // than as the format.
        for (const std::string& line : c.Lines)
            store.WriteString("%s", line.c_str());
        ASSERT_EQ(store.Close(&error), 1);
        ReportCapture capture;
        // A new report for each case keeps nodes from an earlier refused load out of the next one.
        TRV_SizeReport report(nullptr, nullptr, nullptr);
        ASSERT_EQ(store.Open(path.c_str(), &error), 1);
        EXPECT_EQ(report.GetSizeTree()->Deserialize(&report, &store, report.GetMemPool(), nullptr, 3), 0);
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
    }
}

// Adding a file straight to its directory's node gives the same tree, the
// same owners and the same totals as adding it from the root; where the
// node cannot take it that way nothing changes.
TEST_F(SizeTreeTest, AddFileHereEqualsAddFileFromTheRoot)
{
    struct File {
        const char* Dir;
        const char* Name;
        uint64_t Size;
        const char* Owner;
    };
    const File files[] = {
        {"/data", "top.bin", 1000, "alice"},  {"/data/a b", "empty", 0, "bob"},
        {"/data/a b", "x", 7, "alice"},       {"/data/a b/deep", "new\nline", 30, "carol"},
        {"//host/share/d", "net", 5, "bob"},  {"/data", "second", 12, ""},
    };
    // The item limit applies on both routes. When deep arrives, "a b" already holds empty and x,
    // yet deep is still found later: the limit leaves out files, not directories.
    m_Operation.SetItemsPerLevel(2);
    TRV_SizeReport other(nullptr, nullptr, nullptr);
    TRV_FileTask task;
    for (const File& f : files) {
        ASSERT_EQ(AddFile(f.Dir, f.Name, f.Size, f.Owner), 1);
        FillFileTask(&task, f.Dir, f.Name, f.Size, f.Owner);
        TRV_SizeTree* node = nullptr;
        // The first file of a directory goes in from the root, which creates the node; later ones
        // go straight to it. In this list only x and second take the direct route.
        if (other.GetSizeTree()->FindDirectory(f.Dir, &node)) {
            ASSERT_EQ(node->AddFileHere(&m_Operation, other.GetMemPool(), other.GetUserList(), &task), 1) << f.Name;
        } else {
            ASSERT_EQ(other.AddFile(&m_Operation, &task), 1);
            ASSERT_EQ(other.GetSizeTree()->FindDirectory(f.Dir, &node), 1);
        }
    }
    EXPECT_EQ(DumpTree(other.GetSizeTree()), DumpTree(Root()));
    // Equal counts are required first, because the loop below stops at the end of the shorter
    // list. Walking both in step also checks that owners were created in the same order.
    ASSERT_EQ(other.GetUserList()->Count(), m_Report.GetUserList()->Count());
    for (auto *a = m_Report.GetUserList()->GetHead(), *b = other.GetUserList()->GetHead(); a && b;
         a = a->m_Next, b = b->m_Next) {
        EXPECT_STREQ(a->m_Item->GetUserName(), b->m_Item->GetUserName());
        EXPECT_EQ(a->m_Item->GetTotalFiles(), b->m_Item->GetTotalFiles());
        EXPECT_EQ(a->m_Item->GetTotalSpace(), b->m_Item->GetTotalSpace());
    }

    // Below the report levels the node does not take the file.
    m_Operation.SetReportLevels(2);
    TRV_SizeTree* deep = nullptr;
    ASSERT_EQ(other.GetSizeTree()->FindDirectory("/data/a b/deep", &deep), 1);
    const std::string before = DumpTree(other.GetSizeTree());
    FillFileTask(&task, "/data/a b/deep", "late", 3);
    EXPECT_EQ(deep->AddFileHere(&m_Operation, other.GetMemPool(), other.GetUserList(), &task), 0);
    EXPECT_EQ(DumpTree(other.GetSizeTree()), before);
    TRV_SizeTree* missing = nullptr;
    EXPECT_EQ(other.GetSizeTree()->FindDirectory("/data/nothing", &missing), 0);
    // top.bin exists in /data but is a file, so a directory lookup does not return it.
    EXPECT_EQ(other.GetSizeTree()->FindDirectory("/data/top.bin", &missing), 0);
}

// Scanned directories added below their parent's node build the tree that
// adding them from the root builds: the same nodes, values, directory counts
// and owners; a directory entered twice keeps its first values and counts
// again, as from the root.
TEST_F(SizeTreeTest, AddTreeHereEqualsAddTreeFromTheRoot)
{
    // Within this test the local type hides the fixture's Dir method, so nodes are looked up with
    // FindDirectory instead.
    struct Dir {
        const char* Path;
        uint32_t Attributes;
        const char* Owner;
    };
    const Dir dirs[] = {
        {"/data", 0x10, "alice"},      {"/data/a b", 0x11, "bob"}, {"/data/a b/deep", 0x12, ""},
        {"/data/a b", 0x13, "carol"},  {"/data/c", 0x14, "bob"},   {"//host/share", 0x15, "bob"},
        {"//host/share/d", 0x16, "dave"},
    };
    TRV_SizeReport other(nullptr, nullptr, nullptr);
    for (const Dir& d : dirs) {
        // Dates are derived from the attributes so that each entry has its own: 0x10 is 16 and
        // gives 160, 320 and 480. The second "/data/a b" entry thus carries different values, and
        // overwriting the first ones would show in the dump if only one route did it.
        const tagTRV_FILE_DATE dates{d.Attributes * 10ull, d.Attributes * 20ull, d.Attributes * 30ull};
        ASSERT_EQ(Root()->AddTree(&m_Operation, m_Report.GetMemPool(), m_Report.GetUserList(), "", d.Path, &dates,
                                  d.Attributes, d.Owner, 0, 0),
                  1);
        const std::string path = d.Path;
        const size_t slash = path.rfind('/');
        TRV_SizeTree* parent = nullptr;
        TRV_SizeTree* node = nullptr;
        // The text before the last slash is the parent and the rest is the name: "/data/a b"
        // splits at 5 into "/data" and "a b". For "/data" the slash is at 0 and leaves no parent
        // path, so it goes in from the root.
        if (slash > 1 && other.GetSizeTree()->FindDirectory(path.substr(0, slash).c_str(), &parent)) {
            ASSERT_EQ(parent->AddTreeHere(&m_Operation, other.GetMemPool(), other.GetUserList(),
                                          path.c_str() + slash + 1, &dates, d.Attributes, d.Owner, &node),
                      1)
                << d.Path;
        } else {
            ASSERT_EQ(other.GetSizeTree()->AddTree(&m_Operation, other.GetMemPool(), other.GetUserList(), "", d.Path,
                                                   &dates, d.Attributes, d.Owner, 0, 0),
                      1);
            ASSERT_EQ(other.GetSizeTree()->FindDirectory(d.Path, &node), 1);
        }
        TRV_SizeTree* expected = nullptr;
        ASSERT_EQ(other.GetSizeTree()->FindDirectory(d.Path, &expected), 1);
        // The node handed back must be the very one that a lookup by path finds, also when the
        // directory was already there.
        EXPECT_EQ(node, expected) << d.Path;
    }
    EXPECT_EQ(DumpTree(other.GetSizeTree()), DumpTree(Root()));
    ASSERT_EQ(other.GetUserList()->Count(), m_Report.GetUserList()->Count());

    // Not taken, with nothing changed: a name that is not one component,
    // a node where the report levels end.
    TRV_SizeTree* data = nullptr;
    ASSERT_EQ(other.GetSizeTree()->FindDirectory("/data", &data), 1);
    const std::string before = DumpTree(other.GetSizeTree());
    TRV_SizeTree* node = nullptr;
    for (const char* name : {"", "x/y"})
        EXPECT_EQ(data->AddTreeHere(&m_Operation, other.GetMemPool(), other.GetUserList(), name, nullptr, 0, "",
                                    &node),
                  0)
            << name;
    // /data is at level 2, so with this limit it may have no children and even a plain name is
    // refused.
    m_Operation.SetReportLevels(2);
    EXPECT_EQ(data->AddTreeHere(&m_Operation, other.GetMemPool(), other.GetUserList(), "e", nullptr, 0, "", &node), 0);
    EXPECT_EQ(DumpTree(other.GetSizeTree()), before);
}

// A report file whose sections nest deeper than any path can reach is
// refused with a message, without exhausting the stack.
TEST_F(SizeTreeTest, SectionsNestedBeyondAnyPathAreRefused)
{
    TempDir dir;
    const std::string path = dir / "tree.txt";
    {
        TRV_StringStor store;
        uint32_t error = 0;
        ASSERT_EQ(store.Create(path.c_str(), &error), 1);
        // A load into an existing node starts at the descriptor; only nested directories are
        // introduced by a "T" line with their name.
        store.WriteString("0 0 0 0 0 0 0 0 0 0 0");
        store.WriteString("1");
        // Each section declares one item, which is the next section, so the levels form a single
        // chain that ends in one file line. Three times the limit makes sure the load has to stop
        // inside the chain.
        for (uint32_t level = 0; level < 3 * TRV_SIZE_TREE_MAX_DEPTH; ++level) {
            store.WriteString("T a");
            store.WriteString("0 0 0 0 0 0 0 0 0 0 0");
            store.WriteString("1");
        }
        store.WriteString("1 0 0 0 0 0 f");
        ASSERT_EQ(store.Close(&error), 1);
    }
    ReportCapture capture;
    TRV_SizeReport report(nullptr, nullptr, nullptr);
    TRV_StringStor store;
    uint32_t error = 0;
    ASSERT_EQ(store.Open(path.c_str(), &error), 1);
    EXPECT_EQ(report.GetSizeTree()->Deserialize(&report, &store, report.GetMemPool(), nullptr, 3), 0);
    // The limit is spelled out in the expected text, so a change to it has to be followed here.
    EXPECT_TRUE(capture.Contains("TRV_SizeTree::Deserialize: directories nested deeper than 4096 levels - a"));
}

// A directory with many subdirectories and files: every child is found by
// name, also after sorting, deleting and adding again; a file never stands
// for a directory; of two loaded sections of one name the first is found.
TEST_F(SizeTreeTest, WideDirectoryFindsEveryChild)
{
    constexpr int kWide = 300;
    // Every subdirectory gets its own size, 1 + i, so a lookup that returns a wrong neighbour is
    // noticed. The files named like "d5.file" share their beginning with a directory and must not
    // be taken for it.
    for (int i = 0; i < kWide; ++i) {
        ASSERT_EQ(AddFile("/w/d" + std::to_string(i), "f", 1 + i), 1);
        ASSERT_EQ(AddFile("/w", "d" + std::to_string(i) + ".file", 1), 1);
    }
    ASSERT_EQ(AddFile("/w", "plain", 1), 1);
    TRV_SizeTree* wide = Dir("/w");
    ASSERT_NE(wide, nullptr);
    // 300 directories, 300 files beside them and plain make 601 items. The file total is also 601,
    // as each directory holds one file.
    EXPECT_EQ(wide->GetItemCount(), 2u * kWide + 1);
    EXPECT_EQ(wide->GetTotalFiles(), 2u * kWide + 1);
    // Looks the child up through both FindDirectory and GetDirectory and expects the same node.
    // The ASSERT macros leave only this lambda, so a failed check does not end the test.
    auto check = [&](int i) {
        const std::string name = "/w/d" + std::to_string(i);
        TRV_SizeTree* byPath = nullptr;
        TRV_SizeTree* byWalk = nullptr;
        ASSERT_EQ(Root()->FindDirectory(name.c_str(), &byPath), 1) << name;
        ASSERT_EQ(Root()->GetDirectory(name.c_str(), &byWalk), 1) << name;
        EXPECT_EQ(byPath, byWalk);
        EXPECT_STREQ(byPath->GetName(), ("d" + std::to_string(i)).c_str());
        EXPECT_EQ(byPath->GetTotalSpace(), static_cast<uint64_t>(1 + i));
    };
    for (int i = 0; i < kWide; ++i)
        check(i);
    TRV_SizeTree* none = nullptr;
    EXPECT_EQ(Root()->FindDirectory("/w/plain", &none), 0);
    // "d" begins the name of every subdirectory but is none of them, so names must match in full.
    EXPECT_EQ(Root()->FindDirectory("/w/d", &none), 0);

    // Sorting reorders the items, and lookups by name must still work afterwards; every seventh
    // child is taken as a sample.
    ASSERT_EQ(wide->SortItems(0, 0), 1);
    for (int i = 0; i < kWide; i += 7)
        check(i);
    ASSERT_EQ(wide->DeleteItem("d5"), 1);
    EXPECT_EQ(Root()->FindDirectory("/w/d5", &none), 0);
    check(6);
    ASSERT_EQ(AddFile("/w/d5", "again", 2), 1);
    TRV_SizeTree* again = nullptr;
    ASSERT_EQ(Root()->FindDirectory("/w/d5", &again), 1);
    // The deleted d5 held 6 bytes. A total of 2 shows that adding it again made a new node instead
    // of reviving the old one, which would give 8.
    EXPECT_EQ(again->GetTotalSpace(), 2u);
    EXPECT_EQ(again->GetItemList()->Name, std::string("again"));

    TempDir dirs;
    const std::string path = dirs / "tree.txt";
    {
        TRV_StringStor store;
        uint32_t error = 0;
        ASSERT_EQ(store.Create(path.c_str(), &error), 1);
        store.WriteString("0 0 0 0 0 0 0 0 0 0 0");
        store.WriteString("%d", kWide + 1);
        // Runs to kWide inclusive, so 301 sections are written and the last repeats the name "d0".
        // Id and total space both equal i, so the two are told apart: the first has id 0, the
        // repeat 300.
        for (int i = 0; i <= kWide; ++i) {
            store.WriteString("T %s", i == kWide ? "d0" : ("d" + std::to_string(i)).c_str());
            store.WriteString("%d 0 0 0 %d 0 0 0 0 0 0", i, i);
            store.WriteString("0");
        }
        ASSERT_EQ(store.Close(&error), 1);
    }
    TRV_SizeReport loaded(nullptr, nullptr, nullptr);
    TRV_StringStor store;
    uint32_t error = 0;
    ASSERT_EQ(store.Open(path.c_str(), &error), 1);
    ASSERT_EQ(loaded.GetSizeTree()->Deserialize(&loaded, &store, loaded.GetMemPool(), nullptr, 3), 1);
    TRV_SizeTree* first = nullptr;
    // The sections were loaded directly below the root, without a "/" node, so the lookup path has
    // no leading slash.
    ASSERT_EQ(loaded.GetSizeTree()->FindDirectory("d0", &first), 1);
    EXPECT_EQ(first->GetTreeId(), 0u);
    ASSERT_EQ(loaded.GetSizeTree()->FindDirectory("d299", &first), 1);
    EXPECT_EQ(first->GetTotalSpace(), 299u);
}
