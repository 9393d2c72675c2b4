// A report's dictionary of directory paths: each distinct path gets a small
// number, the path id, which file entries store in place of the path. Paths
// are compared byte for byte (case-sensitive). Owned by its report; written
// beside the report's file lists as text lines ("SOH" ... "EOH"), as a
// configuration object or as the rows of the report's directory table, and
// read back first when the report is loaded.
//
// No lock: while a classification adds files it is reached only under the
// result tree's add lock; otherwise one thread uses it.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "containers/TRV_IdHashTable.h"
#include "containers/TRV_List.h"
#include "containers/TRV_NameHashTable.h"
#include "core/TRV_Object.h"

class TRV_ConfigObj;
class TRV_SqlManager;
class TRV_StringStor;

class TRV_HbkPathHash : public TRV_Object {
public:
    TRV_HbkPathHash();
    ~TRV_HbkPathHash() override;
    TRV_HbkPathHash(const TRV_HbkPathHash&) = delete;
    TRV_HbkPathHash& operator=(const TRV_HbkPathHash&) = delete;

    // Empties both tables; the next id is 0 again; 1.
    int ClearAll();
    // The id of the path, which is added under the next id when it is new;
    // TRV_NO_ID for a null path or when memory runs out.
    uint32_t GetPathId(const char* path);
    // Adds the path under the id without looking for it first; raises the
    // next id above the id. 0 for a null path or when memory runs out.
    int AddPath(uint32_t id, const char* path);
    // The path of the id, or null.
    const char* GetPath(uint32_t id) const;
    uint32_t GetPathCount() const;
    uint32_t GetNextPathId() const { return m_NextPathId; }
    // The directory of the id and the file name joined by one separator.
    // 0 (reported) for an unknown id or an empty path, and when the full
    // name does not fit the buffer (the buffer is then empty).
    int BuildFullName(uint32_t id, const char* fileName, char* buffer, uint32_t length) const;

    // ---- stored forms (paths in bucket order)
    // One field per path, named by the id in decimal, valued by the path.
    int Serialize(TRV_ConfigObj* object) const;
    // "SOH", one line "<id> <path>" per path, "EOH".
    int Serialize(TRV_StringStor* store) const;
    // One row (id, path) per path into a table of the "PathHash" schema.
    int Serialize(TRV_SqlManager* manager, const char* table) const;
    // The empty text form: "SOH", "EOH".
    int SerializeStub(TRV_StringStor* store) const;
    // Each reader empties the hash first; a failure leaves what was read.
    int Deserialize(const TRV_ConfigObj* object);
    int Deserialize(TRV_StringStor* store);
    int Deserialize(TRV_SqlManager* manager, const char* table);
    // Makes this hash a copy of the other (through a configuration object).
    int SetContent(const TRV_HbkPathHash* other);

private:
    // Appends the path under the id to both tables.
    int Insert(uint32_t id, const char* path);

    TRV_NameHashTable<uint32_t> m_NameTable;
    TRV_IdHashTable<TRV_ListItem<uint32_t>*> m_IdTable;
    // Path -> id over the name table's own copies of the paths, for the
    // lookups of a run that adds hundreds of thousands of files; the tables
    // above keep the stored order. The first of equal paths wins, as there.
    std::unordered_map<std::string_view, uint32_t> m_Index;
    uint32_t m_NextPathId;
    // The path GetPathId found last (the hash's own copy) and its id.
    const char* m_LastPath = nullptr;
    uint32_t m_LastPathId = 0;
};
