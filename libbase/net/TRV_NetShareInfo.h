// One network share that the server connects: the share, where it is
// mounted (DriveLetter holds the mount-point directory here), whether it is
// connected at start, and the account used. The user configuration's
// TRV_NetShareList owns these records; the server's connection code fills
// Status and the sizes. Copied field by field.
//
// The password is kept in clear in memory because connecting needs it; it
// is never logged, it is wiped when the record goes, Serialize stores it
// protected (TRV_ProtectValue) and, for objects sent to clients, only as the
// "unchanged" marker.
#pragma once

#include <cstdint>

#include "configobj/TRV_PasswordField.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_ConfigObj;

// Status
constexpr uint32_t TRV_NETSHARE_CONNECTED = 1;
constexpr uint32_t TRV_NETSHARE_DISCONNECTED = 10;
constexpr uint32_t TRV_NETSHARE_CONNECTING = 11;

class TRV_NetShareInfo : public TRV_Object {
public:
    TRV_NetShareInfo();
    TRV_NetShareInfo(const TRV_NetShareInfo&) = default;
    TRV_NetShareInfo& operator=(const TRV_NetShareInfo&) = default;
    ~TRV_NetShareInfo() override;

    uint32_t GetShareId() const { return m_ShareId; }
    void SetShareId(uint32_t id) { m_ShareId = id; }
    uint32_t GetStatus() const { return m_Status; }
    void SetStatus(uint32_t status) { m_Status = status; }
    uint64_t GetTotalDiskSpace() const { return m_TotalDiskSpace; }
    void SetTotalDiskSpace(uint64_t bytes) { m_TotalDiskSpace = bytes; }
    uint64_t GetFreeDiskSpace() const { return m_FreeDiskSpace; }
    void SetFreeDiskSpace(uint64_t bytes) { m_FreeDiskSpace = bytes; }
    int32_t GetAutoConnect() const { return m_AutoConnect; }
    void SetAutoConnect(int32_t flag) { m_AutoConnect = flag ? 1 : 0; }
    int32_t GetAssignDriveLetter() const { return m_AssignDriveLetter; }
    void SetAssignDriveLetter(int32_t flag) { m_AssignDriveLetter = flag ? 1 : 0; }
    // The mount-point directory; a path that does not fit is refused.
    const char* GetDriveLetter() const { return m_DriveLetter; }
    int SetDriveLetter(const char* mountPoint);
    // The drive as the share list shows it: the mount point, or "--" when
    // the share is not mapped.
    const char* GetDriveLetterText() const { return m_AssignDriveLetter ? m_DriveLetter : "--"; }
    // The share ("//host/share"); a path that does not fit is refused.
    const char* GetShareName() const { return m_ShareName; }
    int SetShareName(const char* name);
    int32_t GetUseCustomLogin() const { return m_UseCustomLogin; }
    void SetUseCustomLogin(int32_t flag) { m_UseCustomLogin = flag ? 1 : 0; }
    const char* GetUserName() const { return m_UserName; }
    int SetUserName(const char* name);
    const char* GetPassword() const { return m_Password; }
    int SetPassword(const char* password);

    // Keys "ShareId", "Status", "TotalDiskSpace", "FreeDiskSpace",
    // "AutoConnect", "AssignDriveLetter", "DriveLetter", "ShareName",
    // "UseCustomLogin", "UserName", "Password". The password is written
    // protected; with withPasswords 0 (objects for clients) only the marker
    // is written, or "" for no password. 0 when the password cannot be
    // protected.
    int Serialize(TRV_ConfigObj* object, int withPasswords = 1) const;
    // Leaves fields of missing keys. A protected password is restored, a
    // clear one taken as it stands, the marker keeps the password held. A
    // protected value that does not decode with this installation's key is
    // reported and leaves the password empty (the share itself is kept).
    int Deserialize(const TRV_ConfigObj* object);

private:
    uint32_t m_ShareId = 0;
    uint32_t m_Status = TRV_NETSHARE_DISCONNECTED;
    uint64_t m_TotalDiskSpace = 0;
    uint64_t m_FreeDiskSpace = 0;
    int32_t m_AutoConnect = 0;
    int32_t m_AssignDriveLetter = 0;
    char m_DriveLetter[TRV_MAX_PATH] = {};
    char m_ShareName[TRV_MAX_PATH] = {};
    int32_t m_UseCustomLogin = 0;
    char m_UserName[TRV_MAX_NAME] = {};
    char m_Password[TRV_MAX_NAME] = {};
};
