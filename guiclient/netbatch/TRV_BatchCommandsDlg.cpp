#include "netbatch/TRV_BatchCommandsDlg.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include <memory>
#include <string>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "dialogs/TRV_EntryDlg.h"
#include "netbatch/TRV_BatchCommandDlg.h"
#include "netbatch/TRV_BatchProcessDlg.h"
#include "network/TRV_NetMenuView.h"
#include "remote/TRV_HarbrookInterface.h"
#include "status/TRV_StatusLabel.h"
#include "remote/TRV_BatchCommand.h"

const char* TRV_BatchCommandsDlg::StatusText(uint32_t status)
{
    switch (status) {
    case 0: return "Failed";
    case 1: return "Completed";
    case 10: return "Idle";
    case 11: return "Running";
    case 14: return "Pending";
    case 17: return "Canceled";
    case 22: return "Completed With Errors";
    case 24: return "Aborted";
    default: return "INV";
    }
}

TRV_BatchCommandsDlg::TRV_BatchCommandsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           TRV_HarbrookInterface* server)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Server(server)
{
    setModal(true);
    setWindowTitle("Batch Commands");
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    m_StatusLabel = new TRV_StatusLabel(this, 13);
    m_StatusLabel->setFixedHeight(48);
    m_StatusLabel->SetStatusString(7, "No Batch Commands Configured");
    layout->addWidget(m_StatusLabel);
    m_View = new TRV_NetMenuView(this, [this](QContextMenuEvent* event) { ContextMenu(event); });
    m_View->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_View, 1);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_View->setHeaderLabels({"", "Batch Command", "Servers", "Shares", "Commands", "Status"});
    const int widths[] = {22, 250, 60, 60, 78, 60};
    for (int i = 0; i < 6; ++i)
        m_View->setColumnWidth(i, widths[i]);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_BatchCommandsDlg::ItemClicked);
    layout->addWidget(m_View, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* row = new QHBoxLayout();
    auto* add = new TRV_ToolButton(this, "Add", 60);
    add->SetSmallIcon(":/images/add_16px.png");
    connect(add, &QToolButton::clicked, this, &TRV_BatchCommandsDlg::AddCommand);
    row->addWidget(add);
    auto* edit = new TRV_ToolButton(this, "Edit", 60);
    edit->SetSmallIcon(":/images/options_16px.png");
    connect(edit, &QToolButton::clicked, this, &TRV_BatchCommandsDlg::EditCommand);
    row->addWidget(edit);
    auto* remove = new TRV_ToolButton(this, "Delete", 68);
    remove->SetSmallIcon(":/images/close_16px.png");
    connect(remove, &QToolButton::clicked, this, &TRV_BatchCommandsDlg::DeleteCommand);
    row->addWidget(remove);
    row->addStretch(1);
    auto* close = new TRV_ToolButton(this, "Close", 60);
    connect(close, &QToolButton::clicked, this, &QDialog::accept);
    row->addWidget(close);
    layout->addLayout(row);
    close->setFocus();
    resize(560, 300);
    setMinimumSize(560, 300);
}

int TRV_BatchCommandsDlg::FillDialog()
{
    return UpdateCommandsView();
}

int TRV_BatchCommandsDlg::UpdateCommandsView()
{
    m_View->clear();
    TRV_ConfigObj* index = nullptr;
    if (!m_Server || !m_Server->GetBatchCommandsIndex(&index) || !index) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BatchCommandsDlg::UpdateCommandsView: cannot get batch commands index");
        return 0;
    }
    std::unique_ptr<TRV_ConfigObj> owned(index);
    unsigned long count = 0;
    for (const TRV_Field* field = index->GetFieldList()->GetHead(); field; field = field->GetNext())
        count += field->IsConfigObj() ? 1 : 0;
    if (count)
        m_StatusLabel->SetStatusStringEx(3, "%lu Batch Command%s Configured", count, count == 1 ? "" : "s");
    else
        m_StatusLabel->SetStatusString(0, "No Batch Commands Configured");
    for (const TRV_Field* field = index->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        if (!field->IsConfigObj())
            continue;
        const auto* command = static_cast<const TRV_ConfigObj*>(field);
        char name[260] = "";
        char hosts[260] = "";
        uint32_t id = 0, shares = 0, commands = 0, status = 0;
        command->GetField("CommandId", &id);
        command->GetField("CommandName", name, sizeof(name));
        command->GetField("HostCount", hosts, sizeof(hosts));
        command->GetField("ShareCount", &shares);
        command->GetField("CommandCount", &commands);
        command->GetField("ProcessStatus", &status);
        auto* item = new QTreeWidgetItem(m_View);
        item->setIcon(0, QIcon(":/images/harbrook_16px.png"));
        item->setData(0, Qt::UserRole, id);
        item->setText(1, QString::fromUtf8(name));
        item->setText(2, QString::fromUtf8(hosts));
        item->setText(3, QString::number(shares));
        item->setText(4, QString::number(commands));
        item->setText(5, StatusText(status));
    }
    return 1;
}

QTreeWidgetItem* TRV_BatchCommandsDlg::SelectedRow() const
{
    QTreeWidgetItem* item = m_View->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

void TRV_BatchCommandsDlg::ContextMenu(QContextMenuEvent* event)
{
    QMenu menu(this);
    connect(menu.addAction(QIcon(":/images/options_16px.png"), "Edit Batch Command ..."), &QAction::triggered, this,
            &TRV_BatchCommandsDlg::EditCommand);
    menu.addSeparator();
    connect(menu.addAction(QIcon(":/images/close_16px.png"), "Delete Batch Command"), &QAction::triggered, this,
            &TRV_BatchCommandsDlg::DeleteCommand);
    connect(menu.addAction("Delete All Batch Commands"), &QAction::triggered, this,
            &TRV_BatchCommandsDlg::DeleteAllCommands);
    menu.exec(event->globalPos());
}

void TRV_BatchCommandsDlg::AddCommand()
{
    TRV_BatchCommand command;
    char name[260] = "";
    {
        TRV_EntryDlg entry(this, "Add Batch Command", 0);
        entry.AddEntry("Batch Command Name:", "", 130);
        entry.SetGeometry();
        if (entry.exec() != QDialog::Accepted || !entry.GetData(0, name, sizeof(name)) || !*name)
            return;
    }
    uint32_t exists = 0;
    if (!m_Server->IsBatchCommandExists(name, &exists)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot check if batch command exists.");
        return;
    }
    if (exists == 1) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "The specified batch command name already in use.");
        return;
    }
    command.SetCommandName(name);
    TRV_BatchCommandDlg editor(this, m_Config, m_UserConfig, &command, "Add Batch Command");
    editor.FillDialog();
    if (editor.exec() != QDialog::Accepted)
        return;
    editor.GetData();
    if (m_Server->AddBatchCommand(name, &command))
        UpdateCommandsView();
    else
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BatchCommandsDlg::AddCommand: Cannot add batch analysis command");
}

void TRV_BatchCommandsDlg::EditCommand()
{
    QTreeWidgetItem* row = SelectedRow();
    if (!row) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select a batch command to edit.");
        return;
    }
    const std::string name = row->text(1).toUtf8().toStdString();
    TRV_BatchCommand command;
    if (!m_Server->GetBatchCommand(name.c_str(), &command)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BatchCommandsDlg::GetCommand: cannot get batch command");
        return;
    }
    TRV_BatchCommandDlg editor(this, m_Config, m_UserConfig, &command, "Edit Batch Command");
    editor.FillDialog();
    if (editor.exec() != QDialog::Accepted)
        return;
    editor.GetData();
    if (m_Server->SetBatchCommand(name.c_str(), &command))
        UpdateCommandsView();
    else
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BatchCommandsDlg::EditCommand: Cannot set batch command");
}

void TRV_BatchCommandsDlg::DeleteCommand()
{
    if (!SelectedRow()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select a batch command to delete.");
        return;
    }
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        if (item->isSelected() && !m_Server->DeleteBatchCommand(item->text(1).toUtf8().constData())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BatchCommandsDlg::DeleteCommand: cannot delete batch command");
            return;
        }
    }
    UpdateCommandsView();
}

void TRV_BatchCommandsDlg::DeleteAllCommands()
{
    if (m_Server->DeleteAllBatchCommands())
        UpdateCommandsView();
    else
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BatchCommandsDlg::DeleteAllCommands: cannot delete batch commands");
}

void TRV_BatchCommandsDlg::ItemClicked(QTreeWidgetItem*, int)
{
    QTreeWidgetItem* row = SelectedRow();
    if (!row)
        return;
    const std::string name = row->text(1).toUtf8().toStdString();
    TRV_BatchProcessDlg process(this, m_Config, m_UserConfig, m_Server, name.c_str());
    if (!process.UpdateDialog())
        return;
    process.exec();
    UpdateCommandsView();
}
