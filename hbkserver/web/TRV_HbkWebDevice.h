// TRV_HbkWebDevice: the device cookie of the web login. A browser that
// logs in is given a cookie that names it as a device of that user: a
// random id and a MAC of the user name and the id (HMAC-SHA256), keyed by
// the account's stored password verifier, so that it holds only for that
// user, survives a restart of the server and ends with a change of the
// password. A login that brings a valid one is a known device's: its
// failures count against it alone, and its check has a queue of its own
// (TRV_HbkWebLoginGuard, TRV_HttpWorkQueue). Stateless; callable from
// any thread.
#pragma once

#include <string>

// The cookie's name; it goes only to the login page.
constexpr const char* TRV_HBK_WEB_DEVICE_COOKIE = "hbk_device";
// Days a device stays known without a login.
constexpr unsigned kWebDeviceDays = 180;

class TRV_HbkWebDevice {
public:
    // A new cookie value for the user ("" when no random id can be drawn
    // or the secret is empty).
    static std::string Issue(const std::string& name, const std::string& secret);
    // The device's id when the cookie value holds for the user, else "".
    static std::string IdOf(const std::string& value, const std::string& name, const std::string& secret);
    // The "Set-Cookie" value that gives it to the browser.
    static std::string SetCookie(const std::string& value, int secure);
};
