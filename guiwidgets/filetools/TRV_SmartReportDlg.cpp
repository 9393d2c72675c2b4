/*
 * Shows a SMART report one disk at a time: a status line, four labels and a table of attributes.
 * UpdateDialog takes a report into m_Report and lists its disks in the combo box; from then on the
 * box decides which disk is shown, and each change of it leads through DiskChanged and UpdateView
 * to the labels and the table. Saving and the details window work from m_Report as well, and
 * loading a file ends in UpdateDialog again, so the window has one path for new data.
 */
#include "filetools/TRV_SmartReportDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <string>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_ReportInfoDlg.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "monitors/TRV_SmartAttribute.h"
#include "monitors/TRV_SmartDiskInfo.h"
#include "reports/TRV_ReportKinds.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_String.h"

namespace {

QLabel* NewInfoLabel(QWidget* parent, const char* text)
{
    auto* label = new QLabel(text, parent);
    label->setFixedHeight(24);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setIndent(6);
    return label;
}

// Takes the codes of GetAttributeStatus, which differ from the ones UpdateStatusLabels builds for
// a whole disk: good is 1 here and 3 there. Any code not listed gets the idle icon.
const char* StatusIcon(uint32_t code)
{
    switch (code) {
    case 1:
        return ":/images/ready_16px.png";
    case 4:
        return ":/images/warning_16px.png";
    case 5:
        return ":/images/error_16px.png";
    default:
        return ":/images/idle_16px.png";
    }
}

// Falls back to the system disk when the user's directory cannot be had. The buffer starts zeroed,
// so the conversion finds an end even if neither call writes to it.
QString StartDirectory()
{
    char directory[4096] = {};
    if (!TRV_GetUserDir(directory, sizeof(directory)))
        TRV_GetSystemDisk(directory, sizeof(directory));
    return QString::fromUtf8(directory);
}

}  // namespace

// Builds an empty window; the caller has to follow with UpdateDialog to fill it. The widgets are
// children of the dialog and Qt deletes them with it. The user configuration may be null.
TRV_SmartReportDlg::TRV_SmartReportDlg(QWidget* parent, TRV_HbkConfigUser* userConfig)
    : QDialog(parent), m_UserConfig(userConfig), m_Layout(new QVBoxLayout(this))
{
    setModal(true);
    setWindowTitle("Harbrook SMART Viewer");
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    m_Status->SetStatusString(0, "Harbrook SMART Viewer");
    m_Layout->addWidget(m_Status);
    auto* grid = new QGridLayout;
    // These captions stand without values until UpdateDialog sets the date and UpdateStatusLabels
    // the other three, each time replacing the whole text.
    m_Model = NewInfoLabel(this, "Disk Model:");
    m_Date = NewInfoLabel(this, "Report Date:");
    m_Firmware = NewInfoLabel(this, "Firmware Version:");
    m_Serial = NewInfoLabel(this, "Serial Number:");
    grid->addWidget(m_Model, 0, 0);
    grid->addWidget(m_Date, 0, 1);
    grid->addWidget(m_Firmware, 1, 0);
    grid->addWidget(m_Serial, 1, 1);
    m_Layout->addLayout(grid);
    m_Attributes = new QTreeWidget(this);
    TRV_GuiSetupList(m_Attributes, 1);
    m_Attributes->setColumnCount(7);
    m_Attributes->setHeaderLabels({"", "ID", "Attribute", "Value", "Worst", "Threshold", "Raw Values"});
    // One width per column, so the array, the column count, the header labels and the loop bound
    // change together. They add up to 506 pixels, within the fixed window width of 580.
    const int widths[] = {22, 30, 226, 50, 50, 64, 64};
    for (int i = 0; i < 7; ++i)
        m_Attributes->header()->resizeSection(i, widths[i]);
    m_Attributes->setFont(QFont("monospace", 8));
    m_Layout->addWidget(m_Attributes, 1);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* buttons = new QHBoxLayout;
    m_Save = new TRV_ToolButton(this, "Save", 60);
    m_Save->SetSmallIcon(":/images/floppy_disk_16px.png");
    m_Load = new TRV_ToolButton(this, "Load", 60);
    m_Disks = new QComboBox(this);
    m_Disks->setFixedHeight(24);
    m_Details = new TRV_ToolButton(this, "Details", 60);
    m_Close = new TRV_ToolButton(this, "Close", 60);
    buttons->addWidget(m_Save);
    buttons->addWidget(m_Load);
    buttons->addWidget(m_Disks, 1);
    buttons->addWidget(m_Details);
    buttons->addWidget(m_Close);
    m_Layout->addLayout(buttons);
    connect(m_Save, &QToolButton::clicked, this, &TRV_SmartReportDlg::SaveReport);
    connect(m_Load, &QToolButton::clicked, this, &TRV_SmartReportDlg::LoadReport);
    connect(m_Details, &QToolButton::clicked, this, &TRV_SmartReportDlg::ShowDetails);
    connect(m_Close, &QToolButton::clicked, this, &QDialog::accept);
    // This signal also comes when code changes the box, not just the user, which is why
    // UpdateDialog blocks it while filling.
    connect(m_Disks, &QComboBox::currentIndexChanged, this, &TRV_SmartReportDlg::DiskChanged);
    setFixedSize(580, 464);
    m_Close->setFocus();
}

TRV_SmartReportDlg::~TRV_SmartReportDlg() = default;

int TRV_SmartReportDlg::UpdateDialog(const TRV_SmartReport* report)
{
    // Clearing the box and adding its first item would both emit currentIndexChanged and refresh
    // the view from a half-filled list. The signals stay blocked until the function returns, so
    // the view is refreshed by the direct call at the end.
    const QSignalBlocker blocker(m_Disks);
    m_Disks->clear();
    m_Attributes->clear();
    // Both lists are already cleared here, so a null or refused report leaves the window without
    // disks and attributes.
    if (!report || !m_Report.SetContent(report))
        return 0;
    for (auto* node = m_Report.GetDiskList()->GetHead(); node; node = node->m_Next) {
        TRV_SmartDiskInfo* disk = node->m_Item;
        char description[260] = {};
        disk->BuildDescription(description, sizeof(description));
        int failing = 0, warning = 0;
        disk->GetStatus(&failing, &warning);
        // The worst state wins: a disk with both failing and warning attributes shows the error
        // icon.
        const char* icon = failing ? ":/images/error_16px.png"
                           : warning ? ":/images/warning_16px.png"
                           : disk->IsSmartEnabled() ? ":/images/ready_16px.png"
                                                     : ":/images/idle_16px.png";
        // The disk id travels as the item's data and is what CurrentDisk searches for, so the box
        // holds no pointers into the report.
        m_Disks->addItem(QIcon(icon), QString::fromUtf8(description), disk->GetDiskId());
    }
    m_Date->setText(QString("Report Date: %1 %2")
                        .arg(QString::fromUtf8(m_Report.GetDate()), QString::fromUtf8(m_Report.GetTime())));
    // Qt makes the first item added to an empty box the current one, so this shows the first disk.
    // A report without disks still returns 1, with just the date updated.
    if (m_Disks->count())
        UpdateView();
    return 1;
}

// Returns a disk that belongs to m_Report, or null when none is chosen; do not hold it across
// UpdateDialog, which replaces the content.
TRV_SmartDiskInfo* TRV_SmartReportDlg::CurrentDisk() const
{
    // Without this test an empty box would yield invalid data, which converts to 0 and could match
    // a disk whose id is 0.
    if (m_Disks->count() == 0 || m_Disks->currentIndex() < 0)
        return nullptr;
    const uint32_t id = m_Disks->currentData().toUInt();
    for (auto* node = m_Report.GetDiskList()->GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetDiskId() == id)
            return node->m_Item;
    }
    return nullptr;
}

// The index is not needed, because CurrentDisk reads the selection from the box itself.
void TRV_SmartReportDlg::DiskChanged(int)
{
    UpdateView();
}

int TRV_SmartReportDlg::UpdateView()
{
    TRV_SmartDiskInfo* disk = CurrentDisk();
    if (!disk)
        return 0;
    return UpdateStatusLabels(disk) && UpdateAttributesView(disk) ? 1 : 0;
}

int TRV_SmartReportDlg::UpdateStatusLabels(TRV_SmartDiskInfo* disk)
{
    // Code 0 stays for a disk without SMART enabled, whose attribute state is not asked for.
    // Otherwise it is 5 for failing, 4 for warning and 3 for neither.
    uint32_t code = 0;
    if (disk->IsSmartEnabled()) {
        int failing = 0, warning = 0;
        disk->GetStatus(&failing, &warning);
        code = failing ? 5 : (warning ? 4 : 3);
    }
    char description[260] = {};
    disk->BuildDescription(description, sizeof(description));
    m_Status->SetStatusString(code, description);
    m_Model->setText(QString("Disk Model: %1").arg(QString::fromUtf8(disk->GetModelNumber())));
    m_Firmware->setText(QString("Firmware Version: %1").arg(QString::fromUtf8(disk->GetFirmwareRevision())));
    m_Serial->setText(QString("Serial Number: %1").arg(QString::fromUtf8(disk->GetSerialNumber())));
    return 1;
}

int TRV_SmartReportDlg::UpdateAttributesView(TRV_SmartDiskInfo* disk)
{
    m_Attributes->clear();
    // Without a user configuration the raw values are shown in decimal.
    const bool hex = m_UserConfig && m_UserConfig->GetDiskSmartRawValuesMode() == 1;
    for (auto* node = disk->GetAttributeList()->GetHead(); node; node = node->m_Next) {
        const TRV_SmartAttribute* attribute = node->m_Item;
        auto* item = new QTreeWidgetItem(m_Attributes);
        item->setIcon(0, QIcon(StatusIcon(disk->GetAttributeStatus(*attribute))));
        char text[64];
        // At least two hex digits, so id 5 reads "05" and 194 reads "C2".
        snprintf(text, sizeof(text), "%.2X", attribute->GetAttributeId());
        item->setText(1, text);
        item->setText(2, QString::fromUtf8(disk->GetAttributeName(attribute->GetAttributeId())));
        item->setText(3, QString::number(attribute->GetValue()));
        item->setText(4, QString::number(attribute->GetWorstValue()));
        item->setText(5, QString::number(attribute->GetThreshold()));
        if (hex) {
            const uint64_t raw = attribute->GetRawValue();
            // Writes the low six bytes, highest first, always as twelve digits: a raw value of 300
            // becomes "00000000012C". Bits above the 48th are not shown in this form, while the
            // decimal form prints the whole number.
            snprintf(text, sizeof(text), "%.2X%.2X%.2X%.2X%.2X%.2X", static_cast<unsigned>((raw >> 40) & 0xFF),
                     static_cast<unsigned>((raw >> 32) & 0xFF), static_cast<unsigned>((raw >> 24) & 0xFF),
                     static_cast<unsigned>((raw >> 16) & 0xFF), static_cast<unsigned>((raw >> 8) & 0xFF),
                     static_cast<unsigned>(raw & 0xFF));
            item->setText(6, text);
        } else {
            item->setText(6, QString::number(attribute->GetRawValue()));
        }
    }
    return 1;
}

// Takes the colons out of the time, since some file systems do not allow them in names: "14:05:09"
// becomes "140509". A null date or time leaves its place in the name empty.
QString TRV_SmartReportDlg::ProposedName(const char* directory, const char* date, const char* time)
{
    std::string stamp;
    char piece[64];
    uint32_t position = 0;
    while (time && TRV_GetToken2(time, &position, piece, sizeof(piece), ':'))
        stamp += piece;
    // Passing all three strings to one arg call replaces the markers in a single pass, so a
    // directory whose name contains "%2" is not itself expanded.
    return QString("%1/Harbrook SMART Report %2 %3.qrp")
        .arg(QString::fromUtf8(directory), QString::fromUtf8(date ? date : ""), QString::fromStdString(stamp));
}

void TRV_SmartReportDlg::SaveReport()
{
    // The proposed name carries the report's own date and time rather than the current ones, so a
    // loaded report is offered under the moment it was made.
    const QString proposed =
        ProposedName(StartDirectory().toUtf8().constData(), m_Report.GetDate(), m_Report.GetTime());
    const QString chosen =
        TRV_GuiPrompt::Current()->GetSaveFileName(this, "Save SMART Report", proposed, "Report Files (*.qrp)");
    if (chosen.isEmpty())
        return;
    char path[4096] = {};
    TRV_NormalizePath(chosen.toUtf8().constData(), path, sizeof(path), 0);
    if (!m_Report.Save(path, TRV_REPORT_TYPE_SMART))
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Error", "Cannot save SMART report file.");
}

// Loads into a local report first, so a cancelled choice or an unreadable file leaves the shown
// report as it was.
void TRV_SmartReportDlg::LoadReport()
{
    const QString chosen =
        TRV_GuiPrompt::Current()->GetOpenFileName(this, "Load SMART Report", StartDirectory(), "Report Files (*.qrp)");
    if (chosen.isEmpty())
        return;
    char path[4096] = {};
    TRV_NormalizePath(chosen.toUtf8().constData(), path, sizeof(path), 1);
    // The report class reads its own sealed file and checks that its type
    // is a disk-health report.
    TRV_SmartReport loaded;
    if (!loaded.Load(path, TRV_REPORT_TYPE_SMART)) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Error",
                               "The selected report file is invalid or corrupted.");
        return;
    }
    UpdateDialog(&loaded);
}

void TRV_SmartReportDlg::ShowDetails()
{
    TRV_SmartDiskInfo* disk = CurrentDisk();
    if (!disk)
        return;
    // Lives on the stack until exec returns, which is when the user closes the window, so it
    // outlasts the dialog's use of it.
    TRV_ConfigObj details("ReportInfo", nullptr);
    disk->GetDetails(&details);
    TRV_ReportInfoDlg dialog(this, "Disk Details", 0);
    dialog.FillDialog(&details);
    dialog.exec();
}
