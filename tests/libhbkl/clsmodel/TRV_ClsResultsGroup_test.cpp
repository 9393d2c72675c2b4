/*
 * Checks how a tree of result groups is built, searched, counted, merged, sorted and stored, both
 * as text lines in a TRV_StringStor and as nested TRV_ConfigObj objects. Each test starts from the
 * same fixture tree; its classes are registered in the module, and groups list pointers to them,
 * so one class can sit in several groups. Round trips write a tree, read it into a separate group
 * on the same module and compare the GroupText of both. Cases with an expected report keep a
 * ReportCapture alive across the failing call. The depth tests go up to TRV_CLS_RESULTS_MAX_DEPTH,
 * in part on a thread with a small stack.
 */
#include "clsmodel/TRV_ClsResultsGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "libhbkl/clsmodel/ClsResultsTestSupport.h"
#include "support/ReportCapture.h"
#include "support/SmallStack.h"
#include "support/TempDir.h"

using namespace clsres_test;

namespace {

using Strings = std::vector<std::string>;

// Walks the links in list order, so comparing the result checks the order as well as the content.
// The list itself must not be null; an empty one gives an empty vector.
Strings GroupNames(const TRV_List<TRV_ClsResultsGroup*>* list)
{
    Strings names;
    for (auto* n = list->GetHead(); n; n = n->m_Next)
        names.push_back(n->m_Item->GetGroupName());
    return names;
}

Strings ClassNames(const TRV_List<TRV_ClsResultsClass*>* list)
{
    Strings names;
    for (auto* n = list->GetHead(); n; n = n->m_Next)
        names.push_back(n->m_Item->GetClassName());
    return names;
}

// A module with one top-level group "Top" holding "A", "B" and the
// sub-groups "S1" (lists "A", "C") and "S2" (lists "A").
class ClsResultsGroupTest : public ::testing::Test {
protected:
    // Order matters here: ids are handed out per parent in the order of adding, so S1 gets 0 and
    // S2 gets 1, and the expected id paths and stored texts rely on that.
    void SetUp() override
    {
        ASSERT_EQ(m_Module.AddGroup("Top", &m_Top), 1);
        ASSERT_EQ(m_Top->AddGroup("S1", &m_S1), 1);
        ASSERT_EQ(m_Top->AddGroup("S2", &m_S2), 1);
        // The letter gives the slot: "A" goes to m_Classes[0], "B" to [1] and "C" to [2].
        for (const char* name : {"A", "B", "C"})
            ASSERT_EQ(m_Module.AddClass(name, &m_Classes[name[0] - 'A']), 1);
        // Top lists two classes, S1 two and S2 one, which makes five listings of three classes;
        // the totals expected in the tests count listings.
        m_Top->AddClass(m_Classes[0]);
        m_Top->AddClass(m_Classes[1]);
        m_S1->AddClass(m_Classes[0]);
        m_S1->AddClass(m_Classes[2]);
        m_S2->AddClass(m_Classes[0]);
    }

    // Reads until GetNextString finds no more, and returns the lines without their line ends,
    // ready to compare with a literal list.
    std::vector<std::string> Lines(const std::string& path)
    {
        TRV_StringStor in;
        uint32_t error = 0;
        in.Open(path.c_str(), &error);
        Strings lines;
        std::string line;
        while (in.GetNextString(line))
            lines.push_back(line);
        return lines;
    }

    // Writes to the same file on every call, so a result must be read before the next call
    // replaces it. The group is written as being at depth level, and groups at depth levels are
    // the last ones written.
    std::string WriteText(const TRV_ClsResultsGroup* group, uint32_t level, uint32_t levels)
    {
        std::string path = m_Dir / "group.txt";
        TRV_StringStor out;
        uint32_t error = 0;
        out.Create(path.c_str(), &error);
        EXPECT_EQ(group->Serialize(&out, level, levels), 1);
        // Closed before the path is returned, because the caller opens the file again to read it.
        out.Close(&error);
        return path;
    }

    // Turns hand-made lines into a file for the reader. It also reuses one file name, so a second
    // call replaces the text of the first.
    std::string WriteLines(const Strings& lines)
    {
        std::string path = m_Dir / "lines.txt";
        TRV_StringStor out;
        uint32_t error = 0;
        out.Create(path.c_str(), &error);
        // WriteString takes a format, so the line is passed as an argument of "%s"; a percent sign
        // in the line is then plain text.
        for (const std::string& line : lines)
            out.WriteString("%s", line.c_str());
        out.Close(&error);
        return path;
    }

    TempDir m_Dir;
    TRV_ClsResultsModule m_Module{nullptr};
    // These pointers are filled by AddGroup and are not deleted by the tests. Once a test removes
    // a group with DeleteGroup or ClearAll, its pointer must not be followed any more.
    TRV_ClsResultsGroup* m_Top = nullptr;
    TRV_ClsResultsGroup* m_S1 = nullptr;
    TRV_ClsResultsGroup* m_S2 = nullptr;
    TRV_ClsResultsClass* m_Classes[3] = {};
};

// The saved configuration form of the fixture with "S1a" (lists "B",
// 7 files) and "S1b" below "S1".
const std::string kStoredConfigText = R"(HBKCFG 1
O Top
F4 Id=0
F1 Name=Top
F4 FileCount=0
F5 TotalSize=0
O GroupList
O S1
F4 Id=0
F1 Name=S1
F4 FileCount=0
F5 TotalSize=0
O GroupList
O S1a
F4 Id=0
F1 Name=S1a
F4 FileCount=7
F5 TotalSize=0
O ClassList
F1 B=
E
E
O S1b
F4 Id=1
F1 Name=S1b
F4 FileCount=0
F5 TotalSize=0
E
E
O ClassList
F1 A=
F1 C=
E
E
O S2
F4 Id=1
F1 Name=S2
F4 FileCount=0
F5 TotalSize=0
O ClassList
F1 A=
E
E
E
O ClassList
F1 A=
F1 B=
E
E
)";

}  // namespace

TEST_F(ClsResultsGroupTest, BuildingAndLookups)
{
    TRV_ClsResultsGroup* found = nullptr;
    EXPECT_EQ(m_S1->GetGroupId(), 0u);
    EXPECT_EQ(m_S2->GetGroupId(), 1u);
    EXPECT_EQ(m_S1->GetParentGroup(), m_Top);
    EXPECT_EQ(m_S1->GetModule(), &m_Module);
    // Adding a name that exists succeeds and hands back the group already there, without making a
    // second one.
    ASSERT_EQ(m_Top->AddGroup("S1", &found), 1);
    EXPECT_EQ(found, m_S1);
    ReportCapture capture;
    EXPECT_EQ(m_Top->AddGroup("", &found), 0);
    EXPECT_EQ(m_Top->AddGroup(nullptr, &found), 0);
    EXPECT_TRUE(capture.Contains("Invalid group name"));

    // The class is already listed, so the call reports success and the list stays at "A", "B".
    EXPECT_EQ(m_Top->AddClass(m_Classes[0]), 1);
    EXPECT_EQ(ClassNames(m_Top->GetClassList()), (Strings{"A", "B"}));
    EXPECT_EQ(m_Top->GetClassList()->GetHead()->m_Id, TRV_NO_ID);
    // Listings are counted over the whole subtree: 2 in Top, 2 in S1 and 1 in S2. "A" counts three
    // times.
    EXPECT_EQ(m_Top->GetTotalClassCount(), 5u);
    // The argument type picks the lookup: 1u is the id within this parent, a string is the name.
    // Names are case-sensitive, and direct children are searched.
    ASSERT_EQ(m_Top->GetGroup(1u, &found), 1);
    EXPECT_EQ(found, m_S2);
    ASSERT_EQ(m_Top->GetGroup("S2", &found), 1);
    EXPECT_EQ(m_Top->GetGroup("s2", &found), 0);
    TRV_ClsResultsClass* cls = nullptr;
    EXPECT_EQ(m_Top->GetClass("C", &cls), 0);  // own list only
    EXPECT_EQ(m_S1->GetClass("C", &cls), 1);
    // Unlike GetGroup, FindGroup takes the starting group itself into account, so Top finds "Top".
    ASSERT_EQ(m_Top->FindGroup("S2", &found), 1);
    EXPECT_EQ(found, m_S2);
    ASSERT_EQ(m_Top->FindGroup("Top", &found), 1);
    EXPECT_EQ(found, m_Top);
    EXPECT_EQ(m_Top->IsClassInGroup("C"), 1);
    EXPECT_EQ(m_S2->IsClassInGroup("C"), 0);
    // Sub-groups are tried before the group's own list: Top lists "A" too, yet S1 is the answer.
    // Top is returned for "B" since no sub-group lists it.
    ASSERT_EQ(m_Top->GetFirstClassGroup(m_Classes[0], &found), 1);
    EXPECT_EQ(found, m_S1);
    ASSERT_EQ(m_Top->GetFirstClassGroup(m_Classes[1], &found), 1);
    EXPECT_EQ(found, m_Top);
    TRV_List<TRV_ClsResultsGroup*> groups;
    // The same order shows here: a parent comes after its sub-groups.
    ASSERT_EQ(m_Top->GetClassGroups(m_Classes[0], &groups), 1);
    EXPECT_EQ(GroupNames(&groups), (Strings{"S1", "S2", "Top"}));

    ASSERT_EQ(m_Top->DeleteClass("B"), 1);
    // Taking out a class that is not listed still returns 1, whereas DeleteGroup with an unknown
    // name returns 0.
    EXPECT_EQ(m_Top->DeleteClass("nothing"), 1);
    EXPECT_EQ(ClassNames(m_Top->GetClassList()), (Strings{"A"}));
    EXPECT_EQ(m_Module.GetClass("B", &cls), 1);  // the class stays
    // Clears "A" from the whole subtree. Of the five listings, "B" went before and the three of
    // "A" go now, which leaves "C" in S1.
    m_Top->DeleteClassReferences(m_Classes[0]);
    EXPECT_EQ(m_Top->GetTotalClassCount(), 1u);
    EXPECT_EQ(m_Top->DeleteGroup("S9"), 0);
    EXPECT_EQ(m_Top->DeleteGroup(nullptr), 0);
    ASSERT_EQ(m_Top->DeleteGroup("S1"), 1);
    EXPECT_EQ(GroupNames(m_Top->GetGroupList()), (Strings{"S2"}));

    // ClearAll keeps the sub-group id counter going.
    ASSERT_EQ(m_Top->ClearAll(), 1);
    EXPECT_EQ(m_Top->GetGroupCount(), 0u);
    EXPECT_EQ(m_Top->GetClassCount(), 0u);
    ASSERT_EQ(m_Top->AddGroup("S3", &found), 1);
    // Ids 0 and 1 were used by S1 and S2, so the next one is 2 although the list was emptied.
    EXPECT_EQ(found->GetGroupId(), 2u);
}

// Update walks the subtree and counts the file in a group if that group or one below it lists the
// class. The group counts once, however many of its listings match.
TEST_F(ClsResultsGroupTest, AGroupCountsAFileOncePerAddition)
{
    auto task = MakeTask(Spec("/d/a", 10, 4096));
    // "A" sits in both sub-groups and in Top itself.
    EXPECT_EQ(m_Top->Update(m_Classes[0], task.get()), 1);
    EXPECT_EQ(m_Top->GetFileCount(), 1u);
    // The size added is the counted size 4096, not the file's own 10 bytes.
    EXPECT_EQ(m_Top->GetTotalSize(), 4096u);
    EXPECT_EQ(m_S1->GetFileCount(), 1u);
    EXPECT_EQ(m_S2->GetFileCount(), 1u);
    // "B" is listed by Top only.
    EXPECT_EQ(m_Top->Update(m_Classes[1], task.get()), 1);
    EXPECT_EQ(m_Top->GetFileCount(), 2u);
    EXPECT_EQ(m_S1->GetFileCount(), 1u);
    TRV_ClsResultsClass* loose = nullptr;
    m_Module.AddClass("Loose", &loose);
    // No group below Top lists this class, so Update returns 0 and leaves the counters as they
    // were.
    EXPECT_EQ(m_Top->Update(loose, task.get()), 0);
    EXPECT_EQ(m_Top->GetFileCount(), 2u);

    m_S1->SetFilterFiles(1);
    // Reset clears the file counters through the subtree, but keeps the filter counters and the
    // class lists.
    ASSERT_EQ(m_Top->Reset(), 1);
    EXPECT_EQ(m_Top->GetFileCount(), 0u);
    EXPECT_EQ(m_S1->GetFileCount(), 0u);
    EXPECT_EQ(m_S1->GetFilterFiles(), 1u);
    EXPECT_EQ(m_Top->GetClassCount(), 2u);
}

// Removal starts at one group and lowers the counters of each parent up to the module, the
// opposite direction to Update, which starts at the top.
TEST_F(ClsResultsGroupTest, RemoveFileWalksUpToTheModule)
{
    auto task = MakeTask(Spec("/d/a", 10, 4096));
    // "C" is listed by S1, so this one call raises both S1 and Top to one file.
    m_Top->Update(m_Classes[2], task.get());
    m_Module.SetTotalFiles(1);
    m_Module.SetTotalSpace(4096);
    m_S1->SetFilterFiles(1);
    m_S1->SetFilterSpace(10000);
    tagTRV_HBK_FILE_EX entry{};
    entry.Size = 10;
    entry.CountedSize = 4096;
    // With 1 as the first argument the filter counters drop too. CountedSize is what is
    // subtracted, so the filter space goes from 10000 to 5904.
    ASSERT_EQ(m_S1->RemoveFile(1, &entry), 1);
    EXPECT_EQ(m_S1->GetFileCount(), 0u);
    EXPECT_EQ(m_S1->GetTotalSize(), 0u);
    EXPECT_EQ(m_S1->GetFilterFiles(), 0u);
    EXPECT_EQ(m_S1->GetFilterSpace(), 10000u - 4096);
    EXPECT_EQ(m_Top->GetFileCount(), 0u);
    EXPECT_EQ(m_Module.GetTotalFiles(), 0u);
    EXPECT_EQ(m_Module.GetTotalSpace(), 0u);
    // Nothing left to remove: the counters stay at 0.
    ASSERT_EQ(m_S1->RemoveFile(0, &entry), 1);
    EXPECT_EQ(m_S1->GetFileCount(), 0u);
    EXPECT_EQ(m_Top->GetTotalSize(), 0u);
}

// A group's id is unique only among its siblings, so a full id is the chain of ids from the
// top-level group down: Top 0, S2 1 and the new group 0 give "/0/1/0". The length leaves out the
// terminating null.
TEST_F(ClsResultsGroupTest, PathsAndIds)
{
    TRV_ClsResultsGroup* deep = nullptr;
    ASSERT_EQ(m_S2->AddGroup("Deep, \"odd\" name", &deep), 1);
    char buffer[128];
    uint32_t length = 0;
    ASSERT_EQ(deep->BuildFullGroupId(buffer, sizeof(buffer), &length), 1);
    EXPECT_STREQ(buffer, "/0/1/0");
    EXPECT_EQ(length, 6u);
    ASSERT_EQ(deep->BuildFullPath(buffer, sizeof(buffer), nullptr), 1);
    EXPECT_STREQ(buffer, "/Top/S2/Deep, \"odd\" name");
    ASSERT_EQ(deep->BuildFullName(buffer, sizeof(buffer), nullptr), 1);
    // The name form puts the byte 4 before each name. The octal escape ends at the first character
    // that is no octal digit, so the letter after it is not swallowed.
    EXPECT_STREQ(buffer, "\4Top\4S2\4Deep, \"odd\" name");
    ASSERT_EQ(deep->BuildFullFilePath(buffer, sizeof(buffer), nullptr), 1);
    EXPECT_STREQ(buffer, "/Top/S2/Deep, \"odd\" name");

    // Bounded: a path that does not fit is cut and refused.
    ReportCapture capture;
    // Eight bytes hold seven characters and the null, so the text is cut right after "/Top/S2".
    // The length tells what was stored, while the report shows more of the path than the buffer
    // could take.
    EXPECT_EQ(deep->BuildFullPath(buffer, 8, &length), 0);
    EXPECT_STREQ(buffer, "/Top/S2");
    EXPECT_EQ(length, 7u);
    EXPECT_TRUE(capture.Contains("TRV_ClsResultsGroup::BuildFullPath: text does not fit - /Top/S2/Deep"));
    // The longest names at every level still fit a path-sized buffer.
    std::string longName(259, 'n');
    TRV_ClsResultsGroup* g = m_Top;
    // The result is written back into g, so each new group becomes the parent of the next.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(g->AddGroup(longName.c_str(), &g), 1);
    std::vector<char> big(TRV_MAX_PATH);
    ASSERT_EQ(g->BuildFullName(big.data(), TRV_MAX_PATH, &length), 1);
    EXPECT_EQ(length, 4u + 10 * 260);

    // Position is where parsing of the id text goes on, and the call may move it, so it is set
    // back to 0 before each lookup.
    uint32_t position = 0;
    TRV_ClsResultsGroup* found = nullptr;
    // The ids are relative to the group asked: Top's own id is left out, 1 leads to S2 and 0 to
    // its first child.
    ASSERT_EQ(m_Top->GetGroupById("/1/0", &position, &found), 1);
    EXPECT_EQ(found, deep);
    position = 0;
    ASSERT_EQ(m_Top->GetGroupById("", &position, &found), 1);
    EXPECT_EQ(found, m_Top);
    position = 0;
    // An id that no child has and a part that is not a number both give 0.
    EXPECT_EQ(m_Top->GetGroupById("/7", &position, &found), 0);
    position = 0;
    EXPECT_EQ(m_Top->GetGroupById("/x", &position, &found), 0);
}

// Groups are matched by name and their counts added: Top gets 1 + 5 and S1 gets 1 + 2. S3 is
// missing here and is created, while S2 has no counterpart and stays.
TEST_F(ClsResultsGroupTest, MergeAddsCountsGroupsAndClasses)
{
    TRV_ClsResultsModule other(nullptr);
    TRV_ClsResultsGroup* top = nullptr;
    TRV_ClsResultsGroup* s1 = nullptr;
    TRV_ClsResultsGroup* s3 = nullptr;
    TRV_ClsResultsClass* c = nullptr;
    TRV_ClsResultsClass* b = nullptr;
    other.AddGroup("Top", &top);
    top->AddGroup("S1", &s1);
    top->AddGroup("S3", &s3);
    other.AddClass("C", &c);
    other.AddClass("B", &b);
    top->SetFileCount(5);
    top->SetTotalSize(500);
    s1->SetFileCount(2);
    s3->SetFileCount(3);
    s3->AddClass(b);
    top->AddClass(c);
    m_Top->SetFileCount(1);
    m_S1->SetFileCount(1);

    ASSERT_EQ(m_Top->MergeResults(top), 1);
    EXPECT_EQ(m_Top->GetFileCount(), 6u);
    EXPECT_EQ(m_Top->GetTotalSize(), 500u);
    EXPECT_EQ(m_S1->GetFileCount(), 3u);
    EXPECT_EQ(GroupNames(m_Top->GetGroupList()), (Strings{"S1", "S2", "S3"}));
    TRV_ClsResultsGroup* merged = nullptr;
    ASSERT_EQ(m_Top->GetGroup("S3", &merged), 1);
    EXPECT_EQ(merged->GetFileCount(), 3u);
    EXPECT_EQ(ClassNames(merged->GetClassList()), (Strings{"B"}));
    // Classes are looked up by name in the receiving module. Taking over the source pointer would
    // tie this tree to an object of the other module.
    EXPECT_EQ(merged->GetClassList()->GetHead()->m_Item, m_Classes[1]);  // this module's class
    EXPECT_EQ(ClassNames(m_Top->GetClassList()), (Strings{"A", "B", "C"}));

    TRV_ClsResultsClass* stranger = nullptr;
    other.AddClass("Stranger", &stranger);
    top->AddClass(stranger);
    ReportCapture capture;
    // "Stranger" exists only in the other module, so the name lookup fails and the merge returns
    // 0.
    EXPECT_EQ(m_Top->MergeResults(top), 0);
    EXPECT_TRUE(capture.Contains("TRV_ClsResultsGroup::MergeResults: invalid class name - Stranger"));
}

TEST_F(ClsResultsGroupTest, OwnerTotalsOfTheSubtree)
{
    Stores stores;
    for (int i = 0; i < 3; ++i) {
        // The file in "A" belongs to alice, those in "B" and "C" to bob. Each has size 100, and
        // this size is what the owner totals add up, not 4096.
        auto task = MakeTask(Spec("/d/f" + std::to_string(i), 100, 4096, i ? "bob" : "alice"));
        m_Classes[i]->AddFile(10, &stores.MemPool, &stores.PathHash, &stores.Users, task.get());
    }
    TRV_UserList output;
    ASSERT_EQ(m_S1->GetUsers(&stores.Users, &output), 1);
    EXPECT_EQ(UsersText(output), "alice 1 100\nbob 1 100\n");
    TRV_UserList all;
    ASSERT_EQ(m_Top->GetUsers(&stores.Users, &all), 1);
    // "A" is listed three times in the subtree and counts each time.
    EXPECT_EQ(UsersText(all), "alice 3 300\nbob 2 200\n");
}

TEST_F(ClsResultsGroupTest, SortAndShow)
{
    m_S1->SetFileCount(3);
    m_S1->SetTotalSize(1024);
    m_S2->SetFileCount(1);
    m_S2->SetTotalSize(4096);
    // The larger total size comes first: S2 with 4096 bytes goes before S1 with 1024, though S1
    // has more files.
    ASSERT_EQ(m_Top->SortGroupList(0, 0), 1);
    EXPECT_EQ(GroupNames(m_Top->GetGroupList()), (Strings{"S2", "S1"}));
    ASSERT_EQ(m_Top->SortGroupList(1, 0), 1);
    EXPECT_EQ(GroupNames(m_Top->GetGroupList()), (Strings{"S1", "S2"}));
    m_Classes[1]->SetTotalSize(9);
    ASSERT_EQ(m_Top->SortClassList(0, 0), 1);
    EXPECT_EQ(ClassNames(m_Top->GetClassList()), (Strings{"B", "A"}));

    TRV_ClsResultsGroup* empty = nullptr;
    m_Top->AddGroup("Empty", &empty);
    testing::internal::CaptureStdout();
    // The output follows the list order left by the sort above, and the group without files is not
    // printed.
    ASSERT_EQ(m_Top->ShowGroups(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "S1                                           - 3 Files, 1.00 KB\n"
              "S2                                           - 1 Files, 4.00 KB\n");
}

TEST_F(ClsResultsGroupTest, TextFormAtEachLevel)
{
    m_Top->SetFileCount(4);
    m_Top->SetTotalSize(400);
    // A group is written as a line with id, file count, total size and name, then the number of
    // sub-groups and the sub-groups, then the number of classes and their names. At the last level
    // both numbers are written as 0, so Top looks empty here although it has two of each.
    EXPECT_EQ(Lines(WriteText(m_Top, 1, 1)), (Strings{"0 4 400 Top", "0", "0"}));
    EXPECT_EQ(Lines(WriteText(m_Top, 1, 2)),
              (Strings{"0 4 400 Top", "2", "0 0 0 S1", "0", "0", "1 0 0 S2", "0", "0", "2", "A", "B"}));
    EXPECT_EQ(Lines(WriteText(m_Top, 1, 5)), (Strings{"0 4 400 Top", "2", "0 0 0 S1", "0", "2", "A", "C", "1 0 0 S2",
                                                      "0", "1", "A", "2", "A", "B"}));

    TRV_ClsResultsGroup back(&m_Module, nullptr);
    // Reading must replace what the group held before; if this one survived, the comparison with
    // Top would fail.
    back.AddGroup("stale", nullptr);
    TRV_StringStor in;
    uint32_t error = 0;
    ASSERT_EQ(in.Open(WriteText(m_Top, 1, 5).c_str(), &error), 1);
    ASSERT_EQ(back.Deserialize(&in), 1);
    EXPECT_EQ(GroupText(&back, 0), GroupText(m_Top, 0));
    TRV_ClsResultsGroup* s2 = nullptr;
    ASSERT_EQ(back.GetGroup(1u, &s2), 1);
    EXPECT_STREQ(s2->GetGroupName(), "S2");
    TRV_ClsResultsGroup* next = nullptr;
    // The ids 0 and 1 came from the text, and numbering goes on after the highest, so a new group
    // cannot clash with one that was read.
    ASSERT_EQ(back.AddGroup("New", &next), 1);
    EXPECT_EQ(next->GetGroupId(), 2u);

    // Input lines and the report they must cause. The message also labels the check, to tell which
    // case failed.
    struct Case {
        Strings Lines;
        const char* Message;
    };
    // The inputs break off one step later each time: no head line, a size that is no number, no
    // sub-group count, no class count, fewer names than announced, then an unknown class. The last
    // one puts the error in a sub-group and shows that "a" does not match "A".
    const Case cases[] = {
        {{}, "TRV_ClsResultsGroup::Deserialize: unexpected end-of-data"},
        {{"0 1 x Top"}, "TRV_ClsResultsGroup::Deserialize: invalid data format - 0 1 x Top"},
        {{"0 1 2 Top"}, "TRV_ClsResultsGroup::DeserializeGroupList: unexpected end-of-data"},
        {{"0 1 2 Top", "0"}, "TRV_ClsResultsGroup::DeserializeClassList: unexpected end-of-data"},
        {{"0 1 2 Top", "0", "2", "A"}, "TRV_ClsResultsGroup::DeserializeClassList: unexpected end-of-data"},
        {{"0 1 2 Top", "0", "1", "Nope"}, "TRV_ClsResultsGroup::DeserializeClassList: invalid class name - Nope"},
        {{"0 1 2 Top", "1", "0 1 2 Sub", "0", "1", "a"},
         "TRV_ClsResultsGroup::DeserializeClassList: invalid class name - a"},
    };
    for (const Case& c : cases) {
        TRV_StringStor bad;
        ASSERT_EQ(bad.Open(WriteLines(c.Lines).c_str(), &error), 1);
        // A new group and a new capture for each case keep the content and reports of one from
        // showing up in the next.
        TRV_ClsResultsGroup group(&m_Module, nullptr);
        ReportCapture capture;
        EXPECT_EQ(group.Deserialize(&bad), 0) << c.Message;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
    }
}

// The names contain commas, quotes and a line break, characters that could upset a line-based
// file, and have to come back unchanged after saving and loading.
TEST_F(ClsResultsGroupTest, ConfigurationForm)
{
    TRV_ClsResultsGroup* odd = nullptr;
    ASSERT_EQ(m_S1->AddGroup("Odd, \"name\"\nwith a line", &odd), 1);
    odd->SetFileCount(2);
    // This is 2 to the power of 33; cut to 32 bits it would become 0.
    odd->SetTotalSize(8589934592ull);
    TRV_ClsResultsClass* oddClass = nullptr;
    m_Module.AddClass("Class 'x', y", &oddClass);
    odd->AddClass(oddClass);
    TRV_ConfigObj object("Top", nullptr);
    ASSERT_EQ(m_Top->Serialize(&object), 1);
    EXPECT_STREQ(object.GetField("Name"), "Top");
    EXPECT_STREQ(object.GetField("Id"), "0");
    TRV_ConfigObj* list = object.GetConfigObj("GroupList");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->GetConfigObj("S2"), nullptr);
    // A group without sub-groups gets no GroupList object at all, so readers must accept a null
    // here.
    EXPECT_EQ(list->GetConfigObj("S2")->GetConfigObj("GroupList"), nullptr);
    ASSERT_NE(object.GetConfigObj("ClassList"), nullptr);
    // Each class is stored as a field named after it, with nothing in the value.
    EXPECT_STREQ(object.GetConfigObj("ClassList")->GetField("B"), "");

    std::string path = m_Dir / "group.qly";
    uint32_t error = 0;
    ASSERT_EQ(object.Save(path.c_str(), nullptr, &error), 1);
    TRV_ConfigObj loaded("Top", nullptr);
    ASSERT_EQ(loaded.Load(path.c_str(), nullptr, &error), 1);
    TRV_ClsResultsGroup back(&m_Module, nullptr);
    ASSERT_EQ(back.Deserialize(&loaded), 1);
    EXPECT_EQ(GroupText(&back, 0), GroupText(m_Top, 0));

    // A class the module lacks is left out, the rest loads.
    TRV_ClsResultsModule lean(nullptr);
    TRV_ClsResultsClass* a = nullptr;
    lean.AddClass("A", &a);
    TRV_ClsResultsGroup partial(&lean, nullptr);
    ReportCapture capture;
    // The text form refuses the whole input for an unknown class, but this form reports it and
    // goes on. The object was read once already, so reading must leave it usable.
    ASSERT_EQ(partial.Deserialize(&loaded), 1);
    EXPECT_TRUE(capture.Contains("TRV_ClsResultsGroup::DeserializeClassList: invalid class name - B"));
    EXPECT_EQ(ClassNames(partial.GetClassList()), (Strings{"A"}));
    EXPECT_EQ(partial.GetGroupCount(), 2u);
}

// ---- depth

// Result groups nested 20,000 levels in the text form: refused with a clear
// error, no stack overflow; the deepest accepted nesting reads back.
TEST_F(ClsResultsGroupTest, DeepNestingIsRefusedInEveryForm)
{
    // The module's list of top-level groups: its count line, then one group
    // nesting levels deep.
    auto nested = [](uint32_t levels) {
        // For two levels this gives: 1, g0's head, 1, g1's head, 0, 0, 0. The head lines are each
        // followed by the sub-group count, and the zeros at the end are the class counts,
        // innermost group first, because classes follow the sub-groups.
        Strings lines{"1"};
        for (uint32_t i = 0; i < levels; ++i) {
            lines.push_back("0 1 2 g" + std::to_string(i));
            lines.push_back(i + 1 < levels ? "1" : "0");
        }
        for (uint32_t i = 0; i < levels; ++i)
            lines.push_back("0");
        return lines;
    };
    TRV_StringStor deep;
    uint32_t error = 0;
    ASSERT_EQ(deep.Open(WriteLines(nested(20000)).c_str(), &error), 1);
    {
        TRV_ClsResultsModule module(nullptr);
        ReportCapture capture;
        EXPECT_EQ(module.DeserializeGroupList(&deep), 0);
        EXPECT_TRUE(capture.Contains("result groups nested deeper than 64 levels"));
    }

    TRV_StringStor ok;
    // Goes to the same file that deep was opened on, so deep must be finished with by now.
    ASSERT_EQ(ok.Open(WriteLines(nested(TRV_CLS_RESULTS_MAX_DEPTH)).c_str(), &error), 1);
    TRV_ClsResultsModule module(nullptr);
    ASSERT_EQ(module.DeserializeGroupList(&ok), 1);
    TRV_ClsResultsGroup* group = module.GetGroupList()->GetHead()->m_Item;
    // A top-level group has depth 1. The names start at g0, so the deepest of the 64 accepted
    // levels is g63.
    uint32_t depth = 1;
    while (group->GetGroupCount()) {
        group = group->GetGroupList()->GetHead()->m_Item;
        ++depth;
    }
    EXPECT_EQ(depth, TRV_CLS_RESULTS_MAX_DEPTH);
    EXPECT_EQ(group->GetDepth(), TRV_CLS_RESULTS_MAX_DEPTH);
    EXPECT_STREQ(group->GetGroupName(), ("g" + std::to_string(TRV_CLS_RESULTS_MAX_DEPTH - 1)).c_str());

    // Building stops at the same depth, and so does the configuration form.
    ReportCapture capture;
    EXPECT_EQ(group->AddGroup("one more", nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_ClsResultsGroup::AddGroup: result groups nested deeper than 64 levels"));
    TRV_ConfigObj object("Top", nullptr);
    ASSERT_EQ(module.GetGroupList()->GetHead()->m_Item->Serialize(&object), 1);
    TRV_ConfigObj* last = &object;
    // Follows the first entry of each GroupList, itself the object of a group, which is why the
    // cast holds. It ends at the deepest group, which has no such list.
    while (TRV_ConfigObj* sub = last->GetConfigObj("GroupList"))
        last = static_cast<TRV_ConfigObj*>(sub->GetFieldList()->GetHead());
    EXPECT_STREQ(last->GetField("Name"), ("g" + std::to_string(TRV_CLS_RESULTS_MAX_DEPTH - 1)).c_str());
    // The extra level is put in by hand, since AddGroup refuses to build it. This way the reader's
    // own limit is tested.
    last->AddConfigObj("GroupList")->AddConfigObj("extra")->AddField("Name", "extra", 0);
    TRV_ClsResultsGroup back(&module, nullptr);
    EXPECT_EQ(back.Deserialize(&object), 0);
    EXPECT_TRUE(capture.Contains("TRV_ClsResultsGroup::DeserializeGroupList: result groups nested deeper than 64 levels"));
}

// The configuration and text forms of a few-level tree, line for line: the
// walks write groups and classes in the same order as they always have.
TEST_F(ClsResultsGroupTest, StoredFormsKeepTheirOrder)
{
    TRV_ClsResultsGroup* deep = nullptr;
    ASSERT_EQ(m_S1->AddGroup("S1a", &deep), 1);
    deep->AddClass(m_Classes[1]);
    deep->SetFileCount(7);
    TRV_ClsResultsGroup* sibling = nullptr;
    ASSERT_EQ(m_S1->AddGroup("S1b", &sibling), 1);
    // Sub-groups come before the classes of their parent: S1 is followed by S1a and S1b in full,
    // and only then by its own "A" and "C".
    EXPECT_EQ(Lines(WriteText(m_Top, 1, 5)),
              (Strings{"0 0 0 Top", "2", "0 0 0 S1", "2", "0 7 0 S1a", "0", "1", "B", "1 0 0 S1b", "0", "0", "2", "A",
                       "C", "1 0 0 S2", "0", "1", "A", "2", "A", "B"}));
    EXPECT_EQ(Lines(WriteText(m_Top, 1, 2)), (Strings{"0 0 0 Top", "2", "0 0 0 S1", "0", "0", "1 0 0 S2", "0", "0",
                                                      "2", "A", "B"}));

    TRV_ConfigObj object("Top", nullptr);
    ASSERT_EQ(m_Top->Serialize(&object), 1);
    std::string path = m_Dir / "group.qly";
    uint32_t error = 0;
    ASSERT_EQ(object.Save(path.c_str(), nullptr, &error), 1);
    Strings saved = Lines(path);
    std::string text;
    // The seal line after the content is the file's own checksum.
    for (const std::string& line : saved) {
        // Searching backwards from position 0 can match only at the start of the line, so this
        // tests for a prefix.
        if (line.rfind("SEAL ", 0) != 0)
            text += line + "\n";
    }
    EXPECT_EQ(text, kStoredConfigText);
}

// A tree nested as deep as result groups go, with a sibling at every level,
// walked by every operation on a thread with a small stack: a walk that
// recursed by depth would overflow it.
TEST_F(ClsResultsGroupTest, TreeAtTheDepthLimitIsWalkedWithoutRecursion)
{
    std::vector<TRV_ClsResultsGroup*> chain{m_Top, m_S1};
    // Top and S1 are the first two levels. The names take the chain length before the push, so the
    // first is d2 at depth 3 and the last is d63 at depth 64.
    while (chain.size() < TRV_CLS_RESULTS_MAX_DEPTH) {
        TRV_ClsResultsGroup* next = nullptr;
        ASSERT_EQ(chain.back()->AddGroup(("d" + std::to_string(chain.size())).c_str(), &next), 1);
        ASSERT_EQ(chain.back()->AddGroup(("s" + std::to_string(chain.size())).c_str(), nullptr), 1);
        // "B" is put on the chain groups only; the siblings stay without classes.
        next->AddClass(m_Classes[1]);
        chain.push_back(next);
    }
    TRV_ClsResultsGroup* bottom = chain.back();
    ASSERT_EQ(bottom->GetDepth(), TRV_CLS_RESULTS_MAX_DEPTH);
    bottom->AddClass(m_Classes[2]);
    // Taken before the walks, which later change counters and delete S1. The object compared with
    // it is also filled before those changes.
    const std::string before = GroupText(m_Top, 0);

    std::string textPath = m_Dir / "deep.txt";
    std::string objectPath = m_Dir / "deep.qly";
    TRV_ClsResultsGroup fromText(&m_Module, nullptr);
    TRV_ClsResultsGroup fromObject(&m_Module, nullptr);
    TRV_ClsResultsGroup merged(&m_Module, nullptr);
    // The thread only stores its results here, and they are checked after it has ended.
    struct Results {
        int Written = 0, ReadText = 0, SavedObject = 0, ReadObject = 0, Merged = 0, Found = 0, First = 0,
            InGroup = 0, Updated = 0, Removed = 0, ById = 0, Deleted = 0;
        uint32_t TotalClasses = 0, ClassGroups = 0;
        TRV_ClsResultsGroup* FoundGroup = nullptr;
        TRV_ClsResultsGroup* FirstGroup = nullptr;
        TRV_ClsResultsGroup* ByIdGroup = nullptr;
        uint32_t BottomFiles = 0, TopFiles = 0, AfterRemove = 0;
    } r;
    auto task = MakeTask(Spec("/d/deep", 100, 4096));
    // The file itself is saved and loaded on the main thread: the loader's
    // read buffer alone is larger than the small stack.
    TRV_ConfigObj object("Top", nullptr);
    TRV_ConfigObj loaded("Top", nullptr);
    // The steps depend on their order: what copies or searches the tree runs first, then the
    // counting, and last the calls that clear and delete parts of it.
    ASSERT_TRUE(small_stack::Run([&] {
        uint32_t error = 0;
        {
            TRV_StringStor out;
            out.Create(textPath.c_str(), &error);
            r.Written = m_Top->Serialize(&out, 1, TRV_CLS_RESULTS_MAX_DEPTH);
            out.Close(&error);
            TRV_StringStor in;
            in.Open(textPath.c_str(), &error);
            r.ReadText = fromText.Deserialize(&in);
        }
        r.SavedObject = m_Top->Serialize(&object);
        // Merges the original and then the copy read from text, so the second pass meets only
        // groups that exist already. The chain stops at the first call that returns 0.
        r.Merged = merged.SetGroupName("Top") && merged.MergeResults(m_Top) && merged.MergeResults(&fromText);
        r.Found = m_Top->FindGroup(bottom->GetGroupName(), &r.FoundGroup);
        r.First = m_Top->GetFirstClassGroup(m_Classes[2], &r.FirstGroup);
        r.InGroup = m_Top->IsClassInGroup("C");
        r.TotalClasses = m_Top->GetTotalClassCount();
        TRV_List<TRV_ClsResultsGroup*> groups(0);
        m_Top->GetClassGroups(m_Classes[1], &groups);
        r.ClassGroups = groups.Count();
        r.Updated = m_Top->Update(m_Classes[2], task.get());
        r.BottomFiles = bottom->GetFileCount();
        r.TopFiles = m_Top->GetFileCount();
        tagTRV_HBK_FILE_EX entry{};
        // Started at the bottom, this has to climb through all parents to bring Top's file count
        // from 1 back to 0.
        r.Removed = bottom->RemoveFile(0, &entry);
        r.AfterRemove = m_Top->GetFileCount();
        char fullId[1024];
        bottom->BuildFullGroupId(fullId, sizeof(fullId), nullptr);
        // The module expects the full id, starting with that of the top-level group. The first
        // child has id 0 at each level, so the text is "/0" 64 times, 128 characters.
        r.ById = m_Module.GetGroupById(fullId, &r.ByIdGroup);
        TRV_ClsResultsGroup* s1 = nullptr;
        m_Top->Reset();
        m_Top->DeleteClassReferences(m_Classes[2]);
        r.Deleted = m_Top->GetGroup("S1", &s1) && m_Top->DeleteGroup("S1") && !m_Top->IsClassInGroup("C");
        fromText.ClearAll();
    }));
    uint32_t error = 0;
    ASSERT_EQ(object.Save(objectPath.c_str(), nullptr, &error), 1);
    ASSERT_EQ(loaded.Load(objectPath.c_str(), nullptr, &error), 1);
    ASSERT_TRUE(small_stack::Run([&] { r.ReadObject = fromObject.Deserialize(&loaded); }));
    EXPECT_EQ(r.Written, 1);
    EXPECT_EQ(r.ReadText, 1);
    EXPECT_EQ(r.SavedObject, 1);
    EXPECT_EQ(r.ReadObject, 1);
    EXPECT_EQ(GroupText(&fromObject, 0), before);
    EXPECT_EQ(r.Merged, 1);
    EXPECT_EQ(r.Found, 1);
    // The group went with S1 on the other thread, so bottom serves only as an address to compare
    // and must not be followed.
    EXPECT_EQ(r.FoundGroup, bottom);
    EXPECT_EQ(r.First, 1);
    EXPECT_EQ(r.FirstGroup, bottom);
    EXPECT_EQ(r.InGroup, 1);
    // "A" and "B" on top, "A" and "C" in S1, "A" in S2, "B" on each of the
    // 62 deeper levels and "C" at the bottom.
    EXPECT_EQ(r.TotalClasses, 2u + 2u + 1u + (TRV_CLS_RESULTS_MAX_DEPTH - 2) + 1u);
    // "B" is listed by Top and by d2 to d63, which makes 63 groups.
    EXPECT_EQ(r.ClassGroups, 1u + (TRV_CLS_RESULTS_MAX_DEPTH - 2));
    EXPECT_EQ(r.Updated, 1);
    EXPECT_EQ(r.BottomFiles, 1u);
    EXPECT_EQ(r.TopFiles, 1u);
    EXPECT_EQ(r.Removed, 1);
    EXPECT_EQ(r.AfterRemove, 0u);
    EXPECT_EQ(r.ById, 1);
    EXPECT_EQ(r.ByIdGroup, bottom);
    EXPECT_EQ(r.Deleted, 1);
    EXPECT_EQ(fromText.GetGroupCount(), 0u);
    // Merging the tree twice doubles no group: the same shape, counts added.
    TRV_ClsResultsGroup* deepest = nullptr;
    ASSERT_EQ(merged.FindGroup("d63", &deepest), 1);
    EXPECT_EQ(deepest->GetDepth(), TRV_CLS_RESULTS_MAX_DEPTH);
}
