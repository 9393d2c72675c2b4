// The criteria chooser "Advanced File Search Criteria": a list of rule kinds
// and, below it, the kind widget of the chosen kind, in which the user enters
// the rule's values. The rules list widget runs it to add and to edit a
// rule and, after Ok, lets the shown kind widget write into the rule. The
// dialog owns the kind widget it shows. GUI thread only.
#pragma once

#include <QDialog>

#include "core/TRV_Object.h"
#include "ruleeditors/TRV_HbkSearchRuleFact.h"

class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class QToolButton;
class TRV_HbkSearchRuleWidget;
class TRV_SearchRule;

class TRV_HbkSearchRuleDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_HbkSearchRuleDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);
    ~TRV_HbkSearchRuleDlg() override;

    // Chooses the rule's kind and loads the rule into its widget; 0, with
    // the dialog as it was, for a kind the list does not offer.
    int FillDialog(TRV_SearchRule* rule);
    // The kind widget now shown (null when none could be made).
    TRV_HbkSearchRuleWidget* GetRuleWidget() const { return m_RuleWidget; }

    QTreeWidget* GetRuleTypeList() const { return m_TypeList; }
    QToolButton* GetOkButton() const { return m_OkButton; }

public slots:
    void RuleTypeSelected(QTreeWidgetItem* item, int column);
    void Accept();

protected:
    int CreateRuleTypeList();
    int AddRuleType(unsigned long ruleType, const char* description);
    int FillRuleTypes();

private:
    TRV_HbkSearchRuleFact m_Factory;
    QVBoxLayout* m_Layout = nullptr;
    QTreeWidget* m_TypeList = nullptr;
    QToolButton* m_OkButton = nullptr;
    TRV_HbkSearchRuleWidget* m_RuleWidget = nullptr;
};
