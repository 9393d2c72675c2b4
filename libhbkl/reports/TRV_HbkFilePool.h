// A bounded list of file entries (tagTRV_HBK_FILE_EX) for one category of a
// report: each result class of a classification result tree owns one. Each
// file's list item, entry and name are carved, in one buffer, from a memory
// pool that the report owns and that gives them back whole: clearing the
// file pool only forgets its items (a report of a million files goes at
// once), and only the pool adds items to its list. New files go to the front
// (newest first) and, beyond the limit, the oldest entry at the end is
// dropped; entries read back from a stored report are appended in their
// stored order and the ones beyond the limit are left out.
//
// No lock: during classification it is reached only under the result
// tree's add lock; at other times one thread uses it.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "reports/TRV_HbkFileEx.h"

class TRV_FileTask;
class TRV_HbkPathHash;
class TRV_MemPool;
class TRV_UserList;

// The limit of a pool that keeps every entry.
constexpr uint32_t TRV_HBK_FILE_POOL_NO_LIMIT = 0xFFFFFFFFu;

class TRV_HbkFilePool : public TRV_Object {
public:
    explicit TRV_HbkFilePool(uint32_t limit);
    ~TRV_HbkFilePool() override;
    TRV_HbkFilePool(const TRV_HbkFilePool&) = delete;
    TRV_HbkFilePool& operator=(const TRV_HbkFilePool&) = delete;

    // Forgets every list item (they stay in the memory pool); 1.
    int ClearAll();
    int Reset();

    // Adds the file of a scanned task at the front: its name, the path id
    // of its directory (added to the path hash when new), attributes, size,
    // times and, when the task names an owner and a user list is given, the
    // owner's id (the owner's totals grow by the file). 0 (reported) without
    // a memory pool or path hash, or when memory runs out.
    int AddFile(TRV_MemPool* memPool, TRV_HbkPathHash* pathHash, TRV_UserList* users, const TRV_FileTask* task);
    // AddFile in two steps. PrepareEntry makes the list item and a new
    // entry from the task (name, attributes, size, times; no path id or
    // owner yet) and touches nothing shared but the memory pool: a worker
    // makes it, from a pool of its own, before it takes the tree's add lock
    // (null when memory runs out, reported). AddEntry gives it the path id
    // and owner and links it at the front; it owns the item whatever the
    // result (a caller that does not add a prepared item destroys it). The
    // memory pool of AddEntry receives the entry of an overflowing pool.
    static TRV_ListItem<tagTRV_HBK_FILE_EX*>* PrepareEntry(TRV_MemPool* memPool, const TRV_FileTask* task);
    int AddEntry(TRV_ListItem<tagTRV_HBK_FILE_EX*>* prepared, TRV_MemPool* memPool, TRV_HbkPathHash* pathHash,
                 TRV_UserList* users, const TRV_FileTask* task);
    // The same with the file's directory and owner (empty: none) given, its
    // task no longer at hand.
    int AddEntry(TRV_ListItem<tagTRV_HBK_FILE_EX*>* prepared, TRV_MemPool* memPool, TRV_HbkPathHash* pathHash,
                 TRV_UserList* users, const char* dirName, const char* userName);
    // Appends an entry of a stored report at the end; when the pool is full
    // nothing is added (1). Touches no path hash or user list.
    int AddFile(TRV_MemPool* memPool, uint32_t pathId, const char* name, uint64_t size, uint32_t attributes,
                uint32_t ownerId, const tagTRV_FILE_DATE* times);
    // Unlinks the item (it stays in the memory pool); 1, also for null.
    int RemoveFile(TRV_ListItem<tagTRV_HBK_FILE_EX*>* item);
    // As RemoveFile, and gives the item's buffer back to the memory pool.
    int DeleteFile(TRV_MemPool* memPool, TRV_ListItem<tagTRV_HBK_FILE_EX*>* item);
    // The entry at the index from the front; 0 past the end.
    int GetFile(uint32_t index, tagTRV_HBK_FILE_EX** entry) const;
    uint32_t GetFileCount() const { return m_FileList.Count(); }
    TRV_List<tagTRV_HBK_FILE_EX*>* GetFileList() { return &m_FileList; }
    const TRV_List<tagTRV_HBK_FILE_EX*>* GetFileList() const { return &m_FileList; }
    uint32_t GetLimit() const { return m_Limit; }
    // Re-orders the entries by size, largest first (equal sizes in no
    // defined order); 0 (reported, order kept) when memory runs out.
    int SortFileList();

private:
    // A new list item and entry with a copy of the name (owner none, filter
    // flag 0), all three in one buffer of the memory pool; null (reported)
    // when memory runs out.
    static TRV_ListItem<tagTRV_HBK_FILE_EX*>* NewItem(TRV_MemPool* memPool, const char* name);
    // Ends an unlinked item and gives its buffer back to the memory pool.
    static void ReleaseItem(TRV_MemPool* memPool, TRV_ListItem<tagTRV_HBK_FILE_EX*>* item);

    TRV_List<tagTRV_HBK_FILE_EX*> m_FileList;
    uint32_t m_Limit;
};
