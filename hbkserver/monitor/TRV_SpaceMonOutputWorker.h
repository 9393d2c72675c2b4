// TRV_SpaceMonOutputWorker: an output thread of the disk space monitor. It
// takes fired actions (TRV_SpaceMonOutputTask) from the controller's
// output task queue, sends the action's e-mail notification (text or HTML,
// with the monitor's summary and the condition that fired) and runs the
// action's command: the monitor's default analysis, a saved command, or a
// user command line run as an argument vector without a shell. Every text
// of the outside world that goes into the HTML body (host, monitor name,
// path, label, condition) is escaped.
//
// When the fired action started an analysis, the notification first waits
// for that task to end (also when it fails or is deleted), in 100 ms steps
// on the worker's stop event.
//
// Owned by the controller's worker list; works on its own copy of the
// monitor, never on the monitor list.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "threads/TRV_ThreadObj.h"

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SpaceMon;
class TRV_SpaceMonAction;
class TRV_SpaceMonCtrl;
class TRV_SpaceMonOutputTask;
class TRV_SizeChangeReport;
class TRV_StringList;

class TRV_SpaceMonOutputWorker : public TRV_ThreadObj {
public:
    TRV_SpaceMonOutputWorker(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_SpaceMonCtrl* controller);
    ~TRV_SpaceMonOutputWorker() override;
    TRV_SpaceMonOutputWorker(const TRV_SpaceMonOutputWorker&) = delete;
    TRV_SpaceMonOutputWorker& operator=(const TRV_SpaceMonOutputWorker&) = delete;

    int StartProcess();
    int StopAll();
    uint32_t ThreadFunc() override;

    // One fired action: the notification, then the command.
    int ProcessOutputTask(TRV_SpaceMonOutputTask* task);
    int SendNotification(TRV_SpaceMon* monitor, TRV_SpaceMonAction* action);
    // The summary object "Summary" of the notification (field name, text),
    // two rows named "Free Space:" included.
    int BuildSummary(const TRV_SpaceMon* monitor, const char* hostName, TRV_ConfigObj* summary);
    // Format 1 gives the text body, every other the HTML body (with the
    // first 1000 changes of the delta report, when it holds any; the
    // changes may be null).
    int BuildNotification(const TRV_ConfigObj* summary, TRV_SizeChangeReport* changes, const char* title,
                          const char* trigger, uint32_t format, uint32_t severity, TRV_StringList* lines);
    int BuildNotificationText(const TRV_ConfigObj* summary, TRV_SizeChangeReport* changes, const char* title,
                              const char* trigger, uint32_t severity, TRV_StringList* lines);
    int BuildNotificationHtml(const TRV_ConfigObj* summary, TRV_SizeChangeReport* changes, const char* title,
                              const char* trigger, uint32_t severity, TRV_StringList* lines);
    // The disk usage delta of the monitor's analysis command: its newest
    // report against the next older one whose total space differs by at
    // least AnalyzeDeltaThreshold megabytes. 1 with the changes (none
    // without two such reports), 0 when a report cannot be loaded (no
    // mail then), -1 when the comparison fails or is stopped.
    int BuildDeltaReport(const TRV_SpaceMon* monitor, TRV_SizeChangeReport* changes);
    int AddHtmlHeader(const char* title, TRV_StringList* lines);
    int AddHtmlTailer(TRV_StringList* lines);
    // Runs the user command line and waits for it (terminated on a stop).
    int ExecuteActionCommand(const char* commandLine);
    // Sends the mail; with changes, the delta report goes along as a PDF
    // file made in a private temporary directory, removed afterwards.
    int SendMail(const char* address, const char* subject, const TRV_StringList* body, uint32_t format,
                 TRV_SizeChangeReport* changes);
    // Waits until the analysis task has ended or is gone; 0 on a stop.
    int WaitForAnalysisTask(uint32_t taskId);

    uint32_t GetWorkerId() const { return m_WorkerId; }
    void SetWorkerId(uint32_t id) { m_WorkerId = id; }
    uint32_t GetProcessStatus() const { return m_ProcessStatus.load(); }

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_SpaceMonCtrl* m_Controller;
    uint32_t m_WorkerId = 0;
    std::atomic<uint32_t> m_ProcessStatus;
};
