/*
 * Holds the planned actions of a synchronization as a linked list, with the counters that go with
 * them, and turns both into a results object, a native file or an export. Action records and their
 * names live in one memory pool, and directories are stored as ids into the path hash, so list,
 * pool and hash are only meaningful together and are emptied together. A scan allocates a record,
 * fills it in and appends it; ticking an action later moves the selected counters with it.
 * WriteFile and ReadFile must agree on the order of state object, path hash and action lines. The
 * lock covers the pool, the hash and the totals, but not the list or the other counters.
 */
#include "sync/TRV_SyncReport.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "engine/TRV_HbkEngineKit.h"
#include "engine/TRV_HbkFormatWriters.h"
#include "reports/TRV_HbkReportFrame.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "settings/actions/TRV_ReportAction.h"
#include "settings/TRV_SyncOperation.h"
#include "sync/TRV_SyncManager.h"
#include "sync/export/TRV_SyncExporter.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// WriteFile and ReadFile both use these names as field keys, so changing one also changes what is
// looked up in reports already stored.
constexpr const char* kSyncItems = "SyncItems";
constexpr const char* kSyncDirs = "SyncDirs";
constexpr const char* kSyncFiles = "SyncFiles";
constexpr const char* kSyncSpace = "SyncSpace";
constexpr const char* kSyncErrors = "SyncErrors";
constexpr const char* kSelectedFiles = "SelectedFiles";
constexpr const char* kSelectedDirs = "SelectedDirs";
constexpr const char* kSelectedSpace = "SelectedSpace";
constexpr const char* kProcessStatus = "ProcessStatus";
constexpr const char* kProcessMode = "ProcessMode";
// Room for one number of an action line or for the action count. File names are not read through
// this buffer, so its size does not limit them.
constexpr uint32_t kTokenSize = 260;

}  // namespace

TRV_SyncReport::TRV_SyncReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : TRV_HbkReport(config, userConfig, profile, kType),
      m_ProcessStatusCode(TRV_STATUS_IDLE),
      m_ProcessMode(0),
      m_ActionList{nullptr, nullptr, 0}
{
    // The plain counters have no initial value of their own, so this call is what gives them one.
    ResetAllCounters();
    SetReportTitle(TRV_SYNC_REPORT_TITLE);
    // Without a working pool no action or name can be stored, so the object is marked invalid
    // instead.
    SetObjectValid(m_MemPool.Init() ? 1 : 0);
}

TRV_SyncReport::~TRV_SyncReport() = default;

// Every action pointer and name handed out earlier is invalid after this call, because the pool
// that holds them is reset. The list is dropped first so that it never points into a reset pool.
// The lock is not recursive, so a caller must not already hold it.
int TRV_SyncReport::ClearAll()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_ActionList = {nullptr, nullptr, 0};
    m_MemPool.Reset();
    m_PathHash.ClearAll();
    return 1;
}

int TRV_SyncReport::ResetAllCounters()
{
    SetTotalFiles(0);
    SetTotalSpace(0);
    m_SyncSpace = 0;
    m_SyncFiles = 0;
    m_SyncDirs = 0;
    m_SyncItems = 0;
    m_SyncErrors = 0;
    m_SelectedSpace = 0;
    m_SelectedFiles = 0;
    m_SelectedDirs = 0;
    m_SizeOnDisk = 0;
    m_SkippedLinks.store(0);
    m_Conflicts.store(0);
    return 1;
}

// The conflict count is cleared as well, while the item, directory, error and skipped-link counts
// stay as they are.
int TRV_SyncReport::ResetPreviewCounters()
{
    SetTotalFiles(0);
    SetTotalSpace(0);
    m_SyncFiles = 0;
    m_SyncSpace = 0;
    m_Conflicts.store(0);
    return 1;
}

const char* TRV_SyncReport::GetActionDescription(const tagTRV_SYNC_ACTION* action)
{
    if (!action)
        return "Invalid Action Type";
    switch (action->ActionType) {
    case TRV_SYNC_ACTION_CANCEL:
        return "Cancel Action";
    case TRV_SYNC_ACTION_COPY_TO_DEST:
        return action->DestExists == 1 ? "Update Destination File" : "Create Destination File";
    // For a copy to the source, DestExists tells whether the file being written exists, which here
    // is the one on the source side.
    case TRV_SYNC_ACTION_COPY_TO_SRC:
        return action->DestExists == 1 ? "Update Source File" : "Create Source File";
    case TRV_SYNC_ACTION_CREATE_SRC_DIR:
        return "Create Source Directory";
    case TRV_SYNC_ACTION_CREATE_DEST_DIR:
        return "Create Destination Directory";
    case TRV_SYNC_ACTION_DELETE_SRC_FILE:
        return "Delete Source File";
    case TRV_SYNC_ACTION_DELETE_DEST_FILE:
        return "Delete Destination File";
    case TRV_SYNC_ACTION_DELETE_DEST_DIR:
        return "Delete Destination Directory";
    case TRV_SYNC_ACTION_KEEP_CONFLICT:
        return "Keep Both Changed Files";
    default:
        return "Invalid Action Type";
    }
}

int TRV_SyncReport::IsDestinationNewer(const tagTRV_SYNC_ACTION* action)
{
    return action && action->ActionType == TRV_SYNC_ACTION_COPY_TO_DEST && action->DestExists == 1 &&
                   action->DestTime > action->SourceTime &&
                   (!(action->Flags & TRV_SYNC_FLAG_COARSE_TIMES) ||
                    (action->DestTime - action->SourceTime) / TRV_ABS_TIME_TICKS_PER_SECOND > TRV_SYNC_TIME_SECONDS)
               ? 1
               : 0;
}

int TRV_SyncReport::IsSourceConflictCopy(const tagTRV_SYNC_ACTION* action)
{
    // A flag that names the side overrules the times. If both flags were set, the source flag
    // would decide.
    if (action && (action->Flags & (TRV_SYNC_FLAG_CONFLICT_SOURCE | TRV_SYNC_FLAG_CONFLICT_DEST)))
        return action->Flags & TRV_SYNC_FLAG_CONFLICT_SOURCE ? 1 : 0;
    // With equal times the answer is 0, so the destination's file is the one that gets the
    // conflict name.
    return action && action->SourceTime < action->DestTime ? 1 : 0;
}

std::string TRV_SyncReport::GetConflictName(const tagTRV_SYNC_ACTION* action)
{
    if (!action || action->ActionType != TRV_SYNC_ACTION_KEEP_CONFLICT || !action->FileName)
        return std::string();
    // The upper bits of Flags hold the number of the conflict name. The cast to unsigned comes
    // before the shift so that a set top bit is not spread over the number.
    return GetConflictName(action->FileName, IsSourceConflictCopy(action) ? action->SourceTime : action->DestTime,
                           static_cast<uint32_t>(action->Flags) >> TRV_SYNC_FLAG_NUMBER_SHIFT);
}

std::string TRV_SyncReport::GetConflictName(const char* name, uint64_t fileTime, uint32_t number, size_t limit)
{
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    // A missing name or a time that cannot be converted gives an empty string, so callers have to
    // check for one before using the result as a file name.
    if (!name || !*name || !TRV_ConvertAbsTime(fileTime, &date, &time))
        return std::string();
    const std::string full = name;
    // The extension stays last; a name that starts with its only dot has
    // none.
    const size_t dot = full.rfind('.');
    // Only the last dot counts: "a.tar.gz" splits into "a.tar" and ".gz". Without an extension the
    // split is at the end of the name, and the stamp is simply appended.
    const size_t split = dot == std::string::npos || dot == 0 ? full.size() : dot;
    char stamp[64];
    char count[16] = "";
    // Numbers 0 and 1 both give the plain stamp, so the first visible number is 2.
    if (number > 1)
        snprintf(count, sizeof(count), " %u", number);
    snprintf(stamp, sizeof(stamp), " (conflict %04u-%02u-%02u %02u%02u%02u%s)", date.Year, date.Month, date.Day,
             time.Hour, time.Minute, time.Second, count);
    std::string stem = full.substr(0, split);
    const std::string extension = full.substr(split);
    // The stamp and the extension are never shortened; only the stem gives way. A stamp without a
    // number is 29 bytes, so with ".txt" the fixed part is 33, and a limit of 100 leaves 67 bytes
    // for the stem.
    const size_t fixed = strlen(stamp) + extension.size();
    if (stem.size() + fixed > limit) {
        // A long name keeps as much of its stem as fits: cut at a byte
        // that starts a character, so that no UTF-8 sequence is split.
        if (fixed >= limit)
            return std::string();
        // The check above keeps this unsigned subtraction from wrapping round.
        size_t keep = limit - fixed;
        // stem[keep] is the first byte to be dropped. If it continues a character, the cut would
        // fall inside that character, so the cut moves back to where the character starts. With a
        // two-byte character at offsets 66 and 67 and keep at 67, keep becomes 66 and the whole
        // character goes. The index is in range because the stem is longer than keep whenever this
        // branch is taken.
        while (keep > 0 && (static_cast<unsigned char>(stem[keep]) & 0xC0) == 0x80)
            --keep;
        if (keep == 0)
            return std::string();
        stem.resize(keep);
    }
    return stem + stamp + extension;
}

// ---- shared during a run

tagTRV_SYNC_ACTION* TRV_SyncReport::AllocAction()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    auto* action = reinterpret_cast<tagTRV_SYNC_ACTION*>(m_MemPool.AllocBuffer(sizeof(tagTRV_SYNC_ACTION)));
    if (!action)
        return nullptr;
    // Clears what the pool memory may have held: FileName and Next become null and Selected
    // becomes 0. ReadActions relies on the null FileName for actions without a name.
    memset(action, 0, sizeof(*action));
    action->ActionType = TRV_SYNC_ACTION_FREE;
    return action;
}

// A null name is stored as an empty string, so a null result means only that the pool had no room.
// The copy lasts until ClearAll resets the pool; callers must not free it.
char* TRV_SyncReport::CopyName(const char* name, const char* where)
{
    const size_t length = strlen(name ? name : "") + 1;
    std::lock_guard<std::mutex> lock(m_Lock);
    auto* copy = reinterpret_cast<char*>(m_MemPool.AllocBuffer(static_cast<uint32_t>(length)));
    if (!copy) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: Cannot alloc %" PRIu32 " bytes of memory", where,
                   static_cast<uint32_t>(length));
        return nullptr;
    }
    memcpy(copy, name ? name : "", length);
    return copy;
}

uint32_t TRV_SyncReport::GetPathId(const char* path)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_PathHash.GetPathId(path);
}

// SetActionSelected adds this size on a tick and subtracts it on a clear, so the type and sizes of
// a selected action must not change in between, or the selected space drifts.
uint64_t TRV_SyncReport::GetActionSize(const tagTRV_SYNC_ACTION* action)
{
    // A null action is treated as a free one and falls through to 0 without being read.
    switch (action ? action->ActionType : TRV_SYNC_ACTION_FREE) {
    case TRV_SYNC_ACTION_COPY_TO_DEST:
    case TRV_SYNC_ACTION_DELETE_SRC_FILE:
        return action->SourceSize;
    case TRV_SYNC_ACTION_COPY_TO_SRC:
    case TRV_SYNC_ACTION_DELETE_DEST_FILE:
        return action->DestSize;
    case TRV_SYNC_ACTION_KEEP_CONFLICT:
        // Both edits are kept, so both files count: 300 and 200 bytes give 500.
        return action->SourceSize + action->DestSize;
    default:
        return 0;
    }
}

int TRV_SyncReport::IsDirectoryCreation(int32_t actionType)
{
    return actionType == TRV_SYNC_ACTION_CREATE_SRC_DIR || actionType == TRV_SYNC_ACTION_CREATE_DEST_DIR ? 1 : 0;
}

// Counters move only when the state really changes. Ticking a 500-byte copy twice adds one file
// and 500 bytes once, and the second call returns 0. Without this the unsigned counters could wrap
// below zero on a repeated clear.
int TRV_SyncReport::SetActionSelected(tagTRV_SYNC_ACTION* action, int selected)
{
    if (!action || IsDirectoryCreation(action->ActionType))
        return 0;
    const uint64_t size = GetActionSize(action);
    const bool directory = action->ActionType == TRV_SYNC_ACTION_DELETE_DEST_DIR;
    // Any value other than 1 counts as not selected.
    if (selected && action->Selected != 1) {
        action->Selected = 1;
        if (directory)
            AddSelectedDirs();
        else
            AddSelectedFile(size);
        return 1;
    }
    if (!selected && action->Selected == 1) {
        action->Selected = 0;
        if (directory) {
            DelSelectedDirs();
        } else {
            DelSelectedFiles();
            DelSelectedSpace(size);
        }
        return 1;
    }
    return 0;
}

// Works in two passes over both lists in step: the first compares every row, the second copies the
// ticks. A mismatch therefore leaves this report's selection untouched. No lock is taken here, so
// neither list may be changed meanwhile.
int TRV_SyncReport::ApplySelection(const TRV_HbkReport& edited)
{
    const auto* other = dynamic_cast<const TRV_SyncReport*>(&edited);
    if (!other || other == this || other->m_ActionList.Count != m_ActionList.Count) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncReport::ApplySelection: the edited report lists other actions");
        return 0;
    }
    // Lets strcmp work on missing values; a null and an empty text compare as equal.
    auto text = [](const char* value) { return value ? value : ""; };
    // A negative id stands for no directory and gives an empty text, as does an id the hash does
    // not know.
    auto path = [&](const TRV_SyncReport* report, int32_t id) {
        return text(id < 0 ? nullptr : report->m_PathHash.GetPath(static_cast<uint32_t>(id)));
    };
    auto same = [&](const tagTRV_SYNC_ACTION* mine, const tagTRV_SYNC_ACTION* theirs) {
        // Directories are compared by path and not by id, because each report numbers paths in its
        // own hash and the same folder may have different ids in the two.
        return mine->ActionId == theirs->ActionId && mine->ActionType == theirs->ActionType &&
               mine->SourceSize == theirs->SourceSize && mine->DestSize == theirs->DestSize &&
               strcmp(text(mine->FileName), text(theirs->FileName)) == 0 &&
               strcmp(path(this, mine->SourceDirId), path(other, theirs->SourceDirId)) == 0 &&
               strcmp(path(this, mine->DestDirId), path(other, theirs->DestDirId)) == 0;
    };
    // Every row is checked before any tick is taken.
    const tagTRV_SYNC_ACTION* theirs = other->m_ActionList.Head;
    for (const tagTRV_SYNC_ACTION* mine = m_ActionList.Head; mine; mine = mine->Next, theirs = theirs->Next) {
        if (!theirs || !same(mine, theirs)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncReport::ApplySelection: the edited report lists other actions");
            return 0;
        }
    }
    theirs = other->m_ActionList.Head;
    // Going through SetActionSelected keeps the selected counters in step with the ticks. It also
    // leaves directory creations as they are, whatever the edited copy says about them.
    for (tagTRV_SYNC_ACTION* mine = m_ActionList.Head; mine; mine = mine->Next, theirs = theirs->Next)
        SetActionSelected(mine, theirs->Selected == 1);
    return 1;
}

int TRV_SyncReport::GetPath(uint32_t id, std::string* path)
{
    // The text is copied while the lock is held, so the caller never keeps a pointer into the hash
    // that other threads are using. For an unknown id the caller's string is left unchanged.
    std::lock_guard<std::mutex> lock(m_Lock);
    const char* found = m_PathHash.GetPath(id);
    if (!found)
        return 0;
    *path = found;
    return 1;
}

void TRV_SyncReport::AddTotals(uint64_t size)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    AddTotalFile(size);
}

void TRV_SyncReport::GetTotals(uint32_t* files, uint64_t* space)
{
    // One lock for both values, so that the file count and the space belong to the same moment.
    std::lock_guard<std::mutex> lock(m_Lock);
    *files = GetTotalFiles();
    *space = GetTotalSpace();
}

// The list keeps the pointer itself, so the record must stay alive as long as the list; records
// from AllocAction do. No lock is taken, so only one thread may append at a time. An action must
// not be appended twice, since clearing its Next would cut off whatever followed it.
void TRV_SyncReport::AppendAction(tagTRV_SYNC_ACTION* action)
{
    action->Next = nullptr;
    if (m_ActionList.Tail)
        m_ActionList.Tail->Next = action;
    else
        m_ActionList.Head = action;
    m_ActionList.Tail = action;
    ++m_ActionList.Count;
}

// ---- results

int TRV_SyncReport::UpdateResults(TRV_SyncManager* manager)
{
    // Without a manager nothing new is collected and only the results object is rebuilt from the
    // present counters.
    if (manager) {
        TRV_SyncOperation* operation = manager->GetSyncOperation();
        TRV_HbkStampReport(this, *operation, kType, TRV_SYNC_REPORT_TITLE, "", 0,
                           nullptr, [](const char* text, char* buffer, uint32_t size) {
                               return TRV_StrnCpy(buffer, text ? text : "", size);
                           });
        SetCommandName(operation->GetCommandName());
        // Sets the status in this class and in the report header, so the two stay equal.
        SetProcessStatus(manager->GetProcessStatus());
        m_ProcessMode = manager->GetProcessMode();
        SetProcessTime(manager->GetProcessTime());
        SetFilesPerSec(manager->GetFilesPerSec());
        SetMBPerSec(manager->GetMBPerSec());
        m_SyncErrors = manager->GetErrorFiles();
        m_SizeOnDisk = manager->GetDestSizeOnDisk();
    }
    return UpdateResults();
}

// Starts from an empty object so that repeated calls do not pile up fields. Nothing here follows
// the counters by itself, so it has to be called again after they change.
int TRV_SyncReport::UpdateResults()
{
    TRV_ConfigObj* results = GetResults();
    results->Clear();
    char text[TRV_MAX_NAME];
    results->AddField("Date", GetDate(), 0);
    results->AddField("Time", GetTime(), 0);
    snprintf(text, sizeof(text), "%" PRIu32, GetTotalFiles());
    results->AddField("Total Files", text, 1);
    TRV_FormatSize(GetTotalSpace(), text, sizeof(text));
    results->AddField("Total Space", text, 1);
    // The mode is also the index into the table of mode names, so this bound protects the lookup.
    // Mode 0 lists what is selected, modes 1 and 2 what was synchronized, and a higher mode gets
    // neither these fields nor a mode name.
    if (m_ProcessMode <= 2) {
        if (m_ProcessMode == 0) {
            snprintf(text, sizeof(text), "%" PRIu32, m_SelectedFiles);
            results->AddField("Selected Files", text, 1);
            TRV_FormatSize(m_SelectedSpace, text, sizeof(text));
            results->AddField("Selected Space", text, 1);
        } else {
            snprintf(text, sizeof(text), "%" PRIu32, m_SyncFiles);
            results->AddField("Sync Files", text, 1);
            TRV_FormatSize(m_SyncSpace, text, sizeof(text));
            results->AddField("Sync Space", text, 1);
            TRV_FormatSize(m_SizeOnDisk, text, sizeof(text));
            results->AddField("Size On Disk", text, 1);
        }
        results->AddField("Process Mode", TRV_SYNC_PROCESS_NAMES[m_ProcessMode], 1);
    }
    TRV_FormatTime(GetProcessTime(), text, sizeof(text));
    results->AddField("Process Time", text, 1);
    // A slower rate would print as a meaningless "0.0 MB/Sec" or nearly so, for example at 0.04,
    // and is left out.
    if (GetMBPerSec() >= 0.1)
        snprintf(text, sizeof(text), "%.0f Files/Sec, %.1f MB/Sec", GetFilesPerSec(), GetMBPerSec());
    else
        snprintf(text, sizeof(text), "%.0f Files/Sec", GetFilesPerSec());
    results->AddField("Performance", text, 1);
    snprintf(text, sizeof(text), "%" PRIu32, m_SyncErrors);
    results->AddField("Errors", text, 1);
    // Files changed on both sides: both edits kept, said so.
    if (const uint32_t conflicts = m_Conflicts.load()) {
        snprintf(text, sizeof(text), "%" PRIu32, conflicts);
        results->AddField("Conflicts", text, 1);
    }
    // Links to files are kept as links; links to directories are not
    // followed, and said so.
    if (const uint32_t skipped = m_SkippedLinks.load()) {
        snprintf(text, sizeof(text), "%" PRIu32, skipped);
        results->AddField(TRV_HBK_FIELD_SKIPPED_LINKS, text, 1);
    }
    return 1;
}

// ---- native report file

int TRV_SyncReport::WriteFile(TRV_StringStor* store)
{
    // The state object goes first, which lets a load that wants only the counters stop after it.
    TRV_ConfigObj state(TRV_SYNC_REPORT_STATE, nullptr);
    if (!SerializeReportState(&state, kType, TRV_SYNC_REPORT_VERSION, nullptr))
        return 0;
    state.AddField(kSyncItems, m_SyncItems.load(), 1);
    state.AddField(kSyncDirs, m_SyncDirs, 1);
    state.AddField(kSyncFiles, m_SyncFiles, 1);
    state.AddField(kSyncSpace, m_SyncSpace, 1);
    state.AddField(kSyncErrors, m_SyncErrors, 1);
    state.AddField(kSelectedFiles, m_SelectedFiles, 1);
    state.AddField(kSelectedDirs, m_SelectedDirs, 1);
    state.AddField(kSelectedSpace, m_SelectedSpace, 1);
    // The header's key again (the header holds the same value).
    state.AddField(kProcessStatus, m_ProcessStatusCode, 0);
    state.AddField(kProcessMode, m_ProcessMode, 1);
    if (!state.Serialize(store) || !m_PathHash.Serialize(store))
        return 0;
    // ReadActions reads exactly this many lines, so Count has to match the length of the list;
    // AppendAction keeps it so.
    if (!store->WriteString("%" PRIu32, m_ActionList.Count))
        return 0;
    // Twelve numbers come first and the name last, because a name may contain spaces and is read
    // back as the rest of the line. The eighth number is Flags, which carries the conflict side,
    // the conflict number and the coarse-times mark. A new number would have to be added in
    // ReadActions at the same position.
    for (const tagTRV_SYNC_ACTION* a = m_ActionList.Head; a; a = a->Next) {
        if (!store->WriteString("%" PRIu32 " %" PRId32 " %" PRId32 " %" PRId32 " %" PRId32 " %d %d %d %" PRIu64
                                " %" PRIu64 " %" PRIu64 " %" PRIu64 " %s",
                                a->ActionId, a->ActionType, a->Selected, a->SourceDirId, a->DestDirId,
                                static_cast<int>(a->Compress), static_cast<int>(a->DestExists), static_cast<int>(a->Flags), a->SourceSize,
                                a->DestSize, a->SourceTime, a->DestTime, a->FileName ? a->FileName : "*"))
            return 0;
    }
    return 1;
}

int TRV_SyncReport::Save(const char* fileName, void* /*reporter*/, TRV_ProgressObj* /*progress*/, uint32_t* error)
{
    const int result = TRV_HbkSaveReportStore(
        fileName, TRV_STRINGSTOR_WRITE_FLAGS, "TRV_SyncReport", TRV_ERR_INVALID,
        [this](TRV_StringStor* store) { return WriteFile(store); }, error);
    // Only a successful write marks the report as saved.
    if (result)
        SetSaved(1);
    return result;
}

// Appends to the list as it is, so the caller must have emptied it. On a failure the actions read
// so far stay in the list, and Load clears them.
int TRV_SyncReport::ReadActions(TRV_StringStor* store)
{
    std::string line;
    if (!store->GetNextString(line))
        return 0;
    uint32_t position = 0;
    char token[kTokenSize];
    if (!TRV_GetToken1(line.c_str(), &position, token, sizeof(token)))
        return 0;
    const uint64_t count = TRV_AtoUint64(token);
    for (uint64_t i = 0; i < count; ++i) {
        if (!store->GetNextString(line))
            return 0;
        tagTRV_SYNC_ACTION* action = AllocAction();
        if (!action) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncReport::Load: Cannot alloc %" PRIu32 " bytes of memory",
                       static_cast<uint32_t>(sizeof(tagTRV_SYNC_ACTION)));
            return 0;
        }
        // Appended before its fields are parsed; a bad line therefore leaves an incomplete record
        // behind until Load calls ClearAll.
        AppendAction(action);
        const char* text = line.c_str();
        position = 0;
        int64_t numbers[12] = {};
        for (int t = 0; t < 12; ++t) {
            if (!TRV_GetToken1(text, &position, token, sizeof(token)))
                return 0;
            // Sizes and times, numbers 8 to 11, are unsigned 64-bit values. strtoll would cap
            // 9223372036854775808 at one less, while passing the bits through int64_t and casting
            // back below restores the value.
            if (t >= 8)
                numbers[t] = static_cast<int64_t>(TRV_AtoUint64(token));
            else
                numbers[t] = strtoll(token, nullptr, 10);
        }
        action->ActionId = static_cast<uint32_t>(numbers[0]);
        action->ActionType = static_cast<int32_t>(numbers[1]);
        action->Selected = static_cast<int32_t>(numbers[2]);
        action->SourceDirId = static_cast<int32_t>(numbers[3]);
        action->DestDirId = static_cast<int32_t>(numbers[4]);
        action->Compress = static_cast<int32_t>(numbers[5]);
        action->DestExists = static_cast<int32_t>(numbers[6]);
        action->Flags = static_cast<int32_t>(numbers[7]);
        action->SourceSize = static_cast<uint64_t>(numbers[8]);
        action->DestSize = static_cast<uint64_t>(numbers[9]);
        action->SourceTime = static_cast<uint64_t>(numbers[10]);
        action->DestTime = static_cast<uint64_t>(numbers[11]);
        // The name is whatever follows the separator, so "my file.txt" stays in one piece.
        while (text[position] == ' ' || text[position] == '\t')
            ++position;
        const char* name = text + position;
        // A line that ends after its numbers is refused, since a missing name has to be written as
        // "*".
        if (!*name)
            return 0;
        // For "*" FileName stays null, as AllocAction left it.
        if (strcmp(name, "*") != 0) {
            action->FileName = CopyName(name, "TRV_SyncReport::Load");
            if (!action->FileName)
                return 0;
        }
    }
    return 1;
}

int TRV_SyncReport::ReadFile(TRV_StringStor* store, int full, const char* fileName)
{
    TRV_ConfigObj state(TRV_SYNC_REPORT_STATE, nullptr);
    if (!state.Deserialize(store)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error loading results file - %s", fileName);
        return 0;
    }
    uint32_t fileType = 0;
    char version[TRV_MAX_NAME] = {};
    // A file of another report type is refused here, before any counter is taken from it.
    if (!DeserializeReportState(&state, &fileType, version, nullptr) ||
        fileType != kType) {
        if (fileType != kType)
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncReport::DeserializeReportState: invalid file type - %" PRIu32,
                       fileType);
        TRV_REPORT(TRV_LEVEL_ERROR, "Error loading results file - %s", fileName);
        return 0;
    }
    // GetField needs the address of a plain integer, so the atomic counter is read and set through
    // a local one.
    uint32_t syncItems = m_SyncItems.load();
    state.GetField(kSyncItems, &syncItems);
    m_SyncItems = syncItems;
    state.GetField(kSyncDirs, &m_SyncDirs);
    state.GetField(kSyncFiles, &m_SyncFiles);
    state.GetField(kSyncSpace, &m_SyncSpace);
    state.GetField(kSyncErrors, &m_SyncErrors);
    state.GetField(kSelectedFiles, &m_SelectedFiles);
    state.GetField(kSelectedDirs, &m_SelectedDirs);
    state.GetField(kSelectedSpace, &m_SelectedSpace);
    state.GetField(kProcessStatus, &m_ProcessStatusCode);
    state.GetField(kProcessMode, &m_ProcessMode);
    // The counters are enough for a short load; the path hash and the actions stay empty.
    if (!full)
        return 1;
    // The hash is stored ahead of the actions and must be read in that order, as both come from
    // the same stream.
    if (!m_PathHash.Deserialize(store) || !ReadActions(store)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error loading results file - %s", fileName);
        return 0;
    }
    return 1;
}

int TRV_SyncReport::Load(const char* fileName, int full, TRV_ProgressObj* /*progress*/, uint32_t* error)
{
    // ReadActions only appends, so the actions of an earlier load have to go first.
    ClearAll();
    const int result = TRV_HbkLoadReportStore(
        fileName, "TRV_SyncReport",
        [&](TRV_StringStor* store, uint32_t* readError) {
            if (ReadFile(store, full, fileName ? fileName : ""))
                return 1;
            // Drops a half-read list and hash, so a failed load leaves no partial plan that could
            // be carried out.
            ClearAll();
            *readError = TRV_ERR_INVALID_FILE;
            return 0;
        },
        error);
    if (!result)
        return 0;
    // The size on disk is not part of the file, so a value from an earlier run must not show up in
    // the rebuilt results.
    m_SizeOnDisk = 0;
    // The form without a manager is used, as the values come from the file and not from a run.
    UpdateResults();
    SetLoaded(1);
    return 1;
}

int TRV_SyncReport::Export(const char* fileName, uint32_t format, uint32_t /*exportMode*/, uint32_t* error)
{
    char target[TRV_MAX_PATH];
    int generated = 0;
    if (!TRV_HbkBuildReportFileName(format, TRV_SYNC_REPORT_KIND, fileName, &generated, target, sizeof(target)))
        return 0;
    const int saved = TRV_HbkSaveOwnFile(this, target, format, error);
    // A negative result means that the format is not the native one and the exporter has to do the
    // work; 0 and 1 are the final answer.
    if (saved >= 0)
        return saved;
    TRV_SyncExporter exporter(GetConfig(), GetUserConfig(), GetParams());
    exporter.SetManageReports(generated);
    if (!exporter.StartExport(this, format, target))
        return 0;
    // The exporter is a local object working on this report, so the call waits for the end before
    // the exporter is destroyed. Any end state other than done counts as a failure.
    return exporter.WaitDone() == TRV_HBK_REPORTER_DONE ? 1 : 0;
}
