#include "network/TRV_NetworkServerDlg.h"

#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "controls/TRV_DialogRows.h"
#include "net/TRV_NetEnumReporter.h"
#include "net/TRV_NetEnumServer.h"
#include "network/TRV_NetReportFile.h"
#include "network/TRV_NetServerRows.h"
#include "network/TRV_NetShareSort.h"
#include "network/TRV_NetSpaceBar.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_String.h"

namespace {



struct ShareSaveRow {
    const char* Caption;
    const char* Extension;
    const char* Filter;
    uint32_t Format;
};

const ShareSaveRow kSaves[] = {
    {"Save Network Shares to HTML Report", "html", "HTML Files (*.html)", 0},
    {"Save Network Shares to Text Report", "txt", "Text Files (*.txt)", 1},
    {"Save Network Shares to CSV Report", "csv", "CSV Files (*.csv)", 2},
    {"Save Network Shares to PDF Report", "pdf", "PDF Files (*.pdf)", 6},
    {"Save Network Shares to Excel Report", "xlsx", "Excel Files (*.xlsx)", 16},
};

}  // namespace

TRV_NetworkServerDlg::TRV_NetworkServerDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           TRV_NetEnumServer* server)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Server(server), m_Shares(server->GetShareList())
{
    setModal(true);
    setWindowTitle(QString::fromUtf8(server->GetHostName()) + " - Network Shares");
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    m_StatusLabel = new TRV_StatusLabel(this, 13);
    m_StatusLabel->setFixedHeight(48);
    m_StatusLabel->SetStatusString(3, "Network Server");
    layout->addWidget(m_StatusLabel);
    CreateSharesView();
    layout->addWidget(m_View, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* row = new QHBoxLayout();
    m_Save = new TRV_ToolButton(this, "Save", 60);
    m_Save->SetSmallIcon(":/images/floppy_disk_16px.png");
    auto* menu = new QMenu(m_Save);
    connect(menu->addAction(QIcon(":/images/file_html_16px.png"), "Shares to HTML Report ..."), &QAction::triggered, this,
            &TRV_NetworkServerDlg::SaveShareListHtml);
    connect(menu->addAction(QIcon(":/images/file_pdf_16px.png"), "Shares to PDF Report ..."), &QAction::triggered, this,
            &TRV_NetworkServerDlg::SaveShareListPdf);
    connect(menu->addAction(QIcon(":/images/file_excel_16px.png"), "Shares to Excel Report ..."), &QAction::triggered,
            this, &TRV_NetworkServerDlg::SaveShareListExcel);
    connect(menu->addAction(QIcon(":/images/file_text_16px.png"), "Shares to Text Report ..."), &QAction::triggered, this,
            &TRV_NetworkServerDlg::SaveShareListText);
    connect(menu->addAction(QIcon(":/images/file_csv_16px.png"), "Shares to CSV Report ..."), &QAction::triggered, this,
            &TRV_NetworkServerDlg::SaveShareListCsv);
    m_Save->setMenu(menu);
    m_Save->setPopupMode(QToolButton::InstantPopup);
    row->addWidget(m_Save);
    row->addStretch(1);
    auto* selectAll = new TRV_ToolButton(this, "Select All Shares", 60);
    selectAll->SetSmallIcon(":/images/select_16px.png");
    connect(selectAll, &QToolButton::clicked, this, &TRV_NetworkServerDlg::SelectAllShares);
    row->addWidget(selectAll);
    auto* unselectAll = new TRV_ToolButton(this, "Unselect All Shares", 60);
    connect(unselectAll, &QToolButton::clicked, this, &TRV_NetworkServerDlg::UnselectAllShares);
    row->addWidget(unselectAll);
    connect(TRV_EndOkCancelRow(this, layout, row), &QToolButton::clicked, this, &QDialog::accept);
    resize(640, 320);
    setMinimumSize(640, 320);
    SetObjectValid(1);
}

int TRV_NetworkServerDlg::CreateSharesView()
{
    m_View = new QTreeWidget(this);
    m_View->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_View, 0);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_View->setHeaderLabels({"", "", "Share", "Comment", "Total", "Used", "Free", "Free (%)"});
    const int widths[] = {24, 26, 180, 100, 74, 74, 74, 80};
    for (int i = 0; i < 8; ++i)
        m_View->setColumnWidth(i, widths[i]);
    m_View->header()->setSectionsClickable(true);
    m_View->header()->setSortIndicatorShown(false);
    connect(m_View, &QTreeWidget::itemClicked, this, &TRV_NetworkServerDlg::ShareClicked);
    connect(m_View->header(), &QHeaderView::sectionClicked, this, &TRV_NetworkServerDlg::ViewSectionClicked);
    return 1;
}

int TRV_NetworkServerDlg::FillDialog()
{
    m_SortMode = 0;
    m_Shares->SortShares(0);
    UpdateSharesView();
    return UpdateStatusLabel();
}

int TRV_NetworkServerDlg::UpdateSharesView()
{
    m_View->clear();
    const uint32_t errorLevel = m_UserConfig ? m_UserConfig->GetDiskSpaceError() : 1;
    const uint32_t warningLevel = m_UserConfig ? m_UserConfig->GetDiskSpaceWarning() : 5;
    for (auto* node = m_Shares->GetHead(); node; node = node->m_Next) {
        TRV_NetEnumShare* share = node->m_Item;
        auto* item = new QTreeWidgetItem(m_View);
        const uint64_t total = share->GetTotalDiskSpace();
        const char* icon = ":/images/idle_16px.png";
        if (share->IsAccessible() && total) {
            if (share->IsReadOnly())
                icon = ":/images/ready_16px.png";
            else if (errorLevel > share->GetFreeSpacePercent())
                icon = ":/images/error_16px.png";
            else if (warningLevel > share->GetFreeSpacePercent())
                icon = ":/images/warning_16px.png";
            else
                icon = ":/images/ready_16px.png";
        }
        item->setIcon(0, QIcon(icon));
        if (share->IsAccessible()) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(1, share->IsSelected() ? Qt::Checked : Qt::Unchecked);
        } else {
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
            item->setIcon(1, QIcon(":/images/lock_16px.png"));
        }
        item->setText(2, QString::fromUtf8(share->GetPath()));
        item->setText(3, QString::fromUtf8(*share->GetComment() ? share->GetComment() : "NA"));
        item->setText(4, TRV_NetSizeText(total));
        item->setText(5, TRV_NetSizeText(share->GetUsedDiskSpace()));
        item->setText(6, TRV_NetSizeText(share->GetFreeDiskSpace()));
        const QString barText = !share->IsAccessible() ? QString("--")
                                : share->IsReadOnly()  ? QString("Read-Only")
                                                       : TRV_NetSpacePercentText(share->GetFreeSpacePercent());
        item->setData(7, Qt::DecorationRole, TRV_NetSpaceBar(80, share->GetFreeDiskSpace(), total, total ? barText : QString()));
        item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(share));
    }
    return 1;
}

int TRV_NetworkServerDlg::UpdateServer()
{
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        TRV_NetEnumShare* share = TRV_NetRowShare(item);
        if (share)
            share->SetSelected(share->IsAccessible() && item->checkState(1) == Qt::Checked ? 1 : 0);
    }
    return 1;
}

int TRV_NetworkServerDlg::UpdateStatusLabel()
{
    unsigned long count = 0;
    uint64_t total = 0;
    uint64_t free = 0;
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        TRV_NetEnumShare* share = TRV_NetRowShare(item);
        if (share && share->IsAccessible() && item->checkState(1) == Qt::Checked) {
            ++count;
            total += share->GetTotalDiskSpace();
            free += share->GetFreeDiskSpace();
        }
    }
    if (!count)
        return m_StatusLabel->SetStatusString(7, "No Network Shares Selected");
    return m_StatusLabel->SetStatusStringEx(3, "%lu Selected Share%s, %s Total, %s Free", count, count == 1 ? "" : "s",
                                            TRV_NetSizeText(total).toUtf8().constData(), TRV_NetSizeText(free).toUtf8().constData());
}

void TRV_NetworkServerDlg::ShareClicked(QTreeWidgetItem*, int)
{
    UpdateStatusLabel();
}

void TRV_NetworkServerDlg::ViewSectionClicked(int column)
{
    Qt::SortOrder order = Qt::AscendingOrder;
    uint32_t code = m_SortMode;
    if (!TRV_NetShareSort::NextCode(TRV_NetShareSort::kServerShares, column, &code, &order))
        return;
    // The rows' ticks are the window's copy: they survive the refill without
    // reaching the shares.
    QHash<void*, Qt::CheckState> ticks;
    for (int i = 0; i < m_View->topLevelItemCount(); ++i)
        ticks.insert(TRV_NetRowShare(m_View->topLevelItem(i)), m_View->topLevelItem(i)->checkState(1));
    m_SortMode = code;
    m_View->header()->setSortIndicatorShown(true);
    m_View->header()->setSortIndicator(column, order);
    m_Shares->SortShares(code);
    UpdateSharesView();
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        if (TRV_NetRowShare(item)->IsAccessible())
            item->setCheckState(1, ticks.value(TRV_NetRowShare(item), Qt::Unchecked));
    }
}

void TRV_NetworkServerDlg::CheckAll(int checked)
{
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        TRV_NetEnumShare* share = TRV_NetRowShare(item);
        if (share && share->IsAccessible())
            item->setCheckState(1, checked ? Qt::Checked : Qt::Unchecked);
    }
    UpdateStatusLabel();
}

void TRV_NetworkServerDlg::SelectAllShares() { CheckAll(1); }
void TRV_NetworkServerDlg::UnselectAllShares() { CheckAll(0); }

void TRV_NetworkServerDlg::SaveShares(uint32_t format)
{
    for (const ShareSaveRow& row : kSaves) {
        if (row.Format != format)
            continue;
        TRV_NetSaveReport(this, m_Config, m_UserConfig, row.Caption, "Harbrook Network Shares Report", row.Extension,
                          row.Filter, [&](TRV_NetEnumReporter* reporter, const char* path) {
                              return reporter->SaveShareList(m_Server, format, path);
                          });
    }
}

void TRV_NetworkServerDlg::SaveShareListHtml() { SaveShares(0); }
void TRV_NetworkServerDlg::SaveShareListText() { SaveShares(1); }
void TRV_NetworkServerDlg::SaveShareListCsv() { SaveShares(2); }
void TRV_NetworkServerDlg::SaveShareListPdf() { SaveShares(6); }
void TRV_NetworkServerDlg::SaveShareListExcel() { SaveShares(16); }
