// TRV_CategoryRuleBuilder: turns the names of file categories, as the
// classifiers form them (extension, file type, size class, owner, time
// period, month, year, hour, attribute, top directory, name length, custom
// rule list), back into file-matching rules: one rule, or one nested list,
// per name, appended to a filter list whose logic is set to OR, so a file
// passes when it is in any of the named categories. With an output set,
// each handled name also gets a named rule list holding a copy of its rule
// (one report per category in the batch exports).
//
// The builder borrows the filter list, the custom rule set and the user
// configuration; the caller empties the filter list first. A name that
// cannot be parsed, or a rule that cannot be made, ends the build with 0;
// the rules added before stay. Not thread-safe: one thread builds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "containers/TRV_List.h"

class TRV_HbkConfigUser;
class TRV_SearchRule;
class TRV_SearchRuleFactory;
class TRV_SearchRuleList;
class TRV_SearchRuleSet;

class TRV_CategoryRuleBuilder {
public:
    TRV_CategoryRuleBuilder(TRV_HbkConfigUser* userConfig, TRV_SearchRuleList* filter,
                            const TRV_SearchRuleSet* customRules);

    // Size names that are no size class passed over instead of failing the
    // build (the web pages' lenient filter).
    void SetSkipUnknownSizes(int skip) { m_SkipUnknownSizes = skip; }

    // 1 when the classification mode has a builder.
    static int HasBuilder(uint32_t mode);
    // The builder of the mode over the names; 0 for a mode without one.
    int Build(uint32_t mode, const std::vector<std::string>& names, TRV_SearchRuleSet* output);

    int ClsBuildFilterExtension(const std::vector<std::string>& names, TRV_SearchRuleSet* output);
    int ClsBuildFilterPlugin(const std::vector<std::string>& names, TRV_SearchRuleSet* output);
    int ClsBuildFilterSize(const std::vector<std::string>& names, TRV_SearchRuleSet* output);
    int ClsBuildFilterUser(const std::vector<std::string>& names, TRV_SearchRuleSet* output);
    // Modes 4 to 6: creation, modification, last access time.
    int ClsBuildFilterTime(uint32_t mode, const std::vector<std::string>& names, TRV_SearchRuleSet* output);
    // Modes 7 to 9: month and year of the creation, modification, access.
    int ClsBuildFilterDate(uint32_t mode, const std::vector<std::string>& names, TRV_SearchRuleSet* output);
    int ClsBuildFilterRules(const std::vector<std::string>& names, TRV_SearchRuleSet* output);
    int ClsBuildFilterAttr(const std::vector<std::string>& names, TRV_SearchRuleSet* output);
    int ClsBuildFilterDirectory(const std::vector<std::string>& names, TRV_SearchRuleSet* output);
    // Modes 18 to 20: year of the creation, modification, last access.
    int ClsBuildFilterYear(uint32_t mode, const std::vector<std::string>& names, TRV_SearchRuleSet* output);
    // Modes 22 to 24: hour of the creation, modification, last access.
    int ClsBuildFilterHour(uint32_t mode, const std::vector<std::string>& names, TRV_SearchRuleSet* output);
    // The change monitor's hours ("Changed From 9:00 To 9:59"): the
    // modification hour of the change.
    int ClsBuildFilterChangeHour(const std::vector<std::string>& names, TRV_SearchRuleSet* output);
    int ClsBuildFilterLfn(const std::vector<std::string>& names, TRV_SearchRuleSet* output);

    // The owner filter of a window whose display compares owner names
    // itself: the list's items replaced by one item per name (value 1). 1,
    // or 0 when an item cannot be added.
    static int ClsBuildFilterUserNames(const std::vector<std::string>& names, TRV_List<uint32_t>* users);

    // Replaces the output's content with an AND list of two nested lists:
    // a copy of the rules, then a copy of the filter list. 1 when both
    // copies were made.
    static int ClsBuildCompositeRules(TRV_HbkConfigUser* userConfig, TRV_SearchRuleList* output,
                                      const TRV_SearchRuleList* rules, const TRV_SearchRuleList* filter);

private:
    // One clock rule of the type per "<prefix words> From H:..." name, the
    // hour H from H:00:00 to H:59:59.
    int HourRules(uint32_t ruleType, int prefixWords, const std::vector<std::string>& names,
                  TRV_SearchRuleSet* output);
    // A new rule of the type at the end of the filter list; null on failure.
    TRV_SearchRule* NewRule(TRV_SearchRuleFactory* factory, uint32_t type);
    // The named copy of the rule for the output set; 1 without a set.
    static int AddOutput(TRV_SearchRuleSet* output, const std::string& name, TRV_SearchRuleFactory* factory,
                         const TRV_SearchRule* rule);
    // Appends one clock rule (date, year, hour) of the type, operator and
    // reference texts.
    TRV_SearchRule* NewClockRule(TRV_SearchRuleFactory* factory, uint32_t type, uint32_t op, const char* time1,
                                 const char* time2);

    TRV_HbkConfigUser* m_UserConfig;
    TRV_SearchRuleList* m_Filter;
    const TRV_SearchRuleSet* m_CustomRules;
    int m_SkipUnknownSizes = 0;
};
