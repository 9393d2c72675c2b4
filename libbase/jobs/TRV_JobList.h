// The user's periodic jobs, in order; each node is named by the job's name
// and carries its JobId as id. The list owns its jobs (ClearAll and the
// destructor delete them). Kept by the user configuration and read by the
// server's task manager; not thread-safe, the owner guards it. Not copied by
// value.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "jobs/TRV_Job.h"

class TRV_ConfigObj;

class TRV_JobList : public TRV_List<TRV_Job*> {
public:
    TRV_JobList();
    ~TRV_JobList() override;

    // First exact (case-sensitive) name match, or the job with that id.
    int GetJob(const char* name, TRV_Job** job) const { return GetItem(name, job); }
    int GetJob(uint32_t id, TRV_Job** job) const { return GetItem(id, job); }
    int IsJobExists(const char* name) const { return IsItemValid(name); }
    // Jobs whose Enabled is not 0.
    uint32_t GetActiveJobs() const;

    // Takes the job into the list under the next id (written to its JobId)
    // and its name. 0 for a null or nameless job or a name already listed
    // ("TRV_JobList::AddJob: Duplicate job name - %s"); the job then stays
    // the caller's.
    int AddJob(TRV_Job* job);
    // Deletes the job with that id or name; 0 when there is none.
    int DeleteJob(uint32_t id);
    int DeleteJob(const char* name);
    // Takes a saved command out of every job (the command was deleted);
    // gives the number of jobs changed.
    uint32_t DeleteCommand(uint32_t commandId);
    int EnableAll();
    int DisableAll();
    int ClearAll();

    // One child per job, named by its JobId in decimal, in list order.
    int Serialize(TRV_ConfigObj* object) const;
    // Replaces the list with the object's jobs, in stored order. A job
    // without a stored id, or repeating one, gets a new id. 0 (the jobs read
    // before it kept) when a job cannot be read.
    int Deserialize(const TRV_ConfigObj* object);
};
