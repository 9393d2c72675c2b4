/*
 * Walks a duplicate report set by set and hands each file to the inherited category code as a
 * plain tagTRV_CAT_FILE record. The record carries the TRV_DupFile in Item and its set in Scope,
 * so the overridden hooks can get back from the record to the report's own objects. Classify and
 * DoClassify clear the old categories, bind the report and only then count its files and start,
 * because the count, the walk and the path, owner and rule hooks read the pointers that Bind
 * stored.
 */
#include "dup/TRV_DupClassifier.h"

#include "core/TRV_Types.h"
#include "dup/TRV_DupFile.h"
#include "engine/TRV_StoredFileTask.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSet.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_UserInfo.h"
#include "reports/TRV_UserList.h"
#include "text/TRV_String.h"
#include "threads/TRV_Event.h"

namespace {

// The cast is unchecked: it holds only for records whose Item was set to a TRV_DupFile, as
// WalkFiles does.
const TRV_DupFile* FileOf(const tagTRV_CAT_FILE& file)
{
    return static_cast<const TRV_DupFile*>(file.Item);
}

}  // namespace

TRV_DupClassifier::TRV_DupClassifier(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                                     TRV_SearchRuleSet* customRules)
    : TRV_CategoryClassifier("TRV_DupClassifier", config, userConfig, params, customRules)
{
}

TRV_DupClassifier::~TRV_DupClassifier()
{
    // The walk is this class's: the thread ends before the class does.
    StopProcess();
}

void TRV_DupClassifier::Bind(TRV_DupReport* report)
{
    m_Report = report;
    m_PathHash = report ? report->GetPathHash() : nullptr;
    m_UserList = report ? report->GetUserList() : nullptr;
}

uint32_t TRV_DupClassifier::CountFiles() const
{
    uint32_t files = 0;
    for (auto* node = m_Report ? m_Report->GetSetList()->GetHead() : nullptr; node; node = node->m_Next)
        files += node->m_Item->GetFileCount();
    return files;
}

int TRV_DupClassifier::Classify(TRV_DupReport* report, uint32_t mode, int filteredOnly)
{
    // The old pass must end before Bind replaces the pointers its walk reads.
    StopProcess();
    ClearAll();
    Bind(report);
    SetFilteredOnly(filteredOnly);
    return StartThread(mode, CountFiles());
}

int TRV_DupClassifier::DoClassify(TRV_DupReport* report, uint32_t mode, TRV_MemPool1* pool)
{
    // Refused while the classifier's own thread runs, since both passes would use the same
    // categories and bound pointers.
    if (GetProcessStatus() == TRV_STATUS_RUNNING)
        return 0;
    SetCatAllocator(pool);
    int result = ClearAll();
    if (result) {
        Bind(report);
        result = RunClassification(mode, CountFiles());
    }
    // The lent pool serves this run only: a later run makes its records in
    // the classifier's own pool, never in a pool that may be gone by then.
    SetCatAllocator(nullptr);
    return result;
}

// Only the five listed modes are refused here. An unknown code also gets 1, so this does not check
// that a mode exists.
int TRV_DupClassifier::AcceptsMode(uint32_t mode) const
{
    switch (mode) {
    case TRV_CLS_MODE_ATTRIBUTES:
    case TRV_CLS_MODE_CWDAY:
    case TRV_CLS_MODE_MWDAY:
    case TRV_CLS_MODE_AWDAY:
    case TRV_CLS_MODE_LFN:
        return 0;
    default:
        return 1;
    }
}

int TRV_DupClassifier::WalkFiles()
{
    for (auto* setNode = m_Report->GetSetList()->GetHead(); setNode; setNode = setNode->m_Next) {
        TRV_DupSet* set = setNode->m_Item;
        for (auto* node = set->GetFileList()->GetHead(); node; node = node->m_Next) {
            const TRV_DupFile* dup = node->m_Item;
            tagTRV_CAT_FILE file {};
            file.Name = dup->GetName();
            file.Size = dup->GetFileSize();
            file.Attributes = dup->GetAttributes();
            file.CreationTime = dup->GetCreationDate();
            file.ModificationTime = dup->GetModificationDate();
            file.LastAccessTime = dup->GetLastAccessDate();
            // With the filtered-only setting, unmarked files are still passed on, but with
            // Selected 0.
            file.Selected = !IsFilteredOnly() || dup->IsFiltered();
            file.Item = dup;
            file.Scope = set;
            if (!ClassifyFile(file))
                return 0;
        }
        TRV_Event* stop = GetStopEvent();
        // Wait(0) polls without blocking. Anything but a timeout ends the walk with 0, and so does
        // a missing event; a stop that arrives during the last set therefore gives 0 too.
        if (!stop || stop->Wait(0) != TRV_WAIT_TIMEOUT)
            return 0;
    }
    return 1;
}

void TRV_DupClassifier::CategoryCounted(tagTRV_CLS_CATEGORY* category, const tagTRV_CAT_FILE& file)
{
    const TRV_DupSet* set = static_cast<const TRV_DupSet*>(file.Scope);
    if (!set)
        return;
    const TRV_DupFile* original = set->GetOriginalFile();
    if (!original) {
        auto* head = set->GetFileList()->GetHead();
        original = head ? head->m_Item : nullptr;
    }
    // Take a set of A, B and C with no chosen original: A stands in for it. A category holding all
    // three has 3 files and gains 1, leaving 2 duplicates; one holding only B and C gains nothing.
    // An empty set has no original to compare.
    if (original && original == FileOf(file))
        category->Value += 1;
}

int TRV_DupClassifier::GetFileDir(const tagTRV_CAT_FILE& file, char* buffer, uint32_t size)
{
    const char* path = m_PathHash->GetPath(FileOf(file)->GetPathId());
    return path && TRV_StrnCpy(buffer, path, size);
}

const char* TRV_DupClassifier::GetRecordedOwner(const tagTRV_CAT_FILE& file)
{
    TRV_UserInfo* info = nullptr;
    // Null when the report does not show users, has no user list, or the list lacks the id.
    if (m_Report->GetShowUsers() && m_UserList && m_UserList->GetUserInfo(FileOf(file)->GetUserId(), &info) && info)
        return info->GetUserName();
    return nullptr;
}

int TRV_DupClassifier::FillFileTask(const tagTRV_CAT_FILE& file, TRV_FileTask* task)
{
    const TRV_DupFile* stored = FileOf(file);
    return TRV_StoredFileTask::Fill(task, m_PathHash, m_UserList, stored->GetPathId(), stored->GetStoredFile());
}
