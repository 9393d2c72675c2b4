// TRV_SearchRuleList: the rule that combines child rules and nested lists by
// one boolean logic (OR, AND, XOR, NOR, NOT). It is the file filter of the
// operations, of each category of a classification plug-in and of the
// result views. The list owns its children; children are made through a
// rule factory.
//
// Threads: editing, reading and Init run on one thread before evaluation.
// After Init, DoProcess is called by many threads at once, each with its own
// result record and abort event: it only reads the list and its children,
// takes no lock and allocates nothing.
//
// Evaluation contract with the children (DoProcess):
// 1. The list sets the result's state to 2 before each child; a kind sets it
//    to 2 again as its first step (the match-all rule sets 1 at once).
// 2. A child that finds its condition true sets the state to 1 and only then
//    fills RuleName (search flag 0x08) and MatchData (flag 0x10).
// 3. A child gives 1 when it evaluated the file, matching or not, and 0 on
//    an error (having set the status and error text when the error is its
//    own setting); the list then stops and gives 0.
// 4. The abort event may be null; the list tests it between children. An
//    aborted evaluation ends with state 2 and status 100120 (stopped), so a
//    caller can tell it from a real no-match (status 1).
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "rules/TRV_SearchRule.h"

class TRV_SearchRuleFactory;

// Rule logic codes.
constexpr uint32_t TRV_RULE_LOGIC_OR = 0;
constexpr uint32_t TRV_RULE_LOGIC_AND = 1;
constexpr uint32_t TRV_RULE_LOGIC_XOR = 2;
constexpr uint32_t TRV_RULE_LOGIC_NOR = 3;
constexpr uint32_t TRV_RULE_LOGIC_NOT = 4;

// Result status of a list that finished, and of one that was stopped.
constexpr uint32_t TRV_SEARCH_STATUS_DONE = 1;
constexpr uint32_t TRV_SEARCH_STATUS_IDLE = 10;

// Deepest nesting of rule lists that the readers take (the outer list is
// level 1): the configuration-object form and the XML form refuse deeper
// lists with "rule lists nested deeper than 32 levels", so the walks of a
// list (evaluation, Init, the stored forms), which descend through the
// children's own virtual calls, stay within a small stack.
constexpr uint32_t TRV_RULE_LIST_MAX_DEPTH = 32;

// "All bits set" position (append) and id (take the next id) of AddRule.
constexpr uint32_t TRV_RULE_APPEND = 0xFFFFFFFFu;
constexpr uint32_t TRV_RULE_NEXT_ID = 0xFFFFFFFFu;

class TRV_SearchRuleList : public TRV_SearchRule {
public:
    // An empty list: logic AND, match required 0, next id 0.
    TRV_SearchRuleList();
    ~TRV_SearchRuleList() override;

    // "%lu - Nested File Matching Rule%s" with the child count.
    int BuildDescription(char* buffer, uint32_t size) const override;
    // Resolves a full id ("/0/2/1") from *position, descending into children.
    int GetRuleById(const char* fullId, uint32_t* position, TRV_SearchRule** rule) override;
    // Prepares every child in order; the first failure stops it.
    int Init(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
             TRV_SearchOperation* operation) override;
    using TRV_SearchRule::Init;
    // "RuleType" 0, "Logic" and a child object "Rules" with one object per
    // child, named by its id. Reading refuses a stored "RuleType" other than
    // 0 for the list, and a rule object whose "RuleType" is not the type of
    // the rule its "Name" makes.
    int Serialize(TRV_ConfigObj* object) const override;
    using TRV_SearchRule::Deserialize;
    // "<rules logic='...'>", the children one level deeper, "</rules>".
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const override;
    int DoProcess(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                  tagTRV_SEARCH_RESULT* result) const override;
    // ORs in the flags of every child.
    void GetFileInfoFlags(uint32_t* flags) const override;
    // ORs the access of every child.
    uint32_t GetFileAccess() const override;
    // Appends the rules of one preset filter of the report views (0 to
    // 21), writes its title (cut to the size; nothing for a preset above
    // 21) and prepares the list with Init. The logic and the children
    // already there stay. 0 (reported) when a rule cannot be added (Init
    // is then not called) or Init fails.
    virtual int InitEx(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                       TRV_SearchOperation* operation, uint32_t preset, char* title, uint32_t titleSize);

    // ---- editing (not thread-safe)
    // Appends a new rule made by keyword, with the next id.
    int AddRule(TRV_SearchRuleFactory* factory, const char* keyword, TRV_SearchRule** rule);
    // A new rule made by type, at the position (TRV_RULE_APPEND: last;
    // otherwise before the child of that index, the count meaning last),
    // with the id (TRV_RULE_NEXT_ID: the next id).
    int AddRule(TRV_SearchRuleFactory* factory, uint32_t ruleType, TRV_SearchRule** rule, uint32_t position,
                uint32_t id);
    // Appends a new empty nested list with the next id.
    int AddRuleList(TRV_SearchRuleList** list);
    // Puts a new rule of the type in the place of the child with the id
    // (keeping the id) and deletes the old child.
    int ReplaceRule(TRV_SearchRuleFactory* factory, uint32_t ruleId, uint32_t ruleType, TRV_SearchRule** rule);
    // Removes and deletes the child with the id; 0 when there is none.
    int DeleteRule(uint32_t ruleId);
    // Deletes every child; next id back to 0.
    int ClearAll();

    // ---- configuration-object form and XML
    // Reads the form Serialize writes (after ClearAll); children get the
    // ids 0, 1, 2 ... in order. Children read before a failure stay.
    int Deserialize(TRV_ConfigObj* object, TRV_SearchRuleFactory* factory);
    // Appends the children of a "RULES" element (nested "RULES" elements
    // become nested lists); the logic comes from its "LOGIC" attribute.
    int ImportXml(TRV_XmlElement* element, TRV_SearchRuleFactory* factory);
    // Replaces the children with copies of the source's (through the
    // configuration-object form); match required is not copied.
    int SetContent(TRV_HbkConfigUser* userConfig, const TRV_SearchRuleList* source);

    // ---- reading
    const TRV_List<TRV_SearchRule*>* GetRuleList() const { return &m_Rules; }
    uint32_t GetRuleCount() const { return m_Rules.Count(); }
    int GetRule(uint32_t ruleId, TRV_SearchRule** rule) const;
    // 1 when the list holds just one extension rule with operator EQ.
    int IsHashable() const;

    int32_t GetMatchRequired() const { return m_MatchRequired; }
    void SetMatchRequired(int32_t required) { m_MatchRequired = required; }
    uint32_t GetRuleLogic() const { return m_RuleLogic; }
    void SetRuleLogic(uint32_t logic) { m_RuleLogic = logic; }
    // "OR", "AND", "XOR", "NOR" or "NOT"; "OR" for a code above 4.
    const char* GetRuleLogicDescr() const;
    static const char* GetRuleLogicDescr(uint32_t logic);

protected:
    int DoProcessOR(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                    tagTRV_SEARCH_RESULT* result) const;
    int DoProcessAND(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                     tagTRV_SEARCH_RESULT* result) const;
    int DoProcessXOR(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                     tagTRV_SEARCH_RESULT* result) const;
    int DoProcessNOR(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                     tagTRV_SEARCH_RESULT* result) const;
    int DoProcessNOT(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                     tagTRV_SEARCH_RESULT* result) const;

private:
    // The readers at a nesting level (the outer list is 1); 0 (reported)
    // past TRV_RULE_LIST_MAX_DEPTH.
    int DeserializeAt(TRV_ConfigObj* object, TRV_SearchRuleFactory* factory, uint32_t depth);
    int ImportXmlAt(TRV_XmlElement* element, TRV_SearchRuleFactory* factory, uint32_t depth);
    // Links a child made elsewhere: id, parent, node key.
    int LinkChild(TRV_SearchRule* rule, uint32_t id, uint32_t position);

    int32_t m_MatchRequired;
    uint32_t m_RuleLogic;
    int32_t m_NextId;
    TRV_List<TRV_SearchRule*> m_Rules;
};
