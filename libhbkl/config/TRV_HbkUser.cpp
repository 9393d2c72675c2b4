#include "config/TRV_HbkUser.h"

#include <cstring>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Protect.h"
#include "core/TRV_Reporter.h"
#include "text/TRV_String.h"

namespace {

constexpr const char* KEY_USER_ID = "UserId";
constexpr const char* KEY_USER_NAME = "UserName";
constexpr const char* KEY_PASSWORD = "Password";
constexpr const char* KEY_PERMISSIONS = "Permissions";

}  // namespace

TRV_HbkUser::TRV_HbkUser() : m_UserId(TRV_NO_ID), m_UserName{}, m_Password{}, m_Permissions(0xFFFFFFFFu)
{
    SetObjectValid(1);
}

TRV_HbkUser::~TRV_HbkUser() = default;

int TRV_HbkUser::SetUserName(const char* userName)
{
    if (TRV_StrnCpy(m_UserName, userName, sizeof(m_UserName)))
        return 1;
    TRV_REPORT(TRV_LEVEL_WARNING, "TRV_HbkUser::SetUserName: user name cut to %zu bytes - %s",
               sizeof(m_UserName) - 1, m_UserName);
    return 0;
}

int TRV_HbkUser::SetPassword(const char* password)
{
    if (TRV_StrnCpy(m_Password, password, sizeof(m_Password)))
        return 1;
    TRV_REPORT(TRV_LEVEL_WARNING, "TRV_HbkUser::SetPassword: password of user %s cut to %zu bytes",
               m_UserName, sizeof(m_Password) - 1);
    return 0;
}

int TRV_HbkUser::CheckPassword(const char* password) const
{
    if (!password)
        return 0;
    size_t length = strnlen(password, sizeof(m_Password));
    if (length >= sizeof(m_Password))
        return 0;  // longer than any password the account can hold
    // Both texts are compared over the whole field, zero-padded, so the
    // time does not tell how many leading bytes matched.
    unsigned char offered[sizeof(m_Password)] = {};
    unsigned char stored[sizeof(m_Password)] = {};
    memcpy(offered, password, length);
    memcpy(stored, m_Password, strnlen(m_Password, sizeof(m_Password)));
    volatile unsigned char difference = 0;
    for (size_t i = 0; i < sizeof(m_Password); ++i)
        difference = difference | (offered[i] ^ stored[i]);
    return difference == 0 ? 1 : 0;
}

int TRV_HbkUser::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    std::string stored;
    if (!TRV_ProtectValue(m_Password, stored)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkUser::Serialize: cannot protect the password of user - %s", m_UserName);
        return 0;
    }
    if (!object->AddField(KEY_USER_ID, m_UserId, 0) || !object->AddField(KEY_USER_NAME, m_UserName, 0) ||
        !object->AddField(KEY_PASSWORD, stored.c_str(), 0) || !object->AddField(KEY_PERMISSIONS, m_Permissions, 0))
        return 0;
    return 1;
}

int TRV_HbkUser::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    TRV_HbkUser read(*this);
    object->GetField(KEY_USER_ID, &read.m_UserId);
    std::string text;
    if (object->GetField(KEY_USER_NAME, &text))
        read.SetUserName(text.c_str());
    if (object->GetField(KEY_PASSWORD, &text)) {
        std::string clear;
        if (!TRV_UnprotectValue(text.c_str(), clear)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkUser::Deserialize: cannot restore the password of user - %s",
                       read.m_UserName);
            return 0;
        }
        read.SetPassword(clear.c_str());
    }
    object->GetField(KEY_PERMISSIONS, &read.m_Permissions);
    *this = read;
    return 1;
}
