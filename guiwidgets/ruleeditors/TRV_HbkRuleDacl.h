// The kind widget of the file permission rule: the operator box, the
// description of the picked permissions and the button that opens the
// permission dialog. The permission list, the modes and the user name are
// held here until they are stored; the widget owns its list. GUI thread
// only.
#pragma once

#include "ruleeditors/TRV_HbkSearchRuleWidget.h"
#include "ruleeditors/TRV_SearchRuleSelection.h"


class QLineEdit;
class QToolButton;

class TRV_HbkRuleDacl : public TRV_HbkSearchRuleWidget {
    Q_OBJECT

public:
    TRV_HbkRuleDacl(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType);

    int Validate() override;
    int UpdateSearchRule(TRV_SearchRule* rule) override;
    int UpdateWidget(TRV_SearchRule* rule) override;

    const TRV_List<unsigned long>* GetPermissions() const { return m_Selection.GetPermissions(); }
    QLineEdit* GetDescriptionEdit() const { return m_DescriptionEdit; }
    QToolButton* GetSelectButton() const { return m_SelectButton; }

public slots:
    void SelectPermissionsClicked();

private:
    TRV_SearchRuleSelection m_Selection;
    QLineEdit* m_DescriptionEdit = nullptr;
    QToolButton* m_SelectButton = nullptr;
};
