#include "catmodels/TRV_MonClsModel.h"

#include "monitor/TRV_MonClassifier.h"

TRV_MonClsModel::TRV_MonClsModel(QObject* parent, TRV_PixmapFactory* factory, TRV_MonClassifier* classifier)
    : TRV_CategoryListModel(parent, factory, classifier, {&TRV_MonClsModel::IconOf, 0, "TRV_MonClsModel"}),
      m_Classifier(classifier)
{
}

int TRV_MonClsModel::UpdateCategories()
{
    if (!m_Classifier)
        return RebuildCategories();
    // The classifier's thread adds categories meanwhile: read them whole.
    auto lock = m_Classifier->LockCategories();
    return RebuildCategories();
}

const char* TRV_MonClsModel::IconOf(uint32_t mode, uint32_t kind)
{
    switch (mode) {
    case 0:
        return ":/images/filter_all_16px.png";
    case 1:
        return ":/images/plugin_16px.png";
    case 2:
        return ":/images/size_16px.png";
    case 3:
        return ":/images/user_16px.png";
    case 14:
        if (kind == 0)
            return ":/images/ready_16px.png";
        if (kind == 1)
            return ":/images/error_16px.png";
        if (kind == 3 || kind == 4)
            return ":/images/led_orange_16px.png";
        return ":/images/warning_16px.png";
    case 16:
        return ":/images/file_attr_16px.png";
    case 17:
        return ":/images/folder_16px.png";
    case 23:
        return ":/images/time_16px.png";
    default:
        return ":/images/ask_16px.png";
    }
}
