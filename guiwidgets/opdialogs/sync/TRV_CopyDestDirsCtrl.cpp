/*
 * Edits a list of destination directories kept as UTF-8 strings in m_Paths, with the tree view as
 * its display. SetDestDirs loads the list and GetDestDirs writes it out, while the buttons, the
 * double click and the context menu share the same slots. Changes go to m_Paths first, and
 * UpdateDestDirs then rebuilds the rows from it. Slots that work on a selected row find its path
 * again by the row's text, so the two must stay in step.
 */
#include "opdialogs/sync/TRV_CopyDestDirsCtrl.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cinttypes>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfig.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "inputs/TRV_InputDlg.h"
#include "opdialogs/sync/TRV_CopyDestDirsView.h"
#include "opdialogs/TRV_OpDlgSupport.h"

namespace {

constexpr const char* kMenuButtonStyle = " QToolButton::menu-indicator { background: none; }";

TRV_ToolButton* NewListButton(QWidget* parent, const char* icon, const char* tip)
{
    TRV_ToolButton* button = TRV_NewBrowseButton(parent, icon, 0);
    // setStyleSheet replaces the whole sheet, so the common button style has to be repeated in
    // front of the added rule.
    button->setStyleSheet(QString(TRV_GUI_BROWSE_BUTTON_STYLE) + kMenuButtonStyle);
    button->setToolTip(tip);
    return button;
}

// The input of an input dialog, normalised once more as a path.
std::string NormalisedInput(const TRV_InputDlg& dialog)
{
    char value[TRV_MAX_PATH];
    dialog.GetInputValue(value, sizeof(value), 1);
    char normal[TRV_MAX_PATH];
    // Input that cannot be normalised is returned as it is. Either buffer is copied into the
    // returned string before it goes out of scope.
    return TRV_NormalizePath(value, normal, sizeof(normal), 1) ? normal : value;
}

}  // namespace

TRV_CopyDestDirsCtrl::TRV_CopyDestDirsCtrl(QWidget* parent, TRV_HbkConfig* config) : QWidget(parent), m_Config(config)
{
    // The value is 0 only when there is a configuration and it is a server's; a null configuration
    // gives 1. EditDirectory passes it to its dialog, while AddDirectory and LoadDirectories pass
    // a fixed 1.
    m_EditBrowse = config && config->IsServer() ? 0 : 1;
    m_Layout = new QHBoxLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_View = new TRV_CopyDestDirsView(this, this);
    TRV_GuiSetupList(m_View, 0);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_View->setColumnCount(2);
    m_View->setHeaderLabels(QStringList() << "" << "Select Destination Directories");
    m_View->setColumnWidth(0, 22);
    m_View->setColumnWidth(1, 120);
    m_Layout->addWidget(m_View, 1);
    auto* column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    m_AddButton = NewListButton(this, ":/images/plus_16px.png", "Add Destination Directory");
    m_EditButton = NewListButton(this, ":/images/options_16px.png", "Edit Destination Directory");
    m_DeleteButton = NewListButton(this, ":/images/close_16px.png", "Delete Destination Directory");
    column->addWidget(m_AddButton);
    column->addStretch(1);
    column->addWidget(m_EditButton);
    column->addStretch(1);
    column->addWidget(m_DeleteButton);
    m_Layout->addLayout(column);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_CopyDestDirsCtrl::DestDirClicked);
    connect(m_AddButton, &QToolButton::clicked, this, &TRV_CopyDestDirsCtrl::AddDirectory);
    connect(m_EditButton, &QToolButton::clicked, this, &TRV_CopyDestDirsCtrl::EditDirectory);
    connect(m_DeleteButton, &QToolButton::clicked, this, &TRV_CopyDestDirsCtrl::DeleteDirectory);
    m_View->setFocus();
}

void TRV_CopyDestDirsCtrl::AddPath(const std::string& path)
{
    // Only an exact match counts as a duplicate: "/data" is dropped if it is already held, but
    // "/Data" is added.
    if (std::find(m_Paths.begin(), m_Paths.end(), path) == m_Paths.end())
        m_Paths.push_back(path);
}

int TRV_CopyDestDirsCtrl::SetDestDirs(const TRV_List<unsigned long>* dirs)
{
    m_Paths.clear();
    // A null list leaves no paths, entries without a name are skipped, and of equal paths the
    // first keeps its place.
    for (auto* node = dirs ? dirs->GetHead() : nullptr; node; node = node->m_Next)
        if (node->m_Name)
            AddPath(node->m_Name);
    return UpdateDestDirs();
}

int TRV_CopyDestDirsCtrl::GetDestDirs(TRV_List<unsigned long>* dirs) const
{
    // The target list is emptied first, so it ends up with exactly the paths held here, in their
    // order. It must not be null.
    dirs->Clear();
    for (const std::string& path : m_Paths)
        dirs->AddItemToTail(0, path.c_str());
    return 1;
}

int TRV_CopyDestDirsCtrl::UpdateDestDirs()
{
    // Clearing the view deletes its items, so item pointers taken before this call are no longer
    // valid and the selection is gone.
    m_View->clear();
    for (const std::string& path : m_Paths) {
        auto* item = new QTreeWidgetItem(m_View);
        // Searching backwards from position 0 tests only the first character. A path such as
        // "$x/y" gets the action folder icon, "/a$b" the plain one.
        item->setIcon(0, QIcon(path.rfind('$', 0) == 0 ? ":/images/action_folder_16px.png"
                                                        : ":/images/folder_16px.png"));
        item->setText(1, QString::fromUtf8(path.c_str()));
    }
    return 1;
}

int TRV_CopyDestDirsCtrl::IsDirExists(const char* path) const
{
    // This compares with the shown rows, not with m_Paths, so the answer is right only if the view
    // was redrawn after the last change.
    for (int i = 0; i < m_View->topLevelItemCount(); ++i)
        if (m_View->topLevelItem(i)->text(1) == QString::fromUtf8(path))
            return 1;
    return 0;
}

int TRV_CopyDestDirsCtrl::DestDirsContextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(QIcon(":/images/dir_16px.png"), "Add ...", this, &TRV_CopyDestDirsCtrl::AddDirectory);
    menu.addAction(QIcon(":/images/import_16px.png"), "Load ...", this, &TRV_CopyDestDirsCtrl::LoadDirectories);
    menu.addSeparator();
    menu.addAction(QIcon(":/images/options_16px.png"), "Edit ...", this, &TRV_CopyDestDirsCtrl::EditDirectory);
    menu.addSeparator();
    menu.addAction(QIcon(":/images/close_16px.png"), "Delete", this, &TRV_CopyDestDirsCtrl::DeleteDirectory);
    menu.addAction("Delete All", this, &TRV_CopyDestDirsCtrl::DeleteAll);
    // The call returns only after the menu has closed, which is why the menu can live on the
    // stack.
    menu.exec(event->globalPos());
    return 1;
}

void TRV_CopyDestDirsCtrl::DestDirClicked(QTreeWidgetItem*, int)
{
    EditDirectory();
}

void TRV_CopyDestDirsCtrl::AddDirectory()
{
    TRV_InputDlg dialog(this, "Add Directory", 1, 1);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::string path = NormalisedInput(dialog);
    // A path that does not exist is refused with a message and the dialog is not opened again.
    if (!TRV_IsPathExists(path.c_str())) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", kNoDirectory);
        return;
    }
    if (!IsDirExists(path.c_str()))
        m_Paths.push_back(path);
    UpdateDestDirs();
}

void TRV_CopyDestDirsCtrl::LoadDirectories()
{
    TRV_InputDlg dialog(this, "Load Directories From Text File", 0, 1);
    dialog.SetFileFilter("Text Files (*.txt)");
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::string path = NormalisedInput(dialog);
    if (!TRV_IsFileExists(path.c_str())) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kNoFile);
        return;
    }
    TRV_File file;
    uint32_t error = 0;
    if (!file.Open(path.c_str(), TRV_FILE_FLAG_OPEN_EXISTING | TRV_FILE_FLAG_READ, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot open file (ERR:%" PRIu32 ") - %s", error, path.c_str());
        return;
    }
    char line[TRV_MAX_PATH];
    // Each line that is not empty is taken as one directory, without the existence check
    // AddDirectory makes. The loaded paths are added to those already held.
    while (file.ReadString(line, sizeof(line), &error)) {
        if (!*line)
            continue;
        char normal[TRV_MAX_PATH];
        // A line that cannot be normalised is added as it was read, and AddPath drops repeated
        // ones. The view is redrawn once, after the loop.
        AddPath(TRV_NormalizePath(line, normal, sizeof(normal), 1) ? normal : line);
    }
    UpdateDestDirs();
}

void TRV_CopyDestDirsCtrl::EditDirectory()
{
    QTreeWidgetItem* item = m_View->currentItem();
    // With extended selection the current row can be unselected, for example after a Ctrl+click on
    // it, so both are checked.
    if (!item || !item->isSelected()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kSelectToEdit);
        return;
    }
    const std::string current = item->text(1).toUtf8().constData();
    // This iterator is used for the write after the dialog has closed, so nothing may add to or
    // erase from m_Paths in between.
    auto held = std::find(m_Paths.begin(), m_Paths.end(), current);
    if (held == m_Paths.end()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CopyDestDirsCtrl::EditDirectory: cannot access directory field");
        return;
    }
    TRV_InputDlg dialog(this, "Edit Directory", 1, m_EditBrowse);
    dialog.FillDialog(current.c_str());
    // The dialog comes back until the user cancels, leaves the path unchanged or enters one not
    // yet listed. With "/a" and "/b" held, changing "/a" to "/b" shows the message and puts "/a"
    // back in the field; changing it to "/c" replaces it at the same place in the list.
    while (dialog.exec() == QDialog::Accepted) {
        char value[TRV_MAX_PATH];
        dialog.GetInputValue(value, sizeof(value), 1);
        if (current == value)
            return;
        if (std::find(m_Paths.begin(), m_Paths.end(), std::string(value)) == m_Paths.end()) {
            *held = value;
            UpdateDestDirs();
            return;
        }
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kListed);
        dialog.FillDialog(current.c_str());
    }
}

void TRV_CopyDestDirsCtrl::DeleteDirectory()
{
    QTreeWidgetItem* current = m_View->currentItem();
    if (!current || !current->isSelected()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kSelectToDelete);
        return;
    }
    // The paths are removed by value while the view is left alone, so the selected items stay
    // valid through the loop. Redrawing inside it would delete items still to be visited.
    for (QTreeWidgetItem* item : m_View->selectedItems()) {
        const std::string path = item->text(1).toUtf8().constData();
        m_Paths.erase(std::remove(m_Paths.begin(), m_Paths.end(), path), m_Paths.end());
    }
    UpdateDestDirs();
}

void TRV_CopyDestDirsCtrl::DeleteAll()
{
    m_Paths.clear();
    UpdateDestDirs();
}
