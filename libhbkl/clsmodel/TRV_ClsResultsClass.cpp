/*
 * Counts the files put into one class and keeps detailed entries for a limited number of them,
 * then stores and reloads both as text lines, SQL rows or configuration fields. The file count and
 * total size cover the files counted, while the file pool may hold fewer entries, so the two can
 * differ. Adding, removing and merging change the totals; the text and SQL writers first ask
 * PrepareEntries how many entries to write. The readers go through ReadBody, which calls Init for
 * a new pool, takes the totals from the stored header and puts entries directly into the pool, so
 * that loading does not count them again.
 */
#include "clsmodel/TRV_ClsResultsClass.h"
#include "settings/TRV_ClsOperation.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "common/TRV_HbkLineReader.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "containers/TRV_MemPool.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileTask.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportdb/TRV_SqlRowWriter.h"
#include "reports/TRV_HbkFilePool.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_UserList.h"
#include "sql/TRV_SqlIdentifier.h"
#include "text/TRV_Time.h"

namespace {

// Names of the two total fields. The writer adds them before any entry, and the reader finds them
// by position 0 and 1, not by name, so their order is part of the stored form.
constexpr const char* FIELD_FILES = "F";
constexpr const char* FIELD_SPACE = "S";

// A file time as a timestamp of the local date and time (whole seconds);
// false for an unknown time (0) or one that has no calendar date.
bool ToTimestamp(uint64_t absTime, tagTRV_SQL_TIMESTAMP* timestamp)
{
    // On false the caller's timestamp is left as it was. The final 0 in the result is the
    // fraction, since whole seconds are kept.
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    if (absTime == 0 || !TRV_ConvertAbsTime(absTime, &date, &time))
        return false;
    *timestamp = {static_cast<int16_t>(date.Year), date.Month, date.Day, time.Hour, time.Minute, time.Second, 0};
    return true;
}

// Binds SQL NULL for a time that has no timestamp, so an unknown time stays distinguishable from a
// real date in the table.
int BindTime(TRV_SqlManager* manager, uint32_t statement, uint16_t index, uint64_t absTime)
{
    tagTRV_SQL_TIMESTAMP timestamp{};
    if (!ToTimestamp(absTime, &timestamp))
        return manager->BindNullParameter(statement, index);
    return manager->BindParameter(statement, index, timestamp);
}

// Reads one time of a version-1 entry: year, month, day, hour, minute and
// second as six numbers; an impossible date gives 0 (unknown).
int ReadTimeV1(TRV_HbkLineReader& reader, uint64_t* absTime)
{
    // A missing number returns 0 and leaves *absTime unchanged. That differs from six readable
    // numbers that form no date, which return 1 with 0 stored, so the entry survives with an
    // unknown time.
    uint32_t parts[6] = {};
    for (uint32_t& part : parts) {
        if (!reader.GetUInt32(&part))
            return 0;
    }
    tagTRV_DATE date{static_cast<uint16_t>(parts[0]), static_cast<uint16_t>(parts[1]), static_cast<uint16_t>(parts[2]),
                     0};
    tagTRV_TIME time{static_cast<uint16_t>(parts[3]), static_cast<uint16_t>(parts[4]), static_cast<uint16_t>(parts[5]),
                     0};
    *absTime = TRV_MakeAbsTime(&date, &time);
    return 1;
}

// The three times of an entry in the layout of the version; the message of
// the first one missing goes to *missing.
int ReadTimes(TRV_HbkLineReader& reader, int version, tagTRV_FILE_DATE* times, const char** missing)
{
    // Both arrays run in the stored order of creation, modification and last access, and share one
    // index. Reordering one of them alone would put times in the wrong member or report the wrong
    // message.
    uint64_t* values[3] = {&times->CreationDate, &times->ModificationDate, &times->LastAccessDate};
    static const char* const messages[3] = {"cannot get file creation date", "cannot get file modification date",
                                            "cannot get file last access date"};
    for (int i = 0; i < 3; ++i) {
        // Version 1 spends six numbers on each time and version 2 one, so the three times take 18
        // or 3 tokens. Choosing the wrong layout would shift whatever follows them on the line,
        // including the file name in the text form.
        int ok = version == 1 ? ReadTimeV1(reader, values[i]) : reader.GetUInt64(values[i]);
        if (!ok) {
            *missing = messages[i];
            return 0;
        }
    }
    return 1;
}

const char* Prefix(int version)
{
    // The text and configuration readers share one body for both versions, so the version number
    // selects the method name that appears in their messages.
    return version == 1 ? "TRV_ClsResultsClass::DeserializeV1: " : "TRV_ClsResultsClass::DeserializeV2: ";
}

int VersionOf(const char* version)
{
    // The whole text must match: "1.0" gives 1, while "1.00" or a null pointer gives 2.
    return version && strcmp(version, TRV_CLS_RESULTS_VERSION_1) == 0 ? 1 : 2;
}

}  // namespace

TRV_ClsResultsClass::TRV_ClsResultsClass()
    : m_ClassName(nullptr),
      m_ClassId(TRV_NO_ID),
      m_FileCount(0),
      m_TotalSize(0),
      m_FilterFiles(0),
      m_FilterSpace(0),
      m_FilePool(nullptr)
{
    SetObjectValid(1);
}

TRV_ClsResultsClass::~TRV_ClsResultsClass()
{
    // The pool goes through ClearAll, and the name is released with free because SetClassName
    // allocates it with malloc.
    ClearAll();
    free(m_ClassName);
}

int TRV_ClsResultsClass::SetClassName(const char* name)
{
    // The old name is released before the new one is copied, so the argument must not point into
    // the current name. If the allocation then fails, the class is left unnamed and does not fall
    // back to the old name.
    free(m_ClassName);
    m_ClassName = nullptr;
    if (!name || !*name)
        return 1;
    size_t length = strlen(name) + 1;
    m_ClassName = static_cast<char*>(malloc(length));
    if (!m_ClassName) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %ld bytes of memory", static_cast<long>(length));
        return 0;
    }
    memcpy(m_ClassName, name, length);
    return 1;
}

int TRV_ClsResultsClass::Init(uint32_t maxFiles)
{
    // Reset clears the totals and ClearAll drops the old pool, so a class can be initialised
    // repeatedly. When the new pool cannot be created, m_FilePool stays null and the totals stay
    // 0.
    Reset();
    ClearAll();
    m_FilePool = new (std::nothrow) TRV_HbkFilePool(maxFiles);
    if (!m_FilePool) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create file pool");
        return 0;
    }
    return 1;
}

int TRV_ClsResultsClass::Reset()
{
    m_FileCount = 0;
    m_TotalSize = 0;
    if (m_FilePool)
        m_FilePool->Reset();
    return 1;
}

int TRV_ClsResultsClass::ClearAll()
{
    // Only the pool goes; the counts are left alone. Clearing the pointer lets a later ClearAll,
    // such as the one in the destructor, find nothing to do.
    if (m_FilePool)
        m_FilePool->Destroy();
    m_FilePool = nullptr;
    return 1;
}

int TRV_ClsResultsClass::AddFile(uint32_t filesPerClass, TRV_MemPool* memPool, TRV_HbkPathHash* pathHash,
                                 TRV_UserList* users, const TRV_FileTask* task,
                                 TRV_ListItem<tagTRV_HBK_FILE_EX*>* prepared)
{
    // Ownership of the prepared item passed to this method with the call, so it is destroyed even
    // when there is no task to count.
    if (!task) {
        if (prepared)
            prepared->Destroy();
        return 0;
    }
    // Direct creation applies only while entries are still kept and no item was prepared. The
    // counters move after the pool has accepted the entry, so a failure leaves them unchanged.
    if (m_FileCount < filesPerClass && !prepared) {
        // The entry is made here, from the task.
        if (!m_FilePool || !m_FilePool->AddFile(memPool, pathHash, users, task))
            return 0;
        ++m_FileCount;
        m_TotalSize += task->GetSizeOnDisk();
        return 1;
    }
    // Reached with a prepared item, or when the class is already full. In the full case without an
    // item, the overload below only counts the file.
    return AddFile(filesPerClass, memPool, pathHash, users, task->GetDirName(), task->GetUserName(),
                   task->GetSizeOnDisk(), prepared);
}

int TRV_ClsResultsClass::AddFile(uint32_t filesPerClass, TRV_MemPool* memPool, TRV_HbkPathHash* pathHash,
                                 TRV_UserList* users, const char* dirName, const char* userName,
                                 uint64_t sizeOnDisk, TRV_ListItem<tagTRV_HBK_FILE_EX*>* prepared)
{
    // The limit is compared with the files counted, not with the entries in the pool. With a limit
    // of 2, the third file finds a count of 2, gets no entry, and still raises the count to 3.
    if (m_FileCount < filesPerClass) {
        if (!m_FilePool || !prepared) {
            if (prepared)
                prepared->Destroy();
            return 0;
        }
        if (!m_FilePool->AddEntry(prepared, memPool, pathHash, users, dirName, userName))
            return 0;
    } else if (prepared) {
        // The class keeps no more entries, so the item is discarded here and the directory and
        // owner names are not used.
        prepared->Destroy();
    }
    ++m_FileCount;
    m_TotalSize += sizeOnDisk;
    return 1;
}

int TRV_ClsResultsClass::RemoveFile(int filterMatched, TRV_ListItem<tagTRV_HBK_FILE_EX*>* item)
{
    if (m_FileCount == 0 || !item)
        return 0;
    // The size is read before the item leaves the pool, because the subtractions below still need
    // it. An item without an entry counts as size 0.
    uint64_t size = item->m_Item ? item->m_Item->CountedSize : 0;
    --m_FileCount;
    // The subtraction stops at zero, since an unsigned total would otherwise wrap to a huge value.
    // Removing a size of 500 from a total of 300 subtracts 300 and leaves 0.
    m_TotalSize -= size < m_TotalSize ? size : m_TotalSize;
    // The filter counters shrink only when the file matched and the filter count is above 0, so
    // that count cannot wrap either.
    if (filterMatched && m_FilterFiles) {
        --m_FilterFiles;
        m_FilterSpace -= size < m_FilterSpace ? size : m_FilterSpace;
    }
    if (m_FilePool)
        m_FilePool->RemoveFile(item);
    return 1;
}

void TRV_ClsResultsClass::MergeResults(const TRV_ClsResultsClass* other)
{
    if (!other)
        return;
    // The other class's filter counters are not added, and since its entries stay where they are,
    // this count can exceed the number of entries in the pool.
    m_FileCount += other->m_FileCount;
    m_TotalSize += other->m_TotalSize;
}

int TRV_ClsResultsClass::GetUsers(const TRV_UserList* allUsers, TRV_UserList* output) const
{
    if (!allUsers || !output)
        return 0;
    // A class without a pool has no owners to report, which is success with the output untouched.
    if (!m_FilePool)
        return 1;
    for (auto* node = m_FilePool->GetFileList()->GetHead(); node; node = node->m_Next) {
        TRV_UserInfo* user = nullptr;
        // An entry whose owner id is not in allUsers is skipped without failing. Owners are
        // carried over by name, so the ids in the output list need not agree with those in
        // allUsers.
        if (!allUsers->GetUserInfo(node->m_Item->UserId, &user) || !user)
            continue;
        TRV_UserInfo* total = nullptr;
        if (!output->AddUser(user->GetUserName(), &total) || !total)
            return 0;
        total->AddFile(node->m_Item->Size);
    }
    return 1;
}

// ---- writers

int64_t TRV_ClsResultsClass::PrepareEntries(uint32_t filesPerClass)
{
    // A missing pool counts as 0 entries, so the sort below is not reached with a null pool. With
    // 250 entries and a limit of 100, the list is sorted and 100 is returned; with 40 entries, the
    // order is left alone and 40 is returned.
    uint32_t count = m_FilePool ? m_FilePool->GetFileCount() : 0;
    uint32_t n = count < filesPerClass ? count : filesPerClass;
    if (n < count && !m_FilePool->SortFileList())
        return -1;
    // The 64-bit result can hold any 32-bit count and still leave -1 free to mean failure.
    return n;
}

int TRV_ClsResultsClass::Serialize(TRV_StringStor* store, uint32_t filesPerClass)
{
    if (!store)
        return 0;
    // This must run before the list is walked, because sorting changes which entries come first
    // and so which ones are written.
    int64_t n = PrepareEntries(filesPerClass);
    if (n < 0)
        return 0;
    // The third number tells the reader how many entry lines follow. A class of 1000 files with
    // 250 entries and a limit of 100 writes 1000, the total size and 100.
    if (!store->WriteString("%" PRIu32 " %" PRIu64 " %" PRIu32, m_FileCount, m_TotalSize, static_cast<uint32_t>(n)))
        return 0;
    int64_t written = 0;
    for (auto* node = m_FilePool ? m_FilePool->GetFileList()->GetHead() : nullptr; node && written < n;
         node = node->m_Next, ++written) {
        const tagTRV_HBK_FILE_EX* e = node->m_Item;
        // The file name goes last because the reader takes the rest of the line as the name, which
        // lets a name contain spaces.
        if (!store->WriteString("%" PRIu32 " %" PRIu64 " %" PRIu32 " %" PRIu32 " %" PRIu64 " %" PRIu64 " %" PRIu64
                                " %s",
                                e->PathId, e->Size, e->Attributes, e->UserId, e->FileDate.CreationDate,
                                e->FileDate.ModificationDate, e->FileDate.LastAccessDate, e->FileName))
            return 0;
    }
    return 1;
}

int TRV_ClsResultsClass::Serialize(TRV_SqlManager* manager, const char* classesTable, const char* filesTable,
                                   uint32_t groupRowId, uint32_t filesPerClass)
{
    if (!manager)
        return 0;
    // Table names are joined into the statement text, as SQL has no parameter markers for them, so
    // both must be plain identifiers. The message shows the first name that fails, or an empty
    // text if it is null.
    if (!TRV_SqlIsIdentifier(classesTable) || !TRV_SqlIsIdentifier(filesTable)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsResultsClass::Serialize: Invalid table name - %s",
                   TRV_SqlIsIdentifier(classesTable) ? (filesTable ? filesTable : "")
                                                     : (classesTable ? classesTable : ""));
        return 0;
    }
    TRV_SqlRowWriter writer(manager);
    // From here on each way out passes through writer.End, with 0 for failure, so the writer is
    // told the outcome.
    if (!writer.IsReady())
        return writer.End(0);
    uint32_t statement = writer.GetStatement();
    // The id is taken before the class row is inserted because it is used twice: as the id of that
    // row and as the cid of each file row, which ties the files to their class.
    uint32_t rowId = manager->GetNextClassId();
    std::string sql =
        std::string("INSERT INTO ") + classesTable + " ( id, gid, tfiles, tspace, name ) VALUES ( ?, ?, ?, ?, ? )";
    int ok = manager->PrepareStatement(statement, sql.c_str()) && manager->BindParameter(statement, 1, rowId) &&
             manager->BindParameter(statement, 2, groupRowId) && manager->BindParameter(statement, 3, m_FileCount) &&
             manager->BindParameter(statement, 4, m_TotalSize) &&
             manager->BindTextParameter(statement, 5, m_ClassName, TRV_SQL_TEXT_WIDTH) &&
             manager->ExecutePrepared(statement);
    if (ok) {
        int64_t n = PrepareEntries(filesPerClass);
        // A failed sort is not an SQL error, so this leaves without the statement report below.
        if (n < 0)
            return writer.End(0);
        // A positive n also proves that the pool exists, which is why the loop uses it without a
        // check. A class with no entries gets its class row alone.
        if (n > 0) {
            sql = std::string("INSERT INTO ") + filesTable +
                  " ( cid, did, size, attrs, uid, cdt, mdt, adt, name ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ? )";
            // Many rows an execute; every value is still a bound parameter.
            ok = manager->PrepareBatchInsert(statement, filesTable,
                                             "cid, did, size, attrs, uid, cdt, mdt, adt, name", 9);
            int64_t written = 0;
            // The nine bindings follow the column order of the batch insert. The first failure
            // clears ok, which ends the loop and also skips the flush.
            for (auto* node = m_FilePool->GetFileList()->GetHead(); ok && node && written < n;
                 node = node->m_Next, ++written) {
                const tagTRV_HBK_FILE_EX* e = node->m_Item;
                // INT columns are signed: 32-bit bit fields and the no-owner id go in as their bit pattern.
                ok = manager->BindParameter(statement, 1, rowId) && manager->BindParameter(statement, 2, e->PathId) &&
                     manager->BindParameter(statement, 3, e->Size) &&
                     manager->BindParameter(statement, 4, static_cast<int32_t>(e->Attributes)) &&
                     manager->BindParameter(statement, 5, static_cast<int32_t>(e->UserId)) &&
                     BindTime(manager, statement, 6, e->FileDate.CreationDate) &&
                     BindTime(manager, statement, 7, e->FileDate.ModificationDate) &&
                     BindTime(manager, statement, 8, e->FileDate.LastAccessDate) &&
                     manager->BindTextParameter(statement, 9, e->FileName, TRV_SQL_NAME_WIDTH) &&
                     manager->AddBatchRow(statement);
            }
            // Rows still waiting in the batch are sent here; without this call, a last, partly
            // filled batch would not reach the table.
            ok = ok && manager->FlushBatch(statement);
        }
    }
    if (!ok) {
        // sql holds the text of the last statement attempted, so the message shows either the
        // class insert or the file insert.
        TRV_REPORT(TRV_LEVEL_ERROR, "Error executing SQL statement: %s", sql.c_str());
        manager->ReportSqlErrors(statement);
    }
    return writer.End(ok);
}

int TRV_ClsResultsClass::Serialize(TRV_ConfigObj* object) const
{
    // The count must be added before the size, because the reader takes them by position.
    if (!object || !object->AddField(FIELD_FILES, m_FileCount, 0) || !object->AddField(FIELD_SPACE, m_TotalSize, 0))
        return 0;
    // Unlike the text and SQL forms, this one writes the whole pool in its present order, with no
    // limit and no sort, so the method can be const.
    for (auto* node = m_FilePool ? m_FilePool->GetFileList()->GetHead() : nullptr; node; node = node->m_Next) {
        const tagTRV_HBK_FILE_EX* e = node->m_Item;
        // The longest value fits: three 32-bit numbers of 10 digits, four 64-bit numbers of 20
        // digits and six spaces make 116 characters, plus the terminating zero.
        char value[160];
        snprintf(value, sizeof(value),
                 "%" PRIu32 " %" PRIu64 " %" PRIu32 " %" PRIu32 " %" PRIu64 " %" PRIu64 " %" PRIu64, e->PathId,
                 e->Size, e->Attributes, e->UserId, e->FileDate.CreationDate, e->FileDate.ModificationDate,
                 e->FileDate.LastAccessDate);
        if (!object->AddField(e->FileName, value, 0))
            return 0;
    }
    return 1;
}

// ---- readers

int TRV_ClsResultsClass::Deserialize(TRV_StringStor* store, TRV_MemPool* memPool, uint32_t keepFiles,
                                     const char* version)
{
    return VersionOf(version) == 1 ? DeserializeV1(store, memPool, keepFiles)
                                   : DeserializeV2(store, memPool, keepFiles);
}

int TRV_ClsResultsClass::Deserialize(const TRV_ConfigObj* object, TRV_MemPool* memPool, uint32_t keepFiles,
                                     const char* version)
{
    return VersionOf(version) == 1 ? DeserializeV1(object, memPool, keepFiles)
                                   : DeserializeV2(object, memPool, keepFiles);
}

int TRV_ClsResultsClass::DeserializeV1(TRV_StringStor* store, TRV_MemPool* memPool, uint32_t keepFiles)
{
    return ReadBody(store, memPool, keepFiles, 1);
}

int TRV_ClsResultsClass::DeserializeV2(TRV_StringStor* store, TRV_MemPool* memPool, uint32_t keepFiles)
{
    return ReadBody(store, memPool, keepFiles, 2);
}

int TRV_ClsResultsClass::DeserializeV1(const TRV_ConfigObj* object, TRV_MemPool* memPool, uint32_t keepFiles)
{
    return ReadBody(object, memPool, keepFiles, 1);
}

int TRV_ClsResultsClass::DeserializeV2(const TRV_ConfigObj* object, TRV_MemPool* memPool, uint32_t keepFiles)
{
    return ReadBody(object, memPool, keepFiles, 2);
}

int TRV_ClsResultsClass::ReadBody(TRV_StringStor* store, TRV_MemPool* memPool, uint32_t keepFiles, int version)
{
    const char* prefix = Prefix(version);
    // Init runs before anything is parsed, so a later failure leaves the class with its old
    // contents gone and possibly partly filled.
    if (!store || !Init(keepFiles))
        return 0;
    const char* line = nullptr;
    if (!store->GetNextString(&line)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%scannot get class descriptor string", prefix);
        return 0;
    }
    TRV_HbkLineReader descriptor(line);
    uint32_t files = 0;
    uint64_t space = 0;
    uint32_t count = 0;
    if (!descriptor.GetUInt32(&files)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%scannot get class file count token", prefix);
        return 0;
    }
    if (!descriptor.GetUInt64(&space)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%scannot get class total space token", prefix);
        return 0;
    }
    if (!descriptor.GetUInt32(&count)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%scannot get class actual file count token", prefix);
        return 0;
    }
    // The totals come from the descriptor and not from the entries read, since the stored entries
    // may be only part of the files counted.
    m_FileCount = files;
    m_TotalSize = space;
    // The loop takes exactly as many lines as the descriptor announces, which leaves the store at
    // whatever follows this class.
    for (uint32_t read = 0; read < count; ++read) {
        if (!store->GetNextString(&line)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%scannot get next file descriptor string (AF=%" PRIu32 ", CF=%" PRIu32 ")",
                       prefix, count, read);
            return 0;
        }
        TRV_HbkLineReader reader(line);
        uint32_t pathId = 0;
        uint64_t size = 0;
        uint32_t attributes = 0;
        uint32_t owner = 0;
        tagTRV_FILE_DATE times{};
        const char* missing = nullptr;
        if (!reader.GetUInt32(&pathId))
            missing = "cannot get file path ID token";
        else if (!reader.GetUInt64(&size))
            missing = "cannot get file size token";
        else if (!reader.GetUInt32(&attributes))
            missing = "cannot get file attributes token";
        else if (!reader.GetUInt32(&owner))
            missing = "cannot get file user ID token";
        else
            ReadTimes(reader, version, &times, &missing);
        // ReadTimes reports through this pointer as well, so its return value is not needed here,
        // and one test covers all the numeric tokens.
        if (missing) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s%s", prefix, missing);
            return 0;
        }
        const char* name = reader.GetRest();
        // An entry without a name ends a version 1 read, while version 2 reports it and goes on.
        // Its line has been consumed and is counted in the loop, so the following entries stay in
        // step.
        if (!*name) {
            if (version == 1) {
                TRV_REPORT(TRV_LEVEL_ERROR, "%sthe file name is invalid (AF=%" PRIu32 ", CF=%" PRIu32 ")", prefix,
                           count, read);
                return 0;
            }
            TRV_REPORT(TRV_LEVEL_ERROR, "%sfile without file name detected", prefix);
            continue;
        }
        // The entry goes to the pool and not through the class's own AddFile, which would add it
        // to the totals already taken from the descriptor.
        if (!m_FilePool->AddFile(memPool, pathId, name, size, attributes, owner, &times)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%scannot add file to the file pool (AF=%" PRIu32 ", CF=%" PRIu32 ")", prefix,
                       count, read);
            return 0;
        }
    }
    return 1;
}

int TRV_ClsResultsClass::ReadBody(const TRV_ConfigObj* object, TRV_MemPool* memPool, uint32_t keepFiles,
                                  int version)
{
    const char* prefix = Prefix(version);
    if (!object)
        return 0;
    if (!Init(keepFiles)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%scannot init file pool", prefix);
        return 0;
    }
    TRV_Field* filesField = nullptr;
    TRV_Field* spaceField = nullptr;
    uint32_t files = 0;
    uint64_t space = 0;
    // The order of the tests matters: both fields must have been found before their values are
    // parsed. The totals are assigned only after both numbers were read.
    if (!object->GetFieldByIndex(0, &filesField) || !object->GetFieldByIndex(1, &spaceField) ||
        !TRV_HbkLineReader(filesField->GetValue()).GetUInt32(&files) ||
        !TRV_HbkLineReader(spaceField->GetValue()).GetUInt64(&space)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%sinvalid file format", prefix);
        return 0;
    }
    m_FileCount = files;
    m_TotalSize = space;
    // Entries start at index 2, after the two totals. The file name is the field's name and the
    // value holds only numbers, so no name has to be parsed out of it.
    for (uint32_t i = 2; i < object->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!object->GetFieldByIndex(i, &field))
            break;
        TRV_HbkLineReader reader(field->GetKind() == TRV_FIELD_KIND_OBJECT ? "" : field->GetValue());
        uint32_t pathId = 0;
        uint64_t size = 0;
        uint32_t attributes = 0;
        uint32_t owner = 0;
        tagTRV_FILE_DATE times{};
        const char* missing = nullptr;
        // The chain stops at the first token that cannot be read. The entry is added only after
        // all its numbers, including the three times, are known, so an incomplete one does not
        // enter the pool.
        if (!reader.GetUInt32(&pathId))
            missing = "cannot get path ID token";
        else if (!reader.GetUInt64(&size))
            missing = "cannot get file size token";
        else if (!reader.GetUInt32(&attributes))
            missing = "cannot get file attributes token";
        else if (!reader.GetUInt32(&owner))
            missing = "cannot get user ID token";
        else if (ReadTimes(reader, version, &times, &missing) &&
                 !m_FilePool->AddFile(memPool, pathId, field->GetName(), size, attributes, owner, &times))
            missing = "cannot add file to the file pool";
        if (missing) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s%s", prefix, missing);
            return 0;
        }
    }
    return 1;
}

int TRV_ClsResultsClass::AddFile(const TRV_ClsOperation* operation, TRV_MemPool* memPool,
                                 TRV_HbkPathHash* pathHash, TRV_UserList* users, const TRV_FileTask* task)
{
    if (!operation)
        return 0;
    // No prepared item is passed, so the entry is made from the task if the class still keeps
    // files. A null task is turned down by the called overload.
    return AddFile(operation->GetFilesPerClass(), memPool, pathHash, users, task);
}
