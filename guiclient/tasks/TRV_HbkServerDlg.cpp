#include "tasks/TRV_HbkServerDlg.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_Directory.h"
#include "fs/TRV_DiskVolume.h"
#include "fs/TRV_DiskVolumeList.h"
#include "fs/TRV_Path.h"
#include "remote/TRV_HarbrookInterface.h"
#include "shell/TRV_ClientGui.h"
#include "status/TRV_StatusLabel.h"
#include "tasks/TRV_HbkServerDirView.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr uint32_t kModeDisks = 0;
constexpr uint32_t kModeDirectory = 1;
// Item data of a directory row's kind.
constexpr int kRowDirectory = 0;
constexpr int kRowFile = 1;

struct HeaderColumn {
    const char* Header;
    int Width;
};

const HeaderColumn kDiskColumns[] = {{"", 22},          {"Disk", 100},        {"Label", 120},
                                     {"Type", 120},     {"Total Space", 120}, {"Free Space", 60}};
const HeaderColumn kDirColumns[] = {{"", 22}, {"Name", 200}, {"Type", 120}, {"Size", 100}, {"Last Modified", 60}};

// The sort modes: 0/1 name, 2/3 size, 4/5 time; odd ones descending.
std::vector<const tagTRV_DIR_ITEM*> Sorted(const tagTRV_DIR_LIST* list, uint32_t mode)
{
    std::vector<const tagTRV_DIR_ITEM*> items;
    for (const tagTRV_DIR_ITEM* item = list->First; item; item = item->Next)
        items.push_back(item);
    auto less = [mode](const tagTRV_DIR_ITEM* a, const tagTRV_DIR_ITEM* b) {
        switch (mode / 2) {
        case 1:
            return a->Size < b->Size;
        case 2:
            return a->ModificationDate < b->ModificationDate;
        default:
            return strcmp(a->Name, b->Name) < 0;
        }
    };
    std::stable_sort(items.begin(), items.end(), [&](const auto* a, const auto* b) {
        return mode % 2 ? less(b, a) : less(a, b);
    });
    return items;
}

QString SizeText(uint64_t bytes)
{
    char text[64] = "";
    TRV_FormatSize(bytes, text, sizeof(text));
    return QString::fromUtf8(text);
}

std::string JoinPath(const char* dir, const QString& name)
{
    std::string path = dir;
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name.toUtf8().constData();
    char normalized[TRV_MAX_PATH] = "";
    TRV_NormalizePath(path.c_str(), normalized, sizeof(normalized), 1);
    return normalized;
}

}  // namespace

TRV_HbkServerDlg::TRV_HbkServerDlg(QWidget* parent, TRV_ClientGui* window, TRV_HbkConfig* config,
                                   TRV_HbkConfigUser* userConfig, TRV_HarbrookInterface* remote)
    : QDialog(parent, Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      m_Window(window),
      m_Config(config),
      m_UserConfig(userConfig),
      m_Interface(remote),
      m_Directory(std::make_unique<TRV_Directory>()),
      m_Disks(std::make_unique<TRV_DiskVolumeList>())
{
    setWindowTitle("Server File System");
    setSizeGripEnabled(true);
    setMinimumSize(640, 344);
    resize(640, 344);
    auto* layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    m_Status->SetStatusString(3, "Server File System");
    layout->addWidget(m_Status);
    m_View = new TRV_HbkServerDirView(this, this);
    m_View->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_View, 0);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_HbkServerDlg::ItemClicked);
    connect(m_View->header(), &QHeaderView::sectionClicked, this, &TRV_HbkServerDlg::ViewSectionClicked);
    layout->addWidget(m_View, 1);
    m_Location = new QLineEdit(this);
    m_Location->setFixedHeight(24);
    m_Location->setMaxLength(2048);
    connect(m_Location, &QLineEdit::returnPressed, this, &TRV_HbkServerDlg::SetLocation);
    layout->addWidget(m_Location);
    layout->addWidget(TRV_GuiNewLine(this, 10));

    auto* buttons = new QHBoxLayout;
    m_Start = new TRV_ToolButton(this, "Start", 60);
    m_Start->SetSmallIcon(":/images/play_16px.png");
    auto* start = new QMenu(m_Start);
    start->addAction(QIcon(":/images/analyze_16px.png"), "Disk Space Analysis ...", this,
                     &TRV_HbkServerDlg::AnalyzeDiskSpace);
    start->addAction(QIcon(":/images/duplicates_16px.png"), "Duplicate Files Search ...", this,
                     &TRV_HbkServerDlg::SearchDuplicates);
    start->addAction(QIcon(":/images/classify_16px.png"), "File Classification ...", this,
                     &TRV_HbkServerDlg::ClassifyFiles);
    start->addAction(QIcon(":/images/search_files_16px.png"), "File Search ...", this, &TRV_HbkServerDlg::SearchFiles);
    m_Start->setMenu(start);
    m_Start->setPopupMode(QToolButton::InstantPopup);
    buttons->addWidget(m_Start);
    auto add = [&](const char* caption, const char* icon, int width, void (TRV_HbkServerDlg::*slot)()) {
        auto* button = new TRV_ToolButton(this, caption, static_cast<unsigned long>(width));
        if (icon)
            button->SetSmallIcon(icon);
        connect(button, &QAbstractButton::clicked, this, slot);
        buttons->addWidget(button);
        return button;
    };
    add("Refresh", ":/images/sync_16px.png", 74, &TRV_HbkServerDlg::Refresh);
    m_Home = add("Home", ":/images/home_16px.png", 60, &TRV_HbkServerDlg::GoHome);
    m_Up = add("Up", ":/images/gau_16px.png", 52, &TRV_HbkServerDlg::GoUp);
    m_Home->setEnabled(false);
    m_Up->setEnabled(false);
    buttons->addStretch(1);
    m_Connect = add("Connect", ":/images/network_drive_16px.png", 76, &TRV_HbkServerDlg::ConnectNetworkShare);
    m_Disconnect = add("Disconnect", nullptr, 74, &TRV_HbkServerDlg::DisconnectNetworkShare);
    buttons->addStretch(1);
    auto* close = new TRV_ToolButton(this, "Close", 60);
    connect(close, &QAbstractButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    close->setFocus();
    InitHeader(kModeDisks);
}

TRV_HbkServerDlg::~TRV_HbkServerDlg() = default;

int TRV_HbkServerDlg::FillDialog()
{
    m_ServerName[0] = 0;
    uint32_t productType = 0;
    char version[260] = "";
    if (!m_Interface || !m_Interface->GetServerInfo(&productType, version, m_ServerName)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkServerDlg::FillDialog: cannot get server info");
        return 0;
    }
    setWindowTitle(QString("%1 - Server File System").arg(QString::fromUtf8(m_ServerName).toUpper()));
    UpdateRootView();
    return 1;
}

int TRV_HbkServerDlg::InitHeader(uint32_t mode)
{
    const HeaderColumn* columns = nullptr;
    int count = 0;
    if (mode == kModeDisks) {
        columns = kDiskColumns;
        count = static_cast<int>(std::size(kDiskColumns));
    } else if (mode == kModeDirectory) {
        columns = kDirColumns;
        count = static_cast<int>(std::size(kDirColumns));
    } else {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkServerDlg::InitHeader: invalid view mode - %lu",
                   static_cast<unsigned long>(mode));
        return 0;
    }
    m_View->clear();
    m_View->setColumnCount(count);
    QStringList headers;
    for (int i = 0; i < count; ++i)
        headers << columns[i].Header;
    m_View->setHeaderLabels(headers);
    for (int i = 0; i < count; ++i)
        m_View->setColumnWidth(i, columns[i].Width);
    m_View->header()->setSectionsClickable(mode == kModeDirectory);
    m_View->header()->setSortIndicatorShown(false);
    return 1;
}

int TRV_HbkServerDlg::UpdateRootView()
{
    m_View->clear();
    m_Disks->ClearAll();
    if (!m_Interface || !m_Interface->GetDiskVolumeList(m_Disks.get()))
        return 0;
    for (auto* node = m_Disks->GetHead(); node; node = node->m_Next) {
        TRV_DiskVolume* volume = node->m_Item;
        const char* icon = ":/images/hard_disk_16px.png";
        if (volume->GetType() == 2)
            icon = ":/images/cdrom_disk_16px.png";
        else if (volume->GetType() == TRV_VOLUME_NETWORK)
            icon = ":/images/network_drive_16px.png";
        else if (volume->GetType() == 6)
            icon = ":/images/floppy_disk_16px.png";
        auto* item = new QTreeWidgetItem(m_View);
        item->setIcon(0, QIcon(icon));
        item->setData(0, Qt::UserRole, volume->GetType());
        item->setText(1, QString::fromUtf8(volume->GetPath()));
        item->setText(2, QString::fromUtf8(volume->GetLabel()));
        item->setText(3, QString::fromUtf8(volume->GetDescription()));
        item->setText(4, SizeText(volume->GetTotalDiskSpace()));
        item->setText(5, SizeText(volume->GetFreeDiskSpace()));
    }
    return UpdateDiskStatus();
}

int TRV_HbkServerDlg::UpdateDirView()
{
    m_View->clear();
    const uint32_t dateFormat = m_UserConfig ? m_UserConfig->GetReportsDateFormat() : 0;
    auto addRows = [&](const tagTRV_DIR_LIST* list, int kind) {
        for (const tagTRV_DIR_ITEM* entry : Sorted(list, m_SortMode)) {
            auto* item = new QTreeWidgetItem(m_View);
            item->setIcon(0, QIcon(kind == kRowDirectory ? ":/images/folder_16px.png" : ":/images/file_attr_16px.png"));
            item->setData(0, Qt::UserRole, kind);
            item->setText(1, QString::fromUtf8(entry->Name));
            item->setText(2, kind == kRowDirectory ? "Directory" : "File");
            item->setText(3, kind == kRowDirectory ? QString("--") : SizeText(entry->Size));
            char date[260] = "";
            TRV_FormatDateTimeString(entry->ModificationDate, dateFormat, date, sizeof(date));
            item->setText(4, QString::fromUtf8(date));
        }
    };
    addRows(m_Directory->GetDirList(), kRowDirectory);
    addRows(m_Directory->GetFileList(), kRowFile);
    return 1;
}

int TRV_HbkServerDlg::UpdateDiskStatus()
{
    char text[260] = "";
    m_Disks->BuildStatusString(text, sizeof(text));
    m_Status->SetStatusString(3, text);
    return 1;
}

int TRV_HbkServerDlg::UpdateDirStatus()
{
    const unsigned long dirs = m_Directory->GetDirList()->Count;
    const unsigned long files = m_Directory->GetFileList()->Count;
    QString text = dirs ? QString::asprintf("%lu Director%s", dirs, dirs == 1 ? "y" : "ies") : "No Directories";
    text += ", ";
    text += files ? QString::asprintf("%lu File%s", files, files == 1 ? "" : "s") : "No Files";
    if (files)
        text += ", " + SizeText(m_Directory->GetTotalSize());
    m_Status->SetStatusString(3, text.toUtf8().constData());
    return 1;
}

int TRV_HbkServerDlg::OpenDirectory(const char* path)
{
    // Subdirectories and files with their details, dot-files included.
    auto listing = std::make_unique<TRV_Directory>();
    uint32_t status = 0;
    if (!m_Interface || !m_Interface->GetDirectory(path, "*", TRV_DIR_PARSE_DEFAULT, 0, 1, &status, listing.get())) {
        // Without a reply there is no status code to describe.
        char error[260] = "the server did not answer";
        if (status)
            TRV_GetErrorDescr(status, error, sizeof(error));
        char shortPath[260] = "";
        TRV_BuildShortName(path, 80, shortPath, sizeof(shortPath));
        QString text = QString::asprintf("Cannot open directory (%s) - %s", error, shortPath);
        if (status == TRV_ERR_NO_PERMISSION)
            text += "\n\nListing the server's directories needs the permission 'Add Commands' or 'Manage Commands' "
                    "of your user on the server.";
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message", text);
        return 0;
    }
    m_Directory = std::move(listing);
    if (!m_CurrentPath[0])
        InitHeader(kModeDirectory);
    if (!UpdateDirView())
        return 0;
    UpdateDirStatus();
    TRV_StrnCpy(m_CurrentPath, path, sizeof(m_CurrentPath));
    m_Location->setText(QString::fromUtf8(path));
    m_Home->setEnabled(true);
    m_Up->setEnabled(true);
    return 1;
}

void TRV_HbkServerDlg::ItemClicked(QTreeWidgetItem*, int)
{
    QTreeWidgetItem* item = m_View->currentItem();
    if (!item || !item->isSelected())
        return;
    if (!m_CurrentPath[0]) {
        char path[TRV_MAX_PATH] = "";
        TRV_NormalizePath(item->text(1).toUtf8().constData(), path, sizeof(path), 1);
        OpenDirectory(path);
        return;
    }
    // A file is no directory to open.
    if (item->data(0, Qt::UserRole).toInt() != kRowDirectory)
        return;
    OpenDirectory(JoinPath(m_CurrentPath, item->text(1)).c_str());
}

void TRV_HbkServerDlg::ViewSectionClicked(int section)
{
    if (!m_CurrentPath[0])
        return;
    if (section == 1)
        m_SortMode = m_SortMode == 0 ? 1 : 0;
    else if (section == 3)
        m_SortMode = m_SortMode == 3 ? 2 : 3;
    else if (section == 4)
        m_SortMode = m_SortMode == 5 ? 4 : 5;
    else
        return;
    m_View->header()->setSortIndicatorShown(true);
    m_View->header()->setSortIndicator(section, m_SortMode % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
    UpdateDirView();
}

void TRV_HbkServerDlg::SetLocation()
{
    const QByteArray text = m_Location->text().toUtf8();
    if (text.isEmpty()) {
        GoHome();
        return;
    }
    char path[TRV_MAX_PATH] = "";
    TRV_NormalizePath(text.constData(), path, sizeof(path), 1);
    OpenDirectory(path);
}

void TRV_HbkServerDlg::GoHome()
{
    m_Directory->ClearAll();
    m_CurrentPath[0] = 0;
    m_Location->clear();
    InitHeader(kModeDisks);
    UpdateRootView();
    m_Home->setEnabled(false);
    m_Up->setEnabled(false);
}

void TRV_HbkServerDlg::GoUp()
{
    if (!m_CurrentPath[0])
        return;
    if (TRV_IsDiskRoot(m_CurrentPath)) {
        GoHome();
        return;
    }
    char parent[TRV_MAX_PATH] = "";
    if (TRV_GetDirName(m_CurrentPath, parent, sizeof(parent)))
        OpenDirectory(parent);
}

void TRV_HbkServerDlg::Refresh()
{
    if (!m_CurrentPath[0]) {
        GoHome();
        return;
    }
    const std::string path = m_CurrentPath;
    OpenDirectory(path.c_str());
}

void TRV_HbkServerDlg::ConnectNetworkShare()
{
    // The disk list is read again, also when a directory was open.
    if (m_Window && m_Window->ConnectNetworkDrive())
        GoHome();
}

void TRV_HbkServerDlg::DisconnectNetworkShare()
{
    constexpr const char* kSelectDrive = "Select a network drive to disconnect and try again.";
    QTreeWidgetItem* item = m_View->currentItem();
    if (m_CurrentPath[0] || !item || !item->isSelected() ||
        item->data(0, Qt::UserRole).toUInt() != TRV_VOLUME_NETWORK) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kSelectDrive);
        return;
    }
    TRV_DiskVolume* volume = nullptr;
    const QByteArray disk = item->text(1).toUtf8();
    for (auto* node = m_Disks->GetHead(); node; node = node->m_Next) {
        if (node->m_Name && strcmp(node->m_Name, disk.constData()) == 0)
            volume = node->m_Item;
    }
    if (!volume) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Cannot access the disk volume information.");
        return;
    }
    uint32_t status = 0, error = 0;
    if (!m_Interface || !m_Interface->DisconnectNetworkDrive(volume->GetPath(), 1, &status, &error)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Cannot communicate with the Harbrook Server");
        return;
    }
    if (status == 1) {
        GoHome();
        return;
    }
    char text[260] = "";
    TRV_GetErrorDescr(error, text, sizeof(text));
    TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message",
                           QString::asprintf("Cannot disconnect network drive (%s) - %s", text, volume->GetRemoteName()));
}

int TRV_HbkServerDlg::GetSelectedInputs(TRV_List<unsigned long>* dirs, TRV_List<unsigned long>* files)
{
    QTreeWidgetItem* current = m_View->currentItem();
    if (!current || !current->isSelected()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select one or more disks or directories.");
        return 0;
    }
    for (QTreeWidgetItemIterator it(m_View, QTreeWidgetItemIterator::Selected); *it; ++it) {
        if (!m_CurrentPath[0]) {
            dirs->AddItemToTail(0, (*it)->text(1).toUtf8().constData());
            continue;
        }
        const std::string path = JoinPath(m_CurrentPath, (*it)->text(1));
        const int kind = (*it)->data(0, Qt::UserRole).toInt();
        if (kind == kRowDirectory) {
            dirs->AddItemToTail(0, path.c_str());
        } else if (kind == kRowFile) {
            files->AddItemToTail(1, path.c_str());
        } else {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkServerDlg::GetSelectedInputs: invalid input type - %lu",
                       static_cast<unsigned long>(kind));
            return 0;
        }
    }
    return 1;
}

void TRV_HbkServerDlg::RunOnSelection(int (TRV_ClientGui::*run)(TRV_List<unsigned long>*, TRV_List<unsigned long>*))
{
    TRV_List<unsigned long> dirs;
    TRV_List<unsigned long> files;
    if (GetSelectedInputs(&dirs, &files) && m_Window)
        (m_Window->*run)(&dirs, &files);
}

void TRV_HbkServerDlg::AnalyzeDiskSpace()
{
    RunOnSelection(&TRV_ClientGui::RunDiskAnalysis);
}

void TRV_HbkServerDlg::ClassifyFiles()
{
    RunOnSelection(&TRV_ClientGui::RunFileClassification);
}

void TRV_HbkServerDlg::SearchDuplicates()
{
    RunOnSelection(&TRV_ClientGui::RunDuplicatesSearch);
}

void TRV_HbkServerDlg::SearchFiles()
{
    RunOnSelection(&TRV_ClientGui::RunFileSearch);
}

int TRV_HbkServerDlg::DirContextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(QIcon(":/images/analyze_16px.png"), "Analyze Disk Space ...", this,
                   &TRV_HbkServerDlg::AnalyzeDiskSpace);
    menu.addAction(QIcon(":/images/duplicates_16px.png"), "Search Duplicates ...", this,
                   &TRV_HbkServerDlg::SearchDuplicates);
    menu.addAction(QIcon(":/images/classify_16px.png"), "Classify Files ...", this, &TRV_HbkServerDlg::ClassifyFiles);
    menu.addAction(QIcon(":/images/search_files_16px.png"), "Search Files ...", this, &TRV_HbkServerDlg::SearchFiles);
    menu.addSeparator();
    menu.addAction(QIcon(":/images/network_drive_16px.png"), "Connect Network Drive ...", this,
                   &TRV_HbkServerDlg::ConnectNetworkShare);
    menu.addAction(QIcon(":/images/close_16px.png"), "Disconnect Network Drive", this,
                   &TRV_HbkServerDlg::DisconnectNetworkShare);
    menu.exec(event->globalPos());
    return 1;
}
