#include "ruleeditors/TRV_HbkRuleCmdEx.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <new>

#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "ruleeditors/TRV_SearchRuleCmdExDlg.h"
#include "rules/content/TRV_SearchPatternSet.h"
#include "rules/kinds/TRV_SearchRuleCmdEx.h"

namespace {

constexpr TRV_SearchRuleOperatorItem kCmdExOperators[] = {{"Match Any", 0}, {"Match All", 1}};

}  // namespace

TRV_HbkRuleCmdEx::TRV_HbkRuleCmdEx(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                                   const tagTRV_RULE_ROW_HOST* row)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType, row), m_Rule(new (std::nothrow) TRV_SearchRuleCmdEx())
{
    if (!m_Rule)
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create CmdEx rule");
    AddRowOperatorBox(kCmdExOperators, TRV_CountOf(kCmdExOperators));
    m_SummaryEdit = AddRowEdit(ControlValue, true, "Add Meta Search Rules");
    m_SelectButton = AddRowSelectButton();
    connect(m_SelectButton, &QToolButton::clicked, this, &TRV_HbkRuleCmdEx::EditClicked);
}

TRV_HbkRuleCmdEx::~TRV_HbkRuleCmdEx() = default;

void TRV_HbkRuleCmdEx::EditClicked()
{
    SelectValue();
}

// The logic of the root pattern set is the operator box's index.
int TRV_HbkRuleCmdEx::SelectValue()
{
    if (!m_Rule) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleControl::EditCmdExRule: internal error");
        return 0;
    }
    std::unique_ptr<TRV_SearchRuleCmdEx> copy(m_Rule->Clone());
    if (!copy) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleControl::EditCmdExRule: cannot copy command rule object");
        return 0;
    }
    copy->GetPatterns()->SetLogic(static_cast<uint32_t>(std::max(0, m_OperatorBox->currentIndex())));
    TRV_SearchRuleCmdExDlg dialog(parentWidget(), copy.get());
    dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    dialog.UpdateRule();
    if (!m_Rule->SetContent(copy.get()))
        return 0;
    ShowSummary();
    m_OperatorBox->setCurrentIndex(static_cast<int>(m_Rule->GetPatterns()->GetLogic()));
    return 1;
}

void TRV_HbkRuleCmdEx::ShowSummary()
{
    const TRV_SearchPatternSet* root = m_Rule->GetPatterns();
    uint32_t patterns = root->GetPatternCount();
    uint32_t sets = root->GetSetCount();
    if (patterns)
        m_SummaryEdit->setText(QString("%1 Meta Search Rule%2").arg(patterns).arg(patterns == 1 ? "" : "s"));
    else if (sets)
        m_SummaryEdit->setText(QString("%1 Meta Search Set%2").arg(sets).arg(sets == 1 ? "" : "s"));
    else
        m_SummaryEdit->setText("Add Meta Search Rules");
}

int TRV_HbkRuleCmdEx::Validate()
{
    if (!m_Rule) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleControl::ValidateRuleCmdEx: internal error");
        return 0;
    }
    if (m_Rule->GetCommandCount() == 0)
        return Refuse("Please, specify at least one meta search command.");
    if (m_Rule->GetPatterns()->GetPatternCount() == 0 && m_Rule->GetPatterns()->GetSetCount() == 0)
        return Refuse("Please, specify at least one meta search pattern.");
    return 1;
}

int TRV_HbkRuleCmdEx::UpdateSearchRule(TRV_SearchRule* rule)
{
    auto* cmdEx = dynamic_cast<TRV_SearchRuleCmdEx*>(rule);
    if (!cmdEx)
        return 0;
    if (!m_Rule) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleControl::UpdateRuleCmdEx: internal error");
        return 0;
    }
    m_Rule->GetPatterns()->SetLogic(static_cast<uint32_t>(std::max(0, m_OperatorBox->currentIndex())));
    return cmdEx->SetContent(m_Rule.get());
}

int TRV_HbkRuleCmdEx::UpdateWidget(TRV_SearchRule* rule)
{
    auto* cmdEx = dynamic_cast<TRV_SearchRuleCmdEx*>(rule);
    if (!cmdEx)
        return 0;
    if (!m_Rule) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleControl::SetRuleCmdEx: internal error");
        return 0;
    }
    if (!m_Rule->SetContent(cmdEx))
        return 0;
    m_OperatorBox->setCurrentIndex(static_cast<int>(m_Rule->GetPatterns()->GetLogic()));
    ShowSummary();
    return 1;
}
