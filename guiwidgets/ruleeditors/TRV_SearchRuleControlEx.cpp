/*
 * Joins a rule row and one button in a single widget and passes their events on as its own
 * signals: a click leaves as AddRuleControl or as DeleteRuleControl with the stored id, Enter in
 * the row as ReturnPressed. No row is created for, or removed by, a click here; that is left to
 * the receiver.
 */
#include "ruleeditors/TRV_SearchRuleControlEx.h"

#include <QHBoxLayout>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "ruleeditors/TRV_SearchRuleControl.h"

TRV_SearchRuleControlEx::TRV_SearchRuleControlEx(QWidget* parent, TRV_HbkConfig* config,
                                                 TRV_HbkConfigUser* userConfig, uint32_t factoryOption,
                                                 uint32_t kindMode, uint32_t ruleId)
    : QWidget(parent), m_RuleId(ruleId)
{
    m_Layout = new QHBoxLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_Layout->setSpacing(4);
    m_Control = new TRV_SearchRuleControl(this, config, userConfig, factoryOption, kindMode);
    connect(m_Control, &TRV_SearchRuleControl::ReturnPressed, this, &TRV_SearchRuleControlEx::EnterPressed);
    m_Layout->addWidget(m_Control);
    m_Button = new TRV_ToolButton(this, 60);
    m_Button->setFixedSize(24, 24);
    // Fixes icon and slot for the life of the widget: a later SetRuleId changes the number but not
    // the button.
    if (ruleId == 0) {
        m_Button->SetSmallIcon(":/images/plus_16px.png");
        m_Button->setToolTip("Add Rule");
        connect(m_Button, &QToolButton::clicked, this, &TRV_SearchRuleControlEx::AddRule);
    } else {
        m_Button->SetSmallIcon(":/images/minus_16px.png");
        m_Button->setToolTip("Delete Rule");
        connect(m_Button, &QToolButton::clicked, this, &TRV_SearchRuleControlEx::DeleteRule);
    }
    m_Button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_Layout->addWidget(m_Button);
}

void TRV_SearchRuleControlEx::AddRule()
{
    emit AddRuleControl();
}

void TRV_SearchRuleControlEx::DeleteRule()
{
    // Reads the id at the click, so one set after construction is the one sent.
    emit DeleteRuleControl(static_cast<int>(m_RuleId));
}

void TRV_SearchRuleControlEx::EnterPressed()
{
    emit ReturnPressed();
}
