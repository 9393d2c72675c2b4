// TRV_UserList: the per-owner totals of a report - one TRV_UserInfo per
// owner name (exact, case-sensitive), owned by the list, with the entry's
// UserId as item id and its UserName as item name - and the id of the
// report they belong to. Engine reports fill it while they process files
// and hand it out through GetUserList. Written in three forms: inside a
// configuration object, as a text section of a native report file, and as
// a "UserList" table of the report database. No lock: one thread at a time.
//
// Text section: "SOU", one line "%lu %lu %I64u %s" per entry (UserId,
// TotalFiles, TotalSpace, UserName; the name is the rest of the line and
// may hold blanks), "EOU".
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "reports/TRV_UserInfo.h"

class TRV_ConfigObj;
class TRV_SqlManager;
class TRV_StringStor;

// The owner of files whose owner is not known.
constexpr const char* TRV_USER_UNKNOWN = "Unknown";

class TRV_UserList : public TRV_List<TRV_UserInfo*> {
public:
    TRV_UserList();
    TRV_UserList(const TRV_UserList&) = delete;
    TRV_UserList& operator=(const TRV_UserList&) = delete;
    ~TRV_UserList() override;

    uint32_t GetReportId() const { return m_ReportId; }
    void SetReportId(uint32_t id) { m_ReportId = id; }

    // The entry of that name (exact), added under the next item id when
    // missing.
    int AddUser(const char* name, TRV_UserInfo** info);
    int GetUserInfo(uint32_t id, TRV_UserInfo** info) const;
    int GetUserInfo(const char* name, TRV_UserInfo** info) const;
    int IsUserExists(const char* name) const;
    // 1 when an entry of that name was removed.
    int DeleteUser(const char* name);
    // 0 for an empty list or the single owner "Unknown"; else 1.
    int IsValid() const;
    int ClearAll();
    // Copies another list through a temporary object "UserList".
    int SetContent(const TRV_UserList* other);
    // A new list filled by SetContent; null when it cannot be made.
    TRV_UserList* Clone() const;

    // Configuration form: a child "UserList" of the object with one child
    // per entry named by the user name.
    int Serialize(TRV_ConfigObj* object) const;
    // Empties the list; without a child "UserList" the list stays empty (1).
    int Deserialize(const TRV_ConfigObj* object);

    // Text section (see above).
    int Serialize(TRV_StringStor* store) const;
    int Deserialize(TRV_StringStor* store);

    // A table of the "UserList" schema named by the caller (engine reports
    // use their "_users" table): one row per entry, written in one unit.
    int Serialize(TRV_SqlManager* manager, const char* table) const;
    int Deserialize(TRV_SqlManager* manager, const char* table);

private:
    // Appends an entry under its UserId and name, raising the next item id
    // above it; the list owns the entry afterwards (deleted on failure).
    int AppendEntry(TRV_UserInfo* info);

    uint32_t m_ReportId;
};
