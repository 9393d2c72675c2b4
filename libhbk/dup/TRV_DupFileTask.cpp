/*
 * Turns stored report records into a file task and runs search rules on it. The two public Fill
 * overloads unpack their own record type and meet in the private one, which builds the path and
 * sets the task's fields. Match then evaluates a rule list on such a task and keeps "the rules
 * failed" apart from "the rules did not match".
 */
#include "dup/TRV_DupFileTask.h"

#include "core/TRV_Types.h"
#include "dup/TRV_DupFile.h"
#include "fs/TRV_FileTask.h"
#include "reports/TRV_HbkFileEx.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_UserInfo.h"
#include "reports/TRV_UserList.h"
#include "rules/TRV_SearchRule.h"
#include "rules/TRV_SearchRuleList.h"

// Never returns null. A found name belongs to the user list's entry, so it is borrowed, while the
// fallback is a constant.
const char* TRV_DupFileTask::GetOwnerName(TRV_UserList* users, uint32_t userId)
{
    TRV_UserInfo* info = nullptr;
    if (users && users->GetUserInfo(userId, &info) && info && info->GetUserName())
        return info->GetUserName();
    return TRV_DUP_UNKNOWN_OWNER;
}

int TRV_DupFileTask::Fill(TRV_FileTask* task, const TRV_HbkPathHash* paths, TRV_UserList* users,
                          const TRV_DupFile* file)
{
    if (!file)
        return 0;
    return Fill(task, paths, users, file->GetPathId(), file->GetName(), file->GetFileSize(), file->GetCreationDate(),
                file->GetModificationDate(), file->GetLastAccessDate(), file->GetAttributes(), file->GetUserId());
}

int TRV_DupFileTask::Fill(TRV_FileTask* task, const TRV_HbkPathHash* paths, TRV_UserList* users,
                          const tagTRV_HBK_FILE_EX* entry)
{
    if (!entry)
        return 0;
    return Fill(task, paths, users, entry->PathId, entry->FileName, entry->Size, entry->FileDate.CreationDate,
                entry->FileDate.ModificationDate, entry->FileDate.LastAccessDate, entry->Attributes, entry->UserId);
}

// Everything that can fail is tested before the task is touched, so a 0 leaves the previous
// contents of the task in place.
int TRV_DupFileTask::Fill(TRV_FileTask* task, const TRV_HbkPathHash* paths, TRV_UserList* users, uint32_t pathId,
                          const char* fileName, uint64_t size, uint64_t creation, uint64_t modification,
                          uint64_t access, uint32_t attributes, uint32_t userId)
{
    if (!task || !paths)
        return 0;
    const char* directory = paths->GetPath(pathId);
    // A nameless file gets an empty text, so neither the path builder nor the task is given a null
    // name.
    const char* name = fileName ? fileName : "";
    char fullName[TRV_MAX_PATH];
    if (!directory || !paths->BuildFullName(pathId, name, fullName, sizeof(fullName)))
        return 0;
    // One task can serve many files in turn; the reset comes before the setters so that they fill
    // a fresh task.
    task->Reset(TRV_FILE_TASK_SCAN);
    task->SetFullName(fullName);
    task->SetFileName(name);
    task->SetDirName(directory);
    task->SetScanRoot(directory);
    task->ExtractFileExtension();
    task->SetSize(size);
    task->SetSizeOnDisk(size);
    task->SetFileDate(creation, modification, access);
    task->SetAttributes(attributes);
    task->SetUserName(GetOwnerName(users, userId));
    return 1;
}

// The matched pointer is written before any check and must not be null. A 0 return leaves it at 0,
// so callers must test the return value to tell an error from a plain non-match.
int TRV_DupFileTask::Match(const TRV_SearchRuleList* rules, TRV_FileTask* task, TRV_Event* stopEvent,
                           tagTRV_SEARCH_RESULT* result, int* matched)
{
    *matched = 0;
    if (!rules || !task || !result)
        return 0;
    *result = tagTRV_SEARCH_RESULT {};
    result->State = TRV_SEARCH_STATE_NO_MATCH;
    result->Status = TRV_SEARCH_STATUS_IDLE;
    if (!rules->DoProcess(task, stopEvent, 0, result))
        return 0;
    *matched = result->State == TRV_SEARCH_STATE_MATCH ? 1 : 0;
    return 1;
}
