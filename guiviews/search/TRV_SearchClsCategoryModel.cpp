#include "search/TRV_SearchClsCategoryModel.h"

#include <vector>

#include "results/TRV_ShareBar.h"
#include "search/TRV_SearchClassifier.h"
#include "text/TRV_String.h"

namespace {

const char* const kHeaders[TRV_ClsCategoryModel::kColumns] = {"", "Category", "Size", "Files", "Files (%)"};

}  // namespace

TRV_SearchClsCategoryModel::TRV_SearchClsCategoryModel(QObject* parent, TRV_PixmapFactory* pixmaps)
    : TRV_ClsCategoryModel(parent, pixmaps)
{
}

int TRV_SearchClsCategoryModel::UpdateCategories(TRV_CategoryClassifier* classifier, const QIcon& modeIcon)
{
    auto* search = static_cast<TRV_SearchClassifier*>(classifier);
    std::vector<tagTRV_CLS_CATEGORY*> categories;
    uint64_t totalBytes = 0;
    {
        auto lock = search->LockCategories();
        auto* table = search->GetCatHash();
        const uint32_t count = table->GetItemCount();
        categories.resize(count);
        if (count && !table->FillItemArray(categories.data(), count)) {
            Clear();
            return 0;
        }
        m_TotalFiles = search->GetTotalFiles();
        totalBytes = search->GetTotalSpace();
    }
    TRV_SortCategories(categories.data(), static_cast<uint32_t>(categories.size()), TRV_CAT_SORT_FILES);
    return Fill(std::move(categories), modeIcon, totalBytes);
}

double TRV_SearchClsCategoryModel::FileShare(const tagTRV_CLS_CATEGORY* category) const
{
    if (!category || !m_TotalFiles)
        return 0.0;
    return static_cast<double>(category->Files) * 100.0 / static_cast<double>(m_TotalFiles);
}

QVariant TRV_SearchClsCategoryModel::data(const QModelIndex& index, int role) const
{
    const tagTRV_CLS_CATEGORY* category = index.isValid() ? GetCategory(index.row()) : nullptr;
    if (!category)
        return QVariant();
    switch (index.column()) {
    case 2:
        if (role == Qt::DisplayRole) {
            char text[260] = {};
            TRV_FormatSize(category->Space, text, sizeof(text));
            return QString::fromUtf8(text);
        }
        return QVariant();
    case 3:
        if (role == Qt::DisplayRole)
            return QString::number(category->Files);
        return QVariant();
    case 4:
        if (role == Qt::DecorationRole)
            return TRV_ShareBar::Paint(category->Files, m_TotalFiles, QString::asprintf("%.2f%%", FileShare(category)));
        return QVariant();
    default:
        return TRV_ClsCategoryModel::data(index, role);
    }
}

QVariant TRV_SearchClsCategoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumns)
        return QString::fromUtf8(kHeaders[section]);
    return QVariant();
}
