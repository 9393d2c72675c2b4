// TRV_HbkUser: one account of the server's own user list (TRV_HbkUserList),
// with its login name, its password and the permission mask the server tests
// before each operation. The list owns its accounts; a lone account belongs
// to whoever made it. Used by one thread at a time.
//
// The password is held in clear in memory only: the server's login
// signature is computed from it. Its stored form is always protected with
// the installation key (TRV_ProtectValue); a stored value in clear is
// still accepted on load and is written protected at the next save.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_ConfigObj;

class TRV_HbkUser : public TRV_Object {
public:
    TRV_HbkUser();
    TRV_HbkUser(const TRV_HbkUser& other) = default;
    TRV_HbkUser& operator=(const TRV_HbkUser& other) = default;
    ~TRV_HbkUser() override;

    uint32_t GetUserId() const { return m_UserId; }
    void SetUserId(uint32_t userId) { m_UserId = userId; }
    const char* GetUserName() const { return m_UserName; }
    const char* GetPassword() const { return m_Password; }
    uint32_t GetPermissions() const { return m_Permissions; }
    void SetPermissions(uint32_t permissions) { m_Permissions = permissions; }

    // Text setters copy at most 259 bytes (a null text is the empty text);
    // a text that does not fit is cut, reported at level 4, and 0 is given.
    int SetUserName(const char* userName);
    int SetPassword(const char* password);

    // 1 when the text is exactly the account's password. The comparison
    // takes the same time wherever the texts differ.
    int CheckPassword(const char* password) const;

    // Writes "UserId", "UserName", "Password" (protected) and "Permissions";
    // 0 when the object is null or the password cannot be protected (the
    // clear password is never written).
    int Serialize(TRV_ConfigObj* object) const;
    // Reads each key that is present; a missing key leaves its field. 0
    // when the object is null or a protected password does not decode with
    // this installation's key (the account is then left unchanged).
    int Deserialize(const TRV_ConfigObj* object);

private:
    uint32_t m_UserId;
    char m_UserName[TRV_MAX_NAME];
    char m_Password[TRV_MAX_NAME];
    uint32_t m_Permissions;
};
