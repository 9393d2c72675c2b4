/*
 * Edits a hash rule as a hash type, an operator and a signature, built from row controls without
 * asking IsInRow(). The type box carries the type code as item data, and that code travels both
 * ways between box and rule. Validate checks the signature against the selected type, so type and
 * text have to be judged together.
 */
#include "ruleeditors/TRV_HbkRuleHash.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <string>

#include "digest/TRV_FileSig.h"
#include "ruleeditors/TRV_RuleValueCheck.h"
#include "rules/kinds/TRV_SearchRuleHash.h"

namespace {

// The codes are the same ones the other kinds use for equal and not equal.
constexpr TRV_SearchRuleOperatorItem kHashOperators[] = {{"Equal", 0}, {"Not Equal", 7}};
// The hash types offered, in display order.
constexpr uint32_t kHashTypes[] = {2, 1, 0, 7};

}  // namespace

// The display order comes from kHashTypes, not from the codes: the first entry has code 2, so code
// and box index must not be mixed up.
TRV_HbkRuleHash::TRV_HbkRuleHash(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                                 const tagTRV_RULE_ROW_HOST* row)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType, row)
{
    m_TypeBox = new QComboBox(this);
    for (uint32_t type : kHashTypes)
        m_TypeBox->addItem(QString::fromUtf8(TRV_GetSignatureSName(type)), QVariant(static_cast<uint>(type)));
    AddRowOptionBox(m_TypeBox);
    AddRowOperatorBox(kHashOperators, TRV_CountOf(kHashOperators));
    m_ValueEdit = AddRowEdit(ControlValue, false, "");
}

int TRV_HbkRuleHash::Validate()
{
    if (RowControlsMissing("ValidateRuleHash", m_ValueEdit, false))
        return 0;
    if (m_ValueEdit->text().isEmpty())
        return Refuse("Enter a hash signature to search for.");
    // A signature of the wrong length or with other digits fails the run:
    // refused here.
    const std::string problem = TRV_HashValueProblem(Utf8(m_ValueEdit), m_TypeBox->currentData().toUInt());
    return problem.empty() ? 1 : Refuse(problem.c_str());
}

int TRV_HbkRuleHash::UpdateSearchRule(TRV_SearchRule* rule)
{
    auto* hash = dynamic_cast<TRV_SearchRuleHash*>(rule);
    if (!hash)
        return 0;
    hash->SetOperator(static_cast<uint32_t>(std::max(0, CurrentOperator())));
    hash->SetHashType(m_TypeBox->currentData().toUInt());
    // The operator and type are already changed when SetValue fails and 0 is returned.
    return hash->SetValue(Utf8(m_ValueEdit).c_str());
}

int TRV_HbkRuleHash::UpdateWidget(TRV_SearchRule* rule)
{
    auto* hash = dynamic_cast<TRV_SearchRuleHash*>(rule);
    if (!hash)
        return 0;
    SelectOperator(hash->GetOperator());
    // Code 7 selects index 3; a type that is not offered gives -1 and leaves no selection.
    m_TypeBox->setCurrentIndex(m_TypeBox->findData(QVariant(static_cast<uint>(hash->GetHashType()))));
    m_ValueEdit->setText(QString::fromUtf8(hash->GetValue() ? hash->GetValue() : ""));
    return 1;
}
