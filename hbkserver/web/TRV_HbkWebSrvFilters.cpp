// The result filters of the duplicate and search report pages: the
// categories the user ticked (the names the report's classifier gave them)
// read back into file-matching rules, one rule per category, combined by
// OR, for the engine's result filter.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

#include "common/TRV_HbkDescrTables.h"
#include "text/TRV_Time.h"
#include "config/TRV_HbkCategories.h"
#include "configobj/TRV_ConfigObj.h"
#include "records/TRV_Categories.h"
#include "reportstore/TRV_HbkReportDisplay.h"
#include "core/TRV_Reporter.h"
#include "rules/TRV_SearchRule.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/kinds/TRV_SearchRuleClass.h"
#include "rules/kinds/TRV_SearchRuleDate.h"
#include "rules/kinds/TRV_SearchRuleExt.h"
#include "rules/kinds/TRV_SearchRuleSize.h"
#include "rules/kinds/TRV_SearchRuleTime.h"
#include "rules/kinds/TRV_SearchRuleUser.h"
#include "text/TRV_String.h"
#include "web/TRV_HbkWebSrv.h"
#include "xml/TRV_XmlEscape.h"

namespace {

// Rule types by their keywords.
constexpr uint32_t kRuleExtension = 6;
constexpr uint32_t kRuleSize = 7;
constexpr uint32_t kRuleAtime = 8;
constexpr uint32_t kRuleCtime = 9;
constexpr uint32_t kRuleMtime = 10;
constexpr uint32_t kRuleCategory = 14;
constexpr uint32_t kRuleAdate = 15;
constexpr uint32_t kRuleCdate = 16;
constexpr uint32_t kRuleMdate = 17;
constexpr uint32_t kRuleUser = 21;

// The size classes of the classifiers and their rules.
struct SizeClass {
    const char* Name;
    uint32_t Operator;
    uint64_t Lower;
    uint64_t Upper;
};
const SizeClass kSizeClasses[] = {
    {"Zero-Length Files", TRV_RULE_OP_EQ, 0, 0},
    {"Tiny Files (1 Byte ... 1 KB)", TRV_RULE_OP_IN, 1, 1023},
    {"Small Files (1 KB ... 100 KB)", TRV_RULE_OP_IN, 1024, 102399},
    {"Medium-Sized Files (100 KB ... 10 MB)", TRV_RULE_OP_IN, 102400, 10485759},
    {"Large Files (10 MB ... 100 MB)", TRV_RULE_OP_IN, 10485760, 104857599},
    {"Very Large Files (100 MB ... 1 GB)", TRV_RULE_OP_IN, 104857600, 1073741823},
    {"Huge Files (More Than 1 GB)", TRV_RULE_OP_GE, 1073741824, 0},
};


std::string UpperAscii(const char* text)
{
    std::string out = text ? text : "";
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// A rule builder over the value list's names, in order: the list emptied,
// its logic OR, one rule per value through add (0 stops the builder).
template <class Add>
int BuildRules(TRV_HbkConfigUser* userConfig, const TRV_ConfigObj* values, TRV_SearchRuleList* rules, Add add)
{
    TRV_SearchRuleFactory factory(userConfig, 1);
    rules->ClearAll();
    rules->SetRuleLogic(0);
    for (uint32_t i = 0; i < values->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!values->GetFieldByIndex(i, &field) || !field)
            return 0;
        if (!add(&factory, field->GetName() ? field->GetName() : ""))
            return 0;
    }
    return 1;
}

template <class Rule>
Rule* NewRule(TRV_SearchRuleFactory* factory, TRV_SearchRuleList* rules, uint32_t type)
{
    TRV_SearchRule* rule = nullptr;
    if (!rules->AddRule(factory, type, &rule, TRV_RULE_APPEND, TRV_RULE_NEXT_ID) || !rule)
        return nullptr;
    return static_cast<Rule*>(rule);
}

// The words of a value after the skipped ones.
struct Words {
    explicit Words(const char* text) : Text(text ? text : "") {}
    int Next(std::string* word)
    {
        char token[260];
        if (!TRV_GetToken1(Text.c_str(), &Position, token, sizeof(token)))
            return 0;
        *word = token;
        return 1;
    }
    std::string Rest() const { return Text.substr(Position); }
    std::string Text;
    uint32_t Position = 0;
};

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

int64_t SignedNumber(const std::string& text)
{
    return strtoll(text.c_str(), nullptr, 10);
}

// The categorize modes of the filter selects, in their order; the search
// pages add the rule names.
struct ModeOption {
    uint32_t Value;
    const char* Text;
};
const ModeOption kFilterModes[] = {{0, "By Extension"},          {2, "By File Size"},
                                   {1, "By File Type"},          {7, "By Creation Date"},
                                   {8, "By Modification Date"},  {9, "By Last Access Date"},
                                   {4, "By Creation Time"},      {5, "By Modification Time"},
                                   {6, "By Last Access Time"},   {3, "By User Name"},
                                   {15, "By Rule Name"}};

}  // namespace

int TRV_HbkWebSrv::ApplyCategoryFilter(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReportDisplay* display,
                                       const std::function<int(TRV_HbkCategories**)>& categoriesOf)
{
    if (!ValidatePostToken(webData, ""))
        return 0;
    uint32_t submitMode = 0;
    uint32_t filterMode = 0;
    GetPostNumber(webData, "submit_mode", &submitMode);
    GetPostNumber(webData, "filter_mode", &filterMode);
    display->SetFilterMode(filterMode);
    auto clear = [display]() {
        display->SetFilterActive(0);
        display->GetFileFilter()->ClearAll();
        display->ClearSelectedCategories();
    };
    if (submitMode == 1 || submitMode == 2) {
        clear();
        return 1;
    }
    TRV_HbkCategories* categories = nullptr;
    if (!categoriesOf(&categories) || !categories)
        return 1;
    if (BuildFilter(m_UserConfig, filterMode, webData->Request->GetPostValues("filters"),
                    categories->GetSelectedCategories(), display->GetFileFilter(), display->GetRuleFilter())) {
        display->GetFileFilter()->Init(m_Config, m_UserConfig, m_Params, nullptr);
        display->SetFilterActive(1);
    } else {
        clear();
    }
    return 1;
}

void TRV_HbkWebSrv::AddCategoryTable(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReportDisplay* display,
                                     TRV_HbkCategories* categories, int duplicates, uint64_t barTotal)
{
    TRV_HttpPage& page = webData->Reply->Page;
    const std::string heading = TRV_FormatHtmlString(TRV_HbkGetClsModeDescription(display->GetFilterMode()));
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='filters_header'>");
    if (duplicates)
        page.AddString("<tr><th style='padding: 0px;' width=28></th><th>%s</th><th width=100>Duplicates</th>"
                       "<th width=84>Disk Space</th><th width=116></th></tr>",
                       heading.c_str());
    else
        page.AddString("<tr><th style='padding: 0px;' width=28></th><th>%s</th><th width=128>Disk Space</th>"
                       "<th width=72>Results</th><th width=100></th></tr>",
                       heading.c_str());
    page.AddString("</table>");
    page.AddString("<div class='filters'>");
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='filters'>");
    const uint32_t count = categories->GetCatCount();
    for (uint32_t i = 0; i < count; ++i) {
        const tagTRV_CLS_CATEGORY* cat = categories->GetCatList()[i];
        if (!cat)
            continue;
        const bool first = i == 0;
        const char* name = cat->Name ? cat->Name : "";
        char space[64];
        TRV_FormatSize(cat->Space, space, sizeof(space));
        // Duplicates: the category's files but the originals among them
        // (the classifier's value), as the utility counts them.
        const uint32_t originals = duplicates ? std::min(cat->Value, cat->Files) : 0;
        char files[32];
        snprintf(files, sizeof(files), "%" PRIu32, cat->Files - originals);
        // Duplicates: the share of the categories' space; results: of the
        // report's results.
        const uint64_t value = duplicates ? cat->Space : cat->Files;
        const uint32_t bar = value && barTotal ? static_cast<uint32_t>(static_cast<double>(value) / barTotal * 74) : 0;
        page.AddString("<tr class='%s'><td%s><center><input type='checkbox' name='filters' value='%s'%s></center></td>"
                       "<td>%s</td><td%s>%s</td><td%s>%s</td><td%s><div class='pbar' style='width: %" PRIu32
                       "px;'></div></td></tr>",
                       RowClass(i, count), first ? " width=28" : "", TRV_FormatHtmlString(name).c_str(),
                       categories->GetSelectedCategories()->IsFieldExists(name) ? " checked" : "",
                       TRV_FormatHtmlString(ShortText(name, duplicates ? 50 : 40).c_str()).c_str(),
                       first ? (duplicates ? " width=100" : " width=128") : "", duplicates ? files : space,
                       first ? (duplicates ? " width=100" : " width=72") : "", duplicates ? space : files,
                       first ? " width=84" : "", bar);
    }
    page.AddString("</table>");
    page.AddString("</div>");
}

void TRV_HbkWebSrv::AddFilterControl(tagTRV_HTTP_WEB_DATA* webData, uint32_t filterMode, int ruleNames,
                                     const std::vector<std::pair<std::string, std::string>>& before,
                                     const std::vector<std::pair<std::string, std::string>>& after)
{
    TRV_HttpPage& page = webData->Reply->Page;
    page.AddString("<div class='filter_control'>");
    for (const auto& [label, address] : before)
        AddButton(webData, label.c_str(), address.c_str());
    page.AddString("<select class='filter_control' name='filter_mode' onChange=\"this.form.submit_mode.value=2; "
                   "this.form.submit();\">");
    for (const ModeOption& mode : kFilterModes) {
        if (mode.Value == 15 && !ruleNames)
            continue;
        page.AddString("<option value='%" PRIu32 "'%s>Categorize %s %s</option>", mode.Value,
                       mode.Value == filterMode ? " selected" : "", ruleNames ? "Search Results" : "Duplicate Files",
                       mode.Text);
    }
    page.AddString("</select>");
    page.AddString("<input type='submit' value='Set Filter'>");
    page.AddString("<input type='button' value='Clear Filter' onClick=\"this.form.submit_mode.value=1; "
                   "this.form.submit();\">");
    for (const auto& [label, address] : after)
        AddButton(webData, label.c_str(), address.c_str());
    page.AddString("</div>");
}

int TRV_HbkWebSrv::BuildFilter(TRV_HbkConfigUser* userConfig, uint32_t filterMode,
                               const std::vector<std::string>& posted, TRV_ConfigObj* values,
                               TRV_SearchRuleList* rules, TRV_ConfigObj* names)
{
    values->Clear();
    if (posted.empty())
        return 0;
    for (const std::string& value : posted)
        if (!values->AddField(value.c_str(), uint32_t{1}, 0))
            return 0;
    switch (filterMode) {
    case 0:
        return BuildFilterExt(userConfig, values, rules);
    case 1:
        return BuildFilterCategory(userConfig, values, rules);
    case 2:
        return BuildFilterSize(userConfig, values, rules);
    case 3:
        return BuildFilterUser(userConfig, values, rules);
    case 4:
    case 5:
    case 6:
        return BuildFilterTime(userConfig, filterMode, values, rules);
    case 7:
    case 8:
    case 9:
        return BuildFilterDate(userConfig, filterMode, values, rules);
    case 15:
        return BuildFilterNames(values, names);
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkWebSrv::BuildFilter: unsupported filter mode - %lu",
                   static_cast<unsigned long>(filterMode));
        return 0;
    }
}

int TRV_HbkWebSrv::BuildFilterExt(TRV_HbkConfigUser* userConfig, const TRV_ConfigObj* values,
                                  TRV_SearchRuleList* rules)
{
    return BuildRules(userConfig, values, rules, [rules](TRV_SearchRuleFactory* factory, const char* value) {
        auto* rule = NewRule<TRV_SearchRuleExt>(factory, rules, kRuleExtension);
        if (!rule)
            return 0;
        Words words(value);
        std::string word;
        if (!words.Next(&word))
            return 0;
        if (word == "NOEXT")
            word.clear();
        if (rule->SetExtData(UpperAscii(word.c_str()).c_str()))
            rule->ParseExtensions();
        return 1;
    });
}

int TRV_HbkWebSrv::BuildFilterCategory(TRV_HbkConfigUser* userConfig, const TRV_ConfigObj* values,
                                       TRV_SearchRuleList* rules)
{
    return BuildRules(userConfig, values, rules, [rules](TRV_SearchRuleFactory* factory, const char* value) {
        auto* rule = NewRule<TRV_SearchRuleClass>(factory, rules, kRuleCategory);
        if (!rule)
            return 0;
        rule->SetModuleName("Default File Classification Plugin");
        rule->SetGroupName(value);
        rule->SetDisplayName(value);
        rule->SetOperator(TRV_RULE_OP_EQ);
        return 1;
    });
}

int TRV_HbkWebSrv::BuildFilterSize(TRV_HbkConfigUser* userConfig, const TRV_ConfigObj* values,
                                   TRV_SearchRuleList* rules)
{
    return BuildRules(userConfig, values, rules, [rules](TRV_SearchRuleFactory* factory, const char* value) {
        for (const SizeClass& size : kSizeClasses) {
            if (strcmp(size.Name, value) != 0)
                continue;
            auto* rule = NewRule<TRV_SearchRuleSize>(factory, rules, kRuleSize);
            if (!rule)
                return 0;
            rule->SetOperator(size.Operator);
            rule->SetSize1(size.Lower);
            rule->SetSize2(size.Upper);
        }
        return 1;
    });
}

int TRV_HbkWebSrv::BuildFilterUser(TRV_HbkConfigUser* userConfig, const TRV_ConfigObj* values,
                                   TRV_SearchRuleList* rules)
{
    return BuildRules(userConfig, values, rules, [rules](TRV_SearchRuleFactory* factory, const char* value) {
        auto* rule = NewRule<TRV_SearchRuleUser>(factory, rules, kRuleUser);
        if (!rule)
            return 0;
        if (*value && !rule->SetValue(UpperAscii(value).c_str()))
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %ld bytes of memory", static_cast<long>(strlen(value) + 1));
        return 1;
    });
}

int TRV_HbkWebSrv::BuildFilterTime(TRV_HbkConfigUser* userConfig, uint32_t filterMode, const TRV_ConfigObj* values,
                                   TRV_SearchRuleList* rules)
{
    const uint32_t type = filterMode == 4 ? kRuleCtime : filterMode == 5 ? kRuleMtime : kRuleAtime;
    const int skip = filterMode == 4 ? 1 : 2;
    int64_t value1 = 0;
    int64_t value2 = 0;
    return BuildRules(userConfig, values, rules, [&](TRV_SearchRuleFactory* factory, const char* value) {
        Words words(value);
        std::string word;
        for (int i = 0; i < skip; ++i)
            if (!words.Next(&word))
                return 0;
        if (!words.Next(&word))
            return 0;
        uint32_t op = 0;
        int64_t unit = 0;
        if (word == "Today") {
            op = TRV_RULE_OP_EQ;
            value1 = 0;
        } else if (word == "Yesterday") {
            op = TRV_RULE_OP_EQ;
            value1 = 1;
        } else if (word == "More") {
            std::string number, unitWord;
            if (!words.Next(&word) || word != "Than" || !words.Next(&number) || !words.Next(&unitWord) ||
                !UnitDays(unitWord, &unit))
                return 0;
            op = TRV_RULE_OP_GT;
            value1 = SignedNumber(number) * unit;
        } else if (!word.empty() && word[0] >= '0' && word[0] <= '9') {
            std::string dash, second, unitWord;
            if (!words.Next(&dash) || dash != "-" || !words.Next(&second) || !words.Next(&unitWord) ||
                !UnitDays(unitWord, &unit))
                return 0;
            op = TRV_RULE_OP_IN;
            value1 = SignedNumber(word) * unit;
            value2 = SignedNumber(second) * unit;
        } else if (word == "in" && words.Rest().find("the Future") != std::string::npos) {
            op = TRV_RULE_OP_FUTURE;
        } else {
            return 0;
        }
        auto* rule = NewRule<TRV_SearchRuleTime>(factory, rules, type);
        if (!rule)
            return 0;
        rule->SetOperator(op);
        rule->SetTime1(static_cast<uint32_t>(value1));
        rule->SetTime2(static_cast<uint32_t>(value2));
        rule->SetUnits(TRV_TIME_UNITS_DAYS);
        return 1;
    });
}

int TRV_HbkWebSrv::BuildFilterDate(TRV_HbkConfigUser* userConfig, uint32_t filterMode, const TRV_ConfigObj* values,
                                   TRV_SearchRuleList* rules)
{
    const uint32_t type = filterMode == 7 ? kRuleCdate : filterMode == 8 ? kRuleMdate : kRuleAdate;
    const int skip = filterMode == 7 ? 1 : 2;
    return BuildRules(userConfig, values, rules, [&](TRV_SearchRuleFactory* factory, const char* value) {
        Words words(value);
        std::string word;
        for (int i = 0; i < skip; ++i)
            if (!words.Next(&word))
                return 0;
        const std::string rest = words.Rest();
        size_t start = rest.find_first_not_of(" \t");
        if (start == std::string::npos)
            start = rest.size();
        uint32_t position = 0;
        char month[260];
        char year[260];
        const std::string date = rest.substr(start);
        TRV_GetToken2(date.c_str(), &position, month, sizeof(month), '-');
        const uint32_t monthNumber = TRV_GetMonthOfShortName(month);
        if (!monthNumber) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClsGui::ClsBuildFilterDate: internal error");
            return 0;
        }
        if (date[position] == '-')
            ++position;
        if (!TRV_GetToken2(date.c_str(), &position, year, sizeof(year), '-') || !year[0])
            return 0;
        auto* rule = NewRule<TRV_SearchRuleDate>(factory, rules, type);
        if (!rule)
            return 0;
        char text[64];
        snprintf(text, sizeof(text), "%.4lu/%.2lu/%.2lu", static_cast<unsigned long>(TRV_AtoUint64(year)),
                 static_cast<unsigned long>(monthNumber), 0ul);
        rule->SetOperator(TRV_RULE_OP_EQ);
        rule->SetTime1(text);
        return 1;
    });
}

int TRV_HbkWebSrv::BuildFilterNames(const TRV_ConfigObj* values, TRV_ConfigObj* names)
{
    names->Clear();
    for (uint32_t i = 0; i < values->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!values->GetFieldByIndex(i, &field) || !field || !names->AddField(field->GetName(), uint32_t{0}, 0))
            return 0;
    }
    return 1;
}
