/*
 * Shows the members of a TRV_CommandGroup as rows of a tree view and turns buttons, menus and
 * double clicks into calls on that group. A row is tied to its member by id: an action reads the
 * id from the row, asks the group for the command, changes the group and rebuilds the rows with
 * UpdateCommandView. The rebuild drops the selection, so adding and moving call SelectCommand
 * afterwards. Names typed here or brought in by a file must pass IsPlainName, since an export
 * makes file names of them. FillDialog has to run after construction, which leaves the list empty.
 */
#include "opdialogs/group/TRV_CommandGroupDlg.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandGroup.h"
#include "commands/TRV_OperationKinds.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiReportPath.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "dialogs/TRV_EntryDlg.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "opdialogs/TRV_OpDlgSupport.h"
#include "opdialogs/group/TRV_CommandGroupView.h"
#include "opdialogs/TRV_MenuPlaces.h"
#include "text/TRV_String.h"

namespace {

constexpr const char* kNameMissing = "Command name is missing";
constexpr const char* kNameExists = "The specified command name already exists.\nEnter a unique command name.";
// Used by RenameOrCopy only; a new member has no earlier name to compare with.
constexpr const char* kNameIdentical =
    "The new command name is identical to the original command name.\nEnter a different command name.";
// The characters listed in this text are those IsPlainName searches for, so a change to one needs
// the same change in the other.
constexpr const char* kNameSpecial =
    "The specified command name contains one\nor more special characters: '\\/.:*?<>\"'.\n";

// A command name becomes a file name when the command is exported.
bool IsPlainName(const char* name)
{
    // The separators would move an exported file to another directory, and the dot would blur the
    // extension Export appends. "Photos 2" passes the character test, while "a/b" and "v1.2" do
    // not.
    return TRV_Command::IsValidCommandName(name) && !strpbrk(name, "\\/.:*?<>\"");
}

void Inform(QWidget* parent, const char* text)
{
    TRV_GuiPrompt::Message(parent, QMessageBox::Information, "Message", text);
}

QString StartDirectory()
{
    return TRV_GuiDefaultDirectory();
}

}  // namespace

// Builds the widgets and connections but reads nothing from the group. The group, the
// configurations and the parameters are kept as plain pointers, so the caller must keep them alive
// as long as the dialog.
TRV_CommandGroupDlg::TRV_CommandGroupDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                         TRV_ConfigObj* params, TRV_CommandGroup* group)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Params(params), m_Group(group)
{
    setModal(true);
    setWindowTitle("Edit Command Group");
    setSizeGripEnabled(true);
    m_Layout = new QVBoxLayout(this);
    m_View = new TRV_CommandGroupView(this, this);
    TRV_GuiSetupList(m_View, 1);
    // Several rows can be selected, but only deleting and exporting work on the whole selection.
    // Editing, renaming, copying and moving take the current row through CurrentCommand.
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_View->setColumnCount(3);
    m_View->setHeaderLabels(QStringList() << "" << "Command Name" << "Command Type");
    m_View->header()->resizeSection(0, 22);
    m_View->header()->resizeSection(1, 240);
    m_View->header()->resizeSection(2, 80);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_CommandGroupDlg::ItemClicked);
    m_Layout->addWidget(m_View, 1);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));

    auto* row = new QHBoxLayout();
    // Adds each button to the row as it is made, so the order of the calls below is the order on
    // screen. A null icon gives a button with text only.
    auto button = [this, row](const char* text, int width, const char* icon) {
        auto* b = new TRV_ToolButton(this, text, width);
        if (icon)
            b->SetSmallIcon(icon);
        row->addWidget(b);
        return b;
    };
    m_AddButton = button("Add", 60, ":/images/add_16px.png");
    m_AddMenu = new QMenu(this);
    // The menu is filled from the table of member kinds, so a new kind appears here without a
    // change to this constructor.
    TRV_AddPlacedEntries(m_AddMenu, MemberKinds(), [](const MemberKind& kind) { return kind.Place; },
                         [this](QMenu* menu, const MemberKind& kind) {
                             // The result is used without a test: a type listed in MemberKinds
                             // must also have an entry among the operation kinds, which supplies
                             // its icon and title.
                             const TRV_OperationKind* row = TRV_FindOperationKind(kind.Type);
                             // The slot below runs long after this callback has returned, so it
                             // captures a copy of the type rather than the callback's argument.
                             const uint32_t type = kind.Type;
                             QAction* action = menu->addAction(QIcon(row->Icon), QString(row->LongTitle) + " ...",
                                                               this, [this, type] { AddOfType(type); });
                             // The settings dialogs of some types are not part of this client yet.
                             action->setEnabled(kind.Edit != nullptr);
                         });
    m_AddButton->setMenu(m_AddMenu);
    // A click opens the menu at once. The button itself has no clicked connection; the menu
    // entries do the adding.
    m_AddButton->setPopupMode(QToolButton::InstantPopup);
    m_EditButton = button("Edit", 60, ":/images/options_16px.png");
    m_DeleteButton = button("Delete", 68, ":/images/close_16px.png");
    row->addStretch(1);
    m_ImportButton = button("Import", 60, nullptr);
    m_ExportButton = button("Export", 60, nullptr);
    row->addStretch(1);
    m_SaveButton = button("Save", 60, ":/images/floppy_disk_16px.png");
    m_CancelButton = button("Cancel", 60, nullptr);
    m_Layout->addLayout(row);
    // EditCommand has two overloads, and qOverload<> picks the slot without arguments, which works
    // on the current row.
    connect(m_EditButton, &QToolButton::clicked, this, qOverload<>(&TRV_CommandGroupDlg::EditCommand));
    connect(m_DeleteButton, &QToolButton::clicked, this, &TRV_CommandGroupDlg::DeleteCommand);
    connect(m_ImportButton, &QToolButton::clicked, this, &TRV_CommandGroupDlg::ImportCommand);
    // The button exports in the QLY format; the XML export is reached through the context menu.
    connect(m_ExportButton, &QToolButton::clicked, this, &TRV_CommandGroupDlg::ExportCommandQly);
    // Saving only closes the dialog with the accepted result, because the group already holds the
    // changes.
    connect(m_SaveButton, &QToolButton::clicked, this, &TRV_CommandGroupDlg::Accept);
    connect(m_CancelButton, &QToolButton::clicked, this, &QDialog::reject);
    setMinimumSize(560, 280);
    resize(560, 280);
    m_CancelButton->setFocus();
}

// The widgets and the Add menu are children of the dialog and go with it through Qt's ownership.
// The group and the configurations belong to the caller and are left alone.
TRV_CommandGroupDlg::~TRV_CommandGroupDlg() = default;

int TRV_CommandGroupDlg::FillDialog()
{
    return UpdateCommandView();
}

// Rebuilds the rows from the group's list in list order. Item pointers taken before the call are
// invalid afterwards, and both the selection and the current row are gone.
int TRV_CommandGroupDlg::UpdateCommandView()
{
    m_View->clear();
    for (const auto* node = m_Group->GetHead(); node; node = node->m_Next) {
        const TRV_Command* command = node->m_Item;
        auto* item = new QTreeWidgetItem(m_View);
        item->setIcon(0, QIcon(command->GetIconName()));
        // This id is the only link from the row back to its member. The other methods read it with
        // toUInt from column 0, so the column and the role must stay the same in all of them.
        item->setData(0, Qt::UserRole, command->GetId());
        item->setText(1, QString::fromUtf8(command->GetName()));
        item->setText(2, QString::fromUtf8(command->GetTypeDescr()));
    }
    return 1;
}

// Expects rows that match the group, so it is called after UpdateCommandView. An id without a row
// leaves the view as it was, and the result is 1 either way.
int TRV_CommandGroupDlg::SelectCommand(uint32_t id)
{
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toUInt() == id) {
            // Both the current row and the selected state are set, because CurrentCommand asks for
            // both before it accepts a row.
            m_View->setCurrentItem(item);
            item->setSelected(true);
            m_View->scrollToItem(item);
        }
    }
    return 1;
}

QMenu* TRV_CommandGroupDlg::BuildContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->addAction(QIcon(":/images/file_attr_16px.png"), "Edit Command ...", this,
                    qOverload<>(&TRV_CommandGroupDlg::EditCommand));
    menu->addSeparator();
    menu->addAction(QIcon(":/images/file_copy_16px.png"), "Copy Command ...", this,
                    &TRV_CommandGroupDlg::CopyCommand);
    menu->addAction("Rename Command ...", this, &TRV_CommandGroupDlg::RenameCommand);
    menu->addSeparator();
    menu->addAction(QIcon(":/images/move_up_16px.png"), "Move Command Up", this, &TRV_CommandGroupDlg::MoveCommandUp);
    menu->addAction(QIcon(":/images/move_down_16px.png"), "Move Command Down", this,
                    &TRV_CommandGroupDlg::MoveCommandDown);
    menu->addSeparator();
    menu->addAction(QIcon(":/images/link_16px.png"), "Import Commands ...", this, &TRV_CommandGroupDlg::ImportCommand);
    menu->addAction("Export to XML Format ...", this, &TRV_CommandGroupDlg::ExportCommandXml);
    menu->addAction("Export to QLY Format ...", this, &TRV_CommandGroupDlg::ExportCommandQly);
    menu->addSeparator();
    menu->addAction(QIcon(":/images/close_16px.png"), "Delete Command", this, &TRV_CommandGroupDlg::DeleteCommand);
    return menu;
}

int TRV_CommandGroupDlg::ContextMenuEvent(QContextMenuEvent* event)
{
    // The menu is built for this one click and deleted once exec returns; left to its parent, each
    // right click would add another menu to the dialog's children.
    QMenu* menu = BuildContextMenu(this);
    menu->exec(event->globalPos());
    delete menu;
    return 1;
}

// The buffer behind name must hold TRV_MAX_NAME bytes, the size passed to GetData. After a cancel
// it may still contain a refused name, so callers must go by the result.
int TRV_CommandGroupDlg::GetCommandName(const char* prompt, char* name)
{
    TRV_EntryDlg dialog(this, prompt, 0);
    dialog.AddEntry("Command Name", "", 130);
    dialog.SetGeometry();
    // The same dialog is shown again after each message, until a name passes the checks or the
    // user cancels. The checks form a chain, so one attempt gives one message: an empty name is
    // reported as missing and goes no further.
    while (dialog.exec() == QDialog::Accepted) {
        const char* problem = nullptr;
        if (!dialog.GetData(0, name, TRV_MAX_NAME) || !*name)
            problem = kNameMissing;
        else if (m_Group->IsCommandExists(name))
            problem = kNameExists;
        else if (!IsPlainName(name))
            problem = kNameSpecial;
        if (!problem)
            return 1;
        Inform(this, problem);
    }
    return 0;
}

// Names the member, adds it to the group and only then runs its editor, since the editor needs a
// command to write the settings into. The view is not touched until the editor succeeds, so a
// cancelled member never shows up as a row.
void TRV_CommandGroupDlg::AddOfType(uint32_t type)
{
    const MemberKind* kind = FindMemberKind(type);
    char name[TRV_MAX_NAME] = "";
    if (!kind || !GetCommandName(kind->NamePrompt, name))
        return;
    TRV_Command* command = nullptr;
    if (!m_Group->AddCommand(name, type, &command) || !command)
        return;
    // The id is taken now because it serves both ways out: to remove the member when the editor
    // returns 0, and to select its row after the rebuild.
    const uint32_t id = command->GetId();
    if (!EditCommand(command, 0)) {
        // A command whose settings were never accepted does not stay.
        m_Group->DeleteCommand(id);
        return;
    }
    UpdateCommandView();
    SelectCommand(id);
}

void TRV_CommandGroupDlg::Accept() { accept(); }
// These slots are fixed entry points for one type each. The Add menu does not use them; it calls
// AddOfType with the type from its table row.
void TRV_CommandGroupDlg::AddSearchCommand() { AddOfType(TRV_CMD_SEARCH); }
void TRV_CommandGroupDlg::AddOrganizeCommand() { AddOfType(TRV_CMD_ORGANIZE); }
void TRV_CommandGroupDlg::AddSyncCommand() { AddOfType(TRV_CMD_SYNC); }
void TRV_CommandGroupDlg::AddClassifyCommand() { AddOfType(TRV_CMD_CLASSIFY); }
void TRV_CommandGroupDlg::AddAnalyzeCommand() { AddOfType(TRV_CMD_ANALYZE); }
void TRV_CommandGroupDlg::AddDuplicatesCommand() { AddOfType(TRV_CMD_DUPLICATES); }
void TRV_CommandGroupDlg::AddAttributesCommand() { AddOfType(TRV_CMD_ATTRIBUTES); }
void TRV_CommandGroupDlg::AddScopyCommand() { AddOfType(TRV_CMD_SCOPY); }
void TRV_CommandGroupDlg::AddSsyncCommand() { AddOfType(TRV_CMD_SSYNC); }
void TRV_CommandGroupDlg::AddCopyCommand() { AddOfType(TRV_CMD_COPY); }
void TRV_CommandGroupDlg::AddMoveCommand() { AddOfType(TRV_CMD_MOVE); }
void TRV_CommandGroupDlg::AddDeleteCommand() { AddOfType(TRV_CMD_DELETE); }

void TRV_CommandGroupDlg::ItemClicked(QTreeWidgetItem*, int)
{
    EditCommand();
}

int TRV_CommandGroupDlg::CurrentCommand(const char* missing, const char* caller, TRV_Command** command)
{
    QTreeWidgetItem* item = m_View->currentItem();
    // In extended selection a row can be current without being selected, for example after
    // Ctrl+click has deselected it. Such a row does not count, so an action cannot hit a member
    // that is not highlighted.
    if (!item || !item->isSelected()) {
        Inform(this, missing);
        return 0;
    }
    const uint32_t id = item->data(0, Qt::UserRole).toUInt();
    // The rows should mirror the group, so an id the group does not know is reported as an
    // internal error instead of being shown to the user. The caller argument only names the action
    // in that report.
    if (!m_Group->GetCommand(id, command)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroupDlg::%s: invalid command id - %lu", caller,
                   static_cast<unsigned long>(id));
        return 0;
    }
    return 1;
}

void TRV_CommandGroupDlg::EditCommand()
{
    TRV_Command* command = nullptr;
    // Passes 1 for existing, so the editor loads the stored settings first; AddOfType passes 0 for
    // a member that has none yet.
    if (CurrentCommand("Select a command to edit", "EditCommand", &command))
        EditCommand(command, 1);
}

void TRV_CommandGroupDlg::RenameCommand() { RenameOrCopy(0); }
void TRV_CommandGroupDlg::CopyCommand() { RenameOrCopy(1); }

void TRV_CommandGroupDlg::RenameOrCopy(int copy)
{
    TRV_Command* command = nullptr;
    if (!CurrentCommand(copy ? "Select a command to copy." : "Select a command to rename.",
                        copy ? "CopyCommand" : "RenameCommand", &command))
        return;
    // A copy of the name, so the comparison and the later call on the group do not depend on the
    // command's own storage while the dialog is open.
    const std::string old = command->GetName();
    TRV_EntryDlg dialog(this, copy ? "Copy Command" : "Rename Command", 0);
    dialog.AddEntry("New Command Name", old.c_str(), 130);
    dialog.SetGeometry();
    while (dialog.exec() == QDialog::Accepted) {
        char name[TRV_MAX_NAME] = "";
        const char* problem = nullptr;
        // The identical name is tested before the existing one, because the old name belongs to a
        // member and would otherwise get the less exact message. The comparison is case-sensitive:
        // "photos" for "Photos" passes it and goes on to the next test.
        if (!dialog.GetData(0, name, sizeof(name)) || !*name)
            problem = kNameMissing;
        else if (old == name)
            problem = kNameIdentical;
        else if (m_Group->IsCommandExists(name))
            problem = kNameExists;
        else if (!IsPlainName(name))
            problem = kNameSpecial;
        if (problem) {
            Inform(this, problem);
            // Returns to the loop condition, which runs the dialog again; only a name without a
            // problem reaches the group.
            continue;
        }
        if (copy)
            m_Group->CopyCommand(old.c_str(), name);
        else
            m_Group->RenameCommand(old.c_str(), name);
        UpdateCommandView();
        return;
    }
}

void TRV_CommandGroupDlg::Move(int up)
{
    TRV_Command* command = nullptr;
    if (!CurrentCommand("Select a command to move.", up ? "MoveCommandUp" : "MoveCommandDown", &command))
        return;
    // The rebuild below throws the rows away, so the id is kept to select the same member at its
    // new position. Repeated moves then need no new click.
    const uint32_t id = command->GetId();
    if (up)
        m_Group->MoveItemUp(id);
    else
        m_Group->MoveItemDown(id);
    UpdateCommandView();
    SelectCommand(id);
}

void TRV_CommandGroupDlg::MoveCommandUp() { Move(1); }
void TRV_CommandGroupDlg::MoveCommandDown() { Move(0); }

void TRV_CommandGroupDlg::DeleteCommand()
{
    QTreeWidgetItem* current = m_View->currentItem();
    if (!current || !current->isSelected()) {
        Inform(this, "Select a command to delete.");
        return;
    }
    // Only Ok goes on; every other answer leaves the group unchanged.
    if (TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message",
                               "All selected commands will be deleted. Are you sure?",
                               QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    // The rows hold copies of the ids, so deleting members does not disturb this loop. The view is
    // rebuilt once at the end, not inside the loop, where it would destroy the rows still to be
    // visited.
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        if (item->isSelected())
            m_Group->DeleteCommand(item->data(0, Qt::UserRole).toUInt());
    }
    UpdateCommandView();
}

void TRV_CommandGroupDlg::ExportCommandXml() { Export(1); }
void TRV_CommandGroupDlg::ExportCommandQly() { Export(0); }

// Writes one file for each selected member, in row order. The first failure ends the export with a
// report and without the completion message; files written before it stay.
void TRV_CommandGroupDlg::Export(int xml)
{
    const char* caller = xml ? "ExportCommandXml" : "ExportCommandQly";
    QTreeWidgetItem* current = m_View->currentItem();
    if (!current || !current->isSelected()) {
        Inform(this, "Select one or more commands to export.");
        return;
    }
    const QString chosen =
        TRV_GuiPrompt::Current()->GetExistingDirectory(this, "Select Destination Directory", StartDirectory());
    if (chosen.isEmpty())
        return;
    char dir[TRV_MAX_PATH];
    // When the path cannot be normalized, the chosen text itself is used, cut to the buffer if
    // need be.
    if (!TRV_NormalizePath(chosen.toUtf8().constData(), dir, sizeof(dir), 1))
        TRV_GuiCopyUtf8(chosen, dir, sizeof(dir));
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        if (!item->isSelected())
            continue;
        const uint32_t id = item->data(0, Qt::UserRole).toUInt();
        TRV_Command* command = nullptr;
        if (!m_Group->GetCommand(id, &command)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroupDlg::%s: invalid command id - %lu", caller,
                       static_cast<unsigned long>(id));
            return;
        }
        // The name becomes the file name: only a plain one leaves no
        // doubt about where the file goes.
        char path[TRV_MAX_PATH];
        // The name is tested first, so a path is only formed from a plain one: "/data/out" and
        // "Photos" give "/data/out/Photos.qly". snprintf returns the length it needed without the
        // terminator, so a result equal to the buffer size already means a shortened path and is
        // refused.
        if (!IsPlainName(command->GetName()) ||
            snprintf(path, sizeof(path), "%s/%s.%s", dir, command->GetName(), xml ? "xml" : "qly") >=
                static_cast<int>(sizeof(path))) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroupDlg::%s: cannot export command to - %s", caller, dir);
            return;
        }
        const int written = xml ? command->ExportXml(path, 1556) : command->ExportQly(path);
        if (!written) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroupDlg::%s: cannot export command to - %s", caller, path);
            return;
        }
    }
    UpdateCommandView();
    Inform(this, "Export Successfully Completed");
}

void TRV_CommandGroupDlg::ImportCommand()
{
    const QStringList files = TRV_GuiPrompt::Current()->GetOpenFileNames(
        this, "Import Harbrook Commands", StartDirectory(), "Harbrook Commands (*.qly *.xml)");
    if (files.isEmpty())
        return;
    // The files are imported one by one and the first refusal ends the loop. Of three files with a
    // bad second one, the first stays in the group and the third is never tried.
    for (const QString& file : files) {
        char path[TRV_MAX_PATH];
        if (!TRV_NormalizePath(file.toUtf8().constData(), path, sizeof(path), 1))
            TRV_GuiCopyUtf8(file, path, sizeof(path));
        if (!m_Group->ImportCommand(m_Params, path)) {
            UpdateCommandView();
            // Say which file stopped the import; what came before stays.
            char text[TRV_MAX_PATH + 200];
            // The fixed text takes about 140 characters, so the 200 bytes beyond TRV_MAX_PATH
            // leave room for it and the longest path.
            snprintf(text, sizeof(text),
                     "Cannot import the command file\n%s\n\nIt cannot be read, its command name is already in the "
                     "group, or its command type cannot be part of a group.",
                     path);
            Inform(this, text);
            return;
        }
        // The group does not hand back the imported member, so it is taken from the tail of the
        // list. This relies on an import adding its command at the end.
        TRV_Command* added = m_Group->GetTail() ? m_Group->GetTail()->m_Item : nullptr;
        if (added && !IsPlainName(added->GetName())) {
            // A name that cannot be a file name would write its export elsewhere.
            m_Group->DeleteCommand(added->GetId());
            UpdateCommandView();
            Inform(this, kNameSpecial);
            return;
        }
    }
    UpdateCommandView();
    Inform(this, "Import Successfully Completed");
}
