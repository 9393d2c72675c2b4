// The part the kind widgets of the selection kinds (file attributes, week
// days, file permissions, category) share: the value their dialog picks
// (TRV_SearchRuleSelection), the operator box, the read-only description
// with its prompt, and the check, store and load. Each kind adds its select
// button and the slot that runs the dialog. GUI thread only.
#pragma once

#include "ruleeditors/TRV_HbkSearchRuleWidget.h"
#include "ruleeditors/TRV_SearchRuleSelection.h"

class QLineEdit;
class QToolButton;
class TRV_ConfigObj;
class TRV_HbkConfig;

// What a selection kind widget shows: its operators (the box at least
// OperatorWidth wide), the description's prompt while nothing is picked and
// the message that refuses an empty choice.
struct tagTRV_RULE_SELECTION_FORM {
    const TRV_HbkRuleOperator* Operators;
    int OperatorCount;
    int OperatorWidth;
    const char* Prompt;
    const char* Refusal;
};

class TRV_HbkRuleSelectionWidget : public TRV_HbkSearchRuleWidget {
public:
    int Validate() override;
    int UpdateSearchRule(TRV_SearchRule* rule) override;
    int UpdateWidget(TRV_SearchRule* rule) override;

    QLineEdit* GetDescriptionEdit() const { return m_DescriptionEdit; }

protected:
    TRV_HbkRuleSelectionWidget(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                               const tagTRV_RULE_SELECTION_FORM& form);
    // The plain select button "Select ... " with the icon, text beside it,
    // added after the description.
    QToolButton* AddSelectButton(const char* icon);
    // Runs the kind's dialog; on OK the description shows the new choice.
    void RunSelection(TRV_HbkConfig* config, TRV_ConfigObj* profile, int allModules);

    TRV_SearchRuleSelection m_Selection;

private:
    void ShowSelection();

    const tagTRV_RULE_SELECTION_FORM& m_Form;
    QLineEdit* m_DescriptionEdit = nullptr;
};
