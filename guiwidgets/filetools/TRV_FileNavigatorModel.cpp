/*
 * Holds the rows the navigator shows and turns them into cells on demand. SetVolumes or
 * SetDirectory copies the source into m_Rows inside a model reset; afterwards the view asks data()
 * for a cell, which passes the row to CellText or RowIcon. Both of these and the column table
 * depend on m_ViewMode, while the fill methods leave the mode alone, so SetViewMode has to come
 * first and the matching fill after it.
 */
#include "filetools/TRV_FileNavigatorModel.h"

#include <QFileIconProvider>

#include "fs/TRV_DiskVolume.h"
#include "fs/TRV_DiskVolumeList.h"
#include "fs/TRV_Directory.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// The columns of each view mode: heading and initial width.
struct NavigatorColumn {
    const char* Heading;
    int Width;
};

// Indexed by view mode, then by column, so the order here must agree with the case numbers in
// CellText. Column 0 has no heading because it carries the row's icon.
const std::vector<NavigatorColumn> kNavigatorColumns[] = {
    {{"", 22}, {"Disk", 100}, {"Label", 120}, {"Type", 120}, {"Total Space", 120}, {"Free Space", 60}},
    {{"", 22}, {"Name", 200}, {"Type", 120}, {"Size", 100}, {"Last Modified", 60}},
};

QString SizeText(uint64_t bytes)
{
    char text[64];
    TRV_FormatSize(bytes, text, sizeof(text));
    return QString::fromUtf8(text);
}

}  // namespace

TRV_FileNavigatorModel::TRV_FileNavigatorModel(QObject* parent) : QAbstractTableModel(parent)
{
    QFileIconProvider provider;
    m_DiskIcon = provider.icon(QFileIconProvider::Drive);
    m_NetworkIcon = provider.icon(QFileIconProvider::Network);
    // Removable volumes share the drive icon as long as the provider has one. This copy is taken
    // before the fallbacks below, so without a drive icon it is null as well and gets its own
    // picture instead of the hard disk one.
    m_RemovableIcon = m_DiskIcon;
    m_FolderIcon = provider.icon(QFileIconProvider::Folder);
    m_FileIcon = provider.icon(QFileIconProvider::File);
    // A desktop without an icon theme gives empty icons: the product's own
    // pictures stand in for them.
    if (m_DiskIcon.isNull())
        m_DiskIcon = QIcon(":/images/hard_disk_16px.png");
    if (m_NetworkIcon.isNull())
        m_NetworkIcon = QIcon(":/images/network_drive_16px.png");
    if (m_RemovableIcon.isNull())
        m_RemovableIcon = QIcon(":/images/cdrom_disk_16px.png");
    if (m_FolderIcon.isNull())
        m_FolderIcon = QIcon(":/images/folder_16px.png");
    if (m_FileIcon.isNull())
        m_FileIcon = QIcon(":/images/file_attr_16px.png");
}

int TRV_FileNavigatorModel::SetViewMode(uint32_t mode)
{
    // The mode indexes kNavigatorColumns without a further check, so a value above 1 is refused
    // here and the old mode and rows stay.
    if (mode > 1)
        return 0;
    beginResetModel();
    m_ViewMode = mode;
    // Rows of the old mode are dropped within the same reset, since the new mode would read their
    // fields under other columns.
    m_Rows.clear();
    endResetModel();
    return 1;
}

void TRV_FileNavigatorModel::ClearRows()
{
    beginResetModel();
    m_Rows.clear();
    endResetModel();
}

int TRV_FileNavigatorModel::SetVolumes(const TRV_DiskVolumeList* volumes)
{
    beginResetModel();
    m_Rows.clear();
    // A null list counts as an empty one: the old rows go and the call still returns 1.
    for (auto* node = volumes ? volumes->GetHead() : nullptr; node; node = node->m_Next) {
        const TRV_DiskVolume* volume = node->m_Item;
        if (!volume)
            continue;
        m_Rows.push_back({kDirectory, volume->GetType(), QString::fromUtf8(volume->GetPath()),
                          QString::fromUtf8(volume->GetLabel()), QString::fromUtf8(volume->GetDescription()),
                          volume->GetTotalDiskSpace(), volume->GetFreeDiskSpace(), 0});
    }
    endResetModel();
    return 1;
}

// Unlike SetVolumes, this needs a valid directory, as the pointer is used unchecked.
int TRV_FileNavigatorModel::SetDirectory(const TRV_Directory* directory, uint32_t dateFormat)
{
    beginResetModel();
    m_Rows.clear();
    m_DateFormat = dateFormat;
    // The array order matches the row kinds, kDirectory 0 and kFile 1, so the loop variable below
    // picks the list and also becomes the Kind of its rows.
    const tagTRV_DIR_LIST* lists[] = {directory->GetDirList(), directory->GetFileList()};
    m_Rows.reserve(lists[0]->Count + lists[1]->Count);
    for (uint32_t kind = kDirectory; kind <= kFile; ++kind) {
        for (const tagTRV_DIR_ITEM* item = lists[kind]->First; item; item = item->Next)
            m_Rows.push_back({kind, 0, QString::fromUtf8(item->Name, static_cast<qsizetype>(item->NameLength)),
                              QString(), QString(), item->Size, 0, item->ModificationDate});
    }
    endResetModel();
    return 1;
}

int TRV_FileNavigatorModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a row is being asked for children; answering 0 keeps the table flat in
    // a tree view.
    return parent.isValid() ? 0 : static_cast<int>(m_Rows.size());
}

int TRV_FileNavigatorModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(kNavigatorColumns[m_ViewMode].size());
}

QString TRV_FileNavigatorModel::CellText(const Row& row, int column) const
{
    if (m_ViewMode == 0) {
        switch (column) {
        case 1:
            return row.Name;
        case 2:
            return row.Label;
        case 3:
            return row.TypeText;
        case 4:
            return SizeText(row.Size);
        case 5:
            return SizeText(row.FreeSpace);
        default:
            return QString();
        }
    }
    switch (column) {
    case 1:
        return row.Name;
    case 2:
        return row.Kind == kFile ? QStringLiteral("File") : QStringLiteral("Directory");
    case 3:
        // A directory's own entry size is not shown, since it would not be the size of its
        // contents.
        return row.Kind == kFile ? SizeText(row.Size) : QStringLiteral("--");
    // The date is formatted with the format last given to SetDirectory, so a changed format shows
    // only after the directory is set again.
    case 4: {
        char text[260];
        TRV_FormatDateTimeString(row.Modified, m_DateFormat, text, sizeof(text));
        return QString::fromUtf8(text);
    }
    default:
        return QString();
    }
}

QIcon TRV_FileNavigatorModel::RowIcon(const Row& row) const
{
    if (m_ViewMode == 1)
        return row.Kind == kFile ? m_FileIcon : m_FolderIcon;
    switch (row.VolumeType) {
    case TRV_VOLUME_NETWORK:
        return m_NetworkIcon;
    case TRV_VOLUME_EXTERNAL:
        return m_RemovableIcon;
    default:
        return m_DiskIcon;
    }
}

QVariant TRV_FileNavigatorModel::data(const QModelIndex& index, int role) const
{
    // The row is checked here because it indexes m_Rows directly. The column needs no such check:
    // CellText answers an unknown one with an empty string.
    if (!index.isValid() || index.row() >= static_cast<int>(m_Rows.size()))
        return QVariant();
    const Row& row = m_Rows[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return CellText(row, index.column());
    case Qt::DecorationRole:
        return index.column() == 0 ? QVariant(RowIcon(row)) : QVariant();
    case Qt::UserRole:
        // Volume types exist only in the disk list; in a directory this role gives an invalid
        // QVariant, not 0.
        return index.column() == 0 && m_ViewMode == 0 ? QVariant(row.VolumeType) : QVariant();
    case KindRole:
        return row.Kind;
    default:
        return QVariant();
    }
}

QVariant TRV_FileNavigatorModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const auto& columns = kNavigatorColumns[m_ViewMode];
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns.size()))
        return QVariant();
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(columns[static_cast<size_t>(section)].Heading);
    return QVariant();
}

int TRV_FileNavigatorModel::GetColumnWidth(uint32_t mode, int section)
{
    // For example, section 5 gives 60 in mode 0, but 0 in mode 1, whose last column is 4.
    if (mode > 1 || section < 0 || section >= static_cast<int>(kNavigatorColumns[mode].size()))
        return 0;
    return kNavigatorColumns[mode][static_cast<size_t>(section)].Width;
}
