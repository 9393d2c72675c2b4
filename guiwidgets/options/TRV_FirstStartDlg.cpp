#include "options/TRV_FirstStartDlg.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "options/TRV_OptionCheckList.h"
#include "status/TRV_StatusLabel.h"

TRV_FirstStartDlg::TRV_FirstStartDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : QDialog(parent, TRV_GUI_TITLE_ONLY), m_Config(config), m_UserConfig(userConfig)
{
    setWindowTitle("Initial Configuration Dialog");
    auto* layout = new QVBoxLayout(this);
    // The label's text ends at 12 points (its first style is at 13).
    m_Status = new TRV_StatusLabel(this, 12);
    m_Status->SetStatusString(3, "Select Initial Product Configuration");
    m_Status->setFixedHeight(46);
    layout->addWidget(m_Status);
    m_List = new TRV_OptionCheckList(this, "Option", 24);
    layout->addWidget(m_List, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* buttons = new QHBoxLayout;
    m_Save = new TRV_ToolButton(this, "Save", 60);
    buttons->addStretch(1);
    buttons->addWidget(m_Save);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(m_Save, &QToolButton::clicked, this, &QDialog::accept);
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, &TRV_FirstStartDlg::OptionClicked);
    setFixedSize(380, 228);
    m_Save->setFocus();
}

int TRV_FirstStartDlg::AddOption(const char* name)
{
    TRV_Field* field = nullptr;
    if (!name || !m_UserConfig->GetAdvancedOptions()->GetFieldByName(name, &field) || field->IsConfigObj())
        return 0;
    m_List->AddOption(field->GetName(), field->GetValue());
    return 1;
}

int TRV_FirstStartDlg::UpdateConfig()
{
    return m_List->WriteOptions(m_UserConfig);
}

void TRV_FirstStartDlg::OptionClicked(QTreeWidgetItem*, int)
{
    m_List->ToggleCurrent();
}
