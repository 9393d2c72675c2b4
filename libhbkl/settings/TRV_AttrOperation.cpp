/*
 * Holds the settings of an operation on file attributes (a process mode, bits to set and reset,
 * three dates with update flags) and converts them between members, configuration object and
 * command XML. One row table drives the configuration-object form: defaults, writing, reading,
 * range checks and range lookups; the XML form is read and written by hand. Both readers write
 * straight into the members, so Deserialize and ImportXml first serialize the current settings
 * into a backup and read it back when reading fails. Copying takes the same route, by serializing
 * the other object and deserializing the result here. In both forms a date travels as text.
 */
#include "settings/TRV_AttrOperation.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "common/TRV_HbkDescrTables.h"
#include "configobj/TRV_SettingsTable.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

// Names the temporary configuration objects that hold a backup or a copy.
constexpr const char* ATTR_OPERATION_COPY = "AttrOperation";

// Text of attribute keywords: every keyword once, with blanks.
constexpr uint32_t ATTRIBUTES_TEXT_SIZE = 256;

// The entry with the null name ends the table for both loops that walk it, so a new mode goes
// before it. The limits of the "ProcessMode" row in Table have to cover the new value too, or the
// stored form refuses it.
const tagTRV_XML_ENUM kAttrProcessModes[] = {
    {TRV_ATTR_PROCESS_FILES, "FILES"},
    {TRV_ATTR_PROCESS_DIRS, "DIRS"},
    {TRV_ATTR_PROCESS_ALL, "ALL"},
    {0, nullptr},
};

// One date of the settings with its key, its XML element and the words of
// its messages.
struct DateField {
    const char* Key;
    const char* Element;  // upper case, as the parser gives it
    const char* Tag;      // as exported
    const char* Words;
};

const DateField kCreation = {"CreationDate", "CDATE", "cdate", "creation"};
const DateField kModification = {"ModificationDate", "MDATE", "mdate", "last modification"};
const DateField kLastAccess = {"LastAccessDate", "ADATE", "adate", "last access"};

// 2024 and 2000 are leap years; 1900 is not, being divisible by 100 but not by 400.
bool IsLeapYear(uint32_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table without a check; ParseDateTimeString tests it
// first.
uint32_t DaysInMonth(uint32_t year, uint32_t month)
{
    static const uint32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// A token of one to maxDigits decimal digits.
bool ParseDigits(const char* token, uint32_t maxDigits, uint32_t* value)
{
    size_t length = strlen(token);
    // The length limit also rules out overflow below: with at most four digits the number stays
    // under 10000.
    if (length == 0 || length > maxDigits)
        return false;
    uint32_t number = 0;
    for (size_t i = 0; i < length; ++i) {
        if (token[i] < '0' || token[i] > '9')
            return false;
        number = number * 10 + static_cast<uint32_t>(token[i] - '0');
    }
    *value = number;
    return true;
}

// 1 when every set bit has an attribute keyword, so that the mask survives
// the keyword form of the command XML.
bool HasOnlyKeywordBits(uint32_t attributes)
{
    // Checks by a round trip: the mask becomes keywords, the keywords become a mask again, and the
    // two must be equal. A bit that gets lost on the way shows up as a difference.
    char text[ATTRIBUTES_TEXT_SIZE];
    char error[TRV_MAX_NAME];
    uint32_t parsed = 0;
    return TRV_BuildFileAttributesString(attributes, text, sizeof(text)) &&
           TRV_GetFileAttributes(text, &parsed, error, sizeof(error)) && parsed == attributes;
}

// The first "PROCESS" child without child elements: the process mode. The
// process options are the "PROCESS" element with children.
const TRV_XmlElement* FindModeElement(const TRV_XmlElement* element)
{
    // The name is compared in upper case, as the parser gives it. Elements with children are
    // passed over, so the mode is found whether it stands before or after the process options.
    for (const TRV_ListItem<TRV_XmlElement*>* node = element->GetHead(); node; node = node->m_Next) {
        const TRV_XmlElement* child = node->m_Item;
        if (strcmp(child->GetName(), "PROCESS") == 0 && child->Count() == 0)
            return child;
    }
    return nullptr;
}

int AddDate(TRV_ConfigObj* object, const char* key, const tagTRV_DATE_TIME* date)
{
    char text[TRV_ATTR_DATE_TEXT_SIZE];
    return TRV_AttrOperation::BuildDateTimeString(date, text, sizeof(text)) && object->AddField(key, text, 0);
}

// A missing field is no error and keeps the date the object already has. Text that does not parse
// fails the read, and the date stays unchanged then as well.
int ReadDate(TRV_ConfigObj* object, const DateField& field, tagTRV_DATE_TIME* date)
{
    char text[TRV_MAX_NAME];
    if (!object->GetField(field.Key, text, sizeof(text)))
        return 1;
    if (!TRV_AttrOperation::ParseDateTimeString(text, date)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_AttrOperation::Deserialize: invalid %s date string - %s", field.Words, text);
        return 0;
    }
    return 1;
}

}  // namespace

// The settings in the stored form's order (after the base part); a date is
// stored as its text. The command body is read and written on its own
// (keywords for the mode and the bits, each date only when it is set).
struct TRV_AttrOperation::Table {
    using Row = TRV_SettingRow<TRV_AttrOperation>;
    using M = TRV_AttrOperation;
    // The date rows carry no default value, so the constructor fills the dates itself. Only the
    // process mode has a range here; Read checks the attribute words separately.
    inline static const Row kRows[] = {
        Row::Num("ProcessMode", &M::m_ProcessMode, TRV_ATTR_PROCESS_FILES)
            .Within(TRV_ATTR_PROCESS_FILES, TRV_ATTR_PROCESS_ALL)
            .Refused("process mode"),
        Row::Num("SetAttributes", &M::m_SetAttributes, 0),
        Row::Num("ResetAttributes", &M::m_ResetAttributes, 0),
        Row::Num("UpdateCreationDate", &M::m_UpdateCreationDate, 0),
        Row::Part(kCreation.Key,
                  [](const M& s, TRV_ConfigObj* o) { return AddDate(o, kCreation.Key, &s.m_CreationDate); },
                  [](M* s, TRV_ConfigObj* o) { return ReadDate(o, kCreation, &s->m_CreationDate); }),
        Row::Num("UpdateModificationDate", &M::m_UpdateModificationDate, 0),
        Row::Part(kModification.Key,
                  [](const M& s, TRV_ConfigObj* o) { return AddDate(o, kModification.Key, &s.m_ModificationDate); },
                  [](M* s, TRV_ConfigObj* o) { return ReadDate(o, kModification, &s->m_ModificationDate); }),
        Row::Num("UpdateLastAccessDate", &M::m_UpdateLastAccessDate, 0),
        Row::Part(kLastAccess.Key,
                  [](const M& s, TRV_ConfigObj* o) { return AddDate(o, kLastAccess.Key, &s.m_LastAccessDate); },
                  [](M* s, TRV_ConfigObj* o) { return ReadDate(o, kLastAccess, &s->m_LastAccessDate); }),
    };
};

// New settings take the time they are made as their dates.
TRV_AttrOperation::TRV_AttrOperation(TRV_HbkConfigUser* userConfig) : TRV_Operation(userConfig)
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
    TRV_GetCurrentDate(&m_CreationDate.Date);
    TRV_GetCurrentTime(&m_CreationDate.Time);
    // The clock reading is copied rather than repeated, so the three dates of new settings are
    // equal.
    m_ModificationDate = m_CreationDate;
    m_LastAccessDate = m_CreationDate;
}

// Delegates first, so that the object has defaults and valid dates before SetContent takes a
// backup of it. A constructor cannot return a failure, so a failed copy is marked on the object
// instead.
TRV_AttrOperation::TRV_AttrOperation(const TRV_AttrOperation& other) : TRV_AttrOperation(other.GetUserConfig())
{
    if (IsObjectValid() && !(SetContent(&other) && SetInputs(other.GetInputs())))
        SetObjectValid(0);
}

TRV_AttrOperation& TRV_AttrOperation::operator=(const TRV_AttrOperation& other)
{
    if (this != &other) {
        TRV_Operation::operator=(other);
        SetContent(&other);
    }
    return *this;
}

TRV_AttrOperation::~TRV_AttrOperation() = default;

// A value outside the table gives "INV", which is no keyword of the table, so ReadXml would refuse
// it as a mode.
const char* TRV_AttrOperation::GetProcessModeName(uint32_t processMode)
{
    for (const tagTRV_XML_ENUM* entry = kAttrProcessModes; entry->Name; ++entry) {
        if (entry->Value == processMode)
            return entry->Name;
    }
    return "INV";
}

// A null date changes only the flag and keeps the stored date; the two setters below work the same
// way.
void TRV_AttrOperation::SetCreationDate(int32_t update, const tagTRV_DATE_TIME* date)
{
    m_UpdateCreationDate = update;
    if (date)
        m_CreationDate = *date;
}

void TRV_AttrOperation::SetModificationDate(int32_t update, const tagTRV_DATE_TIME* date)
{
    m_UpdateModificationDate = update;
    if (date)
        m_ModificationDate = *date;
}

void TRV_AttrOperation::SetLastAccessDate(int32_t update, const tagTRV_DATE_TIME* date)
{
    m_UpdateLastAccessDate = update;
    if (date)
        m_LastAccessDate = *date;
}

// The text takes 19 characters and the terminator, as in "2024:03:07:09:05:00", so the buffer
// needs 20 bytes for a four-digit year.
int TRV_AttrOperation::BuildDateTimeString(const tagTRV_DATE_TIME* dateTime, char* buffer, uint32_t length)
{
    if (!dateTime || !buffer || length == 0)
        return 0;
    int written = snprintf(buffer, length, "%.4d:%.2d:%.2d:%.2d:%.2d:%.2d", dateTime->Date.Year, dateTime->Date.Month,
                           dateTime->Date.Day, dateTime->Time.Hour, dateTime->Time.Minute, dateTime->Time.Second);
    // snprintf returns the length the whole text needs, even when it cuts it: with a 19-byte
    // buffer it returns 19, which is not below 19, and the call fails.
    return written >= 0 && static_cast<uint32_t>(written) < length ? 1 : 0;
}

// Reads year, month, day, hour, minute and second. The result is written only after every check
// has passed, so a failure leaves the caller's date as it was.
int TRV_AttrOperation::ParseDateTimeString(const char* text, tagTRV_DATE_TIME* dateTime)
{
    if (!text || !dateTime)
        return 0;
    // Longer tokens are cut to the buffer and then fail the digit count.
    uint32_t values[6] = {};
    // These are upper limits, not exact widths: a month of "3" is read like "03".
    const uint32_t maxDigits[6] = {4, 2, 2, 2, 2, 2};
    uint32_t position = 0;
    for (uint32_t i = 0; i < 6; ++i) {
        char token[8];
        if (!TRV_GetToken2(text, &position, token, sizeof(token), ':') ||
            !ParseDigits(token, maxDigits[i], &values[i]))
            return 0;
    }
    const uint32_t year = values[0];
    const uint32_t month = values[1];
    const uint32_t day = values[2];
    // The order matters: the month is checked before DaysInMonth uses it as an index. 2023:02:29
    // fails, since that February has 28 days, while 2024:02:29 passes. A second of 60 is refused.
    if (year < 1601 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || values[3] > 23 ||
        values[4] > 59 || values[5] > 59)
        return 0;
    // The casts lose nothing: the year has at most four digits and the other values are bounded
    // above.
    dateTime->Date.Year = static_cast<uint16_t>(year);
    dateTime->Date.Month = static_cast<uint16_t>(month);
    dateTime->Date.Day = static_cast<uint16_t>(day);
    dateTime->Time.Hour = static_cast<uint16_t>(values[3]);
    dateTime->Time.Minute = static_cast<uint16_t>(values[4]);
    dateTime->Time.Second = static_cast<uint16_t>(values[5]);
    return 1;
}

// ---- configuration-object form

int TRV_AttrOperation::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    // Whatever the caller's object held is dropped first, so no field of an earlier use mixes with
    // these. The base part goes in before the table's rows.
    object->Clear();
    if (!TRV_Operation::Serialize(object))
        return 0;
    return TRV_Settings::Write(*this, Table::kRows, object, 0);
}

// Fills the members as it goes and may fail with some of them already replaced. Callers therefore
// need a backup to return to, as Deserialize and ImportXml keep one.
int TRV_AttrOperation::Read(TRV_ConfigObj* object)
{
    if (!ReadBase(object))
        return 0;
    if (!TRV_Settings::Read(this, Table::kRows, object))
        return 0;
    // The ranges are tested on the members, so this has to follow the reading of the rows.
    if (!TRV_Settings::CheckRanges(*this, Table::kRows, "TRV_AttrOperation::Deserialize"))
        return 0;
    // The attribute words are bit sets, which no range holds.
    if (!HasOnlyKeywordBits(m_SetAttributes)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_AttrOperation::Deserialize: Invalid attributes to set - 0x%" PRIX32,
                   m_SetAttributes);
        return 0;
    }
    if (!HasOnlyKeywordBits(m_ResetAttributes)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_AttrOperation::Deserialize: Invalid attributes to reset - 0x%" PRIX32,
                   m_ResetAttributes);
        return 0;
    }
    return 1;
}

// All or nothing: without a backup nothing is read, and after a failed read the backup is read
// through the same path while the result stays 0.
int TRV_AttrOperation::Deserialize(TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    TRV_ConfigObj backup(ATTR_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (Read(object))
        return 1;
    Read(&backup);
    return 0;
}

// Since the copy passes through Deserialize, it meets the same checks as stored settings: content
// they refuse is not taken over, and this object returns to its former settings.
int TRV_AttrOperation::SetContent(const TRV_AttrOperation* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy(ATTR_OPERATION_COPY, nullptr);
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}

// ---- command XML

namespace {

// "SET"/"RESET": the keywords of the element, or no bits without it.
int ReadAttributes(const TRV_XmlElement* element, const char* name, uint32_t* attributes)
{
    TRV_XmlElement* child = nullptr;
    // Clearing the bits keeps those of earlier settings from surviving an import that does not
    // name them.
    if (!element->GetElement(name, &child)) {
        *attributes = 0;
        return 1;
    }
    char error[TRV_MAX_NAME];
    uint32_t parsed = 0;
    if (!TRV_GetFileAttributes(child->GetValue(), &parsed, error, sizeof(error))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_AttrOperation::ImportXml: %s in %s", error, name);
        return 0;
    }
    *attributes = parsed;
    return 1;
}

// A date element: present and parsed sets the flag and the date; absent
// clears the flag and keeps the date.
int ReadXmlDate(const TRV_XmlElement* element, const DateField& field, int32_t* update, tagTRV_DATE_TIME* date)
{
    TRV_XmlElement* child = nullptr;
    if (!element->GetElement(field.Element, &child)) {
        *update = 0;
        return 1;
    }
    // The flag is set only after the date has parsed, so bad text changes neither of the two.
    if (!TRV_AttrOperation::ParseDateTimeString(child->GetValue(), date)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_AttrOperation::ImportXml: invalid %s date string - %s", field.Words,
                   child->GetValue());
        return 0;
    }
    *update = 1;
    return 1;
}

// A date whose flag is off is left out, which ReadXmlDate reads back as a cleared flag; the date
// value itself does not travel then.
int ExportDate(TRV_XmlExporter* exporter, int32_t update, const DateField& field, const tagTRV_DATE_TIME* date)
{
    if (!update)
        return 1;
    char text[TRV_ATTR_DATE_TEXT_SIZE];
    return TRV_AttrOperation::BuildDateTimeString(date, text, sizeof(text)) &&
                   exporter->AddElement(1, field.Tag, text)
               ? 1
               : 0;
}

// An empty mask writes no element, and ReadAttributes turns the missing element back into 0.
int ExportAttributes(TRV_XmlExporter* exporter, const char* tag, uint32_t attributes)
{
    if (attributes == 0)
        return 1;
    char text[ATTRIBUTES_TEXT_SIZE];
    return TRV_BuildFileAttributesString(attributes, text, sizeof(text)) && exporter->AddElement(1, tag, text) ? 1
                                                                                                               : 0;
}

}  // namespace

int TRV_AttrOperation::ReadXml(TRV_XmlElement* element)
{
    // The default holds when the element is missing or has no keyword in it.
    m_ProcessMode = TRV_ATTR_PROCESS_FILES;
    const TRV_XmlElement* mode = FindModeElement(element);
    char keyword[TRV_MAX_NAME] = {};
    uint32_t position = 0;
    if (mode && TRV_GetToken1(mode->GetValue(), &position, keyword, sizeof(keyword))) {
        bool known = false;
        for (const tagTRV_XML_ENUM* entry = kAttrProcessModes; entry->Name && !known; ++entry) {
            if (TRV_StrCompareNoCase(keyword, entry->Name)) {
                m_ProcessMode = entry->Value;
                known = true;
            }
        }
        char rest[TRV_MAX_NAME];
        // Exactly one keyword is allowed: "files" is accepted in either case of letters, but
        // "FILES DIRS" matches the first word and then fails on the second.
        if (!known || TRV_GetToken1(mode->GetValue(), &position, rest, sizeof(rest))) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_AttrOperation::ImportXml: Invalid process mode - %s", mode->GetValue());
            return 0;
        }
    }
    if (!ReadAttributes(element, "SET", &m_SetAttributes) || !ReadAttributes(element, "RESET", &m_ResetAttributes))
        return 0;
    if (!ReadXmlDate(element, kCreation, &m_UpdateCreationDate, &m_CreationDate) ||
        !ReadXmlDate(element, kModification, &m_UpdateModificationDate, &m_ModificationDate) ||
        !ReadXmlDate(element, kLastAccess, &m_UpdateLastAccessDate, &m_LastAccessDate))
        return 0;
    return ReadBaseXml(element);
}

// ReadXml changes members one after the other, so an error in a late element, such as a date,
// would otherwise leave a mix of new and old settings.
int TRV_AttrOperation::ImportXml(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    TRV_ConfigObj backup(ATTR_OPERATION_COPY, nullptr);
    if (!Serialize(&backup))
        return 0;
    if (ReadXml(element))
        return 1;
    Read(&backup);
    return 0;
}

int TRV_AttrOperation::ImportXml(const TRV_Command* /*command*/, TRV_XmlElement* element)
{
    return ImportXml(element);
}

int TRV_AttrOperation::ExportXml(TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    // The mode is written as a "process" element with text only; FindModeElement relies on this to
    // tell it from the process options written further down.
    if (!AddEmptyLine(exporter) || !exporter->AddElement(1, "process", GetProcessModeName()) ||
        !ExportAttributes(exporter, "set", m_SetAttributes) ||
        !ExportAttributes(exporter, "reset", m_ResetAttributes) ||
        !ExportDate(exporter, m_UpdateCreationDate, kCreation, &m_CreationDate) ||
        !ExportDate(exporter, m_UpdateModificationDate, kModification, &m_ModificationDate) ||
        !ExportDate(exporter, m_UpdateLastAccessDate, kLastAccess, &m_LastAccessDate))
        return 0;
    return AddEmptyLine(exporter) && ExportProcessXml(exporter) && ExportRulesXml(exporter) &&
                   ExportExcludeXml(exporter)
               ? 1
               : 0;
}

// Looks in the same rows that Read checks against, so the limits a caller gets are those that are
// enforced.
TRV_SettingRange TRV_AttrOperation::RangeOf(const char* key)
{
    return TRV_Settings::RangeOf(Table::kRows, key);
}
