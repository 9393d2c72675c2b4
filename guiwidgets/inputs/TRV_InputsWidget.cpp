#include "inputs/TRV_InputsWidget.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <string>
#include <vector>

#include "commands/TRV_Command.h"
#include "common/TRV_HbkProduct.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_Field.h"
#include "configobj/TRV_FieldList.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "filetools/TRV_FileNavigatorDlg.h"
#include "fs/TRV_DiskVolume.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "inputs/TRV_InputDlg.h"
#include "inputs/TRV_InputPathCheck.h"
#include "net/TRV_NetEnumManager.h"
#include "network/TRV_NetBrowse.h"
#include "network/TRV_NetEnumDlg.h"
#include "network/TRV_NetEnumSharesDlg.h"
#include "network/TRV_NetServersDlg.h"
#include "network/TRV_NetSharesDlg.h"
#include "network/TRV_SharesBrowseDlg.h"
#include "text/TRV_String.h"

namespace {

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
    m_EditBrowse = config && TRV_HbkIsServer(config->GetProductType()) ? 0 : 1;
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
    // The style sheets of this panel apply whether or not the desktop has a
    // theme.
    m_AddButton = TRV_GuiNewSmallButton(this, ":/images/plus_16px.png", "Add", 1);
    m_AddButton->setStyleSheet(TRV_GUI_MENU_BUTTON_STYLE);
    m_AddButton->setPopupMode(QToolButton::InstantPopup);
    auto* addMenu = new QMenu(m_AddButton);
    AddMenuEntries(addMenu, false);
    m_AddButton->setMenu(addMenu);
    buttons->addWidget(m_AddButton);
    buttons->addStretch(1);
    m_EditButton = TRV_GuiNewSmallButton(this, ":/images/options_16px.png", "Edit", 1);
    connect(m_EditButton, &QToolButton::clicked, this, &TRV_InputsWidget::EditInput);
    buttons->addWidget(m_EditButton);
    buttons->addStretch(1);
    m_DeleteButton = TRV_GuiNewSmallButton(this, ":/images/close_16px.png", "Delete", 1);
    connect(m_DeleteButton, &QToolButton::clicked, this, &TRV_InputsWidget::DeleteInput);
    buttons->addWidget(m_DeleteButton);
}

void TRV_InputsWidget::AddEntry(QMenu* menu, const char* text, const char* icon, void (TRV_InputsWidget::*slot)())
{
    QAction* action = icon ? menu->addAction(QIcon(icon), text) : menu->addAction(text);
    action->setShortcut(QKeySequence());
    if (slot)
        connect(action, &QAction::triggered, this, slot);
    else
        action->setEnabled(false);
}

namespace {

// The entries of the two menus.
enum InputsMenuEntry { kSeparator, kAddDir, kAddMultiple, kAllDisks, kLoadDirs, kLoadFiles, kShares, kServers,
                       kNetwork, kEdit, kDelete, kDeleteAll };

struct InputsMenuRow {
    const char* Text;      // modes 0, 1 and 3
    const char* TextMode2; // mode 2 when it differs
    const char* Icon;
    void (TRV_InputsWidget::*Slot)();
};

const InputsMenuRow kInputsMenuRows[] = {
    {nullptr, nullptr, nullptr, nullptr},
    {"Add Input Directory ...", "Add Directory ...", ":/images/dir_16px.png", &TRV_InputsWidget::AddInputDirectory},
    {"Add Multiple Files or Directories ...", nullptr, ":/images/folder_16px.png",
     &TRV_InputsWidget::AddMultipleDirectories},
    {"Add All Computer Hard Drives", nullptr, ":/images/hard_disk_16px.png", &TRV_InputsWidget::AddAllHardDrives},
    {"Load Directories From Text File ...", nullptr, ":/images/import_16px.png", &TRV_InputsWidget::LoadDirs},
    {"Load Input Files From Text File ...", "Load Files From Text File ...", ":/images/import_16px.png",
     &TRV_InputsWidget::LoadFiles},
    {"Add Network Shares ...", nullptr, ":/images/network_drive_16px.png", &TRV_InputsWidget::AddNetworkShares},
    {"Add Servers or NAS Devices...", nullptr, ":/images/connect_16px.png", &TRV_InputsWidget::AddServers},
    {"Add All Servers on the Network", nullptr, ":/images/web_16px.png", &TRV_InputsWidget::AddNetwork},
    {"Edit ...", nullptr, ":/images/options_16px.png", &TRV_InputsWidget::EditInput},
    {"Delete", nullptr, ":/images/close_16px.png", &TRV_InputsWidget::DeleteInput},
    {"Delete All", nullptr, nullptr, &TRV_InputsWidget::DeleteAllInputs},
};

// The "Add" button's menu and the context menu of each mode.
const std::vector<InputsMenuEntry> kAddMenus[] = {
    {kAddDir, kAddMultiple, kAllDisks, kSeparator, kShares, kServers, kNetwork},
    {kAddDir, kAddMultiple, kSeparator, kLoadFiles},
    {kAddDir, kAddMultiple, kSeparator, kLoadFiles},
    {kAddDir, kAddMultiple, kSeparator, kLoadFiles},
};
const std::vector<InputsMenuEntry> kContextMenus[] = {
    {kAddDir, kAddMultiple, kAllDisks, kLoadDirs, kSeparator, kShares, kServers, kNetwork, kSeparator, kEdit,
     kSeparator, kDelete, kDeleteAll},
    {kAddDir, kAddMultiple, kLoadFiles, kSeparator, kEdit, kSeparator, kDelete, kDeleteAll},
    {kAddDir, kAddMultiple, kLoadFiles, kSeparator, kEdit, kSeparator, kDelete, kDeleteAll},
    {kSeparator, kEdit, kSeparator, kDelete, kDeleteAll},
};

}  // namespace

void TRV_InputsWidget::AddMenuEntries(QMenu* menu, bool context)
{
    const uint32_t mode = m_Mode <= 3 ? m_Mode : 0;
    for (InputsMenuEntry entry : (context ? kContextMenus : kAddMenus)[mode]) {
        const InputsMenuRow& row = kInputsMenuRows[entry];
        if (entry == kSeparator) {
            menu->addSeparator();
            continue;
        }
        const char* text = mode == 2 && row.TextMode2 ? row.TextMode2 : row.Text;
        if (entry == kAddMultiple && mode == 0)
            text = "Add Multiple Directories ...";
        AddEntry(menu, text, row.Icon, row.Slot);
    }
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
    const QString refusal = TRV_InputDirectoryRefusal(path.c_str());
    if (!refusal.isEmpty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", refusal);
        return;
    }
    if (!IsInputExists(kInputDirectory, path.c_str()))
        m_InputDirs.AddField(path.c_str(), static_cast<uint32_t>(0), 1);
    RebuildAndEmit();
}

void TRV_InputsWidget::AddMultipleDirectories()
{
    TRV_FileNavigatorDlg dialog(this, m_Config, m_UserConfig, "Select Directories or Files To Process", "Select ",
                                ":/images/select_16px.png");
    dialog.FillDialog();
    TRV_List<unsigned long> inputs;
    if (dialog.exec() != QDialog::Accepted || !dialog.GetSelectedInputs(&inputs))
        return;
    AddSelectedInputs(&inputs);
    RebuildAndEmit();
}

int TRV_InputsWidget::AddSelectedInputs(TRV_List<unsigned long>* inputs)
{
    for (auto* node = inputs->GetHead(); node; node = node->m_Next) {
        const uint32_t kind = static_cast<uint32_t>(node->m_Item);
        if (!node->m_Name || (kind != kInputDirectory && kind != kInputFile))
            continue;
        TRV_ConfigObj* target = kind == kInputFile ? &m_InputFiles : &m_InputDirs;
        if (!IsInputExists(kind, node->m_Name) && !target->IsFieldExists(node->m_Name))
            target->AddField(node->m_Name, "", 1);
    }
    return 1;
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

// ---------------------------------------------------------------------------
// Network shares as input directories.

void TRV_InputsWidget::AddShareInput(const char* path)
{
    if (path && *path && !IsInputExists(kInputDirectory, path) && !m_InputDirs.IsFieldExists(path))
        m_InputDirs.AddField(path, "", 1);
}

void TRV_InputsWidget::AddNetworkShares()
{
    TRV_List<unsigned long> paths;
    const int chosen = TRV_NetBrowseShares(this, m_Config, m_UserConfig, "TRV_InputsWidget::AddNetworkShares",
                                           [&paths](TRV_SharesBrowseDlg* browser) { browser->GetSelectedShares(&paths); });
    if (!chosen || !paths.Count())
        return;
    for (auto* node = paths.GetHead(); node; node = node->m_Next)
        AddShareInput(node->m_Name);
    RebuildAndEmit();
}

void TRV_InputsWidget::AddServers()
{
    TRV_NetEnumSharesDlg dialog(this, "Enter One or More Host Names or IP Addresses");
    dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted)
        return;
    unsigned long shareMode = 0;
    char text[520];
    if (!dialog.GetData(&shareMode, text, sizeof(text)) || !*text)
        return;
    TRV_List<unsigned long> hosts;
    uint32_t position = 0;
    char host[260];
    while (TRV_GetToken3(text, &position, host, sizeof(host), ";, "))
        hosts.AddItemToTail(0ul, host);
    // A text of separators only names no host: nothing to search.
    if (!hosts.Count()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Please, enter one or more host names or IP addresses.");
        return;
    }
    if (EnumNetworkShares(shareMode, &hosts))
        RebuildAndEmit();
}

void TRV_InputsWidget::AddNetwork()
{
    TRV_NetEnumManager manager(m_UserConfig ? m_UserConfig->GetDiskSpaceError() : 1,
                               m_UserConfig ? m_UserConfig->GetDiskSpaceWarning() : 5);
    if (!manager.EnumServers()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_InputsWidget::AddNetwork: cannot enumerate servers.");
        return;
    }
    if (!manager.StartProcess(0, 1, "Searching Servers and NAS Storage Devices ...")) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_InputsWidget::AddNetwork: cannot init net enum manager.");
        return;
    }
    {
        TRV_NetEnumDlg search(this, &manager, 0, 1);
        if (!search.StartProcess()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_InputsWidget::AddNetwork: cannot init net enum dialog.");
            return;
        }
        if (search.exec() != QDialog::Accepted)
            return;
    }
    manager.StopAll();
    unsigned long shareMode = 0;
    {
        TRV_NetServersDlg servers(this, &manager);
        servers.FillDialog();
        if (servers.exec() != QDialog::Accepted)
            return;
        servers.GetData(&shareMode);
    }
    TRV_List<unsigned long> hosts;
    for (auto* node = manager.GetServerList()->GetHead(); node; node = node->m_Next) {
        if (node->m_Item->IsSelected())
            hosts.AddItemToTail(0ul, node->m_Item->GetHostName());
    }
    if (!hosts.Count()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Select at least one server or NAS storage device.");
        return;
    }
    manager.ClearAll();
    if (EnumNetworkShares(shareMode, &hosts))
        RebuildAndEmit();
}

int TRV_InputsWidget::EnumNetworkShares(unsigned long shareMode, TRV_List<unsigned long>* hosts)
{
    TRV_NetEnumManager manager(m_UserConfig ? m_UserConfig->GetDiskSpaceError() : 1,
                               m_UserConfig ? m_UserConfig->GetDiskSpaceWarning() : 5);
    for (auto* node = hosts->GetHead(); node; node = node->m_Next) {
        if (!manager.EnumShares(node->m_Name)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_InputsWidget::EnumNetworkShares: cannot enumerate shares for server - %s",
                       node->m_Name ? node->m_Name : "");
            return 0;
        }
    }
    const uint32_t workers = static_cast<uint32_t>(std::min<unsigned long>(TRV_NetWorkerCount(UINT32_MAX), hosts->Count()));
    if (!manager.StartProcess(static_cast<uint32_t>(shareMode), workers, "Searching Network Shares ...")) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_InputsWidget::EnumNetworkShares: cannot init net enum manager.");
        return 0;
    }
    {
        TRV_NetEnumDlg search(this, &manager, hosts->Count() > 1 ? 1 : 0, 1);
        if (!search.StartProcess()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_InputsWidget::EnumNetworkShares: cannot init progress dialog.");
            return 0;
        }
        if (search.exec() != QDialog::Accepted)
            return 0;
    }
    manager.StopAll();
    manager.SelectAllServers(1);
    manager.SelectAllShares(1);
    TRV_NetEnumShares shares;
    if (!manager.FillShareList(&shares)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_InputsWidget::EnumNetworkShares: cannot fill share list.");
        return 0;
    }
    TRV_NetSharesDlg dialog(this, &manager, &shares);
    dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    for (auto* node = shares.GetHead(); node; node = node->m_Next) {
        if (node->m_Item->IsAccessible() && node->m_Item->IsSelected())
            AddShareInput(node->m_Item->GetPath());
    }
    return 1;
}
