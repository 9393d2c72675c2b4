/*
 * Collects compare differences in a linked list and carries them to and from configuration
 * objects, a string store and a database table. Live changes enter through AddChange, which
 * numbers them under the mutex; stored ones return through AddChangeEx with the ids they had. Both
 * build the record with NewChange and hand it to Append, and ClearAll frees it. The reading
 * functions empty the list first and stop at the first bad record, so a failed read can leave the
 * earlier records in place.
 */
#include "compare/TRV_CmpList.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "reportdb/TRV_SqlManager.h"
#include "settings/TRV_CmpOperation.h"
#include "sql/TRV_SqlIdentifier.h"
#include "text/TRV_String.h"
#include "threads/TRV_ProgressObj.h"

namespace {

constexpr const char* kCmpListBadParams = "TRV_CmpList::AddChange: one or more parameters are invalid";
constexpr const char* kCmpListNoMemory = "TRV_CmpList::AddChange: cannot allocate %lu bytes of memory";
constexpr const char* kCmpListNoAdd = "TRV_CmpList::AddChange: cannot add change to the change list";
// Longest text of a stored field, and of a number token.
constexpr uint32_t kCmpFieldText = 4096;
constexpr uint32_t kCmpTokenText = 260;
// Column buffers of a read from the database.
constexpr uint32_t kCmpDescrColumn = 260;

// Serialize and Deserialize both pick these by index, so order and spelling are part of the stored
// form.
const char* const kCmpFields[] = {"ChangeId", "ChangeType", "ObjectType", "ObjectName", "Description"};

// Multiplies before dividing, so 3 of 8 gives 300 / 8 = 37 and not 0. The 64-bit arguments keep a
// 32-bit count times 100 from overflowing. A total of 0 reports nothing, which also avoids the
// division by zero.
void SetCmpProgress(TRV_ProgressObj* progress, uint64_t done, uint64_t total)
{
    if (progress && total)
        progress->SetProgress(static_cast<uint32_t>(done * 100 / total));
}

}  // namespace

TRV_CmpList::TRV_CmpList()
{
    SetObjectValid(1);
}

TRV_CmpList::~TRV_CmpList()
{
    ClearAll();
}

tagTRV_CMP_CHANGE* TRV_CmpList::NewChange(uint32_t changeId, uint32_t changeType, uint32_t objectType,
                                          const char* objectName, const char* description)
{
    const size_t nameLength = strlen(objectName) + 1;
    const size_t descrLength = strlen(description) + 1;
    // One block holds the struct, then the name, then the description, each text with its
    // terminator. For "/a/b" and "x" that is 5 + 2 bytes after the struct, with the description
    // starting at offset 5. A single free releases all of it, and the two text pointers must never
    // be freed by themselves.
    const size_t size = sizeof(tagTRV_CMP_CHANGE) + nameLength + descrLength;
    auto* change = static_cast<tagTRV_CMP_CHANGE*>(malloc(size));
    if (!change) {
        TRV_REPORT(TRV_LEVEL_ERROR, kCmpListNoMemory, static_cast<unsigned long>(size));
        return nullptr;
    }
    char* texts = reinterpret_cast<char*>(change + 1);
    memcpy(texts, objectName, nameLength);
    memcpy(texts + nameLength, description, descrLength);
    change->ChangeId = changeId;
    change->ChangeType = changeType;
    change->ObjectType = objectType;
    change->ObjectName = texts;
    change->Description = texts + nameLength;
    return change;
}

// Takes over the record in either case: on failure it is freed here, so the caller must not touch
// it after a 0.
int TRV_CmpList::Append(tagTRV_CMP_CHANGE* change)
{
    if (!m_List.AddItemToTail(change)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", kCmpListNoAdd);
        free(change);
        return 0;
    }
    return 1;
}

int TRV_CmpList::AddChange(const TRV_CmpOperation* operation, uint32_t changeType, uint32_t objectType,
                           const char* objectName, const char* format, ...)
{
    // Held over the count check, the append and the id step, so two workers cannot both take the
    // last free place or the same id.
    std::lock_guard<std::mutex> lock(m_Mutex);
    // No operation means no practical limit. A maximum of 0 drops every change, as 0 >= 0 already
    // holds for the empty list.
    const uint32_t maximum = operation ? operation->GetMaxChangeCount() : 0xFFFFFFFFu;
    // Tested before the parameters, so a full list gives 1 even for an empty name.
    if (m_List.Count() >= maximum)
        return 1;
    if (!objectName || !*objectName || !format || !*format) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", kCmpListBadParams);
        return 0;
    }
    char description[TRV_CMP_MAX_DESCRIPTION];
    va_list args;
    va_start(args, format);
    // Cuts a longer message to 4095 characters and terminates it.
    vsnprintf(description, sizeof(description), format, args);
    va_end(args);
    tagTRV_CMP_CHANGE* change = NewChange(m_NextId, changeType, objectType, objectName, description);
    if (!change || !Append(change))
        return 0;
    // Moved on only after the record is in the list, so a failed add leaves no gap in the ids. The
    // first id is 0.
    ++m_NextId;
    return 1;
}

int TRV_CmpList::AddChangeEx(uint32_t changeId, uint32_t changeType, uint32_t objectType, const char* objectName,
                             const char* description)
{
    if (!objectName || !*objectName || !description || !*description) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", kCmpListBadParams);
        return 0;
    }
    tagTRV_CMP_CHANGE* change = NewChange(changeId, changeType, objectType, objectName, description);
    return change && Append(change) ? 1 : 0;
}

int TRV_CmpList::ClearAll()
{
    tagTRV_CMP_CHANGE* change = nullptr;
    // The pointer is fetched before its node goes, because the list holds plain pointers and does
    // not free the records. An empty list ends the loop at once.
    while (m_List.GetHeadItem(&change)) {
        m_List.DeleteHeadItem();
        free(change);
    }
    return 1;
}

namespace {

// The words of a change's kind and of what it concerns, for people.
const char* ChangeWord(uint32_t type)
{
    // Indexed by the TRV_CMP_CHANGE_ values, so the order must follow them: 3 gives "Size", 8
    // gives "Contents".
    static const char* const kWords[] = {"Access Error", "Missing",  "Extra",      "Size",     "Creation Date",
                                         "Modification Date", "Owner", "Attributes", "Contents"};
    // Types read back from a stored form are not range-checked on the way in, so a value of 9 or
    // more can arrive here and gets the general word.
    return type < sizeof(kWords) / sizeof(kWords[0]) ? kWords[type] : "Change";
}

const char* ObjectWord(uint32_t type)
{
    return type == TRV_CMP_OBJECT_DIR ? "Directory" : "File";
}

}  // namespace

int TRV_CmpList::FormatChangeLine(const tagTRV_CMP_CHANGE* change, char* buffer, uint32_t size)
{
    // Id 7, a file and change type 3 give "000007 File Size - description - name". A line longer
    // than the buffer is cut.
    snprintf(buffer, size, "%.6" PRIu32 " %s %s - %s - %s", change->ChangeId, ObjectWord(change->ObjectType),
             ChangeWord(change->ChangeType), change->Description, change->ObjectName);
    return 1;
}

int TRV_CmpList::Show() const
{
    printf("\n%" PRIu32 " - changes detected:\n\n", m_List.Count());
    for (auto* node = m_List.GetHead(); node; node = node->m_Next) {
        const tagTRV_CMP_CHANGE* c = node->m_Item;
        // 64 covers the fixed parts at their longest: 10 digits of id, "Directory" (9),
        // "Modification Date" (17), 8 for spaces and dashes, and the terminator, 45 in all. A
        // longer word in either table has to fit the remaining 19.
        std::vector<char> line(strlen(c->Description) + strlen(c->ObjectName) + 64);
        FormatChangeLine(c, line.data(), static_cast<uint32_t>(line.size()));
        printf("%s\n", line.data());
    }
    return 1;
}

// ---- configuration-object form

int TRV_CmpList::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    for (auto* node = m_List.GetHead(); node; node = node->m_Next) {
        const tagTRV_CMP_CHANGE* c = node->m_Item;
        char name[32];
        snprintf(name, sizeof(name), "%" PRIu32, c->ChangeId);
        TRV_ConfigObj* child = object->AddConfigObj(name);
        if (!child || !child->AddField(kCmpFields[0], c->ChangeId, 0) ||
            !child->AddField(kCmpFields[1], c->ChangeType, 0) || !child->AddField(kCmpFields[2], c->ObjectType, 0) ||
            !child->AddField(kCmpFields[3], c->ObjectName, 0) || !child->AddField(kCmpFields[4], c->Description, 0)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CmpList::Serialize: cannot add change config object");
            return 0;
        }
    }
    return 1;
}

int TRV_CmpList::Deserialize(const TRV_ConfigObj* object)
{
    // Comes before the null check, so even a refused call leaves the list empty.
    ClearAll();
    if (!object)
        return 0;
    for (uint32_t i = 0; i < object->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!object->GetFieldByIndex(i, &field) || !field)
            return 0;
        // The object may hold nothing but child objects; a plain field among them fails the read.
        const auto* child = dynamic_cast<const TRV_ConfigObj*>(field);
        if (!child)
            return 0;
        // Every child holds its own five fields: one that lacks a field is
        // damage, not a repeat of the change before it.
        uint32_t id = 0;
        uint32_t type = 0;
        uint32_t objectType = 0;
        std::string name;
        std::string description;
        if (!child->GetField(kCmpFields[0], &id) || !child->GetField(kCmpFields[1], &type) ||
            !child->GetField(kCmpFields[2], &objectType) || !child->GetField(kCmpFields[3], &name) ||
            !child->GetField(kCmpFields[4], &description))
            return 0;
        // Both texts are cut to 4095 characters, so one of 5000 loses its last 905 and the change
        // is still taken.
        if (name.size() >= kCmpFieldText)
            name.resize(kCmpFieldText - 1);
        if (description.size() >= kCmpFieldText)
            description.resize(kCmpFieldText - 1);
        if (!AddChangeEx(id, type, objectType, name.c_str(), description.c_str()))
            return 0;
    }
    return 1;
}

// ---- native report file form

int TRV_CmpList::Serialize(TRV_ProgressObj* progress, TRV_StringStor* store) const
{
    // The count goes first because the reader takes it as the number of records to expect, each
    // being three strings: numbers, description, name.
    if (!store || !store->WriteString("%" PRIu32, m_List.Count()))
        return 0;
    const uint32_t count = m_List.Count();
    uint32_t written = 0;
    for (auto* node = m_List.GetHead(); node; node = node->m_Next) {
        const tagTRV_CMP_CHANGE* c = node->m_Item;
        // The texts are passed as arguments of "%s", so a percent sign in a path is not read as a
        // format.
        if (!store->WriteString("%" PRIu32 " %" PRIu32 " %" PRIu32, c->ChangeId, c->ChangeType, c->ObjectType) ||
            !store->WriteString("%s", c->Description) || !store->WriteString("%s", c->ObjectName))
            return 0;
        SetCmpProgress(progress, ++written, count);
    }
    return 1;
}

int TRV_CmpList::Deserialize(TRV_ProgressObj* progress, TRV_StringStor* store)
{
    ClearAll();
    std::string line;
    if (!store || !store->GetNextString(line))
        return 0;
    char* end = nullptr;
    const unsigned long long count = strtoull(line.c_str(), &end, 10);
    // No digits at all fails the read, while "0" is a valid empty list.
    if (end == line.c_str())
        return 0;
    // The count is the file's word: the records are read one by one, and a
    // count beyond what the file holds ends at the first missing string.
    for (unsigned long long i = 0; i < count; ++i) {
        if (!store->GetNextString(line))
            return 0;
        uint32_t numbers[3] = {};
        uint32_t position = 0;
        char token[kCmpTokenText];
        // The position runs on from one call to the next, so "4 3 1" gives id 4, type 3 and object
        // type 1.
        for (uint32_t& number : numbers) {
            if (!TRV_GetToken1(line.c_str(), &position, token, sizeof(token)))
                return 0;
            number = static_cast<uint32_t>(strtoul(token, nullptr, 10));
        }
        std::string description;
        std::string name;
        // The description is stored before the name, the reverse of the argument order of
        // AddChangeEx.
        if (!store->GetNextString(description) || !store->GetNextString(name))
            return 0;
        if (!AddChangeEx(numbers[0], numbers[1], numbers[2], name.c_str(), description.c_str()))
            return 0;
        SetCmpProgress(progress, i + 1, count);
    }
    return 1;
}

// ---- report database form

int TRV_CmpList::Serialize(TRV_ProgressObj* progress, TRV_SqlManager* sql, const char* table) const
{
    // A table name cannot be a bound value and is joined into the statement text, hence the
    // identifier check before that.
    if (!sql || !table || !TRV_SqlIsIdentifier(table))
        return 0;
    const std::string statementText =
        std::string("INSERT INTO ") + table + " ( cid, ctype, otype, descr, fname ) VALUES ( ?, ?, ?, ?, ? )";
    uint32_t statement = 0;
    if (!sql->CreateSqlStatement(&statement))
        return 0;
    int ok = sql->PrepareStatement(statement, statementText.c_str());
    const uint32_t count = m_List.Count();
    uint32_t written = 0;
    // Prepared once and bound anew for each change. The first failure ends the loop; no
    // transaction is opened or rolled back here, so what happens to rows already inserted is up to
    // the caller.
    for (auto* node = m_List.GetHead(); ok && node; node = node->m_Next) {
        const tagTRV_CMP_CHANGE* c = node->m_Item;
        // The description column holds 256 characters: a longer one (two
        // long owner names) is cut rather than refused by the server.
        ok = sql->BindParameter(statement, 1, c->ChangeId) && sql->BindParameter(statement, 2, c->ChangeType) &&
             sql->BindParameter(statement, 3, c->ObjectType) &&
             sql->BindTextParameter(statement, 4, c->Description, TRV_SQL_TEXT_WIDTH) &&
             sql->BindTextParameter(statement, 5, c->ObjectName, TRV_SQL_PATH_WIDTH) &&
             sql->ExecutePrepared(statement);
        if (ok)
            SetCmpProgress(progress, ++written, count);
    }
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error executing SQL statement: %s", statementText.c_str());
        // Has to come before the statement is deleted, since the errors are asked for by its
        // handle.
        sql->ReportSqlErrors(statement);
    }
    sql->DeleteSqlStatement(statement);
    return ok;
}

int TRV_CmpList::Deserialize(TRV_ProgressObj* progress, TRV_SqlManager* sql, const char* table, uint32_t total)
{
    ClearAll();
    if (!sql || !table || !TRV_SqlIsIdentifier(table))
        return 0;
    const std::string statementText = std::string("SELECT id, cid, ctype, otype, descr, fname FROM ") + table +
                                      " ORDER BY id;";
    uint32_t statement = 0;
    if (!sql->CreateSqlStatement(&statement))
        return 0;
    uint32_t rowId = 0;
    uint32_t id = 0;
    uint32_t type = 0;
    uint32_t objectType = 0;
    // The row values land in these locals on each fetch, so they must outlive the loop, and the
    // vectors must not be resized once bound.
    std::vector<char> description(kCmpDescrColumn);
    std::vector<char> name(TRV_MAX_PATH);
    int ok = sql->ExecuteSqlStatement(statement, statementText.c_str());
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot execute SQL statement - %s", statementText.c_str());
        sql->ReportSqlErrors(statement);
    } else {
        ok = sql->BindResultColumn(statement, 1, &rowId) && sql->BindResultColumn(statement, 2, &id) &&
             sql->BindResultColumn(statement, 3, &type) && sql->BindResultColumn(statement, 4, &objectType) &&
             sql->BindResultColumn(statement, 5, description.data(), kCmpDescrColumn) &&
             sql->BindResultColumn(statement, 6, name.data(), TRV_MAX_PATH);
    }
    uint32_t rows = 0;
    while (ok && sql->GetNextRowData(statement)) {
        ok = AddChangeEx(id, type, objectType, name.data(), description.data());
        ++rows;
        // The total is the caller's expected count, and 0 turns progress off. Extra rows are held
        // at the total: row 12 of an expected 10 still reports 100 percent.
        if (ok && total)
            SetCmpProgress(progress, rows < total ? rows : total, total);
    }
    sql->DeleteSqlStatement(statement);
    return ok;
}
