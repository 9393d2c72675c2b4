#include "containers/TRV_MemPool1.h"

#include <sys/mman.h>

#include <cinttypes>
#include <cstdlib>
#include <new>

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

namespace {

// Pages sit in a block one after another, each on an 8-byte boundary.
constexpr size_t kPageStride = (sizeof(tagTRV_MEMPOOL1_PAGE) + 7) & ~size_t{7};
constexpr uint32_t kPagesPerBlock = static_cast<uint32_t>(TRV_MEMPOOL1_BLOCK_SIZE / kPageStride);

// A block of TRV_MEMPOOL1_BLOCK_SIZE bytes aligned to its size (where the
// system gives huge pages to every mapping, a block is one); null when the
// system refuses. It asks for no huge pages: with the memory full of cached
// files (a busy machine's usual state) each fault of a block so marked
// waited for the kernel to reclaim and compact 2 MiB of free memory, and
// the analysis of a million files took 1.2 to 1.4 times its wall time.
uint8_t* MapBlock()
{
    const size_t size = TRV_MEMPOOL1_BLOCK_SIZE;
    void* mapped = mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    auto* start = static_cast<uint8_t*>(mapped);
    auto* block = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(start) + size - 1) & ~uintptr_t{size - 1});
    if (block > start)
        munmap(start, static_cast<size_t>(block - start));
    if (block + size < start + 2 * size)
        munmap(block + size, static_cast<size_t>(start + 2 * size - (block + size)));
    return block;
}

}  // namespace

bool TRV_MemPool1::IsBlockPage(const tagTRV_MEMPOOL1_PAGE* page) const
{
    const auto* at = reinterpret_cast<const uint8_t*>(page);
    for (const uint8_t* block : m_Blocks) {
        if (at >= block && at < block + TRV_MEMPOOL1_BLOCK_SIZE)
            return true;
    }
    return false;
}

tagTRV_MEMPOOL1_PAGE* TRV_MemPool1::NewPage()
{
    if (m_Pages.Count() >= TRV_MEMPOOL1_HEAP_PAGES) {
        if (m_BlockPagesLeft == 0) {
            uint8_t* block = MapBlock();
            if (block) {
                try {
                    m_Blocks.push_back(block);
                    m_BlockPagesLeft = kPagesPerBlock;
                    m_HeldLength += TRV_MEMPOOL1_BLOCK_SIZE;
                } catch (const std::bad_alloc&) {
                    munmap(block, TRV_MEMPOOL1_BLOCK_SIZE);
                }
            }
        }
        if (m_BlockPagesLeft > 0) {
            uint8_t* at = m_Blocks.back() + (kPagesPerBlock - m_BlockPagesLeft) * kPageStride;
            --m_BlockPagesLeft;
            return reinterpret_cast<tagTRV_MEMPOOL1_PAGE*>(at);
        }
    }
    // A small pool, or no block to be had: a page from the heap.
    auto* page = static_cast<tagTRV_MEMPOOL1_PAGE*>(malloc(sizeof(tagTRV_MEMPOOL1_PAGE)));
    if (page)
        m_HeldLength += TRV_MEMPOOL1_PAGE_SIZE;
    return page;
}

int TRV_MemPool1::ClearAll()
{
    for (auto* node = m_Pages.GetHead(); node; node = node->m_Next) {
        if (!IsBlockPage(node->m_Item))
            free(node->m_Item);
    }
    for (uint8_t* block : m_Blocks)
        munmap(block, TRV_MEMPOOL1_BLOCK_SIZE);
    m_Blocks.clear();
    m_BlockPagesLeft = 0;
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
    tagTRV_MEMPOOL1_PAGE* page = NewPage();
    if (!page) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %" PRIu32 " bytes of memory", TRV_MEMPOOL1_PAGE_SIZE);
        return 0;
    }
    page->Used = 0;
    page->Free = TRV_MEMPOOL1_PAGE_DATA;
    uint32_t id = 0;
    if (!m_Pages.AddItemToTail(page, &id)) {
        // A block page stays in its block, unused until ClearAll.
        if (!IsBlockPage(page)) {
            free(page);
            m_HeldLength -= TRV_MEMPOOL1_PAGE_SIZE;
        }
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %" PRIu32 " bytes of memory", TRV_MEMPOOL1_PAGE_SIZE);
        return 0;
    }
    page->PageId = id;
    m_Current = m_Pages.GetTail();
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
