/*
 * Builds classification result trees in several ways and checks that their groups, classes, counts
 * and kept files agree. A small plug-in made through its API is classified into a results module
 * whose groups mirror the plug-in's groups; paths, owners and file entries go to separate stores
 * that must outlive the tree. The first tests cover adding, lookup, removal, merging and listing
 * on one thread, and the concurrent ones compare trees filled by eight threads with one filled by
 * a single thread. The last tests write a tree as text, configuration objects or SQL rows, read it
 * into a fresh module and compare snapshots. Each stored form has to be read back in the order it
 * was written: paths and owners before the tree in the text form, classes before groups in the
 * configuration form.
 */
#include "clsmodel/TRV_ClsResultsModule.h"
#include "reports/TRV_HbkFilePool.h"
#include "settings/TRV_ClsOperation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "libhbkl/clsmodel/ClsResultsTestSupport.h"
#include "libhbkl/clsmodel/ClsTestSupport.h"
#include "libhbkl/ReportTestSupport.h"
#include "support/ReportCapture.h"
#include "support/SmallStack.h"
#include "support/TempDir.h"
#include "threads/TRV_ProgressObjEx.h"

using namespace clsres_test;

namespace {

using Strings = std::vector<std::string>;

// Keeps the list's own order, so a comparison with these names checks creation or sort order as
// well as membership.
Strings ModuleGroupNames(const TRV_List<TRV_ClsResultsGroup*>* list)
{
    Strings names;
    for (auto* n = list->GetHead(); n; n = n->m_Next)
        names.push_back(n->m_Item->GetGroupName());
    return names;
}

Strings ModuleClassNames(const TRV_List<TRV_ClsResultsClass*>* list)
{
    Strings names;
    for (auto* n = list->GetHead(); n; n = n->m_Next)
        names.push_back(n->m_Item->GetClassName());
    return names;
}

// Names that every stored form must carry unchanged.
const Strings kOddDirs = {"/data/My Files", "/data/a, b", "/data/\"quoted\" 'single'", "/data/new\nline",
                          "/data/ lead"};
// The index that Fill appends comes after these names, so a leading blank, comma, quote, backslash
// or line break stays inside the stored name and has to survive every form that the tests write
// and read back.
const Strings kOddFiles = {"plain.txt", "two words.txt", " leading", "trailing ", "comma, here",
                           "\"q\" 'x'", "line\nbreak", "back\\slash"};

// A plug-in built through its API: "Top, \"one\"" with the sub-group
// "Sub 'a'\nline" and below it "Deep"; "Second group". The class
// "Class, 1 \"x\"" is listed by Top and by Deep, "Plain" by Sub, and
// "New\nline class" by Second group.
class TreeFixture {
public:
    TreeFixture()
    {
        // Each inner list is a path of group names from the top level down to the group that lists
        // the class. Two paths therefore put this class in Top itself and again two levels lower
        // in Deep, which is what the single-count checks rely on.
        m_Shared = PluginClass(m_Plugin, "Class, 1 \"x\"",
                               {{"Top, \"one\""}, {"Top, \"one\"", "Sub 'a'\nline", "Deep"}});
        // The path repeats the first two names used above, so it lands in the same Top and Sub
        // groups and makes no second pair.
        m_Plain = PluginClass(m_Plugin, "Plain", {{"Top, \"one\"", "Sub 'a'\nline"}});
        m_Line = PluginClass(m_Plugin, "New\nline class", {{"Second group"}});
        // With no path the class belongs to the plug-in but to no group, so its files can show up
        // in the module's totals and in no group's.
        m_Loose = PluginClass(m_Plugin, "Loose", {});
    }

    // Classifies one made-up file under one class. The default of 100 kept files is above the 40
    // that Fill adds, so nothing is dropped unless a test passes a smaller limit. A test that
    // fills a second tree passes its own stores, which keeps the path and owner counts of the two
    // apart.
    int Add(TRV_ClsResultsModule& tree, TRV_ClsClass* cls, const FileSpec& spec, uint32_t filesPerClass = 100,
            TRV_ClsResultsGroup** group = nullptr, Stores* stores = nullptr)
    {
        Stores& s = stores ? *stores : m_Stores;
        // The task is destroyed when this method returns, so nothing the tree keeps may point into
        // it; the tests read names, sizes and owners long after that.
        auto task = MakeTask(spec);
        return tree.AddFile(filesPerClass, &m_Plugin, cls, &s.MemPool, &s.PathHash, &s.Users, task.get(), group);
    }

    // Forty files with odd names, owners, sizes and times over the grouped
    // classes (one with an unknown creation time).
    void Fill(TRV_ClsResultsModule& tree)
    {
        TRV_ClsClass* classes[] = {m_Shared, m_Plain, m_Line};
        // Five directories and eight file names share no factor, so 40 files meet each pairing
        // exactly once. The class follows i % 3: the shared class gets i = 0, 3, ..., 39, which is
        // 14 files, and the other two get 13 each. The row counts in the SQL tests depend on these
        // numbers.
        for (int i = 0; i < 40; ++i) {
            // The size grows with i, so within one class no two files tie and "largest first" has
            // one answer. The allocated size follows i % 3, as the class does, so it is the same
            // for every file of a class. Each fourth file, starting with i = 0, has no owner.
            FileSpec spec = Spec(kOddDirs[i % kOddDirs.size()] + "/" + kOddFiles[i % kOddFiles.size()] +
                                     std::to_string(i),
                                 1000 + 37 * i, 4096 * (1 + i % 3), i % 4 ? "user " + std::to_string(i % 3) : "");
            spec.Attributes = 0x20 | (i % 2);
            spec.Times[0] = i == 7 ? 0 : kTime + i * kSecond;
            // A failed assertion here leaves only Fill; the calling test carries on with a partly
            // filled tree.
            ASSERT_EQ(Add(tree, classes[i % 3], spec), 1);
        }
    }

    // Members are destroyed in reverse order, so m_Tree, declared last, goes before the plug-in
    // and the stores that hold its entries, paths and owners. Keep it below them.
    TempDir m_Dir;
    Stores m_Stores;
    TRV_ClsModule m_Plugin{nullptr, nullptr, nullptr};
    // Set by the constructor from what PluginClass returns; the fixture does not delete these
    // pointers.
    TRV_ClsClass* m_Shared = nullptr;
    TRV_ClsClass* m_Plain = nullptr;
    TRV_ClsClass* m_Line = nullptr;
    TRV_ClsClass* m_Loose = nullptr;
    TRV_ClsResultsModule m_Tree{nullptr};
};

// The test framework makes a new object for each test, so each one starts with an empty tree,
// empty stores and the same plug-in.
class TreeTest : public ::testing::Test, public TreeFixture {};

}  // namespace

// ---- adding

// The settings form keeps as many files per class as the classification
// settings say and still counts every file.
TEST_F(TreeTest, AddFileTakesFilesPerClassFromTheSettings)
{
    // Five files against a limit of two: the class reports 5 files while its pool holds 2 entries.
    TRV_ClsOperation settings(nullptr);
    settings.SetFilesPerClass(2);
    for (int i = 0; i < 5; ++i) {
        auto task = MakeTask(Spec("/d/f" + std::to_string(i), 10, 4096));
        ASSERT_EQ(m_Tree.AddFile(&settings, &m_Plugin, m_Plain, &m_Stores.MemPool, &m_Stores.PathHash,
                                 &m_Stores.Users, task.get(), nullptr),
                  1);
    }
    TRV_ClsResultsClass* plain = nullptr;
    ASSERT_EQ(m_Tree.GetClass("Plain", &plain), 1);
    EXPECT_EQ(plain->GetFileCount(), 5u);
    ASSERT_NE(plain->GetFilePool(), nullptr);
    EXPECT_EQ(plain->GetFilePool()->GetFileCount(), 2u);

    // The cast selects the settings overload for a null pointer. Without settings there is no
    // limit to take, so the call returns 0, and the class must still report the 5 files from the
    // loop.
    auto task = MakeTask(Spec("/d/g", 10, 4096));
    EXPECT_EQ(m_Tree.AddFile(static_cast<const TRV_ClsOperation*>(nullptr), &m_Plugin, m_Plain, &m_Stores.MemPool,
                             &m_Stores.PathHash, &m_Stores.Users, task.get(), nullptr),
              0);
    EXPECT_EQ(plain->GetFileCount(), 5u);
}

TEST_F(TreeTest, AddFileBuildsTheMirrorAndCounts)
{
    // Receives the group reported by AddFile. For a class listed both in Top and in Deep that is
    // Top, the first path given to the plug-in class.
    TRV_ClsResultsGroup* last = nullptr;
    ASSERT_EQ(Add(m_Tree, m_Shared, Spec("/d/a", 10, 4096), 100, &last), 1);
    EXPECT_EQ(ModuleGroupNames(m_Tree.GetGroupList()), (Strings{"Top, \"one\""}));
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(last->GetGroupName(), "Top, \"one\"");
    // One added file is enough to create the whole chain Top, Sub, Deep, although Sub does not
    // list the class itself.
    TRV_ClsResultsGroup* top = m_Tree.GetGroupList()->GetHead()->m_Item;
    TRV_ClsResultsGroup* sub = top->GetGroupList()->GetHead()->m_Item;
    TRV_ClsResultsGroup* deep = sub->GetGroupList()->GetHead()->m_Item;
    EXPECT_STREQ(sub->GetGroupName(), "Sub 'a'\nline");
    EXPECT_EQ(ModuleClassNames(deep->GetClassList()), (Strings{"Class, 1 \"x\""}));
    EXPECT_EQ(ModuleClassNames(top->GetClassList()), (Strings{"Class, 1 \"x\""}));
    // Top lists the class and sits above Deep, which lists it too: one count.
    EXPECT_EQ(top->GetFileCount(), 1u);
    // Sub does not list the class, so its count of 1 comes up from Deep.
    EXPECT_EQ(sub->GetFileCount(), 1u);
    EXPECT_EQ(deep->GetTotalSize(), 4096u);

    // One file under two classes: two in the totals and in Top.
    ASSERT_EQ(Add(m_Tree, m_Plain, Spec("/d/a", 10, 4096)), 1);
    // Totals count a file once per class it falls under, so the same path added again under
    // "Plain" gives 2 files and 2 * 4096 = 8192. Deep stays at 1 because Plain hangs on Sub, above
    // it.
    EXPECT_EQ(m_Tree.GetTotalFiles(), 2u);
    EXPECT_EQ(m_Tree.GetTotalSpace(), 8192u);
    EXPECT_EQ(top->GetFileCount(), 2u);
    EXPECT_EQ(sub->GetFileCount(), 2u);
    EXPECT_EQ(deep->GetFileCount(), 1u);

    // A class that no plug-in group lists counts in the module only.
    last = nullptr;
    ASSERT_EQ(Add(m_Tree, m_Loose, Spec("/d/b", 10, 512), 100, &last), 1);
    // The pointer was reset just before the call, so this holds whether AddFile writes null or
    // leaves the argument alone; without the reset it would still show Top from the first call.
    EXPECT_EQ(last, nullptr);
    EXPECT_EQ(m_Tree.GetTotalFiles(), 3u);
    EXPECT_EQ(top->GetFileCount(), 2u);
    TRV_ClsResultsClass* loose = nullptr;
    ASSERT_EQ(m_Tree.GetClass("Loose", &loose), 1);
    EXPECT_EQ(loose->GetFileCount(), 1u);
    EXPECT_EQ(ModuleClassNames(m_Tree.GetClassList()), (Strings{"Class, 1 \"x\"", "Plain", "Loose"}));
    // Class ids count up from 0 in order of creation, so the third class gets 2.
    EXPECT_EQ(loose->GetClassId(), 2u);
    // The store counts directories, not files: a and b both lie in /d, which makes one path.
    EXPECT_EQ(m_Stores.PathHash.GetPathCount(), 1u);

    // A null class is refused before it can change anything; the later totals start from the same
    // 3 files.
    EXPECT_EQ(m_Tree.AddFile(10, &m_Plugin, nullptr, &m_Stores.MemPool, &m_Stores.PathHash, nullptr, nullptr,
                             nullptr),
              0);

    // A batch stops at its first file that cannot be added and tells how
    // many went in before it.
    auto first = MakeTask(Spec("/d/c", 10, 512));
    auto second = MakeTask(Spec("/d/e", 10, 512));
    const TRV_ClsResultsModule::BatchFile batch[] = {
        {m_Loose, first.get()}, {nullptr, second.get()}, {m_Loose, second.get()}};
    // The null class in the second element ends the batch, so the valid third element is not tried
    // either: one file goes in and the total moves from 3 to 4. The next call passes that third
    // element alone, and it is then accepted.
    EXPECT_EQ(m_Tree.AddFiles(10, &m_Plugin, batch, 3, &m_Stores.MemPool, &m_Stores.PathHash, nullptr), 1u);
    EXPECT_EQ(m_Tree.GetTotalFiles(), 4u);
    EXPECT_EQ(loose->GetFileCount(), 2u);
    EXPECT_EQ(m_Tree.AddFiles(10, &m_Plugin, batch + 2, 1, &m_Stores.MemPool, &m_Stores.PathHash, nullptr), 1u);
    EXPECT_EQ(m_Tree.GetTotalFiles(), 5u);
}

// A limit of zero switches off keeping, not counting. Paths and owners are recorded only for kept
// entries, so both stores stay empty here even though each file names an owner.
TEST_F(TreeTest, FilesPerClassZeroCountsAndKeepsNothing)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Add(m_Tree, m_Plain, Spec("/d/f" + std::to_string(i), 10, 4096, "u"), 0), 1);
    TRV_ClsResultsClass* cls = nullptr;
    ASSERT_EQ(m_Tree.GetClass("Plain", &cls), 1);
    EXPECT_EQ(cls->GetFileCount(), 3u);
    EXPECT_EQ(cls->GetTotalSize(), 3u * 4096);
    EXPECT_EQ(cls->GetFilePool()->GetFileCount(), 0u);
    EXPECT_EQ(m_Stores.PathHash.GetPathCount(), 0u);
    EXPECT_EQ(m_Stores.Users.Count(), 0u);
}

TEST_F(TreeTest, GroupsAndClassesByName)
{
    TRV_ClsResultsGroup* group = nullptr;
    ReportCapture capture;
    ASSERT_EQ(m_Tree.AddGroup("G", &group), 1);
    // Groups and classes treat a repeated name differently: a second AddGroup fails with a report,
    // while a second AddClass further down succeeds and returns the class that exists.
    EXPECT_EQ(m_Tree.AddGroup("G", &group), 0);
    EXPECT_TRUE(capture.Contains("Duplicate class group - G"));
    EXPECT_EQ(m_Tree.AddGroup("", &group), 0);
    EXPECT_TRUE(capture.Contains("Invalid Group name"));
    // A group may also be built apart from the module and handed over. The test does not delete
    // it, so after AddGroup it is the module's to remove, through DeleteGroup.
    auto* made = new TRV_ClsResultsGroup(&m_Tree, nullptr);
    made->SetGroupName("Made");
    ASSERT_EQ(m_Tree.AddGroup(made), 1);
    // "G" took id 0, and the refused duplicate and the refused empty name used up no id, so this
    // group gets 1.
    EXPECT_EQ(made->GetGroupId(), 1u);
    ASSERT_EQ(m_Tree.GetGroup(1u, &group), 1);
    EXPECT_EQ(group, made);
    ASSERT_EQ(m_Tree.GetGroup("Made", &group), 1);

    TRV_ClsResultsClass* a = nullptr;
    TRV_ClsResultsClass* again = nullptr;
    ASSERT_EQ(m_Tree.AddClass("A", &a), 1);
    ASSERT_EQ(m_Tree.AddClass("A", &again), 1);
    EXPECT_EQ(a, again);
    // AddClass has no limit argument, so a class made by name starts with an unlimited pool;
    // AddFile takes its limit from the caller.
    EXPECT_EQ(a->GetFilePool()->GetLimit(), TRV_HBK_FILE_POOL_NO_LIMIT);
    made->AddClass(a);
    // The u suffix matters: a plain 0 converts equally well to an id and to a null name pointer,
    // and the call would be ambiguous.
    ASSERT_EQ(m_Tree.GetClass(0u, &again), 1);
    EXPECT_EQ(again, a);

    TRV_ClsResultsClass* cls = nullptr;
    TRV_ClsResultsGroup* found = nullptr;
    // One name is looked up among groups and classes, and the result that does not apply is set to
    // null. The next lookup proves it: found still holds "Made" when "A" is asked for and must
    // come back null.
    ASSERT_EQ(m_Tree.GetResult("Made", &found, &cls), 1);
    EXPECT_EQ(found, made);
    EXPECT_EQ(cls, nullptr);
    ASSERT_EQ(m_Tree.GetResult("A", &found, &cls), 1);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(cls, a);
    EXPECT_EQ(m_Tree.GetResult("none", &found, &cls), 0);
    ASSERT_EQ(m_Tree.GetFirstClassGroup(a, &found), 1);
    EXPECT_EQ(found, made);
    TRV_List<TRV_ClsResultsGroup*> groups;
    ASSERT_EQ(m_Tree.GetClassGroups(a, &groups), 1);
    EXPECT_EQ(ModuleGroupNames(&groups), (Strings{"Made"}));

    // Deleting a class drops every reference to it first.
    ASSERT_EQ(m_Tree.DeleteClass("A"), 1);
    EXPECT_EQ(made->GetClassCount(), 0u);
    EXPECT_EQ(m_Tree.DeleteClass("A"), 0);
    EXPECT_EQ(m_Tree.DeleteClass(""), 0);
    ASSERT_EQ(m_Tree.DeleteGroup("Made"), 1);
    EXPECT_EQ(m_Tree.DeleteGroup("Made"), 0);
    EXPECT_EQ(m_Tree.DeleteGroup(nullptr), 0);

    // The id sequences go on after ClearAll.
    ASSERT_EQ(m_Tree.ClearAll(), 1);
    // "A" had class id 0, and the groups "G" and "Made" had 0 and 1. Although the tree is empty
    // again, "B" gets 1 and "H" gets 2, so an id from before ClearAll cannot be mistaken for a new
    // object.
    ASSERT_EQ(m_Tree.AddClass("B", &cls), 1);
    EXPECT_EQ(cls->GetClassId(), 1u);
    ASSERT_EQ(m_Tree.AddGroup("H", &group), 1);
    EXPECT_EQ(group->GetGroupId(), 2u);
}

// ---- queries and changes

TEST_F(TreeTest, QueriesByGroupPathAndId)
{
    ASSERT_EQ(Add(m_Tree, m_Shared, Spec("/d/a", 10, 4096, "alice")), 1);
    ASSERT_EQ(Add(m_Tree, m_Plain, Spec("/d/b", 20, 8192, "bob")), 1);
    ASSERT_EQ(Add(m_Tree, m_Line, Spec("/d/c", 30, 512)), 1);
    // The character 4 comes before each name in a group path, the first one included. The escape
    // is octal and takes up to three octal digits, so a group name starting with 0 to 7 would need
    // its own string literal after it.
    const std::string top = "\4Top, \"one\"";
    const std::string sub = top + "\4Sub 'a'\nline";
    struct Case {
        const char* Path;
        const char* Class;
        int Result;
        uint64_t Space;
        uint32_t Files;
    };
    // With a path and no class the answer is the group's total: 4096 + 8192 = 12288 in 2 files,
    // the shared class counted once. With a class, the group must list it directly, so Top with
    // "Plain" fails though Sub below it succeeds. Without a path the class is looked up in the
    // whole module. An empty class name and a null one mean the same, and names are
    // case-sensitive.
    const Case cases[] = {
        {top.c_str(), "", 1, 12288, 2},
        {sub.c_str(), nullptr, 1, 12288, 2},
        {top.c_str(), "Class, 1 \"x\"", 1, 4096, 1},
        {top.c_str(), "Plain", 0, 0, 0},
        {sub.c_str(), "Plain", 1, 8192, 1},
        {"", "New\nline class", 1, 512, 1},
        {nullptr, "Plain", 1, 8192, 1},
        {"", "", 0, 0, 0},
        {"\4Top, \"one\"\4Nope", "", 0, 0, 0},
        {"\4top, \"one\"", "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A value that no case expects shows that both results are set to 0 on failure too, and
        // not left as they were.
        uint64_t space = 99;
        uint32_t files = 99;
        EXPECT_EQ(m_Tree.GetResults(c.Path, c.Class, &space, &files), c.Result) << (c.Path ? c.Path : "null");
        EXPECT_EQ(space, c.Space);
        EXPECT_EQ(files, c.Files);
    }

    TRV_UserList users;
    // The query has to empty the list it is given, so this owner must not appear in the first
    // result.
    users.AddUser("stale", nullptr);
    ASSERT_EQ(m_Tree.GetUsers(top.c_str(), "", &m_Stores.Users, &users), 1);
    // Each line gives the owner, the number of files and the sum of file sizes, not of allocated
    // sizes. Alice's one file of 10 is met in Top and again in Deep, giving 2 and 20. GetResults
    // counts that class once for the same path.
    EXPECT_EQ(UsersText(users), "alice 2 20\nbob 1 20\n");  // the class sits twice below Top
    ASSERT_EQ(m_Tree.GetUsers("", "Plain", &m_Stores.Users, &users), 1);
    EXPECT_EQ(UsersText(users), "bob 1 20\n");
    // Neither a group nor a class is named, so the query fails; it still leaves the list empty and
    // does not keep the previous answer.
    EXPECT_EQ(m_Tree.GetUsers("", "", &m_Stores.Users, &users), 0);
    EXPECT_EQ(users.Count(), 0u);

    TRV_ClsResultsGroup* group = nullptr;
    // Ids are numbered from 0 within each parent, so the first group of the first group of the
    // first top-level group is /0/0/0. BuildFullGroupId must produce the same text that
    // GetGroupById accepts.
    ASSERT_EQ(m_Tree.GetGroupById("/0/0/0", &group), 1);
    EXPECT_STREQ(group->GetGroupName(), "Deep");
    char id[64];
    ASSERT_EQ(group->BuildFullGroupId(id, sizeof(id), nullptr), 1);
    EXPECT_STREQ(id, "/0/0/0");
    ASSERT_EQ(m_Tree.GetGroupById("/1", &group), 1);
    EXPECT_STREQ(group->GetGroupName(), "Second group");
    // Well formed and with a valid first step, but Top has no sub-group 5, so the call just
    // returns 0 here. The loop below covers ids that must also be reported.
    EXPECT_EQ(m_Tree.GetGroupById("/0/5", &group), 0);
    for (const char* bad : {"", "/", "/9", "/x/0"}) {
        ReportCapture capture;
        EXPECT_EQ(m_Tree.GetGroupById(bad, &group), 0) << bad;
        EXPECT_TRUE(capture.Contains(std::string("TRV_ClsResultsModule::GetGroupById: invalid full group ID - ") + bad));
    }
}

TEST_F(TreeTest, RemovingAFileUndoesItsAddition)
{
    ASSERT_EQ(Add(m_Tree, m_Plain, Spec("/d/a", 10, 4096)), 1);
    ASSERT_EQ(Add(m_Tree, m_Plain, Spec("/d/b", 20, 8192)), 1);
    TRV_ClsResultsClass* cls = nullptr;
    m_Tree.GetClass("Plain", &cls);
    TRV_ClsResultsGroup* sub = nullptr;
    m_Tree.GetGroupById("/0/0", &sub);
    // The list item and the entry it carries are fetched before anything is removed, because the
    // class needs the item, the group needs the entry, and the later module calls use the entry
    // again.
    auto* item = cls->GetFilePool()->GetFileList()->GetHead();
    tagTRV_HBK_FILE_EX* entry = item->m_Item;
    // Removal takes two calls, one for the group and one for the class. The pool's head is /d/b
    // with 8192 allocated, so from 12288 the class, Sub, its parent Top and the module must all go
    // down to 4096.
    ASSERT_EQ(sub->RemoveFile(0, entry), 1);
    ASSERT_EQ(cls->RemoveFile(0, item), 1);
    EXPECT_EQ(m_Tree.GetTotalFiles(), 1u);
    EXPECT_EQ(m_Tree.GetTotalSpace(), 4096u);
    EXPECT_EQ(cls->GetTotalSize(), 4096u);
    EXPECT_EQ(sub->GetTotalSize(), 4096u);
    EXPECT_EQ(sub->GetParentGroup()->GetTotalSize(), 4096u);

    // With no files counted there is nothing to take off: the call returns 0, where an unsigned
    // count would otherwise wrap round.
    m_Tree.SetTotalFiles(0);
    EXPECT_EQ(m_Tree.RemoveFile(0, entry), 0);
    m_Tree.SetTotalFiles(1);
    m_Tree.SetFilterFiles(1);
    m_Tree.SetFilterSpace(100);
    // A first argument of 1 takes the file off the filter counts as well. The filter space is 100
    // and the entry is larger, so the result stops at 0.
    ASSERT_EQ(m_Tree.RemoveFile(1, entry), 1);
    EXPECT_EQ(m_Tree.GetFilterFiles(), 0u);
    EXPECT_EQ(m_Tree.GetFilterSpace(), 0u);
}

TEST_F(TreeTest, MergingAddsCountsAndMakesWhatIsMissing)
{
    ASSERT_EQ(Add(m_Tree, m_Shared, Spec("/d/a", 10, 4096)), 1);
    TRV_ClsResultsModule other(nullptr);
    // The second tree has its own path and owner stores. A merge adds counts only, so the entries
    // of the other tree stay there with their ids, which have a meaning only in these stores.
    Stores otherStores;
    ASSERT_EQ(Add(other, m_Shared, Spec("/d/b", 10, 4096), 100, nullptr, &otherStores), 1);
    ASSERT_EQ(Add(other, m_Line, Spec("/d/c", 10, 512), 100, nullptr, &otherStores), 1);
    ASSERT_EQ(Add(other, m_Loose, Spec("/d/c", 10, 512), 100, nullptr, &otherStores), 1);
    other.SetFilterFiles(5);

    ASSERT_EQ(m_Tree.MergeResults(&other), 1);
    EXPECT_EQ(m_Tree.GetTotalFiles(), 4u);
    // Two files of 4096 under the shared class and two of 512 under the others: 8192 + 1024. /d/c
    // counts twice because it was added under two classes.
    EXPECT_EQ(m_Tree.GetTotalSpace(), 4096u * 2 + 1024);
    // The other tree's 5 filter files are not carried over.
    EXPECT_EQ(m_Tree.GetFilterFiles(), 0u);
    // Classes present before keep their place, and missing ones are appended in the order of the
    // other tree.
    EXPECT_EQ(ModuleClassNames(m_Tree.GetClassList()), (Strings{"Class, 1 \"x\"", "New\nline class", "Loose"}));
    TRV_ClsResultsClass* shared = nullptr;
    m_Tree.GetClass("Class, 1 \"x\"", &shared);
    EXPECT_EQ(shared->GetFileCount(), 2u);
    EXPECT_EQ(shared->GetFilePool()->GetFileCount(), 1u);  // entries never move
    EXPECT_EQ(ModuleGroupNames(m_Tree.GetGroupList()), (Strings{"Top, \"one\"", "Second group"}));
    uint64_t space = 0;
    uint32_t files = 0;
    ASSERT_EQ(m_Tree.GetResults("\4Second group", "New\nline class", &space, &files), 1);
    EXPECT_EQ(files, 1u);
    ASSERT_EQ(m_Tree.GetResults("\4Top, \"one\"\4Sub 'a'\nline\4Deep", "", &space, &files), 1);
    EXPECT_EQ(files, 2u);
}

TEST_F(TreeTest, SortingAndConsoleListings)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Add(m_Tree, m_Plain, Spec("/d/p" + std::to_string(i), 1, 1024)), 1);
    ASSERT_EQ(Add(m_Tree, m_Line, Spec("/d/l", 1, 1048576)), 1);
    ASSERT_EQ(Add(m_Tree, m_Loose, Spec("/d/x", 1, 0)), 1);
    // A first argument of 0 sorts by space with the largest first: 1 MB, 3 KB, 0. By number of
    // files "Plain" would lead with 3.
    ASSERT_EQ(m_Tree.SortClassList(0, 0), 1);
    EXPECT_EQ(ModuleClassNames(m_Tree.GetClassList()), (Strings{"New\nline class", "Plain", "Loose"}));
    // A first argument of 1 sorts by number of files: Top has 3 and Second group 1. By space the
    // order would be reversed, and the listing below keeps this order although Second group takes
    // more space.
    ASSERT_EQ(m_Tree.SortGroupList(1, 0), 1);
    EXPECT_EQ(ModuleGroupNames(m_Tree.GetGroupList()), (Strings{"Top, \"one\"", "Second group"}));

    testing::internal::CaptureStdout();
    m_Tree.ShowClasses();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "New\nline class                           - 1 Files, 1.00 MB\n"
              "Plain                                    - 3 Files, 3.00 KB\n"
              "Loose                                    - 1 Files, 0 Bytes\n");
    testing::internal::CaptureStdout();
    m_Tree.ShowGroups();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Group                                      Files          Space\n"
              "Top, \"one\"                               - 3 Files,       3.00 KB\n"
              "Second group                             - 1 Files,       1.00 MB\n");

    // One top-level group with sub-groups: its sub-groups, largest first.
    TRV_ClsResultsModule one(nullptr);
    ASSERT_EQ(Add(one, m_Plain, Spec("/d/p", 1, 2048)), 1);
    ASSERT_EQ(Add(one, m_Shared, Spec("/d/p", 1, 4096)), 1);
    testing::internal::CaptureStdout();
    one.ShowGroups();
    // The name is padded to 40 characters with its line break counted as one: 12 characters leave
    // 28 blanks.
    const std::string sub = "Sub 'a'\nline";
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Group                                      Files          Space\n" + sub + std::string(40 - sub.size(), ' ') + " - 2 Files,       6.00 KB\n");

    // One top-level group that lists classes: the top 20 of them.
    TRV_ClsModule flat(nullptr, nullptr, nullptr);
    TRV_ClsResultsModule many(nullptr);
    // Class Ci takes i + 1 KB, so C21 comes first and C1 and C0 fall outside the 20 that are
    // listed.
    for (int i = 0; i < 22; ++i) {
        TRV_ClsClass* cls = PluginClass(flat, "C" + std::to_string(i), {{"All"}});
        auto task = MakeTask(Spec("/d/f", 1, 1024 * (i + 1)));
        ASSERT_EQ(many.AddFile(10, &flat, cls, &m_Stores.MemPool, &m_Stores.PathHash, nullptr, task.get(), nullptr),
                  1);
    }
    testing::internal::CaptureStdout();
    many.ShowGroups();
    std::string text = testing::internal::GetCapturedStdout();
    // The heading is exactly 23 characters long, line breaks included, so the column header begins
    // at position 23.
    EXPECT_EQ(text.substr(0, 23), "\nTop 20 File Classes:\n\n");
    EXPECT_EQ(text.substr(23, 67), "Class                                      Files          Space\nC21");
    // Three line breaks in the heading, one after the column header and one for each of the 20
    // classes: 24.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 24);
    EXPECT_EQ(text.find("C0 "), std::string::npos);
}

// ---- many threads

namespace {

// File i of the concurrency tests: nine extensions, 37 directories, six
// owners and files without one.
FileSpec ConcurrentFile(int i)
{
    // Every property is computed from i alone, so whichever thread takes an index makes the same
    // file, and trees filled in different orders can be compared.
    static const char* const extensions[] = {"jpg", "png", "txt", "doc", "cpp", "h", "xyz", "abc", ""};
    std::string ext = extensions[i % 9];
    std::string dir = "/data/d" + std::to_string(i % 37) + (i % 5 == 0 ? "/My Files, \"q\"" : "");
    // For i = 13 this is 102947 % 100000 = 2947, and the allocated size below is rounded up to a
    // whole 4096. For i = 0 both are 0.
    uint64_t size = static_cast<uint64_t>(i) * 7919 % 100000;
    FileSpec spec = Spec(dir + "/f" + std::to_string(i) + (ext.empty() ? "" : "." + ext), size,
                         (size + 4095) / 4096 * 4096, i % 11 ? "user" + std::to_string(i % 6) : "");
    spec.Times[1] = kTime + static_cast<uint64_t>(i) * kSecond;
    return spec;
}

// Everything one run needs, so that several runs can be compared side by side. Tree stands last
// and is destroyed first, before the pools holding its entries and the plug-in; keep that order
// when adding members.
struct ClassifyRun {
    Stores S;
    // The pools of the threads that prepare their entries (they live as
    // long as the tree's entries).
    std::vector<std::unique_ptr<TRV_MemPool1>> ThreadPools;
    // Guards only the vector, which several threads extend at start-up. The pools are held by
    // pointer, so growth of the vector does not move them, and after that each pool is used by the
    // one thread that made it.
    std::mutex ThreadPoolsLock;
    TRV_ClsModule Plugin{nullptr, nullptr, nullptr};
    TRV_ClsResultsModule Tree{nullptr};
};

// Classifies files 0 .. count-1 with the plug-in file into the run's tree
// from the given number of threads; false when any call failed. With a
// batch size each thread records its files in batches of that many
// (AddFiles), as the classification workers do; with prepare each thread
// also makes the entries in a pool of its own before adding them, and
// stops making them for classes the tree reports full.
bool Classify(ClassifyRun& run, const std::string& pluginPath, int count, int threads, uint32_t filesPerClass,
              uint32_t batch = 0, bool prepare = false)
{
    if (run.Plugin.Load(pluginPath.c_str(), 1, 1) != 1)
        return false;
    // Hands each index to exactly one thread. Each thread also draws one value past the end, which
    // is how it learns to stop.
    std::atomic<int> next{0};
    std::atomic<bool> ok{true};
    auto worker = [&]() {
        // The pending elements hold plain pointers to these tasks, so the tasks have to live until
        // the flush. Holding them through unique_ptr keeps the pointers valid while the vector
        // grows.
        std::vector<std::unique_ptr<TRV_FileTask>> tasks;
        std::vector<TRV_ClsResultsModule::BatchFile> pending;
        // Filled by AddFiles with the classes whose pools have reached the limit. Each thread has
        // its own list, so it needs no lock, but it learns of a full class only at its next flush.
        std::vector<const TRV_ClsClass*> full;
        TRV_List<TRV_ClsClass*> classes;
        TRV_MemPool* pool = nullptr;
        if (prepare) {
            std::lock_guard<std::mutex> lock(run.ThreadPoolsLock);
            run.ThreadPools.push_back(std::make_unique<TRV_MemPool1>());
            pool = run.ThreadPools.back().get();
            pool->Init();
        }
        // Records the pending files and then frees the tasks they point to. A count below the
        // number pending means that the batch stopped early, which fails the run. With no batch
        // size nothing is pending, and the call only frees the task of the current file.
        auto flush = [&] {
            if (!pending.empty() &&
                run.Tree.AddFiles(filesPerClass, &run.Plugin, pending.data(), static_cast<uint32_t>(pending.size()),
                                  &run.S.MemPool, &run.S.PathHash, &run.S.Users, &full) != pending.size())
                ok = false;
            pending.clear();
            tasks.clear();
        };
        for (int i = next++; i < count; i = next++) {
            tasks.push_back(std::make_unique<TRV_FileTask>());
            TRV_FileTask* task = tasks.back().get();
            FillTask(task, ConcurrentFile(i));
            classes.Clear();
            if (!run.Plugin.DoClassify(task, nullptr, &classes))
                ok = false;
            for (auto* n = classes.GetHead(); n; n = n->m_Next) {
                TRV_ListItem<tagTRV_HBK_FILE_EX*>* entry = nullptr;
                // An entry is worth making only while the class may still keep it. For a class
                // known to be full the entry stays null and the file is merely counted.
                if (pool && batch && std::find(full.begin(), full.end(), n->m_Item) == full.end())
                    entry = TRV_HbkFilePool::PrepareEntry(pool, task);
                if (batch)
                    pending.push_back({n->m_Item, task, entry});
                else if (!run.Tree.AddFile(filesPerClass, &run.Plugin, n->m_Item, &run.S.MemPool, &run.S.PathHash,
                                           &run.S.Users, task, nullptr))
                    ok = false;
            }
            // The batch size counts files, not pending elements: a file that falls under two
            // classes adds two elements but one task.
            if (!batch || tasks.size() >= batch)
                flush();
        }
        // The files left over when the indices run out rarely fill a batch; without this call they
        // would be missing from the tree.
        flush();
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(worker);
    for (std::thread& t : pool)
        t.join();
    return ok;
}

class ConcurrentTreeTest : public ::testing::TestWithParam<std::string> {
protected:
    std::string PluginPath()
    {
        if (GetParam() == "manual") {
            // TXT belongs to Texts and to Docs, so one file can land in two classes. Office lists
            // both of them directly and again through its sub-groups, so threads meet the rule
            // that a group counts a class's file once even when several listings lead to it.
            std::string body =
                cls_test::ClassXml("Pictures", "<extension>JPG PNG</extension>") +
                cls_test::ClassXml("Texts", "<extension>TXT</extension>") +
                cls_test::ClassXml("Docs", "<extension>TXT DOC</extension>") +
                cls_test::ClassXml("Sources", "<extension>CPP H</extension>") +
                cls_test::GroupXml("Media", {"Pictures"}, "<group name='Stills'><class>Pictures</class></group>") +
                cls_test::GroupXml("Office", {"Texts", "Docs"},
                                   "<group name='Plain'><class>Texts</class></group>"
                                   "<group name='Rich'><class>Docs</class><class>Texts</class></group>") +
                cls_test::GroupXml("Code", {"Sources"}) + cls_test::GroupXml("Unknown Files", {});
            return m_Dir.WriteFile("plugin.xml",
                                   cls_test::PluginXml("Manual", body,
                                                       "<version>1.0</version><harbrook>16.8.24</harbrook>"
                                                       "<match>2</match>"));
        }
        return cls_test::DefaultPluginFile("Extension-Based Classification Plugin");
    }

    TempDir m_Dir;
};

}  // namespace

// The thread order decides in which order classes are created and files are added, so equal
// snapshots show that neither changes the result. A single-thread run is the reference for each of
// the others.
TEST_P(ConcurrentTreeTest, EightThreadsBuildTheOneThreadTree)
{
    constexpr int kFiles = 10000;
    std::string plugin = PluginPath();
    ClassifyRun single;
    ClassifyRun many;
    // The limit of 1000000 is far above the 10000 files, so no class fills up and every file is
    // there to be compared.
    ASSERT_TRUE(Classify(single, plugin, kFiles, 1, 1000000));
    ASSERT_TRUE(Classify(many, plugin, kFiles, 8, 1000000));
    // At least, not exactly: a file that matches two classes is counted under both.
    EXPECT_GE(single.Tree.GetTotalFiles(), static_cast<uint32_t>(kFiles));
    EXPECT_GT(single.Tree.GetClassList()->Count(), 3u);
    EXPECT_EQ(Snapshot(many.Tree, &many.S.PathHash, &many.S.Users, true, true),
              Snapshot(single.Tree, &single.S.PathHash, &single.S.Users, true, true));
    EXPECT_EQ(UsersText(many.S.Users), UsersText(single.S.Users));
    EXPECT_EQ(many.S.PathHash.GetPathCount(), single.S.PathHash.GetPathCount());
    // Recorded in batches, the tree is the same.
    ClassifyRun batched;
    ASSERT_TRUE(Classify(batched, plugin, kFiles, 8, 1000000, 16));
    EXPECT_EQ(Snapshot(batched.Tree, &batched.S.PathHash, &batched.S.Users, true, true),
              Snapshot(single.Tree, &single.S.PathHash, &single.S.Users, true, true));
    // Class ids are unique and each class is created once.
    std::vector<uint32_t> ids;
    for (auto* n = many.Tree.GetClassList()->GetHead(); n; n = n->m_Next)
        ids.push_back(n->m_Item->GetClassId());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
    // Being unique and having a largest id one below their number, the ids are exactly 0 to n - 1:
    // threads that race to create the same class waste no id.
    EXPECT_EQ(ids.back() + 1, ids.size());

    // With few files kept per class the counts stay exact and each class
    // keeps its first files only; the owners count the kept files.
    ClassifyRun bounded;
    // Which five files a class keeps depends on the threads, so the later comparison leaves the
    // kept files out and covers the counts, which must not depend on it.
    ASSERT_TRUE(Classify(bounded, plugin, kFiles, 8, 5));
    // Entries made beforehand in each thread's own pool give the same
    // trees, and a full class stops costing entries.
    ClassifyRun prepared;
    ASSERT_TRUE(Classify(prepared, plugin, kFiles, 8, 1000000, 16, true));
    EXPECT_EQ(Snapshot(prepared.Tree, &prepared.S.PathHash, &prepared.S.Users, true, true),
              Snapshot(single.Tree, &single.S.PathHash, &single.S.Users, true, true));
    EXPECT_EQ(UsersText(prepared.S.Users), UsersText(single.S.Users));
    // Every entry came ready-made from a thread's own pool, so the tree took nothing from the
    // shared one.
    EXPECT_EQ(prepared.S.MemPool.GetAllocatedLength(), 0u);
    ClassifyRun preparedBounded;
    ASSERT_TRUE(Classify(preparedBounded, plugin, kFiles, 8, 5, 16, true));
    // The null stores and the false flag limit the comparison to what does not depend on the files
    // kept, since here a class holds at most 5 and in the reference run all of them.
    EXPECT_EQ(Snapshot(preparedBounded.Tree, nullptr, nullptr, false), Snapshot(single.Tree, nullptr, nullptr, false));
    uint64_t made = 0;
    for (const auto& pool : preparedBounded.ThreadPools)
        made += pool->GetAllocatedLength();
    // Each thread makes at most a batch of unused entries per class.
    EXPECT_LT(made, uint64_t{8} * 16 * 256 * preparedBounded.Tree.GetClassList()->Count());
    EXPECT_EQ(Snapshot(bounded.Tree, nullptr, nullptr, false), Snapshot(single.Tree, nullptr, nullptr, false));
    uint32_t kept = 0;
    for (auto* n = bounded.Tree.GetClassList()->GetHead(); n; n = n->m_Next) {
        uint32_t count = n->m_Item->GetFileCount();
        // A class with fewer than five files keeps them all; any other keeps exactly five, even
        // when several threads add to it at the same moment.
        EXPECT_EQ(n->m_Item->GetFilePool()->GetFileCount(), count < 5 ? count : 5u);
        for (auto* e = n->m_Item->GetFilePool()->GetFileList()->GetHead(); e; e = e->m_Next)
            kept += e->m_Item->UserId != TRV_HBK_NO_OWNER ? 1 : 0;
    }
    uint32_t owned = 0;
    for (auto* u = bounded.S.Users.GetHead(); u; u = u->m_Next)
        owned += u->m_Item->GetTotalFiles();
    // Owners are counted for kept entries only, and entries without an owner are skipped on the
    // other side, so the two sums must meet.
    EXPECT_EQ(owned, kept);
}

// The value itself becomes part of the test name, so a new one may use only characters that are
// valid there.
INSTANTIATE_TEST_SUITE_P(Plugins, ConcurrentTreeTest, ::testing::Values("manual", "extension"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// ---- stored forms

namespace {

// Writes paths, owners and tree into one store; a reader has to take them out in the same order.
// The file name is fixed, so a second call with the same directory replaces the first report. The
// checks do not stop the function, because the stopping kind cannot be used where a value is
// returned.
std::string WriteText(const TempDir& dir, TRV_ClsResultsModule& tree, Stores& stores, uint32_t levels,
                      uint32_t filesPerClass)
{
    std::string path = dir / "report.txt";
    TRV_StringStor out;
    uint32_t error = 0;
    EXPECT_EQ(out.Create(path.c_str(), &error), 1);
    EXPECT_EQ(stores.PathHash.Serialize(&out), 1);
    EXPECT_EQ(stores.Users.Serialize(&out), 1);
    EXPECT_EQ(tree.Serialize(&out, levels, filesPerClass), 1);
    EXPECT_EQ(out.Close(&error), 1);
    return path;
}

// Returns stored strings, not raw lines of text: a name with a line break comes back as one
// element, as the expected lists below show.
Strings Lines(const std::string& path)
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

std::string WriteLines(const TempDir& dir, const Strings& lines)
{
    std::string path = dir / "lines.txt";
    TRV_StringStor out;
    uint32_t error = 0;
    out.Create(path.c_str(), &error);
    // The text goes through "%s" so that a percent sign in it is not taken as a format.
    for (const std::string& line : lines)
        out.WriteString("%s", line.c_str());
    out.Close(&error);
    return path;
}

}  // namespace

TEST_F(TreeTest, TextFormRoundTrips)
{
    Fill(m_Tree);
    ASSERT_EQ(Add(m_Tree, m_Loose, Spec("/d/loose", 5, 512)), 1);
    std::string path = WriteText(m_Dir, m_Tree, m_Stores, 10, 100);

    Stores back;
    TRV_ClsResultsModule tree(nullptr);
    TRV_ProgressObjEx progress;
    TRV_StringStor in;
    uint32_t error = 0;
    ASSERT_EQ(in.Open(path.c_str(), &error), 1);
    ASSERT_EQ(back.PathHash.Deserialize(&in), 1);
    ASSERT_EQ(back.Users.Deserialize(&in), 1);
    ASSERT_EQ(tree.Deserialize(&in, &back.MemPool, 100, "2.0", &progress), 1);
    EXPECT_EQ(Snapshot(tree, &back.PathHash, &back.Users), Snapshot(m_Tree, &m_Stores.PathHash, &m_Stores.Users));
    // Progress has to reach 100 when the tree has been read completely.
    EXPECT_EQ(progress.GetProgress(), 100u);
    // Ids are the stored ones, and new ones come above them.
    for (auto* n = m_Tree.GetClassList()->GetHead(); n; n = n->m_Next) {
        TRV_ClsResultsClass* cls = nullptr;
        ASSERT_EQ(tree.GetClass(n->m_Item->GetClassName(), &cls), 1);
        EXPECT_EQ(cls->GetClassId(), n->m_Item->GetClassId());
    }
    TRV_ClsResultsGroup* deep = nullptr;
    ASSERT_EQ(tree.GetGroupById("/0/0/0", &deep), 1);
    EXPECT_STREQ(deep->GetGroupName(), "Deep");
    TRV_ClsResultsClass* added = nullptr;
    ASSERT_EQ(tree.AddClass("Added", &added), 1);
    // Fill creates three classes and "Loose" is the fourth, so the stored ids are 0 to 3 and the
    // next free one is 4.
    EXPECT_EQ(added->GetClassId(), 4u);

    // Fewer entries kept than stored: the first (largest) ones.
    TRV_ClsResultsModule few(nullptr);
    Stores fewStores;
    // Three entries per class are written and two of them read. Plain's sizes run from 1037 (i =
    // 1) to 2369 (i = 37), so the first entry read back must be the one of 2369 and the second a
    // smaller one.
    std::string sorted = WriteText(m_Dir, m_Tree, m_Stores, 10, 3);
    TRV_StringStor again;
    ASSERT_EQ(again.Open(sorted.c_str(), &error), 1);
    ASSERT_EQ(fewStores.PathHash.Deserialize(&again), 1);
    ASSERT_EQ(fewStores.Users.Deserialize(&again), 1);
    ASSERT_EQ(few.Deserialize(&again, &fewStores.MemPool, 2, "", nullptr), 1);
    TRV_ClsResultsClass* plain = nullptr;
    ASSERT_EQ(few.GetClass("Plain", &plain), 1);
    std::vector<uint64_t> sizes;
    for (auto* e = plain->GetFilePool()->GetFileList()->GetHead(); e; e = e->m_Next)
        sizes.push_back(e->m_Item->Size);
    uint64_t largest = 0;
    TRV_ClsResultsClass* original = nullptr;
    m_Tree.GetClass("Plain", &original);
    // Searches the whole pool, so the check does not depend on the order in which the source tree
    // holds its entries.
    for (auto* e = original->GetFilePool()->GetFileList()->GetHead(); e; e = e->m_Next)
        largest = std::max(largest, e->m_Item->Size);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0], largest);
    EXPECT_GT(sizes[0], sizes[1]);
}

TEST_F(TreeTest, TextFormBoundedByLevelsAndFiles)
{
    ASSERT_EQ(Add(m_Tree, m_Shared, Spec("/d/a", 10, 4096)), 1);
    ASSERT_EQ(Add(m_Tree, m_Plain, Spec("/d/b", 20, 4096)), 1);
    // The tree's lines follow the path hash and the user list.
    auto treeLines = [](const Strings& lines) {
        // "EOU" closes the user list, so the tree begins right after it. The path and user parts
        // are left out, and the expected lists hold only the tree's own lines.
        return Strings(std::find(lines.begin(), lines.end(), "EOU") + 1, lines.end());
    };
    Strings tree1 = treeLines(Lines(WriteText(m_Dir, m_Tree, m_Stores, 1, 10)));
    // One level: totals, no classes, one group with id, files, space and name, then no sub-groups
    // and no classes. The group keeps its full totals although everything below it is cut.
    EXPECT_EQ(tree1, (Strings{"2 8192", "0", "1", "0 2 8192 Top, \"one\"", "0", "0"}));

    Strings tree2 = treeLines(Lines(WriteText(m_Dir, m_Tree, m_Stores, 2, 0)));
    // Two levels: both classes come with id, name, files, size and 0 kept entries. Then Top with
    // one sub-group, Sub, which is at the last level and so writes neither sub-groups nor classes,
    // and finally Top's own class list. Plain stays in the class list although the group that
    // lists it no longer names it.
    EXPECT_EQ(tree2, (Strings{"2 8192", "2", "0 Class, 1 \"x\"", "1 4096 0", "1 Plain", "1 4096 0", "1",
                              "0 2 8192 Top, \"one\"", "1", "0 2 8192 Sub 'a'\nline", "0", "0", "1",
                              "Class, 1 \"x\""}));

    // Each form read back gives what was written.
    for (uint32_t levels : {1u, 2u}) {
        TRV_StringStor in;
        uint32_t error = 0;
        ASSERT_EQ(in.Open(WriteText(m_Dir, m_Tree, m_Stores, levels, 10).c_str(), &error), 1);
        Stores back;
        back.PathHash.Deserialize(&in);
        back.Users.Deserialize(&in);
        TRV_ClsResultsModule tree(nullptr);
        ASSERT_EQ(tree.Deserialize(&in, &back.MemPool, 10, "2.0", nullptr), 1);
        EXPECT_EQ(tree.GetTotalFiles(), 2u);
        // A form with one level has no class list, so reading it gives the totals and no class.
        EXPECT_EQ(tree.GetClassList()->Count(), levels < 2 ? 0u : 2u);
    }
}

TEST_F(TreeTest, EachBadTextFormHasItsMessage)
{
    struct Case {
        Strings Lines;
        const char* Message;
    };
    // Each case is valid up to one point, so that the named reader is the one that fails. The last
    // is complete in form: totals, class A with its counts, then group G with no sub-group and one
    // class, B, which the class list does not contain.
    const Case cases[] = {
        {{}, "TRV_ClsResultsModule::Deserialize: unexpected end-of-data"},
        {{"1"}, "TRV_ClsResultsModule::Deserialize: invalid data format - 1"},
        {{"1 2"}, "TRV_ClsResultsModule::DeserializeClassList: unexpected end-of-data"},
        {{"1 2", "x"}, "TRV_ClsResultsModule::DeserializeClassList: invalid data format - x"},
        {{"1 2", "1"}, "TRV_ClsResultsModule::DeserializeClassList: unexpected end-of-data"},
        {{"1 2", "1", "x A"}, "TRV_ClsResultsModule::DeserializeClassList: invalid data format - x A"},
        {{"1 2", "1", "0 A"}, "TRV_ClsResultsClass::DeserializeV2: cannot get class descriptor string"},
        {{"1 2", "0"}, "TRV_ClsResultsModule::DeserializeGroupList: unexpected end-of-data"},
        {{"1 2", "0", "1"}, "TRV_ClsResultsGroup::Deserialize: unexpected end-of-data"},
        {{"1 2", "1", "0 A", "1 2 0", "1", "0 1 2 G", "0", "1", "B"},
         "TRV_ClsResultsGroup::DeserializeClassList: invalid class name - B"},
    };
    for (const Case& c : cases) {
        TRV_StringStor in;
        uint32_t error = 0;
        ASSERT_EQ(in.Open(WriteLines(m_Dir, c.Lines).c_str(), &error), 1);
        TRV_ClsResultsModule tree(nullptr);
        // A new capture for each case, so a message left by an earlier case cannot satisfy this
        // one.
        ReportCapture capture;
        EXPECT_EQ(tree.Deserialize(&in, &m_Stores.MemPool, 10, "2.0", nullptr), 0) << c.Message;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
    }
    // A class whose body fails is not kept; what was read before stays.
    TRV_StringStor in;
    uint32_t error = 0;
    // Two classes are announced. "A" is complete; "B" has its header but "x" where its counts
    // belong, so the read fails and only "A" remains.
    ASSERT_EQ(in.Open(WriteLines(m_Dir, {"1 2", "2", "0 A", "1 2 0", "1 B", "x"}).c_str(), &error), 1);
    TRV_ClsResultsModule tree(nullptr);
    EXPECT_EQ(tree.Deserialize(&in, &m_Stores.MemPool, 10, "2.0", nullptr), 0);
    EXPECT_EQ(ModuleClassNames(tree.GetClassList()), (Strings{"A"}));
}

// Groups and classes also store themselves one at a time, without the module. The test then does
// the module's part by hand: it makes each class and each group, lets it read its own object and
// puts it in the tree.
TEST_F(TreeTest, ConfigurationFormsOfGroupsAndClassesRebuildTheTree)
{
    Fill(m_Tree);
    TRV_ConfigObj object("Tree", nullptr);
    TRV_ConfigObj* classes = object.AddConfigObj("Classes");
    TRV_ConfigObj* groups = object.AddConfigObj("Groups");
    for (auto* n = m_Tree.GetClassList()->GetHead(); n; n = n->m_Next)
        ASSERT_EQ(n->m_Item->Serialize(classes->AddConfigObj(n->m_Item->GetClassName())), 1);
    for (auto* n = m_Tree.GetGroupList()->GetHead(); n; n = n->m_Next)
        ASSERT_EQ(n->m_Item->Serialize(groups->AddConfigObj(n->m_Item->GetGroupName())), 1);
    std::string path = m_Dir / "tree.qly";
    uint32_t error = 0;
    ASSERT_EQ(object.Save(path.c_str(), nullptr, &error), 1);
    TRV_ConfigObj loaded("Tree", nullptr);
    ASSERT_EQ(loaded.Load(path.c_str(), nullptr, &error), 1);

    // Declared before the tree so that it outlives the tree whose entries it holds.
    TRV_MemPool1 memPool;
    TRV_ClsResultsModule tree(nullptr);
    TRV_ConfigObj* storedClasses = loaded.GetConfigObj("Classes");
    // Classes are restored first because groups refer to them by name; the text form shows that a
    // name the tree does not know is an error. The field name is the class name.
    for (uint32_t i = 0; i < storedClasses->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        ASSERT_EQ(storedClasses->GetFieldByIndex(i, &field), 1);
        TRV_ClsResultsClass* cls = nullptr;
        ASSERT_EQ(tree.AddClass(field->GetName(), &cls), 1);
        ASSERT_EQ(cls->Deserialize(dynamic_cast<TRV_ConfigObj*>(field), &memPool, 1000, "2.0"), 1);
    }
    TRV_ConfigObj* storedGroups = loaded.GetConfigObj("Groups");
    for (uint32_t i = 0; i < storedGroups->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        ASSERT_EQ(storedGroups->GetFieldByIndex(i, &field), 1);
        auto* group = new TRV_ClsResultsGroup(&tree, nullptr);
        ASSERT_EQ(group->Deserialize(dynamic_cast<TRV_ConfigObj*>(field)), 1);
        ASSERT_EQ(tree.AddGroup(group), 1);
    }
    // This form stores no paths or owners, only the ids in the entries, so both snapshots look
    // them up in the original stores.
    EXPECT_EQ(Snapshot(tree, &m_Stores.PathHash, &m_Stores.Users, true, false, false),
              Snapshot(m_Tree, &m_Stores.PathHash, &m_Stores.Users, true, false, false));
}

class TreeSqlTest : public SqlReportTest {
protected:
    // Makes the five tables of one report, all with the same numbered prefix. Tests that write
    // several trees give each its own number, so the row counts do not mix. A failure in here ends
    // only this helper, not the test.
    void CreateTables(uint32_t id)
    {
        std::string prefix = "rp_" + std::to_string(id);
        ASSERT_EQ(m_Sql->CreateTable((prefix + "_groups").c_str(), "ClsGroups"), 1);
        ASSERT_EQ(m_Sql->CreateTable((prefix + "_classes").c_str(), "ClsClasses"), 1);
        ASSERT_EQ(m_Sql->CreateTable((prefix + "_files").c_str(), "ClsFiles"), 1);
        ASSERT_EQ(m_Sql->CreateTable((prefix + "_dirs").c_str(), "PathHash"), 1);
        ASSERT_EQ(m_Sql->CreateTable((prefix + "_users").c_str(), "UserList"), 1);
    }

    void Exec(const std::string& sql)
    {
        uint32_t id = 0;
        ASSERT_EQ(m_Sql->CreateSqlStatement(&id), 1);
        ASSERT_EQ(m_Sql->ExecuteSqlStatement(id, sql.c_str()), 1) << sql;
        m_Sql->DeleteSqlStatement(id);
    }
};

using SqlTree = TreeFixture;

TEST_P(TreeSqlTest, RowsRoundTripTheTree)
{
    SqlTree source;
    source.Fill(source.m_Tree);
    CreateTables(1);
    m_Sql->ResetState();
    // Up to 10 levels and 100 files per class are more than Fill produces, so these rows leave
    // nothing out.
    ASSERT_EQ(source.m_Tree.Serialize(m_Sql.get(), "rp_1_groups", "rp_1_classes", "rp_1_files", 10, 100), 1);
    ASSERT_EQ(source.m_Stores.PathHash.Serialize(m_Sql.get(), "rp_1_dirs"), 1);
    ASSERT_EQ(source.m_Stores.Users.Serialize(m_Sql.get(), "rp_1_users"), 1);
    // The root has no row; the top-level groups name it.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rp_1_groups"), 4);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rp_1_groups WHERE pid = 0"), 2);
    // A parent must have a smaller id than its children, so that a reader going through the ids in
    // order knows each parent before it is named.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rp_1_groups g JOIN rp_1_groups p ON g.pid = p.id WHERE g.id <= p.id"), 0);
    // The class listed by two groups has two rows, each with its files.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rp_1_classes"), 4);
    // Fill gives the shared class 14 of its 40 files, and those are written once under Top and
    // once under Deep: 54 rows. Reading must not double them, which the snapshot comparison below
    // checks.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rp_1_files"), 40 + 14);

    Stores back;
    TRV_ClsResultsModule tree(nullptr);
    ASSERT_EQ(back.PathHash.Deserialize(m_Sql.get(), "rp_1_dirs"), 1);
    ASSERT_EQ(back.Users.Deserialize(m_Sql.get(), "rp_1_users"), 1);
    ASSERT_EQ(tree.Deserialize(m_Sql.get(), "rp_1_groups", "rp_1_classes", "rp_1_files", 1, &back.MemPool), 1);
    EXPECT_EQ(Snapshot(tree, &back.PathHash, &back.Users, true, false, false),
              Snapshot(source.m_Tree, &source.m_Stores.PathHash, &source.m_Stores.Users, true, false, false));

    TRV_ClsResultsModule countsOnly(nullptr);
    // With 0 in place of 1 the file rows are not read: the counts come from the class and group
    // rows, and the pools stay empty.
    ASSERT_EQ(countsOnly.Deserialize(m_Sql.get(), "rp_1_groups", "rp_1_classes", "rp_1_files", 0, &back.MemPool), 1);
    EXPECT_EQ(Snapshot(countsOnly, nullptr, nullptr, false, false, false),
              Snapshot(source.m_Tree, nullptr, nullptr, false, false, false));
    TRV_ClsResultsClass* plain = nullptr;
    ASSERT_EQ(countsOnly.GetClass("Plain", &plain), 1);
    EXPECT_EQ(plain->GetFilePool()->GetFileCount(), 0u);
}

// A class that no group lists (unknown files of a plug-in without an
// "Unknown Files" group) comes back from the rows as it was.
TEST_P(TreeSqlTest, AClassNoGroupListsKeepsItsRow)
{
    SqlTree source;
    source.Fill(source.m_Tree);
    TRV_ClsResultsClass* loose = nullptr;
    ASSERT_EQ(source.m_Tree.AddClass("Loose", &loose), 1);
    // The counts are set by hand and no entry is added, so the row has to carry them by itself. A
    // group id of 0 in the row means that no group lists the class.
    loose->SetFileCount(3);
    loose->SetTotalSize(300);
    CreateTables(1);
    m_Sql->ResetState();
    ASSERT_EQ(source.m_Tree.Serialize(m_Sql.get(), "rp_1_groups", "rp_1_classes", "rp_1_files", 10, 100), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rp_1_classes WHERE gid = 0"), 1);

    Stores back;
    TRV_ClsResultsModule tree(nullptr);
    ASSERT_EQ(tree.Deserialize(m_Sql.get(), "rp_1_groups", "rp_1_classes", "rp_1_files", 0, &back.MemPool), 1);
    EXPECT_EQ(Snapshot(tree, nullptr, nullptr, false, false, false),
              Snapshot(source.m_Tree, nullptr, nullptr, false, false, false));
    TRV_ClsResultsClass* read = nullptr;
    ASSERT_EQ(tree.GetClass("Loose", &read), 1);
    EXPECT_EQ(read->GetFileCount(), 3u);
    EXPECT_EQ(read->GetTotalSize(), 300u);
}

TEST_P(TreeSqlTest, RowsBoundedByLevelsAndFiles)
{
    SqlTree source;
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(source.Add(source.m_Tree, source.m_Plain, Spec("/d/f" + std::to_string(i), 10 * i, 4096)), 1);
    CreateTables(1);
    CreateTables(2);
    m_Sql->ResetState();
    ASSERT_EQ(source.m_Tree.Serialize(m_Sql.get(), "rp_1_groups", "rp_1_classes", "rp_1_files", 1, 10), 1);
    // Only Top lies within one level. Its own classes would need a second level, so no class row
    // is written.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rp_1_groups"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rp_1_classes"), 0);
    m_Sql->ResetState();
    ASSERT_EQ(source.m_Tree.Serialize(m_Sql.get(), "rp_2_groups", "rp_2_classes", "rp_2_files", 2, 3), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rp_2_groups"), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rp_2_classes"), 0);  // "Plain" sits at level 2
    // Listing Plain in Top as well brings it within two levels, and the same call that wrote no
    // class row before now writes one.
    source.m_Tree.GetGroupList()->GetHead()->m_Item->AddClass(source.m_Tree.GetClassList()->GetHead()->m_Item);
    CreateTables(3);
    m_Sql->ResetState();
    ASSERT_EQ(source.m_Tree.Serialize(m_Sql.get(), "rp_3_groups", "rp_3_classes", "rp_3_files", 2, 3), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rp_3_classes"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rp_3_files"), 3);
    // The sizes are 0, 10, 20, 30 and 40. Three rows per class keep the largest, so the smallest
    // one stored is 20.
    EXPECT_EQ(Count("SELECT MIN(size) FROM rp_3_files"), 20);
    CreateTables(4);
    m_Sql->ResetState();
    ASSERT_EQ(source.m_Tree.Serialize(m_Sql.get(), "rp_4_groups", "rp_4_classes", "rp_4_files", 2, 0), 1);
    // A limit of 0 files writes no file rows; it does not mean unlimited.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rp_4_files"), 0);
}

// Result groups nested as deep as they go write their rows (each after its
// parent's) and read back whole; written on a small stack, so that a walk
// recursing by depth would overflow it.
TEST_P(TreeSqlTest, RowsOfATreeAtTheDepthLimit)
{
    TRV_ClsResultsModule source(nullptr);
    TRV_ClsResultsClass* cls = nullptr;
    ASSERT_EQ(source.AddClass("Deep", &cls), 1);
    TRV_ClsResultsGroup* group = nullptr;
    ASSERT_EQ(source.AddGroup("g1", &group), 1);
    // Each level gets a leaf, s, and next to it the group, g, that carries the chain on. Passing
    // &group replaces it with the new child, so the next round goes one level deeper. The file
    // counts differ by level, so rows exchanged on the way would show in the snapshot.
    for (uint32_t depth = 2; depth <= TRV_CLS_RESULTS_MAX_DEPTH; ++depth) {
        ASSERT_EQ(group->AddGroup(("s" + std::to_string(depth)).c_str(), nullptr), 1);
        ASSERT_EQ(group->AddGroup(("g" + std::to_string(depth)).c_str(), &group), 1);
        group->SetFileCount(depth);
    }
    group->AddClass(cls);
    CreateTables(1);
    m_Sql->ResetState();
    int written = 0;
    // Only the write runs on the small stack. Its result is kept in a variable and checked
    // outside, because a failed assertion in the lambda would leave just the lambda.
    ASSERT_TRUE(small_stack::Run(
        [&] { written = source.Serialize(m_Sql.get(), "rp_1_groups", "rp_1_classes", "rp_1_files", 100, 10); }));
    ASSERT_EQ(written, 1);
    // One row for g1 and two for each further level; a limit of 3 would give g1, s2, g2, s3, g3,
    // which is 5. The 100 levels asked for must stay above the depth limit, since a group at the
    // last level writes no classes and the one on the deepest group is expected.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rp_1_groups"), 1 + 2 * (TRV_CLS_RESULTS_MAX_DEPTH - 1));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rp_1_groups g JOIN rp_1_groups p ON g.pid = p.id WHERE g.id <= p.id"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rp_1_classes"), 1);

    Stores back;
    TRV_ClsResultsModule tree(nullptr);
    ASSERT_EQ(tree.Deserialize(m_Sql.get(), "rp_1_groups", "rp_1_classes", "rp_1_files", 0, &back.MemPool), 1);
    EXPECT_EQ(Snapshot(tree, nullptr, nullptr, false, false, false),
              Snapshot(source, nullptr, nullptr, false, false, false));
}

TEST_P(TreeSqlTest, EachBadRowSetHasItsMessage)
{
    CreateTables(1);
    TRV_MemPool1 memPool;
    struct Case {
        Strings Rows;
        const char* Message;
    };
    // Each case has one reference that leads nowhere: a parent group, a class's group and a file's
    // class. The rows before it are valid, so the reader gets as far as that table.
    const Case cases[] = {
        {{"INSERT INTO rp_1_groups (id, pid, tfiles, tspace, name) VALUES (2, 1, 0, 0, 'G')"},
         "Invalid parent group id - 1"},
        {{"INSERT INTO rp_1_groups (id, pid, tfiles, tspace, name) VALUES (1, 0, 0, 0, 'G')",
          "INSERT INTO rp_1_classes (id, gid, tfiles, tspace, name) VALUES (0, 9, 0, 0, 'C')"},
         "Invalid class group id - 9"},
        {{"INSERT INTO rp_1_groups (id, pid, tfiles, tspace, name) VALUES (1, 0, 0, 0, 'G')",
          "INSERT INTO rp_1_classes (id, gid, tfiles, tspace, name) VALUES (0, 1, 0, 0, 'C')",
          "INSERT INTO rp_1_files (cid, did, size, attrs, uid, name) VALUES (7, 0, 0, 0, 0, 'f')"},
         "Invalid class id - 7"},
    };
    for (const Case& c : cases) {
        // All three tables are emptied, since rows left by the previous case could supply the
        // missing id or fail first.
        Exec("DELETE FROM rp_1_groups");
        Exec("DELETE FROM rp_1_classes");
        Exec("DELETE FROM rp_1_files");
        for (const std::string& row : c.Rows)
            Exec(row);
        TRV_ClsResultsModule tree(nullptr);
        ReportCapture capture;
        EXPECT_EQ(tree.Deserialize(m_Sql.get(), "rp_1_groups", "rp_1_classes", "rp_1_files", 1, &memPool), 0)
            << c.Message;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
    }
    TRV_ClsResultsModule tree(nullptr);
    ReportCapture capture;
    // A table that does not exist fails in the first query, the one for groups, and the report
    // contains the whole statement.
    EXPECT_EQ(tree.Deserialize(m_Sql.get(), "rp_9_groups", "rp_1_classes", "rp_1_files", 1, &memPool), 0);
    EXPECT_TRUE(capture.Contains("Cannot execute SQL statement - SELECT id, pid, tfiles, tspace, name FROM rp_9_groups"));
    // The name is refused by its own check before any statement is built from it; the message
    // speaks of the table name and not of a failed statement.
    EXPECT_EQ(tree.Serialize(m_Sql.get(), "rp_1_groups", "classes; --", "rp_1_files", 2, 2), 0);
    EXPECT_TRUE(capture.Contains("TRV_ClsResultsModule::Serialize: Invalid table name - classes; --"));
    // A failed write leaves no rows of it: here a class row id that the
    // table holds already.
    SqlTree source;
    source.Fill(source.m_Tree);
    Exec("DELETE FROM rp_1_groups");
    Exec("DELETE FROM rp_1_classes");
    Exec("DELETE FROM rp_1_files");
    // Row id 0 is one that the write will use for its own classes, so its insert into this table
    // fails.
    Exec("INSERT INTO rp_1_classes (id, gid, tfiles, tspace, name) VALUES (0, 0, 0, 0, 'taken')");
    m_Sql->ResetState();
    EXPECT_EQ(source.m_Tree.Serialize(m_Sql.get(), "rp_1_groups", "rp_1_classes", "rp_1_files", 10, 100), 0);
    EXPECT_TRUE(capture.Contains("Error executing SQL statement: INSERT INTO rp_1_classes ( id, gid, tfiles, "
                                 "tspace, name ) VALUES ( ?, ?, ?, ?, ? )"));
    // No group or file row may remain, and the one class row left is the row inserted by hand
    // above.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rp_1_groups"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rp_1_classes"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rp_1_files"), 0);
}

// Runs each of these tests once for every server that SqlServers returns, so a count or message
// expected here has to hold on each of them.
INSTANTIATE_TEST_SUITE_P(Servers, TreeSqlTest, ::testing::ValuesIn(SqlServers()), ParamName);
