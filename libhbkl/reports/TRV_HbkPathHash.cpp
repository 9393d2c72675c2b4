/*
 * Numbers directory paths and keeps each entry in two tables, one reached by text and one by id,
 * with a map over the same text for quick lookup. GetPathId and AddPath both add through Insert,
 * which takes its entry back out when a step fails. The map keys and the last-found pointer look
 * into the text held by the name table's nodes, so those nodes must outlive them. The writers walk
 * the name table bucket by bucket; the readers empty the hash and pass each record to AddPath,
 * which keeps the stored ids and moves the next id past them.
 */
#include "reports/TRV_HbkPathHash.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "common/TRV_HbkLineReader.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_Path.h"
#include "reportdb/TRV_SqlManager.h"
#include "sql/TRV_SqlIdentifier.h"

namespace {

constexpr const char* LINE_START = "SOH";
constexpr const char* LINE_END = "EOH";
constexpr const char* OBJECT_PATH_HASH = "PathHash";

// A field name that is a decimal id; false for anything else.
bool ParseIdName(const char* name, uint32_t* id)
{
    // The number has to be the whole name: "12" gives 12, while "12a" leaves "a" unread and is
    // refused.
    TRV_HbkLineReader reader(name);
    return reader.GetUInt32(id) && !*reader.GetRest();
}

}  // namespace

TRV_HbkPathHash::TRV_HbkPathHash() : m_NextPathId(0)
{
    SetObjectValid(1);
}

TRV_HbkPathHash::~TRV_HbkPathHash() = default;

// The last-found pointer and the map's keys refer to text owned by the name table, so they are
// dropped before that table is cleared. The id table, which holds pointers to the name table's
// nodes, goes before it too.
int TRV_HbkPathHash::ClearAll()
{
    m_NextPathId = 0;
    m_LastPath = nullptr;
    m_Index.clear();
    m_IdTable.Clear();
    m_NameTable.Clear();
    return 1;
}

// Does not look for an equal path or id, so the caller decides whether the path is new. On failure
// the steps already done are undone in reverse order, and the caller may go on using the hash.
int TRV_HbkPathHash::Insert(uint32_t id, const char* path)
{
    if (!m_NameTable.AddItem(id, path))
        return 0;
    // The id table stores the node itself, which is fetched as the tail of its bucket; this relies
    // on AddItem appending there and on nothing being added in between.
    TRV_ListItem<uint32_t>* node = m_NameTable.GetBucket(TRV_NameHashTable<uint32_t>::GetBucketIndex(path))->GetTail();
    if (!m_IdTable.AddItem(node, id)) {
        m_NameTable.GetBucket(TRV_NameHashTable<uint32_t>::GetBucketIndex(path))->DeleteListItem(node);
        return 0;
    }
    try {
        // The path found for this text from now on (an equal one added
        // before keeps its place).
        const auto placed = m_Index.emplace(std::string_view(node->m_Name ? node->m_Name : ""), id).first;
        // The key is built on the node's own text, not on the caller's buffer, which may be reused
        // after the call. That text ends in a zero, so data() can be given to strcmp in GetPathId.
        // For an equal path added earlier, the older text and the older id are remembered.
        m_LastPath = placed->first.data();
        m_LastPathId = placed->second;
    } catch (const std::bad_alloc&) {
        // The id entry goes first because it points at the node that the next line deletes. It was
        // appended last, so it is the tail of its bucket.
        m_IdTable.GetBucket(TRV_IdHashTable<TRV_ListItem<uint32_t>*>::GetBucketIndex(id))->DeleteTailItem();
        m_NameTable.GetBucket(TRV_NameHashTable<uint32_t>::GetBucketIndex(path))->DeleteListItem(node);
        return 0;
    }
    return 1;
}

// In an empty hash "/a" gets 0, "/b" gets 1, and "/a" again gives 0 without a new entry.
uint32_t TRV_HbkPathHash::GetPathId(const char* path)
{
    if (!path)
        return TRV_NO_ID;
    // The files of a directory come one after another: the path found last
    // is tried first.
    if (m_LastPath && strcmp(m_LastPath, path) == 0)
        return m_LastPathId;
    if (auto found = m_Index.find(std::string_view(path)); found != m_Index.end()) {
        m_LastPath = found->first.data();
        m_LastPathId = found->second;
        return found->second;
    }
    // The counter moves on after a successful Insert, so a failed one leaves the same id for the
    // next new path.
    uint32_t id = m_NextPathId;
    if (!Insert(id, path)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkPathHash::GetPathId: cannot add path - %s", path);
        return TRV_NO_ID;
    }
    ++m_NextPathId;
    return id;
}

// Used by the readers, which must keep the ids that file entries already refer to. An equal path
// under a second id is stored as well: GetPath then answers for both ids, and GetPathId gives the
// one added first.
int TRV_HbkPathHash::AddPath(uint32_t id, const char* path)
{
    if (!path || !Insert(id, path))
        return 0;
    // Keeps the next id above those added: in an empty hash, adding id 7 makes it 8, and adding id
    // 3 afterwards leaves it at 8.
    if (id >= m_NextPathId)
        m_NextPathId = id + 1;
    return 1;
}

// The text belongs to the hash and is valid until ClearAll, which the readers also call. Null
// means an unknown id; an entry without text gives the empty string instead.
const char* TRV_HbkPathHash::GetPath(uint32_t id) const
{
    TRV_ListItem<uint32_t>* node = nullptr;
    if (!m_IdTable.GetItem(id, &node) || !node)
        return nullptr;
    return node->m_Name ? node->m_Name : "";
}

// Counts entries, not distinct texts: one path added under two ids through AddPath counts twice.
uint32_t TRV_HbkPathHash::GetPathCount() const
{
    return m_NameTable.GetItemCount();
}

int TRV_HbkPathHash::BuildFullName(uint32_t id, const char* fileName, char* buffer, uint32_t length) const
{
    // Emptied before the first check, so a caller that ignores the result does not read old
    // content after an unknown id.
    if (buffer && length)
        buffer[0] = 0;
    const char* path = GetPath(id);
    if (!path || !*path) {
        // The id is logged as a signed number, so 4294967295 appears as -1.
        TRV_REPORT(TRV_LEVEL_ERROR, "VKD_PathHash::BuildFullName: invalid path id - %" PRId32,
                   static_cast<int32_t>(id));
        return 0;
    }
    if (!buffer || !length)
        return 0;
    if (!TRV_PathJoin(path, fileName ? fileName : "", buffer, length)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkPathHash::BuildFullName: full name does not fit - %s", path);
        return 0;
    }
    return 1;
}

// ---- configuration object

int TRV_HbkPathHash::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    for (uint32_t b = 0; b < TRV_NameHashTable<uint32_t>::TRV_BUCKETS; ++b) {
        TRV_List<uint32_t>* bucket = m_NameTable.GetBucket(b);
        for (auto* node = bucket ? bucket->GetHead() : nullptr; node; node = node->m_Next) {
            char name[16];
            // Ten digits are the longest 32-bit id, so 16 bytes hold the name and its final zero.
            snprintf(name, sizeof(name), "%" PRIu32, node->m_Item);
            if (!object->AddField(name, node->m_Name, 0))
                return 0;
        }
    }
    return 1;
}

// One bad field ends the reading with 0: each field must be a plain value whose name is an id. The
// paths read before it stay in the hash.
int TRV_HbkPathHash::Deserialize(const TRV_ConfigObj* object)
{
    ClearAll();
    if (!object)
        return 0;
    for (uint32_t i = 0; i < object->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        uint32_t id = 0;
        if (!object->GetFieldByIndex(i, &field) || field->GetKind() == TRV_FIELD_KIND_OBJECT ||
            !ParseIdName(field->GetName(), &id)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkPathHash::Deserialize: invalid data format");
            return 0;
        }
        if (!AddPath(id, field->GetValue() ? field->GetValue() : "")) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkPathHash::Deserialize: cannot add path - %s", field->GetValue());
            return 0;
        }
    }
    return 1;
}

// ---- text lines

int TRV_HbkPathHash::Serialize(TRV_StringStor* store) const
{
    if (!store || !store->WriteString("%s", LINE_START))
        return 0;
    for (uint32_t b = 0; b < TRV_NameHashTable<uint32_t>::TRV_BUCKETS; ++b) {
        TRV_List<uint32_t>* bucket = m_NameTable.GetBucket(b);
        for (auto* node = bucket ? bucket->GetHead() : nullptr; node; node = node->m_Next) {
            // An entry line starts with a digit, so whatever its path is, it cannot be taken for
            // the end mark when read back.
            if (!store->WriteString("%" PRIu32 " %s", node->m_Item, node->m_Name))
                return 0;
        }
    }
    return store->WriteString("%s", LINE_END);
}

int TRV_HbkPathHash::SerializeStub(TRV_StringStor* store) const
{
    return store && store->WriteString("%s", LINE_START) && store->WriteString("%s", LINE_END) ? 1 : 0;
}

// The store must stand at the start mark. Reading stops right after the end mark, so the caller
// can go on with whatever follows in the same store.
int TRV_HbkPathHash::Deserialize(TRV_StringStor* store)
{
    ClearAll();
    if (!store)
        return 0;
    const char* line = nullptr;
    if (!store->GetNextString(&line) || strcmp(line, LINE_START) != 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkPathHash::Deserialize: cannot find start-of-hash");
        return 0;
    }
    for (;;) {
        if (!store->GetNextString(&line)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkPathHash::Deserialize: unexpected end-of-data");
            return 0;
        }
        if (strcmp(line, LINE_END) == 0)
            return 1;
        TRV_HbkLineReader reader(line);
        uint32_t id = 0;
        if (!reader.GetUInt32(&id)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkPathHash::Deserialize: invalid data format");
            return 0;
        }
        // The path is what the reader has left after the id, so "12 /home/my files" gives id 12
        // and a path with its space kept.
        if (!AddPath(id, reader.GetRest())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkPathHash::Deserialize: cannot add path - %s", reader.GetRest());
            return 0;
        }
    }
}

// ---- SQL rows

int TRV_HbkPathHash::Serialize(TRV_SqlManager* manager, const char* table) const
{
    if (!manager)
        return 0;
    // A table name cannot be bound as a parameter and has to be joined into the statement text, so
    // it must pass as an identifier first.
    if (!TRV_SqlIsIdentifier(table)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkPathHash::Serialize: Invalid table name - %s", table ? table : "");
        return 0;
    }
    std::string sql = std::string("INSERT INTO ") + table + " ( id, path ) VALUES ( ?, ? )";
    int started = 0;
    // Once BeginWrite has succeeded, each way out goes through EndWrite with the started value it
    // gave and the outcome.
    if (!manager->BeginWrite(&started))
        return 0;
    uint32_t statement = 0;
    if (!manager->CreateSqlStatement(&statement))
        return manager->EndWrite(started, 0);
    // The statement is prepared once and run again for each path with new values. The first
    // failure clears ok, which ends both loops and is handed to EndWrite.
    int ok = manager->PrepareStatement(statement, sql.c_str());
    for (uint32_t b = 0; ok && b < TRV_NameHashTable<uint32_t>::TRV_BUCKETS; ++b) {
        TRV_List<uint32_t>* bucket = m_NameTable.GetBucket(b);
        for (auto* node = bucket ? bucket->GetHead() : nullptr; ok && node; node = node->m_Next) {
            ok = manager->BindParameter(statement, 1, node->m_Item) &&
                 manager->BindTextParameter(statement, 2, node->m_Name, TRV_SQL_PATH_WIDTH) &&
                 manager->ExecutePrepared(statement);
        }
    }
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error executing SQL statement: %s", sql.c_str());
        // The errors are read from the statement, so this has to come before it is deleted.
        manager->ReportSqlErrors(statement);
    }
    manager->DeleteSqlStatement(statement);
    return manager->EndWrite(started, ok);
}

int TRV_HbkPathHash::Deserialize(TRV_SqlManager* manager, const char* table)
{
    ClearAll();
    if (!manager)
        return 0;
    if (!TRV_SqlIsIdentifier(table)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkPathHash::Deserialize: Invalid table name - %s", table ? table : "");
        return 0;
    }
    std::string sql = std::string("SELECT id, path FROM ") + table + ";";
    uint32_t statement = 0;
    if (!manager->CreateSqlStatement(&statement))
        return 0;
    if (!manager->ExecuteSqlStatement(statement, sql.c_str())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot execute SQL statement - %s", sql.c_str());
        manager->ReportSqlErrors(statement);
        manager->DeleteSqlStatement(statement);
        return 0;
    }
    // Both variables are bound to the result columns and filled anew for each row, so they must
    // live until the loop ends. The name table keeps its own copy of the path, which lets the
    // buffer be reused.
    uint32_t id = 0;
    char path[TRV_MAX_PATH] = {};
    int ok = 1;
    if (!manager->BindResultColumn(statement, 1, &id)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot bind SQL file ID column");
        ok = 0;
    } else if (!manager->BindResultColumn(statement, 2, path, sizeof(path))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot bind SQL path column");
        ok = 0;
    }
    while (ok && manager->GetNextRowData(statement)) {
        if (!AddPath(id, path)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkPathHash::Deserialize: cannot add path - %s", path);
            ok = 0;
        }
    }
    manager->DeleteSqlStatement(statement);
    return ok;
}

int TRV_HbkPathHash::SetContent(const TRV_HbkPathHash* other)
{
    if (!other)
        return 0;
    // Without this test, copying a hash onto itself would empty it before it is read.
    if (other == this)
        return 1;
    TRV_ConfigObj object(OBJECT_PATH_HASH, nullptr);
    ClearAll();
    // Ids are carried over unchanged, but the next id is worked out again from the highest one
    // copied: ids 0 and 4 give 5, even if the other hash had already reached 9.
    return other->Serialize(&object) && Deserialize(&object) ? 1 : 0;
}
