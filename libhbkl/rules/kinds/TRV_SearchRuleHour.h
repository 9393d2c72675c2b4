// TRV_SearchRuleHour: the rules of the keywords "AHOUR" (30), "CHOUR" (31)
// and "MHOUR" (32). They match a file by the time of day (local time) of
// its last access, creation or modification against a reference time
// "HH:MM:SS" or a range of two (both ends included). Made by the rule
// factory, owned by the rule list that holds it; after Init it is only
// read, by any number of threads.
#pragma once

#include <cstdint>

#include "rules/TRV_SearchRuleClock.h"
#include "text/TRV_DateTime.h"

class TRV_SearchRuleHour : public TRV_SearchRuleClock {
public:
    // The factory passes a type and keyword of AHOUR, CHOUR or MHOUR.
    TRV_SearchRuleHour(uint32_t ruleType, const char* ruleName);
    ~TRV_SearchRuleHour() override;

    // "Files <kind> <operator> HH:MM:SS" ("HH:MM:SS-HH:MM:SS" for ranges).
    int BuildDescription(char* buffer, uint32_t size) const override;

    // Parses "HH:MM:SS" (exactly 8 characters, digits at the places of hour,
    // minute and second) into a time and its number hour * 3600 +
    // minute * 60 + second; 0 (reported) otherwise.
    static int ParseReference(const char* text, tagTRV_TIME* time, uint32_t* value);

    const tagTRV_TIME* GetTimeOfDay1() const { return &m_TimeOfDay1; }
    const tagTRV_TIME* GetTimeOfDay2() const { return &m_TimeOfDay2; }

protected:
    int ParseReferences() override;
    // The file's local time of day as hour * 3600 + minute * 60 + second.
    int ClockValue(uint64_t time, uint32_t* value) const override;
    int ReportUnsupported(tagTRV_SEARCH_RESULT* result, bool ruleType, uint32_t value) const override;

private:
    tagTRV_TIME m_TimeOfDay1 = {};
    tagTRV_TIME m_TimeOfDay2 = {};
};
