#include "netbatch/TRV_BatchCommandDlg.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "commands/TRV_CommandList.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "controls/TRV_DialogRows.h"
#include "net/TRV_NetEnumManager.h"
#include "network/TRV_AddServersDlg.h"
#include "network/TRV_NetBrowse.h"
#include "network/TRV_NetEnumDlg.h"
#include "network/TRV_NetMenuView.h"
#include "network/TRV_NetworkDlg.h"
#include "network/TRV_SelectCommandDlg.h"
#include "netbatch/TRV_BatchHostDlg.h"
#include "reportstore/TRV_HbkNames.h"
#include "status/TRV_StatusLabel.h"
#include "remote/TRV_BatchCommand.h"
#include "remote/TRV_BatchHost.h"
#include "text/TRV_String.h"

namespace {

void AddSideButton(QWidget* parent, QVBoxLayout* column, const char* icon, const char* tip, QObject* receiver,
                   void (TRV_BatchCommandDlg::*slot)())
{
    TRV_ToolButton* button = TRV_GuiNewSmallButton(parent, icon, tip, 0);
    QObject::connect(button, &QToolButton::clicked, static_cast<TRV_BatchCommandDlg*>(receiver), slot);
    column->addWidget(button);
}

}  // namespace

TRV_BatchCommandDlg::TRV_BatchCommandDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                         TRV_BatchCommand* command, const char* title)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Command(command)
{
    setModal(true);
    setWindowTitle(QString::fromUtf8(title ? title : ""));
    auto* layout = new QVBoxLayout(this);
    m_StatusLabel = new TRV_StatusLabel(this, 13);
    m_StatusLabel->setFixedHeight(48);
    m_StatusLabel->SetStatusString(7, "Specify Network Servers and Commands To Execute");
    layout->addWidget(m_StatusLabel);
    layout->addWidget(TRV_GuiNewLine(this, 10));

    auto setupView = [](TRV_NetMenuView* view, const char* second, const char* third) {
        TRV_GuiSetupList(view, 1);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setHeaderLabels({"", second, third});
        view->setColumnWidth(0, 22);
        view->setColumnWidth(1, 200);
        view->setColumnWidth(2, 100);
    };
    auto* serversRow = new QHBoxLayout();
    m_Servers = new TRV_NetMenuView(this, [this](QContextMenuEvent* event) { ServersMenu(event); });
    setupView(m_Servers, "Network Server", "Network Shares");
    connect(m_Servers, &QTreeWidget::itemDoubleClicked, this, &TRV_BatchCommandDlg::ServerClicked);
    serversRow->addWidget(m_Servers, 1);
    auto* serverButtons = new QVBoxLayout();
    AddSideButton(this, serverButtons, ":/images/plus_16px.png", "Add Server", this, &TRV_BatchCommandDlg::AddServer);
    serverButtons->addStretch(1);
    AddSideButton(this, serverButtons, ":/images/options_16px.png", "Edit Server", this, &TRV_BatchCommandDlg::EditServer);
    serverButtons->addStretch(1);
    AddSideButton(this, serverButtons, ":/images/close_16px.png", "Delete Server", this,
                  &TRV_BatchCommandDlg::DeleteServer);
    serversRow->addLayout(serverButtons);
    layout->addLayout(serversRow, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));

    auto* commandsRow = new QHBoxLayout();
    m_Commands = new TRV_NetMenuView(this, [this](QContextMenuEvent* event) { CommandsMenu(event); });
    setupView(m_Commands, "Command Name", "Command Type");
    connect(m_Commands, &QTreeWidget::itemDoubleClicked, this, &TRV_BatchCommandDlg::CommandClicked);
    commandsRow->addWidget(m_Commands, 1);
    auto* commandButtons = new QVBoxLayout();
    AddSideButton(this, commandButtons, ":/images/plus_16px.png", "Add Command", this, &TRV_BatchCommandDlg::AddCommand);
    commandButtons->addStretch(1);
    AddSideButton(this, commandButtons, ":/images/options_16px.png", "Edit Command", this,
                  &TRV_BatchCommandDlg::EditCommand);
    commandButtons->addStretch(1);
    AddSideButton(this, commandButtons, ":/images/close_16px.png", "Delete Command", this,
                  &TRV_BatchCommandDlg::DeleteCommand);
    commandsRow->addLayout(commandButtons);
    layout->addLayout(commandsRow, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));

    auto* bottom = new QHBoxLayout();
    m_ReportMode = new QComboBox(this);
    m_ReportMode->setFixedHeight(24);
    m_ReportMode->addItem("Save Individual Report For Each Network Server");
    m_ReportMode->addItem("Save Individual Report For Each Network Share");
    bottom->addWidget(m_ReportMode);
    bottom->addStretch(1);
    auto* save = new TRV_ToolButton(this, "Save", 60);
    save->SetSmallIcon(":/images/floppy_disk_16px.png");
    connect(save, &QToolButton::clicked, this, &TRV_BatchCommandDlg::Accept);
    bottom->addWidget(save);
    auto* cancel = new TRV_ToolButton(this, "Cancel", 60);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
    cancel->setFocus();
    TRV_FixDialogSize(this, 480, 340);
}

int TRV_BatchCommandDlg::FillDialog()
{
    UpdateServersView();
    UpdateCommandsView();
    UpdateStatusLabel();
    m_ReportMode->setCurrentIndex(m_Command->GetProcessMode() == 1 ? 1 : 0);
    return 1;
}

int TRV_BatchCommandDlg::GetData()
{
    m_Command->SetProcessMode(static_cast<uint32_t>(m_ReportMode->currentIndex()));
    return 1;
}

int TRV_BatchCommandDlg::UpdateServersView()
{
    m_Servers->clear();
    for (auto* node = m_Command->GetHostList()->GetHead(); node; node = node->m_Next) {
        auto* item = new QTreeWidgetItem(m_Servers);
        item->setIcon(0, QIcon(":/images/system_16px.png"));
        item->setText(1, QString::fromUtf8(node->m_Item->GetHostName()));
        item->setText(2, QString::number(node->m_Item->GetShareList()->Count()));
    }
    return 1;
}

int TRV_BatchCommandDlg::UpdateCommandsView()
{
    m_Commands->clear();
    for (auto* node = m_Command->GetCommandList()->GetHead(); node; node = node->m_Next) {
        auto* item = new QTreeWidgetItem(m_Commands);
        item->setIcon(0, QIcon(TRV_HbkGetCommandIcon(node->m_Item)));
        item->setText(1, QString::fromUtf8(node->m_Name ? node->m_Name : ""));
        item->setText(2, QString::fromUtf8(TRV_HbkGetCommandTypeName(node->m_Item)));
    }
    return 1;
}

int TRV_BatchCommandDlg::UpdateStatusLabel()
{
    const unsigned long hosts = m_Command->GetHostList()->Count();
    const unsigned long commands = m_Command->GetCommandList()->Count();
    if (!hosts || !commands)
        return m_StatusLabel->SetStatusString(7, "Specify Network Servers and Commands To Execute");
    return m_StatusLabel->SetStatusStringEx(3, "%lu Network Server%s, %lu Command%s Selected", hosts,
                                            hosts == 1 ? "" : "s", commands, commands == 1 ? "" : "s");
}

void TRV_BatchCommandDlg::ServersMenu(QContextMenuEvent* event)
{
    QMenu menu(this);
    connect(menu.addAction(QIcon(":/images/plus_16px.png"), "Add Server ..."), &QAction::triggered, this,
            &TRV_BatchCommandDlg::AddServer);
    menu.addSeparator();
    connect(menu.addAction(QIcon(":/images/options_16px.png"), "Edit Server ..."), &QAction::triggered, this,
            &TRV_BatchCommandDlg::EditServer);
    menu.addSeparator();
    connect(menu.addAction(QIcon(":/images/close_16px.png"), "Delete Server"), &QAction::triggered, this,
            &TRV_BatchCommandDlg::DeleteServer);
    connect(menu.addAction("Delete All Servers"), &QAction::triggered, this, &TRV_BatchCommandDlg::DeleteAllServers);
    menu.exec(event->globalPos());
}

void TRV_BatchCommandDlg::CommandsMenu(QContextMenuEvent* event)
{
    QMenu menu(this);
    connect(menu.addAction(QIcon(":/images/plus_16px.png"), "Add Command ..."), &QAction::triggered, this,
            &TRV_BatchCommandDlg::AddCommand);
    menu.addSeparator();
    connect(menu.addAction(QIcon(":/images/options_16px.png"), "Edit Command ..."), &QAction::triggered, this,
            &TRV_BatchCommandDlg::EditCommand);
    menu.addSeparator();
    connect(menu.addAction(QIcon(":/images/close_16px.png"), "Delete Command"), &QAction::triggered, this,
            &TRV_BatchCommandDlg::DeleteCommand);
    connect(menu.addAction("Delete All Commands"), &QAction::triggered, this, &TRV_BatchCommandDlg::DeleteAllCommands);
    menu.exec(event->globalPos());
}

void TRV_BatchCommandDlg::ServerClicked(QTreeWidgetItem*, int)
{
    EditServer();
}

void TRV_BatchCommandDlg::AddServer()
{
    TRV_NetEnumManager manager(m_UserConfig ? m_UserConfig->GetDiskSpaceError() : 1,
                               m_UserConfig ? m_UserConfig->GetDiskSpaceWarning() : 5);
    unsigned long mode = 0;
    char text[260] = "";
    {
        TRV_AddServersDlg dialog(this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.GetServers(&mode, text, sizeof(text));
    }
    uint32_t workers = 2;
    if (mode == 0) {
        uint32_t position = 0;
        char token[260];
        uint32_t count = 0;
        while (TRV_GetToken3(text, &position, token, sizeof(token), ";, ")) {
            if (!manager.EnumShares(token)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BatchCommandDlg::AddServer: cannot enumerate shares for server - %s",
                           token);
                return;
            }
            ++count;
        }
        workers = std::min<uint32_t>(static_cast<uint32_t>(TRV_NetWorkerCount(count ? count : 1)), 2);
    } else if (mode == 1) {
        if (!manager.EnumNetwork()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BatchCommandDlg::AddServer: cannot enumerate servers on the network");
            return;
        }
    } else {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BatchCommandDlg::AddServer: invalid mode - %lu", mode);
        return;
    }
    if (!manager.StartProcess(0, workers, "Searching Network Shares ...")) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BatchCommandDlg::AddServer: cannot init net enum manager.");
        return;
    }
    {
        TRV_NetEnumDlg search(this, &manager, 1, 1);
        if (!search.StartProcess()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BatchCommandDlg::AddServer: cannot init progress dialog.");
            return;
        }
        if (search.exec() != QDialog::Accepted)
            return;
    }
    manager.StopAll();
    manager.SelectAllShares(1);
    TRV_List<TRV_NetEnumServer*> servers;
    {
        TRV_NetworkDlg network(this, m_Config, m_UserConfig, &manager, ":/images/add_16px.png", "Add", "Add Server ...");
        network.FillDialog();
        if (network.exec() != QDialog::Accepted || !network.GetSelectedServers(&servers))
            return;
    }
    for (auto* node = servers.GetHead(); node; node = node->m_Next) {
        TRV_List<TRV_NetEnumShare*> shares;
        if (!node->m_Item->GetSelectedShares(&shares) || !shares.Count())
            continue;
        TRV_BatchHost* host = nullptr;
        if (!m_Command->AddHost(node->m_Item->GetHostName(), &host) || !host)
            return;
        for (auto* share = shares.GetHead(); share; share = share->m_Next) {
            if (!host->AddShare(share->m_Item->GetPath()))
                return;
        }
    }
    UpdateServersView();
    UpdateStatusLabel();
}

void TRV_BatchCommandDlg::EditServer()
{
    QTreeWidgetItem* row = m_Servers->currentItem();
    if (!row || !row->isSelected()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select a server to edit.");
        return;
    }
    const std::string name = row->text(1).toUtf8().toStdString();
    TRV_BatchHost* host = nullptr;
    if (!m_Command->GetHost(name.c_str(), &host) || !host) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BatchCommandDlg::EditServer: invalid server host name - %s", name.c_str());
        return;
    }
    TRV_BatchHost copy;
    copy.SetContent(host);
    TRV_BatchHostDlg dialog(this, &copy);
    if (!dialog.FillDialog() || dialog.exec() != QDialog::Accepted)
        return;
    if (host->SetContent(&copy)) {
        UpdateServersView();
        UpdateStatusLabel();
    }
}

void TRV_BatchCommandDlg::DeleteServer()
{
    QTreeWidgetItem* row = m_Servers->currentItem();
    if (!row || !row->isSelected()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select a server to delete.");
        return;
    }
    m_Command->DeleteHost(row->text(1).toUtf8().constData());
    UpdateServersView();
    UpdateStatusLabel();
}

void TRV_BatchCommandDlg::DeleteAllServers()
{
    m_Command->DeleteAllHosts();
    UpdateServersView();
    UpdateStatusLabel();
}

void TRV_BatchCommandDlg::CommandClicked(QTreeWidgetItem*, int)
{
    EditCommand();
}

int TRV_BatchCommandDlg::PickCommands(const char* preselect, void* pickedList)
{
    auto* picked = static_cast<TRV_List<uint32_t>*>(pickedList);
    TRV_List<uint32_t> choosable;
    if (!m_UserConfig || !m_UserConfig->GetCommandList()->GetAnalysisCommands(&choosable))
        return 0;
    if (!choosable.Count()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Pre-configure one or more analysis or search commands and try again.");
        return 0;
    }
    TRV_SelectCommandDlg dialog(this, "Select One or More Commands", nullptr, "Select", 0);
    dialog.FillDialog(&choosable, preselect);
    if (dialog.exec() != QDialog::Accepted || !dialog.GetSelectedCommands(picked) || !picked->Count())
        return 0;
    return 1;
}

void TRV_BatchCommandDlg::AddCommand()
{
    TRV_List<uint32_t> picked;
    if (!PickCommands(nullptr, &picked))
        return;
    for (auto* node = picked.GetHead(); node; node = node->m_Next) {
        if (!m_Command->AddCommand(node->m_Item, node->m_Id, node->m_Name))
            break;
    }
    UpdateCommandsView();
    UpdateStatusLabel();
}

void TRV_BatchCommandDlg::EditCommand()
{
    QTreeWidgetItem* row = m_Commands->currentItem();
    if (!row || !row->isSelected()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select a command to edit.");
        return;
    }
    const std::string name = row->text(1).toUtf8().toStdString();
    TRV_List<uint32_t> picked;
    if (!PickCommands(name.c_str(), &picked))
        return;
    if (!picked.IsItemValid(name.c_str()))
        m_Command->DeleteCommand(name.c_str());
    for (auto* node = picked.GetHead(); node; node = node->m_Next) {
        if (!m_Command->AddCommand(node->m_Item, node->m_Id, node->m_Name))
            break;
    }
    UpdateCommandsView();
    UpdateStatusLabel();
}

void TRV_BatchCommandDlg::DeleteCommand()
{
    QTreeWidgetItem* row = m_Commands->currentItem();
    if (!row || !row->isSelected()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select a command to delete.");
        return;
    }
    m_Command->DeleteCommand(row->text(1).toUtf8().constData());
    UpdateCommandsView();
    UpdateStatusLabel();
}

void TRV_BatchCommandDlg::DeleteAllCommands()
{
    m_Command->GetCommandList()->Clear();
    UpdateCommandsView();
    UpdateStatusLabel();
}

void TRV_BatchCommandDlg::Accept()
{
    if (!m_Command->GetHostList()->Count()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Please, add one or more servers or NAS storage devices.");
        return;
    }
    if (!m_Command->GetCommandList()->Count()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Please, add one or more commands to execute.");
        return;
    }
    accept();
}
