/*
 * Holds one owner's totals and moves them to and from a configuration object, using one set of key
 * names for both directions so that what Serialize writes Deserialize finds.
 */
#include "reports/TRV_UserInfo.h"

#include "configobj/TRV_ConfigObj.h"
#include "text/TRV_String.h"

namespace {

constexpr const char* KEY_USER_NAME = "UserName";
constexpr const char* KEY_USER_ID = "UserId";
constexpr const char* KEY_TOTAL_FILES = "TotalFiles";
constexpr const char* KEY_TOTAL_SPACE = "TotalSpace";

}  // namespace

// A null or empty name leaves the zeroed buffer as an empty string, so GetUserName is valid either
// way.
TRV_UserInfo::TRV_UserInfo(const char* name) : m_UserName{}, m_UserId(TRV_NO_ID), m_TotalFiles(0), m_TotalSpace(0)
{
    if (name && *name)
        SetUserName(name);
    SetObjectValid(1);
}

TRV_UserInfo::~TRV_UserInfo() = default;

int TRV_UserInfo::SetUserName(const char* name)
{
    return TRV_StrnCpy(m_UserName, name, sizeof(m_UserName));
}

int TRV_UserInfo::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    // Stops at the first field that can't be added; the fields added before it stay in the object.
    int ok = object->AddField(KEY_USER_NAME, m_UserName, 0) && object->AddField(KEY_USER_ID, m_UserId, 0) &&
             object->AddField(KEY_TOTAL_FILES, m_TotalFiles, 0) && object->AddField(KEY_TOTAL_SPACE, m_TotalSpace, 0);
    return ok ? 1 : 0;
}

int TRV_UserInfo::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    // The results of the reads are not checked, so 1 means an object was given, not that its keys
    // were present.
    object->GetField(KEY_USER_NAME, m_UserName, sizeof(m_UserName));
    object->GetField(KEY_USER_ID, &m_UserId);
    object->GetField(KEY_TOTAL_FILES, &m_TotalFiles);
    object->GetField(KEY_TOTAL_SPACE, &m_TotalSpace);
    return 1;
}
