/*
 * Turns the classifier's category table into sorted rows and answers the view's requests for them.
 * UpdateCategories gathers the record pointers and passes them to the base class through Fill;
 * data then finds the record by row and asks the classifier for its compressed and saved sums.
 * Because the rows point into the classifier's table, they have to be rebuilt after that table
 * changes and before the view asks again. The classifier is used without a null check and must
 * outlive the model's use.
 */
#include "zip/TRV_PZipClsModel.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "icons/TRV_Pixmap.h"
#include "icons/TRV_PixmapFactory.h"
#include "text/TRV_String.h"
#include "zip/TRV_PZipClassifier.h"

namespace {

const char* const kHeaders[TRV_PZipClsModel::kPZipColumns] = {"",           "Category",   "Files",
                                                               "Total Space", "Compressed", "Saved"};

// A range of modes with both ends included: mode 5 falls into the row 4 to 6 and gets the time
// icon, while mode 10 is in no row and gets the fallback of ModeIconPath.
struct ModeIcon {
    uint32_t First;
    uint32_t Last;
    const char* Icon;
};

const ModeIcon kModeIcons[] = {
    {0, 0, ":/images/profiles_16px.png"}, {1, 1, ":/images/plugin_16px.png"}, {2, 2, ":/images/size_16px.png"},
    {3, 3, ":/images/user_16px.png"},     {25, 25, ":/images/user_16px.png"}, {4, 6, ":/images/time_16px.png"},
    {7, 9, ":/images/date_16px.png"},     {13, 13, ":/images/profile_16px.png"},
    {16, 16, ":/images/attr_16px.png"},   {17, 17, ":/images/folder_16px.png"},
    {18, 20, ":/images/year_16px.png"},
};

QString SizeText(uint64_t bytes)
{
    char text[260] = {};
    TRV_FormatSize(bytes, text, sizeof(text));
    return QString::fromUtf8(text);
}

}  // namespace

TRV_PZipClsModel::TRV_PZipClsModel(QObject* parent, TRV_PixmapFactory* pixmaps, TRV_PZipClassifier* classifier)
    : TRV_ClsCategoryModel(parent, pixmaps), m_Classifier(classifier)
{
}

const char* TRV_PZipClsModel::ModeIconPath(uint32_t mode)
{
    for (const ModeIcon& row : kModeIcons) {
        if (mode >= row.First && mode <= row.Last)
            return row.Icon;
    }
    return ":/images/ask_16px.png";
}

// Both arguments are ignored: the classifier was given at construction, and the icon follows from
// its current mode.
int TRV_PZipClsModel::RefreshCategories(TRV_CategoryClassifier*, const QIcon&)
{
    return UpdateCategories();
}

int TRV_PZipClsModel::UpdateCategories()
{
    std::vector<tagTRV_CLS_CATEGORY*> categories;
    auto* table = m_Classifier->GetCatHash();
    categories.reserve(table->GetItemCount());
    for (uint32_t b = 0; b < TRV_NameHashTable<tagTRV_CLS_CATEGORY*>::TRV_BUCKETS; ++b) {
        // A bucket may be null, so the walk tests it before asking for its head.
        const auto* bucket = table->GetBucket(b);
        for (auto* node = bucket ? bucket->GetHead() : nullptr; node; node = node->m_Next)
            categories.push_back(node->m_Item);
    }
    // A strict order: the classifier's own comparison never says "equal",
    // which no sort may be given.
    std::stable_sort(categories.begin(), categories.end(),
                     [this](const tagTRV_CLS_CATEGORY* a, const tagTRV_CLS_CATEGORY* b) {
                         // Savings of 500, 900 and 500 under the names b, c and a come out as c,
                         // a, b. A null name counts as empty, since strcmp must not be given null.
                         const uint64_t savedA = m_Classifier->GetSums(a).SavedSize;
                         const uint64_t savedB = m_Classifier->GetSums(b).SavedSize;
                         if (savedA != savedB)
                             return savedA > savedB;
                         return std::strcmp(a->Name ? a->Name : "", b->Name ? b->Name : "") < 0;
                     });
    return Fill(std::move(categories), QIcon(ModeIconPath(m_Classifier->GetClsMode())),
                m_Classifier->GetTotalSpace());
}

int TRV_PZipClsModel::columnCount(const QModelIndex& parent) const
{
    // The table is flat, so a valid parent has no columns.
    return parent.isValid() ? 0 : kPZipColumns;
}

QVariant TRV_PZipClsModel::data(const QModelIndex& index, int role) const
{
    const tagTRV_CLS_CATEGORY* category = index.isValid() ? GetCategory(index.row()) : nullptr;
    if (!category)
        return QVariant();
    // The icon column has no text. The address it gives under UserRole is good only as long as the
    // classifier keeps the record, so it must not be held over a new pass.
    if (index.column() == 0) {
        if (role == Qt::UserRole)
            return QVariant::fromValue(reinterpret_cast<quintptr>(category));
        if (role != Qt::DecorationRole)
            return QVariant();
        const uint32_t mode = m_Classifier->GetClsMode();
        TRV_Pixmap* pixmap = nullptr;
        // Rows 0 to 99 may get a file type icon. The tests run from left to right, so the factory
        // is asked only when both it and the icon name exist; a failed lookup falls through to the
        // mode icon.
        if (mode == TRV_CLS_MODE_EXTENSION && index.row() < kFileIconRows && category->IconName && GetPixmaps() &&
            GetPixmaps()->CreateFileTypeIconSmall(category->IconName, &pixmap) && pixmap)
            return QIcon(QPixmap::fromImage(pixmap->GetImage()));
        return QIcon(ModeIconPath(mode));
    }
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case 1:
        return QString::fromUtf8(category->Name ? category->Name : "");
    case 2:
        // One file gives "1 File", while 0 and 5 give "0 Files" and "5 Files".
        return QString::asprintf("%lu File%s", static_cast<unsigned long>(category->Files),
                                 category->Files == 1 ? "" : "s");
    case 3:
        return SizeText(category->Space);
    case 4:
        return SizeText(m_Classifier->GetSums(category).CompressedSize);
    case 5:
        return SizeText(m_Classifier->GetSums(category).SavedSize);
    default:
        return QVariant();
    }
}

QVariant TRV_PZipClsModel::headerData(int section, Qt::Orientation, int role) const
{
    // The range test comes before the array access, so kHeaders is not read outside its entries;
    // section 0, the icon column, has no title.
    if (section < 1 || section >= kPZipColumns || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QVariant();
    return QString::fromUtf8(kHeaders[section]);
}
