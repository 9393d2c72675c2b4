/*
 * Keeps the value that a kind's dialog picks in m_Selection and mirrors it as text in the
 * description edit. The constructor builds the controls for a rule row or for the chooser, and
 * later steps pick their texts by the same IsInRow test. SelectValue leaves the dialog's arguments
 * to the derived kind, while RunSelection runs the dialog. UpdateWidget loads a rule into
 * m_Selection and UpdateSearchRule stores it back with the operator.
 */
#include "ruleeditors/TRV_HbkRuleSelectionWidget.h"

#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"

// m_Form is a reference, so the form a kind passes in must outlive the widget.
TRV_HbkRuleSelectionWidget::TRV_HbkRuleSelectionWidget(QWidget* parent, TRV_HbkConfigUser* userConfig,
                                                       uint32_t ruleType, const tagTRV_RULE_SELECTION_FORM& form,
                                                       const tagTRV_RULE_ROW_HOST* row)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType, row), m_Form(form)
{
    m_Selection.Reset(ruleType);
    if (IsInRow()) {
        AddRowOperatorBox(form.RowOperators, form.RowOperatorCount);
        m_DescriptionEdit = AddRowEdit(ControlValue, true, form.RowPrompt);
        return;
    }
    AddOperatorBox(form.Operators, form.OperatorCount, form.OperatorWidth);
    m_DescriptionEdit = AddEdit(0, 1, form.Prompt, true);
}

QToolButton* TRV_HbkRuleSelectionWidget::AddSelectButton(const char* icon)
{
    if (IsInRow())
        return AddRowSelectButton();
    auto* button = new QToolButton(this);
    button->setFixedHeight(24);
    button->setIcon(QIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setText("Select ... ");
    m_Layout.addWidget(button, 0);
    return button;
}

int TRV_HbkRuleSelectionWidget::SelectValue()
{
    return RunChooserSelection();
}

int TRV_HbkRuleSelectionWidget::RunSelection(TRV_HbkConfig* config, TRV_ConfigObj* profile, int allModules)
{
    if (IsInRow()) {
        // Every plug-in only where the row offers every kind.
        config = RowConfig();
        profile = m_UserConfig ? m_UserConfig->GetParams() : nullptr;
        allModules = RowOffersAll();
    }
    // Without a new choice the description stays as it was.
    if (!m_Selection.Select(this, config, m_UserConfig, profile, allModules))
        return 0;
    ShowSelection();
    return 1;
}

void TRV_HbkRuleSelectionWidget::ShowSelection()
{
    m_DescriptionEdit->setText(QString::fromStdString(m_Selection.DescribeOr(Prompt())));
}

int TRV_HbkRuleSelectionWidget::Validate()
{
    const char* refusal = IsInRow() ? m_Form.RowRefusal : m_Form.Refusal;
    // Reads as (no refusal text or a value picked) ? 1 : Refuse.
    return !refusal || m_Selection.IsSelected() ? 1 : Refuse(refusal);
}

int TRV_HbkRuleSelectionWidget::UpdateSearchRule(TRV_SearchRule* rule)
{
    // In the cast a negative operator would become huge, -1 turning into 4294967295, so it is
    // raised to 0 first.
    return m_Selection.Store(rule, static_cast<uint32_t>(std::max(0, CurrentOperator())));
}

int TRV_HbkRuleSelectionWidget::UpdateWidget(TRV_SearchRule* rule)
{
    uint32_t op = 0;
    if (!m_Selection.Load(rule, &op))
        return 0;
    SelectOperator(op);
    ShowSelection();
    return 1;
}
