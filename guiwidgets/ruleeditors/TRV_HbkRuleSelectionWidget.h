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
// the message that refuses an empty choice; then the same in a rule row
// (no row refusal: an empty choice is stored as it is).
struct tagTRV_RULE_SELECTION_FORM {
    const TRV_HbkRuleOperator* Operators;
    int OperatorCount;
    int OperatorWidth;
    const char* Prompt;
    const char* Refusal;
    const TRV_SearchRuleOperatorItem* RowOperators;
    int RowOperatorCount;
    const char* RowPrompt;
    const char* RowRefusal;
};

class TRV_HbkRuleSelectionWidget : public TRV_HbkSearchRuleWidget {
public:
    int Validate() override;
    int UpdateSearchRule(TRV_SearchRule* rule) override;
    int UpdateWidget(TRV_SearchRule* rule) override;

    // Runs the kind's dialog (as the chooser or the row does); 1 on OK.
    int SelectValue() override;

    QLineEdit* GetDescriptionEdit() const { return m_DescriptionEdit; }
    const TRV_SearchRuleSelection& GetSelection() const { return m_Selection; }

protected:
    TRV_HbkRuleSelectionWidget(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                               const tagTRV_RULE_SELECTION_FORM& form, const tagTRV_RULE_ROW_HOST* row);
    // The plain select button "Select ... " with the icon, text beside it,
    // added after the description (in a row the row's "..." button).
    QToolButton* AddSelectButton(const char* icon);
    // Runs the kind's dialog; on OK the description shows the new choice
    // and the result is 1. In a row the row's configuration, profile and
    // kind mode serve the dialog instead.
    int RunSelection(TRV_HbkConfig* config, TRV_ConfigObj* profile, int allModules);
    // The chooser's dialog arguments of the kind.
    virtual int RunChooserSelection() = 0;

    TRV_SearchRuleSelection m_Selection;

private:
    void ShowSelection();
    const char* Prompt() const { return IsInRow() ? m_Form.RowPrompt : m_Form.Prompt; }

    const tagTRV_RULE_SELECTION_FORM& m_Form;
    QLineEdit* m_DescriptionEdit = nullptr;
};
