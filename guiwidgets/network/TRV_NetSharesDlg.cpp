#include "network/TRV_NetSharesDlg.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include <cstdio>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "controls/TRV_DialogRows.h"
#include "net/TRV_NetEnumManager.h"
#include "network/TRV_NetEnumDlg.h"
#include "network/TRV_NetMenuView.h"
#include "network/TRV_NetServerRows.h"
#include "status/TRV_StatusLabelEx.h"
#include "text/TRV_String.h"

namespace {



}  // namespace

namespace {

QString NaSizeText(uint64_t bytes)
{
    return bytes ? TRV_NetSizeText(bytes) : QString("NA");
}

}  // namespace

TRV_NetSharesDlg::TRV_NetSharesDlg(QWidget* parent, TRV_NetEnumManager* manager, TRV_List<TRV_NetEnumShare*>* shares)
    : QDialog(parent), m_Manager(manager), m_Shares(shares)
{
    setModal(true);
    setWindowTitle("Select Network Shares");
    auto* layout = new QVBoxLayout(this);
    m_StatusLabel = new TRV_StatusLabelEx(this);
    m_StatusLabel->setFixedHeight(48);
    m_StatusLabel->SetStatusString(0, "Select Network Shares to Process");
    layout->addWidget(m_StatusLabel);
    CreateSharesView();
    layout->addWidget(m_View, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* row = new QHBoxLayout();
    auto* selectAll = new TRV_ToolButton(this, "Select All", 80);
    selectAll->SetSmallIcon(":/images/select_16px.png");
    connect(selectAll, &QToolButton::clicked, this, &TRV_NetSharesDlg::SelectAllShares);
    row->addWidget(selectAll);
    auto* unselectAll = new TRV_ToolButton(this, "Unselect All", 80);
    connect(unselectAll, &QToolButton::clicked, this, &TRV_NetSharesDlg::UnselectAllShares);
    row->addWidget(unselectAll);
    row->addStretch(1);
    auto* log = new TRV_ToolButton(this, "Network Search Log ...", 136);
    connect(log, &QToolButton::clicked, this, &TRV_NetSharesDlg::ViewNetworkSearchLog);
    row->addWidget(log);
    connect(TRV_EndOkCancelRow(this, layout, row), &QToolButton::clicked, this, &TRV_NetSharesDlg::Accept);
    setFixedSize(640, 320);
    SetObjectValid(1);
}

int TRV_NetSharesDlg::CreateSharesView()
{
    m_View = new TRV_NetMenuView(this, [this](QContextMenuEvent* event) { ctxEvent(event); });
    m_View->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_View, 0);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_View->setHeaderLabels({"", "Network Share", "Comment", "Total Space", "Used Space", "Free Space"});
    const int widths[] = {24, 160, 160, 80, 80, 80};
    for (int i = 0; i < 6; ++i)
        m_View->setColumnWidth(i, widths[i]);
    TRV_GuiStretchPathColumns(m_View, {1});
    connect(m_View, &QTreeWidget::itemClicked, this, &TRV_NetSharesDlg::ShareSelected);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_NetSharesDlg::ShareClicked);
    return 1;
}

int TRV_NetSharesDlg::FillDialog()
{
    UpdateSharesView();
    return UpdateStatusLabel();
}

int TRV_NetSharesDlg::UpdateSharesView()
{
    m_View->clear();
    for (auto* node = m_Shares->GetHead(); node; node = node->m_Next) {
        TRV_NetEnumShare* share = node->m_Item;
        auto* item = new QTreeWidgetItem(m_View);
        if (share->IsAccessible()) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, share->IsSelected() ? Qt::Checked : Qt::Unchecked);
        } else {
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
            item->setIcon(0, QIcon(":/images/lock_16px.png"));
        }
        item->setText(1, QString::fromUtf8(share->GetPath()));
        item->setToolTip(1, item->text(1));
        item->setText(2, QString::fromUtf8(share->GetComment()));
        item->setText(3, NaSizeText(share->GetTotalDiskSpace()));
        item->setText(4, NaSizeText(share->GetUsedDiskSpace()));
        item->setText(5, NaSizeText(share->GetFreeDiskSpace()));
        item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(share));
    }
    return 1;
}

uint32_t TRV_NetSharesDlg::SelectedCount() const
{
    uint32_t count = 0;
    for (auto* node = m_Shares->GetHead(); node; node = node->m_Next)
        count += node->m_Item->IsSelected() && node->m_Item->IsAccessible() ? 1 : 0;
    return count;
}

int TRV_NetSharesDlg::UpdateStatusLabel()
{
    const uint32_t count = SelectedCount();
    if (!count)
        return m_StatusLabel->SetStatusString(0, "Select Network Shares to Process");
    char text[260];
    snprintf(text, sizeof(text), "%lu Network Share%s Selected", static_cast<unsigned long>(count), count == 1 ? "" : "s");
    return m_StatusLabel->SetStatusString(3, text);
}

void TRV_NetSharesDlg::SetRow(QTreeWidgetItem* item, int selected)
{
    TRV_NetEnumShare* share = TRV_NetRowShare(item);
    if (!share || !share->IsAccessible())
        return;
    share->SetSelected(selected);
    item->setCheckState(0, selected ? Qt::Checked : Qt::Unchecked);
}

void TRV_NetSharesDlg::ShareSelected(QTreeWidgetItem* item, int column)
{
    if (!item || !item->isSelected() || column != 0)
        return;
    TRV_NetEnumShare* share = TRV_NetRowShare(item);
    if (!share || !share->IsAccessible())
        return;
    if ((item->checkState(0) == Qt::Checked) == (share->IsSelected() != 0))
        SetRow(item, share->IsSelected() ? 0 : 1);
    else
        share->SetSelected(item->checkState(0) == Qt::Checked ? 1 : 0);
    UpdateStatusLabel();
}

void TRV_NetSharesDlg::ShareClicked(QTreeWidgetItem*, int)
{
    QTreeWidgetItem* item = m_View->currentItem();
    if (!item || !item->isSelected())
        return;
    TRV_NetEnumShare* share = TRV_NetRowShare(item);
    if (share)
        SetRow(item, share->IsSelected() ? 0 : 1);
    UpdateStatusLabel();
}

void TRV_NetSharesDlg::SelectShare()
{
    for (QTreeWidgetItem* item : m_View->selectedItems())
        SetRow(item, 1);
    UpdateStatusLabel();
}

void TRV_NetSharesDlg::UnselectShare()
{
    for (QTreeWidgetItem* item : m_View->selectedItems())
        SetRow(item, 0);
    UpdateStatusLabel();
}

void TRV_NetSharesDlg::SelectAllShares()
{
    for (int i = 0; i < m_View->topLevelItemCount(); ++i)
        SetRow(m_View->topLevelItem(i), 1);
    UpdateStatusLabel();
}

void TRV_NetSharesDlg::UnselectAllShares()
{
    for (int i = 0; i < m_View->topLevelItemCount(); ++i)
        SetRow(m_View->topLevelItem(i), 0);
    UpdateStatusLabel();
}

void TRV_NetSharesDlg::Accept()
{
    if (!SelectedCount()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select at least one network share.");
        return;
    }
    accept();
}

void TRV_NetSharesDlg::ctxEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    connect(menu.addAction("Select Network Share"), &QAction::triggered, this, &TRV_NetSharesDlg::SelectShare);
    connect(menu.addAction("Unselect Network Share"), &QAction::triggered, this, &TRV_NetSharesDlg::UnselectShare);
    menu.addSeparator();
    connect(menu.addAction("Select All Network Share"), &QAction::triggered, this, &TRV_NetSharesDlg::SelectAllShares);
    connect(menu.addAction("Unselect All Network Share"), &QAction::triggered, this,
            &TRV_NetSharesDlg::UnselectAllShares);
    menu.exec(event->globalPos());
}

void TRV_NetSharesDlg::ViewNetworkSearchLog()
{
    TRV_NetEnumDlg dialog(this, m_Manager, 0, 0);
    dialog.UpdateDialog();
    dialog.exec();
}
