/*
 * Takes actions through the queued, running and postponed states under m_Lock. AddAction merges
 * into an indexed action or appends to m_Pending; GetNextAction takes one out of list and index
 * and marks its paths in m_Busy. The worker then ends with ReleaseAction, or with PostponeAction,
 * which frees the paths and parks the action in m_Postponed until the retry thread moves it back.
 * The index covers pending and postponed actions but not running ones, so a change arriving during
 * a copy gets an action of its own.
 */
#include "rts/TRV_RtsActionManager.h"

#include <chrono>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "rts/TRV_RtsManager.h"
#include "settings/TRV_RtsOperation.h"
#include "text/TRV_Time.h"
#include "threads/TRV_Event.h"

namespace {

constexpr uint32_t kRetryPass = 1000;

}  // namespace

TRV_RtsActionManager::TRV_RtsActionManager(TRV_HbkConfigUser* userConfig, TRV_RtsManager* engine)
    : m_UserConfig(userConfig), m_Engine(engine)
{
    ResetAll();
    SetObjectValid(TRV_ThreadObj::IsObjectValid());
}

// The retry thread is told to stop before the lists are emptied. ClearAll reports each leftover
// action to m_Engine, so the engine must still be usable at this point.
TRV_RtsActionManager::~TRV_RtsActionManager()
{
    StopAll();
    ClearAll();
}

int TRV_RtsActionManager::ResetAll()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_NextActionId = 0;
    return 1;
}

int TRV_RtsActionManager::StartProcess()
{
    if (m_Status == TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_RtsActionManager::StartProcess: already running");
        return 1;
    }
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Wake = 0;
    }
    // Set before the thread is requested and taken back to 0 if that fails, so a failed start can
    // be tried again. Lock here is the inherited thread method, not the mutex m_Lock.
    m_Status = TRV_STATUS_RUNNING;
    uint32_t error = 0;
    if (!Lock("TRV_RtsActionManager::StartProcess", &error)) {
        m_Status = 0;
        return 0;
    }
    return 1;
}

int TRV_RtsActionManager::StopAll()
{
    if (m_Status == TRV_STATUS_RUNNING) {
        Unlock(__FILE__);
        m_Status = TRV_STATUS_COMPLETED;
    }
    return 1;
}

uint32_t TRV_RtsActionManager::ThreadFunc()
{
    // The wait doubles as the pause between passes: a result of 1 ends the thread, anything else
    // runs one more pass. A retry can therefore start up to about a second after it is due.
    while (GetStopEvent()->Wait(kRetryPass) != 1)
        ProcessPostponedActions();
    return 1;
}

// Several actions can share a key; the front one is the one indexed first. The caller must hold
// m_Lock, as for the other index helpers.
TRV_RtsAction* TRV_RtsActionManager::FindInIndex(const std::string& key) const
{
    auto found = m_Index.find(key);
    return found == m_Index.end() || found->second.empty() ? nullptr : found->second.front();
}

void TRV_RtsActionManager::AddToIndex(TRV_RtsAction* action)
{
    m_Index[action->GetKey()].push_back(action);
}

// Looks the action up by its present key, so it must run before the type or names behind that key
// change. Otherwise the entry is not found and the index keeps a pointer under the old key.
void TRV_RtsActionManager::RemoveFromIndex(TRV_RtsAction* action)
{
    auto found = m_Index.find(action->GetKey());
    if (found == m_Index.end())
        return;
    auto& entries = found->second;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (*it == action) {
            entries.erase(it);
            break;
        }
    }
    if (entries.empty())
        m_Index.erase(found);
}

// Runs under AddAction's lock. A result of 1 means the data needs no action of its own; 0 makes
// AddAction append one. The action found may be a postponed one, which then keeps its retry time
// and takes the merged change along.
int TRV_RtsActionManager::ProcessNewAction(const tagTRV_RTS_ACTION_DATA* data, const std::string& key)
{
    TRV_RtsAction* queued = FindInIndex(key);
    if (!queued)
        return 0;
    const uint32_t type = static_cast<uint32_t>(data->ActionType);
    if (queued->ActionType == type && queued->SourceName == data->SourceName)
        return 1;
    // Only a copy can absorb a later change. A queued rename or delete keeps its place, and the
    // new change is queued behind it.
    if (queued->ActionType != TRV_RTS_ACTION_COPY_FILE)
        return 0;
    if (type == TRV_RTS_ACTION_RENAME_FILE) {
        // The queued copy now writes the new name, from the file's new
        // source path (the old one no longer exists).
        RemoveFromIndex(queued);
        // With a copy to /d/a queued, a rename from /d/a to /d/b is found under /d/a; the copy
        // then writes /d/b, is indexed there, and no rename is queued.
        queued->DestName = data->DestName;
        if (!data->NewSourceName.empty())
            queued->SourceName = data->NewSourceName;
        AddToIndex(queued);
        return 1;
    }
    if (type == TRV_RTS_ACTION_DELETE_FILE) {
        // Copies and deletes both use DestName as their key, so the index entry stays valid
        // without being removed and added again.
        queued->ActionType = TRV_RTS_ACTION_DELETE_FILE;
        queued->SourceName.clear();
        queued->FileSize = data->FileSize;
        return 1;
    }
    return 0;
}

int TRV_RtsActionManager::AddAction(const tagTRV_RTS_ACTION_DATA* data)
{
    if (!data)
        return 0;
    const uint32_t type = static_cast<uint32_t>(data->ActionType);
    // Must make the same choice as TRV_RtsAction::GetKey, or a new action would miss the queued
    // one for its path. It refers to a string inside data, not to a copy.
    const std::string& key =
        type == TRV_RTS_ACTION_RENAME_FILE || type == TRV_RTS_ACTION_RENAME_DIR ? data->SourceName : data->DestName;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        if (ProcessNewAction(data, key))
            return 0;
        auto* action = new TRV_RtsAction();
        action->ActionId = m_NextActionId++;
        action->ActionType = type;
        action->SourceName = data->SourceName;
        action->DestName = data->DestName;
        action->FileSize = data->FileSize;
        m_Pending.push_back(action);
        AddToIndex(action);
    }
    m_Ready.notify_one();
    return 1;
}

std::vector<std::string> TRV_RtsActionManager::BusyPaths(const TRV_RtsAction* action)
{
    if (action->ActionType == TRV_RTS_ACTION_RENAME_FILE || action->ActionType == TRV_RTS_ACTION_RENAME_DIR)
        return {action->SourceName, action->DestName};
    return {action->DestName};
}

int TRV_RtsActionManager::IsBusy(const TRV_RtsAction* action) const
{
    // A path is busy while a worker has an action on it, on a directory
    // above it or on anything below it (a tree's deletion and the deletion
    // of its subdirectory never run at once).
    auto within = [](const std::string& path, const std::string& directory) {
        // The character after the prefix must be a slash: /d/ab/c lies within /d/ab but not within
        // /d/a.
        return path.size() > directory.size() && path.compare(0, directory.size(), directory) == 0 &&
               path[directory.size()] == '/';
    };
    for (const std::string& path : BusyPaths(action)) {
        for (const auto& [busy, count] : m_Busy) {
            if (count && (path == busy || within(path, busy) || within(busy, path)))
                return 1;
        }
    }
    return 0;
}

int TRV_RtsActionManager::GetNextAction(TRV_RtsAction** action, uint32_t timeout)
{
    std::unique_lock<std::mutex> lock(m_Lock);
    // Fixed once, so wake-ups that bring no runnable action do not lengthen the total wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
    // WakeAll changes the counter, and a waiter that sees a value other than its own snapshot
    // gives up. A call that begins after WakeAll takes the new value and waits as usual.
    const uint32_t wake = m_Wake;
    for (;;) {
        for (auto it = m_Pending.begin(); it != m_Pending.end(); ++it) {
            TRV_RtsAction* candidate = *it;
            // A held-back action stays where it is, and a younger one on unrelated paths may
            // overtake it.
            if (IsBusy(candidate))
                continue;
            m_Pending.erase(it);
            RemoveFromIndex(candidate);
            // Marked under the same lock that took the action out, so no other worker can pick a
            // conflicting one in between. PostponeAction or ReleaseAction must undo these counts.
            for (const std::string& path : BusyPaths(candidate))
                ++m_Busy[path];
            ++m_Running;
            *action = candidate;
            return 1;
        }
        if (m_Wake != wake || m_Ready.wait_until(lock, deadline) == std::cv_status::timeout)
            return 0;
    }
}

int TRV_RtsActionManager::PostponeAction(TRV_RtsAction* action, uint32_t code)
{
    const TRV_RtsOperation* operation = m_Engine->GetRtsOperation();
    // Done before locking: the action is in no list or index while the worker has it, so no other
    // thread reaches it through the manager.
    action->Postpone(TRV_GetAbsTime(), operation->GetDefRetryDelay(), operation->GetMaxRetryDelay(), code);
    std::lock_guard<std::mutex> guard(m_Lock);
    for (const std::string& path : BusyPaths(action)) {
        auto busy = m_Busy.find(path);
        if (busy != m_Busy.end() && --busy->second == 0)
            m_Busy.erase(busy);
    }
    if (m_Running)
        --m_Running;
    // A newer action for the same destination path was queued meanwhile: it
    // supersedes this one.
    if (TRV_RtsAction* newer = FindInIndex(action->GetKey())) {
        // Its paths are freed above: the release must not free them again.
        action->ActionStatus = TRV_STATUS_CANCELED;
        newer->Postponed = 1;
        return 0;
    }
    // Tells a later ReleaseAction that the paths are already free. The status is still set when
    // the action is handed out again, so the worker must replace it before releasing.
    action->ActionStatus = TRV_STATUS_PENDING;
    m_Postponed.push_back(action);
    AddToIndex(action);
    return 1;
}

int TRV_RtsActionManager::ReleaseAction(TRV_RtsAction* action)
{
    if (!action)
        return 0;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        // Queued, postponed and superseded actions hold no paths.
        if (action->ActionStatus != TRV_STATUS_IDLE && action->ActionStatus != TRV_STATUS_PENDING &&
            action->ActionStatus != TRV_STATUS_CANCELED) {
            for (const std::string& path : BusyPaths(action)) {
                auto busy = m_Busy.find(path);
                if (busy != m_Busy.end() && --busy->second == 0)
                    m_Busy.erase(busy);
            }
            if (m_Running)
                --m_Running;
        }
    }
    // Called without m_Lock, so the engine can use the manager's counters, which take that lock.
    // It comes before the delete because the engine is given the pointer.
    m_Engine->ActionReleased(action);
    delete action;
    // A path freed may let a held-back action run.
    m_Ready.notify_all();
    return 1;
}

uint32_t TRV_RtsActionManager::ClearAll()
{
    std::list<TRV_RtsAction*> left;
    {
        // Both lists are emptied under the lock but released after it, since ReleaseAction takes
        // the same non-recursive mutex.
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Index.clear();
        left.splice(left.end(), m_Pending);
        left.splice(left.end(), m_Postponed);
    }
    const uint32_t count = static_cast<uint32_t>(left.size());
    for (TRV_RtsAction* action : left)
        ReleaseAction(action);
    return count;
}

void TRV_RtsActionManager::WakeAll()
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        ++m_Wake;
    }
    m_Ready.notify_all();
}

int TRV_RtsActionManager::ProcessPostponedActions()
{
    const uint64_t now = TRV_GetAbsTime();
    int moved = 0;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        for (auto it = m_Postponed.begin(); it != m_Postponed.end();) {
            if ((*it)->IsRetryDue(now)) {
                // Moved ahead of the waiting actions. The index needs no change, because
                // PostponeAction already entered the action there.
                m_Pending.push_front(*it);
                it = m_Postponed.erase(it);
                moved = 1;
            } else {
                ++it;
            }
        }
    }
    if (moved)
        m_Ready.notify_all();
    return 1;
}

int TRV_RtsActionManager::SerializePostponedActions(TRV_ConfigObj* object)
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_RtsActionManager::SerializePendingActions: actions object is invalid");
        return 0;
    }
    // Held for the whole walk, so no listed action can be moved or deleted while it is written.
    // Each child is named by its decimal ActionId, such as 17; on a failure the children already
    // added are not removed here.
    std::lock_guard<std::mutex> guard(m_Lock);
    for (TRV_RtsAction* action : m_Postponed) {
        char name[32];
        snprintf(name, sizeof(name), "%u", action->ActionId);
        TRV_ConfigObj* child = object->AddConfigObj(name);
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_RtsActionManager::SerializePostponedActions: Cannot create action config object");
            return 0;
        }
        if (!action->Serialize(child)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_RtsActionManager::SerializePostponedActions: Cannot serialize postponed action object");
            return 0;
        }
    }
    return 1;
}

uint32_t TRV_RtsActionManager::GetPendingActions() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return static_cast<uint32_t>(m_Pending.size());
}

uint32_t TRV_RtsActionManager::GetRunningActions() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Running;
}

uint32_t TRV_RtsActionManager::GetPostponedActions() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return static_cast<uint32_t>(m_Postponed.size());
}
