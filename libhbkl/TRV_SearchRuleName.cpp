/*
 * Tests one name taken from a file's path against a text, a wildcard or a regular expression.
 * SetValue stores the pattern, Init compiles it for the regex operators, and DoProcess lets
 * BuildSubject pick the name for the rule type, hands it to Compare and reverses the answer for
 * the Not operators. Case is ignored by upper-casing both sides, the value when it is stored and
 * the subject for each file, except for regular expressions, which see both as written. The
 * operator must therefore be set before the value, and a regex rule needs Init before it can
 * match.
 */
#include "TRV_SearchRuleName.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "TRV_ConfigObj.h"
#include "TRV_File.h"
#include "TRV_FileSystem.h"
#include "TRV_FileTask.h"
#include "TRV_Path.h"
#include "TRV_Regex.h"
#include "TRV_Reporter.h"
#include "TRV_SearchRuleFactory.h"
#include "TRV_String.h"
#include "TRV_XmlElement.h"

namespace {

// Operators accepted in rule XML.
const uint32_t kXmlOperators[] = {TRV_RULE_OP_EQ, TRV_RULE_OP_NE,    TRV_RULE_OP_CS,         TRV_RULE_OP_NC,
                                  TRV_RULE_OP_BW, TRV_RULE_OP_NB,    TRV_RULE_OP_EW,         TRV_RULE_OP_NS,
                                  TRV_RULE_OP_REGEX, TRV_RULE_OP_REGEX_FILE, TRV_RULE_OP_WILDCARD};

// Match data is the compared subject shortened to this many characters.
constexpr uint32_t kMatchDataLength = 250;
// Levels of the top directory: the disk and two directories below it.
constexpr uint32_t kTopDirLevels = 2;

// Decides case handling in both SetValue and BuildSubject. The two must agree, or an upper-case
// value would be compared with a subject in its own case and miss.
bool IsRegexOperator(uint32_t op)
{
    return op == TRV_RULE_OP_REGEX || op == TRV_RULE_OP_REGEX_FILE;
}

// Changes the ASCII letters a to z and leaves other bytes alone, so the length stays the same.
void UpperCaseInPlace(char* text)
{
    for (; *text; ++text) {
        if (*text >= 'a' && *text <= 'z')
            *text = static_cast<char>(*text - 'a' + 'A');
    }
}

// The top directory of a directory path: the path itself for a disk root,
// else the disk name followed by at most `levels` components ("/a/b/c" ->
// "/a/b" on the root file system, "/mnt/data/x/y/z" -> "/mnt/data/x/y" on a
// disk mounted at /mnt/data). 0 with an empty buffer when it cannot be told.
int GetTopDirName(const char* path, uint32_t levels, char* buffer, uint32_t capacity)
{
    buffer[0] = '\0';
    if (!path || !*path)
        return 0;
    if (TRV_IsDiskRoot(path))
        return TRV_StrnCpy(buffer, path, capacity) ? 1 : (buffer[0] = '\0', 0);
    uint32_t position = 0;
    // Sets the position behind the disk name, from where the loop below reads the components.
    if (!TRV_GetDiskName(path, buffer, capacity, &position))
        return 0;
    size_t used = strlen(buffer);
    char component[TRV_MAX_PATH];
    for (uint32_t level = 0; level < levels; ++level) {
        if (!TRV_GetToken2(path, &position, component, sizeof(component), '/'))
            break;
        size_t length = strlen(component);
        // The disk name may end in a slash, as "/" does, so one is added only where it is missing:
        // "/" and "a" give "/a", then "b" gives "/a/b".
        bool slash = used == 0 || buffer[used - 1] != '/';
        // Counts the slash, the component and the terminator. A name that does not fit is dropped
        // whole, since a cut one could equal another directory's name.
        if (used + (slash ? 1 : 0) + length + 1 > capacity) {
            buffer[0] = '\0';
            return 0;
        }
        if (slash)
            buffer[used++] = '/';
        // Copies the terminator too, so the buffer is a complete string whenever the loop ends.
        memcpy(buffer + used, component, length + 1);
        used += length;
    }
    // Neither a disk name nor a component was found, which leaves the root itself.
    if (used == 0)
        return TRV_StrnCpy(buffer, "/", capacity);
    return 1;
}

}  // namespace

TRV_SearchRuleName::TRV_SearchRuleName(uint32_t ruleType, const char* keyword)
    : TRV_SearchRule(ruleType, keyword), m_Operator(TRV_RULE_OP_EQ), m_Value(nullptr), m_ValueLength(0)
{
}

// The value comes from malloc in SetValue, so it is released with free, not delete.
TRV_SearchRuleName::~TRV_SearchRuleName()
{
    free(m_Value);
}

// Replaces the value, so the argument must not point into the old one, which is freed first. Null
// or empty text clears the value and still gives 1; Init is what refuses a rule without one. A new
// regex pattern takes effect only with the next Init.
int TRV_SearchRuleName::SetValue(const char* value)
{
    free(m_Value);
    m_Value = nullptr;
    m_ValueLength = 0;
    if (!value || !*value)
        return 1;
    size_t length = strlen(value);
    m_Value = static_cast<char*>(malloc(length + 1));
    if (!m_Value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %ld bytes of memory", static_cast<long>(length + 1));
        return 0;
    }
    memcpy(m_Value, value, length + 1);
    // With the wildcard operator "*.txt" is stored as "*.TXT"; a regular expression stays as it is
    // because upper-casing would change its meaning, for example \d into \D.
    if (!IsRegexOperator(m_Operator))
        UpperCaseInPlace(m_Value);
    m_ValueLength = length;
    return 1;
}

// Each format takes the operator's words and then the value. The value appears as stored, so in
// upper case unless the operator is a regex one; for a regex file it is the file's path.
int TRV_SearchRuleName::BuildDescription(char* buffer, uint32_t size) const
{
    const char* format;
    switch (GetRuleType()) {
    case TRV_RULE_TYPE_NAME:
        format = "File Name %s: '%s'";
        break;
    case TRV_RULE_TYPE_PATH:
        format = "File Path %s: '%s'";
        break;
    case TRV_RULE_TYPE_FULLNAME:
        format = "Full Name %s: '%s'";
        break;
    case TRV_RULE_TYPE_DIRNAME:
        format = "Directory Name %s: '%s'";
        break;
    case TRV_RULE_TYPE_NAMEONLY:
        format = "Name Only %s: '%s'";
        break;
    case TRV_RULE_TYPE_TOPDIR:
        format = "Top Directory %s: %s";
        break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleName::BuildDescription: Unsupported rule type - %ld",
                   static_cast<long>(GetRuleType()));
        return 0;
    }
    if (!m_Value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleName::BuildDescription: invalid rule value");
        return 0;
    }
    if (!buffer || size == 0)
        return 0;
    snprintf(buffer, size, format, GetOpDescriptor(m_Operator), m_Value);
    return 1;
}

// For the plain and wildcard operators a value is all that is needed; the regex ones also have to
// compile here, so a bad expression fails the rule before any file is tested.
int TRV_SearchRuleName::Init(TRV_HbkConfig*, TRV_HbkConfigUser*, TRV_ConfigObj*, TRV_SearchOperation*)
{
    if (!m_Value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "File name pattern is empty.");
        return 0;
    }
    if (m_Operator == TRV_RULE_OP_REGEX) {
        // An existing object is kept and compiled anew when Init runs again. With nothrow a failed
        // allocation shows as null and ends in the same report as a bad expression.
        if (!m_Regex)
            m_Regex.reset(new (std::nothrow) TRV_Regex());
        char error[TRV_SEARCH_TEXT_SIZE];
        if (!m_Regex || !m_Regex->IsObjectValid() || !m_Regex->Compile(m_Value, error, sizeof(error))) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleName::Init: Invalid RegEx Data - %s", m_Value);
            return 0;
        }
        return 1;
    }
    if (m_Operator == TRV_RULE_OP_REGEX_FILE) {
        if (!TRV_IsFileExists(m_Value)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleName::Init: RegEx file does not exist - %s", m_Value);
            return 0;
        }
        if (!LoadRegExFile(m_Value)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleName::Init: Cannot load RegEx file  - %s", m_Value);
            return 0;
        }
    }
    return 1;
}

// Reads the whole file into memory and compiles it as one expression, not one per line. Compile
// gets no length, so the text ends at its first zero byte.
int TRV_SearchRuleName::LoadRegExFile(const char* path)
{
    TRV_File file;
    uint32_t error = 0;
    if (!file.Open(path, TRV_FILE_OPEN_READ, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleName::LoadRegExFile: Cannot open RegEx file (ERR:%" PRIu32 ") - %s",
                   error, path);
        return 0;
    }
    uint64_t size = 0;
    if (!file.GetFileSize(&size, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_SearchRuleName::LoadRegExFile: Cannot get RegEx file size (ERR:%" PRIu32 ") - %s", error,
                   path);
        return 0;
    }
    if (size == 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleName::LoadRegExFile: The specified RegEx file is empty - %s", path);
        return 0;
    }
    // One byte more than the file holds the terminator. The test against SIZE_MAX keeps size + 1
    // from wrapping to 0; a size that fails it is reported like a failed allocation.
    std::unique_ptr<char[]> data(size < SIZE_MAX ? new (std::nothrow) char[size + 1] : nullptr);
    if (!data) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleName::LoadRegExFile: Cannot alloc RegEx data buffer - %" PRIu64 " Bytes",
                   size + 1);
        return 0;
    }
    uint64_t total = 0;
    // Read may deliver less than asked, so the loop goes on from the total. Its count has 32 bits,
    // so a request is capped at 0x40000000 bytes (1 GiB): a file of 2.5 GiB takes at least three
    // reads.
    while (total < size) {
        uint64_t left = size - total;
        uint32_t chunk = left > 0x40000000u ? 0x40000000u : static_cast<uint32_t>(left);
        uint32_t count = 0;
        if (!file.Read(data.get() + total, chunk, &count, &error)) {
            TRV_REPORT(TRV_LEVEL_ERROR,
                       "TRV_SearchRuleName::LoadRegExFile: Cannot read RegEx data file (ERR:%" PRIu32 ") - %s", error,
                       path);
            return 0;
        }
        if (count == 0)
            break;  // the file shrank while being read: compile what was there
        total += count;
    }
    // Ends the text at what was read, not at the expected size, so the unset bytes behind a
    // shortened file are not compiled.
    data[total] = '\0';
    if (!m_Regex)
        m_Regex.reset(new (std::nothrow) TRV_Regex());
    if (!m_Regex || !m_Regex->IsObjectValid() || !m_Regex->Compile(data.get())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleName::LoadRegExFile: The specified regular expression is invalid.");
        return 0;
    }
    return 1;
}

// A null subject counts as empty and a regex error as no match. The subject is compared as given,
// so for the operators other than regex it must already be in upper case.
int TRV_SearchRuleName::CheckValue(const char* subject) const
{
    int errorCode = 0;
    return Compare(subject ? subject : "", subject ? strlen(subject) : 0, &errorCode) == 1 ? 1 : 0;
}

// Gives 1 for found, 0 for not found and -1 for a regex error with its code in *errorCode. A Not
// operator shares the case of its positive partner, and DoProcess reverses the answer. The subject
// must be terminated as well as measured, because the wildcard match gets no length.
int TRV_SearchRuleName::Compare(const char* subject, size_t length, int* errorCode) const
{
    std::string_view text(subject, length);
    std::string_view value(m_Value ? m_Value : "", m_ValueLength);
    switch (m_Operator) {
    case TRV_RULE_OP_EQ:
    case TRV_RULE_OP_NE:
        return text == value ? 1 : 0;
    case TRV_RULE_OP_BW:
    case TRV_RULE_OP_NB:
        return text.starts_with(value) ? 1 : 0;
    case TRV_RULE_OP_CS:
    case TRV_RULE_OP_NC:
        return text.find(value) != std::string_view::npos ? 1 : 0;
    case TRV_RULE_OP_EW:
    case TRV_RULE_OP_NS:
        return text.ends_with(value) ? 1 : 0;
    case TRV_RULE_OP_REGEX:
    case TRV_RULE_OP_REGEX_FILE: {
        // Reached without a successful Init, a regex rule finds nothing.
        if (!m_Regex || !m_Regex->IsCompiled())
            return 0;
        int rc = m_Regex->Match(subject, length, errorCode);
        if (rc == TRV_REGEX_ERROR)
            return -1;
        return rc == TRV_REGEX_MATCH ? 1 : 0;
    }
    case TRV_RULE_OP_WILDCARD:
        return m_Value && TRV_MatchFileName(subject, m_Value) ? 1 : 0;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleName: Unsupported operator - %ld", static_cast<long>(m_Operator));
        return 0;
    }
}

// Gives null only for an unknown rule type. The result is either the caller's buffer or, for a
// regex on a name the task holds as it stands, a pointer into the task, so it must not be used
// after either is gone.
const char* TRV_SearchRuleName::BuildSubject(const TRV_FileTask* task, char* buffer, uint32_t capacity,
                                             size_t* length) const
{
    const tagTRV_FILE_INFO_EX* info = task->GetFileInfo();
    const char* source = nullptr;  // a field of the task, when the subject is one as it stands
    switch (GetRuleType()) {
    case TRV_RULE_TYPE_NAME:
        source = info->FileName;
        break;
    case TRV_RULE_TYPE_PATH:
        source = info->DirName;
        break;
    case TRV_RULE_TYPE_FULLNAME:
        source = info->FullName;
        break;
    case TRV_RULE_TYPE_DIRNAME:
        // A directory without such a name becomes an empty subject, since the code below needs a
        // terminated string in the buffer.
        if (!TRV_GetSubDirName(info->DirName, buffer, capacity))
            buffer[0] = '\0';
        break;
    case TRV_RULE_TYPE_NAMEONLY: {
        // The name ends at the first dot, not the last: "archive.tar.gz" gives "archive", and
        // ".profile" gives an empty subject.
        const char* dot = strchr(info->FileName, '.');
        size_t n = dot ? static_cast<size_t>(dot - info->FileName) : strlen(info->FileName);
        if (n >= capacity)
            n = capacity - 1;
        memcpy(buffer, info->FileName, n);
        buffer[n] = '\0';
        break;
    }
    case TRV_RULE_TYPE_TOPDIR:
        GetTopDirName(info->DirName, kTopDirLevels, buffer, capacity);
        break;
    default:
        return nullptr;
    }
    if (IsRegexOperator(m_Operator)) {
        const char* subject = source ? source : buffer;
        *length = strlen(subject);
        return subject;
    }
    // Matches the upper-casing done by SetValue; "/home/Data" is compared as "/HOME/DATA".
    if (source)
        TRV_StrCopyToUpper(source, buffer, capacity);
    else
        UpperCaseInPlace(buffer);
    *length = strlen(buffer);
    return buffer;
}

int TRV_SearchRuleName::DoProcess(TRV_FileTask* task, TRV_Event*, uint32_t searchFlags,
                                  tagTRV_SEARCH_RESULT* result) const
{
    result->State = TRV_SEARCH_STATE_NO_MATCH;
    char buffer[TRV_MAX_PATH];
    size_t length = 0;
    const char* subject = BuildSubject(task, buffer, sizeof(buffer), &length);
    if (!subject)
        return SetRuleError(result, "Invalid rule type - %lu", static_cast<unsigned long>(GetRuleType()));
    int errorCode = 0;
    int found = Compare(subject, length, &errorCode);
    // Has to come before the test below, where -1 would pass for not found.
    if (found < 0) {
        char message[TRV_SEARCH_TEXT_SIZE];
        TRV_Regex::GetErrorMessage(errorCode, message, sizeof(message));
        return SetRuleError(result, "TRV_SearchRuleName: RegEx matching failed - %s", message);
    }
    // Leaves when the two sides agree. Found with a plain operator (true, false) goes on to the
    // match, as does not found with a Not operator (false, true); the other two pairs end as no
    // match.
    if ((found == 1) == (IsNotOperator(m_Operator) == 1))
        return 1;
    char data[TRV_SEARCH_TEXT_SIZE];
    data[0] = '\0';
    // The subject is shown as it was compared, so in upper case unless the operator is a regex
    // one.
    if (searchFlags & TRV_SEARCH_FLAG_MATCH_DATA)
        TRV_BuildShortName(subject, kMatchDataLength, data, sizeof(data));
    SetMatch(result, searchFlags, data);
    return 1;
}

// Adds no flag, because the subjects are built from the name fields of the task alone.
void TRV_SearchRuleName::GetFileInfoFlags(uint32_t*) const
{
}

int TRV_SearchRuleName::Serialize(TRV_ConfigObj* object) const
{
    if (!TRV_SearchRule::Serialize(object))
        return 0;
    // Written even when it is 0, so the saved rule always names its operator.
    if (!object->AddField("Op", m_Operator, 1))
        return 0;
    if (m_Value && *m_Value && !object->AddField("Value", m_Value, 1))
        return 0;
    return 1;
}

int TRV_SearchRuleName::Deserialize(TRV_ConfigObj* object)
{
    if (!TRV_SearchRule::Deserialize(object))
        return 0;
    // Read before the value, because SetValue decides by the operator whether to change the case.
    // A regex still has to be compiled by Init after loading.
    object->GetField("Op", &m_Operator);
    const char* value = object->GetField("Value");
    if (value)
        return SetValue(value);
    // Without a "Value" field the load succeeds and the rule keeps the value it had; if it had
    // none, Init fails.
    return 1;
}

int TRV_SearchRuleName::Deserialize(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    const char* value = element->GetValue();
    if (!*value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: rule value is missing.", element->GetName());
        return 0;
    }
    // Held in a local until the text is accepted, so an unsupported operator leaves the rule
    // unchanged.
    uint32_t op = TRV_RULE_OP_EQ;
    const char* opText = element->GetProperties()->GetField("OP");
    if (opText && *opText &&
        !FindOperator(opText, kXmlOperators, sizeof(kXmlOperators) / sizeof(kXmlOperators[0]), &op)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleName::Deserialize: Unsupported operator type - %s", opText);
        return 0;
    }
    // Must precede SetValue: with the old operator still in place, a new regular expression could
    // be upper-cased.
    m_Operator = op;
    return SetValue(value);
}

// Writes the value in its stored form. Reading it back gives the same rule, as upper-casing a
// second time changes nothing.
int TRV_SearchRuleName::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!m_Value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleName::ExportXml: invalid rule value");
        return 0;
    }
    return ExportXmlLine(level, exporter, m_Operator, m_Value);
}
