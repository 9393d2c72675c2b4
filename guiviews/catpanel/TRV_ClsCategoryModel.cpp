/*
 * Presents a classifier's category records as a five-column table for item views.
 * RefreshCategories gathers the record pointers from the classifier's hash, orders them by space
 * and hands them to Fill, which swaps them in under a model reset. The cell, share and lookup
 * methods then read through those pointers without copying a record. A column picked through sort
 * is remembered and applied again after a refill.
 */
#include "catpanel/TRV_ClsCategoryModel.h"

#include "common/TRV_RowSort.h"
#include "engine/TRV_CategoryClassifier.h"
#include "icons/TRV_Pixmap.h"
#include "icons/TRV_PixmapFactory.h"
#include "results/TRV_ShareBar.h"
#include "text/TRV_String.h"

namespace {

const char* const kCategoryHeaders[TRV_ClsCategoryModel::kColumns] = {"", "Category", "Files", "Size", "Size (%)"};

}  // namespace

TRV_ClsCategoryModel::TRV_ClsCategoryModel(QObject* parent, TRV_PixmapFactory* pixmaps)
    : QAbstractTableModel(parent), m_Pixmaps(pixmaps)
{
}

int TRV_ClsCategoryModel::Fill(std::vector<tagTRV_CLS_CATEGORY*> categories, const QIcon& modeIcon, uint64_t totalBytes)
{
    beginResetModel();
    m_Categories = std::move(categories);
    m_ModeIcon = modeIcon;
    m_TotalBytes = totalBytes;
    endResetModel();
    // The incoming order stands only while no column has been picked; otherwise the remembered
    // sort is applied on top, after the reset has ended, because sort emits layout signals of its
    // own.
    if (m_SortColumn >= 0)
        sort(m_SortColumn, m_SortOrder);
    return 1;
}

void TRV_ClsCategoryModel::sort(int column, Qt::SortOrder order)
{
    m_SortColumn = column;
    m_SortOrder = order;
    // With -1 the current rows stay as they are, and later refills keep their incoming order.
    if (column < 0)
        return;
    emit layoutAboutToBeChanged();
    const std::vector<int> moved =
        TRV_RowSort::Sort(m_Categories, order, [column](const tagTRV_CLS_CATEGORY* category) -> QVariant {
            switch (column) {
            case 0:
            case 1:
                return QString::fromUtf8(category->Name ? category->Name : "");
            case 2:
                return static_cast<qulonglong>(category->Files);
            default:
                return static_cast<qulonglong>(category->Space);
            }
        });
    // The list is read after layoutAboutToBeChanged, since views may create persistent indexes in
    // response to it. Mapping those indexes to the moved rows keeps selection and current row on
    // the same category.
    const QModelIndexList before = persistentIndexList();
    changePersistentIndexList(before,
                              TRV_RowSort::Moved(this, before, moved, static_cast<int>(m_Categories.size())));
    emit layoutChanged();
}

int TRV_ClsCategoryModel::Clear()
{
    beginResetModel();
    m_Categories.clear();
    endResetModel();
    return 1;
}

int TRV_ClsCategoryModel::RefreshCategories(TRV_CategoryClassifier* classifier, const QIcon& modeIcon)
{
    auto* table = classifier->GetCatHash();
    uint32_t count = table->GetItemCount();
    std::vector<tagTRV_CLS_CATEGORY*> categories(count);
    // An empty table skips the gathering and still goes through Fill, so it counts as success. A
    // failed gathering leaves no rows rather than stale ones.
    if (count && !table->FillItemArray(categories.data(), count)) {
        Clear();
        return 0;
    }
    TRV_SortCategories(categories.data(), count, TRV_CAT_SORT_SPACE);
    return Fill(std::move(categories), modeIcon, classifier->GetTotalSpace());
}

QModelIndex TRV_ClsCategoryModel::IndexOf(const tagTRV_CLS_CATEGORY* category) const
{
    for (size_t row = 0; category && row < m_Categories.size(); ++row) {
        if (m_Categories[row] == category)
            return index(static_cast<int>(row), 0);
    }
    return QModelIndex();
}

tagTRV_CLS_CATEGORY* TRV_ClsCategoryModel::GetCategory(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_Categories.size()))
        return nullptr;
    return m_Categories[static_cast<size_t>(row)];
}

double TRV_ClsCategoryModel::Share(const tagTRV_CLS_CATEGORY* category) const
{
    if (!category || !m_TotalBytes || !category->Space)
        return 0.0;
    // The product is formed in floating point, so huge sizes cannot overflow 64 bits. For example,
    // 512 of 2048 bytes gives 51200 / 2048 = 25.
    return static_cast<double>(category->Space) * 100.0 / static_cast<double>(m_TotalBytes);
}

int TRV_ClsCategoryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_Categories.size());
}

int TRV_ClsCategoryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant TRV_ClsCategoryModel::data(const QModelIndex& index, int role) const
{
    const tagTRV_CLS_CATEGORY* category = index.isValid() ? GetCategory(index.row()) : nullptr;
    if (!category)
        return QVariant();
    switch (index.column()) {
    case 0:
        if (role == Qt::DecorationRole) {
            TRV_Pixmap* pixmap = nullptr;
            // The type icon is used only if the record names one and the factory delivers it;
            // every other case falls through to the mode's icon.
            if (category->IconName && m_Pixmaps && m_Pixmaps->CreateFileTypeIconSmall(category->IconName, &pixmap) &&
                pixmap)
                return QIcon(QPixmap::fromImage(pixmap->GetImage()));
            return m_ModeIcon;
        }
        if (role == Qt::UserRole)
            return QVariant::fromValue(reinterpret_cast<quintptr>(category));
        break;
    case 1:
        if (role == Qt::DisplayRole)
            return QString::fromUtf8(category->Name ? category->Name : "");
        break;
    case 2:
        if (role == Qt::DisplayRole)
            return QString::number(category->Files);
        break;
    case 3:
        if (role == Qt::DisplayRole) {
            char text[260] = {};
            TRV_FormatSize(category->Space, text, sizeof(text));
            return QString::fromUtf8(text);
        }
        break;
    case 4:
        // The share is painted as an image with its percentage inside, so this column has no
        // display text.
        if (role == Qt::DecorationRole)
            return TRV_ShareBar::Paint(category->Space, m_TotalBytes,
                                       QString::asprintf("%.2f%%", Share(category)));
        break;
    default:
        break;
    }
    return QVariant();
}

QVariant TRV_ClsCategoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumns)
        return QString::fromUtf8(kCategoryHeaders[section]);
    return QVariant();
}
