/*
 * Decides whether a file matches by comparing one piece of its name or path with the rule's value.
 * Deserialize or the setters supply operator and value, Init prepares the regular expression, and
 * DoProcess then takes each task through GetSubject and Compare. Compare answers only for the
 * positive form of the operator, and DoProcess applies the negation afterwards. Text comparison
 * relies on the stored value being upper-case already, so only the subject is folded while
 * comparing.
 */
#include "rules/kinds/TRV_SearchRuleName.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "common/TRV_HbkProduct.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Path.h"
#include "rules/content/TRV_TextFileLoad.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "text/TRV_Regex.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"

namespace {

// Operators accepted in rule XML.
const uint32_t kXmlOperators[] = {TRV_RULE_OP_EQ, TRV_RULE_OP_NE,    TRV_RULE_OP_CS,         TRV_RULE_OP_NC,
                                  TRV_RULE_OP_BW, TRV_RULE_OP_NB,    TRV_RULE_OP_EW,         TRV_RULE_OP_NS,
                                  TRV_RULE_OP_REGEX, TRV_RULE_OP_REGEX_FILE, TRV_RULE_OP_WILDCARD};

// Match data is the compared subject shortened to this many characters.
constexpr uint32_t kMatchDataLength = 250;
// Levels of the top directory: the disk and two directories below it.
constexpr uint32_t kTopDirLevels = 2;

// Values of these two operators must keep their letter case: upper-casing would turn an escape
// such as \d into \D, and would change a file path.
bool IsRegexOperator(uint32_t op)
{
    return op == TRV_RULE_OP_REGEX || op == TRV_RULE_OP_REGEX_FILE;
}

// Changes ASCII letters only, one byte for one byte, so the length stays the same. It has to cover
// the same letters as Fold, or a stored value could not equal a folded subject.
void UpperCaseInPlace(char* text)
{
    for (; *text; ++text) {
        if (*text >= 'a' && *text <= 'z')
            *text = static_cast<char>(*text - 'a' + 'A');
    }
}

inline char Fold(char c)
{
    // One unsigned comparison tests both ends of the range: 'a' gives 0 and 'z' gives 25, while
    // 'A' gives -32, which becomes 224 and is left unchanged.
    return static_cast<unsigned char>(c - 'a') < 26u ? static_cast<char>(c - ('a' - 'A')) : c;
}

// 1 when the subject bytes equal the (upper-case) value with the subject's
// ASCII letters folded to upper case.
inline bool EqualFolded(const char* subject, const char* value, size_t length)
{
    // The value is not folded here, so a lower-case letter in it would never be equal. Both texts
    // must have length readable bytes; a length of 0 counts as equal.
    for (size_t i = 0; i < length; ++i) {
        if (Fold(subject[i]) != value[i])
            return false;
    }
    return true;
}

// Looks for a place where the first byte fits, then compares the rest with EqualFolded. What the
// first byte is decides how candidates are found.
bool ContainsFolded(const char* subject, size_t length, const char* value, size_t valueLength)
{
    // An empty value is contained in every subject, and value[0] below needs at least one byte.
    if (valueLength == 0)
        return true;
    // Keeps the unsigned subtraction below from wrapping round.
    if (valueLength > length)
        return false;
    const char first = value[0];
    const size_t last = length - valueLength;  // the last place the value can start
    // For ".TXT" in "a.b.txt" the last start is 7 - 4 = 3. The dot at 1 fails because 'B' is not
    // 'T', and the dot at 3 is followed by "txt", which folds to the value.
    if (first < 'A' || first > 'Z') {
        // The first byte has no other case: let memchr find the candidates.
        for (const char* p = subject; (p = static_cast<const char*>(memchr(p, first, last - (p - subject) + 1)));
             ++p) {
            if (EqualFolded(p + 1, value + 1, valueLength - 1))
                return true;
            if (static_cast<size_t>(p - subject) == last)
                break;
        }
        return false;
    }
    // A letter can stand in the subject in either case, so a search for a single byte would miss
    // some starts; each one is folded and tested instead.
    for (size_t i = 0; i <= last; ++i) {
        if (Fold(subject[i]) == first && EqualFolded(subject + i + 1, value + 1, valueLength - 1))
            return true;
    }
    return false;
}

// The subject upper-cased into the buffer (cut to it), terminated.
void CopyUpper(const char* subject, size_t length, char* buffer, uint32_t capacity)
{
    // One byte is kept for the terminator, so a subject as long as the capacity loses its last
    // character. The buffer may be the subject itself, since each byte is read before the same
    // place is written.
    size_t n = length < capacity ? length : capacity - 1;
    for (size_t i = 0; i < n; ++i)
        buffer[i] = Fold(subject[i]);
    buffer[n] = '\0';
}

}  // namespace

// A new rule has no value, and Init refuses it until SetValue has stored one.
TRV_SearchRuleName::TRV_SearchRuleName(uint32_t ruleType, const char* keyword)
    : TRV_SearchRule(ruleType, keyword), m_Operator(TRV_RULE_OP_EQ), m_Value(nullptr), m_ValueLength(0)
{
}

TRV_SearchRuleName::~TRV_SearchRuleName()
{
    free(m_Value);
}

// The old text is freed before the new one is read, so the argument has to be separate storage.
// When memory runs out the rule is left without a value, not with the former one.
int TRV_SearchRuleName::SetValue(const char* value)
{
    free(m_Value);
    m_Value = nullptr;
    m_ValueLength = 0;
    // Clearing the value counts as success here; Init, BuildDescription and ExportXml are the
    // places that refuse a rule without one.
    if (!value || !*value)
        return 1;
    size_t length = strlen(value);
    m_Value = static_cast<char*>(malloc(length + 1));
    if (!m_Value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %ld bytes of memory", static_cast<long>(length + 1));
        return 0;
    }
    memcpy(m_Value, value, length + 1);
    if (!IsRegexOperator(m_Operator))
        UpperCaseInPlace(m_Value);
    m_ValueLength = length;
    return 1;
}

// Each format takes the operator text and then the value, in that order. An unknown type or a
// missing value is reported; an unusable buffer just gives 0.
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
    // A description longer than the buffer is cut and still terminated, and the result stays 1.
    snprintf(buffer, size, format, GetOpDescriptor(m_Operator), m_Value);
    return 1;
}

// Text and wildcard operators need nothing but a value. The two regular expression operators must
// pass through here before DoProcess can match with them.
int TRV_SearchRuleName::Init(TRV_HbkConfig*, TRV_HbkConfigUser*, TRV_ConfigObj*, TRV_SearchOperation*)
{
    if (!m_Value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "File name pattern is empty.");
        return 0;
    }
    if (m_Operator == TRV_RULE_OP_REGEX) {
        // An expression object from an earlier call is used again. With nothrow a failed
        // allocation gives null, which the next test turns into an ordinary error.
        if (!m_Regex)
            m_Regex.reset(new (std::nothrow) TRV_Regex());
        char error[TRV_SEARCH_TEXT_SIZE];
        if (!m_Regex || !m_Regex->IsObjectValid() || !m_Regex->Compile(m_Value, error, sizeof(error))) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleName::Init: Invalid RegEx Data - %s", m_Value);
            return 0;
        }
        return 1;
    }
    // Here the value is a path. Testing for existence first gives a missing file its own message,
    // apart from one that cannot be loaded.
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

// A bad expression is reported here without the path; Init adds a second message that names the
// file.
int TRV_SearchRuleName::LoadRegExFile(const char* path)
{
    static const tagTRV_TEXT_FILE_MESSAGES kMessages = {
        "TRV_SearchRuleName::LoadRegExFile: Cannot open RegEx file (ERR:%lu) - %s",
        "TRV_SearchRuleName::LoadRegExFile: Cannot get RegEx file size (ERR:%lu) - %s",
        "TRV_SearchRuleName::LoadRegExFile: The specified RegEx file is empty - %s",
        "TRV_SearchRuleName::LoadRegExFile: Cannot alloc RegEx data buffer - %" PRIu64 " Bytes",
        "TRV_SearchRuleName::LoadRegExFile: Cannot read RegEx data file (ERR:%lu) - %s",
    };
    std::string content;
    if (!TRV_LoadTextFile(path, kMessages, &content))
        return 0;
    if (!m_Regex)
        m_Regex.reset(new (std::nothrow) TRV_Regex());
    if (!m_Regex || !m_Regex->IsObjectValid() || !m_Regex->Compile(content.c_str())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleName::LoadRegExFile: The specified regular expression is invalid.");
        return 0;
    }
    return 1;
}

// A null subject is compared as an empty one. The -1 of a failed regular expression becomes 0
// here, so DoProcess calls Compare directly to tell the two apart.
int TRV_SearchRuleName::CheckValue(const char* subject) const
{
    int errorCode = 0;
    char buffer[TRV_MAX_PATH];
    return Compare(subject ? subject : "", subject ? strlen(subject) : 0, buffer, &errorCode) == 1 ? 1 : 0;
}

inline int TRV_SearchRuleName::Compare(const char* subject, size_t length, char* buffer, int* errorCode) const
{
    // Without a value the length is 0 too: EQ then holds only for an empty subject, while BW, CS
    // and EW hold for any subject.
    const char* value = m_Value ? m_Value : "";
    switch (m_Operator) {
    case TRV_RULE_OP_EQ:
    case TRV_RULE_OP_NE:
        // The length test comes first, so EqualFolded reads no further than either text goes.
        return length == m_ValueLength && EqualFolded(subject, value, length) ? 1 : 0;
    case TRV_RULE_OP_BW:
    case TRV_RULE_OP_NB:
        return length >= m_ValueLength && EqualFolded(subject, value, m_ValueLength) ? 1 : 0;
    case TRV_RULE_OP_CS:
    case TRV_RULE_OP_NC:
        return ContainsFolded(subject, length, value, m_ValueLength) ? 1 : 0;
    case TRV_RULE_OP_EW:
    case TRV_RULE_OP_NS:
        // For "report.txt" and ".TXT" the comparison starts at 10 - 4 = 6. The length test keeps
        // that start from falling before the subject.
        return length >= m_ValueLength && EqualFolded(subject + length - m_ValueLength, value, m_ValueLength) ? 1
                                                                                                           : 0;
    case TRV_RULE_OP_REGEX:
    case TRV_RULE_OP_REGEX_FILE: {
        // An expression that was not compiled matches nothing and is not treated as an error.
        if (!m_Regex || !m_Regex->IsCompiled())
            return 0;
        int rc = m_Regex->Match(subject, length, errorCode);
        if (rc == TRV_REGEX_ERROR)
            return -1;
        return rc == TRV_REGEX_MATCH ? 1 : 0;
    }
    case TRV_RULE_OP_WILDCARD:
        if (!m_Value)
            return 0;
        // The value was upper-cased when set, so the matcher gets an upper-cased, terminated copy.
        // When the subject already lies in this buffer it is converted in place.
        CopyUpper(subject, length, buffer, TRV_MAX_PATH);
        return TRV_MatchFileName(buffer, m_Value);
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleName: Unsupported operator - %ld", static_cast<long>(m_Operator));
        return 0;
    }
}

// The length is returned separately because the subject need not end at its terminator. Callers
// must use it rather than strlen.
inline const char* TRV_SearchRuleName::GetSubject(const TRV_FileTask* task, char* buffer, uint32_t capacity,
                                           size_t* length) const
{
    const tagTRV_FILE_INFO_EX* info = task->GetFileInfo();
    const char* subject;
    switch (GetRuleType()) {
    case TRV_RULE_TYPE_NAME:
        subject = info->FileName;
        break;
    case TRV_RULE_TYPE_PATH:
        subject = info->DirName;
        break;
    case TRV_RULE_TYPE_FULLNAME:
        subject = info->FullName;
        break;
    case TRV_RULE_TYPE_DIRNAME:
        // When no directory name can be built the subject is empty, and the comparison still takes
        // place.
        if (!TRV_GetSubDirName(info->DirName, buffer, capacity))
            buffer[0] = '\0';
        subject = buffer;
        break;
    case TRV_RULE_TYPE_NAMEONLY: {
        // "archive.tar.gz" gives 7, "README" gives 6 and ".profile" gives 0. The case returns at
        // once, because the strlen after the switch would take in the rest of the name.
        const char* dot = strchr(info->FileName, '.');
        *length = dot ? static_cast<size_t>(dot - info->FileName) : strlen(info->FileName);
        return info->FileName;
    }
    case TRV_RULE_TYPE_TOPDIR:
        if (!TRV_HbkGetTopDirName(info->DirName, kTopDirLevels, buffer, capacity))
            buffer[0] = '\0';
        subject = buffer;
        break;
    default:
        return nullptr;
    }
    *length = strlen(subject);
    return subject;
}

int TRV_SearchRuleName::DoProcess(TRV_FileTask* task, TRV_Event*, uint32_t searchFlags,
                                  tagTRV_SEARCH_RESULT* result) const
{
    result->State = TRV_SEARCH_STATE_NO_MATCH;
    // One buffer serves three steps in turn: GetSubject may build the subject in it, Compare may
    // use it as scratch space, and the match data is prepared in it. The subject may therefore
    // point into it.
    char buffer[TRV_MAX_PATH];
    size_t length = 0;
    const char* subject = GetSubject(task, buffer, sizeof(buffer), &length);
    if (!subject)
        return SetRuleError(result, "Invalid rule type - %lu", static_cast<unsigned long>(GetRuleType()));
    int errorCode = 0;
    int found = Compare(subject, length, buffer, &errorCode);
    // Handled before the negation, so an expression that failed to finish is an error and not a
    // mismatch.
    if (found < 0) {
        char message[TRV_SEARCH_TEXT_SIZE];
        TRV_Regex::GetErrorMessage(errorCode, message, sizeof(message));
        return SetRuleError(result, "TRV_SearchRuleName: RegEx matching failed - %s", message);
    }
    // Leaves when the answer and the negation agree. An equal name under EQ (true, false) goes on
    // to the match, under NE (true, true) it leaves; a different name does the reverse. The 1
    // means the rule was processed, not that it matched.
    if ((found == 1) == (IsNotOperator(m_Operator) == 1))
        return 1;
    char data[TRV_SEARCH_TEXT_SIZE];
    data[0] = '\0';
    // Without this flag the data stays empty and the copying is saved.
    if (searchFlags & TRV_SEARCH_FLAG_MATCH_DATA) {
        // The subject as compared: upper-cased for the text operators.
        if (IsRegexOperator(m_Operator)) {
            size_t n = length < sizeof(buffer) ? length : sizeof(buffer) - 1;
            // The subject may be this very buffer, as for DIRNAME and TOPDIR, so the copy has to
            // allow overlap.
            memmove(buffer, subject, n);
            buffer[n] = '\0';
        } else {
            CopyUpper(subject, length, buffer, sizeof(buffer));
        }
        TRV_BuildShortName(buffer, kMatchDataLength, data, sizeof(data));
    }
    SetMatch(result, searchFlags, data);
    return 1;
}

void TRV_SearchRuleName::GetFileInfoFlags(uint32_t*) const
{
}

// The compiled expression is not stored, so a restored rule needs Init again before it can match
// by regular expression.
int TRV_SearchRuleName::Serialize(TRV_ConfigObj* object) const
{
    if (!TRV_SearchRule::Serialize(object))
        return 0;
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
    // Read before the value, because SetValue looks at the operator to decide on upper-casing.
    object->GetField("Op", &m_Operator);
    const char* value = object->GetField("Value");
    // When the field is absent the rule keeps the value it had.
    if (value)
        return SetValue(value);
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
    // A missing or empty OP means EQ. Parsing into a local leaves the rule unchanged when the
    // operator is refused.
    uint32_t op = TRV_RULE_OP_EQ;
    const char* opText = element->GetProperties()->GetField("OP");
    if (opText && *opText &&
        !FindOperator(opText, kXmlOperators, sizeof(kXmlOperators) / sizeof(kXmlOperators[0]), &op)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleName::Deserialize: Unsupported operator type - %s", opText);
        return 0;
    }
    m_Operator = op;
    return SetValue(value);
}

// Writes the value as stored, so "readme.txt" under a text operator comes out as "README.TXT",
// which matches the same names when read back.
int TRV_SearchRuleName::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!m_Value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleName::ExportXml: invalid rule value");
        return 0;
    }
    return ExportXmlLine(level, exporter, m_Operator, m_Value);
}
