/*
 * Rebuilds a file task from a stored tree entry so that search rules can be run on it. Fill sets
 * up the task and Match evaluates a rule list on it; Fill must come first, since Match uses the
 * task as it finds it. No state is kept between calls.
 */
#include "size/TRV_SizeFileTask.h"

#include <string>

#include "core/TRV_Types.h"
#include "fs/TRV_FileTask.h"
#include "reports/TRV_UserInfo.h"
#include "reports/TRV_UserList.h"
#include "rules/TRV_SearchRule.h"
#include "rules/TRV_SearchRuleList.h"

const char* TRV_SizeFileTask::GetOwnerName(TRV_UserList* users, uint32_t userId)
{
    TRV_UserInfo* info = nullptr;
    if (users && users->GetUserInfo(userId, &info) && info && info->GetUserName())
        return info->GetUserName();
    // Also used when the entry exists but has no name, so the result is never null. A found name
    // still belongs to the list.
    return TRV_SIZE_UNKNOWN_OWNER;
}

int TRV_SizeFileTask::Fill(TRV_FileTask* task, TRV_UserList* users, const TRV_SizeTree* node,
                           const tagTRV_SIZE_LIST_ITEM* item)
{
    if (!task || !node || !item)
        return 0;
    char directory[TRV_MAX_PATH];
    uint32_t length = 0;
    if (!node->BuildFullName(directory, sizeof(directory), &length))
        return 0;
    std::string fullName = directory;
    // Adds the slash only where it is missing: "/data" and "a.txt" give "/data/a.txt", while the
    // root "/" gives "/a.txt" and not "//a.txt".
    if (fullName.empty() || fullName.back() != '/')
        fullName.push_back('/');
    fullName += item->Name ? item->Name : "";
    // The reset comes before all setters, so one task can be filled for file after file without
    // keeping values of the previous one.
    task->Reset(TRV_FILE_TASK_SCAN);
    task->SetFullName(fullName.c_str());
    task->SetFileName(item->Name ? item->Name : "");
    task->SetFileDate(item->CreationDate, item->ModificationDate, item->LastAccessDate);
    task->SetSize(item->Size);
    // Size on disk gets the same number as the size, so rules on either one see item->Size.
    task->SetSizeOnDisk(item->Size);
    task->SetAttributes(item->Attributes);
    // Takes no argument and works from what the task already holds, so it has to follow the name
    // setters.
    task->ExtractFileExtension();
    task->SetUserName(GetOwnerName(users, item->UserId));
    task->SetDirName(directory);
    task->SetScanRoot(directory);
    return 1;
}

int TRV_SizeFileTask::Match(const TRV_SearchRuleList* rules, TRV_FileTask* task, TRV_Event* stopEvent,
                            tagTRV_SEARCH_RESULT* result, int* matched)
{
    *matched = 0;
    // *matched is already 0 at this point, so a caller that ignores the return value sees "no
    // match" after a failure.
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
