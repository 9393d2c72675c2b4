/*
 * Sets up one file owner from a name and copies its fields to and from a configuration object
 * under the same eight field names, so both directions must change together.
 */
#include "reportstore/TRV_HbkReportUser.h"

#include "configobj/TRV_ConfigObj.h"

TRV_HbkReportUser::TRV_HbkReportUser(const char* userName)
{
    TRV_StrnCpy(m_UserName, userName ? userName : "", sizeof(m_UserName));
    // The display name starts out equal to the user name.
    TRV_StrnCpy(m_DisplayName, m_UserName, sizeof(m_DisplayName));
    SetObjectValid(1);
}

int TRV_HbkReportUser::Serialize(TRV_ConfigObj* object) const
{
    return object->AddField("UserId", m_UserId, 1) && object->AddField("UserName", m_UserName, 1) &&
           object->AddField("DisplayName", m_DisplayName, 1) &&
           object->AddField("Selected", static_cast<int32_t>(m_Selected), 1) &&
           object->AddField("TotalFiles", m_TotalFiles, 1) && object->AddField("TotalSpace", m_TotalSpace, 1) &&
           object->AddField("SelectedFiles", m_SelectedFiles, 1) &&
           object->AddField("SelectedSpace", m_SelectedSpace, 1);
}

int TRV_HbkReportUser::Deserialize(const TRV_ConfigObj* object)
{
    // Starts from the current flag, so the flag stays as it was if GetField writes nothing.
    int32_t selected = m_Selected;
    object->GetField("UserId", &m_UserId);
    object->GetField("UserName", m_UserName, sizeof(m_UserName));
    object->GetField("DisplayName", m_DisplayName, sizeof(m_DisplayName));
    object->GetField("Selected", &selected);
    m_Selected = selected;
    object->GetField("TotalFiles", &m_TotalFiles);
    object->GetField("TotalSpace", &m_TotalSpace);
    object->GetField("SelectedFiles", &m_SelectedFiles);
    object->GetField("SelectedSpace", &m_SelectedSpace);
    // The results of the GetField calls are not looked at, so a missing field does not fail the
    // read.
    return 1;
}
