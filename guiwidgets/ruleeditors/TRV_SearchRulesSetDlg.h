// The rule sets dialog: edits a set of named rule lists (the custom rules by
// which the result windows group their files). Lists are added, renamed and
// deleted here; the rules of one list are edited in the rule list dialog.
// Everything works on a private copy of the caller's set, which is copied
// back only by UpdateSet after Ok, so Cancel discards every change. GUI
// thread only.
#pragma once

#include <QDialog>

#include <string>

#include "rules/TRV_SearchRuleSet.h"

class QContextMenuEvent;
class QTreeWidgetItem;
class QVBoxLayout;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SearchRulesSetView;
class TRV_ToolButton;

class TRV_SearchRulesSetDlg : public QDialog {
    Q_OBJECT

public:
    TRV_SearchRulesSetDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, const char* title,
                          const char* noun);
    ~TRV_SearchRulesSetDlg() override;

    // Replaces the working copy by a copy of the set; 0 when the copy fails.
    int FillDialog(TRV_SearchRuleSet* set);
    // Replaces the set's content by a copy of the working copy.
    int UpdateSet(TRV_SearchRuleSet* set);
    int ContextMenuEvent(QContextMenuEvent* event);

    TRV_SearchRulesSetView* GetListView() const { return m_View; }
    const TRV_SearchRuleSet* GetWorkingCopy() const { return &m_Set; }

public slots:
    void RuleListClicked(QTreeWidgetItem* item, int column);
    void AddRuleList();
    void EditRuleList();
    void RenameRuleList();
    void DeleteRuleList();
    void DeleteAllRuleLists();

protected:
    int UpdateSetView();

private:
    // The name of the selected row (false when none is selected) and the
    // list of the working copy with that name.
    bool SelectedName(std::string* name) const;
    TRV_SearchRuleSet::Node* FindList(const std::string& name) const;

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_SearchRuleSet m_Set;
    std::string m_Noun;
    QVBoxLayout* m_Layout = nullptr;
    TRV_SearchRulesSetView* m_View = nullptr;
    TRV_ToolButton* m_AddButton = nullptr;
    TRV_ToolButton* m_EditButton = nullptr;
    TRV_ToolButton* m_DeleteButton = nullptr;
    TRV_ToolButton* m_OkButton = nullptr;
    TRV_ToolButton* m_CancelButton = nullptr;
};
