// The Rules page of the options dialogs, on any page base: a frame around
// the rules widget of the operation's rule list, bound at construction. The
// page classes of the dialogs (TRV_OptionsTabR, TRV_DupOptionsTabR, ...)
// derive from this template over their own page base. Rules edited on the
// page are in the list at once; the match choice is written by
// UpdateOperation. GUI thread only.
#pragma once

#include <QVBoxLayout>

#include "ruleeditors/TRV_HbkSearchRules.h"

template <typename Base>
class TRV_RulesOptionsTab : public Base {
public:
    // zeroMargins: the copies inside a dialog sit flush with the page stack.
    TRV_RulesOptionsTab(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                        TRV_SearchRuleList* rules, const char* title, int zeroMargins)
        : Base(parent)
    {
        m_Layout = new QVBoxLayout(this);
        if (zeroMargins)
            m_Layout->setContentsMargins(0, 0, 0, 0);
        m_Rules = new TRV_HbkSearchRules(this, config, userConfig, profile, rules, title);
        m_Layout->addWidget(m_Rules, 1);
    }

    // The operation is not used: the rule list was bound at construction.
    int FillTab(typename Base::Operation*) override { return m_Rules->UpdateWidget(); }
    int UpdateOperation(typename Base::Operation*) override
    {
        m_Rules->UpdateSearchOperation();
        return 1;
    }

    QVBoxLayout* GetLayout() const { return m_Layout; }
    TRV_HbkSearchRules* GetRulesWidget() const { return m_Rules; }

private:
    QVBoxLayout* m_Layout;
    TRV_HbkSearchRules* m_Rules;
};
