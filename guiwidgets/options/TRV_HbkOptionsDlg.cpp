#include "options/TRV_HbkOptionsDlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstring>
#include <functional>

#include "common/TRV_DialogSize.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "options/TRV_HbkOptionsTabA.h"
#include "options/TRV_HbkOptionsTabD.h"
#include "options/TRV_HbkOptionsTabExclude.h"
#include "options/TRV_HbkOptionsTabG.h"
#include "options/TRV_HbkOptionsTabM.h"
#include "options/TRV_HbkOptionsTabN.h"
#include "options/TRV_HbkOptionsTabP.h"
#include "options/TRV_HbkOptionsTabR.h"
#include "options/TRV_HbkOptionsTabRules.h"
#include "options/TRV_HbkOptionsTabS.h"
#include "options/TRV_HbkOptionsTabU.h"
#include "options/TRV_HbkOptionsTabUsers.h"

namespace {

constexpr const char* kPageListStyle =
    "QTreeWidget { selection-color: black; selection-background-color: qlineargradient(x1: 0, y1: 0, x2: 0, "
    "y2: 1, stop: 0.0 #b0c8d8, stop: 0.05 #dae8f4, stop: 0.92 #dae8f4, stop: 1.0 #b0c8d8); }";

struct PageArgs {
    QWidget* Parent;
    TRV_HbkConfig* Config;
    TRV_HbkConfigUser* User;
    TRV_ConfigObj* Params;
    unsigned long UserId;
};

// The pages in list order (also the order of filling, checking and writing).
struct PageRow {
    uint32_t Bit;
    const char* Name;
    const char* Icon;
    TRV_HbkOptionsTab* (*Make)(const PageArgs&);
};

const PageRow kPages[] = {
    {TRV_OPTIONS_TAB_GENERAL, "General", ":/images/options.png",
     [](const PageArgs& a) -> TRV_HbkOptionsTab* { return new TRV_HbkOptionsTabG(a.Parent, a.User); }},
    {TRV_OPTIONS_TAB_SERVER, "Server", ":/images/connect_32px.png",
     [](const PageArgs& a) -> TRV_HbkOptionsTab* { return new TRV_HbkOptionsTabU(a.Parent, a.Config, a.User); }},
    {TRV_OPTIONS_TAB_REPORTS, "Reports", ":/images/reports_32px.png",
     [](const PageArgs& a) -> TRV_HbkOptionsTab* { return new TRV_HbkOptionsTabR(a.Parent, a.Config, a.User); }},
    {TRV_OPTIONS_TAB_ADVANCED, "Advanced", ":/images/profiles_32px.png",
     [](const PageArgs& a) -> TRV_HbkOptionsTab* {
         return new TRV_HbkOptionsTabA(a.Parent, a.Config, a.User, a.Params);
     }},
    {TRV_OPTIONS_TAB_DATABASE, "Database", ":/images/database_32px.png",
     [](const PageArgs& a) -> TRV_HbkOptionsTab* {
         return new TRV_HbkOptionsTabD(a.Parent, a.Config, a.User, a.Params);
     }},
    {TRV_OPTIONS_TAB_EMAIL, "E-Mail", ":/images/email_32px.png",
     [](const PageArgs& a) -> TRV_HbkOptionsTab* {
         return new TRV_HbkOptionsTabN(a.Parent, a.Config, a.User, a.Params);
     }},
    {TRV_OPTIONS_TAB_RULES, "Rules", ":/images/select.png",
     [](const PageArgs& a) -> TRV_HbkOptionsTab* {
         return new TRV_HbkOptionsTabRules(a.Parent, a.Config, a.User, a.Params);
     }},
    {TRV_OPTIONS_TAB_EXCLUDE, "Exclude", ":/images/exclude_32px.png",
     [](const PageArgs& a) -> TRV_HbkOptionsTab* { return new TRV_HbkOptionsTabExclude(a.Parent, a.User); }},
    {TRV_OPTIONS_TAB_SHORTCUTS, "Shortcuts", ":/images/keyboard_32px.png",
     [](const PageArgs& a) -> TRV_HbkOptionsTab* { return new TRV_HbkOptionsTabS(a.Parent, a.User); }},
    {TRV_OPTIONS_TAB_MISC, "Misc", ":/images/display_32px.png",
     [](const PageArgs& a) -> TRV_HbkOptionsTab* { return new TRV_HbkOptionsTabM(a.Parent, a.Config, a.User); }},
    {TRV_OPTIONS_TAB_PROXY, "Proxy", ":/images/proxy_32px.png",
     [](const PageArgs& a) -> TRV_HbkOptionsTab* {
         return new TRV_HbkOptionsTabP(a.Parent, a.Config, a.User, a.Params);
     }},
    {TRV_OPTIONS_TAB_USERS, "Users", ":/images/user_32px.png",
     [](const PageArgs& a) -> TRV_HbkOptionsTab* {
         return new TRV_HbkOptionsTabUsers(a.Parent, a.Config, a.User, a.Params, a.UserId);
     }},
};

}  // namespace

TRV_HbkOptionsDlg::TRV_HbkOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                     TRV_ConfigObj* params, unsigned long tabFlags, unsigned long userId)
    : QDialog(parent), m_Layout(new QVBoxLayout(this)), m_Config(config), m_UserConfig(userConfig), m_Params(params)
{
    setModal(true);
    setWindowTitle("Harbrook Options");
    auto* top = new QHBoxLayout;
    m_PageList = new QTreeWidget(this);
    m_PageStack = new QStackedWidget(this);
    m_PageStack->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_PageList);
    top->addSpacing(6);
    top->addWidget(m_PageStack, 1);
    m_Layout->addLayout(top, 1);

    m_PageList->setFixedWidth(120);
    m_PageList->setStyleSheet(kPageListStyle);
    TRV_GuiSetupList(m_PageList, 1);
    m_PageList->setIconSize(QSize(32, 32));
    m_PageList->setColumnCount(2);
    m_PageList->setHeaderLabels({"", "Tab Name"});
    m_PageList->header()->resizeSection(0, 36);
    m_PageList->header()->resizeSection(1, 60);
    m_PageList->setHeaderHidden(true);
    connect(m_PageList, &QTreeWidget::itemClicked, this, &TRV_HbkOptionsDlg::TabSelected);
    connect(m_PageList, &QTreeWidget::itemDoubleClicked, this, &TRV_HbkOptionsDlg::TabSelected);

    const PageArgs args{m_PageStack, config, userConfig, params, userId};
    for (const PageRow& row : kPages) {
        if (tabFlags & row.Bit)
            AddTab(row.Make(args), row.Icon, row.Name);
    }

    m_Layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_Save = new TRV_ToolButton(this, "Save", 60);
    m_Save->SetSmallIcon(":/images/floppy_disk_16px.png");
    m_Cancel = new TRV_ToolButton(this, "Cancel", 60);
    buttons->addWidget(m_Save);
    buttons->addWidget(m_Cancel);
    m_Layout->addLayout(buttons);
    connect(m_Save, &QToolButton::clicked, this, &TRV_HbkOptionsDlg::Accept);
    connect(m_Cancel, &QToolButton::clicked, this, &QDialog::reject);
    // Wider than the 600 pixels of the original layout: this system's UI
    // font needs the room for the longest rows (E-Mail, Server). The pages
    // with lists (rules, exclusions, users) gain rows as the dialog grows.
    TRV_DialogSize::Keep(this, "options", QSize(680, 306));
    m_PageList->setFocus();
}

TRV_HbkOptionsDlg::~TRV_HbkOptionsDlg() = default;

int TRV_HbkOptionsDlg::FillDialog()
{
    return FillAllTabs();
}

int TRV_HbkOptionsDlg::FillAllTabs()
{
    for (auto* node = m_Tabs.GetHead(); node; node = node->m_Next)
        node->m_Item->FillTab();
    return 1;
}

int TRV_HbkOptionsDlg::UpdateConfig()
{
    for (auto* node = m_Tabs.GetHead(); node; node = node->m_Next)
        node->m_Item->UpdateConfig();
    return 1;
}

int TRV_HbkOptionsDlg::GetTab(const char* name, TRV_HbkOptionsTab** tab) const
{
    if (!name)
        return 0;
    for (auto* node = m_Tabs.GetHead(); node; node = node->m_Next) {
        if (node->m_Name && strcmp(node->m_Name, name) == 0) {
            if (tab)
                *tab = node->m_Item;
            return 1;
        }
    }
    return 0;
}

int TRV_HbkOptionsDlg::AddTab(TRV_HbkOptionsTab* tab, const char* icon, const char* name)
{
    m_PageStack->addWidget(tab);
    m_Tabs.AddItemToTail(tab, name);
    auto* item = new QTreeWidgetItem(m_PageList);
    item->setIcon(0, QIcon(icon));
    item->setText(1, QString::fromUtf8(name));
    if (m_PageList->topLevelItemCount() == 1) {
        item->setSelected(true);
        m_PageList->setCurrentItem(item);
    }
    return 1;
}

void TRV_HbkOptionsDlg::TabSelected(QTreeWidgetItem*, int)
{
    QTreeWidgetItem* current = m_PageList->currentItem();
    if (!current || !current->isSelected())
        return;
    TRV_HbkOptionsTab* tab = nullptr;
    if (GetTab(current->text(1).toUtf8().constData(), &tab))
        m_PageStack->setCurrentWidget(tab);
}

void TRV_HbkOptionsDlg::Accept()
{
    for (auto* node = m_Tabs.GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->Validate()) {
            // The refused page is shown and marked in the page list.
            m_PageStack->setCurrentWidget(node->m_Item);
            for (int i = 0; i < m_PageList->topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = m_PageList->topLevelItem(i);
                if (item->text(1) == QString::fromUtf8(node->m_Name)) {
                    m_PageList->setCurrentItem(item);
                    item->setSelected(true);
                }
            }
            return;
        }
    }
    accept();
}
