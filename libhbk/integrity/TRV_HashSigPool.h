// TRV_HashSigPool: the signature records of one hash signatures report, one
// fixed record per file, in pages of 256 records carved from the report's
// memory pool. Record n (in the order of adding) lives in page list
// n & 0xFF, page n >> 16 of that list, slot (n >> 8) & 0xFF, so that a
// lookup walks at most one page per 65,536 records. Records are only
// appended; ClearAll forgets them all at once (the pages stay in the memory
// pool, which the report resets). No lock: one thread adds (the hash
// manager's main loop or the report loader) while nobody reads.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "integrity/TRV_HashSignature.h"

class TRV_FileTask;
class TRV_HbkPathHash;
class TRV_MemPool;

// Records of a page.
constexpr uint32_t TRV_HASH_SIG_PAGE_SLOTS = 256;
// Task type the hash manager gives a file whose signature failed.
constexpr uint32_t TRV_HASH_TASK_FAILED = 5;

struct tagTRV_SIG_PAGE {
    uint32_t Used;
    tagTRV_HASH_SIGNATURE Records[TRV_HASH_SIG_PAGE_SLOTS];
};

class TRV_HashSigPool : public TRV_Object {
public:
    TRV_HashSigPool();
    // The pool owns only its page lists; copies would share pages.
    TRV_HashSigPool(const TRV_HashSigPool&) = delete;
    TRV_HashSigPool& operator=(const TRV_HashSigPool&) = delete;
    ~TRV_HashSigPool() override;

    // Forgets every record. 1.
    int ClearAll();
    int Reset() { return ClearAll(); }
    uint32_t GetSigCount() const { return m_Count; }

    // Reserves the next record, all fields zero, for the caller to fill
    // (the report loader). 1, or 0 ("Cannot alloc %ld bytes of memory").
    int AddSignature(TRV_MemPool* pool, tagTRV_HASH_SIGNATURE** record);
    // Appends the record of a processed file task: its name, its directory
    // (entered into the dictionary), status 0 when the signature failed
    // (task type TRV_HASH_TASK_FAILED) else the task's, and the digest
    // bytes. 1, or 0 with nothing counted.
    int AddSignature(TRV_MemPool* pool, TRV_HbkPathHash* paths, TRV_FileTask* task);
    // The record of a file index. 1, or 0 (reported) for an index out of
    // range.
    int GetSignature(uint32_t index, tagTRV_HASH_SIGNATURE** record) const;

private:
    // The slot for the next record: the last page of its list, or a new
    // page. Null (reported) when no page can be had.
    tagTRV_SIG_PAGE* ReservePage(TRV_MemPool* pool);

    std::array<std::unique_ptr<TRV_List<tagTRV_SIG_PAGE*>>, TRV_HASH_SIG_PAGE_SLOTS> m_Lists;
    uint32_t m_Count;
};
