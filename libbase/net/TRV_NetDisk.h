// One network disk that the GUI client manages: a share mounted on a
// mount-point directory (DriveLetter), the account used, the state of the
// last connection and the progress of one that is running. The GUI's
// TRV_NetDiskList owns these records; a connection worker updates the state
// and progress while the GUI reads them. Copied field by field, the progress
// values included.
//
// The password is handled as in TRV_NetShareInfo: clear in memory, wiped
// when the record goes, stored protected, never logged.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "threads/TRV_ProgressObjEx.h"

class TRV_ConfigObj;

constexpr uint32_t TRV_NETDISK_STATUS_SIZE = 64;

class TRV_NetDisk : public TRV_Object {
public:
    TRV_NetDisk();
    TRV_NetDisk(const TRV_NetDisk& other);
    TRV_NetDisk& operator=(const TRV_NetDisk& other);
    ~TRV_NetDisk() override;

    uint32_t GetDiskId() const { return m_DiskId; }
    void SetDiskId(uint32_t id) { m_DiskId = id; }
    // 0 error, 1 and 28 ready, 10 and 29 idle, 11 connecting, 14 pending.
    uint32_t GetStatus() const { return m_Status; }
    void SetStatus(uint32_t status) { m_Status = status; }
    uint32_t GetStatusCode() const { return m_StatusCode; }
    void SetStatusCode(uint32_t code) { m_StatusCode = code; }
    uint64_t GetTotalDiskSpace() const { return m_TotalDiskSpace; }
    void SetTotalDiskSpace(uint64_t bytes) { m_TotalDiskSpace = bytes; }
    uint64_t GetFreeDiskSpace() const { return m_FreeDiskSpace; }
    void SetFreeDiskSpace(uint64_t bytes) { m_FreeDiskSpace = bytes; }
    uint64_t GetLastConnectTime() const { return m_LastConnectTime; }
    void SetLastConnectTime(uint64_t time) { m_LastConnectTime = time; }
    const char* GetStatusString() const { return m_StatusString; }
    int SetStatusString(const char* text);
    int32_t GetAssignDriveLetter() const { return m_AssignDriveLetter; }
    void SetAssignDriveLetter(int32_t flag) { m_AssignDriveLetter = flag ? 1 : 0; }
    // The mount-point directory; a path that does not fit is refused.
    const char* GetDriveLetter() const { return m_DriveLetter; }
    int SetDriveLetter(const char* mountPoint);
    const char* GetShareName() const { return m_ShareName; }
    int SetShareName(const char* name);
    int32_t GetUseCustomLogin() const { return m_UseCustomLogin; }
    void SetUseCustomLogin(int32_t flag) { m_UseCustomLogin = flag ? 1 : 0; }
    const char* GetUserName() const { return m_UserName; }
    int SetUserName(const char* name);
    const char* GetPassword() const { return m_Password; }
    int SetPassword(const char* password);
    TRV_ProgressObjEx* GetProgressObj() { return &m_ProgressObj; }

    // The icon of the state: 0 ":/images/error_16px.png"; 1 and 28
    // ":/images/ready_16px.png"; 10 and 29 ":/images/idle_16px.png"; 11
    // ":/images/bar_16px.png"; any other ":/images/ask_16px.png".
    const char* GetStatusIcon() const;
    // 1 for the states 11 and 14.
    int IsBusy() const { return m_Status == TRV_STATUS_RUNNING || m_Status == TRV_STATUS_PENDING ? 1 : 0; }

    // Takes the connection settings of the other disk (drive, share, login,
    // password); its id, state and progress stay. 0 for null.
    int CopyFrom(const TRV_NetDisk* other);

    // Keys "DiskId", "Status", "StatusCode", "TotalDiskSpace",
    // "FreeDiskSpace", "LastConnectTime", "StatusString",
    // "AssignDriveLetter", "DriveLetter", "ShareName", "UseCustomLogin",
    // "UserName", "Password" (protected as in TRV_NetShareInfo).
    int Serialize(TRV_ConfigObj* object, int withPasswords = 1) const;
    int Deserialize(const TRV_ConfigObj* object);

private:
    uint32_t m_DiskId = 0;
    uint32_t m_Status = TRV_STATUS_IDLE;
    uint32_t m_StatusCode = 0;
    uint64_t m_TotalDiskSpace = 0;
    uint64_t m_FreeDiskSpace = 0;
    uint64_t m_LastConnectTime = 0;
    char m_StatusString[TRV_NETDISK_STATUS_SIZE] = {};
    int32_t m_AssignDriveLetter = 0;
    char m_DriveLetter[TRV_MAX_PATH] = {};
    char m_ShareName[TRV_MAX_PATH] = {};
    int32_t m_UseCustomLogin = 0;
    char m_UserName[TRV_MAX_NAME] = {};
    char m_Password[TRV_MAX_NAME] = {};
    TRV_ProgressObjEx m_ProgressObj;
};
