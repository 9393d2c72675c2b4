/*
 * Owns the jobs of a configuration in a list that finds them by id and by name. AddJob takes over
 * a job and gives it its id; the delete methods and ClearAll take a job out of the list and free
 * it. Deserialize replaces the whole content in two passes, first reading the jobs and then
 * settling their ids, because new ids can be chosen only once the stored ones are known. The job's
 * own id must stay equal to its list id, since Serialize names each child by it.
 */
#include "jobs/TRV_JobList.h"

#include <cinttypes>
#include <cstdio>
#include <new>
#include <set>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"

TRV_JobList::TRV_JobList() = default;

TRV_JobList::~TRV_JobList()
{
    ClearAll();
}

uint32_t TRV_JobList::GetActiveJobs() const
{
    uint32_t count = 0;
    for (auto* node = GetHead(); node; node = node->m_Next) {
        if (node->m_Item->IsEnabled())
            ++count;
    }
    return count;
}

int TRV_JobList::AddJob(TRV_Job* job)
{
    // On 0 the job still belongs to the caller, who has to free it; on 1 it belongs to the list.
    // An empty name is refused because jobs are also looked up by name.
    if (!job || !job->GetJobName()[0])
        return 0;
    if (IsJobExists(job->GetJobName())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_JobList::AddJob: Duplicate job name - %s", job->GetJobName());
        return 0;
    }
    uint32_t id = 0;
    if (!AddItemToTail(job, job->GetJobName(), &id))
        return 0;
    job->SetJobId(id);
    return 1;
}

int TRV_JobList::DeleteJob(uint32_t id)
{
    TRV_Job* job = nullptr;
    if (!DeleteItem(id, &job))
        return 0;
    delete job;
    return 1;
}

int TRV_JobList::DeleteJob(const char* name)
{
    auto* node = GetListItem(name);
    if (!node)
        return 0;
    // Taken out first, because the node cannot be read once it is deleted.
    TRV_Job* job = node->m_Item;
    DeleteListItem(node);
    delete job;
    return 1;
}

uint32_t TRV_JobList::DeleteCommand(uint32_t commandId)
{
    uint32_t changed = 0;
    for (auto* node = GetHead(); node; node = node->m_Next) {
        // Counts the jobs that changed, not the entries removed. A job left without commands stays
        // in the list.
        if (node->m_Item->DeleteCommand(commandId))
            ++changed;
    }
    return changed;
}

int TRV_JobList::EnableAll()
{
    for (auto* node = GetHead(); node; node = node->m_Next)
        node->m_Item->SetEnabled(1);
    return 1;
}

int TRV_JobList::DisableAll()
{
    for (auto* node = GetHead(); node; node = node->m_Next)
        node->m_Item->SetEnabled(0);
    return 1;
}

int TRV_JobList::ClearAll()
{
    TRV_Job* job = nullptr;
    while (GetHeadItem(&job)) {
        DeleteHeadItem();
        delete job;
    }
    return Clear();
}

int TRV_JobList::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    for (auto* node = GetHead(); node; node = node->m_Next) {
        char name[16];
        snprintf(name, sizeof(name), "%" PRIu32, node->m_Item->GetJobId());
        TRV_ConfigObj* child = object->AddConfigObj(name);
        if (!child || !node->m_Item->Serialize(child)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_JobList::Serialize: Cannot serialize job - %s",
                       node->m_Item->GetJobName());
            return 0;
        }
    }
    return 1;
}

int TRV_JobList::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    // The previous jobs are gone from here on, even if reading then fails.
    ClearAll();
    std::vector<TRV_Job*> jobs;
    int ok = 1;
    for (uint32_t i = 0; ok && i < object->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!object->GetFieldByIndex(i, &field) || !field->IsConfigObj())
            continue;
        auto* job = new (std::nothrow) TRV_Job();
        if (!job) {
            ok = 0;
            break;
        }
        // Job deserialization leaves the id alone when its key is missing, so this marker tells
        // "no id stored" from a stored 0.
        job->SetJobId(TRV_NO_ID);
        if (!job->Deserialize(static_cast<TRV_ConfigObj*>(field))) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_JobList::Deserialize: Cannot deserialize job - %s", field->GetName());
            delete job;
            ok = 0;
            // Jobs read before the failure are kept: they still go into the list below, and the
            // result is 0.
            break;
        }
        jobs.push_back(job);
    }
    // Stored ids are kept; a job without one, or repeating one, gets a new
    // id above every stored one. The order is the stored order.
    uint32_t nextId = 0;
    std::set<uint32_t> used;
    for (TRV_Job* job : jobs) {
        const uint32_t id = job->GetJobId();
        // For stored ids 4, 4 and none, the first keeps 4 and the other two are marked for new
        // ids, which begin at 5.
        if (id == TRV_NO_ID || !used.insert(id).second) {
            job->SetJobId(TRV_NO_ID);
            continue;
        }
        if (id >= nextId)
            nextId = id + 1;
    }
    // Must come before the adding loop, or a new id could equal a stored one that is added later.
    SetNextItemId(nextId);
    for (TRV_Job* job : jobs) {
        int added;
        if (job->GetJobId() == TRV_NO_ID) {
            uint32_t id = 0;
            added = AddItemToTail(job, job->GetJobName(), &id);
            if (added)
                job->SetJobId(id);
        } else {
            added = AddItemToTail(job, job->GetJobName(), job->GetJobId());
        }
        // A job the list did not take has no other owner, so it is freed here; the remaining jobs
        // are still tried.
        if (!added) {
            delete job;
            ok = 0;
        }
    }
    return ok;
}
