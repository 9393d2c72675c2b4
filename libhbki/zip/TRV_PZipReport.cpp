/*
 * Keeps the measured files of a compression preview in a list ordered by saved bytes, largest
 * first, and turns the run's totals into a summary, a saved file, an export or console text.
 * During a run AddResult inserts each file in order and trims the list to the operation's maximum;
 * UpdateResults(manager) then copies the totals and rebuilds the summary. WriteFile and ReadFile
 * must handle the state, the user list and the file list in the same sequence. The report owns its
 * records: the nodes hold plain pointers, so a removal frees the record as well as the node.
 */
#include "zip/TRV_PZipReport.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "configobj/TRV_StringStor.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_HbkProcessManager.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Path.h"
#include "reports/TRV_HbkReportFrame.h"
#include "settings/TRV_PZipOperation.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "zip/TRV_PZipManager.h"
#include "zip/TRV_PZipReporter.h"

namespace {

constexpr const char* kPZipState = "PZipState";
constexpr const char* kPZipVersion = "1.0";
// Field keys shared by WriteFile and ReadFile. Renaming one would keep its value from being found
// in reports saved earlier.
constexpr const char* kComment = "Comment";
constexpr const char* kCompressedFiles = "CompressedFiles";
constexpr const char* kCompressedSpace = "CompressedSpace";
constexpr const char* kSavedDiskSpace = "SavedDiskSpace";
// The input description in the summary is cut to this many bytes.
constexpr uint32_t kInputDirsLength = 28;
// Buffer for one number token; a 64-bit value needs at most 20 digits.
constexpr uint32_t kTokenSize = 260;
// Milliseconds between two looks at a running export.
constexpr uint32_t kExportPoll = 100;

// Indexed by the position of a number in an entry's line, so the order must follow the seven
// numbers SerializeFileList writes before the path.
const char* const kFieldErrors[] = {
    "TRV_PZipReport::DeserializeFileList: Invalid file data, cannot get the file ID",
    "TRV_PZipReport::DeserializeFileList: Invalid file data, cannot get the file size",
    "TRV_PZipReport::DeserializeFileList: Invalid file data, cannot get the compressed file size",
    "TRV_PZipReport::DeserializeFileList: Invalid file data, cannot get the file creation date",
    "TRV_PZipReport::DeserializeFileList: Invalid file data, cannot get the file modification date",
    "TRV_PZipReport::DeserializeFileList: Invalid file data, cannot get the file last access date",
    "TRV_PZipReport::DeserializeFileList: Invalid file data, cannot get the filter match flag",
};

// A file that grows when compressed saves nothing: 1000 bytes to 400 gives 600, while 1000 to 1200
// gives 0 where the plain unsigned difference would wrap around to a huge value.
uint64_t SavedOf(uint64_t fileSize, uint64_t compressedSize)
{
    return compressedSize < fileSize ? fileSize - compressedSize : 0;
}

// A token of digits only (the file list's numbers).
int IsNumber(const char* token)
{
    if (!*token)
        return 0;
    for (const char* p = token; *p; ++p)
        if (*p < '0' || *p > '9')
            return 0;
    return 1;
}

}  // namespace

TRV_PZipReport::TRV_PZipReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : TRV_HbkReport(config, userConfig, params, kType), m_Comment{},
      m_CompressedFiles(0), m_CompressedSpace(0), m_SavedDiskSpace(0)
{
    SetReportTitle(TRV_PZIP_REPORT_TITLE);
}

TRV_PZipReport::~TRV_PZipReport()
{
    ClearData();
}

// Allocates the record and its path as one block, with Path pointing just past the struct, so
// FreeRecord's single free releases both and Path must not be freed by itself. A null path becomes
// an empty one. The zeroed memory leaves the id, the dates and the filter mark at 0 for the caller
// to fill. Returns null when memory runs out.
tagTRV_PZIP_FILE* TRV_PZipReport::NewRecord(const char* path, uint64_t fileSize, uint64_t compressedSize)
{
    const size_t length = strlen(path ? path : "");
    auto* record = static_cast<tagTRV_PZIP_FILE*>(calloc(1, sizeof(tagTRV_PZIP_FILE) + length + 1));
    if (!record)
        return nullptr;
    record->Path = reinterpret_cast<char*>(record + 1);
    memcpy(record->Path, path ? path : "", length + 1);
    record->FileSize = fileSize;
    record->CompressedSize = compressedSize;
    record->SavedSize = SavedOf(fileSize, compressedSize);
    return record;
}

void TRV_PZipReport::FreeRecord(tagTRV_PZIP_FILE* record)
{
    free(record);
}

int TRV_PZipReport::SetComment(const char* comment)
{
    return TRV_StrnCpy(m_Comment, comment ? comment : "", sizeof(m_Comment));
}

int TRV_PZipReport::ClearData()
{
    // The list holds bare pointers, so the records are freed before Clear drops the nodes that
    // lead to them.
    for (auto* node = m_Files.GetHead(); node; node = node->m_Next)
        FreeRecord(node->m_Item);
    m_Files.Clear();
    m_Files.SetNextItemId(0);
    m_UserList.ClearAll();
    return 1;
}

int TRV_PZipReport::ClearAll()
{
    GetResults()->Clear();
    m_Inputs.Clear();
    SetDate("");
    SetTime("");
    SetVersion("");
    SetTotalDirs(0);
    SetTotalFiles(0);
    SetTotalSpace(0);
    SetProcessedSpace(0);
    m_CompressedFiles = 0;
    m_CompressedSpace = 0;
    m_SavedDiskSpace = 0;
    SetProcessTime(0);
    SetMBPerSec(0.0);
    SetLoaded(0);
    return ClearData();
}

// ---- the result list

int TRV_PZipReport::AddResult(const TRV_PZipOperation* operation, const TRV_FileTask* task, uint64_t compressedSize,
                              uint32_t* error)
{
    if (error)
        *error = TRV_ERR_NONE;
    if (!operation || !task)
        return 1;
    const uint32_t maxResults = operation->GetMaxResults();
    const uint64_t saved = SavedOf(task->GetSize(), compressedSize);
    auto* tail = m_Files.GetTail();
    // In a full list the tail holds the smallest saving, so a file that saves no more than the
    // tail is dropped before a record is allocated. With a maximum of 0 the empty list has no
    // tail, and the file is dropped here too.
    if (m_Files.Count() >= maxResults && (!tail || tail->m_Item->SavedSize >= saved))
        return 1;
    tagTRV_PZIP_FILE* record = NewRecord(task->GetFullName(), task->GetSize(), compressedSize);
    if (!record) {
        if (error)
            *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    const tagTRV_FILE_DATE* dates = task->GetFileDate();
    record->CreationTime = dates->CreationDate;
    record->ModificationTime = dates->ModificationDate;
    record->LastAccessTime = dates->LastAccessDate;
    auto* head = m_Files.GetHead();
    uint32_t id = 0;
    int added = 0;
    if (!head) {
        added = m_Files.AddItemToTail(record, &id);
    } else if (saved >= head->m_Item->SavedSize) {
        // A tie with the head goes in front of it, while a tie with the tail goes behind it; both
        // keep the descending order.
        added = m_Files.AddItemToHead(record, &id);
    } else if (saved <= tail->m_Item->SavedSize) {
        added = m_Files.AddItemToTail(record, &id);
    } else {
        // From the tail: before the first entry that saves less and follows
        // one that saves at least as much.
        auto* place = tail;
        // With savings 900, 500, 200 a new 300 stops at 200 at once, because the entry before it
        // saves 500. A new 600 passes 200 and stops at 500, landing between 900 and 500.
        while (place && !(place->m_Item->SavedSize < saved && place->m_Prev && place->m_Prev->m_Item->SavedSize >= saved))
            place = place->m_Prev;
        // Not reached while the list is sorted, since the new saving lies strictly between tail
        // and head here. A null place means the order was broken.
        if (!place) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PZipReport::AddResult: internal error");
            FreeRecord(record);
            if (error)
                *error = TRV_ERR_INVALID;
            return 0;
        }
        added = m_Files.AddItemBefore(record, place, &id);
    }
    if (!added) {
        FreeRecord(record);
        if (error)
            *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    // The list assigns the id during insertion; the record keeps a copy, which DeleteResult
    // searches for and SerializeFileList writes.
    record->Id = id;
    // An insertion into a full list leaves it one over, and the old tail goes: with a maximum of
    // 3, adding 300 to 900, 500, 200 ends as 900, 500, 300.
    return DeleteExtraResults(operation);
}

int TRV_PZipReport::DeleteExtraResults(const TRV_PZipOperation* operation)
{
    // A null operation counts as a maximum of 0 and so empties the list. Cutting from the tail
    // removes the smallest savings first.
    const uint32_t maxResults = operation ? operation->GetMaxResults() : 0;
    while (m_Files.Count() > maxResults) {
        auto* tail = m_Files.GetTail();
        FreeRecord(tail->m_Item);
        m_Files.DeleteListItem(tail);
    }
    return 1;
}

int TRV_PZipReport::DeleteResult(uint32_t id)
{
    for (auto* node = m_Files.GetHead(); node; node = node->m_Next) {
        if (node->m_Item->Id == id) {
            FreeRecord(node->m_Item);
            m_Files.DeleteListItem(node);
            // The node is gone, so the loop must not follow its m_Next. An id that is not found
            // changes nothing and still returns 1.
            break;
        }
    }
    return 1;
}

// ---- totals and summary

int TRV_PZipReport::UpdateResults(TRV_PZipManager* manager)
{
    if (!manager)
        return 1;
    m_Inputs.Clear();
    SetTotalDirs(manager->GetTotalDirs());
    SetTotalFiles(manager->GetTotalFiles());
    SetTotalSpace(manager->GetTotalSpace());
    m_CompressedFiles = manager->GetProcessFiles();
    SetProcessTime(manager->GetProcessTime());
    SetProcessedSpace(manager->GetProcessSpace());
    m_CompressedSpace = manager->GetCompressSpace();
    m_SavedDiskSpace = manager->GetSavedDiskSpace();
    SetMBPerSec(manager->GetMBPerSec());
    const TRV_PZipOperation* operation = manager->GetPZipOperation();
    TRV_HbkStampReport(this, *operation, GetType(), TRV_PZIP_REPORT_TITLE,
                       operation->GetCommandName(), 0, &m_Inputs,
                       [](const char* text, char* buffer, uint32_t size) {
                           return TRV_StrnCpy(buffer, text ? text : "", size);
                       });
    SetReportTitle(TRV_PZIP_REPORT_TITLE);
    SetCommandName(operation->GetCommandName());
    SetLabel(operation->GetCommandName());
    // Comes last because the summary text is formatted from the totals set above.
    return UpdateResults();
}

// Rebuilds the summary fields from the current totals, for a finished run and after a load alike.
// With 200 bytes processed and 160 compressed the saving becomes 40, whatever was stored before;
// with nothing processed the stored value stays.
int TRV_PZipReport::UpdateResults()
{
    // The saved space follows from the processed and compressed space
    // whenever the report knows them.
    if (GetProcessedSpace())
        m_SavedDiskSpace = SavedOf(GetProcessedSpace(), m_CompressedSpace);
    TRV_ConfigObj* results = GetResults();
    // Emptied first, so that a repeated call replaces the fields instead of adding a second set.
    results->Clear();
    char text[TRV_MAX_NAME];
    results->AddField("Date", GetDate(), 0);
    results->AddField("Time", GetTime(), 0);
    snprintf(text, sizeof(text), "%" PRIu32, GetTotalDirs());
    results->AddField("Total Dirs", text, 0);
    snprintf(text, sizeof(text), "%" PRIu32, GetTotalFiles());
    results->AddField("Total Files", text, 0);
    TRV_FormatSize(GetTotalSpace(), text, sizeof(text));
    results->AddField("Total Space", text, 0);
    snprintf(text, sizeof(text), "%" PRIu32, m_CompressedFiles);
    results->AddField("Compressed Files", text, 0);
    TRV_FormatSize(m_CompressedSpace, text, sizeof(text));
    results->AddField("Compressed Space", text, 0);
    TRV_FormatSize(m_SavedDiskSpace, text, sizeof(text));
    results->AddField("Saved Disk Space", text, 0);
    snprintf(text, sizeof(text), "%.0f MB/Sec", GetMBPerSec());
    results->AddField("Performance", text, 0);
    TRV_FormatTime(GetProcessTime(), text, sizeof(text));
    results->AddField("Process Time", text, 0);
    results->AddField("Host Name", GetHostName(), 0);
    results->AddField("User Name", GetUserName(), 0);
    TRV_BuildShortName(GetInputDescription(), kInputDirsLength, text, sizeof(text));
    results->AddField("Input Dirs", text, 0);
    return 1;
}

// ---- native report file

int TRV_PZipReport::SerializeFileList(TRV_StringStor* store) const
{
    if (!store->WriteString("%" PRIu32, m_Files.Count()))
        return 0;
    for (auto* node = m_Files.GetHead(); node; node = node->m_Next) {
        const tagTRV_PZIP_FILE* f = node->m_Item;
        // The path comes last because it may contain blanks. The saved size is not written, as
        // NewRecord derives it again from the two sizes on load.
        if (!store->WriteString("%" PRIu32 " %" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRIu32 " %s",
                                f->Id, f->FileSize, f->CompressedSize, f->CreationTime, f->ModificationTime,
                                f->LastAccessTime, f->FilterMatch, f->Path))
            return 0;
    }
    return 1;
}

int TRV_PZipReport::WriteFile(TRV_StringStor* store)
{
    TRV_ConfigObj state(kPZipState, nullptr);
    if (!SerializeReportState(&state, GetType(), kPZipVersion, &m_Inputs) ||
        !state.AddField(kComment, m_Comment, 1) || !state.AddField(kCompressedFiles, m_CompressedFiles, 1) ||
        !state.AddField(kCompressedSpace, m_CompressedSpace, 1) ||
        !state.AddField(kSavedDiskSpace, m_SavedDiskSpace, 1))
        return 0;
    // ReadFile depends on this order. With the file list at the end, a load that wants no files
    // can stop before it.
    return state.Serialize(store) && m_UserList.Serialize(store) && SerializeFileList(store);
}

int TRV_PZipReport::Save(const char* fileName, void* /*reporter*/, TRV_ProgressObj* /*progress*/, uint32_t* error)
{
    const int result = TRV_HbkSaveReportStore(
        fileName, TRV_STRINGSTOR_WRITE_FLAGS, "TRV_PZipReport", TRV_ERR_INVALID,
        [this](TRV_StringStor* store) { return WriteFile(store); }, error);
    if (result)
        SetSaved(1);
    return result;
}

// Reads the count line, then one line per entry: seven numbers and the path. From "5 1000 400 0 0
// 0 1 docs/a b.txt" the record gets id 5, a saving of 600, a set filter mark and the path with its
// blank. Entries are appended in file order, which is the list order at the time of saving, and
// are not sorted again. A failure returns 0 and leaves the entries read so far in the list.
int TRV_PZipReport::DeserializeFileList(TRV_StringStor* store)
{
    std::string line;
    char token[kTokenSize];
    uint32_t start = 0;
    if (!store->GetNextString(line) || !TRV_GetToken1(line.c_str(), &start, token, sizeof(token)) ||
        !IsNumber(token)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PZipReport::DeserializeFileList: cannot get the file count");
        return 0;
    }
    // The count is not trusted beyond the lines the file holds: each entry
    // is read line by line and a missing one ends the load.
    const uint64_t count = TRV_AtoUint64(token);
    for (uint64_t i = 0; i < count; ++i) {
        if (!store->GetNextString(line)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PZipReport::DeserializeFileList: cannot get file data (%" PRIu64 ")", i);
            return 0;
        }
        const char* text = line.c_str();
        uint32_t position = 0;
        uint64_t numbers[7] = {};
        for (int t = 0; t < 7; ++t) {
            if (!TRV_GetToken1(text, &position, token, sizeof(token)) || !IsNumber(token)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "%s", kFieldErrors[t]);
                return 0;
            }
            numbers[t] = TRV_AtoUint64(token);
        }
        // Exactly one blank separates the numbers from the path: blanks at
        // the path's start are its own.
        if (text[position] == ' ')
            ++position;
        if (!text[position]) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PZipReport::DeserializeFileList: Invalid file data, cannot get the file name");
            return 0;
        }
        tagTRV_PZIP_FILE* record = NewRecord(text + position, numbers[1], numbers[2]);
        if (!record) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PZipReport::DeserializeFileList: Cannot add file to the list");
            return 0;
        }
        record->Id = static_cast<uint32_t>(numbers[0]);
        record->CreationTime = numbers[3];
        record->ModificationTime = numbers[4];
        record->LastAccessTime = numbers[5];
        record->FilterMatch = numbers[6] ? 1 : 0;
        // The id read from the file is passed on, so that node and record agree on it.
        if (!m_Files.AddItemToTail(record, record->Id)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PZipReport::DeserializeFileList: Cannot add file to the list");
            FreeRecord(record);
            return 0;
        }
    }
    // Later additions take ids after every id read.
    uint32_t next = 0;
    for (auto* node = m_Files.GetHead(); node; node = node->m_Next)
        if (node->m_Item->Id >= next)
            next = node->m_Item->Id + 1;
    // With ids 4, 9 and 2 the next id is 10; an empty list gives 0.
    m_Files.SetNextItemId(next);
    return 1;
}

// Reads the parts in the order WriteFile wrote them. The error pointer must not be null: it
// receives the invalid-file code before the first read, so the failure returns below need not set
// it. With loadFiles 0 the file list is not read and the totals and the user list are still
// filled.
int TRV_PZipReport::ReadFile(TRV_StringStor* store, int loadFiles, uint32_t* error)
{
    *error = TRV_ERR_INVALID_FILE;
    TRV_ConfigObj state("PZipReport", nullptr);
    if (!state.Deserialize(store)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PZipReport::Load: Cannot load results file (Invalid File Type).");
        return 0;
    }
    uint32_t fileType = 0;
    char version[TRV_MAX_NAME] = {};
    // The type is compared as well, because the state of another kind of report could parse
    // without an error and must not be taken for a preview.
    if (!DeserializeReportState(&state, &fileType, version, &m_Inputs) ||
        fileType != GetType()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PZipReport::Load: Cannot load results file (Invalid File Type).");
        return 0;
    }
    SetVersion(version);
    state.GetField(kComment, m_Comment, sizeof(m_Comment));
    state.GetField(kCompressedFiles, &m_CompressedFiles);
    state.GetField(kCompressedSpace, &m_CompressedSpace);
    // Files of older versions carry no saved space: it follows from the
    // processed and compressed space then.
    if (!state.GetField(kSavedDiskSpace, &m_SavedDiskSpace))
        m_SavedDiskSpace = SavedOf(GetProcessedSpace(), m_CompressedSpace);
    if (!m_UserList.Deserialize(store))
        return 0;
    if (loadFiles && !DeserializeFileList(store))
        return 0;
    return 1;
}

int TRV_PZipReport::Load(const char* fileName, int loadFiles, TRV_ProgressObj* /*progress*/, uint32_t* error)
{
    // Clearing first gives the loaded entries an empty list to join, and leaves the loaded flag at
    // 0 if the load fails.
    ClearAll();
    const int result = TRV_HbkLoadReportStore(
        fileName, "TRV_PZipReport",
        [&](TRV_StringStor* store, uint32_t* readError) { return ReadFile(store, loadFiles, readError); }, error);
    if (!result)
        return 0;
    UpdateResults();
    SetLoaded(1);
    return 1;
}

int TRV_PZipReport::Export(const char* fileName, uint32_t format, uint32_t mode, uint32_t* /*error*/)
{
    TRV_PZipReporter reporter(GetConfig(), GetUserConfig(), GetParams());
    if (!reporter.StartExport(this, format, mode, fileName))
        return 0;
    // Blocks until the export ends. The reporter is a local object working on this report, so
    // returning earlier would destroy it in the middle of its work. An end state other than done
    // gives 0.
    return reporter.WaitDone() == TRV_HBK_REPORTER_DONE ? 1 : 0;
}

// ---- console

int TRV_PZipReport::ShowResults(FILE* stream) const
{
    TRV_HbkProcessManager::ShowResultFields(GetResults(), stream);
    return 1;
}

int TRV_PZipReport::Show(FILE* stream) const
{
    if (!m_Files.Count()) {
        fprintf(stream, "\nNo files to display.\n\n");
        return 1;
    }
    fprintf(stream, "\n%" PRIu32 " compressed files:\n\n", m_Files.Count());
    char size[TRV_MAX_NAME];
    char compressed[TRV_MAX_NAME];
    char saved[TRV_MAX_NAME];
    for (auto* node = m_Files.GetHead(); node; node = node->m_Next) {
        const tagTRV_PZIP_FILE* f = node->m_Item;
        TRV_FormatSize(f->FileSize, size, sizeof(size));
        TRV_FormatSize(f->CompressedSize, compressed, sizeof(compressed));
        TRV_FormatSize(f->SavedSize, saved, sizeof(saved));
        // The columns after the name are file size, compressed size and saving. The name is padded
        // to 40 characters but a longer one is not cut, and its directory is left out, so files of
        // the same name look alike.
        fprintf(stream, "%-40s - %-10s - %-10s - %s\n", TRV_GetFileName(f->Path), size, compressed, saved);
    }
    return 1;
}
