// TRV_HbkWebLogin: the web login set on the "setup_login" page: a user name
// and a salted PBKDF2-SHA256 verifier of its password (never the password),
// kept in the file "web_login" beside the user configuration (mode 0600,
// replaced atomically). A new installation has no web login; the server's
// own built-in account is never one. The web server owns one; its calls
// take the object's mutex.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

constexpr const char* TRV_HBK_WEB_LOGIN_FILE = "web_login";

class TRV_HbkWebLogin {
public:
    // Reads the file (a missing file: no web login). 1, or 0 when the file
    // exists and is not a web login file (reported; no login then).
    int Load(const std::string& path);
    // Stores the name and a verifier of the password; 0 when the verifier
    // cannot be made or the file not written (the old login stays).
    int Set(const char* userName, const char* password);
    int IsSet();
    // 1 when both match. The password is checked (PBKDF2) whenever a login
    // is set, whatever the name, so the time taken tells nothing.
    int Check(const char* userName, const char* password);
    // The stored verifier when the name is the web login's, else "" (the
    // key of its device cookies, TRV_HbkWebDevice).
    std::string VerifierOf(const std::string& userName);
    // The same cost as Check, for a name no account has.
    static void SpendCheckTime(const char* password);

private:
    std::mutex m_Lock;
    std::string m_Path;
    std::string m_UserName;
    std::string m_Verifier;
};
