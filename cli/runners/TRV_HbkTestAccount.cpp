/*
 * Reads test options from a parameter object, with a default account name or an environment
 * variable to fall back on. GetUser and GetSecret both go through GetText, so an absent option and
 * an empty one look the same to them.
 */
#include "runners/TRV_HbkTestAccount.h"

#include <cstdio>
#include <cstdlib>

#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "runners/TRV_HbkServerRunner.h"
#include "text/TRV_String.h"

std::string TRV_HbkTestAccount::GetText(const TRV_ConfigObj* params, const char* name, uint32_t capacity)
{
    std::string text;
    if (!params->GetField(name, &text))
        return "";
    // The capacity counts a terminating byte, so 260 keeps at most 259 bytes. Zero means no limit,
    // and testing it first keeps capacity - 1 from wrapping.
    if (capacity && text.size() > capacity - 1)
        text.resize(capacity - 1);
    return text;
}

int TRV_HbkTestAccount::GetNumber(const TRV_ConfigObj* params, const char* name, uint32_t* value)
{
    std::string text;
    if (!params->GetField(name, &text))
        return 1;
    uint64_t number = 0;
    if (!TRV_ParseUnsigned(text.c_str(), 0xFFFFFFFFu, &number)) {
        printf("Invalid value of option -%s - %s\n", name, text.c_str());
        return 0;
    }
    *value = static_cast<uint32_t>(number);
    return 1;
}

std::string TRV_HbkTestAccount::GetUser(const TRV_ConfigObj* params)
{
    std::string user = GetText(params, "user", 260);
    return user.empty() ? std::string(TRV_HBK_DEFAULT_ACCOUNT_NAME) : user;
}

std::string TRV_HbkTestAccount::GetSecret(const TRV_ConfigObj* params, const char* option, const char* variable)
{
    std::string secret = GetText(params, option, 260);
    if (secret == "-")
        return TRV_HbkServerRunner::PromptPassword();
    if (!secret.empty())
        return secret;
    const char* fromEnvironment = getenv(variable);
    // Cut to the same 259 bytes that the option allows.
    return fromEnvironment ? std::string(fromEnvironment).substr(0, 259) : "";
}
