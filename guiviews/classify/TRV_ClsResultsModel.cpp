/*
 * Turns a list of group, class and file pointers into the five columns of the results list. Fill
 * swaps in a new set of rows, and GetRow then serves RowName, RowFiles and RowSize, which read the
 * objects live and choose the filter's or the full figures by m_Filtered. Both data and sort are
 * built on those three, so what is shown and what is ordered agree. Rows hold bare pointers, so
 * Fill or Clear has to run again once the report drops an object that is listed.
 */
#include "classify/TRV_ClsResultsModel.h"

#include <QIcon>

#include "classify/TRV_ClsReport.h"
#include "common/TRV_RowSort.h"
#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "icons/TRV_Pixmap.h"
#include "icons/TRV_PixmapFactory.h"
#include "reports/TRV_HbkFileEx.h"
#include "results/TRV_ShareBar.h"
#include "text/TRV_String.h"

namespace {

const char* const kResultHeaders[TRV_ClsResultsModel::kColumns] = {"", "Name", "Files", "Size", "Size (%)"};

}  // namespace

TRV_ClsResultsModel::TRV_ClsResultsModel(QObject* parent, TRV_ClsReport* report, TRV_PixmapFactory* pixmaps)
    : QAbstractTableModel(parent), m_Report(report), m_Pixmaps(pixmaps)
{
}

// Everything the view can ask for is replaced between beginResetModel and endResetModel, the
// visible count included. With 1,200 rows the view starts with 500, with 80 it starts with all 80.
int TRV_ClsResultsModel::Fill(std::vector<Row> rows, uint64_t scopeSize, int filtered)
{
    beginResetModel();
    m_Rows = std::move(rows);
    m_ScopeSize = scopeSize;
    m_Filtered = filtered;
    int total = static_cast<int>(m_Rows.size());
    m_Fetched = total < kFetchBatch ? total : kFetchBatch;
    endResetModel();
    // A sort the user chose earlier is applied to the new rows too. With no column chosen the
    // caller's order stands.
    if (m_SortColumn >= 0)
        sort(m_SortColumn, m_SortOrder);
    return 1;
}

int TRV_ClsResultsModel::Clear()
{
    return Fill({}, 0, 0);
}

const TRV_ClsResultsModel::Row* TRV_ClsResultsModel::GetRow(int row) const
{
    // The check runs against all rows, not just the fetched ones, because sort reads names and
    // sizes of rows the view has not reached yet.
    if (row < 0 || row >= static_cast<int>(m_Rows.size()))
        return nullptr;
    return &m_Rows[static_cast<size_t>(row)];
}

QString TRV_ClsResultsModel::RowName(int row) const
{
    const Row* entry = GetRow(row);
    if (!entry)
        return QString();
    switch (entry->Kind) {
    case kGroupRow:
        return QString::fromUtf8(static_cast<const TRV_ClsResultsGroup*>(entry->Object)->GetGroupName());
    case kClassRow:
        return QString::fromUtf8(static_cast<const TRV_ClsResultsClass*>(entry->Object)->GetClassName());
    default: {
        const auto* file = static_cast<const tagTRV_HBK_FILE_EX*>(entry->Object);
        char path[4096] = {};
        // When the full path cannot be built the bare file name is shown, and a missing name
        // counts as empty text.
        if (!m_Report->GetPathHash()->BuildFullName(file->PathId, file->FileName ? file->FileName : "", path,
                                                    sizeof(path)))
            return QString::fromUtf8(file->FileName ? file->FileName : "");
        return QString::fromUtf8(path);
    }
    }
}

uint32_t TRV_ClsResultsModel::RowFiles(int row) const
{
    const Row* entry = GetRow(row);
    if (!entry)
        return 0;
    // Groups and classes report the filter's count while a filter is on. A file row counts as one
    // file, and a row out of range as none.
    if (entry->Kind == kGroupRow) {
        const auto* group = static_cast<const TRV_ClsResultsGroup*>(entry->Object);
        return m_Filtered ? group->GetFilterFiles() : group->GetFileCount();
    }
    if (entry->Kind == kClassRow) {
        const auto* cls = static_cast<const TRV_ClsResultsClass*>(entry->Object);
        return m_Filtered ? cls->GetFilterFiles() : cls->GetFileCount();
    }
    return 1;
}

void TRV_ClsResultsModel::sort(int column, Qt::SortOrder order)
{
    // The choice is stored before the early return, so a negative column also stops Fill from
    // sorting later rows.
    m_SortColumn = column;
    m_SortOrder = order;
    if (column < 0)
        return;
    emit layoutAboutToBeChanged();
    std::vector<int> rows(m_Rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<int>(i);
    // The sort works on row numbers, and its key function looks them up in m_Rows, so m_Rows must
    // keep its old order until the call is over. The last two columns share the size key: every
    // share has the same divisor.
    const std::vector<int> moved = TRV_RowSort::Sort(rows, order, [this, column](int row) -> QVariant {
        switch (column) {
        case 0:
            return m_Rows[static_cast<size_t>(row)].Kind;
        case 1:
            return RowName(row);
        case 2:
            return static_cast<qulonglong>(RowFiles(row));
        default:
            return static_cast<qulonglong>(RowSize(row));
        }
    });
    std::vector<Row> sorted;
    sorted.reserve(m_Rows.size());
    for (int row : rows)
        sorted.push_back(m_Rows[static_cast<size_t>(row)]);
    m_Rows.swap(sorted);
    const QModelIndexList before = persistentIndexList();
    // Persistent indexes, such as the view's selection, have to follow their rows to the new
    // places before layoutChanged goes out.
    changePersistentIndexList(before, TRV_RowSort::Moved(this, before, moved, m_Fetched));
    emit layoutChanged();
}

uint64_t TRV_ClsResultsModel::RowSize(int row) const
{
    const Row* entry = GetRow(row);
    if (!entry)
        return 0;
    if (entry->Kind == kGroupRow) {
        const auto* group = static_cast<const TRV_ClsResultsGroup*>(entry->Object);
        return m_Filtered ? group->GetFilterSpace() : group->GetTotalSize();
    }
    if (entry->Kind == kClassRow) {
        const auto* cls = static_cast<const TRV_ClsResultsClass*>(entry->Object);
        return m_Filtered ? cls->GetFilterSpace() : cls->GetTotalSize();
    }
    return static_cast<const tagTRV_HBK_FILE_EX*>(entry->Object)->Size;
}

int TRV_ClsResultsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_Fetched;
}

int TRV_ClsResultsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

bool TRV_ClsResultsModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_Fetched < static_cast<int>(m_Rows.size());
}

void TRV_ClsResultsModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid())
        return;
    // 1,200 rows become visible as 500, 1,000 and then 1,200, the last batch holding the remaining
    // 200.
    int remaining = static_cast<int>(m_Rows.size()) - m_Fetched;
    int count = remaining < kFetchBatch ? remaining : kFetchBatch;
    if (count <= 0)
        return;
    beginInsertRows(QModelIndex(), m_Fetched, m_Fetched + count - 1);
    m_Fetched += count;
    endInsertRows();
}

QVariant TRV_ClsResultsModel::data(const QModelIndex& index, int role) const
{
    // Unlike GetRow, this stops at the fetched rows, the only ones the view has been told of.
    const Row* entry = index.isValid() && index.row() < m_Fetched ? GetRow(index.row()) : nullptr;
    if (!entry)
        return QVariant();
    switch (index.column()) {
    case 0:
        if (role == Qt::DecorationRole) {
            if (entry->Kind != kFileRow)
                return QIcon(":/images/folder_16px.png");
            TRV_Pixmap* pixmap = nullptr;
            QByteArray name = RowName(index.row()).toUtf8();
            if (m_Pixmaps && m_Pixmaps->CreateFileTypeIconSmall(name.constData(), &pixmap) && pixmap)
                return QIcon(QPixmap::fromImage(pixmap->GetImage()));
            return QIcon(":/images/file_16px.png");
        }
        if (role == Qt::UserRole)
            return QVariant::fromValue(reinterpret_cast<quintptr>(entry->Object));
        if (role == Qt::UserRole + 1)
            return entry->Kind;
        break;
    case 1:
        if (role == Qt::DisplayRole)
            return RowName(index.row());
        break;
    case 2:
        if (role == Qt::DisplayRole)
            return QString::number(RowFiles(index.row()));
        break;
    case 3:
        if (role == Qt::DisplayRole) {
            char text[260] = {};
            TRV_FormatSize(RowSize(index.row()), text, sizeof(text));
            return QString::fromUtf8(text);
        }
        break;
    case 4:
        if (role == Qt::DecorationRole) {
            uint64_t size = RowSize(index.row());
            // A size of 250 in a scope of 1,000 gives 25.00%. An empty scope gives 0 instead of a
            // division by zero.
            double share = m_ScopeSize && size ? static_cast<double>(size) * 100.0 / static_cast<double>(m_ScopeSize)
                                               : 0.0;
            return TRV_ShareBar::Paint(size, m_ScopeSize, QString::asprintf("%.2f%%", share));
        }
        break;
    default:
        break;
    }
    return QVariant();
}

QVariant TRV_ClsResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumns)
        return QString::fromUtf8(kResultHeaders[section]);
    return QVariant();
}
