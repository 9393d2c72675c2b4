/*
 * Checks how TRV_FimActionList numbers, finds, deletes, stores and exchanges its actions. Ids are
 * the thread through these tests: they grow with each add, survive the stored form, and start
 * again from 0 on an XML import. Failing reads are compared by stored text before and after,
 * because a list must be replaced whole or not at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "settings/actions/TRV_FimActionList.h"
#include "support/ReportCapture.h"
#include "xml/TRV_XmlExporter.h"

using settings_test::Body;
using settings_test::Text;
using settings_test::Xml;

namespace {

// The text covers the list's mode and all its actions with their ids, so equal strings mean equal
// lists as far as Serialize writes them.
std::string StoredFimActionList(const TRV_FimActionList& list)
{
    TRV_ConfigObj object("ActionList", nullptr);
    list.Serialize(&object);
    return Text(&object);
}

// Gathers the ids in list order. Each node keeps an id of its own next to that of its action, and
// the check in the loop makes sure the two never drift apart in the lists tested.
std::vector<uint32_t> Ids(const TRV_FimActionList& list)
{
    std::vector<uint32_t> ids;
    for (auto* node = list.GetHead(); node; node = node->m_Next) {
        EXPECT_EQ(node->m_Id, node->m_Item->GetActionId());
        ids.push_back(node->m_Id);
    }
    return ids;
}

}  // namespace

TEST(FimActionList, AddDeleteAndClear)
{
    TRV_FimActionList list;
    EXPECT_EQ(list.GetActionsMode(), 0u);
    EXPECT_EQ(list.GetNextActionId(), 0u);
    TRV_FimAction* first = nullptr;
    TRV_FimAction* second = nullptr;
    // The pointer handed back is the action inside the list, not a copy: GetAction(1) returns the
    // same address, and disabling it through second lowers the enabled count.
    ASSERT_EQ(list.AddAction(&first), 1);
    ASSERT_EQ(list.AddAction(&second), 1);
    EXPECT_EQ(first->GetActionTrigger(), 1u);
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{0, 1}));
    TRV_FimAction* found = nullptr;
    ASSERT_EQ(list.GetAction(1, &found), 1);
    EXPECT_EQ(found, second);
    EXPECT_EQ(list.GetAction(5, &found), 0);

    second->SetEnable(0);
    EXPECT_EQ(list.GetEnabledActions(), 1u);
    ASSERT_EQ(list.DeleteAction(0), 1);
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{1}));
    ReportCapture capture;
    // Id 0 was deleted just above, so a second delete has to fail and name the id.
    EXPECT_EQ(list.DeleteAction(0), 0);
    EXPECT_TRUE(capture.Contains("Invalid action id - 0"));
    // Ids are not reused.
    ASSERT_EQ(list.AddAction(nullptr), 1);
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(list.ClearAll(), 1);
    EXPECT_EQ(list.Count(), 0u);
    // Clearing is what restarts the numbering; deleting single actions does not.
    EXPECT_EQ(list.GetNextActionId(), 0u);
}

TEST(FimActionList, WhichActionsRun)
{
    TRV_FimAction action;
    action.SetActionTrigger(5);
    // The trigger is a minimum: with 5 set, 4 changes do not run the action, while 5 and 6 do. A
    // disabled action does not run even at 6.
    const struct {
        int32_t Enable;
        uint64_t Changed;
        int Runs;
    } cases[] = {{1, 4, 0}, {1, 5, 1}, {1, 6, 1}, {0, 6, 0}};
    for (const auto& c : cases) {
        action.SetEnable(c.Enable);
        EXPECT_EQ(TRV_FimActionList::ShouldRun(&action, c.Changed), c.Runs) << c.Enable << " " << c.Changed;
    }
    EXPECT_EQ(TRV_FimActionList::ShouldRun(nullptr, 10), 0);
}

TEST(FimActionList, StoredFormKeepsIds)
{
    TRV_FimActionList list;
    list.SetActionsMode(1);
    TRV_FimAction* action = nullptr;
    // After the loop, action points to the last one added, with id 9. The deletions below spare 3
    // and 9, so the pointer is still good when its type and value are set.
    for (int i = 0; i < 10; ++i)
        list.AddAction(&action);
    for (uint32_t id = 0; id < 10; ++id) {
        if (id != 3 && id != 9)
            list.DeleteAction(id);
    }
    action->SetActionType(TRV_FIM_ACTION_REPORT_XML);
    action->SetActionValue("/srv/fim.xml");
    TRV_ConfigObj object("ActionList", nullptr);
    ASSERT_EQ(list.Serialize(&object), 1);
    // The mode sits in the outer object. The actions sit one level down, in an inner object also
    // called "ActionList", each under its id as the key.
    EXPECT_STREQ(object.GetField("ActionsMode"), "1");
    TRV_ConfigObj* inner = object.GetConfigObj("ActionList");
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(inner->GetConfigObj("3"), nullptr);
    ASSERT_NE(inner->GetConfigObj("9"), nullptr);

    TRV_FimActionList read;
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(Ids(read), (std::vector<uint32_t>{3, 9}));
    EXPECT_EQ(read.GetActionsMode(), 1u);
    EXPECT_EQ(StoredFimActionList(read), StoredFimActionList(list));
    TRV_FimAction* added = nullptr;
    ASSERT_EQ(read.AddAction(&added), 1);
    // The next id is one above the highest one read, 9, and not the number of actions, which is 2.
    // Counting instead would in time hand out an id already in use.
    EXPECT_EQ(added->GetActionId(), 10u);
}

TEST(FimActionList, FailedReadsLeaveTheListUnchanged)
{
    TRV_FimActionList list;
    list.AddAction(nullptr);
    list.AddAction(nullptr);
    std::string before = StoredFimActionList(list);

    TRV_ConfigObj noList("ActionList", nullptr);
    // The mode is valid and differs from the list's 0. If it were applied before the missing inner
    // list was noticed, the stored text would change.
    noList.AddField("ActionsMode", 1u, 0);
    ReportCapture capture;
    EXPECT_EQ(list.Deserialize(&noList), 0);
    EXPECT_TRUE(capture.Contains("TRV_FimActionList::Deserialize: Cannot access action list object"));
    EXPECT_EQ(StoredFimActionList(list), before);

    TRV_ConfigObj badAction("ActionList", nullptr);
    TRV_ConfigObj* inner = badAction.AddConfigObj("ActionList");
    // The first action is good and only the second has an unknown type. The good one must not get
    // into the list.
    inner->AddConfigObj("0")->AddField("ActionType", 1u, 0);
    inner->AddConfigObj("1")->AddField("ActionType", 99u, 0);
    EXPECT_EQ(list.Deserialize(&badAction), 0);
    EXPECT_TRUE(capture.Contains("TRV_FimAction::Deserialize: Invalid action type - 99"));
    EXPECT_EQ(StoredFimActionList(list), before);
    EXPECT_EQ(list.Deserialize(nullptr), 0);
}

TEST(FimActionList, XmlImportAndExport)
{
    // The second action has neither enable nor trigger nor text: it becomes disabled, with trigger
    // 1 and an empty value.
    Xml xml("<actions>"
            "<action enable='yes' trigger='2' type='EMAIL-HTML'>a@example.org</action>"
            "<action type='REPORT-SQL'/>"
            "</actions>");
    ASSERT_TRUE(xml.Parsed());
    TRV_FimActionList list;
    // Three actions go in so that the import of two has something to replace. The ids afterwards
    // are 0 and 1, neither appended nor continued from 3.
    list.AddAction(nullptr);
    list.AddAction(nullptr);
    list.AddAction(nullptr);
    ASSERT_EQ(list.ImportXml(xml.Root()), 1);
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{0, 1}));
    TRV_FimAction* action = nullptr;
    ASSERT_EQ(list.GetAction(1, &action), 1);
    EXPECT_EQ(action->GetActionType(), TRV_FIM_ACTION_REPORT_SQL);
    EXPECT_EQ(action->GetEnable(), 0);
    EXPECT_STREQ(action->GetActionValue(), "");

    TRV_XmlExporter exporter("16.8.24");
    ASSERT_EQ(list.ExportXml(1, &exporter), 1);
    std::string text = Body(exporter);
    // The export writes one fixed spelling: 'yes' comes back as '1', and attributes absent from
    // the input are written out.
    EXPECT_EQ(text, "  <actions>\n"
                    "    <action enable='1' trigger='2' type='EMAIL-HTML'>a@example.org</action>\n"
                    "    <action enable='0' trigger='1' type='REPORT-SQL'></action>\n"
                    "  </actions>\n");
    Xml back(text);
    ASSERT_TRUE(back.Parsed());
    TRV_FimActionList read;
    ASSERT_EQ(read.ImportXml(back.Root()), 1);
    EXPECT_EQ(StoredFimActionList(read), StoredFimActionList(list));

    // Each list opens with a valid action, so the error is met only after something has been read.
    // The element notify is reported in upper case.
    const struct {
        const char* Element;
        const char* Message;
    } failures[] = {
        {"<actions><action type='USER-CMD'>x</action><notify/></actions>",
         "Invalid element 'NOTIFY' in integrity action list"},
        {"<actions><action type='USER-CMD'>x</action><action type='BEEP'/></actions>",
         "TRV_FimAction::ImportXml: Invalid property - TYPE"},
    };
    for (const auto& c : failures) {
        Xml bad(c.Element);
        ASSERT_TRUE(bad.Parsed());
        std::string before = StoredFimActionList(list);
        ReportCapture capture;
        EXPECT_EQ(list.ImportXml(bad.Root()), 0) << c.Element;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Element;
        EXPECT_EQ(StoredFimActionList(list), before) << c.Element;
    }
}
