// The kind widget of the file permission rule: the operator box, the
// description of the picked permissions and the button that opens the
// permission dialog. The permission list, the modes and the user name are
// held here until they are stored; the widget owns its list. GUI thread
// only.
#pragma once

#include "ruleeditors/TRV_HbkRuleSelectionWidget.h"

class QToolButton;

class TRV_HbkRuleDacl : public TRV_HbkRuleSelectionWidget {
    Q_OBJECT

public:
    TRV_HbkRuleDacl(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                    const tagTRV_RULE_ROW_HOST* row = nullptr);

    const TRV_List<unsigned long>* GetPermissions() const { return m_Selection.GetPermissions(); }
    QToolButton* GetSelectButton() const { return m_SelectButton; }

public slots:
    void SelectPermissionsClicked();

protected:
    int RunChooserSelection() override;

private:
    QToolButton* m_SelectButton = nullptr;
};
