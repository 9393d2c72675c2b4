/*
 * Keeps an ordered collection of file matching rules and combines their verdicts on one file under
 * a single logic word; a list is itself a rule, so lists nest into a tree. Children arrive through
 * the editing methods, a configuration object, rule XML or a numbered preset, and are linked with
 * an id and a parent pointer. Init then has to run over the children before DoProcess evaluates
 * them. Evaluation hands one shared result record down the tree, and each level overwrites its
 * state and status. The list owns its children: they are destroyed on deletion, replacement,
 * clearing or destruction.
 */
#include "rules/TRV_SearchRuleList.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "rules/kinds/TRV_SearchRuleClass.h"
#include "rules/kinds/TRV_SearchRuleExt.h"
#include "rules/kinds/TRV_SearchRuleLength.h"
#include "rules/kinds/TRV_SearchRuleSize.h"
#include "rules/kinds/TRV_SearchRuleTime.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "text/TRV_String.h"
#include "threads/TRV_Event.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"

namespace {

// The position of a word is its logic code: ImportXmlAt stores the index it finds here as
// m_RuleLogic, and GetRuleLogicDescr indexes back with it. Reordering the words would change the
// meaning of both directions. They are in upper case because the import converts its input to
// upper case before comparing.
const char* const kLogicWords[] = {"OR", "AND", "XOR", "NOR", "NOT"};
constexpr uint32_t kLogicCount = sizeof(kLogicWords) / sizeof(kLogicWords[0]);

using Node = TRV_ListItem<TRV_SearchRule*>;

// The abort test between children: an event given and already signalled.
bool IsAborted(TRV_Event* abortEvent)
{
    // A wait time of zero makes this a poll, so evaluation is not held up between children.
    // Without an event the evaluation cannot be aborted here.
    return abortEvent && abortEvent->Wait(0) == TRV_WAIT_OBJECT;
}

// Ends an evaluation that was stopped: no match, and the status tells the
// caller it was stopped rather than evaluated.
int Stopped(tagTRV_SEARCH_RESULT* result)
{
    result->State = TRV_SEARCH_STATE_NO_MATCH;
    result->Status = TRV_ERR_STOPPED;
    return 1;
}

// The configuration object of a child field, null for a plain value.
TRV_ConfigObj* AsObject(TRV_Field* field)
{
    return field && field->GetKind() == TRV_FIELD_KIND_OBJECT ? static_cast<TRV_ConfigObj*>(field) : nullptr;
}

}  // namespace

// Starts as an AND list with ids counting from 0. With m_MatchRequired at 0, an empty list gets
// its verdict from the logic method.
TRV_SearchRuleList::TRV_SearchRuleList()
    : TRV_SearchRule(TRV_RULE_TYPE_LIST, "RULES"), m_MatchRequired(0), m_RuleLogic(TRV_RULE_LOGIC_AND), m_NextId(0)
{
}

TRV_SearchRuleList::~TRV_SearchRuleList()
{
    // m_Rules holds plain pointers, so the children have to be destroyed explicitly before it goes
    // away.
    ClearAll();
}

const char* TRV_SearchRuleList::GetRuleLogicDescr(uint32_t logic)
{
    // The bound keeps a code outside the table from reading past its end; such a code, 7 for
    // example, yields "OR".
    return logic < kLogicCount ? kLogicWords[logic] : kLogicWords[TRV_RULE_LOGIC_OR];
}

const char* TRV_SearchRuleList::GetRuleLogicDescr() const
{
    return GetRuleLogicDescr(m_RuleLogic);
}

// ---- editing

int TRV_SearchRuleList::LinkChild(TRV_SearchRule* rule, uint32_t id, uint32_t position)
{
    // Common last step of adding a child. On success the list owns the rule; on failure nothing
    // has been set on it and the caller still owns it and must free it.
    int linked = position == TRV_RULE_APPEND ? m_Rules.AddItemToTail(rule, id)
                                             : m_Rules.AddItemByPos(rule, position, id);
    if (!linked)
        return 0;
    // Id and parent are set only once the rule is really in the list, so a rejected rule never
    // points to a parent that does not hold it. The id has to equal the one given to m_Rules,
    // since lookups use that one and Serialize uses this one.
    rule->SetRuleId(id);
    rule->SetParent(this);
    return 1;
}

// Adds a rule by its keyword, always at the tail and with the next free id. The out pointer is
// optional and stays borrowed: the list owns the new rule.
int TRV_SearchRuleList::AddRule(TRV_SearchRuleFactory* factory, const char* keyword, TRV_SearchRule** rule)
{
    if (!keyword || !*keyword) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::AddRule: invalid rule name");
        return 0;
    }
    // Asking the registry first lets an unknown keyword be reported by name, apart from a failure
    // to create a known one. A null factory ends up here as well.
    if (!factory || !factory->IsRuleRegistered(keyword)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::AddRule: Invalid rule name - %s", keyword);
        return 0;
    }
    TRV_SearchRule* created = factory->CreateRule(keyword);
    if (!created) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::AddRule: Cannot create search rule");
        return 0;
    }
    if (!LinkChild(created, static_cast<uint32_t>(m_NextId), TRV_RULE_APPEND)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::AddRule: Cannot create search rule");
        created->Destroy();
        return 0;
    }
    // Advanced only after linking succeeded, so a failed add uses up no id.
    ++m_NextId;
    if (rule)
        *rule = created;
    return 1;
}

// Adds a rule by type code, with a free choice of position and id. TRV_RULE_APPEND and
// TRV_RULE_NEXT_ID select the tail and the next free id.
int TRV_SearchRuleList::AddRule(TRV_SearchRuleFactory* factory, uint32_t ruleType, TRV_SearchRule** rule,
                                uint32_t position, uint32_t id)
{
    TRV_SearchRule* created = factory ? factory->CreateRule(ruleType) : nullptr;
    if (!created) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::AddRule: Cannot create search rule");
        return 0;
    }
    // A position equal to the count is allowed and means behind the last child. With three
    // children, 0 to 3 pass and 4 is refused, and the rule just created is destroyed again.
    if (position != TRV_RULE_APPEND && position > m_Rules.Count()) {
        created->Destroy();
        return 0;
    }
    const bool nextId = id == TRV_RULE_NEXT_ID;
    if (!LinkChild(created, nextId ? static_cast<uint32_t>(m_NextId) : id, position)) {
        created->Destroy();
        return 0;
    }
    // An id chosen by the caller leaves the counter alone; only ids drawn from the counter advance
    // it.
    if (nextId)
        ++m_NextId;
    if (rule)
        *rule = created;
    return 1;
}

int TRV_SearchRuleList::AddRuleList(TRV_SearchRuleList** list)
{
    // Counts this list's own level by walking up the parents: a top list is at level 1, a list
    // inside it at 2. The new list would be one level deeper, so a list already at the maximum
    // refuses to take another.
    uint32_t depth = 1;
    for (const TRV_SearchRuleList* up = GetParent(); up; up = up->GetParent())
        ++depth;
    if (depth >= TRV_RULE_LIST_MAX_DEPTH) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::AddRuleList: rule lists nested deeper than %u levels",
                   TRV_RULE_LIST_MAX_DEPTH);
        return 0;
    }
    auto* created = new (std::nothrow) TRV_SearchRuleList();
    if (!created || !created->IsObjectValid() ||
        !LinkChild(created, static_cast<uint32_t>(m_NextId), TRV_RULE_APPEND)) {
        // Linking was the last condition tried, so the object is not in the list here and can be
        // deleted directly. When the allocation itself failed, this deletes null, which does
        // nothing.
        delete created;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::AddRuleList: Cannot create rule list object");
        return 0;
    }
    ++m_NextId;
    if (list)
        *list = created;
    return 1;
}

// Swaps the rule inside its existing list node, so the replacement keeps both the position and the
// id of the old one, and m_NextId does not move.
int TRV_SearchRuleList::ReplaceRule(TRV_SearchRuleFactory* factory, uint32_t ruleId, uint32_t ruleType,
                                    TRV_SearchRule** rule)
{
    Node* node = m_Rules.GetListItem(ruleId);
    if (!node) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::ReplaceRule: invalid rule id - %lu",
                   static_cast<unsigned long>(ruleId));
        return 0;
    }
    TRV_SearchRule* created = factory ? factory->CreateRule(ruleType) : nullptr;
    if (!created) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::ReplaceRule: Cannot create search rule");
        return 0;
    }
    // The new rule already exists at this point, so a failed creation leaves the old rule in
    // place. The old one is destroyed only after the node points to its successor, and pointers to
    // it held elsewhere are invalid from then on.
    TRV_SearchRule* old = node->m_Item;
    node->m_Item = created;
    created->SetRuleId(ruleId);
    created->SetParent(this);
    old->Destroy();
    if (rule)
        *rule = created;
    return 1;
}

// Takes the rule out of m_Rules first and destroys it afterwards, so the list does not hold a dead
// pointer. The counter is not lowered: after deleting id 2 from 0, 1, 2, the next rule gets id 3.
int TRV_SearchRuleList::DeleteRule(uint32_t ruleId)
{
    TRV_SearchRule* rule = nullptr;
    if (!m_Rules.DeleteItem(ruleId, &rule))
        return 0;
    rule->Destroy();
    return 1;
}

int TRV_SearchRuleList::ClearAll()
{
    // The nodes stay alive while their rules are destroyed, which keeps reading m_Next valid;
    // Clear drops the nodes afterwards. Numbering restarts at 0, so ids remembered from before may
    // later name other rules.
    for (Node* node = m_Rules.GetHead(); node; node = node->m_Next)
        node->m_Item->Destroy();
    m_Rules.Clear();
    m_NextId = 0;
    return 1;
}

int TRV_SearchRuleList::GetRule(uint32_t ruleId, TRV_SearchRule** rule) const
{
    return m_Rules.GetItem(ruleId, rule);
}

// True only for a list whose single child is an extension rule with the equality operator. The
// logic word is not looked at, and a nested list as the only child does not qualify, whatever it
// contains.
int TRV_SearchRuleList::IsHashable() const
{
    if (m_Rules.Count() != 1)
        return 0;
    const TRV_SearchRule* rule = m_Rules.GetHead()->m_Item;
    // The type code is compared first, so the cast is tried only on a rule that claims to be an
    // extension rule; a cast that fails gives null and the answer is 0.
    const auto* extensions =
        rule->GetRuleType() == TRV_RULE_TYPE_EXTENSION ? dynamic_cast<const TRV_SearchRuleExt*>(rule) : nullptr;
    return extensions && extensions->GetOperator() == TRV_RULE_OP_EQ ? 1 : 0;
}

// ---- description and addressing

int TRV_SearchRuleList::BuildDescription(char* buffer, uint32_t size) const
{
    if (!buffer || size == 0)
        return 0;
    // Counts direct children only, so a nested list adds one however many rules it has. Three
    // children give "3 - Nested File Matching Rules", one child gives the singular. A small buffer
    // gets a truncated text and the call still succeeds.
    const uint32_t count = m_Rules.Count();
    snprintf(buffer, size, "%lu - Nested File Matching Rule%s", static_cast<unsigned long>(count),
             count == 1 ? "" : "s");
    return 1;
}

// Resolves a path of ids separated by slashes, one level per call, with position carrying the
// reading place from list to child. For "0/2/1" the top list skips "0", finds its child 2 and
// passes the rest on; if that child is a list, it looks up its own child 1.
int TRV_SearchRuleList::GetRuleById(const char* fullId, uint32_t* position, TRV_SearchRule** rule)
{
    if (!fullId || !position)
        return 0;
    char token[32];
    // The first token stands for the top list itself, so only a list without a parent consumes it.
    // Its value is not compared with anything, but it must be present.
    if (!GetParent()) {
        if (!TRV_GetToken2(fullId, position, token, sizeof(token), '/')) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::GetRuleById: invalid rule id - %s", fullId);
            return 0;
        }
    }
    // The path ends at this list, so the list is the rule asked for. Callers can leave out the
    // rule pointer to test only whether the path exists.
    if (!TRV_GetToken2(fullId, position, token, sizeof(token), '/')) {
        if (rule)
            *rule = this;
        return 1;
    }
    char* end = nullptr;
    unsigned long id = strtoul(token, &end, 10);
    // Refuses a token without digits, one with trailing characters such as "12x", and a number too
    // large for a 32-bit id. The last test matters where unsigned long is 64 bits wide, since the
    // cast below would otherwise cut the number down to a different id.
    if (end == token || *end || id > UINT32_MAX)
        return 0;
    TRV_SearchRule* child = nullptr;
    if (!m_Rules.GetItem(static_cast<uint32_t>(id), &child))
        return 0;
    return child->GetRuleById(fullId, position, rule);
}

void TRV_SearchRuleList::GetFileInfoFlags(uint32_t* flags) const
{
    // The same flags variable goes through every child, including nested lists. It is not reset
    // here, so what the caller put in is what the first child sees.
    for (const Node* node = m_Rules.GetHead(); node; node = node->m_Next)
        node->m_Item->GetFileInfoFlags(flags);
}

uint32_t TRV_SearchRuleList::GetFileAccess() const
{
    // The union of what the children ask for: children returning 1 and 4 give 5, and an empty list
    // gives 0.
    uint32_t access = 0;
    for (const Node* node = m_Rules.GetHead(); node; node = node->m_Next)
        access |= node->m_Item->GetFileAccess();
    return access;
}

// ---- preparation

int TRV_SearchRuleList::Init(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                             TRV_SearchOperation* operation)
{
    // Reaches only the children present at this moment, so rules added later need an Init of their
    // own. The first failure ends the loop, leaving the earlier children initialised and the later
    // ones untouched.
    for (Node* node = m_Rules.GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->Init(config, userConfig, profile, operation)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::Init: Cannot init rule - %s", node->m_Item->GetRuleName());
            return 0;
        }
    }
    return 1;
}

// ---- evaluation

int TRV_SearchRuleList::DoProcess(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                                  tagTRV_SEARCH_RESULT* result) const
{
    // Resets the record so that nothing from an earlier evaluation shows through. A nested list
    // does the same to the record it shares with its parent, which clears texts left by siblings
    // evaluated before it.
    result->State = TRV_SEARCH_STATE_NO_MATCH;
    result->Status = TRV_SEARCH_STATUS_IDLE;
    result->RuleName[0] = '\0';
    result->MatchData[0] = '\0';
    result->ErrorText[0] = '\0';
    // Without this setting an empty list is decided by its logic: AND and NOR then report a match,
    // OR, XOR and NOT report none. With it, an empty list never matches.
    if (m_MatchRequired == 1 && m_Rules.Count() == 0) {
        result->Status = TRV_SEARCH_STATUS_DONE;
        return 1;
    }
    switch (m_RuleLogic) {
    case TRV_RULE_LOGIC_OR:
        return DoProcessOR(task, abortEvent, searchFlags, result);
    case TRV_RULE_LOGIC_XOR:
        return DoProcessXOR(task, abortEvent, searchFlags, result);
    case TRV_RULE_LOGIC_NOR:
        return DoProcessNOR(task, abortEvent, searchFlags, result);
    case TRV_RULE_LOGIC_NOT:
        return DoProcessNOT(task, abortEvent, searchFlags, result);
    default:
        return DoProcessAND(task, abortEvent, searchFlags, result);
    }
}

// Stops at the first child that does not match. As in the other logic methods, a return of 0 means
// a child failed to evaluate, while 1 means the verdict or the stop is in the result.
int TRV_SearchRuleList::DoProcessAND(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                                     tagTRV_SEARCH_RESULT* result) const
{
    for (const Node* node = m_Rules.GetHead(); node; node = node->m_Next) {
        // The record still holds the previous child's match, so it is reset; a child that leaves
        // the state alone then counts as no match.
        result->State = TRV_SEARCH_STATE_NO_MATCH;
        if (!node->m_Item->DoProcess(task, abortEvent, searchFlags, result))
            return 0;
        if (result->Status == TRV_ERR_STOPPED)
            return 1;  // a nested list was stopped: so is this one
        if (result->State != TRV_SEARCH_STATE_MATCH) {
            result->Status = TRV_SEARCH_STATUS_DONE;
            result->State = TRV_SEARCH_STATE_NO_MATCH;
            return 1;
        }
        // Tested only after a child that matched, so a miss already found is still reported as the
        // verdict. The test also follows the last child: if the event is signalled by then, the
        // list reports stopped although every child matched.
        if (IsAborted(abortEvent))
            return Stopped(result);
    }
    result->Status = TRV_SEARCH_STATUS_DONE;
    result->State = TRV_SEARCH_STATE_MATCH;
    return 1;
}

// The first match decides and the remaining children are not evaluated.
int TRV_SearchRuleList::DoProcessOR(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                                    tagTRV_SEARCH_RESULT* result) const
{
    for (const Node* node = m_Rules.GetHead(); node; node = node->m_Next) {
        result->State = TRV_SEARCH_STATE_NO_MATCH;
        if (!node->m_Item->DoProcess(task, abortEvent, searchFlags, result))
            return 0;
        if (result->Status == TRV_ERR_STOPPED)
            return 1;  // a nested list was stopped: so is this one
        // Checked ahead of the abort event, so a match already found is kept even when the event
        // is signalled. The state is left as the child set it.
        if (result->State == TRV_SEARCH_STATE_MATCH) {
            result->Status = TRV_SEARCH_STATUS_DONE;
            return 1;
        }
        if (IsAborted(abortEvent))
            return Stopped(result);
    }
    result->Status = TRV_SEARCH_STATUS_DONE;
    result->State = TRV_SEARCH_STATE_NO_MATCH;
    return 1;
}

// Matches when exactly one child does, which differs from chained exclusive or: three matching
// children give no match here, while a parity rule would give one.
int TRV_SearchRuleList::DoProcessXOR(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                                     tagTRV_SEARCH_RESULT* result) const
{
    uint32_t matched = 0;
    for (const Node* node = m_Rules.GetHead(); node; node = node->m_Next) {
        result->State = TRV_SEARCH_STATE_NO_MATCH;
        if (!node->m_Item->DoProcess(task, abortEvent, searchFlags, result))
            return 0;
        if (result->Status == TRV_ERR_STOPPED)
            return 1;  // a nested list was stopped: so is this one
        // A second match settles the verdict, so the loop ends there, ahead of the abort test. The
        // counter moves only on a match because the right side of the condition is evaluated only
        // then.
        if (result->State == TRV_SEARCH_STATE_MATCH && ++matched == 2)
            break;
        if (IsAborted(abortEvent))
            return Stopped(result);
    }
    result->Status = TRV_SEARCH_STATUS_DONE;
    result->State = matched == 1 ? TRV_SEARCH_STATE_MATCH : TRV_SEARCH_STATE_NO_MATCH;
    return 1;
}

// The reverse of OR: the first matching child ends the loop with no match, and the list matches
// when all children have been passed without one.
int TRV_SearchRuleList::DoProcessNOR(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                                     tagTRV_SEARCH_RESULT* result) const
{
    for (const Node* node = m_Rules.GetHead(); node; node = node->m_Next) {
        result->State = TRV_SEARCH_STATE_NO_MATCH;
        if (!node->m_Item->DoProcess(task, abortEvent, searchFlags, result))
            return 0;
        if (result->Status == TRV_ERR_STOPPED)
            return 1;  // a nested list was stopped: so is this one
        if (result->State == TRV_SEARCH_STATE_MATCH) {
            // The state has to be turned round here, because the child has just left a match in
            // the shared record.
            result->Status = TRV_SEARCH_STATUS_DONE;
            result->State = TRV_SEARCH_STATE_NO_MATCH;
            return 1;
        }
        if (IsAborted(abortEvent))
            return Stopped(result);
    }
    result->Status = TRV_SEARCH_STATUS_DONE;
    result->State = TRV_SEARCH_STATE_MATCH;
    return 1;
}

// Matches when at least one child does not. The loop has no early exit for a miss, so unless a
// child fails or the evaluation is stopped, all children are evaluated before the verdict.
int TRV_SearchRuleList::DoProcessNOT(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                                     tagTRV_SEARCH_RESULT* result) const
{
    uint32_t matched = 0;
    for (const Node* node = m_Rules.GetHead(); node; node = node->m_Next) {
        result->State = TRV_SEARCH_STATE_NO_MATCH;
        if (!node->m_Item->DoProcess(task, abortEvent, searchFlags, result))
            return 0;
        if (result->Status == TRV_ERR_STOPPED)
            return 1;  // a nested list was stopped: so is this one
        if (result->State == TRV_SEARCH_STATE_MATCH)
            ++matched;
        if (IsAborted(abortEvent))
            return Stopped(result);
    }
    result->Status = TRV_SEARCH_STATUS_DONE;
    const uint32_t count = m_Rules.Count();
    // With three children, two matches give a match and three give none. The test on the count
    // makes an empty list come out as no match explicitly.
    result->State = count > 0 && matched < count ? TRV_SEARCH_STATE_MATCH : TRV_SEARCH_STATE_NO_MATCH;
    return 1;
}

// ---- configuration-object form

int TRV_SearchRuleList::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    // Writes the type, the logic and a "Rules" object with one child object per rule.
    // m_MatchRequired is not written, so a list loaded from this form keeps its own setting.
    if (!object->AddField("RuleType", GetRuleType(), 1) || !object->AddField("Logic", m_RuleLogic, 1))
        return 0;
    TRV_ConfigObj* rules = object->AddConfigObj("Rules");
    if (!rules) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::Serialize: unable to create rule list");
        return 0;
    }
    for (const Node* node = m_Rules.GetHead(); node; node = node->m_Next) {
        // The id serves as the field name. A 32-bit id has at most 10 digits, so 16 bytes are
        // enough with the terminator.
        char name[16];
        snprintf(name, sizeof(name), "%lu", static_cast<unsigned long>(node->m_Item->GetRuleId()));
        TRV_ConfigObj* child = rules->AddConfigObj(name);
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::Serialize: unable to create rule object");
            return 0;
        }
        if (!node->m_Item->Serialize(child)) {
            // Removes the half-written rule object. Rules written before it remain in the object,
            // so after a return of 0 the caller holds an incomplete form.
            rules->DeleteField(name);
            return 0;
        }
    }
    return 1;
}

int TRV_SearchRuleList::Deserialize(TRV_ConfigObj* object, TRV_SearchRuleFactory* factory)
{
    return DeserializeAt(object, factory, 1);
}

// Clears the list and rebuilds it from the object. Stored ids are not read back: children are
// numbered from 0 in field order, so 0, 2, 5 become 0, 1, 2. A failure part way leaves the
// children loaded so far in the list.
int TRV_SearchRuleList::DeserializeAt(TRV_ConfigObj* object, TRV_SearchRuleFactory* factory, uint32_t depth)
{
    ClearAll();
    if (!object)
        return 0;
    // The level comes as a parameter because a nested list is linked only after it has loaded;
    // until then it has no parent to count from, as AddRuleList does.
    if (depth > TRV_RULE_LIST_MAX_DEPTH) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::Deserialize: rule lists nested deeper than %u levels",
                   TRV_RULE_LIST_MAX_DEPTH);
        return 0;
    }
    // A list is of the list type whatever the file says: another type would
    // make it read as a rule of that kind.
    uint32_t type = TRV_RULE_TYPE_LIST;
    // A missing type is accepted; one that is present must be readable as a number and equal the
    // list type.
    if (object->IsFieldExists("RuleType") && (!object->GetField("RuleType", &type) || type != TRV_RULE_TYPE_LIST)) {
        const char* text = object->GetField("RuleType");
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::Deserialize: rule type %s does not match a rule list",
                   text ? text : "(not a value)");
        return 0;
    }
    object->GetField("Logic", &m_RuleLogic);
    TRV_ConfigObj* rules = object->GetConfigObj("Rules");
    if (!rules) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::Deserialize: Cannot access rule list object");
        return 0;
    }
    const uint32_t count = rules->GetFieldCount();
    for (uint32_t index = 0; index < count; ++index) {
        TRV_Field* field = nullptr;
        TRV_ConfigObj* child = rules->GetFieldByIndex(index, &field) ? AsObject(field) : nullptr;
        if (!child)
            continue;  // a plain value among the rule objects is not a rule
        uint32_t childType = 0;
        // A child without a readable type is handled as a single rule and found by its name, not
        // by its type code. Only the exact list type leads to the nested branch below.
        if (!child->GetField("RuleType", &childType) || childType != TRV_RULE_TYPE_LIST) {
            const char* name = child->GetField("Name");
            if (!name) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::Deserialize: Cannot access rule name");
                return 0;
            }
            TRV_SearchRule* rule = nullptr;
            // The rule is linked before its settings are read, so on a failed load it already
            // belongs to the list and must not be freed here.
            if (!AddRule(factory, name, &rule)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::Deserialize: Cannot create rule - %s", name);
                return 0;
            }
            if (!rule->Deserialize(child)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::Deserialize: Cannot load rule - %s", name);
                return 0;
            }
            continue;
        }
        auto* nested = new (std::nothrow) TRV_SearchRuleList();
        if (!nested || !nested->IsObjectValid()) {
            delete nested;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::Deserialize: Cannot create rule list object");
            return 0;
        }
        // Loaded on its own first and linked only when complete. On failure, deleting it also
        // destroys the children it had already taken in, through its destructor.
        if (!nested->DeserializeAt(child, factory, depth + 1)) {
            delete nested;
            return 0;
        }
        if (!LinkChild(nested, static_cast<uint32_t>(m_NextId), TRV_RULE_APPEND)) {
            delete nested;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::Deserialize: Cannot create rule list object");
            return 0;
        }
        ++m_NextId;
    }
    return 1;
}

// Copies the rules by way of a temporary configuration object, using a factory that lives only for
// this call.
int TRV_SearchRuleList::SetContent(TRV_HbkConfigUser* userConfig, const TRV_SearchRuleList* source)
{
    if (!source)
        return 0;
    TRV_SearchRuleFactory factory(userConfig, 1);
    TRV_ConfigObj object("Rules", nullptr);
    // Has to finish before Deserialize runs, since that clears this list at once. If the source
    // cannot be written out, the present content stays as it was.
    if (!source->Serialize(&object))
        return 0;
    return Deserialize(&object, &factory);
}

// ---- rule XML

int TRV_SearchRuleList::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    // The logic goes out as a word, which ImportXmlAt turns back into a code. Children are written
    // one level deeper, between the start and end element of this list.
    if (!exporter->AddStartElement(level, "rules", {{"logic", GetRuleLogicDescr()}}))
        return 0;
    for (const Node* node = m_Rules.GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->ExportXml(level + 1, exporter))
            return 0;
    }
    return exporter->AddEndElement(level, "rules");
}

int TRV_SearchRuleList::ImportXml(TRV_XmlElement* element, TRV_SearchRuleFactory* factory)
{
    return ImportXmlAt(element, factory, 1);
}

// Unlike DeserializeAt, this does not clear the list: imported rules are appended to those already
// there and continue their numbering. The logic, however, is replaced.
int TRV_SearchRuleList::ImportXmlAt(TRV_XmlElement* element, TRV_SearchRuleFactory* factory, uint32_t depth)
{
    if (!element)
        return 0;
    if (depth > TRV_RULE_LIST_MAX_DEPTH) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::ImportXml: rule lists nested deeper than %u levels",
                   TRV_RULE_LIST_MAX_DEPTH);
        return 0;
    }
    // An element without a logic attribute means AND, whatever the list was set to before.
    m_RuleLogic = TRV_RULE_LOGIC_AND;
    const char* logic = element->GetProperties()->GetField("LOGIC");
    if (logic) {
        char word[16];
        // Starting at the count means "not found", so a word that cannot be copied into the buffer
        // is refused just like an unknown one. For "nor" the copy becomes "NOR" and the search
        // stops at index 3, which becomes the code.
        uint32_t code = kLogicCount;
        if (TRV_StrCopyToUpper(logic, word, sizeof(word))) {
            for (code = 0; code < kLogicCount && strcmp(word, kLogicWords[code]) != 0; ++code) {
            }
        }
        if (code == kLogicCount) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::ImportXml: Unsupported rules logic - %s", logic);
            return 0;
        }
        m_RuleLogic = code;
    }
    for (TRV_ListItem<TRV_XmlElement*>* node = element->GetHead(); node; node = node->m_Next) {
        TRV_XmlElement* child = node->m_Item;
        if (strcmp(child->GetName(), "RULES") == 0) {
            auto* nested = new (std::nothrow) TRV_SearchRuleList();
            if (!nested || !nested->IsObjectValid()) {
                delete nested;
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::ImportXml: Cannot create rule list object");
                return 0;
            }
            if (!nested->ImportXmlAt(child, factory, depth + 1)) {
                delete nested;
                return 0;
            }
            if (!LinkChild(nested, static_cast<uint32_t>(m_NextId), TRV_RULE_APPEND)) {
                delete nested;
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::ImportXml: Cannot create rule list object");
                return 0;
            }
            ++m_NextId;
            continue;
        }
        TRV_SearchRule* rule = nullptr;
        // Any element not named RULES is taken as a rule keyword, so an unknown element makes the
        // whole import fail.
        if (!AddRule(factory, child->GetName(), &rule))
            return 0;
        if (!rule->Deserialize(child))
            return 0;
    }
    return 1;
}

// ---- preset filters of the report views

namespace {

// What a preset appends.
enum class PresetRule { None, Category, CreationTime, ModificationTime, AccessTime, NameLength };

// One row of the preset table. Rule decides which of the other members are read: Category for
// category presets, Op and Amount for time and length presets, Units for time presets only.
struct Preset {
    const char* Title;
    PresetRule Rule;
    const char* Category;  // category presets
    uint32_t Op;           // time and length presets
    uint32_t Amount;
    uint32_t Units;
    bool LargeFiles;  // a size rule follows: larger than 10 megabytes
};

constexpr const char* kPresetPlugin = "Default File Classification Plugin";
constexpr uint32_t kPresetLargeFileMBytes = 10;
constexpr uint32_t kPresetLongPath = 260;

using R = PresetRule;
// InitEx takes the row index as the preset number, so inserting or moving rows changes which
// filter an existing number selects. Week, month and year are fixed amounts of 7, 30 and 365 days.
const Preset kPresets[] = {
    {"All Types of Files", R::None, nullptr, 0, 0, 0, false},
    {"Documents, Presentations and Help Files", R::Category, "Documents, Books and Help Files", 0, 0, 0, false},
    {"Archives, Backup and Disk Image Files", R::Category, "Archive, Backup and Disk Image Files", 0, 0, 0, false},
    {"Images, Graphics and Picture Files", R::Category, "Images, Pictures and Graphic Files", 0, 0, 0, false},
    {"Music, Sound and Audio Files", R::Category, "Music and Audio Files", 0, 0, 0, false},
    {"Video and Movie Files", R::Category, "Movies, Clips and Video Files", 0, 0, 0, false},
    {"Files Created During This Week", R::CreationTime, nullptr, TRV_RULE_OP_LE, 7, TRV_TIME_UNITS_DAYS, false},
    {"Files Created During This Month", R::CreationTime, nullptr, TRV_RULE_OP_LE, 30, TRV_TIME_UNITS_DAYS, false},
    {"Files Created During This Year", R::CreationTime, nullptr, TRV_RULE_OP_LE, 365, TRV_TIME_UNITS_DAYS, false},
    {"Files Modified During This Week", R::ModificationTime, nullptr, TRV_RULE_OP_LE, 7, TRV_TIME_UNITS_DAYS, false},
    {"Files Modified During This Month", R::ModificationTime, nullptr, TRV_RULE_OP_LE, 30, TRV_TIME_UNITS_DAYS,
     false},
    {"Files Modified During This Year", R::ModificationTime, nullptr, TRV_RULE_OP_LE, 365, TRV_TIME_UNITS_DAYS,
     false},
    {"Files Last Accessed More Than 1 Year Ago", R::AccessTime, nullptr, TRV_RULE_OP_GT, 1, TRV_TIME_UNITS_YEARS,
     false},
    {"Files Last Accessed More Than 3 Years Ago", R::AccessTime, nullptr, TRV_RULE_OP_GT, 3, TRV_TIME_UNITS_YEARS,
     false},
    {"Files Last Accessed More Than 5 Years Ago", R::AccessTime, nullptr, TRV_RULE_OP_GT, 5, TRV_TIME_UNITS_YEARS,
     false},
    {"Files Created Today", R::CreationTime, nullptr, TRV_RULE_OP_EQ, 0, TRV_TIME_UNITS_DAYS, false},
    {"Files Modified Today", R::ModificationTime, nullptr, TRV_RULE_OP_EQ, 0, TRV_TIME_UNITS_DAYS, false},
    {"Files Last Accessed Today", R::AccessTime, nullptr, TRV_RULE_OP_EQ, 0, TRV_TIME_UNITS_DAYS, false},
    {"Files With Long File Names", R::NameLength, nullptr, TRV_RULE_OP_GT, kPresetLongPath, 0, false},
    {"Large Files Created Long Time Ago", R::CreationTime, nullptr, TRV_RULE_OP_GT, 3, TRV_TIME_UNITS_YEARS, true},
    {"Large Files Modified Long Time Ago", R::ModificationTime, nullptr, TRV_RULE_OP_GT, 3, TRV_TIME_UNITS_YEARS,
     true},
    {"Large Files Accessed Long Time Ago", R::AccessTime, nullptr, TRV_RULE_OP_GT, 3, TRV_TIME_UNITS_YEARS, true},
};
constexpr uint32_t kPresetCount = sizeof(kPresets) / sizeof(kPresets[0]);

}  // namespace

// Builds the rules of a preset and initialises the whole list. Existing children are kept and the
// preset's rules come after them. A number beyond the table adds nothing and leaves the title
// alone, but Init still runs.
int TRV_SearchRuleList::InitEx(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                               TRV_SearchOperation* operation, uint32_t preset, char* title, uint32_t titleSize)
{
    TRV_SearchRuleFactory factory(userConfig, 1);
    if (preset < kPresetCount) {
        const Preset& p = kPresets[preset];
        if (title && titleSize > 0)
            TRV_StrnCpy(title, p.Title, titleSize);
        TRV_SearchRule* rule = nullptr;
        switch (p.Rule) {
        case R::None:
            break;
        case R::Category: {
            if (!AddRule(&factory, TRV_RULE_TYPE_CATEGORY, &rule, TRV_RULE_APPEND, TRV_RULE_NEXT_ID)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::InitEx: cannot add category rule");
                return 0;
            }
            // The setters exist only on the concrete class, so the type is checked before use. On
            // a mismatch the rule is not freed here, as AddRule has already made it the list's
            // property.
            auto* category = dynamic_cast<TRV_SearchRuleClass*>(rule);
            if (!category) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::InitEx: the factory made another kind of rule");
                return 0;
            }
            category->SetModuleName(kPresetPlugin);
            category->SetGroupName(p.Category);
            category->SetDisplayName(p.Category);
            break;
        }
        case R::CreationTime:
        case R::ModificationTime:
        case R::AccessTime: {
            // The three time presets differ only in which file time they test, so one branch picks
            // the type code and shares the rest.
            uint32_t type = p.Rule == R::CreationTime       ? TRV_RULE_TYPE_CTIME
                            : p.Rule == R::ModificationTime ? TRV_RULE_TYPE_MTIME
                                                            : TRV_RULE_TYPE_ATIME;
            if (!AddRule(&factory, type, &rule, TRV_RULE_APPEND, TRV_RULE_NEXT_ID)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "%s",
                           p.Rule == R::CreationTime       ? "TRV_SearchRuleList::InitEx: cannot add creation time rule"
                           : p.Rule == R::ModificationTime ? "TRV_SearchRuleList::InitEx: cannot add modification time rule"
                                                           : "TRV_SearchRuleList::InitEx: cannot add last access time rule");
                return 0;
            }
            auto* time = dynamic_cast<TRV_SearchRuleTime*>(rule);
            if (!time) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::InitEx: the factory made another kind of rule");
                return 0;
            }
            time->SetOperator(p.Op);
            time->SetTime1(p.Amount);
            time->SetUnits(p.Units);
            break;
        }
        case R::NameLength: {
            if (!AddRule(&factory, "FLENGTH", &rule)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::InitEx: cannot add file name length rule");
                return 0;
            }
            auto* length = dynamic_cast<TRV_SearchRuleLength*>(rule);
            if (!length) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::InitEx: the factory made another kind of rule");
                return 0;
            }
            length->SetOperator(p.Op);
            length->SetLength1(p.Amount);
            break;
        }
        }
        // Adds a second rule after the time rule. The two are combined by the list's current
        // logic, which is not set here; under the default AND, preset 20 selects files modified
        // more than 3 years ago and larger than 10 megabytes.
        if (p.LargeFiles) {
            if (!AddRule(&factory, TRV_RULE_TYPE_SIZE, &rule, TRV_RULE_APPEND, TRV_RULE_NEXT_ID)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::InitEx: cannot add the size rule");
                return 0;
            }
            auto* size = dynamic_cast<TRV_SearchRuleSize*>(rule);
            if (!size) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::InitEx: the factory made another kind of rule");
                return 0;
            }
            size->SetOperator(TRV_RULE_OP_GT);
            size->SetSize1(kPresetLargeFileMBytes);
            size->SetUnits(TRV_SIZE_UNITS_MBYTES);
        }
    }
    // Comes last because Init reaches only rules already in the list, with operators, amounts and
    // units set by then.
    if (!Init(config, userConfig, profile, operation)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleList::InitEx: cannot init search rules");
        return 0;
    }
    return 1;
}
