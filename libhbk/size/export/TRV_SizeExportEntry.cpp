/*
 * Computes the figures, paths and texts of exported directory entries. Fill combines the counting,
 * space and percent helpers into one entry, and the same filter flag has to go through all of
 * them, or an entry would be measured against a directory total of the other kind. The functions
 * keep no state; strings are returned by value, except the owner name, which is a borrowed
 * pointer.
 */
#include "size/export/TRV_SizeExportEntry.h"

#include "core/TRV_Types.h"
#include "reports/TRV_UserInfo.h"
#include "reports/TRV_UserList.h"
#include "size/TRV_SizeReport.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

uint32_t TRV_SizeExportEntry::GetDirFiles(const TRV_SizeTree* node, int filterActive)
{
    if (!node)
        return 0;
    return filterActive ? node->GetFilterFiles() : node->GetTotalFiles();
}

uint64_t TRV_SizeExportEntry::GetDirSpace(const TRV_SizeTree* node, int filterActive)
{
    if (!node)
        return 0;
    return filterActive ? node->GetFilterSpace() : node->GetTotalSpace();
}

uint32_t TRV_SizeExportEntry::GetFileCount(const tagTRV_SIZE_LIST_ITEM* item, int filterActive)
{
    if (!item)
        return 0;
    if (item->SubTree)
        return GetDirFiles(item->SubTree, filterActive);
    // With the filter off a file counts even if its Match mark is clear.
    return (!filterActive || item->Match) ? 1 : 0;
}

double TRV_SizeExportEntry::Percent(uint64_t part, uint64_t whole)
{
    if (!part || !whole)
        return 0.0;
    // Both values are converted before dividing, as integer division would give 0 for any part
    // below the whole: 25 of 200 gives 12.5.
    return static_cast<double>(part) / static_cast<double>(whole) * 100.0;
}

void TRV_SizeExportEntry::Fill(TRV_SizeTree* directory, const tagTRV_SIZE_LIST_ITEM* item, int filterActive,
                               tagTRV_SIZE_EXPORT_ENTRY* entry)
{
    entry->Item = item;
    entry->Directory = directory;
    entry->IsDir = item->SubTree ? 1 : 0;
    entry->Files = GetFileCount(item, filterActive);
    if (item->SubTree) {
        entry->Dirs = item->SubTree->GetTotalDirs();
        entry->Space = GetDirSpace(item->SubTree, filterActive);
    } else {
        entry->Dirs = 0;
        // Needs Files from above: with the filter active, an unmatched file of 4096 bytes has
        // Files 0, so its Space and Percent become 0 too.
        entry->Space = entry->Files ? item->Size : 0;
    }
    entry->Percent = Percent(entry->Space, GetDirSpace(directory, filterActive));
}

TRV_SizeTree* TRV_SizeExportEntry::GetExportRoot(TRV_SizeReport* report)
{
    if (!report)
        return nullptr;
    return report->GetExportTree() ? report->GetExportTree() : report->GetSizeTree();
}

std::string TRV_SizeExportEntry::GetFullPath(const TRV_SizeTree* node)
{
    char path[TRV_MAX_PATH] = {};
    uint32_t length = 0;
    if (!node || !node->BuildFullNameEx(path, sizeof(path), &length))
        return std::string();
    return path;
}

std::string TRV_SizeExportEntry::BuildEntryPath(const std::string& directory, const char* name)
{
    std::string path = directory;
    // "/data" and "a" give "/data/a", "/" gives "/a", and an empty directory gives just "a". A
    // null name leaves the path ending in the separator.
    if (!path.empty() && path.back() != '/')
        path.push_back('/');
    path += name ? name : "";
    return path;
}

const char* TRV_SizeExportEntry::GetOwnerName(TRV_SizeReport* report, uint32_t userId, const char* placeholder)
{
    // Id 0 means no owner, so it is never looked up. The result is either the caller's placeholder
    // or the name held by the user info, and is not to be freed.
    if (!report || !report->GetShowUsers() || userId == 0)
        return placeholder;
    TRV_UserList* users = report->GetUserList();
    TRV_UserInfo* info = nullptr;
    if (!users || !users->GetUserInfo(userId, &info) || !info || !info->GetUserName())
        return placeholder;
    return info->GetUserName();
}

std::string TRV_SizeExportEntry::FormatDate(uint64_t absTime, uint32_t formatFlags)
{
    char text[TRV_MAX_NAME] = {};
    TRV_FormatDateTimeString(absTime, formatFlags, text, sizeof(text));
    return text;
}

std::string TRV_SizeExportEntry::FormatSize(uint64_t bytes)
{
    char text[TRV_MAX_NAME] = {};
    TRV_FormatSize(bytes, text, sizeof(text));
    return text;
}

std::string TRV_SizeExportEntry::FormatPercent(double percent)
{
    char text[TRV_MAX_NAME] = {};
    TRV_FormatPercent(percent, text, sizeof(text));
    return text;
}

std::string TRV_SizeExportEntry::CutNote(const TRV_SizeTree* directory, int filterActive, uint32_t shown,
                                         uint32_t total, uint64_t shownFiles)
{
    uint64_t files = 0;
    // Walks the whole list, not just the rows shown, and sums in 64 bits because each directory
    // entry can add a 32-bit count.
    for (const tagTRV_SIZE_LIST_ITEM* item = directory ? directory->GetItemList() : nullptr; item; item = item->Next)
        files += GetFileCount(item, filterActive);
    // Both differences are unsigned, so each is tested first and becomes 0 instead of wrapping.
    // With 150 entries of 5,400 files, and 30 rows shown holding 85 files, the note tells of 120
    // entries and 5,315 files.
    return CutNote(total > shown ? total - shown : 0, files > shownFiles ? files - shownFiles : 0);
}

std::string TRV_SizeExportEntry::CutNote(uint64_t more, uint64_t left)
{
    char entries[32];
    char count[32];
    TRV_FormatCount(more, entries, sizeof(entries));
    TRV_FormatCount(left, count, sizeof(count));
    // The escaped bytes are the UTF-8 form of the ellipsis. Only a count of exactly 1 takes the
    // singular, so 0 gives "0 files".
    return std::string("\xE2\x80\xA6 ") + entries + (more == 1 ? " more entry, " : " more entries, ") + count +
           (left == 1 ? " file" : " files");
}
