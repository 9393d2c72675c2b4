// The search of a file for a byte pattern (HEX bytes "FF FE FD") or a text
// string between a start and a stop position, on a thread of its own. The
// owner starts it with SearchPattern, follows it as a progress object (10
// idle, 11 running, 1 completed, 0 failed) and reads the found flag and the
// absolute position of the first match once the status is 1. The destructor
// stops a search that still runs. Text is compared byte for byte. One owner
// thread; the fields the owner reads are atomic.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "threads/TRV_ProgressObj.h"
#include "threads/TRV_ThreadObj.h"

constexpr uint32_t TRV_BIN_SEARCH_HEX = 0;
constexpr uint32_t TRV_BIN_SEARCH_TEXT = 1;

class TRV_BinSearcher : public TRV_ProgressObj, public TRV_ThreadObj {
public:
    TRV_BinSearcher();
    ~TRV_BinSearcher() override;

    // Starts the search of [start, stop] (stop included); 1 when the thread
    // started, 0 (reported) for an invalid pattern or range.
    int SearchPattern(const char* path, uint64_t fileSize, uint64_t start, uint64_t stop, uint32_t kind,
                      const char* pattern);
    // The HEX text as pattern bytes; 1 when at least one byte was read.
    int SetHexPattern(const char* pattern);
    uint32_t GetPatternLength() const { return m_PatternLength; }
    const unsigned char* GetPatternBytes() const { return m_Pattern; }

    uint64_t GetPatternPosition() const { return m_Position.load(); }
    int IsPatternFound() const { return m_Found.load(); }
    void SetRepStatus(uint32_t code) { m_StatusCode.store(code); }

    // ---- TRV_ProgressObj
    uint32_t GetProgress() override { return m_Progress.load(); }
    void SetProgress(uint32_t progress) override { m_Progress.store(progress); }
    uint32_t GetProcessStatus() override { return m_ProcessStatus.load(); }
    void SetProcessStatus(uint32_t status) override { m_ProcessStatus.store(status); }
    const char* GetStatusString() override;
    void SetStatusString(const char* text) override;
    void Destroy() override { delete this; }
    uint32_t GetRepStatus() override { return m_StatusCode.load(); }

protected:
    uint32_t ThreadFunc() override;

private:
    std::atomic<uint32_t> m_ProcessStatus{10};
    std::atomic<uint32_t> m_StatusCode{3};
    std::atomic<uint32_t> m_Progress{0};
    std::atomic<int> m_Found{0};
    std::atomic<uint64_t> m_Position{0};
    std::mutex m_TextLock;
    std::string m_Text;
    std::string m_TextCopy;
    std::string m_Path;
    uint64_t m_FileSize = 0;
    uint64_t m_Start = 0;
    uint64_t m_Stop = 0;
    unsigned char m_Pattern[260] = {};
    uint32_t m_PatternLength = 0;
};
