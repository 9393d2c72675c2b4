#include "network/TRV_SharesBrowseDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "common/TRV_ShellExecute.h"
#include "controls/TRV_ToolButton.h"
#include "net/TRV_NetEnumManager.h"
#include "network/TRV_NetEnumDlg.h"
#include "network/TRV_NetMenuView.h"
#include "network/TRV_NetServerRows.h"
#include "network/TRV_NetShareSort.h"
#include "text/TRV_String.h"

TRV_SharesBrowseDlg::TRV_SharesBrowseDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                         TRV_NetEnumManager* manager)
    : TRV_NetSharesDlgBase(parent, config, userConfig, manager, TRV_NetShareSort::kBrowser)
{
    setModal(true);
    setWindowTitle("Network Shares");
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    const int widths[] = {22, 200, 140, 90, 90, 90};
    CreateSharesView([this](QContextMenuEvent* event) { ContextMenuEvent(event); },
                     {"", "Network Share", "Description", "Total", "Used", "Free"}, widths, 0);
    layout->addWidget(m_View, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* row = new QHBoxLayout();
    CreateFilterControls(112, 100);
    m_FilterText->setFixedSize(140, 24);
    row->addWidget(m_Fields);
    row->addWidget(m_Operators);
    row->addWidget(m_FilterText);
    row->addSpacing(10);
    m_Count = new QLabel("Network Shares", this);
    m_Count->setFixedHeight(22);
    m_Count->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_Count->setAlignment(Qt::AlignCenter);
    row->addWidget(m_Count, 1);
    row->addSpacing(10);
    m_Select = new TRV_ToolButton(this, "Select", 60);
    m_Select->SetSmallIcon(":/images/select_16px.png");
    connect(m_Select, &QToolButton::clicked, this, &TRV_SharesBrowseDlg::SelectShares);
    row->addWidget(m_Select);
    m_Cancel = new TRV_ToolButton(this, "Cancel", 60);
    connect(m_Cancel, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(m_Cancel);
    layout->addLayout(row);
    m_Cancel->setFocus();
    resize(680, 320);
    setMinimumSize(680, 320);
    SetObjectValid(1);
}

int TRV_SharesBrowseDlg::UpdateSharesView()
{
    m_View->clear();
    unsigned long rows = 0;
    for (TRV_NetEnumShare* share : ShownShares()) {
        AddShareRow(share, share->IsAccessible() ? ":/images/network_drive_16px.png" : ":/images/lock_center_16px.png");
        ++rows;
    }
    m_Count->setText(rows ? QString::asprintf("%lu Network Share%s", rows, rows == 1 ? "" : "s")
                          : QString("No Network Shares"));
    return 1;
}

void TRV_SharesBrowseDlg::SelectShares()
{
    if (!CurrentShare()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select a network share.");
        return;
    }
    accept();
}

void TRV_SharesBrowseDlg::ShareClicked(QTreeWidgetItem*, int)
{
    SelectShares();
}

int TRV_SharesBrowseDlg::GetSelectedShare(char* buffer, unsigned long size)
{
    TRV_NetEnumShare* share = CurrentShare();
    if (!share) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select a network share.");
        return 0;
    }
    if (!share->IsAccessible()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message", "The selected network share is not accessible.");
        return 0;
    }
    TRV_StrnCpy(buffer, share->GetPath(), static_cast<uint32_t>(size));
    return 1;
}

int TRV_SharesBrowseDlg::GetSelectedShares(TRV_List<TRV_NetEnumShare*>* shares)
{
    while (shares->GetHead())
        shares->DeleteHeadItem();
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        TRV_NetEnumShare* share = TRV_NetRowShare(item);
        if (item->isSelected() && share && share->IsAccessible())
            shares->AddItemToTail(share, share->GetPath());
    }
    if (!shares->Count()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Please, select one or more network shares.");
        return 0;
    }
    return 1;
}

int TRV_SharesBrowseDlg::GetSelectedShares(TRV_List<unsigned long>* paths)
{
    paths->Clear();
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        TRV_NetEnumShare* share = TRV_NetRowShare(item);
        if (item->isSelected() && share && share->IsAccessible())
            paths->AddItemToTail(0ul, share->GetPath());
    }
    if (!paths->Count()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Please, select one or more network shares.");
        return 0;
    }
    return 1;
}

unsigned long TRV_SharesBrowseDlg::GetSelectedShareCount()
{
    unsigned long count = 0;
    for (QTreeWidgetItem* item : m_View->selectedItems()) {
        TRV_NetEnumShare* share = TRV_NetRowShare(item);
        count += share && share->IsAccessible() ? 1 : 0;
    }
    return count;
}

void TRV_SharesBrowseDlg::ContextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    connect(menu.addAction(QIcon(":/images/folder_16px.png"), "Open Network Share ..."), &QAction::triggered, this,
            &TRV_SharesBrowseDlg::OpenShare);
    connect(menu.addAction(QIcon(":/images/select_16px.png"), "Select Network Share ..."), &QAction::triggered, this,
            &TRV_SharesBrowseDlg::SelectShares);
    menu.addSeparator();
    connect(menu.addAction(QIcon(":/images/profile_16px.png"), "Network Search Log ..."), &QAction::triggered, this,
            &TRV_SharesBrowseDlg::ViewNetworkSearchLog);
    menu.exec(event->globalPos());
}
