#include "network/TRV_NetSharesDlgBase.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "net/TRV_NetEnumManager.h"
#include "network/TRV_NetEnumDlg.h"
#include "network/TRV_NetMenuView.h"
#include "network/TRV_NetServerRows.h"

TRV_NetSharesDlgBase::TRV_NetSharesDlgBase(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           TRV_NetEnumManager* manager, TRV_NetShareSort::Table sortTable)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Manager(manager), m_SortTable(sortTable)
{
}

void TRV_NetSharesDlgBase::CreateFilterControls(int fieldWidth, int operatorWidth)
{
    m_Fields = new QComboBox(this);
    m_Fields->setFixedSize(fieldWidth, 24);
    TRV_NetShareFilter::FillFields(m_Fields);
    connect(m_Fields, qOverload<int>(&QComboBox::currentIndexChanged), this, &TRV_NetSharesDlgBase::FilterModeChanged);
    m_Operators = new QComboBox(this);
    m_Operators->setFixedSize(operatorWidth, 24);
    m_FilterText = new QLineEdit(this);
    m_FilterText->setMaxLength(130);
    connect(m_FilterText, &QLineEdit::returnPressed, this, &TRV_NetSharesDlgBase::SetFilter);
}

void TRV_NetSharesDlgBase::CreateSharesView(std::function<void(QContextMenuEvent*)> handler,
                                            const QStringList& headers, const int* widths, int selectionStyle)
{
    m_View = new TRV_NetMenuView(this, std::move(handler));
    if (selectionStyle)
        m_View->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_View, 0);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_View->setHeaderLabels(headers);
    for (int i = 0; i < headers.size(); ++i)
        m_View->setColumnWidth(i, widths[i]);
    m_View->header()->setSectionsClickable(true);
    m_View->header()->setSortIndicatorShown(false);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_NetSharesDlgBase::ShareClicked);
    connect(m_View->header(), &QHeaderView::sectionClicked, this, &TRV_NetSharesDlgBase::ViewSectionClicked);
}

int TRV_NetSharesDlgBase::InitFilterOperators()
{
    return TRV_NetShareFilter::FillOperators(m_Operators, static_cast<uint32_t>(m_Fields->currentData().toInt()));
}

int TRV_NetSharesDlgBase::LoadShares()
{
    InitFilterOperators();
    m_SortCode = 7;
    if (!m_Manager->FillShareList(&m_Shares))
        return 0;
    m_Shares.SortShares(7);
    RefillShares();
    m_Filled = 1;
    return 1;
}

QList<TRV_NetEnumShare*> TRV_NetSharesDlgBase::ShownShares()
{
    QList<TRV_NetEnumShare*> shown;
    for (auto* node = m_Shares.GetHead(); node; node = node->m_Next) {
        TRV_NetEnumShare* share = node->m_Item;
        const bool kept = !m_Filter.IsActive() || FilterShare(share);
        share->SetSelected(kept ? 1 : 0);
        if (kept)
            shown.push_back(share);
    }
    return shown;
}

QTreeWidgetItem* TRV_NetSharesDlgBase::AddShareRow(TRV_NetEnumShare* share, const char* icon)
{
    auto* item = new QTreeWidgetItem(m_View);
    item->setIcon(0, QIcon(icon));
    item->setText(1, QString::fromUtf8(share->GetPath()));
    item->setText(2, QString::fromUtf8(*share->GetComment() ? share->GetComment() : "NA"));
    item->setText(3, TRV_NetSizeText(share->GetTotalDiskSpace()));
    item->setText(4, TRV_NetSizeText(share->GetUsedDiskSpace()));
    item->setText(5, TRV_NetSizeText(share->GetFreeDiskSpace()));
    item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(share));
    return item;
}

void TRV_NetSharesDlgBase::ViewSectionClicked(int column)
{
    uint32_t code = m_SortCode;
    Qt::SortOrder order = Qt::AscendingOrder;
    if (!TRV_NetShareSort::NextCode(m_SortTable, column, &code, &order))
        return;
    m_SortCode = code;
    m_View->header()->setSortIndicatorShown(true);
    m_View->header()->setSortIndicator(column, order);
    m_Shares.SortShares(code);
    RefillShares();
}

void TRV_NetSharesDlgBase::SetFilter()
{
    m_Filter.Set(static_cast<uint32_t>(m_Fields->currentData().toInt()),
                 static_cast<uint32_t>(m_Operators->currentData().toInt()), m_FilterText->text().toUtf8().constData());
    RefillShares();
}

void TRV_NetSharesDlgBase::ResetFilter()
{
    m_Filter.Reset();
    m_FilterText->clear();
    RefillShares();
}

void TRV_NetSharesDlgBase::FilterModeChanged(int)
{
    if (!m_Filled)
        return;
    ResetFilter();
    InitFilterOperators();
}

TRV_NetEnumShare* TRV_NetSharesDlgBase::CurrentShare() const
{
    QTreeWidgetItem* item = m_View->currentItem();
    return item && item->isSelected() ? TRV_NetRowShare(item) : nullptr;
}

void TRV_NetSharesDlgBase::OpenShare()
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

void TRV_NetSharesDlgBase::ViewNetworkSearchLog()
{
    TRV_NetEnumDlg dialog(this, m_Manager, 0, 0);
    dialog.UpdateDialog();
    dialog.exec();
}
