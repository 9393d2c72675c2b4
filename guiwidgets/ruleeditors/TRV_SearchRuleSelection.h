// The value of a selection rule kind - file attributes, week days, file
// permissions or a file category - as a rule row or a kind widget holds it
// between its selection dialog and the rule. One table says which rule
// types each selection serves and which dialog picks it; the permission
// fields and the category texts are tables too, so that resetting, loading
// and storing walk the same rows. Owned by its row or widget; GUI thread
// only.
#pragma once

#include <cstdint>
#include <string>

#include "containers/TRV_List.h"

class QWidget;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SearchRule;

class TRV_SearchRuleSelection {
public:
    enum Kind : uint32_t { KindNone, KindAttributes, KindWeekDays, KindPermissions, KindCategory };
    // The category texts, in the order of the class tree's answer.
    enum CategoryText : uint32_t { CategoryModule, CategoryGroup, CategoryClass, CategoryDisplay, CategoryTexts };
    // The permission modes besides the trustee's name.
    enum PermissionMode : uint32_t { ModeAccess, ModeMatch, ModeUser, PermissionModes };

    TRV_SearchRuleSelection() = default;
    ~TRV_SearchRuleSelection();
    TRV_SearchRuleSelection(const TRV_SearchRuleSelection&) = delete;
    TRV_SearchRuleSelection& operator=(const TRV_SearchRuleSelection&) = delete;

    // The selection kind of a rule type (KindNone for the other types).
    static Kind KindOf(uint32_t ruleType);

    // Starts the kind of the rule type afresh: no attributes, no days, the
    // granting access mode with no permissions, matching any permission for
    // every user, no category.
    void Reset(uint32_t ruleType);
    // Takes the values and the operator of a rule of a selection kind; 0
    // for a rule of another type.
    int Load(const TRV_SearchRule* rule, uint32_t* op);
    // Writes the values and the operator into a rule of the current kind;
    // 0 for a rule of another type or a failed copy.
    int Store(TRV_SearchRule* rule, uint32_t op);
    // Runs the kind's dialog over the parent with the values; on OK the
    // values are the dialog's and the result 1, on Cancel (or a category
    // tree that cannot load) 0 with the values unchanged. The
    // configurations, the profile and allModules serve the category tree.
    int Select(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
               int allModules);

    // 1 when there is something to match: a bit, a day, a permission, or a
    // plug-in with a group or class.
    int IsSelected() const;
    // The words of the selection ("ARCHIVE READONLY", "Sunday Saturday",
    // the permission rule's description, the category's display name),
    // or the prompt when there is none.
    std::string DescribeOr(const char* prompt) const;

    // The names of the attribute bits and of the week days (bit 0 Sunday),
    // in their order, one blank between them.
    static std::string DescribeAttributes(uint32_t mask);
    static std::string DescribeWeekDays(uint32_t mask);

    Kind GetKind() const { return m_Kind; }
    uint32_t GetAttributeMask() const { return m_AttrMask; }
    uint32_t GetWeekDayMask() const { return m_WDayMask; }
    uint32_t GetMode(PermissionMode mode) const { return m_Modes[mode]; }
    const char* GetUserName() const { return m_UserName; }
    const TRV_List<unsigned long>* GetPermissions() const { return &m_Permissions; }
    const char* GetCategoryText(CategoryText text) const { return m_Category[text]; }

private:
    Kind m_Kind = KindNone;
    uint32_t m_AttrMask = 0;
    uint32_t m_WDayMask = 0;
    uint32_t m_Modes[PermissionModes] = {1, 0, 0};
    char m_UserName[260] = {};
    TRV_List<unsigned long> m_Permissions;
    char m_Category[CategoryTexts][260] = {};
};
