// The rule pages of the command editors: one rule list of a command (its
// rules, the logic, the save), the form of one rule (add, edit, change of
// kind), the deletion of a rule, the selection pages of attributes, EXIF
// tags and categories (served by the rule engine's TRV_HttpRules) and the
// feed of a plug-in's categories.
//
// The pages edit a temporary copy of the command's operation, one per
// session and command, kept in m_TempCommands (node name: the session id,
// node id: the command id) until the top-level rules page stores it. Every
// handler here holds m_ListLock from its first look at a temporary
// operation to its answer; it takes the user configuration's lock only
// inside (LoadOperation, SaveOperation, TRV_HttpRules), never around it.
// Every change is a POST with the form's token: a GET only shows a page
// (the add page shows the form of a rule that is created by its POST, the
// delete link shows a confirmation).
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "commands/TRV_CommandInfo.h"
#include "core/TRV_Reporter.h"
#include "rules/TRV_HttpRules.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "settings/TRV_Operation.h"
#include "text/TRV_String.h"
#include "text/TRV_UrlEscape.h"
#include "web/TRV_HbkWebSrv.h"
#include "xml/TRV_XmlEscape.h"

namespace {

// The longest rule id taken from a request.
constexpr size_t kMaxRuleId = 259;

std::string FullId(const TRV_SearchRule* rule)
{
    char id[TRV_SEARCH_TEXT_SIZE] = {};
    if (rule)
        rule->BuildFullId(id, sizeof(id));
    return id;
}

// The rule or list of the full id in the operation's rules; none for an
// id that is too long or names nothing.
TRV_SearchRule* FindRule(TRV_Operation* operation, const std::string& id)
{
    if (!operation || id.empty() || id.size() > kMaxRuleId)
        return nullptr;
    uint32_t position = 0;
    TRV_SearchRule* rule = nullptr;
    if (!operation->GetSearchRules()->GetRuleById(id.c_str(), &position, &rule) || !rule)
        return nullptr;
    // The lookup passes over the top-level list's own id: only the id the
    // rule really has names it.
    return FullId(rule) == id ? rule : nullptr;
}

// The nesting level of a list (the operation's own list is 1).
uint32_t Depth(const TRV_SearchRule* rule)
{
    uint32_t depth = 0;
    for (const TRV_SearchRule* up = rule; up; up = up->GetParent())
        ++depth;
    return depth;
}

// Removes the rules that say nothing (a rule added and left empty, a
// nested list without rules) from the whole tree, deepest lists first, so
// that a list emptied by it goes too. Walked with an explicit stack.
void DropIncompleteRules(TRV_SearchRuleList* root)
{
    std::vector<TRV_SearchRuleList*> lists;
    std::vector<TRV_SearchRuleList*> pending = {root};
    while (!pending.empty()) {
        TRV_SearchRuleList* list = pending.back();
        pending.pop_back();
        lists.push_back(list);
        for (auto* node = list->GetRuleList()->GetHead(); node; node = node->m_Next)
            if (auto* nested = dynamic_cast<TRV_SearchRuleList*>(node->m_Item))
                pending.push_back(nested);
    }
    for (auto list = lists.rbegin(); list != lists.rend(); ++list) {
        std::vector<uint32_t> drop;
        for (auto* node = (*list)->GetRuleList()->GetHead(); node; node = node->m_Next)
            if (!TRV_HttpRules::IsRuleComplete(node->m_Item))
                drop.push_back(node->m_Item->GetRuleId());
        for (uint32_t id : drop)
            (*list)->DeleteRule(id);
    }
}

}  // namespace

// ---- temporary operations

TRV_Operation* TRV_HbkWebSrv::FindTempOperation(const tagTRV_HTTP_WEB_DATA* webData, uint32_t commandId)
{
    for (auto* node = m_TempCommands.GetHead(); node; node = node->m_Next)
        if (node->m_Id == commandId && node->m_Name && strcmp(node->m_Name, webData->SessionId) == 0)
            return node->m_Item;
    return nullptr;
}

void TRV_HbkWebSrv::DropTempOperation(const tagTRV_HTTP_WEB_DATA* webData, uint32_t commandId)
{
    for (auto* node = m_TempCommands.GetHead(); node; node = node->m_Next) {
        if (node->m_Id == commandId && node->m_Name && strcmp(node->m_Name, webData->SessionId) == 0) {
            delete node->m_Item;
            m_TempCommands.DeleteListItem(node);
            return;
        }
    }
}

TRV_Operation* TRV_HbkWebSrv::ReloadTempOperation(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info,
                                                  const char* member, const char* addMember)
{
    DropTempOperation(webData, info->GetId());
    TRV_Operation* operation = nullptr;
    if (!LoadOperation(info, &operation)) {
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::%s: Cannot load command - %lu", member,
                        static_cast<unsigned long>(info->GetId()));
        return nullptr;
    }
    while (m_TempCommands.Count() >= kMaxTempOperations) {
        delete m_TempCommands.GetHead()->m_Item;
        m_TempCommands.DeleteHeadItem();
    }
    if (!m_TempCommands.AddItemToTail(operation, webData->SessionId, info->GetId())) {
        delete operation;
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::%s: Cannot add temp command - %lu", addMember,
                        static_cast<unsigned long>(info->GetId()));
        return nullptr;
    }
    return operation;
}

// ---- one rule list

int TRV_HbkWebSrv::EditCommandRules(tagTRV_HTTP_WEB_DATA* webData)
{
    uint32_t commandId = 0;
    TRV_CommandInfo info;
    if (!GetUrlParam(webData, "cid", nullptr)) {
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::EditCommandRules: Command ID is missing");
        return 1;
    }
    if (!FindCommand(webData, &commandId, &info)) {
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::EditCommandRules: Invalid command ID - %lu",
                        static_cast<unsigned long>(commandId));
        return 1;
    }
    const int post = webData->Request->GetMethod() == TRV_HTTP_POST;
    if (post && !ValidatePostToken(webData, ""))
        return 1;
    std::lock_guard<std::recursive_mutex> guard(m_ListLock);
    std::string rid;
    TRV_Operation* operation = nullptr;
    TRV_SearchRuleList* list = nullptr;
    if (GetUrlParam(webData, "rid", &rid)) {
        operation = FindTempOperation(webData, commandId);
        if (!operation) {
            AddErrorMessage(webData, 200, 1,
                            post ? "TRV_HbkWebSrv::EditCommandRules: Cannot access temp command - %lu"
                                 : "TRV_HbkWebSrv::EditCommandRules: Invalid temp command ID - %lu",
                            static_cast<unsigned long>(commandId));
            return 1;
        }
        TRV_SearchRule* rule = FindRule(operation, rid);
        if (!rule) {
            AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::EditCommandRules: Invalid nested rules ID - %s",
                            TRV_FormatHtmlString(rid.c_str()).c_str());
            return 1;
        }
        list = dynamic_cast<TRV_SearchRuleList*>(rule);
        if (!list) {
            AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::EditCommandRules: Invalid rule type - %lu",
                            static_cast<unsigned long>(rule->GetRuleType()));
            return 1;
        }
    } else if (post) {
        // A save names its list; without it there is nothing to store.
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::EditCommandRules: Cannot access temp command - %lu",
                        static_cast<unsigned long>(commandId));
        return 1;
    } else {
        operation = ReloadTempOperation(webData, &info, "EditCommandRules", "EditCommandRules");
        if (!operation)
            return 1;
        list = operation->GetSearchRules();
    }
    const std::string sid = Sid(webData);
    const std::string listId = FullId(list);
    char address[640];
    if (post) {
        if (!ApplyRulesLogic(webData, list))
            return 1;
        if (list->GetParent()) {
            snprintf(address, sizeof(address), "edit_command_rules?sid=%s&cid=%" PRIu32 "&rid=%s", sid.c_str(),
                     commandId, TRV_UrlEncode(FullId(list->GetParent()).c_str()).c_str());
            return webData->Reply->Page.RedirectTo(address);
        }
        // Rules added and left empty are not stored.
        DropIncompleteRules(list);
        if (!SaveOperation(&info, operation)) {
            AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::EditCommandRules: Cannot update command - %lu",
                            static_cast<unsigned long>(commandId));
            return 1;
        }
        TRV_REPORT(TRV_LEVEL_INFO, "%s - Command Rules Saved", info.GetName());
        snprintf(address, sizeof(address), "edit_command?sid=%s&cid=%" PRIu32, sid.c_str(), commandId);
        return webData->Reply->Page.RedirectTo(address);
    }
    TRV_HttpPage& page = webData->Reply->Page;
    if (!page.OpenPage("File Matching Rules"))
        return 0;
    AddPageHeader(webData);
    AddCaption(webData, "File Matching Rules");
    TRV_HttpRules rules(m_Config, m_UserConfig, m_Params, this);
    if (list->GetRuleCount() == 0)
        AddInfoMessage(webData, 20, 0, "No file matching rules configured.");
    else if (!rules.ShowRuleList(&page, list, webData->SessionId, commandId, 1))
        return 1;
    const std::string encodedId = TRV_UrlEncode(listId.c_str());
    snprintf(address, sizeof(address), "edit_command_rules?sid=%s&cid=%" PRIu32 "&rid=%s", sid.c_str(), commandId,
             encodedId.c_str());
    page.AddString("<form method='POST' action='%s'>", TRV_FormatHtmlString(address).c_str());
    AddTokenField(webData);
    page.AddString("<div class='toolbar'>");
    snprintf(address, sizeof(address), "add_command_rule?sid=%s&cid=%" PRIu32 "&pid=%s", sid.c_str(), commandId,
             encodedId.c_str());
    AddButton(webData, "Add Rule", address);
    page.AddString("<select class='rules_logic' name='rules_logic'>");
    AddRulesLogicOptions(webData, list);
    page.AddString("</select>");
    page.AddString("<input type='submit' value='Save'>");
    CloseFormToolbar(webData);
    return 1;
}

void TRV_HbkWebSrv::AddRulesLogicOptions(tagTRV_HTTP_WEB_DATA* webData, const TRV_SearchRuleList* list)
{
    TRV_HttpPage& page = webData->Reply->Page;
    page.AddString("<option value='%u'%s>Match All Rules (AND)</option>", 1u,
                   list->GetRuleLogic() == TRV_RULE_LOGIC_AND ? " selected" : "");
    page.AddString("<option value='%u'%s>Match Any Rule (OR)</option>", 0u,
                   list->GetRuleLogic() == TRV_RULE_LOGIC_OR ? " selected" : "");
    // A logic the page does not offer (read from a command file) is kept.
    if (list->GetRuleLogic() > TRV_RULE_LOGIC_AND)
        page.AddString("<option value='%" PRIu32 "' selected>%s</option>", list->GetRuleLogic(),
                       list->GetRuleLogicDescr());
}

int TRV_HbkWebSrv::ApplyRulesLogic(tagTRV_HTTP_WEB_DATA* webData, TRV_SearchRuleList* list)
{
    std::string text;
    if (!GetPostText(webData, "rules_logic", &text, 32))
        return 1;
    uint64_t logic = 0;
    if (!TRV_ParseUnsigned(text.c_str(), TRV_RULE_LOGIC_NOT, &logic) ||
        (logic > TRV_RULE_LOGIC_AND && logic != list->GetRuleLogic())) {
        AddErrorMessage(webData, 200, 1, "Invalid rules logic - %s", TRV_FormatHtmlString(text.c_str()).c_str());
        return 0;
    }
    list->SetRuleLogic(static_cast<uint32_t>(logic));
    return 1;
}

// ---- one rule

int TRV_HbkWebSrv::AddCommandRule(tagTRV_HTTP_WEB_DATA* webData)
{
    return CommandRulePage(webData, 1);
}

int TRV_HbkWebSrv::EditCommandRule(tagTRV_HTTP_WEB_DATA* webData)
{
    return CommandRulePage(webData, 0);
}

int TRV_HbkWebSrv::CommandRulePage(tagTRV_HTTP_WEB_DATA* webData, int add)
{
    uint32_t commandId = 0;
    TRV_CommandInfo info;
    if (!FindCommand(webData, &commandId, &info)) {
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::AddCommandRule: Invalid command ID - %lu",
                        static_cast<unsigned long>(commandId));
        return 1;
    }
    std::lock_guard<std::recursive_mutex> guard(m_ListLock);
    TRV_Operation* operation = FindTempOperation(webData, commandId);
    // Adding starts the session's copy when there is none; editing needs
    // the copy its link came from.
    if (!operation && add)
        operation = ReloadTempOperation(webData, &info, "AddCommandRule", "EditCommandRules");
    else if (!operation)
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::AddCommandRule: Cannot get temp operation for command - %lu",
                        static_cast<unsigned long>(commandId));
    if (!operation)
        return 1;
    return DoEditCommandRule(webData, &info, operation, add);
}

int TRV_HbkWebSrv::DoEditCommandRule(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info,
                                     TRV_Operation* operation, int add)
{
    std::lock_guard<std::recursive_mutex> guard(m_ListLock);
    const uint32_t commandId = info->GetId();
    std::string pid;
    if (!GetUrlParam(webData, "pid", &pid) || pid.empty()) {
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::EditCommandRule: Parent rule ID is missing");
        return 1;
    }
    TRV_SearchRule* parentRule = FindRule(operation, pid);
    if (!parentRule) {
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::EditCommandRule: Invalid parent rule ID - %s",
                        TRV_FormatHtmlString(pid.c_str()).c_str());
        return 1;
    }
    auto* parent = dynamic_cast<TRV_SearchRuleList*>(parentRule);
    if (!parent) {
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::EditCommandRule: Invalid parent rule type - %lu",
                        static_cast<unsigned long>(parentRule->GetRuleType()));
        return 1;
    }
    std::string rid;
    TRV_SearchRule* rule = nullptr;
    if (GetUrlParam(webData, "rid", &rid) && !rid.empty()) {
        rule = FindRule(operation, rid);
        if (!rule || rule->GetParent() != parent) {
            AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::EditCommandRule: Invalid rule ID - %s",
                            TRV_FormatHtmlString(rid.c_str()).c_str());
            return 1;
        }
    }
    const std::string sid = Sid(webData);
    const std::string parentId = TRV_UrlEncode(FullId(parent).c_str());
    char address[800];
    TRV_SearchRuleFactory factory(m_UserConfig, 1);
    TRV_HttpRules rules(m_Config, m_UserConfig, m_Params, this);
    TRV_HttpPage& page = webData->Reply->Page;

    if (webData->Request->GetMethod() != TRV_HTTP_POST) {
        if (!rule && !add) {
            AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::EditCommandRule: Invalid rule ID - %s", "");
            return 1;
        }
        if (rule && rule->GetRuleType() == TRV_RULE_TYPE_LIST) {
            snprintf(address, sizeof(address), "edit_command_rules?sid=%s&cid=%" PRIu32 "&rid=%s", sid.c_str(),
                     commandId, TRV_UrlEncode(FullId(rule).c_str()).c_str());
            return page.RedirectTo(address);
        }
        // The add page shows a new name rule that exists only once its
        // form is posted.
        std::unique_ptr<TRV_SearchRule> shown;
        if (!rule) {
            shown.reset(factory.CreateRule(TRV_RULE_TYPE_NAME));
            if (!shown) {
                AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::EditCommandRule: Cannot create file matching rule");
                return 1;
            }
        }
        const char* mode = add ? "add" : "edit";
        char title[64];
        snprintf(title, sizeof(title), "%s File Matching Rule", add ? "Add" : "Edit");
        page.AddScript("resources/rules.js", "text/javascript");
        if (!page.OpenPage(title))
            return 0;
        AddPageHeader(webData);
        AddCaption(webData, title);
        if (rule)
            snprintf(address, sizeof(address), "%s_command_rule?sid=%s&cid=%" PRIu32 "&pid=%s&rid=%s", mode,
                     sid.c_str(), commandId, parentId.c_str(), TRV_UrlEncode(FullId(rule).c_str()).c_str());
        else
            snprintf(address, sizeof(address), "%s_command_rule?sid=%s&cid=%" PRIu32 "&pid=%s", mode, sid.c_str(),
                     commandId, parentId.c_str());
        page.AddString("<form name='rule_form' method='POST' action='%s'>", TRV_FormatHtmlString(address).c_str());
        AddTokenField(webData);
        page.AddString("<input type=hidden id='submit_mode' name='submit_mode' value='SAVE'>");
        page.AddString("<table id='rule' border=0 padding=0 cellpadding=0 cellspacing=0 class='rule'>");
        if (!rules.ShowRule(&page, rule ? rule : shown.get()))
            return 0;
        page.AddString("</table>");
        page.AddString("<div class='toolbar'>");
        page.AddString("<input type='button' value='Save' data-call='saveRule'>");
        CloseFormToolbar(webData);
        return 1;
    }

    if (!ValidatePostToken(webData, ""))
        return 1;
    if (!rule && !add) {
        AddErrorMessage(webData, 200, 1, "Invalid rule ID - %s", TRV_FormatHtmlString(rid.c_str()).c_str());
        return 1;
    }
    std::string text;
    if (!GetPostText(webData, "rule_type", &text, 32)) {
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::AddCommandRule: cannot get rule type post data");
        return 1;
    }
    uint64_t number = 0;
    // Only the kinds of the form: a posted kind that runs programs or reads
    // other data is refused like any unknown one.
    if (!TRV_ParseUnsigned(text.c_str(), UINT32_MAX, &number) ||
        !TRV_HttpRules::IsRuleTypeOffered(static_cast<uint32_t>(number))) {
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::AddCommandRule: Unsupported rule type - %s",
                        TRV_FormatHtmlString(text.c_str()).c_str());
        return 1;
    }
    const uint32_t type = static_cast<uint32_t>(number);
    const bool fresh = !rule || rule->GetRuleType() != type;
    if (fresh && type == TRV_RULE_TYPE_LIST && Depth(parent) + 1 > TRV_RULE_LIST_MAX_DEPTH) {
        AddErrorMessage(webData, 200, 1, "Rule lists cannot be nested deeper than %u levels.",
                        static_cast<unsigned>(TRV_RULE_LIST_MAX_DEPTH));
        return 1;
    }
    // The operator: one the kind offers; after a change of kind a form
    // whose script did not run may still post the old kind's operator, and
    // the new rule keeps its own.
    int hasOperator = 0;
    uint32_t op = 0;
    if (GetPostText(webData, "rule_operator", &text, 32)) {
        if (TRV_ParseUnsigned(text.c_str(), UINT32_MAX, &number) &&
            TRV_HttpRules::IsOperatorOffered(type, static_cast<uint32_t>(number))) {
            hasOperator = 1;
            op = static_cast<uint32_t>(number);
        } else if (!fresh) {
            AddErrorMessage(webData, 200, 1, "Invalid rule operator - %s", TRV_FormatHtmlString(text.c_str()).c_str());
            return 1;
        }
    }
    // The values are checked on a rule of the kind as it will be (a new
    // one, or the rule itself) before the list changes.
    std::unique_ptr<TRV_SearchRule> scratch;
    TRV_SearchRule* checked = rule;
    if (fresh) {
        scratch.reset(factory.CreateRule(type));
        checked = scratch.get();
    }
    const uint32_t oldOperator = checked ? TRV_HttpRules::GetRuleOperator(checked) : 0;
    if (checked && hasOperator)
        TRV_HttpRules::SetRuleOperator(checked, op);
    if (!checked || !rules.SetRuleValue(checked, webData->Request, 0)) {
        if (checked && !fresh)
            TRV_HttpRules::SetRuleOperator(checked, oldOperator);
        AddErrorMessage(webData, 200, 1, "%s",
                        TRV_FormatHtmlString(checked ? rules.GetLastError().c_str()
                                                     : "TRV_HbkWebSrv::AddCommandRule: cannot create new rule object")
                            .c_str());
        return 1;
    }
    if (fresh) {
        const int made = rule ? parent->ReplaceRule(&factory, rule->GetRuleId(), type, &rule)
                              : parent->AddRule(&factory, type, &rule, TRV_RULE_APPEND, TRV_RULE_NEXT_ID);
        if (!made || !rule) {
            AddErrorMessage(webData, 200, 1,
                            add && rid.empty() ? "TRV_HbkWebSrv::EditCommandRule: Cannot create file matching rule"
                                               : "TRV_HbkWebSrv::AddCommandRule: cannot create new rule object");
            return 1;
        }
        if (hasOperator)
            TRV_HttpRules::SetRuleOperator(rule, op);
        rules.SetRuleValue(rule, webData->Request, 0);
    }
    const std::string ruleId = FullId(rule);
    GetPostText(webData, "submit_mode", &text, 260);
    struct Picker {
        const char* Mode;
        int (TRV_HbkWebSrv::*Member)(tagTRV_HTTP_WEB_DATA*);
    };
    const Picker pickers[] = {{"SELECT-CATEGORY", &TRV_HbkWebSrv::CommandRuleSelectCategory},
                              {"SELECT-ATTRIBUTES", &TRV_HbkWebSrv::RuleSelectAttributes},
                              {"SELECT-EXIF", &TRV_HbkWebSrv::RuleSelectExifTag},
                              {"SELECT-NESTED-RULES", &TRV_HbkWebSrv::RuleSelectNestedRules}};
    for (const Picker& picker : pickers) {
        if (text == picker.Mode) {
            // The picker's page, as its GET shows it, for this rule.
            webData->Request->SetMethod(TRV_HTTP_GET);
            webData->UrlParams->DeleteField("rid");
            webData->UrlParams->AddField("rid", ruleId.c_str(), 1);
            return (this->*picker.Member)(webData);
        }
    }
    if (!TRV_HttpRules::IsRuleComplete(rule)) {
        AddErrorMessage(webData, 200, 1, "Enter a file search criteria.");
        return 1;
    }
    snprintf(address, sizeof(address), "edit_command_rules?sid=%s&cid=%" PRIu32 "&rid=%s", sid.c_str(), commandId,
             parentId.c_str());
    return page.RedirectTo(address);
}

int TRV_HbkWebSrv::DeleteCommandRule(tagTRV_HTTP_WEB_DATA* webData)
{
    uint32_t commandId = 0;
    TRV_CommandInfo info;
    if (!FindCommand(webData, &commandId, &info)) {
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::DeleteCommandRule: Invalid command ID - %lu",
                        static_cast<unsigned long>(commandId));
        return 1;
    }
    const int post = webData->Request->GetMethod() == TRV_HTTP_POST;
    if (post && !ValidatePostToken(webData, ""))
        return 1;
    std::lock_guard<std::recursive_mutex> guard(m_ListLock);
    TRV_Operation* operation = FindTempOperation(webData, commandId);
    if (!operation) {
        AddErrorMessage(webData, 200, 1,
                        "TRV_HbkWebSrv::DeleteCommandRule: Cannot get temp operation for command - %lu",
                        static_cast<unsigned long>(commandId));
        return 1;
    }
    std::string rid;
    if (!GetUrlParam(webData, "rid", &rid)) {
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::DeleteCommandRule: cannot access rule ID");
        return 1;
    }
    TRV_SearchRule* rule = FindRule(operation, rid);
    if (!rule) {
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::DeleteCommandRule: invalid rule ID - %s",
                        TRV_FormatHtmlString(rid.c_str()).c_str());
        return 1;
    }
    TRV_SearchRuleList* parent = rule->GetParent();
    if (!parent) {
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::DeleteCommandRule: internal error");
        return 1;
    }
    const std::string sid = Sid(webData);
    const std::string parentId = TRV_UrlEncode(FullId(parent).c_str());
    char address[800];
    TRV_HttpPage& page = webData->Reply->Page;
    if (!post) {
        // The link only asks; the rule goes with the form's POST.
        std::vector<char> description(TRV_HTTP_RULE_VALUE_SIZE, '\0');
        if (TRV_HttpRules::IsRuleComplete(rule) &&
            !rule->BuildDescription(description.data(), TRV_HTTP_RULE_VALUE_SIZE))
            description[0] = '\0';
        if (!page.OpenPage("Delete File Matching Rule"))
            return 0;
        AddPageHeader(webData);
        snprintf(address, sizeof(address), "delete_command_rule?sid=%s&cid=%" PRIu32 "&pid=%s&rid=%s", sid.c_str(),
                 commandId, parentId.c_str(), TRV_UrlEncode(rid.c_str()).c_str());
        page.AddString("<form method='POST' action='%s'>", TRV_FormatHtmlString(address).c_str());
        AddTokenField(webData);
        page.AddString("<div class='error_message' style='margin-top: 160px; margin-bottom: 20px; "
                       "font-weight: normal;'>");
        page.AddString("<p><b>Delete File Matching Rule</b> - %s</p>",
                       TRV_FormatHtmlString(ShortText(description.data(), 80).c_str()).c_str());
        page.AddString("<p>Are you sure you would like to delete the rule?</p>");
        page.AddString("</div>");
        CloseFormPage(webData, "Yes", "No");
        return 1;
    }
    // A nested list goes with its rules.
    parent->DeleteRule(rule->GetRuleId());
    snprintf(address, sizeof(address), "edit_command_rules?sid=%s&cid=%" PRIu32 "&rid=%s", sid.c_str(), commandId,
             parentId.c_str());
    return page.RedirectTo(address);
}

// ---- the selection pages

TRV_SearchRule* TRV_HbkWebSrv::FindEditedRule(tagTRV_HTTP_WEB_DATA* webData, const char* member,
                                              const char* ruleMember, uint32_t* commandId)
{
    TRV_CommandInfo info;
    if (!FindCommand(webData, commandId, &info)) {
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::%s: Invalid command ID - %lu", member,
                        static_cast<unsigned long>(*commandId));
        return nullptr;
    }
    TRV_Operation* operation = FindTempOperation(webData, *commandId);
    if (!operation) {
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::%s: Cannot get temp operation for command - %lu", member,
                        static_cast<unsigned long>(*commandId));
        return nullptr;
    }
    std::string rid;
    GetUrlParam(webData, "rid", &rid);
    TRV_SearchRule* rule = FindRule(operation, rid);
    if (!rule)
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::%s: Invalid rule ID - %s", ruleMember,
                        TRV_FormatHtmlString(rid.c_str()).c_str());
    return rule;
}

int TRV_HbkWebSrv::CommandRuleSelectCategory(tagTRV_HTTP_WEB_DATA* webData)
{
    return SelectRuleValue(webData, "CommandRuleSelectCategory", "RuleSelectCategory", &TRV_HttpRules::RuleSelectCategory);
}

int TRV_HbkWebSrv::RuleSelectAttributes(tagTRV_HTTP_WEB_DATA* webData)
{
    return SelectRuleValue(webData, "RuleSelectAttributes", "RuleSelectAttributes",
                           &TRV_HttpRules::RuleSelectAttributes);
}

int TRV_HbkWebSrv::RuleSelectExifTag(tagTRV_HTTP_WEB_DATA* webData)
{
    return SelectRuleValue(webData, "RuleSelectExifTag", "RuleSelectExifTag", &TRV_HttpRules::RuleSelectExifTag);
}

int TRV_HbkWebSrv::SelectRuleValue(tagTRV_HTTP_WEB_DATA* webData, const char* member, const char* ruleMember,
                                   int (TRV_HttpRules::*page)(tagTRV_HTTP_WEB_DATA*, TRV_SearchRule*, uint32_t))
{
    std::lock_guard<std::recursive_mutex> guard(m_ListLock);
    uint32_t commandId = 0;
    TRV_SearchRule* rule = FindEditedRule(webData, member, ruleMember, &commandId);
    if (!rule)
        return 1;
    TRV_HttpRules rules(m_Config, m_UserConfig, m_Params, this);
    return (rules.*page)(webData, rule, commandId);
}

int TRV_HbkWebSrv::RuleSelectNestedRules(tagTRV_HTTP_WEB_DATA* webData)
{
    std::lock_guard<std::recursive_mutex> guard(m_ListLock);
    uint32_t commandId = 0;
    TRV_SearchRule* rule = FindEditedRule(webData, "RuleSelectNestedRules", "RuleSelectNestedRules", &commandId);
    if (!rule)
        return 1;
    if (!dynamic_cast<TRV_SearchRuleList*>(rule)) {
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::RuleSelectNestedRules: Invalid rule type - %lu",
                        static_cast<unsigned long>(rule->GetRuleType()));
        return 1;
    }
    char address[640];
    snprintf(address, sizeof(address), "edit_command_rules?sid=%s&cid=%" PRIu32 "&rid=%s", Sid(webData).c_str(),
             commandId, TRV_UrlEncode(FullId(rule).c_str()).c_str());
    return webData->Reply->Page.RedirectTo(address);
}

int TRV_HbkWebSrv::PluginGetCategories(tagTRV_HTTP_WEB_DATA* webData)
{
    TRV_HttpRules rules(m_Config, m_UserConfig, m_Params, this);
    return rules.PluginGetCategories(webData);
}
