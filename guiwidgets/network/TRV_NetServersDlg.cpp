#include "network/TRV_NetServersDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include "common/TRV_DialogSize.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "controls/TRV_DialogRows.h"
#include "net/TRV_NetEnumManager.h"
#include "network/TRV_NetEnumDlg.h"
#include "network/TRV_NetMenuView.h"
#include "network/TRV_NetServerRows.h"
#include "status/TRV_StatusLabel.h"


TRV_NetServersDlg::TRV_NetServersDlg(QWidget* parent, TRV_NetEnumManager* manager)
    : QDialog(parent), m_Manager(manager)
{
    setModal(true);
    setWindowTitle("Network Servers and NAS Storage Devices");
    auto* layout = new QVBoxLayout(this);
    m_StatusLabel = new TRV_StatusLabel(this, 13);
    m_StatusLabel->setFixedHeight(48);
    m_StatusLabel->SetStatusString(0, "Select Network Servers or NAS Storage Devices");
    layout->addWidget(m_StatusLabel);
    CreateServersView();
    layout->addWidget(m_View, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* row = new QHBoxLayout();
    auto* selectAll = new TRV_ToolButton(this, "Select All", 78);
    selectAll->SetSmallIcon(":/images/select_16px.png");
    connect(selectAll, &QToolButton::clicked, this, &TRV_NetServersDlg::SelectAllServers);
    row->addWidget(selectAll);
    auto* unselectAll = new TRV_ToolButton(this, "Unselect All", 76);
    connect(unselectAll, &QToolButton::clicked, this, &TRV_NetServersDlg::UnselectAllServers);
    row->addWidget(unselectAll);
    auto* log = new TRV_ToolButton(this, "View Log", 64);
    connect(log, &QToolButton::clicked, this, &TRV_NetServersDlg::ViewNetworkSearchLog);
    row->addWidget(log);
    m_ShareMode = new QComboBox(this);
    m_ShareMode->setFixedHeight(24);
    m_ShareMode->addItem("Show Regular Network Shares", 0);
    m_ShareMode->addItem("Show Administrative Network Shares", 1);
    m_ShareMode->addItem("Show Administrative and Regular Shares", 2);
    row->addWidget(m_ShareMode, 1);
    auto* scan = new TRV_ToolButton(this, "Scan", 60);
    scan->SetSmallIcon(":/images/play_16px.png");
    connect(scan, &QToolButton::clicked, this, &TRV_NetServersDlg::Accept);
    row->addWidget(scan);
    auto* cancel = new TRV_ToolButton(this, "Cancel", 60);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);
    layout->addLayout(row);
    cancel->setFocus();
    TRV_DialogSize::Keep(this, "servers", QSize(620, 320));
    SetObjectValid(1);
}

int TRV_NetServersDlg::CreateServersView()
{
    m_View = new TRV_NetMenuView(this, [this](QContextMenuEvent* event) { ctxEvent(event); });
    m_View->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_View, 0);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_View->setHeaderLabels({"", "Host Name", "Provider", "Comment"});
    m_View->setColumnWidth(0, 24);
    m_View->setColumnWidth(1, 120);
    m_View->setColumnWidth(2, 180);
    m_View->setColumnWidth(3, 150);
    connect(m_View, &QTreeWidget::itemClicked, this, &TRV_NetServersDlg::ServerSelected);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_NetServersDlg::ServerClicked);
    return 1;
}

int TRV_NetServersDlg::FillDialog()
{
    UpdateServersView();
    return UpdateStatusLabel();
}

int TRV_NetServersDlg::GetData(unsigned long* shareMode)
{
    *shareMode = static_cast<unsigned long>(m_ShareMode->currentData().toInt());
    return 1;
}

int TRV_NetServersDlg::UpdateServersView()
{
    m_View->clear();
    for (auto* node = m_Manager->GetServerList()->GetHead(); node; node = node->m_Next) {
        TRV_NetEnumServer* server = node->m_Item;
        auto* item = new QTreeWidgetItem(m_View);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, server->IsSelected() ? Qt::Checked : Qt::Unchecked);
        item->setText(1, QString::fromUtf8(server->GetHostName()));
        item->setText(2, QString::fromUtf8(server->GetProvider()));
        item->setText(3, QString::fromUtf8(server->GetComment()));
        item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(server));
    }
    return 1;
}

uint32_t TRV_NetServersDlg::SelectedCount() const
{
    uint32_t count = 0;
    for (auto* node = m_Manager->GetServerList()->GetHead(); node; node = node->m_Next)
        count += node->m_Item->IsSelected() ? 1 : 0;
    return count;
}

int TRV_NetServersDlg::UpdateStatusLabel()
{
    const uint32_t count = SelectedCount();
    if (!count)
        return m_StatusLabel->SetStatusString(0, "Select Network Servers or NAS Storage Devices");
    const char* plural = count == 1 ? "" : "s";
    return m_StatusLabel->SetStatusStringEx(3, "%lu Network Server%s or NAS Storage Device%s Selected",
                                            static_cast<unsigned long>(count), plural, plural);
}

void TRV_NetServersDlg::SetRow(QTreeWidgetItem* item, int selected)
{
    TRV_NetEnumServer* server = TRV_NetRowServer(item);
    if (!server)
        return;
    server->SetSelected(selected);
    item->setCheckState(0, selected ? Qt::Checked : Qt::Unchecked);
}

void TRV_NetServersDlg::ServerSelected(QTreeWidgetItem* item, int column)
{
    if (!item || !item->isSelected() || column != 0)
        return;
    // The check box toggles itself on a click; the record follows the box.
    TRV_NetEnumServer* server = TRV_NetRowServer(item);
    if (server && (item->checkState(0) == Qt::Checked) == (server->IsSelected() != 0))
        SetRow(item, server->IsSelected() ? 0 : 1);
    else if (server)
        server->SetSelected(item->checkState(0) == Qt::Checked ? 1 : 0);
    UpdateStatusLabel();
}

void TRV_NetServersDlg::ServerClicked(QTreeWidgetItem*, int)
{
    QTreeWidgetItem* item = m_View->currentItem();
    if (!item || !item->isSelected())
        return;
    TRV_NetEnumServer* server = TRV_NetRowServer(item);
    if (server)
        SetRow(item, server->IsSelected() ? 0 : 1);
    UpdateStatusLabel();
}

void TRV_NetServersDlg::SelectServer()
{
    for (QTreeWidgetItem* item : m_View->selectedItems())
        SetRow(item, 1);
    UpdateStatusLabel();
}

void TRV_NetServersDlg::UnselectServer()
{
    for (QTreeWidgetItem* item : m_View->selectedItems())
        SetRow(item, 0);
    UpdateStatusLabel();
}

void TRV_NetServersDlg::SelectAllServers()
{
    for (int i = 0; i < m_View->topLevelItemCount(); ++i)
        SetRow(m_View->topLevelItem(i), 1);
    UpdateStatusLabel();
}

void TRV_NetServersDlg::UnselectAllServers()
{
    for (int i = 0; i < m_View->topLevelItemCount(); ++i)
        SetRow(m_View->topLevelItem(i), 0);
    UpdateStatusLabel();
}

void TRV_NetServersDlg::Accept()
{
    if (!SelectedCount()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Select at least one server or NAS storage device.");
        return;
    }
    accept();
}

void TRV_NetServersDlg::ctxEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    connect(menu.addAction("Select Network Server"), &QAction::triggered, this, &TRV_NetServersDlg::SelectServer);
    connect(menu.addAction("Unselect Network Server"), &QAction::triggered, this, &TRV_NetServersDlg::UnselectServer);
    menu.addSeparator();
    connect(menu.addAction("Select All Network Server"), &QAction::triggered, this, &TRV_NetServersDlg::SelectAllServers);
    connect(menu.addAction("Unselect All Network Server"), &QAction::triggered, this,
            &TRV_NetServersDlg::UnselectAllServers);
    menu.exec(event->globalPos());
}

void TRV_NetServersDlg::ViewNetworkSearchLog()
{
    TRV_NetEnumDlg dialog(this, m_Manager, 0, 0);
    dialog.UpdateDialog();
    dialog.exec();
}
