#include "network/TRV_NetworkDlg.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>

#include "common/TRV_GuiPrompt.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "net/TRV_NetEnumManager.h"
#include "text/TRV_String.h"

TRV_NetworkDlg::TRV_NetworkDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                               TRV_NetEnumManager* manager, const char* actionIcon, const char* actionCaption,
                               const char* actionTitle)
    : TRV_NetServersDlgBase(parent, config, userConfig, manager, "TRV_NetworkDlg")
{
    TRV_StrnCpy(m_ActionIcon, actionIcon ? actionIcon : "", sizeof(m_ActionIcon));
    TRV_StrnCpy(m_ActionCaption, actionCaption ? actionCaption : "", sizeof(m_ActionCaption));
    TRV_StrnCpy(m_ActionTitle, actionTitle ? actionTitle : "", sizeof(m_ActionTitle));
    auto* row = new QHBoxLayout();
    m_Action = new TRV_ToolButton(this, m_ActionCaption, 60);
    if (*m_ActionIcon)
        m_Action->SetSmallIcon(m_ActionIcon);
    connect(m_Action, &QToolButton::clicked, this, &TRV_NetworkDlg::DoProcess);
    row->addWidget(m_Action);
    m_Save = new TRV_ToolButton(this, "Save", 60);
    m_Save->SetSmallIcon(":/images/floppy_disk_16px.png");
    auto* menu = new QMenu(m_Save);
    const uint32_t formats[] = {6, 0, 1, 2};
    AddSaveEntries(menu, formats, 4);
    m_Save->setMenu(menu);
    m_Save->setPopupMode(QToolButton::InstantPopup);
    row->addWidget(m_Save);
    row->addStretch(1);
    auto* selectAll = new TRV_ToolButton(this, "Select All Shares", 60);
    selectAll->SetSmallIcon(":/images/select_16px.png");
    connect(selectAll, &QToolButton::clicked, this, &TRV_NetworkDlg::SelectAllShares);
    row->addWidget(selectAll);
    auto* unselectAll = new TRV_ToolButton(this, "Unselect All Shares", 60);
    connect(unselectAll, &QToolButton::clicked, this, &TRV_NetworkDlg::UnselectAllShares);
    row->addWidget(unselectAll);
    auto* log = new TRV_ToolButton(this, "View Log", 60);
    connect(log, &QToolButton::clicked, this, &TRV_NetworkDlg::ViewNetworkSearchLog);
    row->addWidget(log);
    row->addStretch(1);
    auto* close = new TRV_ToolButton(this, "Close", 60);
    connect(close, &QToolButton::clicked, this, &QDialog::accept);
    row->addWidget(close);
    AddButtonRow(row, close);
    SetObjectValid(1);
}

TRV_NetworkDlg::~TRV_NetworkDlg()
{
    while (m_SelectedShares.GetHead())
        m_SelectedShares.DeleteHeadItem();
}

int TRV_NetworkDlg::GetSelectedServers(TRV_List<TRV_NetEnumServer*>* servers)
{
    for (QTreeWidgetItem* item : CoveredRows()) {
        TRV_NetEnumServer* server = FindServer(item);
        if (!server) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_NetworkDlg::GetSelectedServers: invalid server host name - %s",
                       item->text(1).toUtf8().constData());
            return 0;
        }
        servers->AddItemToTail(server, server->GetHostName());
    }
    if (!servers->Count()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Please, select one or more servers or NAS storage devices.");
        return 0;
    }
    return 1;
}

int TRV_NetworkDlg::GetSelectedShares(TRV_List<TRV_NetEnumShare*>* shares)
{
    for (QTreeWidgetItem* item : CoveredRows()) {
        TRV_NetEnumServer* server = FindServer(item);
        if (!server) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_NetworkDlg::GetSelectedShares: invalid server host name - %s",
                       item->text(1).toUtf8().constData());
            return 0;
        }
        if (!server->GetSelectedShares(shares)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_NetworkDlg::GetSelectedShares: cannot get selected shares from - %s",
                       server->GetHostName());
            return 0;
        }
    }
    if (!shares->Count()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Please, select one or more network shares.");
        return 0;
    }
    return 1;
}

void TRV_NetworkDlg::DoProcess()
{
    while (m_SelectedShares.GetHead())
        m_SelectedShares.DeleteHeadItem();
    if (GetSelectedShares(&m_SelectedShares))
        accept();
}

void TRV_NetworkDlg::ctxEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    connect(menu.addAction(QIcon(":/images/select_16px.png"), "Select Network Shares"), &QAction::triggered, this,
            &TRV_NetworkDlg::SelectNetworkShares);
    connect(menu.addAction("Unselect Network Shares"), &QAction::triggered, this, &TRV_NetworkDlg::UnselectNetworkShares);
    menu.addSeparator();
    connect(menu.addAction("Select All Network Shares"), &QAction::triggered, this, &TRV_NetworkDlg::SelectAllShares);
    connect(menu.addAction("Unselect All Network Shares"), &QAction::triggered, this, &TRV_NetworkDlg::UnselectAllShares);
    menu.addSeparator();
    connect(menu.addAction("View Network Search Log ..."), &QAction::triggered, this,
            &TRV_NetworkDlg::ViewNetworkSearchLog);
    menu.exec(event->globalPos());
}
