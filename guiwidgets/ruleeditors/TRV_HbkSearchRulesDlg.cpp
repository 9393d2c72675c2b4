/*
 * Wraps the rules widget in a modal window and passes filling and storing on to it. Ok and Cancel
 * merely close the window: after Ok the caller must call UpdateSearchOperation to store the logic.
 * Rule edits reach the given list while the dialog is open, so a caller that wants Cancel to undo
 * them hands in a copy or drops the list.
 */
#include "ruleeditors/TRV_HbkSearchRulesDlg.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "ruleeditors/TRV_HbkSearchRules.h"

TRV_HbkSearchRulesDlg::TRV_HbkSearchRulesDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                             TRV_ConfigObj* params, TRV_SearchRuleList* list, const char* title)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Params(params)
{
    setModal(true);
    setWindowTitle(QString::fromUtf8(title));
    auto* layout = new QVBoxLayout(this);
    m_Rules = new TRV_HbkSearchRules(this, config, userConfig, params, list, title);
    layout->addWidget(m_Rules, 1);
    layout->addWidget(TRV_GuiNewLine(this, 14));
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* ok = new TRV_ToolButton(this, "Ok", 60);
    ok->setFixedWidth(60);
    connect(ok, &QToolButton::clicked, this, &QDialog::accept);
    buttons->addWidget(ok);
    auto* cancel = new TRV_ToolButton(this, "Cancel", 60);
    cancel->setFixedWidth(60);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    setFixedSize(400, 220);
}

// Call this before exec; the constructor leaves the rows empty.
int TRV_HbkSearchRulesDlg::FillDialog()
{
    return m_Rules->UpdateWidget();
}

int TRV_HbkSearchRulesDlg::UpdateSearchOperation()
{
    return m_Rules->UpdateSearchOperation();
}
