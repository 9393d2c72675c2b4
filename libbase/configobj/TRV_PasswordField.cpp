#include "configobj/TRV_PasswordField.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Protect.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_SecureToken.h"

void TRV_WipeSecret(char* secret, uint32_t capacity)
{
    if (secret && capacity)
        TRV_SecureCleanse(secret, capacity);
}

int TRV_SerializePassword(TRV_ConfigObj* object, const char* password, int withPasswords)
{
    if (!object)
        return 0;
    if (!password || !*password)
        return object->AddField("Password", "", 0);
    if (!withPasswords || strcmp(password, TRV_PASSWORD_UNCHANGED_MARKER) == 0)
        return object->AddField("Password", TRV_PASSWORD_UNCHANGED_MARKER, 0);
    std::string stored;
    if (!TRV_ProtectValue(password, stored))
        return 0;
    return object->AddField("Password", stored.c_str(), 0);
}

int TRV_DeserializePassword(const TRV_ConfigObj* object, char* password, uint32_t capacity, const char* owner)
{
    const char* stored = object ? object->GetField("Password") : nullptr;
    if (!stored)
        return 1;
    if (strcmp(stored, TRV_PASSWORD_UNCHANGED_MARKER) == 0) {
        // Keep the password held; a record without one (a client's copy)
        // holds the marker, so that sending it back keeps the server's.
        if (!password[0])
            snprintf(password, capacity, "%s", TRV_PASSWORD_UNCHANGED_MARKER);
        return 1;
    }
    std::string clear;
    if (!TRV_UnprotectValue(stored, clear)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: Cannot decrypt the stored password; it must be entered again",
                   owner ? owner : "");
        TRV_WipeSecret(password, capacity);
        return 0;
    }
    if (clear.size() >= capacity) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: Stored password too long; it must be entered again", owner ? owner : "");
        TRV_WipeSecret(password, capacity);
        TRV_SecureCleanse(clear.data(), clear.size());
        return 0;
    }
    TRV_WipeSecret(password, capacity);
    memcpy(password, clear.c_str(), clear.size() + 1);
    TRV_SecureCleanse(clear.data(), clear.size());
    return 1;
}
