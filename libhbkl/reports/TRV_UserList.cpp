/*
 * Keeps a report's file owners as a list that owns its TRV_UserInfo items, and stores it in three
 * forms: a configuration object, lines of text and a database table. Each Deserialize empties the
 * list first and feeds the users it reads through AppendEntry, which keeps their stored ids, while
 * AddUser takes a new id from the list. SetContent and Clone copy by way of the configuration
 * object form. A load that fails midway returns 0 and leaves the users read so far in the list.
 */
#include "reports/TRV_UserList.h"

#include <cinttypes>
#include <cstring>
#include <new>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "core/TRV_Reporter.h"
#include "reportdb/TRV_SqlManager.h"
#include "sql/TRV_SqlIdentifier.h"

namespace {

// Names the nested object both Serialize and Deserialize look for, so changing it makes stored
// lists unreadable.
constexpr const char* OBJECT_USER_LIST = "UserList";
constexpr const char* LINE_START = "SOU";
constexpr const char* LINE_END = "EOU";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A decimal number at *p that must be followed by at least one blank; the
// blanks are skipped. False for no digits, an overflow beyond the limit or
// no blank after the digits.
bool ReadField(const char*& p, uint64_t limit, uint64_t* value)
{
    if (*p < '0' || *p > '9')
        return false;
    uint64_t result = 0;
    while (*p >= '0' && *p <= '9') {
        uint64_t digit = static_cast<uint64_t>(*p - '0');
        // Tests before multiplying, so the result can't wrap. With the limit 4294967295 and
        // 429496729 read so far, a next digit 5 passes (4294967290 / 10 is 429496729) and a 6 is
        // refused (4294967289 / 10 is 429496728).
        if (result > (limit - digit) / 10)
            return false;
        result = result * 10 + digit;
        ++p;
    }
    // Refuses "12abc" and a number that ends the line, since another field has to follow each
    // number.
    if (!IsBlank(*p))
        return false;
    while (IsBlank(*p))
        ++p;
    *value = result;
    return true;
}

}  // namespace

TRV_UserList::TRV_UserList() : m_ReportId(TRV_NO_ID) {}

TRV_UserList::~TRV_UserList()
{
    ClearAll();
}

int TRV_UserList::AddUser(const char* name, TRV_UserInfo** info)
{
    TRV_UserInfo* found = nullptr;
    // A known name returns the existing entry, so adding an owner twice yields one item whose
    // totals go on growing. A null name skips the lookup and gets a new entry each time.
    if (name && GetItem(name, &found)) {
        if (info)
            *info = found;
        return 1;
    }
    auto* entry = new (std::nothrow) TRV_UserInfo(name);
    uint32_t id = 0;
    // Until the list accepts the entry it belongs to this method, which frees it on failure;
    // deleting a null entry is harmless.
    if (!entry || !AddItemToTail(entry, name && *name ? name : nullptr, &id)) {
        delete entry;
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create user info object");
        return 0;
    }
    // The list picks the id, and the copy in the entry is what the Serialize methods write.
    entry->SetUserId(id);
    if (info)
        *info = entry;
    return 1;
}

int TRV_UserList::GetUserInfo(uint32_t id, TRV_UserInfo** info) const
{
    return GetItem(id, info);
}

int TRV_UserList::GetUserInfo(const char* name, TRV_UserInfo** info) const
{
    return GetItem(name, info);
}

int TRV_UserList::IsUserExists(const char* name) const
{
    return GetListItem(name) ? 1 : 0;
}

int TRV_UserList::DeleteUser(const char* name)
{
    Node* node = GetListItem(name);
    if (!node)
        return 0;
    // The item is freed here and the node removed after it, so pointers obtained from AddUser or
    // GetUserInfo for this user end here.
    delete node->m_Item;
    return DeleteListItem(node);
}

int TRV_UserList::IsValid() const
{
    if (Count() == 0)
        return 0;
    // A list whose one user is the unknown-owner name says nothing about ownership and counts as
    // not valid, the same as an empty one.
    if (Count() == 1 && strcmp(GetHead()->m_Item->GetUserName(), TRV_USER_UNKNOWN) == 0)
        return 0;
    return 1;
}

int TRV_UserList::ClearAll()
{
    // Items are freed before Clear, because the walk needs the nodes to reach them.
    for (Node* node = GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    Clear();
    return 1;
}

int TRV_UserList::SetContent(const TRV_UserList* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj object(OBJECT_USER_LIST, nullptr);
    // The other list is written out before this one is touched, so a failure here leaves the
    // present content unchanged.
    if (!object.IsObjectValid() || !other->Serialize(&object))
        return 0;
    return Deserialize(&object);
}

TRV_UserList* TRV_UserList::Clone() const
{
    auto* copy = new (std::nothrow) TRV_UserList();
    if (!copy)
        return nullptr;
    // A copy that can't be filled completely is freed, so the caller gets a whole list or null,
    // and owns what it gets.
    if (!copy->IsObjectValid() || !copy->SetContent(this)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

// Takes ownership of the info in every case: it is deleted when the list refuses it, so callers
// must not free it after a 0. The user id must be set before the call, as the item is stored under
// it.
int TRV_UserList::AppendEntry(TRV_UserInfo* info)
{
    const char* name = info->GetUserName();
    if (!AddItemToTail(info, *name ? name : nullptr, info->GetUserId())) {
        delete info;
        return 0;
    }
    // Keeps new ids clear of loaded ones: after loading ids 3 and 7 the next is 8, whatever order
    // they came in. TRV_NO_ID is left out because it is no real id to count on from.
    if (info->GetUserId() != TRV_NO_ID && info->GetUserId() >= GetNextItemId())
        SetNextItemId(info->GetUserId() + 1);
    return 1;
}

int TRV_UserList::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    TRV_ConfigObj* list = object->AddConfigObj(OBJECT_USER_LIST);
    if (!list) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_UserList::SerializeUserInfoList: unable to create UserInfo list");
        return 0;
    }
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        // Each user becomes a child object named after the user, with the four fields inside it.
        TRV_ConfigObj* child = list->AddConfigObj(node->m_Item->GetUserName());
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_UserList::SerializeUserInfoList: unable to create UserInfo object");
            return 0;
        }
        if (!node->m_Item->Serialize(child))
            return 0;
    }
    return 1;
}

int TRV_UserList::Deserialize(const TRV_ConfigObj* object)
{
    ClearAll();
    if (!object)
        return 0;
    const TRV_ConfigObj* list = object->GetConfigObj(OBJECT_USER_LIST);
    // An object without the nested list is read as a report with no owners, which is a success
    // with an empty list.
    if (!list)
        return 1;
    for (const TRV_Field* field = list->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        // The cast below is valid only for fields that are objects themselves; plain fields are
        // skipped.
        if (!field->IsConfigObj())
            continue;
        auto* info = new (std::nothrow) TRV_UserInfo();
        if (!info) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create user info object");
            return 0;
        }
        if (!info->Deserialize(static_cast<const TRV_ConfigObj*>(field))) {
            delete info;
            return 0;
        }
        if (!AppendEntry(info)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create user info object");
            return 0;
        }
    }
    return 1;
}

// Writes "SOU", a line for each user and "EOU", for example "5 12 4096 alice" for id 5 with 12
// files of 4096 bytes in total. The name goes last so that blanks inside it need no quoting.
int TRV_UserList::Serialize(TRV_StringStor* store) const
{
    if (!store || !store->WriteString("%s", LINE_START))
        return 0;
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        const TRV_UserInfo* info = node->m_Item;
        if (!store->WriteString("%" PRIu32 " %" PRIu32 " %" PRIu64 " %s", info->GetUserId(), info->GetTotalFiles(),
                                info->GetTotalSpace(), info->GetUserName()))
            return 0;
    }
    return store->WriteString("%s", LINE_END);
}

int TRV_UserList::Deserialize(TRV_StringStor* store)
{
    ClearAll();
    if (!store)
        return 0;
    const char* line = nullptr;
    if (!store->GetNextString(&line) || strcmp(line, LINE_START) != 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_UserList::Deserialize: cannot find start-of-ulist");
        return 0;
    }
    for (;;) {
        if (!store->GetNextString(&line)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_UserList::Deserialize: unexpected end-of-data");
            return 0;
        }
        // The end line is the only way to succeed; data that stops before it is reported as cut
        // short.
        if (strcmp(line, LINE_END) == 0)
            return 1;
        const char* p = line;
        uint64_t id = 0;
        uint64_t files = 0;
        uint64_t space = 0;
        // The limits of the first two fields match the 32-bit members, so the casts below lose
        // nothing. What remains after the third number is the name, and it may not be empty.
        if (!ReadField(p, UINT32_MAX, &id) || !ReadField(p, UINT32_MAX, &files) ||
            !ReadField(p, UINT64_MAX, &space) || !*p) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_UserList::Deserialize: invalid data format");
            return 0;
        }
        auto* info = new (std::nothrow) TRV_UserInfo(p);
        if (!info) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create user info object");
            return 0;
        }
        info->SetUserId(static_cast<uint32_t>(id));
        info->SetTotalFiles(static_cast<uint32_t>(files));
        info->SetTotalSpace(space);
        if (!AppendEntry(info)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create user info object");
            return 0;
        }
    }
}

int TRV_UserList::Serialize(TRV_SqlManager* manager, const char* table) const
{
    if (!manager)
        return 0;
    // A table name can't be a bound parameter and is joined into the SQL text, so it has to pass
    // as an identifier first. The values themselves are bound.
    if (!TRV_SqlIsIdentifier(table)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_UserList::Serialize: Invalid table name - %s", table ? table : "");
        return 0;
    }
    std::string sql = std::string("INSERT INTO ") + table + " (id, tfiles, tspace, uname) VALUES (?, ?, ?, ?)";
    int started = 0;
    if (!manager->BeginWrite(&started))
        return 0;
    uint32_t id = 0;
    // Once BeginWrite has succeeded, every way out goes through EndWrite with the started value
    // and the outcome.
    if (!manager->CreateSqlStatement(&id))
        return manager->EndWrite(started, 0);
    int ok = manager->PrepareStatement(id, sql.c_str());
    // One prepared statement serves all users, bound anew for each row; the first failure ends the
    // loop.
    for (const Node* node = GetHead(); ok && node; node = node->m_Next) {
        const TRV_UserInfo* info = node->m_Item;
        ok = manager->BindParameter(id, 1, info->GetUserId()) && manager->BindParameter(id, 2, info->GetTotalFiles()) &&
             manager->BindParameter(id, 3, info->GetTotalSpace()) &&
             manager->BindTextParameter(id, 4, info->GetUserName(), TRV_SQL_TEXT_WIDTH) &&
             manager->ExecutePrepared(id);
    }
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error executing SQL statement: %s", sql.c_str());
        // The errors are asked for by statement id, so this comes before the statement is deleted.
        manager->ReportSqlErrors(id);
    }
    manager->DeleteSqlStatement(id);
    return manager->EndWrite(started, ok);
}

int TRV_UserList::Deserialize(TRV_SqlManager* manager, const char* table)
{
    ClearAll();
    if (!manager)
        return 0;
    if (!TRV_SqlIsIdentifier(table)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_UserList::Deserialize: Invalid table name - %s", table ? table : "");
        return 0;
    }
    std::string sql = std::string("SELECT id, tfiles, tspace, uname FROM ") + table + " ORDER BY id";
    uint32_t statement = 0;
    if (!manager->CreateSqlStatement(&statement))
        return 0;
    uint32_t id = 0;
    uint32_t files = 0;
    uint64_t space = 0;
    char name[TRV_MAX_NAME] = {};
    // Binds the variables above to the columns by position, so the numbers 1 to 4 must follow the
    // order of the SELECT list.
    if (!manager->ExecuteSqlStatement(statement, sql.c_str()) || !manager->BindResultColumn(statement, 1, &id) ||
        !manager->BindResultColumn(statement, 2, &files) || !manager->BindResultColumn(statement, 3, &space) ||
        !manager->BindResultColumn(statement, 4, name, sizeof(name))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot execute SQL statement - %s", sql.c_str());
        manager->ReportSqlErrors(statement);
        manager->DeleteSqlStatement(statement);
        return 0;
    }
    int ok = 1;
    // Each fetched row refills the same bound variables, so their values are copied into a new
    // info before the next fetch.
    while (manager->GetNextRowData(statement)) {
        auto* info = new (std::nothrow) TRV_UserInfo(name);
        if (info) {
            info->SetUserId(id);
            info->SetTotalFiles(files);
            info->SetTotalSpace(space);
        }
        if (!info || !AppendEntry(info)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create user info object");
            ok = 0;
            // Leaves the loop instead of returning, so that the statement is still deleted below.
            break;
        }
    }
    manager->DeleteSqlStatement(statement);
    return ok;
}
