/*
 * Turns the text held in a parsed element tree into checked strings, numbers, yes/no values and
 * keywords. The string, number, yes/no and keyword getters only pass their own name, for the
 * reports, and a child-or-attribute switch to a file-local helper, which looks the text up through
 * FindText. The readers of excludes, reports and logs first locate a child element, then collect
 * its content in temporaries and write the caller's outputs, apart from found, once the whole
 * block has passed. The report reader goes back through the public attribute getters, so one bad
 * attribute gives a warning for the value and then an error for the block.
 */
#include "xml/TRV_XmlImporter.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "options/TRV_EmailOptions.h"
#include "options/TRV_LogOptions.h"
#include "text/TRV_String.h"

namespace {

// The text of a child element or an attribute; null when missing.
const char* FindText(const TRV_XmlElement* element, const char* name, bool property)
{
    // A null element or name counts as a missing item, so the getter then takes its default, or
    // fails if it has none.
    if (!element || !name)
        return nullptr;
    if (property)
        return element->GetProperties()->GetField(name);
    TRV_XmlElement* child = nullptr;
    return element->GetElement(name, &child) ? child->GetValue() : nullptr;
}

// Strips layout around a value, because the parser keeps blanks and line ends that surround real
// text: "\n  12\n" gives "12". A text of nothing but blanks gives an empty string, as end stops at
// begin. The text must not be null.
std::string Trimmed(const char* text)
{
    const char* begin = text;
    while (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r')
        ++begin;
    const char* end = begin + strlen(begin);
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\n' || end[-1] == '\r'))
        --end;
    return std::string(begin, end);
}

// An empty text is refused here because strtoul would turn it into 0 without any sign of an error.
bool IsHex(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

// Writes value only when a word matches; GetBool hands in the caller's result and relies on this
// to keep the default there. The whole word has to match, so "y" or "2" is refused.
bool ParseBool(const std::string& text, int32_t* value)
{
    static const char* const kTrue[] = {"yes", "true", "1"};
    static const char* const kFalse[] = {"no", "false", "0"};
    for (const char* word : kTrue) {
        if (TRV_StrCompareNoCase(text.c_str(), word)) {
            *value = 1;
            return true;
        }
    }
    for (const char* word : kFalse) {
        if (TRV_StrCompareNoCase(text.c_str(), word)) {
            *value = 0;
            return true;
        }
    }
    return false;
}

// Walks the table up to the entry with the null Name, so a table without that entry would be read
// past its end. A null table matches nothing. If a keyword stands twice, the first entry wins, and
// value stays untouched when none matches.
bool ParseEnum(const std::string& text, const tagTRV_XML_ENUM* table, uint32_t* value)
{
    for (const tagTRV_XML_ENUM* entry = table; entry && entry->Name; ++entry) {
        if (TRV_StrCompareNoCase(text.c_str(), entry->Name)) {
            *value = entry->Value;
            return true;
        }
    }
    return false;
}

int CopyText(const char* caller, const char* name, const char* text, char* buffer, uint32_t capacity)
{
    // Zero capacity has to be stopped here: the report below prints capacity - 1, which would wrap
    // round to the largest unsigned number.
    if (!buffer || capacity == 0)
        return 0;
    // A cut text counts as a failure, so callers never take a shortened path or title for the real
    // one. A buffer of 8 bytes takes 7 and the closing zero.
    if (!TRV_StrnCpy(buffer, text, capacity)) {
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_XmlImporter::%s: Value of %s longer than %u bytes", caller, name,
                   capacity - 1);
        return 0;
    }
    return 1;
}

// Copies the text as it stands, with its outer blanks, while numbers and keywords are trimmed
// first. The default passes the same length check as a read value. An item that is there but empty
// gives an empty string, not the default.
int GetString(const char* caller, const TRV_XmlElement* element, const char* name, bool property,
              const char* defaultValue, char* buffer, uint32_t capacity)
{
    const char* text = FindText(element, name, property);
    if (!text)
        text = defaultValue;
    if (!text)
        return 0;
    return CopyText(caller, name, text, buffer, capacity);
}

// Stores the default before the lookup, so once result is known not to be null it is defined on
// every return. The number is parsed into a local and copied over only on success; a failed parse
// therefore cannot disturb the default. The report shows the text untrimmed.
template <typename T>
int GetNumber(const char* caller, const TRV_XmlElement* element, const char* name, bool property, T defaultValue,
              T* result)
{
    if (!result)
        return 0;
    *result = defaultValue;
    const char* text = FindText(element, name, property);
    if (!text)
        return 1;
    T value = 0;
    if (!TRV_ParseFieldValue(Trimmed(text).c_str(), &value)) {
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_XmlImporter::%s: Invalid number value of %s - %s", caller, name, text);
        return 0;
    }
    *result = value;
    return 1;
}

// An item that is there but empty is not missing: it matches no word, so it is reported and gives
// 0 with the default kept.
int GetBool(const char* caller, const TRV_XmlElement* element, const char* name, bool property,
            int32_t defaultValue, int32_t* result)
{
    if (!result)
        return 0;
    *result = defaultValue;
    const char* text = FindText(element, name, property);
    if (!text)
        return 1;
    if (!ParseBool(Trimmed(text), result)) {
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_XmlImporter::%s: Invalid yes/no value of %s - %s", caller, name, text);
        return 0;
    }
    return 1;
}

int GetEnum(const char* caller, const TRV_XmlElement* element, const char* name, bool property,
            const tagTRV_XML_ENUM* table, uint32_t defaultValue, uint32_t* result, int32_t required)
{
    if (!result)
        return 0;
    *result = defaultValue;
    const char* text = FindText(element, name, property);
    if (!text) {
        // required matters only for an absent item; an unknown keyword fails either way. The
        // result already holds the default here, so a caller has to look at the return value to
        // notice the failure.
        if (!required)
            return 1;
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_XmlImporter::%s: Missing value of %s", caller, name ? name : "");
        return 0;
    }
    if (!ParseEnum(Trimmed(text), table, result)) {
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_XmlImporter::%s: Unknown keyword for %s - %s", caller, name, text);
        return 0;
    }
    return 1;
}

// The block child of that name; *found tells whether it is there.
const TRV_XmlElement* FindBlock(const TRV_XmlElement* element, const char* name, int32_t* found)
{
    TRV_XmlElement* block = nullptr;
    if (!element->GetElement(name, &block))
        block = nullptr;
    // Set as soon as the child is located and before its content is looked at, so a malformed
    // block makes the caller return 0 with *found at 1. That differs from bad parameters, where
    // *found stays 0.
    if (found)
        *found = block ? 1 : 0;
    return block;
}

// Serves all GetReportData forms: a null mode or a null title means that this item is not read.
// The public forms that promise such an item must therefore refuse a null before coming here, or
// it would be skipped without a word.
int ReadReportData(TRV_XmlImporter* importer, const TRV_XmlElement* element, const char* name, uint32_t* format,
                   uint32_t* mode, char* file, uint32_t fileCapacity, char* title, uint32_t titleCapacity,
                   int32_t* found)
{
    if (found)
        *found = 0;
    // A null title is the two-value form (no title read).
    if (!element || !name || !format || !file || fileCapacity == 0 || (title && titleCapacity == 0))
        return 0;
    const TRV_XmlElement* block = FindBlock(element, name, found);
    if (!block)
        return 1;
    // The locals start from the caller's present values, which also serve as defaults below. With
    // *format at 6 and no FORMAT attribute, newFormat stays 6.
    uint32_t newFormat = *format;
    uint32_t newMode = mode ? *mode : 0;
    std::vector<char> newTitle(title ? titleCapacity : 1);
    const char* reportFile = block->GetValue();
    int read = importer->GetNumProperty(block, "FORMAT", *format, &newFormat);
    if (read && mode)
        read = importer->GetNumProperty(block, "MODE", *mode, &newMode);
    // The present title is the default, so title must hold a terminated string even before the
    // first read. It goes to a separate buffer because a later failure, such as an overlong file,
    // must leave the caller's title alone.
    if (read && title)
        read = importer->GetStringProperty(block, "TITLE", title, newTitle.data(), titleCapacity);
    // Checked before any output is written, so the copy of the file at the end cannot be cut
    // short. An empty text passes and makes the file empty.
    if (read && strlen(reportFile) >= fileCapacity) {
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_XmlImporter::GetReportData: Report file longer than %u bytes - %s",
                   fileCapacity - 1, reportFile);
        read = 0;
    }
    // Up to this point only locals were written, so returning here leaves the format, mode, title
    // and file as they were; after it no step can fail, and they change together.
    if (!read) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_XmlImporter::GetReportData: Invalid report element - %s", name);
        return 0;
    }
    *format = newFormat;
    if (mode)
        *mode = newMode;
    if (title)
        TRV_StrnCpy(title, newTitle.data(), titleCapacity);
    TRV_StrnCpy(file, reportFile, fileCapacity);
    return 1;
}

}  // namespace

TRV_XmlImporter::TRV_XmlImporter()
{
    m_Valid = 1;
}

TRV_XmlImporter::~TRV_XmlImporter() = default;

int TRV_XmlImporter::GetStringValue(const TRV_XmlElement* element, const char* name, const char* defaultValue,
                                    char* buffer, uint32_t capacity)
{
    return GetString("GetStringValue", element, name, false, defaultValue, buffer, capacity);
}

int TRV_XmlImporter::GetStringProperty(const TRV_XmlElement* element, const char* name, const char* defaultValue,
                                       char* buffer, uint32_t capacity)
{
    return GetString("GetStringProperty", element, name, true, defaultValue, buffer, capacity);
}

// The type of result selects the 32-bit or 64-bit form, and with it the width the text is parsed
// in.
int TRV_XmlImporter::GetNumValue(const TRV_XmlElement* element, const char* name, uint32_t defaultValue,
                                 uint32_t* result)
{
    return GetNumber<uint32_t>("GetNumValue", element, name, false, defaultValue, result);
}

int TRV_XmlImporter::GetNumValue(const TRV_XmlElement* element, const char* name, uint64_t defaultValue,
                                 uint64_t* result)
{
    return GetNumber<uint64_t>("GetNumValue", element, name, false, defaultValue, result);
}

int TRV_XmlImporter::GetNumProperty(const TRV_XmlElement* element, const char* name, uint32_t defaultValue,
                                    uint32_t* result)
{
    return GetNumber<uint32_t>("GetNumProperty", element, name, true, defaultValue, result);
}

int TRV_XmlImporter::GetNumProperty(const TRV_XmlElement* element, const char* name, uint64_t defaultValue,
                                    uint64_t* result)
{
    return GetNumber<uint64_t>("GetNumProperty", element, name, true, defaultValue, result);
}

int TRV_XmlImporter::GetBoolValue(const TRV_XmlElement* element, const char* name, int32_t defaultValue,
                                  int32_t* result)
{
    return GetBool("GetBoolValue", element, name, false, defaultValue, result);
}

int TRV_XmlImporter::GetBoolProperty(const TRV_XmlElement* element, const char* name, int32_t defaultValue,
                                     int32_t* result)
{
    return GetBool("GetBoolProperty", element, name, true, defaultValue, result);
}

// Has no shared helper, as there is no child-element form. An attribute that is there but empty is
// an error, not the default.
int TRV_XmlImporter::GetHexProperty(const TRV_XmlElement* element, const char* name, uint32_t defaultValue,
                                    uint32_t* result)
{
    if (!result)
        return 0;
    *result = defaultValue;
    const char* text = FindText(element, name, true);
    if (!text)
        return 1;
    std::string digits = Trimmed(text);
    // The prefix goes before the length is checked, so "0xFFFFFFFF" still counts as 8 digits. "0x"
    // alone is not stripped and fails, since x is no hexadecimal digit.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits.erase(0, 2);
    // Eight digits fill 32 bits exactly, so the cast below loses nothing: "1F" gives 31. IsHex
    // also keeps out signs, which strtoul would accept.
    if (digits.size() > 8 || !IsHex(digits)) {
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_XmlImporter::GetHexProperty: Invalid hexadecimal value of %s - %s", name,
                   text);
        return 0;
    }
    *result = static_cast<uint32_t>(strtoul(digits.c_str(), nullptr, 16));
    return 1;
}

// Passes required as 0, so an absent child element gives the default without a report.
int TRV_XmlImporter::GetEnumValue(const TRV_XmlElement* element, const char* name, const tagTRV_XML_ENUM* table,
                                  uint32_t defaultValue, uint32_t* result)
{
    return GetEnum("GetEnumValue", element, name, false, table, defaultValue, result, 0);
}

int TRV_XmlImporter::GetEnumProperty(const TRV_XmlElement* element, const char* name, const tagTRV_XML_ENUM* table,
                                     uint32_t defaultValue, uint32_t* result, int32_t required)
{
    return GetEnum("GetEnumProperty", element, name, true, table, defaultValue, result, required);
}

// A list with two or more DIR entries reaches this method only if the parser was built to allow
// duplicate elements; otherwise the load itself fails on the second one.
int TRV_XmlImporter::GetExcludes(const TRV_XmlElement* element, const char* name, TRV_ConfigObj* excludeDirs,
                                 int32_t* found)
{
    if (found)
        *found = 0;
    if (!element || !name || !excludeDirs)
        return 0;
    const TRV_XmlElement* block = FindBlock(element, name, found);
    if (!block)
        return 1;
    // Collects the entries apart from the caller's object, so an error at the third entry does not
    // leave two new ones in it.
    TRV_ConfigObj read("ExcludeDirs", nullptr);
    for (const TRV_ListItem<TRV_XmlElement*>* node = block->GetHead(); node; node = node->m_Next) {
        const TRV_XmlElement* child = node->m_Item;
        // The exact comparison works because TreeBuilder stores element names in upper case; <dir>
        // and <Dir> both arrive as DIR.
        if (strcmp(child->GetName(), "DIR") != 0) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_XmlImporter::GetExcludes: Invalid element '%s' in exclude list",
                       child->GetName());
            return 0;
        }
        const char* dir = child->GetValue();
        if (!*dir) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_XmlImporter::GetExcludes: Excluded directory is empty");
            return 0;
        }
        if (strlen(dir) >= TRV_MAX_PATH) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_XmlImporter::GetExcludes: Excluded directory longer than %u bytes - %s",
                       TRV_MAX_PATH - 1, dir);
            return 0;
        }
        // A repeated directory is skipped rather than refused and keeps its first place: /a, /b,
        // /a gives /a, /b.
        if (read.IsFieldExists(dir))
            continue;
        if (!read.AddField(dir, "", 1)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_XmlImporter::GetExcludes: Cannot add excluded directory - %s", dir);
            return 0;
        }
    }
    // A block without children gets here with read empty and so empties the caller's list, while a
    // missing block leaves the list as it was.
    if (!excludeDirs->SetContent(&read)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_XmlImporter::GetExcludes: Cannot copy excluded directories");
        return 0;
    }
    return 1;
}

int TRV_XmlImporter::GetReportData(const TRV_XmlElement* element, const char* name, uint32_t* format,
                                   uint32_t* mode, char* file, uint32_t fileCapacity, char* title,
                                   uint32_t titleCapacity, int32_t* found)
{
    // ReadReportData takes a null mode as "read no mode", so it has to be refused here.
    if (!mode)
        return 0;
    return ReadReportData(this, element, name, format, mode, file, fileCapacity, title, titleCapacity, found);
}

int TRV_XmlImporter::GetReportData(const TRV_XmlElement* element, const char* name, uint32_t* format, char* file,
                                   uint32_t fileCapacity, char* title, uint32_t titleCapacity, int32_t* found)
{
    // A null title would turn this call into the form without a title, so it is refused before
    // ReadReportData sees it.
    if (!title) {
        if (found)
            *found = 0;
        return 0;
    }
    return ReadReportData(this, element, name, format, nullptr, file, fileCapacity, title, titleCapacity, found);
}

int TRV_XmlImporter::GetReportData(const TRV_XmlElement* element, const char* name, uint32_t* format, char* file,
                                   uint32_t fileCapacity, int32_t* found)
{
    return ReadReportData(this, element, name, format, nullptr, file, fileCapacity, nullptr, 0, found);
}

int TRV_XmlImporter::GetLogData(const TRV_XmlElement* element, const char* name, TRV_LogOptions* options,
                                char* directory, uint32_t directoryCapacity, int32_t* found)
{
    if (found)
        *found = 0;
    if (!element || !name || !options || !directory || directoryCapacity == 0)
        return 0;
    const TRV_XmlElement* block = FindBlock(element, name, found);
    if (!block)
        return 1;
    const char* text = block->GetValue();
    // Tested before the options are read, so the final copy cannot be cut and the options never
    // change without the directory.
    if (strlen(text) >= directoryCapacity) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_XmlImporter::GetLogData: Log directory longer than %u bytes - %s",
                   directoryCapacity - 1, text);
        return 0;
    }
    // Works on a copy of the caller's options: attributes that are absent keep their present
    // values, and a failed import is thrown away with the copy.
    TRV_LogOptions read(*options);
    if (!read.ImportXml(block)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_XmlImporter::GetLogData: Invalid log element - %s", name);
        return 0;
    }
    *options = read;
    TRV_StrnCpy(directory, text, directoryCapacity);
    return 1;
}

// A missing block returns before any import, so the options stay as the caller set them.
int TRV_XmlImporter::GetEmailOptions(const TRV_XmlElement* element, const char* name, TRV_EmailOptions* options,
                                     int32_t* found)
{
    if (found)
        *found = 0;
    if (!element || !name || !options)
        return 0;
    const TRV_XmlElement* block = FindBlock(element, name, found);
    if (!block)
        return 1;
    if (!options->ImportXml(block)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_XmlImporter::GetEmailOptions: Invalid e-mail options element - %s", name);
        return 0;
    }
    return 1;
}
