/*
 * Implements a rule that reports a match for a file without reading the task or testing the abort
 * event. It has no settings of its own, so its stored form is the base class's.
 */
#include "rules/TRV_SearchRuleMatch.h"

#include "text/TRV_String.h"

namespace {

const char* const kMatchAll = "Match All";

}  // namespace

TRV_SearchRuleMatch::TRV_SearchRuleMatch(uint32_t ruleType, const char* keyword) : TRV_SearchRule(ruleType, keyword)
{
}

TRV_SearchRuleMatch::~TRV_SearchRuleMatch() = default;

int TRV_SearchRuleMatch::BuildDescription(char* buffer, uint32_t size) const
{
    if (!buffer || size == 0)
        return 0;
    TRV_StrnCpy(buffer, "Match All Files", size);
    return 1;
}

int TRV_SearchRuleMatch::Serialize(TRV_ConfigObj* object) const
{
    return TRV_SearchRule::Serialize(object);
}

int TRV_SearchRuleMatch::Deserialize(TRV_ConfigObj* object)
{
    return TRV_SearchRule::Deserialize(object);
}

int TRV_SearchRuleMatch::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    return ExportXmlLine(level, exporter, TRV_RULE_OP_EQ, "");
}

int TRV_SearchRuleMatch::DoProcess(TRV_FileTask*, TRV_Event*, uint32_t searchFlags,
                                   tagTRV_SEARCH_RESULT* result) const
{
    result->State = TRV_SEARCH_STATE_MATCH;
    // The two texts are independent: a caller that sets neither flag gets just the state, and the
    // result's text fields stay untouched.
    if (searchFlags & TRV_SEARCH_FLAG_RULE_NAME)
        TRV_StrnCpy(result->RuleName, kMatchAll, sizeof(result->RuleName));
    if (searchFlags & TRV_SEARCH_FLAG_MATCH_DATA)
        TRV_StrnCpy(result->MatchData, kMatchAll, sizeof(result->MatchData));
    return 1;
}

// Leaves the caller's flags unchanged, so in a list that ORs the flags of its children this rule
// asks for no file information.
void TRV_SearchRuleMatch::GetFileInfoFlags(uint32_t*) const
{
}
