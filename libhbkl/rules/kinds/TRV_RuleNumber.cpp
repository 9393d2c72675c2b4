#include "rules/kinds/TRV_RuleNumber.h"

#include <cinttypes>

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

int TRV_CheckRuleOperator(const char* rule, uint32_t op, const uint32_t* accepted, uint32_t count)
{
    for (uint32_t i = 0; accepted && i < count; ++i) {
        if (accepted[i] == op)
            return 1;
    }
    TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: unsupported operator - %" PRIu32, rule ? rule : "", op);
    return 0;
}

int TRV_CheckRuleUnits(const char* rule, uint32_t units, uint32_t last)
{
    if (units <= last)
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, "Rule %s: invalid units - %" PRIu32, rule ? rule : "", units);
    return 0;
}
