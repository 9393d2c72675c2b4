/*
 * Shows the caller's network drives as rows and lets the user connect, disconnect and remove them.
 * After construction, FillDialog starts the background check and a 100 ms timer; timerEvent then
 * polls the checker, refreshes changed rows and stops the workers when the check ends. Rows keep a
 * drive's id and last shown status, not a pointer, so each action looks the drive up in the shared
 * list again. Actions that add, move or delete a drive rebuild the rows from that list.
 */
#include "netdrives/TRV_NetDiskListDlg.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "net/TRV_NetDisk.h"
#include "net/TRV_NetDiskList.h"
#include "network/TRV_ConnectNetworkDriveDlg.h"
#include "network/TRV_NetDiskConnection.h"
#include "network/TRV_NetMenuView.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr const char* kBusy = "The network drive is busy. Try again later.";
constexpr const char* kConnected = "The network drive is already connected.";
constexpr const char* kNoAccess = "Cannot access the selected network drive.";

// A drive in either status is refused by connect, disconnect and remove alike.
bool IsBusy(uint32_t status)
{
    return status == 11 || status == 14;
}

QString Size(uint64_t bytes)
{
    char buffer[260];
    TRV_FormatSize(bytes, buffer, sizeof(buffer));
    return QString::fromUtf8(buffer);
}

}  // namespace

// A status without a case of its own falls to the default icon, so the result is never null.
const char* TRV_NetDiskListDlg::StatusIcon(uint32_t status)
{
    switch (status) {
    case 0: return ":/images/error_16px.png";
    case 1:
    case 28: return ":/images/ready_16px.png";
    case 10:
    case 29: return ":/images/idle_16px.png";
    case 11: return ":/images/bar_16px.png";
    default: return ":/images/ask_16px.png";
    }
}

TRV_NetDiskListDlg::TRV_NetDiskListDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                       TRV_NetDiskList* disks)
    : QDialog(parent), m_Disks(disks), m_Config(config), m_UserConfig(userConfig)
{
    setModal(true);
    setWindowTitle("Manage Network Drives");
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    m_StatusLabel = new TRV_StatusLabel(this, 13);
    m_StatusLabel->setFixedHeight(48);
    m_StatusLabel->SetStatusString(7, "Manage Network Drives");
    layout->addWidget(m_StatusLabel);
    m_View = new TRV_NetMenuView(this, [this](QContextMenuEvent* event) { ContextMenuEvent(event); }, 1);
    m_View->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_View, 1);
    m_View->setHeaderLabels({"", "Network Share", "Drive Letter", "Status", "Total Space", "Free Space", "Last Connected"});
    const int widths[] = {24, 140, 80, 92, 92, 92, 80};
    for (int i = 0; i < 7; ++i)
        m_View->setColumnWidth(i, widths[i]);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_NetDiskListDlg::DiskClicked);
    layout->addWidget(m_View, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* row = new QHBoxLayout();
    m_Connect = new TRV_ToolButton(this, "Connect", 80);
    m_Connect->SetSmallIcon(":/images/link_16px.png");
    connect(m_Connect, &QToolButton::clicked, this, &TRV_NetDiskListDlg::ConnectDisk);
    row->addWidget(m_Connect);
    m_Disconnect = new TRV_ToolButton(this, "Disconnect", 80);
    connect(m_Disconnect, &QToolButton::clicked, this, &TRV_NetDiskListDlg::DisconnectDisk);
    row->addWidget(m_Disconnect);
    row->addStretch(1);
    m_Close = new TRV_ToolButton(this, "Close", 60);
    connect(m_Close, &QToolButton::clicked, this, &QDialog::accept);
    row->addWidget(m_Close);
    layout->addLayout(row);
    m_Close->setFocus();
    resize(680, 340);
    setMinimumSize(680, 340);
    SetObjectValid(1);
}

TRV_NetDiskListDlg::~TRV_NetDiskListDlg()
{
    // The id is -1 before FillDialog and after a finished check, so only a live timer is killed.
    // StopAll also covers a FillDialog that returned 0 after the workers had been started.
    if (m_TimerId != -1)
        killTimer(m_TimerId);
    m_Checker.StopAll();
}

// Returns 0 when the checker does not start or does not take the list; no rows are filled and no
// timer runs then. With an empty list no check starts, m_Checking stays 0 and timerEvent returns
// at once.
int TRV_NetDiskListDlg::FillDialog()
{
    if (m_Disks->Count()) {
        // The argument is the drive count capped at 4: 2 drives give 2, 9 drives give 4. The list
        // is handed over only after StartProcess has succeeded.
        if (!m_Checker.StartProcess(std::min<uint32_t>(4, m_Disks->Count())) || !m_Checker.UpdateDiskList(m_Disks))
            return 0;
        m_StatusLabel->SetStatusString(4, "Please Wait, Checking Network Drives ...");
        m_Checking = 1;
    }
    FillDisksView();
    m_TimerId = startTimer(100);
    return 1;
}

// Writes the columns a check or connection can change; share name and drive letter are set by
// FillDisksView alone. The status is stored beside the text because UpdateDisksView compares
// against it to find rows that are out of date.
void TRV_NetDiskListDlg::SetRow(QTreeWidgetItem* item, TRV_NetDisk* disk)
{
    item->setIcon(0, QIcon(StatusIcon(disk->GetStatus())));
    item->setText(3, QString::fromUtf8(disk->GetStatusString()));
    item->setText(4, Size(disk->GetTotalDiskSpace()));
    item->setText(5, Size(disk->GetFreeDiskSpace()));
    // Stays empty for a drive with no connect time, which leaves the column blank.
    char when[260] = "";
    if (disk->GetLastConnectTime())
        TRV_FormatAbsTime(disk->GetLastConnectTime(), when, sizeof(when));
    item->setText(6, QString::fromUtf8(when));
    item->setData(1, Qt::UserRole, disk->GetStatus());
}

// Rebuilds every row in list order. The old items are destroyed, so the current row and selection
// are lost and no item pointer may be kept across this call.
int TRV_NetDiskListDlg::FillDisksView()
{
    m_View->clear();
    for (auto* node = m_Disks->GetHead(); node; node = node->m_Next) {
        TRV_NetDisk* disk = node->m_Item;
        auto* item = new QTreeWidgetItem(m_View);
        item->setText(1, QString::fromUtf8(disk->GetShareName()));
        item->setText(2, QString::fromUtf8(disk->GetAssignDriveLetter() ? disk->GetDriveLetter() : "--"));
        // The id rather than the pointer: after a drive is deleted, a lookup by id can fail
        // cleanly where a stored pointer would dangle.
        item->setData(0, Qt::UserRole, disk->GetDiskId());
        SetRow(item, disk);
    }
    return 1;
}

// Without all, a row is rewritten only when its status differs from the stored one; new space
// figures under an unchanged status wait for a call with all set. A row whose id is no longer in
// the list is left as it is.
int TRV_NetDiskListDlg::UpdateDisksView(bool all)
{
    for (int i = 0; i < m_View->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_View->topLevelItem(i);
        TRV_NetDisk* disk = nullptr;
        if (m_Disks->GetDisk(item->data(0, Qt::UserRole).toUInt(), &disk) &&
            (all || disk->GetStatus() != item->data(1, Qt::UserRole).toUInt()))
            SetRow(item, disk);
    }
    return 1;
}

void TRV_NetDiskListDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_TimerId || !m_Checking)
        return;
    // The status first: a check that ends between the two reads still has
    // its last results shown before the timer stops.
    const uint32_t status = m_Checker.GetProcessStatus();
    UpdateDisksView();
    // Either value ends the check. The workers are stopped before the final refresh, so nothing
    // changes the drives while the rows are written.
    if (status == 1 || status == 22) {
        m_Checker.StopAll();
        // The workers have stopped: every row shows their last results, also
        // one whose new status was read above before its text was written.
        UpdateDisksView(true);
        m_StatusLabel->SetStatusString(3, "Manage Network Drives");
        m_Checking = 0;
        killTimer(m_TimerId);
        // Back to -1 so that the destructor does not kill the same id again.
        m_TimerId = -1;
    }
}

// A close during a check first shows a progress window over the checker. StopAll follows even when
// that window could not start, and the close is accepted in both cases.
void TRV_NetDiskListDlg::closeEvent(QCloseEvent* event)
{
    if (m_Checking) {
        TRV_ProgressDlg wait(this, &m_Checker, 1, 0);
        if (wait.StartProcess())
            wait.exec();
        m_Checker.StopAll();
    }
    event->accept();
}

// The menu opens with or without a selected row, because the slots test the selection themselves:
// connect then offers a new drive, the other two show a message.
int TRV_NetDiskListDlg::ContextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    connect(menu.addAction(QIcon(":/images/link_16px.png"), "Connect Network Drive ..."), &QAction::triggered, this,
            &TRV_NetDiskListDlg::ConnectDisk);
    connect(menu.addAction("Disconnect Network Drive"), &QAction::triggered, this, &TRV_NetDiskListDlg::DisconnectDisk);
    menu.addSeparator();
    connect(menu.addAction(QIcon(":/images/file_delete_16px.png"), "Remove Network Drive"), &QAction::triggered, this,
            &TRV_NetDiskListDlg::DeleteDisk);
    menu.exec(event->globalPos());
    return 1;
}

void TRV_NetDiskListDlg::DiskClicked(QTreeWidgetItem*, int)
{
    ConnectDisk();
}

int TRV_NetDiskListDlg::RunOne(TRV_NetDisk* disk, int connect)
{
    return TRV_RunNetDiskConnection(this, disk, connect);
}

// Connects the selected drive, or a new one when none is selected. A listed drive is edited in
// place; a new one belongs to the unique_ptr until it has connected, so each early return frees it
// and leaves no half-made entry in the list.
void TRV_NetDiskListDlg::ConnectDisk()
{
    auto fresh = std::make_unique<TRV_NetDisk>();
    fresh->SetDiskId(TRV_NO_ID);
    TRV_NetDisk* edited = fresh.get();
    TRV_ConnectNetworkDriveDlg dialog(this, m_Config, m_UserConfig);
    QTreeWidgetItem* current = m_View->currentItem();
    TRV_NetDisk* listed = nullptr;
    // The current row can be unselected, so both are tested; otherwise a drive the user no longer
    // sees highlighted would be edited.
    if (current && current->isSelected() && m_Disks->GetDisk(current->data(0, Qt::UserRole).toUInt(), &listed)) {
        if (IsBusy(listed->GetStatus())) {
            TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kBusy);
            return;
        }
        if (listed->GetStatus() == 28) {
            TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kConnected);
            return;
        }
        dialog.FillDialog(listed);
        edited = listed;
    }
    if (dialog.exec() != QDialog::Accepted || !dialog.GetData(edited))
        return;
    // A new entry may name a share that is already listed. The listed drive then takes over the
    // entered data, after the same busy and connected tests, so the share does not appear twice.
    if (edited == fresh.get()) {
        TRV_NetDisk* same = nullptr;
        if (m_Disks->GetDiskNoCase(edited->GetShareName(), &same) && same) {
            if (IsBusy(same->GetStatus())) {
                TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kBusy);
                return;
            }
            if (same->GetStatus() == 28) {
                TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kConnected);
                return;
            }
            // The id is saved and written back around CopyFrom, because the new entry carries
            // TRV_NO_ID and rows and list calls find the drive by its id.
            const uint32_t id = same->GetDiskId();
            same->CopyFrom(edited);
            same->SetDiskId(id);
            edited = same;
        }
    }
    // The rows are refilled on failure too: a listed drive may already hold the newly entered data
    // and a new status.
    if (!RunOne(edited, 1)) {
        FillDisksView();
        return;
    }
    // The pointers are compared before release() empties the unique_ptr. A new drive passes to the
    // list here; a listed one only moves to the head.
    if (edited == fresh.get()) {
        m_Disks->AddDisk(fresh.release());
    } else {
        m_Disks->MoveDiskToHead(edited->GetDiskId());
    }
    FillDisksView();
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Network Drive Successfully Connected");
}

// Returns 1 only with *disk set to a listed drive that is not busy. Each refusal has shown its
// message already, so callers simply return.
int TRV_NetDiskListDlg::SelectedDisk(const char* noneText, TRV_NetDisk** disk)
{
    QTreeWidgetItem* current = m_View->currentItem();
    if (!current || !current->isSelected()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", noneText);
        return 0;
    }
    if (!m_Disks->GetDisk(current->data(0, Qt::UserRole).toUInt(), disk)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error", kNoAccess);
        return 0;
    }
    if (IsBusy((*disk)->GetStatus())) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kBusy);
        return 0;
    }
    return 1;
}

void TRV_NetDiskListDlg::DisconnectDisk()
{
    TRV_NetDisk* disk = nullptr;
    if (!SelectedDisk("Please, select a network drive to disconnect.", &disk))
        return;
    // Disconnecting keeps the drive's place in the list, so updating the rows in place is enough
    // and the selection survives.
    if (RunOne(disk, 0))
        UpdateDisksView();
}

void TRV_NetDiskListDlg::DeleteDisk()
{
    TRV_NetDisk* disk = nullptr;
    if (!SelectedDisk("Please, select a network drive to remove.", &disk))
        return;
    // The pointer must not be used after this call. The rows are rebuilt because UpdateDisksView
    // would leave the deleted drive's row standing.
    m_Disks->DeleteDisk(disk->GetDiskId());
    FillDisksView();
}
