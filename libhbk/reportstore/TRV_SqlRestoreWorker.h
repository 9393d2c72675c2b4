// TRV_SqlRestoreWorker: one thread of a restore of the report database that
// stores its share of the backup's files over a connection of its own, so
// that a database server makes the reports' tables on several connections
// at once. The restore (TRV_SqlReporter) makes the workers, starts them,
// waits for them and reads their results once they have ended; the body it
// hands in does the work. Not copied.
#pragma once

#include <cstdint>
#include <functional>

#include "threads/TRV_ThreadObj.h"

class TRV_SqlRestoreWorker : public TRV_ThreadObj {
public:
    explicit TRV_SqlRestoreWorker(std::function<int()> body);
    ~TRV_SqlRestoreWorker() override;

    // The body's result once the thread has ended (0 before).
    int GetResult() const { return m_Result; }

protected:
    uint32_t ThreadFunc() override;

private:
    std::function<int()> m_Body;
    int m_Result = 0;
};
