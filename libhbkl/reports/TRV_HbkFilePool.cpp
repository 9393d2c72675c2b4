/*
 * Keeps a bounded list of file entries whose items, records and names share single buffers of a
 * memory pool. A scanned file is prepared first, which touches only the memory pool, and then
 * linked at the front once its path id is known; a stored entry is built and appended in one call.
 * The two ways treat a full list differently: the first drops the tail, the second leaves the
 * newcomer out. Linking takes over the prepared item, so every failure after that point has to end
 * it.
 */
#include "reports/TRV_HbkFilePool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "containers/TRV_MemPool1.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileTask.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_UserList.h"

namespace {

// A list item carved from a memory pool together with its entry and the
// entry's name: destroying it ends its life and leaves the memory to the
// pool, which gives it back whole.
class PoolItem final : public TRV_ListItem<tagTRV_HBK_FILE_EX*> {
public:
    explicit PoolItem(tagTRV_HBK_FILE_EX* entry) : TRV_ListItem<tagTRV_HBK_FILE_EX*>(entry) {}
    // Runs the destructor alone: the item was made by placement new inside a pool buffer, so a
    // delete would hand the heap an address it never gave out.
    void Destroy() override { this->~PoolItem(); }
};

}  // namespace

TRV_HbkFilePool::TRV_HbkFilePool(uint32_t limit) : m_FileList(0), m_Limit(limit)
{
    SetObjectValid(1);
}

TRV_HbkFilePool::~TRV_HbkFilePool()
{
    ClearAll();
}

int TRV_HbkFilePool::ClearAll()
{
    // Every item lies in a memory pool and owns nothing.
    m_FileList.AbandonNodes();
    return 1;
}

int TRV_HbkFilePool::Reset()
{
    return ClearAll();
}

TRV_ListItem<tagTRV_HBK_FILE_EX*>* TRV_HbkFilePool::NewItem(TRV_MemPool* memPool, const char* name)
{
    if (!name)
        name = "";
    // One block: the item, the entry, the name (the first two are
    // multiples of the pool's alignment).
    static_assert(sizeof(PoolItem) % TRV_MEMPOOL1_ALIGNMENT == 0 &&
                  sizeof(tagTRV_HBK_FILE_EX) % TRV_MEMPOOL1_ALIGNMENT == 0);
    // The length counts the terminating zero, so the copy below ends the name as well; a null name
    // is stored as an empty string.
    const size_t length = strlen(name) + 1;
    const size_t bytes = sizeof(PoolItem) + sizeof(tagTRV_HBK_FILE_EX) + length;
    // A request larger than one page's data room is not passed to the pool and fails like
    // exhausted memory. The test on the full size_t also comes before the cast, so the cast cannot
    // cut the size.
    uint8_t* block = bytes <= TRV_MEMPOOL1_PAGE_DATA ? memPool->AllocBuffer(static_cast<uint32_t>(bytes)) : nullptr;
    if (!block) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %ld bytes of memory", static_cast<long>(bytes));
        return nullptr;
    }
    char* copy = reinterpret_cast<char*>(block + sizeof(PoolItem) + sizeof(tagTRV_HBK_FILE_EX));
    memcpy(copy, name, length);
    auto* entry = new (block + sizeof(PoolItem)) tagTRV_HBK_FILE_EX{};
    entry->FileName = copy;
    // The braces above zero the record, but 0 is a valid user id, so "no owner" has to be written
    // explicitly.
    entry->UserId = TRV_HBK_NO_OWNER;
    entry->Filter = 0;
    return new (block) PoolItem(entry);
}

void TRV_HbkFilePool::ReleaseItem(TRV_MemPool* memPool, TRV_ListItem<tagTRV_HBK_FILE_EX*>* item)
{
    item->Destroy();
    // The item is the first object in its buffer, so its address is the one AllocBuffer gave.
    // Without a memory pool the item is only ended.
    if (memPool)
        memPool->ReleaseBuffer(item);
}

int TRV_HbkFilePool::AddFile(TRV_MemPool* memPool, TRV_HbkPathHash* pathHash, TRV_UserList* users,
                             const TRV_FileTask* task)
{
    if (!memPool) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkFilePool::AddFile: memory pool is invalid");
        return 0;
    }
    if (!pathHash) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkFilePool::AddFile: path hash is invalid");
        return 0;
    }
    if (!task)
        return 0;
    // The pool and path hash are checked before this, so a call lacking either carves no buffer.
    TRV_ListItem<tagTRV_HBK_FILE_EX*>* prepared = PrepareEntry(memPool, task);
    return prepared ? AddEntry(prepared, memPool, pathHash, users, task) : 0;
}

TRV_ListItem<tagTRV_HBK_FILE_EX*>* TRV_HbkFilePool::PrepareEntry(TRV_MemPool* memPool, const TRV_FileTask* task)
{
    if (!memPool || !task)
        return nullptr;
    TRV_ListItem<tagTRV_HBK_FILE_EX*>* item = NewItem(memPool, task->GetFileName());
    if (!item)
        return nullptr;
    tagTRV_HBK_FILE_EX* entry = item->m_Item;
    entry->Size = task->GetSize();
    // Kept beside Size because the two can differ: a 10-byte file may take up a whole disk block.
    entry->CountedSize = task->GetSizeOnDisk();
    entry->Attributes = task->GetAttributes();
    entry->FileDate = *task->GetFileDate();
    return item;
}

int TRV_HbkFilePool::AddEntry(TRV_ListItem<tagTRV_HBK_FILE_EX*>* prepared, TRV_MemPool* memPool,
                              TRV_HbkPathHash* pathHash, TRV_UserList* users, const TRV_FileTask* task)
{
    // The prepared item already belongs to this call, so it is ended even when there is no task to
    // read the directory and owner from.
    if (!task) {
        if (prepared)
            prepared->Destroy();
        return 0;
    }
    return AddEntry(prepared, memPool, pathHash, users, task->GetDirName(), task->GetUserName());
}

int TRV_HbkFilePool::AddEntry(TRV_ListItem<tagTRV_HBK_FILE_EX*>* prepared, TRV_MemPool* memPool,
                              TRV_HbkPathHash* pathHash, TRV_UserList* users, const char* dirName,
                              const char* userName)
{
    if (!prepared)
        return 0;
    tagTRV_HBK_FILE_EX* entry = prepared->m_Item;
    // A missing argument yields TRV_NO_ID just as a failed lookup does, so one branch handles
    // both. It comes before the owner and list steps: a failure leaves the owner's totals and the
    // list as they were.
    const uint32_t pathId = entry && memPool && pathHash && dirName ? pathHash->GetPathId(dirName) : TRV_NO_ID;
    if (pathId == TRV_NO_ID) {
        prepared->Destroy();
        return 0;
    }
    entry->PathId = pathId;
    TRV_UserInfo* user = nullptr;
    // The owner is optional: if the user cannot be added, the entry keeps TRV_HBK_NO_OWNER and the
    // file is still listed.
    if (users && userName && userName[0] && users->AddUser(userName, &user) && user) {
        entry->UserId = user->GetUserId();
        // The owner's total grows by the file size, not the size on disk, and is not reduced when
        // the entry later falls off the end of the list.
        user->AddFile(entry->Size);
    }
    // The item was made beforehand: linking it allocates nothing.
    m_FileList.InsertItemToHead(prepared);
    // The check follows the insert, so the list is at most one over. With a limit of 100, the
    // 101st file goes in front and the tail is dropped; with a limit of 0 the new entry is itself
    // the tail and goes at once, and the result is still 1.
    if (m_FileList.Count() > m_Limit) {
        TRV_ListItem<tagTRV_HBK_FILE_EX*>* oldest = m_FileList.GetTail();
        m_FileList.RemoveListItem(oldest);
        ReleaseItem(memPool, oldest);
    }
    return 1;
}

int TRV_HbkFilePool::AddFile(TRV_MemPool* memPool, uint32_t pathId, const char* name, uint64_t size,
                             uint32_t attributes, uint32_t ownerId, const tagTRV_FILE_DATE* times)
{
    if (!memPool) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkFilePool::AddFile: memory pool is invalid");
        return 0;
    }
    // A stored list is written largest first: keep its head, not its tail.
    if (m_FileList.Count() >= m_Limit)
        return 1;
    TRV_ListItem<tagTRV_HBK_FILE_EX*>* item = NewItem(memPool, name);
    if (!item)
        return 0;
    tagTRV_HBK_FILE_EX* entry = item->m_Item;
    entry->PathId = pathId;
    entry->Size = size;
    entry->CountedSize = size;
    entry->Attributes = attributes;
    entry->UserId = ownerId;
    // Without times the dates stay zero from NewItem.
    if (times)
        entry->FileDate = *times;
    m_FileList.InsertItemToTail(item);
    return 1;
}

int TRV_HbkFilePool::RemoveFile(TRV_ListItem<tagTRV_HBK_FILE_EX*>* item)
{
    if (item)
        m_FileList.DeleteListItem(item);
    return 1;
}

int TRV_HbkFilePool::DeleteFile(TRV_MemPool* memPool, TRV_ListItem<tagTRV_HBK_FILE_EX*>* item)
{
    if (!item)
        return 1;
    // Unlinking comes first because it needs the item's links, which must not be used once
    // ReleaseItem has ended the item.
    m_FileList.RemoveListItem(item);
    ReleaseItem(memPool, item);
    return 1;
}

int TRV_HbkFilePool::GetFile(uint32_t index, tagTRV_HBK_FILE_EX** entry) const
{
    if (!entry || index >= m_FileList.Count())
        return 0;
    return m_FileList.GetItemByPos(index, entry);
}

int TRV_HbkFilePool::SortFileList()
{
    uint32_t count = m_FileList.Count();
    if (count < 2)
        return 1;
    size_t bytes = sizeof(tagTRV_HBK_FILE_EX*) * count;
    auto** entries = static_cast<tagTRV_HBK_FILE_EX**>(malloc(bytes));
    if (!entries) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %ld bytes of memory", static_cast<long>(bytes));
        return 0;
    }
    uint32_t n = 0;
    for (auto* node = m_FileList.GetHead(); node; node = node->m_Next)
        entries[n++] = node->m_Item;
    // The strict comparison is required by std::sort: with >= two equal sizes would each come
    // before the other, which is undefined behaviour.
    std::sort(entries, entries + n,
              [](const tagTRV_HBK_FILE_EX* a, const tagTRV_HBK_FILE_EX* b) { return a->Size > b->Size; });
    // Relink the existing nodes in the new order: nothing is allocated, so
    // nothing can fail half-way.
    auto* node = m_FileList.GetHead();
    // Only the entry pointers move between nodes, so a node pointer kept across a sort may lead to
    // a different entry afterwards.
    for (uint32_t i = 0; i < n; ++i, node = node->m_Next)
        node->m_Item = entries[i];
    free(entries);
    return 1;
}
