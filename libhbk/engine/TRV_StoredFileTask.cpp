#include "engine/TRV_StoredFileTask.h"

#include <string>

#include "core/TRV_Types.h"
#include "fs/TRV_FileTask.h"
#include "reports/TRV_HbkFileEx.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_UserInfo.h"
#include "reports/TRV_UserList.h"
#include "rules/TRV_SearchRule.h"
#include "rules/TRV_SearchRuleList.h"

const char* TRV_StoredFileTask::GetOwnerName(TRV_UserList* users, uint32_t userId)
{
    TRV_UserInfo* info = nullptr;
    if (users && users->GetUserInfo(userId, &info) && info && info->GetUserName())
        return info->GetUserName();
    return TRV_HBK_UNKNOWN_OWNER;
}

int TRV_StoredFileTask::Fill(TRV_FileTask* task, TRV_UserList* users, const char* directory,
                             const TRV_StoredFile& file)
{
    if (!task || !directory)
        return 0;
    // An empty directory (the unnamed top of a tree) gives "/name".
    std::string fullName = directory;
    if (fullName.empty() || fullName.back() != '/')
        fullName.push_back('/');
    fullName += file.Name ? file.Name : "";
    if (fullName.size() >= TRV_MAX_PATH)
        return 0;
    Fill(task, users, directory, fullName.c_str(), file);
    return 1;
}

int TRV_StoredFileTask::Fill(TRV_FileTask* task, const TRV_HbkPathHash* paths, TRV_UserList* users,
                             uint32_t pathId, const TRV_StoredFile& file)
{
    if (!task || !paths)
        return 0;
    const char* directory = paths->GetPath(pathId);
    char fullName[TRV_MAX_PATH];
    if (!directory || !paths->BuildFullName(pathId, file.Name ? file.Name : "", fullName, sizeof(fullName)))
        return 0;
    Fill(task, users, directory, fullName, file);
    return 1;
}

int TRV_StoredFileTask::Fill(TRV_FileTask* task, const TRV_HbkPathHash* paths, TRV_UserList* users,
                             const tagTRV_HBK_FILE_EX* entry)
{
    if (!entry)
        return 0;
    const TRV_StoredFile file {entry->FileName,
                               entry->Size,
                               entry->FileDate.CreationDate,
                               entry->FileDate.ModificationDate,
                               entry->FileDate.LastAccessDate,
                               entry->Attributes,
                               entry->UserId};
    return Fill(task, paths, users, entry->PathId, file);
}

void TRV_StoredFileTask::Fill(TRV_FileTask* task, TRV_UserList* users, const char* directory, const char* fullName,
                              const TRV_StoredFile& file)
{
    task->Reset(TRV_FILE_TASK_SCAN);
    task->SetFullName(fullName);
    task->SetFileName(file.Name ? file.Name : "");
    task->SetDirName(directory);
    task->SetScanRoot(directory);
    task->ExtractFileExtension();
    task->SetSize(file.Size);
    task->SetSizeOnDisk(file.Size);
    task->SetFileDate(file.CreationDate, file.ModificationDate, file.LastAccessDate);
    task->SetAttributes(file.Attributes);
    task->SetUserName(GetOwnerName(users, file.UserId));
}

int TRV_StoredFileTask::Match(const TRV_SearchRuleList* rules, TRV_FileTask* task, TRV_Event* stopEvent,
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
