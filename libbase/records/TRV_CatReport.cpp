/*
 * Builds and looks up the categories of one classification. GetCategory carves a record and its
 * name from the current pool, enters it in the hash and, when asked, in the creation-order list.
 * Hash and list hold plain pointers into that pool, so the pool must outlive their use. Init
 * chooses the pool and has to run after SetAllocator for a borrowed one to take effect.
 */
#include "records/TRV_CatReport.h"

#include <cstring>

#include "text/TRV_String.h"

TRV_CatReport::TRV_CatReport()
    : m_Title(),
      m_ViewMode(0),
      m_SortMode(0),
      m_ClsMode(0),
      m_CatCount(0),
      m_TotalFiles(0),
      m_TotalSpace(0),
      m_FillCatList(0),
      m_Pool(&m_MemPool)
{
    SetObjectValid(m_MemPool.IsObjectValid());
}

TRV_CatReport::~TRV_CatReport()
{
    ClearAll();
}

int TRV_CatReport::Init()
{
    // The own pool is not prepared when one is borrowed, as nothing is then carved from it.
    m_Pool = m_Allocator ? m_Allocator : &m_MemPool;
    return m_Allocator ? 1 : m_MemPool.Init();
}

int TRV_CatReport::ClearAll()
{
    // The hash and list are emptied before the pages their pointers lead to are released. Only the
    // own pool is cleared, never m_Pool, which is why records in a borrowed pool survive this.
    m_CatHash.Clear();
    m_CatList.Clear();
    m_MemPool.ClearAll();
    m_CatCount = 0;
    m_TotalFiles = 0;
    m_TotalSpace = 0;
    return 1;
}

void TRV_CatReport::SetTitle(const char* title)
{
    TRV_StrnCpy(m_Title, title ? title : "", sizeof(m_Title));
}

char* TRV_CatReport::CopyText(const char* text)
{
    size_t length = strlen(text);
    // Text and terminator must fit in one page's data area, so the longest accepted text is one
    // byte shorter than that area.
    if (length >= TRV_MEMPOOL1_PAGE_DATA)
        return nullptr;
    char* copy = reinterpret_cast<char*>(m_Pool->AllocBuffer(static_cast<uint32_t>(length + 1)));
    if (copy)
        memcpy(copy, text, length + 1);
    return copy;
}

int TRV_CatReport::GetCategory(const char* name, tagTRV_CLS_CATEGORY** category, int* isNew)
{
    if (isNew)
        *isNew = 0;
    if (!name || !category)
        return 0;
    // An existing name returns its record unchanged, with isNew left at 0.
    if (m_CatHash.GetItem(name, category))
        return 1;
    auto* record = reinterpret_cast<tagTRV_CLS_CATEGORY*>(m_Pool->AllocBuffer(sizeof(tagTRV_CLS_CATEGORY)));
    if (!record)
        return 0;
    *record = tagTRV_CLS_CATEGORY {};
    // The record gets its own copy of the name, so the caller's buffer may be reused after the
    // call.
    record->Name = CopyText(name);
    if (!record->Name || !m_CatHash.AddItem(record, name))
        return 0;
    if (m_FillCatList && !m_CatList.AddItemToTail(record, name))
        return 0;
    // Counted only once the record is in the hash and, if wanted, the list.
    ++m_CatCount;
    *category = record;
    if (isNew)
        *isNew = 1;
    return 1;
}

int TRV_CatReport::FillItemList(tagTRV_CLS_CATEGORY** categories, uint32_t count) const
{
    if (!categories)
        return 0;
    return TRV_CollectCategories(&m_CatHash, categories, count);
}

const char* TRV_CatReport::GetClsModeDescription() const
{
    // Indexed by the mode code, so the order is fixed and a null entry holds the place of a code
    // without a name: 12 gives "Last Access Days", 13 is null, 14 gives "Change Type".
    static const char* const kNames[] = {
        "File Extension",  "File Type",         "File Size",        "User",
        "Creation Time",   "Modification Time", "Last Access Time", "Creation Date",
        "Modification Date", "Last Access Date", "Creation Days",   "Modification Days",
        "Last Access Days", nullptr,             "Change Type",      nullptr,
        "File Attribute",  "Directory",         "Creation Year",    "Modification Year",
        "Last Access Year", nullptr,             "Creation Hour",    "Change Hour",
        "Last Access Hour", "User Group",        "User Domain",      "Group Domain",
        nullptr,           nullptr,             nullptr,            nullptr,
        nullptr,           nullptr,             "Host",             "Share",
        "File Name Length",
    };
    constexpr uint32_t count = sizeof(kNames) / sizeof(kNames[0]);
    // The range test comes first, so code 37 or above never reaches the array and gets the
    // fallback, as a null entry does.
    return m_ClsMode < count && kNames[m_ClsMode] ? kNames[m_ClsMode] : "Category";
}

int TRV_CollectCategories(const TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* hash, tagTRV_CLS_CATEGORY** categories,
                          uint32_t count)
{
    if (!hash || (!categories && count))
        return 0;
    uint32_t filled = 0;
    for (uint32_t bucket = 0; bucket < TRV_NameHashTable<tagTRV_CLS_CATEGORY*>::TRV_BUCKETS; ++bucket) {
        TRV_List<tagTRV_CLS_CATEGORY*>* list = hash->GetBucket(bucket);
        // A bucket may have no list at all. Once the array is full the remaining buckets add
        // nothing, and the result is still 1, so the caller cannot tell a cut list from a complete
        // one.
        for (auto* node = list ? list->GetHead() : nullptr; node && filled < count; node = node->m_Next)
            categories[filled++] = node->m_Item;
    }
    return 1;
}
