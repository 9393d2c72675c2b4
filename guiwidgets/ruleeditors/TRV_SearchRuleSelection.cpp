/*
 * Keeps the values of rules that are picked in a dialog instead of typed: attribute mask, week-day
 * mask, permissions with modes and user, or category texts. Reset or Load comes first, as it sets
 * the kind by which Select, IsSelected and DescribeOr choose their branch; Store goes by the type
 * of the rule it is given. The fields of all kinds lie side by side in one object, and a branch
 * touches only those of its own kind. Tables of member pointers tie the mode and category fields
 * to the rule's getters and setters.
 */
#include "ruleeditors/TRV_SearchRuleSelection.h"

#include <QDialog>

#include <cstdio>

#include "common/TRV_HbkSecurityDescr.h"
#include "ruleeditors/TRV_ClsClassTreeDlg.h"
#include "ruleeditors/TRV_HbkSearchRuleAttrDlg.h"
#include "ruleeditors/TRV_SearchRuleDaclDlg.h"
#include "ruleeditors/TRV_SearchRuleWDayDlg.h"
#include "rules/TRV_SearchRule.h"
#include "rules/kinds/TRV_SearchRuleAttr.h"
#include "rules/kinds/TRV_SearchRuleClass.h"
#include "rules/kinds/TRV_SearchRuleDacl.h"
#include "rules/kinds/TRV_SearchRuleWDay.h"
#include "text/TRV_Time.h"

namespace {

using Selection = TRV_SearchRuleSelection;

// The rule types each selection serves.
struct KindRow {
    Selection::Kind Kind;
    uint32_t Types[3];
    // The number of slots in use. The rest of Types is zero-filled and must stay out of the
    // comparison, or type code 0 would match a row with a free slot.
    uint32_t TypeCount;
};

constexpr KindRow kKinds[] = {
    {Selection::KindAttributes, {TRV_RULE_TYPE_ATTR}, 1},
    {Selection::KindWeekDays, {TRV_RULE_TYPE_AWDAY, TRV_RULE_TYPE_CWDAY, TRV_RULE_TYPE_MWDAY}, 3},
    {Selection::KindPermissions, {TRV_RULE_TYPE_DACL}, 1},
    {Selection::KindCategory, {TRV_RULE_TYPE_CATEGORY}, 1},
};

// The permission modes: their start values and the rule's accessors.
struct ModeRow {
    uint32_t Initial;
    uint32_t (TRV_SearchRuleDacl::*Get)() const;
    void (TRV_SearchRuleDacl::*Set)(uint32_t);
};

// The index is shared with m_Modes, which Select addresses by ModeAccess, ModeMatch and ModeUser,
// so the rows must stay in the order of those constants. A swapped pair would show one mode in the
// box of another.
constexpr ModeRow kModes[Selection::PermissionModes] = {
    {TRV_DACL_ACCESS_ALLOW, &TRV_SearchRuleDacl::GetAccessMode, &TRV_SearchRuleDacl::SetAccessMode},
    {TRV_DACL_MATCH_ANY, &TRV_SearchRuleDacl::GetMatchMode, &TRV_SearchRuleDacl::SetMatchMode},
    {0, &TRV_SearchRuleDacl::GetUserMode, &TRV_SearchRuleDacl::SetUserMode},
};

// The category texts and the rule's accessors.
struct CategoryRow {
    const char* (TRV_SearchRuleClass::*Get)() const;
    int (TRV_SearchRuleClass::*Set)(const char*);
};

// Indexed like m_Category, so the order must agree with CategoryModule, CategoryGroup,
// CategoryClass and CategoryDisplay.
constexpr CategoryRow kCategoryTexts[Selection::CategoryTexts] = {
    {&TRV_SearchRuleClass::GetModuleName, &TRV_SearchRuleClass::SetModuleName},
    {&TRV_SearchRuleClass::GetGroupName, &TRV_SearchRuleClass::SetGroupName},
    {&TRV_SearchRuleClass::GetClassName, &TRV_SearchRuleClass::SetClassName},
    {&TRV_SearchRuleClass::GetDisplayName, &TRV_SearchRuleClass::SetDisplayName},
};

void CopyText(char (&field)[260], const char* text)
{
    // Always terminates and cuts what does not fit: a text of 300 bytes keeps its first 259. Null
    // becomes an empty text.
    snprintf(field, sizeof(field), "%s", text ? text : "");
}

}  // namespace

TRV_SearchRuleSelection::~TRV_SearchRuleSelection()
{
    m_Permissions.Clear();
}

TRV_SearchRuleSelection::Kind TRV_SearchRuleSelection::KindOf(uint32_t ruleType)
{
    for (const KindRow& row : kKinds) {
        for (uint32_t i = 0; i < row.TypeCount; ++i) {
            if (row.Types[i] == ruleType)
                return row.Kind;
        }
    }
    return KindNone;
}

// Clears the values of all kinds, not only the new one, so nothing is carried over when the rule
// type changes. A type outside the table gives KindNone, for which Select and IsSelected return 0
// and DescribeOr returns the prompt.
void TRV_SearchRuleSelection::Reset(uint32_t ruleType)
{
    m_Kind = KindOf(ruleType);
    m_AttrMask = 0;
    m_WDayMask = 0;
    for (uint32_t i = 0; i < PermissionModes; ++i)
        m_Modes[i] = kModes[i].Initial;
    m_UserName[0] = '\0';
    m_Permissions.Clear();
    for (char(&text)[260] : m_Category)
        text[0] = '\0';
}

// Both the type code and the class have to fit; the cast guards against a rule whose code and
// class disagree. Kind, values and *op are written only after the cast has succeeded, so a result
// of 0 leaves the selection and the caller's operator as they were. Fields of other kinds keep
// their content.
int TRV_SearchRuleSelection::Load(const TRV_SearchRule* rule, uint32_t* op)
{
    switch (KindOf(rule->GetRuleType())) {
    case KindAttributes:
        if (auto* attr = dynamic_cast<const TRV_SearchRuleAttr*>(rule)) {
            m_Kind = KindAttributes;
            *op = attr->GetOperator();
            m_AttrMask = attr->GetMask();
            return 1;
        }
        return 0;
    case KindWeekDays:
        if (auto* wday = dynamic_cast<const TRV_SearchRuleWDay*>(rule)) {
            m_Kind = KindWeekDays;
            *op = wday->GetOperator();
            m_WDayMask = wday->GetDaysMask();
            return 1;
        }
        return 0;
    case KindPermissions:
        if (auto* dacl = dynamic_cast<const TRV_SearchRuleDacl*>(rule)) {
            m_Kind = KindPermissions;
            *op = dacl->GetOperator();
            for (uint32_t i = 0; i < PermissionModes; ++i) {
                const auto get = kModes[i].Get;
                m_Modes[i] = (dacl->*get)();
            }
            CopyText(m_UserName, dacl->GetUserName());
            m_Permissions.Clear();
            TRV_CopyList(dacl->GetPermissionList(), &m_Permissions);
            return 1;
        }
        return 0;
    case KindCategory:
        if (auto* category = dynamic_cast<const TRV_SearchRuleClass*>(rule)) {
            m_Kind = KindCategory;
            *op = category->GetOperator();
            for (uint32_t i = 0; i < CategoryTexts; ++i) {
                const auto get = kCategoryTexts[i].Get;
                CopyText(m_Category[i], (category->*get)());
            }
            return 1;
        }
        return 0;
    case KindNone:
        break;
    }
    return 0;
}

// The caller must pass a rule of the kind held here, since m_Kind is not compared: a week-day rule
// given to a selection reset for permissions would receive the day mask 0. A result of 0 does not
// mean an untouched rule, because the operator is set before the steps that can fail.
int TRV_SearchRuleSelection::Store(TRV_SearchRule* rule, uint32_t op)
{
    switch (KindOf(rule->GetRuleType())) {
    case KindAttributes:
        if (auto* attr = dynamic_cast<TRV_SearchRuleAttr*>(rule)) {
            attr->SetOperator(op);
            attr->SetMask(m_AttrMask);
            return 1;
        }
        return 0;
    case KindWeekDays:
        if (auto* wday = dynamic_cast<TRV_SearchRuleWDay*>(rule)) {
            wday->SetOperator(op);
            wday->SetDaysMask(m_WDayMask);
            return 1;
        }
        return 0;
    case KindPermissions:
        if (auto* dacl = dynamic_cast<TRV_SearchRuleDacl*>(rule)) {
            dacl->SetOperator(op);
            // The source comes first, so the arguments are the reverse of those in Load. If the
            // copy fails, the rule's modes and user name are still the old ones.
            if (!TRV_CopyList(&m_Permissions, dacl->GetPermissionList()))
                return 0;
            for (uint32_t i = 0; i < PermissionModes; ++i) {
                const auto set = kModes[i].Set;
                (dacl->*set)(m_Modes[i]);
            }
            dacl->SetUserName(m_UserName);
            return 1;
        }
        return 0;
    case KindCategory:
        if (auto* category = dynamic_cast<TRV_SearchRuleClass*>(rule)) {
            category->SetOperator(op);
            for (uint32_t i = 0; i < CategoryTexts; ++i) {
                const auto set = kCategoryTexts[i].Set;
                // Stops at the first text refused; those before it stay stored. If the group name
                // fails, the module name is already new while class and display name are still
                // old.
                if (!(category->*set)(m_Category[i]))
                    return 0;
            }
            return 1;
        }
        return 0;
    case KindNone:
        break;
    }
    return 0;
}

// Returns 1 when the user has confirmed new values. In the first three kinds the fields are
// written only after the dialog was accepted, so Cancel keeps the earlier selection. The
// configuration, profile and module arguments matter only to the category dialog.
int TRV_SearchRuleSelection::Select(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                    TRV_ConfigObj* profile, int allModules)
{
    switch (m_Kind) {
    case KindAttributes: {
        TRV_HbkSearchRuleAttrDlg dialog(parent);
        dialog.SetAttributes(m_AttrMask);
        if (dialog.exec() != QDialog::Accepted)
            return 0;
        dialog.GetAttributes(&m_AttrMask);
        return 1;
    }
    case KindWeekDays: {
        TRV_SearchRuleWDayDlg dialog(parent);
        dialog.FillDialog(m_WDayMask);
        if (dialog.exec() != QDialog::Accepted)
            return 0;
        dialog.GetData(&m_WDayMask);
        return 1;
    }
    case KindPermissions: {
        TRV_SearchRuleDaclDlg dialog(parent);
        dialog.FillDialog(&m_Permissions, m_Modes[ModeAccess], m_Modes[ModeMatch], m_Modes[ModeUser], m_UserName);
        if (dialog.exec() != QDialog::Accepted)
            return 0;
        // GetData writes through unsigned long pointers, and that type is 64 bits wide on some
        // platforms, so the modes pass through a local array before being narrowed.
        unsigned long modes[PermissionModes] = {};
        dialog.GetData(&m_Permissions, &modes[ModeAccess], &modes[ModeMatch], &modes[ModeUser], m_UserName,
                       sizeof(m_UserName));
        for (uint32_t i = 0; i < PermissionModes; ++i)
            m_Modes[i] = static_cast<uint32_t>(modes[i]);
        return 1;
    }
    case KindCategory:
        // Runs its dialog itself and works directly on the four text buffers; its result is passed
        // on unchanged.
        return TRV_ClsClassTreeDlg::PickCategory(parent, config, userConfig, profile, allModules,
                                                 m_Category[CategoryModule], m_Category[CategoryGroup],
                                                 m_Category[CategoryClass], m_Category[CategoryDisplay]);
    case KindNone:
        break;
    }
    return 0;
}

int TRV_SearchRuleSelection::IsSelected() const
{
    switch (m_Kind) {
    case KindAttributes:
        return m_AttrMask ? 1 : 0;
    case KindWeekDays:
        return m_WDayMask ? 1 : 0;
    case KindPermissions:
        return m_Permissions.Count() ? 1 : 0;
    case KindCategory:
        // A category needs its module and at least a group or a class: module and class without a
        // group give 1, the module alone gives 0. The display name does not count.
        return m_Category[CategoryModule][0] && (m_Category[CategoryGroup][0] || m_Category[CategoryClass][0]) ? 1 : 0;
    case KindNone:
        break;
    }
    return 0;
}

std::string TRV_SearchRuleSelection::DescribeOr(const char* prompt) const
{
    std::string text;
    switch (m_Kind) {
    case KindAttributes:
        text = DescribeAttributes(m_AttrMask);
        break;
    case KindWeekDays:
        text = DescribeWeekDays(m_WDayMask);
        break;
    case KindPermissions: {
        // The rule's own description (a rule read without permissions has
        // one too; the dialog gives none back): the trustee counts only
        // with a name.
        char description[260];
        const uint32_t withUser = m_Modes[ModeUser] != 0 && m_UserName[0] ? 1 : 0;
        // If no description can be built the text stays empty, and the prompt appears in its
        // place.
        if (TRV_BuildDaclRuleDescription(m_Modes[ModeAccess], const_cast<TRV_List<unsigned long>*>(&m_Permissions),
                                         withUser, m_UserName, description, sizeof(description)))
            text = description;
        break;
    }
    case KindCategory:
        text = m_Category[CategoryDisplay];
        break;
    case KindNone:
        break;
    }
    return text.empty() ? std::string(prompt ? prompt : "") : text;
}

std::string TRV_SearchRuleSelection::DescribeAttributes(uint32_t mask)
{
    char names[260];
    TRV_SearchRuleAttr::BuildAttributeNames(mask, names, sizeof(names));
    return names;
}

std::string TRV_SearchRuleSelection::DescribeWeekDays(uint32_t mask)
{
    std::string text;
    // Bit n stands for day n. Mask 65 has bits 0 and 6 set and gives the names of days 0 and 6
    // with one blank between them; higher bits are ignored. Mask 0 gives an empty text, which
    // makes DescribeOr return its prompt.
    for (uint32_t day = 0; day < 7; ++day) {
        if (mask & (1u << day)) {
            if (!text.empty())
                text += ' ';
            text += TRV_GetWeekDayName(day);
        }
    }
    return text;
}
