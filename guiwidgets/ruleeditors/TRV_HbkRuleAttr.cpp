#include "ruleeditors/TRV_HbkRuleAttr.h"

#include <QToolButton>

#include <cstdio>

namespace {

constexpr TRV_HbkRuleOperator kAttrOperators[] = {{"Include Attributes", 0}, {"Exclude Attributes", 7}};
constexpr TRV_SearchRuleOperatorItem kRowAttrOperators[] = {{"Include", 0}, {"Exclude", 7}};
constexpr tagTRV_RULE_SELECTION_FORM kAttrForm = {
    kAttrOperators,           TRV_CountOf(kAttrOperators),    140,
    "Select File Attributes", "Select one or more file attributes.",
    kRowAttrOperators,        TRV_CountOf(kRowAttrOperators), "Select File Attributes",
    "Select one or more file attributes."};

}  // namespace

TRV_HbkRuleAttr::TRV_HbkRuleAttr(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                                 const tagTRV_RULE_ROW_HOST* row)
    : TRV_HbkRuleSelectionWidget(parent, userConfig, ruleType, kAttrForm, row)
{
    m_SelectButton = AddSelectButton(":/images/file_attr_16px.png");
    connect(m_SelectButton, &QToolButton::clicked, this, &TRV_HbkRuleAttr::SelectAttributesClicked);
}

int TRV_HbkRuleAttr::BuildAttrMaskDescription(char* buffer, unsigned long size) const
{
    snprintf(buffer, size, "%s", TRV_SearchRuleSelection::DescribeAttributes(GetMask()).c_str());
    return 1;
}

void TRV_HbkRuleAttr::SelectAttributesClicked()
{
    SelectValue();
}

int TRV_HbkRuleAttr::RunChooserSelection()
{
    return RunSelection(nullptr, nullptr, 0);
}
