// One file entry of a report: the compact record that file pools, result
// trees and their stored forms keep for a file. The record and its name are
// carved from the report's memory pool (TRV_MemPool) and die with it; lists
// only point at them. Plain data, no lock.
#pragma once

#include <cstdint>

#include "fs/TRV_FileSystem.h"

// Owner id of an entry whose file had no owner recorded. Owner ids are item
// ids of the report's user list, which start at 0, so 0 cannot mean "none".
constexpr uint32_t TRV_HBK_NO_OWNER = 0xFFFFFFFFu;

struct tagTRV_HBK_FILE_EX {
    char* FileName;             // the name without its directory, in the memory pool
    uint32_t PathId;            // the directory's id in the report's path hash
    uint32_t UserId;            // the owner's id in the report's user list, or TRV_HBK_NO_OWNER
    uint32_t Attributes;        // attribute bits as the scanner reported them
    int32_t Filter;             // 1 when the entry matches the current result filter
    uint64_t Size;              // file size in bytes
    tagTRV_FILE_DATE FileDate;  // creation, last modification, last access (absolute times)
    // The space the totals counted for this file when it was added (its size
    // on disk); removing the file takes this much off again. Entries read
    // back from a stored report carry their file size here.
    uint64_t CountedSize;
};
