// What the owner of a category list reads of its model, whatever columns
// the model shows: the item model for the view, a rebuild from the
// classifier after a pass, an empty list before the classifier drops its
// records, and the category of a row. The records stay the classifier's.
// GUI thread only.
#pragma once

class QAbstractItemModel;
class QIcon;
class TRV_CategoryClassifier;
struct tagTRV_CLS_CATEGORY;

class TRV_CategoryRows {
public:
    virtual ~TRV_CategoryRows() = default;

    virtual QAbstractItemModel* GetItemModel() = 0;
    // Rebuilds the rows from the classifier's categories; the icon is the
    // one its owner shows for the classifier's mode (a model may choose its
    // own). 1, or 0 when the categories cannot be gathered.
    virtual int RefreshCategories(TRV_CategoryClassifier* classifier, const QIcon& modeIcon) = 0;
    virtual int ClearCategories() = 0;
    // Null outside the rows.
    virtual tagTRV_CLS_CATEGORY* GetCategory(int row) const = 0;
    // The category's share of the classified bytes in per cent (0 for an
    // empty total), as the clipboard and database copies write it.
    virtual double Share(const tagTRV_CLS_CATEGORY* category) const = 0;
};
