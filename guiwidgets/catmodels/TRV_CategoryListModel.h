// What the two category models share: a flat five-column list (icon, name,
// space, files, share bar) over the categories of a result classifier,
// sorted by file count, rebuilt by UpdateCategories. The model holds
// pointers into the classifier's records (which outlive a rebuild until the
// classifier is cleared) in its own order; a rebuild resets the model, so
// views never read rows that are gone. The classifier and the icon factory
// are borrowed. The side panels of the result windows hold the models as
// their category rows. GUI thread only.
#pragma once

#include <QAbstractItemModel>

#include <cstdint>
#include <vector>

#include "catmodels/TRV_CategoryRows.h"
#include "records/TRV_Categories.h"

class QPixmap;
class TRV_CategoryClassifier;
class TRV_PixmapFactory;

class TRV_CategoryListModel : public QAbstractItemModel, public TRV_CategoryRows {
public:
    ~TRV_CategoryListModel() override;

    // Rebuilds the rows from the model's classifier (Algorithms of the
    // subclass: the classifier's lock held while reading).
    virtual int UpdateCategories() = 0;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    // The row of this very category, column 0; invalid when it is not listed.
    QModelIndex index(tagTRV_CLS_CATEGORY* category) const;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    tagTRV_CLS_CATEGORY** GetCategories() { return m_Categories.data(); }
    unsigned long GetCatCount() const { return static_cast<unsigned long>(m_Categories.size()); }

    // The share bar of a category: 120 x 14, the share of files filled in.
    static QPixmap DrawShareBar(double share);

    // The rows as a side panel reads them: a refresh is UpdateCategories
    // over the model's own classifier, with the model's own icons.
    QAbstractItemModel* GetItemModel() override { return this; }
    int RefreshCategories(TRV_CategoryClassifier*, const QIcon&) override { return UpdateCategories(); }
    int ClearCategories() override;
    tagTRV_CLS_CATEGORY* GetCategory(int row) const override;
    double Share(const tagTRV_CLS_CATEGORY* category) const override;

protected:
    struct Traits {
        // The resource icon of a mode (and kind code, for modes that use it).
        const char* (*IconOf)(uint32_t mode, uint32_t kind);
        // Asks for file-type icons only when a factory was given.
        int TestFactory;
        const char* Owner;
    };

    TRV_CategoryListModel(QObject* parent, TRV_PixmapFactory* factory, TRV_CategoryClassifier* classifier,
                          const Traits& traits);
    // Rebuilds the rows from the classifier's category table; the caller
    // holds the classifier's category lock. 1, or 0 (reported) when the
    // list cannot be allocated (the model is then empty).
    int RebuildCategories();

private:
    QVariant CategoryIcon(int row, const tagTRV_CLS_CATEGORY* category) const;

    TRV_PixmapFactory* m_Factory;
    TRV_CategoryClassifier* m_Classifier;
    Traits m_Traits;
    std::vector<tagTRV_CLS_CATEGORY*> m_Categories;
};
