// TRV_ClsCategoryModel: the rows of a classification side panel's category
// view - one row per category of the panel's classifier, largest first, with
// the mode's icon (an extension category: its sample file's type icon), the
// name, the file count, the size and a share bar of the size against the
// classifier's bytes total. The records stay the classifier's; the model is
// refilled after every classification and emptied before the classifier
// clears them. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include <QAbstractTableModel>
#include <QIcon>

#include "catmodels/TRV_CategoryRows.h"
#include "core/TRV_Object.h"
#include "records/TRV_Categories.h"

class TRV_CategoryClassifier;
class TRV_PixmapFactory;

class TRV_ClsCategoryModel : public QAbstractTableModel, public TRV_Object, public TRV_CategoryRows {
    Q_OBJECT
public:
    static constexpr int kColumns = 5;

    TRV_ClsCategoryModel(QObject* parent, TRV_PixmapFactory* pixmaps);

    // The categories in the order given; the mode's icon and the total of
    // the shares.
    int Fill(std::vector<tagTRV_CLS_CATEGORY*> categories, const QIcon& modeIcon, uint64_t totalBytes);
    int Clear();
    // Refills the rows from the classifier's categories (after a pass, or
    // empty after a clear), largest first with the mode's icon; a window's
    // own model may order and show them in its own way. 1, or 0 when the
    // categories cannot be gathered.
    QAbstractItemModel* GetItemModel() override { return this; }
    int RefreshCategories(TRV_CategoryClassifier* classifier, const QIcon& modeIcon) override;
    int ClearCategories() override { return Clear(); }
    // The column-0 index of the row that shows the category, or an invalid
    // index.
    QModelIndex IndexOf(const tagTRV_CLS_CATEGORY* category) const;
    tagTRV_CLS_CATEGORY* GetCategory(int row) const override;
    const std::vector<tagTRV_CLS_CATEGORY*>& GetCategories() const { return m_Categories; }
    uint64_t GetTotalBytes() const { return m_TotalBytes; }
    // Share of the bytes total in per cent, 0 for a total of 0.
    double Share(const tagTRV_CLS_CATEGORY* category) const override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Orders the categories by name, or by file count or size by value; the
    // order holds over refills. Column -1 keeps the order they came in.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    TRV_PixmapFactory* GetPixmaps() const { return m_Pixmaps; }

private:
    TRV_PixmapFactory* m_Pixmaps;
    std::vector<tagTRV_CLS_CATEGORY*> m_Categories;
    QIcon m_ModeIcon;
    uint64_t m_TotalBytes = 0;
    int m_SortColumn = -1;
    Qt::SortOrder m_SortOrder = Qt::AscendingOrder;
};
