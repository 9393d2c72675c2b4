/*
 * Checks how a list of duplicate-file actions numbers, stores, reads and exports its entries. Ids
 * are the common thread: the list hands them out from a running counter, and most tests compare
 * entries as node id, action id and value in list order. FillDupActionList adds actions through
 * the list itself, while MakeStored builds the stored tree by hand, so that reads can be given ids
 * and counters a list would not write. Failed reads are checked by comparing the stored text from
 * before and after.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "settings/actions/TRV_DupActionList.h"
#include "support/ReportCapture.h"
#include "xml/TRV_XmlExporter.h"

using settings_test::Body;
using settings_test::Text;
using settings_test::Xml;

namespace {

// Node ids, action ids and action values in list order.
struct EntryDupActionList {
    // The id is held twice, in the list node and in the action. Both are recorded so that a
    // renumbering that changes just one of them is caught.
    uint32_t NodeId;
    uint32_t ActionId;
    std::string Value;
    // Needed by the vector comparisons in EXPECT_EQ.
    bool operator==(const EntryDupActionList& other) const
    {
        return NodeId == other.NodeId && ActionId == other.ActionId && Value == other.Value;
    }
};

// Values are copied into strings, so the result stays usable after the list is changed or cleared.
std::vector<EntryDupActionList> EntriesDupActionList(const TRV_DupActionList& list)
{
    std::vector<EntryDupActionList> entries;
    for (auto* node = list.GetHead(); node; node = node->m_Next)
        entries.push_back({node->m_Id, node->m_Item->GetActionId(), node->m_Item->GetActionValue()});
    return entries;
}

// The text includes the mode and the next id besides the actions, so two lists with equal entries
// but different counters do not compare as equal.
std::string StoredDupActionList(const TRV_DupActionList& list)
{
    TRV_ConfigObj object("ActionList", nullptr);
    list.Serialize(&object);
    return Text(&object);
}

// Move actions whose destinations are the given texts.
void FillDupActionList(TRV_DupActionList* list, std::initializer_list<const char*> values)
{
    for (const char* value : values) {
        TRV_DupAction* action = nullptr;
        // A fatal assertion only leaves this helper, and it compiles only because the helper
        // returns void. The calling test goes on after such a failure.
        ASSERT_EQ(list->AddAction(&action), 1);
        // The action is edited through the pointer after it has joined the list, so these settings
        // land in the list's own entry.
        action->SetActionType(TRV_DUP_ACTION_MOVE_TO);
        action->SetActionValue(value);
    }
}

// A stored list: mode, next id (none when null) and actions with the ids.
TRV_ConfigObj* MakeStored(uint32_t mode, const uint32_t* nextId, std::initializer_list<uint32_t> ids)
{
    // The caller gets ownership and has to delete the object when the read is done.
    auto* object = new TRV_ConfigObj("ActionList", nullptr);
    object->AddField("ActionsMode", mode, 0);
    if (nextId)
        object->AddField("NextActionId", *nextId, 0);
    // The nested object has the same name as the outer one; the actions go into the inner.
    TRV_ConfigObj* actions = object->AddConfigObj("ActionList");
    for (uint32_t id : ids) {
        TRV_DupAction action(nullptr);
        action.SetActionId(id);
        // The value repeats the stored id as text. After a read that renumbers, it still tells
        // which id the action came with.
        action.SetActionValue(std::to_string(id).c_str());
        action.Serialize(actions->AddConfigObj(std::to_string(id).c_str()));
    }
    return object;
}

TEST(DupActionList, AddGetDeleteAndClear)
{
    TRV_DupActionList list(nullptr);
    EXPECT_EQ(list.GetActionsMode(), TRV_DUP_ACTIONS_SELECT);
    EXPECT_STREQ(list.GetActionsModeName(), "SELECT");
    EXPECT_EQ(list.GetNextActionId(), 0u);
    FillDupActionList(&list, {"a", "b", "c"});
    EXPECT_EQ(EntriesDupActionList(list), (std::vector<EntryDupActionList>{{0, 0, "a"}, {1, 1, "b"}, {2, 2, "c"}}));
    TRV_DupAction* action = nullptr;
    ASSERT_EQ(list.GetAction(1, &action), 1);
    EXPECT_STREQ(action->GetActionValue(), "b");
    // Lookup goes by id and not by position, and an id that was not handed out is a plain failure.
    EXPECT_EQ(list.GetAction(7, &action), 0);
    EXPECT_EQ(list.IsActionExists("b"), 0);  // actions carry no names
    EXPECT_EQ(list.IsActionExists(nullptr), 0);

    ASSERT_EQ(list.DeleteAction(1), 1);
    {
        ReportCapture capture;
        EXPECT_EQ(list.DeleteAction(1), 0);
        EXPECT_TRUE(capture.Contains("Invalid action ID - 1"));
    }
    FillDupActionList(&list, {"d"});
    // The new action gets 3 although 1 is free again: a deleted id is not reused, and the entry
    // goes to the end.
    EXPECT_EQ(EntriesDupActionList(list), (std::vector<EntryDupActionList>{{0, 0, "a"}, {2, 2, "c"}, {3, 3, "d"}}));

    list.SetActionsMode(TRV_DUP_ACTIONS_EXECUTE);
    EXPECT_STREQ(list.GetActionsModeName(), "EXECUTE");
    // The setter accepts a mode outside the known ones; only the name shows it, as INV. Serialized
    // data and XML are where such a mode is refused.
    list.SetActionsMode(5);
    EXPECT_STREQ(list.GetActionsModeName(), "INV");
    // Unlike deleting single actions, clearing restarts the counter, so the next action gets 0.
    ASSERT_EQ(list.ClearAll(), 1);
    EXPECT_EQ(list.GetNextActionId(), 0u);
    FillDupActionList(&list, {"e"});
    EXPECT_EQ(EntriesDupActionList(list), (std::vector<EntryDupActionList>{{0, 0, "e"}}));
}

TEST(DupActionList, StoredFormKeepsTheNextId)
{
    TRV_DupActionList list(nullptr);
    FillDupActionList(&list, {"a", "b", "c", "d", "e"});
    // Deleting the highest id is what makes the stored counter matter. The ids left are 0, 2 and
    // 3, from which a reader alone would arrive at 4, while the list had already moved on to 5.
    list.DeleteAction(4);
    list.DeleteAction(1);
    list.SetActionsMode(TRV_DUP_ACTIONS_EXECUTE);
    TRV_ConfigObj object("ActionList", nullptr);
    ASSERT_EQ(list.Serialize(&object), 1);
    std::vector<std::string> names;
    for (const TRV_Field* field = object.GetFieldList()->GetHead(); field; field = field->GetNext())
        names.emplace_back(field->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"ActionsMode", "NextActionId", "ActionList"}));
    EXPECT_STREQ(object.GetField("NextActionId"), "5");
    names.clear();
    for (const TRV_Field* field = object.GetConfigObj("ActionList")->GetFieldList()->GetHead(); field;
         field = field->GetNext())
        names.emplace_back(field->GetName());
    // Each action is stored under its id, so the gap left by the deleted 1 stays visible.
    EXPECT_EQ(names, (std::vector<std::string>{"0", "2", "3"}));

    // The next id 5 comes back, so the next action gets 5.
    TRV_DupActionList read(nullptr);
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(StoredDupActionList(read), StoredDupActionList(list));
    EXPECT_EQ(read.GetActionsMode(), TRV_DUP_ACTIONS_EXECUTE);
    EXPECT_EQ(read.GetNextActionId(), 5u);
    FillDupActionList(&read, {"f"});
    EXPECT_EQ(EntriesDupActionList(read).back().ActionId, 5u);
    EXPECT_EQ(list.Serialize(nullptr), 0);
    EXPECT_EQ(list.SerializeList(nullptr), 0);
}

TEST(DupActionList, NextIdNeverFallsBehindTheStoredActions)
{
    // Kept in variables because the table holds pointers, where null stands for a stored list
    // without the field.
    uint32_t zero = 0;
    uint32_t nine = 9;
    struct Case {
        const uint32_t* StoredNext;
        uint32_t Expected;
    } cases[] = {{nullptr, 5}, {&zero, 5}, {&nine, 9}};
    // The highest stored id is 4, so the counter must be at least 5. A missing counter or a stored
    // 0 is raised to 5, while a stored 9 is already beyond that and is kept.
    for (const Case& c : cases) {
        TRV_ConfigObj* object = MakeStored(0, c.StoredNext, {0, 4, 2});
        TRV_DupActionList list(nullptr);
        ASSERT_EQ(list.Deserialize(object), 1);
        // The order 0, 4, 2 survives: reading keeps the stored order and does not sort by id.
        EXPECT_EQ(EntriesDupActionList(list), (std::vector<EntryDupActionList>{{0, 0, "0"}, {4, 4, "4"}, {2, 2, "2"}}));
        EXPECT_EQ(list.GetNextActionId(), c.Expected);
        delete object;
    }
    // Two actions with one id: the second is numbered after the others.
    TRV_ConfigObj* object = MakeStored(0, nullptr, {3, 3});
    TRV_DupActionList list(nullptr);
    ASSERT_EQ(list.Deserialize(object), 1);
    // The second entry moves to 4 in both the node and the action, and its value 3 shows that it
    // is the stored action and not a new one.
    EXPECT_EQ(EntriesDupActionList(list), (std::vector<EntryDupActionList>{{3, 3, "3"}, {4, 4, "3"}}));
    delete object;
}

TEST(DupActionList, FailedReadsLeaveTheListAsItWas)
{
    // Has a valid mode but no nested list, so the read fails on the missing part and not on the
    // mode.
    TRV_ConfigObj* missing = new TRV_ConfigObj("ActionList", nullptr);
    missing->AddField("ActionsMode", 1u, 0);
    // The first action is good and the second has a bad original mode. The failure comes after one
    // action could already have been taken over, which is the case that would leave a
    // half-replaced list.
    TRV_ConfigObj* badAction = MakeStored(1, nullptr, {0});
    badAction->GetConfigObj("ActionList")->AddConfigObj("1")->AddField("OriginalMode", 7u, 0);
    struct Case {
        TRV_ConfigObj* Object;
        const char* Message;
    } cases[] = {
        {missing, "Unable to access Dup action list."},
        {MakeStored(2, nullptr, {0}), "TRV_DupActionList::Deserialize: Invalid actions mode - 2"},
        {badAction, "TRV_DupAction::Deserialize: Invalid original mode - 7"},
    };
    // Every row owns an object made with new, and the loop deletes it at its end.
    for (const Case& c : cases) {
        TRV_DupActionList list(nullptr);
        FillDupActionList(&list, {"kept", "also kept"});
        std::string before = StoredDupActionList(list);
        ReportCapture capture;
        EXPECT_EQ(list.Deserialize(c.Object), 0) << c.Message;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
        EXPECT_EQ(StoredDupActionList(list), before) << c.Message;
        delete c.Object;
    }
    TRV_DupActionList list(nullptr);
    EXPECT_EQ(list.Deserialize(nullptr), 0);
    EXPECT_EQ(list.DeserializeList(nullptr), 0);
}

TEST(DupActionList, XmlImportNumbersInDocumentOrder)
{
    Xml xml(
        "<actions mode='EXECUTE'>"
        "<action><original mode='MTIME'>NEWEST</original><do>DELETE</do></action>"
        "<action><original mode='DIR'>/srv/m</original><do mode='MOVE-TO'>/srv/d</do></action>"
        "</actions>");
    ASSERT_TRUE(xml.Parsed());
    TRV_DupActionList list(nullptr);
    FillDupActionList(&list, {"replaced", "too"});
    // After two additions the counter stands at 2. Import has to start over from 0, as the
    // expected ids 0 and 1 show, and not go on with 2 and 3.
    list.DeleteAction(0);
    ASSERT_EQ(list.ImportXml(xml.Root()), 1);
    EXPECT_EQ(list.GetActionsMode(), TRV_DUP_ACTIONS_EXECUTE);
    EXPECT_EQ(EntriesDupActionList(list), (std::vector<EntryDupActionList>{{0, 0, ""}, {1, 1, "/srv/d"}}));
    EXPECT_EQ(list.GetNextActionId(), 2u);

    // An element without actions is a valid document that empties the list, not an error that
    // keeps the old entries.
    Xml empty("<actions mode='SELECT'/>");
    ASSERT_EQ(list.ImportXml(empty.Root()), 1);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.GetActionsMode(), TRV_DUP_ACTIONS_SELECT);
}

TEST(DupActionList, XmlImportFailuresLeaveTheListAsItWas)
{
    // Placed ahead of the broken action in the last row, so that the failure comes when one action
    // has already been read.
    const char* good = "<action><original mode='MTIME'>OLDEST</original><do>DELETE</do></action>";
    struct Case {
        std::string Xml;
        const char* Message;
    } cases[] = {
        {std::string("<actions>") + good + "</actions>", "Missing value of MODE"},
        {std::string("<actions mode='PREVIEW'>") + good + "</actions>", "Unknown keyword for MODE - PREVIEW"},
        {std::string("<actions mode='EXECUTE'>") + good + "<action><do>DELETE</do></action></actions>",
         "Duplicates action ORIGINAL section is missing"},
    };
    for (const Case& c : cases) {
        Xml xml(c.Xml);
        ASSERT_TRUE(xml.Parsed()) << c.Xml;
        TRV_DupActionList list(nullptr);
        // The construction mode is SELECT. Starting from EXECUTE makes a failed import that reset
        // the mode show up.
        list.SetActionsMode(TRV_DUP_ACTIONS_EXECUTE);
        FillDupActionList(&list, {"kept"});
        std::string before = StoredDupActionList(list);
        ReportCapture capture;
        EXPECT_EQ(list.ImportXml(xml.Root()), 0) << c.Xml;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Xml;
        EXPECT_EQ(StoredDupActionList(list), before) << c.Xml;
    }
}

TEST(DupActionList, XmlExportAndRoundTrip)
{
    TRV_DupActionList list(nullptr);
    FillDupActionList(&list, {"/srv/a", "/srv/b"});
    list.SetActionsMode(TRV_DUP_ACTIONS_EXECUTE);
    TRV_XmlExporter exporter("16.8.24");
    ASSERT_EQ(list.ExportXml(1, &exporter), 1);
    // The helper sets only type and value, so the MTIME and OLDEST of the original come from
    // construction. No ids are written.
    EXPECT_EQ(Body(exporter),
              "  <actions mode='EXECUTE'>\n"
              "    <action>\n"
              "      <original mode='MTIME'>OLDEST</original>\n"
              "      <do mode='MOVE-TO'>/srv/a</do>\n"
              "    </action>\n"
              "    <action>\n"
              "      <original mode='MTIME'>OLDEST</original>\n"
              "      <do mode='MOVE-TO'>/srv/b</do>\n"
              "    </action>\n"
              "  </actions>\n");
    Xml xml(Body(exporter));
    ASSERT_TRUE(xml.Parsed());
    TRV_DupActionList read(nullptr);
    ASSERT_EQ(read.ImportXml(xml.Root()), 1);
    // Equal only because nothing was deleted from the list: import numbers from 0, which matches
    // ids 0 and 1 and the counter 2. With a gap in the ids the texts would differ.
    EXPECT_EQ(StoredDupActionList(read), StoredDupActionList(list));

    // Export refuses a mode without a keyword instead of writing INV, which import could not read
    // back.
    list.SetActionsMode(3);
    ReportCapture capture;
    TRV_XmlExporter failing("16.8.24");
    EXPECT_EQ(list.ExportXml(1, &failing), 0);
    EXPECT_TRUE(capture.Contains("TRV_DupActionList::ExportXml: Invalid actions mode - 3"));
}

TEST(DupActionList, ValidateAndInitStopAtTheFirstFailure)
{
    TRV_DupActionList list(nullptr);
    EXPECT_EQ(list.Validate(), 1);
    TRV_DupAction* action = nullptr;
    list.AddAction(&action);
    // Deleting needs no destination, so this action is valid with its value left empty.
    action->SetActionType(TRV_DUP_ACTION_DELETE);
    EXPECT_EQ(list.Validate(), 1);
    EXPECT_EQ(list.Init(nullptr, nullptr), 1);
    list.AddAction(&action);
    // Choosing the original by location needs a location, which is still empty here. The first
    // action stays valid, so one bad entry is enough to fail both Validate and Init for the whole
    // list.
    action->SetOriginalMode(TRV_DUP_ORIGINAL_LOCATION);
    ReportCapture capture;
    EXPECT_EQ(list.Validate(), 0);
    EXPECT_EQ(list.Init(nullptr, nullptr), 0);
    EXPECT_TRUE(capture.Contains("Original file location is empty"));
}

}  // namespace
