// TRV_RtsActionManager: the sync actions of a real-time sync between the
// engine thread that derives them and the workers that carry them out. A
// new action for a path that already has one queued is merged into it
// where it can (a second copy of one file is dropped; a rename of a file
// whose copy is queued makes the copy write the new name from the new
// source; a delete turns a queued copy into the delete). Workers take
// actions oldest first, never one whose destination path another worker is
// working on, so two actions on one path never run at once. Copies that
// find their destination briefly unavailable are postponed with a growing
// delay (seconds) and handed out again, ahead of newer actions, when due;
// the manager's own thread moves due actions back once a second.
//
// Threads: AddAction from the engine thread; GetNextAction, PostponeAction
// and ReleaseAction from the workers; the retry thread; all under one lock.
// ClearAll when no worker runs (the engine's stop).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "rts/TRV_RtsAction.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ConfigObj;
class TRV_HbkConfigUser;
class TRV_RtsManager;

class TRV_RtsActionManager : public TRV_ThreadObj {
public:
    TRV_RtsActionManager(TRV_HbkConfigUser* userConfig, TRV_RtsManager* engine);
    ~TRV_RtsActionManager() override;

    int ResetAll();
    int StartProcess();
    int StopAll();
    uint32_t ThreadFunc() override;

    // 1 when a new action was queued; 0 when it was merged into a queued one
    // or dropped.
    int AddAction(const tagTRV_RTS_ACTION_DATA* data);
    // The oldest action that may run now, waiting up to timeout ms for one;
    // 0 when none came (or the manager is told to wake its waiters).
    int GetNextAction(TRV_RtsAction** action, uint32_t timeout);
    // Puts a copy that a worker could not carry out back for a later retry;
    // 0 when a newer action for its path was queued meanwhile: it is then
    // marked superseded, and the worker releases it unlogged.
    int PostponeAction(TRV_RtsAction* action, uint32_t code);
    // Done with the action (its status set): logged, counted, deleted.
    int ReleaseAction(TRV_RtsAction* action);
    // Releases every queued and postponed action unrun (the engine's stop);
    // gives how many there were.
    uint32_t ClearAll();
    // Wakes every worker waiting in GetNextAction (their stop).
    void WakeAll();
    // Moves the postponed actions that are due to the head of the queue; 1.
    int ProcessPostponedActions();
    int SerializePostponedActions(TRV_ConfigObj* object);

    uint32_t GetProcessStatus() const { return m_Status; }
    uint32_t GetPendingActions() const;
    uint32_t GetPostponedActions() const;
    // The actions workers are carrying out now.
    uint32_t GetRunningActions() const;
    uint32_t GetDebugLevel() const { return m_DebugLevel; }
    void SetDebugLevel(uint32_t level) { m_DebugLevel = level; }

private:
    // Merges the data into a queued action with its key; 1 when merged or
    // dropped.
    int ProcessNewAction(const tagTRV_RTS_ACTION_DATA* data, const std::string& key);
    void AddToIndex(TRV_RtsAction* action);
    void RemoveFromIndex(TRV_RtsAction* action);
    TRV_RtsAction* FindInIndex(const std::string& key) const;
    // The destination paths an action works on while a worker has it.
    static std::vector<std::string> BusyPaths(const TRV_RtsAction* action);
    int IsBusy(const TRV_RtsAction* action) const;

    TRV_HbkConfigUser* m_UserConfig;
    TRV_RtsManager* m_Engine;
    mutable std::mutex m_Lock;
    std::condition_variable m_Ready;
    std::list<TRV_RtsAction*> m_Pending;
    std::list<TRV_RtsAction*> m_Postponed;
    std::unordered_map<std::string, std::vector<TRV_RtsAction*>> m_Index;
    std::unordered_map<std::string, uint32_t> m_Busy;
    uint32_t m_Running = 0;
    uint32_t m_NextActionId = 0;
    uint32_t m_Status = 10;
    uint32_t m_DebugLevel = 0;
    uint32_t m_Wake = 0;
};
