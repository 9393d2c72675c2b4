// TRV_MemPool2: the reusable page pool of a classification report. Buffers
// are cut from 16 KiB pages one after the other; a buffer given back with
// ReleaseBuffer is filed by size class (its length divided by the class
// width, modulo 256) and handed out again for a later request of at most
// its length from the same class. Pages go back to the heap only with
// ClearAll, Reset or destruction; the bookkeeping pages of released buffers
// are freed as soon as they empty.
//
// Every buffer starts on an 8-byte boundary (records cut from the pool hold
// 64-bit numbers and pointers) and carries its length in the 4 bytes just
// before it, in an 8-byte header; so a buffer takes its length rounded up
// to 8 plus 8 bytes of a page, and the longest buffer is 16,376 bytes.
//
// The allocated length is the sum of the lengths of the buffers handed out
// and not released: a reused buffer counts again with its recorded length.
// No lock inside: the owner serialises allocation and release.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "containers/TRV_MemPool.h"

constexpr uint32_t TRV_MEMPOOL2_PAGE_DATA = 16384;       // data bytes of a page
constexpr uint32_t TRV_MEMPOOL2_PAGE_SIZE = 16396;       // the page's heap block
constexpr uint32_t TRV_MEMPOOL2_HEADER = 8;              // bytes before each buffer
constexpr uint32_t TRV_MEMPOOL2_ALIGNMENT = 8;
constexpr uint32_t TRV_MEMPOOL2_MAX_BUFFER = TRV_MEMPOOL2_PAGE_DATA - TRV_MEMPOOL2_HEADER;
constexpr uint32_t TRV_MEMPOOL2_CLASSES = 256;           // size classes
constexpr uint32_t TRV_MEMPOOL2_SLOTS = 256;             // buffers per released page
constexpr uint32_t TRV_MEMPOOL2_CLASS_WIDTH = 64;        // bytes per size class
constexpr uint32_t TRV_MEMPOOL2_RELEASED_PAGE_SIZE = 2056;

struct tagTRV_QUIL_MEMPOOL2_PAGE {
    uint8_t Data[TRV_MEMPOOL2_PAGE_DATA];
    uint32_t PageId;
    uint32_t Used;  // start of the next buffer's header
    uint32_t Free;  // data bytes still free
};
static_assert(sizeof(tagTRV_QUIL_MEMPOOL2_PAGE) == TRV_MEMPOOL2_PAGE_SIZE, "page block layout");

struct tagTRV_QUIL_MEMPOOL2_RELEASED_PAGE {
    uint8_t* Slots[TRV_MEMPOOL2_SLOTS];  // released buffers; null = empty slot
    uint32_t Count;                      // slots in use
    uint32_t PageId;                     // id of the page's item in its list
};
static_assert(sizeof(tagTRV_QUIL_MEMPOOL2_RELEASED_PAGE) == TRV_MEMPOOL2_RELEASED_PAGE_SIZE,
              "released page block layout");

using TRV_MemPool2ReleasedList = TRV_List<tagTRV_QUIL_MEMPOOL2_RELEASED_PAGE*>;

class TRV_MemPool2 : public TRV_MemPool {
public:
    TRV_MemPool2();
    ~TRV_MemPool2() override;

    // Frees everything, fixes the class width and makes the first page.
    int Init() override;
    // Frees every page and released page; counters 0.
    int ClearAll() override;
    // As ClearAll, then a first page again.
    int Reset() override;
    // A buffer of the length (at most TRV_MEMPOOL2_MAX_BUFFER, reported
    // otherwise), a released one of the length's class when there is one.
    // Null when the heap refuses.
    uint8_t* AllocBuffer(uint32_t length) override;
    // Files a buffer AllocBuffer returned for reuse. 1, 0 (reported) when
    // the bookkeeping cannot grow or for a null buffer.
    int ReleaseBuffer(void* buffer) override;
    uint64_t GetAllocatedLength() override { return m_AllocatedLength; }

    // Appends a new page and makes it current; 0 (reported) when the heap
    // refuses.
    int AddPage();
    // Takes a filed buffer of at least the length from the length's class.
    int GetReleasedBuffer(uint32_t length, uint8_t** buffer);
    // The first page of the list with a free slot, else a new one.
    int GetReleasedPage(TRV_MemPool2ReleasedList* list, tagTRV_QUIL_MEMPOOL2_RELEASED_PAGE** page);
    // Appends a new empty released page to the list.
    int AddReleasedPage(TRV_MemPool2ReleasedList* list, tagTRV_QUIL_MEMPOOL2_RELEASED_PAGE** page);
    // Size classes with a released list and the sum of their pages. 1.
    int GetReleasedCounts(uint32_t* classes, uint32_t* pages) const;

    uint32_t GetAllocCount() const { return m_AllocCount; }
    uint32_t GetReuseCount() const { return m_ReuseCount; }
    uint32_t GetPageCount() const { return m_PageCount; }
    uint32_t GetClassWidth() const { return m_ClassWidth; }
    // The length recorded before a buffer the pool handed out.
    static uint32_t GetBufferLength(const void* buffer);

private:
    uint32_t GetSizeClass(uint32_t length) const { return (length / m_ClassWidth) % TRV_MEMPOOL2_CLASSES; }

    TRV_MemPool2ReleasedList* m_Released[TRV_MEMPOOL2_CLASSES] = {};
    TRV_List<tagTRV_QUIL_MEMPOOL2_PAGE*> m_Pages;
    uint32_t m_PageCount = 0;
    tagTRV_QUIL_MEMPOOL2_PAGE* m_Current = nullptr;
    uint32_t m_ClassWidth = TRV_MEMPOOL2_CLASS_WIDTH;
    uint32_t m_AllocCount = 0;
    uint32_t m_ReuseCount = 0;
    uint64_t m_AllocatedLength = 0;
};
