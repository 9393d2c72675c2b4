/*
 * Serves the records of a hash report to a table view without copying their texts. m_Rows is the
 * full number of rows and m_Shown the part the view knows so far, which fetchMore raises. Once
 * sorted, m_Order maps a row to its record; FullName, SignatureText and GetRecord take rows and
 * translate them through RecordOf, while RecordName and RecordSignature take report indexes.
 */
#include "integrity/TRV_HashSigModel.h"

#include <algorithm>

#include "common/TRV_RowSort.h"
#include "integrity/TRV_HashReport.h"
#include "integrity/TRV_HashSignature.h"

TRV_HashSigModel::TRV_HashSigModel(QObject* parent, TRV_HashReport* report, uint32_t signatureType)
    : QAbstractTableModel(parent), m_Report(report), m_SignatureType(signatureType),
      m_FileIcon(":/images/file_16px.png")
{
}

void TRV_HashSigModel::Reset(uint32_t rows, const QString& signatureHeader)
{
    beginResetModel();
    m_Rows = rows;
    // With 4500 records the view starts at 2000 rows, and fetchMore takes it to 4000 and then
    // 4500.
    m_Shown = std::min(rows, kFetchRows);
    // An old order could name records beyond the new row count.
    m_Order.clear();
    m_SignatureHeader = signatureHeader;
    endResetModel();
}

// The limit is m_Rows, not m_Shown, so rows not yet fetched are answered too. On a bad row *record
// is null.
int TRV_HashSigModel::GetRecord(int row, tagTRV_HASH_SIGNATURE** record) const
{
    *record = nullptr;
    if (row < 0 || static_cast<uint32_t>(row) >= m_Rows)
        return 0;
    return m_Report->GetSignature(RecordOf(row), record) && *record ? 1 : 0;
}

uint32_t TRV_HashSigModel::RecordOf(int row) const
{
    const size_t at = static_cast<size_t>(row);
    // With m_Order {2, 0, 1}, row 0 is record 2; with an empty order it is record 0.
    return at < m_Order.size() ? m_Order[at] : static_cast<uint32_t>(row);
}

void TRV_HashSigModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 && m_Order.empty())
        return;
    emit layoutAboutToBeChanged();
    // The first sort starts from the report's order, later ones from the present order.
    if (m_Order.size() != m_Rows) {
        m_Order.resize(m_Rows);
        for (uint32_t i = 0; i < m_Rows; ++i)
            m_Order[i] = i;
    }
    // For column -1 the key is the record index, ascending whatever order was asked, which
    // restores the report's order. Column 0 sorts by name, like column 1.
    const std::vector<int> moved = TRV_RowSort::Sort(m_Order, column < 0 ? Qt::AscendingOrder : order, [this, column](uint32_t record) -> QVariant {
        if (column < 0)
            return record;
        return column == 2 ? RecordSignature(record) : RecordName(record);
    });
    const QModelIndexList before = persistentIndexList();
    // Persistent indexes, such as the view's selection, must move with their records before
    // layoutChanged, or they would stay on the old row numbers.
    changePersistentIndexList(before, TRV_RowSort::Moved(this, before, moved, static_cast<int>(m_Shown)));
    emit layoutChanged();
}

QString TRV_HashSigModel::FullName(int row) const
{
    return row < 0 || static_cast<uint32_t>(row) >= m_Rows ? QString() : RecordName(RecordOf(row));
}

QString TRV_HashSigModel::SignatureText(int row) const
{
    return row < 0 || static_cast<uint32_t>(row) >= m_Rows ? QString() : RecordSignature(RecordOf(row));
}

QString TRV_HashSigModel::RecordName(uint32_t index) const
{
    tagTRV_HASH_SIGNATURE* record = nullptr;
    char name[4096] = {};
    if (!m_Report->GetSignature(index, &record) || !record || !m_Report->BuildFullName(record, name, sizeof(name)))
        return QString();
    return QString::fromUtf8(name);
}

QString TRV_HashSigModel::RecordSignature(uint32_t index) const
{
    tagTRV_HASH_SIGNATURE* record = nullptr;
    if (!m_Report->GetSignature(index, &record) || !record)
        return QString();
    // Without a valid signature the error text also serves as the sort key.
    if (record->Status != 1)
        return TRV_HASH_TEXT_ACCESS_ERROR;
    char text[260] = {};
    TRV_HashBuildSignatureString(record, m_SignatureType, text, sizeof(text));
    return QString::fromLatin1(text);
}

int TRV_HashSigModel::rowCount(const QModelIndex& parent) const
{
    // Table cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(m_Shown);
}

int TRV_HashSigModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant TRV_HashSigModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || static_cast<uint32_t>(index.row()) >= m_Shown)
        return QVariant();
    if (index.column() == 0) {
        if (role == Qt::DecorationRole)
            return m_FileIcon;
        // This is the report index, not the row, so it still names the right record after a sort.
        if (role == Qt::UserRole)
            return RecordOf(index.row());
        return QVariant();
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    return index.column() == 1 ? FullName(index.row()) : SignatureText(index.row());
}

QVariant TRV_HashSigModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 1:
        return QString("File Name");
    case 2:
        return m_SignatureHeader;
    default:
        return QString();
    }
}

bool TRV_HashSigModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_Shown < m_Rows;
}

void TRV_HashSigModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || m_Shown >= m_Rows)
        return;
    const uint32_t count = std::min(kFetchRows, m_Rows - m_Shown);
    // The range is inclusive and must be announced before m_Shown grows: going from 4000 to 4500
    // inserts rows 4000 to 4499.
    beginInsertRows(QModelIndex(), static_cast<int>(m_Shown), static_cast<int>(m_Shown + count - 1));
    m_Shown += count;
    endInsertRows();
}
