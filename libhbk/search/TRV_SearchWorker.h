// TRV_SearchWorker: one evaluation thread of a file search. It takes
// listed file tasks from its engine in batches, evaluates each against the
// search operation's rules and gives the batch back through the engine's
// ReleaseTasks. Owned and joined by its TRV_SearchEngine; it ends on
// its own stop event and waits on the engine's pause gate between batches.
#pragma once

#include <cstdint>
#include <memory>

#include "rules/TRV_SearchRule.h"
#include "threads/TRV_ThreadObj.h"

class TRV_Event;
class TRV_SearchEngine;
class TRV_SearchOperation;

// Tasks a worker takes at once at the most: as many as a scan worker hands
// out together.
constexpr uint32_t TRV_SEARCH_WORKER_BATCH = 32;

class TRV_SearchWorker : public TRV_ThreadObj {
public:
    TRV_SearchWorker(TRV_SearchEngine* engine, const TRV_SearchOperation* operation, TRV_Event* pauseEvent);
    // Stops and joins the thread.
    ~TRV_SearchWorker() override;
    TRV_SearchWorker(const TRV_SearchWorker&) = delete;
    TRV_SearchWorker& operator=(const TRV_SearchWorker&) = delete;

    // Starts the thread under the index; 0 (reported) when it runs already
    // or cannot start.
    int Start(uint32_t index);
    // Tells the thread to end (it is joined by Stop or the destructor).
    void Signal();
    // Ends and joins the thread; 1.
    int Stop();
    uint32_t ThreadFunc() override;
    uint32_t GetIndex() const { return m_Index; }
    uint32_t GetStatus() const { return m_Status; }

private:
    TRV_SearchEngine* m_Engine;
    const TRV_SearchOperation* m_Operation;
    TRV_Event* m_PauseEvent;
    uint32_t m_Index = 0xFFFFFFFF;
    uint32_t m_Status = 10;
    // The results of the batch at hand.
    std::unique_ptr<tagTRV_SEARCH_RESULT[]> m_Results;
    int m_Evaluated[TRV_SEARCH_WORKER_BATCH] = {};
};
