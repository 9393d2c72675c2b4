/*
 * Edits an extension rule as an operator and a text of extensions, in a compact row layout or a
 * labelled one. UpdateWidget fills the controls from the rule, Validate refuses an empty text, and
 * UpdateSearchRule stores the text and has the rule parse it. Both layouts share m_ValueEdit, so
 * the methods differ by layout only in messages and in how a failed store is reported.
 */
#include "ruleeditors/TRV_HbkRuleExt.h"

#include <QComboBox>
#include <QLineEdit>

#include "rules/kinds/TRV_SearchRuleExt.h"

namespace {

constexpr TRV_HbkRuleOperator kExtOperators[] = {{"Equals", 0},     {"Not Equal", 7},  {"Contains", 10},
                                                 {"Not Contain", 11}, {"Begins With", 8}, {"Not Begin", 9},
                                                 {"Ends With", 12},  {"Not End With", 13}};

constexpr TRV_SearchRuleOperatorItem kRowExtOperators[] = {{"Equals", 0},     {"Begins With", 8}, {"Ends With", 12},
                                                          {"Contains", 10},  {"Not Equal", 7},   {"Not Begin", 9},
                                                          {"Not End With", 13}, {"Not Contain", 11}};

}  // namespace

TRV_HbkRuleExt::TRV_HbkRuleExt(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                               const tagTRV_RULE_ROW_HOST* row)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType, row)
{
    if (IsInRow()) {
        AddRowOperatorBox(kRowExtOperators, TRV_CountOf(kRowExtOperators));
        m_ValueEdit = AddRowEdit(ControlValue, false, "");
        return;
    }
    AddLabel("File Extension", 80);
    AddOperatorBox(kExtOperators, TRV_CountOf(kExtOperators), 100);
    m_ValueEdit = AddEdit(260, 1);
}

int TRV_HbkRuleExt::Validate()
{
    if (RowControlsMissing("ValidateRuleName", m_ValueEdit, false))
        return 0;
    if (m_ValueEdit->text().isEmpty())
        return Refuse(IsInRow() ? "Enter a file extension pattern to search for."
                                : "Enter one or more extensions to search for.");
    return 1;
}

int TRV_HbkRuleExt::UpdateSearchRule(TRV_SearchRule* rule)
{
    // A rule of another kind gives null here and is left unchanged.
    auto* ext = dynamic_cast<TRV_SearchRuleExt*>(rule);
    if (!ext)
        return 0;
    ext->SetOperator(static_cast<uint32_t>(std::max(0, CurrentOperator())));
    // The order matters: ParseExtensions takes no argument and works on what the rule holds, so it
    // runs only after SetExtData has succeeded.
    const int stored = ext->SetExtData(Utf8(m_ValueEdit).c_str()) && ext->ParseExtensions();
    // A failed store or parse returns 0 only in a row; elsewhere the method returns 1 regardless.
    return stored || !IsInRow() ? 1 : 0;
}

int TRV_HbkRuleExt::UpdateWidget(TRV_SearchRule* rule)
{
    auto* ext = dynamic_cast<TRV_SearchRuleExt*>(rule);
    if (!ext)
        return 0;
    m_ValueEdit->setText(QString::fromUtf8(ext->GetExtData().c_str()));
    SelectOperator(ext->GetOperator());
    return 1;
}
