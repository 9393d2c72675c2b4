// TRV_SearchClsCategoryModel: the category rows of the search results
// window's side panel - most files first, with the mode's icon (an
// extension category: its file type's icon), the name, the total size, the
// file count and a bar of the category's share of all classified files.
// The search classifier keeps adding to its categories while the window is
// open, so a rebuild holds the classifier's category lock. GUI thread only.
#pragma once

#include "catpanel/TRV_ClsCategoryModel.h"

class TRV_SearchClsCategoryModel : public TRV_ClsCategoryModel {
    Q_OBJECT
public:
    TRV_SearchClsCategoryModel(QObject* parent, TRV_PixmapFactory* pixmaps);

    // The classifier must be a TRV_SearchClassifier.
    int UpdateCategories(TRV_CategoryClassifier* classifier, const QIcon& modeIcon) override;
    // Share of the classified files in per cent.
    double FileShare(const tagTRV_CLS_CATEGORY* category) const;
    uint32_t GetTotalFiles() const { return m_TotalFiles; }

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    uint32_t m_TotalFiles = 0;
};
