#include "ruleeditors/TRV_HbkRuleComposite.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <new>

#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "ruleeditors/TRV_SearchRulesDialog.h"
#include "rules/TRV_SearchRuleList.h"

namespace {

constexpr TRV_SearchRuleOperatorItem kNestedOperators[] = {
    {"Match Any", 0}, {"Match All", 1}, {"Match One", 2}, {"Exclude Any", 3}, {"Exclude All", 4}};

}  // namespace

TRV_HbkRuleComposite::TRV_HbkRuleComposite(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                                           const tagTRV_RULE_ROW_HOST* row)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType, row), m_Rules(new (std::nothrow) TRV_SearchRuleList())
{
    if (!m_Rules)
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create nested rule list");
    AddRowOperatorBox(kNestedOperators, TRV_CountOf(kNestedOperators));
    m_SummaryEdit = AddRowEdit(ControlValue, true, "Add Nested Search Rules");
    m_SelectButton = AddRowSelectButton();
    connect(m_SelectButton, &QToolButton::clicked, this, &TRV_HbkRuleComposite::EditClicked);
}

TRV_HbkRuleComposite::~TRV_HbkRuleComposite() = default;

void TRV_HbkRuleComposite::EditClicked()
{
    SelectValue();
}

int TRV_HbkRuleComposite::SelectValue()
{
    if (!m_Rules) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleControl::EditCompositeRule: internal error");
        return 0;
    }
    TRV_SearchRulesDialog dialog(parentWidget(), RowConfig(), m_UserConfig, "Nested File Search Rules", 0);
    if (!dialog.FillDialog(m_Rules.get()))
        return 0;
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    // The dialog writes into a copy first, so a failed write leaves the
    // nested list as it was.
    TRV_SearchRuleList edited;
    edited.SetRuleLogic(m_Rules->GetRuleLogic());
    if (!dialog.UpdateSearchRules(&edited) || !m_Rules->SetContent(m_UserConfig, &edited))
        return 0;
    ShowSummary();
    return 1;
}

void TRV_HbkRuleComposite::ShowSummary()
{
    uint32_t count = m_Rules->GetRuleCount();
    m_SummaryEdit->setText(count ? QString("%1 Nested Search Rule%2").arg(count).arg(count == 1 ? "" : "s")
                                 : QString("Add Nested Search Rules"));
}

int TRV_HbkRuleComposite::Validate()
{
    if (!m_Rules) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleControl::ValidateRuleComposite: internal error");
        return 0;
    }
    return m_Rules->GetRuleCount() ? 1 : Refuse("The list of nested file search rules is empty.");
}

int TRV_HbkRuleComposite::UpdateSearchRule(TRV_SearchRule* rule)
{
    auto* list = dynamic_cast<TRV_SearchRuleList*>(rule);
    if (!list)
        return 0;
    if (!m_Rules) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleControl::UpdateRuleComposite: internal error");
        return 0;
    }
    m_Rules->SetRuleLogic(static_cast<uint32_t>(std::max(0, m_OperatorBox->currentIndex())));
    if (!list->SetContent(m_UserConfig, m_Rules.get()))
        return 0;
    list->SetRuleLogic(m_Rules->GetRuleLogic());
    return 1;
}

int TRV_HbkRuleComposite::UpdateWidget(TRV_SearchRule* rule)
{
    auto* list = dynamic_cast<TRV_SearchRuleList*>(rule);
    if (!list)
        return 0;
    if (!m_Rules) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleControl::SetRuleComposite: internal error");
        return 0;
    }
    if (!m_Rules->SetContent(m_UserConfig, list))
        return 0;
    m_Rules->SetRuleLogic(list->GetRuleLogic());
    // A logic outside the five choices keeps the list's own logic (the box
    // shows none then).
    m_OperatorBox->setCurrentIndex(m_OperatorBox->findData(QVariant(static_cast<int>(list->GetRuleLogic()))));
    ShowSummary();
    return 1;
}
