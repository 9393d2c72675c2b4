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

namespace {



}  // namespace

TRV_SharesBrowseDlg::TRV_SharesBrowseDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                         TRV_NetEnumManager* manager)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Manager(manager)
{
    setModal(true);
    setWindowTitle("Network Shares");
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    CreateSharesView();
    layout->addWidget(m_View, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* row = new QHBoxLayout();
    m_Fields = new QComboBox(this);
    m_Fields->setFixedSize(112, 24);
    TRV_NetShareFilter::FillFields(m_Fields);
    connect(m_Fields, qOverload<int>(&QComboBox::currentIndexChanged), this, &TRV_SharesBrowseDlg::FilterModeChanged);
    row->addWidget(m_Fields);
    m_Operators = new QComboBox(this);
    m_Operators->setFixedSize(100, 24);
    row->addWidget(m_Operators);
    m_FilterText = new QLineEdit(this);
    m_FilterText->setFixedSize(140, 24);
    m_FilterText->setMaxLength(130);
    connect(m_FilterText, &QLineEdit::returnPressed, this, &TRV_SharesBrowseDlg::SetFilter);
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

int TRV_SharesBrowseDlg::CreateSharesView()
{
    m_View = new TRV_NetMenuView(this, [this](QContextMenuEvent* event) { ContextMenuEvent(event); });
    TRV_GuiSetupList(m_View, 0);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_View->setHeaderLabels({"", "Network Share", "Description", "Total", "Used", "Free"});
    const int widths[] = {22, 200, 140, 90, 90, 90};
    for (int i = 0; i < 6; ++i)
        m_View->setColumnWidth(i, widths[i]);
    m_View->header()->setSectionsClickable(true);
    m_View->header()->setSortIndicatorShown(false);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_SharesBrowseDlg::ShareClicked);
    connect(m_View->header(), &QHeaderView::sectionClicked, this, &TRV_SharesBrowseDlg::ViewSectionClicked);
    return 1;
}

int TRV_SharesBrowseDlg::InitFilterOperators()
{
    return TRV_NetShareFilter::FillOperators(m_Operators, static_cast<uint32_t>(m_Fields->currentData().toInt()));
}

int TRV_SharesBrowseDlg::FillDialog()
{
    InitFilterOperators();
    m_SortCode = 7;
    if (!m_Manager->FillShareList(&m_Shares))
        return 0;
    m_Shares.SortShares(7);
    UpdateSharesView();
    m_Filled = 1;
    return 1;
}

int TRV_SharesBrowseDlg::UpdateSharesView()
{
    m_View->clear();
    unsigned long rows = 0;
    for (auto* node = m_Shares.GetHead(); node; node = node->m_Next) {
        TRV_NetEnumShare* share = node->m_Item;
        if (m_Filter.IsActive() && !FilterShare(share)) {
            share->SetSelected(0);
            continue;
        }
        share->SetSelected(1);
        auto* item = new QTreeWidgetItem(m_View);
        item->setIcon(0, QIcon(share->IsAccessible() ? ":/images/network_drive_16px.png" : ":/images/lock_center_16px.png"));
        item->setText(1, QString::fromUtf8(share->GetPath()));
        item->setText(2, QString::fromUtf8(*share->GetComment() ? share->GetComment() : "NA"));
        item->setText(3, TRV_NetSizeText(share->GetTotalDiskSpace()));
        item->setText(4, TRV_NetSizeText(share->GetUsedDiskSpace()));
        item->setText(5, TRV_NetSizeText(share->GetFreeDiskSpace()));
        item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(share));
        ++rows;
    }
    m_Count->setText(rows ? QString::asprintf("%lu Network Share%s", rows, rows == 1 ? "" : "s")
                          : QString("No Network Shares"));
    return 1;
}

void TRV_SharesBrowseDlg::ViewSectionClicked(int column)
{
    uint32_t code = m_SortCode;
    Qt::SortOrder order = Qt::AscendingOrder;
    if (!TRV_NetShareSort::NextCode(TRV_NetShareSort::kBrowser, column, &code, &order))
        return;
    m_SortCode = code;
    m_View->header()->setSortIndicatorShown(true);
    m_View->header()->setSortIndicator(column, order);
    m_Shares.SortShares(code);
    UpdateSharesView();
}

void TRV_SharesBrowseDlg::SetFilter()
{
    m_Filter.Set(static_cast<uint32_t>(m_Fields->currentData().toInt()),
                 static_cast<uint32_t>(m_Operators->currentData().toInt()), m_FilterText->text().toUtf8().constData());
    UpdateSharesView();
}

void TRV_SharesBrowseDlg::ResetFilter()
{
    m_Filter.Reset();
    m_FilterText->clear();
    UpdateSharesView();
}

void TRV_SharesBrowseDlg::FilterModeChanged(int)
{
    if (!m_Filled)
        return;
    ResetFilter();
    InitFilterOperators();
}

TRV_NetEnumShare* TRV_SharesBrowseDlg::CurrentShare() const
{
    QTreeWidgetItem* item = m_View->currentItem();
    return item && item->isSelected() ? TRV_NetRowShare(item) : nullptr;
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

void TRV_SharesBrowseDlg::OpenShare()
{
    TRV_NetEnumShare* share = CurrentShare();
    if (!share) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select network share to open.");
        return;
    }
    if (!share->IsAccessible()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "The selected network share is not accessible.");
        return;
    }
    TRV_NetShareSort::OpenShare(share->GetPath());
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

void TRV_SharesBrowseDlg::ViewNetworkSearchLog()
{
    TRV_NetEnumDlg dialog(this, m_Manager, 0, 0);
    dialog.UpdateDialog();
    dialog.exec();
}
