/*
 * Turns a rule type code into a new editor widget by scanning a constant table of codes, maker
 * functions and chooser flags. Both public creation methods end in Create; they differ in whether
 * the flag is checked and in the row host, which is null for the chooser and filled for a rule
 * row. The makers give the editor classes one common signature, so the table can hold plain
 * function pointers. Icons come from a separate table of code ranges with a default.
 */
#include "ruleeditors/TRV_HbkSearchRuleFact.h"

#include <new>

#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "ruleeditors/TRV_HbkRuleAttr.h"
#include "ruleeditors/TRV_HbkRuleClass.h"
#include "ruleeditors/TRV_HbkRuleCmd.h"
#include "ruleeditors/TRV_HbkRuleCmdEx.h"
#include "ruleeditors/TRV_HbkRuleComposite.h"
#include "ruleeditors/TRV_HbkRuleDacl.h"
#include "ruleeditors/TRV_HbkRuleDate.h"
#include "ruleeditors/TRV_HbkRuleDepth.h"
#include "ruleeditors/TRV_HbkRuleExif.h"
#include "ruleeditors/TRV_HbkRuleExt.h"
#include "ruleeditors/TRV_HbkRuleHash.h"
#include "ruleeditors/TRV_HbkRuleHour.h"
#include "ruleeditors/TRV_HbkRuleLength.h"
#include "ruleeditors/TRV_HbkRuleMatch.h"
#include "ruleeditors/TRV_HbkRuleName.h"
#include "ruleeditors/TRV_HbkRulePattern.h"
#include "ruleeditors/TRV_HbkRuleProgram.h"
#include "ruleeditors/TRV_HbkRuleSize.h"
#include "ruleeditors/TRV_HbkRuleText.h"
#include "ruleeditors/TRV_HbkRuleTime.h"
#include "ruleeditors/TRV_HbkRuleUser.h"
#include "ruleeditors/TRV_SearchRuleWidgetWDay.h"
#include "rules/TRV_SearchRuleFactory.h"

namespace {

using Maker = TRV_HbkSearchRuleWidget* (*)(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* user,
                                           uint32_t code, const tagTRV_RULE_ROW_HOST* row);

// Fits each class whose constructor takes the parent, the user configuration, the code and the row
// host. The product configuration is dropped here; in a rule row the widget still gets it through
// the host.
template <class Kind>
TRV_HbkSearchRuleWidget* Make(QWidget* parent, TRV_HbkConfig*, TRV_HbkConfigUser* user, uint32_t code,
                              const tagTRV_RULE_ROW_HOST* row)
{
    // With nothrow, a failed allocation of the widget gives null, which Create logs, instead of an
    // exception.
    return new (std::nothrow) Kind(parent, user, code, row);
}

// The category kind also takes the product configuration and the parameters
// the user configuration was built with.
TRV_HbkSearchRuleWidget* MakeCategory(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* user,
                                      uint32_t code, const tagTRV_RULE_ROW_HOST* row)
{
    // Without a user configuration the parameters are null too, so GetParams is not called through
    // a null pointer.
    return new (std::nothrow) TRV_HbkRuleClass(parent, config, user, user ? user->GetParams() : nullptr, code, row);
}

// One row per rule kind: its code, the class that edits it and whether the
// criteria chooser offers it (the others are the rule rows' own).
struct FactoryKind {
    // Each code stands once in the table, since the scan in Create stops at the first row it
    // accepts.
    uint32_t Code;
    // Several codes share one class, such as the three time kinds, so the maker also receives the
    // code and the widget can tell them apart.
    Maker Create;
    // Checked only for the chooser; a rule row gets a widget for false rows as well.
    bool Chooser;
};

// A new kind needs its row here, and a true flag if the dialog's own list names it. With false,
// the dialog's request is logged as unsupported and gives null.
constexpr FactoryKind kKinds[] = {
    {TRV_RULE_TYPE_LIST, Make<TRV_HbkRuleComposite>, false},
    {TRV_RULE_TYPE_NAME, Make<TRV_HbkRuleName>, true},
    {TRV_RULE_TYPE_PATH, Make<TRV_HbkRuleName>, true},
    {TRV_RULE_TYPE_FULLNAME, Make<TRV_HbkRuleName>, true},
    {TRV_RULE_TYPE_DIRNAME, Make<TRV_HbkRuleName>, true},
    {TRV_RULE_TYPE_NAMEONLY, Make<TRV_HbkRuleName>, true},
    {TRV_RULE_TYPE_TOPDIR, Make<TRV_HbkRuleName>, false},
    {TRV_RULE_TYPE_EXTENSION, Make<TRV_HbkRuleExt>, true},
    {TRV_RULE_TYPE_SIZE, Make<TRV_HbkRuleSize>, true},
    {TRV_RULE_TYPE_ATIME, Make<TRV_HbkRuleTime>, true},
    {TRV_RULE_TYPE_CTIME, Make<TRV_HbkRuleTime>, true},
    {TRV_RULE_TYPE_MTIME, Make<TRV_HbkRuleTime>, true},
    {TRV_RULE_TYPE_ATTR, Make<TRV_HbkRuleAttr>, true},
    {TRV_RULE_TYPE_PATTERN, Make<TRV_HbkRulePattern>, true},
    {TRV_RULE_TYPE_TEXT, Make<TRV_HbkRuleText>, true},
    {TRV_RULE_TYPE_CATEGORY, MakeCategory, true},
    {TRV_RULE_TYPE_ADATE, Make<TRV_HbkRuleDate>, true},
    {TRV_RULE_TYPE_CDATE, Make<TRV_HbkRuleDate>, true},
    {TRV_RULE_TYPE_MDATE, Make<TRV_HbkRuleDate>, true},
    {TRV_RULE_TYPE_EXIF, Make<TRV_HbkRuleExif>, true},
    {TRV_RULE_TYPE_USER, Make<TRV_HbkRuleUser>, true},
    {TRV_RULE_TYPE_GROUP, Make<TRV_HbkRuleUser>, true},
    {TRV_RULE_TYPE_UDOM, Make<TRV_HbkRuleUser>, true},
    {TRV_RULE_TYPE_GDOM, Make<TRV_HbkRuleUser>, true},
    {TRV_RULE_TYPE_NLENGTH, Make<TRV_HbkRuleLength>, true},
    {TRV_RULE_TYPE_PLENGTH, Make<TRV_HbkRuleLength>, true},
    {TRV_RULE_TYPE_FLENGTH, Make<TRV_HbkRuleLength>, true},
    {TRV_RULE_TYPE_EXTLENGTH, Make<TRV_HbkRuleLength>, true},
    {TRV_RULE_TYPE_CMD, Make<TRV_HbkRuleCmd>, false},
    {TRV_RULE_TYPE_CMDEX, Make<TRV_HbkRuleCmdEx>, false},
    {TRV_RULE_TYPE_DEPTH, Make<TRV_HbkRuleDepth>, true},
    {TRV_RULE_TYPE_MATCH, Make<TRV_HbkRuleMatch>, false},
    {TRV_RULE_TYPE_AHOUR, Make<TRV_HbkRuleHour>, true},
    {TRV_RULE_TYPE_CHOUR, Make<TRV_HbkRuleHour>, true},
    {TRV_RULE_TYPE_MHOUR, Make<TRV_HbkRuleHour>, true},
    {TRV_RULE_TYPE_DACL, Make<TRV_HbkRuleDacl>, true},
    {TRV_RULE_TYPE_PROGRAM, Make<TRV_HbkRuleProgram>, true},
    {TRV_RULE_TYPE_AWDAY, Make<TRV_SearchRuleWidgetWDay>, true},
    {TRV_RULE_TYPE_CWDAY, Make<TRV_SearchRuleWidgetWDay>, true},
    {TRV_RULE_TYPE_MWDAY, Make<TRV_SearchRuleWidgetWDay>, true},
    {TRV_RULE_TYPE_HASH, Make<TRV_HbkRuleHash>, false},
};

}  // namespace

// Both pointers are kept as given and handed to the makers later, so the configurations must
// outlive the factory's last creation call.
TRV_HbkSearchRuleFact::TRV_HbkSearchRuleFact(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : m_Config(config), m_UserConfig(userConfig)
{
}

TRV_HbkSearchRuleWidget* TRV_HbkSearchRuleFact::CreateRuleWidget(QWidget* parent, unsigned long ruleType)
{
    // Where unsigned long has 64 bits, the cast below would cut off the high part: 0x100000007
    // would become 7 and make the wrong editor. Such codes are refused first.
    if (ruleType > 0xFFFFFFFFul) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkSearchRuleFact: Unsupported search rule type - %lu", ruleType);
        return nullptr;
    }
    return Create(parent, static_cast<uint32_t>(ruleType), true, nullptr);
}

TRV_HbkSearchRuleWidget* TRV_HbkSearchRuleFact::CreateRowWidget(QWidget* parent, uint32_t ruleType, uint32_t kindMode)
{
    // The host lives on the stack and only for this call. The widget's base class copies it in its
    // constructor, so an editor class must not keep the pointer.
    const tagTRV_RULE_ROW_HOST row = {m_Config, kindMode};
    return Create(parent, ruleType, false, &row);
}

// A null row host makes the widget a chooser one, with the chooser's spacing; the chooser flag
// only limits which codes are accepted.
TRV_HbkSearchRuleWidget* TRV_HbkSearchRuleFact::Create(QWidget* parent, uint32_t ruleType, bool chooser,
                                                       const tagTRV_RULE_ROW_HOST* row)
{
    for (const FactoryKind& kind : kKinds) {
        // A code that exists but is not for the chooser is skipped like a wrong one, so it ends in
        // the same "Unsupported" message after the loop.
        if (kind.Code != ruleType || (chooser && !kind.Chooser))
            continue;
        TRV_HbkSearchRuleWidget* widget = kind.Create(parent, m_Config, m_UserConfig, ruleType, row);
        if (!widget)
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create search rule widget");
        // Returned even when null: the kind was found, so the "Unsupported" message would be
        // misleading.
        return widget;
    }
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkSearchRuleFact: Unsupported search rule type - %lu",
               static_cast<unsigned long>(ruleType));
    return nullptr;
}

// Needs no factory object. The path is a string literal, so the caller must not free it and may
// keep it.
const char* TRV_HbkSearchRuleFact::GetRuleIcon(unsigned long ruleType)
{
    // Both ends belong to the range; a single code has First equal to Last.
    struct IconRange {
        unsigned long First;
        unsigned long Last;
        const char* Path;
    };
    static constexpr IconRange kIcons[] = {
        {0, 0, ":/images/filter_all_16px.png"},  {1, 6, ":/images/find_name_16px.png"},
        {7, 7, ":/images/size_16px.png"},        {8, 10, ":/images/time_16px.png"},
        {30, 32, ":/images/time_16px.png"},      {11, 11, ":/images/file_attr_16px.png"},
        {19, 19, ":/images/file_attr_16px.png"}, {12, 12, ":/images/find_bin_16px.png"},
        {13, 13, ":/images/find_text_16px.png"}, {14, 14, ":/images/plugin_16px.png"},
        {15, 17, ":/images/date_16px.png"},      {38, 40, ":/images/date_16px.png"},
        {18, 18, ":/images/image_16px.png"},     {21, 21, ":/images/user_16px.png"},
        {34, 34, ":/images/user_16px.png"},      {36, 37, ":/images/user_16px.png"},
        {22, 24, ":/images/length_16px.png"},    {42, 42, ":/images/length_16px.png"},
        {28, 28, ":/images/depth_16px.png"},     {33, 33, ":/images/select_16px.png"},
        {35, 35, ":/images/options_16px.png"}};
    // Code 9 falls into 8 to 10 and gets the time icon. The ranges do not overlap, so their order
    // has no effect on the result.
    for (const IconRange& icon : kIcons) {
        if (ruleType >= icon.First && ruleType <= icon.Last)
            return icon.Path;
    }
    // Codes in no range, such as 20 or 41, still get a usable icon, so the result is never null.
    return ":/images/file_16px.png";
}
