/*
 * Keeps the sets of a duplicate search and moves them between memory, the native report file, the
 * report database, an action list and the console. Sets enter through AddSet or AppendSet, and the
 * list owns them until ClearData, DeleteSet or RemoveCopy frees them. The duplicate counters leave
 * out one original per set, while the selection counters are always recounted from the list. File
 * and database storage share one state object for the totals, then store users, paths, sets and
 * files in their own way. Saving and loading borrow the reporter or progress object through
 * members that AddProgressFile reads, so those are set before the work and cleared after it.
 */
#include "dup/TRV_DupReport.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "common/TRV_HbkDateTime.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "containers/TRV_IdHashTable.h"
#include "containers/TRV_MemPool.h"
#include "core/TRV_Reporter.h"
#include "dup/export/TRV_DupReporter.h"
#include "dup/TRV_DupManager.h"
#include "engine/TRV_ExportHeader.h"
#include "fs/TRV_MountPointsLeft.h"
#include "fs/TRV_Users.h"
#include "fs/TRV_Path.h"
#include "reportdb/TRV_SqlManager.h"
#include "reports/TRV_HbkReportFrame.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "threads/TRV_ProgressObj.h"

namespace {

// These names are the keys in stored states, written by SerializeReportState and read back by
// DeserializeReportState, so a changed name no longer matches states already saved. DiskSpace
// carries m_DupSpace, which covers the copies only, not the full disk space of the sets.
constexpr const char* kDupSets = "DupSets";
constexpr const char* kDupFiles = "DupFiles";
constexpr const char* kDiskSpace = "DiskSpace";
constexpr const char* kSelectedSpace = "SelectedSpace";
constexpr const char* kSelectedFiles = "SelectedFiles";
constexpr const char* kMaxDisplaySet = "MaxDisplaySet";

using SetTable = TRV_IdHashTable<TRV_DupSet*>;

// Converts a database timestamp to the absolute time the file records use. A stamp of 1601-01-01
// 00:00:00, or one with all these parts zero, means no time and gives 0 without a conversion;
// 1601-01-01 00:00:01 already goes through TRV_MakeAbsTime.
uint64_t AbsTimeOf(const tagTRV_SQL_TIMESTAMP& stamp)
{
    if (stamp.Year <= 1601 && stamp.Month <= 1 && stamp.Day <= 1 && !stamp.Hour && !stamp.Minute && !stamp.Second)
        return 0;
    tagTRV_DATE date{static_cast<uint16_t>(stamp.Year), stamp.Month, stamp.Day, 0};
    tagTRV_TIME time{stamp.Hour, stamp.Minute, stamp.Second, 0};
    return TRV_MakeAbsTime(&date, &time, 1);
}

// A copy of the text in the pool, or null.
const char* PoolCopy(TRV_MemPool* pool, const char* text)
{
    // A null text is stored as an empty string of one byte, so a null result can only mean that
    // the pool gave no memory. BuildActionList relies on this to tell a failure from a missing
    // name.
    const size_t length = strlen(text ? text : "") + 1;
    auto* copy = reinterpret_cast<char*>(pool->AllocBuffer(static_cast<uint32_t>(length)));
    if (copy)
        memcpy(copy, text ? text : "", length);
    return copy;
}

}  // namespace

TRV_DupReport::TRV_DupReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : TRV_HbkReport(config, userConfig, profile, kType),
      m_Reporter(nullptr),
      m_Progress(nullptr),
      m_ProgressCount(0),
      m_ProgressTotal(0),
      m_MaxDisplaySet(TRV_DUP_REPORT_MAX_DISPLAY_SET),
      m_SelectedFiles(0),
      m_SelectedSpace(0),
      m_DupSets(0),
      m_DupFiles(0),
      m_DupSpace(0),
      m_NextSetId(0)
{
    SetReportTitle(TRV_DUP_REPORT_TITLE);
    SetObjectValid(1);
}

TRV_DupReport::~TRV_DupReport()
{
    ClearData();
}

// Frees the sets one by one from the head, since the list holds plain pointers and dropping a node
// does not delete its set. The path hash goes with them because the files refer to their
// directories by ids in it. Counters and results stay as they are; ClearAll resets those.
int TRV_DupReport::ClearData()
{
    TRV_DupSet* set = nullptr;
    while (m_Sets.GetHeadItem(&set)) {
        delete set;
        m_Sets.DeleteHeadItem();
    }
    m_Sets.SetNextItemId(0);
    m_UserList.ClearAll();
    m_PathHash.ClearAll();
    return 1;
}

// Brings the report back to an empty state before a load. The borrowed reporter and progress
// pointers and m_MaxDisplaySet are not touched here. Set ids start again from 0, which is sound
// only because ClearData empties the list in the same call.
int TRV_DupReport::ClearAll()
{
    GetResults()->Clear();
    m_Inputs.Clear();
    m_NextSetId = 0;
    SetTotalFiles(0);
    SetTotalSpace(0);
    SetProcessedFiles(0);
    SetProcessedSpace(0);
    m_DupSets = 0;
    m_DupFiles = 0;
    m_DupSpace = 0;
    m_SelectedFiles = 0;
    m_SelectedSpace = 0;
    SetProcessTime(0);
    SetFilesPerSec(0);
    SetSaved(0);
    SetLoaded(0);
    m_ProgressCount = 0;
    return ClearData();
}

// Takes ownership of the set in both outcomes: on failure the set is already deleted, so a caller
// must neither use nor delete it afterwards.
int TRV_DupReport::AppendSet(TRV_DupSet* set, uint32_t id)
{
    if (!m_Sets.AddItemToTail(set, id)) {
        delete set;
        return 0;
    }
    return 1;
}

// Creates an empty set at the end of the list and hands out a pointer that the report still owns.
// The out parameter may be null; otherwise it is null after any failure. An id is used up even
// when the append fails, so no id is given twice until ClearAll.
int TRV_DupReport::AddSet(TRV_DupSet** set)
{
    if (set)
        *set = nullptr;
    auto* created = new (std::nothrow) TRV_DupSet();
    if (!created) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_DupSet");
        return 0;
    }
    const uint32_t id = m_NextSetId++;
    // The set and its list node carry the same id, which lets DeleteSet and RemoveCopy find the
    // node from a set id.
    created->SetSetId(id);
    if (!AppendSet(created, id))
        return 0;
    if (set)
        *set = created;
    return 1;
}

// Counts originals as well as copies, unlike m_DupFiles: sets of 2, 3 and 4 files give 9. Both
// Save methods use it as the progress total.
uint32_t TRV_DupReport::CalcCurrentDupFileCount() const
{
    uint32_t count = 0;
    for (auto* node = m_Sets.GetHead(); node; node = node->m_Next)
        count += node->m_Item->GetFileCount();
    return count;
}

// Counts one more file and passes the share on as a whole percentage. A reporter takes precedence
// over a plain progress object, and without either only the count moves. File 5 of 40 gives 12.5,
// sent as 12; a total of 0 gives 0.
void TRV_DupReport::AddProgressFile()
{
    ++m_ProgressCount;
    TRV_ProgressObj* sink = m_Reporter ? static_cast<TRV_ProgressObj*>(m_Reporter) : m_Progress;
    if (!sink)
        return;
    // Every file written or read counts, originals included: the share is
    // taken of the files in the list and never passes 100.
    uint32_t percent = 0;
    if (m_ProgressTotal)
        percent = static_cast<uint32_t>(static_cast<double>(m_ProgressCount) / m_ProgressTotal * 100.0);
    // During a load the total comes from stored counters and not from counting the files, so the
    // cap is what holds the value when the two disagree.
    sink->SetProgress(percent > 100 ? 100 : percent);
}

// Recounts from the list instead of adjusting the old values, so it can be called after any change
// of selection or sets and repeated calls give the same result.
int TRV_DupReport::UpdateSelectedCounters()
{
    m_SelectedFiles = 0;
    m_SelectedSpace = 0;
    for (auto* node = m_Sets.GetHead(); node; node = node->m_Next) {
        const uint32_t selected = node->m_Item->GetSelectedFileCount();
        m_SelectedFiles += selected;
        m_SelectedSpace += static_cast<uint64_t>(selected) * node->m_Item->GetFileSize();
    }
    return 1;
}

// Takes a set out of the list and its copies out of the totals. A set of 4 files of 10 MB lowers
// the counters by 1 set, 3 files and 30 MB. The set pointer is invalid afterwards.
int TRV_DupReport::DeleteSet(uint32_t setId)
{
    auto* node = m_Sets.GetListItem(setId);
    if (!node) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid dup set id - %ld", static_cast<long>(static_cast<int32_t>(setId)));
        return 0;
    }
    TRV_DupSet* set = node->m_Item;
    const uint32_t count = set->GetFileCount();
    // The counters hold the copies only, one original per set left out.
    const uint32_t copies = count ? count - 1 : 0;
    const uint64_t space = static_cast<uint64_t>(copies) * set->GetFileSize();
    // The counters are unsigned, so each subtraction stops at 0 instead of wrapping round to a
    // huge value.
    m_DupSets = m_DupSets ? m_DupSets - 1 : 0;
    m_DupFiles = m_DupFiles > copies ? m_DupFiles - copies : 0;
    m_DupSpace = m_DupSpace > space ? m_DupSpace - space : 0;
    m_Sets.DeleteListItem(node);
    delete set;
    UpdateSelectedCounters();
    return 1;
}

// Removes one copy from a set and deletes the file record; the file on disk is not touched. The
// original is refused, as are a null file, an unknown set and a file that is not in the set, all
// with 0. The file is matched by its address, so the caller's pointer is invalid after a success.
int TRV_DupReport::RemoveCopy(uint32_t setId, const TRV_DupFile* file)
{
    auto* node = m_Sets.GetListItem(setId);
    if (!node || !file || file == node->m_Item->GetOriginalFile())
        return 0;
    TRV_DupSet* set = node->m_Item;
    TRV_List<TRV_DupFile*>* files = set->GetFileList();
    for (auto* entry = files->GetHead(); entry; entry = entry->m_Next) {
        if (entry->m_Item != file)
            continue;
        // The node and its file are gone after these two lines, so the loop must not step on from
        // this entry; every path below returns.
        delete entry->m_Item;
        files->DeleteListItem(entry);
        m_DupFiles = m_DupFiles ? m_DupFiles - 1 : 0;
        m_DupSpace = m_DupSpace > set->GetFileSize() ? m_DupSpace - set->GetFileSize() : 0;
        // The set's own disk space counts all its files, the original included, while m_DupSpace
        // above loses only the copy. Removing one of 3 files of 5 MB leaves 10 MB here.
        set->SetDiskSpace(static_cast<uint64_t>(set->GetFileCount()) * set->GetFileSize());
        // A single file left is no longer a duplicate, so the whole set goes. DeleteSet then finds
        // 0 copies and lowers only the set counter, which keeps the copy removed above from being
        // subtracted twice. The result is 1 in this case too, so a caller must look the set up
        // again before using it.
        if (set->GetFileCount() < 2)
            return DeleteSet(setId);
        UpdateSelectedCounters();
        return 1;
    }
    return 0;
}

// Drops every set with at least one selected file, along with its unselected files.
int TRV_DupReport::RemoveSelectedSets()
{
    auto* node = m_Sets.GetHead();
    while (node) {
        // Read before DeleteSet, which frees the current node.
        auto* next = node->m_Next;
        if (node->m_Item->GetSelectedFileCount())
            DeleteSet(node->m_Id);
        node = next;
    }
    // DeleteSet recounts by itself; this call covers the case where no set was deleted.
    UpdateSelectedCounters();
    return 1;
}

// Appends one entry for each selected copy to the list, in the order of sets and files. Entries
// and texts are allocated from the pool, so the list is valid only as long as the pool keeps them.
// On an allocation failure the result is 0 and the entries added so far remain linked.
int TRV_DupReport::BuildActionList(TRV_MemPool* pool, tagTRV_DUP_ACTION_LIST* list)
{
    if (!pool || !list)
        return 0;
    for (auto* node = m_Sets.GetHead(); node; node = node->m_Next) {
        TRV_DupSet* set = node->m_Item;
        const TRV_DupFile* original = set->GetOriginalFile();
        // A set without a known original is skipped, since each entry has to name the file that is
        // kept.
        if (!original || set->GetActionType() == TRV_DUP_ACTION_NONE)
            continue;
        // Copied once per set: all entries of the set point to the same original name and, where
        // there is one, the same destination.
        const char* originalName = PoolCopy(pool, original->GetName());
        if (!originalName)
            return 0;
        // Only action types 3 and 5 take a destination from the action value; for the other types
        // the entry's Destination stays null.
        const char* destination = nullptr;
        if (set->GetActionType() == 3 || set->GetActionType() == 5) {
            destination = PoolCopy(pool, set->GetActionValue());
            if (!destination)
                return 0;
        }
        for (auto* fileNode = set->GetFileList()->GetHead(); fileNode; fileNode = fileNode->m_Next) {
            const TRV_DupFile* file = fileNode->m_Item;
            // The original never becomes an entry, even when it is selected, so an action cannot
            // be aimed at the file it refers to.
            if (!file->GetSelected() || file == original)
                continue;
            auto* entry = reinterpret_cast<tagTRV_DUP_ACTION*>(pool->AllocBuffer(sizeof(tagTRV_DUP_ACTION)));
            const char* name = entry ? PoolCopy(pool, file->GetName()) : nullptr;
            if (!entry || !name)
                return 0;
            *entry = {};
            entry->ActionType = set->GetActionType();
            entry->Enabled = 1;
            entry->OriginalPathId = original->GetPathId();
            entry->PathId = file->GetPathId();
            entry->OriginalName = originalName;
            entry->Name = name;
            entry->Destination = destination;
            entry->Size = file->GetFileSize();
            entry->OriginalDate = original->GetModificationDate();
            entry->Date = file->GetModificationDate();
            entry->Next = nullptr;
            if (list->Tail)
                list->Tail->Next = entry;
            else
                list->Head = entry;
            list->Tail = entry;
            ++list->Count;
        }
    }
    return 1;
}

int TRV_DupReport::ShowDuplicates()
{
    // An empty list prints nothing and still counts as success.
    if (!m_Sets.Count())
        return 1;
    const long count = static_cast<long>(m_Sets.Count());
    // m_DupSets can be larger than the list when the list holds only part of the sets found. With
    // 1000 sets listed out of 2500 the heading says "Top 1000 of 2500".
    if (m_Sets.Count() < m_DupSets)
        printf("\nTop %ld of %lu Duplicate File Sets:\n", count, static_cast<unsigned long>(m_DupSets));
    else
        printf("\n%ld Duplicate File Sets:\n", count);
    long number = 1;
    char size[TRV_MAX_NAME];
    char copiesSize[TRV_MAX_NAME];
    for (auto* node = m_Sets.GetHead(); node; node = node->m_Next, ++number) {
        const TRV_DupSet* set = node->m_Item;
        // The set's files and space count the original; its duplicates, as
        // the summary's "Duplicate Files" and "Duplicate Space", do not.
        const uint32_t count = set->GetFileCount();
        const uint32_t copies = count ? count - 1 : 0;
        // Three files of 4 MB print as 12 MB of disk space, with 2 duplicates taking 8 MB.
        TRV_FormatSize(set->GetDiskSpace(), size, sizeof(size));
        TRV_FormatSize(static_cast<uint64_t>(copies) * set->GetFileSize(), copiesSize, sizeof(copiesSize));
        printf("\nDuplicate Set %5ld : %" PRIu32 " Files, %s Disk Space; %" PRIu32 " Duplicate%s, %s Duplicate "
               "Space\n\n",
               number, count, size, copies, copies == 1 ? "" : "s", copiesSize);
        printf("%3s : %s\n", "No.", "File");
        long fileNumber = 1;
        for (auto* fileNode = set->GetFileList()->GetHead(); fileNode; fileNode = fileNode->m_Next, ++fileNumber) {
            const TRV_DupFile* file = fileNode->m_Item;
            const char* dir = m_PathHash.GetPath(file->GetPathId());
            const char* name = file->GetName() ? file->GetName() : "";
            char full[TRV_MAX_PATH * 2];
            // When the path id is unknown or the join fails, the name is put together by snprintf
            // instead, which cuts it to the buffer. A file with no known directory then shows as
            // "/name" and the listing goes on.
            if (!dir || !TRV_PathJoin(dir, name, full, sizeof(full)))
                snprintf(full, sizeof(full), "%s/%s", dir ? dir : "", name);
            printf("%3ld : %s\n", fileNumber, full);
        }
    }
    fflush(stdout);
    return 1;
}

// ---- results

int TRV_DupReport::UpdateResults()
{
    // The table is cleared first, so the method can run again after a load or a new run without
    // doubling fields. It reads only members of the report, which therefore have to be set before
    // the call.
    TRV_ConfigObj* results = GetResults();
    results->Clear();
    char text[TRV_MAX_NAME];
    results->AddField("Date", GetDate(), 0);
    results->AddField("Time", GetTime(), 0);
    snprintf(text, sizeof(text), "%" PRIu32, GetTotalFiles());
    results->AddField("Total Files", text, 1);
    TRV_FormatSize(GetTotalSpace(), text, sizeof(text));
    results->AddField("Total Space", text, 1);
    snprintf(text, sizeof(text), "%" PRIu32, GetProcessedFiles());
    results->AddField("Processed Files", text, 1);
    TRV_FormatSize(GetProcessedSpace(), text, sizeof(text));
    results->AddField("Processed Space", text, 1);
    snprintf(text, sizeof(text), "%" PRIu32, m_DupFiles);
    results->AddField("Duplicate Files", text, 1);
    TRV_FormatSize(m_DupSpace, text, sizeof(text));
    results->AddField("Duplicate Space", text, 1);
    snprintf(text, sizeof(text), "%.1f Files/Sec", GetFilesPerSec());
    results->AddField("Performance", text, 1);
    TRV_FormatTime(GetProcessTime(), text, sizeof(text));
    results->AddField("Process Time", text, 1);
    results->AddField("Host Name", GetHostName(), 0);
    results->AddField("User Name", GetUserName(), 0);
    results->AddField("Command", GetCommandName(), 0);
    // Every input, never shortened.
    results->AddField("Input Dirs", TRV_ExportHeader::InputList(&m_Inputs, GetInputDescription()).c_str(), 0);
    if (!m_MountPointsLeft.empty())
        results->AddField(TRV_FIELD_MOUNT_POINTS_LEFT, m_MountPointsLeft.c_str(), 0);
    return 1;
}

// Takes a snapshot of the engine's counters, so the report no longer depends on the engine for
// them. The sets themselves are not copied here. A null manager gives 0 and changes nothing.
int TRV_DupReport::UpdateResults(TRV_DupManager* manager)
{
    if (!manager)
        return 0;
    const TRV_DupOperation* operation = manager->GetDupOperation();
    SetTotalDirs(manager->GetTotalDirs());
    SetTotalFiles(manager->GetTotalFiles());
    SetTotalSpace(manager->GetTotalSpace());
    SetProcessedFiles(manager->GetProcessedFiles());
    SetProcessedSpace(manager->GetProcessedSpace());
    m_DupSets = manager->GetDupSets();
    m_DupFiles = manager->GetDupFiles();
    m_DupSpace = manager->GetDupSpace();
    SetResultFiles(m_DupFiles);
    SetResultSpace(m_DupSpace);
    SetProcessTime(manager->GetProcessTime());
    SetFilesPerSec(manager->GetFilesPerSec());
    SetStartTime(manager->GetStartTime());
    SetStopTime(manager->GetStopTime());
    SetErrorCount(manager->GetProcessLog()->GetErrorCount());
    SetProcessStatus(manager->GetProcessStatus());
    SetStatusString(manager->GetStatusString().c_str());
    m_MountPointsLeft = manager->GetFileScanner()->GetMountPointsLeft()->GetText();

    // The stamp has to come before the final UpdateResults call, which reads the report's fields
    // into the results table. The callback lets the title and label texts go through the manager's
    // CopyStringEx, which expands the command name.
    TRV_HbkStampReport(this, *operation, kType, operation->GetReportTitle(),
                       operation->GetReportLabel(), operation->GetProcessUserNames(), &m_Inputs,
                       [manager](const char* text, char* buffer, uint32_t size) {
                           return manager->CopyStringEx(text, buffer, size);
                       });
    return UpdateResults();
}

// ---- native report file

int TRV_DupReport::SerializeReportState(TRV_ConfigObj* state) const
{
    // The native file and the database both store this state. The chain stops at the first field
    // that cannot be added and returns 0.
    return TRV_HbkReportInfo::SerializeReportState(state, kType, TRV_DUP_REPORT_VERSION,
                                                   &m_Inputs) &&
           state->AddField(kDupSets, m_DupSets, 0) && state->AddField(kDupFiles, m_DupFiles, 0) &&
           state->AddField(kDiskSpace, m_DupSpace, 0) && state->AddField(kSelectedSpace, m_SelectedSpace, 0) &&
           state->AddField(kSelectedFiles, m_SelectedFiles, 0) && state->AddField(kMaxDisplaySet, m_MaxDisplaySet, 0);
}

// Restores the totals and the inputs. The common part must be readable and the type must match,
// but the results of the field reads below are not checked, so a state lacking one of those
// counters still loads.
int TRV_DupReport::DeserializeReportState(const TRV_ConfigObj* state)
{
    uint32_t fileType = 0;
    char version[TRV_MAX_NAME] = {};
    if (!TRV_HbkReportInfo::DeserializeReportState(state, &fileType, version, &m_Inputs))
        return 0;
    if (fileType != kType) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupReport::DeserializeReportState: invalid file type - %" PRIu32, fileType);
        return 0;
    }
    // Set here because DeserializeSetList passes the version to each set it reads afterwards.
    SetVersion(version);
    state->GetField(kDupSets, &m_DupSets);
    state->GetField(kDupFiles, &m_DupFiles);
    state->GetField(kDiskSpace, &m_DupSpace);
    state->GetField(kSelectedSpace, &m_SelectedSpace);
    state->GetField(kSelectedFiles, &m_SelectedFiles);
    state->GetField(kMaxDisplaySet, &m_MaxDisplaySet);
    return 1;
}

// The order is part of the format: state, users, paths, number of sets, then the sets. ReadFile
// reads in the same order, so a change here needs the same change there.
int TRV_DupReport::WriteFile(TRV_StringStor* store)
{
    TRV_ConfigObj state(TRV_DUP_REPORT_STATE, nullptr);
    if (!SerializeReportState(&state) || !state.Serialize(store))
        return 0;
    if (!m_UserList.Serialize(store) || !m_PathHash.Serialize(store))
        return 0;
    // The count goes in as plain decimal digits, the only form DeserializeSetList accepts.
    if (!store->WriteString("%" PRIu32, m_Sets.Count()))
        return 0;
    for (auto* node = m_Sets.GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->Serialize(this, store))
            return 0;
    }
    return 1;
}

// Writes the native report file, with the file flags of the reporter if one is given. The reporter
// arrives as a void pointer and is cast back unadjusted, so it must have been passed as a
// TRV_DupReporter pointer and not as one of its base classes.
int TRV_DupReport::Save(const char* fileName, void* reporter, TRV_ProgressObj* progress, uint32_t* error)
{
    m_ProgressCount = 0;
    m_ProgressTotal = CalcCurrentDupFileCount();
    m_Reporter = static_cast<TRV_DupReporter*>(reporter);
    m_Progress = progress;
    const int result = TRV_HbkSaveReportStore(
        fileName, m_Reporter ? m_Reporter->GetFileFlags() : TRV_STRINGSTOR_WRITE_FLAGS, "TRV_DupReport",
        TRV_DUP_REPORT_WRITE_ERROR, [this](TRV_StringStor* store) { return WriteFile(store); }, error);
    if (result)
        SetSaved(1);
    // Both objects belong to the caller and may be gone after the call, so the pointers are
    // dropped on failure as well.
    m_Reporter = nullptr;
    m_Progress = nullptr;
    return result;
}

// Reads the number of sets and then exactly that many sets. A count line such as "12" is accepted,
// while an empty line, "-1" or "12a" fails. If a later set fails, those read before it stay in the
// list.
int TRV_DupReport::DeserializeSetList(TRV_StringStor* store)
{
    std::string line;
    if (!store->GetNextString(line) || line.empty() || line.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const uint64_t count = TRV_AtoUint64(line.c_str());
    for (uint64_t i = 0; i < count; ++i) {
        auto* set = new (std::nothrow) TRV_DupSet();
        if (!set) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_DupSet");
            return 0;
        }
        if (!set->Deserialize(this, store, GetVersion())) {
            delete set;
            return 0;
        }
        // No delete on this path, because AppendSet has already freed the set.
        if (!AppendSet(set, set->GetSetId()))
            return 0;
        // Keeps the next id above every id read, so a later AddSet cannot repeat one: ids 0, 4 and
        // 2 leave 5. TRV_NO_ID marks a missing id and does not move the counter.
        if (set->GetSetId() != TRV_NO_ID && set->GetSetId() >= m_NextSetId)
            m_NextSetId = set->GetSetId() + 1;
    }
    // The selection totals from the stored state are replaced by a recount of the sets really
    // read.
    return UpdateSelectedCounters();
}

// The error parameter must not be null. It is preset to the read error so that each early return
// reports it, and it keeps that value after a success, so it has meaning only when the result is
// 0.
int TRV_DupReport::ReadFile(TRV_StringStor* store, int loadSets, const char* fileName, uint32_t* error)
{
    TRV_ConfigObj state(TRV_DUP_REPORT_STATE, nullptr);
    *error = TRV_DUP_REPORT_READ_ERROR;
    if (!state.Deserialize(store))
        return 0;
    // Another type of report is refused here, before DeserializeReportState reads anything into
    // this one.
    if (!TRV_HbkCheckFileType(&state, kType, "Unable to load results file (Invalid File Type)."))
        return 0;
    if (!DeserializeReportState(&state)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error loading results file - %s", fileName);
        return 0;
    }
    if (!m_UserList.Deserialize(store))
        return 0;
    // A load without sets ends with the totals, inputs and users in place, and with the path hash
    // and the set list empty.
    if (!loadSets)
        return 1;
    if (!m_PathHash.Deserialize(store))
        return 0;
    // Progress over the files the state says the file holds.
    m_ProgressTotal = m_DupFiles + m_DupSets;
    if (!DeserializeSetList(store)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error results file - %s", fileName);
        return 0;
    }
    return 1;
}

// Replaces the content of the report with that of a file. The old content is cleared first, so it
// is lost even when the file cannot be opened. Opening, reading and closing must all succeed
// before the report counts as loaded; otherwise the error of the failed step goes to the caller,
// who may pass null for it.
int TRV_DupReport::Load(const char* fileName, int loadSets, TRV_ProgressObj* progress, uint32_t* error)
{
    m_ProgressCount = 0;
    ClearAll();
    m_Progress = progress;
    m_Reporter = nullptr;
    m_ProgressTotal = 0;
    uint32_t fileError = 0;
    int result = 0;
    TRV_StringStor store;
    if (!store.Open(fileName, &fileError)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupReport::Load: Cannot open (ERR:%" PRIu32 ") report file - %s", fileError,
                   fileName ? fileName : "");
        if (error)
            *error = fileError;
    } else if (!ReadFile(&store, loadSets, fileName, &fileError)) {
        if (error)
            *error = fileError;
    } else if (!store.Close(&fileError)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupReport::Load: Cannot close (ERR:%" PRIu32 ") report file - %s",
                   fileError, fileName);
        if (error)
            *error = fileError;
    } else {
        // UpdateResults clears the results table, so it has to run before anything else adds
        // fields to it.
        UpdateResults();
        AddStatusResults();
        SetLoaded(1);
        result = 1;
    }
    m_Progress = nullptr;
    return result;
}

// Runs a whole export and returns only when it has ended. The reporter is a local object, so the
// wait also keeps it alive for as long as the export needs it. The error parameter is left
// untouched.
int TRV_DupReport::Export(const char* fileName, uint32_t format, uint32_t exportMode, uint32_t* /*error*/)
{
    TRV_DupReporter reporter(GetConfig(), GetUserConfig(), GetParams());
    reporter.SetManageReports(0);
    // The set limit is lifted to TRV_INFINITE.
    reporter.SetMaxSet(TRV_INFINITE);
    if (!reporter.StartExport(this, format, exportMode, fileName))
        return 0;
    return reporter.WaitDone() == TRV_DUP_REPORTER_DONE ? 1 : 0;
}

// ---- report-database tables

int TRV_DupReport::WriteTables(TRV_SqlManager* manager)
{
    // Save has to set the report id before calling this, since the table names are built from it.
    // Returning 0 needs no undoing here: Save hands the result to FinishReport.
    const uint32_t id = GetReportId();
    TRV_ConfigObj state(TRV_DUP_REPORT_STATE, nullptr);
    if (!SerializeReportState(&state) || !manager->SaveReportState(&state, id))
        return 0;
    char users[TRV_MAX_NAME];
    char dirs[TRV_MAX_NAME];
    char sets[TRV_MAX_NAME];
    char files[TRV_MAX_NAME];
    if (!TRV_SqlManager::BuildTableName(id, TRV_SQL_SUFFIX_USERS, users, sizeof(users)) ||
        !TRV_SqlManager::BuildTableName(id, TRV_SQL_SUFFIX_DIRS, dirs, sizeof(dirs)) ||
        !TRV_SqlManager::BuildTableName(id, TRV_SQL_SUFFIX_SETS, sets, sizeof(sets)) ||
        !TRV_SqlManager::BuildTableName(id, TRV_SQL_SUFFIX_FILES, files, sizeof(files)))
        return 0;
    if (!manager->CreateTable(users, TRV_SQL_SCHEMA_USER_LIST) || !m_UserList.Serialize(manager, users) ||
        !manager->CreateTable(dirs, TRV_SQL_SCHEMA_PATH_HASH) || !m_PathHash.Serialize(manager, dirs) ||
        !manager->CreateTable(sets, TRV_SQL_SCHEMA_DUP_SETS) || !manager->CreateTable(files, TRV_SQL_SCHEMA_DUP_FILES))
        return 0;
    // Set rows and file rows go to different tables but are produced together, set by set, so each
    // table has a statement of its own that stays open through the loop.
    uint32_t setStatement = 0;
    uint32_t fileStatement = 0;
    if (!manager->CreateSqlStatement(&setStatement))
        return 0;
    // From here on a failure is kept in ok instead of returning, so that the statements are still
    // deleted at the end.
    int ok = manager->CreateSqlStatement(&fileStatement);
    manager->SetCurrentStatementId(setStatement);
    ok = ok && manager->PrepareBatchInsert(setStatement, sets, TRV_DUP_SET_COLUMNS, TRV_DUP_SET_COLUMN_COUNT) &&
         manager->PrepareBatchInsert(fileStatement, files, TRV_DUP_FILE_COLUMNS, TRV_DUP_FILE_COLUMN_COUNT);
    for (auto* node = m_Sets.GetHead(); ok && node; node = node->m_Next)
        ok = node->m_Item->SerializeRows(this, manager, setStatement, fileStatement);
    // The rows count as written only once both batches are flushed, so a failure here fails the
    // save even though every SerializeRows call succeeded.
    if (ok && (!manager->FlushBatch(setStatement) || !manager->FlushBatch(fileStatement))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error executing SQL statement: INSERT INTO %s", sets);
        manager->ReportSqlErrors(setStatement);
        ok = 0;
    }
    // Reset before the statement it names is deleted.
    manager->SetCurrentStatementId(0);
    manager->DeleteSqlStatement(fileStatement);
    manager->DeleteSqlStatement(setStatement);
    return ok;
}

// Stores the report as a new entry in the database. A null manager or a report without a date is
// refused; the reporter may be null, and then no progress is sent.
int TRV_DupReport::Save(TRV_SqlManager* manager, TRV_DupReporter* reporter)
{
    if (!manager)
        return 0;
    // A report that holds no run (it has no date) has nothing to store; a
    // run that found nothing is stored like any other.
    if (!GetDate()[0]) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupReport::Save: unable to save an empty report");
        return 0;
    }
    m_Reporter = reporter;
    m_Progress = nullptr;
    m_ProgressCount = 0;
    m_ProgressTotal = CalcCurrentDupFileCount();
    manager->ResetState();
    uint32_t id = 0;
    int result = 0;
    // The row and every table in one unit: a report appears whole or not
    // at all, whenever the program stops.
    int started = 0;
    if (manager->BeginWrite(&started) &&
        manager->CreateReport(kType, GetDate(), GetTime(), GetHostName(), GetUserName(),
                              GetReportTitle(), GetLabel(), m_DupFiles, m_DupSpace, GetInputDescription(),
                              GetInputSignature(), &id, IsGlobalIdSet() ? GetGlobalId() : nullptr)) {
        // WriteTables reads this id to name its tables, so it is set first.
        SetReportId(id);
        result = WriteTables(manager);
    }
    // Called on every path, also when BeginWrite or CreateReport failed and the id is still 0. Its
    // return value replaces the result, so a report whose tables were all written can still fail
    // here.
    result = manager->FinishReport(id, started, result);
    if (result)
        SetSaved(1);
    m_Reporter = nullptr;
    return result;
}

// Reads the set rows and fills setTable, which must really be a SetTable, with the set for each
// row id. The table is needed because AddSet numbers the sets afresh: rows 7 and 9 become sets 0
// and 1, while the file rows still refer to 7 and 9.
int TRV_DupReport::LoadSets(TRV_SqlManager* manager, uint32_t reportId, void* setTable)
{
    auto* table = static_cast<SetTable*>(setTable);
    char name[TRV_MAX_NAME];
    if (!TRV_SqlManager::BuildTableName(reportId, TRV_SQL_SUFFIX_SETS, name, sizeof(name)))
        return 0;
    // The columns are bound below by position, from 1 to 8, so this list and the bindings have to
    // change together.
    const std::string sql = std::string("SELECT id, fcount, fsize, wspace, oid, atype, avalue, sig FROM ") + name +
                            " ORDER BY id;";
    uint32_t statement = 0;
    if (!manager->CreateSqlStatement(&statement))
        return 0;
    uint32_t rowId = 0, fcount = 0;
    uint64_t fsize = 0, wspace = 0;
    int32_t oid = -1, atype = -1;
    auto value = std::make_unique<char[]>(TRV_MAX_PATH);
    auto signature = std::make_unique<char[]>(TRV_MAX_NAME);
    int ok = manager->ExecuteSqlStatement(statement, sql.c_str()) && manager->BindResultColumn(statement, 1, &rowId) &&
             manager->BindResultColumn(statement, 2, &fcount) && manager->BindResultColumn(statement, 3, &fsize) &&
             manager->BindResultColumn(statement, 4, &wspace) && manager->BindResultColumn(statement, 5, &oid) &&
             manager->BindResultColumn(statement, 6, &atype) &&
             manager->BindResultColumn(statement, 7, value.get(), TRV_MAX_PATH) &&
             manager->BindResultColumn(statement, 8, signature.get(), TRV_MAX_NAME);
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot execute SQL statement - %s", sql.c_str());
        manager->ReportSqlErrors(statement);
    }
    while (ok) {
        // The buffers are shared by all rows. Emptying them first keeps a text of the previous row
        // from showing up in a row whose fetch leaves them untouched.
        value[0] = '\0';
        signature[0] = '\0';
        if (!manager->GetNextRowData(statement))
            break;
        TRV_DupSet* set = nullptr;
        if (!AddSet(&set)) {
            ok = 0;
            break;
        }
        set->SetFileSize(fsize);
        set->SetDiskSpace(wspace);
        // This is only an id so far, as the files are not loaded yet; Load turns it into a pointer
        // later. A stored -1 becomes 4294967295 through the cast.
        set->SetOriginalFileId(static_cast<uint32_t>(oid));
        set->SetActionType(atype);
        set->SetActionValue(value.get());
        set->SetSignature(signature.get());
        TRV_DupSet* existing = nullptr;
        // A repeated row id would make file rows ambiguous, so it fails the load. The set is not
        // deleted here because the list already owns it.
        if (table->GetItem(rowId, &existing) || !table->AddItem(set, rowId)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Invalid dup set id - %ld", static_cast<long>(static_cast<int32_t>(rowId)));
            ok = 0;
        }
    }
    manager->DeleteSqlStatement(statement);
    return ok;
}

// Attaches each file row to its set, found by the row's sid in the table that LoadSets filled, so
// LoadSets must have run on the same table. A row whose set is unknown fails the whole load.
int TRV_DupReport::LoadFiles(TRV_SqlManager* manager, uint32_t reportId, void* setTable)
{
    auto* table = static_cast<SetTable*>(setTable);
    char name[TRV_MAX_NAME];
    if (!TRV_SqlManager::BuildTableName(reportId, TRV_SQL_SUFFIX_FILES, name, sizeof(name)))
        return 0;
    const std::string sql = std::string("SELECT id, sid, lid, sel, cdt, mdt, adt, uid, did, fname, attrs FROM ") +
                            name + " ORDER BY id;";
    uint32_t statement = 0;
    if (!manager->CreateSqlStatement(&statement))
        return 0;
    uint32_t rowId = 0, sid = 0, lid = 0, sel = 0, uid = 0, did = 0, attrs = 0;
    tagTRV_SQL_TIMESTAMP cdt{}, mdt{}, adt{};
    auto fileName = std::make_unique<char[]>(TRV_MAX_PATH);
    int ok = manager->ExecuteSqlStatement(statement, sql.c_str()) && manager->BindResultColumn(statement, 1, &rowId) &&
             manager->BindResultColumn(statement, 2, &sid) && manager->BindResultColumn(statement, 3, &lid) &&
             manager->BindResultColumn(statement, 4, &sel) && manager->BindResultColumn(statement, 5, &cdt) &&
             manager->BindResultColumn(statement, 6, &mdt) && manager->BindResultColumn(statement, 7, &adt) &&
             manager->BindResultColumn(statement, 8, &uid) && manager->BindResultColumn(statement, 9, &did) &&
             manager->BindResultColumn(statement, 10, fileName.get(), TRV_MAX_PATH) &&
             manager->BindResultColumn(statement, 11, &attrs);
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot execute SQL statement - %s", sql.c_str());
        manager->ReportSqlErrors(statement);
    }
    while (ok) {
        // Cleared for each row for the same reason as the texts in LoadSets.
        attrs = 0;
        fileName[0] = '\0';
        if (!manager->GetNextRowData(statement))
            break;
        TRV_DupSet* set = nullptr;
        if (!table->GetItem(sid, &set) || !set) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Invalid dup set id - %ld", static_cast<long>(static_cast<int32_t>(sid)));
            ok = 0;
            break;
        }
        TRV_DupFile* file = nullptr;
        // The stored lid becomes the file's id within its set, and the set's original file id is
        // matched against it later.
        if (!set->AddFile(lid, &file)) {
            ok = 0;
            break;
        }
        file->SetUserId(uid);
        file->SetPathId(did);
        file->SetName(fileName.get());
        file->SetSelected(sel != 0);
        // File rows carry no size; all files of a set share the one size held by the set.
        file->SetFileSize(set->GetFileSize());
        file->SetDate({AbsTimeOf(cdt), AbsTimeOf(mdt), AbsTimeOf(adt)});
        file->SetAttributes(attrs);
        AddProgressFile();
    }
    manager->DeleteSqlStatement(statement);
    return ok;
}

// Loads a stored report in a fixed order: state, users, paths, sets, files, then the links to the
// originals. The report is marked as loaded only if all of it succeeded.
int TRV_DupReport::Load(TRV_SqlManager* manager, TRV_DupReporter* reporter, uint32_t reportId)
{
    if (!manager)
        return 0;
    m_Reporter = reporter;
    m_Progress = nullptr;
    int result = TRV_HbkOpenStoredReport(manager, reportId, kType, "TRV_DupReport");
    if (result) {
        // Cleared only once the stored report has been opened, so a report id that cannot be
        // opened leaves the current content in place.
        ClearAll();
        m_Reporter = reporter;
        TRV_ConfigObj state(TRV_DUP_REPORT_STATE, nullptr);
        char users[TRV_MAX_NAME];
        char dirs[TRV_MAX_NAME];
        result = manager->LoadReportState(&state, reportId) && DeserializeReportState(&state) &&
                 TRV_SqlManager::BuildTableName(reportId, TRV_SQL_SUFFIX_USERS, users, sizeof(users)) &&
                 m_UserList.Deserialize(manager, users) &&
                 TRV_SqlManager::BuildTableName(reportId, TRV_SQL_SUFFIX_DIRS, dirs, sizeof(dirs)) &&
                 m_PathHash.Deserialize(manager, dirs);
        if (result) {
            // m_DupFiles leaves out one original per set, so the number of sets is added back:
            // sets of 3 and 4 files are stored as 5 copies and 2 sets, which gives 7 files.
            m_ProgressTotal = m_DupFiles + m_DupSets;
            SetTable table;
            result = LoadSets(manager, reportId, &table) && LoadFiles(manager, reportId, &table);
        }
        if (result) {
            // The originals can be linked only now that the files exist. A set without an original
            // id, or whose id matches no file, is left without an original and does not fail the
            // load; BuildActionList skips such sets.
            for (auto* node = m_Sets.GetHead(); node; node = node->m_Next) {
                TRV_DupSet* set = node->m_Item;
                TRV_DupFile* original = nullptr;
                if (set->GetOriginalFileId() != TRV_NO_ID && set->GetFile(set->GetOriginalFileId(), &original))
                    set->SetOriginalFile(original);
            }
            UpdateSelectedCounters();
            SetReportId(reportId);
            UpdateResults();
            AddStatusResults();
            SetLoaded(1);
        }
    }
    m_Reporter = nullptr;
    return result;
}
