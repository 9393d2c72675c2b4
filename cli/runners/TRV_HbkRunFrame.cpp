/*
 * Turns command-line options into process settings and carries a started operation through to its
 * printed summary. Parsing changes the settings object in place; -file_scanner is applied before
 * the single scan options, so that these can override it. WaitForOperation drives the second half:
 * WatchProgress polls the manager until it stops running or Esc is pressed, then the final status
 * and the error count go into the manager's results object, from which the console summary is
 * printed. The manager has to be started first, as one that is not running ends the wait at once.
 */
#include "runners/TRV_HbkRunFrame.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Types.h"
#include "engine/TRV_HbkProcessManager.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "logs/TRV_ProcessLog.h"
#include "logs/TRV_ProcessOp.h"
#include "options/TRV_ProcessOptions.h"
#include "platform/TRV_ConsoleKeyboard.h"
#include "process/TRV_CpuCount.h"
#include "scan/TRV_FileScanner.h"
#include "text/TRV_DateTime.h"
#include "text/TRV_Time.h"
#include "tool/TRV_HbkContext.h"
#include "tool/TRV_HbkTool.h"

namespace {

// The option's value as an unsigned number (0 for text that is not one).
uint32_t Number(TRV_HbkTool* tool, const char* name)
{
    std::string text = tool->GetOption(name, TRV_MAX_NAME);
    // Leading digits count and the rest is dropped: "12x" gives 12 and "x12" gives 0, which
    // several callers turn into 1.
    return static_cast<uint32_t>(strtoul(text.c_str(), nullptr, 10));
}

// Lists one spelling for each mode, while ParseProcessOptions takes further ones, such as GEN-NAME
// for RENAME; a new mode has to be added in both places.
void PrintOverwriteModes(const std::string& value)
{
    if (value.empty())
        printf("Invalid file overwrite mode.\n\n");
    else
        printf("Invalid file overwrite mode - '%s'\n\n", value.c_str());
    printf("Specify one of the following modes:\n\n");
    printf("ALWAYS - always overwrite existing files.\n");
    printf("SKIP - always skip existing files.\n");
    printf("NEW - overwrite if the source file is newer.\n");
    printf("RENAME - generate a unique file file.\n");
}

// Sets a summary field, replacing the one of that name a run before left.
void SetField(TRV_ConfigObj* results, const char* name, const char* value)
{
    results->DeleteField(name);
    results->AddField(name, value, 1);
}

}  // namespace

uint32_t TRV_HbkMaxScanners()
{
    // The limit is read from the setting's own range, so the command line follows when that range
    // changes.
    return TRV_ProcessOptions::RangeOf(TRV_PROCESS_DIR_SCAN_THREADS).Maximum;
}

uint32_t TRV_HbkMaxFileDelay()
{
    return TRV_ProcessOptions::RangeOf("FileDelay").Maximum;
}

TRV_SettingRange TRV_HbkSettingRange(const char* key, uint32_t ceiling)
{
    return TRV_ProcessOptions::RangeOf(key).Capped(ceiling);
}

// Gives 0, with the message printed, only for an unknown -file_scanner or overwrite mode; numbers
// out of range are adjusted or ignored instead. Settings made before the failing option stay
// changed, so after 0 the object is partly filled.
int TRV_HbkRunFrame::ParseProcessOptions(TRV_ProcessOptions* options)
{
    TRV_HbkTool* tool = m_Tool;
    if (tool->HasOption("move"))
        options->SetDoMove(1);
    if (tool->HasOption("verify"))
        options->SetCopyMetaData(options->GetCopyMetaData() | 0x80);
    if (tool->HasOption("wipe"))
        options->SetDoWipe(1);
    // The first name in this order that was given wins and the others are not read: with
    // -stream_count 4 and -threads 8 the 4 is used.
    for (const char* name : {"stream_count", "worker_count", "streams", "workers", "threads"}) {
        if (tool->HasOption(name)) {
            uint32_t value = Number(tool, name);
            // A count above the maximum falls back to one stream, not to the maximum.
            options->SetStreamCount(value == 0 || value > TRV_HBK_MAX_STREAMS ? 1 : value);
            break;
        }
    }
    if (tool->HasOption("file_delay"))
        options->SetFileDelay(std::min<uint32_t>(Number(tool, "file_delay"), TRV_HbkMaxFileDelay()));
    if (tool->HasOption("block_delay"))
        options->SetBlockDelay(std::min<uint32_t>(Number(tool, "block_delay"), 100));
    if (tool->HasOption("retry_count"))
        options->SetRetryCount(std::min<uint32_t>(Number(tool, "retry_count"), 1000));
    if (tool->HasOption("retry_delay")) {
        uint32_t value = Number(tool, "retry_delay");
        // Kept within 1 to 3600: 0 becomes 1 and 7200 becomes 3600.
        options->SetRetryTimeOut(value == 0 ? 1 : std::min<uint32_t>(value, 3600));
    }
    if (tool->HasOption("max_pending_task")) {
        uint32_t value = Number(tool, "max_pending_task");
        // Kept within 1000 to 100000: 500 becomes 1000, 5000 stays and 200000 becomes 100000.
        options->SetMaxPendingTask(value < 1000 ? 1000 : std::min<uint32_t>(value, 100000));
    }
    // Has to come before -scan_mode and the thread options below: it sets both the mode and the
    // thread count, and would overwrite what they ask for if it ran after them.
    if (!ParseFileScanner(options))
        return 0;
    if (tool->HasOption("scan_mode")) {
        uint32_t value = Number(tool, "scan_mode");
        if (value <= 1)
            options->SetDirScanMode(value);
    }
    if (tool->HasOption("max_input_list"))
        options->SetMaxInputList(Number(tool, "max_input_list"));
    const char* scanThreads = tool->HasOption("scan_threads") ? "scan_threads"
                              : tool->HasOption("scanners")   ? "scanners"
                                                              : nullptr;
    if (scanThreads) {
        uint32_t value = Number(tool, scanThreads);
        // A count outside the range is ignored, which leaves the saved value or the one
        // -file_scanner chose. ParseScanOptions treats the same mistake differently and moves the
        // count to the nearest limit.
        if (TRV_ProcessOptions::RangeOf(TRV_PROCESS_DIR_SCAN_THREADS).Holds(value))
            options->SetDirScanThreads(value);
    }
    // The help names the option "-overwrite_mode"; "-overwrite" is its
    // older spelling. The modes go by their names too.
    const char* overwrite = tool->HasOption("overwrite_mode") ? "overwrite_mode"
                            : tool->HasOption("overwrite")    ? "overwrite"
                                                              : nullptr;
    if (overwrite) {
        std::string value = tool->GetOption(overwrite, TRV_MAX_NAME);
        std::string upper;
        // Only ASCII letters are changed, so matching the mode names does not depend on the
        // locale.
        for (char c : value)
            upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        if (upper == "ALWAYS" || upper == "OVERWRITE")
            options->SetOverwriteMode(0);
        else if (upper == "SKIP")
            options->SetOverwriteMode(1);
        else if (upper == "RENAME" || upper == "GEN-NAME")
            options->SetOverwriteMode(2);
        else if (upper == "NEW" || upper == "NEWER" || upper == "IF-NEWER")
            options->SetOverwriteMode(3);
        else {
            PrintOverwriteModes(value);
            return 0;
        }
    }
    // The bits are added to those already there, so the 0x80 of -verify and the bits of a saved
    // command survive. It also means that no option here can switch a bit off.
    options->SetCopyMetaData(options->GetCopyMetaData() | CopyMetaDataOptions());
    return 1;
}

// Collects the bits of every -copy option given. -copy_all is 0x1 + 0x2 + 0x4 + 0x8 + 0x20 = 0x2F,
// which leaves out the 0x100 of -copy_dtime; giving both yields 0x12F. The real-time sync runner
// uses this too, so a changed bit reaches both kinds of command.
uint32_t TRV_HbkRunFrame::CopyMetaDataOptions() const
{
    const struct {
        const char* Name;
        uint32_t Bits;
    } metadata[] = {{"copy_attr", 0x1},  {"copy_owner", 0x2}, {"copy_time", 0x4}, {"copy_dacl", 0x8},
                    {"copy_sacl", 0x20}, {"copy_dtime", 0x100}, {"copy_all", 0x2F}};
    uint32_t bits = 0;
    for (const auto& item : metadata) {
        if (m_Tool->HasOption(item.Name))
            bits |= item.Bits;
    }
    return bits;
}

// An absent option counts as success and leaves the settings alone; 0 is kept for a name that is
// neither of the two modes.
int TRV_HbkRunFrame::ParseFileScanner(TRV_ProcessOptions* options)
{
    if (!m_Tool->HasOption("file_scanner"))
        return 1;
    const std::string value = m_Tool->GetOption("file_scanner", TRV_MAX_NAME);
    std::string lower;
    for (char c : value)
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == "sequential") {
        options->SetDirScanMode(TRV_SCAN_MODE_TOLERANT);
        options->SetDirScanThreads(1);
        return 1;
    }
    if (lower == "parallel") {
        options->SetDirScanMode(TRV_SCAN_MODE_PERFORMANCE);
        // The lower bound is applied first, so a processor count of 0 still gives one scanner.
        const uint32_t processors = std::min(std::max<uint32_t>(TRV_GetOnlineCpuCount(), 1), TRV_HbkMaxScanners());
        // Raises the thread count but does not lower it: 16 threads already set stay 16 on a
        // machine with 8 processors.
        options->SetDirScanThreads(std::max(options->GetDirScanThreads(), processors));
        return 1;
    }
    printf("Invalid file scanning mode - %s\n\nThe modes of -file_scanner are sequential and parallel.\n",
           value.c_str());
    return 0;
}

// With streams 0 the stream count is left as it is, even when -streams or -workers is on the
// command line.
void TRV_HbkRunFrame::ParseScanOptions(TRV_ProcessOptions* options, int streams)
{
    if (m_Tool->HasOption("scanners")) {
        const uint32_t value = Number(m_Tool, "scanners");
        options->SetDirScanThreads(value == 0 ? 1 : std::min(value, TRV_HbkMaxScanners()));
    }
    if (m_Tool->HasOption("scan_mode")) {
        const uint32_t value = Number(m_Tool, "scan_mode");
        if (value <= TRV_SCAN_MODE_PERFORMANCE)
            options->SetDirScanMode(value);
    }
    const char* workers = m_Tool->HasOption("streams")   ? "streams"
                          : m_Tool->HasOption("workers") ? "workers"
                                                         : nullptr;
    if (streams && workers) {
        const uint32_t value = Number(m_Tool, workers);
        options->SetStreamCount(value == 0 ? 1 : std::min(value, TRV_HBK_MAX_ANALYSIS_STREAMS));
    }
}

// Overwrites the scan threads, the streams and the scan mode without looking at their old values,
// so it has to run before ParseScanOptions if the command line is to win.
void TRV_HbkRunFrame::ApplyMachineDefaults(TRV_ProcessOptions* options, uint32_t processors)
{
    const uint32_t count = std::max<uint32_t>(processors, 1);
    options->SetDirScanThreads(std::min(count, TRV_HbkMaxScanners()));
    options->SetStreamCount(std::min(count, TRV_HBK_MAX_ANALYSIS_STREAMS));
    options->SetDirScanMode(TRV_SCAN_MODE_PERFORMANCE);
}

void TRV_HbkRunFrame::ApplyMachineDefaults(TRV_ProcessOptions* options)
{
    ApplyMachineDefaults(options, TRV_GetOnlineCpuCount());
}

// Divides the processors between workers and scanners instead of giving each the full number. A
// quarter, rounded up, goes to the workers: 8 processors give (8 + 3) / 4 = 2 workers and 6
// scanners, and 1 processor gives one of each, before the maximums apply.
void TRV_HbkRunFrame::ApplySharedMachineDefaults(TRV_ProcessOptions* options, uint32_t processors)
{
    // Needed for the scan mode; both counts it sets are replaced below.
    ApplyMachineDefaults(options, processors);
    const uint32_t count = std::max<uint32_t>(processors, 1);
    const uint32_t workers = (count + 3) / 4;
    options->SetStreamCount(std::min(workers, TRV_HBK_MAX_ANALYSIS_STREAMS));
    options->SetDirScanThreads(std::min(std::max<uint32_t>(count - workers, 1), TRV_HbkMaxScanners()));
}

void TRV_HbkRunFrame::ApplySharedMachineDefaults(TRV_ProcessOptions* options)
{
    ApplySharedMachineDefaults(options, TRV_GetOnlineCpuCount());
}

void TRV_HbkRunFrame::ApplyFileDelay(TRV_FileScanner* scanner)
{
    if (m_Tool->HasOption("file_delay"))
        scanner->SetFileDelay(std::min(Number(m_Tool, "file_delay"), TRV_HbkMaxFileDelay()));
}

// Redraws one status line in place until the operation ends or the user stops it, and gives 1 only
// for Esc.
int TRV_HbkRunFrame::WatchProgress(TRV_HbkProcessManager* manager, bool quietProgress)
{
    int aborted = 0;
    size_t printed = 0;
    while (manager->GetProcessStatus() == TRV_STATUS_RUNNING) {
        if (!quietProgress) {
            manager->UpdateStatusString();
            // The four blanks cover the tail of the line before when the new one is up to four
            // characters shorter.
            std::string line = manager->GetStatusString() + "    ";
            fputs(line.c_str(), stdout);
            fflush(stdout);
            printed = line.size();
        }
        // The engine's thread ending wakes the loop at once.
        if (manager->Wait(TRV_HBK_POLL_INTERVAL) == 0)
            TRV_Sleep(TRV_HBK_POLL_INTERVAL);
        if (!quietProgress) {
            // Moves the cursor back to the start of the text without erasing it, so the next line
            // is written over this one.
            fputs(std::string(printed, '\b').c_str(), stdout);
            fflush(stdout);
        }
        // KbHit comes first so that GetChar is asked only when a key is waiting. Any other key is
        // read and dropped.
        if (TRV_ConsoleKeyboard::KbHit() && TRV_ConsoleKeyboard::GetChar() == TRV_KEY_ESC) {
            aborted = 1;
            break;
        }
    }
    // The cursor already stands at the start of the last line: blanks wipe it, and the backspaces
    // return there for the summary.
    if (!quietProgress && printed) {
        fputs(std::string(printed, ' ').c_str(), stdout);
        fputs(std::string(printed, '\b').c_str(), stdout);
    }
    // Runs on both ways out of the loop, with 0 after a normal end. WaitForOperation reads the
    // status text it leaves behind.
    manager->StopProcess(aborted);
    return aborted;
}

int TRV_HbkRunFrame::WaitForOperation(TRV_HbkContext* context, TRV_HbkProcessManager* manager)
{
    // The progress line is redrawn only on a terminal; elsewhere (a pipe, a
    // file) the output holds the wait line instead.
    const bool quietProgress = m_Tool->HasOption("no_progress") || !TRV_ConsoleKeyboard::IsOutputTerminal();
    if (quietProgress)
        printf("Please Wait, Operation In Progress ...\n\n");
    fflush(stdout);
    m_Aborted = WatchProgress(manager, quietProgress);
    // The text StopProcess leaves is the final status; the engine's own
    // figures line replaces it on the next refresh.
    const std::string finalText = manager->GetStatusString();
    manager->UpdateStatusString();
    printf("%s\n\n", manager->GetStatusString().c_str());
    manager->UpdateCounters(context->GetCounters());
    TRV_ProcessLog* log = manager->GetProcessLog();
    // A manager without a log counts as having no errors, which also keeps the null log away from
    // the error steps below.
    const uint32_t errors = log ? log->GetOperationCount() : 0;
    // Has to precede ShowStatus, which prints whatever the results hold. The single errors are
    // added only after it, so they do not appear twice on the console.
    AddStatusFields(manager->GetResults(), FinalStatusText(manager->GetProcessStatus(), finalText), errors);
    ShowStatus(manager);
    if (errors) {
        ShowErrors(log);
        if (m_Tool->GetUserConfig()->GetSaveProcessLogs())
            SaveProcessErrors(log);
        // The report names the errors too (the console list is above).
        AddErrorFields(manager->GetResults(), log);
    }
    printf("\n");
    fflush(stdout);
    uint32_t status = manager->GetProcessStatus();
    // Stopping with Esc counts as success, whatever status the manager reports; an aborted status
    // without Esc gives 0.
    if (m_Aborted)
        return 1;
    return status == TRV_STATUS_FAILED || status == TRV_STATUS_ABORTED ? 0 : 1;
}

std::string TRV_HbkRunFrame::FinalStatusText(uint32_t status, const std::string& engineText)
{
    return TRV_HbkProcessManager::FinalStatusText(status, engineText);
}

void TRV_HbkRunFrame::AddStatusFields(TRV_ConfigObj* results, const std::string& status, uint32_t errors)
{
    if (!results)
        return;
    SetField(results, TRV_HBK_FIELD_STATUS, status.c_str());
    if (errors)
        SetField(results, TRV_HBK_FIELD_ERRORS, std::to_string(errors).c_str());
}

// Adds fields "Error 1", "Error 2" and so on, each holding "name - description", up to
// TRV_HBK_NAMED_ERRORS. Entries without an item are passed over and use up no number.
void TRV_HbkRunFrame::AddErrorFields(TRV_ConfigObj* results, TRV_ProcessLog* log)
{
    if (!results || !log)
        return;
    uint32_t number = 0;
    for (auto* node = log->GetOperationList()->GetHead(); node; node = node->m_Next) {
        TRV_ProcessOp* item = node->m_Item;
        if (!item)
            continue;
        if (++number > TRV_HBK_NAMED_ERRORS) {
            // With three errors above the limit the field reads "3 more in the process log".
            const uint32_t more = log->GetOperationCount() - TRV_HBK_NAMED_ERRORS;
            SetField(results, "More Errors", (std::to_string(more) + " more in the process log").c_str());
            break;
        }
        const std::string name = "Error " + std::to_string(number);
        const std::string value = std::string(item->GetName() ? item->GetName() : "") + " - " +
                                  (item->GetDescription() ? item->GetDescription() : "");
        SetField(results, name.c_str(), value.c_str());
    }
}

void TRV_HbkRunFrame::ShowStatus(TRV_HbkProcessManager* manager)
{
    TRV_ConfigObj* results = manager->GetResults();
    if (!results)
        return;
    for (uint32_t i = 0; i < results->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!results->GetFieldByIndex(i, &field) || !field)
            continue;
        // A field without a value is printed as its name alone, with no dash.
        const char* value = field->GetValue();
        if (value && *value)
            printf("%-18s - %s\n", field->GetName(), value);
        else
            printf("%-18s\n", field->GetName());
    }
}

void TRV_HbkRunFrame::ShowErrors(TRV_ProcessLog* log)
{
    printf("\n\nErrors:\n\n");
    for (auto* node = log->GetOperationList()->GetHead(); node; node = node->m_Next) {
        TRV_ProcessOp* item = node->m_Item;
        printf("%-32s %s\n", item ? item->GetDescription() : "", item ? item->GetName() : "");
    }
    printf("\n");
}

// Writes the log as text into the configured directory if that exists, else the user's directory,
// else the place TRV_GetSystemDisk gives.
void TRV_HbkRunFrame::SaveProcessErrors(TRV_ProcessLog* log)
{
    char directory[TRV_MAX_PATH] = "";
    const char* configured = m_Tool->GetUserConfig()->GetProcessLogsDirectory();
    if (configured && *configured && TRV_IsDirExists(configured))
        snprintf(directory, sizeof(directory), "%s", configured);
    else if (!TRV_GetUserDir(directory, sizeof(directory)) || !TRV_IsDirExists(directory))
        TRV_GetSystemDisk(directory, sizeof(directory));
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    TRV_GetCurrentDate(&date);
    TRV_GetCurrentTime(&time);
    char name[TRV_MAX_NAME];
    // The day comes first, then month and year, so sorting by name does not sort by time.
    snprintf(name, sizeof(name), "harbrook_process_errors_%.2d%.2d%.2d_%.2d%.2d%.2d.txt", date.Day, date.Month,
             date.Year, time.Hour, time.Minute, time.Second);
    char path[TRV_MAX_PATH];
    if (!TRV_PathJoin(directory, name, path, sizeof(path)))
        return;
    // Two runs in one second keep both files.
    std::string target = path;
    for (int number = 2; TRV_IsFileExists(target.c_str()) && number < 100; ++number) {
        std::string base(path);
        // Cuts the four characters of ".txt" and puts the number before it, always from the first
        // path, so the suffixes do not pile up: "_2.txt", then "_3.txt".
        target = base.substr(0, base.size() - 4) + "_" + std::to_string(number) + ".txt";
    }
    char normal[TRV_MAX_PATH];
    if (TRV_NormalizePath(target.c_str(), normal, sizeof(normal), 1))
        log->SaveTextReport(normal);
}

// Prints any object's fields the way ShowStatus prints the results, with a name column of 30
// instead of 18 characters.
void TRV_HbkRunFrame::ShowResults(TRV_ConfigObj* object)
{
    if (!object)
        return;
    for (uint32_t i = 0; i < object->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!object->GetFieldByIndex(i, &field) || !field)
            continue;
        const char* value = field->GetValue();
        if (value && *value)
            printf("%-30s - %s\n", field->GetName(), value);
        else
            printf("%-30s\n", field->GetName());
    }
}
