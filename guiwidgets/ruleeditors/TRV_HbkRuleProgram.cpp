/*
 * Edits a rule on one version field of a program file: which field, an operator and a value. The
 * field box carries the field code as item data, which UpdateSearchRule stores as the rule's mode
 * and UpdateWidget looks up again. The box is created for both layouts and only placed
 * differently, so the methods use it without asking for the layout.
 */
#include "ruleeditors/TRV_HbkRuleProgram.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

#include "rules/kinds/TRV_SearchRuleProgram.h"

namespace {

constexpr TRV_HbkRuleOperator kProgramOperators[] = {{"Equals", 0},     {"Not Equal", 7},  {"Contains", 10},
                                                     {"Not Contain", 11}, {"Begins With", 8}, {"Not Begin", 9},
                                                     {"Ends With", 12},  {"Not End With", 13}};

// The version fields in display order, with their field codes.
constexpr TRV_HbkRuleOperator kVersionFields[] = {
    {"Company Name", 1}, {"Product Name", 8},   {"Product Version", 9}, {"File Version", 3},
    {"Description", 2},  {"Original File", 7},  {"Internal Name", 4},   {"Private Build", 10},
    {"Special Build", 11}, {"Copyrights", 5}, {"Trademarks", 6},      {"Comments", 0}};

constexpr TRV_SearchRuleOperatorItem kRowProgramOperators[] = {{"Equals", 0},    {"Not Equal", 7}, {"Contains", 10},
                                                              {"Not Contain", 11}, {"Begins With", 8}, {"Not Begin", 9},
                                                              {"Ends With", 12}, {"Not End With", 13}};

}  // namespace

TRV_HbkRuleProgram::TRV_HbkRuleProgram(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                                       const tagTRV_RULE_ROW_HOST* row)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType, row)
{
    m_FieldBox = new QComboBox(this);
    m_FieldBox->setFixedHeight(24);
    // The operator struct serves here as a plain pair of label and code. The code is stored as
    // int, the type UpdateWidget searches for.
    for (const TRV_HbkRuleOperator& field : kVersionFields)
        m_FieldBox->addItem(QString::fromUtf8(field.Label), QVariant(static_cast<int>(field.Code)));
    if (IsInRow()) {
        AddRowOptionBox(m_FieldBox);
        AddRowOperatorBox(kRowProgramOperators, TRV_CountOf(kRowProgramOperators));
        m_ValueEdit = AddRowEdit(ControlValue, false, "");
        return;
    }
    // Outside a row the box goes straight into the layout and shares spare width with the edit.
    m_Layout.addWidget(m_FieldBox, 1);
    AddOperatorBox(kProgramOperators, TRV_CountOf(kProgramOperators), 100);
    m_ValueEdit = AddEdit(130, 1);
}

int TRV_HbkRuleProgram::Validate()
{
    if (RowControlsMissing("ValidateRuleProgram", m_ValueEdit, false))
        return 0;
    if (m_ValueEdit->text().isEmpty())
        return Refuse(IsInRow() ? "Enter a program file value to search for."
                                : "Enter the program file value to search for.");
    return 1;
}

// The mode is the field's code, not its place in the box: "Product Name" is at index 1 but is
// stored as 8.
int TRV_HbkRuleProgram::UpdateSearchRule(TRV_SearchRule* rule)
{
    auto* program = dynamic_cast<TRV_SearchRuleProgram*>(rule);
    if (!program)
        return 0;
    QVariant field = m_FieldBox->currentData();
    // Without a selected field the mode becomes 0, the code of "Comments".
    program->SetMode(field.isValid() ? field.toUInt() : 0);
    program->SetOperator(static_cast<uint32_t>(std::max(0, CurrentOperator())));
    // A failed SetValue counts only in a row; mode and operator have been changed by then.
    return program->SetValue(Utf8(m_ValueEdit).c_str()) || !IsInRow() ? 1 : 0;
}

int TRV_HbkRuleProgram::UpdateWidget(TRV_SearchRule* rule)
{
    auto* program = dynamic_cast<TRV_SearchRuleProgram*>(rule);
    if (!program)
        return 0;
    // The codes 0 to 11 each occur once in the table, so a mode matches at most one entry; any
    // other mode gives -1 and clears the selection.
    m_FieldBox->setCurrentIndex(m_FieldBox->findData(QVariant(static_cast<int>(program->GetMode()))));
    SelectOperator(program->GetOperator());
    // A null value is shown as an empty text, which Validate then refuses.
    m_ValueEdit->setText(QString::fromUtf8(program->GetValue() ? program->GetValue() : ""));
    return 1;
}
