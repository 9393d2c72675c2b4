/*
 * Holds the result of one disk space analysis and moves it between memory, a native report file
 * and the tables of a report database. A run fills the tree, user list and action results;
 * UpdateResults then copies the manager's counters and formats them as result fields. Saving
 * writes state, action results, users and tree in that order, and loading reads them back in the
 * same order into a cleared report. The tree is filled from the report's memory pool, so both are
 * emptied together. Reporter, progress object and export limits are set on the report by the call
 * that needs them, and the two pointers are dropped before that call ends.
 */
#include "size/TRV_SizeReport.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/TRV_HbkDateTime.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "containers/TRV_IdHashTable.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_ExportHeader.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Users.h"
#include "reportdb/TRV_SqlManager.h"
#include "reports/TRV_HbkReportFrame.h"
#include "reportdb/TRV_SqlReportInfo.h"
#include "settings/actions/TRV_SizeAction.h"
#include "settings/TRV_SizeOperation.h"
#include "size/export/TRV_SizeReporter.h"
#include "size/TRV_SizeManager.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "threads/TRV_ProgressObj.h"

namespace {

// Key of the one state field this report adds to the common report state; writing and reading must
// use the same text.
constexpr const char* kSortingMode = "SortingMode";
// The line ReadFile expects at the start of the tree part. Any other text there makes the load
// fail before the tree reader is called.
constexpr const char* kRootLine = "T ROOT";
// Levels and items per directory of Export (all), and its poll interval.
constexpr uint32_t kExportAll = 10000000;

using DirHash = TRV_IdHashTable<TRV_SizeTree*>;

// Reports per query of LoadDirectoryTrees (one SELECT each, joined with
// UNION ALL; SQLite allows 500 per statement).
constexpr size_t kTreeBatch = 200;

// Turns a database timestamp into an absolute time, with 0 for "no time". The first midnight of
// 1601 counts as none, and so does an all-zero stamp, since 0 passes each of the "at most" tests.
// The same day with any hour, minute or second set is converted like other stamps.
uint64_t AbsTimeOf(const tagTRV_SQL_TIMESTAMP& stamp)
{
    if (stamp.Year <= 1601 && stamp.Month <= 1 && stamp.Day <= 1 && !stamp.Hour && !stamp.Minute && !stamp.Second)
        return 0;
    // The fourth member of both structures has no counterpart that is read from the stamp, so it
    // is set to 0; fractions of a second are not carried over.
    tagTRV_DATE date{static_cast<uint16_t>(stamp.Year), stamp.Month, stamp.Day, 0};
    tagTRV_TIME time{stamp.Hour, stamp.Minute, stamp.Second, 0};
    return TRV_MakeAbsTime(&date, &time, 1);
}

// The tree reader takes the version as a plain integer, so the version text is reduced to one
// here.
int ReadVersionMajor(const char* version)
{
    return static_cast<int>(TRV_AtoUint64(version));
}

}  // namespace

// One row of a report's "_dirs" table.
struct tagTRV_SIZE_DIR_ROW {
    uint32_t Id = 0;
    // Id of the directory that holds this one. The value 0 means the report's root node, which the
    // loaders register under that id before the first row is read.
    uint32_t ParentId = 0;
    uint32_t LocalFiles = 0;
    uint32_t TotalFiles = 0;
    uint64_t TotalSpace = 0;
    uint32_t ActionCount = 0;
    uint32_t Attributes = 0;
    uint32_t UserId = 0;
    tagTRV_SQL_TIMESTAMP Created{};
    tagTRV_SQL_TIMESTAMP Modified{};
    tagTRV_SQL_TIMESTAMP Accessed{};
    // A heap buffer of full path size, because result columns are bound to its address: it must
    // stay in place and allocated for as long as rows are fetched into it.
    std::unique_ptr<char[]> Name = std::make_unique<char[]>(TRV_MAX_PATH);
};

// The object starts as invalid and becomes valid only when the memory pool could be set up, as the
// tree takes the pool with every insertion made here. A constructor can't return a failure, so the
// valid flag carries it. Both export limits start at TRV_INFINITE, which means nothing is cut
// until a reporter sets lower ones.
TRV_SizeReport::TRV_SizeReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    : TRV_HbkReport(config, userConfig, profile, kType),
      m_Progress(nullptr),
      m_Reporter(nullptr),
      m_ExportTree(nullptr),
      m_ProcessedItems(0),
      m_FilesPerDir(TRV_INFINITE),
      m_ExportLevels(TRV_INFINITE),
      m_SortingMode(0)
{
    SetObjectValid(0);
    SetReportTitle(TRV_SIZE_REPORT_TITLE);
    if (m_MemPool.Init())
        SetObjectValid(1);
}

TRV_SizeReport::~TRV_SizeReport()
{
    // The action results are raw pointers owned by the list, so they have to be deleted by hand.
    // Clearing here also empties the tree while the pool member still exists.
    ClearAll();
}

// The list stores bare pointers and does not delete what they point to, so each result is deleted
// before its list node goes. The id counter is set back as well, so that results added later are
// numbered as in a new report.
void TRV_SizeReport::DeleteActionResults()
{
    TRV_SizeActionResult* result = nullptr;
    while (m_ActionResults.GetHeadItem(&result)) {
        delete result;
        m_ActionResults.DeleteHeadItem();
    }
    m_ActionResults.SetNextItemId(0);
}

// Drops the tree, action results and users but keeps the totals and result fields. The pool is
// reset last: until the tree is cleared, its nodes may still refer to pool memory. Pointers to
// tree nodes held by a caller are invalid afterwards.
int TRV_SizeReport::ClearData()
{
    m_SizeTree.ClearAll();
    DeleteActionResults();
    m_UserList.ClearAll();
    return m_MemPool.Reset();
}

// Used before each load and on destruction. It clears the result fields, inputs, totals, progress
// count and the loaded and show-users marks, then the data itself. The return value is that of the
// pool reset in ClearData.
int TRV_SizeReport::ClearAll()
{
    GetResults()->Clear();
    m_Inputs.Clear();
    SetTotalFiles(0);
    SetTotalSpace(0);
    SetProcessTime(0);
    SetFilesPerSec(0);
    m_ProcessedItems = 0;
    SetLoaded(0);
    SetShowUsers(0);
    return ClearData();
}

// Inserts the directory a scan task stands for, together with its date, attributes and owner, so
// the tree needs no second look at the disk. The scan root is passed along with the directory
// name. A null task gives 0 and changes nothing.
int TRV_SizeReport::AddDir(const TRV_SizeOperation* operation, const TRV_FileTask* task)
{
    if (!task)
        return 0;
    return m_SizeTree.AddTree(operation, &m_MemPool, &m_UserList, task->GetScanRoot(), task->GetDirName(),
                              task->GetDirDate(), task->GetDirAttributes(), task->GetDirUserName(), 0, 0);
}

// Variant for a directory known only by its path, with no scan task to take date, attributes or
// owner from.
int TRV_SizeReport::AddDir(const TRV_SizeOperation* operation, const char* path)
{
    return m_SizeTree.AddDir(operation, &m_MemPool, &m_UserList, path, 0, 0);
}

// The tree gets both the directory name, which tells where the file belongs, and the full name;
// the remaining file data is taken from the task itself. A null task gives 0.
int TRV_SizeReport::AddFile(const TRV_SizeOperation* operation, const TRV_FileTask* task)
{
    if (!task)
        return 0;
    return m_SizeTree.AddFile(operation, &m_MemPool, &m_UserList, task->GetDirName(), task->GetFullName(), 0, 0,
                              task);
}

// Counts one more item and passes the percentage on. With 3 items done of 8, 3 * 100 / 8 gives 37.
// The reporter is preferred, and the progress object is told only when there is no reporter; with
// neither, just the count moves on.
void TRV_SizeReport::AddProcessFile()
{
    ++m_ProcessedItems;
    // With no total there is no percentage, and the early return also keeps the division below
    // from dividing by zero.
    uint32_t total = GetTotalFiles();
    if (!total)
        return;
    // The product is built in 64 bits: from about 43 million items on, the count times 100 no
    // longer fits in 32 bits.
    uint32_t progress = static_cast<uint32_t>(static_cast<uint64_t>(m_ProcessedItems) * 100 / total);
    if (m_Reporter)
        m_Reporter->SetProgress(progress);
    else if (m_Progress)
        m_Progress->SetProgress(progress);
}

// Takes ownership of the result in both outcomes: the list keeps it on success, and it is deleted
// on failure. A caller must therefore not touch or delete the pointer after a 0. The id is set on
// the object as well as on the list node, so both agree.
int TRV_SizeReport::AppendActionResult(TRV_SizeActionResult* result)
{
    uint32_t id = m_ActionResults.GetNextItemId();
    result->SetResultId(id);
    if (!m_ActionResults.AddItemToTail(result, &id)) {
        delete result;
        return 0;
    }
    return 1;
}

// Records that an action applied to a directory, copying the action's data into a new result
// object through SetActionData. A null action and a failed allocation share one path, which works
// because deleting a null pointer does nothing.
int TRV_SizeReport::AddActionResult(const TRV_SizeAction* action, const char* directory)
{
    auto* result = new (std::nothrow) TRV_SizeActionResult();
    if (!result || !action) {
        delete result;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeReport::AddActionResult: Cannot create size action result object");
        return 0;
    }
    result->SetDirectory(directory);
    result->SetActionData(action);
    return AppendActionResult(result);
}

// Rebuilds the displayed fields from the report's current values. The old fields are cleared
// first, so the call can be repeated without doubling them; fields that others added to the
// results are lost too and must be added again afterwards. One text buffer serves all numbers, so
// each is handed over before the next is formatted.
int TRV_SizeReport::UpdateResults()
{
    TRV_ConfigObj* results = GetResults();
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
    snprintf(text, sizeof(text), "%.0f Files/Sec", GetFilesPerSec());
    results->AddField("Performance", text, 0);
    TRV_FormatTime(GetProcessTime(), text, sizeof(text));
    results->AddField("Process Time", text, 0);
    results->AddField("Host Name", GetHostName(), 0);
    results->AddField("User Name", GetUserName(), 0);
    results->AddField("Command", GetCommandName(), 0);
    // Every input, never shortened.
    results->AddField("Input Dirs", TRV_ExportHeader::InputList(&m_Inputs, GetInputDescription()).c_str(), 0);
    return 1;
}

// Takes a snapshot of the manager's counters, times and status into the report. The manager goes
// on owning its values, so whatever changes after this call is not seen until the next one. A null
// manager gives 0 with the report unchanged.
int TRV_SizeReport::UpdateResults(TRV_SizeManager* manager)
{
    if (!manager)
        return 0;
    const TRV_SizeOperation* operation = manager->GetSizeOperation();
    SetTotalDirs(manager->GetTotalDirs());
    SetTotalFiles(manager->GetTotalFiles());
    SetTotalSpace(manager->GetTotalSpace());
    SetProcessedFiles(manager->GetProcessFiles());
    SetProcessedSpace(manager->GetProcessSpace());
    SetExcludedDirs(manager->GetExcludedDirs());
    SetExcludedFiles(manager->GetExcludedFiles());
    SetExcludedSpace(manager->GetExcludedSpace());
    SetFilesPerSec(manager->GetFilesPerSec());
    SetStartTime(manager->GetStartTime());
    SetStopTime(manager->GetStopTime());
    SetProcessTime(manager->GetProcessTime());
    SetErrorCount(manager->GetProcessLog()->GetErrorCount());
    SetProcessStatus(manager->GetProcessStatus());
    SetStatusString(manager->GetStatusString().c_str());

    // Title and label may hold "$COMMAND" tokens. The callback lets the common stamping code have
    // them expanded by the manager, which knows the command name.
    TRV_HbkStampReport(this, *operation, kType, operation->GetReportTitle(),
                       operation->GetReportLabel(), operation->GetProcessUserNames(), &m_Inputs,
                       [manager](const char* text, char* buffer, uint32_t size) {
                           return manager->CopyStringEx(text, buffer, size);
                       });
    m_SortingMode = operation->GetSortingMode();
    // Comes last because the fields are formatted from the values and the stamp set above;
    // formatting earlier would show those of the previous state.
    return UpdateResults();
}

// This wrapper and the three after it let callers pass a node they may not have: a null node gives
// 0, and the output arguments are then left as they were.
int TRV_SizeReport::BuildFullName(TRV_SizeTree* node, char* buffer, uint32_t size, uint32_t* length)
{
    return node ? node->BuildFullName(buffer, size, length) : 0;
}

int TRV_SizeReport::BuildFullId(TRV_SizeTree* node, char* buffer, uint32_t size, uint32_t* length)
{
    return node ? node->BuildFullId(buffer, size, length) : 0;
}

int TRV_SizeReport::GetDirectoryById(TRV_SizeTree* node, const char* id, TRV_SizeTree** out)
{
    return node ? node->GetDirectoryById(id, 0, out) : 0;
}

int TRV_SizeReport::DeleteTreeItem(TRV_SizeTree* node, const char* name)
{
    return node ? node->DeleteItem(name) : 0;
}

int TRV_SizeReport::GetDirectory(const char* path, TRV_SizeTree** node)
{
    return m_SizeTree.GetDirectory(path, node);
}

// Finds the directories from which an exported document counts its levels. These are normally the
// inputs at or below the given node, without nested or repeated ones: inputs /data, /data/a and
// /home give /data and /home. If the node lies inside an input, it is the only root. A null node
// gives an empty list; otherwise at least one root is returned.
void TRV_SizeReport::GetLevelRoots(TRV_SizeTree* from, std::vector<TRV_SizeTree*>* roots)
{
    roots->clear();
    if (!from)
        return;
    // Walks up the parent links, so a node counts as being at or below itself. The walk ends at
    // the tree's root, whose parent is null.
    auto isAtOrBelow = [](const TRV_SizeTree* node, const TRV_SizeTree* top) {
        for (; node; node = node->GetParentTree()) {
            if (node == top)
                return true;
        }
        return false;
    };
    std::vector<TRV_SizeTree*> inputs;
    for (auto* input = m_Inputs.GetHead(); input; input = input->m_Next) {
        std::string path = input->m_Name ? input->m_Name : "";
        // A file has no node to count from, so its directory stands in for it. "/etc/hosts"
        // becomes "/etc"; "/hosts" has its slash at position 0 and keeps one character, "/"; a
        // name without a slash becomes empty and is skipped below.
        if (input->m_Item == TRV_INPUT_FILE) {
            const size_t slash = path.find_last_of('/');
            path = slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
        }
        // Trailing slashes are cut so that "/data/" and "/data" find the same node. The size test
        // keeps a lone "/" from becoming empty.
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        TRV_SizeTree* node = nullptr;
        if (path.empty() || !m_SizeTree.FindDirectory(path.c_str(), &node) || !node)
            continue;
        if (isAtOrBelow(from, node)) {
            // The document's tree lies inside this input.
            roots->assign(1, from);
            return;
        }
        // Inputs that lie neither above nor below the given node belong to another part of the
        // tree and are left out.
        if (isAtOrBelow(node, from))
            inputs.push_back(node);
    }
    uint64_t filesBelowInputs = 0;
    // An input inside another one is dropped, because its files are already part of the outer
    // directory's total and would be counted twice. The test other != node keeps a directory given
    // twice from counting as nested in itself; the search in roots then lets only its first
    // occurrence in.
    for (TRV_SizeTree* node : inputs) {
        bool nested = false;
        for (TRV_SizeTree* other : inputs)
            nested = nested || (other != node && isAtOrBelow(node, other));
        if (!nested && std::find(roots->begin(), roots->end(), node) == roots->end()) {
            roots->push_back(node);
            filesBelowInputs += node->GetTotalFiles();
        }
    }
    // Files outside every input (a tree filled otherwise) would be lost to
    // the document: then it counts from the top as a report without inputs.
    if (!roots->empty() && filesBelowInputs >= from->GetTotalFiles())
        return;
    // Fallback without usable inputs: follow the tree down while a directory holds exactly one
    // item and that item is a directory. A chain / with only home, home with only ann, and ann
    // with two items gives ann as root. A directory whose single item is a file ends the walk.
    roots->clear();
    TRV_SizeTree* node = from;
    while (node->GetItemCount() == 1 && node->GetItemList()->SubTree)
        node = node->GetItemList()->SubTree;
    roots->push_back(node);
}

// Runs a reporter of its own and waits until it is done, so the local reporter outlives its work
// and this report must not be changed meanwhile. Compression, filtering and report management are
// switched off and the limits set to kExportAll. The error argument is not written; the outcome is
// only in the return value.
int TRV_SizeReport::Export(const char* fileName, uint32_t format, uint32_t exportMode, uint32_t* /*error*/)
{
    TRV_SizeReporter reporter(GetConfig(), GetUserConfig(), GetParams());
    reporter.SetCompress(0);
    reporter.SetFilterActive(0);
    reporter.SetExportLevels(kExportAll);
    reporter.SetFilesPerDir(kExportAll);
    reporter.SetManageReports(0);
    if (!reporter.StartExport(this, format, exportMode, fileName))
        return 0;
    return reporter.WaitDone() == TRV_SIZE_REPORTER_DONE ? 1 : 0;
}

// ---- native report file

int TRV_SizeReport::SerializeReportState(TRV_ConfigObj* state) const
{
    // Shared by the native file and the database, so a field added here ends up in both and has to
    // be read back in DeserializeReportState.
    return TRV_HbkReportInfo::SerializeReportState(state, kType, TRV_SIZE_REPORT_VERSION,
                                                   &m_Inputs) &&
           state->AddField(kSortingMode, m_SortingMode, 0);
}

// Restores the common state and checks the type before anything specific to this report is taken
// over. Both ReadFile and the database load go through here.
int TRV_SizeReport::DeserializeReportState(const TRV_ConfigObj* state)
{
    uint32_t fileType = 0;
    char version[TRV_MAX_NAME] = {};
    if (!TRV_HbkReportInfo::DeserializeReportState(state, &fileType, version, &m_Inputs))
        return 0;
    if (fileType != kType) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeReport::DeserializeReportState: invalid file type - %" PRIu32, fileType);
        return 0;
    }
    // Must be set before the tree is read, since ReadFile passes this version on to the tree
    // reader. A file is thus read by the version it was written with.
    SetVersion(version);
    // The result is not checked, so a state without a sorting mode still loads.
    state->GetField(kSortingMode, &m_SortingMode);
    // The root node gets the report's totals directly. The stored directories are added below it,
    // and no directory row describes the root itself.
    m_SizeTree.SetTotalFiles(GetTotalFiles());
    m_SizeTree.SetTotalSpace(GetTotalSpace());
    return 1;
}

// Writes the parts in the order ReadFile expects: state, number of action results, the results,
// users, tree. The number has to precede the results because the reader uses it to know where they
// end. The first failed write ends the work with 0.
int TRV_SizeReport::WriteFile(TRV_StringStor* store)
{
    TRV_ConfigObj state(TRV_SIZE_REPORT_STATE, nullptr);
    if (!SerializeReportState(&state) || !state.Serialize(store))
        return 0;
    if (!store->WriteString("%" PRIu32, m_ActionResults.Count()))
        return 0;
    for (auto* node = m_ActionResults.GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->Serialize(store))
            return 0;
    }
    if (!m_UserList.Serialize(store))
        return 0;
    return m_SizeTree.Serialize(this, store, 0, nullptr);
}

// Reporter and progress object are borrowed for this call: they are set before writing, so that
// the tree serializer, which is given this report, can reach them, and dropped afterwards so that
// no later call uses a finished reporter. Without a reporter nothing is limited. The report is
// marked as saved only when the store was written successfully.
int TRV_SizeReport::Save(const char* fileName, void* reporter, TRV_ProgressObj* progress, uint32_t* error)
{
    m_ProcessedItems = 0;
    m_Reporter = static_cast<TRV_SizeReporter*>(reporter);
    m_Progress = progress;
    m_ExportLevels = m_Reporter ? m_Reporter->GetExportLevels() : TRV_INFINITE;
    m_FilesPerDir = m_Reporter ? m_Reporter->GetFilesPerDir() : TRV_INFINITE;
    // The reporter's file flags, as every report's native file takes them.
    const int result = TRV_HbkSaveReportStore(
        fileName, m_Reporter ? m_Reporter->GetFileFlags() : TRV_STRINGSTOR_WRITE_FLAGS, "TRV_SizeReport",
        TRV_SIZE_REPORT_WRITE_ERROR, [this](TRV_StringStor* store) { return WriteFile(store); }, error);
    if (result)
        SetSaved(1);
    m_Reporter = nullptr;
    m_Progress = nullptr;
    return result;
}

// Counterpart of WriteFile. With loadTree 0 it stops after the users, which gives state, action
// results and owners without the cost of reading the tree.
int TRV_SizeReport::ReadFile(TRV_StringStor* store, int loadTree)
{
    TRV_ConfigObj state(TRV_SIZE_REPORT_STATE, nullptr);
    if (!state.Deserialize(store))
        return 0;
    // The type is tested before the state is applied, so a file of another report type is refused
    // with a message that suits a user.
    if (!TRV_HbkCheckFileType(&state, kType, "TRV_SizeReport::Load: Unable to load results file (Invalid File Type)."))
        return 0;
    if (!DeserializeReportState(&state))
        return 0;
    std::string line;
    if (!store->GetNextString(line))
        return 0;
    uint32_t count = static_cast<uint32_t>(TRV_AtoUint64(line.c_str()));
    for (uint32_t i = 0; i < count; ++i) {
        auto* result = new (std::nothrow) TRV_SizeActionResult();
        if (!result) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_SizeActionResult");
            return 0;
        }
        // The result belongs to this loop until AppendActionResult takes it, so a failed read has
        // to delete it here, while a failed append must not.
        if (!result->Deserialize(store)) {
            delete result;
            return 0;
        }
        if (!AppendActionResult(result))
            return 0;
    }
    if (!m_UserList.Deserialize(store))
        return 0;
    if (!loadTree)
        return 1;
    if (!store->GetNextString(line) || line != kRootLine)
        return 0;
    return m_SizeTree.Deserialize(this, store, &m_MemPool, nullptr, ReadVersionMajor(GetVersion()));
}

// The report is emptied before the file is opened, so even a missing file leaves it without its
// former data. The loaded mark is set only after reading and closing both worked. On failure the
// parts read so far stay until the next clear, with the report not marked as loaded. The error
// argument is written only on failure.
int TRV_SizeReport::Load(const char* fileName, int loadTree, TRV_ProgressObj* progress, uint32_t* error)
{
    ClearAll();
    m_ProcessedItems = 0;
    m_Progress = progress;
    uint32_t fileError = 0;
    int result = 0;
    TRV_StringStor store;
    if (!store.Open(fileName, &fileError)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeReport::Load: Cannot open (ERR:%" PRIu32 ") report file - %s",
                   fileError, fileName ? fileName : "");
        if (error)
            *error = fileError;
    } else if (!ReadFile(&store, loadTree)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeReport::Load: Error loading results file - %s", fileName);
        if (error)
            *error = TRV_SIZE_REPORT_READ_ERROR;
    } else if (!store.Close(&fileError)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeReport::Load: Cannot close (ERR:%" PRIu32 ") report file - %s",
                   fileError, fileName);
        if (error)
            *error = fileError;
    } else {
        // The order matters: UpdateResults starts by clearing the result fields, so anything added
        // before it would be lost.
        UpdateResults();
        AddStatusResults();
        SetLoaded(1);
        result = 1;
    }
    m_Progress = nullptr;
    return result;
}

// ---- report-database tables

int TRV_SizeReport::SaveActions(TRV_SqlManager* manager, uint32_t reportId)
{
    // Creates the report's action table and fills it. One prepared INSERT is executed once per
    // result, with parameters 1 to 7 bound in the order of the column list. An empty list still
    // creates the table, which LoadActions expects to find.
    char table[TRV_MAX_NAME];
    if (!TRV_SqlManager::BuildTableName(reportId, TRV_SQL_SUFFIX_ACTIONS, table, sizeof(table)) ||
        !manager->CreateTable(table, TRV_SQL_SCHEMA_SIZE_ACTIONS))
        return 0;
    std::string sql = std::string("INSERT INTO ") + table +
                      " ( pstatus, ctype, cvalue, cunits, atype, avalue, adir ) VALUES ( ?, ?, ?, ?, ?, ?, ? )";
    uint32_t statement = 0;
    if (!manager->CreateSqlStatement(&statement))
        return 0;
    int ok = manager->PrepareStatement(statement, sql.c_str());
    for (auto* node = m_ActionResults.GetHead(); ok && node; node = node->m_Next) {
        const TRV_SizeActionResult* r = node->m_Item;
        ok = manager->BindParameter(statement, 1, r->GetProcessStatus()) &&
             manager->BindParameter(statement, 2, r->GetCondType()) &&
             manager->BindParameter(statement, 3, r->GetCondValue()) &&
             manager->BindParameter(statement, 4, r->GetCondUnits()) &&
             manager->BindParameter(statement, 5, r->GetActionType()) &&
             manager->BindTextParameter(statement, 6, r->GetActionValue(), TRV_SQL_NAME_WIDTH) &&
             manager->BindTextParameter(statement, 7, r->GetDirectory(), TRV_SQL_NAME_WIDTH) &&
             manager->ExecutePrepared(statement);
    }
    // Errors are reported while the statement still exists, as they are asked for by its id; only
    // then is it deleted. The deletion is reached after success and failure alike.
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error executing SQL statement: %s", sql.c_str());
        manager->ReportSqlErrors(statement);
    }
    manager->DeleteSqlStatement(statement);
    return ok;
}

// Writes state, actions, users and the tree under the report id set by Save. The statement created
// here is made known to the manager as the current one while users and tree are serialized. It is
// deleted and the current id set back to 0 on both outcomes, so later work can't pick up a deleted
// statement.
int TRV_SizeReport::WriteTables(TRV_SqlManager* manager)
{
    uint32_t id = GetReportId();
    TRV_ConfigObj state(TRV_SIZE_REPORT_STATE, nullptr);
    if (!SerializeReportState(&state) || !manager->SaveReportState(&state, id))
        return 0;
    if (!SaveActions(manager, id))
        return 0;
    uint32_t statement = 0;
    if (!manager->CreateSqlStatement(&statement))
        return 0;
    manager->SetCurrentStatementId(statement);
    char users[TRV_MAX_NAME];
    char dirs[TRV_MAX_NAME];
    char files[TRV_MAX_NAME];
    // The order of the chain counts: names are built before use and each table is created before
    // rows go into it. The first failure skips the rest, and Save passes that failure on to
    // FinishReport.
    int ok = TRV_SqlManager::BuildTableName(id, TRV_SQL_SUFFIX_USERS, users, sizeof(users)) &&
             TRV_SqlManager::BuildTableName(id, TRV_SQL_SUFFIX_DIRS, dirs, sizeof(dirs)) &&
             TRV_SqlManager::BuildTableName(id, TRV_SQL_SUFFIX_FILES, files, sizeof(files)) &&
             manager->CreateTable(users, TRV_SQL_SCHEMA_USER_LIST) && m_UserList.Serialize(manager, users) &&
             manager->CreateTable(dirs, TRV_SQL_SCHEMA_SIZE_DIRS) &&
             manager->CreateTable(files, TRV_SQL_SCHEMA_SIZE_FILES);
    if (ok) {
        // Directory numbering starts anew for each report, because ids are only unique within one
        // report's tables and the loaders use 0 for the root.
        manager->SetNextDirId(0);
        ok = m_SizeTree.Serialize(this, manager, 0, 0, nullptr, dirs, files);
    }
    manager->DeleteSqlStatement(statement);
    manager->SetCurrentStatementId(0);
    return ok;
}

// Stores the whole report and marks it as saved. The report row comes first because it yields the
// id from which the table names are built. The reporter is optional and borrowed for this call;
// without one, levels and files per directory are unlimited.
int TRV_SizeReport::Save(TRV_SqlManager* manager, TRV_SizeReporter* reporter)
{
    if (!manager)
        return 0;
    // A report that holds no run (it has no date) has nothing to store; a
    // run that found nothing is stored like any other.
    if (!GetDate()[0]) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeReport::Save: unable to save an empty report");
        return 0;
    }
    m_Reporter = reporter;
    m_ProcessedItems = 0;
    m_ExportLevels = reporter ? reporter->GetExportLevels() : TRV_INFINITE;
    m_FilesPerDir = reporter ? reporter->GetFilesPerDir() : TRV_INFINITE;
    manager->ResetState();
    uint32_t id = 0;
    int result = 0;
    // The row and every table in one unit: a report appears whole or not
    // at all, whenever the program stops.
    int started = 0;
    // If either call fails, no table is written and result stays 0, but the code below still runs.
    if (manager->BeginWrite(&started) &&
        manager->CreateReport(kType, GetDate(), GetTime(), GetHostName(), GetUserName(),
                              GetReportTitle(), GetLabel(), GetTotalFiles(), GetTotalSpace(),
                              GetInputDescription(), GetInputSignature(), &id,
                              IsGlobalIdSet() ? GetGlobalId() : nullptr)) {
        // WriteTables reads the id from the report, so it must be set before the call.
        SetReportId(id);
        result = WriteTables(manager);
    }
    // Called on every path, including a failed start, with the started mark and the result so far.
    // Its return value replaces the result: a report counts as saved only if this last step
    // succeeded too.
    result = manager->FinishReport(id, started, result);
    if (result)
        SetSaved(1);
    m_Reporter = nullptr;
    return result;
}

// Reads the stored action results back, ordered by id, into new objects appended to the list. The
// columns are bound to local variables that each fetched row overwrites, so a row's values are
// passed to its object before the next fetch.
int TRV_SizeReport::LoadActions(TRV_SqlManager* manager, uint32_t reportId)
{
    char table[TRV_MAX_NAME];
    if (!TRV_SqlManager::BuildTableName(reportId, TRV_SQL_SUFFIX_ACTIONS, table, sizeof(table)))
        return 0;
    std::string sql = std::string("SELECT id, pstatus, ctype, cvalue, cunits, atype, avalue, adir FROM ") + table +
                      " ORDER BY id;";
    uint32_t statement = 0;
    if (!manager->CreateSqlStatement(&statement))
        return 0;
    uint32_t values[5] = {};
    auto value = std::make_unique<char[]>(TRV_MAX_PATH);
    auto directory = std::make_unique<char[]>(TRV_MAX_PATH);
    int ok = manager->ExecuteSqlStatement(statement, sql.c_str());
    // Column 1, the id, is used only for sorting and is not bound. The numbers begin at column 2:
    // values[0] takes pstatus and values[4] takes atype from column 6, leaving 7 and 8 for the two
    // texts.
    for (uint16_t i = 0; ok && i < 5; ++i)
        ok = manager->BindResultColumn(statement, static_cast<uint16_t>(i + 2), &values[i]);
    ok = ok && manager->BindResultColumn(statement, 7, value.get(), TRV_MAX_PATH) &&
         manager->BindResultColumn(statement, 8, directory.get(), TRV_MAX_PATH);
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot execute SQL statement - %s", sql.c_str());
        manager->ReportSqlErrors(statement);
    }
    while (ok && manager->GetNextRowData(statement)) {
        auto* result = new (std::nothrow) TRV_SizeActionResult();
        if (!result) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_SizeActionResult");
            ok = 0;
            break;
        }
        result->SetProcessStatus(values[0]);
        result->SetCondType(values[1]);
        result->SetCondValue(values[2]);
        result->SetCondUnits(values[3]);
        result->SetActionType(values[4]);
        result->SetActionValue(value.get());
        result->SetDirectory(directory.get());
        // The append has already deleted the result when it fails, so only the loop is ended here.
        if (!AppendActionResult(result)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeReport::DeserializeActionsResults: Cannot add action result");
            ok = 0;
        }
    }
    manager->DeleteSqlStatement(statement);
    return ok;
}

namespace {

// The order must match BindDirectoryRow, which binds by position and not by name; a column added
// or moved here needs the same change there.
constexpr const char* kDirColumns = "id, pid, lfiles, tfiles, tspace, acount, attrs, uid, cdt, mdt, adt, name";
// What the top directories need of a directory: every value read costs.
constexpr const char* kTreeColumns = "id, pid, tfiles, tspace, uid, name";

// Binds the directory columns from the first column on.
int BindDirectoryRow(TRV_SqlManager* manager, uint32_t statement, uint16_t first, tagTRV_SIZE_DIR_ROW* row)
{
    // With first = 1, id is bound to column 1 and name to column 12. All fetched rows land in the
    // same structure, so the caller must use a row before it fetches the next and keep the
    // structure alive until then.
    return manager->BindResultColumn(statement, first, &row->Id) &&
           manager->BindResultColumn(statement, first + 1, &row->ParentId) &&
           manager->BindResultColumn(statement, first + 2, &row->LocalFiles) &&
           manager->BindResultColumn(statement, first + 3, &row->TotalFiles) &&
           manager->BindResultColumn(statement, first + 4, &row->TotalSpace) &&
           manager->BindResultColumn(statement, first + 5, &row->ActionCount) &&
           manager->BindResultColumn(statement, first + 6, &row->Attributes) &&
           manager->BindResultColumn(statement, first + 7, &row->UserId) &&
           manager->BindResultColumn(statement, first + 8, &row->Created) &&
           manager->BindResultColumn(statement, first + 9, &row->Modified) &&
           manager->BindResultColumn(statement, first + 10, &row->Accessed) &&
           manager->BindResultColumn(statement, first + 11, row->Name.get(), TRV_MAX_PATH);
}

}  // namespace

// Adds one stored directory below its parent and registers it under its own id, so that later rows
// can refer to it. An unknown parent is an error, so rows have to arrive with parents first. The
// hash table comes as an untyped pointer and must be a DirHash in which the root is already
// entered under 0.
int TRV_SizeReport::AddStoredDirectory(void* hashTable, const tagTRV_SIZE_DIR_ROW& row)
{
    auto* hash = static_cast<DirHash*>(hashTable);
    TRV_SizeTree* parent = nullptr;
    if (!hash->GetItem(row.ParentId, &parent) || !parent) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeReport::LoadDirectories: invalid parent id - %" PRIu32, row.ParentId);
        return 0;
    }
    tagTRV_FILE_DATE dates{AbsTimeOf(row.Created), AbsTimeOf(row.Modified), AbsTimeOf(row.Accessed)};
    TRV_SizeTree* node = nullptr;
    if (!parent->AddTree(&m_MemPool, row.Name.get(), 0, row.LocalFiles, row.TotalFiles, row.TotalSpace,
                         row.Attributes, row.UserId, &dates, &node))
        return 0;
    node->SetActionCount(row.ActionCount);
    TRV_SizeTree* existing = nullptr;
    // Ids must be unique: a second row with the same id is refused, as is a row with id 0, which
    // the root already holds. Otherwise subdirectories and files could be attached to the wrong
    // directory.
    if (hash->GetItem(row.Id, &existing) || !hash->AddItem(node, row.Id)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeReport::LoadDirectories: cannot add directory to the dir hash");
        return 0;
    }
    return 1;
}

// Rebuilds the directory tree from the table and fills the hash that LoadFiles uses afterwards to
// find each file's directory.
int TRV_SizeReport::LoadDirectories(TRV_SqlManager* manager, uint32_t reportId, void* hashTable)
{
    char table[TRV_MAX_NAME];
    if (!TRV_SqlManager::BuildTableName(reportId, TRV_SQL_SUFFIX_DIRS, table, sizeof(table)))
        return 0;
    std::string sql = "SELECT ";
    // Sorting by parent id, then id, puts parents first provided that a directory's id is greater
    // than its parent's. For (id, parent) pairs (1,0), (2,1), (3,2), (4,0) the rows arrive as 1,
    // 4, 2, 3, and each parent is in the hash when it is needed.
    sql.append(kDirColumns).append(" FROM ").append(table).append(" ORDER BY pid, id;");
    uint32_t statement = 0;
    if (!manager->CreateSqlStatement(&statement))
        return 0;
    tagTRV_SIZE_DIR_ROW row;
    int ok = manager->ExecuteSqlStatement(statement, sql.c_str()) && BindDirectoryRow(manager, statement, 1, &row);
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot execute SQL statement - %s", sql.c_str());
        manager->ReportSqlErrors(statement);
    }
    while (ok && manager->GetNextRowData(statement))
        ok = AddStoredDirectory(hashTable, row);
    manager->DeleteSqlStatement(statement);
    return ok;
}

// Loads only directories and owners for many reports at once, with two queries per batch instead
// of several per report. The vectors are parallel: rows[i] describes reports[i], and unequal sizes
// give 0. Files, action results and the stored state are not read, so date, title and totals come
// from the row, and the input list stays empty. An empty request succeeds even without a manager.
int TRV_SizeReport::LoadDirectoryTrees(TRV_SqlManager* manager, const std::vector<TRV_SizeReport*>& reports,
                                       const std::vector<const TRV_SqlReportInfo*>& rows)
{
    if (reports.size() != rows.size())
        return 0;
    if (reports.empty())
        return 1;
    if (!manager)
        return 0;
    manager->ResetState();
    // Maps a report id to its position in both vectors; the combined queries return rows of
    // several reports, each marked with its report id.
    std::unordered_map<uint32_t, size_t> byId;
    std::vector<std::unique_ptr<DirHash>> hashes;
    for (size_t i = 0; i < reports.size(); ++i) {
        TRV_SizeReport* report = reports[i];
        const TRV_SqlReportInfo* row = rows[i];
        if (row->GetReportType() != kType) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeReport::Load: invalid report type - %" PRId32,
                       static_cast<int32_t>(row->GetReportType()));
            return 0;
        }
        report->ClearAll();
        char text[TRV_MAX_NAME];
        const tagTRV_DATE& date = row->GetDate();
        const tagTRV_TIME& time = row->GetTime();
        snprintf(text, sizeof(text), "%04u/%02u/%02u", date.Year, date.Month, date.Day);
        report->SetDate(text);
        snprintf(text, sizeof(text), "%02u:%02u:%02u", time.Hour, time.Minute, time.Second);
        report->SetTime(text);
        report->SetHostName(row->GetHostName());
        report->SetUserName(row->GetUserName());
        report->SetReportTitle(row->GetReportTitle());
        report->SetLabel(row->GetLabel());
        report->SetInputSignature(row->GetInputSignature());
        report->SetInputDescription(row->GetInputDescription());
        report->SetTotalFiles(row->GetTotalFiles());
        report->SetTotalSpace(row->GetTotalSpace());
        // The stored state is not read here, so the root node's totals are taken from the report
        // row.
        report->m_SizeTree.SetTotalFiles(row->GetTotalFiles());
        report->m_SizeTree.SetTotalSpace(row->GetTotalSpace());
        report->SetReportId(row->GetReportId());
        report->m_UserList.SetReportId(row->GetReportId());
        hashes.push_back(std::make_unique<DirHash>());
        // Enters the root under id 0 as the parent of the top directories. A report id that occurs
        // twice in the request fails here, because its rows could not be assigned to one report.
        if (!hashes.back()->AddItem(&report->m_SizeTree, 0) || !byId.emplace(row->GetReportId(), i).second)
            return 0;
    }
    // The queries carry no ORDER BY: a server sorting a join of many tables
    // may plan parallel workers for it, which costs more than sorting here.
    struct OwnerRow {
        uint32_t Report;
        uint32_t Id;
        uint32_t Files;
        uint64_t Space;
        std::string Name;
    };
    struct TreeRow {
        uint32_t Report;
        uint32_t Id;
        uint32_t ParentId;
        uint32_t Files;
        uint64_t Space;
        uint32_t UserId;
        std::string Name;
    };
    // With 450 reports the batches cover positions 0 to 199, 200 to 399 and 400 to 449; min cuts
    // the last one short.
    for (size_t first = 0; first < rows.size(); first += kTreeBatch) {
        const size_t last = std::min(rows.size(), first + kTreeBatch);
        std::string users;
        std::string dirs;
        for (size_t i = first; i < last; ++i) {
            const std::string id = std::to_string(rows[i]->GetReportId());
            char usersTable[TRV_MAX_NAME];
            char dirsTable[TRV_MAX_NAME];
            if (!TRV_SqlManager::BuildTableName(rows[i]->GetReportId(), TRV_SQL_SUFFIX_USERS, usersTable,
                                                sizeof(usersTable)) ||
                !TRV_SqlManager::BuildTableName(rows[i]->GetReportId(), TRV_SQL_SUFFIX_DIRS, dirsTable,
                                                sizeof(dirsTable)))
                return 0;
            // The report id is written into each SELECT as a constant column, since the tables
            // themselves are told apart only by name. UNION ALL keeps equal rows, which a plain
            // UNION would merge.
            users += std::string(users.empty() ? "" : " UNION ALL ") + "SELECT " + id +
                     " AS rid, id, tfiles, tspace, uname FROM " + usersTable;
            dirs += std::string(dirs.empty() ? "" : " UNION ALL ") + "SELECT " + id + " AS rid, " + kTreeColumns +
                    " FROM " + dirsTable;
        }

        // Owners, in id order per report: a report whose owner ids do not
        // follow one another from the first is read on its own.
        std::vector<OwnerRow> owners;
        uint32_t statement = 0;
        if (!manager->CreateSqlStatement(&statement))
            return 0;
        OwnerRow owner{};
        // The name is fetched into a plain buffer, as a column can't be bound to a std::string;
        // the loop copies it into the owner before the next row overwrites it.
        char name[TRV_MAX_NAME] = {};
        int ok = manager->ExecuteSqlStatement(statement, users.c_str()) &&
                 manager->BindResultColumn(statement, 1, &owner.Report) &&
                 manager->BindResultColumn(statement, 2, &owner.Id) &&
                 manager->BindResultColumn(statement, 3, &owner.Files) &&
                 manager->BindResultColumn(statement, 4, &owner.Space) &&
                 manager->BindResultColumn(statement, 5, name, sizeof(name));
        if (!ok) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot execute SQL statement - %s", users.c_str());
            manager->ReportSqlErrors(statement);
        }
        while (ok && manager->GetNextRowData(statement)) {
            owner.Name = name;
            owners.push_back(owner);
        }
        manager->DeleteSqlStatement(statement);
        if (!ok)
            return 0;
        std::sort(owners.begin(), owners.end(), [](const OwnerRow& a, const OwnerRow& b) {
            return a.Report != b.Report ? a.Report < b.Report : a.Id < b.Id;
        });
        // One mark per report, indexed by position in the request. Only positions of the current
        // batch can be set, since the owners were read from this batch's tables.
        std::vector<char> irregular(reports.size(), 0);
        for (const OwnerRow& row : owners) {
            auto found = byId.find(row.Report);
            if (found == byId.end() || irregular[found->second])
                continue;
            TRV_UserInfo* info = nullptr;
            if (!reports[found->second]->m_UserList.AddUser(row.Name.c_str(), &info) || !info)
                return 0;
            // Directories refer to owners by id, so the id the list assigned must equal the stored
            // one. Totals that are already set show that the name was in the list before. Either
            // case marks the report, whose remaining rows are then skipped.
            if (info->GetUserId() != row.Id || info->GetTotalFiles() != 0 || info->GetTotalSpace() != 0) {
                irregular[found->second] = 1;
                continue;
            }
            info->SetTotalFiles(row.Files);
            info->SetTotalSpace(row.Space);
        }
        for (size_t i = first; i < last; ++i) {
            if (!irregular[i])
                continue;
            char usersTable[TRV_MAX_NAME];
            // Second way for marked reports: the list's own reader takes the owners from that
            // report's table.
            if (!TRV_SqlManager::BuildTableName(rows[i]->GetReportId(), TRV_SQL_SUFFIX_USERS, usersTable,
                                                sizeof(usersTable)) ||
                !reports[i]->m_UserList.Deserialize(manager, usersTable))
                return 0;
        }

        // Directories, parents before their subdirectories as the one-report
        // load reads them (by parent id, then id).
        std::vector<TreeRow> trees;
        if (!manager->CreateSqlStatement(&statement))
            return 0;
        TreeRow tree{};
        auto path = std::make_unique<char[]>(TRV_MAX_PATH);
        ok = manager->ExecuteSqlStatement(statement, dirs.c_str()) &&
             manager->BindResultColumn(statement, 1, &tree.Report) && manager->BindResultColumn(statement, 2, &tree.Id) &&
             manager->BindResultColumn(statement, 3, &tree.ParentId) &&
             manager->BindResultColumn(statement, 4, &tree.Files) &&
             manager->BindResultColumn(statement, 5, &tree.Space) &&
             manager->BindResultColumn(statement, 6, &tree.UserId) &&
             manager->BindResultColumn(statement, 7, path.get(), TRV_MAX_PATH);
        if (!ok) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot execute SQL statement - %s", dirs.c_str());
            manager->ReportSqlErrors(statement);
        }
        while (ok && manager->GetNextRowData(statement)) {
            tree.Name = path.get();
            trees.push_back(tree);
        }
        manager->DeleteSqlStatement(statement);
        if (!ok)
            return 0;
        std::sort(trees.begin(), trees.end(), [](const TreeRow& a, const TreeRow& b) {
            if (a.Report != b.Report)
                return a.Report < b.Report;
            return a.ParentId != b.ParentId ? a.ParentId < b.ParentId : a.Id < b.Id;
        });
        // One row is reused for all entries. Fields the short query does not deliver keep their
        // initial zeros: local files, action count, attributes and the three timestamps, which
        // AbsTimeOf turns into 0.
        tagTRV_SIZE_DIR_ROW row;
        for (const TreeRow& entry : trees) {
            auto found = byId.find(entry.Report);
            if (found == byId.end())
                return 0;
            row.Id = entry.Id;
            row.ParentId = entry.ParentId;
            row.TotalFiles = entry.Files;
            row.TotalSpace = entry.Space;
            row.UserId = entry.UserId;
            TRV_StrnCpy(row.Name.get(), entry.Name.c_str(), TRV_MAX_PATH);
            // Each report has its own hash, because directory ids repeat between reports; using
            // another one would attach the directory to a different report's tree.
            if (!reports[found->second]->AddStoredDirectory(hashes[found->second].get(), row))
                return 0;
        }
    }
    // Done only after the last batch, so a failure in any batch leaves none of these reports
    // marked as loaded.
    for (TRV_SizeReport* report : reports) {
        report->UpdateResults();
        report->SetLoaded(1);
    }
    return 1;
}

// Attaches the stored files to directories already in the hash, so LoadDirectories must have run
// with the same table. A file that names an unknown directory ends the load with an error. Each
// added file moves the progress on.
int TRV_SizeReport::LoadFiles(TRV_SqlManager* manager, uint32_t reportId, void* hashTable)
{
    auto* hash = static_cast<DirHash*>(hashTable);
    char table[TRV_MAX_NAME];
    if (!TRV_SqlManager::BuildTableName(reportId, TRV_SQL_SUFFIX_FILES, table, sizeof(table)))
        return 0;
    std::string sql = std::string("SELECT id, did, size, attrs, uid, cdt, mdt, adt, name FROM ") + table +
                      " ORDER BY id;";
    uint32_t statement = 0;
    if (!manager->CreateSqlStatement(&statement))
        return 0;
    uint32_t id = 0, did = 0, attrs = 0, uid = 0;
    uint64_t size = 0;
    tagTRV_SQL_TIMESTAMP cdt{}, mdt{}, adt{};
    auto name = std::make_unique<char[]>(TRV_MAX_PATH);
    int ok = manager->ExecuteSqlStatement(statement, sql.c_str()) && manager->BindResultColumn(statement, 1, &id) &&
             manager->BindResultColumn(statement, 2, &did) && manager->BindResultColumn(statement, 3, &size) &&
             manager->BindResultColumn(statement, 4, &attrs) && manager->BindResultColumn(statement, 5, &uid) &&
             manager->BindResultColumn(statement, 6, &cdt) && manager->BindResultColumn(statement, 7, &mdt) &&
             manager->BindResultColumn(statement, 8, &adt) &&
             manager->BindResultColumn(statement, 9, name.get(), TRV_MAX_PATH);
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot execute SQL statement - %s", sql.c_str());
        manager->ReportSqlErrors(statement);
    }
    // The bound variables hold the current row only. The dates are converted anew for every file,
    // and AddFile runs before the next fetch changes the name buffer.
    while (ok && manager->GetNextRowData(statement)) {
        TRV_SizeTree* directory = nullptr;
        if (!hash->GetItem(did, &directory) || !directory) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeReport::LoadFiles: invalid dir id - %" PRIu32, did);
            ok = 0;
            break;
        }
        tagTRV_FILE_DATE dates{AbsTimeOf(cdt), AbsTimeOf(mdt), AbsTimeOf(adt)};
        if (!directory->AddFile(&m_MemPool, name.get(), size, attrs, uid, &dates)) {
            ok = 0;
            break;
        }
        AddProcessFile();
    }
    manager->DeleteSqlStatement(statement);
    return ok;
}

// Loads one report in the order the parts depend on: state, action results, users, directories,
// then files. With loadFiles 0 the tree holds directories only, with the file counts and sizes
// stored for them. The reporter is borrowed for progress and dropped on every path past the null
// check.
int TRV_SizeReport::Load(TRV_SqlManager* manager, TRV_SizeReporter* reporter, uint32_t reportId, int loadFiles)
{
    if (!manager)
        return 0;
    m_Reporter = reporter;
    // Opening comes before clearing, so a report that can't be opened leaves the present contents
    // untouched. Once ClearAll has run, a failure leaves the report partly filled and not marked
    // as loaded.
    int result = TRV_HbkOpenStoredReport(manager, reportId, kType, "TRV_SizeReport");
    if (result) {
        ClearAll();
        TRV_ConfigObj state(TRV_SIZE_REPORT_STATE, nullptr);
        result = manager->LoadReportState(&state, reportId) && DeserializeReportState(&state) &&
                 LoadActions(manager, reportId);
        char users[TRV_MAX_NAME];
        result = result && TRV_SqlManager::BuildTableName(reportId, TRV_SQL_SUFFIX_USERS, users, sizeof(users)) &&
                 m_UserList.Deserialize(manager, users);
        if (result) {
            // The hash is needed only while loading and holds plain pointers to tree nodes. The
            // root goes in under 0 first, as the first directory rows name it as their parent.
            DirHash hash;
            hash.AddItem(&m_SizeTree, 0);
            result = LoadDirectories(manager, reportId, &hash) && (!loadFiles || LoadFiles(manager, reportId, &hash));
        }
        if (result) {
            SetReportId(reportId);
            UpdateResults();
            AddStatusResults();
            SetLoaded(1);
        }
    }
    m_Reporter = nullptr;
    return result;
}
