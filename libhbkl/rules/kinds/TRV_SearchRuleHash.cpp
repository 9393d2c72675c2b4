/*
 * Matches a file by comparing the hex digest of its content with an expected one. A rule gets its
 * hash type, operator and value from the setters or from one of the two Deserialize readers; Init
 * then refuses an empty value and upper-cases the rest. DoProcess picks the hasher method for the
 * type, lets it leave the digest in the task, formats that digest as text and compares the
 * strings. Because the comparison is case-sensitive, Init has to run after the last change of the
 * value and before the first DoProcess. Serialize and ExportXml write the forms that the two
 * readers take back.
 */
#include "rules/kinds/TRV_SearchRuleHash.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_FileSig.h"
#include "digest/TRV_Signature.h"
#include "fs/TRV_FileTask.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

// Holds until SetHashType or one of the Deserialize readers sets another type.
constexpr uint32_t kDefaultHashType = TRV_SIG_MD5;

// Changes ASCII letters only, whatever the locale: "HASH" becomes "hash", while digits and bytes
// of other scripts stay as they are.
std::string LowerKeyword(const char* keyword)
{
    std::string lower(keyword);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// The hasher's calculation of a hash type; null for a type it does not have.
using Calculation = int (TRV_FileSig::*)(TRV_FileTask*, uint32_t*);

// Returns a pointer to a member function, so DoProcess can test for an unknown type before it
// builds a hasher. A new hash type needs a case here, or DoProcess reports it as unsupported.
Calculation GetCalculation(uint32_t type)
{
    switch (type) {
    case TRV_SIG_SHA256:
        return &TRV_FileSig::CalcSHA256;
    case TRV_SIG_SHA1:
        return &TRV_FileSig::CalcSHA1;
    case TRV_SIG_MD5:
        return &TRV_FileSig::CalcMD5;
    case TRV_SIG_BLAKE2S:
        return &TRV_FileSig::CalcBlake2S;
    case TRV_SIG_BLAKE2B:
        return &TRV_FileSig::CalcBlake2B;
    case TRV_SIG_SHA512:
        return &TRV_FileSig::CalcSHA512;
    default:
        return nullptr;
    }
}

}  // namespace

TRV_SearchRule* TRV_SearchRuleFactory::CreateRuleHash(uint32_t, const char*)
{
    return MakeRule<TRV_SearchRuleHash>("TRV_SearchRuleFactory::CreateRuleHash: Cannot create HASH search rule");
}

TRV_SearchRuleHash::TRV_SearchRuleHash()
    : TRV_SearchRule(TRV_RULE_TYPE_HASH, "HASH"), m_HashType(kDefaultHashType), m_Operator(0), m_Value(nullptr)
{
}

TRV_SearchRuleHash::~TRV_SearchRuleHash()
{
    free(m_Value);
}

// The old copy is freed before the new text is read, so value must not be the pointer that
// GetValue returned. Null and "" both end as a null m_Value with result 1; a failed allocation
// also leaves it null, but returns 0.
int TRV_SearchRuleHash::SetValue(const char* value)
{
    free(m_Value);
    m_Value = nullptr;
    if (!value || !*value)
        return 1;
    // The terminator is counted too: a 32-digit MD5 text takes 33 bytes, and the memcpy below
    // copies the zero along with the digits.
    size_t size = strlen(value) + 1;
    m_Value = static_cast<char*>(malloc(size));
    if (!m_Value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %ld bytes of memory", static_cast<long>(size));
        return 0;
    }
    memcpy(m_Value, value, size);
    return 1;
}

int TRV_SearchRuleHash::Init(TRV_HbkConfig*, TRV_HbkConfigUser*, TRV_ConfigObj*, TRV_SearchOperation*)
{
    if (!m_Value || !*m_Value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Hash signature is empty.");
        return 0;
    }
    // Works in place, which is why it belongs here and not in the const DoProcess that several
    // threads may share. For example "d41d" becomes "D41D"; running it again changes nothing.
    for (char* c = m_Value; *c; ++c) {
        if (*c >= 'a' && *c <= 'z')
            *c = static_cast<char>(*c - 'a' + 'A');
    }
    return 1;
}

int TRV_SearchRuleHash::DoProcess(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                                  tagTRV_SEARCH_RESULT* result) const
{
    // Set first, so that the early returns below leave a defined state in the result.
    result->State = TRV_SEARCH_STATE_NO_MATCH;
    // This comes before the operator is looked at, so an empty file is no match for NE either,
    // although its digest would differ from the expected one. These cases return 1 because they
    // are not errors.
    if (!task || task->GetTaskType() == TRV_FILE_TASK_DIR_ENTER || task->GetSize() == 0)
        return 1;
    Calculation calculation = GetCalculation(m_HashType);
    if (!calculation) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleHash::DoProcess: Unsupported signature type - %lu",
                   static_cast<unsigned long>(m_HashType));
        return SetRuleError(result, "TRV_SearchRuleHash::DoProcess: Unsupported signature type - %lu",
                            static_cast<unsigned long>(m_HashType));
    }
    // The hasher is local to the call, so threads sharing the rule do not share calculation state;
    // it gets the abort event from the caller.
    TRV_FileSig hasher(abortEvent, 0, 0, 0);
    uint32_t error = 0;
    // On failure the error code goes into Status and its text into ErrorText, and the 0 returned
    // sets this apart from a plain mismatch, which returns 1.
    if (!(hasher.*calculation)(task, &error)) {
        char description[200];
        TRV_GetErrorDescr(error, description, sizeof(description));
        snprintf(result->ErrorText, sizeof(result->ErrorText), "Cannot Calculate File Signature (%s)", description);
        result->Status = error;
        return 0;
    }
    // Two hex digits for each byte of the longest signature, plus the terminator. A 16-byte MD5
    // digest fills 32 characters and the zero.
    char digest[2 * TRV_SIG_MAX_LENGTH + 1];
    TRV_FormatSignature(task->GetSignature(), task->GetSigLength(), digest, sizeof(digest));
    // A missing value counts as not equal, so it can match only under NE; the match text below
    // then prints an empty string in its place.
    const bool equal = m_Value && strcmp(digest, m_Value) == 0;
    // An operator other than EQ and NE makes both halves false and ends as no match, without an
    // error.
    const bool match = (m_Operator == TRV_RULE_OP_EQ && equal) || (m_Operator == TRV_RULE_OP_NE && !equal);
    if (!match)
        return 1;
    char matchData[TRV_SEARCH_TEXT_SIZE];
    snprintf(matchData, sizeof(matchData), m_Operator == TRV_RULE_OP_EQ ? "%s Equals: %s" : "%s Not Equal: %s",
             TRV_GetSignatureSName(m_HashType), m_Value ? m_Value : "");
    SetMatch(result, searchFlags, matchData);
    return 1;
}

// Adds no flags to those the caller has collected.
void TRV_SearchRuleHash::GetFileInfoFlags(uint32_t*) const
{
}

int TRV_SearchRuleHash::BuildDescription(char* buffer, uint32_t size) const
{
    if (!m_Value || !*m_Value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleHash::BuildDescription: invalid rule value");
        return 0;
    }
    snprintf(buffer, size, "%s %s %s", TRV_GetSignatureName(m_HashType), GetOpDescriptor(m_Operator), m_Value);
    return 1;
}

int TRV_SearchRuleHash::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    if (!m_Value || !*m_Value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleHash::ExportXml: invalid rule value");
        return 0;
    }
    // Both strings are named locals because AddElement gets their c_str pointers, which must stay
    // valid until the call returns.
    const std::string element = LowerKeyword(GetRuleName());
    const std::string type = std::to_string(m_HashType);
    // Operator 0 is EQ, which the XML reader assumes when "OP" is absent, so leaving the attribute
    // out loses nothing. The hash type is written in both forms.
    if (m_Operator != 0) {
        return exporter->AddElement(level, element.c_str(), m_Value,
                                    {{"op", GetOpDescriptorEx(m_Operator)}, {"ht", type.c_str()}});
    }
    return exporter->AddElement(level, element.c_str(), m_Value, {{"ht", type.c_str()}});
}

int TRV_SearchRuleHash::Deserialize(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    // Reset before reading, so an element without "OP" gives EQ even if the rule held NE before.
    m_Operator = TRV_RULE_OP_EQ;
    const char* value = element->GetValue();
    if (!*value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: rule value is missing.", element->GetName());
        return 0;
    }
    const char* op = element->GetProperties()->GetField("OP");
    if (op && *op) {
        // Narrower than the operator set of other rules: digests are only equal or different, so
        // an ordering or range operator is refused with a report.
        static const uint32_t accepted[] = {TRV_RULE_OP_EQ, TRV_RULE_OP_NE};
        if (!FindOperator(op, accepted, 2, &m_Operator)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Unsupported operator type - %s", op);
            return 0;
        }
    }
    TRV_XmlImporter importer;
    if (!importer.GetNumProperty(element, "HT", m_HashType, &m_HashType))
        return 0;
    SetValue(value);
    return 1;
}

int TRV_SearchRuleHash::Serialize(TRV_ConfigObj* object) const
{
    if (!TRV_SearchRule::Serialize(object))
        return 0;
    if (!object->AddField("Op", m_Operator, 1) || !object->AddField("HashType", m_HashType, 1))
        return 0;
    // An empty value is left out and is not an error here, unlike in BuildDescription and
    // ExportXml.
    if (m_Value && *m_Value && !object->AddField("Value", m_Value, 1))
        return 0;
    return 1;
}

int TRV_SearchRuleHash::Deserialize(TRV_ConfigObj* object)
{
    if (!TRV_SearchRule::Deserialize(object))
        return 0;
    object->GetField("Op", &m_Operator);
    object->GetField("HashType", &m_HashType);
    // SetValue accepts null or empty text, so a stored rule without a value can load; Init is the
    // step that refuses it.
    return SetValue(object->GetField("Value"));
}
