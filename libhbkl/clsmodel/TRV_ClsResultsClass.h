// One category of a classification result tree: the files a classification
// put into one plug-in class, counted (files and space, plus the part that
// matches the current result filter) and, up to the files per class, kept
// as entries in the class's own file pool. The result tree's module
// (TRV_ClsResultsModule) owns its classes; result groups only refer to them.
// Also reads and writes the class's part of the tree's stored forms.
//
// No lock of its own: AddFile runs only under the tree's add lock; every
// other operation is used by one thread once adding has stopped.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "reports/TRV_HbkFileEx.h"

class TRV_ClsOperation;
class TRV_ConfigObj;
class TRV_FileTask;
class TRV_HbkFilePool;
class TRV_HbkPathHash;
class TRV_MemPool;
class TRV_SqlManager;
class TRV_StringStor;
class TRV_UserList;

// The report format version text whose entries carry times as six numbers.
constexpr const char* TRV_CLS_RESULTS_VERSION_1 = "1.0";

class TRV_ClsResultsClass : public TRV_Object {
public:
    // Unnamed, id -1, no file pool.
    TRV_ClsResultsClass();
    ~TRV_ClsResultsClass() override;
    TRV_ClsResultsClass(const TRV_ClsResultsClass&) = delete;
    TRV_ClsResultsClass& operator=(const TRV_ClsResultsClass&) = delete;

    // Reset, then a new file pool keeping at most that many entries.
    int Init(uint32_t maxFiles);
    // File count and size to 0 and the pool emptied; filter counters stay.
    int Reset();
    // Deletes the file pool.
    int ClearAll();

    // Counts one file of the category: kept in the pool (its directory
    // entering the path hash, its owner the user list) while fewer than
    // filesPerClass files were counted, then counted in file count and
    // size on disk either way. 0 when it had to be kept and could not be:
    // nothing is counted then.
    // A prepared item (TRV_HbkFilePool::PrepareEntry; may be null) is the
    // one kept for the file; AddFile owns it whatever happens (destroyed
    // when the class keeps no more files).
    int AddFile(uint32_t filesPerClass, TRV_MemPool* memPool, TRV_HbkPathHash* pathHash, TRV_UserList* users,
                const TRV_FileTask* task, TRV_ListItem<tagTRV_HBK_FILE_EX*>* prepared = nullptr);
    // The same for a file whose task has gone back: its directory, owner
    // (empty: none) and size on disk given, and its item prepared
    // beforehand, which a class that still keeps files needs (0 without it).
    int AddFile(uint32_t filesPerClass, TRV_MemPool* memPool, TRV_HbkPathHash* pathHash, TRV_UserList* users,
                const char* dirName, const char* userName, uint64_t sizeOnDisk,
                TRV_ListItem<tagTRV_HBK_FILE_EX*>* prepared);
    // The same with the files per class read from the classification
    // settings; 0 for null settings.
    int AddFile(const TRV_ClsOperation* operation, TRV_MemPool* memPool, TRV_HbkPathHash* pathHash,
                TRV_UserList* users, const TRV_FileTask* task);
    // Takes a removed file off the counts (the filter counters too when it
    // matched the filter) and unlinks its pool item. 0 and nothing changed
    // when the file count is 0.
    int RemoveFile(int filterMatched, TRV_ListItem<tagTRV_HBK_FILE_EX*>* item);
    // Adds the other class's file count and size (no entries move).
    void MergeResults(const TRV_ClsResultsClass* other);
    // Owner totals of the kept entries: each entry whose owner id names a
    // user of allUsers adds one file and its size to that user's name in
    // output; 1.
    int GetUsers(const TRV_UserList* allUsers, TRV_UserList* output) const;

    // ---- stored forms
    // Text body: "<files> <size> <n>", then n entry lines (the n largest
    // when the pool holds more than filesPerClass).
    int Serialize(TRV_StringStor* store, uint32_t filesPerClass);
    // One "classes" row under the group row id, then its file rows.
    int Serialize(TRV_SqlManager* manager, const char* classesTable, const char* filesTable, uint32_t groupRowId,
                  uint32_t filesPerClass);
    // "F", "S", then one field per entry named after the file.
    int Serialize(TRV_ConfigObj* object) const;
    // Readers: a new pool keeping keepFiles entries, then the body in the
    // layout of the version text ("1.0" version 1, anything else version 2).
    int Deserialize(TRV_StringStor* store, TRV_MemPool* memPool, uint32_t keepFiles, const char* version);
    int Deserialize(const TRV_ConfigObj* object, TRV_MemPool* memPool, uint32_t keepFiles, const char* version);
    int DeserializeV1(TRV_StringStor* store, TRV_MemPool* memPool, uint32_t keepFiles);
    int DeserializeV2(TRV_StringStor* store, TRV_MemPool* memPool, uint32_t keepFiles);
    int DeserializeV1(const TRV_ConfigObj* object, TRV_MemPool* memPool, uint32_t keepFiles);
    int DeserializeV2(const TRV_ConfigObj* object, TRV_MemPool* memPool, uint32_t keepFiles);

    // ---- fields
    const char* GetClassName() const { return m_ClassName; }
    // Replaces the name by a heap copy; null or empty leaves it unnamed. 0
    // when the copy cannot be made ("Cannot alloc %ld bytes of memory").
    int SetClassName(const char* name);
    uint32_t GetClassId() const { return m_ClassId; }
    void SetClassId(uint32_t id) { m_ClassId = id; }
    uint32_t GetFileCount() const { return m_FileCount; }
    void SetFileCount(uint32_t count) { m_FileCount = count; }
    uint64_t GetTotalSize() const { return m_TotalSize; }
    void SetTotalSize(uint64_t size) { m_TotalSize = size; }
    uint32_t GetFilterFiles() const { return m_FilterFiles; }
    void SetFilterFiles(uint32_t files) { m_FilterFiles = files; }
    void AddFilterFiles(uint32_t files) { m_FilterFiles += files; }
    uint64_t GetFilterSpace() const { return m_FilterSpace; }
    void SetFilterSpace(uint64_t space) { m_FilterSpace = space; }
    void AddFilterSpace(uint64_t space) { m_FilterSpace += space; }
    TRV_HbkFilePool* GetFilePool() const { return m_FilePool; }

private:
    // Both body layouts; version is 1 or 2.
    int ReadBody(TRV_StringStor* store, TRV_MemPool* memPool, uint32_t keepFiles, int version);
    int ReadBody(const TRV_ConfigObj* object, TRV_MemPool* memPool, uint32_t keepFiles, int version);
    // Sorts the pool largest first when it holds more than the limit; the
    // number of entries to write, or -1 when the sort failed.
    int64_t PrepareEntries(uint32_t filesPerClass);

    char* m_ClassName;
    uint32_t m_ClassId;
    uint32_t m_FileCount;
    uint64_t m_TotalSize;
    uint32_t m_FilterFiles;
    uint64_t m_FilterSpace;
    TRV_HbkFilePool* m_FilePool;
};
