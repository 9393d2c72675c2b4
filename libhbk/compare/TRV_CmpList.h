// TRV_CmpList: the differences a directory compare found, one record per
// difference in the order found (tagTRV_CMP_CHANGE: id, change type, object
// type, the path the change is reported on and its message). The compare
// workers add to it all at once (AddChange takes the list's mutex and
// keeps at most the operation's maximum change count); everything else -
// reading back, clearing, the three stored forms, Show and the exporters'
// walks - runs when no worker adds, without the lock. The list owns its
// records; a record owns its two texts, kept in the same block.
//
// Stored forms: child objects of a configuration object (one per change,
// named by its id), strings of the native report file (the count, then per
// change "%lu %lu %lu", the description and the name) and the rows of a
// report's "CmpChanges" table (values bound, the description cut to its
// column). A list read back keeps the stored ids; a change without a
// description or a name, or a child object without one of the five
// fields, fails the read.
#pragma once

#include <cstdint>
#include <mutex>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"

class TRV_CmpOperation;
class TRV_ConfigObj;
class TRV_ProgressObj;
class TRV_SqlManager;
class TRV_StringStor;

// Change types.
constexpr uint32_t TRV_CMP_CHANGE_ACCESS = 0;
constexpr uint32_t TRV_CMP_CHANGE_MISSING = 1;
constexpr uint32_t TRV_CMP_CHANGE_EXTRA = 2;
constexpr uint32_t TRV_CMP_CHANGE_SIZE = 3;
constexpr uint32_t TRV_CMP_CHANGE_CDATE = 4;
constexpr uint32_t TRV_CMP_CHANGE_MDATE = 5;
constexpr uint32_t TRV_CMP_CHANGE_OWNER = 6;
constexpr uint32_t TRV_CMP_CHANGE_ATTRS = 7;
constexpr uint32_t TRV_CMP_CHANGE_DATA = 8;
// Object types.
constexpr uint32_t TRV_CMP_OBJECT_DIR = 0;
constexpr uint32_t TRV_CMP_OBJECT_FILE = 1;
// Longest description AddChange formats (with its terminator).
constexpr uint32_t TRV_CMP_MAX_DESCRIPTION = 4096;

struct tagTRV_CMP_CHANGE {
    uint32_t ChangeId;
    uint32_t ChangeType;
    uint32_t ObjectType;
    char* ObjectName;
    char* Description;
};

class TRV_CmpList : public TRV_Object {
public:
    TRV_CmpList();
    ~TRV_CmpList() override;
    TRV_CmpList(const TRV_CmpList&) = delete;
    TRV_CmpList& operator=(const TRV_CmpList&) = delete;

    // The workers' way in: a change with the next id and the formatted
    // description. A list already holding the operation's maximum change
    // count drops the change and gives 1. 0 (reported) for an empty name
    // or format, or when the record cannot be made.
    int AddChange(const TRV_CmpOperation* operation, uint32_t changeType, uint32_t objectType,
                  const char* objectName, const char* format, ...) __attribute__((format(printf, 6, 7)));
    // Frees every record; the next id is kept. 1.
    int ClearAll();
    int Reset() { return ClearAll(); }

    TRV_List<tagTRV_CMP_CHANGE*>* GetChangeList() { return &m_List; }
    const TRV_List<tagTRV_CMP_CHANGE*>* GetChangeList() const { return &m_List; }
    uint32_t GetChangeCount() const { return m_List.Count(); }
    uint32_t GetNextId() const { return m_NextId; }

    // "\n%lu - changes detected:\n\n", then "%.6lu %s %s - %s - %s\n" per
    // change (id, what it concerns and its kind in words, description,
    // name). 1.
    int Show() const;
    // One change line as Show and the text report write it.
    static int FormatChangeLine(const tagTRV_CMP_CHANGE* change, char* buffer, uint32_t size);

    // Configuration-object form.
    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(const TRV_ConfigObj* object);
    // Native report file form; progress (may be null) after each change.
    int Serialize(TRV_ProgressObj* progress, TRV_StringStor* store) const;
    int Deserialize(TRV_ProgressObj* progress, TRV_StringStor* store);
    // Report database form, into and out of the table (a "CmpChanges"
    // table made by the caller; the name is checked as an identifier).
    int Serialize(TRV_ProgressObj* progress, TRV_SqlManager* sql, const char* table) const;
    int Deserialize(TRV_ProgressObj* progress, TRV_SqlManager* sql, const char* table, uint32_t total);

protected:
    // A change read back: the given id, no limit, no lock.
    int AddChangeEx(uint32_t changeId, uint32_t changeType, uint32_t objectType, const char* objectName,
                    const char* description);

private:
    static tagTRV_CMP_CHANGE* NewChange(uint32_t changeId, uint32_t changeType, uint32_t objectType,
                                        const char* objectName, const char* description);
    int Append(tagTRV_CMP_CHANGE* change);

    std::mutex m_Mutex;
    TRV_List<tagTRV_CMP_CHANGE*> m_List;
    uint32_t m_NextId = 0;
};
