/*
 * Spreads signature records over 256 page lists, choosing the list by the low byte of the running
 * count. Both ways of adding go through ReservePage for a page with a free slot, then raise that
 * page's Used and the total count together. GetSignature finds a record by arithmetic on its index
 * alone, so it depends on lists, slots and pages being filled in exactly that order.
 */
#include "integrity/TRV_HashSigPool.h"

#include <cstring>
#include <new>

#include "containers/TRV_MemPool.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileTask.h"
#include "reports/TRV_HbkPathHash.h"

TRV_HashSigPool::TRV_HashSigPool() : m_Count(0)
{
    SetObjectValid(1);
}

TRV_HashSigPool::~TRV_HashSigPool() = default;

int TRV_HashSigPool::ClearAll()
{
    // The count must return to zero with the lists: the next record then starts at list 0, slot 0,
    // and GetSignature rejects every old index.
    for (auto& list : m_Lists)
        list.reset();
    m_Count = 0;
    return 1;
}

tagTRV_SIG_PAGE* TRV_HashSigPool::ReservePage(TRV_MemPool* pool)
{
    auto& list = m_Lists[m_Count & 0xFF];
    if (!list) {
        list.reset(new (std::nothrow) TRV_List<tagTRV_SIG_PAGE*>());
        if (!list) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create hash list object");
            return nullptr;
        }
    }
    // Just the tail page can have room, as a new page is added only once the tail is full. A page
    // left unused by a failed add is found here again.
    auto* last = list->GetTail();
    if (last && last->m_Item->Used < TRV_HASH_SIG_PAGE_SLOTS)
        return last->m_Item;
    auto* page = pool ? reinterpret_cast<tagTRV_SIG_PAGE*>(pool->AllocBuffer(sizeof(tagTRV_SIG_PAGE))) : nullptr;
    if (!page) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %ld bytes of memory", static_cast<long>(sizeof(tagTRV_SIG_PAGE)));
        return nullptr;
    }
    memset(page, 0, sizeof(*page));
    if (!list->AddItemToTail(page)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create hash list object");
        return nullptr;
    }
    return page;
}

int TRV_HashSigPool::AddSignature(TRV_MemPool* pool, tagTRV_HASH_SIGNATURE** record)
{
    tagTRV_SIG_PAGE* page = ReservePage(pool);
    if (!page)
        return 0;
    *record = &page->Records[page->Used];
    ++page->Used;
    ++m_Count;
    return 1;
}

int TRV_HashSigPool::AddSignature(TRV_MemPool* pool, TRV_HbkPathHash* paths, TRV_FileTask* task)
{
    tagTRV_SIG_PAGE* page = ReservePage(pool);
    if (!page || !task || !paths)
        return 0;
    tagTRV_HASH_SIGNATURE* record = &page->Records[page->Used];
    const char* name = task->GetFileName();
    const size_t nameLength = strlen(name);
    auto* nameCopy = reinterpret_cast<char*>(pool->AllocBuffer(static_cast<uint32_t>(nameLength + 1)));
    if (!nameCopy) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc memory buffer");
        return 0;
    }
    memcpy(nameCopy, name, nameLength + 1);
    // A failed task gives status 0 whatever its own status says, which also skips the digest copy
    // below.
    const uint32_t status = task->GetTaskType() == TRV_HASH_TASK_FAILED ? 0 : task->GetStatus();
    const uint8_t* digest = nullptr;
    if (status == 1 && task->GetSigLength()) {
        auto* bytes = pool->AllocBuffer(task->GetSigLength());
        if (!bytes) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc memory buffer");
            return 0;
        }
        memcpy(bytes, task->GetSignature(), task->GetSigLength());
        digest = bytes;
    }
    // Fields are written only after the copies succeeded, so a failure above leaves the slot
    // zeroed and uncounted for the next add.
    record->FileName = nameCopy;
    record->DirectoryId = paths->GetPathId(task->GetDirName());
    record->Status = status;
    record->Selected = 0;
    record->Signature = digest;
    ++page->Used;
    ++m_Count;
    return 1;
}

int TRV_HashSigPool::GetSignature(uint32_t index, tagTRV_HASH_SIGNATURE** record) const
{
    if (index >= m_Count) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid file index - %ld", static_cast<long>(index));
        return 0;
    }
    const auto& list = m_Lists[index & 0xFF];
    if (!list) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HashSigPool::GetSignature: Invalid hash list object - %ld",
                   static_cast<long>(index));
        return 0;
    }
    // Index 66051 (0x10203) gives list 3, page 1, slot 2.
    const uint32_t pageIndex = index >> 16;
    auto* node = list->GetHead();
    for (uint32_t i = 0; node && i < pageIndex; ++i)
        node = node->m_Next;
    if (!node) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HashSigPool::GetSignature: Invalid page index - %ld",
                   static_cast<long>(pageIndex));
        return 0;
    }
    *record = &node->m_Item->Records[(index >> 8) & 0xFF];
    return 1;
}
