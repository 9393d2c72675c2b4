/*
 * Builds, edits, stores and reloads the list of planned organizing actions. AddAction fills a
 * linked list whose records and texts come from one memory pool, while directories sit in a path
 * hash and are referred to by id. Save and Load pass the same sequence through a string store, so
 * WriteFile and the pair ReadFile and ReadActions must change together. The selected counters
 * match the ticks only as long as ticks change through SetActionSelected. UpdateResults turns the
 * counters into display texts and has to run again after they change.
 */
#include "organize/TRV_HsmReport.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/TRV_HbkDateTime.h"
#include "common/TRV_HbkDescrTables.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileTask.h"
#include "organize/TRV_HsmPreviewScan.h"
#include "reports/TRV_HbkReportFrame.h"
#include "settings/TRV_HsmCommand.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// WriteFile stores under these keys and ReadFile looks them up, so a changed spelling would leave
// the fields of stored reports unread.
constexpr const char* kProcessFiles = "ProcessFiles";
constexpr const char* kProcessSpace = "ProcessSpace";
constexpr const char* kSelectedFiles = "SelectedFiles";
constexpr const char* kSelectedSpace = "SelectedSpace";
constexpr const char* kProcessStatus = "ProcessStatus";
// Room for one numeric field of a data line. The action value does not pass through this buffer,
// so it is not bound by this size.
constexpr uint32_t kTokenSize = 260;
constexpr uint32_t kDateFormat = 1027;

// The messages of the fields of an action's data line, in their order.
constexpr const char* kFieldErrors[] = {
    "TRV_HsmReport::DeserializeActionList: cannot get HSM operation ID",
    "TRV_HsmReport::DeserializeActionList: cannot get HSM operation type",
    "TRV_HsmReport::DeserializeActionList: cannot get HSM operation status",
    "TRV_HsmReport::DeserializeActionList: cannot get HSM operation path ID",
    "TRV_HsmReport::DeserializeActionList: cannot get HSM operation scan root",
    "TRV_HsmReport::DeserializeActionList: cannot get HSM operation direct scan",
    "TRV_HsmReport::DeserializeActionList: cannot get HSM operation attributes",
    "TRV_HsmReport::DeserializeActionList: cannot get HSM operation link flag",
    "TRV_HsmReport::DeserializeActionList: cannot get HSM operation file size",
    "TRV_HsmReport::DeserializeActionList: cannot get HSM operation action type",
};

}  // namespace

TRV_HsmReport::TRV_HsmReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : TRV_HbkReport(config, userConfig, profile, kType),
      m_ProcessStatus(TRV_STATUS_IDLE),
      m_ActionList{nullptr, nullptr, 0}
{
    ResetAllCounters();
    SetReportTitle(TRV_HSM_REPORT_TITLE);
    // Every action record and text is drawn from the pool, so the report counts as valid only when
    // the pool could be set up.
    SetObjectValid(m_MemPool.Init() ? 1 : 0);
}

TRV_HsmReport::~TRV_HsmReport()
{
    // In a destructor the virtual call resolves to this class's own ClearAll.
    ClearAll();
}

int TRV_HsmReport::ClearAll()
{
    GetResults()->Clear();
    // The records live in the pool, so the list lets go of them before the pool is reset;
    // otherwise Head and Tail would point into released memory. When the reset fails, the list is
    // already empty but the path hash keeps its entries.
    m_ActionList = {nullptr, nullptr, 0};
    if (!m_MemPool.Reset())
        return 0;
    m_PathHash.ClearAll();
    return 1;
}

// The action list is not touched. On a filled report the selected counters would then no longer
// match the ticks, so this belongs before the first AddAction.
int TRV_HsmReport::ResetAllCounters()
{
    SetTotalFiles(0);
    SetTotalSpace(0);
    m_SelectedFiles = 0;
    m_SelectedSpace = 0;
    m_ProcessFiles = 0;
    m_ProcessSpace = 0;
    SetProcessTime(0);
    SetFilesPerSec(0.0);
    SetMBPerSec(0.0);
    return 1;
}

// The zeroing matters to the callers: ActionValue stays null for action types that take no value,
// and Next is null. The record is not in the list until AppendAction links it.
tagTRV_HSM_PREVIEW_ACTION* TRV_HsmReport::AllocAction()
{
    auto* action = reinterpret_cast<tagTRV_HSM_PREVIEW_ACTION*>(m_MemPool.AllocBuffer(sizeof(tagTRV_HSM_PREVIEW_ACTION)));
    if (action)
        memset(action, 0, sizeof(*action));
    return action;
}

// Null text is copied as an empty string, so a null result means only that the pool gave no
// memory. The size includes the terminator: "abc" asks for 4 bytes. The where argument is the
// report's format string and must have one place for that size. Copies are not freed singly; they
// last until the pool is reset.
char* TRV_HsmReport::CopyText(const char* text, const char* where)
{
    const size_t length = strlen(text ? text : "") + 1;
    auto* copy = reinterpret_cast<char*>(m_MemPool.AllocBuffer(static_cast<uint32_t>(length)));
    if (!copy) {
        TRV_REPORT(TRV_LEVEL_ERROR, where, static_cast<unsigned long>(length));
        return nullptr;
    }
    memcpy(copy, text ? text : "", length);
    return copy;
}

// Adding at the tail keeps the order of arrival. WriteFile stores the rows in that order and
// ApplySelection compares two reports row by row, so the order is part of what identifies an
// action.
void TRV_HsmReport::AppendAction(tagTRV_HSM_PREVIEW_ACTION* action)
{
    action->Next = nullptr;
    if (m_ActionList.Tail)
        m_ActionList.Tail->Next = action;
    else
        m_ActionList.Head = action;
    m_ActionList.Tail = action;
    ++m_ActionList.Count;
}

// The record is linked and counted only after all its texts are copied. A failure on the way
// leaves the list and the selected counters as they were; the unused record just stays in the pool
// until the next reset.
int TRV_HsmReport::AddAction(const TRV_FileTask* task, const TRV_HsmCommand* command)
{
    if (!task || !command)
        return 0;
    tagTRV_HSM_PREVIEW_ACTION* action = AllocAction();
    if (!action) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmReport::AddAction: unable to alloc action buffer");
        return 0;
    }
    action->CommandId = command->GetCommandId();
    action->ActionType = command->GetActionType();
    if (TRV_IsHsmActionValueRequired(action->ActionType)) {
        action->ActionValue = CopyText(command->GetActionValue(), "TRV_HsmReport::AddAction: Cannot alloc %ld bytes of memory");
        if (!action->ActionValue)
            return 0;
    }
    action->FileName = CopyText(task->GetFileName(), "TRV_HsmReport::AddAction: Cannot alloc %ld bytes of memory");
    if (!action->FileName)
        return 0;
    // Only the id is kept in the record; GetDirectory turns it back into text through the same
    // path hash, so the two must be cleared together.
    action->PathId = m_PathHash.GetPathId(task->GetDirName());
    action->FileSize = task->GetSize();
    // The root itself is not stored, only its length: "/data/in" gives 8.
    action->ScanRootLength = static_cast<uint32_t>(strlen(task->GetScanRoot()));
    action->DirectScan = task->IsDirectScan() ? 1 : 0;
    action->Attributes = task->GetAttributes();
    action->EntryType = 1;
    action->Selected = 1;
    AppendAction(action);
    // Selected was set directly above, so the counters are raised here by hand. SetActionSelected
    // would see an action that is already ticked and count nothing.
    ++m_SelectedFiles;
    m_SelectedSpace += action->FileSize;
    return 1;
}

std::string TRV_HsmReport::GetDirectory(const tagTRV_HSM_PREVIEW_ACTION* action) const
{
    const char* directory = action ? m_PathHash.GetPath(action->PathId) : nullptr;
    return directory ? directory : "";
}

// A separator is added only where the directory does not end in one: "/data" and "a.txt" give
// "/data/a.txt", and "/" gives "/a.txt". An empty directory also gives "/a.txt", and a null action
// gives "/" alone.
std::string TRV_HsmReport::GetSourcePath(const tagTRV_HSM_PREVIEW_ACTION* action) const
{
    std::string path = GetDirectory(action);
    if (path.empty() || path.back() != '/')
        path += '/';
    return path + (action && action->FileName ? action->FileName : "");
}

// ---- selection

int TRV_HsmReport::SetActionSelected(tagTRV_HSM_PREVIEW_ACTION* action, int selected)
{
    if (!action)
        return 0;
    // Only a real change from 0 to 1, or from 1 to 0 below, moves the counters, so ticking an
    // action twice counts its size once. A Selected value other than 0 or 1 matches neither branch
    // and stays as it is. The display texts are not refreshed here.
    if (selected && action->Selected == 0) {
        action->Selected = 1;
        AddSelectedFiles();
        AddSelectedSpace(action->FileSize);
        return 1;
    }
    if (!selected && action->Selected == 1) {
        action->Selected = 0;
        DelSelectedFiles();
        DelSelectedSpace(action->FileSize);
        return 1;
    }
    return 0;
}

int TRV_HsmReport::ApplySelection(const TRV_HbkReport& edited)
{
    // The cast gives null for a report of another class, which is then refused in the same way as
    // a different number of actions.
    const auto* other = dynamic_cast<const TRV_HsmReport*>(&edited);
    if (!other || other->m_ActionList.Count != m_ActionList.Count) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmReport::ApplySelection: the edited report lists other actions");
        return 0;
    }
    // Directories are compared as text and not by PathId, because each report numbers its paths in
    // its own hash. A missing action value and an empty one count as equal.
    auto same = [&](const tagTRV_HSM_PREVIEW_ACTION* mine, const tagTRV_HSM_PREVIEW_ACTION* theirs) {
        auto text = [](const char* value) { return value ? value : ""; };
        return mine->EntryType == theirs->EntryType && mine->CommandId == theirs->CommandId &&
               mine->ActionType == theirs->ActionType && mine->FileSize == theirs->FileSize &&
               strcmp(text(mine->ActionValue), text(theirs->ActionValue)) == 0 &&
               GetSourcePath(mine) == other->GetSourcePath(theirs);
    };
    // Every row is checked before any tick is taken.
    const tagTRV_HSM_PREVIEW_ACTION* theirs = other->m_ActionList.Head;
    for (const tagTRV_HSM_PREVIEW_ACTION* mine = m_ActionList.Head; mine; mine = mine->Next, theirs = theirs->Next) {
        // The null check keeps the walk from running past the end of the other list, should its
        // Count not match its links.
        if (!theirs || !same(mine, theirs)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmReport::ApplySelection: the edited report lists other actions");
            return 0;
        }
    }
    theirs = other->m_ActionList.Head;
    // No null check is needed here, since the first pass has shown a partner for each row. Any
    // Selected value other than 1 in the edited copy clears the tick. The counters follow row by
    // row, but the result fields keep their old texts until UpdateResults runs.
    for (tagTRV_HSM_PREVIEW_ACTION* mine = m_ActionList.Head; mine; mine = mine->Next, theirs = theirs->Next)
        SetActionSelected(mine, theirs->Selected == 1);
    return 1;
}

// ---- results

int TRV_HsmReport::UpdateResults(TRV_HsmPreviewScan* scan)
{
    // Without a scan nothing is stamped, and only the result fields are rebuilt from the values
    // the report already holds.
    if (scan) {
        TRV_HsmOperation* operation = scan->GetOperation();
        TRV_HbkStampReport(this, *operation, kType, TRV_HSM_REPORT_TITLE, "", 0, nullptr,
                           [](const char* text, char* buffer, uint32_t size) {
                               return TRV_StrnCpy(buffer, text ? text : "", size);
                           });
        SetReportTitle(TRV_HSM_REPORT_TITLE);
        SetAbsTime(TRV_GetAbsTime());
        SetProcessStatus(scan->GetProcessStatus());
        SetProcessTime(scan->GetProcessTime());
        SetFilesPerSec(scan->GetFilesPerSec());
        tagTRV_DATE date{};
        tagTRV_TIME time{};
        TRV_GetCurrentDate(&date);
        TRV_GetCurrentTime(&time);
        char text[64] = {};
        TRV_HbkFormatDateString(&date, kDateFormat, text, sizeof(text));
        SetDate(text);
        TRV_HbkBuildTimeString(&time, text, sizeof(text));
        SetTime(text);
    }
    // This has to come last, because the fields are made from the date, time, rate and process
    // time set above.
    return UpdateResults();
}

int TRV_HsmReport::UpdateResults()
{
    TRV_ConfigObj* results = GetResults();
    // Clearing first makes repeated calls rebuild the fields instead of adding to the earlier
    // ones.
    results->Clear();
    char text[TRV_MAX_NAME];
    results->AddField("Date", GetDate(), 0);
    results->AddField("Time", GetTime(), 0);
    snprintf(text, sizeof(text), "%" PRIu32, GetTotalFiles());
    results->AddField("Total Files", text, 0);
    TRV_FormatSize(GetTotalSpace(), text, sizeof(text));
    results->AddField("Total Space", text, 0);
    snprintf(text, sizeof(text), "%" PRIu32, m_SelectedFiles);
    results->AddField("Selected Files", text, 0);
    TRV_FormatSize(m_SelectedSpace, text, sizeof(text));
    results->AddField("Selected Space", text, 0);
    // The rate is rounded to a whole number, so 12.6 shows as "13 Files/Sec" and 0.4 as "0
    // Files/Sec".
    snprintf(text, sizeof(text), "%.0f Files/Sec", GetFilesPerSec());
    results->AddField("Performance", text, 0);
    TRV_FormatTime(GetProcessTime(), text, sizeof(text));
    results->AddField("Process Time", text, 0);
    return 1;
}

// ---- native report file

int TRV_HsmReport::WriteFile(TRV_StringStor* store)
{
    TRV_ConfigObj state(TRV_HSM_REPORT_STATE, nullptr);
    // The state object goes first so that a short load can stop right after it without reading
    // paths or actions.
    if (!SerializeReportState(&state, kType, TRV_HSM_REPORT_VERSION, nullptr))
        return 0;
    state.AddField(kProcessFiles, m_ProcessFiles, 1);
    state.AddField(kProcessSpace, m_ProcessSpace, 1);
    state.AddField(kSelectedFiles, m_SelectedFiles, 1);
    state.AddField(kSelectedSpace, m_SelectedSpace, 1);
    // The header's key again (the header holds the same value).
    state.AddField(kProcessStatus, m_ProcessStatus, 0);
    if (!state.Serialize(store) || !m_PathHash.Serialize(store))
        return 0;
    // ReadActions takes exactly this many pairs of strings, so Count must equal the number of
    // linked records.
    if (!store->WriteString("%" PRIu32, m_ActionList.Count))
        return 0;
    for (const tagTRV_HSM_PREVIEW_ACTION* a = m_ActionList.Head; a; a = a->Next) {
        const char* value = TRV_IsHsmActionValueRequired(a->ActionType) && a->ActionValue ? a->ActionValue : "";
        // The constant 0 fills the eighth place, which the reader parses and drops; removing it
        // would shift the size and action type. Command 3, entry type 1, selected, path 5, root
        // length 8, not direct, attributes 32, size 4096 and action type 2 give "3 1 1 5 8 0 32 0
        // 4096 2 ", followed by the value if there is one.
        if (!store->WriteString("%" PRIu32 " %" PRIu32 " %" PRId32 " %" PRIu32 " %" PRIu32 " %" PRIu32 " %" PRIu32
                                " %d %" PRIu64 " %" PRIu32 " %s",
                                a->CommandId, a->EntryType, a->Selected, a->PathId, a->ScanRootLength, a->DirectScan,
                                a->Attributes, 0, a->FileSize, a->ActionType, value)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmReport::SerializeActionList: cannot save HSM action data");
            return 0;
        }
        // The name has a string of its own, so blanks in it cannot be mistaken for field
        // separators.
        if (!store->WriteString("%s", a->FileName ? a->FileName : "")) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmReport::SerializeActionList: cannot save HSM action file name");
            return 0;
        }
    }
    return 1;
}

int TRV_HsmReport::Save(const char* fileName, void* /*reporter*/, TRV_ProgressObj* /*progress*/, uint32_t* error)
{
    const int result = TRV_HbkSaveReportStore(
        fileName, TRV_STRINGSTOR_WRITE_FLAGS, "TRV_HsmReport", TRV_ERR_INVALID,
        [this](TRV_StringStor* store) { return WriteFile(store); }, error);
    // A failed save leaves the saved flag as it was.
    if (result)
        SetSaved(1);
    return result;
}

int TRV_HsmReport::ReadActions(TRV_StringStor* store)
{
    std::string line;
    if (!store->GetNextString(line)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmReport::DeserializeActionList: cannot get action count string");
        return 0;
    }
    // Nothing is reserved from this count. Each pass must find its own strings, so a count of 5
    // with data for 3 actions fails on the fourth pass and reports index 3.
    const uint64_t count = TRV_AtoUint64(line.c_str());
    char token[kTokenSize];
    for (uint64_t i = 0; i < count; ++i) {
        if (!store->GetNextString(line)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmReport::DeserializeActionList: cannot get action data string (%lu)",
                       static_cast<unsigned long>(i));
            return 0;
        }
        tagTRV_HSM_PREVIEW_ACTION* action = AllocAction();
        if (!action) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmReport::DeserializeActionList: cannot add HSM preview action");
            return 0;
        }
        // The record is linked before its fields are parsed, so a failed read leaves the rows so
        // far, the last one perhaps incomplete, in the list. AppendAction also rebuilds Count,
        // which relies on Load having emptied the list first.
        AppendAction(action);
        const char* text = line.c_str();
        // Each token call moves this on, so after ten tokens it stands behind the action type,
        // where the value begins.
        uint32_t position = 0;
        uint64_t numbers[10] = {};
        for (int t = 0; t < 10; ++t) {
            if (!TRV_GetToken1(text, &position, token, sizeof(token))) {
                TRV_REPORT(TRV_LEVEL_ERROR, "%s", kFieldErrors[t]);
                return 0;
            }
            // Index 8, the file size, needs the full 64 bits, and index 9 is read the same way.
            // The others are cut to 32 bits, which preserves a negative Selected: "-1" becomes
            // 4294967295 here and -1 again in the cast to int32_t below.
            numbers[t] = t == 8 || t == 9 ? TRV_AtoUint64(token)
                                          : static_cast<uint64_t>(static_cast<uint32_t>(strtol(token, nullptr, 10)));
        }
        action->CommandId = static_cast<uint32_t>(numbers[0]);
        action->EntryType = static_cast<uint32_t>(numbers[1]);
        action->Selected = static_cast<int32_t>(numbers[2]);
        action->PathId = static_cast<uint32_t>(numbers[3]);
        action->ScanRootLength = static_cast<uint32_t>(numbers[4]);
        action->DirectScan = static_cast<uint32_t>(numbers[5]);
        action->Attributes = static_cast<uint32_t>(numbers[6]);
        action->FileSize = numbers[8];
        action->ActionType = static_cast<uint32_t>(numbers[9]);
        if (TRV_IsHsmActionValueRequired(action->ActionType)) {
            // Skips the separator in front of the value, and with it any leading blanks of the
            // value itself. The loop stops at the terminator, so a line without a value gives an
            // empty string, not null.
            while (text[position] == ' ' || text[position] == '\t')
                ++position;
            action->ActionValue = CopyText(text + position, "TRV_HsmReport::DeserializeActionList: Cannot alloc action value buffer (%lu)");
            if (!action->ActionValue)
                return 0;
        }
        // This overwrites line, and text points into it, so the action value must have been copied
        // before.
        if (!store->GetNextString(line)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmReport::DeserializeActionList: cannot get HSM operation file name");
            return 0;
        }
        action->FileName = CopyText(line.c_str(), "TRV_HsmPreviewListDeserialize: Cannot alloc file name buffer (%lu)");
        if (!action->FileName)
            return 0;
    }
    return 1;
}

int TRV_HsmReport::ReadFile(TRV_StringStor* store, int full, const char* fileName)
{
    TRV_ConfigObj state(TRV_HSM_REPORT_STATE, nullptr);
    uint32_t fileType = 0;
    char version[TRV_MAX_NAME] = {};
    if (!state.Deserialize(store) || !DeserializeReportState(&state, &fileType, version, nullptr) ||
        fileType != kType) {
        // A fileType still 0 means that no type was read, so only the general message follows. A
        // foreign type is named first and then gets the general message too.
        if (fileType && fileType != kType)
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmReport::DeserializeReportState: invalid file type - %lu",
                       static_cast<unsigned long>(fileType));
        TRV_REPORT(TRV_LEVEL_ERROR, "Error (DS) loading results file - %s", fileName);
        return 0;
    }
    state.GetField(kProcessFiles, &m_ProcessFiles);
    state.GetField(kProcessSpace, &m_ProcessSpace);
    state.GetField(kSelectedFiles, &m_SelectedFiles);
    state.GetField(kSelectedSpace, &m_SelectedSpace);
    state.GetField(kProcessStatus, &m_ProcessStatus);
    // A short read ends with the status and counters set but no paths or actions. The selected
    // counters come from the file and are not recounted from the ticks.
    if (!full)
        return 1;
    if (!m_PathHash.Deserialize(store)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error (PD) loading results file - %s", fileName);
        return 0;
    }
    if (!ReadActions(store)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error (DA) loading results file - %s", fileName);
        return 0;
    }
    return 1;
}

int TRV_HsmReport::Load(const char* fileName, int full, TRV_ProgressObj* /*progress*/, uint32_t* error)
{
    // The old content goes before the file is opened, so a failed load does not bring it back.
    ClearAll();
    // The error is preset to an invalid file before reading starts, because ReadFile returns only
    // 0 or 1 and gives no code of its own.
    const int result = TRV_HbkLoadReportStore(
        fileName, "TRV_HsmReport",
        [&](TRV_StringStor* store, uint32_t* readError) {
            *readError = TRV_ERR_INVALID_FILE;
            return ReadFile(store, full, fileName ? fileName : "");
        },
        error);
    if (!result)
        return 0;
    // The result fields are not written by WriteFile, so they are made afresh from the loaded
    // values.
    UpdateResults();
    SetLoaded(1);
    return 1;
}

int TRV_HsmReport::Export(const char* /*fileName*/, uint32_t /*format*/, uint32_t /*exportMode*/,
                          uint32_t* /*error*/)
{
    return 1;
}
