#include "ruleeditors/TRV_HbkRuleExt.h"

#include <QComboBox>
#include <QLineEdit>

#include "rules/kinds/TRV_SearchRuleExt.h"

namespace {

constexpr TRV_HbkRuleOperator kExtOperators[] = {{"Equals", 0},     {"Not Equal", 7},  {"Contains", 10},
                                                 {"Not Contain", 11}, {"Begins With", 8}, {"Not Begin", 9},
                                                 {"Ends With", 12},  {"Not End With", 13}};

}  // namespace

TRV_HbkRuleExt::TRV_HbkRuleExt(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType)
{
    AddLabel("File Extension", 80);
    AddOperatorBox(kExtOperators, TRV_CountOf(kExtOperators), 100);
    m_ValueEdit = AddEdit(260, 1);
}

int TRV_HbkRuleExt::Validate()
{
    if (m_ValueEdit->text().isEmpty())
        return Refuse("Enter one or more extensions to search for.");
    return 1;
}

int TRV_HbkRuleExt::UpdateSearchRule(TRV_SearchRule* rule)
{
    auto* ext = dynamic_cast<TRV_SearchRuleExt*>(rule);
    if (!ext)
        return 0;
    ext->SetOperator(static_cast<uint32_t>(std::max(0, CurrentOperator())));
    ext->SetExtData(Utf8(m_ValueEdit).c_str());
    ext->ParseExtensions();
    return 1;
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
