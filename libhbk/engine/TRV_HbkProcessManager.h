// TRV_HbkProcessManager: the abstract base of every engine manager (disk
// space analysis, duplicates, classification, search, compare, copy ...).
// It is a thread object with a process status and status text, the three
// configuration objects every engine works with, and the fixed set of
// virtual operations through which owners (the task manager, progress
// windows, command-line runners, server agents) start, pause, stop and poll
// any engine without knowing its type. An engine never calls back into its
// owner; owners poll.
//
// Threads: the owner's thread starts, stops, pauses and polls; the engine's
// own thread runs ThreadFunc. The status code and the flags are atomics and
// the status text sits behind a mutex and is read by copy, so an owner may
// poll while the engine thread writes. Counters of the engines follow the
// same rule. The configuration objects are not owned.
//
// Header-only: every member is inline.
#pragma once

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "engine/TRV_HbkCounters.h"
#include "logs/TRV_CrashLog.h"
#include "logs/TRV_ProcessLog.h"
#include "text/TRV_String.h"
#include "threads/TRV_Event.h"
#include "threads/TRV_ThreadObj.h"

class TRV_ActionCtrl;
class TRV_HbkConfig;
class TRV_HbkReport;
class TRV_HbkReportManager;

// Status texts of the run shape shared by every engine.
constexpr const char* TRV_HBK_STATUS_PENDING = "Please Wait, Operation Is Pending ...";
constexpr const char* TRV_HBK_STATUS_PAUSED = "Paused, Press 'Continue' To Resume ...";
constexpr const char* TRV_HBK_STATUS_CANCELED = "Operation Canceled";
constexpr const char* TRV_HBK_STATUS_ABORTED_FORMAT = "%s, Operation Aborted";
constexpr const char* TRV_HBK_STATUS_COMPLETED_WITH_ERRORS = "Operation Completed With Errors";
constexpr const char* TRV_HBK_STATUS_COMPLETED = "Operation Successfully Completed";
constexpr const char* TRV_HBK_STATUS_START_FAILED = "Operation Failed, Cannot Start Process Thread";
constexpr const char* TRV_HBK_STATUS_FAILED = "Operation Failed";
constexpr const char* TRV_HBK_PARTIAL_RESULTS = " (partial results)";
// Crash-log lines of a run's start and end ("%-20s %s").
constexpr const char* TRV_HBK_CRASH_LOG_START = "--- Start Operation:";
constexpr const char* TRV_HBK_CRASH_LOG_STOP = "--- Stop Operation:";
// Icon of a status row an engine does not describe.
constexpr const char* TRV_HBK_STATUS_ICON_DEFAULT = "ask_16px.png";
// Capacity of status texts, status row names and values.
constexpr uint32_t TRV_HBK_STATUS_TEXT = TRV_MAX_NAME;
// "No abort code" and "no performance mode".
constexpr uint32_t TRV_HBK_NO_ABORT_CODE = 0xFFFFFFFFu;
constexpr uint32_t TRV_HBK_NO_PERFORMANCE_MODE = 0xFFFFFFFFu;

class TRV_HbkProcessManager : public TRV_ThreadObj {
public:
    TRV_HbkProcessManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
        : m_Config(config), m_UserConfig(userConfig), m_Profile(profile)
    {
        TRV_StrnCpy(m_StatusString, TRV_HBK_STATUS_PENDING, sizeof(m_StatusString));
        // The engine's constructor decides the final validity; the base
        // itself is usable once the thread object is.
        SetObjectValid(TRV_ThreadObj::IsObjectValid());
    }
    ~TRV_HbkProcessManager() override = default;

    // ---- operations every engine supplies or may override
    virtual int AddReport(TRV_HbkReportManager* /*reportManager*/, uint32_t* /*reportId*/, TRV_Event* /*stopEvent*/)
    {
        return 0;
    }
    virtual int SaveState(const char* /*path*/) { return 1; }
    virtual int LoadState(const char* /*path*/) { return 1; }
    virtual int ClearState() { return 1; }
    virtual int IsActionRequired() { return 0; }
    virtual int ExecuteAction() { return 1; }
    virtual int SetPerformanceMode(uint32_t /*mode*/) { return 1; }
    virtual uint32_t GetPerformanceMode() { return TRV_HBK_NO_PERFORMANCE_MODE; }
    virtual int UpdateCounters(tagTRV_HBK_COUNTERS* counters)
    {
        if (!counters)
            return 0;
        TRV_HbkClearCounters(counters);
        counters->TotalFiles = GetTotalFiles();
        counters->TotalSpace = GetTotalSpace();
        counters->ErrorFiles = GetErrorFiles();
        return 1;
    }
    virtual int GetSendErrorNotifications() { return 0; }
    virtual int GetSendStatusNotifications() { return 0; }
    virtual int ResetAll() = 0;
    virtual int StartProcess() = 0;
    virtual int StopProcess(int cancel) = 0;
    virtual int Pause() = 0;
    virtual int Continue() = 0;
    virtual uint32_t GetProgress() = 0;
    virtual int IsProgressReported() = 0;
    virtual int UpdateStatusString() = 0;
    virtual uint32_t GetErrorFiles() = 0;
    virtual uint32_t GetTotalFiles() = 0;
    virtual uint64_t GetTotalSpace() = 0;
    virtual uint32_t GetProcessFiles() = 0;
    virtual uint64_t GetProcessSpace() = 0;
    virtual uint64_t GetProcessTime() = 0;
    virtual TRV_ConfigObj* GetResults() = 0;
    virtual TRV_ProcessLog* GetProcessLog() = 0;
    virtual TRV_HbkReport* GetReport() { return nullptr; }

    // "Total: %ld File%s, " (no suffix for exactly one file) followed by the
    // formatted total space, within the buffer. 1 (0 for no buffer).
    virtual int BuildProgressString(char* buffer, uint32_t size)
    {
        return FormatFilesProgress("Total", GetTotalFiles(), GetTotalSpace(), buffer, size);
    }

    // "<label>: N File(s), " and the formatted space, within the buffer: the
    // progress text of an engine that counts files and bytes. 1 (0 for no
    // buffer).
    static int FormatFilesProgress(const char* label, uint32_t files, uint64_t space, char* buffer, uint32_t size)
    {
        if (!buffer || !size)
            return 0;
        // Cut to the buffer where it is short.
        const std::string text = std::string(label ? label : "") + ": " + std::to_string(static_cast<int32_t>(files)) +
                                 (files == 1 ? " File, " : " Files, ");
        const uint32_t used = static_cast<uint32_t>(std::min<size_t>(text.size(), size - 1));
        memcpy(buffer, text.data(), used);
        buffer[used] = '\0';
        if (used < size - 1)
            TRV_FormatSize(space, buffer + used, size - used);
        return 1;
    }

    // Status rows: each of GetStatusCount rows has a name and an initial
    // value (buffers of 260 characters), an icon, and a value refreshed on
    // every poll.
    virtual uint32_t GetStatusCount() { return 2; }
    virtual int GetStatusInfo(uint32_t index, char* name, char* value)
    {
        static constexpr const char* kNames[] = {"Total Files", "Total Space"};
        if (index >= 2 || !name || !value)
            return 0;
        TRV_StrnCpy(name, kNames[index], TRV_HBK_STATUS_TEXT);
        TRV_StrnCpy(value, "0", TRV_HBK_STATUS_TEXT);
        return 1;
    }
    virtual int GetStatusValue(uint32_t index, char* buffer, uint32_t size)
    {
        if (!buffer || !size)
            return 0;
        if (index == 0) {
            snprintf(buffer, size, "%" PRIu32, GetTotalFiles());
            return 1;
        }
        if (index == 1) {
            TRV_FormatSize(GetTotalSpace(), buffer, size);
            return 1;
        }
        return 0;
    }
    virtual const char* GetStatusIcon(uint32_t /*index*/) { return TRV_HBK_STATUS_ICON_DEFAULT; }

    // The word for a status code in logs: 0 and 24 "Failed", 1
    // "Completed", 10 "Idle", 11 "Running", 17 "Canceled", 22 "Completed
    // With Errors", any other "Invalid Status".
    static const char* GetProcessStatusName(uint32_t status)
    {
        switch (status) {
        case TRV_STATUS_FAILED:
        case TRV_STATUS_ABORTED:
            return "Failed";
        case TRV_STATUS_COMPLETED:
            return "Completed";
        case TRV_STATUS_IDLE:
            return "Idle";
        case TRV_STATUS_RUNNING:
            return "Running";
        case TRV_STATUS_CANCELED:
            return "Canceled";
        case TRV_STATUS_COMPLETED_WITH_ERRORS:
            return "Completed With Errors";
        default:
            return "Invalid Status";
        }
    }

    // The final status of a run as its report's summary shows it ("Status"),
    // from the process status: the engine's own final text (engineText)
    // where it names that outcome ("Synchronization Successfully
    // Completed", or "... Completed With Warnings" for a completed run),
    // and always for an aborted run; else the common text. A
    // canceled run adds " (partial results)".
    static std::string FinalStatusText(uint32_t status, const std::string& engineText)
    {
        auto own = [&](const char* outcome, const char* common) {
            const std::string tail = outcome;
            const bool names = engineText.size() >= tail.size() &&
                               engineText.compare(engineText.size() - tail.size(), tail.size(), tail) == 0;
            return names ? engineText : std::string(common);
        };
        switch (status) {
        case TRV_STATUS_COMPLETED:
            // A run that completed with something to look at (a two-way
            // sync's conflicts) says so.
            if (!engineText.empty() && own("Completed With Warnings", "") == engineText)
                return engineText;
            return own("Successfully Completed", TRV_HBK_STATUS_COMPLETED);
        case TRV_STATUS_COMPLETED_WITH_ERRORS:
            return own("Completed With Errors", TRV_HBK_STATUS_COMPLETED_WITH_ERRORS);
        case TRV_STATUS_CANCELED:
            return own("Canceled", TRV_HBK_STATUS_CANCELED) + TRV_HBK_PARTIAL_RESULTS;
        case TRV_STATUS_ABORTED:
            return engineText.empty() ? std::string("Operation Aborted") : engineText;
        default:
            return own("Failed", TRV_HBK_STATUS_FAILED);
        }
    }
    // That text of this run, once it ended.
    std::string GetFinalStatusText() const { return FinalStatusText(GetProcessStatus(), GetStatusString()); }
    // 1 when this run completed with something to look at (a two-way
    // sync's conflicts): its final text says "Completed With Warnings".
    int HasWarnings() const
    {
        // Said by the engine as it ended, or by its final text (which a
        // refresh of the figures replaces).
        if (GetProcessStatus() == TRV_STATUS_COMPLETED && m_EndedWithWarnings.load())
            return 1;
        const std::string text = GetProcessStatus() == TRV_STATUS_COMPLETED ? GetFinalStatusText() : std::string();
        const std::string tail = "Completed With Warnings";
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0 ? 1 : 0;
    }

    // The run that ends now completed with something to look at (set as
    // its final text is made; 0 at a new start).
    void SetEndedWithWarnings(int warnings) { m_EndedWithWarnings.store(warnings ? 1 : 0); }

    // ---- state shared by every engine
    TRV_HbkConfig* GetConfig() const { return m_Config; }
    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }
    TRV_ConfigObj* GetProfile() const { return m_Profile; }
    TRV_ActionCtrl* GetActionCtrl() const { return m_ActionCtrl; }
    void SetActionCtrl(TRV_ActionCtrl* actionCtrl) { m_ActionCtrl = actionCtrl; }

    uint32_t GetProcessStatus() const { return m_ProcessStatus.load(); }
    void SetProcessStatus(uint32_t status) { m_ProcessStatus.store(status); }
    // A completed run one of whose result steps failed (its report file,
    // a result action; the reason is logged): completed with errors. Any
    // other status stays.
    void SetCompletedWithErrors()
    {
        uint32_t completed = TRV_STATUS_COMPLETED;
        m_ProcessStatus.compare_exchange_strong(completed, TRV_STATUS_COMPLETED_WITH_ERRORS);
    }
    // A copy of the status text, safe while the engine thread rewrites it.
    std::string GetStatusString() const
    {
        std::lock_guard<std::mutex> lock(m_StatusLock);
        return m_StatusString;
    }
    int GetStatusString(char* buffer, uint32_t size) const
    {
        std::lock_guard<std::mutex> lock(m_StatusLock);
        return TRV_StrnCpy(buffer, m_StatusString, size);
    }
    void SetStatusString(const char* text)
    {
        std::lock_guard<std::mutex> lock(m_StatusLock);
        TRV_StrnCpy(m_StatusString, text ? text : "", sizeof(m_StatusString));
    }
    void FormatStatusString(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        char text[TRV_HBK_STATUS_TEXT];
        va_list args;
        va_start(args, format);
        vsnprintf(text, sizeof(text), format, args);
        va_end(args);
        SetStatusString(text);
    }

    int IsStopped() const { return m_Stopped.load(); }
    int IsAborted() const { return m_Aborted.load(); }
    uint32_t GetAbortCode() const { return m_AbortCode.load(); }
    int IsStopInProgress() const { return m_Stopping.load(); }

protected:
    void SetStopped(int stopped) { m_Stopped.store(stopped ? 1 : 0); }
    // A scanner failure: the run ends and StopProcess reports it as aborted.
    void SetAborted(uint32_t abortCode)
    {
        m_AbortCode.store(abortCode);
        m_Aborted.store(1);
    }
    void SetStopInProgress(int stopping) { m_Stopping.store(stopping ? 1 : 0); }

    // Back to idle: status 10, the pending text, flags cleared, no abort
    // code. Engines call it from ResetAll before clearing their own data.
    void ResetProcessState()
    {
        m_ProcessStatus.store(TRV_STATUS_IDLE);
        SetStatusString(TRV_HBK_STATUS_PENDING);
        m_Stopped.store(0);
        m_Aborted.store(0);
        m_AbortCode.store(TRV_HBK_NO_ABORT_CODE);
        m_Stopping.store(0);
    }

    // The start of a run after the engine set its pause event: status 11,
    // the running text (UpdateStatusString), the crash-log line with the
    // operation's name, and the thread started under threadName. When the
    // thread cannot start: status 0, the failure text, 0.
    int StartProcessThread(const char* threadName, const char* operationName)
    {
        m_Stopped.store(0);
        m_Aborted.store(0);
        m_AbortCode.store(TRV_HBK_NO_ABORT_CODE);
        m_ProcessStatus.store(TRV_STATUS_RUNNING);
        UpdateStatusString();
        AddCrashLogLine(TRV_HBK_CRASH_LOG_START, operationName);
        uint32_t error = 0;
        if (!Lock(threadName, &error)) {
            m_ProcessStatus.store(TRV_STATUS_FAILED);
            SetStatusString(TRV_HBK_STATUS_START_FAILED);
            return 0;
        }
        return 1;
    }

    // The end of a run's thread: status 1 when the work succeeded, else 0.
    void SetThreadResult(int succeeded)
    {
        m_ProcessStatus.store(succeeded ? TRV_STATUS_COMPLETED : TRV_STATUS_FAILED);
    }

    // The final status of StopProcess: 17 "Operation Canceled" with the
    // cancel flag, else 24 with the abort code's description after a
    // scanner failure, else 22 when the process log holds errors, else 1.
    void SetFinalStatus(int cancel)
    {
        if (cancel) {
            m_ProcessStatus.store(TRV_STATUS_CANCELED);
            SetStatusString(TRV_HBK_STATUS_CANCELED);
        } else if (m_Aborted.load()) {
            char description[TRV_HBK_STATUS_TEXT];
            TRV_GetErrorDescr(m_AbortCode.load(), description, sizeof(description));
            m_ProcessStatus.store(TRV_STATUS_ABORTED);
            FormatStatusString(TRV_HBK_STATUS_ABORTED_FORMAT, description);
        } else {
            TRV_ProcessLog* log = GetProcessLog();
            if (log && log->GetErrorCount() > 0) {
                m_ProcessStatus.store(TRV_STATUS_COMPLETED_WITH_ERRORS);
                SetStatusString(TRV_HBK_STATUS_COMPLETED_WITH_ERRORS);
            } else {
                m_ProcessStatus.store(TRV_STATUS_COMPLETED);
                SetStatusString(TRV_HBK_STATUS_COMPLETED);
            }
        }
    }

    // The crash-log line that closes a run: the final status text.
    void LogStopOperation() { AddCrashLogLine(TRV_HBK_CRASH_LOG_STOP, GetStatusString().c_str()); }

    // The end of StopProcess once the threads are down: a run whose thread
    // ended failed (threadStatus 0: its scanner or workers could not start)
    // is "Operation Failed", not a success; any other run gets the final
    // status (SetFinalStatus). Then the crash-log line, and the stop is over.
    void FinishStop(int cancel, uint32_t threadStatus)
    {
        if (!cancel && threadStatus == TRV_STATUS_FAILED && !IsAborted()) {
            SetProcessStatus(TRV_STATUS_FAILED);
            SetStatusString("Operation Failed");
        } else {
            SetFinalStatus(cancel);
        }
        LogStopOperation();
        SetStopInProgress(0);
    }

    // The error limits of a run, with the user's option "Abort Operation if
    // Too Many Errors" on: more failed files than MaxTotalErrors aborts it
    // with 100130, else more consecutive failures than MaxConsErrors with
    // 100131. An abort already set stays.
    void CheckErrorLimits(uint32_t errors, uint32_t consecutive)
    {
        if (!m_UserConfig || !m_UserConfig->GetAdvancedOption("Abort Operation if Too Many Errors") ||
            GetAbortCode() != TRV_HBK_NO_ABORT_CODE)
            return;
        if (errors > m_UserConfig->GetMaxTotalErrors())
            SetAborted(TRV_ERR_TOO_MANY_ERRORS);
        else if (consecutive > m_UserConfig->GetMaxConsErrors())
            SetAborted(TRV_ERR_TOO_MANY_CONSEC);
    }

    // Pause and Continue of an engine whose threads wait on a pause event:
    // the event reset with the paused text; the event set with the running
    // text (UpdateStatusString for none). 1.
    int PauseRun(TRV_Event* pauseEvent)
    {
        pauseEvent->Reset();
        SetStatusString(TRV_HBK_STATUS_PAUSED);
        return 1;
    }
    int ContinueRun(TRV_Event* pauseEvent, const char* runningText)
    {
        pauseEvent->Set();
        if (runningText)
            SetStatusString(runningText);
        else
            UpdateStatusString();
        return 1;
    }

    // SaveState and LoadState of an engine whose state is its report: the
    // report written to the file, then the engine's state cleared; the
    // state cleared, then the report read back from the file (a failure is
    // reported with the file's path).
    template <class Report>
    int SaveReportState(Report& report, const char* path)
    {
        uint32_t error = 0;
        if (!report.Save(path, nullptr, nullptr, &error))
            return 0;
        return ClearState();
    }
    template <class Report>
    int LoadReportState(Report& report, const char* path)
    {
        ClearState();
        uint32_t error = 0;
        if (!report.Load(path, 1, nullptr, &error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Error loading task state from - %s", path ? path : "");
            return 0;
        }
        return 1;
    }

public:
    // A report title or label with every word "$COMMAND" (any letter case)
    // replaced by the command name: words are separated by blanks and
    // joined by one blank; the first word that does not fit the buffer ends
    // the text. An empty text gives "". 1 (0 for no buffer).
    static int ExpandCommandText(const char* text, const char* commandName, char* buffer, uint32_t size)
    {
        if (!buffer || !size)
            return 0;
        buffer[0] = '\0';
        const char* p = text ? text : "";
        uint32_t used = 0;
        for (;;) {
            while (*p == ' ')
                ++p;
            if (!*p)
                break;
            const char* start = p;
            while (*p && *p != ' ')
                ++p;
            std::string token(start, std::min<size_t>(static_cast<size_t>(p - start), TRV_MAX_NAME - 1));
            if (token[0] == '$') {
                std::string upper = token;
                for (char& c : upper)
                    c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
                if (upper == "$COMMAND")
                    token = commandName ? commandName : "";
            }
            const uint32_t blank = used ? 1 : 0;
            if (used + blank + token.size() + 1 > size)
                break;
            if (blank)
                buffer[used++] = ' ';
            memcpy(buffer + used, token.data(), token.size());
            used += static_cast<uint32_t>(token.size());
            buffer[used] = '\0';
        }
        return 1;
    }

    // Prints each field of a results object as "%-30s - %s" (name and
    // value), or "%-30s" alone when the value is empty.
    static void ShowResultFields(const TRV_ConfigObj* results, FILE* stream)
    {
        for (uint32_t i = 0; results && i < results->GetFieldCount(); ++i) {
            TRV_Field* field = nullptr;
            if (!results->GetFieldByIndex(i, &field) || !field)
                continue;
            const char* value = field->GetValue();
            if (!value || !*value)
                fprintf(stream, "%-30s\n", field->GetName());
            else
                fprintf(stream, "%-30s - %s\n", field->GetName(), value);
        }
    }

protected:
    // Files per second of a run: 0 when no file was seen or no time passed.
    static double CalcFilesPerSec(uint32_t files, uint64_t milliseconds)
    {
        if (!files || !milliseconds)
            return 0.0;
        return static_cast<double>(files) / (static_cast<double>(milliseconds) / 1000.0);
    }

private:
    void AddCrashLogLine(const char* what, const char* text)
    {
        if (m_UserConfig)
            m_UserConfig->GetCrashLog()->AddMessage(0, "%-20s %s", what, text ? text : "");
    }

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_ActionCtrl* m_ActionCtrl = nullptr;
    std::atomic<int> m_EndedWithWarnings{0};
    std::atomic<uint32_t> m_ProcessStatus{TRV_STATUS_IDLE};
    mutable std::mutex m_StatusLock;
    char m_StatusString[TRV_HBK_STATUS_TEXT] = {};
    std::atomic<int> m_Stopped{0};
    std::atomic<int> m_Aborted{0};
    std::atomic<uint32_t> m_AbortCode{TRV_HBK_NO_ABORT_CODE};
    std::atomic<int> m_Stopping{0};
};
