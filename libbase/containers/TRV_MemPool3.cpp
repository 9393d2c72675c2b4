/*
 * Cuts buffers from the current page by moving Used forward and counts on each page the buffers
 * still out. A release lowers that count through the page address stored before the buffer; it
 * does not make the buffer's bytes available again, so memory comes back only as whole pages.
 * Init, Reset and ClearAll free pages whatever their counts, which invalidates all buffers.
 */
#include "containers/TRV_MemPool3.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>

#include "core/TRV_Reporter.h"

namespace {

constexpr uint32_t kAlignment = 8;

uint32_t RoundUp(uint32_t length)
{
    return (length + kAlignment - 1) & ~(kAlignment - 1);
}

}  // namespace

TRV_MemPool3::TRV_MemPool3()
{
    SetObjectValid(m_Lock.IsObjectValid() && m_Pages.IsObjectValid());
}

TRV_MemPool3::~TRV_MemPool3()
{
    ClearAll();
}

int TRV_MemPool3::Init()
{
    ClearAll();
    return AddPage();
}

int TRV_MemPool3::ClearAll()
{
    for (auto* node = m_Pages.GetHead(); node; node = node->m_Next)
        free(node->m_Item);
    m_Pages.Clear();
    m_Current = nullptr;
    m_AllocatedLength = 0;
    m_HeldLength = 0;
    return 1;
}

int TRV_MemPool3::Reset()
{
    return Init();
}

int TRV_MemPool3::AddPage()
{
    auto* page = static_cast<tagTRV_QUIL_MEMPOOL3_PAGE*>(malloc(sizeof(tagTRV_QUIL_MEMPOOL3_PAGE)));
    if (!page) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %ld bytes of memory", static_cast<long>(TRV_MEMPOOL3_PAGE_SIZE));
        return 0;
    }
    page->Used = 0;
    page->Free = TRV_MEMPOOL3_PAGE_DATA;
    page->BufferCount = 0;
    uint32_t id = 0;
    if (!m_Pages.AddItemToTail(page, &id)) {
        free(page);
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %ld bytes of memory", static_cast<long>(TRV_MEMPOOL3_PAGE_SIZE));
        return 0;
    }
    page->Id = id;
    m_Current = page;
    // Recomputed from the page count, so it must follow the list change: two pages give 32,800.
    m_HeldLength = GetUsedMemory();
    return 1;
}

uint8_t* TRV_MemPool3::AllocBuffer(uint32_t length)
{
    if (length > TRV_MEMPOOL3_MAX_BUFFER) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MemPool3: Unsupported buffer length - %ld", static_cast<long>(length));
        return nullptr;
    }
    // Length 20 takes 8 + 24 = 32 bytes; the header keeps the next buffer on an 8-byte boundary
    // too.
    const uint32_t size = TRV_MEMPOOL3_HEADER + RoundUp(length);
    if ((!m_Current || m_Current->Free < size) && !AddPage())
        return nullptr;
    tagTRV_QUIL_MEMPOOL3_PAGE* page = m_Current;
    ++page->BufferCount;
    uint8_t* header = page->Data + page->Used;
    memcpy(header, &page, sizeof(page));
    page->Used += size;
    page->Free -= size;
    m_AllocatedLength += length;
    return header + TRV_MEMPOOL3_HEADER;
}

int TRV_MemPool3::ReleaseBuffer(void* buffer)
{
    if (!buffer)
        return 1;
    tagTRV_QUIL_MEMPOOL3_PAGE* page = nullptr;
    memcpy(&page, static_cast<uint8_t*>(buffer) - TRV_MEMPOOL3_HEADER, sizeof(page));
    if (page->BufferCount > 0)
        --page->BufferCount;
    // The current page stays because AllocBuffer goes on cutting from m_Current, which would
    // otherwise point to freed memory.
    if (page->BufferCount == 0 && page != m_Current) {
        // The id is read from the page, so the item is deleted before the page is freed.
        m_Pages.DeleteItem(page->Id);
        free(page);
        m_HeldLength = GetUsedMemory();
    }
    return 1;
}
