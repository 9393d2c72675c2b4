#include "changemon/TRV_MonCategoryModel.h"

#include "monitor/TRV_MonClassifier.h"

int TRV_MonCategoryModel::UpdateCategories(TRV_CategoryClassifier* classifier, const QIcon& modeIcon)
{
    auto* monitor = dynamic_cast<TRV_MonClassifier*>(classifier);
    if (!monitor)
        return TRV_ClsCategoryModel::UpdateCategories(classifier, modeIcon);
    auto lock = monitor->LockCategories();
    return TRV_ClsCategoryModel::UpdateCategories(classifier, modeIcon);
}
