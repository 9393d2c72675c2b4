/*
 * Fills, copies and stores one network disk record, whose texts sit in fixed-size arrays inside
 * the object. Plain text from callers and from a stored configuration goes through the same
 * setters, so one set of size checks serves both. Assignment copies identity, state and progress
 * itself and leaves the connection settings to CopyFrom, which can also be called alone. No method
 * here takes a lock.
 */
#include "net/TRV_NetDisk.h"

#include <cstring>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_PasswordField.h"
#include "configobj/TRV_TextField.h"
#include "core/TRV_Reporter.h"

TRV_NetDisk::TRV_NetDisk()
{
    SetObjectValid(1);
}

// The assignment does the copying, so a member added to the class must be added to operator= or to
// CopyFrom, or copies lose it.
TRV_NetDisk::TRV_NetDisk(const TRV_NetDisk& other) : TRV_Object(other), m_ProgressObj(other.m_ProgressObj)
{
    *this = other;
}

TRV_NetDisk& TRV_NetDisk::operator=(const TRV_NetDisk& other)
{
    if (this == &other)
        return *this;
    TRV_Object::operator=(other);
    m_DiskId = other.m_DiskId;
    m_Status = other.m_Status;
    m_StatusCode = other.m_StatusCode;
    m_TotalDiskSpace = other.m_TotalDiskSpace;
    m_FreeDiskSpace = other.m_FreeDiskSpace;
    m_LastConnectTime = other.m_LastConnectTime;
    memcpy(m_StatusString, other.m_StatusString, sizeof(m_StatusString));
    m_ProgressObj = other.m_ProgressObj;
    // Brings the settings, password included; CopyFrom is the one place that lists them.
    CopyFrom(&other);
    return *this;
}

TRV_NetDisk::~TRV_NetDisk()
{
    // The password lies in the object itself, so without this its clear text would stay in the
    // released memory.
    TRV_WipeSecret(m_Password, sizeof(m_Password));
}

int TRV_NetDisk::SetStatusString(const char* text)
{
    return TRV_SetTextField(m_StatusString, sizeof(m_StatusString), text, "TRV_NetDisk::SetStatusString");
}

int TRV_NetDisk::SetDriveLetter(const char* mountPoint)
{
    return TRV_SetPathField(m_DriveLetter, sizeof(m_DriveLetter), mountPoint, "TRV_NetDisk::SetDriveLetter");
}

int TRV_NetDisk::SetShareName(const char* name)
{
    return TRV_SetPathField(m_ShareName, sizeof(m_ShareName), name, "TRV_NetDisk::SetShareName");
}

int TRV_NetDisk::SetUserName(const char* name)
{
    return TRV_SetTextField(m_UserName, sizeof(m_UserName), name, "TRV_NetDisk::SetUserName");
}

int TRV_NetDisk::SetPassword(const char* password)
{
    // A length equal to the field's size is refused too, since the closing null would not fit: a
    // field of 64 bytes would take 63 characters but not 64. A refusal also wipes the password
    // held before, so the record then has none.
    if (password && strlen(password) >= sizeof(m_Password)) {
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_NetDisk::SetPassword: password too long, refused");
        TRV_WipeSecret(m_Password, sizeof(m_Password));
        return 0;
    }
    // The whole field is wiped first, so that a shorter password leaves no tail of a longer one
    // behind it. Null stops here: it clears the password and counts as success.
    TRV_WipeSecret(m_Password, sizeof(m_Password));
    if (password)
        memcpy(m_Password, password, strlen(password) + 1);
    return 1;
}

const char* TRV_NetDisk::GetStatusIcon() const
{
    switch (m_Status) {
    case 0:
        return ":/images/error_16px.png";
    case 1:
    case 28:
        return ":/images/ready_16px.png";
    case 10:
    case 29:
        return ":/images/idle_16px.png";
    case 11:
        return ":/images/bar_16px.png";
    // State 14, a check still queued, ends up here too, although IsBusy counts it as busy.
    default:
        return ":/images/ask_16px.png";
    }
}

int TRV_NetDisk::CopyFrom(const TRV_NetDisk* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    m_AssignDriveLetter = other->m_AssignDriveLetter;
    // Both sides are arrays of the same size, so whole fields are copied without measuring the
    // text.
    memcpy(m_DriveLetter, other->m_DriveLetter, sizeof(m_DriveLetter));
    memcpy(m_ShareName, other->m_ShareName, sizeof(m_ShareName));
    m_UseCustomLogin = other->m_UseCustomLogin;
    memcpy(m_UserName, other->m_UserName, sizeof(m_UserName));
    memcpy(m_Password, other->m_Password, sizeof(m_Password));
    return 1;
}

int TRV_NetDisk::Serialize(TRV_ConfigObj* object, int withPasswords) const
{
    if (!object)
        return 0;
    // The chain stops at the first field that cannot be added. Those before it stay in the object,
    // so after a 0 its content is incomplete.
    return object->AddField("DiskId", m_DiskId, 0) && object->AddField("Status", m_Status, 0) &&
                   object->AddField("StatusCode", m_StatusCode, 0) &&
                   object->AddField("TotalDiskSpace", m_TotalDiskSpace, 0) &&
                   object->AddField("FreeDiskSpace", m_FreeDiskSpace, 0) &&
                   object->AddField("LastConnectTime", m_LastConnectTime, 0) &&
                   object->AddField("StatusString", m_StatusString, 0) &&
                   object->AddField("AssignDriveLetter", m_AssignDriveLetter, 0) &&
                   object->AddField("DriveLetter", m_DriveLetter, 0) &&
                   object->AddField("ShareName", m_ShareName, 0) &&
                   object->AddField("UseCustomLogin", m_UseCustomLogin, 0) &&
                   object->AddField("UserName", m_UserName, 0) &&
                   TRV_SerializePassword(object, m_Password, withPasswords)
               ? 1
               : 0;
}

// A text or flag whose key is not found keeps its present value, and a setter's refusal is not
// passed on: 1 means only that there was an object to read.
int TRV_NetDisk::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    object->GetField("DiskId", &m_DiskId);
    object->GetField("Status", &m_Status);
    object->GetField("StatusCode", &m_StatusCode);
    object->GetField("TotalDiskSpace", &m_TotalDiskSpace);
    object->GetField("FreeDiskSpace", &m_FreeDiskSpace);
    object->GetField("LastConnectTime", &m_LastConnectTime);
    std::string text;
    if (object->GetField("StatusString", &text))
        SetStatusString(text.c_str());
    // Flags go through their setters, which turn a stored value such as 5 into 1.
    int32_t flag = 0;
    if (object->GetField("AssignDriveLetter", &flag))
        SetAssignDriveLetter(flag);
    if (object->GetField("DriveLetter", &text))
        SetDriveLetter(text.c_str());
    if (object->GetField("ShareName", &text))
        SetShareName(text.c_str());
    if (object->GetField("UseCustomLogin", &flag))
        SetUseCustomLogin(flag);
    if (object->GetField("UserName", &text))
        SetUserName(text.c_str());
    TRV_DeserializePassword(object, m_Password, sizeof(m_Password), "TRV_NetDisk::Deserialize");
    return 1;
}
