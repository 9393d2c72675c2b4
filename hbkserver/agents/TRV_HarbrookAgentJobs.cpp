// TRV_HarbrookAgent: the periodic jobs of the user configuration.
#include "agents/TRV_HarbrookAgent.h"

#include <memory>
#include <mutex>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "jobs/TRV_Job.h"
#include "commands/TRV_Command.h"
#include "commands/TRV_CommandList.h"
#include "reports/TRV_HbkReportIndex.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "tasks/TRV_TaskManager.h"
#include "config/TRV_HbkConfigUser.h"

// Answers client requests on the periodic jobs held in the user configuration: looking them up,
// adding, changing, switching on or off and deleting them. Each method first asks Allow for the
// right it needs, then holds the configuration's lock until it returns, because the job pointers
// it gets belong to the shared list. Methods that change the list finish with SaveUserConfigLocked
// under that same lock, and success is reported only after the save. Jobs travel to and from the
// client as TRV_ConfigObj trees. The return value tells whether the request was carried out;
// answers go into the output parameters.
int TRV_HarbrookAgent::IsJobExists(const char* jobName, uint32_t* status)
{
    if (!Allow())
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    *status = m_UserConfig->GetJobList()->IsJobExists(jobName) ? 1 : 0;
    return 1;
}

// Adds a job in two stages: an object with only a name enters the list first, then the client's
// fields are loaded into it. A missing or refused name and a list that rejects the job all end in
// the same error, with nothing added.
int TRV_HarbrookAgent::AddJobA(const char* jobName, TRV_ConfigObj* jobObj)
{
    if (!Allow(TRV_HBK_PERM_ADD_JOBS))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    auto job = std::make_unique<TRV_Job>();
    if (!jobName || !job->SetJobName(jobName) || !m_UserConfig->GetJobList()->AddJob(job.get())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot add job object");
        return 0;
    }
    // From here the list owns the job, so the unique_ptr must let go of it. Before this point a
    // failure frees the job through the unique_ptr; after it, the job has to be removed through
    // the list.
    TRV_Job* added = job.release();
    // The id is kept before Deserialize runs, since the client's object may carry another one. If
    // the job entered the list as 7 and the object says 3, the job is set back to 7 below.
    const uint32_t id = added->GetJobId();
    if (!jobObj || !added->Deserialize(jobObj)) {
        m_UserConfig->GetJobList()->DeleteJob(id);
        return 0;
    }
    added->SetJobId(id);
    added->Reset();
    if (!SaveUserConfigLocked()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to save job list.");
        return 0;
    }
    TRV_REPORT(TRV_LEVEL_INFO, "Add Periodic Job: %s", added->GetJobName());
    return 1;
}

// Hands the client a serialized copy, never the list's own job. The new object passes to the
// caller only when Serialize succeeds; on the earlier returns the unique_ptr frees it and *jobObj
// stays untouched.
int TRV_HarbrookAgent::GetJobA(uint32_t jobId, TRV_ConfigObj** jobObj)
{
    if (!Allow())
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_Job* job = nullptr;
    if (!m_UserConfig->GetJobList()->GetJob(jobId, &job) || !job) {
        // The id is printed as a signed number, so 4294967295 shows up as -1.
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid job id - %ld", static_cast<long>(static_cast<int32_t>(jobId)));
        return 0;
    }
    auto object = std::make_unique<TRV_ConfigObj>("Job", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create job object");
        return 0;
    }
    if (!job->Serialize(object.get()))
        return 0;
    *jobObj = object.release();
    return 1;
}

int TRV_HarbrookAgent::GetJobList(TRV_ConfigObj** jobListObj)
{
    if (!Allow())
        return 0;
    auto object = std::make_unique<TRV_ConfigObj>("JobList", nullptr);
    if (!object->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create job list object");
        return 0;
    }
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!m_UserConfig->GetJobList()->Serialize(object.get()))
        return 0;
    *jobListObj = object.release();
    return 1;
}

// Overwrites the existing job in place, keeping its identity: name and id are put back after the
// client's fields are loaded, whatever the object says.
int TRV_HarbrookAgent::UpdateJob(uint32_t jobId, TRV_ConfigObj* jobObj)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_JOBS))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_Job* job = nullptr;
    if (!m_UserConfig->GetJobList()->GetJob(jobId, &job) || !job) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid job id - %ld", static_cast<long>(static_cast<int32_t>(jobId)));
        return 0;
    }
    // A copy, not the pointer: Deserialize may replace the text that GetJobName points to.
    const std::string name = job->GetJobName();
    if (!jobObj || !job->Deserialize(jobObj))
        return 0;
    // The list finds jobs by the name of their node: the name stays.
    job->SetJobName(name.c_str());
    job->SetJobId(jobId);
    job->Reset();
    if (!SaveUserConfigLocked()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to save job list.");
        return 0;
    }
    TRV_REPORT(TRV_LEVEL_INFO, "Save Periodic Job: %s", job->GetJobName());
    return 1;
}

int TRV_HarbrookAgent::EnableJob(uint32_t jobId, uint32_t status)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_JOBS))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_Job* job = nullptr;
    if (!m_UserConfig->GetJobList()->GetJob(jobId, &job) || !job) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::EnableJob: invalid job id - %lu", static_cast<unsigned long>(jobId));
        return 0;
    }
    job->SetEnabled(status ? 1 : 0);
    if (!SaveUserConfigLocked())
        return 0;
    TRV_REPORT(TRV_LEVEL_INFO, "%s Periodic Job: %s", status ? "Enable" : "Disable", job->GetJobName());
    return 1;
}

int TRV_HarbrookAgent::EnableJobByName(const char* jobName, uint32_t status)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_JOBS))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_Job* job = nullptr;
    if (!m_UserConfig->GetJobList()->GetJob(jobName, &job) || !job) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::EnableJobByName: invalid job name - %s", jobName);
        return 0;
    }
    job->SetEnabled(status ? 1 : 0);
    if (!SaveUserConfigLocked())
        return 0;
    TRV_REPORT(TRV_LEVEL_INFO, "%s Periodic Job: %s", status ? "Enable" : "Disable", job->GetJobName());
    return 1;
}

// *jobCount receives the number of jobs in the list, not the number whose state changed: with
// three jobs, one of them already enabled, enabling all gives 3. An empty list is a success with 0
// and writes no file.
int TRV_HarbrookAgent::EnableAllJobs(uint32_t status, uint32_t* jobCount)
{
    if (!Allow(TRV_HBK_PERM_MANAGE_JOBS))
        return 0;
    *jobCount = 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_JobList* jobs = m_UserConfig->GetJobList();
    if (!jobs->Count())
        return 1;
    *jobCount = jobs->Count();
    if (status)
        jobs->EnableAll();
    else
        jobs->DisableAll();
    if (!SaveUserConfigLocked())
        return 0;
    TRV_REPORT(TRV_LEVEL_INFO, "%s All Periodic Jobs", status ? "Enable" : "Disable");
    return 1;
}

int TRV_HarbrookAgent::DeleteJob(uint32_t jobId)
{
    if (!Allow(TRV_HBK_PERM_DELETE_JOBS))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    if (!m_UserConfig->GetJobList()->DeleteJob(jobId))
        return 0;
    if (!SaveUserConfigLocked()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to save job list.");
        return 0;
    }
    TRV_REPORT(TRV_LEVEL_INFO, "Delete Periodic Job: %lu", static_cast<unsigned long>(jobId));
    return 1;
}

int TRV_HarbrookAgent::DeleteJobByName(const char* jobName)
{
    if (!Allow(TRV_HBK_PERM_DELETE_JOBS))
        return 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_Job* job = nullptr;
    if (!m_UserConfig->GetJobList()->GetJob(jobName, &job) || !job) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::DeleteJobByName: invalid job name - %s", jobName);
        return 0;
    }
    // The list deletes by id, so the name is resolved to a job first. After this call the job
    // pointer must not be used, which is why the closing report prints jobName.
    if (!m_UserConfig->GetJobList()->DeleteJob(job->GetJobId()))
        return 0;
    if (!SaveUserConfigLocked()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot save product configuration file");
        return 0;
    }
    TRV_REPORT(TRV_LEVEL_INFO, "Delete Periodic Job: %s", jobName);
    return 1;
}

int TRV_HarbrookAgent::DeleteAllJobs(uint32_t* jobCount)
{
    if (!Allow(TRV_HBK_PERM_DELETE_JOBS))
        return 0;
    *jobCount = 0;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_JobList* jobs = m_UserConfig->GetJobList();
    // The count is taken before ClearAll, as it would be 0 afterwards. With nothing to delete the
    // call succeeds without saving.
    if (!jobs->Count())
        return 1;
    *jobCount = jobs->Count();
    jobs->ClearAll();
    if (!SaveUserConfigLocked()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to save periodic job list.");
        return 0;
    }
    TRV_REPORT(TRV_LEVEL_INFO, "Delete All Periodic Jobs");
    return 1;
}
