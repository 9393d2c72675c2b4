#include "config/TRV_ExportProfile.h"

#include "configobj/TRV_ConfigObj.h"
#include "text/TRV_String.h"

namespace {

constexpr const char* KEY_PROFILE_ID = "ProfileId";
constexpr const char* KEY_PROFILE_NAME = "ProfileName";
constexpr const char* KEY_LEVEL = "Level";
constexpr const char* KEY_UNITS = "Units";
constexpr const char* KEY_PRECISION = "Precision";
constexpr const char* KEY_SHOW_UNITS = "ShowUnits";
constexpr const char* KEY_SORT_MODE = "SortMode";
constexpr const char* KEY_SORT_COLUMN = "SortColumn";
constexpr const char* KEY_SORT_FIELD = "SortField";
constexpr const char* CHILD_LABELS = "Labels";

}  // namespace

TRV_ExportProfile::TRV_ExportProfile()
    : m_ProfileId(0),
      m_ProfileName{},
      m_Level(0),
      m_Units(0),
      m_Precision(0),
      m_ShowUnits(1),
      m_SortMode(0xFFFFFFFFu),
      m_SortColumn(0xFFFFFFFFu),
      m_SortField{}
{
    SetObjectValid(m_Labels.IsObjectValid());
}

TRV_ExportProfile::~TRV_ExportProfile() = default;

int TRV_ExportProfile::SetProfileName(const char* profileName)
{
    return TRV_StrnCpy(m_ProfileName, profileName, sizeof(m_ProfileName));
}

int TRV_ExportProfile::SetSortField(const char* sortField)
{
    return TRV_StrnCpy(m_SortField, sortField, sizeof(m_SortField));
}

int TRV_ExportProfile::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    if (!object->AddField(KEY_PROFILE_ID, m_ProfileId, 0) || !object->AddField(KEY_PROFILE_NAME, m_ProfileName, 0) ||
        !object->AddField(KEY_LEVEL, m_Level, 0) || !object->AddField(KEY_UNITS, m_Units, 0) ||
        !object->AddField(KEY_PRECISION, m_Precision, 0) || !object->AddField(KEY_SHOW_UNITS, m_ShowUnits, 0) ||
        !object->AddField(KEY_SORT_MODE, m_SortMode, 0) || !object->AddField(KEY_SORT_COLUMN, m_SortColumn, 0) ||
        !object->AddField(KEY_SORT_FIELD, m_SortField, 0))
        return 0;
    return m_Labels.Serialize(object->AddConfigObj(CHILD_LABELS));
}

int TRV_ExportProfile::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    object->GetField(KEY_PROFILE_ID, &m_ProfileId);
    object->GetField(KEY_PROFILE_NAME, m_ProfileName, sizeof(m_ProfileName));
    object->GetField(KEY_LEVEL, &m_Level);
    object->GetField(KEY_UNITS, &m_Units);
    object->GetField(KEY_PRECISION, &m_Precision);
    object->GetField(KEY_SHOW_UNITS, &m_ShowUnits);
    object->GetField(KEY_SORT_MODE, &m_SortMode);
    object->GetField(KEY_SORT_COLUMN, &m_SortColumn);
    object->GetField(KEY_SORT_FIELD, m_SortField, sizeof(m_SortField));
    TRV_ConfigObj* labels = object->GetConfigObj(CHILD_LABELS);
    if (labels)
        return m_Labels.Deserialize(labels);
    return 1;
}

int TRV_ExportProfile::SetContent(const TRV_ExportProfile* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy("Profile", nullptr);
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}
