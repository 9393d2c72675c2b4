#include "config/TRV_HbkUser.h"

#include <atomic>
#include <cstring>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_PasswordField.h"
#include "configobj/TRV_Protect.h"
#include "digest/TRV_LoginVerifier.h"
#include "core/TRV_Reporter.h"
#include "text/TRV_String.h"

namespace {

constexpr const char* KEY_USER_ID = "UserId";
constexpr const char* KEY_USER_NAME = "UserName";
constexpr const char* KEY_PASSWORD = "Password";
constexpr const char* KEY_PERMISSIONS = "Permissions";

std::atomic<uint32_t> g_VerifierIterations{TRV_LOGIN_DEFAULT_ITERATIONS};

bool IsKeptAsIs(const char* text)
{
    return !text || !*text || strcmp(text, TRV_PASSWORD_UNCHANGED_MARKER) == 0;
}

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
    if (IsKeptAsIs(password))
        return SetVerifier(password);
    if (strnlen(password, sizeof(m_Password)) >= sizeof(m_Password)) {
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_HbkUser::SetPassword: password of user %s longer than %zu bytes, refused",
                   m_UserName, sizeof(m_Password) - 1);
        return 0;
    }
    const std::string verifier = TRV_MakeLoginVerifier(password, g_VerifierIterations.load());
    if (verifier.empty() || !TRV_StrnCpy(m_Password, verifier.c_str(), sizeof(m_Password))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkUser::SetPassword: cannot make the password verifier of user - %s",
                   m_UserName);
        return 0;
    }
    return 1;
}

int TRV_HbkUser::SetVerifier(const char* verifier)
{
    if (!IsKeptAsIs(verifier) && !TRV_IsLoginVerifier(verifier))
        return 0;
    return TRV_StrnCpy(m_Password, verifier ? verifier : "", sizeof(m_Password)) ? 1 : 0;
}

void TRV_HbkUser::SetVerifierIterations(uint32_t iterations)
{
    g_VerifierIterations.store(iterations ? iterations : TRV_LOGIN_DEFAULT_ITERATIONS);
}

uint32_t TRV_HbkUser::GetVerifierIterations()
{
    return g_VerifierIterations.load();
}

int TRV_HbkUser::CheckPassword(const char* password) const
{
    return password && TRV_CheckLoginPassword(m_Password, password);
}

int TRV_HbkUser::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    if (!object->AddField(KEY_USER_ID, m_UserId, 0) || !object->AddField(KEY_USER_NAME, m_UserName, 0) ||
        !object->AddField(KEY_PASSWORD, m_Password, 0) || !object->AddField(KEY_PERMISSIONS, m_Permissions, 0))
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
    read.m_Converted = 0;
    if (object->GetField(KEY_PASSWORD, &text) && !read.SetVerifier(text.c_str())) {
        // An older form: the password itself, protected or in clear.
        std::string clear;
        if (!TRV_UnprotectValue(text.c_str(), clear)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkUser::Deserialize: cannot restore the password of user - %s",
                       read.m_UserName);
            return 0;
        }
        if (!read.SetPassword(clear.c_str()))
            return 0;
        read.m_Converted = 1;
    }
    object->GetField(KEY_PERMISSIONS, &read.m_Permissions);
    *this = read;
    return 1;
}
