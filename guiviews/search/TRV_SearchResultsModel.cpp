/*
 * Serves the results of a search report to a view as a table that keeps result ids and pointers
 * into a fixed column table. SetColumns turns a bit mask into the visible columns, AppendResults
 * and RemoveRows change the id list between the begin and end calls Qt requires, and data()
 * fetches a record by id and formats it through CellText. Column 0 is the icon, so view column n
 * reads m_Columns[n - 1]. The last sort column and order are remembered for later appends.
 */
#include "search/TRV_SearchResultsModel.h"

#include <algorithm>
#include <functional>

#include <QIcon>
#include <QPixmap>

#include "common/TRV_HbkDescrTables.h"
#include "common/TRV_RowSort.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "icons/TRV_Pixmap.h"
#include "icons/TRV_PixmapFactory.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_UserInfo.h"
#include "reports/TRV_UserList.h"
#include "search/TRV_SearchFilePool.h"
#include "search/TRV_SearchReport.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// m_Columns holds pointers into this array, so it has to live as long as any model does. Each Bit
// is one bit of the SetColumns mask and also a case label in CellText; a new row needs a case
// there, or its cells stay empty.
const tagTRV_SEARCH_COLUMN kSearchColumns[] = {
    {1, "Name", 140},        {2, "Directory", 200},   {4, "Size", 80},         {8, "Created", 150},
    {16, "Modified", 150},   {32, "Accessed", 150},   {64, "User Name", 100},  {128, "Attributes", 120},
    {256, "Rule Name", 200}, {512, "Rule Data", 200},
};

std::string OrNa(const char* text)
{
    return text && *text ? text : "NA";
}

}  // namespace

TRV_SearchResultsModel::TRV_SearchResultsModel(QObject* parent, TRV_SearchReport* report,
                                               TRV_HbkConfigUser* userConfig, TRV_PixmapFactory* pixmaps)
    : QAbstractTableModel(parent), m_Report(report), m_UserConfig(userConfig), m_Pixmaps(pixmaps)
{
}

const tagTRV_SEARCH_COLUMN* TRV_SearchResultsModel::FindColumn(uint32_t bit)
{
    for (const tagTRV_SEARCH_COLUMN& column : kSearchColumns) {
        if (column.Bit == bit)
            return &column;
    }
    return nullptr;
}

int TRV_SearchResultsModel::SetColumns(uint32_t mask)
{
    beginResetModel();
    m_Columns.clear();
    int result = 1;
    // Walks the sixteen lowest bits; higher ones are not looked at. Mask 7 gives Name, Directory
    // and Size, so columnCount returns 4. Mask 1029 (1024 + 4 + 1) keeps Name and Size, then stops
    // at 1024 with 0.
    for (uint32_t bit = 1; bit != 0 && bit <= 32768; bit <<= 1) {
        if (!(mask & bit))
            continue;
        const tagTRV_SEARCH_COLUMN* column = FindColumn(bit);
        if (!column) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchProcessDlg::InitResultsViewHeader: invalid search results column - %lu",
                       static_cast<unsigned long>(bit));
            result = 0;
            break;
        }
        m_Columns.push_back(column);
    }
    endResetModel();
    return result;
}

void TRV_SearchResultsModel::AppendResults(const std::vector<uint32_t>& ids)
{
    // An empty insertion would give beginInsertRows a last row before its first. With 3 rows held
    // and 2 ids appended, the new rows are 3 to 4.
    if (ids.empty())
        return;
    const int first = static_cast<int>(m_Ids.size());
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(ids.size()) - 1);
    m_Ids.insert(m_Ids.end(), ids.begin(), ids.end());
    endInsertRows();
    // New ids land at the end, so the chosen order has to be restored. Until sort is called with a
    // real column this is -1 and arrival order stays.
    if (m_SortColumn >= 0)
        sort(m_SortColumn, m_SortOrder);
}

void TRV_SearchResultsModel::Clear()
{
    beginResetModel();
    m_Ids.clear();
    endResetModel();
}

int TRV_SearchResultsModel::RemoveRows(std::vector<int> rows)
{
    // From the bottom up, so the row numbers still to go stay valid.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    // A row number given twice would otherwise also remove the row that moved up into its place:
    // {2, 5, 2} becomes 5, 2.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows) {
        if (row < 0 || row >= static_cast<int>(m_Ids.size()))
            continue;
        beginRemoveRows(QModelIndex(), row, row);
        m_Ids.erase(m_Ids.begin() + row);
        endRemoveRows();
    }
    return 1;
}

std::string TRV_SearchResultsModel::DirectoryOf(const tagTRV_FILE_FIND_RESULT* result) const
{
    const char* path = m_Report->GetPathHash()->GetPath(result->DirId);
    return path ? path : "";
}

std::string TRV_SearchResultsModel::PathOf(const tagTRV_FILE_FIND_RESULT* result) const
{
    std::string directory = DirectoryOf(result);
    // A result without a known directory falls back to its bare name. The root "/" already ends in
    // a slash, so it gives "/a.txt" directly, while "/home" needs one added.
    if (directory.empty())
        return result->Name;
    if (directory.back() == '/')
        return directory + result->Name;
    return directory + "/" + result->Name;
}

std::string TRV_SearchResultsModel::CellText(const tagTRV_FILE_FIND_RESULT* result, uint32_t bit) const
{
    char text[260] = {};
    const uint32_t dateFormat = m_UserConfig ? m_UserConfig->GetReportsDateFormat() : 0;
    switch (bit) {
    case 1:
        return result->Name ? result->Name : "";
    case 2:
        return DirectoryOf(result);
    case 4:
        TRV_FormatSize(result->Size, text, sizeof(text));
        return text;
    case 8:
    case 16:
    case 32: {
        const uint64_t time =
            bit == 8 ? result->CreationTime : (bit == 16 ? result->ModificationTime : result->AccessTime);
        TRV_FormatDateTimeString(time, dateFormat, text, sizeof(text));
        return text;
    }
    case 64: {
        TRV_UserInfo* user = nullptr;
        if (result->UserId == 0 || !m_Report->GetUserList()->GetUserInfo(result->UserId, &user) || !user)
            return "NA";
        return user->GetUserName();
    }
    case 128:
        TRV_BuildFileAttributesString(result->Attributes, text, sizeof(text));
        return text;
    case 256:
        return OrNa(result->RuleName);
    case 512:
        return OrNa(result->MatchData);
    default:
        return "";
    }
}

// An id the report cannot resolve gets an invalid key. Sizes and times are returned as numbers,
// since as text 10 would come before 9.
QVariant TRV_SearchResultsModel::SortKey(uint32_t id, int column) const
{
    tagTRV_FILE_FIND_RESULT* result = nullptr;
    if (!m_Report->GetResult(id, &result) || !result)
        return QVariant();
    // Column 0, and a column number left over from a wider SetColumns mask, sort by kind: files
    // get 1, everything else 0.
    if (column <= 0 || column > static_cast<int>(m_Columns.size()))
        return result->ResultType == TRV_SEARCH_RESULT_FILE ? 1 : 0;
    const uint32_t bit = m_Columns[static_cast<size_t>(column - 1)]->Bit;
    switch (bit) {
    case 4:
        return static_cast<qulonglong>(result->Size);
    case 8:
        return static_cast<qulonglong>(result->CreationTime);
    case 16:
        return static_cast<qulonglong>(result->ModificationTime);
    case 32:
        return static_cast<qulonglong>(result->AccessTime);
    default:
        return QString::fromUtf8(CellText(result, bit).c_str());
    }
}

void TRV_SearchResultsModel::sort(int column, Qt::SortOrder order)
{
    // Stored before the early return, so a column of -1 turns off the sorting in AppendResults and
    // leaves the rows as they stand.
    m_SortColumn = column;
    m_SortOrder = order;
    if (column < 0)
        return;
    // This signal has to come before m_Ids is reordered. Persistent indexes, which a view's
    // selection relies on, are then mapped to the rows their ids moved to; otherwise they would
    // point at whatever result took the old row.
    emit layoutAboutToBeChanged();
    const std::vector<int> moved =
        TRV_RowSort::Sort(m_Ids, order, [this, column](uint32_t id) { return SortKey(id, column); });
    const QModelIndexList before = persistentIndexList();
    changePersistentIndexList(before, TRV_RowSort::Moved(this, before, moved, static_cast<int>(m_Ids.size())));
    emit layoutChanged();
}

int TRV_SearchResultsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_Ids.size());
}

int TRV_SearchResultsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_Columns.size()) + 1;
}

QVariant TRV_SearchResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    if (section == 0)
        return QString();
    if (section > 0 && section <= static_cast<int>(m_Columns.size()))
        return QString(m_Columns[static_cast<size_t>(section - 1)]->Header);
    return QVariant();
}

QVariant TRV_SearchResultsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(m_Ids.size()))
        return QVariant();
    const uint32_t id = m_Ids[static_cast<size_t>(index.row())];
    // Answered before the report is asked, so reading an id needs no record lookup.
    if (role == Qt::UserRole)
        return index.column() == 0 ? QVariant(id) : QVariant();
    // A tip request passes the role check below and ends at the last return, so it gets the
    // Directory cell's own text.
    const bool tip = role == Qt::ToolTipRole && index.column() > 0 &&
                     m_Columns[static_cast<size_t>(index.column() - 1)]->Bit == kDirectoryColumn;
    tagTRV_FILE_FIND_RESULT* result = nullptr;
    if ((role != Qt::DisplayRole && role != Qt::DecorationRole && !tip) || !m_Report->GetResult(id, &result) ||
        !result)
        return QVariant();
    if (role == Qt::DecorationRole) {
        if (index.column() != 0)
            return QVariant();
        if (result->ResultType != TRV_SEARCH_RESULT_FILE)
            return QIcon(":/images/folder_16px.png");
        TRV_Pixmap* icon = nullptr;
        if (m_Pixmaps && m_Pixmaps->CreateFileTypeIconSmall(result->Name, &icon) && icon &&
            !icon->GetImage().isNull())
            return QIcon(QPixmap::fromImage(icon->GetImage()));
        return QIcon(":/images/file_16px.png");
    }
    if (index.column() == 0)
        return QVariant();
    return QString::fromUtf8(CellText(result, m_Columns[static_cast<size_t>(index.column() - 1)]->Bit).c_str());
}
