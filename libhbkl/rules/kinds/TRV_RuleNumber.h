// The numbers of a rule's value as a person writes them in a command file,
// a plug-in or a form ("DEPTH" 3, "Days(7)", "KB(1...2)", pos='16'): whole
// unsigned decimals that fit what the rule keeps. A number that does not fit,
// a sign or a stray character is refused with a message naming the rule,
// never wrapped or cut. Free functions, any thread.
#pragma once

#include <cstdint>

// Reads text into *value (at most max). 1 on success; 0 with a reported
// error "Rule <rule>: number out of range - <text>" or "Rule <rule>: invalid
// number - <text>", *value untouched.
int TRV_ReadRuleNumber(const char* rule, const char* text, uint64_t max, uint64_t* value);
// The same for a number kept in 32 bits.
int TRV_ReadRuleNumber(const char* rule, const char* text, uint32_t* value);

// The checks that both forms of a rule (the XML element and the stored
// configuration object) apply to its operator and units, so that neither
// reader takes what the other refuses.
// 1 when op is one of the count accepted operators; else 0, reported
// "Rule <rule>: unsupported operator - <op>".
int TRV_CheckRuleOperator(const char* rule, uint32_t op, const uint32_t* accepted, uint32_t count);
// 1 when units is at most last; else 0, reported "Rule <rule>: invalid units - <units>".
int TRV_CheckRuleUnits(const char* rule, uint32_t units, uint32_t last);
