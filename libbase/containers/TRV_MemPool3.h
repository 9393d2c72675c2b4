// TRV_MemPool3: hands out variable-length buffers from 16 KiB pages and
// gives a page back to the heap as soon as every buffer cut from it has been
// released (the current page stays, even when empty). The change monitor's
// report and display keep their change records in it.
//
// Each buffer is preceded by 8 bytes holding the address of its page, and
// every buffer starts on an 8-byte boundary (lengths are rounded up to 8),
// so records with 64-bit fields may live in it; the longest buffer is
// 16,376 bytes. The allocated length is the sum of all lengths handed out
// and does not go down on release. No lock inside: the owner calls from one
// thread at a time.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "containers/TRV_MemPool.h"

constexpr uint32_t TRV_MEMPOOL3_PAGE_DATA = 16384;
constexpr uint32_t TRV_MEMPOOL3_PAGE_SIZE = 16400;
constexpr uint32_t TRV_MEMPOOL3_HEADER = 8;
constexpr uint32_t TRV_MEMPOOL3_ALIGNMENT = 8;
constexpr uint32_t TRV_MEMPOOL3_MAX_BUFFER = TRV_MEMPOOL3_PAGE_DATA - TRV_MEMPOOL3_HEADER;

struct tagTRV_QUIL_MEMPOOL3_PAGE {
    uint32_t PageId;
    uint32_t Used;         // start of the next buffer's header
    uint32_t Free;         // data bytes still free
    uint32_t BufferCount;  // buffers handed out and not yet released
    alignas(8) uint8_t Data[TRV_MEMPOOL3_PAGE_DATA];
};
static_assert(sizeof(tagTRV_QUIL_MEMPOOL3_PAGE) == TRV_MEMPOOL3_PAGE_SIZE, "page block layout");

class TRV_MemPool3 : public TRV_MemPool {
public:
    TRV_MemPool3();
    ~TRV_MemPool3() override;

    // Frees every page, then makes the first one.
    int Init() override;
    // Frees every page; the allocated length goes back to 0.
    int ClearAll() override;
    // As Init.
    int Reset() override;
    // A buffer of the length (at most TRV_MEMPOOL3_MAX_BUFFER, reported
    // otherwise), or null when the heap refuses.
    uint8_t* AllocBuffer(uint32_t length) override;
    // Counts the buffer's page one buffer less and frees the page when that
    // was its last one and it is not the current page. Always 1 (0 for
    // null).
    int ReleaseBuffer(void* buffer) override;
    uint64_t GetAllocatedLength() override { return m_AllocatedLength; }

    // Appends a page and makes it current; 0 (reported) when the heap
    // refuses.
    int AddPage();
    // Page count times the page block's size.
    uint64_t GetUsedMemory() const { return static_cast<uint64_t>(m_Pages.Count()) * TRV_MEMPOOL3_PAGE_SIZE; }
    uint32_t GetPageCount() const { return m_Pages.Count(); }

private:
    TRV_List<tagTRV_QUIL_MEMPOOL3_PAGE*> m_Pages;
    tagTRV_QUIL_MEMPOOL3_PAGE* m_Current = nullptr;
    uint64_t m_AllocatedLength = 0;
};
