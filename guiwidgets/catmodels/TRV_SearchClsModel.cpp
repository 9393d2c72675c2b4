#include "catmodels/TRV_SearchClsModel.h"

#include "search/TRV_SearchClassifier.h"

TRV_SearchClsModel::TRV_SearchClsModel(QObject* parent, TRV_PixmapFactory* factory,
                                       TRV_SearchClassifier* classifier)
    : TRV_CategoryListModel(parent, factory, classifier, {&TRV_SearchClsModel::IconOf, 1, "TRV_SearchClsModel"}),
      m_Classifier(classifier)
{
}

int TRV_SearchClsModel::UpdateCategories()
{
    if (!m_Classifier)
        return RebuildCategories();
    // The classifier's thread adds categories meanwhile: read them whole.
    auto lock = m_Classifier->LockCategories();
    return RebuildCategories();
}

const char* TRV_SearchClsModel::IconOf(uint32_t mode, uint32_t)
{
    switch (mode) {
    case 0:
        return ":/images/profiles_16px.png";
    case 1:
        return ":/images/plugin_16px.png";
    case 2:
        return ":/images/size_16px.png";
    case 3:
        return ":/images/user_16px.png";
    case 4:
    case 5:
    case 6:
        return ":/images/time_16px.png";
    case 7:
    case 8:
    case 9:
        return ":/images/date_16px.png";
    case 13:
        return ":/images/profile_16px.png";
    case 15:
        return ":/images/select_16px.png";
    case 16:
        return ":/images/file_attr_16px.png";
    case 17:
        return ":/images/folder_16px.png";
    case 18:
    case 19:
    case 20:
        return ":/images/year_16px.png";
    case 36:
        return ":/images/file_diff_16px.png";
    default:
        return ":/images/ask_16px.png";
    }
}
