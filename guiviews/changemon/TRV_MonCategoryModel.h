// TRV_MonCategoryModel: the category rows of the change monitor window's
// panel - the mode's icon, the name, the changed space, the number of
// changes and a share bar of the changes against all changes classified,
// most changes first. Rebuilt while the monitor classifier's categories
// are locked, since its thread keeps adding to them as changes arrive.
// Owned by the category view; GUI thread only.
#pragma once

#include <cstdint>

#include "catpanel/TRV_ClsCategoryModel.h"

class TRV_MonCategoryModel : public TRV_ClsCategoryModel {
public:
    using TRV_ClsCategoryModel::TRV_ClsCategoryModel;
    int UpdateCategories(TRV_CategoryClassifier* classifier, const QIcon& modeIcon) override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    uint64_t m_TotalChanges = 0;
};
