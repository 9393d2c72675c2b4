/*
 * Exercises the report action list through its calls for adding, finding, deleting, storing,
 * reading and copying actions. EntriesReportActionList walks the linked nodes to show ids and
 * order, while StoredReportActionList turns a whole list into text so that two states can be
 * compared at once. The tests fill their lists through Add, so the ids they expect follow from the
 * order of adds and deletes. Where a message is expected, a ReportCapture is created before the
 * failing call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "settings/actions/TRV_ReportActionList.h"
#include "support/ReportCapture.h"

using settings_test::Text;

namespace {

// Node id, action id and destination of each action, in list order.
std::vector<std::string> EntriesReportActionList(const TRV_ReportActionList& list)
{
    std::vector<std::string> entries;
    // The node id and the action's own id are printed side by side, so a list that let the two
    // drift apart would fail the comparison.
    for (auto* node = list.GetHead(); node; node = node->m_Next) {
        entries.push_back(std::to_string(node->m_Id) + ":" + std::to_string(node->m_Item->GetActionId()) + ":" +
                          node->m_Item->GetDestination());
    }
    return entries;
}

std::string StoredReportActionList(const TRV_ReportActionList& list)
{
    TRV_ConfigObj object("ReportActions", nullptr);
    list.Serialize(&object);
    return Text(&object);
}

TRV_ReportAction* Add(TRV_ReportActionList* list, const char* destination)
{
    TRV_ReportAction* action = nullptr;
    // An ASSERT macro cannot be used in a function that returns a value, so a failed add is only
    // recorded here and the null check guards the next line.
    EXPECT_EQ(list->AddAction(&action), 1);
    if (action)
        action->SetDestination(destination);
    return action;
}

TEST(ReportActionList, AddGetDeleteAndClear)
{
    int configuration = 0;  // stands for a user configuration the list only hands on
    auto* userConfig = reinterpret_cast<TRV_HbkConfigUser*>(&configuration);
    TRV_ReportActionList list(userConfig);
    EXPECT_EQ(list.GetNextActionId(), 0u);
    TRV_ReportAction* first = Add(&list, "/a");
    TRV_ReportAction* second = Add(&list, "/b");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetUserConfig(), userConfig);
    EXPECT_NE(first->GetActionId(), second->GetActionId());
    EXPECT_EQ(EntriesReportActionList(list), (std::vector<std::string>{"0:0:/a", "1:1:/b"}));

    TRV_ReportAction* found = nullptr;
    ASSERT_EQ(list.GetAction(1, &found), 1);
    EXPECT_EQ(found, second);
    ASSERT_EQ(list.DeleteAction(second->GetActionId()), 1);
    EXPECT_EQ(EntriesReportActionList(list), (std::vector<std::string>{"0:0:/a"}));
    EXPECT_EQ(list.GetAction(1, &found), 0);
    {
        ReportCapture capture;
        EXPECT_EQ(list.DeleteAction(5), 0);
        EXPECT_TRUE(capture.Contains("TRV_ReportActionList::DeleteAction: invalid action id - 5"));
    }
    Add(&list, "/c");  // ids are not reused
    EXPECT_EQ(EntriesReportActionList(list), (std::vector<std::string>{"0:0:/a", "2:2:/c"}));

    // Unlike DeleteAction, ClearAll also restarts the numbering, so the next action gets id 0
    // again.
    ASSERT_EQ(list.ClearAll(), 1);
    EXPECT_EQ(list.Count(), 0u);
    Add(&list, "/d");
    EXPECT_EQ(EntriesReportActionList(list), (std::vector<std::string>{"0:0:/d"}));
}

TEST(ReportActionList, StoredFormAndNextId)
{
    TRV_ReportActionList list(nullptr);
    for (const char* destination : {"/a", "/b", "/c", "/d", "/e", "/f", "/g", "/h"})
        Add(&list, destination);
    // Eight adds less six deletes leave ids 3 and 7, so position, count and id all differ.
    for (uint32_t id : {0u, 1u, 2u, 4u, 5u, 6u})
        ASSERT_EQ(list.DeleteAction(id), 1);

    // Actions with the ids 3 and 7, stored as one child each named by its id.
    TRV_ConfigObj object("ReportActions", nullptr);
    ASSERT_EQ(list.Serialize(&object), 1);
    std::vector<std::string> names;
    for (const TRV_Field* field = object.GetFieldList()->GetHead(); field; field = field->GetNext())
        names.emplace_back(field->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"3", "7"}));
    // A plain field among the children must be passed over by the read below.
    object.AddField("Comment", "not an action", 0);

    TRV_ReportActionList read(nullptr);
    Add(&read, "/replaced");
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(EntriesReportActionList(read), (std::vector<std::string>{"3:3:/d", "7:7:/h"}));
    // Derived from the highest id read, 7 + 1, and not from the two actions held.
    EXPECT_EQ(read.GetNextActionId(), 8u);
    TRV_ReportAction* added = Add(&read, "/i");
    EXPECT_EQ(added->GetActionId(), 8u);

    EXPECT_EQ(list.Serialize(nullptr), 0);
    EXPECT_EQ(read.Deserialize(nullptr), 0);
}

TEST(ReportActionList, FailedReadLeavesTheListAsItWas)
{
    TRV_ConfigObj object("ReportActions", nullptr);
    // The first child is valid, so the read fails only at the second. A read that changed the list
    // as it went along would already have lost "/kept".
    TRV_ConfigObj* good = object.AddConfigObj("0");
    good->AddField("ActionId", 0u, 0);
    TRV_ConfigObj* bad = object.AddConfigObj("1");
    bad->AddField("ActionId", 1u, 0);
    bad->AddField("ReportFormat", 99u, 0);

    TRV_ReportActionList list(nullptr);
    Add(&list, "/kept");
    Add(&list, "/also kept");
    std::string before = StoredReportActionList(list);
    ReportCapture capture;
    EXPECT_EQ(list.Deserialize(&object), 0);
    EXPECT_TRUE(capture.Contains("invalid report format - 99"));
    EXPECT_EQ(StoredReportActionList(list), before);
    EXPECT_EQ(list.GetNextActionId(), 2u);
}

TEST(ReportActionList, SetContentsMakesAnIndependentCopy)
{
    TRV_ReportActionList list(nullptr);
    TRV_ReportAction* action = Add(&list, "/a");
    action->SetReportFormat(TRV_REPORT_FORMAT_XLSX);
    Add(&list, "/b");
    // Leaves ids 1 and 2 after the next add, so the copied next id of 3 cannot be mistaken for the
    // count of 2.
    list.DeleteAction(0);
    Add(&list, "/c");

    TRV_ReportActionList copy(nullptr);
    ASSERT_EQ(copy.SetContents(&list), 1);
    EXPECT_EQ(StoredReportActionList(copy), StoredReportActionList(list));
    EXPECT_EQ(copy.GetNextActionId(), 3u);
    copy.ClearAll();
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_EQ(copy.SetContents(nullptr), 0);
    // Copying a list onto itself must not empty it first, since source and target are the same
    // nodes.
    EXPECT_EQ(list.SetContents(&list), 1);
    EXPECT_EQ(list.Count(), 2u);
}

}  // namespace
