/*
 * Feeds the files already held in a classification result tree to the base class's category rules.
 * ClassifyModule binds the report and starts the thread; WalkFiles then goes down through groups
 * and classes to WalkClass, which wraps each pool entry in a tagTRV_CAT_FILE for ClassifyFile. The
 * wrapper keeps a pointer to its entry, through which GetFileDir, GetRecordedOwner and
 * FillFileTask find path and owner. The walk methods answer 1 to go on and 0 to end, so a single 0
 * unwinds the whole walk.
 */
#include "classify/TRV_ClsClassifier.h"

#include <vector>

#include "classify/TRV_ClsReport.h"
#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileTask.h"
#include "reports/TRV_HbkFileEx.h"
#include "reports/TRV_HbkFilePool.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_UserInfo.h"
#include "reports/TRV_UserList.h"
#include "text/TRV_String.h"
#include "threads/TRV_Event.h"

namespace {

// Holds only for wrappers whose Item was set as WalkClass sets it; the cast itself is unchecked.
const tagTRV_HBK_FILE_EX* EntryOf(const tagTRV_CAT_FILE& file)
{
    return static_cast<const tagTRV_HBK_FILE_EX*>(file.Item);
}

}  // namespace

TRV_ClsClassifier::TRV_ClsClassifier(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                                     TRV_SearchRuleSet* customRules)
    : TRV_CategoryClassifier("TRV_ClsClassifier", config, userConfig, params, customRules)
{
}

TRV_ClsClassifier::~TRV_ClsClassifier()
{
    // The walk is this class's: the thread ends before the class does.
    StopProcess();
}

int TRV_ClsClassifier::ClassifyModule(TRV_ClsReport* report, TRV_ClsResultsGroup* group, TRV_ClsResultsClass* cls,
                                      uint32_t mode, int filteredOnly)
{
    // The earlier thread must have ended before the fields below change, since its walk reads
    // m_Class, m_Group and m_Results without a lock.
    StopProcess();
    ClearAll();
    m_Report = report;
    m_PathHash = report ? report->GetPathHash() : nullptr;
    m_UserList = report ? report->GetUserList() : nullptr;
    m_Results = report ? report->GetResultsModule() : nullptr;
    m_Group = group;
    m_Class = cls;
    SetFilteredOnly(filteredOnly);
    // Same precedence as in WalkFiles (class, group, whole report), so that the total matches the
    // files that will be walked.
    uint32_t total = cls ? cls->GetFileCount() : group ? group->GetFileCount() : report ? report->GetTotalFiles() : 0;
    return StartThread(mode, total);
}

int TRV_ClsClassifier::StopAsked()
{
    TRV_Event* stop = GetStopEvent();
    // Wait(0) only polls. Anything but a timeout counts as a stop, so a failed wait or a missing
    // event ends the walk too.
    return !stop || stop->Wait(0) != TRV_WAIT_TIMEOUT;
}

int TRV_ClsClassifier::WalkFiles()
{
    if (m_Class)
        return WalkClass(m_Class);
    if (m_Group)
        return WalkGroup(m_Group);
    for (auto* node = m_Results->GetGroupList()->GetHead(); node; node = node->m_Next) {
        if (!WalkGroup(node->m_Item) || StopAsked())
            return 0;
    }
    return 1;
}

int TRV_ClsClassifier::WalkClass(TRV_ClsResultsClass* cls)
{
    TRV_HbkFilePool* pool = cls->GetFilePool();
    for (auto* node = pool ? pool->GetFileList()->GetHead() : nullptr; node; node = node->m_Next) {
        const tagTRV_HBK_FILE_EX* entry = node->m_Item;
        tagTRV_CAT_FILE file {};
        file.Name = entry->FileName;
        file.Size = entry->Size;
        file.Attributes = entry->Attributes;
        file.CreationTime = entry->FileDate.CreationDate;
        file.ModificationTime = entry->FileDate.ModificationDate;
        file.LastAccessTime = entry->FileDate.LastAccessDate;
        // Files held back by the filter still go to ClassifyFile, but unselected: filteredOnly 1
        // with Filter 0 gives 0, while filteredOnly 0 gives 1 whatever Filter holds.
        file.Selected = !IsFilteredOnly() || entry->Filter;
        file.Item = entry;
        file.Scope = cls;
        if (!ClassifyFile(file) || StopAsked())
            return 0;
    }
    return 1;
}

int TRV_ClsClassifier::WalkGroup(TRV_ClsResultsGroup* group)
{
    struct Frame {
        TRV_ClsResultsGroup* Group;
        TRV_ListItem<TRV_ClsResultsGroup*>* NextSubGroup;
    };
    // For a group A with sub-groups B and C the classes come in the order B, C, A; a frame reaches
    // its own classes once its sub-group cursor is null.
    std::vector<Frame> stack{{group, group->GetGroupList()->GetHead()}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.NextSubGroup) {
            TRV_ClsResultsGroup* sub = top.NextSubGroup->m_Item;
            // The cursor moves on before the push, because push_back may reallocate the vector and
            // leave top dangling.
            top.NextSubGroup = top.NextSubGroup->m_Next;
            stack.push_back({sub, sub->GetGroupList()->GetHead()});
            continue;
        }
        for (auto* node = top.Group->GetClassList()->GetHead(); node; node = node->m_Next) {
            if (!WalkClass(node->m_Item) || StopAsked())
                return 0;
        }
        stack.pop_back();
        // The end of a sub-group; the caller tests after a top-level group.
        if (!stack.empty() && StopAsked())
            return 0;
    }
    return 1;
}

int TRV_ClsClassifier::GetFileDir(const tagTRV_CAT_FILE& file, char* buffer, uint32_t size)
{
    const char* path = m_PathHash->GetPath(EntryOf(file)->PathId);
    return path && TRV_StrnCpy(buffer, path, size);
}

const char* TRV_ClsClassifier::GetRecordedOwner(const tagTRV_CAT_FILE& file)
{
    TRV_UserInfo* info = nullptr;
    if (m_Report->GetShowUsers() && m_UserList && m_UserList->GetUserInfo(EntryOf(file)->UserId, &info) && info)
        return info->GetUserName();
    return nullptr;
}

int TRV_ClsClassifier::FillFileTask(const tagTRV_CAT_FILE& file, TRV_FileTask* task)
{
    const tagTRV_HBK_FILE_EX* entry = EntryOf(file);
    const char* directory = m_PathHash->GetPath(entry->PathId);
    const char* name = entry->FileName ? entry->FileName : "";
    char fullName[TRV_MAX_PATH];
    // Tested before Reset, so a file whose full name cannot be built leaves the task as it was.
    if (!directory || !m_PathHash->BuildFullName(entry->PathId, name, fullName, sizeof(fullName)))
        return 0;
    task->Reset(TRV_FILE_TASK_SCAN);
    task->SetFullName(fullName);
    task->SetFileName(name);
    task->SetDirName(directory);
    task->SetScanRoot(directory);
    task->ExtractFileExtension();
    task->SetSize(entry->Size);
    task->SetSizeOnDisk(entry->Size);
    task->SetFileDate(entry->FileDate.CreationDate, entry->FileDate.ModificationDate,
                      entry->FileDate.LastAccessDate);
    task->SetAttributes(entry->Attributes);
    TRV_UserInfo* info = nullptr;
    // GetShowUsers is not asked here, unlike in GetRecordedOwner, and a missing name becomes a
    // fixed text instead of null.
    const char* owner = m_UserList && m_UserList->GetUserInfo(entry->UserId, &info) && info && info->GetUserName()
                            ? info->GetUserName()
                            : TRV_CLS_UNKNOWN_CATEGORY;
    task->SetUserName(owner);
    return 1;
}
