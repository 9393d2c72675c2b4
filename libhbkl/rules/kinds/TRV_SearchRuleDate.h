// TRV_SearchRuleDate: the rules of the keywords "ADATE" (15), "CDATE" (16)
// and "MDATE" (17). They match a file by the calendar date (local time) of
// its last access, creation or modification against a reference date
// "YYYY-MM-DD" or a range of two. A year, month or day of 0 in the first
// reference leaves that part out of the comparison: "2024-00-00" compares
// the year alone, "0000-06-00" the month alone. Made by the rule factory,
// owned by the rule list that holds it; after Init it is only read, by any
// number of threads.
#pragma once

#include <cstdint>

#include "rules/TRV_SearchRuleClock.h"
#include "text/TRV_DateTime.h"

class TRV_SearchRuleDate : public TRV_SearchRuleClock {
public:
    // The factory passes a type and keyword of ADATE, CDATE or MDATE.
    TRV_SearchRuleDate(uint32_t ruleType, const char* ruleName);
    ~TRV_SearchRuleDate() override;

    // "Files <kind> <operator> DD-Mon-YYYY" (" To DD-Mon-YYYY" for ranges).
    int BuildDescription(char* buffer, uint32_t size) const override;

    // Parses "YYYY-MM-DD" (exactly 10 characters, digits at the places of
    // year, month and day) into a date and its number year * 10000 +
    // month * 100 + day; 0 (reported) otherwise.
    static int ParseReference(const char* text, tagTRV_DATE* date, uint32_t* value);

    const tagTRV_DATE* GetDate1() const { return &m_Date1; }
    const tagTRV_DATE* GetDate2() const { return &m_Date2; }

protected:
    int ParseReferences() override;
    // The file's local date as year * 10000 + month * 100 + day, leaving
    // out the parts that the first reference gives as 0.
    int ClockValue(uint64_t time, uint32_t* value) const override;
    int ReportUnsupported(tagTRV_SEARCH_RESULT* result, bool ruleType, uint32_t value) const override;

private:
    tagTRV_DATE m_Date1 = {};
    tagTRV_DATE m_Date2 = {};
};
