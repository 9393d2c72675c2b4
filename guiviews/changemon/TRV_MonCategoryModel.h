// TRV_MonCategoryModel: the category rows of the change monitor window's
// panel - the panel's rows (name, changes, size, share), rebuilt while the
// monitor classifier's categories are locked, since its thread keeps
// adding to them as changes arrive. Owned by the category view; GUI thread
// only.
#pragma once

#include "catpanel/TRV_ClsCategoryModel.h"

class TRV_MonCategoryModel : public TRV_ClsCategoryModel {
public:
    using TRV_ClsCategoryModel::TRV_ClsCategoryModel;
    int UpdateCategories(TRV_CategoryClassifier* classifier, const QIcon& modeIcon) override;
};
