/*
 * Exercises a list of jobs through adding, lookup, deletion and a round trip through a config
 * object. Much of it concerns ids: they count up from 0 as jobs are added, survive storage with
 * their gaps, and new ones continue above the highest.
 */
#include <gtest/gtest.h>

#include "configobj/TRV_ConfigObj.h"
#include "jobs/TRV_JobList.h"
#include "support/ReportCapture.h"

namespace {

// Returns a raw pointer: a job that AddJob accepts is left to the list, while a refused one is
// deleted by the test that made it.
TRV_Job* NewJob(const char* name, int32_t enabled = 1)
{
    auto* job = new TRV_Job();
    job->SetJobName(name);
    job->SetEnabled(enabled);
    return job;
}

}  // namespace

TEST(TRV_JobList, LookupsAreExactAndCountActiveJobs)
{
    TRV_JobList list;
    ASSERT_TRUE(list.AddJob(NewJob("Backup", 0)));
    ASSERT_TRUE(list.AddJob(NewJob("Cleanup", 0)));
    EXPECT_EQ(list.GetActiveJobs(), 0u);
    TRV_Job* job = nullptr;
    EXPECT_FALSE(list.GetJob("backup", &job));
    EXPECT_FALSE(list.IsJobExists("BACKUP"));
    ASSERT_TRUE(list.GetJob("Cleanup", &job));
    EXPECT_EQ(job->GetJobId(), 1u);
    job->SetEnabled(1);
    EXPECT_EQ(list.GetActiveJobs(), 1u);
    // The cast picks the lookup by id; a plain 0 could also convert to a null name pointer.
    ASSERT_TRUE(list.GetJob(uint32_t(0), &job));
    EXPECT_STREQ(job->GetJobName(), "Backup");
    EXPECT_TRUE(list.EnableAll());
    EXPECT_EQ(list.GetActiveJobs(), 2u);
    EXPECT_TRUE(list.DisableAll());
    EXPECT_EQ(list.GetActiveJobs(), 0u);
}

TEST(TRV_JobList, RefusesDuplicateNamesAndDeletes)
{
    ReportCapture capture;
    TRV_JobList list;
    ASSERT_TRUE(list.AddJob(NewJob("Backup")));
    TRV_Job* twin = NewJob("Backup");
    EXPECT_FALSE(list.AddJob(twin));
    EXPECT_TRUE(capture.Contains("TRV_JobList::AddJob: Duplicate job name - Backup"));
    delete twin;
    TRV_Job* nameless = NewJob("");
    EXPECT_FALSE(list.AddJob(nameless));
    delete nameless;

    ASSERT_TRUE(list.AddJob(NewJob("Other")));
    EXPECT_TRUE(list.DeleteJob("Backup"));
    EXPECT_FALSE(list.DeleteJob("Backup"));
    EXPECT_TRUE(list.DeleteJob(uint32_t(1)));
    EXPECT_FALSE(list.DeleteJob(uint32_t(1)));
    EXPECT_EQ(list.Count(), 0u);
}

TEST(TRV_JobList, DeletingACommandReachesEveryJob)
{
    TRV_JobList list;
    TRV_Job* a = NewJob("A");
    TRV_Job* b = NewJob("B");
    a->AddCommand(7);
    a->AddCommand(8);
    b->AddCommand(7);
    list.AddJob(a);
    list.AddJob(b);
    // The result counts the jobs that held the command: both at first, then none. Command 8 stays
    // in the first job.
    EXPECT_EQ(list.DeleteCommand(7), 2u);
    EXPECT_EQ(list.DeleteCommand(7), 0u);
    EXPECT_EQ(a->GetCommands()->Count(), 1u);
}

TEST(TRV_JobList, RoundTripKeepsOrderAndIds)
{
    TRV_JobList list;
    list.AddJob(NewJob("First"));
    list.AddJob(NewJob("Second"));
    list.AddJob(NewJob("Third"));
    list.DeleteJob("Second");
    TRV_ConfigObj object("PeriodicJobs", nullptr);
    ASSERT_TRUE(list.Serialize(&object));
    // Children are found by job id, not position: deleting "Second", id 1, leaves "0" and "2".
    ASSERT_NE(object.GetConfigObj("0"), nullptr);
    ASSERT_NE(object.GetConfigObj("2"), nullptr);

    TRV_JobList copy;
    // Put in first to show that reading replaces the list's content instead of adding to it.
    copy.AddJob(NewJob("Old"));
    ASSERT_TRUE(copy.Deserialize(&object));
    ASSERT_EQ(copy.Count(), 2u);
    TRV_Job* job = nullptr;
    ASSERT_TRUE(copy.GetJob(uint32_t(2), &job));
    EXPECT_STREQ(job->GetJobName(), "Third");
    EXPECT_FALSE(copy.IsJobExists("Old"));
    TRV_Job* added = NewJob("Fourth");
    ASSERT_TRUE(copy.AddJob(added));
    // One above the highest id read, 2, although only two jobs are present.
    EXPECT_EQ(added->GetJobId(), 3u);
}

TEST(TRV_JobList, RepeatedStoredIdsGetNewOnesInPlace)
{
    TRV_ConfigObj object;
    const char* names[] = {"A", "B", "C"};
    const uint32_t ids[] = {5, 5, 1};
    for (int i = 0; i < 3; ++i) {
        // All children share the name "x", so the ids have to come from the JobId fields.
        TRV_ConfigObj* child = object.AddConfigObj("x");
        child->AddField("JobId", ids[i], 0);
        child->AddField("JobName", names[i], 0);
    }
    TRV_JobList list;
    ASSERT_TRUE(list.Deserialize(&object));
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_STREQ(list.GetItemNameByPos(1), "B");
    TRV_Job* b = nullptr;
    list.GetJob("B", &b);
    // "A" holds 5 already, so "B" gets 6, one above the highest stored id, and keeps its position.
    EXPECT_EQ(b->GetJobId(), 6u);
}
