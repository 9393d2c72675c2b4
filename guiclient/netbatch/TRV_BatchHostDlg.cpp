#include "netbatch/TRV_BatchHostDlg.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include <string>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_EntryDlg.h"
#include "network/TRV_NetMenuView.h"
#include "status/TRV_StatusLabel.h"
#include "remote/TRV_BatchHost.h"

TRV_BatchHostDlg::TRV_BatchHostDlg(QWidget* parent, TRV_BatchHost* host) : QDialog(parent), m_Host(host)
{
    setModal(true);
    setWindowTitle(QString("Edit Server - ") + QString::fromUtf8(host->GetHostName()));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    auto* status = new TRV_StatusLabel(this, 13);
    status->setFixedHeight(48);
    status->SetStatusString(3, "Specify Network Shares To Process");
    layout->addWidget(status);
    m_View = new TRV_NetMenuView(this, [this](QContextMenuEvent* event) { ContextMenu(event); });
    m_View->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_View, 1);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_View->setHeaderLabels({"", "Network Shares"});
    m_View->setColumnWidth(0, 22);
    m_View->setColumnWidth(1, 260);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_BatchHostDlg::ItemClicked);
    layout->addWidget(m_View, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* row = new QHBoxLayout();
    auto* add = new TRV_ToolButton(this, "Add", 60);
    add->SetSmallIcon(":/images/add_16px.png");
    connect(add, &QToolButton::clicked, this, &TRV_BatchHostDlg::AddShare);
    row->addWidget(add);
    auto* edit = new TRV_ToolButton(this, "Edit", 60);
    edit->SetSmallIcon(":/images/options_16px.png");
    connect(edit, &QToolButton::clicked, this, &TRV_BatchHostDlg::EditShare);
    row->addWidget(edit);
    auto* remove = new TRV_ToolButton(this, "Delete", 68);
    remove->SetSmallIcon(":/images/close_16px.png");
    connect(remove, &QToolButton::clicked, this, &TRV_BatchHostDlg::DeleteShare);
    row->addWidget(remove);
    row->addStretch(1);
    auto* ok = new TRV_ToolButton(this, "Ok", 60);
    connect(ok, &QToolButton::clicked, this, &TRV_BatchHostDlg::Accept);
    row->addWidget(ok);
    auto* cancel = new TRV_ToolButton(this, "Cancel", 60);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);
    layout->addLayout(row);
    cancel->setFocus();
    resize(440, 228);
    setMinimumSize(440, 228);
}

int TRV_BatchHostDlg::FillDialog()
{
    return UpdateSharesView();
}

int TRV_BatchHostDlg::UpdateSharesView()
{
    m_View->clear();
    for (auto* node = m_Host->GetShareList()->GetHead(); node; node = node->m_Next) {
        auto* item = new QTreeWidgetItem(m_View);
        item->setIcon(0, QIcon(":/images/network_drive_16px.png"));
        item->setText(1, QString::fromUtf8(node->m_Name ? node->m_Name : ""));
    }
    return 1;
}

QTreeWidgetItem* TRV_BatchHostDlg::SelectedRow() const
{
    QTreeWidgetItem* item = m_View->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

void TRV_BatchHostDlg::ContextMenu(QContextMenuEvent* event)
{
    QMenu menu(this);
    connect(menu.addAction(QIcon(":/images/options_16px.png"), "Edit Network Share ..."), &QAction::triggered, this,
            &TRV_BatchHostDlg::EditShare);
    menu.addSeparator();
    connect(menu.addAction(QIcon(":/images/close_16px.png"), "Delete Network Share"), &QAction::triggered, this,
            &TRV_BatchHostDlg::DeleteShare);
    connect(menu.addAction("Delete All Network Shares"), &QAction::triggered, this, &TRV_BatchHostDlg::DeleteAllShares);
    menu.exec(event->globalPos());
}

void TRV_BatchHostDlg::ItemClicked(QTreeWidgetItem*, int)
{
    EditShare();
}

void TRV_BatchHostDlg::AddShare()
{
    TRV_EntryDlg dialog(this, "Add Network Share", 0);
    dialog.AddEntry("Network Share Name:", "", 130);
    dialog.SetGeometry();
    if (dialog.exec() != QDialog::Accepted)
        return;
    char name[260];
    if (dialog.GetData(0, name, sizeof(name)) && *name && m_Host->AddShare(name))
        UpdateSharesView();
}

void TRV_BatchHostDlg::EditShare()
{
    QTreeWidgetItem* row = SelectedRow();
    if (!row) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select a network share to edit.");
        return;
    }
    const std::string old = row->text(1).toUtf8().toStdString();
    TRV_EntryDlg dialog(this, "Add Network Share", 0);
    dialog.AddEntry("Network Share Name:", old.c_str(), 130);
    dialog.SetGeometry();
    if (dialog.exec() != QDialog::Accepted)
        return;
    char name[260];
    if (!dialog.GetData(0, name, sizeof(name)) || !*name || old == name)
        return;
    m_Host->DeleteShare(old.c_str());
    if (m_Host->AddShare(name))
        UpdateSharesView();
}

void TRV_BatchHostDlg::DeleteShare()
{
    if (!SelectedRow()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select a network share to delete.");
        return;
    }
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        if (item->isSelected() && !m_Host->DeleteShare(item->text(1).toUtf8().constData()))
            break;
    }
    UpdateSharesView();
}

void TRV_BatchHostDlg::DeleteAllShares()
{
    if (m_Host->DeleteAllShares())
        UpdateSharesView();
}

void TRV_BatchHostDlg::Accept()
{
    if (!m_Host->GetShareList()->Count()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Please, specify at least one network share to process.");
        return;
    }
    accept();
}
