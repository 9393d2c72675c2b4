/*
 * Exercises a tree of class groups built inside a real TRV_ClsModule: one top-level group, two
 * sub-groups and four classes that the groups list by reference. The fixture rebuilds this tree
 * for each test, and the tests then count, look up, delete, validate, name, save and read it back.
 * Classes belong to the module while groups only refer to them, so many checks compare what a
 * group lists with what the module still holds. Group and class ids follow the order of creation
 * in the fixture, and the expected ids depend on that order. The last test repeats the operations
 * on a tree at the depth limit, on a small stack.
 */
#include "clsmodel/TRV_ClsClassGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clsmodel/TRV_ClsModule.h"
#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/clsmodel/ClsTestSupport.h"
#include "support/ReportCapture.h"
#include "support/SmallStack.h"

using rules_test::Xml;

namespace {

// Walks the list from head to tail, so the result keeps list order and duplicates. Each name goes
// straight into a std::string, which must not be built from null, so the listed classes need a
// name.
std::vector<std::string> Names(const TRV_List<TRV_ClsClass*>& list)
{
    std::vector<std::string> names;
    for (auto* node = list.GetHead(); node; node = node->m_Next)
        names.push_back(node->m_Item->GetClassName());
    return names;
}

// Top-level group Media (id 0) with sub-groups Video and Audio; classes
// Movies, Clips (in Video), Songs (in Audio) and Covers (in Media itself),
// Clips also listed in Audio.
class ClsClassGroupTest : public ::testing::Test {
protected:
    // A fatal failure here makes googletest skip the test body, so tests can use the three group
    // pointers without checking them first.
    void SetUp() override
    {
        ASSERT_EQ(m_Module.AddGroup("Media", &m_Media, 1), 1);
        ASSERT_EQ(m_Media->AddGroup("Video", &m_Video), 1);
        ASSERT_EQ(m_Media->AddGroup("Audio", &m_Audio), 1);
        // The order of this list fixes the class ids as Movies 0, Clips 1, Songs 2 and Covers 3.
        // CategoryIds has these numbers in its paths, so a new class belongs at the end.
        for (const char* name : {"Movies", "Clips", "Songs", "Covers"}) {
            TRV_ClsClass* cls = nullptr;
            ASSERT_EQ(m_Module.AddClass(name, &cls, 1), 1);
        }
        // Five references to four classes result: two in Video, two in Audio, one in Media. The
        // totals expected below rest on this.
        m_Video->AddClass(Class("Movies"));
        m_Video->AddClass(Class("Clips"));
        m_Audio->AddClass(Class("Songs"));
        m_Audio->AddClass(Class("Clips"));
        m_Media->AddClass(Class("Covers"));
    }

    // The result of GetClass is ignored, so a misspelled name does not fail here but shows up
    // later, where the pointer is used.
    TRV_ClsClass* Class(const char* name)
    {
        TRV_ClsClass* cls = nullptr;
        m_Module.GetClass(name, &cls);
        return cls;
    }

    TRV_ClsModule m_Module{nullptr, nullptr, nullptr};
    // Plain pointers into the tree that the fixture never deletes. A test that removes a group
    // must stop using its pointer.
    TRV_ClsClassGroup* m_Media = nullptr;
    TRV_ClsClassGroup* m_Video = nullptr;
    TRV_ClsClassGroup* m_Audio = nullptr;
};

}  // namespace

TEST_F(ClsClassGroupTest, SubGroupsAndClassReferences)
{
    // Sub-group ids are counted separately in each parent, starting at 0, so Video can have the
    // same id as Media.
    EXPECT_EQ(m_Video->GetGroupId(), 0u);
    EXPECT_EQ(m_Audio->GetGroupId(), 1u);
    EXPECT_EQ(m_Audio->GetParentGroup(), m_Media);
    EXPECT_EQ(m_Media->GetParentGroup(), nullptr);

    TRV_ClsClassGroup* again = nullptr;
    // Adding a name that exists succeeds and hands back the existing group, so the count stays at
    // 2.
    EXPECT_EQ(m_Media->AddGroup("Video", &again), 1);
    EXPECT_EQ(again, m_Video);
    EXPECT_EQ(m_Media->GetGroupCount(), 2u);
    {
        ReportCapture capture;
        EXPECT_EQ(m_Media->AddGroup("", &again), 0);
        EXPECT_TRUE(capture.Contains("Invalid group name"));
    }

    m_Video->AddClass(Class("Movies"));  // listed already
    EXPECT_EQ(m_Video->GetClassCount(), 2u);
    // The search goes down into sub-groups: Songs is listed only in Audio, yet Media reports it,
    // while its sibling Video does not.
    EXPECT_EQ(m_Media->IsClassInGroup("Songs"), 1);
    EXPECT_EQ(m_Video->IsClassInGroup("Songs"), 0);
    EXPECT_EQ(m_Media->CalcClassRefCount("Clips"), 2u);
    // Counts references, not distinct classes: 2 in Video, 2 in Audio and 1 in Media make 5, with
    // Clips counted twice.
    EXPECT_EQ(m_Media->GetTotalClassCount(), 5u);

    // Removes only the reference in Audio. Clips is still listed in Video, so the count falls from
    // 2 to 1, and the module keeps the class.
    EXPECT_EQ(m_Audio->DeleteClass("Clips"), 1);
    EXPECT_EQ(m_Media->CalcClassRefCount("Clips"), 1u);
    EXPECT_EQ(m_Module.IsClassExists("Clips"), 1);

    // Clearing keeps the sub-group id counter: the next sub-group gets 2.
    EXPECT_EQ(m_Media->ClearAll(), 1);
    EXPECT_EQ(m_Media->GetGroupCount(), 0u);
    EXPECT_EQ(m_Media->GetClassCount(), 0u);
    TRV_ClsClassGroup* fresh = nullptr;
    ASSERT_EQ(m_Media->AddGroup("Fresh", &fresh), 1);
    EXPECT_EQ(fresh->GetGroupId(), 2u);
}

TEST_F(ClsClassGroupTest, ClassListsAndGroupsOfAClass)
{
    TRV_List<TRV_ClsClass*> classes;
    ASSERT_EQ(m_Media->BuildClassList(&classes), 1);
    // Sub-groups first, in order, then the group's own; Clips twice.
    EXPECT_EQ(Names(classes), (std::vector<std::string>{"Movies", "Clips", "Songs", "Clips", "Covers"}));
    // The list node carries the class name as its own name as well.
    EXPECT_STREQ(classes.GetHead()->m_Name, "Movies");

    TRV_List<TRV_ClsClassGroup*> groups;
    // Only groups that list the class directly are returned, so Media is absent although both
    // results lie beneath it.
    ASSERT_EQ(m_Media->GetClassGroups(Class("Clips"), &groups), 1);
    ASSERT_EQ(groups.Count(), 2u);
    EXPECT_EQ(groups.GetHead()->m_Item, m_Video);
    EXPECT_EQ(groups.GetTail()->m_Item, m_Audio);
}

TEST_F(ClsClassGroupTest, FullNamesAndIds)
{
    char buffer[TRV_MAX_PATH];
    uint32_t length = 0;
    // The path joins the group ids from the top down: Media is 0 and Audio is 1. The length of 4
    // leaves out the terminating zero.
    ASSERT_EQ(m_Audio->BuildFullId(buffer, sizeof(buffer), &length), 1);
    EXPECT_STREQ(buffer, "/0/1");
    EXPECT_EQ(length, 4u);
    // This form puts spaces around the separator and none in front of the first name, unlike the
    // path forms below, which start with a slash.
    ASSERT_EQ(m_Video->BuildFullNameEx(buffer, sizeof(buffer), '-', &length), 1);
    EXPECT_STREQ(buffer, "Media - Video");
    ASSERT_EQ(m_Video->BuildFullFilePath(buffer, sizeof(buffer), &length), 1);
    EXPECT_STREQ(buffer, "/Media/Video");
    ASSERT_EQ(m_Video->BuildFullPath(buffer, sizeof(buffer), nullptr), 1);
    EXPECT_STREQ(buffer, "/Media/Video");
    // The separator can be a control character. Here it stands before each name, without spaces,
    // as the slash does in a path.
    ASSERT_EQ(m_Video->BuildFullName(buffer, sizeof(buffer), 4, &length), 1);
    EXPECT_EQ(std::string(buffer), "\4Media\4Video");
    ASSERT_EQ(m_Video->BuildFullDescr(buffer, sizeof(buffer), &length), 1);
    EXPECT_STREQ(buffer, "Media - Video");
    EXPECT_EQ(length, 13u);

    // A text longer than the caller's buffer is cut, never overrun.
    char small[8];
    ReportCapture capture;
    // The 8 bytes hold 7 characters and the terminating zero, so the 13 characters of the full
    // text are cut to "Media -". The call returns 0, but the buffer stays terminated and the
    // length tells what was written.
    EXPECT_EQ(m_Video->BuildFullDescr(small, sizeof(small), &length), 0);
    EXPECT_STREQ(small, "Media -");
    EXPECT_EQ(length, 7u);
    EXPECT_TRUE(capture.Contains("text does not fit"));
}

TEST_F(ClsClassGroupTest, CategoryIds)
{
    struct Case {
        const char* Id;
        int Result;
        TRV_ClsClassGroup* Group;
        const char* Class;
    };
    // Class ids: Movies 0, Clips 1, Songs 2, Covers 3.
    const Case cases[] = {
        {"/0", 1, nullptr, nullptr},  // Media itself (set below)
        {"/0/3", 1, nullptr, "Covers"},
        {"/0/0", 1, nullptr, nullptr},  // sub-group 0 (Video) wins over class 0
        {"/0/1/2", 1, nullptr, "Songs"},
        {"/0/1/0", 0, nullptr, nullptr},
        {"/0/7", 0, nullptr, nullptr},
        {"/4", 0, nullptr, nullptr},
        {"/0/x", 0, nullptr, nullptr},
        {"", 0, nullptr, nullptr},
    };
    // Runs parallel to the cases by index, so a new case needs an entry at the same position. It
    // is separate because the groups are known only at run time. For "/0/1/2" the walk goes from
    // Media to Audio, where no sub-group has id 2, so it is taken as class 2, Songs. "/0/1/0"
    // fails because Audio neither has a sub-group 0 nor lists class 0, Movies.
    TRV_ClsClassGroup* expectedGroups[] = {m_Media, m_Media, m_Video, m_Audio, nullptr,
                                           nullptr, nullptr, nullptr, nullptr};
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.Id);
        TRV_ClsClassGroup* group = nullptr;
        // Starts as a non-null marker that is never dereferenced, so a null afterwards proves that
        // the lookup cleared the pointer when the path ends at a group.
        TRV_ClsClass* cls = reinterpret_cast<TRV_ClsClass*>(1);
        ASSERT_EQ(m_Module.GetCategoryById(c.Id, 0, &group, &cls), c.Result);
        if (c.Result) {
            EXPECT_EQ(group, expectedGroups[i]);
            if (c.Class) {
                ASSERT_NE(cls, nullptr);
                EXPECT_STREQ(cls->GetClassName(), c.Class);
            } else {
                EXPECT_EQ(cls, nullptr);
            }
        }
    }
}

TEST_F(ClsClassGroupTest, ValidateRefusesSeparatorsInNames)
{
    EXPECT_EQ(m_Media->Validate(), 1);
    TRV_ClsClassGroup* bad = nullptr;
    // AddGroup accepts the backslash; only Validate refuses it. The bad group lies two levels
    // below Media, so the failure also shows that validation covers the whole subtree.
    ASSERT_EQ(m_Video->AddGroup("Old\\New", &bad), 1);
    ReportCapture capture;
    EXPECT_EQ(m_Media->Validate(), 0);
    EXPECT_TRUE(capture.Contains("Invalid character in group name - Old\\New"));
}

TEST_F(ClsClassGroupTest, DeleteGroupWithItsClasses)
{
    // A second top-level group outside Media that lists Clips, to show that deleting the class
    // also reaches references elsewhere in the module.
    TRV_ClsClassGroup* other = nullptr;
    ASSERT_EQ(m_Module.AddGroup("Other", &other, 1), 1);
    other->AddClass(Class("Clips"));

    {
        ReportCapture capture;
        EXPECT_EQ(m_Media->DeleteGroupEx("Nothing", 1), 0);
        EXPECT_TRUE(capture.Contains("TRV_ClsClassGroup::DeleteGroupEx: invalid group name - Nothing"));
    }
    EXPECT_EQ(m_Media->DeleteGroupEx("", 1), 0);
    // The second argument of 1 deletes the classes listed in the group too. Movies and Clips leave
    // the module, so Songs and Covers remain. The test does not use m_Video after this call.
    ASSERT_EQ(m_Media->DeleteGroupEx("Video", 1), 1);
    EXPECT_EQ(m_Media->IsGroupExists("Video"), 0);
    EXPECT_EQ(cls_test::ClassNames(m_Module), (std::vector<std::string>{"Songs", "Covers"}));
    // No group keeps a reference to a deleted class.
    EXPECT_EQ(other->GetClassCount(), 0u);
    // Audio listed Songs and Clips; the deletion of Clips through Video leaves just Songs.
    EXPECT_EQ(m_Audio->GetClassCount(), 1u);

    // The plain form removes the group but keeps its classes, so Songs survives. A second call
    // finds nothing and returns 0.
    EXPECT_EQ(m_Media->DeleteGroup("Audio"), 1);
    EXPECT_EQ(m_Media->DeleteGroup("Audio"), 0);
    EXPECT_EQ(m_Module.IsClassExists("Songs"), 1);
}

TEST_F(ClsClassGroupTest, ConfigurationForm)
{
    TRV_ConfigObj object("Group", nullptr);
    ASSERT_EQ(m_Media->Serialize(&object), 1);
    EXPECT_STREQ(object.GetField("Name"), "Media");
    TRV_ConfigObj* groups = object.GetConfigObj("GroupList");
    ASSERT_NE(groups, nullptr);
    // Each sub-group is stored under its own name, in tree order.
    EXPECT_STREQ(groups->GetFieldList()->GetNameByPos(0), "Video");
    TRV_ConfigObj* classes = object.GetConfigObj("ClassList");
    ASSERT_NE(classes, nullptr);
    // A class reference is a field whose name is the class name; the class itself is not saved
    // here.
    EXPECT_STREQ(classes->GetField("Covers"), "");
    // A group without sub-groups or classes writes neither list.
    TRV_ConfigObj* video = groups->GetConfigObj("Video");
    EXPECT_EQ(video->GetConfigObj("GroupList"), nullptr);

    // Reads into a group that is not attached to the module tree. Class names are looked up in the
    // module given here, so the classes must already exist there.
    TRV_ClsClassGroup copy(&m_Module, nullptr);
    ASSERT_EQ(copy.Deserialize(&object), 1);
    EXPECT_STREQ(copy.GetGroupName(), "Media");
    EXPECT_EQ(copy.GetGroupCount(), 2u);
    EXPECT_EQ(copy.GetClassCount(), 1u);
    EXPECT_EQ(copy.CalcClassRefCount("Clips"), 2u);

    // An unknown class is refused, as the XML form refuses it.
    classes->AddField("Ghost", "", 0);
    // The added field is part of the object read next, because the class list points into it.
    TRV_ClsClassGroup ghost(&m_Module, nullptr);
    ReportCapture capture;
    EXPECT_EQ(ghost.Deserialize(&object), 0);
    EXPECT_TRUE(capture.Contains("Group Media: Invalid class name - Ghost"));
}

TEST_F(ClsClassGroupTest, XmlForm)
{
    // Classes as a plug-in holds them: with rules (the XML form leaves out
    // classes without, which classification adds).
    for (const char* name : {"Movies", "Clips", "Songs", "Covers"})
        ASSERT_EQ(Class(name)->GetRuleList()->AddRule(m_Module.GetRuleFactory(), "MATCH", nullptr), 1);
    // The first argument of ExportXml is the indent level, at two spaces each: level 1 puts two
    // spaces before the outer group and four before Video. Sub-groups come before the group's own
    // classes.
    TRV_XmlExporter exporter("16.8.24");
    ASSERT_EQ(m_Media->ExportXml(1, &exporter), 1);
    EXPECT_EQ(cls_test::ExporterLines(exporter),
              (std::vector<std::string>{"  <group name='Media'>", "    <group name='Video'>",
                                        "      <class>Movies</class>", "      <class>Clips</class>",
                                        "    </group>", "    <group name='Audio'>", "      <class>Songs</class>",
                                        "      <class>Clips</class>", "    </group>", "    <class>Covers</class>",
                                        "  </group>"}));

    struct Case {
        const char* Xml;
        const char* Message;
    };
    const Case cases[] = {
        {"<group name='Media'><group><class>Songs</class></group></group>", "Group Media: Subgroup name is missing"},
        {"<group name='Media'><class></class></group>", "Group Media: Class name is missing"},
        {"<group name='Media'><group name='Video'><class>Ghost</class></group></group>",
         "Group Video: Invalid class name - Ghost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Xml);
        Xml xml(c.Xml);
        // Each case gets a new group with its name set beforehand, as the messages start with the
        // name of the group at fault. In the last case the fault lies inside Video, yet the outer
        // group must also end without sub-groups.
        TRV_ClsClassGroup group(&m_Module, nullptr);
        group.SetGroupName("Media");
        ReportCapture capture;
        EXPECT_EQ(group.Deserialize(xml.Root()), 0);
        EXPECT_TRUE(capture.Contains(c.Message));
        EXPECT_EQ(group.GetGroupCount(), 0u);
    }

    Xml good("<group name='Media'><group name='Video'><class>Movies</class></group><class>Covers</class>"
             "<note>ignored</note></group>");
    TRV_ClsClassGroup group(&m_Module, nullptr);
    ASSERT_EQ(group.Deserialize(good.Root()), 1);
    // Both counts cover the group's own level only: Movies belongs to Video, so Covers is the one
    // class counted. The unknown element is skipped without failing the read.
    EXPECT_EQ(group.GetGroupCount(), 1u);
    EXPECT_EQ(group.GetClassCount(), 1u);
}

TEST_F(ClsClassGroupTest, ShowListsGroupsThenClasses)
{
    testing::internal::CaptureStdout();
    // Each level indents by five spaces, so the group line has five and its classes ten.
    EXPECT_EQ(m_Audio->Show(1), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "     GROUP: Audio\n          CLASS: Songs\n          CLASS: Clips\n");
}

// Groups nested as deep as they go, with a sibling at every level, walked by
// every operation on a thread with a small stack (a walk that recursed by
// depth would overflow it); one level more is refused by each way in.
TEST_F(ClsClassGroupTest, GroupsAtTheDepthLimit)
{
    // Holds one group per level, with Media at index 0. The loop adds d2 to d63, each named after
    // its index, and stops at 64 entries. The d group is added before its s sibling, so it is
    // always the first sub-group, which the walk through the saved object below relies on.
    std::vector<TRV_ClsClassGroup*> chain{m_Media, m_Video};
    while (chain.size() < TRV_CLS_GROUP_MAX_DEPTH) {
        TRV_ClsClassGroup* next = nullptr;
        ASSERT_EQ(chain.back()->AddGroup(("d" + std::to_string(chain.size())).c_str(), &next), 1);
        ASSERT_EQ(chain.back()->AddGroup(("s" + std::to_string(chain.size())).c_str(), nullptr), 1);
        next->AddClass(Class("Songs"));
        chain.push_back(next);
    }
    TRV_ClsClassGroup* bottom = chain.back();
    bottom->AddClass(Class("Covers"));
    // Without a rule the classes would be left out of the XML, and the totals read back from it
    // would not match.
    for (const char* name : {"Movies", "Clips", "Songs", "Covers"})
        ASSERT_EQ(Class(name)->GetRuleList()->AddRule(m_Module.GetRuleFactory(), "MATCH", nullptr), 1);
    {
        ReportCapture capture;
        EXPECT_EQ(bottom->AddGroup("one more", nullptr), 0);
        EXPECT_TRUE(capture.Contains("TRV_ClsClassGroup::AddGroup: class groups nested deeper than 64 levels - one more"));
    }

    // Filled on the small stack and checked after the run, which keeps the assertions out of the
    // lambda. The two TooDeep values start at 1, so a 0 must come from the call itself.
    struct Results {
        int Saved = 0, Read = 0, Exported = 0, ReadXml = 0, InGroup = 0, Category = 0, Valid = 0, Listed = 0;
        uint32_t RefCount = 0, Total = 0, CopyTotal = 0, XmlTotal = 0, Groups = 0, Classes = 0, AfterDelete = 0;
        TRV_ClsClassGroup* CategoryGroup = nullptr;
        TRV_ClsClass* CategoryClass = nullptr;
        int TooDeepObject = 1, TooDeepXml = 1;
        std::string Xml;
    } r;
    TRV_ClsClassGroup copy(&m_Module, nullptr);
    TRV_ClsClassGroup fromXml(&m_Module, nullptr);
    ReportCapture capture;
    ASSERT_TRUE(small_stack::Run([&] {
        TRV_ConfigObj object("Group", nullptr);
        r.Saved = m_Media->Serialize(&object);
        r.Read = copy.Deserialize(&object);
        r.CopyTotal = copy.GetTotalClassCount();
        TRV_XmlExporter exporter("16.8.24");
        r.Exported = m_Media->ExportXml(0, &exporter);
        // The lines are joined without line breaks into one XML text, which is parsed again
        // further down.
        for (const std::string& line : cls_test::ExporterLines(exporter))
            r.Xml += line;
        r.InGroup = m_Media->IsClassInGroup("Covers");
        r.RefCount = m_Media->CalcClassRefCount("Songs");
        r.Total = m_Media->GetTotalClassCount();
        TRV_List<TRV_ClsClass*> classes;
        r.Listed = m_Media->BuildClassList(&classes);
        r.Classes = classes.Count();
        TRV_List<TRV_ClsClassGroup*> groups(0);
        m_Media->GetClassGroups(Class("Covers"), &groups);
        r.Groups = groups.Count();
        char id[1024];
        bottom->BuildFullId(id, sizeof(id), nullptr);
        // GetCategoryById is called on Media here, so the path must start below it. Searching for
        // a slash from index 1 finds the second one, and the cut drops the leading "/0" of Media.
        // The id of Covers, 3, is then added; the bottom group has no sub-groups, so it can only
        // mean the class.
        std::string categoryId = std::string(id).substr(std::string(id).find('/', 1)) + "/" +
                                 std::to_string(Class("Covers")->GetClassId());
        uint32_t position = 0;
        r.Category = m_Media->GetCategoryById(categoryId.c_str(), &position, &r.CategoryGroup, &r.CategoryClass);
        r.Valid = m_Media->Validate();

        // One level more in the object form.
        TRV_ConfigObj* last = &object;
        // Follows the first entry of every GroupList, which is the chain group, down to d63, which
        // has none. The entry added there is level 65.
        while (TRV_ConfigObj* sub = last->GetConfigObj("GroupList"))
            last = static_cast<TRV_ConfigObj*>(sub->GetFieldList()->GetHead());
        last->AddConfigObj("GroupList")->AddConfigObj("extra")->AddField("Name", "extra", 0);
        TRV_ClsClassGroup tooDeep(&m_Module, nullptr);
        r.TooDeepObject = tooDeep.Deserialize(&object);

        // Has to come after the counts and exports above, since it removes Songs from the whole
        // subtree. The class stays in the module, so the XML can still be read afterwards.
        m_Media->DeleteClassReferences(Class("Songs"));
        r.AfterDelete = m_Media->CalcClassRefCount("Songs");
        // Emptying the copy here puts the teardown of a full-depth tree on the small stack as
        // well.
        copy.ClearAll();
    }));
    EXPECT_EQ(r.Saved, 1);
    EXPECT_EQ(r.Read, 1);
    EXPECT_EQ(r.CopyTotal, r.Total);
    EXPECT_EQ(r.Exported, 1);
    EXPECT_EQ(r.InGroup, 1);
    // Songs in Audio and on each of the 62 deeper levels.
    EXPECT_EQ(r.RefCount, 1u + (TRV_CLS_GROUP_MAX_DEPTH - 2));
    // The 5 references of the fixture, 62 of Songs on the deeper levels and 1 of Covers at the
    // bottom make 68.
    EXPECT_EQ(r.Total, 5u + (TRV_CLS_GROUP_MAX_DEPTH - 2) + 1u);
    EXPECT_EQ(r.Listed, 1);
    EXPECT_EQ(r.Classes, r.Total);
    // Covers is listed in Media itself and in the bottom group.
    EXPECT_EQ(r.Groups, 2u);
    EXPECT_EQ(r.Category, 1);
    EXPECT_EQ(r.CategoryGroup, bottom);
    EXPECT_EQ(r.CategoryClass, Class("Covers"));
    EXPECT_EQ(r.Valid, 1);
    EXPECT_EQ(r.TooDeepObject, 0);
    EXPECT_TRUE(capture.Contains("TRV_ClsClassGroup::CreateSubGroup: class groups nested deeper than 64 levels - extra"));
    EXPECT_EQ(r.AfterDelete, 0u);
    EXPECT_EQ(copy.GetGroupCount(), 0u);

    // The exported XML reads back at the limit, one level more is refused.
    std::string deepXml = r.Xml;
    Xml exported(deepXml);
    std::string tooDeepXml = deepXml;
    size_t inner = tooDeepXml.find("<group name='d63'>");
    ASSERT_NE(inner, std::string::npos);
    // Inserted right behind the opening tag of d63, which is level 64, so the extra group becomes
    // level 65.
    tooDeepXml.insert(inner + std::string("<group name='d63'>").size(), "<group name='extra'></group>");
    Xml deeper(tooDeepXml);
    ASSERT_TRUE(small_stack::Run([&] {
        r.ReadXml = fromXml.Deserialize(exported.Root());
        r.XmlTotal = fromXml.GetTotalClassCount();
        TRV_ClsClassGroup tooDeep(&m_Module, nullptr);
        r.TooDeepXml = tooDeep.Deserialize(deeper.Root());
    }));
    EXPECT_EQ(r.ReadXml, 1);
    EXPECT_EQ(r.XmlTotal, r.Total);
    EXPECT_EQ(r.TooDeepXml, 0);
}
