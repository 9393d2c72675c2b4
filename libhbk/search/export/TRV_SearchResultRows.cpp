#include "search/export/TRV_SearchResultRows.h"

#include "core/TRV_Types.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_UserInfo.h"
#include "reports/TRV_UserList.h"
#include "search/TRV_SearchFilePool.h"
#include "search/TRV_SearchReport.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

uint32_t TRV_SearchResultRows::GetShown(const TRV_SearchReport* report, uint32_t limit)
{
    const uint32_t count = report ? report->GetResultCount() : 0;
    return count < limit ? count : limit;
}

std::string TRV_SearchResultRows::ResultsCaption(uint32_t shown, uint32_t total)
{
    if (shown == total)
        return TRV_FormatString("%lu - Search Results", static_cast<unsigned long>(shown));
    return TRV_FormatString("%lu of %lu - Search Results", static_cast<unsigned long>(shown),
                            static_cast<unsigned long>(total));
}

std::string TRV_SearchResultRows::SummaryCaption(uint32_t shown, uint32_t total)
{
    return TRV_FormatString("%s%lu File Search Result%s", total > shown ? "First " : "",
                            static_cast<unsigned long>(shown), shown < 2 ? "" : "s");
}

int TRV_SearchResultRows::IsWritten(const tagTRV_FILE_FIND_RESULT* record, int filter)
{
    return record && record->Name && record->ResultId != TRV_SEARCH_RESULT_DELETED &&
           (!filter || record->Selected);
}

std::string TRV_SearchResultRows::FullPath(TRV_SearchReport* report, const tagTRV_FILE_FIND_RESULT* record)
{
    char path[TRV_MAX_PATH];
    const char* name = record->Name ? record->Name : "";
    if (report->GetPathHash()->GetPath(record->DirId) &&
        report->GetPathHash()->BuildFullName(record->DirId, name, path, sizeof(path)))
        return path;
    return name;
}

std::string TRV_SearchResultRows::TimeText(uint64_t absTime, uint32_t dateFormat)
{
    char text[TRV_MAX_NAME] = {};
    TRV_FormatDateTimeString(absTime, dateFormat, text, sizeof(text));
    return text;
}

const char* TRV_SearchResultRows::OwnerName(TRV_SearchReport* report, const tagTRV_FILE_FIND_RESULT* record)
{
    TRV_UserInfo* info = nullptr;
    if (record->UserId && report->GetUserList()->GetUserInfo(record->UserId, &info) && info)
        return info->GetUserName();
    return nullptr;
}

std::string TRV_SearchResultRows::SizeText(uint64_t bytes)
{
    char text[TRV_MAX_NAME] = {};
    TRV_FormatSize(bytes, text, sizeof(text));
    return text;
}
