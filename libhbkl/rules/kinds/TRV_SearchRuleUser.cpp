/*
 * Compares the name of a file's owner or group, or the domain of either, with one stored text. The
 * text arrives through SetValue, from an XML element or a saved object, and is held upper-cased;
 * DoProcess upper-cases the name it looks up, so the plain comparisons in CheckValue need no case
 * handling. A negated operator shares the comparison of its positive partner, and DoProcess alone
 * turns the answer round. Evaluation only reads the members, so a rule has to be filled before it
 * is evaluated.
 */
#include "rules/kinds/TRV_SearchRuleUser.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Users.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"

namespace {

// The operators an XML rule may name. Each has a case in CheckValue, so a new entry here needs one
// there too.
const uint32_t kXmlOperators[] = {TRV_RULE_OP_EQ, TRV_RULE_OP_NE, TRV_RULE_OP_CS, TRV_RULE_OP_NC,
                                  TRV_RULE_OP_BW, TRV_RULE_OP_NB, TRV_RULE_OP_EW, TRV_RULE_OP_NS};

// DoProcess upper-cases this like a real name, so a rule with the value "unknown", in any letter
// case, can select the files whose owner cannot be read.
const char* const kUnknown = "Unknown";

}  // namespace

TRV_SearchRule* TRV_SearchRuleFactory::CreateRuleUser(uint32_t ruleType, const char* keyword)
{
    return MakeRule<TRV_SearchRuleUser>(
        "TRV_SearchRuleFactory::CreateRuleUser: Cannot create TRV_SearchRuleUser", ruleType, keyword);
}

TRV_SearchRuleUser::TRV_SearchRuleUser(uint32_t ruleType, const char* ruleName)
    : TRV_SearchRule(ruleType, ruleName)
{
}

TRV_SearchRuleUser::~TRV_SearchRuleUser() = default;

int TRV_SearchRuleUser::SetValue(const char* value)
{
    // The old value goes before the argument is read, so the argument must not be the pointer that
    // GetValue returned. After a failed allocation the rule has no value rather than a stale one.
    m_Value.reset();
    if (!value || !*value)
        return 1;
    // Counts the terminator: "adm" needs 4 bytes.
    const size_t length = strlen(value) + 1;
    char* copy = new (std::nothrow) char[length];
    if (!copy) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %ld bytes of memory", static_cast<long>(length));
        return 0;
    }
    TRV_StrCopyToUpper(value, copy, static_cast<uint32_t>(length));
    m_Value.reset(copy);
    return 1;
}

int TRV_SearchRuleUser::CheckValue(const char* subject) const
{
    // strlen and the comparisons need a real string, so a missing value is replaced before they
    // run.
    const char* value = m_Value ? m_Value.get() : "";
    const size_t subjectLength = strlen(subject);
    const size_t valueLength = strlen(value);
    switch (m_Operator) {
    case TRV_RULE_OP_EQ:
    case TRV_RULE_OP_NE:
        return strcmp(subject, value) == 0;
    case TRV_RULE_OP_BW:
    case TRV_RULE_OP_NB:
        // Only the length of the value is compared: "ADMIN" begins with "ADM" because the first 3
        // characters agree.
        return strncmp(subject, value, valueLength) == 0;
    case TRV_RULE_OP_CS:
    case TRV_RULE_OP_NC:
        return strstr(subject, value) != nullptr;
    case TRV_RULE_OP_EW:
    case TRV_RULE_OP_NS:
        // The length test must come first, or a value longer than the subject would put the
        // pointer before its start. With "ADMIN" and "MIN" the comparison starts at offset 5 - 3 =
        // 2.
        return valueLength <= subjectLength &&
               strcmp(subject + subjectLength - valueLength, value) == 0;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleUser::CheckValue: Unsupported operator - %" PRId32,
                   static_cast<int32_t>(m_Operator));
        return 0;
    }
}

int TRV_SearchRuleUser::BuildDescription(char* buffer, uint32_t size) const
{
    if (!buffer || size == 0)
        return 0;
    // Emptied before the checks that can fail, so a caller that ignores the 0 finds an empty text
    // and not old bytes.
    buffer[0] = '\0';
    if (!m_Value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleUser::BuildDescription: invalid rule value");
        return 0;
    }
    const char* format = nullptr;
    switch (GetRuleType()) {
    case TRV_RULE_TYPE_USER:
        format = "User Name %s: '%s'";
        break;
    case TRV_RULE_TYPE_GROUP:
        format = "Group Name %s: '%s'";
        break;
    case TRV_RULE_TYPE_UDOM:
        format = "User Domain %s: '%s'";
        break;
    case TRV_RULE_TYPE_GDOM:
        format = "Group Domain %s: '%s'";
        break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_SearchRuleUser::BuildDescription: Unsupported rule type - %" PRId32,
                   static_cast<int32_t>(GetRuleType()));
        return 0;
    }
    // The value is an argument and not part of the format, so a percent sign in it prints as it
    // stands. A text too long for the buffer is cut, and the result is still 1.
    snprintf(buffer, size, format, GetOpDescriptor(m_Operator), m_Value.get());
    return 1;
}

int TRV_SearchRuleUser::Serialize(TRV_ConfigObj* object) const
{
    if (!TRV_SearchRule::Serialize(object))
        return 0;
    if (!object->AddField("Op", m_Operator, 1))
        return 0;
    if (m_Value && !object->AddField("Value", m_Value.get(), 1))
        return 0;
    return 1;
}

int TRV_SearchRuleUser::Deserialize(TRV_XmlElement* element)
{
    // Equality is the default for an element without an operator; setting it here also drops the
    // operator of an earlier read.
    m_Operator = TRV_RULE_OP_EQ;
    if (!element)
        return 0;
    const char* value = element->GetValue();
    // Refused here because SetValue would accept an empty text and leave the rule without a value.
    if (!*value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: rule value is missing.", element->GetName());
        return 0;
    }
    const char* opText = element->GetProperties()->GetField("OP");
    if (opText && *opText &&
        !FindOperator(opText, kXmlOperators, sizeof(kXmlOperators) / sizeof(kXmlOperators[0]),
                      &m_Operator)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleUser::Deserialize: Unsupported operator type - %s",
                   opText);
        return 0;
    }
    // Stored last: an element refused above leaves the earlier value in place, though the operator
    // has already been reset.
    return SetValue(value);
}

int TRV_SearchRuleUser::Deserialize(TRV_ConfigObj* object)
{
    if (!TRV_SearchRule::Deserialize(object))
        return 0;
    object->GetField("Op", &m_Operator);
    const char* value = object->GetField("Value");
    // An object without the field is accepted, since Serialize leaves it out for a rule that has
    // no value.
    if (value)
        return SetValue(value);
    return 1;
}

int TRV_SearchRuleUser::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    // An element without a text could not be read back, as Deserialize refuses it.
    if (!m_Value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleUser::ExportXml: invalid rule value");
        return 0;
    }
    return ExportXmlLine(level, exporter, m_Operator, m_Value.get());
}

int TRV_SearchRuleUser::DoProcess(TRV_FileTask* task, TRV_Event*, uint32_t searchFlags,
                                  tagTRV_SEARCH_RESULT* result) const
{
    // Set first because the early returns below rely on it. The return value only tells whether
    // the rule could be evaluated; a match shows in the result alone.
    result->State = TRV_SEARCH_STATE_NO_MATCH;
    char subject[TRV_SEARCH_TEXT_SIZE] = "";
    char name[TRV_SEARCH_TEXT_SIZE];
    uint32_t error = TRV_ERR_NONE;
    int found = 0;
    switch (GetRuleType()) {
    case TRV_RULE_TYPE_USER:
        // A name the task already carries saves the lookup by path.
        if (task->GetUserName()[0]) {
            TRV_StrnCpy(subject, task->GetUserName(), sizeof(subject));
            found = 1;
        } else {
            found = TRV_GetFileUser(task->GetFullName(), subject, sizeof(subject), &error);
        }
        break;
    case TRV_RULE_TYPE_GROUP:
        found = TRV_GetFileGroup(task->GetFullName(), subject, sizeof(subject), &error);
        break;
    case TRV_RULE_TYPE_UDOM:
        // The account name lands in a buffer that is not used further; only the domain is
        // compared.
        found = TRV_GetFileUserEx(task->GetFullName(), name, sizeof(name), subject, sizeof(subject), &error);
        break;
    case TRV_RULE_TYPE_GDOM:
        found = TRV_GetFileGroupEx(task->GetFullName(), name, sizeof(name), subject, sizeof(subject), &error);
        break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleUser::DoProcess: Unsupported rule type - %" PRId32,
                   static_cast<int32_t>(GetRuleType()));
        return 0;
    }
    // A name cut to the buffer still names the account better than "Unknown".
    if (!found && error == TRV_ERR_TRUNCATED && subject[0])
        found = 1;
    // A failed lookup does not end the evaluation. The file is compared as "UNKNOWN", so a rule
    // "not equal ROOT" matches it.
    if (!found)
        TRV_StrnCpy(subject, kUnknown, sizeof(subject));
    char upper[TRV_SEARCH_TEXT_SIZE];
    TRV_StrCopyToUpper(subject, upper, sizeof(upper));
    const bool holds = CheckValue(upper) != 0;
    // No match when the comparison and the negation agree. For the owner "BOB" and the value
    // "ADM", NE gives holds false and negation true, which differ, so the file matches; EQ gives
    // false and false and ends here.
    if (holds == (IsNotOperator(m_Operator) != 0))
        return 1;
    SetMatch(result, searchFlags, upper);
    return 1;
}

void TRV_SearchRuleUser::GetFileInfoFlags(uint32_t*) const {}
