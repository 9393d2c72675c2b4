/*
 * Turns one sync action and its outcome into a single log line and passes it to TRV_RunLog, which
 * does the storing. AddAction picks the text or the CSV builder by the log's format; both take the
 * action word from GetActionWord, the figures from SsyncFigures and the order of the paths from
 * SsyncNames. An unknown action type travels through them as an empty line, which AddAction
 * reports and refuses. Init has to prepare the log with the operation's directory and options
 * first.
 */
#include "rts/TRV_SsyncLog.h"

#include <cinttypes>
#include <cstdio>

#include "core/TRV_Reporter.h"
#include "rts/TRV_SsyncAction.h"
#include "settings/TRV_SsyncOperation.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_String.h"

namespace {

constexpr uint32_t kSsyncFlushLines = 5000;

// The names of a line in their order: the local name first for uploads and
// local deletions, the remote name first for downloads.
void SsyncNames(uint32_t type, const std::string& local, const std::string& remote, std::string* first,
                std::string* second)
{
    // Only the two file transfers fill the second name; for the other types it stays as the caller
    // passed it, and the builders leave it out.
    switch (type) {
    case TRV_SSYNC_UPLOAD_FILE:
        *first = local;
        *second = remote;
        return;
    case TRV_SSYNC_DOWNLOAD_FILE:
        *first = remote;
        *second = local;
        return;
    case TRV_SSYNC_UPLOAD_DIR:
    case TRV_SSYNC_DELETE_SOURCE_DIR:
    case TRV_SSYNC_DELETE_SOURCE_FILE:
        *first = local;
        return;
    // Reached by directory downloads and both deletions on the destination, whose subject is the
    // remote path.
    default:
        *first = remote;
        return;
    }
}

// Each of the three buffers must hold at least 64 bytes, since the pointers carry no size. Seconds
// and rate get two decimals: 1.234 becomes "1.23 Sec".
void SsyncFigures(uint64_t size, double seconds, double rate, char* sizeText, char* timeText, char* rateText)
{
    TRV_FormatSize(size, sizeText, 64);
    snprintf(timeText, 64, "%.2f Sec", seconds);
    snprintf(rateText, 64, "%.2f MB/Sec", rate);
}

}  // namespace

TRV_SsyncLog::TRV_SsyncLog() : TRV_RunLog("TRV_SsyncLog", kSsyncFlushLines) {}

int TRV_SsyncLog::Init(TRV_HbkConfigUser*, const TRV_SsyncOperation* operation)
{
    // The command name goes through NamePart before it becomes part of the file series, so two
    // commands whose reduced names are equal share one series.
    return Prepare(operation->GetSyncLogDirectory(), operation->GetSyncLogOptions(),
                   "harbrook_ssync_log_" + NamePart(operation->GetCommandName()),
                   "The specified sync log directory does not exist - %s");
}

const char* TRV_SsyncLog::GetActionWord(uint32_t actionType, int32_t replacesFile)
{
    switch (actionType) {
    case TRV_SSYNC_UPLOAD_DIR:
        return "Upload Dir";
    case TRV_SSYNC_DOWNLOAD_DIR:
        return "Download Dir";
    case TRV_SSYNC_UPLOAD_FILE:
        // The replace flag changes the wording for file transfers only; directories and deletions
        // ignore it.
        return replacesFile ? "Upload File" : "Upload New File";
    case TRV_SSYNC_DOWNLOAD_FILE:
        return replacesFile ? "Download File" : "Download New File";
    case TRV_SSYNC_DELETE_SOURCE_DIR:
        return "Delete Source Dir";
    case TRV_SSYNC_DELETE_DEST_DIR:
        return "Delete Dest Dir";
    case TRV_SSYNC_DELETE_SOURCE_FILE:
        return "Delete Source File";
    case TRV_SSYNC_DELETE_DEST_FILE:
        return "Delete Dest File";
    default:
        return nullptr;
    }
}

// Builds the fixed columns first and appends the paths last, where their varying length cannot
// shift a column. A null status leaves its column blank.
std::string TRV_SsyncLog::BuildActionStringText(uint32_t actionId, uint32_t actionType, int32_t replacesFile,
                                                 uint64_t size, double seconds, double rate,
                                                 const std::string& localName, const std::string& remoteName,
                                                 const char* status)
{
    const char* word = GetActionWord(actionType, replacesFile);
    if (!word)
        return std::string();
    char sizeText[64], timeText[64], rateText[64];
    SsyncFigures(size, seconds, rate, sizeText, timeText, rateText);
    // Holds just the fixed columns. The paths are added to the std::string afterwards, so a long
    // path is not cut at 512 bytes.
    char buffer[512];
    // The id is filled with zeros to eight digits, 42 giving "00000042". The other widths are
    // minimums; 18 fits the longest action word, "Delete Source File", exactly.
    snprintf(buffer, sizeof(buffer), "%.8" PRIu32 " %s %s %-8s %-18s %-12s %-12s %-14s ", actionId,
             DateText("/").c_str(), TimeText().c_str(), status ? status : "", word, sizeText, timeText, rateText);
    std::string first, second;
    SsyncNames(actionType, localName, remoteName, &first, &second);
    std::string line = buffer;
    if (actionType == TRV_SSYNC_UPLOAD_FILE || actionType == TRV_SSYNC_DOWNLOAD_FILE)
        line += first + " --> " + second;
    else
        line += first;
    return line;
}

std::string TRV_SsyncLog::BuildActionStringCsv(uint32_t actionId, uint32_t actionType, int32_t replacesFile,
                                                uint64_t size, double seconds, double rate,
                                                const std::string& localName, const std::string& remoteName,
                                                const char* status)
{
    const char* word = GetActionWord(actionType, replacesFile);
    if (!word)
        return std::string();
    char sizeText[64], timeText[64], rateText[64];
    SsyncFigures(size, seconds, rate, sizeText, timeText, rateText);
    // The id starts the line without padding or quoting; each further field brings its own comma
    // in front, so no comma is left at the end.
    std::string line = std::to_string(actionId);
    auto add = [&line](const std::string& field) {
        line += ",";
        TRV_CsvAppend(line, field.c_str());
    };
    add(DateText("/"));
    add(TimeText());
    add(status ? status : "");
    add(word);
    add(sizeText);
    add(timeText);
    add(rateText);
    std::string first, second;
    SsyncNames(actionType, localName, remoteName, &first, &second);
    add(first);
    // The last column exists only for file transfers: their lines have ten fields, those of
    // directories and deletions nine.
    if (actionType == TRV_SSYNC_UPLOAD_FILE || actionType == TRV_SSYNC_DOWNLOAD_FILE)
        add(second);
    return line;
}

int TRV_SsyncLog::AddAction(uint32_t actionId, uint32_t actionType, int32_t replacesFile, uint64_t size,
                            double seconds, double rate, const std::string& localName, const std::string& remoteName,
                            const char* status)
{
    std::string line;
    switch (GetFormat()) {
    case TRV_RUN_LOG_TEXT:
        line = BuildActionStringText(actionId, actionType, replacesFile, size, seconds, rate, localName, remoteName,
                                     status);
        break;
    case TRV_RUN_LOG_CSV:
        line = BuildActionStringCsv(actionId, actionType, replacesFile, size, seconds, rate, localName, remoteName,
                                    status);
        break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SsyncLog::AddAction: invalid log format - %" PRIu32, GetFormat());
        return 0;
    }
    // Both builders return an empty string only for an action type without a word, as a valid line
    // holds at least the id.
    if (line.empty()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SsyncLog::AddAction: BuildActionString(%" PRIu32 ") internal error", GetFormat());
        return 0;
    }
    return AddLine(std::move(line));
}

// Logs ProcessedSize, the bytes actually handled, and not the FileSize the action was queued with.
// The action must not be null.
int TRV_SsyncLog::AddAction(const TRV_SsyncAction* action, const char* status)
{
    return AddAction(action->ActionId, action->ActionType, action->ReplacesFile, action->ProcessedSize,
                     action->ProcessTime, action->TransferRate, action->SourceName, action->DestName, status);
}
