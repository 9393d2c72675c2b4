// TRV_SearchFilePool: the results of one file search report - one fixed-size
// record per matched file or directory, kept in pages of 256 records carved
// from the report's memory pool and addressed by a 32-bit result index. It
// belongs to a TRV_SearchReport, which owns the memory pool, the directory
// path hash (DirId) and the owner list (UserId) the records refer to. Adding
// a result costs no heap allocation beyond one page pointer per 256 results
// of a hash list; nothing is freed one by one (the report resets its memory
// pool).
//
// Addressing: result i lives in hash list i & 0xFF, page i >> 16 of that
// list, slot (i >> 8) & 0xFF. Results are added with index = count, so the
// lists fill evenly and each starts a new page every 65536 results.
//
// Stored forms (the report-file, configuration-object and table forms) skip
// deleted results (ResultId 0xFFFFFFFF): a result the user deleted never
// comes back after a save and a load, and every form holds the same rows.
// The readers renumber what they read from 0. Readers of the report file
// and table accept the three and two older versions the report's version
// text names. Every table value is a bound parameter.
//
// No lock: during a search AddResult runs under the engine's results lock;
// a finished report is read by one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/TRV_Object.h"

class TRV_ConfigObj;
class TRV_FileTask;
class TRV_HbkPathHash;
class TRV_MemPool;
class TRV_SearchReport;
class TRV_SqlManager;
class TRV_StringStor;
class TRV_UserList;
struct tagTRV_FILE_DATE;
struct tagTRV_SEARCH_RESULT;

constexpr uint32_t TRV_SEARCH_POOL_LISTS = 256;
constexpr uint32_t TRV_SEARCH_PAGE_SLOTS = 256;
// ResultId of a deleted result.
constexpr uint32_t TRV_SEARCH_RESULT_DELETED = 0xFFFFFFFF;
// ResultType values.
constexpr uint32_t TRV_SEARCH_RESULT_FILE = 0;
constexpr uint32_t TRV_SEARCH_RESULT_DIR = 1;
// Error number of a result that cannot be stored (no memory).
constexpr uint32_t TRV_SEARCH_POOL_NO_MEMORY = 100137;
// Rule and match texts read back keep at most this many characters.
constexpr uint32_t TRV_SEARCH_POOL_TEXT = 259;

struct tagTRV_FILE_FIND_RESULT {
    const char* Name;       // own name (file name, or the directory's own name); never null once stored
    const char* RuleName;   // the matching rule's description, or null
    const char* MatchData;  // what matched, or null
    uint32_t ResultType;    // 0 file, 1 directory
    uint32_t DirId;         // path id of the holding directory
    uint32_t UserId;        // owner id in the report's owner list; 0 none
    uint32_t Attributes;
    uint32_t ResultId;  // the index, or TRV_SEARCH_RESULT_DELETED
    uint32_t Selected;  // set by the result filter and the results window; never stored
    uint64_t Size;
    uint64_t CreationTime;
    uint64_t ModificationTime;
    uint64_t AccessTime;
};

struct tagTRV_FILE_FIND_PAGE {
    uint32_t SlotCount;
    tagTRV_FILE_FIND_RESULT Results[TRV_SEARCH_PAGE_SLOTS];
};

class TRV_SearchFilePool : public TRV_Object {
public:
    TRV_SearchFilePool();
    ~TRV_SearchFilePool() override;
    TRV_SearchFilePool(const TRV_SearchFilePool&) = delete;
    TRV_SearchFilePool& operator=(const TRV_SearchFilePool&) = delete;

    // Forgets the page lists (the pages stay in the memory pool); the count
    // is kept. 1.
    int ClearAll();
    // Count 0 and ClearAll.
    int Reset();
    // Results added, deleted ones included: valid indexes are 0 .. count-1.
    uint32_t GetResultCount() const { return m_ResultCount; }
    // Results added and not deleted.
    uint32_t GetLiveResultCount() const { return m_ResultCount - m_DeletedCount; }

    // The record of the index; 0 (reported) for an index out of range.
    int GetResult(uint32_t index, tagTRV_FILE_FIND_RESULT** result) const;
    // Marks the record deleted (its index stays used); 0 for a bad index,
    // 1 also when it was deleted before.
    int DeleteResult(uint32_t index, tagTRV_FILE_FIND_RESULT** result);

    // A scanned file (task type 1) or directory (6): its own name, the path
    // id of its directory (a directory at the root of a disk: its own), the
    // owner (0 without one), the result's rule and match texts when not
    // empty, the task's size, attributes and times. 0 with error 100137 when
    // memory runs out (the count is unchanged).
    int AddResult(TRV_MemPool* pool, TRV_HbkPathHash* pathHash, TRV_UserList* owners, const TRV_FileTask* task,
                  const char* ownerName, const tagTRV_SEARCH_RESULT* result, uint32_t* error);
    // A stored result; dates may be null (all 0); empty texts are stored as
    // none.
    int AddResult(TRV_MemPool* pool, const char* name, uint32_t resultType, uint32_t dirId, uint32_t userId,
                  uint32_t attributes, uint64_t size, const tagTRV_FILE_DATE* dates, const char* ruleName,
                  const char* matchData, uint32_t* error);

    // Report-file form (version 3): the count of live results, then per
    // result its data line, its name and, by the report's search flags 0x08
    // and 0x10, its rule and match lines.
    int Serialize(TRV_SearchReport* report, TRV_StringStor* store) const;
    // Configuration-object form: one child "<ResultId>" per live result with
    // "Data", "Name" and, when set, "Rule" and "Match".
    int Serialize(TRV_ConfigObj* object) const;
    // Rows of a table of the "SearchResults" schema, in one unit of writes.
    int Serialize(TRV_SearchReport* report, TRV_SqlManager* manager, const char* table) const;

    // Readers by the report version text: "1.0", "2.0", anything else the
    // current one (tables: "1.0" or the current). Each starts with Reset; a
    // reader that fails keeps what it read and gives 0.
    int Deserialize(TRV_SearchReport* report, TRV_StringStor* store, TRV_MemPool* pool, uint32_t searchFlags,
                    const char* version);
    int Deserialize(const TRV_ConfigObj* object, TRV_MemPool* pool, uint32_t searchFlags, const char* version);
    int Deserialize(TRV_SearchReport* report, TRV_SqlManager* manager, const char* table, uint32_t searchFlags,
                    const char* version);

private:
    // Reads the line's three dates as six numbers each (old versions) or as
    // three absolute times.
    int ReadFile(TRV_SearchReport* report, TRV_StringStor* store, TRV_MemPool* pool, uint32_t searchFlags,
                 uint32_t fileVersion);
    int ReadObject(const TRV_ConfigObj* object, TRV_MemPool* pool, uint32_t objectVersion);
    int ReadTable(TRV_SearchReport* report, TRV_SqlManager* manager, const char* table, uint32_t tableVersion);
    tagTRV_FILE_FIND_RESULT* NewRecord(TRV_MemPool* pool, uint32_t* error);

    std::unique_ptr<std::vector<tagTRV_FILE_FIND_PAGE*>> m_Lists[TRV_SEARCH_POOL_LISTS];
    uint32_t m_ResultCount;
    uint32_t m_DeletedCount;
};
