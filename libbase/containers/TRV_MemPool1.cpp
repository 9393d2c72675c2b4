#include "containers/TRV_MemPool1.h"

#include <cinttypes>
#include <cstdlib>

#include "core/TRV_Reporter.h"

TRV_MemPool1::TRV_MemPool1()
{
    SetObjectValid(m_Lock.IsObjectValid());
}

TRV_MemPool1::~TRV_MemPool1()
{
    ClearAll();
}

int TRV_MemPool1::Init()
{
    ClearAll();
    return AddPage();
}

int TRV_MemPool1::ClearAll()
{
    for (auto* node = m_Pages.GetHead(); node; node = node->m_Next)
        free(node->m_Item);
    m_Pages.Clear();
    m_Current = nullptr;
    m_AllocatedLength = 0;
    m_HeldLength = 0;
    return 1;
}

int TRV_MemPool1::Reset()
{
    for (auto* node = m_Pages.GetHead(); node; node = node->m_Next) {
        node->m_Item->Used = 0;
        node->m_Item->Free = TRV_MEMPOOL1_PAGE_DATA;
    }
    m_Current = m_Pages.GetHead();
    m_AllocatedLength = 0;
    return 1;
}

int TRV_MemPool1::AddPage()
{
    auto* page = static_cast<tagTRV_MEMPOOL1_PAGE*>(malloc(sizeof(tagTRV_MEMPOOL1_PAGE)));
    if (!page) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %" PRIu32 " bytes of memory", TRV_MEMPOOL1_PAGE_SIZE);
        return 0;
    }
    page->Used = 0;
    page->Free = TRV_MEMPOOL1_PAGE_DATA;
    uint32_t id = 0;
    if (!m_Pages.AddItemToTail(page, &id)) {
        free(page);
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %" PRIu32 " bytes of memory", TRV_MEMPOOL1_PAGE_SIZE);
        return 0;
    }
    page->PageId = id;
    m_Current = m_Pages.GetTail();
    m_HeldLength += TRV_MEMPOOL1_PAGE_SIZE;
    return 1;
}

uint8_t* TRV_MemPool1::AllocBuffer(uint32_t length)
{
    if (length > TRV_MEMPOOL1_PAGE_DATA) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MemPool1: Unsupported buffer length - %" PRIu32, length);
        return nullptr;
    }
    // Every buffer takes at least one aligned unit, so no two share an address.
    uint32_t size = length == 0 ? TRV_MEMPOOL1_ALIGNMENT
                                : (length + TRV_MEMPOOL1_ALIGNMENT - 1) & ~(TRV_MEMPOOL1_ALIGNMENT - 1);
    while (!m_Current || m_Current->m_Item->Free < size) {
        // A page after the current one is free again after a Reset.
        if (m_Current && m_Current->m_Next) {
            m_Current = m_Current->m_Next;
        } else if (!AddPage()) {
            return nullptr;
        }
    }
    tagTRV_MEMPOOL1_PAGE* page = m_Current->m_Item;
    uint8_t* buffer = page->Data + page->Used;
    page->Used += size;
    page->Free -= size;
    m_AllocatedLength += length;
    return buffer;
}

int TRV_MemPool1::ReleaseBuffer(void*)
{
    return 0;
}
