// The regular files of one directory that match a name mask, to be sorted
// and pruned: the operation log keeps its newest log files by sorting them
// newest first (Sort(3, 1)), taking the number to keep off the front
// (RemoveFilesFromHead) and deleting the rest (DeleteFiles). Callers pass a
// mask that only their own generated names match. Entries are named by the
// file name; the list owns them. Links and special files are never listed,
// so a prune never deletes through a link. One thread at a time; not copied
// by value.
#pragma once

#include <cstdint>
#include <functional>

#include "containers/TRV_List.h"
#include "fs/TRV_FileInfo.h"

// Sort fields and modes.
constexpr uint32_t TRV_FILE_SORT_NAME = 0;
constexpr uint32_t TRV_FILE_SORT_SIZE = 1;
constexpr uint32_t TRV_FILE_SORT_CREATED = 2;
constexpr uint32_t TRV_FILE_SORT_MODIFIED = 3;
constexpr uint32_t TRV_FILE_SORT_ACCESSED = 4;
constexpr uint32_t TRV_FILE_SORT_ASCENDING = 0;
constexpr uint32_t TRV_FILE_SORT_DESCENDING = 1;

// ParseFlags: also list names starting with "." (mask permitting).
constexpr uint32_t TRV_FILE_LIST_HIDDEN = 0x10;

class TRV_FileList : public TRV_List<TRV_FileInfo*> {
public:
    TRV_FileList();
    ~TRV_FileList() override;

    uint32_t GetParseFlags() const { return m_ParseFlags; }
    void SetParseFlags(uint32_t flags) { m_ParseFlags = flags; }
    uint32_t GetSortField() const { return m_SortField; }
    uint32_t GetSortMode() const { return m_SortMode; }

    // Replaces the list with the regular files of the directory whose names
    // match the shell pattern mask ("*.txt"; "harbrook_x_log_*.txt"). 1, or
    // 0 with the system's error.
    int Update(const char* directory, const char* mask, uint32_t* error = nullptr);
    // Orders the files by the field; equal values are ordered by name. 0
    // for an unknown field or mode.
    int Sort(uint32_t field, uint32_t mode);
    // Takes that many entries off the front of the list (the files stay);
    // gives the number taken.
    uint32_t RemoveFilesFromHead(uint32_t count);
    // Takes off the list (the files stay) every entry whose file name the
    // predicate refuses (returns 0); gives the number taken.
    uint32_t RemoveFilesIf(const std::function<int(const char* name)>& keep);
    // Deletes the files still listed; entries of deleted files leave the
    // list. 1 when every file went; a failure is reported (level 4) and its
    // entry stays.
    int DeleteFiles();
    int ClearAll();

private:
    uint32_t m_ParseFlags = 0;
    uint32_t m_SortField = TRV_FILE_SORT_NAME;
    uint32_t m_SortMode = TRV_FILE_SORT_ASCENDING;
};
