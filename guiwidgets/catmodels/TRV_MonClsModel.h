// The category list over the disk change monitor's classifier (changes by category):
// one row per category, most files first. Rebuilt by UpdateCategories
// while the classifier's categories are locked. The classifier and the icon
// factory are borrowed. GUI thread only.
#pragma once

#include "catmodels/TRV_CategoryListModel.h"

class TRV_MonClassifier;

class TRV_MonClsModel : public TRV_CategoryListModel {
public:
    TRV_MonClsModel(QObject* parent, TRV_PixmapFactory* factory, TRV_MonClassifier* classifier);

    int UpdateCategories() override;

    // The resource icon of a classification mode (kind: the category's
    // value, the change type in the change-type mode).
    static const char* IconOf(uint32_t mode, uint32_t kind);

private:
    TRV_MonClassifier* m_Classifier;
};
