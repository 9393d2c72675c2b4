// TRV_SearchRuleFactory: the registry of the rule language's keywords. It
// maps each keyword and rule type code to the creator of its rule class and
// makes rules by keyword or by type. Readers of rules build one for the call
// at hand (a classification module may keep one); it is only read after
// construction, so CreateRule may run on several threads without a lock.
// The rules it gives belong to the caller and outlive the factory.
//
// The keyword table (the .cpp file) lists every keyword with its type and
// creator in registration order. A rule kind is added by giving its table
// rows their creator: one member function per kind, built on MakeRule.
// Those members (CreateRuleName, CreateRuleSize ...) are defined in their
// kind's own file under rules/kinds/, beside the rule class they make, not in
// this class's .cpp file.
#pragma once

#include <cstdint>
#include <new>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "core/TRV_Reporter.h"
#include "rules/TRV_SearchRule.h"

class TRV_HbkConfigUser;
class TRV_SearchRuleFactory;

// A creator: makes a rule of the given type and keyword, or none (reported).
using TRV_SearchRuleCreator = TRV_SearchRule* (TRV_SearchRuleFactory::*)(uint32_t ruleType,
                                                                          const char* keyword);

// Capacity of a registered keyword.
constexpr uint32_t TRV_SEARCH_KEYWORD_SIZE = 260;

// One registration, owned by the factory.
struct tagTRV_SEARCH_RULE_FACTORY {
    TRV_SearchRuleCreator Creator;
    char RuleName[TRV_SEARCH_KEYWORD_SIZE];
    uint32_t RuleType;
};

// Rule types of the keywords (the rule list has 0).
constexpr uint32_t TRV_RULE_TYPE_LIST = 0;
constexpr uint32_t TRV_RULE_TYPE_NAME = 1;
constexpr uint32_t TRV_RULE_TYPE_PATH = 2;
constexpr uint32_t TRV_RULE_TYPE_FULLNAME = 3;
constexpr uint32_t TRV_RULE_TYPE_DIRNAME = 4;
constexpr uint32_t TRV_RULE_TYPE_NAMEONLY = 5;
constexpr uint32_t TRV_RULE_TYPE_EXTENSION = 6;
constexpr uint32_t TRV_RULE_TYPE_SIZE = 7;
constexpr uint32_t TRV_RULE_TYPE_ATIME = 8;
constexpr uint32_t TRV_RULE_TYPE_CTIME = 9;
constexpr uint32_t TRV_RULE_TYPE_MTIME = 10;
constexpr uint32_t TRV_RULE_TYPE_ATTR = 11;
constexpr uint32_t TRV_RULE_TYPE_PATTERN = 12;
constexpr uint32_t TRV_RULE_TYPE_TEXT = 13;
constexpr uint32_t TRV_RULE_TYPE_CATEGORY = 14;
constexpr uint32_t TRV_RULE_TYPE_ADATE = 15;
constexpr uint32_t TRV_RULE_TYPE_CDATE = 16;
constexpr uint32_t TRV_RULE_TYPE_MDATE = 17;
constexpr uint32_t TRV_RULE_TYPE_EXIF = 18;
constexpr uint32_t TRV_RULE_TYPE_USER = 21;
constexpr uint32_t TRV_RULE_TYPE_NLENGTH = 22;
constexpr uint32_t TRV_RULE_TYPE_PLENGTH = 23;
constexpr uint32_t TRV_RULE_TYPE_FLENGTH = 24;
constexpr uint32_t TRV_RULE_TYPE_CMD = 25;
constexpr uint32_t TRV_RULE_TYPE_CMDEX = 26;
constexpr uint32_t TRV_RULE_TYPE_TOPDIR = 27;
constexpr uint32_t TRV_RULE_TYPE_DEPTH = 28;
constexpr uint32_t TRV_RULE_TYPE_MATCH = 29;
constexpr uint32_t TRV_RULE_TYPE_AHOUR = 30;
constexpr uint32_t TRV_RULE_TYPE_CHOUR = 31;
constexpr uint32_t TRV_RULE_TYPE_MHOUR = 32;
constexpr uint32_t TRV_RULE_TYPE_DACL = 33;
constexpr uint32_t TRV_RULE_TYPE_GROUP = 34;
constexpr uint32_t TRV_RULE_TYPE_PROGRAM = 35;
constexpr uint32_t TRV_RULE_TYPE_UDOM = 36;
constexpr uint32_t TRV_RULE_TYPE_GDOM = 37;
constexpr uint32_t TRV_RULE_TYPE_AWDAY = 38;
constexpr uint32_t TRV_RULE_TYPE_CWDAY = 39;
constexpr uint32_t TRV_RULE_TYPE_MWDAY = 40;
constexpr uint32_t TRV_RULE_TYPE_HASH = 41;
constexpr uint32_t TRV_RULE_TYPE_EXTLENGTH = 42;

class TRV_SearchRuleFactory : public TRV_Object {
public:
    // Registers the keyword table; valid when every available kind was
    // registered. The flags have no effect (callers pass 1).
    TRV_SearchRuleFactory(TRV_HbkConfigUser* userConfig, uint32_t flags);
    TRV_SearchRuleFactory(const TRV_SearchRuleFactory&) = delete;
    TRV_SearchRuleFactory& operator=(const TRV_SearchRuleFactory&) = delete;
    ~TRV_SearchRuleFactory() override;

    // A new rule of the first registration of that type; none when the type
    // is not registered or its creator failed.
    TRV_SearchRule* CreateRule(uint32_t ruleType);
    // A new rule of the registration whose keyword equals the text exactly
    // (case-sensitive); none for an unknown keyword (not reported).
    TRV_SearchRule* CreateRule(const char* keyword);
    // 1 when the keyword is registered.
    int IsRuleRegistered(const char* keyword) const;
    // Removes every registration; 1.
    int ClearAll();

    const TRV_List<tagTRV_SEARCH_RULE_FACTORY*>* GetRuleList() const { return &m_Rules; }
    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }

    // One row of the keyword table. A row without creator belongs to a
    // kind this library does not build (yet) and is not registered.
    struct KeywordEntry {
        const char* Keyword;
        uint32_t RuleType;
        TRV_SearchRuleCreator Creator;
    };
    // The keyword table in registration order, and its row count.
    static const KeywordEntry* GetKeywordTable(uint32_t* count);

    // Creators, one per rule class.
    TRV_SearchRule* CreateRuleList(uint32_t ruleType, const char* keyword);
    TRV_SearchRule* CreateRuleName(uint32_t ruleType, const char* keyword);
    TRV_SearchRule* CreateRuleExt(uint32_t ruleType, const char* keyword);
    TRV_SearchRule* CreateRuleSize(uint32_t ruleType, const char* keyword);
    TRV_SearchRule* CreateRuleTime(uint32_t ruleType, const char* keyword);
    TRV_SearchRule* CreateRuleDate(uint32_t ruleType, const char* keyword);
    TRV_SearchRule* CreateRuleWDay(uint32_t ruleType, const char* keyword);
    TRV_SearchRule* CreateRuleHour(uint32_t ruleType, const char* keyword);
    TRV_SearchRule* CreateRulePattern(uint32_t ruleType, const char* keyword);
    TRV_SearchRule* CreateRuleHash(uint32_t ruleType, const char* keyword);
    TRV_SearchRule* CreateRuleClass(uint32_t ruleType, const char* keyword);
    TRV_SearchRule* CreateRuleText(uint32_t ruleType, const char* keyword);
    TRV_SearchRule* CreateRuleCmd(uint32_t ruleType, const char* keyword);
    TRV_SearchRule* CreateRuleCmdEx(uint32_t ruleType, const char* keyword);
    TRV_SearchRule* CreateRuleExif(uint32_t ruleType, const char* keyword);
    TRV_SearchRule* CreateRuleUser(uint32_t ruleType, const char* keyword);
    TRV_SearchRule* CreateRuleLength(uint32_t ruleType, const char* keyword);
    TRV_SearchRule* CreateRuleDepth(uint32_t ruleType, const char* keyword);
    TRV_SearchRule* CreateRuleMatch(uint32_t ruleType, const char* keyword);
    TRV_SearchRule* CreateRuleAttr(uint32_t ruleType, const char* keyword);
    TRV_SearchRule* CreateRuleDacl(uint32_t ruleType, const char* keyword);
    TRV_SearchRule* CreateRuleProgram(uint32_t ruleType, const char* keyword);

protected:
    // Registers the table in order; stops at the first failure ("Unable to
    // register rule - %s"), keeping what was registered.
    int Init(uint32_t flags);
    // Appends one registration; 0 (reported) for an empty or duplicate
    // keyword or when the record cannot be allocated.
    int RegisterRule(const char* keyword, uint32_t ruleType, TRV_SearchRuleCreator creator);

    // The body of a creator: a new Rule built from the arguments, given
    // back when valid; otherwise deleted, failureMessage reported, none.
    template <typename Rule, typename... Args>
    static TRV_SearchRule* MakeRule(const char* failureMessage, Args... args)
    {
        Rule* rule = new (std::nothrow) Rule(args...);
        if (rule && rule->IsObjectValid())
            return rule;
        delete rule;
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", failureMessage);
        return nullptr;
    }

private:
    TRV_HbkConfigUser* m_UserConfig;
    TRV_List<tagTRV_SEARCH_RULE_FACTORY*> m_Rules;
};
