// TRV_HbkUser: one account of the server's own user list (TRV_HbkUserList),
// with its login name, its password and the permission mask the server tests
// before each operation. The list owns its accounts; a lone account belongs
// to whoever made it. Used by one thread at a time.
//
// The account keeps no password, only its salted verifier
// (TRV_LoginVerifier: PBKDF2-HMAC-SHA256), from which the server checks a
// login proof or a password; the verifier is what is stored. An account
// read in an older form (its password protected with the installation key,
// or in clear) is given a verifier of that password at once and says so
// (WasConverted), so that its owner writes it back without the password.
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
    // The verifier text; "" for no password, or the "unchanged" marker in a
    // copy sent without secrets.
    const char* GetPassword() const { return m_Password; }
    uint32_t GetPermissions() const { return m_Permissions; }
    void SetPermissions(uint32_t permissions) { m_Permissions = permissions; }

    // Text setters copy at most 259 bytes (a null text is the empty text);
    // a text that does not fit is cut, reported at level 4, and 0 is given.
    int SetUserName(const char* userName);
    // Makes the verifier of a new password (the empty text: no password;
    // the "unchanged" marker is kept as it is). 0 when the password is
    // longer than 259 bytes or no verifier can be made.
    int SetPassword(const char* password);
    // Takes a verifier text as it is (or "", or the marker); 0 for a text
    // that is neither.
    int SetVerifier(const char* verifier);
    // The work factor of the verifiers SetPassword makes (process-wide).
    static void SetVerifierIterations(uint32_t iterations);
    static uint32_t GetVerifierIterations();

    // 1 when the text is the account's password (one key derivation; the
    // comparison takes the same time wherever the keys differ).
    int CheckPassword(const char* password) const;
    // 1 after Deserialize read a password that was not yet a verifier.
    int WasConverted() const { return m_Converted; }

    // Writes "UserId", "UserName", "Password" (the verifier) and
    // "Permissions"; 0 when the object is null.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads each key that is present; a missing key leaves its field. A
    // "Password" that is no verifier is the password of an older form
    // (protected or clear) and becomes its verifier. 0 when the object is
    // null or a protected password does not decode with this installation's
    // key (the account is then left unchanged).
    int Deserialize(const TRV_ConfigObj* object);

private:
    uint32_t m_UserId;
    char m_UserName[TRV_MAX_NAME];
    char m_Password[TRV_MAX_NAME];
    uint32_t m_Permissions;
    int m_Converted = 0;
};
