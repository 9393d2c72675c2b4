#include "network/TRV_NetworkDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "net/TRV_NetEnumManager.h"
#include "net/TRV_NetEnumReporter.h"
#include "network/TRV_NetEnumDlg.h"
#include "network/TRV_NetMenuView.h"
#include "network/TRV_NetReportFile.h"
#include "network/TRV_NetServerRows.h"
#include "network/TRV_NetShareSort.h"
#include "network/TRV_NetworkServerDlg.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_String.h"

namespace {

struct ListSaveRow {
    const char* Caption;
    const char* Base;
    const char* Extension;
    const char* Filter;
    uint32_t Format;
};

const ListSaveRow kServerSaves[] = {
    {"Save Servers to HTML Report", "Harbrook Network Servers Report", "html", "HTML Files (*.html)", 0},
    {"Save Servers to Text Report", "Harbrook Network Servers Report", "txt", "Text Files (*.txt)", 1},
    {"Save Servers to CSV Report", "Harbrook Network Servers Report", "csv", "CSV Files (*.csv)", 2},
    {"Save Servers to PDF Report", "Harbrook Network Servers Report", "pdf", "PDF Files (*.pdf)", 6},
};
const ListSaveRow kShareSaves[] = {
    {"Save Network Shares to HTML Report", "Harbrook Network Shares Report", "html", "HTML Files (*.html)", 0},
    {"Save Network Shares to Text Report", "Harbrook Network Shares Report", "txt", "Text Files (*.txt)", 1},
    {"Save Network Shares to CSV Report", "Harbrook Network Shares Report", "csv", "CSV Files (*.csv)", 2},
    {"Save Network Shares to PDF Report", "Harbrook Network Shares Report", "pdf", "PDF Files (*.pdf)", 6},
};

const ListSaveRow* Row(const ListSaveRow* rows, uint32_t format)
{
    for (int i = 0; i < 4; ++i) {
        if (rows[i].Format == format)
            return &rows[i];
    }
    return &rows[0];
}

}  // namespace

TRV_NetworkDlg::TRV_NetworkDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                               TRV_NetEnumManager* manager, const char* actionIcon, const char* actionCaption,
                               const char* actionTitle)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Manager(manager)
{
    TRV_StrnCpy(m_ActionIcon, actionIcon ? actionIcon : "", sizeof(m_ActionIcon));
    TRV_StrnCpy(m_ActionCaption, actionCaption ? actionCaption : "", sizeof(m_ActionCaption));
    TRV_StrnCpy(m_ActionTitle, actionTitle ? actionTitle : "", sizeof(m_ActionTitle));
    setModal(true);
    setWindowTitle("Network Servers and NAS Storage Devices");
    setSizeGripEnabled(true);
    m_Layout = new QVBoxLayout(this);
    m_StatusLabel = new TRV_StatusLabel(this, 13);
    m_StatusLabel->setFixedHeight(48);
    m_StatusLabel->SetStatusString(3, "Network Servers and NAS Storage Devices");
    m_Layout->addWidget(m_StatusLabel);
    CreateServersView();
    m_Layout->addWidget(m_View, 1);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* row = new QHBoxLayout();
    m_Action = new TRV_ToolButton(this, m_ActionCaption, 60);
    if (*m_ActionIcon)
        m_Action->SetSmallIcon(m_ActionIcon);
    connect(m_Action, &QToolButton::clicked, this, &TRV_NetworkDlg::DoProcess);
    row->addWidget(m_Action);
    m_Save = new TRV_ToolButton(this, "Save", 60);
    m_Save->SetSmallIcon(":/images/floppy_disk_16px.png");
    auto* menu = new QMenu(m_Save);
    connect(menu->addAction(QIcon(":/images/file_pdf_16px.png"), "Servers to PDF Report ..."), &QAction::triggered, this,
            &TRV_NetworkDlg::SaveServerListPdf);
    connect(menu->addAction(QIcon(":/images/file_html_16px.png"), "Servers to HTML Report ..."), &QAction::triggered,
            this, &TRV_NetworkDlg::SaveServerListHtml);
    connect(menu->addAction(QIcon(":/images/file_text_16px.png"), "Servers to Text Report ..."), &QAction::triggered,
            this, &TRV_NetworkDlg::SaveServerListText);
    connect(menu->addAction(QIcon(":/images/file_csv_16px.png"), "Servers to CSV Report ..."), &QAction::triggered, this,
            &TRV_NetworkDlg::SaveServerListCsv);
    menu->addSeparator();
    connect(menu->addAction(QIcon(":/images/file_pdf_16px.png"), "Shares to PDF Report ..."), &QAction::triggered, this,
            &TRV_NetworkDlg::SaveShareListPdf);
    connect(menu->addAction(QIcon(":/images/file_html_16px.png"), "Shares to HTML Report ..."), &QAction::triggered, this,
            &TRV_NetworkDlg::SaveShareListHtml);
    connect(menu->addAction(QIcon(":/images/file_text_16px.png"), "Shares to Text Report ..."), &QAction::triggered, this,
            &TRV_NetworkDlg::SaveShareListText);
    connect(menu->addAction(QIcon(":/images/file_csv_16px.png"), "Shares to CSV Report ..."), &QAction::triggered, this,
            &TRV_NetworkDlg::SaveShareListCsv);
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
    m_Layout->addLayout(row);
    close->setFocus();
    resize(720, 360);
    setMinimumSize(720, 360);
    SetObjectValid(1);
}

TRV_NetworkDlg::~TRV_NetworkDlg()
{
    while (m_SelectedShares.GetHead())
        m_SelectedShares.DeleteHeadItem();
}

int TRV_NetworkDlg::CreateServersView()
{
    m_View = new TRV_NetMenuView(this, [this](QContextMenuEvent* event) { ctxEvent(event); });
    m_View->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_View, 0);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TRV_NetSetupServerColumns(m_View);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_NetworkDlg::ServerClicked);
    connect(m_View->header(), &QHeaderView::sectionClicked, this, &TRV_NetworkDlg::ViewSectionClicked);
    return 1;
}

int TRV_NetworkDlg::FillDialog()
{
    m_SortMode = 7;
    m_Manager->SortServers(7);
    UpdateStatusLabel();
    return UpdateServersView();
}

int TRV_NetworkDlg::UpdateServersView()
{
    TRV_NetFillServerRows(m_View, m_Manager, m_UserConfig);
    return 1;
}

int TRV_NetworkDlg::UpdateStatusLabel()
{
    return TRV_NetServersStatusLine(m_StatusLabel, m_Manager);
}

TRV_NetEnumServer* TRV_NetworkDlg::FindServer(QTreeWidgetItem* item) const
{
    TRV_NetEnumServer* server = nullptr;
    if (!item || !m_Manager->GetServer(item->text(1).toUtf8().constData(), &server))
        return nullptr;
    return server;
}

QList<QTreeWidgetItem*> TRV_NetworkDlg::CoveredRows() const
{
    QList<QTreeWidgetItem*> rows;
    QTreeWidgetItem* current = m_View->currentItem();
    const bool selectedOnly = current && current->isSelected();
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        if (!selectedOnly || item->isSelected())
            rows.push_back(item);
    }
    return rows;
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

int TRV_NetworkDlg::GetSelectedServersShares(TRV_List<unsigned long>* paths)
{
    for (QTreeWidgetItem* item : CoveredRows()) {
        TRV_NetEnumServer* server = FindServer(item);
        if (!server) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_NetworkDlg::GetSelectedServersShares: invalid server host name - %s",
                       item->text(1).toUtf8().constData());
            return 0;
        }
        if (!server->GetSelectedShares(paths)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_NetworkDlg::GetSelectedServersShares: cannot get selected shares from - %s",
                       server->GetHostName());
            return 0;
        }
    }
    if (!paths->Count()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "No accessible network shares in the selected servers.");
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

void TRV_NetworkDlg::SaveServers(uint32_t format)
{
    const ListSaveRow* row = Row(kServerSaves, format);
    TRV_NetSaveReport(this, m_Config, m_UserConfig, row->Caption, row->Base, row->Extension, row->Filter,
                      [&](TRV_NetEnumReporter* reporter, const char* path) {
                          return reporter->SaveServerList(m_Manager->GetServerList(), format, path);
                      });
}

void TRV_NetworkDlg::SaveShares(uint32_t format)
{
    const ListSaveRow* row = Row(kShareSaves, format);
    TRV_NetSaveReport(this, m_Config, m_UserConfig, row->Caption, row->Base, row->Extension, row->Filter,
                      [&](TRV_NetEnumReporter* reporter, const char* path) {
                          return reporter->SaveShareList(m_Manager->GetServerList(), format, path);
                      });
}

void TRV_NetworkDlg::SaveServerListHtml() { SaveServers(0); }
void TRV_NetworkDlg::SaveServerListText() { SaveServers(1); }
void TRV_NetworkDlg::SaveServerListCsv() { SaveServers(2); }
void TRV_NetworkDlg::SaveServerListPdf() { SaveServers(6); }
void TRV_NetworkDlg::SaveShareListHtml() { SaveShares(0); }
void TRV_NetworkDlg::SaveShareListText() { SaveShares(1); }
void TRV_NetworkDlg::SaveShareListCsv() { SaveShares(2); }
void TRV_NetworkDlg::SaveShareListPdf() { SaveShares(6); }

void TRV_NetworkDlg::ViewNetworkSearchLog()
{
    TRV_NetEnumDlg dialog(this, m_Manager, 0, 0);
    dialog.UpdateDialog();
    dialog.exec();
}

void TRV_NetworkDlg::ServerClicked(QTreeWidgetItem*, int)
{
    QTreeWidgetItem* item = m_View->currentItem();
    if (!item || !item->isSelected())
        return;
    TRV_NetEnumServer* server = FindServer(item);
    if (!server) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_NetworkDlg::ServerClicked: invalid server host name - %s",
                   item->text(1).toUtf8().constData());
        return;
    }
    TRV_NetworkServerDlg dialog(this, m_Config, m_UserConfig, server);
    if (dialog.FillDialog() && dialog.exec() == QDialog::Accepted) {
        dialog.UpdateServer();
        UpdateServersView();
        UpdateStatusLabel();
    }
}

void TRV_NetworkDlg::ViewSectionClicked(int column)
{
    Qt::SortOrder order = Qt::AscendingOrder;
    uint32_t code = m_SortMode;
    if (!TRV_NetShareSort::NextCode(TRV_NetShareSort::kServers, column, &code, &order))
        return;
    m_SortMode = code;
    m_View->header()->setSortIndicatorShown(true);
    m_View->header()->setSortIndicator(column, order);
    m_Manager->SortServers(code);
    UpdateServersView();
}

void TRV_NetworkDlg::SelectAllShares()
{
    m_Manager->SelectAllShares(1);
    UpdateServersView();
    UpdateStatusLabel();
}

void TRV_NetworkDlg::UnselectAllShares()
{
    m_Manager->SelectAllShares(0);
    UpdateServersView();
    UpdateStatusLabel();
}

void TRV_NetworkDlg::MarkSelectedRows(int selected, const char* method)
{
    QTreeWidgetItem* current = m_View->currentItem();
    if (!current || !current->isSelected()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Select one or more servers or NAS storage devices.");
        return;
    }
    for (QTreeWidgetItem* item : CoveredRows()) {
        TRV_NetEnumServer* server = FindServer(item);
        if (!server) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s: invalid server host name - %s", method, item->text(1).toUtf8().constData());
            return;
        }
        server->SelectAllShares(selected);
    }
    UpdateServersView();
    UpdateStatusLabel();
}

void TRV_NetworkDlg::SelectNetworkShares()
{
    MarkSelectedRows(1, "TRV_NetworkDlg::SelectNetworkShares");
}

void TRV_NetworkDlg::UnselectNetworkShares()
{
    MarkSelectedRows(0, "TRV_NetworkDlg::UnselectNetworkShares");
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
