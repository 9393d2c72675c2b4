// TRV_CatReport: the categories one classification produced - each a
// tagTRV_CLS_CATEGORY found by its name in a 256-bucket name hash, its
// record and texts carved from the report's own page pool - with the
// classification mode they were made by, the count of categories and the
// report's own file and space totals. With the fill-list flag set, new
// categories are also kept in creation order in the category list (the
// week-day charts draw them in that order).
//
// The report owns its records: they go with ClearAll or destruction, and
// callers keep only pointers - unless an allocator is set: then records and
// texts come from that borrowed pool and stay there after ClearAll (a report
// display keeps its category sets that way after the classifier is gone). One thread at a time (the classifier's thread
// while it runs, its owner afterwards).
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "containers/TRV_MemPool1.h"
#include "containers/TRV_NameHashTable.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "records/TRV_Categories.h"

class TRV_CatReport : public TRV_Object {
public:
    TRV_CatReport();
    ~TRV_CatReport() override;
    TRV_CatReport(const TRV_CatReport&) = delete;
    TRV_CatReport& operator=(const TRV_CatReport&) = delete;

    // Prepares the pool for a new set of categories; 0 when it cannot.
    int Init();
    // Drops every category (records, hash, list) and zeroes the count and
    // totals; the mode, title, view and sort modes and the fill-list flag
    // stay. 1.
    int ClearAll();
    // The category of that exact name, made with zero counts when absent
    // (then *isNew is set and the count grows). 0 when it cannot be made.
    int GetCategory(const char* name, tagTRV_CLS_CATEGORY** category, int* isNew = nullptr);
    // A copy of the text in the report's pool (freed with the report); null
    // when the pool refuses.
    char* CopyText(const char* text);
    // Copies the category pointers into the array (hash order), at most
    // count of them. 1.
    int FillItemList(tagTRV_CLS_CATEGORY** categories, uint32_t count) const;
    // Records and texts from this pool (null: the report's own) from the
    // next ClearAll and Init on. The pool is borrowed; it must be ready.
    void SetAllocator(TRV_MemPool* pool) { m_Allocator = pool; }
    TRV_MemPool* GetAllocator() const { return m_Allocator; }
    // The name of the classification mode: "File Extension", "File Size",
    // ... ; "Category" for a code without a name of its own.
    const char* GetClsModeDescription() const;
    // One more file of that size in the report's own totals.
    void AddTotals(uint64_t space)
    {
        ++m_TotalFiles;
        m_TotalSpace += space;
    }

    const char* GetTitle() const { return m_Title; }
    void SetTitle(const char* title);
    uint32_t GetViewMode() const { return m_ViewMode; }
    void SetViewMode(uint32_t mode) { m_ViewMode = mode; }
    uint32_t GetSortMode() const { return m_SortMode; }
    void SetSortMode(uint32_t mode) { m_SortMode = mode; }
    uint32_t GetClsMode() const { return m_ClsMode; }
    void SetClsMode(uint32_t mode) { m_ClsMode = mode; }
    uint32_t GetCatCount() const { return m_CatCount; }
    void SetCatCount(uint32_t count) { m_CatCount = count; }
    uint32_t GetTotalFiles() const { return m_TotalFiles; }
    void SetTotalFiles(uint32_t files) { m_TotalFiles = files; }
    uint64_t GetTotalSpace() const { return m_TotalSpace; }
    void SetTotalSpace(uint64_t space) { m_TotalSpace = space; }
    TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* GetCatHash() { return &m_CatHash; }
    TRV_List<tagTRV_CLS_CATEGORY*>* GetCatList() { return &m_CatList; }
    TRV_MemPool1* GetMemPool() { return &m_MemPool; }
    int GetFillCatList() const { return m_FillCatList; }
    void SetFillCatList(int fill) { m_FillCatList = fill; }

private:
    char m_Title[TRV_MAX_NAME];
    uint32_t m_ViewMode;
    uint32_t m_SortMode;
    uint32_t m_ClsMode;
    uint32_t m_CatCount;
    uint32_t m_TotalFiles;
    uint64_t m_TotalSpace;
    TRV_NameHashTable<tagTRV_CLS_CATEGORY*> m_CatHash;
    TRV_MemPool1 m_MemPool;
    TRV_List<tagTRV_CLS_CATEGORY*> m_CatList;
    int m_FillCatList;
    TRV_MemPool* m_Allocator = nullptr;
    TRV_MemPool* m_Pool;  // the allocator of the current set
};

// Copies every record pointer of the hash into the array, bucket 0 to 255
// and within a bucket in list order, at most count of them (the caller sizes
// the array by the hash's item count and sorts it afterwards). 1; 0 for a
// null hash or a null array with a count.
int TRV_CollectCategories(const TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* hash, tagTRV_CLS_CATEGORY** categories,
                          uint32_t count);
