// The page pool: carves buffers out of 32 KiB pages in order of allocation,
// never frees a single buffer (ReleaseBuffer does nothing) and gives
// everything back at once: Reset keeps the pages and reuses them, ClearAll
// frees them. Used by one thread at a time or under its owner's lock.
//
// The first TRV_MEMPOOL1_HEAP_PAGES pages come from the heap one by one; a
// pool that grows beyond them takes its further pages from blocks of
// TRV_MEMPOOL1_BLOCK_SIZE bytes mapped whole (aligned to their size, so
// that a system that gives every mapping huge pages gives each block one).
// A small pool holds what it did; a large one at most one block it has not
// used yet.
//
// Buffers are aligned to 8 bytes (lengths are rounded up to a multiple of 8):
// records carved from the pool hold 64-bit numbers and pointers, whose
// alignment is 8 here, while the page data starts on a malloc boundary. The
// full alignof(std::max_align_t) (16) is not used on purpose: no pool record
// holds a long double or vector type, and 16 would waste up to 15 bytes per
// record (40-byte records would take 48 bytes, 682 per page instead of 819).
#pragma once

#include <cstdint>
#include <vector>

#include "containers/TRV_List.h"
#include "containers/TRV_MemPool.h"

constexpr uint32_t TRV_MEMPOOL1_PAGE_DATA = 32768;  // data bytes of a page
constexpr uint32_t TRV_MEMPOOL1_PAGE_SIZE = 32780;  // the page's heap block
constexpr uint32_t TRV_MEMPOOL1_ALIGNMENT = 8;

// One heap block: the data, then the page's bookkeeping.
struct tagTRV_MEMPOOL1_PAGE {
    uint8_t Data[TRV_MEMPOOL1_PAGE_DATA];
    uint32_t PageId;
    uint32_t Used;  // bytes of data handed out
    uint32_t Free;  // bytes of data still free
};
static_assert(sizeof(tagTRV_MEMPOOL1_PAGE) == TRV_MEMPOOL1_PAGE_SIZE, "page block layout");

constexpr uint32_t TRV_MEMPOOL1_HEAP_PAGES = 64;          // pages taken from the heap one by one
constexpr uint32_t TRV_MEMPOOL1_BLOCK_SIZE = 2u << 20;    // a mapped block of pages (2 MiB)

class TRV_MemPool1 : public TRV_MemPool {
public:
    TRV_MemPool1();
    ~TRV_MemPool1() override;

    // Frees every page, then makes the first one.
    int Init() override;
    int ClearAll() override;
    // Keeps the pages, marks them empty and starts again at the first one.
    int Reset() override;
    // A buffer of the length (at most 32768 bytes), or null.
    uint8_t* AllocBuffer(uint32_t length) override;
    int ReleaseBuffer(void* buffer) override;
    uint64_t GetAllocatedLength() override { return m_AllocatedLength; }

    // Appends a new empty page and makes it current; 0 when the heap refuses.
    int AddPage();
    uint32_t GetPageCount() const { return m_Pages.Count(); }

private:
    // A page from the heap, or from the current block once the pool is
    // large (a new block mapped when it is used up); null when refused.
    tagTRV_MEMPOOL1_PAGE* NewPage();
    bool IsBlockPage(const tagTRV_MEMPOOL1_PAGE* page) const;

    TRV_List<tagTRV_MEMPOOL1_PAGE*> m_Pages;
    TRV_ListItem<tagTRV_MEMPOOL1_PAGE*>* m_Current = nullptr;
    uint64_t m_AllocatedLength = 0;
    std::vector<uint8_t*> m_Blocks;  // mapped blocks, in order
    uint32_t m_BlockPagesLeft = 0;   // pages of the last block not yet handed out
};
