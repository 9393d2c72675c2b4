#include "rules/kinds/TRV_RuleNumber.h"

#include "core/TRV_Reporter.h"
#include "text/TRV_String.h"

int TRV_ReadRuleNumber(const char* rule, const char* text, uint64_t max, uint64_t* value)
{
    if (TRV_ParseUnsigned(text, max, value))
        return 1;
    uint64_t any = 0;
    if (TRV_ParseUnsigned(text, UINT64_MAX, &any) || (text && TRV_AtoUint64(text) == UINT64_MAX))
        TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: number out of range - %s", rule ? rule : "", text);
    else
        TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: invalid number - %s", rule ? rule : "", text ? text : "");
    return 0;
}

int TRV_ReadRuleNumber(const char* rule, const char* text, uint32_t* value)
{
    uint64_t number = 0;
    if (!TRV_ReadRuleNumber(rule, text, UINT32_MAX, &number))
        return 0;
    *value = static_cast<uint32_t>(number);
    return 1;
}
