// TRV_DupSet: one duplicate set - the files found equal in content, the size
// they share, the disk space they take, the file to keep (the original), the
// selection of the copies and the removal action chosen for them. The set
// owns its files. Made by the duplicates engine or a report loader, owned by
// the duplicate report; read by the analyzer, the action executor, the
// filter and the writers, one thread at a time.
//
// Text form (three kinds of lines, fields separated by one blank):
//   set line   "<set id> <file size> <original id> <action type> <signature>
//               <action value>" ("-" for no signature)
//   count line "<file count>"
//   file line  "<file id> <selected> <cdate> <mdate> <adate> <user id> <path id>
//               <attributes> <name>"
// The action value and the name are the rest of the line after exactly one
// blank, so leading blanks of a name stay part of it. Version "2.0" reports
// have no signature field; version "1.0" reports neither, and store each
// date as six numbers (year month day hour minute second) and no
// attributes. The disk space is not part of this form.
#pragma once

#include <cstdint>
#include <string>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "dup/TRV_DupFile.h"
#include "text/TRV_DateTime.h"

class TRV_DupOperation;
class TRV_DupReport;
class TRV_Event;
class TRV_HbkPathHash;
class TRV_SqlManager;
class TRV_StringStor;

// Sort modes of SortFiles: oldest first, newest first (by modification).
constexpr uint32_t TRV_DUP_SORT_OLDEST_FIRST = 0;
constexpr uint32_t TRV_DUP_SORT_NEWEST_FIRST = 1;
// The set's action type when none is chosen.
constexpr int32_t TRV_DUP_ACTION_NONE = -1;
// Longest signature text and action value (terminator not counted).
constexpr uint32_t TRV_DUP_SIGNATURE_LENGTH = 259;
constexpr uint32_t TRV_DUP_ACTION_VALUE_LENGTH = 4095;

// The columns the set rows and file rows of a report's tables take, in the
// order SerializeRows binds them.
constexpr const char* TRV_DUP_SET_COLUMNS = "id, fcount, fsize, wspace, oid, atype, avalue, sig";
constexpr uint16_t TRV_DUP_SET_COLUMN_COUNT = 8;
constexpr const char* TRV_DUP_FILE_COLUMNS = "sid, lid, sel, cdt, mdt, adt, uid, did, fname, attrs";
constexpr uint16_t TRV_DUP_FILE_COLUMN_COUNT = 10;

class TRV_DupSet : public TRV_Object {
public:
    TRV_DupSet();
    ~TRV_DupSet() override;
    // Every field is copied; the copy holds copies of the files, and its
    // original is the copy of the other's original.
    TRV_DupSet(const TRV_DupSet& other);
    TRV_DupSet& operator=(const TRV_DupSet& other);

    // The first selection of a newly found set (InitManualSelect); both
    // arguments are not used.
    int Init(const TRV_DupOperation* operation, TRV_Event* stopEvent);
    // Deletes every file; the next file id is 0 again and there is no
    // original. 1.
    int ClearAll();

    uint32_t GetSetId() const { return m_SetId; }
    void SetSetId(uint32_t id) { m_SetId = id; }
    uint64_t GetFileSize() const { return m_FileSize; }
    void SetFileSize(uint64_t size) { m_FileSize = size; }
    uint64_t GetDiskSpace() const { return m_DiskSpace; }
    void SetDiskSpace(uint64_t space) { m_DiskSpace = space; }
    const char* GetSignature() const { return m_Signature.c_str(); }
    void SetSignature(const char* signature);
    TRV_DupFile* GetOriginalFile() const { return m_OriginalFile; }
    void SetOriginalFile(TRV_DupFile* file) { m_OriginalFile = file; }
    uint32_t GetOriginalFileId() const { return m_OriginalFileId; }
    void SetOriginalFileId(uint32_t id) { m_OriginalFileId = id; }
    uint32_t GetSortMode() const { return m_SortMode; }
    uint32_t GetNextFileId() const { return m_NextFileId; }
    int IsFiltered() const { return m_Filtered; }
    void SetFiltered(int filtered) { m_Filtered = filtered; }
    int32_t GetActionType() const { return m_ActionType; }
    void SetActionType(int32_t type) { m_ActionType = type; }
    const char* GetActionValue() const { return m_ActionValue.c_str(); }
    void SetActionValue(const char* value);

    TRV_List<TRV_DupFile*>* GetFileList() { return &m_FileList; }
    const TRV_List<TRV_DupFile*>* GetFileList() const { return &m_FileList; }
    uint32_t GetFileCount() const { return m_FileList.Count(); }

    // A new file under the id (TRV_NO_ID: the next file id) appended to the
    // list; the next file id passes the id used. 0 when it cannot be made.
    int AddFile(uint32_t id, TRV_DupFile** file);
    // Appends the file (the set owns it afterwards) under the list's own
    // next item id, which becomes its file id.
    int AddFile(TRV_DupFile* file);
    int GetFile(uint32_t id, TRV_DupFile** file) const;

    uint32_t GetSelectedFileCount() const;
    // Selects every file but the original.
    int SelectAll();
    int UnselectAll();
    // Orders the files by modification date (TRV_DUP_SORT_*; any other
    // mode: no defined order) and stores the mode.
    int SortFiles(uint32_t mode);
    // -1, 0 or 1 as a comes before, with or after b in the stored mode.
    int Compare(const TRV_DupFile* a, const TRV_DupFile* b) const;
    // The oldest file is the original; the other files keep their marks.
    int InitManualSelect();
    // The oldest file is the original, every newer copy is selected.
    int SelectNewestDuplicates() { return DoSelect(TRV_DUP_SORT_OLDEST_FIRST); }
    // The newest file is the original, every older copy is selected.
    int SelectOldestDuplicates() { return DoSelect(TRV_DUP_SORT_NEWEST_FIRST); }

    // The description of the set's action ("Delete", "Move To: %s", ...)
    // into the buffer (cut to length bytes with the terminator). 1.
    int BuildActionTypeDescr(const TRV_HbkPathHash* pathHash, char* buffer, uint32_t length) const;
    // The icon resource name of the set's action.
    const char* GetActionTypeIcon() const;
    // Seconds since 1980 counting months of 30 days and years of 365 days:
    // an approximate ordering key only.
    static uint32_t CalcWriteTime(const tagTRV_DATE_TIME& time);

    // Text form (see above). Each file written or read counts once in the
    // report's progress.
    int Serialize(TRV_DupReport* report, TRV_StringStor* store) const;
    int Deserialize(TRV_DupReport* report, TRV_StringStor* store, const char* version);
    // One set row and its file rows into the report's tables: the row id is
    // the manager's next set id. Prepares its own statements; see
    // SerializeRows for writers that prepared them once.
    int Serialize(TRV_DupReport* report, TRV_SqlManager* manager, const char* setsTable, const char* filesTable) const;
    // Binds one set row (TRV_DUP_SET_COLUMNS) on the batch statement sets
    // and the file rows (TRV_DUP_FILE_COLUMNS) on files, both prepared by
    // the caller with PrepareBatchInsert; the caller flushes both.
    int SerializeRows(TRV_DupReport* report, TRV_SqlManager* manager, uint32_t sets, uint32_t files) const;

private:
    int DoSelect(uint32_t mode);
    void DeleteFiles();
    int CopyFrom(const TRV_DupSet& other);

    uint32_t m_SetId = TRV_NO_ID;
    uint64_t m_FileSize = 0;
    uint64_t m_DiskSpace = 0;
    std::string m_Signature;
    TRV_DupFile* m_OriginalFile = nullptr;
    uint32_t m_OriginalFileId = TRV_NO_ID;
    uint32_t m_SortMode = TRV_NO_ID;
    uint32_t m_NextFileId = 0;
    int m_Filtered = 0;
    TRV_List<TRV_DupFile*> m_FileList;
    int32_t m_ActionType = TRV_DUP_ACTION_NONE;
    std::string m_ActionValue;
};
