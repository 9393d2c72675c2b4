#include "filetools/TRV_FileNavigatorDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cinttypes>
#include <memory>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "filetools/TRV_FileNavigatorModel.h"
#include "filetools/TRV_FileNavigatorView.h"
#include "fs/TRV_DiskVolume.h"
#include "fs/TRV_Path.h"
#include "net/TRV_NetDisk.h"
#include "net/TRV_NetDiskList.h"
#include "net/TRV_NetworkDrive.h"
#include "network/TRV_ConnectNetworkDriveDlg.h"
#include "network/TRV_NetDiskConnection.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_String.h"

namespace {

constexpr uint32_t kDiskMode = 0;
constexpr uint32_t kDirectoryMode = 1;
constexpr int kMaxLocationChars = 2048;

const char* const kSelectNetworkDrive = "Select a network drive to disconnect and try again.";

// The normalised form of a directory path; empty when it is empty or does
// not fit a path buffer.
std::string NormalisedDirectory(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    char buffer[TRV_MAX_PATH];
    if (bytes.isEmpty() || !TRV_NormalizePath(bytes.constData(), buffer, sizeof(buffer), 1))
        return std::string();
    return buffer;
}

}  // namespace

TRV_FileNavigatorDlg::TRV_FileNavigatorDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           const char* title, const char* acceptText, const char* acceptIcon)
    : QDialog(parent, Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      m_Config(config),
      m_UserConfig(userConfig)
{
    setModal(true);
    setSizeGripEnabled(true);
    setWindowTitle(QString::fromUtf8(title ? title : ""));
    m_Layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    m_Status->SetStatusString(3, title ? title : "");
    m_Layout->addWidget(m_Status);
    CreateDirsView();
    m_Layout->addWidget(m_View, 1);
    m_LocationLine = new QLineEdit(this);
    m_LocationLine->setFixedHeight(24);
    m_LocationLine->setMaxLength(kMaxLocationChars);
    connect(m_LocationLine, &QLineEdit::returnPressed, this, qOverload<>(&TRV_FileNavigatorDlg::SetLocation));
    m_Layout->addWidget(m_LocationLine);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));

    auto* buttons = new QHBoxLayout;
    m_Home = new TRV_ToolButton(this, "Home", 60);
    m_Home->SetSmallIcon(":/images/home_16px.png");
    m_Refresh = new TRV_ToolButton(this, "Refresh", 60);
    m_Refresh->SetSmallIcon(":/images/sync_16px.png");
    m_Up = new TRV_ToolButton(this, "Up", 60);
    m_Up->SetSmallIcon(":/images/gau_16px.png");
    m_Up->setEnabled(false);
    m_Connect = new TRV_ToolButton(this, "Connect", 60);
    m_Connect->SetSmallIcon(":/images/network_drive_16px.png");
    m_Disconnect = new TRV_ToolButton(this, "Disconnect", 60);
    m_Accept = new TRV_ToolButton(this, acceptText ? acceptText : "", 60);
    if (acceptIcon && *acceptIcon)
        m_Accept->SetSmallIcon(acceptIcon);
    m_Cancel = new TRV_ToolButton(this, "Cancel", 60);
    buttons->addWidget(m_Home);
    buttons->addWidget(m_Refresh);
    buttons->addWidget(m_Up);
    buttons->addStretch(1);
    buttons->addWidget(m_Connect);
    buttons->addWidget(m_Disconnect);
    buttons->addStretch(1);
    buttons->addWidget(m_Accept);
    buttons->addWidget(m_Cancel);
    m_Layout->addLayout(buttons);
    connect(m_Home, &QToolButton::clicked, this, &TRV_FileNavigatorDlg::GoHome);
    connect(m_Refresh, &QToolButton::clicked, this, &TRV_FileNavigatorDlg::Refresh);
    connect(m_Up, &QToolButton::clicked, this, &TRV_FileNavigatorDlg::GoUp);
    connect(m_Connect, &QToolButton::clicked, this, &TRV_FileNavigatorDlg::ConnectNetworkShare);
    connect(m_Disconnect, &QToolButton::clicked, this, &TRV_FileNavigatorDlg::DisconnectNetworkShare);
    connect(m_Accept, &QToolButton::clicked, this, &TRV_FileNavigatorDlg::Accept);
    connect(m_Cancel, &QToolButton::clicked, this, &QDialog::reject);
    m_Cancel->setFocus();
    resize(640, 344);
    setMinimumSize(640, 344);
}

TRV_FileNavigatorDlg::~TRV_FileNavigatorDlg()
{
    m_Volumes.ClearAll();
}

int TRV_FileNavigatorDlg::CreateDirsView()
{
    m_View = new TRV_FileNavigatorView(this, this);
    m_Model = new TRV_FileNavigatorModel(this);
    m_View->setModel(m_Model);
    m_View->setStyleSheet(QString(TRV_GUI_LIST_SELECTION_STYLE).replace("QTreeWidget", "QTreeView"));
    m_View->setRootIsDecorated(false);
    m_View->setUniformRowHeights(true);
    m_View->setSortingEnabled(false);
    m_View->setItemsExpandable(false);
    m_View->setAllColumnsShowFocus(true);
    m_View->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(m_View, &QAbstractItemView::doubleClicked, this, &TRV_FileNavigatorDlg::ItemClicked);
    return InitHeader(kDiskMode);
}

int TRV_FileNavigatorDlg::InitHeader(uint32_t viewMode)
{
    if (!m_Model->SetViewMode(viewMode)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileNavigatorDlg::InitHeader: invalid view mode - %" PRIu32, viewMode);
        return 0;
    }
    for (int section = 0; section < m_Model->columnCount(); ++section)
        m_View->header()->resizeSection(section, TRV_FileNavigatorModel::GetColumnWidth(viewMode, section));
    return 1;
}

int TRV_FileNavigatorDlg::FillDialog()
{
    return UpdateRootView();
}

int TRV_FileNavigatorDlg::UpdateRootView()
{
    m_Model->ClearRows();
    m_Volumes.Update();
    // The mount table of a container or a live system may leave out the
    // root file system (an overlay): "/" is listed first all the same.
    if (!m_Volumes.IsItemValid("/")) {
        tagTRV_DISK_VOLUME record {};
        if (TRV_GetDiskVolumeInfo("/", &record)) {
            auto root = std::make_unique<TRV_DiskVolume>();
            if (root->SetContent(&record) && m_Volumes.AddItemToHead(root.get(), root->GetPath()))
                root.release();
        }
    }
    m_Model->SetVolumes(&m_Volumes);
    UpdateStatusLabel(&m_Volumes, nullptr);
    return 1;
}

int TRV_FileNavigatorDlg::UpdateDirView(TRV_Directory* directory)
{
    return m_Model->SetDirectory(directory, m_UserConfig ? m_UserConfig->GetReportsDateFormat() : 0);
}

int TRV_FileNavigatorDlg::UpdateStatusLabel(TRV_DiskVolumeList* volumes, TRV_Directory* directory)
{
    if (volumes) {
        char text[260];
        volumes->BuildStatusString(text, sizeof(text));
        m_Status->SetStatusString(3, text);
        return 1;
    }
    if (!directory) {
        m_Status->SetStatusString(3, "File System");
        return 1;
    }
    const unsigned long dirs = directory->GetDirList()->Count;
    const unsigned long files = directory->GetFileList()->Count;
    std::string text = dirs ? std::to_string(dirs) + (dirs == 1 ? " Directory" : " Directories") : "No Directories";
    text += ", ";
    text += files ? std::to_string(files) + (files == 1 ? " File" : " Files") : "No Files";
    if (files) {
        char size[64];
        TRV_FormatSize(directory->GetTotalSize(), size, sizeof(size));
        text += ", ";
        text += size;
    }
    m_Status->SetStatusString(3, text.c_str());
    return 1;
}

int TRV_FileNavigatorDlg::SetLocation(const char* path)
{
    if (!path || !*path)
        return 0;
    TRV_Directory directory(nullptr);
    uint32_t error = 0;
    if (!directory.Parse(path, "*", m_ParseFlags, 0, 1, &error))
        return 0;
    if (IsDiskListShown() && !InitHeader(kDirectoryMode))
        return 0;
    if (!UpdateDirView(&directory))
        return 0;
    UpdateStatusLabel(nullptr, &directory);
    m_Location = path;
    m_LocationLine->setText(QString::fromUtf8(path));
    m_Home->setEnabled(true);
    m_Up->setEnabled(true);
    return 1;
}

void TRV_FileNavigatorDlg::SetLocation()
{
    const QString text = m_LocationLine->text().trimmed();
    if (text.isEmpty()) {
        GoHome();
        return;
    }
    const std::string path = NormalisedDirectory(text);
    if (!path.empty())
        SetLocation(path.c_str());
}

int TRV_FileNavigatorDlg::GetRowPath(int row, std::string* path) const
{
    const QByteArray name = m_Model->GetName(row).toUtf8();
    if (IsDiskListShown()) {
        *path = name.constData();
        return 1;
    }
    char joined[TRV_MAX_PATH];
    char normalised[TRV_MAX_PATH];
    if (!TRV_PathJoin(m_Location.c_str(), name.constData(), joined, sizeof(joined)) ||
        !TRV_NormalizePath(joined, normalised, sizeof(normalised), 1))
        return 0;
    *path = normalised;
    return 1;
}

int TRV_FileNavigatorDlg::GetSelectedCurrentRow() const
{
    const QModelIndex current = m_View->currentIndex();
    if (!current.isValid() || !m_View->selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return -1;
    return current.row();
}

void TRV_FileNavigatorDlg::ItemClicked(const QModelIndex&)
{
    const int row = GetSelectedCurrentRow();
    if (row < 0 || m_Model->GetKind(row) == TRV_FileNavigatorModel::kFile)
        return;
    std::string path;
    if (GetRowPath(row, &path)) {
        const std::string normalised = NormalisedDirectory(QString::fromStdString(path));
        if (!normalised.empty())
            SetLocation(normalised.c_str());
    }
}

void TRV_FileNavigatorDlg::GoHome()
{
    m_Location.clear();
    m_LocationLine->clear();
    InitHeader(kDiskMode);
    UpdateRootView();
    m_Up->setEnabled(false);
}

void TRV_FileNavigatorDlg::GoUp()
{
    if (IsDiskListShown())
        return;
    if (TRV_IsDiskRoot(m_Location.c_str())) {
        GoHome();
        return;
    }
    char parent[TRV_MAX_PATH];
    if (TRV_GetDirName(m_Location.c_str(), parent, sizeof(parent)))
        SetLocation(parent);
}

void TRV_FileNavigatorDlg::Refresh()
{
    if (IsDiskListShown()) {
        GoHome();
        return;
    }
    // A directory that went away since it was listed leaves the old rows:
    // the user sees where he was and can go up or home.
    const std::string location = m_Location;
    SetLocation(location.c_str());
}

void TRV_FileNavigatorDlg::ConnectNetworkShare()
{
    auto disk = std::make_unique<TRV_NetDisk>();
    disk->SetDiskId(TRV_NO_ID);
    TRV_ConnectNetworkDriveDlg dialog(this, m_Config, m_UserConfig);
    if (dialog.exec() != QDialog::Accepted || !dialog.GetData(disk.get()))
        return;
    if (!TRV_RunNetDiskConnection(this, disk.get(), 1))
        return;
    // The drive goes to the head of the user's network drives (its owner
    // saves them), then the disk list shows it.
    if (m_UserConfig) {
        TRV_NetDiskList* disks = m_UserConfig->GetNetDisks();
        TRV_NetDisk* same = nullptr;
        if (disks->GetDiskNoCase(disk->GetShareName(), &same) && same)
            disks->MoveDiskToHead(same->GetDiskId());
        else
            disks->AddDisk(disk.release());
    }
    GoHome();
}

void TRV_FileNavigatorDlg::DisconnectNetworkShare()
{
    const int row = IsDiskListShown() ? GetSelectedCurrentRow() : -1;
    if (row < 0 || m_Model->data(m_Model->index(row, 0), Qt::UserRole).toUInt() != TRV_VOLUME_NETWORK) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kSelectNetworkDrive);
        return;
    }
    const QByteArray name = m_Model->GetName(row).toUtf8();
    TRV_DiskVolume* volume = nullptr;
    if (!m_Volumes.GetDiskVolume(name.constData(), &volume) || !volume) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Cannot access disk volume information.");
        return;
    }
    uint32_t error = 0;
    if (!TRV_DisconnectNetworkDrive(volume->GetPath(), 0, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot disconnect network drive (ERR:%" PRIu32 ").", error);
        TRV_REPORT(TRV_LEVEL_ERROR, "One or more files or directories may be in use.");
    }
    GoHome();
}

uint32_t TRV_FileNavigatorDlg::GetSelectedInputCount() const
{
    return static_cast<uint32_t>(m_View->selectionModel()->selectedRows(0).size());
}

void TRV_FileNavigatorDlg::Accept()
{
    if (GetSelectedInputCount()) {
        accept();
        return;
    }
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select one or more disk, directories or files.");
}

int TRV_FileNavigatorDlg::GetSelectedInputs(TRV_List<unsigned long>* inputs)
{
    QModelIndexList rows = m_View->selectionModel()->selectedRows(0);
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& index : rows) {
        std::string path;
        if (!GetRowPath(index.row(), &path)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_FileNavigatorDlg::GetSelectedInputs: path too long - %s",
                       m_Model->GetName(index.row()).toUtf8().constData());
            continue;
        }
        inputs->AddItemToTail(m_Model->GetKind(index.row()), path.c_str());
    }
    if (inputs->Count())
        return 1;
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select one or more directories or files.");
    return 0;
}
