/*
 * Exercises the ordered list of size actions: giving out ids, deleting, the stored form in a
 * configuration object, and XML import and export. Three helpers turn a list into data that can be
 * compared: one walks the nodes into plain entries, one serializes the list to text, and one adds
 * actions with given values. The failure tests take the text before a refused read, compare it
 * afterwards and check the next id too, so a partly applied read shows up. A ReportCapture has to
 * exist before the call whose message it looks for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "settings/actions/TRV_SizeActionList.h"
#include "support/ReportCapture.h"
#include "xml/TRV_XmlExporter.h"

using settings_test::Body;
using settings_test::Text;
using settings_test::Xml;

namespace {

// Node ids, action ids and action values in list order.
struct EntrySizeActionList {
    // The node and its action each hold an id. Both are recorded because lookups and the stored
    // form depend on the two staying equal.
    uint32_t NodeId;
    uint32_t ActionId;
    std::string Value;
    // EXPECT_EQ on two vectors compares their elements through this operator, so a field left out
    // here would no longer be tested.
    bool operator==(const EntrySizeActionList& other) const
    {
        return NodeId == other.NodeId && ActionId == other.ActionId && Value == other.Value;
    }
};

std::vector<EntrySizeActionList> EntriesSizeActionList(const TRV_SizeActionList& list)
{
    std::vector<EntrySizeActionList> entries;
    // Follows the links from the head, so the result shows list order, not id order. An empty list
    // gives an empty vector.
    for (auto* node = list.GetHead(); node; node = node->m_Next)
        entries.push_back({node->m_Id, node->m_Item->GetActionId(), node->m_Item->GetActionValue()});
    return entries;
}

std::string StoredSizeActionList(const TRV_SizeActionList& list)
{
    // A fresh object each time makes the text depend on the list alone, so equal texts stand for
    // equal lists.
    TRV_ConfigObj object("Actions", nullptr);
    list.Serialize(&object);
    return Text(&object);
}

// A list with actions whose values are the given texts.
void FillSizeActionList(TRV_SizeActionList* list, std::initializer_list<const char*> values)
{
    for (const char* value : values) {
        TRV_SizeAction* action = nullptr;
        // A failed ASSERT leaves only this helper, not the calling test, and it compiles only in a
        // function returning void.
        ASSERT_EQ(list->AddAction(&action), 1);
        // AddAction hands back the action that the list holds, so a value set after the call is
        // seen in the list.
        action->SetActionValue(value);
    }
}

TEST(SizeActionList, AddGetDeleteAndClear)
{
    TRV_SizeActionList list;
    EXPECT_EQ(list.GetActionsMode(), TRV_SIZE_ACTIONS_PREVIEW);
    EXPECT_STREQ(list.GetActionsModeName(), "PREVIEW");
    EXPECT_EQ(list.GetNextActionId(), 0u);
    FillSizeActionList(&list, {"a", "b", "c"});
    EXPECT_EQ(EntriesSizeActionList(list), (std::vector<EntrySizeActionList>{{0, 0, "a"}, {1, 1, "b"}, {2, 2, "c"}}));
    TRV_SizeAction* action = nullptr;
    ASSERT_EQ(list.GetAction(1, &action), 1);
    EXPECT_STREQ(action->GetActionValue(), "b");
    EXPECT_EQ(action->GetCondValue(), 1000u);  // construction values
    // Id 7 was never given out, and an unknown id is answered with 0.
    EXPECT_EQ(list.GetAction(7, &action), 0);

    ASSERT_EQ(list.DeleteAction(1), 1);
    {
        // The block limits the capture to the second deletion, which must fail because id 1 has
        // just been removed.
        ReportCapture capture;
        EXPECT_EQ(list.DeleteAction(1), 0);
        EXPECT_TRUE(capture.Contains("Invalid action id - 1"));
    }
    FillSizeActionList(&list, {"d"});  // ids are not reused
    EXPECT_EQ(EntriesSizeActionList(list), (std::vector<EntrySizeActionList>{{0, 0, "a"}, {2, 2, "c"}, {3, 3, "d"}}));

    list.SetActionsMode(TRV_SIZE_ACTIONS_EXECUTE);
    EXPECT_STREQ(list.GetActionsModeName(), "EXECUTE");
    // Unlike a deletion, ClearAll restarts the numbering: the next action gets id 0, not 4.
    ASSERT_EQ(list.ClearAll(), 1);
    EXPECT_EQ(list.Count(), 0u);
    FillSizeActionList(&list, {"e"});
    EXPECT_EQ(EntriesSizeActionList(list), (std::vector<EntrySizeActionList>{{0, 0, "e"}}));
}

TEST(SizeActionList, StoredForm)
{
    TRV_SizeActionList list;
    FillSizeActionList(&list, {"a", "b", "c", "d", "e"});
    list.DeleteAction(1);
    // The argument is an id, not a position. With 0, 2, 3, 4 left, id 3 is "d"; taking it as a
    // position would remove "e" and leave 0, 2, 3.
    list.DeleteAction(3);
    list.SetActionsMode(TRV_SIZE_ACTIONS_EXECUTE);
    TRV_ConfigObj object("ActionList", nullptr);
    ASSERT_EQ(list.Serialize(&object), 1);
    // Starts with a value that is not expected, so a GetField that wrote nothing could not pass.
    uint32_t mode = 9;
    ASSERT_EQ(object.GetField("ActionsMode", &mode), 1);
    EXPECT_EQ(mode, 1u);
    // The actions sit in a nested object, which here has the same name as the outer one.
    TRV_ConfigObj* actions = object.GetConfigObj("ActionList");
    ASSERT_NE(actions, nullptr);
    std::vector<std::string> names;
    for (const TRV_Field* field = actions->GetFieldList()->GetHead(); field; field = field->GetNext())
        names.emplace_back(field->GetName());
    // Each action is stored under its id as the field name, so the gaps left by deletions survive.
    EXPECT_EQ(names, (std::vector<std::string>{"0", "2", "4"}));
    EXPECT_STREQ(actions->GetConfigObj("4")->GetField("ActionValue"), "e");
    EXPECT_EQ(list.Serialize(nullptr), 0);
    EXPECT_EQ(list.SerializeList(nullptr), 0);
}

TEST(SizeActionList, DeserializeKeepsIdsAndNumbersOnFromTheLargest)
{
    // Actions stored with the ids 0, 4 and 2.
    TRV_ConfigObj object("ActionList", nullptr);
    object.AddField("ActionsMode", 1u, 0);
    TRV_ConfigObj* actions = object.AddConfigObj("ActionList");
    // The largest id stands in the middle on purpose. Counting on from the last id or from the
    // number of actions would give 3, while the right next id is 4 + 1 = 5.
    for (uint32_t id : {0u, 4u, 2u}) {
        TRV_SizeAction action;
        action.SetActionId(id);
        action.SetActionValue(std::to_string(id).c_str());
        ASSERT_EQ(action.Serialize(actions->AddConfigObj(std::to_string(id).c_str())), 1);
    }
    actions->AddField("NotAnAction", "x", 0);  // plain values are not actions

    TRV_SizeActionList list;
    // This action gets id 0, which the stored data also uses. Afterwards id 0 must hold "0", so
    // reading replaces the list and does not merge into it.
    FillSizeActionList(&list, {"old"});
    ASSERT_EQ(list.Deserialize(&object), 1);
    EXPECT_EQ(list.GetActionsMode(), 1u);
    EXPECT_EQ(EntriesSizeActionList(list), (std::vector<EntrySizeActionList>{{0, 0, "0"}, {4, 4, "4"}, {2, 2, "2"}}));
    EXPECT_EQ(list.GetNextActionId(), 5u);
    FillSizeActionList(&list, {"new"});
    // The check of the head keeps back() from being called on an empty vector.
    EXPECT_EQ(list.GetHead() ? EntriesSizeActionList(list).back().ActionId : 0u, 5u);

    // The round trip gives the same stored form.
    TRV_SizeActionList copy;
    TRV_ConfigObj stored("ActionList", nullptr);
    ASSERT_EQ(list.Serialize(&stored), 1);
    ASSERT_EQ(copy.Deserialize(&stored), 1);
    EXPECT_EQ(StoredSizeActionList(copy), StoredSizeActionList(list));
}

TEST(SizeActionList, ActionsWithoutAnIdAreNumberedAfterTheOthers)
{
    // DeserializeList takes the object with the actions directly, without the level that holds the
    // mode.
    TRV_ConfigObj actions("ActionList", nullptr);
    TRV_ConfigObj* first = actions.AddConfigObj("a");
    first->AddField("ActionValue", "no id", 0);
    TRV_ConfigObj* second = actions.AddConfigObj("b");
    second->AddField("ActionId", 3u, 0);
    TRV_SizeActionList list;
    ASSERT_EQ(list.DeserializeList(&actions), 1);
    // The action without an id comes first and keeps that place, but is numbered last: the largest
    // stored id is 3, so it gets 4. Numbering it while reading would have given a lower id that a
    // later action might carry.
    EXPECT_EQ(EntriesSizeActionList(list), (std::vector<EntrySizeActionList>{{4, 4, "no id"}, {3, 3, ""}}));
    EXPECT_EQ(list.GetNextActionId(), 5u);
}

TEST(SizeActionList, FailedReadsLeaveTheListAsItWas)
{
    // Builds a stored list that can lack its actions, have a bad mode or have bad units in its
    // second action. The caller owns the returned object.
    auto makeStored = [](uint32_t mode, bool withList, uint32_t badUnits) {
        auto* object = new TRV_ConfigObj("ActionList", nullptr);
        object->AddField("ActionsMode", mode, 0);
        if (withList) {
            TRV_ConfigObj* actions = object->AddConfigObj("ActionList");
            TRV_SizeAction good;
            good.SetActionId(0);
            good.Serialize(actions->AddConfigObj("0"));
            TRV_SizeAction bad;
            bad.SetActionId(1);
            bad.SetCondUnits(badUnits);
            bad.Serialize(actions->AddConfigObj("1"));
        }
        return object;
    };
    // Each case breaks one thing. The last one fails in the second action, after a good one was
    // read, so actions already read must not reach the list.
    struct Case {
        TRV_ConfigObj* Object;
        const char* Message;
    } cases[] = {
        {makeStored(0, false, 1), "TRV_SizeActionList::Deserialize: Cannot access size action list object"},
        {makeStored(2, true, 1), "TRV_SizeActionList::Deserialize: Invalid actions mode - 2"},
        {makeStored(1, true, 9), "TRV_SizeAction::Deserialize: Invalid condition units - 9"},
    };
    for (const Case& c : cases) {
        TRV_SizeActionList list;
        FillSizeActionList(&list, {"kept", "also kept"});
        std::string before = StoredSizeActionList(list);
        ReportCapture capture;
        EXPECT_EQ(list.Deserialize(c.Object), 0) << c.Message;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
        EXPECT_EQ(StoredSizeActionList(list), before) << c.Message;
        // The two actions added above took ids 0 and 1, and a refused read must not move the
        // counter.
        EXPECT_EQ(list.GetNextActionId(), 2u);
        delete c.Object;
    }
    TRV_SizeActionList list;
    EXPECT_EQ(list.Deserialize(nullptr), 0);
    EXPECT_EQ(list.DeserializeList(nullptr), 0);
}

TEST(SizeActionList, XmlImport)
{
    Xml xml(
        "<actions mode='EXECUTE'>"
        "<action><for mode='EID' op='GT' value='5' units='GBYTES'/><do mode='EMAIL-TEXT'>a@b</do></action>"
        "<action><for mode='DIR' op='LT' value='10' units='PSPACE'>/srv</for><do mode='USER-CMD'>Cleanup</do></action>"
        "</actions>");
    ASSERT_TRUE(xml.Parsed());
    TRV_SizeActionList list;
    FillSizeActionList(&list, {"replaced"});
    // The XML carries no ids, so the actions are numbered from 0 in document order, although the
    // replaced action had already used 0.
    ASSERT_EQ(list.ImportXml(xml.Root()), 1);
    EXPECT_EQ(list.GetActionsMode(), TRV_SIZE_ACTIONS_EXECUTE);
    EXPECT_EQ(EntriesSizeActionList(list), (std::vector<EntrySizeActionList>{{0, 0, "a@b"}, {1, 1, "Cleanup"}}));
    EXPECT_EQ(list.GetNextActionId(), 2u);
    TRV_SizeAction* action = nullptr;
    ASSERT_EQ(list.GetAction(1, &action), 1);
    EXPECT_STREQ(action->GetCondDir(), "/srv");
    EXPECT_EQ(action->GetCondUnits(), TRV_SIZE_COND_UNITS_PSPACE);
    EXPECT_EQ(list.Validate(), 1);

    // An element without actions is valid input: it empties the list and still sets the mode.
    Xml empty("<actions mode='PREVIEW'/>");
    ASSERT_EQ(list.ImportXml(empty.Root()), 1);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.GetActionsMode(), TRV_SIZE_ACTIONS_PREVIEW);
}

TEST(SizeActionList, XmlImportFailuresLeaveTheListAsItWas)
{
    const char* good = "<action><for mode='EID' op='GT' value='5' units='GBYTES'/><do mode='EMAIL-TEXT'>x</do></action>";
    // The last two cases put a valid action before the bad element, so an import that added
    // actions as it went would be noticed.
    struct Case {
        std::string Xml;
        const char* Message;
    } cases[] = {
        {std::string("<actions>") + good + "</actions>", "Missing value of MODE"},
        {std::string("<actions mode='RUN'>") + good + "</actions>", "Unknown keyword for MODE - RUN"},
        {std::string("<actions mode='EXECUTE'>") + good + "<rule/></actions>", "Invalid element 'RULE' in alnalysis action list"},
        {std::string("<actions mode='EXECUTE'>") + good +
             "<action><for mode='EID' op='GT' units='FILES'/><do mode='REPORT-SQL'/></action></actions>",
         "Unknown keyword for MODE - REPORT-SQL"},
    };
    for (const Case& c : cases) {
        Xml xml(c.Xml);
        ASSERT_TRUE(xml.Parsed()) << c.Xml;
        TRV_SizeActionList list;
        // Differs from the mode of a new list, so an import that reset the mode before failing
        // would change the stored text.
        list.SetActionsMode(TRV_SIZE_ACTIONS_EXECUTE);
        FillSizeActionList(&list, {"kept"});
        std::string before = StoredSizeActionList(list);
        ReportCapture capture;
        EXPECT_EQ(list.ImportXml(xml.Root()), 0) << c.Xml;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Xml;
        EXPECT_EQ(StoredSizeActionList(list), before) << c.Xml;
        EXPECT_EQ(list.GetNextActionId(), 1u);
    }
}

TEST(SizeActionList, XmlExportAndRoundTrip)
{
    TRV_SizeActionList list;
    TRV_SizeAction* action = nullptr;
    list.AddAction(&action);
    // The pointer now refers to the second action. The first keeps its construction values and is
    // exported with them.
    list.AddAction(&action);
    action->SetCondMode(TRV_SIZE_COND_EACH_UNDER);
    action->SetCondDir("/home");
    action->SetActionType(TRV_SIZE_ACTION_REPORT_PDF);
    action->SetActionValue("/reports/home.pdf");
    list.SetActionsMode(TRV_SIZE_ACTIONS_EXECUTE);

    TRV_XmlExporter exporter("16.8.24");
    // The first argument is the nesting level: 1 indents the outer element by two spaces, and each
    // level inside adds two more.
    ASSERT_EQ(list.ExportXml(1, &exporter), 1);
    EXPECT_EQ(Body(exporter),
              "  <actions mode='EXECUTE'>\n"
              "    <action>\n"
              "      <for mode='EID' op='GT' value='1000' units='MBYTES'></for>\n"
              "      <do mode='EMAIL-HTML'></do>\n"
              "    </action>\n"
              "    <action>\n"
              "      <for mode='EDU' op='GT' value='1000' units='MBYTES'>/home</for>\n"
              "      <do mode='REPORT-PDF'>/reports/home.pdf</do>\n"
              "    </action>\n"
              "  </actions>\n");
    Xml xml(Body(exporter));
    ASSERT_TRUE(xml.Parsed());
    TRV_SizeActionList read;
    ASSERT_EQ(read.ImportXml(xml.Root()), 1);
    // The ids match only because this list is numbered 0, 1 without a gap; ids such as 0, 2 would
    // come back as 0, 1.
    EXPECT_EQ(StoredSizeActionList(read), StoredSizeActionList(list));

    // An invalid action stops the export.
    action->SetActionType(TRV_SIZE_ACTION_REPORT_QRP);
    EXPECT_EQ(list.Validate(), 0);
    TRV_XmlExporter refused("16.8.24");
    // Created after Validate, so the message found below comes from the export.
    ReportCapture capture;
    EXPECT_EQ(list.ExportXml(1, &refused), 0);
    EXPECT_TRUE(capture.Contains("Invalid action type - 9"));
}

}  // namespace
