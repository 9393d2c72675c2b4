/*
 * Hosts the rule-list editor, which is given the configuration's own rule list, and passes the
 * page calls on to it: FillTab refreshes the editor's display and UpdateConfig has it write back
 * its state. The page itself keeps no rule data.
 */
#include "options/TRV_HbkOptionsTabRules.h"

#include <QVBoxLayout>

#include "config/TRV_HbkConfigUser.h"
#include "ruleeditors/TRV_HbkSearchRules.h"

TRV_HbkOptionsTabRules::TRV_HbkOptionsTabRules(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                               TRV_ConfigObj* params)
    : TRV_HbkOptionsTab(parent, userConfig)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_Rules = new TRV_HbkSearchRules(this, config, userConfig, params, userConfig->GetRules(),
                                         "Global File Matching Rules");
    layout->addWidget(m_Rules, 1);
}

int TRV_HbkOptionsTabRules::FillTab()
{
    m_Rules->UpdateWidget();
    return 1;
}

int TRV_HbkOptionsTabRules::UpdateConfig()
{
    m_Rules->UpdateSearchOperation();
    return 1;
}
