/*
 * Holds pointers to all sets in m_Sets and, in m_Fetched, how many of them the view has been told
 * about. AppendSets extends the list, fetchMore raises the counter between the insert signals, and
 * sort reorders the whole list without touching the counter. data reads the set at the moment of
 * the call, so a set edited elsewhere needs SetChanged before its row is repainted.
 */
#include "dup/TRV_DupSetModel.h"

#include <QIcon>

#include "common/TRV_RowSort.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSet.h"
#include "results/TRV_ShareBar.h"
#include "text/TRV_String.h"

namespace {

const char* const kHeaders[TRV_DupSetModel::kColumns] = {"", "Original File", "", "Action", "Dup Files", "File Size",
                                                         "Disk Space"};

QString SizeText(uint64_t bytes)
{
    char text[260] = {};
    TRV_FormatSize(bytes, text, sizeof(text));
    return QString::fromUtf8(text);
}

}  // namespace

TRV_DupSetModel::TRV_DupSetModel(QObject* parent, TRV_DupReport* report) : QAbstractTableModel(parent), m_Report(report)
{
}

int TRV_DupSetModel::AppendSets(const std::vector<TRV_DupSet*>& sets)
{
    if (sets.empty())
        return 1;
    // No row signal is needed here: rowCount reports m_Fetched, so the new entries stay invisible
    // until fetchMore. If 1200 sets arrive first, 500 rows appear; a later append finds m_Fetched
    // at 500 and shows nothing more by itself.
    m_Sets.insert(m_Sets.end(), sets.begin(), sets.end());
    if (m_Fetched < kFetchBatch)
        fetchMore(QModelIndex());
    // The new sets sit at the end of the list, so a chosen order has to be applied again. With
    // m_SortColumn still -1 the order of arrival stays.
    if (m_SortColumn >= 0)
        sort(m_SortColumn, m_SortOrder);
    return 1;
}

int TRV_DupSetModel::Clear()
{
    // The sort column and order survive the reset, so a refilled list comes back in the order the
    // user chose.
    beginResetModel();
    m_Sets.clear();
    m_Fetched = 0;
    endResetModel();
    return 1;
}

int TRV_DupSetModel::SetChanged(int row)
{
    // A row not fetched yet has no index in the view, so the limit is m_Fetched and not the size
    // of the list.
    if (row < 0 || row >= m_Fetched)
        return 0;
    emit dataChanged(index(row, 0), index(row, kColumns - 1));
    return 1;
}

TRV_DupSet* TRV_DupSetModel::GetSet(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_Sets.size()))
        return nullptr;
    return m_Sets[static_cast<size_t>(row)];
}

int TRV_DupSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_Fetched;
}

int TRV_DupSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

bool TRV_DupSetModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_Fetched < static_cast<int>(m_Sets.size());
}

void TRV_DupSetModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid())
        return;
    int remaining = static_cast<int>(m_Sets.size()) - m_Fetched;
    // With 1200 sets and 1000 fetched, 200 remain, so the last batch inserts rows 1000 to 1199;
    // the end row passed below is inclusive.
    int count = remaining < kFetchBatch ? remaining : kFetchBatch;
    if (count <= 0)
        return;
    beginInsertRows(QModelIndex(), m_Fetched, m_Fetched + count - 1);
    m_Fetched += count;
    endInsertRows();
}

void TRV_DupSetModel::sort(int column, Qt::SortOrder order)
{
    m_SortColumn = column;
    m_SortOrder = order;
    if (column < 0)
        return;
    emit layoutAboutToBeChanged();
    // A set beyond m_Fetched can move into a visible row and push another one out. The number of
    // rows does not change, which is why this is a layout change and not an insertion.
    const std::vector<int> moved = TRV_RowSort::Sort(m_Sets, order, [this, column](const TRV_DupSet* set) -> QVariant {
        switch (column) {
        // Sorts by the number of selected files, although the cell shows only one of two icons.
        case 0:
            return static_cast<qulonglong>(set->GetSelectedFileCount());
        case 1:
            return OriginalPath(set);
        case 2:
            return QString::fromUtf8(set->GetActionTypeIcon());
        case 3: {
            char text[4096 + 64] = {};
            set->BuildActionTypeDescr(m_Report->GetPathHash(), text, sizeof(text));
            return QString::fromUtf8(text);
        }
        case 4:
            return static_cast<qulonglong>(set->GetFileCount());
        case 5:
            return static_cast<qulonglong>(set->GetFileSize());
        default:
            return static_cast<qulonglong>(set->GetDiskSpace());
        }
    });
    // The view keeps its selection and current row as persistent indexes; they must follow their
    // sets to the new rows before layoutChanged.
    const QModelIndexList before = persistentIndexList();
    changePersistentIndexList(before, TRV_RowSort::Moved(this, before, moved, m_Fetched));
    emit layoutChanged();
}

QString TRV_DupSetModel::OriginalPath(const TRV_DupSet* set) const
{
    const TRV_DupFile* file = set->GetOriginalFile();
    if (!file && set->GetFileList()->GetHead())
        file = set->GetFileList()->GetHead()->m_Item;
    if (!file)
        return QString();
    // When the path cannot be built, the bare file name is shown instead.
    char path[4096] = {};
    if (!m_Report->GetPathHash()->BuildFullName(file->GetPathId(), file->GetName() ? file->GetName() : "", path,
                                                sizeof(path)))
        return QString::fromUtf8(file->GetName() ? file->GetName() : "");
    return QString::fromUtf8(path);
}

QVariant TRV_DupSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_Fetched)
        return QVariant();
    const TRV_DupSet* set = m_Sets[static_cast<size_t>(index.row())];
    switch (index.column()) {
    case 0:
        if (role == Qt::DecorationRole)
            return QIcon(set->GetSelectedFileCount() ? ":/images/dupset_sel_16px.png" : ":/images/dupset_16px.png");
        if (role == Qt::UserRole)
            return QVariant::fromValue(reinterpret_cast<quintptr>(set));
        break;
    case 1:
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return OriginalPath(set);
        break;
    case 2:
        if (role == Qt::DecorationRole)
            return QIcon(set->GetActionTypeIcon());
        break;
    case 3:
        if (role == Qt::DisplayRole) {
            char text[4096 + 64] = {};
            set->BuildActionTypeDescr(m_Report->GetPathHash(), text, sizeof(text));
            return QString::fromUtf8(text);
        }
        break;
    case 4:
        if (role == Qt::DisplayRole)
            return QString::number(set->GetFileCount());
        break;
    case 5:
        if (role == Qt::DisplayRole)
            return SizeText(set->GetFileSize());
        break;
    // Answers only the decoration role: the size text is handed to the bar's painter and not
    // returned as display text.
    case 6:
        if (role == Qt::DecorationRole)
            return TRV_ShareBar::Paint(set->GetDiskSpace(), m_Report->GetDupSpace(), SizeText(set->GetDiskSpace()));
        break;
    default:
        break;
    }
    return QVariant();
}

QVariant TRV_DupSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumns)
        return QString::fromUtf8(kHeaders[section]);
    return QVariant();
}
