// The kind widget of a nested rule list, which only the rule rows offer:
// the logic box, a read-only count of the nested rules and the "..." button
// that edits them in a rule list dialog of their own. The widget owns the
// list it edits until it is stored. GUI thread only.
#pragma once

#include <memory>

#include "ruleeditors/TRV_HbkSearchRuleWidget.h"

class QLineEdit;
class TRV_SearchRuleList;
class TRV_ToolButton;

class TRV_HbkRuleComposite : public TRV_HbkSearchRuleWidget {
    Q_OBJECT

public:
    TRV_HbkRuleComposite(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                         const tagTRV_RULE_ROW_HOST* row = nullptr);
    ~TRV_HbkRuleComposite() override;

    int Validate() override;
    int UpdateSearchRule(TRV_SearchRule* rule) override;
    int UpdateWidget(TRV_SearchRule* rule) override;
    // Edits the nested rules in the "Nested File Search Rules" dialog; on
    // OK the list takes the dialog's rules and the result is 1.
    int SelectValue() override;

    TRV_SearchRuleList* GetRules() const { return m_Rules.get(); }

public slots:
    void EditClicked();

private:
    void ShowSummary();

    std::unique_ptr<TRV_SearchRuleList> m_Rules;
    QLineEdit* m_SummaryEdit = nullptr;
    TRV_ToolButton* m_SelectButton = nullptr;
};
