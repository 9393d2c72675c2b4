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
#include "engine/TRV_CategoryClassifier.h"
#include "engine/TRV_CategoryRuleBuilder.h"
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

// The posted names in their order, for the category rule builder: the
// list emptied first, its logic OR.
std::vector<std::string> PostedNames(const TRV_ConfigObj* values)
{
    // A field that can't be fetched is passed over, while a field without a name still counts and
    // goes in as an empty string, so the builder is not handed a null pointer.
    std::vector<std::string> names;
    for (uint32_t i = 0; i < values->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (values->GetFieldByIndex(i, &field) && field)
            names.emplace_back(field->GetName() ? field->GetName() : "");
    }
    return names;
}

// Shared by every mode that ends in file-matching rules. The builder's result is returned
// unchanged and travels up through BuildFilter to ApplyCategoryFilter, where zero means the filter
// is dropped.
int BuildCategoryRules(TRV_HbkConfigUser* userConfig, uint32_t mode, const TRV_ConfigObj* values,
                       TRV_SearchRuleList* rules, int skipUnknownSizes = 0)
{
    // The list outlives the request's filter choice, so rules of an earlier choice must go first.
    // With OR, ticking two extensions keeps files of either one; under AND a file would have to
    // carry both and nothing would match.
    rules->ClearAll();
    rules->SetRuleLogic(TRV_RULE_LOGIC_OR);
    TRV_CategoryRuleBuilder builder(userConfig, rules, nullptr);
    builder.SetSkipUnknownSizes(skipUnknownSizes);
    return builder.Build(mode, PostedNames(values), nullptr);
}


// The categorize modes of the filter selects, in their order; the search
// pages add the rule names.
struct ModeOption {
    // Sent back by the page as filter_mode and switched on in BuildFilter, so a value added here
    // needs a case there.
    uint32_t Value;
    const char* Text;
};
// The array order is the order of the options on the page, not that of the numbers.
// AddFilterControl leaves out 15 unless rule names are wanted.
const ModeOption kFilterModes[] = {{0, "By Extension"},          {2, "By File Size"},
                                   {1, "By File Type"},          {7, "By Creation Date"},
                                   {8, "By Modification Date"},  {9, "By Last Access Date"},
                                   {4, "By Creation Time"},      {5, "By Modification Time"},
                                   {6, "By Last Access Time"},   {3, "By User Name"},
                                   {15, "By Rule Name"}};

}  // namespace

// Returns 0 only when the post token is refused. Every other way out returns 1, also when no
// filter could be built, so the result does not tell whether a filter is now active; the display
// holds that.
int TRV_HbkWebSrv::ApplyCategoryFilter(tagTRV_HTTP_WEB_DATA* webData, TRV_HbkReportDisplay* display,
                                       const std::function<int(TRV_HbkCategories**)>& categoriesOf)
{
    if (!ValidatePostToken(webData, ""))
        return 0;
    // Both start at zero, so a number that is left unset means a plain filter submit in mode 0, by
    // extension.
    uint32_t submitMode = 0;
    uint32_t filterMode = 0;
    GetPostNumber(webData, "submit_mode", &submitMode);
    GetPostNumber(webData, "filter_mode", &filterMode);
    // Stored before the branches below, so that a changed select keeps its new mode even though
    // that submit clears the filter.
    display->SetFilterMode(filterMode);
    auto clear = [display]() {
        display->SetFilterActive(0);
        display->GetFileFilter()->ClearAll();
        display->ClearSelectedCategories();
    };
    // 1 comes from the Clear Filter button and 2 from a change of the select. Ticks must not
    // survive a change of mode, as names of one mode mean nothing in another: a ticked extension
    // is no size class.
    if (submitMode == 1 || submitMode == 2) {
        clear();
        return 1;
    }
    // Asked for only once a filter is really to be built, so clearing does not pay for it. Without
    // categories the filter's rules and active flag stay as they are.
    TRV_HbkCategories* categories = nullptr;
    if (!categoriesOf(&categories) || !categories)
        return 1;
    // Besides the rules this refills the selected categories, which AddCategoryTable reads to tick
    // the boxes again.
    if (BuildFilter(m_UserConfig, filterMode, webData->Request->GetPostValues("filters"),
                    categories->GetSelectedCategories(), display->GetFileFilter(), display->GetRuleFilter())) {
        // The rules have to be in the list before Init runs over it, and the filter is switched on
        // last, when it is complete.
        display->GetFileFilter()->Init(m_Config, m_UserConfig, m_Params, nullptr);
        display->SetFilterActive(1);
    } else {
        // Reached also when no box was ticked, since BuildFilter returns 0 for an empty post: Set
        // Filter without ticks acts like Clear Filter. It also removes rules left by a build that
        // failed midway.
        clear();
    }
    return 1;
}

// The total in barTotal must be in the unit the bars use: bytes of space for duplicates, number of
// files for search results. The heading is a table of its own, so the first row below repeats the
// column widths to keep the two aligned.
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
        // The minimum above keeps this unsigned subtraction from wrapping. With 10 files and 4
        // originals it shows 6; with 3 files and a value of 5, originals becomes 3 and it shows 0.
        snprintf(files, sizeof(files), "%" PRIu32, cat->Files - originals);
        // Duplicates: the share of the categories' space; results: of the
        // report's results.
        const uint64_t value = duplicates ? cat->Space : cat->Files;
        // The bar is at most 74 pixels wide as long as the total covers the value. 512 out of 2048
        // gives 0.25 * 74 = 18.5, cut to 18. Without the cast the integer division would give 0
        // for any share below the whole, and the zero test avoids dividing by an empty total.
        const uint32_t bar = value && barTotal ? static_cast<uint32_t>(static_cast<double>(value) / barTotal * 74) : 0;
        // The checkbox carries the full name, because the posted text is what the rules are built
        // from and what the selection is looked up by; only the visible text is shortened.
        // Shortening comes before escaping so that no HTML entity is cut in half. The files and
        // space columns swap places between the two kinds of report, matching the headings.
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

// The flag ruleNames both offers the rule name mode and words the options for search results
// instead of duplicate files. The label and address pairs become buttons on either side of the
// select and its two filter buttons.
void TRV_HbkWebSrv::AddFilterControl(tagTRV_HTTP_WEB_DATA* webData, uint32_t filterMode, int ruleNames,
                                     const std::vector<std::pair<std::string, std::string>>& before,
                                     const std::vector<std::pair<std::string, std::string>>& after)
{
    TRV_HttpPage& page = webData->Reply->Page;
    page.AddString("<div class='filter_control'>");
    for (const auto& [label, address] : before)
        AddButton(webData, label.c_str(), address.c_str());
    // The submit mode set here and the one on the Clear Filter button are the numbers
    // ApplyCategoryFilter tests.
    page.AddString("<select class='filter_control' name='filter_mode' data-submit-mode='2'>");
    for (const ModeOption& mode : kFilterModes) {
        if (mode.Value == 15 && !ruleNames)
            continue;
        page.AddString("<option value='%" PRIu32 "'%s>Categorize %s %s</option>", mode.Value,
                       mode.Value == filterMode ? " selected" : "", ruleNames ? "Search Results" : "Duplicate Files",
                       mode.Text);
    }
    page.AddString("</select>");
    page.AddString("<input type='submit' value='Set Filter'>");
    page.AddString("<input type='button' value='Clear Filter' data-submit-mode='1'>");
    for (const auto& [label, address] : after)
        AddButton(webData, label.c_str(), address.c_str());
    page.AddString("</div>");
}

// Returns nonzero when a filter was built. On 0 the outputs may be partly filled, and the caller
// has to clear them.
int TRV_HbkWebSrv::BuildFilter(TRV_HbkConfigUser* userConfig, uint32_t filterMode,
                               const std::vector<std::string>& posted, TRV_ConfigObj* values,
                               TRV_SearchRuleList* rules, TRV_ConfigObj* names)
{
    // Emptied before the check for an empty post, so that unticking everything also forgets the
    // earlier selection.
    values->Clear();
    if (posted.empty())
        return 0;
    // The posted text becomes the field's name, not its value, as the selection is later read and
    // looked up by name.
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
    // Rule names are no property of a file to match on, so this mode fills the name list and adds
    // nothing to the rules.
    case 15:
        return BuildFilterNames(values, names);
    default:
        // The mode comes from the request, so any number can arrive here. The cast makes the
        // argument fit %lu where unsigned long is wider than 32 bits.
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkWebSrv::BuildFilter: unsupported filter mode - %lu",
                   static_cast<unsigned long>(filterMode));
        return 0;
    }
}

int TRV_HbkWebSrv::BuildFilterExt(TRV_HbkConfigUser* userConfig, const TRV_ConfigObj* values,
                                  TRV_SearchRuleList* rules)
{
    return BuildCategoryRules(userConfig, TRV_CLS_MODE_EXTENSION, values, rules);
}

int TRV_HbkWebSrv::BuildFilterCategory(TRV_HbkConfigUser* userConfig, const TRV_ConfigObj* values,
                                       TRV_SearchRuleList* rules)
{
    return BuildCategoryRules(userConfig, TRV_CLS_MODE_PLUGIN, values, rules);
}

// A posted name that is no size class is passed over (the page posts the
// classifier's names only).
int TRV_HbkWebSrv::BuildFilterSize(TRV_HbkConfigUser* userConfig, const TRV_ConfigObj* values,
                                   TRV_SearchRuleList* rules)
{
    // The last argument turns on skipping in the builder; the other modes leave it at 0.
    return BuildCategoryRules(userConfig, TRV_CLS_MODE_SIZE, values, rules, 1);
}

int TRV_HbkWebSrv::BuildFilterUser(TRV_HbkConfigUser* userConfig, const TRV_ConfigObj* values,
                                   TRV_SearchRuleList* rules)
{
    return BuildCategoryRules(userConfig, TRV_CLS_MODE_USER, values, rules);
}

// Modes 4 to 6 (creation, modification, last access time).
int TRV_HbkWebSrv::BuildFilterTime(TRV_HbkConfigUser* userConfig, uint32_t filterMode, const TRV_ConfigObj* values,
                                   TRV_SearchRuleList* rules)
{
    // The number goes to the builder as it was posted, so the select's values 4 to 6 must equal
    // the builder's own mode numbers. The same holds for 7 to 9 in BuildFilterDate.
    return BuildCategoryRules(userConfig, filterMode, values, rules);
}

// Modes 7 to 9 (month and year of the three times).
int TRV_HbkWebSrv::BuildFilterDate(TRV_HbkConfigUser* userConfig, uint32_t filterMode, const TRV_ConfigObj* values,
                                   TRV_SearchRuleList* rules)
{
    return BuildCategoryRules(userConfig, filterMode, values, rules);
}


// Copies the ticked rule names into the display's rule filter, replacing what it held.
int TRV_HbkWebSrv::BuildFilterNames(const TRV_ConfigObj* values, TRV_ConfigObj* names)
{
    names->Clear();
    for (uint32_t i = 0; i < values->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        // Stricter than PostedNames: one field that can't be read or added fails the whole filter
        // instead of being passed over. The null test must stay ahead of the GetName call.
        if (!values->GetFieldByIndex(i, &field) || !field || !names->AddField(field->GetName(), uint32_t{0}, 0))
            return 0;
    }
    return 1;
}
