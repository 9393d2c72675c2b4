// TRV_ReportSender: the report uploader of a server whose user
// configuration has "SendReports" set. Each report the task manager stores
// is queued with the destination "SendReportsServer"; the uploader thread
// connects to the destination as a client, logs in, checks that the report
// is not there yet, uploads the native report file and asks the
// destination to import it ("Report %lu uploaded to Harbrook Server @ %s").
//
// No upload is dropped silently: the queue has no bound, the waiting
// report ids are kept in a file of the server's data directory (written
// through a temporary file on every change) and read back at the next
// start, and an upload that fails for a reason that may pass (the
// destination down, a refused login, a failed transfer) is tried again
// later, waiting twice as long after each failure (5 seconds first, at
// most 5 minutes). A report that no longer exists here or that the
// destination already holds leaves the queue with its message.
//
// The destination's TLS certificate is checked against the CA file in
// $HARBROOK_TLS_CA_FILE or the fingerprint in $HARBROOK_TLS_FINGERPRINT,
// else the system's CA store; the login is the user configuration's
// "UserName" and "Password" on its "ConnectPort".
//
// Threads: the task manager's thread queues (SendReport); the uploader's
// own thread uploads; the controller starts and stops it. The queue is
// guarded by a mutex; an event wakes the thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "threads/TRV_Event.h"
#include "threads/TRV_ThreadObj.h"

class TRV_HarbrookInterface;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkReportManager;
class TRV_ReportTask;

// Name of the file of waiting uploads in the user configuration's data
// directory.
constexpr const char* TRV_REPORT_SENDER_QUEUE_FILE = "report_uploads.txt";

class TRV_ReportSender : public TRV_ThreadObj {
public:
    TRV_ReportSender(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_HbkReportManager* reportManager);
    TRV_ReportSender(const TRV_ReportSender&) = delete;
    TRV_ReportSender& operator=(const TRV_ReportSender&) = delete;
    ~TRV_ReportSender() override;

    // Reads the waiting uploads kept by an earlier run and starts the
    // thread. 0 when it runs already or the thread cannot start.
    int StartProcess();
    // Stops the thread; the waiting uploads stay in their file. 1.
    int StopProcess();
    // Queues the report for the destination. 1 when queued (and kept).
    int SendReport(uint32_t reportId, const char* destination);
    uint32_t ThreadFunc() override;
    // One upload; 1 when it is done with (uploaded, or nothing to upload),
    // 0 when it should be tried again.
    int ProcessTask(TRV_ReportTask* task);
    int ConnectToServer(const char* destination, std::unique_ptr<TRV_HarbrookInterface>* client);

    uint32_t GetProcessStatus() const { return m_ProcessStatus.load(); }
    // Uploads waiting (tests and status).
    size_t GetPendingCount();
    // The pause after a first failed try (milliseconds; 5 seconds unless a
    // test shortens it); it doubles with every further failure.
    void SetFirstRetry(uint32_t milliseconds) { m_FirstRetry = milliseconds; }

private:
    std::string QueueFileName() const;
    // Writes the waiting report ids; the caller holds the queue lock.
    void SaveQueue();
    void LoadQueue();

    [[maybe_unused]] TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_HbkReportManager* m_ReportManager;
    std::atomic<uint32_t> m_ProcessStatus;
    std::mutex m_QueueLock;
    std::deque<std::unique_ptr<TRV_ReportTask>> m_Queue;
    TRV_Event m_Wake;
    uint32_t m_FirstRetry;
};
