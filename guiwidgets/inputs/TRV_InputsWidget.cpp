#include "inputs/TRV_InputsWidget.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

#include <cinttypes>
#include <cstring>
#include <string>

#include "commands/TRV_Command.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfig.h"
#include "configobj/TRV_Field.h"
#include "configobj/TRV_FieldList.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_DiskVolume.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "inputs/TRV_InputDlg.h"

namespace {

constexpr const char* kInputsButtonStyle =
    "QToolButton { border: 1px solid #8898a8; border-radius: 2px; background-color: qlineargradient(x1: 0, y1: 0, "
    "x2: 0, y2: 1, stop: 0.0 #f8f8f8, stop: 0.5 #d4d4d4, stop: 1.0 #f4f4f4); } QToolButton:hover { "
    "background-color: #f4f6f8; } QToolButton:disabled { background-color: #d0d0d0; border: 1px solid #a0a0a0; }";
constexpr const char* kInputsMenuIndicator = " QToolButton::menu-indicator { background: none; }";

constexpr uint32_t kInputDirectory = 0;
constexpr uint32_t kInputFile = 1;

// Paths are compared as the file system does: case-sensitively, except the
// shares of another server (\\server\share), whose names ignore case.
bool SameInputPath(const QString& a, const QString& b)
{
    if (a.startsWith("\\\\") && b.startsWith("\\\\"))
        return a.compare(b, Qt::CaseInsensitive) == 0;
    return a == b;
}

// The normalised form of a path; the text itself when it cannot be.
std::string NormalisedInput(const char* text)
{
    char buffer[4096];
    if (TRV_NormalizePath(text, buffer, sizeof(buffer), 1))
        return buffer;
    return text;
}

}  // namespace

void TRV_InputsView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Owner->ContextMenuEvent(event);
}

TRV_InputsWidget::TRV_InputsWidget(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                   const char* header, uint32_t mode)
    : QWidget(parent),
      m_Config(config),
      m_UserConfig(userConfig),
      m_Mode(mode),
      m_InputDirs("InputDirs", nullptr),
      m_InputFiles("InputFiles", nullptr)
{
    uint32_t product = config ? config->GetProductType() : 0;
    m_EditBrowse = product >= 23 && product <= 25 ? 0 : 1;
    m_Layout = new QHBoxLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);

    m_View = new TRV_InputsView(this, this);
    m_View->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    m_Layout->addWidget(m_View, 1);
    TRV_GuiSetupList(m_View, 0);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_View->setColumnCount(2);
    m_View->setHeaderLabels(
        {QString(), QString::fromUtf8(header && *header ? header : "Input Disks, Directories and Network Shares")});
    m_View->setColumnWidth(0, 22);
    m_View->setColumnWidth(1, 120);
    m_View->setFocus();
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_InputsWidget::InputClicked);

    auto* buttons = new QVBoxLayout();
    buttons->setContentsMargins(0, 0, 0, 0);
    m_Layout->addLayout(buttons);
    m_AddButton = new TRV_ToolButton(this, 60);
    m_AddButton->SetSmallIcon(":/images/plus_16px.png");
    m_AddButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_AddButton->setFixedSize(24, 24);
    m_AddButton->setToolTip("Add");
    m_AddButton->setStyleSheet(QString(kInputsButtonStyle) + kInputsMenuIndicator);
    m_AddButton->setPopupMode(QToolButton::InstantPopup);
    auto* addMenu = new QMenu(m_AddButton);
    AddMenuEntries(addMenu, false);
    m_AddButton->setMenu(addMenu);
    buttons->addWidget(m_AddButton);
    buttons->addStretch(1);
    m_EditButton = new TRV_ToolButton(this, 60);
    m_EditButton->SetSmallIcon(":/images/options_16px.png");
    m_EditButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_EditButton->setFixedSize(24, 24);
    m_EditButton->setToolTip("Edit");
    m_EditButton->setStyleSheet(kInputsButtonStyle);
    connect(m_EditButton, &QToolButton::clicked, this, &TRV_InputsWidget::EditInput);
    buttons->addWidget(m_EditButton);
    buttons->addStretch(1);
    m_DeleteButton = new TRV_ToolButton(this, 60);
    m_DeleteButton->SetSmallIcon(":/images/close_16px.png");
    m_DeleteButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_DeleteButton->setFixedSize(24, 24);
    m_DeleteButton->setToolTip("Delete");
    m_DeleteButton->setStyleSheet(kInputsButtonStyle);
    connect(m_DeleteButton, &QToolButton::clicked, this, &TRV_InputsWidget::DeleteInput);
    buttons->addWidget(m_DeleteButton);
}

void TRV_InputsWidget::AddEntry(QMenu* menu, const char* text, const char* icon, void (TRV_InputsWidget::*slot)())
{
    QAction* action = icon ? menu->addAction(QIcon(icon), text) : menu->addAction(text);
    action->setShortcut(QKeySequence());
    connect(action, &QAction::triggered, this, slot);
}

// The entries of the "Add" menu (context false) or of the context menu.
// The network entries and the multiple selection through the file
// navigator come with their own dialogs; until then the menus offer the
// ways this widget can carry out.
void TRV_InputsWidget::AddMenuEntries(QMenu* menu, bool context)
{
    bool addEntries = !context || m_Mode != 3;
    if (addEntries) {
        AddEntry(menu, m_Mode == 2 ? "Add Directory ..." : "Add Input Directory ...", ":/images/dir_16px.png",
                 &TRV_InputsWidget::AddInputDirectory);
        if (m_Mode == 0) {
            AddEntry(menu, "Add All Computer Hard Drives", ":/images/hard_disk_16px.png",
                     &TRV_InputsWidget::AddAllHardDrives);
            if (context)
                AddEntry(menu, "Load Directories From Text File ...", ":/images/import_16px.png",
                         &TRV_InputsWidget::LoadDirs);
        } else {
            if (!context)
                menu->addSeparator();
            AddEntry(menu, m_Mode == 2 ? "Load Files From Text File ..." : "Load Input Files From Text File ...",
                     ":/images/import_16px.png", &TRV_InputsWidget::LoadFiles);
        }
    }
    if (!context)
        return;
    menu->addSeparator();
    AddEntry(menu, "Edit ...", ":/images/options_16px.png", &TRV_InputsWidget::EditInput);
    menu->addSeparator();
    AddEntry(menu, "Delete", ":/images/close_16px.png", &TRV_InputsWidget::DeleteInput);
    AddEntry(menu, "Delete All", nullptr, &TRV_InputsWidget::DeleteAllInputs);
}

QMenu* TRV_InputsWidget::BuildContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    AddMenuEntries(menu, true);
    return menu;
}

int TRV_InputsWidget::ContextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = BuildContextMenu(this);
    menu->exec(event->globalPos());
    delete menu;
    return 1;
}

// ---------------------------------------------------------------------------

int TRV_InputsWidget::CopyInputs(TRV_List<unsigned long>* list, TRV_ConfigObj* object)
{
    object->Clear();
    for (auto* node = list->GetHead(); node; node = node->m_Next) {
        if (node->m_Name)
            object->AddField(node->m_Name, "", 1);
    }
    return 1;
}

int TRV_InputsWidget::CopyInputs(TRV_ConfigObj* object, TRV_List<unsigned long>* list)
{
    list->Clear();
    for (const TRV_Field* field = object->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        if (field->GetName())
            list->AddItemToTail(0, field->GetName());
    }
    return 1;
}

int TRV_InputsWidget::FillWidget(TRV_List<unsigned long>* directories, TRV_List<unsigned long>* files)
{
    CopyInputs(directories, &m_InputDirs);
    CopyInputs(files, &m_InputFiles);
    return UpdateInputsView();
}

int TRV_InputsWidget::FillWidget(TRV_Command* command)
{
    m_InputDirs.Clear();
    m_InputFiles.Clear();
    m_InputDirs.SetContent(command->GetInputDirs());
    m_InputFiles.SetContent(command->GetInputFiles());
    return UpdateInputsView();
}

int TRV_InputsWidget::UpdateInputs(TRV_List<unsigned long>* directories, TRV_List<unsigned long>* files)
{
    CopyInputs(&m_InputDirs, directories);
    CopyInputs(&m_InputFiles, files);
    return 1;
}

int TRV_InputsWidget::UpdateInputs(TRV_Command* command)
{
    command->GetInputDirs()->SetContent(&m_InputDirs);
    command->GetInputFiles()->SetContent(&m_InputFiles);
    return 1;
}

int TRV_InputsWidget::UpdateInputsView()
{
    m_View->clear();
    auto addRows = [this](const TRV_ConfigObj& object, uint32_t kind) {
        for (const TRV_Field* field = object.GetFieldList()->GetHead(); field; field = field->GetNext()) {
            const char* name = field->GetName();
            if (!name)
                continue;
            auto* item = new QTreeWidgetItem(m_View);
            const char* icon = kind == kInputFile ? ":/images/file_16px.png"
                               : name[0] == '$'   ? ":/images/action_folder_16px.png"
                                                  : ":/images/folder_16px.png";
            item->setIcon(0, QIcon(icon));
            item->setData(0, Qt::UserRole, static_cast<int>(kind));
            item->setText(1, QString::fromUtf8(name));
        }
    };
    addRows(m_InputDirs, kInputDirectory);
    addRows(m_InputFiles, kInputFile);
    return 1;
}

int TRV_InputsWidget::IsInputExists(uint32_t kind, const char* path) const
{
    QString wanted = QString::fromUtf8(path);
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toUInt() == kind && SameInputPath(item->text(1), wanted))
            return 1;
    }
    return 0;
}

void TRV_InputsWidget::RebuildAndEmit()
{
    UpdateInputsView();
    emit InputsChanged();
}

// ---------------------------------------------------------------------------
// Adding.

void TRV_InputsWidget::AddInputDirectory()
{
    TRV_InputDlg dialog(this, "Add Directory", 1, 1);
    if (dialog.exec() != QDialog::Accepted)
        return;
    char value[4096];
    if (!dialog.GetInputValue(value, sizeof(value), 1))
        return;
    std::string path = NormalisedInput(value);
    if (!TRV_IsPathExists(path.c_str())) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", "The specified directory does not exist.");
        return;
    }
    if (!IsInputExists(kInputDirectory, path.c_str()))
        m_InputDirs.AddField(path.c_str(), static_cast<uint32_t>(0), 1);
    RebuildAndEmit();
}

int TRV_InputsWidget::AddAllDisks()
{
    TRV_List<tagTRV_DISK_VOLUME*> volumes;
    if (!TRV_GetDiskVolumeList(&volumes))
        return 0;
    for (auto* node = volumes.GetHead(); node; node = node->m_Next) {
        tagTRV_DISK_VOLUME* volume = node->m_Item;
        if (volume && volume->Type == TRV_VOLUME_LOCAL && !IsInputExists(kInputDirectory, volume->RootPath) &&
            !m_InputDirs.IsFieldExists(volume->RootPath))
            m_InputDirs.AddField(volume->RootPath, "", 1);
        delete volume;
    }
    return 1;
}

void TRV_InputsWidget::AddAllHardDrives()
{
    if (AddAllDisks())
        RebuildAndEmit();
}

int TRV_InputsWidget::ProcessAllDisks()
{
    return AddAllDisks();
}

void TRV_InputsWidget::LoadDirs()
{
    LoadList("Load Directories From File", kInputDirectory);
}

void TRV_InputsWidget::LoadFiles()
{
    LoadList("Load Input Files", kInputFile);
}

void TRV_InputsWidget::LoadList(const char* title, uint32_t kind)
{
    TRV_InputDlg dialog(this, title, 0, 1);
    dialog.SetFileFilter("Text Files (*.txt)");
    if (dialog.exec() != QDialog::Accepted)
        return;
    char value[4096];
    if (!dialog.GetInputValue(value, sizeof(value), 1))
        return;
    std::string path = NormalisedInput(value);
    if (!TRV_IsFileExists(path.c_str())) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "The specified file does not exist.");
        return;
    }
    if (LoadInputsFromFile(path.c_str(), kind))
        RebuildAndEmit();
}

// One path a line. Blanks around a line, a trailing "\r" and a leading
// UTF-8 byte order mark are dropped; empty lines are skipped, and so are
// input macros ("$..."): a macro is typed, never taken from a file.
int TRV_InputsWidget::LoadInputsFromFile(const char* path, uint32_t kind)
{
    TRV_File file;
    uint32_t error = 0;
    if (!file.Open(path, TRV_FILE_FLAG_OPEN_EXISTING | TRV_FILE_FLAG_READ, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot open file (ERR:%" PRIu32 ") - %s", error, path);
        return 0;
    }
    TRV_ConfigObj* target = kind == kInputFile ? &m_InputFiles : &m_InputDirs;
    char line[4096];
    bool first = true;
    while (file.ReadString(line, sizeof(line), &error)) {
        std::string text = line;
        if (first && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
            text.erase(0, 3);
        first = false;
        size_t begin = text.find_first_not_of(" \t\r");
        size_t end = text.find_last_not_of(" \t\r");
        if (begin == std::string::npos)
            continue;
        text = text.substr(begin, end - begin + 1);
        if (text[0] == '$')
            continue;
        std::string input = NormalisedInput(text.c_str());
        if (!IsInputExists(kind, input.c_str()) && !target->IsFieldExists(input.c_str()))
            target->AddField(input.c_str(), kind, 1);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Editing and deleting.

void TRV_InputsWidget::InputClicked(QTreeWidgetItem*, int)
{
    EditInput();
}

void TRV_InputsWidget::EditInput()
{
    QTreeWidgetItem* item = m_View->currentItem();
    if (!item || !item->isSelected()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select an item to edit.");
        return;
    }
    int kind = item->data(0, Qt::UserRole).toInt();
    if (kind != 0 && kind != 1) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_InputsWidget::EditInput: invalid input type - %d", kind);
        return;
    }
    TRV_ConfigObj* object = kind == 0 ? &m_InputDirs : &m_InputFiles;
    QByteArray oldText = item->text(1).toUtf8();
    TRV_Field* field = nullptr;
    if (!object->GetFieldByName(oldText.constData(), &field) || !field) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_InputsWidget::EditInput: cannot access input field");
        return;
    }
    TRV_InputDlg dialog(this, kind == 0 ? "Edit Input Directory" : "Edit Input File", kind == 0 ? 1 : 0,
                        m_EditBrowse);
    dialog.FillDialog(oldText.constData());
    while (dialog.exec() == QDialog::Accepted) {
        char value[4096];
        dialog.GetInputValue(value, sizeof(value), 1);
        if (SameInputPath(QString::fromUtf8(value), item->text(1)))
            return;
        if (m_InputDirs.IsFieldExists(value) || m_InputFiles.IsFieldExists(value)) {
            TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                                   kind == 0 ? "The specified input directory is already in the list."
                                             : "The specified input file is already in the list.");
            dialog.FillDialog(oldText.constData());
            continue;
        }
        field->SetName(value);
        UpdateInputsView();
        return;
    }
}

void TRV_InputsWidget::DeleteInput()
{
    QTreeWidgetItem* current = m_View->currentItem();
    if (!current || !current->isSelected()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select an item to delete.");
        return;
    }
    for (QTreeWidgetItem* item : m_View->selectedItems()) {
        QByteArray name = item->text(1).toUtf8();
        (item->data(0, Qt::UserRole).toInt() == 0 ? m_InputDirs : m_InputFiles).DeleteField(name.constData());
    }
    RebuildAndEmit();
}

void TRV_InputsWidget::DeleteAllInputs()
{
    m_InputDirs.Clear();
    m_InputFiles.Clear();
    RebuildAndEmit();
}
