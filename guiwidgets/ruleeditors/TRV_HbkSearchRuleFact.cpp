#include "ruleeditors/TRV_HbkSearchRuleFact.h"

#include <new>

#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "ruleeditors/TRV_HbkRuleAttr.h"
#include "ruleeditors/TRV_HbkRuleClass.h"
#include "ruleeditors/TRV_HbkRuleDacl.h"
#include "ruleeditors/TRV_HbkRuleDate.h"
#include "ruleeditors/TRV_HbkRuleDepth.h"
#include "ruleeditors/TRV_HbkRuleExif.h"
#include "ruleeditors/TRV_HbkRuleExt.h"
#include "ruleeditors/TRV_HbkRuleHour.h"
#include "ruleeditors/TRV_HbkRuleLength.h"
#include "ruleeditors/TRV_HbkRuleName.h"
#include "ruleeditors/TRV_HbkRulePattern.h"
#include "ruleeditors/TRV_HbkRuleProgram.h"
#include "ruleeditors/TRV_HbkRuleSize.h"
#include "ruleeditors/TRV_HbkRuleText.h"
#include "ruleeditors/TRV_HbkRuleTime.h"
#include "ruleeditors/TRV_HbkRuleUser.h"
#include "ruleeditors/TRV_SearchRuleWidgetWDay.h"
#include "rules/TRV_SearchRuleFactory.h"

TRV_HbkSearchRuleFact::TRV_HbkSearchRuleFact(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : m_Config(config), m_UserConfig(userConfig)
{
}

TRV_HbkSearchRuleWidget* TRV_HbkSearchRuleFact::CreateRuleWidget(QWidget* parent, unsigned long ruleType)
{
    const auto code = static_cast<uint32_t>(ruleType);
    TRV_HbkConfigUser* user = m_UserConfig;
    TRV_HbkSearchRuleWidget* widget = nullptr;
    switch (ruleType) {
    case TRV_RULE_TYPE_NAME:
    case TRV_RULE_TYPE_PATH:
    case TRV_RULE_TYPE_FULLNAME:
    case TRV_RULE_TYPE_DIRNAME:
    case TRV_RULE_TYPE_NAMEONLY:
        widget = new (std::nothrow) TRV_HbkRuleName(parent, user, code);
        break;
    case TRV_RULE_TYPE_EXTENSION:
        widget = new (std::nothrow) TRV_HbkRuleExt(parent, user, code);
        break;
    case TRV_RULE_TYPE_SIZE:
        widget = new (std::nothrow) TRV_HbkRuleSize(parent, user, code);
        break;
    case TRV_RULE_TYPE_ATIME:
    case TRV_RULE_TYPE_CTIME:
    case TRV_RULE_TYPE_MTIME:
        widget = new (std::nothrow) TRV_HbkRuleTime(parent, user, code);
        break;
    case TRV_RULE_TYPE_ATTR:
        widget = new (std::nothrow) TRV_HbkRuleAttr(parent, user, code);
        break;
    case TRV_RULE_TYPE_PATTERN:
        widget = new (std::nothrow) TRV_HbkRulePattern(parent, user, code);
        break;
    case TRV_RULE_TYPE_TEXT:
        widget = new (std::nothrow) TRV_HbkRuleText(parent, user, code);
        break;
    case TRV_RULE_TYPE_CATEGORY:
        widget = new (std::nothrow)
            TRV_HbkRuleClass(parent, m_Config, user, user ? user->GetParams() : nullptr, code);
        break;
    case TRV_RULE_TYPE_ADATE:
    case TRV_RULE_TYPE_CDATE:
    case TRV_RULE_TYPE_MDATE:
        widget = new (std::nothrow) TRV_HbkRuleDate(parent, user, code);
        break;
    case TRV_RULE_TYPE_EXIF:
        widget = new (std::nothrow) TRV_HbkRuleExif(parent, user, code);
        break;
    case TRV_RULE_TYPE_USER:
    case TRV_RULE_TYPE_GROUP:
    case TRV_RULE_TYPE_UDOM:
    case TRV_RULE_TYPE_GDOM:
        widget = new (std::nothrow) TRV_HbkRuleUser(parent, user, code);
        break;
    case TRV_RULE_TYPE_NLENGTH:
    case TRV_RULE_TYPE_PLENGTH:
    case TRV_RULE_TYPE_FLENGTH:
    case TRV_RULE_TYPE_EXTLENGTH:
        widget = new (std::nothrow) TRV_HbkRuleLength(parent, user, code);
        break;
    case TRV_RULE_TYPE_DEPTH:
        widget = new (std::nothrow) TRV_HbkRuleDepth(parent, user, code);
        break;
    case TRV_RULE_TYPE_AHOUR:
    case TRV_RULE_TYPE_CHOUR:
    case TRV_RULE_TYPE_MHOUR:
        widget = new (std::nothrow) TRV_HbkRuleHour(parent, user, code);
        break;
    case TRV_RULE_TYPE_DACL:
        widget = new (std::nothrow) TRV_HbkRuleDacl(parent, user, code);
        break;
    case TRV_RULE_TYPE_PROGRAM:
        widget = new (std::nothrow) TRV_HbkRuleProgram(parent, user, code);
        break;
    case TRV_RULE_TYPE_AWDAY:
    case TRV_RULE_TYPE_CWDAY:
    case TRV_RULE_TYPE_MWDAY:
        widget = new (std::nothrow) TRV_SearchRuleWidgetWDay(parent, user, code);
        break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkSearchRuleFact: Unsupported search rule type - %lu", ruleType);
        return nullptr;
    }
    if (!widget)
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create search rule widget");
    return widget;
}

const char* TRV_HbkSearchRuleFact::GetRuleIcon(unsigned long ruleType)
{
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
    for (const IconRange& icon : kIcons) {
        if (ruleType >= icon.First && ruleType <= icon.Last)
            return icon.Path;
    }
    return ":/images/file_16px.png";
}
