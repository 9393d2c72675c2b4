/*
 * Compares two files byte by byte at equal positions and publishes the result as a list of region
 * records with running totals. CompareFiles checks and stores the paths, sets the status to 11 and
 * calls Lock; ThreadFunc runs the comparison and turns its outcome into the final status. The
 * record list is guarded by m_Ready, taken with Wait and given back with Set, while status, totals
 * and progress are atomics that can be read without it.
 */
#include "fs/TRV_FileComparator.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const
    {
        if (file)
            std::fclose(file);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Reads up to size bytes; the count read, or -1 on a read error.
int64_t ReadRegion(std::FILE* file, unsigned char* buffer, size_t size)
{
    // Repeats fread until the region is full or the file ends, so a short count means the end of
    // the file. This keeps both files at the same position from region to region.
    size_t total = 0;
    while (total < size) {
        size_t got = std::fread(buffer + total, 1, size - total, file);
        if (got == 0) {
            if (std::ferror(file))
                return -1;
            break;
        }
        total += got;
    }
    return static_cast<int64_t>(total);
}

uint64_t FileSize(std::FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return 0;
    long end = std::ftell(file);
    // Compare reads from the start, so the position is put back after measuring.
    std::fseek(file, 0, SEEK_SET);
    return end > 0 ? static_cast<uint64_t>(end) : 0;
}

double Percent(uint64_t same, uint64_t total)
{
    // A total of 0 gives 100, so two empty files count as identical.
    return total ? 100.0 * static_cast<double>(same) / static_cast<double>(total) : 100.0;
}

}  // namespace

TRV_FileComparator::TRV_FileComparator() : TRV_ThreadObj(0) {}

TRV_FileComparator::~TRV_FileComparator()
{
    // Comes before freeing, because the records may go only when the comparison no longer adds to
    // them.
    Unlock(__FILE__);
    FreeChanges();
}

void TRV_FileComparator::FreeChanges()
{
    // The link to the next node is in the node, not the record, so deleting the record does not
    // disturb the walk.
    for (auto* node = m_Changes.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_Changes.Clear();
}

int TRV_FileComparator::CompareFiles(const char* path1, const char* path2, uint32_t* error)
{
    if (error)
        *error = TRV_ERR_NONE;
    // A path as long as its array is refused, as the terminating zero needs a place; this is what
    // lets strcpy fit below. Status 11 refuses a second comparison while one is running.
    if (!path1 || !path2 || !*path1 || !*path2 || strlen(path1) >= sizeof(m_Path1) ||
        strlen(path2) >= sizeof(m_Path2) || m_ProcessStatus.load() == 11) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    // Ends an earlier run before the paths are overwritten, since Compare opens the files by them.
    ClearAll();
    std::strcpy(m_Path1, path1);
    std::strcpy(m_Path2, path2);
    // Set before Lock, because ThreadFunc stores its result only if it finds 11.
    m_ProcessStatus.store(11);
    uint32_t lockError = 0;
    if (!Lock("TRV_FileComparator::CompareFiles", &lockError)) {
        m_ProcessStatus.store(0);
        m_StatusCode.store(lockError);
        if (error)
            *error = lockError;
        return 0;
    }
    return 1;
}

int TRV_FileComparator::StopAll()
{
    const int running = m_ProcessStatus.load() == 11;
    Unlock(__FILE__);
    // Still 11 after Unlock means that no result was stored, so the run is marked 17; a result
    // already there is kept.
    if (running && m_ProcessStatus.load() == 11)
        m_ProcessStatus.store(17);
    return 1;
}

int TRV_FileComparator::ClearAll()
{
    StopAll();
    m_Ready.Wait(TRV_INFINITE);
    FreeChanges();
    m_Ready.Set();
    m_ProcessStatus.store(10);
    m_StatusCode.store(0);
    m_TotalChanges.store(0);
    m_Similarity.store(0.0);
    m_Progress.store(0);
    // The id is raised, not reset, so a reader that remembers the last one sees the clearing as a
    // change.
    m_UpdateId.fetch_add(1);
    return 1;
}

uint32_t TRV_FileComparator::ThreadFunc()
{
    const int done = Compare();
    uint32_t expected = 11;
    // Stores 1 when done, 17 when stopped and 0 on other failures, but only over 11, so a status
    // set by StopAll stays.
    m_ProcessStatus.compare_exchange_strong(expected, done ? 1u : (m_StatusCode.load() == TRV_ERR_STOPPED ? 17u : 0u));
    return done ? 0 : 1;
}

// Adds one region to the list, merging neighbours without changes. Regions with 0, 0, 5 and 0
// changed bytes give three records, the first covering two regions. Changed regions stay separate.
// A grown record also gets the new id, which is published only after the list is updated.
int TRV_FileComparator::AddRegion(uint64_t position, uint64_t length, uint64_t changed, uint32_t blocks,
                                  uint32_t changedBlocks)
{
    m_Ready.Wait(TRV_INFINITE);
    const uint32_t id = m_UpdateId.load() + 1;
    auto* tail = m_Changes.GetTail();
    tagTRV_FILE_CHANGES* last = tail ? tail->m_Item : nullptr;
    if (!changed && last && !last->ChangedBytes) {
        // Unchanged again: the open record grows.
        last->DataLength += length;
        last->DiskBlocks += blocks;
        last->UpdateId = id;
    } else {
        auto* record = new (std::nothrow) tagTRV_FILE_CHANGES{position, length, changed, blocks, changedBlocks, id,
                                                               Percent(length - changed, length), nullptr};
        // delete accepts null, so a failed allocation and a failed insertion share this path.
        if (!record || !m_Changes.AddItemToTail(record)) {
            delete record;
            m_Ready.Set();
            return 0;
        }
    }
    m_UpdateId.store(id);
    m_Ready.Set();
    return 1;
}

int TRV_FileComparator::Compare()
{
    File first(std::fopen(m_Path1, "rb"));
    File second(std::fopen(m_Path2, "rb"));
    if (!first || !second) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileComparator::Compare: cannot open file - %s", first ? m_Path2 : m_Path1);
        m_StatusCode.store(TRV_ERR_NOT_FOUND);
        return 0;
    }
    const uint64_t size1 = FileSize(first.get());
    const uint64_t size2 = FileSize(second.get());
    const uint64_t longer = size1 > size2 ? size1 : size2;
    std::vector<unsigned char> buffer1(kRegionSize);
    std::vector<unsigned char> buffer2(kRegionSize);
    uint64_t position = 0;
    uint64_t total = 0;
    while (position < longer) {
        // Wait(0) only polls; a stop request is noticed between regions, not inside one.
        if (GetStopEvent() && GetStopEvent()->Wait(0) == TRV_WAIT_OBJECT) {
            m_StatusCode.store(TRV_ERR_STOPPED);
            return 0;
        }
        const int64_t got1 = ReadRegion(first.get(), buffer1.data(), kRegionSize);
        const int64_t got2 = ReadRegion(second.get(), buffer2.data(), kRegionSize);
        if (got1 < 0 || got2 < 0) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileComparator::Compare: cannot read file - %s",
                       got1 < 0 ? m_Path1 : m_Path2);
            m_StatusCode.store(TRV_ERR_GENERIC);
            return 0;
        }
        const uint64_t length = static_cast<uint64_t>(got1 > got2 ? got1 : got2);
        // Both files gave nothing although the measured size is not reached, for instance because
        // they shrank meanwhile.
        if (length == 0)
            break;
        const uint64_t common = static_cast<uint64_t>(got1 < got2 ? got1 : got2);
        uint64_t changed = 0;
        uint32_t blocks = 0;
        uint32_t changedBlocks = 0;
        for (uint64_t start = 0; start < length; start += kBlockSize) {
            const uint64_t end = start + kBlockSize < length ? start + kBlockSize : length;
            uint64_t blockChanged = 0;
            // Bytes past the shorter read count as changed: with 10 and 7 bytes read, positions 7
            // to 9 do. Testing k first also keeps bytes left from an earlier region out of the
            // comparison.
            for (uint64_t k = start; k < end; ++k)
                if (k >= common || buffer1[k] != buffer2[k])
                    ++blockChanged;
            ++blocks;
            if (blockChanged)
                ++changedBlocks;
            changed += blockChanged;
        }
        if (!AddRegion(position, length, changed, blocks, changedBlocks)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileComparator::Compare: cannot alloc change record");
            m_StatusCode.store(TRV_ERR_GENERIC);
            return 0;
        }
        total += changed;
        position += length;
        m_TotalChanges.store(total);
        m_Progress.store(static_cast<uint32_t>(position * 100 / longer));
    }
    m_TotalChanges.store(total);
    // Measured against the longer file: 250 changed bytes of 1000 give 75.
    m_Similarity.store(Percent(longer - total, longer));
    m_Progress.store(100);
    return 1;
}
