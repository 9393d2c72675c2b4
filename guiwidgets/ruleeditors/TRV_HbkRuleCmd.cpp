#include "ruleeditors/TRV_HbkRuleCmd.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

#include "rules/kinds/TRV_SearchRuleCmd.h"

namespace {

constexpr TRV_SearchRuleOperatorItem kCmdOperators[] = {{"Contains", 10}, {"Not Contain", 11}};

}  // namespace

TRV_HbkRuleCmd::TRV_HbkRuleCmd(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                               const tagTRV_RULE_ROW_HOST* row)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType, row)
{
    m_CommandEdit = AddRowEdit(ControlCommand, false, "");
    m_CommandEdit->setPlaceholderText("Command");
    AddRowOperatorBox(kCmdOperators, TRV_CountOf(kCmdOperators));
    m_ValueEdit = AddRowEdit(ControlValue, false, "");
    m_ValueEdit->setPlaceholderText("Text in its output");
}

int TRV_HbkRuleCmd::Validate()
{
    if (RowControlsMissing("ValidateRuleCmd", m_CommandEdit ? m_ValueEdit : nullptr, false))
        return 0;
    if (m_CommandEdit->text().isEmpty())
        return Refuse("Enter a command to execute.");
    if (m_ValueEdit->text().isEmpty())
        return Refuse("Enter a text string to search for.");
    return 1;
}

int TRV_HbkRuleCmd::UpdateSearchRule(TRV_SearchRule* rule)
{
    auto* cmd = dynamic_cast<TRV_SearchRuleCmd*>(rule);
    if (!cmd)
        return 0;
    cmd->SetOperator(static_cast<uint32_t>(std::max(0, CurrentOperator())));
    cmd->SetCommand(Utf8(m_CommandEdit).c_str());
    cmd->SetOutputText(Utf8(m_ValueEdit).c_str());
    return 1;
}

int TRV_HbkRuleCmd::UpdateWidget(TRV_SearchRule* rule)
{
    auto* cmd = dynamic_cast<TRV_SearchRuleCmd*>(rule);
    if (!cmd)
        return 0;
    SelectOperator(cmd->GetOperator());
    m_CommandEdit->setText(QString::fromUtf8(cmd->GetCommand() ? cmd->GetCommand() : ""));
    m_ValueEdit->setText(QString::fromUtf8(cmd->GetOutputText() ? cmd->GetOutputText() : ""));
    return 1;
}
