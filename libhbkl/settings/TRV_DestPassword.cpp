#include "settings/TRV_DestPassword.h"

#include "configobj/TRV_Protect.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "text/TRV_String.h"

int TRV_ProtectDestPassword(const char* clear, std::string& stored)
{
    if (TRV_ProtectValue(clear ? clear : "", stored))
        return 1;
    stored.clear();
    return 0;
}

int TRV_ReadDestPassword(const char* stored, char* buffer, uint32_t capacity, const char* caller)
{
    if (!buffer || capacity == 0)
        return 0;
    if (!caller)
        caller = "TRV_ReadDestPassword";
    std::string clear;
    if (!TRV_UnprotectValue(stored ? stored : "", clear)) {
        TRV_REPORT(TRV_LEVEL_WARNING, "%s: Destination password cannot be decrypted on this machine, set it again",
                   caller);
        buffer[0] = '\0';
        return 1;
    }
    if (clear.size() >= capacity) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: Destination password longer than %u bytes", caller, capacity - 1);
        return 0;
    }
    TRV_StrnCpy(buffer, clear.c_str(), capacity);
    return 1;
}
