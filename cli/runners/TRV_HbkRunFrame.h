// TRV_HbkRunFrame: the frame every local operation of the command-line
// utility runs in - the common processing options, the console run loop
// with its progress line, the Esc (and Ctrl-C) abort, the final status, the
// summary, the error list and the error file. Bound to the tool; used by
// the runners on the main thread while the engine runs on its own.
//
// Results: ParseProcessOptions 0 only for an invalid overwrite mode or
// file scanning mode.
// WaitForOperation gives 1 when the operation completed (with or without
// errors) or the user stopped it, and 0 when it failed or was aborted by
// the engine, so that the program's exit code tells scripts about it. The
// summary it prints ends with the final status ("Operation Canceled
// (partial results)" after Esc or Ctrl-C) and the number of errors, which
// are then listed; the same lines go into the engine's results, which every
// report saved afterwards carries.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "commands/TRV_Command.h"
#include "configobj/TRV_SettingRange.h"

class TRV_ConfigObj;
class TRV_FileScanner;
class TRV_HbkContext;
class TRV_HbkProcessManager;
class TRV_HbkTool;
class TRV_ProcessLog;
class TRV_ProcessOptions;

// Milliseconds between two passes of the run loop.
constexpr uint32_t TRV_HBK_POLL_INTERVAL = 200;
// Milliseconds between two updates of the disk monitor's live status line:
// a change shows within a few tens of milliseconds.
constexpr uint32_t TRV_HBK_MONITOR_POLL_INTERVAL = 25;
// Milliseconds at least between two redraws of the monitor's line.
constexpr uint32_t TRV_HBK_MONITOR_REDRAW_GAP = 2;
// The summary fields the frame adds to the engine's results (and so to the
// report saved afterwards): the final status, the number of errors, and
// the first errors by name.
constexpr const char* TRV_HBK_FIELD_STATUS = "Status";
constexpr const char* TRV_HBK_FIELD_ERRORS = "Errors";
constexpr uint32_t TRV_HBK_NAMED_ERRORS = 10;
// The bounds of the thread and delay options: the worker threads of the
// process options (a larger value there means 1), the worker threads of the
// analysis runners (a larger value means the bound, as their help says).
// The scanner threads and the delay after each file are bounded by their
// settings' rows (TRV_HbkMaxScanners, TRV_HbkMaxFileDelay).
constexpr uint32_t TRV_HBK_MAX_STREAMS = 32;
constexpr uint32_t TRV_HBK_MAX_ANALYSIS_STREAMS = 64;

// What the utility accepts for a process-options setting (its key): the
// range of the setting's row, at most the utility's own ceiling.
TRV_SettingRange TRV_HbkSettingRange(const char* key, uint32_t ceiling);
// The most scanner threads: the maximum of the setting's row.
uint32_t TRV_HbkMaxScanners();
// The longest delay after each file, in milliseconds: the maximum of the
// setting's row.
uint32_t TRV_HbkMaxFileDelay();

class TRV_HbkRunFrame {
public:
    explicit TRV_HbkRunFrame(TRV_HbkTool* tool) : m_Tool(tool) {}

    int ParseProcessOptions(TRV_ProcessOptions* options);
    // The bits of the "-copy_*" options given (attributes 0x1, owner 0x2,
    // times 0x4, ACL 0x8 and 0x20, directory times 0x100; "-copy_all"
    // 0x2F): the copy metadata of a copy, a sync and a real-time sync.
    uint32_t CopyMetaDataOptions() const;
    // "-file_scanner": "sequential" walks the inputs one after another (one
    // scanner thread), "parallel" walks them at once, a directory a task
    // (at least one scanner per processor). 0, with the message, for
    // another value.
    int ParseFileScanner(TRV_ProcessOptions* options);
    // The thread options of the analysis runners: "scanners", "scan_mode"
    // (0 or 1) and, with streams, "streams" or else "workers" (0 counts as
    // 1, a larger value as the bound).
    void ParseScanOptions(TRV_ProcessOptions* options, int streams);
    // The settings a new analysis takes from the machine: one scanner and
    // one worker per processor (within the bounds above) and the scan mode
    // that shares every directory among the scanners. A saved command keeps
    // its own.
    static void ApplyMachineDefaults(TRV_ProcessOptions* options, uint32_t processors);
    // The same with the processors online.
    static void ApplyMachineDefaults(TRV_ProcessOptions* options);
    // The same for a run whose workers are fed by its scanners and do
    // little with a file (the classification): the processors are shared,
    // a quarter of them (rounded up) to the workers and the rest (at
    // least one) to the scanners, so that the run has no more busy threads
    // than processors.
    static void ApplySharedMachineDefaults(TRV_ProcessOptions* options, uint32_t processors);
    static void ApplySharedMachineDefaults(TRV_ProcessOptions* options);
    // "file_delay" onto an engine's file scanner (at most the bound).
    void ApplyFileDelay(TRV_FileScanner* scanner);
    int WaitForOperation(TRV_HbkContext* context, TRV_HbkProcessManager* manager);
    // Redraws the engine's progress line (unless quietProgress) until the
    // engine ends or the user presses Esc, clears the line and stops the
    // engine; 1 when the user ended it.
    static int WatchProgress(TRV_HbkProcessManager* manager, bool quietProgress);
    void ShowStatus(TRV_HbkProcessManager* manager);
    void ShowErrors(TRV_ProcessLog* log);
    // Writes the error file; the path written, or "" (not checked further).
    void SaveProcessErrors(TRV_ProcessLog* log);
    // Prints every field as "%-30s - %s".
    static void ShowResults(TRV_ConfigObj* object);
    // The final status as the summary shows it, from the process status:
    // the engine's own final text (engineText) where it names that outcome
    // (and always for an aborted run), else the common text.
    static std::string FinalStatusText(uint32_t status, const std::string& engineText);
    // "Status" and, with errors, "Errors" into the results.
    static void AddStatusFields(TRV_ConfigObj* results, const std::string& status, uint32_t errors);
    // "Error 1" ... "Error 10" ("PATH - reason") and "More Errors".
    static void AddErrorFields(TRV_ConfigObj* results, TRV_ProcessLog* log);
    // Reads a saved command's settings into the operation of its type; when
    // they cannot be read, says so ("Error loading <what> command - <name>")
    // and gives 0.
    template <class Operation>
    static int LoadCommand(Operation* operation, TRV_Command* command, const char* what)
    {
        if (operation->Deserialize(command->GetData()))
            return 1;
        printf("Error loading %s command - %s\n", what, command->GetName());
        return 0;
    }
    // 1 when the last WaitForOperation was ended by the user (Esc, Ctrl-C).
    int WasAborted() const { return m_Aborted; }

private:
    TRV_HbkTool* m_Tool;
    int m_Aborted = 0;
};
