#include "settings/TRV_DestPassword.h"

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Protect.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlImporter.h"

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

namespace {

constexpr const char* kDestPasswordKey = "DestPassword";
// Room for a protected password: the prefix and the base64 of nonce, text
// and tag.
constexpr uint32_t kStoredPasswordSize = 2048;

}  // namespace

int TRV_WriteDestPasswordField(TRV_ConfigObj* object, const char* clear, const char* owner)
{
    std::string password;
    if (!TRV_ProtectDestPassword(clear, password)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::Serialize: Cannot protect the destination password", owner);
        return 0;
    }
    return object->AddField(kDestPasswordKey, password.c_str(), 0);
}

int TRV_ReadDestPasswordField(TRV_ConfigObj* object, char* buffer, uint32_t capacity, const char* owner)
{
    std::string password;
    if (!object->GetField(kDestPasswordKey, &password))
        return 1;
    const std::string caller = std::string(owner) + "::Deserialize";
    return TRV_ReadDestPassword(password.c_str(), buffer, capacity, caller.c_str());
}

int TRV_ImportDestPassword(const TRV_XmlElement* element, char* buffer, uint32_t capacity, const char* owner)
{
    TRV_XmlImporter importer;
    char password[kStoredPasswordSize];
    const std::string caller = std::string(owner) + "::ImportXml";
    return importer.GetStringValue(element, "DEST-PASSWORD", "", password, sizeof(password)) &&
                   TRV_ReadDestPassword(password, buffer, capacity, caller.c_str())
               ? 1
               : 0;
}
