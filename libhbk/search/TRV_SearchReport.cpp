/*
 * Holds the outcome of a file search and moves it between memory, a native report file, the report
 * database and configuration objects. Records refer to directories and owners by id, so the path
 * hash, the user list and the file pool are filled, stored and cleared together. Each stored form
 * begins with the state, whose search flags and version are needed to read the records. The
 * display header is not stored: UpdateResults rebuilds it from the fields after a search or a
 * load. Exports are handed to a local reporter and waited for.
 */
#include "search/TRV_SearchReport.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "common/TRV_HbkDateTime.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_ExportHeader.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Users.h"
#include "reportdb/TRV_SqlManager.h"
#include "reports/TRV_HbkReportFrame.h"
#include "reports/TRV_UserInfo.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "rules/TRV_SearchRuleList.h"
#include "search/TRV_SearchEngine.h"
#include "search/export/TRV_SearchReporter.h"
#include "settings/TRV_SearchOperation.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "threads/TRV_ProgressObj.h"

namespace {

// SerializeReportState and DeserializeReportState share these names, as do Serialize and
// Deserialize for the object names below. Changing one makes values in reports already stored
// unreachable.
constexpr const char* kResultCount = "ResultCount";
constexpr const char* kFoundResults = "FoundResults";
constexpr const char* kFoundSpace = "FoundSpace";
constexpr const char* kResultsSpace = "ResultsSpace";
constexpr const char* kSearchFlags = "SearchFlags";
constexpr const char* kMaxDisplayResult = "MaxDisplayResult";
constexpr const char* kSearchRules = "SearchRules";
constexpr const char* kObjectState = "State";
constexpr const char* kObjectPathHash = "PathHash";
constexpr const char* kObjectResults = "Results";
constexpr const char* kObjectUserList = "UserList";
constexpr uint32_t kShowUsersFlag = 0x04;

// "<date in the format> HH:MM:SS" of an absolute time (local).
std::string DateTimeText(uint64_t absTime, uint32_t dateFormat)
{
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    TRV_ConvertAbsTime(absTime, &date, &time);
    char dateText[TRV_MAX_NAME] = {};
    char timeText[TRV_MAX_NAME] = {};
    TRV_HbkFormatDateString(&date, dateFormat, dateText, sizeof(dateText));
    TRV_HbkBuildTimeString(&time, timeText, sizeof(timeText));
    return std::string(dateText) + " " + timeText;
}

}  // namespace

TRV_SearchReport::TRV_SearchReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : TRV_HbkReport(config, userConfig, params, kType),
      m_ResultsSpace(0),
      m_ProcessedResults(0),
      m_SearchFlags(0),
      m_MaxDisplayResult(TRV_SEARCH_REPORT_MAX_DISPLAY),
      m_SearchedDirs(0),
      m_FoundResults(0),
      m_FoundSpace(0),
      m_Progress(nullptr),
      m_Reporter(nullptr)
{
    SetReportTitle(TRV_SEARCH_REPORT_TITLE);
    // A constructor cannot return a failure, so a memory pool that did not start shows in the
    // valid flag, which Clone checks before it uses the new report.
    SetObjectValid(m_MemPool.Init() ? 1 : 0);
}

TRV_SearchReport::~TRV_SearchReport()
{
    ClearAll();
}

int TRV_SearchReport::ClearData()
{
    m_PathHash.ClearAll();
    // The count goes with the pages: no index may point at a freed page.
    m_FilePool.Reset();
    // Last, because the file pool was filled with records through this memory pool and must have
    // let go of them before it is reset.
    return m_MemPool.Reset();
}

// Every load begins here, so data of an earlier run cannot mix with what is read. It ends with
// ClearData, which frees the records and directories after the header figures are zeroed.
int TRV_SearchReport::ClearAll()
{
    GetResults()->Clear();
    m_Inputs.Clear();
    SetDate("");
    SetTime("");
    SetTotalFiles(0);
    SetTotalSpace(0);
    m_ResultsSpace = 0;
    SetProcessTime(0);
    SetFilesPerSec(0);
    SetLoaded(0);
    SetShowUsers(0);
    m_SearchFlags = 0;
    m_SearchRules.clear();
    m_FoundResults = 0;
    m_FoundSpace = 0;
    m_ProcessedResults = 0;
    m_UserList.ClearAll();
    return ClearData();
}

// ---- results

int TRV_SearchReport::AddResult(const TRV_SearchOperation* operation, const TRV_FileTask* task,
                                const char* ownerName, const tagTRV_SEARCH_RESULT* result, uint32_t* error)
{
    // With a maximum of 100, the call that finds 100 results already stored is refused, and its
    // own error code lets the caller tell the limit from a failure to store. Without an operation
    // no limit applies.
    if (operation && m_FilePool.GetResultCount() >= operation->GetMaxSearchResult()) {
        if (error)
            *error = TRV_SEARCH_RESULT_LIMIT;
        return 0;
    }
    if (!m_FilePool.AddResult(&m_MemPool, &m_PathHash, &m_UserList, task, ownerName, result, error))
        return 0;
    // Added only after the pool has accepted the record, so a refused result does not change the
    // sum.
    m_ResultsSpace += task->GetSize();
    return 1;
}

// The caller receives a pointer to the stored record, not a copy: TRV_SearchFilter sets the
// Selected flag through it. The pointer must not be used after ClearData.
int TRV_SearchReport::GetResult(uint32_t index, tagTRV_FILE_FIND_RESULT** result) const
{
    return m_FilePool.GetResult(index, result);
}

int TRV_SearchReport::DeleteResult(uint32_t index)
{
    tagTRV_FILE_FIND_RESULT* record = nullptr;
    if (!m_FilePool.GetResult(index, &record)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchReport::DeleteResult: Invalid search result id - %" PRIu32, index);
        return 0;
    }
    // A record already marked as deleted returns 1 without any change, so its size is not taken
    // off twice.
    if (record->ResultId != TRV_SEARCH_RESULT_DELETED) {
        // The header's figures follow what every stored form will hold.
        m_ResultsSpace = m_ResultsSpace > record->Size ? m_ResultsSpace - record->Size : 0;
        if (GetResultFiles())
            SetResultFiles(GetResultFiles() - 1);
        SetResultSpace(GetResultSpace() > record->Size ? GetResultSpace() - record->Size : 0);
        // Comes after the sums, which still need the record's size.
        m_FilePool.DeleteResult(index, nullptr);
    }
    return 1;
}

int TRV_SearchReport::GetResultInfo(uint32_t index, TRV_ConfigObj* info) const
{
    tagTRV_FILE_FIND_RESULT* r = nullptr;
    if (!m_FilePool.GetResult(index, &r)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchReport::GetFileInfo: Invalid search result id - %" PRIu32, index);
        return 0;
    }
    if (!r->Name) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchReport::GetFileInfo: Search result %" PRIu32 " is empty", index);
        return 0;
    }
    if (!info)
        return 0;
    // Cleared only once the record is known to be usable, so a bad index or an empty record leaves
    // the caller's object as it was. If a later AddField fails, the fields added before it remain.
    info->Clear();
    const uint32_t dateFormat = GetUserConfig() ? GetUserConfig()->GetReportsDateFormat() : 0;
    const char* directory = m_PathHash.GetPath(r->DirId);
    char size[TRV_MAX_NAME] = {};
    TRV_FormatSize(r->Size, size, sizeof(size));
    int ok = info->AddField("Name", r->Name, 0) && info->AddField("Directory", directory ? directory : "", 0) &&
             info->AddField("Size", size, 0) &&
             info->AddField("Created", DateTimeText(r->CreationTime, dateFormat).c_str(), 0) &&
             info->AddField("Last Modified", DateTimeText(r->ModificationTime, dateFormat).c_str(), 0) &&
             info->AddField("Last Accessed", DateTimeText(r->AccessTime, dateFormat).c_str(), 0);
    TRV_UserInfo* owner = nullptr;
    // An unknown owner is no error: the Owner field is left out and the call still succeeds.
    if (ok && m_UserList.GetUserInfo(r->UserId, &owner) && owner)
        ok = info->AddField("Owner", owner->GetUserName(), 0);
    return ok ? 1 : 0;
}

void TRV_SearchReport::AddProcessFile()
{
    // Counts records for the progress display; Save and Load set the counter back to 0 before they
    // start. A bound reporter takes precedence over the plain progress object, and with neither
    // the count alone moves on.
    ++m_ProcessedResults;
    TRV_ProgressObj* target = m_Reporter ? static_cast<TRV_ProgressObj*>(m_Reporter) : m_Progress;
    if (!target)
        return;
    // A header filled through the operation form has no result files: the
    // results themselves are the base then.
    uint32_t total = GetResultFiles() ? GetResultFiles() : m_FilePool.GetLiveResultCount();
    // Nothing to count means done, hence 100. Otherwise 50 of 200 gives 25, and a base smaller
    // than the number of records handled is capped at 100 below.
    uint32_t percent = 100;
    if (total)
        percent = static_cast<uint32_t>(static_cast<double>(m_ProcessedResults) * 100.0 / total);
    target->SetProgress(percent > 100 ? 100 : percent);
}

// ---- header

int TRV_SearchReport::UpdateResults()
{
    // Rebuilds the display fields from scratch out of the current members, so it has to run after
    // they are set. Clearing first keeps a second call from adding each field twice.
    TRV_ConfigObj* results = GetResults();
    results->Clear();
    char text[TRV_MAX_NAME];
    results->AddField("Date", GetDate(), 0);
    results->AddField("Time", GetTime(), 0);
    // m_FoundResults exceeds the kept count only when the search hit its limit. If 2500 were found
    // and 1000 kept, Results says 2500 and Results Shown says "1000 of 2500, the limit of search
    // results". Without the limit m_FoundResults is 0, and the kept count is shown alone.
    const uint32_t kept = m_FilePool.GetLiveResultCount();
    snprintf(text, sizeof(text), "%" PRIu32, m_FoundResults > kept ? m_FoundResults : kept);
    results->AddField("Results", text, 1);
    // The limit of search results kept fewer than the search found.
    if (m_FoundResults > kept) {
        snprintf(text, sizeof(text), "%" PRIu32 " of %" PRIu32 ", the limit of search results", kept,
                 m_FoundResults);
        results->AddField("Results Shown", text, 1);
    }
    // Follows the same choice as the count above, so the number and the space describe the same
    // set of files.
    TRV_FormatSize(m_FoundResults > kept ? m_FoundSpace : m_ResultsSpace, text, sizeof(text));
    results->AddField("Disk Space", text, 1);
    snprintf(text, sizeof(text), "%" PRIu32, GetTotalFiles());
    results->AddField("Total Files", text, 1);
    TRV_FormatSize(GetTotalSpace(), text, sizeof(text));
    results->AddField("Total Space", text, 1);
    snprintf(text, sizeof(text), "%.0f Files/Sec", GetFilesPerSec());
    results->AddField("Performance", text, 1);
    TRV_FormatTime(GetProcessTime(), text, sizeof(text));
    results->AddField("Process Time", text, 1);
    results->AddField("Host Name", GetHostName(), 0);
    results->AddField("User Name", GetUserName(), 0);
    results->AddField("Command", GetCommandName(), 0);
    // Every input, never shortened.
    results->AddField("Input Dirs", TRV_ExportHeader::InputList(&m_Inputs, GetInputDescription()).c_str(), 0);
    results->AddField("Input Signature", GetInputSignature(), 0);
    if (GetResultsSignature()[0])
        results->AddField("Results Signature", GetResultsSignature(), 0);
    if (!m_SearchRules.empty())
        results->AddField("Search Rules", m_SearchRules.c_str(), 0);
    if (!m_TextNotSearched.empty())
        results->AddField("Text Search", m_TextNotSearched.c_str(), 0);
    return 1;
}

// Turns a tree of rules into one line of text. Each level on the stack gathers the texts of its
// rules; when its list is used up, the level is combined into one text that becomes a term of the
// level below, or the result if it was the outermost. A null list gives an empty string.
std::string TRV_SearchReport::DescribeRules(const TRV_SearchRuleList* rules)
{
    // A nested list is one term of its parent, in parentheses. The nesting
    // comes from stored rules: an explicit stack, no recursion.
    struct Level {
        const TRV_SearchRuleList* List;
        // The next rule to visit. It keeps the place in this list while a nested list is worked
        // through.
        const TRV_ListItem<TRV_SearchRule*>* Next;
        std::vector<std::string> Terms;
    };
    // With the logic word W, the terms a and b become "a W b" for OR, AND and XOR. Any other logic
    // gives "W (a; b)", since its word applies to the terms as a whole. A level without terms
    // gives an empty text, not a word with empty parentheses.
    auto combine = [](const Level& level) {
        const uint32_t logic = level.List->GetRuleLogic();
        const std::string word = level.List->GetRuleLogicDescr();
        std::string text;
        const int joined = logic == TRV_RULE_LOGIC_OR || logic == TRV_RULE_LOGIC_AND || logic == TRV_RULE_LOGIC_XOR;
        for (const std::string& term : level.Terms) {
            if (!text.empty())
                text += joined ? " " + word + " " : "; ";
            text += term;
        }
        return joined || level.Terms.empty() ? text : word + " (" + text + ")";
    };
    if (!rules)
        return std::string();
    std::vector<Level> stack;
    stack.push_back({rules, rules->GetRuleList()->GetHead(), {}});
    std::string result;
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.Next) {
            const TRV_SearchRule* rule = level.Next->m_Item;
            // Must move on before the push below: push_back can relocate the stack and leave the
            // level reference dangling, and without the step the same nested list would be entered
            // again on return.
            level.Next = level.Next->m_Next;
            if (const auto* nested = dynamic_cast<const TRV_SearchRuleList*>(rule)) {
                stack.push_back({nested, nested->GetRuleList()->GetHead(), {}});
                continue;
            }
            // A null rule, a failed description and an empty one add no term, so no stray
            // separator appears in the text.
            char description[TRV_MAX_PATH] = {};
            if (rule && rule->BuildDescription(description, sizeof(description)) && description[0])
                level.Terms.push_back(description);
            continue;
        }
        // Combined before pop_back, because level refers to the element that is removed.
        std::string text = combine(level);
        stack.pop_back();
        // A parent with several rules gets the text in parentheses to keep the grouping clear: the
        // rule a beside a nested list of b and c reads "a W (b V c)", with W and V the two logic
        // words. A parent with a single rule needs none. The parent's rule count decides,
        // including rules that gave no text.
        if (stack.empty())
            result = text;
        else if (!text.empty())
            stack.back().Terms.push_back(stack.back().List->GetRuleCount() > 1 ? "(" + text + ")" : text);
    }
    return result;
}

// Serves the form of UpdateResults that works without an engine: takes inputs and signature from
// the operation, and the time and user from this moment and process. The engine form gets these
// from TRV_HbkStampReport instead.
void TRV_SearchReport::FillRunHeader(const TRV_SearchOperation* operation)
{
    char text[TRV_MAX_NAME] = {};
    operation->GetInputs(&m_Inputs);
    operation->BuildInputDescription(text, sizeof(text));
    SetInputDescription(text);
    operation->BuildInputSignature(text, sizeof(text));
    SetInputSignature(text);
    tagTRV_DATE today{};
    tagTRV_TIME now{};
    TRV_ConvertAbsTime(TRV_GetAbsTime(), &today, &now);
    char date[TRV_REPORT_SHORT_TEXT] = {};
    char clock[TRV_REPORT_SHORT_TEXT] = {};
    // The header date uses the fixed report format, not the user's own date format that
    // GetResultInfo applies to file times.
    TRV_HbkFormatDateString(&today, TRV_REPORT_DATE_FORMAT, date, sizeof(date));
    TRV_HbkBuildTimeString(&now, clock, sizeof(clock));
    SetDate(date);
    SetTime(clock);
    TRV_GetUserName(text, sizeof(text));
    SetUserName(text);
    FillSearchSettings(operation);
}

void TRV_SearchReport::FillSearchSettings(const TRV_SearchOperation* operation)
{
    SetShowUsers((operation->GetSearchFlags() & kShowUsersFlag) ? 1 : 0);
    // Kept as a whole, not just the users bit: the flags are saved with the state and passed to
    // the file pool when its records are read back.
    m_SearchFlags = operation->GetSearchFlags();
    m_MaxDisplayResult = operation->GetMaxDisplayResult();
    m_SearchRules = DescribeRules(operation->GetSearchRules());
}

int TRV_SearchReport::UpdateResults(TRV_SearchEngine* engine)
{
    // No engine means nothing to take over: the report stays as it is, and this counts as success.
    if (!engine)
        return 1;
    const TRV_SearchOperation* operation = engine->GetSearchOperation();
    m_TextNotSearched = operation->DescribeTextNotExtracted();
    m_Inputs.Clear();
    m_SearchedDirs = engine->GetTotalDirs();
    SetTotalDirs(engine->GetTotalDirs());
    SetExcludedDirs(engine->GetExcludedDirs());
    SetTotalFiles(engine->GetTotalFiles());
    SetTotalSpace(engine->GetTotalSpace());
    // Set before the summary text below, which reads the count back through GetResultFiles.
    SetResultFiles(m_FilePool.GetLiveResultCount());
    SetResultSpace(m_ResultsSpace);
    // Zero means that every found result is stored. Only a search that reached its limit has
    // larger figures of its own, and only then are they saved and shown.
    m_FoundResults = engine->IsResultLimitReached() ? engine->GetResultCount() : 0;
    m_FoundSpace = engine->IsResultLimitReached() ? engine->GetResultSpace() : 0;
    SetProcessTime(engine->GetProcessTime());
    SetFilesPerSec(engine->GetFilesPerSec());
    SetErrorCount(engine->GetProcessLog()->GetErrorCount());
    char text[TRV_MAX_NAME];
    char size[64];
    TRV_FormatSize(m_ResultsSpace, size, sizeof(size));
    // One result reads "1 File"; 0 or 3 read "0 Files" and "3 Files".
    snprintf(text, sizeof(text), "Results: %" PRIu32 " File%s, %s", GetResultFiles(),
             GetResultFiles() == 1 ? "" : "s", size);
    SetDataString(text);
    // The header every engine's report shares: time, title and label,
    // command, user, host, inputs and the global id of this run.
    TRV_HbkStampReport(this, *operation, kType, operation->GetReportTitle(),
                       operation->GetReportLabel(), (operation->GetSearchFlags() & kShowUsersFlag) ? 1 : 0,
                       &m_Inputs, [operation](const char* title, char* buffer, uint32_t size) {
                           return TRV_HbkProcessManager::ExpandCommandText(title, operation->GetCommandName(),
                                                                           buffer, size);
                       });
    // Has to come before the signature test, which looks at m_SearchFlags. Otherwise the flags of
    // an earlier run would decide.
    FillSearchSettings(operation);
    if ((m_SearchFlags & 0x40) && engine->IsResultsSignatureSet())
        SetResultsSignature(engine->GetResultsSignature());
    return UpdateResults();
}

int TRV_SearchReport::UpdateResults(const TRV_SearchOperation* operation, uint32_t directories, uint32_t files,
                                    uint64_t space, uint64_t processTime, double filesPerSec)
{
    // Unlike the engine form, a missing operation is a failure here, since title, command and
    // inputs all come from it.
    if (!operation)
        return 0;
    m_Inputs.Clear();
    m_SearchedDirs = directories;
    SetTotalFiles(files);
    SetTotalSpace(space);
    SetProcessTime(processTime);
    SetFilesPerSec(filesPerSec);
    SetReportTitle(operation->GetReportTitle());
    SetCommandName(operation->GetName());
    SetLabel(operation->GetName());
    FillRunHeader(operation);
    char host[TRV_MAX_NAME] = {};
    TRV_GetHostName(host, sizeof(host));
    SetHostName(host);
    return UpdateResults();
}

// ---- state

int TRV_SearchReport::SerializeReportState(TRV_ConfigObj* state) const
{
    // The chain stops at the first field that cannot be added. The found figures and the rule text
    // are written only when they hold something, so a reader has to accept a state without them.
    // The count is that of live results, without the deleted ones.
    return TRV_HbkReportInfo::SerializeReportState(state, kType, TRV_SEARCH_REPORT_VERSION,
                                                   &m_Inputs) &&
           state->AddField(kResultCount, m_FilePool.GetLiveResultCount(), 0) &&
           state->AddField(kResultsSpace, m_ResultsSpace, 0) && state->AddField(kSearchFlags, m_SearchFlags, 0) &&
           state->AddField(kMaxDisplayResult, m_MaxDisplayResult, 0) &&
           (m_FoundResults == 0 ||
            (state->AddField(kFoundResults, m_FoundResults, 0) && state->AddField(kFoundSpace, m_FoundSpace, 0))) &&
           (m_SearchRules.empty() || state->AddField(kSearchRules, m_SearchRules.c_str(), 0));
}

int TRV_SearchReport::DeserializeReportState(const TRV_ConfigObj* state)
{
    uint32_t fileType = 0;
    char version[TRV_MAX_NAME] = {};
    if (!state || !TRV_HbkReportInfo::DeserializeReportState(state, &fileType, version, &m_Inputs))
        return 0;
    // Checked before any member of this class is changed, so the state of another kind of report
    // does not replace the result figures.
    if (fileType != kType) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchReport::DeserializeReportState: invalid file type - %" PRIu32,
                   fileType);
        return 0;
    }
    // The version must be in place before the records are read, as the file pool receives it
    // through GetVersion.
    SetVersion(version);
    state->GetField(kResultsSpace, &m_ResultsSpace);
    state->GetField(kSearchFlags, &m_SearchFlags);
    state->GetField(kMaxDisplayResult, &m_MaxDisplayResult);
    // Reset first because SerializeReportState leaves both fields out when the search kept
    // everything it found.
    m_FoundResults = 0;
    m_FoundSpace = 0;
    state->GetField(kFoundResults, &m_FoundResults);
    state->GetField(kFoundSpace, &m_FoundSpace);
    state->GetField(kSearchRules, &m_SearchRules);
    return 1;
}

// ---- native report file

int TRV_SearchReport::WriteFile(TRV_StringStor* store)
{
    TRV_ConfigObj state(TRV_SEARCH_REPORT_STATE, nullptr);
    // ReadFile reads the parts in this same order: state, users, directories, results. A change
    // here needs the same change there, and state and users have to stay in front for a
    // header-only load.
    return SerializeReportState(&state) && state.Serialize(store) && m_UserList.Serialize(store) &&
           m_PathHash.Serialize(store) && m_FilePool.Serialize(this, store);
}

int TRV_SearchReport::Save(const char* fileName, void* reporter, TRV_ProgressObj* progress, uint32_t* error)
{
    m_ProcessedResults = 0;
    m_Reporter = static_cast<TRV_SearchReporter*>(reporter);
    m_Progress = progress;
    // The reporter, when there is one, decides the file flags; otherwise the default write flags
    // apply. The content itself comes from WriteFile, called back with the store.
    const int result = TRV_HbkSaveReportStore(
        fileName, m_Reporter ? m_Reporter->GetFileFlags() : TRV_STRINGSTOR_WRITE_FLAGS, "TRV_SearchReport",
        TRV_SEARCH_REPORT_WRITE_ERROR, [this](TRV_StringStor* store) { return WriteFile(store); }, error);
    if (result)
        SetSaved(1);
    // Both objects are borrowed for this call alone. Clearing them keeps a later AddProcessFile
    // from reaching one that no longer exists.
    m_Reporter = nullptr;
    m_Progress = nullptr;
    return result;
}

// Presets the error with the general read error, so each early return below reports a failure
// without setting its own code. The file type is checked before the state is taken over.
int TRV_SearchReport::ReadFile(TRV_StringStor* store, int full, const char* fileName, uint32_t* error)
{
    TRV_ConfigObj state(TRV_SEARCH_REPORT_STATE, nullptr);
    *error = TRV_SEARCH_REPORT_READ_ERROR;
    if (!state.Deserialize(store))
        return 0;
    if (!TRV_HbkCheckFileType(&state, kType, "Unable to load results file (Invalid File Type)."))
        return 0;
    if (!DeserializeReportState(&state)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error loading results file - %s", fileName);
        return 0;
    }
    if (!m_UserList.Deserialize(store))
        return 0;
    // A header-only load ends here: the figures and users are known, while directories and records
    // stay empty as ClearAll left them.
    if (!full)
        return 1;
    // Directories come before the records that refer to them by id.
    if (!m_PathHash.Deserialize(store) ||
        !m_FilePool.Deserialize(this, store, &m_MemPool, m_SearchFlags, GetVersion())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error loading results file - %s", fileName);
        return 0;
    }
    return 1;
}

int TRV_SearchReport::Load(const char* fileName, int full, TRV_ProgressObj* progress, uint32_t* error)
{
    // The old content goes before the file is even opened, so a failed load does not bring it
    // back. The loaded flag is set only in the last branch, once the store has also closed without
    // an error.
    ClearAll();
    m_ProcessedResults = 0;
    m_Progress = progress;
    m_Reporter = nullptr;
    uint32_t fileError = 0;
    int result = 0;
    TRV_StringStor store;
    if (!store.Open(fileName, &fileError)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchReport::Load: Cannot open (ERR:%" PRIu32 ") report file - %s",
                   fileError, fileName ? fileName : "");
        if (error)
            *error = fileError;
    } else if (!ReadFile(&store, full, fileName, &fileError)) {
        if (error)
            *error = fileError;
    } else if (!store.Close(&fileError)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchReport::Load: Cannot close (ERR:%" PRIu32 ") report file - %s",
                   fileError, fileName);
        if (error)
            *error = fileError;
    } else {
        // The display fields are not part of the file, so they are built here from the members
        // just read.
        UpdateResults();
        AddStatusResults();
        SetLoaded(1);
        result = 1;
    }
    m_Progress = nullptr;
    return result;
}

// ---- report database

int TRV_SearchReport::WriteTables(TRV_SqlManager* manager, uint32_t id)
{
    // The state goes in first. All three table names are then built before the first table is
    // created, so a name that cannot be built leaves no table behind. Each table name carries the
    // report id, which keeps the reports apart.
    TRV_ConfigObj state(TRV_SEARCH_REPORT_STATE, nullptr);
    if (!SerializeReportState(&state) || !manager->SaveReportState(&state, id))
        return 0;
    char users[TRV_MAX_NAME];
    char dirs[TRV_MAX_NAME];
    char results[TRV_MAX_NAME];
    return TRV_SqlManager::BuildTableName(id, TRV_SQL_SUFFIX_USERS, users, sizeof(users)) &&
           TRV_SqlManager::BuildTableName(id, TRV_SQL_SUFFIX_DIRS, dirs, sizeof(dirs)) &&
           TRV_SqlManager::BuildTableName(id, TRV_SQL_SUFFIX_RESULTS, results, sizeof(results)) &&
           manager->CreateTable(users, TRV_SQL_SCHEMA_USER_LIST) && m_UserList.Serialize(manager, users) &&
           manager->CreateTable(dirs, TRV_SQL_SCHEMA_PATH_HASH) && m_PathHash.Serialize(manager, dirs) &&
           manager->CreateTable(results, TRV_SQL_SCHEMA_SEARCH_RESULTS) &&
           m_FilePool.Serialize(this, manager, results);
}

int TRV_SearchReport::Save(TRV_SqlManager* manager, TRV_SearchReporter* reporter, uint32_t* reportId)
{
    if (!manager)
        return 0;
    // A report that holds no run (it has no date) has nothing to store; a
    // run that found nothing is stored like any other.
    if (!GetDate()[0]) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchReport::Save: unable to save an empty report");
        return 0;
    }
    m_Reporter = reporter;
    m_Progress = nullptr;
    m_ProcessedResults = 0;
    manager->ResetState();
    uint32_t id = 0;
    int result = 0;
    // The row and every table in one unit: a report appears whole or not
    // at all, whenever the program stops.
    int started = 0;
    if (manager->BeginWrite(&started) &&
        manager->CreateReport(kType, GetDate(), GetTime(), GetHostName(), GetUserName(),
                              GetReportTitle(), GetLabel(), m_FilePool.GetLiveResultCount(), m_ResultsSpace,
                              GetInputDescription(), GetInputSignature(), &id,
                              IsGlobalIdSet() ? GetGlobalId() : nullptr))
        result = WriteTables(manager, id);
    // Called on every path, even when BeginWrite or CreateReport failed: it gets both the started
    // flag and the result, and what it returns is the final outcome. Only after that does the
    // report take its id and count as saved.
    result = manager->FinishReport(id, started, result);
    if (result) {
        SetReportId(id);
        SetSaved(1);
        if (reportId)
            *reportId = id;
    }
    m_Reporter = nullptr;
    return result;
}

int TRV_SearchReport::Load(TRV_SqlManager* manager, TRV_SearchReporter* reporter, uint32_t reportId)
{
    if (!manager)
        return 0;
    // Comes before ClearAll, so a report that cannot be opened leaves the present content alone.
    if (!TRV_HbkOpenStoredReport(manager, reportId, kType, "TRV_SearchReport"))
        return 0;
    ClearAll();
    m_Reporter = reporter;
    m_Progress = nullptr;
    TRV_ConfigObj state(TRV_SEARCH_REPORT_STATE, nullptr);
    char users[TRV_MAX_NAME];
    char dirs[TRV_MAX_NAME];
    char results[TRV_MAX_NAME];
    // The order matters: the state supplies the flags and version that the file pool needs at the
    // end of the chain, and users and directories are read ahead of the records.
    int result = manager->LoadReportState(&state, reportId) && DeserializeReportState(&state) &&
                 TRV_SqlManager::BuildTableName(reportId, TRV_SQL_SUFFIX_USERS, users, sizeof(users)) &&
                 TRV_SqlManager::BuildTableName(reportId, TRV_SQL_SUFFIX_DIRS, dirs, sizeof(dirs)) &&
                 TRV_SqlManager::BuildTableName(reportId, TRV_SQL_SUFFIX_RESULTS, results, sizeof(results)) &&
                 m_UserList.Deserialize(manager, users) && m_PathHash.Deserialize(manager, dirs) &&
                 m_FilePool.Deserialize(this, manager, results, m_SearchFlags, GetVersion());
    if (result) {
        SetReportId(reportId);
        UpdateResults();
        AddStatusResults();
        SetLoaded(1);
    }
    m_Reporter = nullptr;
    return result;
}

// ---- configuration object

int TRV_SearchReport::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    // Builds the tree that Deserialize expects, with State, PathHash and Results as children of
    // the object; the user list writes itself into the object directly. The Results child is added
    // only after the directories are stored. On failure the parts already added stay in the
    // caller's object.
    TRV_ConfigObj* state = object->AddConfigObj(kObjectState);
    if (!state || !SerializeReportState(state) || !m_UserList.Serialize(object))
        return 0;
    TRV_ConfigObj* paths = object->AddConfigObj(kObjectPathHash);
    TRV_ConfigObj* results = paths && m_PathHash.Serialize(paths) ? object->AddConfigObj(kObjectResults) : nullptr;
    return results && m_FilePool.Serialize(results) ? 1 : 0;
}

int TRV_SearchReport::Deserialize(const TRV_ConfigObj* object)
{
    ClearAll();
    const TRV_ConfigObj* state = object ? object->GetConfigObj(kObjectState) : nullptr;
    const TRV_ConfigObj* paths = object ? object->GetConfigObj(kObjectPathHash) : nullptr;
    const TRV_ConfigObj* results = object ? object->GetConfigObj(kObjectResults) : nullptr;
    // All four children must be present before anything is read, so an incomplete object fails
    // without filling the report halfway. The null checks come first because object may be null
    // itself.
    if (!state || !object->GetConfigObj(kObjectUserList) || !paths || !results || !DeserializeReportState(state) ||
        !m_UserList.Deserialize(object) || !m_PathHash.Deserialize(paths) ||
        !m_FilePool.Deserialize(results, &m_MemPool, m_SearchFlags, GetVersion())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot deserialize file search report");
        return 0;
    }
    return UpdateResults();
}

TRV_SearchReport* TRV_SearchReport::Clone() const
{
    // Copies by writing this report into a temporary object and reading it into a new one, so the
    // copy has records, directories and users of its own while sharing the configuration pointers.
    // The caller owns the copy. Null means that a step failed, and a half-built copy is destroyed
    // first.
    TRV_ConfigObj object("Report", nullptr);
    if (!Serialize(&object))
        return nullptr;
    auto* copy = new (std::nothrow) TRV_SearchReport(GetConfig(), GetUserConfig(), GetParams());
    if (!copy)
        return nullptr;
    if (!copy->IsObjectValid() || !copy->Deserialize(&object)) {
        copy->Destroy();
        return nullptr;
    }
    return copy;
}

// ---- exports

int TRV_SearchReport::SaveReport(uint32_t format, const char* fileName)
{
    char target[TRV_MAX_PATH] = {};
    int generated = 0;
    if (!TRV_HbkBuildReportFileName(format, TRV_SEARCH_REPORT_KIND, fileName, &generated, target, sizeof(target)))
        return 0;
    TRV_SearchReporter reporter(GetConfig(), GetUserConfig(), GetParams());
    // Tells the reporter whether the file name was generated or came from the caller.
    reporter.SetManageReports(generated);
    if (!reporter.StartExport(this, format, TRV_SEARCH_MODE_DETAILED, target))
        return 0;
    // The reporter is a local object, so the export must be waited for before this function
    // returns and destroys it. Only the done status counts as success.
    return reporter.WaitDone() == TRV_SEARCH_REPORTER_DONE ? 1 : 0;
}

int TRV_SearchReport::Export(const char* fileName, uint32_t format, uint32_t /*exportMode*/, uint32_t* /*error*/)
{
    // Differs from SaveReport in taking the file name as given: no name is built, and
    // SetManageReports is not called. It also blocks until the export ends.
    TRV_SearchReporter reporter(GetConfig(), GetUserConfig(), GetParams());
    if (!reporter.StartExport(this, format, TRV_SEARCH_MODE_DETAILED, fileName))
        return 0;
    return reporter.WaitDone() == TRV_SEARCH_REPORTER_DONE ? 1 : 0;
}
