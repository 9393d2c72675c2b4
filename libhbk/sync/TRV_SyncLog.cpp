/*
 * Turns a synchronization action into one line of the run's log. Init hands over the report and
 * prepares the log, and has to come first because the report turns the action's directory ids into
 * paths. AddAction picks the text or the CSV builder by the log's format and passes the finished
 * line to AddLine. The builders share the path helpers and signal failure with an empty string,
 * which AddAction reports instead of logging. BuildPendingActionString makes a shorter line for
 * its caller and adds nothing to the log.
 */
#include "sync/TRV_SyncLog.h"

#include <cinttypes>
#include <cstdio>

#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "settings/TRV_SyncOperation.h"
#include "sync/TRV_SyncReport.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_String.h"

namespace {

// What a copy is called in the log, and the bytes it copies. A kept
// conflict is a copy too: the newer edit goes over the older one, which
// stays beside it under its conflict name.
const char* CopyDescription(const tagTRV_SYNC_ACTION* action, uint64_t* bytes)
{
    // The size is that of the side the bytes come from: with a source of 2048 bytes and a
    // destination of 500, a copy to the destination counts 2048 and a copy to the source 500. A
    // conflict leaves the choice to GetActionSize.
    if (action->ActionType == TRV_SYNC_ACTION_KEEP_CONFLICT) {
        *bytes = TRV_SyncReport::GetActionSize(action);
        return "Keep Both Files";
    }
    *bytes = action->ActionType == TRV_SYNC_ACTION_COPY_TO_DEST ? action->SourceSize : action->DestSize;
    return action->DestExists == 1 ? "Update File" : "Create File";
}

}  // namespace

TRV_SyncLog::TRV_SyncLog() : TRV_RunLog("TRV_SyncLog", 5000) {}

int TRV_SyncLog::Init(TRV_HbkConfigUser* /*userConfig*/, TRV_SyncOperation* operation, TRV_SyncReport* report)
{
    // Only the pointer is kept, and each later path lookup goes through the report, so it must
    // live as long as lines are built.
    m_Operation = operation;
    m_Report = report;
    if (!operation)
        return 0;
    return Prepare(operation->GetSyncLogDirectory(), operation->GetSyncLogOptions(),
                   "harbrook_sync_log_" + NamePart(operation->GetCommandName()),
                   "The specified sync log directory does not exist - %s");
}

int TRV_SyncLog::DirPath(int32_t id, std::string* path)
{
    // Negative ids are refused before the cast, which would turn -1 into 4294967295 and look that
    // up as an ordinary id.
    return m_Report && id >= 0 && m_Report->GetPath(static_cast<uint32_t>(id), path);
}

int TRV_SyncLog::FilePath(int32_t id, const char* name, std::string* path)
{
    // On 0 the path may already hold the directory (a null name is refused after the lookup), so
    // callers use it only on 1.
    if (!DirPath(id, path) || !name)
        return 0;
    // One trailing slash is dropped so that exactly one is added again: "/data/" and "/data" both
    // give "/data/a.txt". The root keeps its slash and gets no second one: "/" gives "/a.txt".
    if (path->size() > 1 && path->back() == '/')
        path->pop_back();
    if (*path != "/")
        *path += '/';
    *path += name;
    return 1;
}

int TRV_SyncLog::CopyPaths(const tagTRV_SYNC_ACTION* action, std::string* from, std::string* to)
{
    // A conflict names both sides' files, source first.
    const bool toDest =
        action->ActionType == TRV_SYNC_ACTION_COPY_TO_DEST || action->ActionType == TRV_SYNC_ACTION_KEEP_CONFLICT;
    // Both sides share the one FileName; only the directory ids swap with the direction. If either
    // path fails the result is 0, and from may be filled while to is not.
    if (!FilePath(toDest ? action->SourceDirId : action->DestDirId, action->FileName, from) ||
        !FilePath(toDest ? action->DestDirId : action->SourceDirId, action->FileName, to))
        return 0;
    if (action->Compress == 1) {
        *from += ".gz";
        if (toDest)
            *to += ".gz";
    }
    return 1;
}

std::string TRV_SyncLog::BuildActionStringText(const tagTRV_SYNC_ACTION* action, double seconds, double speed,
                                               const char* status)
{
    char head[128];
    // The id is padded with zeros to eight digits (42 becomes 00000042) and the status with blanks
    // to eight characters, which keeps the columns aligned. The temporary date and time strings
    // live until snprintf returns.
    snprintf(head, sizeof(head), "%.8" PRIu32 " %s %s %-8s ", action->ActionId, DateText("/").c_str(),
             TimeText().c_str(), status ? status : "");
    // Columns an action has no value for stay "NA": a deleted file fills in only the size, a
    // directory action none of the three.
    char size[64] = "NA";
    char time[64] = "NA";
    char rate[64] = "NA";
    const char* description = nullptr;
    std::string paths;
    switch (action->ActionType) {
    case TRV_SYNC_ACTION_COPY_TO_DEST:
    case TRV_SYNC_ACTION_COPY_TO_SRC:
    case TRV_SYNC_ACTION_KEEP_CONFLICT: {
        uint64_t bytes = 0;
        description = CopyDescription(action, &bytes);
        TRV_FormatSize(bytes, size, sizeof(size));
        snprintf(time, sizeof(time), "%.2f Sec", seconds);
        snprintf(rate, sizeof(rate), "%.2f MB/Sec", speed);
        std::string from;
        std::string to;
        if (!CopyPaths(action, &from, &to))
            return std::string();
        if (action->ActionType == TRV_SYNC_ACTION_KEEP_CONFLICT)
            paths = from + " <-> " + to + " (older kept as " + TRV_SyncReport::GetConflictName(action) + ")";
        else
            paths = from + " --> " + to;
        break;
    }
    case TRV_SYNC_ACTION_CREATE_SRC_DIR:
    case TRV_SYNC_ACTION_CREATE_DEST_DIR:
        description = "Create Directory";
        if (!DirPath(action->ActionType == TRV_SYNC_ACTION_CREATE_SRC_DIR ? action->SourceDirId : action->DestDirId,
                     &paths))
            return std::string();
        break;
    case TRV_SYNC_ACTION_DELETE_SRC_FILE:
    case TRV_SYNC_ACTION_DELETE_DEST_FILE: {
        const bool source = action->ActionType == TRV_SYNC_ACTION_DELETE_SRC_FILE;
        description = "Delete File";
        TRV_FormatSize(source ? action->SourceSize : action->DestSize, size, sizeof(size));
        if (!FilePath(source ? action->SourceDirId : action->DestDirId, action->FileName, &paths))
            return std::string();
        break;
    }
    // By its handling here, TRV_SYNC_ACTION_UNUSED is the deletion of a source directory: it takes
    // SourceDirId, and the CSV and pending lines treat it the same way.
    case TRV_SYNC_ACTION_UNUSED:
    case TRV_SYNC_ACTION_DELETE_DEST_DIR:
        description = "Delete Directory";
        if (!DirPath(action->ActionType == TRV_SYNC_ACTION_UNUSED ? action->SourceDirId : action->DestDirId, &paths))
            return std::string();
        break;
    default:
        return std::string();
    }
    char columns[256];
    // The three value fields hold at most 63 characters each and the description fits its 18, so
    // the result is at most 211 characters and the buffer cannot cut it. The paths can be longer
    // and are appended as a string.
    snprintf(columns, sizeof(columns), "%-18s %-12s %-12s %-14s ", description, size, time, rate);
    return std::string(head) + columns + paths;
}

std::string TRV_SyncLog::BuildActionStringCsv(const tagTRV_SYNC_ACTION* action, double seconds, double speed,
                                              const char* status)
{
    // Fields are separated by a comma and a space; a field that holds a
    // comma, a quote or a line break is quoted.
    std::string line = std::to_string(action->ActionId);
    // Each field brings its own separator in front, so the id that starts the line goes in without
    // add. A plain line has nine fields, a copy ten (two paths) and a kept conflict eleven (the
    // conflict name last).
    auto add = [&line](const std::string& field) {
        line += ", ";
        TRV_CsvAppend(line, field.c_str());
    };
    add(DateText("/"));
    add(TimeText());
    add(status ? status : "");
    char number[64];
    switch (action->ActionType) {
    case TRV_SYNC_ACTION_COPY_TO_DEST:
    case TRV_SYNC_ACTION_COPY_TO_SRC:
    case TRV_SYNC_ACTION_KEEP_CONFLICT: {
        std::string from;
        std::string to;
        if (!CopyPaths(action, &from, &to))
            return std::string();
        uint64_t bytes = 0;
        // This call also fills bytes, so it has to stay a statement ahead of the one that writes
        // the number.
        add(CopyDescription(action, &bytes));
        add(std::to_string(bytes));
        // Numbers go in without units, and sizes as exact byte counts, unlike the formatted
        // columns of the text line.
        snprintf(number, sizeof(number), "%.2f", seconds);
        add(number);
        snprintf(number, sizeof(number), "%.2f", speed);
        add(number);
        add(from);
        add(to);
        if (action->ActionType == TRV_SYNC_ACTION_KEEP_CONFLICT)
            add(TRV_SyncReport::GetConflictName(action));
        return line;
    }
    case TRV_SYNC_ACTION_CREATE_SRC_DIR:
    case TRV_SYNC_ACTION_CREATE_DEST_DIR:
    case TRV_SYNC_ACTION_UNUSED:
    case TRV_SYNC_ACTION_DELETE_DEST_DIR: {
        // Depends on the numeric order of the action types: both directory deletions need values
        // above TRV_SYNC_ACTION_CREATE_DEST_DIR, or they would be logged as creations. Check this
        // when renumbering or adding types.
        const bool create = action->ActionType <= TRV_SYNC_ACTION_CREATE_DEST_DIR;
        const bool source =
            action->ActionType == TRV_SYNC_ACTION_CREATE_SRC_DIR || action->ActionType == TRV_SYNC_ACTION_UNUSED;
        std::string path;
        if (!DirPath(source ? action->SourceDirId : action->DestDirId, &path))
            return std::string();
        add(create ? "Create Directory" : "Delete Directory");
        add("NA");
        add("NA");
        add("NA");
        add(path);
        return line;
    }
    case TRV_SYNC_ACTION_DELETE_SRC_FILE:
    case TRV_SYNC_ACTION_DELETE_DEST_FILE: {
        const bool source = action->ActionType == TRV_SYNC_ACTION_DELETE_SRC_FILE;
        std::string path;
        if (!FilePath(source ? action->SourceDirId : action->DestDirId, action->FileName, &path))
            return std::string();
        add("Delete File");
        add(std::to_string(source ? action->SourceSize : action->DestSize));
        add("NA");
        add("NA");
        add(path);
        return line;
    }
    default:
        return std::string();
    }
}

std::string TRV_SyncLog::BuildPendingActionString(const tagTRV_SYNC_ACTION* action)
{
    char head[32];
    // A pending action has no outcome yet, so the line carries no date, status, time or speed:
    // deleting a file of 2048 bytes as action 42 gives "00000042 DELETE-FILE 2048 /data/a.txt".
    snprintf(head, sizeof(head), "%.8" PRIu32 " ", action->ActionId);
    std::string line = head;
    std::string path;
    switch (action->ActionType) {
    case TRV_SYNC_ACTION_COPY_TO_DEST:
    case TRV_SYNC_ACTION_COPY_TO_SRC: {
        std::string from;
        std::string to;
        if (!CopyPaths(action, &from, &to))
            return std::string();
        line += action->DestExists == 1 ? "UPDATE-FILE " : "CREATE-FILE ";
        line += std::to_string(action->ActionType == TRV_SYNC_ACTION_COPY_TO_DEST ? action->SourceSize
                                                                                    : action->DestSize) +
                " " + from + " --> " + to;
        return line;
    }
    case TRV_SYNC_ACTION_KEEP_CONFLICT: {
        std::string from;
        std::string to;
        if (!CopyPaths(action, &from, &to))
            return std::string();
        // The pending line names the two files but not the conflict name, which the text and CSV
        // lines do give.
        return line + "KEEP-BOTH " + std::to_string(TRV_SyncReport::GetActionSize(action)) + " " + from + " <-> " +
               to;
    }
    case TRV_SYNC_ACTION_CREATE_SRC_DIR:
    case TRV_SYNC_ACTION_CREATE_DEST_DIR:
        if (!DirPath(action->ActionType == TRV_SYNC_ACTION_CREATE_SRC_DIR ? action->SourceDirId : action->DestDirId,
                     &path))
            return std::string();
        return line + "CREATE-DIR " + path;
    case TRV_SYNC_ACTION_DELETE_SRC_FILE:
    case TRV_SYNC_ACTION_DELETE_DEST_FILE: {
        const bool source = action->ActionType == TRV_SYNC_ACTION_DELETE_SRC_FILE;
        if (!FilePath(source ? action->SourceDirId : action->DestDirId, action->FileName, &path))
            return std::string();
        return line + "DELETE-FILE " + std::to_string(source ? action->SourceSize : action->DestSize) + " " + path;
    }
    case TRV_SYNC_ACTION_UNUSED:
    case TRV_SYNC_ACTION_DELETE_DEST_DIR:
        if (!DirPath(action->ActionType == TRV_SYNC_ACTION_UNUSED ? action->SourceDirId : action->DestDirId, &path))
            return std::string();
        return line + "DELETE-DIR " + path;
    default:
        return std::string();
    }
}

int TRV_SyncLog::AddAction(const tagTRV_SYNC_ACTION* action, double seconds, double speed, const char* status)
{
    if (!action)
        return 0;
    std::string line;
    switch (GetFormat()) {
    case TRV_RUN_LOG_TEXT:
        line = BuildActionStringText(action, seconds, speed, status);
        break;
    case TRV_RUN_LOG_CSV:
        line = BuildActionStringCsv(action, seconds, speed, status);
        break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncLog::AddAction: invalid log format - %" PRIu32, GetFormat());
        return 0;
    }
    // An empty line means that a path did not resolve or that the action type is unknown to the
    // builder; nothing is added to the log then.
    if (line.empty()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncLog::AddAction: BuildActionString(%" PRIu32 ") internal error",
                   GetFormat());
        return 0;
    }
    return AddLine(std::move(line));
}
