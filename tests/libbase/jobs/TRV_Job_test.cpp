/*
 * Covers a single job: its command list, its triggers, the ready and start cycle, and its stored
 * form. The job hands out pointers to triggers it creates itself; the tests set those up in place
 * and do not delete them. Readiness follows from the triggers and the job's own enabled flag, and
 * starting the job also marks its due trigger as fired.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "jobs/TRV_Job.h"
#include "support/ReportCapture.h"
#include "text/TRV_Time.h"

namespace {

// Year and month are fixed to March 2024, so the tests name only day, hour and minute.
uint64_t At(uint16_t day, uint16_t hour, uint16_t minute)
{
    tagTRV_DATE date{2024, 3, day, 0};
    tagTRV_TIME time{hour, minute, 0, 0};
    return TRV_MakeAbsTime(&date, &time);
}

}  // namespace

TEST(TRV_Job, CommandsAreKeptOnceInOrder)
{
    TRV_Job job;
    EXPECT_TRUE(job.AddCommand(5));
    EXPECT_TRUE(job.AddCommand(2));
    // Adding a command again succeeds without a second entry, and 5 keeps its place at the head.
    EXPECT_TRUE(job.AddCommand(5));
    ASSERT_EQ(job.GetCommands()->Count(), 2u);
    EXPECT_EQ(job.GetCommands()->GetHead()->m_Item, 5u);
    EXPECT_TRUE(job.DeleteCommand(5));
    EXPECT_FALSE(job.DeleteCommand(5));
    EXPECT_EQ(job.GetCommands()->Count(), 1u);
    EXPECT_TRUE(job.DeleteAllCommands());
    EXPECT_EQ(job.GetCommands()->Count(), 0u);
}

TEST(TRV_Job, TriggersGetIdsAndAreFoundBySignature)
{
    TRV_Job job;
    TRV_JobTrigger* first = nullptr;
    TRV_JobTrigger* second = nullptr;
    ASSERT_TRUE(job.AddTrigger(&first));
    ASSERT_TRUE(job.AddTrigger(&second));
    EXPECT_EQ(first->GetId(), 0u);
    EXPECT_EQ(second->GetId(), 1u);
    second->SetMode(TRV_TRIGGER_WEEKLY);
    second->SetWeekDays("3");
    char signature[256];
    second->BuildSignature(signature, sizeof(signature));
    TRV_JobTrigger* found = nullptr;
    // The signature stands for the schedule, so the weekly trigger is told apart from the first
    // one, which still has its defaults.
    ASSERT_TRUE(job.GetTriggerBySignature(signature, &found));
    EXPECT_EQ(found, second);
    EXPECT_FALSE(job.GetTriggerBySignature("nothing", &found));

    EXPECT_TRUE(job.DisableAllTriggers());
    EXPECT_EQ(first->IsEnabled(), 0);
    EXPECT_TRUE(job.DeleteTrigger(0));
    EXPECT_FALSE(job.DeleteTrigger(0));
    // The pointer still refers to the deleted trigger until this call overwrites it.
    ASSERT_TRUE(job.AddTrigger(&first));
    // The freed id 0 is not given out again; the new id is one above the highest, 1.
    EXPECT_EQ(first->GetId(), 2u);
}

TEST(TRV_Job, ReadyAndStartFollowTheTriggers)
{
    setenv("TZ", "UTC", 1);
    tzset();
    TRV_Job job;
    TRV_JobTrigger* trigger = nullptr;
    ASSERT_TRUE(job.AddTrigger(&trigger));
    trigger->SetMode(TRV_TRIGGER_DAILY);
    trigger->SetTime("10:00");

    // This call also arms the trigger. Without it, the check at 10:00 would be the first and would
    // answer false.
    EXPECT_FALSE(job.IsReady(At(4, 9, 0)));
    EXPECT_TRUE(job.IsReady(At(4, 10, 0)));
    ASSERT_TRUE(job.Start(At(4, 10, 0)));
    EXPECT_EQ(job.GetExecCount(), 1u);
    EXPECT_EQ(job.GetLastExecTime(), At(4, 10, 0));
    // Start fired the trigger, so the same 10:00 does not count twice; the next day's does.
    EXPECT_FALSE(job.IsReady(At(4, 10, 1)));
    EXPECT_TRUE(job.IsReady(At(5, 10, 0)));

    job.SetEnabled(0);
    // The trigger is due at this moment, as shown just above, so only the job's own flag holds it
    // back.
    EXPECT_FALSE(job.IsReady(At(5, 10, 0)));
    char status[128];
    ASSERT_TRUE(job.BuildStatusString(status, sizeof(status)));
    EXPECT_STREQ(status, "Disabled");
    job.SetEnabled(1);
    ASSERT_TRUE(job.BuildStatusString(status, sizeof(status)));
    // A count of 1 takes the singular "Time". The run made before the job was disabled is still
    // counted.
    EXPECT_STREQ(status, "Executed 1 Time, Last: 2024-03-04 10:00:00");

    EXPECT_TRUE(job.Reset());
    EXPECT_EQ(job.GetExecCount(), 0u);
    job.BuildStatusString(status, sizeof(status));
    // With the count back at 0 the status no longer shows a last time.
    EXPECT_STREQ(status, "Never Executed");
}

TEST(TRV_Job, RoundTripsEveryKeyWithTriggersAndCommands)
{
    TRV_Job defaults;
    TRV_ConfigObj stored;
    ASSERT_TRUE(defaults.Serialize(&stored));
    const struct {
        const char* Key;
        const char* Value;
    } keys[] = {{"JobId", "0"},    {"Enabled", "1"},   {"JobName", ""},     {"Priority", "0"},
                {"ExecMode", "0"}, {"ExecCount", "0"}, {"LastExecTime", "0"}};
    for (const auto& k : keys) {
        ASSERT_NE(stored.GetField(k.Key), nullptr) << k.Key;
        EXPECT_STREQ(stored.GetField(k.Key), k.Value) << k.Key;
    }
    EXPECT_NE(stored.GetConfigObj("Triggers"), nullptr);
    EXPECT_NE(stored.GetConfigObj("Commands"), nullptr);

    TRV_Job job;
    job.SetJobId(4);
    job.SetEnabled(0);
    job.SetJobName("Nightly");
    job.SetPriority(2);
    job.SetExecMode(TRV_JOB_EXEC_PARALLEL);
    job.SetExecCount(17);
    job.SetLastExecTime(123456789);
    job.AddCommand(9);
    job.AddCommand(3);
    TRV_JobTrigger* trigger = nullptr;
    job.AddTrigger(&trigger);
    // Both calls write the same pointer, so it ends at the second trigger, id 1. Trigger 0 is
    // deleted below, which leaves a stored id that differs from its position.
    job.AddTrigger(&trigger);
    trigger->SetMode(TRV_TRIGGER_MONTHLY);
    trigger->SetMonthDays("1");
    job.DeleteTrigger(0);

    TRV_ConfigObj object;
    ASSERT_TRUE(job.Serialize(&object));
    TRV_Job copy;
    ASSERT_TRUE(copy.Deserialize(&object));
    EXPECT_EQ(copy.GetJobId(), 4u);
    EXPECT_EQ(copy.IsEnabled(), 0);
    EXPECT_STREQ(copy.GetJobName(), "Nightly");
    EXPECT_EQ(copy.GetPriority(), 2u);
    EXPECT_EQ(copy.GetExecMode(), TRV_JOB_EXEC_PARALLEL);
    EXPECT_EQ(copy.GetExecCount(), 17u);
    EXPECT_EQ(copy.GetLastExecTime(), 123456789u);
    ASSERT_EQ(copy.GetCommands()->Count(), 2u);
    // Commands come back in the order they were added, 9 before 3, not sorted.
    EXPECT_EQ(copy.GetCommands()->GetHead()->m_Item, 9u);
    ASSERT_EQ(copy.GetTriggers()->Count(), 1u);
    // The stored id is kept; numbering the triggers afresh on reading would give 0.
    EXPECT_EQ(copy.GetTriggers()->GetHead()->m_Item->GetId(), 1u);
    EXPECT_STREQ(copy.GetTriggers()->GetHead()->m_Item->GetMonthDays(), "1");
    // The next trigger continues after the stored ids.
    ASSERT_TRUE(copy.AddTrigger(&trigger));
    EXPECT_EQ(trigger->GetId(), 2u);
}

TEST(TRV_Job, BadCommandIdFailsTheRead)
{
    ReportCapture capture;
    TRV_ConfigObj object;
    // The name is supplied because the expected report identifies the job by it.
    object.AddField("JobName", "J", 0);
    // "x1" is not a number, and one such entry fails the whole read instead of being skipped.
    object.AddConfigObj("Commands")->AddField("CommandId", "x1", 0);
    TRV_Job job;
    EXPECT_FALSE(job.Deserialize(&object));
    EXPECT_TRUE(capture.Contains("TRV_Job::Deserialize: Invalid command id of job J - x1"));
}
