// TRV_PZipClsModel: the category rows of the compression preview window -
// one row per category of the window's compression classifier, the largest
// saving first: the mode's icon (an extension category: its first file's
// type icon, for the first 100 rows), the name, "N File(s)", the total,
// compressed and saved sizes. The rows point at the classifier's records
// and are rebuilt after every pass and every clear (the side panel does
// both). Owned by the category view; GUI thread only.
#pragma once

#include <cstdint>

#include "catpanel/TRV_ClsCategoryModel.h"

class TRV_PZipClassifier;

class TRV_PZipClsModel : public TRV_ClsCategoryModel {
    Q_OBJECT
public:
    static constexpr int kPZipColumns = 6;
    // Rows past this one show the mode icon in extension mode.
    static constexpr int kFileIconRows = 100;

    TRV_PZipClsModel(QObject* parent, TRV_PixmapFactory* pixmaps, TRV_PZipClassifier* classifier);

    // The classifier's categories (its table, bucket by bucket), ordered by
    // saved space, largest first, equal savings by name. 1.
    int RefreshCategories(TRV_CategoryClassifier* classifier, const QIcon& modeIcon) override;
    int UpdateCategories();
    // The icon path of a classification mode's rows.
    static const char* ModeIconPath(uint32_t mode);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Sections 1 to 5 in either orientation.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TRV_PZipClassifier* m_Classifier;
};
