// The rules list widget: edits one file-matching rule list as a small tree
// (one row per rule or nested list, its kind icon and description), with the
// list's logic in a combo box and Add, Edit, Delete buttons and a context
// menu. Rules are added and changed in the criteria chooser, nested lists in
// a nested rules dialog. Rule edits change the caller's list at once; the
// logic is written only by UpdateSearchOperation. The list and the
// configurations are borrowed and must outlive the widget. GUI thread only.
#pragma once

#include "ruleeditors/TRV_SearchRulesWidget.h"

class QComboBox;
class QContextMenuEvent;
class QTreeWidgetItem;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkRulesView;
class TRV_HbkSearchRuleDlg;
class TRV_SearchRuleList;
class TRV_ToolButton;

class TRV_HbkSearchRules : public TRV_SearchRulesWidget {
    Q_OBJECT

public:
    TRV_HbkSearchRules(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                       TRV_SearchRuleList* list, const char* title);

    // Selects the list's logic and rebuilds the rows.
    int UpdateWidget() override;
    // Stores the chosen logic into the list (a list whose logic the box
    // does not show keeps it).
    int UpdateSearchOperation() override;
    int ContextMenuEvent(QContextMenuEvent* event);

    TRV_SearchRuleList* GetRuleList() const { return m_List; }
    TRV_HbkRulesView* GetRulesView() const { return m_View; }
    QComboBox* GetLogicBox() const { return m_LogicBox; }
    TRV_ToolButton* GetAddButton() const { return m_AddButton; }
    TRV_ToolButton* GetEditButton() const { return m_EditButton; }
    TRV_ToolButton* GetDeleteButton() const { return m_DeleteButton; }

public slots:
    void RuleClicked(QTreeWidgetItem* item, int column);
    void AddRule();
    void AddRuleList();
    void DeleteRule();
    void EditRule();

protected:
    int CreateRuleList(const char* title);
    int UpdateRuleList();

private:
    // The id of the selected row's entry; 0 when no row is selected.
    int SelectedId(uint32_t* id) const;
    // Runs the nested rules dialog on a copy of the nested list and, on Ok,
    // copies it back; 1 when it was accepted.
    int EditNestedList(TRV_SearchRuleList* nested);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    TRV_SearchRuleList* m_List;
    QVBoxLayout* m_Layout = nullptr;
    TRV_HbkRulesView* m_View = nullptr;
    TRV_ToolButton* m_AddButton = nullptr;
    TRV_ToolButton* m_EditButton = nullptr;
    TRV_ToolButton* m_DeleteButton = nullptr;
    QComboBox* m_LogicBox = nullptr;
};
