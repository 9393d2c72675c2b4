/*
 * Checks that classification plug-ins can be edited, loaded, validated, stored and then used to
 * give files their classes. The first group of tests writes plug-in XML to a temporary file, loads
 * it into a module and compares class names, group names and reported messages with exact lists.
 * Classification tests feed tasks to that module and then look at the classes and groups it added
 * on the way, since automatic modes and unmatched files make these on demand. A threaded test runs
 * one shared module against a single-threaded twin. The last tests load the installed default
 * plug-ins and run them over a small tree of real files.
 */
#include "clsmodel/TRV_ClsModule.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/TRV_HbkSecurityDescr.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "fs/TRV_Acl.h"
#include "fs/TRV_Users.h"
#include "libbase/PeImage.h"
#include "libhbkl/clsmodel/ClsTestSupport.h"
#include "rules/kinds/TRV_SearchRuleExt.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "text/TRV_Time.h"

using namespace cls_test;
using rules_test::MakeTask;

namespace {

using Strings = std::vector<std::string>;

// A module loaded from XML text written to a temporary file.
class ClsModuleTest : public ::testing::Test {
protected:
    // Loads the plug-in text with both flags (engines' way); 1 or 0.
    int LoadText(const std::string& xml, int init = 1, int hash = 1, TRV_ClsModule* module = nullptr)
    {
        // The file name is the same for each call, so a later text replaces the earlier one. Tests
        // that need two sources at once must therefore load the first into a module before they
        // write the second.
        std::string path = m_Dir.WriteFile("plugin.xml", xml);
        // A null module stands for the fixture's own one. Tests load into it again and again, and
        // rely on Load dropping the classes, groups and hash of the plug-in before.
        return (module ? module : &m_Module)->Load(path.c_str(), init, hash);
    }

    TempDir m_Dir;
    // Declared before the module, which holds its address: members are destroyed in reverse order,
    // so the parameters outlive the module. A field added here in a test stays for the later loads
    // of that test.
    TRV_ConfigObj m_Params{"Params", nullptr};
    TRV_ClsModule m_Module{nullptr, nullptr, &m_Params};
};

// Builds a time at noon of the given day. Twelve hours on either side keep a small clock offset
// from moving the date into the next day, month or year, which the month classes would show.
uint64_t AbsTime(uint16_t year, uint16_t month, uint16_t day)
{
    tagTRV_DATE date{year, month, day, 0};
    tagTRV_TIME noon{12, 0, 0, 0};
    return TRV_MakeAbsTime(&date, &noon);
}

// Builds a task from a file on disk, for the modes that need real times, sizes, owners or
// permissions. The extension is extracted in a step of its own, after the file information is
// loaded. A failed load is recorded as a test failure, but the task is still returned, and the
// caller owns it.
std::unique_ptr<TRV_FileTask> TaskOfFile(const std::string& path)
{
    auto task = std::make_unique<TRV_FileTask>();
    uint32_t error = 0;
    EXPECT_EQ(TRV_LoadFileTaskInfo(task.get(), path.c_str(), 0, &error), 1) << path;
    task->ExtractFileExtension();
    return task;
}

// Turns one permission digit into the text that names a DACL group. The digit goes through the
// same access mask conversion as a file's rights, so for mode 0640 the three parts are
// MaskText(6), MaskText(4) and MaskText(0).
std::string MaskText(uint32_t permissions)
{
    char text[260];
    TRV_BuildDaclAccessMaskDescription(TRV_AclPermissionsToAccessMask(permissions), TRV_DACL_KIND_FILE, text,
                                       sizeof(text));
    return text;
}

// The body of a small manual plug-in, to be wrapped by PluginXml. It gives three hashed extensions
// (JPG, PNG, TXT). The empty group "Unknown Files" matters: classes made for unmatched files are
// listed there when the plug-in has a group of that name.
const std::string kManual =
    ClassXml("Pictures", "<extension>JPG PNG</extension>") + ClassXml("Texts", "<extension>TXT</extension>") +
    GroupXml("Media", {"Pictures"}) + GroupXml("Unknown Files", {});

}  // namespace

// ---- editing and lookups

TEST_F(ClsModuleTest, ClassIdsAreNotReused)
{
    // The three classes get the ids 0, 1 and 2 in the order of adding.
    for (const char* name : {"A", "B", "C"})
        ASSERT_EQ(m_Module.AddClass(name, nullptr, 1), 1);
    // Removes B by its id, leaving A (0) and C (2).
    ASSERT_EQ(m_Module.DeleteClass(1u), 1);
    TRV_ClsClass* cls = nullptr;
    ASSERT_EQ(m_Module.AddClass("D", &cls, 1), 1);
    // The new id comes from a running counter and not from the number of classes: two classes are
    // left, yet D gets 3. An id kept elsewhere can thus not come to mean another class after a
    // deletion.
    EXPECT_EQ(cls->GetClassId(), 3u);
    EXPECT_EQ(cls->GetClassType(), TRV_CLS_CLASS_TYPE_RULES);
    // Clearing the whole module also sets the id counter back, so the next class starts at 0
    // again.
    m_Module.ClearAll();
    ASSERT_EQ(m_Module.AddClass("E", &cls, 1), 1);
    EXPECT_EQ(cls->GetClassId(), 0u);
}

// Each refused edit returns 0 and reports exactly one error. The exact texts are compared, so a
// change of wording in the module has to be made here too.
TEST_F(ClsModuleTest, EditingMessages)
{
    struct Case {
        const char* Step;
        int Result;
        const char* Message;
    };
    // The class A and the group G must exist first, as the duplicate steps below collide with
    // them.
    ASSERT_EQ(m_Module.AddClass("A", nullptr, 1), 1);
    ASSERT_EQ(m_Module.AddGroup("G", nullptr, 1), 1);
    // The calls are wrapped in lambdas so that nothing runs while the table is built; each one
    // runs later, inside its own message capture.
    std::vector<std::pair<Case, std::function<int()>>> steps = {
        {{"class without name", 0, "Invalid class name"}, [&] { return m_Module.AddClass("", nullptr, 1); }},
        {{"duplicate class", 0, "Duplicate class name - A"}, [&] { return m_Module.AddClass("A", nullptr, 1); }},
        {{"group without name", 0, "Invalid Group name"}, [&] { return m_Module.AddGroup(nullptr, nullptr, 1); }},
        {{"duplicate group", 0, "Duplicate class group - G"}, [&] { return m_Module.AddGroup("G", nullptr, 1); }},
        {{"unknown group", 0, "TRV_ClsModule::DeleteGroupEx: invalid group name - X"},
         [&] { return m_Module.DeleteGroupEx("X", 1); }},
    };
    for (auto& [c, step] : steps) {
        SCOPED_TRACE(c.Step);
        // A fresh capture for each step keeps the messages of earlier steps out, which the count
        // of exactly one message depends on.
        ReportCapture capture;
        EXPECT_EQ(step(), c.Result);
        ASSERT_EQ(capture.Messages().size(), 1u);
        EXPECT_EQ(capture.Messages()[0].Text, c.Message);
        EXPECT_EQ(capture.Messages()[0].Level, TRV_LEVEL_ERROR);
    }
    // Without the duplicate check a second class of the name is made.
    EXPECT_EQ(m_Module.AddClass("A", nullptr, 0), 1);
    // Both entries stay in the list, so with the check turned off a name no longer identifies one
    // class.
    EXPECT_EQ(ClassNames(m_Module), (Strings{"A", "A"}));
    // Deleting something that does not exist, or an empty name, gives 0 and leaves the lists as
    // they are.
    EXPECT_EQ(m_Module.DeleteClass(""), 0);
    EXPECT_EQ(m_Module.DeleteGroup("none"), 0);
}

TEST_F(ClsModuleTest, DeletingAClassDropsItEverywhere)
{
    // Pictures is listed in two groups, Media and Both, while Texts is listed in Both alone. The
    // two deletions below depend on this difference.
    ASSERT_EQ(LoadText(PluginXml("P", kManual + GroupXml("Both", {"Pictures", "Texts"}))), 1);
    ASSERT_EQ(m_Module.GetHashCount(), 3u);
    ASSERT_EQ(m_Module.DeleteClass("Pictures"), 1);
    // The reference count is the number of group entries for a class; it falls from two to zero
    // because deleting the class also takes it out of each group.
    EXPECT_EQ(m_Module.CalcClassRefCount("Pictures"), 0u);
    // JPG and PNG leave the hash together with their class and TXT remains. An entry left behind
    // would lead a lookup to a deleted class.
    EXPECT_EQ(m_Module.GetHashCount(), 1u);
    // With Pictures gone nothing matches a JPG file, so classification makes an unknown-files
    // class for it instead of failing.
    EXPECT_EQ(ClassifyPath(m_Module, "/d/a.jpg"), (Strings{"Unknown Files (JPG)"}));
    EXPECT_EQ(ClassifyPath(m_Module, "/d/a.txt"), (Strings{"Texts"}));

    // With the second argument 1 the classes of the group go too, not just the group. Texts
    // therefore disappears from the module, and its TXT entry, the last one, from the hash.
    ASSERT_EQ(m_Module.DeleteGroupEx("Both", 1), 1);
    EXPECT_EQ(m_Module.IsClassExists("Texts"), 0);
    EXPECT_EQ(m_Module.GetHashCount(), 0u);
    EXPECT_EQ(GroupNames(m_Module), (Strings{"Media", "Unknown Files"}));
}

// Validate is a separate, stricter step than Load: each of these texts loads with result 1, and
// the missing parts and bad characters are refused by Validate afterwards.
TEST_F(ClsModuleTest, Validate)
{
    struct Case {
        const char* Name;
        std::string Xml;
        // Null means that the plug-in must pass; otherwise Validate must give 0 and report this
        // text, possibly among others.
        const char* Message;
    };
    // A manual plug-in needs both classes and groups. An automatic one passes with neither,
    // because it makes them while it classifies. Slash, backslash and a leading "../" cover the
    // refused characters in the three kinds of name.
    const Case cases[] = {
        {"manual", PluginXml("P", kManual), nullptr},
        {"no groups", PluginXml("P", ClassXml("A", "<extension>A</extension>")),
         "No class groups defined in plugin - P"},
        {"no classes", PluginXml("P", GroupXml("G", {})), "No classes defined in plugin - P"},
        {"automatic without content", PluginXml("P", "<mode>AUTO-EXTENSION</mode>"), nullptr},
        {"class name", PluginXml("P", ClassXml("A/B", "<extension>A</extension>") + GroupXml("G", {"A/B"})),
         "Invalid character in class name - A/B"},
        {"group name", PluginXml("P", ClassXml("A", "<extension>A</extension>") + GroupXml("G\\H", {"A"})),
         "Invalid character in group name - G\\H"},
        {"plug-in name", PluginXml("../P", GroupXml("G", {})), "../P - plugin name contains invalid characters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new module for each case, so that nothing carries over from the case before; it works
        // without a parameter object.
        TRV_ClsModule module(nullptr, nullptr, nullptr);
        ASSERT_EQ(LoadText(c.Xml, 0, 0, &module), 1);
        ReportCapture capture;
        EXPECT_EQ(module.Validate(), c.Message ? 0 : 1);
        if (c.Message) {
            EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
        }
    }
}

// A group path is a list of group names separated by the character \4, from the outer group
// inwards. An empty class name asks for all classes under the path, a given one for that class
// alone.
TEST_F(ClsModuleTest, BuildClassListByGroupPath)
{
    // Class A is listed both in Top and in its subgroup Sub, B in Sub alone, and C in Top alone.
    std::string xml = PluginXml(
        "P", ClassXml("A", "<extension>A</extension>") + ClassXml("B", "<extension>B</extension>") +
                 ClassXml("C", "<extension>C</extension>") +
                 GroupXml("Top", {"C", "A"}, "<group name='Sub'><class>A</class><class>B</class></group>"));
    ASSERT_EQ(LoadText(xml), 1);
    struct Case {
        std::string Path;
        const char* Class;
        Strings Expected;  // empty: failure with the message
        const char* Message;
    };
    // The separator in front of the first name is optional. For Top the classes of the subgroup
    // come first (A, B), then its own (C, A), and the repeated A is kept. A named class must be
    // listed in the group itself: B is refused under Top although Sub has it. With an empty path
    // the class is looked up in the whole module.
    const Case cases[] = {
        {"\4Top", "", {"A", "B", "C", "A"}, nullptr},
        {"Top", "", {"A", "B", "C", "A"}, nullptr},
        {"\4Top\4Sub", "B", {"B"}, nullptr},
        {"", "C", {"C"}, nullptr},
        {"\4Top", "B", {}, "Invalid class name - B"},
        {"\4Nope", "", {}, "Invalid group name - Nope"},
        {"\4Top\4Nope", "", {}, "Invalid subgroup name - Nope"},
        {"\4\4", "", {}, "Class group name is missing."},
        {"", "Z", {}, "Invalid class name - Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path + "|" + c.Class);
        TRV_List<TRV_ClsClass*> list;
        ReportCapture capture;
        // An empty expected list stands for failure, so a path that succeeds with no classes
        // cannot be expressed in this table.
        ASSERT_EQ(m_Module.BuildClassList(c.Path.c_str(), c.Class, &list), c.Expected.empty() ? 0 : 1);
        Strings names;
        // Each node carries the name of its class beside the pointer, and the two must agree,
        // since a list can also be searched by node name.
        for (auto* node = list.GetHead(); node; node = node->m_Next) {
            names.push_back(node->m_Item->GetClassName());
            EXPECT_STREQ(node->m_Name, node->m_Item->GetClassName());
        }
        // This holds for the failing cases too: a refused path must leave the list empty, with no
        // classes collected before the error.
        EXPECT_EQ(names, c.Expected);
        if (c.Message) {
            EXPECT_TRUE(capture.Contains(c.Message));
        }
    }
}

// Both listings print to standard output, so the test captures it and compares the text, including
// tabs and column widths.
TEST_F(ClsModuleTest, ConsoleListings)
{
    // Three things are set up to be told apart: Loose is in no group, Zeta is in G and also in the
    // subgroup S of H, and the names are not in alphabetical order.
    std::string xml = PluginXml("P",
                                ClassXml("Zeta", "<extension>Z</extension>") +
                                    ClassXml("Alpha", "<extension>A B</extension>") +
                                    ClassXml("Loose", "<extension>L</extension>") + GroupXml("G", {"Zeta"}) +
                                    GroupXml("H", {"Alpha"}, "<group name='S'><class>Zeta</class></group>"),
                                "<version>2.0</version><harbrook>16.8.0</harbrook><match>3</match>");
    // Both flags are 0, so the listings must be able to describe rules that were not prepared for
    // matching.
    ASSERT_EQ(LoadText(xml, 0, 0), 1);
    testing::internal::CaptureStdout();
    ASSERT_EQ(m_Module.ShowClassList(), 1);
    // One line per class listed directly in a top-level group. Loose is missing, Zeta is not
    // repeated for the subgroup S, and the names are not sorted.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "G\tZeta\tFile Extension Equals: Z\n"
              "H\tAlpha\tFile Extension Equals: A B\n");

    testing::internal::CaptureStdout();
    ASSERT_EQ(m_Module.Show(), 1);
    std::string shown = testing::internal::GetCapturedStdout();
    // The header is everything before the first "GROUP"; none of its own lines contains that word
    // in capitals, so the cut is exact.
    EXPECT_EQ(shown.substr(0, shown.find("GROUP")),
              "Plugin Name:      P\nPlugin Version:   2.0\nHarbrook Version: 16.8.0\nProtected Plugin: yes\n"
              "Plugin Platform:  ALL\nPlugin Mode:      MANUAL\nPlugin Author:    Quillory\n"
              "Match Count:      3\nMin Version:      0\n\n");
    // Each level is indented by five more spaces, and the subgroup S of H is printed before H's
    // own class Alpha.
    EXPECT_NE(shown.find("GROUP: G\n     CLASS: Zeta\n          RULE: File Extension Equals: Z\nGROUP: H\n"
                         "     GROUP: S\n"),
              std::string::npos);
}

// ---- files

TEST_F(ClsModuleTest, LoadChoosesTheReaderByExtension)
{
    // The same valid XML text is used under several file names, so a different result can come
    // from the name alone.
    std::string xml = PluginXml("P", kManual);
    TRV_ClsModule source(nullptr, nullptr, nullptr);
    ASSERT_EQ(LoadText(xml, 0, 0, &source), 1);
    // The mixed case in both names shows that the extension is compared without regard to case.
    std::string qly = m_Dir / "p.QlY";
    ASSERT_EQ(source.Export(qly.c_str()), 1);
    std::string mixedXml = m_Dir.WriteFile("p.XmL", xml);
    for (const std::string& path : {qly, mixedXml}) {
        // The second load goes into the same module, and the class list below still has two names
        // and not four, so loading replaces the content.
        ASSERT_EQ(m_Module.Load(path.c_str(), 1, 1), 1) << path;
        EXPECT_STREQ(m_Module.GetFileName(), path.c_str());
        EXPECT_EQ(ClassNames(m_Module), (Strings{"Pictures", "Texts"}));
    }

    struct Case {
        std::string Path;
        Strings Messages;
    };
    // The content of the first two files is valid and the names are the problem; the .qly file is
    // the reverse, with a good name over XML text that the other reader cannot take.
    std::string text = m_Dir.WriteFile("p.txt", xml);
    std::string bare = m_Dir.WriteFile("plugin", xml);
    std::string broken = m_Dir.WriteFile("broken.xml", "<plugin name='P'>");
    std::string noPlugin = m_Dir.WriteFile("other.xml", "<other/>");
    std::string badQly = m_Dir.WriteFile("bad.qly", xml);
    // The lists are complete and in order. A wrong or missing extension is refused before a reader
    // is chosen, so it gives one message and no general "Cannot load" line. Once a reader was
    // tried, that general line comes last.
    const Case cases[] = {
        {text, {"Unsupported CLS plugin format - TXT"}},
        {bare, {"Invalid CLS Plugin file - " + bare}},
        {noPlugin,
         {"Error loading plugin file - " + noPlugin, "XML plugin definition is missing.",
          "Cannot load file classification plugin - " + noPlugin}},
        {broken, {"Cannot load file classification plugin - " + broken}},
        {badQly, {"Cannot load file classification plugin - " + badQly}},
        {m_Dir / "missing.xml", {"Cannot load file classification plugin - " + m_Dir / "missing.xml"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        ReportCapture capture;
        EXPECT_EQ(m_Module.Load(c.Path.c_str(), 1, 1), 0);
        Strings ours;
        for (const auto& m : capture.Messages()) {
            // Keeps the messages reported from the module's own source file. The layers below
            // report errors of their own, for example for broken XML, and their wording is not
            // part of this test.
            if (m.File.find("TRV_ClsModule") != std::string::npos)
                ours.push_back(m.Text);
        }
        EXPECT_EQ(ours, c.Messages);
    }
}

TEST_F(ClsModuleTest, LoadPreparesRulesAndTheMasterGroup)
{
    // The lone opening parenthesis is not a valid regular expression, but it is plain text as far
    // as the XML reader is concerned, so the error shows when the rule is prepared.
    std::string badRegex =
        PluginXml("P", ClassXml("Good", "<extension>A</extension>") + ClassXml("Bad", "<name op='REGEX'>(</name>") +
                           GroupXml("G", {"Good", "Bad"}));
    {
        ReportCapture capture;
        // Preparing the rules stops at the first class that fails and makes the whole load fail;
        // the message names that class.
        EXPECT_EQ(LoadText(badRegex, 1, 1), 0);
        EXPECT_TRUE(capture.Contains("TRV_ClsModule::Load: cannot init class - Bad"));
    }
    // Without rule preparation the same plug-in loads (for editing).
    EXPECT_EQ(LoadText(badRegex, 0, 0), 1);

    ReportCapture capture;
    // The master group of an automatic plug-in takes the plug-in's name. With an empty name no
    // group can be made, so the load fails and no master group is left set.
    EXPECT_EQ(LoadText(PluginXml("", "<mode>AUTO-USER</mode>"), 1, 1), 0);
    EXPECT_TRUE(capture.Contains("Cannot create master group - "));
    EXPECT_EQ(m_Module.GetMasterGroup(), nullptr);
}

// Each case breaks one rule of the XML form and leaves the rest valid, so the expected message can
// be tied to that one fault in the text.
TEST_F(ClsModuleTest, XmlFormRefusals)
{
    struct Case {
        const char* Name;
        std::string Body;
        const char* Message;
    };
    const Case cases[] = {
        {"class without name", "<class><rules><extension>A</extension></rules></class>", "Class name is missing"},
        {"duplicate class", ClassXml("A", "<extension>A</extension>") + ClassXml("A", "<extension>B</extension>"),
         "Duplicate class name - A"},
        {"class without rules", "<class name='A'/>", "A: File classification rules are missing."},
        {"class with a bad rule", ClassXml("A", "<extension op='ZZ'>A</extension>"), "Error loading class - A"},
        {"group without name", ClassXml("A", "<extension>A</extension>") + "<group/>", "Group name is missing"},
        {"duplicate group", ClassXml("A", "<extension>A</extension>") + GroupXml("G", {}) + GroupXml("G", {}),
         "Duplicate class group - G"},
        {"unknown class in a group", ClassXml("A", "<extension>A</extension>") + GroupXml("G", {"B"}),
         "Group G: Invalid class name - B"},
    };
    for (const Case& c : cases) {
        // The cases share the fixture's module and most of them define a class A. They work
        // because a load starts from an empty module, even after a load that failed; otherwise A
        // would be reported as a duplicate.
        SCOPED_TRACE(c.Name);
        ReportCapture capture;
        EXPECT_EQ(LoadText(PluginXml("P", c.Body)), 0);
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
    }
}

// The configuration form refuses what the XML form refuses: a class name
// twice, and a group listing a class the plug-in does not have; so whatever
// either reader takes exports to a form that both read back.
TEST_F(ClsModuleTest, ConfigurationFormRefusesDuplicatesAndUnknownClassesLikeTheXmlForm)
{
    TRV_ClsModule source(nullptr, nullptr, nullptr);
    ASSERT_EQ(LoadText(PluginXml("P", kManual), 0, 0, &source), 1);
    TRV_ConfigObj object("ClsModule", nullptr);
    ASSERT_EQ(source.Serialize(&object), 1);
    // Groups are stored before the classes they name. A reader that checks group entries while it
    // walks the fields in order would meet names of classes it has not read yet.
    EXPECT_STREQ(object.GetFieldList()->GetNameByPos(16), "GroupList");
    EXPECT_STREQ(object.GetFieldList()->GetNameByPos(17), "ClassList");
    {
        TRV_ClsModule copy(nullptr, nullptr, nullptr);
        // The unchanged object must load, which shows that the refusals below come from the
        // changes made to it.
        ASSERT_EQ(copy.Deserialize(&object), 1);
        EXPECT_EQ(ClassNames(copy), (Strings{"Pictures", "Texts"}));
    }
    {
        TRV_ConfigObj twice("ClsModule", nullptr);
        ASSERT_EQ(source.Serialize(&twice), 1);
        TRV_ConfigObj* classes = twice.GetConfigObj("ClassList");
        // The class list takes a second field of the same name, so a stored plug-in can really
        // hold Texts twice; the check has to be made by the reader.
        classes->AddField(classes->GetConfigObj("Texts")->Clone());
        ReportCapture capture;
        EXPECT_EQ(m_Module.Deserialize(&twice), 0);
        EXPECT_TRUE(capture.Contains("Duplicate class name - Texts"));
    }
    // The value selects the case: "Media" changes a top-level group, the other one changes Sub
    // inside Outer, to show that nested groups are checked too.
    for (const char* path : {"Media", "Media/Sub"}) {
        // A group entry whose name field names another group.
        SCOPED_TRACE(path);
        TRV_ClsModule withSub(nullptr, nullptr, nullptr);
        ASSERT_EQ(LoadText(PluginXml("P", kManual + GroupXml("Outer", {"Texts"}, GroupXml("Sub", {"Pictures"}))), 0,
                           0, &withSub),
                  1);
        TRV_ConfigObj renamed("ClsModule", nullptr);
        ASSERT_EQ(withSub.Serialize(&renamed), 1);
        TRV_ConfigObj* entry = renamed.GetConfigObj("GroupList")->GetConfigObj(std::string(path) == "Media" ? "Media" : "Outer");
        if (std::string(path) != "Media")
            entry = entry->GetConfigObj("GroupList")->GetConfigObj("Sub");
        ASSERT_NE(entry, nullptr);
        // The entry keeps its key in the list while its name field now says something else. The
        // message quotes both, the key first, then the differing name.
        entry->DeleteField("Name");
        entry->AddField("Name", "Other", 1);
        ReportCapture capture;
        EXPECT_EQ(m_Module.Deserialize(&renamed), 0);
        EXPECT_TRUE(capture.Contains(std::string("Group ") + (std::string(path) == "Media" ? "Media" : "Sub") +
                                     ": name field differs - Other"));
    }
    {
        TRV_ConfigObj ghost("ClsModule", nullptr);
        ASSERT_EQ(source.Serialize(&ghost), 1);
        // A group's class list holds the class names as field names, so a field named Ghost is a
        // reference to a class that is not defined.
        ghost.GetConfigObj("GroupList")->GetConfigObj("Media")->GetConfigObj("ClassList")->AddField("Ghost", "", 0);
        ReportCapture capture;
        EXPECT_EQ(m_Module.Deserialize(&ghost), 0);
        EXPECT_TRUE(capture.Contains("Group Media: Invalid class name - Ghost"));
    }
}

// A plug-in file whose only class rule is a size rule stored with the
// extension rule's type: refused, never hashed as extensions.
TEST_F(ClsModuleTest, PluginRuleOfAnotherStoredTypeIsRefused)
{
    TRV_ClsModule source(nullptr, nullptr, nullptr);
    ASSERT_EQ(LoadText(PluginXml("P", ClassXml("Pictures", "<extension>jpg</extension>")), 0, 0, &source), 1);
    TRV_ConfigObj object("ClsModule", nullptr);
    ASSERT_EQ(source.Serialize(&object), 1);
    TRV_ConfigObj* rules = object.GetConfigObj("ClassList")->GetConfigObj("Pictures")->GetConfigObj("Rules");
    ASSERT_NE(rules, nullptr);
    // The cast is unchecked; the first rule entry is itself an object with fields, and the two
    // assertions below confirm that it is the extension rule.
    auto* rule = static_cast<TRV_ConfigObj*>(rules->GetFieldList()->GetHead());
    ASSERT_STREQ(rule->GetField("Name"), "EXTENSION");
    ASSERT_STREQ(rule->GetField("RuleType"), "6");
    // The name alone is swapped. The entry then says SIZE, which is type 7, while its stored
    // RuleType still says 6.
    ASSERT_EQ(rule->DeleteField("Name"), 1);
    ASSERT_EQ(rule->AddField("Name", "SIZE", 1), 1);
    std::string path = m_Dir / "confused.qly";
    uint32_t error = 0;
    // Written and loaded as a real file, so that the check is shown to work on the whole load path
    // and not just on an object in memory.
    ASSERT_EQ(object.Save(path.c_str(), nullptr, &error), 1);

    ReportCapture capture;
    EXPECT_EQ(m_Module.Load(path.c_str(), 1, 1), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchRule::Deserialize: rule type 6 does not match rule SIZE (type 7)"));
    // A refused plug-in leaves nothing in the extension hash.
    EXPECT_EQ(m_Module.GetHashCount(), 0u);
}

// Writes one plug-in in both file forms, reads each back and compares the complete field set, so
// that a field lost by either form is noticed.
TEST_F(ClsModuleTest, BothFileFormsRoundTrip)
{
    // Nearly every setting differs from what a plain plug-in has, since a lost value that falls
    // back to its default would go unseen. The names contain an ampersand and angle brackets,
    // which the XML export must escape again.
    std::string xml = PluginXml(
        "Media &amp; More",
        ClassXml("Pictures &lt;raw&gt;", "<extension>JPG PNG</extension>") +
            ClassXml("Long names", "<nlength op='GT'>40</nlength><extension op='NE'>TXT</extension>", "AND") +
            GroupXml("Media", {"Pictures &lt;raw&gt;"}, "<group name='Sub'><class>Long names</class></group>") +
            GroupXml("Unknown Files", {}),
        "<version>1.2</version><harbrook>16.8.0</harbrook><date>2024-06-01</date><time>12:00:00</time>"
        "<match>2</match><mvt>1</mvt><protected>no</protected><author>Me</author><help>h.html</help>"
        "<platform>UNIX</platform><file>/x.qly</file>");
    TRV_ClsModule original(nullptr, nullptr, nullptr);
    ASSERT_EQ(LoadText(xml, 0, 0, &original), 1);
    // The file name is cleared here and in the copies, because each is loaded from another path
    // and the comparison should not depend on that.
    original.SetFileName("");
    TRV_ConfigObj expected("ClsModule", nullptr);
    ASSERT_EQ(original.Serialize(&expected), 1);

    std::string qly = m_Dir / "copy.qly";
    std::string exported = m_Dir / "copy.xml";
    ASSERT_EQ(original.Export(qly.c_str()), 1);
    // Exporting writes a copy elsewhere and leaves the module's own file name alone, in both
    // forms.
    EXPECT_STREQ(original.GetFileName(), "");
    ASSERT_EQ(original.ExportXml(exported.c_str()), 1);
    EXPECT_STREQ(original.GetFileName(), "");
    for (const std::string& path : {qly, exported}) {
        SCOPED_TRACE(path);
        TRV_ClsModule copy(nullptr, nullptr, nullptr);
        ASSERT_EQ(copy.Load(path.c_str(), 1, 1), 1);
        copy.SetFileName("");
        // The XML form carries no date and time: reading gives today's.
        EXPECT_EQ(copy.GetModuleDate() == std::string("2024-06-01"), path == qly);
        // Date and time are set to the original's values so that the comparison is left with the
        // fields both forms must carry.
        copy.SetModuleDate("2024-06-01");
        copy.SetModuleTime("12:00:00");
        TRV_ConfigObj actual("ClsModule", nullptr);
        ASSERT_EQ(copy.Serialize(&actual), 1);
        // Compare gives 1 when the two objects are equal.
        EXPECT_EQ(actual.Compare(&expected), 1);
    }

    // Save records where it wrote; Export did not.
    std::string saved = m_Dir / "saved.qly";
    ASSERT_EQ(original.Save(saved.c_str()), 1);
    EXPECT_STREQ(original.GetFileName(), saved.c_str());
}

// Fixes the exact lines of the XML export, including indentation and the empty lines after the
// classes and after the groups. Platform and match count have no line here, yet
// BothFileFormsRoundTrip needs them to survive when they are set to UNIX and 2.
TEST_F(ClsModuleTest, XmlFormLayout)
{
    ASSERT_EQ(LoadText(PluginXml("P", kManual, "<version>1.0</version><harbrook>16.8.24</harbrook>"), 0, 0), 1);
    TRV_XmlExporter exporter("16.8.24");
    ASSERT_EQ(m_Module.ExportXml(&exporter), 1);
    EXPECT_EQ(ExporterLines(exporter),
              (Strings{"<plugin name='P'>", "<version>1.0</version>", "<harbrook>16.8.24</harbrook>",
                       "<protected>yes</protected>", "<author>Quillory</author>", "<help>quilcls.html</help>",
                       "  <class name='Pictures'>", "    <rules logic='OR'>", "      <extension>JPG PNG</extension>",
                       "    </rules>", "  </class>", "  <class name='Texts'>", "    <rules logic='OR'>",
                       "      <extension>TXT</extension>", "    </rules>", "  </class>", "", "  <group name='Media'>",
                       "    <class>Pictures</class>", "  </group>", "  <group name='Unknown Files'>", "  </group>",
                       "", "</plugin>"}));
}

TEST_F(ClsModuleTest, AutomaticModesGetTheirMasterGroup)
{
    // The plug-in text has no group at all, so the master group seen below was made by Load, with
    // the plug-in's name.
    ASSERT_EQ(LoadText(PluginXml("Types", "<mode>AUTO-EXTENSION</mode>")), 1);
    ASSERT_NE(m_Module.GetMasterGroup(), nullptr);
    EXPECT_STREQ(m_Module.GetMasterGroup()->GetGroupName(), "Types");
    EXPECT_EQ(GroupNames(m_Module), (Strings{"Types"}));

    // A group that already has the plug-in's name is taken as the master group instead of making a
    // second one. It stands second in the text, so its id is 1.
    ASSERT_EQ(LoadText(PluginXml("Types", "<mode>AUTO-USER</mode>" + GroupXml("Other", {}) + GroupXml("Types", {}))),
              1);
    EXPECT_EQ(GroupNames(m_Module), (Strings{"Other", "Types"}));
    EXPECT_EQ(m_Module.GetMasterGroup()->GetGroupId(), 1u);

    // Loading a manual plug-in into the same module must also drop the master group of the
    // automatic one before it.
    ASSERT_EQ(LoadText(PluginXml("Types", kManual)), 1);
    EXPECT_EQ(m_Module.GetMasterGroup(), nullptr);
}

// A class goes into the hash if it consists of a single "equals" extension rule. Two rules in one
// class, or the operator NE, keep it out.
TEST_F(ClsModuleTest, ExtensionHash)
{
    std::string xml = PluginXml(
        "P", ClassXml("Pictures", "<extension>jpg PNG</extension>") +
                 ClassXml("Pair", "<extension>GIF</extension><extension>BMP</extension>") +
                 ClassXml("Not equal", "<extension op='NE'>TXT</extension>") + GroupXml("G", {"Pictures"}));
    ASSERT_EQ(LoadText(xml, 1, 1), 1);
    // The count is of extensions, not classes: jpg and PNG make two, both from Pictures.
    EXPECT_EQ(m_Module.GetHashCount(), 2u);
    TRV_ClsClass* cls = nullptr;
    m_Module.GetClass("Pictures", &cls);
    EXPECT_EQ(cls->IsHashed(), 1);
    m_Module.GetClass("Pair", &cls);
    EXPECT_EQ(cls->IsHashed(), 0);

    // Hashing needs prepared rules, the hash flag and no parameter against it; the three loads
    // from here on take away one of these each, and the count is zero each time.
    ASSERT_EQ(LoadText(xml, 0, 1), 1);
    EXPECT_EQ(m_Module.GetHashCount(), 0u);
    ASSERT_EQ(LoadText(xml, 1, 0), 1);
    EXPECT_EQ(m_Module.GetHashCount(), 0u);
    // The parameter is looked at when a plug-in is loaded, so it has to be set before the call.
    m_Params.AddField(TRV_CLS_PARAM_NO_CLASS_HASH, "1", 0);
    ASSERT_EQ(LoadText(xml, 1, 1), 1);
    EXPECT_EQ(m_Module.GetHashCount(), 0u);
}

// A file whose extension the hash lacks still meets every class that is not
// an extension list: with the hash or without it, the same classes.
TEST_F(ClsModuleTest, TheHashLeavesTheOtherClassesTheirFiles)
{
    const std::string xml = PluginXml(
        "P", ClassXml("Pictures", "<extension>JPG PNG</extension>") +
                 ClassXml("Long names", "<nlength op='GT'>20</nlength>") +
                 ClassXml("Pair", "<extension>GIF</extension><extension>BMP</extension>") +
                 ClassXml("Texts", "<extension>TXT</extension>") + GroupXml("G", {"Pictures"}));
    // The fourth path matches two classes, as its name has more than 20 characters. The answer is
    // still Pictures alone in both modes: by hash it is found at once, and by rules it stands
    // first and one match is enough.
    const std::pair<const char*, Strings> cases[] = {
        {"/d/a.jpg", {"Pictures"}},
        {"/d/a.Txt", {"Texts"}},
        {"/d/a_very_very_long_name.qzx", {"Long names"}},
        {"/d/a_very_very_long_name.jpg", {"Pictures"}},
        {"/d/a.gif", {"Pair"}},
        {"/d/a.qzx", {"Unknown Files (QZX)"}},
        {"/d/Makefile", {"Unknown Files (NOEXT)"}},
    };
    // The hashed run has to come first, because the parameter that turns hashing off stays in the
    // fixture's parameters once it is added.
    for (int hashed : {1, 0}) {
        SCOPED_TRACE(hashed ? "hashed" : "not hashed");
        if (!hashed)
            m_Params.AddField(TRV_CLS_PARAM_NO_CLASS_HASH, "1", 0);
        ASSERT_EQ(LoadText(xml), 1);
        // The three are JPG, PNG and TXT. GIF and BMP are not counted, since Pair is made of two
        // rules and is evaluated as such.
        EXPECT_EQ(m_Module.GetHashCount(), hashed ? 3u : 0u);
        for (const auto& [path, expected] : cases)
            EXPECT_EQ(ClassifyPath(m_Module, path), expected) << path;
    }
}

// ---- classification

TEST_F(ClsModuleTest, ManualMatchCount)
{
    struct Case {
        const char* Match;
        Strings Expected;
    };
    // Zero behaves like one: a file that matches still gets its first class.
    const Case cases[] = {{"1", {"A"}}, {"2", {"A", "B"}}, {"0", {"A"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Match);
        // An empty match rule inside a class accepts any file, so A and B both match notes.txt and
        // C does not. The match element added further down is the plug-in's count, a different
        // thing with the same name.
        std::string xml = PluginXml("P",
                                    ClassXml("A", "<match></match>") + ClassXml("B", "<match></match>") +
                                        ClassXml("C", "<extension>JPG</extension>") + GroupXml("G", {"A", "B"}),
                                    std::string("<version>1</version><harbrook>16.8.24</harbrook><match>") +
                                        c.Match + "</match>");
        ASSERT_EQ(LoadText(xml), 1);
        EXPECT_EQ(ClassifyPath(m_Module, "/d/notes.txt"), c.Expected);
    }
}

// Files that no class takes get a class named after their extension. The paths need not exist, as
// nothing but the name is used here.
TEST_F(ClsModuleTest, ManualUnknownFiles)
{
    ASSERT_EQ(LoadText(PluginXml("P", kManual)), 1);
    EXPECT_EQ(ClassifyPath(m_Module, "/d/report.pdf"), (Strings{"Unknown Files (PDF)"}));
    EXPECT_EQ(ClassifyPath(m_Module, "/d/other.PDF"), (Strings{"Unknown Files (PDF)"}));
    EXPECT_EQ(ClassifyPath(m_Module, "/d/Makefile"), (Strings{"Unknown Files (NOEXT)"}));
    // The extension has 20 letters and is cut to 16, A to P, before it becomes part of the class
    // name.
    EXPECT_EQ(ClassifyPath(m_Module, "/d/a.abcdefghijklmnopqrst"), (Strings{"Unknown Files (ABCDEFGHIJKLMNOP)"}));
    EXPECT_EQ(ClassifyPath(m_Module, "/d/photo.Jpg"), (Strings{"Pictures"}));

    TRV_ClsClass* pdf = nullptr;
    ASSERT_EQ(m_Module.GetClass("Unknown Files (PDF)", &pdf), 1);
    EXPECT_EQ(pdf->GetClassType(), TRV_CLS_CLASS_TYPE_UNKNOWN);
    // The new classes follow the defined ones in the order in which they were first needed. The
    // two PDF files, in different case, share one class.
    EXPECT_EQ(ClassNames(m_Module), (Strings{"Pictures", "Texts", "Unknown Files (PDF)", "Unknown Files (NOEXT)",
                                             "Unknown Files (ABCDEFGHIJKLMNOP)"}));
    EXPECT_EQ(GroupsOf(m_Module, "Unknown Files (PDF)"), (Strings{"Unknown Files"}));

    // Without such a group the unknown-files classes stay in no group.
    ASSERT_EQ(LoadText(PluginXml("P", ClassXml("A", "<extension>A</extension>") + GroupXml("G", {"A"}))), 1);
    EXPECT_EQ(ClassifyPath(m_Module, "/d/x.pdf"), (Strings{"Unknown Files (PDF)"}));
    // The class is still made and given to the file; it is just not listed in a group.
    EXPECT_EQ(GroupsOf(m_Module, "Unknown Files (PDF)"), Strings{});
}

// Classes that classification adds hold no rules: the XML export leaves them
// (and their group entries) out, so that the export reads back; the
// configuration form keeps them.
TEST_F(ClsModuleTest, ClassesAddedByClassificationExportToAFormThatReadsBack)
{
    // Classifying one PDF file afterwards adds a third class to the two defined ones and puts it
    // into the group "Unknown Files".
    ASSERT_EQ(LoadText(PluginXml("P", kManual)), 1);
    EXPECT_EQ(ClassifyPath(m_Module, "/d/report.pdf"), (Strings{"Unknown Files (PDF)"}));
    EXPECT_EQ(GroupsOf(m_Module, "Unknown Files (PDF)"), (Strings{"Unknown Files"}));
    const std::string xml = m_Dir / "exported.xml";
    ASSERT_EQ(m_Module.ExportXml(xml.c_str()), 1);
    TRV_ClsModule back(nullptr, nullptr, nullptr);
    ASSERT_EQ(back.Load(xml.c_str(), 1, 1), 1);
    EXPECT_EQ(ClassNames(back), (Strings{"Pictures", "Texts"}));
    TRV_ClsClassGroup* unknown = nullptr;
    ASSERT_EQ(back.GetGroup("Unknown Files", &unknown), 1);
    // The group itself is exported because the plug-in defines it, but it comes back empty. A
    // reference to the left-out class would make the reader refuse the file.
    EXPECT_EQ(unknown->GetClassCount(), 0u);

    TRV_ConfigObj object("ClsModule", nullptr);
    ASSERT_EQ(m_Module.Serialize(&object), 1);
    TRV_ClsModule stored(nullptr, nullptr, nullptr);
    ASSERT_EQ(stored.Deserialize(&object), 1);
    EXPECT_EQ(ClassNames(stored), (Strings{"Pictures", "Texts", "Unknown Files (PDF)"}));
}

// Pictures and Photos both list JPG, but the hash holds one class per extension and the first one
// defined wins.
TEST_F(ClsModuleTest, HashGivesTheFirstHashedClassOnly)
{
    std::string xml =
        PluginXml("P", ClassXml("Everything", "<match></match>") + ClassXml("Pictures", "<extension>JPG</extension>") +
                           ClassXml("Photos", "<extension>JPG</extension>") + GroupXml("G", {"Pictures"}),
                  "<version>1</version><harbrook>16.8.24</harbrook><match>3</match>");
    ASSERT_EQ(LoadText(xml), 1);
    // A hit in the hash ends the search, so Everything is not given even though it matches and the
    // plug-in allows three classes.
    EXPECT_EQ(ClassifyPath(m_Module, "/d/a.jpg"), (Strings{"Pictures"}));
    EXPECT_EQ(ClassifyPath(m_Module, "/d/a.txt"), (Strings{"Everything"}));

    m_Params.AddField(TRV_CLS_PARAM_NO_CLASS_HASH, "1", 0);
    ASSERT_EQ(LoadText(xml), 1);
    // Without the hash the rules of all classes are evaluated in the order of definition, and the
    // same file gets three classes.
    EXPECT_EQ(ClassifyPath(m_Module, "/d/a.jpg"), (Strings{"Everything", "Pictures", "Photos"}));
}

// Each extension gets a class of its own in the master group. The name is upper-cased and cut like
// that of an unknown-files class; the accented letters in the last check stay in lower case.
TEST_F(ClsModuleTest, AutoExtension)
{
    ASSERT_EQ(LoadText(PluginXml("Types", "<mode>AUTO-EXTENSION</mode>")), 1);
    EXPECT_EQ(ClassifyPath(m_Module, "/d/report.Pdf"), (Strings{"PDF Files"}));
    EXPECT_EQ(ClassifyPath(m_Module, "/d/other.pdf"), (Strings{"PDF Files"}));
    EXPECT_EQ(ClassifyPath(m_Module, "/d/Makefile"), (Strings{"NOEXT Files"}));
    EXPECT_EQ(ClassifyPath(m_Module, "/d/a.abcdefghijklmnopqrst"), (Strings{"ABCDEFGHIJKLMNOP Files"}));
    EXPECT_EQ(ClassNames(m_Module), (Strings{"PDF Files", "NOEXT Files", "ABCDEFGHIJKLMNOP Files"}));
    EXPECT_EQ(GroupsOf(m_Module, "PDF Files"), (Strings{"Types"}));
    // Characters, not bytes: a multi-byte letter is never cut in half.
    EXPECT_EQ(ClassifyPath(m_Module, "/d/a.ééééééééééééééééé"), (Strings{"éééééééééééééééé Files"}));
}

// Each date mode reads one of the file's three times and makes one class per month, listed in a
// group per year.
TEST_F(ClsModuleTest, AutoDates)
{
    struct Case {
        const char* Mode;
        int Field;  // 0 creation, 1 modification, 2 access
    };
    for (const Case& c : {Case{"AUTO-CDATE", 0}, Case{"AUTO-MDATE", 1}, Case{"AUTO-ADATE", 2}}) {
        SCOPED_TRACE(c.Mode);
        ASSERT_EQ(LoadText(PluginXml("Dates", std::string("<mode>") + c.Mode + "</mode>")), 1);
        // The two times not under test lie in other years, so a mode that reads the wrong field
        // gives a name like Jan-2001 and fails.
        uint64_t times[3] = {AbsTime(2001, 1, 1), AbsTime(2002, 2, 2), AbsTime(2003, 3, 3)};
        times[c.Field] = AbsTime(2016, 3, 15);
        auto march = MakeTask("/d/a.txt");
        march->SetFileDate(times[0], times[1], times[2]);
        EXPECT_EQ(Classify(m_Module, march.get()), (Strings{"Mar-2016"}));
        // Another day of the same month must find the existing class and not add a second one.
        times[c.Field] = AbsTime(2016, 3, 30);
        march->SetFileDate(times[0], times[1], times[2]);
        EXPECT_EQ(Classify(m_Module, march.get()), (Strings{"Mar-2016"}));
        times[c.Field] = AbsTime(2016, 12, 1);
        march->SetFileDate(times[0], times[1], times[2]);
        EXPECT_EQ(Classify(m_Module, march.get()), (Strings{"Dec-2016"}));
        // The year's group is made when the first file of that year is met and is used again for
        // December. It stands beside the master group, which has no date class of its own.
        EXPECT_EQ(GroupNames(m_Module), (Strings{"Dates", "2016"}));
        EXPECT_EQ(GroupsOf(m_Module, "Mar-2016"), (Strings{"2016"}));
        EXPECT_EQ(ClassNames(m_Module), (Strings{"Mar-2016", "Dec-2016"}));
    }
}

TEST_F(ClsModuleTest, AutoUserAndGroup)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "changing a file's owner needs root";
    std::string owned = m_Dir.WriteFile("owned.txt", "x");
    ASSERT_EQ(chown(owned.c_str(), 54321, 54322), 0);
    // The expected names come from the same lookup functions the module can use, so the test does
    // not depend on whether the system has accounts for these ids.
    char user[260];
    char group[260];
    ASSERT_EQ(TRV_GetUserNameFromId(54321, user, sizeof(user)), 1);
    ASSERT_EQ(TRV_GetGroupNameFromId(54322, group, sizeof(group)), 1);

    ASSERT_EQ(LoadText(PluginXml("Owners", "<mode>AUTO-USER</mode>")), 1);
    EXPECT_EQ(ClassifyPath(m_Module, owned), (Strings{user}));
    // An owner that cannot be read does not fail the classification; the file goes to a class
    // named Unknown in the master group.
    EXPECT_EQ(ClassifyPath(m_Module, m_Dir / "gone.txt"), (Strings{"Unknown"}));
    EXPECT_EQ(GroupsOf(m_Module, "Unknown"), (Strings{"Owners"}));

    ASSERT_EQ(LoadText(PluginXml("Groups", "<mode>AUTO-GROUP</mode>")), 1);
    EXPECT_EQ(ClassifyPath(m_Module, owned), (Strings{group}));
    EXPECT_EQ(ClassifyPath(m_Module, m_Dir / "gone.txt"), (Strings{"Unknown"}));
}

// Programs are classified by the version strings inside the file: the product name gives the class
// and the company name gives the group.
TEST_F(ClsModuleTest, AutoProgram)
{
    // The upper-case extension shows that case does not matter, and the other image has its two
    // strings in the reverse order, which must not matter either.
    std::string setup = m_Dir.WriteFile("setup.EXE", pe_image::ImageText({{"CompanyName", "Acme"},
                                                                            {"ProductName", "Installer"}}));
    std::string other = m_Dir.WriteFile("other.dll", pe_image::ImageText({{"ProductName", "Installer"},
                                                                            {"CompanyName", "Other Maker"}}));
    std::string plain = m_Dir.WriteFile("plain.exe", pe_image::ImageText({}));
    // A product name made of nothing but white space counts as missing.
    std::string blank = m_Dir.WriteFile("blank.exe", pe_image::ImageText({{"CompanyName", "Acme"},
                                                                            {"ProductName", " \t\r\n"}}));
    std::string noProduct = m_Dir.WriteFile("half.exe", pe_image::ImageText({{"CompanyName", "Acme"}}));
    // The version strings are complete here, so the extension alone keeps the file out. In the
    // same way exe1 below must not pass because it begins with exe.
    std::string notes = m_Dir.WriteFile("notes.txt", pe_image::ImageText({{"CompanyName", "Acme"},
                                                                           {"ProductName", "Text"}}));
    std::string longExt = m_Dir.WriteFile("setup.exe1", pe_image::ImageText({{"CompanyName", "Acme"},
                                                                              {"ProductName", "X"}}));
    std::string noMaker = m_Dir.WriteFile("nomaker.exe", pe_image::ImageText({{"CompanyName", ""},
                                                                               {"ProductName", "X"}}));
    ASSERT_EQ(LoadText(PluginXml("Programs", "<mode>AUTO-PROGRAM</mode>")), 1);
    EXPECT_EQ(ClassifyPath(m_Module, setup), (Strings{"Installer"}));
    EXPECT_EQ(ClassifyPath(m_Module, other), (Strings{"Installer"}));
    for (const std::string& path : {plain, blank, noProduct, notes, longExt})
        EXPECT_EQ(ClassifyPath(m_Module, path), Strings{}) << path;
    // Two makers of one product share the class, listed under the first.
    EXPECT_EQ(GroupsOf(m_Module, "Installer"), (Strings{"Acme"}));
    // The group Other Maker is made although the class already exists under Acme, so it stays
    // without that class.
    EXPECT_EQ(GroupNames(m_Module), (Strings{"Programs", "Acme", "Other Maker"}));

    // A maker that cannot name a group fails the classification.
    ReportCapture capture;
    // A failed classification is different from one that gives no class: the files above give an
    // empty list, while this one is reported as failed.
    EXPECT_EQ(ClassifyPath(m_Module, noMaker), (Strings{"<failed>"}));
    EXPECT_TRUE(capture.Contains("Invalid Group name"));
}

// A file gets one class per trustee of its access list, and each class is listed in a group named
// after the rights granted.
TEST_F(ClsModuleTest, AutoDacl)
{
    std::string a = m_Dir.WriteFile("a.txt", "a");
    std::string b = m_Dir.WriteFile("b.txt", "b");
    // Mode 0640 gives three different rights for owner, group and others (6, 4, 0), while 0777
    // gives full control to all three, so the two files share trustees but no rights.
    ASSERT_EQ(chmod(a.c_str(), 0640), 0);
    ASSERT_EQ(chmod(b.c_str(), 0777), 0);
    char owner[260];
    char group[260];
    ASSERT_EQ(TRV_GetFileUser(a.c_str(), owner, sizeof(owner)), 1);
    ASSERT_EQ(TRV_GetFileGroup(a.c_str(), group, sizeof(group)), 1);
    // The suffix keeps a user and a group of the same name apart, which is common on systems where
    // each user has a group of his own name.
    std::string user = std::string(owner) + " (User)";
    std::string team = std::string(group) + " (Group)";
    const std::string everyone = "Everyone (Well Known Group)";

    ASSERT_EQ(LoadText(PluginXml("Permissions", "<mode>AUTO-DACL</mode>")), 1);
    EXPECT_EQ(ClassifyPath(m_Module, a), (Strings{user, team, everyone}));
    // The second pass over the same file must find the existing classes and list entries and add
    // nothing, which the group checks below confirm.
    EXPECT_EQ(ClassifyPath(m_Module, a), (Strings{user, team, everyone}));
    EXPECT_EQ(ClassifyPath(m_Module, b), (Strings{user, team, everyone}));
    // The groups appear in the order they were needed: the master group from Load, three from the
    // first file, and a single one for the second, because its trustees all have the same rights.
    EXPECT_EQ(GroupNames(m_Module), (Strings{"Permissions", "Allow " + MaskText(6), "Allow " + MaskText(4),
                                             "Allow " + MaskText(0), "Allow Full Control"}));
    EXPECT_EQ(MaskText(0), "No Permissions");
    // One class per trustee, listed once in each group it was met in.
    EXPECT_EQ(GroupsOf(m_Module, user), (Strings{"Allow " + MaskText(6), "Allow Full Control"}));
    EXPECT_EQ(GroupsOf(m_Module, everyone), (Strings{"Allow No Permissions", "Allow Full Control"}));
    TRV_ClsClassGroup* full = nullptr;
    ASSERT_EQ(m_Module.GetGroup("Allow Full Control", &full), 1);
    // User, group and everyone: the second file put all three trustees into the one group.
    EXPECT_EQ(full->GetClassCount(), 3u);

    // An access list that cannot be read gives no class.
    EXPECT_EQ(ClassifyPath(m_Module, m_Dir / "gone.txt"), Strings{});
}

TEST_F(ClsModuleTest, AutomaticFailures)
{
    // Not loaded through Load: no master group.
    TRV_ClsModule module(nullptr, nullptr, nullptr);
    // Setting name and mode by hand does not make the master group; Load does that.
    module.SetModuleName("Types");
    struct Case {
        uint32_t Mode;
        const char* Message;
    };
    // The three modes that list their classes in the master group refuse to work without it. The
    // mode 9 is none of the known ones and is refused by number.
    const Case cases[] = {
        {TRV_CLS_MODE_AUTO_EXTENSION, "TRV_ClsModule::GenerateClassNameByExtension: master group is not set"},
        {TRV_CLS_MODE_AUTO_USER, "TRV_ClsModule::GenerateClassNameByUser: master group is not set"},
        {TRV_CLS_MODE_AUTO_GROUP, "TRV_ClsModule::GenerateClassNameByGroup: master group is not set"},
        {9, "TRV_ClsModule::GenerateClassName: invalid classification mode - 9"},
    };
    for (const Case& c : cases) {
        module.SetMode(c.Mode);
        ReportCapture capture;
        EXPECT_EQ(ClassifyPath(module, "/d/a.txt"), (Strings{"<failed>"}));
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
    }

    module.SetMode(TRV_CLS_MODE_AUTO_EXTENSION);
    auto task = MakeTask("/d/a.txt");
    TRV_ClsClassGroup* group = nullptr;
    char name[260];
    uint32_t error = 0;
    ReportCapture capture;
    // Called directly while the mode is still the extension mode. The function depends on the mode
    // to choose one of the three dates, so it refuses any other mode and reports its number, here
    // 1.
    EXPECT_EQ(module.GenerateClassNameByDate(task.get(), &group, name, sizeof(name), &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID);
    EXPECT_TRUE(capture.Contains("TRV_ClsModule::GenerateClassNameByDate: invalid classification mode - 1"));

    // Deleting the master group leaves no dangling group behind.
    ASSERT_EQ(LoadText(PluginXml("Types", "<mode>AUTO-EXTENSION</mode>")), 1);
    // The module keeps its own pointer to the master group. Deleting the group has to clear it, so
    // that the next classification fails with an error instead of using a deleted group.
    ASSERT_EQ(m_Module.DeleteGroup("Types"), 1);
    EXPECT_EQ(m_Module.GetMasterGroup(), nullptr);
    EXPECT_EQ(ClassifyPath(m_Module, "/d/a.txt"), (Strings{"<failed>"}));
}

// ---- many threads

namespace {

using Counts = std::map<std::string, uint64_t>;

// Classifies the tasks [begin, end) and counts the classes given.
void ClassifyRange(TRV_ClsModule* module, const std::vector<std::unique_ptr<TRV_FileTask>>* tasks, size_t begin,
                   size_t end, Counts* counts, int* failures)
{
    // One list is used for all tasks of a thread and emptied before each, or the classes of
    // earlier files would be counted again.
    TRV_List<TRV_ClsClass*> classes;
    for (size_t i = begin; i < end; ++i) {
        classes.Clear();
        // A failure is counted instead of checked here, and the caller checks the number after the
        // threads have ended.
        if (!module->DoClassify((*tasks)[i].get(), nullptr, &classes))
            ++*failures;
        for (auto* node = classes.GetHead(); node; node = node->m_Next)
            ++(*counts)[node->m_Item->GetClassName()];
    }
}

// Splits the tasks into equal ranges, one per thread, and adds up the results. The threads share
// the module, which is what is being tested, but no task and no counter, so the test itself needs
// no lock.
Counts ClassifyAll(TRV_ClsModule* module, const std::vector<std::unique_ptr<TRV_FileTask>>& tasks, size_t threads)
{
    // Both vectors get their full size before the first thread starts, because the threads hold
    // pointers to the elements and growing would move them.
    std::vector<Counts> counts(threads);
    std::vector<int> failures(threads, 0);
    std::vector<std::thread> workers;
    // Rounded up so that no task is left over: 10000 tasks for 8 threads give 1250 each. With 10
    // tasks the share would be 2 and the last three threads would get the empty range from 10 to
    // 10, thanks to the limits below.
    size_t share = (tasks.size() + threads - 1) / threads;
    for (size_t t = 0; t < threads; ++t) {
        size_t begin = std::min(tasks.size(), t * share);
        size_t end = std::min(tasks.size(), begin + share);
        workers.emplace_back(ClassifyRange, module, &tasks, begin, end, &counts[t], &failures[t]);
    }
    // The counts may be read after all threads have been joined, not before.
    for (std::thread& worker : workers)
        worker.join();
    Counts total;
    for (size_t t = 0; t < threads; ++t) {
        EXPECT_EQ(failures[t], 0);
        for (const auto& [name, count] : counts[t])
            total[name] += count;
    }
    return total;
}

}  // namespace

TEST_F(ClsModuleTest, EightThreadsCountLikeOne)
{
    // 10,000 tasks with 60 extensions (half of them unknown to the manual
    // plug-in) and 48 months, interleaved so that threads meet new
    // categories at the same time.
    std::vector<std::unique_ptr<TRV_FileTask>> tasks;
    const char* known[] = {"JPG", "PNG", "TXT", "MP3", "PDF", "ZIP"};
    for (int i = 0; i < 10000; ++i) {
        std::string ext = i % 2 ? known[i % 6] : "X" + std::to_string(i % 54);
        auto task = MakeTask("/data/file" + std::to_string(i) + "." + ext);
        uint64_t time = AbsTime(static_cast<uint16_t>(2010 + i % 4), static_cast<uint16_t>(1 + i % 12), 10);
        // All three times are equal; the date plug-in below uses the modification time.
        task->SetFileDate(time, time, time);
        tasks.push_back(std::move(task));
    }
    // The manual plug-in mixes both ways of matching: Pictures is found through the hash, while
    // Texts has two rules joined by AND and has to be evaluated.
    const std::string plugins[] = {
        PluginXml("Manual", ClassXml("Pictures", "<extension>JPG PNG</extension>") +
                                ClassXml("Texts", "<nlength op='GT'>0</nlength><extension>TXT</extension>", "AND") +
                                GroupXml("G", {"Pictures", "Texts"}) + GroupXml("Unknown Files", {})),
        PluginXml("Types", "<mode>AUTO-EXTENSION</mode>"),
        PluginXml("Dates", "<mode>AUTO-MDATE</mode>"),
    };
    for (const std::string& xml : plugins) {
        // Two separate modules load the same text, so the single-threaded result is a reference
        // that the threads cannot have influenced.
        TRV_ClsModule single(nullptr, nullptr, nullptr);
        TRV_ClsModule shared(nullptr, nullptr, nullptr);
        ASSERT_EQ(LoadText(xml, 1, 1, &single), 1);
        ASSERT_EQ(LoadText(xml, 1, 1, &shared), 1);
        SCOPED_TRACE(single.GetModuleName());
        Counts one = ClassifyAll(&single, tasks, 1);
        Counts eight = ClassifyAll(&shared, tasks, 8);
        EXPECT_EQ(eight, one);
        uint64_t total = 0;
        for (const auto& [name, count] : eight)
            total += count;
        // With each of these plug-ins a file gets exactly one class, so the counts add up to the
        // number of tasks. A lost or doubled result would change the sum.
        EXPECT_EQ(total, 10000u);
        // Every category was made exactly once.
        Strings names = ClassNames(shared);
        // A set drops repeated names, so equal sizes mean that no two threads made the same class
        // side by side. The groups are checked in the same way below.
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
        EXPECT_EQ(names.size(), ClassNames(single).size());
        Strings groups = GroupNames(shared);
        EXPECT_EQ(std::set<std::string>(groups.begin(), groups.end()).size(), groups.size());
        for (const std::string& name : names)
            EXPECT_EQ(GroupsOf(shared, name).size(), GroupsOf(single, name).size()) << name;
    }
}

// ---- the default plug-ins of the installation

// The installed ".qly" files are made from the readable XML sources:
// HBK_WRITE_DEFAULT_PLUGINS=1 writes them again (run these tests alone).
class ClsDefaultPluginFile : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(ClsDefaultPluginFile, MatchesItsSource)
{
    // The first part of the parameter is the plug-in's name; both the source path and the
    // installed path are derived from it, and the installed plug-in must carry it as its module
    // name.
    const std::string& name = GetParam().first;
    TRV_ClsModule source(nullptr, nullptr, nullptr);
    ASSERT_EQ(source.Load(DefaultPluginSource(name).c_str(), 1, 1), 1);
    // Cleared on both sides, as the source and the installed file have different paths.
    source.SetFileName("");
    // With the variable set, the installed file is written from the source just before it is read
    // back. Other tests load the same files, which is why this run should be on its own.
    if (getenv("HBK_WRITE_DEFAULT_PLUGINS")) {
        ASSERT_EQ(source.Export(DefaultPluginFile(name).c_str()), 1);
    }
    TRV_ConfigObj expected("ClsModule", nullptr);
    ASSERT_EQ(source.Serialize(&expected), 1);

    TRV_ClsModule installed(nullptr, nullptr, nullptr);
    ASSERT_EQ(installed.Load(DefaultPluginFile(name).c_str(), 1, 1), 1);
    EXPECT_STREQ(installed.GetModuleName(), name.c_str());
    EXPECT_EQ(installed.Validate(), 1);
    EXPECT_EQ(installed.GetPlatform(), TRV_CLS_PLATFORM_ALL);
    installed.SetFileName("");
    TRV_ConfigObj actual("ClsModule", nullptr);
    ASSERT_EQ(installed.Serialize(&actual), 1);
    EXPECT_EQ(actual.Compare(&expected), 1) << "regenerate with HBK_WRITE_DEFAULT_PLUGINS=1";
}

INSTANTIATE_TEST_SUITE_P(Installed, ClsDefaultPluginFile, ::testing::ValuesIn(DefaultPlugins()),
                         [](const auto& info) {
                             // Test names may contain letters, digits and underscores, so other
                             // characters are replaced: "Extension-Based Classification Plugin"
                             // becomes "Extension_Based_Classification_Plugin". Two plug-ins whose
                             // names differ in replaced characters alone would collide.
                             std::string name;
                             for (char c : info.param.first)
                                 name += isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             // The name is what a test filter sees, so a single plug-in can be
                             // picked by it.
                             return name;
                         });

namespace {

// A small tree of real files: kinds, owners, times and permissions that
// the default plug-ins tell apart.
class ClsDefaultPluginTree : public ::testing::Test {
protected:
    // The order of the steps matters: the first files get their old times before the others are
    // added, and the permissions are set last, when all files exist. Files that a test adds
    // afterwards have neither.
    void SetUp() override
    {
        Add("docs/report.pdf", "%PDF-1.4");
        Add("docs/notes.txt", "notes");
        Add("pics/photo.JPG", "jpeg");
        Add("pics/.hidden.png", "png");
        Add("music/song.mp3", "mp3");
        Add("video/movie.mkv", "mkv");
        Add("src/main.cpp", "int main() {}");
        Add("bin/setup.exe", pe_image::ImageText({{"CompanyName", "Acme"}, {"ProductName", "Installer"}}));
        Add("bin/tool.dll", pe_image::ImageText({}));
        Add("Makefile", "all:");
        Add("archive.tar.gz", "gz");
        Add("data.xyz", "?");
        // Last changed in March 2016, last read in July 2015.
        uint64_t modified = AbsTime(2016, 3, 15);
        uint64_t accessed = AbsTime(2015, 7, 4);
        for (const std::string& path : m_Paths) {
            int64_t ms = 0;
            int64_t as = 0;
            TRV_AbsTimeToUnixTime(modified, &ms, nullptr);
            TRV_AbsTimeToUnixTime(accessed, &as, nullptr);
            // The system call expects the access time first and the modification time second.
            struct timespec times[2] = {{static_cast<time_t>(as), 0}, {static_cast<time_t>(ms), 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        }
        // Files of other sizes and ages.
        Add("empty.dat", "");
        // At 20 KB this file is above the 16 KB limit between tiny and small files in the size
        // plug-in.
        Add("pics/scan.bmp", std::string(20 * 1024, 'b'));
        Add("video/.secret.mp4", "mp4");
        Add("music/.quiet.flac", "flac");
        Add("huge.iso", "");
        std::filesystem::resize_file(m_Dir / "huge.iso", 2ull << 30);  // sparse: no disk space used
        const int64_t day = 86400;
        int64_t now = 0;
        TRV_AbsTimeToUnixTime(TRV_GetAbsTime(), &now, nullptr);
        // Each age falls well inside one class of the time plug-ins, for example 500 days between
        // one year (365) and two (730). The last one is three years and a day.
        for (auto [name, age] : {std::pair<const char*, int64_t>{"today.txt", 0}, {"days3.txt", 3 * day},
                                 {"days20.txt", 20 * day}, {"days200.txt", 200 * day},
                                 {"days500.txt", 500 * day}, {"years3.txt", 3 * 365 * day + day}}) {
            std::string path = m_Dir / ("recent/" + std::string(name));
            Add("recent/" + std::string(name), "r");
            struct timespec times[2] = {{static_cast<time_t>(now - age), 0}, {static_cast<time_t>(now - age), 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        }
        // Set explicitly, so that the expected rights do not depend on the umask of the process.
        for (const std::string& path : m_Paths)
            ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    }

    // Creates the missing directories, writes the file and records its full path. ClassifyTree
    // goes through this record and not through the directory, so a file made in another way would
    // not be classified.
    void Add(const std::string& relative, const std::string& content)
    {
        std::string path = m_Dir / relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        m_Dir.WriteFile(relative, content);
        m_Paths.push_back(path);
    }

    // path (relative) -> classes, for every file of the tree.
    std::map<std::string, Strings> ClassifyTree(const std::string& plugin)
    {
        // A new module for each plug-in, so classes made for the previous one cannot show up. It
        // stays after the call, for questions about groups; those questions must be asked before
        // the next call replaces it.
        m_Module = std::make_unique<TRV_ClsModule>(nullptr, nullptr, nullptr);
        EXPECT_EQ(m_Module->Load(DefaultPluginFile(plugin).c_str(), 1, 1), 1);
        std::map<std::string, Strings> result;
        for (const std::string& path : m_Paths) {
            // The file information is read anew on each call, so changes a test makes to owner or
            // times beforehand are seen.
            auto task = TaskOfFile(path);
            // The key is the path without the temporary directory; the added 1 skips the slash
            // after it.
            result[path.substr(m_Dir.Path().size() + 1)] = Classify(*m_Module, task.get());
        }
        return result;
    }

    TempDir m_Dir;
    Strings m_Paths;
    std::unique_ptr<TRV_ClsModule> m_Module;
};

}  // namespace

TEST_F(ClsDefaultPluginTree, DefaultFileClassification)
{
    auto classes = ClassifyTree("Default File Classification Plugin");
    EXPECT_EQ(classes["docs/report.pdf"], (Strings{"PDF and PostScript Documents"}));
    EXPECT_EQ(classes["docs/notes.txt"], (Strings{"Text Files"}));
    EXPECT_EQ(classes["pics/photo.JPG"], (Strings{"Photos and Bitmap Images"}));
    EXPECT_EQ(classes["pics/.hidden.png"], (Strings{"Photos and Bitmap Images"}));
    EXPECT_EQ(classes["music/song.mp3"], (Strings{"Audio Files"}));
    EXPECT_EQ(classes["video/movie.mkv"], (Strings{"Video Files"}));
    EXPECT_EQ(classes["src/main.cpp"], (Strings{"C and C++ Source"}));
    EXPECT_EQ(classes["bin/setup.exe"], (Strings{"Windows Programs"}));
    // The last extension decides, so tar.gz is looked up as GZ.
    EXPECT_EQ(classes["archive.tar.gz"], (Strings{"Compressed Archives"}));
    EXPECT_EQ(classes["Makefile"], (Strings{"Unknown Files (NOEXT)"}));
    EXPECT_EQ(classes["data.xyz"], (Strings{"Unknown Files (XYZ)"}));
    EXPECT_EQ(GroupsOf(*m_Module, "Audio Files"), (Strings{"Music and Audio Files"}));
    EXPECT_EQ(GroupsOf(*m_Module, "Unknown Files (XYZ)"), (Strings{"Unknown Files"}));
    // A lower limit instead of an exact number, so extensions can be added to the plug-in without
    // touching the test.
    EXPECT_GT(m_Module->GetHashCount(), 300u);

    // From here on the fixture holds the simple plug-in; the group checks for the default one had
    // to come before.
    classes = ClassifyTree("Simple File Classification Plugin");
    EXPECT_EQ(classes["docs/report.pdf"], (Strings{"Documents"}));
    EXPECT_EQ(classes["music/song.mp3"], (Strings{"Music"}));
    EXPECT_EQ(classes["src/main.cpp"], (Strings{"Source Code"}));
    EXPECT_EQ(classes["Makefile"], (Strings{"Unknown Files (NOEXT)"}));
}

// The kinds of file a Debian system holds have a class of their own, not
// "Unknown Files".
TEST_F(ClsDefaultPluginTree, DebianFileKindsHaveAClass)
{
    const std::pair<const char*, const char*> kinds[] = {
        {"locale/de/app.mo", "Translations"},
        {"ssl/certs/ca.pem", "Certificates and Keys"},
        {"ssl/certs/ca.crt", "Certificates and Keys"},
        {"keyrings/archive.gpg", "Certificates and Keys"},
        {"aclocal/libtool.m4", "Project and Build Files"},
        {"perl/Module.pod", "Text Files"},
        {"app/window.ui", "Data Files"},
        {"vim/syntax/c.vim", "Scripting Language Source"},
        {"php/config.inc", "Other Source Code"},
        {"units/app.service", "Configuration Files"},
    };
    // These files are added after SetUp, which is enough here because their extensions alone
    // decide. Add makes the nested directories and ClassifyTree picks the files up with the rest.
    for (const auto& [path, kind] : kinds)
        Add(path, "x");
    auto classes = ClassifyTree("Default File Classification Plugin");
    for (const auto& [path, kind] : kinds)
        EXPECT_EQ(classes[path], (Strings{kind})) << path;
    EXPECT_EQ(GroupsOf(*m_Module, "Translations"), (Strings{"Data and Configuration"}));
    EXPECT_EQ(GroupsOf(*m_Module, "Certificates and Keys"), (Strings{"Data and Configuration"}));
}

// Each extension belongs to one category of the default plug-in, so the
// extension hash and rule evaluation give the same answers.
TEST_F(ClsDefaultPluginTree, DefaultPluginExtensionsAreUnique)
{
    TRV_ClsModule module(nullptr, nullptr, nullptr);
    ASSERT_EQ(module.Load(DefaultPluginFile("Default File Classification Plugin").c_str(), 1, 1), 1);
    // Maps each extension to the first class that lists it.
    std::map<std::string, std::string> owner;
    for (auto* node = module.GetClassList()->GetHead(); node; node = node->m_Next) {
        TRV_ClsClass* cls = node->m_Item;
        // Asserted before the cast below: a hashed class has one extension rule, as the
        // ExtensionHash test shows, so its first rule really is of the type cast to.
        ASSERT_EQ(cls->IsHashed(), 1) << cls->GetClassName();
        auto* rule = static_cast<const TRV_SearchRuleExt*>(cls->GetRuleList()->GetRuleList()->GetHead()->m_Item);
        for (uint32_t i = 0; i < rule->GetExtCount(); ++i) {
            // The emplace call leaves an existing entry alone, so on a repeat the iterator points
            // to the earlier class and the message can name both.
            auto [it, inserted] = owner.emplace(rule->GetExtension(i), cls->GetClassName());
            EXPECT_TRUE(inserted) << rule->GetExtension(i) << " in " << it->second << " and " << cls->GetClassName();
        }
    }
    // Equal numbers mean that each listed extension reached the hash.
    EXPECT_EQ(owner.size(), module.GetHashCount());
}

TEST_F(ClsDefaultPluginTree, ExtensionBased)
{
    auto classes = ClassifyTree("Extension-Based Classification Plugin");
    EXPECT_EQ(classes["docs/report.pdf"], (Strings{"PDF Files"}));
    EXPECT_EQ(classes["pics/photo.JPG"], (Strings{"JPG Files"}));
    EXPECT_EQ(classes["archive.tar.gz"], (Strings{"GZ Files"}));
    EXPECT_EQ(classes["Makefile"], (Strings{"NOEXT Files"}));
    EXPECT_EQ(GroupsOf(*m_Module, "PDF Files"), (Strings{"Extension-Based Classification Plugin"}));
}

TEST_F(ClsDefaultPluginTree, OwnersAndGroups)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "changing a file's owner needs root";
    // The owner must be changed before the tree is classified, since the tasks read it from the
    // file at that time.
    ASSERT_EQ(chown((m_Dir / "docs/report.pdf").c_str(), 54321, 54322), 0);
    char user[260];
    char group[260];
    char me[260];
    char myGroup[260];
    TRV_GetUserNameFromId(54321, user, sizeof(user));
    TRV_GetGroupNameFromId(54322, group, sizeof(group));
    // The owner of an untouched file is asked for instead of the user running the test, because
    // the group of a new file can come from its directory.
    TRV_GetFileUser((m_Dir / "Makefile").c_str(), me, sizeof(me));
    TRV_GetFileGroup((m_Dir / "Makefile").c_str(), myGroup, sizeof(myGroup));

    auto classes = ClassifyTree("User-Based Classification Plugin");
    EXPECT_EQ(classes["docs/report.pdf"], (Strings{user}));
    EXPECT_EQ(classes["Makefile"], (Strings{me}));
    EXPECT_EQ(GroupsOf(*m_Module, user), (Strings{"User-Based Classification Plugin"}));

    classes = ClassifyTree("Group-Based Classification Plugin");
    EXPECT_EQ(classes["docs/report.pdf"], (Strings{group}));
    EXPECT_EQ(classes["Makefile"], (Strings{myGroup}));
}

TEST_F(ClsDefaultPluginTree, Dates)
{
    auto classes = ClassifyTree("Modification Date Classification Plugin");
    EXPECT_EQ(classes["docs/report.pdf"], (Strings{"Mar-2016"}));
    EXPECT_EQ(GroupsOf(*m_Module, "Mar-2016"), (Strings{"2016"}));

    classes = ClassifyTree("Access Date Classification Plugin");
    EXPECT_EQ(classes["docs/report.pdf"], (Strings{"Jul-2015"}));
    EXPECT_EQ(GroupsOf(*m_Module, "Jul-2015"), (Strings{"2015"}));

    // Creation times cannot be set here: the file system's birth time (or,
    // without one, the modification time) decides.
    classes = ClassifyTree("Creation Date Classification Plugin");
    auto task = TaskOfFile(m_Dir / "docs/report.pdf");
    tagTRV_DATE created{};
    // The month counts from 1, hence the subtraction when the name is looked up below.
    ASSERT_EQ(TRV_ConvertAbsTime(task->GetFileDate()->CreationDate, &created, nullptr), 1);
    const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string expected = std::string(months[created.Month - 1]) + "-" + std::to_string(created.Year);
    EXPECT_EQ(classes["docs/report.pdf"], (Strings{expected}));
}

TEST_F(ClsDefaultPluginTree, Programs)
{
    auto classes = ClassifyTree("Programs Classification Plugin");
    EXPECT_EQ(classes["bin/setup.exe"], (Strings{"Installer"}));
    EXPECT_EQ(GroupsOf(*m_Module, "Installer"), (Strings{"Acme"}));
    // A map lookup with an unknown path also gives an empty list, so a misspelt path would pass
    // here; keep these names equal to those in SetUp.
    for (const char* none : {"bin/tool.dll", "docs/notes.txt", "Makefile"})
        EXPECT_EQ(classes[none], Strings{}) << none;
}

TEST_F(ClsDefaultPluginTree, FilePermissions)
{
    auto classes = ClassifyTree("File Permissions Classification Plugin");
    char owner[260];
    char group[260];
    TRV_GetFileUser((m_Dir / "Makefile").c_str(), owner, sizeof(owner));
    TRV_GetFileGroup((m_Dir / "Makefile").c_str(), group, sizeof(group));
    Strings expected = {std::string(owner) + " (User)", std::string(group) + " (Group)",
                        "Everyone (Well Known Group)"};
    EXPECT_EQ(classes["Makefile"], expected);
    // All files of the tree have mode 0640, so others have no rights at all, and that group is the
    // one place where Everyone is listed.
    EXPECT_EQ(GroupsOf(*m_Module, "Everyone (Well Known Group)"), (Strings{"Allow No Permissions"}));
    EXPECT_EQ(GroupsOf(*m_Module, expected[0]), (Strings{"Allow " + MaskText(6)}));
}

TEST_F(ClsDefaultPluginTree, Times)
{
    struct Plugin {
        const char* Name;
        const char* Word;
    };
    // Both plug-ins give the same answers apart from the first word, because the recent files have
    // equal access and modification times and the old ones lie more than five years back in both.
    for (const Plugin& plugin : {Plugin{"Modification Time Classification Plugin", "Modified"},
                                 Plugin{"Access Time Classification Plugin", "Accessed"}}) {
        SCOPED_TRACE(plugin.Name);
        auto classes = ClassifyTree(plugin.Name);
        std::string word = plugin.Word;
        EXPECT_EQ(classes["recent/today.txt"], (Strings{word + " Today"}));
        EXPECT_EQ(classes["recent/days3.txt"], (Strings{word + " This Week"}));
        EXPECT_EQ(classes["recent/days20.txt"], (Strings{word + " This Month"}));
        EXPECT_EQ(classes["recent/days200.txt"], (Strings{word + " This Year"}));
        EXPECT_EQ(classes["recent/days500.txt"], (Strings{word + " 1 To 2 Years Ago"}));
        EXPECT_EQ(classes["recent/years3.txt"], (Strings{word + " 2 To 5 Years Ago"}));
        EXPECT_EQ(classes["docs/report.pdf"], (Strings{word + " More Than 5 Years Ago"}));
    }

    // Without a birth time the creation time is the modification time.
    auto classes = ClassifyTree("Creation Time Classification Plugin");
    auto task = TaskOfFile(m_Dir / "docs/report.pdf");
    // SetUp moved the modification time back to 2016, but a birth time cannot be set that way and
    // stays at the moment the file was made. The two differ exactly when the file system supplies
    // a birth time.
    bool born = task->GetFileDate()->CreationDate != task->GetFileDate()->ModificationDate;
    EXPECT_EQ(classes["docs/report.pdf"],
              (Strings{born ? "Created Today" : "Created More Than 5 Years Ago"}));
    // The class is defined by the plug-in's rules and not made on demand, so its group can be
    // checked whichever of the two cases applied.
    EXPECT_EQ(GroupsOf(*m_Module, "Created Today"), (Strings{"Creation Time"}));
}

TEST_F(ClsDefaultPluginTree, Sizes)
{
    auto classes = ClassifyTree("Size-Based Classification Plugin");
    // A file of zero bytes has its own class and does not count as tiny, although it is below 16
    // KB as well.
    EXPECT_EQ(classes["empty.dat"], (Strings{"Empty Files"}));
    EXPECT_EQ(classes["docs/notes.txt"], (Strings{"Tiny Files (Less Than 16 KB)"}));
    EXPECT_EQ(classes["pics/scan.bmp"], (Strings{"Small Files (16 KB To 1 MB)"}));
    // The sparse file reports 2 GB; the size counts, not the disk space used.
    EXPECT_EQ(classes["huge.iso"], (Strings{"Gigantic Files (1 GB And More)"}));
    EXPECT_EQ(GroupsOf(*m_Module, "Empty Files"), (Strings{"File Sizes"}));
}

// For each kind of media there is a general plug-in and one for hidden files. The general one
// takes dot files as well, while the hidden one sends a visible file of the same kind to the
// unknown files.
TEST_F(ClsDefaultPluginTree, MediaAndHiddenMedia)
{
    auto classes = ClassifyTree("Movies and Video Files");
    EXPECT_EQ(classes["video/movie.mkv"], (Strings{"Matroska and WebM Video"}));
    EXPECT_EQ(classes["video/.secret.mp4"], (Strings{"MPEG-4 Video"}));
    EXPECT_EQ(classes["docs/notes.txt"], (Strings{"Unknown Files (TXT)"}));
    // A plug-in without an "Unknown Files" group lists other files nowhere.
    EXPECT_EQ(GroupsOf(*m_Module, "Unknown Files (TXT)"), Strings{});
    EXPECT_EQ(GroupsOf(*m_Module, "MPEG-4 Video"), (Strings{"Movies and Video Files"}));

    classes = ClassifyTree("Hidden Movies and Video Files");
    EXPECT_EQ(classes["video/.secret.mp4"], (Strings{"Hidden MPEG-4 Video"}));
    // The extension is one that the plug-in knows, but the name does not begin with a dot, so the
    // class is not given.
    EXPECT_EQ(classes["video/movie.mkv"], (Strings{"Unknown Files (MKV)"}));

    classes = ClassifyTree("Music and Audio Files");
    EXPECT_EQ(classes["music/song.mp3"], (Strings{"MP3 Audio"}));
    EXPECT_EQ(classes["music/.quiet.flac"], (Strings{"FLAC Audio"}));
    classes = ClassifyTree("Hidden Music and Audio Files");
    EXPECT_EQ(classes["music/.quiet.flac"], (Strings{"Hidden FLAC Audio"}));
    EXPECT_EQ(classes["music/song.mp3"], (Strings{"Unknown Files (MP3)"}));

    classes = ClassifyTree("Pictures and Image Files");
    EXPECT_EQ(classes["pics/photo.JPG"], (Strings{"JPEG Images"}));
    EXPECT_EQ(classes["pics/scan.bmp"], (Strings{"Bitmap Images"}));
    classes = ClassifyTree("Hidden Pictures and Image Files");
    EXPECT_EQ(classes["pics/.hidden.png"], (Strings{"Hidden PNG Images"}));
    EXPECT_EQ(classes["pics/photo.JPG"], (Strings{"Unknown Files (JPG)"}));
}

// The report views' preset filters name these groups of the shipped default
// plug-in; each must resolve to at least one class.
TEST_F(ClsDefaultPluginTree, DefaultPluginHasThePresetGroups)
{
    TRV_ClsModule module(nullptr, nullptr, nullptr);
    ASSERT_EQ(module.Load(DefaultPluginFile("Default File Classification Plugin").c_str(), 1, 1), 1);
    for (const char* group : {"Documents, Books and Help Files", "Archive, Backup and Disk Image Files",
                              "Images, Pictures and Graphic Files", "Music and Audio Files",
                              "Movies, Clips and Video Files"}) {
        TRV_List<TRV_ClsClass*> classes;
        // The group is named without a leading separator, and the empty class name asks for all
        // classes under it.
        EXPECT_EQ(module.BuildClassList(group, "", &classes), 1) << group;
        EXPECT_GT(classes.Count(), 0u) << group;
    }
}
