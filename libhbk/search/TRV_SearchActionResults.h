// TRV_SearchActionResults: the records of one search actions controller
// (TRV_SearchActionResult, keyed by ActionId, owned by the list) with the
// counters of queued, finished, running and failed records, and its
// configuration-object form for showing the actions elsewhere. The
// controller's thread and the queueing thread share it: counters change
// and finished records are unlinked under the list's mutex.
//
// SubmittedActions counts every record ever queued; CompletedActions and
// ErrorActions the finished records still in the list; ActiveActions the
// records not yet finished - a host waits for ActiveActions to reach 0.
#pragma once

#include <cstdint>
#include <mutex>

#include "containers/TRV_List.h"
#include "search/TRV_SearchActionResult.h"

class TRV_ConfigObj;

class TRV_SearchActionResults : public TRV_List<TRV_SearchActionResult*> {
public:
    TRV_SearchActionResults();
    ~TRV_SearchActionResults() override;
    TRV_SearchActionResults(const TRV_SearchActionResults&) = delete;
    TRV_SearchActionResults& operator=(const TRV_SearchActionResults&) = delete;

    // Appends the record under the next id (its ActionId); the list owns it
    // from then on. 1, or 0 (the record stays the caller's).
    int AppendAction(TRV_SearchActionResult* record);
    // Unlinks and destroys a record that was never counted.
    void RemoveAction(uint32_t id);
    // Counts a record as submitted and active. A record is counted before
    // it is queued: the controller's thread may finish it at once.
    void AddAction();
    // Unlinks and destroys a counted record whose queueing failed and takes
    // its count back.
    void WithdrawAction(uint32_t id);
    void ActionCompleted(int ok);
    // Deletes a finished record; 0 when there is none of that id or it has
    // not finished.
    int DeleteAction(uint32_t id);
    // Deletes the first finished record from the head when more than
    // maximum records are kept. 1 when one was deleted.
    int TrimFinished(uint32_t maximum);
    int ClearCompletedActions();
    int ClearAll();

    // "SubmittedActions", "CompletedActions", "ActiveActions",
    // "ErrorActions" and a child "ActionList" with one child per record.
    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(const TRV_ConfigObj* object);

    uint32_t GetSubmittedActions() const;
    uint32_t GetCompletedActions() const;
    uint32_t GetActiveActions() const;
    uint32_t GetErrorActions() const;

private:
    // Unlinks and destroys the record of that id (the lock held); 0 when
    // there is none.
    int Unlink(uint32_t id);
    int DeleteFinished(TRV_ListItem<TRV_SearchActionResult*>* node);

    mutable std::mutex m_Lock;
    uint32_t m_SubmittedActions = 0;
    uint32_t m_CompletedActions = 0;
    uint32_t m_ActiveActions = 0;
    uint32_t m_ErrorActions = 0;
};
