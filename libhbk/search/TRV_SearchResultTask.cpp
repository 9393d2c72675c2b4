/*
 * Rebuilds a file task from a stored result record and runs search rules on it. Fill turns the
 * record's DirId into a directory and full path, then resets the task and sets its properties;
 * Matches hands such a task to the rule list. The two name helpers put a fixed word in place of a
 * missing name, so neither returns null.
 */
#include "search/TRV_SearchResultTask.h"

#include "core/TRV_Types.h"
#include "fs/TRV_FileTask.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_UserInfo.h"
#include "reports/TRV_UserList.h"
#include "rules/TRV_SearchRule.h"
#include "rules/TRV_SearchRuleList.h"
#include "search/TRV_SearchFilePool.h"

const char* TRV_SearchResultTask::GetOwnerName(TRV_UserList* users, uint32_t userId)
{
    TRV_UserInfo* info = nullptr;
    if (users && users->GetUserInfo(userId, &info) && info && info->GetUserName())
        return info->GetUserName();
    return TRV_SEARCH_UNKNOWN_OWNER;
}

const char* TRV_SearchResultTask::GetRuleName(const tagTRV_FILE_FIND_RESULT* record)
{
    return record->RuleName && *record->RuleName ? record->RuleName : TRV_SEARCH_NO_RULE_NAME;
}

int TRV_SearchResultTask::Fill(TRV_FileTask* task, const TRV_HbkPathHash* paths, TRV_UserList* users,
                               const tagTRV_FILE_FIND_RESULT* record)
{
    if (!task || !paths || !record || !record->Name)
        return 0;
    const char* directory = paths->GetPath(record->DirId);
    char fullName[TRV_MAX_PATH];
    // Both path lookups come before Reset, so a record that fails here leaves the task as it was.
    if (!directory || !paths->BuildFullName(record->DirId, record->Name, fullName, sizeof(fullName)))
        return 0;
    task->Reset(record->ResultType == TRV_SEARCH_RESULT_DIR ? TRV_FILE_TASK_DIR_ENTER : TRV_FILE_TASK_SCAN);
    task->SetFullName(fullName);
    task->SetFileName(record->Name);
    task->SetDirName(directory);
    task->SetScanRoot(directory);
    task->ExtractFileExtension();
    task->SetSize(record->Size);
    // The one recorded size serves for both, so size and size on disk are equal on a rebuilt task.
    task->SetSizeOnDisk(record->Size);
    task->SetFileDate(record->CreationTime, record->ModificationTime, record->AccessTime);
    task->SetAttributes(record->Attributes);
    task->SetUserName(GetOwnerName(users, record->UserId));
    return 1;
}

int TRV_SearchResultTask::Matches(const TRV_SearchRuleList* rules, TRV_FileTask* task, TRV_Event* stopEvent)
{
    if (!rules || !task)
        return 0;
    // Preset to no match, so a rule list that leaves State untouched does not count as a match.
    tagTRV_SEARCH_RESULT result {};
    result.State = TRV_SEARCH_STATE_NO_MATCH;
    result.Status = TRV_SEARCH_STATUS_IDLE;
    return rules->DoProcess(task, stopEvent, 0, &result) && result.State == TRV_SEARCH_STATE_MATCH;
}
