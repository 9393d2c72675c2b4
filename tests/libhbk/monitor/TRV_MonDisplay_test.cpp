/*
 * Checks how the display feeds a report's changes to a consumer through an output queue. The
 * consumer pops records and hands each one back with a release; the supply of records is limited,
 * so holding them stalls the feeder. The tests cover that stall, filtering by type and owner,
 * restarting after a stop, and following a report whose oldest changes were dropped.
 */
#include "monitor/TRV_MonDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "libhbk/MonTestSupport.h"
#include "monitor/TRV_MonClassifier.h"
#include "support/Eventually.h"

namespace {

class MonDisplayTest : public ::testing::Test {
protected:
    MonDisplayTest() : m_Report(&m_Config.Product, &m_Config.User, &m_Config.Params) {}

    // Takes records from the output queue until count are taken or none
    // comes for 300 ms; their names.
    std::vector<std::string> Take(TRV_MonDisplay* display, size_t count, bool release)
    {
        std::vector<std::string> names;
        while (names.size() < count) {
            tagTRV_MONITOR_CHANGE* record = nullptr;
            // A timeout ends the loop with a short list, which is how the tests see that nothing
            // more is coming.
            if (!display->GetOutputQueue()->PopItem(&record, 300) || !record)
                break;
            names.push_back(record->Name);
            if (release)
                display->ReleaseChange(record);
            else
                m_Held.push_back(record);
        }
        return names;
    }

    MonTestConfig m_Config;
    TRV_MonReport m_Report;
    // Records taken but not yet released; they have to go back to the display they came from.
    std::vector<tagTRV_MONITOR_CHANGE*> m_Held;
};

TEST_F(MonDisplayTest, AWindowThatHoldsItsRecordsHoldsTheFeeder)
{
    const uint32_t records = TRV_MON_DISPLAY_RECORDS;
    FillMonReport(&m_Report, records + 36);
    TRV_MonDisplay display(&m_Config.Product, &m_Config.User, &m_Config.Params);
    ASSERT_EQ(display.StartProcess(&m_Report, 0, TRV_INFINITE), 1);
    // Asks for 36 more than the display can lend, so this call ends by timeout with exactly the
    // lent records.
    const std::vector<std::string> first = Take(&display, records + 36, false);
    ASSERT_EQ(first.size(), records);
    EXPECT_EQ(first.front(), "f0.txt");
    EXPECT_EQ(first.back(), "f" + std::to_string(records - 1) + ".txt");
    // Releasing the records lets the feeder go on; the remaining 36 must follow without a gap or a
    // repeat.
    for (tagTRV_MONITOR_CHANGE* record : m_Held)
        display.ReleaseChange(record);
    m_Held.clear();
    const std::vector<std::string> rest = Take(&display, records + 36, true);
    ASSERT_EQ(rest.size(), 36u);
    EXPECT_EQ(rest.front(), "f" + std::to_string(records) + ".txt");
    EXPECT_EQ(display.GetSubmittedChanges(), records + 36);
    EXPECT_EQ(display.StopProcess(1), 1);
    EXPECT_EQ(display.GetProcessStatus(), TRV_STATUS_COMPLETED);
}

TEST_F(MonDisplayTest, FiltersByChangeTypeAndOwner)
{
    // Types 0..4 in turn, owner alice on odd changes.
    FillMonReport(&m_Report, 20);
    TRV_MonDisplay display(&m_Config.Product, &m_Config.User, &m_Config.Params);
    // The types repeat every five changes, so the deleted ones are f1, f6, f11 and f16.
    display.GetClsTypeFilter()[TRV_MON_DELETED] = 1;
    ASSERT_EQ(display.StartProcess(&m_Report, 1, TRV_CLS_MODE_CHANGE_TYPE), 1);
    EXPECT_EQ(Take(&display, 20, true), (std::vector<std::string>{"f1.txt", "f6.txt", "f11.txt", "f16.txt"}));
    // Filtering also marks the matching change in the report itself: f1 is marked, f0 is not.
    EXPECT_EQ(m_Report.GetChangeList()->First->Next->Mark, 1);
    EXPECT_EQ(m_Report.GetChangeList()->First->Mark, 0);
    display.StopProcess(1);

    // Changes without an owner are matched by the name Unknown; those are the even ones, 10 of 20.
    display.GetClsUserFilter()->AddItemToTail(0u, "Unknown");
    ASSERT_EQ(display.StartProcess(&m_Report, 1, TRV_CLS_MODE_USER), 1);
    EXPECT_EQ(Take(&display, 20, true).size(), 10u);
    display.StopProcess(1);

    // A rule filter that is empty cannot start.
    EXPECT_EQ(display.StartProcess(&m_Report, 1, TRV_CLS_MODE_EXTENSION), 0);
    // The refused start leaves the status of the previous run in place.
    EXPECT_EQ(display.GetProcessStatus(), TRV_STATUS_COMPLETED);
    TRV_MonDisplay idle(&m_Config.Product, &m_Config.User, &m_Config.Params);
    EXPECT_EQ(idle.StopProcess(1), 1);
    EXPECT_EQ(idle.GetProcessStatus(), TRV_STATUS_IDLE);
}

TEST_F(MonDisplayTest, FollowsTheReportPastDroppedChanges)
{
    FillMonReport(&m_Report, 10);
    // Drops IDs 0 to 3, so feeding has to begin at f4 and not at ID 0.
    m_Report.DeleteChanges(4);
    TRV_MonDisplay display(&m_Config.Product, &m_Config.User, &m_Config.Params);
    ASSERT_EQ(display.StartProcess(&m_Report, 0, TRV_INFINITE), 1);
    EXPECT_EQ(Take(&display, 6, true).front(), "f4.txt");
    m_Report.GetReady()->Wait(TRV_INFINITE);
    m_Report.AddChange("/data/dir", "late.txt", nullptr, TRV_MON_CREATED, 0, 1, 1, nullptr);
    m_Report.GetReady()->Set();
    EXPECT_EQ(Take(&display, 1, true), std::vector<std::string>{"late.txt"});
    // The feeder may hand out the record before its stop ID moves on, so the ID is polled.
    // late.txt has ID 10, hence 11.
    test_support::Eventually([&] { return display.GetLastStopId() >= 11; });
    EXPECT_EQ(display.GetLastStopId(), 11u);
}

}  // namespace
