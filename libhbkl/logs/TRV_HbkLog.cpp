/*
 * Keeps a bounded list of message records, oldest at the head, and offers it for polling,
 * printing, text reports and storage in a configuration object. Complete records come in through
 * AddMessage or Deserialize, formatted ones through PushMessage. One event serves as the lock for
 * the list, the error count, the last id and the session id; methods ending in Locked expect the
 * caller to hold it. Failures met under the lock are carried out as text and reported after
 * Unlock, because the reporter may add the message to this same log and would then wait for a lock
 * its own thread holds.
 */
#include "logs/TRV_HbkLog.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "config/TRV_HbkConfigUserBase.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "configobj/TRV_Protect.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_AtomicFile.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_ReadOnlyGate.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// Set while this thread reports a failure of the log itself: the reporter
// may feed the message back into a log (the server's callback), and that
// nested addition must neither write the message file nor report again.
thread_local int t_Reporting = 0;

constexpr const char* kNotReady = "Debug log is not ready";

// Forces an end on each text of a copied record, since the callers' bytes may lack one and the
// texts are later read as C strings.
void Terminate(tagTRV_ERROR_DESCR* record)
{
    record->Date[sizeof(record->Date) - 1] = '\0';
    record->Time[sizeof(record->Time) - 1] = '\0';
    record->Message[sizeof(record->Message) - 1] = '\0';
}

std::string AllocFailure(const char* suffix)
{
    char text[TRV_MAX_NAME];
    snprintf(text, sizeof(text), "Cannot alloc %ld bytes of memory%s", static_cast<long>(sizeof(tagTRV_ERROR_DESCR)),
             suffix);
    return text;
}

// Call it without the lock held. Empty text means there was no failure, so callers can pass their
// failure string unconditionally.
void ReportOnce(const std::string& text)
{
    if (text.empty() || t_Reporting)
        return;
    t_Reporting = 1;
    TRV_REPORT(TRV_LEVEL_ERROR, "%s", text.c_str());
    t_Reporting = 0;
}

// Joins the tag, date, time and message with single spaces and adds no line end.
std::string FormatLine(const tagTRV_ERROR_DESCR& record)
{
    std::string line = TRV_HbkLog::GetLevelTag(record.Level);
    for (const char* part : {record.Date, record.Time, record.Message}) {
        line += ' ';
        line += part;
    }
    return line;
}

}  // namespace

// The configuration is borrowed, not freed here, and may be null, which turns the daily message
// file off. The log counts as valid only once the event could be set, that is, once the lock is
// free to take.
TRV_HbkLog::TRV_HbkLog(TRV_HbkConfigUserBase* userConfig, uint32_t maxMessages, int option)
    : m_UserConfig(userConfig), m_List(0), m_MaxMessages(maxMessages), m_Option(option), m_Lock(0, 0)
{
    if (m_Lock.IsObjectValid() && m_Lock.Set())
        SetObjectValid(1);
}

// Clears without taking the lock, so no other thread may still be using the log.
TRV_HbkLog::~TRV_HbkLog()
{
    ClearLocked();
}

const char* TRV_HbkLog::GetLevelTag(uint32_t level)
{
    // The reporter is asked only for levels from debug to error; numbers outside that range get
    // the fixed tag.
    if (level >= TRV_LEVEL_DEBUG && level <= TRV_LEVEL_ERROR)
        return TRV_GetReportLevelTag(level);
    return "UNN";
}

int TRV_HbkLog::Lock()
{
    return m_Lock.Wait(TRV_INFINITE) == TRV_WAIT_OBJECT ? 1 : 0;
}

void TRV_HbkLog::Unlock()
{
    m_Lock.Set();
}

// The records are C allocations that the list does not release, so they are freed before the nodes
// go. The session id is left to the callers.
void TRV_HbkLog::ClearLocked()
{
    for (Node* node = m_List.GetHead(); node; node = node->m_Next)
        free(node->m_Item);
    m_List.Clear();
    m_ErrorCount = 0;
    m_LastId = TRV_NO_ID;
}

// Copies the record into a block of its own and links it at the tail. On failure it frees the
// block, sets the failure text and returns 0.
int TRV_HbkLog::AddLocked(const tagTRV_ERROR_DESCR* record, uint32_t id, const char* name, std::string* failure)
{
    tagTRV_ERROR_DESCR* block = nullptr;
    // At the limit the oldest record's memory is reused instead of allocating: with a limit of 3
    // and 3 held, the head is unlinked and its block becomes the new tail. The test for a
    // non-empty list keeps a limit of 0 from touching a missing head; such a log holds just the
    // newest message.
    if (m_List.Count() > 0 && m_List.Count() >= m_MaxMessages) {
        Node* oldest = m_List.GetHead();
        block = oldest->m_Item;
        m_List.DeleteListItem(oldest);
    } else {
        block = static_cast<tagTRV_ERROR_DESCR*>(malloc(sizeof(tagTRV_ERROR_DESCR)));
        if (!block) {
            *failure = AllocFailure("");
            return 0;
        }
    }
    memcpy(block, record, sizeof(*block));
    Terminate(block);
    int linked = 0;
    // For TRV_NO_ID the list picks the id and writes it back into id, so m_LastId below is right
    // in both cases.
    if (id == TRV_NO_ID)
        linked = name ? m_List.AddItemToTail(block, name, &id) : m_List.AddItemToTail(block, &id);
    else
        linked = m_List.AddItemToTail(block, id);
    if (!linked) {
        free(block);
        *failure = AllocFailure("");
        return 0;
    }
    m_LastId = id;
    return 1;
}

// The result tells whether the record reached the list; a failed write to the daily file is
// reported but does not change it.
int TRV_HbkLog::AddMessage(const tagTRV_ERROR_DESCR* record, uint32_t id, int save)
{
    if (!record)
        return 0;
    if (!Lock()) {
        ReportOnce(kNotReady);
        return 0;
    }
    std::string failure;
    std::string saveFailure;
    int added = AddLocked(record, id, nullptr, &failure);
    if (added) {
        // Counts errors as they are added, so the count does not drop when an old record is pushed
        // out.
        if (record->Level == TRV_LEVEL_ERROR)
            ++m_ErrorCount;
        // Saves the linked copy at the tail, whose texts are sure to be terminated, rather than
        // the caller's record. This runs under the lock, which keeps the lines of this log's
        // threads in list order.
        if (save && !t_Reporting && m_UserConfig && m_UserConfig->GetSaveMessageLogs())
            SaveMessageLog(m_List.GetTail()->m_Item, &saveFailure);
    }
    Unlock();
    ReportOnce(failure);
    ReportOnce(saveFailure);
    return added;
}

// Fills the record before taking the lock, so formatting does not hold up other threads. Unlike
// AddMessage it neither raises the error count nor writes the daily file.
int TRV_HbkLog::PushMessageV(const char* name, uint32_t level, const char* format, va_list args)
{
    // Zeroed memory leaves the message empty when format is null.
    auto* block = static_cast<tagTRV_ERROR_DESCR*>(calloc(1, sizeof(tagTRV_ERROR_DESCR)));
    if (!block) {
        ReportOnce(AllocFailure(" for debug log"));
        return 0;
    }
    block->Level = level;
    if (format)
        vsnprintf(block->Message, sizeof(block->Message), format, args);
    // A record whose time cannot be formatted is still logged, with blank date and time.
    if (!TRV_FormatAbsTimeEx2(TRV_GetAbsTime(), TRV_DATE_FORMAT_YYYY_MM_DD, nullptr, block->Date,
                              sizeof(block->Date), block->Time, sizeof(block->Time))) {
        block->Date[0] = '\0';
        block->Time[0] = '\0';
    }
    if (!Lock()) {
        free(block);
        ReportOnce(kNotReady);
        return 0;
    }
    if (m_List.Count() > 0 && m_List.Count() >= m_MaxMessages) {
        Node* oldest = m_List.GetHead();
        free(oldest->m_Item);
        m_List.DeleteListItem(oldest);
    }
    uint32_t id = TRV_NO_ID;
    int linked = name ? m_List.AddItemToTail(block, name, &id) : m_List.AddItemToTail(block, &id);
    if (linked)
        m_LastId = id;
    Unlock();
    if (!linked) {
        free(block);
        ReportOnce(AllocFailure(" for debug log"));
    }
    return linked;
}

int TRV_HbkLog::PushMessage(uint32_t level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = PushMessageV(nullptr, level, format, args);
    va_end(args);
    return result;
}

int TRV_HbkLog::PushMessage(const char* name, uint32_t level, const char* format, ...)
{
    // An unnamed message belongs to the other overload, so an empty name is refused here.
    if (!name || !*name) {
        ReportOnce("TRV_HbkLog::PushMessage: invalid message name");
        return 0;
    }
    va_list args;
    va_start(args, format);
    int result = PushMessageV(name, level, format, args);
    va_end(args);
    return result;
}

// Unlinks the oldest record and passes its block to the caller, who must release it with free().
// With an empty log it returns 0 and leaves *record unchanged.
int TRV_HbkLog::PopMessage(tagTRV_ERROR_DESCR** record)
{
    if (!record)
        return 0;
    if (!Lock()) {
        ReportOnce(kNotReady);
        return 0;
    }
    Node* oldest = m_List.GetHead();
    if (oldest) {
        *record = oldest->m_Item;
        m_List.DeleteListItem(oldest);
    }
    Unlock();
    return oldest ? 1 : 0;
}

// Lets a reader poll: pass the last id seen and get the first record in list order with a higher
// one. TRV_NO_ID as level accepts every level. The record is copied under the lock, so it stays
// good after the original is pushed out.
int TRV_HbkLog::GetNextMessage(uint32_t afterId, uint32_t level, tagTRV_ERROR_DESCR* record)
{
    if (!record || !Lock())
        return 0;
    int found = 0;
    for (Node* node = m_List.GetHead(); node; node = node->m_Next) {
        if (node->m_Id > afterId && (level == TRV_NO_ID || node->m_Item->Level == level)) {
            *record = *node->m_Item;
            found = 1;
            break;
        }
    }
    Unlock();
    return found;
}

int TRV_HbkLog::GetMessageByPos(uint32_t position, tagTRV_ERROR_DESCR* record)
{
    if (!record || !Lock())
        return 0;
    Node* node = m_List.GetListItemByPos(position);
    if (node)
        *record = *node->m_Item;
    Unlock();
    return node ? 1 : 0;
}

int TRV_HbkLog::Clear()
{
    if (!Lock()) {
        ReportOnce(kNotReady);
        return 0;
    }
    ClearLocked();
    // A changed session id tells a poller that the ids it remembers belong to contents that are
    // gone.
    ++m_SessionId;
    Unlock();
    return 1;
}

int TRV_HbkLog::Show()
{
    if (!Lock())
        return 0;
    // Copies the records so that slow console output happens after Unlock and does not block
    // threads that are logging. Debug messages are left out.
    std::vector<tagTRV_ERROR_DESCR> records;
    for (Node* node = m_List.GetHead(); node; node = node->m_Next) {
        if (node->m_Item->Level != TRV_LEVEL_DEBUG)
            records.push_back(*node->m_Item);
    }
    Unlock();
    for (const tagTRV_ERROR_DESCR& record : records)
        printf("%s %s %s %s\n", GetLevelTag(record.Level), record.Date, record.Time, record.Message);
    fflush(stdout);
    return 1;
}

int TRV_HbkLog::SaveTextReport(const char* path)
{
    TRV_AtomicFile file;
    uint32_t error = 0;
    if (!path || !*path || !file.Create(path, &error, TRV_AtomicFile::ModeOf(path, TRV_FILE_CREATE_MODE))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create debug report file - %s", path ? path : "");
        return 0;
    }
    // Collects the text under the lock and writes it afterwards, so the disk does not hold up
    // logging. The report goes through Commit as the last step; a failure before that returns 0.
    std::string text;
    if (!Lock())
        return 0;
    for (Node* node = m_List.GetHead(); node; node = node->m_Next) {
        text += FormatLine(*node->m_Item);
        text += '\n';
    }
    Unlock();
    if (!file.Write(text, &error) || !file.Commit(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot save debug log - %s", path);
        return 0;
    }
    return 1;
}

// Writes each chosen record as a field named by its id, with level, date, time and message as the
// value. A count below the number held selects by position and ignores afterId; otherwise the
// records with an id above afterId are taken, or all of them for TRV_NO_ID.
int TRV_HbkLog::Serialize(TRV_ConfigObj* object, uint32_t count, uint32_t afterId)
{
    if (!object || !Lock())
        return 0;
    std::vector<std::pair<uint32_t, tagTRV_ERROR_DESCR>> chosen;
    const uint32_t total = m_List.Count();
    Node* first = m_List.GetHead();
    if (total > 0 && count < total) {
        // The newest message and the count messages before it.
        first = m_List.GetTail();
        // Steps back from the tail count times, which gives count + 1 records: with 5 held and a
        // count of 2, the last 3 are written; a count of 0 gives the newest alone.
        for (uint32_t step = 0; step < count && first->m_Prev; ++step)
            first = first->m_Prev;
    }
    for (Node* node = first; node; node = node->m_Next) {
        if (count >= total && afterId != TRV_NO_ID && node->m_Id <= afterId)
            continue;
        chosen.emplace_back(node->m_Id, *node->m_Item);
    }
    Unlock();
    for (const auto& [id, record] : chosen) {
        // Ten digits at most plus the terminator fit easily. The level goes out as a number, not a
        // tag, because Deserialize parses it back.
        char name[16];
        snprintf(name, sizeof(name), "%" PRIu32, id);
        std::string value = std::to_string(static_cast<long>(record.Level));
        for (const char* part : {record.Date, record.Time, record.Message}) {
            value += ' ';
            value += part;
        }
        if (!object->AddField(name, value.c_str(), 0))
            return 0;
    }
    return 1;
}

// Replaces the contents with the stored records and starts a new session. A malformed field ends
// the load with 0, keeping the records read before it. The message limit holds here too, so a
// longer stored log ends up with its last records.
int TRV_HbkLog::Deserialize(const TRV_ConfigObj* object)
{
    if (!object || !Lock())
        return 0;
    ClearLocked();
    ++m_SessionId;
    std::string failure;
    int result = 1;
    for (const TRV_Field* field = object->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        const char* value = field->GetValue();
        uint32_t id = 0;
        tagTRV_ERROR_DESCR record{};
        char token[TRV_MAX_NAME];
        uint32_t position = 0;
        // Each token read moves position on. A field "7" with the value "4 D T disk full" gives id
        // 7, level 4, date "D" and time "T", and leaves position before "disk full".
        if (field->IsConfigObj() || !field->GetName() || !TRV_ParseFieldValue(field->GetName(), &id) ||
            !value || !TRV_GetToken1(value, &position, token, sizeof(token)) ||
            !TRV_ParseFieldValue(token, &record.Level) ||
            !TRV_GetToken1(value, &position, record.Date, sizeof(record.Date)) ||
            !TRV_GetToken1(value, &position, record.Time, sizeof(record.Time))) {
            failure = "TRV_HbkLog::Deserialize: invalid message field - ";
            failure += field->GetName() ? field->GetName() : "";
            result = 0;
            break;
        }
        // The rest of the value is taken whole rather than as a token, so spaces inside the
        // message survive. A field with nothing left after the time is skipped without an error.
        while (value[position] == ' ' || value[position] == '\t')
            ++position;
        if (!value[position])
            continue;
        TRV_StrnCpy(record.Message, value + position, sizeof(record.Message));
        // Passes the stored id on, so a loaded message keeps its number.
        if (!AddLocked(&record, id, nullptr, &failure)) {
            result = 0;
            break;
        }
        if (record.Level == TRV_LEVEL_ERROR)
            ++m_ErrorCount;
    }
    Unlock();
    ReportOnce(failure);
    return result;
}

int TRV_HbkLog::SaveQlyReport(const char* path)
{
    TRV_ConfigObj report("Report", nullptr);
    if (!Serialize(&report, TRV_NO_ID, TRV_NO_ID))
        return 0;
    uint32_t error = 0;
    std::string key = TRV_GetDck();
    return report.Save(path, key.c_str(), &error);
}

// Allows 3 bytes per message beyond its text, while FillBuffer writes one line feed each and a
// single terminator: "ab" and "cde" count as 11, and 8 bytes are used. The sum is kept in 64 bits
// and capped, so it cannot wrap to a small number.
uint32_t TRV_HbkLog::GetDataLength()
{
    if (!Lock())
        return 0;
    uint64_t length = 0;
    for (Node* node = m_List.GetHead(); node; node = node->m_Next)
        length += strlen(node->m_Item->Message) + 3;
    Unlock();
    return length > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(length);
}

int TRV_HbkLog::FillBuffer(char* buffer, uint32_t length)
{
    if (!buffer || length == 0 || GetDataLength() > length) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Not enough space to copy debug log");
        return 0;
    }
    if (!Lock())
        return 0;
    uint32_t used = 0;
    buffer[0] = '\0';
    // Messages may have been added since the length was checked, so each write is bounded again.
    // snprintf returns the length it wanted: with 10 bytes left and 13 wanted, used grows by 9 and
    // stops on the terminator, and later passes add nothing.
    for (Node* node = m_List.GetHead(); node && used < length; node = node->m_Next) {
        int written = snprintf(buffer + used, length - used, "%s\n", node->m_Item->Message);
        if (written < 0)
            break;
        used += static_cast<uint32_t>(written) < length - used ? static_cast<uint32_t>(written) : length - used - 1;
    }
    Unlock();
    return 1;
}

uint32_t TRV_HbkLog::GetMessageCount()
{
    if (!Lock())
        return 0;
    uint32_t count = m_List.Count();
    Unlock();
    return count;
}

uint32_t TRV_HbkLog::GetErrorCount()
{
    if (!Lock())
        return 0;
    uint32_t count = m_ErrorCount;
    Unlock();
    return count;
}

// TRV_NO_ID stands for a log with nothing added since it was cleared, and also for a lock that
// failed.
uint32_t TRV_HbkLog::GetLastMessageId()
{
    if (!Lock())
        return TRV_NO_ID;
    uint32_t id = m_LastId;
    Unlock();
    return id;
}

uint32_t TRV_HbkLog::GetSessionId()
{
    if (!Lock())
        return TRV_NO_ID;
    uint32_t id = m_SessionId;
    Unlock();
    return id;
}

// Appends one record to the current day's file; AddMessage calls it with the lock held, so errors
// go into failure instead of to the reporter. A directory that is unset or does not exist is no
// error: the record is simply not saved, and the result is 1.
int TRV_HbkLog::SaveMessageLog(const tagTRV_ERROR_DESCR* record, std::string* failure)
{
    if (!m_UserConfig || !record)
        return 0;
    const char* directory = m_UserConfig->GetMessageLogsDirectory();
    char normalized[TRV_MAX_PATH];
    if (!directory || !*directory || !TRV_NormalizePath(directory, normalized, sizeof(normalized), 1) ||
        !TRV_IsDirExists(normalized))
        return 1;
    tagTRV_DATE today{};
    TRV_GetCurrentDate(&today);
    char name[64];
    // Zero padding gives the year four digits and month and day two, so the names sort by day.
    snprintf(name, sizeof(name), "harbrook_messages_%.4d%.2d%.2d.txt", today.Year, today.Month, today.Day);
    char path[TRV_MAX_PATH];
    if (!TRV_PathJoin(normalized, name, path, sizeof(path)))
        return 1;

    // The extra 128 bytes leave room for the fixed wording around the longest possible path.
    char text[TRV_MAX_PATH + 128];
    // The day's file itself is the server's, not the directory it is in (a
    // user's home by default).
    TRV_OwnStateScope own({path});
    TRV_File file;
    uint32_t error = 0;
    // Opens the day's file or makes it, never emptying one that exists.
    if (!file.Open(path, TRV_FILE_FLAG_OPEN_EXISTING | TRV_FILE_FLAG_CREATE | TRV_FILE_FLAG_WRITE, &error)) {
        snprintf(text, sizeof(text), "TRV_HbkLog::SaveMessageLog: cannot open log file - %s", path);
        *failure = text;
        return 0;
    }
    uint64_t size = 0;
    if (!file.GetFileSize(&size, &error)) {
        snprintf(text, sizeof(text), "TRV_HbkLog::SaveMessageLog: cannot get log file size from - %s", path);
        *failure = text;
        return 0;
    }
    // Moves to the end so that the new line follows those already written that day.
    if (!file.Seek(size, &error)) {
        snprintf(text, sizeof(text), "TRV_HbkLog::SaveMessageLog: cannot set log file position in - %s", path);
        *failure = text;
        return 0;
    }
    if (!file.WriteString(FormatLine(*record).c_str())) {
        snprintf(text, sizeof(text), "TRV_HbkLog::SaveMessageLog: Cannot save log file - %s", path);
        *failure = text;
        return 0;
    }
    return 1;
}
