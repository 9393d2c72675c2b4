/*
 * Serves each request from the released buffers of its size class first and cuts a new buffer from
 * the current page only when none fits. Releasing a buffer leaves its bytes in place and files its
 * address in a slot, so a released page holds only pointers into the data pages. The length
 * recorded before a buffer links the two paths: it picks the class on release, decides the fit on
 * reuse and keeps the allocated length balanced. Init, ClearAll and Reset invalidate every buffer
 * handed out.
 */
#include "containers/TRV_MemPool2.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/TRV_Reporter.h"

namespace {

// The mask works because the alignment is a power of two: 13 gives 20 & ~7 = 16. Length 0 stays 0,
// so such a buffer takes only its header.
uint32_t RoundUp(uint32_t length)
{
    return (length + TRV_MEMPOOL2_ALIGNMENT - 1) & ~(TRV_MEMPOOL2_ALIGNMENT - 1);
}

}  // namespace

TRV_MemPool2::TRV_MemPool2()
{
    SetObjectValid(m_Lock.IsObjectValid());
}

TRV_MemPool2::~TRV_MemPool2()
{
    ClearAll();
}

int TRV_MemPool2::Init()
{
    ClearAll();
    m_ClassWidth = TRV_MEMPOOL2_CLASS_WIDTH;
    return AddPage();
}

// Frees the released pages without touching the buffers they point to, since those lie inside the
// data pages freed afterwards. Every list slot and m_Current go back to null, so a second call,
// such as the destructor's, finds nothing to free.
int TRV_MemPool2::ClearAll()
{
    for (TRV_MemPool2ReleasedList*& list : m_Released) {
        if (!list)
            continue;
        for (auto* node = list->GetHead(); node; node = node->m_Next)
            free(node->m_Item);
        delete list;
        list = nullptr;
    }
    for (auto* node = m_Pages.GetHead(); node; node = node->m_Next)
        free(node->m_Item);
    m_Pages.Clear();
    m_PageCount = 0;
    m_Current = nullptr;
    m_AllocCount = 0;
    m_ReuseCount = 0;
    m_AllocatedLength = 0;
    m_HeldLength = 0;
    return 1;
}

int TRV_MemPool2::Reset()
{
    return Init();
}

uint32_t TRV_MemPool2::GetBufferLength(const void* buffer)
{
    uint32_t length = 0;
    memcpy(&length, static_cast<const uint8_t*>(buffer) - sizeof(uint32_t), sizeof(length));
    return length;
}

int TRV_MemPool2::AddPage()
{
    auto* page = static_cast<tagTRV_QUIL_MEMPOOL2_PAGE*>(malloc(sizeof(tagTRV_QUIL_MEMPOOL2_PAGE)));
    uint32_t id = 0;
    // Covers both failures: free accepts the null page of a failed malloc, and a page the list
    // refused would otherwise leak.
    if (!page || !m_Pages.AddItemToTail(page, &id)) {
        free(page);
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %" PRIu32 " bytes of memory", TRV_MEMPOOL2_PAGE_SIZE);
        return 0;
    }
    page->PageId = id;
    page->Used = 0;
    page->Free = TRV_MEMPOOL2_PAGE_DATA;
    ++m_PageCount;
    m_Current = page;
    m_HeldLength += TRV_MEMPOOL2_PAGE_SIZE;
    return 1;
}

uint8_t* TRV_MemPool2::AllocBuffer(uint32_t length)
{
    if (length > TRV_MEMPOOL2_MAX_BUFFER) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MemPool2: Unsupported buffer length - %" PRIu32, length);
        return nullptr;
    }
    uint8_t* buffer = nullptr;
    if (GetReleasedBuffer(length, &buffer)) {
        ++m_ReuseCount;
        // The buffer counts again with the length it carries.
        m_AllocatedLength += GetBufferLength(buffer);
        return buffer;
    }
    // Length 100 takes 8 + 104 = 112 bytes. The longest buffer, 16,376 bytes, takes 16,384 and
    // fills a new page exactly, so one AddPage is always enough.
    uint32_t size = TRV_MEMPOOL2_HEADER + RoundUp(length);
    // The tail of the old page is abandoned.
    if ((!m_Current || m_Current->Free < size) && !AddPage())
        return nullptr;
    tagTRV_QUIL_MEMPOOL2_PAGE* page = m_Current;
    buffer = page->Data + page->Used + TRV_MEMPOOL2_HEADER;
    memcpy(buffer - sizeof(uint32_t), &length, sizeof(length));
    page->Used += size;
    page->Free -= size;
    m_AllocatedLength += length;
    ++m_AllocCount;
    return buffer;
}

// First fit within one class; larger classes are not searched. With width 64, class 1 holds
// lengths 64 to 127, so a filed buffer of 70 bytes must be skipped for a request of 100: the class
// alone does not prove the fit.
int TRV_MemPool2::GetReleasedBuffer(uint32_t length, uint8_t** buffer)
{
    uint32_t sizeClass = GetSizeClass(length);
    TRV_MemPool2ReleasedList* list = m_Released[sizeClass];
    if (!list)
        return 0;
    for (auto* node = list->GetHead(); node; node = node->m_Next) {
        tagTRV_QUIL_MEMPOOL2_RELEASED_PAGE* page = node->m_Item;
        for (uint8_t*& slot : page->Slots) {
            if (!slot || GetBufferLength(slot) < length)
                continue;
            *buffer = slot;
            slot = nullptr;
            if (--page->Count == 0) {
                // The item goes before the page is freed because its id is read from the page. The
                // loop's node is gone after this, which is harmless only because the function
                // returns without advancing.
                list->DeleteItem(page->PageId);
                free(page);
                if (list->Count() == 0) {
                    delete list;
                    m_Released[sizeClass] = nullptr;
                }
            }
            return 1;
        }
    }
    return 0;
}

int TRV_MemPool2::AddReleasedPage(TRV_MemPool2ReleasedList* list, tagTRV_QUIL_MEMPOOL2_RELEASED_PAGE** page)
{
    // Zeroed memory matters here: null slots mean empty, and Count starts at 0.
    auto* made = static_cast<tagTRV_QUIL_MEMPOOL2_RELEASED_PAGE*>(calloc(1, sizeof(tagTRV_QUIL_MEMPOOL2_RELEASED_PAGE)));
    uint32_t id = 0;
    if (!made || !list->AddItemToTail(made, &id)) {
        free(made);
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc released buffer page (%" PRIu32 ")",
                   TRV_MEMPOOL2_RELEASED_PAGE_SIZE);
        return 0;
    }
    made->PageId = id;
    *page = made;
    return 1;
}

int TRV_MemPool2::GetReleasedPage(TRV_MemPool2ReleasedList* list, tagTRV_QUIL_MEMPOOL2_RELEASED_PAGE** page)
{
    for (auto* node = list->GetHead(); node; node = node->m_Next) {
        if (node->m_Item->Count < TRV_MEMPOOL2_SLOTS) {
            *page = node->m_Item;
            return 1;
        }
    }
    return AddReleasedPage(list, page);
}

int TRV_MemPool2::ReleaseBuffer(void* buffer)
{
    if (!buffer)
        return 0;
    uint32_t length = GetBufferLength(buffer);
    uint32_t sizeClass = GetSizeClass(length);
    if (!m_Released[sizeClass]) {
        m_Released[sizeClass] = new (std::nothrow) TRV_MemPool2ReleasedList();
        if (!m_Released[sizeClass]) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc released buffer list (%" PRIu32 ")", sizeClass);
            return 0;
        }
    }
    TRV_MemPool2ReleasedList* list = m_Released[sizeClass];
    tagTRV_QUIL_MEMPOOL2_RELEASED_PAGE* page = nullptr;
    if (!GetReleasedPage(list, &page)) {
        // A list made just for this release is dropped again when it gets no page, so a list that
        // stays in m_Released has at least one page.
        if (list->Count() == 0) {
            delete list;
            m_Released[sizeClass] = nullptr;
        }
        return 0;
    }
    // GetReleasedPage returns only pages with Count below 256, so an empty slot turns up here as
    // long as Count matches the slots in use.
    for (uint8_t*& slot : page->Slots) {
        if (slot)
            continue;
        slot = static_cast<uint8_t*>(buffer);
        ++page->Count;
        // Takes off the recorded length, the same amount a reuse adds. A 120-byte buffer reused
        // for a request of 100 adds 120 and later subtracts 120.
        m_AllocatedLength -= length;
        return 1;
    }
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_MemPool2::ReleaseBuffer: internal error.");
    return 0;
}

// Either pointer may be null when the caller wants only the other number.
int TRV_MemPool2::GetReleasedCounts(uint32_t* classes, uint32_t* pages) const
{
    uint32_t listCount = 0;
    uint32_t pageCount = 0;
    for (const TRV_MemPool2ReleasedList* list : m_Released) {
        if (!list)
            continue;
        ++listCount;
        pageCount += list->Count();
    }
    if (classes)
        *classes = listCount;
    if (pages)
        *pages = pageCount;
    return 1;
}
