#include "catmodels/TRV_CategoryListModel.h"

#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include <new>

#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "engine/TRV_CategoryClassifier.h"
#include "icons/TRV_Pixmap.h"
#include "icons/TRV_PixmapFactory.h"
#include "text/TRV_String.h"

namespace {

constexpr int kColumns = 5;
constexpr const char* kHeaders[kColumns] = {nullptr, "Category", "Space", "Files", "Files (%)"};
// File-type icons are asked for the first rows only.
constexpr int kIconRows = 100;
constexpr uint32_t kExtensionMode = 0;

}  // namespace

TRV_CategoryListModel::TRV_CategoryListModel(QObject* parent, TRV_PixmapFactory* factory,
                                             TRV_CategoryClassifier* classifier, const Traits& traits)
    : QAbstractItemModel(parent), m_Factory(factory), m_Classifier(classifier), m_Traits(traits)
{
}

TRV_CategoryListModel::~TRV_CategoryListModel() = default;

int TRV_CategoryListModel::RebuildCategories()
{
    beginResetModel();
    m_Categories.clear();
    int result = 1;
    TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* table = m_Classifier ? m_Classifier->GetCatHash() : nullptr;
    uint32_t count = table ? table->GetItemCount() : 0;
    if (count) {
        try {
            m_Categories.resize(count);
        } catch (const std::bad_alloc&) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s: Cannot alloc category list", m_Traits.Owner);
            m_Categories.clear();
            result = 0;
        }
        if (result && table->FillItemArray(m_Categories.data(), count)) {
            if (count > 1)
                TRV_SortCategories(m_Categories.data(), count, TRV_CAT_SORT_FILES);
        } else {
            m_Categories.clear();
        }
    }
    endResetModel();
    return result;
}

int TRV_CategoryListModel::ClearCategories()
{
    beginResetModel();
    m_Categories.clear();
    endResetModel();
    return 1;
}

tagTRV_CLS_CATEGORY* TRV_CategoryListModel::GetCategory(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_Categories.size()))
        return nullptr;
    return m_Categories[static_cast<size_t>(row)];
}

double TRV_CategoryListModel::Share(const tagTRV_CLS_CATEGORY* category) const
{
    const uint64_t total = m_Classifier ? m_Classifier->GetTotalSpace() : 0;
    if (!category || !total || !category->Space)
        return 0.0;
    return static_cast<double>(category->Space) * 100.0 / static_cast<double>(total);
}

QModelIndex TRV_CategoryListModel::index(int row, int column, const QModelIndex& parent) const
{
    if (m_Categories.empty() || row < 0 || row >= static_cast<int>(m_Categories.size()) ||
        !hasIndex(row, column, parent))
        return QModelIndex();
    return createIndex(row, column, m_Categories[static_cast<size_t>(row)]);
}

QModelIndex TRV_CategoryListModel::index(tagTRV_CLS_CATEGORY* category) const
{
    for (size_t row = 0; row < m_Categories.size(); ++row) {
        if (m_Categories[row] == category)
            return createIndex(static_cast<int>(row), 0, category);
    }
    return QModelIndex();
}

QModelIndex TRV_CategoryListModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int TRV_CategoryListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_Categories.size());
}

int TRV_CategoryListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant TRV_CategoryListModel::headerData(int section, Qt::Orientation, int) const
{
    if (section < 1 || section >= kColumns)
        return QVariant();
    return QString(kHeaders[section]);
}

QVariant TRV_CategoryListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(m_Categories.size()))
        return QVariant();
    const tagTRV_CLS_CATEGORY* category = m_Categories[static_cast<size_t>(index.row())];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 1:
            return QString::fromUtf8(category->Name ? category->Name : "");
        case 2: {
            char size[64] = "";
            TRV_FormatSize(category->Space, size, sizeof(size));
            return QString::fromUtf8(size);
        }
        case 3:
            return QString::number(category->Files);
        default:
            return QVariant();
        }
    }
    if (role == Qt::DecorationRole) {
        if (index.column() == 0)
            return CategoryIcon(index.row(), category);
        if (index.column() == 4) {
            uint32_t total = m_Classifier ? m_Classifier->GetTotalFiles() : 0;
            double share = total && category->Files ? static_cast<double>(category->Files) / total : 0.0;
            return DrawShareBar(share);
        }
    }
    return QVariant();
}

QVariant TRV_CategoryListModel::CategoryIcon(int row, const tagTRV_CLS_CATEGORY* category) const
{
    uint32_t mode = m_Classifier ? m_Classifier->GetClsMode() : kExtensionMode;
    if (mode == kExtensionMode && category->IconName && category->IconName[0] && row < kIconRows &&
        (m_Factory || !m_Traits.TestFactory)) {
        TRV_Pixmap* pixmap = nullptr;
        if (m_Factory && m_Factory->CreateFileTypeIconSmall(category->IconName, &pixmap) && pixmap)
            return QPixmap::fromImage(pixmap->GetImage());
    }
    return QIcon(m_Traits.IconOf(mode, category->Value));
}

QPixmap TRV_CategoryListModel::DrawShareBar(double share)
{
    QPixmap bar(120, 14);
    bar.fill(Qt::transparent);
    QPainter painter(&bar);
    QLinearGradient outline(0, 0, 0, 12);
    outline.setColorAt(0, QColor("#E8F0F8"));
    outline.setColorAt(0.2, QColor("#fdfeff"));
    outline.setColorAt(0.9, QColor("#fdfeff"));
    outline.setColorAt(1, QColor("#E8F0F8"));
    painter.setBrush(outline);
    painter.setPen(QColor("#4080A0"));
    painter.drawRect(0, 0, 118, 12);
    QLinearGradient fill(0, 0, 0, 12);
    fill.setColorAt(0, QColor("#E8F0F8"));
    fill.setColorAt(0.6, QColor("#B4D4E4"));
    fill.setColorAt(1, QColor("#E8F0F8"));
    painter.fillRect(1, 1, static_cast<int>(share * 118), 12, fill);
    char percent[32] = "";
    TRV_FormatPercent(share * 100, percent, sizeof(percent));
    painter.setPen(QColor("#204060"));
    const QString text = QString::fromUtf8(percent);
    painter.drawText(60 - painter.fontMetrics().horizontalAdvance(text) / 2, 11, text);
    return bar;
}
