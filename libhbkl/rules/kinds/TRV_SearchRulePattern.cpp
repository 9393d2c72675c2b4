/*
 * Tests whether a fixed byte sequence stands at one offset of a file. Pattern text from XML or a
 * configuration object passes through SetPattern, and GetPatternText turns the bytes back into
 * text that SetPattern accepts, for saving, export and descriptions. DoProcess has FindPattern
 * read just the bytes needed, then applies the operator and words the result. A failed read is
 * kept apart from an absent pattern all the way, since NE would otherwise take it for a match.
 */
#include "rules/kinds/TRV_SearchRulePattern.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileTask.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/kinds/TRV_RuleNumber.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"

namespace {

// Gives the XML element name, "pattern" for the keyword "PATTERN". Only ASCII letters change, and
// the keyword must not be null.
std::string LowerKeyword(const char* keyword)
{
    std::string lower(keyword);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

}  // namespace

// Both parameters are ignored, since the constructor fixes type and keyword itself.
TRV_SearchRule* TRV_SearchRuleFactory::CreateRulePattern(uint32_t, const char*)
{
    return MakeRule<TRV_SearchRulePattern>(
        "TRV_SearchRuleFactory::CreateRulePattern: Cannot create HEX pattern search rule");
}

// With a length of 0 the rule holds no pattern yet, and FindPattern answers "not found" without
// opening a file.
TRV_SearchRulePattern::TRV_SearchRulePattern()
    : TRV_SearchRule(TRV_RULE_TYPE_PATTERN, "PATTERN"), m_Pattern(), m_Length(0), m_Pos(0), m_Operator(0)
{
}

TRV_SearchRulePattern::~TRV_SearchRulePattern() = default;

// Collects the bytes in a local array and copies them only when the whole text has been accepted,
// so a refused text leaves the former pattern in place.
int TRV_SearchRulePattern::SetPattern(const char* text)
{
    uint8_t bytes[TRV_SEARCH_PATTERN_BYTES];
    uint32_t count = 0;
    uint32_t position = 0;
    char token[TRV_SEARCH_TEXT_SIZE];
    while (TRV_GetToken1(text ? text : "", &position, token, sizeof(token))) {
        char* end = nullptr;
        // strtoul sets errno on overflow but does not clear it, so an old error would make a good
        // byte look bad.
        errno = 0;
        unsigned long value = strtoul(token, &end, 16);
        // The whole token must be used up, so "4G" is refused, and "1FF" is 511 and too large.
        // Signs are refused separately because strtoul accepts them.
        if (!*token || *end || errno != 0 || value > 0xFF || token[0] == '-' || token[0] == '+') {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRulePattern::SetPattern: invalid pattern byte - %s", token);
            return 0;
        }
        // Tested before the store, so the 260th byte still fits and the 261st is refused instead
        // of being written past the array.
        if (count == TRV_SEARCH_PATTERN_BYTES) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRulePattern::SetPattern: more than %" PRIu32 " pattern bytes",
                       TRV_SEARCH_PATTERN_BYTES);
            return 0;
        }
        bytes[count++] = static_cast<uint8_t>(value);
    }
    // Null or blank text ends here, with no message of its own.
    if (count == 0)
        return 0;
    memcpy(m_Pattern, bytes, count);
    m_Length = count;
    return 1;
}

std::string TRV_SearchRulePattern::GetPatternText() const
{
    std::string text;
    // Room for two digits, the blank and the terminator.
    char byte[4];
    for (uint32_t i = 0; i < m_Length; ++i) {
        snprintf(byte, sizeof(byte), "%.2X ", m_Pattern[i]);
        text += byte;
    }
    // Bytes 4D and 5A give "4D 5A " before this step. With no bytes there is no blank to remove,
    // and pop_back needs a text that is not empty.
    if (!text.empty())
        text.pop_back();
    return text;
}

// A read error and an absent pattern both give 0 here.
int TRV_SearchRulePattern::FindPattern(TRV_FileTask* task) const
{
    int found = 0;
    uint32_t error = 0;
    return FindPattern(task, &found, &error) && found ? 1 : 0;
}

// The return value tells whether the check could be carried out, and *found holds its answer.
int TRV_SearchRulePattern::FindPattern(TRV_FileTask* task, int* found, uint32_t* error) const
{
    *found = 0;
    *error = TRV_ERR_NONE;
    if (!task || m_Length == 0)
        return 1;
    // Compared without adding: a position near 2^64 would wrap "position + length".
    const uint64_t size = task->GetSize();
    // With size 10, position 8 and 4 pattern bytes, 10 - 8 = 2 is too few, so the answer is known
    // without opening the file. The position is tested first, or the subtraction could wrap.
    if (m_Pos > size || size - m_Pos < m_Length)
        return 1;
    TRV_File file;
    if (!file.Open(task->GetFullName(), TRV_FILE_OPEN_READ, error) || !file.Seek(m_Pos, error))
        return 0;
    uint8_t data[TRV_SEARCH_PATTERN_BYTES];
    uint32_t done = 0;
    // A read may deliver fewer bytes than asked for, so the loop goes on from where the last one
    // ended and asks only for the remainder, which keeps it inside the data array.
    while (done < m_Length) {
        uint32_t count = 0;
        if (!file.Read(data + done, m_Length - done, &count, error))
            return 0;
        if (count == 0)
            return 1;  // the file is shorter than its size said: no pattern
        done += count;
    }
    *found = memcmp(data, m_Pattern, m_Length) == 0 ? 1 : 0;
    return 1;
}

int TRV_SearchRulePattern::DoProcess(TRV_FileTask* task, TRV_Event*, uint32_t searchFlags,
                                     tagTRV_SEARCH_RESULT* result) const
{
    result->State = TRV_SEARCH_STATE_NO_MATCH;
    // Leaves before the operator is applied, so NE cannot match a directory item either.
    if (!task || task->GetTaskType() == TRV_FILE_TASK_DIR_ENTER)
        return 1;
    int found = 0;
    uint32_t error = 0;
    // The error number goes into Status and its description into ErrorText, and the operator is
    // never consulted.
    if (!FindPattern(task, &found, &error)) {
        char description[200];
        TRV_GetErrorDescr(error, description, sizeof(description));
        snprintf(result->ErrorText, sizeof(result->ErrorText), "Cannot Read File Data (%s)", description);
        result->Status = error;
        return 0;
    }
    // Any operator other than these two matches nothing. That matters because loading from a
    // configuration object accepts the number without checking it.
    const bool match = (m_Operator == TRV_RULE_OP_EQ && found) || (m_Operator == TRV_RULE_OP_NE && !found);
    if (!match)
        return 1;
    // A full pattern of 260 bytes gives 779 characters; snprintf cuts what does not fit into the
    // match data.
    const std::string text = GetPatternText();
    char matchData[TRV_SEARCH_TEXT_SIZE];
    if (m_Operator == TRV_RULE_OP_EQ)
        snprintf(matchData, sizeof(matchData), "'%s' HEX Pattern Found At Position: %" PRIu64, text.c_str(), m_Pos);
    else
        snprintf(matchData, sizeof(matchData), "'%s' HEX Pattern Not Found", text.c_str());
    SetMatch(result, searchFlags, matchData);
    return 1;
}

void TRV_SearchRulePattern::GetFileInfoFlags(uint32_t*) const
{
}

// A rule without a pattern is described too, with nothing between the quotes.
int TRV_SearchRulePattern::BuildDescription(char* buffer, uint32_t size) const
{
    if (!buffer || size == 0)
        return 0;
    snprintf(buffer, size, "%sContain HEX Pattern: '%s' At Position: %" PRIu64,
             m_Operator == TRV_RULE_OP_NE ? "Not " : "", GetPatternText().c_str(), m_Pos);
    return 1;
}

int TRV_SearchRulePattern::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    const std::string element = LowerKeyword(GetRuleName());
    const std::string text = GetPatternText();
    const std::string pos = std::to_string(m_Pos);
    const char* op = GetOpDescriptorEx(m_Operator);
    // The attributes are passed as a braced list, so each combination has its own call. What is
    // left out is exactly what reading the XML assumes: EQ and position 0.
    if (m_Operator != 0 && m_Pos != 0)
        return exporter->AddElement(level, element.c_str(), text.c_str(), {{"op", op}, {"pos", pos.c_str()}});
    if (m_Operator != 0)
        return exporter->AddElement(level, element.c_str(), text.c_str(), {{"op", op}});
    if (m_Pos != 0)
        return exporter->AddElement(level, element.c_str(), text.c_str(), {{"pos", pos.c_str()}});
    return exporter->AddElement(level, element.c_str(), text.c_str());
}

int TRV_SearchRulePattern::Deserialize(TRV_XmlElement* element)
{
    if (!element)
        return 0;
    // Both defaults are set first, so an attribute missing from the element does not keep a value
    // from earlier use of the rule.
    m_Operator = TRV_RULE_OP_EQ;
    m_Pos = 0;
    const char* value = element->GetValue();
    if (!*value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: rule value is missing.", element->GetName());
        return 0;
    }
    const char* op = element->GetProperties()->GetField("OP");
    if (op && *op) {
        static const uint32_t accepted[] = {TRV_RULE_OP_EQ, TRV_RULE_OP_NE};
        if (!FindOperator(op, accepted, 2, &m_Operator)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Unsupported operator type - %s", op);
            return 0;
        }
    }
    const char* pos = element->GetProperties()->GetField("POS");
    // The limit admits every 64-bit offset; FindPattern copes with those beyond the end of the
    // file.
    if (pos && !TRV_ReadRuleNumber(element->GetName(), pos, UINT64_MAX, &m_Pos))
        return 0;
    return SetPattern(value);
}

int TRV_SearchRulePattern::Serialize(TRV_ConfigObj* object) const
{
    if (!TRV_SearchRule::Serialize(object))
        return 0;
    if (m_Operator != 0 && !object->AddField("Op", m_Operator, 1))
        return 0;
    // The pattern is stored as text, not as raw bytes, so that loading can pass it through the
    // checks of SetPattern again.
    return object->AddField("Pattern", GetPatternText().c_str(), 1) && object->AddField("Length", m_Length, 1) &&
                   object->AddField("Pos", m_Pos, 1)
               ? 1
               : 0;
}

int TRV_SearchRulePattern::Deserialize(TRV_ConfigObj* object)
{
    if (!TRV_SearchRule::Deserialize(object))
        return 0;
    object->GetField("Op", &m_Operator);
    // The length follows from the bytes themselves; a stored "Length" that
    // disagrees with them is not trusted.
    uint32_t storedLength = 0;
    object->GetField("Length", &storedLength);
    object->GetField("Pos", &m_Pos);
    const char* pattern = object->GetField("Pattern");
    // SetPattern refuses empty text, so a rule saved without a pattern does not load.
    if (!pattern || !SetPattern(pattern)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error loading pattern rule");
        return 0;
    }
    return 1;
}
