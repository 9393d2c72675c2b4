// The file-matching rules of an options page: a list of the rules of one
// rule list (under the page's title), "Edit" opening the rule rows dialog on
// the list, "Delete" removing the selected rules, and the match combo box.
// Rules edited or deleted change the bound list at once (a cancelled options
// dialog keeps them); only the match choice waits for UpdateSearchOperation.
// The list and the configurations are borrowed. GUI thread only.
#pragma once

#include <QWidget>

class QComboBox;
class QTreeWidget;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SearchRuleList;
class TRV_ToolButton;

class TRV_OptionsRulesEditor : public QWidget {
public:
    TRV_OptionsRulesEditor(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                           TRV_ConfigObj* profile, TRV_SearchRuleList* rules, const char* title);

    // The match combo from the list's logic, the rows from its rules. 1.
    int UpdateWidget();
    // The match combo's choice becomes the list's logic. 1.
    int UpdateSearchOperation();

    // Opens the rule rows dialog on the list; when it is accepted the list
    // holds its rows. A list holding rules the rows cannot show (nested
    // lists) is refused with a message.
    void EditRules();
    // Deletes the selected rules from the list.
    void DeleteRules();

    QTreeWidget* GetView() const { return m_View; }
    QComboBox* GetMatchBox() const { return m_MatchBox; }
    TRV_ToolButton* GetEditButton() const { return m_EditButton; }
    TRV_ToolButton* GetDeleteButton() const { return m_DeleteButton; }

    static constexpr const char* kNestedMessage =
        "The rules hold nested rule lists, which cannot be edited here.";

private:
    int FillRows();

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_SearchRuleList* m_Rules;
    QTreeWidget* m_View;
    QComboBox* m_MatchBox;
    TRV_ToolButton* m_EditButton;
    TRV_ToolButton* m_DeleteButton;
};
