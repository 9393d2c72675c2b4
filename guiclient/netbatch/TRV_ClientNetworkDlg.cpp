#include "netbatch/TRV_ClientNetworkDlg.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>

#include <string>
#include <utility>
#include <vector>

#include "commands/TRV_OperationKinds.h"
#include "common/TRV_GuiPrompt.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "dialogs/TRV_EntryDlg.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "net/TRV_NetEnumManager.h"
#include "netbatch/TRV_NetBatchStart.h"
#include "network/TRV_NetEnumDlg.h"
#include "network/TRV_NetMenuView.h"
#include "shell/TRV_ClientGui.h"
#include "text/TRV_String.h"

namespace {

struct ButtonRow {
    const char* Caption;
    int Width;
    const char* Icon;
    void (TRV_ClientNetworkDlg::*Slot)();
};

}  // namespace

TRV_ClientNetworkDlg::TRV_ClientNetworkDlg(QWidget* parent, TRV_ClientGui* window, TRV_HbkConfig* config,
                                           TRV_HbkConfigUser* userConfig, TRV_HarbrookInterface* server,
                                           TRV_NetEnumManager* manager, unsigned long shareMode)
    : TRV_NetServersDlgBase(parent, config, userConfig, manager, "TRV_ClientNetworkDlg"),
      m_Window(window),
      m_Server(server),
      m_ShareMode(shareMode)
{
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
    const uint32_t formats[] = {0, 6, 16, 1, 2};
    AddSaveEntries(menu, formats, 5);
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
    AddButtonRow(row, close);
    SetObjectValid(1);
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
    QTreeWidgetItem* current = GetView()->currentItem();
    if (!current || !current->isSelected())
        return;
    for (QTreeWidgetItem* item : GetView()->selectedItems())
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
