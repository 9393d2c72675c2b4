// The releasing page pool: hands out variable-length buffers from fixed
// 16 KiB pages and gives a page back to the heap as soon as every buffer cut
// from it has been released (the current page is kept even when empty). The
// change monitor's report and display keep their change records in it. No
// lock: the owner calls it from one thread at a time.
//
// Each buffer is preceded by 8 bytes holding the address of its page, so a
// release finds its page in one step. Buffers start on 8-byte boundaries
// (the space a buffer takes is rounded up to 8): records cut from the pool
// hold 64-bit numbers and pointers.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "containers/TRV_MemPool.h"

constexpr uint32_t TRV_MEMPOOL3_PAGE_DATA = 16384;   // data bytes of a page
constexpr uint32_t TRV_MEMPOOL3_PAGE_SIZE = 16400;   // the page's heap block
constexpr uint32_t TRV_MEMPOOL3_HEADER = 8;          // page address before each buffer
constexpr uint32_t TRV_MEMPOOL3_MAX_BUFFER = TRV_MEMPOOL3_PAGE_DATA - TRV_MEMPOOL3_HEADER;

struct tagTRV_QUIL_MEMPOOL3_PAGE {
    uint32_t Id;           // item id of the page in the page list
    uint32_t Used;         // data bytes used (start of the next buffer)
    uint32_t Free;         // data bytes still free
    uint32_t BufferCount;  // buffers handed out and not yet released
    alignas(8) uint8_t Data[TRV_MEMPOOL3_PAGE_DATA];
};
static_assert(sizeof(tagTRV_QUIL_MEMPOOL3_PAGE) == TRV_MEMPOOL3_PAGE_SIZE, "page block layout");

class TRV_MemPool3 : public TRV_MemPool {
public:
    TRV_MemPool3();
    ~TRV_MemPool3() override;

    // Frees every page, then makes the first (current) one.
    int Init() override;
    // Frees every page; the allocated length goes back to 0.
    int ClearAll() override;
    // The same as ClearAll followed by a new current page.
    int Reset() override;
    // A buffer of the length (at most 16,376 bytes), or null.
    uint8_t* AllocBuffer(uint32_t length) override;
    // Counts the buffer off its page and frees a page left without buffers
    // unless it is the current one. 1 (also for null).
    int ReleaseBuffer(void* buffer) override;
    // Sum of all lengths handed out; releases do not lower it.
    uint64_t GetAllocatedLength() override { return m_AllocatedLength; }

    // Adds a page and makes it current; 0 when the heap refuses.
    int AddPage();
    // Page count times 16,400.
    uint64_t GetUsedMemory() const { return static_cast<uint64_t>(m_Pages.Count()) * TRV_MEMPOOL3_PAGE_SIZE; }
    uint32_t GetPageCount() const { return m_Pages.Count(); }

private:
    TRV_List<tagTRV_QUIL_MEMPOOL3_PAGE*> m_Pages;
    tagTRV_QUIL_MEMPOOL3_PAGE* m_Current = nullptr;
    uint64_t m_AllocatedLength = 0;
};
