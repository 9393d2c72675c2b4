/*
 * Holds one group of equal files and carries it between memory, a line-based text form and
 * database rows. The list nodes hold plain pointers that the set itself deletes, and the pointer
 * to the original is a second, non-owning reference to one of those files. Choosing an original
 * depends on sorting first, because the head of the sorted list becomes the original. The text
 * reader takes lines in the order the text writer produces them and looks up the original once its
 * files exist. The database writer prepares two statements and leaves the rows to SerializeRows.
 */
#include "dup/TRV_DupSet.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "configobj/TRV_StringStor.h"
#include "core/TRV_Reporter.h"
#include "dup/TRV_DupReport.h"
#include "fs/TRV_Path.h"
#include "reportdb/TRV_SqlManager.h"
#include "reports/TRV_HbkPathHash.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr const char* kVersionOne = "1.0";
constexpr const char* kVersionTwo = "2.0";
// The signature field of a set without a signature.
constexpr const char* kNoSignature = "-";

// Reads blank-separated decimal numbers off the front of a line; Rest gives
// what follows exactly one blank after the last number read.
class LineReader {
public:
    explicit LineReader(const char* text) : m_At(text) {}

    // Skips leading blanks, then takes an optional minus and digits that must end at a blank or at
    // the end of the line, so "12x" fails. On failure the value is left alone but the position may
    // have moved, so callers give up on the whole line.
    bool Number(uint64_t* value)
    {
        while (*m_At == ' ')
            ++m_At;
        if (*m_At == '-') {
            // A signed -1 stands for "none" in older writers.
            ++m_At;
            // The sign is folded into the unsigned result: "-1" becomes 18446744073709551615,
            // which Number32 then cuts to 4294967295.
            uint64_t magnitude = 0;
            if (!Digits(&magnitude))
                return false;
            *value = static_cast<uint64_t>(-static_cast<int64_t>(magnitude));
            return true;
        }
        return Digits(value);
    }
    bool Number32(uint32_t* value)
    {
        uint64_t wide = 0;
        if (!Number(&wide))
            return false;
        *value = static_cast<uint32_t>(wide);
        return true;
    }
    // The next blank-separated word.
    bool Word(std::string* word)
    {
        while (*m_At == ' ')
            ++m_At;
        const char* start = m_At;
        while (*m_At && *m_At != ' ')
            ++m_At;
        word->assign(start, static_cast<size_t>(m_At - start));
        return !word->empty();
    }
    // The text after the one blank that ends the last field (may be empty).
    const char* Rest() const { return *m_At == ' ' ? m_At + 1 : m_At; }

private:
    bool Digits(uint64_t* value)
    {
        // At least one digit is required, so a missing field is an error instead of a zero.
        if (*m_At < '0' || *m_At > '9')
            return false;
        uint64_t result = 0;
        while (*m_At >= '0' && *m_At <= '9')
            result = result * 10 + static_cast<uint64_t>(*m_At++ - '0');
        if (*m_At && *m_At != ' ')
            return false;
        *value = result;
        return true;
    }

    const char* m_At;
};

// A version-1.0 date: year month day hour minute second.
bool ReadOldDate(LineReader* reader, uint64_t* absTime)
{
    // All six numbers must be present; if one is missing, the caller's date stays unchanged. The
    // line "2005 3 14 9 26 53" fills the date with 2005, 3, 14 and the time with 9, 26, 53.
    uint32_t parts[6] = {};
    for (uint32_t& part : parts) {
        if (!reader->Number32(&part))
            return false;
    }
    tagTRV_DATE date{static_cast<uint16_t>(parts[0]), static_cast<uint16_t>(parts[1]),
                     static_cast<uint16_t>(parts[2]), 0};
    tagTRV_TIME time{static_cast<uint16_t>(parts[3]), static_cast<uint16_t>(parts[4]),
                     static_cast<uint16_t>(parts[5]), 0};
    *absTime = TRV_MakeAbsTime(&date, &time);
    return true;
}

// Converts a date for a database column. A date of 0 means no date and succeeds with the
// placeholder 1601-01-01 00:00:00, so a file without a date still gets a row; only a failed
// conversion returns 0.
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

}  // namespace

TRV_DupSet::TRV_DupSet()
{
    SetObjectValid(1);
}

TRV_DupSet::~TRV_DupSet()
{
    DeleteFiles();
}

TRV_DupSet::TRV_DupSet(const TRV_DupSet& other) : TRV_Object(other)
{
    CopyFrom(other);
}

TRV_DupSet& TRV_DupSet::operator=(const TRV_DupSet& other)
{
    // Assigning a set to itself must stop here, because CopyFrom begins by deleting the files it
    // would then read.
    if (this != &other)
        CopyFrom(other);
    return *this;
}

// Replaces the content with a deep copy, keeping the list order and each node's id. If a file
// cannot be copied, the result is 0 and the set keeps the scalar fields and the files copied so
// far.
int TRV_DupSet::CopyFrom(const TRV_DupSet& other)
{
    ClearAll();
    m_SetId = other.m_SetId;
    m_FileSize = other.m_FileSize;
    m_DiskSpace = other.m_DiskSpace;
    m_Signature = other.m_Signature;
    m_OriginalFileId = other.m_OriginalFileId;
    m_SortMode = other.m_SortMode;
    m_Filtered = other.m_Filtered;
    m_ActionType = other.m_ActionType;
    m_ActionValue = other.m_ActionValue;
    int ok = 1;
    for (auto* node = other.m_FileList.GetHead(); node; node = node->m_Next) {
        auto* copy = new (std::nothrow) TRV_DupFile(*node->m_Item);
        if (!copy || !m_FileList.AddItemToTail(copy, node->m_Id)) {
            delete copy;
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_DupFile");
            ok = 0;
            break;
        }
        // The original has to point into this set's own list; taking over the other set's pointer
        // would leave it dangling once that set is gone.
        if (node->m_Item == other.m_OriginalFile)
            m_OriginalFile = copy;
    }
    // ClearAll reset both id counters, so they are carried over last; files added to the copy then
    // continue the numbering of the source.
    m_NextFileId = other.m_NextFileId;
    m_FileList.SetNextItemId(other.m_FileList.GetNextItemId());
    return ok;
}

// The file is deleted before its node because the list holds only the pointer. The original is
// cleared as well, since it referred to one of the deleted files.
void TRV_DupSet::DeleteFiles()
{
    TRV_DupFile* file = nullptr;
    while (m_FileList.GetHeadItem(&file)) {
        delete file;
        m_FileList.DeleteHeadItem();
    }
    m_FileList.SetNextItemId(0);
    m_OriginalFile = nullptr;
}

int TRV_DupSet::Init(const TRV_DupOperation* /*operation*/, TRV_Event* /*stopEvent*/)
{
    return InitManualSelect();
}

// Only the files, the id counters and the original pointer are reset. Sizes, signature, action and
// the stored original id survive, so a caller that reuses the set must overwrite them.
int TRV_DupSet::ClearAll()
{
    DeleteFiles();
    m_NextFileId = 0;
    return 1;
}

// Null counts as empty text, and longer text is cut to the limit: 300 characters become 259.
void TRV_DupSet::SetSignature(const char* signature)
{
    m_Signature.assign(signature ? signature : "");
    if (m_Signature.size() > TRV_DUP_SIGNATURE_LENGTH)
        m_Signature.resize(TRV_DUP_SIGNATURE_LENGTH);
}

void TRV_DupSet::SetActionValue(const char* value)
{
    m_ActionValue.assign(value ? value : "");
    if (m_ActionValue.size() > TRV_DUP_ACTION_VALUE_LENGTH)
        m_ActionValue.resize(TRV_DUP_ACTION_VALUE_LENGTH);
}

int TRV_DupSet::AddFile(uint32_t id, TRV_DupFile** file)
{
    if (file)
        *file = nullptr;
    auto* created = new (std::nothrow) TRV_DupFile();
    if (!created) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_DupFile");
        return 0;
    }
    // With a next id of 3, passing TRV_NO_ID creates file 3 and moves the next id to 4. Passing 7
    // after that moves it to 8, while passing 5 later leaves it at 8, so automatic ids stay above
    // the ids already used here.
    if (id == TRV_NO_ID)
        id = m_NextFileId;
    created->SetFileId(id);
    if (!m_FileList.AddItemToTail(created, id)) {
        delete created;
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_DupFile");
        return 0;
    }
    if (id >= m_NextFileId && id != TRV_NO_ID)
        m_NextFileId = id + 1;
    if (file)
        *file = created;
    return 1;
}

// The set takes ownership only when the result is 1; after a 0 the caller still holds the file.
int TRV_DupSet::AddFile(TRV_DupFile* file)
{
    if (!file)
        return 0;
    uint32_t id = 0;
    if (!m_FileList.AddItemToTail(file, &id))
        return 0;
    file->SetFileId(id);
    return 1;
}

int TRV_DupSet::GetFile(uint32_t id, TRV_DupFile** file) const
{
    return m_FileList.GetItem(id, file);
}

uint32_t TRV_DupSet::GetSelectedFileCount() const
{
    uint32_t count = 0;
    for (auto* node = m_FileList.GetHead(); node; node = node->m_Next)
        count += node->m_Item->GetSelected() ? 1 : 0;
    return count;
}

int TRV_DupSet::SelectAll()
{
    // Overwrites every mark, so earlier selections do not matter. With no original set, the
    // comparison holds for each file and all of them are selected.
    for (auto* node = m_FileList.GetHead(); node; node = node->m_Next)
        node->m_Item->SetSelected(node->m_Item != m_OriginalFile);
    return 1;
}

int TRV_DupSet::UnselectAll()
{
    for (auto* node = m_FileList.GetHead(); node; node = node->m_Next)
        node->m_Item->SetSelected(0);
    return 1;
}

// An unknown mode makes all files equal, and since SortFiles uses a stable sort, the present order
// then remains.
int TRV_DupSet::Compare(const TRV_DupFile* a, const TRV_DupFile* b) const
{
    const uint64_t first = a->GetModificationDate();
    const uint64_t second = b->GetModificationDate();
    int order = first > second ? 1 : (first < second ? -1 : 0);
    switch (m_SortMode) {
    case TRV_DUP_SORT_OLDEST_FIRST:
        return order;
    case TRV_DUP_SORT_NEWEST_FIRST:
        return -order;
    default:
        return 0;
    }
}

int TRV_DupSet::SortFiles(uint32_t mode)
{
    // The mode must be stored before sorting because Compare reads it from the member; it is kept
    // even when there is nothing to sort.
    m_SortMode = mode;
    const uint32_t count = m_FileList.Count();
    if (count <= 1)
        return 1;
    std::vector<TRV_ListItem<TRV_DupFile*>*> nodes;
    try {
        nodes.reserve(count);
    } catch (const std::bad_alloc&) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %ld bytes of memory",
                   static_cast<long>(count * sizeof(TRV_DupFile*)));
        return 0;
    }
    for (auto* node = m_FileList.GetHead(); node; node = node->m_Next)
        nodes.push_back(node);
    // Stability matters for equal dates: those files keep their relative order, so the choice of
    // the original is repeatable.
    std::stable_sort(nodes.begin(), nodes.end(), [this](const auto* a, const auto* b) {
        return Compare(a->m_Item, b->m_Item) < 0;
    });
    // Relink the same nodes in the new order: ids, items and names stay.
    // The first node stays linked so that the others have a tail to follow.
    for (size_t i = 1; i < nodes.size(); ++i)
        m_FileList.RemoveListItem(nodes[i]);
    // For a list A, B, C that sorts to B, C, A, the loop above leaves only B linked, and this one
    // appends C and then A at the tail.
    for (size_t i = 1; i < nodes.size(); ++i)
        m_FileList.InsertItemAfter(nodes[i], m_FileList.GetTail());
    return 1;
}

// Clears the mark of the new original only. An empty set succeeds and has no original assigned.
int TRV_DupSet::InitManualSelect()
{
    if (!SortFiles(TRV_DUP_SORT_OLDEST_FIRST))
        return 0;
    TRV_DupFile* first = nullptr;
    if (m_FileList.GetHeadItem(&first)) {
        m_OriginalFile = first;
        first->SetSelected(0);
    }
    return 1;
}

// The sort has to come before the head is read, and the original has to be set before SelectAll,
// which skips it. If sorting fails, the marks are already cleared but the original is unchanged.
int TRV_DupSet::DoSelect(uint32_t mode)
{
    UnselectAll();
    if (!SortFiles(mode))
        return 0;
    TRV_DupFile* first = nullptr;
    if (!m_FileList.GetHeadItem(&first))
        return 1;
    m_OriginalFile = first;
    SelectAll();
    return 1;
}

int TRV_DupSet::BuildActionTypeDescr(const TRV_HbkPathHash* pathHash, char* buffer, uint32_t length) const
{
    // A null buffer or a length of 0 counts as success, with nothing written.
    if (!buffer || !length)
        return 1;
    auto originalPath = [&](std::string* out) {
        if (!m_OriginalFile)
            return false;
        // Without a path hash or a known directory, the text falls back to a slash and the name,
        // for example "Hard Link To: /a.txt". Without an original, the caller gets false and uses
        // the bare action name.
        const char* dir = pathHash ? pathHash->GetPath(m_OriginalFile->GetPathId()) : nullptr;
        const char* name = m_OriginalFile->GetName() ? m_OriginalFile->GetName() : "";
        char full[TRV_MAX_PATH * 2];
        if (dir && TRV_PathJoin(dir, name, full, sizeof(full)))
            *out = full;
        else
            *out = std::string(dir ? dir : "") + "/" + name;
        return true;
    };
    std::string text;
    std::string path;
    switch (m_ActionType) {
    case 1:
        text = originalPath(&path) ? "Shortcut To: " + path : "Shortcut";
        break;
    case 2:
        text = "Delete";
        break;
    case 3:
        text = "Move To: " + m_ActionValue;
        break;
    case 4:
        text = "Compress";
        break;
    case 5:
        text = "Compress and Move To: " + m_ActionValue;
        break;
    case 6:
        text = originalPath(&path) ? "Hard Link To: " + path : "Hard Link";
        break;
    default:
        text = "None";
        break;
    }
    TRV_StrnCpy(buffer, text.c_str(), length);
    return 1;
}

const char* TRV_DupSet::GetActionTypeIcon() const
{
    // The numbers are the same action types that BuildActionTypeDescr spells out, so a new type
    // needs a case in both. TRV_DUP_ACTION_NONE ends in the default.
    switch (m_ActionType) {
    case 1:
        return ":/images/link_16px.png";
    case 2:
        return ":/images/file_delete_16px.png";
    case 3:
        return ":/images/file_move_16px.png";
    case 4:
        return ":/images/gzip_file_16px.png";
    case 5:
        return ":/images/gzip_move_16px.png";
    case 6:
        return ":/images/hard_link_16px.png";
    default:
        return ":/images/ask_16px.png";
    }
}

uint32_t TRV_DupSet::CalcWriteTime(const tagTRV_DATE_TIME& t)
{
    // The subtracted hours equal 1980 * 8760 + 720 + 24, so 1980-01-01 00:00:00 yields 0 and
    // 1980-02-01 yields 2592000. With 30-day months, January 31 and February 1 give the same value
    // at the same time of day.
    const uint64_t hours = static_cast<uint64_t>(t.Date.Year) * 8760 + static_cast<uint64_t>(t.Date.Month) * 720 +
                           static_cast<uint64_t>(t.Date.Day) * 24 + t.Time.Hour;
    return static_cast<uint32_t>(((hours - 17345544) * 60 + t.Time.Minute) * 60 + t.Time.Second);
}

// ---- text form

int TRV_DupSet::Serialize(TRV_DupReport* report, TRV_StringStor* store) const
{
    if (!store)
        return 0;
    // The file id is written instead of a pointer; the reader uses it to find the original again.
    const uint32_t originalId = m_OriginalFile ? m_OriginalFile->GetFileId() : TRV_NO_ID;
    // An empty signature needs the "-" because the reader skips repeated blanks and would
    // otherwise take the action value for the signature. The action value comes last since it may
    // contain blanks. An action type of -1 is written as 4294967295 and turns back into -1 when
    // read.
    if (!store->WriteString("%" PRIu32 " %" PRIu64 " %" PRIu32 " %" PRIu32 " %s %s", m_SetId, m_FileSize, originalId,
                            static_cast<uint32_t>(m_ActionType), m_Signature.empty() ? kNoSignature : m_Signature.c_str(),
                            m_ActionValue.c_str())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupSet::Serialize: cannot write duplicate files set descriptor");
        return 0;
    }
    if (!store->WriteString("%" PRIu32, m_FileList.Count())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupSet::Serialize: cannot write duplicate set file count");
        return 0;
    }
    for (auto* node = m_FileList.GetHead(); node; node = node->m_Next) {
        const TRV_DupFile* f = node->m_Item;
        if (!store->WriteString("%" PRIu32 " %u %" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRIu32 " %" PRIu32 " %" PRIu32
                                " %s",
                                f->GetFileId(), f->GetSelected() ? 1u : 0u, f->GetCreationDate(),
                                f->GetModificationDate(), f->GetLastAccessDate(), f->GetUserId(), f->GetPathId(),
                                f->GetAttributes(), f->GetName() ? f->GetName() : "")) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupSet::Serialize: cannot write duplicate file descriptor");
            return 0;
        }
        if (report)
            report->AddProgressFile();
    }
    return 1;
}

// A result of 0 can leave a partly filled set: the fields and files read before the bad line stay,
// and the set still owns them.
int TRV_DupSet::Deserialize(TRV_DupReport* report, TRV_StringStor* store, const char* version)
{
    if (!store)
        return 0;
    ClearAll();
    // Needed because ClearAll keeps the signature and the older layouts have none to replace it.
    m_Signature.clear();
    // The version text is matched exactly. "1.0" and "2.0" select the older layouts, and any other
    // text, or null, is read as the current one.
    const bool firstForm = version && strcmp(version, kVersionOne) == 0;
    // Reports since 2.0 keep the signature on the set line.
    const bool withSignature = !firstForm && !(version && strcmp(version, kVersionTwo) == 0);
    std::string line;
    if (!store->GetNextString(line))
        return 0;
    uint32_t originalId = TRV_NO_ID;
    uint32_t actionType = 0;
    {
        LineReader reader(line.c_str());
        if (!reader.Number32(&m_SetId) || !reader.Number(&m_FileSize) || !reader.Number32(&originalId) ||
            !reader.Number32(&actionType))
            return 0;
        if (withSignature) {
            std::string signature;
            if (!reader.Word(&signature))
                return 0;
            SetSignature(signature == kNoSignature ? "" : signature.c_str());
        }
        // Rest drops a single blank, so a value that starts with a blank keeps it.
        SetActionValue(reader.Rest());
    }
    m_ActionType = static_cast<int32_t>(actionType);
    m_OriginalFileId = originalId;
    if (!store->GetNextString(line))
        return 0;
    uint32_t count = 0;
    {
        LineReader reader(line.c_str());
        if (!reader.Number32(&count))
            return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (!store->GetNextString(line))
            return 0;
        LineReader reader(line.c_str());
        uint32_t fileId = 0, selected = 0, userId = 0, pathId = 0, attributes = 0;
        uint64_t dates[3] = {};
        if (!reader.Number32(&fileId) || !reader.Number32(&selected))
            return 0;
        for (uint64_t& date : dates) {
            if (!(firstForm ? ReadOldDate(&reader, &date) : reader.Number(&date)))
                return 0;
        }
        if (!reader.Number32(&userId) || !reader.Number32(&pathId))
            return 0;
        // Version 1.0 lines have no attributes field, and reading one there would consume the
        // start of the name; the value stays 0.
        if (!firstForm && !reader.Number32(&attributes))
            return 0;
        auto* file = new (std::nothrow) TRV_DupFile();
        if (!file) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create TRV_DupFile");
            return 0;
        }
        file->SetFileId(fileId);
        // File lines carry no size; the files of a set share the one from the set line.
        file->SetFileSize(m_FileSize);
        file->SetSelected(selected != 0);
        file->SetDate({dates[0], dates[1], dates[2]});
        file->SetUserId(userId);
        file->SetPathId(pathId);
        file->SetAttributes(attributes);
        file->SetName(reader.Rest());
        if (!m_FileList.AddItemToTail(file, fileId)) {
            delete file;
            return 0;
        }
        if (report)
            report->AddProgressFile();
    }
    // Done after the loop because the set line names the original before its file has been read.
    // An id that matches no file leaves the set without an original.
    if (m_OriginalFileId != TRV_NO_ID) {
        TRV_DupFile* original = nullptr;
        if (GetFile(m_OriginalFileId, &original))
            m_OriginalFile = original;
    }
    // Recomputed because the text form omits it: three files of 1000 bytes give 3000.
    m_DiskSpace = static_cast<uint64_t>(m_FileList.Count()) * m_FileSize;
    return 1;
}

// ---- report-database rows

int TRV_DupSet::SerializeRows(TRV_DupReport* report, TRV_SqlManager* manager, uint32_t sets, uint32_t files) const
{
    if (!manager)
        return 0;
    // The row id comes from the manager, not from m_SetId, and is repeated in column 1 of each
    // file row to tie the files to their set.
    const uint32_t rowId = manager->GetNextSetId();
    const int32_t originalId = m_OriginalFile ? static_cast<int32_t>(m_OriginalFile->GetFileId()) : -1;
    // Parameter numbers follow the order of TRV_DUP_SET_COLUMNS, so a change there must be made
    // here too. The chain stops at the first failed bind, before the row is added. An empty
    // signature is stored as empty text, without the "-" of the text form.
    int ok = manager->BindParameter(sets, 1, rowId) && manager->BindParameter(sets, 2, m_FileList.Count()) &&
             manager->BindParameter(sets, 3, m_FileSize) && manager->BindParameter(sets, 4, m_DiskSpace) &&
             manager->BindParameter(sets, 5, originalId) && manager->BindParameter(sets, 6, m_ActionType) &&
             manager->BindTextParameter(sets, 7, m_ActionValue.c_str(), TRV_SQL_PATH_WIDTH) &&
             manager->BindTextParameter(sets, 8, m_Signature.c_str(), TRV_MAX_NAME) && manager->AddBatchRow(sets);
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error executing SQL statement: %s", "INSERT INTO <sets>");
        manager->ReportSqlErrors(sets);
        return 0;
    }
    for (auto* node = m_FileList.GetHead(); node; node = node->m_Next) {
        const TRV_DupFile* f = node->m_Item;
        tagTRV_SQL_TIMESTAMP cdt{}, mdt{}, adt{};
        // Columns 4 to 6 take the converted dates, so all three conversions must succeed before
        // anything is bound for this file.
        ok = TimestampOf(f->GetCreationDate(), &cdt) && TimestampOf(f->GetModificationDate(), &mdt) &&
             TimestampOf(f->GetLastAccessDate(), &adt) && manager->BindParameter(files, 1, rowId) &&
             manager->BindParameter(files, 2, f->GetFileId()) &&
             manager->BindParameter(files, 3, static_cast<uint32_t>(f->GetSelected() ? 1 : 0)) &&
             manager->BindParameter(files, 4, cdt) && manager->BindParameter(files, 5, mdt) &&
             manager->BindParameter(files, 6, adt) && manager->BindParameter(files, 7, f->GetUserId()) &&
             manager->BindParameter(files, 8, f->GetPathId()) &&
             manager->BindTextParameter(files, 9, f->GetName() ? f->GetName() : "", TRV_SQL_PATH_WIDTH) &&
             manager->BindParameter(files, 10, f->GetAttributes()) && manager->AddBatchRow(files);
        if (!ok) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Error executing SQL statement: %s", "INSERT INTO <files>");
            manager->ReportSqlErrors(files);
            return 0;
        }
        if (report)
            report->AddProgressFile();
    }
    return 1;
}

int TRV_DupSet::Serialize(TRV_DupReport* report, TRV_SqlManager* manager, const char* setsTable,
                          const char* filesTable) const
{
    if (!manager || !setsTable || !filesTable)
        return 0;
    uint32_t sets = 0;
    uint32_t files = 0;
    if (!manager->CreateSqlStatement(&sets))
        return 0;
    int ok = manager->CreateSqlStatement(&files);
    // Each step runs only if the ones before it succeeded, and the set row is flushed ahead of its
    // file rows. Both statements are deleted below on success and failure alike.
    ok = ok && manager->PrepareBatchInsert(sets, setsTable, TRV_DUP_SET_COLUMNS, TRV_DUP_SET_COLUMN_COUNT) &&
         manager->PrepareBatchInsert(files, filesTable, TRV_DUP_FILE_COLUMNS, TRV_DUP_FILE_COLUMN_COUNT) &&
         SerializeRows(report, manager, sets, files) && manager->FlushBatch(sets) && manager->FlushBatch(files);
    if (!ok)
        manager->ReportSqlErrors(sets);
    manager->DeleteSqlStatement(files);
    manager->DeleteSqlStatement(sets);
    return ok;
}
