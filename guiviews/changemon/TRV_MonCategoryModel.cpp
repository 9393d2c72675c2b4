/*
 * Fills the category rows from a live monitor classifier and supplies the text and share bars of
 * columns 2 to 4. UpdateCategories stores the total that data later divides by; columns 0 and 1
 * stay with the base class.
 */
#include "changemon/TRV_MonCategoryModel.h"

#include <vector>

#include "monitor/TRV_MonClassifier.h"
#include "records/TRV_Categories.h"
#include "results/TRV_ShareBar.h"
#include "text/TRV_String.h"

namespace {

// The order must match the column numbers that data tests: 2 is the space, 3 the count, 4 the
// share bar.
const char* const kHeaders[TRV_ClsCategoryModel::kColumns] = {"", "Category", "Space", "Files", "Files (%)"};

}  // namespace

int TRV_MonCategoryModel::UpdateCategories(TRV_CategoryClassifier* classifier, const QIcon& modeIcon)
{
    auto* monitor = dynamic_cast<TRV_MonClassifier*>(classifier);
    if (!monitor)
        return TRV_ClsCategoryModel::UpdateCategories(classifier, modeIcon);
    // Held until the function returns, so the count, the array filled from the table and the
    // totals belong to the same state.
    auto lock = monitor->LockCategories();
    auto* table = monitor->GetCatHash();
    const uint32_t count = table->GetItemCount();
    std::vector<tagTRV_CLS_CATEGORY*> categories(count);
    // An empty table skips this call and goes on to Fill with no rows; a failed copy empties the
    // model.
    if (count && !table->FillItemArray(categories.data(), count)) {
        Clear();
        return 0;
    }
    TRV_SortCategories(categories.data(), count, TRV_CAT_SORT_FILES);
    m_TotalChanges = monitor->GetTotalFiles();
    return Fill(std::move(categories), modeIcon, monitor->GetTotalSpace());
}

QVariant TRV_MonCategoryModel::data(const QModelIndex& index, int role) const
{
    const tagTRV_CLS_CATEGORY* category = index.isValid() ? GetCategory(index.row()) : nullptr;
    if (!category || index.column() < 2)
        return TRV_ClsCategoryModel::data(index, role);
    if (index.column() == 2 && role == Qt::DisplayRole) {
        char text[260] = {};
        TRV_FormatSize(category->Space, text, sizeof(text));
        return QString::fromUtf8(text);
    }
    if (index.column() == 3 && role == Qt::DisplayRole)
        return QString::number(category->Files);
    if (index.column() == 4 && role == Qt::DecorationRole) {
        // With 25 of 200 changes the bar reads "12.50%"; a total of 0 gives 0 instead of a
        // division by zero.
        const double share =
            m_TotalChanges ? static_cast<double>(category->Files) * 100.0 / static_cast<double>(m_TotalChanges) : 0.0;
        return TRV_ShareBar::Paint(category->Files, m_TotalChanges, QString::asprintf("%.2f%%", share));
    }
    return QVariant();
}

QVariant TRV_MonCategoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumns)
        return QString::fromUtf8(kHeaders[section]);
    return TRV_ClsCategoryModel::headerData(section, orientation, role);
}
