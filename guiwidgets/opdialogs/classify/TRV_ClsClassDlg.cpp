/*
 * Wraps the rules widget of one file class in a fixed-size modal dialog with Ok and Cancel. The
 * widget works on the class's own rule list, so Accept only checks that list and has the widget
 * store the rest. FillDialog, a separate call after construction, brings the widget up to date.
 */
#include "opdialogs/classify/TRV_ClsClassDlg.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QVBoxLayout>

#include "clsmodel/TRV_ClsClass.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "ruleeditors/TRV_HbkSearchRules.h"
#include "rules/TRV_SearchRuleList.h"

TRV_ClsClassDlg::TRV_ClsClassDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                 TRV_ConfigObj* profile, TRV_ClsClass* cls)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Profile(profile), m_Class(cls)
{
    setModal(true);
    setWindowTitle(QString::fromUtf8(cls->GetClassName()));
    auto* layout = new QVBoxLayout(this);
    m_Rules = new TRV_HbkSearchRules(this, config, userConfig, profile, cls->GetRuleList(), "File Classification Rules");
    layout->addWidget(m_Rules, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_OkButton = new TRV_ToolButton(this, "Ok", 60);
    m_CancelButton = new TRV_ToolButton(this, "Cancel", 60);
    buttons->addWidget(m_OkButton);
    buttons->addWidget(m_CancelButton);
    layout->addLayout(buttons);
    connect(m_OkButton, &QToolButton::clicked, this, &TRV_ClsClassDlg::Accept);
    connect(m_CancelButton, &QToolButton::clicked, this, &QDialog::reject);
    setFixedSize(480, 280);
    m_OkButton->setFocus();
}

int TRV_ClsClassDlg::FillDialog()
{
    return m_Rules->UpdateWidget();
}

void TRV_ClsClassDlg::Accept()
{
    // Counts the class's list, not the widget's rows, since edits have already reached it; with no
    // rule the dialog stays open.
    if (m_Class->GetRuleList()->GetRuleCount() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kNoRules);
        return;
    }
    // Must come before accept(), which ends the dialog and lets a waiting caller go on to read the
    // class.
    m_Rules->UpdateSearchOperation();
    accept();
}
