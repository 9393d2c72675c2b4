#include "rules/TRV_SearchRuleFactory.h"

#include <cstdlib>
#include <cstring>

#include "rules/kinds/TRV_SearchRuleDepth.h"
#include "rules/kinds/TRV_SearchRuleExt.h"
#include "rules/kinds/TRV_SearchRuleLength.h"
#include "rules/kinds/TRV_SearchRuleName.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/TRV_SearchRuleMatch.h"
#include "text/TRV_String.h"

namespace {

using F = TRV_SearchRuleFactory;

// The rule language's vocabulary, in registration order. Rows without a
// creator are kinds this library does not build yet: they stay unknown
// keywords until their creator is filled in.
const F::KeywordEntry kKeywordTable[] = {
    {"EXTENSION", TRV_RULE_TYPE_EXTENSION, &F::CreateRuleExt},
    {"NAME", TRV_RULE_TYPE_NAME, &F::CreateRuleName},
    {"PATH", TRV_RULE_TYPE_PATH, &F::CreateRuleName},
    {"FULLNAME", TRV_RULE_TYPE_FULLNAME, &F::CreateRuleName},
    {"DIRNAME", TRV_RULE_TYPE_DIRNAME, &F::CreateRuleName},
    {"TOPDIR", TRV_RULE_TYPE_TOPDIR, &F::CreateRuleName},
    {"NAMEONLY", TRV_RULE_TYPE_NAMEONLY, &F::CreateRuleName},
    {"SIZE", TRV_RULE_TYPE_SIZE, &F::CreateRuleSize},
    {"PATTERN", TRV_RULE_TYPE_PATTERN, &F::CreateRulePattern},
    {"HASH", TRV_RULE_TYPE_HASH, &F::CreateRuleHash},
    {"CATEGORY", TRV_RULE_TYPE_CATEGORY, &F::CreateRuleClass},
    {"TEXT", TRV_RULE_TYPE_TEXT, &F::CreateRuleText},
    {"CMD", TRV_RULE_TYPE_CMD, &F::CreateRuleCmd},
    {"CMDEX", TRV_RULE_TYPE_CMDEX, &F::CreateRuleCmdEx},
    {"EXIF", TRV_RULE_TYPE_EXIF, &F::CreateRuleExif},
    {"ATIME", TRV_RULE_TYPE_ATIME, &F::CreateRuleTime},
    {"CTIME", TRV_RULE_TYPE_CTIME, &F::CreateRuleTime},
    {"MTIME", TRV_RULE_TYPE_MTIME, &F::CreateRuleTime},
    {"ADATE", TRV_RULE_TYPE_ADATE, &F::CreateRuleDate},
    {"CDATE", TRV_RULE_TYPE_CDATE, &F::CreateRuleDate},
    {"MDATE", TRV_RULE_TYPE_MDATE, &F::CreateRuleDate},
    {"AWDAY", TRV_RULE_TYPE_AWDAY, &F::CreateRuleWDay},
    {"CWDAY", TRV_RULE_TYPE_CWDAY, &F::CreateRuleWDay},
    {"MWDAY", TRV_RULE_TYPE_MWDAY, &F::CreateRuleWDay},
    {"AHOUR", TRV_RULE_TYPE_AHOUR, &F::CreateRuleHour},
    {"CHOUR", TRV_RULE_TYPE_CHOUR, &F::CreateRuleHour},
    {"MHOUR", TRV_RULE_TYPE_MHOUR, &F::CreateRuleHour},
    {"USER", TRV_RULE_TYPE_USER, &F::CreateRuleUser},
    {"GROUP", TRV_RULE_TYPE_GROUP, &F::CreateRuleUser},
    {"UDOM", TRV_RULE_TYPE_UDOM, &F::CreateRuleUser},
    {"GDOM", TRV_RULE_TYPE_GDOM, &F::CreateRuleUser},
    {"ATTR", TRV_RULE_TYPE_ATTR, &F::CreateRuleAttr},
    {"DACL", TRV_RULE_TYPE_DACL, &F::CreateRuleDacl},
    {"NLENGTH", TRV_RULE_TYPE_NLENGTH, &F::CreateRuleLength},
    {"PLENGTH", TRV_RULE_TYPE_PLENGTH, &F::CreateRuleLength},
    {"FLENGTH", TRV_RULE_TYPE_FLENGTH, &F::CreateRuleLength},
    {"EXTLENGTH", TRV_RULE_TYPE_EXTLENGTH, &F::CreateRuleLength},
    {"DEPTH", TRV_RULE_TYPE_DEPTH, &F::CreateRuleDepth},
    {"MATCH", TRV_RULE_TYPE_MATCH, &F::CreateRuleMatch},
    {"PROGRAM", TRV_RULE_TYPE_PROGRAM, &F::CreateRuleProgram},
    {"RULES", TRV_RULE_TYPE_LIST, &F::CreateRuleList},
};

}  // namespace

TRV_SearchRuleFactory::TRV_SearchRuleFactory(TRV_HbkConfigUser* userConfig, uint32_t flags)
    : m_UserConfig(userConfig)
{
    if (Init(flags)) {
        SetObjectValid(1);
    } else {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleFactory::TRV_SearchRuleFactory: Cannot init search rule factory");
    }
}

TRV_SearchRuleFactory::~TRV_SearchRuleFactory()
{
    ClearAll();
}

const TRV_SearchRuleFactory::KeywordEntry* TRV_SearchRuleFactory::GetKeywordTable(uint32_t* count)
{
    if (count)
        *count = sizeof(kKeywordTable) / sizeof(kKeywordTable[0]);
    return kKeywordTable;
}

int TRV_SearchRuleFactory::Init(uint32_t)
{
    for (const KeywordEntry& entry : kKeywordTable) {
        if (!entry.Creator)
            continue;
        if (!RegisterRule(entry.Keyword, entry.RuleType, entry.Creator)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Unable to register rule - %s", entry.Keyword);
            return 0;
        }
    }
    return 1;
}

int TRV_SearchRuleFactory::RegisterRule(const char* keyword, uint32_t ruleType, TRV_SearchRuleCreator creator)
{
    if (!keyword || !*keyword) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleFactory::RegisterRule: Invalid rule name");
        return 0;
    }
    if (m_Rules.GetListItem(keyword)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleFactory::RegisterRule: Duplicate rule name - %s", keyword);
        return 0;
    }
    auto* record = static_cast<tagTRV_SEARCH_RULE_FACTORY*>(malloc(sizeof(tagTRV_SEARCH_RULE_FACTORY)));
    if (!record) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleFactory::RegisterRule: Cannot alloc %ld bytes of memory",
                   static_cast<long>(sizeof(tagTRV_SEARCH_RULE_FACTORY)));
        return 0;
    }
    record->Creator = creator;
    TRV_StrnCpy(record->RuleName, keyword, sizeof(record->RuleName));
    record->RuleType = ruleType;
    if (!m_Rules.AddItemToTail(record, record->RuleName)) {
        free(record);
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleFactory::RegisterRule: Cannot alloc %ld bytes of memory",
                   static_cast<long>(sizeof(tagTRV_SEARCH_RULE_FACTORY)));
        return 0;
    }
    return 1;
}

TRV_SearchRule* TRV_SearchRuleFactory::CreateRule(uint32_t ruleType)
{
    for (auto* node = m_Rules.GetHead(); node; node = node->m_Next) {
        tagTRV_SEARCH_RULE_FACTORY* record = node->m_Item;
        if (record->RuleType == ruleType)
            return (this->*record->Creator)(record->RuleType, record->RuleName);
    }
    return nullptr;
}

TRV_SearchRule* TRV_SearchRuleFactory::CreateRule(const char* keyword)
{
    if (!keyword)
        return nullptr;
    tagTRV_SEARCH_RULE_FACTORY* record = nullptr;
    if (!m_Rules.GetItem(keyword, &record))
        return nullptr;
    return (this->*record->Creator)(record->RuleType, record->RuleName);
}

int TRV_SearchRuleFactory::IsRuleRegistered(const char* keyword) const
{
    return keyword && m_Rules.GetListItem(keyword) ? 1 : 0;
}

int TRV_SearchRuleFactory::ClearAll()
{
    for (auto* node = m_Rules.GetHead(); node; node = node->m_Next)
        free(node->m_Item);
    m_Rules.Clear();
    return 1;
}

// ---- creators

TRV_SearchRule* TRV_SearchRuleFactory::CreateRuleList(uint32_t, const char*)
{
    return MakeRule<TRV_SearchRuleList>("TRV_SearchRuleFactory::CreateRuleList: Cannot create TRV_SearchRuleList");
}

TRV_SearchRule* TRV_SearchRuleFactory::CreateRuleName(uint32_t ruleType, const char* keyword)
{
    return MakeRule<TRV_SearchRuleName>("TRV_SearchRuleFactory::CreateRuleName: Cannot create TRV_SearchRuleName",
                                        ruleType, keyword);
}

TRV_SearchRule* TRV_SearchRuleFactory::CreateRuleExt(uint32_t, const char*)
{
    return MakeRule<TRV_SearchRuleExt>("TRV_SearchRuleFactory::CreateRuleExt: Cannot create TRV_SearchRuleExt");
}

TRV_SearchRule* TRV_SearchRuleFactory::CreateRuleLength(uint32_t ruleType, const char* keyword)
{
    return MakeRule<TRV_SearchRuleLength>(
        "TRV_SearchRuleFactory::CreateRuleLength: Cannot create TRV_SearchRuleLength", ruleType, keyword);
}

TRV_SearchRule* TRV_SearchRuleFactory::CreateRuleDepth(uint32_t ruleType, const char* keyword)
{
    return MakeRule<TRV_SearchRuleDepth>("TRV_SearchRuleFactory::CreateRuleDepth: Cannot create TRV_SearchRuleDepth",
                                         ruleType, keyword);
}

TRV_SearchRule* TRV_SearchRuleFactory::CreateRuleMatch(uint32_t ruleType, const char* keyword)
{
    return MakeRule<TRV_SearchRuleMatch>("TRV_SearchRuleFactory::CreateRuleMatch: Cannot create TRV_SearchRuleMatch",
                                         ruleType, keyword);
}
