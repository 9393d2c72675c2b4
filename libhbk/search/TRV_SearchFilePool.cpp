#include "search/TRV_SearchFilePool.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "containers/TRV_MemPool.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Path.h"
#include "reportdb/TRV_SqlManager.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_UserInfo.h"
#include "reports/TRV_UserList.h"
#include "rules/TRV_SearchRule.h"
#include "search/TRV_SearchReport.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr uint32_t kSearchFlagRuleName = 0x08;
constexpr uint32_t kSearchFlagMatchData = 0x10;
constexpr uint32_t kTaskFile = 1;
constexpr uint32_t kTaskDir = 6;
constexpr const char* kColumns = "rtype, did, size, attrs, uid, cdt, mdt, adt, rname, mdescr, name";
constexpr uint16_t kColumnCount = 11;

uint32_t VersionOf(const char* version)
{
    if (version && strcmp(version, "1.0") == 0)
        return 1;
    if (version && strcmp(version, "2.0") == 0)
        return 2;
    return 3;
}

// Blank-separated decimal numbers off a text; anything else fails.
class NumberReader {
public:
    explicit NumberReader(const char* text) : m_Text(text ? text : "") {}

    bool Next(uint64_t* value)
    {
        char token[TRV_MAX_NAME];
        if (!TRV_GetToken1(m_Text, &m_Position, token, sizeof(token)) || !token[0])
            return false;
        for (const char* c = token; *c; ++c) {
            if (*c < '0' || *c > '9')
                return false;
        }
        *value = TRV_AtoUint64(token);
        return true;
    }
    bool Next32(uint32_t* value)
    {
        uint64_t wide = 0;
        if (!Next(&wide) || wide > 0xFFFFFFFFull)
            return false;
        *value = static_cast<uint32_t>(wide);
        return true;
    }
    // Six numbers: year, month, day, hour, minute, second.
    bool DateTime(uint64_t* absTime)
    {
        uint32_t parts[6] = {};
        for (uint32_t& part : parts) {
            if (!Next32(&part))
                return false;
        }
        if (!parts[0] && !parts[1] && !parts[2] && !parts[3] && !parts[4] && !parts[5]) {
            *absTime = 0;
            return true;
        }
        tagTRV_DATE date{static_cast<uint16_t>(parts[0]), static_cast<uint16_t>(parts[1]),
                         static_cast<uint16_t>(parts[2]), 0};
        tagTRV_TIME time{static_cast<uint16_t>(parts[3]), static_cast<uint16_t>(parts[4]),
                         static_cast<uint16_t>(parts[5]), 0};
        *absTime = TRV_MakeAbsTime(&date, &time);
        return true;
    }
    bool Time(uint64_t* absTime, bool sixNumbers) { return sixNumbers ? DateTime(absTime) : Next(absTime); }

private:
    const char* m_Text;
    uint32_t m_Position = 0;
};

// The fields of one stored result before it is added.
struct StoredResult {
    uint32_t ResultType = TRV_SEARCH_RESULT_FILE;
    uint32_t DirId = 0;
    uint64_t Size = 0;
    uint32_t Attributes = 0;
    uint32_t UserId = 0;
    tagTRV_FILE_DATE Dates{};
};

// Data line of every version: (type,) directory, size, attributes, owner,
// then the three dates.
bool ReadData(const char* text, uint32_t version, StoredResult* out)
{
    NumberReader reader(text);
    if (version >= 2 && !reader.Next32(&out->ResultType))
        return false;
    const bool sixNumbers = version < 3;
    return reader.Next32(&out->DirId) && reader.Next(&out->Size) && reader.Next32(&out->Attributes) &&
           reader.Next32(&out->UserId) && reader.Time(&out->Dates.CreationDate, sixNumbers) &&
           reader.Time(&out->Dates.ModificationDate, sixNumbers) && reader.Time(&out->Dates.LastAccessDate, sixNumbers);
}

std::string DataLine(const tagTRV_FILE_FIND_RESULT* r)
{
    char line[TRV_MAX_NAME];
    snprintf(line, sizeof(line), "%" PRIu32 " %" PRIu32 " %" PRIu64 " %" PRIu32 " %" PRIu32 " %" PRIu64 " %" PRIu64
             " %" PRIu64,
             r->ResultType, r->DirId, r->Size, r->Attributes, r->UserId, r->CreationTime, r->ModificationTime,
             r->AccessTime);
    return line;
}

// Rule and match texts keep at most TRV_SEARCH_POOL_TEXT bytes, cut on a
// character boundary.
std::string CutText(const std::string& text)
{
    if (text.size() <= TRV_SEARCH_POOL_TEXT)
        return text;
    size_t end = TRV_SEARCH_POOL_TEXT;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

const char* PoolText(TRV_MemPool* pool, const char* text)
{
    const size_t length = strlen(text) + 1;
    if (length > 0xFFFFFFFFu)
        return nullptr;
    auto* copy = reinterpret_cast<char*>(pool->AllocBuffer(static_cast<uint32_t>(length)));
    if (copy)
        memcpy(copy, text, length);
    return copy;
}

int TimestampOf(uint64_t absTime, tagTRV_SQL_TIMESTAMP* stamp)
{
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    *stamp = {1601, 1, 1, 0, 0, 0, 0};
    if (!absTime)
        return 1;
    if (!TRV_ConvertAbsTime(absTime, &date, &time, 1))
        return 0;
    *stamp = {static_cast<int16_t>(date.Year), date.Month, date.Day, time.Hour, time.Minute, time.Second, 0};
    return 1;
}

uint64_t AbsTimeOf(const tagTRV_SQL_TIMESTAMP& stamp)
{
    if (stamp.Year <= 1601 && stamp.Month <= 1 && stamp.Day <= 1 && !stamp.Hour && !stamp.Minute && !stamp.Second)
        return 0;
    tagTRV_DATE date{static_cast<uint16_t>(stamp.Year), stamp.Month, stamp.Day, 0};
    tagTRV_TIME time{stamp.Hour, stamp.Minute, stamp.Second, 0};
    return TRV_MakeAbsTime(&date, &time, 1);
}

}  // namespace

TRV_SearchFilePool::TRV_SearchFilePool() : m_ResultCount(0), m_DeletedCount(0)
{
    SetObjectValid(1);
}

TRV_SearchFilePool::~TRV_SearchFilePool()
{
    ClearAll();
}

int TRV_SearchFilePool::ClearAll()
{
    for (auto& list : m_Lists)
        list.reset();
    return 1;
}

int TRV_SearchFilePool::Reset()
{
    m_ResultCount = 0;
    m_DeletedCount = 0;
    return ClearAll();
}

int TRV_SearchFilePool::GetResult(uint32_t index, tagTRV_FILE_FIND_RESULT** result) const
{
    if (index >= m_ResultCount) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchFilePool::GetResult: Invalid result index - %" PRIu32, index);
        return 0;
    }
    const auto& list = m_Lists[index & 0xFF];
    if (!list) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_SearchFilePool::GetResult: Invalid hash list object for result index - %" PRIu32, index);
        return 0;
    }
    const uint32_t page = index >> 16;
    if (page >= list->size()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchFilePool::GetResult: Invalid page index - %" PRIu32, page);
        return 0;
    }
    if (result)
        *result = &(*list)[page]->Results[(index >> 8) & 0xFF];
    return 1;
}

int TRV_SearchFilePool::DeleteResult(uint32_t index, tagTRV_FILE_FIND_RESULT** result)
{
    tagTRV_FILE_FIND_RESULT* record = nullptr;
    if (!GetResult(index, &record))
        return 0;
    if (record->ResultId != TRV_SEARCH_RESULT_DELETED) {
        record->ResultId = TRV_SEARCH_RESULT_DELETED;
        ++m_DeletedCount;
    }
    if (result)
        *result = record;
    return 1;
}

tagTRV_FILE_FIND_RESULT* TRV_SearchFilePool::NewRecord(TRV_MemPool* pool, uint32_t* error)
{
    auto& list = m_Lists[m_ResultCount & 0xFF];
    if (!list) {
        list.reset(new (std::nothrow) std::vector<tagTRV_FILE_FIND_PAGE*>());
        if (!list) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchFilePool::AddResult: Cannot create hash list object");
            if (error)
                *error = TRV_SEARCH_POOL_NO_MEMORY;
            return nullptr;
        }
    }
    if (list->empty() || list->back()->SlotCount >= TRV_SEARCH_PAGE_SLOTS) {
        auto* page = pool ? reinterpret_cast<tagTRV_FILE_FIND_PAGE*>(pool->AllocBuffer(sizeof(tagTRV_FILE_FIND_PAGE)))
                          : nullptr;
        bool appended = false;
        if (page) {
            memset(page, 0, sizeof(*page));
            try {
                list->push_back(page);
                appended = true;
            } catch (const std::bad_alloc&) {
            }
        }
        if (!appended) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchFilePool::AddResult: Cannot alloc %" PRIu32 " bytes of memory",
                       static_cast<uint32_t>(sizeof(tagTRV_FILE_FIND_PAGE)));
            if (error)
                *error = TRV_SEARCH_POOL_NO_MEMORY;
            return nullptr;
        }
    }
    tagTRV_FILE_FIND_PAGE* page = list->back();
    return &page->Results[page->SlotCount];
}

int TRV_SearchFilePool::AddResult(TRV_MemPool* pool, const char* name, uint32_t resultType, uint32_t dirId,
                                  uint32_t userId, uint32_t attributes, uint64_t size, const tagTRV_FILE_DATE* dates,
                                  const char* ruleName, const char* matchData, uint32_t* error)
{
    if (m_ResultCount == TRV_SEARCH_RESULT_DELETED) {
        if (error)
            *error = TRV_SEARCH_POOL_NO_MEMORY;
        return 0;
    }
    tagTRV_FILE_FIND_RESULT* record = NewRecord(pool, error);
    if (!record)
        return 0;
    const char* nameCopy = PoolText(pool, name ? name : "");
    if (!nameCopy) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchFilePool::AddResult: Cannot alloc search result name buffer");
        if (error)
            *error = TRV_SEARCH_POOL_NO_MEMORY;
        return 0;
    }
    const char* ruleCopy = nullptr;
    if (ruleName && ruleName[0]) {
        ruleCopy = PoolText(pool, ruleName);
        if (!ruleCopy) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchFilePool::AddResult: Cannot alloc search result rule buffer");
            if (error)
                *error = TRV_SEARCH_POOL_NO_MEMORY;
            return 0;
        }
    }
    const char* matchCopy = nullptr;
    if (matchData && matchData[0]) {
        matchCopy = PoolText(pool, matchData);
        if (!matchCopy) {
            TRV_REPORT(TRV_LEVEL_ERROR,
                       "TRV_SearchFilePool::AddResult: Cannot alloc search result match description");
            if (error)
                *error = TRV_SEARCH_POOL_NO_MEMORY;
            return 0;
        }
    }
    record->Name = nameCopy;
    record->RuleName = ruleCopy;
    record->MatchData = matchCopy;
    record->ResultType = resultType;
    record->DirId = dirId;
    record->UserId = userId;
    record->Attributes = attributes;
    record->ResultId = m_ResultCount;
    record->Selected = 0;
    record->Size = size;
    record->CreationTime = dates ? dates->CreationDate : 0;
    record->ModificationTime = dates ? dates->ModificationDate : 0;
    record->AccessTime = dates ? dates->LastAccessDate : 0;
    ++m_Lists[m_ResultCount & 0xFF]->back()->SlotCount;
    ++m_ResultCount;
    return 1;
}

int TRV_SearchFilePool::AddResult(TRV_MemPool* pool, TRV_HbkPathHash* pathHash, TRV_UserList* owners,
                                  const TRV_FileTask* task, const char* ownerName,
                                  const tagTRV_SEARCH_RESULT* result, uint32_t* error)
{
    if (!task) {
        if (error)
            *error = TRV_SEARCH_POOL_NO_MEMORY;
        return 0;
    }
    uint32_t userId = 0;
    if (owners && ownerName && ownerName[0]) {
        TRV_UserInfo* info = nullptr;
        if (owners->AddUser(ownerName, &info) && info)
            userId = info->GetUserId();
    }
    uint32_t resultType = 0;
    uint32_t dirId = 0;
    if (task->GetTaskType() == kTaskFile) {
        resultType = TRV_SEARCH_RESULT_FILE;
        dirId = pathHash ? pathHash->GetPathId(task->GetDirName()) : 0;
    } else if (task->GetTaskType() == kTaskDir) {
        resultType = TRV_SEARCH_RESULT_DIR;
        const char* full = task->GetFullName();
        if (TRV_IsDiskRoot(full)) {
            dirId = pathHash ? pathHash->GetPathId(full) : 0;
        } else {
            char parent[TRV_MAX_PATH] = {};
            TRV_GetDirName(full, parent, sizeof(parent));
            dirId = pathHash ? pathHash->GetPathId(parent) : 0;
        }
    } else {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchFilePool::AddResult: invalid scan task type - %" PRIu32,
                   task->GetTaskType());
    }
    // A path the hash could not take (no memory) must not pass as id -1.
    if (dirId == TRV_NO_ID) {
        if (error)
            *error = TRV_SEARCH_POOL_NO_MEMORY;
        return 0;
    }
    return AddResult(pool, task->GetFileName(), resultType, dirId, userId, task->GetAttributes(), task->GetSize(),
                     task->GetFileDate(), result ? result->RuleName : nullptr, result ? result->MatchData : nullptr,
                     error);
}

// ---- report file

int TRV_SearchFilePool::Serialize(TRV_SearchReport* report, TRV_StringStor* store) const
{
    if (!store)
        return 0;
    const uint32_t flags = report ? report->GetSearchFlags() : 0;
    if (!store->WriteString("%" PRIu32, GetLiveResultCount()))
        return 0;
    for (uint32_t i = 0; i < m_ResultCount; ++i) {
        tagTRV_FILE_FIND_RESULT* r = nullptr;
        if (!GetResult(i, &r))
            return 0;
        if (!r->Name || r->ResultId == TRV_SEARCH_RESULT_DELETED)
            continue;
        if (!store->WriteString("%s", DataLine(r).c_str()) || !store->WriteString("%s", r->Name))
            return 0;
        if ((flags & kSearchFlagRuleName) && !store->WriteString("%s", r->RuleName ? r->RuleName : ""))
            return 0;
        if ((flags & kSearchFlagMatchData) && !store->WriteString("%s", r->MatchData ? r->MatchData : ""))
            return 0;
        if (report)
            report->AddProcessFile();
    }
    return 1;
}

int TRV_SearchFilePool::Deserialize(TRV_SearchReport* report, TRV_StringStor* store, TRV_MemPool* pool,
                                    uint32_t searchFlags, const char* version)
{
    return ReadFile(report, store, pool, searchFlags, VersionOf(version));
}

int TRV_SearchFilePool::ReadFile(TRV_SearchReport* report, TRV_StringStor* store, TRV_MemPool* pool,
                                 uint32_t searchFlags, uint32_t fileVersion)
{
    Reset();
    if (!store || !pool)
        return 0;
    std::string line;
    uint32_t count = 0;
    if (!store->GetNextString(line) || !NumberReader(line.c_str()).Next32(&count))
        return 0;
    std::string name;
    std::string rule;
    std::string match;
    for (uint32_t i = 0; i < count; ++i) {
        StoredResult stored;
        if (!store->GetNextString(line) || !ReadData(line.c_str(), fileVersion, &stored) ||
            !store->GetNextString(name))
            return 0;
        rule.clear();
        match.clear();
        if ((searchFlags & kSearchFlagRuleName) && !store->GetNextString(rule))
            return 0;
        if ((searchFlags & kSearchFlagMatchData) && !store->GetNextString(match))
            return 0;
        uint32_t error = 0;
        if (!AddResult(pool, name.c_str(), stored.ResultType, stored.DirId, stored.UserId, stored.Attributes,
                       stored.Size, &stored.Dates, CutText(rule).c_str(), CutText(match).c_str(), &error))
            return 0;
        if (report)
            report->AddProcessFile();
    }
    return 1;
}

// ---- configuration object

int TRV_SearchFilePool::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    for (uint32_t i = 0; i < m_ResultCount; ++i) {
        tagTRV_FILE_FIND_RESULT* r = nullptr;
        if (!GetResult(i, &r)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchFilePool::Serialize: cannot get result - %" PRIu32, i);
            return 0;
        }
        if (!r->Name || r->ResultId == TRV_SEARCH_RESULT_DELETED)
            continue;
        char childName[32];
        snprintf(childName, sizeof(childName), "%" PRIu32, r->ResultId);
        TRV_ConfigObj* child = object->AddConfigObj(childName);
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchFilePool::Serialize: cannot add result config object - %" PRIu32,
                       i);
            return 0;
        }
        if (!child->AddField("Data", DataLine(r).c_str(), 0)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchFilePool::Serialize: cannot add result data field - %" PRIu32, i);
            return 0;
        }
        if (!child->AddField("Name", r->Name, 0)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchFilePool::Serialize: cannot add result name field - %" PRIu32, i);
            return 0;
        }
        if (r->RuleName && !child->AddField("Rule", r->RuleName, 0)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchFilePool::Serialize: cannot add result rule field - %" PRIu32, i);
            return 0;
        }
        if (r->MatchData && !child->AddField("Match", r->MatchData, 0)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchFilePool::Serialize: cannot add result match field - %" PRIu32,
                       i);
            return 0;
        }
    }
    return 1;
}

int TRV_SearchFilePool::Deserialize(const TRV_ConfigObj* object, TRV_MemPool* pool, uint32_t /*searchFlags*/,
                                    const char* version)
{
    return ReadObject(object, pool, VersionOf(version));
}

int TRV_SearchFilePool::ReadObject(const TRV_ConfigObj* object, TRV_MemPool* pool, uint32_t objectVersion)
{
    Reset();
    if (!object || !pool)
        return 0;
    std::string data;
    std::string name;
    std::string rule;
    std::string match;
    for (uint32_t i = 0; i < object->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!object->GetFieldByIndex(i, &field) || !field)
            return 0;
        StoredResult stored;
        uint32_t error = 0;
        if (objectVersion == 1) {
            // Each field is one result: its name the result's name, its
            // value the data.
            if (!object->GetField(field->GetName(), &data) || !ReadData(data.c_str(), 1, &stored))
                return 0;
            if (!AddResult(pool, field->GetName(), TRV_SEARCH_RESULT_FILE, stored.DirId, stored.UserId,
                           stored.Attributes, stored.Size, &stored.Dates, nullptr, nullptr, &error))
                return 0;
            continue;
        }
        TRV_ConfigObj* child = object->GetConfigObj(field->GetName());
        if (!child || !child->GetField("Data", &data)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchFilePool::DeserializeV2: cannot access result data field - %s",
                       field->GetName());
            return 0;
        }
        if (!child->GetField("Name", &name)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchFilePool::DeserializeV2: cannot access result name field - %s",
                       field->GetName());
            return 0;
        }
        rule.clear();
        match.clear();
        child->GetField("Rule", &rule);
        child->GetField("Match", &match);
        if (!ReadData(data.c_str(), objectVersion, &stored))
            return 0;
        if (!AddResult(pool, name.c_str(), stored.ResultType, stored.DirId, stored.UserId, stored.Attributes,
                       stored.Size, &stored.Dates, CutText(rule).c_str(), CutText(match).c_str(), &error))
            return 0;
    }
    return 1;
}

// ---- report database

int TRV_SearchFilePool::Serialize(TRV_SearchReport* report, TRV_SqlManager* manager, const char* table) const
{
    if (!manager || !table)
        return 0;
    uint32_t statement = 0;
    if (!manager->CreateSqlStatement(&statement))
        return 0;
    int started = 0;
    int ok = manager->BeginWrite(&started) && manager->PrepareBatchInsert(statement, table, kColumns, kColumnCount);
    for (uint32_t i = 0; ok && i < m_ResultCount; ++i) {
        tagTRV_FILE_FIND_RESULT* r = nullptr;
        if (!GetResult(i, &r)) {
            ok = 0;
            break;
        }
        if (!r->Name || r->ResultId == TRV_SEARCH_RESULT_DELETED)
            continue;
        tagTRV_SQL_TIMESTAMP cdt{}, mdt{}, adt{};
        // A missing rule or match text is NULL, so a rule really named "NA"
        // reads back as itself.
        ok = TimestampOf(r->CreationTime, &cdt) && TimestampOf(r->ModificationTime, &mdt) &&
             TimestampOf(r->AccessTime, &adt) && manager->BindParameter(statement, 1, r->ResultType) &&
             manager->BindParameter(statement, 2, r->DirId) && manager->BindParameter(statement, 3, r->Size) &&
             manager->BindParameter(statement, 4, r->Attributes) && manager->BindParameter(statement, 5, r->UserId) &&
             manager->BindParameter(statement, 6, cdt) && manager->BindParameter(statement, 7, mdt) &&
             manager->BindParameter(statement, 8, adt) &&
             (r->RuleName ? manager->BindTextParameter(statement, 9, r->RuleName, TRV_SQL_TEXT_WIDTH)
                          : manager->BindNullParameter(statement, 9)) &&
             (r->MatchData ? manager->BindTextParameter(statement, 10, r->MatchData, TRV_SQL_TEXT_WIDTH)
                           : manager->BindNullParameter(statement, 10)) &&
             manager->BindTextParameter(statement, 11, r->Name, TRV_SQL_NAME_WIDTH) && manager->AddBatchRow(statement);
        if (ok && report)
            report->AddProcessFile();
    }
    ok = ok && manager->FlushBatch(statement);
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error executing SQL statement: INSERT INTO %s ( %s )", table, kColumns);
        manager->ReportSqlErrors(statement);
    }
    ok = manager->EndWrite(started, ok);
    manager->DeleteSqlStatement(statement);
    return ok;
}

int TRV_SearchFilePool::Deserialize(TRV_SearchReport* report, TRV_SqlManager* manager, const char* table,
                                    uint32_t /*searchFlags*/, const char* version)
{
    return ReadTable(report, manager, table, VersionOf(version) == 1 ? 1 : 2);
}

int TRV_SearchFilePool::ReadTable(TRV_SearchReport* report, TRV_SqlManager* manager, const char* table,
                                  uint32_t tableVersion)
{
    Reset();
    if (!manager || !table || !report)
        return 0;
    const std::string sql = tableVersion == 1
                                ? std::string("SELECT did, size, attrs, uid, cdt, mdt, adt, name FROM ") + table +
                                      " ORDER BY id;"
                                : std::string("SELECT ") + kColumns + " FROM " + table + " ORDER BY id;";
    uint32_t statement = 0;
    if (!manager->CreateSqlStatement(&statement))
        return 0;
    uint32_t rtype = 0, did = 0, attrs = 0, uid = 0;
    uint64_t size = 0;
    tagTRV_SQL_TIMESTAMP cdt{}, mdt{}, adt{};
    std::string rule(TRV_SQL_TEXT_WIDTH * 4 + 1, '\0');
    std::string match(TRV_SQL_TEXT_WIDTH * 4 + 1, '\0');
    std::string name(TRV_MAX_PATH, '\0');
    uint16_t column = 1;
    int ok = manager->ExecuteSqlStatement(statement, sql.c_str());
    if (ok && tableVersion != 1)
        ok = manager->BindResultColumn(statement, column++, &rtype);
    ok = ok && manager->BindResultColumn(statement, column++, &did) &&
         manager->BindResultColumn(statement, column++, &size) &&
         manager->BindResultColumn(statement, column++, &attrs) && manager->BindResultColumn(statement, column++, &uid) &&
         manager->BindResultColumn(statement, column++, &cdt) && manager->BindResultColumn(statement, column++, &mdt) &&
         manager->BindResultColumn(statement, column++, &adt);
    if (ok && tableVersion != 1) {
        ok = manager->BindResultColumn(statement, column++, rule.data(), static_cast<uint32_t>(rule.size())) &&
             manager->BindResultColumn(statement, column++, match.data(), static_cast<uint32_t>(match.size()));
    }
    ok = ok && manager->BindResultColumn(statement, column++, name.data(), static_cast<uint32_t>(name.size()));
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot execute SQL statement - %s", sql.c_str());
        manager->ReportSqlErrors(statement);
    }
    while (ok) {
        rtype = 0;
        rule[0] = '\0';
        match[0] = '\0';
        name[0] = '\0';
        if (!manager->GetNextRowData(statement))
            break;
        const tagTRV_FILE_DATE dates{AbsTimeOf(cdt), AbsTimeOf(mdt), AbsTimeOf(adt)};
        uint32_t error = 0;
        ok = AddResult(report->GetMemPool(), name.c_str(), rtype, did, uid, attrs, size, &dates,
                       CutText(rule.c_str()).c_str(), CutText(match.c_str()).c_str(), &error);
        if (ok)
            report->AddProcessFile();
    }
    manager->DeleteSqlStatement(statement);
    return ok;
}
