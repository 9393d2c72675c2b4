/*
 * Holds one log item (type, time, status code, description, name) and converts it to a text line,
 * a CSV line, a configuration object or two lines of a string store, and back from the last two.
 * Both texts are heap copies owned by the item and replaced through ReplaceText, where an empty
 * text becomes null. The line forms share GetDateTimeText for the time and CopyLine for filling a
 * caller's buffer. Readers check their input field by field and report what is missing.
 */
#include "logs/TRV_ProcessOp.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "core/TRV_Reporter.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// Stands in for a null text in the string-store form, where the reader refuses an item without a
// description. Read back, it is an ordinary text "NA", not null.
constexpr const char* kNotAvailable = "NA";

// The type number is the index and is also what the Serialize methods store, so reordering would
// change the meaning of saved logs. The longest tag has 6 characters, which the line overhead in
// TRV_ProcessLog.cpp counts on.
const char* const kTypeTags[] = {"CLS",  "SIZE", "DUP",  "HASH", "SIG",  "COPY", "MOVE",  "DEL",
                                 "HSM",  "ERR",  "SYNC", "SCAN", "UCMD", "ATTR", "CMP", "SEARCH"};

// A heap copy of a text, null for a null or empty one; *failed when the
// copy cannot be made.
char* CopyText(const char* text, const char* caller, bool* failed)
{
    *failed = false;
    // A null result alone does not mean failure; callers must look at *failed.
    if (!text || !*text)
        return nullptr;
    size_t size = strlen(text) + 1;
    char* copy = static_cast<char*>(malloc(size));
    if (!copy) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProcessOp::%s: Cannot alloc %zu bytes of memory", caller, size);
        *failed = true;
        return nullptr;
    }
    memcpy(copy, text, size);
    return copy;
}

// The copy is made before the old text is freed. A failed allocation thus keeps the old text, and
// passing the field's own text is harmless.
int ReplaceText(char** field, const char* text, const char* caller)
{
    bool failed = false;
    char* copy = CopyText(text, caller, &failed);
    if (failed)
        return 0;
    free(*field);
    *field = copy;
    return 1;
}

// Copies the line into the buffer (cut to it) and gives the characters written.
uint32_t CopyLine(const std::string& line, int newline, char* buffer, uint32_t length)
{
    if (!buffer || length == 0)
        return 0;
    std::string text = line;
    if (newline)
        text += '\n';
    // One byte is kept for the terminator: a 44-character text needs 45 bytes, and a 20-byte
    // buffer gets its first 19 characters. The line end is appended before the cut, so a cut line
    // loses it.
    size_t count = text.size() < length ? text.size() : length - 1;
    memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<uint32_t>(count);
}

// A whole token of decimal digits as a number of at most max.
bool ParseNumber(const char* token, uint64_t max, uint64_t* value)
{
    if (!*token)
        return false;
    for (const char* p = token; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
    }
    // The largest 64-bit value, 18446744073709551615, has 20 digits. Longer tokens are refused
    // even when the extra digits are leading zeros.
    if (strlen(token) > 20)
        return false;
    uint64_t number = TRV_AtoUint64(token);
    if (number > max)
        return false;
    *value = number;
    return true;
}

// Moves the position on with each token, so calls in a row read successive fields of the line.
bool NextNumber(const char* line, uint32_t* position, uint64_t max, uint64_t* value)
{
    char token[32];
    return TRV_GetToken1(line, position, token, sizeof(token)) && ParseNumber(token, max, value);
}

}  // namespace

TRV_ProcessOp::TRV_ProcessOp()
{
    SetObjectValid(1);
}

TRV_ProcessOp::TRV_ProcessOp(const TRV_ProcessOp& other) : TRV_Object()
{
    SetObjectValid(CopyFrom(other));
}

TRV_ProcessOp& TRV_ProcessOp::operator=(const TRV_ProcessOp& other)
{
    if (this != &other)
        SetObjectValid(CopyFrom(other));
    return *this;
}

TRV_ProcessOp::~TRV_ProcessOp()
{
    free(m_Name);
    free(m_Description);
}

// Keeps the other item's time instead of stamping a new one. Both texts are tried even if the
// first copy fails; a text that could not be copied keeps its former value, and the 0 returned
// marks the item invalid in the callers.
int TRV_ProcessOp::CopyFrom(const TRV_ProcessOp& other)
{
    m_Type = other.m_Type;
    m_AbsTime = other.m_AbsTime;
    m_StatusCode = other.m_StatusCode;
    int result = SetName(other.m_Name);
    result &= SetDescription(other.m_Description);
    return result ? 1 : 0;
}

int TRV_ProcessOp::SetName(const char* name)
{
    return ReplaceText(&m_Name, name, "SetName");
}

int TRV_ProcessOp::SetDescription(const char* description)
{
    return ReplaceText(&m_Description, description, "SetDescription");
}

// Stamps the item with the current time, so it should run when the event happens. Gives 0 when
// either text could not be copied.
int TRV_ProcessOp::Init(uint32_t type, uint32_t statusCode, const char* description, const char* name)
{
    m_Type = type;
    m_StatusCode = statusCode;
    m_AbsTime = TRV_GetAbsTime();
    int result = SetDescription(description);
    result &= SetName(name);
    return result ? 1 : 0;
}

const char* TRV_ProcessOp::GetTypeDescr(uint32_t type)
{
    // Numbers past the table fall back to the tag that type 9 has: type 16 prints as "ERR".
    if (type < sizeof(kTypeTags) / sizeof(kTypeTags[0]))
        return kTypeTags[type];
    return "ERR";
}

void TRV_ProcessOp::GetDateTimeText(char* date, uint32_t dateLength, char* time, uint32_t timeLength) const
{
    if (!TRV_FormatAbsTimeEx2(m_AbsTime, TRV_DATE_FORMAT_DD_MON_YYYY, "-", date, dateLength, time, timeLength)) {
        // Callers pass uninitialised stack buffers and use them without testing a result, so a
        // failed conversion must leave valid empty strings.
        if (date && dateLength)
            date[0] = '\0';
        if (time && timeLength)
            time[0] = '\0';
    }
}

std::string TRV_ProcessOp::FormatLine() const
{
    char date[TRV_PROCESS_OP_DATE_TEXT];
    char time[TRV_PROCESS_OP_DATE_TEXT];
    GetDateTimeText(date, sizeof(date), time, sizeof(time));
    std::string line = GetTypeDescr();
    // The casts give every element of the braced list the same type; without them the char arrays
    // would not match the const char* of the getters. An empty part still gets its blank, so a
    // line always has four separators.
    for (const char* part : {static_cast<const char*>(date), static_cast<const char*>(time), GetDescription(),
                             GetName()}) {
        line += ' ';
        line += part;
    }
    return line;
}

// Same fields and order as FormatLine. The commas are added between the fields, outside
// TRV_CsvAppend, so that they stay separators.
std::string TRV_ProcessOp::FormatCsvLine() const
{
    char date[TRV_PROCESS_OP_DATE_TEXT];
    char time[TRV_PROCESS_OP_DATE_TEXT];
    GetDateTimeText(date, sizeof(date), time, sizeof(time));
    std::string line;
    TRV_CsvAppend(line, GetTypeDescr());
    for (const char* part : {static_cast<const char*>(date), static_cast<const char*>(time), GetDescription(),
                             GetName()}) {
        line += ',';
        TRV_CsvAppend(line, part);
    }
    return line;
}

uint32_t TRV_ProcessOp::Serialize(char* buffer, uint32_t length, int newline) const
{
    return CopyLine(FormatLine(), newline, buffer, length);
}

uint32_t TRV_ProcessOp::SerializeCsv(char* buffer, uint32_t length, int newline) const
{
    return CopyLine(FormatCsvLine(), newline, buffer, length);
}

int TRV_ProcessOp::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    int result = object->AddField("Type", m_Type, 0);
    result &= object->AddField("AbsTime", m_AbsTime, 0);
    result &= object->AddField("StatusCode", m_StatusCode, 0);
    // Null texts are left out instead of being written as a placeholder, unlike in the
    // string-store form.
    if (m_Name)
        result &= object->AddField("Name", m_Name, 0);
    if (m_Description)
        result &= object->AddField("Descr", m_Description, 0);
    return result ? 1 : 0;
}

int TRV_ProcessOp::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    const char* missing = nullptr;
    uint32_t type = 0;
    // Starts from the present code because an object without AbsTime does not supply one. For such
    // an object Date and Time need only be present, and the item's time becomes 0.
    uint32_t status = m_StatusCode;
    uint64_t absTime = 0;
    if (!object->GetField("Type", &type)) {
        missing = "Type";
    } else if (object->IsFieldExists("AbsTime")) {
        if (!object->GetField("AbsTime", &absTime))
            missing = "AbsTime";
        else if (!object->GetField("StatusCode", &status))
            missing = "StatusCode";
    } else if (!object->GetField("Date")) {
        missing = "Date";
    } else if (!object->GetField("Time")) {
        missing = "Time";
    }
    // Nothing in the item has changed up to here, so a missing field leaves it as it was.
    if (missing) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProcessOp::Deserialize: missing or invalid field - %s", missing);
        return 0;
    }
    if (!SetName(object->GetField("Name")) || !SetDescription(object->GetField("Descr")))
        return 0;
    m_Type = type;
    m_AbsTime = absTime;
    m_StatusCode = status;
    return 1;
}

int TRV_ProcessOp::Serialize(TRV_StringStor* store) const
{
    if (!store)
        return 0;
    // The description comes last because it may contain blanks: the reader takes three numbers and
    // then the rest of the line.
    if (!store->WriteString("%" PRIu32 " %" PRIu64 " %" PRIu32 " %s", m_Type, m_AbsTime, m_StatusCode,
                            m_Description ? m_Description : kNotAvailable))
        return 0;
    // The name is passed through "%s" so that a percent sign in a file name is not read as a
    // format.
    return store->WriteString("%s", m_Name ? m_Name : kNotAvailable);
}

// Fills the members while reading, so after a failure the item is partly set; the log deletes such
// an item.
int TRV_ProcessOp::Deserialize(TRV_StringStor* store)
{
    if (!store)
        return 0;
    std::string line;
    if (!store->GetNextString(line)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProcessOp::Deserialize: cannot get the log item descriptor");
        return 0;
    }
    uint32_t position = 0;
    uint64_t value = 0;
    if (!NextNumber(line.c_str(), &position, UINT32_MAX, &value)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProcessOp::Deserialize: cannot get the log item type");
        return 0;
    }
    m_Type = static_cast<uint32_t>(value);
    if (!NextNumber(line.c_str(), &position, UINT64_MAX, &value)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProcessOp::Deserialize: cannot get the log item time");
        return 0;
    }
    m_AbsTime = value;
    if (!NextNumber(line.c_str(), &position, UINT32_MAX, &value)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProcessOp::Deserialize: cannot get the log item status code");
        return 0;
    }
    m_StatusCode = static_cast<uint32_t>(value);
    // Blanks before the description count as separators, so leading blanks of the description
    // itself are not kept.
    while (position < line.size() && (line[position] == ' ' || line[position] == '\t'))
        ++position;
    if (position >= line.size()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProcessOp::Deserialize: cannot get the log item description");
        return 0;
    }
    if (!SetDescription(line.c_str() + position)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProcessOp::Deserialize: cannot set the log item description");
        return 0;
    }
    // The string can be reused because SetDescription has already made its own copy.
    if (!store->GetNextString(line)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProcessOp::Deserialize: cannot get the log item name");
        return 0;
    }
    // An empty name line is accepted and gives a null name, whereas an empty description is
    // refused above.
    if (!SetName(line.c_str())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProcessOp::Deserialize: cannot set the log item name");
        return 0;
    }
    return 1;
}
