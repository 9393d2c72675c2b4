/*
 * Searches a range of a file for a byte pattern on a worker thread, one block at a time.
 * SearchPattern checks the request, fills the pattern and range fields and starts the thread;
 * ThreadFunc then reads those fields without a lock, so they must stay unchanged while it runs.
 * Results and progress travel back through atomics, the status text under m_TextLock.
 */
#include "text/TRV_BinSearcher.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/TRV_Reporter.h"
#include "fs/TRV_File.h"
#include "text/TRV_PatternSearch.h"
#include "text/TRV_String.h"

namespace {

constexpr uint32_t kBlockSize = 1 << 20;

}  // namespace

TRV_BinSearcher::TRV_BinSearcher() = default;

TRV_BinSearcher::~TRV_BinSearcher()
{
    // The worker uses this object's members, so it has to end here, before they are destroyed.
    Unlock(__FILE__);
}

const char* TRV_BinSearcher::GetStatusString()
{
    std::lock_guard<std::mutex> guard(m_TextLock);
    // The caller gets a pointer into a copy that only this method changes, so the worker setting a
    // new text does not invalidate it; the pointer holds until the next call.
    m_TextCopy = m_Text;
    return m_TextCopy.c_str();
}

void TRV_BinSearcher::SetStatusString(const char* text)
{
    std::lock_guard<std::mutex> guard(m_TextLock);
    m_Text = text ? text : "";
}

int TRV_BinSearcher::SetHexPattern(const char* pattern)
{
    m_PatternLength = 0;
    char token[260];
    uint32_t position = 0;
    while (pattern && TRV_GetToken1(pattern, &position, token, sizeof(token))) {
        if (m_PatternLength >= sizeof(m_Pattern))
            break;
        m_Pattern[m_PatternLength++] = static_cast<unsigned char>(strtoul(token, nullptr, 16) & 0xFF);
    }
    return m_PatternLength ? 1 : 0;
}

int TRV_BinSearcher::SearchPattern(const char* path, uint64_t fileSize, uint64_t start, uint64_t stop, uint32_t kind,
                                   const char* pattern)
{
    if (!path || !pattern || start > stop || fileSize == 0 || stop >= fileSize) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BinSearcher::SearchPattern: invalid search parameters");
        return 0;
    }
    if (kind == TRV_BIN_SEARCH_HEX) {
        if (!SetHexPattern(pattern)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BinSearcher::SearchPattern: invalid HEX pattern");
            return 0;
        }
    } else {
        const size_t length = strlen(pattern);
        if (length == 0 || length > sizeof(m_Pattern)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BinSearcher::SearchPattern: invalid text pattern");
            return 0;
        }
        memcpy(m_Pattern, pattern, length);
        m_PatternLength = static_cast<uint32_t>(length);
    }
    m_Path = path;
    m_FileSize = fileSize;
    m_Start = start;
    m_Stop = stop;
    // The results are reset before Lock starts the thread, since the worker may already be storing
    // new ones when Lock returns.
    m_Found.store(0);
    m_Position.store(0);
    m_Progress.store(0);
    m_ProcessStatus.store(11);
    m_StatusCode.store(4);
    SetStatusString("Searching ...");
    uint32_t error = 0;
    if (!Lock("TRV_BinSearcher::SearchPattern", &error)) {
        m_ProcessStatus.store(0);
        return 0;
    }
    return 1;
}

uint32_t TRV_BinSearcher::ThreadFunc()
{
    TRV_File file;
    uint32_t error = 0;
    if (!file.Open(m_Path.c_str(), TRV_FILE_OPEN_READ, &error) || !file.Seek(m_Start, &error)) {
        SetStatusString("Cannot read the file.");
        m_StatusCode.store(5);
        m_ProcessStatus.store(0);
        return 0;
    }
    // Blocks overlap by the pattern's length less one, so that a match
    // across two blocks is found.
    const uint64_t end = m_Stop + 1;
    // With a 3-byte pattern the overlap is 2: too short to hold a whole match again, long enough
    // to complete one split across two blocks.
    const uint32_t overlap = m_PatternLength - 1;
    std::vector<char> buffer(kBlockSize + overlap);
    uint64_t blockStart = m_Start;
    uint32_t held = 0;
    // blockStart is the file offset of the buffer's first byte, and blockStart + held is the next
    // byte to read.
    while (blockStart + held < end) {
        if (GetStopEvent()->Wait(0) == 1) {
            m_ProcessStatus.store(0);
            return 0;
        }
        const uint64_t want64 = end - (blockStart + held);
        const uint32_t want = static_cast<uint32_t>(want64 < kBlockSize ? want64 : kBlockSize);
        uint32_t count = 0;
        if (!file.Read(buffer.data() + held, want, &count, &error)) {
            SetStatusString("Cannot read the file.");
            m_StatusCode.store(5);
            m_ProcessStatus.store(0);
            return 0;
        }
        // A file that ends before the stop position completes as an ordinary search without a
        // match.
        if (count == 0)
            break;
        const uint32_t filled = held + count;
        size_t at = 0;
        if (TRV_FindPattern(buffer.data(), filled, reinterpret_cast<const char*>(m_Pattern), m_PatternLength, &at)) {
            m_Position.store(blockStart + at);
            m_Found.store(1);
            break;
        }
        const uint32_t keep = filled < overlap ? filled : overlap;
        memmove(buffer.data(), buffer.data() + filled - keep, keep);
        // A first full block of 1048576 bytes with 2 kept moves blockStart on by 1048574, so a
        // match's index in the buffer still adds up to its file position.
        blockStart += filled - keep;
        held = keep;
        const uint64_t done = blockStart + held - m_Start;
        m_Progress.store(static_cast<uint32_t>(done * 100 / (end - m_Start)));
    }
    m_Progress.store(100);
    SetStatusString(m_Found.load() ? "Search pattern found." : "Search pattern not found.");
    m_StatusCode.store(1);
    // The status goes to 1 last, because the owner reads the found flag and the position once it
    // sees that value.
    m_ProcessStatus.store(1);
    return 1;
}
