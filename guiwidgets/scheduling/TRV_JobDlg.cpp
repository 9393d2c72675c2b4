#include "scheduling/TRV_JobDlg.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>
#include <cinttypes>
#include <memory>

#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "jobs/TRV_Job.h"
#include "jobs/TRV_JobTrigger.h"
#include "scheduling/TRV_CommandSelectDlg.h"
#include "scheduling/TRV_JobCommandsView.h"
#include "scheduling/TRV_JobTriggerDlg.h"
#include "scheduling/TRV_JobTriggersView.h"
#include "status/TRV_StatusLabel.h"

namespace {

constexpr unsigned long kStatusInfo = 3;
constexpr uint32_t kTextSize = 260;
constexpr const char* kIdenticalTrigger = "An identical periodic job trigger already exists.";

// The combo entries: their index is the stored value.
struct ComboEntry {
    const char* Text;
    const char* Icon;
};
constexpr ComboEntry kExecModes[] = {
    {"Execute Commands Sequentially", ":/images/file_process_16px.png"},
    {"Execute Commands In Parallel", ":/images/file_inf_16px.png"},
};
constexpr ComboEntry kPriorities[] = {
    {"Low Priority", ":/images/priority_low_16px.png"},
    {"Normal Priority", ":/images/priority_normal_16px.png"},
    {"High Priority", ":/images/priority_high_16px.png"},
};
constexpr int kNormalPriority = 1;

QComboBox* NewCombo(QWidget* parent, const ComboEntry* entries, size_t count)
{
    auto* combo = new QComboBox(parent);
    combo->setFixedHeight(24);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (size_t i = 0; i < count; ++i)
        combo->addItem(QIcon(entries[i].Icon), entries[i].Text);
    return combo;
}

void SetupView(QTreeWidget* view)
{
    TRV_GuiSetupList(view, 1);
}

// The entries of a list's context menu: add, edit, delete, delete all.
struct MenuTexts {
    const char* Add;
    const char* Edit;
    const char* Delete;
    const char* DeleteAll;
};

}  // namespace

TRV_JobDlg::TRV_JobDlg(QWidget* parent, TRV_HbkConfigUser* userConfig, TRV_Job* job, const char* title)
    : QDialog(parent), m_UserConfig(userConfig), m_Job(job)
{
    setModal(true);
    setSizeGripEnabled(true);
    setWindowTitle(QString::fromUtf8(title ? title : ""));
    auto* layout = new QVBoxLayout(this);

    m_Header = new TRV_StatusLabel(this, 13);
    m_Header->setFixedHeight(48);
    m_Header->SetStatusString(kStatusInfo, "Setup Periodic Job Triggers and Commands to Execute");
    layout->addWidget(m_Header);

    CreateTriggersView();
    auto* triggers = new QGridLayout();
    triggers->addWidget(m_TriggersView, 0, 0, 4, 1);
    m_AddTriggerButton = TRV_GuiNewSmallButton(this, ":/images/plus_16px.png", "Add Job Trigger", 0);
    m_EditTriggerButton = TRV_GuiNewSmallButton(this, ":/images/options_16px.png", "Edit Job Trigger", 0);
    m_DeleteTriggerButton = TRV_GuiNewSmallButton(this, ":/images/close_16px.png", "Delete Job Trigger", 0);
    connect(m_AddTriggerButton, &QToolButton::clicked, this, &TRV_JobDlg::AddTrigger);
    connect(m_EditTriggerButton, &QToolButton::clicked, this, &TRV_JobDlg::EditTrigger);
    connect(m_DeleteTriggerButton, &QToolButton::clicked, this, &TRV_JobDlg::DeleteTrigger);
    triggers->addWidget(m_AddTriggerButton, 0, 1);
    triggers->addWidget(m_EditTriggerButton, 1, 1);
    triggers->addWidget(m_DeleteTriggerButton, 2, 1);
    layout->addLayout(triggers, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));

    CreateCommandsView();
    auto* commands = new QGridLayout();
    commands->addWidget(m_CommandsView, 0, 0, 4, 1);
    m_AddCommandButton = TRV_GuiNewSmallButton(this, ":/images/plus_16px.png", "Add Command", 0);
    m_EditCommandButton = TRV_GuiNewSmallButton(this, ":/images/options_16px.png", "Edit Command", 0);
    m_DeleteCommandButton = TRV_GuiNewSmallButton(this, ":/images/close_16px.png", "Delete Command", 0);
    connect(m_AddCommandButton, &QToolButton::clicked, this, &TRV_JobDlg::AddCommand);
    connect(m_EditCommandButton, &QToolButton::clicked, this, &TRV_JobDlg::EditCommand);
    connect(m_DeleteCommandButton, &QToolButton::clicked, this, &TRV_JobDlg::DeleteCommand);
    commands->addWidget(m_AddCommandButton, 0, 1);
    commands->addWidget(m_EditCommandButton, 1, 1);
    commands->addWidget(m_DeleteCommandButton, 2, 1);
    layout->addLayout(commands);
    layout->addWidget(TRV_GuiNewLine(this, 10));

    auto* bottom = new QHBoxLayout();
    m_ExecModeCombo = NewCombo(this, kExecModes, std::size(kExecModes));
    bottom->addWidget(m_ExecModeCombo);
    m_PriorityCombo = NewCombo(this, kPriorities, std::size(kPriorities));
    m_PriorityCombo->setCurrentIndex(kNormalPriority);
    bottom->addWidget(m_PriorityCombo);
    bottom->addStretch(1);
    m_SaveButton = new TRV_ToolButton(this, "Save", 60);
    m_SaveButton->SetSmallIcon(":/images/floppy_disk_16px.png");
    connect(m_SaveButton, &QToolButton::clicked, this, &TRV_JobDlg::Accept);
    bottom->addWidget(m_SaveButton);
    m_CancelButton = new TRV_ToolButton(this, "Cancel", 60);
    connect(m_CancelButton, &QToolButton::clicked, this, &QDialog::reject);
    bottom->addWidget(m_CancelButton);
    layout->addLayout(bottom);

    // At least 528 x 326, and wide enough for the bottom row's texts.
    const QSize size(std::max(528, layout->sizeHint().width()), 326);
    setMinimumSize(size);
    resize(size);
    m_CancelButton->setFocus();
}

void TRV_JobDlg::CreateTriggersView()
{
    m_TriggersView = new TRV_JobTriggersView(this, this);
    SetupView(m_TriggersView);
    m_TriggersView->setColumnCount(2);
    m_TriggersView->setHeaderLabels({QString(), "Periodic Job Triggers"});
    m_TriggersView->setColumnWidth(0, 24);
    m_TriggersView->setColumnWidth(1, 100);
    connect(m_TriggersView, &QTreeWidget::itemDoubleClicked, this, &TRV_JobDlg::TriggerClicked);
}

void TRV_JobDlg::CreateCommandsView()
{
    m_CommandsView = new TRV_JobCommandsView(this, this);
    SetupView(m_CommandsView);
    m_CommandsView->setColumnCount(3);
    m_CommandsView->setHeaderLabels({QString(), "Commands", "Description"});
    m_CommandsView->setColumnWidth(0, 24);
    m_CommandsView->setColumnWidth(1, 212);
    m_CommandsView->setColumnWidth(2, 80);
    connect(m_CommandsView, &QTreeWidget::itemDoubleClicked, this, &TRV_JobDlg::CommandClicked);
}

int TRV_JobDlg::FillDialog()
{
    UpdateTriggersView();
    UpdateCommandsView();
    m_ExecModeCombo->setCurrentIndex(static_cast<int>(m_Job->GetExecMode()));
    m_PriorityCombo->setCurrentIndex(static_cast<int>(m_Job->GetPriority()));
    return 1;
}

int TRV_JobDlg::UpdateJob()
{
    m_Job->SetExecMode(static_cast<uint32_t>(m_ExecModeCombo->currentIndex()));
    m_Job->SetPriority(static_cast<uint32_t>(m_PriorityCombo->currentIndex()));
    return 1;
}

// ---------------------------------------------------------------------------
// Views and look-ups.

int TRV_JobDlg::UpdateTriggersView()
{
    m_TriggersView->clear();
    for (auto* node = m_Job->GetTriggers()->GetHead(); node; node = node->m_Next) {
        const TRV_JobTrigger* trigger = node->m_Item;
        char description[kTextSize];
        if (!trigger->BuildDescription(description, sizeof(description)))
            description[0] = '\0';
        auto* item = new QTreeWidgetItem(m_TriggersView);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, trigger->IsEnabled() ? Qt::Checked : Qt::Unchecked);
        item->setText(1, QString::fromUtf8(description));
        item->setData(0, Qt::UserRole, trigger->GetId());
    }
    return 1;
}

int TRV_JobDlg::UpdateCommandsView()
{
    m_CommandsView->clear();
    for (auto* node = m_Job->GetCommands()->GetHead(); node; node = node->m_Next) {
        const uint32_t id = node->m_Item;
        auto* item = new QTreeWidgetItem(m_CommandsView);
        if (const TRV_CommandInfo* info = FindCommand(id)) {
            item->setIcon(0, QIcon(info->GetIconName()));
            item->setText(1, QString::fromUtf8(info->GetName()));
            item->setText(2, QString::fromUtf8(info->GetTypeDescr()));
        } else {
            item->setIcon(0, QIcon(":/images/errors_16px.png"));
            item->setText(1, QString("Invalid Command ID (%1)").arg(id));
            item->setText(2, "Command Does Not Exist");
        }
        item->setData(0, Qt::UserRole, id);
    }
    return 1;
}

TRV_JobTrigger* TRV_JobDlg::FindTrigger(uint32_t id) const
{
    for (auto* node = m_Job->GetTriggers()->GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetId() == id)
            return node->m_Item;
    }
    return nullptr;
}

TRV_CommandInfo* TRV_JobDlg::FindCommand(uint32_t id) const
{
    TRV_CommandInfo* info = nullptr;
    return m_UserConfig->GetCommandList()->GetCommandInfo(id, &info) ? info : nullptr;
}

QTreeWidgetItem* TRV_JobDlg::SelectedRow(const QTreeWidget* view)
{
    QTreeWidgetItem* item = view->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

// ---------------------------------------------------------------------------
// Context menus.

namespace {

QMenu* BuildListMenu(QWidget* parent, const MenuTexts& texts, TRV_JobDlg* dialog, void (TRV_JobDlg::*add)(),
                     void (TRV_JobDlg::*edit)(), void (TRV_JobDlg::*remove)(), void (TRV_JobDlg::*removeAll)())
{
    auto* menu = new QMenu(parent);
    QObject::connect(menu->addAction(QIcon(":/images/plus_16px.png"), texts.Add), &QAction::triggered, dialog, add);
    menu->addSeparator();
    QObject::connect(menu->addAction(QIcon(":/images/options_16px.png"), texts.Edit), &QAction::triggered, dialog,
                     edit);
    menu->addSeparator();
    QObject::connect(menu->addAction(QIcon(":/images/close_16px.png"), texts.Delete), &QAction::triggered, dialog,
                     remove);
    QObject::connect(menu->addAction(texts.DeleteAll), &QAction::triggered, dialog, removeAll);
    return menu;
}

}  // namespace

QMenu* TRV_JobDlg::BuildTriggersMenu(QWidget* parent)
{
    return BuildListMenu(parent, {"Add Trigger ...", "Edit Trigger ...", "Delete Trigger", "Delete All Triggers"},
                         this, &TRV_JobDlg::AddTrigger, &TRV_JobDlg::EditTrigger, &TRV_JobDlg::DeleteTrigger,
                         &TRV_JobDlg::DeleteAllTriggers);
}

QMenu* TRV_JobDlg::BuildCommandsMenu(QWidget* parent)
{
    return BuildListMenu(parent, {"Add Command ...", "Edit Command ...", "Delete Command", "Delete All Commands"},
                         this, &TRV_JobDlg::AddCommand, &TRV_JobDlg::EditCommand, &TRV_JobDlg::DeleteCommand,
                         &TRV_JobDlg::DeleteAllCommands);
}

int TRV_JobDlg::TriggersContextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(BuildTriggersMenu(this));
    menu->exec(event->globalPos());
    return 1;
}

int TRV_JobDlg::CommandsContextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(BuildCommandsMenu(this));
    menu->exec(event->globalPos());
    return 1;
}

// ---------------------------------------------------------------------------
// Triggers.

void TRV_JobDlg::TriggerClicked(QTreeWidgetItem*, int)
{
    EditTrigger();
}

void TRV_JobDlg::AddTrigger()
{
    TRV_JobTrigger working;
    {
        TRV_JobTriggerDlg dialog(this, &working, 1);
        dialog.FillDialog();
        if (dialog.exec() != QDialog::Accepted || !dialog.UpdateTrigger())
            return;
    }
    char signature[kTextSize];
    if (!working.BuildSignature(signature, sizeof(signature))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_JobDlg::AddTrigger: cannot build trigger signature");
        return;
    }
    if (m_Job->GetTriggerBySignature(signature, nullptr)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kIdenticalTrigger);
        return;
    }
    TRV_JobTrigger* added = nullptr;
    if (!m_Job->AddTrigger(&added) || !added) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_JobDlg::AddTrigger: cannot add new trigger object");
        return;
    }
    const uint32_t id = added->GetId();
    if (!added->SetContent(&working)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_JobDlg::AddTrigger: cannot update new trigger object");
        m_Job->DeleteTrigger(id);
    } else {
        added->SetId(id);
    }
    UpdateTriggersView();
}

void TRV_JobDlg::EditTrigger()
{
    QTreeWidgetItem* row = SelectedRow(m_TriggersView);
    if (!row)
        return;
    const uint32_t id = row->data(0, Qt::UserRole).toUInt();
    TRV_JobTrigger* stored = FindTrigger(id);
    if (!stored) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_JobDlg::EditTrigger: Cannot access job trigger - %" PRId32,
                   static_cast<int32_t>(id));
        return;
    }
    TRV_JobTrigger working;
    if (!working.SetContent(stored)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_JobDlg::EditTrigger: Cannot copy job trigger - %" PRId32,
                   static_cast<int32_t>(id));
        return;
    }
    {
        TRV_JobTriggerDlg dialog(this, &working, 0);
        dialog.FillDialog();
        if (dialog.exec() != QDialog::Accepted || !dialog.UpdateTrigger())
            return;
    }
    char signature[kTextSize];
    if (!working.BuildSignature(signature, sizeof(signature))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_JobDlg::EditTrigger: cannot build trigger signature");
        return;
    }
    TRV_JobTrigger* same = nullptr;
    if (m_Job->GetTriggerBySignature(signature, &same) && same != stored) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kIdenticalTrigger);
        return;
    }
    if (!stored->SetContent(&working)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_JobDlg::EditTrigger: Cannot update job trigger - %" PRId32,
                   static_cast<int32_t>(id));
        return;
    }
    UpdateTriggersView();
}

void TRV_JobDlg::DeleteTrigger()
{
    QTreeWidgetItem* row = SelectedRow(m_TriggersView);
    if (!row)
        return;
    m_Job->DeleteTrigger(row->data(0, Qt::UserRole).toUInt());
    UpdateTriggersView();
}

void TRV_JobDlg::DeleteAllTriggers()
{
    m_Job->DeleteAllTriggers();
    UpdateTriggersView();
}

uint32_t TRV_JobDlg::EnableSelectedTriggers()
{
    m_Job->DisableAllTriggers();
    uint32_t enabled = 0;
    for (int i = 0; i < m_TriggersView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_TriggersView->topLevelItem(i);
        if (row->checkState(0) != Qt::Checked)
            continue;
        const uint32_t id = row->data(0, Qt::UserRole).toUInt();
        TRV_JobTrigger* trigger = FindTrigger(id);
        if (!trigger) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_JobDlg::EnableSelectedTriggers: Cannot access job trigger - %" PRId32,
                       static_cast<int32_t>(id));
            return 0;
        }
        trigger->SetEnabled(1);
        ++enabled;
    }
    return enabled;
}

// ---------------------------------------------------------------------------
// Commands.

uint32_t TRV_JobDlg::PickCommand(uint32_t selected, const char* context)
{
    TRV_CommandSelectDlg picker(this, m_UserConfig);
    picker.FillDialog();
    if (selected != TRV_NO_COMMAND_SELECTED)
        picker.SelectCommand(selected);
    if (picker.exec() != QDialog::Accepted)
        return TRV_NO_COMMAND_SELECTED;
    uint32_t type = 0;
    char name[kTextSize];
    if (!picker.GetSelectedCommand(&type, name, sizeof(name)))
        return TRV_NO_COMMAND_SELECTED;
    // The picker names the very command taken by its id: a name alone could
    // stand for another command of the same name.
    const uint32_t id = picker.GetSelectedCommandId();
    if (!FindCommand(id)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%sCannot get command info for - %s", context, name);
        return TRV_NO_COMMAND_SELECTED;
    }
    return id;
}

void TRV_JobDlg::CommandClicked(QTreeWidgetItem*, int)
{
    EditCommand();
}

void TRV_JobDlg::AddCommand()
{
    const uint32_t id = PickCommand(TRV_NO_COMMAND_SELECTED, "");
    if (id == TRV_NO_COMMAND_SELECTED)
        return;
    if (!m_Job->AddCommand(id)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot add command - %s", FindCommand(id)->GetName());
        return;
    }
    UpdateCommandsView();
}

void TRV_JobDlg::EditCommand()
{
    QTreeWidgetItem* row = SelectedRow(m_CommandsView);
    if (!row)
        return;
    const uint32_t oldId = row->data(0, Qt::UserRole).toUInt();
    if (!FindCommand(oldId)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_JobDlg::EditCommand: Cannot get command info for - %" PRIu32, oldId);
        return;
    }
    const uint32_t id = PickCommand(oldId, "TRV_JobDlg::EditCommand: ");
    if (id == TRV_NO_COMMAND_SELECTED || id == oldId)
        return;
    m_Job->DeleteCommand(oldId);
    if (!m_Job->AddCommand(id)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_JobDlg::EditCommand: Cannot add command - %s", FindCommand(id)->GetName());
        return;
    }
    UpdateCommandsView();
}

void TRV_JobDlg::DeleteCommand()
{
    QTreeWidgetItem* row = SelectedRow(m_CommandsView);
    if (!row)
        return;
    m_Job->DeleteCommand(row->data(0, Qt::UserRole).toUInt());
    UpdateCommandsView();
}

void TRV_JobDlg::DeleteAllCommands()
{
    m_Job->DeleteAllCommands();
    UpdateCommandsView();
}

// ---------------------------------------------------------------------------

void TRV_JobDlg::Accept()
{
    if (!m_Job->GetTriggers()->Count()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Add at least one periodic job trigger.");
        return;
    }
    if (!EnableSelectedTriggers()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Enable at least one periodic job trigger.");
        return;
    }
    if (!m_Job->GetCommands()->Count()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Add at least one command to execute.");
        return;
    }
    accept();
}
