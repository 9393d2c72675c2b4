/*
 * Turns the names of selected report categories back into search rules, so that a category can be
 * used as a file filter. Build picks a builder by classification mode; the builder parses the
 * names, appends a rule or nested list for each one it can use to m_Filter, and adds the same
 * under the category name to the output set when one is given. The lists are joined by OR, so a
 * file of any selected category passes. Nothing empties m_Filter between calls, and a builder that
 * returns 0 leaves what it had added so far. ClsBuildCompositeRules then joins a finished list
 * with another filter by AND.
 */
#include "engine/TRV_CategoryRuleBuilder.h"

#include <cstdio>
#include <cstring>

#include "common/TRV_HbkDescrTables.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_CategoryClassifier.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/TRV_SearchRuleSet.h"
#include "rules/TRV_SearchRuleClock.h"
#include "rules/kinds/TRV_SearchRuleAttr.h"
#include "rules/kinds/TRV_SearchRuleClass.h"
#include "rules/kinds/TRV_SearchRuleExt.h"
#include "rules/kinds/TRV_SearchRuleLength.h"
#include "rules/kinds/TRV_SearchRuleName.h"
#include "rules/kinds/TRV_SearchRuleSize.h"
#include "rules/kinds/TRV_SearchRuleTime.h"
#include "rules/kinds/TRV_SearchRuleUser.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// The size classes of the classifiers, by their exact names.
struct SizeClass {
    const char* Name;
    uint32_t Operator;
    // Both bounds are inclusive for the IN rows; the EQ and GE rows carry their value here and
    // leave Upper at 0.
    uint64_t Lower;
    uint64_t Upper;
};
// Names are compared whole and case-sensitively, so these texts must stay equal to the category
// names of the size mode. The ranges touch without overlapping: a file of 1023 bytes is tiny, one
// of 1024 bytes is small, although both names mention 1 KB.
const SizeClass kSizeClasses[] = {
    {"Zero-Length Files", TRV_RULE_OP_EQ, 0, 0},
    {"Tiny Files (1 Byte ... 1 KB)", TRV_RULE_OP_IN, 1, 1023},
    {"Small Files (1 KB ... 100 KB)", TRV_RULE_OP_IN, 1024, 102399},
    {"Medium-Sized Files (100 KB ... 10 MB)", TRV_RULE_OP_IN, 102400, 10485759},
    {"Large Files (10 MB ... 100 MB)", TRV_RULE_OP_IN, 10485760, 104857599},
    {"Very Large Files (100 MB ... 1 GB)", TRV_RULE_OP_IN, 104857600, 1073741823},
    {"Huge Files (More Than 1 GB)", TRV_RULE_OP_GE, 1073741824, 0},
};

// Per time-like mode: the rule type and the words of the name's prefix
// ("Created", "Last Modified", "Last Accessed").
struct TimeMode {
    uint32_t Mode;
    uint32_t RuleType;
    // The number of words to skip before the part of the name that carries the value, e.g. 2 for
    // "Last Modified".
    int PrefixWords;
};
// The year modes share the rule types of the month modes; what tells them apart is the date text
// the builders write. The age-in-days and week-day modes have no row, so HasBuilder and Build both
// return 0 for them.
const TimeMode kTimeModes[] = {
    {TRV_CLS_MODE_CTIME, TRV_RULE_TYPE_CTIME, 1}, {TRV_CLS_MODE_MTIME, TRV_RULE_TYPE_MTIME, 2},
    {TRV_CLS_MODE_ATIME, TRV_RULE_TYPE_ATIME, 2}, {TRV_CLS_MODE_CDATE, TRV_RULE_TYPE_CDATE, 1},
    {TRV_CLS_MODE_MDATE, TRV_RULE_TYPE_MDATE, 2}, {TRV_CLS_MODE_ADATE, TRV_RULE_TYPE_ADATE, 2},
    {TRV_CLS_MODE_CYEAR, TRV_RULE_TYPE_CDATE, 1}, {TRV_CLS_MODE_MYEAR, TRV_RULE_TYPE_MDATE, 2},
    {TRV_CLS_MODE_AYEAR, TRV_RULE_TYPE_ADATE, 2}, {TRV_CLS_MODE_CHOUR, TRV_RULE_TYPE_CHOUR, 1},
    {TRV_CLS_MODE_MHOUR, TRV_RULE_TYPE_MHOUR, 2}, {TRV_CLS_MODE_AHOUR, TRV_RULE_TYPE_AHOUR, 2},
};

// Null for a mode without a row; HasBuilder relies on this for its default case.
const TimeMode* FindTimeMode(uint32_t mode)
{
    for (const TimeMode& row : kTimeModes)
        if (row.Mode == mode)
            return &row;
    return nullptr;
}

// Changes the letters a to z and leaves other bytes as they are, so multi-byte characters pass
// through intact.
std::string UpperAscii(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The words of a category name.
class Words {
public:
    // The text is copied, so a Words object made from a temporary string stays valid.
    explicit Words(const std::string& text) : m_Text(text) {}
    // Each call moves m_Position past the word it returns; 0 means that no word is left, and *word
    // is then unchanged.
    int Next(std::string* word)
    {
        char token[260];
        if (!TRV_GetToken1(m_Text.c_str(), &m_Position, token, sizeof(token)))
            return 0;
        *word = token;
        return 1;
    }
    // Counts words without comparing them, so the builders accept any prefix of the right length.
    // 0 when the name has fewer words.
    int Skip(int count)
    {
        std::string word;
        for (int i = 0; i < count; ++i)
            if (!Next(&word))
                return 0;
        return 1;
    }
    // The rest after the current word, leading blanks skipped.
    std::string Rest() const
    {
        // Starts at m_Position but does not move it, so a later Next still reads the same text.
        // The result is empty when only blanks or nothing remain.
        size_t start = m_Text.find_first_not_of(" \t", m_Position);
        return start == std::string::npos ? std::string() : m_Text.substr(start);
    }

private:
    std::string m_Text;
    uint32_t m_Position = 0;
};

// Days per unit, with a month taken as 30 days and a year as 365. Only the plural, capitalised
// words match; for others it returns 0 and leaves *days alone.
int UnitDays(const std::string& unit, int64_t* days)
{
    static const struct {
        const char* Name;
        int64_t Days;
    } kUnits[] = {{"Days", 1}, {"Weeks", 7}, {"Months", 30}, {"Years", 365}};
    for (const auto& entry : kUnits)
        if (unit == entry.Name) {
            *days = entry.Days;
            return 1;
        }
    return 0;
}

// Accepts digits only: an empty text, a sign or a blank makes it 0. The builders test with it
// before converting, so that a malformed name is refused instead of becoming some number.
int IsNumber(const std::string& text)
{
    if (text.empty())
        return 0;
    for (char c : text)
        if (c < '0' || c > '9')
            return 0;
    return 1;
}

}  // namespace

// The filter is used without a null check by the rule builders and must be given; customRules may
// be null, and the rule-list mode then adds nothing.
TRV_CategoryRuleBuilder::TRV_CategoryRuleBuilder(TRV_HbkConfigUser* userConfig, TRV_SearchRuleList* filter,
                                                 const TRV_SearchRuleSet* customRules)
    : m_UserConfig(userConfig), m_Filter(filter), m_CustomRules(customRules)
{
}

// Tells whether Build has a case for the mode. Keep the two in step: a mode added to kTimeModes is
// reported here at once, but Build returns 0 for it until it gets a case there.
int TRV_CategoryRuleBuilder::HasBuilder(uint32_t mode)
{
    switch (mode) {
    case TRV_CLS_MODE_EXTENSION:
    case TRV_CLS_MODE_PLUGIN:
    case TRV_CLS_MODE_SIZE:
    case TRV_CLS_MODE_USER:
    case TRV_CLS_MODE_RULES:
    case TRV_CLS_MODE_ATTRIBUTES:
    case TRV_CLS_MODE_DIRECTORY:
    case TRV_CLS_MODE_LFN:
        return 1;
    default:
        return FindTimeMode(mode) != nullptr;
    }
}

int TRV_CategoryRuleBuilder::Build(uint32_t mode, const std::vector<std::string>& names, TRV_SearchRuleSet* output)
{
    switch (mode) {
    case TRV_CLS_MODE_EXTENSION:
        return ClsBuildFilterExtension(names, output);
    case TRV_CLS_MODE_PLUGIN:
        return ClsBuildFilterPlugin(names, output);
    case TRV_CLS_MODE_SIZE:
        return ClsBuildFilterSize(names, output);
    case TRV_CLS_MODE_USER:
        return ClsBuildFilterUser(names, output);
    case TRV_CLS_MODE_CTIME:
    case TRV_CLS_MODE_MTIME:
    case TRV_CLS_MODE_ATIME:
        return ClsBuildFilterTime(mode, names, output);
    case TRV_CLS_MODE_CDATE:
    case TRV_CLS_MODE_MDATE:
    case TRV_CLS_MODE_ADATE:
        return ClsBuildFilterDate(mode, names, output);
    case TRV_CLS_MODE_RULES:
        return ClsBuildFilterRules(names, output);
    case TRV_CLS_MODE_ATTRIBUTES:
        return ClsBuildFilterAttr(names, output);
    case TRV_CLS_MODE_DIRECTORY:
        return ClsBuildFilterDirectory(names, output);
    case TRV_CLS_MODE_CYEAR:
    case TRV_CLS_MODE_MYEAR:
    case TRV_CLS_MODE_AYEAR:
        return ClsBuildFilterYear(mode, names, output);
    case TRV_CLS_MODE_CHOUR:
    case TRV_CLS_MODE_MHOUR:
    case TRV_CLS_MODE_AHOUR:
        return ClsBuildFilterHour(mode, names, output);
    case TRV_CLS_MODE_LFN:
        return ClsBuildFilterLfn(names, output);
    default:
        return 0;
    }
}

// The rule is already in m_Filter when it is returned, and the caller fills it in afterwards.
// Callers cast the result to the class that belongs to the type, so type and cast must be changed
// together.
TRV_SearchRule* TRV_CategoryRuleBuilder::NewRule(TRV_SearchRuleFactory* factory, uint32_t type)
{
    TRV_SearchRule* rule = nullptr;
    if (!m_Filter->AddRule(factory, type, &rule, TRV_RULE_APPEND, TRV_RULE_NEXT_ID) || !rule)
        return nullptr;
    return rule;
}

// Without an output set this succeeds and does nothing, for callers that want the filter alone.
// Builders call it last, once the rule has its values, because the rule is handed over as it
// stands at that moment.
int TRV_CategoryRuleBuilder::AddOutput(TRV_SearchRuleSet* output, const std::string& name,
                                       TRV_SearchRuleFactory* factory, const TRV_SearchRule* rule)
{
    return output ? output->AddRuleList(name.c_str(), factory, rule) : 1;
}

// Shared by the month, year and hour builders, whose rules take their limits as text. time2 may be
// null for operators that compare with a single value.
TRV_SearchRule* TRV_CategoryRuleBuilder::NewClockRule(TRV_SearchRuleFactory* factory, uint32_t type, uint32_t op,
                                                      const char* time1, const char* time2)
{
    auto* rule = static_cast<TRV_SearchRuleClock*>(NewRule(factory, type));
    if (!rule)
        return nullptr;
    rule->SetOperator(op);
    rule->SetTime1(time1);
    if (time2)
        rule->SetTime2(time2);
    return rule;
}

int TRV_CategoryRuleBuilder::ClsBuildFilterExtension(const std::vector<std::string>& names,
                                                     TRV_SearchRuleSet* output)
{
    TRV_SearchRuleFactory factory(m_UserConfig, 1);
    m_Filter->SetRuleLogic(TRV_RULE_LOGIC_OR);
    for (const std::string& name : names) {
        std::string word;
        // Only the first word counts, so a category such as "TXT Files" gives TXT. A name without
        // a word ends the build.
        if (!Words(name).Next(&word))
            return 0;
        // The marker for files without an extension becomes a rule with an empty extension. It is
        // tested before upper-casing, so only this exact spelling is special.
        if (word == "NOEXT")
            word.clear();
        auto* rule = static_cast<TRV_SearchRuleExt*>(NewRule(&factory, TRV_RULE_TYPE_EXTENSION));
        if (!rule)
            return 0;
        if (rule->SetExtData(UpperAscii(word).c_str()))
            rule->ParseExtensions();
        if (!AddOutput(output, name, &factory, rule))
            return 0;
    }
    return 1;
}

int TRV_CategoryRuleBuilder::ClsBuildFilterPlugin(const std::vector<std::string>& names, TRV_SearchRuleSet* output)
{
    TRV_SearchRuleFactory factory(m_UserConfig, 1);
    m_Filter->SetRuleLogic(TRV_RULE_LOGIC_OR);
    for (const std::string& name : names) {
        auto* rule = static_cast<TRV_SearchRuleClass*>(NewRule(&factory, TRV_RULE_TYPE_CATEGORY));
        // The module name must stay equal to TRV_CLS_DEFAULT_PLUGIN, the plug-in the file-type
        // mode classifies with. The whole category name serves as the plug-in's group.
        if (!rule || !rule->SetModuleName("Default File Classification Plugin") ||
            !rule->SetGroupName(name.c_str()) || !rule->SetDisplayName(name.c_str()) || !rule->SetClassName(""))
            return 0;
        if (!AddOutput(output, name, &factory, rule))
            return 0;
    }
    return 1;
}

int TRV_CategoryRuleBuilder::ClsBuildFilterSize(const std::vector<std::string>& names, TRV_SearchRuleSet* output)
{
    TRV_SearchRuleFactory factory(m_UserConfig, 1);
    m_Filter->SetRuleLogic(TRV_RULE_LOGIC_OR);
    for (const std::string& name : names) {
        const SizeClass* size = nullptr;
        for (const SizeClass& row : kSizeClasses)
            if (name == row.Name)
                size = &row;
        // With m_SkipUnknownSizes set, a name outside the table is passed over and the other names
        // still get their rules; otherwise it fails the whole build. If every name is skipped, the
        // result is 1 with no rule added.
        if (!size && m_SkipUnknownSizes)
            continue;
        if (!size)
            return 0;
        auto* rule = static_cast<TRV_SearchRuleSize*>(NewRule(&factory, TRV_RULE_TYPE_SIZE));
        if (!rule)
            return 0;
        // "Small Files (1 KB ... 100 KB)", for example, becomes IN with 1024 and 102399.
        rule->SetOperator(size->Operator);
        rule->SetSize1(size->Lower);
        rule->SetSize2(size->Upper);
        if (!AddOutput(output, name, &factory, rule))
            return 0;
    }
    return 1;
}

int TRV_CategoryRuleBuilder::ClsBuildFilterUser(const std::vector<std::string>& names, TRV_SearchRuleSet* output)
{
    TRV_SearchRuleFactory factory(m_UserConfig, 1);
    m_Filter->SetRuleLogic(TRV_RULE_LOGIC_OR);
    for (const std::string& name : names) {
        auto* rule = static_cast<TRV_SearchRuleUser*>(NewRule(&factory, TRV_RULE_TYPE_USER));
        if (!rule)
            return 0;
        // An empty name gets no value, yet its rule is still added. Other names are upper-cased
        // first, as for extensions and directories.
        if (!name.empty() && !rule->SetValue(UpperAscii(name).c_str()))
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %ld bytes of memory", static_cast<long>(name.size() + 1));
        if (!AddOutput(output, name, &factory, rule))
            return 0;
    }
    return 1;
}

// Unlike the other builders this one leaves m_Filter alone: it fills a plain list with the names
// in their own case, each with the value 1. Earlier content of the list is dropped first.
int TRV_CategoryRuleBuilder::ClsBuildFilterUserNames(const std::vector<std::string>& names,
                                                     TRV_List<uint32_t>* users)
{
    users->Clear();
    for (const std::string& name : names)
        if (!users->AddItemToTail(1u, name.c_str()))
            return 0;
    return 1;
}

int TRV_CategoryRuleBuilder::ClsBuildFilterTime(uint32_t mode, const std::vector<std::string>& names,
                                                TRV_SearchRuleSet* output)
{
    const TimeMode* kind = FindTimeMode(mode);
    // The upper limit is enough here, because kTimeModes has no row below TRV_CLS_MODE_CTIME.
    if (!kind || mode > TRV_CLS_MODE_ATIME)
        return 0;
    TRV_SearchRuleFactory factory(m_UserConfig, 1);
    m_Filter->SetRuleLogic(TRV_RULE_LOGIC_OR);
    for (const std::string& name : names) {
        Words words(name);
        std::string word;
        if (!words.Skip(kind->PrefixWords) || !words.Next(&word))
            return 0;
        uint32_t op = 0;
        // All values are in days. They stay 0 for "Today", which therefore means an age equal to
        // 0, and for the future case, which is told by its operator alone.
        int64_t value1 = 0;
        int64_t value2 = 0;
        int64_t unit = 0;
        if (word == "Today") {
            op = TRV_RULE_OP_EQ;
        } else if (word == "Yesterday") {
            op = TRV_RULE_OP_EQ;
            value1 = 1;
        } else if (word == "More") {
            std::string number, unitWord;
            if (!words.Next(&word) || word != "Than" || !words.Next(&number) || !IsNumber(number) ||
                !words.Next(&unitWord) || !UnitDays(unitWord, &unit))
                return 0;
            op = TRV_RULE_OP_GT;
            // "Created More Than 2 Years" gives GT with 2 * 365 = 730.
            value1 = static_cast<int64_t>(TRV_AtoUint64(number.c_str())) * unit;
        } else if (word[0] >= '0' && word[0] <= '9') {
            std::string dash, second, unitWord;
            // The first digit selected this branch; now the whole word must be a number. The dash
            // has to be a word of its own, so "1 - 2 Weeks" is read and "1-2 Weeks" is refused.
            if (!IsNumber(word) || !words.Next(&dash) || dash != "-" || !words.Next(&second) || !IsNumber(second) ||
                !words.Next(&unitWord) || !UnitDays(unitWord, &unit))
                return 0;
            op = TRV_RULE_OP_IN;
            // "Last Modified 1 - 2 Weeks" skips two words and gives IN with 7 and 14.
            value1 = static_cast<int64_t>(TRV_AtoUint64(word.c_str())) * unit;
            value2 = static_cast<int64_t>(TRV_AtoUint64(second.c_str())) * unit;
        } else if (word == "in" && words.Rest().find("the Future") != std::string::npos) {
            op = TRV_RULE_OP_FUTURE;
        } else {
            return 0;
        }
        auto* rule = static_cast<TRV_SearchRuleTime*>(NewRule(&factory, kind->RuleType));
        if (!rule)
            return 0;
        rule->SetOperator(op);
        rule->SetTime1(static_cast<uint32_t>(value1));
        rule->SetTime2(static_cast<uint32_t>(value2));
        // The unit word has already been multiplied in, so the rule is given days whatever unit
        // the name used.
        rule->SetUnits(TRV_TIME_UNITS_DAYS);
        if (!AddOutput(output, name, &factory, rule))
            return 0;
    }
    return 1;
}

int TRV_CategoryRuleBuilder::ClsBuildFilterDate(uint32_t mode, const std::vector<std::string>& names,
                                                TRV_SearchRuleSet* output)
{
    const TimeMode* kind = FindTimeMode(mode);
    if (!kind || mode < TRV_CLS_MODE_CDATE || mode > TRV_CLS_MODE_ADATE)
        return 0;
    TRV_SearchRuleFactory factory(m_UserConfig, 1);
    m_Filter->SetRuleLogic(TRV_RULE_LOGIC_OR);
    for (const std::string& name : names) {
        Words words(name);
        if (!words.Skip(kind->PrefixWords))
            return 0;
        // What follows the prefix is a short month name, a dash and a year, e.g. "Mar-2024".
        const std::string date = words.Rest();
        uint32_t position = 0;
        char month[260];
        char year[260];
        TRV_GetToken2(date.c_str(), &position, month, sizeof(month), '-');
        const uint32_t monthNumber = TRV_GetMonthOfShortName(month);
        if (!monthNumber) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsGui::ClsBuildFilterDate: internal error");
            return 0;
        }
        // Steps over the dash if the first token stopped in front of it, so that the year is read
        // from its first digit. At the end of the text the index yields the terminating zero,
        // which is not a dash.
        if (date[position] == '-')
            ++position;
        if (!TRV_GetToken2(date.c_str(), &position, year, sizeof(year), '-') || !IsNumber(year))
            return 0;
        char text[64];
        // The category names a month without a day, so the day is written as 00: "Mar-2024"
        // becomes "2024/03/00".
        snprintf(text, sizeof(text), "%.4lu/%.2lu/%.2lu", static_cast<unsigned long>(TRV_AtoUint64(year)),
                 static_cast<unsigned long>(monthNumber), 0ul);
        TRV_SearchRule* rule = NewClockRule(&factory, kind->RuleType, TRV_RULE_OP_EQ, text, nullptr);
        if (!rule || !AddOutput(output, name, &factory, rule))
            return 0;
    }
    return 1;
}

int TRV_CategoryRuleBuilder::ClsBuildFilterYear(uint32_t mode, const std::vector<std::string>& names,
                                                TRV_SearchRuleSet* output)
{
    const TimeMode* kind = FindTimeMode(mode);
    if (!kind || mode < TRV_CLS_MODE_CYEAR || mode > TRV_CLS_MODE_AYEAR)
        return 0;
    TRV_SearchRuleFactory factory(m_UserConfig, 1);
    m_Filter->SetRuleLogic(TRV_RULE_LOGIC_OR);
    for (const std::string& name : names) {
        Words words(name);
        std::string year;
        if (!words.Skip(kind->PrefixWords) || !words.Next(&year) || !IsNumber(year))
            return 0;
        char text[64];
        // Month and day are both 00, which sets a year apart from a month under the same rule
        // type: "Created 2023" becomes "2023/00/00".
        snprintf(text, sizeof(text), "%.4lu/%.2lu/%.2lu", static_cast<unsigned long>(TRV_AtoUint64(year.c_str())),
                 0ul, 0ul);
        TRV_SearchRule* rule = NewClockRule(&factory, kind->RuleType, TRV_RULE_OP_EQ, text, nullptr);
        if (!rule || !AddOutput(output, name, &factory, rule))
            return 0;
    }
    return 1;
}

int TRV_CategoryRuleBuilder::ClsBuildFilterHour(uint32_t mode, const std::vector<std::string>& names,
                                                TRV_SearchRuleSet* output)
{
    const TimeMode* kind = FindTimeMode(mode);
    if (!kind || mode < TRV_CLS_MODE_CHOUR || mode > TRV_CLS_MODE_AHOUR)
        return 0;
    return HourRules(kind->RuleType, kind->PrefixWords, names, output);
}

// Same as the hour modes, but for names that start with the single word "Changed"; they are
// matched against the modification hour. HourRules does not compare the prefix, so it is checked
// here, for all names before the first rule is added.
int TRV_CategoryRuleBuilder::ClsBuildFilterChangeHour(const std::vector<std::string>& names,
                                                      TRV_SearchRuleSet* output)
{
    for (const std::string& name : names) {
        std::string first;
        if (!Words(name).Next(&first) || first != "Changed")
            return 0;
    }
    return HourRules(TRV_RULE_TYPE_MHOUR, 1, names, output);
}

int TRV_CategoryRuleBuilder::HourRules(uint32_t ruleType, int prefixWords, const std::vector<std::string>& names,
                                       TRV_SearchRuleSet* output)
{
    TRV_SearchRuleFactory factory(m_UserConfig, 1);
    m_Filter->SetRuleLogic(TRV_RULE_LOGIC_OR);
    for (const std::string& name : names) {
        Words words(name);
        std::string from;
        // The prefix, then "From".
        if (!words.Skip(prefixWords) || !words.Next(&from) || from != "From")
            return 0;
        // Only the hour after "From" is read, up to the colon; the end of the range in the name is
        // ignored, since a category spans one hour.
        const std::string rest = words.Rest();
        uint32_t position = 0;
        char hourText[260];
        if (!TRV_GetToken2(rest.c_str(), &position, hourText, sizeof(hourText), ':') || !IsNumber(hourText))
            return 0;
        const unsigned long hour = static_cast<unsigned long>(TRV_AtoUint64(hourText));
        // Hours run from 0 to 23; 24 or more fails the build before a time text is written.
        if (hour > 23)
            return 0;
        char time1[16];
        char time2[16];
        // The range covers the full hour to its last second: hour 9 gives "09:00:00" to
        // "09:59:59".
        snprintf(time1, sizeof(time1), "%.2lu:00:00", hour);
        snprintf(time2, sizeof(time2), "%.2lu:59:59", hour);
        TRV_SearchRule* rule = NewClockRule(&factory, ruleType, TRV_RULE_OP_IN, time1, time2);
        if (!rule || !AddOutput(output, name, &factory, rule))
            return 0;
    }
    return 1;
}

int TRV_CategoryRuleBuilder::ClsBuildFilterRules(const std::vector<std::string>& names, TRV_SearchRuleSet* output)
{
    m_Filter->SetRuleLogic(TRV_RULE_LOGIC_OR);
    // Without a custom rule set there is nothing to look the names up in; this counts as success
    // and adds no list.
    if (!m_CustomRules)
        return 1;
    for (const std::string& name : names) {
        auto* named = m_CustomRules->GetListItem(name.c_str());
        const TRV_SearchRuleList* found = named ? named->m_Item : nullptr;
        TRV_SearchRuleList* nested = nullptr;
        // A list of that name is looked for first, so a custom list that is itself called "Other
        // Files" is used as such and not as the remainder below.
        if (found) {
            if (!m_Filter->AddRuleList(&nested) || !nested->SetContent(m_UserConfig, found))
                return 0;
        } else if (name == "Other Files" && m_CustomRules->Count()) {
            if (!m_Filter->AddRuleList(&nested))
                return 0;
            // The remainder is built as NOR over copies of every custom list: with lists A and B
            // it accepts a file that matches neither. With an empty set the branch is not entered
            // and the name is skipped.
            nested->SetRuleLogic(TRV_RULE_LOGIC_NOR);
            for (auto* node = m_CustomRules->GetHead(); node; node = node->m_Next) {
                TRV_SearchRuleList* copy = nullptr;
                if (!nested->AddRuleList(&copy) || !copy->SetContent(m_UserConfig, node->m_Item))
                    return 0;
                // Each copy gets the logic of its source list; otherwise a list that joins its
                // rules differently would exclude the wrong files from the remainder.
                copy->SetRuleLogic(node->m_Item->GetRuleLogic());
            }
        } else {
            // A name that is no longer in the rule set is passed over without failing the build.
            continue;
        }
        if (output && !output->AddRuleList(name.c_str(), nested))
            return 0;
    }
    return 1;
}

int TRV_CategoryRuleBuilder::ClsBuildFilterAttr(const std::vector<std::string>& names, TRV_SearchRuleSet* output)
{
    TRV_SearchRuleFactory factory(m_UserConfig, 1);
    m_Filter->SetRuleLogic(TRV_RULE_LOGIC_OR);
    for (const std::string& name : names) {
        const uint32_t mask = TRV_GetFileAttrubute(name.c_str());
        // A name that gives no usable attribute mask is skipped, as a rule without a bit to test
        // would select nothing meaningful.
        if (mask == TRV_INVALID_FILE_ATTRIBUTE || !mask)
            continue;
        auto* rule = static_cast<TRV_SearchRuleAttr*>(NewRule(&factory, TRV_RULE_TYPE_ATTR));
        if (!rule)
            return 0;
        rule->SetMask(mask);
        if (!AddOutput(output, name, &factory, rule))
            return 0;
    }
    return 1;
}

int TRV_CategoryRuleBuilder::ClsBuildFilterDirectory(const std::vector<std::string>& names,
                                                     TRV_SearchRuleSet* output)
{
    TRV_SearchRuleFactory factory(m_UserConfig, 1);
    m_Filter->SetRuleLogic(TRV_RULE_LOGIC_OR);
    for (const std::string& name : names) {
        // The whole name is used and not split into words, so directory names with blanks work.
        auto* rule = static_cast<TRV_SearchRuleName*>(NewRule(&factory, TRV_RULE_TYPE_TOPDIR));
        if (!rule)
            return 0;
        rule->SetOperator(TRV_RULE_OP_EQ);
        if (!rule->SetValue(UpperAscii(name).c_str()))
            return 0;
        if (!AddOutput(output, name, &factory, rule))
            return 0;
    }
    return 1;
}

int TRV_CategoryRuleBuilder::ClsBuildFilterLfn(const std::vector<std::string>& names, TRV_SearchRuleSet* output)
{
    TRV_SearchRuleFactory factory(m_UserConfig, 1);
    m_Filter->SetRuleLogic(TRV_RULE_LOGIC_OR);
    for (const std::string& name : names) {
        uint32_t op = 0;
        // The two operators are complements, so a length falls into exactly one category: 260 is
        // normal, 261 is long. Names other than these two are skipped.
        if (name == "Long File Name")
            op = TRV_RULE_OP_GT;
        else if (name == "Normal File Name")
            op = TRV_RULE_OP_LE;
        else
            continue;
        auto* rule = static_cast<TRV_SearchRuleLength*>(NewRule(&factory, TRV_RULE_TYPE_FLENGTH));
        if (!rule)
            return 0;
        rule->SetOperator(op);
        // The same limit as TRV_CLS_WINDOWS_MAX_PATH, by which the classifier sorts files; both
        // must change together.
        rule->SetLength1(260);
        if (!AddOutput(output, name, &factory, rule))
            return 0;
    }
    return 1;
}

// Builds (rules) AND (filter) as two nested lists, so that each side keeps its own logic: rules A
// or B with a filter C give (A or B) and C. Both inputs must be non-null.
int TRV_CategoryRuleBuilder::ClsBuildCompositeRules(TRV_HbkConfigUser* userConfig, TRV_SearchRuleList* output,
                                                    const TRV_SearchRuleList* rules,
                                                    const TRV_SearchRuleList* filter)
{
    // The output is emptied before the inputs are read, so it must not be one of them. After a 0
    // it may hold only part of the result.
    output->ClearAll();
    output->SetRuleLogic(TRV_RULE_LOGIC_AND);
    TRV_SearchRuleList* first = nullptr;
    TRV_SearchRuleList* second = nullptr;
    if (!output->AddRuleList(&first) || !first->SetContent(userConfig, rules))
        return 0;
    first->SetRuleLogic(rules->GetRuleLogic());
    if (!output->AddRuleList(&second))
        return 0;
    second->SetRuleLogic(filter->GetRuleLogic());
    return second->SetContent(userConfig, filter);
}
