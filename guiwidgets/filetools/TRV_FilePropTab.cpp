/*
 * Fills a three-column list with the properties of the selection and supplies the status text that
 * goes with it. Each Init function checks its input, adds rows through AddPropertyItem and records
 * a kind, and ShowStatus later switches on that kind to choose what the owner's label says.
 * Statistics is the kind that goes on changing after its Init: a timer copies the scout's counters
 * into rows made beforehand, until the scout reports that it is no longer walking. The owner
 * window is used through a plain pointer for its user configuration, status label and tab slot, so
 * it has to outlive the page.
 */
#include "filetools/TRV_FilePropTab.h"

#include <QHeaderView>
#include <QTimerEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>
#include <vector>

#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "filetools/TRV_FilePropDlg.h"
#include "fs/TRV_DiskVolume.h"
#include "fs/TRV_FileProperties.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_SelectScout.h"
#include "records/TRV_ExeVersion.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// The Statistics rows in their order.
enum StatRow {
    // The values index both kStatRows and m_Rows, so a new row needs the same position here and in
    // the table, and a larger count in InitStatistics and in the m_Rows array.
    kDirectories,
    kMaxDepth,
    kTotalFiles,
    kTotalSpace,
    kSpaceOnDisk,
    kAverage,
    kMaxSize,
    kMinSize,
    kMaxName,
    kLongNames,
    kUnicodeNames,
};

struct StatRowText {
    const char* Name;
    const char* Icon;
};

// One entry per StatRow value, in the same order: entry 5, "Average File Size", becomes the row
// that m_Rows[kAverage] writes to.
const StatRowText kStatRows[] = {
    {"Directories", ":/images/folder_16px.png"},       {"Max Depth", ":/images/folder_16px.png"},
    {"Total Files", ":/images/file_16px.png"},         {"Total Space", ":/images/hard_disk_16px.png"},
    {"Space On Disk", ":/images/hard_disk_16px.png"},  {"Average File Size", ":/images/size_16px.png"},
    {"Max File Size", ":/images/size_16px.png"},       {"Min File Size", ":/images/size_16px.png"},
    {"Max Name Length", ":/images/find_length_16px.png"}, {"Long File Names", ":/images/find_length_16px.png"},
    {"Unicode File Names", ":/images/keyboard_16px.png"},
};

QString Size(uint64_t bytes)
{
    char text[64];
    TRV_FormatSize(bytes, text, sizeof(text));
    return QString::fromUtf8(text);
}

// The second parameter is unused; it is there because FillFromObject takes all icon choosers
// through one function pointer type. The name must not be null, which FillFromObject ensures by
// skipping fields without one.
const char* GeneralIcon(const char* name, const char*)
{
    if (strcmp(name, "Name") == 0)
        return ":/images/profile_16px.png";
    if (strcmp(name, "Directory") == 0)
        return ":/images/folder_16px.png";
    if (strcmp(name, "Created") == 0 || strstr(name, "Last"))
        return ":/images/date_16px.png";
    if (strstr(name, "User") || strstr(name, "Group"))
        return ":/images/user_16px.png";
    if (strcmp(name, "Attributes") == 0)
        return ":/images/select_16px.png";
    return ":/images/file_16px.png";
}

const char* VersionIcon(const char*, const char*)
{
    return ":/images/file_attr_16px.png";
}

// Chooses by value rather than by name, so yes/no properties read as ticked or idle. A null value
// or other text, such as the file system's name, gets the plain file icon.
const char* FileSystemIcon(const char*, const char* value)
{
    if (value && strcmp(value, "Yes") == 0)
        return ":/images/ok_16px.png";
    if (value && strcmp(value, "No") == 0)
        return ":/images/status_idle_16px.png";
    return ":/images/file_16px.png";
}

}  // namespace

// Either list may be null and counts as empty. Entries without a name, or whose disk cannot be
// found, are skipped, so the result can be empty even for a selection that is not.
std::vector<std::string> TRV_FilePropTab::DistinctDisks(TRV_List<unsigned long>* directories,
                                                       TRV_List<unsigned long>* files)
{
    std::vector<std::string> disks;
    for (TRV_List<unsigned long>* list : {directories, files}) {
        for (auto* node = list ? list->GetHead() : nullptr; node; node = node->m_Next) {
            char disk[260] = {};
            uint32_t position = 0;
            if (!node->m_Name || !TRV_GetDiskName(node->m_Name, disk, sizeof(disk), &position))
                continue;
            // The root file system's disk is "/" (its mount point).
            const std::string name = disk[0] ? disk : "/";
            // A linear search keeps the disks in order of appearance, which a sorted set would
            // lose.
            bool known = false;
            for (const std::string& held : disks)
                known |= held == name;
            if (!known)
                disks.push_back(name);
        }
    }
    return disks;
}

// Column 0 holds the icon, 1 the property and 2 the value; GetValue and UpdateStatistics rely on
// these numbers. The tree is a child of the page, so Qt deletes it.
TRV_FilePropTab::TRV_FilePropTab(QWidget* parent, TRV_FilePropDlg* owner, int propertyWidth)
    : QWidget(parent), m_Owner(owner)
{
    auto* layout = new QVBoxLayout(this);
    m_Tree = new QTreeWidget(this);
    m_Tree->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_Tree, 1);
    m_Tree->setColumnCount(3);
    m_Tree->setHeaderLabels({"", "Property", "Value"});
    m_Tree->header()->resizeSection(0, 22);
    m_Tree->header()->resizeSection(1, propertyWidth);
    m_Tree->header()->resizeSection(2, 80);
    layout->addWidget(m_Tree);
}

TRV_FilePropTab::~TRV_FilePropTab()
{
    // Zero means that no timer runs: either none was started or timerEvent has already ended it.
    if (m_TimerId)
        killTimer(m_TimerId);
}

// The tree owns the new row. The pointer handed out through item is borrowed and stays good only
// while the row is in the tree; pass null when the row will not change later.
int TRV_FilePropTab::AddPropertyItem(const char* icon, const char* name, const char* value, QTreeWidgetItem** item)
{
    auto* row = new QTreeWidgetItem(m_Tree);
    row->setIcon(0, QIcon(icon));
    row->setText(1, QString::fromUtf8(name ? name : ""));
    row->setText(2, QString::fromUtf8(value ? value : ""));
    if (item)
        *item = row;
    return 1;
}

// Compares the whole name, case included, and takes the first match when two rows share a name.
QString TRV_FilePropTab::GetValue(const char* property) const
{
    for (int i = 0; i < m_Tree->topLevelItemCount(); ++i) {
        if (m_Tree->topLevelItem(i)->text(1) == property)
            return m_Tree->topLevelItem(i)->text(2);
    }
    return {};
}

int TRV_FilePropTab::FillFromObject(const TRV_ConfigObj* object,
                                    const char* (*icon)(const char* name, const char* value))
{
    for (uint32_t i = 0; i < object->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        // The order matters: field is only set once GetFieldByIndex succeeds. Nested objects are
        // left out because a row can show just one name and one value.
        if (!object->GetFieldByIndex(i, &field) || field->IsConfigObj() || !field->GetName())
            continue;
        if (!AddPropertyItem(icon(field->GetName(), field->GetValue()), field->GetName(), field->GetValue(), nullptr))
            return 0;
    }
    return 1;
}

int TRV_FilePropTab::InitGeneral(const char* path)
{
    if (!path || !path[0])
        return 0;
    // Path and kind are set before the lookup, so a page whose lookup fails still counts as
    // General and ShowStatus can name the file.
    m_Path = path;
    m_Kind = TRV_FILE_PROP_GENERAL;
    TRV_ConfigObj properties("FileProps", nullptr);
    uint32_t error = 0;
    const uint32_t dateFormat = m_Owner->GetUserConfig() ? m_Owner->GetUserConfig()->GetReportsDateFormat() : 3;
    if (!TRV_GetFileProperties(path, dateFormat, "-", &properties, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get file properties for - %s", path);
        return 0;
    }
    return FillFromObject(&properties, GeneralIcon);
}

// The version object is read here and its pointer is not kept, so the caller may drop it
// afterwards.
int TRV_FilePropTab::InitVersion(const char* path, TRV_ExeVersion* version)
{
    if (!path || !path[0] || !version)
        return 0;
    m_Path = path;
    FillFromObject(version, VersionIcon);
    m_Kind = TRV_FILE_PROP_VERSION;
    return 1;
}

int TRV_FilePropTab::InitFileSystem(const char* path)
{
    if (!path || !path[0])
        return 0;
    m_Path = path;
    TRV_ConfigObj info("FileSystemInfo", nullptr);
    uint32_t error = 0;
    std::string name;
    // The "File System" field is required because ShowStatus builds its text from it, for example
    // "ext4 File System". Without it no rows are added and the kind stays unset.
    if (!TRV_GetFileSystemProperties(path, &info, &error) || !info.GetField("File System", &name))
        return 0;
    m_FileSystem = name;
    FillFromObject(&info, FileSystemIcon);
    m_Kind = TRV_FILE_PROP_FILE_SYSTEM;
    return 1;
}

int TRV_FilePropTab::InitStatistics(TRV_List<unsigned long>* directories, TRV_List<unsigned long>* files)
{
    // The rows are made before the walk starts, so the first timer tick already finds valid
    // pointers in m_Rows. They also show "0" until there is something to report.
    for (int i = 0; i < 11; ++i)
        AddPropertyItem(kStatRows[i].Icon, kStatRows[i].Name, "0", &m_Rows[i]);
    TRV_HbkConfigUser* user = m_Owner->GetUserConfig();
    const int follow = user ? user->GetAdvancedOption("Process Directory Links and Junctions") : 0;
    m_Scout = std::make_unique<TRV_SelectScout>(follow);
    // On failure the scout is dropped and no timer is started, so UpdateStatistics returns 0 and
    // the kind stays unset.
    if (!m_Scout->IsObjectValid() || !m_Scout->Explore(directories, files, 24)) {
        m_Scout.reset();
        return 0;
    }
    m_TimerId = startTimer(50);
    m_Kind = TRV_FILE_PROP_STATISTICS;
    return 1;
}

// Can be called at any time; it copies whatever the scout has counted so far and returns 0 when
// there is no scout.
int TRV_FilePropTab::UpdateStatistics()
{
    if (!m_Scout)
        return 0;
    const TRV_SelectScout& s = *m_Scout;
    // Links are mentioned only when there are some: 12 directories with one link give "12 (1
    // Junction)", with three "12 (3 Junctions)".
    const unsigned long links = s.GetDirLinks();
    if (links)
        m_Rows[kDirectories]->setText(
            2, QString("%1 (%2 Junction%3)").arg(s.GetSelectedDirs()).arg(links).arg(links == 1 ? "" : "s"));
    else
        m_Rows[kDirectories]->setText(2, QString::number(s.GetSelectedDirs()));
    m_Rows[kMaxDepth]->setText(2, QString::number(s.GetMaxLevel()));
    m_Rows[kTotalFiles]->setText(2, QString::number(s.GetSelectedFiles()));
    m_Rows[kTotalSpace]->setText(2, QString("%1 (%2)").arg(Size(s.GetSelectedSpace())).arg(s.GetSelectedSpace()));
    m_Rows[kSpaceOnDisk]->setText(2, QString("%1 (%2)").arg(Size(s.GetSpaceOnDisk())).arg(s.GetSpaceOnDisk()));
    // Without files there is no smallest, largest or average size, so those rows keep their "0".
    // This also keeps the division below from dividing by zero.
    if (s.GetSelectedFiles() == 0)
        return 1;
    m_Rows[kMaxName]->setText(2, QString::number(s.GetMaxNameLength()));
    m_Rows[kLongNames]->setText(2, QString::number(s.GetLongFileNames()));
    m_Rows[kUnicodeNames]->setText(2, QString::number(s.GetUnicodeFileNames()));
    m_Rows[kMinSize]->setText(2, Size(s.GetMinFileSize()));
    m_Rows[kMaxSize]->setText(2, Size(s.GetMaxFileSize()));
    // Integer division drops the fraction: 10 bytes in 3 files average 3. If all files are empty
    // the row keeps its first "0".
    if (s.GetSelectedSpace())
        m_Rows[kAverage]->setText(2, Size(s.GetSelectedSpace() / s.GetSelectedFiles()));
    return 1;
}

void TRV_FilePropTab::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_TimerId || !m_Scout) {
        QWidget::timerEvent(event);
        return;
    }
    UpdateStatistics();
    // Status 11 is the one value taken to mean that the walk goes on; ShowStatus makes the same
    // test, so the two must change together.
    if (m_Scout->GetProcessStatus() == 11)
        return;
    // Clearing the id keeps the destructor from killing the timer again. The scout is stopped but
    // not released, because ShowStatus still reads its totals.
    killTimer(m_TimerId);
    m_TimerId = 0;
    m_Scout->StopAll(0);
    m_Owner->CurrentTabChanged(0);
}

// Adds up all disks of the selection. The sums go into members that start at 0, so a second call
// on the same page would count the disks twice.
int TRV_FilePropTab::InitDiskSpace(TRV_List<unsigned long>* directories, TRV_List<unsigned long>* files)
{
    const std::vector<std::string> disks = DistinctDisks(directories, files);
    if (disks.empty())
        return 0;
    std::string names;
    size_t readOnly = 0;
    for (const std::string& disk : disks) {
        tagTRV_DISK_VOLUME volume{};
        uint32_t error = 0;
        // A disk that cannot be queried is still listed by name but adds no space, and it keeps
        // the page from counting as wholly read only.
        if (TRV_GetDiskVolumeInfo(disk.c_str(), &volume, &error)) {
            m_Total += volume.Size;
            m_Free += volume.FreeSize;
            m_Used += volume.Size - volume.FreeSize;
            TRV_DiskVolume details;
            details.SetContent(&volume);
            readOnly += details.GetReadOnly() ? 1 : 0;
        }
        names += disk + " ";
    }
    m_AllReadOnly = readOnly == disks.size() ? 1 : 0;
    // The share used is cut to a whole number and free is the rest, so the two always make 100:
    // 1990 of 2000 KiB is 99.5, shown as 99 used and 1 free. A total of 0 KiB skips the division
    // and gives 0 used, 100 free.
    const uint64_t totalKiB = m_Total >> 10;
    const uint64_t usedKiB = m_Used >> 10;
    m_UsedPercent = totalKiB ? static_cast<uint32_t>(static_cast<double>(usedKiB) / static_cast<double>(totalKiB) * 100)
                             : 0;
    m_FreePercent = 100 - m_UsedPercent;
    // Read only is tested first, so a full read-only disk gets the idle icon instead of an error.
    // Otherwise 1 percent free is an error, 9 a warning and 10 fine, the same limits as the status
    // codes in ShowStatus.
    const char* level = m_AllReadOnly             ? ":/images/idle_16px.png"
                        : m_FreePercent < 2       ? ":/images/error_16px.png"
                        : m_FreePercent < 10      ? ":/images/warning_16px.png"
                                                  : ":/images/ok_16px.png";
    char percent[32];
    AddPropertyItem(":/images/hard_disk_16px.png", "Selected Disks", names.c_str(), nullptr);
    AddPropertyItem(":/images/hard_disk_16px.png", "Total Space", Size(m_Total).toUtf8().constData(), nullptr);
    AddPropertyItem(level, "Used Space", Size(m_Used).toUtf8().constData(), nullptr);
    snprintf(percent, sizeof(percent), "%u %c", m_UsedPercent, '%');
    AddPropertyItem(level, "Used Space (%)", percent, nullptr);
    AddPropertyItem(level, "Free Space", Size(m_Free).toUtf8().constData(), nullptr);
    snprintf(percent, sizeof(percent), "%u %c", m_FreePercent, '%');
    AddPropertyItem(level, "Free Space (%)", percent, nullptr);
    m_Kind = TRV_FILE_PROP_DISK_SPACE;
    return 1;
}

// The owner must have created its status label before this runs, as the pointer is used unchecked.
// A page without a kind leaves the label's text alone.
int TRV_FilePropTab::ShowStatus()
{
    TRV_StatusLabel* label = m_Owner->GetStatusLabel();
    switch (m_Kind) {
    case TRV_FILE_PROP_GENERAL:
        label->SetStatusString(3, TRV_GetFileName(m_Path.c_str()));
        break;
    case TRV_FILE_PROP_FILE_SYSTEM:
        label->SetStatusStringEx(3, "%s File System", m_FileSystem.c_str());
        break;
    case TRV_FILE_PROP_DISK_SPACE:
        if (m_AllReadOnly) {
            label->SetStatusString(3, "Read Only File System");
        } else {
            const uint32_t code = m_FreePercent <= 1 ? 5 : (m_FreePercent < 10 ? 4 : 3);
            label->SetStatusString(code, QString("%1 Total   -   %2 Free").arg(Size(m_Total), Size(m_Free))
                                             .toUtf8()
                                             .constData());
        }
        break;
    case TRV_FILE_PROP_STATISTICS: {
        if (!m_Scout || m_Scout->GetProcessStatus() == 11) {
            label->SetStatusString(4, "Scanning File System, Please Wait ...");
            break;
        }
        QString text;
        const unsigned long dirs = m_Scout->GetSelectedDirs();
        const unsigned long files = m_Scout->GetSelectedFiles();
        // The directory part is left out when there are none: "1 Directory, 3 Files, ..." but just
        // "3 Files, ...".
        if (dirs)
            text = QString("%1 Director%2, ").arg(dirs).arg(dirs == 1 ? "y" : "ies");
        text += QString("%1 File%2, %3").arg(files).arg(files == 1 ? "" : "s").arg(Size(m_Scout->GetSelectedSpace()));
        label->SetStatusString(3, text.toUtf8().constData());
        break;
    }
    case TRV_FILE_PROP_VERSION: {
        char name[260];
        TRV_BuildShortName(TRV_GetFileName(m_Path.c_str()), 36, name, sizeof(name));
        label->SetStatusStringEx(3, "%s - File Version", name);
        break;
    }
    default:
        break;
    }
    return 1;
}
