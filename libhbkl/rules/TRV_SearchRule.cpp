/*
 * Holds the behaviour that search rules share: identity, storage, operator texts, number
 * comparison, and the filling of a search result. The type, name, id and parent of a rule drive
 * nearly everything. The name and type go out through Serialize and come back through Deserialize,
 * which accepts a stored type only if it fits the keyword table. For XML, ReadXmlValue takes a
 * value and operator from an element, and ExportXmlLine writes them under the lower-cased rule
 * name. Several methods are plain fallbacks that succeed without doing any work.
 */
#include "rules/TRV_SearchRule.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"

namespace {

// Short is the spelling used in XML, matched by FindOperator and written by ExportXmlLine, so
// changing one makes lines that were already exported unreadable. Display takes no part in
// parsing.
struct OperatorText {
    const char* Display;
    const char* Short;
};

// Indexed by operator code; 18 has no texts.
const OperatorText kOperators[TRV_RULE_OP_LAST + 1] = {
    {"Equals", "EQ"},
    {"Less Than", "LT"},
    {"Greater Than", "GT"},
    {"Less or Equal", "LE"},
    {"Greater or Equal", "GE"},
    {"In Range", "IN"},
    {"Not In Range", "NI"},
    {"Not Equal", "NE"},
    {"Begins With", "BW"},
    {"Not Begin With", "NB"},
    {"Contains", "CS"},
    {"Not Contain", "NC"},
    {"Ends With", "EW"},
    {"Not End With", "NS"},
    {"Today", "TODAY"},
    {"During This Week", "WEEK"},
    {"During This Month", "MONTH"},
    {"During This Year", "YEAR"},
    {"", ""},
    {"RegEx", "REGEX"},
    {"Wildcard", "WILDCARD"},
    {"RegEx File", "REGEX_FILE"},
};

const char* const kNoDescription = "No description available";

}  // namespace

TRV_SearchRule::TRV_SearchRule(uint32_t ruleType, const char* ruleName)
    : m_RuleType(ruleType), m_RuleId(0), m_Parent(nullptr)
{
    TRV_StrnCpy(m_RuleName, ruleName, sizeof(m_RuleName));
    SetObjectValid(1);
}

TRV_SearchRule::~TRV_SearchRule() = default;

void TRV_SearchRule::SetRuleName(const char* name)
{
    TRV_StrnCpy(m_RuleName, name, sizeof(m_RuleName));
}

int TRV_SearchRule::BuildDescription(char* buffer, uint32_t size) const
{
    TRV_StrnCpy(buffer, kNoDescription, size);
    return 1;
}

// Reports success but leaves the buffer untouched, so a caller that prints it must have terminated
// it beforehand.
int TRV_SearchRule::BuildRuleDescriptor(char*, uint32_t) const
{
    return 1;
}

// Builds the path of ids from the topmost rule down, each parent writing its part first: rule 3
// under a parent with id 0 gives "/0/3". The length excludes the terminator and is set even
// without a buffer, so a call with a null buffer measures the id, though it returns 0. The result
// is 1 only when the whole text and its terminator fit: "/0/3" needs a size of at least 5.
int TRV_SearchRule::BuildFullId(char* buffer, uint32_t size, uint32_t* length) const
{
    char own[16];
    int ownLength = snprintf(own, sizeof(own), "/%" PRIu32, m_RuleId);
    uint32_t parentLength = 0;
    int fitted = 1;
    if (m_Parent) {
        fitted = m_Parent->BuildFullId(buffer, size, &parentLength);
    } else if (buffer && size > 0) {
        buffer[0] = '\0';
    }
    uint32_t total = parentLength + static_cast<uint32_t>(ownLength);
    if (length)
        *length = total;
    if (!buffer || size == 0)
        return 0;
    // The test of parentLength also keeps the unsigned size - parentLength from wrapping round to
    // a huge copy limit.
    if (fitted && parentLength < size) {
        TRV_StrnCpy(buffer + parentLength, own, size - parentLength);
        fitted = total < size ? 1 : 0;
    }
    return fitted;
}

// Ends a lookup: the rule gives itself whatever id is asked for, as neither the id nor the
// position is looked at.
int TRV_SearchRule::GetRuleById(const char*, uint32_t*, TRV_SearchRule** rule)
{
    if (rule)
        *rule = this;
    return 1;
}

int TRV_SearchRule::Init(TRV_HbkConfig*, TRV_HbkConfigUser*, TRV_ConfigObj*, TRV_SearchOperation*)
{
    return 1;
}

int TRV_SearchRule::Init(const char*)
{
    return 1;
}

// The id and the parent are not stored. If the second field fails, the name has already been added
// to the object.
int TRV_SearchRule::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    if (!object->AddField("Name", m_RuleName, 1))
        return 0;
    return object->AddField("RuleType", m_RuleType, 1);
}

int TRV_SearchRule::Deserialize(TRV_XmlElement*)
{
    return 1;
}

int TRV_SearchRule::IsStoredTypeOfThisKind(uint32_t stored) const
{
    // A type is the stored rule's own when it is the type of the keyword the
    // rule is named by, and the object is of the class that type's keyword
    // builds (the creators are one per class): the time kinds share a class,
    // a size rule never reads as an extension rule.
    uint32_t count = 0;
    const TRV_SearchRuleFactory::KeywordEntry* table = TRV_SearchRuleFactory::GetKeywordTable(&count);
    const TRV_SearchRuleFactory::KeywordEntry* mine = nullptr;
    const TRV_SearchRuleFactory::KeywordEntry* theirs = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        // This runs before the equal-type shortcut below, so a name that is a keyword of another
        // type is refused even when the stored type equals the rule's present one.
        if (strcmp(table[i].Keyword, m_RuleName) == 0 && table[i].RuleType != stored)
            return 0;
        if (!mine && table[i].RuleType == m_RuleType)
            mine = &table[i];
        if (!theirs && table[i].RuleType == stored)
            theirs = &table[i];
    }
    if (stored == m_RuleType)
        return 1;
    // A type absent from the table, or one with a null creator, is refused here; two null creators
    // do not count as the same class.
    return mine && theirs && mine->Creator && mine->Creator == theirs->Creator ? 1 : 0;
}

int TRV_SearchRule::Deserialize(TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    // The name has to be read before the type, because IsStoredTypeOfThisKind looks up the name
    // held in m_RuleName. Without a stored type the rule keeps the one it was constructed with.
    object->GetField("Name", m_RuleName, sizeof(m_RuleName));
    if (!object->IsFieldExists("RuleType"))
        return 1;
    uint32_t stored = 0;
    if (!object->GetField("RuleType", &stored) || !IsStoredTypeOfThisKind(stored)) {
        const char* text = object->GetField("RuleType");
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRule::Deserialize: rule type %s does not match rule %s (type %u)",
                   text ? text : "(not a value)", m_RuleName, m_RuleType);
        return 0;
    }
    m_RuleType = stored;
    return 1;
}

int TRV_SearchRule::IsValid() const
{
    return 1;
}

int TRV_SearchRule::Show(uint32_t level) const
{
    char description[TRV_SEARCH_TEXT_SIZE] = "";
    BuildDescription(description, sizeof(description));
    // An empty string padded to a width of level * 5 makes the indent: level 2 gives ten spaces.
    printf("%*s", static_cast<int>(level * 5), "");
    printf("RULE: %s\n", description);
    return 1;
}

// Tells what must be read of a file before the rule can be decided: nothing beyond its path, its
// directory entry, or its content too. The answer follows m_RuleType, so it can change after
// Deserialize.
uint32_t TRV_SearchRule::GetFileAccess() const
{
    switch (m_RuleType) {
    case TRV_RULE_TYPE_NAME:
    case TRV_RULE_TYPE_PATH:
    case TRV_RULE_TYPE_FULLNAME:
    case TRV_RULE_TYPE_DIRNAME:
    case TRV_RULE_TYPE_NAMEONLY:
    case TRV_RULE_TYPE_EXTENSION:
    case TRV_RULE_TYPE_NLENGTH:
    case TRV_RULE_TYPE_PLENGTH:
    case TRV_RULE_TYPE_FLENGTH:
    case TRV_RULE_TYPE_TOPDIR:
    case TRV_RULE_TYPE_DEPTH:
    case TRV_RULE_TYPE_MATCH:
        return 0;
    case TRV_RULE_TYPE_SIZE:
    case TRV_RULE_TYPE_ATIME:
    case TRV_RULE_TYPE_CTIME:
    case TRV_RULE_TYPE_MTIME:
    case TRV_RULE_TYPE_ATTR:
    case TRV_RULE_TYPE_ADATE:
    case TRV_RULE_TYPE_CDATE:
    case TRV_RULE_TYPE_MDATE:
    case TRV_RULE_TYPE_AHOUR:
    case TRV_RULE_TYPE_CHOUR:
    case TRV_RULE_TYPE_MHOUR:
    case TRV_RULE_TYPE_AWDAY:
    case TRV_RULE_TYPE_CWDAY:
    case TRV_RULE_TYPE_MWDAY:
        return TRV_RULE_ACCESS_ENTRY;
    // Unlisted types ask for both, so a new kind that needs less must be added to a case above.
    default:
        return TRV_RULE_ACCESS_ENTRY | TRV_RULE_ACCESS_CONTENT;
    }
}

const char* TRV_SearchRule::GetOpDescriptor(uint32_t op)
{
    return op <= TRV_RULE_OP_LAST ? kOperators[op].Display : "";
}

const char* TRV_SearchRule::GetOpDescriptorEx(uint32_t op)
{
    return op <= TRV_RULE_OP_LAST ? kOperators[op].Short : "";
}

// The op is written only when an operator is present and accepted; otherwise the caller's preset
// stays, so it must be set before the call. The text returned is the element's own, not a copy.
const char* TRV_SearchRule::ReadXmlValue(TRV_XmlElement* element, const uint32_t* accepted, uint32_t count,
                                         uint32_t* op)
{
    const char* value = element->GetValue();
    if (!*value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: rule value is missing.", element->GetName());
        return nullptr;
    }
    const char* opText = element->GetProperties()->GetField("OP");
    if (opText && *opText && !FindOperator(opText, accepted, count, op)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unsupported operator type - %s", opText);
        return nullptr;
    }
    return value;
}

// The match is exact and case-sensitive, and limited to the accepted codes: "LT" fails for a rule
// that does not list it. On failure op is left alone.
int TRV_SearchRule::FindOperator(const char* text, const uint32_t* accepted, uint32_t count, uint32_t* op)
{
    if (!text || !accepted)
        return 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (strcmp(text, GetOpDescriptorEx(accepted[i])) == 0) {
            if (op)
                *op = accepted[i];
            return 1;
        }
    }
    return 0;
}

// Has three results: 1, 0, and -1 for an operator that does not compare numbers, so testing for
// non-zero would take -1 as a match.
int TRV_SearchRule::CompareNumber(uint32_t op, uint64_t n, uint64_t value1, uint64_t value2)
{
    switch (op) {
    case TRV_RULE_OP_EQ:
        return n == value1 ? 1 : 0;
    case TRV_RULE_OP_LT:
        return n < value1 ? 1 : 0;
    case TRV_RULE_OP_GT:
        return n > value1 ? 1 : 0;
    case TRV_RULE_OP_LE:
        return n <= value1 ? 1 : 0;
    case TRV_RULE_OP_GE:
        return n >= value1 ? 1 : 0;
    // Both ends belong to the range: with 5 and 10, n = 10 is in. NI is the exact opposite, so
    // with the bounds swapped (10 and 5) IN matches nothing and NI everything.
    case TRV_RULE_OP_IN:
        return n >= value1 && n <= value2 ? 1 : 0;
    case TRV_RULE_OP_NI:
        return n < value1 || n > value2 ? 1 : 0;
    case TRV_RULE_OP_NE:
        return n != value1 ? 1 : 0;
    default:
        return -1;
    }
}

// Fills only the texts the flags ask for. With null match data the old MatchData stays, while a
// failed description clears RuleName.
void TRV_SearchRule::SetMatchTexts(tagTRV_SEARCH_RESULT* result, uint32_t searchFlags, const char* matchData) const
{
    if (searchFlags & TRV_SEARCH_FLAG_RULE_NAME) {
        if (!BuildDescription(result->RuleName, sizeof(result->RuleName)))
            result->RuleName[0] = '\0';
    }
    if ((searchFlags & TRV_SEARCH_FLAG_MATCH_DATA) && matchData)
        TRV_StrnCpy(result->MatchData, matchData, sizeof(result->MatchData));
}

// Returns 0 so that a caller can report and fail in one statement. A message too long for
// ErrorText is cut and still terminated.
int TRV_SearchRule::SetRuleError(tagTRV_SEARCH_RESULT* result, const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    vsnprintf(result->ErrorText, sizeof(result->ErrorText), format, args);
    va_end(args);
    result->Status = TRV_ERR_INVALID;
    return 0;
}

int TRV_SearchRule::ExportXmlLine(uint32_t level, TRV_XmlExporter* exporter, uint32_t op, const char* value) const
{
    if (!exporter)
        return 0;
    char element[TRV_SEARCH_RULE_NAME_SIZE];
    // Works on a copy, as the stored name must keep its case for the keyword comparison in
    // IsStoredTypeOfThisKind.
    TRV_StrnCpy(element, m_RuleName, sizeof(element));
    for (char* c = element; *c; ++c) {
        if (*c >= 'A' && *c <= 'Z')
            *c = static_cast<char>(*c - 'A' + 'a');
    }
    // Equality is implied by leaving the operator out. Since ReadXmlValue then keeps the caller's
    // preset, such a line reads back the same only if that preset is EQ.
    if (op == TRV_RULE_OP_EQ)
        return exporter->AddElement(level, element, value ? value : "");
    return exporter->AddElement(level, element, value ? value : "", {{"op", GetOpDescriptorEx(op)}});
}
