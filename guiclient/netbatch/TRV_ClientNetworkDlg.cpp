#include "netbatch/TRV_ClientNetworkDlg.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

#include <string>
#include <utility>
#include <vector>

#include "commands/TRV_OperationKinds.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "dialogs/TRV_EntryDlg.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "net/TRV_NetEnumManager.h"
#include "net/TRV_NetEnumReporter.h"
#include "netbatch/TRV_NetBatchStart.h"
#include "network/TRV_NetEnumDlg.h"
#include "network/TRV_NetMenuView.h"
#include "network/TRV_NetReportFile.h"
#include "network/TRV_NetServerRows.h"
#include "network/TRV_NetShareSort.h"
#include "network/TRV_NetworkServerDlg.h"
#include "shell/TRV_ClientGui.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_String.h"

namespace {

struct ButtonRow {
    const char* Caption;
    int Width;
    const char* Icon;
    void (TRV_ClientNetworkDlg::*Slot)();
};

struct ReportRow {
    const char* Caption;
    const char* Extension;
    const char* Filter;
};

const ReportRow* ReportOf(int shares, uint32_t format)
{
    static const ReportRow kServers[] = {
        {"Save Servers to HTML Report", "html", "HTML Files (*.html)"},
        {"Save Servers to Text Report", "txt", "Text Files (*.txt)"},
        {"Save Servers to CSV Report", "csv", "CSV Files (*.csv)"},
        {"Save Servers to PDF Report", "pdf", "PDF Files (*.pdf)"},
        {"Save Servers to Excel Report", "xlsx", "Excel Files (*.xlsx)"},
    };
    static const ReportRow kShares[] = {
        {"Save Network Shares to HTML Report", "html", "HTML Files (*.html)"},
        {"Save Network Shares to Text Report", "txt", "Text Files (*.txt)"},
        {"Save Network Shares to CSV Report", "csv", "CSV Files (*.csv)"},
        {"Save Network Shares to PDF Report", "pdf", "PDF Files (*.pdf)"},
        {"Save Network Shares to Excel Report", "xlsx", "Excel Files (*.xlsx)"},
    };
    const int index = format == 0 ? 0 : format == 1 ? 1 : format == 2 ? 2 : format == 6 ? 3 : 4;
    return shares ? &kShares[index] : &kServers[index];
}

}  // namespace

TRV_ClientNetworkDlg::TRV_ClientNetworkDlg(QWidget* parent, TRV_ClientGui* window, TRV_HbkConfig* config,
                                           TRV_HbkConfigUser* userConfig, TRV_HarbrookInterface* server,
                                           TRV_NetEnumManager* manager, unsigned long shareMode)
    : QDialog(parent), m_Window(window), m_Config(config), m_UserConfig(userConfig), m_Manager(manager),
      m_Server(server), m_ShareMode(shareMode)
{
    setModal(true);
    setWindowTitle("Network Servers and NAS Storage Devices");
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    m_StatusLabel = new TRV_StatusLabel(this, 13);
    m_StatusLabel->setFixedHeight(48);
    m_StatusLabel->SetStatusString(3, "Network Servers and NAS Storage Devices");
    layout->addWidget(m_StatusLabel);
    CreateServersView();
    layout->addWidget(m_View, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* row = new QHBoxLayout();
    const ButtonRow left[] = {
        {"Analyze", 72, ":/images/analyze_16px.png", &TRV_ClientNetworkDlg::AnalyzeDiskSpace},
        {"Duplicates", 84, ":/images/duplicates_16px.png", &TRV_ClientNetworkDlg::SearchDuplicates},
        {"Classify", 72, ":/images/classify_16px.png", &TRV_ClientNetworkDlg::ClassifyFiles},
        {"Search", 70, ":/images/search_files_16px.png", &TRV_ClientNetworkDlg::SearchFiles},
    };
    for (const ButtonRow& button : left) {
        auto* tool = new TRV_ToolButton(this, button.Caption, button.Width);
        tool->SetSmallIcon(button.Icon);
        connect(tool, &QToolButton::clicked, this, button.Slot);
        row->addWidget(tool);
    }
    row->addStretch(1);
    auto* batch = new TRV_ToolButton(this, "Batch ...", 60);
    batch->SetSmallIcon(":/images/play_16px.png");
    connect(batch, &QToolButton::clicked, this, &TRV_ClientNetworkDlg::ExecuteBatchCommand);
    row->addWidget(batch);
    auto* save = new TRV_ToolButton(this, "Save", 60);
    save->SetSmallIcon(":/images/floppy_disk_16px.png");
    auto* menu = new QMenu(save);
    struct MenuRow {
        const char* Text;
        const char* Icon;
        void (TRV_ClientNetworkDlg::*Slot)();
    };
    const MenuRow saves[] = {
        {"Servers to HTML Report ...", ":/images/file_html_16px.png", &TRV_ClientNetworkDlg::SaveServerListHtml},
        {"Servers to PDF Report ...", ":/images/file_pdf_16px.png", &TRV_ClientNetworkDlg::SaveServerListPdf},
        {"Servers to Excel Report ...", ":/images/file_excel_16px.png", &TRV_ClientNetworkDlg::SaveServerListExcel},
        {"Servers to Text Report ...", ":/images/file_text_16px.png", &TRV_ClientNetworkDlg::SaveServerListText},
        {"Servers to CSV Report ...", ":/images/file_csv_16px.png", &TRV_ClientNetworkDlg::SaveServerListCsv},
        {nullptr, nullptr, nullptr},
        {"Shares to HTML Report ...", ":/images/file_html_16px.png", &TRV_ClientNetworkDlg::SaveShareListHtml},
        {"Shares to PDF Report ...", ":/images/file_pdf_16px.png", &TRV_ClientNetworkDlg::SaveShareListPdf},
        {"Shares to Excel Report ...", ":/images/file_excel_16px.png", &TRV_ClientNetworkDlg::SaveShareListExcel},
        {"Shares to Text Report ...", ":/images/file_text_16px.png", &TRV_ClientNetworkDlg::SaveShareListText},
        {"Shares to CSV Report ...", ":/images/file_csv_16px.png", &TRV_ClientNetworkDlg::SaveShareListCsv},
    };
    for (const MenuRow& entry : saves) {
        if (!entry.Text)
            menu->addSeparator();
        else
            connect(menu->addAction(QIcon(entry.Icon), entry.Text), &QAction::triggered, this, entry.Slot);
    }
    save->setMenu(menu);
    save->setPopupMode(QToolButton::InstantPopup);
    row->addWidget(save);
    auto* log = new TRV_ToolButton(this, "View Log", 68);
    connect(log, &QToolButton::clicked, this, &TRV_ClientNetworkDlg::ViewNetworkSearchLog);
    row->addWidget(log);
    row->addStretch(1);
    auto* close = new TRV_ToolButton(this, "Close", 60);
    connect(close, &QToolButton::clicked, this, &QDialog::accept);
    row->addWidget(close);
    layout->addLayout(row);
    close->setFocus();
    resize(720, 360);
    setMinimumSize(720, 360);
    SetObjectValid(1);
}

int TRV_ClientNetworkDlg::CreateServersView()
{
    m_View = new TRV_NetMenuView(this, [this](QContextMenuEvent* event) { ctxEvent(event); });
    m_View->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_View, 0);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TRV_NetSetupServerColumns(m_View);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_ClientNetworkDlg::ServerClicked);
    connect(m_View->header(), &QHeaderView::sectionClicked, this, &TRV_ClientNetworkDlg::ViewSectionClicked);
    return 1;
}

int TRV_ClientNetworkDlg::FillDialog()
{
    m_SortMode = 7;
    m_Manager->SortServers(7);
    UpdateStatusLabel();
    return UpdateServersView();
}

int TRV_ClientNetworkDlg::UpdateServersView()
{
    TRV_NetFillServerRows(m_View, m_Manager, m_UserConfig);
    return 1;
}

int TRV_ClientNetworkDlg::UpdateStatusLabel()
{
    return TRV_NetServersStatusLine(m_StatusLabel, m_Manager);
}

TRV_NetEnumServer* TRV_ClientNetworkDlg::FindServer(QTreeWidgetItem* item) const
{
    TRV_NetEnumServer* server = nullptr;
    if (!item || !m_Manager->GetServer(item->text(1).toUtf8().constData(), &server))
        return nullptr;
    return server;
}

QList<QTreeWidgetItem*> TRV_ClientNetworkDlg::CoveredRows() const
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

int TRV_ClientNetworkDlg::GetSelectedServersShares(TRV_List<unsigned long>* paths)
{
    for (QTreeWidgetItem* item : CoveredRows()) {
        TRV_NetEnumServer* server = FindServer(item);
        const std::string host = item->text(1).toUtf8().toStdString();
        if (!server) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientNetworkDlg::GetSelectedServersShares: invalid server host name - %s",
                       host.c_str());
            return 0;
        }
        if (!server->GetSelectedShares(paths)) {
            TRV_REPORT(TRV_LEVEL_ERROR,
                       "TRV_ClientNetworkDlg::GetSelectedServersShares: cannot get accessible shares from - %s",
                       host.c_str());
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

int TRV_ClientNetworkDlg::GetSelectedServers(TRV_List<TRV_NetEnumServer*>* servers)
{
    for (QTreeWidgetItem* item : CoveredRows()) {
        TRV_NetEnumServer* server = FindServer(item);
        if (!server) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientNetworkDlg::GetSelectedServers: invalid server host name - %s",
                       item->text(1).toUtf8().constData());
            return 0;
        }
        if (server->GetSelectedShareCount() > 0)
            servers->AddItemToTail(server, server->GetHostName());
    }
    if (!servers->Count()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Please, select one or more network shares.");
        return 0;
    }
    return 1;
}

void TRV_ClientNetworkDlg::RunQuick(uint32_t type, const char* title)
{
    TRV_List<unsigned long> paths;
    if (GetSelectedServersShares(&paths) && m_Window)
        m_Window->RunNetworkCommand(type, title, &paths);
}

void TRV_ClientNetworkDlg::AnalyzeDiskSpace() { RunQuick(TRV_CMD_ANALYZE, "Disk Space Analysis"); }
void TRV_ClientNetworkDlg::SearchDuplicates() { RunQuick(TRV_CMD_DUPLICATES, "Duplicate Files"); }
void TRV_ClientNetworkDlg::ClassifyFiles() { RunQuick(TRV_CMD_CLASSIFY, "File Classification"); }
void TRV_ClientNetworkDlg::SearchFiles() { RunQuick(TRV_CMD_SEARCH, "File Search"); }

void TRV_ClientNetworkDlg::ExecuteBatchCommand()
{
    TRV_List<TRV_NetEnumServer*> servers;
    if (!GetSelectedServers(&servers))
        return;
    // Every share whose selected flag is set goes with its server.
    std::vector<std::pair<std::string, std::vector<std::string>>> hosts;
    for (auto* node = servers.GetHead(); node; node = node->m_Next) {
        std::vector<std::string> shares;
        for (auto* share = node->m_Item->GetShareList()->GetHead(); share; share = share->m_Next) {
            if (share->m_Item->IsSelected())
                shares.emplace_back(share->m_Item->GetPath());
        }
        hosts.emplace_back(node->m_Item->GetHostName(), std::move(shares));
    }
    const tagTRV_NET_BATCH_TEXTS texts = {
        "TRV_ClientNetworkDlg::ExecuteBatchCommand",
        "TRV_ClientNetworkDlg::ExecuteBatchCommand: cannot add server to the batch command - %s",
        "TRV_ClientNetworkDlg::ExecuteBatchCommand: cannot add share to the batch command - %s"};
    TRV_NetStartBatch(this, m_Config, m_UserConfig, m_Server, hosts, 1, texts);
}

void TRV_ClientNetworkDlg::Save(int shares, uint32_t format)
{
    const ReportRow* row = ReportOf(shares, format);
    TRV_NetSaveReport(this, m_Config, m_UserConfig, row->Caption,
                      shares ? "Harbrook Network Shares Report" : "Harbrook Network Servers Report", row->Extension,
                      row->Filter, [&](TRV_NetEnumReporter* reporter, const char* path) {
                          return shares ? reporter->SaveShareList(m_Manager->GetServerList(), format, path)
                                        : reporter->SaveServerList(m_Manager->GetServerList(), format, path);
                      });
}

void TRV_ClientNetworkDlg::SaveServerListHtml() { Save(0, 0); }
void TRV_ClientNetworkDlg::SaveServerListText() { Save(0, 1); }
void TRV_ClientNetworkDlg::SaveServerListCsv() { Save(0, 2); }
void TRV_ClientNetworkDlg::SaveServerListPdf() { Save(0, 6); }
void TRV_ClientNetworkDlg::SaveServerListExcel() { Save(0, 16); }
void TRV_ClientNetworkDlg::SaveShareListHtml() { Save(1, 0); }
void TRV_ClientNetworkDlg::SaveShareListText() { Save(1, 1); }
void TRV_ClientNetworkDlg::SaveShareListCsv() { Save(1, 2); }
void TRV_ClientNetworkDlg::SaveShareListPdf() { Save(1, 6); }
void TRV_ClientNetworkDlg::SaveShareListExcel() { Save(1, 16); }

void TRV_ClientNetworkDlg::ViewNetworkSearchLog()
{
    TRV_NetEnumDlg dialog(this, m_Manager, 0, 0);
    dialog.UpdateDialog();
    dialog.exec();
}

void TRV_ClientNetworkDlg::ServerClicked(QTreeWidgetItem*, int)
{
    QTreeWidgetItem* item = m_View->currentItem();
    if (!item || !item->isSelected())
        return;
    TRV_NetEnumServer* server = FindServer(item);
    if (!server) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientNetworkDlg::ServerClicked: invalid server host name - %s",
                   item->text(1).toUtf8().constData());
        return;
    }
    TRV_NetworkServerDlg dialog(this, m_Config, m_UserConfig, server);
    if (!dialog.FillDialog())
        return;
    if (dialog.exec() == QDialog::Accepted) {
        dialog.UpdateServer();
        UpdateServersView();
        UpdateStatusLabel();
    }
}

void TRV_ClientNetworkDlg::ViewSectionClicked(int column)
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

void TRV_ClientNetworkDlg::SelectAllShares()
{
    m_Manager->SelectAllShares(1);
    UpdateServersView();
    UpdateStatusLabel();
}

void TRV_ClientNetworkDlg::UnselectAllShares()
{
    m_Manager->SelectAllShares(0);
    UpdateServersView();
    UpdateStatusLabel();
}

void TRV_ClientNetworkDlg::MarkSelectedRows(int selected, const char* method)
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

void TRV_ClientNetworkDlg::SelectNetworkShares()
{
    MarkSelectedRows(1, "TRV_ClientNetworkDlg::SelectNetworkShares");
}

void TRV_ClientNetworkDlg::UnselectNetworkShares()
{
    MarkSelectedRows(0, "TRV_ClientNetworkDlg::UnselectNetworkShares");
}

void TRV_ClientNetworkDlg::AddNetworkServers()
{
    TRV_EntryDlg dialog(this, "Enter One or More Host Names or IP Addresses", 0);
    dialog.AddEntry("Host Name or IP Address:", "", 130);
    dialog.SetGeometry();
    if (dialog.exec() != QDialog::Accepted)
        return;
    char text[520];
    if (!dialog.GetData(0, text, sizeof(text)) || !*text)
        return;
    TRV_List<unsigned long> hosts;
    uint32_t position = 0;
    char token[260];
    while (TRV_GetToken1(text, &position, token, sizeof(token)))
        hosts.AddItemToTail(0ul, token);
    DoAddServers(&hosts);
}

void TRV_ClientNetworkDlg::LoadNetworkServers()
{
    char directory[TRV_MAX_PATH] = "";
    TRV_GetUserDir(directory, sizeof(directory));
    const QString answer = TRV_GuiPrompt::Current()->GetOpenFileName(this, "Load Network Servers",
                                                                     QString::fromUtf8(directory), "(*.txt)");
    if (answer.isEmpty())
        return;
    char path[TRV_MAX_PATH];
    if (!TRV_NormalizePath(answer.toUtf8().constData(), path, sizeof(path), 1))
        return;
    TRV_File file;
    uint32_t error = 0;
    if (!file.Open(path, TRV_FILE_FLAG_OPEN_EXISTING | TRV_FILE_FLAG_READ, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot open file (ERR:%lu) - %s", static_cast<unsigned long>(error), path);
        return;
    }
    TRV_List<unsigned long> hosts;
    char line[260];
    while (file.ReadString(line, sizeof(line), &error)) {
        if (*line && !hosts.IsItemValid(line))
            hosts.AddItemToTail(0ul, line);
    }
    DoAddServers(&hosts);
}

int TRV_ClientNetworkDlg::DoAddServers(TRV_List<unsigned long>* hosts)
{
    for (auto* node = hosts->GetHead(); node; node = node->m_Next) {
        if (!m_Manager->EnumShares(node->m_Name))
            return 0;
    }
    if (!m_Manager->StartProcess(static_cast<uint32_t>(m_ShareMode), 1, "Searching Network Shares ...")) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientNetworkDlg::DoAddServers: cannot start net enum manager");
        return 0;
    }
    {
        TRV_NetEnumDlg search(this, m_Manager, 1, 1);
        if (!search.StartProcess()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ClientNetworkDlg::DoAddServers: cannot init progress dialog.");
            m_Manager->StopAll();
            return 0;
        }
        if (search.exec() != QDialog::Accepted) {
            m_Manager->StopAll();
            return 0;
        }
    }
    m_Manager->StopAll();
    for (auto* node = hosts->GetHead(); node; node = node->m_Next) {
        TRV_NetEnumServer* server = nullptr;
        if (node->m_Name && m_Manager->GetServer(node->m_Name, &server))
            server->SelectAllShares(1);
    }
    return FillDialog();
}

void TRV_ClientNetworkDlg::RemoveNetworkServers()
{
    QTreeWidgetItem* current = m_View->currentItem();
    if (!current || !current->isSelected())
        return;
    for (QTreeWidgetItem* item : m_View->selectedItems())
        m_Manager->DeleteServer(item->text(1).toUtf8().constData());
    FillDialog();
}

void TRV_ClientNetworkDlg::ctxEvent(QContextMenuEvent* event)
{
    struct MenuRow {
        const char* Text;
        const char* Icon;
        void (TRV_ClientNetworkDlg::*Slot)();
    };
    const MenuRow rows[] = {
        {"Analyze Disk Space ...", ":/images/analyze_16px.png", &TRV_ClientNetworkDlg::AnalyzeDiskSpace},
        {"Search Duplicates ...", ":/images/duplicates_16px.png", &TRV_ClientNetworkDlg::SearchDuplicates},
        {"Classify Files ...", ":/images/classify_16px.png", &TRV_ClientNetworkDlg::ClassifyFiles},
        {"Search Files ...", ":/images/search_files_16px.png", &TRV_ClientNetworkDlg::SearchFiles},
        {nullptr, nullptr, nullptr},
        {"Execute Batch Command ...", ":/images/play_16px.png", &TRV_ClientNetworkDlg::ExecuteBatchCommand},
        {nullptr, nullptr, nullptr},
        {"Select Network Shares", ":/images/select_16px.png", &TRV_ClientNetworkDlg::SelectNetworkShares},
        {"Unselect Network Shares", nullptr, &TRV_ClientNetworkDlg::UnselectNetworkShares},
        {nullptr, nullptr, nullptr},
        {"Select All Network Shares", nullptr, &TRV_ClientNetworkDlg::SelectAllShares},
        {"Unselect All Network Shares", nullptr, &TRV_ClientNetworkDlg::UnselectAllShares},
        {nullptr, nullptr, nullptr},
        {"Add Network Servers ...", ":/images/server_16px.png", &TRV_ClientNetworkDlg::AddNetworkServers},
        {"Load Network Servers ...", nullptr, &TRV_ClientNetworkDlg::LoadNetworkServers},
        {"Remove Network Server", nullptr, &TRV_ClientNetworkDlg::RemoveNetworkServers},
        {nullptr, nullptr, nullptr},
        {"View Network Search Log ...", nullptr, &TRV_ClientNetworkDlg::ViewNetworkSearchLog},
    };
    QMenu menu(this);
    for (const MenuRow& row : rows) {
        if (!row.Text)
            menu.addSeparator();
        else
            connect(row.Icon ? menu.addAction(QIcon(row.Icon), row.Text) : menu.addAction(row.Text),
                    &QAction::triggered, this, row.Slot);
    }
    menu.exec(event->globalPos());
}
