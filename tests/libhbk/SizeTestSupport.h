// Test helpers of the disk space analysis tests: scanned file tasks as the
// scanner fills them, and a text dump of a size tree (every node's counters
// and every item's fields) for comparing two trees.
#pragma once

#include <cinttypes>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "TRV_FileTask.h"
#include "TRV_SizeTree.h"

// A file task for the file dir + "/" + name.
inline void FillFileTask(TRV_FileTask* task, const std::string& dir, const std::string& name, uint64_t size,
                         const char* owner = "", uint64_t time = 133500000000000000ull)
{
    task->Reset(TRV_FILE_TASK_SCAN);
    task->SetDirName(dir.c_str());
    task->SetFileName(name.c_str());
    task->SetFullName((dir == "/" ? dir + name : dir + "/" + name).c_str());
    task->SetSizeOnDisk(size);
    task->SetSize(size);
    task->SetAttributes(0x20);
    task->SetFileDate(time, time + 10000000, time + 20000000);
    task->SetUserName(owner);
    task->SetDirUserName(owner);
    task->SetDirAttributes(0x10);
    task->SetDirDate({time - 10000000, time - 20000000, time - 30000000});
}

// One line per node and per item, depth first; with sorted, the items of
// each node in name order (the table form keeps directories and files apart).
inline std::string DumpTree(const TRV_SizeTree* node, bool sorted = false, int depth = 0)
{
    char line[8192];
    snprintf(line, sizeof(line), "%*sT %s id=%u dirs=%u lfiles=%u files=%u space=%" PRIu64 " actions=%u items=%u\n",
             depth * 2, "", node->GetName() ? node->GetName() : "ROOT", node->GetTreeId(), node->GetTotalDirs(),
             node->GetFileCount(), node->GetTotalFiles(), node->GetTotalSpace(), node->GetActionCount(),
             node->GetItemCount());
    std::vector<std::string> blocks;
    for (const tagTRV_SIZE_LIST_ITEM* item = node->GetItemList(); item; item = item->Next) {
        char itemLine[8192];
        snprintf(itemLine, sizeof(itemLine),
                 "%*s[%s] size=%" PRIu64 " attrs=%u uid=%u c=%" PRIu64 " m=%" PRIu64 " a=%" PRIu64 "\n",
                 depth * 2 + 1, "", item->Name, item->Size, item->Attributes, item->UserId, item->CreationDate,
                 item->ModificationDate, item->LastAccessDate);
        std::string block = itemLine;
        if (item->SubTree)
            block += DumpTree(item->SubTree, sorted, depth + 1);
        blocks.push_back(block);
    }
    if (sorted)
        std::sort(blocks.begin(), blocks.end());
    std::string out = line;
    for (const std::string& block : blocks)
        out += block;
    return out;
}
