/*
 * Gathers the pattern hits of one file's data as malloc'ed records, using the pattern's full id as
 * the key for storing and finding them. Beside the records it keeps the last bytes of a block,
 * which the next search needs to see again.
 */
#include "rules/content/TRV_SearchContext.h"

#include <cstdlib>
#include <cstring>

#include "core/TRV_Reporter.h"
#include "rules/content/TRV_SearchPattern.h"

TRV_SearchContext::TRV_SearchContext()
{
    SetObjectValid(1);
}

TRV_SearchContext::~TRV_SearchContext()
{
    ClearAll();
}

int TRV_SearchContext::AddResult(const TRV_SearchPattern* pattern, uint64_t position, const char* matchData)
{
    if (!pattern)
        return 0;
    char fullId[TRV_MAX_NAME];
    pattern->BuildFullId(fullId, sizeof(fullId));
    tagTRV_SEARCH_CONTEXT_RESULT* result = nullptr;
    // Hits in blocks 1, 3 and 4 give one record with Count 3 and the position and excerpt from
    // block 1.
    if (GetItem(fullId, &result)) {
        ++result->Count;
        return 1;
    }
    result = static_cast<tagTRV_SEARCH_CONTEXT_RESULT*>(malloc(sizeof(tagTRV_SEARCH_CONTEXT_RESULT)));
    if (!result) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchContext::AddResult: cannot alloc result structure (%lu Bytes)",
                   static_cast<unsigned long>(sizeof(tagTRV_SEARCH_CONTEXT_RESULT)));
        return 0;
    }
    result->Pattern = const_cast<TRV_SearchPattern*>(pattern);
    result->Count = 1;
    result->Position = position;
    // Set to null first, so that a record without an excerpt can be freed like the others: free
    // does nothing on null.
    result->MatchData = nullptr;
    if (matchData && *matchData) {
        size_t size = strlen(matchData) + 1;
        result->MatchData = static_cast<char*>(malloc(size));
        if (!result->MatchData) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchContext::AddResult: cannot alloc result match data (%lu Bytes)",
                       static_cast<unsigned long>(size));
            free(result);
            return 0;
        }
        memcpy(result->MatchData, matchData, size);
    }
    // The list takes the record only if this succeeds; on failure both allocations are still owned
    // here.
    if (!AddItemToTail(result, fullId)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchContext::AddResult: cannot add result structure");
        free(result->MatchData);
        free(result);
        return 0;
    }
    return 1;
}

int TRV_SearchContext::GetResult(const char* fullId, tagTRV_SEARCH_CONTEXT_RESULT** result) const
{
    if (!fullId)
        return 0;
    tagTRV_SEARCH_CONTEXT_RESULT* found = nullptr;
    if (!GetItem(fullId, &found))
        return 0;
    if (result)
        *result = found;
    return 1;
}

int TRV_SearchContext::ClearAll()
{
    // The excerpt goes before its record, which holds the pointer to it. Clear then drops the
    // nodes.
    for (Node* node = GetHead(); node; node = node->m_Next) {
        free(node->m_Item->MatchData);
        free(node->m_Item);
    }
    Clear();
    // The search flags, the current position and the scratch window keep their values.
    m_Carry.clear();
    return 1;
}

void TRV_SearchContext::SetCarry(const char* data, size_t length, size_t keep)
{
    // Both limits hold in the end. With length 10 a keep of 15 becomes 10, the whole data; with
    // length 100 a keep of 4 copies from offset 96.
    if (keep > TRV_SEARCH_MAX_CARRY)
        keep = TRV_SEARCH_MAX_CARRY;
    if (keep > length)
        keep = length;
    m_Carry.assign(data + length - keep, keep);
}
