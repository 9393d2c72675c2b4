/*
 * Holds one share's settings in fixed-size buffers and moves them to and from a configuration
 * object. Text goes through setters that check its length, both from callers and from Deserialize,
 * while the password has its own path that wipes the buffer before each change.
 */
#include "net/TRV_NetShareInfo.h"

#include <cstring>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_TextField.h"
#include "core/TRV_Reporter.h"

TRV_NetShareInfo::TRV_NetShareInfo()
{
    SetObjectValid(1);
}

TRV_NetShareInfo::~TRV_NetShareInfo()
{
    // Copies made by the defaulted copy operations carry the password too, so each record wipes
    // its own buffer.
    TRV_WipeSecret(m_Password, sizeof(m_Password));
}

int TRV_NetShareInfo::SetDriveLetter(const char* mountPoint)
{
    return TRV_SetPathField(m_DriveLetter, sizeof(m_DriveLetter), mountPoint, "TRV_NetShareInfo::SetDriveLetter");
}

int TRV_NetShareInfo::SetShareName(const char* name)
{
    return TRV_SetPathField(m_ShareName, sizeof(m_ShareName), name, "TRV_NetShareInfo::SetShareName");
}

int TRV_NetShareInfo::SetUserName(const char* name)
{
    return TRV_SetTextField(m_UserName, sizeof(m_UserName), name, "TRV_NetShareInfo::SetUserName");
}

int TRV_NetShareInfo::SetPassword(const char* password)
{
    // A cut password is useless and must not be reported with its text.
    if (password && strlen(password) >= sizeof(m_Password)) {
        // A refusal also drops the password held before, so the record does not go on using an
        // outdated one.
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_NetShareInfo::SetPassword: password too long, refused");
        TRV_WipeSecret(m_Password, sizeof(m_Password));
        return 0;
    }
    // Without the wipe a shorter password would leave the end of the old one behind: "xy" over
    // "abcdefgh" would keep "defgh" after the terminator. A null password stops here, leaving none
    // set. The argument must not point into m_Password.
    TRV_WipeSecret(m_Password, sizeof(m_Password));
    if (password)
        memcpy(m_Password, password, strlen(password) + 1);
    return 1;
}

int TRV_NetShareInfo::Serialize(TRV_ConfigObj* object, int withPasswords) const
{
    if (!object)
        return 0;
    // The chain stops at the first field that fails; those added before it are not taken out
    // again, so an object is usable only after 1.
    return object->AddField("ShareId", m_ShareId, 0) && object->AddField("Status", m_Status, 0) &&
                   object->AddField("TotalDiskSpace", m_TotalDiskSpace, 0) &&
                   object->AddField("FreeDiskSpace", m_FreeDiskSpace, 0) &&
                   object->AddField("AutoConnect", m_AutoConnect, 0) &&
                   object->AddField("AssignDriveLetter", m_AssignDriveLetter, 0) &&
                   object->AddField("DriveLetter", m_DriveLetter, 0) &&
                   object->AddField("ShareName", m_ShareName, 0) &&
                   object->AddField("UseCustomLogin", m_UseCustomLogin, 0) &&
                   object->AddField("UserName", m_UserName, 0) &&
                   TRV_SerializePassword(object, m_Password, withPasswords)
               ? 1
               : 0;
}

int TRV_NetShareInfo::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    object->GetField("ShareId", &m_ShareId);
    object->GetField("Status", &m_Status);
    object->GetField("TotalDiskSpace", &m_TotalDiskSpace);
    object->GetField("FreeDiskSpace", &m_FreeDiskSpace);
    // Shared by the three flags, and used only when GetField has found the key, so one flag's
    // value does not pass to the next. The setters turn a stored 5 into 1.
    int32_t flag = 0;
    if (object->GetField("AutoConnect", &flag))
        SetAutoConnect(flag);
    if (object->GetField("AssignDriveLetter", &flag))
        SetAssignDriveLetter(flag);
    std::string text;
    if (object->GetField("DriveLetter", &text))
        SetDriveLetter(text.c_str());
    if (object->GetField("ShareName", &text))
        SetShareName(text.c_str());
    if (object->GetField("UseCustomLogin", &flag))
        SetUseCustomLogin(flag);
    if (object->GetField("UserName", &text))
        SetUserName(text.c_str());
    TRV_DeserializePassword(object, m_Password, sizeof(m_Password), "TRV_NetShareInfo::Deserialize");
    // A refused path or password does not change the result; 1 means only that there was an object
    // to read.
    return 1;
}
