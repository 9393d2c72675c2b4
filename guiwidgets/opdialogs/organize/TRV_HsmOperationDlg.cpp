/*
 * Edits the command list of one file organizing operation through a tree view. The operation is
 * the store: a handler takes the selected row, changes the operation and has UpdateCommandView
 * rebuild the rows from it. Column 0 carries the command id, by which EditCommand and MoveSelected
 * get back to the command, while DeleteCommand goes by the name in column 1. Rebuilding destroys
 * the rows, so ids and names are read out of a row first.
 */
#include "opdialogs/organize/TRV_HsmOperationDlg.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "common/TRV_HbkDescrTables.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "dialogs/TRV_EntryDlg.h"
#include "opdialogs/TRV_OpDlgSupport.h"
#include "options/TRV_ProcessOptions.h"
#include "rules/TRV_SearchRuleList.h"
#include "settings/TRV_HsmOperation.h"
#include "opdialogs/organize/TRV_HsmCommandDlg.h"
#include "opdialogs/organize/TRV_HsmOptionsDlg.h"
#include "opdialogs/organize/TRV_HsmView.h"
#include "status/TRV_StatusLabel.h"

// UpdateCommandView reads the operation before the constructor ends, so it must not be null. It
// and the configuration pointers are kept as given and have to outlive the dialog.
TRV_HsmOperationDlg::TRV_HsmOperationDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                         TRV_ConfigObj* params, TRV_HsmOperation* operation, const char* title,
                                         int save)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Params(params), m_Operation(operation)
{
    setModal(true);
    setWindowTitle(QString::fromUtf8(title ? title : ""));
    m_Layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->SetStatusString(3, "Configure One or More File Organizing Commands ...");
    m_Status->setFixedHeight(52);
    m_Layout->addWidget(m_Status);

    m_View = new TRV_HsmView(this, this);
    TRV_GuiSetupList(m_View, 1);
    m_View->setSelectionMode(QAbstractItemView::SingleSelection);
    m_View->setColumnCount(4);
    m_View->setHeaderLabels(QStringList() << "" << "Command Name" << "Conditions" << "Action");
    m_View->header()->resizeSection(0, 22);
    m_View->header()->resizeSection(1, 140);
    m_View->header()->resizeSection(2, 80);
    m_View->header()->resizeSection(3, 80);
    // The action names its destination directory: it takes the rest of the
    // width, cut in the middle, whole in its tool tip.
    TRV_GuiStretchPathColumns(m_View, {3});
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_HsmOperationDlg::CommandClicked);
    m_Layout->addWidget(m_View, 1);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));

    m_ButtonRow = new QBoxLayout(QBoxLayout::LeftToRight);
    // Each call appends to m_ButtonRow, so the order of the calls below is the order of the
    // buttons from left to right. A null icon leaves the button with its text alone.
    auto button = [this](const char* text, int width, const char* icon) {
        auto* b = new TRV_ToolButton(this, text, width);
        if (icon)
            b->SetSmallIcon(icon);
        m_ButtonRow->addWidget(b);
        return b;
    };
    m_AddButton = button("Add", 60, ":/images/add_16px.png");
    m_EditButton = button("Edit", 60, nullptr);
    m_DeleteButton = button("Delete", 60, nullptr);
    m_ButtonRow->addStretch(1);
    m_OptionsButton = button("Advanced Options ...", 138, ":/images/options_16px.png");
    m_ButtonRow->addStretch(1);
    if (save)
        m_AcceptButton = button("Save", 60, ":/images/floppy_disk_16px.png");
    else
        m_AcceptButton = button("Preview", 74, ":/images/preview_16px.png");
    m_CancelButton = button("Cancel", 60, nullptr);
    m_Layout->addLayout(m_ButtonRow);

    connect(m_AddButton, &QToolButton::clicked, this, &TRV_HsmOperationDlg::AddCommand);
    connect(m_EditButton, &QToolButton::clicked, this, &TRV_HsmOperationDlg::EditCommand);
    connect(m_DeleteButton, &QToolButton::clicked, this, &TRV_HsmOperationDlg::DeleteCommand);
    connect(m_OptionsButton, &QToolButton::clicked, this, &TRV_HsmOperationDlg::ViewAdvancedOptions);
    connect(m_AcceptButton, &QToolButton::clicked, this, &TRV_HsmOperationDlg::Accept);
    connect(m_CancelButton, &QToolButton::clicked, this, &QDialog::reject);
    setFixedSize(560, 280);
    UpdateCommandView();
    m_CancelButton->setFocus();
}

TRV_HsmOperationDlg::~TRV_HsmOperationDlg() = default;

// The entries act on the row selected when they are chosen, not on one fixed here. The caller may
// delete the menu early; otherwise it lives as long as parent.
QMenu* TRV_HsmOperationDlg::BuildContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->addAction(QIcon(":/images/options_16px.png"), "Edit Command ...", this, &TRV_HsmOperationDlg::EditCommand);
    menu->addSeparator();
    menu->addAction(QIcon(":/images/move_up_16px.png"), "Move Command Up", this, &TRV_HsmOperationDlg::MoveCommandUp);
    menu->addAction(QIcon(":/images/move_down_16px.png"), "Move Command Down", this,
                    &TRV_HsmOperationDlg::MoveCommandDown);
    menu->addSeparator();
    menu->addAction(QIcon(":/images/close_16px.png"), "Delete Command", this, &TRV_HsmOperationDlg::DeleteCommand);
    return menu;
}

int TRV_HsmOperationDlg::ContextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = BuildContextMenu(this);
    // The chosen slot, with the dialogs it opens, runs before exec() returns. Without the delete
    // below, each right click would leave a menu behind until this dialog is destroyed.
    menu->exec(event->globalPos());
    delete menu;
    return 1;
}

// clear() deletes the row items, so a QTreeWidgetItem pointer taken before this call dangles after
// it. The selection is lost too; MoveSelected restores it through SelectCommand.
int TRV_HsmOperationDlg::UpdateCommandView()
{
    m_View->clear();
    for (const auto* node = m_Operation->GetCommandList()->GetHead(); node; node = node->m_Next) {
        const TRV_HsmCommand* command = node->m_Item;
        auto* item = new QTreeWidgetItem(m_View);
        item->setIcon(0, QIcon(TRV_GetHsmActionIcon(command->GetActionType())));
        // SelectCommand, EditCommand and MoveSelected read the id back from this column and role,
        // so a change here has to be made in all three.
        item->setData(0, Qt::UserRole, static_cast<qulonglong>(command->GetCommandId()));
        item->setText(1, QString::fromUtf8(command->GetName()));
        item->setText(2, QString::asprintf("%ld", static_cast<long>(command->GetSearchRules()->GetRuleCount())));
        char description[TRV_MAX_PATH] = "";
        TRV_BuildHsmActionDescr(command->GetActionType(), command->GetActionValue(), description,
                                sizeof(description));
        item->setText(3, QString::fromUtf8(description));
        item->setToolTip(3, item->text(3));
    }
    TRV_GuiFitColumn(m_View, 1, 140, 200);
    return 1;
}

// An id without a row leaves the selection as it was, and the result is still 1.
int TRV_HsmOperationDlg::SelectCommand(uint32_t commandId)
{
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toULongLong() == commandId) {
            m_View->setCurrentItem(item);
            item->setSelected(true);
            m_View->scrollToItem(item);
            break;
        }
    }
    return 1;
}

// Qt keeps the current row and the selection apart: a row can stay current after it was
// deselected. Such a row counts as none, so Edit and Delete never act on a row that is not
// highlighted.
QTreeWidgetItem* TRV_HsmOperationDlg::SelectedRow() const
{
    QTreeWidgetItem* item = m_View->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

void TRV_HsmOperationDlg::CommandClicked(QTreeWidgetItem*, int)
{
    EditCommand();
}

void TRV_HsmOperationDlg::Accept()
{
    if (m_Operation->GetCommandCount() > 0) {
        accept();
        return;
    }
    TRV_Inform(this, "Specify at least one file organizing command.");
}

// The same entry dialog runs again after a missing or duplicate name, until a name passes or the
// user cancels. Callers have to go by the result and not by the buffer: after typing the name of
// an existing command and then cancelling, the result is 0 although that name was read into the
// buffer.
int TRV_HsmOperationDlg::GetCommandName(char* name, uint32_t size)
{
    TRV_EntryDlg dialog(this, "Enter Command Name", 0);
    dialog.AddEntry("Command Name", "", 130);
    dialog.SetGeometry();
    while (dialog.exec() == QDialog::Accepted) {
        if (!dialog.GetData(0, name, size) || !*name)
            TRV_Inform(this, "The command name is missing.");
        else if (m_Operation->IsCommandExists(name))
            TRV_Inform(this, "The specified command name already exists.");
        else
            return 1;
    }
    return 0;
}

void TRV_HsmOperationDlg::AddCommand()
{
    char name[TRV_MAX_NAME] = "";
    if (!GetCommandName(name, sizeof(name)))
        return;
    TRV_HsmCommand* command = nullptr;
    // The command enters the operation before its dialog opens, and the dialog works on it
    // directly, not on a copy as in EditCommand. Backing out therefore means deleting it again.
    if (!m_Operation->AddCommand(name, &command) || !command)
        return;
    command->GetProcessOptions()->AddMetaDataFlags(TRV_COPY_META_SHOW_PROGRESS);
    TRV_HsmCommandDlg dialog(this, m_Config, m_UserConfig, m_Params, command);
    dialog.FillDialog();
    // UpdateCommand runs only after an accepted dialog, and a 0 from it drops the new command just
    // as Cancel does. Deleting by name is enough because GetCommandName let no duplicate through.
    if (dialog.exec() != QDialog::Accepted || !dialog.UpdateCommand()) {
        // A command whose dialog was not accepted does not stay.
        m_Operation->DeleteCommand(name);
        return;
    }
    UpdateCommandView();
}

void TRV_HsmOperationDlg::EditCommand()
{
    QTreeWidgetItem* item = SelectedRow();
    if (!item) {
        TRV_Inform(this, "Select a command to edit.");
        return;
    }
    // The row holds an id and no pointer, so the command is looked up anew; a failed lookup is
    // reported and leaves the operation unchanged.
    const uint32_t id = static_cast<uint32_t>(item->data(0, Qt::UserRole).toULongLong());
    TRV_HsmCommand* command = nullptr;
    if (!m_Operation->GetCommand(id, &command) || !command) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HsmOperationDlg::EditCommand: Invalid command id - %ld",
                   static_cast<long>(id));
        return;
    }
    // The dialog's rules widget and process options change what they are
    // given at once: they get a copy, which replaces the command only when
    // the dialog is accepted, so that Cancel keeps the command as it was.
    TRV_HsmCommand edited(*command);
    // Declared after the copy and so destroyed before it, which keeps the dialog's pointer to the
    // copy valid for its whole life.
    TRV_HsmCommandDlg dialog(this, m_Config, m_UserConfig, m_Params, &edited);
    dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted || !dialog.UpdateCommand())
        return;
    *command = edited;
    UpdateCommandView();
}

void TRV_HsmOperationDlg::DeleteCommand()
{
    QTreeWidgetItem* item = SelectedRow();
    if (!item) {
        TRV_Inform(this, "Select a command to delete.");
        return;
    }
    // This text is also the key for the deletion, so column 1 has to show the bare command name
    // with nothing added.
    const QString name = item->text(1);
    const QMessageBox::StandardButton answer =
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning",
                               QString("Are you sure you want to delete '%1'?").arg(name),
                               QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    m_Operation->DeleteCommand(name.toUtf8().constData());
    UpdateCommandView();
}

void TRV_HsmOperationDlg::MoveSelected(int up)
{
    QTreeWidgetItem* item = SelectedRow();
    if (!item)
        return;
    // Read before UpdateCommandView deletes the item. The id still finds the command after the
    // move, which a row number would not.
    const uint32_t id = static_cast<uint32_t>(item->data(0, Qt::UserRole).toULongLong());
    if (up)
        m_Operation->MoveCommandUp(id);
    else
        m_Operation->MoveCommandDown(id);
    UpdateCommandView();
    // The rebuilt view has no selection; selecting the moved command lets the next move act on it
    // again.
    SelectCommand(id);
}

void TRV_HsmOperationDlg::MoveCommandUp()
{
    MoveSelected(1);
}

void TRV_HsmOperationDlg::MoveCommandDown()
{
    MoveSelected(0);
}

void TRV_HsmOperationDlg::ViewAdvancedOptions()
{
    // The Rules page edits the operation's rules in place: a cancelled
    // dialog puts them back as they were.
    TRV_SearchRuleList kept;
    kept.SetContent(m_UserConfig, m_Operation->GetSearchRules());
    int accepted = 0;
    {
        // The inner block ends the dialog's life before the rules are put back, so no Rules page
        // is left on the list while its content is replaced.
        TRV_HsmOptionsDlg dialog(this, m_Config, m_UserConfig, m_Params, m_Operation, TRV_HsmOptionsDlg::kAllTabs);
        dialog.FillDialog(m_Operation);
        accepted = dialog.exec() == QDialog::Accepted;
        // The General page writes its boxes only in this call, so after a cancelled dialog it has
        // nothing to undo.
        if (accepted)
            dialog.UpdateOperation(m_Operation);
    }
    if (!accepted)
        m_Operation->GetSearchRules()->SetContent(m_UserConfig, &kept);
}
