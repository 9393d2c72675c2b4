/*
 * Makes and checks a signed device value of the form id.mac, where the MAC binds a random id to a
 * user name under a secret. Issue creates the value, SetCookie wraps it for the browser, and IdOf
 * recomputes the MAC to get the id back, so no list of issued values is consulted here.
 */
#include "web/TRV_HbkWebDevice.h"

#include "digest/TRV_SecureToken.h"

namespace {

constexpr size_t kIdChars = 32;

std::string Mac(const std::string& name, const std::string& id, const std::string& secret)
{
    return TRV_HmacSha256Hex(secret, "web device\n" + name + "\n" + id);
}

}  // namespace

std::string TRV_HbkWebDevice::Issue(const std::string& name, const std::string& secret)
{
    if (secret.empty())
        return std::string();
    // Two hex characters per byte: 16 random bytes give the 32 characters checked next.
    const std::string id = TRV_RandomHex(kIdChars / 2);
    if (id.size() != kIdChars)
        return std::string();
    const std::string mac = Mac(name, id, secret);
    return mac.empty() ? std::string() : id + "." + mac;
}

std::string TRV_HbkWebDevice::IdOf(const std::string& value, const std::string& name, const std::string& secret)
{
    // More than 33 characters means that the dot's position exists and at least one MAC character
    // follows it.
    if (secret.empty() || value.size() <= kIdChars + 1 || value[kIdChars] != '.')
        return std::string();
    const std::string id = value.substr(0, kIdChars);
    if (id.find_first_not_of("0123456789abcdef") != std::string::npos)
        return std::string();
    const std::string expected = Mac(name, id, secret);
    return !expected.empty() && TRV_ConstantTimeEquals(expected, value.substr(kIdChars + 1)) ? id : std::string();
}

std::string TRV_HbkWebDevice::SetCookie(const std::string& value, int secure)
{
    std::string cookie = std::string(TRV_HBK_WEB_DEVICE_COOKIE) + "=" + value +
                         "; HttpOnly; SameSite=Strict; Path=/login; Max-Age=" +
                         std::to_string(kWebDeviceDays * 24 * 3600);
    if (secure)
        cookie += "; Secure";
    return cookie;
}
