#include "opdialogs/TRV_ProcessOptionsDlg.h"

#include <QIcon>
#include <QTabWidget>

#include "controls/TRV_ToolButton.h"
#include "opdialogs/TRV_ProcessOptionsTabG.h"
#include "opdialogs/TRV_ProcessOptionsTabP.h"
#include "opdialogs/TRV_ProcessOptionsTabR.h"
#include "opdialogs/TRV_ProcessOptionsTabS.h"

TRV_ProcessOptionsDlg::TRV_ProcessOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                             TRV_ConfigObj* profile, TRV_SearchRuleList* rules, const char* title,
                                             unsigned long flags)
    : QDialog(parent)
{
    setModal(true);
    setWindowTitle(QString::fromUtf8(title ? title : ""));
    m_Tabs = new QTabWidget(this);
    m_Tabs->setGeometry(10, 10, 420, 180);
    if (flags & 0x1)
        AddPage(new TRV_ProcessOptionsTabG(m_Tabs, config, userConfig), ":/images/options_16px.png", "General");
    if ((flags & 0x2) && rules)
        AddPage(new TRV_ProcessOptionsTabS(m_Tabs, config, userConfig, profile, rules), ":/images/plugin_16px.png",
                "Rules");
    if (flags & 0x4)
        AddPage(new TRV_ProcessOptionsTabP(m_Tabs, config, userConfig), ":/images/perf_16px.png", "Performance");
    if (flags & 0x8)
        AddPage(new TRV_ProcessOptionsTabR(m_Tabs, config), ":/images/folder_lock_16px.png", "Error Handling");
    m_OkButton = new TRV_ToolButton(this, "Ok", 60);
    m_OkButton->setGeometry(300, 200, 60, 24);
    m_CancelButton = new TRV_ToolButton(this, "Cancel", 60);
    m_CancelButton->setGeometry(370, 200, 60, 24);
    connect(m_OkButton, &QToolButton::clicked, this, &QDialog::accept);
    connect(m_CancelButton, &QToolButton::clicked, this, &QDialog::reject);
    m_OkButton->setFocus();
    setFixedSize(440, 234);
}

TRV_ProcessOptionsDlg::~TRV_ProcessOptionsDlg() = default;

void TRV_ProcessOptionsDlg::AddPage(TRV_ProcessOptionsTab* page, const char* icon, const char* name)
{
    m_Tabs->addTab(page, QIcon(icon), QString::fromUtf8(name));
    m_PageList.AddItemToTail(page, name);
}

int TRV_ProcessOptionsDlg::FillDialog(TRV_ProcessOptions* options)
{
    for (const auto* node = m_PageList.GetHead(); node; node = node->m_Next)
        node->m_Item->FillTab(options);
    return 1;
}

int TRV_ProcessOptionsDlg::GetData(TRV_ProcessOptions* options)
{
    for (const auto* node = m_PageList.GetHead(); node; node = node->m_Next)
        node->m_Item->GetData(options);
    return 1;
}
