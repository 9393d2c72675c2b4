/*
 * Hosts the search rules widget as the page's single, stretched control and forwards loading and
 * storing to it.
 */
#include "opdialogs/TRV_ProcessOptionsTabS.h"

#include <QVBoxLayout>

#include "ruleeditors/TRV_HbkSearchRules.h"

TRV_ProcessOptionsTabS::TRV_ProcessOptionsTabS(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                               TRV_ConfigObj* profile, TRV_SearchRuleList* rules)
    : TRV_ProcessOptionsTab(parent)
{
    m_Layout = new QVBoxLayout(this);
    m_Rules = new TRV_HbkSearchRules(this, config, userConfig, profile, rules, "Copy Files Matching Criteria");
    m_Layout->addWidget(m_Rules, 1);
}

// The result is whatever the widget's refresh returns, while GetData returns 1 in every case.
int TRV_ProcessOptionsTabS::FillTab(TRV_ProcessOptions*)
{
    return m_Rules->UpdateWidget();
}

int TRV_ProcessOptionsTabS::GetData(TRV_ProcessOptions*)
{
    m_Rules->UpdateSearchOperation();
    return 1;
}
