/*
 * Keeps the report store: the report files in the user's reports directory, the index that lists
 * them, and the objects made from them. A report id names the file, the index entry and the items
 * in m_Reports and m_Displays. AddReport and ImportReport bring reports in, GetReport and
 * GetReportDisplay hand out kept objects, LoadReport reads one for the caller, and views hold
 * copies of index entries. The lock is recursive, because public methods call each other while
 * holding it. Init sets the directory and loads the index, so it comes before the other calls.
 */
#include "reportstore/TRV_HbkReportManager.h"

#include <cinttypes>
#include <cstdio>
#include <new>
#include <string>

#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileMove.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_ReadOnlyGate.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "reportstore/TRV_HbkReportRegistry.h"
#include "text/TRV_Time.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

void SetError(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
}

// Attribute bits of entries that are not plain files.
constexpr uint32_t kNotRegularFile =
    TRV_FILE_ATTRIBUTE_DIRECTORY | TRV_FILE_ATTRIBUTE_REPARSE_POINT | TRV_FILE_ATTRIBUTE_SYSTEM;

// The entry at the path as it is (a link not followed), when it is a
// regular file.
int GetRegularFileInfo(const char* path, tagTRV_FILE_INFO* info, uint32_t* error)
{
    if (!TRV_GetFileInfo(path, 0, info, error))
        return 0;
    if (info->Attributes & kNotRegularFile) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    return 1;
}

// A decimal report id, the whole text; 0 for anything else.
int ParseReportId(const char* text, uint32_t* id)
{
    if (!text || !*text)
        return 0;
    uint64_t value = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9')
            return 0;
        value = value * 10 + static_cast<uint64_t>(*p - '0');
        // Checked after each digit, so value is at most 4294967294 before the next step and cannot
        // overflow 64 bits. "4294967295" is refused, and "007" is taken as 7.
        if (value > 0xFFFFFFFEu)
            return 0;
    }
    *id = static_cast<uint32_t>(value);
    return 1;
}

template <typename T>
void DestroyItems(TRV_List<T*>* list)
{
    for (auto* node = list->GetHead(); node; node = node->m_Next)
        node->m_Item->Destroy();
    list->Clear();
}

// Unlinks and destroys the item of the id, if the list holds it.
template <typename T>
void DestroyItem(TRV_List<T*>* list, uint32_t id)
{
    auto* node = list->GetListItem(id);
    if (!node)
        return;
    T* item = node->m_Item;
    // Unlinked first, so that the list does not hold a destroyed object; the item pointer was
    // copied out because the node is not used after this.
    list->DeleteListItem(node);
    item->Destroy();
}

}  // namespace

// The three pointers are borrowed: they are passed on to the reports and displays created here and
// not freed by the destructor. The manager is valid only when the index and the three lists are.
TRV_HbkReportManager::TRV_HbkReportManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           TRV_ConfigObj* profile)
    : m_Config(config), m_UserConfig(userConfig), m_Profile(profile), m_ReportIndex(config, userConfig)
{
    SetObjectValid(m_ReportIndex.IsObjectValid() && m_Reports.IsObjectValid() && m_Displays.IsObjectValid() &&
                           m_Views.IsObjectValid()
                       ? 1
                       : 0);
}

TRV_HbkReportManager::~TRV_HbkReportManager()
{
    ClearAll();
}

int TRV_HbkReportManager::Init()
{
    // The report store is the server's own state (TRV_ReadOnlyGate.h).
    TRV_OwnStateScope own;
    Guard guard(m_Lock);
    char directory[TRV_MAX_PATH];
    // The index learns its directory from this call, so it has to come before Load.
    if (!BuildReportsDirectory(directory, sizeof(directory)))
        return 0;
    return m_ReportIndex.Load();
}

uint32_t TRV_HbkReportManager::GetReportCount()
{
    Guard guard(m_Lock);
    return m_ReportIndex.Count();
}

int TRV_HbkReportManager::IsReportExists(uint32_t id)
{
    Guard guard(m_Lock);
    return m_ReportIndex.GetReportInfo(id, nullptr);
}

// The user's reports directory, which the index file shares.
int TRV_HbkReportManager::BuildReportsDirectory(char* buffer, uint32_t length)
{
    if (!m_UserConfig) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportManager: no user configuration for the reports directory");
        return 0;
    }
    if (!m_UserConfig->BuildReportsDirName(buffer, length))
        return 0;
    m_ReportIndex.SetReportsDirectory(buffer);
    return 1;
}

int TRV_HbkReportManager::BuildStoreFileName(const char* name, char* buffer, uint32_t length)
{
    char directory[TRV_MAX_PATH];
    if (!buffer || !BuildReportsDirectory(directory, sizeof(directory)))
        return 0;
    return TRV_PathJoin(directory, name, buffer, length);
}

// Id 42 gives "report_000042.qrp" in the reports directory. Six digits are the minimum width, so
// 1234567 gives "report_1234567.qrp" uncut. The file need not exist.
int TRV_HbkReportManager::BuildReportFileName(uint32_t id, char* buffer, uint32_t length)
{
    Guard guard(m_Lock);
    char name[64];
    snprintf(name, sizeof(name), "report_%06" PRIu32 ".qrp", id);
    return BuildStoreFileName(name, buffer, length);
}

int TRV_HbkReportManager::BuildTempReportFileName(uint32_t id, char* buffer, uint32_t length)
{
    Guard guard(m_Lock);
    char name[96];
    snprintf(name, sizeof(name), "temp_report_%" PRIu32 "_%" PRIu64 ".qrp", id, TRV_GetAbsTime());
    return BuildStoreFileName(name, buffer, length);
}

// The type code picks a creator from the registry, and a code without one is refused. An object
// that turns out invalid is destroyed here, so *report is either a valid object, then owned by the
// caller, or null.
int TRV_HbkReportManager::CreateReportObject(uint32_t reportType, TRV_HbkReport** report)
{
    if (!report)
        return 0;
    *report = nullptr;
    TRV_HbkReportCreator creator = TRV_HbkFindReportCreator(reportType);
    if (!creator) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportManager::CreateReportObject: invalid report type - %" PRIu32,
                   reportType);
        return 0;
    }
    TRV_HbkReport* created = creator(m_Config, m_UserConfig, m_Profile);
    if (!created)
        return 0;
    if (!created->IsObjectValid()) {
        created->Destroy();
        return 0;
    }
    *report = created;
    return 1;
}

// The file is written first, under the id the index will give next; then the entry is added, old
// reports are trimmed and the index is saved once at the end. The lock spans these steps, because
// another report added in between would be given the same id. The report object stays the
// caller's.
int TRV_HbkReportManager::AddReport(TRV_HbkReport* report, void* saveContext, uint32_t* reportId)
{
    TRV_OwnStateScope own;
    if (!report)
        return 0;
    Guard guard(m_Lock);
    const uint32_t id = m_ReportIndex.GetNextReportId();
    char fileName[TRV_MAX_PATH];
    if (!BuildReportFileName(id, fileName, sizeof(fileName)))
        return 0;
    // Set before Save so that the file is written with them. The type is later what selects the
    // class again when the report is loaded by its id.
    report->SetReportType(report->GetType());
    report->SetReportId(id);
    uint32_t error = 0;
    if (!report->Save(fileName, saveContext, nullptr, &error)) {
        // A failed save may leave a partial file, which has no index entry and would otherwise
        // stay behind.
        if (TRV_IsPathExists(fileName))
            TRV_DeleteFile(fileName);
        return 0;
    }
    uint32_t newId = 0;
    if (!m_ReportIndex.AddReport(report, &newId)) {
        TRV_DeleteFile(fileName);
        return 0;
    }
    if (reportId)
        *reportId = newId;
    // The oldest reports beyond the limit go, once the server is out of
    // read-only mode: the first report after it trims the store.
    const uint32_t limit = m_UserConfig ? m_UserConfig->GetMaxReportFiles() : TRV_INFINITE;
    // Entries go from the head of the index. With a limit of 100 and 101 entries one report is
    // deleted; with a limit of 0 the one just added goes too. The 0 passed on skips saving the
    // index for each deletion, as the Save below covers them.
    while (!TRV_ProcessIsReadOnly() && m_ReportIndex.Count() > limit && m_ReportIndex.GetHead())
        DeleteReport(m_ReportIndex.GetHead()->m_Item->GetReportId(), 0);
    return m_ReportIndex.Save();
}

// An id unknown to the index is reported under the caller's name and yields no path. A null info
// is passed by callers that do not need the entry itself.
int TRV_HbkReportManager::FindReportFile(const char* caller, uint32_t id, TRV_HbkReportInfo** info, char* fileName,
                                         uint32_t length)
{
    if (!m_ReportIndex.GetReportInfo(id, info)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportManager::%s: Invalid report ID - %" PRIu32, caller, id);
        return 0;
    }
    return BuildReportFileName(id, fileName, length);
}

int TRV_HbkReportManager::ReadReportFile(const char* caller, TRV_HbkReport* report, const char* fileName, int full,
                                         TRV_ProgressObj* progress)
{
    uint32_t error = 0;
    if (!report->Load(fileName, full, progress, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportManager::%s: Cannot load report file - %s", caller, fileName);
        return 0;
    }
    return 1;
}

// The index entry gives the report type and so the class of the object that the file is read into.
// No lock is taken here, so callers hold m_Lock, and *report is written only on success.
int TRV_HbkReportManager::LoadNewReport(const char* caller, uint32_t id, int full, TRV_ProgressObj* progress,
                                        TRV_HbkReport** report)
{
    TRV_HbkReportInfo* info = nullptr;
    char fileName[TRV_MAX_PATH];
    if (!FindReportFile(caller, id, &info, fileName, sizeof(fileName)))
        return 0;
    TRV_HbkReport* loaded = nullptr;
    if (!CreateReportObject(info->GetReportType(), &loaded)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportManager::%s: Cannot create report object", caller);
        return 0;
    }
    if (!ReadReportFile(caller, loaded, fileName, full, progress)) {
        loaded->Destroy();
        return 0;
    }
    *report = loaded;
    return 1;
}

// Overwrites the file of a report already in the index. The index itself is not changed, so a
// caller that alters data kept there too has to update and save it, as SetReportLabel does.
int TRV_HbkReportManager::SaveReport(uint32_t id, TRV_HbkReport* report)
{
    // The report store is the server's own state (TRV_ReadOnlyGate.h).
    TRV_OwnStateScope own;
    Guard guard(m_Lock);
    char fileName[TRV_MAX_PATH];
    if (!report || !FindReportFile("SaveReport", id, nullptr, fileName, sizeof(fileName)))
        return 0;
    uint32_t error = 0;
    if (!report->Save(fileName, nullptr, nullptr, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportManager::SaveReport: Cannot save report file - %s", fileName);
        return 0;
    }
    return 1;
}

int TRV_HbkReportManager::LoadReport(uint32_t id, TRV_HbkReport* report, TRV_ProgressObj* progress)
{
    Guard guard(m_Lock);
    char fileName[TRV_MAX_PATH];
    if (!report || !FindReportFile("LoadReport", id, nullptr, fileName, sizeof(fileName)))
        return 0;
    return ReadReportFile("LoadReport", report, fileName, 1, progress);
}

// Gives the caller a new object on each successful call, to be released by the caller. Unlike the
// one from GetReport, it is not put into m_Reports.
int TRV_HbkReportManager::LoadReport(uint32_t id, int full, TRV_HbkReport** report, TRV_ProgressObj* progress)
{
    if (!report)
        return 0;
    *report = nullptr;
    Guard guard(m_Lock);
    return LoadNewReport("LoadReport", id, full, progress, report);
}

// Returns the object kept for the id, loading it in full on first use. It stays the manager's:
// DeleteReport and ClearAll destroy it, so a caller must not free it or use the pointer past them.
int TRV_HbkReportManager::GetReport(uint32_t id, TRV_HbkReport** report)
{
    if (!report)
        return 0;
    *report = nullptr;
    Guard guard(m_Lock);
    if (auto* node = m_Reports.GetListItem(id)) {
        *report = node->m_Item;
        return 1;
    }
    TRV_HbkReport* loaded = nullptr;
    if (!LoadNewReport("GetReport", id, 1, nullptr, &loaded))
        return 0;
    if (!m_Reports.AddItemToTail(loaded, id)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportManager::GetReport: Cannot add report to the report list");
        loaded->Destroy();
        return 0;
    }
    *report = loaded;
    return 1;
}

// Removes the report from the index, the kept objects and the disk; what does not exist is
// skipped, and views are left alone. With saveIndex 0 the caller has to save the index itself,
// which lets a loop of deletions write it once.
int TRV_HbkReportManager::DeleteReport(uint32_t id, int saveIndex)
{
    // The report store is the server's own state (TRV_ReadOnlyGate.h).
    TRV_OwnStateScope own;
    Guard guard(m_Lock);
    m_ReportIndex.DeleteReport(id);
    DestroyItem(&m_Reports, id);
    char fileName[TRV_MAX_PATH];
    if (BuildReportFileName(id, fileName, sizeof(fileName)) && TRV_IsPathExists(fileName))
        TRV_DeleteFile(fileName);
    DestroyItem(&m_Displays, id);
    if (saveIndex)
        return m_ReportIndex.Save();
    return 1;
}

int TRV_HbkReportManager::DeleteAllReports()
{
    // The report store is the server's own state (TRV_ReadOnlyGate.h).
    TRV_OwnStateScope own;
    Guard guard(m_Lock);
    // The head is fetched anew each time, since DeleteReport takes out the entry just read.
    while (auto* node = m_ReportIndex.GetHead())
        DeleteReport(node->m_Item->GetReportId(), 0);
    ClearAll();
    // Saved after the reset, so that the file and the memory agree on the
    // next report id.
    return m_ReportIndex.Save();
}

// Takes a report file into the store by moving it, so on success it is gone from its old path. The
// file is examined and fully loaded before the lock is taken; then the index assigns the id that
// names the file in the store. Failures after that remove the index entry again, and one after the
// move also tries to move the file back.
int TRV_HbkReportManager::ImportReport(const char* fileName, uint32_t* error, uint32_t* reportId)
{
    TRV_OwnStateScope own;
    SetError(error, TRV_ERR_NONE);
    const char* path = fileName ? fileName : "";
    tagTRV_FILE_INFO examined {};
    uint32_t fileError = 0;
    if (!GetRegularFileInfo(path, &examined, &fileError)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportManager::ImportReport: not a regular report file - %s", path);
        SetError(error, fileError);
        return 0;
    }
    uint32_t reportType = 0;
    if (!TRV_HbkGetReportType(path, &reportType)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportManager::ImportReport: cannot get report type from file - %s",
                   path);
        SetError(error, TRV_ERR_INVALID_FILE);
        return 0;
    }
    TRV_HbkReport* report = nullptr;
    if (!CreateReportObject(reportType, &report)) {
        SetError(error, TRV_ERR_INVALID_FILE);
        return 0;
    }
    if (!report->Load(path, 1, nullptr, &fileError)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportManager::ImportReport: cannot load report file - %s", path);
        SetError(error, fileError ? fileError : TRV_ERR_INVALID_FILE);
        report->Destroy();
        return 0;
    }

    Guard guard(m_Lock);
    uint32_t id = 0;
    if (!m_ReportIndex.AddReport(report, &id)) {
        SetError(error, TRV_REPORT_MANAGER_INDEX_ERROR);
        report->Destroy();
        return 0;
    }
    // Loading proved the file readable and served the index entry. The object is not kept;
    // GetReport loads the report from the store when asked.
    report->Destroy();
    char storeName[TRV_MAX_PATH];
    if (!BuildReportFileName(id, storeName, sizeof(storeName))) {
        m_ReportIndex.DeleteReport(id);
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    if (!TRV_MoveFile(path, storeName, &fileError)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportManager::ImportReport: cannot rename report file (ERR:%" PRIu32 ")",
                   fileError);
        SetError(error, fileError);
        m_ReportIndex.DeleteReport(id);
        return 0;
    }
    // What arrived must be the file that was examined and loaded, not an
    // entry swapped in at the path meanwhile (a rename keeps the inode).
    tagTRV_FILE_INFO stored {};
    // Inodes are compared only when both entries are on the same device, because inode numbers
    // have no common meaning across devices.
    const bool sameFile = GetRegularFileInfo(storeName, &stored, nullptr) &&
                          (stored.Device != examined.Device || stored.Inode == examined.Inode);
    // The index is saved only for a matching file, so the entry of a swapped one is not written by
    // this call.
    const bool indexSaved = sameFile && m_ReportIndex.Save();
    if (!indexSaved) {
        if (sameFile) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportManager::ImportReport: cannot save report index");
            SetError(error, TRV_ERR_INVALID);  // 100138: the store cannot be written
        } else {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportManager::ImportReport: report file changed while imported - %s",
                       path);
            SetError(error, TRV_ERR_INVALID_PARAM);
        }
        m_ReportIndex.DeleteReport(id);
        if (!TRV_MoveFile(storeName, path, &fileError))
            TRV_REPORT(TRV_LEVEL_ERROR,
                       "TRV_HbkReportManager::ImportReport: cannot move report file back (ERR:%" PRIu32 ") - %s",
                       fileError, storeName);
        return 0;
    }
    if (reportId)
        *reportId = id;
    return 1;
}

// The label lives in the index entry, the report file and, when loaded, the object in m_Reports.
// The entry is changed first and the other two take its text, so that they agree. If loading or
// saving the report fails, the entry gets its old label back.
int TRV_HbkReportManager::SetReportLabel(uint32_t id, const char* label)
{
    // The report store is the server's own state (TRV_ReadOnlyGate.h).
    TRV_OwnStateScope own;
    Guard guard(m_Lock);
    TRV_HbkReportInfo* info = nullptr;
    if (!m_ReportIndex.GetReportInfo(id, &info)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportManager::SetReportLabel: Invalid report ID - %" PRIu32, id);
        return 0;
    }
    const std::string oldLabel = info->GetLabel();
    info->SetLabel(label ? label : "");
    TRV_HbkReport* report = nullptr;
    // A separate object is loaded, so the one in m_Reports keeps its old label if the save fails.
    // It is read in full because SaveReport writes the whole report back.
    if (!LoadReport(id, 1, &report, nullptr)) {
        info->SetLabel(oldLabel.c_str());
        return 0;
    }
    report->SetLabel(info->GetLabel());
    const int saved = SaveReport(id, report);
    report->Destroy();
    if (!saved) {
        info->SetLabel(oldLabel.c_str());
        return 0;
    }
    if (auto* node = m_Reports.GetListItem(id))
        node->m_Item->SetLabel(info->GetLabel());
    return m_ReportIndex.Save();
}

// Keeps one display per report id and creates it on first request. The initPool flag matters only
// then: a display already kept is returned as it is. The manager owns it, and DeleteReportDisplay,
// DeleteReport and ClearAll destroy it.
int TRV_HbkReportManager::GetReportDisplay(uint32_t id, int initPool, TRV_HbkReportDisplay** display)
{
    if (!display)
        return 0;
    *display = nullptr;
    Guard guard(m_Lock);
    if (auto* node = m_Displays.GetListItem(id)) {
        *display = node->m_Item;
        return 1;
    }
    auto* created = new (std::nothrow) TRV_HbkReportDisplay(m_Config, m_UserConfig, m_Profile, nullptr, id);
    if (!created || !created->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportManager::GetReportDisplay: Cannot create report display object");
        delete created;
        return 0;
    }
    if (initPool && !created->InitMemPool()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportManager::GetReportDisplay: Cannot init display memory pool");
        created->Destroy();
        return 0;
    }
    if (!m_Displays.AddItemToTail(created, id)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportManager::GetReportDisplay: Cannot add report display object");
        created->Destroy();
        return 0;
    }
    *display = created;
    return 1;
}

int TRV_HbkReportManager::DeleteReportDisplay(uint32_t id)
{
    Guard guard(m_Lock);
    DestroyItem(&m_Displays, id);
    return 1;
}

// Takes over the view: on failure it is destroyed here, so the callers return the result without
// touching it again. The list assigns the view id. Runs under the caller's lock.
int TRV_HbkReportManager::AddView(TRV_HbkReportView* view, TRV_HbkReportView** out)
{
    uint32_t viewId = 0;
    if (!m_Views.AddItemToTail(view, &viewId)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportManager::AddReportView: cannot add report view object");
        view->Destroy();
        return 0;
    }
    view->SetViewId(viewId);
    *out = view;
    return 1;
}

int TRV_HbkReportManager::AddReportView(uint32_t reportType, int filterOn, uint32_t filterField,
                                        uint32_t filterMode, const char* filterText, TRV_HbkReportView** view)
{
    if (!view)
        return 0;
    *view = nullptr;
    Guard guard(m_Lock);
    auto* created = new (std::nothrow) TRV_HbkReportView(this, reportType);
    if (!created || !created->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportManager::AddReportView: cannot create report view object");
        delete created;
        return 0;
    }
    if (!m_ReportIndex.CopyReports(filterOn, filterField, filterMode, filterText, created->GetReports())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportManager::AddReportView: cannot copy reports info");
        created->Destroy();
        return 0;
    }
    return AddView(created, view);
}

// Builds a view from explicit ids, all or nothing: one malformed, repeated or unknown id refuses
// the whole view. A null reportIds gives a view without reports.
int TRV_HbkReportManager::AddReportView(uint32_t reportType, const TRV_ConfigObj* reportIds,
                                        TRV_HbkReportView** view)
{
    if (!view)
        return 0;
    *view = nullptr;
    Guard guard(m_Lock);
    auto* created = new (std::nothrow) TRV_HbkReportView(this, reportType);
    if (!created || !created->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportManager::AddReportView: cannot create report view object");
        delete created;
        return 0;
    }
    auto refuse = [created]() {
        created->Destroy();
        return 0;
    };
    for (const TRV_Field* field = reportIds ? reportIds->GetFieldList()->GetHead() : nullptr; field;
         field = field->GetNext()) {
        uint32_t id = 0;
        if (!ParseReportId(field->IsConfigObj() ? nullptr : field->GetValue(), &id)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportManager::AddReportView: invalid report id - %s",
                       field->IsConfigObj() ? "" : (field->GetValue() ? field->GetValue() : ""));
            return refuse();
        }
        // The view's items use the report id as item id, so this lookup finds a repeat; "7"
        // followed by "007" is refused as well.
        if (created->GetReports()->GetListItem(id)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportManager::AddReportView: duplicate report id - %" PRIu32, id);
            return refuse();
        }
        TRV_HbkReportInfo* info = nullptr;
        if (!m_ReportIndex.GetReportInfo(id, &info)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportManager::AddReportView: invalid report id - %" PRIu32, id);
            return refuse();
        }
        // The view gets its own copy of the header, so it does not depend on the index entry
        // staying in place.
        TRV_HbkReportInfo* copy = info->Clone();
        if (!copy || !created->GetReports()->AddItemToTail(copy, id)) {
            delete copy;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportManager::AddReportView: Cannot copy report info - %" PRIu32,
                       id);
            return refuse();
        }
    }
    return AddView(created, view);
}

// An unknown id sets *view to null and returns 0 without a message. The view stays the manager's
// and lasts until DeleteReportView or ClearAll.
int TRV_HbkReportManager::GetReportView(uint32_t viewId, TRV_HbkReportView** view)
{
    if (!view)
        return 0;
    Guard guard(m_Lock);
    auto* node = m_Views.GetListItem(viewId);
    *view = node ? node->m_Item : nullptr;
    return node ? 1 : 0;
}

int TRV_HbkReportManager::DeleteReportView(uint32_t viewId)
{
    Guard guard(m_Lock);
    if (!m_Views.GetListItem(viewId)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportManager::DeleteReportView: invalid view ID - %" PRIu32, viewId);
        return 0;
    }
    DestroyItem(&m_Views, viewId);
    return 1;
}

// Drops the kept objects, the views and the index entries, but does not save the index.
// DeleteAllReports therefore saves it afterwards, while the destructor does not.
int TRV_HbkReportManager::ClearAll()
{
    Guard guard(m_Lock);
    DestroyItems(&m_Reports);
    DestroyItems(&m_Displays);
    DestroyItems(&m_Views);
    m_ReportIndex.ClearAll();
    return 1;
}
