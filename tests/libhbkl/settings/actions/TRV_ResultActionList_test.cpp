/*
 * Runs one set of tests against both the compare and the search action list, which share their
 * numbering, storage and XML handling. The typed fixture is instantiated once per case struct, and
 * each struct names the list and action types along with the messages and XML that differ. The
 * helper templates reach the actions through the list's nodes, so they need no knowledge of the
 * list type. Failure tests take the stored text of a list before the call and compare it
 * afterwards, as a failed read or import must change nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "settings/actions/TRV_CmpActionList.h"
#include "settings/actions/TRV_SearchActionList.h"
#include "support/ReportCapture.h"
#include "xml/TRV_XmlExporter.h"

using settings_test::Body;
using settings_test::Text;
using settings_test::Xml;

namespace {

// What a test sees of one list entry. Both ids are kept so that a node id that differs from its
// action's id is noticed.
struct EntryResultActionList {
    uint32_t NodeId;
    uint32_t ActionId;
    std::string Value;
    // EXPECT_EQ on vectors of entries needs this comparison.
    bool operator==(const EntryResultActionList& other) const
    {
        return NodeId == other.NodeId && ActionId == other.ActionId && Value == other.Value;
    }
};

// Works for any list whose nodes offer m_Next, m_Id and m_Item, and keeps the list order, which
// the expected vectors rely on.
template <class List>
std::vector<EntryResultActionList> EntriesResultActionList(const List& list)
{
    std::vector<EntryResultActionList> entries;
    for (auto* node = list.GetHead(); node; node = node->m_Next)
        entries.push_back({node->m_Id, node->m_Item->GetActionId(), node->m_Item->GetActionValue()});
    return entries;
}

// The text includes the actions mode as well as the actions, so a comparison catches a change in
// either.
template <class List>
std::string StoredResultActionList(const List& list)
{
    TRV_ConfigObj object("ActionList", nullptr);
    list.Serialize(&object);
    return Text(&object);
}

template <class List>
void FillResultActionList(List* list, std::initializer_list<const char*> values)
{
    for (const char* value : values) {
        // Takes the action type from the node's m_Item pointer, so callers do not have to name it.
        // For a search list this becomes TRV_SearchAction*.
        std::remove_pointer_t<decltype(list->GetHead()->m_Item)>* action = nullptr;
        ASSERT_EQ(list->AddAction(&action), 1);
        action->SetActionValue(value);
    }
}


// What differs between the lists that share the result-action list: their
// messages and the attributes their actions write.
struct CmpListCase {
    using List = TRV_CmpActionList;
    using Action = TRV_CmpAction;
    // These constants are reached through TypeParam, so SearchListCase must offer the same names.
    static constexpr const char* AccessMessage =
        "TRV_CmpActionList::Deserialize: Cannot access compare action list object";
    static constexpr const char* BadTypeMessage = "TRV_CmpAction::Deserialize: Invalid action type - 20";
    static constexpr const char* ElementMessage = "Invalid element 'NOTIFY' in compare action list";
    // The compare case writes no operator attribute, while the search case sets operator 1 here.
    static constexpr const char* SecondAction = "<action trigger='3' type='REPORT-CSV'>/r.csv</action>";
    // The first action is imported without a trigger and comes out with 1, where the search list
    // gives 100. The second has no enable attribute and is written as disabled.
    static constexpr const char* Exported =
        "  <actions>\n"
        "    <action enable='1' trigger='1' type='EMAIL-HTML'>a@b</action>\n"
        "    <action enable='0' trigger='3' type='REPORT-CSV'>/r.csv</action>\n"
        "  </actions>\n";
};

struct SearchListCase {
    using List = TRV_SearchActionList;
    using Action = TRV_SearchAction;
    static constexpr const char* AccessMessage =
        "TRV_SearchActionList::Deserialize: Cannot access search action list object";
    static constexpr const char* BadTypeMessage = "TRV_SearchAction::Deserialize: Invalid action type - 20";
    static constexpr const char* ElementMessage = "Invalid element 'NOTIFY' in search action list";
    static constexpr const char* SecondAction =
        "<action operator='1' trigger='3' type='REPORT-CSV'>/r.csv</action>";
    // The search list puts an empty line before the element and writes operator and tmode even
    // where the import left them out.
    static constexpr const char* Exported =
        "\n"
        "  <actions>\n"
        "    <action enable='1' operator='0' trigger='100' tmode='0' type='EMAIL-HTML'>a@b</action>\n"
        "    <action enable='0' operator='1' trigger='3' tmode='0' type='REPORT-CSV'>/r.csv</action>\n"
        "  </actions>\n";
};

// Holds no state; each test creates its own lists, so nothing carries over between tests or list
// types.
template <class Case>
class ResultActionListTest : public ::testing::Test {};

using ListCases = ::testing::Types<CmpListCase, SearchListCase>;
// Adding a case struct to ListCases runs all the tests below for that list too.
TYPED_TEST_SUITE(ResultActionListTest, ListCases);

TYPED_TEST(ResultActionListTest, AddGetDeleteAndClear)
{
    typename TypeParam::List list;
    EXPECT_EQ(list.GetActionsMode(), 0u);
    EXPECT_EQ(list.GetNextActionId(), 0u);
    EXPECT_EQ(list.Validate(), 1);
    FillResultActionList(&list, {"a", "b", "c"});
    EXPECT_EQ(EntriesResultActionList(list), (std::vector<EntryResultActionList>{{0, 0, "a"}, {1, 1, "b"}, {2, 2, "c"}}));
    typename TypeParam::Action* action = nullptr;
    ASSERT_EQ(list.GetAction(2, &action), 1);
    EXPECT_STREQ(action->GetActionValue(), "c");
    EXPECT_EQ(list.GetAction(5, &action), 0);
    ASSERT_EQ(list.DeleteAction(0), 1);
    {
        ReportCapture capture;
        // Id 0 was removed just above, so the second delete finds nothing and must report it.
        EXPECT_EQ(list.DeleteAction(0), 0);
        EXPECT_TRUE(capture.Contains("Invalid action id - 0"));
    }
    FillResultActionList(&list, {"d"});
    // Two actions are left after the delete, yet the new one gets id 3: numbering goes on from the
    // highest id given out, not from the count.
    EXPECT_EQ(EntriesResultActionList(list), (std::vector<EntryResultActionList>{{1, 1, "b"}, {2, 2, "c"}, {3, 3, "d"}}));
    ASSERT_EQ(list.ClearAll(), 1);
    FillResultActionList(&list, {"e"});
    EXPECT_EQ(EntriesResultActionList(list), (std::vector<EntryResultActionList>{{0, 0, "e"}}));
}

TYPED_TEST(ResultActionListTest, StoredFormAndRead)
{
    typename TypeParam::List list;
    FillResultActionList(&list, {"a", "b", "c"});
    // Leaves a gap, so the stored names "0" and "2" show that children are named by id and not by
    // position.
    list.DeleteAction(1);
    list.SetActionsMode(1);
    TRV_ConfigObj object("ActionList", nullptr);
    ASSERT_EQ(list.Serialize(&object), 1);
    // The mode is a field of the outer object, and the actions sit in a child that is also called
    // "ActionList".
    EXPECT_STREQ(object.GetField("ActionsMode"), "1");
    std::vector<std::string> names;
    for (const TRV_Field* field = object.GetConfigObj("ActionList")->GetFieldList()->GetHead(); field;
         field = field->GetNext())
        names.emplace_back(field->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"0", "2"}));

    typename TypeParam::List read;
    FillResultActionList(&read, {"old"});
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(StoredResultActionList(read), StoredResultActionList(list));
    EXPECT_EQ(read.GetActionsMode(), 1u);
    EXPECT_EQ(read.GetNextActionId(), 3u);

    // Actions without an id of their own are numbered after the others.
    TRV_ConfigObj actions("ActionList", nullptr);
    // The three children have no id, id 6 and id 6 again. The highest id found is 6, so "no id"
    // becomes 7, y keeps 6 and the repeated one becomes 8. The order stays as stored, and the next
    // id is 9. The child names x, y and z play no part in the numbering.
    actions.AddConfigObj("x")->AddField("ActionValue", "no id", 0);
    TRV_ConfigObj* second = actions.AddConfigObj("y");
    second->AddField("ActionId", 6u, 0);
    TRV_ConfigObj* third = actions.AddConfigObj("z");
    third->AddField("ActionId", 6u, 0);
    third->AddField("ActionValue", "twin", 0);
    // Reads the object that directly holds the actions, without the outer level that carries the
    // mode.
    ASSERT_EQ(read.DeserializeList(&actions), 1);
    EXPECT_EQ(EntriesResultActionList(read), (std::vector<EntryResultActionList>{{7, 7, "no id"}, {6, 6, ""}, {8, 8, "twin"}}));
    EXPECT_EQ(read.GetNextActionId(), 9u);
    EXPECT_EQ(list.Serialize(nullptr), 0);
    EXPECT_EQ(list.SerializeList(nullptr), 0);
}

TYPED_TEST(ResultActionListTest, FailedReadsLeaveTheListAsItWas)
{
    TRV_ConfigObj missing("ActionList", nullptr);
    // This object has a mode but no actions child. The mode must not be taken over when the read
    // fails, and the stored text would show it if it were.
    missing.AddField("ActionsMode", 1u, 0);
    TRV_ConfigObj bad("ActionList", nullptr);
    TRV_ConfigObj* actions = bad.AddConfigObj("ActionList");
    // A good action comes before the bad one, so the read has something to discard when it fails.
    actions->AddConfigObj("0")->AddField("ActionValue", "fine", 0);
    actions->AddConfigObj("1")->AddField("ActionType", 20u, 0);
    struct Case {
        TRV_ConfigObj* Object;
        const char* Message;
    } cases[] = {
        {&missing, TypeParam::AccessMessage},
        {&bad, TypeParam::BadTypeMessage},
    };
    for (const Case& c : cases) {
        typename TypeParam::List list;
        FillResultActionList(&list, {"kept"});
        std::string before = StoredResultActionList(list);
        ReportCapture capture;
        EXPECT_EQ(list.Deserialize(c.Object), 0) << c.Message;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
        EXPECT_EQ(StoredResultActionList(list), before) << c.Message;
        // Checked on its own because the next id is not visible in the stored text.
        EXPECT_EQ(list.GetNextActionId(), 1u);
    }
    typename TypeParam::List list;
    EXPECT_EQ(list.Deserialize(nullptr), 0);
}

TYPED_TEST(ResultActionListTest, XmlImportAndExport)
{
    Xml xml(std::string("<actions><action enable='yes' type='EMAIL-HTML'>a@b</action>") + TypeParam::SecondAction +
            "</actions>");
    ASSERT_TRUE(xml.Parsed());
    typename TypeParam::List list;
    FillResultActionList(&list, {"replaced"});
    ASSERT_EQ(list.ImportXml(xml.Root()), 1);
    // Ids start again at 0, so the import replaces the old action and does not continue its
    // numbering.
    EXPECT_EQ(EntriesResultActionList(list), (std::vector<EntryResultActionList>{{0, 0, "a@b"}, {1, 1, "/r.csv"}}));

    TRV_XmlExporter exporter("16.8.24");
    ASSERT_EQ(list.ExportXml(1, &exporter), 1);
    EXPECT_EQ(Body(exporter), TypeParam::Exported);
    // Reading the exported text back must give the same stored form, which ties the two directions
    // together even for attributes the first import left to defaults.
    Xml back(Body(exporter));
    ASSERT_TRUE(back.Parsed());
    typename TypeParam::List read;
    ASSERT_EQ(read.ImportXml(back.Root()), 1);
    EXPECT_EQ(StoredResultActionList(read), StoredResultActionList(list));
    EXPECT_EQ(list.ExportXml(1, nullptr), 0);
}

TYPED_TEST(ResultActionListTest, XmlImportFailuresLeaveTheListAsItWas)
{
    // Both documents begin with a valid action, so the import fails only after it has read one.
    // The first fails on a foreign element, the second on a type keyword.
    struct Case {
        const char* Xml;
        const char* Message;
    } cases[] = {
        {"<actions><action type='EMAIL-HTML'/><notify/></actions>", TypeParam::ElementMessage},
        {"<actions><action type='EMAIL-HTML'/><action type='FAX'/></actions>", "Unknown keyword for TYPE - FAX"},
    };
    for (const Case& c : cases) {
        // Outside the struct, Xml names the parsing helper, not the table's member of the same
        // name.
        Xml xml(c.Xml);
        ASSERT_TRUE(xml.Parsed()) << c.Xml;
        typename TypeParam::List list;
        FillResultActionList(&list, {"kept"});
        std::string before = StoredResultActionList(list);
        ReportCapture capture;
        EXPECT_EQ(list.ImportXml(xml.Root()), 0) << c.Xml;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Xml;
        EXPECT_EQ(StoredResultActionList(list), before) << c.Xml;
    }
}

}  // namespace
