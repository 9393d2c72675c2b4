/*
 * Feeds a flat seven-column table with the items of one directory of a size tree, or with a given
 * set of top rows. SetDirectory and SetTopRows gather the items that have files into m_Items
 * inside a model reset, and SortAndFetchFirst then applies the column order and opens the first
 * batch. The view pulls further batches through canFetchMore and fetchMore, while data computes
 * the cells on request. Items are borrowed pointers into the tree, so a tree change calls for
 * ForgetSorted and a new SetDirectory. FileCount and ByteCount carry the filter choice into rows,
 * sorting and bars.
 */
#include "size/TRV_SizeViewModel.h"

#include <QColor>
#include <QIcon>

#include "common/TRV_RowSort.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Types.h"
#include "icons/TRV_Pixmap.h"
#include "icons/TRV_PixmapFactory.h"
#include "results/TRV_ShareBar.h"
#include "size/TRV_SizeTopRows.h"
#include "size/TRV_SizeTree.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// The index is the column number that data, SortKey and Decoration switch on. columnCount and
// headerData repeat the 7, so a new column has to be added in all of these together.
const char* const kHeaders[7] = {"", "Name", "Last Modified", "Dirs", "Files", "Size", "Size (%)"};

}  // namespace

TRV_SizeViewModel::TRV_SizeViewModel(QObject* parent, TRV_HbkConfigUser* userConfig, TRV_PixmapFactory* pixmaps)
    : QAbstractTableModel(parent), m_UserConfig(userConfig), m_Pixmaps(pixmaps)
{
}

// The limit counts rows kept, not items visited: with limit 2 and file counts 0, 5, 3, 9 the rows
// are those with 5 and 3. It cuts in the report's order, before a column sort is applied.
void TRV_SizeViewModel::SetDirectory(TRV_SizeTree* directory, uint32_t sortingMode, int filtered, uint32_t limit)
{
    beginResetModel();
    m_Directory = directory;
    m_TopRows = false;
    m_TopOrder.clear();
    m_Limit = limit;
    m_Filtered = filtered ? 1 : 0;
    m_Items.clear();
    m_Fetched = 0;
    m_Path.clear();
    if (directory) {
        // m_Sorted holds for one mode and filter only, so a change of either empties it. SortItems
        // reorders the tree's own list in place, which is why a directory already in the set can
        // be walked as it stands.
        if (sortingMode != m_SortedMode || m_Filtered != m_SortedFilter) {
            m_Sorted.clear();
            m_SortedMode = sortingMode;
            m_SortedFilter = m_Filtered;
        }
        if (m_Sorted.insert(directory).second)
            directory->SortItems(sortingMode, m_Filtered);
        char path[TRV_MAX_PATH] = {};
        uint32_t length = 0;
        directory->BuildFullName(path, sizeof(path), &length);
        m_Path = path;
        m_Items.reserve(directory->GetItemCount());
        for (tagTRV_SIZE_LIST_ITEM* item = directory->GetItemList(); item && m_Items.size() < limit;
             item = item->Next) {
            if (FileCount(item) != 0)
                m_Items.push_back(item);
        }
        SortAndFetchFirst();
    }
    endResetModel();
}

void TRV_SizeViewModel::SetTopRows(TRV_SizeTree* root, const std::vector<tagTRV_SIZE_LIST_ITEM*>& rows, int filtered)
{
    beginResetModel();
    m_Directory = root;
    m_TopRows = true;
    // Keeps the given rows complete, those without files too, for the totals and for the way back
    // to the report's order.
    m_TopOrder = rows;
    m_Limit = UINT32_MAX;
    m_Filtered = filtered ? 1 : 0;
    m_Path.clear();
    m_Items.clear();
    for (tagTRV_SIZE_LIST_ITEM* item : rows) {
        if (FileCount(item) != 0)
            m_Items.push_back(item);
    }
    SortAndFetchFirst();
    endResetModel();
}

void TRV_SizeViewModel::SortAndFetchFirst()
{
    if (m_SortColumn >= 0)
        TRV_RowSort::Sort(m_Items, m_SortOrder,
                          [this](const tagTRV_SIZE_LIST_ITEM* item) { return SortKey(item, m_SortColumn); });
    // Set without beginInsertRows because both callers are inside a model reset.
    m_Fetched = std::min<int>(kFetchRows, static_cast<int>(m_Items.size()));
}

tagTRV_SIZE_LIST_ITEM* TRV_SizeViewModel::GetItem(int row) const
{
    // Checked against all rows, not m_Fetched, so rows the view has not fetched can be reached
    // too.
    return row >= 0 && row < static_cast<int>(m_Items.size()) ? m_Items[static_cast<size_t>(row)] : nullptr;
}

// Adds a separator only where one is missing: "/" and "home" give "/home", "/home" and "a" give
// "/home/a". With an empty directory path the name stands alone.
std::string TRV_SizeViewModel::ItemPath(const tagTRV_SIZE_LIST_ITEM* item) const
{
    if (m_TopRows && item->SubTree)
        return TRV_SizeTopRows::FullPath(item->SubTree);
    if (m_Path.empty())
        return item->Name;
    if (m_Path.back() == '/')
        return m_Path + item->Name;
    return m_Path + "/" + item->Name;
}

std::string TRV_SizeViewModel::DisplayName(const tagTRV_SIZE_LIST_ITEM* item) const
{
    if (m_TopRows && item->SubTree)
        return TRV_SizeTopRows::FullPath(item->SubTree);
    std::string name = item->Name ? item->Name : "";
    // A drive letter below the root reads as the drive ("C:\").
    if (item->SubTree && m_Directory && m_Directory->IsRootTree() && name.size() == 2 && name[1] == ':')
        name += "\\";
    return name;
}

// Zero here means the item gets no row. A file counts as 1, or under a filter as 1 only when it
// matches; a directory gives its total from the tree.
uint32_t TRV_SizeViewModel::FileCount(const tagTRV_SIZE_LIST_ITEM* item) const
{
    if (item->SubTree)
        return m_Filtered ? item->SubTree->GetFilterFiles() : item->SubTree->GetTotalFiles();
    return m_Filtered ? (item->Match ? 1 : 0) : 1;
}

uint64_t TRV_SizeViewModel::ByteCount(const tagTRV_SIZE_LIST_ITEM* item) const
{
    if (item->SubTree)
        return m_Filtered ? item->SubTree->GetFilterSpace() : item->SubTree->GetTotalSpace();
    // Not filtered here: files that do not match have already been left out of m_Items through
    // FileCount.
    return item->Size;
}

uint32_t TRV_SizeViewModel::DirectoryFiles() const
{
    if (!m_Directory)
        return 0;
    if (m_TopRows) {
        uint32_t files = 0;
        for (const tagTRV_SIZE_LIST_ITEM* item : m_TopOrder)
            files += FileCount(item);
        return files;
    }
    return m_Filtered ? m_Directory->GetFilterFiles() : m_Directory->GetTotalFiles();
}

uint64_t TRV_SizeViewModel::DirectoryBytes() const
{
    if (!m_Directory)
        return 0;
    if (m_TopRows) {
        uint64_t bytes = 0;
        for (const tagTRV_SIZE_LIST_ITEM* item : m_TopOrder)
            bytes += ByteCount(item);
        return bytes;
    }
    return m_Filtered ? m_Directory->GetFilterSpace() : m_Directory->GetTotalSpace();
}

QPixmap TRV_SizeViewModel::DrawBar(uint64_t bytes, uint64_t base)
{
    // A zero base would divide by zero, so it gives a share of 0. For 250 of 1000 bytes the share
    // is 0.25 and the text is made from 25.0.
    const double share = bytes && base ? static_cast<double>(bytes) / static_cast<double>(base) : 0.0;
    char percent[260];
    TRV_FormatPercent(share * 100.0, percent, sizeof(percent));
    return TRV_ShareBar::Paint(bytes, base, QString::fromUtf8(percent));
}

int TRV_SizeViewModel::rowCount(const QModelIndex& parent) const
{
    // Reports the fetched rows only; GetShownCount has the full number. A valid parent has no
    // children, as the table is flat.
    return parent.isValid() ? 0 : m_Fetched;
}

int TRV_SizeViewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 7;
}

bool TRV_SizeViewModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_Fetched < static_cast<int>(m_Items.size());
}

void TRV_SizeViewModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid())
        return;
    const int more = std::min<int>(kFetchRows, static_cast<int>(m_Items.size()) - m_Fetched);
    if (more <= 0)
        return;
    // The range is inclusive and must be announced before m_Fetched grows. With 2500 items and
    // 2000 fetched, more is 500 and the new rows are 2000 to 2499.
    beginInsertRows(QModelIndex(), m_Fetched, m_Fetched + more - 1);
    m_Fetched += more;
    endInsertRows();
}

QVariant TRV_SizeViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 7)
        return QString(kHeaders[section]);
    return QVariant();
}

// Returns raw values rather than cell texts, so that 900 bytes sort below 10 KB. Column 0 puts
// directories before files when ascending. Size and percentage share the default case, since all
// rows are divided by the same total.
QVariant TRV_SizeViewModel::SortKey(const tagTRV_SIZE_LIST_ITEM* item, int column) const
{
    switch (column) {
    case 0:
        return item->SubTree ? 0 : 1;
    case 1:
        return QString::fromUtf8(DisplayName(item).c_str());
    case 2:
        return static_cast<qulonglong>(item->ModificationDate);
    case 3:
        return static_cast<qulonglong>(item->SubTree ? item->SubTree->GetTotalDirs() : 0);
    case 4:
        return static_cast<qulonglong>(FileCount(item));
    default:
        return static_cast<qulonglong>(ByteCount(item));
    }
}

void TRV_SizeViewModel::sort(int column, Qt::SortOrder order)
{
    if (column == m_SortColumn && order == m_SortOrder)
        return;
    m_SortColumn = column;
    m_SortOrder = order;
    if (column < 0) {
        // The report's order: the directory's list as it was sorted.
        if (m_TopRows)
            SetTopRows(m_Directory, std::vector<tagTRV_SIZE_LIST_ITEM*>(m_TopOrder), m_Filtered);
        else
            SetDirectory(m_Directory, m_SortedMode, m_Filtered, m_Limit);
        return;
    }
    // Views save their persistent indexes on this signal, so it must precede the move. The sort
    // covers unfetched items as well: one from far down can move into the fetched range, while
    // m_Fetched stays the same.
    emit layoutAboutToBeChanged();
    const std::vector<int> moved = TRV_RowSort::Sort(
        m_Items, order, [this, column](const tagTRV_SIZE_LIST_ITEM* item) { return SortKey(item, column); });
    const QModelIndexList before = persistentIndexList();
    changePersistentIndexList(before, TRV_RowSort::Moved(this, before, moved, m_Fetched));
    emit layoutChanged();
}

QVariant TRV_SizeViewModel::Decoration(const tagTRV_SIZE_LIST_ITEM* item, int column) const
{
    if (column == 6)
        return DrawBar(ByteCount(item), DirectoryBytes());
    if (column != 0)
        return QVariant();
    if (item->SubTree) {
        return QIcon(item->SubTree->GetActionCount() ? ":/images/action_folder_16px.png"
                                                     : ":/images/folder_16px.png");
    }
    TRV_Pixmap* icon = nullptr;
    // Without a factory, or when it yields no usable image, the general file icon below is used.
    if (m_Pixmaps && m_Pixmaps->CreateFileTypeIconSmall(ItemPath(item).c_str(), &icon) && icon &&
        !icon->GetImage().isNull())
        return QIcon(QPixmap::fromImage(icon->GetImage()));
    return QIcon(":/images/file_16px.png");
}

QVariant TRV_SizeViewModel::data(const QModelIndex& index, int role) const
{
    const tagTRV_SIZE_LIST_ITEM* item = index.isValid() ? GetItem(index.row()) : nullptr;
    if (!item)
        return QVariant();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole: {
        char text[260] = {};
        switch (column) {
        case 1:
            return QString::fromUtf8(DisplayName(item).c_str());
        case 2:
            TRV_FormatDateTimeString(item->ModificationDate, m_UserConfig ? m_UserConfig->GetReportsDateFormat() : 0,
                                     text, sizeof(text));
            return QString::fromUtf8(text);
        case 3:
            return QString::number(item->SubTree ? item->SubTree->GetTotalDirs() : 0);
        case 4:
            return QString::number(FileCount(item));
        case 5:
            TRV_FormatSize(ByteCount(item), text, sizeof(text));
            return QString::fromUtf8(text);
        default:
            return QVariant();
        }
    }
    case Qt::DecorationRole:
        return Decoration(item, column);
    case Qt::BackgroundRole:
        if (item->SubTree && item->SubTree->GetActionCount())
            return QColor("#fffaca");
        return QVariant();
    case Qt::UserRole:
        // The pointer is borrowed from the tree and is good only while the tree keeps that item.
        return column == 0 ? QVariant::fromValue(reinterpret_cast<quintptr>(item)) : QVariant();
    case TRV_SIZE_ROW_TYPE_ROLE:
        return item->SubTree ? TRV_SIZE_ROW_DIRECTORY : TRV_SIZE_ROW_FILE;
    default:
        return QVariant();
    }
}
