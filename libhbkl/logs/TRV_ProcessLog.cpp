/*
 * Collects TRV_ProcessOp items in a list of plain pointers and turns that list into files, string
 * lists, an HTML table, console output or one text buffer. Items enter through the two AddError
 * overloads, under the mutex, or through the two Deserialize methods, which empty the log first
 * and take no lock. The layout of a line is left to the item (FormatLine, FormatCsvLine); headers,
 * counts and table markup are added here. An item belongs to the log once it is linked; until then
 * the method holding it deletes it on failure.
 */
#include "logs/TRV_ProcessLog.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "config/TRV_HbkConfigUserBase.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "containers/TRV_StringList.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_AtomicFile.h"
#include "fs/TRV_File.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlEscape.h"

namespace {

// Second token of the string-store header. Deserialize requires a token there but does not compare
// it, so a log written under another value still loads.
constexpr const char* kProductVersion = "16.8.24";
// The user configuration's default error limit, for a log made without one.
constexpr uint32_t kDefaultMaxTotalErrors = 1000;
// Bytes of a text line beside the description and the name: the tag (up to
// 6), the date (11), the time (8), four blanks and the line end.
constexpr uint32_t kLineOverhead = 30;

// Both texts come out empty when the item's time cannot be formatted, because GetDateTimeText then
// blanks both buffers.
std::string ItemDate(const TRV_ProcessOp* item, std::string* time)
{
    char date[TRV_PROCESS_OP_DATE_TEXT];
    char clock[TRV_PROCESS_OP_DATE_TEXT];
    item->GetDateTimeText(date, sizeof(date), clock, sizeof(clock));
    *time = clock;
    return date;
}

bool ReadNumberToken(const char* line, uint32_t* position, uint32_t* value)
{
    char token[32];
    if (!TRV_GetToken1(line, position, token, sizeof(token)))
        return false;
    // Ten digits are enough for 4294967295 and cannot overflow 64 bits, so the range test below is
    // exact: 4294967296 passes here and is refused there. Signs are refused by the digit loop.
    if (!*token || strlen(token) > 10)
        return false;
    for (const char* p = token; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
    }
    uint64_t number = TRV_AtoUint64(token);
    if (number > UINT32_MAX)
        return false;
    *value = static_cast<uint32_t>(number);
    return true;
}

}  // namespace

TRV_ProcessLog::TRV_ProcessLog(TRV_HbkConfigUserBase* userConfig)
    : m_UserConfig(userConfig),
      m_MaxOperation(2 * (userConfig ? userConfig->GetMaxTotalErrors() : kDefaultMaxTotalErrors))
{
    SetObjectValid(m_Mutex.IsObjectValid() ? 1 : 0);
}

TRV_ProcessLog::~TRV_ProcessLog()
{
    DeleteItems();
}

// Deletes the items while the nodes still lead to them, then drops the nodes. Takes no lock, so no
// other thread may be adding meanwhile.
void TRV_ProcessLog::DeleteItems()
{
    for (auto* node = m_List.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_List.Clear();
}

// Holds the mutex for the linking step alone. On 0 the item was not linked and still belongs to
// the caller.
int TRV_ProcessLog::AppendItem(TRV_ProcessOp* item)
{
    m_Mutex.Lock(TRV_INFINITE);
    int added = m_List.AddItemToTail(item);
    m_Mutex.Unlock();
    return added;
}

int TRV_ProcessLog::AddError(uint32_t type, uint32_t statusCode, const char* name, const char* format, ...)
{
    if (!format || !*format)
        return 1;
    auto* item = new (std::nothrow) TRV_ProcessOp();
    if (!item) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create operation object");
        return 0;
    }
    // Each call formats into its own stack buffer, so worker threads format in parallel and meet
    // only at the mutex in AppendItem. vsnprintf cuts a longer message and still terminates it.
    char message[TRV_PROCESS_LOG_MAX_MESSAGE + 1];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    // The append is not tried when Init fails, so in both failure cases the list holds no pointer
    // to the item and it can be deleted here.
    if (!item->Init(type, statusCode, message, name) || !AppendItem(item)) {
        delete item;
        return 0;
    }
    return 1;
}

int TRV_ProcessLog::AddError(TRV_ProcessOp* item)
{
    if (!item)
        return 0;
    m_Mutex.Lock(TRV_INFINITE);
    // The test for a non-empty list protects GetHead when the maximum is 0: the first item is then
    // added and every later one replaces it. One call drops at most one item, so a list that the
    // formatting overload has grown to 2500 with a maximum of 2000 stays at 2500.
    if (m_List.Count() > 0 && m_List.Count() >= m_MaxOperation) {
        // The item goes before its node, since the node holds the pointer to it.
        delete m_List.GetHead()->m_Item;
        m_List.DeleteHeadItem();
    }
    int added = m_List.AddItemToTail(item);
    m_Mutex.Unlock();
    // Ownership passed to the log with the call, so an item that could not be linked is deleted
    // here and the caller must not touch it again. The oldest item may already have been dropped
    // by then.
    if (!added)
        delete item;
    return added;
}

int TRV_ProcessLog::Clear()
{
    DeleteItems();
    return 1;
}

// Adds no line end of its own, unlike the path overload, and leaves the file open for the caller.
// Lines written before a failure stay in the file.
int TRV_ProcessLog::SaveReport(TRV_File* file, int csv, const char* caller)
{
    if (!file) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProcessLog::%s: Cannot save error log file", caller);
        return 0;
    }
    for (auto* node = m_List.GetHead(); node; node = node->m_Next) {
        std::string line = csv ? node->m_Item->FormatCsvLine() : node->m_Item->FormatLine();
        if (!file->WriteString(line.c_str())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProcessLog::%s: Cannot save error log file", caller);
            return 0;
        }
    }
    return 1;
}

int TRV_ProcessLog::SaveReport(const char* path, int csv, const char* caller)
{
    TRV_AtomicFile file;
    uint32_t error = 0;
    if (!path || !*path || !file.Create(path, &error, TRV_AtomicFile::ModeOf(path, TRV_FILE_CREATE_MODE))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProcessLog::%s: Cannot create error log file - %s", caller,
                   path ? path : "");
        return 0;
    }
    for (auto* node = m_List.GetHead(); node; node = node->m_Next) {
        std::string line = csv ? node->m_Item->FormatCsvLine() : node->m_Item->FormatLine();
        line += '\n';
        // A failed write only ends the loop; the report and the result then depend on Commit. An
        // empty log skips the loop and commits a file without lines.
        if (!file.Write(line, &error))
            break;
    }
    if (!file.Commit(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProcessLog::%s: Cannot save error log file", caller);
        return 0;
    }
    return 1;
}

int TRV_ProcessLog::SaveTextReport(TRV_File* file)
{
    return SaveReport(file, 0, "SaveTextReport");
}

int TRV_ProcessLog::SaveCsvReport(TRV_File* file)
{
    return SaveReport(file, 1, "SaveCsvReport");
}

int TRV_ProcessLog::SaveTextReport(const char* path)
{
    return SaveReport(path, 0, "SaveTextReport");
}

int TRV_ProcessLog::SaveCsvReport(const char* path)
{
    return SaveReport(path, 1, "SaveCsvReport");
}

int TRV_ProcessLog::Export(TRV_StringList* list) const
{
    if (!list)
        return 0;
    for (auto* node = m_List.GetHead(); node; node = node->m_Next)
        list->AddString(node->m_Item->FormatLine().c_str());
    return 1;
}

// Both formats give date, time, description and name, without the type tag. When a line cannot be
// added, those already added stay in the list.
int TRV_ProcessLog::ExportReport(const char* title, uint32_t format, TRV_StringList* list) const
{
    if (!list)
        return 0;
    if (!title)
        title = "";
    if (format == TRV_PROCESS_LOG_EXPORT_HTML) {
        if (!list->AddStringEx("<div class='process_log_title'>%s</div>", TRV_XmlEscape(title).c_str()))
            return 0;
        if (!list->AddString("<table class='process_log' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>") ||
            !list->AddString("<tr><th width='100px'>Date</th><th width='100px'>Time</th><th>Description</th>"
                             "<th>Name</th></tr>"))
            return 0;
        const uint32_t count = m_List.Count();
        uint32_t position = 0;
        for (auto* node = m_List.GetHead(); node; node = node->m_Next, ++position) {
            const char* rowClass = "";
            // A single row is both first and last, so this case must be tested before the other
            // two. Three items give 'fr', no class and 'lr'.
            if (count == 1)
                rowClass = " class='qrp'";
            else if (position == 0)
                rowClass = " class='fr'";
            else if (position + 1 == count)
                rowClass = " class='lr'";
            std::string time;
            std::string date = ItemDate(node->m_Item, &time);
            // The escaped strings are temporaries that live until the end of the whole condition,
            // so their c_str pointers hold during the call.
            if (!list->AddStringEx("<tr%s><td>%s</td><td>%s</td><td>%s</td><td>%s</td></tr>", rowClass,
                                   TRV_XmlEscape(date.c_str()).c_str(), TRV_XmlEscape(time.c_str()).c_str(),
                                   TRV_XmlEscape(node->m_Item->GetDescription()).c_str(),
                                   TRV_XmlEscape(node->m_Item->GetName()).c_str()))
                return 0;
        }
        return list->AddString("</table>") ? 1 : 0;
    }
    if (format == TRV_PROCESS_LOG_EXPORT_TEXT) {
        // The title stands between two blank lines; an empty or null one leaves out all three. The
        // HTML form writes its title element even then.
        if (*title && (!list->AddString("") || !list->AddString(title) || !list->AddString("")))
            return 0;
        for (auto* node = m_List.GetHead(); node; node = node->m_Next) {
            std::string time;
            std::string date = ItemDate(node->m_Item, &time);
            if (!list->AddStringEx("%s\t%s\t%s\t%s", date.c_str(), time.c_str(), node->m_Item->GetDescription(),
                                   node->m_Item->GetName()))
                return 0;
        }
    }
    return 1;
}

int TRV_ProcessLog::Show() const
{
    for (auto* node = m_List.GetHead(); node; node = node->m_Next) {
        const TRV_ProcessOp* item = node->m_Item;
        char when[TRV_PROCESS_OP_DATE_TEXT];
        if (!TRV_FormatAbsTime(item->GetAbsTime(), when, sizeof(when)))
            when[0] = '\0';
        // Tags are padded to four characters so that the columns line up; the longer SEARCH shifts
        // its own line by two.
        printf("%-4s %s - %s - %s\n", item->GetTypeDescr(), when, item->GetDescription(), item->GetName());
    }
    fflush(stdout);
    return 1;
}

// Children are named "0", "1", "2" and so on in list order. After a failure the children added so
// far stay in the object.
int TRV_ProcessLog::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    long position = 0;
    for (auto* node = m_List.GetHead(); node; node = node->m_Next, ++position) {
        char name[32];
        snprintf(name, sizeof(name), "%ld", position);
        TRV_ConfigObj* child = object->AddConfigObj(name);
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create process log operation object");
            return 0;
        }
        if (!node->m_Item->Serialize(child))
            return 0;
    }
    return 1;
}

int TRV_ProcessLog::Deserialize(const TRV_ConfigObj* object)
{
    // Runs before the null test, so even a call with a null object empties the log.
    Clear();
    if (!object)
        return 0;
    for (const TRV_Field* field = object->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        // Must come before the cast below, which is valid only for a field that is a configuration
        // object.
        if (!field->IsConfigObj()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProcessLog::Deserialize: not an operation object - %s",
                       field->GetName() ? field->GetName() : "");
            return 0;
        }
        auto* item = new (std::nothrow) TRV_ProcessOp();
        if (!item) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create operation object");
            return 0;
        }
        if (!item->Deserialize(static_cast<const TRV_ConfigObj*>(field)) || !m_List.AddItemToTail(item)) {
            delete item;
            return 0;
        }
    }
    return 1;
}

// The other log is written out completely before Deserialize clears this one, so a failed
// Serialize leaves this log as it was. A failure while reading back leaves the items read so far.
// The maximum is not copied.
int TRV_ProcessLog::SetContents(const TRV_ProcessLog* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj object("ProcessLog", nullptr);
    if (!other->Serialize(&object))
        return 0;
    return Deserialize(&object);
}

int TRV_ProcessLog::Serialize(TRV_StringStor* store) const
{
    if (!store)
        return 0;
    // For three items the header reads "2000 16.8.24 1.0 3". The count is the reader's only sign
    // of where the items end, so it must match the number of nodes walked below.
    if (!store->WriteString("%" PRIu32 " %s %s %" PRIu32, TRV_PROCESS_LOG_SECTION, kProductVersion,
                            TRV_PROCESS_LOG_VERSION, m_List.Count()))
        return 0;
    for (auto* node = m_List.GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->Serialize(store))
            return 0;
    }
    return 1;
}

int TRV_ProcessLog::Deserialize(TRV_StringStor* store)
{
    // The old items are gone whatever follows; after a failure the log holds the items read up to
    // that point.
    Clear();
    std::string header;
    uint32_t position = 0;
    char token[TRV_MAX_NAME];
    if (!store || !store->GetNextString(header) ||
        !TRV_GetToken1(header.c_str(), &position, token, sizeof(token))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProcessLog::Deserialize: no process log data");
        return 0;
    }
    uint64_t section = TRV_AtoUint64(token);
    if (section != TRV_PROCESS_LOG_SECTION) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_ProcessLog::Deserialize: invalid process log section code (expected=%" PRIu32
                   ", actual=%" PRIu64 ")",
                   TRV_PROCESS_LOG_SECTION, section);
        return 0;
    }
    if (!TRV_GetToken1(header.c_str(), &position, token, sizeof(token))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProcessLog::Deserialize: cannot get the HBK version");
        return 0;
    }
    // The log version, like the product version before it, must be present but is not compared
    // with the current one.
    if (!TRV_GetToken1(header.c_str(), &position, token, sizeof(token))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProcessLog::Deserialize: cannot get the log version");
        return 0;
    }
    uint32_t count = 0;
    if (!ReadNumberToken(header.c_str(), &position, &count)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProcessLog::Deserialize: cannot get the log item count");
        return 0;
    }
    // Reads exactly the announced number of items. When the store runs out earlier, the next item
    // fails and ends the load with 0.
    for (uint32_t i = 0; i < count; ++i) {
        auto* item = new (std::nothrow) TRV_ProcessOp();
        if (!item) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProcessLog::Deserialize: Cannot create log item object");
            return 0;
        }
        // No report is needed here: with a store at hand, the item reports each of its own
        // failures.
        if (!item->Deserialize(store)) {
            delete item;
            return 0;
        }
        if (!m_List.AddItemToTail(item)) {
            delete item;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProcessLog::Deserialize: Cannot add log item object");
            return 0;
        }
    }
    return 1;
}

// An upper bound, as the overhead assumes the longest tag. An ERR item with an 11-character
// description and a 5-character name counts 46 bytes for a line of 43. The sum runs in 64 bits and
// is capped, and FillBuffer refuses every buffer at that cap.
uint32_t TRV_ProcessLog::CalcDataLength() const
{
    uint64_t length = 0;
    for (auto* node = m_List.GetHead(); node; node = node->m_Next)
        length += strlen(node->m_Item->GetName()) + strlen(node->m_Item->GetDescription()) + kLineOverhead;
    return length > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(length);
}

int TRV_ProcessLog::FillBuffer(char* buffer, uint32_t length) const
{
    // Equal lengths are refused too, because the terminator needs one byte more: an empty log
    // still needs a buffer of 1.
    if (!buffer || CalcDataLength() >= length) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Not enough space to copy operation log");
        return 0;
    }
    uint32_t used = 0;
    buffer[0] = '\0';
    for (auto* node = m_List.GetHead(); node; node = node->m_Next)
        used += node->m_Item->Serialize(buffer + used, length - used, 1);
    return 1;
}
