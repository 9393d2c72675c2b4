// TRV_SearchContext: the hits of the patterns of a pattern set for one
// file's data, collected while the data is fed through the set block by
// block; the set then decides from them whether the file matches. It is a
// list of hit records named by their pattern's full id, and owns them.
//
// It also keeps the tail of the data seen so far (the carried bytes), so
// that an occurrence that straddles two blocks is still found in the
// second; the pattern set fills and reads it.
//
// A context lives for one evaluation of one file on one thread; it is not
// copied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "containers/TRV_List.h"

class TRV_SearchPattern;

// The hit of one pattern (malloc'ed, owned by the context).
struct tagTRV_SEARCH_CONTEXT_RESULT {
    TRV_SearchPattern* Pattern;  // not owned
    uint32_t Count;              // blocks in which the pattern occurred
    uint64_t Position;           // offset of the first hit within the whole data
    char* MatchData;             // excerpt around the first hit (malloc'ed), null when empty
};

// Most bytes carried from one block into the next.
constexpr size_t TRV_SEARCH_MAX_CARRY = 64 * 1024;

class TRV_SearchContext : public TRV_List<tagTRV_SEARCH_CONTEXT_RESULT*> {
public:
    TRV_SearchContext();
    ~TRV_SearchContext() override;
    TRV_SearchContext(const TRV_SearchContext&) = delete;
    TRV_SearchContext& operator=(const TRV_SearchContext&) = delete;

    // Records a hit of the pattern at position (in the whole data): a new
    // record with count 1 and a copy of the excerpt (when not empty), or
    // one more on the count of the pattern's record, whose position and
    // excerpt stay those of its first hit. 0 when memory runs out.
    int AddResult(const TRV_SearchPattern* pattern, uint64_t position, const char* matchData);
    // The record of a pattern's full id; 0 when the pattern had no hit.
    int GetResult(const char* fullId, tagTRV_SEARCH_CONTEXT_RESULT** result) const;
    // Frees every record and forgets the carried bytes; 1.
    int ClearAll();

    uint32_t GetSearchFlags() const { return m_SearchFlags; }
    void SetSearchFlags(uint32_t flags) { m_SearchFlags = flags; }
    // Offset of the current block within the whole data.
    uint64_t GetCurrentPos() const { return m_CurrentPos; }
    void SetCurrentPos(uint64_t position) { m_CurrentPos = position; }
    void AddCurrentPos(uint64_t length) { m_CurrentPos += length; }

    // The bytes carried from the data before the current block.
    const std::string& GetCarry() const { return m_Carry; }
    // Keeps the last keep bytes (at most TRV_SEARCH_MAX_CARRY) of
    // data[0, length) for the next block.
    void SetCarry(const char* data, size_t length, size_t keep);
    // Scratch space in which a set joins carried bytes and a block.
    std::string* GetWindow() { return &m_Window; }

private:
    uint32_t m_SearchFlags = 0;
    uint64_t m_CurrentPos = 0;
    std::string m_Carry;
    std::string m_Window;
};
