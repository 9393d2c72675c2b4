#include "shell/TRV_ClientCfgSyncDlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "commands/TRV_CommandList.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_HbkLogDlg.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "jobs/TRV_JobList.h"
#include "remote/TRV_CfgSyncItem.h"
#include "remote/TRV_CfgSyncManager.h"
#include "shell/TRV_ClientConnectDlg.h"
#include "status/TRV_StatusLabel.h"

TRV_ClientCfgSyncDlg::TRV_ClientCfgSyncDlg(QWidget* parent, TRV_HbkConfig*, TRV_HbkConfigUser* userConfig,
                                           TRV_ConfigObj*)
    : QDialog(parent), m_UserConfig(userConfig), m_Manager(std::make_unique<TRV_CfgSyncManager>(userConfig))
{
    setModal(true);
    setSizeGripEnabled(true);
    setWindowTitle("Sync Server Configuration");
    auto* layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    m_Status->SetStatusString(3, "Select Configuration Items to Synchronize");
    layout->addWidget(m_Status, 0);
    m_Items = new QTreeWidget(this);
    m_Items->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_Items, 1);
    m_Items->setColumnCount(2);
    m_Items->setHeaderLabels({"", "Description"});
    m_Items->header()->resizeSection(0, 24);
    m_Items->header()->resizeSection(1, 100);
    layout->addWidget(m_Items, 0);
    layout->addWidget(TRV_GuiNewLine(this, 10), 1);
    auto* buttons = new QHBoxLayout;
    m_SelectAll = new TRV_ToolButton(this, "Select All", 78);
    m_UnselectAll = new TRV_ToolButton(this, "Unselect All", 82);
    m_Errors = new TRV_ToolButton(this, "Errors", 60);
    m_Errors->setEnabled(false);
    m_Sync = new TRV_ToolButton(this, "Sync", 60);
    m_Sync->SetSmallIcon(":/images/sync_16px.png");
    m_Close = new TRV_ToolButton(this, "Close", 60);
    buttons->addWidget(m_SelectAll);
    buttons->addWidget(m_UnselectAll);
    buttons->addWidget(m_Errors);
    buttons->addStretch(1);
    buttons->addWidget(m_Sync);
    buttons->addWidget(m_Close);
    layout->addLayout(buttons, 0);
    connect(m_SelectAll, &QToolButton::clicked, this, &TRV_ClientCfgSyncDlg::SelectAllItems);
    connect(m_UnselectAll, &QToolButton::clicked, this, &TRV_ClientCfgSyncDlg::UnselectAllItems);
    connect(m_Errors, &QToolButton::clicked, this, &TRV_ClientCfgSyncDlg::ViewErrors);
    connect(m_Sync, &QToolButton::clicked, this, &TRV_ClientCfgSyncDlg::SyncConfiguration);
    connect(m_Close, &QToolButton::clicked, this, &QDialog::reject);
    setMinimumSize(520, 262);
    resize(520, 262);
    m_Close->setFocus();
}

TRV_ClientCfgSyncDlg::~TRV_ClientCfgSyncDlg() = default;

void TRV_ClientCfgSyncDlg::SetNetSettings(const TRV_NetSettings& settings)
{
    m_Manager->SetNetSettings(settings);
}

int TRV_ClientCfgSyncDlg::InitItems()
{
    if (!m_Manager->InitSyncItems())
        return 0;
    return FillItems();
}

int TRV_ClientCfgSyncDlg::FillItems()
{
    m_Items->clear();
    for (auto* node = m_Manager->GetSyncItems()->GetHead(); node; node = node->m_Next) {
        TRV_CfgSyncItem* item = node->m_Item;
        char text[260] = {};
        item->BuildDescription(text, sizeof(text));
        auto* row = new QTreeWidgetItem(m_Items);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, item->IsSelected() ? Qt::Checked : Qt::Unchecked);
        row->setText(1, QString::fromUtf8(text));
        row->setData(0, Qt::UserRole, item->GetId());
    }
    return 1;
}

int TRV_ClientCfgSyncDlg::UpdateItemChecks()
{
    for (int i = 0; i < m_Items->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_Items->topLevelItem(i);
        TRV_CfgSyncItem* item = nullptr;
        const bool found = m_Manager->GetSyncItems()->GetItem(row->data(0, Qt::UserRole).toUInt(), &item) && item;
        row->setCheckState(0, found && item->IsSelected() ? Qt::Checked : Qt::Unchecked);
    }
    return 1;
}

int TRV_ClientCfgSyncDlg::ReadItemChecks()
{
    for (int i = 0; i < m_Items->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_Items->topLevelItem(i);
        TRV_CfgSyncItem* item = nullptr;
        if (m_Manager->GetSyncItems()->GetItem(row->data(0, Qt::UserRole).toUInt(), &item) && item)
            item->SetSelected(row->checkState(0) == Qt::Checked);
    }
    return 1;
}

void TRV_ClientCfgSyncDlg::SelectAllItems()
{
    m_Manager->SelectAllItems(1);
    UpdateItemChecks();
}

void TRV_ClientCfgSyncDlg::UnselectAllItems()
{
    m_Manager->SelectAllItems(0);
    UpdateItemChecks();
}

void TRV_ClientCfgSyncDlg::ViewErrors()
{
    TRV_HbkLogDlg dialog(this, "Server Configuration Sync Errors", m_Manager->GetDebugLog(), 0);
    dialog.exec();
}

void TRV_ClientCfgSyncDlg::SyncConfiguration()
{
    ReadItemChecks();
    if (m_Manager->GetSelectedItems() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Select one or more configuration items to synchronize.");
        return;
    }
    // The deletions remove what this server lacks on every target: never
    // from an empty source list, and only when the user agrees.
    for (auto* node = m_Manager->GetSyncItems()->GetHead(); node; node = node->m_Next) {
        TRV_CfgSyncItem* item = node->m_Item;
        if (!item->IsSelected() ||
            (item->GetType() != TRV_CFG_SYNC_DEL_COMMANDS && item->GetType() != TRV_CFG_SYNC_DEL_PERIODIC_JOBS))
            continue;
        const bool commands = item->GetType() == TRV_CFG_SYNC_DEL_COMMANDS;
        const uint32_t count =
            commands ? m_UserConfig->GetCommandList()->Count() : m_UserConfig->GetJobList()->Count();
        if (count == 0) {
            TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                                   commands ? "This server has no commands: \"Delete Unknown Commands\" would "
                                              "delete every command of the target servers."
                                            : "This server has no periodic jobs: \"Delete Unknown Periodic Jobs\" "
                                              "would delete every periodic job of the target servers.");
            return;
        }
        const QString question =
            QString(commands ? "Every command of the target servers that is not one of this server's %1 commands "
                               "will be deleted.\nAre you sure you want to continue?"
                             : "Every periodic job of the target servers that is not one of this server's %1 "
                               "periodic jobs will be deleted.\nAre you sure you want to continue?")
                .arg(count);
        if (TRV_GuiPrompt::Current()->ShowMessage(this, QMessageBox::Warning, "Warning", question,
                                                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    // The target servers are others: the saved password is not offered to them.
    TRV_ClientConnectDlg connectDialog(this, "", m_UserConfig->GetConnectPort(), m_UserConfig->GetConnectUser(), "");
    if (connectDialog.exec() != QDialog::Accepted)
        return;
    char host[260], user[260], password[260];
    uint16_t port = 0;
    connectDialog.GetData(host, &port, user, password);
    const char* missing = TRV_ClientConnectDlg::MissingEntry(host, user, password);
    if (missing) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message", missing);
        return;
    }
    if (!m_Manager->StartSync(host, port, user, password)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error", "Cannot start server configuration sync operation.");
        return;
    }
    TRV_ProgressDlg progress(this, m_Manager.get(), 1, 1);
    if (!progress.StartProcess()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error", "Cannot start server configuration sync update.");
        return;
    }
    progress.exec();
    m_Manager->StopAll();
    m_Status->SetStatusString(m_Manager->GetRepStatus(), m_Manager->GetStatusString());
    m_Errors->setEnabled(m_Manager->GetErrorCount() > 0);
}
